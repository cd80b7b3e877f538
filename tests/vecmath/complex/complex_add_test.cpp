// Complex addition, subtraction and conjugation (wyqsAdd_32fc_A24, wyqsSub_32fc_A24, wyqsAdd_64fc_A53,
// wyqsSub_64fc_A53, wyqsConj_32fc_A24, wyqsConj_64fc_A53): IEEE parts, the overflow warning rules of
// each precision, conjugation as a sign-bit flip.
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

template <class C>
using Two = StatusCode (*)(const C*, const C*, C*, int32_t);
template <class C>
using One = StatusCode (*)(const C*, C*, int32_t);

// The sub flag tells sweep which operation the reference must use and which sign the overflowing
// element of b needs.
template <class C>
struct Case {
  const char* name;
  Two<C> fn;
  bool sub;
};
const Case<Wyq32fc> kCases32[] = {{"wyqsAdd_32fc_A24", wyqsAdd_32fc_A24, false},
                                  {"wyqsSub_32fc_A24", wyqsSub_32fc_A24, true}};
const Case<Wyq64fc> kCases64[] = {{"wyqsAdd_64fc_A53", wyqsAdd_64fc_A53, false},
                                  {"wyqsSub_64fc_A53", wyqsSub_64fc_A53, true}};

// Reference result for one real part. The volatile store rounds it to R, so extra precision held
// in an intermediate cannot reach the comparison.
template <class R>
R part(bool sub, R a, R b) {
  volatile R r = sub ? a - b : a + b;
  return r;
}

// The warning an element raises, written from the rules: an infinite result part, and
// 32fc: all four input parts finite and non-zero; 64fc: no input part infinite.
template <class C>
bool warns(const C& a, const C& b, const C& r) {
  if (!std::isinf(r.re) && !std::isinf(r.im)) return false;
  const decltype(a.re) p[4] = {a.re, a.im, b.re, b.im};
  for (auto x : p) {
    // One zero, infinite or NaN part anywhere in the element suppresses the 32fc warning, even
    // when it is not in the part that overflowed.
    if (sizeof(x) == 4 && (!std::isfinite(x) || x == 0)) return false;
    // NaN passes this test, so in 64fc {nan, 1.7e308} + {1, 1.7e308} still warns for its infinite
    // imaginary part.
    if (sizeof(x) == 8 && std::isinf(x)) return false;
  }
  return true;
}

template <class C>
void sweep(const Case<C>& c) {
  SCOPED_TRACE(c.name);
  using R = decltype(C{}.re);
  // This is 0.75 of the maximum: finite alone, while two of them make 1.5 times the maximum and
  // overflow. Halving first matters for double, where max * 1.5 would already be infinite.
  const R big = std::numeric_limits<R>::max() / 2 * 1.5;
  for (int len : tailLengths())
    for (int off = 0; off < 64; off += 8)
      for (int mode = 0; mode < 3; ++mode) {
        // The shifts of 16 and 40 modulo 64 give the three buffers different offsets in every
        // round, for example 56, 8 and 32 when off is 56.
        SentinelBuffer<C> a(len, off), b(len, (off + 16) % 64), d(len, (off + 40) % 64);
        // The seeds depend on len and off but not on mode, so the three placements of dst are
        // tried with the same seeds.
        fillRandom(a.data(), len, len * 3 + off, 0.1);
        fillRandom(b.data(), len, len * 5 + off, 0.1);
        // b is negated for subtraction so that a - b also grows to 1.5 times the maximum. In 32fc
        // this element warns only if its random imaginary parts are finite and non-zero, which is
        // why the expected status comes from warns.
        if (len > 4) a[len / 2].re = big, b[len / 2].re = c.sub ? -big : big;  // one overflowing element
        // The reference must be complete before the call, because modes 1 and 2 write the results
        // over a or b.
        std::vector<C> want(len);
        bool anyWarn = false;
        for (int i = 0; i < len; ++i) {
          want[i] = {part(c.sub, a[i].re, b[i].re), part(c.sub, a[i].im, b[i].im)};
          anyWarn |= warns(a[i], b[i], want[i]);
        }
        C* dst = mode == 0 ? d.data() : mode == 1 ? a.data() : b.data();
        // The status covers the whole call: a single warning element is enough to change it.
        ASSERT_EQ(c.fn(a.data(), b.data(), dst, len), anyWarn ? WarnOverflow : StatusOk) << "len " << len;
        ASSERT_TRUE(equalValues(dst, want.data(), len)) << "len " << len << " off " << off << " mode " << mode;
        ASSERT_TRUE(a.intact() && b.intact() && d.intact());
      }
}

TEST(VmComplexAdd, EveryLengthOffsetAndAliasing) {
  for (const auto& c : kCases32) sweep(c);
  for (const auto& c : kCases64) sweep(c);
}

