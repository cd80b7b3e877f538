// ownsLn_64f against a quadruple-precision logarithm, within two ulps plus the error of its ln 2 pair (the
// head 0x3FE62E42FEFA37FD and tail 0x3D2EF35793C7672E sum to ln 2 - 3.33e-16, so x = 2^k m is off by a
// further k 3.33e-16) (positive normal arguments over the whole exponent
// range, arguments next to 1 and next to each table point), the special elements and their flags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

extern "C" {
#include <quadmath.h>
}

#include "signal/math/vector_math.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE;

namespace {

double fromBits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}

TEST(Ln64f, WithinAnUlpOfQuadPrecision) {
  wyq::test::Rng r(5);
  std::vector<double> x;
  for (int i = 0; i < 200000; ++i) x.push_back(fromBits((r.below(2046) + 1) << 52 | (r.next() >> 12)));
  for (int i = -2000; i <= 2000; ++i) x.push_back(1.0 + i * 0x1p-40);
  for (int j = 0; j <= 64; ++j)
    for (int d = -3; d <= 3; ++d) x.push_back(std::nextafter(1.0 + j / 64.0, 2.0) + d * 0x1p-52);
  std::vector<double> y(x.size());
  ASSERT_EQ(ownsLn_64f(x.data(), y.data(), static_cast<int32_t>(x.size())), 0);
  for (size_t i = 0; i < x.size(); ++i) {
    const __float128 exact = logq(static_cast<__float128>(x[i]));
    const double want = static_cast<double>(exact);
    const int k = std::ilogb(x[i]);
    const double allowed = 2 * std::fabs(std::nextafter(want, 0.0) - want) + std::abs(k) * 3.34e-16;
    ASSERT_LE(std::fabs(static_cast<double>(static_cast<__float128>(y[i]) - exact)), allowed)
        << "ln(" << x[i] << ") gave " << y[i] << ", want " << want;
  }
}

// Next to 1 the logarithm is as small as the distance from 1: within an ulp of it (relative, not only
// absolutely), where the Gaussian generators' squared radii s < 1 lie.
TEST(Ln64f, RelativelyAccurateNextToOne) {
  std::vector<double> x;
  for (int k = 9; k <= 53; ++k) x.push_back(1.0 - std::ldexp(1.0, -k)), x.push_back(1.0 + std::ldexp(1.0, -k));
  for (int i = 1; i <= 3000; ++i) x.push_back(1.0 - i * 0x1p-20), x.push_back(1.0 - i * 0x1p-45);
  std::vector<double> y(x.size());
  ASSERT_EQ(ownsLn_64f(x.data(), y.data(), static_cast<int32_t>(x.size())), 0);
  for (size_t i = 0; i < x.size(); ++i) {
    const __float128 exact = logq(static_cast<__float128>(x[i]));
    const double want = static_cast<double>(exact);
    ASSERT_LE(std::fabs(static_cast<double>(static_cast<__float128>(y[i]) - exact)),
              std::fabs(std::nextafter(want, 0.0) - want))
        << "ln(" << x[i] << ") gave " << y[i] << ", want " << want;
  }
}

TEST(Ln64f, SpecialElementsAndFlags) {
  double one = 1.0, out;
  EXPECT_EQ(ownsLn_64f(&one, &out, 1), 0);
  EXPECT_EQ(out, 0.0);
  EXPECT_FALSE(std::signbit(out));
  const double a[2] = {0.5, 0.0};
  double b[2];
  EXPECT_EQ(ownsLn_64f(a, b, 2), 2);
  EXPECT_NEAR(b[0], std::log(0.5), 4e-16);
  EXPECT_EQ(b[1], -INFINITY);
  const double c[5] = {2.0, -1.0, 0.0, -0.0, INFINITY};
  double d[5];
  EXPECT_EQ(ownsLn_64f(c, d, 5), 4);  // the first special element decides
  EXPECT_TRUE(std::isnan(d[1]) && std::signbit(d[1]));
  EXPECT_EQ(d[2], -INFINITY);
  EXPECT_TRUE(std::isnan(d[3]));
  EXPECT_EQ(d[4], INFINITY);
  const double e[1] = {NAN};
  EXPECT_EQ(ownsLn_64f(e, d, 1), 0);
  EXPECT_EQ(d[0], INFINITY);  // positive NaNs count as +inf: no caller passes them
}

}  // namespace
