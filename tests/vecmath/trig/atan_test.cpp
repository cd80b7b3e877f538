// Arctangents (wyqsAtan, 32f and 64f at every level): accuracy against the oracle, the special values and
// the interval bounds bit for bit, results independent of position, length, aliasing and the caller's
// environment, argument checks, and agreement of the builds.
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

double atanD(double x) { return std::atan(x); }
__float128 atanQ(__float128 x) { return atanq(x); }

const AccuracyRow<float> kRows32[] = {
    {"wyqsAtan_32f_A24", wyqsAtan_32f_A24, atanD, -F::max(), F::max(), U, 1},
    {"wyqsAtan_32f_A21", wyqsAtan_32f_A21, atanD, -F::max(), F::max(), U, 4},
    {"wyqsAtan_32f_A11", wyqsAtan_32f_A11, atanD, -F::max(), F::max(), R, 0x1p-11},
};
const AccuracyRow<double> kRows64[] = {
    {"wyqsAtan_64f_A53", wyqsAtan_64f_A53, atanQ, -D::max(), D::max(), U, 1},
    {"wyqsAtan_64f_A50", wyqsAtan_64f_A50, atanQ, -D::max(), D::max(), U, 1},
    {"wyqsAtan_64f_A26", wyqsAtan_64f_A26, atanQ, -D::max(), D::max(), R, 0x1p-26},
};

// The interval bounds of the HA kernels and their neighbours, |x| = 1, the ends of the range.
std::vector<float> hard32() {
  std::vector<float> v = {1.0f, F::max(), F::min(), F::denorm_min(), 1e-30f, 1e30f};
  for (float b : {0.4375f, 0x1.70a3d8p-1f, 0x1.251eb8p+1f, 1.0f})
    for (float x : {b, std::nextafter(b, 0.0f), std::nextafter(b, 4.0f)}) v.push_back(x), v.push_back(-x);
  return v;
}
std::vector<double> hard64() {
  std::vector<double> v = {1.0, D::max(), D::min(), D::denorm_min(), 1e-300, 1e300, 3.4028235677973366e38};
  for (double b : {0.4375, 0.6875, 1.1875, 2.4375, 1.0})
    for (double x : {b, std::nextafter(b, 0.0), std::nextafter(b, 4.0), b + 0x1p-22, b + 0x1p-20})
      v.push_back(x), v.push_back(-x);
  return v;
}

TEST(VmAtan, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmAtan, Accuracy) {
  for (const auto& r : kRows32) checkAccuracy(r, hard32());
  for (const auto& r : kRows64) checkAccuracy(r, hard64());
  // Small arguments in their own row: the random sweep over the whole range holds few of them.
  for (const auto& r : kRows64) {
    AccuracyRow<double> small = r;
    small.lo = -4.0, small.hi = 4.0;
    checkAccuracy(small, hard64(), 2);
  }
}

const Levels<float> kAtan32{wyqsAtan_32f_A21, wyqsAtan_32f_A24, wyqsAtan_32f_A11};
const Levels<double> kAtan64{wyqsAtan_64f_A50, wyqsAtan_64f_A53, wyqsAtan_64f_A26};

