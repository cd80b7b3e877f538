// The error reports of the division and complex addition kernels, through a recording sink: one report
// per counted element, in index order, with the caller's array starts and the kernel's name; the result
// already in the destination when the sink runs. The EP kernels of complex addition, which no entry
// reaches, give the HA results without reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using wyq::test::vm::Recorder;
using wyq::test::vm::sameBytes;

namespace {

// Every kernel must count a zero divisor of either sign as long as the dividend is a number: 1/0,
// 0/0 and -2/-0 are wanted at 0, 1 and 3, while NaN/0 at index 2 stays out. No length may be below
// 4, since elements 0 to 3 are written without a check.
TEST(VmReports, SingleDivisionZeroDivisors) {
  using Fn = vm::WithSink<StatusCode(const Wyq32f*, const Wyq32f*, Wyq32f*, int32_t)>::Fn;
  Fn* kernels[] = {own_wyqs_sDiv_R2HAynn, own_wyqs_sDiv_R2LAynn, own_wyqs_sDiv_R2EPnnn};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Fn* k : kernels)
    for (int len : {4, 8, 9, 21}) {
      std::vector<float> a(len, 3.0f), b(len, 2.0f), d(len);
      a[0] = 1, a[1] = 0, a[2] = nan, a[3] = -2;
      b[0] = 0.0f, b[1] = 0.0f, b[2] = 0.0f, b[3] = -0.0f;  // NaN / 0 (index 2) is not counted
      // Index 8 exists for lengths 9 and 21: in the first it is the last element, in the second
      // ordinary elements follow it.
      if (len > 8) b[8] = 0;
      Recorder rec(sizeof(float));
      EXPECT_EQ(k(rec.sink, a.data(), b.data(), d.data(), len), WarnSingularity);
      std::vector<int32_t> want = {0, 1, 3};
      if (len > 8) want.push_back(8);
      EXPECT_EQ(rec.indices(), want) << "len " << len;
      // The pointers must be the array starts even for the report of index 8, so a sink finds the
      // element through the index. With a single destination, d1 and d2 are both that array.
      for (const auto& s : rec.got) {
        EXPECT_EQ(s.code, WarnSingularity);
        EXPECT_EQ(s.s1, a.data());
        EXPECT_EQ(s.s2, b.data());
        EXPECT_EQ(s.d1, d.data());
        EXPECT_EQ(s.d2, d.data());
        // Compared as bytes because 0/0 at index 1 leaves a NaN, which is unequal to itself under
        // ==.
        EXPECT_TRUE(sameBytes(s.elem, d[s.index])) << "result stored before the report";
      }
    }
}

// Unlike the single-precision kernels, these count a zero divisor under a NaN dividend too, so
// index 0 is wanted at every length, including 1.
TEST(VmReports, DoubleDivisionCountsEveryZeroDivisor) {
  using Fn = vm::WithSink<StatusCode(const Wyq64f*, const Wyq64f*, Wyq64f*, int32_t)>::Fn;
  Fn* kernels[] = {own_wyqs_dDiv_R2HAynn, own_wyqs_dDiv_R2LAynn, own_wyqs_dDiv_R2EPnnn};
  for (Fn* k : kernels)
    for (int len : {1, 3, 16, 19}) {
      std::vector<double> a(len, 1.0), b(len, 4.0), d(len);
      a[0] = std::numeric_limits<double>::quiet_NaN(), b[0] = 0;
      // 1 / 1e-310 is about 1e310, past the largest double, yet index 1 is not wanted: what counts
      // is a divisor of zero, not an infinite quotient.
      if (len > 2) b[2] = -0.0, b[1] = 1e-310;  // a subnormal divisor is exact, not reported
      if (len > 16) b[17] = 0;
      Recorder rec(sizeof(double));
      EXPECT_EQ(k(rec.sink, a.data(), b.data(), d.data(), len), WarnSingularity);
      // Lengths 3 and 16 end with 0 and 2 wanted, length 19 with 0, 2 and 17.
      std::vector<int32_t> want = {0};
      if (len > 2) want.push_back(2);
      if (len > 16) want.push_back(17);
      EXPECT_EQ(rec.indices(), want) << "len " << len;
      EXPECT_TRUE(std::isnan(d[0]));
      for (const auto& s : rec.got) EXPECT_TRUE(sameBytes(s.elem, d[s.index]));
    }
}

