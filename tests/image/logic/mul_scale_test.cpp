// Scaled products of images: every form and layout over every region shape against floor(a * b / max)
// (formed in 64 bits, not by the kernels' add-and-shift), all 65536 pairs of 8u and a million sampled 16u
// pairs with the extremes, the documented values, equal constants against the one-channel form, the
// check order, agreement of builds.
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

template <class T>
T scaledProduct(T a, T b) {
  // The full-scale value follows from the element size alone, so only the unsigned 8 and 16-bit
  // types fit here.
  const uint64_t max = sizeof(T) == 1 ? 255 : 65535;
  // Widening a first keeps the product out of int, which 16-bit operands promote to: 65535 x 65535
  // = 4294836225 is past the int maximum. The quotient is at most max, so the cast back loses
  // nothing.
  return static_cast<T>(uint64_t{a} * b / max);
}

// Expands to two list elements, the form with its own destination and the in-place one, with no
// comma at the end. Each lambda fits an exported function to the one signature Case::call has and
// drops the arguments the function does not take. In the in-place case sweep takes x from the
// source and the second operand from the old destination.
#define WYQ_T_TWO(t, L, CH, A)                                                                               \
  Case<Wyq##t, Wyq##t>{"wyqiMulScale_" #t "_" #L "R", CH, A, Form::Two,                                     \
                       [](const Wyq##t* a, int as, const Wyq##t* b, int bs, Wyq##t* d, int ds, Size2D r,    \
                          const Wyq##t*) { return wyqiMulScale_##t##_##L##R(a, as, b, bs, d, ds, r); },     \
                       scaledProduct<Wyq##t>},                                                              \
  Case<Wyq##t, Wyq##t>{"wyqiMulScale_" #t "_" #L "IR", CH, A, Form::TwoI,                                   \
                       [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,         \
                          const Wyq##t*) { return wyqiMulScale_##t##_##L##IR(a, as, d, ds, r); },           \
                       scaledProduct<Wyq##t>}
// V is pasted into the lambda bodies and so has to be written in terms of their parameter v: v[0]
// passes the constant itself to the C1 functions, v passes the array to the others.
#define WYQ_T_CONST(t, L, CH, A, V)                                                                          \
  Case<Wyq##t, Wyq##t>{"wyqiMulCScale_" #t "_" #L "R", CH, A, Form::Const,                                  \
                       [](const Wyq##t* a, int as, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,         \
                          const Wyq##t* v) { return wyqiMulCScale_##t##_##L##R(a, as, V, d, ds, r); },      \
                       scaledProduct<Wyq##t>},                                                              \
  Case<Wyq##t, Wyq##t>{"wyqiMulCScale_" #t "_" #L "IR", CH, A, Form::ConstI,                                \
                       [](const Wyq##t*, int, const Wyq##t*, int, Wyq##t* d, int ds, Size2D r,              \
                          const Wyq##t* v) { return wyqiMulCScale_##t##_##L##IR(V, d, ds, r); },            \
                       scaledProduct<Wyq##t>}
// Sixteen cases as a temporary vector, which a range-for keeps alive for the whole loop. AC4
// counts four channels with alpha set, so the reference skips every fourth element and the
// destination must keep it.
#define WYQ_T_TYPE(t)                                                                                       \
  std::vector<Case<Wyq##t, Wyq##t>> {                                                                       \
    WYQ_T_TWO(t, C1, 1, false), WYQ_T_TWO(t, C3, 3, false), WYQ_T_TWO(t, C4, 4, false),                     \
        WYQ_T_TWO(t, AC4, 4, true), WYQ_T_CONST(t, C1, 1, false, v[0]), WYQ_T_CONST(t, C3, 3, false, v),    \
        WYQ_T_CONST(t, C4, 4, false, v), WYQ_T_CONST(t, AC4, 4, true, v)                                    \
  }

// Constants of shape i: random, all equal, 0, the maximum, 1.
template <class T>
std::vector<T> constantsFor(size_t i) {
  // Four constants whatever the layout, since one set serves C1 to C4: sweep reads v[k % ch], so
  // C1 sees only the first.
  std::vector<T> v(4);
  fillRandom(v.data(), 4, 500 + i);
  // ~T(0) is formed in int and is -1 there; the cast back makes it 255 or 65535.
  const T max = static_cast<T>(~T(0));
  // Remainders 0 and 4 keep four random constants. Remainder 2 gives C1 the constant 0, while the
  // other layouts get 0, the maximum and 1 side by side in one pixel.
  switch (i % 5) {
    case 1: v = {v[1], v[1], v[1], v[1]}; break;
    case 2: v = {0, max, 1, v[0]}; break;
    case 3: v = {max, max, max, max}; break;
    default: break;
  }
  return v;
}

// constantsFor is called with the shape's index, so the kind of constants changes from one region
// shape to the next, and a failure comes back with the same values on the next run.
TEST(ImageMulScale, EveryShape) {
  for (const auto& c : WYQ_T_TYPE(8u)) sweep(c, constantsFor<Wyq8u>);
  for (const auto& c : WYQ_T_TYPE(16u)) sweep(c, constantsFor<Wyq16u>);
}

// Only the two-image in-place forms can have the destination as their source; the filter drops the
// others, which withItself would call with null constants.
TEST(ImageMulScale, ImageWithItself) {
  for (const auto& c : WYQ_T_TYPE(8u))
    if (c.form == Form::TwoI) withItself(c);
  for (const auto& c : WYQ_T_TYPE(16u))
    if (c.form == Form::TwoI) withItself(c);
}

// Every 8u pair in one row; 2^20 random 16u pairs with every pair of extremes and the documented values.
TEST(ImageMulScale, AllPairs) {
  std::vector<Wyq8u> a(65536), b(65536), d(65536);
  // The low byte of i goes to a and the high byte to b, so i = 0x1234 multiplies 0x34 by 0x12 and
  // each ordered pair occurs exactly once.
  for (int i = 0; i < 65536; ++i) a[i] = static_cast<Wyq8u>(i), b[i] = static_cast<Wyq8u>(i >> 8);
  ASSERT_EQ(wyqiMulScale_8u_C1R(a.data(), 65536, b.data(), 65536, d.data(), 65536, {65536, 1}), StatusOk);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(d[i], scaledProduct(a[i], b[i])) << int(a[i]) << " x " << int(b[i]);

  const size_t n = size_t{1} << 20;
  std::vector<Wyq16u> x(n), y(n), z(n);
  fillRandom(x.data(), n, 41, 0.05);
  fillRandom(y.data(), n, 42, 0.05);
  // Values at both ends of the range and around 256 and 32768, where a carry or a sign bit could
  // go wrong. The 12 x 12 ordered pairs replace the first 144 random ones.
  const Wyq16u ex[] = {0, 1, 2, 255, 256, 300, 32767, 32768, 40000, 50000, 65534, 65535};
  size_t k = 0;
  for (Wyq16u p : ex)
    for (Wyq16u q : ex) x[k] = p, y[k] = q, ++k;
  // The million pairs are laid out as 1024 rows of 1024 elements; steps are in bytes, hence twice
  // the width.
  const int w = 1024, h = static_cast<int>(n / w), step = 2 * w;
  ASSERT_EQ(wyqiMulScale_16u_C1R(x.data(), step, y.data(), step, z.data(), step, {w, h}), StatusOk);
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(z[i], scaledProduct(x[i], y[i])) << x[i] << " x " << y[i];
}

TEST(ImageMulScale, DocumentedValues) {
  const Size2D one{1, 1};
  // The destination starts at 77, which is none of the values expected below, so a call that
  // writes nothing fails the comparison.
  auto m8 = [&](int p, int q) { Wyq8u a = p, b = q, d = 77; wyqiMulScale_8u_C1R(&a, 1, &b, 1, &d, 1, one); return int(d); };
  // 1 x 128 / 255 is 0.502 and must give 0, which tells truncation from rounding to nearest; 2 x
  // 128 = 256 is just past 255 and gives 1.
  EXPECT_EQ(m8(255, 255), 255); EXPECT_EQ(m8(128, 255), 128); EXPECT_EQ(m8(1, 128), 0); EXPECT_EQ(m8(2, 128), 1);
  EXPECT_EQ(m8(0, 255), 0); EXPECT_EQ(m8(128, 128), 64); EXPECT_EQ(m8(200, 200), 156); EXPECT_EQ(m8(16, 16), 1);
  auto m16 = [&](int p, int q) { Wyq16u a = p, b = q, d = 77; wyqiMulScale_16u_C1R(&a, 2, &b, 2, &d, 2, one); return int(d); };
  EXPECT_EQ(m16(65535, 65535), 65535); EXPECT_EQ(m16(65535, 1000), 1000); EXPECT_EQ(m16(1, 32768), 0);
  // 90000 / 65535 = 1.37 and 65536 / 65535 both give 1; 2000000000 / 65535 = 30518.04 gives 30518.
  EXPECT_EQ(m16(300, 300), 1); EXPECT_EQ(m16(256, 256), 1); EXPECT_EQ(m16(40000, 50000), 30518);
  // MulCScale with the maximum copies, with 0 clears.
  Wyq8u src[5] = {0, 1, 127, 128, 255}, dst[5];
  ASSERT_EQ(wyqiMulCScale_8u_C1R(src, 5, 255, dst, 5, {5, 1}), StatusOk);
  EXPECT_EQ(std::memcmp(src, dst, 5), 0);
  // dst still holds the copy made by the call before, so the zeros checked next must come from
  // this call.
  ASSERT_EQ(wyqiMulCScale_8u_C1R(src, 5, 0, dst, 5, {5, 1}), StatusOk);
  for (Wyq8u v : dst) EXPECT_EQ(v, 0);
}

// Equal constants give the one-channel result over width x channels elements; unequal ones each channel
// its own.
TEST(ImageMulScale, EqualConstantsFoldToOneChannel) {
  // Three 16-bit channels make 6 bytes a pixel; the 10 bytes of padding keep the step even, as
  // 16-bit rows need.
  const int w = 29, h = 3, step = 6 * w + 10;
  std::vector<uint8_t> a(step * h), d1(step * h), d2(step * h);
  fillRandom(a.data(), a.size(), 9);
  auto* s = reinterpret_cast<const Wyq16u*>(a.data());
  const Wyq16u c7[3] = {7, 7, 7};
  ASSERT_EQ(wyqiMulCScale_16u_C3R(s, step, c7, reinterpret_cast<Wyq16u*>(d1.data()), step, {w, h}), StatusOk);
  // The same bytes seen as one channel: 87 elements a row instead of 29 pixels of three.
  ASSERT_EQ(wyqiMulCScale_16u_C1R(s, step, 7, reinterpret_cast<Wyq16u*>(d2.data()), step, {3 * w, h}), StatusOk);
  // Whole buffers are compared, padding included. Both began as zeros, so a write past the row by
  // just one of the calls shows up too.
  EXPECT_EQ(d1, d2);
}

// MulScale C3 and C4 test the size first; then pointers, steps, the size.
TEST(ImageMulScale, CheckOrder) {
  Wyq8u buf[64] = {};
  const Wyq8u v[4] = {1, 2, 3, 4};
  // The calls run while the table is being built. Most rows break more than one rule, and the
  // status shows which rule is tested first: the same nulls and zero width give ErrSize from C3
  // but ErrNullPointer from C1.
  const Outcome rows[] = {
      {ErrSize, wyqiMulScale_8u_C3R(nullptr, 0, nullptr, 0, nullptr, 0, {0, 1}), "C3 width 0 with nulls"},
      {ErrSize, wyqiMulScale_16u_C4IR(nullptr, 0, nullptr, 0, {1, 0}), "C4 height 0 with nulls"},
      {ErrNullPointer, wyqiMulScale_8u_C1R(nullptr, 0, nullptr, 0, nullptr, 0, {0, 1}), "C1 width 0 with nulls"},
      {ErrNullPointer, wyqiMulScale_8u_C3R(buf, 4, nullptr, 4, buf, 4, {1, 1}), "C3 null second source"},
      {ErrNullPointer, wyqiMulCScale_8u_AC4R(buf, 4, nullptr, buf, 4, {1, 1}), "null constants"},
      {ErrStep, wyqiMulScale_8u_C1R(buf, 0, buf, 1, buf, 1, {0, 1}), "zero step with width 0"},
      {ErrStep, wyqiMulScale_8u_C4R(buf, 4, buf, 4, buf, -4, {1, 1}), "C4 negative step"},
      {ErrStep, wyqiMulCScale_16u_C1IR(3, reinterpret_cast<Wyq16u*>(buf), 0, {1, 1}), "zero step in place"},
      {ErrSize, wyqiMulCScale_8u_C3R(buf, 4, v, buf, 4, {0, 1}), "constant width 0"},
  };
  expectOutcomes(rows, buf);
}

TEST(ImageMulScale, BuildsAgree) {
  // The step fits the wider of the two layouts, 8 bytes a pixel for 16u AC4, plus 6 of padding.
  // The 8u C3 call below uses the same buffer and step, with 135 bytes of each row in use.
  const int w = 45, h = 3, step = 8 * w + 6;
  std::vector<uint8_t> a(step * h), b(step * h);
  fillRandom(a.data(), a.size(), 61);
  fillRandom(b.data(), b.size(), 62);
  const size_t n = static_cast<size_t>(step) * h;
  // The count handed over is in output elements: n bytes are n / 2 samples of 16 bits here, and n
  // samples in the 8u call.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulScale_16u_AC4R", n / 2, [&](decltype(&wyqiMulScale_16u_AC4R) f, Wyq16u* out) {
    return f(reinterpret_cast<const Wyq16u*>(a.data()), step, reinterpret_cast<const Wyq16u*>(b.data()), step, out, step,
             {w, h});
  }));
  const Wyq8u c3[3] = {200, 3, 128};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiMulCScale_8u_C3R", n, [&](decltype(&wyqiMulCScale_8u_C3R) f, Wyq8u* out) {
    return f(a.data(), step, c3, out, step, {w, h});
  }));
}

}  // namespace
