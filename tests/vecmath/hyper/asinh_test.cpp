// Inverse hyperbolic sine (wyqsAsinh, 32f and 64f at every level): accuracy against the oracle with the
// switch points, special values as bit patterns (the signalling NaN per kernel), oddness, the two values
// whose result once depended on their position (|x| = 4 at 32f HA, the pattern 0x5F7FFFFF at 32f EP),
// results independent of position, length (257 for the 64f HA pairs), alignment, aliasing and the
// caller's environment (x87 precision and rounding included), argument checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/elementary_check.h"
#include "vecmath/fp_state.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr float kInfF = F::infinity();
constexpr double kInfD = D::infinity();
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

double asinhD(double x) { return std::asinh(x); }
__float128 asinhQ(__float128 x) { return asinhq(x); }

const AccuracyRow<float> kRows32[] = {
    {"wyqsAsinh_32f_A24", wyqsAsinh_32f_A24, asinhD, -F::max(), F::max(), U, 1},
    {"wyqsAsinh_32f_A21", wyqsAsinh_32f_A21, asinhD, -F::max(), F::max(), U, 4},
    {"wyqsAsinh_32f_A11", wyqsAsinh_32f_A11, asinhD, -F::max(), F::max(), R, 0x1p-11},
};
const AccuracyRow<double> kRows64[] = {
    {"wyqsAsinh_64f_A53", wyqsAsinh_64f_A53, asinhQ, -D::max(), D::max(), U, 1},
    {"wyqsAsinh_64f_A50", wyqsAsinh_64f_A50, asinhQ, -D::max(), D::max(), U, 4},
    {"wyqsAsinh_64f_A26", wyqsAsinh_64f_A26, asinhQ, -D::max(), D::max(), U, 4},
};

const std::vector<float> kHard32 = {0x1p-27f, 0x1.fffffep-28f, 4.0f, -4.0f, 0x1.fffffep1f, 1e19f, 1.0000001e19f,
                                    f32(0x5F7FFFFF), f32(0x5F800000), 1.0f, 0x1.000002p0f, 1.2f, 1.2000001f,
                                    F::max(), F::denorm_min(), 0.5f, 2.0f};
const std::vector<double> kHard64 = {0.5625, std::nextafter(0.5625, 0.0), 1e154, std::nextafter(1e154, 0.0),
                                     0x1p-9, std::nextafter(0x1p-9, 0.0), D::max(), -D::max(), D::denorm_min(),
                                     1.0, 0x1p-27, 1e-300, 1.5, 2.0, 1e19, 4.0, 1e308};

TEST(VmAsinh, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmAsinh, Accuracy) {
  for (const auto& r : kRows32) checkAccuracy(r, kHard32);
  for (const auto& r : kRows64) checkAccuracy(r, kHard64);
  const AccuracyRow<double> mid[] = {{"wyqsAsinh_64f_A53 mid", wyqsAsinh_64f_A53, asinhQ, -8.0, 8.0, U, 1},
                                     {"wyqsAsinh_64f_A50 mid", wyqsAsinh_64f_A50, asinhQ, -8.0, 8.0, U, 4}};
  for (const auto& r : mid) checkAccuracy(r, kHard64, 3);
}

const Levels<float> kAsinh32{wyqsAsinh_32f_A21, wyqsAsinh_32f_A24, wyqsAsinh_32f_A11};
const Levels<double> kAsinh64{wyqsAsinh_64f_A50, wyqsAsinh_64f_A53, wyqsAsinh_64f_A26};

TEST(VmAsinh, SpecialValues) {
  checkSpecials(kAsinh32, "Asinh 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, -kInfF, StatusOk},
                 {F::denorm_min(), F::denorm_min(), StatusOk},
                 {-1e-30f, -1e-30f, StatusOk},
                 {f32(0xFFC01234), f32(0xFFC01234), StatusOk}});
  // A signalling NaN: unchanged at 32f LA, quiet elsewhere.
  checkExactCases<float>({{wyqsAsinh_32f_A21, "Asinh 32f LA", f32(0x7FA00000), f32(0x7FA00000), StatusOk},
                          {wyqsAsinh_32f_A24, "Asinh 32f HA", f32(0x7FA00000), f32(0x7FE00000), StatusOk},
                          {wyqsAsinh_32f_A11, "Asinh 32f EP", f32(0xFFA00000), f32(0xFFE00000), StatusOk}});
  checkSpecials(kAsinh64, "Asinh 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, -kInfD, StatusOk},
                 {D::denorm_min(), D::denorm_min(), StatusOk},
                 {-D::denorm_min(), -D::denorm_min(), StatusOk},
                 {f64(0x7FF0000000001234), f64(0x7FF8000000001234), StatusOk},
                 {f64(0xFFF0000000000042), f64(0xFFF8000000000042), StatusOk}});
  for (Unary<float> f : {kAsinh32.la, kAsinh32.ha, kAsinh32.ep}) {
    const float x = F::max();
    float y;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_NEAR(y, 89.416f, 0.001f);
  }
  for (Unary<double> f : {kAsinh64.la, kAsinh64.ha}) {
    const double x = D::max();
    double y;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_NEAR(y, 710.476, 0.001);
  }
}

