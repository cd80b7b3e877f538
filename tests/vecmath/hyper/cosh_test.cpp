// Hyperbolic cosine (wyqsCosh, 32f and 64f at every level): accuracy against the oracle with the switch
// points, special and worked values as bit patterns with their codes, cosh(-x) = cosh(x) bit for bit,
// results independent of position, length, alignment, aliasing and the caller's environment, argument
// checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr float kInfF = F::infinity();
constexpr double kInfD = D::infinity();
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// At the range ends cosh(89.5) is about 3.7e38, too large for a float but ordinary for a double,
// so the oracle stays finite where the kernels overflow.
double coshD(double x) { return std::cosh(x); }
__float128 coshQ(__float128 x) { return coshq(x); }

// The range runs a little past the overflow limit near 89.416 on both sides, so it takes in
// arguments whose result is infinite.
const AccuracyRow<float> kRows32[] = {
    {"wyqsCosh_32f_A24", wyqsCosh_32f_A24, coshD, -89.5f, 89.5f, U, 1},
    {"wyqsCosh_32f_A21", wyqsCosh_32f_A21, coshD, -89.5f, 89.5f, U, 4},
    {"wyqsCosh_32f_A11", wyqsCosh_32f_A11, coshD, -89.5f, 89.5f, R, 0x1p-11},
};
// 711 is likewise just beyond the 64f limit near 710.4759.
const AccuracyRow<double> kRows64[] = {
    {"wyqsCosh_64f_A53", wyqsCosh_64f_A53, coshQ, -711.0, 711.0, U, 1},
    {"wyqsCosh_64f_A50", wyqsCosh_64f_A50, coshQ, -711.0, 711.0, U, 4},
    {"wyqsCosh_64f_A26", wyqsCosh_64f_A26, coshQ, -711.0, 711.0, R, 0x1p-26},
};

// 89.415985107421875 is the last float with a finite result; 0x1.fffffep3 is the float just below
// 16.
const std::vector<float> kHard32 = {87.3365325927734375f, 87.33652f, 88.0242691f, 88.02428f, 88.5f,
                                    89.415985107421875f, 16.0f, 0x1.fffffep3f, 0.0f, 1e-30f, 1.0f, 0.3465f,
                                    F::denorm_min(), -16.0f, 88.701171875f};
// Several thresholds come with the double just below them. For 710.475860073944 only that
// neighbour is listed, because the value itself already overflows.
const std::vector<double> kHard64 = {707.7001953125, std::nextafter(707.7001953125, 0.0), 708.4013671875,
                                     708.4018337446123, std::nextafter(708.4018337446123, 0.0), 710.4704448615958,
                                     std::nextafter(710.4704448615958, 0.0), std::nextafter(710.475860073944, 0.0),
                                     0.0, 1e-300, D::denorm_min(), 1.0, 0.03, 0.25, 20.0, 709.78};

TEST(VmCosh, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmCosh, Accuracy) {
  for (const auto& r : kRows32) checkAccuracy(r, kHard32);
  for (const auto& r : kRows64) checkAccuracy(r, kHard64);
}

const Levels<float> kCosh32{wyqsCosh_32f_A21, wyqsCosh_32f_A24, wyqsCosh_32f_A11};
const Levels<double> kCosh64{wyqsCosh_64f_A50, wyqsCosh_64f_A53, wyqsCosh_64f_A26};

