// Logarithms (wyqsLn, wyqsLog10, wyqsLog1p, 32f and 64f at every level): accuracy against the oracle, the worked and special
// values with their codes, results independent of position, length, alignment, aliasing and the
// caller's environment, argument checks, and agreement of the builds.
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
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// References work in a wider type than the results they judge: double for the float rows,
// __float128 for the double rows. l1pD and l1pQ also serve as tags, since the tests below
// recognise a one-plus row by comparing its function pointer with them.
double lnD(double x) { return std::log(x); }
__float128 lnQ(__float128 x) { return logq(x); }
double lgD(double x) { return std::log10(x); }
__float128 lgQ(__float128 x) { return log10q(x); }
double l1pD(double x) { return std::log1p(x); }
__float128 l1pQ(__float128 x) { return log1pq(x); }

// Each row gives name, entry, reference, the ends of the argument range, the measure and the
// bound. Ln and Log10 start at the smallest subnormal; Log1p starts at -(1 - 2^-24), the float
// next above the pole at -1.
const AccuracyRow<float> kRows32[] = {
    {"wyqsLn_32f_A24", wyqsLn_32f_A24, lnD, F::denorm_min(), F::max(), U, 1},
    {"wyqsLn_32f_A21", wyqsLn_32f_A21, lnD, F::denorm_min(), F::max(), U, 4},
    {"wyqsLn_32f_A11", wyqsLn_32f_A11, lnD, F::denorm_min(), F::max(), R, 0x1p-11},
    {"wyqsLog10_32f_A24", wyqsLog10_32f_A24, lgD, F::denorm_min(), F::max(), U, 1},
    {"wyqsLog10_32f_A21", wyqsLog10_32f_A21, lgD, F::denorm_min(), F::max(), U, 4},
    {"wyqsLog10_32f_A11", wyqsLog10_32f_A11, lgD, F::denorm_min(), F::max(), R, 0x1p-11},
    {"wyqsLog1p_32f_A24", wyqsLog1p_32f_A24, l1pD, -0x1.fffffep-1f, F::max(), U, 1},
    {"wyqsLog1p_32f_A21", wyqsLog1p_32f_A21, l1pD, -0x1.fffffep-1f, F::max(), U, 4},
    {"wyqsLog1p_32f_A11", wyqsLog1p_32f_A11, l1pD, -0x1.fffffep-1f, F::max(), R, 0x1p-11},
};
// The A26 bounds are not uniform: Ln is allowed 2^-25, Log10 and Log1p 2^-26. The Log1p range
// starts at -(1 - 2^-53), the double next above -1.
const AccuracyRow<double> kRows64[] = {
    {"wyqsLn_64f_A53", wyqsLn_64f_A53, lnQ, D::denorm_min(), D::max(), U, 1},
    {"wyqsLn_64f_A50", wyqsLn_64f_A50, lnQ, D::denorm_min(), D::max(), U, 4},
    {"wyqsLn_64f_A26", wyqsLn_64f_A26, lnQ, D::denorm_min(), D::max(), R, 0x1p-25},
    {"wyqsLog10_64f_A53", wyqsLog10_64f_A53, lgQ, D::denorm_min(), D::max(), U, 1},
    {"wyqsLog10_64f_A50", wyqsLog10_64f_A50, lgQ, D::denorm_min(), D::max(), U, 4},
    {"wyqsLog10_64f_A26", wyqsLog10_64f_A26, lgQ, D::denorm_min(), D::max(), R, 0x1p-26},
    {"wyqsLog1p_64f_A53", wyqsLog1p_64f_A53, l1pQ, -0x1.fffffffffffffp-1, D::max(), U, 1},
    {"wyqsLog1p_64f_A50", wyqsLog1p_64f_A50, l1pQ, -0x1.fffffffffffffp-1, D::max(), U, 4},
    {"wyqsLog1p_64f_A26", wyqsLog1p_64f_A26, l1pQ, -0x1.fffffffffffffp-1, D::max(), R, 0x1p-26},
};

