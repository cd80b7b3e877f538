// Double sine and cosine (wyqsSin_64f, wyqsCos_64f at every level): accuracy against the oracle over
// ranges up to the largest double and at the switch points, the worked values bit for bit, infinities
// reported in index order, results independent of position, length, aliasing and the caller's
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

using D = std::numeric_limits<double>;
constexpr Measure U = Measure::Ulps, R = Measure::Relative;
constexpr double kInf = D::infinity();

__float128 sinQ(__float128 x) { return sinq(x); }
__float128 cosQ(__float128 x) { return cosq(x); }

const Levels<double> kSin{wyqsSin_64f_A50, wyqsSin_64f_A53, wyqsSin_64f_A26};
const Levels<double> kCos{wyqsCos_64f_A50, wyqsCos_64f_A53, wyqsCos_64f_A26};

struct Fn {
  const char* name;
  Unary<double> fn;
  Oracle<double> exact;
  Measure m;
  double bound;
};
const Fn kFns[] = {
    {"wyqsSin_64f_A53", wyqsSin_64f_A53, sinQ, U, 1},   {"wyqsCos_64f_A53", wyqsCos_64f_A53, cosQ, U, 1},
    {"wyqsSin_64f_A50", wyqsSin_64f_A50, sinQ, U, 4},   {"wyqsCos_64f_A50", wyqsCos_64f_A50, cosQ, U, 4},
    {"wyqsSin_64f_A26", wyqsSin_64f_A26, sinQ, R, 0x1p-26}, {"wyqsCos_64f_A26", wyqsCos_64f_A26, cosQ, R, 0x1p-26},
};

// The switch points of every level and their neighbours, and the doubles next to multiples of pi/2 and
// pi below 2^24 (the fast paths' hardest remainders).
std::vector<double> hard() {
  const __float128 halfPiQ = strtoflt128("1.57079632679489661923132169163975144209858469968755", nullptr);
  std::vector<double> v = {0x1p-1022, 5e-324, 1e-300, 1e-17, 1e-8};
  for (double b : {90112.0, 131072.0, 8388608.0, 16777216.0, 8388608.0 + 1.5707963267948966, 1073741824.0, 1e22,
                   1e300, D::max()})
    for (double x : {b, std::nextafter(b, 0.0), std::nextafter(b, kInf)}) v.push_back(x), v.push_back(-x);
  for (int64_t k = 1; k < (1 << 25); k = k * 9 / 8 + 1) {
    const double x = static_cast<double>(static_cast<__float128>(k) * halfPiQ);
    if (std::fabs(x) < 0x1p24) v.push_back(x), v.push_back(std::nextafter(x, 0.0)), v.push_back(std::nextafter(x, kInf));
  }
  return v;
}

TEST(VmSinCos64, Accuracy) {
  const std::vector<double> h = hard();
  // Sweeps in |x| < 2^k: the fast ranges, the large paths, the whole range.
  for (const Fn& f : kFns)
    for (double hi : {4.0, 1024.0, 0x1p20, 0x1p30, 0x1p60, D::max()})
      checkAccuracy<double>({f.name, f.fn, f.exact, -hi, hi, f.m, f.bound}, h);
}

