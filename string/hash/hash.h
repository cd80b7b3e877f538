// Shift-xor hash kernels: *hash = the value of h = (h << 1) ^ c from 0 over src[0, len) (len >= 0, pointers
// non-null, elements zero-extended, uint32 arithmetic); return StatusOk. An element k places before the end
// enters shifted left by k bits, so only the last 32 elements are read.
#ifndef WYQ_STRING_HASH_HASH_H
#define WYQ_STRING_HASH_HASH_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

StatusCode ownsHash_8u32u(const Wyq8u* src, int32_t len, Wyq32u* hash);
StatusCode ownsHash_16u32u(const Wyq16u* src, int32_t len, Wyq32u* hash);

WYQ_NS_END

#endif
