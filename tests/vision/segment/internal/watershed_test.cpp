// The priority-queue watershed kernel on designed reliefs, and boundary marking by the cost rule.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vision/segment/watershed.h"

namespace wyq::WYQ_CODE::segment {
namespace {

const int kDx[8] = {-1, 1, 0, 0, -1, 1, -1, 1}, kDy[8] = {0, 0, -1, 1, -1, -1, 1, 1};

// Runs the kernel on a sentinel-framed marker image with a buffer of exactly 12·w·h plus the bordered copy
// (and one byte to align 16u labels) at byte offset `off`.
template <class L>
std::vector<L> runPQ(const std::vector<uint8_t>& relief, const std::vector<L>& marker, int w, int h, int norm,
                     int flags, size_t off = 0) {
  test::SentinelImage<L> m(w, h, 6);
  for (int y = 0; y < h; ++y) std::memcpy(m.row(y), &marker[y * w], w * sizeof(L));
  const size_t bytes = 12 * size_t(w) * h + sizeof(L) * (w + 2) * (h + 2) + (sizeof(L) - 1);
  test::SentinelBuffer<uint8_t> buf(bytes, off);
  EXPECT_EQ(watershedPQ<L>(relief.data(), w, m.data(), m.step(), w, h, norm, flags, buf.data()), StatusOk);
  EXPECT_TRUE(m.intact());
  EXPECT_TRUE(buf.intact());
  std::vector<L> out(w * h);
  for (int y = 0; y < h; ++y) std::memcpy(&out[y * w], m.row(y), w * sizeof(L));
  return out;
}

// Two or three valleys of level 0..2 split by ridges of level 200 one or two pixels wide, a seed in each
// valley: valley pixels take their valley's label. With lines, a pixel takes its label when it is queued,
// so a ridge pixel is claimed by the first flood to touch it and the line may fall on the other side's
// valley pixel next to it: there every pixel holds its valley's label or the line value, and no two
// different labels touch under the line rule.
TEST(WatershedPQ, ValleysSplitByRidges) {
  test::Rng rng(4);
  for (int ridge : {1, 2})
    for (int valleys : {2, 3}) {
      const int vw = 9, w = valleys * vw + (valleys - 1) * ridge, h = 7;
      std::vector<uint8_t> relief(w * h);
      std::vector<int> basin(w * h, -1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int cell = x / (vw + ridge), in = x % (vw + ridge);
          if (in < vw) {
            basin[y * w + x] = cell;
            relief[y * w + x] = static_cast<uint8_t>(rng.below(3));
          } else {
            relief[y * w + x] = 200;
          }
        }
      std::vector<uint8_t> mk(w * h, 0);
      for (int v = 0; v < valleys; ++v) mk[3 * w + v * (vw + ridge) + 4] = static_cast<uint8_t>(10 * (v + 1));
      for (int norm : {0, 1})
        for (int flags : {1, 0x41, 0x81}) {
          const std::vector<uint8_t> got = runPQ<uint8_t>(relief, mk, w, h, norm, flags, (w + flags) % 64);
          for (int i = 0; i < w * h; ++i) {
            if (basin[i] >= 0 && (flags == 1 || got[i] != 255)) {
              ASSERT_EQ(got[i], 10 * (basin[i] + 1)) << i;
            }
            if (basin[i] >= 0 && got[i] == 255) {
              const int x = i % w, in = x % (vw + ridge);
              ASSERT_TRUE(in == 0 || in == vw - 1) << "a line away from the ridges at " << i;
            }
            ASSERT_NE(got[i], 0);
          }
          if (flags == 1) continue;
          const int ln = flags & 0x80 ? 8 : 4;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              for (int k = 0; k < ln; ++k) {
                const int u = x + kDx[k], v = y + kDy[k];
                if (u < 0 || v < 0 || u >= w || v >= h) continue;
                const uint8_t a = got[y * w + x], b = got[v * w + u];
                ASSERT_TRUE(a == 255 || b == 255 || a == b) << x << "," << y << " flags " << flags;
              }
        }
    }
}

// On a flat relief the flood is breadth-first: where one seed is strictly nearest (city block with 4
// neighbours, chessboard with 8), the pixel takes its label; seeds keep theirs.
TEST(WatershedPQ, FlatReliefIsBreadthFirst) {
  test::Rng rng(6);
  for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 3}, std::pair{21, 14}})
    for (int norm : {0, 1}) {
      std::vector<uint8_t> relief(w * h, 17), mk(w * h, 0);
      std::vector<std::pair<int, int>> seeds;
      for (int s = 0; s < 3; ++s) {
        const int x = static_cast<int>(rng.below(w)), y = static_cast<int>(rng.below(h));
        if (mk[y * w + x]) continue;
        mk[y * w + x] = static_cast<uint8_t>(s + 1);
        seeds.push_back({x, y});
      }
      const std::vector<uint8_t> got = runPQ<uint8_t>(relief, mk, w, h, norm, 3);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int best = 1 << 30, who = -1, ties = 0;
          for (const auto& [sx, sy] : seeds) {
            const int dx = std::abs(x - sx), dy = std::abs(y - sy);
            const int d = norm == 1 ? dx + dy : std::max(dx, dy);
            if (d < best) best = d, who = mk[sy * w + sx], ties = 1;
            else if (d == best) ++ties;
          }
          if (ties == 1) {
            ASSERT_EQ(got[y * w + x], who) << x << "," << y << " norm " << norm;
          }
        }
    }
}

