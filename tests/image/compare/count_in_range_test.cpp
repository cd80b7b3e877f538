// Range counts of 8u and 32f images: every layout over every region shape against the count per channel
// (bounds drawn from edge values, NaN bounds included), the bound rules, ErrRange per channel and the
// check order, a row wider than 16-bit lane counters can hold, agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "values.h"

using namespace wyq::test;
using namespace wyq::test::cmp;

namespace {

// The bounds are passed as arrays in all cases, and the wrapper adapts them to the entry point. ch
// is the stride in elements; at most three channels are counted, so the 4 of AC4 still means three
// counts.
template <class T>
struct Case {
  std::string name;
  int ch;
  std::function<StatusCode(const T*, int, Size2D, int32_t*, const T*, const T*)> call;
};
// Pastes type and layout into the entry point's name and sends both bounds through the macro
// chosen by the layout: C1 receives lo[0] and hi[0] by value, C3 and AC4 the arrays.
#define WYQ_T_CNT(t, L, CH)                                                                                   \
  Case<Wyq##t> {                                                                                             \
    "wyqiCountInRange_" #t "_" #L "R", CH,                                                                   \
        [](const Wyq##t* s, int ss, Size2D r, int32_t* c, const Wyq##t* lo, const Wyq##t* hi) {              \
          return wyqiCountInRange_##t##_##L##R(s, ss, r, c, WYQ_T_B_##L(lo), WYQ_T_B_##L(hi));               \
        }                                                                                                    \
  }
#define WYQ_T_B_C1(p) p[0]
#define WYQ_T_B_C3(p) p
#define WYQ_T_B_AC4(p) p
template <class T>
std::vector<Case<T>> cases();
template <>
std::vector<Case<Wyq8u>> cases() { return {WYQ_T_CNT(8u, C1, 1), WYQ_T_CNT(8u, C3, 3), WYQ_T_CNT(8u, AC4, 4)}; }
template <>
std::vector<Case<Wyq32f>> cases() { return {WYQ_T_CNT(32f, C1, 1), WYQ_T_CNT(32f, C3, 3), WYQ_T_CNT(32f, AC4, 4)}; }

// The definition: lo <= v <= hi; for 32f !(v < lo) && v <= hi (a NaN lower bound sets no limit).
template <class T>
bool inRange(T v, T lo, T hi) {
  // The lower test is negated so that a NaN bound lets values through, while the plain upper test
  // rejects everything for a NaN bound. It also rejects a NaN value, which gets past the first
  // half. For integers this is simply lo <= v <= hi.
  return !(v < lo) && v <= hi;
}

template <class T>
void sweep(const Case<T>& c) {
  const std::vector<Shape> all = shapes();
  for (size_t i = 0; i < all.size(); ++i) {
    const Shape& s = all[i];
    const size_t n = static_cast<size_t>(s.width) * c.ch;
    Rng rng(500 + i);
    T lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      T x = drawValue<T>(rng), y = drawValue<T>(rng);
      // Ordered bounds are required, since a lower bound above the upper returns ErrRange. With a
      // NaN the test is false and the pair stays as drawn, so a NaN can land on either side.
      if (x > y) std::swap(x, y);
      lo[k] = x, hi[k] = y;
    }
    Source<T> a(n, s.height, s.src, s.srcPlace);
    int64_t want[3] = {0, 0, 0};
    for (int y = 0; y < s.height; ++y)
      for (size_t k = 0; k < n; ++k) {
        const int ch = static_cast<int>(k % c.ch);
        // About a third of the counted elements are set exactly to one of the bounds to exercise
        // the inclusive ends. The ch < 3 test keeps the alpha of AC4, channel 3, from indexing
        // past the three bounds.
        const T v = rng.next() % 3 == 0 && ch < 3 ? (rng.next() % 2 ? lo[ch] : hi[ch]) : drawValue<T>(rng);
        a.row(y)[k] = v;
        if (ch < 3 && inRange(v, lo[ch], hi[ch])) ++want[ch];
      }
    // The starting values act as markers: C1 may write only the first count and must leave -1 in
    // the second, the other layouts write three and must leave the -7.
    int32_t got[4] = {-1, -1, -1, -7};
    ASSERT_EQ(c.call(a.origin(), a.step(), {s.width, s.height}, got, lo, hi), StatusOk) << c.name << " " << s;
    for (int k = 0; k < (c.ch == 1 ? 1 : 3); ++k) EXPECT_EQ(got[k], want[k]) << c.name << " channel " << k << " " << s;
    EXPECT_EQ(got[c.ch == 1 ? 1 : 3], c.ch == 1 ? -1 : -7) << c.name << ": a count past the last was written";
    ASSERT_TRUE(a.intact());
  }
}

