// The transform queries: quadrangles and bounds of a rectangle under affine, bilinear and perspective
// maps, the transforms taking a rectangle onto a quadrangle, rotations and their centring shifts, and
// the source region an affine warp of one destination region reads.
//
// Rectangle corners are formed in 64 bits (x + width - 1 may pass 2^31) and mapped as doubles, which
// hold every such corner exactly.
#include "image/warp/warp.h"
#include "signal/math/scalar_math.h"

// Answers geometry questions about a warp without touching a pixel. The exported functions widen
// their rectangle to Rect64, pick one of three map lambdas and hand both to quadOf or boundOf, or
// go the other way and solve for the coefficients that take the rectangle onto a quadrangle. The
// affine source region has its own core, owniGetAffineSrcRoi_L, which the 32-bit and _L entry
// points wrap. Nothing is kept between calls: results go only to the caller's arrays, and the
// order of the argument checks decides which error is returned when several apply.
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

// True where pointers have 64 bits; elsewhere overLimit is constantly false and the _L functions
// skip the side limit.
constexpr bool kWide = sizeof(intptr_t) == 8;

// The far corners are inclusive: x = 10 and w = 5 give x1() = 14, and a side of one pixel gives
// x1() == x0(). That zero span is why the transform solvers refuse sides of one pixel, although
// bad() accepts them.
struct Rect64 {
  int64_t x, y, w, h;
  double x0() const { return static_cast<double>(x); }
  double y0() const { return static_cast<double>(y); }
  double x1() const { return static_cast<double>(x + w - 1); }
  double y1() const { return static_cast<double>(y + h - 1); }
  bool bad() const { return x < 0 || y < 0 || w < 1 || h < 1; }
};

Rect64 of(Rect2D r) { return {r.x, r.y, r.width, r.height}; }
Rect64 of(Rect2D_L r) { return {static_cast<int64_t>(r.x), static_cast<int64_t>(r.y), static_cast<int64_t>(r.width), static_cast<int64_t>(r.height)}; }

// The x86-64 _L forms refuse a rectangle side beyond the image limit before anything runs.
bool overLimit(const Rect64& r) { return kWide && (r.w > kMaxSide || r.h > kMaxSide); }

// C is deduced as a whole coefficient row, such as double[3], so one template serves the 2x3, 2x4
// and 3x3 matrices.
template <typename C, typename Map>
StatusCode quadOf(const Rect64& r, double quad[4][2], const C* coeffs, Map map) {
  if (!quad || !coeffs) return ErrNullPointer;
  if (r.bad()) return ErrSize;
  // The corners are written before they are checked, so on ErrCoefficients the caller still
  // receives the mapped quadrangle. After the two earlier errors quad is untouched.
  map(coeffs, r.x0(), r.y0(), r.x1(), r.y1(), quad);
  return ownpi_CheckQuad(quad) < 0 ? ErrCoefficients : StatusOk;
}

// The result is the box around the four mapped corners. Both pointers are tested here because
// quadOf only sees the local q, which is never null.
template <typename C, typename Map>
StatusCode boundOf(const Rect64& r, double bound[2][2], const C* coeffs, Map map) {
  if (!bound || !coeffs) return ErrNullPointer;
  double q[4][2];
  const StatusCode st = quadOf(r, q, coeffs, map);
  // ErrCoefficients still leaves q filled, so the bound is delivered along with the error. After
  // ErrSize q holds no values and must not be read.
  if (st == StatusOk || st == ErrCoefficients) ownpi_GetQuadrangleBound(q, bound);
  return st;
}

// Equality of two products under the relative 1e-10 test with the 1e-200 guard; NaN fails.
bool sameProduct(double a, double b) {
  // The difference is measured relative to a: 1000 against 1000.00000001 gives about 1e-11 and
  // passes. When a is 1e-200 or smaller in magnitude there is no division, and b only has to lie
  // within 1e-10 of zero.
  const double aa = a < 0 ? -a : a;
  if (aa > 1e-200) {
    const double r = (a - b) / a;
    return (r < 0 ? -r : r) <= 1e-10;
  }
  return (b < 0 ? -b : b) <= 1e-10;
}