// Arguments next to 1, the reduction's switch points, the range ends and the subnormals.
std::vector<float> hard32() {
  // The second and third values are neighbouring floats at 2/3, where the exponent split changes.
  // With i = bits(x) - 0x3F2AAAAB the first gives i = 0, k = 0 and a reduced argument near -1/3;
  // the second gives i = -1, k = -1 and one near 1/3.
  std::vector<float> v = {1.0f, f32(0x3F2AAAAB), f32(0x3F2AAAAA), F::min(), F::max(), F::denorm_min(),
                          f32(0x007FFFFF), 2.0f, 10.0f, 0.5f, 1.5f};
  // Adds the 64 floats on each side of 1 without gaps: 1 + i 2^-23 above and 1 - i 2^-24 below,
  // where the spacing is half as wide.
  for (int i = 1; i <= 64; ++i) v.push_back(std::nextafter(1.0f, 2.0f) + (i - 1) * 0x1p-23f), v.push_back(1.0f - i * 0x1p-24f);
  return v;
}
std::vector<double> hard64() {
  // The last two patterns are adjacent doubles just under 0.75, so both sides of that switch are
  // evaluated. 0x000FFFFFFFFFFFFF is the largest subnormal.
  std::vector<double> v = {1.0, 1 - 0x1p-53, 1 + 0x1p-52, D::min(), D::max(), D::denorm_min(), f64(0x000FFFFFFFFFFFFF),
                           2.0, 10.0, 1e300, 0.75, f64(0x3FE7FC0000000000), f64(0x3FE7FBFFFFFFFFFF)};
  for (int i = 1; i <= 64; ++i) v.push_back(1 + i * 0x1p-52), v.push_back(1 - i * 0x1p-53);
  return v;
}

// For the logarithms of one plus x: tiny arguments of both signs, the cut of s at 2^-12 and 2^-31, the
// ends of the fast range.
std::vector<float> hard1p32() {
  // 0x1p-12f with 0x1.fffffep-13f, and 0x1p118f with 0x1.000002p118f, are pairs of neighbouring
  // floats, one on each side of a cut.
  std::vector<float> v = {1e-10f, -1e-10f, 0x1p-12f, 0x1.fffffep-13f, -0x1p-12f, 0x1p-30f, -0x1.fffffep-1f,
                          -0.5f, 0x1p118f, 0x1.000002p118f, F::max(), F::denorm_min(), 1.0f, 3.0f};
  return v;
}
std::vector<double> hard1p64() {
  // 0x1p-31 and 0x1.fffffffffffffp-32 are neighbours in the same way, around the 64f cut.
  return {1e-20, -1e-20, 0x1p-31, 0x1.fffffffffffffp-32, -0x1p-31, 0x1p-60, -0x1.fffffffffffffp-1, -0.9999999999,
          1e300, 9e304, D::max(), D::denorm_min(), 1.0, 0.5, -0.5};
}

TEST(VmLogarithms, AccuracyOverAStrideOfAllFloats) {
  // Float rows only; the double rows are measured by Accuracy and NextToOne.
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmLogarithms, Accuracy) {
  // The lists must not be exchanged: the one-plus list holds negative arguments such as -0.5, for
  // which ln and log10 have no real value.
  for (const auto& r : kRows32) checkAccuracy(r, r.exact == l1pD ? hard1p32() : hard32());
  for (const auto& r : kRows64) checkAccuracy(r, r.exact == l1pQ ? hard1p64() : hard64());
}

