// Bilinear transform geometry of the forward and quadrangle warps: the forward coefficients taking a
// rectangle onto a quadrangle, and the inverse record taking a quadrangle point back (a quadratic in
// general; rational or linear when pairs of opposite edge images are parallel, relative tolerance 1e-10).
// The groupings are the evaluation order.
#include "image/warp/bilinear.h"
#include "image/warp/warp.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

inline double dabs(double v) { return v < 0 ? -v : v; }

// Parallel when the two cross products m and n agree within 1e-10 of n (|m| <= 1e-10 when |n| is tiny).
inline bool parallel(double m, double n, double A) {
  return dabs(n) > 1e-200 ? dabs(-A / n) <= 1e-10 : dabs(m) <= 1e-10;
}

}  // namespace

void ownpi_GetBilinearTransformFwd(const double q[4][2], double b[8], double x0, double y0, double x1, double y1,
                                   int32_t* orientation) {
  *orientation = quadOrientation(q);
  const double k = 1.0 / ((x1 - x0) * (y1 - y0));
  for (int r = 0; r < 2; ++r) {
    const double V0 = q[0][r], V1 = q[1][r], V2 = q[2][r], V3 = q[3][r];
    double* o = b + 4 * r;
    o[0] = -((V1 - V0) + (V3 - V2)) * k;
    o[1] = ((V1 - V0) * y1 + (V3 - V2) * y0) * k;
    o[2] = (-(V0 - V3) * x1 - (V2 - V1) * x0) * k;
    o[3] = (-o[1] - o[0] * y0) * x0 + (V0 - o[2] * y0);
  }
}

void ownpi_GetBilinearTransformInv(const double q[4][2], BilinearInverse* inv, double x0, double y0, double x1,
                                   double y1, int32_t* inverseCase, int32_t* rootSign, int32_t* orientation) {
  const int32_t o = quadOrientation(q);
  *orientation = o;
  const double X0 = q[0][0], Y0 = q[0][1];
  const double dx01 = q[1][0] - X0, dy01 = q[1][1] - Y0;
  const double dx12 = q[2][0] - q[1][0], dy12 = q[2][1] - q[1][1];
  const double dx32 = q[3][0] - q[2][0], dy32 = q[3][1] - q[2][1];
  const double dx03 = X0 - q[3][0], dy03 = Y0 - q[3][1];
  const double W = x1 - x0, H = y1 - y0;
  const double m = dx32 * dy01, n = dy32 * dx01;
  double A = m - n, D = 0;
  if (parallel(m, n, A))
    A = 0;
  else
    D = A / W;
  const double m2 = dx12 * dy03, o2 = dy12 * dx03;
  double E = m2 - o2, F = 0;
  if (parallel(m2, o2, E))
    E = 0;
  else
    F = E / H;
  const double sx = dx32 + dx01, sy = dy32 + dy01, G = dx03 * dy01 - dy03 * dx01;
  BilinearInverse& r = *inv;
  int32_t c;
  if (A != 0 && E != 0) {
    c = 0;
    const double D2 = D + D;
    r.pA = -sy / D2, r.pB = sx / D2, r.pC = -G / D2 - X0 * r.pA - Y0 * r.pB;
    r.slope = -D / F;
    r.qA = dy03 * W / D, r.qB = -(dx03 * W) / D;
    r.rA = -sy / F, r.rB = sx / F;
    r.qC = 0 - (r.qA * X0 + r.qB * Y0), r.rC = y0 - (X0 * r.rA + Y0 * r.rB);
    r.shift = x0;
  } else if (A == 0 && E != 0) {
    c = 1;
    r.pA = sy, r.pB = -sx, r.pC = G - X0 * r.pA - Y0 * r.pB;
    r.slope = 0;
    r.qA = -(dy03 * W), r.qB = dx03 * W;
    r.rA = -sy / F, r.rB = sx / F;
    r.qC = 0 - (r.qA * X0 + r.qB * Y0), r.rC = y0 - (X0 * r.rA + Y0 * r.rB);
    r.shift = x0;
  } else if (A != 0) {
    c = 2;
    r.pA = sy, r.pB = -sx, r.pC = -G - X0 * r.pA - Y0 * r.pB;
    r.slope = 0;
    r.qA = -sy / D, r.qB = sx / D;
    r.rA = dy01 * H, r.rB = -(dx01 * H);
    r.qC = x0 - (r.qA * X0 + r.qB * Y0), r.rC = 0 - (X0 * r.rA + Y0 * r.rB);
    r.shift = y0;
  } else {
    c = 3;
    r.pA = r.pB = r.pC = r.slope = 0;
    r.qA = -(dy03 * W) / G, r.qB = dx03 * W / G;
    r.rA = -(dy01 * H) / G, r.rB = dx01 * H / G;
    r.qC = x0 - (r.qA * X0 + r.qB * Y0), r.rC = y0 - (X0 * r.rA + Y0 * r.rB);
    r.shift = 0;
  }
  *inverseCase = c;
  *rootSign = o == 1 ? (A > 0) : (A < 0);
}

void ownpi_GetBilinearTransformQ(const double srcQuad[4][2], const double dstQuad[4][2], double fwd[8],
                                 BilinearInverse* inv, int32_t* inverseCase, int32_t* rootSign,
                                 int32_t* orientation) {
  ownpi_GetBilinearTransformFwd(srcQuad, fwd, 0, 0, 1, 1, orientation);
  ownpi_GetBilinearTransformInv(dstQuad, inv, 0, 0, 1, 1, inverseCase, rootSign, orientation);
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
