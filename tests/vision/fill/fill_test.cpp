// Flood fills by equal value, within a range and by gradient, against the reference flood; the worked
// cases; run stacks that overflow their room; checks and size queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "fill_support.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"

namespace wyq::test {
namespace {

// A random image of few values (large, intricate regions); three channels draw from three colours with an
// occasional change in one channel. Gradient images are random walks along rows and columns.
template <class T>
Pix<T> randomImage(int w, int h, int C, Kind k, Rng& rng) {
  Pix<T> p(w, h, C);
  const T colours[3][3] = {{T(1), T(2), T(3)}, {T(4), T(2), T(3)}, {T(7), T(7), T(7)}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < C; ++c) {
        T v;
        if (k == Kind::Grad) {
          const int base = (x + 2 * y) % 40 + static_cast<int>(rng.below(3));
          v = static_cast<T>(base);
        } else if (C == 1) {
          v = static_cast<T>(rng.below(k == Kind::Range ? 6 : 3));
        } else {
          v = colours[rng.below(100) < 97 ? (x / 3 + y / 2) % 2 : 2][c];
        }
        p.at(x, y)[c] = v;
      }
  return p;
}

template <class T>
void randomSweep(uint64_t seed) {
  Rng rng(seed);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 6}, {7, 1}, {2, 2}, {9, 7}, {33, 17}, {131, 5}};
  for (auto [w, h] : sizes)
    for (int C : {1, 3})
      for (Kind k : {Kind::Equal, Kind::Range, Kind::Grad})
        for (bool eight : {false, true}) {
          const Pix<T> in = randomImage<T>(w, h, C, k, rng);
          for (int s = 0; s < 4; ++s) {
            const Point2D seed{static_cast<int>(rng.below(w)), s == 3 ? h - 1 : static_cast<int>(rng.below(h))};
            T nv[3], mn[3], mx[3];
            for (int c = 0; c < 3; ++c) {
              nv[c] = static_cast<T>(k == Kind::Range ? 200 : 9 + c);
              mn[c] = static_cast<T>(k == Kind::Range ? 1 : rng.below(3));
              mx[c] = static_cast<T>(k == Kind::Range ? 2 : rng.below(3));
            }
            checkFill(k, eight, in, seed, nv, mn, mx, static_cast<size_t>(rng.below(8)));
          }
        }
}

TEST(FloodFill, RandomImagesMatchTheReference) {
  randomSweep<Wyq8u>(1);
  randomSweep<Wyq16u>(2);
  randomSweep<Wyq32f>(3);
}

// Long runs with their ends at every column of rows of every width up to 2·64 + 3 (the 16-pixel row
// tests and their tails), values on and just past the window's edges and the gradient steps, NaN among the
// floats.
template <class T>
void longRuns(uint64_t seed) {
  Rng rng(seed);
  const T vals[] = {T(19), T(20), T(25), T(30), T(31), std::is_floating_point_v<T> ? T(NAN) : T(255)};
  for (int w = 1; w <= 131; ++w) {
    Pix<T> in(w, 3, 1);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w;) {
        const T v = vals[rng.below(10) < 6 ? 2 : rng.below(6)];
        for (int n = 1 + static_cast<int>(rng.below(40)); n-- && x < w; ++x) in.at(x, y)[0] = v;
      }
    const Point2D seed{static_cast<int>(rng.below(w)), static_cast<int>(rng.below(3))};
    in.at(seed.x, seed.y)[0] = T(25);
    const T nv = T(90), mn = T(5), mx = T(5);
    for (bool eight : {false, true})
      for (Kind k : {Kind::Equal, Kind::Range, Kind::Grad}) checkFill(k, eight, in, seed, &nv, &mn, &mx, w % 8);
  }
  // Three channels for the gradient fills, which admit 16 pixels at a time in both: the runs of the first
  // channel as above, the others stepping by 0 to 6 now and then, so that any channel may stop a run.
  for (int w = 1; w <= 131; ++w) {
    Pix<T> in(w, 3, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w;) {
        const T v = vals[rng.below(10) < 6 ? 2 : rng.below(6)];
        for (int n = 1 + static_cast<int>(rng.below(40)); n-- && x < w; ++x) {
          in.at(x, y)[0] = v;
          for (int c = 1; c < 3; ++c)
            in.at(x, y)[c] = x == 0 || rng.below(8) ? T(x == 0 ? 50 : in.at(x - 1, y)[c])
                                                      : T(in.at(x - 1, y)[c] + T(rng.below(7)));
        }
      }
    const Point2D seed{static_cast<int>(rng.below(w)), static_cast<int>(rng.below(3))};
    in.at(seed.x, seed.y)[0] = T(25);
    const T nv[3] = {T(90), T(91), T(92)}, mn[3] = {T(5), T(5), T(4)}, mx[3] = {T(5), T(3), T(5)};
    for (bool eight : {false, true}) checkFill(Kind::Grad, eight, in, seed, nv, mn, mx, w % 8);
  }
}

