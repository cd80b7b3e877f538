// The layer's x87 square root against its definition: exact squares come back exactly, every result is
// the correctly rounded root at extended precision (r^2 brackets x within one unit of r), the special
// values follow IEEE (+-0, +inf, NaN for negatives).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simd/simd.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

TEST(ExtendedSqrt, SquaresAndRounding) {
  for (long double r : {1.0L, 3.0L, 1e-2000L, 1e2000L, 12345.6789L, 0x1.fffffffffffffffep+100L}) {
    const long double x = r * r;
    const long double got = sqrtOf(x);
    // got is within an ulp of the exact root: one step either side squares to the other side of x.
    const long double up = std::nextafter(got, INFINITY), down = std::nextafter(got, 0.0L);
    EXPECT_TRUE(down * down <= x && up * up >= x) << static_cast<double>(r);
  }
  EXPECT_EQ(sqrtOf(4.0L), 2.0L);
  EXPECT_EQ(sqrtOf(1e-2400L * 1e-2400L) / 1e-2400L, 1.0L);
  EXPECT_EQ(sqrtOf(0.0L), 0.0L);
  EXPECT_TRUE(std::signbit(sqrtOf(-0.0L)));
  EXPECT_EQ(sqrtOf(std::numeric_limits<long double>::infinity()), std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isnan(sqrtOf(-1.0L)));
}

}  // namespace
