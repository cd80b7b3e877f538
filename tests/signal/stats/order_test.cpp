// Magnitude order against the definition (2^(k-1) <= M < 2^k over exact or finite magnitudes), with the
// floating-point invalid flag set and clear on entry; the range count and the nearest-entry search
// against plain scans; worked cases and status codes.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// floor(log2 M) + 1 from frexp (M = f * 2^e with f in [0.5, 1)), 0 for M = 0; subnormals clamp to the
// smallest normal's order.
template <class T>
int orderRef(const T* p, int n, bool* nonFinite) {
  long double m = 0;
  *nonFinite = false;
  for (int i = 0; i < n; ++i) {
    // Widening before fabs keeps the most negative integers exact: INT32_MIN has magnitude 2^31,
    // which int32_t cannot hold.
    const long double a = std::fabs(static_cast<long double>(p[i]));
    if (std::isnan(a) || std::isinf(a)) {
      *nonFinite = true;
      // NaN and infinity only raise the flag; the order still comes from the finite elements.
      continue;
    }
    if (a > m) m = a;
  }
  // Reached for all-zero input and also when no element is finite, so a lone NaN has order 0.
  if (m == 0) return 0;
  int e;
  // 4 = 0.5 * 2^3 gives 3 and 3 = 0.75 * 2^2 gives 2, so exact powers of two already belong to the
  // next order.
  std::frexp(m, &e);
  // The smallest normal float, 2^-126 = 0.5 * 2^-125, has e = -125 and is kept; smaller values
  // give -126. For double the same edge lies at -1021 and -1022.
  if constexpr (std::is_same_v<T, float>) return e < -125 ? -126 : e;
  else if constexpr (std::is_same_v<T, double>) return e < -1021 ? -1022 : e;
  else return e;
}

template <class T>
void checkOrder(StatusCode (*fn)(const T*, int32_t, int32_t*), const char* name) {
  SCOPED_TRACE(name);
  for (int len : lengths()) {
    for (int scale = 0; scale < 3; ++scale) {
      auto v = randomVector<T>(len, len * 3 + scale, std::is_floating_point_v<T> ? 0.05 : 0.1);
      // Scale 0 keeps the full range. The divisor 16384 still fits Wyq16s and leaves 16-bit values
      // between -2 and 2, so only orders 0 to 2 remain.
      if (scale > 0) {
        // Small magnitudes so the order is set by a few elements.
        for (auto& x : v) x = static_cast<T>(x / (scale == 1 ? T(1 << 10) : T(1 << 14)));
      }
      bool nonFinite;
      const int want = orderRef(v.data(), len, &nonFinite);
      // No order of these types can be 1234, so an output that was not written shows up.
      int32_t got = 1234;
      const StatusCode s = fn(v.data(), len, &got);
      ASSERT_EQ(got, want) << "len " << len;
      // The order is checked before the status because a warning still delivers a result.
      ASSERT_EQ(s, nonFinite ? WarnNonFinite : StatusOk) << "len " << len;
    }
  }
}

TEST(MaxOrder, AgainstDefinitionEveryLength) {
  checkOrder<Wyq16s>(wyqsMaxOrder_16s, "16s");
  checkOrder<Wyq32s>(wyqsMaxOrder_32s, "32s");
  checkOrder<Wyq32f>(wyqsMaxOrder_32f, "32f");
  checkOrder<Wyq64f>(wyqsMaxOrder_64f, "64f");
}

TEST(MaxOrder, WorkedCases) {
  struct I16 {
    std::vector<Wyq16s> v;
    int order;
  };
  // -4 outranks 3 by magnitude, and 4 = 2^2 gives order 3. The 16-bit extremes differ by one
  // order: 32767 lies below 2^15, while 32768 equals it.
  for (const I16& c : std::vector<I16>{{{0, 0}, 0}, {{1}, 1}, {{-1}, 1}, {{-4, 3}, 3}, {{32767}, 15}, {{-32768}, 16}}) {
    int32_t o;
    ASSERT_EQ(wyqsMaxOrder_16s(c.v.data(), c.v.size(), &o), StatusOk);
    EXPECT_EQ(o, c.order);
  }
  const Wyq32s m32 = INT32_MIN;
  int32_t o;
  ASSERT_EQ(wyqsMaxOrder_32s(&m32, 1, &o), StatusOk);
  EXPECT_EQ(o, 32);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct F {
    std::vector<Wyq32f> v;
    int order;
    StatusCode s;
  };
  // 0.5 lies in [2^-1, 2^0) and has order 0, the same number that an all-zero array gives.
  for (const F& c : std::vector<F>{{{1.0f}, 1, StatusOk},
                                   {{0.5f}, 0, StatusOk},
                                   {{3.0f, -2.0f}, 2, StatusOk},
                                   {{0.0f, -0.0f}, 0, StatusOk},
                                   {{inf, 2.0f}, 2, WarnNonFinite},
                                   {{nan}, 0, WarnNonFinite},
                                   {{std::numeric_limits<float>::denorm_min()}, -126, StatusOk}}) {
    ASSERT_EQ(wyqsMaxOrder_32f(c.v.data(), c.v.size(), &o), c.s);
    EXPECT_EQ(o, c.order);
  }
  const double dinf = std::numeric_limits<double>::infinity(), dnan = std::numeric_limits<double>::quiet_NaN();
  struct D {
    std::vector<Wyq64f> v;
    int order;
    StatusCode s;
  };
  // Every subnormal maximum gives -1022, the tiniest as well.
  for (const D& c : std::vector<D>{{{1.0}, 1, StatusOk},
                                   {{dinf, 4.0}, 3, WarnNonFinite},
                                   {{dnan, 4.0}, 3, WarnNonFinite},
                                   {{std::numeric_limits<double>::denorm_min()}, -1022, StatusOk},
                                   {{0x1p-1030}, -1022, StatusOk},
                                   {{dinf, 0x1p-1070}, -1022, WarnNonFinite}}) {
    // The double cases repeat the skipping of infinities: next to one, 0x1p-1070 still decides the
    // order and gives -1022.
    ASSERT_EQ(wyqsMaxOrder_64f(c.v.data(), c.v.size(), &o), c.s);
    EXPECT_EQ(o, c.order);
  }
}

