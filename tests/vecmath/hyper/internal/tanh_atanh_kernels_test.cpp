// Inverse hyperbolic tangent reports through a recording sink: poles (18) and domain errors (19) in
// element order in a block as in the tail, so that [1, 2] and [2, 1] report the same way wherever they
// stand; NaNs are not reported. And the fixed reference rows of the tangent's interval tables.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/hyper/tanh_tables.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

template <class T>
void checkAtanh(SinkUnary<T> k, const char* name) {
  const T inf = std::numeric_limits<T>::infinity(), nan = std::numeric_limits<T>::quiet_NaN();
  for (int len : {2, 8, 11, 16, 21}) {
    for (int i : {0, len - 2}) {
      checkReports<T>(k, name, with(len, i, T(1), i + 1, T(2), T(0)), {{i, 18}, {i + 1, 19}});
      checkReports<T>(k, name, with(len, i, T(2), i + 1, T(1), T(0)), {{i, 19}, {i + 1, 18}});
      checkReports<T>(k, name, with(len, i, -inf, i + 1, T(-1), T(0)), {{i, 19}, {i + 1, 18}});
      checkReports<T>(k, name, with(len, i, nan, i + 1, T(0.999), T(0)), {});
    }
  }
}

TEST(VmHyperKernels, AtanhReportsInElementOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sAtanh_R2LAynn, own_wyqs_sAtanh_R2HAynn, own_wyqs_sAtanh_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dAtanh_R2LAynn, own_wyqs_dAtanh_R2HAynn, own_wyqs_dAtanh_R2EPnnn};
  for (auto k : k32) checkAtanh<float>(k, "Atanh 32f");
  for (auto k : k64) checkAtanh<double>(k, "Atanh 64f");
}

// The fixed reference rows and the saturation rows.
TEST(VmHyperKernels, TanhTablesHoldTheReferenceRows) {
  struct Row {
    const double* row;
    std::vector<double> want;
  };
  const Row rows[] = {
      {kTanhHa32[13], {0.010129890425879345, 0.91979929744439415, 0.27090066831866394, -0.83506904327505127,
                       0.53405197356917644, -0.15668473304807845, 0.018466102503395459, 0}},
      {kTanhHa32[26], {1, 0, 0, 0, 0, 0, 0, 0}},
      {kTanhLa32[132], {0.99998998351648494, 2.9174104711285036e-06, -2.8394934003075231e-07, 9.2331927454019049e-09}},
      {kTanhLa32[133], {1, 0, 0, 0}},
      {kTanhEp32[0], {0, 0.99983695112684901}},
      {kTanhEp32[1], {2.2273617039939466e-05, 0.99896232666199469}},
      {kTanhEp32[132], {0.99999985464866636, 1.4166571622540979e-08}},
      {kTanhLa64[30], {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {kTanhHa64[1], {1.2486633753371638e-18, 0.13203707039220292}},
      {kTanhHa64[59], {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows)
    for (size_t k = 0; k < r.want.size(); ++k) EXPECT_EQ(r.row[k], r.want[k]) << k;
  EXPECT_EQ(kTanhLa64[1][14], 0.140625);
  EXPECT_EQ(kTanhLa64[1][0], 0.13970530282831423);
  EXPECT_EQ(kTanhLa64[1][1], 0.98048242836164901);
  EXPECT_EQ(kTanhHa64[1][12], -0.1328125);
  EXPECT_EQ(kTanhHa64[58][12], -18.530773732699249);
  EXPECT_EQ(kTanhLa64[0][13], 0.0035135598056577114);
  EXPECT_EQ(kTanhHa64[0][11], -0.0053200028115862903);
}

}  // namespace
