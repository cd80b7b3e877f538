// Windows through the deliverable: the weights seen on an array of ones against the long double formula
// within the bound of their summation or recurrence, products of random data within the rounding of one product, the
// ends and the middle element bit for bit, lengths 3, 4, 5, in place equal to out of place, 16s
// saturation, the checks, sentinels and the cross-build check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// One window family in one element type: E the part type, P parts per element.
template <class T, class E, int P>
struct WinForm {
  const char* name;
  StatusCode (*out)(const T*, T*, int32_t);
  StatusCode (*inPlace)(T*, int32_t);
  std::function<long double(int k, int n)> weight;  // the exact weight
  // Allowed weight error at pair k of n: absolute, relative to the largest weight 1.
  std::function<long double(int k, int n)> bound;
  int minLen = 3;  // the optimal Blackman windows need 4, and check it before the pointers
};

long double bartlettWeight(int k, int n) {
  const int j = k <= (n - 1) / 2 ? k : n - 1 - k;
  return 2.0L * j / (n - 1);
}

template <class E>
E part(const void* base, size_t i) {
  E e;
  std::memcpy(&e, static_cast<const char*>(base) + i * sizeof(E), sizeof(E));
  return e;
}

template <class T, class E, int P>
void checkForm(const WinForm<T, E, P>& f) {
  for (int len : lengths()) {
    if (len < f.minLen || len > 5000) continue;
    const size_t n = size_t(len), parts = n * P;
    // Weights on ones: the ends are the weight of pair 0 bit for bit on both sides, the middle 1 exactly.
    std::vector<E> ones(parts, std::is_integral_v<E> ? E(20000) : E(1));
    SentinelBuffer<T> d(n, (len * 8) % 64);
    ASSERT_EQ(f.out(reinterpret_cast<const T*>(ones.data()), d.data(), len), StatusOk) << f.name;
    ASSERT_TRUE(d.intact()) << f.name << " len " << len;
    const long double unit = std::is_integral_v<E> ? 20000.0L : 1.0L;
    for (size_t i = 0; i < parts; ++i) {
      const int k = int(i / P);
      const long double got = part<E>(d.data(), i), want = f.weight(k, len) * unit;
      const long double tol = f.bound(k, len) * unit + (std::is_integral_v<E> ? 0.5L : 0.0L);
      ASSERT_LE(std::fabs(got - want), tol) << f.name << " len " << len << " k " << k;
      ASSERT_EQ(part<E>(d.data(), i), part<E>(d.data(), (n - 1 - k) * P + i % P)) << f.name << " symmetric " << k;
    }
    // Random data: in place gives the same bits as out of place; the middle is copied bit for bit.
    std::vector<E> x(parts);
    fillRandom(x.data(), parts, 17u * len);
    SentinelBuffer<T> o(n, (len * 4) % 64), ip(n, (len * 12) % 64);
    ASSERT_EQ(f.out(reinterpret_cast<const T*>(x.data()), o.data(), len), StatusOk);
    std::memcpy(ip.data(), x.data(), parts * sizeof(E));
    ASSERT_EQ(f.inPlace(ip.data(), len), StatusOk);
    ASSERT_EQ(std::memcmp(o.data(), ip.data(), parts * sizeof(E)), 0) << f.name << " in place, len " << len;
    ASSERT_TRUE(o.intact());
    ASSERT_TRUE(ip.intact());
    if (len & 1)
      for (int p = 0; p < P; ++p)
        ASSERT_EQ(std::memcmp(static_cast<const char*>(static_cast<const void*>(o.data())) + ((n / 2) * P + p) * sizeof(E),
                              &x[(n / 2) * P + p], sizeof(E)), 0);
  }
  T buf[8] = {};
  EXPECT_EQ(f.out(nullptr, buf, 2), f.minLen > 3 ? ErrSize : ErrNullPointer);
  EXPECT_EQ(f.out(buf, nullptr, 8), ErrNullPointer);
  EXPECT_EQ(f.inPlace(nullptr, 8), ErrNullPointer);
  EXPECT_EQ(f.out(buf, buf, 2), ErrSize);
  EXPECT_EQ(f.inPlace(buf, -1), ErrSize);
  // The cross-build check looks the function up by name; forms wrapped around a parameter have none.
  for (int len : {1031, 1283, 4099}) {
    if (!*f.name) break;
    std::vector<E> x(size_t(len) * P);
    fillRandom(x.data(), x.size(), 99u + len);
    EXPECT_TRUE(buildsAgree("wyqsignal", f.name, size_t(len), [&](decltype(f.out) fn, T* out) {
      return fn(reinterpret_cast<const T*>(x.data()), out, len);
    })) << len;
  }
}

