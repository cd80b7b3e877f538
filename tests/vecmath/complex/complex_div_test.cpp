// Complex division (wyqsDiv_32fc_A24/A21/A11, wyqsDiv_64fc_A53/A50/A26): accuracy against a __float128
// oracle (HA rounded to nearest over the whole range, zero, subnormal and huge parts included; EP within
// its formula's bound), the special-value rules and worked values, WarnOverflow from the HA entries only,
// independence of length, offset and aliasing, the caller's environment, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "support/x86_nan.h"
#include "vecmath/complex/complex_check.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class C>
using Div = StatusCode (*)(const C*, const C*, C*, int32_t);

template <class C>
struct Entry {
  const char* name;
  Div<C> fn;
  bool ha;
};
const Entry<Wyq32fc> k32[] = {{"wyqsDiv_32fc_A24", wyqsDiv_32fc_A24, true},
                              {"wyqsDiv_32fc_A21", wyqsDiv_32fc_A21, true},
                              {"wyqsDiv_32fc_A11", wyqsDiv_32fc_A11, false}};
const Entry<Wyq64fc> k64[] = {{"wyqsDiv_64fc_A53", wyqsDiv_64fc_A53, true},
                              {"wyqsDiv_64fc_A50", wyqsDiv_64fc_A50, true},
                              {"wyqsDiv_64fc_A26", wyqsDiv_64fc_A26, false}};

template <class C>
void exactQuotient(const C& x, const C& y, Q& re, Q& im, Q& scale) {
  const Q a = x.re, b = x.im, c = y.re, d = y.im;
  const Q den = c * c + d * d;
  re = (a * c + b * d) / den;
  im = (b * c - a * d) / den;
  scale = (qabs(a * c) + qabs(b * d) + qabs(b * c) + qabs(a * d)) / den;  // the formula's size
}

// Dividends and divisors with cancellation in a numerator: y a near-multiple of x or of i x.
template <class C>
void inputs(std::vector<C>& x, std::vector<C>& y, uint64_t seed, int span) {
  using R = typename RealOf<C>::R;
  Rng r(seed);
  x = randomComplex<C>(x.size(), seed, span);
  y = randomComplex<C>(y.size(), seed + 1, span);
  for (size_t i = 0; i < x.size(); i += 4) {
    const R t = static_cast<R>(1 + r.unit() * 0x1p-12);
    y[i] = C{x[i].im * t, x[i].re};             // re numerator a c + b d nearly cancels for b ~ -a c / d
    y[i].im = -y[i].im;
  }
}

template <class C>
void checkAccuracy(const Entry<C>& e, const std::vector<C>& x, const std::vector<C>& y) {
  using R = typename RealOf<C>::R;
  SCOPED_TRACE(e.name);
  std::vector<C> d(x.size());
  ASSERT_EQ(e.fn(x.data(), y.data(), d.data(), static_cast<int32_t>(x.size())), StatusOk);
  // EP: 32fc the estimate (1.5 * 2^-12) and four roundings; 64fc five roundings of the formula.
  const Q rel = sizeof(R) == 4 ? Q(0x1p-11) : Q(0x1p-50);
  for (size_t i = 0; i < x.size(); ++i) {
    Q re, im, scale;
    exactQuotient(x[i], y[i], re, im, scale);
    if (e.ha) {
      ASSERT_LE(ulpErr(d[i].re, re), 0.5001) << i << " " << x[i].re << " " << x[i].im << " / " << y[i].re << " " << y[i].im;
      ASSERT_LE(ulpErr(d[i].im, im), 0.5001) << i;
    } else {
      ASSERT_LE(qabs(Q(d[i].re) - re), rel * scale) << i;
      ASSERT_LE(qabs(Q(d[i].im) - im), rel * scale) << i;
    }
  }
}

