// Comparison and Latin case kernels. Kernels take checked arguments (non-null pointers, len >= 0) and
// return StatusOk.
//
// The range shift behind case mapping and folding: a byte b with lo <= b <= hi (unsigned, bounds inclusive,
// 0 <= lo <= hi <= 255) becomes (b + delta) mod 256, any other byte stays. Upper case is the shift
// (0x61, 0x7A, -32), lower case and the folding of the comparison ignoring case (0x41, 0x5A, +32). Both
// images lie outside their ranges, so a shift applied twice gives the same byte as once.
#ifndef WYQ_STRING_COMPARE_COMPARE_H
#define WYQ_STRING_COMPARE_COMPARE_H

#include <stdint.h>

#include "frame/export.h"
#include "string/bytes.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// *result = src1[k] - src2[k] at the first differing k, else 0.
StatusCode ownsCompare_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result);
// *result = 1 when the strings agree, else 0.
StatusCode ownsEqual_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result);
// The comparison of range-shifted bytes; at the first difference *result = (b1 + s1) - (b2 + s2), s being
// the full delta for a byte inside [lo, hi] and 0 otherwise.
StatusCode ownsCompareIgnoreCaseLatin_8u_R3(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t lo,
                                            int32_t hi, int32_t delta, int32_t* result);
// The range shift over a string, out of place (dst may equal src) and in place; only the low byte of delta
// is used.
StatusCode ownsUppercaseLatin_8u_R3(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t lo, int32_t hi,
                                    int32_t delta);
StatusCode ownsUppercaseLatin_8u_I_R3(Wyq8u* srcDst, int32_t len, int32_t lo, int32_t hi, int32_t delta);

namespace bytes {

// The vector half moves [lo, hi] to the bottom of the signed byte range (b + 0x80 - lo), where one signed
// greater-than finds the bytes outside it: four operations a register instead of the five of an unsigned
// range test (subtract, minimum, equal).
struct RangeShift {
  uint8_t lo, span, delta;  // span = hi - lo
  uint8_t bias;             // 0x80 - lo: lo goes to -128, hi to span - 128
  int8_t top;               // span - 128

  RangeShift(int32_t l, int32_t h, int32_t d)
      : lo(static_cast<uint8_t>(l)), span(static_cast<uint8_t>(h - l)), delta(static_cast<uint8_t>(d)),
        bias(static_cast<uint8_t>(0x80 - l)), top(static_cast<int8_t>(static_cast<int32_t>(span) - 128)) {}
  WYQ_SIMD_INLINE bool inside(uint8_t b) const { return static_cast<uint8_t>(b - lo) <= span; }
  WYQ_SIMD_INLINE uint8_t operator()(uint8_t b) const {
    return inside(b) ? static_cast<uint8_t>(b + delta) : b;
  }
  template <class Vx>
  WYQ_SIMD_INLINE Vx operator()(Vx x) const {
    using Vs = simd::Vec<int8_t, sizeof(Vx)>;
    // The barrier keeps GCC from rewriting a compare with a known bound as a minimum and an equality.
    const auto outside = simd::as<Vs>(Vx(x + bias)) > simd::unfused(simd::splat<Vs>(top));
    return x + (~simd::as<Vx>(outside) & delta);
  }
  static constexpr bool kIdentity = false;
};

}  // namespace bytes

WYQ_NS_END

#endif
