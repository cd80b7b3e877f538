// The fast narrowed cube root against the double power narrowed to single (and its division-free form to
// nearest, and the 8u codes' approximation within its bound, against it), for every float above the lightness threshold up to 64 (the range its callers use: up to 2 the Lab and 8u LUV forms, past the
// lightness table up to 64 the 32f LUV forms), and up to 1 + 2^-23 the 16-bit Lab lightness from the
// double before the narrowing. The float Lab's white normalisation by a product against its defined
// quotient.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <cfenv>

#include "color/model/cube_root.h"
#include "color/model/tables.h"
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

// The division-free form to nearest in vector lanes against the narrowed root, for every float above the
// threshold up to 64, each in every lane position of a register.
TEST(ColorCubeRoot, NearestFormEveryFloatAboveThreshold) {
  using simd::VF;
  constexpr int kN = simd::Lanes<VF>::kN;
  const float lo = std::nextafter(0.008856f, 1.0f), hi = 64.0f;
  uint32_t first, last;
  std::memcpy(&first, &lo, 4);
  std::memcpy(&last, &hi, 4);
  uint64_t bad = 0;
  uint32_t firstBad = 0;
  for (uint32_t b0 = first; b0 <= last; b0 += kN) {
    float t[kN], want[kN];
    for (int j = 0; j < kN; ++j) {
      const uint32_t b = b0 + j <= last ? b0 + j : last;
      std::memcpy(&t[j], &b, 4);
      want[j] = color::cubeRootNarrow(t[j]);
    }
    // Each value in lane (j + shift) mod kN: the lanes run alike.
    const int shift = int((b0 - first) / kN % kN);
    float in[kN], got[kN];
    for (int j = 0; j < kN; ++j) in[(j + shift) % kN] = t[j];
    simd::store(got, color::cubeRootNearest(simd::load<VF>(in)));
    for (int j = 0; j < kN; ++j)
      if (std::memcmp(&got[(j + shift) % kN], &want[j], 4) != 0 && bad++ == 0) std::memcpy(&firstBad, &t[j], 4);
  }
  EXPECT_EQ(bad, 0u) << "first at bits 0x" << std::hex << firstBad;
}

// The division-free approximation of the 8u Lab codes against the narrowed root: within 11 units of
// 2^-24 (relative) for every float above the threshold up to 1.001 (the 8u ratios' range), in every
// rounding mode, each float in every lane position.
TEST(ColorCubeRoot, QuickFormWithinBoundEveryMode) {
  using simd::VF;
  constexpr int kN = simd::Lanes<VF>::kN;
  const float lo = std::nextafter(0.008856f, 1.0f), hi = 1.001f;
  uint32_t first, last;
  std::memcpy(&first, &lo, 4);
  std::memcpy(&last, &hi, 4);
  for (const int mode : {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
    std::fesetround(mode);
    uint64_t bad = 0;
    uint32_t firstBad = 0;
    for (uint32_t b0 = first; b0 <= last; b0 += kN) {
      float t[kN], in[kN], got[kN];
      const int shift = int((b0 - first) / kN % kN);
      for (int j = 0; j < kN; ++j) {
        const uint32_t b = b0 + j <= last ? b0 + j : last;
        std::memcpy(&t[j], &b, 4);
        in[(j + shift) % kN] = t[j];
      }
      simd::store(got, color::cubeRootQuick(simd::load<VF>(in)));
      for (int j = 0; j < kN; ++j) {
        const double want = color::cubeRootNarrow(t[j]);
        if (!(std::fabs(double(got[(j + shift) % kN]) - want) <= 11.0 * 0x1p-24 * want) && bad++ == 0)
          std::memcpy(&firstBad, &t[j], 4);
      }
    }
    EXPECT_EQ(bad, 0u) << "mode " << mode << ", first at bits 0x" << std::hex << firstBad;
  }
  std::fesetround(FE_TONEAREST);
}

// float(x · (1 / w)) against float(x / w) for the white's X and Z in every rounding mode. Both sides scale
// by powers of two exactly while the quotient and its single stay normal, so the binade [1, 2) stands for
// the normal range; the subnormal floats, the two lowest normal binades (quotients crossing into the
// subnormal singles) and the two highest (crossing into infinity) are swept too. Negative x mirror the
// upward and downward modes into each other. A single that differs must lie on the linear segment,
// where 7.787·t + 0.137931034 must not tell the two apart.
TEST(ColorLabWhite, ProductEqualsQuotient) {
  const double whites[2] = {0.950456023, 1.08875394}, over[2] = {color::kOverWhiteX, color::kOverWhiteZ};
  const uint32_t ranges[4][2] = {{0x00000001u, 0x00800000u}, {0x00800000u, 0x01800000u},
                                 {0x3F800000u, 0x40000000u}, {0x7E800000u, 0x7F800000u}};
  for (const int mode : {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
    std::fesetround(mode);
    for (int k = 0; k < 2; ++k) {
      uint64_t bad = 0;
      for (const auto& r : ranges)
        for (uint32_t b = r[0]; b < r[1]; ++b) {
          float x;
          std::memcpy(&x, &b, 4);
          const float q = static_cast<float>(static_cast<double>(x) / whites[k]);
          const float p = static_cast<float>(static_cast<double>(x) * over[k]);
          if (q == p) continue;
          const float lq = 7.787f * q + 0.137931034f, lp = 7.787f * p + 0.137931034f;
          if (q > 0.008856f || p > 0.008856f || lq != lp) ++bad;
        }
      EXPECT_EQ(bad, 0u) << "white " << k << " mode " << mode;
    }
  }
  std::fesetround(FE_TONEAREST);
}

}  // namespace
