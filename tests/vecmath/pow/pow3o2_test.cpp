// Three-halves powers (wyqsPow3o2, 32f and 64f at every level): accuracy over every binade against the
// oracle, the special values with their codes, the documented values at the ends of the range, results
// independent of position, length, alignment, aliasing and the caller's environment, argument checks, and
// agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>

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
using D = std::numeric_limits<double>;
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


// ---- doubles -------------------------------------------------------------------------------------------------

__float128 pow3o2Q(__float128 x) { return x * sqrtq(x); }

// A26 is measured where the results are normal (from 2^-681 up).
const AccuracyRow<double> kRows64[] = {
    {"wyqsPow3o2_64f_A53", wyqsPow3o2_64f_A53, pow3o2Q, 0.0, D::max(), U, 1},
    {"wyqsPow3o2_64f_A50", wyqsPow3o2_64f_A50, pow3o2Q, 0.0, D::max(), U, 4},
    {"wyqsPow3o2_64f_A26", wyqsPow3o2_64f_A26, pow3o2Q, 0x1p-681, D::max(), R, 0x1p-26},
};
// The ends of the HA grid range (2^-680, 2^682) and of its scaled range, the largest finite result,
// subnormals and every binade parity.
const std::vector<double> kHard64 = {0x1p-680, std::nextafter(0x1p-680, 0.0), 0x1p682, std::nextafter(0x1p682, 0.0),
                                     f64(0x6A9965FEA53D6E3Cull), f64(0x6A9965FEA53D6E3Dull), f64(0x132FF00000000000ull),
                                     std::nextafter(f64(0x132FF00000000000ull), 0.0), 0x1p-1074, 0x1p-1030, D::min(),
                                     1.0, 2.0, 4.0, 0.25, 3.0, 1.9999999999999998};

TEST(VmPow3o2, Accuracy64) {
  for (const auto& r : kRows64) {
    std::vector<double> hard;
    for (double h : kHard64)
      if (h >= r.lo) hard.push_back(h);
    checkAccuracy(r, hard);
  }
}

const Levels<double> kAll64{wyqsPow3o2_64f_A50, wyqsPow3o2_64f_A53, wyqsPow3o2_64f_A26};

TEST(VmPow3o2, SpecialValues64) {
  const double dn = f64(0xFFF8000000000000ull), inf = D::infinity();
  const double qn = f64(0x7FF8000000000123ull), sn = f64(0x7FF0000000000123ull);
  for (auto fn : {kAll64.la, kAll64.ha, kAll64.ep}) {
    std::vector<ExactCase<double>> c;
    for (auto [x, want, code] : {std::tuple{0.0, 0.0, StatusOk}, {inf, inf, StatusOk}, {-inf, dn, WarnDomain},
                                 {-1.0, dn, WarnDomain}, {-D::denorm_min(), dn, WarnDomain}, {4.0, 8.0, StatusOk},
                                 {qn, qn, StatusOk}, {1e206, inf, StatusOk}, {0x1p-1074, 0.0, StatusOk},
                                 {0x1p-700, 0x1p-1050, StatusOk}, {0x1p-716, 0x1p-1074, StatusOk}})
      c.push_back({fn, "Pow3o2 64f", x, want, code});
    checkExactCases(c);
  }
  // -0 gives +0 except at EP; a signalling NaN comes back unchanged from HA, quiet from LA and EP.
  checkExactCases<double>({{kAll64.la, "Pow3o2 64f LA", -0.0, 0.0, StatusOk},
                           {kAll64.ha, "Pow3o2 64f HA", -0.0, 0.0, StatusOk},
                           {kAll64.ep, "Pow3o2 64f EP", -0.0, -0.0, StatusOk},
                           {kAll64.ha, "Pow3o2 64f HA", sn, sn, StatusOk},
                           {kAll64.la, "Pow3o2 64f LA", sn, f64(0x7FF8000000000123ull), StatusOk},
                           {kAll64.ep, "Pow3o2 64f EP", sn, f64(0x7FF8000000000123ull), StatusOk}});
}

TEST(VmPow3o2, ResultsIndependentOfPositionAndEnvironment64) {
  std::vector<double> ordinary;
  for (int e = -1000; e < 1000; e += 37) ordinary.push_back(std::ldexp(1.3 + (e & 7) * 0.09, e));
  const std::vector<double> special = {0.0, -0.0, D::infinity(), -D::infinity(), D::quiet_NaN(), -2.0,
                                       D::denorm_min(), 0x1p-700, 1e300, 0x1p682};
  checkEveryEntry<double>({&kAll64}, ordinary, special);
}

TEST(VmPow3o2, BuildsAgree64) {
  const auto x = sweepArguments<double>(-D::max(), D::max(), 1031, 5);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x);
}

}  // namespace
