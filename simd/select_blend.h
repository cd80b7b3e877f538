// m ? a : b per lane for comparison masks (all ones or zero per lane), by the blend instruction wherever
// the build has one for the lanes: BLENDVPS / BLENDVPD for 16-byte float and double lanes from SSE4.1 on,
// where the layer's select takes AND, AND-NOT and OR (three operations and, without three-operand forms,
// register copies); elsewhere the layer's select itself. BLENDV reads only the sign bit of each lane, the
// same for comparison masks. Beside the layer's header, so that a change to it recompiles only the sources
// that use it.
#ifndef WYQ_SIMD_SELECT_BLEND_H
#define WYQ_SIMD_SELECT_BLEND_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// a where the sign bit of m's lane is set, else b, for 16-byte float lanes: for masks that are not
// whole-lane, such as a word built with its sign bit as the flag. BLENDVPS (SSE4.1) reads the sign bit
// alone; without it the sign is spread over the lane first.
template <class M>
WYQ_SIMD_INLINE Vec<float, 16> blendBySign(M m, Vec<float, 16> a, Vec<float, 16> b) {
  static_assert(sizeof(M) == 16, "mask and value of one width");
#if defined(__SSE4_1__)
  return fromNat<Vec<float, 16>>(_mm_blendv_ps(nat(b), nat(a), reinterpret_cast<__m128>(m)));
#else
  return select(as<Vec<int32_t, 16>>(m) >> 31, a, b);
#endif
}

template <class M, class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V selectBlend(M m, V a, V b) {
  static_assert(sizeof(M) == sizeof(V), "mask and value of one width");
#if defined(__SSE4_1__)
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 16 && std::is_same_v<T, float>)
    return blendBySign(m, a, b);
  else if constexpr (sizeof(V) == 16 && std::is_same_v<T, double>)
    return fromNat<V>(_mm_blendv_pd(nat(b), nat(a), reinterpret_cast<__m128d>(m)));
  else
#endif
    return select(m, a, b);
}
template <class M, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> selectBlend(const Pack<M, K>& m, const Pack<V, K>& a, const Pack<V, K>& b) {
  Pack<V, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = selectBlend(m.v[k], a.v[k], b.v[k]);
  return r;
}

}  // namespace simd
WYQ_NS_END

#endif
