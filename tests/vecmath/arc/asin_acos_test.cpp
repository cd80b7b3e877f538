// Arcsines and arccosines (wyqsAsin, wyqsAcos, 32f and 64f at every level): accuracy against the oracle
// around the range switch at 1/2 and next to +-1, the special values bit for bit with their status,
// results independent of position, length, aliasing and the caller's environment, argument checks, and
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
// U and R give the unit of the bound that ends each row below: 1 or 4 counts units in the last
// place, while 0x1p-11 or 0x1p-26 is a relative error.
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

// std::asin is overloaded, so a wrapper with one fixed signature goes into the tables. Float
// results are judged against a double, whose 29 extra significand bits keep the reference's own
// rounding far below one float ulp.
double asinD(double x) { return std::asin(x); }
double acosD(double x) { return std::acos(x); }
// Double results need a wider reference in turn: __float128 carries 113 significand bits against
// 53.
__float128 asinQ(__float128 x) { return asinq(x); }
__float128 acosQ(__float128 x) { return acosq(x); }

const AccuracyRow<float> kRows32[] = {
    {"wyqsAsin_32f_A24", wyqsAsin_32f_A24, asinD, -1.0f, 1.0f, U, 1},
    {"wyqsAsin_32f_A21", wyqsAsin_32f_A21, asinD, -1.0f, 1.0f, U, 4},
    {"wyqsAsin_32f_A11", wyqsAsin_32f_A11, asinD, -1.0f, 1.0f, R, 0x1p-11},
    {"wyqsAcos_32f_A24", wyqsAcos_32f_A24, acosD, -1.0f, 1.0f, U, 1},
    {"wyqsAcos_32f_A21", wyqsAcos_32f_A21, acosD, -1.0f, 1.0f, U, 4},
    {"wyqsAcos_32f_A11", wyqsAcos_32f_A11, acosD, -1.0f, 1.0f, R, 0x1p-11},
};
const AccuracyRow<double> kRows64[] = {
    {"wyqsAsin_64f_A53", wyqsAsin_64f_A53, asinQ, -1.0, 1.0, U, 1},
    {"wyqsAsin_64f_A50", wyqsAsin_64f_A50, asinQ, -1.0, 1.0, U, 4},
    {"wyqsAsin_64f_A26", wyqsAsin_64f_A26, asinQ, -1.0, 1.0, R, 0x1p-26},
    {"wyqsAcos_64f_A53", wyqsAcos_64f_A53, acosQ, -1.0, 1.0, U, 1},
    {"wyqsAcos_64f_A50", wyqsAcos_64f_A50, acosQ, -1.0, 1.0, U, 4},
    {"wyqsAcos_64f_A26", wyqsAcos_64f_A26, acosQ, -1.0, 1.0, R, 0x1p-26},
};

// The range switch at 1/2 and its neighbours, the last values below 1, tiny and subnormal arguments.
template <class T>
std::vector<T> hard() {
  using L = std::numeric_limits<T>;
  // L::min() is the smallest positive normal number, not the most negative value.
  std::vector<T> v = {L::min(), L::denorm_min(), T(1e-30), T(1)};
  for (T b : {T(0.5), T(1)}) {
    T x = b;
    for (int k = 0; k < 8; ++k) {
      v.push_back(x), v.push_back(-x);
      // Both arguments are of type T, so the step is one unit of T; a double target would make a
      // float step vanish on rounding back. From 0.5f the first step gives 0.5 - 2^-25.
      x = std::nextafter(x, T(0));
    }
    // The neighbour above 1/2 lies just past the switch and stays in the list. The one above 1 is
    // outside the domain and is dropped by the erase below.
    v.push_back(std::nextafter(b, T(2))), v.push_back(-std::nextafter(b, T(2)));
  }
  // For float, 1 - 2^-30 and 1 - 2^-40 round to 1 and merely repeat that endpoint; for double all
  // four distances give distinct arguments.
  for (T d : {T(0x1p-12), T(0x1p-20), T(0x1p-30), T(0x1p-40)}) v.push_back(T(1) - d), v.push_back(d - T(1));
  // The negated comparison would drop a NaN as well as values beyond 1.
  v.erase(std::remove_if(v.begin(), v.end(), [](T x) { return !(std::fabs(x) <= T(1)); }), v.end());
  return v;
}

TEST(VmAsinAcos, Accuracy) {
  // Only the float rows also go through checkAllFloats; double has far too many bit patterns for
  // that.
  for (const auto& r : kRows32) checkAllFloats(r), checkAccuracy(r, hard<float>());
  for (const auto& r : kRows64) checkAccuracy(r, hard<double>());
}

// The order here is A21, A24, A11, unlike the tables above. The members share one function type,
// so a swapped pair would still compile.
const Levels<float> kAsin32{wyqsAsin_32f_A21, wyqsAsin_32f_A24, wyqsAsin_32f_A11};
const Levels<double> kAsin64{wyqsAsin_64f_A50, wyqsAsin_64f_A53, wyqsAsin_64f_A26};
const Levels<float> kAcos32{wyqsAcos_32f_A21, wyqsAcos_32f_A24, wyqsAcos_32f_A11};
const Levels<double> kAcos64{wyqsAcos_64f_A50, wyqsAcos_64f_A53, wyqsAcos_64f_A26};

