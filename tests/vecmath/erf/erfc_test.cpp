// Complementary error function (wyqsErfc, 32f at every level, the one 64f kernel in all three slots):
// accuracy against the oracle at the interval ends, the report thresholds and the forced-result bounds,
// the special and threshold values bit for bit with their status, results independent of position
// (lanes that report or take fixed results in any block), the caller's environment, argument checks,
// agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// Taken directly, not as 1 - erf(x), which in double is 0 from about 6 up, while 32f results stay
// nonzero until about 10.05.
double erfcD(double x) { return std::erfc(x); }
__float128 erfcQ(__float128 x) { return erfcq(x); }

const AccuracyRow<float> kRows32[] = {
    {"wyqsErfc_32f_A24", wyqsErfc_32f_A24, erfcD, -11.0f, 11.0f, U, 1},
    {"wyqsErfc_32f_A21", wyqsErfc_32f_A21, erfcD, -11.0f, 11.0f, U, 4},
    // Relative error for normal results only (below 9.194549560546875).
    {"wyqsErfc_32f_A11", wyqsErfc_32f_A11, erfcD, -11.0f, 9.19f, R, 0x1p-11},
};
// One row is enough for 64f: OneKernelForEvery64fSlot checks that the A50 and A26 entries return
// the same bits as A53.
const AccuracyRow<double> kRows64[] = {
    {"wyqsErfc_64f_A53", wyqsErfc_64f_A53, erfcQ, -28.0, 28.0, U, 1},
};

// Each point yields six arguments: itself, its two neighbours and their negatives. The negatives
// need their own check because erfc(-x) = 2 - erfc(x) is not a mere sign change; it rounds to 2 at
// thresholds of its own.
template <class T>
std::vector<T> hard(std::initializer_list<T> points) {
  std::vector<T> v;
  for (T b : points)
    for (T x : {b, std::nextafter(b, T(-100)), std::nextafter(b, T(100))}) v.push_back(x), v.push_back(-x);
  v.push_back(std::numeric_limits<T>::denorm_min()), v.push_back(std::numeric_limits<T>::min());
  return v;
}

TEST(VmErfc, Accuracy) {
  // The interval ends of the 32f HA and LA tables, the thresholds, the forced-2 bound.
  const auto h32 = hard<float>({0.21875f, 0.25f, 0.3125f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 10.0f, 0x1p-6f, 0.01513671875f,
                                8.5f, 9.5f, 10.5f, 9.194549560546875f, 10.054195404052734f,
                                3.8325066566467285f, 0x1p-27f});
  // The result leaves the normal range just above 26.543258454250978 and is down to the smallest
  // subnormal at 27.22601318359375.
  const auto h64 = hard<double>({0.21875, 0.25, 0.3125, 0.5, 1.0, 2.0, 3.5, 5.0, 10.0, 16.0, 20.0, 24.0,
                                 26.543243408203125, 26.543258454250978, 27.0, 27.22601318359375, 0x1p-55});
  for (const auto& r : kRows32) {
    std::vector<float> h;
    // The relative row drops arguments from 9.19 up, whose results are or soon become subnormal,
    // and subnormal arguments. Large negative ones such as -9.5 stay, since their result is 2.
    for (float x : h32)
      if (r.measure == U || (x < 9.19f && std::fabs(x) >= F::min())) h.push_back(x);
    checkAccuracy(r, h);
  }
  for (const auto& r : kRows32) checkAllFloats(r);
  for (const auto& r : kRows64) checkAccuracy(r, h64);
}

const Levels<float> kErfc32{wyqsErfc_32f_A21, wyqsErfc_32f_A24, wyqsErfc_32f_A11};
const Levels<double> kErfc64{wyqsErfc_64f_A50, wyqsErfc_64f_A53, wyqsErfc_64f_A26};