// The worked values of each level, bit for bit.
TEST(VmSinCos64, WorkedValues) {
  const double halfPi = 1.5707963267948966, big = std::ldexp(6381956970095103.0, 797);
  checkExactCases<double>({
      // HA
      {wyqsSin_64f_A53, "Sin HA", 3, 0.1411200080598672, StatusOk},
      {wyqsCos_64f_A53, "Cos HA", 3, -0.9899924966004454, StatusOk},
      {wyqsSin_64f_A53, "Sin HA", 0.5, 0.479425538604203, StatusOk},
      {wyqsCos_64f_A53, "Cos HA", 0.5, 0.8775825618903728, StatusOk},
      {wyqsSin_64f_A53, "Sin HA", -2.5, -0.5984721441039565, StatusOk},
      {wyqsCos_64f_A53, "Cos HA", -2.5, -0.8011436155469337, StatusOk},
      {wyqsSin_64f_A53, "Sin HA", halfPi, 1.0, StatusOk},
      {wyqsCos_64f_A53, "Cos HA", halfPi, 6.123233995736766e-17, StatusOk},
      {wyqsSin_64f_A53, "Sin HA", 131072, -0.9991137889507709, StatusOk},
      {wyqsSin_64f_A53, "Sin HA", 1e22, -0.8522008497671888, StatusOk},
      {wyqsCos_64f_A53, "Cos HA", 1e22, 0.523214785395139, StatusOk},
      // LA
      {wyqsSin_64f_A50, "Sin LA", 0.5, 0.47942553860420295, StatusOk},
      {wyqsCos_64f_A50, "Cos LA", 0.5, 0.8775825618903725, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", 3, 0.1411200080598672, StatusOk},
      {wyqsCos_64f_A50, "Cos LA", 3, -0.9899924966004454, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", 100, -0.5063656411097587, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", halfPi, 0.9999999999999999, StatusOk},
      {wyqsCos_64f_A50, "Cos LA", halfPi, 6.123233995736766e-17, StatusOk},
      {wyqsCos_64f_A50, "Cos LA", 1e-17, 1.0, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", 8388610, -0.9998419264492279, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", 16777218, 0.8939268335654238, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", 1e22, -0.8522008497671888, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", -1e22, 0.8522008497671888, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", 1e300, -0.8178819121159085, StatusOk},
      {wyqsSin_64f_A50, "Sin LA", big, 1.0, StatusOk},
      // EP
      {wyqsSin_64f_A26, "Sin EP", 0.5, 0.4794255417342622, StatusOk},
      {wyqsCos_64f_A26, "Cos EP", 0.5, 0.8775825588021344, StatusOk},
      {wyqsSin_64f_A26, "Sin EP", 3, 0.14112000826611928, StatusOk},
      {wyqsCos_64f_A26, "Cos EP", 3, -0.9899924961361636, StatusOk},
      {wyqsSin_64f_A26, "Sin EP", 100, -0.5063656441848426, StatusOk},
      {wyqsSin_64f_A26, "Sin EP", halfPi, 0.9999999999999982, StatusOk},
      {wyqsCos_64f_A26, "Cos EP", halfPi, 6.123233995736757e-17, StatusOk},
      {wyqsCos_64f_A26, "Cos EP", 1e-17, 1.0, StatusOk},
      {wyqsSin_64f_A26, "Sin EP", 16777216, -0.7795636681736432, StatusOk},
      {wyqsSin_64f_A26, "Sin EP", 16777216.000000004, -0.7795636708845428, StatusOk},
      {wyqsSin_64f_A26, "Sin EP", 1e22, -0.8522008497671888, StatusOk},
      {wyqsCos_64f_A26, "Cos EP", 1e22, 0.5232147853951389, StatusOk},
  });
  // 90111.99999999999 is computed in the HA block, 90112 by the core (both round correctly here).
  checkExactCases<double>({{wyqsSin_64f_A53, "Sin HA", 90111.99999999999, std::sin(90111.99999999999), StatusOk},
                           {wyqsSin_64f_A53, "Sin HA", 90112, std::sin(90112.0), StatusOk}});
}

TEST(VmSinCos64, SpecialValues) {
  const double dn = f64(0xFFF8000000000000), qn = f64(0x7FF8000000001234);
  checkSpecials(kSin, "Sin 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {5e-324, 5e-324, StatusOk},
                 {kInf, dn, WarnDomain},
                 {-kInf, dn, WarnDomain},
                 {f64(0x7FF0000000001234), qn, StatusOk},
                 {qn, qn, StatusOk}});
  checkSpecials(kCos, "Cos 64f",
                {{0.0, 1.0, StatusOk},
                 {-0.0, 1.0, StatusOk},
                 {5e-324, 1.0, StatusOk},
                 {kInf, dn, WarnDomain},
                 {-kInf, dn, WarnDomain},
                 {qn, qn, StatusOk}});
}

// A 14-element array with +-inf at 4 and 5 and a NaN at 6: NaN at the three, status 19; and a block
// holding one huge or infinite element keeps the other lanes' values.
TEST(VmSinCos64, InfinitiesInABlock) {
  for (const Levels<double>* lv : {&kSin, &kCos})
    for (Unary<double> f : {lv->la, lv->ha, lv->ep}) {
      std::vector<double> x(14), y(14), alone(14);
      for (int i = 0; i < 14; ++i) x[i] = 0.37 * (i + 1);
      for (int i = 0; i < 14; ++i) f(&x[i], &alone[i], 1);
      x[4] = kInf, x[5] = -kInf, x[6] = D::quiet_NaN();
      EXPECT_EQ(f(x.data(), y.data(), 14), WarnDomain);
      for (int i = 0; i < 14; ++i) {
        if (i >= 4 && i <= 6) EXPECT_TRUE(std::isnan(y[i]));
        else EXPECT_EQ(y[i], alone[i]) << i;
      }
      x[4] = 1e300, x[5] = 3.0, x[6] = 2.0;
      EXPECT_EQ(f(x.data(), y.data(), 14), StatusOk);
      for (int i = 0; i < 14; ++i)
        if (i < 4 || i > 6) EXPECT_EQ(y[i], alone[i]) << i;
    }
}

std::vector<double> ordinary() {
  Rng r(3);
  std::vector<double> v;
  for (int i = 0; i < 64; ++i) v.push_back((r.unit() - 0.5) * 200);
  return v;
}
std::vector<double> specials() {
  return {0.0, -0.0, kInf, -kInf, D::quiet_NaN(), D::denorm_min(), 1e22, -1e300, 90112.0, 16777218.0, 8388610.0};
}

TEST(VmSinCos64, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<double>({&kSin, &kCos}, ordinary(), specials());
}

TEST(VmSinCos64, BuildsAgree) {
  auto x = sweepArguments<double>(-D::max(), D::max(), 1031, 6);
  auto y = sweepArguments<double>(-1e6, 1e6, 1031, 7);
  x.insert(x.end(), y.begin(), y.end());
  for (const Fn& f : kFns) checkBuildsAgree(f.name, x);
}

}  // namespace
