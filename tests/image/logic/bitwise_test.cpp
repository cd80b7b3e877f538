// Bitwise AND, OR, XOR and NOT of images: every form, type and layout over every region shape against the
// bit operation per element (AC4 alpha kept), constants cycling over unequal, equal and identity sets; the
// per-channel pattern of 1, 2, 4 at every width and offset; an image combined with itself; the check order;
// agreement of builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "logic_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::logic;

namespace {

// Expands to two Case initialisers joined by a comma with none after the last, so calls can be
// chained inside a braced list. Op, t and L are pasted into both the name string and the call:
// And, 8u and C1 give wyqiAnd_8u_C1R and wyqiAnd_8u_C1IR. The in-place lambda leaves the second
// image unnamed because d is both the other operand and the result. A lambda passed as F may hold
// commas only within parentheses, or the preprocessor would split it into several arguments.
#define WYQ_T_TWO(Op, t, L, CH, A, F)                                                                        \
  Case<Wyq##t, Wyq##t>{"wyqi" #Op "_" #t "_" #L "R", CH, A, Form::Two,                                      \
                       [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r,    \
                          const Wyq##t*) { return wyqi##Op##_##t##_##L##R(a, as, b, bs, d, ds, r); },       \
                       F},                                                                                  \
  Case<Wyq##t, Wyq##t>{"wyqi" #Op "_" #t "_" #L "IR", CH, A, Form::TwoI,                                    \
                       [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,         \
                          const Wyq##t*) { return wyqi##Op##_##t##_##L##IR(a, as, d, ds, r); },             \
                       F}
// V is the expression handed to the call as the constant, written in terms of the lambda's
// parameter v, so that name must not change. One-channel calls take a value (v[0]) and the others
// take the pointer (v). The in-place call puts the constant first and has no separate source,
// which is why its lambda ignores both source images.
#define WYQ_T_CONST(Op, t, L, CH, A, F, V)                                                                   \
  Case<Wyq##t, Wyq##t>{"wyqi" #Op "C_" #t "_" #L "R", CH, A, Form::Const,                                   \
                       [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,         \
                          const Wyq##t* v) { return wyqi##Op##C_##t##_##L##R(a, as, V, d, ds, r); },        \
                       F},                                                                                  \
  Case<Wyq##t, Wyq##t>{"wyqi" #Op "C_" #t "_" #L "IR", CH, A, Form::ConstI,                                 \
                       [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,              \
                          const Wyq##t* v) { return wyqi##Op##C_##t##_##L##IR(V, d, ds, r); },              \
                       F}
// Gives 16 cases for one operation and type: four layouts, each with two-image and constant forms,
// each of those both into a destination and in place. AC4 is listed with 4 channels and the flag
// set, since its pixels still occupy four elements although the fourth is kept.
#define WYQ_T_OP(Op, t, F)                                                                                \
  WYQ_T_TWO(Op, t, C1, 1, false, F), WYQ_T_TWO(Op, t, C3, 3, false, F), WYQ_T_TWO(Op, t, C4, 4, false, F), \
      WYQ_T_TWO(Op, t, AC4, 4, true, F), WYQ_T_CONST(Op, t, C1, 1, false, F, v[0]),                       \
      WYQ_T_CONST(Op, t, C3, 3, false, F, v), WYQ_T_CONST(Op, t, C4, 4, false, F, v),                     \
      WYQ_T_CONST(Op, t, AC4, 4, true, F, v)
// Three operations of 16 cases make 48 for a type. The casts are needed because 8u and 16u
// operands are promoted to int before the operator is applied, so the result has to be brought
// back to the element type.
#define WYQ_T_TYPE(t)                                                                        \
  std::vector<Case<Wyq##t, Wyq##t>> {                                                        \
    WYQ_T_OP(And, t, [](Wyq##t x, Wyq##t y) { return static_cast<Wyq##t>(x & y); }),         \
        WYQ_T_OP(Or, t, [](Wyq##t x, Wyq##t y) { return static_cast<Wyq##t>(x | y); }),      \
        WYQ_T_OP(Xor, t, [](Wyq##t x, Wyq##t y) { return static_cast<Wyq##t>(x ^ y); })      \
  }

// NOT as a constant form whose value is ignored.
#define WYQ_T_NOT(L, CH, A)                                                                                     \
  Case<Wyq8u, Wyq8u>{"wyqiNot_8u_" #L "R", CH, A, Form::Const,                                                 \
                     [](const Wyq8u* a, int as, const Wyq8u*, int, Wyq8u* d, int ds, Size2D r, const Wyq8u*) {  \
                       return wyqiNot_8u_##L##R(a, as, d, ds, r);                                              \
                     },                                                                                        \
                     [](Wyq8u x, Wyq8u) { return static_cast<Wyq8u>(~x); }},                                   \
  Case<Wyq8u, Wyq8u>{"wyqiNot_8u_" #L "IR", CH, A, Form::ConstI,                                               \
                     [](const Wyq8u*, int, const Wyq8u*, int, Wyq8u* d, int ds, Size2D r, const Wyq8u*) {      \
                       return wyqiNot_8u_##L##IR(d, ds, r);                                                    \
                     },                                                                                        \
                     [](Wyq8u x, Wyq8u) { return static_cast<Wyq8u>(~x); }}

// The only list that includes NOT: 48 cases from the three binary operations plus 4 layouts times
// 2 forms of NOT, 56 in total.
std::vector<Case<Wyq8u, Wyq8u>> cases8u() {
  std::vector<Case<Wyq8u, Wyq8u>> v = WYQ_T_TYPE(8u);
  // The temporary vector lives until the loop ends, so taking its elements by reference is valid.
  for (auto& c : std::vector<Case<Wyq8u, Wyq8u>>{WYQ_T_NOT(C1, 1, false), WYQ_T_NOT(C3, 3, false),
                                                   WYQ_T_NOT(C4, 4, false), WYQ_T_NOT(AC4, 4, true)})
    v.push_back(c);
  return v;
}
std::vector<Case<Wyq16u, Wyq16u>> cases16u() { return WYQ_T_TYPE(16u); }
std::vector<Case<Wyq32s, Wyq32s>> cases32s() { return WYQ_T_TYPE(32s); }

// Constants of shape i: random, all equal, the identities (0, all ones), one channel differing last.
template <class T>
std::vector<T> constantsFor(size_t i) {
  // Four values are made whatever the layout: C1 reads v[0] and C3 the first three. The seed
  // depends on i alone, so a given i gives the same constants on each run.
  std::vector<T> v(4);
  fillRandom(v.data(), 4, 1000 + i);
  // The shapes repeat every six; remainders 0 and 5 fall to the default and stay random. For
  // example i = 7 gives remainder 1, four copies of the first value drawn from seed 1007.
  switch (i % 6) {
    case 1: v = {v[0], v[0], v[0], v[0]}; break;
    // Zero leaves the image unchanged under Or and Xor, and clears it under And.
    case 2: v = {T(0), T(0), T(0), T(0)}; break;
    // The outer cast matters for the narrow types: ~T(0) is the int -1, which becomes 255 for 8u.
    // All ones leaves the image unchanged under And, fills it under Or and inverts it under Xor.
    case 3: v = {T(~T(0)), T(~T(0)), T(~T(0)), T(~T(0))}; break;
    // Flipping the lowest bit guarantees a difference whatever v[0] is, such as 6 against 7. Only
    // the fourth value differs, so a test for equal constants that looked at three channels would
    // be wrong for C4, while C3 sees three equal ones.
    case 4: v = {v[0], v[0], v[0], T(v[0] ^ 1)}; break;
    default: break;
  }
  return v;
}

// The constant generator is passed as a function, not as values. The NOT cases go through the same
// sweep, and their lambdas drop whatever constants they are given.
TEST(ImageLogic, EveryShape8u) {
  for (const auto& c : cases8u()) sweep(c, constantsFor<Wyq8u>);
}
TEST(ImageLogic, EveryShape16u) {
  for (const auto& c : cases16u()) sweep(c, constantsFor<Wyq16u>);
}
TEST(ImageLogic, EveryShape32s) {
  for (const auto& c : cases32s()) sweep(c, constantsFor<Wyq32s>);
}

// In place with the source as the source-destination: And and Or keep the image, Xor clears it.
TEST(ImageLogic, ImageWithItself) {
  // Only the in-place two-image form is kept, 12 cases per type, because it is the one where a
  // second image can coincide with the source-destination.
  for (const auto& c : cases8u())
    if (c.form == Form::TwoI) withItself(c);
  for (const auto& c : cases16u())
    if (c.form == Form::TwoI) withItself(c);
  for (const auto& c : cases32s())
    if (c.form == Form::TwoI) withItself(c);
}

// AndC with 1, 2, 4 on rows of 255: element k of every pixel becomes constant k at every width and every
// destination offset; the C4 and AC4 patterns the same with 8 as the fourth.
TEST(ImageLogic, PerChannelPatternStaysInPhase) {
  // The values are distinct, so a constant applied to the wrong channel shows up at once.
  // Three-channel calls use the first three.
  const Wyq8u v[4] = {1, 2, 4, 8};
  for (int ch : {3, 4})
    for (int w = 1; w <= 131; ++w)
      for (int off = 0; off < 64; off += (w < 40 ? 1 : 13)) {
        // The image is a single row of w * ch elements. Below width 40 all 64 destination offsets
        // are tried; from 40 on only 0, 13, 26, 39 and 52, which limits the run time.
        const size_t n = static_cast<size_t>(w) * ch;
        // The source offset is derived from the destination offset so that the two usually differ:
        // 1 gives 7 and 10 gives 70 % 64 = 6. They coincide only at 0 and 32.
        SentinelImage<Wyq8u> src(static_cast<int>(n), 1, 0, (off * 7) % 64), dst(static_cast<int>(n), 1, 16, off);
        std::memset(src.data(), 0xFF, n);
        // 0x5A is none of the four constants, so an element the call failed to write cannot pass
        // as correct.
        std::memset(dst.data(), 0x5A, n);
        const StatusCode st = ch == 3 ? wyqiAndC_8u_C3R(src.data(), src.step(), v, dst.data(), dst.step(), {w, 1})
                                      : wyqiAndC_8u_C4R(src.data(), src.step(), v, dst.data(), dst.step(), {w, 1});
        ASSERT_EQ(st, StatusOk);
        // 0xFF & v[k % ch] is the constant itself. With three channels, element 4 belongs to
        // channel 1 and must be 2.
        for (size_t k = 0; k < n; ++k) ASSERT_EQ(dst.data()[k], v[k % ch]) << ch << " channels, width " << w << " offset " << off << " element " << k;
        ASSERT_TRUE(dst.intact());
        // The refill must come before the AC4 call. Otherwise the fourth elements would still hold
        // 8 from the C4 call, and the other three would already be right even if nothing were
        // written.
        std::memset(dst.data(), 0x5A, n);
        if (ch == 4) {
          ASSERT_EQ(wyqiAndC_8u_AC4R(src.data(), src.step(), v, dst.data(), dst.step(), {w, 1}), StatusOk);
          for (size_t k = 0; k < n; ++k) ASSERT_EQ(dst.data()[k], k % 4 == 3 ? 0x5A : v[k % 4]) << "AC4 width " << w;
        }
      }
}

// Equal constants give what the one-channel form gives over width x channels elements; a 16u or 32s
// two-image call the bytes of the 8u call over the same memory.
TEST(ImageLogic, FoldedFormsAgree) {
  // The step is in bytes and fits the widest row used here: 53 pixels of four 32s channels take
  // 848 bytes, and 8 more are left over, giving 856.
  const int w = 53, h = 2, step = 4 * 4 * w + 8;
  // Both destinations start as zeros, so comparing whole vectors also covers the bytes past the
  // end of each row.
  std::vector<uint8_t> a(step * h), b(step * h), d1(step * h), d2(step * h);
  fillRandom(a.data(), a.size(), 5);
  fillRandom(b.data(), b.size(), 6);
  const Wyq16u c3[3] = {0x1234, 0x1234, 0x1234};
  auto* a16 = reinterpret_cast<const Wyq16u*>(a.data());
  ASSERT_EQ(wyqiXorC_16u_C3R(a16, step, c3, reinterpret_cast<Wyq16u*>(d1.data()), step, {w, h}), StatusOk);
  // 3 * 53 = 159 one-channel elements cover the same 318 bytes per row as 53 three-channel pixels.
  ASSERT_EQ(wyqiXorC_16u_C1R(a16, step, 0x1234, reinterpret_cast<Wyq16u*>(d2.data()), step, {3 * w, h}), StatusOk);
  EXPECT_EQ(d1, d2);
  ASSERT_EQ(wyqiOr_32s_C4R(reinterpret_cast<const Wyq32s*>(a.data()), step, reinterpret_cast<const Wyq32s*>(b.data()),
                           step, reinterpret_cast<Wyq32s*>(d1.data()), step, {w, h}),
            StatusOk);
  // Or has no carry between bits, so element size does not affect the result: 16 * 53 = 848 bytes
  // per row match the 32s call. Both calls overwrite what the Xor pair left in d1 and d2.
  ASSERT_EQ(wyqiOr_8u_C1R(a.data(), step, b.data(), step, d2.data(), step, {16 * w, h}), StatusOk);
  EXPECT_EQ(d1, d2);
  // NOT twice restores the image; NOT of 0 is 255.
  std::vector<uint8_t> keep = a;
  ASSERT_EQ(wyqiNot_8u_C3IR(a.data(), step, {w, h}), StatusOk);
  ASSERT_EQ(wyqiNot_8u_C3IR(a.data(), step, {w, h}), StatusOk);
  EXPECT_EQ(a, keep);
  Wyq8u z = 0;
  ASSERT_EQ(wyqiNot_8u_C1IR(&z, 1, {1, 1}), StatusOk);
  EXPECT_EQ(z, 255);
}

// Pointers, then steps (zero and negative), then the size; C3 and C4 test no width first.
TEST(ImageLogic, CheckOrder) {
  Wyq8u buf[64] = {};
  const Wyq8u v[4] = {1, 2, 3, 4};
  // The calls run while this array is being initialised, and each row stores the status returned.
  // Several rows carry more than one fault to pin the order: the first has a null pointer, zero
  // steps and an empty size, and must report the pointer. The size rows have valid pointers and
  // positive steps, so nothing earlier can answer for them.
  const Outcome rows[] = {
      {ErrNullPointer, wyqiAnd_8u_C3R(nullptr, 0, buf, 0, buf, 0, {0, 0}), "null with width 0, C3"},
      {ErrNullPointer, wyqiAnd_8u_C1R(buf, 4, buf, 4, nullptr, 4, {1, 1}), "null destination"},
      {ErrNullPointer, wyqiAndC_8u_C3R(buf, 4, nullptr, buf, 4, {1, 1}), "null constants"},
      {ErrNullPointer, wyqiNot_8u_C4IR(nullptr, 4, {1, 1}), "null, Not in place"},
      {ErrStep, wyqiOr_16u_C1R(reinterpret_cast<Wyq16u*>(buf), 0, reinterpret_cast<Wyq16u*>(buf), 4,
                               reinterpret_cast<Wyq16u*>(buf), 4, {0, 1}), "zero step with width 0"},
      {ErrStep, wyqiXor_32s_AC4IR(reinterpret_cast<Wyq32s*>(buf), 16, reinterpret_cast<Wyq32s*>(buf), -16, {1, 1}),
       "negative step"},
      {ErrStep, wyqiXorC_8u_C1IR(1, buf, 0, {1, 1}), "zero step, constant in place"},
      {ErrStep, wyqiAndC_8u_AC4R(buf, 16, v, buf, -1, {1, 1}), "negative destination step"},
      {ErrSize, wyqiAnd_8u_C4R(buf, 4, buf, 4, buf, 4, {0, 1}), "width 0"},
      {ErrSize, wyqiOrC_32s_C4R(reinterpret_cast<Wyq32s*>(buf), 16, reinterpret_cast<const Wyq32s*>(v),
                                reinterpret_cast<Wyq32s*>(buf), 16, {1, 0}), "height 0"},
      {ErrSize, wyqiNot_8u_AC4R(buf, 4, buf, 4, {-1, 1}), "negative width"},
  };
  expectOutcomes(rows, buf);
}

TEST(ImageLogic, BuildsAgree) {
  // 45 * 16 = 720 bytes of pixels plus 12 spare give a step of 732, a multiple of 4, so each row
  // starts on a whole 32s element.
  const int w = 45, h = 3, step = 4 * 4 * w + 3 * 4;
  std::vector<uint8_t> a(step * h), b(step * h);
  fillRandom(a.data(), a.size(), 71);
  fillRandom(b.data(), b.size(), 72);
  // Counts 32s elements over full steps, 732 * 3 / 4 = 549, spare bytes included. The 16u and 8u
  // calls below need 2 * n and 4 * n elements for the same 2196 bytes.
  const size_t n = static_cast<size_t>(step) * h / 4;
  // The lambda receives the function to call as f, typed from the public declaration, so the same
  // inputs, steps and size are used for whichever build is being run.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiXor_32s_AC4R", n, [&](decltype(&wyqiXor_32s_AC4R) f, Wyq32s* out) {
    return f(reinterpret_cast<const Wyq32s*>(a.data()), step, reinterpret_cast<const Wyq32s*>(b.data()), step, out,
             step, {w, h});
  }));
  const Wyq16u c3[3] = {0xF0F0, 0x0FF0, 0x1234};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAndC_16u_C3R", 2 * n, [&](decltype(&wyqiAndC_16u_C3R) f, Wyq16u* out) {
    return f(reinterpret_cast<const Wyq16u*>(a.data()), step, c3, out, step, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiNot_8u_AC4R", 4 * n, [&](decltype(&wyqiNot_8u_AC4R) f, Wyq8u* out) {
    return f(a.data(), step, out, step, {w, h});
  }));
}

}  // namespace
