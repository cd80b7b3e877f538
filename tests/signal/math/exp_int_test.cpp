// Integer exponent: against e^x 2^-sf in long double, rounded half up and saturated, over every 16-bit x
// and sf from -40 to 40 and beyond (tables and the computed path), 32-bit x around every boundary; the
// worked values; sweeps of every tail and offset; the status codes; build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/crossbuild.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Checks the scaled integer exponential against a long double reference that works from the
// logarithm of the result, so extreme inputs are settled before anything can overflow. A shared
// list of scale factors drives an exhaustive 16-bit test and a 32-bit test that gathers its inputs
// around the point where results leave zero. Hand-worked values, sweeps, error codes and a build
// comparison complete the set.
template <class T>
T refExp(T x, int sf) {
  const long double max = std::numeric_limits<T>::max();
  // Natural logarithm of the exact result. Beyond 50 either way the answer is certain: e^50
  // exceeds every 32-bit value and e^-50 rounds to 0.
  const long double t = static_cast<long double>(x) - sf * 0.6931471805599453094172321L;
  if (t > 50) return std::numeric_limits<T>::max();
  if (t < -50) return 0;
  // Inside these bounds e^x stays finite in an 80-bit long double (limit near e^11356), and ldexp
  // then scales by a power of two without further rounding. Outside them exp(t) is used.
  const bool direct = x >= -11000 && x <= 11000 && sf >= -16000 && sf <= 16000;
  const long double v = direct ? std::ldexp(std::exp(static_cast<long double>(x)), -sf) : std::exp(t);
  // Saturating first keeps the cast in range. Adding 0.5 before floor rounds halves up, so 0.5
  // gives 1.
  return v >= max ? std::numeric_limits<T>::max() : static_cast<T>(std::floor(v + 0.5L));
}

std::vector<int> scaleFactors() {
  std::vector<int> v;
  for (int sf = -40; sf <= 40; ++sf) v.push_back(sf);
  // 47000 ln 2 is about 32578, still within 16-bit x. 1442695040 ln 2 is about 999999999.4, so x =
  // 1000000000 gives e^0.6, a small nonzero result.
  for (int sf : {100, -100, 200, -200, 1000, -1000, 1100, -1100, 47000, -47000, 1442695040, INT32_MIN, INT32_MAX})
    v.push_back(sf);
  return v;
}

TEST(ExpInt, EveryInt16AndScaleFactor) {
  std::vector<Wyq16s> x(65536), y(65536);
  for (int i = 0; i < 65536; ++i) x[i] = static_cast<Wyq16s>(i - 32768);
  for (int sf : scaleFactors()) {
    ASSERT_EQ(wyqsExp_16s_Sfs(x.data(), y.data(), 65536, sf), StatusOk);
    for (int i = 0; i < 65536; ++i)
      ASSERT_EQ(y[i], refExp(x[i], sf)) << "x " << x[i] << " sf " << sf;
  }
}

TEST(ExpInt, Int32AroundEveryBoundary) {
  std::vector<Wyq32s> x;
  for (int i = -100; i <= 100; ++i) x.push_back(i);
  // 708 to 710 straddle the point where e^x overflows a double, near 709.78.
  for (Wyq32s v : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, 708, 709, 710, 11000, 1000000000}) x.push_back(v);
  for (int sf : scaleFactors()) {
    // x near sf ln 2, where the result is neither 0 nor the maximum.
    const double c = sf * 0.6931471805599453;
    // The bound keeps the rounded centre within 32 bits; the largest factor gives about 1.49e9. A
    // 32-bit result saturates from about 21.5 above the centre, so 25 steps each way span zero to
    // maximum.
    if (std::fabs(c) < 2e9)
      for (int d = -25; d <= 25; ++d) x.push_back(static_cast<Wyq32s>(std::llround(c) + d));
  }
  std::vector<Wyq32s> y(x.size());
  for (int sf : scaleFactors()) {
    ASSERT_EQ(wyqsExp_32s_Sfs(x.data(), y.data(), static_cast<int>(x.size()), sf), StatusOk);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], refExp(x[i], sf)) << "x " << x[i] << " sf " << sf;
  }
}

