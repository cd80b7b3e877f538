// The state size queries (their layouts' sizes, the AVX2 build's larger ones for orders 1..8, the bound on
// huge counts) and the initialisations' checks and coefficient rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "signal/filter/iir/iir_reference.h"
#include "support/test_code.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

using SizeFn = StatusCode (*)(int32_t, int32_t*);

// Selects the size formula in expected.
enum Layout { kReal, kComplex, kRealBq, kComplexBq, kDf1 };
struct SizeRow {
  SizeFn fn;
  Layout layout;
  // Adds a fixed amount to the size: 8192 bytes for the real layouts (17424 against 9232) and
  // 16384 for the complex cascade (34432 against 18048). The direct-form-I formula does not read
  // it.
  bool twoWork;
  // Matters only together with avx2Build() and a count of at most 8; larger orders use the common
  // formula in every build.
  bool wideAr;  // the AVX2 build's arbitrary-order sizes for orders 1..8
  const char* name;
};
const SizeRow kSizes[] = {
    {wyqsIIRGetStateSize_64f, kReal, false, true, "64f"},
    {wyqsIIRGetStateSize64f_32f, kReal, true, true, "64f_32f"},
    {wyqsIIRGetStateSize64f_32s, kReal, true, true, "64f_32s"},
    {wyqsIIRGetStateSize64f_16s, kReal, true, true, "64f_16s"},
    {wyqsIIRGetStateSize_64fc, kComplex, false, true, "64fc"},
    {wyqsIIRGetStateSize64fc_32fc, kComplex, true, false, "64fc_32fc"},
    {wyqsIIRGetStateSize64fc_32sc, kComplex, true, false, "64fc_32sc"},
    {wyqsIIRGetStateSize64fc_16sc, kComplex, true, false, "64fc_16sc"},
    {wyqsIIRGetStateSize_BiQuad_64f, kRealBq, false, false, "BiQuad_64f"},
    {wyqsIIRGetStateSize64f_BiQuad_32f, kRealBq, true, false, "64f_BiQuad_32f"},
    {wyqsIIRGetStateSize64f_BiQuad_32s, kRealBq, true, false, "64f_BiQuad_32s"},
    {wyqsIIRGetStateSize64f_BiQuad_16s, kRealBq, true, false, "64f_BiQuad_16s"},
    {wyqsIIRGetStateSize_BiQuad_64fc, kComplexBq, false, false, "BiQuad_64fc"},
    {wyqsIIRGetStateSize64fc_BiQuad_32fc, kComplexBq, true, false, "64fc_BiQuad_32fc"},
    {wyqsIIRGetStateSize64fc_BiQuad_32sc, kComplexBq, true, false, "64fc_BiQuad_32sc"},
    {wyqsIIRGetStateSize64fc_BiQuad_16sc, kComplexBq, true, false, "64fc_BiQuad_16sc"},
    {wyqsIIRGetStateSize64f_BiQuad_DF1_32s, kDf1, true, false, "64f_BiQuad_DF1_32s"},
};

// Depends on the code the tests are built for, not on the processor they run on.
bool avx2Build() {
  const std::string code = WYQ_TEST_CODE;
  return code == "j8" || code == "r8";
}

// Rounds up to a multiple of 16 for non-negative x: 40 becomes 48, 80 stays 80.
int64_t r16(int64_t x) { return (x + 15) / 16 * 16; }

