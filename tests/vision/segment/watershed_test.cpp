// Marker watersheds with 8u and 16u labels through the entries: designed reliefs with known basins, flat
// reliefs against the nearest seed under each norm's distance, the flag and norm table, buffers of exactly
// the reported size, and a long row whose unreached costs would leave the int32 range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <queue>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

const int kDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1}, kDy[8] = {0, 0, -1, 1, -1, -1, 1, 1};

template <class L>
struct Ws;
template <>
struct Ws<Wyq8u> {
  static constexpr auto run = wyqiSegmentWatershed_8u_C1IR;
  static constexpr auto size = wyqiSegmentWatershedGetBufferSize_8u_C1R;
  static constexpr Wyq8u kLine = 255;
};
template <>
struct Ws<Wyq16u> {
  static constexpr auto run = wyqiSegmentWatershed_8u16u_C1IR;
  static constexpr auto size = wyqiSegmentWatershedGetBufferSize_8u16u_C1R;
  static constexpr Wyq16u kLine = 65535;
};

// Runs an entry on sentinel-framed images with a buffer of exactly the reported size at offset `off`.
template <class L>
std::vector<L> runWs(const std::vector<Wyq8u>& relief, const std::vector<L>& marker, int w, int h, int norm, int flags,
                     size_t off = 0, StatusCode want = StatusOk) {
  SentinelImage<Wyq8u> s(w, h, 3);
  SentinelImage<L> m(w, h, 4);
  for (int y = 0; y < h; ++y) {
    std::memcpy(s.row(y), &relief[y * w], w);
    std::memcpy(m.row(y), &marker[y * w], w * sizeof(L));
  }
  int32_t n = 0;
  EXPECT_EQ(Ws<L>::size({w, h}, &n), StatusOk);
  SentinelBuffer<Wyq8u> buf(n, off);
  EXPECT_EQ(Ws<L>::run(s.data(), s.step(), m.data(), m.step(), {w, h}, norm, flags, buf.data()), want);
  EXPECT_TRUE(s.intact());
  EXPECT_TRUE(m.intact());
  EXPECT_TRUE(buf.intact());
  std::vector<L> out(w * h);
  for (int y = 0; y < h; ++y) std::memcpy(&out[y * w], m.row(y), w * sizeof(L));
  return out;
}

template <class L>
::testing::AssertionResult noTouchingLabels(const std::vector<L>& g, int w, int h, int nn) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < nn; ++k) {
        const int u = x + kDx[k], v = y + kDy[k];
        if (u < 0 || v < 0 || u >= w || v >= h) continue;
        const L a = g[y * w + x], b = g[v * w + u];
        if (a != Ws<L>::kLine && b != Ws<L>::kLine && a != b)
          return ::testing::AssertionFailure() << "labels " << a << " and " << b << " touch at " << x << "," << y;
      }
  return ::testing::AssertionSuccess();
}

// Valleys of level 0..2 split by ridges of level 200, one or two pixels wide, a seed in each valley.
template <class L>
void valleys() {
  Rng rng(4);
  for (int ridge : {1, 2})
    for (int nv : {2, 3}) {
      const int vw = 9, w = nv * vw + (nv - 1) * ridge, h = 7;
      std::vector<Wyq8u> relief(w * h);
      std::vector<int> basin(w * h, -1);
      for (int i = 0; i < w * h; ++i) {
        const int x = i % w, cell = x / (vw + ridge), in = x % (vw + ridge);
        relief[i] = in < vw ? static_cast<Wyq8u>(rng.below(3)) : 200;
        if (in < vw) basin[i] = cell;
      }
      std::vector<L> mk(w * h, 0);
      for (int v = 0; v < nv; ++v) mk[3 * w + v * (vw + ridge) + 4] = static_cast<L>(10 * (v + 1));
      for (int norm : {0, 1, 2, 3})
        for (int variant : {1, 2})
          for (int lines : {0, 0x40, 0x80}) {
            if (variant == 1 && norm > 1) continue;
            const std::vector<L> g = runWs<L>(relief, mk, w, h, norm, variant | lines, (w + norm + lines) % 64);
            for (int i = 0; i < w * h; ++i) {
              const int x = i % w, in = x % (vw + ridge);
              const bool edge = in == 0 || in == vw - 1;
              if (basin[i] < 0) {
                ASSERT_NE(g[i], 0);
                continue;
              }
              // The queue labels a pixel when it queues it: the line may fall next to a ridge it claimed.
              if (g[i] == Ws<L>::kLine && lines && (variant == 1 && edge)) continue;
              ASSERT_EQ(g[i], 10 * (basin[i] + 1)) << "norm " << norm << " flags " << (variant | lines) << " at " << i;
            }
            if (lines) EXPECT_TRUE(noTouchingLabels(g, w, h, lines == 0x80 ? 8 : 4));
          }
    }
}

