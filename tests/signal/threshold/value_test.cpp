// Thresholds to a value: every real, two-sided, magnitude and complex form against the rule table at
// every tail length and offset (levels 0, -0, negative, NaN, extremes); the worked values; the status
// codes in check order; build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "signal/threshold/threshold_reference.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::thr;

// Magnitudes as the rules define them: saturated for integers, the sign bit cleared for floats.
template <class T>
T magOf(T x) {
  // The minimum is tested first because it has no positive counterpart: negating -32768 and
  // casting back to 16 bits gives -32768 again, which would count as below any positive level, and
  // negating the 32-bit minimum overflows. With the test it becomes 32767. For floats, NaN stays
  // NaN and -0 becomes +0.
  if constexpr (std::is_floating_point_v<T>) return std::fabs(x);
  else return x == std::numeric_limits<T>::min() ? std::numeric_limits<T>::max() : static_cast<T>(x < 0 ? -x : x);
}

// The order matters: magnitude() gives the first entry the full set of shapes. A NaN level makes
// every comparison false, so LTVal then replaces everything while GTVal and LTAbsVal replace
// nothing. At the integer minimum LTVal has nothing to replace, and at the maximum GTVal has
// nothing.
template <class T>
std::vector<T> levels() {
  if constexpr (std::is_floating_point_v<T>) return {T(1), T(0), T(-0.0), T(-3.5), T(NAN), T(-INFINITY)};
  else return {T(100), T(0), T(-5), std::numeric_limits<T>::max(), std::numeric_limits<T>::min()};
}

// F and FI are separate types because the in-place forms take one pointer fewer. The last lambda
// given to checkRule is the expected result for one element; its comparison must keep its
// direction, since x < l ? v : x would keep a NaN that LTVal replaces.
template <class T, class F, class FI>
void oneSided(F lt, FI ltI, F gt, FI gtI) {
  const T v = T(7);
  for (T l : levels<T>()) {
    SCOPED_TRACE(::testing::Message() << "level " << +l);
    // LTVal: floats replace unless x >= level (NaN replaced); GTVal: x > level (NaN kept).
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return lt(s, d, n, l, v); },
                 [&](T* p, int n) { return ltI(p, n, l, v); }, [&](T x) { return x >= l ? x : v; });
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return gt(s, d, n, l, v); },
                 [&](T* p, int n) { return gtI(p, n, l, v); }, [&](T x) { return x > l ? v : x; });
    // A fatal assertion leaves only the function it is in, so the loop has to look for one itself
    // before going on to the next level.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ThresholdValue, OneSidedEveryTailAndLevel) {
  oneSided<Wyq16s>(wyqsThreshold_LTVal_16s, wyqsThreshold_LTVal_16s_I, wyqsThreshold_GTVal_16s,
                   wyqsThreshold_GTVal_16s_I);
  oneSided<Wyq32f>(wyqsThreshold_LTVal_32f, wyqsThreshold_LTVal_32f_I, wyqsThreshold_GTVal_32f,
                   wyqsThreshold_GTVal_32f_I);
  oneSided<Wyq64f>(wyqsThreshold_LTVal_64f, wyqsThreshold_LTVal_64f_I, wyqsThreshold_GTVal_64f,
                   wyqsThreshold_GTVal_64f_I);
}

