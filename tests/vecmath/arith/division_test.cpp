// Real division at three accuracies (wyqsDiv_32f_A24/A21/A11, wyqsDiv_64f_A53/A50/A26): HA exact, LA
// and EP within their accuracy classes against a long double oracle, exact for special divisors,
// WarnSingularity for zero divisors, independent of position, length, aliasing and caller environment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;

namespace {

template <class T>
using Div = StatusCode (*)(const T*, const T*, T*, int32_t);

// Bits of accuracy of each entry (the suffix): the error bound is 2^(mantissa - bits) ulps.
template <class T>
struct Level {
  const char* name;
  Div<T> fn;
  int bits;
};
const Level<Wyq32f> kLevels32[] = {{"wyqsDiv_32f_A24", wyqsDiv_32f_A24, 24},
                                   {"wyqsDiv_32f_A21", wyqsDiv_32f_A21, 21},
                                   {"wyqsDiv_32f_A11", wyqsDiv_32f_A11, 11}};
const Level<Wyq64f> kLevels64[] = {{"wyqsDiv_64f_A53", wyqsDiv_64f_A53, 53},
                                   {"wyqsDiv_64f_A50", wyqsDiv_64f_A50, 50},
                                   {"wyqsDiv_64f_A26", wyqsDiv_64f_A26, 26}};

// The error of got against the exact value, in units of the last place of T at the exact value.
template <class T>
long double ulpError(T got, long double exact) {
  const int mant = std::numeric_limits<T>::digits;
  int e;
  std::frexp(exact, &e);
  const long double ulp = std::ldexp(1.0L, std::max(e - mant, std::numeric_limits<T>::min_exponent - mant));
  return std::fabs(static_cast<long double>(got) - exact) / ulp;
}

// Numerators of moderate size over divisors spread across the ordinary range, and both signs.
template <class T>
void spreadInputs(std::vector<T>& n, std::vector<T>& d, uint64_t seed) {
  Rng r(seed);
  const int span = sizeof(T) == 4 ? 100 : 1000;  // quotients stay normal
  for (size_t i = 0; i < n.size(); ++i) {
    const T m1 = static_cast<T>(1 + r.unit()), m2 = static_cast<T>(1 + r.unit());
    n[i] = std::ldexp(m1, static_cast<int>(r.below(41)) - 20) * (r.below(2) ? -1 : 1);
    d[i] = std::ldexp(m2, static_cast<int>(r.below(2 * span + 1)) - span) * (r.below(2) ? -1 : 1);
  }
}

template <class T>
void checkAccuracy(const Level<T>& lv) {
  SCOPED_TRACE(lv.name);
  const int n = 20000;
  std::vector<T> a(n), b(n), q(n);
  spreadInputs(a, b, lv.bits);
  ASSERT_EQ(lv.fn(a.data(), b.data(), q.data(), n), StatusOk);
  const long double bound = std::ldexp(1.0L, std::numeric_limits<T>::digits - lv.bits);
  long double worst = 0;
  for (int i = 0; i < n; ++i) {
    const long double err = ulpError(q[i], static_cast<long double>(a[i]) / b[i]);
    worst = std::max(worst, err);
    if (lv.bits == std::numeric_limits<T>::digits) {
      ASSERT_EQ(q[i], a[i] / b[i]) << "HA is the IEEE quotient, index " << i;
    }
  }
  EXPECT_LE(worst, bound) << "worst error " << static_cast<double>(worst) << " ulps";
}

TEST(VmDivision, AccuracyPerLevel) {
  for (const auto& lv : kLevels32) checkAccuracy(lv);
  for (const auto& lv : kLevels64) checkAccuracy(lv);
}

// Divisors outside the estimate's safe range take the exact division at every level; zero divisors
// give the signed infinity or the default NaN with WarnSingularity.
template <class T>
void checkSpecialDivisors(const Level<T>& lv) {
  SCOPED_TRACE(lv.name);
  using L = std::numeric_limits<T>;
  const T big = sizeof(T) == 4 ? static_cast<T>(0x1p126) : static_cast<T>(0x1p1022);
  const T nums[] = {1, -3, static_cast<T>(0.75), L::infinity(), L::quiet_NaN(), 0, L::max(), L::denorm_min()};
  const T divs[] = {L::denorm_min(),
                    -L::min() / 4,
                    big,
                    -big,
                    L::max(),
                    L::infinity(),
                    -L::infinity(),
                    L::quiet_NaN(),
                    L::min(),
                    -L::min() * 2,
                    static_cast<T>(1.5),
                    static_cast<T>(-0.25)};
  for (T nv : nums)
    for (T dv : divs)
      for (int len : {1, 3, 8, 9, 16, 17}) {
        std::vector<T> a(len, nv), b(len, dv), q(len);
        ASSERT_EQ(lv.fn(a.data(), b.data(), q.data(), len), StatusOk);
        const T want = nv / dv;
        const bool exactRange =
            std::fabs(dv) < (sizeof(T) == 4 ? 0x1p-126 : 0x1p-1021) || std::fabs(dv) >= big || !std::isfinite(dv);
        for (int i = 0; i < len; ++i) {
          if (exactRange || lv.bits == L::digits) {
            ASSERT_TRUE(equalValues(&q[i], &want, 1)) << nv << " / " << dv << " len " << len;
          } else if (std::isfinite(want) && want != 0) {
            ASSERT_LE(ulpError(q[i], static_cast<long double>(nv) / dv), std::ldexp(1.0L, L::digits - lv.bits));
          } else {
            ASSERT_TRUE(equalValues(&q[i], &want, 1)) << nv << " / " << dv;
          }
        }
      }
}

TEST(VmDivision, SpecialDivisorsTakeTheExactDivision) {
  for (const auto& lv : kLevels32) checkSpecialDivisors(lv);
  for (const auto& lv : kLevels64) checkSpecialDivisors(lv);
}

TEST(VmDivision, ZeroDivisors) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float a[] = {1, 0, nan, -2}, b[] = {0.0f, 0.0f, 0.0f, -0.0f};
  for (const auto& lv : kLevels32) {
    float q[4];
    EXPECT_EQ(lv.fn(a, b, q, 4), WarnSingularity) << lv.name;
    EXPECT_EQ(q[0], inf);
    EXPECT_TRUE(std::isnan(q[1]));
    EXPECT_TRUE(std::isnan(q[2]));
    EXPECT_EQ(q[3], inf);
    // NaN / 0 alone counts for no warning in single precision.
    EXPECT_EQ(lv.fn(a + 2, b + 2, q, 1), StatusOk) << lv.name;
  }
  const double dn = std::numeric_limits<double>::quiet_NaN();
  const double c[] = {dn, -5, 0}, e[] = {0.0, 0.0, -0.0};
  for (const auto& lv : kLevels64) {
    double q[3];
    EXPECT_EQ(lv.fn(c, e, q, 1), WarnSingularity) << lv.name << ": NaN / 0 counts in double precision";
    EXPECT_TRUE(std::isnan(q[0]));
    EXPECT_EQ(lv.fn(c, e, q, 3), WarnSingularity);
    EXPECT_EQ(q[1], -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(q[2]));
  }
}

