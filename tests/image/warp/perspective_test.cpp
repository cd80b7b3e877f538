// The perspective warp through the exported functions: the size query's and the initialisations' checks in
// order, specs written into blocks of exactly the reported size, the processing entries' checks and border
// conversion, whole warps of every interpolation, border kind, type and layout against a per-pixel
// reference (the matrix in long double, then the interpolation from its definition), tiles, guarded
// sources and work buffers, sentinel destinations, the rounding modes, the cubic floating-point frame and
// the builds' agreement.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using M3 = double[3][3];

const M3 kId = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Destination to source: a tilt that keeps the source partly inside a 31 x 27 destination.
const M3 kTilt = {{0.8, 0.1, -2}, {-0.05, 0.7, -1.5}, {0.004, 0.006, 1}};
// Source to destination (direction 0): a tilt the other way round.
const M3 kFwd = {{1.1, 0.2, 3}, {-0.1, 1.2, 2}, {0.003, -0.002, 1}};
// Source to destination whose horizon (x = 30) crosses a 40-wide source: the source's image is unbounded
// and its region comes from the destination side.
const M3 kCross = {{1, 0, 0}, {0, 1, 0}, {-1.0 / 30, 0, 1}};

Rect2D whole() { return wyqiWarpGetRectInfinite(); }

// A spec in a block one byte past an 8-byte boundary (the record sits at the next boundary).
struct Spec {
  std::vector<uint8_t> mem;
  StatusCode st = ErrSize;
  int32_t size = 0;
  Spec(int interp, Size2D src, Rect2D roi, Size2D dst, ElemType type, const M3& c, int dir, int nch, int word,
       const double* value = nullptr, int smooth = 0, double B = 0, double C = 0.5) {
    int32_t init = 0;
    const StatusCode q = wyqiWarpPerspectiveGetSize(src, roi, dst, type, c, interp, dir, word, &size, &init);
    if (q < 0) {
      st = q;
      return;
    }
    mem.assign(size + 1, 0);
    WarpSpec* p = reinterpret_cast<WarpSpec*>(mem.data() + 1);
    uint8_t initBuf[64];
    if (interp == WarpNearest) st = wyqiWarpPerspectiveNearestInit(src, roi, dst, type, c, dir, nch, word, value, smooth, p);
    else if (interp == WarpLinear) st = wyqiWarpPerspectiveLinearInit(src, roi, dst, type, c, dir, nch, word, value, smooth, p);
    else st = wyqiWarpPerspectiveCubicInit(src, roi, dst, type, c, dir, nch, B, C, word, value, smooth, p, initBuf);
  }
  const WarpSpec* p() const { return reinterpret_cast<const WarpSpec*>(mem.data() + 1); }
};

uint8_t gBuf[1 << 14];

TEST(WarpPerspectiveExported, RectInfinite) {
  const Rect2D r = wyqiWarpGetRectInfinite();
  EXPECT_TRUE(r.x == -1073741824 && r.y == -1073741824 && r.width == 2147483647 && r.height == 2147483647);
}

