// Complex argument dst[i] = atan2(im, re) in [-pi, pi], single (32fc) and double (64fc) precision.
//
// Every kernel works on X = |re| and Y = |im|, reduces Y/X to a small quotient q around a base angle B
// (atan(Y/X) = B + atan(q)), approximates atan(q) by an odd polynomial, reflects for re < 0 (pi - angle)
// and gives the result the sign bit of im:
//   HA  five intervals with tabulated heads and tails of atan(c), the quotient carried in extra
//       precision (32fc: in double; 64fc: head and tail from a 21-bit reciprocal seed and a sixth-order
//       correction), pi's tail folded in before the reflection;
//   LA  Y/X or -X/Y by one correctly rounded division, B = 0 or pi/2, a long polynomial;
//   EP  the LA reduction with a refined reciprocal estimate and a short polynomial.
// Lanes with a zero, tiny or huge part, an infinity or a NaN (in 64fc HA also an extreme ratio) are
// special: zero parts without a NaN get their exact value (0, pi/2, pi with signs), the rest go to the
// fallback, a double-double evaluation of atan2 that rounds once to the element precision (32fc rounds
// twice: to double, then to float). The reciprocal estimates are the processor's, so HA (rarely) and EP
// results may differ in their last bits between processor models. No warning is ever returned.
#include <emmintrin.h>
#include <stdint.h>

#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/harness.h"
#include "vecmath/simd.h"
#include "vecmath/vlanes.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

#include "vecmath/atan_table.h"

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

// ---- lanes: classification and exact zero values ------------------------------------------------------

template <class R>
struct ArgConst;
template <>
struct ArgConst<float> {
  static float pi2() { return floatOf(0x3FC90FDBu); }
  static float pi() { return floatOf(0x40490FDBu); }
};
template <>
struct ArgConst<double> {
  static double pi2() { return doubleOf(kPi2H); }
  static double pi() { return doubleOf(kPiH); }
};

// A special lane with a zero part and no NaN: 0 or pi/2 by the larger part, reflected for a negative
// (or -0) real part, the sign bit of im OR-ed in.
template <class R>
inline R zeroLane(R re, R im) {
  const R X = withBits<R>(magOf(re)), Y = withBits<R>(magOf(im));
  R v = X == 0 && Y == 0 ? R(0) : Y >= X ? ArgConst<R>::pi2() : R(0);
  if (bitsOf(re) & Bits<R>::kSign) v = (-v) + ArgConst<R>::pi();
  return withBits<R>(bitsOf(v) | (bitsOf(im) & Bits<R>::kSign));
}
template <class R>
inline bool zeroWithoutNaN(R re, R im) {
  return (magOf(re) == 0 || magOf(im) == 0) && !isNaN(re) && !isNaN(im);
}

// The reflection for re < 0 and the sign of im: -|A| + pi when the sign bit of re is set, then the sign
// bit of im OR-ed in.
template <class R>
inline R finish(R A, R pi, R re, R im) {
  if (bitsOf(re) & Bits<R>::kSign) A = withBits<R>(bitsOf(A) | Bits<R>::kSign) + pi;
  return withBits<R>(bitsOf(A) | (bitsOf(im) & Bits<R>::kSign));
}