TEST(VmComplexDiv, Accuracy) {
  const int n = 4000;
  std::vector<Wyq32fc> x(n), y(n);
  inputs(x, y, 1, 30);
  for (const auto& e : k32) checkAccuracy(e, x, y);
  std::vector<Wyq64fc> u(n), v(n);
  inputs(u, v, 2, 200);
  for (const auto& e : k64) checkAccuracy(e, u, v);
}

// HA over the whole range: parts near overflow and underflow, subnormals and zeros, through the
// fallbacks; every finite quotient rounded to nearest (subnormal results included).
TEST(VmComplexDiv, HAWholeRange) {
  Rng r(3);
  const int n = 4000;
  std::vector<Wyq32fc> x(n), y(n);
  std::vector<Wyq64fc> u(n), v(n);
  for (int i = 0; i < n; ++i) {
    auto part32 = [&] { return r.below(8) == 0 ? 0.0f : randomPart<float>(r, -149, 127); };
    auto part64 = [&] { return r.below(8) == 0 ? 0.0 : randomPart<double>(r, -1074, 1023); };
    x[i] = Wyq32fc{part32(), part32()}, y[i] = Wyq32fc{part32(), randomPart<float>(r, -149, 127)};
    u[i] = Wyq64fc{part64(), part64()}, v[i] = Wyq64fc{part64(), randomPart<double>(r, -1074, 1023)};
    if (i % 3 == 0) {  // keep the quotient mostly in range
      y[i].re = x[i].im * 0.75f, y[i].im = x[i].re + 1e-30f;
      v[i].re = u[i].im * 0.75, v[i].im = std::ldexp(u[i].re + 1e-300, -(int)r.below(30));
    }
  }
  auto check = [](const auto& e, const auto& a, const auto& b) {
    using C = std::decay_t<decltype(a[0])>;
    using R = typename RealOf<C>::R;
    std::vector<C> d(a.size());
    const StatusCode st = e.fn(a.data(), b.data(), d.data(), static_cast<int32_t>(a.size()));
    bool anyInf = false;
    for (size_t i = 0; i < a.size(); ++i) {
      Q re, im, scale;
      exactQuotient(a[i], b[i], re, im, scale);
      const Q top = std::numeric_limits<R>::max();
      if (qabs(re) < top) ASSERT_LE(ulpErr(d[i].re, re), 0.5001) << e.name << " " << i << " " << a[i].re << " " << a[i].im << " / " << b[i].re << " " << b[i].im;
      if (qabs(im) < top) ASSERT_LE(ulpErr(d[i].im, im), 0.5001) << e.name << " " << i;
      if (re == 0) ASSERT_FALSE(std::isnan(d[i].re));
      anyInf |= std::isinf(d[i].re) || std::isinf(d[i].im);
    }
    EXPECT_EQ(st, anyInf ? WarnOverflow : StatusOk) << e.name;
  };
  for (const auto& e : k32)
    if (e.ha) check(e, x, y);
  for (const auto& e : k64)
    if (e.ha) check(e, u, v);
}