TEST(SegmentWatershed, ValleysSplitByRidges) {
  valleys<Wyq8u>();
  valleys<Wyq16u>();
}

// Chamfer distances from a seed over the steps of a norm (0: 1 / 1, 1: 1, 2: 11 / 15). The passes never
// give a pixel of column 0 its label through a diagonal, so those steps are left out.
std::vector<long> chamfer(int w, int h, int sx, int sy, int norm) {
  std::vector<long> d(w * h, 1L << 30);  // beyond every distance of these grids, and within a 32-bit long
  using Item = std::pair<long, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
  d[sy * w + sx] = 0;
  q.push({0, sy * w + sx});
  while (!q.empty()) {
    auto [c, p] = q.top();
    q.pop();
    if (c > d[p]) continue;
    for (int k = 0; k < (norm == 1 ? 4 : 8); ++k) {
      const int u = p % w + kDx[k], v = p / w + kDy[k];
      if (u < 0 || v < 0 || u >= w || v >= h || (k >= 4 && u == 0)) continue;
      const long s = norm == 2 ? (k < 4 ? 11 : 15) : 1;
      if (c + s < d[v * w + u]) d[v * w + u] = c + s, q.push({c + s, v * w + u});
    }
  }
  return d;
}

// On a flat relief each pixel takes its nearest seed where that seed is the only nearest one; seeds keep
// their labels. The fast-marching costs lie between 45 and 64 per unit of city-block distance (an update
// adds 64, less at most 19), so there a seed is surely nearest when 64 times its city-block distance is
// below 45 times every other's.
template <class L>
void flat(uint64_t seed) {
  Rng rng(seed);
  for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 5}, std::pair{3, 4}, std::pair{2, 2},
                      std::pair{29, 17}})
    for (int norm : {0, 1, 2, 3}) {
      std::vector<Wyq8u> relief(w * h, 40);
      std::vector<L> mk(w * h, 0);
      std::vector<int> sx, sy;
      for (int s = 0; s < 3; ++s) {
        const int x = static_cast<int>(rng.below(w)), y = static_cast<int>(rng.below(h));
        if (mk[y * w + x]) continue;
        sx.push_back(x), sy.push_back(y);
        mk[y * w + x] = static_cast<L>(sx.size());
      }
      const std::vector<L> g = runWs<L>(relief, mk, w, h, norm, 2);
      const int dn = w == 1 ? 1 : norm;  // a width of 1 runs the 4-neighbour passes whatever the norm
      std::vector<std::vector<long>> d;
      for (size_t s = 0; s < sx.size(); ++s) d.push_back(chamfer(w, h, sx[s], sy[s], dn == 3 ? 1 : dn));
      for (int i = 0; i < w * h; ++i) {
        double best = 1e30, second = 1e30;
        int who = -1;
        for (size_t s = 0; s < sx.size(); ++s) {
          const double e = double(d[s][i]);
          if (e < best) second = best, best = e, who = static_cast<int>(s);
          else if (e < second) second = e;
        }
        const bool unique = dn == 3 ? 64 * best < 45 * second : best < second;
        if (unique) ASSERT_EQ(g[i], static_cast<L>(who + 1)) << w << "x" << h << " norm " << norm << " at " << i;
      }
      // Width 1: every norm gives one result.
      if (w == 1) EXPECT_EQ(g, runWs<L>(relief, mk, w, h, 1, 2));
    }
}

TEST(SegmentWatershed, FlatReliefsGoToTheNearestSeed) {
  flat<Wyq8u>(5);
  flat<Wyq16u>(6);
}

