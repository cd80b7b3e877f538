// The nearest integer of float lanes, halves to even, whatever the caller's rounding mode: for kernels that
// pick a sample by position (the volume remap's and warp's nearest voxel). Beside the layer's header, so that a change
// to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_NEAREST_EVEN_H
#define WYQ_SIMD_NEAREST_EVEN_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Lane j: the integer nearest x[j], a half to the even neighbour, as int32, for |x[j]| < 2^31 (other lanes
// are unspecified). The same value, and the same precision flag (raised where a lane is not integral), as
// truncating, taking the exact fraction x − trunc(x) and stepping by one past ±0.5 or at an odd ±0.5.
// From SSE4.1 on ROUNDPS in its fixed nearest mode (not the MXCSR one) rounds, and the truncation of the
// integral result is exact; the builds without it take those truncation steps lane by lane.
template <class V, std::enable_if_t<!std::is_arithmetic_v<V> && !kIsPack<V>, int> = 0>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> nearestEvenToInt32(V x) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float>, "float lanes");
#if defined(__SSE4_1__)
  if constexpr (sizeof(V) == 32)
    return truncToInt32(fromNat<V>(_mm256_round_ps(nat(x), _MM_FROUND_TO_NEAREST_INT)));
  else
    return truncToInt32(fromNat<V>(_mm_round_ps(nat(x), _MM_FROUND_TO_NEAREST_INT)));
#else
  using I = Vec<int32_t, sizeof(V)>;
  const I t = truncToInt32(x);
  const V f = x - toFloat(t), half = splat<V>(0.5f);
  const I odd = -(t & splat<I>(1));
  // Comparison masks are −1 where true: t − up + down.
  const I up = reinterpret_cast<I>(f > half) | (reinterpret_cast<I>(f == half) & odd);
  const I down = reinterpret_cast<I>(f < -half) | (reinterpret_cast<I>(f == -half) & odd);
  return (t - up) + down;
#endif
}

// One float or double position the same way, without a branch from SSE4.1 on (ROUNDSS / ROUNDSD in the
// fixed nearest mode, then the exact truncation).
template <class F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
WYQ_SIMD_INLINE int32_t nearestEvenToInt32(F x) {
#if defined(__SSE4_1__)
  if constexpr (std::is_same_v<F, float>) {
    const __m128 v = _mm_set_ss(x);
    return _mm_cvttss_si32(_mm_round_ss(v, v, _MM_FROUND_TO_NEAREST_INT));
  } else {
    const __m128d v = _mm_set_sd(x);
    return _mm_cvttsd_si32(_mm_round_sd(v, v, _MM_FROUND_TO_NEAREST_INT));
  }
#else
  const int32_t t = static_cast<int32_t>(x);
  const F f = x - static_cast<F>(t);
  if (f > F(0.5) || (f == F(0.5) && (t & 1))) return t + 1;
  if (f < F(-0.5) || (f == F(-0.5) && (t & 1))) return t - 1;
  return t;
#endif
}

}  // namespace simd
WYQ_NS_END

#endif
