// Floating division through the deliverable: real quotients are the IEEE quotients (checked against a
// long double quotient rounded once, which equals it for these precisions) on every element of every
// length and offset; zero divisors give the documented patterns and the warning; complex quotients agree
// with a long double reference within a few units in the last place, also for divisors whose squared
// magnitude underflows or overflows the element type; the MXCSR flags behave as documented; builds agree.
#include <gtest/gtest.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

template <class T>
uint64_t bitsOf(const T& v) {
  if constexpr (sizeof(T) == 4) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
  } else {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return u;
  }
}

constexpr uint64_t kNan32 = 0x7FBFFFFF, kNan64 = 0xFFF8000000000000ull, kRevNan = 0x7FC00000;

// The IEEE quotient of the element precision, by the SSE scalar division whatever the test's own
// floating-point code generation (x87 in ia32 test builds would round twice).
__attribute__((target("sse2"))) inline float ieee(float n, float d) {
  return _mm_cvtss_f32(_mm_div_ss(_mm_set_ss(n), _mm_set_ss(d)));
}
__attribute__((target("sse2"))) inline double ieee(double n, double d) {
  return _mm_cvtsd_f64(_mm_div_sd(_mm_set_sd(n), _mm_set_sd(d)));
}
template <class T>
void putBits(T* p, uint64_t b) {
  if constexpr (sizeof(T) == 4) {
    const uint32_t u = static_cast<uint32_t>(b);
    std::memcpy(p, &u, 4);
  } else {
    std::memcpy(p, &b, 8);
  }
}

// The element rule of the vector divisions: 32f counts +-0 and patterns 0/0, NaN/0; 64f also counts and
// patterns a NaN divisor.
template <class T>
void divRule(T n, T d, bool* zero, T* out) {
  const bool nanDivisor = d != d;
  if (d == 0 || (sizeof(T) == 8 && nanDivisor)) *zero = true;
  if (sizeof(T) == 8 && nanDivisor)
    putBits(out, kNan64);
  else if (d == 0 && (n == 0 || n != n))
    putBits(out, sizeof(T) == 4 ? kNan32 : kNan64);
  else
    *out = ieee(n, d);
}

// Data with zero, subnormal, infinite and NaN elements among normal ones.
template <class T>
std::vector<T> floats(size_t n, uint64_t seed) {
  std::vector<T> v(n);
  fillRandom(v.data(), n, seed, 0.3);
  Rng r(seed);
  for (auto& x : v)
    if (r.below(10) == 0) x = r.below(2) ? T(0) : -T(0);
  return v;
}

// NaN results compare by bits only where the rule fixes the pattern; other NaNs match any NaN.
template <class T>
::testing::AssertionResult sameResults(const T* got, const T* want, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint64_t w = bitsOf(want[i]);
    const bool fixed = w == kNan32 || w == kNan64 || w == kRevNan;
    if (fixed ? bitsOf(got[i]) != w : !equalValues(got + i, want + i, 1))
      return ::testing::AssertionFailure() << "index " << i << ": " << equalValues(got + i, want + i, 1).message()
                                           << " bits " << std::hex << bitsOf(got[i]) << " want " << w;
  }
  return ::testing::AssertionSuccess();
}

template <class T, class Out, class In>
void sweepReal(Out out, In in) {
  std::vector<int> lens = tailLengths();
  lens.push_back(1031);
  for (int len : lens) {
    const std::vector<T> d = floats<T>(len, 3 * len), n = floats<T>(len, 5 * len + 1);
    std::vector<T> want(len);
    bool zero = false;
    for (int i = 0; i < len; ++i) divRule(n[i], d[i], &zero, &want[i]);
    const StatusCode st = zero ? WarnDivByZero : StatusOk;
    for (int off : {0, 4, 8, 12, 20, 33, 60}) {
      SentinelBuffer<T> a(len, (off + 16) % 64), dst(len, off), io(len, off);
      std::memcpy(a.data(), d.data(), len * sizeof(T));
      ASSERT_EQ(out(a.data(), n.data(), dst.data(), len), st);
      ASSERT_TRUE(sameResults(dst.data(), want.data(), len)) << "len " << len << " offset " << off;
      ASSERT_TRUE(dst.intact());
      std::memcpy(io.data(), n.data(), len * sizeof(T));
      ASSERT_EQ(in(a.data(), io.data(), len), st);
      ASSERT_TRUE(sameResults(io.data(), want.data(), len)) << "in place, len " << len << " offset " << off;
      ASSERT_TRUE(io.intact());
    }
  }
}

