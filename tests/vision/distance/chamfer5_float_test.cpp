// The 5x5 chamfer transform to floats: integer costs against the least chain of orthogonal, diagonal and
// knight steps (exact in floats) wherever the passes reach it; regular non-integer costs against a scalar
// model of the passes with their groups of four, bit for bit; the hand-overs to the 3x3 form, the worked
// values, FLT_MAX where nothing reaches on every path, the checks in order, and the agreement of the builds.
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

struct Metric {
  float a, b, c;
};

// Least chain of steps (±1, 0), (0, ±1) at a, (±1, ±1) at b, (±1, ±2), (±2, ±1) at c between pixels of the
// region, by relaxation to the fixed point in double; FLT_MAX where no zero pixel reaches.
std::vector<float> leastChain(const Img& s, int w, int h, Metric m) {
  std::vector<double> d(size_t(w) * h);
  for (size_t i = 0; i < d.size(); ++i) d[i] = s[i] ? 1e300 : 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int ax = std::abs(dx), ay = std::abs(dy), X = x + dx, Y = y + dy;
            if (ax + ay == 0 || (ax == 2 && ay != 1) || (ay == 2 && ax != 1)) continue;
            if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
            const double v = d[size_t(Y) * w + X] + (ax + ay == 1 ? m.a : ax + ay == 2 ? m.b : m.c);
            if (v < d[size_t(y) * w + x]) d[size_t(y) * w + x] = v, changed = true;
          }
  }
  std::vector<float> out(d.size());
  for (size_t i = 0; i < d.size(); ++i) out[i] = d[i] >= 1e300 ? FLT_MAX : float(d[i]);
  return out;
}

// The passes for regular metrics on regions of at least 4 x 4: forward pixel by pixel over the half mask,
// except the inner columns 2 .. w - 3 of rows 2 on, which run two single pixels, then groups of four whose
// lanes take the value before the group plus one to four orthogonal steps in one addition, and the distance
// from a zero pixel earlier in the group by repeated addition; backward pixel by pixel, skipping values not
// above a.
std::vector<float> model(const Img& s, int w, int h, Metric mt) {
  const float a = mt.a, b = std::min(mt.b, mt.a + mt.a), c = mt.c;
  std::vector<float> d(size_t(w) * h);
  auto D = [&](int x, int y) -> float& { return d[size_t(y) * w + x]; };
  auto Z = [&](int x, int y) { return s[size_t(y) * w + x] == 0; };
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
  auto cost = [&](int dx, int dy) { return std::abs(dx) + std::abs(dy) == 1 ? a : std::abs(dx) + std::abs(dy) == 2 ? b : c; };
  const int fwd[8][2] = {{-1, 0}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, -2}, {1, -2}};
  auto pixel = [&](int x, int y, int skipLeft) {  // the forward candidates, the left one unless skipLeft
    float v = FLT_MAX;
    for (int k = skipLeft; k < 8; ++k)
      if (in(x + fwd[k][0], y + fwd[k][1])) v = std::min(v, D(x + fwd[k][0], y + fwd[k][1]) + cost(fwd[k][0], fwd[k][1]));
    return v;
  };
  const float mult[4] = {a, a + a, (a + a) + a, ((a + a) + a) + a};
  for (int y = 0; y < h; ++y) {
    if (y < 2) {
      for (int x = 0; x < w; ++x) D(x, y) = Z(x, y) ? 0 : std::min(pixel(x, y, 0), FLT_MAX);
      continue;
    }
    auto single = [&](int x) { D(x, y) = Z(x, y) ? 0 : std::min(pixel(x, y, 0), FLT_MAX); };
    single(0), single(1);
    int x = 2;
    for (int k = 0; k < 2 && x < w - 2; ++k, ++x) single(x);
    for (; w - 2 - x >= 4; x += 4) {
      const float L = D(x - 1, y);
      int lastZero = -1;
      float g[4];
      for (int i = 0; i < 4; ++i) {
        if (Z(x + i, y)) lastZero = i;
        float p = FLT_MAX;
        if (lastZero >= 0) {
          p = 0;
          for (int k = lastZero; k < i; ++k) p = p + a;
        }
        g[i] = std::min(std::min(std::min(L + mult[i], pixel(x + i, y, 1)), p), FLT_MAX);
      }
      for (int i = 0; i < 4; ++i) D(x + i, y) = g[i];
    }
    for (; x < w; ++x) single(x);
  }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      if (!(D(x, y) > a)) continue;
      for (const auto& o : fwd)
        if (in(x - o[0], y - o[1])) D(x, y) = std::min(D(x, y), D(x - o[0], y - o[1]) + cost(o[0], o[1]));
    }
  return d;
}

template <class F>
std::vector<float> runWith(F f, const Img& s, int w, int h, const float* m, size_t off = 0, StatusCode* st = nullptr) {
  SentinelImage<float> d(w, h, 4 * (off % 3), off);
  const StatusCode r = f(s.data(), w, d.data(), int(d.step()), {w, h}, m);
  if (st) *st = r;
  else EXPECT_EQ(r, StatusOk);
  EXPECT_TRUE(d.intact());
  std::vector<float> out(size_t(w) * h);
  for (int y = 0; y < h; ++y) std::memcpy(&out[size_t(y) * w], d.row(y), 4 * size_t(w));
  return out;
}

