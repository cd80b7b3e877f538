// Three-halves powers of floats (wyqsPow3o2_32f at every level): accuracy over every binade against the
// oracle, the special values with their codes, the documented values at the ends of the range, results
// independent of position, length, alignment, aliasing and the caller's environment, argument checks, and
// agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/elementary_check.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
constexpr float kInfF = F::infinity();
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

double pow3o2D(double x) { return x * std::sqrt(x); }

// A24 keeps 0.51 ulp from 2^-70 up; next to the block range's lower end 2^-83 the product of the residual
// (about x 2^-24) with h x is subnormal and the error reaches 1.15 ulps (measured; the bound is 1.2).
// A11, the bare estimate, is measured where the results are normal (from 2^-84 up); below, a result
// rounds to a subnormal or to +0 and no relative bound holds.
const AccuracyRow<float> kRows[] = {
    {"wyqsPow3o2_32f_A24", wyqsPow3o2_32f_A24, pow3o2D, 0.0f, F::max(), U, 1.2},
    {"wyqsPow3o2_32f_A21", wyqsPow3o2_32f_A21, pow3o2D, 0.0f, F::max(), U, 4},
    {"wyqsPow3o2_32f_A11", wyqsPow3o2_32f_A11, pow3o2D, 0x1p-84f, F::max(), R, 0x1.8p-12},
};

// The ends of the block range and of the finite results, and the scaled range of small inputs.
const std::vector<float> kHard = {0x1p-83f, std::nextafter(0x1p-83f, 0.0f), 0x1p84f, std::nextafter(0x1p84f, kInfF),
                                  f32(0x6A214517), 0x1p-101f, std::nextafter(0x1p-101f, 1.0f), 0x1p-90f, 4.0f, 0.25f,
                                  F::min(), 1.0f, 2.0f};

TEST(VmPow3o2, Accuracy) {
  for (const auto& r : kRows) {
    checkAllFloats(r);
    std::vector<float> hard;
    for (float h : kHard)
      if (h >= r.lo) hard.push_back(h);
    checkAccuracy(r, hard);
  }
}

const Levels<float> kAll{wyqsPow3o2_32f_A21, wyqsPow3o2_32f_A24, wyqsPow3o2_32f_A11};
const float kDefaultNaN = f32(0xFFC00000);

TEST(VmPow3o2, SpecialValues) {
  const float dn = f32(0xFFC00000);
  checkSpecials(kAll, "Pow3o2 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, 0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, dn, WarnDomain},
                 {-1.0f, dn, WarnDomain},
                 {-F::denorm_min(), dn, WarnDomain},
                 {f32(0x7F800001), f32(0x7F800001), StatusOk},  // NaNs bit for bit, signalling ones too
                 {f32(0xFFC00001), f32(0xFFC00001), StatusOk},
                 {5e25f, kInfF, StatusOk},
                 {f32(0x6A214518), kInfF, StatusOk},
                 {1e-31f, 0.0f, StatusOk},
                 {F::denorm_min(), 0.0f, StatusOk},
                 {0x1p-90f, 0x1p-135f, StatusOk}});
  for (auto fn : {kAll.la, kAll.ha, kAll.ep}) {
    const float x[3] = {4.0f, -1.0f, f32(0x6A214517)};
    float y[3];
    ASSERT_EQ(fn(x, y, 3), WarnDomain);
    EXPECT_NEAR(y[0], 8.0f, 8 * 0x1.8p-12);
    EXPECT_TRUE(equalBits(&y[1], &kDefaultNaN, 1));
    EXPECT_TRUE(std::isfinite(y[2]) && y[2] > 3.40282e38f) << y[2];
  }
}

TEST(VmPow3o2, ResultsIndependentOfPositionAndEnvironment) {
  std::vector<float> ordinary;
  for (int e = -120; e < 120; e += 4) ordinary.push_back(std::ldexp(1.3f + (e & 7) * 0.09f, e));
  const std::vector<float> special = {0.0f, -0.0f, kInfF, -kInfF, F::quiet_NaN(), -2.0f, F::denorm_min(),
                                      0x1p-90f, f32(0x6A214517), 1e30f};
  checkEveryEntry<float>({&kAll}, ordinary, special);
}

TEST(VmPow3o2, BuildsAgree) {
  const auto x = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  for (const auto& r : kRows) checkBuildsAgree(r.name, x);
}

}  // namespace
