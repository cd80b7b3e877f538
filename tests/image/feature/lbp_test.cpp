// Local binary patterns and their horizontal correlation against references written from the definitions:
// the neighbour tables, the bit-order rows and the clamp rule (a neighbour beyond a side in memory read at
// its own position, beyond any other side its row or column clamped to the edge). Sources sit against a
// guard page with exactly the margins the side bits promise, results between sentinels; then the worked
// codes, the 32f comparison rule under flush-to-zero, the checks and the builds' agreement.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

struct Off {
  int dy, dx;
};
const Off k3[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
const Off k5[8] = {{-1, -1}, {-2, 0}, {-1, 1}, {0, 2}, {1, 1}, {2, 0}, {1, -1}, {0, -2}};
const Off k16[16] = {{-1, -2}, {-1, -1}, {-2, -1}, {-2, 0}, {-2, 1}, {-1, 1}, {-1, 2}, {0, 2},
                     {1, 2},   {1, 1},   {2, 1},   {2, 0},  {2, -1}, {1, -1}, {1, -2}, {0, -2}};

// Bit of neighbour k in mode m (the four orders of the definition).
int bitOf(int k, int n, int m) {
  switch (m & 3) {
    case 0: return k == 0 ? 0 : n - k;
    case 1: return k;
    case 2: return n - 1 - k;
    default: return (k + 1) % n;
  }
}

int clampAxis(int v, int n, bool loMem, bool hiMem) {
  if (v < 0 && !loMem) return 0;
  if (v >= n && !hiMem) return n - 1;
  return v;
}

// A source of W x H with margins of m on the sides in memory, against a guard page after its last byte
// (or before its first).
template <class T>
struct Src {
  int W, H, mt, mb, ml, mr;
  GuardedImage<T> img;
  Src(int w, int h, int border, int m, int mr2, int ml2, Guard g)
      : W(w), H(h), mt(border & 0x10 ? m : 0), mb(border & 0x20 ? m : 0), ml(border & 0x40 ? ml2 : 0),
        mr(border & 0x80 ? mr2 : 0),
        img(w + ml + mr, h + mt + mb, static_cast<int>((w + ml + mr) * sizeof(T)), g) {}
  T& at(int x, int y) { return img.row(y + mt)[x + ml]; }
  T* roi() { return &at(0, 0); }
  int step() const { return img.step(); }
  int cols() const { return W + ml + mr; }
  int rows() const { return H + mt + mb; }
};

template <class T>
void fillSrc(Src<T>& s, uint64_t seed) {
  std::vector<T> v(static_cast<size_t>(s.cols()) * s.rows());
  if constexpr (std::is_same_v<T, float>)
    fillUniform(v.data(), v.size(), seed, -2.0f, 2.0f);
  else
    fillUniform<T>(v.data(), v.size(), seed, 0, 3);  // small range: equal neighbours are common
  if constexpr (std::is_same_v<T, float>)
    for (auto& x : v) x = std::floor(x * 2.0f) / 2.0f;
  for (int y = 0; y < s.rows(); ++y) memcpy(s.img.row(y), &v[static_cast<size_t>(y) * s.cols()], s.cols() * sizeof(T));
}

template <class S, class C>
using LbpFn = StatusCode (*)(const S*, int32_t, C*, int32_t, Size2D, int32_t, BorderWord);

template <class S, class C>
unsigned refCode(Src<S>& s, const Off* nb, int n, int x, int y, int mode, int border) {
  const S c = s.at(x, y);
  unsigned code = 0;
  for (int k = 0; k < n; ++k) {
    const int yy = clampAxis(y + nb[k].dy, s.H, border & 0x10, border & 0x20);
    const int xx = clampAxis(x + nb[k].dx, s.W, border & 0x40, border & 0x80);
    if (s.at(xx, yy) >= c) code |= 1u << bitOf(k, n, mode);
  }
  return code;
}

template <class S, class C>
void checkLbp(LbpFn<S, C> fn, const Off* nb, int n, int r, int W, int H, int mode, int border, Guard g,
              uint64_t seed) {
  Src<S> s(W, H, border, r, r, r, g);
  fillSrc(s, seed);
  SentinelImage<C> d(W, H, 8, seed % 64);
  ASSERT_EQ(fn(s.roi(), s.step(), d.data(), d.step(), {W, H}, mode, border), StatusOk);
  ASSERT_TRUE(d.intact()) << W << "x" << H << " border " << border;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      ASSERT_EQ(d.row(y)[x], (refCode<S, C>(s, nb, n, x, y, mode, border)))
          << "pixel " << x << "," << y << " " << W << "x" << H << " mode " << mode << " border 0x" << std::hex
          << border;
}

template <class S, class C>
struct LbpCase {
  LbpFn<S, C> fn;
  const Off* nb;
  int n, r;
};

template <class S, class C>
void sweepLbp(const LbpCase<S, C>& c, uint64_t seed) {
  static const int shapes[][2] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {3, 3}, {4, 4}, {17, 9}, {70, 6}};
  for (auto& sh : shapes)
    for (int b = 0; b < 16; ++b)
      for (int mode = 0; mode < 4; ++mode)
        checkLbp(c.fn, c.nb, c.n, c.r, sh[0], sh[1], mode, b << 4, b & 1 ? Guard::Before : Guard::After,
                 seed + b * 4 + mode);
  // Every tail of the widest vector, with bordered and in-memory sides.
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    checkLbp(c.fn, c.nb, c.n, c.r, w, 5, 1, 0, Guard::After, seed + w);
    checkLbp(c.fn, c.nb, c.n, c.r, w, 5, 2, 0xF0, Guard::Before, seed + w);
  }
  // The kind and the high bits are ignored; out-of-range modes reduce to their two low bits.
  for (int border : {1, 6, 0x100, 0x1F0, 0x56})
    for (int mode : {4, 7, -1}) checkLbp(c.fn, c.nb, c.n, c.r, 9, 7, mode, border, Guard::After, seed);
}

