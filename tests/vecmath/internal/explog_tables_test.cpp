// The committed tables of the exponential, logarithm and root kernels against their rules (recomputed
// here with __float128) and against the rows their definitions state as bit patterns.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "vecmath/exp/exp_tables.h"
#include "vecmath/exp/expm1_tables.h"
#include "vecmath/log/ln_tables.h"
#include "vecmath/log/log10_tables.h"
#include "vecmath/log/log1p_tables.h"
#include "vecmath/root/inv_sqrt_tables.h"

namespace {

// Copies the raw bits, so a comparison pins the exact pattern and tells -0 from +0, which a
// comparison of doubles would accept as equal.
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
// Widening a double is exact, so sums formed after it show the table's own error instead of double
// rounding.
__float128 q(double x) { return x; }
// |hi + lo - v| within rel of |v| (or of 1 where v is zero).
::testing::AssertionResult sumIs(double hi, double lo, __float128 v, double rel) {
  // A zero reference, such as the logarithm in a row whose reciprocal is 1, would make the
  // division below 0/0; scale 1 turns the bound into an absolute one there.
  const __float128 err = fabsq(q(hi) + q(lo) - v), scale = v == 0 ? 1 : fabsq(v);
  if (err <= rel * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "error " << static_cast<double>(err / scale);
}
// Scaling by a power of two only moves the exponent, so x is a multiple of 2^exp2 exactly when the
// scaled value is whole: 0.75 with -2 gives 3 and passes, with -1 gives 1.5 and fails.
bool multipleOf(double x, int exp2) { return std::ldexp(x, -exp2) == std::trunc(std::ldexp(x, -exp2)); }

TEST(VmExpLogTables, Logarithms) {
  for (int j = 0; j <= 64; ++j) {
    // The reciprocal 64/(64+j) rounded to a multiple of 2^-11: j = 1 gives 2016/2048 = 0.984375, j
    // = 64 gives 0.5. The logarithm below is that of the rounded value, so the rounding adds no
    // error to the pair.
    EXPECT_EQ(kLogRare[j][0], std::round(131072.0 / (64 + j)) / 2048) << j;
    EXPECT_TRUE(multipleOf(kLogRare[j][1], -42)) << j;
    EXPECT_TRUE(sumIs(kLogRare[j][1], kLogRare[j][2], -logq(q(kLogRare[j][0])), 1e-26)) << j;
  }
  // Row 64 has reciprocal 0.5, so its pair is ln 2 split in two.
  EXPECT_EQ(b64(kLogRare[64][1]), 0x3FE62E42FEFA3800u);
  EXPECT_EQ(b64(kLogRare[64][2]), 0x3D2EF35793C76730u);
  for (int j = 0; j <= 256; ++j) {
    EXPECT_EQ(kLnEp[j][2], 256.0 / (256 + j)) << j;
    EXPECT_TRUE(multipleOf(kLnEp[j][0], -39)) << j;
    // Unlike the other tables here, the logarithm is that of 1 + j/256 itself, not of the stored,
    // rounded reciprocal.
    EXPECT_TRUE(sumIs(kLnEp[j][0], kLnEp[j][1], logq(1 + q(j) / 256), 1e-26)) << j;
  }
  EXPECT_EQ(b64(kLnEp[1][0]), 0x3F6FF00AA2C00000u);
  EXPECT_EQ(b64(kLnEp[256][0]), 0x3FE62E42FEFA4000u);
  for (int j = 0; j <= 512; ++j) {
    const double r = kLnHa[j][0];
    EXPECT_EQ(r, kLnHa[j][1]);
    EXPECT_EQ(b64(r) & 0x3FFFFFFFu, 0u) << j;  // 23 significant bits
    EXPECT_LE(fabsq(q(r) - 512 / (512 + q(j))), ldexpq(1, -24)) << j;
    EXPECT_EQ(b64(kLnHa[j][2]) & 0x0FFFFFFFu, 0u) << j;  // 25 significant bits
    // From j = 256 on, the entry is the logarithm for 2r, which keeps it small: it climbs to about
    // 0.404 at j = 255, drops to about -0.288 at 256 and returns to 0 at 512, where r is 0.5.
    const __float128 t = j < 256 ? -logq(q(r)) : -logq(2 * q(r));
    EXPECT_TRUE(sumIs(kLnHa[j][2], kLnHa[j][3], t, 3.1e-24)) << j;
  }
  EXPECT_EQ(b64(kLnHa[1][2]), 0x3F5FF7FAA0000000u);
  EXPECT_EQ(b64(kLnHa[1][3]), 0x3DC35622CCF14F08u);
  EXPECT_EQ(b64(kLnHa[256][0]), 0x3FE5555540000000u);
  EXPECT_EQ(b64(kLnHa[256][2]), 0xBFD26961D0000000u);
  EXPECT_EQ(kLnHa[512][0], 0.5);
  EXPECT_EQ(kLnHa[512][2], 0.0);
}

TEST(VmExpLogTables, DecimalLogarithms) {
  const __float128 K = 0x1.bcb8p+6;
  for (int j = 0; j <= 64; ++j) {
    const float r = static_cast<float>(std::round(8192.0 / (64 + j)) / 128);
    // K has 14 significant bits and r at most 8, so the product fits a float exactly. Only column
    // 0 carries the factor K; the logarithm columns are for r alone.
    EXPECT_EQ(kLog10Rare32[j][0], static_cast<float>(K * r)) << j;
    EXPECT_TRUE(multipleOf(kLog10Rare32[j][1], -18)) << j;
    EXPECT_TRUE(sumIs(kLog10Rare32[j][1], kLog10Rare32[j][2], -log10q(q(r)), 1e-7)) << j;
  }
  EXPECT_EQ(b32(kLog10Rare32[1][1]), 0x3BE00000u);
  EXPECT_EQ(b32(kLog10Rare32[1][2]), 0x366A02B9u);
  EXPECT_EQ(b32(kLog10Rare32[64][2]), 0x355427DEu);
  // log10(2) as the sum of two floats, about 2e-12 off the true value. The rows below contain 118
  // times this sum, so putting the exact constant here would exceed their 1e-12 bound.
  const __float128 L = q(0x1.3442p-2f) + q(-0x1.95ecp-19f);
  for (int c = 111; c <= 222; ++c) {
    EXPECT_TRUE(multipleOf(kLog10Ha32[c - 111][0], -17)) << c;
    // The exponent offset is folded into the entry: c = 111 gives log10(1/256) - 118 L, about -126
    // L, and c = 222 about -127 L.
    EXPECT_TRUE(sumIs(kLog10Ha32[c - 111][0], kLog10Ha32[c - 111][1], log10q(111 / (256 * q(c))) - 118 * L, 1e-12)) << c;
  }
  for (int j = 0; j <= 512; ++j) {
    // 512/(512+j) cut down, not rounded, to a multiple of 2^-13; the logarithm columns belong to
    // this cut value, without the factor 0.43359375.
    const double rho = std::floor(4194304.0 / (512 + j)) / 8192;
    EXPECT_EQ(kLog10Ha64[j][0], 0.43359375 * rho) << j;
    EXPECT_EQ(b64(kLog10Ha64[j][2]) & 0x7FFu, 0u) << j;  // at most 42 significant bits
    EXPECT_TRUE(sumIs(kLog10Ha64[j][2], kLog10Ha64[j][3], -log10q(q(rho)), 1.5e-28)) << j;
  }
  for (int i = 0; i <= 512; ++i) {
    const int n = 512 + i;
    // The numerator doubles once n passes 512 * sqrt(2), about 724.08, so the entries stay within
    // half of log10(2) of zero. The sign flips between indices 212 and 213, pinned below.
    const __float128 t = n > 724 ? log10q(1024 / q(n)) : log10q(512 / q(n));
    // The bound shrinks with t, so where t is 0 (both ends of the table) the entry must be exactly
    // zero.
    EXPECT_LE(fabsq(q(kLog10La64[i]) - t), ldexpq(fabsq(t), -53)) << i;
  }
  // The last entry is negative zero, a sign the numeric check above cannot see.
  EXPECT_EQ(b64(kLog10La64[512]), 0x8000000000000000u);
  EXPECT_EQ(kLog10La64[212], -0.15046860522131614);
  EXPECT_EQ(kLog10La64[213], 0.14996195006881827);
  for (int j = 0; j <= 64; ++j) {
    const double qj = std::floor(8192.0 / (64 + j) + 0.5) / 128;
    EXPECT_EQ(kLog10Rare64[j][0], 0.43359375 * qj) << j;
    EXPECT_TRUE(sumIs(kLog10Rare64[j][1], kLog10Rare64[j][2], -log10q(q(qj)), 7e-29)) << j;
  }
}

TEST(VmExpLogTables, LogarithmsOfOnePlus) {
  const __float128 Lf = q(0x1.62e4p-1f) + q(0x1.7f7cp-20f), Ld = q(0x1.62e42fefa0000p-1) + q(0x1.cf79abc9e0000p-40);
  for (int c = 128; c <= 256; ++c) {
    EXPECT_TRUE(multipleOf(kLog1pHa32[c - 128][0], -15)) << c;
    // At c = 128 the split constant stands in for ln 2, so the entry is exactly -126 Lf before
    // rounding; at c = 256 the logarithm vanishes and -127 Lf remains.
    const __float128 v = c == 128 ? Lf : -logq(q(c) / 256);
    EXPECT_TRUE(sumIs(kLog1pHa32[c - 128][0], kLog1pHa32[c - 128][1], -127 * Lf + v, 1e-12)) << c;
  }
  const uint32_t rows32[][3] = {{128, 0xC2AEAC38, 0xB93CBF08}, {129, 0xC2AEB034, 0xB93CE972}, {256, 0xC2B00F1C, 0xB93E3E84}};
  for (const auto& r : rows32) {
    EXPECT_EQ(b32(kLog1pHa32[r[0] - 128][0]), r[1]) << r[0];
    EXPECT_EQ(b32(kLog1pHa32[r[0] - 128][1]), r[2]) << r[0];
  }
  for (int c = 512; c <= 1024; ++c) {
    EXPECT_TRUE(multipleOf(kLog1pHa64[c - 512][0], -40)) << c;
    // The same rule with the double split: c = 512 gives -1022 Ld and c = 1024 gives -1023 Ld.
    const __float128 v = c == 512 ? Ld : -logq(q(c) / 1024);
    EXPECT_TRUE(sumIs(kLog1pHa64[c - 512][0], kLog1pHa64[c - 512][1], -1023 * Ld + v, 1e-26)) << c;
  }
  const uint64_t rows64[][3] = {{512, 0xC086232BDD7A8300, 0xBE1CE91EEF3FB100},
                                {513, 0xC086232FDC7AD828, 0xBE1CEFCFFDA73B6A},
                                {1024, 0xC08628B76E3A4180, 0xBE1CF05CD5EED880}};
  for (const auto& r : rows64) {
    EXPECT_EQ(b64(kLog1pHa64[r[0] - 512][0]), r[1]) << r[0];
    EXPECT_EQ(b64(kLog1pHa64[r[0] - 512][1]), r[2]) << r[0];
  }
  for (int i = 0; i <= 512; ++i) {
    const int n = 512 + i;
    const __float128 t = n > 724 ? logq(1024 / q(n)) : logq(512 / q(n));
    EXPECT_LE(fabsq(q(kLog1pLa64[i]) - t), ldexpq(fabsq(t), -53)) << i;
  }
  // Here the negative zero is at the first index and the positive one at the last.
  EXPECT_EQ(b64(kLog1pLa64[0]), 0x8000000000000000u);
  EXPECT_EQ(b64(kLog1pLa64[512]), 0u);
  EXPECT_EQ(kLog1pLa64[1], -0.0019512201312617493);
  for (int j = 0; j <= 64; ++j) {
    const float r = static_cast<float>(std::round(8192.0 / (64 + j)) / 128);
    EXPECT_EQ(kLog1pRare32[j][0], r);
    EXPECT_TRUE(sumIs(kLog1pRare32[j][1], kLog1pRare32[j][2], -logq(q(r)), 1e-13)) << j;
  }
}

TEST(VmExpLogTables, Exponentials) {
  for (int j = 0; j < 128; ++j) {
    const __float128 v = exp2q(q(j) / 128);
    const float T = kExpFH[j][0];
    EXPECT_LE(q(T), v);
    EXPECT_GT(q(std::nextafter(T, 2.0f)), v) << j;  // cut toward zero
    // The remainder is relative, so the value is T * (1 + remainder); kExpDH and the SM and DM
    // tables below hold an absolute remainder, to be added instead.
    EXPECT_EQ(kExpFH[j][1], static_cast<float>(v / T - 1)) << j;
    EXPECT_EQ(kExpFL[j], static_cast<float>(v)) << j;
    EXPECT_EQ(kExpDL[j], static_cast<double>(v)) << j;
  }
  // The mask drops sign and exponent, leaving the 52 fraction bits; the loop above has already
  // compared the full values.
  EXPECT_EQ(b64(kExpDL[1]) & 0x000FFFFFFFFFFFFFu, 0x0000163DA9FB3335u);
  EXPECT_EQ(b64(kExpDL[64]) & 0x000FFFFFFFFFFFFFu, 0x0006A09E667F3BCDu);
  EXPECT_EQ(b64(kExpDL[127]) & 0x000FFFFFFFFFFFFFu, 0x000FD3C22B8F71F1u);
  for (int j = 0; j < 64; ++j) {
    const __float128 v = exp2q(q(j) / 64);
    EXPECT_EQ(b64(kExpDH[j][0]) & 0xFFu, 0u) << j;  // 44 fraction bits
    EXPECT_LE(q(kExpDH[j][0]), v);
    // On [1, 2) one step of 44 fraction bits is 2^-44, so with the line above the head is v cut
    // down to that grid.
    EXPECT_GT(q(kExpDH[j][0]) + ldexpq(1, -44), v) << j;
    EXPECT_EQ(kExpDH[j][1], static_cast<double>(v - kExpDH[j][0])) << j;
    EXPECT_TRUE(multipleOf(kExpm1SM[j][0], -11)) << j;
    // Half a grid step: the head is v rounded to the nearest multiple of 2^-11, so its remainder
    // can have either sign.
    EXPECT_LE(fabsq(q(kExpm1SM[j][0]) - v), ldexpq(1, -12)) << j;
    EXPECT_EQ(kExpm1SM[j][1], static_cast<float>(v - kExpm1SM[j][0])) << j;
    EXPECT_EQ(kExpm1Rare[j][0], static_cast<double>(v)) << j;
    // v / H - 1 keeps only some 60 of the oracle's bits: within an ulp of the rounded value.
    const double L = static_cast<double>(v / kExpm1Rare[j][0] - 1);
    // At j = 0, L is 0 and the allowed distance is the smallest subnormal, so the entry must be
    // practically zero.
    EXPECT_LE(std::fabs(kExpm1Rare[j][1] - L), std::fabs(std::nextafter(L, 1.0) - L)) << j;
  }
  EXPECT_EQ(b64(kExpm1Rare[1][0]), 0x3FF02C9A3E778061u);
  EXPECT_EQ(b64(kExpm1Rare[1][1]), 0xBC7160139CD8DC5Du);
  EXPECT_EQ(b64(kExpm1Rare[32][1]), 0xBC93B3EFBF5E2228u);
  for (int j = 0; j < 128; ++j) {
    const __float128 v = exp2q(q(j) / 128);
    EXPECT_TRUE(multipleOf(kExpm1DM[j][0], -25)) << j;
    EXPECT_LE(fabsq(q(kExpm1DM[j][0]) - v), ldexpq(1, -26)) << j;
    EXPECT_EQ(kExpm1DM[j][1], static_cast<double>(v - kExpm1DM[j][0])) << j;
  }
}

TEST(VmExpLogTables, InverseSquareRootSeeds) {
  for (int k = 0; k <= 64; ++k) {
    // Nodes step by 1/32 over [1, 2] and by 1/16 over [2, 4]: k = 32 gives 2, k = 33 gives 2.0625
    // and k = 64 gives 4, whose inverse root is the 0.5 checked below.
    const __float128 v = k <= 32 ? 1 + q(k) / 32 : 2 + q(k - 32) / 16;
    EXPECT_TRUE(multipleOf(kInvSqrtSeed[k], -13)) << k;
    // Half a step of the 2^-13 grid, so each seed is the nearest grid point to the inverse root at
    // its node.
    EXPECT_LE(fabsq(q(kInvSqrtSeed[k]) - 1 / sqrtq(v)), ldexpq(1, -14)) << k;
  }
  EXPECT_EQ(b64(kInvSqrtSeed[1]), 0x3FEF830000000000u);
  EXPECT_EQ(kInvSqrtSeed[64], 0.5);
}

}  // namespace