TEST(SegmentWatershed, EdgeCasesAndTheFlagTable) {
  Rng rng(7);
  const int w = 13, h = 9;
  std::vector<Wyq8u> relief(w * h), mk(w * h, 0);
  for (auto& v : relief) v = static_cast<Wyq8u>(rng.below(30));
  // No seed: all 0, also with lines.
  for (int flags : {2, 0xC2, 1, 0x41}) EXPECT_EQ(runWs<Wyq8u>(relief, mk, w, h, 0, flags), mk);
  mk[2 * w + 3] = 255;
  mk[6 * w + 9] = 7;
  std::vector<Wyq16u> mk16(mk.begin(), mk.end());
  mk16[2 * w + 3] = 65535;
  // Seeds keep their labels (255 and 65535 among them).
  for (int norm : {0, 1, 2, 3}) {
    const auto g = runWs<Wyq8u>(relief, mk, w, h, norm, 2);
    EXPECT_EQ(g[2 * w + 3], 255);
    EXPECT_EQ(g[6 * w + 9], 7);
    const auto g16 = runWs<Wyq16u>(relief, mk16, w, h, norm, 2);
    EXPECT_EQ(g16[2 * w + 3], 65535);
  }
  // The flag table: 3 runs the queue; 0xC2 draws lines by 4 neighbours.
  EXPECT_EQ(runWs<Wyq8u>(relief, mk, w, h, 0, 3), runWs<Wyq8u>(relief, mk, w, h, 0, 1));
  EXPECT_EQ(runWs<Wyq8u>(relief, mk, w, h, 2, 0xC2), runWs<Wyq8u>(relief, mk, w, h, 2, 0x42));
  EXPECT_EQ(runWs<Wyq16u>(relief, mk16, w, h, 3, 0xC2), runWs<Wyq16u>(relief, mk16, w, h, 3, 0x42));
  for (auto [norm, flags] : {std::pair{0, 0}, std::pair{0, 0x40}, std::pair{0, 0x80}, std::pair{2, 1},
                             std::pair{3, 0x41}, std::pair{4, 2}, std::pair{-1, 2}}) {
    EXPECT_EQ(runWs<Wyq8u>(relief, mk, w, h, norm, flags, 0, ErrBadArgument), mk);
    EXPECT_EQ(runWs<Wyq16u>(relief, mk16, w, h, norm, flags, 0, ErrBadArgument), mk16);
  }
  // The 16u queue equals the 8u one where labels fit, 65535 for 255.
  for (int flags : {1, 0x41, 0x81})
    for (int norm : {0, 1}) {
      const auto a = runWs<Wyq8u>(relief, mk, w, h, norm, flags);
      const auto b = runWs<Wyq16u>(relief, mk16, w, h, norm, flags);
      for (int i = 0; i < w * h; ++i) ASSERT_EQ(b[i], a[i] == 255 ? 65535 : a[i]);
    }
  // Heights 1 and 2, widths 1, 2 and 3, every norm and line rule, at buffer offsets 0 .. 63.
  for (auto [ww, hh] : {std::pair{7, 1}, std::pair{7, 2}, std::pair{1, 6}, std::pair{2, 6}, std::pair{3, 6}})
    for (int norm : {0, 1, 2, 3})
      for (int lines : {0, 0x40, 0x80}) {
        std::vector<Wyq8u> r(ww * hh), m(ww * hh, 0);
        for (auto& v : r) v = static_cast<Wyq8u>(rng.below(9));
        m[0] = 3;
        m[ww * hh - 1] = 4;
        const auto g = runWs<Wyq8u>(r, m, ww, hh, norm, 2 | lines, rng.below(64));
        for (Wyq8u v : g) EXPECT_TRUE(v == 3 || v == 4 || (lines && v == 255));
        if (lines) EXPECT_TRUE(noTouchingLabels(g, ww, hh, lines == 0x80 ? 8 : 4));
      }
}

