// The first downward visit of a row under the fast-marching norm, on maps laid out by hand: the two-neighbour
// combination of a left and an upper neighbour of equal level, by its worked values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "vision/segment/flood_32f.h"

namespace wyq::WYQ_CODE::segment::flood32f {
namespace {

// A 2 × 2 image: row 0 given (labels 1 and 2, levels and distances), row 1 unlabelled over the given relief.
// Pixel (0, 1) takes the pixel above (distance + 256, or 0 where its own relief sets the level); pixel
// (1, 1) then combines its left neighbour with the pixel above.
TEST(Flood32f, FastMarchingCombinationWorkedValues) {
  struct Case {
    float level0, level1;    // levels of (0, 0) and (1, 0)
    int32_t dist0, dist1;    // their distances
    float relief10;          // relief of (0, 1)
    int32_t wantLeft, wantDist;
    Wyq16u wantLabel;
    uint8_t wantDir;
  } cases[] = {
      // Left 300, above 100: a = 555, b = 355, sqrt(131072 - 200²) = 301.78..., trunc(606.39...) - 255 + 1.
      {7, 7, 44, 100, 0, 300, 352, 2, kDirN},
      // Both 0 at the same level: trunc(0.5·(510 + 362.03...) + 0.5) - 255 + 1, the left one's label.
      {5, 7, 0, 0, 7, 0, 182, 1, kDirW},
      // 0 and 256: the gap exceeds 255, so one step from the left.
      {5, 7, 0, 256, 7, 0, 256, 1, kDirW},
  };
  for (const Case& c : cases) {
    const int w = 2, h = 2, K = 4;
    std::vector<uint8_t> mem(9 * K * h + h + 66 + 64);
    uint8_t* buf = mem.data() + 1;  // the maps start at the next 64-byte boundary
    uint8_t* a = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf) + 63) & ~uintptr_t{63});
    float* level = reinterpret_cast<float*>(a);
    int32_t* dist = reinterpret_cast<int32_t*>(a + 4 * K * h);
    uint8_t* dir = a + 8 * K * h;
    uint8_t* flags = dir + K * h;  // guard, row 0, row 1, guard
    std::memset(flags, 0, h + 2);
    const float relief[4] = {0, 0, c.relief10, 0};
    Wyq16u marker[4] = {1, 2, 0, 0};
    level[0] = c.level0, dist[0] = c.dist0, dir[0] = kDirW;
    level[1] = c.level1, dist[1] = c.dist1, dir[1] = kDirW;
    for (int x = 0; x < 2; ++x) level[K + x] = kFltMax, dist[K + x] = 0, dir[K + x] = kDirNone;
    FloatFlood f(relief, 4 * w, marker, 2 * w, w, h, Fam::March, 255, 0, buf);
    f.downFirst(1);
    EXPECT_EQ(marker[2], 1);
    EXPECT_EQ(dist[K], c.wantLeft);
    EXPECT_EQ(dir[K], kDirN);
    EXPECT_EQ(dist[K + 1], c.wantDist) << c.dist0 << " / " << c.dist1;
    EXPECT_EQ(marker[3], c.wantLabel);
    EXPECT_EQ(dir[K + 1], c.wantDir);
    EXPECT_EQ(level[K + 1], 7.0f);
    EXPECT_EQ(flags[2], 1);  // row 1 changed, and says so to its neighbours
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[3], 1);
  }
}

}  // namespace
}  // namespace wyq::WYQ_CODE::segment::flood32f
