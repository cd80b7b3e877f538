// Extended sine, cosine, tangent, their reduction modulo pi/4, and the one- and two-argument arctangents.
//
// Reduction: below 2^30, r = x - k pi/4 with pi/4 in five 33-bit parts (every product k * part exact,
// the differences accumulated with their rounding errors); from 2^30 on, x * 4/pi modulo 8 in integer
// arithmetic over a 256-bit window of 4/pi (the words before it contribute only multiples of 8), whose
// fraction keeps far more correct bits than the closest approach of an extended value to a multiple of
// pi/4 cancels. The remainder |r| <= pi/4 (slightly more below 2^30) is then a pair r + rl.
#include <stdint.h>

#include "vecmath/extended/extended.h"
#include "vecmath/extended/extended_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace xl {
namespace {

// s + e = a - b exactly.
inline long double twoDiff(long double a, long double b, long double* e) {
  const long double s = a - b;
  const long double bb = a - s;
  *e = (a - (s + bb)) + (bb - b);
  return s;
}

struct Reduced {
  int q;  // quadrant, k/2 mod 4
  long double r, rl;
};

// 2^30 <= x (finite): x * 4/pi modulo 8 from the integer product of the 64-bit significand with eight
// 32-bit words of 4/pi. Returns N = floor(x 4/pi) mod 8 and the fraction as a 128-bit value.
int hugeProduct(long double x, uint64_t* fracHi, uint64_t* fracLo) {
  const Fields f = fieldsOf(x);
  const int s = static_cast<int>(f.e()) - 16383 - 63;  // x = M 2^s, s >= -33
  // Word j of 4/pi has weight 2^(-32 j); its product with M has no bit below 2^(s - 32 j), so every word
  // with s - 32 j >= 3 adds a multiple of 8.
  const int j0 = s >= 3 ? (s - 3) / 32 + 1 : 0;
  const int b = s - 32 * j0;  // in [-33, 2]
  constexpr int K = 8;
  uint32_t acc[K + 2] = {};
  const uint64_t mh = f.m >> 32, ml = f.m & 0xFFFFFFFFull;
  for (int t = 0; t < K; ++t) {
    const uint64_t w = kFourOverPiWords[j0 + t];
    const int base = K - 1 - t;  // limb of 2^0 of this term's product
    const uint64_t parts[2] = {ml * w, mh * w};
    for (int h = 0; h < 2; ++h) {
      uint64_t carry = parts[h];
      for (int i = base + h; carry != 0 && i < K + 2; ++i) {
        const uint64_t v = static_cast<uint64_t>(acc[i]) + (carry & 0xFFFFFFFFull);
        acc[i] = static_cast<uint32_t>(v);
        carry = (carry >> 32) + (v >> 32);
      }
    }
  }
  // The binary point of the sum lies at bit p = 32 (K - 1) - b of the limbs.
  const int p = 32 * (K - 1) - b;
  auto bitsAt = [&](int pos) {  // 64 bits from bit pos up; bits above the limbs are 0 (sums taken mod 2^320)
    uint64_t v = 0;
    for (int i = 0; i < 64 && pos + i < 32 * (K + 2); ++i) {
      const int q = pos + i;
      v |= static_cast<uint64_t>((acc[q >> 5] >> (q & 31)) & 1u) << i;
    }
    return v;
  };
  *fracHi = bitsAt(p - 64);
  *fracLo = bitsAt(p - 128);
  return static_cast<int>(bitsAt(p) & 7);
}

// The remainder of a huge x as r + rl, the sign of r from whether k is N or N + 1.
Reduced reduceHuge(long double x, int32_t parity, int* nOut) {
  uint64_t hi, lo;
  const int n = hugeProduct(x, &hi, &lo);
  bool negate = (n & 1) != parity;  // k = N + 1: r = (f - 1) pi/4 = -(1 - f) pi/4
  if (negate) {
    hi = ~hi;
    lo = ~lo + 1;
    if (lo == 0) ++hi;
  }
  int z = 0;  // normalise the 128-bit fraction so that hi has its leading bit set
  if (hi == 0) {
    hi = lo;
    lo = 0;
    z = 64;
  }
  const int lz = hi ? __builtin_clzll(hi) : 0;
  if (lz) {
    hi = (hi << lz) | (lo >> (64 - lz));
    lo <<= lz;
  }
  z += lz;
  const long double fh = static_cast<long double>(hi) * pow2(-64 - z);
  const long double fl = static_cast<long double>(lo) * pow2(-128 - z);
  const long double r = fh * kPio4Hi + (fh * kPio4Lo + fl * kPio4Hi);
  const long double rl = ((fh * kPio4Hi - r) + (fh * kPio4Lo + fl * kPio4Hi));
  Reduced out;
  out.q = ((n + 1) >> 1) & 3;
  out.r = negate ? -r : r;
  out.rl = negate ? -rl : rl;
  *nOut = n;
  return out;
}

// 0 <= x < 2^30: N = floor(x 4/pi) and k the integer of {N, N + 1} whose parity is `parity`.
Reduced reduceSmall(long double x, int32_t parity, int* nOut) {
  const long double v = x * kFourOverPi;
  long double nf;
  int64_t n = nearestInt(v, &nf);
  if (nf > v) {
    --n;
    nf -= 1.0L;
  }
  const bool next = (n & 1) != parity;
  const int64_t k = next ? n + 1 : n;
  const long double kf = next ? nf + 1.0L : nf;
  long double e2, e3;
  const long double t1 = x - kf * kPio4Part0;  // exact: both within a factor 2 once k >= 2
  const long double t2 = twoDiff(t1, kf * kPio4Part1, &e2);
  const long double t3 = twoDiff(t2, kf * kPio4Part2, &e3);
  const long double low = ((e2 + e3) - kf * kPio4Part3) - kf * kPio4Part4;
  Reduced out;
  out.q = static_cast<int>((k >> 1) & 3);
  out.r = t3 + low;
  out.rl = (t3 - out.r) + low;
  *nOut = static_cast<int>(n);
  return out;
}

// |x| >= 2^-10 (finite): the quadrant and remainder of |x|.
inline Reduced reduceAbs(long double ax) {
  if (ax * kFourOverPi < 1.0L) return Reduced{0, ax, 0.0L};
  int n;
  if (fieldsOf(ax).e() < 0x401D) return reduceSmall(ax, 0, &n);
  return reduceHuge(ax, 0, &n);
}

// sin and cos of a reduced r + rl, |r| <= pi/4 (and a little).
inline long double sinPoly(long double r, long double rl) {
  const long double r2 = r * r;
  return r + (rl + r * r2 * horner(kSinS, r2));
}

inline long double cosPoly(long double r, long double rl) {
  const long double r2 = r * r;
  const long double h = r2 * 0.5L;
  const long double t = 1.0L - h;
  const long double lo = (1.0L - t) - h;  // the rounding error of t (h <= 0.31)
  return t + ((lo - r * rl) + r2 * r2 * horner(kCosC, r2));
}

// Bands below 2^-5 without reduction.
long double sinSmall(long double x, unsigned e) {
  const long double x2 = x * x;
  if (e >= 0x3FF4) return x + x * x2 * horner(kSinS1, x2);
  if (e >= 0x3FEC) return x + x * x2 * horner(kSinS2, x2);
  if (e >= 0x3FB4) return x + x * x2 * kSinS1[0];
  if (x == 0.0L) return x;
  if (e == 0) return x - smallValue(x < 0) * smallValue(false);
  return (x * pow2(75) - x) * pow2(-75);  // sin x lies just inside x
}

long double cosSmall(long double x, unsigned e) {
  const long double x2 = x * x;
  if (e >= 0x3FF4) return 1.0L + x2 * horner(kCosC1, x2);
  if (e >= 0x3FEC) return 1.0L + x2 * (kCosC1[0] + x2 * kCosC1[1]);
  if (e >= 0x3FB4) return 1.0L + x2 * kCosC1[0];
  if (x == 0.0L) return 1.0L;
  return 1.0L - smallValue(false);
}

// tan r (even quadrant) or -cot r (odd), for the reduced r + rl.
long double tanReduced(long double r, long double rl, bool odd) {
  const bool neg = r < 0;
  if (neg) {
    r = -r;
    rl = -rl;
  }
  long double jf;
  const int j = static_cast<int>(nearestInt(r * kInvPi64, &jf));
  long double v;
  if (j == 0) {
    const long double r2 = r * r;
    if (!odd) {
      v = r + (rl + r * r2 * horner(kTanPT, r2));
    } else {
      const long double inv = 1.0L / r;
      v = -inv + (rl * inv * inv + r * horner(kTanPG, r2));
    }
  } else {
    // t = r - j pi/64, exact in its first difference (j pi/64 and r within a factor 2).
    const long double t = ((r - jf * kPi64Hi) - jf * kPi64Lo) + rl;
    const long double t2 = t * t;
    const long double tau = t + t * t2 * horner(kTanPT, t2);
    const long double tt = static_cast<long double>(kTanTT[j][0]) + kTanTT[j][1];
    const long double gg = static_cast<long double>(kTanGG[j][0]) + kTanGG[j][1];
    const long double tg = static_cast<long double>(kTanTG[j][0]) + kTanTG[j][1];
    v = odd ? gg + tg * tau / (tt + tau) : tt + tg * tau / (-gg - tau);
  }
  return neg ? -v : v;
}

}  // namespace

