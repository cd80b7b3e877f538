// Argument checks in their order, the size queries of each build, sources that leave exactly the declared
// border pixels readable, and the agreement of every build of this word size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/crossbuild.h"
#include "support/test_code.h"
#include "vision/pipeline/harness.h"

namespace wyq::test::pipe {
namespace {

// Checks how the row and column filter pipelines refuse bad arguments, what their size queries
// report, how far they read and whether the builds agree. The order tests pass several wrong
// arguments in one call, so the returned status shows which test ran first. RowArgs holds the
// buffers for the row calls; its row pointers aim into its own destination, so an object has to be
// used in place and not copied. The guarded template fits a source exactly into guarded memory and
// compares each output with a reference window, and the last test runs identical calls through
// buildsAgree.
struct RowArgs {
  std::vector<Wyq16s> src = std::vector<Wyq16s>(64 * 3 * 4);
  std::vector<Wyq16s> dst = std::vector<Wyq16s>(64 * 3 * 4);
  std::vector<Wyq16s*> rows;
  std::vector<Wyq8u> buf = std::vector<Wyq8u>(4096);
  Wyq16s k[5] = {1, 2, 3, 2, 1};
  Wyq16s v3[3] = {0, 0, 0};
  RowArgs() {
    // The pointers sit 192 elements apart, at 0, 192, 384 and 576, while a row written through
    // them here takes at most 8 * 3 = 24 elements, so rows never overlap.
    for (int i = 0; i < 4; ++i) rows.push_back(dst.data() + 64 * 3 * i);
  }
};

TEST(FilterPipelineChecks, RowPipelinesTestInOrder) {
  RowArgs A;
  const Size2D roi{8, 4};
  // Leaves open the arguments under test: row pointers, kernel size n, anchor a, source step in
  // bytes, border word b and divisor d. The remaining pointers stay valid, so they cannot be the
  // cause of a refusal.
  auto c1 = [&](Wyq16s* const* rows, int n, int a, int step, BorderWord b, int d) {
    return wyqiFilterRowBorderPipeline_16s_C1R(A.src.data(), step, rows, roi, A.k, n, a, b, 0, d, A.buf.data());
  };
  auto c3 = [&](Wyq16s* const* rows, int n, int a, int step, BorderWord b, int d, const Wyq16s* v) {
    return wyqiFilterRowBorderPipeline_16s_C3R(A.src.data(), step, rows, roi, A.k, n, a, b, v, d, A.buf.data());
  };
  EXPECT_EQ(wyqiFilterRowBorderPipeline_16s_C1R(nullptr, 16, A.rows.data(), roi, A.k, 3, 1, 1, 0, 1, A.buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqiFilterRowBorderPipeline_16s_C1R(A.src.data(), 16, A.rows.data(), roi, A.k, 3, 1, 1, 0, 1, nullptr), ErrNullPointer);
  // The empty size outranks the border word 2 and the divisor 0 of the same call. The kernel size
  // 0 yields ErrSize as well, so this line alone does not tell those two tests apart.
  EXPECT_EQ(wyqiFilterRowBorderPipeline_16s_C1R(A.src.data(), 16, A.rows.data(), Size2D{0, 0}, A.k, 0, 1, 2, 0, 0, A.buf.data()), ErrSize);
  // A null row pointer beats every later test, a kernel size of 0 included.
  std::vector<Wyq16s*> holed = A.rows;
  // Only the last of the four pointers is null, so the check has to walk the list up to the full
  // height of the roi.
  holed[3] = nullptr;
  EXPECT_EQ(c1(holed.data(), 0, 9, 1, 0x100, 0), ErrNullPointer);
  EXPECT_EQ(c3(A.rows.data(), 0, 9, 1, 0x100, 0, nullptr), ErrNullPointer);  // the value pointer, whatever the kind
  // From here on one argument is put right at a time while the later ones stay wrong, so each
  // status names the next test in line.
  EXPECT_EQ(c1(A.rows.data(), 0, 9, 1, 0x100, 0), ErrSize);
  // A kernel of 3 takes anchors 0 .. 2: 3 is one past the end and -1 one before the start.
  EXPECT_EQ(c1(A.rows.data(), 3, 3, 1, 0x100, 0), ErrAnchor);
  EXPECT_EQ(c1(A.rows.data(), 3, -1, 1, 0x100, 0), ErrAnchor);
  // Eight Wyq16s take 16 bytes. A step of 14 is even but short; 17 is long enough but no multiple
  // of 2.
  EXPECT_EQ(c1(A.rows.data(), 3, 2, 14, 0x100, 0), ErrStep);
  EXPECT_EQ(c1(A.rows.data(), 3, 2, 17, 0x100, 0), ErrStepAlign);
  EXPECT_EQ(c1(A.rows.data(), 3, 2, 16, 2, 0), ErrBadArgument);  // 16s C1: divisor first
  EXPECT_EQ(c3(A.rows.data(), 3, 2, 48, 2, 0, A.v3), ErrBorder);  // 16s C3: border first
  EXPECT_EQ(c3(A.rows.data(), 3, 2, 48, 1, 0, A.v3), ErrBadArgument);
  // 47 is both odd and below the 48 bytes of a row, and the short step is the fault that gets
  // reported.
  EXPECT_EQ(c3(A.rows.data(), 3, 2, 47, 1, 1, A.v3), ErrStep);
  EXPECT_EQ(c1(A.rows.data(), 3, 2, 16, 1, 1), StatusOk);
  // 32f one channel: 4w - 4 is short, 4w + 2 misaligned.
  std::vector<Wyq32f*> frows(4, reinterpret_cast<Wyq32f*>(A.dst.data()));
  const float* fs = reinterpret_cast<const float*>(A.src.data());
  const float fk[3] = {1, 1, 1};
  EXPECT_EQ(wyqiFilterRowBorderPipeline_32f_C1R(fs, 28, frows.data(), roi, fk, 3, 1, 1, 0, A.buf.data()), ErrStep);
  EXPECT_EQ(wyqiFilterRowBorderPipeline_32f_C1R(fs, 34, frows.data(), roi, fk, 3, 1, 1, 0, A.buf.data()), ErrStepAlign);
  // 8u16s: the one-channel form tests the border before the divisor, the three-channel form after it.
  const Wyq8u* bs = reinterpret_cast<const Wyq8u*>(A.src.data());
  const Wyq8u b3[3] = {0, 0, 0};
  // Border word 1 is accepted, so the divisor 0 comes through. The next call has both faults and
  // returns the border status, which settles their order.
  EXPECT_EQ(wyqiFilterRowBorderPipeline_8u16s_C1R(bs, 8, A.rows.data(), roi, A.k, 3, 1, 1, 0, 0, A.buf.data()), ErrBadArgument);
  EXPECT_EQ(wyqiFilterRowBorderPipeline_8u16s_C1R(bs, 8, A.rows.data(), roi, A.k, 3, 1, 2, 0, 0, A.buf.data()), ErrBorder);
  EXPECT_EQ(wyqiFilterRowBorderPipeline_8u16s_C3R(bs, 24, A.rows.data(), roi, A.k, 3, 1, 2, b3, 0, A.buf.data()), ErrBadArgument);
  EXPECT_EQ(wyqiFilterRowBorderPipeline_8u16s_C3R(bs, 23, A.rows.data(), roi, A.k, 3, 1, 1, b3, 1, A.buf.data()), ErrStep);
  // 16u rows refuse divisors below 1.
  const Wyq16u* us = reinterpret_cast<const Wyq16u*>(A.src.data());
  std::vector<Wyq16u*> urows(4, reinterpret_cast<Wyq16u*>(A.dst.data()));
  const Wyq16u uk[3] = {1, 1, 1};
  // Border word 2 is wrong in both calls. The first returns the divisor's status, so the divisor
  // is tested first; the second mends the divisor and lets the border status through.
  EXPECT_EQ(wyqiFilterRowBorderPipeline_16u_C1R(us, 16, urows.data(), roi, uk, 3, 1, 2, 0, -1, A.buf.data()), ErrBadArgument);
  EXPECT_EQ(wyqiFilterRowBorderPipeline_16u_C1R(us, 16, urows.data(), roi, uk, 3, 1, 2, 0, 1, A.buf.data()), ErrBorder);
  // The low form puts the divisor ahead of the border, the reverse of what
  // wyqiFilterRowBorderPipeline_16s_C3R does above with the same two faults.
  EXPECT_EQ(wyqiFilterRowBorderPipeline_Low_16s_C3R(A.src.data(), 48, A.rows.data(), roi, A.k, 3, 1, 2, A.v3, 0, A.buf.data()), ErrBadArgument);
}

TEST(FilterPipelineChecks, BorderWords) {
  RowArgs A;
  const Size2D roi{8, 2};
  const float fk[3] = {1, 1, 1}, fv3[3] = {0, 0, 0};
  // The 32f call starts 12 floats in and steps 32 floats per row, so its second row ends at 12 +
  // 32 + 24 = 68 of the 160 floats, with room for border pixels on both sides.
  std::vector<Wyq32f> fsrc(3 * 8 * 4 + 64);
  std::vector<Wyq32f*> frows(2, reinterpret_cast<Wyq32f*>(A.dst.data()));
  struct Case {
    BorderWord word;
    StatusCode want;
  };
  // The low four bits 1, 3 and 6 pass, while 2, 4, 5 and 7 are refused. Low bits of 0 pass as 0xF0
  // but not as 0x50 or 0x00. 0x100 and -1 carry bits above the low byte and are refused too.
  const Case cases[] = {{0xF0, StatusOk}, {0xF1, StatusOk}, {0x02, ErrBorder}, {0x04, ErrBorder}, {0x100, ErrBorder},
                        {0x50, ErrBorder}, {0x00, ErrBorder}, {0x13, StatusOk}, {0x26, StatusOk}, {0xC3, StatusOk},
                        {-1, ErrBorder}, {0x07, ErrBorder}, {0x05, ErrBorder}};
  for (const Case& c : cases) {
    // Rows with readable pixels on both sides, for the in-memory words.
    const Wyq16s* s = A.src.data() + 24;
    // Kernel size 3 with anchor 1 reaches one pixel past each end of a row, at most three
    // elements, which the 24 elements ahead of s and the wide steps cover. All three pipelines
    // must give the same verdict on a word.
    EXPECT_EQ(wyqiFilterRowBorderPipeline_16s_C1R(s, 64, A.rows.data(), roi, A.k, 3, 1, c.word, 0, 1, A.buf.data()), c.want) << c.word;
    EXPECT_EQ(wyqiFilterRowBorderPipeline_Low_16s_C3R(s, 128, A.rows.data(), roi, A.k, 3, 1, c.word, A.v3, 1, A.buf.data()), c.want) << c.word;
    EXPECT_EQ(wyqiFilterRowBorderPipeline_32f_C3R(fsrc.data() + 12, 128, frows.data(), roi, fk, 3, 1, c.word, fv3, A.buf.data()), c.want) << c.word;
  }
}

// The calls below establish that a null row pointer beats a bad kernel size, the step beats the
// work buffer, and the work buffer beats the divisor.
TEST(FilterPipelineChecks, ColumnPipelinesTestInOrder) {
  std::vector<Wyq16s> data(64 * 16);
  std::vector<const Wyq16s*> src(16);
  for (int i = 0; i < 16; ++i) src[i] = data.data() + 64 * i;
  std::vector<Wyq16s> dst(64 * 8 * 3);
  Wyq8u buf[256];
  const Wyq16s k[5] = {1, 2, 1, 0, 0};
  const Size2D roi{8, 4};
  auto c = [&](const Wyq16s* const* s, int n, int step, int d, Wyq8u* b) {
    return wyqiFilterColumnPipeline_16s_C1R(s, dst.data(), step, roi, k, n, d, b);
  };
  EXPECT_EQ(wyqiFilterColumnPipeline_16s_C1R(nullptr, dst.data(), 16, roi, k, 3, 1, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterColumnPipeline_16s_C1R(src.data(), dst.data(), 16, Size2D{8, 0}, k, 3, 1, buf), ErrSize);
  // Height 4 and kernel size 3 test six pointers; kernel size 0 tests three and then fails on the size.
  std::vector<const Wyq16s*> holed = src;
  // Index 5 is the last of the 4 + 3 - 1 = 6 entries a kernel of 3 needs. A kernel of 2 needs 4 +
  // 2 - 1 = 5, so the same hole goes unread and the call succeeds.
  holed[5] = nullptr;
  EXPECT_EQ(c(holed.data(), 3, 16, 1, buf), ErrNullPointer);
  EXPECT_EQ(c(holed.data(), 2, 16, 1, buf), StatusOk);
  holed[5] = src[5];
  // With kernel size 0 the count is 4 + 0 - 1 = 3, so a hole at index 3 lies past the walk and the
  // size is reported, while the hole at index 2 below is met first.
  holed[3] = nullptr;
  EXPECT_EQ(c(holed.data(), 0, 16, 1, buf), ErrSize);
  holed[2] = nullptr;
  EXPECT_EQ(c(holed.data(), 0, 16, 1, buf), ErrNullPointer);
  // The divisor stays 0 through these four calls and the buffer stays null through the first
  // three, so each mended argument uncovers the next test.
  EXPECT_EQ(c(src.data(), 3, 14, 0, nullptr), ErrStep);
  EXPECT_EQ(c(src.data(), 3, 17, 0, nullptr), ErrStepAlign);
  EXPECT_EQ(c(src.data(), 3, 16, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(c(src.data(), 3, 16, 0, buf), ErrBadArgument);
  // Three channels: a step below 6 w.
  EXPECT_EQ(wyqiFilterColumnPipeline_16s_C3R(src.data(), dst.data(), 47, roi, k, 3, 1, buf), ErrStep);
  EXPECT_EQ(wyqiFilterColumnPipeline_Low_16s_C3R(src.data(), dst.data(), 47, roi, k, 3, 1, buf), ErrStep);
  // The step is measured in destination elements: eight three-channel 8u pixels take 24 bytes,
  // where the 16s forms above take 48.
  EXPECT_EQ(wyqiFilterColumnPipeline_16s8u_C3R(src.data(), reinterpret_cast<Wyq8u*>(dst.data()), 23, roi, k, 3, 1, buf), ErrStep);
  // The 32f column pipeline demands the buffer it does not use; the 16u one accepts a negative divisor.
  std::vector<const Wyq32f*> fsrc(16, reinterpret_cast<const Wyq32f*>(data.data()));
  const float fk[3] = {1, 1, 1};
  EXPECT_EQ(wyqiFilterColumnPipeline_32f_C1R(fsrc.data(), reinterpret_cast<Wyq32f*>(dst.data()), 32, roi, fk, 3, nullptr), ErrNullPointer);
  // Width 7 makes a row 28 bytes, so 30 is long enough and fails on alignment alone. At width 8 a
  // row takes 32 bytes and the same step would be short.
  EXPECT_EQ(wyqiFilterColumnPipeline_32f_C1R(fsrc.data(), reinterpret_cast<Wyq32f*>(dst.data()), 30, Size2D{7, 4}, fk, 3, buf), ErrStepAlign);
  std::vector<const Wyq16u*> usrc(16, reinterpret_cast<const Wyq16u*>(data.data()));
  const Wyq16u uk[3] = {1, 1, 1};
  EXPECT_EQ(wyqiFilterColumnPipeline_16u_C1R(usrc.data(), reinterpret_cast<Wyq16u*>(dst.data()), 16, roi, uk, 3, -1, buf), StatusOk);
  EXPECT_EQ(wyqiFilterColumnPipeline_16u_C1R(usrc.data(), reinterpret_cast<Wyq16u*>(dst.data()), 16, roi, uk, 3, 0, buf), ErrBadArgument);
}

// The sizes each build reports (k the kernel size, w the width).
int64_t up(int64_t v, int64_t m) { return (v + m - 1) / m * m; }
// Turns the second character of WYQ_TEST_CODE into the index that the size formulas below branch
// on; a character other than 8, 7 or 5 gives 0.
int isaOfBuild() {
  const std::string code = WYQ_TEST_CODE;
  return code[1] == '8' ? 3 : code[1] == '7' ? 2 : code[1] == '5' ? 1 : 0;
}

TEST(FilterPipelineChecks, SizeQueriesReportEachBuildsSizes) {
  typedef StatusCode (*Query)(Size2D, int32_t, int32_t*);
  const int isa = isaOfBuild();
  // Pairs a query with the formula it must match. The lambdas capture nothing, so they convert to
  // plain function pointers, and they work in int64_t so that a size past INT32_MAX still comes
  // out right.
  struct Row {
    Query q;
    int64_t (*size)(int isa, int64_t k, int64_t w);
  };
  // For k = 5 the first formula gives 34 * 5 + 66 + 32 * 1 = 268 at index 3 and 36 * 5 + 144 = 324
  // elsewhere. The row formulas ignore the width. Where a column formula uses it, up() rounds the
  // width to a whole group, so 5 counts as 8.
  const Row rows[] = {
      {wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R, [](int i, int64_t k, int64_t) { return i == 3 ? 34 * k + 66 + 32 * (k / 4) : 36 * k + 144; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R, [](int, int64_t k, int64_t) { return 60 * k + 144; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R, [](int, int64_t k, int64_t) { return 48 * k + 112; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R, [](int, int64_t k, int64_t) { return 40 * k + 96; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C1R, [](int, int64_t k, int64_t) { return 24 * k + 96; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C3R, [](int, int64_t k, int64_t) { return 208 * k + 96; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R, [](int i, int64_t k, int64_t) { return i >= 2 ? 64 * k + 96 : 48 * k + 80; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R, [](int i, int64_t k, int64_t) { return i >= 2 ? 128 * k + 96 : 112 * k + 80; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R, [](int i, int64_t k, int64_t) { return i == 0 ? 64 * k + 96 : i == 1 ? 32 * k + 96 : 48 * k + 96; }},
      {wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R, [](int i, int64_t k, int64_t) { return i == 0 ? 192 * k + 64 : i == 1 ? 96 * k + 96 : 144 * k + 96; }},
      {wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R, [](int, int64_t, int64_t w) { return 12 * up(w, 4) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_16s8s_C3R, [](int, int64_t, int64_t w) { return 36 * up(w, 4) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_16s_C1R, [](int, int64_t, int64_t w) { return 12 * up(w, 4) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_16s_C3R, [](int, int64_t, int64_t w) { return 36 * up(w, 4) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_Low_16s_C1R, [](int, int64_t, int64_t w) { return 12 * up(w, 8) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_Low_16s_C3R, [](int, int64_t, int64_t w) { return 36 * up(w, 8) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_16u_C1R, [](int i, int64_t k, int64_t w) { return i == 0 ? 32 : i == 1 ? 16 * k + 32 : 32 * k + 8 * up(w, 4) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_16u_C3R, [](int i, int64_t k, int64_t w) { return i == 0 ? 32 : i == 1 ? 36 * up(3 * w, 4) + 32 : 32 * k + 8 * up(3 * w, 4) + 64; }},
      {wyqiFilterColumnPipelineGetBufferSize_32f_C1R, [](int i, int64_t k, int64_t) { return i == 0 ? 32 : i == 1 ? 16 * k + 32 : 32 * k + 32; }},
      {wyqiFilterColumnPipelineGetBufferSize_32f_C3R, [](int i, int64_t k, int64_t) { return i == 0 ? 32 : i == 1 ? 16 * k + 32 : 32 * k + 32; }},
  };
  for (const Row& r : rows) {
    // These values fall on both sides of multiples of 4, where k / 4 and up(w, 4) jump: 12 * up(w,
    // 4) + 64 is 112 at width 4 and 160 at width 5.
    for (int k : {1, 3, 4, 5, 7, 8})
      for (int w : {1, 3, 4, 5, 1000}) {
        int32_t got = -7;
        ASSERT_EQ(r.q(Size2D{w, 2}, k, &got), StatusOk);
        EXPECT_EQ(got, r.size(isa, k, w)) << "k " << k << " w " << w;
      }
    // The same variable goes through the three ErrSize calls and the overflow call, so the final
    // comparison with -7 covers writes by any of them.
    int32_t kept = -7;
    EXPECT_EQ(r.q(Size2D{4, 4}, 3, nullptr), ErrNullPointer);
    EXPECT_EQ(r.q(Size2D{4, 4}, 0, &kept), ErrSize);
    EXPECT_EQ(r.q(Size2D{0, 4}, 3, &kept), ErrSize);
    EXPECT_EQ(r.q(Size2D{4, 0}, 3, &kept), ErrSize);
    // Sizes beyond 2^31 - 1 are refused, nothing written (wherever the size grows with k or w).
    const int64_t big = r.size(isa, 100000000, 300000000);
    // Some formulas stay below the limit even here: 16 * k + 32 comes to 1600000032, and a
    // constant 32 does not grow at all. Those queries have nothing to refuse and are passed over.
    if (big > INT32_MAX) {
      EXPECT_EQ(r.q(Size2D{300000000, 1}, 100000000, &kept), ErrSizeOverflow);
      EXPECT_EQ(kept, -7);
    }
  }
  int32_t size = 0;
  // These two hold at each isa index without the table: the first overflows through the kernel
  // size, with at least 34 * 100000000 bytes, the second through the width, with 36 * 200000000 +
  // 64 bytes.
  EXPECT_EQ(wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R(Size2D{4, 4}, 100000000, &size), ErrSizeOverflow);
  EXPECT_EQ(wyqiFilterColumnPipelineGetBufferSize_16s_C3R(Size2D{200000000, 1}, 3, &size), ErrSizeOverflow);
}

// Sources against a no-access page: a row whose in-memory side reaches exactly its declared border cells
// and no further (mirrors of rows shorter than the kernel included), the other side ending at the row.
template <class S, class D, int Ch, class V, class Call, class Ref>
void guarded(Call call, Ref ref) {
  // Widths below the kernel size are included so that a window can hang over both ends of the row
  // at once, and each anchor from 0 to n - 1 is tried because it decides how the border splits
  // between left and right.
  for (int n : {3, 5, 7})
    for (int w : {1, 2, 3, 4, 9})
      for (int a = 0; a < n; ++a)
        for (uint32_t border : {0x3u, 0x43u, 0x83u, 0x41u, 0x86u, 0xF0u, 0xC3u, 0x1u}) {
          // Bit 0x40 says the left border cells are in memory and bit 0x80 the right ones. A
          // window covers x - a .. x + n - 1 - a, so n = 5 with a = 1 needs one cell on the left
          // and three on the right.
          const int L = (border & 0x40) ? a : 0, R = (border & 0x80) ? n - 1 - a : 0;
          for (Guard side : {Guard::After, Guard::Before}) {
            // The buffer holds exactly the row and its declared cells, with no slack, so an access
            // one element too far on the guarded side leaves it.
            GuardedBuffer<S> mem(static_cast<size_t>(L + w + R) * Ch, side);
            // Values run over 1 .. 23 and repeat only after 23 elements, as 7 and 23 share no
            // factor, so a window taken from a neighbouring cell holds different values.
            for (size_t i = 0; i < mem.size(); ++i) mem[i] = static_cast<S>(i * 7 % 23 + 1);
            const S* row = mem.data() + L * Ch;
            std::vector<D> out(static_cast<size_t>(w) * Ch);
            D* rows[1] = {out.data()};
            std::vector<Wyq8u> buf(4096);
            ASSERT_EQ(call(row, static_cast<int>((L + w + R) * Ch * sizeof(S)), rows, Size2D{w, 1}, n, a, border,
                           buf.data()),
                      StatusOk);
            std::vector<V> win(n);
            for (int x = 0; x < w; ++x)
              for (int c = 0; c < Ch; ++c) {
                for (int j = 0; j < n; ++j) {
                  // extCell maps a window position to a source pixel or to the constant. For
                  // in-memory cells the position may lie outside 0 .. w - 1, which is why row
                  // points L pixels into the buffer.
                  const Cell cell = extCell(x - a + j, w, n, a, border);
                  // The constant 9 is fixed here, so each call handed to guarded has to pass 9 as
                  // its border value, in all channels.
                  win[j] = cell.constant ? V{9} : static_cast<V>(row[cell.pos * Ch + c]);
                }
                ASSERT_TRUE(sameBits(out[x * Ch + c], ref(win, n, placeOf(x, w, n, a))))
                    << "w " << w << " n " << n << " a " << a << " border 0x" << std::hex << border;
              }
          }
        }
}

TEST(FilterPipelineChecks, SourcesReadOnlyTheDeclaredBorderPixels) {
  // Kernels of 3 and 5 use the leading taps of this array, so one array serves the three sizes.
  // The divisor given to each reference must equal the one in the call beside it.
  const int16_t k[7] = {3, -1, 4, 1, -5, 9, 2};
  guarded<Wyq8u, Wyq16s, 1, long long>(
      [&](const Wyq8u* s, int step, Wyq16s* const* d, Size2D roi, int n, int a, uint32_t b, Wyq8u* buf) {
        return wyqiFilterRowBorderPipeline_8u16s_C1R(s, step, d, roi, k, n, a, static_cast<BorderWord>(b), 9, 3, buf);
      },
      [&](const std::vector<long long>& v, int n, Where) { return row8u16s(v, k, n, 3); });
  const Wyq16s v3[3] = {9, 9, 9};
  guarded<Wyq16s, Wyq16s, 3, long long>(
      [&](const Wyq16s* s, int step, Wyq16s* const* d, Size2D roi, int n, int a, uint32_t b, Wyq8u* buf) {
        return wyqiFilterRowBorderPipeline_Low_16s_C3R(s, step, d, roi, k, n, a, static_cast<BorderWord>(b), v3, 1, buf);
      },
      [&](const std::vector<long long>& v, int n, Where) { return rowLow(v, k, n, 1); });
  const float kf[7] = {0.5f, -1, 2, 0.25f, 3, -2, 1};
  guarded<Wyq32f, Wyq32f, 1, float>(
      [&](const Wyq32f* s, int step, Wyq32f* const* d, Size2D roi, int n, int a, uint32_t b, Wyq8u* buf) {
        return wyqiFilterRowBorderPipeline_32f_C1R(s, step, d, roi, kf, n, a, static_cast<BorderWord>(b), 9, buf);
      },
      [&](const std::vector<float>& v, int n, Where) { return row32fC1(v, kf, n); });
}

// Every build of this word size gives the same rows, bit for bit.
TEST(FilterPipelineChecks, BuildsAgree) {
  // Kernel size 7 with anchor 2 reaches 2 pixels left and 4 right, well inside the margin of n = 7
  // pixels that the sources keep on each side. A stored row is thus 67 + 14 = 81 pixels.
  const int w = 67, h = 3, n = 7, a = 2;
  std::vector<Wyq8u> src8(3 * (w + 2 * n) * h);
  std::vector<Wyq16s> src16(3 * (w + 2 * n) * h);
  std::vector<Wyq32f> src32(3 * (w + 2 * n) * h);
  fillRandom(src8.data(), src8.size(), 1);
  fillRandom(src16.data(), src16.size(), 2);
  fillUniform(src32.data(), src32.size(), 3, -100.0f, 100.0f);
  const int16_t k[7] = {300, -2000, 31000, 1, -32768, 900, 7};
  const float kf[7] = {0.1f, 0.7f, -0.3f, 1.9f, 0.01f, -2.5f, 0.33f};
  const Wyq8u b8[3] = {1, 2, 3};
  const Wyq16s b16[3] = {-1, 2, -3};
  const Wyq32f b32[3] = {0.5f, 1.5f, 2.5f};
  // One buffer serves the builds whatever size each reports. The largest need in the size table
  // for these shapes is 36 * 204 + 32 = 7376 bytes, for the three-channel 16u columns.
  std::vector<Wyq8u> buf(1 << 14);
  const size_t count = static_cast<size_t>(3) * w * h;
  for (BorderWord border : {BorderWord{BorderMirr}, BorderWord{BorderConst | BorderLeftInMem | BorderRightInMem}}) {
    auto rows = [&](auto* out) {
      std::vector<decltype(out)> r(h);
      // The rows are listed bottom up, at 402, 201 and 0, so a build must follow the pointers and
      // not assume rising addresses. The returned vector is a temporary that lives until the
      // pipeline call using it has finished.
      for (int i = 0; i < h; ++i) r[i] = out + static_cast<size_t>(3) * w * (h - 1 - i);
      return r;
    };
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_8u16s_C3R", count,
        [&](decltype(&wyqiFilterRowBorderPipeline_8u16s_C3R) f, Wyq16s* out) {
          return f(src8.data() + 3 * n, 3 * (w + 2 * n), rows(out).data(), Size2D{w, h}, k, n, a, border, b8, 41, buf.data());
        }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_16s_C3R", count,
        [&](decltype(&wyqiFilterRowBorderPipeline_16s_C3R) f, Wyq16s* out) {
          return f(src16.data() + 3 * n, 6 * (w + 2 * n), rows(out).data(), Size2D{w, h}, k, n, a, border, b16, -3, buf.data());
        }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_16s_C1R", count,
        [&](decltype(&wyqiFilterRowBorderPipeline_16s_C1R) f, Wyq16s* out) {
          // The one-channel form reads the same memory as rows of 81 single values, hence a margin
          // of n elements and a step of 2 * 81 = 162 bytes.
          return f(src16.data() + n, 2 * (w + 2 * n), rows(out).data(), Size2D{w, h}, k, n, a, border, 5, 7, buf.data());
        }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_Low_16s_C3R", count,
        [&](decltype(&wyqiFilterRowBorderPipeline_Low_16s_C3R) f, Wyq16s* out) {
          return f(src16.data() + 3 * n, 6 * (w + 2 * n), rows(out).data(), Size2D{w, h}, k, n, a, border, b16, 5, buf.data());
        }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_16u_C3R", count,
        [&](decltype(&wyqiFilterRowBorderPipeline_16u_C3R) f, Wyq16u* out) {
          // The signed taps and sources are read as unsigned bit patterns, so -2000 becomes 63536
          // and -32768 becomes 32768.
          return f(reinterpret_cast<const Wyq16u*>(src16.data()) + 3 * n, 6 * (w + 2 * n), rows(out).data(), Size2D{w, h},
                   reinterpret_cast<const Wyq16u*>(k), n, a, border, reinterpret_cast<const Wyq16u*>(b16), 65535, buf.data());
        }));
    for (int nn : {3, 5, 7})
      EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_32f_C3R", count,
          [&](decltype(&wyqiFilterRowBorderPipeline_32f_C3R) f, Wyq32f* out) {
            // The anchor follows the kernel to its centre, 1, 2 or 3, and the leading nn taps of
            // kf are used. The margin stays at 7 pixels, enough for each of them.
            return f(src32.data() + 3 * n, 12 * (w + 2 * n), rows(out).data(), Size2D{w, h}, kf, nn, nn / 2, border, b32, buf.data());
          }));
    for (int nn : {3, 5, 7})
      EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterRowBorderPipeline_32f_C1R", count,
          [&](decltype(&wyqiFilterRowBorderPipeline_32f_C1R) f, Wyq32f* out) {
            // Masking with 15 clears the in-memory flags, so the one-channel form takes its border
            // from the low bits alone.
            return f(src32.data() + n, 4 * (w + 2 * n), rows(out).data(), Size2D{w, h}, kf, nn, nn / 2, border & 15, 2.0f, buf.data());
          }));
  }
  // Columns: nine source rows of 3 w values.
  std::vector<const Wyq16s*> s16(9);
  std::vector<const Wyq16u*> s16u(9);
  std::vector<const Wyq32f*> s32(9);
  for (int i = 0; i < 9; ++i) {
    // Each base row is used three times, shifted by 5 elements per entry. The last entry starts at
    // 486 + 40 = 526 and ends at 727, inside the 729 elements stored.
    s16[i] = src16.data() + 3 * (w + 2 * n) * (i % 3) + 5 * i;
    s16u[i] = reinterpret_cast<const Wyq16u*>(s16[i]);
    s32[i] = src32.data() + 3 * (w + 2 * n) * (i % 3) + 5 * i;
  }
  for (int nn : {3, 5, 7}) {
    // A kernel of nn taps over nine source rows leaves 9 - nn + 1 output rows, that is 7, 5 or 3,
    // so the list is used to its last entry.
    const int hh = 9 - nn + 1;
    const size_t cnt = static_cast<size_t>(3) * w * hh;
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterColumnPipeline_16s8u_C3R", cnt,
        [&](decltype(&wyqiFilterColumnPipeline_16s8u_C3R) f, Wyq8u* out) { return f(s16.data(), out, 3 * w, Size2D{w, hh}, k, nn, 300, buf.data()); }));
    // One channel at width 3 * w covers the same 201 elements per row as three channels at width
    // w, so the count and the packed step still fit.
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterColumnPipeline_16s8s_C1R", cnt,
        [&](decltype(&wyqiFilterColumnPipeline_16s8s_C1R) f, Wyq8s* out) { return f(s16.data(), out, 3 * w, Size2D{3 * w, hh}, k, nn, -300, buf.data()); }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterColumnPipeline_16s_C3R", cnt,
        [&](decltype(&wyqiFilterColumnPipeline_16s_C3R) f, Wyq16s* out) { return f(s16.data(), out, 6 * w, Size2D{w, hh}, k, nn, 7, buf.data()); }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterColumnPipeline_Low_16s_C3R", cnt,
        [&](decltype(&wyqiFilterColumnPipeline_Low_16s_C3R) f, Wyq16s* out) { return f(s16.data(), out, 6 * w, Size2D{w, hh}, k, nn, 16, buf.data()); }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterColumnPipeline_16u_C3R", cnt,
        [&](decltype(&wyqiFilterColumnPipeline_16u_C3R) f, Wyq16u* out) {
          return f(s16u.data(), out, 6 * w, Size2D{w, hh}, reinterpret_cast<const Wyq16u*>(k), nn, 65535, buf.data());
        }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFilterColumnPipeline_32f_C3R", cnt,
        [&](decltype(&wyqiFilterColumnPipeline_32f_C3R) f, Wyq32f* out) { return f(s32.data(), out, 12 * w, Size2D{w, hh}, kf, nn, buf.data()); }));
  }
}

}  // namespace
}  // namespace wyq::test::pipe
