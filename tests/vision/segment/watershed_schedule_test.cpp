// The level-flooding watersheds (8u, 8u16u, 32f16u; every norm) against plain models of their pass
// schedule (schedule_ref.h): reliefs that rise away from three and from four seeds, random reliefs of few
// levels at every small shape, a worked case of a pixel nearer one seed that the schedule gives to another,
// and work buffers of exactly the reported size against a guard page at every address modulo 64.
//
// "Nearest seed" is not what the level flooding computes on such reliefs. A pixel's cost (8u: level·2^23
// plus the steps since the path last rose; 32f: level, then distance) is the same through every neighbour
// lower than itself, so on a slope every seed whose flood reaches the pixel without passing above it offers
// the same cost: the pixel's own level, distance 0. Any seed beyond a saddle lower than the pixel does. A
// later pass replaces a label only for a strictly smaller cost, so such a pixel keeps the label of the
// first flood that reached it in the pass schedule, and re-reads it from its parent, whose chain leads to
// that seed. The first pass runs downward and seeds each row as it reaches it: above a seed's first row
// only floods from higher seeds arrive, and every pixel of a slope there above the saddle's level keeps
// theirs. The reliefs below show it where the models and the entries agree pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "schedule_ref.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

using schedule::Level32f;
using schedule::Level8u;

// The work maps an entry leaves in its buffer.
struct Out {
  std::vector<int> labels;
  std::vector<int32_t> cost;  // 8u reliefs
  std::vector<uint8_t> state;
  std::vector<float> level;   // 32f reliefs
  std::vector<int32_t> dist;
};

// Relief, markers and the work buffer each end against a guard page; the buffer has exactly the reported
// size. wide: 16u labels.
Out run8u(const std::vector<uint8_t>& relief, const std::vector<int>& mk, int w, int h, int norm, bool wide,
          int flags = 2) {
  GuardedImage<Wyq8u> s(w, h, w, Guard::After);
  for (int y = 0; y < h; ++y) std::memcpy(s.row(y), &relief[y * w], w);
  int32_t n = 0;
  EXPECT_EQ((wide ? wyqiSegmentWatershedGetBufferSize_8u16u_C1R : wyqiSegmentWatershedGetBufferSize_8u_C1R)({w, h}, &n),
            StatusOk);
  GuardedBuffer<Wyq8u> buf(n, Guard::After);
  Out o;
  o.labels.resize(w * h);
  if (wide) {
    GuardedImage<Wyq16u> m(w, h, 2 * w, Guard::After);
    for (int i = 0; i < w * h; ++i) m.row(i / w)[i % w] = static_cast<Wyq16u>(mk[i]);
    EXPECT_EQ(wyqiSegmentWatershed_8u16u_C1IR(s.data(), w, m.data(), 2 * w, {w, h}, norm, flags, buf.data()), StatusOk);
    for (int i = 0; i < w * h; ++i) o.labels[i] = m.row(i / w)[i % w];
  } else {
    GuardedImage<Wyq8u> m(w, h, w, Guard::After);
    for (int i = 0; i < w * h; ++i) m.row(i / w)[i % w] = static_cast<Wyq8u>(mk[i]);
    EXPECT_EQ(wyqiSegmentWatershed_8u_C1IR(s.data(), w, m.data(), w, {w, h}, norm, flags, buf.data()), StatusOk);
    for (int i = 0; i < w * h; ++i) o.labels[i] = m.row(i / w)[i % w];
  }
  const uintptr_t a = (reinterpret_cast<uintptr_t>(buf.data()) + 31) & ~uintptr_t{31};
  const int W32 = (w + 31) / 32 * 32;
  o.cost.resize(w * h);
  o.state.resize(w * h);
  for (int i = 0; i < w * h; ++i) {
    const size_t at = size_t(i / w) * W32 + i % w;
    std::memcpy(&o.cost[i], reinterpret_cast<const uint8_t*>(a) + 4 * at, 4);
    o.state[i] = reinterpret_cast<const uint8_t*>(a)[4 * size_t(W32) * h + at];
  }
  return o;
}

Out run32f(const std::vector<float>& relief, const std::vector<int>& mk, int w, int h, int norm, int flags = 2) {
  GuardedImage<Wyq32f> s(w, h, 4 * w, Guard::After);
  GuardedImage<Wyq16u> m(w, h, 2 * w, Guard::After);
  for (int i = 0; i < w * h; ++i) s.row(i / w)[i % w] = relief[i], m.row(i / w)[i % w] = static_cast<Wyq16u>(mk[i]);
  int32_t n = 0;
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_32f16u_C1R({w, h}, &n), StatusOk);
  GuardedBuffer<Wyq8u> buf(n, Guard::After);
  EXPECT_EQ(wyqiSegmentWatershed_32f16u_C1IR(s.data(), 4 * w, m.data(), 2 * w, {w, h}, norm, flags, buf.data()),
            StatusOk);
  Out o;
  o.labels.resize(w * h);
  o.level.resize(w * h);
  o.dist.resize(w * h);
  const uint8_t* a =
      reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(buf.data()) + 63) & ~uintptr_t{63});
  const size_t K = (w + 3) / 4 * 4;
  for (int i = 0; i < w * h; ++i) {
    o.labels[i] = m.row(i / w)[i % w];
    const size_t at = size_t(i / w) * K + i % w;
    std::memcpy(&o.level[i], a + 4 * at, 4);
    std::memcpy(&o.dist[i], a + 4 * K * h + 4 * at, 4);
  }
  return o;
}

