// Direct valid-shape convolution of 8u images: the one-channel integer filter and its row-kernel fallback,
// the large-kernel path, the float and integer accumulator forms of three and four channels, and sums
// past 2^31 on kernels above 33,025 pixels.
#include "valid_support.h"

using namespace convtest;

namespace {

// Data whose sums stay below 2^24: every accumulator form is exact and the result is f(S) * 1/divisor.
template <int Ch>
void sweep(int32_t divisor, int seed) {
  wyq::test::Rng rng(static_cast<uint64_t>(seed));
  for (int32_t kh = 1; kh <= 3; ++kh)
    for (int32_t kw = 1; kw <= 23; kw += (kw < 9 ? 1 : 7))
      for (int32_t dw = 1; dw <= 20; ++dw) {
        SCOPED_TRACE(testing::Message() << "kernel " << kw << "x" << kh << " dstWidth " << dw);
        Img<Wyq8u> im(dw + kw - 1, kh + 1, Ch, dw % 5, dw % 3), ker(kw, kh, Ch, kw % 2);
        im.random(rng, 0, 255);
        ker.random(rng, 0, 255);
        Call<Wyq8u, Ch> call;
        call.run(im, ker, AlgDirect, divisor, PathValidFirst, 3, 0, static_cast<size_t>(dw));
        ASSERT_EQ(call.status, StatusOk);
        const float dinv = call.c.divisorInverse;
        call.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(im, ker, x, y, k, dinv); });
        if (testing::Test::HasFatalFailure()) return;
      }
}

TEST(ConvValid8u, KernelAndDestinationWidths) {
  // Divisor 1 and 4 take the filter's shift, 3 its scale; -3 gives 0 everywhere.
  for (int32_t d : {1, 3, 4, -3}) {
    SCOPED_TRACE(testing::Message() << "divisor " << d);
    sweep<1>(d, d + 10);
    sweep<3>(d, d + 20);
    sweep<4>(d, d + 30);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// The large-kernel path (one channel, float row accumulator) and the same plans on three and four channels,
// which run the row kernels of the small-kernel path.
TEST(ConvValid8u, LargeKernelSmallOutput) {
  wyq::test::Rng rng(5);
  struct Case {
    Size2D image, kernel;
    int32_t divisor;
  };
  const Case cases[] = {{{28, 28}, {19, 19}, 361}, {{30, 20}, {21, 18}, 7}, {{400, 2}, {390, 1}, 1}};
  for (const Case& t : cases) {
    Img<Wyq8u> i1(t.image.width, t.image.height, 1, 5), k1(t.kernel.width, t.kernel.height, 1);
    Img<Wyq8u> i3(t.image.width, t.image.height, 3), k3(t.kernel.width, t.kernel.height, 3, 1);
    Img<Wyq8u> i4(t.image.width, t.image.height, 4, 4), k4(t.kernel.width, t.kernel.height, 4);
    for (auto* im : {&i1, &i3, &i4}) im->random(rng, 0, 150);  // sums below 2^24
    for (auto* k : {&k1, &k3, &k4}) k->random(rng, 0, 150);
    Call<Wyq8u, 1> c1;
    c1.run(i1, k1, AlgAuto, t.divisor, PathValidLast);
    ASSERT_EQ(c1.status, StatusOk);
    c1.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(i1, k1, x, y, k, c1.c.divisorInverse); });
    Call<Wyq8u, 3> c3;
    c3.run(i3, k3, AlgAuto, t.divisor, PathValidLast);
    c3.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(i3, k3, x, y, k, c3.c.divisorInverse); });
    Call<Wyq8u, 4> c4;
    c4.run(i4, k4, AlgAuto, t.divisor, PathValidLast);
    c4.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(i4, k4, x, y, k, c4.c.divisorInverse); });
  }
}

// Three and four channels on either side of the largest kernel whose taps the whole-kernel form holds
// (128 pixels), past the sweep's widths.
TEST(ConvValid8u, WholeKernelLimit) {
  wyq::test::Rng rng(41);
  for (const int32_t kw : {64, 43}) {
    const int32_t kh = kw == 64 ? 2 : 3;
    SCOPED_TRACE(testing::Message() << "kernel " << kw << "x" << kh);
    Img<Wyq8u> i3(kw + 40, kh + 2, 3, 1), k3(kw, kh, 3, 2), i4(kw + 9, kh + 1, 4, 0, 3), k4(kw, kh, 4);
    for (auto* im : {&i3, &k3, &i4, &k4}) im->random(rng, 0, 255);
    Call<Wyq8u, 3> c3;
    c3.run(i3, k3, AlgDirect, 1000, PathValidFirst);
    c3.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(i3, k3, x, y, k, c3.c.divisorInverse); });
    Call<Wyq8u, 4> c4;
    c4.run(i4, k4, AlgDirect, 3000, PathValidFirst);
    c4.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(i4, k4, x, y, k, c4.c.divisorInverse); });
  }
}

