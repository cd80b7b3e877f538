// Phases and polar conversions through the deliverable. The single-precision phase within 6e-7 of
// atan2l (its rational arctangent and two refined reciprocal estimates, whose last bits differ between
// processor makers; 5.2e-7 is the largest error measured), the double one within 5e-15 relative (1/Q is
// refined twice from a single-precision estimate, which leaves about 2^-45 of it, so the last bits follow
// the processor's estimate); the special-value table of the double kernel, the documented values, the
// scaled 16-bit phases against their definition (zeros from sf 3 on), one result per element wherever it
// lies, the compositions of the Cartesian-to-polar forms and the polar-to-Cartesian sine within 4e-7 of
// m cos and m sin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using namespace wyq::test::rows;

namespace {

constexpr double kBound32 = 6e-7, kBound64 = 5e-15;

template <class T>
std::vector<T> angles(size_t n, uint64_t seed) {
  // Parts over many magnitudes with both signs, zeros and the axis directions.
  Rng r(seed);
  std::vector<T> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t k = r.below(20);
    // A mantissa from 0.5 to 1 and an exponent from -30 to 29 give sizes from 2^-31 to 2^29, so
    // the quotient of two parts runs from about 2^-60 to 2^60 and the angles come very close to
    // the axes.
    T x = std::ldexp(static_cast<T>(0.5 + 0.5 * r.unit()), static_cast<int>(r.below(60)) - 30);
    if (k == 0) x = 0;
    // Whole numbers from 0 to 4 make equal parts and exact axis directions likely, such as the
    // diagonal (3, 3), which random mantissas would hardly ever give.
    if (k == 1) x = static_cast<T>(r.below(5));
    // Zeros take a sign too, and beside a negative re the sign of a zero im alone decides between
    // pi and -pi.
    v[i] = (r.next() & 1) ? -x : x;
  }
  return v;
}

// Runs one call over n random pairs and returns the largest error, which the caller holds against
// its bound. The status and the sign of each element are checked here, because the returned number
// cannot show them.
template <class T, class F>
double maxError(F phase, size_t n, uint64_t seed, bool relative) {
  const auto re = angles<T>(n, seed), im = angles<T>(n, seed + 1);
  std::vector<T> got(n);
  EXPECT_EQ(phase(re.data(), im.data(), got.data(), static_cast<int>(n)), StatusOk);
  double worst = 0;
  for (size_t i = 0; i < n; ++i) {
    // Widening the parts is exact, so the oracle sees the numbers the kernel saw. It takes im
    // first, while the library's entries take re first.
    const long double want = std::atan2(static_cast<long double>(im[i]), static_cast<long double>(re[i]));
    // The error alone would miss a wrong sign on a tiny angle: 1e-9 returned as -1e-9 is off by
    // 2e-9, far inside 6e-7, and 0 against -0 shows no difference at all.
    EXPECT_EQ(std::signbit(got[i]), std::signbit(static_cast<double>(want))) << re[i] << ", " << im[i];
    // The difference is formed in long double and narrowed afterwards; rounding the oracle to T
    // first would add an error of its own.
    double e = std::fabs(static_cast<double>(got[i] - want));
    if (relative && want != 0) e /= std::fabs(static_cast<double>(want));
    worst = std::max(worst, e);
  }
  return worst;
}

TEST(Phase, WithinTheBoundOfTheRationalArctangents) {
  EXPECT_LE(maxError<Wyq32f>(wyqsPhase_32f, 200000, 1, false), kBound32);
  EXPECT_LE(maxError<Wyq64f>(wyqsPhase_64f, 200000, 2, true), kBound64);
}

// Every element gives the bits it gives alone, at every offset and start; and the interleaved and 16-bit
// forms give the two-array result of the same values.
TEST(Phase, SameResultAtEveryPositionAndInEveryForm) {
  const int n = kTailMax;
  auto re = angles<Wyq32f>(n, 5), im = angles<Wyq32f>(n, 6);
  // Non-finite parts stand in an otherwise ordinary row, so the comparison also shows that they
  // leave the elements next to them unchanged.
  re[7] = std::numeric_limits<float>::infinity();
  im[9] = std::numeric_limits<float>::quiet_NaN();
  auto dre = angles<Wyq64f>(n, 7), dim = angles<Wyq64f>(n, 8);
  dre[3] = -0.0, dim[3] = 0.0, dre[10] = -std::numeric_limits<double>::infinity(), dim[11] = std::numeric_limits<double>::infinity();
  std::vector<Wyq32f> one(n);
  std::vector<Wyq64f> done(n);
  for (int i = 0; i < n; ++i) {
    // Calls of length 1 give the reference bits. The last bits may depend on the processor's
    // estimates, so the long rows are held against single results from the same machine and not
    // against constants.
    wyqsPhase_32f(&re[i], &im[i], &one[i], 1);
    wyqsPhase_64f(&dre[i], &dim[i], &done[i], 1);
  }
  std::vector<Wyq32fc> c(n);
  std::vector<Wyq64fc> dc(n);
  for (int i = 0; i < n; ++i) c[i] = {re[i], im[i]}, dc[i] = {dre[i], dim[i]};
  for (int off = 0; off < 64; ++off)
    for (int start : {0, 1, 5}) {
      // A start of 1 or 5 moves an element within the call: index 7 of the sources is element 7, 6
      // or 2 of the row. The offset moves the destination independently of that.
      const int m = n - start;
      SentinelBuffer<Wyq32f> d(m, off), dc32(m, (off + 7) % 64);
      SentinelBuffer<Wyq64f> d64(m, off), dc64(m, (off + 9) % 64);
      ASSERT_EQ(wyqsPhase_32f(re.data() + start, im.data() + start, d.data(), m), StatusOk);
      ASSERT_EQ(wyqsPhase_32fc(c.data() + start, dc32.data(), m), StatusOk);
      ASSERT_EQ(wyqsPhase_64f(dre.data() + start, dim.data() + start, d64.data(), m), StatusOk);
      ASSERT_EQ(wyqsPhase_64fc(dc.data() + start, dc64.data(), m), StatusOk);
      ASSERT_TRUE(equalBits(d.data(), one.data() + start, m)) << "offset " << off;
      ASSERT_TRUE(equalBits(dc32.data(), one.data() + start, m)) << "32fc offset " << off;
      ASSERT_TRUE(equalBits(d64.data(), done.data() + start, m)) << "64f offset " << off;
      ASSERT_TRUE(equalBits(dc64.data(), done.data() + start, m)) << "64fc offset " << off;
      ASSERT_TRUE(d.intact() && dc32.intact() && d64.intact() && dc64.intact());
    }
  // 16-bit parts: exactly the float phase of the same values.
  auto fill = [](Wyq16s* p, size_t k, uint64_t seed) { fillRandom(p, k, seed, 0.2); };
  sweepRow<Wyq16s, 2, Wyq32f, 1>(
      fill, [](const Wyq16s* s, Wyq32f* d, int k) { return wyqsPhase_16s32f(s, s + k, d, k); },
      [](const Wyq16s* s, Wyq32f* w, int k) {
        for (int i = 0; i < k; ++i) {
          // A float holds every 16-bit integer exactly, so this widening adds no error and the
          // results can be compared bit for bit.
          const Wyq32f a = s[i], b = s[k + i];
          wyqsPhase_32f(&a, &b, &w[i], 1);
        }
      });
  sweepRow<Wyq16sc, 1, Wyq32f, 1>(
      [](Wyq16sc* p, size_t k, uint64_t seed) { fillRandom(p, k, seed, 0.2); }, wyqsPhase_16sc32f,
      [](const Wyq16sc* s, Wyq32f* w, int k) {
        for (int i = 0; i < k; ++i) {
          const Wyq32f a = s[i].re, b = s[i].im;
          wyqsPhase_32f(&a, &b, &w[i], 1);
        }
      });
}