// The values whose result once depended on the block they stood in: every position gives the bits of
// the element alone (the float logarithm for |x| = 4, ln(2|x|) for 0x5F7FFFFF).
TEST(VmAsinh, SwitchValuesIndependentOfTheirBlock) {
  struct Case {
    Unary<float> fn;
    float x;
    float neighbour;  // a block companion that sends the block to the per-element path (or not)
  };
  const Case cases[] = {{wyqsAsinh_32f_A24, 4.0f, 1.0f},          {wyqsAsinh_32f_A24, -4.0f, 0.5f},
                        {wyqsAsinh_32f_A24, 4.0f, 5.0f},          {wyqsAsinh_32f_A11, f32(0x5F7FFFFF), 1.0f},
                        {wyqsAsinh_32f_A11, f32(0xDF7FFFFF), 1e30f}, {wyqsAsinh_32f_A21, f32(0x5F7FFFFF), 2.0f}};
  for (const Case& c : cases) {
    float alone;
    c.fn(&c.x, &alone, 1);
    for (int len : {8, 9, 16, 17}) {
      for (int at : {0, 7, len - 1}) {
        std::vector<float> x(len, c.neighbour), y(len);
        x[at] = c.x;
        c.fn(x.data(), y.data(), len);
        EXPECT_EQ(std::memcmp(&y[at], &alone, 4), 0) << c.x << " len " << len << " at " << at;
      }
    }
  }
  // |x| = 4 at 32f HA is the float logarithm: within an ulp of the oracle, and not the cubic-table value
  // that 4 - ulp gets from the double path's neighbour (both are close to asinh(4)).
  float y4;
  const float four = 4.0f;
  wyqsAsinh_32f_A24(&four, &y4, 1);
  EXPECT_NEAR(y4, static_cast<float>(std::asinh(4.0)), 2.4e-7f);
}

TEST(VmAsinh, Odd) {
  Rng r(17);
  std::vector<float> x32(4000), n32(4000), y32(4000), z32(4000);
  std::vector<double> x64(4000), n64(4000), y64(4000), z64(4000);
  for (int i = 0; i < 4000; ++i) {
    x32[i] = static_cast<float>((r.unit() * 2 - 1) * (i % 2 ? 10 : 1e30)), n32[i] = -x32[i];
    x64[i] = (r.unit() * 2 - 1) * (i % 2 ? 10 : 1e200), n64[i] = -x64[i];
  }
  for (Unary<float> f : {kAsinh32.la, kAsinh32.ha, kAsinh32.ep}) {
    f(x32.data(), y32.data(), 4000), f(n32.data(), z32.data(), 4000);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(y32[i], -z32[i]) << x32[i];
  }
  for (Unary<double> f : {kAsinh64.la, kAsinh64.ha}) {
    f(x64.data(), y64.data(), 4000), f(n64.data(), z64.data(), 4000);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(y64[i], -z64[i]) << x64[i];
  }
}

template <class T>
std::vector<T> ordinary() {
  Rng r(21);
  std::vector<T> v;
  for (int i = 0; i < 40; ++i) v.push_back(static_cast<T>((2 * r.unit() - 1) * 4));
  for (int i = 0; i < 24; ++i) v.push_back(static_cast<T>((2 * r.unit() - 1) * 1000));
  v.push_back(T(0));
  v.push_back(T(1e-20));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  if (sizeof(T) == 4)
    return {T(4.0), T(-4.0), T(1e-9), T(3e19), T(f32(0x5F7FFFFF)), L::max(), L::infinity(), -L::infinity(),
            L::quiet_NaN(), L::denorm_min()};
  return {T(1e-3), T(0.5), T(2e154), L::max(), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(),
          T(0.5625)};
}

TEST(VmAsinh, PositionLengthAlignmentEnvironmentAndArguments) {
  checkEveryEntry<float>({&kAsinh32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kAsinh64}, ordinary<double>(), specials<double>());
  // Two full chunks of pairs and an odd last element.
  std::vector<double> x(257), y(257);
  Rng r(4);
  for (double& v : x) v = (2 * r.unit() - 1) * 50;
  x[100] = 1e-4;
  ASSERT_EQ(wyqsAsinh_64f_A53(x.data(), y.data(), 257), StatusOk);
  for (int i = 0; i < 257; ++i) {
    double one;
    wyqsAsinh_64f_A53(&x[i], &one, 1);
    ASSERT_EQ(std::memcmp(&one, &y[i], 8), 0) << i;
  }
}

// The 64f HA kernels of the inverse sine and cosine compute on the x87 unit: its stack is empty after a call.
TEST(VmAsinh, X87StackEmptyAfterTheCall) {
  std::vector<double> x = {0.5, -2.0, 1e-4, 1e300, 3.0, 1.0002, 7.0}, y(7);
  EXPECT_EQ(wyqsAsinh_64f_A53(x.data(), y.data(), 7), StatusOk);
  EXPECT_TRUE(x87StackEmpty());
  EXPECT_EQ(wyqsAcosh_64f_A53(x.data(), y.data(), 7), WarnDomain);
  EXPECT_TRUE(x87StackEmpty());
}

TEST(VmAsinh, BuildsAgree) {
  std::vector<float> x32 = ordinary<float>();
  for (float s : specials<float>()) x32.push_back(s);
  std::vector<double> x64 = ordinary<double>();
  for (double s : specials<double>()) x64.push_back(s);
  for (const char* n : {"wyqsAsinh_32f_A21", "wyqsAsinh_32f_A24", "wyqsAsinh_32f_A11"}) checkBuildsAgree(n, x32);
  for (const char* n : {"wyqsAsinh_64f_A50", "wyqsAsinh_64f_A53", "wyqsAsinh_64f_A26"}) checkBuildsAgree(n, x64);
}

}  // namespace
