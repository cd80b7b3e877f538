// The worked values of the pipelines: rounding and saturation boundaries, the Low wrap and its truncated
// reciprocal, the summation orders that show in the stored value, and the block splits of the 32f
// three-channel passes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vision/pipeline/harness.h"

namespace wyq::test::pipe {
namespace {

// One source row through a one-channel (or three-channel) row pipeline, with an ample work buffer.
template <class D, class F>
std::vector<D> runRow(int width, int ch, F call) {
  std::vector<D> out(static_cast<size_t>(width) * ch);
  D* rows[1] = {out.data()};
  std::vector<Wyq8u> buf(1 << 16);
  EXPECT_EQ(call(rows, buf.data()), StatusOk);
  return out;
}

TEST(FilterPipelineWorked, EightBitRowsRoundTiesToEvenAndSaturate) {
  struct Case {
    std::vector<int16_t> k;
    Wyq8u pixel;
    int divisor;
    int16_t want;
  };
  const Case cases[] = {
      {{0, 3, 0}, 1, 2, 2},        {{0, 5, 0}, 1, 2, 2},          {{0, -3, 0}, 1, 2, -2},
      {{0, 41, 0}, 1, 41, 1},      {{-32768, 0, 0}, 1, -1, 32767}, {{32767, 32767, 32767}, 255, 1, 32767},
      {{-32768, -32768, -32768}, 255, 1, -32768}, {{1, 1, 1}, 100, 3, 100},
  };
  for (const Case& c : cases)
    for (int w : {1, 2, 3, 20}) {
      std::vector<Wyq8u> src(w, c.pixel);
      const auto out = runRow<Wyq16s>(w, 1, [&](Wyq16s* const* d, Wyq8u* b) {
        return wyqiFilterRowBorderPipeline_8u16s_C1R(src.data(), w, d, Size2D{w, 1}, c.k.data(), 3, 1, BorderRepl, 0,
                                                     c.divisor, b);
      });
      for (int x = 0; x < w; ++x) EXPECT_EQ(out[x], c.want) << "w " << w << " x " << x << " divisor " << c.divisor;
    }
}

TEST(FilterPipelineWorked, WideSumsAreFormedExactly) {
  // 300 taps of 32767 over pixels of 255: S = 2506747500 leaves 32 bits and must saturate high, not wrap.
  const int n = 300, w = 310;
  std::vector<int16_t> k(n, 32767);
  std::vector<Wyq8u> px(w, 255);
  auto out = runRow<Wyq16s>(w, 1, [&](Wyq16s* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_8u16s_C1R(px.data(), w, d, Size2D{w, 1}, k.data(), n, 150, BorderRepl, 0, 1, b);
  });
  EXPECT_EQ(out, std::vector<Wyq16s>(w, 32767));
  // Eight taps of 32767 over -32768 on rows wide enough for the blocked integer path: each sum of four
  // products is -4294836224, beyond 32 bits.
  std::vector<int16_t> k8(8, 32767);
  for (int width : {8 + 15, 8 + 16, 40}) {
    std::vector<Wyq16s> s16(width, -32768);
    out = runRow<Wyq16s>(width, 1, [&](Wyq16s* const* d, Wyq8u* b) {
      return wyqiFilterRowBorderPipeline_16s_C1R(s16.data(), 2 * width, d, Size2D{width, 1}, k8.data(), 8, 3,
                                                 BorderRepl, 0, 7, b);
    });
    EXPECT_EQ(out, std::vector<Wyq16s>(width, -32768)) << width;
  }
}

TEST(FilterPipelineWorked, SixteenSignedRows) {
  // (1, 2, 1) / 2 on (1, 0, 1, 1, 0), replicate: sums 3, 2, 3, 3, 1 halved, ties to even at the edges too.
  const std::vector<Wyq16s> src = {1, 0, 1, 1, 0};
  const int16_t k[] = {1, 2, 1};
  auto out = runRow<Wyq16s>(5, 1, [&](Wyq16s* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_16s_C1R(src.data(), 10, d, Size2D{5, 1}, k, 3, 1, BorderRepl, 0, 2, b);
  });
  EXPECT_EQ(out, (std::vector<Wyq16s>{2, 1, 2, 2, 0}));
  // A row of -16384 with divisor -1 gives 32767 everywhere; taps 32767, 0, 32767 at divisor 1 on -32768.
  const std::vector<Wyq16s> low(8, -16384), min(8, -32768);
  out = runRow<Wyq16s>(8, 1, [&](Wyq16s* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_16s_C1R(low.data(), 16, d, Size2D{8, 1}, k, 3, 1, BorderRepl, 0, -1, b);
  });
  EXPECT_EQ(out, std::vector<Wyq16s>(8, 32767));
  const int16_t wide[] = {32767, 0, 32767};
  out = runRow<Wyq16s>(8, 1, [&](Wyq16s* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_16s_C1R(min.data(), 16, d, Size2D{8, 1}, wide, 3, 1, BorderRepl, 0, 1, b);
  });
  EXPECT_EQ(out, std::vector<Wyq16s>(8, -32768));
}

TEST(FilterPipelineWorked, LowRowsWrapAndTruncate) {
  // Divisor 1 stores the sum modulo 2^16; divisor 3 (r14 = 5461) gives 3 -> 0, 6 -> 1, -3 -> -1.
  struct Case {
    int16_t tap;
    Wyq16s pixel;
    int divisor;
    Wyq16s want;
  };
  const Case cases[] = {{2, 20000, 1, -25536}, {1, 3, 3, 0}, {1, 6, 3, 1}, {1, -3, 3, -1}, {1, -6, 3, -2},
                        {1, 9, 3, 2},          {1, 100, 16385, 0}, {1, -32768, -1, 32767}, {1, -1, 2, -1},
                        {1, 1, 2, 0},          {1, 16384, 16384, 1}};
  for (const Case& c : cases)
    for (int w : {1, 4, 40}) {
      std::vector<Wyq16s> src(w, c.pixel);
      const auto out = runRow<Wyq16s>(w, 1, [&](Wyq16s* const* d, Wyq8u* b) {
        return wyqiFilterRowBorderPipeline_Low_16s_C1R(src.data(), 2 * w, d, Size2D{w, 1}, &c.tap, 1, 0, BorderRepl,
                                                       0, c.divisor, b);
      });
      EXPECT_EQ(out, std::vector<Wyq16s>(w, c.want)) << c.pixel << " / " << c.divisor;
    }
  // The shift case (width 11 and up) and the general pass (width 10, or the word 0x11) agree: 220 >> 4 = 13
  // at output 0 of 10, 20, 30, ..., and a row of 2048 wraps its sum 32768 to -2048 at every output.
  const int16_t g[] = {1, 4, 6, 4, 1};
  for (int w : {10, 11, 12, 30})
    for (uint32_t word : {1u, 0x11u}) {
      std::vector<Wyq16s> ramp(w), flat(w, 2048);
      for (int x = 0; x < w; ++x) ramp[x] = static_cast<Wyq16s>(10 * (x + 1));
      auto out = runRow<Wyq16s>(w, 1, [&](Wyq16s* const* d, Wyq8u* b) {
        return wyqiFilterRowBorderPipeline_Low_16s_C1R(ramp.data(), 2 * w, d, Size2D{w, 1}, g, 5, 2,
                                                       static_cast<BorderWord>(word), 0, 16, b);
      });
      EXPECT_EQ(out[0], 13) << w;
      EXPECT_EQ(out[w - 1], (10 * (w - 2) + 4 * 10 * (w - 1) + 11 * 10 * w) >> 4) << w;
      out = runRow<Wyq16s>(w, 1, [&](Wyq16s* const* d, Wyq8u* b) {
        return wyqiFilterRowBorderPipeline_Low_16s_C1R(flat.data(), 2 * w, d, Size2D{w, 1}, g, 5, 2,
                                                       static_cast<BorderWord>(word), 0, 16, b);
      });
      EXPECT_EQ(out, std::vector<Wyq16s>(w, -2048)) << w;
    }
}

TEST(FilterPipelineWorked, SixteenUnsignedRowsTruncateInTheirOrder) {
  struct Case {
    std::vector<uint16_t> k, px;
    int ch, divisor;
    uint16_t want;
  };
  const Case cases[] = {
      // Eight taps sum in blocks (the tap order would give 43939); four taps on three channels (1261).
      {{4095, 7, 32768, 32768, 3, 1, 1, 4095}, {40000, 3, 65534, 12345, 999, 1, 3, 40000}, 1, 65535, 43938},
      {{65535, 7, 1, 255}, {999, 65534, 65534, 65535}, 3, 65535, 1262},
      {std::vector<uint16_t>(5, 65535), std::vector<uint16_t>(5, 65535), 1, 1 << 20, 20479},
      {std::vector<uint16_t>(3, 65535), std::vector<uint16_t>(3, 65535), 1, 1 << 20, 12287},
      {std::vector<uint16_t>(5, 65535), std::vector<uint16_t>(5, 65535), 3, 1 << 20, 20479},
      {{0, 1, 0}, {41, 41, 41}, 1, 41, 0},
      {{0, 2, 0}, {41, 41, 41}, 1, 41, 1},
      {{40000}, {1}, 1, 10000, 4},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.k.size());
    // One output whose window is the given pixels: the row itself with anchor 0 and width n.
    std::vector<Wyq16u> src;
    for (uint16_t p : c.px)
      for (int i = 0; i < c.ch; ++i) src.push_back(p);
    const auto out = runRow<Wyq16u>(n, c.ch, [&](Wyq16u* const* d, Wyq8u* b) {
      const Wyq16u v3[3] = {0, 0, 0};
      return c.ch == 1 ? wyqiFilterRowBorderPipeline_16u_C1R(src.data(), 2 * n, d, Size2D{n, 1}, c.k.data(), n, 0,
                                                             BorderRepl, 0, c.divisor, b)
                       : wyqiFilterRowBorderPipeline_16u_C3R(src.data(), 6 * n, d, Size2D{n, 1}, c.k.data(), n, 0,
                                                             BorderRepl, v3, c.divisor, b);
    });
    for (int i = 0; i < c.ch; ++i) EXPECT_EQ(out[i], c.want) << "n " << n;
  }
}

TEST(FilterPipelineWorked, SinglePrecisionRows) {
  // (1, 2, 1), replicate, anchor 1: 3 s0 + s1 and s[w-2] + 3 s[w-1] on the whole-image path (19) and the
  // per-row path (18); mirror with repetition at the dispatcher is replicate for three taps (internal).
  const float k3[] = {1, 2, 1}, k5[] = {1, 4, 6, 4, 1};
  for (int w : {18, 19}) {
    std::vector<float> s(w);
    for (int x = 0; x < w; ++x) s[x] = static_cast<float>(x * x % 7 + 1);
    auto out = runRow<float>(w, 1, [&](Wyq32f* const* d, Wyq8u* b) {
      return wyqiFilterRowBorderPipeline_32f_C1R(s.data(), 4 * w, d, Size2D{w, 1}, k3, 3, 1, BorderRepl, 0, b);
    });
    EXPECT_EQ(out[0], 3 * s[0] + s[1]);
    EXPECT_EQ(out[w - 1], s[w - 2] + 3 * s[w - 1]);
  }
  std::vector<float> s(20);
  for (int x = 0; x < 20; ++x) s[x] = static_cast<float>(x % 5 + 2);
  auto out = runRow<float>(20, 1, [&](Wyq32f* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_32f_C1R(s.data(), 80, d, Size2D{20, 1}, k5, 5, 2, BorderMirr, 0, b);
  });
  EXPECT_EQ(out[0], 6 * s[0] + 8 * s[1] + 2 * s[2]);
  // Constant border at anchor 0: the last two outputs take the value, the first none.
  const float kc[] = {2, 3, 5}, v = 7;
  out = runRow<float>(20, 1, [&](Wyq32f* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_32f_C1R(s.data(), 80, d, Size2D{20, 1}, kc, 3, 0, BorderConst, v, b);
  });
  EXPECT_EQ(out[0], 2 * s[0] + 3 * s[1] + 5 * s[2]);
  EXPECT_EQ(out[18], 2 * s[18] + 3 * s[19] + 5 * v);
  EXPECT_EQ(out[19], 2 * s[19] + 3 * v + 5 * v);
  // One tap scales the row; 30 taps on 33 pixels write the 33 pixels only.
  const float one = -0.5f;
  out = runRow<float>(20, 1, [&](Wyq32f* const* d, Wyq8u* b) {
    return wyqiFilterRowBorderPipeline_32f_C1R(s.data(), 80, d, Size2D{20, 1}, &one, 1, 0, BorderRepl, 0, b);
  });
  for (int x = 0; x < 20; ++x) EXPECT_EQ(out[x], -0.5f * s[x]);
  RowShape sh{33, 2, 30, 11, BorderMirr};
  std::vector<float> k30(30);
  for (int j = 0; j < 30; ++j) k30[j] = 0.125f * (j % 7) - 0.25f;
  int32_t size = 0;
  ASSERT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R(Size2D{33, 2}, 30, &size), StatusOk);
  const float cv = 0;
  EXPECT_TRUE((checkRow<Wyq32f, 1, float, Wyq32f>(
      sh, size, &cv, 5, [](Rng& r) { return static_cast<float>(r.below(1000)) * 0.01f; },
      [&](const Wyq32f* src, int step, Wyq32f* const* d, Size2D roi, uint32_t b, Wyq8u* buf) {
        return wyqiFilterRowBorderPipeline_32f_C1R(src, step, d, roi, k30.data(), 30, 11, b, 0, buf);
      },
      [&](const std::vector<float>& win, Where, int) { return row32fC1(win, k30.data(), 30); })));
}

