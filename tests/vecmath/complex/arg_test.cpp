// Complex argument (wyqsArg_32fc_A24/A21/A11, wyqsArg_64fc_A53/A50/A26): accuracy against atan2 in
// __float128 (HA one ulp, LA three (32fc) and two and a half (64fc) ulps, EP relative 2^-12 and 2^-28) over the
// whole range, near the axes, the diagonal and the interval and range bounds; the fallback's special
// values and nearly correctly rounded results; the worked values; lengths, offsets, in place, environment,
// builds.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstring>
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
using ArgFn = StatusCode (*)(const C*, typename RealOf<C>::R*, int32_t);

template <class C>
struct Entry {
  const char* name;
  ArgFn<C> fn;
  double ulps;  // 0: EP, a relative bound
};
const Entry<Wyq32fc> k32[] = {{"wyqsArg_32fc_A24", wyqsArg_32fc_A24, 1},
                              {"wyqsArg_32fc_A21", wyqsArg_32fc_A21, 3},
                              {"wyqsArg_32fc_A11", wyqsArg_32fc_A11, 0}};
const Entry<Wyq64fc> k64[] = {{"wyqsArg_64fc_A53", wyqsArg_64fc_A53, 1},
                              {"wyqsArg_64fc_A50", wyqsArg_64fc_A50, 2.5},
                              {"wyqsArg_64fc_A26", wyqsArg_64fc_A26, 0}};

