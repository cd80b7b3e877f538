// Marker labelling on the equal-value fills: every non-zero pixel first becomes the reserved value M (the
// type's maximum), then each pixel still holding M seeds a fill of its component with the next label.
#include "vision/fill/fill.h"

WYQ_DECLARE_ENTRY(wyqiFloodFillGetSize)

WYQ_NS_BEGIN
namespace label {
namespace {

using fill::Extent;
using fill::fillEqual;

// Labels the M-valued components of the prepared image; labels run minLabel..maxLabel and wrap.
template <class T>
int32_t labelAll(T* img, int32_t step, Size2D roi, int32_t minLabel, int32_t maxLabel, bool eight, T M, uint8_t* buf) {
  int32_t label = minLabel, count = 0;
  for (int32_t y = 0; y < roi.height; ++y) {
    T* r = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(img) + static_cast<intptr_t>(y) * step);
    for (int32_t x = 0; x < roi.width; ++x) {
      if (r[x] != M) continue;
      const T nv = static_cast<T>(label);
      Extent e;
      if (eight)
        fillEqual<T, 1, true>(img, step, roi, {x, y}, &nv, buf, &e);
      else
        fillEqual<T, 1, false>(img, step, roi, {x, y}, &nv, buf, &e);
      ++count;
      label = label >= maxLabel ? minLabel : label + 1;
    }
  }
  return count;
}

// The in-place forms: every non-zero pixel to M (the threshold to a value, one compare per pixel).
template <class T>
StatusCode labelInPlace(T* img, int32_t step, Size2D roi, int32_t minLabel, int32_t maxLabel, NormIndex norm,
                        int32_t* pNumber, uint8_t* buf) {
  if (!img || !buf || !pNumber) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<int64_t>(step) < static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(T))) return ErrStep;
  if (sizeof(T) == 2 && (step & 1)) return ErrStepAlign;
  const T M = static_cast<T>(~T{0});
  if (minLabel < 1 || maxLabel >= static_cast<int32_t>(M) || maxLabel < minLabel || (norm != NormIdxInf && norm != NormIdxL1))
    return ErrBadArgument;
  for (int32_t y = 0; y < roi.height; ++y) {
    T* r = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(img) + static_cast<intptr_t>(y) * step);
    for (int32_t x = 0; x < roi.width; ++x) r[x] = r[x] > 0 ? M : r[x];
  }
  *pNumber = labelAll<T>(img, step, roi, minLabel, maxLabel, norm == NormIdxInf, M, buf);
  return StatusOk;
}

StatusCode labelSize(Size2D roi, int32_t* pSize) {
  return WYQ_FN(wyqiFloodFillGetSize)(roi, pSize);
}

}  // namespace
}  // namespace label
WYQ_NS_END

using namespace wyq::WYQ_CODE::label;

extern "C" StatusCode WYQ_FN(wyqiLabelMarkersGetBufferSize_8u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return labelSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkersGetBufferSize_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiLabelMarkersGetBufferSize_16u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return labelSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkersGetBufferSize_16u_C1R);
extern "C" StatusCode WYQ_FN(wyqiLabelMarkersGetBufferSize_8u32s_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return labelSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkersGetBufferSize_8u32s_C1R);

extern "C" StatusCode WYQ_FN(wyqiLabelMarkers_8u_C1IR)(Wyq8u* pMarker, int32_t markerStep, Size2D roiSize,
                                                        int32_t minLabel, int32_t maxLabel, NormIndex norm,
                                                        int32_t* pNumber, Wyq8u* pBuffer) {
  return labelInPlace<Wyq8u>(pMarker, markerStep, roiSize, minLabel, maxLabel, norm, pNumber, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkers_8u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiLabelMarkers_16u_C1IR)(Wyq16u* pMarker, int32_t markerStep, Size2D roiSize,
                                                         int32_t minLabel, int32_t maxLabel, NormIndex norm,
                                                         int32_t* pNumber, Wyq8u* pBuffer) {
  return labelInPlace<Wyq16u>(pMarker, markerStep, roiSize, minLabel, maxLabel, norm, pNumber, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkers_16u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiLabelMarkers_8u32s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst,
                                                          int32_t dstStep, Size2D roiSize, int32_t minLabel,
                                                          int32_t maxLabel, NormIndex norm, int32_t* pNumber,
                                                          Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer || !pNumber) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (srcStep < roiSize.width || dstStep / 4 < roiSize.width) return ErrStep;
  if (dstStep % 4) return ErrStepAlign;
  if (minLabel < 1 || maxLabel == INT32_MAX || maxLabel < minLabel) return ErrBadArgument;
  if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
  for (int32_t y = 0; y < roiSize.height; ++y) {
    const Wyq8u* s = pSrc + static_cast<intptr_t>(y) * srcStep;
    Wyq32s* d = reinterpret_cast<Wyq32s*>(reinterpret_cast<uint8_t*>(pDst) + static_cast<intptr_t>(y) * dstStep);
    for (int32_t x = 0; x < roiSize.width; ++x) d[x] = s[x] ? INT32_MAX : 0;
  }
  *pNumber = labelAll<Wyq32s>(pDst, dstStep, roiSize, minLabel, maxLabel, norm == NormIdxInf, INT32_MAX, pBuffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkers_8u32s_C1R);
