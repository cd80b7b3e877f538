// Entry generators of the image arithmetic families that do not run the frame's twoImages and constImage
// bodies (unsigned 16-bit arithmetic, division): one macro per form defines the plain entry and its _L twin
// around a body of the family. The body is named as a parenthesised expression, so that template arguments
// may hold commas, and is called as
//   two images   BODY(src1, src1Step, src2, src2Step, dst, dstStep, width, height, scaleFactor, inPlace)
//   constant     BODY(src, srcStep, values, dst, dstStep, width, height, scaleFactor, inPlace)
// with int64 widths and heights and pointer-width steps; the in-place forms pass the source-destination as
// second source (constant forms: as source) and destination. Forms without a scale factor pass 0.
//
// The _L forms take platform-width steps and sizes: on ia32 they forward to the plain form (the same
// words); on x86-64 they run the same body with their own sizes.
#ifndef WYQ_IMAGE_ARITH_ENTRIES_H
#define WYQ_IMAGE_ARITH_ENTRIES_H

#include "image/arith/arith.h"

#define WYQ_IENT_SFP_Sfs , int32_t scaleFactor
#define WYQ_IENT_SFP_
#define WYQ_IENT_SFA_Sfs scaleFactor
#define WYQ_IENT_SFA_ 0
#define WYQ_IENT_SFC_Sfs , scaleFactor
#define WYQ_IENT_SFC_

