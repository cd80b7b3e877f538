// Reciprocals, square roots and inverse square roots (wyqsInv, wyqsSqrt, wyqsInvSqrt, 32f and 64f at
// every level): accuracy against the oracle, the exact and special values with their codes, results
// independent of position, length, alignment, aliasing and the caller's environment, argument checks,
// and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/elementary_check.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr float kInfF = F::infinity();
constexpr double kInfD = D::infinity();
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// The references of the 32f rows work in double. Its 53-bit rounding error is tiny beside a 24-bit
// float ulp, and the range suffices too: the reciprocal of the smallest subnormal float is 2^149,
// past the float range but finite here.
double inv(double x) { return 1 / x; }
double rsq(double x) { return 1 / std::sqrt(x); }
double sq(double x) { return std::sqrt(x); }
// The 64f rows need a wider reference than double: a quotient rounded in double is itself up to
// half an ulp off, which is as much as the 0.5 ulp bound of the A53 reciprocal allows in total.
// The quad functions leave that bound measurable.
__float128 invQ(__float128 x) { return 1 / x; }
__float128 rsqQ(__float128 x) { return 1 / sqrtq(x); }
__float128 sqQ(__float128 x) { return sqrtq(x); }

// The bounds: the function's own where its definition states one (HA reciprocal correctly rounded; the
// EP square root and reciprocal the bare estimate, 1.5 * 2^-12), else the level's class (A24/A53 one
// ulp, A21/A50 four, A11/A26 relative 2^-11 and 2^-26).
const AccuracyRow<float> kRows32[] = {
    {"wyqsInv_32f_A24", wyqsInv_32f_A24, inv, -F::max(), F::max(), U, 0.5},
    {"wyqsInv_32f_A21", wyqsInv_32f_A21, inv, -F::max(), F::max(), U, 4},
    {"wyqsInv_32f_A11", wyqsInv_32f_A11, inv, -F::max(), F::max(), R, 0x1.8p-12},
    {"wyqsSqrt_32f_A24", wyqsSqrt_32f_A24, sq, 0.0f, F::max(), U, 1},
    {"wyqsSqrt_32f_A21", wyqsSqrt_32f_A21, sq, 0.0f, F::max(), U, 4},
    {"wyqsSqrt_32f_A11", wyqsSqrt_32f_A11, sq, 0.0f, F::max(), R, 0x1.8p-12},
    {"wyqsInvSqrt_32f_A24", wyqsInvSqrt_32f_A24, rsq, 0.0f, F::max(), U, 1},
    {"wyqsInvSqrt_32f_A21", wyqsInvSqrt_32f_A21, rsq, 0.0f, F::max(), U, 4},
    {"wyqsInvSqrt_32f_A11", wyqsInvSqrt_32f_A11, rsq, 0.0f, F::max(), R, 0x1p-11},
};
// The fourth and fifth fields are the argument range. Reciprocals take both signs, while the roots
// start at 0.0, because a negative argument gives a NaN, which has no error to measure.
const AccuracyRow<double> kRows64[] = {
    {"wyqsInv_64f_A53", wyqsInv_64f_A53, invQ, -D::max(), D::max(), U, 0.5},
    {"wyqsInv_64f_A50", wyqsInv_64f_A50, invQ, -D::max(), D::max(), U, 4},
    {"wyqsInv_64f_A26", wyqsInv_64f_A26, invQ, -D::max(), D::max(), R, 0x1p-26},
    {"wyqsSqrt_64f_A53", wyqsSqrt_64f_A53, sqQ, 0.0, D::max(), U, 1},
    {"wyqsSqrt_64f_A50", wyqsSqrt_64f_A50, sqQ, 0.0, D::max(), U, 4},
    {"wyqsSqrt_64f_A26", wyqsSqrt_64f_A26, sqQ, 0.0, D::max(), R, 0x1p-26},
    {"wyqsInvSqrt_64f_A53", wyqsInvSqrt_64f_A53, rsqQ, 0.0, D::max(), U, 1},
    {"wyqsInvSqrt_64f_A50", wyqsInvSqrt_64f_A50, rsqQ, 0.0, D::max(), U, 4},
    {"wyqsInvSqrt_64f_A26", wyqsInvSqrt_64f_A26, rsqQ, 0.0, D::max(), R, 0x1p-26},
};

