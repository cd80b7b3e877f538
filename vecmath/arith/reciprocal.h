// The double reciprocal of the estimate-based division and reciprocal kernels: a seed from the
// single-precision estimate of the divisor's leading 20 fraction bits, refined by a truncated series.
#ifndef WYQ_VECMATH_ARITH_RECIPROCAL_H
#define WYQ_VECMATH_ARITH_RECIPROCAL_H

#include <stdint.h>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace vm {

// r0 ~ 1/d from a single-precision estimate of 1 plus the leading 20 fraction bits of d, with d's sign
// and exponent carried in by the subtraction on the upper word; then e = 1 - d r0 and R = r0 + s r0 with
// s = e + e^2 (Terms 2, as e e + e) or e + e^2 + e^3 + e^4 (Terms 4, as ((e e + e) e + e) e + e). The
// integer steps work on the 32-bit view in place: the upper-word lanes carry the values, the lower words
// are cleared at the end (their estimates, of numbers in [1, 2), raise nothing). VD is a double vector of
// either width.
template <int Terms, class VD>
inline VD reciprocalSeries(VD v) {
  static_assert(Terms == 2 || Terms == 4, "second or fourth order");
  using VU = simd::Vec<uint32_t, sizeof(VD)>;
  using VF = simd::Vec<float, sizeof(VD)>;
  using VQ = simd::Vec<uint64_t, sizeof(VD)>;
  const VU u = reinterpret_cast<VU>(v);
  const VU y = ((u << 3) & 0x007FFFFFu) | 0x3F800000u;
  const VU r = reinterpret_cast<VU>(simd::rcpEstimate(reinterpret_cast<VF>(y)));
  const VU r0hi = ((r >> 3) + 0x77F00000u) - (u & 0xFFF00000u);
  const VD r0 = reinterpret_cast<VD>(reinterpret_cast<VQ>(r0hi) & 0xFFFFFFFF00000000u);
  const VD e = 1.0 - v * r0;
  VD s = e * e + e;
  if (Terms == 4) {
    s = s * e + e;
    s = s * e + e;
  }
  return r0 + s * r0;
}

}  // namespace vm
WYQ_NS_END

#endif
