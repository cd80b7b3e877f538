// The row border fill against the documented work rows (one and three channels, every element size), its
// offsets and its extent; the straight-line fill against it; the row dispatchers against the exported
// pipelines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "vision/pipeline/pipeline.h"

// Checks the row border fill at three levels. Hand-written lists of pixel positions pin
// fillBorder's work row, its returned offset and its extent for 1, 2 and 4 byte elements in one
// and three channels. fillBorder then serves as the model for fillBorderLines, run over many
// widths, tap counts, anchors and border words on memory that ends at no-access pages. Finally the
// ownFilter functions are called beside the exported entries with the same arguments and their
// outputs compared, along with their error returns. The levels build on each other, so a failure
// in the lists casts doubt on the later comparisons with fillBorder.
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipeline_16s_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterRowBorderPipeline_32f_C3R)

namespace wyq::WYQ_CODE::pipeline {
namespace {

using test::Guard;
using test::GuardedArena;
using test::guardNote;

// Lies far outside the positions used in the lists (-2 to 11), so a cell equal to V cannot be
// mistaken for a pixel.
constexpr int V = 1000;  // stands for the border constant in the lists below

// For w >= n the cells form two runs: a border cells plus the first n - 1 pixels, then the last n
// - 1 pixels plus n - 1 - a border cells. That makes 3 * (n - 1) cells with the right run at a + n
// - 1; n 5, a 2 gives 12 cells and start 6. For w < n there is one run of w + n - 1 cells and the
// start is a, where pixel 0 sits: w 4, n 5, a 2 gives 8 cells and start 2.
struct FillCase {
  int w, n, a;
  uint32_t border;
  std::vector<int> cells;  // pixel positions relative to the row start, V for the constant
  int rightStart;          // in pixels
};

// Positions below 0 or from w up are pixels read from memory beside the row; 0x46 at n 3, a 1
// takes -1 on the left but V on the right. Reflection goes on past the far edge when the row is
// short: w 4, n 7, a 6 with word 3 needs positions -6 to -1 and gets 0 1 2 3 2 1.
const FillCase kOne[] = {
    // kernelSize 3
    {10, 3, 1, 6, {V, 0, 1, 8, 9, V}, 3},
    {10, 3, 0, 1, {0, 1, 8, 9, 9, 9}, 2},
    {10, 3, 2, 3, {2, 1, 0, 1, 8, 9}, 4},
    {10, 3, 0, 3, {0, 1, 8, 9, 8, 7}, 2},
    {10, 3, 1, 0x81, {0, 0, 1, 8, 9, 10}, 3},
    {10, 3, 2, 0xF0, {-2, -1, 0, 1, 8, 9}, 4},
    {10, 3, 1, 0xF0, {-1, 0, 1, 8, 9, 10}, 3},
    {10, 3, 1, 0x46, {-1, 0, 1, 8, 9, V}, 3},
    {2, 3, 0, 3, {0, 1, 0, 1}, 0},
    {2, 3, 2, 3, {0, 1, 0, 1}, 2},
    {1, 3, 0, 3, {0, 0, 0}, 0},
    {1, 3, 1, 1, {0, 0, 0}, 1},
    {1, 3, 2, 3, {0, 0, 0}, 2},
    {1, 3, 1, 0x83, {1, 0, 1}, 1},
    {1, 3, 2, 6, {V, V, 0}, 2},
    {3, 3, 1, 1, {0, 0, 1, 1, 2, 2}, 3},
    {2, 3, 0, 0x43, {0, 1, 0, 1}, 0},  // E[3] reflects beyond the left cells (none): periodic, s1
    // kernelSize 7
    {4, 7, 6, 3, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, 6},
    {4, 7, 0, 3, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, 0},
    {8, 7, 3, 3, {3, 2, 1, 0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7, 6, 5, 4}, 9},
    {5, 7, 3, 2, {2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2}, 3},
    {5, 7, 6, 0x83, {2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}, 6},
    // kernelSize 5
    {10, 5, 2, 1, {0, 0, 0, 1, 2, 3, 6, 7, 8, 9, 9, 9}, 6},
    {10, 5, 2, 3, {2, 1, 0, 1, 2, 3, 6, 7, 8, 9, 8, 7}, 6},
    {10, 5, 2, 2, {8, 9, 0, 1, 2, 3, 6, 7, 8, 9, 0, 1}, 6},
    {10, 5, 2, 6, {V, V, 0, 1, 2, 3, 6, 7, 8, 9, V, V}, 6},
    {10, 5, 1, 1, {0, 0, 1, 2, 3, 6, 7, 8, 9, 9, 9, 9}, 5},
    {10, 5, 1, 3, {1, 0, 1, 2, 3, 6, 7, 8, 9, 8, 7, 6}, 5},
    {5, 5, 2, 1, {0, 0, 0, 1, 2, 3, 1, 2, 3, 4, 4, 4}, 6},
    {4, 5, 2, 1, {0, 0, 0, 1, 2, 3, 3, 3}, 2},
    {1, 5, 2, 3, {0, 0, 0, 0, 0}, 2},
    {1, 5, 2, 2, {0, 0, 0, 0, 0}, 2},
    {1, 5, 2, 6, {V, V, 0, V, V}, 2},
    {2, 5, 2, 3, {0, 1, 0, 1, 0, 1}, 2},
    {2, 5, 0, 3, {0, 1, 0, 1, 0, 1}, 0},
    {3, 5, 4, 2, {2, 0, 1, 2, 0, 1, 2}, 4},
    {3, 7, 3, 3, {1, 2, 1, 0, 1, 2, 1, 0, 1}, 3},
    {3, 5, 0, 0x43, {0, 1, 2, 1, 0, 1, 2}, 0},
    {1, 5, 4, 0x83, {0, 0, 0, 0, 0}, 4},
    {2, 5, 4, 0x83, {0, 1, 0, 1, 0, 1}, 4},
    {10, 5, 2, 0x41, {-2, -1, 0, 1, 2, 3, 6, 7, 8, 9, 9, 9}, 6},
    {10, 5, 2, 0x81, {0, 0, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11}, 6},
    {10, 5, 2, 0x46, {-2, -1, 0, 1, 2, 3, 6, 7, 8, 9, V, V}, 6},
    {3, 5, 2, 0xF0, {-2, -1, 0, 1, 2, 3, 4}, 2},
    {9, 5, 2, 0x13, {2, 1, 0, 1, 2, 3, 5, 6, 7, 8, 7, 6}, 6},  // the row bits change nothing
    // kernelSize 9 and 4
    {3, 9, 4, 3, {0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2}, 4},
    {10, 4, 1, 0xF0, {-1, 0, 1, 2, 7, 8, 9, 10, 11}, 4},
    // one tap: nothing, offset 0
    {6, 1, 0, 3, {}, 0},
};

// Each pixel's value encodes its position and channel, so a wrong cell shows up as a wrong number.
// One list serves both channel counts because cells and offsets are kept in pixels and scaled by
// Ch here.
template <int Bytes, int Ch>
void checkFills() {
  typedef std::conditional_t<Bytes == 1, uint8_t, std::conditional_t<Bytes == 2, uint16_t, uint32_t>> E;
  for (const FillCase& c : kOne) {
    // Wide enough for the in-memory cases, which reach at most two pixels outside the row.
    const int margin = 16;
    std::vector<E> row((2 * margin + c.w) * Ch);
    // The largest value is 100 + 25 + 80 = 205, so nothing wraps even in one-byte elements. Over
    // the positions the lists use, the channels take separate ranges (98 to 111, 138 to 151, 178
    // to 191), and none meets the border values 7, 8 and 9.
    for (int p = -margin; p < c.w + margin; ++p)
      for (int ch = 0; ch < Ch; ++ch) row[(p + margin) * Ch + ch] = static_cast<E>(100 + p + 40 * ch);
    const E values[3] = {7, 8, 9};
    const int most = 3 * (c.n - 1) * Ch;
    // The work row starts one byte in, which misaligns it for 2 and 4 byte elements and leaves a
    // sentinel in front. Eight spare elements behind the largest extent catch writes past the end.
    std::vector<uint8_t> work((most + 8) * Bytes + 1, 0xEE);
    const int64_t rs = fillBorder<Bytes, Ch>(row.data() + margin * Ch, work.data() + 1, c.w, c.n, c.a, c.border, values);
    // The offset comes back in elements, not pixels or bytes: n 3, a 1 expects 3 with one channel
    // and 9 with three.
    EXPECT_EQ(rs, c.rightStart * Ch) << "w " << c.w << " n " << c.n << " a " << c.a << " border " << c.border;
    const size_t len = c.cells.size() * Ch;
    for (size_t i = 0; i < len; ++i) {
      // Copied out bytewise because the address is odd; reading through an E pointer would be
      // undefined.
      E got;
      std::memcpy(&got, work.data() + 1 + i * Bytes, Bytes);
      const int cell = c.cells[i / Ch], ch = static_cast<int>(i % Ch);
      const E want = cell == V ? values[ch] : static_cast<E>(100 + cell + 40 * ch);
      EXPECT_EQ(got, want) << "w " << c.w << " n " << c.n << " a " << c.a << " border 0x" << std::hex << c.border
                           << std::dec << " element " << i;
    }
    // Starts right after the listed cells rather than at the largest extent, so a narrow row that
    // writes more than its w + n - 1 cells fails too.
    for (size_t b = 1 + len * Bytes; b < work.size(); ++b) ASSERT_EQ(work[b], 0xEE) << "written beyond the work row";
    EXPECT_EQ(work[0], 0xEE);
    // Holds the list itself to the 3 * (n - 1) pixel bound that sizes the work row.
    EXPECT_LE(static_cast<int>(len), most);
  }
}

TEST(FilterPipelineFill, WorkRowsOfEveryElementSizeAndChannelCount) {
  checkFills<1, 1>();
  checkFills<1, 3>();
  checkFills<2, 1>();
  checkFills<2, 3>();
  checkFills<4, 1>();
  checkFills<4, 3>();
}

// The low four bits here are 0, 5 or 7, and no word has both 0x40 and 0x80 set. 0xF0 also has zero
// low bits, yet it fills from memory in the lists above.
TEST(FilterPipelineFill, UnknownKindsWithoutAllSidesWriteNothing) {
  const uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (uint32_t word : {0x0u, 0x40u, 0x85u, 0x17u}) {
    uint8_t work[16];
    std::memset(work, 0xEE, sizeof work);
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((fillBorder<1, 1>(row + 2, work, 4, 3, 1, word, row)), 0);
    for (uint8_t b : work) EXPECT_EQ(b, 0xEE);
  }
}

// The straight-line fill of the common words gives fillBorder's work row and offset for every word (the
// others pass through to it), at every width past the short copies' 32-byte step, kernel sizes 1 .. 17
// and every anchor, the row, the value and the work row of exactly its most extent flush against a
// no-access page at either end (the in-memory sides' pixels, read only by fillBorder, before and after the
// row).
template <int Bytes, int Ch>
void checkLines(GuardedArena& srcArena, GuardedArena& valArena, GuardedArena& workArena) {
  constexpr int P = Bytes * Ch, kMaxN = 17;
  const uint32_t words[] = {BorderRepl,        BorderConst,          BorderRepl | 0x30u, BorderConst | 0x10u,
                            BorderRepl | 0x40u, BorderConst | 0x80u, BorderConst | 0xC0u, BorderMirr,
                            BorderWrap,         BorderMirrR,          BorderMirr | 0x40u, BorderAllInMem};
  // Every byte of the pixel differs, so a constant written shifted or with channels swapped is
  // noticed.
  std::vector<uint8_t> value(P);
  for (int b = 0; b < P; ++b) value[b] = static_cast<uint8_t>(0xA0 + b);
  std::vector<uint8_t> want(3 * (kMaxN - 1) * P);
  for (Guard side : {Guard::After, Guard::Before})
    for (int w = 1; w <= 70; ++w)
      for (uint32_t word : words) {
        // Only a side that the word reads from memory gets padding, and 17 pixels cover the at
        // most 16 needed. Without padding, pixel 0 or the last pixel is the end of the block
        // itself, so a stray read on the flush side meets the no-access page.
        const int padL = (word & 0x40u) ? kMaxN : 0, padR = (word & 0x80u) ? kMaxN : 0;
        std::vector<uint8_t> row((padL + w + padR) * P);
        for (size_t b = 0; b < row.size(); ++b) row[b] = static_cast<uint8_t>((b * 2654435761u) >> 13);
        const uint8_t* s = srcArena.place(row, side) + padL * P;
        const uint8_t* v = valArena.place(value, side);
        for (int n = 1; n <= kMaxN; ++n)
          for (int a = 0; a < n; ++a) {
            const size_t most = static_cast<size_t>(3 * (n - 1) * P);
            // Both work rows start from the same sentinel and are compared over the whole extent.
            // A narrow row leaves its tail unwritten (w 2, n 5 fills 6 of 12 pixels), and there
            // the two fills must agree in leaving it alone.
            std::memset(want.data(), 0xEE, most);
            const int64_t rw = fillBorder<Bytes, Ch>(s, want.data(), w, n, a, word, v);
            uint8_t* got = workArena.room<uint8_t>(most, side);
            if (most) std::memset(got, 0xEE, most);
            // Noted before the call, since a fault inside it would never reach the assertion
            // messages below.
            guardNote("lines %d x %d: w %d n %d a %d border 0x%x", Bytes, Ch, w, n, a, word);
            const int64_t rg = fillBorderLines<Bytes, Ch>(s, got, w, n, a, word, v);
            ASSERT_EQ(rg, rw) << Bytes << " x " << Ch << ": w " << w << " n " << n << " a " << a << " border 0x"
                              << std::hex << word;
            ASSERT_EQ(0, std::memcmp(got, want.data(), most))
                << Bytes << " x " << Ch << ": w " << w << " n " << n << " a " << a << " border 0x" << std::hex
                << word;
          }
      }
}

// The arenas are shared by all six runs, so they must hold the largest: a padded row of 104 pixels
// of 12 bytes is 1248 bytes, and a work row for 17 taps is 576. A failed assertion leaves only its
// own checkLines run.
TEST(FilterPipelineFill, StraightLinesMatchTheRule) {
  GuardedArena srcArena(4096), valArena(64), workArena(4096);
  checkLines<1, 1>(srcArena, valArena, workArena);
  checkLines<1, 3>(srcArena, valArena, workArena);
  checkLines<2, 1>(srcArena, valArena, workArena);
  checkLines<2, 3>(srcArena, valArena, workArena);
  checkLines<4, 1>(srcArena, valArena, workArena);
  checkLines<4, 3>(srcArena, valArena, workArena);
}

TEST(FilterPipelineDispatch, DispatchersMatchTheExportedPipelines) {
  const int w = 30, h = 3;
  std::vector<Wyq16s> src(3 * (w + 10) * h);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<Wyq16s>(i * 2654435761u >> 16);
  std::vector<Wyq16s> a(w * h), b(w * h);
  Wyq16s* ra[3] = {a.data(), a.data() + w, a.data() + 2 * w};
  Wyq16s* rb[3] = {b.data(), b.data() + w, b.data() + 2 * w};
  std::vector<Wyq8u> buf(4096);
  const Wyq16s k[7] = {1, -200, 3000, 17, 5, -6, 9};
  for (int n : {3, 5, 7}) {
    // Rows are 40 pixels apart for a width of 30, and starting at pixel 5 leaves five readable
    // pixels on each side. The step is in bytes, hence the factor 2.
    EXPECT_EQ(ownFilterRowBorderPipeline_16s_C1R(src.data() + 5, 2 * (w + 10), ra, w, h, k, n, 1, 3, 9, 3, buf.data()), StatusOk);
    EXPECT_EQ(WYQ_FN(wyqiFilterRowBorderPipeline_16s_C1R)(src.data() + 5, 2 * (w + 10), rb, Size2D{w, h}, k, n, 1, 3, 9, 3, buf.data()), StatusOk);
    // Both outputs begin as zeros, so equality would also hold if neither call wrote anything; the
    // status checks above are what rule out a shared refusal.
    EXPECT_EQ(a, b);
  }
  // 8u16s one channel: the dispatcher refuses a divisor of 0 itself.
  const Wyq8u* s8 = reinterpret_cast<const Wyq8u*>(src.data());
  EXPECT_EQ(ownFilterRowBorderPipeline_8u16s_C1R(s8, w, ra, w, h, k, 3, 1, 1, 0, 0, buf.data()), ErrBadArgument);
  // A null row pointer met by a kernel: the rows before it written.
  Wyq16s* holed[3] = {a.data(), nullptr, a.data() + 2 * w};
  // Marks every pixel first, so that written and untouched rows can be told apart after the
  // failing call.
  std::fill(a.begin(), a.end(), Wyq16s{-7});
  EXPECT_EQ(ownFilterRowBorderPipeline_16s_C1R(src.data() + 5, 2 * (w + 10), holed, w, h, k, 3, 1, 3, 9, 3, buf.data()), ErrNullPointer);
  EXPECT_NE(a[0], -7);
  // Row 2 has a valid pointer but comes after the null one, so it must keep its mark: the work
  // stops at the null row instead of skipping it.
  EXPECT_EQ(a[2 * w], -7);
  // 32f three channels through both doors; mirror with repetition is replicate at three taps, anchor 1.
  std::vector<Wyq32f> fs(3 * (w + 10) * h), fa(3 * w * h), fb(3 * w * h);
  for (size_t i = 0; i < fs.size(); ++i) fs[i] = static_cast<float>(i % 17) * 0.37f - 1.0f;
  Wyq32f* fra[3] = {fa.data(), fa.data() + 3 * w, fa.data() + 6 * w};
  Wyq32f* frb[3] = {fb.data(), fb.data() + 3 * w, fb.data() + 6 * w};
  const float kf[7] = {0.25f, 0.5f, 0.25f, 1.5f, -2, 0.125f, 3};
  const float v3[3] = {1, 2, 3};
  for (int n : {3, 4, 5, 7}) {
    // The offset of 15 floats is again five pixels, now of three channels, and a row step is 40
    // pixels of 12 bytes. n / 2 also gives an off-centre anchor, 2 of 4 taps.
    EXPECT_EQ(ownFilterRowBorderPipeline_32f_C3R(fs.data() + 15, 12 * (w + 10), fra, w, h, kf, n, n / 2, 6, v3, buf.data()), StatusOk);
    EXPECT_EQ(WYQ_FN(wyqiFilterRowBorderPipeline_32f_C3R)(fs.data() + 15, 12 * (w + 10), frb, Size2D{w, h}, kf, n, n / 2, 6, v3, buf.data()), StatusOk);
    // Compared as bytes, which tells 0.0 from -0.0 where == would not.
    EXPECT_EQ(0, std::memcmp(fa.data(), fb.data(), fa.size() * 4));
  }
  std::vector<Wyq32f> c1a(w * h), c1b(w * h);
  Wyq32f* pa[3] = {c1a.data(), c1a.data() + w, c1a.data() + 2 * w};
  Wyq32f* pb[3] = {c1b.data(), c1b.data() + w, c1b.data() + 2 * w};
  // The destination rows stay 30 apart at both widths. At 18 the last 12 pixels of each row keep
  // their initial zeros in both buffers, so comparing the whole buffers still works.
  for (int width : {18, 30}) {
    // One border cell is needed on each side, and a reflection that repeats the edge puts the edge
    // pixel there, just as replication does. The source starts at the very beginning of fs, so
    // this call has no readable pixels to the left of its first row.
    EXPECT_EQ(ownFilterRowBorderPipeline_32f_C1R(fs.data(), 4 * (w + 10), pa, width, h, kf, 3, 1, BorderMirrR, 0, buf.data()), StatusOk);
    EXPECT_EQ(ownFilterRowBorderPipeline_32f_C1R(fs.data(), 4 * (w + 10), pb, width, h, kf, 3, 1, BorderRepl, 0, buf.data()), StatusOk);
    EXPECT_EQ(0, std::memcmp(c1a.data(), c1b.data(), c1a.size() * 4)) << width;
  }
}

}  // namespace
}  // namespace wyq::WYQ_CODE::pipeline
