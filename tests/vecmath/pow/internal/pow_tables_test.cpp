// The committed tables of the power kernels against their rules (recomputed with __float128) and against
// the rows their definitions give as values or bit patterns.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "vecmath/exp/exp_tables.h"
#include "vecmath/pow/pow_tables.h"

namespace {

uint64_t b64(double x) {
  uint64_t u;
  std::memcpy(&u, &x, 8);
  return u;
}
uint32_t b32(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}
double d64(uint64_t u) {
  double x;
  std::memcpy(&x, &u, 8);
  return x;
}
__float128 q(double x) { return x; }
__float128 log2Q(__float128 x) { return log2q(x); }
// Cut toward zero to a multiple of 2^e.
bool multipleOf(double x, int e) { return std::ldexp(x, -e) == std::trunc(std::ldexp(x, -e)); }
// hi + lo within rel of v (absolute where v is zero).
bool near(double hi, double lo, __float128 v, double rel) {
  return fabsq(q(hi) + q(lo) - v) <= rel * (v == 0 ? 1 : fabsq(v));
}

// Scale folded into the reciprocal tables: kPowRcp[i] lies near K / (1 + i/1024), and its
// logarithm row is taken of K over the stored value, so K cancels.
const double K = d64(0x3FF7154740000000ull);

TEST(VmPowTables, FastPaths) {
  const double E = d64(0x3FEFFFFFFC27DD9Eull);
  EXPECT_EQ(kPowExp2048[0], E);
  for (int j = 1; j < 2048; ++j) {
    // The product of two doubles has at most 106 bits and is exact in __float128, so the entry is
    // rounded once, after 2^(j/2048) was itself rounded to double.
    const double r = static_cast<double>(static_cast<__float128>(static_cast<double>(exp2q(q(j) / 2048))) * E);
    EXPECT_EQ(kPowExp2048[j], r) << j;
  }
  EXPECT_EQ(kPowExp2048[1], 1.000338500889739);
  EXPECT_EQ(kPowExp2048[1024], 1.4142135522465913);
  for (int i = 0; i <= 1024; ++i) {
    EXPECT_EQ(b64(kPowRcp[i]) & 0x3FFFFFFFu, 0u) << i;  // 23 significant bits
    EXPECT_LE(fabsq(q(kPowRcp[i]) - q(K) / (1 + q(i) / 1024)), ldexpq(1, -23)) << i;
    // The logarithm is that of the rounded reciprocal, not of 1 + i/1024: row 1 holds about
    // 0.00140831 where log2(1 + 1/1024) is 0.00140819. From row 512 on, 1 is subtracted, so
    // log2(1.5) = 0.585 becomes -0.415 and the last row comes back to about 0.
    const __float128 g = log2Q(q(K) / q(kPowRcp[i])) - (i >= 512 ? 1 : 0);
    EXPECT_EQ(b64(kPowLog2[i][0]) & 0xFFFFFFFFu, 0u) << i;
    EXPECT_LE(fabsq(q(kPowLog2[i][0]) + q(kPowLog2[i][1]) - g), q(0x1p-75)) << i;
  }
  EXPECT_EQ(b64(kPowRcp[1]), 0x3FF70F8340000000u);
  EXPECT_EQ(b64(kPowRcp[512]), 0x3FEEC709C0000000u);
  EXPECT_EQ(b64(kPowRcp[1024]), 0x3FE7154740000000u);
  EXPECT_EQ(kPowLog2[1][0], 0.0014083096757531166);
  EXPECT_EQ(kPowLog2[1][1], 8.995622848800516e-10);
  EXPECT_EQ(kPowLog2[512][0], -0.4150373935699463);
  EXPECT_EQ(kPowLog2[512][1], -1.6531354679441252e-07);
  // These low halves belong to kExpDL, whose entries are the high halves; regenerating one table
  // alone breaks the pair.
  for (int j = 0; j < 128; ++j) EXPECT_TRUE(near(kExpDL[j], kPowExpLo[j], exp2q(q(j) / 128), 0x1p-106)) << j;
  EXPECT_EQ(kPowExpLo[1], 9.4991865354550318e-17);
}

TEST(VmPowTables, AccurateRoutines) {
  for (int i = 0; i <= 32; ++i) {
    const double s1 = kPowRareD[i][0], s2 = kPowRareD[i][1];
    EXPECT_EQ(b64(s1) & ((uint64_t{1} << 38) - 1), 0u) << i;  // 15 significant bits
    EXPECT_EQ(b64(s2) & ((uint64_t{1} << 38) - 1), 0u) << i;
    EXPECT_LE(fabsq(q(s1) - 1 / (1 + q(i) / 32)), ldexpq(1, -15)) << i;
    // Row 14 stands for 1 + 14/512 = 1.0273 and row 15 jumps below 1, to 1 - 17/1024 = 0.9834,
    // from where the rows climb back to 1 at row 32.
    const __float128 c2 = i <= 14 ? 1 + q(i) / 512 : 1 - q(32 - i) / 1024;
    EXPECT_LE(fabsq(q(s2) - 1 / c2), ldexpq(1, -15)) << i;
    // On a common 2^-42 grid the high parts add up exactly in double while the sum stays below
    // 2^11.
    EXPECT_TRUE(multipleOf(kPowRareD[i][2], -42) && multipleOf(kPowRareD[i][4], -42)) << i;
    // hi a multiple of 2^-42, lo rounded: within half a unit of lo's last place.
    EXPECT_LE(fabsq(q(kPowRareD[i][2]) + q(kPowRareD[i][3]) - (-log2Q(q(s1)) - (i >= 16 ? 1 : 0))), q(0x1p-95)) << i;
    EXPECT_LE(fabsq(q(kPowRareD[i][4]) + q(kPowRareD[i][5]) + log2Q(q(s2))), q(0x1p-95)) << i;
  }
  EXPECT_EQ(kPowRareD[1][0], 0.969696044921875);
  EXPECT_EQ(kPowRareD[16][0], 0.666656494140625);
  EXPECT_EQ(kPowRareD[15][1], 1.01690673828125);
  EXPECT_EQ(kPowRareD[1][1], 0.998046875);
  for (int i = 0; i <= 128; ++i) {
    const double s3 = kPowRareD3[i][0];
    EXPECT_EQ(b64(s3) & ((uint64_t{1} << 30) - 1), 0u) << i;  // 23 significant bits
    // Same fold as c2, with the turn after row 60; of the three stages only this one carries K.
    const __float128 c3 = i <= 60 ? 1 + q(i) / 32768 : 1 - q(128 - i) / 65536;
    EXPECT_LE(fabsq(q(s3) - q(K) / c3), ldexpq(1, -23)) << i;
    EXPECT_TRUE(multipleOf(kPowRareD3[i][1], -42)) << i;
    EXPECT_LE(fabsq(q(kPowRareD3[i][1]) + q(kPowRareD3[i][2]) - log2Q(q(K) / q(s3))), q(0x1p-95)) << i;
  }
  EXPECT_EQ(kPowRareD3[1][0], 1.4426507949829102);
  EXPECT_EQ(kPowRareD3[61][0], 1.44417142868042);
  // The float routine's stages, as listed.
  const float c1[9] = {1, 0.890625f, 0.796875f, 0.7265625f, 0.6640625f, 0.6171875f, 0.5703125f, 0.53125f, 0.5f};
  const float c2[9] = {1, 0.96875f, 0.9375f, 1.078125f, 1.0625f, 1.046875f, 1.03125f, 1.015625f, 1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(kPowRareF[i][0], c1[i]);
    EXPECT_EQ(kPowRareF[i][1], c2[i]);
    EXPECT_TRUE(multipleOf(kPowRareF[i][2], -17) && multipleOf(kPowRareF[i][4], -17)) << i;
    // Rows 4 to 8 belong to factors from about 1.5 up, whose logarithm is again lowered by 1.
    EXPECT_LE(fabsq(q(kPowRareF[i][2]) + q(kPowRareF[i][3]) - (-log2Q(q(c1[i])) - (i >= 4 ? 1 : 0))), q(2e-13)) << i;
    EXPECT_LE(fabsq(q(kPowRareF[i][4]) + q(kPowRareF[i][5]) + log2Q(q(c2[i]))), q(2e-13)) << i;
  }
  // Numerators over 512; 738/512 is the float scale, so rows 0 and 16, both 738, have logarithm 0.
  const int c3[17] = {738, 735, 732, 729, 727, 754, 753, 751, 750, 748, 747, 745, 744, 742, 741, 739, 738};
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(kPowRareF3[i][0], c3[i] / 512.0f);
    EXPECT_LE(fabsq(q(kPowRareF3[i][1]) + q(kPowRareF3[i][2]) + log2Q(q(c3[i]) / 738)), q(2e-13)) << i;
  }
  for (int j = 0; j < 128; ++j) {
    const __float128 v = exp2q(q(j) / 128);
    // The high part is rounded up rather than to nearest, so the correction in column 1 is zero or
    // negative.
    EXPECT_GE(q(kPowExpF[j][0]), v) << j;
    EXPECT_LT(q(kPowExpF[j][0]) - v, ldexpq(1, -23)) << j;
    EXPECT_EQ(kPowExpF[j][1], static_cast<float>(v - q(kPowExpF[j][0]))) << j;
  }
  EXPECT_EQ(b32(kPowExpF[1][0]), 0x3F80B1EEu);
  EXPECT_EQ(b32(kPowExpF[64][0]), 0x3FB504F4u);
}

