// The signal cube roots: the checks in their order (pointers before the length), float values within the
// accuracy of the vector-math LA cube root, and the integer form against its definition (the float root
// of the element converted to float, scaled by 2^-scaleFactor, rounded to nearest even, saturated) over
// several blocks of 256, with the documented cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

TEST(SignalCubrt, FloatValuesAndChecks) {
  for (int n : {1, 7, 8, 9, 131, 1000}) {
    std::vector<float> x(n);
    fillUniform(x.data(), n, 3u + n, -1e30f, 1e30f);
    x[0] = -27.0f;
    SentinelBuffer<float> d(n, (n * 4) % 64);
    ASSERT_EQ(wyqsCubrt_32f(x.data(), d.data(), n), StatusOk);
    ASSERT_TRUE(d.intact());
    EXPECT_EQ(d[0], -3.0f);
    for (int i = 0; i < n; ++i) ASSERT_LE(std::fabs(d[i] - std::cbrt(double(x[i]))), 0x1p-21 * std::fabs(std::cbrt(double(x[i])))) << x[i];
  }
  float buf[2] = {5, 5};
  EXPECT_EQ(wyqsCubrt_32f(nullptr, buf, 0), ErrNullPointer);
  EXPECT_EQ(wyqsCubrt_32f(buf, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsCubrt_32f(buf, buf + 1, 0), ErrSize);
  EXPECT_EQ(buf[1], 5.0f);
}

TEST(SignalCubrt, IntegerToShortWithScaleFactor) {
  for (int sf : {0, -10, -3, 2, 40}) {
    const int n = 300;  // a whole block of 256 and a short one
    std::vector<Wyq32s> x(n);
    Rng r(sf + 100);
    for (int i = 0; i < n; ++i) x[i] = static_cast<Wyq32s>(r.next());
    x[0] = 27, x[1] = -8, x[2] = std::numeric_limits<Wyq32s>::max(), x[3] = std::numeric_limits<Wyq32s>::min(),
    x[4] = 0, x[299] = 1 << 24 | 1;
    std::vector<float> fx(n), root(n);
    for (int i = 0; i < n; ++i) fx[i] = static_cast<float>(x[i]);
    ASSERT_EQ(wyqsCubrt_32f(fx.data(), root.data(), n), StatusOk);
    SentinelBuffer<Wyq16s> d(n, 6);
    ASSERT_EQ(wyqsCubrt_32s16s_Sfs(x.data(), d.data(), n, sf), StatusOk);
    ASSERT_TRUE(d.intact());
    for (int i = 0; i < n; ++i) {
      const double v = std::nearbyint(std::ldexp(static_cast<double>(root[i]), -sf));
      const double want = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
      ASSERT_EQ(d[i], want) << "x " << x[i] << " sf " << sf;
    }
    if (sf == 0) {
      EXPECT_EQ(d[0], 3);
      EXPECT_EQ(d[1], -2);
    }
    if (sf == -10) EXPECT_EQ(d[2], 32767);
  }
  Wyq32s s = 1;
  Wyq16s o = 5;
  EXPECT_EQ(wyqsCubrt_32s16s_Sfs(nullptr, &o, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsCubrt_32s16s_Sfs(&s, nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsCubrt_32s16s_Sfs(&s, &o, 0, 0), ErrSize);
  EXPECT_EQ(o, 5);
}

}  // namespace