TEST(VmComplexDiv, WorkedValues) {
  const double inf = INFINITY, nan = NAN;
  struct Case {
    double a[2], b[2], want[2];
  };
  const Case ha[] = {
      {{1, 1}, {0, 0}, {inf, inf}},      {{1, 1}, {-0.0, 0}, {-inf, -inf}}, {{0, 0}, {0, 0}, {nan, nan}},
      {{1, 0}, {0, 0}, {inf, nan}},      {{1, 1}, {inf, 0}, {0, 0}},        {{-1, 1}, {inf, 0}, {-0.0, 0}},
      {{inf, 0}, {inf, 0}, {nan, nan}},  {{inf, 0}, {1, 1}, {inf, -inf}},   {{inf, 0}, {0, 1}, {nan, -inf}},
      {{-0.0, 0}, {1, 0}, {0, 0}},       {{nan, 1}, {1, 1}, {nan, nan}},    {{1, 1}, {nan, inf}, {0, -0.0}},
      {{1, nan}, {0, 0}, {nan, nan}},    {{inf, nan}, {0, 0}, {inf, nan}},  {{3, 6}, {0, 2}, {3, -1.5}},
  };
  for (const Case& c : ha) {
    for (const auto& e : k32) {
      if (!e.ha) continue;
      const Wyq32fc a{float(c.a[0]), float(c.a[1])}, b{float(c.b[0]), float(c.b[1])};
      Wyq32fc d;
      EXPECT_EQ(e.fn(&a, &b, &d, 1), StatusOk);
      EXPECT_TRUE(sameValue(d, Wyq32fc{float(c.want[0]), float(c.want[1])}))
          << e.name << " (" << c.a[0] << "," << c.a[1] << ")/(" << c.b[0] << "," << c.b[1] << ") = " << d.re << "," << d.im;
    }
    for (const auto& e : k64) {
      if (!e.ha) continue;
      const Wyq64fc a{c.a[0], c.a[1]}, b{c.b[0], c.b[1]};
      Wyq64fc d;
      EXPECT_EQ(e.fn(&a, &b, &d, 1), StatusOk);
      EXPECT_TRUE(sameValue(d, Wyq64fc{c.want[0], c.want[1]})) << e.name << " " << d.re << "," << d.im;
    }
  }
  {
    const Wyq32fc a{1, 2}, b{3, 4};
    Wyq32fc d;
    for (const auto& e : k32) {
      e.fn(&a, &b, &d, 1);
      EXPECT_NEAR(d.re, 0.44f, e.ha ? 0 : 1e-3f) << e.name;
      EXPECT_NEAR(d.im, 0.08f, e.ha ? 0 : 1e-3f) << e.name;
    }
    const Wyq64fc c{1, 2}, f{3, 4};
    Wyq64fc g;
    for (const auto& e : k64) {
      e.fn(&c, &f, &g, 1);
      EXPECT_NEAR(g.re, 0.44, e.ha ? 0 : 1e-15);
      EXPECT_NEAR(g.im, 0.08, e.ha ? 0 : 1e-15);
    }
  }
  {
    const Wyq32fc a{3e38f, 3e38f}, b{1e-3f, 1e-3f};
    Wyq32fc d;
    EXPECT_EQ(wyqsDiv_32fc_A24(&a, &b, &d, 1), WarnOverflow);
    EXPECT_TRUE(sameValue(d, Wyq32fc{INFINITY, 0.0f}));
    EXPECT_EQ(wyqsDiv_32fc_A11(&a, &b, &d, 1), StatusOk);
    const Wyq64fc c{1e-310, 0}, f{1e10, 0};
    Wyq64fc g;
    EXPECT_EQ(wyqsDiv_64fc_A53(&c, &f, &g, 1), StatusOk);
    EXPECT_TRUE(sameValue(g, Wyq64fc{1e-320, 0.0}));
    // Huge divisor: HA scales and stays exact, EP's squared modulus overflows.
    const Wyq64fc h{0x1p600, 0x1p600}, k{0x1p600, 0};
    EXPECT_EQ(wyqsDiv_64fc_A53(&h, &k, &g, 1), StatusOk);
    EXPECT_TRUE(sameValue(g, Wyq64fc{1, 1}));
    EXPECT_EQ(wyqsDiv_64fc_A26(&h, &k, &g, 1), StatusOk);
    EXPECT_FALSE(g.re == 1);
  }
}

// Infinite divisors with large finite dividends give signed zeros, never NaN (the scaled sums).
TEST(VmComplexDiv, InfiniteDivisorsScaleLargeDividends) {
  const Wyq32fc a{3e38f, -3e38f}, b{INFINITY, -INFINITY};
  Wyq32fc d;
  wyqsDiv_32fc_A24(&a, &b, &d, 1);
  EXPECT_TRUE(sameValue(d, Wyq32fc{0.0f, 0.0f})) << d.re << " " << d.im;
  const Wyq64fc c{1e308, 1e308}, f{-INFINITY, INFINITY};
  Wyq64fc g;
  wyqsDiv_64fc_A53(&c, &f, &g, 1);
  EXPECT_TRUE(sameValue(g, Wyq64fc{0.0, -0.0})) << g.re << " " << g.im;
}

