// The linear and nearest affine warp through the exported members: the argument checks in order, the
// border-value conversion, each member's status rule, the whole-pixel shift's fills, the worked values
// of the kernels (ties, blends, border taps, running sums, far points), sources against guard pages,
// sentinel destinations, the _L forms' wide arguments and the builds' agreement.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

constexpr bool kX64 = sizeof(void*) == 8;

// A spec of the plain or _L initialisation in its own block.
struct Spec {
  std::vector<uint8_t> mem;
  StatusCode st = ErrSize;
  Spec(int interp, Size2D src, Size2D dst, ElemType type, const double (*c)[3], int dir, int nch, int word,
       const double* value = nullptr, bool L = false, int smooth = 0) {
    int32_t size = 0, init = 0;
    const StatusCode q = wyqiWarpAffineGetSize(src, dst, type, c, interp, dir, word, &size, &init);
    if (q < 0) {
      st = q;
      return;
    }
    mem.assign(size, 0);
    WarpSpec* p = reinterpret_cast<WarpSpec*>(mem.data());
    if (L) {
      st = (interp == WarpNearest ? wyqiWarpAffineNearestInit_L : wyqiWarpAffineLinearInit_L)(
          {src.width, src.height}, {dst.width, dst.height}, type, c, dir, nch, word, value, smooth, p);
    } else {
      st = (interp == WarpNearest ? wyqiWarpAffineNearestInit : wyqiWarpAffineLinearInit)(src, dst, type, c, dir, nch,
                                                                                          word, value, smooth, p);
    }
  }
  const WarpSpec* p() const { return reinterpret_cast<const WarpSpec*>(mem.data()); }
};

const double kRot[2][3] = {{0.8, -0.6, 3}, {0.6, 0.8, -1}};
uint8_t gBuf[1 << 16];  // above every queried work-buffer size of these tests

TEST(WarpAffineExported, CheckOrder) {
  Spec lin(WarpLinear, {8, 8}, {10, 10}, Elem16u, kRot, WarpForward, 1, 7);
  Spec linL(WarpLinear, {8, 8}, {10, 10}, Elem16u, kRot, WarpForward, 1, 7, nullptr, true);
  Spec near(WarpNearest, {8, 8}, {10, 10}, Elem16u, kRot, WarpForward, 1, 7);
  const double far[2][3] = {{1, 0, 100}, {0, 1, 0}};
  Spec miss(WarpLinear, {8, 8}, {10, 10}, Elem16u, far, WarpForward, 1, 7);
  Spec rep(WarpLinear, {8, 8}, {10, 10}, Elem16u, kRot, WarpForward, 1, 1);
  ASSERT_TRUE(lin.st == StatusOk && linL.st == StatusOk && near.st == StatusOk && miss.st == WarnQuadOutside);
  uint32_t quadTag[16] = {0x4B617396};
  const WarpSpec* quad = reinterpret_cast<const WarpSpec*>(quadTag);
  std::vector<Wyq16u> src(64), dst(100, 0x1234);
  const Wyq16u* S = src.data();
  Wyq16u* D = dst.data();
  struct Case {
    const char* what;
    const Wyq16u* src;
    int ss;
    Wyq16u* dst;
    int ds;
    Point2D off;
    Size2D size;
    const WarpSpec* spec;
    uint8_t* buf;
    StatusCode st;
  } cases[] = {
      {"wrong tag, null source", nullptr, 16, D, 20, {0, 0}, {10, 10}, linL.p(), gBuf, ErrSpecMismatch},
      {"quadrangle tag", S, 16, D, 20, {0, 0}, {10, 10}, quad, gBuf, ErrSpecMismatch},
      {"null spec", S, 16, D, 20, {0, 0}, {10, 10}, nullptr, gBuf, ErrNullPointer},
      {"null source", nullptr, 16, D, 20, {0, 0}, {10, 10}, lin.p(), gBuf, ErrNullPointer},
      {"null buffer", S, 16, D, 20, {0, 0}, {10, 10}, lin.p(), nullptr, ErrNullPointer},
      {"width 0, mismatched spec", S, 16, D, 20, {0, 0}, {0, 5}, near.p(), gBuf, WarnNothingDone},
      {"width 0, height -1", S, 16, D, 20, {0, 0}, {0, -1}, lin.p(), gBuf, ErrSize},
      {"width 0, height -1, mismatch", S, 16, D, 20, {0, 0}, {0, -1}, near.p(), gBuf, ErrSpecMismatch},
      {"odd step", S, 15, D, 20, {0, 0}, {10, 10}, lin.p(), gBuf, ErrStep},
      {"odd step before init status", S, 16, D, 21, {0, 0}, {10, 10}, miss.p(), gBuf, ErrStep},
      {"step 6", S, 6, D, 20, {0, 0}, {3, 3}, lin.p(), gBuf, StatusOk},
      {"column dstWidth", S, 16, D, 20, {10, 0}, {1, 1}, lin.p(), gBuf, ErrOutOfRange},
      {"row -1", S, 16, D, 20, {0, -1}, {1, 1}, lin.p(), gBuf, ErrOutOfRange},
      {"cropped", S, 16, D, 20, {9, 0}, {5, 10}, rep.p(), gBuf, WarnCropped},
      {"init status", S, 16, D, 20, {9, 0}, {5, 10}, miss.p(), gBuf, WarnQuadOutside},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R(k.src, k.ss, k.dst, k.ds, k.off, k.size, k.spec, k.buf), k.st) << k.what;
  }
  // Tags both ways; the plain spec under an _L member and the reverse.
  EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R_L(S, 16, D, 20, {0, 0}, {10, 10}, lin.p(), gBuf), ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R_L(S, 16, D, 20, {0, 0}, {10, 10}, linL.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R(S, 16, D, 20, {0, 0}, {10, 10}, linL.p(), gBuf), ErrSpecMismatch);
  // Step rules by type: 6 for 16-bit only, 12 for 32f but not 64f, any 8u step (negative ones too).
  Spec f32(WarpNearest, {8, 8}, {4, 4}, Elem32f, kRot, WarpForward, 1, 7);
  Spec f64(WarpNearest, {8, 8}, {4, 4}, Elem64f, kRot, WarpForward, 1, 7);
  Spec u8(WarpNearest, {8, 8}, {4, 4}, Elem8u, kRot, WarpForward, 1, 7);
  std::vector<Wyq32f> s32(64), d32(16);
  std::vector<Wyq64f> s64(64), d64(16);
  std::vector<Wyq8u> s8(64), d8(16);
  EXPECT_EQ(wyqiWarpAffineNearest_32f_C1R(s32.data(), 6, d32.data(), 16, {0, 0}, {4, 4}, f32.p(), gBuf), ErrStep);
  EXPECT_EQ(wyqiWarpAffineNearest_32f_C1R(s32.data(), 32, d32.data(), 12, {0, 0}, {3, 1}, f32.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpAffineNearest_64f_C1R(s64.data(), 64, d64.data(), 12, {0, 0}, {1, 1}, f64.p(), gBuf), ErrStep);
  EXPECT_EQ(wyqiWarpAffineNearest_8u_C1R(s8.data() + 56, -8, d8.data(), 5, {0, 0}, {1, 1}, u8.p(), gBuf), StatusOk);
  // Any other interpolation, type or channel count is a mismatch.
  EXPECT_EQ(wyqiWarpAffineNearest_16u_C1R(S, 16, D, 20, {0, 0}, {10, 10}, lin.p(), gBuf), ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpAffineLinear_16s_C1R(reinterpret_cast<const Wyq16s*>(S), 16, reinterpret_cast<Wyq16s*>(D), 20,
                                         {0, 0}, {10, 10}, lin.p(), gBuf),
            ErrSpecMismatch);
  EXPECT_EQ(wyqiWarpAffineLinear_16u_C3R(S, 48, D, 60, {0, 0}, {1, 1}, lin.p(), gBuf), ErrSpecMismatch);
}

