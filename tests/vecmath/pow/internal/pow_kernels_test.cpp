// The kernels of the cube roots and fixed powers: the poles of the inverse cube root and the domain errors of
// the three-halves power reported once each, in index order, from blocks and tails, after the result is
// stored; the cube roots and two-thirds powers never report; the committed tables against their rules.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/pow/cbrt_tables.h"
#include "vecmath/pow/hypot_tables.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

// These kernels are called directly, below the public entries, so that each single report can be
// compared with an expected list of index and code.
TEST(VmCbrtReports, PolesInIndexOrder) {
  const SinkUnary<float> inv32[] = {own_wyqs_sInvCbrt_R2LAynn, own_wyqs_sInvCbrt_R2HAynn, own_wyqs_sInvCbrt_R2EPnnn};
  const SinkUnary<float> cbrt32[] = {own_wyqs_sCbrt_R2LAynn, own_wyqs_sCbrt_R2HAynn, own_wyqs_sCbrt_R2EPnnn};
  const SinkUnary<double> cbrt64[] = {own_wyqs_dCbrt_R2LAynn, own_wyqs_dCbrt_R2HAynn};
  const SinkUnary<float> p23_32[] = {own_wyqs_sPow2o3_R2LAynn, own_wyqs_sPow2o3_R2HAynn, own_wyqs_sPow2o3_R2EPnnn};
  const SinkUnary<float> p32_32[] = {own_wyqs_sPow3o2_R4LAynn, own_wyqs_sPow3o2_R4HAynn, own_wyqs_sPow3o2_R4EPnnn};
  const SinkUnary<double> p23_64[] = {own_wyqs_dPow2o3_R2LAynn, own_wyqs_dPow2o3_R2HAynn, own_wyqs_dPow2o3_R2EPnnn};
  for (int len : {2, 8, 9, 37}) {
    // The positions are 0 and 1 for length 2, then 3 and 7, 3 and 8, 3 and 36. i is below j in
    // each case, so listing i first in the expected reports states the index order.
    const int i = len > 2 ? 3 : 0, j = len - 1;  // one in a block (or the first), one last
    for (auto k : inv32) {
      // A zero of either sign is a pole and must be reported once with code 18.
      checkReports<float>(k, "InvCbrt 32f", with(len, i, 0.0f, j, -0.0f), {{i, 18}, {j, 18}});
      // Neither a NaN nor a subnormal is a pole: the inverse root of 1e-40 is about 2.15e13, an
      // ordinary float.
      checkReports<float>(k, "InvCbrt 32f", with(len, i, std::numeric_limits<float>::quiet_NaN(), j, 1e-40f), {});
    }
    checkReports<double>(own_wyqs_dInvCbrt_R2HAynn, "InvCbrt 64f", with(len, i, -0.0, j, 0.0), {{i, 18}, {j, 18}});
    for (auto k : cbrt32) checkReports<float>(k, "Cbrt 32f", with(len, i, 0.0f, j, 1e-40f), {});
    for (auto k : cbrt64) checkReports<double>(k, "Cbrt 64f", with(len, i, -0.0, j, 1e-310), {});
    for (auto k : p23_32)
      checkReports<float>(k, "Pow2o3 32f", with(len, i, -0.0f, j, -1e-40f), {});
    for (auto k : p32_32) {
      // A negative argument, finite or infinite, is a domain error with code 19.
      checkReports<float>(k, "Pow3o2 32f", with(len, i, -1.0f, j, -std::numeric_limits<float>::infinity()),
                          {{i, 19}, {j, 19}});
      // -0 does not count as negative. 1e30 to the power 3/2 is 1e45, beyond the float range, and
      // still no report is expected.
      checkReports<float>(k, "Pow3o2 32f", with(len, i, -0.0f, j, 1e30f), {});
    }
    // A negative infinity is legal here because the square removes the sign.
    for (auto k : p23_64)
      checkReports<double>(k, "Pow2o3 64f", with(len, i, -std::numeric_limits<double>::infinity(), j, 1e-310), {});
  }
}

// Widening first makes the arithmetic that follows run in quad instead of double.
__float128 q(double x) { return x; }

