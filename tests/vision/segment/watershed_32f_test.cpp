// The marker watershed of 32f reliefs: designed basins, flat reliefs against the nearest seed (city block,
// chessboard), the worked distances read from the maps the buffer holds after the call (from its first
// 64-byte boundary: levels, then distances, rows of the width rounded up to 4), reliefs with NaN, infinities
// and FLT_MAX, and the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <queue>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Checks the marker watershed by running it on guarded copies and comparing what comes back with
// known or brute-force answers. A single helper does the runs: it copies relief and marker in,
// lets the call overwrite the marker, then unpacks labels, levels and distances into tightly
// packed vectors. The tests compare those vectors with expected values, and a second helper scans
// the labels for regions that meet without a line between them. The last two tests also call the
// function directly, to check its error codes and to compare builds.
const int kDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1}, kDy[8] = {0, 0, -1, 1, -1, -1, 1, 1};

// One run's output, row by row with no padding, so pixel (x, y) is at y * w + x in all three
// vectors.
struct Result {
  std::vector<Wyq16u> labels;
  std::vector<float> level;
  std::vector<int32_t> dist;
};

// The checks here are EXPECT rather than ASSERT because ASSERT needs a function returning void.
// After a failed call the helper therefore still reads the buffer and returns whatever it finds
// there.
Result run32f(const std::vector<float>& relief, const std::vector<Wyq16u>& marker, int w, int h, int norm, int flags,
              size_t off = 0) {
  SentinelImage<Wyq32f> s(w, h, 8);
  SentinelImage<Wyq16u> m(w, h, 6);
  for (int y = 0; y < h; ++y) {
    std::memcpy(s.row(y), &relief[y * w], 4 * w);
    std::memcpy(m.row(y), &marker[y * w], 2 * w);
  }
  int32_t n = 0;
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_32f16u_C1R({w, h}, &n), StatusOk);
  SentinelBuffer<Wyq8u> buf(n, off);
  EXPECT_EQ(wyqiSegmentWatershed_32f16u_C1IR(s.data(), s.step(), m.data(), m.step(), {w, h}, norm, flags, buf.data()),
            StatusOk);
  EXPECT_TRUE(s.intact());
  EXPECT_TRUE(m.intact());
  EXPECT_TRUE(buf.intact());
  Result r;
  r.labels.resize(w * h);
  for (int y = 0; y < h; ++y) std::memcpy(&r.labels[y * w], m.row(y), 2 * w);
  // Takes buf.data() to lie off bytes past a 64-byte boundary and skips to the next one: off 0
  // skips nothing, off 10 skips 54.
  const uint8_t* a = buf.data() + ((64 - off % 64) % 64);
  // Map rows are K entries long, not w: width 5 gives K = 8. Reading with w would shift every row
  // after the first.
  const int K = (w + 3) / 4 * 4;
  r.level.resize(w * h);
  r.dist.resize(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::memcpy(&r.level[y * w + x], a + 4 * (static_cast<size_t>(y) * K + x), 4);
      // The distances start after K * h levels of 4 bytes each, so the padding at the row ends
      // counts in this offset too.
      std::memcpy(&r.dist[y * w + x], a + 4 * static_cast<size_t>(K) * h + 4 * (static_cast<size_t>(y) * K + x), 4);
    }
  return r;
}

::testing::AssertionResult noTouching(const std::vector<Wyq16u>& g, int w, int h, int nn) {
  // The first four entries of kDx and kDy are the side neighbours and the last four the diagonals,
  // so nn = 4 or 8 picks the neighbourhood. Only 65535 counts as a separator; an unlabelled 0
  // beside a label fails as well.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < nn; ++k) {
        const int u = x + kDx[k], v = y + kDy[k];
        if (u < 0 || v < 0 || u >= w || v >= h) continue;
        const Wyq16u a = g[y * w + x], b = g[v * w + u];
        if (a != 65535 && b != 65535 && a != b)
          return ::testing::AssertionFailure() << a << " and " << b << " touch at " << x << "," << y;
      }
  return ::testing::AssertionSuccess();
}

