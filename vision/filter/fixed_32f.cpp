// Fixed Laplacian, low-pass and cross-Sobel filters on single-precision images, and their size queries.
//
// Each filter is one or two runs of the tiled driver (the 5x5 Laplacian: the Sobel-smoothed rows through
// the second-derivative column pass into the destination, then the second-derivative rows through the
// smoothing column pass added to it), except the 3x3 cross Sobel, which always takes the one-pass form.
// A constant border row is borderValue times the row kernel's tap sum, summed in single precision.
#include "vision/filter/fixed_common.h"
#include "vision/filter/laplace3_rows.h"

// Runs a row pass and a column pass over a float image through a caller-supplied work buffer, and
// reports how large that buffer must be. Each filter first calls check, which fills k from mask,
// then builds a short table of Run entries that run32f hands to convolve one by one. The 3x3 cross
// Sobel skips run32f, so it splits the buffer itself. Filters and size queries name the same RowQ
// and ColQ values, so a buffer has to be sized for the same roi and mask as the filter call that
// uses it.
WYQ_NS_BEGIN
namespace fixed {
namespace {

using Row = RowFn<float, float>;
using Col = ColFn<float, float>;

// One stage of a filter: row makes float intermediate rows from source rows and col makes
// destination rows from those. Nothing derives tapSum from row, so the two have to be changed
// together.
struct Run {
  Row row;
  Col col;
  // Times the border value this is what the row pass would give on a row filled with that value:
  // 16 for the Sobel-smoothed row and a border of 10 make 160.
  float tapSum;
};

// Relies on the caller having run check. The steps are divided by 4 to count floats and a
// remainder is lost: a step of 42 bytes would be walked as 40.
StatusCode run32f(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roi, int32_t k,
                  uint32_t border, float value, uint8_t* buffer, const Run* runs, int nRuns, bool twoPart) {
  int64_t stages = 0;
  const StatusCode s = stageSizes(roi, k, RowQ::F32, ColQ::F32, &stages);
  if (s != StatusOk) return s;
  float* strip = alignPtr<float>(buffer, 16);
  // The offset is taken from buffer, not from the aligned strip, so stages has to include the
  // bytes by which aligning may move the strip forward.
  float* slots = alignPtr<float>(buffer + stages, 32);
  // Only the 3x3 Laplacian sets twoPart. For a width of 10, half is 12 and L is 24 there, but 12
  // for the other filters.
  const int64_t half = up(roi.width, 4), L = twoPart ? 2 * half : half;
  // The runs share strip and slots, and each reads src from the beginning. With two runs dst is
  // already written when the second one reads src, so the images must not overlap.
  for (int i = 0; i < nRuns; ++i)
    convolve<float, float, float>(src, srcStep / 4, dst, dstStep / 4, roi.width, roi.height, runs[i].row, runs[i].col, k,
                                  runs[i].tapSum * value, border, value, strip, slots, L, half);
  return StatusOk;
}

}  // namespace
}  // namespace fixed
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fixed;

extern "C" StatusCode WYQ_FN(wyqiFilterLaplacianBorder_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                int32_t dstStep, Size2D roiSize, int32_t mask,
                                                                BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 4, 4, true, true, &k);
  if (s != StatusOk) return s;
  if (k == 3) {
#if defined(WYQ_LAPLACE3_ONE_PASS)
    // A false result means the one-pass form did not take the call, and the tiled driver below
    // then does the whole image.
    if (laplace3OnePass(pSrc, srcStep, pDst, dstStep, roiSize, border, borderValue, pBuffer)) return StatusOk;
#endif
    const Run r[] = {{rowPass<Lap3, float, float>, colLap3, 2.0f}};
    return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, true);
  }
  // The order matters: the first run stores into the destination and the second adds to it.
  // Swapped, the sum would start from old pixels and then be overwritten.
  const Run r[] = {{rowPass<Sobel5, float, float>, colDx2_5, 16.0f}, {rowPass<Dx2_5, float, float>, colLap5, 0.0f}};
  return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 2, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplacianBorder_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLowpassBorder_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                              int32_t dstStep, Size2D roiSize, int32_t mask,
                                                              BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 4, 4, true, true, &k);
  if (s != StatusOk) return s;
  const Run r3[] = {{rowPass<Avr3, float, float>, colAvr3, 3.0f}};
  const Run r5[] = {{rowPass<Avr5, float, float>, colAvr5, 5.0f}};
  return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, k == 3 ? r3 : r5, 1, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLowpassBorder_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterSobelCrossBorder_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                 int32_t dstStep, Size2D roiSize, int32_t mask,
                                                                 BorderWord borderType, Wyq32f borderValue,
                                                                 Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 4, 4, true, true, &k);
  if (s != StatusOk) return s;
  if (k == 5) {
    const Run r[] = {{rowPass<DxNeg5, float, float>, colDx5, 0.0f}};
    return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, false);
  }
  int64_t stages = 0;
  const StatusCode q = stageSizes(roiSize, 3, RowQ::F32, ColQ::F32, &stages);
  if (q != StatusOk) return q;
  // The product with 0.0f is the same one run32f forms for a tapSum of 0. It is not always plain
  // zero: an infinite or NaN borderValue gives NaN.
  sobelCross3<float, float, float>(pSrc, srcStep / 4, pDst, dstStep / 4, roiSize.width, roiSize.height,
                                   rowPass<DxNeg3, float, float>, 0.0f * borderValue, border, borderValue,
                                   alignPtr<float>(pBuffer, 16), alignPtr<float>(pBuffer + stages, 32),
                                   up(roiSize.width, 16));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelCrossBorder_32f_C1R);

// The RowQ and ColQ arguments here must stay equal to those run32f gives stageSizes, or the size
// reported and the split of the buffer would drift apart.
extern "C" StatusCode WYQ_FN(wyqiFilterLaplacianGetBufferSize_32f_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 8, 24, 336, RowQ::F32, ColQ::F32);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplacianGetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLowpassGetBufferSize_32f_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 4, 12, 184, RowQ::F32, ColQ::F32);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLowpassGetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterSobelCrossGetBufferSize_32f_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 4, 12, 248, RowQ::F32, ColQ::F32);
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelCrossGetBufferSize_32f_C1R);
