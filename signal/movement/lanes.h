// Vector lanes and the row driver shared by the element-wise data-movement kernels: complex parts,
// conjugation, reversal, byte swap and NaN replacement.
//
// Everything here moves bit patterns through integer registers or bit-exact shuffles; no floating value
// meets an arithmetic unit (or the x87 stack in ia32 builds), so NaN payloads and signs of zero survive.
// No pointer is assumed aligned beyond a byte.
#ifndef WYQ_SIGNAL_LANES_H
#define WYQ_SIGNAL_LANES_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "frame/export.h"

WYQ_NS_BEGIN

namespace lanes {

// Scalar loads and stores of one lane: a fixed-size memcpy compiles to one integer move.
template <class U>
inline U ld(const void* p) {
  U v;
  memcpy(&v, p, sizeof v);
  return v;
}
template <class U>
inline void st(void* p, U v) {
  memcpy(p, &v, sizeof v);
}

constexpr size_t kNoStream = ~static_cast<size_t>(0);

// Whether len elements of elemBytes bytes have a byte count of the address width. Only in 32-bit builds,
// and only for lengths no buffer can hold, is it false; the entries then return ErrSize rather than let a
// wrapped count reach the kernels, which index bytes in size_t.
inline bool addressable(int32_t len, size_t elemBytes) {
  return static_cast<uint64_t>(len) * elemBytes <= static_cast<uint64_t>(SIZE_MAX);
}

#if defined(__AVX2__)
#define WYQ_LANES_VECTOR 1
using V = __m256i;
constexpr size_t W = 32;
inline V loadu(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
inline void storeu(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
inline void streamStore(void* p, V v) { _mm256_stream_si256(static_cast<V*>(p), v); }
inline V splat8(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
inline V splat32(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
inline V splat64(uint64_t x) { return _mm256_set1_epi64x(static_cast<long long>(x)); }
inline V vzero() { return _mm256_setzero_si256(); }
inline V vand(V a, V b) { return _mm256_and_si256(a, b); }
inline V vandnot(V a, V b) { return _mm256_andnot_si256(a, b); }  // ~a & b
inline V vor(V a, V b) { return _mm256_or_si256(a, b); }
inline V vxor(V a, V b) { return _mm256_xor_si256(a, b); }
// The same 16-byte shuffle in both halves.
inline V shuffleBytes(V v, const uint8_t (&m)[16]) {
  return _mm256_shuffle_epi8(v, _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m))));
}
#elif defined(__SSSE3__)
#define WYQ_LANES_VECTOR 1
using V = __m128i;
constexpr size_t W = 16;
inline V loadu(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
inline void storeu(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
inline void streamStore(void* p, V v) { _mm_stream_si128(static_cast<V*>(p), v); }
inline V splat8(uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
inline V splat32(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
inline V splat64(uint64_t x) { return _mm_set1_epi64x(static_cast<long long>(x)); }
inline V vzero() { return _mm_setzero_si128(); }
inline V vand(V a, V b) { return _mm_and_si128(a, b); }
inline V vandnot(V a, V b) { return _mm_andnot_si128(a, b); }
inline V vor(V a, V b) { return _mm_or_si128(a, b); }
inline V vxor(V a, V b) { return _mm_xor_si128(a, b); }
inline V shuffleBytes(V v, const uint8_t (&m)[16]) {
  return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
}
#else
constexpr size_t W = 16;
#endif

#if defined(WYQ_LANES_VECTOR)
template <bool Stream>
inline void put(void* p, V v) {
  if (Stream) {
    streamStore(p, v);
  } else {
    storeu(p, v);
  }
}

// Byte-shuffle table that reverses the order of E-byte elements within 16 bytes (E = 1, 2, 4, 8, 16).
template <size_t E>
struct ReverseTable {
  uint8_t m[16];
  constexpr ReverseTable() : m() {
    for (size_t k = 0; k < 16; ++k) m[k] = static_cast<uint8_t>((15 - k) / E * E + k % E);
  }
};
template <size_t E>
constexpr ReverseTable<E> kReverseTable{};

// 16 bytes with the order of their E-byte elements reversed.
template <size_t E>
inline __m128i reverse128(__m128i v) {
  if (E == 16) return v;
  if (E == 8) return _mm_shuffle_epi32(v, 0x4E);
  if (E == 4) return _mm_shuffle_epi32(v, 0x1B);
  return _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kReverseTable<E>.m)));
}

// The W bytes of v with the order of their E-byte elements reversed.
template <size_t E>
inline V reverse(V v) {
#if defined(__AVX2__)
  if (E == 16) return _mm256_permute4x64_epi64(v, 0x4E);
  if (E == 8) return _mm256_permute4x64_epi64(v, 0x1B);
  return _mm256_permute4x64_epi64(shuffleBytes(v, kReverseTable<E>.m), 0x4E);
#else
  return reverse128<E>(v);
#endif
}
#endif

// Runs a kernel over elements 0 … len-1 of a row whose destination is `dst` with `elemBytes` bytes per
// destination element: k.one(i) does element i, k.block<Stream>(i) elements i … i+K::B-1. Single
// elements go first until the destination reaches a W-byte boundary (when it lies on an element boundary;
// otherwise blocks store unaligned throughout), then blocks, then the last elements singly. When more
// than streamAbove elements remain after the alignment the blocks are stored non-temporally (the
// destination is aligned then) and a store fence follows them.
template <class K>
inline void runRow(K& k, const void* dst, size_t elemBytes, size_t len, size_t streamAbove = kNoStream) {
  size_t i = 0;
  const uintptr_t a = reinterpret_cast<uintptr_t>(dst);
  const bool onElement = a % elemBytes == 0;
  if (onElement)
    while (i < len && ((a + i * elemBytes) & (W - 1)) != 0) k.one(i++);
  if (onElement && len - i > streamAbove && len - i >= K::B) {
    for (; i + K::B <= len; i += K::B) k.template block<true>(i);
    _mm_sfence();
  } else {
    for (; i + K::B <= len; i += K::B) k.template block<false>(i);
  }
  for (; i < len; ++i) k.one(i);
}

}  // namespace lanes

WYQ_NS_END

#endif
