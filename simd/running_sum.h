// Running sums of 32-bit integer lanes, for prefix-sum rows (integral images). On the vector layer of
// simd.h; kept apart so that only the kernels that take running sums include it.
#ifndef WYQ_SIMD_RUNNING_SUM_H
#define WYQ_SIMD_RUNNING_SUM_H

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

}  // namespace simd
WYQ_NS_END

#endif
