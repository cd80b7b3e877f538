// Hyperbolic tangents and their inverses (wyqsTanh, wyqsAtanh, 32f and 64f at every level): accuracy
// against the oracle over the interval rows, the saturation points and next to +-1, the reference
// values and special values bit for bit with their status, the report order of Atanh, results
// independent of position, length, aliasing and the caller's environment, and agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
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

double tanhD(double x) { return std::tanh(x); }
double atanhD(double x) { return std::atanh(x); }
__float128 tanhQ(__float128 x) { return tanhq(x); }
__float128 atanhQ(__float128 x) { return atanhq(x); }

const AccuracyRow<float> kTanh32[] = {
    {"wyqsTanh_32f_A24", wyqsTanh_32f_A24, tanhD, -F::max(), F::max(), U, 1},
    {"wyqsTanh_32f_A21", wyqsTanh_32f_A21, tanhD, -F::max(), F::max(), U, 4},
    {"wyqsTanh_32f_A11", wyqsTanh_32f_A11, tanhD, -F::max(), F::max(), R, 0x1p-11},
};
const AccuracyRow<double> kTanh64[] = {
    {"wyqsTanh_64f_A53", wyqsTanh_64f_A53, tanhQ, -D::max(), D::max(), U, 1},
    {"wyqsTanh_64f_A50", wyqsTanh_64f_A50, tanhQ, -D::max(), D::max(), U, 4},
    {"wyqsTanh_64f_A26", wyqsTanh_64f_A26, tanhQ, -D::max(), D::max(), U, 4},
};
const AccuracyRow<float> kAtanh32[] = {
    {"wyqsAtanh_32f_A24", wyqsAtanh_32f_A24, atanhD, -1.0f, 1.0f, U, 1},
    {"wyqsAtanh_32f_A21", wyqsAtanh_32f_A21, atanhD, -1.0f, 1.0f, U, 4},
    {"wyqsAtanh_32f_A11", wyqsAtanh_32f_A11, atanhD, -1.0f, 1.0f, R, 0x1p-11},
};
const AccuracyRow<double> kAtanh64[] = {
    {"wyqsAtanh_64f_A53", wyqsAtanh_64f_A53, atanhQ, -1.0, 1.0, U, 1},
    {"wyqsAtanh_64f_A50", wyqsAtanh_64f_A50, atanhQ, -1.0, 1.0, U, 4},
    {"wyqsAtanh_64f_A26", wyqsAtanh_64f_A26, atanhQ, -1.0, 1.0, R, 0x1p-26},
};

// x and its neighbours on both sides, with both signs.
template <class T>
void around(std::vector<T>& v, T x) {
  for (T y : {std::nextafter(x, T(0)), x, std::nextafter(x, T(1e30))}) v.push_back(y), v.push_back(-y);
}

// Every row edge of the tanh tables (the upper words 0.125 2^(k/8) of the double rows contain the
// float ones), the saturation points and the ends of the range.
template <class T>
std::vector<T> tanhHard() {
  std::vector<T> v = {std::numeric_limits<T>::max(), std::numeric_limits<T>::denorm_min(), T(1e-30), T(1e-6)};
  for (int k = 0; k <= 16 * 12; ++k) around(v, static_cast<T>(std::ldexp(1.0 + (k % 16) / 16.0, k / 16 - 6)));
  for (T x : {T(10), T(20), T(19.999999999999996), T(18.530773732699249)}) around(v, x);
  return v;
}

template <class T>
std::vector<T> atanhHard() {
  using L = std::numeric_limits<T>;
  std::vector<T> v = {L::min(), L::denorm_min(), T(0x1p-970), T(0x1p-31)};
  for (T x : {T(0.5), T(0.6000000238418579), T(0.6875), T(0.75), T(1 - 0x1p-12), T(1 - 0x1p-20)}) around(v, x);
  T x = T(1);
  for (int k = 0; k < 8; ++k) x = std::nextafter(x, T(0)), v.push_back(x), v.push_back(-x);
  v.erase(std::remove_if(v.begin(), v.end(), [](T y) { return !(std::fabs(y) < T(1)) || y == 0; }), v.end());
  return v;
}

TEST(VmTanhAtanh, Accuracy) {
  for (const auto& r : kTanh32) checkAllFloats(r), checkAccuracy(r, tanhHard<float>());
  for (const auto& r : kAtanh32) checkAllFloats(r), checkAccuracy(r, atanhHard<float>());
  for (const auto& r : kAtanh64) checkAccuracy(r, atanhHard<double>());
  for (const auto& r : kTanh64) {
    checkAccuracy(r, tanhHard<double>());
    AccuracyRow<double> rows = r;  // the interval rows themselves, where random patterns are few
    rows.lo = -24.0, rows.hi = 24.0;
    checkAccuracy(rows, tanhHard<double>(), 2);
  }
}

