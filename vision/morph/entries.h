// The grey and floating-point dilation and erosion entries of both generations: argument checks in the
// order below, the border word and value normalised (BorderExtreme becomes BorderConst at the type's
// extreme, the in-memory bits kept), then the driver.
//
// Checks: null pointers; (three and four channels) BorderConst without a value; the size; the steps against
// the row bytes (64-bit); the step alignment of 16- and 32-bit types; the border word; source equal to
// destination (no exported pass works in place: the strips read rows that earlier strips wrote); and for the _L
// generation a dimension or step of 2147483647 or more (the entry's codes), then (one channel) BorderConst
// without a value.
#ifndef WYQ_VISION_MORPH_ENTRIES_H
#define WYQ_VISION_MORPH_ENTRIES_H

#include <float.h>

#include "vision/morph/driver.h"

WYQ_NS_BEGIN
namespace morph {

template <class T>
struct TypeCode;
template <>
struct TypeCode<uint8_t> {
  static constexpr uint8_t lo = 0, hi = 255;
};
template <>
struct TypeCode<uint16_t> {
  static constexpr uint16_t lo = 0, hi = 65535;
};
template <>
struct TypeCode<int16_t> {
  static constexpr int16_t lo = -32768, hi = 32767;
};
template <>
struct TypeCode<float> {
  static constexpr float lo = -FLT_MAX, hi = FLT_MAX;
};

struct EntryRule {
  bool generationL;  // the _L generation: folds bits 8 to 11, no upper bound, the dimension guards
  bool fold;         // folds bits 8 to 11 (every _L entry and the 8u one-channel Border dilation)
  StatusCode sizeCode, stepCode;  // _L: a height or width, a step of 2147483647 or more
  bool inPlace = false;           // src may equal dst (only where passRunsInPlace allows it)
};

template <class T>
StatusCode entry(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, intptr_t w, intptr_t h, uint32_t word,
                 const T* value, const uint8_t* spec, uint8_t* buffer, int32_t ch, int op, EntryRule rule) {
  if (!src || !dst || !spec || !buffer) return ErrNullPointer;
  if (ch > 1 && (word & 0xF) == BorderConst && !value) return ErrNullPointer;
  if (w < 1 || h < 1) return ErrSize;
  const int64_t rowBytes = static_cast<int64_t>(w) * ch * static_cast<int64_t>(sizeof(T));
  if (static_cast<int64_t>(srcStep) < rowBytes || static_cast<int64_t>(dstStep) < rowBytes) return ErrStep;
  if (sizeof(T) > 1 && ((srcStep | dstStep) & static_cast<intptr_t>(sizeof(T) - 1))) return ErrStepAlign;
  uint32_t F = word;
  if (rule.generationL) {
    F = ((word & 0xF00) >> 4) | (word & 0xFF);
  } else if (word > 4095) {
    return ErrBorder;
  }
  const uint32_t kind = F & 0xF;
  if (F != 0xF0 && kind != BorderRepl && kind != BorderMirr && kind != BorderExtreme && kind != BorderConst)
    return ErrBorder;
  if (!rule.generationL && rule.fold) F = ((F & 0xF00) >> 4) | (F & 0xFF);
  if (src == dst && !rule.inPlace) return ErrInPlace;
  if (rule.generationL) {
    if (h >= INT32_MAX || w >= INT32_MAX) return rule.sizeCode;
    if (srcStep >= INT32_MAX || dstStep >= INT32_MAX) return rule.stepCode;
    if (ch == 1 && kind == BorderConst && !value) return ErrNullPointer;
  }
  T vals[4] = {};
  if (kind == BorderExtreme) {
    for (int32_t c = 0; c < ch; ++c) vals[c] = op == 0 ? TypeCode<T>::lo : TypeCode<T>::hi;
    F = (F & 0xF0) + BorderConst;
  } else if (kind == BorderConst) {
    for (int32_t c = 0; c < ch; ++c) vals[c] = value[c];
  }
  const MorphHeader hd = readHeader<MorphHeader>(spec);
  return filterMaxMin<T>(src, srcStep, dst, dstStep, static_cast<int32_t>(w), static_cast<int32_t>(h), hd.maskWidth,
                         hd.maskHeight, F & 0xFF, vals, buffer, ch, op, spec);
}

// Whether a pass of this _L spec and border kind gives the same values with the source and destination
// one image: the separable path (a full rectangle, more than one pixel) with rows beyond the bottom
// replicated or constant, so that every row it reads lies at or below the row it writes next (see
// separable).
inline bool passRunsInPlace(const MorphSpecL* spec, uint32_t kind) {
  const MorphHeader hd = readHeader<MorphHeader>(readPtr(spec));
  if (!(hd.maskFeatures & MaskAllSet) || (hd.maskFeatures & MaskAllClear)) return false;
  if (hd.maskWidth * hd.maskHeight < 2) return false;
  return kind == BorderRepl || kind == BorderExtreme || kind == BorderConst;
}

}  // namespace morph
WYQ_NS_END

// One type and layout: the Border pair (value by value for one channel, a pointer for three and four)
// and the _L pair. FOLD_D: whether the Border dilation folds bits 8 to 11; the four codes are the _L
// dilation's and erosion's size and step codes.
#define WYQ_MORPH_BORDER_ENTRY(Op, op, TN, C, T, ch, VALUE_T, VALUE_PTR, FOLD)                                   \
  extern "C" StatusCode WYQ_FN(wyqi##Op##Border_##TN##_##C##R)(const T* pSrc, int32_t srcStep, T* pDst,            \
                                                                int32_t dstStep, Size2D roiSize, BorderWord borderType, \
                                                                VALUE_T borderValue, const MorphSpec* pSpec,       \
                                                                Wyq8u* pBuffer) {                                  \
    using namespace wyq::WYQ_CODE::morph;                                                                          \
    return entry<T>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, static_cast<uint32_t>(borderType), \
                    VALUE_PTR, reinterpret_cast<const uint8_t*>(pSpec), pBuffer, ch, op,                          \
                    EntryRule{false, FOLD, StatusOk, StatusOk});                                                    \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqi##Op##Border_##TN##_##C##R);

#define WYQ_MORPH_L_ENTRY(Op, op, TN, C, T, ch, SIZE_CODE, STEP_CODE)                                              \
  extern "C" StatusCode WYQ_FN(wyqi##Op##_##TN##_##C##R_L)(const T* pSrc, intptr_t srcStep, T* pDst,               \
                                                            intptr_t dstStep, Size2D_L roiSize, BorderWord borderType, \
                                                            const T* pBorderValue, const MorphSpecL* pSpec,        \
                                                            Wyq8u* pBuffer) {                                      \
    using namespace wyq::WYQ_CODE::morph;                                                                          \
    const uint8_t* grey = pSpec ? readPtr(pSpec) : nullptr;                                                        \
    return entry<T>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, static_cast<uint32_t>(borderType), \
                    pBorderValue, grey, pBuffer, ch, op, EntryRule{true, true, SIZE_CODE, STEP_CODE});             \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqi##Op##_##TN##_##C##R_L);

#endif