TEST(DivFloat, RealVectorsAreIeeeQuotients) {
  sweepReal<Wyq32f>(wyqsDiv_32f, wyqsDiv_32f_I);
  sweepReal<Wyq64f>(wyqsDiv_64f, wyqsDiv_64f_I);
}

TEST(DivFloat, ZeroDivisorTable) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float d[] = {0, 0, -0.0f, 0, 0, -0.0f};
  const float n[] = {1, -1, 1, 0, nan, -3};
  float o[6];
  ASSERT_EQ(wyqsDiv_32f(d, n, o, 6), WarnDivByZero);
  EXPECT_EQ(o[0], inf);
  EXPECT_EQ(o[1], -inf);
  EXPECT_EQ(o[2], -inf);  // 1 / -0
  EXPECT_EQ(bitsOf(o[3]), kNan32);
  EXPECT_EQ(bitsOf(o[4]), kNan32);
  EXPECT_EQ(o[5], inf);
  const float nd[] = {nan, 2};
  ASSERT_EQ(wyqsDiv_32f(nd, n, o, 2), StatusOk);
  EXPECT_TRUE(std::isnan(o[0]));
  // Subnormal quotients are kept, and huge divisors give them too.
  const float big[] = {0x1p127f, inf, 4.0f}, small[] = {0x1p-10f, 1.0f, 0x1p-140f};
  ASSERT_EQ(wyqsDiv_32f(big, small, o, 3), StatusOk);
  EXPECT_EQ(o[0], 0x1p-137f);
  EXPECT_EQ(o[1], 0.0f);
  EXPECT_EQ(o[2], 0x1p-142f);
  const double dd[] = {-0.0, 0, std::nan(""), 0}, dn[] = {1, 0, 1, std::nan("")};
  double od[4];
  ASSERT_EQ(wyqsDiv_64f(dd, dn, od, 4), WarnDivByZero);
  EXPECT_EQ(od[0], -std::numeric_limits<double>::infinity());
  EXPECT_EQ(bitsOf(od[1]), kNan64);
  EXPECT_EQ(bitsOf(od[2]), kNan64);
  EXPECT_EQ(bitsOf(od[3]), kNan64);
}

TEST(DivFloat, StatusFlags32f) {
  const unsigned saved = _mm_getcsr();
  for (unsigned flags : {0u, 0x5u}) {
    _mm_setcsr((saved & ~0x3Fu) | flags);
    const float d[20] = {0, 0, 1, 0}, n[20] = {0, 1, 0, 5};
    float o[20];
    ASSERT_EQ(wyqsDiv_32f(d, n, o, 20), WarnDivByZero);
    EXPECT_EQ(_mm_getcsr() & 0x5u, flags);
  }
  _mm_setcsr(saved);
}

// Complex quotients against long double, within 4 units in the last place per part (0 and subnormal
// results compare absolutely against the smallest normal).
template <class T>
void checkComplex(const T* a, const T* b, const T* got, size_t n, bool constant) {
  for (size_t i = 0; i < n; ++i) {
    const T* ai = constant ? a : a + 2 * i;
    const long double ar = ai[0], aim = ai[1], br = b[2 * i], bi = b[2 * i + 1];
    const long double den = ar * ar + aim * aim;
    const long double re = (br * ar + bi * aim) / den, im = (bi * ar - br * aim) / den;
    for (int p = 0; p < 2; ++p) {
      const long double w = p ? im : re;
      const T g = got[2 * i + p];
      if (std::isnan(static_cast<double>(w)) || std::isinf(static_cast<double>(w))) continue;
      if (std::fabs(static_cast<double>(w)) > static_cast<double>(std::numeric_limits<T>::max())) {
        ASSERT_TRUE(std::isinf(g) && (g > 0) == (w > 0)) << "overflowing quotient, element " << i;
        continue;
      }
      const long double tol =
          4 * std::numeric_limits<T>::epsilon() * (std::fabs(static_cast<double>(w)) + std::fabs(static_cast<double>(
                                                                                           std::sqrt(static_cast<double>(br * br + bi * bi) / static_cast<double>(den))))) +
          std::numeric_limits<T>::min();
      ASSERT_LE(std::fabs(static_cast<double>(g - w)), static_cast<double>(tol))
          << "element " << i << " part " << p << " divisor (" << static_cast<double>(ar) << ", "
          << static_cast<double>(aim) << ")";
    }
  }
}