TEST(VmAsinAcos, SpecialValues) {
  // Expected values are given as bit patterns to fix the last bit and, for the NaN, the sign and
  // payload. pi has the significand of pi/2 with the exponent one higher.
  const float halfPiF = f32(0x3FC90FDB), piF = f32(0x40490FDB), nanF = f32(0xFFC00000);
  const double halfPiD = f64(0x3FF921FB54442D18), piD = f64(0x400921FB54442D18), nanD = f64(0xFFF8000000000000);
  const float above = std::nextafter(1.0f, 2.0f);
  const double aboveD = std::nextafter(1.0, 2.0);
  // Still subnormal. asin(x) is x + x^3/6 + ..., and the cubic term is far too small to matter
  // here, so the result must be x itself; flushing to zero would show.
  const float sub = F::denorm_min() * 77;
  const double subD = D::denorm_min() * 77;
  // Asin is odd, so the sign of zero survives. A domain error gives the same negative quiet NaN
  // whatever the argument's sign, while a NaN argument raises no warning.
  checkSpecials(kAsin32, "Asin 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {sub, sub, StatusOk},
                 {-sub, -sub, StatusOk},
                 {1.0f, halfPiF, StatusOk},
                 {-1.0f, -halfPiF, StatusOk},
                 {above, nanF, WarnDomain},
                 {-2.0f, nanF, WarnDomain},
                 {F::infinity(), nanF, WarnDomain},
                 {-F::infinity(), nanF, WarnDomain},
                 {f32(0x7FA00000), f32(0x7FA00000), StatusOk},  // signalling NaNs come back unchanged
                 {f32(0xFFC01234), f32(0xFFC01234), StatusOk}});
  checkSpecials(kAsin64, "Asin 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {subD, subD, StatusOk},
                 {-subD, -subD, StatusOk},
                 {1.0, halfPiD, StatusOk},
                 {-1.0, -halfPiD, StatusOk},
                 {aboveD, nanD, WarnDomain},
                 {-3.0, nanD, WarnDomain},
                 {D::infinity(), nanD, WarnDomain},
                 {-D::infinity(), nanD, WarnDomain}});
  // Acos is not odd: both zeros and tiny values of either sign give +pi/2, and 1 gives +0. Float
  // NaNs are left to the per-level cases below because the levels differ on them.
  checkSpecials(kAcos32, "Acos 32f",
                {{0.0f, halfPiF, StatusOk},
                 {-0.0f, halfPiF, StatusOk},
                 {sub, halfPiF, StatusOk},
                 {-sub, halfPiF, StatusOk},
                 {1.0f, 0.0f, StatusOk},
                 {-1.0f, piF, StatusOk},
                 {above, nanF, WarnDomain},
                 {-3.0f, nanF, WarnDomain},
                 {F::infinity(), nanF, WarnDomain},
                 {-F::infinity(), nanF, WarnDomain}});
  // Quieting sets the top fraction bit and keeps the rest, so 0x7FF4... becomes 0x7FFC....
  checkSpecials(kAcos64, "Acos 64f",
                {{0.0, halfPiD, StatusOk},
                 {-0.0, halfPiD, StatusOk},
                 {subD, halfPiD, StatusOk},
                 {1.0, 0.0, StatusOk},
                 {-1.0, piD, StatusOk},
                 {-aboveD, nanD, WarnDomain},
                 {D::infinity(), nanD, WarnDomain},
                 {-D::infinity(), nanD, WarnDomain},
                 {f64(0x7FF4000000000000), f64(0x7FFC000000000000), StatusOk}});  // quieted
  // A float signalling NaN: the in-line EP kernel returns it as it is, the rare-lane routine of the
  // others quiets it.
  checkExactCases<float>({{wyqsAcos_32f_A11, "Acos 32f EP", f32(0x7FA00000), f32(0x7FA00000), StatusOk},
                          {wyqsAcos_32f_A21, "Acos 32f LA", f32(0x7FA00000), f32(0x7FE00000), StatusOk},
                          {wyqsAcos_32f_A24, "Acos 32f HA", f32(0x7FA00000), f32(0x7FE00000), StatusOk}});
  // A double NaN: its quiet form, sign and payload kept, no report.
  for (Unary<double> f : {wyqsAsin_64f_A50, wyqsAsin_64f_A53, wyqsAsin_64f_A26})
    checkExactCases<double>({{f, "Asin 64f", f64(0x7FF4000000000000), f64(0x7FFC000000000000), StatusOk},
                             {f, "Asin 64f", f64(0xFFF8000000001234), f64(0xFFF8000000001234), StatusOk}});
}

template <class T>
std::vector<T> ordinary() {
  Rng r(5);
  std::vector<T> v;
  // Maps a draw from 0..1 onto -1..1, for example 0.25 to -0.5, which keeps these arguments inside
  // the domain.
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.5) * 2));
  return v;
}
template <class T>
std::vector<T> specials() {
  using L = std::numeric_limits<T>;
  // Mixes arguments that warn (2 and both infinities) with ones that must not (+-1, -0, NaN, a
  // subnormal).
  return {T(1), T(-1), T(2), T(-0.0), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min()};
}

TEST(VmAsinAcos, ResultsIndependentOfPositionAndEnvironment) {
  // Both functions have the domain -1..1, so one set of arguments serves the two.
  checkEveryEntry<float>({&kAsin32, &kAcos32}, ordinary<float>(), specials<float>());
  checkEveryEntry<double>({&kAsin64, &kAcos64}, ordinary<double>(), specials<double>());
}

TEST(VmAsinAcos, BuildsAgree) {
  auto x32 = sweepArguments<float>(-1.0f, 1.0f, 1031, 5);
  auto x64 = sweepArguments<double>(-1.0, 1.0, 1031, 6);
  // One argument outside the domain makes the builds agree on the error result too, not just on
  // the sweep.
  x32.push_back(3.0f), x64.push_back(-3.0);
  // The row's name is passed, not its function pointer, so the two must stay matched in the
  // tables.
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x32);
  for (const auto& r : kRows64) checkBuildsAgree(r.name, x64);
}

}  // namespace
