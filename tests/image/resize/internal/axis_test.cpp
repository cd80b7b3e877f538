// The resize axis builders against exact rational references and the documented rows, the linear passes
// where the tables cannot reach (weights of 0, 1 and outside [0, 1), a falling row table), and the exact
// 2 x 2 means of three and four channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "image/resize/linear.h"
#include "image/resize/resize.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;

struct Axis {
  ResizeAxis a{};
  std::vector<int32_t> index;
  Axis(int32_t src, int32_t dst) : index(dst + 4, 0x5A5A5A5A) {
    rz::setAxis(a, src, dst);
    a.firstIndex = index.data();
    a.leadCount = a.tailCount = 77;
  }
};

// x = ((2i + 1) sP - dP) / (2 dP) exactly: its floor and the remainder over 2 dP.
struct Exact {
  int64_t idx, rem, den;
};
Exact exactOf(const ResizeAxis& a, int64_t i) {
  const int64_t num = (2 * i + 1) * a.srcPeriod - a.dstPeriod, den = 2 * int64_t{a.dstPeriod};
  const int64_t q = num >= 0 ? num / den : -((-num + den - 1) / den);
  return {q, num - q * den, den};
}
void expectCounts(const ResizeAxis& a, int32_t h) {
  int32_t lead = 0, tail = 0;
  for (int i = 0; i < a.dstLen; ++i) {
    const int64_t idx = a.firstIndex[i];
    lead += idx < h - 1;
    tail += idx >= a.srcLen - h;
  }
  EXPECT_EQ(a.leadCount, lead);
  EXPECT_EQ(a.tailCount, tail);
}

TEST(ResizeAxisTables, EveryBuilderAgainstExactFractions) {
  for (int src = 1; src <= 29; ++src)
    for (int dst = 1; dst <= 29; ++dst)
      for (int h : {1, 2, 3, 6}) {
        Axis f(src, dst), d(src, dst), q(src, dst), aa(src, dst), y(src, dst);
        std::vector<float> ff(dst), fy(dst);
        std::vector<double> fd(dst), fa(dst);
        std::vector<int16_t> wq(2 * dst);
        rz::ownBuildFilter_32f(&f.a, ff.data(), h);
        rz::ownBuildFilter_64f(&d.a, fd.data(), h);
        rz::ownBuildFilterAA_32f(&aa.a, fa.data(), h);
        rz::ownBuildFilterYUV420_32f(&y.a, fy.data(), h);
        if (h == 1) rz::ownBuildFilter_32f_Q14(&q.a, wq.data(), 1, 1);
        for (int i = 0; i < dst; ++i) {
          const Exact e = exactOf(f.a, i);
          const long double frac = static_cast<long double>(e.rem) / e.den;
          // The double coordinate of a position on a whole source index may fall a rounding below it:
          // then the index below with a fraction a hair under 1 (the same taps, weighted alike).
          auto near = [&](int32_t idx, long double fr, long double tol) {
            if (idx == e.idx) return std::fabs(fr - frac) <= tol;
            return e.rem == 0 && idx == e.idx - 1 && std::fabs(fr - 1) <= tol;
          };
          ASSERT_TRUE(near(aa.index[i], fa[i], 1e-12L)) << src << "->" << dst << " at " << i;
          ASSERT_TRUE(near(f.index[i], ff[i], 0x1p-24L)) << src << "->" << dst << " at " << i;
          ASSERT_EQ(f.index[i], aa.index[i]);
          ASSERT_EQ(y.index[i], f.index[i]);
          ASSERT_EQ(ff[i], static_cast<float>(fa[i]));
          ASSERT_EQ(ff[i], fy[i]);
          if (h <= 4) {  // the double builder's half-widths
            ASSERT_EQ(d.index[i], f.index[i]);
            ASSERT_EQ(fd[i], fa[i]);
          }
          if (h == 1) {
            ASSERT_EQ(q.index[i], f.index[i]);
            ASSERT_EQ(wq[2 * i + 1], static_cast<int32_t>(fa[i] * 16384.0 + 1e-7));
            ASSERT_EQ(wq[2 * i] + wq[2 * i + 1], 16384);
          }
        }
        EXPECT_EQ(f.index[dst], 0x5A5A5A5A);  // nothing past the table
        expectCounts(f.a, h);
        if (h <= 4) expectCounts(d.a, h);
        expectCounts(aa.a, h);
        if (h == 1) expectCounts(q.a, h);
        // 4:2:0: the tail of the luma axis or of the chroma axis of half the lengths, the larger.
        int32_t luma = 0, chroma = 0;
        for (int i = 0; i < dst; ++i) {
          luma += y.index[i] >= src - h;
          chroma += i < dst / 2 && y.index[i] >= src / 2 - h;
        }
        EXPECT_EQ(y.a.tailCount, std::max(luma, chroma));
        EXPECT_EQ(y.a.leadCount, f.a.leadCount);
      }
}