TEST(WatershedPQ, NoSeedAndThe16uLabels) {
  std::vector<uint8_t> relief(6 * 5, 3), mk(6 * 5, 0);
  EXPECT_EQ(runPQ<uint8_t>(relief, mk, 6, 5, 0, 0x41), mk);
  // The 16-bit labels give the 8-bit result where labels fit, with 65535 for 255.
  test::Rng rng(8);
  const int w = 19, h = 11;
  for (auto& v : relief) v = static_cast<uint8_t>(rng.below(5));
  relief.resize(w * h);
  for (auto& v : relief) v = static_cast<uint8_t>(rng.below(40));
  mk.assign(w * h, 0);
  for (int i = 0; i < 6; ++i) mk[rng.below(w * h)] = static_cast<uint8_t>(i == 0 ? 255 : 1 + rng.below(5));
  std::vector<uint16_t> mk16(mk.begin(), mk.end());
  for (auto& v : mk16) v = v == 255 ? 65535 : v;
  for (int norm : {0, 1})
    for (int flags : {1, 0x41, 0x81, 0xC1})
      for (size_t off : {0, 1, 3}) {
        const std::vector<uint8_t> a = runPQ<uint8_t>(relief, mk, w, h, norm, flags, off);
        const std::vector<uint16_t> b = runPQ<uint16_t>(relief, mk16, w, h, norm, flags, off);
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(b[i], a[i] == 255 ? 65535 : a[i]) << i;
      }
}

// The cost rule: after it no two different labels other than the line value touch (4 or 8 neighbours).
TEST(BoundSegmentsCost, NoDifferentLabelsStayAdjacent) {
  test::Rng rng(10);
  for (auto [w, h] : {std::pair{1, 7}, std::pair{7, 1}, std::pair{2, 2}, std::pair{23, 15}})
    for (int conn : {0, 1}) {
      std::vector<uint16_t> m(w * h);
      std::vector<int32_t> c(w * h);
      for (auto& v : m) v = static_cast<uint16_t>(rng.below(5) == 0 ? 65535 : rng.below(3));
      for (auto& v : c) v = static_cast<int32_t>(rng.below(4));
      const std::vector<uint16_t> in = m;
      boundSegmentsCost<uint16_t>(m.data(), 2 * w, c.data(), w, w, h, 65535, conn);
      const int nn = conn == 1 || w == 1 ? 4 : 8;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint16_t a = m[y * w + x];
          ASSERT_TRUE(a == in[y * w + x] || a == 65535);
          for (int k = 0; k < nn; ++k) {
            const int u = x + kDx[k], v = y + kDy[k];
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            const uint16_t b = m[v * w + u];
            ASSERT_TRUE(a == 65535 || b == 65535 || a == b) << w << "x" << h << " " << x << "," << y;
          }
        }
    }
}

// The cost rule step by step, from its definition: row 0's horizontal pairs, then per row the vertical and
// horizontal pairs, the last column, and with 8 neighbours the diagonal pass.
template <class L>
std::vector<L> costRuleModel(std::vector<L> m, const std::vector<int32_t>& c, int w, int h, L val, bool eight) {
  auto M = [&](int x, int y) -> L& { return m[y * w + x]; };
  auto resolve = [&](int xa, int ya, int xb, int yb) {  // true when b took the line
    if (c[ya * w + xa] > c[yb * w + xb]) {
      M(xa, ya) = val;
      return false;
    }
    M(xb, yb) = val;
    return true;
  };
  for (int x = 0; x < w - 1;) x += M(x, 0) != M(x + 1, 0) && resolve(x, 0, x + 1, 0) ? 2 : 1;
  for (int y = 1; y < h; ++y) {
    auto vertical = [&](int x) { return M(x, y - 1) != val && M(x, y - 1) != M(x, y) && resolve(x, y - 1, x, y); };
    int x = 0;
    while (x < w - 1) {
      if (vertical(x)) {
        ++x;
        continue;
      }
      x += M(x, y) != M(x + 1, y) && resolve(x, y, x + 1, y) ? 2 : 1;
    }
    if (x == w - 1) vertical(x);
    if (!eight) continue;
    auto diagonal = [&](int t, int x2) {
      return M(x2, y) != val && M(t, y - 1) != val && M(t, y - 1) != M(x2, y) && resolve(t, y - 1, x2, y);
    };
    for (x = 0; x < w; ++x) {
      if (x > 0 && diagonal(x - 1, x)) continue;
      if (x + 1 < w) diagonal(x + 1, x);
    }
  }
  return m;
}

