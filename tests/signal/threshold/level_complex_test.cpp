// Thresholds to a level, complex data: 16sc against the rule (exact squared magnitudes, the scaling of
// the replaced parts with the truncation offsets), 32fc and 64fc against a long double reference within
// an ulp, unreplaced elements unchanged bit for bit; the same element gives the same bits at every position
// and length; the worked values; the status codes; build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "signal/threshold/threshold_reference.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::thr;

// 16sc from the rule: m and L^2 exact; a replaced part c is sign(c) trunc(|c| sqrt(L^2 / m) + k).
Wyq16sc ref16sc(Wyq16sc x, Wyq16s l, bool gt) {
  // 64 bits are needed: (-32768, -32768) has a squared magnitude of 2^31, one more than a 32-bit
  // int holds.
  const int64_t m = int64_t(x.re) * x.re + int64_t(x.im) * x.im, l2 = int64_t(l) * l;
  if (gt ? m <= l2 : m >= l2) return x;
  if (!gt && m == 0) return Wyq16sc{l, 0};
  const double r = std::sqrt(double(l2) / double(m));
  // The greater-than offset only repairs a product that lands just under a whole number, so parts
  // are cut toward zero. The less-than offset, just under 1, rounds fractions up: (-1, 1) at level
  // 10 has parts of 7.07, which become 8.07 and truncate to (-8, 8). A whole product stays, as 3 *
  // 2 = 6 for (3, 4).
  const double k = gt ? 1.25e-11 : 0.9999999999582077;
  auto part = [&](Wyq16s c) {
    const double t = std::trunc(std::fabs(double(c)) * r + k);
    const double s = c < 0 ? -t : t;
    return static_cast<Wyq16s>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
  };
  return Wyq16sc{part(x.re), part(x.im)};
}

// Floats: the element scaled to magnitude L in long double (within an ulp of each part).
template <class C, class P>
C refFloat(C x, P l, bool gt, bool* exact) {
  using LD = long double;
  const LD m = LD(x.re) * x.re + LD(x.im) * x.im, l2 = LD(l) * l;
  *exact = true;
  // Tested ahead of NaN, so greater-than at level 0 turns even a NaN element into (+0, +0), and
  // less-than hands x back as it is. A level of -0 counts as 0.
  if (l == 0) return gt ? C{0, 0} : x;
  if (std::isnan(double(m))) return gt ? x : C{P(NAN), P(NAN)};
  if (gt ? !(m > l2) : !(m < l2)) return x;
  if (!gt && m == 0) return C{l, sizeof(P) == 8 ? P(0) : x.im};  // 64fc: (L, +0); 32fc: (L, im)
  *exact = false;
  // Only scaled results get here with exact cleared; the returns above promise the same bits, so
  // the caller allows them no ulp.
  const LD f = LD(l) / std::sqrt(m);
  return C{static_cast<P>(x.re * f), static_cast<P>(x.im * f)};
}

// 64fc forms sqrt(L^2 / m) in double and scales by it (a few roundings): two ulps; 32fc rounds once.
template <class C, class P, class F>
void checkFloat(F fn, P l, bool gt) {
  const uint64_t ulps = sizeof(P) == 8 ? 2 : 1;
  for (int len : {1, 2, 3, 5, 8, 17, 33, 131, 1031}) {
    std::vector<C> src(len), dst(len), one(1);
    nearLevelComplex<C>(l)(src.data(), len, 11 + len);
    if (len == 1031) {
      src[7] = C{P(3e30), P(-4e30)};  // squared magnitudes beyond float range
      src[9] = C{P(1e-40), P(1e-41)};  // subnormal parts
    }
    ASSERT_EQ(fn(src.data(), dst.data(), len, l), StatusOk);
    for (int i = 0; i < len; ++i) {
      bool exact;
      const C want = refFloat(src[i], l, gt, &exact);
      auto near = [&](P g, P w) {
        // memcmp separates -0 from +0 where == would not; a NaN may carry any payload.
        if (exact) return std::memcmp(&g, &w, sizeof g) == 0 || (std::isnan(g) && std::isnan(w));
        return std::isnan(w) ? std::isnan(g) : ulpDistance(g, w) <= ulps;
      };
      const bool ok = near(dst[i].re, want.re) && near(dst[i].im, want.im);
      ASSERT_TRUE(ok) << "len " << len << " index " << i << " level " << l << ": (" << src[i].re << ", " << src[i].im
                      << ") gave (" << dst[i].re << ", " << dst[i].im << "), expected (" << want.re << ", " << want.im << ")";
      ASSERT_EQ(fn(&src[i], one.data(), 1, l), StatusOk);
      // The ulp allowed against the reference is not allowed between calls: the element alone must
      // give the same bytes as in the row.
      ASSERT_EQ(std::memcmp(&one[0], &dst[i], sizeof(C)), 0) << "alone differs, index " << i;
    }
  }
}