// Thresholds of the estimate's range, subnormals and the range ends.
const std::vector<float> kHard32 = {
    0x1p126f,  -0x1p126f, f32(0x7E7FE800), f32(0x7E7FE801), f32(0x7E7FFFFF), 0x1p-126f, f32(0x007FFFFF),
    F::denorm_min(), F::max(), 3.0f, 0.5f, 2.0f, 4.0f, f32(0x7F7FFFFFu - 4094), f32(0x7F7FFFFFu - 4095), 1.0f};
// Reciprocals at the edges of the double range: 2^1022 gives 2^-1022, the smallest normal number,
// D::max() gives a subnormal, and 1e-310 would give 1e310, beyond the largest double, so the
// result is infinity.
const std::vector<double> kHard64 = {0x1p1022,  -0x1p1022, 0x1p-1021, f64(0x001FFFFFFFFFFFFF), 0x1p-1022,
                                     D::denorm_min(), f64(0x000FFFFFFFFFFFFF), D::max(), 3.0, 2.0, 4.0, 1e-310, 1.0};

TEST(VmRoots, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmRoots, Accuracy) {
  for (const auto& r : kRows32) {
    // The hard list is shared by all rows, so the values below a row's range are dropped first.
    // For the square roots, where lo is 0, that removes -2^126; the reciprocal rows start at
    // -F::max() and keep it. The upper end needs no test, as no entry exceeds F::max().
    std::vector<float> hard;
    for (float h : kHard32)
      if (h >= r.lo) hard.push_back(h);
    checkAccuracy(r, hard);
  }
  for (const auto& r : kRows64) {
    std::vector<double> hard;
    for (double h : kHard64)
      if (h >= r.lo) hard.push_back(h);
    checkAccuracy(r, hard);
  }
}

// The entries stand in the order LA, HA, EP, unlike the accuracy tables above, which begin with
// HA. They share one signature, so the compiler would accept two of them swapped.
const Levels<float> kInv32{wyqsInv_32f_A21, wyqsInv_32f_A24, wyqsInv_32f_A11};
const Levels<float> kSqrt32{wyqsSqrt_32f_A21, wyqsSqrt_32f_A24, wyqsSqrt_32f_A11};
const Levels<float> kRsq32{wyqsInvSqrt_32f_A21, wyqsInvSqrt_32f_A24, wyqsInvSqrt_32f_A11};
const Levels<double> kInv64{wyqsInv_64f_A50, wyqsInv_64f_A53, wyqsInv_64f_A26};
const Levels<double> kSqrt64{wyqsSqrt_64f_A50, wyqsSqrt_64f_A53, wyqsSqrt_64f_A26};
const Levels<double> kRsq64{wyqsInvSqrt_64f_A50, wyqsInvSqrt_64f_A53, wyqsInvSqrt_64f_A26};

