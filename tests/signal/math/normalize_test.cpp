// Normalisation: the integer forms against the single-precision rule in every rounding mode and for every
// scale-factor class (sf +-127, +-128, +-200 and the int32 ends included), the floating forms against
// (x - vSub) times the rounded reciprocal, bit for bit at every tail length and offset (the last elements
// of a row exactly as a block), in place; the worked values; the divisor and status checks; build agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>

#include "support/crossbuild.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// The integer rule in the current rounding mode: d r rounded, times 2^-sf rounded, held to
// [-2^31, 2147483520], converted by the instruction, saturated. sf from 127 up gives 0; from -127 down every
// non-zero difference saturates by the sign of d r.
Wyq16s refInt(int32_t x, int32_t sub, int32_t vDiv, int32_t sf) {
  volatile float r = 1.0f / static_cast<float>(vDiv);
  const int32_t d = x - sub;
  if (sf >= 127) return 0;
  if (sf <= -127) return d == 0 ? 0 : ((d < 0) != (vDiv < 0) ? -32768 : 32767);
  volatile float p = static_cast<float>(d) * r;
  volatile float q = p * std::ldexp(1.0f, -sf);
  float c = q;
  c = c > 2147483520.0f ? 2147483520.0f : (c < -2147483648.0f ? -2147483648.0f : c);
  const int32_t v = _mm_cvtss_si32(_mm_set_ss(c));
  return static_cast<Wyq16s>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

const uint32_t kModes[] = {kMxcsrDefault, kMxcsrTowardZero, kMxcsrDown, 0x5F80 /* up */};

TEST(Normalize, IntegerEveryModeAndScaleFactor) {
  const int32_t sfs[] = {0, 1, -1, 3, -3, 15, -15, 126, -126, 127, -127, 128, -128, 200, -200, INT32_MAX, INT32_MIN};
  const int32_t divs[] = {1, 2, -2, 3, 7, -1000, 65537, INT32_MIN, INT32_MAX};
  std::vector<Wyq16s> src(1031), dst(1031);
  fillRandom(src.data(), src.size(), 9, 0.2);
  for (uint32_t mode : kModes) {
    const uint32_t saved = _mm_getcsr();
    _mm_setcsr(mode);
    for (int32_t sf : sfs)
      for (int32_t div : divs)
        for (Wyq16s sub : {Wyq16s(0), Wyq16s(-32768), Wyq16s(12345)}) {
          ASSERT_EQ(wyqsNormalize_16s_Sfs(src.data(), dst.data(), 1031, sub, div, sf), StatusOk);
          for (int i = 0; i < 1031; ++i) {
            const Wyq16s want = refInt(src[i], sub, div, sf);
            if (dst[i] != want) {
              _mm_setcsr(saved);
              FAIL() << "mode " << std::hex << mode << std::dec << " sf " << sf << " div " << div << " sub " << sub
                     << " x " << src[i] << " at " << i << ": " << dst[i] << " want " << want;
            }
          }
        }
    _mm_setcsr(saved);
  }
}

TEST(Normalize, IntegerSweepsAndComplex) {
  for (int32_t sf : {0, -4}) {
    auto ref = [sf](const Wyq16s* s, Wyq16s* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = refInt(s[i], -7, 3, sf);
    };
    sweepRow<Wyq16s, 1, Wyq16s, 1>(randomFill<Wyq16s>(0.2),
        [sf](const Wyq16s* s, Wyq16s* d, int n) { return wyqsNormalize_16s_Sfs(s, d, n, -7, 3, sf); }, ref);
    sweepInPlace<Wyq16s>(randomFill<Wyq16s>(0.2),
        [sf](Wyq16s* p, int n) { return wyqsNormalize_16s_ISfs(p, n, -7, 3, sf); }, ref, Shape::Light);
  }
  const Wyq16sc sub{100, -200};
  auto refc = [&](const Wyq16sc* s, Wyq16sc* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = Wyq16sc{refInt(s[i].re, sub.re, -5, 1), refInt(s[i].im, sub.im, -5, 1)};
  };
  sweepRow<Wyq16sc, 1, Wyq16sc, 1>(randomFill<Wyq16sc>(0.2),
      [&](const Wyq16sc* s, Wyq16sc* d, int n) { return wyqsNormalize_16sc_Sfs(s, d, n, sub, -5, 1); }, refc, Shape::Light);
  sweepInPlace<Wyq16sc>(randomFill<Wyq16sc>(0.2),
      [&](Wyq16sc* p, int n) { return wyqsNormalize_16sc_ISfs(p, n, sub, -5, 1); }, refc, Shape::Light);
}

template <class T, class C>
void floatForms(StatusCode (*fn)(const C*, C*, int32_t, C, T), StatusCode (*fnI)(C*, int32_t, C, T), C sub, T div) {
  const T r = T(1) / div;
  const T* s = reinterpret_cast<const T*>(&sub);
  const int per = sizeof(C) / sizeof(T);
  auto ref = [&](const C* x, C* w, int n) {
    const T* a = reinterpret_cast<const T*>(x);
    T* b = reinterpret_cast<T*>(w);
    for (int i = 0; i < n * per; ++i) {
      volatile T d = a[i] - s[i % per];
      b[i] = d * r;
    }
  };
  sweepRow<C, 1, C, 1>(randomFill<C>(0.2), [&](const C* x, C* d, int n) { return fn(x, d, n, sub, div); }, ref);
  sweepInPlace<C>(randomFill<C>(0.2), [&](C* p, int n) { return fnI(p, n, sub, div); }, ref, Shape::Light);
}

TEST(Normalize, FloatingEveryTail) {
  floatForms<Wyq32f, Wyq32f>(wyqsNormalize_32f, wyqsNormalize_32f_I, 1.25f, 3.0f);
  floatForms<Wyq32f, Wyq32f>(wyqsNormalize_32f, wyqsNormalize_32f_I, -0.0f, -7e-38f);
  floatForms<Wyq64f, Wyq64f>(wyqsNormalize_64f, wyqsNormalize_64f_I, 0.1, 3.0);
  floatForms<Wyq32f, Wyq32fc>(wyqsNormalize_32fc, wyqsNormalize_32fc_I, Wyq32fc{0.0f, -0.0f}, 0.3f);
  floatForms<Wyq64f, Wyq64fc>(wyqsNormalize_64fc, wyqsNormalize_64fc_I, Wyq64fc{-1.5, 2.5}, -1e300);
}

TEST(Normalize, WorkedValues) {
  const Wyq16s a[] = {5, 7, 3};
  Wyq16s o[3];
  ASSERT_EQ(wyqsNormalize_16s_Sfs(a, o, 2, 0, 2, 0), StatusOk);
  EXPECT_TRUE(o[0] == 2 && o[1] == 4);
  ASSERT_EQ(wyqsNormalize_16s_Sfs(a, o, 1, 0, -2, 0), StatusOk);
  EXPECT_EQ(o[0], -2);
  ASSERT_EQ(wyqsNormalize_16s_Sfs(a + 2, o, 1, 0, 3, 0), StatusOk);
  EXPECT_EQ(o[0], 1);
  Wyq16s six = 6, big = 20000, low = -32768;
  ASSERT_EQ(wyqsNormalize_16s_ISfs(&six, 1, 0, 1, 1), StatusOk);
  EXPECT_EQ(six, 3);
  ASSERT_EQ(wyqsNormalize_16s_ISfs(&big, 1, 0, 1, -1), StatusOk);
  EXPECT_EQ(big, 32767);
  ASSERT_EQ(wyqsNormalize_16s_ISfs(&low, 1, 32767, 1, 0), StatusOk);
  EXPECT_EQ(low, -32768);
  Wyq32f f[9], g[9];
  for (int i = 0; i < 9; ++i) f[i] = 0.1f * (i + 1);
  ASSERT_EQ(wyqsNormalize_32f(f, g, 9, 0.3f, NAN), StatusOk);
  for (float v : g) EXPECT_TRUE(std::isnan(v));
  ASSERT_EQ(wyqsNormalize_32f(f, g, 9, 0.3f, INFINITY), StatusOk);
  for (float v : g) EXPECT_EQ(v, 0.0f);
}

// A NaN divisor makes every product a NaN: an element that is a NaN keeps its own payload (quieted), the
// others take the divisor's. Every length up to four registers and a tail, so both the vector steps and the
// last elements are held to it.
template <class T, class U>
void nanDivisor(decltype(&wyqsNormalize_32f) fn32, decltype(&wyqsNormalize_64f) fn64) {
  const U quiet = sizeof(T) == 4 ? U(0x00400000u) : U(0x0008000000000000ull);
  const U elemNan = sizeof(T) == 4 ? U(0x7F801234u) : U(0x7FF0000000001234ull);  // signalling, payload 0x1234
  const U divNan = sizeof(T) == 4 ? U(0xFFC00042u) : U(0xFFF8000000000042ull);
  T x[80], d[80], div, nan;
  std::memcpy(&div, &divNan, sizeof(T));
  std::memcpy(&nan, &elemNan, sizeof(T));
  for (int i = 0; i < 80; ++i) x[i] = (i % 3 == 1) ? nan : T(i) * T(0.25);
  for (int n = 1; n <= 80; ++n) {
    if constexpr (sizeof(T) == 4) ASSERT_EQ(fn32(x, d, n, 1.5f, div), StatusOk);
    else ASSERT_EQ(fn64(x, d, n, 1.5, div), StatusOk);
    for (int i = 0; i < n; ++i) {
      U got;
      std::memcpy(&got, &d[i], sizeof(T));
      EXPECT_EQ(got, (i % 3 == 1) ? (elemNan | quiet) : divNan) << "n " << n << " i " << i;
    }
  }
}

TEST(Normalize, NanDivisorKeepsTheElementsNaN) {
  nanDivisor<Wyq32f, uint32_t>(wyqsNormalize_32f, wyqsNormalize_64f);
  nanDivisor<Wyq64f, uint64_t>(wyqsNormalize_32f, wyqsNormalize_64f);
}

TEST(Normalize, StatusCodesInCheckOrder) {
  Wyq16s s[2] = {};
  Wyq32f f[2] = {};
  Wyq64f d[2] = {1, 2};
  EXPECT_EQ(wyqsNormalize_16s_Sfs(nullptr, s, 0, 0, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsNormalize_16s_Sfs(s, s, 0, 0, 0, 0), ErrSize);
  EXPECT_EQ(wyqsNormalize_16s_Sfs(s, s, 2, 0, 0, 0), ErrDivByZeroConst);
  EXPECT_EQ(wyqsNormalize_16sc_ISfs(nullptr, 2, Wyq16sc{}, 0, 0), ErrNullPointer);
  for (float v : {1e-39f, 0.0f, -0.0f, -1.17549421e-38f}) EXPECT_EQ(wyqsNormalize_32f(f, f, 2, 0, v), ErrDivByZeroConst);
  EXPECT_EQ(wyqsNormalize_32fc_I(reinterpret_cast<Wyq32fc*>(f), 1, Wyq32fc{}, 1.17549435e-38f), StatusOk);
  EXPECT_EQ(wyqsNormalize_64f(d, d, 2, 0, 1e-310), ErrDivByZeroConst);
  EXPECT_EQ(wyqsNormalize_64f(d, d, 0, 0, 1e-310), ErrSize);
  EXPECT_EQ(d[0], 1.0);  // nothing written
  EXPECT_EQ(wyqsNormalize_64fc(nullptr, reinterpret_cast<Wyq64fc*>(d), 1, Wyq64fc{}, 1), ErrNullPointer);
}

TEST(Normalize, BuildsAgree) {
  const int n = 1029;
  std::vector<Wyq16s> s(n);
  fillRandom(s.data(), n, 4, 0.2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsNormalize_16s_Sfs", n,
      [&](decltype(&wyqsNormalize_16s_Sfs) fn, Wyq16s* o) { return fn(s.data(), o, n, 17, 7, -2); }));
}

}  // namespace
