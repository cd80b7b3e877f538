// Fixed-ratio polyphase resampling through the exports: the filter bank rebuilt in long double from the
// definition (prototype on the output grid, rows by phase, advances), outputs against it for up- and
// down-sampling, rates reduced by their gcd, a stream split into blocks equal to one call (exact integer
// positions), the rows' get/set round trip, the 16-bit rows, the sizes and the check order with the
// refused negative time and oversized height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

struct Ref {
  Ref(int inRate, int outRate, int len, float rollf, float alpha) {
    const int g = std::gcd(inRate, outRate);
    in = inRate / g;
    out = outRate / g;
    L4 = (len + 3) & ~3;
    w = L4 / 2;
    const long e = long(out) * w;
    const long double a = (long double)out / in < 1 ? in : out;
    const long double pi = 3.141592653589793238462643383279502884L;
    auto i0 = [](long double x) {
      long double t = 1, s = 1;
      for (int k = 1; k < 500; ++k) {
        t *= (x / 2 / k) * (x / 2 / k);
        s += t;
      }
      return s;
    };
    h.resize(e + 1);
    h[0] = rollf;
    for (long j = 1; j <= e; ++j) {
      const long double r = (long double)j / e, arg = 1 - r * r;
      h[j] = sinl(j * (long double)rollf * pi / a) / (j * pi / a) * i0(alpha * (arg > 0 ? sqrtl(arg) : 0)) / i0(alpha);
    }
    long double s = h[0];
    for (long j = long(a); j <= e; j += long(a)) s += 2 * h[j];
    for (auto& v : h) v /= s;
  }
  // Output at grid position q (in steps of 1/out input samples) from samples x (x[i] = input i).
  long double at(const float* x, long q) const {
    const long r = q % out, start = (q + out - 1) / out - w;
    const long n = r == 0 ? 2 * w + 1 : 2 * w;
    long double acc = 0;
    for (long c = 0; c < n; ++c) {
      long d = r == 0 ? (c - w) * out : (c - w + 1) * out - r;
      acc += (long double)x[start + c] * h[d < 0 ? -d : d];
    }
    return acc * ((long double)out / in < 1 ? (long double)out / in : 1);
  }
  int in, out, L4, w;
  std::vector<long double> h;
};

struct Fixed {
  Fixed(int inRate, int outRate, int len, float rollf, float alpha, bool is16 = false, AlgHint hint = HintNone) {
    int32_t size = 0, l = 0, height = 0;
    EXPECT_EQ(is16 ? wyqsResamplePolyphaseFixedGetSize_16s(inRate, outRate, len, &size, &l, &height, hint)
                   : wyqsResamplePolyphaseFixedGetSize_32f(inRate, outRate, len, &size, &l, &height),
              StatusOk);
    L4 = l;
    rows = height;
    mem.assign(size + 1, 0);
    st = reinterpret_cast<ResamplePolyphaseFixedState*>(mem.data() + 1);  // any address
    EXPECT_EQ(is16 ? wyqsResamplePolyphaseFixedInit_16s(inRate, outRate, len, rollf, alpha, st, hint)
                   : wyqsResamplePolyphaseFixedInit_32f(inRate, outRate, len, rollf, alpha, st, hint),
              StatusOk);
  }
  std::vector<Wyq8u> mem;
  ResamplePolyphaseFixedState* st;
  int L4, rows;
};

TEST(ResampleFixed, AgainstFilterBank) {
  struct Case {
    int in, out, len;
  };
  for (Case c : {Case{1, 1, 8}, Case{3, 3, 7}, Case{2, 4, 16}, Case{3, 5, 12}, Case{5, 3, 20}, Case{441, 480, 24},
                 Case{480, 441, 24}, Case{1, 3, 9}}) {
    SCOPED_TRACE(::testing::Message() << c.in << " -> " << c.out << " len " << c.len);
    Ref ref(c.in, c.out, c.len, 0.95f, 9);
    Fixed fx(c.in, c.out, c.len, 0.95f, 9);
    EXPECT_EQ(fx.L4, ref.L4);
    EXPECT_EQ(fx.rows, ref.out);
    std::vector<float> buf(600);
    fillUniform(buf.data(), buf.size(), 3, -1.0f, 1.0f);
    const float* x = buf.data() + 100;
    for (double t0 : {0.0, 0.4, 2.0 + 1.0 / 3}) {
      std::vector<float> y(2000);
      double t = t0;
      int32_t n = 0;
      ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(x, 300, y.data(), 1.0f, &t, &n, fx.st), StatusOk);
      const long l = long(t0), v = long(ref.out * (t0 - l) + 0.5);
      long q = l * ref.out + v;
      int k = 0;
      for (; q < (300 + l) * ref.out; q += ref.in, ++k) ASSERT_NEAR(y[k], double(ref.at(x, q)), 2e-6) << k;
      EXPECT_EQ(n, k);
      EXPECT_DOUBLE_EQ(t, (t0 - l) + double(q - v) / ref.out);
    }
  }
}

