// Sub-pixel copies: each destination pixel (i, j) is the bilinear blend of source pixels (j, i),
// (j+1, i), (j, i+1), (j+1, i+1) counted from src, weighted by the fractional parts of dx and dy. The
// source block read is always (width + 1) x (height + 1) pixels; the integer parts of the shift are the
// caller's.
//
// Two arithmetic families:
//  - 8u and 8u16u: Q14 weights (each rounded with +16384, then the excess taken off the largest) that sum
//    to exactly 16384, and a 32-bit integer sum per pixel (at most 255 * 16384 < 2^22).
//  - 8u32f, 16u, 16u32f, 32f: single-precision weights after per-form floors on the fractions, either
//    every row direct or in row pairs, where the second row of a pair reuses the first row's lower part
//    scaled by r = (1 - fy') / fy'. Which scheme runs depends on the region size (see pairedRows).
//
// Integer results never depend on the caller's rounding mode: the Q14 weights and the whole 16u form are
// computed in round-to-nearest (the caller's MXCSR comes back). The float results follow the caller's mode.
#include <immintrin.h>
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "vision/motion/subpix.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace subpix {
namespace {

// Which regions take row pairs; an odd last row is always direct.
template <class S>
bool pairedRows(Size2D roi) {
  if constexpr (sizeof(S) == 4) return roi.width <= 64 && roi.height <= 64;
  return roi.width >= 129 || roi.height >= 4;
}

template <class S, class D>
StatusCode checks(const S* src, int32_t srcStep, const D* dst, int32_t dstStep, Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < int64_t(roi.width) * int64_t(sizeof(S))) return ErrStep;
  if (static_cast<int64_t>(dstStep) < int64_t(roi.width) * int64_t(sizeof(D))) return ErrStep;
  if (srcStep % static_cast<int32_t>(sizeof(S)) != 0) return ErrStepAlign;
  if (dstStep % static_cast<int32_t>(sizeof(D)) != 0) return ErrStepAlign;
  return StatusOk;
}

template <class D>
StatusCode copyFixed(const uint8_t* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, float dx, float dy,
                     int32_t scaleFactor) {
  if (StatusCode st = checks(src, srcStep, dst, dstStep, roi); st != StatusOk) return st;
  Q14 w;
  {
    const FpEnvGuard env = FpEnvGuard::rounding(0u);
    q14Weights(dx, dy, &w);
  }
  fixedRows(src, srcStep, dst, dstStep, roi, w, int64_t(14) + scaleFactor);
  return StatusOk;
}

template <class S, class D>
__attribute__((noinline)) void copyFloatBody(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi,
                                             float dx, float dy) {
  // Floors on the fractions: 1e-6 (0x358637BD) for x, 1e-9 (0x3089705F) for y from integer sources,
  // 1e-6 for both from 32f; none for the 16u form.
  const float floorX = sizeof(D) == 2 ? 0.0f : __builtin_bit_cast(float, 0x358637BDu);
  const float floorY = sizeof(D) == 2 ? 0.0f : sizeof(S) == 4 ? floorX : __builtin_bit_cast(float, 0x3089705Fu);
  const FloatWeights w = floatWeights(dx, dy, floorX, floorY);
  floatRows(src, srcStep, dst, dstStep, roi, w, sizeof(D) == 4 && pairedRows<S>(roi));
}

template <class S, class D>
StatusCode copyFloat(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, float dx, float dy) {
  if (StatusCode st = checks(src, srcStep, dst, dstStep, roi); st != StatusOk) return st;
  if constexpr (sizeof(D) == 2) {
    const FpEnvGuard env = FpEnvGuard::rounding(0u);
    copyFloatBody(src, srcStep, dst, dstStep, roi, dx, dy);
  } else {
    copyFloatBody(src, srcStep, dst, dstStep, roi, dx, dy);
  }
  return StatusOk;
}

}  // namespace
}  // namespace subpix
WYQ_NS_END

using namespace wyq::WYQ_CODE::subpix;

extern "C" StatusCode WYQ_FN(wyqiCopySubpix_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
                                                    Size2D roiSize, Wyq32f dx, Wyq32f dy) {
  return copyFixed(pSrc, srcStep, pDst, dstStep, roiSize, dx, dy, 0);
}
WYQ_CHECK_SIGNATURE(wyqiCopySubpix_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiCopySubpix_8u16u_C1R_Sfs)(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst,
                                                           int32_t dstStep, Size2D roiSize, Wyq32f dx, Wyq32f dy,
                                                           int32_t scaleFactor) {
  return copyFixed(pSrc, srcStep, pDst, dstStep, roiSize, dx, dy, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqiCopySubpix_8u16u_C1R_Sfs);

#define WYQ_COPY_SUBPIX(name, S, D)                                                                           \
  extern "C" StatusCode WYQ_FN(name)(const S* pSrc, int32_t srcStep, D* pDst, int32_t dstStep, Size2D roiSize, \
                                     Wyq32f dx, Wyq32f dy) {                                                  \
    return copyFloat(pSrc, srcStep, pDst, dstStep, roiSize, dx, dy);                                          \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(name);

WYQ_COPY_SUBPIX(wyqiCopySubpix_8u32f_C1R, Wyq8u, Wyq32f)
WYQ_COPY_SUBPIX(wyqiCopySubpix_16u_C1R, Wyq16u, Wyq16u)
WYQ_COPY_SUBPIX(wyqiCopySubpix_16u32f_C1R, Wyq16u, Wyq32f)
WYQ_COPY_SUBPIX(wyqiCopySubpix_32f_C1R, Wyq32f, Wyq32f)
