// Fixed thresholds: every form, type and layout, with a separate destination, in place and as an R form
// whose destination is its source, over every region shape against the definitions (sources drawn from
// edge values, a third of them equal to the threshold; values of +0, and of -0 for 32f, in some shapes; AC4
// destination alpha kept); the 32f NaN rules; the check orders; large 16u images; agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "../compare/values.h"
#include "support/crossbuild.h"

using namespace wyq::test;
using namespace wyq::test::cmp;

namespace {

// Plain and Val take their direction from the operation code of the call; the others fix it by
// name. The enumerators are also pasted into the WYQ_T_NAME_ and WYQ_T_TAIL_ macro names, so
// renaming one means renaming its two macros.
enum class Form { Plain, GT, LT, GTVal, LTVal, Val, LTGT };

// The call: source, step, destination, step, size, then t, v, t2, v2 (LTValGTVal: tLT, vLT, tGT, vGT) and
// the operation code; in-place cases ignore the source.
template <class T>
using Call = std::function<StatusCode(const T*, int, T*, int, Size2D, const T*, const T*, const T*, const T*, CmpOp)>;
// ch counts the elements of a pixel in memory, so AC4 has 4 although its calls read three
// thresholds. alpha marks channel 3 as one the call must leave alone.
template <class T>
struct Case {
  std::string name;
  int ch;
  bool alpha, inPlace;
  Form form;
  Call<T> call;
};

// The definitions: integers by their first statement (min, max, replacement where strictly beyond), 32f
// by the comparisons that fix the NaN results.
template <class T>
T reference(Form f, CmpOp op, T s, T t, T v, T t2, T v2) {
  // Both coded forms collapse to a one-sided form first, so the switches below need no case for
  // them. Any code but CmpGT counts as less-than, which is enough because the sweep passes CmpGT
  // or CmpLT.
  if (f == Form::Plain) f = op == CmpGT ? Form::GT : Form::LT;
  if (f == Form::Val) f = op == CmpGT ? Form::GTVal : Form::LTVal;
  if constexpr (std::is_same_v<T, float>) {
    switch (f) {
      // The operand order decides the NaN result: with s NaN the comparison is false and t is
      // returned. Writing it as s > t ? t : s would keep the NaN instead.
      case Form::GT: return s < t ? s : t;
      case Form::LT: return s > t ? s : t;
      // A NaN source fails t < s and is kept here, while in LTVal it fails t <= s and is replaced
      // by v.
      case Form::GTVal: return t < s ? v : s;
      case Form::LTVal: return t <= s ? s : v;
      // The upper test runs first, and whatever fails both comparisons gets v. A NaN source
      // therefore takes the lower value: with t = 1, v = -5, t2 = 2, v2 = 5 it gives -5.
      default: return t2 < s ? v2 : (t <= s ? s : v);
    }
  } else {
    switch (f) {
      case Form::GT: return std::min(s, t);
      case Form::LT: return std::max(s, t);
      case Form::GTVal: return s > t ? v : s;
      case Form::LTVal: return s < t ? v : s;
      // Both bounds are strict, so a source equal to t or t2 stays. With t <= t2 the two tests
      // cannot both hold, and their order does not matter.
      default: return s < t ? v : s > t2 ? v2 : s;
    }
  }
}

// C1 entries take thresholds and values as scalars, the other layouts as arrays, so one set of
// four-element arrays serves all layouts.
#define WYQ_A_C1(p) p[0]
#define WYQ_A_C3(p) p
#define WYQ_A_AC4(p) p
#define WYQ_A_C4(p) p
// The tails hold the arguments after the size, in the order the entry points take them. The
// operation code comes last, and only in the two coded forms.
#define WYQ_T_TAIL_Plain(L) WYQ_A_##L(t), op
#define WYQ_T_TAIL_GT(L) WYQ_A_##L(t)
#define WYQ_T_TAIL_LT(L) WYQ_A_##L(t)
#define WYQ_T_TAIL_GTVal(L) WYQ_A_##L(t), WYQ_A_##L(v)
#define WYQ_T_TAIL_LTVal(L) WYQ_A_##L(t), WYQ_A_##L(v)
#define WYQ_T_TAIL_Val(L) WYQ_A_##L(t), WYQ_A_##L(v), op
#define WYQ_T_TAIL_LTGT(L) WYQ_A_##L(t), WYQ_A_##L(v), WYQ_A_##L(t2), WYQ_A_##L(v2)
#define WYQ_T_NAME_Plain
#define WYQ_T_NAME_GT _GT
#define WYQ_T_NAME_LT _LT
#define WYQ_T_NAME_GTVal _GTVal
#define WYQ_T_NAME_LTVal _LTVal
#define WYQ_T_NAME_Val _Val
#define WYQ_T_NAME_LTGT _LTValGTVal
#define WYQ_T_CAT5(a, b, c, d, e) a##b##c##d##e
// The step through WYQ_T_FN2 is needed because operands of ## are not expanded: N has to become
// _GTVal, or nothing for Plain, before the paste. GTVal, 16u, C4, IR gives
// wyqiThreshold_GTVal_16u_C4IR; Plain, 16u, C1, R gives wyqiThreshold_16u_C1R.
#define WYQ_T_FN(F, TY, L, R) WYQ_T_FN2(WYQ_T_NAME_##F, TY, L, R)
#define WYQ_T_FN2(N, TY, L, R) WYQ_T_CAT5(wyqiThreshold, N, _##TY, _##L, R)
#define WYQ_T_STR2(x) #x
// Two levels again, so that the finished function name is turned into a string and not the text of
// the macro call.
#define WYQ_T_STR(x) WYQ_T_STR2(x)
// Expands to two cases, the R form and the IR form of one entry. Both lambdas share the Call
// signature; the casts to void quiet the parameters that the tail of a given form does not use.
#define WYQ_T_CASE(F, TY, L, CH, A)                                                                            \
  Case<Wyq##TY>{WYQ_T_STR(WYQ_T_FN(F, TY, L, R)), CH, A, false, Form::F,                                    \
                [](const Wyq##TY* a, int as, Wyq##TY* d, int ds, Size2D r, const Wyq##TY* t, const Wyq##TY* v, \
                   const Wyq##TY* t2, const Wyq##TY* v2, CmpOp op) {                                           \
                  (void)t2, (void)v2, (void)v, (void)op;                                                       \
                  return WYQ_T_FN(F, TY, L, R)(a, as, d, ds, r, WYQ_T_TAIL_##F(L));                            \
                }},                                                                                           \
      Case<Wyq##TY> {                                                                                         \
    WYQ_T_STR(WYQ_T_FN(F, TY, L, IR)), CH, A, true, Form::F,                                                  \
        [](const Wyq##TY*, int, Wyq##TY* d, int ds, Size2D r, const Wyq##TY* t, const Wyq##TY* v,              \
           const Wyq##TY* t2, const Wyq##TY* v2, CmpOp op) {                                                  \
          (void)t2, (void)v2, (void)v, (void)op;                                                              \
          return WYQ_T_FN(F, TY, L, IR)(d, ds, r, WYQ_T_TAIL_##F(L));                                         \
        }                                                                                                     \
  }
#define WYQ_T_3(F, TY) WYQ_T_CASE(F, TY, C1, 1, false), WYQ_T_CASE(F, TY, C3, 3, false), WYQ_T_CASE(F, TY, AC4, 4, true)
#define WYQ_T_4(F, TY) WYQ_T_3(F, TY), WYQ_T_CASE(F, TY, C4, 4, false)
// C4 appears for GTVal and LTVal only. That makes 5 forms with 3 layouts and 2 with 4, or 23 pairs
// and 46 cases per type.
#define WYQ_T_TYPE(TY)                                                                                       \
  std::vector<Case<Wyq##TY>> {                                                                               \
    WYQ_T_3(Plain, TY), WYQ_T_3(GT, TY), WYQ_T_3(LT, TY), WYQ_T_4(GTVal, TY), WYQ_T_4(LTVal, TY),               \
        WYQ_T_3(Val, TY), WYQ_T_3(LTGT, TY)                                                                  \
  }

