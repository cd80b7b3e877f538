// Fixed Laplacian and cross-Sobel filters from 8u to 16s and the 8u low-pass, and their size queries.
//
// Integer forms: row sums of at most 4080 in magnitude in int16 rows, exact results (no saturation can
// occur). The 3x3 cross Sobel takes the one-pass form below 1048576 pixels and the tiled driver from there;
// both give the same values. A constant border row is borderValue (0..255) times the row kernel's integer
// tap sum, clamped to int16.
#include "vision/filter/fixed_common.h"

// Filters 8-bit images through int16 intermediate rows into 16-bit or 8-bit results, and reports
// the work buffer each filter needs. A filter calls check to get k, picks its Run table and passes
// it to run8u, which splits the buffer and calls convolve once per entry. The 3x3 cross Sobel
// chooses between that route and sobelCross3 by pixel count, and both draw on a buffer sized by
// the same query. The ColQ value follows the destination type, and it has to agree between a
// filter and its size query.
WYQ_NS_BEGIN
namespace fixed {
namespace {

// D is the destination element. The intermediate stays int16 for both destination types, so a new
// row kernel has to keep its sums inside that range.
template <class D>
struct Run {
  RowFn<uint8_t, int16_t> row;
  ColFn<int16_t, D> col;
  int32_t tapSum;
};

// The largest tap sum used here is 16, so the product reaches 16 * 255 = 4080 and the clamp leaves
// it alone. It first acts at a tap sum of 129: 129 * 255 = 32895 becomes 32767, where a bare cast
// would wrap to -32641.
inline int16_t constRow(int32_t tapSum, uint8_t v) {
  const int32_t c = tapSum * v;
  return static_cast<int16_t>(c < -32768 ? -32768 : c > 32767 ? 32767 : c);
}

// cq is passed beside D because stageSizes is not a template on the destination type: S16 goes
// with int16_t and U8 with uint8_t. A failure from stageSizes is returned before any pixel is
// written.
template <class D>
StatusCode run8u(const Wyq8u* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, int32_t k, uint32_t border,
                 uint8_t value, uint8_t* buffer, const Run<D>* runs, int nRuns, bool twoPart, ColQ cq) {
  int64_t stages = 0;
  const StatusCode s = stageSizes(roi, k, RowQ::U8, cq, &stages);
  if (s != StatusOk) return s;
  uint8_t* strip = alignPtr<uint8_t>(buffer, 16);
  // The slots hold int16 values, so they start at their own aligned address past the byte strip
  // rather than directly behind its last byte.
  int16_t* slots = alignPtr<int16_t>(buffer + stages, 32);
  // Here the width is taken up to a multiple of 8 int16 values: a width of 10 gives half = 16, and
  // L = 32 when twoPart is set.
  const int64_t half = up(roi.width, 8), L = twoPart ? 2 * half : half;
  // The source step is already a count of elements, while the destination step is divided by the
  // size of D. The cast of sizeof to int32_t keeps that division signed.
  for (int i = 0; i < nRuns; ++i)
    convolve<uint8_t, int16_t, D>(src, srcStep, dst, dstStep / int32_t(sizeof(D)), roi.width, roi.height, runs[i].row,
                                  runs[i].col, k, constRow(runs[i].tapSum, value), border, value, strip, slots, L, half);
  return StatusOk;
}

}  // namespace
}  // namespace fixed
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fixed;

extern "C" StatusCode WYQ_FN(wyqiFilterLaplacianBorder_8u16s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst,
                                                                  int32_t dstStep, Size2D roiSize, int32_t mask,
                                                                  BorderWord borderType, Wyq8u borderValue,
                                                                  Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 1, 2, false, true, &k);
  if (s != StatusOk) return s;
  if (k == 3) {
    // With tap sum 2 a borderValue of 255 enters the column pass as a constant row of 510.
    const Run<int16_t> r[] = {{rowPass<Lap3, uint8_t, int16_t>, colLap3, 2}};
    return run8u(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, true, ColQ::S16);
  }
  // The storing run has to come before the adding one. A borderValue of 255 gives the first a
  // constant row of 4080 and the second a row of 0, as its taps cancel on equal pixels.
  const Run<int16_t> r[] = {{rowPass<Sobel5, uint8_t, int16_t>, colDx2_5, 16}, {rowPass<Dx2_5, uint8_t, int16_t>, colLap5, 0}};
  return run8u(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 2, false, ColQ::S16);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplacianBorder_8u16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLowpassBorder_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                             int32_t dstStep, Size2D roiSize, int32_t mask,
                                                             BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 1, 1, false, false, &k);
  if (s != StatusOk) return s;
  const Run<uint8_t> r3[] = {{rowPass<Avr3, uint8_t, int16_t>, colAvr3, 3}};
  const Run<uint8_t> r5[] = {{rowPass<Avr5, uint8_t, int16_t>, colAvr5, 5}};
  // Both tables have one entry, so only the pointer depends on k. The column pass writes bytes
  // here, hence ColQ::U8 in place of the S16 of the other filters.
  return run8u(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, k == 3 ? r3 : r5, 1, false,
               ColQ::U8);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLowpassBorder_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterSobelCrossBorder_8u16s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst,
                                                                   int32_t dstStep, Size2D roiSize, int32_t mask,
                                                                   BorderWord borderType, Wyq8u borderValue,
                                                                   Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 1, 2, false, true, &k);
  if (s != StatusOk) return s;
  if (k == 5) {
    const Run<int16_t> r[] = {{rowPass<DxNeg5, uint8_t, int16_t>, colDx5, 0}};
    return run8u(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, false, ColQ::S16);
  }
  // The product is formed in 64 bits because a large roi, such as 65536 by 65536, would overflow
  // int32. An image of 1024 by 1024 is exactly at the limit and goes to the tiled driver; 1023 by
  // 1024 gives 1047552 and takes the one-pass form.
  if (int64_t(roiSize.width) * roiSize.height >= 1048576) {
    const Run<int16_t> r[] = {{rowPass<DxNeg3, uint8_t, int16_t>, colDx3, 0}};
    return run8u(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, false, ColQ::S16);
  }
  int64_t stages = 0;
  const StatusCode q = stageSizes(roiSize, 3, RowQ::U8, ColQ::S16, &stages);
  if (q != StatusOk) return q;
  // The constant border row is a literal 0, the value constRow gives for a tap sum of 0 with every
  // borderValue. The destination step is halved to count int16 elements.
  sobelCross3<uint8_t, int16_t, int16_t>(pSrc, srcStep, pDst, dstStep / 2, roiSize.width, roiSize.height,
                                         rowPass<DxNeg3, uint8_t, int16_t>, 0, border, borderValue,
                                         alignPtr<uint8_t>(pBuffer, 16), alignPtr<int16_t>(pBuffer + stages, 32),
                                         up(roiSize.width, 16));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelCrossBorder_8u16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLaplacianGetBufferSize_8u16s_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 4, 24, 336, RowQ::U8, ColQ::S16);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplacianGetBufferSize_8u16s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLowpassGetBufferSize_8u_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 2, 12, 248, RowQ::U8, ColQ::U8);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLowpassGetBufferSize_8u_C1R);

// The query does not ask which form the filter will take: both 3x3 routes call stageSizes with U8
// and S16, so a change to either route's buffer use has to be matched here.
extern "C" StatusCode WYQ_FN(wyqiFilterSobelCrossGetBufferSize_8u16s_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 2, 12, 248, RowQ::U8, ColQ::S16);
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelCrossGetBufferSize_8u16s_C1R);
