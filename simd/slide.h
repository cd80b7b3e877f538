// Lane slides across two registers, for windows that step along a row by whole elements. Beside the
// layer's header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_SLIDE_H
#define WYQ_SIMD_SLIDE_H

#include <stddef.h>

#include <utility>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Lanes K .. K + kN - 1 of a followed by b (0 <= K <= kN): a register of the run of elements that starts K
// lanes into a, for windows that step along a row (PALIGNR, with the halves' crossing in 32-byte registers).
template <int K, class V, size_t... I>
WYQ_SIMD_INLINE V slideDownImpl(V a, V b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, static_cast<int>(I + K)...);
}
template <int K, class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V slideDown(V a, V b) {
  static_assert(K >= 0 && K <= Lanes<V>::kN, "a shift within the two registers");
  return slideDownImpl<K>(a, b, std::make_index_sequence<Lanes<V>::kN>{});
}

}  // namespace simd
WYQ_NS_END

#endif
