// The far-tail routines of ErfcInv and CdfNormInv and the tables of the inverse error functions: the
// worked values bit for bit, the tails against Newton on __float128 erfc over their whole domains (one
// and two units in the last place), the CdfNormInv tail against -sqrt(2) times the ErfcInv one, the
// rule-built tables' check entries, and the fitted tables' telling rows.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "support/random.h"
#include "vecmath/erf/erfinv_check.h"
#include "vecmath/erf/erfinv_common.h"

namespace ei = ::wyq::WYQ_CODE::vm::erfinv;
using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

namespace tail {
#include "vecmath/erf/erfinv_tail_tables.h"
}

const double kErfcTailEnd = 1.1253517e-7;  // below e^-16

TEST(VmErfInvTail, WorkedValues) {
  struct Row {
    double (*fn)(double);
    double x, want;
  };
  const Row rows[] = {
      {ei::dErfcInv_Tail, 1e-10, 4.572824967389486},
      {ei::dCdfNormInv_Tail, 1e-10, -6.361340902404057},
      {ei::dErfcInv_Tail, 1e-300, 26.209469960516124},  // row 4
      {ei::dErfcInv_Tail, 1.1e-7, 3.7542971709236572},  // row 31
      {ei::dErfcInv_Tail, 1e-310, 26.644806559364763},  // subnormal
      {ei::dErfcInv_Tail, 0x1p-1074, 27.21329321081295},
      {ei::dCdfNormInv_Tail, 0x1p-1074, -38.467405617144344},
  };
  for (const Row& r : rows) EXPECT_EQ(r.fn(r.x), r.want) << r.x;
}

// Log-uniform arguments over each domain, subnormals included.
TEST(VmErfInvTail, Accuracy) {
  Rng rng(5);
  double worstE = 0, worstN = 0, worstPair = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x = std::exp2(-1074.0 + rng.unit() * (1074.0 - 23.1));
    if (!(x < kErfcTailEnd) || !(x > 0)) continue;
    const double e = ei::dErfcInv_Tail(x);
    worstE = std::max(worstE, errorOf(e, erfcinvQ(x, e), Measure::Ulps));
    if (x < kErfcTailEnd / 2) {
      const double n = ei::dCdfNormInv_Tail(x);
      worstN = std::max(worstN, errorOf(n, cdfnorminvQ(x, n), Measure::Ulps));
      if (x * 2 < kErfcTailEnd) {
        const __float128 ref = -kSqrt2Q * static_cast<__float128>(ei::dErfcInv_Tail(2 * x));
        worstPair = std::max(worstPair, errorOf(n, ref, Measure::Ulps));
      }
    }
  }
  std::printf("[ accuracy ] dErfcInv_Tail %.4g ulps, dCdfNormInv_Tail %.4g ulps, against -sqrt2 erfc tail %.4g\n", worstE,
              worstN, worstPair);
  EXPECT_LE(worstE, 1.0);
  EXPECT_LE(worstN, 2.0);
  EXPECT_LE(worstPair, 2.5);  // two ulps of each, against a rounded neighbour
}

TEST(VmErfInvTail, RuleBuiltTables) {
  auto r = [](int j) { return f64(tail::kErfInvRT[j][0] & 0xFFFFFFFF00000000ull); };
  auto T = [](int j) { return f64(tail::kErfInvRT[j][0] << 32); };
  EXPECT_EQ(r(0), 0.998046875);
  EXPECT_EQ(r(128), 0.666015625);
  EXPECT_EQ(r(255), 0.50048828125);
  EXPECT_EQ(T(0), 0.0019550342112779617);
  for (int j = 0; j < 256; ++j) {
    // T + tau is -log r to better than 2^-72 relative.
    const __float128 sum = static_cast<__float128>(T(j)) + f64(tail::kErfInvRT[j][1]);
    EXPECT_LE(fabsq(sum + logq(r(j))), fabsq(sum) * static_cast<__float128>(0x1p-72)) << j;
  }
  EXPECT_EQ(ei::kErfcInvRareRcp[0], 0.96969696969696970);
  EXPECT_EQ(ei::kErfcInvRareRcp[31], 0.25396825396825395);
  EXPECT_EQ(ei::kErfcInvRareLogm[0], 0.03077165866675366);
  EXPECT_EQ(ei::kErfcInvRareSqm[0], 1.015504800579495);
  EXPECT_EQ(ei::kErfcInvRareSqm[24], 1.75);
  for (int k : {1, 17, 22, 23, 24, 26, 29, 30}) {
    const double exact = k < 16 ? 1 / (1 + (k + 0.5) / 16) : 1 / (2 * (1 + (k - 15.5) / 16));
    EXPECT_EQ(ei::kErfcInvRareRcp[k], std::nextafter(exact, 2.0)) << k;
  }
}

