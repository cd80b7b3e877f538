// Extended exponential, logarithms, square root, absolute values and the hyperbolic functions.
//
// The exponential family shares one reduction: x = (256 k + j) ln2/256 + r with j in [-128, 127] and
// |r| <= ln2/512 (a little more where the nearest integer is rounded twice), e^x = 2^k T_j (1 + p(r)) with
// T_j = 2^(j/256) as a double pair. The logarithms share one table step: m in [1, 2) times c = rcp[j] of
// its leading bits, ln m = -ln c + ln(1 + R) with |R| < 2^-8.8.
#include <stdint.h>

#include "vecmath/extended/extended.h"
#include "vecmath/extended/extended_tables.h"
#include "vecmath/pow/hypot_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace xl {
namespace {

// e^x of the table method as 2^k (hi + lo): hi the double T_j, lo its correction and T_j p(r).
struct ExpParts {
  int k;
  int j;  // index of T_j in the table (j + 128)
  long double r;
};

inline ExpParts reduceExp(long double x) {
  long double nf;
  const int64_t n = nearestInt(x * kExpInvL, &nf);
  const int j = static_cast<int>(((n + 128) & 255) - 128);
  ExpParts p;
  p.k = static_cast<int>((n - j) / 256);
  p.j = j + 128;
  // n L1 is exact and x - n L1 cancels exactly (|n| < 2^23 over the whole range); L2 carries the rest.
  p.r = (x - nf * kExpL1) - nf * kExpL2;
  return p;
}

inline long double expPoly(long double r) { return r + r * r * horner(kExpP, r); }

// T_j (1 + p) as one value (rounded once at the end, leading part last).
inline long double tableTimes(int j, long double p) {
  const long double th = kExplTable256[j][0];
  return th + (th * p + static_cast<long double>(kExplTable256[j][1]));
}

// ---- hyperbolic pieces --------------------------------------------------------------------------------

// e^|x| and e^-|x| from one reduction, each as hi + lo, for 0.5 <= |x| <= 26.2.
struct ExpPair {
  long double ph, pl, mh, ml;
};

inline ExpPair expBoth(long double ax) {
  const ExpParts e = reduceExp(ax);
  const int jm = 256 - e.j;  // index of T_(-j)
  const long double up = pow2(e.k), dn = pow2(-e.k);
  const long double tp = kExplTable256[e.j][0], tm = kExplTable256[jm][0];
  ExpPair s;
  s.ph = tp * up;
  s.pl = (tp * expPoly(e.r) + static_cast<long double>(kExplTable256[e.j][1])) * up;
  s.mh = tm * dn;
  s.ml = (tm * expPoly(-e.r) + static_cast<long double>(kExplTable256[jm][1])) * dn;
  return s;
}

// e^|x| / 2 for 26.16 < |x| within the overflow limit.
inline long double halfExp(long double ax) {
  const ExpParts e = reduceExp(ax);
  return scale2(tableTimes(e.j, expPoly(e.r)), e.k - 1);
}

// |x| above (16384 + 1) ln 2, where sinh and cosh overflow the extended range.
inline bool beyondHyperbolicLimit(const Fields& f) {
  return f.e() > 0x400C || (f.e() == 0x400C && f.m > 0xB174DDC031AEC0E9ull);
}

// Small-band sinh and cosh (|x| < 0.5), by the exponent bands of the odd and even series.
long double sinhSmall(long double x, unsigned e) {
  const long double x2 = x * x;
  if (e >= 0x3FFA) return x + x * x2 * horner(kSinhQ, x2);
  if (e >= 0x3FF5) return x + x * x2 * horner(kSinhQ1, x2);
  if (e >= 0x3FEE) return x + x * x2 * (kSinhQ1[0] + x2 * kSinhQ1[1]);
  if (e >= 0x3FB4) return x + x * x2 * kSinhQ1[0];
  if (x == 0.0L) return x;
  if (e == 0) return x + smallValue(x < 0) * smallValue(false);
  return (x * pow2(75) + x) * pow2(-75);
}

long double coshSmall(long double x, unsigned e) {
  const long double x2 = x * x;
  if (e >= 0x3FFA) return 1.0L + (x2 * 0.5L + x2 * x2 * horner(kCoshQ, x2));
  if (e >= 0x3FF4) return 1.0L + x2 * horner(kCoshQ1, x2);
  if (e >= 0x3FED) return 1.0L + x2 * (kCoshQ1[0] + x2 * kCoshQ1[1]);
  if (e >= 0x3FB4) return 1.0L + x2 * kCoshQ1[0];
  return 1.0L + fabsl(x);  // 1 with the inexact flag for a non-zero x
}

}  // namespace

