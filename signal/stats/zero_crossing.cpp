// Zero-crossing counts of a signal over its len - 1 neighbouring pairs, by one of three rules: pairs whose
// product is negative (16s: the exact 32-bit product; 32f: the single-precision product, so an underflow
// to zero or a NaN product does not count), pairs whose sign bits differ, and half the sum of the
// differences of the three-valued signs (-1, 0, +1; NaN counts as positive), halved by a shift for 16s and
// by a multiplication by 0.5 for 32f. Every rule is one test per pair, so no count depends on alignment.
#include <stddef.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

inline int signOf(Wyq16s x) { return (x > 0) - (x < 0); }
inline int signOf(Wyq32f x) { return x < 0 ? -1 : (x == 0 ? 0 : 1); }
inline uint32_t signBit(Wyq16s x) { return static_cast<uint16_t>(x) >> 15; }
inline uint32_t signBit(Wyq32f x) { return __builtin_bit_cast(uint32_t, x) >> 31; }
inline bool negativeProduct(Wyq16s a, Wyq16s b) { return static_cast<int32_t>(a) * static_cast<int32_t>(b) < 0; }
inline bool negativeProduct(Wyq32f a, Wyq32f b) { return a * b < 0.0f; }

template <class T>
inline StatusCode zeroCrossing(const T* src, int32_t len, Wyq32f* result, ZeroCrossType type) {
  if (!src || !result) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (type < ZcNegProduct || type > ZcSignDiffHalf) return ErrRange;
  const size_t pairs = static_cast<size_t>(len) - 1;
  // At most 2 (len - 1) < 2^32.
  uint32_t sum = 0;
  if (type == ZcNegProduct) {
    for (size_t i = 0; i < pairs; ++i) sum += negativeProduct(src[i], src[i + 1]);
  } else if (type == ZcSignBitXor) {
    for (size_t i = 0; i < pairs; ++i) sum += signBit(src[i]) ^ signBit(src[i + 1]);
  } else {
    for (size_t i = 0; i < pairs; ++i) {
      const int d = signOf(src[i]) - signOf(src[i + 1]);
      sum += static_cast<uint32_t>(d < 0 ? -d : d);
    }
    if constexpr (sizeof(T) == 2) {
      *result = static_cast<Wyq32f>(sum >> 1);
    } else {
      *result = static_cast<Wyq32f>(sum) * 0.5f;
    }
    return StatusOk;
  }
  *result = static_cast<Wyq32f>(sum);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsZeroCrossing_16s32f)(const Wyq16s* src, int32_t len, Wyq32f* valZC,
                                                      ZeroCrossType zcType) {
  return zeroCrossing(src, len, valZC, zcType);
}
WYQ_CHECK_SIGNATURE(wyqsZeroCrossing_16s32f);
extern "C" StatusCode WYQ_FN(wyqsZeroCrossing_32f)(const Wyq32f* src, int32_t len, Wyq32f* valZC,
                                                   ZeroCrossType zcType) {
  return zeroCrossing(src, len, valZC, zcType);
}
WYQ_CHECK_SIGNATURE(wyqsZeroCrossing_32f);