int32_t reducePi04l(long double x, int32_t parity, double out[2]) {
  int n;
  parity &= 1;
  const Reduced red = fieldsOf(x).e() < 0x401D ? reduceSmall(x, parity, &n) : reduceHuge(x, parity, &n);
  const long double big = red.r * 6144.0L;
  const long double head = (red.r + big) - big;
  out[0] = static_cast<double>(head);
  out[1] = static_cast<double>((red.r - head) + red.rl);
  return static_cast<int32_t>(static_cast<uint32_t>(n) + static_cast<uint32_t>(parity));
}

long double sinl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) return f.nan() ? x * 1.0L : defaultNaN();
  if (e < 0x3FFA) return sinSmall(x, e);
  const Reduced red = reduceAbs(withSign(x, f.neg()));
  const long double v = (red.q & 1) ? cosPoly(red.r, red.rl) : sinPoly(red.r, red.rl);
  return withSign(v, ((red.q & 2) != 0) != f.neg());
}

long double cosl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) return f.nan() ? x * 1.0L : defaultNaN();
  if (e < 0x3FFA) return cosSmall(x, e);
  const Reduced red = reduceAbs(withSign(x, f.neg()));
  const long double v = (red.q & 1) ? sinPoly(red.r, red.rl) : cosPoly(red.r, red.rl);
  return withSign(v, red.q == 1 || red.q == 2);
}