inline float rcpEstimate(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

enum class Level { LA, HA, EP };

// ---- single precision ---------------------------------------------------------------------------------------

template <Level L>
inline float argSingle(float re, float im) {
  const float X = floatOf(bitsOf(re) & 0x7FFFFFFFu), Y = floatOf(bitsOf(im) & 0x7FFFFFFFu);
  if (L == Level::HA) {
    const uint32_t y = bitsOf(Y);
    const auto below = [&](uint32_t boundBits) { return y < bitsOf(floatOf(boundBits) * X); };
    float c, bh, bl, N, D;
    bool outer = false;
    if (below(0x3EC00000u)) {  // Y < 0.375 X
      c = 0, bh = 0, bl = 0;
    } else if (below(0x3F3851ECu)) {  // < 0.72 X
      c = 0.5f, bh = floatOf(0x3EED6338u), bl = floatOf(0x31AC3768u);
    } else if (below(0x3FE00000u)) {  // < 1.75 X
      c = 1, bh = floatOf(0x3F490FD8u), bl = floatOf(0x34288858u);
    } else if (y <= bitsOf(floatOf(0x402C0000u) * X)) {  // <= 2.6875 X
      c = 2, bh = floatOf(0x3F8DB710u), bl = floatOf(0xB4DA2880u);
    } else {
      c = 0, bh = floatOf(0x3FC90FD8u), bl = floatOf(0x34A88858u), outer = true;
    }
    if (outer) {
      N = -X, D = Y;
    } else if (c == 0) {
      N = Y, D = X;
    } else {
      N = Y - c * X, D = X + c * Y;
    }
    // 1/D from the estimate refined in double: (r + e r)(1 + e^2), e = 1 - r D.
    const double r = rcpEstimate(D), Dd = D;
    const double e = 1.0 - r * Dd;
    const double q = static_cast<double>(N) * ((r + e * r) * (1.0 + e * e));
    const float qh = static_cast<float>(q), ql = static_cast<float>(q - static_cast<double>(qh));
    const float s = qh * qh, t = s * s;
    const float P = (floatOf(0x3DAE1329u) * t + floatOf(0x3E4CAA3Bu)) * s + (floatOf(0xBE0F4E4Eu) * t + floatOf(0xBEAAAA6Cu));
    const float a = bitsOf(re) & 0x80000000u ? floatOf(0x35ABBBD3u) : 0.0f;
    const float A = ((qh * (s * P) + ((bl + ql) + a)) + qh) + bh;
    return finish(A, floatOf(0x40490FE0u), re, im);
  }
  const bool yBelow = Y < X;
  const float N = yBelow ? Y : -X, D = yBelow ? X : Y, B = yBelow ? 0.0f : floatOf(0x3FC90FDBu);
  float A;
  if (L == Level::LA) {
    const float q = N / D, s = q * q, t = s * s;
    const float E = (((floatOf(0x3B322CC0u) * t + floatOf(0x3D2BC384u)) * t + floatOf(0x3DD96474u)) * t +
                     floatOf(0x3E4CB79Fu)) * t + 1.0f;
    const float O = (((floatOf(0xBC7F2631u) * t + floatOf(0xBD987629u)) * t + floatOf(0xBE1161F8u)) * t +
                     floatOf(0xBEAAAA49u)) * s;
    A = q * (O + E) + B;
  } else {
    const float r0 = rcpEstimate(D), r1 = r0 * (2.0f - D * r0);
    const float q = N * r1, s = q * q, t = s * s;
    A = q * ((floatOf(0xBD324820u) * t + floatOf(0xBEA6A8A3u)) * s + (floatOf(0x3E1E481Bu) * t + floatOf(0x3F7FF145u))) + B;
  }
  return finish(A, floatOf(0x40490FDBu), re, im);
}

template <Level L>
inline bool specialSingle(float re, float im) {
  const uint32_t lo = L == Level::HA ? 0x01800000u : 0x01000000u;
  const uint32_t x = bitsOf(re) & 0x7FFFFFFFu, y = bitsOf(im) & 0x7FFFFFFFu;
  return x < lo || y < lo || x >= 0x7D000000u || y >= 0x7D000000u;
}

// ---- double precision ---------------------------------------------------------------------------------------

inline uint32_t hiWord(double x) { return static_cast<uint32_t>(bitsOf(x) >> 32); }

// A reciprocal seed of D with at most 21 significant bits: the single-precision estimate of 1 plus the
// leading 20 fraction bits, D's exponent carried in on the upper word (32-bit wrapping arithmetic).
inline double reciprocalSeed(double D) {
  const uint32_t h = hiWord(D);
  const float m = floatOf(((h << 3) & 0x007FFFFFu) | 0x3F800000u);
  const uint32_t r = bitsOf(rcpEstimate(m));
  const uint32_t hw = ((r >> 3) - 0x07F00000u) + (0x7FE00000u - (h & 0xFFF00000u));
  return doubleOf(static_cast<uint64_t>(hw) << 32);
}

// LA and EP (the HA kernel runs eight lanes at a time, argDoubleHA8 below).
template <Level L>
inline double argDouble(double re, double im) {
  const double X = withBits<double>(magOf(re)), Y = withBits<double>(magOf(im));
  const bool yAbove = Y >= X;
  const double N = yAbove ? -X : Y, D = yAbove ? Y : X, B = yAbove ? doubleOf(kPi2H) : 0.0;
  double A;
  if (L == Level::LA) {
    const double q = N / D, s = q * q, t = s * s, u = t * t;
    const auto b = [](uint64_t bits) { return doubleOf(bits); };
    const double C1 = (((b(0xBEF4FDB537ABC7A3ull) * u + b(0xBF82B2EC618E4BADull)) * u + b(0xBFA4EFA2E563C1BCull)) * u +
                       b(0xBFB11084009435E0ull)) * u + b(0xBFC2492491EE55C7ull);
    const double C2 = (((b(0x3F2CED0A36665209ull) * u + b(0x3F914F4C661116A5ull)) * u + b(0x3FA7EC0FBC50683Bull)) * u +
                       b(0x3FB3B12A49295651ull)) * u + b(0x3FC999999997EE34ull);
    const double C3 = (((b(0xBF52E67C93954C23ull) * u + b(0xBF9A5E83B081F69Cull)) * u + b(0xBFAAD261EAA09954ull)) * u +
                       b(0xBFB745D009BADA94ull)) * u + b(0xBFD55555555553C5ull);
    const double C4 = (((b(0x3F6F5A1DAE82AFB3ull) * u + b(0x3FA169980CB6AD4Full)) * u + b(0x3FAE1749BD612DCFull)) * u +
                       b(0x3FBC71C707F7D5B5ull)) * u;
    const double P = (C1 * s + C2) * t + (C3 * s + C4);
    A = (P * q + q) + B;
  } else {
    const double R0 = reciprocalSeed(D);
    const double e = D * R0 - 1.0;
    const double q = N * ((e * e - e) * R0 + R0), s = q * q, t = s * s;
    const auto b = [](uint64_t bits) { return doubleOf(bits); };
    const double Od = (((b(0xBF5C95B5AB286A02ull) * t + b(0xBF9F791909CB44C4ull)) * t + b(0xBFB56FCD7489159Aull)) * t +
                       b(0xBFC2414862594647ull)) * t + b(0xBFD55553391CE4C9ull);
    const double Ev = (((b(0x3F85E36A8CED7474ull) * t + b(0x3FAD6EE2DACE07AFull)) * t + b(0x3FBC0236E7018BA7ull)) * t +
                       b(0x3FC999069C08617Cull)) * t + b(0x3FEFFFFFFEB5A845ull);
    A = (Od * s + Ev) * q + B;
  }
  return finish(A, doubleOf(kPiH), re, im);
}

// HA, eight lanes: five rows chosen on upper words, the numerator and denominator as head and tail,
// the quotient from a 21-bit reciprocal seed with a sixth-order correction, a degree-25 polynomial.
inline D8 head27(D8 z) { return doubles8(bits8(z) & 0xFFFFFFFFF8000000ull); }

// reciprocalSeed for eight lanes.
inline D8 reciprocalSeed8(D8 D) {
  const Q8 h = bits8(D) >> 32;
  const U8 m = __builtin_convertvector(((h << 3) & 0x007FFFFFull) | 0x3F800000ull, U8);
  const Q8 r = __builtin_convertvector(bits8(rcp8(floats8(m))), Q8);
  const Q8 hw = (((r >> 3) - 0x07F00000ull) + (0x7FE00000ull - (h & 0xFFF00000ull))) & 0xFFFFFFFFull;
  return doubles8(hw << 32);
}

inline void argDoubleHA8(const Wyq64fc* a, double* out) {
  D8 re, im;
  deinterleave8(a, re, im);
  const Q8 absMask = Q8{} + 0x7FFFFFFFFFFFFFFFull, sign = ~absMask;
  const D8 X = doubles8(bits8(re) & absMask), Y = doubles8(bits8(im) & absMask);
  // Row k = 4 - (number of c in 7/16, 11/16, 19/16, 39/16 with hw(c X) < hw(Y)), on upper words only.
  const I8 hy = upper8(Y);
  const auto below = [&](double c) { return upper8(c * X) < hy; };
  const L8 count = widenMask(-(below(0.4375) + below(0.6875) + below(1.1875) + below(2.4375)));
  const D8 one = D8{} + 1.0, zero = D8{};
  const auto pick = [&](double r0, double r1, double r2, double r3, double r4) {
    return sel(count == 4, one * r0, sel(count == 3, one * r1, sel(count == 2, one * r2, sel(count == 1, one * r3, one * r4))));
  };
  const D8 c = pick(1, 1.5, 1, 0.5, 0);
  const D8 Ah = pick(doubleOf(kPi2H), doubleOf(0x3FEF730BD281F69Bull), doubleOf(kPi4H), doubleOf(0x3FDDAC670561BB4Full), 0);
  const D8 Al = pick(doubleOf(kPi2L), doubleOf(0x3C7007887AF0CBBDull), doubleOf(kPi4L), doubleOf(0x3C7A2B7F222F65E2ull), 0);
  const L8 useY = count != 4;  // row 0 turns the quotient into -X/Y
  const D8 hX = head27(X), tX = X - hX, hY = head27(Y), tY = Y - hY;
  const D8 nh = sel(useY, hY, zero) - c * hX, nl = sel(useY, tY, zero) - c * tX;
  const D8 S = nh + nl, E = nl - (S - nh);
  const D8 Nh = head27(S), Nl = (S - Nh) + E;
  const D8 dh = c * hY + sel(useY, hX, zero), dl = c * tY + sel(useY, tX, zero);
  const D8 Ds = dh + dl, Dh = head27(Ds), Dl = (dl + (dh - Ds)) + (Ds - Dh);
  const D8 R0 = reciprocalSeed8(Dh);
  const D8 e = Dl * R0 + (Dh * R0 - 1.0);
  D8 w = e * e - e;
  w = w * e + e;
  w = w * e - e;
  w = w * e + e;
  w = w * e - e;
  const D8 corr = R0 * w;
  const D8 qh = R0 * Nh, ql = R0 * Nl + (corr * Nl + corr * Nh), q = qh + ql;
  const D8 s = q * q, t = s * s;
  const D8 Ev = ((((doubleOf(0x3F8BE4FBE6733718ull) * t + doubleOf(0x3FA6AD5558FE19C9ull)) * t +
                   doubleOf(0x3FAE12F1EDF7C393ull)) * t + doubleOf(0x3FB3B132B731E73Aull)) * t +
                 doubleOf(0x3FBC71C719F99F96ull)) * t + doubleOf(0x3FC9999999998F43ull);
  const D8 Od = ((((doubleOf(0xBFA04CD71F92185Eull) * t + doubleOf(0xBFAA9E755CA13D23ull)) * t +
                   doubleOf(0xBFB1108D326C68EDull)) * t + doubleOf(0xBFB745D119677A4Full)) * t +
                 doubleOf(0xBFC2492492441A21ull)) * t + doubleOf(0xBFD5555555555552ull);
  const D8 P = (Ev * s + Od) * s;
  const L8 negRe = re < 0;  // the lanes kept here are not zero
  const D8 a8 = sel(negRe, zero - doubleOf(0x3CA1A64000000000ull), zero);  // pi's tail folded in for re < 0
  D8 A = (qh + (P * q + ((ql + Al) + a8))) + Ah;
  A = sel(negRe, doubles8(bits8(A) | sign) + doubleOf(kPiH), A);
  const D8 r = doubles8(bits8(A) | (bits8(im) & sign));
  store8(out, r);
}

template <Level L>
inline bool specialDouble(double re, double im) {
  const uint32_t hx = hiWord(re) & 0x7FFFFFFFu, hy = hiWord(im) & 0x7FFFFFFFu;
  if (hx < 0x00300000u || hy < 0x00300000u || hx >= 0x7E000000u || hy >= 0x7E000000u) return true;
  return L == Level::HA && static_cast<int32_t>(hy - hx + 0x3BF00000u) <= 0;
}

// ---- the kernels -------------------------------------------------------------------------------------------

// Blocks of eight: every lane through the fast arithmetic, special lanes with a zero part replaced by
// their exact values, the others by the fallback.
template <class C, Level L>
struct ArgKernel {
  using In = C;
  using R = decltype(C{}.re);
  using Out = R;
  static constexpr int kBlock = 8, kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr C kFiller{1, 1};
  static R fast(R re, R im) {
    if constexpr (sizeof(R) == 4)
      return argSingle<L>(re, im);
    else if constexpr (L != Level::HA)
      return argDouble<L>(re, im);
    else
      return re;  // not used: the HA kernel computes whole blocks
  }
  static bool special(R re, R im) {
    if constexpr (sizeof(R) == 4)
      return specialSingle<L>(re, im);
    else
      return specialDouble<L>(re, im);
  }
  static void compute(const In* a, const In*, Out* out) {
    if constexpr (sizeof(R) == 8 && L == Level::HA) {
      argDoubleHA8(a, out);
    } else {
      for (int j = 0; j < kBlock; ++j) out[j] = fast(a[j].re, a[j].im);
    }
    for (int j = 0; j < kBlock; ++j)
      if (special(a[j].re, a[j].im) && zeroWithoutNaN(a[j].re, a[j].im)) out[j] = zeroLane(a[j].re, a[j].im);
  }
  static uint32_t specialMask(const In* a, const In*) {
    uint32_t m = 0;
    for (int j = 0; j < kBlock; ++j)
      m |= static_cast<uint32_t>(special(a[j].re, a[j].im) && !zeroWithoutNaN(a[j].re, a[j].im)) << j;
    return m;
  }
  static int32_t rare(const In* a, const In*, Out* slot) {
    *slot = argRare(a->re, a->im);
    return 0;
  }
};

}  // namespace
}  // namespace vm