// ---- logarithm step -----------------------------------------------------------------------------------

// ln((m + v) 2^k) for m in [1, 2) and a correction |v| <= 2^-63 m.
long double logTable(int k, long double m, long double v) {
  const Fields f = fieldsOf(m);
  const int j = static_cast<int>((f.m >> 55) & 0xFF);
  const long double c = kRcpTable256[j];
  // mh keeps 32 significant bits, so c mh (c has at most 12) is exact and c mh - 1 cancels exactly.
  const long double mh = (m + 6442450944.0L) - 6442450944.0L;
  const long double r = c * mh - 1.0L;
  const long double rl = c * ((m - mh) + v);
  const long double rr = r + rl;
  const long double kf = static_cast<long double>(k);
  // k ln2hi is exact (48 bits times at most 15); with T_hi it cancels exactly where ln x is small.
  const long double hi = kf * kLn2Hi + static_cast<long double>(kLoglTable256[j][0]);
  const long double lo = kf * kLn2Lo + static_cast<long double>(kLoglTable256[j][1]) + rl +
                         rr * rr * horner(kLogP, rr);
  return (hi + r) + lo;
}

// ---- absolute values --------------------------------------------------------------------------------------

long double fabsl(long double x) {
  const Fields f = fieldsOf(x);
  if (f.nan()) return fromFields(static_cast<uint16_t>(f.se & 0x7FFF), f.m);
  return x * withSign(1.0L, f.neg());
}

long double sabs(float x) {
  uint32_t b;
  __builtin_memcpy(&b, &x, 4);
  b &= 0x7FFFFFFFu;
  float r;
  __builtin_memcpy(&r, &b, 4);
  return r;
}

long double dabs(double x) {
  uint64_t b;
  __builtin_memcpy(&b, &x, 8);
  b &= 0x7FFFFFFFFFFFFFFFull;
  double r;
  __builtin_memcpy(&r, &b, 8);
  return r;
}

// ---- square root --------------------------------------------------------------------------------------

long double sqrtl(long double x) {
  Fields f = fieldsOf(x);
  if (f.e() == 0x7FFF) return x + opaque(__builtin_infl());  // +inf stays, NaN propagates, -inf invalid
  if (x == 0.0L) return x;
  if (f.neg()) return defaultNaN();
  int adj = 0;
  if (f.e() == 0) {
    x *= pow2(200);
    f = fieldsOf(x);
    adj = 200;
  }
  int k = static_cast<int>(f.e()) - 16383 - adj;
  const int odd = k & 1;
  k -= odd;
  // m' = m or 2m in [1, 4); y0 = 1/sqrt(m') to 11 bits from the row round(256 (m - 1)) of the seed table
  // 1/sqrt(2^odd (1 + f/256)), in its second half for odd k; the row past its end is m' = 4.
  const long double m = fromFields(static_cast<uint16_t>(0x3FFF + odd), f.m);
  const int idx = static_cast<int>((((f.m & 0x7FFFFFFFFFFFFFFFull) >> 54) + 1) >> 1) + 256 * odd;
  const long double y0 = idx < 512 ? kHypotSeed[idx] : 0.5L;
  const long double y2 = y0 * y0;  // 22 bits, exact
  // d = y0^2 m' - 1, exact but for one rounding: m' is cut to 42 bits so y0^2 mh is exact and cancels.
  const long double mh = (m + 12582912.0L) - 12582912.0L;
  const long double d = (y2 * mh - 1.0L) + y2 * (m - mh);
  // sqrt(m') = m' y0 (1 + d)^(-1/2), the binomial series to d^7 (|d| < 2^-8).
  long double corr = kRsqrtSeries[7];
  for (int i = 6; i >= 1; --i) corr = corr * d + kRsqrtSeries[i];
  corr *= d;
  const long double s = m * y0;
  return (s + s * corr) * pow2(k / 2);
}

