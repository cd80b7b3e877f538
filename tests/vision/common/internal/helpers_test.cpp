// The shared vision helpers: the scale table at its ends and inside, the row-pointer alignment test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "vision/common/helpers.h"
#include "wyqcore.h"

namespace wyq::WYQ_CODE::vcommon {
namespace {

TEST(VisionHelpers, ScaleIsTwoToTheMinusN) {
  struct Case { int32_t n; float want; } cases[] = {
      {0, 1.0f}, {1, 0.5f}, {-1, 2.0f}, {149, std::ldexp(1.0f, -149)}, {150, 0.0f}, {1000, 0.0f},
      {-127, std::ldexp(1.0f, 127)}, {-128, std::numeric_limits<float>::infinity()},
      {-100000, std::numeric_limits<float>::infinity()}, {126, std::ldexp(1.0f, -126)},
      {127, std::ldexp(1.0f, -127)}, {INT32_MIN, std::numeric_limits<float>::infinity()}, {INT32_MAX, 0.0f}};
  // The results are compared as bit patterns, so a negative zero or a neighbouring float fails
  // too. The table covers both ends: n = -128 asks for 2^128, which overflows to infinity, while n
  // = 149 gives the smallest subnormal, 2^-149, and n = 150 gives zero.
  for (const auto& c : cases) {
    const float got = owncvGetScale_32s32f(c.n);
    uint32_t g, w;
    std::memcpy(&g, &got, 4);
    std::memcpy(&w, &c.want, 4);
    EXPECT_EQ(g, w) << c.n;
  }
  // Walks each n whose power is a finite nonzero float; the results from n = 127 to 149 are
  // subnormal.
  for (int32_t n = -127; n <= 149; ++n) EXPECT_EQ(owncvGetScale_32s32f(n), std::ldexp(1.0f, -n)) << n;
}

TEST(VisionHelpers, RowAlignment) {
  alignas(16) static uint8_t rows[256];
  const void* p[6];
  for (int i = 0; i < 6; ++i) p[i] = rows + 16 * i;
  EXPECT_EQ(owncvRowMatrAlErr(p, 6), 0);
  p[3] = rows + 56;  // 8 modulo 16
  EXPECT_EQ(owncvRowMatrAlErr(p, 6), 1);
  EXPECT_EQ(owncvRowMatrAlErr(p, 4), 1);
  EXPECT_EQ(owncvRowMatrAlErr(p, 3), 0);  // the misaligned pointer lies at index count
  // An empty or negative count reports 0 although p[3] is still misaligned.
  EXPECT_EQ(owncvRowMatrAlErr(p, 0), 0);
  EXPECT_EQ(owncvRowMatrAlErr(p, -3), 0);
  p[0] = rows + 1;
  EXPECT_EQ(owncvRowMatrAlErr(p, 1), 1);
}

TEST(VisionHelpers, CacheSizeIsTheCoreQuery) {
  int32_t s = 0;
  (void)wyqGetMaxCacheSizeB(&s);
  EXPECT_EQ(owncvGetCacheSize(), s);
}

}  // namespace
}  // namespace wyq::WYQ_CODE::vcommon
