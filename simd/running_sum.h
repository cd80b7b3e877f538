// Running sums of 32-bit integer lanes, for prefix-sum rows (integral images). On the vector layer of
// simd.h; kept apart so that only the kernels that take running sums include it.
#ifndef WYQ_SIMD_RUNNING_SUM_H
#define WYQ_SIMD_RUNNING_SUM_H

#include <utility>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Lane j of runningSum(x) holds x_0 + ... + x_j of the 32-bit lanes, wrapping modulo 2^32 (two shifted
// additions per 128-bit half, then the low half's total carried into the high half); lastLane(x) holds
// x's last lane in every lane.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V runningSum(V x) {
  static_assert(sizeof(typename Lanes<V>::T) == 4 && std::is_integral_v<typename Lanes<V>::T>, "32-bit integer lanes");
  if constexpr (sizeof(V) == 32) {
    __m256i v = nat(x);
    v = _mm256_add_epi32(v, _mm256_slli_si256(v, 4));
    v = _mm256_add_epi32(v, _mm256_slli_si256(v, 8));
    // Zero in the low half, the low half in the high half: lane 3 of that is the low half's total.
    const __m256i low = _mm256_permute2x128_si256(v, v, 0x08);
    return fromNat<V>(_mm256_add_epi32(v, _mm256_shuffle_epi32(low, 0xFF)));
  } else {
    __m128i v = nat(x);
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    return fromNat<V>(_mm_add_epi32(v, _mm_slli_si128(v, 8)));
  }
}
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V lastLane(V x) {
  static_assert(sizeof(typename Lanes<V>::T) == 4 && std::is_integral_v<typename Lanes<V>::T>, "32-bit integer lanes");
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_permutevar8x32_epi32(nat(x), _mm256_set1_epi32(7)));
  else return fromNat<V>(_mm_shuffle_epi32(nat(x), 0xFF));
}

namespace detail {
// x plus x moved up by S, 2S, 4S ... lanes (zeros shifted in), while the shift stays inside the register.
template <int K, int L, class V, int... J>
WYQ_SIMD_INLINE V shiftUpLanes(V x, std::integer_sequence<int, J...>) {
  return __builtin_shufflevector(x, V{}, (J >= K ? J - K : L)...);
}
template <int S, int L, class V, int... J>
WYQ_SIMD_INLINE V shiftedSums(V x, std::integer_sequence<int, J...> seq) {
  x += shiftUpLanes<S, L>(x, seq);
  if constexpr (2 * S < L) x += shiftUpLanes<2 * S, L>(x, seq);
  if constexpr (4 * S < L) x += shiftUpLanes<4 * S, L>(x, seq);
  return x;
}
template <int S, int L, class V, int... J>
WYQ_SIMD_INLINE V carryLanes(V p, std::integer_sequence<int, J...>) {
  return __builtin_shufflevector(p, p, (L - S + J % S)...);
}
}  // namespace detail

// Running sums of S interleaved channels (stride S lanes, S <= lanes): lane j of runningSumStride<S>(x)
// holds x_j + x_(j-S) + x_(j-2S) + ... down to lane j mod S, wrapping modulo 2^32. carryStride<S>(p)
// puts in lane j the lane of p that ends lane j's chain one register back, lanes - S + (j mod S): the
// previous register's last sum of the same channel. So with registers of consecutive lanes,
// runningSumStride<S>(x) + carryStride<S>(previous result) continues the channels' running sums.
template <int S, class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V runningSumStride(V x) {
  static_assert(sizeof(typename Lanes<V>::T) == 4 && std::is_integral_v<typename Lanes<V>::T>, "32-bit integer lanes");
  constexpr int L = Lanes<V>::kN;
  static_assert(S >= 1 && S <= L, "a stride within the register");
  if constexpr (S == 1) {
    return runningSum(x);
  } else {
    return detail::shiftedSums<S, L>(x, std::make_integer_sequence<int, L>{});
  }
}
template <int S, class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V carryStride(V p) {
  static_assert(sizeof(typename Lanes<V>::T) == 4 && std::is_integral_v<typename Lanes<V>::T>, "32-bit integer lanes");
  constexpr int L = Lanes<V>::kN;
  static_assert(S >= 1 && S <= L, "a stride within the register");
  if constexpr (S == 1) return lastLane(p);
  else if constexpr (S == L) return p;
  else return detail::carryLanes<S, L>(p, std::make_integer_sequence<int, L>{});
}

}  // namespace simd
WYQ_NS_END

#endif