TEST(VmErfc, SpecialValues) {
  const StatusCode kUnder = WarnUnderflow;
  // Only arguments on which all three levels agree bit for bit belong here. Zeros and NaNs are
  // listed per level below, because EP treats them differently.
  checkSpecials(kErfc32, "Erfc 32f",
                {{F::infinity(), 0.0f, StatusOk}, {-F::infinity(), 2.0f, StatusOk}, {-20.0f, 2.0f, StatusOk},
                 {20.0f, 0.0f, kUnder}, {F::max(), 0.0f, kUnder}});
  std::vector<ExactCase<float>> c32;
  for (Unary<float> f : {kErfc32.la, kErfc32.ha}) {
    // The step below 2 is 2^-23, so the result becomes 2 once erfc(|x|) drops under 2^-24, about
    // 5.9604645e-8; that happens between 0xC07547CA and 0xC07547CB. At the other end 0x4120DDFB
    // and 10.054195404052734 are adjacent floats: the first still gives the smallest subnormal,
    // the second 0, and both report.
    c32.insert(c32.end(), {
        {f, "Erfc 32f", 0.0f, 1.0f, StatusOk},
        {f, "Erfc 32f", -0.0f, 1.0f, StatusOk},
        {f, "Erfc 32f", 0x1.fffffep-28f, 1.0f, StatusOk},
        {f, "Erfc 32f", F::denorm_min(), 1.0f, StatusOk},
        // 2 - erfc(3.8325066566467285) = 2 - 5.96047392e-8 rounds to the float below 2.
        {f, "Erfc 32f", f32(0xC07547CA), f32(0x3FFFFFFF), StatusOk},
        {f, "Erfc 32f", f32(0xC07547C9), f32(0x3FFFFFFF), StatusOk},
        {f, "Erfc 32f", f32(0xC07547CB), 2.0f, StatusOk},
        {f, "Erfc 32f", f32(0x4120DDFB), F::denorm_min(), kUnder},
        {f, "Erfc 32f", 10.054195404052734f, 0.0f, kUnder},
        {f, "Erfc 32f", f32(0x7F801234), f32(0x7FC01234), StatusOk},
        {f, "Erfc 32f", f32(0xFFC04321), f32(0xFFC04321), StatusOk},
    });
  }
  // The report depends on the argument, not on the computed value: at 9.194549560546875 EP returns
  // 1.17562944e-38, which is still above F::min(), and must report all the same. At zero EP is off
  // by about 2.1e-4, inside its 2^-11 bound, below 1 for 0.0f and above 1 for -0.0f.
  c32.insert(c32.end(), {
      {kErfc32.ha, "Erfc 32f HA", 9.194549560546875f, 1.17549197e-38f, kUnder},
      {kErfc32.la, "Erfc 32f LA", 9.194549560546875f, 1.17549183e-38f, kUnder},
      {kErfc32.ha, "Erfc 32f HA", 9.5f, 3.7692126e-41f, kUnder},
      {kErfc32.la, "Erfc 32f LA", 9.5f, 3.7692126e-41f, kUnder},
      {kErfc32.ep, "Erfc 32f EP", 0.0f, f32(0x3F7FF277), StatusOk},
      {kErfc32.ep, "Erfc 32f EP", -0.0f, f32(0x3F8006C4), StatusOk},
      {kErfc32.ep, "Erfc 32f EP", 9.194549560546875f, 1.17562944e-38f, kUnder},
      {kErfc32.ep, "Erfc 32f EP", f32(0x41131CDF), 1.17564709e-38f, StatusOk},
      {kErfc32.ep, "Erfc 32f EP", f32(0x7F801234), f32(0x7F801234), StatusOk},  // a signalling NaN stays
  });
  checkExactCases(c32);
  // The float below the report threshold gives a normal result without a report (HA, LA).
  for (Unary<float> f : {kErfc32.la, kErfc32.ha}) {
    // This is the float directly below 9.194549560546875. Starting y at 0 makes the check fail if
    // the kernel writes nothing.
    float x = f32(0x41131CDF), y = 0;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_GE(y, F::min());
  }
  // Unlike the normal distribution function, erfc reports underflow for subnormal results too, not
  // only for 0. At 26.543258454250978 the result is still just above D::min() and gives StatusOk;
  // the next double falls below it and reports. Infinity gives an exact 0 without a report.
  checkSpecials(kErfc64, "Erfc 64f",
                {{0.0, 1.0, StatusOk},
                 {-0.0, 1.0, StatusOk},
                 {0x1.fffffffffffffp-56, 1.0, StatusOk},
                 {D::denorm_min(), 1.0, StatusOk},
                 {D::infinity(), 0.0, StatusOk},
                 {-D::infinity(), 2.0, StatusOk},
                 {-27.22601318359375, 2.0, StatusOk},
                 {26.543258454250978, 2.2250738585076055e-308, StatusOk},
                 {std::nextafter(26.543258454250978, 30.0), 2.2250738585071856e-308, kUnder},
                 {27.22601318359375, D::denorm_min(), kUnder},
                 {27.226028442382812, 0.0, kUnder},
                 {1e300, 0.0, kUnder},
                 {f64(0x7FF0000000000001), f64(0x7FF8000000000001), StatusOk},
                 {f64(0xFFF0000000000001), f64(0xFFF8000000000001), StatusOk}});
  for (Unary<double> f : {kErfc64.la, kErfc64.ha, kErfc64.ep}) {
    double x = 27.0, y = 0;
    EXPECT_EQ(f(&x, &y, 1), kUnder);
    // The expected value has six digits, so the tolerance allows two steps of the smallest
    // subnormal instead of asking for equal bits.
    EXPECT_NEAR(y, 5.23705e-319, 1e-323);
  }
}