template <class R>
uint64_t bitsOf(R x) {
  uint64_t u = 0;
  std::memcpy(&u, &x, sizeof x);
  return u;
}
template <class R>
R fromBits(uint64_t u) {
  R x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

template <class C>
Q exactArg(const C& c) {
  return atan2q(Q(c.im), Q(c.re));
}

// Random parts over the whole range, ratios near 0, 1 (the diagonal) and huge, and the HA interval
// bounds 0.375, 0.72, 1.75, 2.6875 (32fc) and 7/16, 11/16, 19/16, 39/16 (64fc), every sign.
template <class C>
std::vector<C> hardInputs(uint64_t seed, int n) {
  using R = typename RealOf<C>::R;
  using L = std::numeric_limits<R>;
  Rng r(seed);
  const int maxE = L::max_exponent - 1, minE = L::min_exponent - L::digits;
  const double bounds32[] = {0.375, 0.72, 1.75, 2.6875, 1.0}, bounds64[] = {0.4375, 0.6875, 1.1875, 2.4375, 1.0};
  std::vector<C> v;
  for (int i = 0; i < n; ++i) {
    const int kind = static_cast<int>(r.below(5));
    R x, y;
    if (kind == 0) {  // anywhere
      x = randomPart<R>(r, minE, maxE), y = randomPart<R>(r, minE, maxE);
    } else if (kind == 1) {  // moderate
      x = randomPart<R>(r, -30, 30), y = randomPart<R>(r, -30, 30);
    } else if (kind == 2) {  // near the axes
      x = randomPart<R>(r, -5, 5);
      const int gap = 10 + static_cast<int>(r.below(sizeof(R) == 4 ? 40 : 70));
      y = randomPart<R>(r, -5 - gap, -5 - gap + 3);
      if (r.below(2)) std::swap(x, y);
    } else {  // near the diagonal and the interval bounds
      x = randomPart<R>(r, -60, 60);
      const double b = (sizeof(R) == 4 ? bounds32 : bounds64)[r.below(5)];
      const R t = static_cast<R>(1 + (r.unit() - 0.5) * (sizeof(R) == 4 ? 0x1p-18 : 0x1p-40));
      y = static_cast<R>(x * static_cast<R>(b)) * t;
    }
    v.push_back(C{x, y});
  }
  return v;
}

template <class C>
void checkAccuracy(const Entry<C>& e, const std::vector<C>& in) {
  using R = typename RealOf<C>::R;
  SCOPED_TRACE(e.name);
  std::vector<R> d(in.size());
  ASSERT_EQ(e.fn(in.data(), d.data(), static_cast<int32_t>(in.size())), StatusOk);
  const Q rel = sizeof(R) == 4 ? Q(0x1p-12) : Q(0x1p-28);
  for (size_t i = 0; i < in.size(); ++i) {
    const Q want = exactArg(in[i]);
    if (e.ulps > 0) {
      ASSERT_LE(ulpErr(d[i], want), e.ulps) << i << " (" << in[i].re << ", " << in[i].im << ") got " << d[i];
    } else {
      ASSERT_LE(qabs(Q(d[i]) - want), rel * qabs(want) + Q(std::numeric_limits<R>::denorm_min())) << i;
    }
    ASSERT_EQ(std::signbit(d[i]), std::signbit(in[i].im)) << i;
  }
}

TEST(VmArg, Accuracy) {
  const auto in32 = hardInputs<Wyq32fc>(1, 20000);
  for (const auto& e : k32) checkAccuracy(e, in32);
  const auto in64 = hardInputs<Wyq64fc>(2, 20000);
  for (const auto& e : k64) checkAccuracy(e, in64);
}

// The fallback: subnormal, tiny and huge parts and extreme ratios, nearly correctly rounded (32fc:
// the double result rounded again to float).
TEST(VmArg, FallbackNearlyCorrectlyRounded) {
  Rng r(4);
  std::vector<Wyq32fc> a;
  std::vector<Wyq64fc> b;
  for (int i = 0; i < 4000; ++i) {
    a.push_back(Wyq32fc{randomPart<float>(r, -149, -126), randomPart<float>(r, -149, 127)});
    a.push_back(Wyq32fc{randomPart<float>(r, 123, 127), randomPart<float>(r, 60, 127)});
    b.push_back(Wyq64fc{randomPart<double>(r, -1074, -1021), randomPart<double>(r, -1074, 1023)});
    b.push_back(Wyq64fc{randomPart<double>(r, 993, 1023), randomPart<double>(r, 900, 1023)});
    b.push_back(Wyq64fc{randomPart<double>(r, -10, 10), randomPart<double>(r, -1020, -975)});
  }
  for (const auto& e : k32) {
    std::vector<float> d(a.size());
    e.fn(a.data(), d.data(), static_cast<int32_t>(a.size()));
    for (size_t i = 0; i < a.size(); ++i) ASSERT_LE(ulpErr(d[i], exactArg(a[i])), 0.5001) << e.name << " " << i;
  }
  int off = 0;
  for (const auto& e : k64) {
    std::vector<double> d(b.size());
    e.fn(b.data(), d.data(), static_cast<int32_t>(b.size()));
    for (size_t i = 0; i < b.size(); ++i) {
      const double err = ulpErr(d[i], exactArg(b[i]));
      // The HA kernel sends every lane of these to the fallback; the others keep their own bound for
      // the lanes their range test lets through.
      if (e.ulps == 1) {
        ASSERT_LE(err, 1.0) << e.name << " " << i;
        // A subnormal re understates the exponent difference; with |im| over 2^54 times larger the
        // table index is capped while the reduction point follows the quotient (known, within an ulp).
        if (std::fpclassify(b[i].re) != FP_SUBNORMAL) off += err > 0.5;
      }
    }
  }
  EXPECT_LE(off, 4) << "results off the correctly rounded angle";
}

TEST(VmArg, SpecialValues) {
  const float inf = INFINITY, nan = NAN, pi = fromBits<float>(0x40490FDB), pi2 = fromBits<float>(0x3FC90FDB);
  const struct {
    float re, im, want;
  } cases[] = {
      {0.0f, 0.0f, 0.0f},    {-0.0f, 0.0f, pi},      {0.0f, -0.0f, -0.0f},   {-0.0f, -0.0f, -pi},
      {-3, 0.0f, pi},        {-3, -0.0f, -pi},       {3, 0.0f, 0.0f},        {3, -0.0f, -0.0f},
      {0.0f, 2, pi2},        {-0.0f, -2, -pi2},      {0.0f, inf, pi2},       {-0.0f, -inf, -pi2},
      {inf, inf, float(M_PI / 4)}, {-inf, -inf, float(-3 * M_PI / 4)},   {inf, -5, -0.0f},
      {-inf, 5, pi},         {3, inf, pi2},          {inf, 0.0f, 0.0f},      {-inf, -0.0f, -pi},
      {1, 0x1p-140f, 0x1p-140f}, {0x1p-140f, 1, pi2},
  };
  for (const auto& e : k32)
    for (const auto& c : cases) {
      const Wyq32fc s{c.re, c.im};
      float d;
      ASSERT_EQ(e.fn(&s, &d, 1), StatusOk);
      EXPECT_EQ(bitsOf(d), bitsOf(c.want)) << e.name << " (" << c.re << ", " << c.im << ") = " << d;
      const Wyq64fc z{c.re, c.im};
      double g;
      const auto& f = k64[&e - k32];
      ASSERT_EQ(f.fn(&z, &g, 1), StatusOk);
      if (c.re == 1 && f.ulps == 0) continue;  // 2^-140 is no special part in double: EP's quotient
      const double want = c.want == pi ? M_PI : c.want == -pi ? -M_PI : c.want == pi2 ? M_PI_2 : c.want == -pi2 ? -M_PI_2
                          : std::fabs(c.want) == float(M_PI / 4) ? std::copysign(M_PI / 4, c.want)
                          : std::fabs(c.want) == float(3 * M_PI / 4) ? std::copysign(3 * M_PI / 4, c.want)
                          : c.re == 1 ? 0x1p-140 : c.want;
      EXPECT_EQ(bitsOf(g), bitsOf(want)) << f.name << " (" << c.re << ", " << c.im << ") = " << g;
    }
  // NaN: the imaginary part's NaN when it is one, else the real part's, quieted.
  const uint32_t sn = 0x7FA00005u, qn = 0xFFC00007u;
  const Wyq32fc ns[] = {{fromBits<float>(qn), fromBits<float>(sn)}, {fromBits<float>(sn), 1}, {0, fromBits<float>(qn)},
                        {nan, 0}};
  float d[4];
  for (const auto& e : k32) {
    e.fn(ns, d, 4);
    EXPECT_EQ(bitsOf(d[0]), 0x7FE00005u) << e.name;
    EXPECT_EQ(bitsOf(d[1]), 0x7FE00005u);
    EXPECT_EQ(bitsOf(d[2]), qn);
    EXPECT_TRUE(std::isnan(d[3]));
  }
  const Wyq64fc nz[] = {{NAN, fromBits<double>(0x7FF4000000000001ull)}, {fromBits<double>(0xFFF4000000000002ull), 0}};
  double g[2];
  for (const auto& e : k64) {
    e.fn(nz, g, 2);
    EXPECT_EQ(bitsOf(g[0]), 0x7FFC000000000001ull) << e.name;
    EXPECT_EQ(bitsOf(g[1]), 0xFFFC000000000002ull) << e.name;
  }
}

TEST(VmArg, WorkedValues) {
  const Wyq32fc one{1, 1};
  float f;
  wyqsArg_32fc_A24(&one, &f, 1);
  EXPECT_EQ(bitsOf(f), 0x3F490FDBu);
  wyqsArg_32fc_A21(&one, &f, 1);
  EXPECT_EQ(bitsOf(f), 0x3F490FDAu);
  const Wyq64fc z{1, 1};
  double g;
  wyqsArg_64fc_A53(&z, &g, 1);
  EXPECT_EQ(bitsOf(g), 0x3FE921FB54442D18ull);
  wyqsArg_64fc_A50(&z, &g, 1);
  EXPECT_EQ(bitsOf(g), 0x3FE921FB54442D18ull);
  const struct {
    double re, im;
    uint64_t want;
    bool haOnly;
  } cases[] = {
      {0x1p-1020, 1, 0x3FF921FB54442D18ull, false},
      {std::nextafter(0x1p-1020, 0.0), 1, 0x3FF921FB54442D18ull, false},
      {0x1p993, 1, bitsOf(0x1p-993), false},
      {1, 0x1p-960, bitsOf(0x1p-960), true},
      {1, 0x1p-900, bitsOf(0x1p-900), true},
      {1, 0x1p-1000, bitsOf(0x1p-1000), true},
      {-1, 0x1p-1000, 0x400921FB54442D18ull, true},
      {-0x1p-1023, 0x1p-969, 0x3FF921FB54442D19ull, false},
      {0x1p-1023, 0x1p-969, 0x3FF921FB54442D18ull, false},
      {-7.899010960123e-311, -6.579653604899394e-294, 0xBFF921FB54442D19ull, false},
  };
  for (const auto& c : cases)
    for (const auto& e : k64) {
      if (c.haOnly && e.ulps != 1) continue;
      const Wyq64fc s{c.re, c.im};
      e.fn(&s, &g, 1);
      EXPECT_EQ(bitsOf(g), c.want) << e.name << " (" << c.re << ", " << c.im << ")";
    }
  // HA interval rows decided on upper words: both sides correctly rounded.
  for (double y : {0.4375 + 0x1p-52, 0.4375 + 0x1p-20}) {
    const Wyq64fc s{1, y};
    wyqsArg_64fc_A53(&s, &g, 1);
    EXPECT_EQ(g, static_cast<double>(atan2q(y, 1))) << y;
  }
  // Range bounds of the single-precision kernels: both sides within the level's accuracy.
  for (const auto& e : k32)
    for (uint32_t xb : {0x01800000u, 0x017FFFFFu, 0x01000000u, 0x00FFFFFFu, 0x7CFFFFFFu, 0x7D000000u}) {
      const Wyq32fc s{fromBits<float>(xb), fromBits<float>(xb) * 1.5f};
      e.fn(&s, &f, 1);
      const Q want = exactArg(s);
      if (e.ulps > 0)
        EXPECT_LE(ulpErr(f, want), e.ulps) << e.name << " " << std::hex << xb;
      else
        EXPECT_LE(qabs(Q(f) - want), Q(0x1p-12) * want);
    }
}

TEST(VmArg, LengthsOffsetsEnvironmentBuilds) {
  auto p32 = hardInputs<Wyq32fc>(5, 90);
  auto e32 = edgeComplex<Wyq32fc>();
  p32.insert(p32.end(), e32.begin(), e32.end());
  auto p64 = hardInputs<Wyq64fc>(6, 90);
  auto e64 = edgeComplex<Wyq64fc>();
  p64.insert(p64.end(), e64.begin(), e64.end());
  const int n = 53;
  for (const auto& e : k32) checkComplexToReal(e.name, e.fn, p32, n, 70);
  for (const auto& e : k64) checkComplexToReal(e.name, e.fn, p64, n, 70);
}

}  // namespace
