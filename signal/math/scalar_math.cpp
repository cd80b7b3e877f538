// Absolute value, floor, ceiling, square root, exponent and natural logarithm of one value.
//
// Each helper is a short straight-line path with at most one table lookup. The exact ones (floor, ceiling,
// absolute value, square root) work on bits or on the hardware instruction; the exponent and logarithm
// reduce against a table and evaluate a short polynomial in double, with the exponent's results beyond
// the normal range formed once in x87 extended precision and rounded to double a single time.
#include <stdint.h>

#include "signal/math/log_lanes.h"
#include "signal/math/scalar_math.h"
#include "signal/math/scalar_math_detail.h"
#include "signal/math/scalar_math_tables.h"

WYQ_NS_BEGIN

using namespace scalar_detail;

namespace {

constexpr double kRound52 = 6755399441055744.0;  // 1.5*2^52: adding it rounds to an integer

double ownsFloorOne(double x) {
  const uint64_t b = bitsOf(x);
  const uint32_t e = static_cast<uint32_t>(b >> 52) & 0x7ff;
  if (e >= 0x433) return x + 0.0;                // integral, infinite or NaN (quieted)
  if (e == 0x432) return (b & 1) ? x - 0.5 : x;  // a multiple of 0.5
  if (e < 0x3ff) {                               // |x| < 1
    if (!(b & kSignBit)) return 0.0;
    return (b << 1) == 0 ? -0.0 : -1.0;
  }
  const double t = (kRound52 + x) - kRound52;
  return x < t ? t - 1.0 : t;
}

double ownsCeilOne(double x) {
  const uint64_t b = bitsOf(x);
  const uint32_t e = static_cast<uint32_t>(b >> 52) & 0x7ff;
  if (e >= 0x433) return x + 0.0;
  if (e == 0x432) return (b & 1) ? x + 0.5 : x;
  if (e < 0x3ff) {
    if (b & kSignBit) return -0.0;
    return b == 0 ? 0.0 : 1.0;
  }
  const double t = (kRound52 + x) - kRound52;
  return x > t ? t + 1.0 : t;
}

float ownsFloorOneF(float x) {
  const uint32_t a = bitsOfF(x);
  const uint32_t mag = a & 0x7fffffffu;
  if (mag >= 0x4b000000u) return x + 0.0f;  // |x| >= 2^23, infinite or NaN
  if (mag < 0x3f800000u) {
    if (!(a & 0x80000000u)) return 0.0f;
    return mag == 0 ? -0.0f : -1.0f;
  }
  const int s = static_cast<int>(mag >> 23) - 127;  // 0..22
  // The mask keeps sign, exponent and the s integral mantissa bits (arithmetic shift of the sign).
  const uint32_t mask = static_cast<uint32_t>(static_cast<int32_t>(0xff800000u) >> s);
  const uint32_t unit = 0x00800000u >> s;
  uint32_t t = a & mask;
  if ((a & 0x80000000u) && t != a) t += unit;  // a carry into the exponent is the right result
  return fromBitsF(t);
}

double ownsSqrtOne(double x) {
  if ((bitsOf(x) & ~kSignBit) > kInfBits) return x + x;
  // The instruction gives -0 for -0 and the default NaN with the invalid flag for other negatives.
  return simd::sqrtOf(x);
}

float ownsSqrtOneF(float x) {
  if ((bitsOfF(x) & 0x7fffffffu) > 0x7f800000u) return x + x;
  return simd::sqrtOf(x);
}

// e^x = 2^m * 2^(j/64) * e^r, n = 64m + j the integer nearest x*64/ln2, |r| <= ln2/128.
double ownsExpOne(double x) {
  const uint64_t b = bitsOf(x);
  const uint32_t e = static_cast<uint32_t>(b >> 52) & 0x7ff;
  if (e < 0x3c9) return 1.0 + x;  // |x| < 2^-54
  if (e > 0x408) {                // |x| >= 1024
    if ((b & ~kSignBit) > kInfBits) return x + x;
    if ((b & ~kSignBit) == kInfBits) return (b & kSignBit) ? 0.0 : x;
    if (b & kSignBit) return unfused(0x1p-1022) * 0x1p-1022;        // +0, underflow
    return unfused(0x1.fffffffffffffp+1023) * 0x1.fffffffffffffp+1023;  // +inf, overflow
  }
  constexpr double kInvL = 0x1.71547652b82fep+6;  // 64/ln2
  constexpr double kL1 = 0x1.62e42fefa0000p-7;    // ln2/64, trailing zeros make n*kL1 exact
  constexpr double kL2 = 0x1.cf79abc9e3b3ap-46;
  constexpr double kC2 = 0x1.ffffffffffffep-2, kC3 = 0x1.5555555548ba1p-3, kC4 = 0x1.55555555b9e25p-5,
                   kC5 = 0x1.11115c090cf0fp-7, kC6 = 0x1.6c15ce3289860p-10;
  const double t = x * kInvL + kRound52;
  const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(bitsOf(t)));
  const double dn = static_cast<double>(n);
  const double r = (x - dn * kL1) - dn * kL2;
  const int j = n & 63;
  const int m = n >> 6;
  const double r2 = r * r, r3 = r2 * r, r5 = r3 * r2;
  const double p = ((r + scalar_tables::kExp64[j].lo) + r5 * (kC5 + kC6 * r)) + r3 * (kC3 + kC4 * r) + kC2 * r2;
  const uint64_t mant = scalar_tables::kExp64[j].mant;
  if (m >= -894 && m <= 1022) {
    const double s = fromBits((static_cast<uint64_t>(m + 1023) << 52) | mant);
    return s + p * s;
  }
  // Near or beyond the ends of the range: scale in two halves in extended precision so that overflow,
  // subnormal placement and underflow come from the one final rounding to double.
  X87Extended guard;
  const int m1 = m >> 1, m2 = m - m1;
  const double s1 = fromBits((static_cast<uint64_t>(m1 + 1023) << 52) | mant);
  const long double v = (static_cast<long double>(s1) + static_cast<long double>(p) * s1) *
                        static_cast<long double>(pow2(m2));
  return static_cast<double>(v);
}