TEST(VmRoots, SpecialValues) {
  // The signalling inputs and their expected results differ in the quiet bit alone: 0x7F801234 |
  // 0x00400000 is 0x7FC01234, so sign and payload must survive. The dn values, negative with an
  // empty payload, are what a domain error returns.
  const float qnF = f32(0x7FC01234), snF = f32(0x7F801234), nqnF = f32(0xFFC00077), dnF = f32(0xFFC00000);
  const double qnD = f64(0x7FF8000000001234), snD = f64(0x7FF0000000001234), dnD = f64(0xFFF8000000000000);
  // Only a zero argument counts as a singularity. The reciprocal of the smallest subnormal, 2^149,
  // overflows to infinity as well, yet the status stays StatusOk. At the other end 1 / F::max() is
  // subnormal and must not be flushed to zero.
  checkSpecials(kInv32, "Inv 32f",
                {{0.0f, kInfF, WarnSingularity},
                 {-0.0f, -kInfF, WarnSingularity},
                 {kInfF, 0.0f, StatusOk},
                 {-kInfF, -0.0f, StatusOk},
                 {snF, qnF, StatusOk},
                 {F::denorm_min(), kInfF, StatusOk},
                 {0x1p126f, 0x1p-126f, StatusOk},
                 {-0x1p126f, -0x1p-126f, StatusOk},
                 {F::max(), 1 / F::max(), StatusOk}});
  checkSpecials(kInv64, "Inv 64f",
                {{0.0, kInfD, WarnSingularity},
                 {-0.0, -kInfD, WarnSingularity},
                 {kInfD, 0.0, StatusOk},
                 {-kInfD, -0.0, StatusOk},
                 {snD, qnD, StatusOk},
                 {D::denorm_min(), kInfD, StatusOk},
                 {1e-310, kInfD, StatusOk},
                 {0x1p1022, 0x1p-1022, StatusOk},
                 {-D::max(), 1 / -D::max(), StatusOk}});
  // Negative zero is a valid argument and comes back as it is, while the smallest negative
  // subnormal is already a domain error. A NaN argument, even one with the sign bit set, passes
  // through without a warning.
  checkSpecials(kSqrt32, "Sqrt 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, dnF, WarnDomain},
                 {-1.0f, dnF, WarnDomain},
                 {-F::denorm_min(), dnF, WarnDomain},
                 {snF, qnF, StatusOk},
                 {nqnF, nqnF, StatusOk}});
  checkSpecials(kSqrt64, "Sqrt 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, dnD, WarnDomain},
                 {-2.0, dnD, WarnDomain},
                 {-D::denorm_min(), dnD, WarnDomain},
                 {snD, qnD, StatusOk}});
  // Here the two warnings meet. Either zero is a pole whose infinity takes the sign of the zero,
  // so -0.0f must not be taken for a negative number; everything below it, down to minus infinity,
  // is a domain error.
  checkSpecials(kRsq32, "InvSqrt 32f",
                {{0.0f, kInfF, WarnSingularity},
                 {-0.0f, -kInfF, WarnSingularity},
                 {kInfF, 0.0f, StatusOk},
                 {-kInfF, dnF, WarnDomain},
                 {-1.0f, dnF, WarnDomain},
                 {-F::denorm_min(), dnF, WarnDomain},
                 {snF, qnF, StatusOk},
                 {nqnF, nqnF, StatusOk}});
  checkSpecials(kRsq64, "InvSqrt 64f",
                {{0.0, kInfD, WarnSingularity},
                 {-0.0, -kInfD, WarnSingularity},
                 {kInfD, 0.0, StatusOk},
                 {-kInfD, dnD, WarnDomain},
                 {-1.0, dnD, WarnDomain},
                 {snD, qnD, StatusOk}});
}

