// The mask analysis of a MorphSpec: the odd copy for both filler sides, the row lists, the run table, the
// cross test, the built-in shapes and the feature word, read from a record filled at an odd address.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vision/morph/morph.h"

namespace wyq::WYQ_CODE::morph {
namespace {

struct Filled {
  std::vector<uint8_t> mem;
  MorphHeader hd;
  const uint8_t* copy() const { return hd.pMask; }
  int16_t list(int r, int i) const {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(hd.pRowLists) + 2 * (r * (hd.maskWidth + 1) + i), 2);
    return v;
  }
  int16_t run(int r, int i) const {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(hd.pRowRuns) + 2 * (2 * r + i), 2);
    return v;
  }
};
Filled fill(int w, int h, const char* cells, int filler) {
  std::vector<uint8_t> m(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) m[i] = cells[i] == '1' ? static_cast<uint8_t>(1 + i) : 0;
  Filled f;
  f.mem.assign(static_cast<size_t>(greySpecBytes(w | 1, h | 1)) + 3, 0xAA);
  fillSpec(f.mem.data() + 3, m.data(), w, h, filler);
  f.hd = readHeader<MorphHeader>(f.mem.data() + 3);
  return f;
}

TEST(MorphSpecAnalysis, FeatureWordsOfTheDocumentedMasks) {
  struct Case {
    int w, h;
    const char* cells;
    uint32_t features;
    int cross, known;
  } cases[] = {
      {3, 3, "111111111", 0x12, 0, 0},
      {3, 3, "010111010", 0x130, 1, 1},
      {5, 5, "0010001110111110111000100", 0x310, 0, 1},
      {7, 7, "0001000011111001111101111111011111001111100001000", 0x510, 0, 1},
      {3, 3, "000000000", 0x1C, 0, 0},
      {5, 3, "001001111100100", 0x10, 0, 0},  // full middle row and column, not square: no cross
  };
  for (const Case& c : cases) {
    const Filled f = fill(c.w, c.h, c.cells, 0);
    EXPECT_EQ(f.hd.maskFeatures, c.features) << c.cells;
    EXPECT_EQ(f.hd.isCross, c.cross) << c.cells;
    EXPECT_EQ(f.hd.isKnownShape, c.known) << c.cells;
  }
  const Filled plus = fill(3, 3, "010111010", 0);
  EXPECT_EQ(plus.run(0, 0), 1);  // the cross's full row
  EXPECT_EQ(plus.run(0, 1), 1);  // and full column
  const Filled zero = fill(3, 3, "000000000", 0);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(zero.run(r, 0), 0);
    EXPECT_EQ(zero.run(r, 1), -1);
  }
}

TEST(MorphSpecAnalysis, EvenSidesRowListsAndRuns) {
  const Filled left = fill(2, 2, "1111", 0);
  const uint8_t want0[9] = {0, 0, 0, 0, 255, 255, 0, 255, 255};
  EXPECT_EQ(std::memcmp(left.copy(), want0, 9), 0);
  EXPECT_EQ(left.hd.maskFeatures, 0x18u);
  EXPECT_EQ(left.hd.anchorX, 1);
  const Filled right = fill(2, 2, "1111", 1);
  const uint8_t want1[9] = {255, 255, 0, 255, 255, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(right.copy(), want1, 9), 0);
  // Row lists: counts, then the columns; the run table ends at the first row of two runs.
  const Filled f = fill(5, 3, "10110" "01110" "10101", 0);
  EXPECT_EQ(f.list(0, 0), 3);
  EXPECT_EQ(f.list(0, 1), 0);
  EXPECT_EQ(f.list(0, 3), 3);
  EXPECT_EQ(f.hd.rowsAreRuns, 0);
  EXPECT_EQ(f.run(0, 0), 1);
  EXPECT_EQ(f.run(0, 1), 0);
  EXPECT_EQ(f.hd.maskFeatures & 0x10u, 0u);
}

}  // namespace
}  // namespace wyq::WYQ_CODE::morph