// Blocks with the time carried (minus each block's length) give the outputs of one call, bit for bit.
TEST(ResampleFixed, BlocksEqualOneCall) {
  Fixed fx(147, 160, 32, 0.9f, 8);
  std::vector<float> buf(3000);
  fillUniform(buf.data(), buf.size(), 5, -1.0f, 1.0f);
  const float* x = buf.data() + 64;
  std::vector<float> one(4000), parts(4000);
  double t = 0;
  int32_t n = 0;
  ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(x, 2000, one.data(), 1.0f, &t, &n, fx.st), StatusOk);
  double tp = 0;
  int got = 0, at = 0;
  for (int len : {1, 7, 500, 992, 500}) {
    int32_t m = 0;
    ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(x + at, len, parts.data() + got, 1.0f, &tp, &m, fx.st), StatusOk);
    got += m;
    at += len;
    tp -= len;
  }
  ASSERT_EQ(got, n);
  EXPECT_EQ(0, std::memcmp(one.data(), parts.data(), n * sizeof(float)));
  EXPECT_DOUBLE_EQ(tp + 2000, t);
}

// Every 32f output is the exported dot product of its window with its phase's row (read back from the
// state), scaled in double, to the bit: output counts from 1 on (pairs, and an output left alone), phase 0
// (one tap more) first or second in a pair or the only phase, rows of every length up to 64 taps (each
// with its own fixed-length pairs) and beyond, the input with its history and look-ahead against a guard
// page on either side.
TEST(ResampleFixed, OutputsEqualTheDotProductOfTheirRows) {
  struct Case {
    int in, out, taps;
  };
  std::vector<Case> cases;
  for (int taps : {13, 29, 64, 65})
    for (Case c : {Case{147, 160}, Case{160, 147}, Case{3, 5}, Case{1, 2}, Case{2, 1}, Case{1, 1}})
      cases.push_back({c.in, c.out, taps});
  for (int taps = 1; taps <= 61; taps += 4) cases.push_back({3, 5, taps}), cases.push_back({2, 1, taps});
  GuardedArena arena(1 << 14);
  for (Case c : cases) {
    Fixed fx(c.in, c.out, c.taps, 0.9f, 8);
    const int w = fx.L4 / 2, rowLen = fx.L4 + 4;
    std::vector<float> rows(size_t(fx.rows) * rowLen);
    ASSERT_EQ(wyqsResamplePolyphaseGetFixedFilter_32f(rows.data(), rowLen, fx.rows, fx.st), StatusOk);
    const double u = 0.75 * (double(fx.rows) / c.in < 1 ? double(fx.rows) / c.in : 1);
    for (int len = 1; len <= 60; len += len < 30 ? 1 : 7) {
      std::vector<float> in(len + 2 * w + 2);
      fillUniform(in.data(), in.size(), len, -1.0f, 1.0f);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("%d -> %d, %d taps, %d samples", c.in, c.out, c.taps, len);
        const float* x = arena.place(in, side) + w + 1;
        std::vector<float> y(size_t(len) * fx.rows / c.in + 2);
        double t = 0;
        int32_t n = 0;
        ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(x, len, y.data(), 0.75f, &t, &n, fx.st), StatusOk);
        int k = 0;
        for (long q = 0; q < long(len) * fx.rows; q += c.in, ++k) {
          const long r = q % fx.rows, start = (q + fx.rows - 1) / fx.rows - w;
          float dot = 0;
          ASSERT_EQ(wyqsDotProd_32f(x + start, rows.data() + r * rowLen, r == 0 ? 2 * w + 1 : 2 * w, &dot), StatusOk);
          const float want = static_cast<float>(double(dot) * u);
          ASSERT_EQ(0, std::memcmp(&y[k], &want, sizeof want))
              << c.in << " -> " << c.out << ", " << c.taps << " taps, " << len << " samples, output " << k;
        }
        ASSERT_EQ(n, k);
      }
    }
  }
}