TEST(SegmentWatershed32f, ValleysSplitByRidges) {
  Rng rng(4);
  for (int ridge : {1, 2})
    for (int nv : {2, 3}) {
      // Valleys of 9 columns with ridges between them: two valleys and ridge 1 give w = 19, with
      // columns 0 to 8 and 10 to 18 as valleys and column 9 as the ridge.
      const int vw = 9, w = nv * vw + (nv - 1) * ridge, h = 7;
      std::vector<float> relief(w * h);
      std::vector<int> basin(w * h, -1);
      for (int i = 0; i < w * h; ++i) {
        const int x = i % w, in = x % (vw + ridge);
        // Valley noise reaches at most 0.5 against a ridge of 50, so each valley should fill from
        // its own seed before any flood crosses.
        relief[i] = in < vw ? static_cast<float>(rng.below(3)) * 0.25f : 50.0f;
        if (in < vw) basin[i] = x / (vw + ridge);
      }
      std::vector<Wyq16u> mk(w * h, 0);
      for (int v = 0; v < nv; ++v) mk[3 * w + v * (vw + ridge) + 4] = static_cast<Wyq16u>(100 * (v + 1));
      for (int norm : {0, 1, 2, 3})
        for (int lines : {0, 0x40, 0x80}) {
          const Result r = run32f(relief, mk, w, h, norm, 2 | lines, (w + norm + lines) % 64);
          for (int i = 0; i < w * h; ++i) {
            // Valley pixels must keep their own label even when lines are drawn, so lines may lie
            // on ridges only. Which side a ridge pixel joins is left open.
            if (basin[i] >= 0) ASSERT_EQ(r.labels[i], 100 * (basin[i] + 1)) << "norm " << norm << " at " << i;
            else ASSERT_NE(r.labels[i], 0);
          }
          // With ridge 1, a ridge pixel sits between 100 and 200, so it passes only as 65535;
          // either label would touch the other.
          if (lines) EXPECT_TRUE(noTouching(r.labels, w, h, lines == 0x80 ? 8 : 4));
        }
    }
}

TEST(SegmentWatershed32f, FlatReliefsGoToTheNearestSeed) {
  Rng rng(5);
  for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 5}, std::pair{3, 4}, std::pair{29, 17}})
    for (int norm : {0, 1}) {
      std::vector<float> relief(w * h, 2.5f);
      std::vector<Wyq16u> mk(w * h, 0);
      std::vector<int> sx, sy;
      for (int s = 0; s < 3; ++s) {
        const int x = static_cast<int>(rng.below(w)), y = static_cast<int>(rng.below(h));
        // A repeated position is dropped, so the labels stay 1, 2, ... without gaps and seed s has
        // label s + 1.
        if (mk[y * w + x]) continue;
        sx.push_back(x), sy.push_back(y);
        mk[y * w + x] = static_cast<Wyq16u>(sx.size());
      }
      const Result r = run32f(relief, mk, w, h, norm, 2);
      for (int i = 0; i < w * h; ++i) {
        int best = 1 << 30, second = 1 << 30, who = -1;
        for (size_t s = 0; s < sx.size(); ++s) {
          const int dx = std::abs(i % w - sx[s]), dy = std::abs(i / w - sy[s]);
          const int d = norm == 1 || w == 1 ? dx + dy : std::max(dx, dy);
          // Keeps the two smallest distances. For 4, 2, 2 it ends with best = 2 and second = 2,
          // which marks a tie.
          if (d < best) second = best, best = d, who = static_cast<int>(s);
          else if (d < second) second = d;
        }
        // On a tie either label is accepted, but the distance is the same from both seeds and is
        // checked regardless.
        if (best < second) ASSERT_EQ(r.labels[i], who + 1) << w << "x" << h << " norm " << norm << " at " << i;
        ASSERT_EQ(r.dist[i], best) << i;
      }
      // In a single column only vertical steps exist, so every norm must give the same labels.
      if (w == 1)
        for (int other : {0, 2, 3}) EXPECT_EQ(run32f(relief, mk, w, h, other, 2).labels, r.labels);
    }
}