TEST(VmComplexAdd, WorkedValues) {
  const float nanf = std::numeric_limits<float>::quiet_NaN(), inff = std::numeric_limits<float>::infinity();
  const struct {
    Two<Wyq32fc> fn;
    Wyq32fc a, b, want;
    StatusCode st;
  } rows32[] = {
      {wyqsAdd_32fc_A24, {1, 2}, {3, -1}, {4, 1}, StatusOk},
      {wyqsSub_32fc_A24, {1, 1}, {2, 3}, {-1, -2}, StatusOk},
      {wyqsAdd_32fc_A24, {3.4e38f, 1}, {3.4e38f, 1}, {inff, 2}, WarnOverflow},
      {wyqsAdd_32fc_A24, {3.4e38f, 0}, {3.4e38f, 1}, {inff, 1}, StatusOk},           // a zero part suppresses it
      {wyqsAdd_32fc_A24, {1e-45f, 3.4e38f}, {1, 3.4e38f}, {1, inff}, WarnOverflow},  // a subnormal counts
      {wyqsAdd_32fc_A24, {nanf, 3.4e38f}, {1, 3.4e38f}, {nanf, inff}, StatusOk},
      {wyqsAdd_32fc_A24, {inff, 1}, {1, 1}, {inff, 2}, StatusOk},
  };
  // Every element holds the same row, so the status does not depend on len, and the last element
  // shows the path that handled the end of the array.
  for (const auto& r : rows32)
    for (int len : {1, 4, 7}) {  // alone, in a block, in the tail
      std::vector<Wyq32fc> a(len, r.a), b(len, r.b), d(len);
      EXPECT_EQ(r.fn(a.data(), b.data(), d.data(), len), r.st) << r.a.re << "," << r.a.im;
      EXPECT_TRUE(equalValues(&d[len - 1], &r.want, 1));
    }
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    Two<Wyq64fc> fn;
    Wyq64fc a, b, want;
    StatusCode st;
  } rows64[] = {
      {wyqsAdd_64fc_A53, {1, 2}, {3, -1}, {4, 1}, StatusOk},
      {wyqsSub_64fc_A53, {1, 1}, {2, 3}, {-1, -2}, StatusOk},
      {wyqsAdd_64fc_A53, {1.7e308, 0}, {1.7e308, 1}, {inf, 1}, WarnOverflow},
      {wyqsAdd_64fc_A53, {nan, 1.7e308}, {1, 1.7e308}, {nan, inf}, WarnOverflow},
      {wyqsSub_64fc_A53, {1, -1.7e308}, {2, 1.7e308}, {-1, -inf}, WarnOverflow},
      {wyqsAdd_64fc_A53, {inf, 1}, {1, 1}, {inf, 2}, StatusOk},
      {wyqsAdd_64fc_A53, {inf, 0}, {-inf, 0}, {nan, 0}, StatusOk},
  };
  // The other elements are zero and raise nothing, so a warning can come only from the row under
  // test.
  for (const auto& r : rows64)
    for (int len : {1, 4, 6}) {
      std::vector<Wyq64fc> a(len, {0, 0}), b(len, {0, 0}), d(len);
      a[len - 1] = r.a, b[len - 1] = r.b;  // the last element: in the tail for 6 (index 5)
      EXPECT_EQ(r.fn(a.data(), b.data(), d.data(), len), r.st) << r.a.re << "," << r.a.im << " len " << len;
      EXPECT_TRUE(equalValues(&d[len - 1], &r.want, 1));
    }
}

// U is the unsigned integer as wide as one part of C. It cannot be deduced from the arguments, so
// callers name it.
template <class C, class U>
void checkConj(One<C> fn, const char* name) {
  SCOPED_TRACE(name);
  // Building the 1 as a U keeps the shift valid for 64 bits; the mask is bit 31 or bit 63.
  const U sign = U{1} << (8 * sizeof(U) - 1);
  for (int len : tailLengths())
    for (int off = 0; off < 64; off += 8)
      for (bool inPlace : inPlaceModes()) {
        SentinelBuffer<C> s(len, off), d(len, (off + 24) % 64);
        fillRandom(s.data(), len, len + off, 0.3);
        std::vector<U> want(2 * len);
        std::memcpy(want.data(), s.data(), len * sizeof(C));
        // Parts lie as re, im, re, im, so the odd indices are the imaginary ones.
        for (int i = 1; i < 2 * len; i += 2) want[i] ^= sign;
        C* dst = inPlace ? s.data() : d.data();
        ASSERT_EQ(fn(s.data(), dst, len), StatusOk);
        // Bytes are compared because == would treat -0 and +0 as equal and would reject identical
        // NaNs.
        ASSERT_EQ(std::memcmp(dst, want.data(), len * sizeof(C)), 0) << "len " << len << " off " << off;
        ASSERT_TRUE(s.intact() && d.intact());
      }
}

