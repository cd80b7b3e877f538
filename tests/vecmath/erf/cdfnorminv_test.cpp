// Inverse normal distribution function (wyqsCdfNormInv, 32f and 64f at every level): accuracy against
// -sqrt(2) times Newton on __float128 erfc over (0, 1) and the hard arguments, the worked values and
// special values bit for bit, the reports in element order, the caller's modes (every kernel keeps the
// caller's rounding and denormal modes, but subnormal arguments and the far tail give their default-mode
// results under denormals-are-zero too), results independent of position, and agreement of the builds.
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

const Levels<float> kS{wyqsCdfNormInv_32f_A21, wyqsCdfNormInv_32f_A24, wyqsCdfNormInv_32f_A11};
const Levels<double> kD{wyqsCdfNormInv_64f_A50, wyqsCdfNormInv_64f_A53, wyqsCdfNormInv_64f_A26};

__float128 exact(__float128 p, __float128 seed) { return cdfnorminvQ(p, seed); }

std::vector<double> hard64() {
  std::vector<double> v = {D::denorm_min(), 1e-310, D::min(), 1e-300, 1e-20, 1e-10, 0.25, 0.75, 0.975};
  for (double b : {0x1p-54, 0x1p-53, 0.5, 1.0 - 0x1p-53, 0.4375, 0.3125, 0x1p-1000}) withNeighbours(v, b);
  return v;
}
std::vector<float> hard32() {
  std::vector<float> v = {F::denorm_min(), 1e-40f, F::min(), 1e-20f, 0.25f, 0.75f, 0.975f};
  for (float b : {0x1p-25f, 0x1p-24f, 0.5f, 1.0f - 0x1p-24f, 0.46875f, 0x1p-126f}) withNeighbours(v, b);
  return v;
}

// The bounds: the 64f levels and the tails as designed; the float HA bound is the half unit plus the
// evaluation's last roundings (about 2^-34 relative), the float LA one the largest error these fits reach
// over dense sweeps (their roundings of c0 and of the product).
TEST(VmCdfNormInv, Accuracy) {
  checkLevels<double>(argumentsWith(D::denorm_min(), 1.0 - 0x1p-53, hard64()), exact,
                      {{"wyqsCdfNormInv_64f_A53", kD.ha, U, 2}, {"wyqsCdfNormInv_64f_A50", kD.la, U, 3},
                       {"wyqsCdfNormInv_64f_A26", kD.ep, R, 7.3e-9}});
  checkLevels<float>(argumentsWith(F::denorm_min(), 1.0f - 0x1p-24f, hard32()), exact,
                     {{"wyqsCdfNormInv_32f_A24", kS.ha, U, 0.502}, {"wyqsCdfNormInv_32f_A21", kS.la, U, 2.6},
                      {"wyqsCdfNormInv_32f_A11", kS.ep, R, 6.7e-5}});
  checkLevels<double>(argumentsWith(0x1p-54, 1.0 - 0x1p-53, {}, 1 << 14), exact,
                      {{"wyqsCdfNormInv_64f_A53 central", kD.ha, U, 2}, {"wyqsCdfNormInv_64f_A50 central", kD.la, U, 3},
                       {"wyqsCdfNormInv_64f_A26 central", kD.ep, R, 7.3e-9}});
  checkLevels<float>(argumentsWith(0x1p-25f, 1.0f - 0x1p-24f, {}, 1 << 15), exact,
                     {{"wyqsCdfNormInv_32f_A24 central", kS.ha, U, 0.502}, {"wyqsCdfNormInv_32f_A21 central", kS.la, U, 2.6},
                      {"wyqsCdfNormInv_32f_A11 central", kS.ep, R, 6.7e-5}});
}

TEST(VmCdfNormInv, WorkedValues) {
  std::vector<ExactCase<double>> d = {
      {kD.ha, "HA", 0.25, -0.6744897501960817, StatusOk},
      {kD.ha, "HA", 0.75, 0.6744897501960817, StatusOk},
      {kD.ha, "HA", 0.975, 1.9599639845400538, StatusOk},
      {kD.ha, "HA", 1.0 - 0x1p-53, 8.209536151601387, StatusOk},
      {kD.ha, "HA", 0x1p-53, -8.209536151601387, StatusOk},
  };
  for (Unary<double> f : {kD.la, kD.ha}) {
    // 2^-54 is central, the double below it goes to the tail: the same result.
    d.push_back({f, "2^-54", 0x1p-54, -8.292361075813595, StatusOk});
    d.push_back({f, "below 2^-54", std::nextafter(0x1p-54, 0.0), -8.292361075813595, StatusOk});
  }
  for (Unary<double> f : {kD.la, kD.ha, kD.ep}) {
    d.push_back({f, "tail", 1e-20, -9.262340089798407, StatusOk});
    d.push_back({f, "denorm_min", D::denorm_min(), -38.467405617144344, StatusOk});
  }
  checkExactCases(d);
  std::vector<ExactCase<float>> s;
  for (Unary<float> f : {kS.la, kS.ha}) s.push_back({f, "2^-25", 0x1p-25f, -5.41998339f, StatusOk});
  for (Unary<float> f : {kS.la, kS.ha, kS.ep}) {
    s.push_back({f, "below 2^-25", std::nextafter(0x1p-25f, 0.0f), -5.41998339f, StatusOk});
    s.push_back({f, "denorm_min", F::denorm_min(), -14.1214266f, StatusOk});
  }
  checkExactCases(s);
  for (Unary<float> f : {kS.la, kS.ha, kS.ep}) {
    const float x[2] = {1.0f - 0x1p-24f, 0x1p-24f};
    float y[2];
    ASSERT_EQ(f(x, y, 2), StatusOk);
    EXPECT_EQ(y[0], -y[1]);
  }
  for (Unary<double> f : {kD.la, kD.ha, kD.ep}) {
    const double x[2] = {1.0 - 0x1p-53, 0x1p-53};
    double y[2];
    ASSERT_EQ(f(x, y, 2), StatusOk);
    EXPECT_EQ(y[0], -y[1]);
  }
}