TEST(ThresholdComplexLevel, FloatAgainstLongDouble) {
  // 1e20 squared is 1e40, past the float maximum; -0 must act as 0 and not be rejected as
  // negative.
  for (float l : {2.0f, 0.0f, -0.0f, 1e-3f, 1e20f}) {
    checkFloat<Wyq32fc>(wyqsThreshold_LT_32fc, l, false);
    checkFloat<Wyq32fc>(wyqsThreshold_GT_32fc, l, true);
  }
  for (double l : {5.0, 0.0, 1e-200, 1e200}) {
    checkFloat<Wyq64fc>(wyqsThreshold_LT_64fc, l, false);
    checkFloat<Wyq64fc>(wyqsThreshold_GT_64fc, l, true);
  }
  // 64fc parts whose squares overflow or underflow.
  Wyq64fc big[2] = {{3e200, 4e200}, {3e-200, -4e-200}}, out[2];
  ASSERT_EQ(wyqsThreshold_GT_64fc(big, out, 2, 5e199), StatusOk);
  // The magnitude 5e200 comes down to 5e199, a tenth of each part. The ratio is checked because an
  // absolute tolerance means nothing at this size.
  EXPECT_NEAR(out[0].re / 3e199, 1.0, 1e-15);
  EXPECT_NEAR(out[0].im / 4e199, 1.0, 1e-15);
  // (3e-200, -4e-200) has magnitude 5e-200, a tenth of the level, so both parts grow tenfold.
  ASSERT_EQ(wyqsThreshold_LT_64fc(big + 1, out, 1, 5e-199), StatusOk);
  EXPECT_NEAR(out[0].re / 3e-199, 1.0, 1e-15);
  EXPECT_NEAR(out[0].im / -4e-199, 1.0, 1e-15);
}