// Ties to even and saturation, on the integer filter (16 wide, kernel 3 wide) and the fallback (15 wide).
TEST(ConvValid8u, TiesAndSaturation) {
  for (int32_t dw : {15, 16}) {
    SCOPED_TRACE(testing::Message() << "dstWidth " << dw);
    // A 3 x 1 kernel (0, 0, 1) passes image column x + 2 through; with divisor 4 the sums 10 and 14 give 2
    // and 4, with divisor 3 a sum of 10 gives 3; 255s with a 3 x 3 kernel of ones and divisor 9 give 255.
    Img<Wyq8u> im(dw + 2, 1, 1), ker(3, 1, 1);
    im.fill([](int32_t x, int32_t, int32_t) { return static_cast<Wyq8u>(x % 2 ? 10 : 14); });
    ker.fill([](int32_t x, int32_t, int32_t) { return static_cast<Wyq8u>(x == 0 ? 1 : 0); });
    for (int32_t d : {4, 3}) {
      Call<Wyq8u, 1> call;
      call.run(im, ker, AlgAuto, d, PathValidFirst);
      call.expect([&](int32_t x, int32_t, int32_t) {
        const int32_t s = (x + 2) % 2 ? 10 : 14;
        return static_cast<Wyq8u>(d == 4 ? (s == 10 ? 2 : 4) : (s == 10 ? 3 : 5));
      });
    }
    Img<Wyq8u> full(dw + 2, 3, 1), ones(3, 3, 1);
    full.fill([](int32_t, int32_t, int32_t) { return Wyq8u{255}; });
    ones.fill([](int32_t, int32_t, int32_t) { return Wyq8u{1}; });
    for (int32_t d : {9, 8, -1}) {
      Call<Wyq8u, 1> call;
      call.run(full, ones, AlgAuto, d, PathValidFirst);
      call.expect([&](int32_t, int32_t, int32_t) { return static_cast<Wyq8u>(d > 0 ? 255 : 0); });
    }
  }
}

// Kernels of more than 33,025 pixels: sums past 2^31, which 32-bit accumulators would wrap. The integer
// forms equal the exact quotient (the filter's shift for a power of two); the float row accumulators
// (one channel past the filter, narrow three- and four-channel rows) add f(R) row by row.
template <int Ch>
void wideSums(int32_t iw, int32_t ih, int32_t kw, int32_t kh, int32_t divisor, bool floatRows) {
  SCOPED_TRACE(testing::Message() << Ch << " channels, kernel " << kw << "x" << kh << " divisor " << divisor);
  wyq::test::Rng rng(static_cast<uint64_t>(kw * 7 + Ch));
  Img<Wyq8u> im(iw, ih, Ch, 3), ker(kw, kh, Ch);
  im.random(rng, 240, 255);
  ker.random(rng, 240, 255);
  Call<Wyq8u, Ch> call;
  call.run(im, ker, AlgDirect, divisor, PathValidFirst);
  ASSERT_EQ(call.c.accBytes, 8);
  ASSERT_EQ(call.status, StatusOk);
  const float dinv = call.c.divisorInverse;
  const bool shift = !floatRows && Ch == 1 && (divisor & (divisor - 1)) == 0;
  call.expect([&](int32_t x, int32_t y, int32_t k) -> Wyq8u {
    if (floatRows) {
      float acc = 0.0f;
      for (int32_t r = 0; r < kh; ++r) {
        int64_t R = 0;
        for (int32_t i = 0; i < kw; ++i) R += int64_t{im.get(x + i, y + r, k)} * ker.get(kw - 1 - i, kh - 1 - r, k);
        acc = acc + static_cast<float>(R);
      }
      return finish<Wyq8u>(acc, dinv);
    }
    const int64_t s = exactSum(im, ker, x, y, k);
    EXPECT_GT(s, int64_t{2147483647});
    if (shift) return static_cast<Wyq8u>(std::fmin(255.0, nearestEven(static_cast<double>(s) / divisor)));
    return exactResult(im, ker, x, y, k, dinv);
  });
}

TEST(ConvValid8u, SumsPast32Bits) {
  wideSums<1>(215, 200, 200, 200, 16777216, false);  // the filter, shift 24
  wideSums<1>(215, 200, 200, 200, 10000000, false);  // the filter, scale
  wideSums<1>(214, 200, 200, 200, 10000000, true);   // 15 wide: the float row accumulator
  wideSums<3>(211, 200, 200, 200, 10000000, false);  // dstWidth + kernelWidth 212: integer rows
  wideSums<4>(211, 200, 200, 200, 10000000, false);
  wideSums<3>(10, 3400, 10, 3400, 10000000, true);   // 1 + 10 below 12: float rows
  wideSums<4>(10, 3400, 10, 3400, 10000000, true);
  // 2^31 - 1 reaches the filter as 2^31 through its single-precision inverse and is held at the int32
  // limit: sums near 2.4e9 give 1 (a wrapped divisor of -2^31 would give 0).
  wideSums<1>(215, 200, 200, 200, 2147483647, false);
}

}  // namespace