// Each case breaks one argument of a good call; the first failing check decides.
TEST(WarpPerspectiveExported, InitAndSizeCheckOrder) {
  struct Args {
    Size2D src{8, 8};
    Rect2D roi{1, 1, 6, 6};
    Size2D dst{10, 10};
    int type = Elem8u;
    M3 c = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const M3* pc = nullptr;
    int interp = WarpLinear, dir = 0, nch = 1, word = 7, smooth = 0;
    double v[4] = {1, 2, 3, 4};
    const double* value = v;
    bool spec = true, initBuf = true, sizes = true;
  };
  static const M3 singular = {{1, 2, 0}, {2, 4, 0}, {0, 0, 1}}, c8 = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  // The horizon x = 8.5 of this destination-to-source map runs between the last two of ten columns.
  static const M3 lastCol = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 8.5}};
  struct Case {
    const char* what;
    StatusCode init, size;
    void (*edit)(Args&);
  } cases[] = {
      {"good", StatusOk, StatusOk, [](Args&) {}},
      {"256 before null pointers", ErrBorder, ErrBorder, [](Args& a) { a.word = 256, a.spec = false, a.sizes = false; }},
      {"0x10", ErrBorder, ErrBorder, [](Args& a) { a.word = 0x10; }},
      {"0", ErrBorder, ErrBorder, [](Args& a) { a.word = 0; }},
      {"0xF0 kind 0", StatusOk, StatusOk, [](Args& a) { a.word = 0xF0; }},
      {"0x16", StatusOk, StatusOk, [](Args& a) { a.word = 0x16; }},
      {"0xF7", StatusOk, StatusOk, [](Args& a) { a.word = 0xF7; }},
      {"null spec", ErrNullPointer, ErrNullPointer, [](Args& a) { a.spec = false, a.sizes = false, a.src = {0, 0}; }},
      {"size", ErrSize, ErrSize, [](Args& a) { a.dst = {0, 10}, a.roi = {-1, 0, 4, 4}; }},
      {"infinite x, other width", ErrSrcRect, ErrSrcRect, [](Args& a) { a.roi = {-1073741824, -1073741824, 5, 2147483647}; }},
      {"roi past the source", ErrSrcRect, ErrSrcRect, [](Args& a) { a.roi = {8, 0, 2, 2}, a.type = 3; }},
      {"data type", ErrDataType, ErrDataType, [](Args& a) { a.type = 3, a.dir = 2; }},
      {"direction", ErrDirection, ErrDirection, [](Args& a) { a.dir = 2, a.word = 6, a.value = nullptr; }},
      {"value", ErrNullPointer, StatusOk, [](Args& a) { a.word = 6, a.value = nullptr, a.nch = 2; }},
      {"channels", ErrChannels, StatusOk, [](Args& a) { a.nch = 2, a.word = 6, a.smooth = 1; }},
      {"smooth with constant, finite roi", ErrMode, StatusOk, [](Args& a) { a.word = 6, a.smooth = 1, a.initBuf = false; }},
      {"smooth with replicate", ErrMode, StatusOk, [](Args& a) { a.word = 1, a.smooth = 1, a.roi = whole(); }},
      {"init buffer (cubic)", ErrNullPointer, ErrSize,
       [](Args& a) { a.interp = WarpCubic, a.initBuf = false, a.src = {1, 8}, a.roi = whole(); }},
      {"one-wide source after the rest", ErrSize, ErrSize, [](Args& a) { a.src = {1, 8}, a.roi = {0, 0, 1, 8}; }},
      {"singular", ErrCoefficients, ErrCoefficients, [](Args& a) { std::memcpy(a.c, singular, sizeof a.c); }},
      {"c8 = 0", ErrCoefficients, ErrCoefficients, [](Args& a) { std::memcpy(a.c, c8, sizeof a.c); }},
      {"one-column finite roi", ErrCoefficients, ErrCoefficients, [](Args& a) { a.roi = {3, 1, 1, 6}; }},
      {"one-column finite roi, nearest", ErrCoefficients, ErrCoefficients,
       [](Args& a) { a.roi = {3, 1, 1, 6}, a.interp = WarpNearest; }},
      {"replicate, horizon through the last column", ErrCoefficients, ErrCoefficients,
       [](Args& a) { a.word = 1, a.roi = whole(), a.dir = 1, std::memcpy(a.c, lastCol, sizeof a.c); }},
      {"horizon through the last column, transparent", StatusOk, StatusOk,
       [](Args& a) { a.roi = whole(), a.dir = 1, std::memcpy(a.c, lastCol, sizeof a.c); }},
  };
  for (const Case& k : cases) {
    Args a;
    k.edit(a);
    std::vector<uint8_t> block(4096, 0xAB);
    WarpSpec* p = a.spec ? reinterpret_cast<WarpSpec*>(block.data()) : nullptr;
    uint8_t ib[64];
    StatusCode st;
    if (a.interp == WarpCubic)
      st = wyqiWarpPerspectiveCubicInit(a.src, a.roi, a.dst, a.type, a.c, a.dir, a.nch, 0, 0.5, a.word, a.value,
                                        a.smooth, p, a.initBuf ? ib : nullptr);
    else
      st = (a.interp == WarpNearest ? wyqiWarpPerspectiveNearestInit : wyqiWarpPerspectiveLinearInit)(
          a.src, a.roi, a.dst, a.type, a.c, a.dir, a.nch, a.word, a.value, a.smooth, p);
    EXPECT_EQ(st, k.init) << k.what;
    if (st < 0 && st != ErrCoefficients)
      for (uint8_t b : block) ASSERT_EQ(b, 0xAB) << k.what << ": block written before the error";
    int32_t size = -7, init = -7;
    const StatusCode q = wyqiWarpPerspectiveGetSize(a.src, a.roi, a.dst, a.type, a.c, a.interp, a.dir, a.word,
                                                    a.sizes ? &size : nullptr, a.sizes ? &init : nullptr);
    EXPECT_EQ(q, k.size) << k.what;
    if (q >= 0) EXPECT_TRUE(init == 64 && size >= 320) << k.what << " " << size << " " << init;
    if (q < 0 && a.sizes) EXPECT_TRUE(size == -7 && init == -7) << k.what;
  }
  // A spec of 2^31 - 1 bytes or more: ErrSize, nothing written (a source stretched over 280 million rows).
  const M3 tall = {{1, 0, 0}, {0, 4e7, 0}, {0, 0, 1}};
  int32_t big = -7, bigInit = -7;
  EXPECT_EQ(wyqiWarpPerspectiveGetSize({8, 8}, whole(), {8, 300000000}, Elem8u, tall, WarpLinear, 0, 7, &big, &bigInit),
            ErrSize);
  EXPECT_TRUE(big == -7 && bigInit == -7);
  // The interpolation code is the size query's own check, after the data type.
  int32_t size, init;
  EXPECT_EQ(wyqiWarpPerspectiveGetSize({8, 8}, whole(), {8, 8}, Elem8u, kId, 4, 0, 7, &size, &init), ErrInterpolation);
  EXPECT_EQ(wyqiWarpPerspectiveGetSize({8, 8}, whole(), {8, 8}, 3, kId, 4, 0, 7, &size, &init), ErrDataType);
}

