// Cube roots, inverse cube roots and two-thirds powers (wyqsCbrt, wyqsInvCbrt, wyqsPow2o3, 32f and 64f at
// every level): accuracy over
// every binade against the oracle, the special values with their codes, the documented worked values,
// results independent of position, length, alignment, aliasing and the caller's environment, argument
// checks, and agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>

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
// The bound column of a row is counted in units in the last place under U and taken as a relative
// error under R.
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// The float rows are judged against double references: 53 bits against 24 leave the reference's
// own rounding far below one float ulp.
double cbrtD(double x) { return std::cbrt(x); }
// At a zero the division gives the infinity of the same sign, as the kernels' special values
// require.
double invCbrtD(double x) { return 1 / std::cbrt(x); }
__float128 cbrtQ(__float128 x) { return cbrtq(x); }
__float128 invCbrtQ(__float128 x) { return 1 / cbrtq(x); }
// A 24-bit mantissa squares to at most 48 bits, and the squares run from 2^-298 to just under
// 2^256, so a float widened to double neither rounds, underflows nor overflows here.
double pow2o3D(double x) { return std::cbrt(x * x); }  // exact squares of floats
// The square of a 53-bit double needs up to 106 bits and fits the 113 of a quad, so the root is
// the one inexact step.
__float128 pow2o3Q(__float128 x) { return cbrtq(x * x); }

// The level's class: A24/A53 one ulp, A21/A50 four, A11/A26 relative 2^-11 and 2^-26.
const AccuracyRow<float> kRows32[] = {
    {"wyqsCbrt_32f_A24", wyqsCbrt_32f_A24, cbrtD, -F::max(), F::max(), U, 1},
    {"wyqsCbrt_32f_A21", wyqsCbrt_32f_A21, cbrtD, -F::max(), F::max(), U, 4},
    {"wyqsCbrt_32f_A11", wyqsCbrt_32f_A11, cbrtD, -F::max(), F::max(), R, 0x1p-11},
    {"wyqsInvCbrt_32f_A24", wyqsInvCbrt_32f_A24, invCbrtD, -F::max(), F::max(), U, 1},
    {"wyqsInvCbrt_32f_A21", wyqsInvCbrt_32f_A21, invCbrtD, -F::max(), F::max(), U, 4},
    {"wyqsInvCbrt_32f_A11", wyqsInvCbrt_32f_A11, invCbrtD, -F::max(), F::max(), R, 0x1p-11},
    {"wyqsPow2o3_32f_A24", wyqsPow2o3_32f_A24, pow2o3D, -F::max(), F::max(), U, 1},
    {"wyqsPow2o3_32f_A21", wyqsPow2o3_32f_A21, pow2o3D, -F::max(), F::max(), U, 4},
    {"wyqsPow2o3_32f_A11", wyqsPow2o3_32f_A11, pow2o3D, -F::max(), F::max(), R, 0x1p-11},
};
// Double results need a quad reference, since a double one would carry errors as large as the
// one-ulp bound. The name string matters too: BuildsAgree passes on the name and not the function
// pointer.
const AccuracyRow<double> kRows64[] = {
    {"wyqsCbrt_64f_A53", wyqsCbrt_64f_A53, cbrtQ, -D::max(), D::max(), U, 1},
    {"wyqsCbrt_64f_A50", wyqsCbrt_64f_A50, cbrtQ, -D::max(), D::max(), U, 4},
    {"wyqsCbrt_64f_A26", wyqsCbrt_64f_A26, cbrtQ, -D::max(), D::max(), R, 0x1p-26},
    {"wyqsInvCbrt_64f_A53", wyqsInvCbrt_64f_A53, invCbrtQ, -D::max(), D::max(), U, 1},
    {"wyqsInvCbrt_64f_A50", wyqsInvCbrt_64f_A50, invCbrtQ, -D::max(), D::max(), U, 4},
    {"wyqsInvCbrt_64f_A26", wyqsInvCbrt_64f_A26, invCbrtQ, -D::max(), D::max(), R, 0x1p-26},
    {"wyqsPow2o3_64f_A53", wyqsPow2o3_64f_A53, pow2o3Q, -D::max(), D::max(), U, 1},
    {"wyqsPow2o3_64f_A50", wyqsPow2o3_64f_A50, pow2o3Q, -D::max(), D::max(), U, 4},
    {"wyqsPow2o3_64f_A26", wyqsPow2o3_64f_A26, pow2o3Q, -D::max(), D::max(), R, 0x1p-26},
};