TEST(FloodFill, LongRunsAtEveryWidth) {
  longRuns<Wyq8u>(31);
  longRuns<Wyq32f>(32);
}

TEST(FloodFill, Int32EqualFillsMatchTheReference) {
  Rng rng(4);
  for (auto [w, h] : {std::pair{1, 4}, std::pair{17, 13}, std::pair{64, 3}})
    for (bool eight : {false, true}) {
      Pix<Wyq32s> in(w, h, 1);
      for (auto& v : in.v) v = rng.below(3) == 0 ? INT32_MIN : 5;
      const Point2D seed{static_cast<int>(rng.below(w)), h - 1};
      const Wyq32s nv = -1;
      Criterion<Wyq32s> cr{Kind::Equal, 1, {in.at(seed.x, seed.y)[0]}, {}, {}};
      FilledRegion want, got;
      bool wrote;
      const Pix<Wyq32s> ref = referenceFill(in, seed, eight, cr, &nv, &want, &wrote);
      std::vector<Wyq8u> buf(bufferSize(Kind::Equal, w, h));
      auto f = eight ? wyqiFloodFill_8Con_32s_C1IR : wyqiFloodFill_4Con_32s_C1IR;
      ASSERT_EQ(f(in.v.data(), w * 4, {w, h}, seed, nv, &got, buf.data()), StatusOk);
      EXPECT_EQ(in.v, ref.v);
      EXPECT_TRUE(sameRegion(got, want));
    }
}

template <class T>
Pix<T> grid(int w, int h, std::initializer_list<int> v) {
  Pix<T> p(w, h, 1);
  size_t i = 0;
  for (int x : v) p.v[i++] = static_cast<T>(x);
  return p;
}

