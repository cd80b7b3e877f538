// Bilinear transform geometry and edge smoothing: the forward coefficients of the unit square, the inverse
// cases of a rectangle, two trapezoids and a general quadrangle (both orientations) with the record taking
// the forward images of corners and interior points back within 1e-9; the smoothing blend beside a slanted
// edge and nothing beside axis-aligned ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/warp/bilinear.h"
#include "image/warp/warp.h"
#include "image/warp/warp_proc.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

// The record's formulas, as the row kernels evaluate them.
void backOf(const wp::BilinearInverse& r, int32_t c, int32_t sign, double X, double Y, double* x, double* y) {
  const double P = r.pA * X + r.pB * Y + r.pC, Q = r.qA * X + r.qB * Y + r.qC, R = r.rA * X + r.rB * Y + r.rC;
  switch (c) {
    case 0: {
      const double t = sign ? P + std::sqrt(P * P - Q) : P - std::sqrt(P * P - Q);
      *x = t + r.shift, *y = R + r.slope * t;
      break;
    }
    case 1: *x = Q / P + r.shift, *y = R; break;
    case 2: *x = Q, *y = R / P + r.shift; break;
    default: *x = Q, *y = R;
  }
}

TEST(WarpBilinearGeometry, ForwardOfTheUnitSquare) {
  const double q[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  double b[8];
  int32_t o = -1;
  wp::ownpi_GetBilinearTransformFwd(q, b, 0, 0, 1, 1, &o);
  const double want[8] = {0, 1, 0, 0, 0, 0, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], want[i]) << i;
}

