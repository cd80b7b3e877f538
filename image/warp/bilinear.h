// The bilinear warps' drivers and helpers shared by their entries and size queries.
#ifndef WYQ_IMAGE_WARP_BILINEAR_H
#define WYQ_IMAGE_WARP_BILINEAR_H

#include <stdint.h>

#include "image/image.h"
#include "image/warp/warp.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {

// The degeneracy test of a linear part a0·x + a1·y, a3·x + a4·y: with p = a0·a4 and q = a1·a3, degenerate
// when |(p − q)/p| <= 1e-10 for |p| > 1e-200, else when |q| <= 1e-10. NaN products are not degenerate here
// (the finiteness test that follows refuses them).
bool degenerateLinear(double a0, double a1, double a3, double a4);

// The inverse record: for a point (X, Y), P = pA·X + pB·Y + pC, Q = qA·X + qB·Y + qC, R = rA·X + rB·Y + rC;
// case 0: t = P ± √(P² − Q) (+ when rootSign), x = t + shift, y = slope·t + R; case 1: x = Q/P + shift,
// y = R; case 2: x = Q, y = R/P + shift; case 3: x = Q, y = R.
struct BilinearInverse {
  double pA, pB, pC, slope, qA, rA, qB, rB, qC, rC, shift;
};

// Forward coefficients b0 … b7 (X = b0·x·y + b1·x + b2·y + b3, Y alike) taking (x0, y0), (x1, y0), (x1, y1),
// (x0, y1) to q0 … q3; the inverse record; the pair for a source and a destination quadrangle through the
// unit square (the orientation left is the destination's). Orientation: 1 when (q3 − q2) × (q0 − q3) > 0.
void ownpi_GetBilinearTransformFwd(const double q[4][2], double b[8], double x0, double y0, double x1, double y1,
                                   int32_t* orientation);
void ownpi_GetBilinearTransformInv(const double q[4][2], BilinearInverse* inv, double x0, double y0, double x1,
                                   double y1, int32_t* inverseCase, int32_t* rootSign, int32_t* orientation);
void ownpi_GetBilinearTransformQ(const double srcQuad[4][2], const double dstQuad[4][2], double fwd[8],
                                 BilinearInverse* inv, int32_t* inverseCase, int32_t* rootSign, int32_t* orientation);

// The positions of one row of n pixels of the backward warp, s0 + k·a as floats rounded to nearest, ties to
// even, in any rounding mode: four lanes s0, s0 + a, (s0 + 2a), (s0 + 2a) + a advanced by 4a per group of
// four, the tail one pixel at a time from the first lane's sum. rowPositions runs the groups in vectors
// while the rounding mode is to nearest and neither flush-to-zero nor denormals-are-zero is set (the vector
// narrowing is then the nearest-even conversion), rowPositionsScalar never; both give the same bits.
void rowPositions(double s0, double a, int32_t n, float* out);
void rowPositionsScalar(double s0, double a, int32_t n, float* out);

// The source positions of one run of count pixels starting at P, Q, R (the inverse record's values at its
// first pixel; pA, qA, rA their steps): xy[0 … count) the x positions, xy[count … 2·count) the y ones, as
// floats rounded to nearest, ties to even, in any rounding mode. The inverse record's point, taken on
// through the forward coefficients b (b0 … b7) when kMap (quadrangle warp), or itself the position
// (forward warp). Rounding can make P² − Q slightly negative at the quadrangle's edge: the root of 0 there
// is the edge's own position.
// P, Q and R are running sums, each element one addition after the previous one, formed one by one in
// every pass; warpRun runs the rest in vectors of doubles while the rounding mode is to nearest (its
// narrowing rounds in the current mode) and neither flush-to-zero nor denormals-are-zero is set, the
// scalar pass otherwise; warpRunScalar is the scalar pass alone. Both give the same bits.
template <bool kMap>
void warpRun(float* xy, int32_t count, double r, double rA, double q, double qA, double p, double pA, double slope,
             double shift, int32_t inverseCase, int32_t rootSign, const double* b);
template <bool kMap>
void warpRunScalar(float* xy, int32_t count, int32_t k, double r, double rA, double q, double qA, double p, double pA,
                   double slope, double shift, int32_t inverseCase, int32_t rootSign, const double* b);

// Edge pixels are blended by ownpi_SmoothPel (image/warp/warp_proc.h); its layout codes take the dataCode
// below as it stands (class 0 8u, 8 32f, 16 16u; layout 0 C1, 1 C3, 4 C4).
// Blends the pixel pairs that straddle the non-axis edges of quadrangle q clipped to the rectangle
// (x0, y0)–(x1, y1), inclusive.
void ownpi_SmoothBorder(void* pDst, int32_t dstStep, int32_t dataCode, const double q[4][2], int32_t x0, int32_t y0,
                        int32_t x1, int32_t y1, int32_t orientation);

// The backward bilinear driver. dataCode = 8 × class (0 8u, 1 32f, 2 16u) + layout index (0 C1, 1 C3,
// 4 C4); coeffs c[2][4] map destination pixels to source positions (not null: the entries test it);
// interpolation 1, 2 or 4 with bit 31 ignored. pBuffer holds at least 8 × dstRoi.width + 63 bytes.
StatusCode ownpi_WarpBilinearBack(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                                  int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* coeffs,
                                  int32_t interpolation, uint8_t* pBuffer);
// The forward bilinear driver: coeffs c[2][4] take source positions to destination positions; the covered
// destination pixels take the source value at their inverse image. pBuffer: the row spans, then the
// positions of one row (the size query's forward size).
StatusCode ownpi_WarpBilinear(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                              int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* coeffs,
                              int32_t interpolation, uint8_t* pBuffer);
// The quadrangle driver: srcQuad's corner i lands on dstQuad's corner i through the bilinear map.
StatusCode ownpi_WarpBilinearQ(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi,
                               const double srcQuad[4][2], void* pDst, int32_t dstStep, Rect2D dstRoi,
                               const double dstQuad[4][2], int32_t dataCode, int32_t interpolation, uint8_t* pBuffer);

// The row kernel of the affine drivers: destination rows yBegin … yEnd (pDst at column 0 of row yBegin),
// spans[k] the columns of row yBegin + k, c0 … c5 the destination-to-source map, xLast and yLast the
// source's last column and row; pBuffer (cubic only) holds 8 bytes per pixel of the longest row, 64-byte
// aligned. The four kernels of a row of the table: nearest, linear, cubic, Catmull-Rom. Rows 6 × class +
// layout index; null for the rows without kernels.
using AffineRowKernel = void (*)(const void* pSrc, void* pDst, int32_t srcStep, int32_t dstStep, int32_t yBegin,
                                 int32_t yEnd, const WarpRowSpan* pXRanges, const double* pCoeffs, int32_t xLast,
                                 int32_t yLast, void* pBuffer);
const AffineRowKernel* ownpi_WarpAffineFunc(int32_t row);

// The affine drivers (c0 … c5: x' = c0·x + c1·y + c2, y' = c3·x + c4·y + c5). Forward: the coefficients take
// source positions to destination positions, kinds 1, 2, 4, 6, bit 31 smooths the edges; the steps are
// the entry's to test. Backward: they take destination pixels to source positions, kinds 1, 2, 4.
// pBuffer: the span table, then (cubic) the 64-byte aligned positions of one row.
StatusCode ownpi_WarpAffine(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                            int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* pCoeffs,
                            int32_t interpolation, uint8_t* pBuffer);
StatusCode ownpi_WarpAffineBack(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                                int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* pCoeffs,
                                int32_t interpolation, uint8_t* pBuffer);

}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
