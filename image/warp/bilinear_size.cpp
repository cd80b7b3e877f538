// Work-buffer sizes of the bilinear and quadrangle warps: the drivers' geometry (clipped source region,
// destination quadrangle, its clipping to the destination region) repeated far enough to count the
// covered destination rows. Sizes are formed in 64 bits; one that does not fit int32 is refused.
#include "image/warp/bilinear.h"
#include "image/warp/warp.h"

// Computes how many bytes of work buffer a bilinear or quadrangle warp needs. Both entries test
// their arguments in a fixed order, so the first failing test decides the status, and then clip
// the source region. The destination quadrangle comes from mapped corners or straight from the
// caller, and ownpi_ClipQuad turns it into a range of covered rows; a non-affine inverse mapping
// skips that, its size depending on the width alone. The output is written only together with
// StatusOk, so warnings and errors leave it as it was.
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

bool badSizes(Size2D s, Rect2D src, Rect2D dst) {
  return s.width <= 0 || s.height <= 0 || src.x < 0 || src.y < 0 || src.width <= 0 || src.height <= 0 ||
         dst.x < 0 || dst.y < 0 || dst.width <= 0 || dst.height <= 0;
}

struct Clipped {
  int32_t x0, y0, x1, y1;
};
Clipped clipSource(Size2D s, Rect2D r) {
  const int32_t w = r.width < s.width - r.x ? r.width : s.width - r.x;
  const int32_t h = r.height < s.height - r.y ? r.height : s.height - r.y;
  return {r.x, r.y, r.x + w - 1, r.y + h - 1};
}

// The covered destination rows of quadrangle q (already tested convex): 1 with yBegin, yEnd, else 0.
int32_t coveredRows(const double q[4][2], Rect2D d, int32_t* yBegin, int32_t* yEnd) {
  // The null span table asks for the row range alone. yEnd is inclusive, so yEnd - yBegin is one
  // less than the number of rows.
  return ownpi_ClipQuad(q, d.x, d.y, d.x + d.width - 1, d.y + d.height - 1, quadOrientation(q), nullptr, yBegin,
                        yEnd);
}

bool badQuad(const double q[4][2]) { return !allFinite(&q[0][0], 8) || ownpi_CheckQuad(q) < 0; }

StatusCode put(int64_t size, int32_t* out) {
  if (size > kSizeLimit) return ErrSizeOverflow;
  *out = static_cast<int32_t>(size);
  return StatusOk;
}

}  // namespace
}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;