TEST(ResizeAxisTables, DocumentedRows) {
  {  // Equal lengths: x = i, fractions 0; with h = 2 one lead and two tail positions.
    Axis a(7, 7);
    std::vector<float> f(7, -1);
    rz::ownBuildFilter_32f(&a.a, f.data(), 2);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(a.index[i], i);
      EXPECT_EQ(f[i], 0.0f);
    }
    EXPECT_EQ(a.a.leadCount, 1);
    EXPECT_EQ(a.a.tailCount, 2);
  }
  {  // 2 → 4: indices -1, 0, 0, 1, fractions 0.75, 0.25, 0.75, 0.25.
    Axis a(2, 4);
    std::vector<float> f(4);
    rz::ownBuildFilter_32f(&a.a, f.data(), 1);
    EXPECT_EQ(a.index, (std::vector<int32_t>{-1, 0, 0, 1, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A}));
    EXPECT_EQ(f, (std::vector<float>{0.75f, 0.25f, 0.75f, 0.25f}));
    EXPECT_EQ(a.a.leadCount, 1);
    EXPECT_EQ(a.a.tailCount, 1);
  }
  {  // 8 → 4 with h = 2: indices 0, 2, 4, 6, fractions 0.5.
    Axis a(8, 4);
    std::vector<double> f(4);
    rz::ownBuildFilter_64f(&a.a, f.data(), 2);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(a.index[i], 2 * i);
      EXPECT_EQ(f[i], 0.5);
    }
    EXPECT_EQ(a.a.leadCount, 1);
    EXPECT_EQ(a.a.tailCount, 1);
  }
  {  // 100 → 1 with h = 2: x = 49.5, no lead or tail.
    Axis a(100, 1);
    std::vector<float> f(1);
    rz::ownBuildFilter_32f(&a.a, f.data(), 2);
    EXPECT_EQ(a.index[0], 49);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(a.a.leadCount, 0);
    EXPECT_EQ(a.a.tailCount, 0);
  }
  {  // Q14 pairs for fractions 0, 0.5, 0.75 (1 → 1, 4 → 2, 2 → 4); the single layout of 0.25.
    Axis a(1, 1), b(4, 2), c(2, 4);
    std::vector<int16_t> wa(2), wb(4), wc(8), ws(4);
    rz::ownBuildFilter_32f_Q14(&a.a, wa.data(), 1, 1);
    rz::ownBuildFilter_32f_Q14(&b.a, wb.data(), 1, 1);
    rz::ownBuildFilter_32f_Q14(&c.a, wc.data(), 1, 1);
    EXPECT_EQ(wa, (std::vector<int16_t>{16384, 0}));
    EXPECT_EQ(wb[0], 8192);
    EXPECT_EQ(wb[1], 8192);
    EXPECT_EQ(wc[0], 4096);
    EXPECT_EQ(wc[1], 12288);
    rz::ownBuildFilter_32f_Q14(&c.a, ws.data(), 1, 0);
    EXPECT_EQ(ws, (std::vector<int16_t>{12288, 4096, 12288, 4096}));
  }
  {  // Refused half-widths write only zero counts.
    Axis a(5, 9), b(5, 9);
    std::vector<int16_t> w(18, 3);
    std::vector<double> f(9, 3);
    rz::ownBuildFilter_32f_Q14(&a.a, w.data(), 2, 1);
    rz::ownBuildFilter_64f(&b.a, f.data(), 5);
    for (const Axis* x : {&a, &b}) {
      EXPECT_EQ(x->a.leadCount, 0);
      EXPECT_EQ(x->a.tailCount, 0);
      EXPECT_EQ(x->index[0], 0x5A5A5A5A);
    }
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(f[0], 3);
  }
  {  // 4:2:0, 10 → 10 with h = 2: luma tail 2 (indices 8, 9), chroma tail 2 (indices 3, 4 of 0 … 4).
    Axis a(10, 10);
    std::vector<float> f(10);
    rz::ownBuildFilterYUV420_32f(&a.a, f.data(), 2);
    EXPECT_EQ(a.a.tailCount, 2);
  }
  {  // Antialiasing 3 → 1 with h = 6: x = 1, lead and tail both 1.
    Axis a(3, 1);
    std::vector<double> f(1, -1);
    rz::ownBuildFilterAA_32f(&a.a, f.data(), 6);
    EXPECT_EQ(a.index[0], 1);
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(a.a.leadCount, 1);
    EXPECT_EQ(a.a.tailCount, 1);
  }
}

