// Narrowing conversions (32s -> 16s, 64f -> 32f, 64s -> 32s) against references written with 128-bit
// integers and long double from the definitions: exact quotient, rounding by mode, saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Compares three families of narrowing conversion with slow references over swept rows, then with
// literal edge values, then between builds. Both integer families share scaleRef, with rndOf
// turning a mode number into the rounding rule; the double to single family uses ref64f32f. Scale
// factors are limited by the tests before they reach scaleRef, while the functions under test are
// given them raw.
enum class Rnd { Near, Zero, Away };
// Anything other than RoundNear and RoundZero counts as half away, which is why a mode such as 5
// has a defined expectation below.
Rnd rndOf(int mode) { return mode == RoundNear ? Rnd::Near : (mode == RoundZero ? Rnd::Zero : Rnd::Away); }

// x * 2^-sf rounded by mode, then clamped to [lo, hi]; in long double (64-bit significand), where every
// 64-bit integer, its product by a power of two and the floor of its quotient are exact.
int64_t scaleRef(int64_t x, int sf, Rnd r, int64_t lo, int64_t hi) {
  const long double v = std::ldexp(static_cast<long double>(x), -sf);
  const long double a = std::fabs(v), q = std::floor(a), d = a - q;
  long double m = q;
  // The remainder d decides: 3 at sf 1 gives q = 1 and d = 0.5, and since 1 is odd the result is
  // 2. For 5, q = 2 is even and stays.
  if (r == Rnd::Near && (d > 0.5L || (d == 0.5L && std::fmod(q, 2.0L) != 0))) m += 1;
  if (r == Rnd::Away && d >= 0.5L) m += 1;
  const long double s = v < 0 ? -m : m;
  // The bounds are compared before the cast because the scaled value may not fit 64 bits;
  // INT64_MAX at sf -31 is near 2^94.
  return s < lo ? lo : (s > hi ? hi : static_cast<int64_t>(s));
}

TEST(NarrowingConversion, Int32To16WithEveryScaleFactorClass) {
  sweepRow<Wyq32s, 1, Wyq16s>(randomFill<Wyq32s>(), wyqsConvert_32s16s, [](const Wyq32s* s, Wyq16s* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq16s>(scaleRef(s[i], 0, Rnd::Near, -32768, 32767));
  });
  for (int sf : {-100, -16, -15, -14, -2, -1, 0, 1, 2, 3, 15, 16, 17, 30, 31, 32, 40}) {
    SCOPED_TRACE(sf);
    // At -15 a source of 1 already reaches 32768 and saturates, so going lower changes nothing.
    // Factors above 31 act as 31, which is visible: 1073741825 at 40 still gives 1.
    const int c = sf > 31 ? 31 : (sf < -15 ? -15 : sf);
    sweepRow<Wyq32s, 1, Wyq16s>(randomFill<Wyq32s>(0.3),
        [sf](const Wyq32s* s, Wyq16s* d, int n) { return wyqsConvert_32s16s_Sfs(s, d, n, sf); },
        [c](const Wyq32s* s, Wyq16s* w, int n) {
          for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq16s>(scaleRef(s[i], c, Rnd::Near, -32768, 32767));
        }, sf == 3 || sf == -2 ? Shape::Full : Shape::Light);
  }
}

TEST(NarrowingConversion, Int32To16EdgeValues) {
  struct C { int sf; int32_t x; int16_t r; };
  // The sf 1 and 2 rows are mostly ties: 3 goes to 2, 5 also goes to 2, and -1 goes to 0. At sf
  // -1, -16384 lands exactly on -32768, while -16385 saturates to it.
  for (C c : {C{1, 3, 2}, C{1, 1, 0}, C{1, 5, 2}, C{1, -1, 0}, C{1, -3, -2}, C{1, -5, -2}, C{2, 6, 2}, C{2, 2, 0},
              C{2, 10, 2}, C{31, 2147483647, 1}, C{31, 1073741824, 0}, C{31, 1073741825, 1},
              C{31, INT32_MIN, -1}, C{40, 1073741825, 1}, C{0, 70000, 32767}, C{0, -70000, -32768},
              C{-1, 20000, 32767}, C{-1, -16384, -32768}, C{-1, -16385, -32768}, C{-100, 1, 32767},
              C{-100, -1, -32768}, C{-100, 0, 0}}) {
    int16_t out;
    ASSERT_EQ(wyqsConvert_32s16s_Sfs(&c.x, &out, 1, c.sf), StatusOk);
    EXPECT_EQ(out, c.r) << c.x << " sf " << c.sf;
  }
}