TEST(SegmentWatershed, ChecksAndSizes) {
  Wyq8u s[16] = {}, m[16] = {}, buf[4096];
  Wyq16u m16[16] = {};
  auto f = wyqiSegmentWatershed_8u_C1IR;
  EXPECT_EQ(f(s, 4, m, 4, {0, 4}, 0, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(f(s, 3, m, 4, {0, 4}, 0, 2, buf), ErrSize);
  EXPECT_EQ(f(s, 3, m, 4, {4, 4}, 0, 2, buf), ErrStep);
  EXPECT_EQ(f(s, 4, m, 4, {4, 4}, 9, 0, buf), ErrBadArgument);
  EXPECT_EQ(f(s, 4, m, 4, {4, 4}, 0, 2, buf), StatusOk);
  auto g = wyqiSegmentWatershed_8u16u_C1IR;
  EXPECT_EQ(g(s, 4, m16, 7, {4, 4}, 0, 2, buf), ErrStep);
  EXPECT_EQ(g(s, 4, m16, 9, {4, 4}, 0, 2, buf), ErrStepAlign);
  int32_t n = 0;
  const int w = 40, h = 10, W = 64;
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_8u_C1R({w, h}, &n), StatusOk);
  EXPECT_EQ(n, std::max((6 * h + 2) * W + h + 66, 12 * w * h + (w + 2) * (h + 2) + 36));
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_8u16u_C1R({w, h}, &n), StatusOk);
  EXPECT_EQ(n, std::max((6 * h + 2) * 96 + h + 66, 12 * w * h + (2 * w + 4) * (h + 2) + 36));
  for (auto q : {wyqiSegmentWatershedGetBufferSize_8u_C1R, wyqiSegmentWatershedGetBufferSize_8u16u_C1R}) {
    EXPECT_EQ(q({1, 1}, nullptr), ErrNullPointer);
    EXPECT_EQ(q({0, 1}, &n), ErrSize);
    EXPECT_EQ(q({20000, 20000}, &n), ErrSizeOverflow);
  }
}

// A row 70000 pixels wide without a seed, under the fast-marching norm: the unreached costs grow by 64 a
// pixel and would pass 2^31 - 1; saturated, row 0 still takes the labels of row 1's seeds.
TEST(SegmentWatershed, LongRowsKeepTheirCostsInRange) {
  const int w = 70000, h = 2;
  std::vector<Wyq8u> relief(w * h, 0);
  std::vector<Wyq16u> mk(w * h, 0);
  for (int x = 0; x < w; x += 9973) mk[w + x] = static_cast<Wyq16u>(1 + x % 5);
  int32_t n = 0;
  ASSERT_EQ(wyqiSegmentWatershedGetBufferSize_8u16u_C1R({w, h}, &n), StatusOk);
  GuardedBuffer<Wyq8u> buf(n, Guard::After);
  ASSERT_EQ(wyqiSegmentWatershed_8u16u_C1IR(relief.data(), w, mk.data(), 2 * w, {w, h}, NormIdxFM, 2, buf.data()),
            StatusOk);
  for (int x = 0; x < w; ++x) ASSERT_NE(mk[x], 0) << x;
  std::vector<Wyq8u> mk8(mk.begin(), mk.end());
  std::fill(mk8.begin(), mk8.end(), 0);
  for (int x = 0; x < w; x += 9973) mk8[w + x] = static_cast<Wyq8u>(1 + x % 5);
  ASSERT_EQ(wyqiSegmentWatershedGetBufferSize_8u_C1R({w, h}, &n), StatusOk);
  GuardedBuffer<Wyq8u> buf8(n, Guard::After);
  ASSERT_EQ(wyqiSegmentWatershed_8u_C1IR(relief.data(), w, mk8.data(), w, {w, h}, NormIdxFM, 2, buf8.data()), StatusOk);
  for (int x = 0; x < w; ++x) ASSERT_NE(mk8[x], 0) << x;
}

TEST(SegmentWatershed, BuildsAgree) {
  Rng rng(9);
  const int w = 37, h = 21;
  std::vector<Wyq8u> relief(w * h);
  std::vector<Wyq16u> mk(w * h, 0);
  for (auto& v : relief) v = static_cast<Wyq8u>(rng.below(60));
  for (int i = 0; i < 9; ++i) mk[rng.below(w * h)] = static_cast<Wyq16u>(1 + rng.below(4));
  std::vector<Wyq8u> buf(1 << 16);
  for (int norm : {0, 2, 3})
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiSegmentWatershed_8u16u_C1IR", mk.size(),
                            [&](decltype(&wyqiSegmentWatershed_8u16u_C1IR) f, Wyq16u* out) {
                              std::memcpy(out, mk.data(), mk.size() * 2);
                              return f(relief.data(), w, out, 2 * w, {w, h}, norm, 0x82, buf.data());
                            }));
}

}  // namespace
}  // namespace wyq::test