// Every initialisation of a table of transforms writes only its reported size: a block ending at a guard
// page, at an 8-byte boundary and 3 bytes past one. Statuses as the query's, initStatus behind them.
TEST(WarpPerspectiveExported, InitFitsTheReportedSize) {
  const M3 far = {{1, 0, 500}, {0, 1, 0}, {0, 0, 1}};
  const double v[4] = {1, 2, 3, 4};
  struct Case {
    const char* what;
    const M3* c;
    Size2D src;
    Rect2D roi;
    int dir, word;
    StatusCode st[3];  // nearest, linear, cubic
  } cases[] = {
      {"convex", &kFwd, {23, 17}, {0, 0, 23, 17}, 0, 7, {StatusOk, StatusOk, StatusOk}},
      {"convex, infinite, constant", &kTilt, {23, 17}, whole(), 1, 6, {StatusOk, StatusOk, StatusOk}},
      {"convex, infinite, replicate", &kTilt, {23, 17}, whole(), 1, 1, {StatusOk, StatusOk, StatusOk}},
      // The cubic outer region decides the cubic status: the crop warning is not returned there.
      {"cropped roi", &kFwd, {23, 17}, {5, 4, 40, 40}, 0, 7, {WarnCropped, WarnCropped, StatusOk}},
      {"non-convex", &kCross, {40, 17}, whole(), 0, 7, {StatusOk, StatusOk, StatusOk}},
      {"non-convex, constant", &kCross, {40, 17}, whole(), 0, 0x16, {StatusOk, StatusOk, StatusOk}},
      {"outside", &far, {23, 17}, whole(), 0, 7, {StatusOk, WarnQuadOutside, WarnQuadOutside}},
      {"outside, finite", &far, {23, 17}, {0, 0, 9, 9}, 0, 7, {WarnQuadOutside, WarnQuadOutside, WarnQuadOutside}},
      {"outside, constant", &far, {23, 17}, whole(), 0, 6, {StatusOk, StatusOk, StatusOk}},
      {"cubic sides in memory", &kTilt, {23, 17}, whole(), 1, 0xF0, {StatusOk, StatusOk, StatusOk}},
  };
  const int interps[3] = {WarpNearest, WarpLinear, WarpCubic};
  for (const Case& k : cases)
    for (int n = 0; n < 3; ++n)
      for (int shift : {0, 3}) {
        int32_t size = 0, init = 0;
        const StatusCode q =
            wyqiWarpPerspectiveGetSize(k.src, k.roi, {31, 27}, Elem16u, *k.c, interps[n], k.dir, k.word, &size, &init);
        ASSERT_GE(q, 0) << k.what;
        GuardPageBlock block(size + shift, Guard::After);
        WarpSpec* p = reinterpret_cast<WarpSpec*>(block.data() + shift);
        uint8_t ib[64];
        StatusCode st;
        if (n == 2)
          st = wyqiWarpPerspectiveCubicInit(k.src, k.roi, {31, 27}, Elem16u, *k.c, k.dir, 3, 0, 0.5, k.word, v, 0, p, ib);
        else
          st = (n == 0 ? wyqiWarpPerspectiveNearestInit : wyqiWarpPerspectiveLinearInit)(
              k.src, k.roi, {31, 27}, Elem16u, *k.c, k.dir, 3, k.word, v, 0, p);
        EXPECT_EQ(st, k.st[n]) << k.what << " interp " << interps[n];
        if (st != WarnCropped && n != 0) EXPECT_EQ(q, st) << k.what << " interp " << interps[n];
        // The spec answers the work-buffer query for perspective specs.
        int32_t bytes = 0;
        EXPECT_EQ(wyqiWarpGetBufferSize(p, {31, 27}, &bytes), StatusOk);
        EXPECT_EQ(bytes, 16 * ((8 * 31 + 31) / 32 * 32) + 128);
        // A spec whose Init returned 30 makes every call return 30 with the destination untouched.
        if (st == WarnQuadOutside) {
          std::vector<Wyq16u> src(23 * 17 * 3, 5), dst(31 * 27 * 3, 9);
          StatusCode (*fn)(const Wyq16u*, int32_t, Wyq16u*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*) =
              n == 0 ? wyqiWarpPerspectiveNearest_16u_C3R : n == 1 ? wyqiWarpPerspectiveLinear_16u_C3R
                                                                 : wyqiWarpPerspectiveCubic_16u_C3R;
          EXPECT_EQ(fn(src.data(), 23 * 6, dst.data(), 31 * 6, {0, 0}, {31, 27}, p, gBuf), WarnQuadOutside);
          for (Wyq16u d : dst) ASSERT_EQ(d, 9);
        }
      }
}