TEST(VmCbrtTables, AgainstTheirRules) {
  for (int j = 0; j < 32; ++j) {
    // c is the midpoint of the j-th of 32 equal parts of [1, 2): 1.015625 for j = 0 and 1.984375
    // for j = 31.
    const __float128 c = 1 + q(2 * j + 1) / 64;
    EXPECT_EQ(kCbrtRecip[j], static_cast<double>(-1 / c)) << j;
    // r is the remainder of the exponent modulo 3, so each row holds the roots of c, 2c or 4c.
    for (int r = 0; r < 3; ++r) {
      const __float128 root = cbrtq(c * (1 << r));
      EXPECT_EQ(kCbrtRoot[r][j], static_cast<double>(root)) << r << " " << j;
      // The head must be the correctly rounded root; the second double holds what the rounding
      // lost, and together they reach a relative 1e-30.
      EXPECT_EQ(kCbrtHL[r][j][0], kCbrtRoot[r][j]);
      EXPECT_LE(fabsq(q(kCbrtHL[r][j][0]) + q(kCbrtHL[r][j][1]) - root), root * q(1e-30)) << r << " " << j;
      EXPECT_EQ(kInvCbrtHL[r][j][0], static_cast<double>(1 / root)) << r << " " << j;
      EXPECT_LE(fabsq(q(kInvCbrtHL[r][j][0]) + q(kInvCbrtHL[r][j][1]) - 1 / root), q(1e-30) / root) << r << " " << j;
    }
  }
  for (int j = 0; j < 32; ++j) {
    const __float128 c = 1 + q(2 * j + 1) / 64;
    EXPECT_EQ(kThirdsRecipF[j], static_cast<float>(-1 / c)) << j;
    EXPECT_EQ(kThirdsInvD[j], static_cast<double>(1 / c)) << j;
    // This table is rounded down, not to nearest: the entry may not exceed 1 / c, and the next
    // float above it must.
    EXPECT_LE(q(kThirdsInvF[j]), 1 / c);
    EXPECT_GT(q(std::nextafter(kThirdsInvF[j], 2.0f)), 1 / c) << j;
    for (int r = 0; r < 3; ++r) {
      // This is (c * 2^r)^(2/3), with the factor 2^r squared along with c. The rows are flat, so r
      // = 2 and j = 31 give k = 95.
      const __float128 v = cbrtq(c * c * (1 << (2 * r)));
      const int k = 32 * r + j;
      EXPECT_EQ(kPow2o3D[k][0], static_cast<double>(v)) << k;
      EXPECT_LE(fabsq(q(kPow2o3D[k][0]) + q(kPow2o3D[k][1]) - v), v * q(1e-31)) << k;
      EXPECT_EQ(kPow2o3F[k][0], static_cast<float>(v)) << k;
      EXPECT_LE(fabsq(q(kPow2o3F[k][0]) + q(kPow2o3F[k][1]) - v), v * q(1e-14)) << k;
    }
    for (int p = 0; p < 2; ++p) {
      // p is the parity of the exponent, since a square root halves it; v is (c * 2^p)^(3/2).
      const __float128 v = c * (1 << p) * sqrtq(c * (1 << p));
      EXPECT_EQ(kPow3o2F[32 * p + j][0], static_cast<float>(v)) << p << " " << j;
      // The tail is tied to the stored head: it must be the rounded remainder after that very
      // float is subtracted.
      EXPECT_EQ(kPow3o2F[32 * p + j][1], static_cast<float>(v - kPow3o2F[32 * p + j][0])) << p << " " << j;
    }
  }
  // The documented rows.
  EXPECT_EQ(kThirdsRecipF[1], -0.95522386f);
  // Literal values catch a mistake shared by the table and the rule computed above. Row 0 is
  // 1.015625^(3/2).
  EXPECT_EQ(kPow3o2F[0][0], 1.0235288f);
  EXPECT_EQ(kPow3o2F[63][1], -2.3771734e-07f);
  EXPECT_EQ(kCbrtRecip[0], -0.9846153846153847);
  EXPECT_EQ(kCbrtRecip[31], -0.5039370078740157);
  EXPECT_EQ(kCbrtHL[0][0][0], 1.0051814396472645);
  EXPECT_EQ(kCbrtHL[2][31][0], 1.9947780441214504);
  EXPECT_NEAR(kInvCbrtHL[0][0][0], 0.994845269278865, 1e-15);
  EXPECT_NEAR(kInvCbrtHL[2][31][0], 0.501308906495622, 1e-15);
  for (int p = 0; p < 2; ++p)
    for (int f = 0; f < 256; ++f) {
      // The seed is the inverse square root rounded to a multiple of 1/2048. For p = 0 and f = 1,
      // 2048 / sqrt(1.00390625) is about 2044.01, so the entry is 2044 / 2048 = 0.998046875.
      const double want = std::nearbyint(2048 / std::sqrt((1 + f / 256.0) * (1 << p))) / 2048;
      EXPECT_EQ(kHypotSeed[256 * p + f], want) << p << " " << f;
    }
  EXPECT_EQ(kHypotSeed[1], 0.998046875);
  EXPECT_EQ(kHypotSeed[256], 0.70703125);
  EXPECT_EQ(kHypotSeed[511], 0.50048828125);
}

}  // namespace
