// Extended inverse sine, cosine and the inverse hyperbolic functions (the arctangent, which shares its
// table with atan2l, is in circular.cpp).
//
// asin and acos fold 0.5 <= |x| < 1 onto s = sqrt((1 - |x|)/2) <= 0.5 through asin|x| = pi/2 - 2 asin s
// (1 - |x| is exact there), so one odd polynomial family covers every band; pi/2 and pi come as the
// double pairs of the arctangent table. asinh and acosh above their series bands are ln w with
// w = |x| + sqrt(x^2 +- 1) carried as a pair into the logarithm's table step (ln w >= 0.48 there, so a
// relative error of w near 2^-63 costs little); atanh is ln of a quotient through log1p.
#include <stdint.h>

#include "vecmath/extended/extended.h"
#include "vecmath/extended/extended_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace xl {
namespace {

// theta_j + plus with the arctangent table's pair: j = 256 is pi/2, j = 512 is pi.
inline long double tableAngle(int j, long double plus) {
  return static_cast<long double>(kAtanlTable128[j][0]) + (static_cast<long double>(kAtanlTable128[j][1]) + plus);
}

// x + c0 x^3 + c1 x^5 + c2 x^7 + c3 x^9 from the first four coefficients of a set.
inline long double odd4(const long double* c, long double x, long double x2) {
  return x + x * x2 * (c[0] + x2 * (c[1] + x2 * (c[2] + x2 * c[3])));
}

// The series below 2^-7 shared by the odd functions, x + x^3 (c0 + c1 x^2 + ...): bands from 2^-12, 2^-18
// and 2^-75, then the tiny rule, nudging x outward (up: asin, atanh) or inward (asinh). c holds at least
// four terms.
inline long double oddTail(const long double* c, long double x, unsigned e, bool up) {
  const long double x2 = x * x;
  if (e >= 0x3FF3) return odd4(c, x, x2);
  if (e >= 0x3FED) return x + x * x2 * (c[0] + x2 * c[1]);
  if (e >= 0x3FB4) return x + x * x2 * c[0];
  if (x == 0.0L) return x;
  const bool neg = fieldsOf(x).neg();
  // the result lies just beyond (up) or just short of x: nudged by a tiny amount for the inexact flag
  if (e == 0) return up ? x + smallValue(neg) * smallValue(false) : x - smallValue(neg) * smallValue(false);
  return up ? (x * pow2(75) + x) * pow2(-75) : (x * pow2(75) - x) * pow2(-75);
}

// asin x for |x| < 0.5 (sign kept).
long double asinSeries(long double x, unsigned e) {
  const long double x2 = x * x;
  if (e >= 0x3FFD) return x + x * x2 * horner(kAsinP, x2);   // 0.25 <= |x| < 0.5
  if (e >= 0x3FF8) return x + x * x2 * horner(kAsinP1, x2);  // 2^-7 <= |x| < 0.25
  return oddTail(kAsinP2, x, e, true);
}

// 2 asin s for s = sqrt((1 - a)/2), 0.5 <= a < 1.
inline long double twiceAsinOfHalfComplement(long double a) {
  const long double s = sqrtl((1.0L - a) * 0.5L);
  return 2.0L * asinSeries(s, fieldsOf(s).e());
}

// ln(h + l) for h positive and normal, |l| <= ulp(h): the pair enters the table step whole.
inline long double logOfPair(long double h, long double l, int extraK) {
  int k;
  const long double m = normalise(h, &k);
  return logTable(k + extraK, m, l * pow2(-k));
}

// ln(a + sqrt(a^2 + sgn)) for a below 2^32 (sgn +1 asinh, -1 acosh, a >= 1.25), the sum as a pair;
// beyond 2^32 the root's departure from a is below 2^-66 of the result and w is 2a.
inline long double logOfSumWithRoot(long double a, bool minus) {
  if (fieldsOf(a).e() >= 0x3FFF + 32) return logOfPair(a, 0.0L, 1);
  const long double r = minus ? sqrtl((a - 1.0L) * (a + 1.0L)) : sqrtl(a * a + 1.0L);
  const long double h = a + r;
  const long double l = a >= r ? (a - h) + r : (r - h) + a;
  return logOfPair(h, l, 0);
}

}  // namespace

long double asinl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  if (f.nan()) return x * 1.0L;
  if (e >= 0x3FFF) {  // |x| >= 1, infinities
    if (e == 0x3FFF && f.m == 0x8000000000000000ull) return withSign(kPi2L, neg) + smallValue(neg);
    return defaultNaN();
  }
  if (e == 0x3FFE) return withSign(tableAngle(256, -twiceAsinOfHalfComplement(withSign(x, neg))), neg);
  return asinSeries(x, e);
}

long double acosl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  if (f.nan()) return x * 1.0L;
  if (e >= 0x3FFF) {
    if (e == 0x3FFF && f.m == 0x8000000000000000ull) return neg ? kPiL - smallValue(false) : 0.0L;
    return defaultNaN();
  }
  if (e == 0x3FFE) {
    const long double t = twiceAsinOfHalfComplement(withSign(x, neg));
    return neg ? tableAngle(512, -t) : t;
  }
  return tableAngle(256, -asinSeries(x, e));  // pi/2 - asin x, the small terms first
}

long double asinhl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  if (e == 0x7FFF) return x * 1.0L;
  if (e >= 0x3FFE) return withSign(logOfSumWithRoot(withSign(x, neg), false), neg);
  if (e >= 0x3FF8) {
    const long double x2 = x * x;
    return x + x * x2 * horner(kAsinhQ, x2);
  }
  return oddTail(kAsinhQ1, x, e, false);
}

long double acoshl(long double x) {
  const Fields f = fieldsOf(x);
  const uint32_t t = f.key() - 0x3FFF8000u;  // below 2^30 exactly for 1 <= x < +inf
  if (t > 0x3FFFFFFFu) return (f.nan() || (f.e() == 0x7FFF && !f.neg())) ? x * 1.0L : defaultNaN();
  if (t > 0x1FFFu) return logOfSumWithRoot(x, true);  // x >= 1.25
  if (x == 1.0L) return 0.0L;
  // acosh(1 + g) = sqrt(2g) (1 + g Q(g)), g = x - 1 exact
  const long double g = x - 1.0L;
  const long double s = sqrtl(2.0L * g);
  return s + s * (g * (t < 0x40u ? horner(kAcoshS, g) : horner(kAcoshQ, g)));
}

long double atanhl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  if (f.nan()) return x * 1.0L;
  if (e >= 0x3FFF) {
    if (e == 0x3FFF && f.m == 0x8000000000000000ull) return pole(neg);
    return defaultNaN();
  }
  if (e >= 0x3FFD) {  // 0.25 <= |x| < 1: ln((1 + a)/(1 - a))/2 = log1p(2a/(1 - a))/2
    const long double a = withSign(x, neg);
    const long double d = 1.0L - a;
    // 1 - a = d + dl exactly: 1 - d is exact (Sterbenz), and so is its difference from a
    const long double dl = (1.0L - d) - a;
    const long double q0 = (2.0L * a) / d;
    const long double q = q0 - q0 * (dl / d);
    return withSign(0.5L, neg) * log1pl(q);
  }
  if (e >= 0x3FF8) {
    const long double x2 = x * x;
    return x + x * x2 * horner(kAtanhQ, x2);
  }
  return oddTail(kAtanhQ, x, e, true);
}

}  // namespace xl
}  // namespace vm
WYQ_NS_END
