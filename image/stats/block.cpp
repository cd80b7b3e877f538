// Block minimum and maximum of one-channel images: a grid of bw × bh blocks (the last block column and
// row hold what remains), one map element per block, and the extremes of the whole region.
//
// Every block is scanned with the family's fold (extrema.h), its partial values starting at the block's
// top-left pixel, so a 32f block's result is NaN only when that pixel is. The globals start at the first
// pixel of the region and fold every block's result; a block whose result is a NaN start (not the
// region's first pixel) is scanned once more from the running global, so the globals are the extremes of
// the whole region by the same rule. A global whose pointer is given is computed whether its map is given
// or not.
#include "image/image.h"
#include "image/stats/extrema.h"

WYQ_NS_BEGIN
namespace image {
namespace extrema {
namespace {

// The extremes of one block of w × h pixels at p, the partial values starting at lo and hi. Blocks
// narrower than the build's register take 16-byte registers, so that 16 × 16 blocks of 8u are vector
// work in the 32-byte builds too.
template <class T, bool kLo, bool kHi, int Bytes>
inline void blockScanOf(const T* p, intptr_t step, int w, int h, T& lo, T& hi) {
  Scan<T, 1, kLo, kHi, Bytes> scan;
  if constexpr (kLo) scan.lo.start(&lo);
  if constexpr (kHi) scan.hi.start(&hi);
  for (int y = 0; y < h; ++y) scan.row(rowAt(p, step, y), static_cast<size_t>(w));
  scan.changed();
  if constexpr (kLo) scan.lo.reduce(&lo);
  if constexpr (kHi) scan.hi.reduce(&hi);
}
template <class T, bool kLo, bool kHi>
inline void blockScan(const T* p, intptr_t step, int w, int h, T& lo, T& hi) {
  if constexpr (kRegBytes<T> > 16) {
    if (static_cast<size_t>(w) * sizeof(T) < static_cast<size_t>(kRegBytes<T>)) {
      blockScanOf<T, kLo, kHi, 16>(p, step, w, h, lo, hi);
      return;
    }
  }
  blockScanOf<T, kLo, kHi, kRegBytes<T>>(p, step, w, h, lo, hi);
}

template <class T>
inline bool isNaN(T v) {
  if constexpr (std::is_floating_point_v<T>) return v != v;
  else return false;
}

template <class T, bool kLo, bool kHi>
inline void blocks(const T* src, intptr_t srcStep, int width, int height, T* mapLo, intptr_t loStep, T* mapHi,
                   intptr_t hiStep, int bw, int bh, T* gLo, T* gHi) {
  T glo = simd::ld<T>(src), ghi = glo;
  // Block origins in 64 bits: the last origin plus a block size can pass the int32 range.
  intptr_t j = 0;
  for (int64_t by = 0; by < height; by += bh, ++j) {
    const int h = static_cast<int>(height - by < bh ? height - by : bh);
    const T* rowp = rowAt(src, srcStep, static_cast<intptr_t>(by));
    intptr_t i = 0;
    for (int64_t bx = 0; bx < width; bx += bw, ++i) {
      const int w = static_cast<int>(width - bx < bw ? width - bx : bw);
      const T* p = rowp + bx;
      const T first = simd::ld<T>(p);
      T lo = first, hi = first;
      blockScan<T, kLo, kHi>(p, srcStep, w, h, lo, hi);
      if constexpr (kLo) {
        if (mapLo) simd::st<T>(rowAt(mapLo, loStep, j) + i, lo);
        glo = Lo::fold(glo, lo);
      }
      if constexpr (kHi) {
        if (mapHi) simd::st<T>(rowAt(mapHi, hiStep, j) + i, hi);
        ghi = Hi::fold(ghi, hi);
      }
      if (isNaN(first) && (by | bx) != 0) {
        // The block's values reached neither global: fold them in from the running globals.
        T l = glo, u = ghi;
        blockScan<T, kLo, kHi>(p, srcStep, w, h, l, u);
        glo = l, ghi = u;
      }
    }
  }
  if (gLo) simd::st<T>(gLo, glo);
  if (gHi) simd::st<T>(gHi, ghi);
}

template <class T>
inline StatusCode blockEntry(const T* src, int32_t srcStep, Size2D roi, T* dMin, int32_t dMinStep, T* dMax,
                             int32_t dMaxStep, Size2D block, T* gMin, T* gMax) {
  if (!src || (!dMin && !dMax)) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || block.width < 1 || block.height < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(T))) return ErrStep;
  const int64_t nbx = roi.width / block.width + (roi.width % block.width != 0);
  const int64_t mapRow = nbx * static_cast<int64_t>(sizeof(T));
  if (dMin && dMinStep < mapRow) return ErrStep;
  if (dMax && dMaxStep < mapRow) return ErrStep;
  const bool lo = dMin || gMin, hi = dMax || gMax;
  if (lo && hi)
    blocks<T, true, true>(src, srcStep, roi.width, roi.height, dMin, dMinStep, dMax, dMaxStep, block.width,
                          block.height, gMin, gMax);
  else if (lo)
    blocks<T, true, false>(src, srcStep, roi.width, roi.height, dMin, dMinStep, dMax, dMaxStep, block.width,
                           block.height, gMin, gMax);
  else
    blocks<T, false, true>(src, srcStep, roi.width, roi.height, dMin, dMinStep, dMax, dMaxStep, block.width,
                           block.height, gMin, gMax);
  return StatusOk;
}

}  // namespace
}  // namespace extrema
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::extrema;

#define WYQ_BLOCK(t)                                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiBlockMinMax_##t##_C1R)(const Wyq##t* src, int32_t srcStep, Size2D roi,     \
                                                           Wyq##t* dMin, int32_t dMinStep, Wyq##t* dMax,      \
                                                           int32_t dMaxStep, Size2D block, Wyq##t* gMin,      \
                                                           Wyq##t* gMax) {                                    \
    return blockEntry(src, srcStep, roi, dMin, dMinStep, dMax, dMaxStep, block, gMin, gMax);                  \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiBlockMinMax_##t##_C1R);

WYQ_BLOCK(8u)
WYQ_BLOCK(16s)
WYQ_BLOCK(16u)
WYQ_BLOCK(32f)
