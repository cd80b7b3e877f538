// Integer chamfer transforms against a least-chain-cost reference (relaxation to the fixed point over the
// mask steps, chains inside the region, capped), and the worked values of the metric model.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

using Img = std::vector<Wyq8u>;

// Least sum over chains of steps: orthogonal a, diagonal b, knight c (c < 0: no knight steps).
std::vector<int> leastChain(const Img& src, int w, int h, int64_t a, int64_t b, int64_t c, int cap) {
  // A quarter of the int64 range stands for "not reached": adding a step cost of up to INT32_MAX
  // to it cannot overflow, and the sum is never below it, so an unreached neighbour never lowers a
  // pixel.
  const int64_t inf = INT64_MAX / 4;
  std::vector<int64_t> d(w * h);
  for (int i = 0; i < w * h; ++i) d[i] = src[i] ? inf : 0;
  struct Step { int dx, dy; int64_t cost; };
  std::vector<Step> steps;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      // The squared length sorts the offsets: 1 is orthogonal, 2 diagonal, 5 a knight step. The
      // offset 0 and the lengths 4 and 8 get no entry; (2, 0) is already two orthogonal steps and
      // (2, 2) two diagonal ones.
      const int s = dx * dx + dy * dy;
      if (s == 1) steps.push_back({dx, dy, a});
      if (s == 2) steps.push_back({dx, dy, b});
      if (s == 5 && c > 0) steps.push_back({dx, dy, c});
    }
  // Updates go in place, so one sweep may carry a value over many pixels; the scan order changes
  // the number of sweeps but not the result. With costs of at least 1 the values only fall and
  // stay at 0 or above, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (const Step& s : steps) {
          const int nx = x + s.dx, ny = y + s.dy;
          // A chain may not leave the region, even if it would come back: this matters near
          // borders when detours over diagonal or knight steps are cheaper than a straight step.
          if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
          const int64_t v = d[ny * w + nx] + s.cost;
          if (v < d[y * w + x]) d[y * w + x] = v, changed = true;
        }
  }
  std::vector<int> out(w * h);
  // The cap is applied after the relaxation, on 64-bit sums, so costs near INT32_MAX are still
  // added exactly. Pixels that no zero pixel reaches come out as the cap.
  for (int i = 0; i < w * h; ++i) out[i] = static_cast<int>(d[i] < cap ? d[i] : cap);
  return out;
}

// Runs the transform of the mask size (3 or 5) into 16u and 8u maps, and in place, into sentinel images;
// expects the 8u results to be the 16u ones capped and returns the 16u map.
std::vector<int> run(const Img& src, int w, int h, const int32_t* m, int size) {
  // The in-place image needs its own copy of the source, because that call overwrites its input
  // while s must still feed the two other calls.
  SentinelImage<Wyq8u> s(w, h, 3), d8(w, h, 5), ip(w, h, 1);
  SentinelImage<Wyq16u> d16(w, h, 6);
  for (int y = 0; y < h; ++y) std::memcpy(s.row(y), &src[y * w], w), std::memcpy(ip.row(y), &src[y * w], w);
  // The 3x3 and 5x5 functions share one signature, so a pointer can pick between them. For size 3
  // callers may pass an array of two metrics, for size 5 it must hold three.
  auto f16 = size == 3 ? wyqiDistanceTransform_3x3_8u16u_C1R : wyqiDistanceTransform_5x5_8u16u_C1R;
  auto f8 = size == 3 ? wyqiDistanceTransform_3x3_8u_C1R : wyqiDistanceTransform_5x5_8u_C1R;
  auto fi = size == 3 ? wyqiDistanceTransform_3x3_8u_C1IR : wyqiDistanceTransform_5x5_8u_C1IR;
  EXPECT_EQ(f16(s.data(), s.step(), d16.data(), d16.step(), {w, h}, m), StatusOk);
  EXPECT_EQ(f8(s.data(), s.step(), d8.data(), d8.step(), {w, h}, m), StatusOk);
  EXPECT_EQ(fi(ip.data(), ip.step(), {w, h}, m), StatusOk);
  // Looked at after all three calls, so a stray write by any of them shows up here; s is included
  // although it is only a source.
  EXPECT_TRUE(s.intact() && d8.intact() && d16.intact() && ip.intact());
  std::vector<int> out(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      out[y * w + x] = d16.row(y)[x];
      // A 16u distance of 300 must appear as 255 in both 8u results, not wrapped to 44.
      const int capped = out[y * w + x] < 255 ? out[y * w + x] : 255;
      // These are EXPECT and not ASSERT checks because a fatal assertion needs a function
      // returning void, and this one returns the map.
      EXPECT_EQ(d8.row(y)[x], capped) << size << "x" << size << " at " << x << "," << y;
      EXPECT_EQ(ip.row(y)[x], capped) << "in place at " << x << "," << y;
    }
  return out;
}

