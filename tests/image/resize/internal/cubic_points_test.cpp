// The four-point weight builders (Lagrange and Catmull-Rom) at the fractions whose weights are exact, and
// the Lanczos-3 builder's normalisation on the library's window table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/resize/cubic.h"
#include "image/resize/ycbcr422.h"

namespace {

namespace rs = wyq::WYQ_CODE::image::resize;

TEST(CubicPointWeights, ExactFractions) {
  struct Case {
    float t;
    float lagrange[4], catmullRom[4];
  } cases[] = {
      {0.25f, {-0.0546875f, 0.8203125f, 0.2734375f, -0.0390625f}, {-0.0703125f, 0.8671875f, 0.2265625f, -0.0234375f}},
      {0.5f, {-0.0625f, 0.5625f, 0.5625f, -0.0625f}, {-0.0625f, 0.5625f, 0.5625f, -0.0625f}},
  };
  for (const Case& c : cases) {
    float w0[4], w2[4];
    rs::ownpi_Cubic0Kernel(&c.t, 1, w0);
    rs::ownpi_Cubic2Kernel(&c.t, 1, w2);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(w0[k], c.lagrange[k]) << c.t << " tap " << k;
      EXPECT_EQ(w2[k], c.catmullRom[k]) << c.t << " tap " << k;
    }
  }
  // At 0 Catmull-Rom is exactly 0, 1, 0, 0; Lagrange is 1 on the centre and the double rounding residue of
  // (5/6 - 11/6) + 1 on both neighbours.
  const float zero = 0.0f;
  float w0[4], w2[4];
  rs::ownpi_Cubic0Kernel(&zero, 1, w0);
  rs::ownpi_Cubic2Kernel(&zero, 1, w2);
  EXPECT_EQ(std::vector<float>(w2, w2 + 4), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(w0[1], 1.0f);
  EXPECT_EQ(w0[3], 0.0f);
  for (int k : {0, 2}) {
    EXPECT_NE(w0[k], 0.0f);
    EXPECT_LT(std::fabs(w0[k]), 1e-15f);
  }
  // count < 1 writes nothing.
  float untouched[4] = {7, 7, 7, 7};
  rs::ownpi_Cubic0Kernel(&zero, 0, untouched);
  rs::ownpi_Cubic2Kernel(&zero, -1, untouched);
  EXPECT_EQ(untouched[0], 7.0f);
}

TEST(CubicPointWeights, LanczosSumsToOne) {
  std::vector<float> f;
  for (int i = 0; i <= 64; ++i) f.push_back(i / 64.0f * 0.999f);
  std::vector<float> w(6 * f.size());
  rs::ownpi_Lanczos3(f.data(), static_cast<int32_t>(f.size()), w.data(), rs::tblL3);
  for (size_t n = 0; n < f.size(); ++n) {
    float s = 0;
    for (int k = 0; k < 6; ++k) s += w[6 * n + k];
    EXPECT_NEAR(s, 1.0f, 4e-7f) << f[n];
  }
  EXPECT_EQ(w[2], 1.0f);  // fraction 0: the centre tap alone
  EXPECT_EQ(w[0] + w[1] + w[3] + w[4] + w[5], 0.0f);
}

}  // namespace