// The layouts' sizes; the direct-form-I header holds its twelve words at pointer width (48 bytes on
// ia32, 96 on x86-64).
int64_t expected(const SizeRow& r, int64_t n) {
  const bool x64 = sizeof(void*) == 8;
  switch (r.layout) {
    case kReal:
      // n / 2 is an integer division. Order 3 of 64f gives 16 + 480 + 17840 - 8192 = 10144.
      if (r.wideAr && avx2Build() && n <= 8) return 16 * (n / 2) + 160 * n + 17840 - (r.twoWork ? 0 : 8192);
      // Order 3 of 64f gives 192 + 16 + 9232 = 9440.
      return 64 * n + 16 * (n / 2) + (r.twoWork ? 17424 : 9232);
    case kComplex:
      // Has no twoWork term, because 64fc is the only complex row with wideAr set.
      if (r.wideAr && avx2Build() && n <= 8) return 672 * n + 20288;
      return r.twoWork ? 304 * n + 34624 : 288 * n + 18240;
    case kRealBq:
      // The rounding matters for odd counts: one section needs 40 bytes, rounded to 48, while two
      // need exactly 80.
      return r16(40 * n) + 272 * n + (r.twoWork ? 17280 : 9088);
    case kComplexBq:
      return 1136 * n + (r.twoWork ? 34432 : 18048);
    case kDf1:
      // The 48 added on x86-64 is the header's growth from 48 to 96 bytes.
      return r16(40 * n) + 304 * n + 16496 + (x64 ? 48 : 0);
  }
  return 0;
}

TEST(IirState, SizeQueries) {
  for (const SizeRow& r : kSizes) {
    SCOPED_TRACE(r.name);
    // 8 and 9 lie on either side of the point where the AVX2 formula ends. Odd and even counts
    // exercise the halving and the rounding to 16.
    for (const int32_t n : {1, 2, 3, 7, 8, 9, 12, 100, 4097}) {
      int32_t size = -1;
      ASSERT_EQ(r.fn(n, &size), StatusOk) << n;
      EXPECT_EQ(size, expected(r, n)) << n;
    }
    // A marker value: the refused calls below must leave it as it is.
    int32_t size = 77;
    EXPECT_EQ(r.fn(1, nullptr), ErrNullPointer);
    // Both arguments are bad here, which fixes the order of the checks: the null pointer is
    // reported before the count.
    EXPECT_EQ(r.fn(0, nullptr), ErrNullPointer);
    EXPECT_EQ(r.fn(0, &size), ErrFilterOrder);
    EXPECT_EQ(r.fn(-5, &size), ErrFilterOrder);
    // A count whose size passes 2^31 - 1 bytes is refused; the largest that fits is reported.
    EXPECT_EQ(r.fn(INT32_MAX, &size), ErrFilterOrder);
    EXPECT_EQ(size, 77);
    // A bisection for the largest count that fits. It works in 64 bits, as the sizes tried go far
    // beyond the 32-bit range.
    int64_t lo = 1, hi = INT32_MAX;  // expected(lo) fits, expected(hi) does not
    while (hi - lo > 1) {
      const int64_t mid = (lo + hi) / 2;
      (expected(r, mid) <= INT32_MAX ? lo : hi) = mid;
    }
    // lo and hi are now neighbours, so both sides of the limit are tested. For BiQuad_64fc,
    // 1890374 sections need 2147482912 bytes and fit; one more section needs 2147484048 and is
    // refused.
    ASSERT_EQ(r.fn(static_cast<int32_t>(lo), &size), StatusOk);
    EXPECT_EQ(size, expected(r, lo));
    EXPECT_EQ(r.fn(static_cast<int32_t>(hi), &size), ErrFilterOrder);
  }
}

// Sizes written out as numbers, so that a mistake in expected cannot hide: two complex sections
// give 2 * 1136 + 18048 = 20320.
TEST(IirState, WorkedSizes) {
  int32_t s = 0;
  ASSERT_EQ(wyqsIIRGetStateSize_BiQuad_64fc(2, &s), StatusOk);
  EXPECT_EQ(s, 20320);
  ASSERT_EQ(wyqsIIRGetStateSize_64f(3, &s), StatusOk);
  EXPECT_EQ(s, avx2Build() ? 16 + 480 + 17840 - 8192 : 9440);
}

