// The high 32 bits of the 64-bit products of unsigned 32-bit lanes, for the kernels that divide by an
// invariant as a multiply and a shift (the integer-tap filter's rounded quotients), and the whole products
// of 32-bit limbs held in 64-bit lanes (the multi-word products of the trigonometric reductions). It sits beside the
// layer's header, which every source reads precompiled, so that a change to it recompiles only the few
// sources that use it.
#ifndef WYQ_SIMD_MUL_HIGH32_H
#define WYQ_SIMD_MUL_HIGH32_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// (a * b) >> 32 per lane, exact: the even lanes' 64-bit products (PMULUDQ), then the odd lanes' (PMULUDQ
// of both operands shifted down one lane), the high words put back in lane order. SSE2 and AVX2 only.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V mulHigh32Unsigned(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, uint32_t>, "unsigned 32-bit lanes");
  if constexpr (sizeof(V) == 32) {
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(nat(a), nat(b)), 32);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(nat(a), 32), _mm256_srli_epi64(nat(b), 32));
    return fromNat<V>(_mm256_blend_epi32(even, odd, 0xAA));
  } else {
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(nat(a), nat(b)), 32);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(nat(a), 32), _mm_srli_epi64(nat(b), 32));
    return fromNat<V>(_mm_or_si128(even, _mm_and_si128(odd, _mm_set_epi32(-1, 0, -1, 0))));
  }
}

// a * b per 64-bit lane for lanes below 2^32 (limbs), exact: one PMULUDQ, where GCC's own 64-bit lane
// product takes three multiplies and four shifts and adds, not knowing the high halves are zero. Lanes of
// 2^32 or more are outside the contract (the instruction reads only each lane's low half). In builds
// without 256-bit integer registers the 32-byte form is GCC's.
template <class V>
WYQ_SIMD_INLINE V mulLimbs(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, uint64_t>, "unsigned 64-bit lanes");
  if constexpr (sizeof(V) == 32 && kIntBytes == 32) return fromNat<V>(_mm256_mul_epu32(nat(a), nat(b)));
  else if constexpr (sizeof(V) == 16) return fromNat<V>(_mm_mul_epu32(nat(a), nat(b)));
  else return a * b;
}

}  // namespace simd
WYQ_NS_END

#endif
