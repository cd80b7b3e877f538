// The per-element routines of the power kernels: the special-value rules of x^y and the accurate
// evaluation of the ordinary pairs the vector formulas leave out (negative bases, subnormal bases, huge
// exponents, results near or past the ends of the range).
//
// Rules, first match decides (cy: 0 not an integer, 1 odd, 2 even; |y| >= 2^24 (float) or 2^53 (double)
// counts as even; s = -1 for a negative x with an odd y, else +1):
//   x = +1 or y = +-0                  +1, also with a NaN in the other operand
//   x or y NaN                         x + y (a quiet NaN)
//   x = +-0                            y > 0: s (x x);  y < 0: s / (x x), WarnDomain
//   x = -1, y integer or infinite      s
//   x or y infinite                    |x| < 1: +0 for y = +inf, +inf for y = -inf;
//                                      else y > 0: s (x x y) (infinite), y < 0: s 0
//   x < 0, y finite non-integer        the default NaN, WarnDomain
//   otherwise                          s |x|^y, silent on overflow and underflow
// The evaluation takes log2|x| through three table stages (each a reciprocal of a few bits, so the
// products with the mantissa stay exact to within one Dekker product), carries it as a head and a tail,
// multiplies by y from split halves and raises 2 to the result from a 128-entry table and a short
// polynomial; the one rounding of a subnormal result comes from a product by a power of two.
#ifndef WYQ_VECMATH_POW_POW_RARE_H
#define WYQ_VECMATH_POW_POW_RARE_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/pow/pow_tables.h"
#include "vecmath/root/rsqrt.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {
namespace powrare {

using simd::bitsOf;
using simd::doubleOf;
using simd::floatOf;
using simd::unfused;

constexpr double dbits(uint64_t u) { return __builtin_bit_cast(double, u); }
constexpr float fbits(uint32_t u) { return __builtin_bit_cast(float, u); }

template <class T>
struct Consts;
template <>
struct Consts<double> {
  using U = uint64_t;
  static constexpr int kFrac = 52, kBias = 1023, kIntBits = 53;
  static constexpr U kAbs = 0x7FFFFFFFFFFFFFFFull, kExp = 0x7FF0000000000000ull;
};
template <>
struct Consts<float> {
  using U = uint32_t;
  static constexpr int kFrac = 23, kBias = 127, kIntBits = 24;
  static constexpr U kAbs = 0x7FFFFFFFu, kExp = 0x7F800000u;
};

// 0 not an integer (zeros, |y| < 1, infinities and NaNs included), 1 odd, 2 even.
template <class T>
inline int integerClass(T y) {
  using C = Consts<T>;
  const typename C::U b = bitsOf(y) & C::kAbs, one = 1;
  if ((b & C::kExp) == C::kExp) return 0;
  const int e = static_cast<int>(b >> C::kFrac) - C::kBias;
  if (e < 0) return 0;
  if (e >= C::kIntBits) return 2;
  // The units bit sits `below` bits up (for |y| < 2 it is the exponent field's lowest bit, which is set).
  const int below = C::kFrac - e;
  if (below > 0 && (b & ((one << below) - 1))) return 0;
  return (b >> below) & 1 ? 1 : 2;
}

// The rules of the header; false when the pair is ordinary (x finite non-zero, y finite non-zero, x > 0
// or y an integer), with s its sign factor.
template <class T>
inline bool specialPair(T x, T y, T* r, int32_t* code, T& s) {
  const int cy = integerClass(y);
  s = (bitsOf(x) >> (sizeof(T) * 8 - 1)) && cy == 1 ? T(-1) : T(1);
  *code = 0;
  if (x == T(1) || y == T(0)) {
    *r = T(1);
    return true;
  }
  if (x != x || y != y) {
    *r = x + y;
    return true;
  }
  if (x == T(0)) {
    if (y < 0) {
      *r = s / unfused(x * x);
      *code = WarnDomain;
    } else {
      *r = s * unfused(x * x);
    }
    return true;
  }
  const bool yInf = (bitsOf(y) & Consts<T>::kAbs) == Consts<T>::kExp;
  const bool xInf = (bitsOf(x) & Consts<T>::kAbs) == Consts<T>::kExp;
  if (x == T(-1) && (cy != 0 || yInf)) {
    *r = s;
    return true;
  }
  if (xInf || yInf) {
    const T ax = __builtin_fabs(x);
    if (ax < T(1)) *r = y > 0 ? T(0) : unfused(y * y);  // +inf for y = -inf
    else if (y > 0) *r = s * unfused(unfused(x * x) * y);
    else *r = s * T(0);
    return true;
  }
  if (x < 0 && cy == 0) {
    *r = defaultNaN<T>();
    *code = WarnDomain;
    return true;
  }
  return false;
}

// ---- the double evaluation -------------------------------------------------------------------------------

inline uint32_t hw(double v) { return static_cast<uint32_t>(bitsOf(v) >> 32); }
inline int expField(double v) { return static_cast<int>((bitsOf(v) >> 52) & 0x7FF); }
inline void splitD(double v, double& h, double& l) {
  const double t = unfused(134217729.0 * v);
  h = t - unfused(t - v);
  l = v - h;
}

// s |x|^y for an ordinary pair: the accurate evaluation, rounded once.
inline double evalDouble(double x, double y, double s) {
  constexpr double K = dbits(0x3FF7154740000000ull);  // 1/ln 2 cut to 23 significant bits
  double a = __builtin_fabs(x);
  int off = 0;
  if (a < 0x1p-1022) {
    a = unfused(a * 0x1p200);
    off = -200;
  }
  const int k = (static_cast<int32_t>(hw(a) - 0x3FE7C000u) >> 20) + off;
  const double m1 = doubleOf((bitsOf(a) & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const int i1 = static_cast<int>(((hw(m1) & 0xFC000u) + 0x4000u) >> 15);
  const double g1 = kPowRareD[i1][0], m2 = unfused(m1 * g1);
  const int i2 = static_cast<int>(((hw(m2) & 0xFC00u) + 0x400u) >> 11);
  const double g2 = kPowRareD[i2][1], m3 = unfused(m2 * g2);
  const int i3 = static_cast<int>(((hw(m3) & 0xFF0u) + 0x10u) >> 5);
  const double g3 = kPowRareD3[i3][0], m4 = unfused(m3 * g3);
  const double o = unfused(unfused(g1 * g2) * g3);
  // U = m1 o - m4 exactly (Dekker).
  double mh, ml, oh, ol;
  splitD(m1, mh, ml);
  splitD(o, oh, ol);
  const double U = unfused(unfused(unfused(unfused(mh * oh) - m4) + unfused(mh * ol)) + unfused(ml * oh)) +
                   unfused(ml * ol);
  const double Q = m4 - K;
  const double R = ((static_cast<double>(k) + kPowRareD[i1][2]) + kPowRareD[i2][4]) + kPowRareD3[i3][1];
  const double S = R + Q, eS = (R - S) + Q;
  const int V = expField(y) + expField(S);
  if (V >= 2057) {
    const double W = (bitsOf(y) >> 63) == (bitsOf(S) >> 63) ? 0x1p1023 : 0x1p-1022;
    return unfused(s * W) * W;
  }
  if (V <= 1984) return s * (1.0 + 0x1p-1022);
  const double q = Q + U;
  constexpr double a1 = dbits(0x3E79C3A6966457E8ull), a2 = dbits(0xBFD62E4346694107ull),
                   a3 = dbits(0x3FC47FD462B6DEE1ull), a4 = dbits(0xBFB550472A9012D8ull);
  const double X = unfused(q * (a1 + unfused(q * (a2 + unfused(q * (a3 + unfused(q * a4)))))));
  const double J = (kPowRareD[i1][3] + (kPowRareD[i2][5] + kPowRareD3[i3][2])) + (U + eS);
  const double Y1 = S + X, Y = Y1 + J;
  const double Ylo = ((Y1 - Y) + J) + ((S - Y1) + X);
  double yh, yl, Yh, Yl;
  splitD(y, yh, yl);
  splitD(Y, Yh, Yl);
  const double P = unfused(yh * Yh);
  constexpr double kShift = 0x1.8p45;
  const double N = P + kShift;
  const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(bitsOf(N)));
  const double f = (P - (N - kShift)) +
                   (((unfused(yh * Yl) + unfused(Yl * yl)) + unfused(Yh * yl)) + unfused(y * Ylo));
  const int jj = n & 127, d = n >> 7;
  constexpr double b1 = dbits(0x3FE62E42FEFA39EFull), b2 = dbits(0x3FCEBFBDFF82C58Full),
                   b3 = dbits(0x3FAC6B08D704A0C0ull), b4 = dbits(0x3F83B2AB6FBA4E77ull),
                   b5 = dbits(0x3F55D87FE78A6731ull);
  const double Thi = kExpDL[jj], Tlo = kPowExpLo[jj];
  const double poly = b1 + unfused(f * (b2 + unfused(f * (b3 + unfused(f * (b4 + unfused(f * b5)))))));
  const double E = unfused(unfused(f * poly) * Thi) + Tlo;
  const double ae = E + Thi;
  const int G = expField(ae) + d - 1023;
  constexpr double tiny = 0x1p-1022;
  if (G >= 1024) return unfused(s * 0x1p1023) * 0x1p1023;
  if (G >= -1022) return s * doubleOf((bitsOf(ae) & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(G + 1023) << 52));
  if (G < -1084) return unfused(s * tiny) * tiny;
  const double sc = doubleOf(static_cast<uint64_t>(d + 200 + 1023) << 52);
  if (G >= -1032) {
    double ah, al0;
    splitD(ae, ah, al0);
    const double al = (ae - ah) + (E + (Thi - ae));
    return unfused(unfused(s * 0x1p-200) * (unfused(al * sc) + unfused(ah * sc))) + unfused(tiny * tiny);
  }
  return unfused(unfused(s * 0x1p-200) * unfused(ae * sc)) + unfused(tiny * tiny);
}

// x^y of doubles: writes *r, returns 0 or WarnDomain.
inline int32_t powDouble(double x, double y, double* r) {
  int32_t code;
  double s;
  if (specialPair(x, y, r, &code, s)) return code;
  *r = evalDouble(x, y, s);
  return 0;
}

// x^y of floats evaluated as doubles and rounded once to float (the scalar-exponent kernels of floats).
inline int32_t powFloatViaDouble(float x, float y, float* r) {
  double d;
  const int32_t code = powDouble(x, y, &d);
  *r = static_cast<float>(d);
  return code;
}

// ---- the float evaluation (single precision throughout, head-and-tail pairs) ------------------------------

inline int expField(float v) { return static_cast<int>((bitsOf(v) >> 23) & 0xFF); }
inline void splitF(float v, float& h, float& l) {
  const float t = unfused(4097.0f * v);
  h = t - unfused(t - v);
  l = v - h;
}
inline float pow2f(int e) { return floatOf(static_cast<uint32_t>(e + 127) << 23); }  // -126 <= e <= 127

inline float evalFloat(float x, float y, float s) {
  float a = __builtin_fabsf(x);
  int dcor = 0;
  if (a < 0x1p-126f) {
    a = unfused(a * 0x1p64f);
    dcor = -64;
  }
  const float k = static_cast<float>((static_cast<int32_t>(bitsOf(a) - 0x3F380000u) >> 23) + dcor);
  const float v = floatOf((bitsOf(a) & 0x007FFFFFu) | 0x3F800000u);
  const int i1 = static_cast<int>(((bitsOf(v) & 0x780000u) + 0x80000u) >> 20);
  const float t1 = unfused(v * kPowRareF[i1][0]);
  const int i2 = static_cast<int>(((bitsOf(t1) & 0x1E0000u) + 0x20000u) >> 18);
  const float t2 = unfused(t1 * kPowRareF[i2][1]);
  const int i3 = static_cast<int>(((bitsOf(t2) & 0x7C000u) + 0x4000u) >> 15);
  const float I = unfused(t2 * kPowRareF3[i3][0]);
  const float Cp = unfused(unfused(kPowRareF[i1][0] * kPowRareF[i2][1]) * kPowRareF3[i3][0]);
  const float J = I - 1.44140625f;
  float vh, vl, ch, cl;
  splitF(v, vh, vl);
  splitF(Cp, ch, cl);
  const float W = unfused(unfused(unfused(unfused(vh * ch) - I) + unfused(vh * cl)) + unfused(vl * ch)) +
                  unfused(vl * cl);
  const float s1h = kPowRareF[i1][2], s2h = kPowRareF[i2][4], s3h = kPowRareF3[i3][1];
  const float M = s1h + k, eM = s1h + (k - M);
  const float N = s2h + M, eN = s2h + (M - N);
  const float O = s3h + N, eO = s3h + (N - O);
  const float P = J + O, eP = (O - P) + J;
  const int Vx = expField(y) + expField(P);
  if (Vx >= 265) {
    const float B = (bitsOf(y) >> 31) == (bitsOf(P) >> 31) ? 0x1p127f : 0x1p-126f;
    return unfused(s * B) * B;
  }
  if (Vx <= 192) return s * (1.0f + 0x1p-126f);
  constexpr float g1 = fbits(0x3A6A6369u), g2 = fbits(0xBEB1C35Du), g3 = fbits(0x3E246F69u), g4 = fbits(0xBDAB1EA1u);
  const float Jp = J + W;
  const float Z = unfused(Jp * (g1 + unfused(Jp * (g2 + unfused(Jp * (g3 + unfused(Jp * g4)))))));
  const float T = (kPowRareF3[i3][2] + (kPowRareF[i2][5] + (kPowRareF[i1][3] + (eO + (eM + eN))))) + (W + eP);
  const float U1 = P + Z, e1 = (P - U1) + Z;
  const float U = T + U1, e2 = (U1 - U) + T;
  const float Ut = e2 + e1;
  float yh, yl, Uh, Ul;
  splitF(y, yh, yl);
  splitF(U, Uh, Ul);
  const float cross = unfused(yh * Ul) + unfused(Uh * yl);
  const float G = unfused(yh * Uh) + cross;
  const float Gt = (unfused(Ul * yl) + (cross + (unfused(yh * Uh) - G))) + unfused(y * Ut);
  const float Q = G + 98304.0f;
  const uint32_t qb = bitsOf(Q);
  const int j = static_cast<int>(qb & 0x7F);
  const int n = static_cast<int32_t>(qb << 10) >> 17;
  const float t = (G - (Q - 98304.0f)) + Gt;
  constexpr float h1 = fbits(0x3F317218u), h2 = fbits(0x3E75FDF0u), h3 = fbits(0x3D635847u);
  const float c = ((h3 * t + h2) * t + h1) * t;
  const float Xh = kPowExpF[j][0];
  const float A = unfused(c * Xh) + kPowExpF[j][1];
  const float R = A + Xh;
  const int e = expField(R) - 127 + n;
  if (e >= 128) return unfused(s * 0x1p127f) * 0x1p127f;
  if (e >= -126) return s * floatOf((bitsOf(R) & 0x807FFFFFu) | (static_cast<uint32_t>(e + 127) << 23));
  if (e <= -160) return unfused(s * 0x1p-126f) * 0x1p-126f;
  const float sc = pow2f(n + 64);
  if (e >= -136) {
    float Rh, Rl;
    splitF(R, Rh, Rl);
    const float Rt = (R - Rh) + (A + (Xh - R));
    return s * unfused((unfused(Rt * sc) + unfused(Rh * sc)) * 0x1p-64f);
  }
  return unfused(unfused(R * sc) * unfused(s * 0x1p-64f));
}

// x^y of floats in single precision: writes *r, returns 0 or WarnDomain.
inline int32_t powFloat(float x, float y, float* r) {
  int32_t code;
  float s;
  if (specialPair(x, y, r, &code, s)) return code;
  *r = evalFloat(x, y, s);
  return 0;
}

}  // namespace powrare
}  // namespace vm
WYQ_NS_END

#endif