TEST(ThresholdComplexLevel, Int16EveryTailAndLevel) {
  for (Wyq16s l : {Wyq16s(5), Wyq16s(0), Wyq16s(10), Wyq16s(32767), Wyq16s(1234)}) {
    for (bool gt : {false, true}) {
      auto fn = gt ? wyqsThreshold_GT_16sc : wyqsThreshold_LT_16sc;
      auto fnI = gt ? wyqsThreshold_GT_16sc_I : wyqsThreshold_LT_16sc_I;
      // Levels 5 and 10 let the fill place exact points on the circle, such as (3, 4), which test
      // equality; at 1234 the rounded (740, 987) falls just inside.
      checkRule<Wyq16sc>(nearLevelComplex<Wyq16sc>(l), [&](const Wyq16sc* s, Wyq16sc* d, int n) { return fn(s, d, n, l); },
                         [&](Wyq16sc* p, int n) { return fnI(p, n, l); }, [&](Wyq16sc x) { return ref16sc(x, l, gt); },
                         l == 5 ? rows::Shape::Full : rows::Shape::Light);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(ThresholdComplexLevel, WorkedValues) {
  Wyq16sc a[4] = {{3, 4}, {6, 8}, {-6, 8}, {-32768, -32768}}, b[4];
  ASSERT_EQ(wyqsThreshold_GT_16sc(a, b, 4, 5), StatusOk);
  EXPECT_TRUE(b[0].re == 3 && b[0].im == 4);
  EXPECT_TRUE(b[1].re == 3 && b[1].im == 4);
  EXPECT_TRUE(b[2].re == -3 && b[2].im == 4);
  // 32768 * 5 / 46341 is 3.54, cut to 3, so the result is (-3, -3) with a square of 18 against 25:
  // it stays within the level.
  EXPECT_TRUE(b[3].re < 0 && b[3].im < 0 && b[3].re * b[3].re + b[3].im * b[3].im <= 25);
  Wyq16sc c[4] = {{0, 0}, {3, 4}, {0, -1}, {-1, 1}}, d[4];
  ASSERT_EQ(wyqsThreshold_LT_16sc(c, d, 4, 10), StatusOk);
  EXPECT_TRUE(d[0].re == 10 && d[0].im == 0);
  EXPECT_TRUE(d[1].re == 6 && d[1].im == 8);
  // The zero part has to stay 0, which holds because the offset is below 1 and truncates away.
  EXPECT_TRUE(d[2].re == 0 && d[2].im == -10);
  EXPECT_TRUE(d[3].re == -8 && d[3].im == 8);
  ASSERT_EQ(wyqsThreshold_GT_16sc(c, d, 4, 0), StatusOk);
  for (const Wyq16sc& e : d) EXPECT_TRUE(e.re == 0 && e.im == 0);
  Wyq64fc e[2] = {{6, 8}, {0.3, 0.4}}, f[2];
  ASSERT_EQ(wyqsThreshold_GT_64fc(e, f, 2, 5.0), StatusOk);
  EXPECT_TRUE(f[0].re == 3 && f[0].im == 4);
  EXPECT_EQ(std::memcmp(&f[1], &e[1], sizeof f[1]), 0);
  Wyq64fc g[2] = {{0, 0}, {0, -0.5}};
  ASSERT_EQ(wyqsThreshold_LT_64fc_I(g, 2, 2.0), StatusOk);
  EXPECT_TRUE(g[0].re == 2 && g[0].im == 0 && !std::signbit(g[0].im));
  EXPECT_TRUE(g[1].re == 0 && g[1].im == -2);
  Wyq32fc h[1] = {{0, 0}}, k[1];
  ASSERT_EQ(wyqsThreshold_LT_32fc(h, k, 1, 2.0f), StatusOk);
  EXPECT_TRUE(k[0].re == 2.0f && k[0].im == 0);
  Wyq32fc m[2] = {{NAN, 1}, {-3, 7}};
  // Only the NaN element is passed, and k has room for just one. Level -0 is accepted and the
  // result is +0.
  ASSERT_EQ(wyqsThreshold_GT_32fc(m, k, 1, -0.0f), StatusOk);
  EXPECT_TRUE(k[0].re == 0 && k[0].im == 0 && !std::signbit(k[0].re));
}

TEST(ThresholdComplexLevel, StatusCodesInCheckOrder) {
  Wyq16sc a[2] = {};
  EXPECT_EQ(wyqsThreshold_16sc(a, a, 2, 0, 2), ErrBadArgument);
  EXPECT_EQ(wyqsThreshold_16sc(a, a, 2, -1, 0), ErrThresholdNegative);
  // The relation is checked before the level, so the bad 3 wins over the -1; the next two calls
  // show that size comes before both and null before size.
  EXPECT_EQ(wyqsThreshold_16sc(a, a, 2, -1, 3), ErrBadArgument);
  EXPECT_EQ(wyqsThreshold_16sc(a, a, 0, -1, 3), ErrSize);
  EXPECT_EQ(wyqsThreshold_16sc(nullptr, a, 0, -1, 3), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_32fc_I(nullptr, 2, 1, CmpLT), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_LT_64fc(reinterpret_cast<Wyq64fc*>(a), nullptr, 1, 1), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_GT_32fc_I(reinterpret_cast<Wyq32fc*>(a), 1, -1e-20f), ErrThresholdNegative);
  EXPECT_EQ(wyqsThreshold_64fc(reinterpret_cast<Wyq64fc*>(a), reinterpret_cast<Wyq64fc*>(a), 0, 1, CmpLT), ErrSize);
}

TEST(ThresholdComplexLevel, BuildsAgree) {
  const int n = 517;
  std::vector<Wyq32fc> c(n);
  std::vector<Wyq16sc> s(n);
  nearLevelComplex<Wyq32fc>(3.0f)(c.data(), n, 8);
  nearLevelComplex<Wyq16sc>(Wyq16s(300))(s.data(), n, 9);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_LT_32fc", n,
      [&](decltype(&wyqsThreshold_LT_32fc) fn, Wyq32fc* o) { return fn(c.data(), o, n, 3.0f); }));
  // This goes through the relation function, so the choice by CmpGT is compared along with the
  // arithmetic.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_16sc", n,
      [&](decltype(&wyqsThreshold_16sc) fn, Wyq16sc* o) { return fn(s.data(), o, n, 300, CmpGT); }));
}

}  // namespace