// The status flags are the caller's: finite data gives StatusOk whatever the invalid flag holds on
// entry, and the flag is left as it was found, NaN data included.
TEST(MaxOrder, InvalidFlagLeftAsFound) {
  // The NaN sits second, so n = 1 tests finite data and n = 2 the warning with the same arrays.
  // The double array holds a signaling NaN, which raises the invalid flag in ordinary arithmetic.
  const float f[2] = {1.0f, std::numeric_limits<float>::quiet_NaN()};
  const double d[2] = {1.0, std::numeric_limits<double>::signaling_NaN()};
  const unsigned saved = _mm_getcsr();
  for (bool setOnEntry : {false, true})
    for (int n : {1, 2}) {
      const unsigned entry = setOnEntry ? (saved | _MM_EXCEPT_INVALID) : (saved & ~_MM_EXCEPT_INVALID);
      int32_t o;
      // The entry state is loaded again before the second call, so nothing the first call did to
      // the flags can carry over.
      _mm_setcsr(entry);
      const StatusCode sf = wyqsMaxOrder_32f(f, n, &o);
      // Read directly after the call, before other floating-point work can touch the flags.
      const unsigned afterF = _mm_getcsr();
      _mm_setcsr(entry);
      const StatusCode sd = wyqsMaxOrder_64f(d, n, &o);
      const unsigned afterD = _mm_getcsr();
      // The original state is restored before the checks, so the test framework does not run with
      // the altered flags.
      _mm_setcsr(saved);
      EXPECT_EQ(o, 1);
      EXPECT_EQ(sf, n == 2 ? WarnNonFinite : StatusOk);
      EXPECT_EQ(sd, n == 2 ? WarnNonFinite : StatusOk);
      EXPECT_EQ(afterF & _MM_EXCEPT_INVALID, entry & _MM_EXCEPT_INVALID);
      EXPECT_EQ(afterD & _MM_EXCEPT_INVALID, entry & _MM_EXCEPT_INVALID);
    }
}