// An element's quotient does not depend on where it stands: in a block of ordinary divisors, in a block
// made special by one special divisor (zero, subnormal, at the top of the estimate's range, infinite;
// the kinds taken in turn over the positions), or in the tail; in place on either source as out of place.
template <class T>
void checkPositionIndependent(const Level<T>& lv) {
  SCOPED_TRACE(lv.name);
  using L = std::numeric_limits<T>;
  const T specials[] = {0, -L::denorm_min(), sizeof(T) == 4 ? static_cast<T>(0x1p126) : static_cast<T>(0x1p1022),
                        L::infinity()};
  for (int len : tailLengths())
    for (int zeroAt : {-1, 0, 2, 5, 6, 8, 13, len - 1})
      for (int off = 0; off < 64; off += 4 * static_cast<int>(sizeof(T)))
        for (int mode = 0; mode < 3; ++mode) {
          SentinelBuffer<T> a(len, off), b(len, (off + 20) % 64), q(len, (off + 36) % 64);
          std::vector<T> n(len), d(len);
          spreadInputs(n, d, len);
          const T special = specials[(len + zeroAt + off) % 4];
          const bool counted = zeroAt >= 0 && zeroAt < len && special == 0;
          if (zeroAt >= 0 && zeroAt < len) d[zeroAt] = special;
          std::memcpy(a.data(), n.data(), len * sizeof(T));
          std::memcpy(b.data(), d.data(), len * sizeof(T));
          // The quotient of each element alone is the reference.
          std::vector<T> want(len);
          for (int i = 0; i < len; ++i) lv.fn(&n[i], &d[i], &want[i], 1);
          T* dst = mode == 0 ? q.data() : mode == 1 ? a.data() : b.data();
          const StatusCode st = lv.fn(a.data(), b.data(), dst, len);
          ASSERT_EQ(st, counted ? WarnSingularity : StatusOk);
          ASSERT_TRUE(equalBits(dst, want.data(), len))
              << "len " << len << " divisor " << special << " at " << zeroAt << " mode " << mode;
          ASSERT_TRUE(a.intact());
          ASSERT_TRUE(b.intact());
          ASSERT_TRUE(q.intact());
        }
}

