// x^y for two doubles: the special combinations first, then 2^(y*log2 x) with log2 x and the product
// carried as head and tail (about 70 correct bits of log2 x, which |y*log2 x| < 1152 magnifies into at
// most a few units of 2^-60 of the result), and the final scaling split in two so that results near the
// ends of the range are rounded once.
#include <stdint.h>

#include "signal/math/scalar_math.h"
#include "signal/math/scalar_math_detail.h"
#include "signal/math/scalar_math_tables.h"

WYQ_NS_BEGIN

using namespace scalar_detail;

namespace {

// Integer class of a finite y: 0 not an integer, 1 odd, 2 even (|y| >= 2^53 counts as even).
int integerClass(uint64_t by) {
  const int e = static_cast<int>((by >> 52) & 0x7ff) - 1023;
  if (e < 0) return 0;
  if (e >= 53) return 2;
  const uint64_t mant = (by & 0x000fffffffffffffull) | 0x0010000000000000ull;
  const int fracBits = 52 - e;
  if (fracBits > 0 && (mant & ((1ull << fracBits) - 1))) return 0;
  return ((mant >> fracBits) & 1) ? 1 : 2;
}

// log2 of a positive finite double as hi + lo.
void log2Of(double x, double& hi, double& lo) {
  uint64_t b = bitsOf(x);
  int k = 0;
  if ((b >> 52) == 0) {  // subnormal
    b = bitsOf(x * 0x1p128);
    k = -128;
  }
  k += static_cast<int>(b >> 52) - 1023;
  const uint64_t mbits = (b & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
  const double m = fromBits(mbits);
  // 1.4453125/m estimated from the float reciprocal, rounded to 9 mantissa bits: r = r_i of row i.
  const float mf = fromBitsF(static_cast<uint32_t>(((mbits & 0x000fffffffffffffull) >> 29) | 0x3f800000u));
  const uint32_t rp = bitsOfF(rcpEstimate(mf) * 1.4453125f) + 0x2000u;
  const double r = fromBits(bitsOf(static_cast<double>(fromBitsF(rp))) & 0xfffff80000000000ull);
  const int i = static_cast<int>((rp >> 14) & 0x3ff);
  // w = r*m - 1.4453125 as wh + wl exactly: r has 10 significant bits, so r*mHi (43 bits of m) is exact.
  const double mHi = fromBits(mbits & 0xfffffffffffffc00ull);
  const double mLo = m - mHi;
  double wh, wl;
  twoSum(r * mHi - 1.4453125, r * mLo, wh, wl);
  // log2(1 + w/1.4453125) = c1*w + c2*w^2 + ..., the first two terms in head and tail.
  using namespace scalar_tables;
  double p, pe;
  twoProd(kPowC1Hi, wh, p, pe);
  pe += kPowC1Hi * wl + kPowC1Lo * wh;
  double w2, w2e;
  twoProd(wh, wh, w2, w2e);
  w2e += 2.0 * wh * wl;
  double q, qe;
  twoProd(kPowC2Hi, w2, q, qe);
  qe += kPowC2Hi * w2e + kPowC2Lo * w2;
  const double rest =
      w2 * wh * (kPowC[3] + wh * (kPowC[4] + wh * (kPowC[5] + wh * (kPowC[6] + wh * (kPowC[7] + wh * kPowC[8])))));
  const Pair& t = kPowLog2[i - 228];
  const double h0 = static_cast<double>(k) + t.hi;  // exact: t.hi is a multiple of 2^-27
  double h1, e1, h2, e2;
  twoSum(h0, p, h1, e1);
  twoSum(h1, q, h2, e2);
  const double tail = ((((e1 + e2) + pe) + qe) + t.lo) + rest;
  hi = h2 + tail;
  lo = tail - (hi - h2);
}

double powPositive(double ax, double y, bool negative) {
  double lh, ll;
  log2Of(ax, lh, ll);
  const double plain = y * lh;
  const double sign = negative ? -1.0 : 1.0;
  const uint64_t pb = bitsOf(plain) & ~kSignBit;
  if (pb >= 0x4092000000000000ull) {  // |t| >= 1152 or not finite: out of range
    if (plain > 0.0) return unfused(0x1p1023) * (sign * 0x1p1023);
    return unfused(0x1p-1022) * (sign * 0x1p-1022);
  }
  if (pb < 0x3c90000000000000ull) return sign * (1.0 + plain * 0.6931471805599453);  // |t| < 2^-54
  double th, tl;
  twoProd(y, lh, th, tl);
  tl += y * ll;
  double t = th + tl;
  tl = tl - (t - th);
  th = t;
  // n: th rounded to a multiple of 1/256.
  constexpr double kRound44 = 0x1.8p+44;
  const double sum = th + kRound44;
  const int32_t n256 = static_cast<int32_t>(static_cast<uint32_t>(bitsOf(sum)));
  const double f = (th - (sum - kRound44)) + tl;
  const int j = n256 & 255;
  const int mq = n256 >> 8;
  constexpr double kLn2 = 0.6931471805599453, kE2 = 0.24022650695910072, kE3 = 0.05550410866482158,
                   kE4 = 0.009618129107628477, kE5 = 0.0013333558146428443;
  const double poly = f * (kLn2 + f * (kE2 + f * (kE3 + f * (kE4 + f * kE5))));  // 2^f - 1
  const scalar_tables::Pair& e2j = scalar_tables::kPowExp2[j];
  const int m1 = mq >> 1, m2 = mq - m1;
  const double s1 = pow2(m1);
  const double h = sign * e2j.hi * s1;
  const double l = sign * (e2j.lo + e2j.hi * poly) * s1;
  const double res = (h + l) * pow2(m2);
  if ((bitsOf(res) & 0x7ff0000000000000ull) != 0) return res;
  // Subnormal or zero: round h + l once onto the subnormal grid, 2^-1074/2^m2 before the final scaling.
  // big has the grid as its unit in the last place, and so has big + h (h has big's sign and is below it).
  const double big = 0x1p52 * pow2(-1074 - m2) * sign;
  double sh, se;
  twoSum(big, h, sh, se);
  const double s2 = sh + (se + l);
  return (s2 - big) * pow2(m2);
}

double ownsPowOne(double x, double y) {
  const uint64_t bx = bitsOf(x), by = bitsOf(y);
  const uint64_t ax = bx & ~kSignBit, ay = by & ~kSignBit;
  if (ay == 0) return 1.0;
  if (ax > kInfBits) return x + x;
  if (bx == 0x3ff0000000000000ull) return 1.0;
  if (ay > kInfBits) return y + y;
  const bool yNeg = (by & kSignBit) != 0;
  const int yClass = ay == kInfBits ? 2 : integerClass(by);
  if (ax == 0) {
    if (yClass == 1) return yNeg ? 1.0 / unfused(x) : x;
    return yNeg ? 1.0 / unfused(0.0) : 0.0;
  }
  if (ax == kInfBits) {
    const bool odd = (bx & kSignBit) && yClass == 1;
    if (yNeg) return odd ? -0.0 : 0.0;
    return odd ? -kInf : kInf;
  }
  if (ay == kInfBits) {
    if (ax == 0x3ff0000000000000ull) return 1.0;  // x = -1
    const bool below = ax < 0x3ff0000000000000ull;
    return below != yNeg ? 0.0 : kInf;
  }
  bool negative = false;
  if (bx & kSignBit) {
    if (yClass == 0) return unfused(0.0) * kInf;  // default NaN, invalid
    negative = yClass == 1;
  }
  if (ax < 0x0010000000000000ull && by == 0x3ff0000000000000ull) return x * y;  // subnormal^1
  return powPositive(fromBits(ax), y, negative);
}

}  // namespace

double wyqsPowOne(double x, double y) { return ownsPowOne(x, y); }

WYQ_NS_END