TEST(Phase, DoubleSpecialValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double pi = 3.141592653589793, h = 1.5707963267948966;
  struct Case {
    double re, im, want;
  };
  // The wanted values are written out and not taken from std::atan2, because they differ from it:
  // for (inf, -5) the C function gives -0, here +0 is wanted, and the sign check below enforces
  // it.
  const Case cases[] = {{-0.0, 0.0, pi},    {-0.0, -0.0, -pi},         {0.0, -0.0, -0.0},         {0.0, 0.0, 0.0},
                        {0.0, 3.0, h},      {-0.0, -3.0, -h},          {0.0, nan, nan},           {nan, 1.0, nan},
                        {inf, -5.0, 0.0},   {inf, 5.0, 0.0},           {-inf, 5.0, pi},           {-inf, -5.0, -pi},
                        {inf, inf, pi / 4}, {-inf, inf, 2.356194490192345}, {-inf, -inf, -2.356194490192345},
                        {5.0, -inf, -h},    {-5.0, inf, h},            {2.0, nan, nan},           {inf, nan, nan}};
  for (const Case& c : cases)
    for (int len : {1, 3, 4, 7}) {
      std::vector<double> re(len, 1.5), im(len, -2.5), out(len);
      re[len - 1] = c.re, im[len - 1] = c.im;
      ASSERT_EQ(wyqsPhase_64f(re.data(), im.data(), out.data(), len), StatusOk);
      if (std::isnan(c.want)) {
        EXPECT_TRUE(std::isnan(out[len - 1])) << c.re << ", " << c.im;
      } else {
        EXPECT_EQ(out[len - 1], c.want) << c.re << ", " << c.im;
        // 0.0 == -0.0 holds, so only this line tells the two zeros apart.
        EXPECT_EQ(std::signbit(out[len - 1]), std::signbit(c.want)) << c.re << ", " << c.im;
      }
      // The first element must not suffer from the special one behind it. Its angle is about
      // -1.03, so a relative 5e-15 is 5.15e-15 absolute, which the factor 1.1 covers. In a row of
      // one the first element is the case itself.
      if (len > 1) EXPECT_NEAR(out[0], std::atan2(-2.5, 1.5), 1.1 * kBound64);
    }
}

TEST(Phase, DocumentedValues) {
  auto p32 = [](float re, float im) {
    float d = 0;
    EXPECT_EQ(wyqsPhase_32f(&re, &im, &d, 1), StatusOk);
    return d;
  };
  EXPECT_EQ(p32(-1, 0.0f), 3.1415927f);
  EXPECT_EQ(p32(-1, -0.0f), -3.1415927f);
  EXPECT_EQ(p32(0, 0), 0.0f);
  EXPECT_NEAR(p32(1, 1), 0.78539816, kBound32);
  // The single-precision phase gives NaN for an infinite re, where the double one gives 0 for
  // (inf, 5), so the two cannot share a table.
  EXPECT_TRUE(std::isnan(p32(std::numeric_limits<float>::infinity(), 1)));
  auto p16 = [](Wyq16s re, Wyq16s im, int sf) {
    // None of the values expected below is -7, so a call that leaves the destination alone cannot
    // pass.
    Wyq16s d = -7;
    EXPECT_EQ(wyqsPhase_16s_Sfs(&re, &im, &d, 1, sf), StatusOk);
    return d;
  };
  EXPECT_EQ(p16(-1, 1, 0), 2);
  EXPECT_EQ(p16(-1, 1, 2), 1);  // 2.356 / 4 = 0.589
  EXPECT_EQ(p16(-1, 1, 3), 0);
  EXPECT_EQ(p16(-1, 0, -13), 25736);
  EXPECT_EQ(p16(1, 0, -29), 0);
  // A magnified pi / 2 * 2^29 is about 8.4e8 and saturates, while an angle of zero stays 0 at any
  // magnification, as the lines around this one check.
  EXPECT_EQ(p16(0, 1, -29), 32767);
  EXPECT_EQ(p16(0, -1, -200), -32768);
  EXPECT_EQ(p16(5, 0, -200), 0);
}

// The definition of the scaled 16-bit phase.
Wyq16s phase16(Wyq16s re, Wyq16s im, int sf) {
  // The largest angle is pi, and pi / 8 is 0.393, below one half, so nothing but 0 can come out.
  if (sf >= 3) return 0;
  if (sf >= -28) {
    const Wyq32f a = re, b = im;
    float th = 0;
    // The reference goes through the library's own float phase and shares its last bits, so this
    // branch tests the scaling, the rounding and the saturation, not the arctangent.
    wyqsPhase_32f(&a, &b, &th, 1);
    // The largest product, pi * 2^28, is about 8.4e8 and fits even a 32-bit long, so the
    // conversion is valid before the limits are applied. Ties go to even under the default
    // rounding mode.
    const long v = std::lrint(th * std::ldexp(1.0f, -sf));
    return static_cast<Wyq16s>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  }
  // 2^127 is the largest power of two a float holds, so the exponent stops there, and sf -128 and
  // -1000 give the same factor.
  const float k = std::ldexp(1.0f, sf < -127 ? 127 : -sf);
  const float v = static_cast<float>(std::atan2(static_cast<double>(im), static_cast<double>(re))) * k;
  // Halves go away from zero in this branch: 2.5 becomes 3, where lrint above gives 2. Rounding
  // still matters at sf -29, where the smallest non-zero angle, about 1 / 32767, becomes about
  // 16384 and does not saturate.
  const float r = v < 0 ? v - 0.5f : v + 0.5f;
  // The limits are tested before the cast, because converting a float beyond the range of int is
  // undefined, and pi * 2^127 has already overflowed to infinity.
  return r > 32767.0f ? 32767 : r < -32768.0f ? -32768 : static_cast<Wyq16s>(static_cast<int>(r));
}