// Specialised by hand for each type because the macros paste the suffix (8u, 16s) as a token,
// which a template parameter cannot supply.
template <class T>
std::vector<Case<T>> cases();
template <>
std::vector<Case<Wyq8u>> cases() { return WYQ_T_TYPE(8u); }
template <>
std::vector<Case<Wyq16s>> cases() { return WYQ_T_TYPE(16s); }
template <>
std::vector<Case<Wyq16u>> cases() { return WYQ_T_TYPE(16u); }
template <>
std::vector<Case<Wyq32f>> cases() { return WYQ_T_TYPE(32f); }

// Per-channel thresholds and values of shape i: drawn, the two-sided pair ordered (a NaN stays).
template <class T>
struct Levels {
  // Four entries whatever the layout, so C4 can read all of them and C1 takes entry 0.
  T t[4], v[4], t2[4], v2[4];
};
template <class T>
Levels<T> levelsFor(Rng& rng) {
  Levels<T> l;
  for (int k = 0; k < 4; ++k) {
    // Four channels are drawn even for C1, so the generator advances equally in every layout and a
    // shape has the same levels for all cases of a type.
    l.t[k] = drawValue<T>(rng), l.v[k] = drawValue<T>(rng), l.t2[k] = drawValue<T>(rng), l.v2[k] = drawValue<T>(rng);
    // A lower threshold above the upper one would make the LTValGTVal calls return ErrThreshold,
    // while the sweep expects StatusOk. The comparison is false for NaN, so such a pair is left as
    // drawn.
    if (l.t[k] > l.t2[k]) std::swap(l.t[k], l.t2[k]);
  }
  return l;
}