// The border pixel: rounded (ties to even), saturated, NaN the type's minimum.
TEST(WarpAffineExported, BorderValueConversion) {
  const double off[2][3] = {{1, 0, 50}, {0, 1, 0}};  // a whole shift off the destination: the tile is all border
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    int u8, u16, s16;
  } cases[] = {{255.5, 255, 256, 256}, {254.5, 254, 254, 254}, {-3.7, 0, 0, -4},  {1e10, 255, 65535, 32767},
               {-1e10, 0, 0, -32768},  {nan, 0, 0, -32768},      {40000, 255, 40000, 32767}, {2.5, 2, 2, 2}};
  for (const Case& k : cases) {
    const double v[1] = {k.v};
    Wyq8u s8[4] = {}, d8 = 9;
    Wyq16u s16[4] = {}, d16 = 9;
    Wyq16s ss[4] = {}, dss = 9;
    Spec a(WarpNearest, {2, 2}, {1, 1}, Elem8u, off, WarpForward, 1, 6, v);
    Spec b(WarpLinear, {2, 2}, {1, 1}, Elem16u, off, WarpForward, 1, 6, v);
    Spec c(WarpLinear, {2, 2}, {1, 1}, Elem16s, off, WarpForward, 1, 6, v);
    EXPECT_EQ(wyqiWarpAffineNearest_8u_C1R(s8, 2, &d8, 1, {0, 0}, {1, 1}, a.p(), gBuf), StatusOk);
    EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R(s16, 4, &d16, 2, {0, 0}, {1, 1}, b.p(), gBuf), StatusOk);
    EXPECT_EQ(wyqiWarpAffineLinear_16s_C1R(ss, 4, &dss, 2, {0, 0}, {1, 1}, c.p(), gBuf), StatusOk);
    EXPECT_EQ(d8, k.u8) << k.v;
    EXPECT_EQ(d16, k.u16) << k.v;
    EXPECT_EQ(dss, k.s16) << k.v;
  }
  // 32f: the nearest float; 64f: unchanged (the general path's prefill, a tile the source misses).
  const double miss[2][3] = {{0.5, 0.1, 30}, {0.1, 0.5, 30}};
  const double v[3] = {0.1, -1e300, nan};
  Spec f(WarpLinear, {4, 4}, {40, 40}, Elem32f, miss, WarpForward, 3, 6, v);
  Spec d(WarpLinear, {4, 4}, {40, 40}, Elem64f, miss, WarpForward, 3, 6, v);
  Wyq32f s32[48] = {}, o32[3];
  Wyq64f s64[48] = {}, o64[3];
  EXPECT_EQ(wyqiWarpAffineLinear_32f_C3R(s32, 48, o32, 12, {0, 0}, {1, 1}, f.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpAffineLinear_64f_C3R(s64, 96, o64, 24, {0, 0}, {1, 1}, d.p(), gBuf), StatusOk);
  EXPECT_EQ(o32[0], 0.1f);
  EXPECT_EQ(o32[1], -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(o32[2]));
  EXPECT_EQ(o64[0], 0.1);
  EXPECT_EQ(o64[1], -1e300);
  EXPECT_TRUE(std::isnan(o64[2]));
}

