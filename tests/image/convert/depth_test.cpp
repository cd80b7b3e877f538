// Plain depth conversions against their value rules (extension, exact conversion, one rounding of 32-bit
// integers to single precision, saturation) over every region shape and layout; AC4 alpha kept; the three
// argument-check kinds in order; the caller's rounding field for 32s and 32u to 32f; agreement of builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <vector>

#include "convert_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// Reference rule for the widening forms. Every pair it serves fits D exactly, except 32s to 32f,
// where the cast itself rounds integers that need more than 24 significant bits.
template <class D>
struct Exact {
  template <class S>
  D operator()(S x) const { return static_cast<D>(x); }
};
// Long double holds each 32-bit integer exactly, so the cast to float is the only rounding:
// 4294967295 arrives there unchanged and becomes 4294967296 when rounding to nearest.
struct Unsigned32f {
  float operator()(uint32_t x) const { return static_cast<float>(static_cast<long double>(x)); }
};
// The source is widened to int64_t first, so one signed comparison serves signed and unsigned
// sources alike. With bounds 0 and 255, -1 gives 0, 65535 gives 255 and 200 stays 200.
template <class D, int64_t Lo, int64_t Hi>
struct Clamp {
  template <class S>
  D operator()(S x) const {
    const int64_t v = x;
    return static_cast<D>(v < Lo ? Lo : v > Hi ? Hi : v);
  }
};

// A macro because the function name is pasted from its arguments: 8u, 16s and C1 give
// wyqiConvert_8u16s_C1R, and the same tokens make the name shown on failure.
#define WYQ_FORM(S, D, L, STRIDE, WRITTEN, ANY, RULE) \
  sweepForm<Wyq##S, Wyq##D>("wyqiConvert_" #S #D "_" #L "R", STRIDE, WRITTEN, ANY, RULE, \
                            wyqiConvert_##S##D##_##L##R, RandomBytes{})
// AC4 has four elements per pixel but only three written, so the reference never sets element 4x +
// 3 and a form that touches it fails the comparison.
#define WYQ_FORMS(S, D, ANY, RULE)          \
  WYQ_FORM(S, D, C1, 1, 1, ANY, RULE);      \
  WYQ_FORM(S, D, C3, 3, 3, ANY, RULE);      \
  WYQ_FORM(S, D, C4, 4, 4, ANY, RULE);      \
  WYQ_FORM(S, D, AC4, 4, 3, ANY, RULE)

// The boolean tells the sweep whether to include shapes with zero or negative steps; it must be
// false for a form that answers those with ErrStep, since the sweep expects StatusOk. A fatal
// failure leaves only that form's sweep, and the next forms still run.
TEST(ImageDepth, WideningEveryLayoutAndShape) {
  WYQ_FORMS(8u, 16s, false, Exact<Wyq16s>{});
  WYQ_FORMS(8u, 16u, false, Exact<Wyq16u>{});
  WYQ_FORMS(8u, 32s, false, Exact<Wyq32s>{});
  WYQ_FORMS(8u, 32f, false, Exact<Wyq32f>{});
  WYQ_FORMS(8s, 32s, false, Exact<Wyq32s>{});
  WYQ_FORMS(8s, 32f, false, Exact<Wyq32f>{});
  WYQ_FORMS(16s, 32f, false, Exact<Wyq32f>{});
  WYQ_FORMS(16u, 32f, false, Exact<Wyq32f>{});
  WYQ_FORMS(16s, 32s, true, Exact<Wyq32s>{});
  WYQ_FORMS(16u, 32s, true, Exact<Wyq32s>{});
  WYQ_FORM(8s, 16s, C1, 1, 1, true, Exact<Wyq16s>{});
  WYQ_FORM(8s, 64f, C1, 1, 1, false, Exact<Wyq64f>{});
  WYQ_FORM(16u, 32u, C1, 1, 1, true, Exact<Wyq32u>{});
  WYQ_FORM(32s, 32f, C1, 1, 1, true, Exact<Wyq32f>{});
  WYQ_FORM(32u, 32f, C1, 1, 1, true, Unsigned32f{});
}