TEST(VmDivision, ResultsIndependentOfPositionLengthAndAliasing) {
  for (const auto& lv : kLevels32) checkPositionIndependent(lv);
  for (const auto& lv : kLevels64) checkPositionIndependent(lv);
}

TEST(VmDivision, CallerEnvironment) {
  const int n = 45;
  std::vector<Wyq32f> a(n), b(n);
  std::vector<Wyq64f> c(n), e(n);
  spreadInputs(a, b, 3);
  spreadInputs(c, e, 4);
  b[3] = 1e-40f;                // subnormal divisor: exact quotient
  a[4] = 1e-30f, b[4] = 1e10f;  // subnormal quotient, returned unflushed
  b[7] = 0;                     // divide by zero under a caller's unmasked exception: no trap
  e[3] = 1e-310;
  c[4] = 1e-300, e[4] = 1e10;
  e[7] = 0;
  for (const auto& lv : kLevels32)
    vm::expectEnvironmentIndependent<Wyq32f>(n, [&](Wyq32f* d) { return lv.fn(a.data(), b.data(), d, n); });
  for (const auto& lv : kLevels64)
    vm::expectEnvironmentIndependent<Wyq64f>(n, [&](Wyq64f* d) { return lv.fn(c.data(), e.data(), d, n); });
}

TEST(VmDivision, ArgumentTestsInOrder) {
  float f[2] = {1, 2};
  for (const auto& lv : kLevels32) {
    EXPECT_EQ(lv.fn(nullptr, nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(lv.fn(nullptr, f, f, 1), ErrNullPointer);
    EXPECT_EQ(lv.fn(f, nullptr, f, 1), ErrNullPointer);
    EXPECT_EQ(lv.fn(f, f, nullptr, 1), ErrNullPointer);
  }
  double g[2] = {1, 2};
  for (const auto& lv : kLevels64) {
    EXPECT_EQ(lv.fn(g, g, g, -3), ErrSize);
    EXPECT_EQ(lv.fn(g, g, nullptr, 2), ErrNullPointer);
  }
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(g[0], 1.0);
}

// The same processor runs every build: the estimates are the same, so the builds agree bit for bit.
TEST(VmDivision, BuildsAgree) {
  const int n = 1031;
  std::vector<Wyq32f> a(n), b(n);
  std::vector<Wyq64f> c(n), e(n);
  spreadInputs(a, b, 21);
  spreadInputs(c, e, 22);
  b[100] = 0, e[100] = 0, b[200] = 1e-40f, e[200] = 1e-310;
  for (const auto& lv : kLevels32)
    EXPECT_TRUE(buildsAgree(
        "wyqvecmath", lv.name, n, [&](Div<Wyq32f> f, Wyq32f* d) { return f(a.data(), b.data(), d, n); },
        [](const Wyq32f* g, const Wyq32f* w, size_t m) { return equalValues(g, w, m); }));
  for (const auto& lv : kLevels64)
    EXPECT_TRUE(buildsAgree(
        "wyqvecmath", lv.name, n, [&](Div<Wyq64f> f, Wyq64f* d) { return f(c.data(), e.data(), d, n); },
        [](const Wyq64f* g, const Wyq64f* w, size_t m) { return equalValues(g, w, m); }));
}

}  // namespace