// One call over shape s: `same` runs an R form with its destination as source.
template <class T>
void one(const Case<T>& c, const Shape& s, size_t i, bool same) {
  // Elements per row, not pixels: the loops below find the channel as k % c.ch.
  const size_t n = static_cast<size_t>(s.width) * c.ch;
  // The seed depends on the shape index alone, so a failure repeats on its own, whichever cases
  // ran before it.
  Rng rng(3000 + i);
  Levels<T> l = levelsFor<T>(rng);
  // Every third shape with values of +0 in every channel (the one-sided value forms zero by the mask
  // there), and for 32f every seventh with -0, which they keep.
  for (int k = 0; k < 4; ++k) {
    if (i % 3 == 0) l.v[k] = T{};
    // Runs after the +0 assignment and wins where both apply: shape 15 has 15 % 3 == 0 and 15 % 7
    // == 1, and ends with -0. The upper values v2 keep what was drawn.
    if constexpr (std::is_floating_point_v<T>)
      if (i % 7 == 1) l.v[k] = -T{};
  }
  // Neighbouring shapes alternate the direction; only the Plain and Val calls look at it.
  const CmpOp op = i % 2 ? CmpGT : CmpLT;
  Source<T> a(n, s.height, s.src, s.srcPlace);
  DestImage d(n * sizeof(T), s.height, s.dst, s.dstOffset, 77 + i);
  // True whenever the call reads its input from the destination image, either as an IR form or as
  // an R form given the same pointer twice.
  const bool fromDst = c.inPlace || same;
  for (int y = 0; y < s.height; ++y) {
    T* want = reinterpret_cast<T*>(d.want(y));
    T* row = reinterpret_cast<T*>(d.row(y));
    for (size_t k = 0; k < n; ++k) {
      const int ch = static_cast<int>(k % c.ch);
      // Picking either threshold puts equal elements at both ends of the two-sided form. The
      // one-sided forms compare with l.t alone, so about one element in six is forced equal to it.
      const T pick = rng.next() % 2 ? l.t[ch] : l.t2[ch];
      const T x = rng.next() % 3 == 0 ? pick : drawValue<T>(rng);
      if (fromDst) {
        // The input goes into the expected row too, since the next loop reads it from there. Alpha
        // elements are written to neither, so the final match also shows whether the call changed
        // them. memcpy moves the bits whatever the alignment of the row.
        if (!(c.alpha && ch == 3)) std::memcpy(row + k, &x, sizeof x), std::memcpy(want + k, &x, sizeof x);
      } else {
        a.row(y)[k] = x;
      }
    }
    // Computes the expected row before the call runs. With the input held in want, each element is
    // read and then overwritten at the same index, so no result is ever taken as input.
    for (size_t k = 0; k < n; ++k) {
      const int ch = static_cast<int>(k % c.ch);
      if (c.alpha && ch == 3) continue;
      T x;
      std::memcpy(&x, fromDst ? want + k : a.row(y) + k, sizeof x);
      const T r = reference(c.form, op, x, l.t[ch], l.v[ch], l.t2[ch], l.v2[ch]);
      std::memcpy(want + k, &r, sizeof r);
    }
  }
  T* dst = reinterpret_cast<T*>(d.origin());
  // With `same`, pointer and step both come from the destination. For IR cases the first two
  // arguments are passed but ignored, and the source image stays unfilled.
  ASSERT_EQ(c.call(same ? dst : a.origin(), same ? d.step() : a.step(), dst, d.step(), {s.width, s.height}, l.t, l.v,
                   l.t2, l.v2, op),
            StatusOk)
      << c.name << " " << s;
  ASSERT_TRUE(d.matches()) << c.name << (same ? " dst = src " : " ") << s;
  ASSERT_TRUE(a.intact()) << c.name;
}

