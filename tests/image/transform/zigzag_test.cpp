// Zigzag order of an 8x8 block: the ramp against the printed scan and the inverse table, the round trip,
// bit patterns of the extremes, null pointers, agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Feeds the forward and inverse scans a ramp whose values equal their indices, so the output
// spells out the permutation itself. This table gives the block index read at each scan position,
// and kPosition is its inverse: kScan[2] is 8 and kPosition[8] is 2.
const int16_t kScan[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                           41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                           30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
const int16_t kPosition[64] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                               3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                               10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                               21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

TEST(ImageZigzag, RampTablesAndRoundTrip) {
  int16_t ramp[64], z[64], back[64];
  for (int i = 0; i < 64; ++i) ramp[i] = static_cast<int16_t>(i);
  ASSERT_EQ(wyqiZigzagFwd8x8_16s_C1(ramp, z), StatusOk);
  EXPECT_TRUE(equalBits(z, kScan, 64));
  ASSERT_EQ(wyqiZigzagInv8x8_16s_C1(ramp, back), StatusOk);
  EXPECT_TRUE(equalBits(back, kPosition, 64));
  // z holds the scan table by now, so undoing it must give back the ramp.
  ASSERT_EQ(wyqiZigzagInv8x8_16s_C1(z, back), StatusOk);
  EXPECT_TRUE(equalBits(back, ramp, 64));
  int16_t ext[64], out[64];
  // The extremes alternate by index parity; out[1] comes from index 1 and is 32767, out[2] from
  // index 8 and is -32768.
  for (int i = 0; i < 64; ++i) ext[i] = i % 2 ? 32767 : -32768;
  ASSERT_EQ(wyqiZigzagFwd8x8_16s_C1(ext, out), StatusOk);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], ext[kScan[i]]) << i;
}

TEST(ImageZigzag, NullPointers) {
  typedef StatusCode (*Fn)(const Wyq16s*, Wyq16s*);
  for (Fn f : {wyqiZigzagFwd8x8_16s_C1, wyqiZigzagInv8x8_16s_C1}) {
    int16_t src[64] = {}, dst[64];
    // Fills every element with 0x5A5A, so a write by a refused call shows.
    std::memset(dst, 0x5A, sizeof dst);
    EXPECT_EQ(f(nullptr, dst), ErrNullPointer);
    EXPECT_EQ(f(src, nullptr), ErrNullPointer);
    for (int16_t v : dst) ASSERT_EQ(v, 0x5A5A);
  }
}

TEST(ImageZigzag, BuildsAgree) {
  int16_t in[64];
  // Products pass 32767 from i = 34, where 33218 wraps to -32318, so the input has both signs.
  for (int i = 0; i < 64; ++i) in[i] = static_cast<int16_t>(i * 977);
  typedef StatusCode (*Fn)(const Wyq16s*, Wyq16s*);
  for (const char* n : {"wyqiZigzagFwd8x8_16s_C1", "wyqiZigzagInv8x8_16s_C1"})
    EXPECT_TRUE(buildsAgree("wyqimage", n, 64, [&](Fn f, int16_t* o) { return f(in, o); }));
}

}  // namespace