// ---- exponential ------------------------------------------------------------------------------------

long double expl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e > 0x4004) {  // |x| >= 64, infinities and NaNs
    if (e == 0x7FFF) {
      if (f.nan()) return x + x;
      return f.neg() ? 0.0L : x;
    }
    if (!f.neg() && x > 11356.52340629414357L) return largeValue(false) * opaque(largeValue(false));
    if (f.neg() && x < -11400.191678669420071L) return smallValue(false) * opaque(smallValue(false));
    const ExpParts p = reduceExp(x);
    return scale2(tableTimes(p.j, expPoly(p.r)), p.k);
  }
  if (e >= 0x3FFA) {  // 2^-5 <= |x| < 64
    const ExpParts p = reduceExp(x);
    return tableTimes(p.j, expPoly(p.r)) * pow2(p.k);
  }
  if (e >= 0x3FF4) return 1.0L + (x + x * x * horner(kExpQ, x));
  if (e >= 0x3FED) return 1.0L + (x + x * x * horner(kExpQ1, x));
  if (e >= 0x3FE5) return 1.0L + (x + x * x * (kExpQ2[0] + x * kExpQ2[1]));
  if (e >= 0x3FBC) return 1.0L + (x + x * x * 0.5L);
  return 1.0L + x;
}

// ---- logarithms -----------------------------------------------------------------------------------------

long double logl(long double x) {
  const Fields f = fieldsOf(x);
  const uint32_t key = f.key();
  if (key >= 0x7FFF8000u) {  // negative, +inf or NaN
    if (!f.neg()) return x * 1.0L;
    if (x == 0.0L) return pole(true);
    return f.nan() ? x * 1.0L : defaultNaN();
  }
  if (x == 0.0L) return pole(true);
  if (key >= 0x3FFEFFFFu && key <= 0x3FFF8000u) {  // [1 - 2^-16, 1 + 2^-15)
    if (x == 1.0L) return 0.0L;
    const long double u = x - 1.0L;
    return u + u * u * horner(kLogQ1, u);
  }
  if (key >= 0x3FFEF800u && key < 0x3FFF8800u) {  // [0.96875, 1.0625)
    const long double u = x - 1.0L;
    return (u - u * u * 0.5L) + u * u * u * horner(kLogQ2, u);
  }
  int k;
  const long double m = normalise(x, &k);
  return logTable(k, m, 0.0L);
}

long double log1pl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) return (f.neg() && !f.nan()) ? defaultNaN() : x * 1.0L;
  if (f.key() > 0xBFFF7FFFu) return x == -1.0L ? pole(true) : defaultNaN();  // x <= -1
  if (e > 0x3FFA) {  // |x| >= 2^-4: 1 + x as u + v exactly, then the table step
    const long double u = 1.0L + x;
    const long double bb = u - x;
    const long double v = (x - (u - bb)) + (1.0L - bb);
    int k;
    const long double m = normalise(u, &k);
    return logTable(k, m, v * pow2(-k));
  }
  if (e > 0x3FF0) return (x - x * x * 0.5L) + x * x * x * horner(kLog1pQ, x);
  if (e >= 0x3FE6) return x + x * x * horner(kLog1pQ1, x);
  if (e >= 0x3FD9) return x + x * x * (kLog1pQ2[0] + x * kLog1pQ2[1]);
  if (e >= 0x3FB4) return x - x * x * 0.5L;
  if (x == 0.0L) return x;
  // ln(1 + x) lies just below x for either sign: (2^75 -+ 1) x 2^-75.
  return ((pow2(75) - withSign(1.0L, f.neg())) * x) * pow2(-75);
}

