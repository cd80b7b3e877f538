// The overflow reports of the hyperbolic sine and cosine kernels through a recording sink: one report
// (12) per overflowing element in index order, from heads, blocks and tails alike, each made after the
// element's result was stored; infinities and NaNs are not reported. The 64f HA fix-ups, applied after a
// block's vector results, give every element of a mixed block the value it has alone.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

TEST(VmSinhCoshReports, OverflowInIndexOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sSinh_R4LAynn, own_wyqs_sSinh_R4HAynn, own_wyqs_sSinh_R4EPnnn,
                                  own_wyqs_sCosh_R4LAynn, own_wyqs_sCosh_R2HAynn, own_wyqs_sCosh_R4EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dSinh_R2LAynn, own_wyqs_dSinh_R2HAynn, own_wyqs_dCosh_R4LAynn,
                                   own_wyqs_dCosh_R2HAynn};
  const float nanF = std::numeric_limits<float>::quiet_NaN(), infF = std::numeric_limits<float>::infinity();
  const double nanD = std::numeric_limits<double>::quiet_NaN(), infD = std::numeric_limits<double>::infinity();
  for (int len : {3, 8, 11, 37}) {
    const int tail = len - 1;
    for (auto k : k32) {
      checkReports<float>(k, "32f", with(len, 0, 100.0f, tail, -89.5f), {{0, 12}, {tail, 12}});
      checkReports<float>(k, "32f", with(len, 1, -1e38f, 2, 89.41599273681640625f), {{1, 12}, {2, 12}});
      checkReports<float>(k, "32f", with(len, 0, nanF, tail, -infF), {});
      checkReports<float>(k, "32f", with(len, 1, 89.415985107421875f, tail, 88.5f), {});
    }
    for (auto k : k64) {
      checkReports<double>(k, "64f", with(len, 0, 711.0, tail, -1e300), {{0, 12}, {tail, 12}});
      checkReports<double>(k, "64f", with(len, 1, -710.475860073944, 2, 720.0), {{1, 12}, {2, 12}});
      checkReports<double>(k, "64f", with(len, 0, nanD, tail, infD), {});
      checkReports<double>(k, "64f", with(len, 1, 710.47, tail, 708.41), {});
    }
  }
}

// Sources that start off a 16-byte boundary: the elements before it form a head of their own.
TEST(VmSinhCoshReports, OverflowInAHead) {
  const SinkUnary<float> k32[] = {own_wyqs_sSinh_R4LAynn, own_wyqs_sSinh_R4HAynn, own_wyqs_sCosh_R4EPnnn,
                                  own_wyqs_sCosh_R2HAynn};
  for (auto k : k32)
    for (int off = 1; off < 4; ++off) {
      alignas(16) float x[40], y[40];
      for (float& v : x) v = 0.75f;
      x[off] = 100.0f;      // head element 0
      x[off + 20] = -95.0f;  // in a block
      Recorder rec(sizeof(float));
      EXPECT_EQ(k(rec.sink, x + off, y, 30), WarnOverflow);
      EXPECT_EQ(rec.indices(), (std::vector<int32_t>{0, 20})) << off;
    }
}

// A block holding 88.5, 100, -inf and a NaN (32f cosine HA): finite, +inf with 12, +inf, a NaN.
TEST(VmSinhCoshReports, FloatCoshHABlockOfSpecials) {
  const float x[] = {88.5f, 100.0f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  float y[4];
  Recorder rec(sizeof(float));
  EXPECT_EQ(own_wyqs_sCosh_R2HAynn(rec.sink, x, y, 4), WarnOverflow);
  ASSERT_EQ(rec.indices(), std::vector<int32_t>{1});
  EXPECT_TRUE(y[0] > 1e38f && y[0] < 3.4e38f);
  EXPECT_EQ(y[1], std::numeric_limits<float>::infinity());
  EXPECT_EQ(y[2], std::numeric_limits<float>::infinity());
  EXPECT_TRUE(y[3] != y[3]);
}

// The 64f HA fix-ups: every value of the top classes, inside a block of four beside ordinary and
// near-zero values and alone, gives the same bits.
TEST(VmSinhCoshReports, DoubleHAFixUpsAfterAStoredBlock) {
  const double top[] = {708.401, 708.4018337446123, 709.5, 710.4704448615958, 710.4758, 710.475860073944, 800.0,
                        -709.9, std::numeric_limits<double>::infinity()};
  const SinkUnary<double> ks[] = {own_wyqs_dSinh_R2HAynn, own_wyqs_dCosh_R2HAynn};
  for (auto k : ks) {
    for (double t : top) {
      double alone;
      Recorder r1(8);
      const StatusCode st1 = k(r1.sink, &t, &alone, 1);
      const double x[] = {0.5, t, 0.01, -3.0, t, 0.2};
      double y[6];
      Recorder r2(8);
      const StatusCode st2 = k(r2.sink, x, y, 6);
      EXPECT_EQ(st1, st2);
      EXPECT_EQ(std::memcmp(&y[1], &alone, 8), 0) << t;
      EXPECT_EQ(std::memcmp(&y[4], &alone, 8), 0) << t;
      EXPECT_EQ(r2.got.size(), 2 * r1.got.size());
    }
  }
}

}  // namespace