void sincosl(long double x, long double* sinOut, long double* cosOut) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) {
    *sinOut = *cosOut = f.nan() ? x * 1.0L : defaultNaN();
    return;
  }
  if (e < 0x3FFA) {
    *sinOut = sinSmall(x, e);
    *cosOut = cosSmall(x, e);
    return;
  }
  const Reduced red = reduceAbs(withSign(x, f.neg()));
  const long double s = sinPoly(red.r, red.rl), c = cosPoly(red.r, red.rl);
  *sinOut = withSign((red.q & 1) ? c : s, ((red.q & 2) != 0) != f.neg());
  *cosOut = withSign((red.q & 1) ? s : c, red.q == 1 || red.q == 2);
}

long double tanl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  if (e == 0x7FFF) return f.nan() ? x * 1.0L : defaultNaN();
  if (e >= 0x3FF5) {
    const Reduced red = reduceAbs(withSign(x, f.neg()));
    return withSign(tanReduced(red.r, red.rl, (red.q & 1) != 0), f.neg());
  }
  const long double x2 = x * x;
  if (e >= 0x3FF3) return x + x * x2 * horner(kTanP1, x2);
  if (e >= 0x3FEC) return x + x * x2 * (kTanP1[0] + x2 * kTanP1[1]);
  if (e >= 0x3FB4) return x + x * x2 * kTanP1[0];
  if (x == 0.0L) return x;
  if (e == 0) return x + smallValue(f.neg()) * smallValue(false);
  return (x * pow2(75) + x) * pow2(-75);
}

// ---- atan2 ------------------------------------------------------------------------------------------------

namespace {

inline long double theta(int j, long double plus) {
  return static_cast<long double>(kAtanlTable128[j][0]) + (static_cast<long double>(kAtanlTable128[j][1]) + plus);
}

inline long double atanPoly(long double t) {
  const long double t2 = t * t;
  return t + t * t2 * horner(kAtanP, t2);
}

// (a - b c) / (b + a c) for c = j/128, the numerator exact: b is cut to 55 bits so b_h c is exact, and
// a - b_h c cancels exactly (a/b lies within 1/256 of c).
inline long double reducedRatio(long double a, long double b, long double c) {
  const long double big = b * 512.0L;
  const long double bh = (b + big) - big;
  const long double num = (a - bh * c) - (b - bh) * c;
  return num / (b + a * c);
}

}  // namespace

