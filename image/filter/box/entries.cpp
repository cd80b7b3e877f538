// The box filter entries: checks in the entry's order (pointers first, or the border word first), the
// border value copied into a block of the entry's own, then the running-sum engine over the region.
#include "image/filter/box/box.h"

// Exposes box::filter and its buffer query as C functions. Each macro line fixes the element type,
// layout, rounding form and place of the border check, and its function forwards to the one entry
// template, which validates, copies the border value and calls filter. filter divides pBuffer by
// the same record() that the size query totals, so the caller must query with the same region,
// mask, type and channel count; AC4 counts as 4 channels there.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {
namespace {

// BorderFirst decides which error wins when several arguments are bad: a null pSrc with an invalid
// border gives ErrBorder if true, ErrNullPointer if false.
template <class T, int CH, int NF, bool Biased, bool BorderFirst>
StatusCode entry(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, Size2D mask, uint32_t border,
                 const T* pValue, uint8_t* pBuffer, int32_t type) {
  if (BorderFirst && !strips::validBorder(border)) return ErrBorder;
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // Sides of at least 1 also keep the mask area, which filter divides by, above zero.
  if (mask.width < 1 || mask.height < 1) return ErrMaskSize;
  if (!BorderFirst && !strips::validBorder(border)) return ErrBorder;
  T value[4] = {};
  // The low four bits alone select the constant border, so higher bits in the word don't prevent
  // the copy. Other borders never read pValue and may pass null. For AC4 three values are read and
  // value[3] stays 0.
  if ((border & 0xF) == BorderConst) {
    if (!pValue) return ErrNullPointer;
    for (int k = 0; k < NF; ++k) value[k] = pValue[k];
  }
  // When pSrc == pDst, filter walks both images by dstStep, so srcStep matters only to the check
  // above.
  return filter<T, CH, NF, Biased>(pSrc, srcStep, pDst, dstStep, roi, mask, border, value, pBuffer, type);
}

}  // namespace
}  // namespace box
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_BOX_ENTRY(T, L, CH, NF, BIASED, FIRST, TYPE)                                                          \
  extern "C" StatusCode WYQ_FN(wyqiFilterBoxBorder_##T##_##L##R)(                                                 \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, Size2D maskSize,        \
      BorderWord borderType, const Wyq##T* pBorderValue, Wyq8u* pBuffer) {                                        \
    return ::wyq::WYQ_CODE::image::filter::box::entry<Wyq##T, CH, NF, BIASED, FIRST>(                             \
        pSrc, srcStep, pDst, dstStep, roiSize, maskSize, static_cast<uint32_t>(borderType), pBorderValue,         \
        pBuffer, TYPE);                                                                                           \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFilterBoxBorder_##T##_##L##R);

WYQ_BOX_ENTRY(8u, C1, 1, 1, false, false, Elem8u)
WYQ_BOX_ENTRY(8u, C3, 3, 3, false, true, Elem8u)
WYQ_BOX_ENTRY(8u, C4, 4, 4, false, true, Elem8u)
WYQ_BOX_ENTRY(8u, AC4, 4, 3, false, false, Elem8u)
WYQ_BOX_ENTRY(16s, C1, 1, 1, false, true, Elem16s)
WYQ_BOX_ENTRY(16s, C3, 3, 3, false, true, Elem16s)
WYQ_BOX_ENTRY(16s, C4, 4, 4, true, true, Elem16s)
WYQ_BOX_ENTRY(16s, AC4, 4, 3, true, true, Elem16s)
WYQ_BOX_ENTRY(16u, C1, 1, 1, false, true, Elem16u)
WYQ_BOX_ENTRY(16u, C3, 3, 3, false, true, Elem16u)
WYQ_BOX_ENTRY(16u, C4, 4, 4, false, true, Elem16u)
WYQ_BOX_ENTRY(16u, AC4, 4, 3, false, false, Elem16u)
WYQ_BOX_ENTRY(32f, C1, 1, 1, false, false, Elem32f)
WYQ_BOX_ENTRY(32f, C3, 3, 3, false, true, Elem32f)
WYQ_BOX_ENTRY(32f, C4, 4, 4, false, true, Elem32f)
WYQ_BOX_ENTRY(32f, AC4, 4, 3, false, true, Elem32f)

extern "C" StatusCode WYQ_FN(wyqiFilterBoxBorderGetBufferSize)(Size2D roiSize, Size2D maskSize, ElemType dataType,
                                                               int32_t numChannels, int32_t* pBufferSize) {
  // *pBufferSize is written on success only. For 8u C1 with a 1 x 1 region and mask the total is 0
  // + 20 + 65 + 4 = 89 bytes.
  return ::wyq::WYQ_CODE::image::filter::box::bufferSize(roiSize, maskSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBoxBorderGetBufferSize);
