// Haar transforms through the exports: the 16-bit forms exact against an integer reference at every
// scale-factor class (wide scale factors included), the worked values, the floating forms against the
// element-precision rule, every length with sentinels, the check order and the cross-build check.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// v 2^-e rounded half to even, saturated; from exact rational arithmetic on long double (exact here).
int16_t rnd(long long v, long long e) {
  // |v| is at most 65536 in these tests, so neither the conversion nor the scaling by a power of
  // two loses a bit.
  long double q = v;
  // Exponents past 40 either way are settled before the cast to int, which sf = INT_MAX plus 1
  // would not survive. Above 40 the quotient is below 2^-24 and rounds to 0; below -40 a nonzero v
  // lies far outside 16 bits, so a huge value of its sign saturates the same way.
  if (e > 40) q = 0;
  else if (e < -40) q = v > 0 ? 1e30L : v < 0 ? -1e30L : 0;
  else q = ldexpl(q, static_cast<int>(-e));
  long double f = floorl(q);
  const long double d = q - f;
  // A tie goes up just when the floor is odd: 3 at e = 1 is 1.5, floor 1, result 2; 5 is 2.5 and
  // stays 2; -1 is -0.5, floor -1, result 0.
  if (d > 0.5L || (d == 0.5L && fmodl(f, 2) != 0)) f += 1;
  return static_cast<int16_t>(f > 32767 ? 32767 : f < -32768 ? -32768 : f);
}

// The forward exponent is sf + 1, so -17 turns a sum of 1 into 65536 and saturates it, and the two
// extremes show that adding 1 must not wrap.
const int kScales[] = {INT_MIN, -40, -17, -16, -15, -3, -2, -1, 0, 1, 2, 7, 15, 16, 17, 30, INT_MAX};

TEST(Haar, SixteenBitEveryScaleClass) {
  for (int len : {1, 2, 3, 7, 8, 33, 2 * 64 + 3}) {
    std::vector<int16_t> x = randomVector<int16_t>(len, 100 + len, 0.2);
    // An odd length gives its extra element to the low band: len 7 has four low and three high
    // values.
    const int nl = (len + 1) / 2, nh = len / 2;
    for (int sf : kScales) {
      SCOPED_TRACE(::testing::Message() << "len " << len << " sf " << sf);
      SentinelBuffer<Wyq16s> lo(nl, 2), hi(nh > 0 ? nh : 1, 6);
      ASSERT_EQ(wyqsWTHaarFwd_16s_Sfs(x.data(), len, lo.data(), hi.data(), sf), StatusOk);
      EXPECT_TRUE(lo.intact());
      EXPECT_TRUE(hi.intact());
      // Widened before the addition, since INT_MAX + 1 overflows an int.
      const long long e = (long long)sf + 1;
      for (int k = 0; k < nh; ++k) {
        ASSERT_EQ(lo[k], rnd((long long)x[2 * k] + x[2 * k + 1], e)) << k;
        ASSERT_EQ(hi[k], rnd((long long)x[2 * k + 1] - x[2 * k], e)) << k;
      }
      // The unpaired last sample is doubled to cancel the extra halving in e, so it is scaled by
      // 2^-sf alone.
      if (len & 1) ASSERT_EQ(lo[nh], rnd(2LL * x[len - 1], e));
      // The inverse of the same (arbitrary) bands.
      SentinelBuffer<Wyq16s> y(len, 4);
      // The bands are the raw samples split at nl, not a forward result, so l - h can go down to
      // -65535 and the saturation of the inverse is reached too.
      ASSERT_EQ(wyqsWTHaarInv_16s_Sfs(x.data(), x.data() + nl, y.data(), len, sf), StatusOk);
      EXPECT_TRUE(y.intact());
      for (int k = 0; k < nh; ++k) {
        ASSERT_EQ(y[2 * k], rnd((long long)x[k] - x[nl + k], sf)) << k;
        ASSERT_EQ(y[2 * k + 1], rnd((long long)x[k] + x[nl + k], sf)) << k;
      }
      if (len & 1) ASSERT_EQ(y[len - 1], rnd(x[nh], sf));
    }
  }
}

TEST(Haar, WorkedValues) {
  struct Fwd {
    int16_t a, b;
    int sf;
    int16_t lo, hi;
  };
  // Row one: the sum -1 halves to -0.5 and ties to 0, while the difference 65535 halves to
  // 32767.5, rounds to 32768 and saturates to 32767.
  const Fwd fwd[] = {
      {-32768, 32767, 0, 0, 32767}, {1, 2, 0, 2, 0},         {2, 5, 0, 4, 2},
      {20000, 20000, -1, 32767, 0}, {5, -9, 16, 0, 0},       {0, 1, -17, 32767, 32767},
      {1, 0, -17, 32767, -32768},
  };
  for (const Fwd& c : fwd) {
    const int16_t x[2] = {c.a, c.b};
    int16_t lo = 7, hi = 7;
    ASSERT_EQ(wyqsWTHaarFwd_16s_Sfs(x, 2, &lo, &hi, c.sf), StatusOk);
    EXPECT_EQ(lo, c.lo) << c.a << " " << c.b << " sf " << c.sf;
    EXPECT_EQ(hi, c.hi) << c.a << " " << c.b << " sf " << c.sf;
  }
  struct Inv {
    int16_t l, h;
    int sf;
    int16_t x0, x1;
  };
  // The inverse does not halve: 32767 - (-1) saturates and 32767 + (-1) is 32766. With sf 1, 65535
  // / 2 saturates and -1 / 2 ties to 0.
  const Inv inv[] = {{32767, -1, 0, 32767, 32766}, {32767, -32768, 1, 32767, 0}};
  for (const Inv& c : inv) {
    int16_t y[2] = {7, 7};
    ASSERT_EQ(wyqsWTHaarInv_16s_Sfs(&c.l, &c.h, y, 2, c.sf), StatusOk);
    EXPECT_EQ(y[0], c.x0);
    EXPECT_EQ(y[1], c.x1);
  }
  // len 1 writes the low band alone and reads nothing of the high band.
  const int16_t one = -3;
  int16_t lo = 0;
  // The high pointer is non-null, so it passes the null check, but a read or write through it
  // would fault.
  ASSERT_EQ(wyqsWTHaarFwd_16s_Sfs(&one, 1, &lo, reinterpret_cast<Wyq16s*>(8), 0), StatusOk);
  EXPECT_EQ(lo, -3);
}