TEST(FilterPipelineWorked, ThreeChannelSinglePrecisionBlocksShowInTheLastBit) {
  // With taps (1, e, e), e = 2^-24, on a flat row of ones a block pixel sums (t0 + t1) + t2 = 1 and a single
  // pixel (t2 + t1) + t0 = 1 + 2^-23; for four taps (1, e, e, e) the block sum is 1 and the even/odd sum
  // (1 + e) + (e + e) = 1 + 2^-23.
  const float e = std::ldexp(1.0f, -24), big = 1.0f + std::ldexp(1.0f, -23);
  const float k3[] = {1, e, e}, k4[] = {1, e, e, e}, v3[3] = {1, 1, 1};
  struct Case {
    int w, n, a;
    std::vector<int> singles;  // the pixels that take the single formula
  };
  const Case cases[] = {{6, 3, 1, {}}, {7, 3, 1, {5}}, {10, 3, 1, {5, 6, 7, 8}}, {40, 4, 0, {36, 37, 38, 39}},
                        {40, 4, 1, {1, 2, 3, 36, 37, 38, 39, 0}}};
  for (const Case& c : cases) {
    std::vector<float> src(3 * c.w, 1.0f);
    const auto out = runRow<float>(c.w, 3, [&](Wyq32f* const* d, Wyq8u* b) {
      return wyqiFilterRowBorderPipeline_32f_C3R(src.data(), 12 * c.w, d, Size2D{c.w, 1}, c.n == 3 ? k3 : k4, c.n,
                                                 c.a, BorderRepl, v3, b);
    });
    for (int x = 0; x < c.w; ++x) {
      bool single = false;
      for (int s : c.singles) single = single || s == x;
      for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out[3 * x + ch], single ? big : 1.0f) << "w " << c.w << " x " << x;
    }
  }
}