// Checks of the initialisations: null pointers, then the count; a zero a0 (either sign), and a cascade
// section's zero b0, are ErrDivByZeroConst; a NaN a0 is taken.
TEST(IirState, InitChecks) {
  // Ample for the states built here; the largest, 64fc_32fc of order 1, takes 304 + 34624 = 34928
  // bytes.
  std::vector<Wyq8u> buf(80000);
  IirState* st = nullptr;
  const std::vector<Wyq64f> t{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(wyqsIIRInit_64f(&st, nullptr, 2, nullptr, buf.data()), ErrNullPointer);
  // The count is bad as well, yet the null pointer has to win.
  EXPECT_EQ(wyqsIIRInit_64f(nullptr, t.data(), 0, nullptr, buf.data()), ErrNullPointer);
  EXPECT_EQ(wyqsIIRInit_64f(&st, t.data(), 2, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRInit_64f(&st, t.data(), 0, nullptr, buf.data()), ErrFilterOrder);
  EXPECT_EQ(wyqsIIRInit_BiQuad_64fc(&st, reinterpret_cast<const Wyq64fc*>(t.data()), -1, nullptr, buf.data()),
            ErrFilterOrder);
  // Init has to apply the same size bound as the query.
  EXPECT_EQ(wyqsIIRInit64f_32s(&st, t.data(), INT32_MAX, nullptr, buf.data()), ErrFilterOrder);
  // None of the refused calls may have written the state pointer.
  EXPECT_EQ(st, nullptr);

  // The two zeros compare equal but differ in their sign bit, so a bitwise test would miss one of
  // them. For order 1, a0 is the third tap.
  for (const double a0 : {0.0, -0.0}) {
    const std::vector<Wyq64f> ar{1, 2, a0, 4};
    EXPECT_EQ(wyqsIIRInit_64f(&st, ar.data(), 1, nullptr, buf.data()), ErrDivByZeroConst);
    EXPECT_EQ(wyqsIIRInit64f_16s(&st, ar.data(), 1, nullptr, buf.data()), ErrDivByZeroConst);
    const std::vector<Wyq64fc> cr{{1, 0}, {2, 0}, {a0, 0}, {4, 0}};
    EXPECT_EQ(wyqsIIRInit_64fc(&st, cr.data(), 1, nullptr, buf.data()), ErrDivByZeroConst);
  }
  // A complex a0 with one non-zero part is taken.
  const std::vector<Wyq64fc> cim{{1, 0}, {2, 0}, {0, 2}, {4, 0}};
  // Here a0 is 0 + 2i; a check of the real part alone would refuse it.
  EXPECT_EQ(wyqsIIRInit64fc_32fc(&st, cim.data(), 1, nullptr, buf.data()), StatusOk);
  // Cascades: a zero a0 or b0 in the second section.
  const std::vector<Wyq64f> bq0{1, 2, 3, 1, 0.1, 0.2, 0, 2, 3, 1, 0.1, 0.2};
  // Index 6 is the second section's b0 and index 9 its a0. The first section is valid in both
  // arrays, so the check has to reach every section.
  const std::vector<Wyq64f> bqa{1, 2, 3, 1, 0.1, 0.2, 1, 2, 3, 0, 0.1, 0.2};
  for (const auto* taps : {&bq0, &bqa}) {
    EXPECT_EQ(wyqsIIRInit_BiQuad_64f(&st, taps->data(), 2, nullptr, buf.data()), ErrDivByZeroConst);
    EXPECT_EQ(wyqsIIRInit64f_BiQuad_32s(&st, taps->data(), 2, nullptr, buf.data()), ErrDivByZeroConst);
    EXPECT_EQ(wyqsIIRInit64f_BiQuad_DF1_32s(&st, taps->data(), 2, nullptr, buf.data()), ErrDivByZeroConst);
    std::vector<Wyq64fc> c;
    // The same taps with zero imaginary parts, so the zero a0 or b0 is zero in both parts.
    for (double v : *taps) c.push_back(Wyq64fc{v, 0});
    EXPECT_EQ(wyqsIIRInit_BiQuad_64fc(&st, c.data(), 2, nullptr, buf.data()), ErrDivByZeroConst);
  }
  // A NaN a0 is taken and fills the outputs with NaN.
  const std::vector<Wyq64f> nan{1, 0, std::nan(""), 0};
  // A NaN is not equal to zero, so it passes the zero check. Dividing by it makes the coefficients
  // NaN, and the outputs with them.
  ASSERT_EQ(wyqsIIRInit_64f(&st, nan.data(), 1, nullptr, buf.data()), StatusOk);
  double x[3] = {1, 2, 3}, y[3];
  ASSERT_EQ(wyqsIIR_64f(x, y, 3, st), StatusOk);
  EXPECT_TRUE(std::isnan(y[2]));
}

// The state starts at the block rounded up to 32 bytes and stays inside the queried size at every start
// offset: the bytes after it are untouched.
TEST(IirState, StaysInsideItsBlock) {
  // The rows all take Wyq64f taps, so one init signature serves them although their sample types
  // differ.
  struct Row {
    SizeFn size;
    StatusCode (*init)(IirState**, const Wyq64f*, int32_t, const Wyq64f*, Wyq8u*);
    bool bq;
  };
  const Row rows[] = {{wyqsIIRGetStateSize_64f, wyqsIIRInit_64f, false},
                      {wyqsIIRGetStateSize64f_16s, wyqsIIRInit64f_16s, false},
                      {wyqsIIRGetStateSize_BiQuad_64f, wyqsIIRInit_BiQuad_64f, true},
                      {wyqsIIRGetStateSize64f_BiQuad_32f, wyqsIIRInit64f_BiQuad_32f, true}};
  for (const Row& r : rows)
    for (const int n : {1, 4, 9, 1500})
      for (const size_t off : {0, 1, 8, 31}) {
        int32_t size = 0;
        ASSERT_EQ(r.size(n, &size), StatusOk);
        // Room for the offset, the block and 64 guard bytes, all filled with a pattern that a
        // stray write would change.
        std::vector<Wyq8u> mem(size + off + 64, 0xA5);
        // n is a number of sections for a cascade and an order otherwise.
        const auto taps = r.bq ? bqTaps<Wyq64f>(n, 3) : arTaps<Wyq64f>(n, 3);
        IirState* st = nullptr;
        ASSERT_EQ(r.init(&st, taps.data(), n, nullptr, mem.data() + off), StatusOk);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(st) % 32, 0u);
        EXPECT_GE(reinterpret_cast<Wyq8u*>(st), mem.data() + off);
        // Init alone would not show what processing writes, so a long signal is filtered before
        // the guard bytes are checked.
        std::vector<Wyq64f> x(3000, 1.0), y(3000);
        // The size function identifies the row and so the sample type to run. The two 64f rows
        // share wyqsIIR_64f, which takes either kind of state.
        if (r.size == wyqsIIRGetStateSize64f_16s) {
          std::vector<Wyq16s> xs(3000, 100), ys(3000);
          ASSERT_EQ(wyqsIIR64f_16s_Sfs(xs.data(), ys.data(), 3000, st, 0), StatusOk);
        } else if (r.size == wyqsIIRGetStateSize64f_BiQuad_32f) {
          std::vector<Wyq32f> xs(3000, 1.0f), ys(3000);
          ASSERT_EQ(wyqsIIR64f_32f(xs.data(), ys.data(), 3000, st), StatusOk);
        } else {
          ASSERT_EQ(wyqsIIR_64f(x.data(), y.data(), 3000, st), StatusOk);
        }
        // The block ends at off + size, counted from the caller's pointer and not from the
        // rounded-up state, so the alignment padding must fit in the reported size.
        for (size_t i = off + size; i < mem.size(); ++i) ASSERT_EQ(mem[i], 0xA5) << "byte " << i - off;
      }
}

}  // namespace