// ---- hyperbolic functions -------------------------------------------------------------------------------

void sinhcoshl(long double x, long double* sinhOut, long double* coshOut) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  const uint32_t akey = f.key() & 0x7FFFFFFFu;
  if (e == 0x7FFF) {
    if (f.nan()) {
      *sinhOut = *coshOut = x + x;
    } else {
      *sinhOut = x;
      *coshOut = withSign(1.0L, neg) * x;
    }
    return;
  }
  const long double ax = withSign(x, neg);
  if (akey > 0x4003D153u) {  // |x| > 26.166: e^-|x| is below 2^-75 of e^|x|
    if (beyondHyperbolicLimit(f)) {
      const long double big = largeValue(false) * opaque(largeValue(false));
      *sinhOut = withSign(big, neg);
      *coshOut = big;
      return;
    }
    const long double h = halfExp(ax);
    *sinhOut = withSign(h, neg);
    *coshOut = h;
    return;
  }
  if (e >= 0x3FFE) {  // 0.5 <= |x| <= 26.166
    const ExpPair s = expBoth(ax);
    *sinhOut = withSign(((s.ph - s.mh) + (s.pl - s.ml)) * 0.5L, neg);
    *coshOut = ((s.ph + s.mh) + (s.pl + s.ml)) * 0.5L;
    return;
  }
  *sinhOut = sinhSmall(x, e);
  *coshOut = coshSmall(x, e);
}

long double sinhl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) return f.nan() ? x + x : x;
  if (e >= 0x3FFE) {
    long double s, c;
    sinhcoshl(x, &s, &c);
    return s;
  }
  return sinhSmall(x, e);
}

long double coshl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) return f.nan() ? x + x : withSign(1.0L, f.neg()) * x;
  if (e >= 0x3FFE) {
    long double s, c;
    sinhcoshl(x, &s, &c);
    return c;
  }
  return coshSmall(x, e);
}

long double tanhl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  if (e > 0x4003) {  // |x| >= 32, infinities and NaNs
    if (f.nan()) return x + x;
    if (e == 0x7FFF) return withSign(1.0L, neg);
    return withSign(1.0L, neg) - smallValue(neg);
  }
  const long double x2 = x * x;
  if (e >= 0x3FFE) {  // 0.5 <= |x| < 32: 1 - 2/(e^2|x| + 1)
    const ExpParts p = reduceExp(withSign(x, neg) * 2.0L);
    const long double up = pow2(p.k);
    const long double th = kExplTable256[p.j][0];
    const long double eh = th * up;
    const long double el = (th * expPoly(p.r) + static_cast<long double>(kExplTable256[p.j][1])) * up;
    // D = E + 1 as dh + dl with the rounding errors carried (each sum's larger operand first, so each error
    // is exact), then q = 2/D to first order in dl/dh < 2^-62.
    const long double e1 = eh + el;
    const long double dh = e1 + 1.0L;
    const long double dl = ((e1 - dh) + 1.0L) + ((eh - e1) + el);
    const long double q0 = 2.0L / dh;
    const long double q = q0 - q0 * (dl / dh);
    return withSign(1.0L - q, neg);
  }
  if (e >= 0x3FF8) return x + x * x2 * horner(kTanhQ, x2);
  if (e >= 0x3FF3) return x + x * x2 * horner(kTanhQ1, x2);
  if (e >= 0x3FED) return x + x * x2 * (kTanhQ1[0] + x2 * kTanhQ1[1]);
  if (e >= 0x3FB4) return x + x * x2 * kTanhQ1[0];
  if (x == 0.0L) return x;
  if (e == 0) return x - smallValue(neg) * smallValue(false);
  return (x * pow2(75) - x) * pow2(-75);
}

}  // namespace xl
}  // namespace vm
WYQ_NS_END
