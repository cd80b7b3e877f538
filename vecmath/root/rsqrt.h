// What the square-root and inverse-square-root kernels share: the double seed of 1/sqrt(x) from the
// single-precision estimate, the truncated binomial series of (1 + t)^(-1/2), the special values and the
// per-element routine of the square roots.
#ifndef WYQ_VECMATH_ROOT_RSQRT_H
#define WYQ_VECMATH_ROOT_RSQRT_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/harness.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {

// y0 ~ 1/sqrt(x) for positive normal double lanes: the float f = 1.F (odd biased exponent) or 2 x 1.F
// (even) with the top 23 fraction bits of x, its estimate r, and the upper word of y0 =
// (bits(r) >> 3) + 0x57F00000 - (((hi - 0x00100000) AND 0xFFE00000) >> 1) modulo 2^32, the lower word 0.
// y0 has at most 21 significant bits, so y0 * y0 is exact. The arithmetic runs in the 64-bit lanes: f's
// pattern stands in the low word of each, where the float view's even lanes read it (the odd lanes'
// estimates of small patterns are not used and raise nothing, every exception being masked).
template <class V>
inline V rsqrtSeed(V x) {
  using Q = simd::Vec<uint64_t, sizeof(V)>;
  using F = simd::Vec<float, sizeof(V)>;
  const Q b = reinterpret_cast<Q>(x);
  const Q f = (((b >> 29) & 0x00FFFFFFu) ^ 0x00800000u) + 0x3F800000u;
  const Q r = reinterpret_cast<Q>(simd::rsqrtEstimate(reinterpret_cast<F>(f))) & 0xFFFFFFFFu;
  const Q hi = b >> 32;
  const Q w = ((r >> 3) + 0x57F00000u - (((hi - 0x00100000u) & 0xFFE00000u) >> 1)) & 0xFFFFFFFFu;
  return reinterpret_cast<V>(w << 32);
}

// p = (1 + t)^(-1/2) - 1 to degree Deg: Horner from the highest coefficient, each step p * t + c, the
// last a product with t (coefficients -1/2, 3/8, -5/16, 35/128, -63/256, 231/1024, -429/2048).
template <int Deg, class V>
inline V binomialSeries(V t) {
  static_assert(Deg >= 1 && Deg <= 7, "series degree");
  static constexpr double c[8] = {0, -0.5, 0.375, -0.3125, 0.2734375, -0.24609375, 0.2255859375, -0.20947265625};
  V p = simd::splat<V>(c[Deg]);
  for (int k = Deg - 1; k >= 1; --k) p = p * t + c[k];
  return p * t;
}

// x * 1.0 with the 1.0 opaque, so that the product is not folded to x: the quiet form of a NaN, sign
// and payload kept.
template <class T>
inline T quieted(T x) {
  return x * simd::unfused(T(1));
}

// The default NaN of the domain errors, sign set.
template <class T>
inline T defaultNaN() {
  if constexpr (sizeof(T) == 4) return simd::floatOf(0xFFC00000u);
  else return simd::doubleOf(0xFFF8000000000000u);
}

// Classes of an element for the per-element routines.
enum class Cls { PosNormal, PosSubnormal, Zero, PosInf, NaN, Negative };
template <class T>
inline Cls classify(T x) {
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  constexpr U sign = U(1) << (8 * sizeof(T) - 1);
  constexpr U inf = sizeof(T) == 4 ? U(0x7F800000u) : U(0x7FF0000000000000u);
  constexpr U minNormal = sizeof(T) == 4 ? U(0x00800000u) : U(0x0010000000000000u);
  const U b = simd::bitsOf(x), m = b & ~sign;
  if (m > inf) return Cls::NaN;
  if (m == 0) return Cls::Zero;
  if (b & sign) return Cls::Negative;
  if (m == inf) return Cls::PosInf;
  return m < minNormal ? Cls::PosSubnormal : Cls::PosNormal;
}

// The per-element routine of the square-root kernels and of the powers built on their roots: ordinary
// elements by F's block formula, a positive subnormal by F::scaled (the square roots: the formula on x
// scaled by 2^26 (2^54) and the root scaled back by 2^-13 (2^27); a 64-bit formula takes the scaled input
// for its seed and series and x itself for its final products, the 32-bit ones the scaled input
// throughout). Zeros give themselves (+0 for both with F::kPlusZero), +inf itself, a NaN its quiet form, a
// negative element or -inf the default NaN and WarnDomain.
template <class F>
int32_t sqrtScalar(const typename F::T* p, typename F::T* r) {
  using T = typename F::T;
  const T x = simd::ld<T>(p);
  switch (classify(x)) {
    case Cls::PosNormal:
      *r = viaLane(x, [](auto v) { return F::fast(v); });
      return 0;
    case Cls::PosSubnormal:
      *r = viaLane(x, [](auto v) { return F::scaled(v); });
      return 0;
    case Cls::Zero:
      *r = F::kPlusZero ? T(0) : x;
      return 0;
    case Cls::PosInf:
      *r = x;
      return 0;
    case Cls::NaN:
      *r = quieted(x);
      return 0;
    case Cls::Negative:
      break;
  }
  *r = defaultNaN<T>();
  return WarnDomain;
}

}  // namespace vm
WYQ_NS_END

#endif