// e^x for a float, in double: 2^m * 2^(j/256) * 2^(f/256), n = 256m + j nearest x*256/ln2.
float ownsExpOneF(float x) {
  const uint32_t a = bitsOfF(x) & 0x7fffffffu;
  if (a < 0x31800000u) return x + 1.0f;  // |x| < 2^-28
  if (a >= 0x43000000u) {                // |x| >= 128, infinite or NaN
    if (bitsOfF(x) == 0xff800000u) return 0.0f;
    if (a >= 0x7f800000u) return x + x;
    if (x < 0.0f) return unfused(0x1p-126f) * 0x1p-126f;
    return unfused(0x1p127f) * 0x1p127f;
  }
  constexpr double kInvL = 0x1.71547652b82fep+8;  // 256/ln2
  constexpr double kC1 = 0x1.62e42fefa72c5p-9, kC2 = 0x1.ebfbdff82c58ep-19;
  const double t = static_cast<double>(x) * kInvL;
  const double dn = (t + kRound52) - kRound52;
  const double f = t - dn;
  const int32_t n = static_cast<int32_t>(dn);
  const int j = n & 255, m = n >> 8;
  const double s = fromBits(bitsOf(scalar_tables::kExpF256[j]) + (static_cast<uint64_t>(static_cast<int64_t>(m)) << 52));
  const float r = static_cast<float>(s * ((1.0 + kC1 * f) + kC2 * f * f));
  if (a >= 0x42ad496bu && (bitsOfF(r) & 0x7fffffffu) == 0x7f800000u) return unfused(0x1p127f) * 0x1p127f;
  return r;
}

// ln x = k*ln2 + ln(1/r) + ln(1 + u), x = 2^k*m, r = 0.5 + j/256 near 1/m, u = r*m - 1 (log_lanes.h has the
// steps after the table row, which the lanes share).
double ownsLogOne(double x) {
  uint64_t b = bitsOf(x);
  int k = 0;
  const uint32_t h16 = static_cast<uint32_t>(b >> 48);
  if (h16 < 0x0010 || h16 >= 0x7ff0) {
    if ((b & ~kSignBit) > kInfBits) return x + x;
    if (b == kInfBits) return x;
    if ((b & ~kSignBit) == 0) return -1.0 / unfused(0.0);  // -inf, division by zero
    if (b & kSignBit) return unfused(0.0) * kInf;          // default NaN, invalid
    x *= 0x1p128;                                         // positive subnormal
    b = bitsOf(x);
    k = -128;
  }
  k += static_cast<int>(b >> 52) - 1023;
  const double m = fromBits((b & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  // m truncated to float, its reciprocal estimate rounded to 8 significant bits.
  const float mf = fromBitsF(static_cast<uint32_t>(((b & 0x000fffffffffffffull) >> 29) | 0x3f800000u));
  const uint32_t rb = (bitsOfF(rcpEstimate(mf)) + 0x8000u) & 0xffff0000u;
  const double r = static_cast<double>(fromBitsF(rb));
  const int j = static_cast<int>((rb >> 16) & 0xff);
  const double mHi = fromBits(bitsOf(m) & 0xffffe00000000000ull);
  const scalar_tables::Pair& row = scalar_tables::kLog129[j];
  return log_lanes::logFromParts(static_cast<double>(k), m, mHi, r, row.hi, row.lo);
}

}  // namespace

double wyqsFabsOne(double x) { return fromBits(bitsOf(x) & ~kSignBit); }
double wyqsFloorOne(double x) { return ownsFloorOne(x); }
float wyqsFloorOneF(float x) { return ownsFloorOneF(x); }
double wyqsCeilOne(double x) { return ownsCeilOne(x); }
double wyqsSqrtOne(double x) { return ownsSqrtOne(x); }
float wyqsSqrtOneF(float x) { return ownsSqrtOneF(x); }
double wyqsExpOne(double x) { return ownsExpOne(x); }
float wyqsExpOneF(float x) { return ownsExpOneF(x); }
double wyqsLogOne(double x) { return ownsLogOne(x); }

WYQ_NS_END
