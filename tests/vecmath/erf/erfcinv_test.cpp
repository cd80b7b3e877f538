// Inverse complementary error function (wyqsErfcInv, 32f and 64f at every level): accuracy against Newton
// on __float128 erfc over the whole domain and the hard arguments (the central-range ends, the row
// bounds, next to 1 and 2, the far tail down to the smallest subnormal), the worked values and special
// values bit for bit, the reports in element order, the environment (64f: the caller's rounding and
// denormal modes stay), results independent of position, and agreement of the builds.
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

const Levels<float> kS{wyqsErfcInv_32f_A21, wyqsErfcInv_32f_A24, wyqsErfcInv_32f_A11};
const Levels<double> kD{wyqsErfcInv_64f_A50, wyqsErfcInv_64f_A53, wyqsErfcInv_64f_A26};

__float128 exact(__float128 x, __float128 seed) { return erfcinvQ(x, seed); }

std::vector<double> hard64() {
  std::vector<double> v = {D::denorm_min(), 1e-310, D::min(), 1e-300, 1e-20, 1e-10, 1.1e-7, 0.1, 0.5, 1.0, 1.5};
  for (double b : {0x1p-53, 0x1p-52, 1.0, 2.0 - 0x1p-52, 0.875, 0.625, 1.125, 0x1p-1000, 1.25 * 0x1p-53})
    withNeighbours(v, b);
  v.push_back(std::nextafter(2.0, 0.0));
  return v;
}
std::vector<float> hard32() {
  std::vector<float> v = {F::denorm_min(), 1e-40f, F::min(), 1e-20f, 1e-10f, 0.1f, 0.5f, 1.0f, 1.5f};
  for (float b : {0x1p-24f, 0x1p-23f, 1.0f, 2.0f - 0x1p-23f, 0.9375f, 1.0625f, 1.125f * 0x1p-24f}) withNeighbours(v, b);
  v.push_back(std::nextafter(2.0f, 0.0f));
  return v;
}

// The bounds: 64f HA and EP and the tails as designed; the float HA bound is the half unit plus the
// evaluation's last roundings (about 2^-34 relative); 64f LA and the float LA and EP bounds are the
// largest errors these fits reach over dense sweeps (their roundings of x - 1, of c0 and of the product;
// the float EP rows' own minimax limit of 6.64e-5 on the interval starting at 0.5).
TEST(VmErfcInv, Accuracy) {
  checkLevels<double>(argumentsWith(D::denorm_min(), std::nextafter(2.0, 0.0), hard64()), exact,
                      {{"wyqsErfcInv_64f_A53", kD.ha, U, 1}, {"wyqsErfcInv_64f_A50", kD.la, U, 2.5},
                       {"wyqsErfcInv_64f_A26", kD.ep, R, 7.3e-9}});
  checkLevels<float>(argumentsWith(F::denorm_min(), std::nextafter(2.0f, 0.0f), hard32()), exact,
                     {{"wyqsErfcInv_32f_A24", kS.ha, U, 0.502}, {"wyqsErfcInv_32f_A21", kS.la, U, 2.9},
                      {"wyqsErfcInv_32f_A11", kS.ep, R, 6.66e-5}});
  // The central range alone, where the bounds are stated (the sweep above mostly samples the tails).
  checkLevels<double>(argumentsWith(0x1p-53, std::nextafter(2.0, 0.0), {}, 1 << 14), exact,
                      {{"wyqsErfcInv_64f_A53 central", kD.ha, U, 1}, {"wyqsErfcInv_64f_A50 central", kD.la, U, 2.5},
                       {"wyqsErfcInv_64f_A26 central", kD.ep, R, 7.3e-9}});
  checkLevels<float>(argumentsWith(0x1.000002p-24f, std::nextafter(2.0f, 0.0f), {}, 1 << 15), exact,
                     {{"wyqsErfcInv_32f_A24 central", kS.ha, U, 0.502}, {"wyqsErfcInv_32f_A21 central", kS.la, U, 2.9},
                      {"wyqsErfcInv_32f_A11 central", kS.ep, R, 6.66e-5}});
}