template <class T>
void sweep() {
  const std::vector<Shape> all = shapes();
  // A failed ASSERT inside one() returns from that call only, so the sweep goes on with the
  // remaining shapes and cases.
  for (const auto& c : cases<T>())
    for (size_t i = 0; i < all.size(); ++i) {
      one(c, all[i], i, false);
      // IR cases have no source argument to alias, so the extra run is for R forms, on every fifth
      // shape.
      if (!c.inPlace && i % 5 == 0) one(c, all[i], i, true);
    }
}

TEST(ImageThreshold, Every8uForm) { sweep<Wyq8u>(); }
TEST(ImageThreshold, Every16sForm) { sweep<Wyq16s>(); }
TEST(ImageThreshold, Every16uForm) { sweep<Wyq16u>(); }
TEST(ImageThreshold, Every32fForm) { sweep<Wyq32f>(); }

// The 32f NaN rules and equal values, one form at a time on a row of specials.
TEST(ImageThreshold, FloatSpecials) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Around the threshold 2 used by most runs: one value below, one equal, one above, both
  // infinities and a NaN.
  const float src[6] = {nan, 1.0f, 2.0f, 3.0f, -inf, inf};
  auto run = [&](auto fn, std::vector<float> want, const char* what) {
    // The seventh float lies past the 6-pixel region but within the 28-byte destination step; it
    // must still hold 99 after the call.
    float d[7];
    for (float& x : d) x = 99.0f;
    ASSERT_EQ(fn(d), StatusOk) << what;
    // Compared by bits, because NaN never equals itself under == and a change of the NaN pattern
    // would go unseen.
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(std::memcmp(&d[k], &want[k], 4), 0) << what << " element " << k << ": " << d[k] << " vs " << want[k];
    EXPECT_EQ(d[6], 99.0f) << what;
  };
  const Size2D r{6, 1};
  run([&](float* d) { return wyqiThreshold_GT_32f_C1R(src, 24, d, 28, r, 2.0f); }, {2, 1, 2, 2, -inf, 2}, "GT");
  run([&](float* d) { return wyqiThreshold_LT_32f_C1R(src, 24, d, 28, r, 2.0f); }, {2, 2, 2, 3, 2, inf}, "LT");
  run([&](float* d) { return wyqiThreshold_32f_C1R(src, 24, d, 28, r, 2.0f, CmpGT); }, {2, 1, 2, 2, -inf, 2}, "plain GT");
  run([&](float* d) { return wyqiThreshold_GTVal_32f_C1R(src, 24, d, 28, r, 2.0f, 7.0f); }, {nan, 1, 2, 7, -inf, 7},
      "GTVal");
  run([&](float* d) { return wyqiThreshold_LTVal_32f_C1R(src, 24, d, 28, r, 2.0f, 7.0f); }, {7, 7, 2, 3, 7, inf},
      "LTVal");
  run([&](float* d) { return wyqiThreshold_Val_32f_C1R(src, 24, d, 28, r, 2.0f, 7.0f, CmpLT); }, {7, 7, 2, 3, 7, inf},
      "Val LT");
  // With thresholds 1 and 2, the sources 1 and 2 sit exactly on the bounds and stay; 3 becomes 5
  // and the NaN becomes -5.
  run([&](float* d) { return wyqiThreshold_LTValGTVal_32f_C1R(src, 24, d, 28, r, 1.0f, -5.0f, 2.0f, 5.0f); },
      {-5, 1, 2, 5, -5, 5}, "LTValGTVal");
  // A NaN threshold passes the order check; the rule applies as written (no comparison with NaN holds).
  run([&](float* d) { return wyqiThreshold_LTValGTVal_32f_C1R(src, 24, d, 28, r, nan, -5.0f, nan, 5.0f); },
      {-5, -5, -5, -5, -5, -5}, "LTValGTVal NaN thresholds");
}