// Three corners fix an affine map, so c is solved from q[0], q[1] and q[2]; q[3] matters only to
// the checks. For a rectangle at the origin of 11 by 6 pixels and the quadrangle (5,5), (25,5),
// (25,15), (5,15), the rows become 2, 0, 5 and 0, 2, 5.
StatusCode affineTransformOf(const Rect64& r, const double q[4][2], double c[2][3]) {
  if (!q || !c) return ErrNullPointer;
  if (r.bad()) return ErrSize;
  if (ownpi_CheckQuad(q) < 0) return ErrQuad;
  // Each line compares the two halves of a cross product of opposite edges, which are equal when
  // the edges are parallel. A mismatch does not stop the solution: c is filled and
  // WarnNotParallelogram returned.
  const bool par = sameProduct((q[3][0] - q[2][0]) * (q[1][1] - q[0][1]), (q[1][0] - q[0][0]) * (q[3][1] - q[2][1])) &&
                   sameProduct((q[0][1] - q[3][1]) * (q[2][0] - q[1][0]), (q[0][0] - q[3][0]) * (q[2][1] - q[1][1]));
  // A one-pixel side would divide by zero below. The test follows the quadrangle check, so ErrQuad
  // wins when both apply.
  if (r.w - 1 < 1 || r.h - 1 < 1) return ErrSrcRect;
  const double rW = 1.0 / static_cast<double>(r.w - 1), rH = 1.0 / static_cast<double>(r.h - 1);
  const double x0 = r.x0(), y0 = r.y0();
  for (int k = 0; k < 2; ++k) {
    c[k][0] = (q[1][k] - q[0][k]) * rW;
    c[k][1] = (q[2][k] - q[1][k]) * rH;
    // The shift is solved last, from the finished scale terms, so that (x0, y0) lands on q[0].
    c[k][2] = q[0][k] - c[k][0] * x0 - c[k][1] * y0;
  }
  return par ? StatusOk : WarnNotParallelogram;
}

// Reduction to [0, 360): the truncated quotient where it fits in int32, else an exact remainder.
double reduceAngle(double angle) {
  const double t = angle / 360.0;
  double a;
  if (!finite(angle)) return angle - angle;  // no reduction defined: NaN, as the sine and cosine give
  // The limits admit exactly the quotients whose truncation fits in int32, since converting any
  // other is undefined. For -450 the quotient -1.25 truncates to -1, leaving -90, which the last
  // step turns into 270.
  if (t > -2147483649.0 && t < 2147483648.0) {
    a = angle - 360.0 * static_cast<double>(static_cast<int32_t>(t));
  } else {
    // Binary long division by 360: every subtraction of 360 * 2^k from a value below 2^(k+1) * 360 is exact.
    double x = angle < 0 ? -angle : angle, m = 360.0;
    while (m * 2.0 <= x) m *= 2.0;
    // On entry x is below 2 * m, so one subtraction at most per step keeps it below m, and the
    // loop ends with x below 360.
    for (; m >= 360.0; m *= 0.5)
      if (x >= m) x -= m;
    a = angle < 0 ? -x : x;
  }
  if (a < 0) a += 360.0;
  return a;
}

constexpr double kPi = 3.141592653589793;

}  // namespace

