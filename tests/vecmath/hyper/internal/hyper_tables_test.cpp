// The committed tables of the hyperbolic kernels against their rules (recomputed with __float128) and the
// rows their definitions state; the fitted tables against the accuracy they must reach.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "vecmath/hyper/acosh_tables.h"
#include "vecmath/hyper/asinh_tables.h"
#include "vecmath/hyper/cosh_tables.h"
#include "vecmath/hyper/sinh_tables.h"

namespace {

uint64_t b64(double x) {
  uint64_t u;
  std::memcpy(&u, &x, 8);
  return u;
}
// The double nearest to a __float128.
double nearest(__float128 v) { return static_cast<double>(v); }

TEST(VmHyperTables, SineCubicsPublishedRowsAndFit) {
  struct Row {
    int j;
    float a, b, c, d;
  };
  const Row rows[] = {{0, 0.0f, 2.84947237e-14f, -2.19558781e-11f, 0.166668624f},
                      {1, 1.35520731e-05f, 0.000938540441f, 0.021668274f, 0.166798979f},
                      {32, -7.33158668e-05f, 2.125f, 0.937536657f, 0.354172081f},
                      {240, -0.640659034f, 16384.0f, 8192.32031f, 2730.74731f},
                      {255, -1.22644508f, 31378.7441f, 15689.9854f, 5230.30322f}};
  for (const Row& r : rows) {
    EXPECT_EQ(kSinhFloatHA[r.j][0], r.a) << r.j;
    EXPECT_EQ(kSinhFloatHA[r.j][1], r.b) << r.j;
    EXPECT_EQ(kSinhFloatHA[r.j][2], r.c) << r.j;
    EXPECT_EQ(kSinhFloatHA[r.j][3], r.d) << r.j;
  }
  // Every row's cubic (with its base t_j + r or 2c) within 2^-25 of sinh(t_j + r), relative, on |r| <= ln2/32.
  const __float128 ln2 = logq(2);
  for (int j = 0; j < 256; ++j) {
    const float* c = kSinhFloatHA[j];
    double worst = 0;
    for (int k = -16; k <= 16; ++k) {
      const __float128 r = ln2 / 32 * k / 16, t = ln2 * j / 16;
      const __float128 p = c[0] + r * (c[1] + r * (c[2] + r * static_cast<__float128>(c[3])));
      const __float128 y = (j < 32 ? t + r : 2 * static_cast<__float128>(c[2])) + p;
      const __float128 e = sinhq(t + r);
      if (e != 0) worst = std::fmax(worst, static_cast<double>(fabsq(y - e) / e));
    }
    EXPECT_LT(worst, 0x1p-25) << "row " << j;
  }
}

TEST(VmHyperTables, ExponentialRows) {
  for (int j = 0; j <= 64; ++j) {
    const __float128 v = exp2q(static_cast<__float128>(j) / 64);
    EXPECT_EQ(kSinhRareExp[j][0], nearest(v)) << j;
    // The remainder rounded to double: a quarter ulp of it is near the oracle's own precision.
    EXPECT_NEAR(kSinhRareExp[j][1], nearest(v - kSinhRareExp[j][0]), 1e-33) << j;
  }
  EXPECT_EQ(kSinhRareExp[1][0], 1.0108892860517005);
  EXPECT_EQ(kSinhRareExp[1][1], -1.5234778603368577e-17);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(kSinhNearZero[i][0], nearest(coshq(static_cast<__float128>(i) / 32))) << i;
    EXPECT_EQ(kSinhNearZero[i][1], nearest(sinhq(static_cast<__float128>(i) / 32))) << i;
  }
  for (int j = 0; j < 256; ++j) EXPECT_EQ(kCoshDoubleLA[j], nearest(exp2q(static_cast<__float128>(j) / 256) / 2)) << j;
  EXPECT_EQ(kCoshDoubleLA[256], 1.0);
  // Float HA cosine: hi cut to 18 significant bits, lo the float nearest the remainder.
  for (int j = 0; j < 64; ++j)
    for (int s = 0; s < 2; ++s) {
      const __float128 v = exp2q(static_cast<__float128>(s ? j : -j) / 64);
      const float hi = kCoshFloatHA[j][2 + s], lo = kCoshFloatHA[j][s];
      uint32_t hb;
      std::memcpy(&hb, &hi, 4);
      EXPECT_EQ(hb & 63u, 0u) << j;
      EXPECT_LT(v - hi, ldexpq(1, 0 - 17)) << j;
      EXPECT_GE(v - hi, 0) << j;
      EXPECT_EQ(lo, static_cast<float>(static_cast<double>(v - hi))) << j;
    }
  EXPECT_EQ(kCoshFloatHA[1][0], 7.18272076e-07f);
  EXPECT_EQ(kCoshFloatHA[1][1], 2.14005559e-06f);
  EXPECT_EQ(kCoshFloatHA[1][2], 0.989227295f);
  EXPECT_EQ(kCoshFloatHA[1][3], 1.01088715f);
}

