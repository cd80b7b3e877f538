// Hyperbolic sine (wyqsSinh, 32f and 64f at every level): accuracy against the oracle with the class and
// switch points, worked and special values as bit patterns with their codes, results independent of
// position, length, alignment, aliasing and the caller's environment (the x87 precision and rounding the
// 64f HA near-zero polynomial runs under included), the x87 stack left empty, argument checks, and
// agreement of the builds.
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

double sinhD(double x) { return std::sinh(x); }
__float128 sinhQ(__float128 x) { return sinhq(x); }

const AccuracyRow<float> kRows32[] = {
    {"wyqsSinh_32f_A24", wyqsSinh_32f_A24, sinhD, -89.5f, 89.5f, U, 1},
    {"wyqsSinh_32f_A21", wyqsSinh_32f_A21, sinhD, -89.5f, 89.5f, U, 4},
    {"wyqsSinh_32f_A11", wyqsSinh_32f_A11, sinhD, -89.5f, 89.5f, R, 0x1p-11},
};
const AccuracyRow<double> kRows64[] = {
    {"wyqsSinh_64f_A53", wyqsSinh_64f_A53, sinhQ, -711.0, 711.0, U, 1},
    {"wyqsSinh_64f_A50", wyqsSinh_64f_A50, sinhQ, -711.0, 711.0, U, 4},
    {"wyqsSinh_64f_A26", wyqsSinh_64f_A26, sinhQ, -711.0, 711.0, R, 0x1p-26},
};

// The vector bounds, the rare-lane and overflow bounds, the HA table's row 255 / row 256 step.
const std::vector<float> kHard32 = {87.3365325927734375f, 87.33654022216797f, 88.701171875f, 88.70118f,
                                    89.415985107421875f, 0x1p-12f, 0x1.fffffep-13f, 0.3465f, 0.3466f,
                                    11.0903549f, 11.09036f, 1.0f, -1.0f, F::denorm_min(), 1e-30f, 0.0216f,
                                    0.0217f, 2.77258873f, 87.0f, -88.70117f};
const std::vector<double> kHard64 = {0.125, std::nextafter(0.125, 0.0), 708.39892578125, std::nextafter(708.39892578125, 0.0),
                                     708.4013671875, 708.4018337446123, std::nextafter(708.4018337446123, 0.0),
                                     710.4704448615958, std::nextafter(710.4704448615958, 0.0),
                                     std::nextafter(710.475860073944, 0.0), -std::nextafter(710.475860073944, 0.0),
                                     f64(0x3FA1EB8500000000), f64(0x3FA1EB84FFFFFFFF), f64(0x3FA1EB8400000000),
                                     f64(0x3FCFACFC00000000), f64(0x3FCFACFBFFFFFFFF), 0.2474665641784668,
                                     std::nextafter(0.2474665641784668, 0.0), D::denorm_min(), 1e-300, 1e-9, 1.0,
                                     -1.0, 20.0, 0.03125, 0.0625, 0.09375};

TEST(VmSinh, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmSinh, Accuracy) {
  for (const auto& r : kRows32) checkAccuracy(r, kHard32);
  for (const auto& r : kRows64) checkAccuracy(r, kHard64);
  // Small magnitudes, where the classes and the near-zero routines work (2^16 more arguments each).
  const AccuracyRow<double> small[] = {{"wyqsSinh_64f_A53 small", wyqsSinh_64f_A53, sinhQ, -0.3, 0.3, U, 1},
                                       {"wyqsSinh_64f_A50 small", wyqsSinh_64f_A50, sinhQ, -0.3, 0.3, U, 4}};
  for (const auto& r : small) checkAccuracy(r, kHard64, 2);
}

const Levels<float> kSinh32{wyqsSinh_32f_A21, wyqsSinh_32f_A24, wyqsSinh_32f_A11};
const Levels<double> kSinh64{wyqsSinh_64f_A50, wyqsSinh_64f_A53, wyqsSinh_64f_A26};