TEST(WarpPerspectiveExported, EntryCheckOrderAndBorderValues) {
  const double v[4] = {300.7, -5, 2.5, 7};
  Spec lin(WarpLinear, {8, 8}, whole(), {10, 10}, Elem8u, kId, 0, 1, 6, v);
  Spec near(WarpNearest, {8, 8}, whole(), {10, 10}, Elem8u, kId, 0, 1, 6, v);
  Spec w16(WarpLinear, {8, 8}, whole(), {10, 10}, Elem16u, kId, 0, 1, 7);
  ASSERT_TRUE(lin.st == StatusOk && near.st == StatusOk && w16.st == StatusOk);
  Wyq8u src[64], dst[100];
  for (int i = 0; i < 64; ++i) src[i] = Wyq8u(i);
  std::memset(dst, 77, sizeof dst);
  auto L = wyqiWarpPerspectiveLinear_8u_C1R;
  EXPECT_EQ(L(nullptr, 8, dst, 10, {0, 0}, {0, -1}, lin.p(), gBuf), ErrNullPointer);
  EXPECT_EQ(L(src, 8, dst, 10, {0, 0}, {10, 10}, nullptr, gBuf), ErrNullPointer);
  EXPECT_EQ(L(src, 8, dst, 10, {0, 0}, {10, 10}, lin.p(), nullptr), ErrNullPointer);
  EXPECT_EQ(L(src, 8, dst, 10, {0, 0}, {0, -1}, lin.p(), gBuf), ErrSize);
  EXPECT_EQ(L(src, 8, dst, 10, {0, 0}, {0, 5}, lin.p(), gBuf), WarnNothingDone);
  EXPECT_EQ(L(src, 8, dst, 10, {0, 0}, {10, 10}, near.p(), gBuf), ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpPerspectiveLinear_8u_C3R(src, 8, dst, 10, {0, 0}, {10, 10}, lin.p(), gBuf), ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpPerspectiveLinear_16s_C1R(reinterpret_cast<Wyq16s*>(src), 16, reinterpret_cast<Wyq16s*>(dst), 20,
                                              {0, 0}, {10, 10}, w16.p(), gBuf),
            ErrSpecMismatch);
  Wyq16u s16[64] = {}, d16[100] = {};
  EXPECT_EQ(wyqiWarpPerspectiveLinear_16u_C1R(s16, 1001, d16, 20, {0, 0}, {10, 10}, w16.p(), gBuf), ErrStep);
  EXPECT_EQ(wyqiWarpPerspectiveLinear_16u_C1R(s16, 16, d16, 21, {0, 0}, {10, 10}, w16.p(), gBuf), ErrStep);
  EXPECT_EQ(L(src, 8, dst, 10, {10, 0}, {1, 1}, lin.p(), gBuf), ErrOutOfRange);
  EXPECT_EQ(L(src, 8, dst, 10, {0, -1}, {1, 1}, lin.p(), gBuf), ErrOutOfRange);
  for (Wyq8u d : dst) ASSERT_EQ(d, 77);
  // 8u takes any step; a tile reaching past the destination is cropped (48). The identity on an 8 x 8
  // source in a 10 x 10 destination: columns 8 and 9 get the border value 300.7 -> 255 (the linear outer
  // region reaches one pixel out: column 8 blends, column 9 is the prefill).
  Wyq8u big[11 * 10];
  std::memset(big, 77, sizeof big);
  EXPECT_EQ(L(src, 8, big + 11 * 2 + 2, 11, {2, 2}, {20, 20}, lin.p(), gBuf), WarnCropped);
  EXPECT_EQ(big[11 * 2 + 2], src[8 * 2 + 2]);
  EXPECT_EQ(big[11 * 9 + 9], 255);
  EXPECT_EQ(big[11 * 3 + 9], 255);
  EXPECT_EQ(big[11 * 1 + 9], 77);  // above the tile
  // Border values: -5 -> 0 and 2.5 -> 2 in the other channels of a C3 constant warp far outside.
  const M3 far = {{1, 0, 900}, {0, 1, 0}, {0, 0, 1}};
  Spec c3(WarpNearest, {8, 8}, whole(), {4, 4}, Elem8u, far, 1, 3, 6, v);
  ASSERT_EQ(c3.st, StatusOk);
  Wyq8u s3[64 * 3] = {}, d3[48];
  EXPECT_EQ(wyqiWarpPerspectiveNearest_8u_C3R(s3, 24, d3, 12, {0, 0}, {4, 4}, c3.p(), gBuf), StatusOk);
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(d3[3 * i] == 255 && d3[3 * i + 1] == 0 && d3[3 * i + 2] == 2) << i;
  // 16s and 32f conversions, and a NaN giving the type's minimum.
  const double w[1] = {-40000.4}, nanv[1] = {NAN};
  Spec sp16(WarpNearest, {8, 8}, whole(), {2, 2}, Elem16s, far, 1, 1, 6, w);
  Spec n16(WarpNearest, {8, 8}, whole(), {2, 2}, Elem16u, far, 1, 1, 6, nanv);
  Spec f32(WarpNearest, {8, 8}, whole(), {2, 2}, Elem32f, far, 1, 1, 6, w);
  Wyq16s i16[64] = {}, o16[4];
  Wyq16u u16[64] = {}, p16[4];
  Wyq32f i32[64] = {}, o32[4];
  EXPECT_EQ(wyqiWarpPerspectiveNearest_16s_C1R(i16, 16, o16, 4, {0, 0}, {2, 2}, sp16.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpPerspectiveNearest_16u_C1R(u16, 16, p16, 4, {0, 0}, {2, 2}, n16.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpPerspectiveNearest_32f_C1R(i32, 32, o32, 8, {0, 0}, {2, 2}, f32.p(), gBuf), StatusOk);
  EXPECT_TRUE(o16[3] == -32768 && p16[3] == 0 && o32[3] == float(-40000.4)) << o16[3] << " " << p16[3];
  // A finite source ROI has no prefill: pixels outside the mapped region keep their values.
  Spec fin(WarpLinear, {8, 8}, {0, 0, 4, 4}, {10, 10}, Elem8u, kId, 0, 1, 6, v);
  ASSERT_EQ(fin.st, StatusOk);
  std::memset(dst, 77, sizeof dst);
  EXPECT_EQ(L(src, 8, dst, 10, {0, 0}, {10, 10}, fin.p(), gBuf), StatusOk);
  EXPECT_TRUE(dst[0] == 0 && dst[33] == src[27] && dst[4] == 77 && dst[99] == 77);
}

// An affine spec is handed to the affine warp of the same interpolation, type and layout, with the
// tile cropped; a quadrangle spec with a perspective map is run like a perspective spec.
TEST(WarpPerspectiveExported, AffineAndQuadrangleSpecs) {
  const double aff[2][3] = {{0.8, -0.6, 3}, {0.6, 0.8, -1}};
  int32_t size = 0, init = 0;
  ASSERT_EQ(wyqiWarpAffineGetSize({8, 8}, {10, 10}, Elem8u, aff, WarpLinear, 0, 7, &size, &init), StatusOk);
  std::vector<uint8_t> block(size);
  WarpSpec* a = reinterpret_cast<WarpSpec*>(block.data());
  ASSERT_EQ(wyqiWarpAffineLinearInit({8, 8}, {10, 10}, Elem8u, aff, 0, 1, 7, nullptr, 0, a), StatusOk);
  Wyq8u src[64], d1[100], d2[100];
  for (int i = 0; i < 64; ++i) src[i] = Wyq8u(i * 3);
  std::memset(d1, 5, sizeof d1), std::memset(d2, 5, sizeof d2);
  EXPECT_EQ(wyqiWarpPerspectiveLinear_8u_C1R(src, 8, d1, 10, {0, 0}, {12, 10}, a, gBuf),
            wyqiWarpAffineLinear_8u_C1R(src, 8, d2, 10, {0, 0}, {10, 10}, a, gBuf));
  EXPECT_EQ(std::memcmp(d1, d2, sizeof d1), 0);
  EXPECT_EQ(wyqiWarpPerspectiveNearest_8u_C1R(src, 8, d1, 10, {0, 0}, {10, 10}, a, gBuf), ErrSpecMismatch);

  // The quadrangle spec of the square onto the same square is the identity: its warp copies the source.
  const double sq[4][2] = {{0, 0}, {7, 0}, {7, 7}, {0, 7}};
  ASSERT_EQ(wyqiWarpQuadGetSize({8, 8}, sq, {8, 8}, sq, 1, Elem8u, WarpNearest, 7, &size, &init), StatusOk);
  std::vector<uint8_t> qb(size);
  WarpSpec* q = reinterpret_cast<WarpSpec*>(qb.data());
  ASSERT_EQ(wyqiWarpQuadNearestInit({8, 8}, sq, {8, 8}, sq, 1, Elem8u, 1, 7, nullptr, 0, q), StatusOk);
  Wyq8u d3[64];
  std::memset(d3, 0, sizeof d3);
  EXPECT_EQ(wyqiWarpPerspectiveNearest_8u_C1R(src, 8, d3, 8, {0, 0}, {8, 8}, q, gBuf), StatusOk);
  EXPECT_EQ(std::memcmp(d3, src, 64), 0);
}

// ---- reference warps ----

template <class T>
constexpr bool kF = std::is_floating_point_v<T>;
template <class T>
constexpr double kMin = kF<T> ? -1e30 : std::is_signed_v<T> ? -32768.0 : 0.0;
template <class T>
constexpr double kMax = kF<T> ? 1e30 : sizeof(T) == 1 ? 255.0 : std::is_signed_v<T> ? 32767.0 : 65535.0;
template <class T>
constexpr ElemType kCode = sizeof(T) == 1 ? Elem8u : kF<T> ? Elem32f : std::is_signed_v<T> ? Elem16s : Elem16u;

// Mitchell-Netravali (B, C) at distance d.
double mn(double d, double B, double C) {
  d = std::fabs(d);
  if (d < 1) return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6;
  if (d < 2) return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d + (-12 * B - 48 * C) * d + (8 * B + 24 * C)) / 6;
  return 0;
}

// A source of W x H pixels with a ring of R readable pixels around it (its values are data too).
template <class T, int C>
struct Source {
  int W, H, R = 2;
  int step;  // bytes
  std::vector<T> mem;
  Source(int w, int h, uint32_t seed) : W(w), H(h), step((w + 2 * 2) * C * int(sizeof(T))) {
    mem.resize(size_t(h + 2 * R) * (w + 2 * R) * C);
    std::mt19937 rng(seed);
    for (T& v : mem) v = kF<T> ? T(float(rng() % 4000) / 8.0f - 100) : T(kMin<T> + rng() % uint32_t(kMax<T> - kMin<T> + 1));
  }
  const T* origin() const { return mem.data() + (size_t(R) * (W + 2 * R) + R) * C; }
  double at(int x, int y, int k) const { return double(origin()[(ptrdiff_t(y) * (W + 2 * R) + x) * C + k]); }
};

enum Cover { kSpans, kEvery };

struct WarpCase {
  const char* what;
  int interp, word;
  bool finite;
};

// The source point of destination pixel (x, y) through the destination-to-source matrix, in long double.
void pointOf(const long double D[9], int x, int y, double* xs, double* ys) {
  const long double w = D[6] * x + D[7] * y + D[8];
  *xs = double((D[0] * x + D[1] * y + D[2]) / w);
  *ys = double((D[3] * x + D[4] * y + D[5]) / w);
}

// Reference of one pixel: false when the pixel is to be skipped (a tie, or within 1e-6 of the region's edge);
// *written says whether it is written at all.
template <class T, int C>
bool refPixel(const Source<T, C>& s, const WarpCase& k, const int roi[4], double xs, double ys, const double* border,
              double B, double Cc, bool* written, double out[C]) {
  const double e = 1e-6;
  const int W = s.W, H = s.H;
  int kind = k.word == 0xF0 ? 0 : k.word & 0xF;
  const bool infinite = !k.finite;
  // A finite source ROI turns the nearest and linear borders and the cubic replicated one transparent.
  if (k.finite && (k.interp != WarpCubic || kind == 1)) kind = 7;
  if (!std::isfinite(xs) || !std::isfinite(ys)) return false;
  auto near = [&](double v, double a) { return std::fabs(v - a) < e; };
  // The region written, as source rectangle, for the kinds that write only spans.
  double r0 = roi[0], r1 = roi[1], r2 = roi[2], r3 = roi[3];
  bool every = infinite && (kind == 1 || kind == 6);
  if (k.finite && k.interp == WarpCubic && kind == 6) every = false;
  if (!every) {
    if (near(xs, r0) || near(xs, r2) || near(ys, r1) || near(ys, r3)) return false;
    *written = xs > r0 && xs < r2 && ys > r1 && ys < r3;
    if (!*written) return true;
  }
  *written = true;
  const bool cnst = kind == 6;
  int lx = 0, hx = W - 1, ly = 0, hy = H - 1;
  if (k.interp == WarpCubic) {
    if (k.word == 0xF0) lx = -1, hx = W, ly = -1, hy = H;
    if (kind == 7) lx = k.word & 0x40 ? -1 : 0, ly = k.word & 0x10 ? -1 : 0;
    if (k.word & 0x80) hx = W;
    if (k.word & 0x20) hy = H;
  }
  auto tap = [&](long x, long y, int c) {
    if (cnst) return x < 0 || x > hx || y < 0 || y > hy ? border[c] : s.at(int(x), int(y), c);
    return s.at(int(std::min<long>(std::max<long>(x, lx), hx)), int(std::min<long>(std::max<long>(y, ly), hy)), c);
  };
  if (k.interp == WarpNearest) {
    const double fx = xs - std::floor(xs), fy = ys - std::floor(ys);
    if (std::fabs(fx - 0.5) < e || std::fabs(fy - 0.5) < e) return false;
    const long c = long(std::floor(xs + 0.5)), r = long(std::floor(ys + 0.5));
    // The nearest constant border: rounded points outside take the border value.
    for (int ch = 0; ch < C; ++ch) out[ch] = tap(c, r, ch);
    return true;
  }
  const long x0 = long(std::floor(xs)), y0 = long(std::floor(ys));
  const double fx = xs - x0, fy = ys - y0;
  for (int ch = 0; ch < C; ++ch) {
    double v = 0;
    if (k.interp == WarpLinear) {
      v = (tap(x0, y0, ch) * (1 - fx) + tap(x0 + 1, y0, ch) * fx) * (1 - fy) +
          (tap(x0, y0 + 1, ch) * (1 - fx) + tap(x0 + 1, y0 + 1, ch) * fx) * fy;
    } else {
      for (int j = -1; j <= 2; ++j)
        for (int i = -1; i <= 2; ++i) v += tap(x0 + i, y0 + j, ch) * mn(i - fx, B, Cc) * mn(j - fy, B, Cc);
    }
    out[ch] = v;
  }
  return true;
}

template <class T, int C>
using WarpFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*);

