// The exported separable filters of single-precision sources, one, three and four channels: the kernels
// of 3, 5, 7 and 9 row and column taps by the fixed driver (separable_32f_fixed.h), everything else, and
// every call whose fixed run stored a NaN, by the general entries of separable_32f.cpp.
#include "vision/filter/separable_32f_fixed.h"

WYQ_NS_BEGIN
namespace separable {

template <int Ch>
using Value32f = std::conditional_t<Ch == 1, float, const float*>;

// The general entries (separable_32f.cpp), of external linkage in a source of their own.
#define WYQ_SEPARABLE_32F_GENERAL(Ch)                                                                         \
  StatusCode general32f_C##Ch(const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, Size2D_L roi, \
                              BorderWord borderType, Value32f<Ch> borderValue, const FilterSeparableSpec* pSpec, \
                              Wyq8u* pBuffer);
WYQ_SEPARABLE_32F_GENERAL(1)
WYQ_SEPARABLE_32F_GENERAL(3)
WYQ_SEPARABLE_32F_GENERAL(4)
#undef WYQ_SEPARABLE_32F_GENERAL

template <int Ch>
StatusCode general32f(const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, Size2D_L roi,
                      BorderWord borderType, Value32f<Ch> borderValue, const FilterSeparableSpec* pSpec,
                      Wyq8u* pBuffer) {
  if constexpr (Ch == 1)
    return general32f_C1(pSrc, srcStep, pDst, dstStep, roi, borderType, borderValue, pSpec, pBuffer);
  else if constexpr (Ch == 3)
    return general32f_C3(pSrc, srcStep, pDst, dstStep, roi, borderType, borderValue, pSpec, pBuffer);
  else
    return general32f_C4(pSrc, srcStep, pDst, dstStep, roi, borderType, borderValue, pSpec, pBuffer);
}

// The fixed driver where every check of the entry passes (any failure is the general entry's to report),
// under the entry's MXCSR rule; a declined call or one that stored a NaN goes to the general entry.
template <int Ch>
StatusCode fixed32f(const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, Size2D_L roi,
                    BorderWord borderType, Value32f<Ch> borderValue, const FilterSeparableSpec* pSpec,
                    Wyq8u* pBuffer) {
  auto general = [&] {
    return general32f<Ch>(pSrc, srcStep, pDst, dstStep, roi, borderType, borderValue, pSpec, pBuffer);
  };
  if (!pSrc || !pDst || !pBuffer || !pSpec || roi.height < 1 || roi.width < 1) return general();
  const float* values;
  float one[1];
  if constexpr (Ch == 1) {
    one[0] = borderValue;
    values = one;
  } else {
    values = borderValue;
  }
  if (!values) return general();
  const int64_t W = roi.width;
  if (W > INT32_MAX || roi.height > INT32_MAX) return general();
  const intptr_t rowBytes = static_cast<intptr_t>(W) * Ch * 4;
  if (srcStep < rowBytes || dstStep < rowBytes || srcStep % 4 != 0 || dstStep % 4 != 0) return general();
  const uint32_t b = static_cast<uint32_t>(borderType);
  if (b > 255) return general();
  if (b != BorderAllInMem && (b & 15u) != kRepl && (b & 15u) != kMirr && (b & 15u) != kConst) return general();
  const SpecHead head = headOf(pSpec);
  if (head.tapKind != 1) return general();

  const uint32_t entryWord = fpenv::readMxcsr();
  if (!(entryWord & 0x100u)) fpenv::loadMxcsr(entryWord | 0x100u);
  const fixed::Ran ran = fixed::run<Ch>(pSrc, srcStep, pDst, dstStep, static_cast<int32_t>(W),
                                        static_cast<int32_t>(roi.height), b, values, head, pBuffer);
  if (ran == fixed::Ran::Done) {
    if ((fpenv::readMxcsr() ^ entryWord) & 0x102u) fpenv::loadMxcsr(entryWord);
    return StatusOk;
  }
  // The general entry starts from the caller's word, the fixed run's flags dropped.
  fpenv::loadMxcsr(entryWord);
  return general();
}

}  // namespace separable
WYQ_NS_END

#define WYQ_SEPARABLE_32F(Ch)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiFilterSeparable_32f_C##Ch##R_L)(                                               \
      const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, \
      wyq::WYQ_CODE::separable::Value32f<Ch> borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer) {      \
    return wyq::WYQ_CODE::separable::fixed32f<Ch>(pSrc, srcStep, pDst, dstStep, roiSize, borderType, borderValue,  \
                                                  pSpec, pBuffer);                                                \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiFilterSeparable_32f_C##Ch##R_L);

WYQ_SEPARABLE_32F(1)
WYQ_SEPARABLE_32F(3)
WYQ_SEPARABLE_32F(4)
