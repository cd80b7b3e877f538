// The scalar single-precision power: the special values of the IEEE 754 pow operation, the worked values,
// and agreement with the correctly rounded power (double pow rounded once) over a sweep of bases and
// exponents: never more than one unit in the last place, and equal in nearly all cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "color/gamma/pow_one.h"

namespace {

using wyq::WYQ_CODE::color::wyqsPowOneF;

// Comparing bit patterns instead of values keeps the sign of a zero under test: == would accept 0
// where the table wants -0.
uint32_t bitsOf(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}

TEST(ColorPowOneF, SpecialAndWorkedValues) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y, want;
  } cases[] = {
      {0.5f, 0.45f, 0.73204285f}, {1.0f, 0.45f, 1.0f}, {100.0f, 0.45f, 7.943282f}, {0.018f, 0.45f, 0.16401087f},
      {2.0f, 128.0f, inf},        {2.0f, -149.0f, 0x1p-149f}, {2.0f, -150.0f, 0.0f}, {-2.0f, 3.0f, -8.0f},
      {-2.0f, 2.0f, 4.0f},        {-0.0f, -3.0f, -inf}, {0.0f, -3.0f, inf}, {0.0f, -2.0f, inf}, {-0.0f, -2.0f, inf},
      {-0.0f, 3.0f, -0.0f},       {-0.0f, 0.5f, 0.0f}, {-0.0f, -0.5f, inf}, {nan, 0.0f, 1.0f}, {inf, -0.0f, 1.0f},
      {1.0f, nan, 1.0f},          {1.0f, -inf, 1.0f}, {3.5f, 1.0f, 3.5f}, {-1.0f, inf, 1.0f}, {-1.0f, -inf, 1.0f},
      {0.5f, inf, 0.0f},          {0.5f, -inf, inf}, {2.0f, -inf, 0.0f}, {inf, -1.0f, 0.0f}, {-inf, 3.0f, -inf},
      {-inf, -3.0f, -0.0f},       {-inf, 2.0f, inf}, {0x1p-140f, 0.5f, 0x1p-70f}, {-0x1p-140f, 3.0f, -0.0f},
      {-0x1p-40f, 3.0f, -0x1p-120f}, {4.0f, 0.5f, 2.0f}, {1.0000001f, 1e9f, inf}, {0.9999999f, 1e9f, 0.0f},
      {-1.0f, 1e9f, 1.0f},       {-1.0f, 3.0f, -1.0f}, {2.0f, 1e-30f, 1.0f}, {16777216.0f, -8.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bitsOf(wyqsPowOneF(c.x, c.y)), bitsOf(c.want)) << c.x << " ^ " << c.y << " = " << wyqsPowOneF(c.x, c.y);
  // NaN results are checked apart from the table, whose bit comparison would demand one particular
  // NaN pattern. For y = NaN the base is 2; for y = 0.5 it is -2, a negative base with a
  // non-integer exponent.
  for (float y : {nan, 0.5f})
    EXPECT_TRUE(std::isnan(wyqsPowOneF(y == 0.5f ? -2.0f : 2.0f, y))) << y;
  EXPECT_TRUE(std::isnan(wyqsPowOneF(nan, 2.0f)));
  EXPECT_TRUE(std::isnan(wyqsPowOneF(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(wyqsPowOneF(-inf, nan)));
}

TEST(ColorPowOneF, CloseToTheCorrectlyRoundedPower) {
  uint64_t total = 0, differ = 0;
  // The stride visits about 34,000 positive bit patterns per exponent, from the smallest subnormal
  // up to just below infinity.
  for (float y : {0.45f, 2.2222223f, -1.7f, 3.0f, 0.001f, 37.5f})
    for (uint32_t b = 0x00000001u; b < 0x7F800000u; b += 0x0000F3D1u) {
      float x;
      std::memcpy(&x, &b, 4);
      const double exact = std::pow(double(x), double(y));
      // Written as !(a < b) so that a NaN would be skipped along with large and infinite results.
      if (!(std::fabs(exact) < 3.0e38) || std::fabs(exact) < 1e-37) continue;  // normal results only
      const float want = float(exact), got = wyqsPowOneF(x, y);
      ++total;
      if (got != want) {
        ++differ;
        // The direction argument comes to 2 * want, so nextafter steps away from zero and the
        // bound is one float spacing at want. The error is taken against the unrounded double.
        ASSERT_LE(std::fabs(double(got) - exact), std::fabs(double(std::nextafter(want, 0.0f * want + 2 * want)) - double(want)))
            << x << " ^ " << y;
      }
    }
  // Guards against a sweep whose results were nearly all skipped, which would satisfy the next
  // check with no evidence.
  EXPECT_GT(total, 10000u);
  // At most one result in 10,000 may differ: 150,000 compared results allow 15.
  EXPECT_LE(differ * 10000, total) << differ << " of " << total;
}

}  // namespace
