// Complex float elements (8-byte real, imaginary pairs) one per lane from any addresses, and back: the
// lane kernels whose sequences lie apart in memory (a row or a column per lane). It sits beside the layer's
// header, which every source reads precompiled, so that a change to it recompiles only the sources that use
// it. Only bit patterns move.
#ifndef WYQ_SIMD_COMPLEX_GATHER_H
#define WYQ_SIMD_COMPLEX_GATHER_H

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

namespace detail {
// The elements at a and b as one 16-byte register (re a, im a, re b, im b).
WYQ_SIMD_INLINE __m128 complexPair(const float* a, const float* b) {
  return _mm_loadh_pi(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(a))),
                      reinterpret_cast<const __m64*>(b));
}
// The two elements of v (as complexPair holds them) stored at at(l) and at(l + 1), each where keep says.
template <class At, class Keep>
WYQ_SIMD_INLINE void storeComplexPair(const At& at, const Keep& keep, int l, __m128 v) {
  if (keep(l)) _mm_storel_pi(reinterpret_cast<__m64*>(at(l)), v);
  if (keep(l + 1)) _mm_storeh_pi(reinterpret_cast<__m64*>(at(l + 1)), v);
}
}  // namespace detail

// re and im of the four or eight lanes' elements, lane l's at at(l).
template <class V, class At>
WYQ_SIMD_INLINE void gatherComplex(const At& at, V& re, V& im) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float>, "float parts");
  if constexpr (sizeof(V) == 32) {
    // Halves crosswise (lanes 0 1 | 4 5, 2 3 | 6 7), as deinterleave loads them: one in-lane shuffle a part.
    const __m256 a = _mm256_insertf128_ps(_mm256_castps128_ps256(detail::complexPair(at(0), at(1))),
                                          detail::complexPair(at(4), at(5)), 1);
    const __m256 b = _mm256_insertf128_ps(_mm256_castps128_ps256(detail::complexPair(at(2), at(3))),
                                          detail::complexPair(at(6), at(7)), 1);
    re = fromNat<V>(_mm256_shuffle_ps(a, b, 0x88));
    im = fromNat<V>(_mm256_shuffle_ps(a, b, 0xDD));
  } else {
    const __m128 a = detail::complexPair(at(0), at(1)), b = detail::complexPair(at(2), at(3));
    re = fromNat<V>(_mm_shuffle_ps(a, b, 0x88));
    im = fromNat<V>(_mm_shuffle_ps(a, b, 0xDD));
  }
}

// The lanes' elements (re, im) stored at at(l) for the lanes l with keep(l).
template <class V, class At, class Keep>
WYQ_SIMD_INLINE void scatterComplex(const At& at, const Keep& keep, V re, V im) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float>, "float parts");
  if constexpr (sizeof(V) == 32) {
    const __m256 a = _mm256_unpacklo_ps(nat(re), nat(im)), b = _mm256_unpackhi_ps(nat(re), nat(im));
    detail::storeComplexPair(at, keep, 0, _mm256_castps256_ps128(a));
    detail::storeComplexPair(at, keep, 2, _mm256_castps256_ps128(b));
    detail::storeComplexPair(at, keep, 4, _mm256_extractf128_ps(a, 1));
    detail::storeComplexPair(at, keep, 6, _mm256_extractf128_ps(b, 1));
  } else {
    detail::storeComplexPair(at, keep, 0, _mm_unpacklo_ps(nat(re), nat(im)));
    detail::storeComplexPair(at, keep, 2, _mm_unpackhi_ps(nat(re), nat(im)));
  }
}

}  // namespace simd
WYQ_NS_END

#endif