float ref64f32f(double x) {
  // This double lies slightly below the largest float. Rounding to nearest takes it up to that
  // float, while rounding toward zero takes it to the float before, as the last check of the test
  // expects.
  const double hi = 3.402823466e38;
  // NaN takes the upper bound whatever its sign, and must be replaced before the comparisons,
  // which it would pass unchanged.
  if (std::isnan(x)) x = hi;
  x = x > hi ? hi : (x < -hi ? -hi : x);
  return static_cast<float>(x);
}

TEST(NarrowingConversion, DoubleToSingleSaturates) {
  sweepRow<Wyq64f, 1, Wyq32f>(bitsFill<Wyq64f>(), wyqsConvert_64f32f, [](const Wyq64f* s, Wyq32f* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = ref64f32f(s[i]);
  });
  sweepRow<Wyq64f, 1, Wyq32f>(randomFill<Wyq64f>(0.3), wyqsConvert_64f32f, [](const Wyq64f* s, Wyq32f* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = ref64f32f(s[i]);
  });
  const Wyq64f in[6] = {1e300, -INFINITY, -NAN, -0.0, 1e-50, 3.402823466e38};
  Wyq32f out[6];
  ASSERT_EQ(wyqsConvert_64f32f(in, out, 6), StatusOk);
  EXPECT_EQ(out[0], 3.4028235e38f);
  EXPECT_EQ(out[1], -3.4028235e38f);
  EXPECT_EQ(out[2], 3.4028235e38f);
  // Negative zero compares equal to zero, so the sign has to be tested separately; the tiny 1e-50
  // must underflow to a positive zero.
  EXPECT_TRUE(out[3] == 0.0f && std::signbit(out[3]));
  EXPECT_TRUE(out[4] == 0.0f && !std::signbit(out[4]));
  // Under the caller's toward-zero field (kept) the bound becomes the float below the largest.
  EXPECT_TRUE(keepsMxcsr(kMxcsrTowardZero, [&] { wyqsConvert_64f32f(in, out, 6); }));
  uint32_t b;
  std::memcpy(&b, &out[5], 4);
  EXPECT_EQ(b, 0x7F7FFFFEu);
}