// One column pipeline call over rows given as values per source row, every destination row compared.
template <class S, class D, class F>
std::vector<D> runColumn(const std::vector<std::vector<S>>& rows, int width, int height, F call) {
  std::vector<const S*> list;
  for (const auto& r : rows) list.push_back(r.data());
  std::vector<D> out(static_cast<size_t>(width) * height);
  std::vector<Wyq8u> buf(1 << 16);
  EXPECT_EQ(call(list.data(), out.data(), static_cast<int>(width * sizeof(D)), buf.data()), StatusOk);
  return out;
}

// 16s passes whose weights add up to 2^15 in magnitude or less hold every sum inside int32 and leave the
// clamp to the saturating store; with weights a little over 2^16 the largest sums pass 2^31, where the
// clamp comes first. Both on constant rows of the extremes, in the vector bodies (rows of 40 pixels) and at the edges:
// the row passes of three channels (3, 5, 7 taps) and of one (7 and 11 taps), the columns to 16s, 8u and
// 8s (3 taps plain and symmetric, 5, 7, 9).
TEST(FilterPipelineWorked, SumsPastInt32SaturateInEveryPass) {
  // 16384 + 16384, or 32767 + 32767 + 100 (sums of 32767 x 65634 > 2^31); sym: the two large ones at the ends.
  auto kernel = [](int n, bool over, bool sym) {
    std::vector<int16_t> k(n, 0);
    k[0] = over ? 32767 : 16384;
    k[sym ? n - 1 : 1] = over ? 32767 : 16384;
    if (over) k[sym ? 1 : n - 1] = 100;
    return k;
  };
  const int w = 40;
  for (bool over : {false, true})
    for (int16_t x : {int16_t{32767}, int16_t{-32768}}) {
      SCOPED_TRACE(testing::Message() << (over ? "past 2^16 in weights" : "2^15 in weights") << ", elements " << x);
      const Wyq16s want = x > 0 ? 32767 : -32768;
      for (int n : {3, 5, 7}) {
        const auto k = kernel(n, over, false);
        const std::vector<Wyq16s> src(w * 3, x);
        const Wyq16s bv[3] = {x, x, x};
        const auto out = runRow<Wyq16s>(w, 3, [&](Wyq16s* const* d, Wyq8u* b) {
          return wyqiFilterRowBorderPipeline_16s_C3R(src.data(), w * 6, d, Size2D{w, 1}, k.data(), n, n / 2, BorderRepl, bv, 1, b);
        });
        EXPECT_EQ(out, std::vector<Wyq16s>(w * 3, want)) << "three channels, " << n << " taps";
      }
      for (int n : {7, 11}) {
        const auto k = kernel(n, over, false);
        const std::vector<Wyq16s> src(w, x);
        const auto out = runRow<Wyq16s>(w, 1, [&](Wyq16s* const* d, Wyq8u* b) {
          return wyqiFilterRowBorderPipeline_16s_C1R(src.data(), w * 2, d, Size2D{w, 1}, k.data(), n, n / 2, BorderRepl, x, 1, b);
        });
        EXPECT_EQ(out, std::vector<Wyq16s>(w, want)) << "one channel, " << n << " taps";
      }
      for (int n : {3, 5, 7, 9})
        for (bool sym : {false, true}) {
          if (sym && n != 3) continue;
          const auto k = kernel(n, over, sym);
          const std::vector<std::vector<Wyq16s>> rows(n + 3, std::vector<Wyq16s>(w, x));
          const int h = 4;
          const auto a = runColumn<Wyq16s, Wyq16s>(rows, w, h, [&](const Wyq16s* const* s, Wyq16s* d, int step, Wyq8u* b) {
            return wyqiFilterColumnPipeline_16s_C1R(s, d, step, Size2D{w, h}, k.data(), n, 1, b);
          });
          const auto u = runColumn<Wyq16s, Wyq8u>(rows, w, h, [&](const Wyq16s* const* s, Wyq8u* d, int step, Wyq8u* b) {
            return wyqiFilterColumnPipeline_16s8u_C1R(s, d, step, Size2D{w, h}, k.data(), n, 1, b);
          });
          const auto v = runColumn<Wyq16s, Wyq8s>(rows, w, h, [&](const Wyq16s* const* s, Wyq8s* d, int step, Wyq8u* b) {
            return wyqiFilterColumnPipeline_16s8s_C1R(s, d, step, Size2D{w, h}, k.data(), n, 1, b);
          });
          EXPECT_EQ(a, std::vector<Wyq16s>(w * h, want)) << "columns to 16s, " << n << " taps" << (sym ? ", symmetric" : "");
          EXPECT_EQ(u, std::vector<Wyq8u>(w * h, x > 0 ? 255 : 0)) << "columns to 8u, " << n << " taps";
          EXPECT_EQ(v, std::vector<Wyq8s>(w * h, x > 0 ? 127 : -128)) << "columns to 8s, " << n << " taps";
        }
    }
}