// Label images of long runs, rows often copied from the row above with a few changes: most positions hold
// no differing pair, so the scans' jumps over them end at every offset. Widths 1 to 70, 129 and 200 (past
// the 32-byte steps of both label types), the image flush against a guard page at either end, ties of
// cost, line values among the labels.
template <class L>
void costRuleAgainstModel(L val) {
  test::Rng rng(sizeof(L) * 31);
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  widths.push_back(129);
  widths.push_back(200);
  for (int w : widths)
    for (int h : {1, 2, 5})
      for (int conn : {0, 1})
        for (test::Guard side : {test::Guard::After, test::Guard::Before}) {
          std::vector<L> m(w * h);
          std::vector<int32_t> c(w * h);
          const L labels[4] = {1, 2, 3, val};
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              L& v = m[y * w + x];
              if (y > 0 && rng.below(4) != 0) v = rng.below(20) ? m[(y - 1) * w + x] : labels[rng.below(4)];
              else v = x > 0 && rng.below(12) ? m[y * w + x - 1] : labels[rng.below(4)];
            }
          for (auto& v : c) v = static_cast<int32_t>(rng.below(3));
          test::GuardedImage<L> img(w, h, w * sizeof(L), side);
          for (int y = 0; y < h; ++y) std::memcpy(img.row(y), &m[y * w], w * sizeof(L));
          boundSegmentsCost<L>(img.data(), w * static_cast<int32_t>(sizeof(L)), c.data(), w, w, h, val, conn);
          const std::vector<L> want = costRuleModel<L>(m, c, w, h, val, !(conn == 1 || w == 1));
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(img.row(y)[x], want[y * w + x]) << sizeof(L) * 8 << "u " << w << "x" << h << " conn " << conn
                                                        << " at " << x << ", " << y;
        }
}

TEST(BoundSegmentsCost, AgreesWithTheRuleOnLongRuns) {
  costRuleAgainstModel<uint8_t>(255);
  costRuleAgainstModel<uint16_t>(65535);
}

TEST(BoundSegmentsCost, PairOrderAndSkips) {
  auto run = [](std::vector<uint8_t> m, std::vector<int32_t> c, int w, int h, int conn) {
    boundSegmentsCost<uint8_t>(m.data(), w, c.data(), w, w, h, 255, conn);
    return m;
  };
  // Equal costs: the later member of each pair takes the line; a right member taking it skips the next pair.
  EXPECT_EQ(run({1, 2, 3, 3}, {0, 0, 0, 0}, 4, 1, 1), (std::vector<uint8_t>{1, 255, 3, 3}));
  // The left member of larger cost takes it, and the pair to its right is still examined.
  EXPECT_EQ(run({1, 2, 3, 3}, {5, 0, 0, 0}, 4, 1, 1), (std::vector<uint8_t>{255, 2, 255, 3}));
  // A row ending in a pair whose right member takes the line: the last column gets no vertical test (which
  // would give the line to the costlier pixel above it).
  EXPECT_EQ(run({4, 4, 4, 4, 4, 1}, {0, 0, 7, 0, 0, 0}, 3, 2, 1), (std::vector<uint8_t>{4, 4, 4, 4, 4, 255}));
  // Vertical pairs: the upper pixel of larger cost takes the line after its own row; a lower pixel that
  // took it gets no horizontal pair.
  EXPECT_EQ(run({1, 1, 2, 2}, {9, 0, 0, 0}, 2, 2, 1), (std::vector<uint8_t>{255, 1, 2, 255}));
  EXPECT_EQ(run({1, 1, 2, 1}, {0, 0, 9, 0}, 2, 2, 1), (std::vector<uint8_t>{1, 1, 255, 1}));
  // Diagonal pairs with 8 neighbours only.
  EXPECT_EQ(run({1, 3, 3, 2}, {0, 0, 0, 0}, 2, 2, 0)[3], 255);
  EXPECT_EQ(run({1, 3, 3, 2}, {0, 0, 0, 1}, 2, 2, 1)[3], 2);
}

}  // namespace
}  // namespace wyq::WYQ_CODE::segment