// Float sums of x: after m additions of the lane step the error is at most m + 2 units of 2^-24 (2^-53).
template <class W>
std::function<long double(int, int)> sumBound(int lanes) {
  const long double u = std::is_same_v<W, float> ? 0x1p-24L : 0x1p-53L;
  return [=](int k, int n) {
    const int j = k <= (n - 1) / 2 ? k : n - 1 - k;
    return (j / lanes + 3) * u * 2 + u;
  };
}

TEST(WinBartlett, EveryType) {
  checkForm(WinForm<Wyq16s, Wyq16s, 1>{"wyqsWinBartlett_16s", wyqsWinBartlett_16s, wyqsWinBartlett_16s_I,
                                       bartlettWeight, sumBound<float>(4)});
  checkForm(WinForm<Wyq16sc, Wyq16s, 2>{"wyqsWinBartlett_16sc", wyqsWinBartlett_16sc, wyqsWinBartlett_16sc_I,
                                        bartlettWeight, sumBound<float>(2)});
  checkForm(WinForm<Wyq32f, Wyq32f, 1>{"wyqsWinBartlett_32f", wyqsWinBartlett_32f, wyqsWinBartlett_32f_I,
                                       bartlettWeight, sumBound<float>(4)});
  checkForm(WinForm<Wyq32fc, Wyq32f, 2>{"wyqsWinBartlett_32fc", wyqsWinBartlett_32fc, wyqsWinBartlett_32fc_I,
                                        bartlettWeight, sumBound<float>(2)});
  checkForm(WinForm<Wyq64f, Wyq64f, 1>{"wyqsWinBartlett_64f", wyqsWinBartlett_64f, wyqsWinBartlett_64f_I,
                                       bartlettWeight, sumBound<double>(2)});
  checkForm(WinForm<Wyq64fc, Wyq64f, 2>{"wyqsWinBartlett_64fc", wyqsWinBartlett_64fc, wyqsWinBartlett_64fc_I,
                                        bartlettWeight, sumBound<double>(1)});
}

TEST(WinBartlett, ShortLengthsAndSaturation) {
  const Wyq32f three[3] = {5, -7, 9};
  Wyq32f d3[3];
  ASSERT_EQ(wyqsWinBartlett_32f(three, d3, 3), StatusOk);
  EXPECT_EQ(d3[0], 0.0f);
  EXPECT_EQ(d3[1], -7.0f);
  EXPECT_EQ(d3[2], 0.0f);
  Wyq64f five[5] = {1, 1, 1, 1, 1};
  ASSERT_EQ(wyqsWinBartlett_64f_I(five, 5), StatusOk);
  const Wyq64f w5[5] = {0, 0.5, 1, 0.5, 0};
  EXPECT_TRUE(equalValues(five, w5, 5));
  Wyq32f four[4] = {3, 3, 3, 3};
  ASSERT_EQ(wyqsWinBartlett_32f_I(four, 4), StatusOk);
  EXPECT_EQ(four[0], 0.0f);
  EXPECT_NEAR(four[1], 2.0f, 1e-6f);
  // The extreme 16s values survive weight 1 (the middle) and near-1 weights without wrapping.
  std::vector<Wyq16s> s(1001, -32768);
  ASSERT_EQ(wyqsWinBartlett_16s_I(s.data(), 1001), StatusOk);
  EXPECT_EQ(s[500], -32768);
  for (int k = 480; k < 500; ++k) EXPECT_LT(s[k], -31000) << k;
  EXPECT_EQ(s[0], 0);
  const Wyq16sc c3[3] = {{1, 2}, {3, 4}, {5, 6}};
  Wyq16sc dc[3];
  ASSERT_EQ(wyqsWinBartlett_16sc(c3, dc, 3), StatusOk);
  EXPECT_EQ(dc[0].re, 0);
  EXPECT_EQ(dc[0].im, 0);
  EXPECT_EQ(dc[1].im, 4);
  EXPECT_EQ(dc[2].re, 0);
}