TEST(ImageCountInRange, Every8uForm) {
  for (const auto& c : cases<Wyq8u>()) sweep(c);
}
TEST(ImageCountInRange, Every32fForm) {
  for (const auto& c : cases<Wyq32f>()) sweep(c);
}

TEST(ImageCountInRange, FloatBoundRules) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float px[] = {-inf, -1.0f, -0.0f, 0.0f, 0.5f, 1.0f, 2.0f, inf, nan, -nan};
  const int w = sizeof px / sizeof px[0];
  // Counts over the ten pixels above: -inf to inf takes all but the two NaNs, 8. A NaN lower bound
  // with upper 1 takes -inf, -1, both zeros, 0.5 and 1, which is 6. The zeros count as equal, so
  // either order of -0 and 0 gives 2 and is not a range error.
  struct Row {
    float lo, hi;
    int32_t want;
  } rows[] = {{-inf, inf, 8}, {nan, 1.0f, 6}, {0.0f, nan, 0}, {nan, nan, 0}, {-0.0f, 0.0f, 2},
              {0.0f, -0.0f, 2}, {1.0f, 1.0f, 1}, {inf, inf, 1}, {2.0f, inf, 2}};
  for (const Row& r : rows) {
    int32_t n = -1;
    ASSERT_EQ(wyqiCountInRange_32f_C1R(px, w * 4, {w, 1}, &n, r.lo, r.hi), StatusOk);
    EXPECT_EQ(n, r.want) << r.lo << " … " << r.hi;
  }
  // AC4: the alpha values (NaN, out of range) never count; three counts written.
  const float ac4[8] = {1, 2, 3, nan, 1, 5, 3, 100};
  // In channel 1 the values are 2 and 5 against an upper bound of 4, hence a count of 1; channels
  // 0 and 2 count both pixels.
  const float lo[3] = {0, 0, 0}, hi[3] = {4, 4, 4};
  int32_t c[4] = {-1, -1, -1, -1};
  ASSERT_EQ(wyqiCountInRange_32f_AC4R(ac4, 32, {2, 1}, c, lo, hi), StatusOk);
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[1], 1);
  EXPECT_EQ(c[2], 2);
  EXPECT_EQ(c[3], -1);
}