// Every entry and norm against the models: labels and work maps pixel for pixel (r8 for the 8u reliefs,
// r32 for the 32f one).
void agree(const std::vector<uint8_t>& r8, const std::vector<float>& r32, const std::vector<int>& mk, int w, int h,
           const char* what) {
  for (int norm = 0; norm < 4; ++norm) {
    for (bool wide : {false, true}) {
      Level8u ref(r8, mk, w, h, norm, wide);
      ref.run();
      const Out o = run8u(r8, mk, w, h, norm, wide);
      for (int i = 0; i < w * h; ++i) {
        ASSERT_EQ(o.labels[i], ref.label[i]) << what << (wide ? " 8u16u" : " 8u") << " norm " << norm << " at ("
                                             << i % w << ", " << i / w << ")";
        ASSERT_EQ(o.cost[i], ref.cost[i]) << what << " cost, norm " << norm << " at " << i % w << ", " << i / w;
      }
    }
    Level32f ref(r32, mk, w, h, norm);
    ref.run();
    const Out o = run32f(r32, mk, w, h, norm);
    for (int i = 0; i < w * h; ++i) {
      ASSERT_EQ(o.labels[i], ref.label[i]) << what << " 32f16u norm " << norm << " at (" << i % w << ", " << i / w
                                           << ")";
      ASSERT_EQ(Level32f::bits(o.level[i]), Level32f::bits(ref.level[i])) << what << " level at " << i;
      ASSERT_EQ(o.dist[i], ref.dist[i]) << what << " distance, norm " << norm << " at " << i % w << ", " << i / w;
    }
  }
}

struct Seeds {
  std::vector<int> x, y;
};

// min(250, f·d), d the distance to the nearest seed, and 3 × 3 marker blocks labelled 1, 2, ... at the seeds.
void coneRelief(const Seeds& s, int w, int h, std::vector<uint8_t>* r8, std::vector<float>* r32, std::vector<int>* mk,
                double saddle = 0) {
  r8->assign(w * h, 0);
  r32->assign(w * h, 0);
  mk->assign(w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double d = 1e9;
      for (size_t k = 0; k < s.x.size(); ++k) d = std::min(d, std::hypot(x - s.x[k], y - s.y[k]));
      // A saddle term: lower along one diagonal of the image centre, higher along the other.
      const double t = saddle * (double(x - w / 2) * (y - h / 2)) / (w * h / 16.0);
      (*r8)[y * w + x] = static_cast<uint8_t>(std::clamp(4.0 * d + t, 0.0, 250.0));
      (*r32)[y * w + x] = static_cast<float>(std::clamp(4.25 * d + t, 0.0, 250.0));
    }
  for (size_t k = 0; k < s.x.size(); ++k)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) (*mk)[(s.y[k] + dy) * w + s.x[k] + dx] = static_cast<int>(k + 1);
}

TEST(WatershedSchedule, ReliefsRisingFromTheSeeds) {
  std::vector<uint8_t> r8;
  std::vector<float> r32;
  std::vector<int> mk;
  coneRelief({{12, 50, 30}, {10, 14, 38}}, 64, 48, &r8, &r32, &mk);
  agree(r8, r32, mk, 64, 48, "three seeds");
  coneRelief({{9, 44, 11, 46}, {8, 7, 33, 35}}, 56, 42, &r8, &r32, &mk, 20);
  agree(r8, r32, mk, 56, 42, "four seeds and a saddle");
}