TEST(ResampleFixed, RowsAndSixteenBit) {
  Fixed fx(2, 4, 7, 0.9f, 8);  // reduced to 1 -> 2: two rows of L4 + 4 = 12 taps for the caller
  EXPECT_EQ(fx.rows, 2);
  EXPECT_EQ(fx.L4, 8);
  std::vector<float> rows(2 * 15, -1.0f);
  ASSERT_EQ(wyqsResamplePolyphaseGetFixedFilter_32f(rows.data(), 15, 2, fx.st), StatusOk);
  EXPECT_EQ(rows[12], -1.0f);  // only 12 elements a row
  // Replace the rows by a pure delay: row 0 picks the centre sample, row 1 the one after it.
  std::vector<float> mine(2 * 12, 0.0f);
  mine[4] = 1;           // row 0, c = w
  mine[12 + 4] = 1;      // row 1, c = w: the sample after the output time
  ASSERT_EQ(wyqsResamplePolyphaseSetFixedFilter_32f(mine.data(), 12, 2, fx.st), StatusOk);
  std::vector<float> back(2 * 12);
  ASSERT_EQ(wyqsResamplePolyphaseGetFixedFilter_32f(back.data(), 12, 2, fx.st), StatusOk);
  EXPECT_EQ(back, mine);
  std::vector<float> buf(100);
  for (int i = 0; i < 100; ++i) buf[i] = float(i);
  std::vector<float> y(200);
  double t = 0;
  int32_t n = 0;
  ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(buf.data() + 10, 40, y.data(), 1.0f, &t, &n, fx.st), StatusOk);
  ASSERT_EQ(n, 80);
  for (int k = 0; k < n; ++k) ASSERT_EQ(y[k], float(10 + (k + 1) / 2)) << k;
  // Mended: a height above the phase count is refused.
  EXPECT_EQ(wyqsResamplePolyphaseGetFixedFilter_32f(back.data(), 12, 3, fx.st), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphaseSetFixedFilter_32f(back.data(), 12, 3, fx.st), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphaseGetFixedFilter_32f(back.data(), 0, 1, fx.st), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphaseSetFixedFilter_16s(nullptr, 12, 1, fx.st), ErrNullPointer);

  // 16-bit rows against the float filter of the same prototype, rounded half away and saturated.
  Fixed f16(3, 5, 12, 0.95f, 9, true), fa(3, 5, 12, 0.95f, 9, true, HintAccurate), ff(3, 5, 12, 0.95f, 9);
  std::vector<int16_t> s(800);
  fillRandom(s.data(), s.size(), 7);
  std::vector<float> sf(s.begin(), s.end());
  std::vector<int16_t> a(1500), b(1500);
  std::vector<float> c(1500);
  double ta = 0.5, tb = 0.5, tc = 0.5;
  int32_t na, nb, nc;
  ASSERT_EQ(wyqsResamplePolyphaseFixed_16s(s.data() + 100, 500, a.data(), 1.5f, &ta, &na, f16.st), StatusOk);
  ASSERT_EQ(wyqsResamplePolyphaseFixed_16s(s.data() + 100, 500, b.data(), 1.5f, &tb, &nb, fa.st), StatusOk);
  ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(sf.data() + 100, 500, c.data(), 1.5f, &tc, &nc, ff.st), StatusOk);
  ASSERT_EQ(na, nc);
  ASSERT_EQ(nb, nc);
  int sat = 0;
  for (int k = 0; k < nc; ++k) {
    const double v = c[k];
    const int want = v > 32767 ? 32767 : v < -32768 ? -32768 : int(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
    sat += want == 32767 || want == -32768;
    ASSERT_NEAR(b[k], want, 1) << k;
    ASSERT_NEAR(a[k], want, 12) << k;
  }
  EXPECT_GT(sat, 0);
}