// The passes apply any weight unchanged: where no table reaches (weights 1 and 2, NaN through weight 0).
TEST(ResizeLinearPasses, WeightsAppliedUnchanged) {
  const float row[2] = {1.0f, 1.0e-8f};
  const int32_t x0 = 0;
  float w1 = 1.0f, out = -1;
  rz::rowLinear<float, 1>(row, 1, &x0, &w1, &out);
  EXPECT_EQ(out, 0.0f);  // R - L rounds to -1
  const float nanRow[2] = {2.0f, std::nanf("")};
  float w0 = 0.0f;
  rz::rowLinear<float, 1>(nanRow, 1, &x0, &w0, &out);
  EXPECT_TRUE(std::isnan(out));
  const float top[1] = {200}, bottom[1] = {250};
  uint8_t d8;
  rz::colLinear<uint8_t>(&d8, 1, 2.0f, top, bottom);
  EXPECT_EQ(d8, 255);
  int16_t d16;
  const float neg[2] = {-3, -2};
  rz::colLinear<int16_t>(&d16, 1, 0.5f, neg, neg + 1);
  EXPECT_EQ(d16, -2);
  uint16_t du;
  const float big[2] = {70000, -5};
  rz::colLinear<uint16_t>(&du, 1, 0.0f, big, big + 1);
  EXPECT_EQ(du, 65535);
  rz::colLinear<uint16_t>(&du, 1, 0.0f, big + 1, big);
  EXPECT_EQ(du, 0);
}

// A falling row table (a mirrored warp) is walked from its last row, and every destination row still
// combines rows yIndex[i] and yIndex[i] + 1 with its own weight; so does a rising one with repeats.
TEST(ResizeLinearPasses, RowTablesInEitherDirection) {
  float src[9][3];
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 3; ++c) src[r][c] = static_cast<float>(r * 10 + c);
  const int32_t xIndex[2] = {0, 1};
  const float xW[2] = {0.25f, 0.5f}, yW[4] = {0.5f, 0.25f, 0.75f, 0.125f};
  for (auto table : {std::vector<int32_t>{6, 4, 3, 3}, std::vector<int32_t>{3, 3, 4, 6}, std::vector<int32_t>{2, 2, 2, 2}}) {
    float dst[4][2];
    alignas(32) float b0[8], b1[8];
    rz::resizeLinear<float, 1>(&src[0][0], &dst[0][0], 3, 2, 2, 4, table.data(), xIndex,
                               rz::FloatWeights<float>{yW, xW}, b0, b1);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) {
        auto at = [&](int r) { return src[r][j] + xW[j] * (src[r][j + 1] - src[r][j]); };
        const float t = at(table[i]), u = at(table[i] + 1);
        EXPECT_EQ(dst[i][j], t + yW[i] * (u - t)) << i << "," << j;
      }
  }
}

