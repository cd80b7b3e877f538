// Scalar pieces shared by the complex multiplication, division, modulus and argument kernels: part
// classification, boxing of infinite operands, exact splits and products, double-double sums, and the
// single rounding of a scaled head-and-tail value into the double range (gradual underflow included).
//
// Every function here is plain IEEE arithmetic in the kernel's environment (rounding to nearest); none
// depends on fused multiply-add, which the builds never contract on their own.
#ifndef WYQ_VECMATH_EXACT_H
#define WYQ_VECMATH_EXACT_H

#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace vm {

using simd::bitsOf;
using simd::doubleOf;
using simd::floatOf;

template <class R>
struct Bits;
template <>
struct Bits<float> {
  using U = uint32_t;
  static constexpr U kAbs = 0x7FFFFFFFu, kExp = 0x7F800000u, kSign = 0x80000000u, kQuiet = 0x00400000u;
};
template <>
struct Bits<double> {
  using U = uint64_t;
  static constexpr U kAbs = 0x7FFFFFFFFFFFFFFFull, kExp = 0x7FF0000000000000ull, kSign = 0x8000000000000000ull,
                     kQuiet = 0x0008000000000000ull;
};

template <class R>
inline typename Bits<R>::U magOf(R x) {
  return bitsOf(x) & Bits<R>::kAbs;
}
// An infinity or a NaN: the exponent field all ones.
template <class R>
inline bool isSpecial(R x) {
  return (bitsOf(x) & Bits<R>::kExp) == Bits<R>::kExp;
}
template <class R>
inline bool isInfinite(R x) {
  return magOf(x) == Bits<R>::kExp;
}
template <class R>
inline bool isNaN(R x) {
  return magOf(x) > Bits<R>::kExp;
}
template <class R>
inline R withBits(typename Bits<R>::U u) {
  R x;
  __builtin_memcpy(&x, &u, sizeof x);
  return x;
}
// |x| with the sign bit of s.
template <class R>
inline R signedLike(R x, R s) {
  return withBits<R>(magOf(x) | (bitsOf(s) & Bits<R>::kSign));
}
template <class R>
inline R quietNaN();
template <>
inline double quietNaN<double>() {
  return doubleOf(0x7FF8000000000000ull);
}
template <>
inline float quietNaN<float>() {
  return floatOf(0x7FC00000u);
}
// A NaN with its quiet bit set (what an arithmetic operation makes of it; written as a bit operation
// because the compiler may fold x * 1 to x); other values unchanged.
template <class R>
inline R quieted(R x) {
  return isNaN(x) ? withBits<R>(bitsOf(x) | Bits<R>::kQuiet) : x;
}
template <class R>
inline R positiveInfinity() {
  return withBits<R>(Bits<R>::kExp);
}

// Box(x): ±1 with the sign of x when x is infinite, ±0 with the sign bit of x otherwise (NaN included).
template <class R>
inline R box(R x) {
  return signedLike(isInfinite(x) ? R(1) : R(0), x);
}

// 2^e for -1022 <= e <= 1023, as bits.
inline double pow2(int e) { return doubleOf(static_cast<uint64_t>(e + 1023) << 52); }
// x * 2^e in two exact steps while the result is normal (each factor representable).
inline double scaleBy(double x, int e) {
  const int h = e / 2;
  return x * pow2(h) * pow2(e - h);
}

// The three-piece split of the mask 0xFFFFFFFFF8000000: x = x1 + x2 + x3, x1 and x2 of at most 26
// significant bits, so every product of two pieces of two split values is exact.
struct Split3 {
  double p1, p2, p3;
};
inline Split3 split3(double x) {
  constexpr uint64_t M = 0xFFFFFFFFF8000000ull;
  const double x1 = doubleOf(bitsOf(x) & M);
  const double t = x - x1;
  const double x2 = doubleOf(bitsOf(t) & M);
  return {x1, x2, t - x2};
}

