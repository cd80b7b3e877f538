// Bilinear demosaicing against a reference written from the definition (mirrored plain averages in the
// two-sample border band; edge-directed green at interior red and blue sites, ties to the average of
// four): the worked images, every grid with every parity of the rectangle's origin, rectangles and tiles
// equal to the whole image, images of 2 to 5 samples and larger, flat extremes, the rectangle checks
// (now ErrSize for an origin outside the image or an empty rectangle), clipping, the source read against a
// guard page, 16u odd steps, and the agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;

namespace {

// 'R', 'G' or 'B' at (x, y) for a grid.
char colourOf(int grid, int x, int y) {
  static const char* cells[4] = {"BGGR", "RGGB", "GBRG", "GRBG"};
  return cells[grid][(y & 1) * 2 + (x & 1)];
}

template <class T>
std::vector<T> reference(const std::vector<T>& img, int W, int H, int grid) {
  std::vector<T> out(size_t(W) * H * 3);
  auto m = [](int i, int n) { return i < 0 ? -i : i >= n ? 2 * n - 2 - i : i; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      auto s = [&](int dx, int dy) { return uint32_t(img[size_t(m(y + dy, H)) * W + m(x + dx, W)]); };
      const bool interior = x >= 2 && y >= 2 && x < W - 2 && y < H - 2;
      uint32_t r, g, b;
      const char c = colourOf(grid, x, y);
      const uint32_t four = (s(-1, 0) + s(1, 0) + s(0, -1) + s(0, 1) + 2) / 4;
      const uint32_t diag = (s(-1, -1) + s(1, -1) + s(-1, 1) + s(1, 1) + 2) / 4;
      const uint32_t horiz = (s(-1, 0) + s(1, 0) + 1) / 2, vert = (s(0, -1) + s(0, 1) + 1) / 2;
      if (c == 'G') {
        g = s(0, 0);
        if (colourOf(grid, x + 1, y) == 'R') r = horiz, b = vert;
        else b = horiz, r = vert;
      } else {
        uint32_t green = four;
        if (interior) {
          const int64_t gh = std::llabs(int64_t(s(-2, 0)) - s(2, 0)), gv = std::llabs(int64_t(s(0, -2)) - s(0, 2));
          green = gh < gv ? horiz : gv < gh ? vert : four;
        }
        g = green;
        if (c == 'R') r = s(0, 0), b = diag;
        else b = s(0, 0), r = diag;
      }
      T* o = &out[(size_t(y) * W + x) * 3];
      o[0] = T(r), o[1] = T(g), o[2] = T(b);
    }
  return out;
}

template <class T>
using CfaFn = StatusCode (*)(const T*, Rect2D, Size2D, int32_t, T*, int32_t, int32_t);

template <class T>
void checkRect(CfaFn<T> fn, const std::vector<T>& img, int W, int H, int grid, Rect2D r, const std::vector<T>& want) {
  const int w = std::min(r.width, W - r.x), h = std::min(r.height, H - r.y);
  SentinelImage<T> dst(w * 3, h, 12);
  ASSERT_EQ(fn(img.data(), r, {W, H}, int32_t(W * sizeof(T)), dst.data(), dst.step(), grid), StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w * 3; ++i)
      ASSERT_EQ(dst.row(j)[i], want[(size_t(r.y + j) * W + r.x) * 3 + i])
          << "grid " << grid << " " << W << "x" << H << " rect " << r.x << "," << r.y << " " << r.width << "x"
          << r.height << " at " << i / 3 << "," << j << " channel " << i % 3;
}

template <class T>
void everyGridAndRect(CfaFn<T> fn, uint64_t seed) {
  for (auto [W, H] : {std::pair{2, 2}, {3, 3}, {4, 5}, {5, 4}, {5, 5}, {6, 7}, {37, 23}})
    for (int grid = 0; grid < 4; ++grid) {
      std::vector<T> img(size_t(W) * H);
      fillRandom<T>(img.data(), img.size(), seed++);
      const auto want = reference(img, W, H, grid);
      checkRect(fn, img, W, H, grid, {0, 0, W, H}, want);
      for (int ox = 0; ox < std::min(W, 4); ++ox)
        for (int oy = 0; oy < std::min(H, 4); ++oy) {
          checkRect(fn, img, W, H, grid, {ox, oy, W, H}, want);  // clipped at the right and bottom
          checkRect(fn, img, W, H, grid, {W - 1 - ox, H - 1 - oy, 1, 1}, want);
          if (W > 6 && H > 6) checkRect(fn, img, W, H, grid, {ox + 2, oy + 1, W / 2, 3}, want);
        }
      // Tiles of 7 × 5 converted one by one give the whole image.
      std::vector<T> tiled(want.size(), T(0));
      for (int ty = 0; ty < H; ty += 5)
        for (int tx = 0; tx < W; tx += 7)
          ASSERT_EQ(fn(img.data(), {tx, ty, 7, 5}, {W, H}, int32_t(W * sizeof(T)), &tiled[(size_t(ty) * W + tx) * 3],
                       int32_t(W * 3 * sizeof(T)), grid),
                    StatusOk);
      EXPECT_EQ(tiled, want) << "tiles, grid " << grid << " " << W << "x" << H;
    }
}

TEST(CfaToRgb, EveryGridAndRectangleAgainstReference) {
  everyGridAndRect<Wyq8u>(wyqiCFAToRGB_8u_C1C3R, 1);
  everyGridAndRect<Wyq16u>(wyqiCFAToRGB_16u_C1C3R, 100);
}

// Rows of every width up to 2·64 + 3 through the interior (the vector tails of a wide kernel).
TEST(CfaToRgb, EveryWidth) {
  for (int W = 5; W <= 133; ++W) {
    const int H = 6;
    std::vector<Wyq16u> img(size_t(W) * H);
    fillRandom<Wyq16u>(img.data(), img.size(), uint64_t(W));
    checkRect<Wyq16u>(wyqiCFAToRGB_16u_C1C3R, img, W, H, W & 3, {0, 0, W, H}, reference(img, W, H, W & 3));
    std::vector<Wyq8u> b(img.size());
    for (size_t i = 0; i < b.size(); ++i) b[i] = Wyq8u(img[i]);
    checkRect<Wyq8u>(wyqiCFAToRGB_8u_C1C3R, b, W, H, 3 - (W & 3), {1, 2, W, H}, reference(b, W, H, 3 - (W & 3)));
  }
}

TEST(CfaToRgb, WorkedImages) {
  const Wyq8u two[4] = {10, 20, 30, 40};
  Wyq8u out[12];
  ASSERT_EQ(wyqiCFAToRGB_8u_C1C3R(two, {0, 0, 2, 2}, {2, 2}, 2, out, 6, 0), StatusOk);
  const Wyq8u want0[12] = {40, 25, 10, 40, 20, 10, 40, 30, 10, 40, 25, 10};
  EXPECT_EQ(0, std::memcmp(out, want0, 12));
  ASSERT_EQ(wyqiCFAToRGB_8u_C1C3R(two, {0, 0, 2, 2}, {2, 2}, 2, out, 6, 1), StatusOk);
  const Wyq8u want1[12] = {10, 25, 40, 10, 20, 40, 10, 30, 40, 10, 25, 40};
  EXPECT_EQ(0, std::memcmp(out, want1, 12));
  const Wyq8u five[15] = {7, 0, 9, 1, 5, 3, 0, 4, 6, 2, 1, 1, 1, 1, 1};
  ASSERT_EQ(wyqiCFAToRGB_8u_C1C3R(five, {2, 0, 1, 1}, {5, 3}, 5, out, 3, 0), StatusOk);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 9);
  // Equal gradients at an interior blue site: the average of four; one less or more picks a direction.
  for (auto [farRight, green] : {std::pair{100 - 10, 3}, {91, 4}, {89, 2}}) {
    Wyq8u img[25] = {};
    img[2 * 5 + 0] = 100, img[2 * 5 + 4] = Wyq8u(farRight), img[0 * 5 + 2] = 50, img[4 * 5 + 2] = 60;
    img[1 * 5 + 2] = 1, img[3 * 5 + 2] = 2, img[2 * 5 + 1] = 3, img[2 * 5 + 3] = 4;
    ASSERT_EQ(wyqiCFAToRGB_8u_C1C3R(img, {2, 2, 1, 1}, {5, 5}, 5, out, 3, 0), StatusOk);
    EXPECT_EQ(out[1], green) << farRight;
  }
  // Flat extremes stay flat, with no overflow in the sums of four.
  std::vector<Wyq16u> flat(9 * 9, 65535), o16(9 * 9 * 3);
  ASSERT_EQ(wyqiCFAToRGB_16u_C1C3R(flat.data(), {0, 0, 9, 9}, {9, 9}, 18, o16.data(), 54, 2), StatusOk);
  for (Wyq16u v : o16) ASSERT_EQ(v, 65535);
}

