// The plain and _L tile entries of one cubic or Lanczos member: the frame's checks, then the driver (the
// plain one for the plain entries, the hint driver for the 8u _L entries).
#ifndef WYQ_IMAGE_RESIZE_CUBIC_ENTRIES_H
#define WYQ_IMAGE_RESIZE_CUBIC_ENTRIES_H

#include "image/resize/cubic.h"

// Stamps out the exported tile functions of one interpolation, element type and channel count.
// With NAME Cubic, T 8u and C 3 the pasted names are wyqiResizeCubic_8u_C3R and
// wyqiResizeCubic_8u_C3R_L. Both hand their arguments to fourEntry, which also receives the tag to
// expect (TagResize or TagResizeL) and a generic lambda as driver, so the lambda's argument list
// is whatever fourEntry passes. WYQ_RESIZE_FOUR_TYPE expands this six times, giving twelve
// functions per element type. pBorderValue is accepted for the signature and not used.
#define WYQ_RESIZE_FOUR_ENTRIES(NAME, I, T, U, C, E, DRIVER_L)                                                   \
  extern "C" StatusCode WYQ_FN(wyqiResize##NAME##_##T##_C##C##R)(                                               \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize,    \
      BorderWord border, const Wyq##T* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer) {                 \
    (void)pBorderValue;                                                                                         \
    return fourEntry<U, E, I>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width,            \
                              dstSize.height, border, pSpec, pBuffer, TagResize,                                \
                              [](auto... a) { return owniResizeFour<I, U, C>(a...); });                         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiResize##NAME##_##T##_C##C##R);                                                        \
  extern "C" StatusCode WYQ_FN(wyqiResize##NAME##_##T##_C##C##R_L)(                                             \
      const Wyq##T* pSrc, intptr_t srcStep, Wyq##T* pDst, intptr_t dstStep, Point2D_L dstOffset,                \
      Size2D_L dstSize, BorderWord border, const Wyq##T* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer) { \
    (void)pBorderValue;                                                                                         \
    return fourEntry<U, E, I>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width,            \
                              dstSize.height, border, pSpec, pBuffer, TagResizeL, DRIVER_L);                    \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiResize##NAME##_##T##_C##C##R_L);

// The three channel counts of both interpolations for one element type.
#define WYQ_RESIZE_FOUR_TYPE(T, U, E, DRIVER_L_OF)                                                      \
  WYQ_RESIZE_FOUR_ENTRIES(Cubic, Interp::Cubic, T, U, 1, E, DRIVER_L_OF(Interp::Cubic, U, 1))         \
  WYQ_RESIZE_FOUR_ENTRIES(Cubic, Interp::Cubic, T, U, 3, E, DRIVER_L_OF(Interp::Cubic, U, 3))         \
  WYQ_RESIZE_FOUR_ENTRIES(Cubic, Interp::Cubic, T, U, 4, E, DRIVER_L_OF(Interp::Cubic, U, 4))         \
  WYQ_RESIZE_FOUR_ENTRIES(Lanczos, Interp::Lanczos, T, U, 1, E, DRIVER_L_OF(Interp::Lanczos, U, 1))   \
  WYQ_RESIZE_FOUR_ENTRIES(Lanczos, Interp::Lanczos, T, U, 3, E, DRIVER_L_OF(Interp::Lanczos, U, 3))   \
  WYQ_RESIZE_FOUR_ENTRIES(Lanczos, Interp::Lanczos, T, U, 4, E, DRIVER_L_OF(Interp::Lanczos, U, 4))

// Same driver call as the plain entries make, so for types built with this macro the _L and plain
// variants differ in tag and integer widths, not in the driver.
#define WYQ_RESIZE_FOUR_PLAIN(I, U, C) ([](auto... a) { return owniResizeFour<I, U, C>(a...); })
// U is accepted only to match the parameter list of WYQ_RESIZE_FOUR_PLAIN; the hint driver takes
// no element type. In cubic_init.cpp the Q14 weights of HintFast are written together with
// TagResizeL, so they belong to the _L tiles, which pass that tag.
#define WYQ_RESIZE_FOUR_HINT(I, U, C) ([](auto... a) { return owniResizeFourWithHint<I, C>(a...); })

#endif