// Dekker's split with 2^27 + 1: z = h + l, h of at most 26 significant bits.
inline void veltkamp(double z, double& h, double& l) {
  const double t = z * 134217729.0;
  h = t - (t - z);
  l = z - h;
}

// A double-double value h + l, |l| at most half an ulp of h.
struct DD {
  double h, l;
};
inline DD twoSum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}
inline DD fastTwoSum(double a, double b) {  // |a| >= |b| or a == 0
  const double s = a + b;
  return {s, b - (s - a)};
}
// The exact product a * b (no overflow and no underflow of the pieces).
inline DD twoProd(double a, double b) {
  double ah, al, bh, bl;
  veltkamp(a, ah, al);
  veltkamp(b, bh, bl);
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
inline DD ddAdd(DD a, DD b) {  // both parts carried with their errors
  DD s = twoSum(a.h, b.h);
  const DD t = twoSum(a.l, b.l);
  s.l += t.h;
  s = fastTwoSum(s.h, s.l);
  s.l += t.l;
  return fastTwoSum(s.h, s.l);
}
inline DD ddNeg(DD a) { return {-a.h, -a.l}; }
inline DD ddMulD(DD a, double b) {
  DD p = twoProd(a.h, b);
  p.l += a.l * b;
  return fastTwoSum(p.h, p.l);
}
inline DD ddDiv(DD a, DD b) {
  const double q1 = a.h / b.h;
  const DD r = ddAdd(a, ddNeg(ddMulD(b, q1)));
  const double q2 = r.h / b.h;
  const DD r2 = ddAdd(r, ddNeg(ddMulD(b, q2)));
  const double q3 = r2.h / b.h;
  DD q = fastTwoSum(q1, q2);
  return ddAdd(q, DD{q3, 0.0});
}

// (h + t) * 2^e rounded once to double: to nearest, ties to even, with gradual underflow to subnormals
// and zero and overflow to ±inf. |t| is at most about half an ulp of h; h is not zero.
inline double roundScaled(double h, double t, int e) {
  const DD v = fastTwoSum(h, t);
  int ev;
  {
    const int f = static_cast<int>((bitsOf(v.h) >> 52) & 0x7FF);
    ev = f - 1023;  // v is normal: it comes from products of significands in [1, 2)
  }
  if (ev + e >= -1022) {
    if (ev + e >= 1024) return signedLike(positiveInfinity<double>(), v.h);
    return scaleBy(v.h, e);  // a normal result: the scaling is exact or overflows as one rounding would
  }
  // Subnormal or zero: count in units of 2^-1074, k = v * 2^(e + 1074) rounded to an integer.
  const int shift = e + 1074;
  if (ev + shift < -2) return signedLike(0.0, v.h);  // below a quarter of the smallest subnormal
  const double a = scaleBy(bitsOf(v.h) >> 63 ? -v.h : v.h, shift);  // exact: normal, in [2^-2, 2^52]
  const double lt = scaleBy(bitsOf(v.h) >> 63 ? -v.l : v.l, shift);
  double k = (a + 4503599627370496.0) - 4503599627370496.0;  // nearest integer, ties to even
  const double d = a - k;
  if (d == 0.5 && lt > 0) k += 1;
  if (d == -0.5 && lt < 0) k -= 1;
  return signedLike(doubleOf(static_cast<uint64_t>(k)), v.h);
}

// x = m * 2^e with 1 <= |m| < 2 (x finite, non-zero; a subnormal is first scaled by 2^53).
inline double frexp1(double x, int& e) {
  uint64_t u = bitsOf(x);
  int f = static_cast<int>((u >> 52) & 0x7FF);
  int adj = 0;
  if (f == 0) {
    u = bitsOf(x * 9007199254740992.0);
    f = static_cast<int>((u >> 52) & 0x7FF);
    adj = 53;
  }
  e = f - 1023 - adj;
  return doubleOf((u & 0x800FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
}

}  // namespace vm
WYQ_NS_END

#endif
