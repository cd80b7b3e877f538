// The domain reports of the arcsine and arccosine kernels through a recording sink: one report (19) per
// element beyond +-1, in index order, in the aligned head, in whole blocks and in the tail; +-1 and NaNs
// are not reported, and the other elements of a block are as in a clean call.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

template <class T>
void checkKernel(SinkUnary<T> k, const char* name) {
  const T inf = std::numeric_limits<T>::infinity(), nan = std::numeric_limits<T>::quiet_NaN();
  for (int len : {2, 8, 9, 13, 40}) {
    const int i = len > 2 ? 1 : 0, j = len - 1;
    checkReports<T>(k, name, with(len, i, T(2), j, -inf), {{i, 19}, {j, 19}});
    checkReports<T>(k, name, with(len, i, T(1), j, T(-1)), {});
    checkReports<T>(k, name, with(len, i, nan, j, std::nextafter(T(1), T(2))), {{j, 19}});
  }
  // A block of eight with one element at 2: the seven others as without it.
  std::vector<T> x(8), clean(8), got(8);
  for (int n = 0; n < 8; ++n) x[n] = T(-0.9) + T(0.23) * n;
  Recorder quiet(sizeof(T));
  ASSERT_EQ(k(quiet.sink, x.data(), clean.data(), 8), StatusOk);
  x[5] = T(2);
  Recorder rec(sizeof(T));
  EXPECT_EQ(k(rec.sink, x.data(), got.data(), 8), WarnDomain);
  ASSERT_EQ(rec.indices(), std::vector<int32_t>{5});
  for (int n = 0; n < 8; ++n) {
    if (n != 5) {
      EXPECT_EQ(got[n], clean[n]) << name << " element " << n;
    }
  }
}

TEST(VmArcReports, DomainErrorsInIndexOrder) {
  const SinkUnary<float> k32[] = {own_wyqs_sAsin_R2LAynn, own_wyqs_sAsin_R3HAynn, own_wyqs_sAsin_R2EPnnn,
                                  own_wyqs_sAcos_R4LAynn, own_wyqs_sAcos_R4HAynn, own_wyqs_sAcos_R2EPnnn};
  const SinkUnary<double> k64[] = {own_wyqs_dAsin_R4LAynn, own_wyqs_dAsin_R4HAynn, own_wyqs_dAsin_R4EPnnn,
                                   own_wyqs_dAcos_R4LAynn, own_wyqs_dAcos_R4HAynn, own_wyqs_dAcos_R4EPnnn};
  for (auto k : k32) checkKernel<float>(k, "32f");
  for (auto k : k64) checkKernel<double>(k, "64f");
}

}  // namespace