// The three 64f entries are one kernel.
TEST(VmErfc, OneKernelForEvery64fSlot) {
  // The range runs past both ends, so the comparison covers the fixed results 2 and 0 and the
  // reporting arguments between.
  auto x = sweepArguments<double>(-30.0, 30.0, 4099, 11);
  std::vector<double> a(x.size()), b(x.size()), c(x.size());
  const int32_t n = static_cast<int32_t>(x.size());
  EXPECT_EQ(wyqsErfc_64f_A50(x.data(), a.data(), n), wyqsErfc_64f_A53(x.data(), b.data(), n));
  wyqsErfc_64f_A26(x.data(), c.data(), n);
  EXPECT_TRUE(equalBits(a.data(), b.data(), x.size()));
  EXPECT_TRUE(equalBits(a.data(), c.data(), x.size()));
}

template <class T>
std::vector<T> ordinary() {
  Rng r(3);
  std::vector<T> v;
  // If unit() lies in [0, 1), these fall between -3.6 and 8.4, where no level reports and the
  // result is not yet forced to 2 or 0. Those cases come from the special lists.
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.3) * 12));
  return v;
}

TEST(VmErfc, ResultsIndependentOfPositionAndEnvironment) {
  // 9.5 and 10 give subnormal results with a report, 10.054195404052734 and 12 give 0 with a
  // report, and -3.8325066566467285 is the last argument before the result becomes 2.
  const std::vector<float> s32 = {0.0f, -0.0f, F::infinity(), -F::infinity(), F::quiet_NaN(), 9.5f, 10.0f,
                                  10.054195404052734f, 12.0f, -12.0f, -3.8325066566467285f, F::max()};
  // 26.6 and 27 report with a subnormal result and 30 with 0, while 26.543258454250978 is the last
  // argument that does not report.
  const std::vector<double> s64 = {0.0, -0.0, D::infinity(), -D::infinity(), D::quiet_NaN(), 26.6, 27.0, 30.0,
                                   -30.0, 26.543258454250978, D::max()};
  checkEveryEntry<float>({&kErfc32}, ordinary<float>(), s32);
  checkEveryEntry<double>({&kErfc64}, ordinary<double>(), s64);
}

TEST(VmErfc, BuildsAgree) {
  auto x32 = sweepArguments<float>(-12.0f, 12.0f, 1031, 5);
  auto x64 = sweepArguments<double>(-30.0, 30.0, 1031, 6);
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  // With its single row this compares the builds of the A53 entry only.
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