Img randomImage(Rng& rng, int w, int h) {
  Img src(w * h);
  // Between 1 and 30 percent of the pixels are zero, drawn anew for each image. Small images often
  // get no zero pixel at all, which makes the expected map 65535 throughout.
  const uint64_t density = 1 + rng.below(30);
  // Non-zero pixels take values from 1 to 255, since the transform may depend only on zero against
  // non-zero, not on the value.
  for (auto& v : src) v = rng.below(100) < density ? 0 : static_cast<Wyq8u>(1 + rng.below(255));
  return src;
}

// All 64 regions up to 8 x 8, where borders dominate, then nine wider widths at heights 5 and 9:
// 82 sizes in total.
std::vector<std::pair<int, int>> sizes() {
  std::vector<std::pair<int, int>> s;
  for (int h = 1; h <= 8; ++h)
    for (int w = 1; w <= 8; ++w) s.push_back({w, h});
  for (int w : {15, 16, 17, 18, 19, 24, 25, 33, 64}) s.push_back({w, 5}), s.push_back({w, 9});
  return s;
}

TEST(ChamferDistanceTransform, ThreeByThreeIsLeastChainCost) {
  Rng rng(41);
  // Besides ordinary metrics the table has diagonals cheaper than a straight step (3, 1),
  // diagonals dearer than two straight steps (2, 9), steps that alone pass the 8u cap (256, 256),
  // and INT32_MAX, where a sum of two steps no longer fits 32 bits.
  const int32_t metrics[][2] = {{1, 1}, {1, 2}, {2, 3}, {3, 1}, {5, 2}, {2, 9}, {255, 300}, {256, 256},
                                {100, 255}, {INT32_MAX, INT32_MAX}, {1, INT32_MAX}, {INT32_MAX, 1}};
  for (auto [w, h] : sizes())
    for (const auto& m : metrics) {
      const Img src = randomImage(rng, w, h);
      // A negative c drops the knight steps from the reference, leaving the eight neighbours of
      // the 3x3 mask. The cap 65535 is the largest 16u value; the 8u results are compared inside
      // run.
      ASSERT_EQ(run(src, w, h, m, 3), leastChain(src, w, h, m[0], m[1], -1, 65535))
          << w << "x" << h << " metrics " << m[0] << "," << m[1];
    }
}