extern "C" StatusCode WYQ_FN(wyqiWarpBilinearGetBufferSize)(Size2D srcSize, Rect2D srcRoi, Rect2D dstRoi,
                                                            int32_t direction, const double coeffs[2][4],
                                                            int32_t interpolation, int32_t* pBufSize) {
  if (!pBufSize || !coeffs) return ErrNullPointer;
  if (badSizes(srcSize, srcRoi, dstRoi)) return ErrSize;
  if (direction != 0 && direction != 1) return ErrDirection;
  // Bit 31 is masked off, so it affects neither the accepted kinds nor the size.
  const int32_t k = interpolation & 0x7FFFFFFF;
  const double* c = &coeffs[0][0];
  const bool affine = c[0] == 0.0 && c[4] == 0.0;
  const int64_t rowBytes = 8 * static_cast<int64_t>(dstRoi.width);
  // a0 … a5 of the affine case.
  const double a[2][3] = {{c[1], c[2], c[3]}, {c[5], c[6], c[7]}};
  if (direction == 0 && affine) {
    if (k != 1 && k != 2 && k != 4 && k != 6) return ErrInterpolation;
    if (degenerateLinear(a[0][0], a[0][1], a[1][0], a[1][1])) return ErrCoefficients;
  } else if (k != 1 && k != 2 && k != 4) {
    return ErrInterpolation;
  }
  // Has to precede clipSource, which would otherwise form a region without width or height.
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const Clipped s = clipSource(srcSize, srcRoi);
  double q[4][2];
  int32_t yBegin = 0, yEnd = 0;
  if (direction == 1) {
    if (!affine) return put(rowBytes + 128, pBufSize);
    if (degenerateLinear(a[0][0], a[0][1], a[1][0], a[1][1])) return ErrCoefficients;
    // Direction 1 coefficients lead from destination to source, so they are inverted to carry the
    // source corners forward. For x' = 2x + 4, y' = y, D is 2 and the first row of inv is 0.5, 0,
    // -2.
    const double p = a[0][0] * a[1][1], r = a[0][1] * a[1][0], D = p - r;
    const double inv[2][3] = {{a[1][1] / D, -a[0][1] / D, (a[0][1] * a[1][2] - a[1][1] * a[0][2]) / D},
                              {-a[1][0] / D, a[0][0] / D, (a[1][0] * a[0][2] - a[0][0] * a[1][2]) / D}};
    ownpi_WarpAffineRect(inv, s.x0, s.y0, s.x1, s.y1, q);
    if (!allFinite(c, 8) || badQuad(q)) return ErrCoefficients;
    if (!coveredRows(q, dstRoi, &yBegin, &yEnd)) return WarnQuadOutside;
    // Rows 10 to 19 give 8 * 9 + 88 = 160; kind 4 at width 100 adds 864, making 1024.
    return put(8 * static_cast<int64_t>(yEnd - yBegin) + 88 + (k == 4 ? rowBytes + 64 : 0), pBufSize);
  }
  // A clipped region one pixel wide or high would map to a quadrangle without area.
  if (s.x1 - s.x0 < 1 || s.y1 - s.y0 < 1) return ErrSrcRect;
  if (affine)
    affineQuadOf(a, s.x0, s.y0, s.x1, s.y1, q);
  else
    bilinearQuadOf(coeffs, s.x0, s.y0, s.x1, s.y1, q);
  if (!allFinite(c, 8) || badQuad(q)) return ErrCoefficients;
  if (!coveredRows(q, dstRoi, &yBegin, &yEnd)) return WarnQuadOutside;
  // Adding 55 and masking rounds 8 * rows + 16 up to a multiple of 32. Ten rows give 72 + 55 =
  // 127, masked to 96; width 100 adds 800 + 128, for 1024 in all.
  return put(((8 * static_cast<int64_t>(yEnd - yBegin) + 55) & ~int64_t{31}) + rowBytes + 128, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiWarpBilinearGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiWarpBilinearQuadGetBufferSize)(Size2D srcSize, Rect2D srcRoi,
                                                                const double srcQuad[4][2], Rect2D dstRoi,
                                                                const double dstQuad[4][2], int32_t interpolation,
                                                                int32_t* pBufSize) {
  if (!pBufSize || !srcQuad || !dstQuad) return ErrNullPointer;
  if (badSizes(srcSize, srcRoi, dstRoi)) return ErrSize;
  const int32_t k = interpolation & 0x7FFFFFFF;
  if (k != 1 && k != 2 && k != 4) return ErrInterpolation;
  if (badQuad(srcQuad) || badQuad(dstQuad)) return ErrQuad;
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const Clipped s = clipSource(srcSize, srcRoi);
  const Clipped d{dstRoi.x, dstRoi.y, dstRoi.x + dstRoi.width - 1, dstRoi.y + dstRoi.height - 1};
  // Bounding boxes: the source quadrangle against the clipped source region, then the destination one
  // against the destination region.
  for (int pass = 0; pass < 2; ++pass) {
    const double(*q)[2] = pass ? dstQuad : srcQuad;
    const Clipped& r = pass ? d : s;
    double lx = q[0][0], hx = q[0][0], ly = q[0][1], hy = q[0][1];
    for (int i = 1; i < 4; ++i) {
      lx = q[i][0] < lx ? q[i][0] : lx, hx = q[i][0] > hx ? q[i][0] : hx;
      ly = q[i][1] < ly ? q[i][1] : ly, hy = q[i][1] > hy ? q[i][1] : hy;
    }
    // The comparisons are strict, so a box that merely touches the region passes. Overlapping
    // boxes do not prove that the quadrangle itself meets the region; for the destination one
    // coveredRows settles it next.
    if (lx > r.x1 || ly > r.y1 || hx < r.x0 || hy < r.y0) return WarnQuadOutside;
  }
  int32_t yBegin = 0, yEnd = 0;
  if (!coveredRows(dstQuad, dstRoi, &yBegin, &yEnd)) return WarnQuadOutside;
  // Width 100 counts as 128 columns; with ten rows the size is 8 * (128 + 9) + 72 = 1168.
  const int64_t cols = (static_cast<int64_t>(dstRoi.width) + 31) & ~int64_t{31};
  return put(8 * (cols + yEnd - yBegin) + 72, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiWarpBilinearQuadGetBufferSize);
