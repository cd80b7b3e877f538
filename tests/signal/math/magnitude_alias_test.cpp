// wyqsMagnitude_64fc is the vector-math wyqsAbs_64fc_A50 compiled into the signal library: the same bits
// as that entry of the vector-math build of the same code, the same checks (length first), no warning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// Compares the signal entry with reference bits fetched at run time: the vector-math function is
// looked up by name in a runnable build and called on the same source. The source mixes random
// values over a wide exponent range with four fixed special cases, three of which also have exact
// expected results. When no build matches, the test reports a skip and returns before its last two
// status checks.
TEST(SignalMagnitude64fc, IsTheVectorMathLowAccuracyModulus) {
  const int n = 301;
  std::vector<Wyq64fc> src(n);
  Rng r(5);
  for (int i = 0; i < n; ++i) {
    // At the low exponents the squares of both parts underflow to zero though the modulus is
    // representable.
    const int e = static_cast<int>(r.below(1200)) - 700;
    src[i] = Wyq64fc{std::ldexp(r.unit() - 0.5, e), std::ldexp(r.unit() - 0.5, e - static_cast<int>(r.below(20)))};
  }
  // The squares of 1e308 overflow, yet the modulus 1.414e308 still fits a double; an infinite part
  // outweighs a NaN.
  src[0] = Wyq64fc{3, 4}, src[1] = Wyq64fc{1e308, 1e308}, src[2] = Wyq64fc{INFINITY, NAN}, src[3] = Wyq64fc{0, -0.0};
  std::vector<Wyq64f> got(n), want(n);
  ASSERT_EQ(wyqsMagnitude_64fc(src.data(), got.data(), n), StatusOk);
  EXPECT_EQ(got[1], 1.4142135623730951e308);
  EXPECT_EQ(got[2], INFINITY);
  EXPECT_EQ(got[3], 0.0);
  std::string error;
  bool compared = false;
  for (const Build& b : runnableBuilds("wyqvecmath", &error)) {
    if (b.code != WYQ_TEST_CODE) continue;
    using Fn = StatusCode (*)(const Wyq64fc*, Wyq64f*, int32_t);
    auto abs = reinterpret_cast<Fn>(exportOf(b, "wyqsAbs_64fc_A50", &error));
    ASSERT_NE(abs, nullptr) << error;
    ASSERT_EQ(abs(src.data(), want.data(), n), StatusOk);
    EXPECT_TRUE(equalBits(got.data(), want.data(), n));
    compared = true;
  }
  if (!compared) GTEST_SKIP() << "no vector-math build " << WYQ_TEST_CODE << " listed: " << error;
  EXPECT_EQ(wyqsMagnitude_64fc(nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(wyqsMagnitude_64fc(src.data(), nullptr, 1), ErrNullPointer);
}

}  // namespace
