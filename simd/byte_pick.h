// Bytes picked by an index register: the byte shuffle whose indices are data (a table row loaded per use)
// rather than a constant. Beside the layer's header, so that a change to it recompiles only the sources
// that use it.
#ifndef WYQ_SIMD_BYTE_PICK_H
#define WYQ_SIMD_BYTE_PICK_H

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Byte i of each 16-byte half: byte idx[i] & 15 of the same half of v, or 0 where idx[i] has its top bit
// set (PSHUFB). With indices 0x80 in the upper three bytes of each 32-bit lane this widens picked bytes to
// int32 lanes in one step.
template <class V>
WYQ_SIMD_INLINE V pickBytes(V v, V idx) {
  static_assert(std::is_integral_v<typename Lanes<V>::T>, "integer lanes");
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_shuffle_epi8(nat(v), nat(idx)));
  else return fromNat<V>(_mm_shuffle_epi8(nat(v), nat(idx)));
}

}  // namespace simd
WYQ_NS_END

#endif