#define WYQ_VM_ARG(kernel, C, R, L, text)                                  \
  StatusCode kernel(const vm::ErrorSink& k, const C* s, R* d, int32_t n) { \
    return vm::runMaskedUnary<vm::ArgKernel<C, vm::Level::L>>(k, text, s, d, n); \
  }
WYQ_VM_ARG(own_wyqs_cArg_R4LAynn, Wyq32fc, Wyq32f, LA, "Arg 32fc LA")
WYQ_VM_ARG(own_wyqs_cArg_R4HAynn, Wyq32fc, Wyq32f, HA, "Arg 32fc HA")
WYQ_VM_ARG(own_wyqs_cArg_R4EPnnn, Wyq32fc, Wyq32f, EP, "Arg 32fc EP")
WYQ_VM_ARG(own_wyqs_zArg_R2LAynn, Wyq64fc, Wyq64f, LA, "Arg 64fc LA")
WYQ_VM_ARG(own_wyqs_zArg_R4HAynn, Wyq64fc, Wyq64f, HA, "Arg 64fc HA")
WYQ_VM_ARG(own_wyqs_zArg_R4EPnnn, Wyq64fc, Wyq64f, EP, "Arg 64fc EP")
#undef WYQ_VM_ARG

WYQ_NS_END

WYQ_VM_EXPORT(cArg)
WYQ_VM_EXPORT(zArg)