// Bit copies: NaN payloads, signalling NaNs and the signs of zeros and NaNs flip exactly.
TEST(VmComplexAdd, ConjugationFlipsTheImaginarySignBit) {
  checkConj<Wyq32fc, uint32_t>(wyqsConj_32fc_A24, "wyqsConj_32fc_A24");
  checkConj<Wyq64fc, uint64_t>(wyqsConj_64fc_A53, "wyqsConj_64fc_A53");
  const Wyq32fc s[] = {{1, -0.0f}};
  Wyq32fc d[1];
  ASSERT_EQ(wyqsConj_32fc_A24(s, d, 1), StatusOk);
  EXPECT_FALSE(std::signbit(d[0].im));
}

TEST(VmComplexAdd, CallerEnvironment) {
  const int n = 37;
  auto a = randomVector<Wyq32fc>(n, 1, 0.2), b = randomVector<Wyq32fc>(n, 2, 0.2);
  auto c = randomVector<Wyq64fc>(n, 3, 0.2), e = randomVector<Wyq64fc>(n, 4, 0.2);
  // The real sum 2e-40 is subnormal and would become zero under flush-to-zero; the imaginary sum 1
  // + 3.4e38 is inexact, so it depends on the rounding mode. The 64fc pair below does the same for
  // double.
  a[2] = {1e-40f, 1}, b[2] = {1e-40f, 3.4e38f};
  c[2] = {1e-310, 1}, e[2] = {1e-310, 1.7e308};
  for (const auto& k : kCases32)
    vm::expectEnvironmentIndependent<Wyq32fc>(n, [&](Wyq32fc* d) { return k.fn(a.data(), b.data(), d, n); });
  for (const auto& k : kCases64)
    vm::expectEnvironmentIndependent<Wyq64fc>(n, [&](Wyq64fc* d) { return k.fn(c.data(), e.data(), d, n); });
  vm::expectEnvironmentIndependent<Wyq32fc>(
      n, [&](Wyq32fc* d) { return wyqsConj_32fc_A24(a.data(), d, n); }, vm::MxRule::MasksOnly);
  vm::expectEnvironmentIndependent<Wyq64fc>(
      n, [&](Wyq64fc* d) { return wyqsConj_64fc_A53(c.data(), d, n); }, vm::MxRule::MasksOnly);
}

TEST(VmComplexAdd, ArgumentTestsInOrder) {
  Wyq32fc f[1] = {{1, 2}};
  Wyq64fc g[1] = {{1, 2}};
  // Size is tested before the pointers, and zero is an error rather than an empty success.
  EXPECT_EQ(wyqsAdd_32fc_A24(nullptr, nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(wyqsSub_32fc_A24(f, nullptr, f, 1), ErrNullPointer);
  EXPECT_EQ(wyqsAdd_64fc_A53(g, g, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsSub_64fc_A53(nullptr, g, g, -2), ErrSize);
  EXPECT_EQ(wyqsConj_32fc_A24(nullptr, f, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConj_64fc_A53(nullptr, nullptr, 0), ErrSize);
  // f was the destination of two rejected calls, which must leave it unwritten.
  EXPECT_EQ(f[0].im, 2.0f);
}

TEST(VmComplexAdd, BuildsAgree) {
  // An odd length leaves a tail after blocks of any even width.
  const int n = 1031;
  auto a = randomVector<Wyq32fc>(n, 9, 0.1), b = randomVector<Wyq32fc>(n, 10, 0.1);
  auto c = randomVector<Wyq64fc>(n, 11, 0.1), e = randomVector<Wyq64fc>(n, 12, 0.1);
  // The lambda calls the f it is handed, not k.fn; otherwise one build would be compared with
  // itself.
  for (const auto& k : kCases32)
    EXPECT_TRUE(
        buildsAgree("wyqvecmath", k.name, n, [&](Two<Wyq32fc> f, Wyq32fc* d) { return f(a.data(), b.data(), d, n); }));
  for (const auto& k : kCases64)
    EXPECT_TRUE(
        buildsAgree("wyqvecmath", k.name, n, [&](Two<Wyq64fc> f, Wyq64fc* d) { return f(c.data(), e.data(), d, n); }));
  EXPECT_TRUE(
      buildsAgree("wyqvecmath", "wyqsConj_32fc_A24", n, [&](One<Wyq32fc> f, Wyq32fc* d) { return f(a.data(), d, n); }));
  EXPECT_TRUE(
      buildsAgree("wyqvecmath", "wyqsConj_64fc_A53", n, [&](One<Wyq64fc> f, Wyq64fc* d) { return f(c.data(), d, n); }));
}

}  // namespace
