// The affine warp spec as its fields read: tags and parameters, the identity-shift record, misses under
// each border, the cubic inner rectangles, the fast-path gates and tables, the checks in order with the
// block untouched (or zero-filled after a degenerate quadrangle), the buffer query, and a sweep that
// keeps every initialisation inside the size its query reported at every block offset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/fpenv.h"
#include "image/warp/warp.h"

namespace {

namespace wp = wyq::WYQ_CODE::image::warp;

// Memory for one spec, painted with 0xA5 from end to end. The spec area is the size bytes starting
// at off, and the bytes on both sides of it serve as guards that a correct initialisation leaves
// alone.
struct Block {
  std::vector<uint8_t> mem;
  size_t off, size;
  // At least 128 guard bytes follow the spec area: for bytes = 200 and offset = 3 the vector holds
  // 331, of which 3 to 202 belong to the spec.
  Block(int64_t bytes, size_t offset = 0) : mem(bytes + offset + 128, 0xA5), off(offset), size(bytes) {}
  void* at() { return mem.data() + off; }
  // Tests read fields through specIn and not through a cast of at(), because at() can be an odd
  // address when an offset is given.
  WarpSpec* spec() { return wp::specIn(at()); }
  // Checks the guard behind the area first, then the offset bytes in front of it. What lies inside
  // the area is not looked at, so this holds whether or not initialisation wrote anything.
  bool tailIntact() const {
    for (size_t i = off + size; i < mem.size(); ++i)
      if (mem[i] != 0xA5) return false;
    for (size_t i = 0; i < off; ++i)
      if (mem[i] != 0xA5) return false;
    return true;
  }
};

// One full argument set. The defaults describe a valid call: an identity map of 10 x 10 onto 10 x
// 10, linear, 16u, one channel, border word 7. A test changes just the fields it is about. The
// coefficients are forward and row by row, so c[2] is the x shift and c[5] the y shift.
struct Args {
  int32_t interp = WarpLinear, sw = 10, sh = 10, dw = 10, dh = 10, type = Elem16u;
  double c[6] = {1, 0, 0, 0, 1, 0};
  int32_t dir = WarpForward, nch = 1;
  double B = 0, C = 0.5;
  int32_t border = 7;
  const double* value = kValues;
  int32_t smooth = 0, tag = wp::kTagWarp;
  static constexpr double kValues[4] = {5, 6, 7, 8};
};

// The size query receives neither channels, B, C, border values, smooth nor tag, so a bad value in
// one of those can show up only in the status of the initialisation.
StatusCode sizeOf(const Args& a, int64_t* spec, int64_t* init) {
  return wp::owniWarpAffineGetSize_L(a.sw, a.sh, a.dw, a.dh, a.type, a.c, a.interp, a.dir, a.border, spec, init);
}
StatusCode initIn(const Args& a, void* block, uint8_t* buf) {
  return wp::owniWarpAffineInit_L(a.interp, a.sw, a.sh, a.dw, a.dh, a.type, a.c, a.dir, a.nch, a.B, a.C, a.border,
                                  a.value, a.smooth, a.tag, block, buf);
}

// Sizes the spec, initialises it in a fresh block and checks nothing lands past the reported size.
struct Built {
  Block block;
  std::vector<uint8_t> buf;
  StatusCode sizeSt, st;
  int64_t spec = 0, init = 0;
  // The order matters: the query fills spec and init, and the block and the work buffer are then
  // made with exactly those sizes, so that a write past the reported spec size lands in the guard.
  // The block built with 0 bytes in the initialiser list is only a placeholder.
  explicit Built(const Args& a, size_t offset = 0) : block(0), buf() {
    sizeSt = sizeOf(a, &spec, &init);
    // Only negative statuses are errors; a warning still comes with usable sizes. After an error
    // the sizes mean nothing, so 4096 bytes stand in and initialisation can still run and have its
    // own status compared.
    block = Block(sizeSt < 0 ? 4096 : spec, offset);
    buf.assign(sizeSt < 0 ? 4096 : init, 0);
    st = initIn(a, block.at(), buf.data());
  }
  WarpSpec* s() { return block.spec(); }
};

TEST(WarpAffineSpec, FieldsTagsAndParameters) {
  Args a;
  Built lin(a);
  ASSERT_EQ(lin.st, StatusOk);
  EXPECT_EQ(lin.s()->tag, 0x4B617394);
  EXPECT_EQ(lin.s()->interpolation, 2);
  EXPECT_EQ(lin.s()->transformKind, 0);
  // Args passes C = 0.5 here as well, yet the linear spec must hold 0: the cubic parameters are
  // kept for cubic specs only.
  EXPECT_EQ(lin.s()->cubicB, 0.0);
  EXPECT_EQ(lin.s()->cubicC, 0.0);
  a.tag = wp::kTagWarpL;
  Built linL(a);
  EXPECT_EQ(linL.s()->tag, 0x4B617395);
  a.interp = WarpCubic, a.B = 1.0 / 3, a.C = 1.0 / 3, a.tag = wp::kTagWarp;
  Built cub(a);
  ASSERT_EQ(cub.st, StatusOk);
  EXPECT_EQ(cub.s()->interpolation, 6);
  EXPECT_EQ(cub.s()->cubicB, 1.0 / 3);
  EXPECT_EQ(cub.s()->cubicC, 1.0 / 3);
  EXPECT_EQ(cub.s()->rightAngle, nullptr);  // B != 0: general path with spans
  EXPECT_NE(cub.s()->innerSpans, nullptr);
  // Negative zero compares equal to zero, so this cubic identity is again treated as B == 0 and
  // gets the shift record, although C is still 1/3.
  a.B = -0.0;
  Built cub0(a);
  EXPECT_NE(cub0.s()->rightAngle, nullptr);
}

TEST(WarpAffineSpec, IdentityShiftRecord) {
  Args a;
  a.c[2] = 3, a.c[5] = -2;
  Built b(a);
  ASSERT_EQ(b.st, StatusOk);
  WarpSpec* s = b.s();
  // The shift record must start right behind the spec record, with no gap. The size check at the
  // end of this block relies on the same layout.
  ASSERT_EQ(reinterpret_cast<uint8_t*>(s->rightAngle), reinterpret_cast<uint8_t*>(s + 1));
  const WarpRightAngle& r = *s->rightAngle;
  EXPECT_EQ(r.angle, 360);
  EXPECT_TRUE(r.shiftX == 3 && r.shiftY == -2 && r.backShiftX == -3 && r.backShiftY == 2);
  // The destination rectangle is the shifted source cropped to the destination. Columns 0 to 9
  // move to 3 to 12 and are cut to 3 to 9; rows 0 to 9 move to -2 to 7 and are cut to 0 to 7.
  EXPECT_TRUE(r.dstX0 == 3 && r.dstY0 == 0 && r.dstX1 == 9 && r.dstY1 == 7);
  EXPECT_TRUE(r.m00 == 1 && r.m01 == 0 && r.m10 == 0 && r.m11 == 1 && r.srcXMax == 9 && r.srcYMax == 9);
  EXPECT_TRUE(s->innerSpans == nullptr && s->edgeSpans == nullptr && s->simpleSpec == nullptr);
  EXPECT_EQ(b.spec, wp::kSpecRecordBytes + static_cast<int64_t>(sizeof(WarpRightAngle)));
  // Shift 2.5 is not an integer shift.
  a.c[2] = 2.5;
  Built g(a);
  EXPECT_EQ(g.s()->rightAngle, nullptr);
}

TEST(WarpAffineSpec, MissedDestination) {
  Args a;
  a.c[2] = 100;  // integer shift off the destination
  Built t(a);
  // The size query already gives the warning and initialisation repeats it. The status is also
  // stored in the spec as 30, where the processing functions can find it later.
  EXPECT_EQ(t.sizeSt, WarnQuadOutside);
  EXPECT_EQ(t.st, WarnQuadOutside);
  EXPECT_EQ(t.s()->initStatus, 30);
  WarpRightAngle zero{};
  EXPECT_EQ(std::memcmp(t.s()->rightAngle, &zero, sizeof zero), 0);
  a.border = 6;
  // With the constant border a miss is no warning, because the destination still gets the border
  // value. The empty rectangle is expressed by a first column greater than the last.
  Built k(a);
  EXPECT_EQ(k.st, StatusOk);
  EXPECT_GT(k.s()->rightAngle->dstX0, k.s()->rightAngle->dstX1);
  // A scale that misses: inner rows -1, -2 under the transparent border.
  Args m;
  // Source columns 0 to 9 map to 100 to 104.5, far right of a destination 10 wide. The factor 0.5
  // keeps the map off the integer-shift path, so the miss has to be recorded in the row range.
  m.c[0] = 0.5, m.c[2] = 100;
  Built g(m);
  EXPECT_EQ(g.sizeSt, WarnQuadOutside);
  EXPECT_EQ(g.st, WarnQuadOutside);
  // A last row smaller than the first makes any loop or range test over the inner rows come out
  // empty.
  EXPECT_TRUE(g.s()->innerRowFirst == -1 && g.s()->innerRowLast == -2);
  EXPECT_EQ(g.spec, wp::kSpecRecordBytes + 24);
}

TEST(WarpAffineSpec, CubicReplicateInnerRectangles) {
  for (int32_t n : {5, 3}) {
    Args a;
    // B = 0.25 keeps the identity map from becoming a shift record, so that span tables are built.
    // The cubic kernel needs one sample before and two after the integer position: a source of 5
    // leaves 1 to 3 as inner range, while 3 samples cannot hold four taps and the range is empty,
    // still with status 0.
    a.interp = WarpCubic, a.B = 0.25, a.border = 1, a.sw = a.sh = n, a.dw = a.dh = 8, a.type = Elem64f;
    Built b(a);
    ASSERT_EQ(b.st, StatusOk) << n;
    if (n == 5) {
      EXPECT_TRUE(b.s()->innerRowFirst == 1 && b.s()->innerRowLast == 3);
      EXPECT_TRUE(b.s()->innerSpans[0].xFirst == 1 && b.s()->innerSpans[0].xLast == 3);
    } else {
      EXPECT_TRUE(b.s()->innerRowFirst == -1 && b.s()->innerRowLast == -2);
      EXPECT_EQ(b.s()->initStatus, 0);
    }
  }
}

TEST(WarpAffineSpec, FastPathGates) {
  // Each row changes the interpolation, type, border word or x scale and says whether axis tables
  // are expected. The y scale stays 1 and the source is 40 x 40 throughout, so a differing result
  // comes from the listed columns.
  struct Case {
    int32_t interp, type, border;
    double sx;
    bool fast;
  } cases[] = {{WarpLinear, Elem8u, 7, 0.1, false},   {WarpLinear, Elem16u, 7, 0.1, true},
               {WarpCubic, Elem32f, 7, 0.5, false},   {WarpCubic, Elem32f, 0xF7, 0.7, true},
               {WarpLinear, Elem16u, 0x11, 0.1, false}, {WarpLinear, Elem16u, 0x16, 0.1, false},
               {WarpLinear, Elem16u, 1, 0.1, true},   {WarpLinear, Elem16u, 6, 0.1, true},
               {WarpNearest, Elem16u, 7, 0.1, false}, {WarpLinear, Elem64f, 7, 0.1, false}};
  for (const Case& k : cases) {
    Args a;
    a.interp = k.interp, a.type = k.type, a.border = k.border, a.c[0] = k.sx, a.c[4] = 1, a.B = 0.5, a.C = 0.25;
    a.sw = a.sh = 40;
    Built b(a);
    // A warning is acceptable here; only an error would leave no spec to inspect.
    ASSERT_GE(b.st, 0);
    EXPECT_EQ(b.s()->simpleSpec != nullptr, k.fast) << k.interp << " " << k.type << " " << k.border;
    EXPECT_TRUE(b.block.tailIntact());
  }
  // Any off-diagonal coefficient, even 1e-300, keeps the general path; -0.0 counts as zero.
  Args a;
  a.c[0] = 0.1, a.c[1] = 1e-300, a.sw = a.sh = 40;
  EXPECT_EQ(Built(a).s()->simpleSpec, nullptr);
  a.c[1] = -0.0;
  EXPECT_NE(Built(a).s()->simpleSpec, nullptr);
}

TEST(WarpAffineSpec, CheckOrderAndUntouchedBlock) {
  // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0 and the map has no
  // inverse.
  const double bad[6] = {1, 2, 0, 2, 4, 0};
  struct Case {
    const char* what;
    Args a;
    StatusCode want;
  };
  std::vector<Case> cases;
  // Each case starts from a valid cubic call and edits it. Most cases break two things at once,
  // and the expected status names the one that has to be checked first. The pairs form a chain:
  // border, size, type, direction, coefficients, border values, channels, mode. A new check needs
  // a pair with its neighbour on either side to fix its place.
  auto add = [&](const char* w, StatusCode st, auto edit) {
    Args a;
    a.interp = WarpCubic;
    edit(a);
    cases.push_back({w, a, st});
  };
  add("border 256 before all", ErrBorder, [](Args& a) { a.border = 256, a.sw = 0, a.type = 3; });
  add("border kind 2", ErrBorder, [](Args& a) { a.border = 2; });
  add("size before type", ErrSize, [](Args& a) { a.dh = 0, a.type = 3; });
  add("type before direction", ErrDataType, [](Args& a) { a.type = 3, a.dir = 2; });
  add("direction before coeffs", ErrDirection, [&](Args& a) { a.dir = 2, std::memcpy(a.c, bad, sizeof bad); });
  // The null value pointer counts as an error only because border 6 needs values. Without that
  // border word the case would prove nothing about the order.
  add("coeffs before values", ErrCoefficients, [&](Args& a) { std::memcpy(a.c, bad, sizeof bad), a.border = 6, a.value = nullptr; });
  add("nan coeff", ErrCoefficients, [](Args& a) { a.c[2] = NAN; });
  add("inf coeff", ErrCoefficients, [](Args& a) { a.c[0] = INFINITY; });
  add("values before channels", ErrNullPointer, [](Args& a) { a.border = 6, a.value = nullptr, a.nch = 2; });
  add("channels before mode", ErrChannels, [](Args& a) { a.nch = 2, a.border = 1, a.smooth = 1; });
  add("mode", ErrMode, [](Args& a) { a.border = 1, a.smooth = 1; });
  // The destination is also far too wide, so this shows that the smallest source size is tested
  // before the overflow limit.
  add("source 1 wide", ErrSize, [](Args& a) { a.sw = 1, a.dw = 40000000; });
  add("oversize", ErrSizeOverflow, [](Args& a) { a.dw = 33554432; });
  add("tiny p", ErrCoefficients, [](Args& a) { a.c[0] = 1e-201; });
  for (const Case& k : cases) {
    Block b(4096);
    std::vector<uint8_t> buf(4096);
    EXPECT_EQ(initIn(k.a, b.at(), buf.data()), k.want) << k.what;
    bool untouched = true;
    // The whole vector is compared, guard included, since a rejected call must not write a single
    // byte. The degenerate quadrangle in the next test is the exception.
    for (uint8_t v : b.mem) untouched &= v == 0xA5;
    EXPECT_TRUE(untouched) << k.what;
  }
  Args a;
  a.interp = WarpCubic;
  Block b(4096);
  EXPECT_EQ(initIn(a, b.at(), nullptr), ErrNullPointer);  // cubic without its buffer
  // 1e-12 along y is accepted.
  a.c[4] = 1e-12;
  std::vector<uint8_t> buf(4096);
  EXPECT_GE(initIn(a, b.at(), buf.data()), 0);
}

TEST(WarpAffineSpec, DegenerateMappedQuadZeroFills) {
  // Finite coefficients whose mapped corners overflow to infinity.
  Args a;
  // The last source column is 999, and 999 * 1e306 is about 1e309, above the largest double of
  // about 1.8e308. The coefficient itself is finite, so the failure appears only once the corners
  // are mapped.
  a.c[0] = 1e306, a.sw = a.sh = 1000;
  int64_t spec, init;
  EXPECT_EQ(sizeOf(a, &spec, &init), ErrCoefficients);
  Block b(4096);
  std::vector<uint8_t> buf(64);
  ASSERT_EQ(initIn(a, b.at(), buf.data()), ErrCoefficients);
  WarpSpec zero{};
  // The block started as 0xA5, so zeros prove that the record was really written. A tag of 0
  // matches neither of the two valid tags.
  EXPECT_EQ(std::memcmp(b.spec(), &zero, sizeof zero), 0);
  EXPECT_EQ(b.spec()->tag, 0);
}

TEST(WarpAffineSpec, LinearSubSpecTables) {
  // Constant border, source width 5, sx 2, tx 0.5.
  Args a;
  // Destination column x reads position (x - 0.5) / 2. Column 0 gives -0.25, hence index -1 and
  // fraction 0.75; column 8 gives 3.75, index 3; column 10 gives 4.75, index 4 and fraction 0.75.
  a.sw = 5, a.sh = 5, a.dw = 11, a.dh = 11, a.border = 6, a.c[0] = 2, a.c[2] = 0.5, a.c[4] = 2, a.c[5] = 0.5;
  Built b(a);
  ASSERT_NE(b.s()->simpleSpec, nullptr);
  const WarpSimpleAxis& x = b.s()->simpleSpec->colAxis;
  ASSERT_TRUE(x.dstFirst == 0 && x.dstLast == 10);
  EXPECT_TRUE(x.indexTable[0] == -1 && x.weightTable[0] == 0.75f);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(x.indexTable[i], (i - 1) / 2) << i;
  EXPECT_TRUE(x.indexTable[9] == 4 && x.weightTable[9] == 0.25f);
  EXPECT_TRUE(x.indexTable[10] == 4 && x.weightTable[10] == 0.75f);
  // An entry counts as outside when one of its two taps is missing. Column 0 needs sample -1;
  // columns 9 and 10 need sample 5, one past the last. Hence one leading and two trailing entries.
  EXPECT_TRUE(x.leadOutside == 1 && x.trailOutside == 2);
  EXPECT_TRUE(b.block.tailIntact());
  // Replicate ends: position N - 1 reads index N - 2 with fraction 1, position -3 index 0 with fraction 0.
  WarpSimpleAxis ax{};
  int32_t idx[2];
  float fr[2];
  // The bounds 0 and 3 passed below belong to a line of five samples: the highest index is 3,
  // because the second tap reads the sample after it. Position 4 therefore becomes index 3 with
  // fraction 1.
  ax.invScale = 1, ax.shift = 0, ax.dstFirst = 4, ax.dstLast = 4, ax.indexTable = idx;
  wp::buildLinearAxis(ax, fr, 0, 3, -1, -1);
  EXPECT_TRUE(idx[0] == 3 && fr[0] == 1.0f);
  ax.dstFirst = ax.dstLast = -3;
  wp::buildLinearAxis(ax, fr, 0, 3, -1, -1);
  EXPECT_TRUE(idx[0] == 0 && fr[0] == 0.0f);
  // A forward scale of 1e-15: every position lies far outside int32 and clamps to the ends.
  ax.invScale = 1e15, ax.dstFirst = -2, ax.dstLast = -1;
  wp::buildLinearAxis(ax, fr, 0, 3, -1, -1);
  EXPECT_TRUE(idx[0] == 0 && idx[1] == 0);
  // The positive side needs its own check. On x86 an out-of-range conversion to int32 gives
  // INT32_MIN for either sign, so converting before clamping would send 1e15 to index 0 instead of
  // 3.
  ax.dstFirst = 1, ax.dstLast = 2;
  wp::buildLinearAxis(ax, fr, 0, 3, -1, -1);
  EXPECT_TRUE(idx[0] == 3 && idx[1] == 3 && fr[1] == 1.0f);
}

// The two-parameter cubic kernel at distance d, which must not be negative. At d = 1 both branches
// give B / 6, and from d = 2 on the weight is 0. Long double keeps the model's own rounding far
// below the tolerance used by the caller.
long double mitchell(long double d, long double B, long double C) {
  if (d < 1) return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + 6 - 2 * B) / 6;
  if (d < 2) return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d - (12 * B + 48 * C) * d + 8 * B + 24 * C) / 6;
  return 0;
}

