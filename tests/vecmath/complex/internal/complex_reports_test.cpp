// The error reports of the complex multiplication and division kernels, through a recording sink: one
// WarnOverflow report per overflowing element of finite operands, in index order, with the caller's
// array starts, the result already in the destination, and whatever the sink leaves there kept; special
// operands, the EP kernels and the modulus and argument kernels never report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"

using namespace wyq::WYQ_CODE;

namespace {

// Calls the kernels directly with a sink that logs what it receives, then compares that log with
// the returned status and the destination array. The recorder passes its own address as the sink's
// context and the static callback casts it back, so a recorder must stay at one address while its
// sink is in use. One check expects reports at known indices and then repeats the call with a sink
// that overwrites results. The other runs many kernels against shared recorders and expects their
// logs to stay empty.
template <class C>
struct Recorder {
  struct Seen {
    int32_t code, index;
    const void *s1, *s2, *d1, *d2;
    C elem;
  };
  std::vector<Seen> got;
  bool overwrite = false;
  vm::ErrorSink sink{&Recorder::report, this};
  static void report(void* ctx, const vm::ErrorReport& r) {
    auto* self = static_cast<Recorder*>(ctx);
    ASSERT_NE(r.name, nullptr);
    // The report carries the array start, so the element is found by adding the index in units of
    // C; the cast drops const because the callback may write there.
    C* at = static_cast<C*>(const_cast<void*>(r.dst1)) + r.index;
    // The element is copied before any overwrite, so the log holds what the kernel had stored when
    // it reported.
    self->got.push_back({r.code, r.index, r.src1, r.src2, r.dst1, r.dst2, *at});
    if (self->overwrite) *at = C{7, -7};
  }
};

template <class C>
using Two = typename vm::WithSink<StatusCode(const C*, const C*, C*, int32_t)>::Fn;

// Both operands must be finite and their result must overflow for the kernel given, since indices
// 3 and 9 are expected unconditionally.
template <class C>
void checkOverflowReports(Two<C>* kernel, C big, C by) {
  using R = decltype(C{}.re);
  // Lengths must be at least 10 because index 9 is written; at 10 it is the last element.
  for (int len : {10, 13, 20}) {
    std::vector<C> a(len, C{1, 2}), b(len, C{3, -1}), d(len);
    a[3] = big, b[3] = by;
    a[9] = big, b[9] = by;
    a[5] = C{std::numeric_limits<R>::infinity(), 1};                       // special, not reported
    b[6] = C{std::numeric_limits<R>::quiet_NaN(), 0};                      // special, not reported
    // Whether this overflows depends on the operation: multiplying by (0.5, 0.5) gives (0, max),
    // which is finite, while dividing by it gives 2 * max in the real part.
    a[7] = C{std::numeric_limits<R>::max(), std::numeric_limits<R>::max()};  // finite: reported when infinite
    b[7] = C{0.5, 0.5};
    Recorder<C> rec;
    const StatusCode st = kernel(rec.sink, a.data(), b.data(), d.data(), len);
    EXPECT_EQ(st, WarnOverflow);
    std::vector<int32_t> idx;
    for (const auto& s : rec.got) idx.push_back(s.index);
    // The expectation for index 7 is read from the result itself, and is inserted between 3 and 9
    // to keep index order.
    const bool seven = std::isinf(d[7].re) || std::isinf(d[7].im);
    std::vector<int32_t> want = {3};
    if (seven) want.push_back(7);
    want.push_back(9);
    EXPECT_EQ(idx, want) << "len " << len;
    for (const auto& s : rec.got) {
      EXPECT_EQ(s.code, WarnOverflow);
      EXPECT_EQ(s.s1, a.data());
      EXPECT_EQ(s.s2, b.data());
      EXPECT_EQ(s.d1, d.data());
      EXPECT_EQ(s.d2, d.data());
      EXPECT_EQ(std::memcmp(&s.elem, &d[s.index], sizeof(C)), 0) << "result stored before the report";
    }
    // What the sink leaves in the destination is the element's result.
    Recorder<C> over;
    // The values 7 and -7 survive only if the kernel does not store the element again after the
    // sink returns.
    over.overwrite = true;
    kernel(over.sink, a.data(), b.data(), d.data(), len);
    EXPECT_EQ(d[3].re, R(7));
    EXPECT_EQ(d[9].im, R(-7));
  }
}

TEST(VmComplexReports, OverflowOfFiniteOperands) {
  checkOverflowReports<Wyq32fc>(own_wyqs_cMul_R4HAynn, {3e38f, 2e38f}, {2, 1});
  checkOverflowReports<Wyq32fc>(own_wyqs_cMulByConj_R4HAynn, {3e38f, 2e38f}, {2, 1});
  // The real part is 1e400 + 1e400, beyond double, while the imaginary part cancels to 0, so one
  // infinite part is enough for a report.
  checkOverflowReports<Wyq64fc>(own_wyqs_zMul_R4HAynn, {1e200, 1e200}, {1e200, -1e200});
  checkOverflowReports<Wyq64fc>(own_wyqs_zMulByConj_R4HAynn, {1e200, 1e200}, {1e200, 1e200});
  checkOverflowReports<Wyq32fc>(own_wyqs_cDiv_R4HAynn, {3e38f, 3e38f}, {1e-3f, 1e-3f});
  checkOverflowReports<Wyq64fc>(own_wyqs_zDiv_R2HAynn, {1e300, 1e300}, {1e-10, 1e-10});
}

TEST(VmComplexReports, NeverFromEPModulusOrArgument) {
  const float fmax = std::numeric_limits<float>::max();
  std::vector<Wyq32fc> a = {{3e38f, 2e38f}, {fmax, fmax}, {INFINITY, NAN}, {0, 0}, {1e-45f, 0}, {NAN, NAN}};
  std::vector<Wyq32fc> b = {{2, 1}, {1e-3f, 1e-3f}, {0, 0}, {INFINITY, 1}, {0, 0}, {1, 1}};
  std::vector<Wyq64fc> c = {{1e200, 1e200}, {1e308, 1e308}, {INFINITY, NAN}, {0, 0}, {1e-320, 0}, {NAN, 1}};
  std::vector<Wyq64fc> f = {{1e200, -1e200}, {1e-10, 1e-10}, {0, 0}, {INFINITY, 1}, {0, 0}, {1, 1}};
  // Must equal the length of the four input lists, which are paired by index.
  const int n = 6;
  std::vector<Wyq32fc> d(n);
  std::vector<Wyq64fc> e(n);
  std::vector<float> r(n);
  std::vector<double> s(n);
  // Shared by all the calls below, so a single report from any kernel leaves its log non-empty at
  // the end.
  Recorder<Wyq32fc> r32;
  Recorder<Wyq64fc> r64;
  using C2R32 = vm::WithSink<StatusCode(const Wyq32fc*, Wyq32f*, int32_t)>::Fn;
  using C2R64 = vm::WithSink<StatusCode(const Wyq64fc*, Wyq64f*, int32_t)>::Fn;
  Two<Wyq32fc>* ep32[] = {own_wyqs_cMul_R4EPnnn, own_wyqs_cMulByConj_R4EPnnn, own_wyqs_cDiv_R4EPnnn};
  Two<Wyq64fc>* ep64[] = {own_wyqs_zMul_R4EPnnn, own_wyqs_zMulByConj_R4EPnnn, own_wyqs_zDiv_R4EPnnn};
  C2R32* one32[] = {own_wyqs_cAbs_R4LAynn, own_wyqs_cAbs_R4HAynn, own_wyqs_cAbs_R4EPnnn,
                    own_wyqs_cArg_R4LAynn, own_wyqs_cArg_R4HAynn, own_wyqs_cArg_R4EPnnn};
  C2R64* one64[] = {own_wyqs_zAbs_R4LAynn, own_wyqs_zAbs_R4HAynn, own_wyqs_zAbs_R4EPnnn,
                    own_wyqs_zArg_R2LAynn, own_wyqs_zArg_R4HAynn, own_wyqs_zArg_R4EPnnn};
  for (auto* k : ep32)
    EXPECT_EQ(k(r32.sink, a.data(), b.data(), d.data(), n), StatusOk);
  for (auto* k : ep64)
    EXPECT_EQ(k(r64.sink, c.data(), f.data(), e.data(), n), StatusOk);
  for (auto* k : one32)
    EXPECT_EQ(k(r32.sink, a.data(), r.data(), n), StatusOk);
  for (auto* k : one64)
    EXPECT_EQ(k(r64.sink, c.data(), s.data(), n), StatusOk);
  EXPECT_TRUE(r32.got.empty());
  EXPECT_TRUE(r64.got.empty());
}

}  // namespace
