// Exponentials (wyqsExp, wyqsExpm1, 32f and 64f at every level): accuracy against the oracle over the whole range
// including subnormal results, the thresholds, worked and special values with their codes, results
// independent of position, length, alignment, aliasing and the caller's environment, argument checks,
// and agreement of the builds.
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
// A row's last column is its bound in the row's own measure: 1 or 4 units in the last place with
// U, a plain ratio such as 0x1p-11 with R.
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// Each oracle works in a wider format than the routine it judges, double for the 32f rows and quad
// for the 64f ones, so its own rounding is negligible next to the bounds. The wrappers also give
// the overloaded std::exp and std::expm1 a single address of the right type for the tables.
double expD(double x) { return std::exp(x); }
__float128 expQ(__float128 x) { return expq(x); }
double em1D(double x) { return std::expm1(x); }
__float128 em1Q(__float128 x) { return expm1q(x); }

// HA and LA over every argument up to the overflow (subnormal results in units of the smallest
// subnormal); EP, measured relatively, over the arguments with normal results (its subnormal results
// are in the exact cases).
const AccuracyRow<float> kRows32[] = {
    {"wyqsExp_32f_A24", wyqsExp_32f_A24, expD, -104.0f, 89.0f, U, 1},
    {"wyqsExp_32f_A21", wyqsExp_32f_A21, expD, -104.0f, 89.0f, U, 4},
    {"wyqsExp_32f_A11", wyqsExp_32f_A11, expD, -87.3f, 88.7f, R, 0x1p-11},
    {"wyqsExpm1_32f_A24", wyqsExpm1_32f_A24, em1D, -90.0f, 89.0f, U, 1},
    {"wyqsExpm1_32f_A21", wyqsExpm1_32f_A21, em1D, -90.0f, 89.0f, U, 4},
    {"wyqsExpm1_32f_A11", wyqsExpm1_32f_A11, em1D, -90.0f, 89.0f, R, 0x1p-11},
};
// The EP row of Exp starts at -708, above the first subnormal result near -708.3964, because a
// relative bound cannot hold once significand bits are lost. Expm1 can go down to -710 even in its
// relative row: its result there is close to -1, not close to zero.
const AccuracyRow<double> kRows64[] = {
    {"wyqsExp_64f_A53", wyqsExp_64f_A53, expQ, -746.0, 710.0, U, 1},
    {"wyqsExp_64f_A50", wyqsExp_64f_A50, expQ, -746.0, 710.0, U, 4},
    {"wyqsExp_64f_A26", wyqsExp_64f_A26, expQ, -708.0, 709.7, R, 0x1p-26},
    {"wyqsExpm1_64f_A53", wyqsExpm1_64f_A53, em1Q, -710.0, 709.78, U, 1},
    {"wyqsExpm1_64f_A50", wyqsExpm1_64f_A50, em1Q, -710.0, 709.78, U, 4},
    {"wyqsExpm1_64f_A26", wyqsExpm1_64f_A26, em1Q, -710.0, 709.78, R, 0x1p-26},
};

// The switch points: overflow, the screens, the subnormal and zero bounds, k = 128 and k = 1024.
const std::vector<float> kHard32 = {86.6f, 86.7f, 86.643394470214844f, -86.65f, 0x1p-149f, -0x1p-149f, 1e-7f, -1e-7f,
                                    -1e-10f, 1e-20f, 88.72283172607422f, 88.72283935546875f, -87.3365478515625f, -87.33654022216797f,
                                    -103.2789306640625f, -103.27893829345703f, -103.97207641601562f, 88.0f, 88.7f,
                                    88.5f, 0.0f, -0.0f, 1e-10f, -1e-30f, 1.0f, -1.0f, 0x1p-149f, 87.5f};
const std::vector<double> kHard64 = {707.70327135170407, 707.7032713517041, -707.7, -708.0, 1e-20, -1e-20,
                                     D::denorm_min(), 1e-8, -1e-8, 709.7827128933841, 709.782712893384, 709.78, 709.7772976810359,
                                     709.7772976810358, 709.78000528721, 709.7800052872099, -708.3964185322642,
                                     -708.3964185322641, -745.1332191019412, -745.1332191019411, -708.3962,
                                     708.39599609375, -708.39599609375, 0.0, 1e-300, 1.0, -1.0, 709.7773, 709.78};

// Only the 32f rows are swept this way; the set of doubles is far too large, so the 64f rows rely
// on the Accuracy test.
TEST(VmExponentials, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmExponentials, Accuracy) {
  for (const auto& r : kRows32) {
    std::vector<float> hard;
    // The list is shared by rows of different range, so each row takes what lies within its
    // bounds, ends included. For example -103.97207641601562 goes to the HA and LA rows of Exp (lo
    // is -104) but not to the EP row (lo is -87.3).
    for (float h : kHard32)
      if (h >= r.lo && h <= r.hi) hard.push_back(h);
    checkAccuracy(r, hard);
  }
  for (const auto& r : kRows64) {
    std::vector<double> hard;
    for (double h : kHard64)
      if (h >= r.lo && h <= r.hi) hard.push_back(h);
    checkAccuracy(r, hard);
  }
}