TEST(ImageDepth, SaturatingNarrowingEveryLayoutAndShape) {
  // The extra parentheses keep the commas of the template argument list from splitting it into
  // several macro arguments.
  WYQ_FORMS(16s, 8u, false, (Clamp<Wyq8u, 0, 255>{}));
  WYQ_FORMS(16u, 8u, false, (Clamp<Wyq8u, 0, 255>{}));
  WYQ_FORMS(32s, 8s, false, (Clamp<Wyq8s, -128, 127>{}));
  WYQ_FORMS(32s, 8u, false, (Clamp<Wyq8u, 0, 255>{}));
}

// The documented values, and the caller's rounding field for the 32-bit integer sources.
TEST(ImageDepth, WorkedValuesAndTheCallersRounding) {
  const Size2D one{4, 1};
  {
    // 256 is the first value past the range. 65535 read as a signed 16-bit number would be -1 and
    // saturate to 0, so expecting 255 pins the unsigned reading.
    const Wyq16u s[4] = {256, 65535, 255, 0};
    Wyq8u d[4];
    ASSERT_EQ(wyqiConvert_16u8u_C1R(s, 8, d, 4, one), StatusOk);
    EXPECT_EQ(d[0], 255); EXPECT_EQ(d[1], 255); EXPECT_EQ(d[2], 255); EXPECT_EQ(d[3], 0);
  }
  {
    const Wyq16s s[4] = {-1, 300, -32768, 32767};
    Wyq8u d[4];
    ASSERT_EQ(wyqiConvert_16s8u_C1R(s, 8, d, 4, one), StatusOk);
    EXPECT_EQ(d[0], 0); EXPECT_EQ(d[1], 255); EXPECT_EQ(d[2], 0); EXPECT_EQ(d[3], 255);
  }
  {
    // 128 is one past the top of 8s: saturation gives 127, where keeping the low byte would give
    // -128.
    const Wyq32s s[4] = {-200, 70000, -70000, 128};
    Wyq8s a[4];
    Wyq8u b[4];
    ASSERT_EQ(wyqiConvert_32s8s_C1R(s, 16, a, 4, one), StatusOk);
    ASSERT_EQ(wyqiConvert_32s8u_C1R(s, 16, b, 4, one), StatusOk);
    EXPECT_EQ(a[0], -128); EXPECT_EQ(a[3], 127);
    EXPECT_EQ(b[1], 255); EXPECT_EQ(b[2], 0);
  }
  // Above 2^24 floats are 2 apart, so the odd values are ties: 16777217 goes down to 16777216 and
  // 16777219 up to 16777220, each time to the even significand.
  const Wyq32s si[4] = {16777217, 16777219, -16777217, 2147483647};
  const Wyq32u ui[4] = {4294967295u, 16777217u, 0, 2147483649u};
  Wyq32f f[4];
  ASSERT_EQ(wyqiConvert_32s32f_C1R(si, 16, f, 16, one), StatusOk);
  EXPECT_EQ(f[0], 16777216.0f); EXPECT_EQ(f[1], 16777220.0f); EXPECT_EQ(f[2], -16777216.0f);
  ASSERT_EQ(wyqiConvert_32u32f_C1R(ui, 16, f, 16, one), StatusOk);
  EXPECT_EQ(f[0], 4294967296.0f); EXPECT_EQ(f[1], 16777216.0f);
  // Rounding upward and toward zero, as the caller set it; the field is the caller's afterwards.
  const uint32_t saved = _mm_getcsr();
  // 0x5F80 is the default word with the rounding field set to upward. The MXCSR is read back
  // before the restore, and the expectations run only after it, under the test's own rounding.
  _mm_setcsr(0x5F80);
  wyqiConvert_32s32f_C1R(si, 16, f, 16, one);
  const uint32_t up = _mm_getcsr();
  _mm_setcsr(saved);
  // Upward means toward positive infinity, so 16777217 rises to 16777218 while -16777217 moves to
  // -16777216.
  EXPECT_EQ(f[0], 16777218.0f); EXPECT_EQ(f[2], -16777216.0f);
  EXPECT_EQ(up & 0x6000u, 0x4000u);
  // Toward zero, 4294967295 drops to 4294967040, the largest float below 2^32, as floats there are
  // 256 apart.
  _mm_setcsr(0x7F80);
  wyqiConvert_32u32f_C1R(ui, 16, f, 16, one);
  _mm_setcsr(saved);
  EXPECT_EQ(f[0], 4294967040.0f);
}

