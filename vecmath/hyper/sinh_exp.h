// The pieces the hyperbolic sine and cosine kernels share.
//
//   - rareExpHalf: e^a / 2 in double precision for the rare lanes of the float sine and cosine and of the
//     double cosine (N = 64 reduction, degree 6 polynomial, 65-row hi/lo table of 2^(j/64)); a >= 0 and
//     e^a / 2 finite. 2^(m - 1) is applied in two factors once it would leave the double range.
//   - haParts: the N = 64 reduction of the double high-accuracy sine and cosine, e^(+-a)/2 as hi and lo
//     parts Phi + Plo and Mhi + Mlo (hi with at most 44 fraction bits, from the exponential's own table).
//   - the top-of-range fix-up both of those kernels apply above 708.4, where the e^(-a) half is dropped and
//     2^(m - 1) can reach 2^1024.
// Every power of two is put into an exponent field by integer arithmetic; one below 2^-1022 is 0.
#ifndef WYQ_VECMATH_HYPER_SINH_EXP_H
#define WYQ_VECMATH_HYPER_SINH_EXP_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/sinh_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace hyper {

using namespace simd;

// Constants given as bit patterns.
constexpr float F32(uint32_t b) { return __builtin_bit_cast(float, b); }
constexpr double D64(uint64_t b) { return __builtin_bit_cast(double, b); }

constexpr double kShift52 = 0x1.8p52;  // 1.5 2^52: its unit in the last place is 1

// 2^e for a scalar e (0 below 2^-1022; e at most 1023).
inline double pow2(int64_t e) { return e < -1022 ? 0.0 : doubleOf(static_cast<uint64_t>(e + 1023) << 52); }

// The same per lane of a double vector, e given as 64-bit integers.
template <class V>
inline V pow2Lanes(Vec<int64_t, sizeof(V)> e) {
  using U = Vec<uint64_t, sizeof(V)>;
  const U field = reinterpret_cast<U>(e + 1023) << 52;
  return reinterpret_cast<V>(field & reinterpret_cast<U>(e >= -1022));
}

// e^a / 2 for 87.3 <= a < 710.4758600739440 (a double, non-negative).
inline double rareExpHalf(double a) {
  const double t = a * 92.332482616893657 + kShift52;
  const double nf = t - kShift52;
  const int64_t n = static_cast<int64_t>(bitsOf(t) - bitsOf(kShift52));
  const int j = static_cast<int>(n & 63);
  const int64_t m = n >> 6;
  const double r = (a - nf * D64(0x3F862E42FEFA0000)) - nf * D64(0x3D1CF79ABC9E3B3A);
  double q = 0.0013888870459233254;
  q = q * r + 0.0083333419951404971;
  q = q * r + 0.041666666666770519;
  q = q * r + 0.16666666666657881;
  q = q * r + 0.5;
  const double p = (q * r) * r + r;
  const double v = (kSinhRareExp[j][0] * p + kSinhRareExp[j][1]) + kSinhRareExp[j][0];
  return m >= 1025 ? (v * pow2(m - 2)) * 2.0 : v * pow2(m - 1);
}

// The rare lanes of the float sine (Sine true) and cosine: infinities and NaNs as x + x (sine) or x x
// (cosine); from 89.41599273681640625 on the signed (sine) or positive infinity with WarnOverflow; below
// that e^|x| / 2 rounded once to float.
template <bool Sine>
inline int32_t rareFloat(const float* px, float* slot) {
  const float x = ld<float>(px);
  if ((bitsOf(x) & 0x7F800000u) == 0x7F800000u) {
    *slot = Sine ? x + x : x * x;
    return 0;
  }
  const double a = __builtin_fabs(static_cast<double>(x));
  if (a >= 89.415992736816406) {
    *slot = static_cast<float>((Sine ? static_cast<double>(x) : 1.7976931348623157e308) *
                               unfused(1.7976931348623157e308));
    return WarnOverflow;
  }
  const double e = rareExpHalf(a);
  *slot = static_cast<float>(Sine ? __builtin_copysign(e, static_cast<double>(x)) : e);
  return 0;
}

// ---- the float N = 1 reduction of the lower-accuracy and enhanced-performance kernels --------------------

template <class V>
struct FloatParts {
  V r, r2, S, D;  // S = cosh(k ln 2), D = sinh(k ln 2)
};

// a = |x|: k = round(a log2(e)) by the shifter 1.5 2^23, r = (a - k L_hi) - k L_lo; E+ = 2^(k-1) and
// E- = 2^(-k-1) from the pattern of 0.5 plus and minus k 2^23 (k = 126 gives +0 for E-).
template <class V>
inline FloatParts<V> floatParts(V a) {
  using U = Vec<uint32_t, sizeof(V)>;
  const V t = a * F32(0x3FB8AA3B) + 12582912.0f;
  const V kf = t - 12582912.0f;
  const U k23 = (reinterpret_cast<U>(t) - 0x4B400000u) << 23;
  FloatParts<V> p;
  p.r = (a - kf * F32(0x3F317000)) - kf * F32(0x3805FDF4);
  p.r2 = p.r * p.r;
  const V Ep = reinterpret_cast<V>(0x3F000000u + k23);
  const V Em = reinterpret_cast<V>(0x3F000000u - k23);
  p.S = Ep + Em;
  p.D = Ep - Em;
  return p;
}

