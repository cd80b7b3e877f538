// Separable filters of single-precision sources, one, three and four channels: the general driver's
// entries. The exported filters (separable_32f_fixed.cpp) take the kernels of 3, 5, 7 and 9 row and column
// taps to the fixed driver and the rest, and every call whose fixed run stored a NaN, to these. This
// source holds nothing else, so that they compile to the instructions the exported filters had before the
// fixed driver (its code in the same source moved them) and the calls they recompute keep their NaN
// payloads.
#include "vision/filter/separable_entry.h"

WYQ_NS_BEGIN
namespace separable {

#define WYQ_SEPARABLE_32F_GENERAL(Ch)                                                                          \
  StatusCode general32f_C##Ch(const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, Size2D_L roi, \
                              BorderWord borderType, std::conditional_t<Ch == 1, float, const float*> borderValue, \
                              const FilterSeparableSpec* pSpec, Wyq8u* pBuffer) {                               \
    return entry<float, float, float, Ch>(pSrc, srcStep, pDst, dstStep, roi, borderType, borderValue, pSpec,   \
                                          pBuffer);                                                            \
  }
WYQ_SEPARABLE_32F_GENERAL(1)
WYQ_SEPARABLE_32F_GENERAL(3)
WYQ_SEPARABLE_32F_GENERAL(4)

}  // namespace separable
WYQ_NS_END
