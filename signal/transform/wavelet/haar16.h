// The 16-bit Haar scaling, v 2^-e rounded half to even and saturated, for |v| < 2^17 (sums and differences
// of two 16-bit values, or twice one).
//
// scaleRound is the rule case by case; Scale16 is the same function with the exponent's case settled once
// per call, so that the loops over the samples are straight-line int32 arithmetic:
//   e >= 1: (v + 2^(e-1) - 1 + bit e of v) >> e, the floor plus one exactly when the remainder passes
//           half, or equals it with the floor odd; exponents past 18 give what 18 gives (0 for every value).
//   e <= 0: v 2^s, s = -e, saturated by comparing v with the limits shifted down (exact, since 32767 >> s
//           and -(32768 >> s) are the largest and smallest v whose product fits); shifts past 17 saturate
//           every non-zero value as 17 does.
#ifndef WYQ_SIGNAL_TRANSFORM_WAVELET_HAAR16_H
#define WYQ_SIGNAL_TRANSFORM_WAVELET_HAAR16_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace haar {

inline int16_t scaleRound(int32_t v, int64_t e) {
  int64_t r;
  if (e <= 0) {
    if (e < -17) {
      r = v > 0 ? INT32_MAX : v < 0 ? INT32_MIN : 0;
    } else {
      r = int64_t{v} * (int64_t{1} << -e);
    }
  } else if (e > 18) {
    r = 0;
  } else {
    const int64_t q = int64_t{v} >> e, rem = int64_t{v} - q * (int64_t{1} << e), half = int64_t{1} << (e - 1);
    r = q + ((rem > half || (rem == half && (q & 1))) ? 1 : 0);
  }
  return static_cast<int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

struct Scale16 {
  bool down;
  int32_t shift;  // 1 ... 18 down, 0 ... 17 up
  int32_t bias;   // down: 2^(shift-1) - 1
  int32_t hi, lo;  // up: the range of v that does not saturate

  explicit Scale16(int64_t e)
      : down(e >= 1),
        shift(static_cast<int32_t>(e >= 1 ? (e > 18 ? 18 : e) : (e < -17 ? 17 : -e))),
        bias(down ? (int32_t{1} << (shift - 1)) - 1 : 0),
        hi(down ? 0 : 32767 >> shift),
        lo(down ? 0 : -(32768 >> shift)) {}

  // |v| < 2^17; the result fits 17 bits before saturation.
  static int16_t shiftDown(int32_t v, int32_t shift, int32_t bias) {
    const int32_t r = (v + bias + ((v >> shift) & 1)) >> shift;
    return static_cast<int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
  }
  static int16_t shiftUp(int32_t v, int32_t shift, int32_t hi, int32_t lo) {
    // Shifted as unsigned: a negative v in range shifts to its exact product. One select per limit, so
    // that the loops keep no branch.
    int32_t r = static_cast<int32_t>(static_cast<uint32_t>(v) << shift);
    r = v > hi ? 32767 : r;
    r = v < lo ? -32768 : r;
    return static_cast<int16_t>(r);
  }
  // Exponent 0: saturation alone.
  static int16_t saturate(int32_t v) {
    const int32_t r = v > 32767 ? 32767 : v;
    return static_cast<int16_t>(r < -32768 ? -32768 : r);
  }
  int16_t operator()(int32_t v) const { return down ? shiftDown(v, shift, bias) : shiftUp(v, shift, hi, lo); }
};

}  // namespace haar
WYQ_NS_END

#endif