// Next to 1, where a logarithm is as small as its argument's distance from 1: 1 + 2^-k and 1 - 2^-k for
// k = 1 .. 30 (and to the last bit of 1 in 64f), every level inside its bound. Before the mends the float
// HA decimal logarithm left about 3e-11 there (log10 1 was 2.9e-11) and the double EP logarithm lost the
// cubic term (ln(1 + 2^-9) 1.3e-6 relative off).
TEST(VmLogarithms, NextToOne) {
  std::vector<float> h32;
  std::vector<double> h64;
  for (int k = 1; k <= 30; ++k) {
    // Floats stop at k = 24, where 1 - 2^-24 is the float next below 1. 1 + 2^-24 lies halfway to
    // the next float and rounds to even, so 1 itself enters the list.
    if (k <= 24) h32.push_back(1 + std::ldexp(1.0f, -k)), h32.push_back(1 - std::ldexp(1.0f, -k));
    h64.push_back(1 + std::ldexp(1.0, -k)), h64.push_back(1 - std::ldexp(1.0, -k));
  }
  // The same ending for doubles: at k = 53 the lower value is the neighbour of 1 and the upper one
  // rounds to 1.
  for (int k = 31; k <= 53; ++k) h64.push_back(1 + std::ldexp(1.0, -k)), h64.push_back(1 - std::ldexp(1.0, -k));
  // The one-plus rows are skipped because their result is small near 0, not near 1.
  for (const auto& r : kRows32)
    if (r.exact != l1pD) checkAccuracy(r, h32);
  for (const auto& r : kRows64)
    if (r.exact != l1pQ) checkAccuracy(r, h64);
  // Log10 of 1 is exactly 0, which gives a relative bound nothing to scale by, so each level is
  // held to the value itself.
  checkExactCases<float>({{wyqsLog10_32f_A24, "Log10 32f HA", 1.0f, 0.0f, StatusOk},
                          {wyqsLog10_32f_A21, "Log10 32f LA", 1.0f, 0.0f, StatusOk},
                          {wyqsLog10_32f_A11, "Log10 32f EP", 1.0f, 0.0f, StatusOk}});
}

// The order inside Levels is A21, A24, A11 (A50, A53, A26 for doubles), not that of the accuracy
// rows. The entries share one signature, so a swapped pair would still compile.
const Levels<float> kLn32{wyqsLn_32f_A21, wyqsLn_32f_A24, wyqsLn_32f_A11};
const Levels<double> kLn64{wyqsLn_64f_A50, wyqsLn_64f_A53, wyqsLn_64f_A26};
const Levels<float> kLg32{wyqsLog10_32f_A21, wyqsLog10_32f_A24, wyqsLog10_32f_A11};
const Levels<double> kLg64{wyqsLog10_64f_A50, wyqsLog10_64f_A53, wyqsLog10_64f_A26};
const Levels<float> kL1p32{wyqsLog1p_32f_A21, wyqsLog1p_32f_A24, wyqsLog1p_32f_A11};
const Levels<double> kL1p64{wyqsLog1p_64f_A50, wyqsLog1p_64f_A53, wyqsLog1p_64f_A26};
// The order is Ln, Log10, Log1p. A table added here is not used until the position test below
// lists its index as well.
const Levels<float>* const kAll32[] = {&kLn32, &kLg32, &kL1p32};
const Levels<double>* const kAll64[] = {&kLn64, &kLg64, &kL1p64};

TEST(VmLogarithms, SpecialValues) {
  // snF has the quiet bit 0x00400000 clear and qnF is the same NaN with it set, payload 0x1234
  // kept. dnF is the NaN expected for domain errors, sign bit set.
  const float snF = f32(0x7F801234), qnF = f32(0x7FC01234), dnF = f32(0xFFC00000);
  // One table serves all three levels. Zeros of both signs are poles, but the smallest negative
  // subnormal is already a domain error, so it must not be taken for zero. The range ends can be
  // checked by hand: -126 ln 2 is -87.3365, 128 ln 2 is 88.7228 and -149 ln 2 is -103.2789.
  checkSpecials(kLn32, "Ln 32f",
                {{0.0f, -kInfF, WarnSingularity},
                 {-0.0f, -kInfF, WarnSingularity},
                 {-1.0f, dnF, WarnDomain},
                 {-F::denorm_min(), dnF, WarnDomain},
                 {-kInfF, dnF, WarnDomain},
                 {kInfF, kInfF, StatusOk},
                 {snF, qnF, StatusOk},
                 {f32(0xFFC00042), f32(0xFFC00042), StatusOk},
                 {1.0f, 0.0f, StatusOk},
                 {F::min(), -87.3365478515625f, StatusOk},
                 {F::max(), 88.72283935546875f, StatusOk},
                 {F::denorm_min(), -103.27893f, StatusOk}});
  const double dnD = f64(0xFFF8000000000000);
  // The NaN in this shared table is a quiet one, because the levels treat a signalling double NaN
  // differently.
  checkSpecials(kLn64, "Ln 64f",
                {{0.0, -kInfD, WarnSingularity},
                 {-0.0, -kInfD, WarnSingularity},
                 {-1.0, dnD, WarnDomain},
                 {-D::denorm_min(), dnD, WarnDomain},
                 {-kInfD, dnD, WarnDomain},
                 {kInfD, kInfD, StatusOk},
                 {f64(0x7FF8000000004321), f64(0x7FF8000000004321), StatusOk},
                 {1.0, 0.0, StatusOk}});
  // NaNs: the HA kernel (A50, A53) writes the input as it is, the EP kernel its quiet form; every NaN
  // without a code, the one whose upper word is 0xFFF00000 too.
  const double sn = f64(0x7FF0000000001234), neg = f64(0xFFF0000000000001);
  // neg differs from -inf only in its low word, so a test of the upper word alone would return
  // WarnDomain for it. The last case is ln(1 - 2^-53), which is -2^-53 to double precision.
  checkExactCases<double>({{wyqsLn_64f_A53, "Ln 64f HA", sn, sn, StatusOk},
                           {wyqsLn_64f_A50, "Ln 64f HA", neg, neg, StatusOk},
                           {wyqsLn_64f_A26, "Ln 64f EP", sn, f64(0x7FF8000000001234), StatusOk},
                           {wyqsLn_64f_A26, "Ln 64f EP", neg, f64(0xFFF8000000000001), StatusOk},
                           {wyqsLn_64f_A53, "Ln 64f HA", 1 - 0x1p-53, -1.1102230246251565e-16, StatusOk}});
}