TEST(WarpBilinearGeometry, InverseCasesAndRoundTrip) {
  struct Case {
    const char* what;
    double q[4][2];
    double x0, y0, x1, y1;
    int32_t wantCase, wantSign, wantOrient;  // -1: not checked
  } cases[] = {
      {"parallelogram", {{1, 2}, {11, 4}, {14, 9}, {4, 7}}, 0, 0, 9, 5, 3, -1, -1},
      {"top and bottom parallel", {{0, 0}, {10, 0}, {8, 6}, {2, 6}}, 0, 0, 10, 6, 1, -1, -1},
      {"left and right parallel", {{0, 0}, {10, 2}, {10, 8}, {0, 10}}, 0, 0, 10, 10, 2, -1, -1},
      {"general", {{10.3, 5.1}, {80.7, 12.2}, {95.0, 70.4}, {3.2, 60.0}}, 2, 3, 41, 27, 0, 1, 1},
      {"general, reversed", {{3.2, 60.0}, {95.0, 70.4}, {80.7, 12.2}, {10.3, 5.1}}, 2, 3, 41, 27, 0, 1, 0},
  };
  for (const Case& k : cases) {
    wp::BilinearInverse r;
    int32_t c = -1, s = -1, o = -1;
    wp::ownpi_GetBilinearTransformInv(k.q, &r, k.x0, k.y0, k.x1, k.y1, &c, &s, &o);
    EXPECT_EQ(c, k.wantCase) << k.what;
    if (k.wantSign >= 0) {
      EXPECT_EQ(s, k.wantSign) << k.what;
    }
    if (k.wantOrient >= 0) {
      EXPECT_EQ(o, k.wantOrient) << k.what;
    }
    if (c == 3) {
      EXPECT_TRUE(r.pA == 0 && r.pB == 0 && r.pC == 0 && r.slope == 0 && r.shift == 0) << k.what;
    }
    // Forward images (long double bilinear interpolation of the corners) of the corners and a 10 × 10 grid.
    for (int i = 0; i <= 11; ++i)
      for (int j = 0; j <= 11; ++j) {
        const long double u = (i == 11 ? 0.37L : i / 10.0L), v = (j == 11 ? 0.83L : j / 10.0L);
        long double X = 0, Y = 0;
        const long double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
        for (int n = 0; n < 4; ++n) X += w[n] * k.q[n][0], Y += w[n] * k.q[n][1];
        double x, y;
        backOf(r, c, s, double(X), double(Y), &x, &y);
        EXPECT_NEAR(x, double(k.x0 + u * (k.x1 - k.x0)), 1e-9) << k.what << " " << i << "," << j;
        EXPECT_NEAR(y, double(k.y0 + v * (k.y1 - k.y0)), 1e-9) << k.what << " " << i << "," << j;
      }
  }
  // Relative parallelism: top and bottom cross products 1e-11 apart count as parallel, 1e-9 apart do not.
  wp::BilinearInverse r;
  int32_t c, s, o;
  const double nearly[4][2] = {{0, 0}, {10, 1}, {8, 6.6 + 6.6e-12}, {2, 6}};
  wp::ownpi_GetBilinearTransformInv(nearly, &r, 0, 0, 10, 6, &c, &s, &o);
  EXPECT_EQ(c, 1);
  const double apart[4][2] = {{0, 0}, {10, 1}, {8, 6.6 + 6.6e-10}, {2, 6}};
  wp::ownpi_GetBilinearTransformInv(apart, &r, 0, 0, 10, 6, &c, &s, &o);
  EXPECT_EQ(c, 0);
  // The pair through the unit square leaves the destination's orientation.
  const double src[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
  const double dstRev[4][2] = {{0, 9}, {9, 9}, {9, 0}, {0, 0}};
  double f[8];
  wp::ownpi_GetBilinearTransformQ(src, dstRev, f, &r, &c, &s, &o);
  EXPECT_EQ(o, wp::quadOrientation(dstRev));
  EXPECT_NE(o, wp::quadOrientation(src));
}

TEST(WarpBilinearGeometry, SmoothingBlendsBesideSlantedEdges) {
  const int W = 40, H = 40;
  std::vector<uint8_t> img(W * H), orig;
  for (int i = 0; i < W * H; ++i) img[i] = uint8_t((i * 37) % 251);
  orig = img;
  // A rectangle: every edge axis-aligned, nothing changes.
  const double rect[4][2] = {{5, 5}, {30, 5}, {30, 20}, {5, 20}};
  wp::ownpi_SmoothBorder(img.data(), W, 0, rect, 0, 0, W - 1, H - 1, wp::quadOrientation(rect));
  EXPECT_EQ(img, orig);
  // Left edge from (9.75, 0) to (10.75, 20): it crosses row 10 at x = 10.25, the quadrangle to its right.
  const double q[4][2] = {{9.75, 0}, {30, 0}, {30, 20}, {10.75, 20}};
  for (const double(*quad)[2] : {q}) {
    img = orig;
    wp::ownpi_SmoothBorder(img.data(), W, 0, quad, 0, 0, W - 1, H - 1, wp::quadOrientation(quad));
    EXPECT_EQ(img[10 * W + 10], uint8_t(0.25 * orig[10 * W + 10] + 0.75 * orig[10 * W + 11] + 0.5));
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) {
        if (img[r * W + c] == orig[r * W + c]) continue;
        const double x = 9.75 + r * 0.05;
        EXPECT_TRUE(r <= 20 && c == int(std::floor(x))) << r << "," << c;  // the outer pixel of its row only
      }
  }
  // The reversed vertex order finds the same inner and outer pixels.
  const double rev[4][2] = {{10.75, 20}, {30, 20}, {30, 0}, {9.75, 0}};
  std::vector<uint8_t> a = orig;
  wp::ownpi_SmoothBorder(a.data(), W, 0, rev, 0, 0, W - 1, H - 1, wp::quadOrientation(rev));
  img = orig;
  wp::ownpi_SmoothBorder(img.data(), W, 0, q, 0, 0, W - 1, H - 1, wp::quadOrientation(q));
  EXPECT_EQ(a, img);
  // The pixel blend: + 0.5 truncated for 8u and 16u, halves up.
  uint8_t two[2] = {100, 200};
  wp::ownpi_SmoothPel(two, 2, 0, 0, 0, 1, 0, 0.7, 0.3);
  EXPECT_EQ(two[0], 130);
  uint16_t h[2] = {1, 2};
  wp::ownpi_SmoothPel(h, 4, 16, 0, 0, 1, 0, 0.5, 0.5);
  EXPECT_EQ(h[0], 2);
}

}  // namespace