template <class T, class C>
void complexCase(StatusCode (*div)(const C*, const C*, C*, int32_t), StatusCode (*divC)(const C*, C, C*, int32_t)) {
  const T tiny = std::numeric_limits<T>::denorm_min() * 8, huge = std::numeric_limits<T>::max() / 4;
  for (int len : {1, 2, 3, 4, 5, 8, 9, 17, 64, 131}) {
    std::vector<T> a(2 * len), b(2 * len), o(2 * len);
    fillRandom(a.data(), 2 * len, len, 0.0);
    fillRandom(b.data(), 2 * len, len + 99, 0.0);
    for (int i = 0; i < len; i += 3) a[2 * i] = tiny, a[2 * i + 1] = -tiny * 3;
    for (int i = 1; i < len; i += 5) a[2 * i] = huge, a[2 * i + 1] = huge / 3;
    ASSERT_EQ(div(reinterpret_cast<C*>(a.data()), reinterpret_cast<C*>(b.data()), reinterpret_cast<C*>(o.data()), len),
              StatusOk);
    checkComplex(a.data(), b.data(), o.data(), len, false);
    for (int k = 0; k < 3; ++k) {
      const C c = k == 0 ? C{tiny, 0} : (k == 1 ? C{huge, -huge} : C{T(1.5), T(-0.25)});
      ASSERT_EQ(divC(reinterpret_cast<C*>(b.data()), c, reinterpret_cast<C*>(o.data()), len), StatusOk);
      const T cc[2] = {c.re, c.im};
      checkComplex(cc, b.data(), o.data(), len, true);
    }
  }
  // Zero divisors: the pattern in both parts, counted; a NaN part: the pattern, uncounted.
  const uint64_t pat = sizeof(T) == 4 ? kNan32 : kNan64;
  std::vector<T> a(16, T(1)), b(16, T(2)), o(16);
  a[6] = a[7] = 0;
  ASSERT_EQ(div(reinterpret_cast<C*>(a.data()), reinterpret_cast<C*>(b.data()), reinterpret_cast<C*>(o.data()), 8),
            WarnDivByZero);
  EXPECT_EQ(bitsOf(o[6]), pat);
  EXPECT_EQ(bitsOf(o[7]), pat);
  EXPECT_EQ(o[0], T(2));
  a[6] = std::numeric_limits<T>::quiet_NaN(), a[7] = 1;
  ASSERT_EQ(div(reinterpret_cast<C*>(a.data()), reinterpret_cast<C*>(b.data()), reinterpret_cast<C*>(o.data()), 8),
            StatusOk);
  EXPECT_EQ(bitsOf(o[6]), pat);
  EXPECT_EQ(divC(reinterpret_cast<C*>(b.data()), C{0, -T(0)}, reinterpret_cast<C*>(o.data()), 8), ErrDivByZeroConst);
  const C three4[] = {{3, 4}};
  C r[1];
  ASSERT_EQ(divC(three4, C{0, 1}, r, 1), StatusOk);
  EXPECT_EQ(r[0].re, T(4));
  EXPECT_EQ(r[0].im, T(-3));
}

TEST(DivFloat, ComplexQuotients) {
  complexCase<Wyq32f, Wyq32fc>(wyqsDiv_32fc, wyqsDivC_32fc);
  complexCase<Wyq64f, Wyq64fc>(wyqsDiv_64fc, wyqsDivC_64fc);
  Wyq32fc v[] = {{3, 4}};
  ASSERT_EQ(wyqsDivC_32fc_I(Wyq32fc{1e-30f, 0}, v, 1), StatusOk);
  EXPECT_EQ(v[0].re, 3e30f);
  // (36 - 27i) / (3 + 4i) = -9i: the real part's two products cancel exactly only when each is rounded on
  // its own (fused, the difference is -2^-51). Every length up to a few vectors, so body and tail.
  for (int len = 1; len <= 19; ++len) {
    std::vector<Wyq32fc> q(len, Wyq32fc{36, -27});
    ASSERT_EQ(wyqsDivC_32fc_I(Wyq32fc{3, 4}, q.data(), len), StatusOk);
    for (int i = 0; i < len; ++i) {
      EXPECT_EQ(bitsOf(q[i].re), 0u) << len << " " << i;
      EXPECT_EQ(q[i].im, -9.0f) << len << " " << i;
    }
  }
}