TEST(Lbp, CodesMatchTheNeighbourTablesUnderEveryBorder) {
  sweepLbp<Wyq8u, Wyq8u>({wyqiLBPImageMode3x3_8u_C1R, k3, 8, 1}, 10);
  sweepLbp<Wyq32f, Wyq8u>({wyqiLBPImageMode3x3_32f8u_C1R, k3, 8, 1}, 20);
  sweepLbp<Wyq8u, Wyq8u>({wyqiLBPImageMode5x5_8u_C1R, k5, 8, 2}, 30);
  sweepLbp<Wyq32f, Wyq8u>({wyqiLBPImageMode5x5_32f8u_C1R, k5, 8, 2}, 40);
  sweepLbp<Wyq8u, Wyq16u>({wyqiLBPImageMode5x5_8u16u_C1R, k16, 16, 2}, 50);
  sweepLbp<Wyq32f, Wyq16u>({wyqiLBPImageMode5x5_32f16u_C1R, k16, 16, 2}, 60);
}

TEST(Lbp, WorkedCodes) {
  // One neighbour at least the centre: the right one (3x3, k = 3) and (0, +2) of the sixteen (k = 7).
  const unsigned want3[4] = {0x20, 0x08, 0x10, 0x10}, want16[4] = {0x0200, 0x0080, 0x0100, 0x0100};
  Wyq8u a[9] = {5, 5, 5, 5, 10, 10, 5, 5, 5};
  Wyq8u b[25];
  for (auto& v : b) v = 5;
  b[12] = 10;
  b[14] = 10;
  for (int m = 0; m < 4; ++m) {
    Wyq8u c8 = 0;
    Wyq16u c16 = 0;
    ASSERT_EQ(wyqiLBPImageMode3x3_8u_C1R(a + 4, 3, &c8, 1, {1, 1}, m, BorderAllInMem), StatusOk);
    EXPECT_EQ(c8, want3[m]);
    ASSERT_EQ(wyqiLBPImageMode5x5_8u16u_C1R(b + 12, 5, &c16, 2, {1, 1}, m, BorderAllInMem), StatusOk);
    EXPECT_EQ(c16, want16[m]);
  }
  // With no side in memory, neighbours 0, 1, 2, 3 and 15 of pixel (0, 0) are the pixel itself.
  Wyq8u img[36];
  fillRandom(img, 36, 7);
  Wyq16u out[36];
  ASSERT_EQ(wyqiLBPImageMode5x5_8u16u_C1R(img, 6, out, 12, {6, 6}, 1, 0), StatusOk);
  EXPECT_EQ(out[0] & 0x800F, 0x800F);
  // A constant image gives all ones, border pixels included.
  Wyq8u flat[20];
  memset(flat, 77, sizeof flat);
  Wyq8u o8[20];
  ASSERT_EQ(wyqiLBPImageMode5x5_8u_C1R(flat, 5, o8, 5, {5, 4}, 2, BorderConst), StatusOk);
  for (auto v : o8) EXPECT_EQ(v, 0xFF);
}

