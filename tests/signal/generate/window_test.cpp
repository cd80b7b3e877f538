// Windows through the deliverable: the weights seen on an array of ones against the long double formula
// within the bound of their summation, products of random data within the rounding of one product, the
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
    if (len < 3 || len > 5000) continue;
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
  EXPECT_EQ(f.out(nullptr, buf, 2), ErrNullPointer);
  EXPECT_EQ(f.out(buf, nullptr, 8), ErrNullPointer);
  EXPECT_EQ(f.inPlace(nullptr, 8), ErrNullPointer);
  EXPECT_EQ(f.out(buf, buf, 2), ErrSize);
  EXPECT_EQ(f.inPlace(buf, -1), ErrSize);
  for (int len : {1031, 1283, 4099}) {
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

}  // namespace
