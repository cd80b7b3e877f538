// deinterleaveGroups in two steps, for kernels that combine several rows' registers element by element
// before they separate the groups (the row sums of the 2:1 means): loadForGroups<G> loads the 2 kN floats
// at p (any address) into two registers in an order of its own, and splitGroups<G> of those registers, or
// of any element-by-element results of such pairs, gives what deinterleaveGroups<G> gives for the same
// elements: even groups 0, 2, 4, ... and odd groups 1, 3, 5, ..., each in order. Moves bits only. The
// 32-byte forms load the 128-bit halves crosswise, so that the split needs no lane-crossing permute (and
// for groups of four none at all). Beside the layer's header, so that a change to it recompiles only the
// sources that use it.
#ifndef WYQ_SIMD_GROUP_SPLIT_H
#define WYQ_SIMD_GROUP_SPLIT_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

template <int G, class V>
WYQ_SIMD_INLINE void loadForGroups(const float* p, V& a, V& b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float> && (G == 1 || G == 4), "groups of 1 or 4 floats");
  if constexpr (sizeof(V) == 32) {
    // [groups 0 | 2] and [1 | 3] of four floats: for G = 4 already the split.
    a = fromNat<V>(_mm256_loadu2_m128(p + 8, p));
    b = fromNat<V>(_mm256_loadu2_m128(p + 12, p + 4));
  } else {
    a = load<V>(p);
    b = load<V>(p + Lanes<V>::kN);
  }
}

template <int G, class V>
WYQ_SIMD_INLINE void splitGroups(V a, V b, V& even, V& odd) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float> && (G == 1 || G == 4), "groups of 1 or 4 floats");
  if constexpr (G == 4) {
    even = a, odd = b;
  } else if constexpr (sizeof(V) == 32) {
    even = fromNat<V>(_mm256_shuffle_ps(nat(a), nat(b), 0x88));
    odd = fromNat<V>(_mm256_shuffle_ps(nat(a), nat(b), 0xDD));
  } else {
    even = fromNat<V>(_mm_shuffle_ps(nat(a), nat(b), 0x88));
    odd = fromNat<V>(_mm_shuffle_ps(nat(a), nat(b), 0xDD));
  }
}

}  // namespace simd
WYQ_NS_END

#endif