// A tile the source does not reach under a transparent border: the nearest and the linear 8u and 64f
// members return the clipping status, the linear 16u, 16s and 32f members the kernel's WarnQuadOutside.
TEST(WarpAffineExported, StatusRulePerMember) {
  const double half[2][3] = {{0.5, 0.2, 0}, {-0.2, 0.5, 0}};
  std::vector<uint8_t> src(8 * 8 * 8, 1), dst(40 * 40 * 8, 7);
  struct Case {
    int interp;
    ElemType type;
    int e;
    StatusCode st;
  } cases[] = {{WarpNearest, Elem8u, 1, StatusOk},      {WarpNearest, Elem32f, 4, StatusOk},
               {WarpLinear, Elem8u, 1, StatusOk},       {WarpLinear, Elem64f, 8, StatusOk},
               {WarpLinear, Elem16u, 2, WarnQuadOutside}, {WarpLinear, Elem16s, 2, WarnQuadOutside},
               {WarpLinear, Elem32f, 4, WarnQuadOutside}};
  for (const Case& k : cases) {
    Spec s(k.interp, {8, 8}, {40, 40}, k.type, half, WarpForward, 1, 7);
    ASSERT_EQ(s.st, StatusOk);
    const std::vector<uint8_t> before = dst;
    StatusCode st = ErrSize, crop = ErrSize;
    const int ss = 8 * k.e, ds = 40 * k.e;
    uint8_t* tile = dst.data() + 30 * ds + 30 * k.e;
    auto call = [&](Size2D size) -> StatusCode {
      const void* S = src.data();
      void* T = tile;
      if (k.interp == WarpNearest && k.e == 1)
        return wyqiWarpAffineNearest_8u_C1R((const Wyq8u*)S, ss, (Wyq8u*)T, ds, {30, 30}, size, s.p(), gBuf);
      if (k.interp == WarpNearest)
        return wyqiWarpAffineNearest_32f_C1R((const Wyq32f*)S, ss, (Wyq32f*)T, ds, {30, 30}, size, s.p(), gBuf);
      if (k.type == Elem8u)
        return wyqiWarpAffineLinear_8u_C1R((const Wyq8u*)S, ss, (Wyq8u*)T, ds, {30, 30}, size, s.p(), gBuf);
      if (k.type == Elem64f)
        return wyqiWarpAffineLinear_64f_C1R((const Wyq64f*)S, ss, (Wyq64f*)T, ds, {30, 30}, size, s.p(), gBuf);
      if (k.type == Elem16u)
        return wyqiWarpAffineLinear_16u_C1R((const Wyq16u*)S, ss, (Wyq16u*)T, ds, {30, 30}, size, s.p(), gBuf);
      if (k.type == Elem16s)
        return wyqiWarpAffineLinear_16s_C1R((const Wyq16s*)S, ss, (Wyq16s*)T, ds, {30, 30}, size, s.p(), gBuf);
      return wyqiWarpAffineLinear_32f_C1R((const Wyq32f*)S, ss, (Wyq32f*)T, ds, {30, 30}, size, s.p(), gBuf);
    };
    st = call({5, 5});
    crop = call({50, 5});
    EXPECT_EQ(st, k.st) << k.type;
    EXPECT_EQ(crop, k.st == StatusOk ? WarnCropped : k.st) << k.type;
    EXPECT_EQ(dst, before);
  }
}

// A band whose rows each write one pixel has written pixels: StatusOk, not WarnQuadOutside.
TEST(WarpAffineExported, OneColumnTiles) {
  const double rot[2][3] = {{0.8, -0.6, 8}, {0.6, 0.8, 1}};
  Wyq16u src[8 * 8];
  for (int i = 0; i < 64; ++i) src[i] = Wyq16u(i * 100);
  for (int word : {7, 0xF0}) {
    Spec s(WarpLinear, {8, 8}, {16, 16}, Elem16u, rot, WarpForward, 1, word);
    ASSERT_EQ(s.st, StatusOk);
    Wyq16u col[4] = {1, 1, 1, 1};
    EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R(src, 16, col, 2, {8, 4}, {1, 4}, s.p(), gBuf), StatusOk) << word;
    EXPECT_TRUE(col[0] != 1 || col[1] != 1 || col[2] != 1 || col[3] != 1);
  }
}

// Integer parts and taps do not follow the caller's rounding mode: 2.25 splits as 2 + 0.25 under every
// mode (a split 1 + 1.25 would give 10 + 10 * 1.25 = 22.5 here instead of 20 + 80 * 0.25 = 40).
TEST(WarpAffineExported, TapsUnderEveryRoundingMode) {
  const double c[2][3] = {{1, 1e-300, 2.25}, {0, 1, 0}};
  Wyq64f src[2 * 4] = {0, 10, 20, 100, 0, 10, 20, 100};
  Spec s(WarpLinear, {4, 2}, {1, 1}, Elem64f, c, WarpBackward, 1, 1);
  ASSERT_EQ(s.st, StatusOk);
  const int saved = std::fegetround();
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    Wyq64f d = 0;
    const StatusCode st = wyqiWarpAffineLinear_64f_C1R(src, 32, &d, 8, {0, 0}, {1, 1}, s.p(), gBuf);
    std::fesetround(saved);
    EXPECT_EQ(st, StatusOk);
    EXPECT_EQ(d, 40.0) << mode;
  }
}

