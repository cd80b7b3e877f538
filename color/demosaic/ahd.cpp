// Adaptive homogeneity-directed demosaicing of 8u and 16u colour-filter-array images.
//
// Per pixel two full-colour candidates, one with green interpolated along the row (h) and one along the
// column (v): green at a red or blue site is the clamped second-order filter
//   clamp(((2 V0 − S(−2) − S(+2)) >> 2) + ((S(−1) + S(+1)) >> 1), S(−1), S(+1))
// along the direction; red and blue follow the colour differences K = S − G of the neighbours, saturated
// to the sample range. The candidates' homogeneity is counted in the integer BT.601 luma-chroma space
// (chroma distances squared in 64 bits) against thresholds from the row neighbours of h and the column
// neighbours of v; the pixel takes h when the 3 × 3 sum of the count differences is positive or zero and
// v when it is negative. A zero sum takes h with no memory of earlier pixels, so every pixel depends on
// the image alone: a rectangle gives the same pixels as the whole image, and tiles join without seams.
//
// Samples beyond an edge are read by reflection about the edge sample (−i, 2·last − i), then limited to
// 0 … last, so that images of exactly 5 columns or rows read only inside the image.
//
// Checks, in order: null pSrc or pDst, W or H below 5 (ErrSize), a grid outside 0 … 3 (ErrBadArgument).
// The rectangle is clipped to the image as an intersection (a negative x or y shortens the width or
// height by the amount cut); pDst addresses the clipped origin, an empty intersection writes nothing.
//
// Work rows (of the caller's buffer, 8u rows bufferStep bytes apart, 16u rows bufferStep / 2 elements
// apart): three rolling slots of the two green rows, three of the six candidate rows (red, green, blue of
// h and v) and three of the count differences, each w + 6 elements for the clipped width w: 27 of the 30
// rows of w + 8 elements the caller provides. Rows are computed once, top to bottom.
#include <stdint.h>

#include "color/demosaic/ahd.h"

using namespace wyq::WYQ_CODE::color::demosaic;

namespace {

template <class T>
StatusCode ahdEntry(const T* src, Rect2D roi, Size2D size, int32_t srcStep, T* dst, int32_t dstStep, int32_t grid,
                    T* buffer, int32_t bufferStep) {
  if (!src || !dst) return ErrNullPointer;
  if (size.width < 5 || size.height < 5) return ErrSize;
  if (grid < 0 || grid > 3) return ErrBadArgument;
  const int64_t x = roi.x > 0 ? roi.x : 0, y = roi.y > 0 ? roi.y : 0;
  const int64_t xe = static_cast<int64_t>(roi.x) + roi.width, ye = static_cast<int64_t>(roi.y) + roi.height;
  const int64_t w = (xe < size.width ? xe : size.width) - x, h = (ye < size.height ? ye : size.height) - y;
  if (w <= 0 || h <= 0) return StatusOk;
  const intptr_t bufRow = sizeof(T) == 1 ? bufferStep : bufferStep / 2;
  Ahd<T> a(src, srcStep, size.width, size.height, grid);
  a.run(static_cast<intptr_t>(x), static_cast<intptr_t>(y), static_cast<intptr_t>(w), static_cast<intptr_t>(h), dst,
        dstStep, buffer, bufRow);
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiDemosaicAHD_8u_C1C3R)(const Wyq8u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                        Wyq8u* dst, int32_t dstStep, int32_t grid, Wyq8u* buffer,
                                                        int32_t bufferStep) {
  return ahdEntry(src, roi, size, srcStep, dst, dstStep, grid, buffer, bufferStep);
}
WYQ_CHECK_SIGNATURE(wyqiDemosaicAHD_8u_C1C3R);

extern "C" StatusCode WYQ_FN(wyqiDemosaicAHD_16u_C1C3R)(const Wyq16u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                         Wyq16u* dst, int32_t dstStep, int32_t grid, Wyq16u* buffer,
                                                         int32_t bufferStep) {
  return ahdEntry(src, roi, size, srcStep, dst, dstStep, grid, buffer, bufferStep);
}
WYQ_CHECK_SIGNATURE(wyqiDemosaicAHD_16u_C1C3R);
