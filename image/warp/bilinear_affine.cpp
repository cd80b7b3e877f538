// Affine bilinear warps (transforms without an xy term) and the entries of the forward and backward
// bilinear warps. Both affine drivers map the clipped source region to a destination quadrangle, clip it to
// the destination region into a span table at the head of the caller's buffer, and run one row kernel over
// every covered row; destination pixels outside the quadrangle are not written.
#include "frame/fpenv.h"
#include "image/warp/bilinear.h"
#include "image/warp/warp.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

bool badSizes(Size2D s, Rect2D src, Rect2D dst) {
  return s.width <= 0 || s.height <= 0 || src.x < 0 || src.y < 0 || src.width <= 0 || src.height <= 0 ||
         dst.x < 0 || dst.y < 0 || dst.width <= 0 || dst.height <= 0;
}

// Kind reduction by source size: one pixel wide or high runs nearest, cubic below 4 × 4 runs linear;
// Catmull-Rom (6) is kept whatever the size (its edge path clamps every tap).
int32_t reducedKind(int32_t k, Size2D s) {
  if (s.width == 1 || s.height == 1) return 1;
  if (k == 4 && (s.width < 4 || s.height < 4)) return 2;
  return k;
}

struct Region {
  int32_t x0, y0, x1, y1;
};
Region clipSource(Size2D s, Rect2D r) {
  const int32_t w = r.width < s.width - r.x ? r.width : s.width - r.x;
  const int32_t h = r.height < s.height - r.y ? r.height : s.height - r.y;
  return {r.x, r.y, r.x + w - 1, r.y + h - 1};
}

const AffineRowKernel* rowOf(int32_t dataCode) { return ownpi_WarpAffineFunc(6 * (dataCode >> 3) + (dataCode & 7)); }

// The work area behind the span table of rows yBegin … yEnd.
void* workArea(uint8_t* buffer, int32_t yBegin, int32_t yEnd) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(buffer) + 8 * static_cast<uintptr_t>(yEnd - yBegin) + 8;
  return reinterpret_cast<void*>((a + 63) & ~uintptr_t{63});
}

}  // namespace

StatusCode ownpi_WarpAffine(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                            int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* pCoeffs,
                            int32_t interpolation, uint8_t* pBuffer) {
  // The span table is written into pBuffer: a null one is refused with the other pointers.
  if (!pSrc || !pDst || !pCoeffs || !pBuffer) return ErrNullPointer;
  if (badSizes(srcSize, srcRoi, dstRoi)) return ErrSize;
  int32_t k = interpolation & 0x7FFFFFFF;
  if (k != 1 && k != 2 && k != 4 && k != 6) return ErrInterpolation;
  const double* c = pCoeffs;
  if (degenerateLinear(c[0], c[1], c[3], c[4])) return ErrCoefficients;
  const bool smooth = (interpolation & static_cast<int32_t>(0x80000000u)) != 0;
  k = reducedKind(k, srcSize);
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const Region s = clipSource(srcSize, srcRoi);
  if (s.x1 - s.x0 < 1 || s.y1 - s.y0 < 1) return ErrSrcRect;
  const double a[2][3] = {{c[0], c[1], c[2]}, {c[3], c[4], c[5]}};
  double q[4][2];
  affineQuadOf(a, s.x0, s.y0, s.x1, s.y1, q);
  // Coefficients or corners that are not finite would pass the convexity test and reach rows that read
  // unchecked.
  if (!allFinite(c, 6) || !allFinite(&q[0][0], 8) || ownpi_CheckQuad(q) < 0) return ErrCoefficients;
  double inv[2][3];
  int32_t orientation = 0;
  ownpi_GetAffineTransform(s.x0, s.y0, s.x1, s.y1, q, inv, &orientation, 0);
  const int32_t dx0 = dstRoi.x, dy0 = dstRoi.y, dx1 = dx0 + dstRoi.width - 1, dy1 = dy0 + dstRoi.height - 1;
  WarpRowSpan* spans = reinterpret_cast<WarpRowSpan*>(pBuffer);
  int32_t yBegin = 0, yEnd = -1;
  if (!ownpi_ClipQuad(q, dx0, dy0, dx1, dy1, orientation, spans, &yBegin, &yEnd)) return WarnQuadOutside;
  const AffineRowKernel* fns = rowOf(dataCode);
  if (!fns) return ErrDataType;
  {
    // The rows may produce subnormals: underflow is masked while they run, and an underflow flag they raise
    // is cleared again.
    const FpEnvGuard env = FpEnvGuard::underflowMasked();
    fns[k >> 1](pSrc, static_cast<uint8_t*>(pDst) + static_cast<intptr_t>(yBegin) * dstStep, srcStep, dstStep,
                yBegin, yEnd, spans, &inv[0][0], srcSize.width - 1, srcSize.height - 1,
                workArea(pBuffer, yBegin, yEnd));
  }
  if (smooth) ownpi_SmoothBorder(pDst, dstStep, dataCode, q, dx0, dy0, dx1, dy1, orientation);
  return StatusOk;
}