TEST(CfaToRgb, ChecksAndClipping) {
  Wyq8u img[64] = {}, out[64 * 3];
  struct Case {
    const Wyq8u* s;
    Wyq8u* d;
    Rect2D r;
    Size2D size;
    int grid;
    StatusCode want;
  } cases[] = {
      {nullptr, out, {0, 0, 1, 1}, {1, 1}, 9, ErrNullPointer}, {img, nullptr, {0, 0, 1, 1}, {8, 8}, 0, ErrNullPointer},
      {img, out, {0, 0, 1, 1}, {1, 8}, 9, ErrSize},          {img, out, {0, 0, 1, 1}, {8, 1}, 0, ErrSize},
      {img, out, {0, 0, 1, 1}, {8, 8}, 4, ErrBadArgument},   {img, out, {0, 0, 1, 1}, {8, 8}, -1, ErrBadArgument},
      {img, out, {-1, 0, 2, 2}, {8, 8}, 9, ErrBadArgument},  {img, out, {-1, 0, 2, 2}, {8, 8}, 0, ErrSize},
      {img, out, {0, -2, 2, 2}, {8, 8}, 0, ErrSize},         {img, out, {8, 0, 1, 1}, {8, 8}, 0, ErrSize},
      {img, out, {0, 8, 1, 1}, {8, 8}, 0, ErrSize},          {img, out, {0, 0, 0, 1}, {8, 8}, 0, ErrSize},
      {img, out, {0, 0, 1, -3}, {8, 8}, 0, ErrSize},         {img, out, {6, 0, 5, 1}, {8, 8}, 0, StatusOk},
  };
  for (const Case& c : cases) {
    std::memset(out, 0xA7, sizeof out);
    EXPECT_EQ(wyqiCFAToRGB_8u_C1C3R(c.s, c.r, c.size, 8, c.d, 24, c.grid), c.want) << c.r.x << " " << c.r.y;
    if (c.want != StatusOk) EXPECT_EQ(out[0], 0xA7);
  }
  // The clipped rectangle of the last case wrote 2 columns; the third keeps its contents.
  EXPECT_NE(out[5], 0xA7);
  EXPECT_EQ(out[6], 0xA7);
}