TEST(ResampleFixed, SizesAndChecks) {
  int32_t size = 0, l = 0, h = 0;
  // 4 -> 4 reduces to 1 -> 1; len 7 gives L4 8, w 4, P = 5.
  ASSERT_EQ(wyqsResamplePolyphaseFixedGetSize_32f(4, 4, 7, &size, &l, &h), StatusOk);
  EXPECT_EQ(l, 8);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(size, 36 + 16 + 16 + 4 * 12 + 8 * 5);  // advance 2 * 8, row offsets 4 * 4
  ASSERT_EQ(wyqsResamplePolyphaseFixedGetSize_16s(4, 4, 7, &size, &l, &h, HintNone), StatusOk);
  EXPECT_EQ(size, 42 + 16 + 16 + 2 * 16 + 10 * 5);
  EXPECT_EQ(wyqsResamplePolyphaseFixedGetSize_32f(4, 4, 7, nullptr, &l, &h), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphaseFixedGetSize_32f(0, 4, 7, &size, &l, &h), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphaseFixedGetSize_32f(1, 1 << 20, 1 << 12, &size, &l, &h), ErrBadArgument);
  std::vector<Wyq8u> mem(1 << 14);
  auto* st = reinterpret_cast<ResamplePolyphaseFixedState*>(mem.data());
  EXPECT_EQ(wyqsResamplePolyphaseFixedInit_32f(1, 2, 8, 0.9f, 8, nullptr, HintNone), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphaseFixedInit_32f(1, 2, 0, 0.9f, 8, st, HintNone), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphaseFixedInit_32f(1, 2, 8, 0.0f, 8, st, HintNone), ErrBadArgument);
  EXPECT_EQ(wyqsResamplePolyphaseFixedInit_16s(1, 2, 8, 0.9f, 0.5f, st, HintNone), ErrBadArgument);
  ASSERT_EQ(wyqsResamplePolyphaseFixedInit_32f(1, 2, 8, 0.9f, 8, st, HintNone), StatusOk);
  float x[64] = {0}, y[64];
  double t = -0.25;
  int32_t n = 77;
  // Mended: a negative or NaN time is refused before anything is written.
  EXPECT_EQ(wyqsResamplePolyphaseFixed_32f(x + 16, 8, y, 1, &t, &n, st), ErrBadArgument);
  t = std::nan("");
  EXPECT_EQ(wyqsResamplePolyphaseFixed_32f(x + 16, 8, y, 1, &t, &n, st), ErrBadArgument);
  EXPECT_EQ(n, 77);
  t = 0;
  EXPECT_EQ(wyqsResamplePolyphaseFixed_32f(x + 16, 0, y, 1, &t, &n, st), ErrSize);
  EXPECT_EQ(wyqsResamplePolyphaseFixed_32f(x + 16, 8, y, 1, nullptr, &n, st), ErrNullPointer);
  EXPECT_EQ(wyqsResamplePolyphaseFixed_32f(x + 16, 8, y, 1, &t, &n, nullptr), ErrNullPointer);
}

// The advance table holds int16: a reduced rate whose bound ceil(in / out) + 1 on the advance passes 32767
// is refused by both size queries and both Inits; the largest accepted rates run, each output's window
// moved by the full advance (a window placed anywhere else meets NaN).
TEST(ResampleFixed, AdvanceLimitOfSixteenBits) {
  struct Case {
    int in, out;
    bool ok;
  };
  const Case cases[] = {{32766, 1, true}, {32767, 1, false}, {65531, 2, true}, {65533, 2, false},
                        {3 * 32766, 3, true}, {40000, 1, false}, {65534 * 7, 14, false}};  // the last two reduce
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << ":" << c.out);
    const StatusCode want = c.ok ? StatusOk : ErrBadArgument;
    int32_t size = 0, l = 0, h = 0;
    EXPECT_EQ(wyqsResamplePolyphaseFixedGetSize_32f(c.in, c.out, 1, &size, &l, &h), want);
    EXPECT_EQ(wyqsResamplePolyphaseFixedGetSize_16s(c.in, c.out, 1, &size, &l, &h, HintNone), want);
    std::vector<Wyq8u> mem(1 << 12);
    EXPECT_EQ(wyqsResamplePolyphaseFixedInit_32f(c.in, c.out, 1, 0.9f, 8, reinterpret_cast<ResamplePolyphaseFixedState*>(mem.data()), HintNone), want);
    EXPECT_EQ(wyqsResamplePolyphaseFixedInit_16s(c.in, c.out, 1, 0.9f, 8, reinterpret_cast<ResamplePolyphaseFixedState*>(mem.data()), HintNone), want);
  }
  // 32766:1 with len 1 (five taps, w = 2): output m reads samples 32766 m - 2 .. 32766 m + 2.
  const int a = 32766;
  int32_t size = 0, l = 0, h = 0;
  ASSERT_EQ(wyqsResamplePolyphaseFixedGetSize_32f(a, 1, 1, &size, &l, &h), StatusOk);
  std::vector<Wyq8u> mem(size);
  auto* st = reinterpret_cast<ResamplePolyphaseFixedState*>(mem.data());
  ASSERT_EQ(wyqsResamplePolyphaseFixedInit_32f(a, 1, 1, 0.9f, 8, st, HintNone), StatusOk);
  std::vector<float> x(3 * size_t(a) + 8, std::nanf(""));
  float* src = x.data() + 2;
  for (int m = 0; m < 3; ++m)
    for (int d = -2; d <= 2; ++d) src[long(m) * a + d] = float(m + 1);
  float y[4] = {0, 0, 0, 0};
  double t = 0;
  int32_t n = 0;
  ASSERT_EQ(wyqsResamplePolyphaseFixed_32f(src, 3 * a, y, 1, &t, &n, st), StatusOk);
  ASSERT_EQ(n, 3);
  ASSERT_TRUE(std::isfinite(y[0]) && y[0] != 0);
  for (int m = 1; m < 3; ++m) EXPECT_FLOAT_EQ(y[m], y[0] * float(m + 1)) << m;
}

}  // namespace