TEST(VmAtan, SpecialValues) {
  const float halfPiF = f32(0x3FC90FDB);
  const double halfPiD = f64(0x3FF921FB54442D18);
  const float qnF = f32(0x7FC01234);
  checkSpecials(kAtan32, "Atan 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {F::infinity(), halfPiF, StatusOk},
                 {-F::infinity(), -halfPiF, StatusOk},
                 {f32(0x7F801234), qnF, StatusOk},
                 {qnF, qnF, StatusOk}});
  checkSpecials(kAtan64, "Atan 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {D::infinity(), halfPiD, StatusOk},
                 {-D::infinity(), -halfPiD, StatusOk}});
  // A NaN comes out quiet: HA keeps it as it is; EP gives its reciprocal estimate's NaN, x through float
  // (the payload bits below the float's lost), with the sign inverted by t = -1/x.
  const double qn = f64(0x7FF8000000004321);
  checkExactCases<double>({{wyqsAtan_64f_A50, "Atan 64f HA", qn, qn, StatusOk},
                           {wyqsAtan_64f_A26, "Atan 64f EP", qn, f64(0xFFF8000000000000), StatusOk},
                           {wyqsAtan_64f_A26, "Atan 64f EP", f64(0x7FF8AC23EE343EFF), f64(0xFFF8AC23E0000000), StatusOk},
                           {wyqsAtan_64f_A26, "Atan 64f EP", f64(0xFFF4000020000001), f64(0x7FFC000020000000), StatusOk}});
  // The smallest arguments: LA and HA give x itself, EP its leading coefficient times x; 1e300 and the
  // values beyond the float range reach +-pi/2 at EP (the float estimate of their reciprocal is 0).
  const float sub = F::denorm_min() * 1000;
  checkExactCases<float>({{wyqsAtan_32f_A21, "Atan 32f LA", sub, sub, StatusOk},
                          {wyqsAtan_32f_A24, "Atan 32f HA", -sub, -sub, StatusOk},
                          {wyqsAtan_32f_A11, "Atan 32f EP", 1e-20f, 0.999967813f * 1e-20f, StatusOk}});
  const double subD = D::denorm_min() * 1000;
  checkExactCases<double>({{wyqsAtan_64f_A50, "Atan 64f HA", subD, subD, StatusOk},
                           {wyqsAtan_64f_A26, "Atan 64f EP", 1e-200, 0.99999999759644054 * 1e-200, StatusOk},
                           {wyqsAtan_64f_A26, "Atan 64f EP", 1e300, halfPiD, StatusOk},
                           {wyqsAtan_64f_A26, "Atan 64f EP", -1e300, -halfPiD, StatusOk}});
}

// The arctangent is odd bit for bit at every level, and A50 and A53 are one kernel.
TEST(VmAtan, OddAndOneKernelForA50AndA53) {
  auto x = sweepArguments<double>(0.0, D::max(), 4099, 11);
  std::vector<double> neg(x.size()), a(x.size()), b(x.size()), c(x.size());
  for (size_t i = 0; i < x.size(); ++i) neg[i] = -x[i];
  const int32_t n = static_cast<int32_t>(x.size());
  for (Unary<double> f : {wyqsAtan_64f_A50, wyqsAtan_64f_A53, wyqsAtan_64f_A26}) {
    f(x.data(), a.data(), n);
    f(neg.data(), b.data(), n);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(-a[i], b[i]) << x[i];
  }
  wyqsAtan_64f_A50(x.data(), a.data(), n);
  wyqsAtan_64f_A53(x.data(), c.data(), n);
  EXPECT_TRUE(equalBits(a.data(), c.data(), x.size()));
  auto y = sweepArguments<float>(0.0f, F::max(), 4099, 12);
  std::vector<float> negF(y.size()), p(y.size()), q(y.size());
  for (size_t i = 0; i < y.size(); ++i) negF[i] = -y[i];
  for (Unary<float> f : {wyqsAtan_32f_A21, wyqsAtan_32f_A24, wyqsAtan_32f_A11}) {
    f(y.data(), p.data(), static_cast<int32_t>(y.size()));
    f(negF.data(), q.data(), static_cast<int32_t>(y.size()));
    for (size_t i = 0; i < y.size(); ++i) ASSERT_EQ(-p[i], q[i]) << y[i];
  }
}

template <class T>
std::vector<T> ordinary() {
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.5) * 8));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  return {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(), L::max(), -L::max()};
}

TEST(VmAtan, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({&kAtan32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kAtan64}, ordinary<double>(), specials<double>());
}

// NaNs of either sign, quiet and signalling, with payload bits high and low (narrowing a double to float
// keeps only the high ones), spread over the lanes of the sweep.
template <class T>
void withNanPayloads(std::vector<T>& x) {
  const std::vector<T> nans = sizeof(T) == 4
      ? std::vector<T>{T(f32(0x7FC12345)), T(f32(0xFFC00001)), T(f32(0x7FA00000)), T(f32(0xFF812345))}
      : std::vector<T>{T(f64(0x7FF8AC23EE343EFF)), T(f64(0xFFF8B2A6C4A23033)), T(f64(0x7FF0000000000001)),
                       T(f64(0xFFF4000000000000)), T(f64(0x7FF800000000ABCD)), T(f64(0xFFFFFFFFFFFFFFFF))};
  for (size_t i = 0, at = 1; i < 3 * nans.size(); ++i, at += 7) x.insert(x.begin() + at, nans[i % nans.size()]);
}

TEST(VmAtan, BuildsAgree) {
  auto x32 = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  auto x64 = sweepArguments<double>(-D::max(), D::max(), 1031, 6);
  withNanPayloads(x32);
  withNanPayloads(x64);
  // The estimate-based kernels agree only where every build runs on the same processor, as here.
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
