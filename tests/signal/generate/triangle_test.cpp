// Triangle waves through the deliverable: every sample against the wave's definition at its phase (long
// double) within the error that stepping can gather, the stepping and direct ranges on both sides of their
// switch, the jump branch, the sawtooth at asymmetry -pi and the next double above, the returned phase over
// split calls, the check order, sentinels and the cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

constexpr long double kTwoPiL = 6.283185307179586476925286766559L;

long double waveAt(long double phi, long double h, long double d) {
  const long double l = kTwoPiL - d;
  return phi < d ? h * (1 - 2 * phi / d) : h * (2 * (phi - d) / l - 1);
}

template <class T, class E, int P, class F, class M>
void check(StatusCode (*fn)(T*, int32_t, M, F, F, F*), const char* name, M h) {
  struct Case { double freq, asym, phase; };
  const Case cases[] = {{0.125, 0, 0},          {0.45, -2.5, 0.3},  {0.14, 0.3, 1},      {0.1399, 0.3, 1},
                        {0.11, -1, 2},          {0.1099, -1, 2},    {0, 0.5, 1.0},       {0.0123, 2.9, 6.2},
                        {0.2345, -M_PI, 0.3},   {0.2345, std::nextafter(-M_PI, 0.0), 0.3}, {0.31, 1.2, 4.4}};
  for (const Case& c : cases) {
    const F freq = F(c.freq), phase0 = F(c.phase);
    F asym = F(c.asym);
    if (std::is_same_v<F, float> && asym < -M_PI) asym = std::nextafter(asym, 0.0f);
    const long double d = 3.141592653589793 + (double)asym;  // formed in double, as the function does
    const long double w = kTwoPiL * (long double)freq;
    // Steepest segment (a falling segment shorter than 1e-6 is the sawtooth's jump, skipped below).
    const long double slope = 2 * (long double)h / (d < 1e-6 ? double(kTwoPiL - d) : std::fmin(double(d), double(kTwoPiL - d)));
    for (int len : {1, 2, 3, 7, 64, 131, 1000}) {
      SentinelBuffer<T> dst(size_t(len), 8);
      F ph = phase0;
      ASSERT_EQ(fn(dst.data(), len, h, freq, asym, &ph), StatusOk);
      ASSERT_TRUE(dst.intact());
      const long double next = std::fmod((long double)phase0 + len * w, kTwoPiL);
      EXPECT_NEAR(double(ph), double(next), 1e-5 + len * 1e-7) << name;
      for (int n = 0; n < len; ++n)
        for (int p = 0; p < P; ++p) {
          long double phi = std::fmod((long double)phase0 + n * w + (p ? (kTwoPiL + d) / 2 : 0), kTwoPiL);
          if (d < 1e-6 && (phi < 1e-6 || kTwoPiL - phi < 1e-6)) continue;  // the sawtooth's jump
          const long double want = waveAt(phi, h, d);
          const E got = reinterpret_cast<const E*>(dst.data())[n * P + p];
          const long double tol = slope * (1e-12L + (n + 1) * (std::is_same_v<F, float> ? 1e-7L : 1e-14L)) +
                                  (std::is_same_v<E, Wyq16s> ? 1.0L : std::is_same_v<E, float> ? 1e-6L * h : 0);
          ASSERT_LE(std::fabs((long double)got - want), tol)
              << name << " freq " << c.freq << " asym " << c.asym << " n " << n << " part " << p << " len " << len;
        }
    }
  }
  // Split calls continue the wave.
  std::vector<T> whole(300), parts(300);
  F ph = F(0.7);
  ASSERT_EQ(fn(whole.data(), 300, h, F(0.0371), F(0.4), &ph), StatusOk);
  ph = F(0.7);
  for (int i = 0; i < 300; i += 100) ASSERT_EQ(fn(parts.data() + i, 100, h, F(0.0371), F(0.4), &ph), StatusOk);
  const double splitTol = std::is_same_v<E, Wyq16s> ? 1.0 : 1e-4 * double(h);
  for (int i = 0; i < 300 * P; ++i)
    ASSERT_NEAR(double(reinterpret_cast<E*>(parts.data())[i]), double(reinterpret_cast<E*>(whole.data())[i]), splitTol) << name << " " << i;
  // Check order.
  T one[1];
  ph = F(1);
  EXPECT_EQ(fn(one, 1, M(0), F(0.1), F(0), nullptr), ErrNullPointer);
  EXPECT_EQ(fn(one, 1, M(0), F(0.5), F(0), &ph), ErrTriangleMagnitude);
  EXPECT_EQ(fn(one, 1, h, F(0.5), F(4), &ph), ErrTriangleFreq);
  EXPECT_EQ(fn(one, 1, h, F(-0.1), F(0), &ph), ErrTriangleFreq);
  EXPECT_EQ(fn(one, 1, h, F(0.1), F(M_PI), &ph), ErrTriangleAsym);
  EXPECT_EQ(fn(one, 1, h, F(0.1), F(0), &(ph = F(2 * M_PI))), ErrTrianglePhase);
  ph = F(1);
  EXPECT_EQ(fn(nullptr, 1, h, F(0.1), F(0), &ph), ErrNullPointer);
  EXPECT_EQ(fn(one, 0, h, F(0.1), F(0), &ph), ErrSize);
  EXPECT_EQ(ph, F(1));
  EXPECT_TRUE(buildsAgree("wyqsignal", name, 777, [h](decltype(fn) f, T* out) {
    F p = F(0.2);
    return f(out, 777, h, F(0.173), F(-0.9), &p);
  }));
}

TEST(Triangle, EveryTypeAgainstTheWave) {
  check<Wyq16s, Wyq16s, 1, Wyq32f, Wyq16s>(wyqsTriangle_16s, "wyqsTriangle_16s", 32767);
  check<Wyq16sc, Wyq16s, 2, Wyq32f, Wyq16s>(wyqsTriangle_16sc, "wyqsTriangle_16sc", 1000);
  check<Wyq32f, Wyq32f, 1, Wyq32f, Wyq32f>(wyqsTriangle_32f, "wyqsTriangle_32f", 2.5f);
  check<Wyq32fc, Wyq32f, 2, Wyq32f, Wyq32f>(wyqsTriangle_32fc, "wyqsTriangle_32fc", 1.0f);
  check<Wyq64f, Wyq64f, 1, Wyq64f, Wyq64f>(wyqsTriangle_64f, "wyqsTriangle_64f", 3.0);
  check<Wyq64fc, Wyq64f, 2, Wyq64f, Wyq64f>(wyqsTriangle_64fc, "wyqsTriangle_64fc", 0.75);
}

TEST(Triangle, DocumentedWave) {
  Wyq32f d[9];
  Wyq32f ph = 0;
  ASSERT_EQ(wyqsTriangle_32f(d, 8, 8, 0.125f, 0, &ph), StatusOk);
  const Wyq32f want[8] = {8, 4, 0, -4, -8, -4, 0, 4};
  EXPECT_TRUE(equalValues(d, want, 8));
  EXPECT_EQ(ph, 0.0f);
  // Asymmetry -pi in the double forms: a sawtooth, no NaN anywhere.
  std::vector<Wyq64f> s(200);
  for (double f : {0.05, 0.2}) {
    Wyq64f p = 0;
    ASSERT_EQ(wyqsTriangle_64f(s.data(), 200, 1.0, f, -M_PI, &p), StatusOk);
    for (Wyq64f v : s) ASSERT_TRUE(v >= -1.0 - 1e-9 && v <= 1.0 + 1e-9) << v << " freq " << f;
  }
}

}  // namespace