// The fitted tables reproduce the telling rows: heads as given where the split matches, every combined
// coefficient close to the given one (the fits are the implementer's, to the stated accuracies).
TEST(VmErfInvTail, TellingRows) {
  struct Cell {
    const char* what;
    double got, want, tol;
  };
  const double* tl = tail::dErfcInv_Tail_Table[16 - 4];
  const Cell cells[] = {
      {"dErfcInv_HA 0 head0", ei::dErfcInv_HA_Table[0][15], -0.88713517785072327, 0},
      {"dErfcInv_HA 0 head1", ei::dErfcInv_HA_Table[0][16], 0.014563386095687747, 0},
      {"dErfcInv_HA 0 c2", ei::dErfcInv_HA_Table[0][2], -0.058755795890318582, 1e-15},
      {"dErfcInv_HA 211 head0", ei::dErfcInv_HA_Table[211][15], -5.8536731004714966, 0},
      {"dErfcInv_HA 211 c2", ei::dErfcInv_HA_Table[211][2], -0.032806828335511705, 1e-14},
      {"dErfcInv_LA 0 c0", ei::dErfcInv_LA_Table[0][0], -0.88713518036451233, 1e-16},
      {"dErfcInv_LA 0 c1", ei::dErfcInv_LA_Table[0][1], 0.014563386046519754, 1e-16},
      {"dErfcInv_EP 0 c0", ei::dErfcInv_EP_Table[0][0], -0.88628357606557673, 1e-9},
      {"dErfcInv_EP 0 c1", ei::dErfcInv_EP_Table[0][1], 0.0036261868484023696, 1e-8},
      {"sErfcInv_HA 8 head0", ei::sErfcInv_HA_Table[8][6], -0.886453629, 3e-8},
      {"sErfcInv_LA 8 c0", ei::sErfcInv_LA_Table[8][0], -0.886453629, 1e-7},
      {"sErfcInv_EP 16 c0", ei::sErfcInv_EP_Table[16][0], -0.886311948, 1e-5},
      {"dCdfNormInv_HA 0 head0", ei::dCdfNormInv_HA_Table[0][15], 1.2545986175537109, 0},
      {"dCdfNormInv_LA 0 c0", ei::dCdfNormInv_LA_Table[0][0], 1.2545986037297951, 1e-16},
      {"dCdfNormInv_EP 0 c0", ei::dCdfNormInv_EP_Table[0][0], 1.2533942533804652, 1e-9},
      {"sCdfNormInv_HA 0 head0", ei::sCdfNormInv_HA_Table[0][6], 1.25363469, 3e-8},
      {"sCdfNormInv_LA 0 c0", ei::sCdfNormInv_LA_Table[0][0], 1.25363469, 1e-7},
      {"sCdfNormInv_EP 0 c0", ei::sCdfNormInv_EP_Table[0][0], 1.2534343, 1e-5},
      {"dErfcInv_Tail 16 c2", tl[2], 0.59947016696171285, 1e-13},
      {"dErfcInv_Tail 16 c14", tl[14], 0.2718505859375, 0},
      {"dErfcInv_Tail 16 head0 + tail0", tl[13] + tl[0], -0.9791717529296875 + 3.9226146564657827e-06, 1e-12},
  };
  for (const Cell& c : cells) {
    if (c.tol == 0) {
      EXPECT_EQ(static_cast<float>(c.got), static_cast<float>(c.want)) << c.what;
      if (c.want != static_cast<float>(c.want)) {
        EXPECT_EQ(c.got, c.want) << c.what;
      }
    } else {
      EXPECT_LE(std::fabs(c.got - c.want), c.tol * std::fabs(c.want)) << c.what << " " << c.got;
    }
  }
  // The CdfNormInv rows are -sqrt(2) times the ErfcInv ones (combined coefficients, within a few ulps).
  for (int r = 0; r < 212; ++r) {
    const double e = ei::dErfcInv_LA_Table[r][0] * -std::sqrt(2.0);
    EXPECT_NEAR(ei::dCdfNormInv_LA_Table[r][0], e, 4e-16 * std::fabs(e)) << r;
  }
}

}  // namespace
