// Float additions on the multiply-add units, for sums whose additions would otherwise wait on the adders
// while the multipliers idle. Beside the layer's header, so that a change to it recompiles only the sources
// that use it.
#ifndef WYQ_SIMD_ADD_ON_MUL_ADD_H
#define WYQ_SIMD_ADD_ON_MUL_ADD_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// a + b of float lanes, rounded once: fl(a 1 + b) is fl(a + b) (signed zeros, infinities, overflow, every
// rounding mode, FTZ and DAZ alike), formed by a multiply-add where the build has them. Only which NaN a
// NaN operand leaves may differ from the addition's.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V addOnMulAdd(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float>, "float lanes");
#if defined(__FMA__)
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_fmadd_ps(nat(a), _mm256_set1_ps(1.0f), nat(b)));
  else return fromNat<V>(_mm_fmadd_ps(nat(a), _mm_set1_ps(1.0f), nat(b)));
#else
  return a + b;
#endif
}
template <class V, int K>
WYQ_SIMD_INLINE Pack<V, K> addOnMulAdd(const Pack<V, K>& a, const Pack<V, K>& b) {
  Pack<V, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = addOnMulAdd(a.v[k], b.v[k]);
  return r;
}

}  // namespace simd
WYQ_NS_END

#endif