TEST(FloodFill, WorkedCases) {
  const Wyq8u nv = 9, z = 0;
  FilledRegion r;
  std::vector<Wyq8u> buf(bufferSize(Kind::Equal, 3, 3));
  // The diagonal: area 3 and the full rectangle with 8 neighbours, the seed alone with 4.
  for (bool eight : {false, true}) {
    Pix<Wyq8u> d = grid<Wyq8u>(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ASSERT_EQ(callFill<Wyq8u>(Kind::Equal, eight, 1, d.v.data(), 3, {3, 3}, {0, 0}, &nv, &z, &z, &r, buf.data()),
              StatusOk);
    EXPECT_EQ(r.area, eight ? 3 : 1);
    EXPECT_EQ(r.width, eight ? 3 : 1);
    EXPECT_EQ(r.height, eight ? 3 : 1);
    EXPECT_EQ(r.value[1], 0);
    // The ring around an unequal centre: area 8, the centre kept.
    Pix<Wyq8u> ring = grid<Wyq8u>(3, 3, {1, 1, 1, 1, 0, 1, 1, 1, 1});
    ASSERT_EQ(callFill<Wyq8u>(Kind::Equal, eight, 1, ring.v.data(), 3, {3, 3}, {0, 0}, &nv, &z, &z, &r, buf.data()),
              StatusOk);
    EXPECT_EQ(r.area, 8);
    EXPECT_EQ(ring.v[4], 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 3);
  }
  // A hole: the area leaves it out, the rectangle spans it.
  Pix<Wyq8u> hole = grid<Wyq8u>(3, 3, {2, 2, 2, 2, 5, 2, 2, 2, 2});
  ASSERT_EQ(wyqiFloodFill_4Con_8u_C1IR(hole.v.data(), 3, {3, 3}, {2, 2}, 9, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 8);

  // Height 1 never touches the buffer.
  Wyq8u row[5] = {3, 3, 3, 4, 3};
  Wyq8u one = 0x77;
  ASSERT_EQ(wyqiFloodFill_8Con_8u_C1IR(row, 5, {5, 1}, {1, 0}, 9, &r, &one), StatusOk);
  EXPECT_EQ(one, 0x77);
  EXPECT_EQ(r.area, 3);
  EXPECT_EQ(row[4], 3);

  // The seed holding the new value: nothing written, the old record kept.
  FilledRegion keep;
  std::memset(&keep, 0x33, sizeof keep);
  FilledRegion r2 = keep;
  Wyq16u img16[4] = {9, 9, 9, 9};
  ASSERT_EQ(wyqiFloodFill_4Con_16u_C1IR(img16, 4, {2, 2}, {0, 0}, 9, &r2, buf.data()), StatusOk);
  EXPECT_EQ(std::memcmp(&r2, &keep, sizeof keep), 0);

  // 32f: ±0 is the same value; a NaN seed fills itself alone; a NaN new value is a fill.
  Wyq32f f[4] = {0.0f, -0.0f, -0.0f, 1.0f};
  r2 = keep;
  ASSERT_EQ(wyqiFloodFill_4Con_32f_C1IR(f, 8, {2, 2}, {0, 0}, -0.0f, &r2, buf.data()), StatusOk);
  EXPECT_EQ(std::memcmp(&r2, &keep, sizeof keep), 0);
  ASSERT_EQ(wyqiFloodFill_4Con_32f_C1IR(f, 8, {2, 2}, {0, 0}, 5.0f, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 3);
  const float qnan = std::numeric_limits<float>::quiet_NaN();
  Wyq32f g[4] = {qnan, qnan, qnan, qnan};
  ASSERT_EQ(wyqiFloodFill_8Con_32f_C1IR(g, 8, {2, 2}, {1, 1}, 2.0f, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 1);
  EXPECT_EQ(g[3], 2.0f);
  EXPECT_TRUE(std::isnan(g[0]));
  ASSERT_EQ(wyqiFloodFill_8Con_32f_C1IR(f, 8, {2, 2}, {0, 0}, qnan, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 3);
  EXPECT_TRUE(std::isnan(f[1]) && f[3] == 1.0f);
}


TEST(FloodFill, ThreeChannelsReportTheirValues) {
  // The new value equals the seed in two channels: a normal fill, value[0..2] the three samples.
  Pix<Wyq16u> in(4, 2, 3);
  for (int i = 0; i < 8; ++i) in.v[3 * i] = 1, in.v[3 * i + 1] = 2, in.v[3 * i + 2] = 3;
  in.at(3, 1)[2] = 4;
  const Wyq16u nv[3] = {1, 2, 9}, z[3] = {};
  std::vector<Wyq8u> buf(bufferSize(Kind::Equal, 4, 2));
  FilledRegion r;
  ASSERT_EQ(wyqiFloodFill_4Con_16u_C3IR(in.v.data(), 24, {4, 2}, {0, 0}, nv, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 7);
  EXPECT_EQ(r.value[0], 1);
  EXPECT_EQ(r.value[1], 2);
  EXPECT_EQ(r.value[2], 9);
  EXPECT_EQ(in.at(3, 1)[2], 4);
  checkFill(Kind::Equal, true, in, {3, 1}, nv, z, z);
}

TEST(FloodFill, RangeWindows) {
  std::vector<Wyq8u> buf(bufferSize(Kind::Equal, 16, 1));
  FilledRegion r;
  // Seed 10, min 20, max 5: the window 0..15.
  std::vector<Wyq8u> ramp(16);
  for (int i = 0; i < 16; ++i) ramp[i] = static_cast<Wyq8u>(i);
  for (auto [nv, want] : {std::pair{15, ErrBadArgument}, std::pair{0, ErrBadArgument}, std::pair{16, StatusOk}}) {
    std::vector<Wyq8u> img(ramp);
    EXPECT_EQ(wyqiFloodFill_Range4Con_8u_C1IR(img.data(), 16, {16, 1}, {10, 0}, static_cast<Wyq8u>(nv), 20, 5, &r,
                                              buf.data()),
              want);
    if (want == StatusOk) EXPECT_EQ(r.area, 16);
    if (want != StatusOk) EXPECT_EQ(img, ramp);
  }
  Wyq8u hi[2] = {250, 255};
  EXPECT_EQ(wyqiFloodFill_Range8Con_8u_C1IR(hi, 2, {2, 1}, {0, 0}, 255, 0, 10, &r, buf.data()), ErrBadArgument);
  // Three channels: one channel of the new value outside its window is a fill, all three inside refused.
  Wyq8u px[6] = {10, 20, 30, 10, 20, 30};
  const Wyq8u d[3] = {1, 1, 1};
  const Wyq8u in3[3] = {10, 21, 29}, out1[3] = {10, 20, 40};
  EXPECT_EQ(wyqiFloodFill_Range4Con_8u_C3IR(px, 6, {2, 1}, {0, 0}, in3, d, d, &r, buf.data()), ErrBadArgument);
  EXPECT_EQ(wyqiFloodFill_Range4Con_8u_C3IR(px, 6, {2, 1}, {0, 0}, out1, d, d, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 2);
  EXPECT_EQ(px[5], 40);
  // 32f: min -2, max 1 is the empty window s + 2 .. s + 1: the seed alone; a NaN seed alike.
  Wyq32f f[4] = {1, 1, 1, 1};
  EXPECT_EQ(wyqiFloodFill_Range8Con_32f_C1IR(f, 8, {2, 2}, {1, 0}, 7, -2, 1, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 1);
  EXPECT_EQ(f[1], 7);
  Wyq32f n[4] = {NAN, NAN, NAN, NAN};
  EXPECT_EQ(wyqiFloodFill_Range4Con_32f_C1IR(n, 8, {2, 2}, {0, 1}, 7, 1, 1, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 1);
  // Full regions of 2 x 2, 2 x 3, 3 x 2 and 3 x 3 from the centre.
  for (auto [w, h] : {std::pair{2, 2}, std::pair{2, 3}, std::pair{3, 2}, std::pair{3, 3}}) {
    std::vector<Wyq16u> img(w * h, 100);
    EXPECT_EQ(wyqiFloodFill_Range8Con_16u_C1IR(img.data(), 2 * w, {w, h}, {w / 2, h / 2}, 0, 3, 3, &r, buf.data()),
              StatusOk);
    EXPECT_EQ(r.area, w * h);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
  }
}

TEST(FloodFill, GradientCases) {
  const int W = 12, H = 3;
  std::vector<Wyq8u> buf(bufferSize(Kind::Grad, W, H));
  FilledRegion r;
  // The ramp: 1 / 1 fills all; 0 / 1 from x0 rightwards; 1 / 0 up to x0.
  const int x0 = 5;
  for (auto [mn, mx, lo, hi] : {std::tuple{1, 1, 0, W - 1}, std::tuple{0, 1, x0, W - 1}, std::tuple{1, 0, 0, x0}})
    for (bool eight : {false, true}) {
      std::vector<Wyq16u> img(W * H);
      for (int i = 0; i < W * H; ++i) img[i] = static_cast<Wyq16u>(100 + 3 * (i % W) / 3);
      const Wyq16u nv = 7, a = static_cast<Wyq16u>(mn), b = static_cast<Wyq16u>(mx);
      ASSERT_EQ(callFill<Wyq16u>(Kind::Grad, eight, 1, img.data(), 2 * W, {W, H}, {x0, 1}, &nv, &a, &b, &r,
                                 buf.data()),
                StatusOk);
      EXPECT_EQ(r.x, lo);
      EXPECT_EQ(r.width, hi - lo + 1);
      EXPECT_EQ(r.area, (hi - lo + 1) * H);
    }
  // Two blocks meeting at a corner: 8-connectivity joins them, 4 does not.
  for (bool eight : {false, true}) {
    Pix<Wyq8u> p = grid<Wyq8u>(4, 4, {5, 5, 0, 0, 5, 6, 0, 0, 0, 0, 6, 6, 0, 0, 6, 6});
    const Wyq8u nv = 200, a = 1, b = 1;
    ASSERT_EQ(callFill<Wyq8u>(Kind::Grad, eight, 1, p.v.data(), 4, {4, 4}, {0, 0}, &nv, &a, &b, &r, buf.data()),
              StatusOk);
    EXPECT_EQ(r.area, eight ? 8 : 4);
  }
  // 32f values exactly on the window's edge, reached from the left, the right, above and below: one result.
  // min 0.1, max 0.3 (h = -0.1, s = 0.2 in single precision): the neighbour p + 0.3 is judged by
  // |(q + h) - p| whatever the direction.
  const float mn = 0.1f, mx = 0.3f, base = 1.0f, edge = base + 0.3f;
  for (bool eight : {false, true})
    for (int dir = 0; dir < 4; ++dir) {
      Pix<Wyq32f> p(3, 3, 1);
      for (auto& v : p.v) v = -50.0f;
      const int sx = dir == 0 ? 0 : dir == 1 ? 2 : 1, sy = dir == 2 ? 0 : dir == 3 ? 2 : 1;
      p.at(sx, sy)[0] = base;
      p.at(1, 1)[0] = edge;
      if (dir < 2) p.at(1, 1)[0] = edge;
      const float nv = 9.0f;
      checkFill(Kind::Grad, eight, p, {sx, sy}, &nv, &mn, &mx);
      Pix<Wyq32f> q = p;
      ASSERT_EQ(callFill<Wyq32f>(Kind::Grad, eight, 1, q.v.data(), 12, {3, 3}, {sx, sy}, &nv, &mn, &mx, &r,
                                 buf.data()),
                StatusOk);
      const float h = 0.5f * (mn - mx), s = 0.5f * (mn + mx);
      volatile float t = (edge + h) - base;
      EXPECT_EQ(r.area, std::fabs(t) <= s ? 2 : 1) << dir;
    }
  // Negative deltas are refused (min first), NaN passes and admits nothing beyond the seed; NaN pixels never join.
  Wyq32f f[4] = {1, 1, NAN, 1};
  EXPECT_EQ(wyqiFloodFill_Grad4Con_32f_C1IR(f, 8, {2, 2}, {0, 0}, 5, -1, 1, &r, buf.data()), ErrOutOfRange);
  EXPECT_EQ(wyqiFloodFill_Grad4Con_32f_C1IR(f, 8, {2, 2}, {0, 0}, 5, 1, -0.5f, &r, buf.data()), ErrOutOfRange);
  const Wyq32f m3[3] = {1, 1, 1}, x3[3] = {1, -1, 1}, nv3[3] = {};
  Wyq32f f3[3] = {};
  EXPECT_EQ(wyqiFloodFill_Grad8Con_32f_C3IR(f3, 12, {1, 1}, {0, 0}, nv3, m3, x3, &r, buf.data()), ErrOutOfRange);
  EXPECT_EQ(wyqiFloodFill_Grad4Con_32f_C1IR(f, 8, {2, 2}, {0, 0}, 5, NAN, 1, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 1);
  f[0] = 1;
  EXPECT_EQ(wyqiFloodFill_Grad8Con_32f_C1IR(f, 8, {2, 2}, {1, 1}, 6, 1, 1, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 3);
  EXPECT_TRUE(std::isnan(f[2]));
  // newVal equal to the region's values: the image unchanged, the region still reported.
  Wyq8u same[4] = {3, 3, 3, 3};
  EXPECT_EQ(wyqiFloodFill_Grad4Con_8u_C1IR(same, 2, {2, 2}, {1, 1}, 3, 0, 0, &r, buf.data()), StatusOk);
  EXPECT_EQ(r.area, 4);
}

// Buffers of exactly the queried size: a sentinel frame at every start offset modulo 8 catches a write past
// the end (the stack fixtures hold more runs at once than the room they get), a guard page a read.
template <class T>
void stackCase(const Pix<T>& p, Point2D seed, bool eight) {
  const T nv = 9, d0 = 0, d1 = 1;
  for (Kind k : {Kind::Equal, Kind::Range, Kind::Grad})
    for (size_t off = 0; off < 8; ++off) checkFill(k, eight, p, seed, &nv, k == Kind::Grad ? &d0 : &d0, &d0, off);
  for (Kind k : {Kind::Equal, Kind::Range, Kind::Grad}) {
    const int32_t n = bufferSize(k, p.w, p.h);
    GuardedBuffer<Wyq8u> g(n, Guard::After);
    Pix<T> img = p;
    FilledRegion r;
    EXPECT_EQ(callFill(k, eight, 1, img.v.data(), p.w * static_cast<int>(sizeof(T)), {p.w, p.h}, seed, &nv, &d0,
                       k == Kind::Grad ? &d0 : &d1, &r, g.data()),
              StatusOk);
  }
}

TEST(FloodFill, StacksThatOverflowTheirRoom) {
  stackCase(grid<Wyq8u>(3, 3, {1, 0, 1, 1, 1, 1, 1, 0, 1}), {0, 1}, false);
  stackCase(grid<Wyq8u>(3, 3, {1, 0, 1, 0, 1, 0, 1, 0, 1}), {1, 1}, true);
  for (int y = 0; y < 3; ++y) stackCase(grid<Wyq16u>(1, 3, {1, 1, 1}), {0, y}, y == 1);
}

// Large images run in the AVX2 builds only (the cross-build check ties the others to them).
TEST(FloodFill, LargeImagesUnderAGuardPage) {
  const std::string code = WYQ_TEST_CODE;
  if (code != "j8" && code != "r8") GTEST_SKIP() << "large images run in the AVX2 builds";
  const int W = 1920, H = 1080;
  Rng rng(11);
  Pix<Wyq8u> chess(W, H, 1), noise(W, H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) chess.at(x, y)[0] = (x + y) & 1, noise.at(x, y)[0] = rng.below(2) ? 1 : 0;
  for (auto [p, k] : {std::pair{&chess, Kind::Equal}, std::pair{&noise, Kind::Range}}) {
      const Wyq8u nv = 9, d = 0;
      Criterion<Wyq8u> cr{k, 1, {p->at(0, 0)[0]}, {0}, {0}};
      FilledRegion want, got;
      bool wrote;
      const Pix<Wyq8u> ref = referenceFill(*p, {0, 0}, true, cr, &nv, &want, &wrote);
      GuardedBuffer<Wyq8u> g(bufferSize(k, W, H), Guard::After);
      Pix<Wyq8u> img = *p;
      ASSERT_EQ(callFill(k, true, 1, img.v.data(), W, {W, H}, {0, 0}, &nv, &d, &d, &got, g.data()), StatusOk);
      EXPECT_TRUE(img.v == ref.v);
      EXPECT_TRUE(sameRegion(got, want));
    }
  // Rows alternating their slope: the region snakes through the middle columns, row after row.
  Pix<Wyq16u> snake(W, H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) snake.at(x, y)[0] = static_cast<Wyq16u>(y & 1 ? x : W - 1 - x);
  for (bool eight : {false, true}) {
    const Wyq16u nv = 60000, d = 1;
    Criterion<Wyq16u> cr{Kind::Grad, 1, {}, {1}, {1}};
    FilledRegion want, got;
    bool wrote;
    const Pix<Wyq16u> ref = referenceFill(snake, {0, H - 1}, eight, cr, &nv, &want, &wrote);
    GuardedBuffer<Wyq8u> g(bufferSize(Kind::Grad, W, H), Guard::After);
    Pix<Wyq16u> img = snake;
    ASSERT_EQ(callFill(Kind::Grad, eight, 1, img.v.data(), 2 * W, {W, H}, {0, H - 1}, &nv, &d, &d, &got, g.data()),
              StatusOk);
    EXPECT_TRUE(img.v == ref.v);
    EXPECT_TRUE(sameRegion(got, want));
  }
}

TEST(FloodFill, QueriesAndChecks) {
  EXPECT_EQ(sizeof(FilledRegion), 48u);
  int32_t n = 0;
  for (auto [w, h, want] : {std::tuple{1, 1, 38}, std::tuple{16, 16, 1568}}) {
    EXPECT_EQ(wyqiFloodFillGetSize({w, h}, &n), StatusOk);
    EXPECT_EQ(n, want);
  }
  EXPECT_EQ(wyqiFloodFillGetSize_Grad({7, 5}, &n), StatusOk);
  EXPECT_EQ(n, 9 * 7 + 16 * 35 + 64);
  for (auto q : {wyqiFloodFillGetSize, wyqiFloodFillGetSize_Grad}) {
    EXPECT_EQ(q({0, 1}, nullptr), ErrNullPointer);
    EXPECT_EQ(q({0, 1}, &n), ErrSize);
    EXPECT_EQ(q({1, -1}, &n), ErrSize);
    EXPECT_EQ(q({20000, 20000}, &n), ErrSizeOverflow);
  }
  // Checks in order: null, size, step, step alignment, seed (then the fill's own).
  Wyq32f img[8] = {};
  Wyq8u buf[256];
  FilledRegion r;
  const Wyq32f v3[3] = {1, 1, 1};
  EXPECT_EQ(wyqiFloodFill_4Con_32f_C1IR(img, 8, {0, 1}, {9, 9}, 1, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFloodFill_4Con_32f_C1IR(img, 8, {2, 2}, {9, 9}, 1, &r, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFloodFill_8Con_32f_C3IR(img, 8, {2, 2}, {9, 9}, nullptr, &r, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFloodFill_Range8Con_32f_C3IR(img, 8, {2, 2}, {9, 9}, v3, v3, nullptr, &r, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFloodFill_Grad8Con_32f_C3IR(img, 8, {2, 2}, {9, 9}, v3, nullptr, v3, &r, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFloodFill_4Con_32f_C1IR(img, 7, {0, 2}, {9, 9}, 1, &r, buf), ErrSize);
  EXPECT_EQ(wyqiFloodFill_4Con_32f_C1IR(img, 7, {2, 2}, {9, 9}, 1, &r, buf), ErrStep);
  EXPECT_EQ(wyqiFloodFill_4Con_32f_C1IR(img, 10, {2, 2}, {9, 9}, 1, &r, buf), ErrStepAlign);
  EXPECT_EQ(wyqiFloodFill_4Con_32s_C1IR(reinterpret_cast<Wyq32s*>(img), 10, {2, 2}, {9, 9}, 1, &r, buf),
            ErrStepAlign);
  EXPECT_EQ(wyqiFloodFill_8Con_16u_C3IR(reinterpret_cast<Wyq16u*>(img), 11, {1, 2}, {9, 9}, nullptr, &r, buf),
            ErrNullPointer);
  const Wyq16u u3[3] = {1, 1, 1};
  EXPECT_EQ(wyqiFloodFill_8Con_16u_C3IR(reinterpret_cast<Wyq16u*>(img), 11, {2, 2}, {9, 9}, u3, &r, buf), ErrStep);
  EXPECT_EQ(wyqiFloodFill_8Con_16u_C3IR(reinterpret_cast<Wyq16u*>(img), 13, {2, 2}, {9, 9}, u3, &r, buf),
            ErrStepAlign);
  EXPECT_EQ(wyqiFloodFill_Grad4Con_8u_C1IR(reinterpret_cast<Wyq8u*>(img), 3, {3, 2}, {0, 2}, 1, 0, 0, &r, buf),
            ErrOutOfRange);
  EXPECT_EQ(wyqiFloodFill_Range4Con_8u_C1IR(reinterpret_cast<Wyq8u*>(img), 3, {3, 2}, {-1, 0}, 1, 0, 0, &r, buf),
            ErrOutOfRange);
  // The gradient's delta check comes after the seed check.
  EXPECT_EQ(wyqiFloodFill_Grad4Con_32f_C1IR(img, 8, {2, 2}, {2, 0}, 1, -1, 0, &r, buf), ErrOutOfRange);
  EXPECT_EQ(wyqiFloodFill_Range4Con_32f_C1IR(img, 8, {2, 2}, {1, 0}, 0, 0, 0, &r, buf), ErrBadArgument);
  for (float v : img) EXPECT_EQ(v, 0.0f);
  // A step of exactly the row is accepted.
  EXPECT_EQ(wyqiFloodFill_8Con_8u_C3IR(reinterpret_cast<Wyq8u*>(img), 6, {2, 2},{1, 1},
                                       reinterpret_cast<const Wyq8u*>(v3), &r, buf),
            StatusOk);
}

TEST(FloodFill, BuildsAgree) {
  Rng rng(21);
  const int W = 67, H = 31;
  std::vector<Wyq32f> img(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) img[y * W + x] = rng.below(9) == 0 ? NAN : static_cast<float>((x + y) % 9) * 0.25f;
  std::vector<Wyq8u> buf(bufferSize(Kind::Grad, W, H));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFloodFill_Grad8Con_32f_C1IR", img.size() + 12,
                          [&](decltype(&wyqiFloodFill_Grad8Con_32f_C1IR) f, Wyq32f* out) {
                            std::memcpy(out, img.data(), img.size() * 4);
                            return f(out, W * 4, {W, H}, {3, 4}, -1.0f, 0.3f, 0.25f,
                                     reinterpret_cast<FilledRegion*>(out + img.size()), buf.data());
                          }));
  std::vector<Wyq8u> b8(W * H);
  for (auto& v : b8) v = static_cast<Wyq8u>(rng.below(2));
  std::vector<Wyq8u> rb(bufferSize(Kind::Equal, W, H));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFloodFill_Range8Con_8u_C1IR", b8.size() + 48,
                          [&](decltype(&wyqiFloodFill_Range8Con_8u_C1IR) f, Wyq8u* out) {
                            std::memcpy(out, b8.data(), b8.size());
                            FilledRegion r;
                            const StatusCode st = f(out, W, {W, H}, {0, H - 1}, 5, 0, 0, &r, rb.data());
                            std::memcpy(out + b8.size(), &r, sizeof r);
                            return st;
                          }));
}

}  // namespace
}  // namespace wyq::test
