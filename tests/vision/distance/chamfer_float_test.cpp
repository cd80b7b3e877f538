// The 3x3 chamfer transform to floats: integer costs against the least chain cost (exact in floats),
// non-integer costs against a scalar model of the passes with their groups of four, bit for bit; the
// worked values, FLT_MAX where nothing reaches (also with huge and infinite costs), the checks in order,
// destination rows at every 4-byte offset, and the agreement of the builds.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

using Img = std::vector<Wyq8u>;

// Least chain of orthogonal (a) and diagonal (b) steps inside the region, by relaxation to the fixed point
// in double (integer costs: exact), FLT_MAX where no zero pixel reaches.
std::vector<float> leastChain(const Img& s, int w, int h, double a, double b) {
  std::vector<double> d(size_t(w) * h);
  for (size_t i = 0; i < d.size(); ++i) d[i] = s[i] ? 1e300 : 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int X = x + dx, Y = y + dy;
            if ((!dx && !dy) || X < 0 || Y < 0 || X >= w || Y >= h) continue;
            const double v = d[size_t(Y) * w + X] + (dx && dy ? b : a);
            if (v < d[size_t(y) * w + x]) d[size_t(y) * w + x] = v, changed = true;
          }
  }
  std::vector<float> out(d.size());
  for (size_t i = 0; i < d.size(); ++i) out[i] = d[i] >= 1e300 ? FLT_MAX : float(d[i]);
  return out;
}

// A scalar model of the passes: forward rows with three single pixels, groups of four carrying the value
// before the group with one to four orthogonal steps in one addition, single pixels; the last row again
// with the two-column move when a > b; the backward pass pixel by pixel.
std::vector<float> model(const Img& s, int w, int h, float a, float b) {
  std::vector<float> d(size_t(w) * h);
  auto D = [&](int x, int y) -> float& { return d[size_t(y) * w + x]; };
  auto Z = [&](int x, int y) { return s[size_t(y) * w + x] == 0; };
  auto m = [](float p, float q) { return std::min(p, q); };
  auto cl = [&](float v) { return std::min(v, FLT_MAX); };
  if (w == 1) {
    for (int y = 0; y < h; ++y) D(0, y) = Z(0, y) ? 0 : y ? cl(D(0, y - 1) + a) : FLT_MAX;
    for (int y = h - 2; y >= 0; --y)
      if (D(0, y) > a) D(0, y) = m(D(0, y), D(0, y + 1) + a);
    return d;
  }
  const bool diag = b < a + a, S = diag && a > b && h >= 2;
  const float t = S ? b : a;
  for (int x = 0; x < w; ++x) D(x, 0) = Z(x, 0) ? 0 : x ? cl(D(x - 1, 0) + a) : FLT_MAX;
  const float mult[4] = {a, a + a, (a + a) + a, ((a + a) + a) + a};
  const int rows = diag ? h - 1 - S : h - 1, end = diag ? w - 1 : w;
  for (int y = 1; y <= rows; ++y) {
    auto cand = [&](int x) {  // the row-above candidates of pixel x
      float v = D(x, y - 1) + a;
      if (diag) {
        if (x > 0) v = m(v, D(x - 1, y - 1) + b);
        if (x + 1 < w) v = m(v, D(x + 1, y - 1) + b);
      }
      return v;
    };
    D(0, y) = Z(0, y) ? 0 : cl(cand(0));
    int x = 1;
    for (int k = 0; k < 3 && x < end; ++k, ++x) D(x, y) = Z(x, y) ? 0 : cl(m(D(x - 1, y) + a, cand(x)));
    for (; end - x >= 4; x += 4) {
      const float L = D(x - 1, y);
      int lastZero = -1;
      float g[4];
      for (int i = 0; i < 4; ++i) {
        if (Z(x + i, y)) lastZero = i;
        // The distance from the last zero pixel of the group so far, by repeated addition.
        float p = FLT_MAX;
        if (lastZero >= 0) {
          p = 0;
          for (int k = lastZero; k < i; ++k) p = p + a;
        }
        g[i] = cl(m(m(L + mult[i], cand(x + i)), p));
      }
      for (int i = 0; i < 4; ++i) D(x + i, y) = g[i];
    }
    for (; x < end; ++x) D(x, y) = Z(x, y) ? 0 : cl(m(D(x - 1, y) + a, cand(x)));
    if (diag) D(w - 1, y) = Z(w - 1, y) ? 0 : cl(m(D(w - 2, y) + a, cand(w - 1)));
  }
  if (diag && h >= 2) {
    const int y = h - 1;
    for (int x = 0; x < w; ++x) {
      if (Z(x, y)) { D(x, y) = 0; continue; }
      float v = x >= 2 ? cl(D(x - 2, y) + (t + t)) : x == 1 ? cl(D(0, y) + a) : cl(D(0, y - 1) + a);
      if (x >= 1) v = m(v, D(x - 1, y) + a), v = m(v, D(x - 1, y - 1) + b), v = m(v, D(x, y - 1) + a);
      if (x + 1 < w) v = m(v, D(x + 1, y - 1) + b);
      D(x, y) = v;
    }
  }
  for (int x = w - 2; x >= 0; --x)
    if (D(x, h - 1) > t) {
      float v = m(D(x, h - 1), D(x + 1, h - 1) + a);
      if (S && x + 2 < w) v = m(v, D(x + 2, h - 1) + (t + t));
      D(x, h - 1) = v;
    }
  for (int y = h - 2; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      if (!diag && !(D(x, y) > a)) continue;
      float v = D(x, y);
      if (x + 1 < w) v = m(v, D(x + 1, y) + a);
      v = m(v, D(x, y + 1) + a);
      if (diag) {
        if (x > 0) v = m(v, D(x - 1, y + 1) + b);
        if (x + 1 < w) v = m(v, D(x + 1, y + 1) + b);
      }
      D(x, y) = v;
    }
  return d;
}