// The 3x3 transforms work rows in vector lanes between the edge columns: every width up to two 8u vectors
// of the widest build and a tail, with the source, the destinations and the in-place image each flush
// against a no-access page after their end and before their start.
TEST(ChamferDistanceTransform, ThreeByThreeAtEveryWidthAgainstGuardPages) {
  Rng rng(44);
  const int32_t metrics[][2] = {{1, 1}, {1, 2}, {2, 3}, {100, 255}, {3, 1}};
  // One arena per buffer, so that source, both destinations and the in-place image each have a
  // guard page of their own.
  GuardedArena srcArena, d8Arena, d16Arena, ipArena;
  // Widths 1 to 67: two vectors of 32 bytes and a tail of up to three pixels.
  for (int w = 1; w <= 2 * 32 + 3; ++w)
    for (int h : {1, 2, 7})
      for (Guard side : {Guard::After, Guard::Before}) {
        const Img src = randomImage(rng, w, h);
        const Wyq8u* s = srcArena.place(src, side);
        Wyq8u* d8 = d8Arena.room<Wyq8u>(src.size(), side);
        Wyq16u* d16 = d16Arena.room<Wyq16u>(src.size(), side);
        Wyq8u* ip = ipArena.room<Wyq8u>(src.size(), side);
        guardNote("3x3 chamfer %dx%d side %d", w, h, static_cast<int>(side));
        for (const auto& m : metrics) {
          // Copied again for each metric pair, because the in-place call of the previous round has
          // replaced the pixels with distances.
          std::memcpy(ip, src.data(), src.size());
          // Steps count bytes: w for 8u and 2 * w for 16u. The rows are packed without padding, so
          // an access past the end of the last row, or before the first, has no slack to land in.
          ASSERT_EQ(wyqiDistanceTransform_3x3_8u16u_C1R(s, w, d16, 2 * w, {w, h}, m), StatusOk);
          ASSERT_EQ(wyqiDistanceTransform_3x3_8u_C1R(s, w, d8, w, {w, h}, m), StatusOk);
          ASSERT_EQ(wyqiDistanceTransform_3x3_8u_C1IR(ip, w, {w, h}, m), StatusOk);
          // One reference serves all three results; the 8u ones are compared with it after capping
          // at 255.
          const std::vector<int> want = leastChain(src, w, h, m[0], m[1], -1, 65535);
          for (int i = 0; i < w * h; ++i) {
            const int capped = want[i] < 255 ? want[i] : 255;
            ASSERT_EQ(d16[i], want[i]) << w << "x" << h << " metrics " << m[0] << "," << m[1] << " at " << i;
            ASSERT_EQ(d8[i], capped) << w << "x" << h << " metrics " << m[0] << "," << m[1] << " at " << i;
            ASSERT_EQ(ip[i], capped) << w << "x" << h << " in place, metrics " << m[0] << "," << m[1] << " at " << i;
          }
        }
      }
}

// 5x5 wherever the passes give the least chain cost: regular metrics, hand-overs to 3x3, small regions
// (any metrics) and irregular metrics with 2c >= min(b, 2a).
TEST(ChamferDistanceTransform, FiveByFiveIsLeastChainCost) {
  Rng rng(42);
  // Each row satisfies the condition above: for 221 / 181 / 165, 2c = 330 is not below min(181,
  // 442) = 181. In 1 / 5 / 3 a diagonal costs more than two straight steps, so the cheapest chain
  // avoids it.
  const int32_t metrics[][3] = {{5, 7, 11}, {1, 1, 2}, {1, 2, 3}, {2, 3, 4}, {2, 9, 5}, {3, 4, 5}, {1, 5, 3},
                                {300, 400, 650}, {221, 181, 165}, {255, 256, 400}, {4, 3, 5},
                                {INT32_MAX, INT32_MAX, INT32_MAX}, {7, 5, 6}};
  for (auto [w, h] : sizes())
    for (const auto& m : metrics) {
      const Img src = randomImage(rng, w, h);
      ASSERT_EQ(run(src, w, h, m, 5), leastChain(src, w, h, m[0], m[1], m[2], 65535))
          << w << "x" << h << " metrics " << m[0] << "," << m[1] << "," << m[2];
    }
  // Irregular with 2c < b' is the least chain cost on regions below 4 in either direction.
  for (auto [w, h] : {std::pair{3, 7}, std::pair{9, 2}, std::pair{1, 6}, std::pair{20, 3}}) {
    // Here 2c = 10 is below min(15, 20) = 15, which is why this set is kept out of the table
    // above, whose sizes go beyond these small regions.
    const int32_t m[3] = {10, 15, 5};
    const Img src = randomImage(rng, w, h);
    ASSERT_EQ(run(src, w, h, m, 5), leastChain(src, w, h, 10, 15, 5, 65535)) << w << "x" << h;
  }
}