TEST(WarpAffineSpec, CubicWeightsAndControlWord) {
  struct Case {
    double B, C;
  } cases[] = {{0, 0.5}, {0, 0.5000001}, {0.5, 0.3}, {1, 0}, {1.0 / 3, 1.0 / 3}};
  for (const Case& k : cases) {
    Args a;
    a.interp = WarpCubic, a.type = Elem32f, a.B = k.B, a.C = k.C, a.c[0] = 0.8, a.c[2] = 0.3, a.c[4] = 1.3;
    a.sw = a.sh = 12;
    const uint32_t before = ps_get_ssx();
    Built b(a);
    // The mask drops the low six bits of the word, so the test does not require those to survive
    // the call.
    EXPECT_EQ(ps_get_ssx() & 0xFFC0, before & 0xFFC0);  // control bits as the caller left them
    ASSERT_NE(b.s()->simpleSpec, nullptr);
    const WarpSimpleAxis& x = b.s()->simpleSpec->colAxis;
    // The weight table must be aligned to 32 bytes in memory whatever address the block itself
    // has, so the builder cannot rely on offsets from the start of the block alone.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(x.weightTable) % 32, 0u);
    // B and C are narrowed to float before use, so the model evaluates the same kernel as tables
    // built from single-precision parameters.
    const long double Bf = static_cast<float>(k.B), Cf = static_cast<float>(k.C);
    for (int32_t i = 0; i <= x.dstLast - x.dstFirst; ++i) {
      const long double u = (static_cast<long double>(x.dstFirst + i) - 0.3L) / 0.8L;
      long double f = u - x.indexTable[i];
      // Where the index was held at an end of the source, the distance can leave 0 to 1. Clamping
      // it gives the fraction that belongs to the held index.
      if (f < 0) f = 0;
      if (f > 1) f = 1;
      // Distances from the position to samples index - 1, index, index + 1 and index + 2. For f =
      // 0.25 they are 1.25, 0.25, 0.75 and 1.75, and the four weights lie side by side in the
      // table.
      const long double d[4] = {1 + f, f, 1 - f, 2 - f};
      for (int t = 0; t < 4; ++t) EXPECT_NEAR(x.weightTable[4 * i + t], (double)mitchell(d[t], Bf, Cf), 2e-6) << k.B << " " << i;
    }
    EXPECT_TRUE(b.block.tailIntact());
  }
  int64_t S, T;
  ASSERT_EQ(wp::ownpi_WarpSimpleGetSize(2, 2, 0, 0, 0, 0, WarpCubic, Elem32f, &S, &T), StatusOk);
  EXPECT_TRUE(S == 1528 && T == 320);
}