TEST(FilterPipelineWorked, ColumnsToEightBits) {
  struct Case {
    std::vector<int16_t> k;
    int divisor;
    int16_t x0, x1, x2;
    int want8u, want8s;
  };
  const Case cases[] = {
      {{1, 2, 1}, 4, 10, 0, 0, 2, 2},   {{1, 2, 1}, 4, 6, 0, 0, 2, 2},     {{1, 2, 1}, 4, 2, 0, 0, 0, 0},
      {{1, 2, 1}, 4, 3, 0, 0, 1, 1},    {{0, 1, 0}, 1, 0, 300, 0, 255, 127}, {{0, 1, 0}, 1, 0, -300, 0, 0, -128},
      {{0, 1, 0}, -2, 0, 257, 0, 0, -128}, {{0, 1, 0}, -1, 0, 5, 0, 0, -5}, {{1, 2, 1}, 4, 100, 100, 100, 100, 100},
      {{32767, 32767, 32767}, 1, 32767, 32767, 32767, 255, 127}, {{32767, 32767, 32767}, 3, -32768, -32768, -32768, 0, -128},
      {{0, 0, 1}, 1, 1, 2, 3, 3, 3},    {{1, 0, 0}, 1, 1, 2, 3, 1, 1},
  };
  for (const Case& c : cases) {
    // Four destination rows over the same three values repeated, so that rows after the first (the
    // symmetric form) see the same window.
    std::vector<std::vector<Wyq16s>> rows;
    const int16_t cycle[3] = {c.x0, c.x1, c.x2};
    std::vector<int16_t> order = {0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i) rows.push_back(std::vector<Wyq16s>(7, cycle[i % 3]));
    // Row y uses entries y .. y + 2: rows 0 and 3 see (x0, x1, x2).
    const auto u = runColumn<Wyq16s, Wyq8u>(rows, 7, 4, [&](const Wyq16s* const* s, Wyq8u* d, int step, Wyq8u* b) {
      return wyqiFilterColumnPipeline_16s8u_C1R(s, d, step, Size2D{7, 4}, c.k.data(), 3, c.divisor, b);
    });
    const auto v = runColumn<Wyq16s, Wyq8s>(rows, 7, 4, [&](const Wyq16s* const* s, Wyq8s* d, int step, Wyq8u* b) {
      return wyqiFilterColumnPipeline_16s8s_C1R(s, d, step, Size2D{7, 4}, c.k.data(), 3, c.divisor, b);
    });
    for (int y : {0, 3})
      for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(u[y * 7 + x], c.want8u) << "row " << y << " " << c.x0 << " " << c.x1 << " " << c.x2;
        EXPECT_EQ(v[y * 7 + x], c.want8s) << "row " << y << " " << c.x0 << " " << c.x1 << " " << c.x2;
      }
  }
}