// The initialisers are positional: LA first, then HA, then EP. This differs from the row tables,
// which start with HA, so a new set must not copy their order.
const Levels<float> kExp32{wyqsExp_32f_A21, wyqsExp_32f_A24, wyqsExp_32f_A11};
const Levels<double> kExp64{wyqsExp_64f_A50, wyqsExp_64f_A53, wyqsExp_64f_A26};
const Levels<float> kEm132{wyqsExpm1_32f_A21, wyqsExpm1_32f_A24, wyqsExpm1_32f_A11};
const Levels<double> kEm164{wyqsExpm1_64f_A50, wyqsExpm1_64f_A53, wyqsExpm1_64f_A26};
const Levels<float>* const kAll32[] = {&kExp32, &kEm132};
const Levels<double>* const kAll64[] = {&kExp64, &kEm164};

TEST(VmExponentials, SpecialValuesAndThresholds) {
  // Both patterns carry the same payload 0x1234. The first is signalling because bit 22 is clear;
  // setting that bit gives 0x7FC01234, the quiet form expected as the result.
  const float snF = f32(0x7F801234), qnF = f32(0x7FC01234);
  // An infinite argument has an exact result and returns StatusOk, whereas a finite argument that
  // leaves the range returns a warning with the same value. So the rows for kInfF and 1e30f differ
  // only in the code.
  checkSpecials(kExp32, "Exp 32f",
                {{0.0f, 1.0f, StatusOk},
                 {-0.0f, 1.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, 0.0f, StatusOk},
                 {snF, qnF, StatusOk},
                 {88.72283935546875f, kInfF, WarnOverflow},
                 {1e30f, kInfF, WarnOverflow},
                 {-103.97207641601562f - 0.01f, 0.0f, WarnUnderflow},
                 {-1e30f, 0.0f, WarnUnderflow}});
  // HA and LA return zero as soon as the true result drops below 2^-149: the argument
  // -103.2789306640625 gives 2^-149 and the next float down gives 0. EP still gives 2^-149 at
  // -103.97207641601562, so its case needs another argument. All five carry the underflow code,
  // even where the result is not zero.
  checkExactCases<float>({{wyqsExp_32f_A24, "Exp 32f HA", -103.2789306640625f, 0x1p-149f, WarnUnderflow},
                          {wyqsExp_32f_A21, "Exp 32f LA", -103.2789306640625f, 0x1p-149f, WarnUnderflow},
                          {wyqsExp_32f_A24, "Exp 32f HA", -103.27893829345703f, 0.0f, WarnUnderflow},
                          {wyqsExp_32f_A21, "Exp 32f LA", -103.27893829345703f, 0.0f, WarnUnderflow},
                          {wyqsExp_32f_A11, "Exp 32f EP", -103.97207641601562f, 0x1p-149f, WarnUnderflow}});
  // Finite at the top of the range, subnormal from -87.3365478515625 on, with the codes.
  for (Unary<float> f : {kExp32.la, kExp32.ha, kExp32.ep}) {
    const float x[] = {88.72283172607422f, -87.3365478515625f, -87.33654022216797f};
    float y[3];
    // Each call passes a single element, so the returned status belongs to that argument alone.
    // One call over all three would return one status for the lot.
    EXPECT_EQ(f(x, y, 1), StatusOk);
    EXPECT_TRUE(std::isfinite(y[0]) && y[0] > 3.4e38f);
    // The second and third arguments are adjacent floats on either side of the smallest normal
    // result. The lower one must give a nonzero subnormal with the underflow code, the upper one a
    // normal number without it.
    EXPECT_EQ(f(x + 1, y + 1, 1), WarnUnderflow);
    EXPECT_LT(y[1], F::min());
    EXPECT_GT(y[1], 0.0f);
    EXPECT_EQ(f(x + 2, y + 2, 1), StatusOk);
    EXPECT_GE(y[2], F::min());
  }
  const double qnD = f64(0x7FF8000000001234), snD = f64(0x7FF0000000001234);
  // The NaN rows are kept out of this table because it applies one expected value to all three
  // levels, and HA returns a different NaN from LA and EP.
  checkSpecials(kExp64, "Exp 64f",
                {{0.0, 1.0, StatusOk},
                 {-0.0, 1.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, 0.0, StatusOk},
                 {709.7827128933841, kInfD, WarnOverflow},
                 {-745.1332191019412, 0.0, WarnUnderflow},
                 {-800.0, 0.0, WarnUnderflow}});
  // NaNs: the HA kernel gives the NaN with every bit set, LA and EP the input made quiet.
  checkExactCases<double>({{wyqsExp_64f_A53, "Exp 64f HA", snD, f64(~0ull), StatusOk},
                           {wyqsExp_64f_A50, "Exp 64f LA", snD, qnD, StatusOk},
                           {wyqsExp_64f_A26, "Exp 64f EP", snD, qnD, StatusOk}});
  for (Unary<double> f : {kExp64.la, kExp64.ha, kExp64.ep}) {
    const double x[] = {709.78, 709.782712893384, -708.3964185322642, -708.3964185322641, -708.3962};
    double y[5];
    for (int i = 0; i < 5; ++i) {
      const StatusCode st = f(x + i, y + i, 1);
      // Only index 2, the first argument with a subnormal result, may warn. Its neighbour at index
      // 3 differs in the last digit shown and must already return StatusOk.
      EXPECT_EQ(st, i == 2 ? WarnUnderflow : StatusOk) << x[i];
    }
    EXPECT_TRUE(std::isfinite(y[0]) && y[0] > 1.79e308);
    // The EP kernel's value just below the overflow bound may round up to +inf, without a code.
    EXPECT_TRUE(f == kExp64.ep ? y[1] > 1.79e308 : std::isfinite(y[1]));
    EXPECT_LT(y[2], D::min());
    EXPECT_GE(y[3], D::min());
    EXPECT_GE(y[4], D::min());
  }
}

