// The reports of the natural and decimal logarithm kernels through a recording sink: a pole (18) and a domain error (19)
// reported once each, in index order, the later one's code the status; the double EP kernel's failing
// blocks resume one element at a time, with the ordinary elements as in a clean block.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

TEST(VmLogReports, OnePlusPolesAndDomainErrorsInIndexOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sLog1p_R4LAynn, own_wyqs_sLog1p_R4HAynn};
  const SinkUnary<double> k64[] = {own_wyqs_dLog1p_R4LAynn, own_wyqs_dLog1p_R4HAynn, own_wyqs_dLog1p_R4EPnnn};
  for (int len : {2, 8, 13, 40}) {
    const int i = len > 2 ? 3 : 0, j = len > 2 ? 6 : 1;
    for (auto k : k32) {
      checkReports<float>(k, "Log1p 32f", with(len, i, -1.0f, j, -2.0f), {{i, 18}, {j, 19}});
      checkReports<float>(k, "Log1p 32f", with(len, i, -2.0f, j, -1.0f), {{i, 19}, {j, 18}});
      checkReports<float>(k, "Log1p 32f", with(len, i, 3e38f, j, std::numeric_limits<float>::quiet_NaN()), {});
    }
    for (auto k : k64) {
      checkReports<double>(k, "Log1p 64f", with(len, i, -1.0, j, -2.0), {{i, 18}, {j, 19}});
      checkReports<double>(k, "Log1p 64f", with(len, i, -std::numeric_limits<double>::infinity(), j, 9e304),
                           {{i, 19}});
    }
  }
}

TEST(VmLogReports, PolesAndDomainErrorsInIndexOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sLn_R4LAynn,    own_wyqs_sLn_R4HAynn,    own_wyqs_sLn_R4EPnnn,
                                  own_wyqs_sLog10_R4LAynn, own_wyqs_sLog10_R4HAynn, own_wyqs_sLog10_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dLn_R2HAynn, own_wyqs_dLn_R2EPnnn, own_wyqs_dLog10_R4LAynn,
                                   own_wyqs_dLog10_R2HAynn};
  for (int len : {2, 7, 21, 40}) {
    const int i = len > 2 ? 5 : 0, j = len - 1;
    for (auto k : k32) {
      checkReports<float>(k, "Ln 32f", with(len, i, 0.0f, j, -1.0f), {{i, 18}, {j, 19}});
      checkReports<float>(k, "Ln 32f", with(len, i, -1.0f, j, 0.0f), {{i, 19}, {j, 18}});
      checkReports<float>(k, "Ln 32f", with(len, i, std::numeric_limits<float>::quiet_NaN(), j, 1e-40f), {});
    }
    for (auto k : k64) {
      checkReports<double>(k, "Ln 64f", with(len, i, 0.0, j, -1.0), {{i, 18}, {j, 19}});
      checkReports<double>(k, "Ln 64f", with(len, i, -1.0, j, -0.0), {{i, 19}, {j, 18}});
    }
  }
}

// Five elements with -1 at index 1: the first block fails, element 0 goes alone (four remain), the
// block of elements 1 to 4 fails again and they go one at a time; the positive elements equal the
// block path's values, element 1 is the default NaN, the status WarnDomain.
TEST(VmLogReports, DoubleEPResumeRule) {
  const std::vector<double> x = {3.0, -1.0, 5.0, 7.0, 11.0};
  std::vector<double> y(5);
  Recorder rec(sizeof(double));
  EXPECT_EQ(own_wyqs_dLn_R2EPnnn(rec.sink, x.data(), y.data(), 5), WarnDomain);
  ASSERT_EQ(rec.indices(), std::vector<int32_t>{1});
  const std::vector<double> clean = {3.0, 13.0, 5.0, 7.0, 11.0, 17.0, 19.0, 23.0};
  std::vector<double> z(8);
  ASSERT_EQ(own_wyqs_dLn_R2EPnnn(vm::sinkOf<'d'>(), clean.data(), z.data(), 8), StatusOk);
  EXPECT_EQ(y[0], z[0]);
  EXPECT_TRUE(std::isnan(y[1]));
  EXPECT_EQ(y[2], z[2]);
  EXPECT_EQ(y[3], z[3]);
  EXPECT_EQ(y[4], z[4]);
}

}  // namespace