// The whole-pixel shift writes what the general path writes for the word: the border value around the
// block for constant kinds, the replicated block for kind 1 unless all side bits are set, nothing for
// the others; WarnQuadOutside only when nothing was written. Linear and nearest agree.
TEST(WarpAffineExported, WholePixelShift) {
  const double sh[2][3] = {{1, 0, 2}, {0, 1, 1}};
  const double bv[1] = {99};
  Wyq8u src[4 * 3];
  for (int i = 0; i < 12; ++i) src[i] = Wyq8u(10 + i);  // 4 x 3, rows 4 bytes apart
  struct Case {
    int word;
    const char* rows[6];  // 8 x 6 destination; '.' untouched, 'B' border, digits: source index 0..b
    StatusCode inside;
  } cases[] = {
      {6, {"BBBBBBBB", "BB0123BB", "BB4567BB", "BB89abBB", "BBBBBBBB", "BBBBBBBB"}, StatusOk},
      {0x16, {"BBBBBBBB", "BB0123BB", "BB4567BB", "BB89abBB", "BBBBBBBB", "BBBBBBBB"}, StatusOk},
      {0xF6, {"BBBBBBBB", "BB0123BB", "BB4567BB", "BB89abBB", "BBBBBBBB", "BBBBBBBB"}, StatusOk},
      {1, {"00012333", "00012333", "44456777", "8889abbb", "8889abbb", "8889abbb"}, StatusOk},
      {0x11, {"00012333", "00012333", "44456777", "8889abbb", "8889abbb", "8889abbb"}, StatusOk},
      {7, {"........", "..0123..", "..4567..", "..89ab..", "........", "........"}, StatusOk},
      {0xF0, {"........", "..0123..", "..4567..", "..89ab..", "........", "........"}, StatusOk},
      {0xF1, {"........", "..0123..", "..4567..", "..89ab..", "........", "........"}, StatusOk},
      {0xF7, {"........", "..0123..", "..4567..", "..89ab..", "........", "........"}, StatusOk},
  };
  for (const Case& k : cases)
    for (int interp : {WarpNearest, WarpLinear}) {
      Spec s(interp, {4, 3}, {8, 6}, Elem8u, sh, WarpForward, 1, k.word, bv);
      ASSERT_EQ(s.st, StatusOk) << k.word;
      // The whole destination, then a tile outside the covered block (rows 4..5, columns 0..1).
      Wyq8u dst[48];
      std::memset(dst, '.', 48);
      auto run = [&](Point2D o, Size2D z) {
        return interp == WarpNearest
                   ? wyqiWarpAffineNearest_8u_C1R(src, 4, dst + o.y * 8 + o.x, 8, o, z, s.p(), gBuf)
                   : wyqiWarpAffineLinear_8u_C1R(src, 4, dst + o.y * 8 + o.x, 8, o, z, s.p(), gBuf);
      };
      EXPECT_EQ(run({0, 0}, {8, 6}), k.inside);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
          const char c = k.rows[y][x];
          const int want = c == '.' ? '.' : c == 'B' ? 99 : 10 + (c <= '9' ? c - '0' : c - 'a' + 10);
          EXPECT_EQ(dst[y * 8 + x], want) << "word " << k.word << " at " << x << "," << y;
        }
      std::memset(dst, '.', 48);
      const bool writes = (k.word & 0xF) == 6 || ((k.word & 0xF) == 1 && (k.word & 0xF0) != 0xF0);
      // The 8u members return the clipping status whatever the shortcut said.
      EXPECT_EQ(run({0, 4}, {2, 2}), StatusOk) << k.word;
      for (int y = 4; y < 6; ++y)
        for (int x = 0; x < 2; ++x) {
          const char c = k.rows[y][x];
          const int want = !writes ? '.' : c == 'B' ? 99 : 10 + (c - '0');
          EXPECT_EQ(dst[y * 8 + x], want) << "word " << k.word << " outside tile at " << x << "," << y;
        }
    }
}

// The linear 16u member returns the shortcut's status: WarnQuadOutside for a tile it wrote nothing in.
TEST(WarpAffineExported, WholePixelShiftStatus) {
  const double sh[2][3] = {{1, 0, 2}, {0, 1, 1}};
  const double bv[1] = {99};
  Wyq16u src[4 * 3] = {};
  for (int word : {1, 6, 7, 0x11, 0x16, 0xF0, 0xF1, 0xF6, 0xF7}) {
    Spec s(WarpLinear, {4, 3}, {8, 6}, Elem16u, sh, WarpForward, 1, word, bv);
    Wyq16u dst[4] = {5, 5, 5, 5};
    const bool writes = (word & 0xF) == 6 || ((word & 0xF) == 1 && (word & 0xF0) != 0xF0);
    EXPECT_EQ(wyqiWarpAffineLinear_16u_C1R(src, 8, dst, 4, {0, 4}, {2, 2}, s.p(), gBuf),
              writes ? StatusOk : WarnQuadOutside)
        << word;
    if (!writes) EXPECT_TRUE(dst[0] == 5 && dst[1] == 5 && dst[2] == 5 && dst[3] == 5) << word;
  }
}

template <class T>
T one(const WarpSpec* s, int interp, const T* src, int ss, int x, int y);
template <>
Wyq8u one(const WarpSpec* s, int interp, const Wyq8u* src, int ss, int x, int y) {
  Wyq8u d = 77;
  (interp == WarpNearest ? wyqiWarpAffineNearest_8u_C1R : wyqiWarpAffineLinear_8u_C1R)(src, ss, &d, 1, {x, y}, {1, 1},
                                                                                      s, gBuf);
  return d;
}
template <>
Wyq16s one(const WarpSpec* s, int interp, const Wyq16s* src, int ss, int x, int y) {
  Wyq16s d = 77;
  (interp == WarpNearest ? wyqiWarpAffineNearest_16s_C1R : wyqiWarpAffineLinear_16s_C1R)(src, ss, &d, 2, {x, y},
                                                                                        {1, 1}, s, gBuf);
  return d;
}