TEST(VmExponentials, MinusOneSpecialAndWorkedValues) {
  const float snF = f32(0x7F801234), qnF = f32(0x7FC01234);
  // Unlike Exp, a large negative argument gives -1 with StatusOk, since nothing underflows. The
  // sign of zero is kept, and the smallest subnormals come back unchanged because the result
  // equals the argument to first order.
  checkSpecials(kEm132, "Expm1 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, -1.0f, StatusOk},
                 {snF, qnF, StatusOk},
                 {-86.65f, -1.0f, StatusOk},
                 {-1e30f, -1.0f, StatusOk},
                 {88.72283935546875f, kInfF, WarnOverflow},
                 {F::denorm_min(), F::denorm_min(), StatusOk},
                 {-F::denorm_min(), -F::denorm_min(), StatusOk}});
  // nextafter steps to the very next double above the last argument with a finite result, so this
  // row and the finite check further down leave no gap between them.
  checkSpecials(kEm164, "Expm1 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, -1.0, StatusOk},
                 {f64(0x7FF0000000001234), f64(0x7FF8000000001234), StatusOk},
                 {-708.0, -1.0, StatusOk},
                 {std::nextafter(709.782712893384, 800.0), kInfD, WarnOverflow},
                 {D::denorm_min(), D::denorm_min(), StatusOk}});
  for (Unary<float> f : {kEm132.la, kEm132.ha, kEm132.ep}) {
    const float x = 88.72283172607422f;
    float y;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_TRUE(std::isfinite(y) && y > 3.4e38f);
  }
  for (Unary<double> f : {kEm164.la, kEm164.ha, kEm164.ep}) {
    const double x = 709.782712893384;
    double y;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_TRUE(std::isfinite(y));
  }
}

// Arguments whose exponential is finite and normal. The fixed seed repeats the same values in each
// run, and a unit() of 0.25 gives -0.5 * span, which is -43.5 for float. Zero and 1e-20 are added
// because the random draw is unlikely to come near them.
template <class T>
std::vector<T> ordinary() {
  Rng r(3);
  const T span = sizeof(T) == 4 ? T(87) : T(707);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((2 * r.unit() - 1) * span));
  v.push_back(T(0));
  v.push_back(T(1e-20));
  return v;
}
// Arguments that leave the ordinary range: overflow, subnormal and zero results, infinities, a
// NaN, and some close to the limits. Both lists are compiled for either type, hence the T() casts,
// but only the one that fits the size of T is returned.
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  if (sizeof(T) == 4)
    return {T(88.72283172607422), T(89.0f), T(-87.3365478515625), T(-100.0f), T(-200.0f), L::infinity(),
            -L::infinity(), L::quiet_NaN(), T(88.0f), T(-87.5f)};
  return {T(709.78), T(710.0), T(-708.3964185322642), T(-720.0), T(-800.0), L::infinity(), -L::infinity(),
          L::quiet_NaN(), T(708.5), T(-708.3962)};
}

TEST(VmExponentials, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({kAll32[0], kAll32[1]}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({kAll64[0], kAll64[1]}, ordinary<double>(), specials<double>());
}

TEST(VmExponentials, BuildsAgree) {
  // The sweeps run past both ends of the range, for floats beyond -103.97 and 88.72 and for
  // doubles beyond -745.13 and 709.78, so the builds must also agree where results overflow or
  // underflow.
  auto x32 = sweepArguments<float>(-110.0f, 90.0f, 1031, 5);
  auto x64 = sweepArguments<double>(-750.0, 711.0, 1031, 6);
  // Only the row's name is passed on, not its function pointer, so the string must name the
  // routine exactly.
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
