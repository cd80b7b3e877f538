// Shifts of images by constant counts: every form, type and layout over every region shape against the
// shift's definition (0 past the width, the sign for arithmetic right shifts), with count sets cycling over
// every class (0, 1, W - 1, W, 31, 32, 40, 2^31, 0xFFFFFFFF), mixed sets below and at the width, and equal
// sets that take the fill and copy short cuts; the documented values; the check order; agreement of
// builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "logic_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/shift_ref.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::logic;

namespace {

// Expands to the two constant forms of one layout; D is L or R and picks the function. Elements
// are of type t but counts are Wyq32u, so Case has two types here. V is written in terms of the
// lambda's v, and REF is a template name that gets its element type here.
#define WYQ_T_SHIFT(D, t, L, CH, A, V, REF)                                                                  \
  Case<Wyq##t, Wyq32u>{"wyqi" #D "ShiftC_" #t "_" #L "R", CH, A, Form::Const,                               \
                       [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,         \
                          const Wyq32u* v) { return wyqi##D##ShiftC_##t##_##L##R(a, as, V, d, ds, r); },    \
                       REF<Wyq##t>},                                                                        \
  Case<Wyq##t, Wyq32u>{"wyqi" #D "ShiftC_" #t "_" #L "IR", CH, A, Form::ConstI,                             \
                       [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,              \
                          const Wyq32u* v) { return wyqi##D##ShiftC_##t##_##L##IR(V, d, ds, r); },          \
                       REF<Wyq##t>}
// REF has to match D: shiftedLeft goes with L and shiftedRight with R, as nothing else ties the
// reference to the function called.
#define WYQ_T_SHIFTS(D, t, REF)                                                                           \
  std::vector<Case<Wyq##t, Wyq32u>> {                                                                     \
    WYQ_T_SHIFT(D, t, C1, 1, false, v[0], REF), WYQ_T_SHIFT(D, t, C3, 3, false, v, REF),                  \
        WYQ_T_SHIFT(D, t, C4, 4, false, v, REF), WYQ_T_SHIFT(D, t, AC4, 4, true, v, REF)                  \
  }

// Count sets of shape i for elements of w bits.
std::vector<Wyq32u> countsFor(Wyq32u w, size_t i) {
  const Wyq32u big = 0x80000000u, all = 0xFFFFFFFFu;
  // Counts given through w move with the element type, while 31, 32 and 40 stay put: for 8 bits
  // they are all past the width, for 32 bits 31 is the last one inside it. Sets such as {1, 1, 1,
  // 9} are equal over the three colour channels and mixed only for C4.
  const std::vector<std::vector<Wyq32u>> sets = {
      {0, 0, 0, 0},      {1, 1, 1, 1},        {w - 1, w - 1, w - 1, w - 1}, {w, w, w, w},
      {31, 31, 31, 31},  {32, 32, 32, 32},    {40, 40, 40, 40},             {big, big, big, big},
      {all, all, all, all}, {3, 3, 3, 3},     {1, 1, 1, 9},                 {1, 20, 0, 7},
      {w, 40, all, big}, {0, 0, 0, 5},        {0, w - 1, w, 1},             {2, 2, 2, all},
      {w - 1, 0, big, 2}, {1, 2, 3, 4}};
  // There are 18 sets and 7 has no factor in common with 18, so 18 successive shapes use each set
  // once, but not in list order: shapes 0, 1, 2, 3 take sets 0, 7, 14, 3. Adding or removing sets
  // keeps this only while the number is not a multiple of 7.
  return sets[(i * 7) % sets.size()];
}

template <class T>
void sweepAll(const std::vector<Case<T, Wyq32u>>& cases) {
  // The element's width in bits is taken from T, so the counts near the width fit the type under
  // test.
  for (const auto& c : cases) sweep(c, [](size_t i) { return countsFor(8 * sizeof(T), i); });
}

TEST(ImageShift, EveryShapeLeft) {
  sweepAll(WYQ_T_SHIFTS(L, 8u, shiftedLeft));
  sweepAll(WYQ_T_SHIFTS(L, 16u, shiftedLeft));
  sweepAll(WYQ_T_SHIFTS(L, 32s, shiftedLeft));
}
// Right shifts have 16s besides the types of the left ones. Whether zeros or the sign come in from
// the top depends on the type being unsigned or signed.
TEST(ImageShift, EveryShapeRight) {
  sweepAll(WYQ_T_SHIFTS(R, 8u, shiftedRight));
  sweepAll(WYQ_T_SHIFTS(R, 16u, shiftedRight));
  sweepAll(WYQ_T_SHIFTS(R, 16s, shiftedRight));
  sweepAll(WYQ_T_SHIFTS(R, 32s, shiftedRight));
}

TEST(ImageShift, DocumentedValues) {
  const Size2D one{1, 1};
  // As d starts at 77, a value not expected below, a call that leaves its destination alone fails.
  auto l8 = [&](int x, Wyq32u n) { Wyq8u a = x, d = 77; wyqiLShiftC_8u_C1R(&a, 1, n, &d, 1, one); return int(d); };
  // 0x81 shifted by 1 is 0x102, of which the low byte 0x02 stays; by 8 nothing is left, and by 0
  // the value is copied.
  EXPECT_EQ(l8(0x81, 1), 0x02); EXPECT_EQ(l8(0x81, 8), 0); EXPECT_EQ(l8(0x81, 0), 0x81);
  EXPECT_EQ(l8(0x81, 0xFFFFFFFFu), 0); EXPECT_EQ(l8(0xFF, 3), 0xF8); EXPECT_EQ(l8(0xFF, 7), 0x80);
  auto l32 = [&](Wyq32s x, Wyq32u n) { Wyq32s a = x, d = 77; wyqiLShiftC_32s_C1R(&a, 4, n, &d, 4, one); return d; };
  // A shift by 32 has to give 0. A count cut to its low five bits would become 0 and leave the 1
  // as it was.
  EXPECT_EQ(l32(0x40000000, 1), INT32_MIN); EXPECT_EQ(l32(1, 31), INT32_MIN); EXPECT_EQ(l32(1, 32), 0);
  auto r16s = [&](int x, Wyq32u n) { Wyq16s a = x, d = 77; wyqiRShiftC_16s_C1R(&a, 2, n, &d, 2, one); return int(d); };
  // An arithmetic shift rounds down: -5 / 2 = -2.5 becomes -3, where integer division would give
  // -2. Past the width only the sign is left, -1 or 0.
  EXPECT_EQ(r16s(-5, 1), -3); EXPECT_EQ(r16s(-5, 16), -1); EXPECT_EQ(r16s(-5, 40), -1); EXPECT_EQ(r16s(5, 40), 0);
  EXPECT_EQ(r16s(-32768, 1), -16384); EXPECT_EQ(r16s(-1, 15), -1); EXPECT_EQ(r16s(-5, 0x80000000u), -1);
  auto r16u = [&](int x, Wyq32u n) { Wyq16u a = x, d = 77; wyqiRShiftC_16u_C1R(&a, 2, n, &d, 2, one); return int(d); };
  // The top bit of an unsigned element comes down as a plain 1; an arithmetic shift by 15 would
  // give 0xFFFF.
  EXPECT_EQ(r16u(0x8000, 15), 1); EXPECT_EQ(r16u(0x8000, 16), 0); EXPECT_EQ(r16u(0x8001, 15), 1);
  auto r32 = [&](Wyq32s x, Wyq32u n) { Wyq32s a = x, d = 77; wyqiRShiftC_32s_C1R(&a, 4, n, &d, 4, one); return d; };
  // -7 / 2 = -3.5 goes down to -4. By 32 the result is the sign, -1, not the -7 a wrapped count
  // would return.
  EXPECT_EQ(r32(-7, 1), -4); EXPECT_EQ(r32(-7, 32), -1); EXPECT_EQ(r32(7, 0xFFFFFFFFu), 0);
  // Per channel: -5 by 40 is -1 and 5 by 40 is 0; 1 shifted left by 32 is 0.
  const Wyq16s s3[3] = {-5, 5, -5};
  Wyq16s d3[3];
  const Wyq32u c3[3] = {40, 40, 1};
  ASSERT_EQ(wyqiRShiftC_16s_C3R(s3, 6, c3, d3, 6, one), StatusOk);
  EXPECT_EQ(d3[0], -1); EXPECT_EQ(d3[1], 0); EXPECT_EQ(d3[2], -3);
  const Wyq32s s4[4] = {1, 1, 1, 1};
  Wyq32s d4[4] = {9, 9, 9, 9};
  // Three counts are enough for AC4: the fourth element is alpha, which keeps the 9 it started
  // with.
  const Wyq32u c4[3] = {32, 31, 0};
  ASSERT_EQ(wyqiLShiftC_32s_AC4R(s4, 16, c4, d4, 16, one), StatusOk);
  EXPECT_EQ(d4[0], 0); EXPECT_EQ(d4[1], INT32_MIN); EXPECT_EQ(d4[2], 1); EXPECT_EQ(d4[3], 9);
}

// Equal counts give the one-channel result over width x channels elements.
TEST(ImageShift, EqualCountsFoldToOneChannel) {
  // Three 32-bit channels take 12 bytes a pixel, so a row is 492 bytes in a step of 512, a
  // multiple of 4 as the element type needs.
  const int w = 41, h = 2, step = 12 * w + 20;
  std::vector<uint8_t> a(step * h), d1(step * h), d2(step * h);
  fillRandom(a.data(), a.size(), 3);
  const Wyq32u one3[3] = {1, 1, 1};
  auto* s = reinterpret_cast<const Wyq32s*>(a.data());
  ASSERT_EQ(wyqiRShiftC_32s_C3R(s, step, one3, reinterpret_cast<Wyq32s*>(d1.data()), step, {w, h}), StatusOk);
  // 123 single elements cover the same bytes as 41 pixels of three; the padding starts as zeros in
  // both results and is compared with them.
  ASSERT_EQ(wyqiRShiftC_32s_C1R(s, step, 1, reinterpret_cast<Wyq32s*>(d2.data()), step, {3 * w, h}), StatusOk);
  EXPECT_EQ(d1, d2);
}

// Pointers, then the source step and the destination step, then the size.
TEST(ImageShift, CheckOrder) {
  Wyq8u buf[64] = {};
  const Wyq32u c[4] = {1, 2, 3, 4};
  // Rows that break several rules show the order: null counts with zero steps and an empty size
  // must report the pointer, a zero step with width 0 the step. The in-place row with count 0
  // shows that a shift that changes nothing still has its step tested.
  const Outcome rows[] = {
      {ErrNullPointer, wyqiLShiftC_8u_C3R(buf, 0, nullptr, buf, 0, {0, 0}), "null counts"},
      {ErrNullPointer, wyqiRShiftC_8u_C1R(nullptr, 0, 1, buf, 0, {0, 0}), "null source"},
      {ErrNullPointer, wyqiRShiftC_16s_AC4IR(c, nullptr, 8, {1, 1}), "null in place"},
      {ErrStep, wyqiLShiftC_8u_C1R(buf, 0, 1, buf, 1, {0, 0}), "zero step with width 0"},
      {ErrStep, wyqiRShiftC_16u_C4R(reinterpret_cast<Wyq16u*>(buf), 8, c, reinterpret_cast<Wyq16u*>(buf), -8,
                                    {1, 1}), "negative destination step"},
      {ErrStep, wyqiLShiftC_32s_C1IR(0, reinterpret_cast<Wyq32s*>(buf), 0, {1, 1}), "zero step, count 0"},
      {ErrSize, wyqiLShiftC_8u_C4R(buf, 4, c, buf, 4, {0, 1}), "width 0"},
      {ErrSize, wyqiRShiftC_32s_C1R(reinterpret_cast<Wyq32s*>(buf), 4, 40, reinterpret_cast<Wyq32s*>(buf), 4, {1, 0}),
       "height 0"},
  };
  expectOutcomes(rows, buf);
}

TEST(ImageShift, BuildsAgree) {
  // The step has room for four 32-bit channels and 12 bytes more, so the one buffer serves all
  // three calls; 732 is a multiple of 4, which keeps 16 and 32-bit rows aligned.
  const int w = 45, h = 3, step = 4 * 4 * w + 3 * 4;
  std::vector<uint8_t> a(step * h);
  fillRandom(a.data(), a.size(), 81);
  const size_t n = static_cast<size_t>(step) * h;
  // For 8-bit elements 9 is past the width and clears its channel while 0 copies its own, so one
  // pixel mixes both with ordinary shifts.
  const Wyq32u c4[4] = {1, 9, 3, 0};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLShiftC_8u_C4R", n, [&](decltype(&wyqiLShiftC_8u_C4R) f, Wyq8u* out) {
    return f(a.data(), step, c4, out, step, {w, h});
  }));
  // 15 leaves only the sign of a 16-bit element but is an ordinary count for a 32-bit one; 40 is
  // past both widths.
  const Wyq32u c3[3] = {1, 15, 40};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiRShiftC_16s_AC4R", n / 2, [&](decltype(&wyqiRShiftC_16s_AC4R) f, Wyq16s* out) {
    return f(reinterpret_cast<const Wyq16s*>(a.data()), step, c3, out, step, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiRShiftC_32s_C3R", n / 4, [&](decltype(&wyqiRShiftC_32s_C3R) f, Wyq32s* out) {
    return f(reinterpret_cast<const Wyq32s*>(a.data()), step, c3, out, step, {w, h});
  }));
}

}  // namespace

