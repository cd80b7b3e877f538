// Warp geometry: the convexity table, the clipper's shortcuts, edge vertices and snapping, the row
// clipping and span-end tolerances, span tables against a brute-force coverage in long double, and the
// rectangle-to-quadrangle transform example.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/warp/warp.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

uint64_t bitsOf(double d) { return __builtin_bit_cast(uint64_t, d); }

TEST(WarpGeometry, CheckQuadTable) {
  struct Case {
    double q[4][2];
    int32_t want;
  } cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 0},
      {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, -4},          // bow tie
      {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, -5},          // three on a line, otherwise convex
      {{{0, 0}, {4, 0}, {1, 1}, {0, 4}}, -4},          // reflex vertex
  };
  for (const Case& c : cases) EXPECT_EQ(wp::ownpi_CheckQuad(c.q), c.want) << c.q[1][0] << "," << c.q[2][0];
}

TEST(WarpGeometry, ClipPolygonShortcutsAndEdgeVertices) {
  double v[wp::kClipCap][2] = {{1, 1}, {3, 1}, {3, 2}, {1, 2}}, w[wp::kClipCap][2];
  int32_t n = 4;
  wp::ownpi_ClipPolygon(v, w, &n, 0, 0, 9, 9);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(v[2][0], 3.0);
  EXPECT_EQ(v[2][1], 2.0);
  // Bounding box missed (the polygon lies right of the rectangle): count 0.
  double m[wp::kClipCap][2] = {{10, 1}, {12, 1}, {12, 3}, {10, 3}};
  n = 4;
  wp::ownpi_ClipPolygon(m, w, &n, 0, 0, 9, 9);
  EXPECT_EQ(n, 0);
  // A vertex exactly on the top edge: written once, no intersection beside it.
  double t[wp::kClipCap][2] = {{2, 0}, {4, 2}, {2, 4}, {0, 2}};
  n = 4;
  wp::ownpi_ClipPolygon(t, w, &n, 0, 0, 9, 3);
  int32_t onTop = 0;
  for (int32_t i = 0; i < n; ++i) onTop += t[i][0] == 2.0 && t[i][1] == 0.0;
  EXPECT_EQ(onTop, 1);
  EXPECT_EQ(n, 5);  // (2,0), (4,2), (3,3), (1,3), (0,2)
}

TEST(WarpGeometry, ClipSnapsOneAndTwoUlpsNotThree) {
  // prev and next on the right edge x = 5, mid level with prev and k representable doubles left of it.
  for (int k = 1; k <= 3; ++k) {
    const double xm = __builtin_bit_cast(double, bitsOf(5.0) - static_cast<uint64_t>(k));
    // Reaching past the left edge so the passes (and the snapping) run; the triple (5, 1), (xm, 1), (5, 3)
    // has prev and next on the right edge and mid level with prev.
    double v[wp::kClipCap][2] = {{-1, 1}, {5, 1}, {xm, 1}, {5, 3}, {-1, 3}}, w[wp::kClipCap][2];
    int32_t n = 5;
    wp::ownpi_ClipPolygon(v, w, &n, 0, 0, 5, 9);
    bool midKept = false;
    for (int32_t i = 0; i < n; ++i) midKept |= v[i][0] == xm && v[i][1] == 1.0;
    EXPECT_EQ(midKept, k == 3) << k;
    EXPECT_EQ(n, k == 3 ? 5 : 4) << k;
  }
}

TEST(WarpGeometry, ClipQuadBetweenRows) {
  const double q[4][2] = {{1, 2.2}, {6, 2.2}, {6, 2.8}, {1, 2.8}};
  int32_t top = -9, bottom = -9;
  EXPECT_EQ(wp::ownpi_ClipQuad(q, 0, 0, 9, 9, 1, nullptr, &top, &bottom), 0);
  EXPECT_EQ(top, 3);
  EXPECT_EQ(bottom, 2);
}

TEST(WarpGeometry, SpanEndTolerance) {
  struct Case {
    double left, right;
    int32_t xl, xr;
  } cases[] = {{3.00000000000001, 5.99999999999999, 3, 6}, {3.0000001, 5.5, 4, 5}};
  for (const Case& c : cases) {
    const double q[4][2] = {{c.left, 0}, {c.right, 0}, {c.right, 2}, {c.left, 2}};
    WarpRowSpan rows[3] = {};
    int32_t top, bottom;
    ASSERT_EQ(wp::ownpi_ClipQuad(q, 0, 0, 9, 9, wp::quadOrientation(q), rows, &top, &bottom), 1);
    ASSERT_EQ(top, 0);
    ASSERT_EQ(bottom, 2);
    for (const WarpRowSpan& r : rows) {
      EXPECT_EQ(r.xFirst, c.xl) << c.left;
      EXPECT_EQ(r.xLast, c.xr) << c.right;
    }
  }
}