// NaN centres and neighbours clear bits, -0 equals +0, equal infinities and a neighbour a subnormal step
// below the centre compare as they are, whatever the caller's flush-to-zero and at every position.
TEST(Lbp, SingleSourcesCompareOrderedUnderFlushToZero) {
  const float special[] = {std::numeric_limits<float>::quiet_NaN(), -0.0f, 0.0f, INFINITY, -INFINITY,
                           1e-45f, 2e-45f, 1.0f, -1.0f};
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | 0x8000);
  for (int border : {0, 0xF0, 0x50}) {
    for (int W : {1, 7, 40}) {
      Src<float> s(W, 6, border, 2, 2, 2, Guard::After);
      for (int y = 0; y < s.rows(); ++y)
        for (int x = 0; x < s.cols(); ++x) s.img.row(y)[x] = special[(x * 7 + y * 3 + W) % 9];
      SentinelImage<Wyq8u> d8(W, 6);
      SentinelImage<Wyq16u> d16(W, 6);
      ASSERT_EQ(wyqiLBPImageMode3x3_32f8u_C1R(s.roi(), s.step(), d8.data(), d8.step(), {W, 6}, 1, border), StatusOk);
      ASSERT_EQ(wyqiLBPImageMode5x5_32f16u_C1R(s.roi(), s.step(), d16.data(), d16.step(), {W, 6}, 1, border),
                StatusOk);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < W; ++x) {
          ASSERT_EQ(d8.row(y)[x], (refCode<float, Wyq8u>(s, k3, 8, x, y, 1, border))) << x << "," << y;
          ASSERT_EQ(d16.row(y)[x], (refCode<float, Wyq16u>(s, k16, 16, x, y, 1, border))) << x << "," << y;
        }
    }
  }
  _mm_setcsr(saved);
  // The rule itself: a NaN centre gives 0, equal infinities set every bit.
  float nan9[9], inf9[9];
  for (auto& v : nan9) v = 1.0f;
  for (auto& v : inf9) v = INFINITY;
  nan9[4] = NAN;
  Wyq8u c = 0xAA;
  ASSERT_EQ(wyqiLBPImageMode3x3_32f8u_C1R(nan9 + 4, 12, &c, 1, {1, 1}, 0, BorderAllInMem), StatusOk);
  EXPECT_EQ(c, 0);
  ASSERT_EQ(wyqiLBPImageMode3x3_32f8u_C1R(inf9 + 4, 12, &c, 1, {1, 1}, 0, BorderAllInMem), StatusOk);
  EXPECT_EQ(c, 0xFF);
}