// Worked values: the HA reciprocals correctly rounded, square roots of exact squares and of the
// smallest subnormals.
TEST(VmRoots, WorkedValues) {
  // The smallest subnormal float is 2^-149. Its exponent is odd, so the root is 2^-74.5, that is
  // sqrt(2) * 2^-75 or 0x1.6a09e6p-75, and the inverse root is sqrt(2) * 2^74.
  checkExactCases<float>({{wyqsInv_32f_A24, "Inv 32f HA", 3.0f, 1.0f / 3.0f, StatusOk},
                          {wyqsSqrt_32f_A24, "Sqrt 32f HA", 4.0f, 2.0f, StatusOk},
                          {wyqsSqrt_32f_A24, "Sqrt 32f HA", F::denorm_min(), 0x1.6a09e6p-75f, StatusOk},
                          {wyqsInvSqrt_32f_A24, "InvSqrt 32f HA", F::denorm_min(), 0x1.6a09e6p+74f, StatusOk},
                          {wyqsInvSqrt_32f_A11, "InvSqrt 32f EP", F::denorm_min(), 0x1.6a09e6p+74f, StatusOk}});
  // In double the smallest subnormal is 2^-1074 with an even exponent, so both roots are exact
  // powers of two, 2^-537 and 2^537.
  checkExactCases<double>({{wyqsInv_64f_A53, "Inv 64f HA", 3.0, 1.0 / 3.0, StatusOk},
                           {wyqsSqrt_64f_A53, "Sqrt 64f HA", 4.0, 2.0, StatusOk},
                           {wyqsSqrt_64f_A53, "Sqrt 64f HA", 0x1p-1074, 0x1p-537, StatusOk},
                           {wyqsInvSqrt_64f_A53, "InvSqrt 64f HA", 0x1p-1074, 0x1p537, StatusOk}});
  // 32f EP reciprocal and square root are the bare estimate: not the rounded quotient.
  float y;
  const float three = 3;
  ASSERT_EQ(wyqsInv_32f_A11(&three, &y, 1), StatusOk);
  // The inequality pins the estimate itself: a refinement step that made the result exact would
  // fail here. The next line bounds the relative error, since y * 3 - 1 is (y - 1/3) / (1/3).
  EXPECT_NE(y, 1.0f / 3.0f);
  EXPECT_LE(std::fabs(y * 3 - 1), 0x1.8p-12f);
  // 64f LA reciprocal agrees with the rounded quotient to 50 bits.
  double z;
  const double t = 3;
  ASSERT_EQ(wyqsInv_64f_A50(&t, &z, 1), StatusOk);
  // This bound is absolute. One third lies between 2^-2 and 2^-1, where an ulp is 2^-54, so 2^-51
  // allows eight ulps.
  EXPECT_LE(std::fabs(z - 1.0 / 3.0), 0x1p-51);
}

// Ordinary values of every binade and the special ones that send a block to its per-element path.
template <class T>
std::vector<T> ordinaryValues(bool positive) {
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) {
    const T m = static_cast<T>(1 + r.unit());
    // Exponents run from -100 to 99 for float and from -800 to 799 for double, so the values,
    // their reciprocals and their roots all stay well inside the normal range.
    const int e = static_cast<int>(r.below(sizeof(T) == 4 ? 200 : 1600)) - (sizeof(T) == 4 ? 100 : 800);
    // The condition groups as (positive || r.below(2)) ? 1 : -1. With positive set the sign draw
    // is skipped, so the two modes consume the generator differently and do not give the same
    // magnitudes.
    v.push_back(std::ldexp(m, e) * (positive || r.below(2) ? 1 : -1));
  }
  return v;
}
template <class T>
std::vector<T> specialValues() {
  using L = std::numeric_limits<T>;
  // One value for each special case: poles, infinities, NaN, domain errors, subnormals of both
  // signs, and the power of two whose reciprocal is the smallest normal number.
  return {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(), -T(1), L::denorm_min(), L::max(),
          sizeof(T) == 4 ? T(0x1p126f) : T(0x1p1022), L::min() / 2, -L::denorm_min()};
}

TEST(VmRoots, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({&kInv32}, ordinaryValues<float>(false), specialValues<float>());
  // The roots get positive ordinary values only, since a negative one would be a domain error and
  // so belongs with the special values.
  checkEveryEntry<float>({&kSqrt32, &kRsq32}, ordinaryValues<float>(true), specialValues<float>());
  checkEveryEntry<double>({&kInv64}, ordinaryValues<double>(false), specialValues<double>());
  checkEveryEntry<double>({&kSqrt64, &kRsq64}, ordinaryValues<double>(true), specialValues<double>());
}

TEST(VmRoots, BuildsAgree) {
  // The sweep spans both signs for every row and is not cut to the row's range, so the roots'
  // handling of negative arguments is compared between the builds too.
  auto x32 = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  auto x64 = sweepArguments<double>(-D::max(), D::max(), 1031, 6);
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