TEST(ImageCountInRange, CheckOrder) {
  Wyq8u src[16] = {};
  // Only channel 2 is reversed, 5 above 4, so checking the first channel alone would miss it.
  const Wyq8u lo3[3] = {0, 0, 5}, hi3[3] = {9, 9, 4}, ok3[3] = {9, 9, 9};
  const float f[16] = {};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Channel 1 is the reversed one, 2 above 1. The NaN over 0 in channel 2 is no error by itself,
  // because NaN is not greater than anything.
  const float flo[3] = {0, 2, nan}, fhi[3] = {1, 1, 0}, fnan[3] = {nan, nan, nan};
  int32_t c[3] = {0, 0, 0};
  struct Row {
    // Filled by the calls while the table is built. Rows with two errors fix the order: null
    // pointers, step, size, and the bounds last.
    StatusCode want, got;
    const char* what;
  } rows[] = {
      {ErrNullPointer, wyqiCountInRange_8u_C1R(nullptr, 1, {1, 1}, c, 0, 1), "src null"},
      {ErrNullPointer, wyqiCountInRange_8u_C1R(src, 1, {1, 1}, nullptr, 0, 1), "counts null"},
      {ErrNullPointer, wyqiCountInRange_8u_C3R(src, 3, {1, 1}, c, nullptr, hi3), "lower null"},
      {ErrNullPointer, wyqiCountInRange_32f_AC4R(f, 0, {1, 1}, c, flo, nullptr), "upper null before step 0"},
      {ErrStep, wyqiCountInRange_8u_AC4R(src, 0, {0, 1}, c, lo3, hi3), "step before size"},
      {ErrSize, wyqiCountInRange_32f_C1R(f, 4, {1, 0}, c, 1.0f, 0.0f), "size before range"},
      {ErrRange, wyqiCountInRange_8u_C1R(src, 1, {1, 1}, c, 2, 1), "lower above upper"},
      {ErrRange, wyqiCountInRange_8u_C3R(src, 3, {1, 1}, c, lo3, hi3), "channel 2 only"},
      {ErrRange, wyqiCountInRange_32f_C3R(f, 12, {1, 1}, c, flo, fhi), "channel 1 of 32f"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  for (int32_t x : c) ASSERT_EQ(x, 0) << "a failed call wrote";
  EXPECT_EQ(wyqiCountInRange_32f_C3R(f, 12, {1, 1}, c, fnan, fnan), StatusOk) << "NaN bounds pass";
  EXPECT_EQ(wyqiCountInRange_8u_C3R(src, 3, {1, 1}, c, ok3, ok3), StatusOk) << "equal bounds pass";
}

// Rows one pixel past the widths at which a 16-bit lane counter held over the row would wrap.
TEST(ImageCountInRange, WideRows) {
  for (int ch : {1, 3, 4}) {
    const int w = ch == 1 ? 524190 : ch == 3 ? 131068 : 131070;
    // All bytes are 7 and all bounds below contain 7, so each pixel counts in every counted
    // channel and the two rows must add up to 2 * w, for C1 1048380. A counter that wrapped would
    // come out short.
    std::vector<Wyq8u> img(static_cast<size_t>(w) * ch * 2, 7);
    const Wyq8u lo[3] = {7, 0, 7}, hi[3] = {7, 255, 8};
    int32_t c[3] = {};
    const StatusCode st = ch == 1   ? wyqiCountInRange_8u_C1R(img.data(), w, {w, 2}, c, 7, 7)
                          : ch == 3 ? wyqiCountInRange_8u_C3R(img.data(), w * 3, {w, 2}, c, lo, hi)
                                    : wyqiCountInRange_8u_AC4R(img.data(), w * 4, {w, 2}, c, lo, hi);
    ASSERT_EQ(st, StatusOk);
    for (int k = 0; k < (ch == 1 ? 1 : 3); ++k) EXPECT_EQ(c[k], 2 * w) << ch << " channels, channel " << k;
  }
}

TEST(ImageCountInRange, BuildsAgree) {
  const int w = 133, h = 3;
  std::vector<float> a(static_cast<size_t>(w) * 4 * h);
  Rng rng(9);
  for (float& x : a) x = drawValue<float>(rng);
  // The NaN lower bound in channel 1 leaves only the upper limit of 2 in force there, so the
  // builds must also agree on that rule.
  const float lo[3] = {-1.0f, std::nanf(""), 0.0f}, hi[3] = {1.0f, 2.0f, std::numeric_limits<float>::infinity()};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCountInRange_32f_AC4R", 3,
                          [&](decltype(&wyqiCountInRange_32f_AC4R) f, int32_t* out) {
                            return f(a.data(), w * 16, {w, h}, out, lo, hi);
                          }));
  const Wyq8u l8[3] = {1, 100, 0}, h8[3] = {128, 200, 255};
  // Reads the start of the float buffer as bytes, 1197 of its 6384, which gives the 8u form varied
  // values without a second image.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiCountInRange_8u_C3R", 3, [&](decltype(&wyqiCountInRange_8u_C3R) f, int32_t* out) {
    return f(reinterpret_cast<const Wyq8u*>(a.data()), w * 3, {w, h}, out, l8, h8);
  }));
}

}  // namespace
