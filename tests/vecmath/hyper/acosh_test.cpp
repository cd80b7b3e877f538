// Inverse hyperbolic cosine (wyqsAcosh, 32f and 64f at every level): accuracy against the oracle with the
// switch points (1 + 2^-11, 1.5, 4, 2^30, 10^19), the domain results per kernel with WarnDomain, acosh(1) =
// +0 and the values next to 1, NaNs per kernel and sign, x = 4 independent of its block at 32f LA/HA,
// results independent of position, length, alignment, aliasing and the caller's environment, argument
// checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr float kInfF = F::infinity();
constexpr double kInfD = D::infinity();
// Short names for the measure column of the tables below. They set the unit of the last column: 1
// beside U is one ulp, 0x1p-11 beside R is a relative error of 2^-11.
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// Oracle for the 32f rows: a double carries 53 significant bits against a float's 24, so its own
// error is negligible beside one float ulp.
double acoshD(double x) { return std::acosh(x); }
// The 64f rows need quad precision, since a double acosh could itself be off by about as much as
// the 1 ulp bound being checked.
__float128 acoshQ(__float128 x) { return acoshq(x); }

// Near 1 the result is about sqrt(2(x - 1)): the EP levels are measured relatively, the others in ulps.
const AccuracyRow<float> kRows32[] = {
    {"wyqsAcosh_32f_A24", wyqsAcosh_32f_A24, acoshD, 1.0f, F::max(), U, 1},
    {"wyqsAcosh_32f_A21", wyqsAcosh_32f_A21, acoshD, 1.0f, F::max(), U, 1},
    {"wyqsAcosh_32f_A11", wyqsAcosh_32f_A11, acoshD, 1.0f, F::max(), R, 0x1p-11},
};
// The ranges start at 1, the edge of the domain, so these rows measure accuracy only; arguments
// below 1 have their own test.
const AccuracyRow<double> kRows64[] = {
    {"wyqsAcosh_64f_A53", wyqsAcosh_64f_A53, acoshQ, 1.0, D::max(), U, 1},
    {"wyqsAcosh_64f_A50", wyqsAcosh_64f_A50, acoshQ, 1.0, D::max(), U, 4},
    {"wyqsAcosh_64f_A26", wyqsAcosh_64f_A26, acoshQ, 1.0, D::max(), R, 0x1p-26},
};

// Switch points stand beside their lower neighbours: 1.5 with 0x1.7ffffep0, 4 with 0x1.fffffep1.
// The pattern 0x5F800000 is 2^64 and 0x5F7FFFFF the float just below it.
const std::vector<float> kHard32 = {1.0f, 0x1.000002p0f, 0x1.000004p0f, 1.5f, 0x1.7ffffep0f, 4.0f, 0x1.fffffep1f,
                                    1e19f, 1.0000001e19f, f32(0x5F7FFFFF), f32(0x5F800000), F::max(), 2.0f};
// 1.00048828125 is 1 + 2^-11. The square of 1e154 still fits in a double, while that of 1e300 does
// not, so a result formed through x * x would overflow there.
const std::vector<double> kHard64 = {1.0, 1 + 0x1p-52, 1 + 0x1p-40, 1.00048828125, std::nextafter(1.00048828125, 0.0),
                                     1.5, 0x1p30, std::nextafter(0x1p30, 0.0), 1e154, 1e300, D::max(), 2.0, 4.0};

TEST(VmAcosh, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmAcosh, Accuracy) {
  for (const auto& r : kRows32) checkAccuracy(r, kHard32);
  for (const auto& r : kRows64) checkAccuracy(r, kHard64);
  // Narrow rows for 1 to 1.01, a tiny part of the full range, where acosh is steepest; the switch
  // at 1 + 2^-11 lies inside. The bounds are those of kRows64.
  const AccuracyRow<double> near1[] = {{"wyqsAcosh_64f_A53 near 1", wyqsAcosh_64f_A53, acoshQ, 1.0, 1.01, U, 1},
                                       {"wyqsAcosh_64f_A50 near 1", wyqsAcosh_64f_A50, acoshQ, 1.0, 1.01, U, 4},
                                       {"wyqsAcosh_64f_A26 near 1", wyqsAcosh_64f_A26, acoshQ, 1.0, 1.01, R, 0x1p-26}};
  for (const auto& r : near1) checkAccuracy(r, kHard64, 5);
}