TEST(Lbp, Checks) {
  Wyq8u s[4] = {}, d[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(wyqiLBPImageMode3x3_8u_C1R(nullptr, 2, d, 2, {0, 2}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiLBPImageMode3x3_8u_C1R(s, 2, nullptr, 2, {2, 2}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiLBPImageMode3x3_8u_C1R(s, 2, d, 2, {0, 2}, 0, 0), ErrSize);
  EXPECT_EQ(wyqiLBPImageMode3x3_8u_C1R(s, 2, d, 2, {2, 0}, 0, 0), ErrSize);
  EXPECT_EQ(wyqiLBPImageHorizCorr_8u_C1R(s, 2, nullptr, 2, d, 2, {0, 2}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiLBPImageHorizCorr_8u_C1R(s, 2, s, 2, d, 2, {2, -1}, 0, 0), ErrSize);
  for (auto v : d) EXPECT_EQ(v, 0xEE);
}

// ---- correlation ----

template <class T>
using CorrFn = StatusCode (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, Size2D, int32_t, BorderWord);

int popc(unsigned v) { return __builtin_popcount(v); }

template <class T>
unsigned refCorr(Src<T>& a, Src<T>& b, int x, int y, int E, int border) {
  unsigned sum = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int r = clampAxis(y + dy, a.H, border & 0x10, border & 0x20);
      const int c1 = clampAxis(x + dx, a.W, border & 0x40, border & 0x80);
      const int c2 = clampAxis(x + dx + E, a.W, border & 0x40, border & 0x80);
      sum += popc(a.at(c1, r) ^ b.at(c2, r));
    }
  return sum;
}

template <class T>
void checkCorr(CorrFn<T> fn, int W, int H, int shift, int border, Guard g, uint64_t seed) {
  const int E = shift > W ? W : shift < -W ? -W : shift;
  Src<T> a(W, H, border, 2, 2, 2, g);
  Src<T> b(W, H, border, 2, 2 + (E > 0 ? E : 0), 2 + (E < 0 ? -E : 0), g);
  for (auto* s : {&a, &b}) {
    std::vector<T> v(static_cast<size_t>(s->cols()) * s->rows());
    fillRandom(v.data(), v.size(), seed++);
    for (int y = 0; y < s->rows(); ++y) memcpy(s->img.row(y), &v[static_cast<size_t>(y) * s->cols()], s->cols() * sizeof(T));
  }
  SentinelImage<T> d(W, H, 6, seed % 64);
  ASSERT_EQ(fn(a.roi(), a.step(), b.roi(), b.step(), d.data(), d.step(), {W, H}, shift, border), StatusOk);
  ASSERT_TRUE(d.intact());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      ASSERT_EQ(d.row(y)[x], refCorr(a, b, x, y, E, border))
          << x << "," << y << " " << W << "x" << H << " shift " << shift << " border 0x" << std::hex << border;
}

template <class T>
void sweepCorr(CorrFn<T> fn, uint64_t seed) {
  static const int shapes[][2] = {{1, 1}, {2, 3}, {3, 1}, {1, 4}, {3, 6}, {4, 4}, {7, 6}, {17, 9}, {300, 5}};
  for (auto& sh : shapes) {
    const int W = sh[0];
    for (int shift : {0, 1, 3, -2, -3, W, -W, W + 5, -W - 5})
      for (int b = 0; b < 16; ++b)
        checkCorr(fn, W, sh[1], shift, b << 4, b & 2 ? Guard::Before : Guard::After, seed + b);
  }
  for (int w = 1; w <= 2 * 64 + 3; ++w) checkCorr(fn, w, 5, w % 5 - 2, w & 1 ? 0 : 0xF0, Guard::After, seed + w);
  for (int border : {1, 6, 0x100, 0x1F0}) checkCorr(fn, 9, 6, 2, border, Guard::After, seed);
}

TEST(LbpCorr, MatchesTheWindowSumUnderEveryBorderAndShift) {
  sweepCorr<Wyq8u>(wyqiLBPImageHorizCorr_8u_C1R, 100);
  sweepCorr<Wyq16u>(wyqiLBPImageHorizCorr_16u_C1R, 200);
}

TEST(LbpCorr, WorkedValues) {
  const int W = 8, H = 7;
  std::vector<Wyq16u> zero(W * H, 0), ones(W * H, 0xFFFF), one(W * H, 0), out(W * H);
  ASSERT_EQ(wyqiLBPImageHorizCorr_16u_C1R(zero.data(), 2 * W, ones.data(), 2 * W, out.data(), 2 * W, {W, H}, 3, 0),
            StatusOk);
  for (auto v : out) EXPECT_EQ(v, 400);
  std::vector<Wyq8u> z8(W * H, 0), f8(W * H, 0xFF), o8(W * H);
  ASSERT_EQ(wyqiLBPImageHorizCorr_8u_C1R(z8.data(), W, f8.data(), W, o8.data(), W, {W, H}, -100, 0), StatusOk);
  for (auto v : o8) EXPECT_EQ(v, 200);
  ASSERT_EQ(wyqiLBPImageHorizCorr_8u_C1R(f8.data(), W, f8.data(), W, o8.data(), W, {W, H}, 0, 0), StatusOk);
  for (auto v : o8) EXPECT_EQ(v, 0);
  // One differing bit at (0, 0) with no side in memory: the clamped windows count it 9, 6, 3 / 6, 4, 2 / 3, 2, 1.
  one[0] = 0x0100;
  ASSERT_EQ(wyqiLBPImageHorizCorr_16u_C1R(one.data(), 2 * W, zero.data(), 2 * W, out.data(), 2 * W, {W, H}, 0, 0),
            StatusOk);
  const int corner[3][3] = {{9, 6, 3}, {6, 4, 2}, {3, 2, 1}};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(out[y * W + x], x < 3 && y < 3 ? corner[y][x] : 0) << x << "," << y;
}

TEST(LbpCross, BuildsAgree) {
  const int W = 77, H = 9;
  std::vector<Wyq8u> a(W * H), b(W * H);
  std::vector<Wyq32f> f(W * H);
  fillUniform<Wyq8u>(a.data(), a.size(), 1, 0, 3);
  fillRandom(b.data(), b.size(), 2);
  fillUniform(f.data(), f.size(), 3, -1.0f, 1.0f);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLBPImageMode5x5_8u16u_C1R", W * H,
                          [&](decltype(&wyqiLBPImageMode5x5_8u16u_C1R) fn, Wyq16u* out) {
                            return fn(a.data() + 2, W, out, 2 * W, {W - 2, H}, 3, 0x40);  // two readable columns left
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLBPImageMode3x3_32f8u_C1R", W * H,
                          [&](decltype(&wyqiLBPImageMode3x3_32f8u_C1R) fn, Wyq8u* out) {
                            return fn(f.data(), 4 * W, out, W, {W, H}, 1, 0);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLBPImageHorizCorr_8u_C1R", W * H,
                          [&](decltype(&wyqiLBPImageHorizCorr_8u_C1R) fn, Wyq8u* out) {
                            return fn(a.data(), W, b.data(), W, out, W, {W, H}, 4, 0);
                          }));
}

}  // namespace