std::vector<float> run(const Img& s, int w, int h, Metric mt, size_t off = 0) {
  const float m[3] = {mt.a, mt.b, mt.c};
  return runWith(wyqiDistanceTransform_5x5_8u32f_C1R, s, w, h, m, off);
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

TEST(ChamferDistanceTransform5Float, IntegerCostsAreLeastChainCost) {
  // Regular (5, 7, 11), (10, 14, 22), (255, 256, 383); irregular with 2c >= b' (2, 3, 4), (1, 2, 2), (4, 4, 5),
  // (3, 5, 5), (2, 1, 2), (255, 256, 300); handed over (1, 1, 2), (1, 2, 3).
  const Metric metrics[] = {{5, 7, 11}, {10, 14, 22}, {255, 256, 383}, {2, 3, 4},   {1, 2, 2},
                            {4, 4, 5},  {3, 5, 5},    {2, 1, 2},       {255, 256, 300}, {1, 1, 2}, {1, 2, 3}};
  std::vector<std::pair<int, int>> sizes;
  for (int w = 1; w <= 8; ++w)
    for (int h = 1; h <= 8; ++h) sizes.push_back({w, h});
  for (int w : {15, 16, 17, 18, 19, 24, 25, 33, 64}) sizes.push_back({w, 6});
  Rng rng(1);
  for (const Metric mt : metrics)
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(testing::Message() << mt.a << "/" << mt.b << "/" << mt.c << " " << w << "x" << h);
      const Img s = randomImage(rng, w, h, w * h > 40 ? 15 : 9);
      EXPECT_TRUE(sameBits(run(s, w, h, mt, size_t(4 * (w % 4))), leastChain(s, w, h, mt), w));
    }
}

TEST(ChamferDistanceTransform5Float, GroupOrderFixesTheBits) {
  const Metric metrics[] = {{1, 1.4f, 2.1969f}, {0.955f, 1.3693f, 2.1969f}, {1, 1.4f, 2.2f}, {0.7f, 0.9f, 1.5f}};
  Rng rng(2);
  for (const Metric mt : metrics)
    for (const auto& [w, h] : {std::pair{4, 4}, {5, 4}, {8, 8}, {11, 5}, {17, 6}, {33, 4}, {64, 5}}) {
      SCOPED_TRACE(testing::Message() << mt.a << "/" << mt.b << "/" << mt.c << " " << w << "x" << h);
      for (const int sparse : {3, 40}) {
        const Img s = randomImage(rng, w, h, sparse);
        EXPECT_TRUE(sameBits(run(s, w, h, mt), model(s, w, h, mt), w));
      }
    }
}

// Regular metrics work the inner columns of each row in vector lanes: every width up to three vectors of
// the widest build and a tail, source and destination flush against a no-access page after their end and
// before their start.
TEST(ChamferDistanceTransform5Float, RegularRowsAtEveryWidthAgainstGuardPages) {
  const Metric metrics[] = {{1, 1.4f, 2.1969f}, {0.7f, 0.9f, 1.5f}};
  Rng rng(3);
  GuardedArena srcArena, dstArena;
  for (int w = 4; w <= 3 * 8 + 5; ++w)
    for (int h : {4, 5, 9})
      for (Guard side : {Guard::After, Guard::Before}) {
        const Img s = randomImage(rng, w, h, h == 5 ? 40 : 6);  // dense and sparse zero pixels
        const Wyq8u* sp = srcArena.place(s, side);
        float* d = dstArena.room<float>(s.size(), side);
        guardNote("5x5 float chamfer %dx%d side %d", w, h, static_cast<int>(side));
        for (const Metric mt : metrics) {
          const float m[3] = {mt.a, mt.b, mt.c};
          ASSERT_EQ(wyqiDistanceTransform_5x5_8u32f_C1R(sp, w, d, 4 * w, {w, h}, m), StatusOk);
          const std::vector<float> got(d, d + s.size());
          ASSERT_TRUE(sameBits(got, model(s, w, h, mt), w)) << w << "x" << h << " metrics " << mt.a;
        }
      }
}