// The order here is LA, HA, EP, while the accuracy tables start with HA. All three functions have
// the same type, so a swap would compile and only mislabel the levels.
const Levels<float> kAcosh32{wyqsAcosh_32f_A21, wyqsAcosh_32f_A24, wyqsAcosh_32f_A11};
const Levels<double> kAcosh64{wyqsAcosh_64f_A50, wyqsAcosh_64f_A53, wyqsAcosh_64f_A26};

TEST(VmAcosh, DomainOneInfinityAndNaNs) {
  // Every x below 1: the kernel's NaN and WarnDomain.
  for (float x : {0.5f, 0.0f, -0.0f, -1.0f, -kInfF, 0x1.fffffep-1f, -F::denorm_min()}) {
    // The NaNs are given as bits because the kernels differ: HA and LA return a positive NaN with
    // every fraction bit set, EP the negative quiet NaN with an empty payload.
    checkExactCases<float>({{wyqsAcosh_32f_A24, "Acosh 32f HA", x, f32(0x7FFFFFFF), WarnDomain},
                            {wyqsAcosh_32f_A21, "Acosh 32f LA", x, f32(0x7FFFFFFF), WarnDomain},
                            {wyqsAcosh_32f_A11, "Acosh 32f EP", x, f32(0xFFC00000), WarnDomain}},
                           2.5f);
  }
  // At 64f it is LA that shares EP's negative NaN, and HA alone returns the all-ones fraction.
  // nextafter(1.0, 0.0) is the closest double below the domain.
  for (double x : {0.5, 0.0, -0.0, -1.0, -kInfD, std::nextafter(1.0, 0.0), -D::denorm_min()}) {
    checkExactCases<double>({{wyqsAcosh_64f_A53, "Acosh 64f HA", x, f64(0x7FFFFFFFFFFFFFFF), WarnDomain},
                             {wyqsAcosh_64f_A50, "Acosh 64f LA", x, f64(0xFFF8000000000000), WarnDomain},
                             {wyqsAcosh_64f_A26, "Acosh 64f EP", x, f64(0xFFF8000000000000), WarnDomain}},
                            2.5);
  }
  // Beside 2.5, an ordinary argument (the default filler 0.75 is itself a domain error here).
  checkSpecials(kAcosh32, "Acosh 32f", {{1.0f, 0.0f, StatusOk}, {kInfF, kInfF, StatusOk}}, 2.5f);
  checkSpecials(kAcosh64, "Acosh 64f", {{1.0, 0.0, StatusOk}, {kInfD, kInfD, StatusOk}}, 2.5);
  // NaNs, by kernel and sign: no report.
  const float sn = f32(0x7FA00000), nsn = f32(0xFFA00000);
  // Both inputs have the quiet bit (0x00400000) clear. HA hands them back unchanged; EP does so
  // for the positive one but sets the bit in the negative one, 0xFFA00000 becoming 0xFFE00000.
  checkExactCases<float>({{wyqsAcosh_32f_A24, "Acosh 32f HA", sn, sn, StatusOk},
                          {wyqsAcosh_32f_A24, "Acosh 32f HA", nsn, nsn, StatusOk},
                          {wyqsAcosh_32f_A11, "Acosh 32f EP", sn, sn, StatusOk},
                          {wyqsAcosh_32f_A11, "Acosh 32f EP", nsn, f32(0xFFE00000), StatusOk}},
                         2.5f);
  // The payload 0x1234 shows whether a kernel keeps the input's bits or substitutes its own NaN.
  // HA does the latter for the negative one, with the same pattern as for a domain error but
  // StatusOk.
  const double snD = f64(0x7FF0000000001234), nsnD = f64(0xFFF0000000001234);
  checkExactCases<double>({{wyqsAcosh_64f_A50, "Acosh 64f LA", snD, f64(0x7FF8000000001234), StatusOk},
                           {wyqsAcosh_64f_A26, "Acosh 64f EP", nsnD, f64(0xFFF8000000001234), StatusOk},
                           {wyqsAcosh_64f_A53, "Acosh 64f HA", snD, f64(0x7FF8000000001234), StatusOk},
                           {wyqsAcosh_64f_A53, "Acosh 64f HA", nsnD, f64(0x7FFFFFFFFFFFFFFF), StatusOk}},
                          2.5);
  // Next to 1: about sqrt(2 (x - 1)).
  for (Unary<float> f : {kAcosh32.la, kAcosh32.ha, kAcosh32.ep}) {
    // x - 1 is 2^-23, so the expected result is sqrt(2^-22) = 2^-11, about 4.88e-4. The tolerance
    // of 1e-6 is some 0.2% of that, so a kernel that took x for 1 and returned 0 would fail.
    const float x = 0x1.000002p0f;
    float y;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_NEAR(y, std::sqrt(2.0 * 0x1p-23), 1e-6);
  }
  for (Unary<double> f : {kAcosh64.la, kAcosh64.ha, kAcosh64.ep}) {
    // Here x - 1 is 2^-52 and the result about 2.1e-8, hence the much smaller tolerance.
    const double x = 1 + 0x1p-52;
    double y;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_NEAR(y, std::sqrt(2.0 * 0x1p-52), 1e-15);
  }
  // A call mixing valid and invalid elements writes every result and returns 19.
  for (Unary<double> f : {kAcosh64.la, kAcosh64.ha, kAcosh64.ep}) {
    // The invalid elements are first and fourth and the last is valid, so the warning has to
    // outlast later good elements rather than reflect the final one.
    const double x[] = {0.5, 2.0, 3.0, -1.0, 1.0};
    double y[5];
    EXPECT_EQ(f(x, y, 5), WarnDomain);
    EXPECT_NEAR(y[1], std::acosh(2.0), 1e-9);
    EXPECT_EQ(y[4], 0.0);
  }
}