// Row index tables: enlargement by two, 2:1, random steps of 0 … 2 and 0 … 4 (blocks that fit one window
// and blocks that do not), and reductions by 3, 4, 10/3, 7/3 and 5 (8u windows of two and three pieces,
// periods of one, three and seven columns), by 7 (no window fits) and by 3/2 (pixel pairs one to two apart).
constexpr int kRowRatios[][2] = {{3, 1}, {4, 1}, {10, 3}, {7, 3}, {5, 1}, {7, 1}, {3, 2}};
constexpr int kRowTables = 4 + int(std::size(kRowRatios));
std::vector<int32_t> rowTable(int table, int width, wyq::test::Rng& rng) {
  std::vector<int32_t> x(width);
  for (int j = 0; j < width; ++j)
    x[j] = table == 0   ? (j + 1) / 2
           : table == 1 ? 2 * j
           : table >= 4 ? j * kRowRatios[table - 4][0] / kRowRatios[table - 4][1]
           : j == 0     ? 0
                        : x[j - 1] + int(rng.below(table == 2 ? 3 : 5));
  return x;
}

// The one-channel rows of T against L + w (R - L) in single precision over every table, every length up
// to three 32-byte steps and one, the row, table and weights flush against a no-access page at either end.
// Floats from a small range in sevenths, 16-bit samples over the whole type.
template <class T>
void checkRowsAgainstTheFormula(uint64_t seed) {
  using wyq::test::Guard;
  wyq::test::Rng rng(seed);
  wyq::test::GuardedArena srcA(512 * 4), idxA(256 * 4), wA(256 * 4), outA(256 * 4);
  for (int width = 1; width <= 3 * 8 + 1; ++width)
    for (int table = 0; table < kRowTables; ++table)
      for (Guard side : {Guard::After, Guard::Before}) {
        const std::vector<int32_t> x = rowTable(table, width, rng);
        std::vector<float> w(width);
        std::vector<T> row(x[width - 1] + 2);
        for (float& v : w) v = float(rng.below(1 << 20)) / float(1 << 20);
        for (T& v : row) {
          if constexpr (std::is_same_v<T, float>) v = float(int(rng.below(2001)) - 1000) / 7.0f;
          else v = static_cast<T>(rng.below(65536));
        }
        const T* r = srcA.place(row, side);
        const int32_t* xi = idxA.place(x, side);
        const float* wp = wA.place(w, side);
        float* out = outA.room<float>(width, side);
        rz::rowLinear<T, 1>(r, width, xi, wp, out);
        for (int j = 0; j < width; ++j) {
          const float l = float(row[x[j]]), d = float(row[x[j] + 1]) - l, p = w[j] * d, want = l + p;
          ASSERT_EQ(std::memcmp(&out[j], &want, 4), 0) << "width " << width << " table " << table << " column " << j;
        }
      }
}

TEST(ResizeLinearPasses, FloatRowsAgainstTheFormula) { checkRowsAgainstTheFormula<float>(15); }
TEST(ResizeLinearPasses, SixteenBitRowsAgainstTheFormula) {
  checkRowsAgainstTheFormula<uint16_t>(16);
  checkRowsAgainstTheFormula<int16_t>(17);
}