TEST(Phase, ScaledSixteenBitPhases) {
  // The values lie on both sides of the branches in phase16: 2 and 3, -28 and -29, then -128 and
  // -1000 past the largest factor.
  for (int sf : {-1000, -128, -30, -29, -28, -13, -1, 0, 1, 2, 3, 30}) {
    SCOPED_TRACE(sf);
    auto fill = [](Wyq16s* p, size_t n, uint64_t seed) { fillRandom(p, n, seed, 0.2); };
    sweepRow<Wyq16s, 2, Wyq16s, 1>(
        fill, [&](const Wyq16s* s, Wyq16s* d, int n) { return wyqsPhase_16s_Sfs(s, s + n, d, n, sf); },
        [&](const Wyq16s* s, Wyq16s* w, int n) {
          for (int i = 0; i < n; ++i) w[i] = phase16(s[i], s[n + i], sf);
        },
        Shape::Light);
    // The same 16-bit row is read as re, im pairs here, so element i comes from s[2 * i] and s[2 *
    // i + 1] and not from two halves.
    sweepRow<Wyq16s, 2, Wyq16s, 1>(
        fill, [&](const Wyq16s* s, Wyq16s* d, int n) { return wyqsPhase_16sc_Sfs(reinterpret_cast<const Wyq16sc*>(s), d, n, sf); },
        [&](const Wyq16s* s, Wyq16s* w, int n) {
          for (int i = 0; i < n; ++i) w[i] = phase16(s[2 * i], s[2 * i + 1], sf);
        },
        Shape::Light);
  }
  // The scalar arctangent of the large magnifications leaves the x87 control word as it found it.
  for (uint16_t cw : {uint16_t{0x037F}, uint16_t{0x027F}, uint16_t{0x0C7F}}) {
    uint16_t saved, after;
    // The caller's control word is saved first and put back before the assertion, so neither the
    // test framework nor later tests run with the altered one.
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    __asm__ volatile("fldcw %0" : : "m"(cw));
    const Wyq16s a[3] = {1, -5, 0}, b[3] = {0, 7, -1};
    Wyq16s o[3];
    wyqsPhase_16s_Sfs(a, b, o, 3, -40);
    __asm__ volatile("fnstcw %0" : "=m"(after));
    __asm__ volatile("fldcw %0" : : "m"(saved));
    EXPECT_EQ(after, cw);
  }
  // The caller's rounding mode does not reach the rounding of the scaled phase.
  const Wyq16s re = -1, im = 0;
  Wyq16s d = 0;
  // pi * 2^13 is 25735.93, so a conversion that followed the mode toward zero would give 25735.
  EXPECT_TRUE(keepsMxcsr(kMxcsrTowardZero, [&] { wyqsPhase_16s_Sfs(&re, &im, &d, 1, -13); }));
  EXPECT_EQ(d, 25736);
}

