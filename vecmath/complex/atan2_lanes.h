// The lane arithmetic of the two-argument arctangent: atan2(y, x) of the lanes of packs of registers,
// shared by the complex argument (y the imaginary part, x the real part) and the arctangent of two
// arrays (y the first source, x the second).
//
// Every level works on X = |x| and Y = |y|, reduces Y/X to a small quotient q around a base angle B
// (atan(Y/X) = B + atan(q)), approximates atan(q) by an odd polynomial, reflects for x < 0 (pi - angle)
// and gives the result the sign bit of y:
//   HA  five intervals with tabulated heads and tails of atan(c), the quotient carried in extra
//       precision (float: in double; double: head and tail from a 21-bit reciprocal seed and a
//       sixth-order correction), pi's tail folded in before the reflection;
//   LA  Y/X or -X/Y by one correctly rounded division, B = 0 or pi/2, a long polynomial;
//   EP  the LA reduction with a refined reciprocal estimate and a short polynomial.
// Lanes with a zero, tiny or huge part, an infinity or a NaN (double HA also an extreme ratio) are
// special: zero parts without a NaN get their exact value (0, pi/2, pi with signs, zeroLanes), the rest
// go to the fallback argRare, a double-double evaluation of atan2 that rounds once to the element
// precision (floats round twice: to double, then to float). The reciprocal estimates are the
// processor's, so HA (rarely) and EP results may differ in their last bits between processor models.
#ifndef WYQ_VECMATH_COMPLEX_ATAN2_LANES_H
#define WYQ_VECMATH_COMPLEX_ATAN2_LANES_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/exact.h"