TEST(NarrowingConversion, Int64To32InEveryModeAndScaleFactor) {
  for (int mode : {0, 1, 2, 5}) {
    for (int sf : {-100, -32, -31, -30, -1, 0, 1, 2, 17, 31, 32, 33, 62, 63, 64, 200}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " sf " << sf);
      // Beyond these limits the factor is held: 64 and 200 act as 63. At -31 a source of 1 becomes
      // 2^31 and already saturates, and zero stays zero at any factor.
      const int c = sf > 63 ? 63 : (sf < -31 ? -31 : sf);
      sweepRow<Wyq64s, 1, Wyq32s>(randomFill<Wyq64s>(0.3),
          [mode, sf](const Wyq64s* s, Wyq32s* d, int n) { return wyqsConvert_64s32s_Sfs(s, d, n, mode, sf); },
          [mode, c](const Wyq64s* s, Wyq32s* w, int n) {
            for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq32s>(scaleRef(s[i], c, rndOf(mode), INT32_MIN, INT32_MAX));
          }, sf == 17 && mode < 3 ? Shape::Full : Shape::Light);
      // Without this stop, one fault would be reported again for each remaining pair of mode and
      // scale factor.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(NarrowingConversion, Int64To32EdgeValues) {
  struct C { int sf; int64_t x; int32_t near, zero, away; };
  const int64_t M = INT32_MAX, m = INT32_MIN;
  // 6442450944 at sf 32 is 1.5 and gives 2, 1 and 2. 4294967295 at sf 1 is 2147483647.5: nearest
  // and half away round up and saturate, while toward zero reaches the same maximum without
  // overflowing. At sf 100 the factor acts as 63, so -(2^62) - 1 is just past minus one half and
  // rounds to -1.
  for (C c : {C{0, 2147483648LL, M, M, M}, C{0, -2147483649LL, m, m, m}, C{0, m, m, m, m},
              C{1, 5, 2, 2, 3}, C{1, 7, 4, 3, 4}, C{1, -5, -2, -2, -3}, C{1, -7, -4, -3, -4},
              C{1, 4294967295LL, M, M, M}, C{1, -4294967297LL, m, m, m},
              C{32, 6442450944LL, 2, 1, 2}, C{32, 2147483648LL, 0, 0, 1}, C{32, -2147483648LL, 0, 0, -1},
              C{32, 1099511627776LL, 256, 256, 256}, C{63, INT64_MIN, -1, -1, -1},
              C{63, (1LL << 62) + 1, 1, 0, 1}, C{63, 1LL << 62, 0, 0, 1}, C{63, -(1LL << 62), 0, 0, -1},
              C{100, -(1LL << 62) - 1, -1, 0, -1}, C{-1, 1073741824, M, M, M}, C{-1, -1073741824, m, m, m},
              C{-1, 1073741823, 2147483646, 2147483646, 2147483646}, C{-40, 1, M, M, M}, C{-40, -1, m, m, m},
              C{-40, 0, 0, 0, 0}, C{1, INT64_MAX, M, M, M}, C{1, INT64_MIN, m, m, m}}) {
    const int32_t want[3] = {c.near, c.zero, c.away};
    const int modes[3] = {1, 0, 2};
    for (int k = 0; k < 3; ++k) {
      int32_t out;
      ASSERT_EQ(wyqsConvert_64s32s_Sfs(&c.x, &out, 1, modes[k], c.sf), StatusOk);
      EXPECT_EQ(out, want[k]) << c.x << " sf " << c.sf << " mode " << modes[k];
    }
  }
  // One call mixes values that overflow either way with ones that do not, so saturating an element
  // must leave its neighbours alone. With mode 2 and sf 1, the 5 becomes 2.5 and rounds away to 3.
  const Wyq64s block[4] = {1LL << 60, 0, 5, -(1LL << 60)};
  Wyq32s out[4];
  ASSERT_EQ(wyqsConvert_64s32s_Sfs(block, out, 4, 2, 1), StatusOk);
  EXPECT_EQ(out[0], INT32_MAX);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], INT32_MIN);
}

TEST(NarrowingConversion, StatusCodesInCheckOrder) {
  Wyq32s s[1] = {};
  Wyq16s d[1];
  Wyq64s l[1] = {};
  EXPECT_EQ(wyqsConvert_32s16s(nullptr, d, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_32s16s(s, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_32s16s(s, d, 0), ErrSize);
  EXPECT_EQ(wyqsConvert_32s16s_Sfs(s, nullptr, 0, 3), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_32s16s_Sfs(s, d, -1, 3), ErrSize);
  EXPECT_EQ(wyqsConvert_64f32f(nullptr, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_64s32s_Sfs(l, nullptr, 0, 9, 3), ErrNullPointer);
  // Both the zero length and the mode 9 are unusual here, and the length is what the status
  // reports.
  EXPECT_EQ(wyqsConvert_64s32s_Sfs(l, s, 0, 9, 3), ErrSize);
}

TEST(NarrowingConversion, BuildsAgree) {
  const int n = 2053;
  const auto i32 = randomVector<Wyq32s>(n, 1, 0.3);
  const auto i64 = randomVector<Wyq64s>(n, 2, 0.3);
  std::vector<Wyq64f> f64(n);
  bitsFill<Wyq64f>()(f64.data(), n, 3);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32s16s", n,
      [&](decltype(&wyqsConvert_32s16s) fn, Wyq16s* o) { return fn(i32.data(), o, n); }));
  for (int sf : {-3, 0, 9})
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32s16s_Sfs", n,
        [&](decltype(&wyqsConvert_32s16s_Sfs) fn, Wyq16s* o) { return fn(i32.data() + 1, o, n - 1, sf); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_64f32f", n,
      [&](decltype(&wyqsConvert_64f32f) fn, Wyq32f* o) { return fn(f64.data(), o, n); }));
  for (int mode : {0, 1, 2})
    for (int sf : {-5, 0, 7, 40})
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_64s32s_Sfs", n,
          [&](decltype(&wyqsConvert_64s32s_Sfs) fn, Wyq32s* o) { return fn(i64.data(), o, n, mode, sf); }));
}

}  // namespace