TEST(WarpAffineSpec, BufferQuery) {
  Args a;
  a.c[0] = 0.5;
  Built b(a);
  // Starting at -1 shows that the query writes 0 for an empty tile and does not merely return the
  // warning.
  int64_t size = -1;
  EXPECT_EQ(wp::owniWarpGetBufferSize_L(b.s(), 0, 10, &size), WarnNothingDone);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(wp::owniWarpGetBufferSize_L(b.s(), 11, 10, &size), WarnCropped);
  EXPECT_EQ(wp::owniWarpGetBufferSize_L(b.s(), 10, 10, &size), StatusOk);
  EXPECT_EQ(wp::owniWarpGetBufferSize_L(b.s(), -1, 10, &size), ErrSize);
  EXPECT_EQ(wp::owniWarpGetBufferSize_L(nullptr, 1, 1, &size), ErrNullPointer);
}

TEST(WarpAffineSpec, SweepStaysInsideReportedSize) {
  const double r30 = 0.5235987755982988;
  std::vector<std::vector<double>> transforms = {
      {std::cos(r30), std::sin(r30), 2, -std::sin(r30), std::cos(r30), 3}, {1, 0.4, -3, 0, 1, 0.5},
      {-1, 0, 9, 0, 1, 0},    {1, 0, 0, 0, -1, 7},      {0.1, 0, 0.3, 0, 0.2, 1.7},   {3, 0, -1.5, 0, 2.5, 0.25},
      {1e-15, 0, 2, 0, 1, 0}, {1, 0, 4, 0, 1, -3},      {1, 0, 400, 0, 1, 0},         {-2, 0, 5, 0, -0.7, 4},
      {1e300, 0, 0, 0, 1e-300, 0}, {1e150, 0, 0, 0, 1e150, 0}};
  const int32_t words[] = {1, 6, 7, 0xF0, 0x11, 0x16, 0x37, 0xF1, 0xF6, 0xF7, 0x97};
  // Source width and height, then destination width and height. The list covers the smallest
  // source, 2 x 2, and a destination of a single pixel.
  const int32_t sizes[][4] = {{2, 2, 9, 7}, {13, 11, 1, 1}, {17, 9, 23, 31}};
  int checked = 0;
  for (const auto& t : transforms)
    for (int32_t interp : {WarpNearest, WarpLinear, WarpCubic})
      for (int32_t w : words)
        for (const auto& sz : sizes) {
          Args a;
          std::memcpy(a.c, t.data(), sizeof a.c);
          a.interp = interp, a.border = w, a.sw = sz[0], a.sh = sz[1], a.dw = sz[2], a.dh = sz[3];
          // Linear runs use 16s because linear 8u gets no axis tables, and the index checks below
          // would then see no linear table at all.
          a.type = interp == WarpLinear ? Elem16s : Elem8u;
          a.B = 0.5, a.C = 0.3;
          for (int dir : {0, 1}) {
            a.dir = dir;
            // Offsets run from 1 to 15 and never take 0, so the spec has to place its tables
            // correctly from many different start addresses.
            const size_t offset = 1 + (checked % 15);
            Built b(a, offset);
            // When the query refuses a combination, initialisation must refuse it with the same
            // status; such a pair is not counted.
            if (b.sizeSt < 0) {
              EXPECT_EQ(b.st, b.sizeSt) << "sizes " << b.sizeSt;
              continue;
            }
            ASSERT_GE(b.st, 0) << interp << " w " << w;
            ASSERT_TRUE(b.block.tailIntact()) << interp << " w " << w << " t " << t[0] << " dir " << dir;
            const WarpSimpleSpec* ss = b.s()->simpleSpec;
            if (ss) {
              // Index -1 stands for the sample before the image. It may occur with cubic, and with
              // linear under the constant border; other linear tables must already be clamped to
              // 0.
              const int32_t lo = interp == WarpCubic ? -1 : (w == 6 ? -1 : 0);
              for (const WarpSimpleAxis* ax : {&ss->rowAxis, &ss->colAxis})
                for (int32_t i = 0; i <= ax->dstLast - ax->dstFirst; ++i) {
                  ASSERT_GE(ax->indexTable[i], lo);
                  ASSERT_LT(ax->indexTable[i], ax->srcLength);
                }
            }
            ++checked;
          }
        }
  // There are 12 * 3 * 11 * 3 * 2 = 2376 combinations. The lower bound keeps the test from passing
  // when nearly all of them were refused.
  EXPECT_GT(checked, 300);
}

}  // namespace