WYQ_NS_BEGIN
namespace vm {
namespace angle {

using namespace simd;

#include "vecmath/complex/atan_table.h"

// ---- the fallback (vcarg_cout_rare, vzarg_cout_rare) ------------------------------------------------------

constexpr uint64_t kPiH = 0x400921FB54442D18ull, kPiL = 0x3CA1A62633145C07ull;
constexpr uint64_t kPi2H = 0x3FF921FB54442D18ull, kPi2L = 0x3C91A62633145C07ull;
constexpr uint64_t kPi4H = 0x3FE921FB54442D18ull, kPi4L = 0x3C81A62633145C07ull;
constexpr uint64_t k3Pi4H = 0x4002D97C7F3321D2ull, k3Pi4L = 0x3C9A79394C9E8A0Aull;

inline double sum(uint64_t h, uint64_t l) { return doubleOf(h) + doubleOf(l); }

// atan(r) - r = r p(r^2), p(s) = c1 s + ... + c7 s^7.
inline double atanTail(double s) {
  const double c1 = doubleOf(0xBFD5555555555555ull), c2 = doubleOf(0x3FC99999999991BBull),
               c3 = doubleOf(0xBFC2492492382A27ull), c4 = doubleOf(0x3FBC71C6F9B157D3ull),
               c5 = doubleOf(0xBFB745BE69CCA475ull), c6 = doubleOf(0x3FB3AB7C1048AFD1ull),
               c7 = doubleOf(0xBFB029BD34239994ull);
  return ((((((s * c7 + c6) * s + c5) * s + c4) * s + c3) * s + c2) * s + c1) * s;
}

// atan2(y, x) of finite or infinite, non-NaN parts, in double; the sign of the result is the sign bit of y.
inline double atan2Rare(double y, double x) {
  const double X = withBits<double>(magOf(x)), Y = withBits<double>(magOf(y));
  const bool negX = bitsOf(x) >> 63;
  const auto withSignOfY = [&](double v) { return signedLike(v, y); };
  if (isInfinite(y) && !isInfinite(x)) return withSignOfY(doubleOf(kPi2H));
  if (isInfinite(x) && !negX) return withSignOfY(isInfinite(y) ? sum(kPi4H, kPi4L) : 0.0);
  if (isInfinite(x)) return withSignOfY(isInfinite(y) ? sum(k3Pi4H, k3Pi4L) : sum(kPiH, kPiL));
  if (Y == 0) return withSignOfY(negX ? sum(kPiH, kPiL) : 0.0);
  if (X == 0) return withSignOfY(doubleOf(kPi2H));
  const int ex = static_cast<int>(bitsOf(X) >> 52), ey = static_cast<int>(bitsOf(Y) >> 52);
  const int d = ey - ex;
  if (d <= -54) return withSignOfY(negX ? sum(kPiH, kPiL) : Y / X);
  if (d >= 74) return withSignOfY(doubleOf(kPi2H));
  if (d >= 54) return withSignOfY((6.123233995736766e-17 - x / Y) + 1.5707963267948966);
  // Main path: both scaled by 2^-K so that Y' is in [1, 2) (K capped to keep 2^-K representable).
  const double q = Y / X;
  int K = ey - 1023;
  K = K < -1022 ? -1022 : K > 1022 ? 1022 : K;
  const double Ys = Y * pow2(-K), Xs = X * pow2(-K);
  DD A;
  if (q >= 0.125) {
    const uint32_t h = static_cast<uint32_t>(bitsOf(q) >> 32);
    int j = static_cast<int32_t>(h - 0x3FC00000u) >> 19;
    j = j > 113 ? 113 : j;
    const uint32_t bh = (h & 0xFFF00000u) | (((h & 0xFFF80000u) + 0x40000u) & 0x000FFFFFu);
    const double b = doubleOf(static_cast<uint64_t>(bh) << 32);  // q cut to 1.25 or 1.75 times its binade
    double xh, xl, yh, yl;
    veltkamp(Xs, xh, xl);
    veltkamp(Ys, yh, yl);
    // (Y' - b X') / (X' + b Y'): b has three significant bits, so every product with a piece is exact.
    const DD num = ddAdd(twoSum(Ys, -(b * xh)), DD{-(b * xl), 0.0});
    const DD den = ddAdd(twoSum(Xs, b * yh), DD{b * yl, 0.0});
    const DD r = ddDiv(num, den);
    const double p = atanTail(r.h * r.h);
    A = ddAdd(ddAdd(DD{doubleOf(kAtanTableBits[j][0]), doubleOf(kAtanTableBits[j][1])}, r), ddMulD(r, p));
  } else {
    const DD r = ddDiv(DD{Ys, 0.0}, DD{Xs, 0.0});
    A = ddAdd(r, ddMulD(r, atanTail(r.h * r.h)));
  }
  if (negX) A = ddAdd(DD{doubleOf(kPiH), doubleOf(kPiL)}, ddNeg(A));
  return withSignOfY(A.h + A.l);
}

// NaN rule first, in the input precision: the quieted NaN of im when im is a NaN, else that of re (what
// im + re gives with im as the first operand; chosen explicitly, since the compiler may swap the operands
// of an addition).
template <class R>
inline R argRare(R re, R im) {
  if (isNaN(im)) return quieted(im);
  if (isNaN(re)) return quieted(re);
  const R x = re, y = im;
  return static_cast<R>(atan2Rare(y, x));
}

enum class Level { LA, HA, EP };

// ---- lanes -----------------------------------------------------------------------------------------------

// The kernels compute on packs of registers of the build's width (simd/simd.h), several registers per
// pack so that their latencies overlap; what follows is particular to the argument. Comparison results
// are combined (&, |, ~) as unsigned vectors: as comparison masks of 64-bit lanes GCC lowers their
// combinations lane by lane where SSE4.1 is missing.

// ma ? va : mb ? vb : mc ? vc : md ? vd : ve, the row of a set of nested interval tests.
template <class P, class M>
WYQ_SIMD_INLINE P chain(const M& ma, const M& mb, const M& mc, const M& md, double va, double vb, double vc, double vd,
                        double ve) {
  const P e = select(md, splatPack<P>(vd), splatPack<P>(ve));
  return select(ma, splatPack<P>(va), select(mb, splatPack<P>(vb), select(mc, splatPack<P>(vc), e)));
}

WYQ_SIMD_INLINE float pi2Of(float) { return floatOf(0x3FC90FDBu); }
WYQ_SIMD_INLINE double pi2Of(double) { return doubleOf(kPi2H); }
WYQ_SIMD_INLINE float piOf(float) { return floatOf(0x40490FDBu); }
WYQ_SIMD_INLINE double piOf(double) { return doubleOf(kPiH); }

// The reflection for re < 0 and the sign of im: (-A) + pi when the sign bit of re is set, then the sign
// bit of im OR-ed in. A, the angle from the positive real axis, is not negative in a fast lane (nor -0
// other than as 0), so the negation that sets the sign bit gives -A, and (-A) + pi is the one rounding
// of pi - A.
template <class P, class R>
WYQ_SIMD_INLINE P finish(const P& A, R pi, const P& re, const P& im) {
  return orSign(selectBySign(re, pi - A, A), im);
}

// A special lane with a zero part and no NaN gets its exact value: 0 when both parts are zero or only
// im is, pi/2 when only re is (Y >= X then holds), reflected for a negative (or -0) re, the sign bit of
// im OR-ed in. Those lanes of the pack's results at out are replaced; the result is their mask as bits.
// (Every such lane is special: the range tests' lower bounds exceed zero. X == 0 only for zero bits:
// the environment keeps subnormals.)
template <class T, int K>
inline uint32_t zeroLanes(const Pack<T, K>& re, const Pack<T, K>& im, typename Lanes<T>::T* out) {
  using P = Pack<T, K>;
  using R = typename Lanes<T>::T;
  P r;
  loadPack(out, r);
  const P X = absBits(re), Y = absBits(im);
  using U = typename Lanes<T>::U;
  const auto x0 = as<U>(X == R(0)), y0 = as<U>(Y == R(0));
  const auto zero = (x0 | y0) & as<U>(X == X) & as<U>(Y == Y);
  const P v = select(x0 & ~y0, splatPack<P>(pi2Of(R())), P{});
  storePack(out, select(zero, finish(v, piOf(R()), re, im), r));
  return signBits(zero);
}

// ---- single precision --------------------------------------------------------------------------------------

// Special: X or Y, as bits, below 2^-124 (HA) or 2^-125 (LA, EP), or at least 2^123 (NaNs included);
// compared as floats, which order non-negative values as their bits (and fail for a NaN).
template <Level L, int K>
WYQ_SIMD_INLINE uint32_t specialBits(const Pack<VF, K>& X, const Pack<VF, K>& Y) {
  const float lo = floatOf(L == Level::HA ? 0x01800000u : 0x01000000u), hi = floatOf(0x7D000000u);
  return ~signBits((X >= lo) & (X < hi) & (Y >= lo) & (Y < hi)) & allLanes(PackTraits<Pack<VF, K>>::kLanes);
}
// The same test from the smaller and the larger part, where a NaN part is among them (the selections
// of the LA and EP reductions give that: with a NaN they pick X as the smaller and Y as the larger).
template <Level L, int K>
WYQ_SIMD_INLINE uint32_t specialBitsOrdered(const Pack<VF, K>& small, const Pack<VF, K>& large) {
  const float lo = floatOf(L == Level::HA ? 0x01800000u : 0x01000000u), hi = floatOf(0x7D000000u);
  return ~signBits((small >= lo) & (large < hi)) & allLanes(PackTraits<Pack<VF, K>>::kLanes);
}

// LA and EP in two halves (the two-source arctangent pipelines them): the reduction to the quotient q
// and the base angle B, then the polynomial, the reflection and the sign.
template <class P>
struct ArgHalfway {
  P q, B;
};
template <Level L, int K>
WYQ_SIMD_INLINE ArgHalfway<Pack<VF, K>> argSingleStart(const Pack<VF, K>& re, const Pack<VF, K>& im,
                                                       uint32_t& special) {
  using P = Pack<VF, K>;
  using PI = Pack<VI, K>;
  const P X = absBits(re), Y = absBits(im);
  const PI yBelow = Y < X;
  const P N = select(yBelow, Y, -X), D = select(yBelow, X, Y);
  const P B = select(yBelow, P{}, splatPack<P>(floatOf(0x3FC90FDBu)));
  special = specialBitsOrdered<L>(select(yBelow, Y, X), D);
  if (L == Level::LA) return {N / D, B};
  const P r0 = rcpEstimate(D), r1 = r0 * (2.0f - D * r0);
  return {N * r1, B};
}
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VF, K> argSingleFinish(const ArgHalfway<Pack<VF, K>>& h, const Pack<VF, K>& re,
                                            const Pack<VF, K>& im) {
  using P = Pack<VF, K>;
  const P q = h.q, B = h.B, s = q * q, t = s * s;
  P A;
  if (L == Level::LA) {
    const P E = (((floatOf(0x3B322CC0u) * t + floatOf(0x3D2BC384u)) * t + floatOf(0x3DD96474u)) * t +
                 floatOf(0x3E4CB79Fu)) * t + 1.0f;
    const P O = (((floatOf(0xBC7F2631u) * t + floatOf(0xBD987629u)) * t + floatOf(0xBE1161F8u)) * t +
                 floatOf(0xBEAAAA49u)) * s;
    A = q * (O + E) + B;
  } else {
    A = q * ((floatOf(0xBD324820u) * t + floatOf(0xBEA6A8A3u)) * s + (floatOf(0x3E1E481Bu) * t + floatOf(0x3F7FF145u))) +
        B;
  }
  return finish(A, floatOf(0x40490FDBu), re, im);
}

// The results of the lanes and, in special, the mask of the special lanes (see specialBits).
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VF, K> argSingle(const Pack<VF, K>& re, const Pack<VF, K>& im, uint32_t& special) {
  using P = Pack<VF, K>;
  using PI = Pack<VI, K>;
  const P X = absBits(re), Y = absBits(im);
  if (L == Level::HA) {
    // Interval by integer comparison of the bit patterns of Y and of the products bound * X; the masks
    // nest (y < 0.375X implies y < 0.72X, ...), so a chain of selects picks the row.
    const PI y = as<VI>(Y);
    const auto timesX = [&](uint32_t boundBits) __attribute__((always_inline)) { return as<VI>(floatOf(boundBits) * X); };
    const PI i0 = y < timesX(0x3EC00000u), i1 = y < timesX(0x3F3851ECu), i2 = y < timesX(0x3FE00000u),
             i3 = y <= timesX(0x402C0000u);
    const auto pick = [&](uint32_t v0, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) __attribute__((always_inline)) {
      return chain<P>(i0, i1, i2, i3, floatOf(v0), floatOf(v1), floatOf(v2), floatOf(v3), floatOf(v4));
    };
    const P c = pick(0, 0x3F000000u, 0x3F800000u, 0x40000000u, 0);
    const P bh = pick(0, 0x3EED6338u, 0x3F490FD8u, 0x3F8DB710u, 0x3FC90FD8u);
    const P bl = pick(0, 0x31AC3768u, 0x34288858u, 0xB4DA2880u, 0x34A88858u);
    // c = 0: Y - 0 X = Y and X + 0 Y = X exactly for the finite parts of fast lanes; outer: -X / Y.
    const P N = select(i3, Y - c * X, -X), D = select(i3, X + c * Y, Y);
    // 1/D from the estimate refined in double: (r + e r)(1 + e^2), e = 1 - r D; q = N (1/D).
    const auto r = widen(rcpEstimate(D)), d = widen(D);
    const auto e = 1.0 - r * d;
    const auto q = widen(N) * ((r + e * r) * (1.0 + e * e));
    const P qh = narrow(q), ql = narrow(q - widen(qh));
    const P s = qh * qh, t = s * s;
    const P Pl = (floatOf(0x3DAE1329u) * t + floatOf(0x3E4CAA3Bu)) * s + (floatOf(0xBE0F4E4Eu) * t + floatOf(0xBEAAAA6Cu));
    const P a = selectBySign(re, splatPack<P>(floatOf(0x35ABBBD3u)), P{});
    const P A = ((qh * (s * Pl) + ((bl + ql) + a)) + qh) + bh;
    special = specialBits<L>(X, Y);
    return finish(A, floatOf(0x40490FE0u), re, im);
  }
  return argSingleFinish<L>(argSingleStart<L>(re, im, special), re, im);
}

// ---- double precision --------------------------------------------------------------------------------------

// A reciprocal seed of D with at most 21 significant bits: the single-precision estimate of 1 plus the
// leading 20 fraction bits, D's exponent carried in on the upper word (32-bit wrapping arithmetic: only
// the lower half of each 64-bit result is kept). The float m sits in the upper half of each lane; the
// estimate of the +0 in the lower half is dropped (the estimate raises no exception).
template <int K>
WYQ_SIMD_INLINE Pack<VD, K> reciprocalSeed(const Pack<VD, K>& D) {
  const Pack<VQ, K> h = as<VQ>(D) >> 32;
  const Pack<VQ, K> m = (((h << 3) & 0x007FFFFFu) | 0x3F800000u) << 32;
  const Pack<VQ, K> r = as<VQ>(rcpEstimate(as<VF>(m))) >> 32;
  const Pack<VQ, K> hw = (((r >> 3) - 0x07F00000u) + (0x7FE00000u - (h & 0xFFF00000u))) & 0xFFFFFFFFu;
  return as<VD>(hw << 32);
}

// Special: the upper word of X or Y below 0x00300000 (2^-1020) or at least 0x7E000000 (2^993), NaNs
// included; compared as doubles, which order non-negative values as their bits (and fail for a NaN). In
// HA also hw(Y) - hw(X) + 0x3BF00000 <= 0 in 32-bit wrapping arithmetic: with u that lower word, u <= 0
// signed exactly when bit 31 of u | (u - 1) is set, which the shift moves to the lane's sign.
constexpr uint64_t kLowBound64 = 0x0030000000000000ull, kHighBound64 = 0x7E00000000000000ull;
template <Level L, int K>
WYQ_SIMD_INLINE uint32_t specialBits(const Pack<VD, K>& X, const Pack<VD, K>& Y) {
  const double lo = doubleOf(kLowBound64), hi = doubleOf(kHighBound64);
  const auto in = as<VQ>(X >= lo) & as<VQ>(X < hi) & as<VQ>(Y >= lo) & as<VQ>(Y < hi);
  uint32_t m = ~signBits(in) & allLanes(PackTraits<Pack<VD, K>>::kLanes);
  if (L == Level::HA) {
    const Pack<VQ, K> u = (as<VQ>(Y) >> 32) - (as<VQ>(X) >> 32) + 0x3BF00000u;
    m |= signBits(as<VL>((u | (u - 1u)) << 32));
  }
  return m;
}
// The range test from the smaller and the larger part (as for single precision).
template <Level L, int K>
WYQ_SIMD_INLINE uint32_t specialBitsOrdered(const Pack<VD, K>& small, const Pack<VD, K>& large) {
  const double lo = doubleOf(kLowBound64), hi = doubleOf(kHighBound64);
  return ~signBits(as<VQ>(small >= lo) & as<VQ>(large < hi)) & allLanes(PackTraits<Pack<VD, K>>::kLanes);
}

// LA and EP in two halves, as for single precision.
template <Level L, int K>
WYQ_SIMD_INLINE ArgHalfway<Pack<VD, K>> argDoubleStart(const Pack<VD, K>& re, const Pack<VD, K>& im,
                                                       uint32_t& special) {
  using P = Pack<VD, K>;
  const P X = absBits(re), Y = absBits(im);
  const auto yAbove = Y >= X;
  const P N = select(yAbove, -X, Y), D = select(yAbove, Y, X), B = select(yAbove, splatPack<P>(doubleOf(kPi2H)), P{});
  special = specialBitsOrdered<L>(select(yAbove, X, Y), D);  // with a NaN part: Y as the smaller, X as the larger
  if (L == Level::LA) return {N / D, B};
  const P R0 = reciprocalSeed(D);
  const P e = D * R0 - 1.0;
  return {N * ((e * e - e) * R0 + R0), B};
}
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VD, K> argDoubleFinish(const ArgHalfway<Pack<VD, K>>& h, const Pack<VD, K>& re,
                                            const Pack<VD, K>& im) {
  using P = Pack<VD, K>;
  const auto b = [](uint64_t bits) { return doubleOf(bits); };
  const P q = h.q, B = h.B;
  P A;
  if (L == Level::LA) {
    const P s = q * q, t = s * s, u = t * t;
    const P C1 = (((b(0xBEF4FDB537ABC7A3ull) * u + b(0xBF82B2EC618E4BADull)) * u + b(0xBFA4EFA2E563C1BCull)) * u +
                  b(0xBFB11084009435E0ull)) * u + b(0xBFC2492491EE55C7ull);
    const P C2 = (((b(0x3F2CED0A36665209ull) * u + b(0x3F914F4C661116A5ull)) * u + b(0x3FA7EC0FBC50683Bull)) * u +
                  b(0x3FB3B12A49295651ull)) * u + b(0x3FC999999997EE34ull);
    const P C3 = (((b(0xBF52E67C93954C23ull) * u + b(0xBF9A5E83B081F69Cull)) * u + b(0xBFAAD261EAA09954ull)) * u +
                  b(0xBFB745D009BADA94ull)) * u + b(0xBFD55555555553C5ull);
    const P C4 = (((b(0x3F6F5A1DAE82AFB3ull) * u + b(0x3FA169980CB6AD4Full)) * u + b(0x3FAE1749BD612DCFull)) * u +
                  b(0x3FBC71C707F7D5B5ull)) * u;
    const P Pl = (C1 * s + C2) * t + (C3 * s + C4);
    A = (Pl * q + q) + B;
  } else {
    const P s = q * q, t = s * s;
    const P Od = (((b(0xBF5C95B5AB286A02ull) * t + b(0xBF9F791909CB44C4ull)) * t + b(0xBFB56FCD7489159Aull)) * t +
                  b(0xBFC2414862594647ull)) * t + b(0xBFD55553391CE4C9ull);
    const P Ev = (((b(0x3F85E36A8CED7474ull) * t + b(0x3FAD6EE2DACE07AFull)) * t + b(0x3FBC0236E7018BA7ull)) * t +
                  b(0x3FC999069C08617Cull)) * t + b(0x3FEFFFFFFEB5A845ull);
    A = (Od * s + Ev) * q + B;
  }
  return finish(A, doubleOf(kPiH), re, im);
}
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VD, K> argDouble(const Pack<VD, K>& re, const Pack<VD, K>& im, uint32_t& special) {
  return argDoubleFinish<L>(argDoubleStart<L>(re, im, special), re, im);
}

// HA: five rows chosen on upper words, the numerator and denominator as head and tail, the quotient from
// a 21-bit reciprocal seed with a sixth-order correction, a degree-25 polynomial.
template <int K>
WYQ_SIMD_INLINE Pack<VD, K> head27(const Pack<VD, K>& z) { return as<VD>(as<VQ>(z) & 0xFFFFFFFFF8000000ull); }
// z with its lower word cleared: for finite non-negative doubles, hw(a) < hw(b) exactly when
// upperOnly(a) < upperOnly(b).
template <int K>
WYQ_SIMD_INLINE Pack<VD, K> upperOnly(const Pack<VD, K>& z) { return as<VD>(as<VQ>(z) & 0xFFFFFFFF00000000ull); }

template <int K>
WYQ_SIMD_INLINE Pack<VD, K> argDoubleHA(const Pack<VD, K>& re, const Pack<VD, K>& im, uint32_t& special) {
  using P = Pack<VD, K>;
  const P X = absBits(re), Y = absBits(im);
  // Row k = 4 - (number of c in 7/16, 11/16, 19/16, 39/16 with hw(c X) < hw(Y)). c X is non-decreasing
  // in c and so is its upper word, so the four tests nest (b3 implies b2, ...): k is 0 where b3 holds, 1
  // where b2 holds but not b3, and so on. (Lanes where a part is not finite are special; their values
  // are replaced.)
  const P hy = upperOnly(Y);
  const auto below = [&](double c) __attribute__((always_inline)) { return upperOnly(c * X) < hy; };
  const auto b0 = below(0.4375), b1 = below(0.6875), b2 = below(1.1875), b3 = below(2.4375);
  const auto pick = [&](double r0, double r1, double r2, double r3, double r4) __attribute__((always_inline)) {
    return chain<P>(b3, b2, b1, b0, r0, r1, r2, r3, r4);
  };
  const P c = pick(1, 1.5, 1, 0.5, 0);
  const P Ah = pick(doubleOf(kPi2H), doubleOf(0x3FEF730BD281F69Bull), doubleOf(kPi4H), doubleOf(0x3FDDAC670561BB4Full), 0);
  const P Al = pick(doubleOf(kPi2L), doubleOf(0x3C7007887AF0CBBDull), doubleOf(kPi4L), doubleOf(0x3C7A2B7F222F65E2ull), 0);
  const auto useY = ~as<VQ>(b3);  // row 0 turns the quotient into -X/Y
  const P zero{};
  const P hX = head27(X), tX = X - hX, hY = head27(Y), tY = Y - hY;
  const P nh = select(useY, hY, zero) - c * hX, nl = select(useY, tY, zero) - c * tX;
  const P S = nh + nl, E = nl - (S - nh);
  const P Nh = head27(S), Nl = (S - Nh) + E;
  const P dh = c * hY + select(useY, hX, zero), dl = c * tY + select(useY, tX, zero);
  const P Ds = dh + dl, Dh = head27(Ds), Dl = (dl + (dh - Ds)) + (Ds - Dh);
  const P R0 = reciprocalSeed(Dh);
  const P e = Dl * R0 + (Dh * R0 - 1.0);
  P w = e * e - e;
  w = w * e + e;
  w = w * e - e;
  w = w * e + e;
  w = w * e - e;
  const P corr = R0 * w;
  const P qh = R0 * Nh, ql = R0 * Nl + (corr * Nl + corr * Nh), q = qh + ql;
  const P s = q * q, t = s * s;
  const P Ev = ((((doubleOf(0x3F8BE4FBE6733718ull) * t + doubleOf(0x3FA6AD5558FE19C9ull)) * t +
                  doubleOf(0x3FAE12F1EDF7C393ull)) * t + doubleOf(0x3FB3B132B731E73Aull)) * t +
                doubleOf(0x3FBC71C719F99F96ull)) * t + doubleOf(0x3FC9999999998F43ull);
  const P Od = ((((doubleOf(0xBFA04CD71F92185Eull) * t + doubleOf(0xBFAA9E755CA13D23ull)) * t +
                  doubleOf(0xBFB1108D326C68EDull)) * t + doubleOf(0xBFB745D119677A4Full)) * t +
                doubleOf(0xBFC2492492441A21ull)) * t + doubleOf(0xBFD5555555555552ull);
  const P Pl = (Ev * s + Od) * s;
  const P a = selectBySign(re, zero - doubleOf(0x3CA1A64000000000ull), zero);  // pi's tail folded in for re < 0
  const P A = (qh + (Pl * q + ((ql + Al) + a))) + Ah;
  special = specialBits<Level::HA>(X, Y);
  return finish(A, doubleOf(kPiH), re, im);
}

// ---- blocks ------------------------------------------------------------------------------------------------

template <Level L, int K>
WYQ_SIMD_INLINE Pack<VF, K> argLanes(const Pack<VF, K>& re, const Pack<VF, K>& im, uint32_t& special) {
  return argSingle<L>(re, im, special);
}
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VD, K> argLanes(const Pack<VD, K>& re, const Pack<VD, K>& im, uint32_t& special) {
  if constexpr (L == Level::HA)
    return argDoubleHA(re, im, special);
  else
    return argDouble<L>(re, im, special);
}

// The halves of argLanes at LA and EP.
template <Level L, int K>
WYQ_SIMD_INLINE ArgHalfway<Pack<VF, K>> argLanesStart(const Pack<VF, K>& re, const Pack<VF, K>& im,
                                                      uint32_t& special) {
  return argSingleStart<L>(re, im, special);
}
template <Level L, int K>
WYQ_SIMD_INLINE ArgHalfway<Pack<VD, K>> argLanesStart(const Pack<VD, K>& re, const Pack<VD, K>& im,
                                                      uint32_t& special) {
  return argDoubleStart<L>(re, im, special);
}
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VF, K> argLanesFinish(const ArgHalfway<Pack<VF, K>>& h, const Pack<VF, K>& re,
                                           const Pack<VF, K>& im) {
  return argSingleFinish<L>(h, re, im);
}
template <Level L, int K>
WYQ_SIMD_INLINE Pack<VD, K> argLanesFinish(const ArgHalfway<Pack<VD, K>>& h, const Pack<VD, K>& re,
                                           const Pack<VD, K>& im) {
  return argDoubleFinish<L>(h, re, im);
}

}  // namespace angle
}  // namespace vm
WYQ_NS_END

#endif
