// The rounded high half of signed 16-bit lane products, for the kernels whose Q16 sums round to nearest
// (the luma-chroma decoders' luma terms). It sits beside the layer's header, which every source reads
// precompiled, so that a change to it recompiles only the few sources that use it.
#ifndef WYQ_SIMD_MUL_HIGH_ROUNDED_H
#define WYQ_SIMD_MUL_HIGH_ROUNDED_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// (a·b + 2^14) >> 15 per lane, wrapped to 16 bits (PMULHRSW; SSSE3 and up): with b = c / 2 for an even c,
// the high half of the 32-bit product a·c rounded to nearest, (a·c + 2^15) >> 16, exactly. The one case
// outside 16 bits, a = b = −32768, gives −32768.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V mulHighRounded(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int16_t>, "signed 16-bit lanes");
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_mulhrs_epi16(nat(a), nat(b)));
  else return fromNat<V>(_mm_mulhrs_epi16(nat(a), nat(b)));
}

}  // namespace simd
WYQ_NS_END

#endif