TEST(ExpInt, WorkedValues) {
  const Wyq16s a[] = {10, 11, -1, 0};
  // e^10 is 22026.47, e^11 is 59874 and saturates, e^-1 is 0.37.
  const Wyq16s b[] = {22026, 32767, 0, 1};
  Wyq16s o[4];
  ASSERT_EQ(wyqsExp_16s_Sfs(a, o, 4, 0), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(o[i], b[i]);
  Wyq16s c = 24;
  ASSERT_EQ(wyqsExp_16s_ISfs(&c, 1, 20), StatusOk);
  // e^24 / 2^20 is about 25261.99.
  EXPECT_EQ(c, 25262);
  const Wyq16s d[] = {137, 138, 149, 150};
  // 200 ln 2 is about 138.63, so the results are e^-1.63 = 0.20, e^-0.63 = 0.53, e^10.37, and
  // e^11.37, which saturates.
  const Wyq16s e[] = {0, 1, 31906, 32767};
  ASSERT_EQ(wyqsExp_16s_Sfs(d, o, 4, 200), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(o[i], e[i]) << d[i];
  Wyq32s z = 0, w;
  ASSERT_EQ(wyqsExp_32s_Sfs(&z, &w, 1, 1), StatusOk);
  // Exactly 0.5 must round up; rounding to even would give 0. The next factor gives 0.25, hence 0.
  EXPECT_EQ(w, 1);
  ASSERT_EQ(wyqsExp_32s_Sfs(&z, &w, 1, 2), StatusOk);
  EXPECT_EQ(w, 0);
  Wyq32s m = -22;
  ASSERT_EQ(wyqsExp_32s_ISfs(&m, 1, -31), StatusOk);
  // e^-22 * 2^31 is about 0.6.
  EXPECT_EQ(m, 1);
  const Wyq32s f[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22};
  const Wyq32s g[] = {1, 3, 7, 20, 55, 148, 403, 1097, 2981, 8103, 22026, 1318815734, 2147483647};
  Wyq32s h[13];
  ASSERT_EQ(wyqsExp_32s_Sfs(f, h, 13, 0), StatusOk);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(h[i], g[i]) << f[i];
}

TEST(ExpInt, SweepsAndStatus) {
  for (int sf : {0, -5, 3, 40}) {
    auto ref = [sf](const Wyq16s* s, Wyq16s* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = refExp(s[i], sf);
    };
    // The range surrounds the turning point of each factor, even sf = 40, where it lies near x =
    // 28.
    auto fill = [](Wyq16s* p, size_t n, uint64_t seed) { fillUniform<Wyq16s>(p, n, seed, -30, 60); };
    sweepRow<Wyq16s, 1, Wyq16s, 1>(fill, [sf](const Wyq16s* s, Wyq16s* d, int n) { return wyqsExp_16s_Sfs(s, d, n, sf); },
                                   ref, Shape::Light);
    sweepInPlace<Wyq16s>(fill, [sf](Wyq16s* p, int n) { return wyqsExp_16s_ISfs(p, n, sf); }, ref, Shape::Light);
  }
  Wyq16s s[1] = {0};
  EXPECT_EQ(wyqsExp_16s_Sfs(s, nullptr, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsExp_16s_Sfs(s, s, 0, 0), ErrSize);
  EXPECT_EQ(wyqsExp_32s_ISfs(nullptr, 1, 0), ErrNullPointer);
  // The cast only provides a non-null pointer; the length must be refused before the element is
  // touched.
  EXPECT_EQ(wyqsExp_32s_ISfs(reinterpret_cast<Wyq32s*>(s), -3, 0), ErrSize);
}

TEST(ExpInt, BuildsAgree) {
  std::vector<Wyq16s> x(65536);
  for (int i = 0; i < 65536; ++i) x[i] = static_cast<Wyq16s>(i - 32768);
  // With -7 the results climb from 1 to saturation between x = -5 and 6; with 200 they do so
  // between 138 and 150.
  for (int sf : {-7, 200}) {
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsExp_16s_Sfs", x.size(),
        [&](decltype(&wyqsExp_16s_Sfs) fn, Wyq16s* o) { return fn(x.data(), o, 65536, sf); }));
  }
}

}  // namespace