TEST(VmHyperTables, LogarithmRows) {
  // The cubics: within 6e-11 of ln m on their intervals; rows 0 and 255 the Taylor cubics at 1 and 2.
  EXPECT_EQ(kLnCubicHA[0][0], -11.0 / 6);
  EXPECT_EQ(kLnCubicHA[0][1], 3.0);
  EXPECT_EQ(kLnCubicHA[0][2], -1.5);
  EXPECT_EQ(kLnCubicHA[0][3], 1.0 / 3);
  EXPECT_EQ(kLnCubicHA[255][0], nearest(logq(2) - static_cast<__float128>(11) / 6));
  EXPECT_EQ(kLnCubicHA[255][1], 1.5);
  EXPECT_EQ(kLnCubicHA[255][2], -0.375);
  EXPECT_EQ(kLnCubicHA[255][3], 1.0 / 24);
  for (int j = 0; j < 256; ++j) {
    const double* c = kLnCubicHA[j];
    for (int k = 0; k <= 32; ++k) {
      const __float128 m = 1 + (j + static_cast<__float128>(k) / 32) / 256;
      const __float128 p = ((c[3] * m + c[2]) * m + c[1]) * m + c[0];
      ASSERT_LT(fabsq(p - logq(m)), 6e-11) << "row " << j << " point " << k;
    }
  }
  // ln(1 + j/256) as Hi cut toward zero and Lo, and 1/(1 + j/256).
  for (int j = 0; j < 256; ++j) {
    const __float128 v = logq(1 + static_cast<__float128>(j) / 256);
    EXPECT_LE(static_cast<__float128>(kLn256HA[j][0]), v) << j;
    EXPECT_GE(kLn256HA[j][1], 0.0) << j;
    if (j) {
      EXPECT_LT(fabsq(kLn256HA[j][0] + static_cast<__float128>(kLn256HA[j][1]) - v) / v, 5e-32) << j;
    }
    EXPECT_EQ(kLn256HA[j][2], nearest(256 / static_cast<__float128>(256 + j))) << j;
  }
  EXPECT_EQ(kLn256HA[128][0], 0.40546510810816433);
  EXPECT_EQ(kLn256HA[128][2], 0.66666666666666663);
  // The 65 reciprocal rows and their logarithms.
  EXPECT_EQ(kAsinhLA[0][0], 1.0);
  EXPECT_EQ(kAsinhLA[0][2], 0.0);
  EXPECT_EQ(b64(kAsinhLA[64][2]), 0x3FE62E42FEFA3800u);
  EXPECT_EQ(b64(kAsinhLA[64][3]), 0x3D2EF35793C76730u);
  for (int j = 0; j <= 64; ++j) {
    const double R = kAsinhLA[j][0];
    EXPECT_EQ(R, kAsinhLA[j][1]);
    EXPECT_EQ(b64(R) & ((uint64_t{1} << 41) - 1), 0u) << j;  // 12 significant bits
    EXPECT_LE(std::fabs(R - 64.0 / (64 + j)), std::ldexp(1.0, -12)) << j;
    const __float128 v = -logq(R);
    EXPECT_EQ(std::ldexp(kAsinhLA[j][2], 43), std::floor(std::ldexp(kAsinhLA[j][2], 43))) << j;
    EXPECT_EQ(kAsinhLA[j][3], nearest(v - kAsinhLA[j][2])) << j;
  }
  // ln(1024/R) above 724, ln(512/R) up to it; the signed zeros at the ends.
  EXPECT_EQ(b64(kAcoshLA[0]), 0x8000000000000000u);
  EXPECT_EQ(b64(kAcoshLA[512]), 0u);
  EXPECT_EQ(kAcoshLA[724 - 512], -0.34646676734620857);
  EXPECT_EQ(kAcoshLA[725 - 512], 0.34530015074477832);
  for (int R = 513; R < 1024; ++R)
    EXPECT_EQ(kAcoshLA[R - 512], nearest(logq(static_cast<__float128>(R > 724 ? 1024 : 512) / R))) << R;
}

}  // namespace
