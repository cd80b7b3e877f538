// Work-buffer sizes of the bilinear and quadrangle warps: the documented sizes for covered rows 10 … 59 of a
// region 100 wide, the checks in order (each leaving the size untouched unless StatusOk), the interpolation
// codes per branch, non-finite coefficients and quadrangles, and a size past 2^31 - 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "wyq/wyqimage.h"

namespace {

// Negative, so it cannot be mistaken for a size that a query wrote.
constexpr int32_t kUntouched = -777;
const double kNan = std::nan("");

// The defaults form a valid forward call, so a test changes only the fields it is about. The tiny
// xy term 1e-9 is what selects the bilinear branch; setting c[0][0] to zero gives the affine one.
struct Call {
  Size2D size = {40, 50};
  Rect2D src = {0, 0, 40, 50};
  Rect2D dst = {0, 0, 100, 100};
  int32_t direction = 0;
  double c[2][4] = {{1e-9, 1, 0, 10}, {0, 0, 1, 10}};  // forward: x·(1 + 1e-9·y) + 10, y + 10
  int32_t interp = 1;
  StatusCode run(int32_t* out) const { return wyqiWarpBilinearGetBufferSize(size, src, dst, direction, c, interp, out); }
};

TEST(WarpBilinearSize, DocumentedSizes) {
  int32_t n = kUntouched;
  Call fwd;
  ASSERT_EQ(fwd.run(&n), StatusOk);
  // 8 × 49 + 55 = 447 is rounded down to 416, a multiple of 32; 49 is the last covered row minus
  // the first, and 800 is 8 × the region width.
  EXPECT_EQ(n, 1344);  // ((8 × 49 + 55) & ~31) + 800 + 128
  Call affineFwd;
  affineFwd.c[0][0] = -0.0;  // a negative zero counts as zero: the affine branch, same size rule
  ASSERT_EQ(affineFwd.run(&n), StatusOk);
  EXPECT_EQ(n, 1344);
  Call back;
  back.direction = 1;
  ASSERT_EQ(back.run(&n), StatusOk);
  // Backward bilinear has no term for the covered rows: 8 × 100 + 128.
  EXPECT_EQ(n, 928);
  // Backward affine: destination → source is a shift by −10; its inverse covers rows 10 … 59.
  Call backAffine;
  backAffine.direction = 1;
  const double shift[2][4] = {{0, 1, 0, -10}, {0, 0, 1, -10}};
  std::memcpy(backAffine.c, shift, sizeof shift);
  // Kinds 1 and 2 need the same size here, and bit 31 does not change it. Kind 4 below needs as
  // much as the forward call.
  for (int32_t k : {1, 2, int32_t(0x80000002u)}) {
    backAffine.interp = k;
    ASSERT_EQ(backAffine.run(&n), StatusOk) << k;
    EXPECT_EQ(n, 480) << k;
  }
  backAffine.interp = 4;
  ASSERT_EQ(backAffine.run(&n), StatusOk);
  EXPECT_EQ(n, 1344);

  const double sq[4][2] = {{0, 0}, {39, 0}, {39, 49}, {0, 49}};
  const double dq[4][2] = {{10, 10}, {49, 10}, {49, 59}, {10, 59}};
  ASSERT_EQ(wyqiWarpBilinearQuadGetBufferSize({40, 50}, {0, 0, 40, 50}, sq, {0, 0, 100, 100}, dq, 2, &n), StatusOk);
  // 177 × 8 = 1416, plus 72. As above, 49 is 59 − 10.
  EXPECT_EQ(n, 1488);  // (128 + 49) × 8 + 72
}

TEST(WarpBilinearSize, ChecksInOrder) {
  // Returns a changed copy of the default call, so edits in one row cannot leak into another.
  auto with = [](auto edit) {
    Call c;
    edit(c);
    return c;
  };
  // Rows with two faults fix the order of the checks, as direction 2 together with kind 9 does.
  // Kind 6 is accepted only by the forward affine branch. A source region starting at column 39
  // leaves one column, which is refused forward but accepted backward. The folding map scales x by
  // 1 − 0.1·y, which is zero at y = 10 and −3.9 at y = 49, so the image turns over on itself.
  struct Case {
    const char* what;
    Call call;
    StatusCode want;
  } cases[] = {
      {"srcSize.width 0", with([](Call& c) { c.size.width = 0; }), ErrSize},
      {"dstRoi.height 0 before direction", with([](Call& c) { c.dst.height = 0, c.direction = 2; }), ErrSize},
      {"direction 2", with([](Call& c) { c.direction = 2, c.interp = 9; }), ErrDirection},
      {"forward bilinear, kind 6", with([](Call& c) { c.interp = 6; }), ErrInterpolation},
      {"forward affine, kind 6", with([](Call& c) { c.interp = 6, c.c[0][0] = 0; }), StatusOk},
      {"backward affine, kind 6", with([](Call& c) { c.interp = 6, c.c[0][0] = 0, c.direction = 1; }),
       ErrInterpolation},
      {"NaN xy term: bilinear branch, kind 6", with([](Call& c) { c.interp = 6, c.c[0][0] = kNan; }),
       ErrInterpolation},
      {"srcRoi.x at the width", with([](Call& c) { c.src.x = 40; }), WarnSrcRoiOutside},
      {"forward, one column after clipping", with([](Call& c) { c.src.x = 39; }), ErrSrcRect},
      {"backward bilinear, one column", with([](Call& c) { c.src.x = 39, c.direction = 1; }), StatusOk},
      // Forward affine: the degeneracy test comes before the source-origin test.
      {"forward affine degenerate before +29",
       with([](Call& c) { c.c[0][0] = 0, c.c[0][2] = 1, c.c[1][1] = 1, c.c[1][2] = 1, c.src.x = 40; }),
       ErrCoefficients},
      {"degenerate at 0.5e-10",
       with([](Call& c) { c.c[0][0] = 0, c.c[0][2] = 1, c.c[1][1] = 1 - 0.5e-10; }), ErrCoefficients},
      {"folding map", with([](Call& c) { c.c[0][0] = -0.1; }), ErrCoefficients},
      {"infinite constant", with([](Call& c) { c.c[1][3] = INFINITY; }), ErrCoefficients},
      {"NaN coefficient, backward affine", with([](Call& c) { c.direction = 1, c.c[0][0] = 0, c.c[1][3] = kNan; }),
       ErrCoefficients},
      {"quadrangle beside the region", with([](Call& c) { c.c[0][3] = 200; }), WarnQuadOutside},
      {"bit 31 ignored", with([](Call& c) { c.interp = int32_t(0x80000004u); }), StatusOk},
  };
  for (const Case& k : cases) {
    int32_t n = kUntouched;
    EXPECT_EQ(k.call.run(&n), k.want) << k.what;
    // Successful rows check the status alone; DocumentedSizes covers the values.
    if (k.want != StatusOk) EXPECT_EQ(n, kUntouched) << k.what;
  }
  // 2e-10 passes the degeneracy test (the sliver it maps to may then miss every pixel centre).
  Call thin = with([](Call& c) { c.c[0][0] = 0, c.c[0][2] = 1, c.c[1][1] = 1 - 2e-10; });
  int32_t m = kUntouched;
  // The determinant is 1·1 − 1·(1 − 2e-10) = 2e-10, while the row above with 0.5e-10 is refused,
  // so the limit lies between the two. Only the coefficient error is ruled out, since a later
  // check may still end the call.
  EXPECT_NE(thin.run(&m), ErrCoefficients);
  Call c;
  EXPECT_EQ(c.run(nullptr), ErrNullPointer);
  int32_t n = kUntouched;
  // The coefficients are null while the output pointer is valid, so this covers the other pointer
  // argument.
  EXPECT_EQ(wyqiWarpBilinearGetBufferSize(c.size, c.src, c.dst, 0, nullptr, 1, &n), ErrNullPointer);
}

TEST(WarpBilinearSize, QuadChecksInOrder) {
  const double sq[4][2] = {{0, 0}, {39, 0}, {39, 49}, {0, 49}};
  const double dq[4][2] = {{10, 10}, {49, 10}, {49, 59}, {10, 59}};
  const double bow[4][2] = {{0, 0}, {39, 49}, {39, 0}, {0, 49}};
  // Starts at x = 210, which is beyond both the destination region, 100 wide, and the source, 40
  // wide. It therefore serves as either quadrangle in the cases.
  const double far[4][2] = {{210, 10}, {249, 10}, {249, 59}, {210, 59}};
  const double between[4][2] = {{10.2, 10.2}, {10.8, 10.2}, {10.8, 10.8}, {10.2, 10.8}};
  const double nanq[4][2] = {{10, 10}, {49, kNan}, {49, 59}, {10, 59}};
  const double (*kNull)[2] = nullptr;
  // As in ChecksInOrder, paired faults show the order: an empty source region wins over kind 6,
  // kind 6 over a bow tie, and a bow tie over a source region starting at the width.
  struct Case {
    const char* what;
    Size2D size;
    Rect2D src;
    const double (*s)[2];
    const double (*d)[2];
    int32_t interp;
    StatusCode want;
  } cases[] = {
      {"null quadrangle", {40, 50}, {0, 0, 40, 50}, sq, kNull, 1, ErrNullPointer},
      {"size before interpolation", {40, 50}, {0, 0, 0, 50}, sq, dq, 6, ErrSize},
      {"kind 6", {40, 50}, {0, 0, 40, 50}, bow, dq, 6, ErrInterpolation},
      {"bow tie before +29", {40, 50}, {40, 0, 40, 50}, bow, dq, 1, ErrQuad},
      {"NaN vertex", {40, 50}, {0, 0, 40, 50}, sq, nanq, 1, ErrQuad},
      {"srcRoi.y at the height", {40, 50}, {0, 50, 40, 50}, sq, dq, 1, WarnSrcRoiOutside},
      {"destination quadrangle outside", {40, 50}, {0, 0, 40, 50}, sq, far, 1, WarnQuadOutside},
      {"source quadrangle beside the region", {40, 50}, {0, 0, 40, 50}, far, dq, 1, WarnQuadOutside},
      {"between pixel centres", {40, 50}, {0, 0, 40, 50}, sq, between, 1, WarnQuadOutside},
  };
  for (const Case& k : cases) {
    int32_t n = kUntouched;
    EXPECT_EQ(wyqiWarpBilinearQuadGetBufferSize(k.size, k.src, k.s, {0, 0, 100, 100}, k.d, k.interp, &n), k.want)
        << k.what;
    // No condition is needed here, because none of the rows expects StatusOk.
    EXPECT_EQ(n, kUntouched) << k.what;
  }
}

TEST(WarpBilinearSize, SizePastInt32Refused) {
  Call c;
  // Backward bilinear is used because its size depends only on the region width, 8 × width + 128.
  // The query takes no pixels, so such a wide region costs no memory.
  c.direction = 1;
  c.dst.width = 1 << 28;  // 8 × 2^28 + 128 does not fit int32
  int32_t n = kUntouched;
  EXPECT_EQ(c.run(&n), ErrSizeOverflow);
  EXPECT_EQ(n, kUntouched);
  // The largest width that fits: 8 × (2^28 − 17) = 2^31 − 136, and adding 128 gives 2^31 − 8. One
  // column more would reach 2^31 exactly.
  c.dst.width = (1 << 28) - 17;  // 2^31 − 8: fits
  ASSERT_EQ(c.run(&n), StatusOk);
  EXPECT_EQ(n, 8 * ((1 << 28) - 17) + 128);
}

}  // namespace
