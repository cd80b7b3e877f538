// The reports of the power kernels: one per zero base with a negative exponent and per negative base with
// a non-integer exponent, in index order, from blocks and tails, after the element's result is stored, with
// both sources (Pow) or the source twice (Powx); the reciprocal rows of Powx report the zero bases
// themselves, as WarnDomain.
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

template <class T>
using SinkBinary = StatusCode (*)(const kvm::ErrorSink&, const T*, const T*, T*, int32_t);
template <class T>
using SinkPowx = StatusCode (*)(const kvm::ErrorSink&, const T*, T, T*, int32_t);

template <class T>
void expectReports(const Recorder& rec, const std::vector<int32_t>& want, const T* s1, const T* s2, const T* d) {
  ASSERT_EQ(rec.indices(), want);
  for (const auto& s : rec.got) {
    EXPECT_EQ(s.code, WarnDomain);
    EXPECT_EQ(s.s1, s1);
    EXPECT_EQ(s.s2, s2);
    EXPECT_EQ(s.d1, d);
    EXPECT_TRUE(sameBytes(s.elem, d[s.index])) << "result stored before the report";
  }
}

template <class T>
void checkPowReports(SinkBinary<T> k) {
  for (int len : {2, 9, 37}) {
    const int i = len > 2 ? 3 : 0, j = len - 1;
    for (int mode = 0; mode < 3; ++mode) {
      std::vector<T> x = with(len, i, T(0), j, T(-1.5), T(2.5)), y = with(len, i, T(-2), j, T(0.5), T(1.25)), out(len);
      T* d = mode == 0 ? out.data() : mode == 1 ? x.data() : y.data();
      Recorder rec(sizeof(T));
      EXPECT_EQ(k(rec.sink, x.data(), y.data(), d, len), WarnDomain);
      expectReports(rec, {i, j}, x.data(), y.data(), d);
      EXPECT_EQ(d[i], std::numeric_limits<T>::infinity());
      EXPECT_NE(d[j], d[j]);
    }
  }
}

TEST(VmPowReports, TwoSources) {
  checkPowReports<float>(own_wyqs_sPow_R3HAynn);
  checkPowReports<float>(own_wyqs_sPow_R4EPnnn);
  checkPowReports<double>(own_wyqs_dPow_R4LAynn);
  checkPowReports<double>(own_wyqs_dPow_R4HAynn);
  checkPowReports<double>(own_wyqs_dPow_R4EPnnn);
}

template <class T>
void checkPowxReports(SinkPowx<T> k, T y, T bad) {
  for (int len : {2, 9, 37, 300}) {
    const int i = len > 2 ? 3 : 0, j = len - 1;
    for (bool inPlace : {false, true}) {
      std::vector<T> x = with(len, i, T(0), j, bad, T(2.5)), out(len);
      T* d = inPlace ? x.data() : out.data();
      Recorder rec(sizeof(T));
      EXPECT_EQ(k(rec.sink, x.data(), y, d, len), WarnDomain) << y;
      expectReports(rec, {i, j}, x.data(), x.data(), d);
      EXPECT_EQ(d[i], std::numeric_limits<T>::infinity());
    }
  }
}

TEST(VmPowReports, ScalarExponent) {
  const SinkPowx<float> k32[] = {own_wyqs_sPowx_R4LAynn, own_wyqs_sPowx_R4HAynn, own_wyqs_sPowx_R4EPnnn};
  const SinkPowx<double> k64[] = {own_wyqs_dPowx_R4LAynn, own_wyqs_dPowx_R4HAynn, own_wyqs_dPowx_R4EPnnn};
  for (auto k : k32) {
    checkPowxReports<float>(k, -2.5f, -3.0f);  // general path: the zero and the negative base
    checkPowxReports<float>(k, -2.0f, 0.0f);   // the reciprocal rows of LA and EP, the general path of HA
    checkPowxReports<float>(k, -3.0f, -0.0f);
  }
  for (auto k : k64) {
    checkPowxReports<double>(k, -2.5, -3.0);
    checkPowxReports<double>(k, -4.0, 0.0);
  }
}

}  // namespace