// Here the length comes first: length 0 gives ErrSize even with both pointers null. Failing calls
// leave the output at 7.
TEST(MaxOrder, LengthCheckedBeforePointers) {
  int32_t o = 7;
  const Wyq16s s = 1;
  EXPECT_EQ(wyqsMaxOrder_16s(nullptr, 0, nullptr), ErrSize);
  EXPECT_EQ(wyqsMaxOrder_64f(nullptr, -1, &o), ErrSize);
  EXPECT_EQ(wyqsMaxOrder_32f(nullptr, 1, &o), ErrNullPointer);
  EXPECT_EQ(wyqsMaxOrder_16s(&s, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(o, 7);
}

TEST(CountInRange, AgainstScanAndWorkedCases) {
  for (int len : lengths()) {
    std::vector<Wyq32s> v(len);
    fillUniform(v.data(), len, len, -20, 20);
    // Both bounds are exclusive, so {-20, 20} leaves out values equal to either end, and the
    // reversed and equal pairs count nothing. The widest pair spans more than an int32 difference
    // can hold.
    for (auto [lo, hi] : {std::pair{-5, 5}, {5, -5}, {-20, 20}, {INT32_MIN, INT32_MAX}, {0, 0}}) {
      int want = 0;
      for (int x : v) want += x > lo && x < hi;
      int32_t got = -1;
      ASSERT_EQ(wyqsCountInRange_32s(v.data(), len, &got, lo, hi), StatusOk);
      ASSERT_EQ(got, want);
    }
  }
  const Wyq32s v[5] = {1, 2, 3, 4, 5};
  int32_t c = 99;
  // Only 2, 3 and 4 lie strictly between 1 and 5.
  ASSERT_EQ(wyqsCountInRange_32s(v, 5, &c, 1, 5), StatusOk);
  EXPECT_EQ(c, 3);
  ASSERT_EQ(wyqsCountInRange_32s(v, 5, &c, 5, 1), StatusOk);
  EXPECT_EQ(c, 0);
  c = 99;
  // Unlike the order functions, the pointer is checked before the length, and c keeps 99 after
  // both errors.
  EXPECT_EQ(wyqsCountInRange_32s(nullptr, 0, &c, 0, 1), ErrNullPointer);
  EXPECT_EQ(wyqsCountInRange_32s(v, 0, &c, 0, 1), ErrSize);
  EXPECT_EQ(c, 99);
}

// For an ascending table of distinct entries the search gives the entry at the smallest distance, the
// lower on a tie (a brute-force scan); the worked cases cover a repeated entry.
TEST(FindNearest, AgainstBruteForceAndWorkedCases) {
  Rng r(5);
  for (int n : {1, 2, 3, 4, 7, 16, 33, 100}) {
    std::vector<Wyq16u> t(n);
    uint32_t x = r.below(50);
    // Steps of at least 1 keep the entries distinct and ascending, and 100 steps of about 300 stay
    // far below the 16-bit limit. x ends beyond the last entry, so the queries drawn below can
    // fall past the table.
    for (auto& e : t) e = static_cast<Wyq16u>(x), x += 1 + r.below(300);
    std::vector<Wyq16u> vals(257);
    for (auto& v : vals) v = static_cast<Wyq16u>(r.below(x + 100));
    std::vector<Wyq16u> outV(vals.size());
    std::vector<int32_t> outI(vals.size());
    ASSERT_EQ(wyqsFindNearest_16u(vals.data(), outV.data(), outI.data(), vals.size(), t.data(), n), StatusOk);
    for (size_t k = 0; k < vals.size(); ++k) {
      // Starting at the first entry and replacing it only on a strictly smaller distance keeps the
      // lower entry on a tie.
      int best = 0;
      for (int i = 1; i < n; ++i)
        if (std::abs(int(t[i]) - int(vals[k])) < std::abs(int(t[best]) - int(vals[k]))) best = i;
      ASSERT_EQ(outI[k], best) << "value " << vals[k];
      ASSERT_EQ(outV[k], t[best]);
      Wyq16u one;
      int32_t oneI;
      // The single search must agree with the array version for the same value.
      ASSERT_EQ(wyqsFindNearestOne_16u(vals[k], &one, &oneI, t.data(), n), StatusOk);
      ASSERT_EQ(oneI, best);
    }
  }
  // 15 is equally far from 10 and 20 and takes index 0, while 16 takes index 1. For the repeated 5
  // in t4, the later of the two equal entries, index 2, is expected.
  const Wyq16u t3[3] = {10, 20, 30}, t4[4] = {1, 5, 5, 9};
  struct C {
    const Wyq16u* t;
    int n;
    Wyq16u v;
    int at;
  };
  for (const C& c : {C{t3, 3, 15, 0}, C{t3, 3, 16, 1}, C{t3, 3, 5, 0}, C{t3, 3, 35, 2}, C{t4, 4, 5, 2}, C{t4, 4, 1, 0}}) {
    Wyq16u v;
    int32_t at;
    ASSERT_EQ(wyqsFindNearestOne_16u(c.v, &v, &at, c.t, c.n), StatusOk);
    EXPECT_EQ(at, c.at) << c.v;
    EXPECT_EQ(v, c.t[c.at]);
  }
  // Both outputs hold 9 through the rejected calls and are checked once at the end.
  Wyq16u v = 9;
  int32_t at = 9;
  EXPECT_EQ(wyqsFindNearestOne_16u(1, nullptr, &at, t3, 3), ErrNullPointer);
  EXPECT_EQ(wyqsFindNearestOne_16u(1, &v, &at, t3, 0), ErrSize);
  const Wyq16u in[2] = {1, 2};
  EXPECT_EQ(wyqsFindNearest_16u(in, &v, &at, 2, nullptr, 3), ErrNullPointer);
  EXPECT_EQ(wyqsFindNearest_16u(in, &v, &at, 0, t3, 3), ErrSize);
  EXPECT_EQ(wyqsFindNearest_16u(in, &v, &at, 1, t3, 0), ErrSize);
  EXPECT_TRUE(v == 9 && at == 9);
}

TEST(MaxOrder, BuildsAgree) {
  const int n = 1000;
  const auto d = randomVector<Wyq64f>(n, 9, 0.01);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMaxOrder_64f", 2, [&](decltype(&wyqsMaxOrder_64f) fn, int32_t* o) {
    // The status goes into the second output so that it is compared along with the order. The
    // fixed 0 return keeps a non-finite warning from counting as a failed call.
    o[1] = fn(d.data(), n, o);
    return 0;
  }));
}

}  // namespace