// Three consecutive binades of every exponent digit, each at its ends and middle; subnormals; the ends of
// the range.
template <class T>
std::vector<T> hardArguments() {
  using L = std::numeric_limits<T>;
  // min() / 3 is a subnormal with many bits set, unlike denorm_min(), which has one. The signs are
  // added at the end.
  std::vector<T> v = {L::denorm_min(), L::min(), L::min() / 3, L::max(), T(1), T(2), T(4), T(8), T(3)};
  // A cube root splits the exponent as 3q + r, so three neighbouring binades meet every remainder
  // r. For float, e runs -126, -89, ..., 96 and e + k ends at 98; for double the last is 1015, so
  // ldexp stays finite. The last mantissa is the largest one below 2.
  for (int e = L::min_exponent - 1; e < L::max_exponent; e += 37)
    for (int k = 0; k < 3; ++k)
      for (T m : {T(1), T(1.5), std::nextafter(T(2), T(1))}) v.push_back(std::ldexp(m, e + k));
  // The count is fixed before the loop because each push_back lengthens v; testing v.size()
  // instead would never end.
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

// Only the float rows are walked this way: there are 2^32 float patterns, while a walk over 2^64
// doubles would be hopelessly sparse.
TEST(VmCbrt, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmCbrt, Accuracy) {
  for (const auto& r : kRows32) checkAccuracy(r, hardArguments<float>());
  for (const auto& r : kRows64) checkAccuracy(r, hardArguments<double>());
}

// The order is A21, A24, A11 (LA, HA, EP in the labels below), not that of the row tables, which
// start with the one-ulp level. The entries share one signature, so a swapped pair would still
// compile.
const Levels<float> kCbrt32{wyqsCbrt_32f_A21, wyqsCbrt_32f_A24, wyqsCbrt_32f_A11};
const Levels<float> kInvCbrt32{wyqsInvCbrt_32f_A21, wyqsInvCbrt_32f_A24, wyqsInvCbrt_32f_A11};
const Levels<double> kCbrt64{wyqsCbrt_64f_A50, wyqsCbrt_64f_A53, wyqsCbrt_64f_A26};
const Levels<double> kInvCbrt64{wyqsInvCbrt_64f_A50, wyqsInvCbrt_64f_A53, wyqsInvCbrt_64f_A26};
const Levels<float> kPow2o3_32{wyqsPow2o3_32f_A21, wyqsPow2o3_32f_A24, wyqsPow2o3_32f_A11};
const Levels<double> kPow2o3_64{wyqsPow2o3_64f_A50, wyqsPow2o3_64f_A53, wyqsPow2o3_64f_A26};

TEST(VmCbrt, SpecialValues) {
  // Each signalling NaN is paired with its quiet form: 0x7F801234 with bit 22 set is 0x7FC01234.
  // Sign and payload must survive, which is why the payloads are not zero and both signs occur.
  // For double the quiet bit is bit 51.
  const float snF = f32(0x7F801234), qnF = f32(0x7FC01234), nsnF = f32(0xFF800077), nqnF = f32(0xFFC00077);
  const double snD = f64(0x7FF0000000001234), qnD = f64(0x7FF8000000001234);
  const double nsnD = f64(0xFFF0000000000077), nqnD = f64(0xFFF8000000000077);
  // Zeros and infinities come back unchanged with their sign, and even a signalling NaN leaves the
  // status at StatusOk.
  checkSpecials(kCbrt32, "Cbrt 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, -kInfF, StatusOk},
                 {snF, qnF, StatusOk},
                 {nsnF, nqnF, StatusOk}});
  checkSpecials(kCbrt64, "Cbrt 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, -kInfD, StatusOk},
                 {snD, qnD, StatusOk},
                 {nsnD, nqnD, StatusOk},
                 {8.0, 2.0, StatusOk},
                 {-64.0, -4.0, StatusOk}});
  // A zero is the pole: the result is the infinity of the zero's sign, and the call returns a
  // warning rather than an error. An infinite input gives a signed zero without a warning.
  checkSpecials(kInvCbrt32, "InvCbrt 32f",
                {{0.0f, kInfF, WarnSingularity},
                 {-0.0f, -kInfF, WarnSingularity},
                 {kInfF, 0.0f, StatusOk},
                 {-kInfF, -0.0f, StatusOk},
                 {snF, qnF, StatusOk},
                 {nsnF, nqnF, StatusOk}});
  checkSpecials(kInvCbrt64, "InvCbrt 64f",
                {{0.0, kInfD, WarnSingularity},
                 {-0.0, -kInfD, WarnSingularity},
                 {kInfD, 0.0, StatusOk},
                 {-kInfD, -0.0, StatusOk},
                 {snD, qnD, StatusOk},
                 {8.0, 0.5, StatusOk},
                 {-8.0, -0.5, StatusOk}});
  // Squaring drops the sign, so -0 gives +0 and -inf gives +inf. A NaN is the exception and keeps
  // its sign bit.
  checkSpecials(kPow2o3_32, "Pow2o3 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, 0.0f, StatusOk},
                 {kInfF, kInfF, StatusOk},
                 {-kInfF, kInfF, StatusOk},
                 {snF, qnF, StatusOk},
                 {nsnF, nqnF, StatusOk}});
  checkSpecials(kPow2o3_64, "Pow2o3 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, 0.0, StatusOk},
                 {kInfD, kInfD, StatusOk},
                 {-kInfD, kInfD, StatusOk},
                 {snD, qnD, StatusOk},
                 {nsnD, nqnD, StatusOk}});
}

