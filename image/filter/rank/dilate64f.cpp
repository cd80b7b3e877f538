// The 3x3 dilation and erosion of 64f images over the caller's one-pixel frame: each output is the
// extremum of its row extrema E(y - 1), E(y), E(y + 1), folded top to bottom, E(r)[x] that of source
// columns x - 1, x, x + 1 folded left to right, the accumulator a kept against the next value v only
// while a > v (a < v for the minimum). One order in every path, so NaN and signed zeros give one result
// whatever the height or the alignment. Rows lie at the byte steps as passed.
#include "image/filter/rank/rank.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

template <bool IsMax>
inline double pick(double a, double v) {
  if constexpr (IsMax) return a > v ? a : v;
  else return a < v ? a : v;
}

// Row extrema of one source row into e[0 .. w - 1]; s is the row's ROI column 0.
template <bool IsMax>
void rowExtrema(const double* s, double* e, intptr_t w) {
  for (intptr_t x = 0; x < w; ++x) e[x] = pick<IsMax>(pick<IsMax>(s[x - 1], s[x]), s[x + 1]);
}

template <bool IsMax>
StatusCode dilate(const double* pSrc, int32_t srcStep, double* pDst, int32_t dstStep, Size2D roi) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t rowBytes = 8 * static_cast<int64_t>(roi.width);
  if (srcStep < rowBytes + 16 || dstStep < rowBytes) return ErrStepTooSmall;
  // Three rows of row extrema in a ring, a block of columns at a time on the stack.
  constexpr intptr_t kCols = 512;
  double ring[3][kCols];
  const intptr_t W = roi.width, H = roi.height;
  for (intptr_t x0 = 0; x0 < W; x0 += kCols) {
    const intptr_t n = W - x0 < kCols ? W - x0 : kCols;
    auto src = [&](intptr_t r) { return rowAt(pSrc, srcStep, r) + x0; };
    rowExtrema<IsMax>(src(-1), ring[0], n);
    rowExtrema<IsMax>(src(0), ring[1], n);
    for (intptr_t y = 0; y < H; ++y) {
      rowExtrema<IsMax>(src(y + 1), ring[(y + 2) % 3], n);
      const double *a = ring[y % 3], *b = ring[(y + 1) % 3], *c = ring[(y + 2) % 3];
      double* d = rowAt(pDst, dstStep, y) + x0;
      for (intptr_t x = 0; x < n; ++x) d[x] = pick<IsMax>(pick<IsMax>(a[x], b[x]), c[x]);
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqiDilate3x3_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
                                                    Size2D roiSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::dilate<true>(pSrc, srcStep, pDst, dstStep, roiSize);
}
WYQ_CHECK_SIGNATURE(wyqiDilate3x3_64f_C1R);
extern "C" StatusCode WYQ_FN(wyqiErode3x3_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
                                                   Size2D roiSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::dilate<false>(pSrc, srcStep, pDst, dstStep, roiSize);
}
WYQ_CHECK_SIGNATURE(wyqiErode3x3_64f_C1R);