TEST(ChamferDistanceTransform5Float, HandOverAndWorkedValues) {
  Rng rng(3);
  const int w = 13, h = 7;
  const Img s = randomImage(rng, w, h, 12);
  for (const Metric mt : {Metric{1, 1, 2}, Metric{1, 2, 3}, Metric{1, 1.4f, 2.5f}}) {
    const float m3[2] = {mt.a, mt.b};
    EXPECT_TRUE(sameBits(run(s, w, h, mt), runWith(wyqiDistanceTransform_3x3_8u32f_C1R, s, w, h, m3), w)) << mt.c;
  }
  // (1, 1.9, 0.9) on 4 x 4 from (0, 0): a' = 1, b'' = 1.8, two knight steps 1.8, the corner diagonal 1.9.
  Img corner(16, 1);
  corner[0] = 0;
  const std::vector<float> d = run(corner, 4, 4, {1, 1.9f, 0.9f});
  EXPECT_EQ(d[1], 1.0f);
  EXPECT_EQ(d[2], 1.8f);
  EXPECT_EQ(d[5], 1.9f);
  // One zero pixel, regular costs: the knight positions c, (2, 2) b' + b'.
  Img dot(81, 1);
  dot[40] = 0;
  const Metric r{1, 1.4f, 2.1969f};
  const std::vector<float> e = run(dot, 9, 9, r);
  for (const auto& [dx, dy] : {std::pair{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}})
    EXPECT_EQ(e[size_t(4 + dy) * 9 + size_t(4 + dx)], r.c) << dx << "," << dy;
  EXPECT_EQ(e[6 * 9 + 6], r.b + r.b);
  EXPECT_EQ(e[2 * 9 + 2], r.b + r.b);
}

TEST(ChamferDistanceTransform5Float, FarPixelsOnEveryPath) {
  const float inf = std::numeric_limits<float>::infinity();
  // Regular, irregular, handed over; then huge and infinite costs.
  for (const Metric mt : {Metric{1, 1.4f, 2.2f}, Metric{1, 1.9f, 0.9f}, Metric{1, 1, 2}, Metric{0x1p103f, 0x1p103f, 0x1p103f},
                          Metric{0x1p110f, 0x1p111f, 0x1p111f + 0x1p109f}, Metric{inf, inf, inf}})
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 7}, {7, 3}, {4, 4}, {9, 6}, {20, 9}}) {
      const Img full(size_t(w) * h, 5);
      for (const float v : run(full, w, h, mt)) EXPECT_EQ(v, FLT_MAX) << mt.a << " " << w << "x" << h;
    }
}

TEST(ChamferDistanceTransform5Float, DestinationOffsetsGiveOneResult) {
  Rng rng(4);
  const int w = 37, h = 6;
  const Img s = randomImage(rng, w, h, 11);
  for (const Metric mt : {Metric{0.955f, 1.3693f, 2.1969f}, Metric{1, 1.5f, 2.2f}}) {
    const std::vector<float> want = run(s, w, h, mt);
    for (size_t off = 4; off < 64; off += 4) EXPECT_TRUE(sameBits(run(s, w, h, mt, off), want, w)) << off;
  }
}

TEST(ChamferDistanceTransform5Float, ErrorsInCheckOrder) {
  const Wyq8u s[16] = {};
  float d[16];
  const float nan = std::nanf("");
  const float good[3] = {1, 1.4f, 2.2f}, zeroA[3] = {0, 1, 2}, zeroC[3] = {1, 1.4f, 0}, nanB[3] = {1, nan, 2},
              nanC[3] = {1, 1.4f, nan}, negC[3] = {1, 1.4f, -2};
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
      {s, 4, d, 16, {0, 0}, nullptr, ErrNullPointer}, {nullptr, 4, d, 16, {4, 2}, good, ErrNullPointer},
      {s, 4, nullptr, 16, {4, 2}, good, ErrNullPointer}, {s, 4, d, 16, {0, 2}, good, ErrSize},
      {s, 3, d, 16, {4, 2}, good, ErrStep},          {s, 4, d, 12, {4, 2}, good, ErrStep},
      {s, 4, d, 18, {4, 2}, zeroA, ErrStepAlign},    {s, 4, d, 16, {4, 2}, zeroA, ErrCoefficients},
      {s, 4, d, 16, {4, 2}, zeroC, ErrCoefficients}, {s, 4, d, 16, {4, 2}, negC, ErrCoefficients},
      {s, 4, d, 16, {4, 2}, nanB, ErrCoefficients},  {s, 4, d, 16, {4, 2}, nanC, ErrCoefficients},
  };
  for (const auto& c : cases) {
    float before[16];
    for (int i = 0; i < 16; ++i) d[i] = before[i] = float(i) + 0.5f;
    EXPECT_EQ(wyqiDistanceTransform_5x5_8u32f_C1R(c.s, c.ss, c.d, c.ds, c.roi, c.m), c.want) << c.ds;
    EXPECT_EQ(std::memcmp(d, before, sizeof d), 0);
  }
}

TEST(ChamferDistanceTransform5Float, BuildsAgree) {
  Rng rng(5);
  const int w = 45, h = 9;
  const Img s = randomImage(rng, w, h, 13);
  for (const Metric mt : {Metric{0.955f, 1.3693f, 2.1969f}, Metric{1, 1.4f, 2.0f}, Metric{1, 1.9f, 0.9f}}) {
    const float m[3] = {mt.a, mt.b, mt.c};
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiDistanceTransform_5x5_8u32f_C1R", size_t(w * h),
                            [&](decltype(&wyqiDistanceTransform_5x5_8u32f_C1R) f, Wyq32f* out) {
                              return f(s.data(), w, out, 4 * w, {w, h}, m);
                            }));
  }
}

}  // namespace
}  // namespace wyq::test
