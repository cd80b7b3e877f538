// Pieces of the float trigonometric kernels that several of them share.
//
// UOf, xorU: the unsigned lanes of a float vector and an XOR of sign or other bits into its lanes.
// sectorValueF: the value at k pi/128 + r_hi + r_lo (k taken mod 256) of a row of kSinSector128 {deriv_lo,
// value_hi, value_lo, deriv_hi}: the leading sum value + deriv r_hi carried in two two-sums, then the
// degree-3 and degree-4 series of sin r - r and cos r - 1 weighted by the row.
// sectorSinCosF: the large-argument sine or cosine of the signed x (the float sine and cosine kernels and
// the complex exponential's large lanes, which take the same bits).
// sinCosFloatFast: the sine-cosine pair of |x| <= 10000 from one reduction by pi/2 (High: the remainder and
// both polynomials in double, rounded once to float), swapped and signed by the quadrant.
// sinCosFloatCore, sinCosFloatLarge: the pair from the double cores, as the element fallback gives it.
#ifndef WYQ_VECMATH_TRIG_FLOAT_PARTS_H
#define WYQ_VECMATH_TRIG_FLOAT_PARTS_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {

// Bit operations on float lanes.
template <class V>
using UOf = simd::Vec<uint32_t, sizeof(V)>;
template <class V>
inline V xorU(V a, UOf<V> b) {
  return reinterpret_cast<V>(reinterpret_cast<UOf<V>>(a) ^ b);
}

template <class V>
inline V sectorValueF(const uint32_t (*table)[4], simd::Vec<uint32_t, sizeof(V)> k, V rh, V rl) {
  using I = simd::Vec<int32_t, sizeof(V)>;
  using simd::gather;
  const float* t = reinterpret_cast<const float*>(table);
  const I row = reinterpret_cast<I>((k & 255u) * 4u);
  const V dlo = gather(t, row), vhi = gather(t, row + 1), vlo = gather(t, row + 2), dhi = gather(t, row + 3);
  const V u1 = rh * dhi;
  const V s1 = vhi + u1;
  const V err1 = u1 + (vhi - s1);
  const V u2 = rh * dlo;
  const V s2 = s1 + u2;
  const V err2 = u2 + (s1 - s2);
  const V z = rh * rh;
  const V sp = ((0x1.1110b8p-7f * z + -0x1.555556p-3f) * z) * rh;
  const V cp = z * (0x1.5554f8p-5f * z + -0.5f);
  const V b = dlo + dhi;
  const V c = b - rh * vhi;
  return s2 + (((vlo + rl * c) + vhi * cp) + ((err1 + err2) + sp * c));
}

template <bool Cos, class V>
inline V sectorSinCosF(V x) {
  using U = simd::Vec<uint32_t, sizeof(V)>;
  const SectorsF<V> q = reducePio128f(x, reinterpret_cast<U>(x) & 0x80000000u);
  // The cosine at k pi/128 is the sine a quarter turn (64 rows) on.
  return sectorValueF(kSinSector128, Cos ? q.k + 64u : q.k, q.hi, q.lo);
}

template <bool High, class V>
inline void sinCosFloatFast(V x, V& sine, V& cosine) {
  using namespace simd;
  using U = Vec<uint32_t, sizeof(V)>;
  const V t = x * 0x1.45f306p-1f + 0x1.8p23f;
  const V k = t - 0x1.8p23f;
  const U q = reinterpret_cast<U>(t) & 0x007FFFFFu;
  const U odd = q & 1u;
  const U sinSign = ((q - odd) & 2u) << 30, cosSign = ((q + odd) & 2u) << 30;
  V s, c;
  if (High) {
    using W = Vec<double, sizeof(V)>;
    W xl, xh, kl, kh;
    widen(x, xl, xh);
    widen(k, kl, kh);
    auto both = [](W xx, W kk, W& ss, W& cc) {
      const W r = (kk * -0x1.921fb54440000p+0 + xx) - kk * 0x1.68c234c4c6629p-39;
      const W r2 = r * r;
      ss = r * (((-0x1.9943e0fbea90ap-13 * r2 + 0x1.11073afce563fp-7) * r2 + -0x1.55554527af340p-3) * r2 + 1.0);
      cc = (((0x1.99eb9c49f772ep-16 * r2 + -0x1.6c0c33a81bd97p-10) * r2 + 0x1.55554a115b568p-5) * r2 - 0.5) * r2 + 1.0;
    };
    W sl, sh, cl, ch;
    both(xl, kl, sl, cl);
    both(xh, kh, sh, ch);
    s = narrow(sl, sh), c = narrow(cl, ch);
  } else {
    const V r = (((x - k * 0x1.92p+0f) - k * 0x1.fb4p-12f) - k * 0x1.444p-24f) - k * 0x1.68c234p-39f;
    const V r2 = r * r;
    s = r * (((-0x1.9943e0p-13f * r2 + 0x1.11073ap-7f) * r2 + -0x1.555546p-3f) * r2 + 1.0f);
    c = (((0x1.99eb9cp-16f * r2 + -0x1.6c0c34p-10f) * r2 + 0x1.55554ap-5f) * r2 - 0.5f) * r2 + 1.0f;
  }
  const auto swap = reinterpret_cast<typename Lanes<V>::Mask>(odd) != 0;
  sine = reinterpret_cast<V>(reinterpret_cast<U>(select(swap, c, s)) ^ sinSign);
  cosine = reinterpret_cast<V>(reinterpret_cast<U>(select(swap, s, c)) ^ cosSign);
}

// The double cores' sine-cosine pair rounded to float for lanes with |x| below 2^30 (zeros included; the
// others carry garbage): bit for bit the element fallback's pair.
template <class V>
inline void sinCosFloatCore(V x, V& sine, V& cosine) {
  using W = simd::Vec<double, sizeof(V)>;
  W xl, xh, sl, cl, sh, ch;
  simd::widen(x, xl, xh);
  core::dSinCosV(xl, sl, cl);
  core::dSinCosV(xh, sh, ch);
  const auto zero = x == V{};
  sine = simd::select(zero, x, simd::narrow(sl, sh));
  cosine = simd::select(zero, simd::splat<V>(1.0f), simd::narrow(cl, ch));
}
// The same pair in place of the lanes big of sine and cosine.
template <class V, class M>
inline void sinCosFloatLarge(V x, M big, V& sine, V& cosine) {
  V s, c;
  sinCosFloatCore(x, s, c);
  sine = simd::select(big, s, sine);
  cosine = simd::select(big, c, cosine);
}

}  // namespace vm
WYQ_NS_END

#endif
