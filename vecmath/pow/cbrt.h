// What the cube-root and inverse-cube-root kernels share.
//
// Single precision: x = +-2^(E-127) m with m in [1, 2). The biased exponent E (or 254 - E for the inverse)
// is divided by three with a fixed-point product: h = floor(128 E * 0xAAAB / 2^16), about 256 E / 3, so that
//   (((h >> 1) + 0x2A60) >> 7) & 0xFF  is the biased exponent 127 + floor((E - 127) / 3) of the scale 2^q,
//   (h >> 4) & 3                       is the digit 1, 2, 0 for (E - 127) mod 3 = 0, 1, 2,
// for every E from 0 to 254, and the digit selects the factor F = 1, cbrt 2, cbrt 4 of the remainder.
// Only the root of m is approximated: in single precision on the fast paths, by degree-7 and degree-8
// polynomials in double precision on the accurate ones.
//
// Double precision: E = 3q + r with q = (E * 0x1556) >> 14 (floor(E / 3) for every E up to 2047); the
// mantissa is reduced by the midpoint c_j of its 32nd of [1, 2): t = (m - c_j) / c_j, computed as
// ((-m) - (-c_j)) * (-1/c_j) with the first difference exact, and cbrt(1 + t) (or its reciprocal) is
// 1 + t P(t), applied to the tabulated root of 2^r c_j.
#ifndef WYQ_VECMATH_POW_CBRT_H
#define WYQ_VECMATH_POW_CBRT_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/harness.h"
#include "vecmath/pow/cbrt_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace cbrt {

using namespace simd;

// F(d) for the digits 0, 1, 2: cbrt 4, 1, cbrt 2, in single and double precision.
constexpr float kCbrt4F = 1.587401032447815f, kCbrt2F = 1.2599210739135742f;  // 0x3FCB2FF5, 0x3FA14518
constexpr double kCbrt4D = 0x1.965fea53d6e3dp+0, kCbrt2D = 0x1.428a2f98d728bp+0;

// The exponent field of the power of two and the digit code (h & 0x30) in h, from the bits of a
// non-negative float whose exponent field is E (Inverse: 254 - E).
template <bool Inverse, class V>
WYQ_SIMD_INLINE typename Lanes<V>::U thirdsOf(V a) {
  using U = typename Lanes<V>::U;
  const U e7 = (as<U>(a) & 0x7F800000u) >> 16;
  return ((Inverse ? U{} + 0x7F00u - e7 : e7) * 0xAAABu) >> 16;
}
template <class V, class U>
WYQ_SIMD_INLINE V powerOf(U h) {
  return as<V>(((((h >> 1) + 0x2A60u) >> 7) & 0xFFu) << 23);
}
template <class V>
WYQ_SIMD_INLINE V mantissaOf(V a) {
  using U = typename Lanes<V>::U;
  return as<V>((as<U>(a) & 0x007FFFFFu) | 0x3F800000u);
}
template <class V, class U>
WYQ_SIMD_INLINE V factorOf(U h) {
  const U d = h & 0x30u;
  return select(d == 0u, splat<V>(kCbrt4F), select(d == 0x10u, splat<V>(1.0f), splat<V>(kCbrt2F)));
}

// Horner from the highest coefficient: ((c[0] x + c[1]) x + ...) + c[N-1], on vectors or scalars.
template <class V, class T, int N>
WYQ_SIMD_INLINE V horner(V x, const T (&c)[N]) {
  V p;
  if constexpr (std::is_arithmetic_v<V>) p = c[0];
  else p = splat<V>(c[0]);
  for (int k = 1; k < N; ++k) p = p * x + c[k];
  return p;
}

// (P(m) F(d)) in double precision, rounded to float: the accurate root of the mantissa (or its inverse),
// P of degree N - 1 with coefficients c, m widened exactly, F(d) in double precision.
template <class V, class U, int N>
WYQ_SIMD_INLINE V accurateOf(V m, U h, const double (&c)[N]) {
  using W = Vec<double, sizeof(V)>;
  using I = Vec<int32_t, sizeof(V)>;
  W mlo, mhi, dlo, dhi;
  widen(m, mlo, mhi);
  widen(toFloat(as<I>((h >> 4) & 3u)), dlo, dhi);
  auto f = [](W d) { return select(d == 0.0, splat<W>(kCbrt4D), select(d == 1.0, splat<W>(1.0), splat<W>(kCbrt2D))); };
  return narrow(horner(mlo, c) * f(dlo), horner(mhi, c) * f(dhi));
}

// Lane classes of a float vector by the bits of |x|.
template <class V>
WYQ_SIMD_INLINE auto normalLanes(V x) {
  using I = typename Lanes<V>::Mask;
  const I a = as<I>(absBits(x));
  return (a >= 0x00800000) & (a <= 0x7F7FFFFF);
}

// One float element through the formula its block would give it: K::fast for a normal number, K::special
// for the others; the same operations per lane as a block, so the result does not depend on the path.
template <class K>
inline float oneElement(float x) {
  const uint32_t a = bitsOf(x) & 0x7FFFFFFFu;
  if (a >= 0x00800000u && a <= 0x7F7FFFFFu) return viaLane(x, [](auto v) { return K::fast(v); });
  return viaLane(x, [](auto v) { return K::special(v); });
}