// Elements k (4 - 3i), k = 1, 2, ...: over 3 + 4i their quotients are -k i, the real part a difference of
// two nearly equal products, where one rounding in place of two shows. Every `every`-th element takes its
// parts from `random` instead.
std::vector<Wyq32fc> cancelling(int n, const float* random, int every) {
  std::vector<Wyq32fc> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = i % every == every - 1 ? Wyq32fc{random[2 * i], random[2 * i + 1]}
                                  : Wyq32fc{4.0f * float(i + 1), -3.0f * float(i + 1)};
  return x;
}

// x (cr + i ci) in double, every step rounded on its own by the SSE scalar instructions whatever the
// test's own code generation (x87 in ia32 test builds would round twice, FMA builds could fuse).
__attribute__((target("sse2"))) inline Wyq32fc timesReciprocal(Wyq32fc x, double cr, double ci) {
  const __m128d re = _mm_set_sd(x.re), im = _mm_set_sd(x.im), r = _mm_set_sd(cr), i = _mm_set_sd(ci);
  const __m128d a = _mm_sub_sd(_mm_mul_sd(re, r), _mm_mul_sd(im, i));
  const __m128d b = _mm_add_sd(_mm_mul_sd(re, i), _mm_mul_sd(im, r));
  return Wyq32fc{_mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), a)), _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), b))};
}

// The 32fc division by a constant: the reciprocal (a, -b) / (a^2 + b^2) in double, each element times it
// with its four products rounded apart, the difference and the sum rounded once more to float (a NaN
// matching any NaN: the builds' bits are compared in BuildsAgree). Every tail and start, flush against a
// no-access page at either end, in place too; elements k (4 - 3i), whose real parts over 3 + 4i cancel,
// among random ones.
TEST(DivFloat, ComplexConstantRows) {
  GuardedArena src(1 << 12), dst(1 << 12);
  for (const Wyq32fc c : {Wyq32fc{3, 4}, Wyq32fc{0.7f, -1.3f}, Wyq32fc{-1e-30f, 2.5e-31f}}) {
    const double a = c.re, b = c.im, m = a * a + b * b, cr = a / m, ci = -b / m;
    for (int len : tailLengths()) {
      const std::vector<Wyq32fc> x = cancelling(len, floats<float>(2 * len, 7 * len).data(), 3);
      std::vector<Wyq32fc> want(len);
      for (int i = 0; i < len; ++i) want[i] = timesReciprocal(x[i], cr, ci);
      const float* w = &want[0].re;
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("wyqsDivC_32fc len %d", len);
        const Wyq32fc* in = src.place(x, side);
        Wyq32fc* out = dst.room<Wyq32fc>(len, side);
        ASSERT_EQ(wyqsDivC_32fc(in, c, out, len), StatusOk);
        ASSERT_TRUE(equalValues(&out[0].re, w, 2 * size_t(len))) << "len " << len;
        Wyq32fc* io = dst.place(x, side);
        ASSERT_EQ(wyqsDivC_32fc_I(c, io, len), StatusOk);
        ASSERT_TRUE(equalValues(&io[0].re, w, 2 * size_t(len))) << "in place, len " << len;
      }
      for (int off : {4, 8, 12, 20, 36, 60}) {
        SentinelBuffer<Wyq32fc> in(len, (off + 16) % 64), out(len, off);
        std::copy(x.begin(), x.end(), in.data());
        ASSERT_EQ(wyqsDivC_32fc(in.data(), c, out.data(), len), StatusOk);
        ASSERT_TRUE(equalValues(&out[0].re, w, 2 * size_t(len))) << "len " << len << " offset " << off;
        ASSERT_TRUE(out.intact());
      }
    }
  }
}

