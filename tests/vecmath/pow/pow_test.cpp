// Powers of two arrays (wyqsPow, 32f and 64f at every level): accuracy over pairs whose y ln x spans the
// whole result range (negative bases with integer exponents, huge integer exponents, bases next to 1, results
// at the edges of the normal and subnormal ranges), the special-value rules shared with the scalar-exponent
// kernels (tests/vecmath/pow/pow_rules.h), the documented values, results
// independent of position, aliasing and the caller's environment, argument checks, and agreement of the
// builds.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/binary_check.h"
#include "vecmath/pow/pow_rules.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

constexpr Measure U = Measure::Ulps, R = Measure::Relative;

double powD(double x, double y) { return std::pow(x, y); }
__float128 powQ(__float128 x, __float128 y) {
  if (x < 0) {  // an integer y here: the sign by its parity
    const __float128 r = powq(-x, y);
    return fmodq(y, 2) != 0 ? -r : r;
  }
  return powq(x, y);
}

using Fn32 = Binary<float>;
using Fn64 = Binary<double>;
const Fn32 kAll32[] = {wyqsPow_32f_A21, wyqsPow_32f_A24, wyqsPow_32f_A11};
const Fn64 kAll64[] = {wyqsPow_64f_A50, wyqsPow_64f_A53, wyqsPow_64f_A26};

// The pairs whose power is a normal number (the relative bounds of the lowest level hold there).
template <class T>
Pairs<T> normalResults(const Pairs<T>& all) {
  Pairs<T> v;
  for (const auto& p : all) {
    const long double r = std::fabs(std::pow(static_cast<long double>(p.first), static_cast<long double>(p.second)));
    if (r >= std::numeric_limits<T>::min() && r <= std::numeric_limits<T>::max()) v.push_back(p);
  }
  return v;
}

TEST(VmPow, Accuracy) {
  const auto p32 = powPairs<float>(1);
  const auto p64 = powPairs<double>(2);
  checkAccuracy2<float>("wyqsPow_32f_A24", wyqsPow_32f_A24, powD, p32, U, 1);
  checkAccuracy2<float>("wyqsPow_32f_A21", wyqsPow_32f_A21, powD, p32, U, 1);  // the A24 kernel
  checkAccuracy2<float>("wyqsPow_32f_A11", wyqsPow_32f_A11, powD, normalResults(p32), R, 0x1p-11);
  checkAccuracy2<double>("wyqsPow_64f_A53", wyqsPow_64f_A53, powQ, p64, U, 1);
  checkAccuracy2<double>("wyqsPow_64f_A50", wyqsPow_64f_A50, powQ, p64, U, 4);
  checkAccuracy2<double>("wyqsPow_64f_A26", wyqsPow_64f_A26, powQ, normalResults(p64), R, 0x1p-26);
}

TEST(VmPow, SpecialValueRules) {
  std::vector<ExactCase2<float>> c32;
  for (Fn32 f : kAll32)
    for (const PowRule<float>& r : powRules<float>()) c32.push_back({f, "Pow 32f", r.x, r.y, r.want, r.code});
  checkExactCases2(c32);
  std::vector<ExactCase2<double>> c64;
  for (Fn64 f : kAll64)
    for (const PowRule<double>& r : powRules<double>()) c64.push_back({f, "Pow 64f", r.x, r.y, r.want, r.code});
  checkExactCases2(c64);
}

// Values fixed by the kernels' definitions: the edges of the fast formulas and exact powers reached by the
// per-element routines.
TEST(VmPow, DocumentedValues) {
  const float kInfF = std::numeric_limits<float>::infinity();
  const double kInfD = std::numeric_limits<double>::infinity();
  std::vector<ExactCase2<float>> c32;
  for (Fn32 f : kAll32)
    for (auto [x, y, want] : {std::tuple{2.0f, 128.0f, kInfF}, {2.0f, -150.0f, 0.0f}, {2.0f, 1000.0f, kInfF},
                              {2.0f, -1000.0f, 0.0f}, {0x1p-140f, 0.5f, 0x1p-70f}, {-2.0f, 0x1p24f, kInfF},
                              {-2.0f, 4.0f, 16.0f}, {4.0f, 0.5f, 2.0f}})
      c32.push_back({f, "Pow 32f", x, y, want, StatusOk});
  // The accurate levels round the subnormal results once.
  for (Fn32 f : {kAll32[0], kAll32[1]})
    c32.push_back({f, "Pow 32f HA", 2.0f, -140.0f, 0x1p-140f, StatusOk}),
        c32.push_back({f, "Pow 32f HA", 0.5f, 149.0f, 0x1p-149f, StatusOk}),
        c32.push_back({f, "Pow 32f HA", std::numeric_limits<float>::max(), 0.5f, 1.8446743e19f, StatusOk});
  checkExactCases2(c32);
  std::vector<ExactCase2<double>> c64;
  for (Fn64 f : kAll64)
    for (auto [x, y, want] : {std::tuple{10.0, 400.0, kInfD}, {10.0, -400.0, 0.0}, {0x1p-1074, 0.5, 0x1p-537},
                              {-2.0, 3.0, -8.0}, {-2.0, 2.0, 4.0}, {1.0000001, 1e300, kInfD}, {2.0, 0x1p1017, kInfD},
                              {0.5, 0x1p1017, 0.0}, {2.0, -1074.0, 0x1p-1074}})
      c64.push_back({f, "Pow 64f", x, y, want, StatusOk});
  for (Fn64 f : {kAll64[0], kAll64[1]})
    c64.push_back({f, "Pow 64f", 2.0, -1060.5, static_cast<double>(powq(2, static_cast<__float128>(-1060.5))), StatusOk}),
        c64.push_back({f, "Pow 64f", 3.0, 40.0, static_cast<double>(powq(3, 40)), StatusOk});
  checkExactCases2(c64);
}

TEST(VmPow, ResultsIndependentOfPositionAndEnvironment) {
  auto pick = [](auto all, size_t n) {
    all.resize(n);
    return all;
  };
  Pairs<float> s32;
  for (const auto& r : powRules<float>()) s32.push_back({r.x, r.y});
  Pairs<double> s64;
  for (const auto& r : powRules<double>()) s64.push_back({r.x, r.y});
  s32.push_back({0x1p-140f, 0.5f});
  s64.push_back({0x1p-1074, 0.5});
  checkEveryEntry2<float>({kAll32[0], kAll32[1], kAll32[2]}, pick(powPairs<float>(5), 64), s32);
  checkEveryEntry2<double>({kAll64[0], kAll64[1], kAll64[2]}, pick(powPairs<double>(6), 64), s64);
}

TEST(VmPow, BuildsAgree) {
  const auto p32 = powPairs<float>(7);
  const auto p64 = powPairs<double>(8);
  for (const char* n : {"wyqsPow_32f_A21", "wyqsPow_32f_A24", "wyqsPow_32f_A11"}) checkBuildsAgree2<float>(n, p32);
  for (const char* n : {"wyqsPow_64f_A50", "wyqsPow_64f_A53", "wyqsPow_64f_A26"}) checkBuildsAgree2<double>(n, p64);
}

}  // namespace
