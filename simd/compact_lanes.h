// Packing the selected lanes of a stream: the lanes of 32-bit lane vectors whose bit is set in a lane mask
// (signBits of a comparison), moved to the front in lane order; and the same for 64-bit lanes, stored. A
// loop that stores whole registers and advances by lanesSet(m) writes the selected elements one after
// another; the register past them holds the other lanes, which the next store overwrites. One control
// moves every stream selected by the same mask alike. Beside the layer's header, so that a change to it
// recompiles only its users.
#ifndef WYQ_SIMD_COMPACT_LANES_H
#define WYQ_SIMD_COMPACT_LANES_H

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

namespace detail {

// Per mask of N lanes: the set lanes in order, then the others (8 lanes: lane numbers, widened on loading
// to VPERMD's indices; 4 lanes: PSHUFB's byte control); and the count of set lanes.
template <int N>
struct CompactOrder {
  uint8_t control[1 << N][N == 8 ? 8 : 16];
  uint8_t count[1 << N];
};
template <int N>
constexpr CompactOrder<N> compactOrder() {
  CompactOrder<N> t{};
  for (int m = 0; m < (1 << N); ++m) {
    int k = 0;
    for (int set = 1; set >= 0; --set)
      for (int j = 0; j < N; ++j) {
        if (((m >> j) & 1) != set) continue;
        if (N == 8) {
          t.control[m][k] = static_cast<uint8_t>(j);
        } else {
          for (int b = 0; b < 4; ++b) t.control[m][4 * k + b] = static_cast<uint8_t>(4 * j + b);
        }
        ++k;
      }
    t.count[m] = static_cast<uint8_t>(__builtin_popcount(static_cast<unsigned>(m)));
  }
  return t;
}
template <int N>
inline constexpr CompactOrder<N> kCompactOrder = compactOrder<N>();

}  // namespace detail

// The control that brings the set lanes of m to the front, for vectors like V (4 or 8 lanes of 32 bits).
template <class V>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> compactControl(uint32_t m) {
  using I = Vec<int32_t, sizeof(V)>;
  constexpr int n = Lanes<V>::kN;
  static_assert(sizeof(typename Lanes<V>::T) == 4 && (n == 4 || n == 8), "4 or 8 lanes of 32 bits");
  const uint8_t* at = detail::kCompactOrder<n>.control[m];
  if constexpr (n == 8) {
#if defined(__AVX2__)
    return fromNat<I>(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
#else
    static_assert(n != 8, "8-lane permutation needs AVX2");
#endif
  } else {
    return load<I>(at);
  }
}

// v's lanes in the order of a control from compactControl.
template <class V, class C>
WYQ_SIMD_INLINE V compactLanes(V v, C control) {
  static_assert(sizeof(C) == sizeof(V), "a control of the vector's width");
  if constexpr (sizeof(V) == 32) {
    return permuteLanes(v, control);
  } else {
    using B = Vec<uint8_t, 16>;
    return reinterpret_cast<V>(lookupBytes(reinterpret_cast<B>(v), reinterpret_cast<B>(control)));
  }
}

// The count of set lanes of a lane mask of vectors like V.
template <class V>
WYQ_SIMD_INLINE int32_t lanesSet(uint32_t m) {
  return detail::kCompactOrder<Lanes<V>::kN>.count[m];
}

// The 64-bit lanes of x whose bit is set in m (bit j for lane j) stored at p in lane order; returns their
// count. Each 16-byte half goes by the 4-lane control of its two bits doubled and one whole store, the
// second half where the first one's kept lanes end: p needs room for a register, and the bytes past the
// kept lanes are unspecified. Needs no lane-crossing permute (the AVX builds' 32-byte doubles too).
template <class V>
WYQ_SIMD_INLINE int compactStore(void* p, V x, uint32_t m) {
  static_assert(sizeof(typename Lanes<V>::T) == 8, "64-bit lanes");
  using H = Vec<int32_t, 16>;
  uint8_t* q = static_cast<uint8_t*>(p);
  const auto half = [&q](H h, uint32_t k) {
    const uint32_t lanes = (k & 1) * 3u + (k & 2) * 6u;  // each 64-bit lane's bit for both its halves
    store(q, compactLanes(h, compactControl<H>(lanes)));
    q += 8 * ((k & 1) + (k >> 1));
  };
  if constexpr (sizeof(V) == 32) {
    const __m256i v = reinterpret_cast<__m256i>(x);
    half(fromNat<H>(_mm256_castsi256_si128(v)), m & 3);
    half(fromNat<H>(_mm256_extractf128_si256(v, 1)), (m >> 2) & 3);
  } else {
    half(reinterpret_cast<H>(x), m & 3);
  }
  return static_cast<int>((q - static_cast<uint8_t*>(p)) / 8);
}

}  // namespace simd
WYQ_NS_END

#endif
