// Complex multiplication and multiplication by the conjugate (wyqsMul_32fc/64fc, wyqsMulByConj_32fc/64fc
// at A24/A21/A11 and A53/A50/A26): accuracy against a __float128 oracle, the special-value rules and their
// worked values, WarnOverflow from the HA entries only, independence of length, offset and aliasing, the
// caller's environment, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "vecmath/complex/complex_check.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class C>
using Mul = StatusCode (*)(const C*, const C*, C*, int32_t);

template <class C>
struct Entry {
  const char* name;
  Mul<C> fn;
  bool conj, ha;
};
const Entry<Wyq32fc> k32[] = {
    {"wyqsMul_32fc_A24", wyqsMul_32fc_A24, false, true},
    {"wyqsMul_32fc_A21", wyqsMul_32fc_A21, false, true},
    {"wyqsMul_32fc_A11", wyqsMul_32fc_A11, false, false},
    {"wyqsMulByConj_32fc_A24", wyqsMulByConj_32fc_A24, true, true},
    {"wyqsMulByConj_32fc_A21", wyqsMulByConj_32fc_A21, true, true},
    {"wyqsMulByConj_32fc_A11", wyqsMulByConj_32fc_A11, true, false},
};
const Entry<Wyq64fc> k64[] = {
    {"wyqsMul_64fc_A53", wyqsMul_64fc_A53, false, true},
    {"wyqsMul_64fc_A50", wyqsMul_64fc_A50, false, true},
    {"wyqsMul_64fc_A26", wyqsMul_64fc_A26, false, false},
    {"wyqsMulByConj_64fc_A53", wyqsMulByConj_64fc_A53, true, true},
    {"wyqsMulByConj_64fc_A50", wyqsMulByConj_64fc_A50, true, true},
    {"wyqsMulByConj_64fc_A26", wyqsMulByConj_64fc_A26, true, false},
};

// The exact parts (products are exact in __float128; the sums round once at 113 bits).
template <class C>
void exactProduct(const C& a, const C& b, bool conj, Q& re, Q& im) {
  const Q p = a.re, q = a.im, r = b.re, s = conj ? -Q(b.im) : Q(b.im);
  re = p * r - q * s;
  im = p * s + q * r;
}

// Inputs with cancellation: b's parts chosen so that p*r and q*s (or p*s and -q*r) nearly cancel.
template <class C>
void hardInputs(std::vector<C>& a, std::vector<C>& b, uint64_t seed, int span) {
  using R = typename RealOf<C>::R;
  Rng r(seed);
  a = randomComplex<C>(a.size(), seed, span);
  b = randomComplex<C>(b.size(), seed + 1, span);
  for (size_t i = 0; i < a.size(); i += 3) {
    // b = conj-friendly near-multiple of a rotated: re = p r - q s ~ 0 when r/s ~ q/p
    const R t = static_cast<R>(1 + r.unit() * 0x1p-10);
    b[i].re = a[i].im * t;
    b[i].im = a[i].re;
    if (i + 1 < a.size()) b[i + 1] = C{a[i + 1].im, -a[i + 1].re * t};  // im ~ 0
  }
}

// Finite results: HA within half an ulp (plus a hair for the oracle's and the 64fc scheme's rare
// near-midpoint cases); EP within the plain formula's bound 2^-(mant-1) * (|pr| + |qs|).
template <class C>
void checkAccuracy(const Entry<C>& e, int span, uint64_t seed) {
  using R = typename RealOf<C>::R;
  SCOPED_TRACE(e.name);
  const int n = 4000;
  std::vector<C> a(n), b(n), d(n);
  hardInputs(a, b, seed, span);
  ASSERT_EQ(e.fn(a.data(), b.data(), d.data(), n), StatusOk);
  const Q eps = std::ldexp(1.0, -(std::numeric_limits<R>::digits - 1));
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    Q re, im;
    exactProduct(a[i], b[i], e.conj, re, im);
    const Q s = e.conj ? -Q(b[i].im) : Q(b[i].im);
    const Q boundRe = eps * (qabs(Q(a[i].re) * b[i].re) + qabs(Q(a[i].im) * s));
    const Q boundIm = eps * (qabs(Q(a[i].re) * s) + qabs(Q(a[i].im) * b[i].re));
    if (e.ha) {
      const double er = ulpErr(d[i].re, re), ei = ulpErr(d[i].im, im);
      worst = std::max({worst, er, ei});
      ASSERT_LE(std::max(er, ei), 0.5001) << i << ": " << double(re) << " " << double(im);
    } else {
      ASSERT_LE(qabs(Q(d[i].re) - re), boundRe) << i;
      ASSERT_LE(qabs(Q(d[i].im) - im), boundIm) << i;
    }
  }
}