TEST(VmComplexDiv, LengthsOffsetsAliasing) {
  auto p32 = randomComplex<Wyq32fc>(97, 5, 30), q32 = randomComplex<Wyq32fc>(61, 6, 30);
  auto e32 = edgeComplex<Wyq32fc>();
  q32.insert(q32.end(), e32.begin() + 20, e32.begin() + 60);
  p32.push_back(Wyq32fc{3e38f, 3e38f});
  q32.push_back(Wyq32fc{1e-3f, 1e-3f});
  auto p64 = randomComplex<Wyq64fc>(97, 7, 600), q64 = randomComplex<Wyq64fc>(61, 8, 600);
  auto e64 = edgeComplex<Wyq64fc>();
  q64.insert(q64.end(), e64.begin() + 20, e64.begin() + 60);
  for (const auto& e : k32) {
    SCOPED_TRACE(e.name);
    sweepTwo<Wyq32fc, Wyq32fc>(e.fn, p32, q32);
  }
  for (const auto& e : k64) {
    SCOPED_TRACE(e.name);
    sweepTwo<Wyq64fc, Wyq64fc>(e.fn, p64, q64);
  }
}

// A NaN of either sign, quiet or signalling, with a random payload.
template <class R>
R randomNaN(Rng& r) {
  using U = std::conditional_t<sizeof(R) == 4, uint32_t, uint64_t>;
  const U expo = sizeof(R) == 4 ? U(0x7F800000u) : U(0x7FF0000000000000ull);
  const U frac = static_cast<U>(r.next()) & (sizeof(R) == 4 ? U(0x7FFFFF) : U(0xFFFFFFFFFFFFFull));
  const U sign = static_cast<U>(r.next() & 1) << (sizeof(R) * 8 - 1);
  return __builtin_bit_cast(R, static_cast<U>(sign | expo | frac | 1));
}

// Elements i..i+m of x and y with NaNs of distinct payloads in some parts (both operands NaN in most):
// which NaN survives is fixed by the operand order, and must not change from build to build.
template <class C>
void plantNaNs(std::vector<C>& x, std::vector<C>& y, size_t i, size_t m, uint64_t seed) {
  using R = typename RealOf<C>::R;
  Rng r(seed);
  for (size_t k = i; k < i + m; ++k) {
    const unsigned pick = static_cast<unsigned>(r.next());
    if (pick & 1) x[k].re = randomNaN<R>(r);
    if (pick & 2 || !(pick & 1)) x[k].im = randomNaN<R>(r);
    if (pick & 4) y[k].re = randomNaN<R>(r);
    if (pick & 8) y[k].im = randomNaN<R>(r);
  }
}