std::vector<float> run(const Img& s, int w, int h, float a, float b, size_t off = 0, StatusCode* st = nullptr) {
  SentinelImage<float> d(w, h, 4 * (off % 3), off);
  const float m[2] = {a, b};
  const StatusCode r = wyqiDistanceTransform_3x3_8u32f_C1R(s.data(), w, d.data(), int(d.step()), {w, h}, m);
  if (st) *st = r;
  else EXPECT_EQ(r, StatusOk);
  EXPECT_TRUE(d.intact());
  std::vector<float> out(size_t(w) * h);
  for (int y = 0; y < h; ++y) std::memcpy(&out[size_t(y) * w], d.row(y), 4 * size_t(w));
  return out;
}

Img randomImage(Rng& rng, int w, int h, int oneIn) {
  Img s(size_t(w) * h);
  for (auto& v : s) v = rng.below(uint64_t(oneIn)) == 0 ? 0 : Wyq8u(1 + rng.below(255));
  return s;
}

::testing::AssertionResult sameBits(const std::vector<float>& got, const std::vector<float>& want, int w) {
  for (size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &want[i], 4) != 0)
      return ::testing::AssertionFailure() << "(" << i % w << ", " << i / w << "): " << got[i] << " against " << want[i];
  return ::testing::AssertionSuccess();
}

struct Metric {
  float a, b;
};

TEST(ChamferDistanceTransformFloat, IntegerCostsAreLeastChainCost) {
  const Metric metrics[] = {{1, 1}, {1, 2}, {3, 4}, {2, 1}, {1, 3}, {5, 7}, {255, 256}, {7, 5}};
  std::vector<std::pair<int, int>> sizes;
  for (int w = 1; w <= 8; ++w)
    for (int h = 1; h <= 8; ++h) sizes.push_back({w, h});
  for (int w : {15, 16, 17, 18, 19, 24, 25, 33, 64}) sizes.push_back({w, 5});
  Rng rng(1);
  for (const Metric mt : metrics)
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(testing::Message() << mt.a << "/" << mt.b << " " << w << "x" << h);
      const Img s = randomImage(rng, w, h, 9);
      EXPECT_TRUE(sameBits(run(s, w, h, mt.a, mt.b, size_t(4 * (w % 4))), leastChain(s, w, h, mt.a, mt.b), w));
    }
}

TEST(ChamferDistanceTransformFloat, GroupOrderFixesTheBits) {
  const Metric metrics[] = {{0.955f, 1.3693f}, {1, 1.4f}, {1, 1.9f}, {0.3f, 0.3f}, {1.1f, 0.7f}, {0.7f, 1.5f}};
  Rng rng(2);
  for (const Metric mt : metrics)
    for (const auto& [w, h] : {std::pair{1, 9}, {2, 5}, {3, 2}, {5, 1}, {8, 8}, {17, 6}, {33, 4}, {64, 3}}) {
      SCOPED_TRACE(testing::Message() << mt.a << "/" << mt.b << " " << w << "x" << h);
      for (const int sparse : {3, 40}) {
        const Img s = randomImage(rng, w, h, sparse);
        EXPECT_TRUE(sameBits(run(s, w, h, mt.a, mt.b), model(s, w, h, mt.a, mt.b), w));
      }
    }
}

