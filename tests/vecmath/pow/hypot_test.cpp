// Hypotenuses (wyqsHypot, 32f and 64f at every level): accuracy over pairs near the overflow and the
// underflow of the squares and with magnitudes far apart, the special pairs with their results, the
// documented values, results independent of position, length, alignment, aliasing (dst = src1, dst =
// src2) and the caller's environment, argument checks, and agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/binary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr float kInfF = F::infinity();
constexpr double kInfD = D::infinity();
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

double hypotD(double x, double y) { return std::hypot(x, y); }
__float128 hypotQ(__float128 x, __float128 y) { return sqrtq(x * x + y * y); }

// Random signs and mantissas; the first operand's exponent over the whole range, the second's within
// `gap` binades of it; then the thresholds of the fast paths and the squares' overflow and underflow.
template <class T>
Pairs<T> hypotPairs(uint64_t seed) {
  using L = std::numeric_limits<T>;
  Rng r(seed);
  Pairs<T> v;
  auto one = [&](int e) {
    const T m = static_cast<T>(1 + r.unit()) * (r.below(2) ? 1 : -1);
    return std::ldexp(m, e);
  };
  const int lo = L::min_exponent - L::digits, hi = L::max_exponent - 1;
  for (int i = 0; i < 40000; ++i) {
    const int e = lo + static_cast<int>(r.below(hi - lo + 1));
    const int gap = i % 4 == 0 ? 70 : 3;
    int f = e + static_cast<int>(r.below(2 * gap + 1)) - gap;
    f = f < lo ? lo : f > hi ? hi : f;
    v.push_back({one(e), one(f)});
  }
  for (int e : {-75, -68, -67, -66, -64, -63, -62, -61, 62, 63, 64, 65, 66, 67, 511, 512, 513, -511, -512, -537})
    for (int k = 0; k < 8; ++k) v.push_back({one(e), one(e - k)});
  for (int k : {0, 30, 60, 61, 62, 100})
    v.push_back({T(1), std::ldexp(T(1), -k)}), v.push_back({std::ldexp(T(1.5), k), T(3)});
  v.push_back({L::max(), L::max()});
  v.push_back({L::max(), T(1)});
  v.push_back({L::denorm_min(), L::denorm_min()});
  v.push_back({L::min(), L::denorm_min()});
  v.push_back({T(3), T(4)});
  return v;
}

using Fn32 = Binary<float>;
using Fn64 = Binary<double>;

// The pairs whose hypotenuse is a normal number: a subnormal result is within half a unit of the smallest
// subnormal at best, which no relative bound holds (the ulp rows cover those pairs).
template <class T>
Pairs<T> normalResults(const Pairs<T>& all) {
  Pairs<T> v;
  for (const auto& p : all)
    if (std::hypot(static_cast<long double>(p.first), static_cast<long double>(p.second)) >= std::numeric_limits<T>::min())
      v.push_back(p);
  return v;
}

TEST(VmHypot, Accuracy) {
  const auto p32 = hypotPairs<float>(1);
  const auto p64 = hypotPairs<double>(2);
  checkAccuracy2<float>("wyqsHypot_32f_A24", wyqsHypot_32f_A24, hypotD, p32, U, 1);
  checkAccuracy2<float>("wyqsHypot_32f_A21", wyqsHypot_32f_A21, hypotD, p32, U, 4);
  checkAccuracy2<float>("wyqsHypot_32f_A11", wyqsHypot_32f_A11, hypotD, normalResults(p32), R, 0x1.8p-12);
  checkAccuracy2<double>("wyqsHypot_64f_A53", wyqsHypot_64f_A53, hypotQ, p64, U, 1);
  checkAccuracy2<double>("wyqsHypot_64f_A50", wyqsHypot_64f_A50, hypotQ, p64, U, 4);
  checkAccuracy2<double>("wyqsHypot_64f_A26", wyqsHypot_64f_A26, hypotQ, normalResults(p64), R, 0x1p-26);
}

const Fn32 kAll32[] = {wyqsHypot_32f_A21, wyqsHypot_32f_A24, wyqsHypot_32f_A11};
const Fn64 kAll64[] = {wyqsHypot_64f_A50, wyqsHypot_64f_A53, wyqsHypot_64f_A26};