TEST(CartToPolar, ComposesMagnitudeAndPhase) {
  const int n = 300;
  const auto re = angles<Wyq32f>(n, 11), im = angles<Wyq32f>(n, 12);
  std::vector<Wyq32f> m(n), p(n), wm(n), wp(n);
  ASSERT_EQ(wyqsCartToPolar_32f(re.data(), im.data(), m.data(), p.data(), n), StatusOk);
  wyqsMagnitude_32f(re.data(), im.data(), wm.data(), n);
  wyqsPhase_32f(re.data(), im.data(), wp.data(), n);
  EXPECT_TRUE(equalBits(m.data(), wm.data(), n));
  EXPECT_TRUE(equalBits(p.data(), wp.data(), n));
  std::vector<Wyq32fc> c(n);
  for (int i = 0; i < n; ++i) c[i] = {re[i], im[i]};
  ASSERT_EQ(wyqsCartToPolar_32fc(c.data(), m.data(), p.data(), n), StatusOk);
  EXPECT_TRUE(equalBits(m.data(), wm.data(), n));
  EXPECT_TRUE(equalBits(p.data(), wp.data(), n));
  const auto dre = angles<Wyq64f>(n, 13), dim = angles<Wyq64f>(n, 14);
  std::vector<Wyq64f> dm(n), dp(n), dwm(n), dwp(n);
  std::vector<Wyq64fc> dc(n);
  for (int i = 0; i < n; ++i) dc[i] = {dre[i], dim[i]};
  ASSERT_EQ(wyqsCartToPolar_64f(dre.data(), dim.data(), dm.data(), dp.data(), n), StatusOk);
  wyqsMagnitude_64f(dre.data(), dim.data(), dwm.data(), n);
  wyqsPhase_64f(dre.data(), dim.data(), dwp.data(), n);
  EXPECT_TRUE(equalBits(dm.data(), dwm.data(), n));
  EXPECT_TRUE(equalBits(dp.data(), dwp.data(), n));
  ASSERT_EQ(wyqsCartToPolar_64fc(dc.data(), dm.data(), dp.data(), n), StatusOk);
  wyqsMagnitude_64fc(dc.data(), dwm.data(), n);
  EXPECT_TRUE(equalBits(dm.data(), dwm.data(), n));
  EXPECT_TRUE(equalBits(dp.data(), dwp.data(), n));
  const auto s = randomVector<Wyq16sc>(n, 15);
  std::vector<Wyq16s> sm(n), sp(n), swm(n), swp(n);
  // The scale factors belong to the magnitude and the phase, in that order. With 1 the largest
  // magnitude, 46341, becomes 23170, and with -12 pi becomes 12868, so neither result saturates.
  ASSERT_EQ(wyqsCartToPolar_16sc_Sfs(s.data(), sm.data(), sp.data(), n, 1, -12), StatusOk);
  wyqsMagnitude_16sc_Sfs(s.data(), swm.data(), n, 1);
  wyqsPhase_16sc_Sfs(s.data(), swp.data(), n, -12);
  EXPECT_EQ(sm, swm);
  EXPECT_EQ(sp, swp);
}

// The one-pass rows against the composition they replace, at every tail length and offset, on parts with
// zeros of both signs, infinities, NaNs, subnormals and huge values (row = re then im; out = magn then
// phase); and destinations over the sources, where the composition's phases read its magnitudes.
template <class T, class Polar, class Magn, class Phase>
void onePassIsTheComposition(Polar polar, Magn magnitude, Phase phase) {
  auto fill = [](T* v, size_t n, uint64_t seed) {
    Rng r(seed);
    const T specials[] = {T(0), -T(0), std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
                          std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::denorm_min() * 3,
                          std::numeric_limits<T>::max() / 2, T(1)};
    for (size_t i = 0; i < n; ++i) {
      const uint64_t k = r.below(24);
      T x = std::ldexp(static_cast<T>(0.5 + 0.5 * r.unit()), static_cast<int>(r.below(80)) - 40);
      // A third of the draws take one of the eight specials. Half of max is finite but its square
      // is not, and the square of three smallest subnormals is zero, so the magnitude is tested at
      // both ends of its range.
      if (k < 8) x = specials[k];
      v[i] = (r.next() & 1) ? -x : x;
    }
  };
  auto composed = [&](const T* re, const T* im, T* magn, T* ph, int len) {
    magnitude(re, im, magn, len);
    phase(re, im, ph, len);
  };
  sweepRow<T, 2, T, 2>(
      fill, [&](const T* src, T* dst, int len) { return polar(src, src + len, dst, dst + len, len); },
      [&](const T* src, T* want, int len) { composed(src, src + len, want, want + len, len); });
  for (int len : {1, 7, 64, 131, 1031}) {
    std::vector<T> row(2 * static_cast<size_t>(len));
    fill(row.data(), row.size(), 77 + len);
    std::vector<T> a = row, b = row, pa(len), pb(len);
    ASSERT_EQ(polar(a.data(), a.data() + len, a.data(), pa.data(), len), StatusOk);  // magnitudes over re
    // The reference overlaps in the same way. For (3, 4) the magnitude 5 replaces the 3 first, so
    // the wanted phase is atan2(4, 5), about 0.675, and not atan2(4, 3), about 0.927.
    composed(b.data(), b.data() + len, b.data(), pb.data(), len);
    EXPECT_TRUE(equalBits(a.data(), b.data(), a.size())) << len;
    EXPECT_TRUE(equalBits(pa.data(), pb.data(), pa.size())) << len;
    a = row, b = row;
    ASSERT_EQ(polar(a.data(), a.data() + len, pa.data(), a.data() + len, len), StatusOk);  // phases over im
    // This time the magnitudes are finished before the first phase lands on im, so they still come
    // from the original parts.
    composed(b.data(), b.data() + len, pb.data(), b.data() + len, len);
    EXPECT_TRUE(equalBits(a.data(), b.data(), a.size())) << len;
    EXPECT_TRUE(equalBits(pa.data(), pb.data(), pa.size())) << len;
  }
}