#define WYQ_IENT_TWO(NAME, T, SC, BODY)                                                                          \
  extern "C" StatusCode WYQ_FN(NAME)(const T* src1, int32_t src1Step, const T* src2, int32_t src2Step, T* dst,   \
                                     int32_t dstStep, Size2D roiSize WYQ_IENT_SFP_##SC) {                        \
    return BODY(src1, src1Step, src2, src2Step, dst, dstStep, roiSize.width, roiSize.height,                     \
                WYQ_IENT_SFA_##SC, false);                                                                       \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                     \
  extern "C" StatusCode WYQ_FN(NAME##_L)(const T* src1, intptr_t src1Step, const T* src2, intptr_t src2Step,     \
                                         T* dst, intptr_t dstStep, Size2D_L roiSize WYQ_IENT_SFP_##SC) {         \
    if constexpr (wyq_iarith::kForwardL)                                                                         \
      return WYQ_FN(NAME)(src1, static_cast<int32_t>(src1Step), src2, static_cast<int32_t>(src2Step), dst,       \
                          static_cast<int32_t>(dstStep), wyq_iarith::narrow(roiSize) WYQ_IENT_SFC_##SC);         \
    else                                                                                                         \
      return BODY(src1, src1Step, src2, src2Step, dst, dstStep, roiSize.width, roiSize.height,                   \
                  WYQ_IENT_SFA_##SC, false);                                                                     \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME##_L);

#define WYQ_IENT_TWO_I(NAME, T, SC, BODY)                                                                        \
  extern "C" StatusCode WYQ_FN(NAME)(const T* src, int32_t srcStep, T* srcDst, int32_t srcDstStep,               \
                                     Size2D roiSize WYQ_IENT_SFP_##SC) {                                         \
    return BODY(src, srcStep, srcDst, srcDstStep, srcDst, srcDstStep, roiSize.width, roiSize.height,             \
                WYQ_IENT_SFA_##SC, true);                                                                        \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                     \
  extern "C" StatusCode WYQ_FN(NAME##_L)(const T* src, intptr_t srcStep, T* srcDst, intptr_t srcDstStep,         \
                                         Size2D_L roiSize WYQ_IENT_SFP_##SC) {                                   \
    if constexpr (wyq_iarith::kForwardL)                                                                         \
      return WYQ_FN(NAME)(src, static_cast<int32_t>(srcStep), srcDst, static_cast<int32_t>(srcDstStep),          \
                          wyq_iarith::narrow(roiSize) WYQ_IENT_SFC_##SC);                                        \
    else                                                                                                         \
      return BODY(src, srcStep, srcDst, srcDstStep, srcDst, srcDstStep, roiSize.width, roiSize.height,           \
                  WYQ_IENT_SFA_##SC, true);                                                                      \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME##_L);

// VALUE is the value parameter (T value, or const T value[N]) and VP the pointer to the values.
#define WYQ_IENT_CONST(NAME, T, SC, VALUE, VP, BODY)                                                             \
  extern "C" StatusCode WYQ_FN(NAME)(const T* src, int32_t srcStep, VALUE, T* dst, int32_t dstStep,              \
                                     Size2D roiSize WYQ_IENT_SFP_##SC) {                                         \
    return BODY(src, srcStep, VP, dst, dstStep, roiSize.width, roiSize.height, WYQ_IENT_SFA_##SC, false);        \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                     \
  extern "C" StatusCode WYQ_FN(NAME##_L)(const T* src, intptr_t srcStep, VALUE, T* dst, intptr_t dstStep,        \
                                         Size2D_L roiSize WYQ_IENT_SFP_##SC) {                                   \
    if constexpr (wyq_iarith::kForwardL)                                                                         \
      return WYQ_FN(NAME)(src, static_cast<int32_t>(srcStep), value, dst, static_cast<int32_t>(dstStep),         \
                          wyq_iarith::narrow(roiSize) WYQ_IENT_SFC_##SC);                                        \
    else                                                                                                         \
      return BODY(src, srcStep, VP, dst, dstStep, roiSize.width, roiSize.height, WYQ_IENT_SFA_##SC, false);      \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME##_L);

#define WYQ_IENT_CONST_I(NAME, T, SC, VALUE, VP, BODY)                                                           \
  extern "C" StatusCode WYQ_FN(NAME)(VALUE, T* srcDst, int32_t srcDstStep, Size2D roiSize WYQ_IENT_SFP_##SC) {   \
    return BODY(srcDst, srcDstStep, VP, srcDst, srcDstStep, roiSize.width, roiSize.height, WYQ_IENT_SFA_##SC,    \
                true);                                                                                           \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME);                                                                                     \
  extern "C" StatusCode WYQ_FN(NAME##_L)(VALUE, T* srcDst, intptr_t srcDstStep,                                  \
                                         Size2D_L roiSize WYQ_IENT_SFP_##SC) {                                   \
    if constexpr (wyq_iarith::kForwardL)                                                                         \
      return WYQ_FN(NAME)(value, srcDst, static_cast<int32_t>(srcDstStep),                                       \
                          wyq_iarith::narrow(roiSize) WYQ_IENT_SFC_##SC);                                        \
    else                                                                                                         \
      return BODY(srcDst, srcDstStep, VP, srcDst, srcDstStep, roiSize.width, roiSize.height, WYQ_IENT_SFA_##SC,  \
                  true);                                                                                         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(NAME##_L);

// The four layouts of one two-image family and one constant family: TWO(L) and CONST(L) name the bodies.
#define WYQ_IENT_TWO_LAYOUT(NAME, t, L, SC, TWO)                                   \
  WYQ_IENT_TWO(NAME##_##t##_##L##R##SC, Wyq##t, SC, TWO(L))                        \
  WYQ_IENT_TWO_I(NAME##_##t##_##L##IR##SC, Wyq##t, SC, TWO(L))
#define WYQ_IENT_TWO_LAYOUTS(NAME, t, SC, TWO) \
  WYQ_IENT_TWO_LAYOUT(NAME, t, C1, SC, TWO)    \
  WYQ_IENT_TWO_LAYOUT(NAME, t, C3, SC, TWO)    \
  WYQ_IENT_TWO_LAYOUT(NAME, t, C4, SC, TWO)    \
  WYQ_IENT_TWO_LAYOUT(NAME, t, AC4, SC, TWO)

#define WYQ_IENT_CONST_LAYOUT(NAME, t, L, SC, VALUE, VP, CONST)                            \
  WYQ_IENT_CONST(NAME##_##t##_##L##R##SC, Wyq##t, SC, VALUE, VP, CONST(L))                 \
  WYQ_IENT_CONST_I(NAME##_##t##_##L##IR##SC, Wyq##t, SC, VALUE, VP, CONST(L))
#define WYQ_IENT_CONST_LAYOUTS(NAME, t, SC, CONST)                                        \
  WYQ_IENT_CONST_LAYOUT(NAME, t, C1, SC, Wyq##t value, &value, CONST)                     \
  WYQ_IENT_CONST_LAYOUT(NAME, t, C3, SC, const Wyq##t value[3], value, CONST)             \
  WYQ_IENT_CONST_LAYOUT(NAME, t, C4, SC, const Wyq##t value[4], value, CONST)             \
  WYQ_IENT_CONST_LAYOUT(NAME, t, AC4, SC, const Wyq##t value[3], value, CONST)

#endif
