// Byte-order reversal of every element of a vector of 16-, 24-, 32- or 64-bit words (conversion between
// little- and big-endian data), into another vector or in place.
//
// 16-, 32- and 64-bit words: one byte shuffle per vector (the same 16-byte table in each half of a 32-byte
// vector). Packed 24-bit words: 48-byte blocks of 16 words, each output 16 bytes gathered from the three
// input vectors by three shuffles; the blocks of long aligned rows (over 512 KiB) bypass the cache.
// In place is the out-of-place kernel with src == dst: every block is loaded before it is stored.
#include "signal/movement/rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using namespace rows;
using R16 = simd::Vec<uint8_t, 16>;

inline uint16_t swap(uint16_t x) { return __builtin_bswap16(x); }
inline uint32_t swap(uint32_t x) { return __builtin_bswap32(x); }
inline uint64_t swap(uint64_t x) { return __builtin_bswap64(x); }

// Byte k of the output is byte k / E * E + (E - 1 - k % E) of the input.
template <size_t E>
struct SwapTable {
  uint8_t m[16];
  constexpr SwapTable() : m() {
    for (size_t k = 0; k < 16; ++k) m[k] = static_cast<uint8_t>(k / E * E + (E - 1 - k % E));
  }
};
template <size_t E>
constexpr SwapTable<E> kSwapTable{};

template <class U>
struct SwapRow {
  const uint8_t* s;
  uint8_t* d;
  void one(size_t i) { st<U>(d + i * sizeof(U), swap(ld<U>(s + i * sizeof(U)))); }
  static constexpr size_t B = W / sizeof(U);
  template <bool Stream>
  void block(size_t i) {
    put<Stream>(d + i * sizeof(U), simd::shuffleBytes(simd::load<Reg<uint8_t>>(s + i * sizeof(U)), kSwapTable<sizeof(U)>.m));
  }
};

template <class U>
inline void swapRow(const void* src, void* dst, int32_t len) {
  SwapRow<U> k{static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst)};
  runRow(k, dst, sizeof(U), static_cast<size_t>(len));
}

// Output byte q of a 48-byte block is input byte 3 (q / 3) + 2 - q % 3. Table [j][t] selects, for output
// vector j, the bytes that come from input vector t (0x80 elsewhere: the shuffle writes zero there).
struct Swap24Tables {
  uint8_t m[3][3][16];
  constexpr Swap24Tables() : m() {
    for (size_t j = 0; j < 3; ++j)
      for (size_t t = 0; t < 3; ++t)
        for (size_t k = 0; k < 16; ++k) {
          const size_t q = 16 * j + k, from = 3 * (q / 3) + 2 - q % 3;
          m[j][t][k] = from / 16 == t ? static_cast<uint8_t>(from % 16) : 0x80;
        }
  }
};
constexpr Swap24Tables kSwap24{};

inline R16 gather24(const R16 (&in)[3], size_t j) {
  R16 r{};
  for (size_t t = (j == 0 ? 0 : j - 1); t <= (j == 2 ? 2 : j + 1); ++t) r |= simd::shuffleBytes(in[t], kSwap24.m[j][t]);
  return r;
}

template <bool Stream>
inline size_t swap24Blocks(const uint8_t* s, uint8_t* d, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const uint8_t* p = s + 3 * i;
    const R16 in[3] = {simd::load<R16>(p), simd::load<R16>(p + 16), simd::load<R16>(p + 32)};
    for (size_t j = 0; j < 3; ++j) put<Stream>(d + 3 * i + 16 * j, gather24(in, j));
  }
  if (Stream) simd::streamFence();
  return i;
}

constexpr size_t kSwap24StreamBytes = 0x80000;

inline void swap24Row(const uint8_t* s, uint8_t* d, size_t n) {
  const bool aligned = ((reinterpret_cast<uintptr_t>(s) | reinterpret_cast<uintptr_t>(d)) & 15) == 0;
  size_t i = aligned && 3 * n > kSwap24StreamBytes ? swap24Blocks<true>(s, d, n) : swap24Blocks<false>(s, d, n);
  for (; i < n; ++i) {
    const uint8_t b0 = s[3 * i], b2 = s[3 * i + 2];
    d[3 * i + 1] = s[3 * i + 1];
    d[3 * i] = b2;
    d[3 * i + 2] = b0;
  }
}

template <class T, class K>
inline StatusCode swapEntry(const T* src, T* dst, int32_t len, K kernel) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(T) == 1 ? 3 : sizeof(T))) return ErrSize;
  kernel(src, dst, len);
  return StatusOk;
}

template <class T, class K>
inline StatusCode swapInPlaceEntry(T* srcDst, int32_t len, K kernel) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1 || !addressable(len, sizeof(T) == 1 ? 3 : sizeof(T))) return ErrSize;
  kernel(srcDst, srcDst, len);
  return StatusOk;
}

}  // namespace

// Kernels: valid pointers, len >= 1 (elements).
void ownsSwapBytes_16u(const Wyq16u* src, Wyq16u* dst, int32_t len) { swapRow<uint16_t>(src, dst, len); }
void ownsSwapBytes_32u(const Wyq32u* src, Wyq32u* dst, int32_t len) { swapRow<uint32_t>(src, dst, len); }
void ownsSwapBytes_64u(const Wyq64u* src, Wyq64u* dst, int32_t len) { swapRow<uint64_t>(src, dst, len); }
void ownsSwapBytes_24u(const Wyq8u* src, Wyq8u* dst, int32_t len) {
  swap24Row(src, dst, static_cast<size_t>(len));
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_SWAP_ENTRIES(N, T)                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsSwapBytes_##N)(const T* src, T* dst, int32_t len) {           \
    return swapEntry(src, dst, len, ownsSwapBytes_##N);                                          \
  }                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqsSwapBytes_##N);                                                        \
  extern "C" StatusCode WYQ_FN(wyqsSwapBytes_##N##_I)(T* srcDst, int32_t len) {                  \
    return swapInPlaceEntry(srcDst, len, ownsSwapBytes_##N);                                     \
  }                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqsSwapBytes_##N##_I);

WYQ_SWAP_ENTRIES(16u, Wyq16u)
WYQ_SWAP_ENTRIES(24u, Wyq8u)
WYQ_SWAP_ENTRIES(32u, Wyq32u)
WYQ_SWAP_ENTRIES(64u, Wyq64u)