TEST(VmHypot, SpecialPairs) {
  const float qnF = F::quiet_NaN();
  const double qnD = D::quiet_NaN();
  std::vector<ExactCase2<float>> c32;
  for (Fn32 f : kAll32)
    for (auto [x, y, want] : {std::tuple{kInfF, qnF, kInfF}, {qnF, -kInfF, kInfF}, {-kInfF, 1.0f, kInfF},
                              {qnF, 1.0f, qnF}, {1.0f, qnF, qnF}, {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f},
                              {0.0f, -0.0f, 0.0f}, {-0.0f, -0.0f, 0.0f}, {3e38f, 3e38f, kInfF}, {3e38f, F::infinity(), kInfF},
                              {F::denorm_min(), 0.0f, F::denorm_min()}, {1e30f, 1e-30f, 1e30f}})
      c32.push_back({f, "Hypot 32f", x, y, want, StatusOk});
  checkExactCases2(c32);
  std::vector<ExactCase2<double>> c64;
  for (Fn64 f : kAll64)
    for (auto [x, y, want] : {std::tuple{kInfD, qnD, kInfD}, {qnD, -kInfD, kInfD}, {qnD, 1.0, qnD}, {1.0, qnD, qnD},
                              {0.0, 0.0, 0.0}, {-0.0, -0.0, 0.0}, {D::max(), D::max(), kInfD},
                              {D::denorm_min(), D::denorm_min(), D::denorm_min()}, {1e300, 1e-300, 1e300}})
      c64.push_back({f, "Hypot 64f", x, y, want, StatusOk});
  checkExactCases2(c64);
  // The accurate levels resolve the squares' overflow and underflow exactly enough to round correctly.
  checkExactCases2<float>({{wyqsHypot_32f_A24, "Hypot 32f HA", 2e38f, 1e38f, static_cast<float>(std::hypot(2e38, 1e38)), StatusOk},
                           {wyqsHypot_32f_A24, "Hypot 32f HA", 1e-40f, 1e-40f, static_cast<float>(std::hypot(1e-40f, 1e-40f)), StatusOk},
                           {wyqsHypot_32f_A24, "Hypot 32f HA", -0.0f, -5.0f, 5.0f, StatusOk},
                           {wyqsHypot_32f_A21, "Hypot 32f LA", -3.0f, 4.0f, 5.0f, StatusOk}});
  checkExactCases2<double>({{wyqsHypot_64f_A53, "Hypot 64f HA", 1e308, 1e308, 1.4142135623730951e308, StatusOk},
                            {wyqsHypot_64f_A53, "Hypot 64f HA", 3.0, 4.0, 5.0, StatusOk}});
  // 32f LA: the NaN of a NaN first operand is its magnitude, not made quiet.
  checkExactCases2<float>({{wyqsHypot_32f_A21, "Hypot 32f LA", f32(0xFF801234), 1.0f, f32(0x7F801234), StatusOk},
                           {wyqsHypot_32f_A21, "Hypot 32f LA", 1.0f, f32(0xFFC00077), f32(0x7FC00077), StatusOk}});
}

// 32f LA evaluates operands outside (2^-62, 2^63) in double precision: the same results whatever x87
// precision and rounding the caller runs (the per-element path of blocks with a special lane included).
TEST(VmHypot, SingleLaIndependentOfTheCallersX87) {
  std::vector<float> a = {0x1p70f, 1e-30f, 3e-20f, 0x1.8p63f, 7.0f, 0x1p-80f, 1.0f, 2.0f, 0x1p64f},
                     b = {0x1.3p69f, 2e-30f, 0.0f, 1.0f, kInfF, 0x1.7p-79f, 1.0f, 3.0f, 0x1.5p60f};
  std::vector<float> ref(a.size()), got(a.size());
  const int32_t n = static_cast<int32_t>(a.size());
  ASSERT_EQ(wyqsHypot_32f_A21(a.data(), b.data(), ref.data(), n), StatusOk);
  for (size_t i = 0; i < a.size(); ++i)
    if (b[i] != kInfF && b[i] != 0)
      EXPECT_EQ(ref[i], static_cast<float>(std::sqrt(double(a[i]) * a[i] + double(b[i]) * b[i]))) << i;
  for (uint16_t cw : {0x007F, 0x0C7F, 0x047F, 0x037F}) {  // 24-bit precision, toward zero, downward, 64-bit
    uint16_t saved;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    __asm__ volatile("fldcw %0" ::"m"(cw));
    const StatusCode st = wyqsHypot_32f_A21(a.data(), b.data(), got.data(), n);
    __asm__ volatile("fldcw %0" ::"m"(saved));
    EXPECT_EQ(st, StatusOk);
    EXPECT_TRUE(equalBits(got.data(), ref.data(), a.size())) << std::hex << cw;
  }
}