// One zero pixel at (x, y) in a field of ones, so each distance depends on a single offset and can
// be worked out by hand. The point must lie inside the region.
Img single(int w, int h, int x, int y) {
  Img src(w * h, 1);
  src[y * w + x] = 0;
  return src;
}

TEST(ChamferDistanceTransform, WorkedValues) {
  {  // 3x3 on 7 x 7 around the centre: chessboard, city block, 2 / 3.
    // The corner is three diagonal steps from the centre, giving 3 x 1, 3 x 2 and 3 x 3. With 1 /
    // 2 a diagonal costs the same as two straight steps, hence the city block value 6.
    const int32_t inf[2] = {1, 1}, l1[2] = {1, 2}, m23[2] = {2, 3};
    const Img src = single(7, 7, 3, 3);
    EXPECT_EQ(run(src, 7, 7, inf, 3)[0], 3);
    EXPECT_EQ(run(src, 7, 7, l1, 3)[0], 6);
    const std::vector<int> r = run(src, 7, 7, m23, 3);
    // Index 21 is 3 * 7, the start of the centre row; 48 below is the last pixel.
    EXPECT_EQ(std::vector<int>(r.begin() + 21, r.begin() + 28), (std::vector<int>{6, 4, 2, 0, 2, 4, 6}));
    EXPECT_EQ(r[0], 9);
    EXPECT_EQ(r[48], 9);
  }
  {  // Last-row rule: 3 x 2, zero pixel lower left, a = 3, b = 1.
    // A diagonal is cheaper than a straight step here. The lower right pixel costs 2 by going up
    // and down again over (1, 0), not 6 along its own row, so the last row needs values from the
    // row above it. The upper right pixel is 1 + 3 = 4.
    const int32_t m[2] = {3, 1};
    EXPECT_EQ(run(single(3, 2, 0, 1), 3, 2, m, 3), (std::vector<int>{3, 1, 4, 0, 3, 2}));
  }
  {  // 40-pixel chessboard row above a row whose first pixel alone is 0.
    // From the zero pixel at (0, 1), one diagonal step reaches (1, 0) at cost 1, and each further
    // pixel along the upper row adds 1. The value therefore has to travel the full width of the
    // row.
    const int32_t m[2] = {1, 1};
    const std::vector<int> r = run(single(40, 2, 0, 1), 40, 2, m, 3);
    for (int x = 1; x < 40; ++x) EXPECT_EQ(r[x], x);
    EXPECT_EQ(r[0], 1);
  }
  {  // a = b = 256: every non-zero pixel at the 8u cap, zero pixels 0, also inside one 8-pixel block.
    const int32_t m[2] = {256, 256};
    Img src(24 * 3, 1);
    // Pixel 30 is x = 6 in the second row. Non-zero pixels cost at least 256, whose low byte is 0;
    // the 8u comparison in run would catch such a value wrapping to 0 instead of stopping at 255.
    src[5] = src[30] = 0;
    const std::vector<int> r = run(src, 24, 3, m, 3);
    for (int i = 0; i < 72; ++i) EXPECT_EQ(r[i] == 0, src[i] == 0);
  }
  {  // 5x5, 5 / 7 / 11, on 30 x 30 and 7 x 7.
    const int32_t m[3] = {5, 7, 11};
    const std::vector<int> r = run(single(30, 30, 15, 15), 30, 30, m, 5);
    // Reads the map by offset from the zero pixel at (15, 15); offsets run from -15 to 14 in both
    // directions.
    auto at = [&](int dx, int dy) { return r[(15 + dy) * 30 + 15 + dx]; };
    EXPECT_EQ(at(1, 0), 5);
    EXPECT_EQ(at(0, -1), 5);
    EXPECT_EQ(at(1, 1), 7);
    EXPECT_EQ(at(-1, 2), 11);
    EXPECT_EQ(at(2, -1), 11);
    EXPECT_EQ(at(2, 0), 10);
    // The corner at offset (-15, -15) is 15 diagonals of 7, and no other pixel lies farther, which
    // gives the bound for the loop below.
    EXPECT_EQ(r[0], 105);
    for (int v : r) EXPECT_LE(v, 105);
    const std::vector<int> s = run(single(7, 7, 3, 3), 7, 7, m, 5);
    EXPECT_EQ(std::vector<int>(s.begin() + 21, s.begin() + 28), (std::vector<int>{15, 10, 5, 0, 5, 10, 15}));
    // Offsets from the centre (3, 3): (2, 1) is one knight step, 11, cheaper than 5 + 7; (2, 2)
    // two diagonals, 14; (3, 1) a knight and a straight step, 16; (3, 2) a knight and a diagonal,
    // 18.
    EXPECT_EQ(s[4 * 7 + 5], 11);
    EXPECT_EQ(s[5 * 7 + 5], 14);
    EXPECT_EQ(s[4 * 7 + 6], 16);
    EXPECT_EQ(s[5 * 7 + 6], 18);
    EXPECT_EQ(s[0], 21);
    // In a single row only straight steps fit. Pixels 5 and 6 are both 15, each three steps from
    // its nearer zero pixel, at 2 and at 9.
    Img row(11, 1);
    row[2] = row[9] = 0;
    EXPECT_EQ(run(row, 11, 1, m, 5), (std::vector<int>{10, 5, 0, 5, 10, 15, 15, 10, 5, 0, 5}));
  }
  {  // 5x5, 2 / 3 / 4 (irregular: 2a = c) on 7 x 7.
    const int32_t m[3] = {2, 3, 4};
    const std::vector<int> s = run(single(7, 7, 3, 3), 7, 7, m, 5);
    EXPECT_EQ(std::vector<int>(s.begin() + 21, s.begin() + 28), (std::vector<int>{6, 4, 2, 0, 2, 4, 6}));
    EXPECT_EQ(std::vector<int>(s.begin() + 14, s.begin() + 21), (std::vector<int>{6, 4, 3, 2, 3, 4, 6}));
    EXPECT_EQ(std::vector<int>(s.begin() + 28, s.begin() + 35), (std::vector<int>{6, 4, 3, 2, 3, 4, 6}));
    EXPECT_EQ(s[4 * 7 + 5], 4);
    // Two knight steps, (2, 1) and (1, 2) mirrored, reach the corner for 8; three diagonals would
    // cost 9.
    EXPECT_EQ(s[0], 8);
  }
  {  // 5x5, 10 / 15 / 5 (2c < b'): the three-phase values, not the least chain cost.
    // The zero pixel is (4, 1). In the first row, x = 2 is one knight step away, 5, while x = 4
    // directly above costs a straight step, 10. In the last row, x = 2 is two knight steps, 10.
    const int32_t m[3] = {10, 15, 5};
    const std::vector<int> s = run(single(6, 6, 4, 1), 6, 6, m, 5);
    EXPECT_EQ(std::vector<int>(s.begin(), s.begin() + 6), (std::vector<int>{15, 10, 5, 10, 10, 15}));
    EXPECT_EQ(std::vector<int>(s.begin() + 30, s.end()), (std::vector<int>{20, 15, 10, 15, 10, 15}));
  }
  {  // Hand-over: 1 / 5 / 3 is the four-neighbour 3x3 result with a = 1.
    // A diagonal at 5 costs more than two straight steps and a knight step at 3 equals three of
    // them, so neither lowers a value and both masks must give the same map.
    const int32_t m5[3] = {1, 5, 3}, m3[2] = {1, 5};
    Rng rng(5);
    const Img src = randomImage(rng, 21, 9);
    EXPECT_EQ(run(src, 21, 9, m5, 5), run(src, 21, 9, m3, 3));
  }
  {  // No zero pixel / all zero.
    const int32_t m[3] = {5, 7, 11};
    for (int size : {3, 5}) {
      EXPECT_EQ(run(Img(20, 0), 5, 4, m, size), std::vector<int>(20, 0));
      // Without a zero pixel the 16u map holds its cap, and run requires 255 in the 8u maps. Size
      // 3 uses the first two metrics of m.
      EXPECT_EQ(run(Img(20, 3), 5, 4, m, size), std::vector<int>(20, 65535));
    }
    EXPECT_EQ(run(Img{4}, 1, 1, m, 5), std::vector<int>{65535});
  }
}

