// Direct valid-shape convolution of 16s images: the one-channel general-filter route, the one-channel
// large-kernel path and the three- and four-channel row kernels with the last destination row's order.
// Small data are checked against the exact quotient; data whose float partial sums pass 2^24 (and then
// cancel, so that rounding shows in the result) against a model of the fixed addition orders.
#include <xmmintrin.h>

#include "valid_support.h"

using namespace convtest;

namespace {

float pairF(int32_t p, int32_t q) { return static_cast<float>(static_cast<double>(int64_t{p} + q)); }

// One row-kernel call on one value: the image from pixel x0 of row iy, kernel row kr, a call `width`
// pixels wide (which picks the three-channel form).
template <int Ch>
float callValue(float old, Img<Wyq16s>& im, Img<Wyq16s>& ker, int32_t x0, int32_t iy, int32_t kr, int32_t k,
                int32_t width) {
  const int32_t kw = ker.w;
  auto p = [&](int32_t t) { return int32_t{im.get(x0 + t, iy, k)} * int32_t{ker.get(kw - 1 - t, kr, k)}; };
  const int32_t full = kw / 4 * 4;
  if (Ch == 3 && width + kw < 12) {
    float L = 0.0f;
    for (int32_t t = 0; t < full; t += 4) L = (L + pairF(p(t), p(t + 1))) + pairF(p(t + 2), p(t + 3));
    for (int32_t t = full; t < kw; ++t) L = L + static_cast<float>(p(t));
    return old + L;
  }
  for (int32_t t = 0; t < full; t += 4) old = (old + pairF(p(t), p(t + 1))) + pairF(p(t + 2), p(t + 3));
  const int32_t n = kw - full;
  if (n >= 2) old = old + pairF(p(full), p(full + 1));
  if (n == 1) old = old + static_cast<float>(p(full));
  if (n == 3) old = old + static_cast<float>(p(full + 2));
  return old;
}

// The destination value by the row schedule: kernel rows kh-1 .. 0 from the cleared accumulator, the last
// destination row in its own order.
template <int Ch>
Wyq16s model(Img<Wyq16s>& im, Img<Wyq16s>& ker, int32_t x, int32_t y, int32_t k, int32_t dw, int32_t dh,
             float dinv) {
  const int32_t kh = ker.h, kw = ker.w;
  float acc = 0.0f;
  if (y + 1 < dh) {
    for (int32_t r = 0; r < kh; ++r) acc = callValue<Ch>(acc, im, ker, x, y + r, kh - 1 - r, k, dw);
  } else if (Ch == 3) {
    for (int32_t r = 0; r + 1 < kh; ++r) acc = callValue<Ch>(acc, im, ker, x, y + r, kh - 1 - r, k, dw);
    acc = callValue<Ch>(acc, im, ker, x, y + kh - 1, 0, k, x == dw - 1 ? 1 : dw - 1);
  } else {
    if (x == dw - 1) {
      for (int32_t m = 0; m < kw; ++m)
        acc = acc + static_cast<float>(int32_t{im.get(x + m, y + kh - 1, k)} * ker.get(kw - 1 - m, 0, k));
    } else {
      acc = callValue<Ch>(0.0f, im, ker, x, y + kh - 1, 0, k, dw - 1);
    }
    for (int32_t r = 0; r + 1 < kh; ++r) acc = callValue<Ch>(acc, im, ker, x, y + r, kh - 1 - r, k, dw);
  }
  return finish<Wyq16s>(acc, dinv);
}

// The one-channel large-kernel row sum: four partial sums over blocks of 16 taps, the tail by the bits of
// kernelWidth mod 16.
float modelRowC1(Img<Wyq16s>& im, Img<Wyq16s>& ker, int32_t x, int32_t iy, int32_t kr) {
  const int32_t kw = ker.w;
  auto p = [&](int32_t j) { return int32_t{im.get(x + j, iy, 0)} * int32_t{ker.get(kw - 1 - j, kr, 0)}; };
  auto q = [&](int32_t j) { return pairF(p(j), p(j + 1)); };
  float P[4] = {0, 0, 0, 0};
  int32_t j = 0;
  for (; kw - j >= 16; j += 16)
    for (int32_t i = 0; i < 4; ++i) P[i] = (P[i] + q(j + 2 * i)) + q(j + 8 + 2 * i);
  if ((kw - j) >= 8) {
    for (int32_t i = 0; i < 4; ++i) P[i] = P[i] + q(j + 2 * i);
    j += 8;
  }
  if ((kw - j) >= 4) {
    P[0] = P[0] + q(j);
    P[1] = P[1] + q(j + 2);
    j += 4;
  }
  if ((kw - j) >= 2) {
    P[0] = P[0] + q(j);
    j += 2;
  }
  if (kw - j == 1) P[0] = P[0] + static_cast<float>(p(j));
  return (P[0] + P[2]) + (P[1] + P[3]);
}

// Image rows all alike and kernel rows alternating A, -A: large partial sums that cancel exactly, so what
// is left is the rounding of the additions in their order.
void cancelling(Img<Wyq16s>& im, Img<Wyq16s>& ker, wyq::test::Rng& rng) {
  Img<Wyq16s> row(im.w, 1, im.ch), a(ker.w, 1, ker.ch);
  row.random(rng, -32768, 32767);
  a.random(rng, -32767, 32767);
  im.fill([&](int32_t x, int32_t, int32_t k) { return row.get(x, 0, k); });
  ker.fill([&](int32_t x, int32_t y, int32_t k) {
    return static_cast<Wyq16s>((y % 2 ? -1 : 1) * a.get(x, 0, k));
  });
}

template <int Ch>
void sweepRows(bool large, int seed) {
  wyq::test::Rng rng(static_cast<uint64_t>(seed));
  int32_t rounded = 0;  // values where the orders leave the exact quotient: the data reach the rounding
  for (int32_t kh = 1; kh <= 4; ++kh)
    for (int32_t kw = 1; kw <= 23; kw += (kw < 10 ? 1 : 6))
      for (int32_t dw = 1; dw <= 14; dw += (dw < 10 ? 1 : 4))
        for (int32_t dh : {1, 2}) {
          SCOPED_TRACE(testing::Message() << "kernel " << kw << "x" << kh << " dst " << dw << "x" << dh);
          Img<Wyq16s> im(dw + kw - 1, dh + kh - 1, Ch, 2 * (dw % 3), 2 * (kw % 3)), ker(kw, kh, Ch, 2);
          if (large) {
            cancelling(im, ker, rng);
          } else {
            im.random(rng, -100, 100);
            ker.random(rng, -100, 100);
          }
          const int32_t divisor = large ? 1 : 3;
          Call<Wyq16s, Ch> call;
          call.run(im, ker, AlgDirect, divisor, PathValidFirst, 4, 2, static_cast<size_t>(kw));
          ASSERT_EQ(call.status, StatusOk);
          const float dinv = call.c.divisorInverse;
          call.expect([&](int32_t x, int32_t y, int32_t k) {
            const Wyq16s m = model<Ch>(im, ker, x, y, k, dw, dh, dinv);
            if (m != exactResult(im, ker, x, y, k, dinv)) ++rounded;
            return m;
          });
          if (testing::Test::HasFatalFailure()) return;
        }
  if (large) EXPECT_GT(rounded, 100);
  else EXPECT_EQ(rounded, 0);
}

TEST(ConvValid16s, RowKernelsExact) {
  sweepRows<3>(false, 1);
  sweepRows<4>(false, 2);
}

TEST(ConvValid16s, RowKernelOrders) {
  sweepRows<3>(true, 3);
  sweepRows<4>(true, 4);
}

// A pair of -32768 products contributes 2^31 (one past the int32 range) exactly.
TEST(ConvValid16s, PairOfMostNegative) {
  for (int32_t kw : {2, 4}) {
    Img<Wyq16s> im(kw + 15, 1, 4), ker(kw, 1, 4);
    im.fill([](int32_t, int32_t, int32_t) { return Wyq16s{-32768}; });
    ker.fill([](int32_t, int32_t, int32_t) { return Wyq16s{-32768}; });
    Call<Wyq16s, 4> call;
    call.run(im, ker, AlgDirect, 1 << 18, PathValidFirst);
    call.expect([&](int32_t, int32_t, int32_t) { return static_cast<Wyq16s>(kw * 4096); });  // kw 2^30 / 2^18
    Call<Wyq16s, 4> sat;
    sat.run(im, ker, AlgDirect, -(1 << 14), PathValidFirst);
    sat.expect([&](int32_t, int32_t, int32_t) { return Wyq16s{-32768}; });
  }
}

// The general filter with the kernel scaled by divisorInverse (powers of two keep it exact) and the
// large-kernel path, exact on small data; the large-kernel path by its order on cancelling data, with
// image rows at even and odd addresses alike.
TEST(ConvValid16s, OneChannel) {
  wyq::test::Rng rng(9);
  struct Case {
    Size2D image, kernel;
    int32_t path;
  };
  const Case cases[] = {{{20, 9}, {5, 3}, PathValidFirst},  {{9, 9}, {1, 1}, PathValidFirst},
                        {{30, 4}, {19, 4}, PathValidFirst}, {{28, 28}, {20, 20}, PathValidLast},
                        {{40, 3}, {33, 3}, PathValidFirst}, {{420, 2}, {410, 1}, PathValidLast}};
  for (const Case& t : cases)
    for (int32_t d : {1, 2, -1, 4}) {
      SCOPED_TRACE(testing::Message() << t.kernel.width << "x" << t.kernel.height << " divisor " << d);
      Img<Wyq16s> im(t.image.width, t.image.height, 1, 6, 2), ker(t.kernel.width, t.kernel.height, 1, 2);
      im.random(rng, -150, 150);  // sums below 2^24
      ker.random(rng, -150, 150);
      Call<Wyq16s, 1> call;
      call.run(im, ker, AlgAuto, d, t.path, 8, 0, 5);
      ASSERT_EQ(call.status, StatusOk);
      call.expect([&](int32_t x, int32_t y, int32_t k) { return exactResult(im, ker, x, y, k, 1.0f / d); });
    }
  int32_t rounded = 0;  // values the orders take off the exact quotient
  for (int32_t kw = 200; kw < 216; ++kw)
    for (int32_t dw : {1, 4, 9}) {
      SCOPED_TRACE(testing::Message() << "kernel " << kw << "x2 dstWidth " << dw);
      // Kernel row 1 the negated row 0 but for one tap: the two row sums nearly cancel, and what is left
      // shows how each row was grouped.
      Img<Wyq16s> even(kw + dw - 1, 3, 1, 2, 0), odd(kw + dw - 1, 3, 1, 2, 1), ker(kw, 2, 1);
      cancelling(even, ker, rng);
      const Wyq16s t = ker.get(kw / 2, 1, 0);
      ker.set(kw / 2, 1, 0, static_cast<Wyq16s>(t > 0 ? t - 200 : t + 200));
      odd.fill([&](int32_t x, int32_t y, int32_t k) { return even.get(x, y, k); });
      for (Img<Wyq16s>* im : {&even, &odd}) {
        Call<Wyq16s, 1> call;
        call.run(*im, ker, AlgAuto, 256, PathValidLast);
        call.expect([&](int32_t x, int32_t y, int32_t k) {
          const float s = modelRowC1(*im, ker, x, y, 1) + 0.0f;
          const Wyq16s m = finish<Wyq16s>(s + modelRowC1(*im, ker, x, y + 1, 0), 1.0f / 256);
          if (m != exactResult(*im, ker, x, y, k, 1.0f / 256)) ++rounded;
          return m;
        });
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  EXPECT_GT(rounded, 100);
}

// Integer results are the same under every rounding field, and the caller's MXCSR is left as it was.
TEST(ConvValid16s, CallerRoundingField) {
  wyq::test::Rng rng(11);
  Img<Wyq16s> im(40, 4, 1), ker(5, 3, 1), im4(12, 4, 4), ker4(3, 2, 4), big(420, 2, 1), bigK(410, 1, 1);
  Img<Wyq8u> im8(30, 5, 3), ker8(5, 3, 3), im81(30, 5, 1), ker81(5, 3, 1);
  for (auto* m : {&im, &ker, &im4, &ker4, &big, &bigK}) m->random(rng, -3000, 3000);
  for (auto* m : {&im8, &ker8, &im81, &ker81}) m->random(rng, 0, 255);
  auto runAll = [&]() {
    std::vector<std::vector<unsigned char>> out;
    Call<Wyq16s, 1> a;
    a.run(im, ker, AlgAuto, 7, PathValidFirst);
    out.push_back(a.dst.bytes);
    Call<Wyq16s, 4> b;
    b.run(im4, ker4, AlgAuto, 7, PathValidFirst);
    out.push_back(b.dst.bytes);
    Call<Wyq16s, 1> c;
    c.run(big, bigK, AlgAuto, 7, PathValidLast);
    out.push_back(c.dst.bytes);
    Call<Wyq8u, 3> d;
    d.run(im8, ker8, AlgAuto, 7, PathValidFirst);
    out.push_back(d.dst.bytes);
    Call<Wyq8u, 1> e;
    e.run(im81, ker81, AlgAuto, 7, PathValidFirst);
    out.push_back(e.dst.bytes);
    return out;
  };
  const auto want = runAll();
  const unsigned saved = _mm_getcsr();
  for (unsigned field : {0x2000u, 0x4000u, 0x6000u}) {
    const unsigned word = (saved & ~0x6000u) | field;
    _mm_setcsr(word);
    const auto got = runAll();
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_EQ(after & ~0x3Fu, word & ~0x3Fu) << "rounding field " << field;
    EXPECT_TRUE(got == want) << "rounding field " << field;
  }
}

}  // namespace