// These are named objects because WorkedValues passes their addresses as one-element source
// arrays.
constexpr float kTinyF = F::denorm_min();
constexpr double kTinyD = D::denorm_min();

// The documented values of each kernel, bit for bit.
TEST(VmCbrt, WorkedValues) {
  std::vector<ExactCase<float>> c32;
  for (auto fn : {wyqsCbrt_32f_A21, wyqsCbrt_32f_A24}) {
    // F::min() is 2^-126, whose exponent divides by 3, so the root is exactly 2^-42.
    for (auto [x, y] : {std::pair{8.0f, 2.0f}, {-8.0f, -2.0f}, {27.0f, 3.0f}, {1.0f, 1.0f}, {F::min(), 0x1p-42f}})
      c32.push_back({fn, "Cbrt 32f", x, y, StatusOk});
  }
  // The two levels differ here by 524288 = 2^19, one float ulp in the binade that starts at 2^42.
  c32.push_back({wyqsCbrt_32f_A21, "Cbrt 32f LA", F::max(), 6981464096768.0f, StatusOk});
  c32.push_back({wyqsCbrt_32f_A24, "Cbrt 32f HA", F::max(), 6981463572480.0f, StatusOk});
  // At 3 the levels again differ by one ulp, and the true root 1.44224957 lies nearer the A21
  // value. Both are within their class. These cases pin what each kernel returns, so putting in
  // correctly rounded values would break the A24 one.
  c32.push_back({wyqsCbrt_32f_A21, "Cbrt 32f LA", 3.0f, 1.4422495365142822f, StatusOk});
  c32.push_back({wyqsCbrt_32f_A24, "Cbrt 32f HA", 3.0f, 1.4422496557235718f, StatusOk});
  // The result for 1 is off by about 2.1e-5, inside the 2^-11 class. The result for 8 = 2^3 is
  // exactly half of it, since only the exponent changes.
  c32.push_back({wyqsInvCbrt_32f_A11, "InvCbrt 32f EP", 1.0f, 0.9999786615371704f, StatusOk});
  c32.push_back({wyqsInvCbrt_32f_A11, "InvCbrt 32f EP", 8.0f, 0.4999893307685852f, StatusOk});
  c32.push_back({wyqsInvCbrt_32f_A11, "InvCbrt 32f EP", 2.0f, 0.7936835885047913f, StatusOk});
  const Unary<float> la = wyqsPow2o3_32f_A21, ep = wyqsPow2o3_32f_A11;
  // The A11 value for 8 is exactly four times its value for 1, so both carry the same relative
  // error of about 5.1e-5.
  c32.insert(c32.end(), {{la, "Pow2o3 32f LA", 8.0f, 4.0f, StatusOk},
                         {la, "Pow2o3 32f LA", -8.0f, 4.0f, StatusOk},
                         {la, "Pow2o3 32f LA", 1.0f, 1.0f, StatusOk},
                         {ep, "Pow2o3 32f EP", 8.0f, 4.000205993652344f, StatusOk},
                         {ep, "Pow2o3 32f EP", -8.0f, 4.000205993652344f, StatusOk},
                         {ep, "Pow2o3 32f EP", 1.0f, 1.000051498413086f, StatusOk}});
  checkExactCases(c32);
  std::vector<ExactCase<double>> c64;
  // The decimal powers are compared with the double nearest to 1e100 or 1e-100, and the two ends
  // of the normal range are included.
  for (auto [x, y] : {std::pair{8.0, 2.0}, {-8.0, -2.0}, {27.0, 3.0}, {1.0, 1.0}, {1e300, 1e100}, {1e-300, 1e-100},
                      {D::min(), 2.812644285236262e-103}, {D::max(), 5.643803094122362e+102}})
    c64.push_back({wyqsCbrt_64f_A53, "Cbrt 64f HA", x, y, StatusOk});
  for (auto [x, y] : {std::pair{27.0, 0.3333333333333333}, {1e300, 1e-100}})
    c64.push_back({wyqsInvCbrt_64f_A53, "InvCbrt 64f", x, y, StatusOk});
  checkExactCases(c64);
  // The smallest subnormals give normal numbers near 2^(-2 149/3) and 2^-716.
  for (auto fn : {wyqsPow2o3_32f_A21, wyqsPow2o3_32f_A24, wyqsPow2o3_32f_A11}) {
    // Squaring 2^-149 in float would give zero, while the true result 2^-99.33 is normal. The
    // tolerance is scaled by r, so a zero result gets no tolerance and fails. At 1e-4 it is also
    // tighter than the 2^-11 of the A11 class.
    float r = 0;
    ASSERT_EQ(fn(&kTinyF, &r, 1), StatusOk);
    EXPECT_NEAR(r, std::exp2(-2 * 149 / 3.0), 1e-4 * r);
  }
  for (auto fn : {wyqsPow2o3_64f_A50, wyqsPow2o3_64f_A53, wyqsPow2o3_64f_A26}) {
    // 1074 * 2 / 3 is exactly 716, so the reference is a power of two. All three levels, A26
    // included, must come within a few ulps of it.
    double r = 0;
    ASSERT_EQ(fn(&kTinyD, &r, 1), StatusOk);
    EXPECT_NEAR(r, 0x1p-716, 1e-15 * r);
  }
  // Given to 15 digits only.
  const double tiny = D::min();
  // The tolerance 1e88 is one unit in the last digit given for 3.55537315987329e+102.
  double y = 0;
  ASSERT_EQ(wyqsInvCbrt_64f_A53(&tiny, &y, 1), StatusOk);
  EXPECT_NEAR(y, 3.55537315987329e+102, 1e88);
  // The LA and EP slots of the double cube root hold one kernel.
  const auto x = sweepArguments<double>(-D::max(), D::max(), 999, 11);
  // Equal bits over the sweep mean that the A26 entry is held to the results of the four-ulp A50
  // entry.
  std::vector<double> a(x.size()), b(x.size());
  ASSERT_EQ(wyqsCbrt_64f_A50(x.data(), a.data(), 999), StatusOk);
  ASSERT_EQ(wyqsCbrt_64f_A26(x.data(), b.data(), 999), StatusOk);
  EXPECT_TRUE(equalBits(a.data(), b.data(), 999));
}