long double atan2l(long double y, long double x) {
  Fields fy = fieldsOf(y), fx = fieldsOf(x);
  const bool sy = fy.neg(), sx = fx.neg();
  if (fy.nan() || fx.nan()) return y * x;
  const bool yInf = fy.e() == 0x7FFF, xInf = fx.e() == 0x7FFF;
  if (y == 0.0L) {
    if (sx) return withSign(kPiL, sy) - smallValue(sy);
    return y;  // +-0 for x > 0 or x = +0
  }
  if (x == 0.0L) return withSign(kPi2L, sy) - smallValue(sy);
  if (yInf) {
    if (!xInf) return withSign(kPi2L, sy) - smallValue(sy);
    return withSign(sx ? kPi34L : kPi4L, sy) - smallValue(sy);
  }
  if (xInf) return sx ? withSign(kPiL, sy) - smallValue(sy) : withSign(0.0L, sy);
  long double ay = withSign(y, sy), ax = withSign(x, sx);
  // Keep the quotients and products inside the range (subnormals become normal).
  if (fy.e() < 0x2000 || fx.e() < 0x2000) {
    ay *= pow2(8192);
    ax *= pow2(8192);
  } else if (fy.e() > 0x5FFE && fx.e() > 0x5FFE) {
    ay *= pow2(-8192);
    ax *= pow2(-8192);
  }
  const int d = static_cast<int>(fieldsOf(ay).e()) - static_cast<int>(fieldsOf(ax).e());
  long double v;
  if (d >= -12 && d <= 12) {
    const bool steep = ay > ax;
    const long double a = steep ? ax : ay, b = steep ? ay : ax;
    long double jf;
    const int j = static_cast<int>(nearestInt(a / b * 128.0L, &jf));
    const long double p = atanPoly(reducedRatio(a, b, jf * 0.0078125L));
    if (!steep) v = sx ? theta(512 - j, -p) : theta(j, p);
    else v = sx ? theta(256 + j, p) : theta(256 - j, -p);
  } else if (d < 0) {  // |y| far below |x|
    const long double p = atanPoly(ay / ax);
    v = sx ? theta(512, -p) : p;
  } else {  // |x| far below |y|
    const long double p = atanPoly(ax / ay);
    v = theta(256, sx ? p : -p);
  }
  return withSign(v, sy);
}

long double atanl(long double x) {
  const Fields f = fieldsOf(x);
  const unsigned e = f.e();
  const bool neg = f.neg();
  if (f.nan()) return x * 1.0L;
  if (e >= 0x3FFF + 65) return withSign(kPi2L, neg) - smallValue(neg);  // |x| >= 2^65, infinities
  const long double ax = withSign(x, neg);
  if (e >= 0x3FFF + 11) {  // 2048 <= |x| < 2^65: pi/2 + t - t^3/3 + t^5/5 with t = -1/|x|, terms as needed
    const long double t = -1.0L / ax, t2 = t * t;
    long double s = t;
    if (e < 0x400E) s = t + t * t2 * (kAtanP[0] + t2 * kAtanP[1]);
    else if (e < 0x4018) s = t + t * t2 * kAtanP[0];
    return withSign(theta(256, s), neg);
  }
  if (e >= 0x3FF8) {  // 2^-7 <= |x| < 2048: the table angle of the nearest j/128 (of 1/|x| above 1)
    long double jf;
    long double v;
    if (e < 0x3FFF) {
      const int j = static_cast<int>(nearestInt(ax * 128.0L, &jf));
      v = theta(j, atanPoly(reducedRatio(ax, 1.0L, jf * 0.0078125L)));
    } else {
      const int j = static_cast<int>(nearestInt(128.0L / ax, &jf));
      v = theta(256 - j, -atanPoly(reducedRatio(1.0L, ax, jf * 0.0078125L)));
    }
    return withSign(v, neg);
  }
  const long double x2 = x * x;
  if (e >= 0x3FF3) return x + x * x2 * horner(kAtanP, x2);
  if (e >= 0x3FED) return x + x * x2 * (kAtanP[0] + x2 * kAtanP[1]);
  if (e >= 0x3FB4) return x + x * x2 * kAtanP[0];
  if (x == 0.0L) return x;
  if (e == 0) return x - smallValue(neg) * smallValue(false);
  return (x * pow2(75) - x) * pow2(-75);
}

}  // namespace xl
}  // namespace vm
WYQ_NS_END
