// The rounded, scaled, limited square root of exact integer values, shared by the integer square roots and
// magnitudes: dst = min(RNE(sqrt(X) * 2^-sf), lim) for X >= 0.
//
// Why double precision is exact here: X is an integer below 2^53 held exactly, and its correctly rounded
// root scaled by a power of two is off by at most 2^-53 relative. A tie (sqrt(X) * 2^-sf = h + 1/2) makes
// X the square of (2h + 1) 2^(sf - 1), an exact double root; otherwise X differs from that square by at
// least 1 (sf >= 1) or 1/4 (sf <= 0), which puts the root at least 1 / (8X) relative away from the half,
// and every X that does not saturate (X 4^-sf below 2^31) is far enough that 2^-53 cannot cross it.
// Rounding: y + 2^52 - 2^52 is RNE(y) for 0 <= y < 2^51 under round-to-nearest, which the caller sets
// for the duration (roundToNearest below).
#ifndef WYQ_SIGNAL_POWER_INT_ROOT_H
#define WYQ_SIGNAL_POWER_INT_ROOT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/fpenv.h"
#include "signal/power/lanes.h"

WYQ_NS_BEGIN
namespace power {

// Round-to-nearest for the duration of the rounded roots; the caller's word comes back whole.
inline FpEnvGuard roundToNearest() { return FpEnvGuard::rounding(0); }

// x[0 .. count) (padded with zeros to whole registers) replaced by min(RNE(sqrt(x) * scale), lim).
inline void roundedRoots(double* x, size_t count, double scale, double lim) {
  using V = FReg<double>;
  constexpr size_t N = simd::Lanes<V>::kN;
  const V s = simd::splat<V>(scale), l = simd::splat<V>(lim), magic = simd::splat<V>(0x1p52);
  for (size_t j = 0; j < count; j += N) {
    const V y = simd::minOf(simd::sqrtOf(simd::load<V>(x + j)) * s, l);
    simd::store(x + j, simd::unfused(y + magic) - magic);
  }
}

// Exact 2^e as a double for -1022 <= e <= 1023.
inline double pow2(int e) { return simd::doubleOf(static_cast<uint64_t>(1023 + e) << 52); }

// Runs the root over a row in staged blocks: value(i) gives the exact X of element i as a double,
// store(i, r) writes the rounded root r (an integer-valued double within [0, lim]).
template <class Value, class Store>
inline void rootRow(size_t n, int32_t sf, double lim, Value value, Store store) {
  const double scale = pow2(-sf);
  stagedBlocks<double>(
      n,
      [&](double* x, double*, size_t i, size_t count) {
        for (size_t j = 0; j < count; ++j) x[j] = value(i + j);
      },
      [&](double* x, double*, size_t i, size_t count) {
        roundedRoots(x, count, scale, lim);
        for (size_t j = 0; j < count; ++j) store(i + j, x[j]);
      });
}

}  // namespace power
WYQ_NS_END

#endif