TEST(SegmentWatershed32f, WorkedDistances) {
  // Row 0 of relief 5, 1, 1 from a seed at x = 0: levels 5, distances 1 and 2; of 1, 5, 1: distances 0, 1.
  {
    const Result r = run32f({5, 1, 1}, {7, 0, 0}, 3, 1, NormIdxL1, 2);
    EXPECT_EQ(r.labels, (std::vector<Wyq16u>{7, 7, 7}));
    EXPECT_EQ(r.level, (std::vector<float>{5, 5, 5}));
    EXPECT_EQ(r.dist, (std::vector<int32_t>{0, 1, 2}));
    // The climb to 5 starts a new level, so x = 1 has distance 0 again; x = 2 lies below that
    // level and counts one step from there.
    const Result q = run32f({1, 5, 1}, {3, 0, 0}, 3, 1, NormIdxL1, 2);
    EXPECT_EQ(q.dist, (std::vector<int32_t>{0, 0, 1}));
  }
  // Fast marching: two equal-level neighbours at distance 0 give 182 (left's label); at 0 and 256, 256.
  {
    // Pixel 3 has seed 1 above it and seed 2 to its left.
    const Result r = run32f({0, 0, 0, 0}, {0, 1, 2, 0}, 2, 2, NormIdxFM, 2);
    EXPECT_EQ(r.dist[3], 182);
    EXPECT_EQ(r.labels[3], 2);
    // Seeds 1 and 2 fill the left column. Pixel 4 has seed 2 at distance 0 on its left and pixel 1
    // at 256 above, and still gets 256, the cost of one straight step.
    const Result q = run32f({0, 0, 0, 0, 0, 0}, {1, 0, 0, 2, 0, 0}, 3, 2, NormIdxFM, 2);
    EXPECT_EQ(q.dist[1], 256);
    EXPECT_EQ(q.dist[4], 256);
    EXPECT_EQ(q.labels[4], 2);
  }
  // Two seeds side by side with lines: the one of higher relief, on equal relief the right one.
  EXPECT_EQ(run32f({1, 2}, {4, 5}, 2, 1, NormIdxL1, 0x42).labels, (std::vector<Wyq16u>{4, 65535}));
  EXPECT_EQ(run32f({3, 2}, {4, 5}, 2, 1, NormIdxL1, 0x42).labels, (std::vector<Wyq16u>{65535, 5}));
  EXPECT_EQ(run32f({3, 3}, {4, 5}, 2, 1, NormIdxL1, 0x42).labels, (std::vector<Wyq16u>{4, 65535}));
  // No seed: all 0, unreached.
  const Result none = run32f(std::vector<float>(12, 1.0f), std::vector<Wyq16u>(12, 0), 4, 3, NormIdxInf, 0xC2);
  EXPECT_EQ(none.labels, std::vector<Wyq16u>(12, 0));
  // FLT_MAX is what the level map holds for a pixel no flood has reached.
  EXPECT_EQ(none.level, std::vector<float>(12, std::numeric_limits<float>::max()));
}

TEST(SegmentWatershed32f, NonFiniteReliefsEndLabelled) {
  Rng rng(7);
  const int w = 23, h = 13;
  const float inf = std::numeric_limits<float>::infinity(), big = std::numeric_limits<float>::max();
  std::vector<float> relief(w * h);
  for (auto& v : relief) {
    const uint64_t r = rng.below(10);
    // About four pixels in ten are special values. NaN compares false with everything, and FLT_MAX
    // equals the level of an unreached pixel, so neither may stop a pixel from being labelled.
    v = r == 0 ? NAN : r == 1 ? inf : r == 2 ? big : r == 3 ? -inf : static_cast<float>(rng.below(5));
  }
  std::vector<Wyq16u> mk(w * h, 0);
  mk[5] = 1, mk[w * 7 + 11] = 2, mk[w * h - 1] = 3;
  for (int norm : {0, 1, 2, 3})
    for (int lines : {0, 0x80}) {
      const Result r = run32f(relief, mk, w, h, norm, 2 | lines);
      // Only complete labelling is required here; which label a pixel gets is not pinned down.
      for (int i = 0; i < w * h; ++i) ASSERT_NE(r.labels[i], 0) << norm << " " << i;
      if (lines) EXPECT_TRUE(noTouching(r.labels, w, h, 8));
    }
}