StatusCode ownpi_WarpAffineBack(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                                int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* pCoeffs,
                                int32_t interpolation, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (badSizes(srcSize, srcRoi, dstRoi)) return ErrSize;
  // A zero step would write every row over the first.
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  int32_t k = interpolation & 0x7FFFFFFF;
  if (k != 1 && k != 2 && k != 4) return ErrInterpolation;
  const double* c = pCoeffs;
  if (degenerateLinear(c[0], c[1], c[3], c[4])) return ErrCoefficients;
  k = reducedKind(k, srcSize);
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const Region s = clipSource(srcSize, srcRoi);
  const double D = c[0] * c[4] - c[1] * c[3];
  const double inv[2][3] = {{c[4] / D, -c[1] / D, (c[1] * c[5] - c[4] * c[2]) / D},
                            {-c[3] / D, c[0] / D, (c[3] * c[2] - c[0] * c[5]) / D}};
  double q[4][2];
  ownpi_WarpAffineRect(inv, s.x0, s.y0, s.x1, s.y1, q);
  if (!allFinite(c, 6) || !allFinite(&q[0][0], 8) || ownpi_CheckQuad(q) < 0) return ErrCoefficients;
  const int32_t orientation = quadOrientation(q);
  const int32_t dx0 = dstRoi.x, dy0 = dstRoi.y, dx1 = dx0 + dstRoi.width - 1, dy1 = dy0 + dstRoi.height - 1;
  WarpRowSpan* spans = reinterpret_cast<WarpRowSpan*>(pBuffer);
  int32_t yBegin = 0, yEnd = -1;
  if (!ownpi_ClipQuad(q, dx0, dy0, dx1, dy1, orientation, spans, &yBegin, &yEnd)) return WarnQuadOutside;
  const AffineRowKernel* fns = rowOf(dataCode);
  if (!fns) return ErrDataType;
  fns[k >> 1](pSrc, static_cast<uint8_t*>(pDst) + static_cast<intptr_t>(yBegin) * dstStep, srcStep, dstStep, yBegin,
              yEnd, spans, c, srcSize.width - 1, srcSize.height - 1,
              k == 4 ? workArea(pBuffer, yBegin, yEnd) : nullptr);
  return StatusOk;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;

namespace {

// The affine case: both xy terms compare equal to zero (−0.0 counts, a NaN does not).
inline bool affineCase(const double c[2][4]) { return c[0][0] == 0.0 && c[1][0] == 0.0; }

}  // namespace

#define WYQ_WARP_BILINEAR(W, C, T, CODE)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiWarpBilinear_##W##_##C##R)(const T* pSrc, Size2D srcSize, int32_t srcStep,     \
                                                              Rect2D srcRoi, T* pDst, int32_t dstStep,            \
                                                              Rect2D dstRoi, const double coeffs[2][4],           \
                                                              int32_t interpolation, Wyq8u* pBuffer) {            \
    if (!coeffs) return ErrNullPointer;                                                                           \
    if (affineCase(coeffs)) {                                                                                     \
      if (srcStep < 1 || dstStep < 1) return ErrStep;                                                             \
      const double a[6] = {coeffs[0][1], coeffs[0][2], coeffs[0][3], coeffs[1][1], coeffs[1][2], coeffs[1][3]}; \
      return ownpi_WarpAffine(pSrc, srcSize, srcStep, srcRoi, pDst, dstStep, dstRoi, CODE, a, interpolation,     \
                              pBuffer);                                                                           \
    }                                                                                                             \
    return ownpi_WarpBilinear(pSrc, srcSize, srcStep, srcRoi, pDst, dstStep, dstRoi, CODE, &coeffs[0][0],        \
                              interpolation, pBuffer);                                                            \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiWarpBilinear_##W##_##C##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiWarpBilinearBack_##W##_##C##R)(const T* pSrc, Size2D srcSize, int32_t srcStep, \
                                                                  Rect2D srcRoi, T* pDst, int32_t dstStep,        \
                                                                  Rect2D dstRoi, const double coeffs[2][4],       \
                                                                  int32_t interpolation, Wyq8u* pBuffer) {        \
    if (!coeffs) return ErrNullPointer;                                                                           \
    if (affineCase(coeffs)) {                                                                                     \
      const double a[6] = {coeffs[0][1], coeffs[0][2], coeffs[0][3], coeffs[1][1], coeffs[1][2], coeffs[1][3]}; \
      return ownpi_WarpAffineBack(pSrc, srcSize, srcStep, srcRoi, pDst, dstStep, dstRoi, CODE, a,                \
                                  interpolation, pBuffer);                                                        \
    }                                                                                                             \
    return ownpi_WarpBilinearBack(pSrc, srcSize, srcStep, srcRoi, pDst, dstStep, dstRoi, CODE, &coeffs[0][0],    \
                                  interpolation, pBuffer);                                                        \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiWarpBilinearBack_##W##_##C##R);
WYQ_WARP_BILINEAR(8u, C1, Wyq8u, 0)
WYQ_WARP_BILINEAR(8u, C3, Wyq8u, 1)
WYQ_WARP_BILINEAR(8u, C4, Wyq8u, 4)
WYQ_WARP_BILINEAR(32f, C1, Wyq32f, 8)
WYQ_WARP_BILINEAR(32f, C3, Wyq32f, 9)
WYQ_WARP_BILINEAR(32f, C4, Wyq32f, 12)
WYQ_WARP_BILINEAR(16u, C1, Wyq16u, 16)
WYQ_WARP_BILINEAR(16u, C3, Wyq16u, 17)
WYQ_WARP_BILINEAR(16u, C4, Wyq16u, 20)
#undef WYQ_WARP_BILINEAR