TEST(VmComplexMul, Accuracy) {
  for (const auto& e : k32) {
    checkAccuracy(e, 20, 1);
    checkAccuracy(e, 60, 2);  // products near overflow and underflow (some through the fallback)
  }
  for (const auto& e : k64) {
    checkAccuracy(e, 100, 3);
    checkAccuracy(e, 500, 4);  // parts outside the fast range: the scaled fallback
  }
}

// Subnormal and underflowing 64fc products through the scaled fallback: one rounding into the
// subnormal range, the sign of a result that rounds to zero kept.
TEST(VmComplexMul, DoubleFallbackRoundsOnce) {
  Rng r(9);
  for (int i = 0; i < 3000; ++i) {
    const Wyq64fc a{randomPart<double>(r, -560, -500), randomPart<double>(r, -560, -500)};
    const Wyq64fc b{randomPart<double>(r, -560, -480), randomPart<double>(r, -560, -480)};
    for (const auto& e : k64) {
      if (!e.ha) continue;
      Wyq64fc d;
      ASSERT_EQ(e.fn(&a, &b, &d, 1), StatusOk);
      Q re, im;
      exactProduct(a, b, e.conj, re, im);
      ASSERT_LE(ulpErr(d.re, re), 0.5) << e.name << " " << a.re << " " << a.im << " " << b.re << " " << b.im;
      ASSERT_LE(ulpErr(d.im, im), 0.5) << e.name;
      if (d.re == 0) ASSERT_EQ(std::signbit(d.re), re < 0);
    }
  }
}

template <class C>
C cx(double re, double im) {
  using R = typename RealOf<C>::R;
  return C{static_cast<R>(re), static_cast<R>(im)};
}