// A negative input gives the negative of its magnitude's result (the two-thirds power: the same result),
// bit for bit, at every level.
TEST(VmCbrt, OddSymmetry) {
  auto x32 = sweepArguments<float>(0.0f, kInfF, 4099, 3);
  auto x64 = sweepArguments<double>(0.0, kInfD, 4099, 4);
  // An ASSERT inside the lambda returns from the lambda alone, so after a failure the next family
  // is still checked.
  auto check = [](auto lv, auto x) {
    using T = typename decltype(x)::value_type;
    std::vector<T> n(x.size()), yp(x.size()), yn(x.size());
    for (size_t i = 0; i < x.size(); ++i) n[i] = -x[i];
    // The status is not looked at, because a zero input to the inverse root brings a warning that
    // is no failure here.
    for (auto fn : {lv.la, lv.ha, lv.ep}) {
      fn(x.data(), yp.data(), static_cast<int32_t>(x.size()));
      fn(n.data(), yn.data(), static_cast<int32_t>(x.size()));
      for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(-yp[i], yn[i]) << x[i];
    }
  };
  check(kCbrt32, x32);
  check(kInvCbrt32, x32);
  check(kCbrt64, x64);
  check(kInvCbrt64, x64);
  // The two-thirds power is even.
  for (auto fn : {kPow2o3_32.la, kPow2o3_32.ha, kPow2o3_32.ep}) {
    // The even function needs its own loop: both outputs must match as they are, without the
    // negation that check applies.
    std::vector<float> n(x32.size()), yp(x32.size()), yn(x32.size());
    for (size_t i = 0; i < x32.size(); ++i) n[i] = -x32[i];
    fn(x32.data(), yp.data(), static_cast<int32_t>(x32.size()));
    fn(n.data(), yn.data(), static_cast<int32_t>(x32.size()));
    EXPECT_TRUE(equalBits(yp.data(), yn.data(), x32.size()));
  }
  for (auto fn : {kPow2o3_64.la, kPow2o3_64.ha, kPow2o3_64.ep}) {
    std::vector<double> n(x64.size()), yp(x64.size()), yn(x64.size());
    for (size_t i = 0; i < x64.size(); ++i) n[i] = -x64[i];
    fn(x64.data(), yp.data(), static_cast<int32_t>(x64.size()));
    fn(n.data(), yn.data(), static_cast<int32_t>(x64.size()));
    EXPECT_TRUE(equalBits(yp.data(), yn.data(), x64.size()));
  }
}

