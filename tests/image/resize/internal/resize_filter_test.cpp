// The resize filter's taps for the documented ratios (equal lengths, 1:2 and 2:1 of both kinds, 3:2 and
// 3:1 corrections, the 256-unit rows of 2:1 and 10:11), and the processing call against a model of the
// two passes on the spec's own tables: replicated edges, (sum + 256) >> 9 at unit 512 and, for the fixed
// ratios' leading whole blocks, (sum + 128) >> 8 at unit 256; and each pass in lanes against its scalar
// loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "frame/export.h"
#include "image/resize/resize_filter.h"
#include "simd/simd.h"
#include "support/buffers.h"
#include "wyq/wyqimage.h"

WYQ_DECLARE_ENTRY(wyqiResizeFilterGetSize_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiResizeFilterInit_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiResizeFilter_8u_C1R)

namespace {

namespace rf = wyq::WYQ_CODE::image::rfilter;

struct Block {
  std::vector<uint8_t> mem;
  rf::Spec* spec;
  Block(Size2D src, Size2D dst, int kind, size_t offset = 0) {
    int32_t size = 0;
    EXPECT_EQ(WYQ_FN(wyqiResizeFilterGetSize_8u_C1R)(src, dst, kind, &size), StatusOk);
    mem.assign(size + offset, 0xCD);
    spec = reinterpret_cast<rf::Spec*>(mem.data() + offset);
    EXPECT_EQ(WYQ_FN(wyqiResizeFilterInit_8u_C1R)(reinterpret_cast<ResizeFilterSpec*>(spec), src, dst, kind),
              StatusOk);
  }
};

std::vector<int> row(const rf::FilterAxis& ax, int i) {
  return std::vector<int>(ax.intRows[i], ax.intRows[i] + ax.tapCount);
}
std::vector<int> row256(const rf::FilterAxis& ax, int i) {
  std::vector<int> q(ax.tapCount);
  rf::integerTaps(ax.floatRows[i], ax.tapCount, ax.weightSums[i], ax.aligned[i] != 0, 256, q.data());
  return q;
}

TEST(ResizeFilterTaps, DocumentedRatios) {
  struct Case {
    int L, D, kind, phase;
    std::vector<int> taps;
  };
  const std::vector<Case> cases = {
      {5, 5, 0, 0, {0, 0, 0, 512, 0, 0, 0}},
      {5, 5, 1, 0, {0, 0, 0, 512, 0, 0, 0}},
      {320, 640, 1, 0, {0, 4, -35, 139, 457, -68, 15}},
      {320, 640, 1, 1, {0, 15, -68, 457, 139, -35, 4}},
      {2, 1, 0, 0, {0, 0, 4, -12, -29, 66, 227, 227, 66, -29, -12, 4, 0}},
      {2, 1, 1, 0, {0, 2, 8, -17, -34, 69, 228, 228, 69, -34, -17, 8, 2}},
      {3, 2, 0, 0, {0, 4, -36, 54, 324, 204, -31, -10, 3}},
      {3, 2, 0, 1, {0, 3, -10, -31, 204, 324, 54, -36, 4}},
  };
  for (const Case& c : cases) {
    Block b({c.L, 4}, {c.D, 4}, c.kind);
    EXPECT_EQ(row(b.spec->horz, c.phase), c.taps) << c.L << "->" << c.D << " kind " << c.kind;
  }
  Block third({3, 4}, {1, 4}, 0);
  const rf::FilterAxis& ax = third.spec->horz;
  EXPECT_EQ(ax.tapCount, 19);
  EXPECT_EQ(ax.aligned[0], 1);
  EXPECT_EQ(ax.starts[0], 1);
  EXPECT_EQ(ax.intRows[0][9], 172);
  int sum = 0;
  for (int v : row(ax, 0)) sum += v;
  EXPECT_EQ(sum, 512);
  Block half({2, 4}, {1, 4}, 0);
  EXPECT_EQ(half.spec->horz.position0, 0.5f);
  EXPECT_EQ(half.spec->horz.aligned[0], 0);
  EXPECT_EQ(half.spec->tag, 0x4B617378);
  Block up({1, 4}, {2, 4}, 1);
  EXPECT_EQ(up.spec->horz.position0, -0.25f);
  EXPECT_EQ(up.spec->horz.starts[0], -1);
  EXPECT_EQ(up.spec->horz.starts[1], 0);
  EXPECT_EQ(up.spec->tag, 0x4B617379);
}

TEST(ResizeFilterTaps, FixedRatioRowsAtUnit256) {
  EXPECT_EQ(row256(Block({2, 4}, {1, 4}, 0).spec->horz, 0),
            (std::vector<int>{0, 0, 2, -6, -15, 33, 114, 114, 33, -15, -6, 2, 0}));
  EXPECT_EQ(row256(Block({2, 4}, {1, 4}, 1).spec->horz, 0),
            (std::vector<int>{0, 1, 4, -9, -17, 35, 114, 114, 35, -17, -9, 4, 1}));
  EXPECT_EQ(row256(Block({10, 4}, {11, 4}, 0).spec->horz, 5), (std::vector<int>{0, 2, -27, 153, 153, -27, 2}));
  EXPECT_EQ(row256(Block({10, 4}, {11, 4}, 1).spec->horz, 5), (std::vector<int>{0, 6, -35, 157, 157, -35, 6}));
}

// The two passes from the definition, with the spec's tables.
std::vector<uint8_t> model(const std::vector<uint8_t>& src, Size2D s, Size2D d, const rf::Spec& sp,
                           const std::vector<int>& fixedBlock) {
  auto clampi = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  auto settle = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  const rf::FilterAxis &V = sp.vert, &H = sp.horz;
  const bool vOne = V.srcPeriod == 1 && V.phaseCount == 1, hOne = H.srcPeriod == 1 && H.phaseCount == 1;
  std::vector<uint8_t> mid(static_cast<size_t>(s.width) * d.height);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (vOne) {
        mid[y * s.width + x] = src[y * s.width + x];
        continue;
      }
      const int g = y / V.phaseCount, i = y % V.phaseCount;
      int sum = 0;
      for (int j = 0; j < V.tapCount; ++j) {
        const int r = clampi(g * V.srcPeriod + V.starts[i] - V.radius + j, 0, s.height - 1);
        sum += V.intRows[i][j] * src[r * s.width + x];
      }
      mid[y * s.width + x] = settle((sum + 256) >> 9);
    }
  std::vector<uint8_t> out(static_cast<size_t>(d.width) * d.height);
  const int blockLen = fixedBlock.empty() ? 0 : fixedBlock[0];
  const int head = blockLen ? d.width / blockLen * blockLen : 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      if (hOne) {
        out[y * d.width + x] = mid[y * s.width + x];
        continue;
      }
      const int g = x / H.phaseCount, i = x % H.phaseCount;
      const std::vector<int> q = x < head ? row256(H, i) : row(H, i);
      int sum = 0;
      for (int j = 0; j < H.tapCount; ++j) {
        const int c = clampi(g * H.srcPeriod + H.starts[i] - H.radius + j, 0, s.width - 1);
        sum += q[j] * mid[y * s.width + c];
      }
      out[y * d.width + x] = x < head ? settle((sum + 128) >> 8) : settle((sum + 256) >> 9);
    }
  return out;
}