template <class T, int C>
WarpFn<T, C> fnOf(int interp);

#define WYQ_FN_OF(t, T, c, C)                                                              \
  template <>                                                                              \
  WarpFn<T, C> fnOf<T, C>(int interp) {                                                    \
    return interp == WarpNearest  ? wyqiWarpPerspectiveNearest_##t##_##c##R                 \
           : interp == WarpLinear ? wyqiWarpPerspectiveLinear_##t##_##c##R                  \
                                  : wyqiWarpPerspectiveCubic_##t##_##c##R;                  \
  }
#define WYQ_FN_OF3(t, T) WYQ_FN_OF(t, T, C1, 1) WYQ_FN_OF(t, T, C3, 3) WYQ_FN_OF(t, T, C4, 4)
WYQ_FN_OF3(8u, Wyq8u)
WYQ_FN_OF3(16u, Wyq16u)
WYQ_FN_OF3(16s, Wyq16s)
WYQ_FN_OF3(32f, Wyq32f)
#undef WYQ_FN_OF3
#undef WYQ_FN_OF

struct Geometry {
  const char* what;
  const M3* c;
  int dir;
  int sw, sh;
  int roi[4];  // x, y, width, height of a finite ROI
};

// One warp of the whole destination in tiles of tw x th, each with a work buffer of exactly 16 tw bytes
// against a guard page; every pixel against the reference.
template <class T, int C>
void checkWarp(const Geometry& g, const WarpCase& k, int tw, int th, uint32_t seed) {
  const int DW = 31, DH = 27;
  SCOPED_TRACE(::testing::Message() << g.what << " / " << k.what << " C" << C << " size " << sizeof(T) << " tile "
                                    << tw << "x" << th);
  Source<T, C> s(g.sw, g.sh, seed);
  const double border[4] = {kF<T> ? 12.5 : 17, 3, kF<T> ? -2.25 : 200, 9};
  const double B = 0, Cc = 0.5;
  const Rect2D roi = k.finite ? Rect2D{g.roi[0], g.roi[1], g.roi[2], g.roi[3]} : whole();
  Spec spec(k.interp, {g.sw, g.sh}, roi, {DW, DH}, kCode<T>, *g.c, g.dir, C, k.word, border, 0, B, Cc);
  ASSERT_GE(spec.st, 0);
  long double D[9];
  const double* c = &(*g.c)[0][0];
  if (g.dir == 1) {
    for (int i = 0; i < 9; ++i) D[i] = c[i];
  } else {
    const long double m[9] = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]};
    D[0] = m[4] * m[8] - m[5] * m[7], D[1] = m[2] * m[7] - m[1] * m[8], D[2] = m[1] * m[5] - m[2] * m[4];
    D[3] = m[5] * m[6] - m[3] * m[8], D[4] = m[0] * m[8] - m[2] * m[6], D[5] = m[2] * m[3] - m[0] * m[5];
    D[6] = m[3] * m[7] - m[4] * m[6], D[7] = m[1] * m[6] - m[0] * m[7], D[8] = m[0] * m[4] - m[1] * m[3];
  }
  const int rx = k.finite ? g.roi[0] : 0, ry = k.finite ? g.roi[1] : 0;
  const int rw = k.finite ? std::min(g.roi[2], g.sw - rx) : g.sw, rh = k.finite ? std::min(g.roi[3], g.sh - ry) : g.sh;
  const int region[4] = {rx, ry, rx + rw - 1, ry + rh - 1};
  SentinelImage<T> dst(DW * C, DH, 24, 8);
  std::mt19937 rng(seed + 1);
  std::vector<T> old(size_t(DW) * DH * C);
  for (T& v : old) v = T(kF<T> ? float(rng() % 1000) : double(rng() % 200));
  for (int y = 0; y < DH; ++y) std::memcpy(dst.row(y), &old[size_t(y) * DW * C], DW * C * sizeof(T));
  const T* src = s.origin() + (ptrdiff_t(ry) * (s.W + 2 * s.R) + rx) * C;
  for (int ty = 0; ty < DH; ty += th)
    for (int tx = 0; tx < DW; tx += tw) {
      const int w = std::min(tw, DW - tx), h = std::min(th, DH - ty);
      GuardPageBlock buf(size_t(16) * w, Guard::After);
      const StatusCode st = fnOf<T, C>(k.interp)(src, s.step, dst.row(ty) + tx * C, dst.step(), {tx, ty}, {w, h},
                                                 spec.p(), buf.data());
      ASSERT_TRUE(st == StatusOk || st == WarnQuadOutside) << st << " at " << tx << "," << ty;
    }
  ASSERT_TRUE(dst.intact());
  int bad = 0, compared = 0;
  for (int y = 0; y < DH && bad < 5; ++y)
    for (int x = 0; x < DW && bad < 5; ++x) {
      double xs, ys, ref[4];
      pointOf(D, x, y, &xs, &ys);
      bool written = false;
      const T* got = dst.row(y) + x * C;
      if (!refPixel<T, C>(s, k, region, xs, ys, border, B, Cc, &written, ref)) continue;
      ++compared;
      for (int ch = 0; ch < C; ++ch) {
        const double g0 = double(got[ch]);
        if (!written) {
          if (std::memcmp(&got[ch], &old[(size_t(y) * DW + x) * C + ch], sizeof(T)) != 0)
            ++bad, ADD_FAILURE() << "written at " << x << "," << y << " (" << xs << "," << ys << ")";
          continue;
        }
        double r = ref[ch];
        double tol = k.interp == WarpNearest ? 0 : 1.0;
        if (kF<T>) {
          tol = k.interp == WarpNearest ? 0 : 1e-5 * (std::fabs(r) + 500);
        } else {
          r = std::min(std::max(r, kMin<T>), kMax<T>);
        }
        if (!(std::fabs(g0 - r) <= tol))
          ++bad, ADD_FAILURE() << "pixel " << x << "," << y << " ch " << ch << " (" << xs << "," << ys << "): got "
                               << g0 << " want " << r;
      }
    }
  EXPECT_GT(compared, DW * DH / 2);  // ties and region edges are all that is skipped
}

