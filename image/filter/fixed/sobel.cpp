// The plain Sobel filters: the magnitude of the Sobel gradient vector, with the gradient function doing
// the work. Their own checks come first (pointers, size, step alignment, mask, norm, border without mirror);
// the gradient function's status, its ErrStep for a step below 1 included, is passed on unchanged.
#include "image/image.h"

// The sizing and gradient entries are declared here because the functions below call them by
// pasted name: a new type pair needs its gradient entry in this list as well as a line at the end.
WYQ_DECLARE_ENTRY(wyqiGradientVectorGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_16s32f_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_16u32f_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_32f_C1R)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace fixed {
namespace {

// ss, ds: required multiples of the source and destination steps (1: not tested).
inline StatusCode plainChecks(const void* src, int32_t srcStep, int ss, const void* dst, int32_t dstStep, int ds,
                              Size2D roi, MaskCode mask, NormFlag norm, BorderWord border, const void* buf) {
  // The order of these tests decides which status a caller sees when several arguments are bad: a
  // null buffer with a zero width gives ErrNullPointer.
  if (!src || !dst || !buf) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // With ss = 2 a source step of 6 passes and 7 fails. Zero and negative multiples such as -6 also
  // leave no remainder, so they pass here and are left to the gradient function.
  if (srcStep % ss || dstStep % ds) return ErrStepAlign;
  if (mask != Mask3x3 && mask != Mask5x5) return ErrMaskSize;
  if (norm != NormL1 && norm != NormL2) return ErrBadArgument;
  // As unsigned, a negative border word becomes a huge value, so the one comparison with 256
  // rejects both ends of the range.
  const uint32_t b = static_cast<uint32_t>(border);
  if (b >= 256) return ErrBorder;
  // BorderAllInMem is matched as a whole word; otherwise the low four bits must name replicate or
  // constant, while the upper four are passed on untested.
  if (b != BorderAllInMem && (b & 0xF) != BorderRepl && (b & 0xF) != BorderConst) return ErrBorder;
  return StatusOk;
}

}  // namespace
}  // namespace fixed
}  // namespace filter
}  // namespace image
WYQ_NS_END

namespace wpl = ::wyq::WYQ_CODE::image::filter::fixed;

extern "C" StatusCode WYQ_FN(wyqiFilterSobelGetBufferSize)(Size2D roiSize, MaskCode mask, NormFlag normType,
                                                         ElemType srcDataType, ElemType dstDataType,
                                                         int32_t numChannels, int32_t* pBufferSize) {
  if (mask != Mask3x3 && mask != Mask5x5) return ErrMaskSize;
  if (normType != NormL1 && normType != NormL2) return ErrBadArgument;
  // 8u pairs only with 16s, the other three sources only with 32f, so 8u to 32f is refused.
  const bool pairOk = (dstDataType == Elem16s && srcDataType == Elem8u) ||
                      (dstDataType == Elem32f &&
                       (srcDataType == Elem16s || srcDataType == Elem16u || srcDataType == Elem32f));
  if (!pairOk) return ErrDataType;
  if (numChannels != 1) return ErrChannels;
  // The region and the size pointer are not tested before this call. The norm and destination type
  // are not forwarded, so the size is the same for L1 and L2.
  return WYQ_FN(wyqiGradientVectorGetBufferSize)(roiSize, mask, srcDataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelGetBufferSize);

// TW must match a gradient entry's suffix, as it is pasted into both names. The early return
// relies on StatusOk being zero. Of the four output pointer and step pairs only the third is
// given.
#define WYQ_PLAIN_SOBEL(TW, S, D, SA, DA)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiFilterSobel_##TW##_C1R)(const S* pSrc, int32_t srcStep, D* pDst, int32_t dstStep, \
                                                          Size2D roiSize, MaskCode mask, NormFlag normType,       \
                                                          BorderWord borderType, S borderValue, Wyq8u* pBuffer) {  \
    if (StatusCode s = wpl::plainChecks(pSrc, srcStep, SA, pDst, dstStep, DA, roiSize, mask, normType, borderType, \
                                        pBuffer))                                                                 \
      return s;                                                                                                   \
    return WYQ_FN(wyqiGradientVectorSobel_##TW##_C1R)(pSrc, srcStep, nullptr, 0, nullptr, 0, pDst, dstStep, nullptr, \
                                                     0, roiSize, mask, normType, borderType, borderValue, pBuffer); \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFilterSobel_##TW##_C1R);

WYQ_PLAIN_SOBEL(8u16s, Wyq8u, Wyq16s, 1, 2)
WYQ_PLAIN_SOBEL(16s32f, Wyq16s, Wyq32f, 2, 4)
WYQ_PLAIN_SOBEL(16u32f, Wyq16u, Wyq32f, 2, 4)
WYQ_PLAIN_SOBEL(32f, Wyq32f, Wyq32f, 4, 4)