TEST(VmLogarithms, DecimalSpecialAndWorkedValues) {
  const float snF = f32(0x7F801234), qnF = f32(0x7FC01234), dnF = f32(0xFFC00000);
  checkSpecials(kLg32, "Log10 32f",
                {{0.0f, -kInfF, WarnSingularity},
                 {-0.0f, -kInfF, WarnSingularity},
                 {-1.0f, dnF, WarnDomain},
                 {-kInfF, dnF, WarnDomain},
                 {kInfF, kInfF, StatusOk},
                 {snF, qnF, StatusOk}});
  const double dnD = f64(0xFFF8000000000000);
  checkSpecials(kLg64, "Log10 64f",
                {{0.0, -kInfD, WarnSingularity},
                 {-0.0, -kInfD, WarnSingularity},
                 {-1.0, dnD, WarnDomain},
                 {-kInfD, dnD, WarnDomain},
                 {kInfD, kInfD, StatusOk},
                 {1.0, 0.0, StatusOk},
                 {2.0, 0.3010299956639812, StatusOk}});
  const double sn = f64(0x7FF0000000001234);
  // The range ends are the ln values scaled: -126 log10 2 is -37.9298 and 128 log10 2 is 38.5318.
  checkExactCases<float>({{wyqsLog10_32f_A21, "Log10 32f LA", 1.0f, 0.0f, StatusOk},
                          {wyqsLog10_32f_A11, "Log10 32f EP", 1.0f, 0.0f, StatusOk},
                          {wyqsLog10_32f_A21, "Log10 32f LA", 10.0f, 1.0f, StatusOk},
                          {wyqsLog10_32f_A21, "Log10 32f LA", 2.0f, 0.3010300099849701f, StatusOk},
                          {wyqsLog10_32f_A21, "Log10 32f LA", F::min(), -37.929779052734375f, StatusOk},
                          {wyqsLog10_32f_A21, "Log10 32f LA", F::max(), 38.53184127807617f, StatusOk},
                          {wyqsLog10_32f_A24, "Log10 32f HA", 2.0f, 0.3010300099849701f, StatusOk}});
  // Here the A50 entry returns the quiet form of a signalling NaN and A53 the input unchanged,
  // whereas for Ln both leave it as it is. The result next to 1 is -2^-53 / ln 10, about
  // -4.82e-17.
  checkExactCases<double>({{wyqsLog10_64f_A53, "Log10 64f HA", 10.0, 1.0, StatusOk},
                           {wyqsLog10_64f_A53, "Log10 64f HA", 1e300, 300.0, StatusOk},
                           {wyqsLog10_64f_A53, "Log10 64f HA", 1 - 0x1p-53, -4.821637332766436e-17, StatusOk},
                           {wyqsLog10_64f_A53, "Log10 64f HA", sn, sn, StatusOk},
                           {wyqsLog10_64f_A50, "Log10 64f LA", sn, f64(0x7FF8000000001234), StatusOk}});
}