// Cosine-sum weights a0 - a1 cos t + a2 cos 2t, t = 2 pi k / (N - 1).
std::function<long double(int, int)> cosineSum(long double a0, long double a1, long double a2) {
  return [=](int k, int n) {
    const long double t = 2 * 3.141592653589793238462643383279502884L * k / (n - 1);
    return a0 - a1 * std::cos(t) + a2 * std::cos(2 * t);
  };
}

// A three-term recurrence of step s in precision u: after m steps since its start, each rounding error, and
// the phase shift of the rounded coefficient, have grown by at most m min(m, 1 / |sin(s w0)|); the weight
// itself adds a few units of its own precision uw. reseed: pairs between restarts (0 none).
std::function<long double(int, int)> recurrenceBound(long double u, int s, int reseed, long double uw) {
  return [=](int k, int n) {
    const int j = k <= (n - 1) / 2 ? k : n - 1 - k;
    const long double m = (reseed ? j % reseed : j) / s + 2;
    const long double inv = 1 / std::fabs(std::sin(s * 2 * 3.141592653589793238462643383279502884L / (n - 1)));
    return 3 * u * m * (m < inv ? m : inv) + 4 * uw;
  };
}

constexpr long double kF = 0x1p-24L, kD = 0x1p-53L, kL = 0x1p-63L;

// The fixed-parameter Blackman forms as (src, dst, len) functions, alpha in the form's type.
template <class T, class A, StatusCode (*Out)(const T*, T*, int32_t, A), StatusCode (*In)(T*, int32_t, A)>
struct WithAlpha {
  static constexpr A kAlpha = A(-0.3);
  static StatusCode out(const T* s, T* d, int32_t n) { return Out(s, d, n, kAlpha); }
  static StatusCode in(T* s, int32_t n) { return In(s, n, kAlpha); }
};

