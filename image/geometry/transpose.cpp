// Transposition of whole pixels, copying and in place. Destination pixel (column r, row c) takes source
// pixel (column c, row r); pixels move as bit patterns, so 16s runs the 16u bodies, 32f the 32s bodies and
// every layout is its pixel size. Each pixel is read with exactly its own bytes, so no form reads outside
// the W x H source pixels whatever the steps (zero and negative ones included).
#include "image/geometry/geometry.h"

#include <type_traits>

WYQ_NS_BEGIN
namespace image {
namespace geometry {

namespace {

// 16-byte registers in every build, so that every build moves the same bytes by the same steps.
typedef simd::Vec<uint8_t, 16> V16;
template <int Bytes>
using UintOf = std::conditional_t<Bytes == 1, uint8_t,
                                  std::conditional_t<Bytes == 2, uint16_t,
                                                     std::conditional_t<Bytes == 4, uint32_t, uint64_t>>>;

// Lanes of `Bytes` bytes of a and b interleaved from their low (or high) halves.
template <int Bytes>
inline V16 zip(V16 a, V16 b, bool high) {
  typedef simd::Vec<UintOf<Bytes>, 16> L;
  const L x = reinterpret_cast<L>(a), y = reinterpret_cast<L>(b);
  return reinterpret_cast<V16>(high ? simd::zipHi(x, y) : simd::zipLo(x, y));
}

// One stage of the K by K tile transpose: pairs of registers zipped at lanes of `Bytes` bytes, the low
// results to the first half and the high ones to the second.
template <int K, int Bytes>
inline void zipStage(V16 (&t)[K]) {
  V16 out[K];
  for (int i = 0; i < K / 2; ++i) {
    out[i] = zip<Bytes>(t[2 * i], t[2 * i + 1], false);
    out[i + K / 2] = zip<Bytes>(t[2 * i], t[2 * i + 1], true);
  }
  for (int i = 0; i < K; ++i) t[i] = out[i];
}
template <int K, int Bytes>
inline void zipStages(V16 (&t)[K]) {
  if constexpr (Bytes < 16) {
    zipStage<K, Bytes>(t);
    zipStages<K, Bytes * 2>(t);
  }
}

// After log2(K) stages register i holds the column whose index is i with its bits reversed.
template <int K>
constexpr int bitReversed(int i) {
  int r = 0;
  for (int b = 1; b < K; b <<= 1, i >>= 1) r = (r << 1) | (i & 1);
  return r;
}

// Pixel sizes whose 16 / P pixels fill a register: tiles of 16 / P rows of one register each.
template <int P>
constexpr bool kTiles = P == 1 || P == 2 || P == 4 || P == 8;

template <int P>
inline void transposeTile(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep) {
  constexpr int K = 16 / P;
  V16 t[K];
  for (int i = 0; i < K; ++i) t[i] = simd::load<V16>(rowAt(src, srcStep, i));
  zipStages<K, P>(t);
  for (int i = 0; i < K; ++i) simd::store(rowAt(dst, dstStep, bitReversed<K>(i)), t[i]);
}

}  // namespace

template <int P>
void transposeBlock(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, intptr_t dstPixel,
                    uint64_t w, uint64_t h) {
  uint64_t c = 0;
  if constexpr (kTiles<P>) {
    constexpr uint64_t K = 16 / P;
    if (dstPixel == P && h >= K) {
      for (; c + K <= w; c += K) {
        uint64_t r = 0;
        for (; r + K <= h; r += K)
          transposeTile<P>(rowAt(src, srcStep, static_cast<intptr_t>(r)) + c * P, srcStep,
                           rowAt(dst, dstStep, static_cast<intptr_t>(c)) + r * P, dstStep);
        // The rows below the last whole tile, pixel by pixel.
        for (uint64_t cc = c; cc < c + K; ++cc)
          for (uint64_t rr = r; rr < h; ++rr)
            movePixel<P, false>(rowAt(dst, dstStep, static_cast<intptr_t>(cc)) + rr * P,
                                rowAt(src, srcStep, static_cast<intptr_t>(rr)) + cc * P);
      }
    }
  }
  for (; c < w; ++c) {
    uint8_t* d = rowAt(dst, dstStep, static_cast<intptr_t>(c));
    const uint8_t* s = src + c * P;
    for (uint64_t r = 0; r < h; ++r)
      movePixel<P, false>(rowAt(d, dstPixel, static_cast<intptr_t>(r)), rowAt(s, srcStep, static_cast<intptr_t>(r)));
  }
}

template <int P>
void transposeRegion(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, intptr_t dstPixel,
                     uint64_t w, uint64_t h) {
  uint64_t b = 64;
  if (w < b) b = w;
  if (h < b) b = h;
  for (uint64_t x = 0; x < w; x += b) {
    const uint64_t sw = w - x < b ? w - x : b;
    for (uint64_t y = 0; y < h; y += sw) {
      const uint64_t sh = h - y < sw ? h - y : sw;
      transposeBlock<P>(rowAt(src, srcStep, static_cast<intptr_t>(y)) + x * P, srcStep,
                        rowAt(rowAt(dst, dstStep, static_cast<intptr_t>(x)), dstPixel, static_cast<intptr_t>(y)),
                        dstStep, dstPixel, sw, sh);
    }
  }
}

template <int P>
void transposeSquare(uint8_t* p, intptr_t step, uint64_t n) {
  constexpr uint64_t kB = P <= 4 ? 32 : 16;
  auto at = [&](uint64_t row, uint64_t col) { return rowAt(p, step, static_cast<intptr_t>(row)) + col * P; };
  for (uint64_t k = 0; k < n; k += kB) {
    const uint64_t b = n - k < kB ? n - k : kB;
    for (uint64_t i = 0; i + 1 < b; ++i)
      for (uint64_t j = i + 1; j < b; ++j) swapPixels<P, false>(at(k + i, k + j), at(k + j, k + i));
    // The block row right of the diagonal block against its mirror column below it.
    for (uint64_t x = k + b; x < n; x += kB) {
      const uint64_t w = n - x < kB ? n - x : kB;
      for (uint64_t r = 0; r < b; ++r)
        for (uint64_t c = 0; c < w; ++c) swapPixels<P, false>(at(k + r, x + c), at(x + c, k + r));
    }
  }
}

bool meetsTileRule(const TileRule& rule, const void* src, intptr_t srcStep, const void* dst, intptr_t dstStep,
                   uint64_t w, uint64_t h) {
  if (w <= rule.minWidth || w % rule.widthMultiple || h % rule.heightMultiple) return false;
  // Negative steps qualify as well: the rules are powers of two, so the unsigned image of a step is a
  // multiple exactly when the step is.
  const uintptr_t s = reinterpret_cast<uintptr_t>(src), d = reinterpret_cast<uintptr_t>(dst);
  if ((s | static_cast<uintptr_t>(srcStep)) % rule.srcAlign) return false;
  return (d | static_cast<uintptr_t>(dstStep)) % 64 == 0;
}

namespace {

// A tile kernel's block: source columns by source rows, the rows giving 64 destination bytes (192 for
// 12-byte pixels), and the element the pre-load pass reads.
template <int P>
struct TileBlock {
  static constexpr uint64_t kCols = P == 1 ? 64 : P == 2 ? 32 : P == 8 ? 8 : 4;
  static constexpr uint64_t kRows = P == 12 ? 16 : 64 / P;
  static constexpr uint64_t kRowBytes = kRows * P;
  static constexpr int kElem = P == 1 ? 1 : P == 2 || P == 8 ? 2 : 4;
};

// Reads one element at the start of each row and one every 64 bytes after it, so that the tile is in the
// cache before the strided reads of the transposition. The reads are volatile: their values are not
// needed, only their effect on the cache. Under the tile rule every address read is element-aligned.
template <int Elem>
uint32_t preloadTile(const uint8_t* src, intptr_t srcStep, uint64_t rowBytes, uint64_t h) {
  typedef UintOf<Elem> E;
  uint32_t seen = 0;
  for (uint64_t r = 0; r < h; ++r) {
    const uint8_t* row = rowAt(src, srcStep, static_cast<intptr_t>(r));
    for (uint64_t i = 0; i < rowBytes; i += 64) seen |= *reinterpret_cast<const volatile E*>(row + i);
  }
  return seen;
}

template <int P>
uint32_t streamTile(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, uint64_t w,
                    uint64_t h) {
  typedef TileBlock<P> B;
  // The 12-byte kernel reads its tiles without the pre-load pass.
  const uint32_t seen = P == 12 ? 0 : preloadTile<B::kElem>(src, srcStep, w * P, h);
  alignas(64) uint8_t scratch[B::kCols * B::kRowBytes];
  static_assert(sizeof scratch <= 4096, "the scratch stays within 4 KiB of stack");
  for (uint64_t x = 0; x < w; x += B::kCols)
    for (uint64_t y = 0; y < h; y += B::kRows) {
      const uint8_t* from = rowAt(src, srcStep, static_cast<intptr_t>(y)) + x * P;
      if constexpr (kTiles<P>) {
        // The block is whole register tiles on both axes.
        constexpr uint64_t K = 16 / P;
        for (uint64_t c = 0; c < B::kCols; c += K)
          for (uint64_t r = 0; r < B::kRows; r += K)
            transposeTile<P>(rowAt(from, srcStep, static_cast<intptr_t>(r)) + c * P, srcStep,
                             scratch + c * B::kRowBytes + r * P, static_cast<intptr_t>(B::kRowBytes));
      } else {
        transposeBlock<P>(from, srcStep, scratch, static_cast<intptr_t>(B::kRowBytes), P, B::kCols, B::kRows);
      }
      for (uint64_t i = 0; i < B::kCols; ++i) {
        uint8_t* d = rowAt(dst, dstStep, static_cast<intptr_t>(x + i)) + y * P;
        const uint8_t* t = scratch + i * B::kRowBytes;
        for (uint64_t k = 0; k < B::kRowBytes; k += 16) simd::streamStore(d + k, simd::load<V16>(t + k));
      }
    }
  return seen;
}

}  // namespace

template <int P>
void transposeTiles(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, uint64_t w, uint64_t h,
                    uint64_t tile) {
  for (uint64_t y = 0; y < h; y += tile) {
    const uint64_t th = h - y < tile ? h - y : tile;
    for (uint64_t x = 0; x < w; x += tile) {
      const uint64_t tw = w - x < tile ? w - x : tile;
      (void)streamTile<P>(rowAt(src, srcStep, static_cast<intptr_t>(y)) + x * P, srcStep,
                          rowAt(dst, dstStep, static_cast<intptr_t>(x)) + y * P, dstStep, tw, th);
    }
  }
  simd::streamFence();
}

#define WYQ_TRANSPOSE_SIZE(P)                                                                                \
  template void transposeBlock<P>(const uint8_t*, intptr_t, uint8_t*, intptr_t, intptr_t, uint64_t, uint64_t); \
  template void transposeRegion<P>(const uint8_t*, intptr_t, uint8_t*, intptr_t, intptr_t, uint64_t, uint64_t); \
  template void transposeSquare<P>(uint8_t*, intptr_t, uint64_t);
#define WYQ_TRANSPOSE_TILES(P) \
  template void transposeTiles<P>(const uint8_t*, intptr_t, uint8_t*, intptr_t, uint64_t, uint64_t, uint64_t);
WYQ_TRANSPOSE_SIZE(1)
WYQ_TRANSPOSE_SIZE(2)
WYQ_TRANSPOSE_SIZE(3)
WYQ_TRANSPOSE_SIZE(4)
WYQ_TRANSPOSE_SIZE(6)
WYQ_TRANSPOSE_SIZE(8)
WYQ_TRANSPOSE_SIZE(12)
WYQ_TRANSPOSE_SIZE(16)
WYQ_TRANSPOSE_TILES(1)
WYQ_TRANSPOSE_TILES(2)
WYQ_TRANSPOSE_TILES(4)
WYQ_TRANSPOSE_TILES(8)
WYQ_TRANSPOSE_TILES(12)
WYQ_TRANSPOSE_TILES(16)

namespace {

template <int P>
StatusCode transposeInPlace(void* srcDst, intptr_t step, Size2D roi) {
  if (!srcDst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || roi.width != roi.height) return ErrSize;
  transposeSquare<P>(static_cast<uint8_t*>(srcDst), step, static_cast<uint64_t>(roi.width));
  return StatusOk;
}

// Only the exact alias (same pointer and same step) runs in place, before any other check. A region that
// meets its layout's rule streams when source and destination together (2·P bytes a pixel) exceed the
// largest data cache; with no size reported it stays on the blocked path, which changes only the speed.
template <int P>
StatusCode transposeCopy(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi,
                         const TileRule* rule) {
  if (src == dst && srcStep == dstStep) return transposeInPlace<P>(dst, dstStep, roi);
  if (StatusCode st = checkRegion(src && dst, roi.width, roi.height)) return st;
  const uint64_t w = static_cast<uint64_t>(roi.width), h = static_cast<uint64_t>(roi.height);
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  if constexpr (P != 3 && P != 6) {
    if (rule && meetsTileRule(*rule, src, srcStep, dst, dstStep, w, h)) {
      int32_t size = 0;
      (void)wyqGetMaxCacheSizeB(&size);
      if (size > 0 && static_cast<uint64_t>(size) < 2 * P * w * h) {
        transposeTiles<P>(s, srcStep, d, dstStep, w, h, rule->tile);
        return StatusOk;
      }
    }
  }
  transposeRegion<P>(s, srcStep, d, dstStep, P, w, h);
  return StatusOk;
}

}  // namespace
}  // namespace geometry
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::geometry;

#define WYQ_TRANSPOSE(T, L, P, RULE)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiTranspose_##T##_##L##R)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,  \
                                                           int32_t dstStep, Size2D srcRoiSize) {              \
    return transposeCopy<P>(src, srcStep, dst, dstStep, srcRoiSize, RULE);                                    \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiTranspose_##T##_##L##R);                                                            \
  extern "C" StatusCode WYQ_FN(wyqiTranspose_##T##_##L##IR)(Wyq##T* srcDst, int32_t srcDstStep,               \
                                                            Size2D srcRoiSize) {                              \
    return transposeInPlace<P>(srcDst, srcDstStep, srcRoiSize);                                               \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiTranspose_##T##_##L##IR);
#define WYQ_TRANSPOSE_SAME(T, TO, L)                                  \
  WYQ_IMAGE_FORWARD(wyqiTranspose_##T##_##L##R, wyqiTranspose_##TO##_##L##R); \
  WYQ_IMAGE_FORWARD(wyqiTranspose_##T##_##L##IR, wyqiTranspose_##TO##_##L##IR);

WYQ_TRANSPOSE(8u, C1, 1, &kTiles8uC1)
WYQ_TRANSPOSE(8u, C3, 3, nullptr)
WYQ_TRANSPOSE(16u, C1, 2, &kTiles16uC1)
WYQ_TRANSPOSE(16u, C3, 6, nullptr)
WYQ_TRANSPOSE(16u, C4, 8, &kTiles16uC4)
WYQ_TRANSPOSE(32s, C1, 4, &kTiles32sC1)
WYQ_TRANSPOSE(32s, C3, 12, &kTiles32sC3)
WYQ_TRANSPOSE(32s, C4, 16, &kTiles32sC4)
WYQ_TRANSPOSE_SAME(16s, 16u, C1)
WYQ_TRANSPOSE_SAME(16s, 16u, C3)
WYQ_TRANSPOSE_SAME(16s, 16u, C4)
WYQ_TRANSPOSE_SAME(32f, 32s, C1)
WYQ_TRANSPOSE_SAME(32f, 32s, C3)
WYQ_TRANSPOSE_SAME(32f, 32s, C4)
// An 8u C4 pixel is one 32-bit element; the builds whose table says so share the 32s C1 entry.
extern "C" StatusCode WYQ_FN(wyqiTranspose_8u_C4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                   Size2D srcRoiSize) {
  return transposeCopy<4>(src, srcStep, dst, dstStep, srcRoiSize, &kTiles8uC4);
}
WYQ_CHECK_SIGNATURE(wyqiTranspose_8u_C4R);
#if WYQ_IMAGE_IN(R8)
WYQ_IMAGE_FORWARD(wyqiTranspose_8u_C4IR, wyqiTranspose_32s_C1IR);
#else
extern "C" StatusCode WYQ_FN(wyqiTranspose_8u_C4IR)(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize) {
  return transposeInPlace<4>(srcDst, srcDstStep, srcRoiSize);
}
WYQ_CHECK_SIGNATURE(wyqiTranspose_8u_C4IR);
#endif