const Levels<float> kTanhL32{wyqsTanh_32f_A21, wyqsTanh_32f_A24, wyqsTanh_32f_A11};
const Levels<double> kTanhL64{wyqsTanh_64f_A50, wyqsTanh_64f_A53, wyqsTanh_64f_A26};
const Levels<float> kAtanhL32{wyqsAtanh_32f_A21, wyqsAtanh_32f_A24, wyqsAtanh_32f_A11};
const Levels<double> kAtanhL64{wyqsAtanh_64f_A50, wyqsAtanh_64f_A53, wyqsAtanh_64f_A26};

TEST(VmTanhAtanh, TanhSpecialValues) {
  const float sub = F::denorm_min() * 99;
  checkSpecials(kTanhL32, "Tanh 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {10.0f, 1.0f, StatusOk},
                 {-10.0f, -1.0f, StatusOk},
                 {1e30f, 1.0f, StatusOk},
                 {F::infinity(), 1.0f, StatusOk},
                 {-F::infinity(), -1.0f, StatusOk},
                 {f32(0x7FA00000), f32(0x7FE00000), StatusOk},  // quiet after the way through double
                 {f32(0xFFC01234), f32(0xFFC01234), StatusOk}});
  checkSpecials(kTanhL64, "Tanh 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {20.0, 1.0, StatusOk},
                 {-20.0, -1.0, StatusOk},
                 {1e300, 1.0, StatusOk},
                 {D::infinity(), 1.0, StatusOk},
                 {-D::infinity(), -1.0, StatusOk},
                 {f64(0x7FF4000000000000), f64(0x7FF4000000000000), StatusOk}});  // bits unchanged
  // Subnormals: x itself, except the EP factor of its first row.
  checkExactCases<float>({{wyqsTanh_32f_A21, "Tanh 32f LA", sub, sub, StatusOk},
                          {wyqsTanh_32f_A24, "Tanh 32f HA", -sub, -sub, StatusOk},
                          {wyqsTanh_32f_A11, "Tanh 32f EP", 1e-6f, 9.99836971e-07f, StatusOk},
                          {wyqsTanh_32f_A11, "Tanh 32f EP", sub, static_cast<float>(sub * 0.99983695112684901),
                           StatusOk}});
  checkExactCases<double>({{wyqsTanh_64f_A53, "Tanh 64f HA", D::denorm_min(), D::denorm_min(), StatusOk},
                           {wyqsTanh_64f_A50, "Tanh 64f LA", -D::min(), -D::min(), StatusOk}});
}

// The precision flag is the one flag a call leaves as its elements raised it. Zeros, infinities, NaNs and
// arguments beyond the saturation point have exact results (0, +-1, the NaN), so a call of them alone raises
// nothing at any length, whatever lanes the build's block adds; one inexact result raises it.
template <class T>
void checkTanhPrecisionFlag(const Levels<T>& lv, const char* name, T saturated) {
  using L = std::numeric_limits<T>;
  struct Case {
    T x;
    bool inexact;
  };
  const Case cases[] = {{T(0), false},          {-T(0), false},          {L::infinity(), false},
                        {-L::infinity(), false}, {L::quiet_NaN(), false}, {saturated, false},
                        {-L::max(), false},      {T(0.5), true}};
  std::vector<T> x(2 * 64 + 3 + 7), y(x.size());
  for (Unary<T> f : {lv.la, lv.ha, lv.ep})
    for (const Case& c : cases)
      for (int off : {0, 1, 3})
        for (int32_t n = 1; n <= 2 * 64 + 3; ++n) {
          std::fill(x.begin(), x.end(), c.x);
          std::feclearexcept(FE_ALL_EXCEPT);
          ASSERT_EQ(f(x.data() + off, y.data() + off, n), StatusOk);
          ASSERT_EQ(std::fetestexcept(FE_INEXACT) != 0, c.inexact) << name << " x " << c.x << " len " << n;
        }
}

TEST(VmTanhAtanh, TanhPrecisionFlagAsTheElementsRaiseIt) {
  checkTanhPrecisionFlag(kTanhL32, "Tanh 32f", 10.0f);
  checkTanhPrecisionFlag(kTanhL64, "Tanh 64f", 20.0);
}