// The whole image lies against a guard page: every pixel of every rectangle reads inside it. 16u rows at an
// odd byte step are addressed one byte less apart.
TEST(CfaToRgb, SourceAgainstGuardPageAndOddSteps) {
  for (auto [W, H] : {std::pair{2, 2}, {3, 2}, {9, 7}})
    for (int grid = 0; grid < 4; ++grid) {
      GuardedImage<Wyq16u> g(W, H, W * 2, Guard::After);
      std::vector<Wyq16u> img(size_t(W) * H);
      fillRandom<Wyq16u>(img.data(), img.size(), uint64_t(W * 10 + grid));
      for (int y = 0; y < H; ++y) std::memcpy(g.row(y), &img[size_t(y) * W], size_t(W) * 2);
      std::vector<Wyq16u> out(size_t(W) * H * 3);
      ASSERT_EQ(wyqiCFAToRGB_16u_C1C3R(g.data(), {0, 0, W, H}, {W, H}, W * 2, out.data(), W * 6, grid), StatusOk);
      EXPECT_EQ(out, reference(img, W, H, grid));
      GuardedImage<Wyq16u> gb(W, H, W * 2, Guard::Before);
      for (int y = 0; y < H; ++y) std::memcpy(gb.row(y), &img[size_t(y) * W], size_t(W) * 2);
      ASSERT_EQ(wyqiCFAToRGB_16u_C1C3R(gb.data(), {0, 0, W, H}, {W, H}, W * 2, out.data(), W * 6 + 1, grid), StatusOk);
      EXPECT_EQ(out, reference(img, W, H, grid));  // the destination's odd step too
    }
  const int W = 9, H = 5;
  std::vector<Wyq16u> img(size_t(W + 1) * H);
  fillRandom<Wyq16u>(img.data(), img.size(), 3);
  std::vector<Wyq16u> dense(size_t(W) * H);
  for (int y = 0; y < H; ++y) std::memcpy(&dense[size_t(y) * W], &img[size_t(y) * (W + 1)], size_t(W) * 2);
  std::vector<Wyq16u> out(dense.size() * 3);
  ASSERT_EQ(wyqiCFAToRGB_16u_C1C3R(img.data(), {0, 0, W, H}, {W, H}, (W + 1) * 2 + 1, out.data(), W * 6, 1), StatusOk);
  EXPECT_EQ(out, reference(dense, W, H, 1));
}

TEST(CfaToRgb, BuildsAgree) {
  const int W = 41, H = 9;
  std::vector<Wyq8u> img(size_t(W) * H);
  fillRandom<Wyq8u>(img.data(), img.size(), 5);
  std::vector<Wyq16u> i16(img.size());
  fillRandom<Wyq16u>(i16.data(), i16.size(), 6);
  for (int grid = 0; grid < 4; ++grid) {
    EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiCFAToRGB_8u_C1C3R", size_t(W) * H * 3,
                            [&](CfaFn<Wyq8u> f, Wyq8u* out) {
                              return f(img.data(), {1, 0, W, H}, {W, H}, W, out, W * 3, grid);
                            }));
    EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiCFAToRGB_16u_C1C3R", size_t(W) * H * 3,
                            [&](CfaFn<Wyq16u> f, Wyq16u* out) {
                              return f(i16.data(), {0, 1, W, H}, {W, H}, W * 2, out, W * 6, grid);
                            }));
  }
}

}  // namespace