// Works from destination to source: the corners of the destination region are mapped, boxed,
// widened to whole pixels and clipped on each axis. With identity coefficients, a 100-pixel source
// side and 20 pixels from offset 10, the box 10..29 becomes start 9 and length 22. out receives x,
// y, width and height, and is written only on success.
StatusCode owniGetAffineSrcRoi_L(int64_t srcWidth, int64_t srcHeight, const double c[2][3], int32_t direction,
                                 int64_t offX, int64_t offY, int64_t width, int64_t height, int64_t out[4]) {
  if (!out || !c) return ErrNullPointer;
  if (offX < 0 || offY < 0) return ErrOutOfRange;
  if (width < 1 || height < 1) return ErrSize;
  if (direction != WarpForward && direction != WarpBackward) return ErrDirection;
  // Non-finite coefficients would make every corner below NaN or infinite.
  if (!allFinite(&c[0][0], 6)) return ErrCoefficients;
  double inv[2][3];
  if (direction == WarpForward) {
    // Forward coefficients map source to destination and must be inverted. Backward ones already
    // point the needed way and are copied, after a determinant test that refuses nearly singular
    // matrices.
    if (!ownpi_GetAffineTransformInverse(c, inv)) return ErrCoefficients;
  } else {
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    if ((det < 0 ? -det : det) < 2.220446049250313e-16) return ErrCoefficients;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) inv[i][j] = c[i][j];
  }
  double q[4][2], b[2][2], k[4][2], kb[2][2];
  affineQuadOf(inv, static_cast<double>(offX), static_cast<double>(offY), static_cast<double>(offX + width - 1),
               static_cast<double>(offY + height - 1), q);
  ownpi_GetQuadrangleBound(q, b);
  affineQuadOf(inv, 0.0, 0.0, 1.0, 1.0, k);
  ownpi_GetQuadrangleBound(k, kb);
  // Finite coefficients can still overflow in the products, so the mapped boxes are tested again
  // before any rounding.
  if (!allFinite(&b[0][0], 4) || !allFinite(&kb[0][0], 4)) return ErrCoefficients;
  const double sw = static_cast<double>(srcWidth), sh = static_cast<double>(srcHeight);
  // Footprint of one destination pixel step, limited to the source (the unlimited value only ever
  // widens the region to the whole source side).
  const double KWd = wyqsCeilOne(kb[1][0] + 1e-7) - wyqsFloorOne(kb[0][0] - 1e-7) + 1.0;
  const double KHd = wyqsCeilOne(kb[1][1] + 1e-7) - wyqsFloorOne(kb[0][1] - 1e-7) + 1.0;
  const double KW = KWd < sw ? KWd : sw, KH = KHd < sh ? KHd : sh;
  double r[4];
  for (int axis = 0; axis < 2; ++axis) {
    const double n = axis ? sh : sw, K = axis ? KH : KW;
    // The 1e-7 slack pushes both ends outward, so rounding noise in the mapping cannot drop a
    // border pixel.
    double X = wyqsFloorOne(b[0][axis] - 1e-7);
    if (!(X > 0)) X = 0;
    // The length is counted from the clamped start, so the part of the box before the source is
    // not included.
    const double hiW = wyqsCeilOne(b[1][axis] + 1e-7) - X + 1.0;
    double W = n - X < hiW ? n - X : hiW;
    // A box wholly outside the source gets the footprint length, and the steps below move it to
    // the nearest edge. With n = 100, K = 4 and a box starting at 150, X = 149 becomes 96 and W is
    // 4.
    if (W < 1) W = K;
    if (X + W > n) {
      X = n - W;
      if (!(X > 0)) X = 0;
    }
    // A region no longer than the footprint is brought to K pixels. At the start of the source it
    // grows right, near the end it is pinned to n - K, and in between it grows left with its right
    // edge kept: X = 50, W = 3, K = 4 becomes X = 49, W = 4.
    if (W <= K) {
      if (X == 0) {
        W = K < n ? K : n;
      } else if (n >= K && X >= n - K) {
        X = n - K, W = K;
      } else {
        X = X - (K - W);
        if (X < 0) X = 0;
        W = K < n ? K : n;
      }
      if (X + W > n || X < 0) return ErrCoefficients;
    }
    if (X < 0) X = 0;
    if (W > n - X) W = n - X;
    r[axis] = X, r[axis + 2] = W;
  }
  out[0] = static_cast<int64_t>(r[0]), out[1] = static_cast<int64_t>(r[1]);
  out[2] = static_cast<int64_t>(r[2]), out[3] = static_cast<int64_t>(r[3]);
  return StatusOk;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;
using wyq::WYQ_CODE::wyqsSinCosOne;

namespace {
// The maps are wrapped in captureless lambdas so that each can be passed to quadOf and boundOf as
// an ordinary value.
constexpr auto kAffineMap = [](const double (*c)[3], double x0, double y0, double x1, double y1, double q[4][2]) {
  affineQuadOf(c, x0, y0, x1, y1, q);
};
constexpr auto kBilinearMap = [](const double (*c)[4], double x0, double y0, double x1, double y1, double q[4][2]) {
  bilinearQuadOf(c, x0, y0, x1, y1, q);
};
constexpr auto kPerspectiveMap = [](const double (*c)[3], double x0, double y0, double x1, double y1,
                                    double q[4][2]) { perspectiveQuadOf(c, x0, y0, x1, y1, q); };
}  // namespace