TEST(VmTanhAtanh, AtanhSpecialValues) {
  const float nanF = f32(0xFFC00000), sub = F::denorm_min() * 99;
  const double nanD = f64(0xFFF8000000000000), subD = D::denorm_min() * 99;
  checkSpecials(kAtanhL32, "Atanh 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {sub, sub, StatusOk},
                 {-sub, -sub, StatusOk},
                 {1.0f, F::infinity(), WarnSingularity},
                 {-1.0f, -F::infinity(), WarnSingularity},
                 {2.0f, nanF, WarnDomain},
                 {-2.0f, nanF, WarnDomain},
                 {F::infinity(), nanF, WarnDomain},
                 {-F::infinity(), nanF, WarnDomain},
                 {f32(0x7FA00000), f32(0x7FE00000), StatusOk}});
  checkSpecials(kAtanhL64, "Atanh 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {subD, subD, StatusOk},
                 {-0x1.fffffffffffffp-971, -0x1.fffffffffffffp-971, StatusOk},
                 {1.0, D::infinity(), WarnSingularity},
                 {-1.0, -D::infinity(), WarnSingularity},
                 {2.0, nanD, WarnDomain},
                 {-std::nextafter(1.0, 2.0), nanD, WarnDomain},
                 {D::infinity(), nanD, WarnDomain},
                 {-D::infinity(), nanD, WarnDomain},
                 {f64(0x7FF4000000000000), f64(0x7FFC000000000000), StatusOk}});
}

// Poles and domain errors in one call: the status is the code of the last of them in element order,
// in a block, in the tail and across both (the Atanh element order).
TEST(VmTanhAtanh, AtanhStatusOfTheLastReportingElement) {
  struct Case {
    std::vector<double> x;
    StatusCode want;
  };
  const double nan = D::quiet_NaN();
  const std::vector<Case> cases = {
      {{1, 2, 0, 0, 0, 0, 0, 0}, WarnDomain},     {{2, 1, 0, 0, 0, 0, 0, 0}, WarnSingularity},
      {{1, 2}, WarnDomain},                       {{2, 1}, WarnSingularity},
      {{0, 0, 0, 0, 0, 0, 0, -1, 3}, WarnDomain}, {{0, 0, 0, 0, 0, 0, 0, 3, 0, -1}, WarnSingularity},
      {{-1, 0.5, nan, 0, 0, 0, 0, 0}, WarnSingularity},
  };
  for (const Case& c : cases) {
    std::vector<float> xf(c.x.begin(), c.x.end()), yf(c.x.size());
    std::vector<double> y(c.x.size());
    const int32_t n = static_cast<int32_t>(c.x.size());
    for (Unary<float> f : {kAtanhL32.la, kAtanhL32.ha, kAtanhL32.ep}) EXPECT_EQ(f(xf.data(), yf.data(), n), c.want);
    for (Unary<double> f : {kAtanhL64.la, kAtanhL64.ha, kAtanhL64.ep}) EXPECT_EQ(f(c.x.data(), y.data(), n), c.want);
  }
}

TEST(VmTanhAtanh, OddAndOneKernelForA50AndA26) {
  auto x = sweepArguments<double>(0.0, 30.0, 4099, 11);
  std::vector<double> neg(x.size()), a(x.size()), b(x.size());
  for (size_t i = 0; i < x.size(); ++i) neg[i] = -x[i];
  const int32_t n = static_cast<int32_t>(x.size());
  for (Unary<double> f : {wyqsTanh_64f_A50, wyqsTanh_64f_A53}) {
    f(x.data(), a.data(), n);
    f(neg.data(), b.data(), n);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(-a[i], b[i]) << x[i];
  }
  wyqsTanh_64f_A50(x.data(), a.data(), n);
  wyqsTanh_64f_A26(x.data(), b.data(), n);
  EXPECT_TRUE(equalBits(a.data(), b.data(), x.size()));
}

template <class T>
std::vector<T> ordinary(double scale) {
  Rng r(9);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.5) * scale));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  return {T(1), T(-1), T(2), T(-0.0), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min()};
}

TEST(VmTanhAtanh, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({&kTanhL32}, ordinary<float>(24), specials<float>());
  checkEveryEntry<double>({&kTanhL64}, ordinary<double>(44), specials<double>());
  checkEveryEntry<float>({&kAtanhL32}, ordinary<float>(2), specials<float>());
  checkEveryEntry<double>({&kAtanhL64}, ordinary<double>(2), specials<double>());
}

TEST(VmTanhAtanh, BuildsAgree) {
  auto t32 = sweepArguments<float>(-30.0f, 30.0f, 1031, 5);
  auto t64 = sweepArguments<double>(-30.0, 30.0, 1031, 6);
  auto a32 = sweepArguments<float>(-1.0f, 1.0f, 1031, 7);
  auto a64 = sweepArguments<double>(-1.0, 1.0, 1031, 8);
  a32.push_back(1.0f), a64.push_back(-2.0);
  for (const auto& r : kTanh32) checkBuildsAgree(r.name, t32);
  for (const auto& r : kTanh64) checkBuildsAgree(r.name, t64);
  for (const auto& r : kAtanh32) checkBuildsAgree(r.name, a32);
  for (const auto& r : kAtanh64) checkBuildsAgree(r.name, a64);
}

}  // namespace