TEST(VmCosh, SpecialAndWorkedValues) {
  // For large x, cosh(x) is about e^x / 2, which reaches 2^128 at 129 ln 2, about 89.415986. This
  // is the first float above that point.
  const float over = 89.41599273681640625f;
  // One list serves all three levels because they agree even on the signalling NaN, which just
  // gains its quiet bit. An infinite argument gives infinity with StatusOk; only a finite one that
  // overflows warns.
  checkSpecials(kCosh32, "Cosh 32f",
                {{0.0f, 1.0f, StatusOk},
                 {-0.0f, 1.0f, StatusOk},
                 {F::denorm_min(), 1.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, kInfF, StatusOk},
                 {f32(0x7FA00000), f32(0x7FE00000), StatusOk},
                 {over, kInfF, WarnOverflow},
                 {-over, kInfF, WarnOverflow},
                 {-1e30f, kInfF, WarnOverflow}});
  for (Unary<float> f : {kCosh32.la, kCosh32.ha, kCosh32.ep}) {
    // The first two are the float just below the overflow limit, in both signs. The third lies
    // slightly under 126 ln 2, so its result is slightly under 2^125, about 4.25348e37.
    const float x[] = {89.415985107421875f, -89.415985107421875f, 87.3365325927734375f};
    float y[3];
    EXPECT_EQ(f(x, y, 3), StatusOk);
    // The largest float is about 3.40282e38, so the result must be finite and yet almost at the
    // maximum.
    EXPECT_TRUE(std::isfinite(y[0]) && y[0] > 3.4028e38f);
    EXPECT_EQ(y[1], y[0]);
    EXPECT_NEAR(y[2], 4.25348e37f, 0.0001e37f);
  }
  // The same limit for doubles: e^x / 2 reaches 2^1024 at 1025 ln 2.
  const double over64 = 710.475860073944;
  checkSpecials(kCosh64, "Cosh 64f",
                {{0.0, 1.0, StatusOk},
                 {-0.0, 1.0, StatusOk},
                 {D::denorm_min(), 1.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, kInfD, StatusOk},
                 {over64, kInfD, WarnOverflow},
                 {-over64, kInfD, WarnOverflow}});
  // The 64f levels treat a signalling NaN differently, so each has its own case: HA returns all
  // bits set, while LA and EP set the quiet bit and keep sign and payload.
  const double snD = f64(0x7FF0000000001234);
  checkExactCases<double>({{wyqsCosh_64f_A53, "Cosh 64f HA", snD, f64(~0ull), StatusOk},
                           {wyqsCosh_64f_A50, "Cosh 64f LA", snD, f64(0x7FF8000000001234), StatusOk},
                           {wyqsCosh_64f_A26, "Cosh 64f EP", -snD, f64(0xFFF8000000001234), StatusOk}});
  for (Unary<double> f : {kCosh64.la, kCosh64.ha}) {
    // One step of 2^-43 below the limit the result must still be finite and raise no warning.
    const double x[] = {std::nextafter(over64, 0.0), -std::nextafter(over64, 0.0)};
    double y[2];
    EXPECT_EQ(f(x, y, 2), StatusOk);
    EXPECT_TRUE(std::isfinite(y[0]) && y[0] > 1.79769313486e308);
    EXPECT_EQ(y[1], y[0]);
  }
}

// cosh(-x) = cosh(x) bit for bit at every level.
TEST(VmCosh, Even) {
  Rng r(13);
  std::vector<float> x32(4000), n32(4000), y32(4000), z32(4000);
  std::vector<double> x64(4000), n64(4000), y64(4000), z64(4000);
  // x already holds both signs and n its exact negation. The ranges slightly exceed the overflow
  // limits, so infinite results can be compared too; the return codes are ignored for that reason.
  for (int i = 0; i < 4000; ++i) {
    x32[i] = static_cast<float>((r.unit() * 2 - 1) * 90), n32[i] = -x32[i];
    x64[i] = (r.unit() * 2 - 1) * 711.0, n64[i] = -x64[i];
  }
  for (Unary<float> f : {kCosh32.la, kCosh32.ha, kCosh32.ep}) {
    f(x32.data(), y32.data(), 4000), f(n32.data(), z32.data(), 4000);
    // Each value and its negation have the same index in calls of equal length, so only the sign
    // can account for a difference.
    ASSERT_EQ(std::memcmp(y32.data(), z32.data(), 4000 * 4), 0);
  }
  for (Unary<double> f : {kCosh64.la, kCosh64.ha}) {
    f(x64.data(), y64.data(), 4000), f(n64.data(), z64.data(), 4000);
    ASSERT_EQ(std::memcmp(y64.data(), z64.data(), 4000 * 8), 0);
  }
}

template <class T>
std::vector<T> ordinary() {
  Rng r(9);
  std::vector<T> v;
  // 87 and 707 stay below the first large thresholds in kHard32 and kHard64 (87.33652 and
  // 707.7001953125), which leaves those regions to specials().
  const T span = sizeof(T) == 4 ? T(87) : T(707);
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((2 * r.unit() - 1) * span));
  v.push_back(T(0));
  v.push_back(T(-1e-20));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  // Each list mixes large arguments with finite results, such as 88.5 or -710.47, with one finite
  // argument that overflows: 100 at 32f, 720 at 64f.
  if (sizeof(T) == 4)
    return {T(88.5), T(100), T(-89.0), L::infinity(), -L::infinity(), L::quiet_NaN(), T(87.3365325927734375)};
  return {T(707.7001953125), T(709.0), T(-710.47), T(720.0), L::infinity(), -L::infinity(), L::quiet_NaN()};
}

TEST(VmCosh, PositionLengthAlignmentEnvironmentAndArguments) {
  checkEveryEntry<float>({&kCosh32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kCosh64}, ordinary<double>(), specials<double>());
}

TEST(VmCosh, BuildsAgree) {
  // The 66 ordinary values come first and the seven specials last, so overflowing and NaN elements
  // sit at the end of the array.
  std::vector<float> x32 = ordinary<float>();
  for (float s : specials<float>()) x32.push_back(s);
  std::vector<double> x64 = ordinary<double>();
  for (double s : specials<double>()) x64.push_back(s);
  for (const char* n : {"wyqsCosh_32f_A21", "wyqsCosh_32f_A24", "wyqsCosh_32f_A11"}) checkBuildsAgree(n, x32);
  for (const char* n : {"wyqsCosh_64f_A50", "wyqsCosh_64f_A53", "wyqsCosh_64f_A26"}) checkBuildsAgree(n, x64);
}

}  // namespace
