// The reports of the reciprocal, square-root and inverse-square-root kernels through a recording sink:
// poles (18) and domain errors (19) reported once each, in index order, from blocks, partial groups
// and tails alike, the status the later one's code.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

TEST(VmRootReports, PolesAndDomainErrorsInIndexOrder) {
  const SinkUnary<float> inv32[] = {own_wyqs_sInv_R2LAynn, own_wyqs_sInv_R2HAynn, own_wyqs_sInv_R2EPnnn};
  const SinkUnary<double> inv64[] = {own_wyqs_dInv_R2LAynn, own_wyqs_dInv_R2HAynn, own_wyqs_dInv_R2EPnnn};
  const SinkUnary<float> sqrt32[] = {own_wyqs_sSqrt_R2LAynn, own_wyqs_sSqrt_R3HAynn, own_wyqs_sSqrt_R2EPnnn};
  const SinkUnary<double> sqrt64[] = {own_wyqs_dSqrt_R2LAynn, own_wyqs_dSqrt_R2HAynn, own_wyqs_dSqrt_R2EPnnn};
  const SinkUnary<float> rsq32[] = {own_wyqs_sInvSqrt_R2LAynn, own_wyqs_sInvSqrt_R2HAynn,
                                    own_wyqs_sInvSqrt_R2EPnnn};
  const SinkUnary<double> rsq64[] = {own_wyqs_dInvSqrt_R2LAynn, own_wyqs_dInvSqrt_R2HAynn};
  for (int len : {2, 9, 37}) {
    const int i = len > 2 ? 3 : 0, j = len - 1;  // one in a block (or the first), one in the tail
    for (auto k : inv32) {
      checkReports<float>(k, "Inv 32f", with(len, i, 0.0f, j, -0.0f), {{i, 18}, {j, 18}});
      checkReports<float>(k, "Inv 32f", with(len, i, 1e-40f, j, 0x1p126f), {});
    }
    for (auto k : inv64) checkReports<double>(k, "Inv 64f", with(len, i, -0.0, j, 0.0), {{i, 18}, {j, 18}});
    for (auto k : sqrt32) checkReports<float>(k, "Sqrt 32f", with(len, i, -1.0f, j, -0.0f), {{i, 19}});
    for (auto k : sqrt64)
      checkReports<double>(k, "Sqrt 64f", with(len, i, -std::numeric_limits<double>::infinity(), j, -2.0),
                           {{i, 19}, {j, 19}});
    for (auto k : rsq32) {
      checkReports<float>(k, "InvSqrt 32f", with(len, i, 0.0f, j, -1.0f), {{i, 18}, {j, 19}});
      checkReports<float>(k, "InvSqrt 32f", with(len, i, -1.0f, j, 0.0f), {{i, 19}, {j, 18}});
    }
    for (auto k : rsq64) {
      checkReports<double>(k, "InvSqrt 64f", with(len, i, 0.0, j, -1.0), {{i, 18}, {j, 19}});
      checkReports<double>(k, "InvSqrt 64f", with(len, i, -1.0, j, -0.0), {{i, 19}, {j, 18}});
    }
  }
}

// Inv 32f EP divides for |x| = 2^126, whose estimate would be zero: in a block that is otherwise clean,
// in a block another lane makes fail, and in the tail.
TEST(VmRootReports, EstimateReciprocalOfTwoTo126) {
  for (float big : {0x1p126f, -0x1p126f})
    for (int at : {2, 12, 17}) {
      std::vector<float> x(19, 3.0f), y(19);
      x[at] = big;
      if (at == 12) x[9] = 1e-40f;
      ASSERT_EQ(own_wyqs_sInv_R2EPnnn(vm::sinkOf<'s'>(), x.data(), y.data(), 19), StatusOk);
      EXPECT_EQ(y[at], 1 / big) << at;
    }
}

}  // namespace