TEST(ChamferDistanceTransformFloat, WorkedValuesAndFarPixels) {
  // a = 2, b = 1, 3 x 2, the zero pixel at (0, 1): the last row's 2 at (2, 1) is the zig-zag 2b.
  const Img s = {1, 1, 1, 0, 1, 1};
  const std::vector<float> want = {2, 1, 3, 0, 2, 2};
  EXPECT_EQ(run(s, 3, 2, 2, 1), want);
  // a = b: chessboard; b >= 2a: city block.
  Img one(25, 1);
  one[12] = 0;
  const std::vector<float> cb = run(one, 5, 5, 3, 3), cityBlock = run(one, 5, 5, 1, 2);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(cb[size_t(y) * 5 + x], 3.0f * std::max(std::abs(x - 2), std::abs(y - 2)));
      EXPECT_EQ(cityBlock[size_t(y) * 5 + x], float(std::abs(x - 2) + std::abs(y - 2)));
    }
  // No zero pixel: FLT_MAX on every path, also with costs whose sum with FLT_MAX is infinite.
  const float inf = std::numeric_limits<float>::infinity();
  for (const Metric mt : {Metric{1, 1.4f}, Metric{1, 3}, Metric{2, 1}, Metric{0x1p103f, 0x1p103f}, Metric{inf, inf},
                          Metric{0x1p120f, 1}})
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 2}, {9, 6}}) {
      const Img full(size_t(w) * h, 5);
      for (const float v : run(full, w, h, mt.a, mt.b)) EXPECT_EQ(v, FLT_MAX) << mt.a << " " << w << "x" << h;
    }
  // A zero pixel with infinite costs: 0 there, FLT_MAX elsewhere.
  Img dot(12, 1);
  dot[5] = 0;
  const std::vector<float> far = run(dot, 4, 3, inf, inf);
  for (size_t i = 0; i < far.size(); ++i) EXPECT_EQ(far[i], i == 5 ? 0.0f : FLT_MAX) << i;
}

TEST(ChamferDistanceTransformFloat, DestinationOffsetsGiveOneResult) {
  Rng rng(3);
  const int w = 37, h = 5;
  const Img s = randomImage(rng, w, h, 11);
  const std::vector<float> want = run(s, w, h, 0.955f, 1.3693f);
  for (size_t off = 4; off < 64; off += 4) EXPECT_TRUE(sameBits(run(s, w, h, 0.955f, 1.3693f, off), want, w)) << off;
}

TEST(ChamferDistanceTransformFloat, ErrorsInCheckOrder) {
  const Wyq8u s[16] = {};
  float d[16];
  const float good[2] = {1, 1.4f}, zero[2] = {0, 1}, neg[2] = {1, -1}, nan[2] = {1, std::nanf("")},
              nanA[2] = {std::nanf(""), 1};
  struct Case {
    const Wyq8u* s;
    int ss;
    float* d;
    int ds;
    Size2D roi;
    const float* m;
    StatusCode want;
  };
  const Case cases[] = {
      {s, 4, d, 16, {0, 0}, nullptr, ErrNullPointer},
      {nullptr, 4, d, 16, {4, 2}, good, ErrNullPointer},
      {s, 4, nullptr, 16, {4, 2}, good, ErrNullPointer},
      {s, 4, d, 16, {0, 2}, good, ErrSize},
      {s, 4, d, 16, {4, 0}, good, ErrSize},
      {s, 3, d, 16, {4, 2}, good, ErrStep},
      {s, 4, d, 12, {4, 2}, good, ErrStep},
      {s, 4, d, 18, {4, 2}, zero, ErrStepAlign},
      {s, 4, d, 16, {4, 2}, zero, ErrCoefficients},
      {s, 4, d, 16, {4, 2}, neg, ErrCoefficients},
      {s, 4, d, 16, {4, 2}, nan, ErrCoefficients},
      {s, 4, d, 16, {4, 2}, nanA, ErrCoefficients},
  };
  for (const auto& c : cases) {
    float before[16];
    for (int i = 0; i < 16; ++i) d[i] = before[i] = float(i) + 0.5f;
    EXPECT_EQ(wyqiDistanceTransform_3x3_8u32f_C1R(c.s, c.ss, c.d, c.ds, c.roi, c.m), c.want) << c.ds;
    EXPECT_EQ(std::memcmp(d, before, sizeof d), 0);
  }
}

TEST(ChamferDistanceTransformFloat, BuildsAgree) {
  Rng rng(4);
  const int w = 45, h = 9;
  const Img s = randomImage(rng, w, h, 13);
  for (const Metric mt : {Metric{0.955f, 1.3693f}, Metric{1.1f, 0.7f}, Metric{1, 2.5f}}) {
    const float m[2] = {mt.a, mt.b};
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiDistanceTransform_3x3_8u32f_C1R", size_t(w * h),
                            [&](decltype(&wyqiDistanceTransform_3x3_8u32f_C1R) f, Wyq32f* out) {
                              return f(s.data(), w, out, 4 * w, {w, h}, m);
                            }));
  }
}

}  // namespace
}  // namespace wyq::test