// The 8u fixed-point passes against their formulas: rows (a w0 + b w1 + 128) >> 8 of one, three and four
// channels over every row table (pixel steps), with weight pairs of any value and multiples of 256, and
// with tap bytes that are all 0 or all 255 (the extremes of each channel's difference); columns
// (t0 (16384 - m) + t1 m + 2^19) >> 20 clamped, for weights of any value and multiples of 4096, samples
// up to 16320. Every length up to three 32-byte steps and one; sources, samples and destinations flush
// against a no-access page at either end; nothing written past the length.
template <int C>
void checkFixedPointRows(wyq::test::Rng& rng) {
  using wyq::test::Guard;
  wyq::test::GuardedArena srcA(512 * C), idxA(256 * 4), wA(512 * 2), outA(256 * 2 * C);
  for (int width = 1; width <= 3 * 16 + 1; ++width)
    for (int table = 0; table < kRowTables; ++table)
      for (int weights = 0; weights < 3; ++weights)
        for (Guard side : {Guard::After, Guard::Before}) {
          std::vector<int32_t> x = rowTable(table, width, rng);
          for (int32_t& v : x) v *= C;
          std::vector<int16_t> w(2 * width);
          for (int j = 0; j < width; ++j) {
            const int m = weights == 1 ? 256 * int(rng.below(65)) : int(rng.below(16385));
            w[2 * j] = int16_t(16384 - m), w[2 * j + 1] = int16_t(m);
          }
          std::vector<uint8_t> row(x[width - 1] + 2 * C);
          wyq::test::fillRandom(row.data(), row.size(), rng.next());
          if (weights == 2)
            for (uint8_t& v : row) v = v & 1 ? 255 : 0;
          const uint8_t* r = srcA.place(row, side);
          const int32_t* xi = idxA.place(x, side);
          const int16_t* wp = wA.place(w, side);
          int16_t* out = outA.room<int16_t>(C * width + (side == Guard::Before ? 1 : 0), side);
          if (side == Guard::Before) out[C * width] = 0x5A5A;
          rz::rowLinearQ14<C>(r, width, xi, wp, out);
          for (int j = 0; j < width; ++j)
            for (int c = 0; c < C; ++c)
              ASSERT_EQ(out[C * j + c], (row[x[j] + c] * w[2 * j] + row[x[j] + C + c] * w[2 * j + 1] + 128) >> 8)
                  << C << " channels, row width " << width << " table " << table << " weights " << weights
                  << " column " << j << " channel " << c;
          if (side == Guard::Before) {
            ASSERT_EQ(out[C * width], 0x5A5A);
          }
        }
}

TEST(ResizeLinearPasses, FixedPointRowsAndColumnsAgainstTheFormula) {
  using wyq::test::Guard;
  wyq::test::Rng rng(14);
  checkFixedPointRows<1>(rng);
  checkFixedPointRows<3>(rng);
  checkFixedPointRows<4>(rng);
  wyq::test::GuardedArena topA(256 * 2), botA(256 * 2), dstA(256);
  const int ms[] = {0, 4096, 8192, 12288, 16384, 1, 5000, 16383};
  for (int length = 1; length <= 3 * 32 + 1; ++length)
    for (int m : ms)
      for (Guard side : {Guard::After, Guard::Before}) {
        std::vector<int16_t> t0(length), t1(length);
        for (int k = 0; k < length; ++k) {
          const int pick = int(rng.below(4));
          t0[k] = int16_t(pick == 0 ? 16320 : pick == 1 ? 0 : int(rng.below(16321)));
          t1[k] = int16_t(pick == 2 ? 16320 : pick == 3 ? 0 : int(rng.below(16321)));
        }
        const int16_t* a = topA.place(t0, side);
        const int16_t* b = botA.place(t1, side);
        uint8_t* d = dstA.room<uint8_t>(length + (side == Guard::Before ? 1 : 0), side);
        if (side == Guard::Before) d[length] = 0x5A;
        rz::colLinearQ14(d, length, m, a, b);
        for (int k = 0; k < length; ++k) {
          const int v = (t0[k] * (16384 - m) + t1[k] * m + 524288) >> 20;
          ASSERT_EQ(d[k], std::min(v, 255)) << "column length " << length << " m " << m << " at " << k;
        }
        if (side == Guard::Before) {
          ASSERT_EQ(d[length], 0x5A);
        }
      }
}