TEST(VmCdfNormInv, SpecialValues) {
  const double inf = D::infinity(), nanD = f64(0xFFF8000000000000ull);
  checkSpecials<double>(kD, "CdfNormInv 64f",
                        {{0.5, 0.0, StatusOk},
                         {0.0, -inf, WarnSingularity},
                         {-0.0, -inf, WarnSingularity},
                         {1.0, inf, WarnSingularity},
                         {-1.0, nanD, WarnDomain},
                         {1.5, nanD, WarnDomain},
                         {std::nextafter(1.0, 2.0), nanD, WarnDomain},
                         {-D::denorm_min(), nanD, WarnDomain},
                         {inf, nanD, WarnDomain},
                         {-inf, nanD, WarnDomain},
                         {f64(0x7FF4000000000123ull), f64(0x7FFC000000000123ull), StatusOk}});
  const float infF = F::infinity(), nanF = f32(0xFFC00000u);
  checkSpecials<float>(kS, "CdfNormInv 32f",
                       {{0.5f, 0.0f, StatusOk},
                        {0.0f, -infF, WarnSingularity},
                        {-0.0f, -infF, WarnSingularity},
                        {1.0f, infF, WarnSingularity},
                        {-1.0f, nanF, WarnDomain},
                        {1.5f, nanF, WarnDomain},
                        {-F::denorm_min(), nanF, WarnDomain},
                        {infF, nanF, WarnDomain},
                        {-infF, nanF, WarnDomain},
                        {f32(0x7FA00123u), f32(0x7FE00123u), StatusOk}});
}

// (-1, 0) reports 19 then 18 and returns 18; (0, -1) returns 19.
TEST(VmCdfNormInv, ReportsInElementOrder) {
  checkPoleDomainOrder<double>(kD, 0.0);
  checkPoleDomainOrder<float>(kS, 0.0f);
}

TEST(VmCdfNormInv, EveryEntry) {
  everyEntryMasksOnly<double>(kD, {0.75, 0.3, 0.999, 1e-5, 0.5, 0x1p-54}, {0.0, 1.0, -1.0, 1e-300, D::denorm_min(), D::quiet_NaN(), 2.0});
  everyEntryMasksOnly<float>(kS, {0.75f, 0.3f, 0.999f, 1e-5f, 0.5f, 0x1p-25f},
                    {0.0f, 1.0f, -1.0f, 1e-30f, F::denorm_min(), F::quiet_NaN(), 2.0f});
}

TEST(VmCdfNormInv, CallerModes) {
  callerModes<double>(kD, {D::denorm_min(), 1e-310, 1e-300, 1e-20, 1e-17});
  callerModes<float>(kS, {F::denorm_min(), 1e-40f, 0x1p-127f, 1e-20f, std::nextafter(0x1p-25f, 0.0f)});
  // The smallest subnormal float under denormals-are-zero, bit for bit.
  for (Unary<float> f : {kS.la, kS.ha, kS.ep}) {
    const float p = F::denorm_min();
    float y = 0;
    underState({"daz", 0x1FC0, 0x037F}, [&] { f(&p, &y, 1); });
    EXPECT_EQ(y, -14.1214266f);
  }
}

TEST(VmCdfNormInv, BuildsAgree) {
  for (const char* n : {"wyqsCdfNormInv_32f_A24", "wyqsCdfNormInv_32f_A21", "wyqsCdfNormInv_32f_A11"})
    checkBuildsAgree<float>(n, hard32());
  for (const char* n : {"wyqsCdfNormInv_64f_A53", "wyqsCdfNormInv_64f_A50", "wyqsCdfNormInv_64f_A26"})
    checkBuildsAgree<double>(n, hard64());
}

}  // namespace