#define WYQ_WIN(FAM, T, E, P, W, B, ...) \
  checkForm(WinForm<Wyq##T, E, P>{"wyqsWin" #FAM "_" #T, wyqsWin##FAM##_##T, wyqsWin##FAM##_##T##_I, W, B, ##__VA_ARGS__})

TEST(WinHannHamming, EveryType) {
  const auto hann = cosineSum(0.5L, 0.5L, 0), hamming = cosineSum(0.54L, 0.46L, 0);
  WYQ_WIN(Hann, 16s, Wyq16s, 1, hann, recurrenceBound(kF, 4, 176, kF));
  WYQ_WIN(Hann, 16sc, Wyq16s, 2, hann, recurrenceBound(kF, 2, 88, kF));
  WYQ_WIN(Hann, 32f, Wyq32f, 1, hann, recurrenceBound(kD, 2, 0, kF));
  WYQ_WIN(Hann, 32fc, Wyq32f, 2, hann, recurrenceBound(kD, 1, 0, kF));
  WYQ_WIN(Hann, 64f, Wyq64f, 1, hann, recurrenceBound(kD, 2, 0, kD));
  WYQ_WIN(Hann, 64fc, Wyq64f, 2, hann, recurrenceBound(kD, 1, 0, kD));
  WYQ_WIN(Hamming, 16s, Wyq16s, 1, hamming, recurrenceBound(kF, 4, 176, kF));
  WYQ_WIN(Hamming, 16sc, Wyq16s, 2, hamming, recurrenceBound(kF, 2, 88, kF));
  WYQ_WIN(Hamming, 32f, Wyq32f, 1, hamming, recurrenceBound(kD, 2, 0, kF));
  WYQ_WIN(Hamming, 32fc, Wyq32f, 2, hamming, recurrenceBound(kD, 1, 0, kF));
  WYQ_WIN(Hamming, 64f, Wyq64f, 1, hamming, recurrenceBound(kD, 2, 0, kD));
  WYQ_WIN(Hamming, 64fc, Wyq64f, 2, hamming, recurrenceBound(kD, 1, 0, kD));
}

TEST(WinBlackman, EveryType) {
  // The standard window, alpha -0.16 in the form's type: 0.42 - 0.5 cos t + 0.08 cos 2t.
  const auto stdF = cosineSum((1 - 0.16L) / 2, 0.5L, 0.08L);
  // 32f and 32fc: g from the extended recurrence, then float arithmetic; above 512 pairs all extended.
  WYQ_WIN(BlackmanStd, 16s, Wyq16s, 1, stdF, recurrenceBound(kF, 4, 120, kF));
  WYQ_WIN(BlackmanStd, 16sc, Wyq16s, 2, stdF, recurrenceBound(kF, 2, 56, kF));
  WYQ_WIN(BlackmanStd, 32f, Wyq32f, 1, stdF, recurrenceBound(kL, 1, 0, kF));
  WYQ_WIN(BlackmanStd, 32fc, Wyq32f, 2, stdF, recurrenceBound(kL, 1, 0, kF));
  WYQ_WIN(BlackmanStd, 64f, Wyq64f, 1, stdF, recurrenceBound(kD, 2, 0, kD));
  WYQ_WIN(BlackmanStd, 64fc, Wyq64f, 2, stdF, recurrenceBound(kD, 1, 0, kD));
  // The optimal alpha of each length.
  const auto opt = [](int k, int n) {
    const long double a = -0.5L / (1 + std::cos(2 * 3.141592653589793238462643383279502884L / (n - 1)));
    return cosineSum((a + 1) / 2, 0.5L, -a / 2)(k, n);
  };
  WYQ_WIN(BlackmanOpt, 16s, Wyq16s, 1, opt, recurrenceBound(kF, 4, 120, kF), 4);
  WYQ_WIN(BlackmanOpt, 32fc, Wyq32f, 2, opt, recurrenceBound(kL, 1, 0, kF), 4);
  WYQ_WIN(BlackmanOpt, 64f, Wyq64f, 1, opt, recurrenceBound(kD, 2, 0, kD), 4);
  // A free alpha: -0.3 as float or double.
  using B32 = WithAlpha<Wyq32f, Wyq32f, wyqsWinBlackman_32f, wyqsWinBlackman_32f_I>;
  using B64c = WithAlpha<Wyq64fc, Wyq64f, wyqsWinBlackman_64fc, wyqsWinBlackman_64fc_I>;
  const auto a3f = cosineSum((1 + (long double)-0.3f) / 2, 0.5L, -(long double)-0.3f / 2);
  const auto a3d = cosineSum((1 - 0.3L) / 2, 0.5L, 0.15L);
  checkForm(WinForm<Wyq32f, Wyq32f, 1>{"", B32::out, B32::in, a3f, recurrenceBound(kL, 1, 0, kF)});
  checkForm(WinForm<Wyq64fc, Wyq64f, 2>{"", B64c::out, B64c::in, a3d, recurrenceBound(kD, 1, 0, kD)});
}

TEST(WinCosine, ShortLengthsEndsAndChecks) {
  // Length 3: (0, x1, 0) but for Hamming (0.08 x0, x1, 0.08 x2) and the 64f Hann forms, which run the kernel.
  const Wyq32f x3[3] = {5, -7, 9};
  Wyq32f d3[3];
  ASSERT_EQ(wyqsWinHamming_32f(x3, d3, 3), StatusOk);
  EXPECT_NEAR(d3[0], 0.4f, 1e-6f);
  EXPECT_EQ(d3[1], -7.0f);
  EXPECT_NEAR(d3[2], 0.72f, 1e-6f);
  for (auto fn : {wyqsWinHann_32f, wyqsWinBlackmanStd_32f}) {
    ASSERT_EQ(fn(x3, d3, 3), StatusOk);
    EXPECT_EQ(d3[0], 0.0f);
    EXPECT_EQ(d3[1], -7.0f);
    EXPECT_EQ(d3[2], 0.0f);
  }
  const Wyq64f y3[3] = {5, -7, 9};
  Wyq64f e3[3];
  ASSERT_EQ(wyqsWinHann_64f(y3, e3, 3), StatusOk);
  EXPECT_NEAR(e3[0], 0.0, 1e-15);
  EXPECT_EQ(e3[1], -7.0);
  // N = 5: 0, 0.5, 1, 0.5, 0 and 0.08, 0.54, 1, 0.54, 0.08.
  Wyq64f five[5] = {1, 1, 1, 1, 1}, h5[5] = {1, 1, 1, 1, 1};
  ASSERT_EQ(wyqsWinHann_64f_I(five, 5), StatusOk);
  ASSERT_EQ(wyqsWinHamming_64f_I(h5, 5), StatusOk);
  const Wyq64f hann5[5] = {0, 0.5, 1, 0.5, 0}, ham5[5] = {0.08, 0.54, 1, 0.54, 0.08};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(five[i], hann5[i], 1e-15) << i;
    EXPECT_NEAR(h5[i], ham5[i], 1e-15) << i;
  }
  // The optimal window checks the length before the pointers; the free one accepts length 3.
  EXPECT_EQ(wyqsWinBlackmanOpt_32f(nullptr, nullptr, 3), ErrSize);
  EXPECT_EQ(wyqsWinBlackmanOpt_32f_I(nullptr, 3), ErrSize);
  EXPECT_EQ(wyqsWinBlackmanOpt_32f(nullptr, d3, 4), ErrNullPointer);
  EXPECT_EQ(wyqsWinBlackman_32f(x3, d3, 3, -0.16f), StatusOk);
  // Standard equals the free form at -0.16, bit for bit.
  std::vector<Wyq64f> a(777), b(777), c(777);
  fillRandom(a.data(), a.size(), 5);
  ASSERT_EQ(wyqsWinBlackmanStd_64f(a.data(), b.data(), 777), StatusOk);
  ASSERT_EQ(wyqsWinBlackman_64f(a.data(), c.data(), 777, -0.16), StatusOk);
  EXPECT_EQ(std::memcmp(b.data(), c.data(), b.size() * sizeof(Wyq64f)), 0);
  // 32f Blackman ends are exact zeros whatever the ends hold, on both paths (above 512 pairs, in place too).
  for (int n : {9, 100, 1025, 2000}) {
    std::vector<Wyq32f> v(static_cast<size_t>(n), 1.0f), o(static_cast<size_t>(n));
    v[0] = INFINITY;
    v[n - 1] = NAN;
    ASSERT_EQ(wyqsWinBlackman_32f(v.data(), o.data(), n, -0.2f), StatusOk);
    EXPECT_EQ(o[0], 0.0f) << n;
    EXPECT_EQ(o[size_t(n) - 1], 0.0f) << n;
    std::vector<Wyq32fc> z(size_t(n), Wyq32fc{INFINITY, -INFINITY});
    ASSERT_EQ(wyqsWinBlackmanStd_32fc_I(z.data(), n), StatusOk);
    EXPECT_TRUE(z[0].re == 0.0f && z[0].im == 0.0f && z[size_t(n) - 1].re == 0.0f && z[size_t(n) - 1].im == 0.0f) << n;
  }
  // 16s saturation: full-scale input near the middle weights (just below 1) never wraps.
  std::vector<Wyq16s> s(1001, 32767), m(1001, -32768);
  ASSERT_EQ(wyqsWinHann_16s_I(s.data(), 1001), StatusOk);
  ASSERT_EQ(wyqsWinBlackmanStd_16s_I(m.data(), 1001), StatusOk);
  EXPECT_EQ(s[500], 32767);
  EXPECT_EQ(m[500], -32768);
  for (int k = 490; k < 500; ++k) {
    EXPECT_GT(s[k], 32000) << k;
    EXPECT_LT(m[k], -32000) << k;
  }
}

#undef WYQ_WIN

}  // namespace
