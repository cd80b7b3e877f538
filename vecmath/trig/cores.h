// The double scalar sine, cosine and tangent cores and the per-element fallbacks over them.
//
// dSin, dCos, dSinCos: within about half an ulp (at most 0.51) over the whole double range. x is reduced
// to the nearest multiple k of pi/32 (|x| >= 2^17 first modulo pi/2 by reducePio2d, which adds 16 q to
// k), t + c the remainder in double-double (|t| <= pi/64 and a little), and
//   sin(a_j + t + c) = Shi + Cj t + Cj (sin t - t) + Shi (cos t - 1) + c (Cj - t Shi) + Slo
// from the row j of kSinCos32 (the cosine's row is 16 further on), with the leading sum Shi + Cj t carried
// exactly: Cj = D + W, W a power of two, so W t is exact and D t small. sin t - t and cos t - 1 are their
// Taylor series to degree 9 and 8.
//
// dTan: within about half an ulp over the whole double range (0.54; up to 0.585 for results just below 1
// from the rows next to pi/4, where the constant term outweighs the linear one and the closing
// compensation is not exact). x (|x| >= 12800 first reduced
// modulo pi/2) is taken to the nearest multiple of pi/32 and expanded by the degree-15 Taylor row of
// kTanCore32; the 15 rows next to the pole at pi/2 expand tan less its pole, and the pole term -1/(x - n pi/2)
// is added from a true division whose residual is carried exactly, so the relative accuracy holds up to the
// pole.
//
// The EP kernels' rare-lane sine and cosine (epSin, epCos) use the same reduction, table and terms,
// summed in another order, and differ from dSin and dCos in the last bit for some arguments.
//
// The fallbacks (fallbackSin, ...) are what a kernel calls for an element its vector path leaves out: an
// infinity gives the default NaN and WarnDomain, a NaN comes out quiet without a code, everything else is
// the core's result, computed with the x87 precision control at 53 bits and rounding to nearest for the
// duration of the call (the caller's word is put back).
#ifndef WYQ_VECMATH_TRIG_CORES_H
#define WYQ_VECMATH_TRIG_CORES_H

#include <stdint.h>

