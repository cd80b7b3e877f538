// What the logarithm kernels share: the lane test, the reduction of a float to 2^k m with m in
// [2/3, 4/3), exact small integers as doubles, table rows by lane, and the per-element routine of the
// double HA kernels.
#ifndef WYQ_VECMATH_LOG_LOG_COMMON_H
#define WYQ_VECMATH_LOG_LOG_COMMON_H

#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/harness.h"
#include "vecmath/root/rsqrt.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {

// Positive normal finite lanes (NaNs excluded).
template <class V>
inline auto positiveNormal(V x) {
  using T = typename simd::Lanes<V>::T;
  return (x >= simd::splat<V>(std::numeric_limits<T>::min())) & (x <= simd::splat<V>(std::numeric_limits<T>::max()));
}

// k and r = m - 1 of x = 2^k m, m in [2/3, 4/3): t = bits - bits(2/3), k = t >> 23, m's pattern
// (t AND 0x007FFFFF) + bits(2/3).
template <class V>
inline void reduceSingle(V x, V& k, V& r) {
  using I = typename simd::Lanes<V>::Mask;
  const I t = reinterpret_cast<I>(reinterpret_cast<typename simd::Lanes<V>::U>(x) - 0x3F2AAAABu);
  k = simd::toFloat(t >> 23);
  r = reinterpret_cast<V>((t & 0x007FFFFF) + 0x3F2AAAAB) - 1.0f;
}

// n as a double for 0 <= n < 2^51: the pattern of 1.5 * 2^52 plus n, less 1.5 * 2^52 (+ the offset).
template <class V, class Q>
inline V exactDouble(Q n, double offset) {
  return reinterpret_cast<V>(n + 0x4338000000000000u) - (0x1.8p52 + offset);
}

template <class Q>
inline auto gatherRow(const double* table, Q index) {
  return simd::gather(table, reinterpret_cast<simd::Vec<int64_t, sizeof(Q)>>(index));
}

// The per-element routine of the double HA logarithms (F::eval(x, less)): positive normal numbers by
// the block formula, positive subnormals scaled by 2^52 with F::kSubnormalLess subtracted, +-0 -inf (18),
// negative numbers and -inf the default NaN (19), +inf and NaNs written as they are.
template <class F>
int32_t logDoubleScalar(const double* p, double* r) {
  const double x = simd::ld<double>(p);
  switch (classify(x)) {
    case Cls::PosNormal:
      *r = viaLane(x, [](auto v) { return F::eval(v, 0.0); });
      return 0;
    case Cls::PosSubnormal:
      *r = viaLane(x * 0x1p52, [](auto v) { return F::eval(v, F::kSubnormalLess); });
      return 0;
    case Cls::PosInf:
    case Cls::NaN:
      *r = x;  // a NaN as it is, payload and signalling bit kept
      return 0;
    case Cls::Zero:
      *r = -std::numeric_limits<double>::infinity();
      return WarnSingularity;
    case Cls::Negative:
      break;
  }
  *r = defaultNaN<double>();
  return WarnDomain;
}

}  // namespace vm
WYQ_NS_END

#endif