// First failing check decides: V1 pointers, sizes, steps; V2 pointers, sizes (any step); V3 the width first.
TEST(ImageDepth, ArgumentChecksInOrder) {
  Wyq8u s8[16] = {};
  Wyq16s s16[16] = {};
  Wyq32f f[16];
  Wyq32s i32[16];
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  // The calls run while the array is initialised; the loop only compares. A null source with width
  // 0 separates the kinds: V1 reports the pointer, V3 the size.
  const Case cases[] = {
      {"V1 null with width 0", wyqiConvert_8u32f_C1R(nullptr, 4, f, 16, {0, 1}), ErrNullPointer},
      {"V1 width 0", wyqiConvert_8u32f_C1R(s8, 4, f, 16, {0, 1}), ErrSize},
      {"V1 height 0 before step 0", wyqiConvert_8u32f_C1R(s8, 0, f, 16, {4, 0}), ErrSize},
      {"V1 source step 0", wyqiConvert_16s32f_C1R(s16, 0, f, 16, {4, 2}), ErrStep},
      {"V1 negative destination step", wyqiConvert_8u32f_C1R(s8, 4, f, -16, {4, 1}), ErrStep},
      {"V1 own C3 body: null before width 0", wyqiConvert_8s32f_C3R(nullptr, 4, f, 16, {0, 1}), ErrNullPointer},
      {"V1 AC4 null destination", wyqiConvert_8u32f_AC4R(s8, 4, nullptr, 16, {1, 1}), ErrNullPointer},
      {"V3 width 0 before null", wyqiConvert_8u32f_C3R(nullptr, 4, f, 16, {0, 1}), ErrSize},
      {"V3 null", wyqiConvert_16s8u_C4R(s16, 8, nullptr, 4, {1, 1}), ErrNullPointer},
      {"V3 height 0", wyqiConvert_8u16s_C4R(s8, 4, s16, 8, {1, 0}), ErrSize},
      {"V3 step 0", wyqiConvert_8u16u_C3R(s8, 0, reinterpret_cast<Wyq16u*>(s16), 8, {1, 1}), ErrStep},
      {"V2 null destination with width 0", wyqiConvert_16s32s_C1R(s16, 0, nullptr, 0, {0, 1}), ErrNullPointer},
      {"V2 height 0", wyqiConvert_16u32s_C3R(reinterpret_cast<Wyq16u*>(s16), 0, i32, 0, {1, 0}), ErrSize},
      {"V2 zero and negative steps", wyqiConvert_32s32f_C1R(i32, 0, f, -4, {1, 1}), StatusOk},
      {"V2 8s16s zero steps", wyqiConvert_8s16s_C1R(reinterpret_cast<Wyq8s*>(s8), 0, s16, 0, {4, 3}), StatusOk},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ImageDepth, BuildsAgree) {
  // Width 67 is no multiple of 4, 8 or 16, so rows leave a remainder at those block sizes. Steps
  // are in bytes and rows are packed.
  const int w = 67, h = 3;
  const std::vector<Wyq32u> u = randomVector<Wyq32u>(w * h * 4, 5);
  const std::vector<Wyq16s> s = randomVector<Wyq16s>(w * h * 4, 6);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_32u32f_C1R", w * h,
                          [&](decltype(&wyqiConvert_32u32f_C1R) fn, Wyq32f* out) {
                            return fn(u.data(), 4 * w, out, 4 * w, {w, h});
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_16s8u_C4R", w * h * 4,
                          [&](decltype(&wyqiConvert_16s8u_C4R) fn, Wyq8u* out) {
                            return fn(s.data(), 8 * w, out, 4 * w, {w, h});
                          }));
  // The count covers all four channels, so the alpha elements this form leaves unwritten are part
  // of the output too.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_16s32f_AC4R", w * h * 4,
                          [&](decltype(&wyqiConvert_16s32f_AC4R) fn, Wyq32f* out) {
                            return fn(s.data(), 8 * w, out, 16 * w, {w, h});
                          }));
}

}  // namespace