TEST(VmLogarithms, OnePlusSpecialAndWorkedValues) {
  const float snF = f32(0x7F801234), qnF = f32(0x7FC01234), dnF = f32(0xFFC00000);
  // -1.0000001f rounds to the first float below -1, so the domain error must begin right beside
  // the pole. Tiny arguments return themselves: 1 + 1e-10f is 1 in single precision, and taking
  // the logarithm of that sum would give 0. The sign of -0 has to survive for the same reason.
  checkSpecials(kL1p32, "Log1p 32f",
                {{-1.0f, -kInfF, WarnSingularity},
                 {-2.0f, dnF, WarnDomain},
                 {-1.0000001f, dnF, WarnDomain},
                 {-kInfF, dnF, WarnDomain},
                 {kInfF, kInfF, StatusOk},
                 {snF, qnF, StatusOk},
                 {0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {F::denorm_min(), F::denorm_min(), StatusOk},
                 {-F::denorm_min(), -F::denorm_min(), StatusOk},
                 {1e-10f, 1e-10f, StatusOk},
                 {0x1p-30f, 0x1p-30f, StatusOk}});
  const double dnD = f64(0xFFF8000000000000);
  // A signalling NaN can stand in this shared table, as every level of the 64f Log1p is expected
  // to return its quiet form.
  checkSpecials(kL1p64, "Log1p 64f",
                {{-1.0, -kInfD, WarnSingularity},
                 {-2.0, dnD, WarnDomain},
                 {-kInfD, dnD, WarnDomain},
                 {kInfD, kInfD, StatusOk},
                 {f64(0x7FF0000000001234), f64(0x7FF8000000001234), StatusOk},
                 {0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {D::denorm_min(), D::denorm_min(), StatusOk},
                 {1e-20, 1e-20, StatusOk},
                 {0x1p-60, 0x1p-60, StatusOk}});
  // 1 + x is exactly 2^-24 here, and -24 ln 2 is -16.6355.
  checkExactCases<float>({{wyqsLog1p_32f_A21, "Log1p 32f LA", -0x1.fffffep-1f, -16.63553237915039f, StatusOk}});
  // The first result is not ln(1e-10) = -23.02585093, because the double nearest -0.9999999999
  // leaves 1 + x slightly above 1e-10. At 1e300 the added 1 vanishes and the result is 300 ln 10.
  checkExactCases<double>({{wyqsLog1p_64f_A50, "Log1p 64f LA", -0.9999999999, -23.025850847200086, StatusOk},
                           {wyqsLog1p_64f_A50, "Log1p 64f LA", 1e300, 690.7755278982137, StatusOk}});
}

// Positive values of every binade, and the values that send a block or a lane to its per-element path.
template <class T>
std::vector<T> ordinary() {
  // The fixed seed gives the same list on every run. Exponents are centred on 0 and kept clear of
  // the ends of the normal range: 240 choices less 120 for float, 2000 less 1000 for double.
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i)
    v.push_back(std::ldexp(static_cast<T>(1 + r.unit()),
                           static_cast<int>(r.below(sizeof(T) == 4 ? 240 : 2000)) - (sizeof(T) == 4 ? 120 : 1000)));
  // 1 is added by hand as the argument whose ln and log10 are exactly 0.
  v.push_back(T(1));
  return v;
}
// One list serves all three functions, so an element can change its role: 0 is a pole for Ln and
// Log10 but ordinary for Log1p, while -1 is a domain error for the first two and the pole of the
// third. L::min() / 3 is a subnormal.
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  return {T(0), -T(0), -T(1), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(), L::min() / 3,
          L::min(), L::max(), -L::denorm_min()};
}

TEST(VmLogarithms, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({kAll32[0], kAll32[1], kAll32[2]}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({kAll64[0], kAll64[1], kAll64[2]}, ordinary<double>(), specials<double>());
}

TEST(VmLogarithms, BuildsAgree) {
  // The range includes negative arguments, so the builds are also compared where ln and log10 give
  // domain errors.
  auto x32 = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  auto x64 = sweepArguments<double>(-D::max(), D::max(), 1031, 6);
  // The name is all that tells the check which function to run, so a row's string must be spelled
  // exactly like its entry.
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