// The EP 64fc formula's NaN where two operands are NaNs: r = 1/(c c + d d), re = r (c a + d b),
// im = r (c b - d a), each operation giving its left operand's NaN (quietened) where both are NaNs, as the
// instructions do. Every combination of a finite, zero, infinite or NaN part (each NaN its own payload).
TEST(VmComplexDiv, EPDoubleNaNsFollowTheOperandOrder) {
  const auto mul = [](double p, double q) {
    return std::isnan(p) ? x86::quiet(p) : std::isnan(q) ? x86::quiet(q) : p * q;
  };
  const auto nan = [](uint64_t bits) { return __builtin_bit_cast(double, bits); };
  const double part[4][5] = {{2.5, -0.0, INFINITY, nan(0x7FF8000000000A01ull), nan(0xFFF0000000000A02ull)},
                             {-1.5, 0.0, -INFINITY, nan(0xFFF8000000000B01ull), nan(0x7FF0000000000B02ull)},
                             {0.75, -0.0, INFINITY, nan(0x7FF8000000000C01ull), nan(0xFFF0000000000C02ull)},
                             {-3.0, 0.0, -INFINITY, nan(0xFFF8000000000D01ull), nan(0x7FF0000000000D02ull)}};
  std::vector<Wyq64fc> x, y;
  for (int k = 0; k < 625; ++k)
    x.push_back({part[0][k % 5], part[1][k / 5 % 5]}), y.push_back({part[2][k / 25 % 5], part[3][k / 125]});
  std::vector<Wyq64fc> d(x.size()), want(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double a = x[i].re, b = x[i].im, c = y[i].re, e = y[i].im;
    const double r = 1.0 / x86::add(mul(c, c), mul(e, e));
    want[i] = {mul(r, x86::add(mul(c, a), mul(e, b))), mul(r, x86::sub(mul(c, b), mul(e, a)))};
  }
  ASSERT_EQ(wyqsDiv_64fc_A26(x.data(), y.data(), d.data(), static_cast<int32_t>(x.size())), StatusOk);
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_TRUE(equalBits(&d[i], &want[i], 1)) << i << ": " << x[i].re << " " << x[i].im << " / " << y[i].re << " " << y[i].im;
}

TEST(VmComplexDiv, CallerEnvironmentArgumentsAndBuilds) {
  const int n = 41;
  auto a = randomComplex<Wyq32fc>(n, 15, 30), b = randomComplex<Wyq32fc>(n, 16, 30);
  b[3] = Wyq32fc{0, 0}, a[5] = Wyq32fc{1e-40f, 1}, a[9] = Wyq32fc{3e38f, 3e38f}, b[9] = Wyq32fc{1e-3f, 0};
  auto c = randomComplex<Wyq64fc>(n, 17, 600), f = randomComplex<Wyq64fc>(n, 18, 600);
  f[3] = Wyq64fc{0, 0}, c[5] = Wyq64fc{1e-310, 1};
  plantNaNs(a, b, 12, 24, 19);
  plantNaNs(c, f, 12, 24, 20);
  for (const auto& e : k32) {
    expectEnvironmentIndependent<Wyq32fc>(n, [&](Wyq32fc* d) { return e.fn(a.data(), b.data(), d, n); });
    EXPECT_TRUE(buildsAgree("wyqvecmath", e.name, n, [&](Div<Wyq32fc> fn, Wyq32fc* d) { return fn(a.data(), b.data(), d, n); }));
    EXPECT_EQ(e.fn(nullptr, nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(e.fn(nullptr, b.data(), b.data(), 1), ErrNullPointer);
    EXPECT_EQ(e.fn(a.data(), nullptr, b.data(), 1), ErrNullPointer);
    EXPECT_EQ(e.fn(a.data(), b.data(), nullptr, 1), ErrNullPointer);
  }
  for (const auto& e : k64) {
    expectEnvironmentIndependent<Wyq64fc>(n, [&](Wyq64fc* d) { return e.fn(c.data(), f.data(), d, n); });
    EXPECT_TRUE(buildsAgree("wyqvecmath", e.name, n, [&](Div<Wyq64fc> fn, Wyq64fc* d) { return fn(c.data(), f.data(), d, n); }));
    EXPECT_EQ(e.fn(nullptr, nullptr, nullptr, -5), ErrSize);
    EXPECT_EQ(e.fn(c.data(), f.data(), nullptr, 1), ErrNullPointer);
  }
  std::vector<Wyq32fc> u(n), w(n);
  wyqsDiv_32fc_A21(a.data(), b.data(), u.data(), n);
  wyqsDiv_32fc_A24(a.data(), b.data(), w.data(), n);
  EXPECT_TRUE(equalBits(u.data(), w.data(), n));
}

}  // namespace
