// Small decisions that several vision families share: the largest data cache, the power of two that
// scales an integer sum to single precision, and whether a set of row pointers is 16-byte aligned.
#ifndef WYQ_VISION_COMMON_HELPERS_H
#define WYQ_VISION_COMMON_HELPERS_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace vcommon {

// The size in bytes of the largest data cache. The int32 is set to 0 before the core library's query and
// returned whatever status that query gives, so a failing query reads as a cache of 0 bytes (callers that
// compare a working set with it then take their cache-bypassing forms).
int32_t owncvGetCacheSize();

// 2^-n for n in -127 … 149 exactly; n ≤ -128 gives +infinity, n ≥ 150 gives 0.0.
float owncvGetScale_32s32f(int32_t n);

// 1 when one of rows[0 … count - 1] is not a multiple of 16, else 0 (also for count ≤ 0). Only the
// pointer values are read.
int32_t owncvRowMatrAlErr(const void* const* rows, int32_t count);

}  // namespace vcommon
WYQ_NS_END

#endif
