// Shifts by a constant: every count of every type against the element rule, the count shortcuts (copy,
// zero fill, sign fill), overlapping sign fills and the status codes in their check order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// The element rule: the bit pattern moved left (zeros in, bits beyond W lost); right logical for unsigned,
// floor division by 2^s for signed; counts of W or more give 0, or the sign for signed right shifts.
template <class T>
T refShift(T x, int s, bool left) {
  // Width of T in bits: 8, 16 or 32 for the types tested here.
  constexpr int W = 8 * sizeof(T);
  using U = std::make_unsigned_t<T>;
  // Going through the unsigned type stops sign extension, and 64 bits keep the shift defined up to
  // 31. For 16-bit -16384 and s = 1, 0xC000 becomes 0x18000, and the cut to 16 bits gives 0x8000,
  // which is -32768.
  if (left) return s >= W ? T(0) : static_cast<T>(static_cast<U>(static_cast<uint64_t>(static_cast<U>(x)) << s));
  if (std::is_signed_v<T>) {
    // After W - 1 halvings a value is already 0 or -1, so larger counts can stop there.
    const int c = s >= W ? W - 1 : s;
    int64_t v = x;
    // Subtracting the low bit first makes the division exact, where a plain / would round toward
    // zero. -5 goes to -3, then -2, then -1, and stays at -1.
    for (int i = 0; i < c; ++i) v = (v - (v & 1)) / 2;  // floor halving
    return static_cast<T>(v);
  }
  return s >= W ? T(0) : static_cast<T>(static_cast<U>(x) >> s);
}

// Pairs the two forms of one shift. The count follows the source in the first form but leads in
// the in-place form. The direction is stored because the signatures are the same for left and
// right.
template <class T>
struct ShiftFns {
  StatusCode (*out)(const T*, int, T*, int);
  StatusCode (*in)(int, T*, int);
  bool left;
  const char* name;
};

template <class T>
void checkShift(const ShiftFns<T>& f) {
  SCOPED_TRACE(f.name);
  constexpr int W = 8 * sizeof(T);
  // Runs past the width so that W - 1, the last ordinary count, and W, the first shortcut, are
  // both covered.
  for (int s = 0; s <= W + 2; ++s) {
    SCOPED_TRACE(s);
    // One count per type gets the full sweep, just over half the width: 5, 9 or 17.
    const Shape shape = s == W / 2 + 1 ? Shape::Full : Shape::Light;
    sweepRow<T, 1, T>(randomFill<T>(), [&](const T* p, T* d, int n) { return f.out(p, s, d, n); },
        [&](const T* p, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = refShift(p[i], s, f.left); }, shape);
    sweepInPlace<T>(randomFill<T>(), [&](T* p, int n) { return f.in(s, p, n); },
        [&](const T* p, T* w, int n) { for (int i = 0; i < n; ++i) w[i] = refShift(p[i], s, f.left); }, shape);
    // A fatal assertion leaves only the function it is in, so the loop has to stop itself;
    // otherwise one broken count would be followed by failures for the rest.
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Counts far above any width. If only the low five bits were used, 40 would act like 8 and the
  // comparison would fail.
  for (int s : {40, 1000, 0x7FFFFFFF}) {
    // For unsigned types -5 turns into a large value (251 for 8u) that must shift to 0; for signed
    // types a right shift must give -1.
    T v[3] = {static_cast<T>(-5), 0, 7}, o[3];
    ASSERT_EQ(f.out(v, s, o, 3), StatusOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o[i], refShift(v[i], s, f.left)) << s;
    ASSERT_EQ(f.in(s, v, 3), StatusOk);
    // o was checked against the reference just above, so it serves as the expected in-place
    // result.
    EXPECT_EQ(std::memcmp(v, o, sizeof v), 0);
  }
}

TEST(ShiftByConstant, EveryCountOfEveryType) {
  checkShift<Wyq8u>({wyqsLShiftC_8u, wyqsLShiftC_8u_I, true, "LShiftC_8u"});
  checkShift<Wyq16u>({wyqsLShiftC_16u, wyqsLShiftC_16u_I, true, "LShiftC_16u"});
  checkShift<Wyq16s>({wyqsLShiftC_16s, wyqsLShiftC_16s_I, true, "LShiftC_16s"});
  checkShift<Wyq32s>({wyqsLShiftC_32s, wyqsLShiftC_32s_I, true, "LShiftC_32s"});
  checkShift<Wyq8u>({wyqsRShiftC_8u, wyqsRShiftC_8u_I, false, "RShiftC_8u"});
  checkShift<Wyq16u>({wyqsRShiftC_16u, wyqsRShiftC_16u_I, false, "RShiftC_16u"});
  checkShift<Wyq16s>({wyqsRShiftC_16s, wyqsRShiftC_16s_I, false, "RShiftC_16s"});
  checkShift<Wyq32s>({wyqsRShiftC_32s, wyqsRShiftC_32s_I, false, "RShiftC_32s"});
}

TEST(ShiftByConstant, EdgeValues) {
  const Wyq16s v[2] = {-16384, 16384};
  Wyq16s o[2];
  ASSERT_EQ(wyqsLShiftC_16s(v, 1, o, 2), StatusOk);
  // -32768 is the exact product here, but 16384 * 2 does not fit: the bits wrap to -32768 instead
  // of saturating at 32767.
  EXPECT_EQ(o[0], -32768);
  EXPECT_EQ(o[1], -32768);
  const Wyq32s one = 1;
  Wyq32s r;
  // Count 31 moves the single bit into the sign position; count 32 pushes it out.
  ASSERT_EQ(wyqsLShiftC_32s(&one, 31, &r, 1), StatusOk);
  EXPECT_EQ(r, INT32_MIN);
  ASSERT_EQ(wyqsLShiftC_32s(&one, 32, &r, 1), StatusOk);
  EXPECT_EQ(r, 0);
  // A count of W or more zero-fills without reading the source, but a null source is still an error.
  Wyq8u z[2] = {9, 9};
  EXPECT_EQ(wyqsLShiftC_8u(nullptr, 8, z, 2), ErrNullPointer);
  EXPECT_EQ(wyqsLShiftC_8u_I(8, z, 0), ErrSize);
  EXPECT_EQ(wyqsLShiftC_8u_I(8, nullptr, 2), ErrNullPointer);
}

// The sign fill of the signed right shifts works on overlapping rows, one element after another.
TEST(ShiftByConstant, OverlappingSignFill) {
  // The destination starts one element after the source, so each write lands on the next element
  // to be read. -3 gives -1, which is then read in place of 5, and so on to the end. Reading
  // several elements ahead would yield 0 for the 5.
  std::vector<Wyq16s> buf = {-3, 5, 7, -9, 2, 4, 6, 8, 10, -12};
  ASSERT_EQ(wyqsRShiftC_16s(buf.data(), 20, buf.data() + 1, 9), StatusOk);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], i == 0 ? -3 : -1) << i;
  std::vector<Wyq32s> w = {5, -5, 7, -9, 2, 4, 6, 8, 10, -12};
  ASSERT_EQ(wyqsRShiftC_32s(w.data(), 32, w.data() + 1, 9), StatusOk);
  // The leading 5 has sign 0, and that 0 overwrites -5 and -9 before their signs are read.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(w[i], 0) << i;
  std::vector<Wyq32s> x = {5, -5, 7, -9, 2, 4, 6, 8, 10, -12};
  ASSERT_EQ(wyqsRShiftC_32s(x.data() + 2, 33, x.data(), 8), StatusOk);  // destination below the source
  // With the destination below, each element is read before it is overwritten, so these are the
  // signs of the original x[2] to x[9]; only -9 and -12 give -1.
  const int want[8] = {0, -1, 0, 0, 0, 0, 0, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(x[i], want[i]) << i;
}

