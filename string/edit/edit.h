// The replacement kernel of the string-building family.
#ifndef WYQ_STRING_EDIT_EDIT_H
#define WYQ_STRING_EDIT_EDIT_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// dst[i] = newVal where src[i] == oldVal, else src[i], for i < len (len >= 0, pointers non-null); dst may
// equal src. Returns StatusOk.
StatusCode ownsReplaceC_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, Wyq8u oldVal, Wyq8u newVal);

WYQ_NS_END

#endif