// The worked values; EP entries give the same except where stated.
TEST(VmComplexMul, WorkedValues) {
  const double inf = INFINITY, nan = NAN;
  struct Case {
    double a[2], b[2];
    bool conj;
    double want[2];
  };
  const Case both[] = {
      {{1, 2}, {0.5, 4}, false, {-7.5, 5}},
      {{3, -1}, {2, 5}, false, {11, 13}},
      {{1, 2}, {0.5, 4}, true, {8.5, -3}},
      {{0, 0}, {inf, 1}, false, {nan, nan}},
      {{inf, inf}, {-0.0, 0}, false, {nan, nan}},
      {{inf, 0}, {1.5, 1.5}, false, {inf, inf}},
      {{1.5, inf}, {1.5, inf}, false, {-inf, nan}},
      {{inf, nan}, {1.5, 1.5}, false, {inf, inf}},
      {{1.5, 1.5}, {nan, inf}, false, {-inf, inf}},
      {{1.5, inf}, {1.5, nan}, false, {nan, nan}},
      {{1.5, nan}, {inf, 1.5}, false, {nan, nan}},
      {{1.5, 1.5}, {nan, inf}, true, {inf, -inf}},
      {{nan, 1}, {2, 3}, false, {nan, nan}},
      {{1.25, -0.75}, {3.5, 2.125}, false, {5.96875, 0.03125}},
      {{1.25, -0.75}, {3.5, 2.125}, true, {2.78125, -5.28125}},
      {{3, 1}, {inf, 1}, false, {inf, inf}},
  };
  for (const Case& c : both) {
    for (const auto& e : k32)
      if (e.conj == c.conj) {
        const Wyq32fc a = cx<Wyq32fc>(c.a[0], c.a[1]), b = cx<Wyq32fc>(c.b[0], c.b[1]);
        Wyq32fc d;
        EXPECT_EQ(e.fn(&a, &b, &d, 1), StatusOk) << e.name;
        EXPECT_TRUE(sameValue(d, cx<Wyq32fc>(c.want[0], c.want[1])))
            << e.name << " (" << c.a[0] << "," << c.a[1] << ")*(" << c.b[0] << "," << c.b[1] << ") = " << d.re << ","
            << d.im;
      }
    for (const auto& e : k64)
      if (e.conj == c.conj) {
        const Wyq64fc a{c.a[0], c.a[1]}, b{c.b[0], c.b[1]};
        Wyq64fc d;
        EXPECT_EQ(e.fn(&a, &b, &d, 1), StatusOk) << e.name;
        EXPECT_TRUE(sameValue(d, Wyq64fc{c.want[0], c.want[1]})) << e.name << " " << d.re << "," << d.im;
      }
  }
  // Single precision: HA overflow is reported, EP not; EP overflow of an intermediate product.
  {
    const Wyq32fc a{3e38f, 2e38f}, b{2, 1};
    Wyq32fc d;
    EXPECT_EQ(wyqsMul_32fc_A24(&a, &b, &d, 1), WarnOverflow);
    EXPECT_TRUE(sameValue(d, Wyq32fc{INFINITY, INFINITY}));
    EXPECT_EQ(wyqsMul_32fc_A11(&a, &b, &d, 1), StatusOk);
    EXPECT_TRUE(sameValue(d, Wyq32fc{INFINITY, INFINITY}));
    EXPECT_EQ(wyqsMulByConj_32fc_A11(&a, &b, &d, 1), StatusOk);
    EXPECT_TRUE(sameValue(d, Wyq32fc{INFINITY, INFINITY}));
    EXPECT_EQ(wyqsMulByConj_32fc_A24(&a, &b, &d, 1), WarnOverflow);
    EXPECT_EQ(d.re, INFINITY);
    EXPECT_EQ(d.im, 9.9999987e37f);
  }
  // Cancellation recomputed by EP: re = 2^-24 (32fc), 2^-104 (64fc).
  {
    const Wyq32fc a{1 + 0x1p-12f, 1}, b{1 + 0x1p-12f, 1 + 0x1p-11f};
    Wyq32fc d;
    for (auto fn : {wyqsMul_32fc_A11, wyqsMul_32fc_A24}) {
      fn(&a, &b, &d, 1);
      EXPECT_EQ(d.re, 0x1p-24f);
    }
    const Wyq64fc c{1 + 0x1p-52, 1}, f{1 + 0x1p-52, 1 + 0x1p-51};
    Wyq64fc g;
    for (auto fn : {wyqsMul_64fc_A26, wyqsMul_64fc_A53}) {
      fn(&c, &f, &g, 1);
      EXPECT_EQ(g.re, 0x1p-104);
    }
  }
  // 64fc: the midpoint case decided by the evaluation order; a zero part with an underflowing product;
  // an overflowing re whose im cancels exactly; a subnormal product.
  {
    Wyq64fc d;
    const Wyq64fc a{1 + 0x1p-26, -0x1p-150}, b{1 + 0x1p-27, 0x1p-150};
    EXPECT_EQ(wyqsMul_64fc_A53(&a, &b, &d, 1), StatusOk);
    EXPECT_EQ(d.re, 1 + 0x1p-26 + 0x1p-27);
    const Wyq64fc z{0, 1e-200}, w{1, 1e-200};
    EXPECT_EQ(wyqsMul_64fc_A53(&z, &w, &d, 1), StatusOk);
    EXPECT_TRUE(sameValue(d, Wyq64fc{-0.0, 1e-200}));
    const Wyq64fc big{1e200, 1e200}, bigc{1e200, -1e200};
    EXPECT_EQ(wyqsMul_64fc_A53(&big, &bigc, &d, 1), WarnOverflow);
    EXPECT_TRUE(sameValue(d, Wyq64fc{INFINITY, 0.0}));
    EXPECT_EQ(wyqsMul_64fc_A26(&big, &bigc, &d, 1), StatusOk);
    EXPECT_TRUE(sameValue(d, Wyq64fc{INFINITY, 0.0}));
    const Wyq64fc t{1e-160, 0};
    EXPECT_EQ(wyqsMul_64fc_A53(&t, &t, &d, 1), StatusOk);
    EXPECT_TRUE(sameValue(d, Wyq64fc{1e-320, 0.0}));
  }
}

