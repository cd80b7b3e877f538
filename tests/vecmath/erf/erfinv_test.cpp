// Inverse error function (wyqsErfInv, 32f and 64f at every level): accuracy against Newton on __float128
// erf over (-1, 1) with the hard arguments (the row ends, next to +-1, the tiny-argument bounds), the
// tiny arguments' rounded products and the special values bit for bit, the reports in element order,
// results independent of position and of the caller's environment, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/erf/erfinv_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

const Levels<float> kS{wyqsErfInv_32f_A21, wyqsErfInv_32f_A24, wyqsErfInv_32f_A11};
const Levels<double> kD{wyqsErfInv_64f_A50, wyqsErfInv_64f_A53, wyqsErfInv_64f_A26};

__float128 exact(__float128 x, __float128 seed) { return erfinvQ(x, seed); }

std::vector<double> hard64() {
  std::vector<double> v = {D::denorm_min(), 1e-310, D::min(), 0x1p-35, 1e-20, 0.1, 0.5, 0.9};
  for (double b : {1.0 - 0x1p-53, 0.5, 0.125, 0.375, 0x1p-53, 0x1p-54, 0x1.0000100000000p-53, 0x1p-1022, 0x1p-50})
    withNeighbours(v, b), withNeighbours(v, -b);
  return v;
}
std::vector<float> hard32() {
  std::vector<float> v = {F::denorm_min(), 1e-40f, F::min(), 1e-20f, 0.1f, 0.5f, 0.9f};
  for (float b : {1.0f - 0x1p-24f, 0.5f, 0.0625f, 0x1p-24f, 0x1p-23f, 0x1p-126f}) withNeighbours(v, b), withNeighbours(v, -b);
  return v;
}

// The bounds: 64f HA and EP and the tails as designed; the float HA bound is the half unit plus the
// evaluation's last roundings (about 2^-34 relative); 64f LA and the float LA and EP bounds are the
// largest errors these fits reach over dense sweeps (their roundings of x - 1, of c0 and of the product;
// the float EP rows' own minimax limit of 6.64e-5 on the interval starting at 0.5).
TEST(VmErfInv, Accuracy) {
  checkLevels<double>(argumentsWith(-1.0 + 0x1p-53, 1.0 - 0x1p-53, hard64()), exact,
                      {{"wyqsErfInv_64f_A53", kD.ha, U, 1}, {"wyqsErfInv_64f_A50", kD.la, U, 2.5},
                       {"wyqsErfInv_64f_A26", kD.ep, R, 7.3e-9}});
  checkLevels<float>(argumentsWith(-1.0f + 0x1p-24f, 1.0f - 0x1p-24f, hard32()), exact,
                     {{"wyqsErfInv_32f_A24", kS.ha, U, 0.502}, {"wyqsErfInv_32f_A21", kS.la, U, 2.9},
                      {"wyqsErfInv_32f_A11", kS.ep, R, 6.66e-5}});
}

// Below the first row: (sqrt(pi)/2) x rounded once (LA and HA to nearest from the exact product, so also
// where it crosses into the subnormals; EP and single as the product with 0.88622692545275805).
TEST(VmErfInv, TinyArguments) {
  const __float128 halfSqrtPi = sqrtq(acosq(static_cast<__float128>(-1))) / 2;
  std::vector<ExactCase<double>> d;
  for (double x : {D::denorm_min(), 3 * D::denorm_min(), 1e-310, 0x1.2345p-1022, 0x1.2p-1022, D::min(), 1e-200,
                   0x1p-36, 0x1p-53, std::nextafter(0x1.0000100000000p-53, 0.0)}) {
    for (double s : {x, -x}) {
      const double want = static_cast<double>(halfSqrtPi * s);
      d.push_back({kD.la, "LA", s, want, StatusOk});
      d.push_back({kD.ha, "HA", s, want, StatusOk});
    }
  }
  for (double x : {D::denorm_min(), 1e-310, 1e-200, 0x1p-54, -0x1p-54}) d.push_back({kD.ep, "EP", x, x * 0.88622692545275805, StatusOk});
  checkExactCases(d);
  std::vector<ExactCase<float>> s;
  for (float x : {F::denorm_min(), 1e-40f, F::min(), 1e-20f, std::nextafter(0x1p-24f, 0.0f)})
    for (float v : {x, -x})
      for (Unary<float> f : {kS.la, kS.ha, kS.ep})
        s.push_back({f, "tiny", v, static_cast<float>(static_cast<double>(v) * 0.88622692545275805), StatusOk});
  checkExactCases(s);
}

