// The entry of the fifteen separable filters: checks in order, the tap kind, MXCSR around the driver.
#ifndef WYQ_VISION_FILTER_SEPARABLE_ENTRY_H
#define WYQ_VISION_FILTER_SEPARABLE_ENTRY_H

#include "vision/filter/separable.h"

// Each use of the macro emits one extern "C" function that forwards to a shared template, which
// validates its arguments and then runs the filter body. The first failing check returns at once,
// so their order decides which code a call with several faults gets. One-channel functions take
// the border value itself and the others a pointer; both reach the driver as one pointer.
WYQ_NS_BEGIN
namespace separable {

template <class S, class D, class Tap, int Ch, class V>
StatusCode entry(const S* pSrc, intptr_t srcStep, D* pDst, intptr_t dstStep, Size2D_L roi, BorderWord borderType,
                 V borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer || !pSpec) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  const S* values;
  // Declared outside the branch because values may point at it until run returns.
  S one[1];
  if constexpr (Ch == 1) {
    one[0] = borderValue;
    values = one;
  } else {
    if (!borderValue) return ErrNullPointer;
    values = borderValue;
  }
  const int64_t W = roi.width;
  // Saturates instead of overflowing, so a huge width fails the step checks. With 3 channels of 2
  // bytes, W = 100 needs 600.
  auto rowBytes = [&](int64_t es) { return W > INT64_MAX / (Ch * es) ? INT64_MAX : W * Ch * es; };
  if (srcStep < rowBytes(sizeof(S))) return ErrStep;
  if (dstStep < rowBytes(sizeof(D))) return ErrStep;
  if (srcStep % static_cast<intptr_t>(sizeof(S)) != 0) return ErrStepAlign;
  if (dstStep % static_cast<intptr_t>(sizeof(D)) != 0) return ErrStepAlign;
  // The unsigned cast turns negative words into large ones, which the range check rejects.
  const uint32_t b = static_cast<uint32_t>(borderType);
  if (b > 255) return ErrBorder;
  if (b != BorderAllInMem) {
    const uint32_t kind = b & 15u;
    if (kind != kRepl && kind != kMirr && kind != kConst) return ErrBorder;
  }
  // A spec of the other tap kind holds null pointers where this filter reads its taps.
  const SpecHead head = headOf(pSpec);
  if (head.tapKind != Filter<S, D, Tap, Ch>::kTapKind) return ErrSpecMismatch;
  // The driver takes 32-bit sizes, so the casts below rely on this.
  if (roi.width > INT32_MAX || roi.height > INT32_MAX) return ErrSizeOverflow;

  // Denormal operands masked for the run; the caller's word back when the mask or the denormal flag
  // differ afterwards.
  const uint32_t entryWord = fpenv::readMxcsr();
  if (!(entryWord & 0x100u)) fpenv::loadMxcsr(entryWord | 0x100u);
  Filter<S, D, Tap, Ch>::run(pSrc, srcStep, pDst, dstStep, static_cast<int32_t>(roi.width),
                             static_cast<int32_t>(roi.height), b, values, head, pBuffer);
  // From 0x1F80, a raised denormal flag gives 0x1F82 and the word is reloaded; a raised inexact
  // flag alone gives 0x1FA0 and stays for the caller.
  if ((fpenv::readMxcsr() ^ entryWord) & 0x102u) fpenv::loadMxcsr(entryWord);
  return StatusOk;
}

}  // namespace separable
WYQ_NS_END

#define WYQ_SEPARABLE(t, S, D, Tap, Ch)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiFilterSeparable_##t##_C##Ch##R_L)(                                           \
      const S* pSrc, intptr_t srcStep, D* pDst, intptr_t dstStep, Size2D_L roiSize, BorderWord borderType,       \
      std::conditional_t<Ch == 1, S, const S*> borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer) {  \
    return wyq::WYQ_CODE::separable::entry<S, D, Tap, Ch>(pSrc, srcStep, pDst, dstStep, roiSize, borderType,    \
                                                          borderValue, pSpec, pBuffer);                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilterSeparable_##t##_C##Ch##R_L);

#endif