// Few levels make plateaus and ties everywhere; widths and heights 1, 2 and 3 take the single-pixel and
// first/last positions of every kernel, widths 31 to 97 every end of the check passes' 32-pixel masks, 130
// and 259 the ends of the 128-pixel chunks in which the sweeps take the previous row's candidates.
TEST(WatershedSchedule, RandomReliefsAtSmallShapes) {
  Rng rng(133);
  const std::pair<int, int> shapes[] = {{1, 1},  {1, 7},  {7, 1},  {2, 2},  {2, 9},   {9, 2},  {3, 3},
                                        {3, 11}, {11, 3}, {17, 13}, {33, 9}, {40, 23}, {31, 6}, {32, 5},
                                        {64, 4}, {65, 5}, {97, 4},  {130, 4}, {259, 3}};
  for (auto [w, h] : shapes)
    for (int levels : {1, 3, 40})
      for (int rep = 0; rep < 3; ++rep) {
        std::vector<uint8_t> r8(w * h);
        std::vector<float> r32(w * h);
        std::vector<int> mk(w * h, 0);
        for (int i = 0; i < w * h; ++i) {
          r8[i] = static_cast<uint8_t>(rng.below(levels) * (200 / levels));
          r32[i] = float(r8[i]) * 0.5f;
        }
        const int seeds = 1 + static_cast<int>(rng.below(4));
        for (int k = 0; k < seeds; ++k) mk[rng.below(w * h)] = 1 + k;
        agree(r8, r32, mk, w, h, "random");
      }
}

// A relief of three levels on which one label hangs on the order of the diagonals in the upward check
// pass with 8 neighbours (lower right before lower left, where the set pass tries lower left first).
TEST(WatershedSchedule, DiagonalOrderOfTheUpwardCheckPass) {
  const int w = 10, h = 5;
  const int levels[w * h] = {1, 1, 1, 0, 2, 1, 2, 2, 2, 1,  //
                             1, 1, 2, 1, 1, 0, 2, 1, 2, 2,  //
                             0, 0, 0, 1, 0, 0, 2, 2, 0, 1,  //
                             2, 0, 1, 0, 0, 1, 0, 0, 1, 0,  //
                             0, 2, 0, 0, 2, 2, 2, 1, 2, 2};
  std::vector<uint8_t> r8(w * h);
  std::vector<float> r32(w * h);
  std::vector<int> mk(w * h, 0);
  for (int i = 0; i < w * h; ++i) r8[i] = static_cast<uint8_t>(50 * levels[i]), r32[i] = r8[i];
  mk[0] = 3, mk[2] = 4, mk[3 * w + 9] = 1, mk[4 * w] = 5, mk[4 * w + 6] = 2;
  agree(r8, r32, mk, w, h, "three levels");
}

// The worked case, on the three-seed relief above (L∞ and L2, 8u and 16u labels): pixel p = (8, 35), level
// 88, lies 22.2 from seed 3 at (30, 38) and 25.3 from seed 1 at (12, 10), yet ends with label 1.
// - The first pass (downward, each row seeded as it is reached) sweeps row 35 before seed 3's rows 37 to 39
//   exist. Its candidates for p are left, upper left, above and upper right; the upper right (9, 34), level
//   85, is the cheapest, and p takes label 1, direction NE and cost max(85·2^23 + 1, 88·2^23) = 88·2^23.
// - 88·2^23 is the least cost a pixel of level 88 can hold: every candidate is capped at level·2^23 from
//   below. The set and check passes replace a cost only by a strictly smaller one, so p never takes another
//   candidate; seed 3's flood, arriving through the right neighbour (9, 35) of level 84, offers exactly
//   max(84·2^23 + 1, 88·2^23) = 88·2^23.
// - Without a cheaper candidate p re-reads its parent's label. Its parents, (9, 34), (10, 33), ... (14, 29)
//   on seed 3's side, then (13, 28) on seed 1's, ... down to seed 1, each step to a strictly lower level,
//   hold their own level·2^23 too and keep label 1 for the same reason.
// So p and the pixels whose parents lead through such a chain keep the label of the flood that reached
// them first: a tie of the cost, which the definition breaks by the pass order and not by distance.
TEST(WatershedSchedule, APixelNearerOneSeedKeepsTheFloodThatReachedItFirst) {
  const int w = 64, h = 48;
  std::vector<uint8_t> r8;
  std::vector<float> r32;
  std::vector<int> mk;
  const Seeds seeds{{12, 50, 30}, {10, 14, 38}};
  coneRelief(seeds, w, h, &r8, &r32, &mk);
  auto nearest = [&](int x, int y) {
    int who = 0;
    for (int k = 1; k < 3; ++k)
      if (std::hypot(x - seeds.x[k], y - seeds.y[k]) < std::hypot(x - seeds.x[who], y - seeds.y[who])) who = k;
    return who + 1;
  };
  const int px = 8, py = 35;
  ASSERT_EQ(nearest(px, py), 3);
  ASSERT_EQ(r8[py * w + px], 88);
  for (bool wide : {false, true})
    for (int norm : {0, 2}) {
      const Out o = run8u(r8, mk, w, h, norm, wide);
      EXPECT_EQ(o.labels[py * w + px], 1);
      EXPECT_EQ(o.cost[py * w + px], 88 << 23);
      EXPECT_EQ(o.labels[py * w + px + 1], 3);
      EXPECT_EQ(o.cost[py * w + px + 1], 84 << 23);
      // The parent chain: every pixel at its own level·2^23 with label 1, every step lower, one step across
      // from seed 3's side to seed 1's.
      int x = px, y = py, crossings = 0, steps = 0;
      while (o.state[y * w + x] != schedule::Seed) {
        const int i = y * w + x, s = o.state[i];
        ASSERT_EQ(o.cost[i], int32_t(r8[i]) << 23) << x << ", " << y;
        ASSERT_EQ(o.labels[i], 1) << x << ", " << y;
        const int nx = x + schedule::kDirDx[s], ny = y + schedule::kDirDy[s];
        ASSERT_LT(r8[ny * w + nx], r8[i]) << x << ", " << y;
        if (nearest(x, y) == 3 && nearest(nx, ny) == 1) ++crossings;
        x = nx, y = ny;
        ASSERT_LT(++steps, 100);
      }
      EXPECT_EQ(mk[y * w + x], 1) << "the chain ends at seed 1";
      EXPECT_EQ(crossings, 1);
    }
}