TEST(CartToPolar, OnePassIsTheCompositionAtEveryLengthOffsetAndOverlap) {
  onePassIsTheComposition<Wyq32f>(wyqsCartToPolar_32f, wyqsMagnitude_32f, wyqsPhase_32f);
  onePassIsTheComposition<Wyq64f>(wyqsCartToPolar_64f, wyqsMagnitude_64f, wyqsPhase_64f);
}

TEST(CartToPolar, StatusesAndCheckOrder) {
  const float re[2] = {1, -1}, im[2] = {1, 0};
  float p[2] = {0, 0};
  EXPECT_EQ(wyqsCartToPolar_32f(re, im, nullptr, p, 2), ErrNullPointer);
  EXPECT_NEAR(p[0], 0.78539816f, kBound32);  // the phase is still written
  EXPECT_EQ(p[1], 3.1415927f);
  float m[2];
  EXPECT_EQ(wyqsCartToPolar_32f(re, im, m, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqsCartToPolar_32f(re, im, m, p, 0), ErrSize);
  const Wyq16sc z{3, 4};
  Wyq16s a = 9, b = 9;
  EXPECT_EQ(wyqsCartToPolar_16sc_Sfs(&z, &a, &b, 0, 0, 0), ErrSize);
  EXPECT_EQ(wyqsCartToPolar_16sc_Sfs(&z, nullptr, &b, 1, 0, 0), ErrNullPointer);
  EXPECT_EQ(b, 9);  // a failing magnitude stops the 16-bit form before the phase
  EXPECT_EQ(wyqsCartToPolar_16sc_Sfs(&z, &a, &b, 1, 0, 0), StatusOk);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 1);
}