template <class T>
void floatForms() {
  for (int len = 1; len <= 2 * 64 + 3; ++len) {
    std::vector<T> x(len);
    fillUniform(x.data(), x.size(), 9 + len, T(-100), T(100));
    const int nl = (len + 1) / 2, nh = len / 2;
    SentinelBuffer<T> lo(nl, (len % 4) * sizeof(T)), hi(nh > 0 ? nh : 1, 8), y(len, 4);
    if constexpr (sizeof(T) == 8) {
      ASSERT_EQ(wyqsWTHaarFwd_64f(x.data(), len, lo.data(), hi.data()), StatusOk);
      ASSERT_EQ(wyqsWTHaarInv_64f(lo.data(), hi.data(), y.data(), len), StatusOk);
    } else {
      ASSERT_EQ(wyqsWTHaarFwd_32f(x.data(), len, lo.data(), hi.data()), StatusOk);
      ASSERT_EQ(wyqsWTHaarInv_32f(lo.data(), hi.data(), y.data(), len), StatusOk);
    }
    EXPECT_TRUE(lo.intact() && hi.intact() && y.intact()) << len;
    for (int k = 0; k < nh; ++k) {
      // volatile rounds each step to T, so wider registers or a fused multiply-add cannot change
      // the expected bits. The order counts: difference, half of it, then x[2k] plus that half.
      const volatile T d = x[2 * k + 1] - x[2 * k];
      const volatile T h = T(0.5) * d;
      const volatile T l = x[2 * k] + h;
      ASSERT_EQ(hi[k], h) << len << " " << k;
      ASSERT_EQ(lo[k], l) << len << " " << k;
      const volatile T a = lo[k] - hi[k], b = lo[k] + hi[k];
      ASSERT_EQ(y[2 * k], a);
      ASSERT_EQ(y[2 * k + 1], b);
      ASSERT_NEAR(double(y[2 * k]), double(x[2 * k]), 1e-4);
    }
    if (len & 1) {
      ASSERT_EQ(lo[nh], x[len - 1]);
      ASSERT_EQ(y[len - 1], x[len - 1]);
    }
  }
}

TEST(Haar, FloatingForms) {
  floatForms<float>();
  floatForms<double>();
}

TEST(Haar, ChecksInOrder) {
  int16_t s[2] = {1, 2}, a[2], b[2];
  float f[2] = {1, 2}, fa[2], fb[2];
  double d[2] = {1, 2}, da[2], db[2];
  // A null pointer is reported ahead of a bad length, so this call with both faults returns
  // ErrNullPointer.
  EXPECT_EQ(wyqsWTHaarFwd_16s_Sfs(nullptr, 0, a, b, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarFwd_16s_Sfs(s, 2, a, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarFwd_16s_Sfs(s, 0, a, b, 0), ErrSize);
  EXPECT_EQ(wyqsWTHaarInv_16s_Sfs(s, nullptr, a, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarInv_16s_Sfs(s, s, a, -1, 0), ErrSize);
  EXPECT_EQ(wyqsWTHaarFwd_32f(f, 2, nullptr, fb), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarFwd_32f(f, 0, fa, fb), ErrSize);
  EXPECT_EQ(wyqsWTHaarInv_32f(nullptr, f, fa, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarInv_32f(f, f, fa, 0), ErrSize);
  EXPECT_EQ(wyqsWTHaarFwd_64f(d, 2, da, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarFwd_64f(d, 0, da, db), ErrSize);
  EXPECT_EQ(wyqsWTHaarInv_64f(d, d, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTHaarInv_64f(d, d, da, 0), ErrSize);
}

TEST(Haar, BuildsAgree) {
  const int len = 2 * 64 + 3;
  const std::vector<int16_t> x = randomVector<int16_t>(len, 3, 0.2);
  std::vector<float> xf(len);
  fillUniform(xf.data(), xf.size(), 4, -10.0f, 10.0f);
  for (int sf : {-3, 0, 1, 5}) {
    // Both bands share one output block so that they are compared together: low in out[0 .. 65],
    // high in out[66 .. 130].
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsWTHaarFwd_16s_Sfs", len + 1,
                            [&](decltype(&wyqsWTHaarFwd_16s_Sfs) f, Wyq16s* out) {
                              return f(x.data(), len, out, out + (len + 1) / 2, sf);
                            }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsWTHaarInv_16s_Sfs", len,
                            [&](decltype(&wyqsWTHaarInv_16s_Sfs) f, Wyq16s* out) {
                              // 66 is (len + 1) / 2 for len 131, the start of the 65 high-band
                              // values.
                              return f(x.data(), x.data() + 66, out, len, sf);
                            }));
  }
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsWTHaarFwd_32f", len + 1,
                          [&](decltype(&wyqsWTHaarFwd_32f) f, Wyq32f* out) {
                            return f(xf.data(), len, out, out + (len + 1) / 2);
                          }));
}

}  // namespace
