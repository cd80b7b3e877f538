#include "vision/common/helpers.h"

#include <string.h>

#include "wyqcore.h"

WYQ_NS_BEGIN
namespace vcommon {
namespace {

// intfTable: entry n + 128 holds 2^-n for n = -128 … 150 as single-precision bit patterns. n = -128 is
// +infinity (2^128 does not exist), -127 … 126 are normal numbers (biased exponent 127 - n), 127 … 149 the
// subnormals 2^-127 … 2^-149 (one mantissa bit), 150 is 0.
constexpr uint32_t scaleBits(int n) {
  return n <= -128 ? 0x7F800000u
         : n <= 126 ? static_cast<uint32_t>(127 - n) << 23
         : n <= 149 ? 1u << (149 - n)
                    : 0u;
}

struct IntfTable {
  uint32_t bits[279];
  constexpr IntfTable() : bits() {
    for (int i = 0; i < 279; ++i) bits[i] = scaleBits(i - 128);
  }
};
constexpr IntfTable intfTable;

}  // namespace

int32_t owncvGetCacheSize() {
  int32_t size = 0;
  (void)wyqGetMaxCacheSizeB(&size);
  return size;
}

float owncvGetScale_32s32f(int32_t n) {
  const int32_t c = n < -128 ? -128 : n > 150 ? 150 : n;
  float f;
  memcpy(&f, &intfTable.bits[c + 128], sizeof f);
  return f;
}

int32_t owncvRowMatrAlErr(const void* const* rows, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (reinterpret_cast<uintptr_t>(rows[i]) & 15u) return 1;
  return 0;
}

}  // namespace vcommon
WYQ_NS_END