TEST(PolarToCart, SinglePrecisionSineAndCosine) {
  const int n = 20000;
  Rng r(3);
  std::vector<Wyq32f> m(n), th(n), re(n), im(n);
  for (int i = 0; i < n; ++i) {
    m[i] = static_cast<float>(std::ldexp(0.5 + r.unit(), static_cast<int>(r.below(20)) - 10));
    // The first half of the angles stays within 4 of zero, a little beyond pi; the second reaches
    // 100, about 16 turns, so the reduction of the argument is tested as well.
    th[i] = static_cast<float>((r.unit() - 0.5) * (i < n / 2 ? 8.0 : 200.0));
  }
  ASSERT_EQ(wyqsPolarToCart_32f(m.data(), th.data(), re.data(), im.data(), n), StatusOk);
  for (int i = 0; i < n; ++i) {
    const long double t = th[i];
    // The tolerance scales with the magnitude, not with the part: near a zero of the cosine the
    // part may lose most of its digits and still lie within 4e-7 m.
    ASSERT_NEAR(re[i], m[i] * std::cos(t), 4e-7 * m[i]) << th[i];
    ASSERT_NEAR(im[i], m[i] * std::sin(t), 4e-7 * m[i]) << th[i];
  }
  // Every position gives the bits of the element alone; the interleaved form the same values.
  std::vector<Wyq32f> ore(kTailMax), oim(kTailMax);
  for (int i = 0; i < kTailMax; ++i) wyqsPolarToCart_32f(&m[i], &th[i], &ore[i], &oim[i], 1);
  for (int len : tailLengths())
    for (int off : {0, 4, 12, 36, 61}) {
      SentinelBuffer<Wyq32f> a(len, off), b(len, (off + 8) % 64);
      SentinelBuffer<Wyq32fc> c(len, (off + 16) % 64);
      ASSERT_EQ(wyqsPolarToCart_32f(m.data(), th.data(), a.data(), b.data(), len), StatusOk);
      ASSERT_EQ(wyqsPolarToCart_32fc(m.data(), th.data(), c.data(), len), StatusOk);
      ASSERT_TRUE(equalBits(a.data(), ore.data(), len) && equalBits(b.data(), oim.data(), len)) << len;
      for (int i = 0; i < len; ++i) ASSERT_TRUE(c[i].re == ore[i] && c[i].im == oim[i]) << len << " " << i;
      ASSERT_TRUE(a.intact() && b.intact() && c.intact());
    }
  const float two = 2;
  float x, y;
  const float t0 = 0, tpi = 3.1415927f, thalf = -1.5707964f;
  // The polynomial at pi/2 (float) is 1 - 2^-24, so 2 comes out one unit below where the angle is 0 or
  // -pi/2; at pi it is exactly 1.
  ASSERT_EQ(wyqsPolarToCart_32f(&two, &t0, &x, &y, 1), StatusOk);
  // 2 * (1 - 2^-24) is 2 - 2^-23, written 1.99999988f, so an exact 2.0f fails this line.
  EXPECT_EQ(x, 1.99999988f);
  EXPECT_EQ(y, 0.0f);
  wyqsPolarToCart_32f(&two, &tpi, &x, &y, 1);
  EXPECT_EQ(x, -2.0f);
  // The float nearest to pi lies 8.74e-8 above it, so the sine is -8.74e-8 and twice that is
  // -1.75e-7, not 0.
  EXPECT_NEAR(y, -1.7e-7, 1e-8);
  wyqsPolarToCart_32f(&two, &thalf, &x, &y, 1);
  EXPECT_NEAR(x, 0.0f, 1e-6);
  EXPECT_EQ(y, -1.99999988f);
  EXPECT_EQ(wyqsPolarToCart_32f(&two, &t0, &x, nullptr, 1), ErrNullPointer);
  // The pointer is judged before the length: a null destination with length 0 reports the pointer,
  // and valid pointers with length 0 report the size.
  EXPECT_EQ(wyqsPolarToCart_32fc(&two, &t0, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsPolarToCart_32f(&two, &t0, &x, &y, 0), ErrSize);
}

TEST(PhaseAndPolar, BuildsAgree) {
  const int n = 555;
  const auto re = angles<Wyq32f>(n, 51), im = angles<Wyq32f>(n, 52);
  const auto dre = angles<Wyq64f>(n, 53), dim = angles<Wyq64f>(n, 54);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsPhase_32f", n,
                          [&](decltype(&wyqsPhase_32f) f, Wyq32f* out) { return f(re.data(), im.data(), out, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsPhase_64f", n,
                          [&](decltype(&wyqsPhase_64f) f, Wyq64f* out) { return f(dre.data(), dim.data(), out, n); }));
  // The Cartesian rows serve as magnitudes and angles here, so magnitudes may be negative and
  // angles reach 2^29, far beyond the accuracy test; what is asked is agreement, not a true sine.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsPolarToCart_32fc", n, [&](decltype(&wyqsPolarToCart_32fc) f, Wyq32fc* out) {
    return f(re.data(), im.data(), out, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsPolarToCart_64fc", n, [&](decltype(&wyqsPolarToCart_64fc) f, Wyq64fc* out) {
    return f(dre.data(), dim.data(), out, n);
  }));
  std::vector<Wyq16s> sm(n), sp(n);
  // The products run up to 511258 and are cut to 16 bits, so both rows wrap around and take both
  // signs.
  for (int i = 0; i < n; ++i) sm[i] = static_cast<Wyq16s>(i * 977 - 30000), sp[i] = static_cast<Wyq16s>(i * 613 - 20000);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsPolarToCart_16sc_Sfs", n,
                          [&](decltype(&wyqsPolarToCart_16sc_Sfs) f, Wyq16sc* out) {
                            return f(sm.data(), sp.data(), out, n, -2, 13);
                          }));
}

}  // namespace