#include "frame/fpenv.h"
#include "simd/simd.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {
namespace core {

using simd::bitsOf;
using simd::doubleOf;

constexpr double kShifter = 0x1.8p52;
constexpr double k32OverPi = 0x1.45f306dc9c883p+3;
constexpr double P1 = 0x1.921fb544p-4, P2 = 0x1.0b4611a6p-38, P3 = 0x1.3198a2e037073p-73;  // pi/32
constexpr double S1 = -0x1.5555555555555p-3, S2 = 0x1.1111111111111p-7, S3 = -0x1.a01a01a01a01ap-13,
                 S4 = 0x1.71de3a556c734p-19;
constexpr double C1 = -0.5, C2 = 0x1.5555555555555p-5, C3 = -0x1.6c16c16c16c17p-10, C4 = 0x1.a01a01a01a01ap-16;

// The row of a_j = j pi/32: {D, Shi, Slo, W}.
inline const double* row32(uint32_t j) { return reinterpret_cast<const double*>(kSinCos32[j & 63u]); }

// x after the special and tiny cases: x itself and lo = 0, q = 0 below 2^17, else the reduction.
struct Reduced {
  double x, lo;
  uint32_t q;
};
inline Reduced reduced(double x) {
  Reduced r{x, 0.0, 0};
  if (((bitsOf(x) >> 52) & 0x7FF) >= 1040) {
    double out[2];
    r.q = static_cast<uint32_t>(reducePio2d(x, out));
    r.x = out[0], r.lo = out[1];
  }
  return r;
}

// Steps 4.1 to 4.3: k, t, c and the two series.
struct Arg {
  uint32_t k;
  double t, c, ps, pc;
};
// t, c and the series of x + lo less kd pi/32 into g (T double or a vector of doubles). Short: the
// remainder's correction without the rounding error of t = a - kd P2 (the EP complex exponential's rare
// lanes).
template <bool Short, class T, class G>
inline void remainderTerms(G& g, T x, T lo, T kd) {
  const T a = x - kd * P1;
  g.t = a - kd * P2;
  g.c = Short ? ((g.t - kd * P3) - g.t) + lo : (((a - g.t) - kd * P2) - kd * P3) + lo;
  const T z = g.t * g.t;
  g.ps = ((((S4 * z + S3) * z + S2) * z + S1) * z) * g.t;
  g.pc = (((C4 * z + C3) * z + C2) * z + C1) * z;
}
template <bool Short = false>
inline Arg argOf(const Reduced& r) {
  const double s = r.x * k32OverPi + kShifter;
  const double kd = s - kShifter;
  Arg g;
  g.k = static_cast<uint32_t>(bitsOf(s)) + 16u * r.q;
  remainderTerms<Short>(g, r.x, r.lo, kd);
  return g;
}

// Steps 4.5 and 4.6 for the row j; SinCos sums the correction in its own order.
// T is double or a vector of doubles (the vector cores below).
template <bool SinCosOrder, class T, class G>
inline T sumTerms(const G& g, T D, T Shi, T Slo, T W) {
  const T Cj = D + W;
  const T v = W * g.t + Shi;
  const T Rs = D * g.t + v;
  const T ev = W * g.t + (Shi - v);
  const T ers = D * g.t + (v - Rs);
  const T lead = Cj * g.ps + Shi * g.pc;
  const T cterm = g.c * (Cj - g.t * Shi) + Slo;
  const T corr = SinCosOrder ? ((lead + cterm) + ev) + ers : ((lead + ers) + cterm) + ev;
  return Rs + corr;
}
template <bool SinCosOrder>
inline double sumOf(const Arg& g, uint32_t j) {
  const double* e = row32(j);
  return sumTerms<SinCosOrder>(g, e[0], e[1], e[2], e[3]);
}

inline bool nonFinite(double x) { return ((bitsOf(x) >> 52) & 0x7FF) == 0x7FF; }
inline bool tiny(double x) { return ((bitsOf(x) >> 52) & 0x7FF) < 771; }  // |x| < 2^-252
// sin of a tiny x: x itself, a zero keeping its sign, others through an inexact step.
inline double tinySin(double x) { return x == 0 ? x : (0x1p55 * x - x) * 0x1p-55; }
inline double nonFiniteResult(double x) {
  return (bitsOf(x) & 0x000FFFFFFFFFFFFFu) == 0 ? x * simd::unfused(0.0) : x * x;
}

inline double dSin(double x) {
  if (nonFinite(x)) return nonFiniteResult(x);
  if (tiny(x)) return tinySin(x);
  const Arg g = argOf(reduced(x));
  return sumOf<false>(g, g.k);
}
inline double dCos(double x) {
  if (nonFinite(x)) return nonFiniteResult(x);
  if (tiny(x)) return 1.0 - __builtin_fabs(x);
  const Arg g = argOf(reduced(x));
  return sumOf<false>(g, g.k + 16u);
}
inline void dSinCos(double x, double* s, double* c) {
  if (nonFinite(x)) {
    *s = *c = nonFiniteResult(x);
    return;
  }
  if (tiny(x)) {
    *s = tinySin(x);
    *c = 1.0 - __builtin_fabs(x);
    return;
  }
  const Arg g = argOf(reduced(x));
  *s = sumOf<true>(g, g.k);
  *c = sumOf<true>(g, g.k + 16u);
}

// a with its bits ANDed with m (T double or a vector of doubles, m bits of one lane or of every lane).
inline double andBits(double a, uint64_t m) { return doubleOf(bitsOf(a) & m); }
template <class V, class M>
inline V andBits(V a, M m) {
  return reinterpret_cast<V>(reinterpret_cast<simd::Vec<uint64_t, sizeof(V)>>(a) & m);
}

// The tangent of x + lo (|x| below about pi/4 plus 16 multiples of pi/2 after the reduction) from the
// row of kTanCore32 that row(s1, f) stores in f (its first 19 fields) for the shifted octant count s1,
// returning the row's mask. T is double or a vector of doubles.
template <class T, class Row>
inline T tanTerms(T x, T lo, Row row) {
  // pi/32 in three parts twice: B1, B2 of 35 bits (products with k exact), A1, A2 of 39 bits for the
  // multiples of 16 (pi/2), with C7 = -(A2 + A3) as one double.
  constexpr double A1 = 0x1.921fb54444p-4, A2 = -0x1.2e7b967674p-44, A3 = 0x1.8a2e03707344ap-85;
  constexpr double B1 = 0x1.921fb5444p-4, B2 = 0x1.68c234c4cp-43, B3 = 0x1.98a2e03707345p-81;
  constexpr double C7 = 0x1.2e7b9676733afp-44;
  const T y = x * k32OverPi;
  const T s1 = y + kShifter;
  const T kd = s1 - kShifter;
  const T k2 = (y + 0x1.8p56) - 0x1.8p56;
  const T xb = x - kd * B1;
  const T m = xb - kd * B2;
  const T c = (((xb - m) - kd * B2) - kd * B3) + lo;
  const T g = x - k2 * A1;
  const T h = g - k2 * A2;
  const T o = k2 * C7 + g;
  const T ch = (((g - h) - k2 * A2) - k2 * A3) + lo;
  const T R = andBits(o, ~uint64_t{0x3FFFF});
  const T t = 1.0 / R;
  const T u = ((h - R) + ch) * t;
  // Fields: K8 K9 K10 K2 K11 K3 K12 K4 K13 K5 K14 K6 K15 K7 K0hi K0lo W1 K1rest Q mask.
  T f[19];
  const auto mask = row(s1, f);
  const T K8 = f[0], K9 = f[1], K10 = f[2], K2 = f[3], K11 = f[4], K3 = f[5], K12 = f[6], K4 = f[7], K13 = f[8],
          K5 = f[9], K14 = f[10], K6 = f[11], K15 = f[12], K7 = f[13], K0hi = f[14], K0lo = f[15], W1 = f[16],
          K1rest = f[17], Q = f[18];
  const T U = m * m, V = U * U, m5 = m * V;
  const T poly = (K2 + K3 * m) * U + K4 * V + (K5 + K6 * m + K7 * U) * m5 +
                 (V * V) * ((K8 + K9 * m) + (K10 + K11 * m) * U + K12 * V + m5 * (K13 + K14 * m + K15 * U));
  const T S = K1rest * m + W1 * m;
  T es = K1rest * m + (W1 * m - S);
  es = es + (W1 + K1rest) * c;
  es = es + K0lo;
  const T tm = andBits(t, mask);
  const T Dd = tm - K0hi;
  return (S - Dd) + (((poly + es) + (S - (Dd + (S - Dd)))) - Q * t * ((1.0 - R * tm) - u));
}

inline double dTan(double x) {
  if (nonFinite(x)) return nonFiniteResult(x);
  if (tiny(x)) return tinySin(x);
  double lo = 0.0;
  uint32_t q = 0;
  if (((bitsOf(x) >> 48) & 0x7FFFu) >= 0x40C9u) {  // |x| >= 12800
    double out[2];
    q = static_cast<uint32_t>(reducePio2d(x, out));
    x = out[0], lo = out[1];
  }
  return tanTerms(x, lo, [q](double s1, double(&f)[19]) {
    const uint64_t* e = kTanCore32[(static_cast<uint32_t>(bitsOf(s1)) + 16u * q) & 31u];
    for (int i = 0; i < 19; ++i) f[i] = doubleOf(e[i]);
    return e[19];
  });
}

// The EP complex exponential's pair of a finite x: dSinCos with the short correction.
inline void cisSinCos(double x, double* s, double* c) {
  if (tiny(x)) {
    *s = tinySin(x);
    *c = 1.0 - __builtin_fabs(x);
    return;
  }
  const Arg g = argOf<true>(reduced(x));
  *s = sumOf<true>(g, g.k);
  *c = sumOf<true>(g, g.k + 16u);
}

// The EP rare-lane sine (Cos false) and cosine of a finite x.
template <bool Cos>
inline double epSinCos(double x) {
  if (tiny(x)) return Cos ? 1.0 - __builtin_fabs(x) : tinySin(x);
  const Reduced r = reduced(x);
  const double s = r.x * k32OverPi + kShifter;
  const double kd = s - kShifter;
  const uint32_t j = static_cast<uint32_t>(bitsOf(s)) + 16u * r.q + (Cos ? 16u : 0u);
  const double t = (r.x - kd * P1) - kd * P2;
  const double c = ((t - kd * P3) - t) + r.lo;
  const double* e = row32(j);
  const double D = e[0], Shi = e[1], Slo = e[2], W = e[3];
  const double Cj = D + W;
  const double z = t * t;
  const double ps = (((((S4 * z + S3) * z + S2) * z + S1) * z) * t) * Cj;
  const double pcS = ((((C4 * z + C3) * z + C2) * z + C1) * z) * Shi;
  const double v = Shi + W * t;
  const double Rs = v + D * t;
  double acc = ps + pcS;
  acc = acc + W * t;
  acc = acc + D * t;
  acc = acc + v;
  acc = acc - v;
  acc = acc + Rs;
  acc = acc - Rs;
  acc = acc + c * (Cj - t * Shi);
  acc = acc + Slo;
  return acc + Shi;
}

// ---- the cores on vectors, for lanes 2^-252 <= |x| < 2^30 ----------------------------------------------
// The operations of reduced() (with the two Cody-Waite branches of reducePio2d chosen per lane), argOf()
// and sumOf(), lane by lane in the same order, so that each lane is the scalar core's result bit for bit.
// A kernel takes its large lanes here instead of one element at a time; lanes outside the range (tiny,
// from 2^30 on, not finite) carry garbage and go to the scalar path.
template <class V>
using CoreQ = simd::Vec<uint64_t, sizeof(V)>;

template <class V>
struct ArgV {
  CoreQ<V> k;  // the row index; only its low six bits count
  V t, c, ps, pc;
};

template <class V>
inline V oneWhere(CoreQ<V> bit) {  // 1.0 where bit (0 or 1) is set, else +0
  return reinterpret_cast<V>((CoreQ<V>{} - bit) & 0x3FF0000000000000u);
}

// reducePio2d's remainder hi + lo and quadrant q of the lanes with From <= |x| < 2^30 (the Cody-Waite
// branches), x itself, 0 and 0 in the lanes below From.
template <class V>
struct ReducedV {
  V x, lo;
  CoreQ<V> q;
};
template <class V>
inline ReducedV<V> reducedV(V x, double from) {
  using Q = CoreQ<V>;
  using simd::select;
  const Q bx = reinterpret_cast<Q>(x);
  const Q neg = bx >> 63;
  const V sigma = reinterpret_cast<V>(reinterpret_cast<Q>(simd::splat<V>(1.0)) | (bx & 0x8000000000000000u));
  const V a = simd::absBits(x);
  // The octant count j = floor(|x| 4/pi) (below 2^31 here) and n = j rounded up to even.
  const V y = a * 0x1.45f306dc9c883p+0;
  const V sh = y + kShifter;
  const V rn = sh - kShifter;
  const auto above = rn > y;
  const V jd = select(above, rn - 1.0, rn);
  const Q jq = reinterpret_cast<Q>(sh) + reinterpret_cast<Q>(above);  // low bits of j
  const V nd = jd + oneWhere<V>(jq & 1u);
  const Q h = (jq + 1u) >> 1;
  const Q qRed = ((h ^ (Q{} - neg)) + neg) & 3u;
  // Below 2^23 pi/4 in four parts, above in five.
  V hi, lo;
  codyWaite4(a, nd, hi, lo);
  const auto five = a >= simd::splat<V>(0x1p23);
  if (simd::signBits(five)) {
    V hi5, lo5;
    codyWaite5(a, nd, hi5, lo5);
    hi = select(five, hi5, hi), lo = select(five, lo5, lo);
  }
  const V hs = hi * sigma, ls = sigma * lo;
  const V o0 = hs + ls;
  const V o1 = ls + (hs - o0);
  const auto reduce = a >= simd::splat<V>(from);
  ReducedV<V> r;
  r.x = select(reduce, o0, x);
  r.lo = select(reduce, o1, V{});
  r.q = reinterpret_cast<Q>(reduce) & qRed;
  return r;
}

template <class V>
inline ArgV<V> argOfV(V x) {
  using Q = CoreQ<V>;
  // From 2^17 on the reduced argument, below it x itself.
  const ReducedV<V> r = reducedV(x, 0x1p17);
  const V rx = r.x, rlo = r.lo;
  const Q q = r.q;
  const V s2 = rx * k32OverPi + kShifter;
  const V kd = s2 - kShifter;
  ArgV<V> g;
  g.k = reinterpret_cast<Q>(s2) + (q << 4);
  remainderTerms<false>(g, rx, rlo, kd);
  return g;
}

template <bool SinCosOrder, class V>
inline V sumOfV(const ArgV<V>& g, CoreQ<V> j) {
  V f[4];
  rowsOf4(kSinCos32, j & 63u, f);
  return sumTerms<SinCosOrder>(g, f[0], f[1], f[2], f[3]);
}

template <bool Cos, class V>
inline V dSinOrCosV(V x) {
  const ArgV<V> g = argOfV(x);
  return sumOfV<false>(g, Cos ? g.k + 16u : g.k);
}
template <class V>
inline void dSinCosV(V x, V& s, V& c) {
  const ArgV<V> g = argOfV(x);
  s = sumOfV<true>(g, g.k);
  c = sumOfV<true>(g, g.k + 16u);
}

// dTan's operations on the lanes 2^-252 <= |x| < 2^30, bit for bit.
template <class V>
inline V dTanV(V x) {
  using Q = CoreQ<V>;
  using L = simd::Vec<int64_t, sizeof(V)>;
  const ReducedV<V> r = reducedV(x, 12800.0);
  return tanTerms(r.x, r.lo, [&r](V s1, V(&f)[19]) {
    V all[20];
    const L at = reinterpret_cast<L>(((reinterpret_cast<Q>(s1) + (r.q << 4)) & 31u) * 20u);
    rowEntries<20>(reinterpret_cast<const double*>(kTanCore32), at, all);
    for (int i = 0; i < 19; ++i) f[i] = all[i];
    return reinterpret_cast<Q>(all[19]);
  });
}

// The x87 precision control at 53 bits with rounding to nearest while a core runs; the caller's word
// comes back on destruction.
class X87Double {
 public:
  X87Double() : cw_(fpenv::readX87Control()) {
    if ((cw_ & 0x0F00) != 0x0200) fpenv::loadX87Control(static_cast<uint16_t>((cw_ & ~0x0F00) | 0x0200));
  }
  ~X87Double() {
    if ((cw_ & 0x0F00) != 0x0200) fpenv::loadX87Control(cw_);
  }
  X87Double(const X87Double&) = delete;
  X87Double& operator=(const X87Double&) = delete;