TEST(ShiftByConstant, StatusCodesInCheckOrder) {
  Wyq16s a[2] = {1, 2}, d[2] = {};
  // Each call removes one error from the one before: null pointer first, then length, then count.
  for (auto fn : {wyqsRShiftC_16s, wyqsLShiftC_16s}) {
    EXPECT_EQ(fn(nullptr, -1, d, 0), ErrNullPointer);
    EXPECT_EQ(fn(a, -1, d, 0), ErrSize);
    EXPECT_EQ(fn(a, -1, d, 2), ErrShift);
    EXPECT_EQ(fn(a, 0, nullptr, 2), ErrNullPointer);
    EXPECT_EQ(fn(a, 0, d, 0), ErrSize);
    // A count that reaches the fill shortcut must not bypass the length check.
    EXPECT_EQ(fn(a, 16, d, 0), ErrSize);
  }
  for (auto fn : {wyqsRShiftC_16s_I, wyqsLShiftC_16s_I}) {
    EXPECT_EQ(fn(-1, nullptr, 0), ErrNullPointer);
    EXPECT_EQ(fn(-1, d, 0), ErrSize);
    EXPECT_EQ(fn(-1, d, 2), ErrShift);
    EXPECT_EQ(fn(0, d, -1), ErrSize);
    EXPECT_EQ(fn(17, d, 0), ErrSize);
  }
  EXPECT_EQ(wyqsRShiftC_32s_I(-5, nullptr, 3), ErrNullPointer);
  // Two 16-bit elements provide the four bytes that the length promises.
  EXPECT_EQ(wyqsRShiftC_8u(reinterpret_cast<Wyq8u*>(a), -3, reinterpret_cast<Wyq8u*>(d), 4), ErrShift);
}

TEST(ShiftByConstant, BuildsAgree) {
  const int n = 1029;
  const auto b = randomVector<Wyq8u>(n + 1, 1);
  const auto h = randomVector<Wyq16s>(n, 2);
  const auto w = randomVector<Wyq32s>(n, 3);
  for (int s : {1, 3, 7}) {
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsLShiftC_8u", n,
        [&](decltype(&wyqsLShiftC_8u) fn, Wyq8u* o) { return fn(b.data() + 1, s, o, n); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRShiftC_8u", n,
        [&](decltype(&wyqsRShiftC_8u) fn, Wyq8u* o) { return fn(b.data(), s, o, n); }));
  }
  // 15 is the last ordinary count for 16 bits and 16 the first that fills.
  for (int s : {1, 9, 15, 16}) {
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRShiftC_16s", n,
        [&](decltype(&wyqsRShiftC_16s) fn, Wyq16s* o) { return fn(h.data(), s, o, n); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsLShiftC_16u", n,
        [&](decltype(&wyqsLShiftC_16u) fn, Wyq16u* o) {
          // Same bits viewed as unsigned, so one random row serves both functions.
          return fn(reinterpret_cast<const Wyq16u*>(h.data()), s, o, n);
        }));
  }
  for (int s : {1, 8, 16, 31, 32}) {
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsRShiftC_32s", n,
        [&](decltype(&wyqsRShiftC_32s) fn, Wyq32s* o) { return fn(w.data(), s, o, n); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsLShiftC_32s", n,
        [&](decltype(&wyqsLShiftC_32s) fn, Wyq32s* o) { return fn(w.data(), s, o, n); }));
  }
}

}  // namespace