TEST(ResizeFilterProcessing, MatchesModel) {
  struct Case {
    Size2D src, dst;
    int block;  // block length of the fixed ratio, 0 for none
  };
  const std::vector<Case> cases = {
      {{40, 6}, {20, 6}, 8},  {{14, 5}, {7, 5}, 8},  {{6, 4}, {7, 4}, 0},   {{1, 5}, {3, 5}, 12},
      {{9, 100}, {9, 50}, 0}, {{33, 17}, {20, 23}, 0}, {{12, 12}, {12, 12}, 0}, {{16, 9}, {24, 4}, 12},
      {{31, 7}, {17, 13}, 0}, {{50, 8}, {10, 4}, 4}, {{40, 20}, {80, 40}, 16}, {{28, 14}, {42, 21}, 12},
      {{50, 9}, {57, 11}, 0}, {{70, 6}, {60, 7}, 0},
  };
  std::mt19937 rng(83);
  for (int kind : {0, 1})
    for (const Case& c : cases) {
      Block b(c.src, c.dst, kind, 3);
      std::vector<uint8_t> src(static_cast<size_t>(c.src.width) * c.src.height);
      for (auto& v : src) v = static_cast<uint8_t>(rng() & 1 ? 0 : 255 * (rng() & 1) + (rng() % 7));
      std::vector<uint8_t> dst(static_cast<size_t>(c.dst.width) * c.dst.height, 0x5A);
      ASSERT_EQ(WYQ_FN(wyqiResizeFilter_8u_C1R)(src.data(), c.src.width, c.src, dst.data(), c.dst.width, c.dst,
                                                 reinterpret_cast<ResizeFilterSpec*>(b.spec)),
                StatusOk);
      std::vector<int> fb;
      if (c.block) fb.push_back(c.block);
      EXPECT_EQ(dst, model(src, c.src, c.dst, *b.spec, fb))
          << c.src.width << "x" << c.src.height << " -> " << c.dst.width << "x" << c.dst.height << " kind " << kind;
    }
}