TEST(VmHypot, ResultsIndependentOfPositionAndEnvironment) {
  auto pick = [](auto all, size_t n) { all.resize(n); return all; };
  const Pairs<float> s32 = {{0.0f, 0.0f}, {kInfF, 1.0f}, {F::quiet_NaN(), 2.0f}, {1e-30f, 1e-30f},
                            {3e38f, 1.0f}, {1e25f, 1e-25f}, {-0.0f, -7.0f}, {F::denorm_min(), 0.0f}};
  const Pairs<double> s64 = {{0.0, 0.0}, {kInfD, 1.0}, {D::quiet_NaN(), 2.0}, {1e-200, 1e-200},
                             {1e300, 1e10}, {-0.0, -7.0}, {D::denorm_min(), 0.0}};
  checkEveryEntry2<float>({kAll32[0], kAll32[1], kAll32[2]}, pick(hypotPairs<float>(5), 64), s32);
  checkEveryEntry2<double>({kAll64[0], kAll64[1], kAll64[2]}, pick(hypotPairs<double>(6), 64), s64);
}

// Pairs inside every kernel's fast range, so that whole blocks and runs of blocks take the vector paths
// (the pairs above seldom fill a block), with a few special pairs among them: every length to 2 * 64 + 3,
// offsets and aliasing, against the single-element results, and within the accuracy bounds.
TEST(VmHypot, FastRangeRuns) {
  const auto ordinary = [](auto one) {
    using T = decltype(one);
    Rng r(11);
    Pairs<T> v;
    for (int i = 0; i < 512; ++i) {
      const int e = static_cast<int>(r.below(41)) - 20;
      v.push_back({std::ldexp(static_cast<T>(1 + r.unit()) * (r.below(2) ? 1 : -1), e),
                   std::ldexp(static_cast<T>(1 + r.unit()), e + static_cast<int>(r.below(9)) - 4)});
    }
    return v;
  };
  const Pairs<float> f = ordinary(0.0f), s32 = {{0.0f, 0.0f}, {kInfF, 1.0f}, {F::quiet_NaN(), 2.0f}, {1e-30f, 1e-30f}};
  const Pairs<double> d = ordinary(0.0), s64 = {{0.0, 0.0}, {kInfD, 1.0}, {D::quiet_NaN(), 2.0}, {1e300, 1e10}};
  for (Fn32 fn : kAll32) checkPositionIndependent2(fn, "32f", f, s32, 2 * 64 + 3);
  for (Fn64 fn : kAll64) checkPositionIndependent2(fn, "64f", d, s64, 2 * 64 + 3);
  checkAccuracy2<float>("wyqsHypot_32f_A24", wyqsHypot_32f_A24, hypotD, f, U, 1);
  checkAccuracy2<float>("wyqsHypot_32f_A21", wyqsHypot_32f_A21, hypotD, f, U, 4);
  checkAccuracy2<float>("wyqsHypot_32f_A11", wyqsHypot_32f_A11, hypotD, f, R, 0x1.8p-12);
  checkAccuracy2<double>("wyqsHypot_64f_A53", wyqsHypot_64f_A53, hypotQ, d, U, 1);
  checkAccuracy2<double>("wyqsHypot_64f_A50", wyqsHypot_64f_A50, hypotQ, d, U, 4);
  checkAccuracy2<double>("wyqsHypot_64f_A26", wyqsHypot_64f_A26, hypotQ, d, R, 0x1p-26);
}

TEST(VmHypot, BuildsAgree) {
  const auto p32 = hypotPairs<float>(7);
  const auto p64 = hypotPairs<double>(8);
  for (const char* n : {"wyqsHypot_32f_A21", "wyqsHypot_32f_A24", "wyqsHypot_32f_A11"}) checkBuildsAgree2<float>(n, p32);
  for (const char* n : {"wyqsHypot_64f_A50", "wyqsHypot_64f_A53", "wyqsHypot_64f_A26"}) checkBuildsAgree2<double>(n, p64);
}

}  // namespace
