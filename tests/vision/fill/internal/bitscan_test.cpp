// The bit scans that end a 16-pixel run test.
#include <gtest/gtest.h>

#include "vision/fill/fill.h"

namespace wyq::WYQ_CODE::fill {
namespace {

TEST(FloodFillBitScan, LowestClearAndLowestSetBit) {
  // The answer is the lowest clear bit: 0x00FF has bits 0 to 7 set, giving 8, and a full 16-bit
  // mask gives 16. With no clear bit at all, 0 is expected.
  const std::pair<uint32_t, int32_t> clear[] = {{0xFFFE, 0}, {0x00FF, 8}, {0x7FFF, 15}, {0x0000FFFF, 16},
                                                {0xFFFFFFFF, 0}};
  for (auto [x, want] : clear) EXPECT_EQ(ownBSF(x), want) << std::hex << x;
  const std::pair<uint32_t, int32_t> set[] = {{1, 0}, {0x0100, 8}, {0x8000, 15}, {0x80000000u, 31}, {0, 0}};
  for (auto [x, want] : set) EXPECT_EQ(ownBSFN(x), want) << std::hex << x;
}

}  // namespace
}  // namespace wyq::WYQ_CODE::fill
