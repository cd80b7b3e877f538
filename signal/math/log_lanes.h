// The natural logarithm of wyqsLogOne (scalar_math.cpp) a register at a time, inline, for kernels that
// take the logarithms of many values: ln x = k*ln2 + ln(1/r) + ln(1 + u), x = 2^k*m, r = 0.5 + j/256 near
// 1/m (the reciprocal estimate of m rounded to 8 bits), u = r*m - 1. The scalar function and the lanes share
// the steps after the table row, so every lane has the scalar bits.
#ifndef WYQ_SIGNAL_LOG_LANES_H
#define WYQ_SIGNAL_LOG_LANES_H

#include <stdint.h>

#include "signal/math/scalar_math_tables.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace log_lanes {

// The steps after the table row, for one value (V double) or a register of them, each lane the same
// operations in the same order. m is split so that r*mHi is exact (r has 8 significant bits, mHi 20);
// hi + lo is -ln r, hi a multiple of 2^-42, so that dk*ln2Hi + hi is exact for every exponent k of a double.
template <class V>
WYQ_SIMD_INLINE V logFromParts(V dk, V m, V mHi, V r, V hi, V lo) {
  const V mLo = m - mHi;
  const V u = (r * mHi - 1.0) + r * mLo;
  constexpr double kLn2Hi = 0x1.62e42fefa3800p-1, kLn2Lo = 0x1.ef35793c76730p-45;
  constexpr double kP6 = -0x1.5555e3d6fb175p-3;
  const V u2 = u * u, u3 = u2 * u, u4 = u2 * u2;
  const V p = (u4 * ((0.2 * u + kP6 * u2) + (1.0 / 7.0) * u3)) + (u2 * (((1.0 / 3.0) * u - 0.5) - 0.25 * u2));
  const V a = dk * kLn2Hi + hi;
  const V bb = a + u;
  return bb + ((((u - (bb - a)) + dk * kLn2Lo) + lo) + p);
}

// ln of a register of positive normal doubles (the range check is the caller's): wyqsLogOne's steps on the
// bits of the double lanes. m truncated to float converts exactly, so the float estimate's lanes are the
// scalar one's; its rounding to 8 bits (+2^15 and the mask on the float's bits) is +2^44 and the mask on the
// widened double's, whose low 29 mantissa bits are zero, and the table index, the float's bits 16 to 23, is
// the double's bits 45 to 52 (the two exponent biases differ by an even number).
template <class VD>
WYQ_SIMD_INLINE VD logLanes(VD x) {
  using Q = typename simd::Lanes<VD>::U;
  const Q b = simd::as<Q>(x);
  const Q mb = (b & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
  const VD est = simd::rcpEstimateViaFloat(simd::as<VD>(mb & 0xffffffffe0000000ull));
  const Q rb = (simd::as<Q>(est) + (1ull << 44)) & 0xffffe00000000000ull;
  // Each lane's row (hi, lo) loaded whole, and the rows transposed into one register per field.
  const Q j = (rb >> 45) & 0xff;
  using R = simd::Vec<double, 16>;
  static_assert(sizeof(scalar_tables::Pair) == sizeof(R), "rows of two packed doubles");
  const auto row = [&j](int l) { return simd::load<R>(&scalar_tables::kLog129[j[l]]); };
  VD hi, lo;
  if constexpr (simd::Lanes<VD>::kN == 4) {
    const VD a = __builtin_shufflevector(row(0), row(2), 0, 1, 2, 3);
    const VD c = __builtin_shufflevector(row(1), row(3), 0, 1, 2, 3);
    hi = __builtin_shufflevector(a, c, 0, 4, 2, 6), lo = __builtin_shufflevector(a, c, 1, 5, 3, 7);
  } else {
    const VD a = row(0), c = row(1);
    hi = __builtin_shufflevector(a, c, 0, 2), lo = __builtin_shufflevector(a, c, 1, 3);
  }
  // k from the biased exponent placed in the low bits of 2^52: exact.
  const VD dk = simd::as<VD>((b >> 52) | 0x4330000000000000ull) - 0x1.00000000003ffp52;
  return logFromParts(dk, simd::as<VD>(mb), simd::as<VD>(mb & 0xffffe00000000000ull), simd::as<VD>(rb), hi, lo);
}

}  // namespace log_lanes
WYQ_NS_END

#endif
