// The bilinear warps' drivers and helpers shared by their entries and size queries.
#ifndef WYQ_IMAGE_WARP_BILINEAR_H
#define WYQ_IMAGE_WARP_BILINEAR_H

#include <stdint.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {

// The degeneracy test of a linear part a0·x + a1·y, a3·x + a4·y: with p = a0·a4 and q = a1·a3, degenerate
// when |(p − q)/p| <= 1e-10 for |p| > 1e-200, else when |q| <= 1e-10. NaN products are not degenerate here
// (the finiteness test that follows refuses them).
bool degenerateLinear(double a0, double a1, double a3, double a4);

// The backward bilinear driver. dataCode = 8 × class (0 8u, 1 32f, 2 16u) + layout index (0 C1, 1 C3,
// 4 C4); coeffs c[2][4] map destination pixels to source positions (not null: the entries test it);
// interpolation 1, 2 or 4 with bit 31 ignored. pBuffer holds at least 8 × dstRoi.width + 63 bytes.
StatusCode ownpi_WarpBilinearBack(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                                  int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* coeffs,
                                  int32_t interpolation, uint8_t* pBuffer);

}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