// Signed distance of p from the convex polygon's edge a->b, positive on the inner side (orientation o).
long double side(const double a[2], const double b[2], long double px, long double py, int o) {
  const long double ex = static_cast<long double>(b[0]) - a[0], ey = static_cast<long double>(b[1]) - a[1];
  const long double c = ex * (py - a[1]) - ey * (px - a[0]);
  const long double len = __builtin_sqrtl(ex * ex + ey * ey);
  return (o ? c : -c) / len;
}

TEST(WarpGeometry, SpansMatchBruteForceCoverage) {
  std::mt19937 rng(85);
  std::uniform_real_distribution<double> u(-1, 1);
  const int32_t W = 23, H = 17;
  int checked = 0;
  for (int trial = 0; trial < 400; ++trial) {
    // A convex quadrangle: a random parallelogram-ish shape, scaled from slivers to far beyond the image.
    const double scale = trial % 4 == 0 ? 300.0 : trial % 4 == 1 ? 0.6 : 12.0;
    const double cx = 11 + 8 * u(rng), cy = 8 + 6 * u(rng);
    const double ang = 3.2 * u(rng), stretch = trial % 5 == 0 ? 0.01 : 1.0;
    const double r[4] = {1 + 0.4 * u(rng), 1 + 0.4 * u(rng), 1 + 0.4 * u(rng), 1 + 0.4 * u(rng)};
    double q[4][2];
    for (int i = 0; i < 4; ++i) {
      const double a = ang + (trial % 2 ? 1 : -1) * i * 1.5707963267948966 + 0.2 * u(rng);
      const double ca = __builtin_cos(a), sa = __builtin_sin(a);
      const double ux = scale * r[i] * ca, uy = scale * r[i] * sa * stretch;
      q[i][0] = cx + ux * __builtin_cos(ang) - uy * __builtin_sin(ang);
      q[i][1] = cy + ux * __builtin_sin(ang) + uy * __builtin_cos(ang);
    }
    const int32_t o = wp::ownpi_CheckQuad(q);
    if (o < 0) continue;
    ASSERT_EQ(wp::quadOrientation(q), o);
    std::vector<WarpRowSpan> rows(H + 2, WarpRowSpan{INT32_MIN, INT32_MIN});
    int32_t top = 0, bottom = -1;
    const int32_t hit = wp::ownpi_ClipQuad(q, 0, 0, W - 1, H - 1, o, rows.data(), &top, &bottom);
    if (hit) {
      ASSERT_GE(top, 0);
      ASSERT_LE(bottom, H - 1);
    }
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        long double d = 1e30L;
        for (int i = 0; i < 4; ++i) {
          const long double s = side(q[i], q[(i + 1) % 4], x, y, o);
          if (s < d) d = s;
        }
        const bool covered = hit && y >= top && y <= bottom && x >= rows[y - top].xFirst && x <= rows[y - top].xLast;
        if (d > 1e-9L) {
          EXPECT_TRUE(covered) << "trial " << trial << " (" << x << "," << y << ")";
        }
        if (d < -1e-9L) {
          EXPECT_FALSE(covered) << "trial " << trial << " (" << x << "," << y << ")";
        }
      }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(WarpGeometry, AffineTransformExample) {
  const double q[4][2] = {{10, 20}, {28, 20}, {28, 28}, {0, 0}};
  double f[2][3], b[2][3];
  int32_t of = -1, ob = -1;
  wp::ownpi_GetAffineTransform(0, 0, 9, 4, q, f, &of, 1);
  wp::ownpi_GetAffineTransform(0, 0, 9, 4, q, b, &ob, 0);
  const double wf[2][3] = {{2, 0, 10}, {0, 2, 20}}, wb[2][3] = {{0.5, -0.0, -5}, {-0.0, 0.5, -10}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(bitsOf(f[i][j]), bitsOf(wf[i][j])) << i << j;
      EXPECT_EQ(bitsOf(b[i][j]), bitsOf(wb[i][j])) << i << j;
    }
  EXPECT_EQ(of, 1);
  EXPECT_EQ(ob, 1);
}

}  // namespace
