// Integer logarithm: every 16-bit x and 32-bit x around every threshold against long double logarithms
// (16s: ln x / 2^sf rounded; 32s: ln x rounded, then shifted; negative sf through the single-precision
// kernel within its rounding), the same bits for an element alone and in a row, the worked values, the
// warning of the first element <= 0 across blocks, the status codes, build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "support/crossbuild.h"
#include "support/random.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// The exact rule; *tolerance is what the single-precision kernel of negative sf may add.
template <class T>
T refLn(T x, int sf, int64_t* tolerance) {
  *tolerance = 0;
  const T lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  if (x <= 0) return lo;
  const long double l = std::log(static_cast<long double>(x));
  long double v;
  if (sf >= 0) {
    if (sizeof(T) == 4) return sf >= 31 ? 0 : static_cast<T>(std::llround(l) >> sf);
    v = std::ldexp(l, -sf);
  } else {
    v = sf < -200 ? (x == 1 ? 0 : INFINITY) : std::ldexp(l, -sf);
    if (v > 2147483520.0L) return sizeof(T) == 4 ? 2147483520 : hi;  // the kernel's clamp
    *tolerance = 1 + static_cast<int64_t>(static_cast<double>(v) * 4e-7);
  }
  const long double r = std::nearbyint(v);
  return r >= hi ? hi : static_cast<T>(r);
}

template <class T>
void checkAll(StatusCode (*fn)(const T*, T*, int32_t, int32_t), const std::vector<T>& x, int sf) {
  std::vector<T> y(x.size());
  ASSERT_GE(fn(x.data(), y.data(), static_cast<int32_t>(x.size()), sf), 0);
  for (size_t i = 0; i < x.size(); ++i) {
    int64_t tol;
    const T want = refLn(x[i], sf, &tol);
    ASSERT_LE(std::llabs(int64_t(y[i]) - int64_t(want)), tol) << "x " << x[i] << " sf " << sf << " got " << y[i];
    if (i % 97 == 0) {  // alone, at another position in the vector
      T one;
      fn(&x[i], &one, 1, sf);
      ASSERT_EQ(one, y[i]) << "x " << x[i] << " sf " << sf;
    }
  }
}

std::vector<int> sfs() {
  std::vector<int> v;
  for (int sf = -40; sf <= 40; ++sf) v.push_back(sf);
  for (int sf : {-127, -128, -200, INT32_MIN, 127, INT32_MAX}) v.push_back(sf);
  return v;
}

