// Sums of adjacent lanes within 128-bit blocks, for kernels that reduce pixel-order products of pixel
// bytes to one value a pixel or a block (the four-byte luma-chroma encoders). Beside the layer's header,
// so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_ADD_ADJACENT_H
#define WYQ_SIMD_ADD_ADJACENT_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Lanes 2i and 2i+1 added, wrapping, for 16- and 32-bit integer lanes (PHADDW, PHADDD; SSSE3 and up).
// Block j of the result holds the sums of a's block j, then those of b's block j: a 16-byte register's
// are in lane order, a 32-byte register's in block order.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V addAdjacentBlocks(V a, V b) {
  using T = typename Lanes<V>::T;
  static_assert(std::is_integral_v<T> && (sizeof(T) == 2 || sizeof(T) == 4), "16- and 32-bit lanes");
  if constexpr (sizeof(V) == 32) {
    if constexpr (sizeof(T) == 2) return fromNat<V>(_mm256_hadd_epi16(nat(a), nat(b)));
    else return fromNat<V>(_mm256_hadd_epi32(nat(a), nat(b)));
  } else {
    if constexpr (sizeof(T) == 2) return fromNat<V>(_mm_hadd_epi16(nat(a), nat(b)));
    else return fromNat<V>(_mm_hadd_epi32(nat(a), nat(b)));
  }
}

}  // namespace simd
WYQ_NS_END

#endif