// Flat rows without a seed, long enough that the unreached costs saturate at 2^31 - 1 (fast marching: 45
// to 64 a step from 0x7FC00000, a saturated pair giving 2^31 - 19; L2: 11 a step, past 381 300): the
// passes then compare saturated candidates of the same row and of the row above or below, and the tie
// rules alone decide the directions and the costs the entries leave. Both label types; states too.
TEST(WatershedSchedule, SaturatedCostsKeepTheTieOrder) {
  const struct {
    int norm, w;
  } cases[] = {{3, 100000}, {2, 400000}};
  for (const auto& c : cases)
    for (bool wide : {false, true}) {
      const int w = c.w, h = 2;
      const std::vector<uint8_t> r8(size_t(w) * h, 0);
      const std::vector<int> mk(size_t(w) * h, 0);
      Level8u ref(r8, mk, w, h, c.norm, wide);
      ref.run();
      const auto near = std::count_if(ref.cost.begin(), ref.cost.end(), [](int32_t v) { return v > INT32_MAX - 64; });
      ASSERT_GT(near, 1000) << "norm " << c.norm << ": no saturation";
      const Out o = run8u(r8, mk, w, h, c.norm, wide);
      for (int i = 0; i < w * h; ++i) {
        ASSERT_EQ(o.labels[i], 0) << "norm " << c.norm << " at " << i % w << ", " << i / w;
        ASSERT_EQ(o.cost[i], ref.cost[i]) << "norm " << c.norm << (wide ? " 16u" : " 8u") << " cost at " << i % w
                                          << ", " << i / w;
        ASSERT_EQ(o.state[i], ref.state[i]) << "norm " << c.norm << (wide ? " 16u" : " 8u") << " state at " << i % w
                                            << ", " << i / w;
      }
    }
}

// Work buffers of exactly the reported size, the last byte against a guard page and the first at every
// address modulo 64 (the region height picks the residue), every entry and norm against the models.
TEST(WatershedSchedule, BuffersAtEveryOffsetUnderAGuardPage) {
  Rng rng(64);
  const int w = 5;
  for (int entry = 0; entry < 3; ++entry) {
    std::vector<bool> seen(64, false);
    int found = 0;
    for (int h = 2; found < 64 && h < 400; ++h) {
      int32_t n = 0;
      if (entry == 0) wyqiSegmentWatershedGetBufferSize_8u_C1R({w, h}, &n);
      if (entry == 1) wyqiSegmentWatershedGetBufferSize_8u16u_C1R({w, h}, &n);
      if (entry == 2) wyqiSegmentWatershedGetBufferSize_32f16u_C1R({w, h}, &n);
      const int residue = static_cast<int>((64 - n % 64) % 64);  // the buffer starts at pageEnd - n
      if (seen[residue]) continue;
      seen[residue] = true;
      ++found;
      std::vector<uint8_t> r8(w * h);
      std::vector<float> r32(w * h);
      std::vector<int> mk(w * h, 0);
      for (int i = 0; i < w * h; ++i) r8[i] = static_cast<uint8_t>(rng.below(6) * 30), r32[i] = r8[i];
      mk[rng.below(w * h)] = 1;
      mk[rng.below(w * h)] = 2;
      const int norm = static_cast<int>(rng.below(4));
      if (entry < 2) {
        Level8u ref(r8, mk, w, h, norm, entry == 1);
        ref.run();
        ASSERT_EQ(run8u(r8, mk, w, h, norm, entry == 1).labels, ref.label) << "entry " << entry << " h " << h;
      } else {
        Level32f ref(r32, mk, w, h, norm);
        ref.run();
        ASSERT_EQ(run32f(r32, mk, w, h, norm).labels, ref.label) << "h " << h;
      }
    }
    EXPECT_EQ(found, 64) << "entry " << entry;
  }
}

}  // namespace
}  // namespace wyq::test
