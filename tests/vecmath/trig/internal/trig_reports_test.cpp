// The reports of the tangent and float complex exponential kernels through a recording sink: every
// infinite element reported once with WarnDomain, in index order, after its NaN was stored; NaNs and
// large finite elements unreported; the complex exponential reports nothing at all.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

template <class T>
void tangentReports(SinkUnary<T> k, const char* name) {
  const T inf = std::numeric_limits<T>::infinity(), nan = std::numeric_limits<T>::quiet_NaN();
  for (int len : {2, 3, 11, 40}) {
    const int i = len > 5 ? 5 : 0, j = len - 1;
    checkReports<T>(k, name, with(len, i, inf, j, T(0.5)), {{i, WarnDomain}});
    checkReports<T>(k, name, with(len, i, -inf, j, inf), {{i, WarnDomain}, {j, WarnDomain}});
    checkReports<T>(k, name, with(len, i, nan, j, T(3e30)), {});
  }
}

TEST(VmTrigReports, TangentInfinitiesInIndexOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sTan_R2HAynn, own_wyqs_sTan_R2LAynn, own_wyqs_sTan_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dTan_R2HAynn, own_wyqs_dTan_R2LAynn, own_wyqs_dTan_R2EPnnn};
  for (auto k : k32) tangentReports<float>(k, "Tan 32f");
  for (auto k : k64) tangentReports<double>(k, "Tan 64f");
}

TEST(VmTrigReports, FloatComplexExponentialReportsNothing) {
  using Fn = vm::WithSink<StatusCode(const Wyq32f*, Wyq32fc*, int32_t)>::Fn;
  const float inf = std::numeric_limits<float>::infinity();
  Fn* const kernels[] = {own_wyqs_cCIS_R2HAynn, own_wyqs_cCIS_R4LAynn, own_wyqs_cCIS_R4EPnnn};
  for (Fn* k : kernels)
    for (int len : {1, 9, 20}) {
      std::vector<float> x = with(len, 0, inf, len - 1, -inf);
      std::vector<Wyq32fc> y(len);
      Recorder rec(sizeof(Wyq32fc));
      EXPECT_EQ(k(rec.sink, x.data(), y.data(), len), StatusOk);
      EXPECT_TRUE(rec.got.empty());
    }
}

}  // namespace