TEST(SegmentWatershed32f, ChecksAndTheFlagTable) {
  Wyq32f s[16] = {};
  Wyq16u m[16] = {};
  Wyq8u buf[1024];
  auto f = wyqiSegmentWatershed_32f16u_C1IR;
  EXPECT_EQ(f(s, 16, m, 8, {4, 4}, 0, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(f(s, 16, m, 8, {4, 0}, 0, 2, buf), ErrSize);
  // 15 is both too short for four floats and not a multiple of 4, so this also fixes that the
  // length check comes before the alignment check.
  EXPECT_EQ(f(s, 15, m, 8, {4, 4}, 0, 2, buf), ErrStep);
  EXPECT_EQ(f(s, 16, m, 6, {4, 4}, 0, 2, buf), ErrStep);
  // 18 is long enough for a row, so only the alignment can fail; the same goes for the marker step
  // of 9 below.
  EXPECT_EQ(f(s, 18, m, 8, {4, 4}, 0, 2, buf), ErrStepAlign);
  EXPECT_EQ(f(s, 16, m, 9, {4, 4}, 0, 2, buf), ErrStepAlign);
  EXPECT_EQ(f(s, 16, m, 8, {4, 4}, 0, 3, buf), ErrMode);
  // The norm is wrong too, so ErrMode shows that the flags are judged first. Low bits 1 and 3 give
  // ErrMode, while flags 0 give ErrBadArgument.
  EXPECT_EQ(f(s, 16, m, 8, {4, 4}, 9, 1, buf), ErrMode);
  EXPECT_EQ(f(s, 16, m, 8, {4, 4}, 0, 0, buf), ErrBadArgument);
  EXPECT_EQ(f(s, 16, m, 8, {4, 4}, 4, 2, buf), ErrBadArgument);
  int32_t n = 0;
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_32f16u_C1R({5, 3}, &n), StatusOk);
  // Width 5 counts as 8, which gives 285 bytes; the two maps take 2 * 4 * 8 * 3 = 192 of them.
  EXPECT_EQ(n, 9 * 8 * 3 + 3 + 66);
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_32f16u_C1R({5, 3}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_32f16u_C1R({0, 3}, &n), ErrSize);
  // 9 * 20000 * 20000 is 3.6 billion, more than an int32_t can hold.
  EXPECT_EQ(wyqiSegmentWatershedGetBufferSize_32f16u_C1R({20000, 20000}, &n), ErrSizeOverflow);
  // 0xC2 draws the 8-neighbour lines; one row and heights 2 and 3, widths 2 and 3, at every buffer offset.
  Rng rng(8);
  const int w = 11, h = 7;
  std::vector<float> relief(w * h);
  for (auto& v : relief) v = static_cast<float>(rng.below(20)) * 0.5f;
  std::vector<Wyq16u> mk(w * h, 0);
  // One marker already holds 65535, the value used for lines, so the comparison covers that input
  // as well.
  mk[3] = 9, mk[40] = 65535, mk[70] = 4;
  EXPECT_EQ(run32f(relief, mk, w, h, 2, 0xC2).labels, run32f(relief, mk, w, h, 2, 0x82).labels);
  for (auto [ww, hh] : {std::pair{7, 1}, std::pair{7, 2}, std::pair{2, 3}, std::pair{3, 3}})
    for (int norm : {0, 1, 2, 3}) {
      std::vector<float> r(ww * hh);
      for (auto& v : r) v = static_cast<float>(rng.below(4));
      std::vector<Wyq16u> k(ww * hh, 0);
      // The seeds sit in opposite corners, and each size has at least six pixels, so they never
      // coincide.
      k[0] = 3, k[ww * hh - 1] = 4;
      const Result res = run32f(r, k, ww, hh, norm, 0x42, rng.below(64));
      for (Wyq16u v : res.labels) EXPECT_TRUE(v == 3 || v == 4 || v == 65535);
      EXPECT_TRUE(noTouching(res.labels, ww, hh, 4));
    }
}

TEST(SegmentWatershed32f, BuildsAgree) {
  Rng rng(9);
  const int w = 37, h = 21;
  std::vector<float> relief(w * h);
  std::vector<Wyq16u> mk(w * h, 0);
  for (auto& v : relief) v = static_cast<float>(rng.below(40)) * 0.125f;
  for (int i = 0; i < 9; ++i) mk[rng.below(w * h)] = static_cast<Wyq16u>(1 + rng.below(4));
  // The two maps need 2 * 4 * 40 * 21 = 6720 bytes at this size, so 65536 leaves ample room. The
  // buffer is not cleared between runs, so results must not depend on its old contents.
  std::vector<Wyq8u> buf(1 << 16);
  for (int norm : {0, 2, 3})
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiSegmentWatershed_32f16u_C1IR", mk.size(),
                            [&](decltype(&wyqiSegmentWatershed_32f16u_C1IR) f, Wyq16u* out) {
                              // The call overwrites its marker, so each run needs a fresh copy;
                              // the factor 2 turns 16-bit elements into bytes.
                              std::memcpy(out, mk.data(), mk.size() * 2);
                              return f(relief.data(), 4 * w, out, 2 * w, {w, h}, norm, 0x82, buf.data());
                            }));
}

}  // namespace
}  // namespace wyq::test