TEST(VmReports, ComplexOverflow) {
  using Fn32 = vm::WithSink<StatusCode(const Wyq32fc*, const Wyq32fc*, Wyq32fc*, int32_t)>::Fn;
  using Fn64 = vm::WithSink<StatusCode(const Wyq64fc*, const Wyq64fc*, Wyq64fc*, int32_t)>::Fn;
  for (int len : {1, 6, 9}) {
    std::vector<Wyq32fc> a(len, {1, 1}), b(len, {1, 1}), d(len), e(len);
    // The sum of the real parts, 6.8e38, passes the largest float (about 3.4028e38) while the
    // imaginary sum is 2: one overflowing component is enough for a report. For length 1 this is
    // the only element.
    a[len - 1] = {3.4e38f, 1}, b[len - 1] = {3.4e38f, 1};
    // The same with the parts exchanged, so length 6 wants indices 1 and 5, length 9 wants 1 and
    // 8.
    if (len > 3) a[1] = {2, 3.4e38f}, b[1] = {1, 3.4e38f};
    Recorder rec(sizeof(Wyq32fc));
    EXPECT_EQ(own_wyqs_cAdd_R4HAynn(rec.sink, a.data(), b.data(), d.data(), len), WarnOverflow);
    std::vector<int32_t> want;
    if (len > 3) want.push_back(1);
    want.push_back(len - 1);
    EXPECT_EQ(rec.indices(), want);
    for (const auto& s : rec.got) EXPECT_TRUE(sameBytes(s.elem, d[s.index]));
    Recorder none(sizeof(Wyq32fc));
    // Same inputs, separate destination: the overflowed elements must match bit for bit although
    // the status is StatusOk and nothing reaches the sink.
    EXPECT_EQ(own_wyqs_cAdd_R4EPnnn(none.sink, a.data(), b.data(), e.data(), len), StatusOk);
    EXPECT_TRUE(none.got.empty());
    EXPECT_EQ(std::memcmp(d.data(), e.data(), len * sizeof(Wyq32fc)), 0);
  }
  for (int len : {6, 8}) {
    std::vector<Wyq64fc> a(len, {1, 1}), b(len, {1, 1}), d(len), e(len);
    // -1.7e308 - 1.7e308 is -3.4e308, beyond the double range. Index 5 is the last element for
    // length 6 and has two ordinary ones after it for length 8.
    a[5] = {1, -1.7e308}, b[5] = {2, 1.7e308};
    Recorder rec(sizeof(Wyq64fc));
    EXPECT_EQ(own_wyqs_zSub_R4HAynn(rec.sink, a.data(), b.data(), d.data(), len), WarnOverflow);
    EXPECT_EQ(rec.indices(), std::vector<int32_t>{5});
    Recorder none(sizeof(Wyq64fc));
    EXPECT_EQ(own_wyqs_zSub_R4EPnnn(none.sink, a.data(), b.data(), e.data(), len), StatusOk);
    EXPECT_TRUE(none.got.empty());
    EXPECT_EQ(std::memcmp(d.data(), e.data(), len * sizeof(Wyq64fc)), 0);
  }
  // The EP kernels agree with the HA ones bit for bit on random data.
  const int n = 301;
  auto a = wyq::test::randomVector<Wyq32fc>(n, 1, 0.1), b = wyq::test::randomVector<Wyq32fc>(n, 2, 0.1);
  auto c = wyq::test::randomVector<Wyq64fc>(n, 3, 0.1), f = wyq::test::randomVector<Wyq64fc>(n, 4, 0.1);
  const struct {
    Fn32 *ha, *ep;
  } k32[] = {{own_wyqs_cAdd_R4HAynn, own_wyqs_cAdd_R4EPnnn}, {own_wyqs_cSub_R4HAynn, own_wyqs_cSub_R4EPnnn}};
  const struct {
    Fn64 *ha, *ep;
  } k64[] = {{own_wyqs_zAdd_R4HAynn, own_wyqs_zAdd_R4EPnnn}, {own_wyqs_zSub_R4HAynn, own_wyqs_zSub_R4EPnnn}};
  // The statuses are dropped here, as the two kernels differ in them on overflow; only the bytes
  // must agree. The odd length leaves a remainder after blocks of any even size.
  for (const auto& k : k32) {
    std::vector<Wyq32fc> x(n), y(n);
    k.ha(vm::sinkOf<'c'>(), a.data(), b.data(), x.data(), n);
    k.ep(vm::sinkOf<'c'>(), a.data(), b.data(), y.data(), n);
    EXPECT_EQ(std::memcmp(x.data(), y.data(), n * sizeof(Wyq32fc)), 0);
  }
  for (const auto& k : k64) {
    std::vector<Wyq64fc> x(n), y(n);
    k.ha(vm::sinkOf<'z'>(), c.data(), f.data(), x.data(), n);
    k.ep(vm::sinkOf<'z'>(), c.data(), f.data(), y.data(), n);
    EXPECT_EQ(std::memcmp(x.data(), y.data(), n * sizeof(Wyq64fc)), 0);
  }
}

}  // namespace
