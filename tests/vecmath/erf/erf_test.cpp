// Error function (wyqsErf, 32f and 64f at every level): accuracy against the oracle over the whole range
// and at the grid, clamp and threshold points, the special values bit for bit, oddness, results
// independent of position, length, aliasing and the caller's environment, argument checks, agreement of
// the builds.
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

double erfD(double x) { return std::erf(x); }
__float128 erfQ(__float128 x) { return erfq(x); }

const AccuracyRow<float> kRows32[] = {
    {"wyqsErf_32f_A24", wyqsErf_32f_A24, erfD, -5.0f, 5.0f, U, 1},
    {"wyqsErf_32f_A21", wyqsErf_32f_A21, erfD, -5.0f, 5.0f, U, 4},
    {"wyqsErf_32f_A11", wyqsErf_32f_A11, erfD, F::min(), 5.0f, R, 0x1p-11},
};
const AccuracyRow<double> kRows64[] = {
    {"wyqsErf_64f_A53", wyqsErf_64f_A53, erfQ, -7.0, 7.0, U, 1},
    {"wyqsErf_64f_A50", wyqsErf_64f_A50, erfQ, -7.0, 7.0, U, 4},
    {"wyqsErf_64f_A26", wyqsErf_64f_A26, erfQ, D::min(), 7.0, R, 0x1p-26},
};

// Grid steps around 3.5 (where the HA kernels leave the expansion around 0), the clamp points, the cuts
// of the squared step, values next to grid points and midpoints, subnormals; both signs.
template <class T>
std::vector<T> hard(T step, T clamp, std::initializer_list<T> tiny) {
  std::vector<T> v;
  auto near = [&](T b) {
    for (T x : {b, std::nextafter(b, T(0)), std::nextafter(b, T(10))}) v.push_back(x), v.push_back(-x);
  };
  for (int k = 1; k <= 8; ++k) near(T(k) * step), near((T(k) + T(0.5)) * step);
  near(clamp);
  near(clamp - step / 2);
  for (T t : tiny) near(t);
  near(std::numeric_limits<T>::denorm_min());
  near(std::numeric_limits<T>::min());
  near(T(1)), near(T(2)), near(T(0.5));
  v.push_back(T(1e-30)), v.push_back(sizeof(T) == 8 ? T(1e-310) : T(1e-40));
  return v;
}

// The relative measure of the EP rows holds for normal results (a subnormal result is rounded to its
// absolute ulp, as the ulp rows measure it); their domain is the positive half, erf being odd bit for bit.
template <class T>
std::vector<T> normalOnly(std::vector<T> v) {
  std::vector<T> w;
  for (T x : v)
    if (std::fabs(x) >= std::numeric_limits<T>::min()) w.push_back(x);
  return w;
}

TEST(VmErf, Accuracy) {
  const auto h32 = hard<float>(1.0f / 256, 3.9296875f, {0x1p-48f, 0x1p-32f});
  const auto h64 = hard<double>(1.0 / 128, 5.9921875, {0x1p-256});
  for (const auto& r : kRows32) checkAccuracy(r, r.measure == R ? normalOnly(h32) : h32);
  for (const auto& r : kRows32) checkAllFloats(r);
  for (const auto& r : kRows64) checkAccuracy(r, r.measure == R ? normalOnly(h64) : h64);
  // Near zero in a row of its own: the expansion around r = 0 and its thresholds.
  for (const auto& r : kRows64) {
    AccuracyRow<double> small = r;
    small.lo = r.measure == R ? D::min() : -0.0625, small.hi = 0.0625;
    checkAccuracy(small, r.measure == R ? normalOnly(h64) : h64, 2);
  }
}

const Levels<float> kErf32{wyqsErf_32f_A21, wyqsErf_32f_A24, wyqsErf_32f_A11};
const Levels<double> kErf64{wyqsErf_64f_A50, wyqsErf_64f_A53, wyqsErf_64f_A26};

TEST(VmErf, SpecialValues) {
  checkSpecials(kErf32, "Erf 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {F::infinity(), 1.0f, StatusOk},
                 {-F::infinity(), -1.0f, StatusOk},
                 {3.9296875f, 1.0f, StatusOk},
                 {-3.9296875f, -1.0f, StatusOk},
                 {100.0f, 1.0f, StatusOk},
                 {-F::max(), -1.0f, StatusOk},
                 // NaNs: quieted, sign and payload kept.
                 {f32(0x7F801234), f32(0x7FC01234), StatusOk},
                 {f32(0xFFC04321), f32(0xFFC04321), StatusOk}});
  checkSpecials(kErf64, "Erf 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {D::infinity(), 1.0, StatusOk},
                 {-D::infinity(), -1.0, StatusOk},
                 {5.9921875, 1.0, StatusOk},
                 {-5.9921875, -1.0, StatusOk},
                 {1e300, 1.0, StatusOk},
                 {f64(0x7FF0000000001234), f64(0x7FF8000000001234), StatusOk},
                 {f64(0xFFF8000000004321), f64(0xFFF8000000004321), StatusOk}});
  // Subnormal arguments are not flushed: 1e-310 gives 1.1283791670955e-310 at every level.
  for (Unary<double> f : {kErf64.la, kErf64.ha, kErf64.ep}) {
    double x = 1e-310, y = 0;
    ASSERT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_NEAR(y, 1.1283791670955126e-310, D::denorm_min());
  }
}

// erf is odd bit for bit at every level.
TEST(VmErf, Odd) {
  auto x = sweepArguments<double>(0.0, 8.0, 4099, 11);
  std::vector<double> neg(x.size()), a(x.size()), b(x.size());
  for (size_t i = 0; i < x.size(); ++i) neg[i] = -x[i];
  const int32_t n = static_cast<int32_t>(x.size());
  for (Unary<double> f : {kErf64.la, kErf64.ha, kErf64.ep}) {
    f(x.data(), a.data(), n);
    f(neg.data(), b.data(), n);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(-a[i], b[i]) << x[i];
  }
  auto y = sweepArguments<float>(0.0f, 8.0f, 4099, 12);
  std::vector<float> negF(y.size()), p(y.size()), q(y.size());
  for (size_t i = 0; i < y.size(); ++i) negF[i] = -y[i];
  for (Unary<float> f : {kErf32.la, kErf32.ha, kErf32.ep}) {
    f(y.data(), p.data(), n);
    f(negF.data(), q.data(), n);
    for (size_t i = 0; i < y.size(); ++i) ASSERT_EQ(-p[i], q[i]) << y[i];
  }
}

template <class T>
std::vector<T> ordinary() {
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.5) * 9));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  return {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(), L::max(), -L::max()};
}

TEST(VmErf, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({&kErf32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kErf64}, ordinary<double>(), specials<double>());
}

TEST(VmErf, BuildsAgree) {
  auto x32 = sweepArguments<float>(-6.0f, 6.0f, 1031, 5);
  auto x64 = sweepArguments<double>(-8.0, 8.0, 1031, 6);
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
