// Bitwise logic over 8u, 16u and 32u vectors: every operation and operand form against the element rule,
// the zero-constant shortcuts and the status codes in their check order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Runs each bitwise entry point beside a plain element loop and compares the two through the
// shared sweeps. A macro builds one table of function pointers per element type, so a single
// template can drive every operation through its two-vector, in-place, constant and NOT forms. The
// table position of an operation also selects its reference formula, so the two orders have to
// stay in step. Separate tests pin the zero-constant results, the precedence of null pointers over
// bad lengths, and agreement between builds of the library.
template <class T>
struct Fns {
  StatusCode (*vec)(const T*, const T*, T*, int);
  StatusCode (*vecI)(const T*, T*, int);
  StatusCode (*con)(const T*, T, T*, int);
  StatusCode (*conI)(T, T*, int);
  const char *vecName, *conName;
};

// One element type's complete set. NOT sits outside the array because it takes a single source and
// has no constant form.
template <class T>
struct Family {
  Fns<T> ops[3];  // and, or, xor
  StatusCode (*notF)(const T*, T*, int);
  StatusCode (*notI)(T*, int);
};

// Pastes the type suffix into the function names, so one line per type fills the whole table. The
// rows must stay in the order and, or, xor, because apply() decodes the same index.
#define WYQ_FAMILY(T)                                                                                    \
  Family<Wyq##T> family_##T() {                                                                          \
    return {{{wyqsAnd_##T, wyqsAnd_##T##_I, wyqsAndC_##T, wyqsAndC_##T##_I, "wyqsAnd_" #T, "wyqsAndC_" #T}, \
             {wyqsOr_##T, wyqsOr_##T##_I, wyqsOrC_##T, wyqsOrC_##T##_I, "wyqsOr_" #T, "wyqsOrC_" #T},       \
             {wyqsXor_##T, wyqsXor_##T##_I, wyqsXorC_##T, wyqsXorC_##T##_I, "wyqsXor_" #T, "wyqsXorC_" #T}}, \
            wyqsNot_##T, wyqsNot_##T##_I};                                                               \
  }
WYQ_FAMILY(8u)
WYQ_FAMILY(16u)
WYQ_FAMILY(32u)

template <class T>
T apply(int op, T a, T b) { return static_cast<T>(op == 0 ? (a & b) : op == 1 ? (a | b) : (a ^ b)); }

// The second operand comes from a fixed seed and is shared by all calls, while the sweeps supply
// the first one. Each pair of lambdas must read it at the same offset, or the reference describes
// different data than the call.
template <class T>
void checkFamily(const Family<T>& f) {
  // Covers the longest swept length read from offset 3.
  const std::vector<T> other = randomVector<T>(lengths().back() + 3, 99);
  for (int op = 0; op < 3; ++op) {
    // All three operations fail on the same source lines, so the trace is what tells them apart.
    SCOPED_TRACE(f.ops[op].vecName);
    const Fns<T>& fn = f.ops[op];
    // Two vectors: the second source at a different offset than the destination.
    sweepRow<T, 1, T>(randomFill<T>(), [&](const T* s, T* d, int n) { return fn.vec(s, other.data() + 1, d, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = apply(op, s[i], other[1 + i]); });
    // Here p is both second operand and destination. The reference gets the old contents as s, and
    // its swapped operand order is harmless because and, or and xor commute.
    sweepInPlace<T>(randomFill<T>(), [&](T* p, int n) { return fn.vecI(other.data() + 3, p, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = apply(op, s[i], other[3 + i]); });
    // dst equal to either source gives the in-place result.
    sweepInPlace<T>(randomFill<T>(), [&](T* p, int n) { return fn.vec(p, other.data(), p, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = apply(op, s[i], other[i]); }, Shape::Light);
    // Mirror of the previous case: the destination now aliases the second source instead of the
    // first.
    sweepInPlace<T>(randomFill<T>(), [&](T* p, int n) { return fn.vec(other.data(), p, p, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = apply(op, s[i], other[i]); }, Shape::Light);
    // The mixed pattern is cut to the element width: 0xE1 for 8u, 0x96E1 for 16u. All ones leaves
    // AND unchanged, fills OR and inverts XOR; 1 affects a single bit.
    for (T val : {static_cast<T>(0x5A3C96E1u), static_cast<T>(~T(0)), T(1)}) {
      sweepRow<T, 1, T>(randomFill<T>(), [&](const T* s, T* d, int n) { return fn.con(s, val, d, n); },
          [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = apply(op, s[i], val); },
          val == static_cast<T>(0x5A3C96E1u) ? Shape::Full : Shape::Light);
      // The full sweep goes to the constant 1 here and to the mixed pattern above; the other
      // constants get the light shape.
      sweepInPlace<T>(randomFill<T>(), [&](T* p, int n) { return fn.conI(val, p, n); },
          [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = apply(op, s[i], val); },
          val == T(1) ? Shape::Full : Shape::Light);
    }
    // A zero constant: AND zero-fills, OR and XOR copy or leave alone.
    sweepRow<T, 1, T>(randomFill<T>(), [&](const T* s, T* d, int n) { return fn.con(s, 0, d, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = op == 0 ? 0 : s[i]; }, Shape::Light);
    sweepInPlace<T>(randomFill<T>(), [&](T* p, int n) { return fn.conI(0, p, n); },
        [&](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = op == 0 ? 0 : s[i]; }, Shape::Light);
  }
  // The cast matters for 8u and 16u, whose operand is promoted to int before the complement: ~0x0F
  // is -16, which becomes 0xF0 again as 8u.
  sweepRow<T, 1, T>(randomFill<T>(), f.notF, [](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = static_cast<T>(~s[i]); });
  sweepInPlace<T>(randomFill<T>(), f.notI, [](const T* s, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = static_cast<T>(~s[i]); });
}

TEST(BitwiseLogic, EveryOperationFormAndType) {
  checkFamily(family_8u());
  checkFamily(family_16u());
  checkFamily(family_32u());
}

TEST(BitwiseLogic, EdgeCasesOfTheShortcuts) {
  // The output starts at 9, so a call that returned StatusOk without writing would fail the zero
  // check.
  Wyq8u b[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
  // The 8u constant is its low byte: 256 is a zero constant, 511 is 255.
  EXPECT_EQ(wyqsAndC_8u(b, static_cast<Wyq8u>(256), out, 4), StatusOk);
  // The OR of the four elements is 0 only if each of them is 0.
  EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
  EXPECT_EQ(wyqsAndC_8u(b, static_cast<Wyq8u>(511), out, 4), StatusOk);
  // 4 & 255 is 4. Had 511 been treated like 256, the 0 from the previous call would still be here.
  EXPECT_EQ(out[3], 4);
  Wyq32u w[2] = {7, 8}, wo[2];
  // The result of AND with 0 does not depend on the source, yet a null source must still be
  // rejected.
  EXPECT_EQ(wyqsAndC_32u(nullptr, 0, wo, 2), ErrNullPointer);
  EXPECT_EQ(wyqsAndC_32u(w, 0, nullptr, 2), ErrNullPointer);
  Wyq16u h[2] = {5, 6};
  // The length is checked before the zero fill, so h keeps its 5 until the valid call below.
  EXPECT_EQ(wyqsAndC_16u_I(0, h, 0), ErrSize);
  EXPECT_EQ(h[0], 5);
  EXPECT_EQ(wyqsAndC_16u_I(0, h, 2), StatusOk);
  EXPECT_EQ(h[0] | h[1], 0);
  EXPECT_EQ(wyqsOrC_8u(b, 0, nullptr, 4), ErrNullPointer);
  EXPECT_EQ(wyqsXorC_8u(b, 0, out, 0), ErrSize);
  EXPECT_EQ(wyqsOrC_32u_I(0, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqsXorC_32u_I(0, w, 0), ErrSize);
  EXPECT_EQ(wyqsXorC_32u_I(0, w, 2), StatusOk);
  EXPECT_EQ(w[0], 7u);
  const Wyq16u x = 0x1234;
  Wyq16u nx;
  EXPECT_EQ(wyqsNot_16u(&x, &nx, 1), StatusOk);
  // Complement digit by digit: 1, 2, 3, 4 become E, D, C, B.
  EXPECT_EQ(nx, 0xEDCB);
}

TEST(BitwiseLogic, StatusCodesInCheckOrder) {
  Wyq16u a[1] = {}, b[1] = {}, d[1] = {};
  // Two errors at once: the null pointer must win over the zero length.
  EXPECT_EQ(wyqsAnd_16u(nullptr, b, d, 0), ErrNullPointer);
  EXPECT_EQ(wyqsOr_16u(a, nullptr, d, 1), ErrNullPointer);
  EXPECT_EQ(wyqsXor_16u(a, b, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsXor_16u(a, b, d, 0), ErrSize);
  EXPECT_EQ(wyqsAnd_16u_I(nullptr, d, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAnd_16u_I(a, d, -2), ErrSize);
  EXPECT_EQ(wyqsAndC_16u(a, 3, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsAndC_16u(a, 3, d, 0), ErrSize);
  EXPECT_EQ(wyqsOrC_16u_I(3, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsNot_16u(nullptr, d, 1), ErrNullPointer);
  EXPECT_EQ(wyqsNot_16u_I(d, 0), ErrSize);
}

TEST(BitwiseLogic, BuildsAgree) {
  // 1037 leaves a remainder for blocks of 4, 8 or 16 elements (1, 5 and 13), so a tail is compared
  // too.
  const int n = 1037;
  const auto a = randomVector<Wyq32u>(n + 1, 1), b = randomVector<Wyq32u>(n + 1, 2);
  for (const char* name : {"wyqsAnd_32u", "wyqsOr_32u", "wyqsXor_32u"})
    EXPECT_TRUE(buildsAgree("wyqsignal", name, n,
        [&](decltype(&wyqsAnd_32u) fn, Wyq32u* o) { return fn(a.data() + 1, b.data(), o, n); }));
  for (const char* name : {"wyqsAndC_32u", "wyqsOrC_32u", "wyqsXorC_32u"})
    EXPECT_TRUE(buildsAgree("wyqsignal", name, n,
        [&](decltype(&wyqsAndC_32u) fn, Wyq32u* o) { return fn(a.data(), 0x0F0F1234u, o, n); }));
  // The three spare elements cover the read from offset 3.
  const auto c = randomVector<Wyq8u>(n + 3, 3), e = randomVector<Wyq8u>(n + 3, 4);
  for (const char* name : {"wyqsAnd_8u", "wyqsOr_8u", "wyqsXor_8u"})
    EXPECT_TRUE(buildsAgree("wyqsignal", name, n,
        [&](decltype(&wyqsAnd_8u) fn, Wyq8u* o) { return fn(c.data() + 3, e.data() + 1, o, n); }));
  const auto g = randomVector<Wyq16u>(n, 5);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsNot_16u", n,
      [&](decltype(&wyqsNot_16u) fn, Wyq16u* o) { return fn(g.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsXorC_16u", n,
      [&](decltype(&wyqsXorC_16u) fn, Wyq16u* o) { return fn(g.data(), 0xA5C3, o, n); }));
}

}  // namespace