 private:
  uint16_t cw_;
};

// The double fallbacks: the element's results into r (and r2) and its code. x - x is the default NaN for
// an infinity and the quiet NaN for a NaN.
inline int32_t fallbackCode(double x) {
  return (bitsOf(x) & 0x7FFFFFFFFFFFFFFFu) == 0x7FF0000000000000u ? static_cast<int32_t>(WarnDomain) : 0;
}
template <bool Cos>
inline int32_t fallbackOne(double x, double* r) {
  if ((bitsOf(x) & 0x7FF0000000000000u) == 0x7FF0000000000000u) {
    *r = x - x;
    return fallbackCode(x);
  }
  X87Double precision;
  *r = Cos ? dCos(x) : dSin(x);
  return 0;
}
inline int32_t fallbackSinCos(double x, double* s, double* c) {
  if ((bitsOf(x) & 0x7FF0000000000000u) == 0x7FF0000000000000u) {
    *s = *c = x - x;
    return fallbackCode(x);
  }
  X87Double precision;
  dSinCos(x, s, c);
  return 0;
}

// The float fallback of the sine-cosine kernels: the double core's pair rounded to float; an infinity
// gives the default float NaN in both and WarnDomain.
inline int32_t fallbackSinCosFloat(float x, float* s, float* c) {
  if ((bitsOf(x) & 0x7FFFFFFFu) == 0x7F800000u) {
    *s = *c = simd::floatOf(0xFFC00000u);
    return WarnDomain;
  }
  X87Double precision;
  double ds, dc;
  dSinCos(static_cast<double>(x), &ds, &dc);
  *s = static_cast<float>(ds);
  *c = static_cast<float>(dc);
  return 0;
}

// The float tangent's fallback: the double core's tangent rounded to float; an infinity gives the default
// float NaN and WarnDomain.
inline int32_t fallbackTanFloat(float x, float* r) {
  if ((bitsOf(x) & 0x7FFFFFFFu) == 0x7F800000u) {
    *r = simd::floatOf(0xFFC00000u);
    return WarnDomain;
  }
  X87Double precision;
  *r = static_cast<float>(dTan(static_cast<double>(x)));
  return 0;
}

}  // namespace core
}  // namespace vm
WYQ_NS_END

#endif