const Geometry kGeoms[] = {
    {"tilt, backward", &kTilt, 1, 23, 17, {3, 2, 15, 12}},
    {"tilt, forward", &kFwd, 0, 23, 17, {2, 1, 30, 9}},
    {"unbounded image", &kCross, 0, 40, 17, {1, 2, 25, 13}},
};

const WarpCase kCases[] = {
    {"nearest transparent", WarpNearest, 7, false},   {"nearest constant", WarpNearest, 6, false},
    {"nearest replicate", WarpNearest, 1, false},     {"nearest in memory", WarpNearest, 0xF0, false},
    {"nearest finite roi", WarpNearest, 6, true},     {"linear transparent", WarpLinear, 7, false},
    {"linear constant", WarpLinear, 0x16, false},     {"linear replicate", WarpLinear, 1, false},
    {"linear in memory", WarpLinear, 0xF0, false},    {"linear finite roi", WarpLinear, 1, true},
    {"cubic transparent", WarpCubic, 7, false},       {"cubic transparent, sides", WarpCubic, 0xD7, false},
    {"cubic constant", WarpCubic, 6, false},          {"cubic replicate", WarpCubic, 1, false},
    {"cubic in memory", WarpCubic, 0xF0, false},      {"cubic finite constant", WarpCubic, 6, true},
    {"cubic finite replicate", WarpCubic, 0x21, true},
};