TEST(LnInt, EveryInt16AndScaleFactor) {
  std::vector<Wyq16s> x(65536);
  for (int i = 0; i < 65536; ++i) x[i] = static_cast<Wyq16s>(i - 32768);
  for (int sf : sfs()) {
    checkAll<Wyq16s>(wyqsLn_16s_Sfs, x, sf);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(LnInt, Int32AroundEveryThreshold) {
  std::vector<Wyq32s> x = {INT32_MIN, -1, 0, 1, 2, 3, INT32_MAX, INT32_MAX - 1};
  for (int k = 1; k <= 22; ++k) {
    const double e = std::exp(k - 0.5);
    if (e > 2147483647.0) break;
    for (int d = -3; d <= 3; ++d) x.push_back(static_cast<Wyq32s>(std::floor(e)) + d);
  }
  Rng r(3);
  for (int i = 0; i < 3000; ++i) x.push_back(static_cast<Wyq32s>(r.next() >> (33 + r.below(31))));
  for (int sf : sfs()) {
    checkAll<Wyq32s>(wyqsLn_32s_Sfs, x, sf);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(LnInt, WorkedValues) {
  const Wyq16s a[] = {1, 2, 5, 13360, 32767}, b[] = {0, 1, 2, 10, 10};
  Wyq16s o[5];
  ASSERT_EQ(wyqsLn_16s_Sfs(a, o, 5, 0), StatusOk);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o[i], b[i]);
  const Wyq16s z[] = {0, -5};
  EXPECT_EQ(wyqsLn_16s_Sfs(z, o, 2, 0), WarnLogZero);
  EXPECT_TRUE(o[0] == -32768 && o[1] == -32768);
  const Wyq16s n[] = {-5, 0};
  EXPECT_EQ(wyqsLn_16s_Sfs(n, o, 2, 0), WarnLogNegative);
  Wyq16s t = 3;
  ASSERT_EQ(wyqsLn_16s_ISfs(&t, 1, 1), StatusOk);
  EXPECT_EQ(t, 1);
  const Wyq16s s14[] = {2, 3, 4, 5, 6, 7, 8}, w14[] = {11357, 18000, 22713, 26369, 29356, 31882, 32767};
  ASSERT_EQ(wyqsLn_16s_Sfs(s14, o, 5, -14), StatusOk);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o[i], w14[i]);
  Wyq32s u = 3, v;
  ASSERT_EQ(wyqsLn_32s_Sfs(&u, &v, 1, 1), StatusOk);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(wyqsLn_32s_Sfs(&u, &v, 1, -1), StatusOk);
  EXPECT_EQ(v, 2);
  u = INT32_MAX;
  ASSERT_EQ(wyqsLn_32s_Sfs(&u, &v, 1, 0), StatusOk);
  EXPECT_EQ(v, 21);
  ASSERT_EQ(wyqsLn_32s_Sfs(&u, &v, 1, 32), StatusOk);
  EXPECT_EQ(v, 0);
  u = 2;
  ASSERT_EQ(wyqsLn_32s_ISfs(&u, 1, -32), StatusOk);
  EXPECT_EQ(u, 2147483520);
  const Wyq32s th[] = {4, 5, 12, 13, 799902177, 799902178};
  const Wyq32s k[] = {1, 2, 2, 3, 20, 21};
  Wyq32s kk[6];
  ASSERT_EQ(wyqsLn_32s_Sfs(th, kk, 6, 0), StatusOk);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kk[i], k[i]) << th[i];
}

// The first element <= 0 decides, wherever the blocks of the kernel fall.
TEST(LnInt, WarningOfTheFirstElement) {
  for (int sf : {-1, 0, -20}) {
    std::vector<Wyq32s> x(300, 7), y(300);
    x[10] = -1, x[100] = 0;
    EXPECT_EQ(wyqsLn_32s_Sfs(x.data(), y.data(), 300, sf), WarnLogNegative);
    x.assign(300, 7);
    x[10] = 0, x[280] = -3;
    EXPECT_EQ(wyqsLn_32s_Sfs(x.data(), y.data(), 300, sf), WarnLogZero);
    EXPECT_EQ(y[280], INT32_MIN);
    std::vector<Wyq16s> s(600, 9), d(600);
    s[599] = -2;
    EXPECT_EQ(wyqsLn_16s_ISfs(s.data(), 600, sf), WarnLogNegative);
    EXPECT_EQ(s[599], -32768);
  }
}

// Sentinels, guard pages and in place at every tail: the row equals the elements taken one at a time.
TEST(LnInt, SweepsEqualSingleElements) {
  for (int sf : {-5, 2}) {
    auto one = [sf](const Wyq32s* s, Wyq32s* w, int n) {
      for (int i = 0; i < n; ++i) wyqsLn_32s_Sfs(&s[i], &w[i], 1, sf);
    };
    auto call = [sf](const Wyq32s* s, Wyq32s* d, int n) {
      const StatusCode st = wyqsLn_32s_Sfs(s, d, n, sf);
      return st > 0 ? StatusOk : st;
    };
    auto callI = [sf](Wyq32s* p, int n) {
      const StatusCode st = wyqsLn_32s_ISfs(p, n, sf);
      return st > 0 ? StatusOk : st;
    };
    rows::sweepRow<Wyq32s, 1, Wyq32s, 1>(rows::randomFill<Wyq32s>(0.2), call, one, rows::Shape::Light);
    rows::sweepInPlace<Wyq32s>(rows::randomFill<Wyq32s>(0.2), callI, one, rows::Shape::Light);
  }
}

TEST(LnInt, StatusCodesInCheckOrder) {
  Wyq16s a[1] = {1};
  EXPECT_EQ(wyqsLn_16s_Sfs(a, nullptr, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsLn_16s_Sfs(a, a, 0, 0), ErrSize);
  EXPECT_EQ(wyqsLn_32s_ISfs(nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsLn_32s_Sfs(reinterpret_cast<Wyq32s*>(a), reinterpret_cast<Wyq32s*>(a), -1, 0), ErrSize);
}

TEST(LnInt, BuildsAgree) {
  std::vector<Wyq32s> x(4099);
  Rng r(11);
  for (Wyq32s& v : x) v = static_cast<Wyq32s>(r.next() >> (32 + r.below(32)));
  for (int sf : {-3, -25}) {
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsLn_32s_Sfs", x.size(),
        [&](decltype(&wyqsLn_32s_Sfs) fn, Wyq32s* o) { return fn(x.data(), o, 4099, sf); }));
  }
}

}  // namespace