TEST(ChamferDistanceTransform, MaskQueries) {
  // The -1 entries show how many values a query writes: two for code 32, three for code 52.
  float f[4] = {-1, -1, -1, -1};
  // Compares bit patterns, so the returned floats must be exactly the nearest ones to the decimal
  // constants.
  auto bits = [](float v) { uint32_t u; std::memcpy(&u, &v, 4); return u; };
  EXPECT_EQ(wyqiGetDistanceTransformMask(32, f), StatusOk);
  EXPECT_EQ(bits(f[0]), bits(0.955f));
  EXPECT_EQ(bits(f[1]), bits(1.3693f));
  EXPECT_EQ(f[2], -1.0f);
  EXPECT_EQ(wyqiGetDistanceTransformMask(52, f), StatusOk);
  EXPECT_EQ(bits(f[0]), bits(1.0f));
  EXPECT_EQ(bits(f[1]), bits(1.4f));
  EXPECT_EQ(bits(f[2]), bits(2.1969f));
  EXPECT_EQ(f[3], -1.0f);
  // Read as ten times the size plus the norm, 33 has a bad norm and 40 a bad size. Code 34 with a
  // null pointer reports the code, so the code is judged before the pointer; -31 is wrong in both
  // digits and reports the norm.
  const struct { int32_t code; bool null; StatusCode want; } codes[] = {
      {33, false, ErrBadArgument}, {40, false, ErrSize}, {-30, false, ErrSize}, {-31, false, ErrBadArgument},
      {31, true, ErrNullPointer}, {34, true, ErrBadArgument}, {50, false, StatusOk}, {31, false, StatusOk}};
  for (const auto& c : codes) {
    float g[3] = {-1, -1, -1};
    EXPECT_EQ(wyqiGetDistanceTransformMask(c.code, c.null ? nullptr : g), c.want) << c.code;
    if (c.want != StatusOk) EXPECT_EQ(g[0], -1.0f) << c.code;
  }
  EXPECT_EQ(wyqiGetDistanceTransformMask_32f(3, 1, f), StatusOk);
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(f[1], 2.0f);
  // A -1 in the third place means the entry must stay as it was: size 3 has two metrics.
  const struct { int32_t size, norm; int32_t want[3]; } table[] = {
      {3, 0, {1, 1, -1}}, {3, 1, {1, 2, -1}}, {3, 2, {2, 3, -1}},
      {5, 0, {1, 1, 2}}, {5, 1, {1, 2, 3}}, {5, 2, {5, 7, 11}}};
  for (const auto& t : table) {
    int32_t m[3] = {-1, -1, -1};
    EXPECT_EQ(wyqiGetDistanceTransformMask_32s(t.size, t.norm, m), StatusOk);
    EXPECT_EQ(std::vector<int32_t>(m, m + 3), std::vector<int32_t>(t.want, t.want + 3)) << t.size << t.norm;
  }
  int32_t m[3] = {-1, -1, -1};
  EXPECT_EQ(wyqiGetDistanceTransformMask_32s(3, 3, m), ErrBadArgument);
  EXPECT_EQ(wyqiGetDistanceTransformMask_32s(4, 0, m), ErrSize);
  EXPECT_EQ(wyqiGetDistanceTransformMask_32s(3, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(m[0], -1);
}

// Most calls break several rules at once, and the expected status names the one that must win:
// null pointer, then size, step, step alignment and last the coefficients. Reordering the checks
// in the library fails here.
TEST(ChamferDistanceTransform, ErrorsInCheckOrder) {
  Wyq8u s[64] = {1};
  Wyq8u d8[64] = {};
  Wyq16u d16[64] = {};
  const int32_t ok3[3] = {1, 1, 2}, zero[3] = {0, 1, 1}, zeroC[3] = {1, 1, 0};
  auto f16 = wyqiDistanceTransform_3x3_8u16u_C1R;
  auto g16 = wyqiDistanceTransform_5x5_8u16u_C1R;
  EXPECT_EQ(f16(s, 4, d16, 8, {4, 4}, nullptr), ErrNullPointer);
  EXPECT_EQ(f16(nullptr, 4, d16, 8, {0, 4}, ok3), ErrNullPointer);
  EXPECT_EQ(f16(s, 4, nullptr, 8, {4, 4}, zero), ErrNullPointer);
  EXPECT_EQ(f16(s, 3, d16, 7, {4, 0}, zero), ErrSize);
  EXPECT_EQ(f16(s, 3, d16, 8, {4, 4}, zero), ErrStep);
  // Step 7 is both too short for four 16u pixels and odd; the length is reported first. Step 9 is
  // long enough and fails only on alignment.
  EXPECT_EQ(f16(s, 4, d16, 7, {4, 4}, zero), ErrStep);
  EXPECT_EQ(f16(s, 4, d16, 9, {4, 4}, zero), ErrStepAlign);
  EXPECT_EQ(f16(s, 4, d16, 8, {4, 4}, zero), ErrCoefficients);
  EXPECT_EQ(g16(s, 4, d16, 8, {4, 4}, zeroC), ErrCoefficients);
  EXPECT_EQ(g16(s, 4, d16, 9, {4, 4}, zeroC), ErrStepAlign);
  EXPECT_EQ(f16(s, 4, d16, 8, {4, 4}, zeroC), StatusOk);  // 3x3 reads two metrics only
  // The one successful 16u call writes 4 x 4 pixels with a step of 8 bytes, elements 0 to 15. The
  // remaining elements must still hold their initial zeros after all calls.
  for (int i = 16; i < 64; ++i) EXPECT_EQ(d16[i], 0);
  for (auto f8 : {wyqiDistanceTransform_3x3_8u_C1R, wyqiDistanceTransform_5x5_8u_C1R}) {
    EXPECT_EQ(f8(s, 4, d8, 4, {4, 4}, nullptr), ErrNullPointer);
    EXPECT_EQ(f8(s, 4, d8, 4, {-1, 4}, ok3), ErrSize);
    EXPECT_EQ(f8(s, 4, d8, 3, {4, 4}, ok3), ErrStep);
    EXPECT_EQ(f8(s, 4, d8, 4, {4, 4}, zero), ErrCoefficients);
    EXPECT_EQ(f8(s, 4, d8, 5, {4, 3}, ok3), StatusOk);  // no alignment rule for 8u
  }
  EXPECT_EQ(wyqiDistanceTransform_5x5_8u_C1R(s, 4, d8, 4, {4, 4}, zeroC), ErrCoefficients);
  EXPECT_EQ(wyqiDistanceTransform_3x3_8u_C1IR(nullptr, 4, {4, 4}, ok3), ErrNullPointer);
  EXPECT_EQ(wyqiDistanceTransform_5x5_8u_C1IR(s, 3, {4, 4}, ok3), ErrStep);
}

TEST(ChamferDistanceTransform, BuildsAgree) {
  Rng rng(43);
  const int w = 37, h = 11;
  const Img src = randomImage(rng, w, h);
  // No reference is computed here, so 10 / 15 / 5 can be run on a region where the least chain
  // cost does not apply. The 3x3 call takes the first two values of each set.
  const int32_t sets[][3] = {{5, 7, 11}, {2, 3, 4}, {10, 15, 5}, {3, 1, 9}};
  for (const auto& m : sets) {
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiDistanceTransform_5x5_8u16u_C1R", src.size(),
                            [&](decltype(&wyqiDistanceTransform_5x5_8u16u_C1R) f, Wyq16u* out) {
                              return f(src.data(), w, out, 2 * w, {w, h}, m);
                            }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiDistanceTransform_3x3_8u_C1R", src.size(),
                            [&](decltype(&wyqiDistanceTransform_3x3_8u_C1R) f, Wyq8u* out) {
                              return f(src.data(), w, out, w, {w, h}, m);
                            }));
  }
}

}  // namespace
}  // namespace wyq::test
