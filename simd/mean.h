// The rounded-up mean of unsigned 8- and 16-bit lanes, for the kernels that average samples (arithmetic
// halves, demosaicing). It sits beside the layer's header, which every source reads precompiled, so that a
// change to it recompiles only the few sources that use it.
#ifndef WYQ_SIMD_MEAN_H
#define WYQ_SIMD_MEAN_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// ceil((a + b) / 2) of unsigned 8- and 16-bit lanes, exact (the sum is formed one bit wider): PAVGB /
// PAVGW, one instruction where the layer's shifts take four.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V roundedUpMean(V a, V b) {
  using T = typename Lanes<V>::T;
  static_assert(std::is_unsigned_v<T> && sizeof(T) <= 2, "unsigned 8- and 16-bit lanes");
  const auto x = nat(a), y = nat(b);
  if constexpr (sizeof(V) == 32) {
    if constexpr (sizeof(T) == 1) return fromNat<V>(_mm256_avg_epu8(x, y));
    else return fromNat<V>(_mm256_avg_epu16(x, y));
  } else {
    if constexpr (sizeof(T) == 1) return fromNat<V>(_mm_avg_epu8(x, y));
    else return fromNat<V>(_mm_avg_epu16(x, y));
  }
}

}  // namespace simd
WYQ_NS_END

#endif