// The degree-7 double polynomial of cbrt(m) on [1, 2) (the accurate float cube roots).
constexpr double kCbrtPoly[8] = {
    0.0015908186224513525,  // 0x3F5A10607D4457D4
    -0.019460930924306223,  // 0xBF93ED90F77A7B1E
    0.10445491157034482,    // 0x3FBABD8E9D19E871
    -0.3237614595379724,    // 0xBFD4B881FC1AEEB2
    0.6450164355816486,     // 0x3FE4A3F9820694DC
    -0.8895513184656677,    // 0xBFEC7734539D8F25
    1.0557842801590385,     // 0x3FF0E47E0EAE9FA1
    0.42592728750127323,    // 0x3FDB42648692AF71
};

// ---- double precision ----------------------------------------------------------------------------------

// The root of normal double lanes (exponent field 1 to 2046); identical operations per lane at every width.
// Paired false: the cube root from the rounded roots of 2^r c_j and a degree-5 series; Paired true: the
// cube root or (Inverse) its reciprocal from the roots in two parts and a degree-7 series.
template <bool Inverse, bool Paired, class V>
WYQ_SIMD_INLINE V coreOf(V x) {
  using Q = typename Lanes<V>::U;
  const Q b = as<Q>(x);
  const Q E = (b >> 52) & 0x7FFu;
  const Q q = (E * 0x1556u) >> 14;
  const Q r = E - q * 3u;
  const Q j = (b >> 47) & 31u;
  const Q sign = b & 0x8000000000000000u;
  const V S = as<V>(sign | ((Inverse ? Q{} + 1364u - q : q + 682u) << 52));
  const V negm = as<V>((b & 0x000FFFFFFFFFFFFFu) | 0xBFF0000000000000u);
  const V negc = as<V>((b & 0x000FC00000000000u) | 0xBFF0400000000000u);
  using I = Vec<int64_t, sizeof(V)>;
  const V t = (negm - negc) * gather(kCbrtRecip, as<I>(j));
  const I row = as<I>(r * 32u + j);
  if constexpr (!Paired) {
    static constexpr double b5[6] = {
        -0.023479765303421718,  // 0xBF980B1460624130
        0.030185286318645244,   // 0x3F9EE8E4463C649D
        -0.04115226225333646,   // 0xBFA511E8C911A960
        0.06172839442449254,    // 0x3FAF9ADD36935873
        -0.11111111111115433,   // 0xBFBC71C71C71D347
        0.333333333333342,      // 0x3FD55555555555F1
    };
    const V base = gather(&kCbrtRoot[0][0], row) * S;
    return horner(t, b5) * (base * t) + base;
  } else {
    static constexpr double zc[8] = {
        -0.015834307100882319,  // 0xBF9036DE5C9CC8E7
        0.019001168521058782,   // 0x3F93750AD588F115
        -0.023472031702484377,  // 0xBF98090D6221A247
        0.03017832647462277,    // 0x3F9EE7113506AC12
        -0.041152263374485597,  // 0xBFA511E8D2B3183B
        0.061728395061728392,   // 0x3FAF9ADD3C0CA458
        -0.1111111111111111,    // 0xBFBC71C71C71C71C
        0.33333333333333331,    // 0x3FD5555555555555
    };
    static constexpr double zi[8] = {
        0.092068967651795494,   // 0x3FB791D4F50A7B47
        -0.10039118855487097,   // 0xBFB9B33CA7A65562
        0.11095868731815177,    // 0x3FBC67C9DD3D11BB
        -0.12482853223712941,   // 0xBFBFF4C33F90EF5F
        0.14403292181124233,    // 0x3FC26FABB85D0196
        -0.17283950617283947,   // 0xBFC61F9ADD3C0CA3
        0.22222222222222221,    // 0x3FCC71C71C71C71C
        -0.33333333333333331,   // 0xBFD5555555555555
    };
    const double* hl = Inverse ? &kInvCbrtHL[0][0][0] : &kCbrtHL[0][0][0];
    V HL[2];  // the root's two parts: one load per lane instead of two gathers
    gatherRowPair(hl, row * 2, HL);
    const V HS = HL[0] * S, LS = HL[1] * S;
    return ((HS * t) * horner(t, Inverse ? zi : zc) + LS) + HS;
  }
}

// Pairs (at least one register) whose elements all have exponent fields 1 to 2046 take the vector path;
// the others, and an odd last element, go through scalar(), which gives a normal element the same bits.
template <bool Inverse, bool Paired>
struct DoubleRoot {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 2;
  template <class V>
  static V fast(V x) {
    return coreOf<Inverse, Paired>(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    const V a = absBits(x);  // exponent field 1 to 2046: NaNs fail both
    return (a >= splat<V>(0x1p-1022)) & (a <= splat<V>(0x1.fffffffffffffp+1023));
  }
  // Zeros give themselves (the inverse: the infinity of their sign, a pole), subnormals are scaled by
  // 2^996 and their roots by 2^-332 (2^332), infinities give themselves (+-0) and NaNs their quiet form.
  static int32_t scalar(const double* p, double* r) {
    const double x = ld<double>(p);
    const uint64_t b = bitsOf(x), e = (b >> 52) & 0x7FF, sign = b & 0x8000000000000000u;
    auto core = [](double v) { return viaLane(v, [](auto w) { return coreOf<Inverse, Paired>(w); }); };
    if (e == 0x7FF) {
      *r = (b << 12) == 0 && Inverse ? doubleOf(sign) : x + x;
      return 0;
    }
    if (e != 0) {
      *r = core(x);
      return 0;
    }
    if ((b << 1) == 0) {
      *r = Inverse ? doubleOf(sign | 0x7FF0000000000000u) : x;
      return Inverse ? WarnSingularity : 0;
    }
    *r = core(x * 0x1p996) * (Inverse ? 0x1p332 : 0x1p-332);
    return 0;
  }
};

}  // namespace cbrt
}  // namespace vm
WYQ_NS_END

#endif