// The enhanced-performance coefficients c1 to c4 and the lower-accuracy P ~ sinh(r), Q ~ cosh(r) - 1.
constexpr float kEp1 = F32(0x3F7FFBC9), kEp2 = F32(0x3EFFFB2F), kEp3 = F32(0x3E2CCD2E), kEp4 = F32(0x3D2CA395);
template <class V>
inline void floatPQ(const FloatParts<V>& p, V& P, V& Q) {
  P = p.r + ((F32(0x3C091461) * p.r2 + F32(0x3E2AAA57)) * p.r2) * p.r;
  Q = p.r2 * (0.5f + p.r2 * (F32(0x3D2AAA72) + F32(0x3AB6A8A3) * p.r2));
}

// ---- the double high-accuracy reduction ----------------------------------------------------------------

template <class V>
struct HAParts {
  V r, Phi, Plo, Mhi, Mlo;
  Vec<int64_t, sizeof(V)> j;  // n mod 64
};

// n = round(64 a / ln 2), r = (a - n L_hi) - n L_lo, j = n mod 64, m = floor(n / 64); Phi, Plo = hi_j, lo_j
// times 2^(m-1); Mhi, Mlo the same for -n (row (-n) mod 64 times 2^(floor(-n/64) - 1), which is row 64 - j of
// a 65-row table, row 64 being 1, for every j).
template <class V>
inline HAParts<V> haParts(V a) {
  using U = Vec<uint64_t, sizeof(V)>;
  using L = Vec<int64_t, sizeof(V)>;
  const V t = a * 92.332482616893657 + kShift52;
  const V nf = t - kShift52;
  const L n = reinterpret_cast<L>(reinterpret_cast<U>(t) - bitsOf(kShift52));
  HAParts<V> p;
  p.r = (a - nf * D64(0x3F862E42FEF00000)) - nf * D64(0x3D7473DE6AF278ED);
  p.j = n & 63;
  const L jm = (-n) & 63;
  const V sp = pow2Lanes<V>((n >> 6) - 1), sm = pow2Lanes<V>(((-n) >> 6) - 1);
  const double* tab = &kExpDH[0][0];
  p.Phi = gather(tab, p.j * 2) * sp;
  p.Plo = gather(tab, p.j * 2 + 1) * sp;
  p.Mhi = gather(tab, jm * 2) * sm;
  p.Mlo = gather(tab, jm * 2 + 1) * sm;
  return p;
}

// The polynomial parts A ~ sinh(r) - r and B ~ cosh(r) - 1.
template <class V>
inline void haPoly(V r, V& A, V& B) {
  const V r2 = r * r;
  A = ((r2 * D64(0x3F81111276409C2C) + D64(0x3FC55555555542A1)) * r2) * r;
  B = (r2 * D64(0x3FA555574BC3A1BE) + D64(0x3FDFFFFFFFFFD97C)) * r2;
}

// The top of the range (|x| with high word 0x40862336 or more) for one element whose vector result is
// *slot: the result is replaced where the e^(-a) half no longer counts or 2^(m - 1) leaves the double
// range; the sine keeps the sign of x, the cosine is positive.
template <bool Sine>
inline int32_t haTop(const double* px, double* slot) {
  const double x = ld<double>(px);
  const uint64_t b = bitsOf(x) & 0x7FFFFFFFFFFFFFFFu;
  const double sign = Sine ? x : 1.0;
  if (b < 0x40862336F49C3C50u) return 0;
  if (b > 0x7FF0000000000000u) {
    *slot = doubleOf(~uint64_t{0});
    return 0;
  }
  if (b == 0x7FF0000000000000u) {
    *slot = __builtin_copysign(__builtin_inf(), sign);
    return 0;
  }
  if (b >= 0x408633CE8FB9F87Eu) {
    *slot = __builtin_copysign(__builtin_inf(), sign);
    return WarnOverflow;
  }
  const double y = viaLane(doubleOf(b), [b](auto a) {
    using V = decltype(a);
    const HAParts<V> p = haParts(a);
    const V r = p.r, r2 = r * r;
    V q = r * D64(0x3F81111276409C2C) + D64(0x3FA555574BC3A1BE);
    q = q * r + D64(0x3FC55555555542A1);
    q = q * r + D64(0x3FDFFFFFFFFFD97C);
    const V e = q * r2 + r;
    if (b < 0x408633C378987900u) return (e * (p.Phi + p.Plo) + p.Plo) + p.Phi;
    // n = 65600 here: the row itself, then 2^1023 and 2.
    const double* tab = &kExpDH[0][0];
    const V hi = gather(tab, p.j * 2), lo = gather(tab, p.j * 2 + 1);
    return (((e * (hi + lo) + lo) + hi) * 0x1p1023) * 2.0;
  });
  *slot = __builtin_copysign(y, sign);
  return 0;
}

}  // namespace hyper
}  // namespace vm
WYQ_NS_END

#endif
