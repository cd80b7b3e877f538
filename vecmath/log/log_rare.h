// The per-element natural logarithm of the logarithm kernels' rare lanes: ln w in double precision for
// a positive finite w (normal or subnormal), from the 65-row table of reciprocals r_j of 1 + j/64 with
// their logarithms in two parts and a degree-8 polynomial, accurate to far below a double's last bit.
#ifndef WYQ_VECMATH_LOG_LOG_RARE_H
#define WYQ_VECMATH_LOG_LOG_RARE_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/log/ln_tables.h"

WYQ_NS_BEGIN
namespace vm {

// Q(f) = q1 + f (q2 + f (... + f q7)) of ln(1 + f) = f + f^2 Q(f), and its Horner sum down to q2.
inline double logQTail(double f) {
  static constexpr double q[8] = {0,
                                  -0.5,
                                  0x1.5555555555613p-2,
                                  -0x1.0000000000262p-2,
                                  0x1.9999997b36c81p-3,
                                  -0x1.555555228b38fp-3,
                                  0x1.249c02481059dp-3,
                                  -0x1.000b405a2836dp-3};
  double h = q[7];
  for (int k = 6; k >= 2; --k) h = h * f + q[k];
  return h;
}
inline double logQ(double f) { return -0.5 + f * logQTail(f); }

// The two orders in which the table path sums its terms: the float logarithm's (Q(u) u^2 first, then the
// high and low parts of n ln 2 + L_j, then u_hi and u_lo), or the double one-plus logarithm's (the high
// parts with u_hi, then Q(u) u u with the low parts and u_lo).
enum class LogSum { FloatLn, DoubleLog1p };

// ln w, w positive and finite. A subnormal w is scaled by 2^60 first. Near 1 (|w - 1| <= 2^-6.68,
// 0.009765625) the series f + f^2 Q(f); else w = 2^n m, m in [1, 2), j = round(64 (m - 1)),
// u = m r_j - 1 from the split m = m_hi + m_lo (m_hi a multiple of 2^-31), so u_hi is exact.
template <LogSum Order>
inline double logPositive(double w) {
  using simd::bitsOf;
  using simd::doubleOf;
  int correction = 0;
  if ((bitsOf(w) >> 52) == 0) {
    w *= 0x1p60;
    correction = -60;
  }
  const double f = w - 1.0;
  if (__builtin_fabs(f) <= 0.009765625) {
    if (Order == LogSum::FloatLn) return f + (f * f) * logQ(f);
    return f + f * f * logQ(f);
  }
  const uint64_t b = bitsOf(w);
  const double n = static_cast<double>(static_cast<int>(b >> 52) - 1023 + correction);
  const double m = doubleOf((b & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const int j = static_cast<int>(bitsOf(m + 0x1.0000000000040p+46) & 0x7F);  // 2^46 + 1: neighbours 1/64 apart
  const double r = kLogRare[j][0], lhi = kLogRare[j][1], llo = kLogRare[j][2];
  const double ln2hi = kLogRare[64][1], ln2lo = kLogRare[64][2];
  const double mhi = (m + 0x1p21) - 0x1p21, mlo = m - mhi;
  const double uhi = mhi * r - 1.0, ulo = mlo * r, u = uhi + ulo;
  if (Order == LogSum::FloatLn) {
    const double qu2 = ((logQTail(u) * u) + -0.5) * (u * u);
    return (((qu2 + (n * ln2hi + lhi)) + (n * ln2lo + llo)) + uhi) + ulo;
  }
  return ((n * ln2hi + lhi) + uhi) + (logQ(u) * u * u + ((n * ln2lo + llo) + ulo));
}

}  // namespace vm
WYQ_NS_END

#endif