TEST(VmSinh, SpecialAndWorkedValues) {
  const float big = 89.415985107421875f, over = 89.41599273681640625f;
  checkSpecials(kSinh32, "Sinh 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, -kInfF, StatusOk},
                 {f32(0x7FA00000), f32(0x7FE00000), StatusOk},
                 {f32(0xFF812345), f32(0xFFC12345), StatusOk},
                 {over, kInfF, WarnOverflow},
                 {-over, -kInfF, WarnOverflow},
                 {1e30f, kInfF, WarnOverflow}});
  checkExactCases<float>({{wyqsSinh_32f_A24, "Sinh 32f HA", 1.0f, f32(0x3F966CFE), StatusOk},
                          {wyqsSinh_32f_A21, "Sinh 32f LA", 1.0f, f32(0x3F966CFE), StatusOk},
                          {wyqsSinh_32f_A24, "Sinh 32f HA", F::denorm_min(), F::denorm_min(), StatusOk},
                          {wyqsSinh_32f_A21, "Sinh 32f LA", -F::denorm_min(), -F::denorm_min(), StatusOk},
                          {wyqsSinh_32f_A24, "Sinh 32f HA", 0x1.fffffep-13f, 0x1.fffffep-13f, StatusOk},
                          {wyqsSinh_32f_A21, "Sinh 32f LA", 0x1.fffffep-13f, 0x1.fffffep-13f, StatusOk},
                          // EP below 0.3465: x (0.999935687 + 0.168751448 x^2), so x 0.999935687 for tiny x.
                          {wyqsSinh_32f_A11, "Sinh 32f EP", 1e-20f, 1e-20f * f32(0x3F7FFBC9), StatusOk}});
  // The top of the range: finite without a code just below the overflow bound, about 1.66e38 at the HA
  // vector bound (vector path at HA, rare lane at the others).
  for (Unary<float> f : {kSinh32.la, kSinh32.ha, kSinh32.ep}) {
    const float x[] = {big, -big, 88.701171875f};
    float y[3];
    EXPECT_EQ(f(x, y, 3), StatusOk);
    EXPECT_TRUE(std::isfinite(y[0]) && y[0] > 3.4028e38f);
    EXPECT_EQ(y[1], -y[0]);
    EXPECT_NEAR(y[2], 1.66e38f, 0.01e38f);
  }

  const double over64 = 710.475860073944, below64 = std::nextafter(over64, 0.0);
  checkSpecials(kSinh64, "Sinh 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, -kInfD, StatusOk},
                 {D::denorm_min(), D::denorm_min(), StatusOk},
                 {-D::denorm_min(), -D::denorm_min(), StatusOk},
                 {over64, kInfD, WarnOverflow},
                 {-over64, -kInfD, WarnOverflow},
                 {1e300, kInfD, WarnOverflow}});
  // NaNs: HA gives the all-ones NaN whatever the input, LA (both slots) the input's bits unchanged.
  const double snD = f64(0x7FF0000000001234), nnD = f64(0xFFF8000000000042);
  checkExactCases<double>({{wyqsSinh_64f_A53, "Sinh 64f HA", snD, f64(~0ull), StatusOk},
                           {wyqsSinh_64f_A53, "Sinh 64f HA", nnD, f64(~0ull), StatusOk},
                           {wyqsSinh_64f_A50, "Sinh 64f LA", snD, snD, StatusOk},
                           {wyqsSinh_64f_A26, "Sinh 64f EP", nnD, nnD, StatusOk},
                           {wyqsSinh_64f_A50, "Sinh 64f LA", 0.125, 0.12532577524111546, StatusOk}});
  for (Unary<double> f : {kSinh64.la, kSinh64.ha}) {
    const double x[] = {below64, 708.39892578125, -below64};
    double y[3];
    EXPECT_EQ(f(x, y, 3), StatusOk);
    EXPECT_TRUE(std::isfinite(y[0]) && y[0] > 1.79769313486e308);
    EXPECT_NEAR(y[1], 2.2527575678673e307, 1e294);
    EXPECT_EQ(y[2], -y[0]);
  }
}

// sinh(-x) = -sinh(x) bit for bit.
TEST(VmSinh, Odd) {
  Rng r(11);
  std::vector<float> x32(4000), n32(4000), y32(4000), z32(4000);
  std::vector<double> x64(4000), n64(4000), y64(4000), z64(4000);
  for (int i = 0; i < 4000; ++i) {
    x32[i] = static_cast<float>((r.unit() * 2 - 1) * 90), n32[i] = -x32[i];
    x64[i] = (r.unit() * 2 - 1) * (i % 2 ? 0.3 : 711.0), n64[i] = -x64[i];
  }
  for (Unary<float> f : {kSinh32.la, kSinh32.ha, kSinh32.ep}) {
    f(x32.data(), y32.data(), 4000), f(n32.data(), z32.data(), 4000);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(y32[i], -z32[i]) << x32[i];
  }
  for (Unary<double> f : {kSinh64.la, kSinh64.ha}) {
    f(x64.data(), y64.data(), 4000), f(n64.data(), z64.data(), 4000);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(y64[i], -z64[i]) << x64[i];
  }
}

template <class T>
std::vector<T> ordinary() {
  Rng r(5);
  std::vector<T> v;
  const T span = sizeof(T) == 4 ? T(88) : T(708);
  for (int i = 0; i < 48; ++i) v.push_back(static_cast<T>((2 * r.unit() - 1) * span));
  for (int i = 0; i < 16; ++i) v.push_back(static_cast<T>((2 * r.unit() - 1) * 0.3));
  v.push_back(T(0));
  v.push_back(T(1e-20));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  if (sizeof(T) == 4)
    return {T(88.701171875), T(89.0), T(-89.5), T(1e30), L::infinity(), -L::infinity(), L::quiet_NaN(),
            T(87.5), T(-88.0)};
  return {T(708.5), T(710.47), T(-710.475860073944), T(800.0), L::infinity(), -L::infinity(), L::quiet_NaN(),
          T(0.01), T(-1e-10), T(0.1), T(709.0)};
}

TEST(VmSinh, PositionLengthAlignmentEnvironmentAndArguments) {
  checkEveryEntry<float>({&kSinh32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kSinh64}, ordinary<double>(), specials<double>());
}

// The 64f HA kernel computes on the x87 unit: after a call its stack is empty (all tags empty).
TEST(VmSinh, X87StackEmptyAfterTheCall) {
  std::vector<double> x = {0.01, -0.02, 1e-5, 0.3, 0.001, 709.5, 711.0};
  std::vector<double> y(x.size());
  EXPECT_EQ(wyqsSinh_64f_A53(x.data(), y.data(), static_cast<int32_t>(x.size())), WarnOverflow);
  EXPECT_TRUE(x87StackEmpty());
}

TEST(VmSinh, BuildsAgree) {
  std::vector<float> x32 = ordinary<float>();
  for (float s : specials<float>()) x32.push_back(s);
  std::vector<double> x64 = ordinary<double>();
  for (double s : specials<double>()) x64.push_back(s);
  for (const char* n : {"wyqsSinh_32f_A21", "wyqsSinh_32f_A24", "wyqsSinh_32f_A11"}) checkBuildsAgree(n, x32);
  for (const char* n : {"wyqsSinh_64f_A50", "wyqsSinh_64f_A53", "wyqsSinh_64f_A26"}) checkBuildsAgree(n, x64);
}

}  // namespace