TEST(VmErfInv, SpecialValues) {
  const double inf = D::infinity(), nanD = f64(0xFFF8000000000000ull);
  checkSpecials<double>(kD, "ErfInv 64f",
                        {{1.0, inf, WarnSingularity},
                         {-1.0, -inf, WarnSingularity},
                         {0.0, 0.0, StatusOk},
                         {-0.0, -0.0, StatusOk},
                         {1.5, nanD, WarnDomain},
                         {-2.0, nanD, WarnDomain},
                         {std::nextafter(1.0, 2.0), nanD, WarnDomain},
                         {inf, nanD, WarnDomain},
                         {-inf, nanD, WarnDomain},
                         {f64(0x7FF4000000000123ull), f64(0x7FFC000000000123ull), StatusOk},
                         {f64(0xFFF0000000000001ull), f64(0xFFF8000000000001ull), StatusOk}});
  const float infF = F::infinity(), nanF = f32(0xFFC00000u);
  checkSpecials<float>(kS, "ErfInv 32f",
                       {{1.0f, infF, WarnSingularity},
                        {-1.0f, -infF, WarnSingularity},
                        {0.0f, 0.0f, StatusOk},
                        {-0.0f, -0.0f, StatusOk},
                        {1.5f, nanF, WarnDomain},
                        {-2.0f, nanF, WarnDomain},
                        {infF, nanF, WarnDomain},
                        {-infF, nanF, WarnDomain},
                        {f32(0x7FA00123u), f32(0x7FE00123u), StatusOk}});
}

TEST(VmErfInv, ReportsInElementOrder) {
  for (Unary<double> f : {kD.la, kD.ha, kD.ep}) {
    double y[3];
    const double a[3] = {2.0, 1.0, 0.5}, b[3] = {-1.0, 0.5, -3.0};
    EXPECT_EQ(f(a, y, 3), WarnSingularity);
    EXPECT_EQ(f(b, y, 3), WarnDomain);
  }
  for (Unary<float> f : {kS.la, kS.ha, kS.ep}) {
    float y[3];
    const float a[3] = {2.0f, 1.0f, 0.5f}, b[3] = {-1.0f, 0.5f, -3.0f};
    EXPECT_EQ(f(a, y, 3), WarnSingularity);
    EXPECT_EQ(f(b, y, 3), WarnDomain);
  }
}

TEST(VmErfInv, EveryEntry) {
  checkEveryEntry<double>({&kD}, {0.75, -0.3, 0.999, -1e-5, 0.5, 1e-17},
                          {1.0, -1.0, 2.0, 0.0, 1e-300, D::denorm_min(), D::quiet_NaN()});
  checkEveryEntry<float>({&kS}, {0.75f, -0.3f, 0.999f, -1e-5f, 0.5f},
                         {1.0f, -1.0f, 2.0f, 0.0f, 1e-30f, 0x1p-24f, F::denorm_min(), F::quiet_NaN()});
}

TEST(VmErfInv, BuildsAgree) {
  for (const char* n : {"wyqsErfInv_32f_A24", "wyqsErfInv_32f_A21", "wyqsErfInv_32f_A11"}) checkBuildsAgree<float>(n, hard32());
  for (const char* n : {"wyqsErfInv_64f_A53", "wyqsErfInv_64f_A50", "wyqsErfInv_64f_A26"}) checkBuildsAgree<double>(n, hard64());
}

}  // namespace