TEST(FilterPipelineWorked, ColumnsOfSixteenBits) {
  auto col16 = [](std::vector<int16_t> k, int d, std::vector<int16_t> xs, bool low) {
    std::vector<std::vector<Wyq16s>> rows;
    for (int16_t x : xs) rows.push_back(std::vector<Wyq16s>(9, x));
    const int n = static_cast<int>(k.size()), h = static_cast<int>(xs.size()) - n + 1;
    auto out = runColumn<Wyq16s, Wyq16s>(rows, 9, h, [&](const Wyq16s* const* s, Wyq16s* dst, int step, Wyq8u* b) {
      return (low ? wyqiFilterColumnPipeline_Low_16s_C1R : wyqiFilterColumnPipeline_16s_C1R)(s, dst, step, Size2D{9, h},
                                                                                           k.data(), n, d, b);
    });
    return out[0];
  };
  EXPECT_EQ(col16({1, 2, 1}, 4, {10, 11, 13}, false), 11);
  EXPECT_EQ(col16({1, 2, 1}, 4, {10, 11, 12}, false), 11);
  EXPECT_EQ(col16({1, 0, 1}, 2, {1, 0, 0}, false), 0);
  EXPECT_EQ(col16({1, 0, 1}, 2, {3, 0, 0}, false), 2);
  EXPECT_EQ(col16({1, 0, 1}, -2, {4, 0, 4}, false), -4);
  EXPECT_EQ(col16({32767, 32767, 32767}, 1, {-32768, -32768, -32768}, false), -32768);
  EXPECT_EQ(col16({30000, 30000, 0}, 1, {32767, 32767, 32767}, false), 32767);
  EXPECT_EQ(col16({1, 1, 1}, 1, {20000, 20000, 20000}, true), -5536);
  for (auto [s, want] : {std::pair{3, 0}, {6, 1}, {9, 2}, {-3, -1}, {-6, -2}})
    EXPECT_EQ(col16({1, 0, 0}, 3, {static_cast<int16_t>(s), 0, 0}, true), want) << s;
  EXPECT_EQ(col16({1, 0, 0}, 16385, {30000, 0, 0}, true), 0);
  EXPECT_EQ(col16({1, 0, 0}, 16384, {-30000, 0, 0}, true), -2);
  EXPECT_EQ(col16({1, 0, 0}, -1, {-32768, 0, 0}, true), 32767);
  EXPECT_EQ(col16({1, 4, 6, 4, 1}, 16, {16, 16, 16, 16, 16, 16, 16}, true), 16);
  EXPECT_EQ(col16({1, 4, 6, 4, 1}, 16, {-1, -1, -1, -1, -1, -1, -1}, true), -1);
  EXPECT_EQ(col16({1, 4, 6, 4, 1}, 16, {2048, 2048, 2048, 2048, 2048, 2048, 2048}, true), -2048);
  EXPECT_EQ(col16({1, 4, 6, 4, 1}, 16, {2048, 2048, 2048, 2048, 2048}, true), -2048);  // general kernel, height 1
}