// The special-value rules over every pair of edge parts: a HA element of finite parts whose result has
// an infinite part is the only one reported; the classes (NaN, infinite) of the results follow the rules
// independently of the level.
template <class C>
void checkEdgePairs(const Entry<C>* entries, size_t count) {
  using R = typename RealOf<C>::R;
  const std::vector<C> v = edgeComplex<C>();
  for (const C& a : v)
    for (const C& b : v) {
      const R p = a.re, q = a.im, r = b.re;
      for (size_t k = 0; k < count; ++k) {
        const Entry<C>& e = entries[k];
        const R s = e.conj ? -b.im : b.im;
        C d;
        const StatusCode st = e.fn(&a, &b, &d, 1);
        const bool finiteIn = std::isfinite(p) && std::isfinite(q) && std::isfinite(r) && std::isfinite(s);
        const bool aZero = p == 0 && q == 0, bZero = r == 0 && s == 0;
        const bool aInf = std::isinf(p) || std::isinf(q), bInf = std::isinf(r) || std::isinf(s);
        const bool aNaN = std::isnan(p) || std::isnan(q), bNaN = std::isnan(r) || std::isnan(s);
        if (finiteIn) {
          EXPECT_EQ(st, e.ha && (std::isinf(d.re) || std::isinf(d.im)) ? WarnOverflow : StatusOk) << e.name;
          if (e.ha) {
            Q re, im;
            exactProduct(a, b, e.conj, re, im);
            const Q top = std::numeric_limits<R>::max();
            if (qabs(re) < top) EXPECT_LE(ulpErr(d.re, re), 0.5001) << e.name << " " << p << " " << q << " " << r << " " << s;
            if (qabs(im) < top) EXPECT_LE(ulpErr(d.im, im), 0.5001) << e.name;
          }
          continue;
        }
        EXPECT_EQ(st, StatusOk);
        if (aZero || bZero || (!aInf && !bInf) || (aInf && !bInf && bNaN) || (bInf && !aInf && aNaN)) {
          EXPECT_TRUE(std::isnan(d.re) && std::isnan(d.im)) << e.name << " " << p << " " << q << " " << r << " " << s;
        } else {
          // boxing: each part infinite or NaN (a zero bracket), never finite
          EXPECT_FALSE(std::isfinite(d.re) || std::isfinite(d.im)) << e.name;
        }
      }
    }
}

TEST(VmComplexMul, SpecialValueRules) {
  checkEdgePairs(k32, std::size(k32));
  checkEdgePairs(k64, std::size(k64));
}

TEST(VmComplexMul, LengthsOffsetsAliasing) {
  auto pool32 = randomComplex<Wyq32fc>(97, 5, 20);
  auto edge32 = edgeComplex<Wyq32fc>();
  pool32.insert(pool32.end(), edge32.begin(), edge32.begin() + 40);
  pool32.push_back(Wyq32fc{3e38f, 2e38f});
  auto pool64 = randomComplex<Wyq64fc>(97, 6, 600);
  auto edge64 = edgeComplex<Wyq64fc>();
  pool64.insert(pool64.end(), edge64.begin(), edge64.begin() + 40);
  pool64.push_back(Wyq64fc{1e200, 1e200});
  for (const auto& e : k32) {
    SCOPED_TRACE(e.name);
    sweepTwo<Wyq32fc, Wyq32fc>(e.fn, pool32, randomComplex<Wyq32fc>(61, 7, 20));
  }
  for (const auto& e : k64) {
    SCOPED_TRACE(e.name);
    sweepTwo<Wyq64fc, Wyq64fc>(e.fn, pool64, randomComplex<Wyq64fc>(61, 8, 600));
  }
}

