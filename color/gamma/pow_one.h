// x^y in single precision through a double-precision evaluation rounded once: log2 x from a 65-entry table
// at the nearest multiple of 1/64 of the significand and a quartic in u = log2(e)·(m / (1 + k/64) − 1);
// 2^(y log2 x) from a rounding shift to multiples of 1/32, a 32-entry table and a cubic. The result is the
// correctly rounded power in nearly all cases and within one unit in the last place always; the special
// values are those of the IEEE 754 pow operation.
//
// Paths: a positive normal x takes the main path; while c = b + E_y − 97 (b the top bit of |e|) lies in
// 0 … 34, |y log2 x| stays below about 64 and nothing can overflow; otherwise the slow path decides
// 1, ±0, ±infinity or evaluates with the final rounding producing the overflow or underflow. Zero,
// subnormal, negative, infinite and NaN bases take the special path, a subnormal scaled by 2^64 first.
#ifndef WYQ_COLOR_GAMMA_POW_ONE_H
#define WYQ_COLOR_GAMMA_POW_ONE_H

#include <stdint.h>

#include "color/gamma/pow_one_tables.h"
#include "frame/export.h"

WYQ_NS_BEGIN
namespace color {
namespace powone {

inline uint32_t fb(float x) { return __builtin_bit_cast(uint32_t, x); }
inline float bf(uint32_t u) { return __builtin_bit_cast(float, u); }
inline uint64_t db(double x) { return __builtin_bit_cast(uint64_t, x); }
inline double bd(uint64_t u) { return __builtin_bit_cast(double, u); }

constexpr float kInf = __builtin_inff();
inline float quietNaN(float x) { return bf(fb(x) | 0x00400000u); }

// 0: not an integer; 1: an odd integer; 2: an even integer (y finite and non-zero).
inline int integerClass(uint32_t yb) {
  const int E = static_cast<int>((yb >> 23) & 0xFF) - 127;
  const uint32_t mant = (yb & 0x007FFFFFu) | 0x00800000u;
  if (E < 0) return 0;
  if (E > 23) return 2;
  const uint32_t frac = E == 23 ? 0u : mant & ((1u << (23 - E)) - 1u);
  if (frac) return 0;
  return (mant >> (23 - E)) & 1u ? 1 : 2;
}

// The log and the exponential of the main path; `bits` the pattern of a positive normal value (or the
// scaled subnormal), `eLow` the scaling to take back from the exponent.
struct Log2 {
  double L, P;
  int e;
};
inline Log2 log2Of(uint32_t bits, int eLow) {
  const double m = bd((static_cast<uint64_t>(bits & 0x007FFFFFu) << 29) | 0x3FF0000000000000ull);
  const uint32_t top7 = (bits >> 16) & 0x7Fu;
  const int k = static_cast<int>((top7 + 1) >> 1);
  const int e = static_cast<int>((bits >> 23) & 0xFF) - 127 - eLow + (top7 >= 63 ? 1 : 0);
  const double r = kPowOneRcpLog2e[k];
  const double rHi = bd(db(r) & ~((uint64_t(1) << 26) - 1));
  const double rLo = r - rHi;
  const double u = m * rLo + (rHi * m - 1.4426950408889634);
  const double L = (kPowOneLog2[k] + u) + static_cast<double>(e);
  const double u2 = u * u;
  const double P = (u2 * u2) * (0.04616701971661669 * u + -0.08325616299723237) +
                   u2 * (0.16015100463940046 * u + -0.34657359027997264);
  return {L, P, e};
}

// 2^(Y (L + P)) with the sign given, rounded once to single precision. |Y L| below 2^10 keeps the power of
// two a normal double.
inline float exp2Of(double Y, const Log2& lg, bool negative) {
  constexpr double shifter = 211106232532992.0;  // 3·2^46: rounds to a multiple of 1/32
  const double YL = Y * lg.L;
  const double s = YL + shifter;
  const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(db(s)));
  const double kq = s - shifter;
  const double g = (YL - kq) + Y * lg.P;
  const double T = kPowOneExp2[n & 31];
  const uint64_t ex = static_cast<uint64_t>((n >> 5) + 1023) << 52;
  const double S = bd(ex | (negative ? 0x8000000000000000ull : 0));
  const double Q = (0.6931471805599453 + 0.2402265069591007 * g) +
                   (g * g) * (0.055504108664821576 + 0.009618129107628477 * g);
  return static_cast<float>(T * S + Q * ((g * T) * S));
}

inline int topBit(int e) {
  uint32_t a = static_cast<uint32_t>(e < 0 ? -e : e);
  int b = 0;
  while (a >>= 1) ++b;
  return b;
}

// Infinite or NaN exponent, x not NaN.
inline float infiniteExponent(float x, uint32_t yb) {
  if ((yb & 0x7FFFFFFFu) > 0x7F800000u) return quietNaN(bf(yb));
  const float ax = bf(fb(x) & 0x7FFFFFFFu);
  const bool yNeg = yb >> 31;
  if (ax == 0.0f) return yNeg ? kInf : 0.0f;
  if (x == -1.0f) return 1.0f;
  if (!yNeg) return ax >= 1.0f ? kInf : 0.0f;
  return ax >= 1.0f ? 0.0f : kInf;
}

// x = ±0, y finite and non-zero.
inline float zeroBase(uint32_t xb, uint32_t yb) {
  const bool negZero = xb >> 31, oddY = integerClass(yb) == 1, yNeg = yb >> 31;
  if (yNeg) return negZero && oddY ? -kInf : kInf;
  return negZero && oddY ? -0.0f : 0.0f;
}

// |x|^y for a positive normal (or scaled) |x| pattern, negative when `negative`.
inline float mainPath(uint32_t bits, int eLow, float y, bool negative) {
  const uint32_t yb = fb(y);
  const Log2 lg = log2Of(bits, eLow);
  const int Ey = static_cast<int>((yb >> 23) & 0xFF);
  const int c = topBit(lg.e) + Ey - 97;
  if (c >= 0 && c <= 34) return exp2Of(static_cast<double>(y), lg, negative);
  // Slow path.
  const float one = negative ? -1.0f : 1.0f;
  if (bits == 0x3F800000u && eLow == 0) return one;
  if ((yb & 0x7F800000u) == 0x7F800000u) return infiniteExponent(bf(bits), yb);
  if ((yb & 0x7FFFFFFFu) == 0) return 1.0f;
  if (c < 0) return one;
  const double Y = static_cast<double>(y);
  if (c <= 37) return exp2Of(Y, lg, negative);
  const double ax = eLow ? 0.0 : static_cast<double>(bf(bits));
  if (ax >= 0.5 && ax < 2.0) {
    if (ax == 1.0) return one;
    const double YL = Y * lg.L;
    if ((YL < 0 ? -YL : YL) < 256.0) return exp2Of(Y, lg, negative);
  }
  const bool small = ax < 1.0, yNeg = yb >> 31;
  if (small != yNeg) return negative ? -0.0f : 0.0f;
  return negative ? -kInf : kInf;
}

}  // namespace powone

