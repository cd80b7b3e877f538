// The fast narrowed cube root against the double power narrowed to single, for every float above the
// lightness threshold up to 64 (the range its callers use: up to 2 the Lab and 8u LUV forms, past the
// lightness table up to 64 the 32f LUV forms), and up to 1 + 2^-23 the 16-bit Lab lightness from the
// double before the narrowing.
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
    const double p = wyqsPowOne(t, 1.0 / 3.0);
    // The root narrowed, and the 16-bit Lab lightness 116·root − 16 rounded once from double.
    const bool same = color::cubeRootNarrow(t) == static_cast<float>(p) &&
                      (t > 1.0f + 0x1p-23f ||
                       static_cast<float>(116.0 * color::cubeRootWide(t) - 16.0) == static_cast<float>(116.0 * p - 16.0));
    if (!same && bad++ == 0) firstBad = b;
  }
  EXPECT_EQ(bad, 0u) << "first at bits 0x" << std::hex << firstBad;
}

}  // namespace
