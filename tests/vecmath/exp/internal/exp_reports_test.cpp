// The reports of the exponential kernels through a recording sink: overflow (12) and underflow (17)
// reported once each in index order, the later one's code the status (an overflow at 3 and an underflow
// at 7 give 17, swapped 12), from blocks and tails alike; NaNs and infinities are not reported.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

TEST(VmExpReports, OverflowAndUnderflowInIndexOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sExp_R2LAynn, own_wyqs_sExp_R2HAynn, own_wyqs_sExp_R4EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dExp_R2LAynn, own_wyqs_dExp_R2HAynn, own_wyqs_dExp_R2EPnnn};
  for (int len : {8, 11, 29}) {
    const int tail = len - 1;
    for (auto k : k32) {
      checkReports<float>(k, "Exp 32f", with(len, 3, 100.0f, 7, -100.0f), {{3, 12}, {7, 17}});
      checkReports<float>(k, "Exp 32f", with(len, 3, -100.0f, 7, 100.0f), {{3, 17}, {7, 12}});
      checkReports<float>(k, "Exp 32f", with(len, 3, -200.0f, tail, 89.0f), {{3, 17}, {tail, 12}});
      checkReports<float>(k, "Exp 32f",
                          with(len, 2, std::numeric_limits<float>::quiet_NaN(), 5, -std::numeric_limits<float>::infinity()),
                          {});
    }
    for (auto k : k64) {
      checkReports<double>(k, "Exp 64f", with(len, 3, 800.0, 7, -720.0), {{3, 12}, {7, 17}});
      checkReports<double>(k, "Exp 64f", with(len, 3, -800.0, 7, 710.0), {{3, 17}, {7, 12}});
      checkReports<double>(k, "Exp 64f", with(len, 1, 709.0, tail, -746.0), {{tail, 17}});
    }
  }
}

TEST(VmExpReports, MinusOneReportsOverflowOnly) {
  const SinkUnary<double> k64[] = {own_wyqs_dExpm1_R4LAynn, own_wyqs_dExpm1_R4HAynn, own_wyqs_dExpm1_R4EPnnn};
  for (int len : {3, 9, 26}) {
    const int tail = len - 1;
    checkReports<float>(own_wyqs_sExpm1_R4HAynn, "Expm1 32f", with(len, 1, 89.0f, tail, -200.0f), {{1, 12}});
    checkReports<float>(own_wyqs_sExpm1_R4HAynn, "Expm1 32f", with(len, 0, -1e30f, tail, 1e30f), {{tail, 12}});
    for (auto k : k64) {
      checkReports<double>(k, "Expm1 64f", with(len, 1, 710.0, tail, -800.0), {{1, 12}});
      checkReports<double>(k, "Expm1 64f", with(len, 0, 1e300, tail, 720.0), {{0, 12}, {tail, 12}});
    }
  }
}

}  // namespace