// Worked values: nearest ties, linear blends and stores, constant-border taps, far points.
TEST(WarpAffineExported, WorkedValues) {
  // Nearest, replicate border: destination column 0 maps to xs = c02 (backward coefficients).
  Wyq8u row[2 * 8];
  for (int i = 0; i < 16; ++i) row[i] = Wyq8u(i < 8 ? i : 100 + i);
  const double below05 = std::nextafter(0.5, 0.0);
  struct Near {
    double xs;
    int col;
  } nears[] = {{2.5, 3}, {4.5, 5}, {2.4999, 2}, {-0.3, 0}, {-1.4, 0}, {below05, 1}, {6.7, 7}, {1e12, 7}, {-1e12, 0}};
  for (const Near& k : nears) {
    const double c[2][3] = {{1, 0, k.xs}, {0, 1, 0.25}};
    Spec s(WarpNearest, {8, 2}, {1, 1}, Elem8u, c, WarpBackward, 1, 1);
    ASSERT_EQ(s.st, StatusOk);
    EXPECT_EQ(one<Wyq8u>(s.p(), WarpNearest, row, 8, 0, 0), k.col) << k.xs;
  }
  // Linear 8u: taps 0/255, 0/1, 2/3 at a half (ties to even); 16s -100/100 at a quarter, -2.5 -> -2.
  struct Lin {
    int a, b;
    double fx;
    int want;
  } lins[] = {{0, 255, 0.5, 128}, {0, 1, 0.5, 0}, {2, 3, 0.5, 2}, {3, 4, 0.5, 4}};
  for (const Lin& k : lins) {
    Wyq8u src[4] = {Wyq8u(k.a), Wyq8u(k.b), Wyq8u(k.a), Wyq8u(k.b)};
    const double c[2][3] = {{1, 0, k.fx}, {0, 1, 0}};
    Spec s(WarpLinear, {2, 2}, {1, 1}, Elem8u, c, WarpBackward, 1, 1);
    EXPECT_EQ(one<Wyq8u>(s.p(), WarpLinear, src, 2, 0, 0), k.want) << k.a << "/" << k.b;
  }
  {
    Wyq16s src[4] = {-100, 100, -100, 100};
    const double c[2][3] = {{1, 0, 0.25}, {0, 1, 0}};
    Spec s(WarpLinear, {2, 2}, {1, 1}, Elem16s, c, WarpBackward, 1, 1);
    EXPECT_EQ(one<Wyq16s>(s.p(), WarpLinear, src, 4, 0, 0), -50);
    Wyq16s src2[4] = {-3, -2, -3, -2};
    EXPECT_EQ(one<Wyq16s>(s.p(), WarpLinear, src2, 4, 0, 0), -3);  // -2.75
    Wyq16s src3[4] = {-5, 0, -5, 0};
    const double h[2][3] = {{1, 0, 0.5}, {0, 1, 0}};
    Spec s3(WarpLinear, {2, 2}, {1, 1}, Elem16s, h, WarpBackward, 1, 1);
    EXPECT_EQ(one<Wyq16s>(s3.p(), WarpLinear, src3, 4, 0, 0), -2);  // -2.5 to even
  }
  // Constant border 0: xs = -0.5 beside 255 blends 127.5 -> 128; xs = srcLastX + 0.25 gives 191.
  {
    Wyq8u src[3 * 3];
    std::memset(src, 255, 9);
    const double bv[1] = {0};
    // Destination x maps to xs = x - 1.5: column 1 to -0.5, column 5 to 3.5 (beyond srcLastX 2 by 1.5).
    const double c[2][3] = {{1, 0, -1.5}, {0, 1, 0}};
    Spec s(WarpLinear, {3, 3}, {6, 3}, Elem8u, c, WarpBackward, 1, 6, bv);
    ASSERT_EQ(s.st, StatusOk);
    EXPECT_EQ(one<Wyq8u>(s.p(), WarpLinear, src, 3, 1, 1), 128);
    const double c2[2][3] = {{1, 0, -2.75}, {0, 1, 0}};  // column 5 -> 2.25
    Spec s2(WarpLinear, {3, 3}, {6, 3}, Elem8u, c2, WarpBackward, 1, 6, bv);
    EXPECT_EQ(one<Wyq8u>(s2.p(), WarpLinear, src, 3, 5, 1), 191);
  }
  // Constant border on 64f: -1 + 2^-53 takes two border taps (border value only); -2^-60 reads columns 0
  // and 1 with fx = -2^-60.
  {
    Wyq64f src[4] = {0, 1, 0, 1};
    const double bv[1] = {5};
    const double c[2][3] = {{1, 0, -1 + 0x1p-53}, {0, 1, 0}};  // column 0 -> -1 + 2^-53
    Spec s(WarpLinear, {2, 2}, {3, 2}, Elem64f, c, WarpBackward, 1, 6, bv);
    Wyq64f d = 0;
    ASSERT_EQ(wyqiWarpAffineLinear_64f_C1R(src, 16, &d, 8, {0, 0}, {1, 1}, s.p(), gBuf), StatusOk);
    EXPECT_EQ(d, 5.0);
    const double c2[2][3] = {{1, 0, -0x1p-60}, {0, 1, 0}};  // column 0 -> -2^-60
    Spec s2(WarpLinear, {2, 2}, {3, 2}, Elem64f, c2, WarpBackward, 1, 6, bv);
    ASSERT_EQ(wyqiWarpAffineLinear_64f_C1R(src, 16, &d, 8, {0, 0}, {1, 1}, s2.p(), gBuf), StatusOk);
    EXPECT_EQ(d, -0x1p-60);
  }
}

