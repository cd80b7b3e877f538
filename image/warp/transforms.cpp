// Transform helpers of the warps: the affine inverse, the transforms between two quadrangles, the
// bilinear and perspective maps of a rectangle, and the one-point mappings of the quadrangle warps.
#include "image/warp/warp.h"

// Solves and applies the coefficient sets behind the warps: affine, bilinear and projective. The
// functions share no state and write their results through output arrays. Quadrangle corners run
// in one order throughout: index 0 pairs with (x0, y0), 1 with (x1, y0), 2 with (x1, y1) and 3
// with (x0, y1). The projective solvers go through the unit square with rectToQuad and turn a map
// round with adjugate, which leaves a common factor that the later division by the third row
// removes.
WYQ_NS_BEGIN
namespace image {
namespace warp {

namespace {

using M3 = double[3][3];

}  // namespace

// Solves the map from the unit square first, then folds in u = (x - x0) * rW and v = (y - y0) *
// rH. Sx and Sy measure how far q is from a parallelogram; when both are 0, g and h vanish and the
// map is affine. D is the cross product of the edges meeting at corner 2, so corners 1, 2 and 3
// must not be collinear.
void rectToQuad(const double q[4][2], double x0, double y0, double rW, double rH, double c[3][3]) {
  const double Sx = q[0][0] - q[1][0] + q[2][0] - q[3][0], Sy = q[0][1] - q[1][1] + q[2][1] - q[3][1];
  const double D = (q[3][0] - q[2][0]) * (q[2][1] - q[1][1]) - (q[2][0] - q[1][0]) * (q[3][1] - q[2][1]);
  const double g = ((q[3][1] - q[2][1]) * Sx - (q[3][0] - q[2][0]) * Sy) / D;
  const double h = ((q[2][1] - q[1][1]) * Sx - (q[2][0] - q[1][0]) * Sy) / D;
  const double a = q[1][0] - q[0][0] + g * q[1][0], b = q[3][0] - q[0][0] + h * q[3][0];
  const double d = q[1][1] - q[0][1] + g * q[1][1], e = q[3][1] - q[0][1] + h * q[3][1];
  c[0][0] = a * rW, c[0][1] = b * rH, c[0][2] = q[0][0] - x0 * c[0][0] - y0 * c[0][1];
  c[1][0] = d * rW, c[1][1] = e * rH, c[1][2] = q[0][1] - x0 * c[1][0] - y0 * c[1][1];
  c[2][0] = g * rW, c[2][1] = h * rH, c[2][2] = 1.0 - x0 * c[2][0] - y0 * c[2][1];
}

namespace {

// The inverse times det(m), with no division, so a singular m raises no error here. m and r must
// be different arrays, because entries of m are read after parts of r are written.
void adjugate(const double m[3][3], double r[3][3]) {
  r[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  r[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  r[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  r[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  r[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  r[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  r[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  r[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  r[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
}

}  // namespace

// For (0,0), (1,0), (1,1), (0,1) the product is (-1)(-1) - 0 * 0 = 1, giving 1; the reverse order
// gives 0, and so does a zero product.
int32_t quadOrientation(const double q[4][2]) {
  return (q[3][0] - q[2][0]) * (q[0][1] - q[3][1]) - (q[0][0] - q[3][0]) * (q[3][1] - q[2][1]) > 0.0 ? 1 : 0;
}

int32_t ownpi_GetAffineTransformInverse(const double c[2][3], double inv[2][3]) {
  const double p = c[0][0] * c[1][1], q = c[0][1] * c[1][0], det = p - q;
  // The limit is absolute, not relative to the coefficients: a scale of 1e-8 on both axes has det
  // 1e-16 and is refused. inv is then left unwritten, so callers must test the result.
  if ((det < 0.0 ? -det : det) < 2.220446049250313e-16) return 0;
  inv[0][0] = c[1][1] / det, inv[0][1] = -c[0][1] / det;
  inv[1][0] = -c[1][0] / det, inv[1][1] = c[0][0] / det;
  // Equals minus the inverted 2x2 part times the shift: scale 2 and shift 3 on both axes give -2 *
  // 3 / 4 = -1.5.
  inv[0][2] = (c[0][1] * c[1][2] - c[1][1] * c[0][2]) / det;
  inv[1][2] = (c[1][0] * c[0][2] - c[0][0] * c[1][2]) / det;
  return 1;
}

// Maps B onto A by solving for two successive edges, so corner 3 of either quadrangle is not
// consulted. The flag describes B's winding, taken from the sign of its edge cross product.
void ownpi_GetAffineTransformQ(const double A[4][2], const double B[4][2], double c[2][3], int32_t* orientation) {
  const double b1x = B[1][0] - B[0][0], b1y = B[1][1] - B[0][1], b2x = B[2][0] - B[1][0], b2y = B[2][1] - B[1][1];
  const double a1x = A[1][0] - A[0][0], a1y = A[1][1] - A[0][1], a2x = A[2][0] - A[1][0], a2y = A[2][1] - A[1][1];
  const double d = b1x * b2y - b2x * b1y, r = 1.0 / d;
  c[0][0] = (a1x * b2y - a2x * b1y) * r;
  c[0][1] = (a2x * b1x - a1x * b2x) * r;
  c[1][0] = (a1y * b2y - a2y * b1y) * r;
  c[1][1] = (a2y * b1x - a1y * b2x) * r;
  // The shift is fixed by making B[2] land on A[2].
  c[0][2] = A[2][0] - c[0][0] * B[2][0] - c[0][1] * B[2][1];
  c[1][2] = A[2][1] - c[1][0] * B[2][0] - c[1][1] * B[2][1];
  *orientation = r > 0.0 ? 1 : 0;
}

void bilinearQuadOf(const double c[2][4], double x0, double y0, double x1, double y1, double q[4][2]) {
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i)
    for (int r = 0; r < 2; ++r) q[i][r] = (c[r][0] * ys[i] + c[r][1]) * xs[i] + (c[r][2] * ys[i] + c[r][3]);
}
void ownpi_WarpBilinearRect(const double c[2][4], int32_t x0, int32_t y0, int32_t x1, int32_t y1, double q[4][2]) {
  bilinearQuadOf(c, x0, y0, x1, y1, q);
}

// Each row holds the factors of xy, x, y and 1. With the rectangle 0..2 by 0..4 and corner values
// 0, 2, 6, 0, k is 1/8 and the row is 0.5, 1, 0, 0; at (2, 4) that gives (0.5 * 4 + 1) * 2 = 6.
void ownpi_GetBilinearTransform(double X0, double Y0, double X1, double Y1, const double q[4][2], double c[2][4],
                                int32_t* orientation) {
  const double k = 1.0 / ((X1 - X0) * (Y1 - Y0));
  for (int r = 0; r < 2; ++r) {
    const double p0 = q[0][r], p1 = q[1][r], p2 = q[2][r], p3 = q[3][r];
    c[r][0] = (p0 - p1 + p2 - p3) * k;
    c[r][1] = ((p1 - p0) * Y1 + (p3 - p2) * Y0) * k;
    c[r][2] = ((p3 - p0) * X1 + (p1 - p2) * X0) * k;
    c[r][3] = (-c[r][1] - c[r][0] * Y0) * X0 + (p0 - c[r][2] * Y0);
  }
  *orientation = quadOrientation(q);
}

void perspectiveQuadOf(const double c[3][3], double x0, double y0, double x1, double y1, double q[4][2]) {
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    const double den = c[2][0] * xs[i] + c[2][2] + c[2][1] * ys[i];
    q[i][0] = (c[0][0] * xs[i] + c[0][2] + c[0][1] * ys[i]) / den;
    q[i][1] = (c[1][0] * xs[i] + c[1][2] + c[1][1] * ys[i]) / den;
  }
}
void ownpi_WarpPerspectiveRect(const double c[3][3], int32_t x0, int32_t y0, int32_t x1, int32_t y1, double q[4][2]) {
  perspectiveQuadOf(c, x0, y0, x1, y1, q);
}

void ownpi_GetPerspectiveTransform(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const double q[4][2],
                                   double c[3][3], int32_t* orientation, int32_t forward) {
  M3 m;
  rectToQuad(q, x0, y0, 1.0 / static_cast<double>(x1 - x0), 1.0 / static_cast<double>(y1 - y0), m);
  // Forward takes the rectangle to q; otherwise the adjugate takes q back to the rectangle, up to
  // a common factor.
  if (forward) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) c[i][j] = m[i][j];
  } else {
    adjugate(m, c);
  }
  *orientation = (q[3][0] - q[2][0]) * (q[0][1] - q[3][1]) - (q[3][1] - q[2][1]) * (q[0][0] - q[3][0]) > 0.0 ? 1 : 0;
}

void ownpi_GetPerspectiveTransformQ(const double A[4][2], const double B[4][2], double c[3][3],
                                    int32_t* orientation) {
  M3 ma, mb, ib;
  rectToQuad(A, 0.0, 0.0, 1.0, 1.0, ma);
  rectToQuad(B, 0.0, 0.0, 1.0, 1.0, mb);
  adjugate(mb, ib);
  // Chains B to the unit square to A, so ib must be the right-hand factor.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i][j] = ma[i][0] * ib[0][j] + ma[i][1] * ib[1][j] + ma[i][2] * ib[2][j];
  *orientation = (B[3][0] - B[2][0]) * (B[0][1] - B[3][1]) - (B[3][1] - B[2][1]) * (B[0][0] - B[3][0]) > 0.0 ? 1 : 0;
}

void ownpi_WarpAffineTransform(const double* c, double x, double y, double* xo, double* yo) {
  const long double lx = x, ly = y;
  *xo = static_cast<double>(lx * c[0] + ly * c[1] + c[2]);
  *yo = static_cast<double>(lx * c[3] + ly * c[4] + c[5]);
}

// Scaling all nine coefficients together leaves the result unchanged, so adjugate-based matrices
// can be used without normalising.
void ownpi_WarpPerspectiveTransform(const double* c, double x, double y, double* xo, double* yo) {
  const long double lx = x, ly = y;
  const long double den = lx * c[6] + ly * c[7] + c[8];
  *xo = static_cast<double>((lx * c[0] + ly * c[1] + c[2]) / den);
  *yo = static_cast<double>((lx * c[3] + ly * c[4] + c[5]) / den);
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
