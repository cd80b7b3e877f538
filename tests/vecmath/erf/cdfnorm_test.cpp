// Normal distribution function (wyqsCdfNorm, 32f and 64f at every level): accuracy against the oracle
// over the whole range and at the T and U values, the special and worked values bit for bit with their
// status, results independent of position, length, aliasing and the caller's environment, argument
// checks, agreement of the builds.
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

// Going through erfc instead of (1 + erf) / 2 keeps relative accuracy in the lower tail, where
// that sum would cancel to zero. Double is enough for the 32f rows: one float ulp spans at least
// 2^29 double ulps.
double phiD(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
// In the lower tail a relative error in the argument grows by about x * x, roughly 1500 times at
// -38.5, so the division by sqrt(2) is done in quad precision as well.
__float128 phiQ(__float128 x) { return erfcq(-x / sqrtq(__float128(2))) / 2; }

const AccuracyRow<float> kRows32[] = {
    {"wyqsCdfNorm_32f_A24", wyqsCdfNorm_32f_A24, phiD, -15.0f, 15.0f, U, 1},
    {"wyqsCdfNorm_32f_A21", wyqsCdfNorm_32f_A21, phiD, -15.0f, 15.0f, U, 4},
    // Relative error for normal results (from about -12.95 up).
    {"wyqsCdfNorm_32f_A11", wyqsCdfNorm_32f_A11, phiD, -12.9f, 15.0f, R, 0x1p-11},
};
// The EP row starts at -37.5 because results turn subnormal near -37.5194, where a relative bound
// no longer holds.
const AccuracyRow<double> kRows64[] = {
    {"wyqsCdfNorm_64f_A53", wyqsCdfNorm_64f_A53, phiQ, -39.0, 39.0, U, 1},
    {"wyqsCdfNorm_64f_A50", wyqsCdfNorm_64f_A50, phiQ, -39.0, 39.0, U, 4},
    {"wyqsCdfNorm_64f_A26", wyqsCdfNorm_64f_A26, phiQ, -37.5, 39.0, R, 0x1p-26},
};

// The last arguments with a nonzero result: the exact value is about half the smallest subnormal
// and rounds up to it. One step further down gives 0 with WarnUnderflow.
constexpr float kT32 = -14.170185089111328f;
constexpr double kT64 = -38.485408335567335;

// Each point goes in with its neighbour on either side. Without subnormalResults, arguments at or
// below the cut are dropped: -13.0f gives the subnormal 0x00429C2A, so the 32f EP row must not see
// it.
template <class T>
std::vector<T> hard(std::initializer_list<T> points, bool subnormalResults) {
  std::vector<T> v;
  for (T b : points)
    for (T x : {b, std::nextafter(b, T(-100)), std::nextafter(b, T(100))})
      if (subnormalResults || x > T(sizeof(T) == 4 ? -12.9 : -37.5)) v.push_back(x);
  return v;
}

TEST(VmCdfNorm, Accuracy) {
  for (const auto& r : kRows32)
    checkAccuracy(r, hard<float>({kT32, -13.0f, 5.41998291015625f, 5.42f, 14.171875f, 14.1875f, -14.171875f, 1.0f,
                                  -1.0f, 0x1p-48f, 0x1p-32f, 0.0078125f, 0.015625f},
                                 r.measure == U));
  for (const auto& r : kRows32) checkAllFloats(r);
  for (const auto& r : kRows64)
    checkAccuracy(r, hard<double>({kT64, -37.6, -37.5193793471445, 8.292361075813595, 8.29, 8.3, 38.4921875, 38.5,
                                   -38.4921875, 1.0, -1.0, 0x1p-128, 0x1p-70, 0.0078125},
                                  r.measure == U));
}

// The slots are filled in the order la, ha, ep, unlike the rows above, which start with the most
// accurate level.
const Levels<float> kCdf32{wyqsCdfNorm_32f_A21, wyqsCdfNorm_32f_A24, wyqsCdfNorm_32f_A11};
const Levels<double> kCdf64{wyqsCdfNorm_64f_A50, wyqsCdfNorm_64f_A53, wyqsCdfNorm_64f_A26};

TEST(VmCdfNorm, SpecialValues) {
  const StatusCode kUnder = WarnUnderflow;
  // Underflow is reported only when a finite argument gives 0. The limit at -infinity is exact,
  // and the subnormal results at kT32 and -13 come without a report.
  checkSpecials(kCdf32, "CdfNorm 32f",
                {{0.0f, 0.5f, StatusOk},
                 {-0.0f, 0.5f, StatusOk},
                 {F::denorm_min(), 0.5f, StatusOk},
                 {-1e-30f, 0.5f, StatusOk},
                 {F::infinity(), 1.0f, StatusOk},
                 {14.1875f, 1.0f, StatusOk},
                 {5.42f, 1.0f, StatusOk},
                 {-F::infinity(), 0.0f, StatusOk},
                 {-20.0f, 0.0f, kUnder},
                 {-F::max(), 0.0f, kUnder},
                 {kT32, F::denorm_min(), StatusOk},
                 {std::nextafter(kT32, -20.0f), 0.0f, kUnder},
                 {-13.0f, f32(0x00429C2A), StatusOk},
                 {f32(0xFF800001), f32(0xFFC00001), StatusOk},
                 {f32(0x7FC01234), f32(0x7FC01234), StatusOk}});
  // Near 1 the result rounds to 1 once the upper tail is below 2^-25, which happens at about
  // 5.4199834. This argument lies just under that, so LA and HA must give the float below 1, while
  // EP may already give 1.
  checkExactCases<float>({{kCdf32.la, "CdfNorm 32f LA", 5.41998291015625f, f32(0x3F7FFFFF), StatusOk},
                          {kCdf32.ha, "CdfNorm 32f HA", 5.41998291015625f, f32(0x3F7FFFFF), StatusOk},
                          {kCdf32.ep, "CdfNorm 32f EP", 5.41998291015625f, 1.0f, StatusOk}});
  checkSpecials(kCdf64, "CdfNorm 64f",
                {{0.0, 0.5, StatusOk},
                 {-0.0, 0.5, StatusOk},
                 {D::denorm_min(), 0.5, StatusOk},
                 {D::infinity(), 1.0, StatusOk},
                 {38.5, 1.0, StatusOk},
                 {8.3, 1.0, StatusOk},
                 {8.29, 0.99999999999999989, StatusOk},
                 {1.0, 0.8413447460685429, StatusOk},
                 {-1.0, 0.15865525393145705, StatusOk},
                 {-D::infinity(), 0.0, StatusOk},
                 {-40.0, 0.0, kUnder},
                 {kT64, D::denorm_min(), StatusOk},
                 {std::nextafter(kT64, -40.0), 0.0, kUnder},
                 {f64(0xFFF0000000000001), f64(0xFFF8000000000001), StatusOk}});
  // A subnormal result, where EP differs from the other levels by about 1.2e-10 relative and so
  // needs its own expected value.
  checkExactCases<double>({{kCdf64.la, "CdfNorm 64f LA", -37.6, 1.074811249587044e-309, StatusOk},
                           {kCdf64.ha, "CdfNorm 64f HA", -37.6, 1.074811249587044e-309, StatusOk},
                           {kCdf64.ep, "CdfNorm 64f EP", -37.6, 1.07481124971744e-309, StatusOk}});
}

template <class T>
std::vector<T> ordinary() {
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.6) * 20));
  return v;
}

TEST(VmCdfNorm, ResultsIndependentOfPositionAndEnvironment) {
  // These mix lanes with fixed results, lanes that report (-20 and -max) and subnormal results
  // without a report (kT32 and -13).
  const std::vector<float> s32 = {0.0f, -0.0f, F::infinity(), -F::infinity(), F::quiet_NaN(), kT32, -20.0f, -13.0f,
                                  F::max(), -F::max()};
  const std::vector<double> s64 = {0.0, -0.0, D::infinity(), -D::infinity(), D::quiet_NaN(), kT64, -40.0, -37.6,
                                   D::max(), -D::max()};
  checkEveryEntry<float>({&kCdf32}, ordinary<float>(), s32);
  checkEveryEntry<double>({&kCdf64}, ordinary<double>(), s64);
}

TEST(VmCdfNorm, BuildsAgree) {
  // Both ranges reach beyond the arguments where the result becomes 0 or 1, so the builds are also
  // compared on those fixed results.
  auto x32 = sweepArguments<float>(-16.0f, 16.0f, 1031, 5);
  auto x64 = sweepArguments<double>(-40.0, 40.0, 1031, 6);
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