TEST(FilterPipelineWorked, LowShiftColumnsAtTheSizeThreshold) {
  // 262144 values take the small variant, 262145 the big one: the same values either way.
  const int16_t k[] = {1, 4, 6, 4, 1};
  for (auto [w, height] : {std::pair{65536, 4}, {52429, 5}}) {
    {
      std::vector<std::vector<Wyq16s>> rows;
      Rng rng(static_cast<uint64_t>(w));
      for (int i = 0; i < height + 4; ++i) {
        rows.emplace_back(w);
        for (auto& e : rows.back()) e = static_cast<Wyq16s>(rng.next());
      }
      const auto out = runColumn<Wyq16s, Wyq16s>(rows, w, height, [&](const Wyq16s* const* s, Wyq16s* d, int step, Wyq8u* b) {
        return wyqiFilterColumnPipeline_Low_16s_C1R(s, d, step, Size2D{w, height}, k, 5, 16, b);
      });
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; x += 97) {
          long long S = 0;
          for (int j = 0; j < 5; ++j) S += k[j] * static_cast<long long>(rows[y + j][x]);
          ASSERT_EQ(out[static_cast<size_t>(y) * w + x], lowOf(S, 16));
        }
    }
  }
}

TEST(FilterPipelineWorked, SixteenUnsignedColumns) {
  auto col = [](std::vector<uint16_t> k, int d, std::vector<uint16_t> xs) {
    std::vector<std::vector<Wyq16u>> rows;
    for (uint16_t x : xs) rows.push_back(std::vector<Wyq16u>(5, x));
    const int n = static_cast<int>(k.size());
    return runColumn<Wyq16u, Wyq16u>(rows, 5, 1, [&](const Wyq16u* const* s, Wyq16u* dst, int step, Wyq8u* b) {
      return wyqiFilterColumnPipeline_16u_C1R(s, dst, step, Size2D{5, 1}, k.data(), n, d, b);
    })[4];
  };
  EXPECT_EQ(col({1, 2, 1}, 4, {10, 11, 13}), 11);
  EXPECT_EQ(col({1, 2, 1}, 4, {1, 1, 1}), 1);
  EXPECT_EQ(col({1, 2, 1}, 4, {1, 1, 0}), 0);
  EXPECT_EQ(col({0, 1, 0}, 41, {0, 41, 0}), 0);
  EXPECT_EQ(col({65535, 65535, 65535}, 1, {65535, 65535, 65535}), 65535);
  EXPECT_EQ(col({65535, 65535, 65535}, 1 << 20, {65535, 65535, 65535}), 12287);
  EXPECT_EQ(col({8192, 16384, 8192}, 32768, {65535, 65535, 65535}), 65535);
  EXPECT_EQ(col({1, 2, 1}, -4, {100, 100, 100}), 0);
  EXPECT_EQ(col({7}, 2, {9}), 31);
}

TEST(FilterPipelineWorked, SinglePrecisionColumns) {
  auto col = [](std::vector<float> k, std::vector<float> xs, int h) {
    std::vector<std::vector<Wyq32f>> rows;
    for (float x : xs) rows.push_back(std::vector<Wyq32f>(3, x));
    const int n = static_cast<int>(k.size());
    return runColumn<Wyq32f, Wyq32f>(rows, 3, h, [&](const Wyq32f* const* s, Wyq32f* dst, int step, Wyq8u* b) {
      return wyqiFilterColumnPipeline_32f_C1R(s, dst, step, Size2D{3, h}, k.data(), n, b);
    });
  };
  EXPECT_EQ(col({1, 2, 1}, {3, 5, 7}, 1)[0], 3 + 10 + 7);
  EXPECT_EQ(col({1, 2, 3}, {3, 5, 7}, 1)[0], 3 + 10 + 21);
  const auto copy = col({1, 0, 0}, {3, 5, 7, 11}, 2);
  EXPECT_EQ(copy[0], 3);
  EXPECT_EQ(copy[3], 5);
  EXPECT_EQ(col({-2}, {1.5f}, 1)[2], -3.0f);
}

}  // namespace
}  // namespace wyq::test::pipe