// The passes in lanes against their scalar loops on the same spec: every output count 1 … 3 · lanes + 1 of
// the build's byte registers, heights 1 … 9, enlargements, fixed and other ratios, reductions of seven
// taps and of more, both kinds. The bordered sources lie flush against a no-access page after their last
// byte, then before their first; the destinations after their last.
std::vector<int> sourcesFor(int D) {
  std::vector<int> L = {D, D + 1, std::max(1, D - 1), std::max(1, D / 2), std::max(1, D / 3), std::max(1, D * 2 / 3),
                        std::max(1, D * 3 / 4), D * 7 / 6 + 1, 2 * D};
  std::sort(L.begin(), L.end());
  L.erase(std::unique(L.begin(), L.end()), L.end());
  return L;
}

void fillNoise(uint8_t* p, size_t n, std::mt19937& rng) {
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(rng() & 1 ? (rng() & 1 ? 255 : 0) : rng());
}

TEST(ResizeFilterPasses, LanesMatchTheScalarLoops) {
  using wyq::test::Guard;
  constexpr int kMaxCount = 3 * wyq::WYQ_CODE::simd::kIntBytes + 1;
  std::mt19937 rng(140);
  wyq::test::GuardedArena srcMem(4096), lanesMem(4096), plainMem(4096);
  // One pass of `count` outputs a row (or `count` columns) and h rows on a source of `bytes`, both forms.
  const auto check = [&](Guard side, int bytes, int h, int count, auto&& pass) {
    uint8_t* src = srcMem.room<uint8_t>(bytes, side);
    fillNoise(src, bytes, rng);
    uint8_t* lanes = lanesMem.room<uint8_t>(count * h, Guard::After);
    uint8_t* plain = plainMem.room<uint8_t>(count * h, Guard::After);
    pass(src, lanes, true);
    pass(src, plain, false);
    return std::equal(lanes, lanes + count * h, plain);
  };
  for (int kind : {0, 1})
    for (Guard side : {Guard::After, Guard::Before})
      for (int count = 1; count <= kMaxCount; ++count)
        for (int h = 1; h <= 9; ++h) {
          // Horizontal: `count` outputs a row from each source length, h rows packed.
          for (int L : sourcesFor(count)) {
            Block b({L, 1}, {count, 1}, kind);
            const rf::FilterAxis& ax = b.spec->horz;
            const int pad = ax.radius + 1, rowLen = L + 2 * pad;
            wyq::test::guardNote("horizontal %d -> %d kind %d rows %d", L, count, kind, h);
            ASSERT_TRUE(check(side, rowLen * h, h, count, [&](const uint8_t* src, uint8_t* dst, bool lanes) {
              rf::horizontalPass(src + pad, dst, rowLen, count, count, h, &ax, lanes);
            })) << "horizontal " << L << " -> " << count << " kind " << kind << " rows " << h;
          }
          // Vertical: rows `count` wide, h destination rows from each source height.
          for (int L : sourcesFor(h)) {
            Block b({1, L}, {1, h}, kind);
            const rf::FilterAxis& ax = b.spec->vert;
            const int pad = ax.radius + 1, rows = L + 2 * pad;
            wyq::test::guardNote("vertical %d -> %d kind %d width %d", L, h, kind, count);
            ASSERT_TRUE(check(side, count * rows, h, count, [&](const uint8_t* src, uint8_t* dst, bool lanes) {
              rf::verticalPass(src + pad * count, dst, count, count, count, h, ax, lanes);
            })) << "vertical " << L << " -> " << h << " kind " << kind << " width " << count;
          }
        }
}

// A 40000 -> 39999 axis: 2·S·P passes 2^31, and every start stays inside the bordered row.
TEST(ResizeFilterTaps, WideAxisStartsStayInRange) {
  Block b({40000, 1}, {39999, 1}, 0);
  const rf::FilterAxis& ax = b.spec->horz;
  ASSERT_EQ(ax.phaseCount, 39999);
  for (int i = 0; i < ax.phaseCount; ++i) {
    ASSERT_GE(ax.starts[i], -1) << i;
    ASSERT_LE(ax.starts[i], 39999) << i;
  }
}

}  // namespace