// The rows of an enlargement by exactly two (the tables the driver builds: column J's left tap (J - 1) / 2,
// weights (4096, 12288) at even J and (12288, 4096) at odd J) against the fixed-point formula, one and four
// channels, from an even and an odd first column, every width up to three 32-column blocks and one,
// samples 0 and 255 among them, the row, table, weights and output flush against a no-access page at
// either end.
template <int C>
void checkRowsOfTwiceTheWidth() {
  using wyq::test::Guard;
  wyq::test::Rng rng(18 + C);
  wyq::test::GuardedArena srcA(512), idxA(256 * 4), wA(512 * 2), outA(256 * 4 * 2);
  for (int width = 1; width <= 3 * 32 + 1; ++width)
    for (int first : {2, 3})
      for (Guard side : {Guard::After, Guard::Before}) {
        std::vector<int32_t> x(width);
        std::vector<int16_t> w(2 * width);
        for (int j = 0; j < width; ++j) {
          const int J = first + j;
          x[j] = C * ((J - 1) / 2 - (first - 1) / 2);
          w[2 * j] = int16_t(J % 2 ? 12288 : 4096), w[2 * j + 1] = int16_t(J % 2 ? 4096 : 12288);
        }
        std::vector<uint8_t> row(x[width - 1] + 2 * C);
        for (uint8_t& v : row) v = uint8_t(rng.below(3) == 0 ? 255 * rng.below(2) : rng.below(256));
        const uint8_t* r = srcA.place(row, side);
        const int32_t* xi = idxA.place(x, side);
        const int16_t* wp = wA.place(w, side);
        int16_t* out = outA.room<int16_t>(C * width, side);
        rz::rowTwiceQ14<C>(r, width, xi, wp, out);
        for (int j = 0; j < width; ++j)
          for (int c = 0; c < C; ++c)
            ASSERT_EQ(out[C * j + c], (row[x[j] + c] * w[2 * j] + row[x[j] + C + c] * w[2 * j + 1] + 128) >> 8)
                << C << " channels, width " << width << " first " << first << " column " << j << " channel " << c;
      }
}

TEST(ResizeLinearPasses, FixedPointRowsOfTwiceTheWidth) {
  checkRowsOfTwiceTheWidth<1>();
  checkRowsOfTwiceTheWidth<4>();
}

// Whole tiles of an enlargement by two on both axes through the inner kernel (which forms them straight
// from the source rows) against the row and column passes, row by row: one and four channels, every width
// up to three 32-column blocks and one from an even and an odd first column, heights 1 … 9 from the first
// and the second row of a pair (so a tile may start or end on half a pair), source and destination flush
// against a no-access page at either end; and a table that steps a source row every row with row weights
// 4096, 12288 and 8192 in turn (the weights alone do not make a pair, and 8192 is no row of an enlargement
// by two).
template <int C>
void checkTilesOfTwiceTheSize() {
  using wyq::test::Guard;
  wyq::test::Rng rng(40 + C);
  for (int width = 1; width <= 3 * 32 + 1; ++width)
    for (int height = 1; height <= 9; ++height)
      for (int first : {1, 2})
        for (int firstX : {2, 3})
          for (bool stepping : {false, true})
            for (Guard side : {Guard::After, Guard::Before}) {
              std::vector<int32_t> x(width), y(height);
              std::vector<int16_t> wx(2 * width), wy(height);
              for (int j = 0; j < width; ++j) {
                const int J = firstX + j;
                x[j] = C * ((J - 1) / 2 - (firstX - 1) / 2);
                wx[2 * j] = int16_t(J % 2 ? 12288 : 4096), wx[2 * j + 1] = int16_t(J % 2 ? 4096 : 12288);
              }
              for (int i = 0; i < height; ++i) {
                const int I = first + i;  // row 2k + 1: taps k, k + 1 and weight 4096; row 2k + 2: the same taps, 12288
                y[i] = stepping ? i : (I - 1) / 2 - (first - 1) / 2;
                wy[i] = int16_t(stepping ? (i % 3 == 2 ? 8192 : i % 3 ? 12288 : 4096) : I % 2 ? 4096 : 12288);
              }
              const int srcW = x[width - 1] + 2 * C, srcH = y[height - 1] + 2;
              wyq::test::GuardedImage<uint8_t> src(srcW, srcH, srcW, side), dst(C * width, height, C * width, side);
              for (int r = 0; r < srcH; ++r)
                for (int k = 0; k < srcW; ++k)
                  src.row(r)[k] = uint8_t(rng.below(3) == 0 ? 255 * rng.below(2) : rng.below(256));
              std::vector<int16_t> buf0(C * width), buf1(C * width);
              wyq::test::guardNote("twice the size, %d channels, width %d height %d first %d %d stepping %d", C, width,
                                   height, first, firstX, int(stepping));
              rz::resizeLinear<uint8_t, C>(src.data(), dst.data(), srcW, C * width, width, height, y.data(), x.data(),
                                           rz::Q14Weights{wy.data(), wx.data(), true}, buf0.data(), buf1.data());
              std::vector<uint8_t> expected(C * width);
              for (int i = 0; i < height; ++i) {
                rz::rowTwiceQ14<C>(src.row(y[i]), width, x.data(), wx.data(), buf0.data());
                rz::rowTwiceQ14<C>(src.row(y[i] + 1), width, x.data(), wx.data(), buf1.data());
                rz::colLinearQ14(expected.data(), C * width, wy[i], buf0.data(), buf1.data());
                for (int k = 0; k < C * width; ++k)
                  ASSERT_EQ(dst.row(i)[k], expected[k])
                      << C << " channels, width " << width << " height " << height << " first " << first << " "
                      << firstX << " stepping " << stepping << " row " << i << " element " << k;
              }
            }
}