// The identity through the row kernels (a shear and a translation of 1e-300 are absorbed, yet the map is
// neither a whole shift nor a shift/scale one) reproduces the source, last column and row included, with
// a frame of border value under kind 6.
TEST(WarpAffineExported, IdentityThroughKernels) {
  const double c[2][3] = {{1, 1e-300, 1e-300}, {0, 1, 0}};
  const double bv[1] = {7};
  Wyq16u src[5 * 4];
  for (int i = 0; i < 20; ++i) src[i] = Wyq16u(1000 + 37 * i);
  for (int word : {1, 6, 7}) {
    Spec s(WarpLinear, {5, 4}, {7, 6}, Elem16u, c, WarpBackward, 1, word, bv);
    ASSERT_EQ(s.st, StatusOk);
    Wyq16u dst[7 * 6];
    for (auto& v : dst) v = 3;
    ASSERT_GE(wyqiWarpAffineLinear_16u_C1R(src, 10, dst, 14, {0, 0}, {7, 6}, s.p(), gBuf), 0);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) {
        const bool in = x < 5 && y < 4;
        const int edge = src[(y < 4 ? y : 3) * 5 + (x < 5 ? x : 4)];
        // Under kind 6 the frame the outer spans add has only border taps beyond the last column and row.
        const int want = in ? src[y * 5 + x] : word == 1 ? edge : word == 6 ? 7 : 3;
        EXPECT_EQ(dst[y * 7 + x], want) << "word " << word << " at " << x << "," << y;
      }
  }
}

// Running row starts: c11 = 0.1 puts row 10 at 0.9999999999999999 in the running sums of 32f (rows 0
// and 1 with fy 1) and at 1.0 recomputed in 64f (rows 1 and 2 with fy 0).
TEST(WarpAffineExported, ReplicateRowStarts) {
  const double c[2][3] = {{1, 1e-300, 0}, {0, 0.1, 0}};  // the shear keeps it off the shift/scale path
  Wyq32f s32[3 * 2] = {1e-3f, 1e-3f, 3.0f, 3.0f, 8.0f, 8.0f};
  Wyq64f s64[3 * 2] = {1e-3, 1e-3, 3.0, 3.0, 8.0, 8.0};
  Spec a(WarpLinear, {2, 3}, {2, 12}, Elem32f, c, WarpBackward, 1, 1);
  Spec b(WarpLinear, {2, 3}, {2, 12}, Elem64f, c, WarpBackward, 1, 1);
  Wyq32f d32[24];
  Wyq64f d64[24];
  ASSERT_GE(wyqiWarpAffineLinear_32f_C1R(s32, 8, d32, 8, {0, 0}, {2, 12}, a.p(), gBuf), 0);
  ASSERT_GE(wyqiWarpAffineLinear_64f_C1R(s64, 16, d64, 16, {0, 0}, {2, 12}, b.p(), gBuf), 0);
  const float top = 1e-3f, s = (0.0f * 0.0f - top) + 3.0f;
  EXPECT_EQ(d32[20], top + 1.0f * s);
  EXPECT_EQ(d64[20], 3.0);
}