TEST(WarpPerspectiveExported, WholeWarpsAgainstReference) {
  uint32_t seed = 1;
  for (const Geometry& g : kGeoms)
    for (const WarpCase& k : kCases) {
      checkWarp<Wyq8u, 1>(g, k, 31, 27, seed++);
      checkWarp<Wyq32f, 1>(g, k, 31, 27, seed++);
    }
  // Every type and layout once per interpolation, and tiles that cut the bands.
  for (const WarpCase& k : {kCases[1], kCases[6], kCases[12], kCases[10]}) {
    checkWarp<Wyq8u, 3>(kGeoms[0], k, 7, 5, seed++);
    checkWarp<Wyq8u, 4>(kGeoms[1], k, 31, 27, seed++);
    checkWarp<Wyq16u, 1>(kGeoms[0], k, 10, 3, seed++);
    checkWarp<Wyq16u, 3>(kGeoms[2], k, 31, 27, seed++);
    checkWarp<Wyq16u, 4>(kGeoms[0], k, 31, 27, seed++);
    checkWarp<Wyq16s, 1>(kGeoms[1], k, 31, 27, seed++);
    checkWarp<Wyq16s, 3>(kGeoms[0], k, 31, 27, seed++);
    checkWarp<Wyq16s, 4>(kGeoms[0], k, 4, 27, seed++);
    checkWarp<Wyq32f, 3>(kGeoms[0], k, 31, 27, seed++);
    checkWarp<Wyq32f, 4>(kGeoms[2], k, 13, 1, seed++);
  }
}

// Sources against a guard page on either side: readable exactly over the source (plus the ring of the
// sides in memory), with matrices that bring the horizon next to the destination.
TEST(WarpPerspectiveExported, GuardedSources) {
  // The destination-to-source horizon at x = -0.01: column 0 maps 300 pixels right of the source.
  const M3 edge = {{4, 0, 3}, {0, 1, 0}, {1, 0, 0.01}};
  const M3* mats[] = {&kTilt, &edge};
  struct C {
    int interp, word, ring;
  } cases[] = {{WarpNearest, 1, 0}, {WarpLinear, 1, 0},    {WarpCubic, 1, 0},    {WarpCubic, 6, 0},
               {WarpLinear, 6, 0},  {WarpCubic, 0xF0, 1}, {WarpNearest, 6, 0}, {WarpCubic, 7, 0}};
  const double bv[1] = {50};
  for (const M3* m : mats)
    for (const C& k : cases)
      for (Guard side : {Guard::After, Guard::Before}) {
        const int W = 9, H = 7, R = k.ring, step = (W + 2 * R) * 2;
        Spec spec(k.interp, {W, H}, whole(), {20, 16}, Elem16u, *m, 1, 1, k.word, bv);
        if (spec.st < 0) {
          EXPECT_TRUE(m == &edge && k.word == 1) << spec.st;  // a replicate border may not see the horizon
          continue;
        }
        GuardedImage<Wyq16u> src(W + 2 * R, H + 2 * R, step, side);
        for (int y = 0; y < H + 2 * R; ++y)
          for (int x = 0; x < W + 2 * R; ++x) src.row(y)[x] = Wyq16u(1000 + 10 * x + y);
        std::vector<Wyq16u> dst(20 * 16, 3);
        const StatusCode st = fnOf<Wyq16u, 1>(k.interp)(src.row(R) + R, step, dst.data(), 40, {0, 0}, {20, 16},
                                                        spec.p(), gBuf);
        EXPECT_GE(st, 0);
      }
}