namespace {

// Images past the largest cache (two of 17 MB) take the rows stored past it: padded rows that start at
// every alignment, a shift and an exclusive or against their definitions.
TEST(ImageShift, ImagesPastTheCache) {
  // A step of 16464 bytes is 16 more than a multiple of 64, so each row starts 16 bytes further
  // along a 64-byte line than the row above, and the pattern repeats every four rows. 1030 rows
  // make 16957920 bytes an image.
  const int w = 4101, h = 1030, step = w * 4 + 60;
  // step / 4 = 4116 elements a row, 15 of them padding. The filled d lets the padding be tested
  // after the call.
  std::vector<Wyq32s> a(static_cast<size_t>(step / 4) * h), b(a.size()), d(a.size(), 0x5A5A5A5A);
  fillRandom(a.data(), a.size(), 17);
  fillRandom(b.data(), b.size(), 18);
  const Wyq32u count = 7;
  ASSERT_EQ(wyqiLShiftC_32s_C1R(a.data(), step, count, d.data(), step, {w, h}), StatusOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * (step / 4) + x;
      // The shift is done unsigned so that bits may leave through the sign without signed
      // overflow.
      ASSERT_EQ(d[i], static_cast<Wyq32s>(static_cast<uint32_t>(a[i]) << 7)) << x << ", " << y;
    }
  // The element right after each row must still hold the fill; a store that ran past the row's end
  // would have replaced it.
  for (int y = 0; y < h; ++y) ASSERT_EQ(d[static_cast<size_t>(y) * (step / 4) + w], 0x5A5A5A5A) << y;
  // d now holds the shifted values, so this call has to replace each of them to pass.
  ASSERT_EQ(wyqiXor_32s_C1R(a.data(), step, b.data(), step, d.data(), step, {w, h}), StatusOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * (step / 4) + x;
      ASSERT_EQ(d[i], a[i] ^ b[i]) << x << ", " << y;
    }
}

}  // namespace
