// The reports of the Erfc and CdfNorm kernels through a recording sink: one WarnUnderflow per reporting
// lane in element order, from blocks with and without fixed-result lanes and from tails; NaNs,
// infinities, subnormal results of CdfNorm and negative Erfc arguments are silent. Erf never reports.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

constexpr int32_t kU = WarnUnderflow;

TEST(VmErfReports, ErfcUnderflowPerLane) {
  const SinkUnary<float> k32[] = {own_wyqs_sErfc_R2LAynn, own_wyqs_sErfc_R2HAynn, own_wyqs_sErfc_R2EPnnn};
  const float inf = std::numeric_limits<float>::infinity();
  for (int len : {8, 11, 29}) {
    const int tail = len - 1;
    for (auto k : k32) {
      // 9.5 in the third lane of a block with no large neighbour, and in the tail.
      checkReports<float>(k, "Erfc 32f", with(len, 2, 9.5f, tail, 9.194549560546875f), {{2, kU}, {tail, kU}});
      checkReports<float>(k, "Erfc 32f", with(len, 1, 20.0f, 5, 9.2f), {{1, kU}, {5, kU}});
      checkReports<float>(k, "Erfc 32f", with(len, 0, inf, 3, -20.0f), {});
      checkReports<float>(k, "Erfc 32f", with(len, 0, std::numeric_limits<float>::quiet_NaN(), 4, -inf), {});
    }
    const double infD = std::numeric_limits<double>::infinity();
    checkReports<double>(own_wyqs_dErfc_R2HAynn, "Erfc 64f", with(len, 1, 26.6, 2, 27.0), {{1, kU}, {2, kU}});
    checkReports<double>(own_wyqs_dErfc_R2HAynn, "Erfc 64f", with(len, 0, 26.543258454250978, tail, 1e300),
                         {{tail, kU}});
    checkReports<double>(own_wyqs_dErfc_R2HAynn, "Erfc 64f", with(len, 0, infD, 3, -30.0), {});
  }
}

TEST(VmErfReports, CdfNormUnderflowBelowTOnly) {
  const SinkUnary<float> k32[] = {own_wyqs_sCdfNorm_R3LAynn, own_wyqs_sCdfNorm_R3HAynn, own_wyqs_sCdfNorm_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dCdfNorm_R2LAynn, own_wyqs_dCdfNorm_R4HAynn, own_wyqs_dCdfNorm_R4EPnnn};
  for (int len : {8, 11, 29}) {
    const int tail = len - 1;
    for (auto k : k32) {
      checkReports<float>(k, "CdfNorm 32f", with(len, 1, -20.0f, tail, -1e30f), {{1, kU}, {tail, kU}});
      checkReports<float>(k, "CdfNorm 32f", with(len, 2, -14.170185089111328f, 3, -13.0f), {});
      checkReports<float>(k, "CdfNorm 32f",
                          with(len, 0, -std::numeric_limits<float>::infinity(), 5, std::numeric_limits<float>::quiet_NaN()),
                          {});
    }
    for (auto k : k64) {
      checkReports<double>(k, "CdfNorm 64f", with(len, 0, -40.0, 3, -39.0), {{0, kU}, {3, kU}});
      checkReports<double>(k, "CdfNorm 64f", with(len, 1, -38.485408335567335, tail, -37.6), {});
    }
  }
}

TEST(VmErfReports, ErfNever) {
  const SinkUnary<double> k64[] = {own_wyqs_dErf_R4LAynn, own_wyqs_dErf_R4HAynn, own_wyqs_dErf_R4EPnnn};
  for (auto k : k64)
    checkReports<double>(k, "Erf 64f",
                         with(9, 1, std::numeric_limits<double>::infinity(), 7, std::numeric_limits<double>::quiet_NaN()),
                         {});
}

}  // namespace