inline float wyqsPowOneF(float x, float y) {
  using namespace powone;
  const uint32_t xb = fb(x), yb = fb(y);
  if (xb - 0x00800000u < 0x7F000000u) return mainPath(xb, 0, y, false);  // positive normal
  // Special path.
  if (y == 1.0f) return (xb & 0x7FFFFFFFu) > 0x7F800000u ? quietNaN(x) : x;
  const bool xNaN = (xb & 0x7FFFFFFFu) > 0x7F800000u;
  if ((yb & 0x7F800000u) == 0x7F800000u) return xNaN ? quietNaN(x) : infiniteExponent(x, yb);
  if ((yb & 0x7FFFFFFFu) == 0) return 1.0f;
  if (xb == 0) return zeroBase(xb, yb);
  if (xb < 0x00800000u) {  // positive subnormal
    const float scaled = x * 18446744073709551616.0f;
    return mainPath(fb(scaled), 64, y, false);
  }
  if (xb == 0x7F800000u) return (yb >> 31) ? 0.0f : kInf;
  if (xNaN) return quietNaN(x);
  const int cls = integerClass(yb);
  const bool yNeg = yb >> 31;
  if (xb == 0xFF800000u) {
    if (yNeg) return cls == 1 ? -0.0f : 0.0f;
    return cls == 1 ? -kInf : kInf;
  }
  if (cls == 0) {
    if (xb == 0x80000000u) return yNeg ? kInf : 0.0f;
    return bf(0x7FC00000u);
  }
  if (xb == 0x80000000u) return zeroBase(xb, yb);
  const uint32_t ab = xb & 0x7FFFFFFFu;
  if (ab < 0x00800000u) return mainPath(fb(bf(ab) * 18446744073709551616.0f), 64, y, cls == 1);
  return mainPath(ab, 0, y, cls == 1);
}

}  // namespace color
WYQ_NS_END

#endif