TEST(VmErfcInv, WorkedValues) {
  std::vector<ExactCase<double>> d = {
      {kD.ha, "HA", 0.5, 0.4769362762044699, StatusOk},
      {kD.ha, "HA", 1.5, -0.4769362762044699, StatusOk},
      {kD.ha, "HA", 0.1, 1.163087153676674, StatusOk},
      // 2^-53 is central, the double below it goes to the tail: the same result.
      {kD.ha, "HA", 0x1p-53, 5.8635847487551676, StatusOk},
      {kD.ha, "HA", std::nextafter(0x1p-53, 0.0), 5.8635847487551676, StatusOk},
      {kD.ha, "HA", 2.0 - 0x1p-52, -5.805018683193453, StatusOk},
      {kD.ha, "HA", 0x1p-52, 5.805018683193453, StatusOk},
  };
  for (Unary<double> f : {kD.la, kD.ha, kD.ep}) {
    d.push_back({f, "tail", 1e-20, 6.601580622355143, StatusOk});
    d.push_back({f, "tail", D::denorm_min(), 27.21329321081295, StatusOk});
  }
  checkExactCases(d);
  std::vector<ExactCase<float>> s;
  for (Unary<float> f : {kS.la, kS.ha, kS.ep}) {
    s.push_back({f, "2^-24", 0x1p-24f, f32(0x407547CBu), StatusOk});
    s.push_back({f, "denorm_min", F::denorm_min(), f32(0x4120513Eu), StatusOk});
  }
  checkExactCases(s);
  // Next to 2 the result is the negative of the one next to 0, bit for bit.
  for (Unary<float> f : {kS.la, kS.ha, kS.ep}) {
    const float x[2] = {2.0f - 0x1p-23f, 0x1p-23f};
    float y[2];
    ASSERT_EQ(f(x, y, 2), StatusOk);
    EXPECT_EQ(y[0], -y[1]);
  }
  for (Unary<double> f : {kD.la, kD.ha, kD.ep}) {
    const double x[2] = {2.0 - 0x1p-52, 0x1p-52};
    double y[2];
    ASSERT_EQ(f(x, y, 2), StatusOk);
    EXPECT_EQ(y[0], -y[1]);
  }
}

TEST(VmErfcInv, SpecialValues) {
  const double inf = D::infinity();
  const double nanD = f64(0xFFF8000000000000ull);
  checkSpecials<double>(kD, "ErfcInv 64f",
                        {{1.0, -0.0, StatusOk},
                         {0.0, inf, WarnSingularity},
                         {-0.0, inf, WarnSingularity},
                         {2.0, -inf, WarnSingularity},
                         {-1.0, nanD, WarnDomain},
                         {2.5, nanD, WarnDomain},
                         {std::nextafter(2.0, 3.0), nanD, WarnDomain},
                         {-D::denorm_min(), nanD, WarnDomain},
                         {inf, nanD, WarnDomain},
                         {-inf, nanD, WarnDomain},
                         {f64(0x7FF4000000000123ull), f64(0x7FFC000000000123ull), StatusOk},
                         {f64(0xFFF0000000000001ull), f64(0xFFF8000000000001ull), StatusOk}});
  const float infF = F::infinity();
  const float nanF = f32(0xFFC00000u);
  checkSpecials<float>(kS, "ErfcInv 32f",
                       {{1.0f, 0.0f, StatusOk},
                        {0.0f, infF, WarnSingularity},
                        {-0.0f, infF, WarnSingularity},
                        {2.0f, -infF, WarnSingularity},
                        {-1.0f, nanF, WarnDomain},
                        {2.5f, nanF, WarnDomain},
                        {-F::denorm_min(), nanF, WarnDomain},
                        {infF, nanF, WarnDomain},
                        {-infF, nanF, WarnDomain},
                        {f32(0x7FA00123u), f32(0x7FE00123u), StatusOk}});
}

// (-1, 0) reports 19 then 18 and returns 18; (0, -1) returns 19.
TEST(VmErfcInv, ReportsInElementOrder) {
  checkPoleDomainOrder<double>(kD, 0.0);
  checkPoleDomainOrder<float>(kS, 0.0f);
}

TEST(VmErfcInv, EveryEntry) {
  const std::vector<double> ordD = {0.75, 0.3, 1.7, 1e-5, 1.999, 0.999, 1.0, 0x1p-53};
  const std::vector<double> speD = {0.0, 2.0, -1.0, 1e-300, D::denorm_min(), D::quiet_NaN(), 3.0};
  const std::vector<float> ordS = {0.75f, 0.3f, 1.7f, 1e-5f, 1.999f, 0.999f, 1.0f};
  const std::vector<float> speS = {0.0f, 2.0f, -1.0f, 1e-30f, 0x1p-24f, F::denorm_min(), F::quiet_NaN(), 3.0f};
  everyEntryMasksOnly<double>(kD, ordD, speD);
  checkEveryEntry<float>({&kS}, ordS, speS);
}

// The 64f kernels keep the caller's rounding and denormal modes.
TEST(VmErfcInv, CallerModes) { callerModes<double>(kD, {D::denorm_min(), 1e-310, 1e-300, 1e-20, 1e-17}); }

TEST(VmErfcInv, BuildsAgree) {
  checkBuildsAgree<float>("wyqsErfcInv_32f_A24", hard32());
  checkBuildsAgree<float>("wyqsErfcInv_32f_A21", hard32());
  checkBuildsAgree<float>("wyqsErfcInv_32f_A11", hard32());
  checkBuildsAgree<double>("wyqsErfcInv_64f_A53", hard64());
  checkBuildsAgree<double>("wyqsErfcInv_64f_A50", hard64());
  checkBuildsAgree<double>("wyqsErfcInv_64f_A26", hard64());
}

}  // namespace
