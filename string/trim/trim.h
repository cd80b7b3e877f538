// Trimming kernels for byte sets. Arguments are checked by the exports (non-null pointers, lengths of at
// least 0; src and dst separate buffers with room for srcLen bytes); each returns StatusOk. The kept bytes
// go to dst[0, *dstLen); when nothing is kept dst is not touched.
#ifndef WYQ_STRING_TRIM_TRIM_H
#define WYQ_STRING_TRIM_TRIM_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// Set bytes trimmed at both ends, at the start only, at the end only.
StatusCode ownsTrimCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                           int32_t* dstLen);
StatusCode ownsTrimStartCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                                int32_t* dstLen);
StatusCode ownsTrimEndCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                              int32_t* dstLen);

WYQ_NS_END

#endif
