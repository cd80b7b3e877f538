// Line sampling: the documented paths (ties, reverses, both majors), a reference Bresenham from the
// definition on random end points in every element type and channel count, the checks in order, and
// cross-build agreement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

struct Pt {
  int x, y;
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

// The visited pixels from the definition: n = max(|dx|, |dy|) + 1, x-major only when |dx| > |dy|, the
// error starts at the major delta, drops by 2m per step and a minor step is taken only below zero.
std::vector<Pt> referencePath(Pt a, Pt b) {
  const int dx = b.x - a.x, dy = b.y - a.y, ax = std::abs(dx), ay = std::abs(dy);
  const bool xMajor = ax > ay;
  const int M = xMajor ? ax : ay, m = xMajor ? ay : ax;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  std::vector<Pt> out{a};
  Pt p = a;
  for (int i = 0, e = M; i < M; ++i) {
    e -= 2 * m;
    (xMajor ? p.x : p.y) += xMajor ? sx : sy;
    if (e < 0) (xMajor ? p.y : p.x) += xMajor ? sy : sx, e += 2 * M;
    out.push_back(p);
  }
  return out;
}

template <class T, int C>
StatusCode call(const T* src, int step, Size2D roi, T* dst, Point2D p1, Point2D p2) {
  if constexpr (sizeof(T) == 1)
    return (C == 1 ? wyqiSampleLine_8u_C1R : wyqiSampleLine_8u_C3R)(src, step, roi, dst, p1, p2);
  else if constexpr (sizeof(T) == 2)
    return (C == 1 ? wyqiSampleLine_16u_C1R : wyqiSampleLine_16u_C3R)(src, step, roi, dst, p1, p2);
  else
    return (C == 1 ? wyqiSampleLine_32f_C1R : wyqiSampleLine_32f_C3R)(src, step, roi, dst, p1, p2);
}

// Runs one line on a random w x h image (rows `pad` bytes longer than the pixels, the last row against a
// guard page) and checks the n pixels against the reference path with a sentinel right after them.
template <class T, int C>
void checkLine(int w, int h, Pt a, Pt b, int pad, uint64_t seed) {
  const int step = w * C * static_cast<int>(sizeof(T)) + pad;
  GuardedImage<T> src(w * C, h, step, Guard::After);
  for (int y = 0; y < h; ++y) fillRandom(src.row(y), static_cast<size_t>(w) * C, seed + y);
  const std::vector<Pt> path = referencePath(a, b);
  SentinelBuffer<T> dst(path.size() * C);
  ASSERT_EQ((call<T, C>(src.data(), step, {w, h}, dst.data(), {a.x, a.y}, {b.x, b.y})), StatusOk);
  EXPECT_TRUE(dst.intact());
  for (size_t i = 0; i < path.size(); ++i)
    for (int c = 0; c < C; ++c)
      ASSERT_TRUE(equalBits(&dst[i * C + c], &src.row(path[i].y)[path[i].x * C + c], 1))
          << "sample " << i << " channel " << c << " of (" << a.x << "," << a.y << ")->(" << b.x << "," << b.y << ")";
}

TEST(SampleLine, DocumentedPaths) {
  struct Case {
    Pt a, b;
    std::vector<Pt> want;
  };
  std::vector<Pt> row5, row5back, diag;
  for (int x = 0; x < 10; ++x) row5.push_back({x, 5}), row5back.push_back({9 - x, 5});
  for (int i = 0; i < 4; ++i) diag.push_back({i, i});
  const Case cases[] = {
      {{0, 0}, {2, 1}, {{0, 0}, {1, 0}, {2, 1}}},
      {{2, 1}, {0, 0}, {{2, 1}, {1, 1}, {0, 0}}},
      {{0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
      {{0, 5}, {9, 5}, row5},
      {{9, 5}, {0, 5}, row5back},
      {{0, 0}, {3, 3}, diag},
      {{4, 3}, {4, 3}, {{4, 3}}},
  };
  // Pixel (x, y) holds x + 16 y, so each sample names the pixel it came from.
  const int w = 10, h = 8;
  std::vector<Wyq16u> img(w * h);
  for (int i = 0; i < w * h; ++i) img[i] = static_cast<Wyq16u>(i % w + 16 * (i / w));
  for (const Case& c : cases) {
    EXPECT_EQ(referencePath(c.a, c.b), c.want);
    SentinelBuffer<Wyq16u> dst(c.want.size());
    ASSERT_EQ(wyqiSampleLine_16u_C1R(img.data(), 2 * w, {w, h}, dst.data(), {c.a.x, c.a.y}, {c.b.x, c.b.y}), StatusOk);
    EXPECT_TRUE(dst.intact());
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(dst[i], c.want[i].x + 16 * c.want[i].y) << "sample " << i;
  }
}

template <class T, int C>
void randomLines(uint64_t seed) {
  Rng rng(seed);
  for (int k = 0; k < 40; ++k) {
    const int w = 1 + static_cast<int>(rng.below(140)), h = 1 + static_cast<int>(rng.below(40));
    const Pt a{static_cast<int>(rng.below(w)), static_cast<int>(rng.below(h))};
    const Pt b{static_cast<int>(rng.below(w)), static_cast<int>(rng.below(h))};
    checkLine<T, C>(w, h, a, b, static_cast<int>(sizeof(T) * rng.below(5)), seed + k);
  }
  // Corner to corner both ways on a wide and a tall image.
  for (auto [w, h] : {std::pair{131, 5}, std::pair{3, 70}}) {
    checkLine<T, C>(w, h, {0, 0}, {w - 1, h - 1}, 0, seed);
    checkLine<T, C>(w, h, {w - 1, 0}, {0, h - 1}, 0, seed);
  }
}

TEST(SampleLine, AgainstReference) {
  randomLines<Wyq8u, 1>(1061);
  randomLines<Wyq8u, 3>(1062);
  randomLines<Wyq16u, 1>(1063);
  randomLines<Wyq16u, 3>(1064);
  randomLines<Wyq32f, 1>(1065);
  randomLines<Wyq32f, 3>(1066);
}

TEST(SampleLine, ChecksInOrder) {
  Wyq16u img[4 * 3] = {};
  SentinelBuffer<Wyq16u> dst(8);
  struct Case {
    const Wyq16u* src;
    Wyq16u* dst;
    int step;
    Size2D roi;
    Point2D a, b;
    StatusCode want;
  };
  Wyq16u* d = dst.data();
  const Case cases[] = {
      {nullptr, d, 0, {0, 0}, {-1, 0}, {0, 0}, ErrNullPointer},
      {img, nullptr, 8, {4, 3}, {0, 0}, {0, 0}, ErrNullPointer},
      {img, d, 7, {0, 3}, {-1, 0}, {0, 0}, ErrSize},
      {img, d, 7, {4, 0}, {-1, 0}, {0, 0}, ErrSize},
      {img, d, 7, {4, 3}, {-1, 0}, {0, 0}, ErrStep},
      {img, d, 9, {4, 3}, {-1, 0}, {0, 0}, ErrStepAlign},  // before the points
      {img, d, 8, {4, 3}, {4, 0}, {0, 0}, ErrOutOfRange},  // x equal to the width
      {img, d, 8, {4, 3}, {0, 0}, {0, -1}, ErrOutOfRange},
      {img, d, 8, {4, 3}, {0, 3}, {0, 0}, ErrOutOfRange},
      {img, d, 8, {4, 3}, {0, 0}, {3, 2}, StatusOk},
  };
  for (const Case& c : cases) {
    dst.rearm();
    for (int i = 0; i < 8; ++i) dst[i] = 0x5A5A;
    EXPECT_EQ(wyqiSampleLine_16u_C1R(c.src, c.step, c.roi, c.dst, c.a, c.b), c.want);
    if (c.want != StatusOk)
      for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], 0x5A5A);
  }
  // The step bound counts channels and element size.
  Wyq32f f[3 * 2 * 2] = {};
  Wyq32f out[3];
  EXPECT_EQ(wyqiSampleLine_32f_C3R(f, 23, {2, 2}, out, {0, 0}, {0, 0}), ErrStep);
  EXPECT_EQ(wyqiSampleLine_32f_C3R(f, 26, {2, 2}, out, {0, 0}, {0, 0}), ErrStepAlign);
  EXPECT_EQ(wyqiSampleLine_32f_C3R(f, 24, {2, 2}, out, {0, 0}, {1, 1}), StatusOk);
}

TEST(SampleLine, BuildsAgree) {
  const int w = 97, h = 41;
  std::vector<Wyq8u> img(w * 3 * h);
  fillRandom(img.data(), img.size(), 1067);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiSampleLine_8u_C3R", 3 * 97,
                          [&](decltype(&wyqiSampleLine_8u_C3R) f, Wyq8u* out) {
                            return f(img.data(), 3 * w, {w, h}, out, {96, 3}, {0, 40});
                          }));
}

}  // namespace
}  // namespace wyq::test