// Positions do not move with the rounding mode: nearest copies the same pixels under all four modes, and
// linear and cubic integer results differ by at most the store's rounding. The cubic call leaves
// flush-to-zero, the underflow mask and the underflow flag as they were.
TEST(WarpPerspectiveExported, RoundingModesAndCubicFrame) {
  Source<Wyq8u, 1> s(23, 17, 7);
  std::vector<std::vector<Wyq8u>> out[3];
  const int modes[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  const int interps[3] = {WarpNearest, WarpLinear, WarpCubic};
  // Offsets that keep every coordinate clear of exact halves, which the last bits of any mode could move.
  const M3 odd = {{0.8, 0.1, -2.0123}, {-0.05, 0.7, -1.4567}, {0.004, 0.006, 1}};
  for (int n = 0; n < 3; ++n) {
    Spec spec(interps[n], {23, 17}, whole(), {31, 27}, Elem8u, odd, 1, 1, 1);
    ASSERT_EQ(spec.st, StatusOk);
    for (int m : modes) {
      std::vector<Wyq8u> d(31 * 27, 0);
      ASSERT_EQ(std::fesetround(m), 0);
      const StatusCode st = (fnOf<Wyq8u, 1>(interps[n]))(s.origin(), s.step, d.data(), 31, {0, 0}, {31, 27}, spec.p(), gBuf);
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(st, StatusOk);
      out[n].push_back(d);
    }
    for (int m = 1; m < 4; ++m)
      for (size_t i = 0; i < out[n][0].size(); ++i)
        ASSERT_LE(std::abs(int(out[n][m][i]) - int(out[n][0][i])), n == 0 ? 0 : 1) << "interp " << n << " mode " << m;
  }
  Spec cub(WarpCubic, {23, 17}, whole(), {31, 27}, Elem32f, kTilt, 1, 1, 1, nullptr, 0, 1, 0);
  ASSERT_EQ(cub.st, StatusOk);
  std::vector<Wyq32f> fs(23 * 17, 1e-38f), fd(31 * 27);
  for (unsigned entry : {0x1F80u, 0x1F80u | 0x8000u, 0x1780u, 0x1F80u | 0x10u}) {
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(entry);
    const StatusCode st = wyqiWarpPerspectiveCubic_32f_C1R(fs.data(), 23 * 4, fd.data(), 31 * 4, {0, 0}, {31, 27},
                                                           cub.p(), gBuf);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(saved);
    ASSERT_EQ(st, StatusOk);
    EXPECT_EQ(after & 0x8810u, entry & 0x8810u) << std::hex << entry << " " << after;
  }
}

// Edge smoothing blends only pixels next to the mapped outline: every pixel whose source point lies a
// pixel or more inside the ROI, or a pixel or more outside it, is as without smoothing.
TEST(WarpPerspectiveExported, SmoothEdge) {
  Source<Wyq8u, 1> s(23, 17, 21);
  for (int interp : {WarpNearest, WarpLinear, WarpCubic}) {
    Spec plain(interp, {23, 17}, {2, 2, 18, 12}, {31, 27}, Elem8u, kTilt, 1, 1, 7);
    Spec smooth(interp, {23, 17}, {2, 2, 18, 12}, {31, 27}, Elem8u, kTilt, 1, 1, 7, nullptr, 1);
    ASSERT_TRUE(plain.st == StatusOk && smooth.st == StatusOk);
    std::vector<Wyq8u> a(31 * 27, 40), b(31 * 27, 40);
    const Wyq8u* src = s.origin() + 2 * (s.W + 2 * s.R) + 2;
    ASSERT_EQ((fnOf<Wyq8u, 1>(interp))(src, s.step, a.data(), 31, {0, 0}, {31, 27}, plain.p(), gBuf), StatusOk);
    ASSERT_EQ((fnOf<Wyq8u, 1>(interp))(src, s.step, b.data(), 31, {0, 0}, {31, 27}, smooth.p(), gBuf), StatusOk);
    int changed = 0;
    for (int y = 0; y < 27; ++y)
      for (int x = 0; x < 31; ++x) {
        const long double w = 0.004L * x + 0.006L * y + 1;
        const double xs = double((0.8L * x + 0.1L * y - 2) / w), ys = double((-0.05L * x + 0.7L * y - 1.5) / w);
        const bool clear = (xs > 3 && xs < 18 && ys > 3 && ys < 12) || xs < 1 || xs > 20 || ys < 1 || ys > 14;
        if (clear) EXPECT_EQ(a[31 * y + x], b[31 * y + x]) << interp << " at " << x << "," << y;
        changed += a[31 * y + x] != b[31 * y + x];
      }
    EXPECT_GT(changed, 0) << interp;
  }
}

// A tile one pixel wide: every inside run holds one pixel; those are written and the call is not a miss.
TEST(WarpPerspectiveExported, OnePixelRunsAreNotAMiss) {
  Source<Wyq8u, 1> s(23, 17, 3);
  for (int interp : {WarpNearest, WarpLinear}) {
    Spec spec(interp, {23, 17}, whole(), {31, 27}, Elem8u, kId, 1, 1, 7);
    std::vector<Wyq8u> d(31 * 27, 0);
    EXPECT_EQ((fnOf<Wyq8u, 1>(interp))(s.origin(), s.step, d.data() + 5, 31, {5, 0}, {1, 27}, spec.p(), gBuf), StatusOk);
    EXPECT_EQ(d[31 * 3 + 5], Wyq8u(s.at(5, 3, 0)));
    // Rows below the source are not written; a tile wholly there is a miss.
    EXPECT_EQ((fnOf<Wyq8u, 1>(interp))(s.origin(), s.step, d.data() + 31 * 20, 31, {0, 20}, {31, 7}, spec.p(), gBuf),
              WarnQuadOutside);
  }
  Spec cub(WarpCubic, {23, 17}, whole(), {31, 27}, Elem8u, kId, 1, 1, 0xF0);
  std::vector<Wyq8u> d(31 * 27, 0);
  EXPECT_EQ(wyqiWarpPerspectiveCubic_8u_C1R(s.origin(), s.step, d.data() + 5, 31, {5, 0}, {1, 27}, cub.p(), gBuf),
            StatusOk);
}

TEST(WarpPerspectiveExported, BuildsAgree) {
  Source<Wyq8u, 3> s(23, 17, 11);
  Source<Wyq32f, 1> f(23, 17, 12);
  const double bv[3] = {7, 8, 9};
  Spec sl(WarpLinear, {23, 17}, whole(), {31, 27}, Elem8u, kTilt, 1, 3, 6, bv);
  Spec sc(WarpCubic, {23, 17}, whole(), {31, 27}, Elem32f, kFwd, 0, 1, 1);
  Spec sn(WarpNearest, {23, 17}, whole(), {31, 27}, Elem32f, kTilt, 1, 1, 1);
  ASSERT_TRUE(sl.st == StatusOk && sc.st == StatusOk && sn.st == StatusOk);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpPerspectiveLinear_8u_C3R", 31 * 27 * 3,
                          [&](decltype(&wyqiWarpPerspectiveLinear_8u_C3R) fn, Wyq8u* out) {
                            return fn(s.origin(), s.step, out, 31 * 3, {0, 0}, {31, 27}, sl.p(), gBuf);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpPerspectiveCubic_32f_C1R", 31 * 27,
                          [&](decltype(&wyqiWarpPerspectiveCubic_32f_C1R) fn, Wyq32f* out) {
                            return fn(f.origin(), f.step, out, 31 * 4, {0, 0}, {31, 27}, sc.p(), gBuf);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpPerspectiveNearest_32f_C1R", 31 * 27,
                          [&](decltype(&wyqiWarpPerspectiveNearest_32f_C1R) fn, Wyq32f* out) {
                            return fn(f.origin(), f.step, out, 31 * 4, {0, 0}, {31, 27}, sn.p(), gBuf);
                          }));
}

}  // namespace