template <class T, class F, class FI>
void magnitude(F fn, FI fnI) {
  for (T l : levels<T>()) {
    SCOPED_TRACE(::testing::Message() << "level " << +l);
    // The rule is written with < so that a NaN element is kept. Only the first level runs the full
    // shape; a NaN level never equals it and takes the light one.
    checkRule<T>(nearLevel(l), [&](const T* s, T* d, int n) { return fn(s, d, n, l, T(9)); },
                 [&](T* p, int n) { return fnI(p, n, l, T(9)); },
                 [&](T x) { return magOf(x) < l ? T(9) : x; },
                 l == levels<T>()[0] ? rows::Shape::Full : rows::Shape::Light);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ThresholdValue, MagnitudeEveryTailAndLevel) {
  magnitude<Wyq16s>(wyqsThreshold_LTAbsVal_16s, wyqsThreshold_LTAbsVal_16s_I);
  magnitude<Wyq32s>(wyqsThreshold_LTAbsVal_32s, wyqsThreshold_LTAbsVal_32s_I);
  magnitude<Wyq32f>(wyqsThreshold_LTAbsVal_32f, wyqsThreshold_LTAbsVal_32f_I);
  magnitude<Wyq64f>(wyqsThreshold_LTAbsVal_64f, wyqsThreshold_LTAbsVal_64f_I);
}

// Testing x >= lo first sends NaN to vl. The levels may be equal: with lo = hi = 100, 99 gives -1,
// 100 stays and 101 gives 5.
template <class T, class F, class FI>
void twoSided(F fn, FI fnI, T lo, T hi) {
  const T vl = T(-1), vh = T(5);
  checkRule<T>(nearLevel(lo), [&](const T* s, T* d, int n) { return fn(s, d, n, lo, vl, hi, vh); },
               [&](T* p, int n) { return fnI(p, n, lo, vl, hi, vh); },
               [&](T x) { return x >= lo ? (x > hi ? vh : x) : vl; }, rows::Shape::Full);
}

TEST(ThresholdValue, TwoSidedEveryTail) {
  twoSided<Wyq16s>(wyqsThreshold_LTValGTVal_16s, wyqsThreshold_LTValGTVal_16s_I, -3, 3);
  twoSided<Wyq32s>(wyqsThreshold_LTValGTVal_32s, wyqsThreshold_LTValGTVal_32s_I, 100, 100);
  twoSided<Wyq32f>(wyqsThreshold_LTValGTVal_32f, wyqsThreshold_LTValGTVal_32f_I, 1.0f, 1.0f);
  twoSided<Wyq64f>(wyqsThreshold_LTValGTVal_64f, wyqsThreshold_LTValGTVal_64f_I, -0.5, 2.0);
}

// Squared magnitudes as the rules state them: exact for 16sc, in the part precision for floats.
inline int64_t sq(Wyq16sc x) { return int64_t(x.re) * x.re + int64_t(x.im) * x.im; }
// The sum stays in float on purpose: a wider one rounds differently and could fall on the other
// side of the squared level.
inline float sq(Wyq32fc x) { return x.re * x.re + x.im * x.im; }
inline double sq(Wyq64fc x) { return x.re * x.re + x.im * x.im; }

template <class C, class P, class F, class FI>
void complexForms(F lt, FI ltI, F gt, FI gtI) {
  const C v{P(1), P(-1)};
  // For 16sc, P(-0.0) is plain 0, so level 0 runs twice there; only the float forms see a negative
  // zero.
  for (P l : {P(5), P(0), P(1000), P(-0.0)}) {
    SCOPED_TRACE(::testing::Message() << "level " << +l);
    using M = decltype(sq(C{}));
    // The level is squared in the type sq() returns, so no square root is taken and 16sc compares
    // in 64 bits: level 1000 becomes 1000000.
    const M l2 = M(l) * M(l);
    checkRule<C>(nearLevelComplex<C>(l), [&](const C* s, C* d, int n) { return lt(s, d, n, l, v); },
                 [&](C* p, int n) { return ltI(p, n, l, v); }, [&](C x) { return sq(x) < l2 ? v : x; },
                 l == P(5) ? rows::Shape::Full : rows::Shape::Light);
    // With <= selecting the kept element, a NaN magnitude is replaced here but kept by LTVal
    // above, the reverse of the real forms.
    checkRule<C>(nearLevelComplex<C>(l), [&](const C* s, C* d, int n) { return gt(s, d, n, l, v); },
                 [&](C* p, int n) { return gtI(p, n, l, v); }, [&](C x) { return sq(x) <= l2 ? x : v; });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ThresholdValue, ComplexEveryTailAndLevel) {
  complexForms<Wyq16sc, Wyq16s>(wyqsThreshold_LTVal_16sc, wyqsThreshold_LTVal_16sc_I, wyqsThreshold_GTVal_16sc,
                                wyqsThreshold_GTVal_16sc_I);
  complexForms<Wyq32fc, Wyq32f>(wyqsThreshold_LTVal_32fc, wyqsThreshold_LTVal_32fc_I, wyqsThreshold_GTVal_32fc,
                                wyqsThreshold_GTVal_32fc_I);
  complexForms<Wyq64fc, Wyq64f>(wyqsThreshold_LTVal_64fc, wyqsThreshold_LTVal_64fc_I, wyqsThreshold_GTVal_64fc,
                                wyqsThreshold_GTVal_64fc_I);
}

TEST(ThresholdValue, WorkedValues) {
  Wyq16s s[3] = {-1, 0, 1}, d[3];
  ASSERT_EQ(wyqsThreshold_LTVal_16s(s, d, 3, 0, 7), StatusOk);
  EXPECT_EQ(d[0], 7);
  EXPECT_EQ(d[1], 0);
  ASSERT_EQ(wyqsThreshold_GTVal_16s(s, d, 3, 0, -7), StatusOk);
  EXPECT_EQ(d[2], -7);
  Wyq32f f[3] = {-0.0f, -1.0f, NAN}, g[3];
  ASSERT_EQ(wyqsThreshold_LTVal_32f(f, g, 3, 0.0f, 9.0f), StatusOk);
  EXPECT_TRUE(std::signbit(g[0]) && g[0] == 0);  // -0 stays at level +0
  EXPECT_EQ(g[1], 9.0f);
  EXPECT_EQ(g[2], 9.0f);
  // The length is 2, so g[2] is not part of this call.
  ASSERT_EQ(wyqsThreshold_LTVal_32f(f, g, 2, -0.0f, 9.0f), StatusOk);
  EXPECT_EQ(g[1], 9.0f);
  // Level 5 squares to 25: {3, 4} gives exactly 25 and stays, {3, 5} gives 34 and is replaced. The
  // last element sums to 2^31, one more than a signed 32-bit integer holds, so a wrapped sum would
  // wrongly keep it.
  Wyq16sc c[3] = {{3, 4}, {3, 5}, {-32768, -32768}}, e[3];
  ASSERT_EQ(wyqsThreshold_GTVal_16sc(c, e, 3, 5, Wyq16sc{1, 1}), StatusOk);
  EXPECT_EQ(e[0].re, 3);
  EXPECT_EQ(e[1].re, 1);
  EXPECT_EQ(e[2].im, 1);
  Wyq32fc nanEl[1] = {{NAN, 0}}, out[1];
  ASSERT_EQ(wyqsThreshold_GTVal_32fc(nanEl, out, 1, 1.0f, Wyq32fc{2, 2}), StatusOk);
  EXPECT_EQ(out[0].re, 2.0f);
  ASSERT_EQ(wyqsThreshold_LTVal_32fc(nanEl, out, 1, 1.0f, Wyq32fc{2, 2}), StatusOk);
  EXPECT_TRUE(std::isnan(out[0].re));
  // Both levels are 1, so only the exact 1.0 survives; NaN takes the lower value.
  Wyq32f t[4] = {0.5f, 1.0f, 3.0f, NAN}, u[4];
  ASSERT_EQ(wyqsThreshold_LTValGTVal_32f(t, u, 4, 1.0f, -1.0f, 1.0f, 5.0f), StatusOk);
  EXPECT_EQ(u[0], -1.0f);
  EXPECT_EQ(u[1], 1.0f);
  EXPECT_EQ(u[2], 5.0f);
  EXPECT_EQ(u[3], -1.0f);
}

TEST(ThresholdValue, StatusCodesInCheckOrder) {
  Wyq16s a[2] = {};
  Wyq32f f[2] = {};
  Wyq64fc z[2] = {};
  // Several calls carry two errors at once, and the code returned shows which check comes first:
  // pointers, then size, then levels.
  EXPECT_EQ(wyqsThreshold_LTVal_16s(nullptr, a, 0, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_LTVal_16s(a, a, 0, 0, 0), ErrSize);
  EXPECT_EQ(wyqsThreshold_GTVal_64fc_I(nullptr, 1, -1, Wyq64fc{}), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_GTVal_64fc_I(z, 0, -1, Wyq64fc{}), ErrSize);
  EXPECT_EQ(wyqsThreshold_GTVal_64fc_I(z, 2, -1, Wyq64fc{}), ErrThresholdNegative);
  // The casts here and below only borrow storage of sufficient size.
  EXPECT_EQ(wyqsThreshold_LTVal_16sc(reinterpret_cast<Wyq16sc*>(f), reinterpret_cast<Wyq16sc*>(f), 2, -1,
                                     Wyq16sc{}), ErrThresholdNegative);
  // -0 is not less than zero, so it passes the negative-level check.
  EXPECT_EQ(wyqsThreshold_LTVal_32fc_I(reinterpret_cast<Wyq32fc*>(z), 2, -0.0f, Wyq32fc{}), StatusOk);
  EXPECT_EQ(wyqsThreshold_LTValGTVal_32f(f, f, 2, 2.0f, 0, 1.0f, 0), ErrThreshold);
  EXPECT_EQ(wyqsThreshold_LTValGTVal_32f(f, f, 0, 2.0f, 0, 1.0f, 0), ErrSize);
  EXPECT_EQ(wyqsThreshold_LTValGTVal_32s_I(nullptr, 2, 2, 0, 1, 0), ErrNullPointer);
  // A NaN lower level is accepted, since it does not compare greater than the upper one.
  EXPECT_EQ(wyqsThreshold_LTValGTVal_64f_I(reinterpret_cast<Wyq64f*>(z), 2, NAN, 0, 1.0, 0), StatusOk);
  EXPECT_EQ(wyqsThreshold_LTAbsVal_16s(a, a, 2, -5, 0), StatusOk);  // a negative level replaces nothing
}

TEST(ThresholdValue, BuildsAgree) {
  // 1029 is odd, so loops taking 2, 4, 8 or more elements at a time leave a tail.
  const int n = 1029;
  std::vector<Wyq32f> f(n);
  std::vector<Wyq32fc> c(n);
  nearLevel<Wyq32f>(1.0f)(f.data(), n, 5);
  nearLevelComplex<Wyq32fc>(2.0f)(c.data(), n, 6);
  // The string and the decltype must name the same export; the compiler cannot check one against
  // the other. The input is captured, so calls differ only in the function and the output array.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_LTAbsVal_32f", n,
      [&](decltype(&wyqsThreshold_LTAbsVal_32f) fn, Wyq32f* o) { return fn(f.data(), o, n, 1.0f, 0.0f); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_GTVal_32fc", n,
      [&](decltype(&wyqsThreshold_GTVal_32fc) fn, Wyq32fc* o) { return fn(c.data(), o, n, 2.0f, Wyq32fc{0, 1}); }));
}

}  // namespace