TEST(VmPowTables, ScalarExponentAndThreeHalves) {
  for (int j = 0; j <= 64; ++j) {
    const float r = kPowxW[j][2];
    // Row 1: 16384/65 = 252.06 rounds to 252, so r = 252/256; -ln r is 258.02/16384, and the floor
    // below leaves 258/16384 = 0.01574707 with a non-negative rest for column 1.
    EXPECT_EQ(r, std::round(16384.0 / (64 + j)) / 256) << j;
    const __float128 v = -logq(q(r));
    EXPECT_EQ(q(kPowxW[j][0]), floorq(v * 16384) / 16384) << j;
    EXPECT_EQ(kPowxW[j][1], static_cast<float>(v - q(kPowxW[j][0]))) << j;
  }
  EXPECT_EQ(kPowxW[1][0], 0.0157470703125f);
  EXPECT_EQ(kPowxW[1][1], 1.2866556744484114e-06f);
  EXPECT_EQ(kPowxW[64][0], 0.693115234375f);
  for (int k = 0; k < 64; ++k) {
    // c is the middle of one of 32 equal cells of [1, 2), doubled for the second half of the
    // table: row 0 has 1.015625 and row 32 has 2.03125.
    const __float128 c = (1 + q(k % 32) / 32 + q(1) / 64) * (k >= 32 ? 2 : 1);
    const __float128 v = c * sqrtq(c);
    EXPECT_EQ(kPow3o2D[k][0], static_cast<double>(v)) << k;
    EXPECT_TRUE(near(kPow3o2D[k][0], kPow3o2D[k][1], v, 1e-31)) << k;
    if (k < 32) {
      EXPECT_EQ(kPow3o2Rd[k], static_cast<double>(-1 / c)) << k;
    }
  }
}

}  // namespace