// Finite normal values of both signs with a mantissa from 1 up to 2. The exponent runs from -125
// to 124 for float and from -1020 to 1019 for double, clear of the subnormals and of overflow. The
// fixed seed repeats the same list in every run.
template <class T>
std::vector<T> ordinaryValues() {
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) {
    const T m = static_cast<T>(1 + r.unit());
    const int e = static_cast<int>(r.below(sizeof(T) == 4 ? 250 : 2040)) - (sizeof(T) == 4 ? 125 : 1020);
    v.push_back(std::ldexp(m, e) * (r.below(2) ? 1 : -1));
  }
  return v;
}
template <class T>
std::vector<T> specialValues() {
  using L = std::numeric_limits<T>;
  // Both zeros are poles of the inverse root, and the last two entries are subnormals of opposite
  // sign.
  return {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(), -L::min() / 5};
}

TEST(VmCbrt, ResultsIndependentOfPositionAndEnvironment) {
  // One list serves all three families, so it holds arguments that are special for only some of
  // them, such as the zeros.
  checkEveryEntry<float>({&kCbrt32, &kInvCbrt32, &kPow2o3_32}, ordinaryValues<float>(), specialValues<float>());
  checkEveryEntry<double>({&kCbrt64, &kInvCbrt64, &kPow2o3_64}, ordinaryValues<double>(), specialValues<double>());
}

// The seeds differ from those of the tests above, so the builds are compared on fresh arguments,
// each kernel being chosen by its row's name.
TEST(VmCbrt, BuildsAgree) {
  auto x32 = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  auto x64 = sweepArguments<double>(-D::max(), D::max(), 1031, 6);
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