TEST(VmComplexMul, HAAndLAEntriesAgree) {
  const int n = 300;
  auto a = randomComplex<Wyq64fc>(n, 11, 600), b = randomComplex<Wyq64fc>(n, 12, 600);
  std::vector<Wyq64fc> x(n), y(n);
  wyqsMul_64fc_A50(a.data(), b.data(), x.data(), n);
  wyqsMul_64fc_A53(a.data(), b.data(), y.data(), n);
  EXPECT_TRUE(equalBits(x.data(), y.data(), n));
  auto c = randomComplex<Wyq32fc>(n, 13, 60), f = randomComplex<Wyq32fc>(n, 14, 60);
  std::vector<Wyq32fc> u(n), w(n);
  wyqsMul_32fc_A21(c.data(), f.data(), u.data(), n);
  wyqsMul_32fc_A24(c.data(), f.data(), w.data(), n);
  EXPECT_TRUE(equalBits(u.data(), w.data(), n));
}

TEST(VmComplexMul, CallerEnvironmentAndArguments) {
  const int n = 37;
  auto a = randomComplex<Wyq32fc>(n, 15, 60), b = randomComplex<Wyq32fc>(n, 16, 60);
  a[3] = Wyq32fc{1e-40f, 2}, b[5] = Wyq32fc{0, INFINITY}, a[9] = Wyq32fc{3e38f, 3e38f};
  auto c = randomComplex<Wyq64fc>(n, 17, 600), f = randomComplex<Wyq64fc>(n, 18, 600);
  c[3] = Wyq64fc{1e-310, 2}, f[9] = Wyq64fc{1e300, 1e300};
  for (const auto& e : k32)
    expectEnvironmentIndependent<Wyq32fc>(n, [&](Wyq32fc* d) { return e.fn(a.data(), b.data(), d, n); });
  for (const auto& e : k64)
    expectEnvironmentIndependent<Wyq64fc>(n, [&](Wyq64fc* d) { return e.fn(c.data(), f.data(), d, n); });
  Wyq32fc g{1, 1};
  for (const auto& e : k32) {
    EXPECT_EQ(e.fn(nullptr, nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(e.fn(nullptr, &g, &g, 1), ErrNullPointer);
    EXPECT_EQ(e.fn(&g, nullptr, &g, 1), ErrNullPointer);
    EXPECT_EQ(e.fn(&g, &g, nullptr, 1), ErrNullPointer);
  }
  Wyq64fc h{1, 1};
  for (const auto& e : k64) {
    EXPECT_EQ(e.fn(&h, &h, &h, -1), ErrSize);
    EXPECT_EQ(e.fn(&h, &h, nullptr, 1), ErrNullPointer);
  }
  EXPECT_EQ(g.re, 1.0f);
  EXPECT_EQ(h.re, 1.0);
}

TEST(VmComplexMul, BuildsAgree) {
  const int n = 517;
  auto a = randomComplex<Wyq32fc>(n, 21, 60), b = randomComplex<Wyq32fc>(n, 22, 60);
  auto c = randomComplex<Wyq64fc>(n, 23, 600), f = randomComplex<Wyq64fc>(n, 24, 600);
  for (const auto& e : k32)
    EXPECT_TRUE(buildsAgree("wyqvecmath", e.name, n,
                            [&](Mul<Wyq32fc> fn, Wyq32fc* d) { return fn(a.data(), b.data(), d, n); }));
  for (const auto& e : k64)
    EXPECT_TRUE(buildsAgree("wyqvecmath", e.name, n,
                            [&](Mul<Wyq64fc> fn, Wyq64fc* d) { return fn(c.data(), f.data(), d, n); }));
}

}  // namespace
