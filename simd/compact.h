// Compaction of 64-bit lanes: the lanes a mask keeps, stored side by side in lane order, for kernels that
// test candidates a register at a time and go on with those that pass (the Gaussian noise's pairs). Beside
// the layer's header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_COMPACT_H
#define WYQ_SIMD_COMPACT_H

#include <stdint.h>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// The 64-bit lanes of x whose bit is set in m (bit j for lane j) stored at p in lane order; returns their
// count. Each 16-byte half goes by one byte shuffle (PSHUFB, every build has it) and one whole store, the
// second half where the first one's kept lanes end: p needs room for a register, and the bytes past the
// kept lanes are unspecified.
template <class V>
WYQ_SIMD_INLINE int compactStore(void* p, V x, uint32_t m) {
  static_assert(sizeof(typename Lanes<V>::T) == 8, "64-bit lanes");
  // The byte order of a half that puts its kept lanes first, by the half's two mask bits: only the second
  // lane kept alone moves.
  alignas(16) static constexpr uint8_t kOrder[4][16] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
      {8, 9, 10, 11, 12, 13, 14, 15, 8, 9, 10, 11, 12, 13, 14, 15},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
  uint8_t* q = static_cast<uint8_t*>(p);
  const auto half = [&q](__m128i h, uint32_t k) {
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kOrder[k]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_shuffle_epi8(h, order));
    q += 8 * ((k & 1) + (k >> 1));
  };
  if constexpr (sizeof(V) == 32) {
    const __m256i v = reinterpret_cast<__m256i>(x);
    half(_mm256_castsi256_si128(v), m & 3);
    half(_mm256_extractf128_si256(v, 1), (m >> 2) & 3);
  } else {
    half(reinterpret_cast<__m128i>(x), m & 3);
  }
  return static_cast<int>((q - static_cast<uint8_t*>(p)) / 8);
}

}  // namespace simd
WYQ_NS_END

#endif