// 64f with an infinite border value: NaN in every written pixel with a border tap, the rest keeps the
// prefilled infinity; a pixel without border taps is finite.
TEST(WarpAffineExported, InfiniteBorderValue) {
  const double c[2][3] = {{1, 0, -0.5}, {0, 1, 0}};
  const double bv[1] = {std::numeric_limits<double>::infinity()};
  Wyq64f src[3 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Spec s(WarpLinear, {3, 3}, {6, 3}, Elem64f, c, WarpBackward, 1, 6, bv);
  Wyq64f d[18];
  ASSERT_GE(wyqiWarpAffineLinear_64f_C1R(src, 24, d, 48, {0, 0}, {6, 3}, s.p(), gBuf), 0);
  // Columns: 0 -> -0.5 (border tap), 1 -> 0.5 and 2 -> 1.5 inside, 3 -> 2.5 (border tap), 4, 5 not written.
  for (int y = 0; y < 3; ++y) {
    EXPECT_TRUE(std::isnan(d[y * 6 + 0]));
    EXPECT_TRUE(std::isfinite(d[y * 6 + 1]) && std::isfinite(d[y * 6 + 2]));
    EXPECT_TRUE(std::isnan(d[y * 6 + 3]));
    EXPECT_TRUE(std::isinf(d[y * 6 + 4]) && std::isinf(d[y * 6 + 5]));
  }
}

// Nearest half-pixel shift copies column x + 1 as bits, NaN payloads and -0.0 included.
TEST(WarpAffineExported, NearestMovesBits) {
  const double c[2][3] = {{1, 0, 0.5}, {0, 1, 0}};
  uint32_t bits[4] = {0x7FC01234, 0x80000000, 0xFF812345, 0x3F800000};
  Wyq32f src[8];
  std::memcpy(src, bits, 16);
  std::memcpy(src + 4, bits, 16);
  Spec s(WarpNearest, {4, 2}, {4, 2}, Elem32f, c, WarpBackward, 1, 7);
  Wyq32f d[8] = {};
  wyqiWarpAffineNearest_32f_C1R(src, 16, d, 16, {0, 0}, {4, 2}, s.p(), gBuf);
  uint32_t got[8];
  std::memcpy(got, d, 32);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(got[x], bits[x + 1]) << x;
}

// The shift/scale path's border strips under the constant border: a column at -0.25 takes
// B + (v - B) * 0.75, the corner at (-0.5, -0.5) B + (S(0, 0) - B) * 0.25, and 16s stores round to even.
TEST(WarpAffineExported, FastPathStripValues) {
  const double bv[1] = {10};
  Wyq32f src[4 * 4];
  for (int i = 0; i < 16; ++i) src[i] = 2;
  struct Case {
    double tx, ty;
    float want;
  } cases[] = {{0.25, 0, 10 + (2 - 10) * 0.75f}, {0.5, 0.5, 10 + (2 - 10) * 0.25f}, {1, 0, 10}};
  for (const Case& k : cases) {
    const double c[2][3] = {{1, 0, k.tx}, {0, 1, k.ty}};
    Spec s(WarpLinear, {4, 4}, {6, 6}, Elem32f, c, WarpForward, 1, 6, bv);
    ASSERT_EQ(s.st, StatusOk);
    Wyq32f d[36];
    ASSERT_EQ(wyqiWarpAffineLinear_32f_C1R(src, 16, d, 24, {0, 0}, {6, 6}, s.p(), gBuf), StatusOk);
    EXPECT_EQ(d[0], k.want) << k.tx << "," << k.ty;
    EXPECT_EQ(d[35], 10.0f);  // beyond the widened source: the border value
  }
  // 16s: a top band at -0.5 halves the first row: 5 -> 2.5 -> 2, 7 -> 3.5 -> 4, -5 -> -2.5 -> -2.
  const double zero[1] = {0};
  const double c[2][3] = {{1, 0, 0}, {0, 1, 0.5}};
  Spec s(WarpLinear, {3, 3}, {3, 4}, Elem16s, c, WarpForward, 1, 6, zero);
  ASSERT_EQ(s.st, StatusOk);
  Wyq16s src16[9] = {5, 7, -5, 0, 0, 0, 0, 0, 0};
  Wyq16s d16[12];
  ASSERT_EQ(wyqiWarpAffineLinear_16s_C1R(src16, 6, d16, 6, {0, 0}, {3, 4}, s.p(), gBuf), StatusOk);
  EXPECT_TRUE(d16[0] == 2 && d16[1] == 4 && d16[2] == -2) << d16[0] << " " << d16[1] << " " << d16[2];
}

// Sources against guard pages before and after, transforms landing on the source's edges and
// ill-conditioned ones; destinations with sentinel margins and work buffers of exactly the queried size.
template <class T, int C>
void guardedSweep(ElemType type, StatusCode (*nearest)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*),
                  StatusCode (*linear)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*)) {
  const int sw = 9, sh = 7, dw = 23, dh = 19;
  const double tfs[][6] = {
      {1, 0, 0, 0, 1, 0},                   // identity with a frame
      {-1, 0, 8, 0, -1, 6},                 // half turn onto the edges
      {0, 1, 0, -1, 0, 8},                  // quarter turn
      {2.5, 0, -0.75, 0, 2.5, -0.75},       // magnification to the edges
      {-2.5, 0, 20.75, 0, -2.5, 15.75},     // mirrored: a row's first pixels on the last column and row
      {0x1p-20, 0, 3, 0, 0x1p-20, 2},       // minification by 2^20
      {1, 1 - 1e-9, 2, 1, 1, 2},            // nearly singular
      {0.7071067811865476, -0.7071067811865476, 7, 0.7071067811865476, 0.7071067811865476, 1},
  };
  const int words[] = {1, 6, 7, 0xF0, 0x11, 0x16, 0xF1, 0xF6, 0xF7};
  const double bv[4] = {1, 2, 3, 4};
  const int px = C * int(sizeof(T));
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedImage<T> src(sw * C, sh, sw * px, g);
    for (int y = 0; y < sh; ++y)
      for (int i = 0; i < sw * C; ++i) src.row(y)[i] = T(y * 10 + i);
    for (const auto& t : tfs)
      for (int word : words)
        for (int interp : {WarpNearest, WarpLinear}) {
          const double c[2][3] = {{t[0], t[1], t[2]}, {t[3], t[4], t[5]}};
          Spec s(interp, {sw, sh}, {dw, dh}, type, c, WarpForward, C, word, bv);
          if (s.st < 0) continue;  // a map the initialisation refuses
          SentinelImage<T> dst(dw * C, dh);
          auto fn = interp == WarpNearest ? nearest : linear;
          int32_t bytes = 0;
          ASSERT_GE(wyqiWarpGetBufferSize(s.p(), {dw, dh}, &bytes), 0);
          std::vector<uint8_t> work(bytes + 64, 0xA5);
          EXPECT_GE(fn(src.data(), src.step(), dst.data(), dst.step(), {0, 0}, {dw, dh}, s.p(), work.data()), 0);
          EXPECT_TRUE(dst.intact()) << word;
          for (int i = 0; i < 64; ++i) ASSERT_EQ(work[bytes + i], 0xA5) << "work buffer overrun, word " << word;
          // A tile inside it: nothing outside the tile changes.
          SentinelImage<T> part(3 * C, 2);
          EXPECT_GE(fn(src.data(), src.step(), part.data(), part.step(), {dw - 3, dh - 2}, {3, 2}, s.p(), gBuf), 0);
          EXPECT_TRUE(part.intact()) << word;
        }
  }
}

