// The plain and _L tile entries of one linear resize member: the frame's checks, then its driver.
#ifndef WYQ_IMAGE_RESIZE_LINEAR_ENTRIES_H
#define WYQ_IMAGE_RESIZE_LINEAR_ENTRIES_H

#include "image/resize/linear.h"

#define WYQ_RESIZE_LINEAR_ENTRIES(T, C, E, DRIVER)                                                               \
  extern "C" StatusCode WYQ_FN(wyqiResizeLinear_##T##_C##C##R)(                                                 \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize,    \
      BorderWord border, const Wyq##T* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer) {                 \
    (void)pBorderValue;                                                                                         \
    return linearEntry<Wyq##T, E>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width,        \
                                  dstSize.height, border, pSpec, pBuffer, TagResize, DRIVER);                   \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiResizeLinear_##T##_C##C##R);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiResizeLinear_##T##_C##C##R_L)(                                               \
      const Wyq##T* pSrc, intptr_t srcStep, Wyq##T* pDst, intptr_t dstStep, Point2D_L dstOffset,                \
      Size2D_L dstSize, BorderWord border, const Wyq##T* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer) { \
    (void)pBorderValue;                                                                                         \
    return linearEntry<Wyq##T, E>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width,        \
                                  dstSize.height, border, pSpec, pBuffer, TagResizeL, DRIVER);                  \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiResizeLinear_##T##_C##C##R_L);

#endif
