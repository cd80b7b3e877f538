// The antialiasing weight groups: the documented groups, each group summing to 1, the cubic at scale 1
// against its four-tap builder, and the aligned blocks of an 8-weight group taking the refined reciprocal.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "image/resize/cubic.h"

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;

struct alignas(32) Table {
  float w[64];
};

TEST(ResizeWeightsAA, DocumentedGroups) {
  Table t{};
  const double fr[3] = {0.0, 0.25, 0.5};
  rz::ownLinearKernelAA(fr, 3, t.w, 1, 1.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(t.w[2 * i], static_cast<float>(1 - fr[i]));
    EXPECT_FLOAT_EQ(t.w[2 * i + 1], static_cast<float>(fr[i]));
  }
  rz::ownLinearKernelAA(fr + 2, 1, t.w, 2, 0.5);
  const float quarter[4] = {0.125f, 0.375f, 0.375f, 0.125f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(t.w[k], quarter[k]);
  rz::ownLanczos2KernelAA(fr, 1, t.w, 2, 1.0);
  EXPECT_NEAR(t.w[0], 0.0, 1e-7);
  EXPECT_NEAR(t.w[1], 1.0, 1e-6);
  EXPECT_NEAR(t.w[2], 0.0, 1e-7);
  EXPECT_EQ(t.w[3], 0.0f);
  // Cubic at scale 1, h = 2: the four-tap groups of the same pair, up to rounding.
  const float f32[3] = {0.0f, 0.25f, 0.5f};
  float four[12];
  rz::ownCubicKernel0(f32, 0.0f, 0.5f, 3, four);
  rz::ownCubicKernelAA(fr, 0.0f, 0.5f, 3, t.w, 2, 1.0);
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(t.w[k], four[k], 1e-6) << k;
}

TEST(ResizeWeightsAA, GroupsSumToOneAndUseTheRefinedReciprocal) {
  Table t{};
  const double fr[5] = {0.0, 0.1, 0.37, 0.5, 0.93};
  for (int h : {2, 3, 4, 6}) {
    const double scale = 2.0 / h * 0.999;
    for (auto f : {rz::ownLinearKernelAA, rz::ownLanczos2KernelAA}) {
      f(fr, 5, t.w + 1, h, scale);  // groups starting off a 16-byte boundary
      for (int i = 0; i < 5; ++i) {
        double s = 0;
        for (int k = 0; k < 2 * h; ++k) s += t.w[1 + 2 * h * i + k];
        EXPECT_NEAR(s, 1.0, 1e-5) << h << " " << i;
      }
    }
  }
  // An 8-weight Lanczos-3 group at a 32-byte boundary (two aligned blocks: the refined reciprocal) and a
  // 6-weight one off the boundary (exact division) both sum to 1.
  Table a{}, b{};
  const double one[1] = {0.3};
  rz::ownLanczos3KernelAA(one, 1, a.w, 4, 0.75);
  rz::ownLanczos3KernelAA(one, 1, b.w + 1, 3, 1.0);  // six weights: all divided exactly
  double s = 0;
  for (int k = 0; k < 8; ++k) s += a.w[k];
  EXPECT_NEAR(s, 1.0, 1e-6);
  s = 0;
  for (int k = 0; k < 6; ++k) s += b.w[1 + k];
  EXPECT_NEAR(s, 1.0, 1e-6);
}

}  // namespace