TEST(WarpAffineExported, ReadsStayInSource) {
  guardedSweep<Wyq8u, 1>(Elem8u, wyqiWarpAffineNearest_8u_C1R, wyqiWarpAffineLinear_8u_C1R);
  guardedSweep<Wyq8u, 3>(Elem8u, wyqiWarpAffineNearest_8u_C3R, wyqiWarpAffineLinear_8u_C3R);
  guardedSweep<Wyq8u, 4>(Elem8u, wyqiWarpAffineNearest_8u_C4R, wyqiWarpAffineLinear_8u_C4R);
  guardedSweep<Wyq16s, 3>(Elem16s, wyqiWarpAffineNearest_16s_C3R, wyqiWarpAffineLinear_16s_C3R);
  guardedSweep<Wyq32f, 3>(Elem32f, wyqiWarpAffineNearest_32f_C3R, wyqiWarpAffineLinear_32f_C3R);
  guardedSweep<Wyq16u, 4>(Elem16u, wyqiWarpAffineNearest_16u_C4R, wyqiWarpAffineLinear_16u_C4R);
  guardedSweep<Wyq16s, 1>(Elem16s, wyqiWarpAffineNearest_16s_C1R, wyqiWarpAffineLinear_16s_C1R);
  guardedSweep<Wyq32f, 4>(Elem32f, wyqiWarpAffineNearest_32f_C4R, wyqiWarpAffineLinear_32f_C4R);
  guardedSweep<Wyq64f, 3>(Elem64f, wyqiWarpAffineNearest_64f_C3R, wyqiWarpAffineLinear_64f_C3R);
}

// _L forms: pointer-width offsets are tested whole (2^32 is out of range, not 0) and sizes are cropped
// (2^32 + 1 columns is the rest of the row, not 1).
TEST(WarpAffineExported, WideArguments) {
  const double c[2][3] = {{1, 0, 0.25}, {0, 1, 0.25}};
  Spec sL(WarpLinear, {4, 4}, {6, 6}, Elem8u, c, WarpBackward, 1, 1, nullptr, true);
  Spec s(WarpLinear, {4, 4}, {6, 6}, Elem8u, c, WarpBackward, 1, 1);
  Wyq8u src[16];
  for (int i = 0; i < 16; ++i) src[i] = Wyq8u(i * 9);
  Wyq8u a[36] = {}, b[36] = {};
  EXPECT_EQ(wyqiWarpAffineLinear_8u_C1R(src, 4, a, 6, {0, 0}, {6, 6}, s.p(), gBuf), StatusOk);
  EXPECT_EQ(wyqiWarpAffineLinear_8u_C1R_L(src, 4, b, 6, {0, 0}, {6, 6}, sL.p(), gBuf), StatusOk);
  EXPECT_EQ(std::memcmp(a, b, 36), 0);
  if (kX64) {
    const intptr_t big = static_cast<intptr_t>(int64_t{1} << 32);
    EXPECT_EQ(wyqiWarpAffineLinear_8u_C1R_L(src, 4, b, 6, {big, 0}, {1, 1}, sL.p(), gBuf), ErrOutOfRange);
    Wyq8u c2[36] = {};
    EXPECT_EQ(wyqiWarpAffineLinear_8u_C1R_L(src, 4, c2, 6, {0, 0}, {big + 1, 6}, sL.p(), gBuf), WarnCropped);
    EXPECT_EQ(std::memcmp(a, c2, 36), 0);
  }
}

// x86-64: a three-row source whose step exceeds 2^30 (a reservation touched only where read), read
// from its last row through pointer-width offsets.
TEST(WarpAffineExported, StepBeyondGiB) {
  if (!kX64) GTEST_SKIP() << "32-bit steps";
  const intptr_t step = (intptr_t{1} << 30) + 64;
  const size_t bytes = size_t(step) * 2 + 64;
  void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) GTEST_SKIP() << "no reservation";
  Wyq8u* src = static_cast<Wyq8u*>(mem);
  for (int x = 0; x < 4; ++x) src[size_t(step) * 2 + x] = Wyq8u(200 + x);
  const double c[2][3] = {{1, 0, 0}, {0, 1, 2.0000001}};  // every destination row maps past row 2
  Spec s(WarpNearest, {4, 3}, {4, 1}, Elem8u, c, WarpBackward, 1, 1, nullptr, true);
  Wyq8u d[4] = {};
  EXPECT_EQ(wyqiWarpAffineNearest_8u_C1R_L(src, step, d, 4, {0, 0}, {4, 1}, s.p(), gBuf), StatusOk);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d[x], 200 + x);
  munmap(mem, bytes);
}

TEST(WarpAffineExported, BuildsAgree) {
  const double c[2][3] = {{0.83, -0.41, 4.3}, {0.37, 0.91, -2.2}};
  const double bv[3] = {10, 20, 30};
  Spec s(WarpLinear, {21, 17}, {24, 20}, Elem8u, c, WarpForward, 3, 6, bv);
  Spec n(WarpNearest, {21, 17}, {24, 20}, Elem32f, c, WarpForward, 1, 1);
  std::vector<Wyq8u> src(21 * 17 * 3);
  std::vector<Wyq32f> srcF(21 * 17);
  for (size_t i = 0; i < src.size(); ++i) src[i] = Wyq8u(i * 7 + (i >> 3));
  for (size_t i = 0; i < srcF.size(); ++i) srcF[i] = float(i) * 0.37f;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpAffineLinear_8u_C3R", 24 * 20 * 3,
                          [&](decltype(&wyqiWarpAffineLinear_8u_C3R) f, Wyq8u* out) {
                            return f(src.data(), 63, out, 72, {0, 0}, {24, 20}, s.p(), gBuf);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiWarpAffineNearest_32f_C1R", 24 * 20,
                          [&](decltype(&wyqiWarpAffineNearest_32f_C1R) f, Wyq32f* out) {
                            return f(srcF.data(), 84, out, 96, {0, 0}, {24, 20}, n.p(), gBuf);
                          }));
}

}  // namespace
