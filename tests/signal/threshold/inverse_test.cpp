// Inverse thresholds: reciprocals against long double (correctly rounded for real data), the special
// values, WarnInvZero, the control register as found (denormals-are-zero and unmasked exceptions
// included), the same bits for an element at every position; the status codes; build agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>

#include "signal/threshold/threshold_reference.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::thr;

// Correctly rounded 1 / v: a float quotient from the long double one (64 bits hold 2 * 24 + 2, so the
// second rounding is exact), a double one as the IEEE division itself.
template <class T>
T recip(T v) {
  if constexpr (sizeof(T) == 4) return static_cast<T>(1.0L / static_cast<long double>(v));
  else return 1.0 / v;
}
template <class T>
T refReal(T x, T l) {
  // This also matches -0. A NaN element stays NaN through the division here; the comparison below
  // would turn it into the level.
  if (l == 0) return recip(x);
  // An ordered comparison with NaN is false, so NaN counts as below the level. For x = -0.1 and l
  // = 0.5, a = 0.1 loses to 0.5, the sign goes back on and the result is -2.
  const T a = std::fabs(x), v = a > l ? a : l;
  return recip(std::signbit(x) ? -v : v);
}

template <class T, class F, class FI>
void real(F fn, FI fnI) {
  for (T l : {T(0.5), T(0), T(-0.0), T(1e-30), T(3e30)}) {
    SCOPED_TRACE(::testing::Message() << "level " << l);
    auto fill = nearLevel(l);
    // The warning status rides on the sweeps' StatusOk check, so the rows here hold no zero at level 0.
    auto noZero = [&](T* p, size_t n, uint64_t seed) {
      fill(p, n, seed);
      for (size_t i = 0; i < n; ++i)
        if (l == 0 && p[i] == 0) p[i] = T(2);
    };
    checkRule<T>(noZero, [&](const T* s, T* d, int n) { return fn(s, d, n, l); },
                 [&](T* p, int n) { return fnI(p, n, l); }, [&](T x) { return refReal(x, l); },
                 l == T(0.5) ? rows::Shape::Full : rows::Shape::Light);
    // A fatal assertion in a helper returns from that helper alone, so the loop has to look for it
    // and stop.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ThresholdInverse, RealEveryTailAgainstLongDouble) {
  real<Wyq32f>(wyqsThreshold_LTInv_32f, wyqsThreshold_LTInv_32f_I);
  real<Wyq64f>(wyqsThreshold_LTInv_64f, wyqsThreshold_LTInv_64f_I);
}

TEST(ThresholdInverse, RealSpecialValues) {
  const float nan = NAN;
  const Wyq32f in[] = {4, 0.1f, -0.1f, 0.0f, -0.0f, nan, -nan, INFINITY};
  const Wyq32f want[] = {0.25f, 2, -2, 2, -2, 2, -2, 0};
  Wyq32f out[8];
  ASSERT_EQ(wyqsThreshold_LTInv_32f(in, out, 8, 0.5f), StatusOk);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(std::memcmp(&out[i], &want[i], 4), 0) << i << ": " << out[i];
  const Wyq32f z[] = {0.0f, -0.0f, 4.0f};
  ASSERT_EQ(wyqsThreshold_LTInv_32f(z, out, 3, 0.0f), WarnInvZero);
  EXPECT_EQ(out[0], INFINITY);
  EXPECT_EQ(out[1], -INFINITY);
  EXPECT_EQ(out[2], 0.25f);
  // z + 2 leaves just the 4, so no zero is divided and the status is StatusOk; the next call meets
  // a zero at the same level -0 and warns.
  ASSERT_EQ(wyqsThreshold_LTInv_32f(z + 2, out, 1, -0.0f), StatusOk);
  ASSERT_EQ(wyqsThreshold_LTInv_32f(z, out, 1, -0.0f), WarnInvZero);
  Wyq64f big[8], r[8];
  for (double& b : big) b = 1e100;
  ASSERT_EQ(wyqsThreshold_LTInv_64f(big, r, 8, 0.0), StatusOk);
  for (double v : r) EXPECT_EQ(v, 1e-100);
  Wyq64f row[16];
  for (int i = 0; i < 16; ++i) row[i] = 1.5 + i;
  row[4] = INFINITY;
  ASSERT_EQ(wyqsThreshold_LTInv_64f_I(row, 16, 1.0), StatusOk);
  EXPECT_EQ(row[4], 0.0);
  EXPECT_EQ(row[5], 1.0 / 6.5);
  const Wyq64f nanRow[3] = {NAN, 0.0, 1.0};
  EXPECT_EQ(wyqsThreshold_LTInv_64f(nanRow, r, 1, 0.0), StatusOk);  // a NaN is never a zero
}

// Complex: conj(x) / m where |x| >= L, else the element raised to magnitude L first, in long double.
template <class C, class P>
C refComplex(C x, P l) {
  using LD = long double;
  const LD re = x.re, im = x.im, m = re * re + im * im;
  // A zero has no direction to scale along, so the result is the real number 1 / L, or infinity at
  // level 0. Only the float form takes the sign of re: (-0, 0) gives -infinity there and +infinity
  // in double.
  if (x.re == 0 && x.im == 0) {
    const LD r = l == 0 ? LD(INFINITY) : 1 / LD(l);
    return C{static_cast<P>(sizeof(P) == 4 && std::signbit(x.re) ? -r : r), P(0)};
  }
  // Raising x to magnitude L multiplies it by L / |x|, and its conjugate over the new square L * L
  // is conj(x) / (|x| L). For (0, 1) at L = 2, m = 1 is below 4, f is 0.5 and the result is (0,
  // -0.5).
  const LD f = (l == 0 || m >= LD(l) * l) ? 1 / m : 1 / (std::sqrt(m) * l);
  return C{static_cast<P>(re * f), static_cast<P>(-im * f)};
}

template <class C, class P, class F>
void complexRows(F fn, P l, uint64_t ulps) {
  for (int len : {1, 2, 3, 4, 5, 7, 9, 16, 33, 131, 1031}) {
    std::vector<C> src(len), dst(len), one(1);
    nearLevelComplex<C>(l)(src.data(), len, 21 + len);
    // In double the squares of these parts leave the normal range. In float the first pair rounds
    // to zeros, so this row then holds a zero element.
    if (len == 1031) src[3] = C{P(1e-160), P(-1e-161)}, src[5] = C{P(3e200), P(4e200)};
    bool zero = false;
    for (const C& x : src) zero |= x.re == 0 && x.im == 0;
    ASSERT_EQ(fn(src.data(), dst.data(), len, l), zero && l == 0 ? WarnInvZero : StatusOk);
    for (int i = 0; i < len; ++i) {
      const C w = refComplex(src[i], l), g = dst[i];
      auto near = [&](P a, P b) {
        if (std::isnan(b)) return static_cast<bool>(std::isnan(a));
        if (std::fabs(b) < 1e-300) return std::fabs(a - b) < 1e-300;  // parts of opposite-sign zeros or underflow
        return ulpDistance(a, b) <= ulps;
      };
      ASSERT_TRUE(near(g.re, w.re) && near(g.im, w.im)) << "len " << len << " index " << i << " level " << l << ": ("
          << src[i].re << ", " << src[i].im << ") gave (" << g.re << ", " << g.im << "), expected (" << w.re << ", " << w.im << ")";
      // The status is not checked, since a zero element at level 0 returns the warning. The bytes
      // must match those from the full row, even where near allows an ulp.
      fn(&src[i], one.data(), 1, l);
      ASSERT_EQ(std::memcmp(&one[0], &g, sizeof g), 0) << "alone differs, index " << i;
    }
  }
}

TEST(ThresholdInverse, ComplexAgainstLongDouble) {
  // 1e-20 squared is 1e-40, below float's normal range, and 1e-300 squared is zero in double, so a
  // level squared in the element type would lose its value.
  for (float l : {2.0f, 0.0f, 1e-20f}) complexRows<Wyq32fc>(wyqsThreshold_LTInv_32fc, l, 1);
  for (double l : {2.0, 0.0, 1e-300}) complexRows<Wyq64fc>(wyqsThreshold_LTInv_64fc, l, 2);
}

TEST(ThresholdInverse, ComplexSpecialValues) {
  Wyq64fc a[5] = {{0, 0}, {-0.0, -0.0}, {1, 0}, {4, 0}, {0, 1}}, b[5];
  ASSERT_EQ(wyqsThreshold_LTInv_64fc(a, b, 5, 2.0), StatusOk);
  EXPECT_TRUE(b[0].re == 0.5 && b[0].im == 0 && !std::signbit(b[0].im));
  EXPECT_TRUE(b[1].re == 0.5 && !std::signbit(b[1].im));
  EXPECT_TRUE(b[2].re == 0.5 && b[2].im == 0 && std::signbit(b[2].im));
  EXPECT_TRUE(b[3].re == 0.25 && std::signbit(b[3].im));
  EXPECT_TRUE(b[4].re == 0 && b[4].im == -0.5);
  Wyq64fc c[2] = {{0, 0}, {2, 0}};
  ASSERT_EQ(wyqsThreshold_LTInv_64fc_I(c, 2, 0.0), WarnInvZero);
  EXPECT_TRUE(c[0].re == INFINITY && c[0].im == 0 && !std::signbit(c[0].im));
  // At level 0 the 64fc element (2, 0) must end in +0, unlike (4, 0) at level 2 above. refComplex
  // gives -0 here, and the row check accepts either zero.
  EXPECT_TRUE(c[1].re == 0.5 && !std::signbit(c[1].im));
  Wyq64fc n[4] = {{1, 1}, {1, 1}, {1, 1}, {NAN, 1}};
  ASSERT_EQ(wyqsThreshold_LTInv_64fc_I(n, 4, 0.0), StatusOk);
  EXPECT_TRUE(std::isnan(n[3].re));
  Wyq32fc d[1] = {{-0.0f, 0}}, e[1];
  ASSERT_EQ(wyqsThreshold_LTInv_32fc(d, e, 1, 0.0f), WarnInvZero);
  EXPECT_TRUE(e[0].re == -INFINITY && e[0].im == 0 && !std::signbit(e[0].im));
}

// The register as found: denormals-are-zero, flush-to-zero, a rounding mode and unmasked exceptions stay
// set (a zero divided must not trap), and the call leaves no flags of its own.
TEST(ThresholdInverse, ControlRegisterAsFound) {
  const Wyq32f f[3] = {0.0f, 1e-40f, 3.0f};
  const Wyq64f d[3] = {0.0, 1e-310, 3.0};
  Wyq32f fo[3];
  Wyq64f dout[3];
  Wyq32fc c[2] = {{0, 0}, {1, 2}}, co[2];
  Wyq64fc e[2] = {{0, 0}, {1, 2}}, eo[2];
  // 0x0040 is denormals-are-zero and 0x8040 adds flush-to-zero. 0x1D80 clears the divide-by-zero
  // mask 0x0200, and 0x3F80 sets rounding down. No word has a sticky flag set, so a flag left
  // behind shows up when after is compared.
  for (uint32_t word : {0x1F80u | 0x0040u, 0x1F80u | 0x8040u, 0x1D80u, 0x0040u | 0x3F80u}) {
    const uint32_t saved = _mm_getcsr();
    _mm_setcsr(word);
    const StatusCode s1 = wyqsThreshold_LTInv_32f(f, fo, 3, 0.0f), s2 = wyqsThreshold_LTInv_64f(d, dout, 3, 0.0),
                     s3 = wyqsThreshold_LTInv_32fc(c, co, 2, 0.0f), s4 = wyqsThreshold_LTInv_64fc(e, eo, 2, 0.0),
                     s5 = wyqsThreshold_LTInv_64f(d, dout, 3, 1e-300);
    const uint32_t after = _mm_getcsr();
    // Restored before the first EXPECT so that the test framework does not run with trapping or
    // changed arithmetic.
    _mm_setcsr(saved);
    EXPECT_EQ(after, word) << std::hex << word;
    EXPECT_EQ(s1, WarnInvZero);
    EXPECT_EQ(s2, WarnInvZero);
    EXPECT_EQ(s3, WarnInvZero);
    EXPECT_EQ(s4, WarnInvZero);
    EXPECT_EQ(s5, StatusOk);
  }
}

TEST(ThresholdInverse, StatusCodesInCheckOrder) {
  Wyq32f f[2] = {};
  // Three faults at once return the first one checked: null, then size, then level, as the next
  // two calls drop them one by one.
  EXPECT_EQ(wyqsThreshold_LTInv_32f(nullptr, f, 0, -1), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_LTInv_32f(f, f, 0, -1), ErrSize);
  EXPECT_EQ(wyqsThreshold_LTInv_32f(f, f, 2, -1), ErrThresholdNegative);
  EXPECT_EQ(wyqsThreshold_LTInv_64fc_I(nullptr, 2, 1), ErrNullPointer);
  EXPECT_EQ(wyqsThreshold_LTInv_32fc_I(reinterpret_cast<Wyq32fc*>(f), 1, -1e-30f), ErrThresholdNegative);
  EXPECT_EQ(wyqsThreshold_LTInv_64f_I(reinterpret_cast<Wyq64f*>(f), 1, NAN), StatusOk);  // a NaN level passes
}

TEST(ThresholdInverse, BuildsAgree) {
  const int n = 1029;
  std::vector<Wyq32f> f(n);
  std::vector<Wyq32fc> c(n);
  nearLevel<Wyq32f>(0.5f)(f.data(), n, 5);
  nearLevelComplex<Wyq32fc>(2.0f)(c.data(), n, 6);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_LTInv_32f", n,
      [&](decltype(&wyqsThreshold_LTInv_32f) fn, Wyq32f* o) { return fn(f.data(), o, n, 0.5f); }));
  // The row is filled around 2 but run at level 0, so this compares the plain reciprocal, not the
  // raising to a level.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsThreshold_LTInv_32fc", n,
      [&](decltype(&wyqsThreshold_LTInv_32fc) fn, Wyq32fc* o) { return fn(c.data(), o, n, 0.0f); }));
}

}  // namespace
