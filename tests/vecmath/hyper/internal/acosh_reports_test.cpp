// The domain reports of the inverse hyperbolic cosine kernels through a recording sink: one report (19)
// per element below 1 in element order, from blocks, heads, tails and the per-element paths alike, each
// made after the element's NaN was stored; NaN inputs make none. The inverse sine kernels never report.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

TEST(VmAcoshReports, DomainInElementOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sAcosh_R3HAynn, own_wyqs_sAcosh_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dAcosh_R2LAynn, own_wyqs_dAcosh_R2HAynn, own_wyqs_dAcosh_R2EPnnn};
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const double nanD = std::numeric_limits<double>::quiet_NaN();
  for (int len : {2, 3, 8, 9, 19, 37}) {
    const int tail = len - 1;
    for (auto k : k32) {
      checkReports<float>(k, "32f", with(len, 0, 0.5f, tail, -0.0f, 2.5f), {{0, 19}, {tail, 19}});
      checkReports<float>(k, "32f", with(len, 1, -std::numeric_limits<float>::infinity(), 0, 0.0f, 6.0f),
                          {{0, 19}, {1, 19}});
      checkReports<float>(k, "32f", with(len, 0, nanF, tail, -nanF, 2.5f), {});
    }
    for (auto k : k64) {
      checkReports<double>(k, "64f", with(len, 0, 0.5, tail, -0.0, 2.5), {{0, 19}, {tail, 19}});
      checkReports<double>(k, "64f", with(len, 1, -1e300, 0, 0.0, 1e10), {{0, 19}, {1, 19}});
      checkReports<double>(k, "64f", with(len, 0, nanD, tail, -nanD, 2.5), {});
    }
  }
}

TEST(VmAcoshReports, InverseSineNeverReports) {
  const SinkUnary<float> k32[] = {own_wyqs_sAsinh_R2LAynn, own_wyqs_sAsinh_R3HAynn, own_wyqs_sAsinh_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dAsinh_R2LAynn, own_wyqs_dAsinh_R2HAynn};
  for (auto k : k32)
    checkReports<float>(k, "32f", with(19, 0, std::numeric_limits<float>::infinity(), 7, -3e38f, -0.0f), {});
  for (auto k : k64)
    checkReports<double>(k, "64f", with(19, 0, std::numeric_limits<double>::quiet_NaN(), 7, -1e308, -0.0), {});
}

}  // namespace
