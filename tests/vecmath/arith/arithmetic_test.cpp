// Real addition, subtraction, multiplication and square (wyqsAdd_32f_A24 ... wyqsSqr_64f_A53): one IEEE
// operation per element whatever the length, alignment, aliasing or caller environment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;

namespace {

// Drives the exported add, subtract, multiply and square entries through plain function pointers
// and compares what they write with a scalar reference. Tables pair each two-source entry with its
// operation, so one templated sweep serves every row in both precisions, and square has its own
// sweep. Expected values are computed before the call wherever the destination may overlap a
// source, since the call then overwrites its inputs. The remaining tests cover overlapping
// buffers, IEEE special values, argument errors, the caller's floating-point state and agreement
// between builds.
template <class T>
using Two = StatusCode (*)(const T*, const T*, T*, int32_t);
template <class T>
using One = StatusCode (*)(const T*, T*, int32_t);

enum class Op { Add, Sub, Mul };

// Reference: the operation written out, evaluated element by element in ascending order.
template <class T>
T apply(Op op, T a, T b) {
  // The volatile store rounds the result to T, so the reference cannot carry extra precision into
  // the comparison.
  volatile T r = op == Op::Add ? a + b : op == Op::Sub ? a - b : a * b;
  return r;
}

template <class T>
struct TwoCase {
  // Serves as the trace label and also as the middle of the exported symbol that BuildsAgree looks
  // up, so it must match the function's own name.
  const char* name;
  Two<T> fn;
  // Selects the reference in apply and must describe the same operation as fn.
  Op op;
};

const TwoCase<Wyq32f> kTwo32[] = {{"Add_32f", wyqsAdd_32f_A24, Op::Add},
                                  {"Sub_32f", wyqsSub_32f_A24, Op::Sub},
                                  {"Mul_32f", wyqsMul_32f_A24, Op::Mul}};
const TwoCase<Wyq64f> kTwo64[] = {{"Add_64f", wyqsAdd_64f_A53, Op::Add},
                                  {"Sub_64f", wyqsSub_64f_A53, Op::Sub},
                                  {"Mul_64f", wyqsMul_64f_A53, Op::Mul}};

// Every tail length, destination offsets at every element step from a 64-byte boundary (and 2 bytes off
// for floats: the plain path), sources at other offsets, out of place and in place on either source.
template <class T>
void sweepTwo(const TwoCase<T>& c) {
  SCOPED_TRACE(c.name);
  std::vector<int> offs;
  // Floats get 16 offsets, 0 to 60 in steps of 4, and doubles get 8, 0 to 56 in steps of 8.
  for (int o = 0; o < 64; o += static_cast<int>(sizeof(T))) offs.push_back(o);
  if (sizeof(T) == 4) offs.push_back(2);
  for (int len : tailLengths())
    for (int off : offs)
      for (int mode = 0; mode < 3; ++mode) {
        // Sources stay element-aligned; only the destination takes the 2-byte offset.
        const int aligned = off & ~static_cast<int>(sizeof(T) - 1);
        // In place the destination is a source, which never takes the 2-byte offset, so offset 2
        // (rounded down to 0) would only repeat the run for offset 0.
        if (mode != 0 && aligned != off) continue;
        SentinelBuffer<T> a(len, (aligned + 12) % 64), b(len, (aligned + 40) % 64), d(len, off);
        // Seeds one apart give the two sources different data, so swapped operands show up in Sub.
        fillRandom(a.data(), len, len * 7 + off, 0.1);
        fillRandom(b.data(), len, len * 7 + off + 1, 0.1);
        std::vector<T> want(len);
        // Must precede the call: modes 1 and 2 overwrite a or b with the results.
        for (int i = 0; i < len; ++i) want[i] = apply(c.op, a[i], b[i]);
        T* dst = mode == 0 ? d.data() : mode == 1 ? a.data() : b.data();
        ASSERT_EQ(c.fn(a.data(), b.data(), dst, len), StatusOk);
        std::vector<T> got(len);
        // At the 2-byte offset dst is not aligned for T, so the bytes are copied out before
        // elements are read.
        std::memcpy(got.data(), static_cast<void*>(dst), len * sizeof(T));
        ASSERT_TRUE(equalValues(got.data(), want.data(), len)) << "len " << len << " off " << off << " mode " << mode;
        // All three buffers are checked in every mode, including d when the result goes to a
        // source. A failed ASSERT leaves only this helper, and the caller's loop goes on to the
        // next entry.
        ASSERT_TRUE(a.intact());
        ASSERT_TRUE(b.intact());
        ASSERT_TRUE(d.intact());
      }
}

TEST(VmArithmetic, EveryLengthOffsetAndAliasing) {
  for (const auto& c : kTwo32) sweepTwo(c);
  for (const auto& c : kTwo64) sweepTwo(c);
}

template <class T>
void sweepSqr(One<T> fn, const char* name) {
  SCOPED_TRACE(name);
  for (int len : tailLengths())
    for (int off = 0; off < 64; off += static_cast<int>(sizeof(T)))
      for (bool inPlace : inPlaceModes()) {
        // For these offsets the destination never shares the source's offset: 0 gives 4, 4 gives
        // 24, 8 gives 44.
        SentinelBuffer<T> s(len, off), d(len, (off * 5 + 4) % 64);
        fillRandom(s.data(), len, len + off, 0.1);
        std::vector<T> want(len);
        // The square's reference is the product of the element with itself, taken before an
        // in-place call replaces s.
        for (int i = 0; i < len; ++i) want[i] = apply(Op::Mul, s[i], s[i]);
        T* dst = inPlace ? s.data() : d.data();
        ASSERT_EQ(fn(s.data(), dst, len), StatusOk);
        ASSERT_TRUE(equalValues(dst, want.data(), len)) << "len " << len << " off " << off;
        ASSERT_TRUE(s.intact());
        ASSERT_TRUE(d.intact());
      }
}

TEST(VmArithmetic, SquareEveryLengthOffsetAndInPlace) {
  sweepSqr<Wyq32f>(wyqsSqr_32f_A24, "Sqr_32f");
  sweepSqr<Wyq64f>(wyqsSqr_64f_A53, "Sqr_64f");
}

// A destination starting one element (or a few) after a source: elements are computed strictly in
// ascending order, each reading memory as the previous ones left it.
TEST(VmArithmetic, DoublePrecisionPartialOverlapIsSequential) {
  for (const auto& c : kTwo64)
    for (int shift : {1, 2, 3, 5})
      for (int len : {6, 7, 8, 9, 17, 40}) {
        // One buffer holds both source and destination, which starts shift elements in, hence the
        // extra length.
        std::vector<Wyq64f> buf(len + shift), other(len);
        fillRandom(buf.data(), buf.size(), len + shift, 0.0);
        fillRandom(other.data(), other.size(), len * 3, 0.0);
        std::vector<Wyq64f> want = buf;
        // From i = shift on, want[i] is already a result. With Add and shift 1 this is a running
        // sum: want[2] = (want[0] + other[0]) + other[1]. Loading several elements before storing
        // the first would use stale values.
        for (int i = 0; i < len; ++i) want[i + shift] = apply(c.op, want[i], other[i]);
        ASSERT_EQ(c.fn(buf.data(), other.data(), buf.data() + shift, len), StatusOk);
        // Comparing the whole buffer also shows that the first shift elements, which are source
        // only, were left alone.
        ASSERT_TRUE(equalBits(buf.data(), want.data(), buf.size())) << c.name << " shift " << shift << " len " << len;
      }
  for (int shift : {1, 3})
    for (int len : {6, 9, 33}) {
      std::vector<Wyq64f> buf(len + shift);
      fillRandom(buf.data(), buf.size(), len, 0.0);
      std::vector<Wyq64f> want = buf;
      // With shift 1 each element becomes the square of the one before it, so any stale read
      // changes everything after it.
      for (int i = 0; i < len; ++i) want[i + shift] = want[i] * want[i];
      ASSERT_EQ(wyqsSqr_64f_A53(buf.data(), buf.data() + shift, len), StatusOk);
      ASSERT_TRUE(equalBits(buf.data(), want.data(), buf.size())) << "Sqr shift " << shift;
    }
}

TEST(VmArithmetic, IeeeSpecialResultsWithoutWarning) {
  const float inf = std::numeric_limits<float>::infinity();
  // The arrays pair up by index and are reused by the three calls below.
  const float a[] = {1e38f, inf, 0.0f, -3.0f, 1e-30f}, b[] = {10.0f, -inf, inf, 2.0f, 1e-20f};
  float d[5];
  // Overflow, underflow and an invalid operation still return StatusOk.
  EXPECT_EQ(wyqsMul_32f_A24(a, b, d, 5), StatusOk);
  EXPECT_EQ(d[0], inf);  // 1e38 * 10
  EXPECT_EQ(d[1], -inf);
  EXPECT_TRUE(std::isnan(d[2]));  // 0 * inf
  EXPECT_EQ(d[3], -6.0f);
  EXPECT_EQ(d[4], 0.0f);  // 1e-50 underflows to zero
  EXPECT_EQ(wyqsAdd_32f_A24(a, b, d, 5), StatusOk);
  EXPECT_TRUE(std::isnan(d[1]));  // +inf + -inf
  EXPECT_EQ(d[2], inf);
  // The first source is the minuend: 2 - (-3) = 5, where the opposite order would give -5.
  EXPECT_EQ(wyqsSub_32f_A24(b, a, d, 5), StatusOk);
  EXPECT_EQ(d[3], 5.0f);
  const double da[] = {1e308, -1e308}, db[] = {10.0, 1e308};
  double dd[2];
  EXPECT_EQ(wyqsMul_64f_A53(da, db, dd, 2), StatusOk);
  EXPECT_EQ(dd[0], std::numeric_limits<double>::infinity());
  EXPECT_EQ(dd[1], -std::numeric_limits<double>::infinity());
  // The square of -1e308 overflows to +inf, while dd[1] still held -inf from the product.
  EXPECT_EQ(wyqsSqr_64f_A53(da, dd, 2), StatusOk);
  EXPECT_EQ(dd[1], std::numeric_limits<double>::infinity());
}

TEST(VmArithmetic, ArgumentTestsInOrder) {
  float f[4] = {1, 2, 3, 4};
  double g[4] = {1, 2, 3, 4};
  // A bad length is reported ahead of null pointers.
  EXPECT_EQ(wyqsAdd_32f_A24(nullptr, nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(wyqsSub_32f_A24(f, f, f, -1), ErrSize);
  EXPECT_EQ(wyqsMul_32f_A24(nullptr, f, f, 1), ErrNullPointer);
  EXPECT_EQ(wyqsAdd_64f_A53(g, nullptr, g, 1), ErrNullPointer);
  EXPECT_EQ(wyqsSub_64f_A53(g, g, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsSqr_32f_A24(f, nullptr, 4), ErrNullPointer);
  EXPECT_EQ(wyqsSqr_64f_A53(nullptr, nullptr, 0), ErrSize);
  // f was the destination of rejected calls, so its first element must be unchanged.
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(g[3], 4.0);
}

// Subnormal operands and results stay subnormal under a caller's FZ and DAZ, rounding is to nearest under
// a caller's directed rounding, and the caller's state comes back.
TEST(VmArithmetic, CallerEnvironment) {
  const int n = 67;
  std::vector<Wyq32f> a(n), b(n);
  std::vector<Wyq64f> c(n), e(n);
  fillRandom(a.data(), n, 5, 0.2);
  fillRandom(b.data(), n, 6, 0.2);
  fillRandom(c.data(), n, 7, 0.2);
  fillRandom(e.data(), n, 8, 0.2);
  // Set after the random fill, which would otherwise overwrite these chosen elements.
  a[3] = 1e-20f, b[3] = 1e-20f;  // product 1e-40: subnormal
  a[4] = 1.4e-45f, b[4] = 1.0f;  // subnormal operand
  c[5] = 1e-160, e[5] = 1e-160;  // subnormal product
  // Floats just above 1 are about 1.2e-7 apart, so rounding to nearest gives 1 and rounding upward
  // gives the next float.
  a[6] = 1.0f, b[6] = 1e-8f;     // inexact sum: rounding shows
  vm::expectEnvironmentIndependent<Wyq32f>(n, [&](Wyq32f* d) { return wyqsMul_32f_A24(a.data(), b.data(), d, n); });
  vm::expectEnvironmentIndependent<Wyq32f>(n, [&](Wyq32f* d) { return wyqsAdd_32f_A24(a.data(), b.data(), d, n); });
  vm::expectEnvironmentIndependent<Wyq64f>(n, [&](Wyq64f* d) { return wyqsMul_64f_A53(c.data(), e.data(), d, n); });
  vm::expectEnvironmentIndependent<Wyq64f>(n, [&](Wyq64f* d) { return wyqsSqr_64f_A53(c.data(), d, n); });
  float d[5];
  // Five elements are enough to reach the subnormal product at index 3.
  vm::underState(vm::kCallerStates[2], [&] { wyqsMul_32f_A24(a.data(), b.data(), d, 5); });
  EXPECT_EQ(d[3], 1e-20f * 1e-20f);
  // Had the expected product itself been flushed to zero, the equality above could pass on two
  // zeros.
  EXPECT_NE(d[3], 0.0f);
}

TEST(VmArithmetic, BuildsAgree) {
  // Being odd, 1031 leaves a tail after blocks of any even size.
  const int n = 1031;
  auto a = randomVector<Wyq32f>(n, 11, 0.1), b = randomVector<Wyq32f>(n, 12, 0.1);
  auto c = randomVector<Wyq64f>(n, 13, 0.1), e = randomVector<Wyq64f>(n, 14, 0.1);
  for (const auto& k : kTwo32) {
    EXPECT_TRUE(buildsAgree(
        "wyqvecmath", (std::string("wyqs") + k.name + "_A24").c_str(), n,
        [&](Two<Wyq32f> f, Wyq32f* d) { return f(a.data(), b.data(), d + 0, n); },
        [](const Wyq32f* g, const Wyq32f* w, size_t m) { return equalValues(g, w, m); }));
  }
  for (const auto& k : kTwo64)
    EXPECT_TRUE(buildsAgree(
        "wyqvecmath", (std::string("wyqs") + k.name + "_A53").c_str(), n,
        [&](Two<Wyq64f> f, Wyq64f* d) { return f(c.data(), e.data(), d, n); },
        [](const Wyq64f* g, const Wyq64f* w, size_t m) { return equalValues(g, w, m); }));
  EXPECT_TRUE(
      buildsAgree("wyqvecmath", "wyqsSqr_32f_A24", n, [&](One<Wyq32f> f, Wyq32f* d) { return f(a.data(), d, n); }));
  EXPECT_TRUE(
      buildsAgree("wyqvecmath", "wyqsSqr_64f_A53", n, [&](One<Wyq64f> f, Wyq64f* d) { return f(c.data(), d, n); }));
}

}  // namespace