// x = 4 at 32f LA/HA: the float logarithm in every block and position.
TEST(VmAcosh, FourIndependentOfItsBlock) {
  for (Unary<float> f : {kAcosh32.la, kAcosh32.ha}) {
    const float four = 4.0f;
    float alone;
    f(&four, &alone, 1);
    // The neighbours lie below 4, above 4 and outside the domain. Lengths 9 and 17 put the last
    // element just past a multiple of eight. The return code is not checked, as 0.5 makes it a
    // warning.
    for (float neighbour : {1.5f, 5.0f, 0.5f})
      for (int len : {8, 9, 16, 17})
        for (int at : {0, 5, len - 1}) {
          std::vector<float> x(len, neighbour), y(len);
          x[at] = 4.0f;
          f(x.data(), y.data(), len);
          // Compares bits, not closeness: two results within the accuracy bound could still differ
          // between block and single element.
          EXPECT_EQ(std::memcmp(&y[at], &alone, 4), 0) << neighbour << " len " << len << " at " << at;
        }
  }
}

template <class T>
std::vector<T> ordinary() {
  Rng r(23);
  std::vector<T> v;
  // For unit() in [0, 1) these lie from 1 to 5, on both sides of the switches at 1.5 and 4; the
  // next 32 reach about 1e6. None is below 1, so the list has no domain error.
  for (int i = 0; i < 32; ++i) v.push_back(static_cast<T>(1 + r.unit() * 4));
  for (int i = 0; i < 32; ++i) v.push_back(static_cast<T>(1 + r.unit() * 1e6));
  v.push_back(T(1));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  // 0.5, -0.0 and -infinity are domain errors, the other entries are not. In the 64f list 2e154
  // has a square of 4e308, beyond the double maximum of about 1.8e308.
  if (sizeof(T) == 4)
    return {T(0.5), T(-0.0), T(4.0), T(3e19), T(f32(0x5F7FFFFF)), L::max(), L::infinity(), -L::infinity(),
            L::quiet_NaN(), T(1.2)};
  return {T(0.5), T(-0.0), T(1.0001), T(2e154), T(0x1p30), L::max(), L::infinity(), -L::infinity(), L::quiet_NaN()};
}

TEST(VmAcosh, PositionLengthAlignmentEnvironmentAndArguments) {
  checkEveryEntry<float>({&kAcosh32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kAcosh64}, ordinary<double>(), specials<double>());
}

TEST(VmAcosh, BuildsAgree) {
  // The specials follow the 65 ordinary values, so each build sees valid, invalid and NaN elements
  // within one array.
  std::vector<float> x32 = ordinary<float>();
  for (float s : specials<float>()) x32.push_back(s);
  std::vector<double> x64 = ordinary<double>();
  for (double s : specials<double>()) x64.push_back(s);
  for (const char* n : {"wyqsAcosh_32f_A21", "wyqsAcosh_32f_A24", "wyqsAcosh_32f_A11"}) checkBuildsAgree(n, x32);
  for (const char* n : {"wyqsAcosh_64f_A50", "wyqsAcosh_64f_A53", "wyqsAcosh_64f_A26"}) checkBuildsAgree(n, x64);
}

}  // namespace
