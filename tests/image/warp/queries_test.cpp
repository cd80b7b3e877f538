// Transform queries: each function's checks in order, the documented values (degenerate points, both
// orientations, trapezium, exact rotation rows, source regions), bilinear and perspective transforms
// meeting all four corners, the _L forms against the plain ones (and past 2^31 on x86-64), and the
// builds' agreement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Gates the 2^31 rectangle further down: where pointers are 32 bits wide, intptr_t cannot hold
// that coordinate.
constexpr bool kX64 = sizeof(void*) == 8;
// Row k gives output k as c[k][0]*x + c[k][1]*y + c[k][2], so these coefficients return every
// point unchanged.
const double kId[2][3] = {{1, 0, 0}, {0, 1, 0}};
// Corners follow the outline, starting at the origin. The far coordinate is 9 because a side of 10
// pixels spans 0 to 9, so this quad is the exact image of a 10x10 rectangle at the origin under
// the identity.
const double kSquare[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
// The same four corners walked in the opposite direction, starting from (0, 9).
const double kReversed[4][2] = {{0, 9}, {9, 9}, {9, 0}, {0, 0}};
// Corners out of outline order: the edge (0,0)-(9,9) crosses the edge (9,0)-(0,9) at (4.5, 4.5),
// so the quad intersects itself.
const double kBowTie[4][2] = {{0, 0}, {9, 9}, {9, 0}, {0, 9}};

// Compares doubles by representation, which == cannot do: 0.0 and -0.0 compare equal but differ in
// the sign bit.
uint64_t bitsOf(double d) { return __builtin_bit_cast(uint64_t, d); }

// Several rows break more than one rule at once, and the expected status tells which check comes
// first. "quad null" has a negative x, a zero size and a null output, yet must report the null
// pointer; "transform size before quad" pairs a negative x with a crossed quad and must report the
// size.
TEST(WarpQueries, CheckOrders) {
  double q[4][2], b[2][2], c[2][3], cb[2][4], cp[3][3];
  const double p3[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double b4[2][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}};
  struct Case {
    const char* what;
    // Each call runs while the table is being initialized, so got already holds its status before
    // the loop starts. The output buffers are shared between rows, which is harmless because only
    // statuses are compared.
    StatusCode got, want;
  } cases[] = {
      {"quad null", wyqiGetAffineQuad({-1, 0, 0, 0}, nullptr, kId), ErrNullPointer},
      {"quad coeffs null", wyqiGetAffineQuad({0, 0, 4, 4}, q, nullptr), ErrNullPointer},
      {"quad x<0", wyqiGetAffineQuad({-1, 0, 4, 4}, q, kId), ErrSize},
      {"quad w<1", wyqiGetAffineQuad({0, 0, 0, 4}, q, kId), ErrSize},
      {"bound null", wyqiGetAffineBound({-1, 0, 4, 4}, nullptr, kId), ErrNullPointer},
      {"bound size", wyqiGetAffineBound({0, -1, 4, 4}, b, kId), ErrSize},
      {"bilinear quad size", wyqiGetBilinearQuad({0, 0, 4, 0}, q, b4), ErrSize},
      {"bilinear bound null", wyqiGetBilinearBound({-1, 0, 4, 4}, nullptr, b4), ErrNullPointer},
      {"bilinear bound size", wyqiGetBilinearBound({0, 0, 4, 0}, b, b4), ErrSize},
      {"perspective bound null", wyqiGetPerspectiveBound({0, 0, 4, 4}, b, nullptr), ErrNullPointer},
      {"transform null", wyqiGetAffineTransform({-1, 0, 4, 4}, nullptr, c), ErrNullPointer},
      {"transform size before quad", wyqiGetAffineTransform({-1, 0, 4, 4}, kBowTie, c), ErrSize},
      {"transform quad before srcrect", wyqiGetAffineTransform({0, 0, 1, 4}, kBowTie, c), ErrQuad},
      {"transform width 1", wyqiGetAffineTransform({0, 0, 1, 4}, kSquare, c), ErrSrcRect},
      {"transform height 1", wyqiGetAffineTransform({0, 0, 4, 1}, kSquare, c), ErrSrcRect},
      {"bilinear bow tie", wyqiGetBilinearTransform({0, 0, 4, 4}, kBowTie, cb), ErrQuad},
      {"bilinear width 1", wyqiGetBilinearTransform({0, 0, 1, 4}, kSquare, cb), ErrSrcRect},
      {"perspective bow tie", wyqiGetPerspectiveTransform({0, 0, 4, 4}, kBowTie, cp), ErrQuad},
      {"perspective height 1", wyqiGetPerspectiveTransform({0, 0, 4, 1}, kSquare, cp), ErrSrcRect},
      {"perspective quad", wyqiGetPerspectiveQuad({0, 0, 4, 4}, q, p3), StatusOk},
      {"rotate inf angle before null", wyqiGetRotateTransform(INFINITY, 0, 0, nullptr), ErrOutOfRange},
      {"rotate nan angle", wyqiGetRotateTransform(NAN, 0, 0, c), ErrOutOfRange},
      {"rotate null", wyqiGetRotateTransform(30, 0, 0, nullptr), ErrNullPointer},
      {"shift null", wyqiGetRotateShift(1, 1, 30, nullptr, &b[0][0]), ErrNullPointer},
  };
  // EXPECT lets the loop go on after a mismatch, and the label identifies the row that failed.
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

// Read together, the rows fix one sequence for the plain form: null pointers, offset, size,
// direction, then coefficients. The oversize check is where the two forms part: with both an
// oversize extent and a null output, the plain form reports the null and the _L form the overflow.
TEST(WarpQueries, SrcRoiCheckOrder) {
  Rect2D r;
  Rect2D_L rl;
  // The second row is twice the first, so the determinant is 1*4 - 2*2 = 0 and no inverse exists.
  // It must be refused in both directions.
  const double sing[2][3] = {{1, 2, 0}, {2, 4, 0}};
  // The NaN sits in the translation only. The determinant is still 1, so a determinant test alone
  // would let this matrix through.
  const double nan[2][3] = {{1, 0, NAN}, {0, 1, 0}};
  // Here the determinant is infinite rather than zero, so comparing it with zero would not catch
  // it either.
  const double inf[2][3] = {{INFINITY, 0, 0}, {0, 1, 0}};
  struct Case {
    const char* what;
    StatusCode got, want;
  } cases[] = {
      {"null before oversize", wyqiGetAffineSrcRoi({100, 100}, kId, 0, {0, 0}, {33554432, 1}, nullptr), ErrNullPointer},
      {"_L oversize before null", wyqiGetAffineSrcRoi_L({100, 100}, kId, 0, {0, 0}, {33554432, 1}, nullptr),
       ErrSizeOverflow},
      {"oversize", wyqiGetAffineSrcRoi({100, 100}, kId, 0, {0, 0}, {1, 33554432}, &r), ErrSizeOverflow},
      {"_L null", wyqiGetAffineSrcRoi_L({100, 100}, kId, 0, {0, 0}, {4, 4}, nullptr), ErrNullPointer},
      {"coeffs null", wyqiGetAffineSrcRoi({100, 100}, nullptr, 0, {-1, 0}, {4, 4}, &r), ErrNullPointer},
      {"offset", wyqiGetAffineSrcRoi({100, 100}, kId, 0, {-1, 0}, {0, 4}, &r), ErrOutOfRange},
      {"size", wyqiGetAffineSrcRoi({100, 100}, kId, 2, {0, 0}, {0, 4}, &r), ErrSize},
      {"direction", wyqiGetAffineSrcRoi({100, 100}, sing, 2, {0, 0}, {4, 4}, &r), ErrDirection},
      {"singular forward", wyqiGetAffineSrcRoi({100, 100}, sing, 0, {0, 0}, {4, 4}, &r), ErrCoefficients},
      {"singular backward", wyqiGetAffineSrcRoi({100, 100}, sing, 1, {0, 0}, {4, 4}, &r), ErrCoefficients},
      {"nan", wyqiGetAffineSrcRoi({100, 100}, nan, 1, {0, 0}, {4, 4}, &r), ErrCoefficients},
      {"inf", wyqiGetAffineSrcRoi({100, 100}, inf, 0, {0, 0}, {4, 4}, &r), ErrCoefficients},
      {"_L direction", wyqiGetAffineSrcRoi_L({100, 100}, kId, 2, {0, 0}, {4, 4}, &rl), ErrDirection},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
}

TEST(WarpQueries, DegeneratePointAndOrientations) {
  double q[4][2], b[2][2], c[2][3];
  // Sends (4, 5) to 2*4 + 5 + 3 = 16 and 0.5*4 + 3*5 - 1 = 16.
  const double m[2][3] = {{2, 1, 3}, {0.5, 3, -1}};
  // A 1x1 rectangle has four coincident corners. The call returns an error status but still fills
  // the output, so the values are checked after it.
  ASSERT_EQ(wyqiGetAffineQuad({4, 5, 1, 1}, q, m), ErrCoefficients);
  for (auto& p : q) EXPECT_TRUE(p[0] == 16 && p[1] == 16) << p[0] << "," << p[1];
  ASSERT_EQ(wyqiGetAffineBound({4, 5, 1, 1}, b, m), ErrCoefficients);
  EXPECT_TRUE(b[0][0] == 16 && b[0][1] == 16 && b[1][0] == 16 && b[1][1] == 16);
  EXPECT_EQ(wyqiGetAffineTransform({0, 0, 10, 10}, kSquare, c), StatusOk);
  EXPECT_EQ(wyqiGetAffineTransform({0, 0, 10, 10}, kReversed, c), StatusOk);
  // Mirror: the bound takes each axis's extremes.
  const double mir[2][3] = {{-1, 0, 0}, {0, 1, 0}};
  // A width of 5 covers x = 0 to 4, which the mirror turns into 0 to -4. The left corner therefore
  // gives the maximum, and b[0] must still hold the minimum and b[1] the maximum.
  ASSERT_EQ(wyqiGetAffineBound({0, 0, 5, 3}, b, mir), StatusOk);
  EXPECT_TRUE(b[0][0] == -4 && b[1][0] == 0 && b[0][1] == 0 && b[1][1] == 2);
}

// An affine map has six coefficients, enough to fix three corners. With the first three met, the
// fourth lands at t0 + t2 - t1 = (0+8-10, 0+5-0) = (-2, 5), not at the requested (2, 5). The
// result is a warning, with the coefficients still written.
TEST(WarpQueries, TrapeziumMeetsThreeCorners) {
  const double t[4][2] = {{0, 0}, {10, 0}, {8, 5}, {2, 5}};
  double c[2][3];
  ASSERT_EQ(wyqiGetAffineTransform({0, 0, 6, 6}, t, c), WarnNotParallelogram);
  // The first three corners of the 6x6 source rectangle, whose last pixel is at 5, in the same
  // order as t.
  const double cx[3] = {0, 5, 5}, cy[3] = {0, 0, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(c[0][0] * cx[i] + c[0][1] * cy[i] + c[0][2], t[i][0], 1e-12);
    EXPECT_NEAR(c[1][0] * cx[i] + c[1][1] * cy[i] + c[1][2], t[i][1], 1e-12);
  }
  // Opposite corners have equal sums, (1+13, 1+9) = (11+3, 3+7) = (14, 10), so this is a true
  // parallelogram and no warning is due.
  const double par[4][2] = {{1, 1}, {11, 3}, {13, 9}, {3, 7}};
  EXPECT_EQ(wyqiGetAffineTransform({0, 0, 6, 6}, par, c), StatusOk);
}

// The matrix is [cos, sin; -sin, cos] with the shifts in the last column. Angles that differ by
// full turns must give the same row: 450 behaves as 90, and 270 as -90.
TEST(WarpQueries, RotationRows) {
  struct Case {
    double angle;
    double c00, c01, c10, c11;
  } cases[] = {{360, 1, 0, 0, 1}, {0, 1, 0, 0, 1}, {-90, 0, -1, 1, 0}, {450, 0, 1, -1, 0}, {180, -1, 0, 0, -1},
               {-180, -1, 0, 0, -1}, {270, 0, -1, 1, 0}};
  for (const Case& k : cases) {
    double c[2][3];
    ASSERT_EQ(wyqiGetRotateTransform(k.angle, 3, -4, c), StatusOk);
    const double want[2][3] = {{k.c00, k.c01, 3}, {k.c10, k.c11, -4}};
    // The bitwise comparison demands exact entries. It refuses both the tiny residue that a cosine
    // of a rounded pi/2 leaves and a -0.0 that comes from negating a zero sine.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(bitsOf(c[i][j]), bitsOf(want[i][j])) << k.angle << " " << i << j;
  }
  double c[2][3];
  ASSERT_EQ(wyqiGetRotateTransform(30, 0, 0, c), StatusOk);
  EXPECT_NEAR(c[0][0], std::sqrt(3.0) / 2, 1e-15);
  EXPECT_NEAR(c[0][1], 0.5, 1e-15);
  // Exact on purpose: both entries are the same sine with opposite signs, so no rounding
  // difference is allowed between them.
  EXPECT_EQ(c[1][0], -c[0][1]);
  // The shift keeps the centre in place for every kind of angle; a NaN angle gives NaN shifts.
  for (double a : {0.0, 90.0, 180.0, 270.0, 30.0, -45.0, 1e13 + 30, -7e15}) {
    double sx, sy, m[2][3];
    // The shifts from this call feed the next one, and the combined matrix must map (7, 3) to
    // itself. At 180 degrees the linear part gives (-7, -3), so the shifts have to be 14 and 6.
    ASSERT_EQ(wyqiGetRotateShift(7, 3, a, &sx, &sy), StatusOk);
    ASSERT_EQ(wyqiGetRotateTransform(a, sx, sy, m), StatusOk);
    EXPECT_NEAR(m[0][0] * 7 + m[0][1] * 3 + m[0][2], 7, 1e-12) << a;
    EXPECT_NEAR(m[1][0] * 7 + m[1][1] * 3 + m[1][2], 3, 1e-12) << a;
  }
  double sx = 0, sy = 0;
  // Unlike the transform, which refuses a NaN angle with ErrOutOfRange, the shift query returns
  // StatusOk. The zeros set beforehand prove that the NaNs were written by the call.
  EXPECT_EQ(wyqiGetRotateShift(1, 2, NAN, &sx, &sy), StatusOk);
  EXPECT_TRUE(std::isnan(sx) && std::isnan(sy));
  // Quotients beyond the int32 range reduce exactly: 360 * 2^40 + 90 is on the 90 row.
  ASSERT_EQ(wyqiGetRotateTransform(360.0 * 1099511627776.0 + 90.0, 0, 0, c), StatusOk);
  // The angle is an integer below 2^53, so the double holds it exactly and a correct reduction
  // leaves precisely 90. Plain == is used here, so a negative zero would pass.
  EXPECT_TRUE(c[0][0] == 0 && c[0][1] == 1 && c[1][0] == -1 && c[1][1] == 0);
  ASSERT_EQ(wyqiGetRotateTransform(-3 * 360.0 * 1099511627776.0, 0, 0, c), StatusOk);
  EXPECT_TRUE(c[0][0] == 1 && c[0][1] == 0 && c[1][0] == 0 && c[1][1] == 1);
}

// Under the identity a 10x10 destination at the origin needs an 11x11 source region. An offset of
// x = 200 lies wholly beyond the 100-pixel source, yet the region is not empty: it is a strip 4
// wide at x = 96, ending at the source edge.
TEST(WarpQueries, SrcRoiValues) {
  struct Case {
    Point2D off;
    Size2D size;
    Rect2D want;
  } cases[] = {{{0, 0}, {10, 10}, {0, 0, 11, 11}}, {{200, 0}, {10, 10}, {96, 0, 4, 11}}};
  for (const Case& k : cases) {
    // Filled with -1, a value no expected field has, so a call that returned StatusOk without
    // writing would be noticed.
    Rect2D r{-1, -1, -1, -1};
    Rect2D_L rl{-1, -1, -1, -1};
    ASSERT_EQ(wyqiGetAffineSrcRoi({100, 100}, kId, WarpForward, k.off, k.size, &r), StatusOk);
    EXPECT_TRUE(r.x == k.want.x && r.y == k.want.y && r.width == k.want.width && r.height == k.want.height)
        << r.x << " " << r.y << " " << r.width << " " << r.height;
    // Uses the opposite direction from the plain call. The identity is its own inverse, so both
    // must give the same region.
    ASSERT_EQ(wyqiGetAffineSrcRoi_L({100, 100}, kId, WarpBackward, {k.off.x, k.off.y}, {k.size.width, k.size.height},
                                    &rl),
              StatusOk);
    EXPECT_TRUE(rl.x == r.x && rl.y == r.y && rl.width == r.width && rl.height == r.height);
  }
  // Extreme scales: the footprint is limited to the source, never a negative width.
  for (double s : {1e300, 1e-300, -1e200}) {
    const double m[2][3] = {{s, 0, 0}, {0, 1, 0}};
    Rect2D r{-1, -1, -1, -1};
    const StatusCode st = wyqiGetAffineSrcRoi({100, 50}, m, WarpBackward, {3, 3}, {10, 10}, &r);
    // Either outcome is accepted for these scales, but success obliges the region to hold at least
    // one pixel and to stay within the 100x50 source.
    if (st == StatusOk) {
      EXPECT_TRUE(r.x >= 0 && r.width >= 1 && r.x + r.width <= 100) << s << " " << r.x << " " << r.width;
      EXPECT_TRUE(r.y >= 0 && r.height >= 1 && r.y + r.height <= 50) << s;
    } else {
      EXPECT_EQ(st, ErrCoefficients) << s;
    }
  }
}

TEST(WarpQueries, BilinearAndPerspectiveMeetCorners) {
  // The third quad is the first with its corners in reverse order, so both orientations are
  // solved.
  const double quads[][4][2] = {{{1, 2}, {30, 4}, {25, 28}, {3, 20}}, {{5, 5}, {40, 8}, {44, 30}, {2, 33}},
                                {{3, 20}, {25, 28}, {30, 4}, {1, 2}}};
  for (const auto& t : quads) {
    double cb[2][4], cp[3][3], qb[4][2], qp[4][2];
    // A round trip: the transform solves the coefficients from rectangle and quad, then the quad
    // query applies them to the same rectangle. Its corners, (2,3), (16,3), (16,11) and (2,11),
    // must come back as t.
    ASSERT_EQ(wyqiGetBilinearTransform({2, 3, 15, 9}, t, cb), StatusOk);
    ASSERT_EQ(wyqiGetBilinearQuad({2, 3, 15, 9}, qb, cb), StatusOk);
    ASSERT_EQ(wyqiGetPerspectiveTransform({2, 3, 15, 9}, t, cp), StatusOk);
    ASSERT_EQ(wyqiGetPerspectiveQuad({2, 3, 15, 9}, qp, cp), StatusOk);
    // The bilinear image of a rectangle has straight edges: its bound is its corners' box.
    double bb[2][2];
    ASSERT_EQ(wyqiGetBilinearBound({2, 3, 15, 9}, bb, cb), StatusOk);
    for (int k = 0; k < 2; ++k) {
      // No tolerance here: the bound must equal the extremes of the quad query's own corners to
      // the last bit. The comparison with t below allows 1e-10, since the solved coefficients
      // carry rounding.
      EXPECT_EQ(bb[0][k], std::min({qb[0][k], qb[1][k], qb[2][k], qb[3][k]})) << k;
      EXPECT_EQ(bb[1][k], std::max({qb[0][k], qb[1][k], qb[2][k], qb[3][k]})) << k;
    }
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(qb[i][k], t[i][k], 1e-10) << i;
        EXPECT_NEAR(qp[i][k], t[i][k], 1e-10) << i;
      }
  }
}

// Each pair gets identical arguments and separate buffers. The outputs are compared with memcmp,
// so even the sign of a zero has to match between the two forms.
TEST(WarpQueries, WideFormsMatchPlain) {
  const double m[2][3] = {{0.7, -0.3, 5}, {0.2, 1.1, -3}};
  const double t[4][2] = {{0, 0}, {10, 0}, {8, 5}, {2, 5}};
  double q1[4][2], q2[4][2], b1[2][2], b2[2][2], c1[2][3], c2[2][3];
  EXPECT_EQ(wyqiGetAffineQuad({3, 4, 20, 9}, q1, m), wyqiGetAffineQuad_L({3, 4, 20, 9}, q2, m));
  EXPECT_EQ(std::memcmp(q1, q2, sizeof q1), 0);
  EXPECT_EQ(wyqiGetAffineBound({3, 4, 20, 9}, b1, m), wyqiGetAffineBound_L({3, 4, 20, 9}, b2, m));
  EXPECT_EQ(std::memcmp(b1, b2, sizeof b1), 0);
  EXPECT_EQ(wyqiGetAffineTransform({3, 4, 20, 9}, t, c1), wyqiGetAffineTransform_L({3, 4, 20, 9}, t, c2));
  EXPECT_EQ(std::memcmp(c1, c2, sizeof c1), 0);
  double r1[2][3], r2[2][3], s1[2], s2[2];
  wyqiGetRotateTransform(33, 1, 2, r1);
  wyqiGetRotateTransform_L(33, 1, 2, r2);
  EXPECT_EQ(std::memcmp(r1, r2, sizeof r1), 0);
  wyqiGetRotateShift(4, 5, 33, &s1[0], &s1[1]);
  wyqiGetRotateShift_L(4, 5, 33, &s2[0], &s2[1]);
  EXPECT_EQ(std::memcmp(s1, s2, sizeof s1), 0);
  if (kX64) {
    // A rectangle at x = 2^31: corners formed and mapped without narrowing.
    Rect2D_L big{};
    // The cast comes before the shift because 1 << 31 does not fit in a 32-bit int.
    big.x = static_cast<intptr_t>(1) << 31;
    big.y = 0, big.width = 10, big.height = 4;
    ASSERT_EQ(wyqiGetAffineQuad_L(big, q2, kId), StatusOk);
    EXPECT_EQ(q2[0][0], 2147483648.0);
    // The right corner is 2^31 + 10 - 1. A double holds it exactly, while a pass through int32_t
    // could not keep it.
    EXPECT_EQ(q2[1][0], 2147483657.0);
    Rect2D_L wide = big;
    // Only the width changes, so the overflow status comes from the extent and not from the large
    // x accepted just above.
    wide.width = 33554432;
    EXPECT_EQ(wyqiGetAffineQuad_L(wide, q2, kId), ErrSizeOverflow);
  }
  // Plain corners past 2^31 are formed in 64 bits.
  ASSERT_EQ(wyqiGetAffineQuad({2147483000, 0, 2000, 3}, q1, kId), StatusOk);
  // 2147483000 + 2000 - 1 is 1352 above the largest int32_t, although x and width each fit in one.
  EXPECT_EQ(q1[1][0], 2147484999.0);
}

// Each lambda calls through the pointer it is handed, never the function by name, so the same
// arguments can be run against different builds. The number passed is the count of output
// elements, such as 4 for a 2x2 bound, and must follow the output's shape.
TEST(WarpQueries, BuildsAgree) {
  const double m[2][3] = {{0.7, -0.3, 5}, {0.2, 1.1, -3}};
  const double t[4][2] = {{1, 2}, {30, 4}, {25, 28}, {3, 20}};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetAffineBound", 4,
                          [&](decltype(&wyqiGetAffineBound) f, double* out) {
                            return f({1, 2, 30, 40}, reinterpret_cast<double(*)[2]>(out), m);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetAffineTransform", 6,
                          [&](decltype(&wyqiGetAffineTransform) f, double* out) {
                            // The flat buffer is viewed as rows of three, so out[0] to out[2] are
                            // the first row. The quad is no parallelogram, since its opposite
                            // corners sum to (26, 30) and (33, 24).
                            return f({1, 2, 30, 40}, t, reinterpret_cast<double(*)[3]>(out));
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetPerspectiveTransform", 9,
                          [&](decltype(&wyqiGetPerspectiveTransform) f, double* out) {
                            return f({1, 2, 30, 40}, t, reinterpret_cast<double(*)[3]>(out));
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetBilinearTransform", 8,
                          [&](decltype(&wyqiGetBilinearTransform) f, double* out) {
                            // Two rows of four coefficients, hence the row length of 4 and the
                            // count of 8.
                            return f({1, 2, 30, 40}, t, reinterpret_cast<double(*)[4]>(out));
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetRotateTransform", 6,
                          [&](decltype(&wyqiGetRotateTransform) f, double* out) {
                            // 37.5 is not a multiple of 90, so the entries are real sine and
                            // cosine values instead of exact zeros and ones.
                            return f(37.5, 2, 3, reinterpret_cast<double(*)[3]>(out));
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGetAffineSrcRoi", 4,
                          [&](decltype(&wyqiGetAffineSrcRoi) f, int32_t* out) {
                            // The output is integer here: the buffer of four int32_t is filled
                            // through a Rect2D pointer, one element for each of its x, y, width
                            // and height.
                            return f({300, 200}, m, WarpForward, {17, 9}, {40, 30}, reinterpret_cast<Rect2D*>(out));
                          }));
}

}  // namespace