TEST(DivFloat, ConstantsAndReverse) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (float v : {3.0f, -7.5f, 0x1p-140f, 0x1p100f, inf, nan, 1.0f}) {
    for (int len : {1, 7, 8, 16, 17, 131}) {
      const std::vector<float> x = floats<float>(len, len);
      std::vector<float> want(len), got(len);
      for (int i = 0; i < len; ++i) want[i] = v == 1.0f ? x[i] : ieee(x[i], v);
      ASSERT_EQ(wyqsDivC_32f(x.data(), v, got.data(), len), StatusOk);
      ASSERT_TRUE(equalValues(got.data(), want.data(), len)) << "constant " << v << " len " << len;
      // Reverse: v / x, zero elements counted.
      bool zero = false;
      for (int i = 0; i < len; ++i) {
        zero |= x[i] == 0;
        if (x[i] == 0 && (v == 0 || v != v))
          putBits(&want[i], kRevNan);
        else
          want[i] = ieee(v, x[i]);
      }
      ASSERT_EQ(wyqsDivCRev_32f(x.data(), v, got.data(), len), zero ? WarnDivByZero : StatusOk);
      ASSERT_TRUE(sameResults(got.data(), want.data(), len)) << "reverse " << v << " len " << len;
    }
    const std::vector<double> x = floats<double>(33, 1);
    std::vector<double> got(x), want(33);
    for (int i = 0; i < 33; ++i) want[i] = v == 1.0f ? x[i] : ieee(x[i], static_cast<double>(v));
    ASSERT_EQ(wyqsDivC_64f_I(v, got.data(), 33), StatusOk);
    ASSERT_TRUE(equalValues(got.data(), want.data(), 33)) << "64f constant " << v;
  }
  float o[3];
  const float x[] = {0, -0.0f, 5};
  EXPECT_EQ(wyqsDivC_32f(x, -0.0f, o, 3), ErrDivByZeroConst);
  EXPECT_EQ(wyqsDivC_64f_I(0.0, nullptr, 3), ErrNullPointer);
  EXPECT_EQ(wyqsDivC_32f_I(0.0f, o, 0), ErrSize);
  ASSERT_EQ(wyqsDivCRev_32f(x, -2.0f, o, 3), WarnDivByZero);
  EXPECT_EQ(o[0], -inf);
  EXPECT_EQ(o[1], inf);
  EXPECT_EQ(o[2], -0.4f);
  ASSERT_EQ(wyqsDivCRev_32f(x, 0.0f, o, 3), WarnDivByZero);
  EXPECT_EQ(bitsOf(o[0]), kRevNan);
  EXPECT_EQ(o[2], 0.0f);
}

TEST(DivFloat, StatusOrder) {
  float a[2] = {1, 2}, d[2];
  EXPECT_EQ(wyqsDiv_32f(nullptr, a, d, 0), ErrNullPointer);
  EXPECT_EQ(wyqsDiv_32f(a, a, d, 0), ErrSize);
  EXPECT_EQ(wyqsDiv_64fc_I(nullptr, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsDivCRev_32f_I(1, nullptr, 0), ErrNullPointer);
}

TEST(DivFloat, BuildsAgree) {
  const int n = 1031;
  const std::vector<float> a = floats<float>(n, 1), b = floats<float>(n, 2);
  const std::vector<double> c = floats<double>(n, 3), e = floats<double>(n, 4);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_32f", n, [&](decltype(&wyqsDiv_32f) f, Wyq32f* o) {
    return f(a.data(), b.data(), o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_64f", n, [&](decltype(&wyqsDiv_64f) f, Wyq64f* o) {
    return f(c.data(), e.data(), o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDiv_32fc", n / 2, [&](decltype(&wyqsDiv_32fc) f, Wyq32fc* o) {
    return f(reinterpret_cast<const Wyq32fc*>(a.data()), reinterpret_cast<const Wyq32fc*>(b.data()), o, n / 2);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDivC_64fc", n / 2, [&](decltype(&wyqsDivC_64fc) f, Wyq64fc* o) {
    return f(reinterpret_cast<const Wyq64fc*>(c.data()), Wyq64fc{1e-300, 3}, o, n / 2);
  }));
  const std::vector<Wyq32fc> z = cancelling(n / 2, b.data(), 4);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDivC_32fc", n / 2, [&](decltype(&wyqsDivC_32fc) f, Wyq32fc* o) {
    return f(z.data(), Wyq32fc{3, 4}, o, n / 2);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDivC_32fc_I", n / 2, [&](decltype(&wyqsDivC_32fc_I) f, Wyq32fc* o) {
    std::copy(z.begin(), z.end(), o);
    return f(Wyq32fc{3, 4}, o, n / 2);
  }));
}

}  // namespace