// Many rows break more than one rule at once, so the status returned tells which check comes
// first. A null source with code 7 gives ErrNullPointer from the plain form but ErrMode from Val.
TEST(ImageThreshold, CheckOrder) {
  Wyq8u b8[64] = {}, d8[64] = {};
  Wyq16u b16[64] = {}, d16[64] = {};
  Wyq16s b16s[64] = {}, d16s[64] = {};
  float bf[64] = {}, df[64] = {};
  const Wyq8u t3[3] = {1, 2, 3};
  // Channel 2 tells the signedness of the order check: unsigned, 32768 is above 32767 and must be
  // refused; read as signed it would be -32768 and pass.
  const Wyq16u lt16[3] = {0, 0, 0x8000}, gt16[3] = {0, 0, 0x7FFF};
  // The opposite probe: -1 is below 0 as signed and must pass, but as unsigned it would be 65535
  // and be refused.
  const Wyq16s lt16s[3] = {-1, -1, -1}, gt16s[3] = {0, 0, 0};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Size2D one{1, 1};
  // The calls run while the table is being initialised, so all statuses are collected before the
  // first comparison.
  struct Row {
    StatusCode want, got;
    const char* what;
  } rows[] = {
      {ErrNullPointer, wyqiThreshold_8u_C1R(nullptr, 1, d8, 1, one, 0, 7), "plain: null before the code"},
      {ErrMode, wyqiThreshold_Val_8u_C1R(nullptr, 1, d8, 1, one, 0, 0, 7), "Val: the code first"},
      {ErrMode, wyqiThreshold_Val_16s_C3IR(nullptr, 0, {0, 0}, nullptr, nullptr, 2), "Val IR: the code first"},
      {ErrNullPointer, wyqiThreshold_8u_C1IR(nullptr, 1, one, 0, CmpGT), "IR null"},
      {ErrSize, wyqiThreshold_GT_16u_C1R(b16, 0, d16, 0, {0, 1}, 0), "size before step"},
      {ErrStep, wyqiThreshold_LT_32f_C1R(bf, 4, df, 0, one, 0), "dst step 0"},
      {ErrStep, wyqiThreshold_LT_32f_C1IR(df, -4, one, 0), "IR step below 1"},
      {ErrNullPointer, wyqiThreshold_8u_C3R(b8, 3, d8, 3, one, nullptr, 9), "threshold array before the code"},
      {ErrMode, wyqiThreshold_8u_C3R(b8, 3, d8, 3, one, t3, 1), "plain code 1"},
      {ErrMode, wyqiThreshold_32f_AC4IR(df, 16, one, bf, 2), "plain code 2"},
      {ErrMode, wyqiThreshold_Val_32f_C1R(bf, 4, df, 4, one, 0, 0, 3), "Val code 3"},
      {ErrNullPointer, wyqiThreshold_GTVal_16u_C4R(b16, 8, d16, 8, one, gt16, nullptr), "C4 value array"},
      {ErrStep, wyqiThreshold_GTVal_16u_C4R(b16, 0, d16, 8, one, nullptr, nullptr), "C4 step before arrays"},
      {ErrNullPointer, wyqiThreshold_LTVal_8u_C3R(b8, 3, d8, 3, one, t3, nullptr), "LTVal C3 value array"},
      {ErrNullPointer, wyqiThreshold_LTValGTVal_8u_C3R(b8, 3, d8, 3, one, t3, t3, t3, nullptr), "LTGT arrays"},
      {ErrThreshold, wyqiThreshold_LTValGTVal_16u_C3R(b16, 6, d16, 6, one, lt16, lt16, gt16, gt16),
       "16u 0x8000 above 0x7FFF in channel 2"},
      {ErrThreshold, wyqiThreshold_LTValGTVal_8u_C1R(b8, 1, d8, 1, one, 2, 0, 1, 0), "C1 tLT above tGT"},
      {ErrSize, wyqiThreshold_LTValGTVal_8u_C1R(b8, 1, d8, 1, {1, 0}, 2, 0, 1, 0), "size before thresholds"},
      {StatusOk, wyqiThreshold_LTValGTVal_16s_C3R(b16s, 6, d16s, 6, one, lt16s, lt16s, gt16s, gt16s), "16s -1, 0"},
      {StatusOk, wyqiThreshold_LTValGTVal_32f_C1R(bf, 4, df, 4, one, nan, 0, 0, 0), "NaN threshold passes"},
      {StatusOk, wyqiThreshold_LTValGTVal_8u_AC4R(b8, 4, d8, 4, one, t3, t3, t3, t3), "equal thresholds"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  (void)d16s;
}

// 16u images large enough for the cache-bypass decision: separate and in place (and an R form with its
// destination as source) against the definition.
TEST(ImageThreshold, Large16u) {
  // A row has 2051 * 3 = 6153 elements or 12306 bytes, and 1100 rows make about 13.5 MB.
  const int w = 2048 + 3, h = 1100;
  const size_t n = static_cast<size_t>(w) * 3;
  // The extra last element directly follows the final pixel, as the rows have no padding; it shows
  // a store running past the end.
  std::vector<Wyq16u> src(n * h), dst(n * h + 1, 0x5555), want(n * h);
  fillRandom(src.data(), src.size(), 4);
  const Wyq16u t[3] = {0x8000, 100, 0xFFFE}, v[3] = {1, 2, 3};
  // Strictly above: 0x8000 in channel 0 is kept, and in channel 2 only 0xFFFF exceeds 0xFFFE. The
  // running index k % 3 gives the channel because a row holds whole pixels.
  for (size_t k = 0; k < src.size(); ++k) want[k] = src[k] > t[k % 3] ? v[k % 3] : src[k];
  const int step = static_cast<int>(n * 2);
  ASSERT_EQ(wyqiThreshold_GTVal_16u_C3R(src.data(), step, dst.data(), step, {w, h}, t, v), StatusOk);
  EXPECT_EQ(std::memcmp(dst.data(), want.data(), want.size() * 2), 0);
  EXPECT_EQ(dst.back(), 0x5555);
  // A copy, since the call overwrites its input and src is still needed for the comparison.
  std::vector<Wyq16u> c1(src);
  // The same data seen as one channel, 6153 pixels wide.
  const int w1 = static_cast<int>(n);
  ASSERT_EQ(wyqiThreshold_16u_C1R(c1.data(), w1 * 2, c1.data(), w1 * 2, {w1, h}, 0x8000, CmpGT), StatusOk);
  for (size_t k = 0; k < c1.size(); ++k) ASSERT_EQ(c1[k], std::min<Wyq16u>(src[k], 0x8000)) << k;
}

TEST(ImageThreshold, BuildsAgree) {
  const int w = 131, h = 3;
  std::vector<float> a(static_cast<size_t>(w) * 4 * h);
  Rng rng(17);
  for (float& x : a) x = drawValue<float>(rng);
  // A NaN and a -0 as replacement values show whether the builds store the exact bits.
  const float t[3] = {0.5f, -1.0f, 2.0f}, v[3] = {9.0f, std::nanf(""), -0.0f};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiThreshold_Val_32f_AC4R", a.size(),
                          [&](decltype(&wyqiThreshold_Val_32f_AC4R) f, Wyq32f* out) {
                            return f(a.data(), w * 16, out, w * 16, {w, h}, t, v, CmpLT);
                          }));
  // Reuses the float bits as 16s input: 131 * 4 * 3 floats hold 3144 values, and the call reads
  // 131 * 3 * 3 = 1179.
  const Wyq16s* s = reinterpret_cast<const Wyq16s*>(a.data());
  // The lower bound must not exceed the upper one in any channel. Channel 1 has both at 0, so
  // negatives become 2, positives become -2 and 0 stays.
  const Wyq16s lt[3] = {-100, 0, 5}, vl[3] = {1, 2, 3}, gt[3] = {100, 0, 9}, vg[3] = {-1, -2, -3};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiThreshold_LTValGTVal_16s_C3R", static_cast<size_t>(w) * 3 * h,
                          [&](decltype(&wyqiThreshold_LTValGTVal_16s_C3R) f, Wyq16s* out) {
                            return f(s, w * 6, out, w * 6, {w, h}, lt, vl, gt, vg);
                          }));
}

}  // namespace
