// The fast narrowed cube root against the double power narrowed to single, for every float above the
// lightness threshold up to 64 (the range its callers use: up to 2 the Lab and 8u LUV forms, past the
// lightness table up to 64 the 32f LUV forms).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "color/model/cube_root.h"
#include "signal/math/scalar_math.h"

namespace {

using namespace wyq::WYQ_CODE;

TEST(ColorCubeRoot, EveryFloatAboveThreshold) {
  const float lo = std::nextafter(0.008856f, 1.0f);
  uint32_t first, last;
  std::memcpy(&first, &lo, 4);
  const float hi = 64.0f;
  std::memcpy(&last, &hi, 4);
  uint64_t bad = 0;
  uint32_t firstBad = 0;
  for (uint32_t b = first; b <= last; ++b) {
    float t;
    std::memcpy(&t, &b, 4);
    const float want = static_cast<float>(wyqsPowOne(t, 1.0 / 3.0));
    if (color::cubeRootNarrow(t) != want && bad++ == 0) firstBad = b;
  }
  EXPECT_EQ(bad, 0u) << "first at bits 0x" << std::hex << firstBad;
}

}  // namespace