TEST(ResizeLinearPasses, FixedPointTilesOfTwiceTheSize) {
  checkTilesOfTwiceTheSize<1>();
  checkTilesOfTwiceTheSize<4>();
}

// Every tail of the vector loop, extreme samples included, against the mean with ties to even.
template <class T, class F>
void meansAtEveryLength(F kernel) {
  for (int out = 1; out <= 2 * 64 + 3; ++out) {
    std::vector<T> src(4 * out + 8);
    wyq::test::fillRandom(src.data(), src.size(), out, 0.2);
    std::vector<T> dst(out + 8, 0x55);
    kernel(src.data(), static_cast<intptr_t>(2 * out * sizeof(T)), 2 * out, dst.data(), 0, 1u);
    for (int j = 0; j < out; ++j) {
      const int32_t sum = int32_t{src[2 * j]} + src[2 * j + 1] + src[2 * out + 2 * j] + src[2 * out + 2 * j + 1];
      const int32_t q = sum >> 2, r = sum & 3;
      ASSERT_EQ(dst[j], static_cast<T>(q + (r > 2 || (r == 2 && (q & 1))))) << out << " at " << j;
    }
    ASSERT_EQ(dst[out], static_cast<T>(0x55));
  }
}

TEST(ResizeMeans, OneChannelAtEveryLength) {
  meansAtEveryLength<int16_t>(rz::ownSS1_21_special_16s);
  meansAtEveryLength<uint16_t>(rz::ownSS1_21_special_16u);
}

TEST(ResizeMeans, ThreeAndFourChannels) {
  // Four channels: channel 3 holds -1, 0 above and 0, -1 below: 0; the others -2, -2, -1, -1: -2.
  const int16_t s4[2][8] = {{-2, -2, -2, -1, -2, -2, -2, 0}, {-1, -1, -1, 0, -1, -1, -1, -1}};
  int16_t d4[4];
  rz::ownSS4_21_special_16s(&s4[0][0], 16, 8, d4, 8, 1);
  EXPECT_EQ(d4[0], -2);
  EXPECT_EQ(d4[3], 0);
  const uint16_t s3[2][6] = {{65535, 65535, 65535, 65535, 65535, 65535}, {65535, 65535, 65535, 65535, 65535, 65535}};
  uint16_t d3[3];
  rz::ownSS3_21_special_16u(&s3[0][0], 12, 6, d3, 6, 1);
  EXPECT_EQ(d3[0], 65535);
  EXPECT_EQ(d3[2], 65535);
  // Sums 2, 6, 10, 14 give 0, 2, 2, 4; -2 gives 0 and -6 gives -2 (ties to even).
  const int16_t s1[2][12] = {{1, 1, 3, 3, 5, 5, 7, 7, -1, -1, -3, -3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  int16_t d1[6];
  rz::ownSS1_21_special_16s(&s1[0][0], 24, 12, d1, 12, 1);
  EXPECT_EQ(std::vector<int16_t>(d1, d1 + 6), (std::vector<int16_t>{0, 2, 2, 4, 0, -2}));
}

}  // namespace
