// Row kernels of the geometry and border families: whole pixels of P bytes moved as bit patterns (or, for
// alpha-keeping four-channel pixels, their first three channels only), reversed, exchanged and fanned
// out. Every kernel is one template over the pixel size; P is one of 1, 2, 3, 4, 6, 8, 12 and 16. They
// check nothing: callers have validated pointers and sizes. Counts are pixels in 64 bits.
#ifndef WYQ_IMAGE_GEOMETRY_GEOMETRY_H
#define WYQ_IMAGE_GEOMETRY_GEOMETRY_H

#include <stddef.h>
#include <stdint.h>

#include "image/copy/copy.h"
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace geometry {

// The bytes of a pixel that a kernel moves: all P, or (Alpha, P = 4·element) channels 0 to 2.
template <int P, bool Alpha>
constexpr int kMoved = Alpha ? P / 4 * 3 : P;

template <int P, bool Alpha>
inline void movePixel(uint8_t* d, const uint8_t* s) {
  __builtin_memcpy(d, s, kMoved<P, Alpha>);
}
template <int P, bool Alpha>
inline void swapPixels(uint8_t* a, uint8_t* b) {
  uint8_t t[kMoved<P, Alpha>];
  __builtin_memcpy(t, a, sizeof t);
  __builtin_memcpy(a, b, sizeof t);
  __builtin_memcpy(b, t, sizeof t);
}

// A run of sizeof(T) to 2·sizeof(T) bytes as two moves of T, one from each end (both loaded first).
template <class T>
inline void copyEnds(const uint8_t* s, uint8_t* d, uint64_t bytes) {
  const T a = simd::ld<T>(s), b = simd::ld<T>(s + bytes - sizeof(T));
  simd::st(d, a);
  simd::st(d + bytes - sizeof(T), b);
}

// `bytes` bytes from s to d (the ranges do not overlap). Rows of up to 256 bytes are copied here, where a
// call into the byte copy would cost as much as the copy: whole registers from the start and one more
// ending at the last byte (storing again bytes it shares with the one before it, with the same values);
// below a register, two moves of the widest size that fits. Longer rows go to copyRun with the given
// stream threshold.
inline void copyShort(const uint8_t* s, uint8_t* d, uint64_t bytes, size_t streamAbove = kNoStreaming) {
  using V = simd::VU8;
  if (bytes > 256) {
    copyRun(s, d, bytes, streamAbove);
  } else if (bytes >= sizeof(V)) {
    const V last = simd::load<V>(s + bytes - sizeof(V));
    for (uint64_t i = 0; i + sizeof(V) < bytes; i += sizeof(V)) simd::store(d + i, simd::load<V>(s + i));
    simd::store(d + bytes - sizeof(V), last);
  } else if (bytes >= 16) {
    copyEnds<simd::Vec<uint8_t, 16>>(s, d, bytes);
  } else if (bytes >= 8) {
    copyEnds<uint64_t>(s, d, bytes);
  } else if (bytes >= 4) {
    copyEnds<uint32_t>(s, d, bytes);
  } else if (bytes >= 2) {
    copyEnds<uint16_t>(s, d, bytes);
  } else if (bytes) {
    d[0] = s[0];
  }
}

// Whole pixels whose order a register shuffle can reverse: a power of two up to 16 bytes.
template <int P, bool Alpha>
constexpr bool kVectorReversal = !Alpha && (P & (P - 1)) == 0 && P <= 16;

// Pixels of 3 and 6 bytes: m = 16 / P whole pixels of a 16-byte block reversed by one shuffle; the bytes
// of the block past them keep their place.
template <int P>
struct BlockReversal {
  static constexpr uint64_t kPixels = 16 / P;
  uint8_t m[16];
  constexpr BlockReversal() : m() {
    for (int b = 0; b < 16; ++b)
      m[b] = static_cast<uint8_t>(b < static_cast<int>(kPixels) * P ? (kPixels - 1 - b / P) * P + b % P : b);
  }
};
template <int P>
constexpr BlockReversal<P> kBlockReversal{};

// The P-byte pixels of an 8-byte word in reverse order (P = 1, 2, 4 or 8).
template <int P>
constexpr uint64_t reverse8(uint64_t x) {
  if constexpr (P == 1) return __builtin_bswap64(x);
  if constexpr (P == 2) x = ((x >> 16) & 0x0000FFFF0000FFFFull) | ((x & 0x0000FFFF0000FFFFull) << 16);
  if constexpr (P == 2 || P == 4) x = (x >> 32) | (x << 32);
  return x;
}

// d[k] = s[n − 1 − k] for k < n; the ranges do not overlap. With `stream`, whole registers of the pixel
// sizes a register reverses go past the cache once the destination reaches a register boundary (pixels
// before it move singly); the caller fences after its last row.
template <int P, bool Alpha>
inline void reverseRow(const uint8_t* s, uint8_t* d, uint64_t n, bool stream = false) {
  uint64_t k = 0;
  if constexpr (!Alpha && (P == 3 || P == 6)) {
    // Destination pixels k … k + m − 1 from the block of source pixels n − m − k … n − 1 − k. The 16-byte
    // load reaches 16 − mP < P bytes past that block, into pixel n − k, and the store as far into pixel
    // k + m: so pixel 0 goes first on its own and a block is stored only while a pixel follows it, whose
    // bytes a later block or the tail writes again with their own values.
    typedef simd::Vec<uint8_t, 16> V16;
    constexpr uint64_t m = BlockReversal<P>::kPixels;
    if (n >= m + 2) {
      movePixel<P, false>(d, s + (n - 1) * P);
      for (k = 1; k + m + 1 <= n; k += m)
        simd::store(d + k * P, simd::shuffleBytes(simd::load<V16>(s + (n - m - k) * P), kBlockReversal<P>.m));
    }
  }
  if constexpr (kVectorReversal<P, Alpha>) {
    using V = simd::VU8;
    constexpr uint64_t kPer = sizeof(V) / P;
    const uint8_t* end = s + n * P;
    if (stream && reinterpret_cast<uintptr_t>(d) % P == 0) {
      for (; k < n && reinterpret_cast<uintptr_t>(d + k * P) % sizeof(V); ++k)
        movePixel<P, false>(d + k * P, s + (n - 1 - k) * P);
      for (; k + kPer <= n; k += kPer)
        simd::streamStore(d + k * P, simd::reverse<P>(simd::load<V>(end - (k + kPer) * P)));
    }
    for (; k + kPer <= n; k += kPer)
      simd::store(d + k * P, simd::reverse<P>(simd::load<V>(end - (k + kPer) * P)));
    // The rest of a row of at least 16 bytes: 16-byte blocks, the last one ending at the row's end
    // (destination pixels n − 16/P … n − 1 are source pixels 0 … 16/P − 1 reversed), storing again
    // pixels already written, with the same values.
    if (k < n && n * P >= 16) {
      typedef simd::Vec<uint8_t, 16> V16;
      constexpr uint64_t k16 = 16 / P;
      for (; k + k16 <= n; k += k16)
        simd::store(d + k * P, simd::reverse<P>(simd::load<V16>(end - (k + k16) * P)));
      if (k < n) simd::store(d + n * P - 16, simd::reverse<P>(simd::load<V16>(s)));
      k = n;
    }
    // 8 to 15 bytes: the first 8 destination bytes are the last 8 source bytes reversed, the last 8 the
    // first 8.
    if (k < n && n * P >= 8) {
      const uint64_t a = reverse8<P>(simd::ld<uint64_t>(s + n * P - 8)), b = reverse8<P>(simd::ld<uint64_t>(s));
      simd::st(d, a);
      simd::st(d + n * P - 8, b);
      k = n;
    }
  }
  for (; k < n; ++k) movePixel<P, Alpha>(d + k * P, s + (n - 1 - k) * P);
}

// For i < n, pixel i from `front` exchanged with pixel i counted backwards from `backEnd` (the pixel that
// ends there is i = 0). Both ranges are read before either is stored, block by block, so a row reversed
// in place (front = row start, backEnd = row end, n = width / 2) is exact.
template <int P, bool Alpha>
inline void swapReversed(uint8_t* front, uint8_t* backEnd, uint64_t n) {
  uint64_t k = 0;
  if constexpr (kVectorReversal<P, Alpha>) {
    using V = simd::VU8;
    constexpr uint64_t kPer = sizeof(V) / P;
    for (; k + kPer <= n; k += kPer) {
      uint8_t* f = front + k * P;
      uint8_t* b = backEnd - (k + kPer) * P;
      const V x = simd::load<V>(f), y = simd::load<V>(b);
      simd::store(f, simd::reverse<P>(y));
      simd::store(b, simd::reverse<P>(x));
    }
  }
  for (; k < n; ++k) swapPixels<P, Alpha>(front + k * P, backEnd - (k + 1) * P);
}

// Pixel k of a with pixel k of b, for k < n (no overlap).
template <int P, bool Alpha>
inline void swapRuns(uint8_t* a, uint8_t* b, uint64_t n) {
  uint64_t k = 0;
  if constexpr (!Alpha) {
    using V = simd::VU8;
    const uint64_t bytes = n * P;
    uint64_t i = 0;
    for (; i + sizeof(V) <= bytes; i += sizeof(V)) {
      const V x = simd::load<V>(a + i), y = simd::load<V>(b + i);
      simd::store(a + i, y);
      simd::store(b + i, x);
    }
    for (; i < bytes; ++i) {
      const uint8_t t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
    k = n;
  }
  for (; k < n; ++k) swapPixels<P, Alpha>(a + k * P, b + k * P);
}

// n copies of the pixel at s from d on (s outside [d, d + nP)).
template <int P, bool Alpha>
inline void repeatPixel(const uint8_t* s, uint8_t* d, uint64_t n) {
  if constexpr (!Alpha) {
    if (n * P >= 64) {
      // A pattern of whole pixels that fills a register of every width, stored in the pixel's phase.
      constexpr int kPat = P * (64 / P);
      uint8_t pat[kPat];
      for (int i = 0; i < kPat; i += P) __builtin_memcpy(pat + i, s, P);
      const uint64_t bytes = n * P;
      uint64_t i = 0;
      for (; i + kPat <= bytes; i += kPat) __builtin_memcpy(d + i, pat, kPat);
      __builtin_memcpy(d + i, pat, static_cast<size_t>(bytes - i));
      return;
    }
    if constexpr (P <= 8 && (P & (P - 1)) == 0) {
      if (n * P >= 8) {
        // Eight bytes of whole pixels, stored from the start and once more ending at the last byte (a
        // multiple of the pixel from the start, so in phase).
        uint64_t pat = 0;
        for (int i = 0; i < 8; i += P) __builtin_memcpy(reinterpret_cast<uint8_t*>(&pat) + i, s, P);
        const uint64_t bytes = n * P;
        for (uint64_t i = 0; i + 8 < bytes; i += 8) simd::st(d + i, pat);
        simd::st(d + bytes - 8, pat);
        return;
      }
    }
  }
  for (uint64_t k = 0; k < n; ++k) movePixel<P, Alpha>(d + k * P, s);
}

// ---- transposition --------------------------------------------------------------------------------------

// Destination pixel (column r, row c) at dst + c·dstStep + r·dstPixel takes source pixel (column c, row r),
// for c < w, r < h. dstPixel is P or −P (the anti-diagonal mirror walks its rows backwards). Register tiles
// of 8 by 8 pixels for the sizes a register transposes by lanes; single pixels for the others.
template <int P>
void transposeBlock(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, intptr_t dstPixel,
                    uint64_t w, uint64_t h);

// The whole region, cut into square blocks of at most 64 pixels a side (strips of B columns from the left,
// blocks of as many rows from the top), so that one block of source and destination stays in cache.
template <int P>
void transposeRegion(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, intptr_t dstPixel,
                     uint64_t w, uint64_t h);

// A square n by n region transposed where it lies: the diagonal walked in blocks, each block above it
// exchanged with its mirror below.
template <int P>
void transposeSquare(uint8_t* p, intptr_t step, uint64_t n);

// When a copying transpose bypasses the cache: the region is wider than minWidth (strictly), its width
// and height are multiples of the tile kernel's block, src and srcStep are multiples of srcAlign, dst and
// dstStep multiples of 64 (so every destination run of a block starts on a cache line), and source and
// destination together exceed the largest data cache. `tile` is the side of the square tiles.
struct TileRule {
  uint64_t minWidth, widthMultiple, heightMultiple;
  uintptr_t srcAlign;
  uint64_t tile;
};
// The rules of the layouts that have a tile kernel. 8u C4 runs the 4-byte kernel on a rule of its own;
// the 3-byte and 6-byte pixels always take the blocked path.
constexpr TileRule kTiles8uC1{1024, 64, 64, 16, 512};
constexpr TileRule kTiles16uC1{768, 32, 32, 16, 128};
constexpr TileRule kTiles32sC1{512, 4, 16, 16, 128};
constexpr TileRule kTiles8uC4{512, 16, 16, 16, 128};
constexpr TileRule kTiles16uC4{384, 8, 8, 16, 64};
constexpr TileRule kTiles32sC3{256, 4, 16, 8, 64};
constexpr TileRule kTiles32sC4{256, 4, 4, 16, 64};
// The size and alignment conditions of `rule` (the cache size aside).
bool meetsTileRule(const TileRule& rule, const void* src, intptr_t srcStep, const void* dst, intptr_t dstStep,
                   uint64_t w, uint64_t h);

// The streaming path: the region cut into square tiles of side `tile` (bands of tile rows from the top,
// tiles of tile columns from the left, the last ones shorter), each read once along its rows and then
// transposed block by block through an aligned scratch, every destination row of a block (64 bytes, 192
// for 12-byte pixels) written as 16-byte non-temporal stores; a store fence before the return. w and h
// are multiples of the block, dst and dstStep of 64, src and srcStep of the element size.
template <int P>
void transposeTiles(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, uint64_t w, uint64_t h,
                    uint64_t tile);

}  // namespace geometry
}  // namespace image
WYQ_NS_END

#endif