extern "C" StatusCode WYQ_FN(wyqiGetAffineQuad)(Rect2D srcRoi, double quad[4][2], const double coeffs[2][3]) {
  return quadOf(of(srcRoi), quad, coeffs, kAffineMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineQuad);

extern "C" StatusCode WYQ_FN(wyqiGetAffineBound)(Rect2D srcRoi, double bound[2][2], const double coeffs[2][3]) {
  return boundOf(of(srcRoi), bound, coeffs, kAffineMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineBound);

extern "C" StatusCode WYQ_FN(wyqiGetAffineTransform)(Rect2D srcRoi, const double quad[4][2], double coeffs[2][3]) {
  return affineTransformOf(of(srcRoi), quad, coeffs);
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineTransform);

// The side limit is tested before the pointers, so an oversized rectangle reports ErrSizeOverflow
// even when quad is null.
extern "C" StatusCode WYQ_FN(wyqiGetAffineQuad_L)(Rect2D_L srcRoi, double quad[4][2], const double coeffs[2][3]) {
  const Rect64 r = of(srcRoi);
  if (overLimit(r)) return ErrSizeOverflow;
  return quadOf(r, quad, coeffs, kAffineMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineQuad_L);

extern "C" StatusCode WYQ_FN(wyqiGetAffineBound_L)(Rect2D_L srcRoi, double bound[2][2], const double coeffs[2][3]) {
  const Rect64 r = of(srcRoi);
  if (overLimit(r)) return ErrSizeOverflow;
  return boundOf(r, bound, coeffs, kAffineMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineBound_L);

extern "C" StatusCode WYQ_FN(wyqiGetAffineTransform_L)(Rect2D_L srcRoi, const double quad[4][2],
                                                       double coeffs[2][3]) {
  const Rect64 r = of(srcRoi);
  if (overLimit(r)) return ErrSizeOverflow;
  return affineTransformOf(r, quad, coeffs);
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineTransform_L);

extern "C" StatusCode WYQ_FN(wyqiGetBilinearQuad)(Rect2D srcRoi, double quad[4][2], const double coeffs[2][4]) {
  return quadOf(of(srcRoi), quad, coeffs, kBilinearMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetBilinearQuad);

extern "C" StatusCode WYQ_FN(wyqiGetBilinearBound)(Rect2D srcRoi, double bound[2][2], const double coeffs[2][4]) {
  return boundOf(of(srcRoi), bound, coeffs, kBilinearMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetBilinearBound);

extern "C" StatusCode WYQ_FN(wyqiGetBilinearTransform)(Rect2D srcRoi, const double quad[4][2], double coeffs[2][4]) {
  if (!quad || !coeffs) return ErrNullPointer;
  const Rect64 r = of(srcRoi);
  if (r.bad()) return ErrSize;
  if (ownpi_CheckQuad(quad) < 0) return ErrQuad;
  const double X0 = r.x0(), X1 = r.x1(), Y0 = r.y0(), Y1 = r.y1();
  // X1 - X0 equals the width minus one, so this refuses sides of a single pixel.
  if (X1 - X0 < 1 || Y1 - Y0 < 1) return ErrSrcRect;
  // ownpi_GetBilinearTransform takes this extra output, whose value is not used here.
  int32_t o;
  ownpi_GetBilinearTransform(X0, Y0, X1, Y1, quad, coeffs, &o);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetBilinearTransform);

extern "C" StatusCode WYQ_FN(wyqiGetPerspectiveQuad)(Rect2D srcRoi, double quad[4][2], const double coeffs[3][3]) {
  return quadOf(of(srcRoi), quad, coeffs, kPerspectiveMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetPerspectiveQuad);

extern "C" StatusCode WYQ_FN(wyqiGetPerspectiveBound)(Rect2D srcRoi, double bound[2][2], const double coeffs[3][3]) {
  return boundOf(of(srcRoi), bound, coeffs, kPerspectiveMap);
}
WYQ_CHECK_SIGNATURE(wyqiGetPerspectiveBound);

extern "C" StatusCode WYQ_FN(wyqiGetPerspectiveTransform)(Rect2D srcRoi, const double quad[4][2],
                                                          double coeffs[3][3]) {
  if (!quad || !coeffs) return ErrNullPointer;
  const Rect64 r = of(srcRoi);
  if (r.bad()) return ErrSize;
  if (ownpi_CheckQuad(quad) < 0) return ErrQuad;
  if (r.w == 1 || r.h == 1) return ErrSrcRect;
  // Corners as doubles: the 64-bit right and bottom corners stay exact.
  const double x0 = r.x0(), y0 = r.y0();
  // The solver takes reciprocals of the inclusive spans, so a width of 101 passes 0.01; the
  // one-pixel test above keeps them finite.
  rectToQuad(quad, x0, y0, 1.0 / (r.x1() - x0), 1.0 / (r.y1() - y0), coeffs);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetPerspectiveTransform);

extern "C" StatusCode WYQ_FN(wyqiGetRotateTransform)(double angle, double xShift, double yShift,
                                                     double coeffs[2][3]) {
  // A non-finite angle is refused here, ahead of the null test, whereas the shift query lets it
  // through as NaN.
  if (!finite(angle)) return ErrOutOfRange;
  if (!coeffs) return ErrNullPointer;
  const double a = reduceAngle(angle);
  double c, s;
  // Right angles get exact values, because the cosine of a rounded pi / 2 is a tiny non-zero
  // number that would tilt the result.
  if (a == 0) c = 1, s = 0;
  else if (a == 90) c = 0, s = 1;
  else if (a == 180) c = -1, s = 0;
  else if (a == 270) c = 0, s = -1;
  else {
    wyqsSinCosOne((a / 180.0) * kPi, &s, &c);
  }
  coeffs[0][0] = c, coeffs[0][1] = s, coeffs[0][2] = xShift;
  // Negating a zero sine would store -0.0, so 0 and 180 degrees store plain zero.
  coeffs[1][0] = a == 0 || a == 180 ? 0.0 : -s, coeffs[1][1] = c, coeffs[1][2] = yShift;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetRotateTransform);

// Finds the shift that keeps (xc, yc) in place when used with the matrix of the rotate transform.
// For centre (10, 20) and 90 degrees it gives -10 and 30: x becomes 20 - 10 = 10 and y becomes -10
// + 30 = 20.
extern "C" StatusCode WYQ_FN(wyqiGetRotateShift)(double xc, double yc, double angle, double* xShift, double* yShift) {
  if (!xShift || !yShift) return ErrNullPointer;
  // A NaN angle equals none of the right angles and so reaches the sine and cosine branch.
  const double a = reduceAngle(angle);
  if (a == 0) *xShift = 0, *yShift = 0;
  else if (a == 90) *xShift = -(yc - xc), *yShift = xc + yc;
  else if (a == 180) *xShift = xc + xc, *yShift = yc + yc;
  else if (a == 270) *xShift = xc + yc, *yShift = yc - xc;
  else {
    double s, c;
    wyqsSinCosOne((a / 180.0) * kPi, &s, &c);
    *xShift = (xc - xc * c) - yc * s;
    *yShift = (yc - yc * c) + xc * s;
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetRotateShift);

extern "C" StatusCode WYQ_FN(wyqiGetAffineSrcRoi)(Size2D srcSize, const double coeffs[2][3], WarpDirection direction,
                                                  Point2D dstRoiOffset, Size2D dstRoiSize, Rect2D* pSrcRoi) {
  if (!pSrcRoi) return ErrNullPointer;
  if (dstRoiSize.width > kMaxSide || dstRoiSize.height > kMaxSide) return ErrSizeOverflow;
  int64_t r[4];
  const StatusCode st = owniGetAffineSrcRoi_L(srcSize.width, srcSize.height, coeffs, direction, dstRoiOffset.x,
                                              dstRoiOffset.y, dstRoiSize.width, dstRoiSize.height, r);
  // The caller's rectangle changes only on success.
  if (st == StatusOk)
    *pSrcRoi = {static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2]),
                static_cast<int32_t>(r[3])};
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineSrcRoi);

extern "C" StatusCode WYQ_FN(wyqiGetAffineSrcRoi_L)(Size2D_L srcSize, const double coeffs[2][3],
                                                    WarpDirection direction, Point2D_L dstRoiOffset,
                                                    Size2D_L dstRoiSize, Rect2D_L* pSrcRoi) {
  if (dstRoiSize.width > kMaxSide || dstRoiSize.height > kMaxSide) return ErrSizeOverflow;
  int64_t r[4];
  // A null pSrcRoi is passed on as a null out, so the core reports ErrNullPointer, but only after
  // the size limit above. StatusOk therefore implies that pSrcRoi can be written.
  const StatusCode st =
      owniGetAffineSrcRoi_L(srcSize.width, srcSize.height, coeffs, direction, dstRoiOffset.x, dstRoiOffset.y,
                            dstRoiSize.width, dstRoiSize.height, pSrcRoi ? r : nullptr);
  if (st == StatusOk)
    *pSrcRoi = {static_cast<intptr_t>(r[0]), static_cast<intptr_t>(r[1]), static_cast<intptr_t>(r[2]),
                static_cast<intptr_t>(r[3])};
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiGetAffineSrcRoi_L);

// The rotation queries take no sizes: their _L names are the same functions.
extern "C" StatusCode WYQ_FN(wyqiGetRotateTransform_L)(double angle, double xShift, double yShift,
                                                       double coeffs[2][3]) {
  return WYQ_FN(wyqiGetRotateTransform)(angle, xShift, yShift, coeffs);
}
WYQ_CHECK_SIGNATURE(wyqiGetRotateTransform_L);

extern "C" StatusCode WYQ_FN(wyqiGetRotateShift_L)(double xc, double yc, double angle, double* xShift,
                                                   double* yShift) {
  return WYQ_FN(wyqiGetRotateShift)(xc, yc, angle, xShift, yShift);
}
WYQ_CHECK_SIGNATURE(wyqiGetRotateShift_L);
