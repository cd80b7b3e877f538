// Integer conversions with a scale factor and a rounding mode against the definition in exact integers
// (x * 2^-sf exact, rounded toward zero, to nearest with ties to even or half away, saturated), over a table
// of scale factors around each zero and saturation bound and every region shape; the documented rows; the
// signed-to-unsigned forms, in place too; argument checks; agreement of builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "convert_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// Every source is below 2^32 in magnitude, so 64 bits hold every exact product that does not saturate
// anyway (|x| * 2^31 is past every destination range) and every quotient by up to 2^39 (beyond, |y| < 1/4).
template <class D>
D scaledRef(int64_t x, int mode, int sf) {
  const int64_t big = int64_t{1} << 62;
  int64_t r;
  if (sf <= 0) {
    // From a left shift of 31 on, any non-zero x reaches a bound: 1 gives 2^31, one past the 32s
    // maximum, and -1 gives -2^31, the 32s minimum itself. Below that, |x| < 2^32 times at most
    // 2^30 stays under 2^62.
    r = -sf >= 31 ? (x > 0 ? big : x < 0 ? -big : 0) : x * (int64_t{1} << -sf);
  } else if (sf >= 40) {
    // Decided before the shift below, because 1 << sf is undefined from 64 on and the table holds
    // sf = 1000.
    r = 0;
  } else {
    const int64_t d = int64_t{1} << sf, v = x;
    int64_t q = v / d, rem = v % d;  // toward zero
    // The remainder has the sign of v, so -5 / 2 gives q = -2 and rem = -1. Made positive, twice =
    // 2 equals d, a tie: mode 1 keeps the even -2, modes other than 0 and 1 give -3.
    if (rem < 0) rem = -rem;
    const int64_t twice = 2 * rem;
    if (mode == 1) {
      // The step takes its sign from v, not from q, because q can be 0: -3 / 4 has q = 0 and twice
      // = 6 > 4, and must become -1.
      if (twice > d || (twice == d && (q & 1))) q += v < 0 ? -1 : 1;
    } else if (mode != 0) {
      if (twice >= d) q += v < 0 ? -1 : 1;
    }
    r = q;
  }
  const int64_t lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
  return static_cast<D>(r < lo ? lo : r > hi ? hi : r);
}

template <class S>
std::vector<S> edgeInts() {
  std::vector<S> v;
  const int64_t lo = std::numeric_limits<S>::min(), hi = std::numeric_limits<S>::max();
  for (int64_t x : {0, 1, 2, 3, 5, 6, 10, 14, 127, 128, 129, 255, 256, 32767, 32768, 32769, 65535, 65536})
    for (int64_t s : {x, -x})
      if (s >= lo && s <= hi) v.push_back(static_cast<S>(s));
  // Around each power of two the range tests drop what S cannot hold: for 8s and b = 7, 127, -127
  // and -128 stay while 128, 129 and -129 go.
  for (int b = 1; b < static_cast<int>(8 * sizeof(S)); ++b)
    for (int64_t d : {-1, 0, 1}) {
      const int64_t p = (int64_t{1} << b) + d;
      if (p <= hi) v.push_back(static_cast<S>(p));
      if (-p >= lo) v.push_back(static_cast<S>(-p));
    }
  v.push_back(static_cast<S>(lo));
  v.push_back(static_cast<S>(hi));
  v.push_back(static_cast<S>(hi - 1));
  return v;
}

// The factors cluster where the class of result changes. At 32 the largest 32u value is just under
// 1 and can round up to 1; at 33 it is just under 1/2 and rounds to 0 in every mode.
const int kScales[] = {-1000, -40, -33, -32, -31, -30, -29, -17, -16, -15, -14, -13, -8, -7, -6, -5, -1, 0,
                       1,     2,   7,   8,   9,   15,  16,  17,  30,  31,  32,  33,  34, 40, 1000};

template <class S, class D>
using ScaledFn = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, RoundMode, int32_t);

template <class S, class D>
void scaledCase(const char* name, ScaledFn<S, D> fn) {
  // Every scale factor and mode over the edge values, in one row, and in the row rotated by half its length
  // (the values that end the row, past the last whole vector block, then sit inside one).
  std::vector<S> x = edgeInts<S>();
  const int n = static_cast<int>(x.size());
  // The rotation runs in the loop's increment, so turn 0 sees the row as built and turn 1 the
  // rotated one. It needs the length n to stay fixed, since both result vectors are sized from it.
  for (int turn = 0; turn < 2; ++turn, std::rotate(x.begin(), x.begin() + n / 2, x.end()))
    for (int sf : kScales)
      for (int mode : {0, 1, 2, -1, 100}) {
        // Modes -1 and 100 are accepted values here and must act like 2, as the last branch of
        // scaledRef does.
        std::vector<D> got(n), want(n);
        for (int i = 0; i < n; ++i) want[i] = scaledRef<D>(x[i], mode, sf);
        ASSERT_EQ(fn(x.data(), n * sizeof(S), got.data(), n * sizeof(D), {n, 1}, mode, sf), StatusOk);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(got[i], want[i]) << name << " x " << int64_t{x[i]} << " mode " << mode << " sf " << sf;
      }
  // Every shape (any step) at a few scale factors.
  for (int sf : {-3, 0, 5})
    for (int mode : {0, 1, 2})
      sweepForm<S, D>(name, 1, 1, true, [&](S v) { return scaledRef<D>(v, mode, sf); },
                      [&](const S* s, int ss, D* d, int ds, Size2D roi) { return fn(s, ss, d, ds, roi, mode, sf); },
                      RandomBytes{});
}
#define WYQ_SCALED_CASE(S, D) scaledCase<Wyq##S, Wyq##D>(#S #D, wyqiConvert_##S##D##_C1RSfs)

// In each pair the source maximum is above the destination maximum, so the edge values reach
// saturation even at scale factor 0.
TEST(ImageScaledInteger, EveryScaleClassModeAndShape) {
  WYQ_SCALED_CASE(8u, 8s);
  WYQ_SCALED_CASE(16u, 8s);
  WYQ_SCALED_CASE(16u, 16s);
  WYQ_SCALED_CASE(16s, 8s);
  WYQ_SCALED_CASE(32s, 16s);
  WYQ_SCALED_CASE(32s, 16u);
  WYQ_SCALED_CASE(32u, 16s);
  WYQ_SCALED_CASE(32u, 16u);
  WYQ_SCALED_CASE(32u, 32s);
  WYQ_SCALED_CASE(32u, 8s);
  WYQ_SCALED_CASE(32u, 8u);
}

TEST(ImageScaledInteger, WorkedRows) {
  const Size2D one{1, 1};
  auto u8 = [&](Wyq32u x, int mode, int sf) { Wyq8u d; wyqiConvert_32u8u_C1RSfs(&x, 4, &d, 1, one, mode, sf); return int(d); };
  EXPECT_EQ(u8(4294967295u, 0, 16), 255); EXPECT_EQ(u8(65535, 0, 16), 0); EXPECT_EQ(u8(65536, 0, 16), 1);
  auto s8 = [&](Wyq16u x, int mode, int sf) { Wyq8s d; wyqiConvert_16u8s_C1RSfs(&x, 2, &d, 1, one, mode, sf); return int(d); };
  // 32768 / 65536 is exactly 1/2: ties to even give 0, half away gives 1. One more in the source
  // is past the tie, so mode 1 rounds up.
  EXPECT_EQ(s8(32768, 1, 16), 0); EXPECT_EQ(s8(32768, 2, 16), 1); EXPECT_EQ(s8(32769, 1, 16), 1);
  EXPECT_EQ(s8(65535, 0, 16), 0); EXPECT_EQ(s8(65535, 2, 17), 0);
  auto u16 = [&](Wyq32u x, int mode, int sf) { Wyq16u d; wyqiConvert_32u16u_C1RSfs(&x, 4, &d, 2, one, mode, sf); return int(d); };
  // 4294967295 / 2^32 is just under 1, cut to 0 by mode 0 and rounded to 1 by mode 1. 2147483648 /
  // 2^32 is a tie next to the even 0.
  EXPECT_EQ(u16(4294967295u, 0, 32), 0); EXPECT_EQ(u16(4294967295u, 1, 32), 1); EXPECT_EQ(u16(2147483648u, 1, 32), 0);
  EXPECT_EQ(u16(2147483648u, 2, 32), 1); EXPECT_EQ(u16(4294967295u, 2, 33), 0);
  EXPECT_EQ(u16(6, 0, 2), 1); EXPECT_EQ(u16(6, 1, 2), 2); EXPECT_EQ(u16(10, 1, 2), 2); EXPECT_EQ(u16(10, 2, 2), 3);
  EXPECT_EQ(u16(14, 0, 2), 3); EXPECT_EQ(u16(14, 1, 2), 4);
  auto s32 = [&](Wyq32u x, int sf) { Wyq32s d; wyqiConvert_32u32s_C1RSfs(&x, 4, &d, 4, one, 1, sf); return d; };
  EXPECT_EQ(s32(1, -30), 1073741824); EXPECT_EQ(s32(2, -30), 2147483647); EXPECT_EQ(s32(1, -31), 2147483647);
  auto s16 = [&](Wyq32s x, int mode, int sf) { Wyq16s d; wyqiConvert_32s16s_C1RSfs(&x, 4, &d, 2, one, mode, sf); return int(d); };
  EXPECT_EQ(s16(-1, 1, -16), -32768); EXPECT_EQ(s16(1, 1, -16), 32767); EXPECT_EQ(s16(-3, 0, 1), -1);
  EXPECT_EQ(s16(-3, 1, 1), -2); EXPECT_EQ(s16(-5, 1, 1), -2); EXPECT_EQ(s16(-5, 2, 1), -3);
  // INT32_MIN / 2^32 is exactly -1/2, the only negative tie at this factor: away from zero gives
  // -1, to even gives 0.
  EXPECT_EQ(s16(INT32_MIN, 2, 32), -1); EXPECT_EQ(s16(INT32_MIN, 1, 32), 0); EXPECT_EQ(s16(123456, 2, 40), 0);
  auto u16s = [&](Wyq32s x, int sf) { Wyq16u d; wyqiConvert_32s16u_C1RSfs(&x, 4, &d, 2, one, 2, sf); return int(d); };
  EXPECT_EQ(u16s(-5, 0), 0); EXPECT_EQ(u16s(-5, -20), 0); EXPECT_EQ(u16s(70000, 0), 65535);
}

// Reference for the forms without a scale factor. It clamps at 0 only, which is enough because D
// is at least as wide as S in every pair used below.
template <class D>
struct NonNegative {
  template <class S>
  D operator()(S x) const { return static_cast<D>(x > 0 ? x : 0); }
};
#define WYQ_RS(S, D) \
  sweepForm<Wyq##S, Wyq##D>(#S #D "_C1Rs", 1, 1, true, NonNegative<Wyq##D>{}, wyqiConvert_##S##D##_C1Rs, RandomBytes{})

TEST(ImageScaledInteger, SignedToUnsignedEveryShapeAndInPlace) {
  WYQ_RS(8s, 8u);
  WYQ_RS(8s, 16u);
  WYQ_RS(8s, 32u);
  WYQ_RS(16s, 16u);
  WYQ_RS(16s, 32u);
  WYQ_RS(32s, 32u);
  for (int w : {1, 6, 7, 33, 131}) {
    // 2 * w counts elements of two rows here; in the call below the same expression is the step in
    // bytes of one packed 16-bit row.
    std::vector<Wyq16s> img(2 * w);
    for (int i = 0; i < 2 * w; ++i) img[i] = static_cast<Wyq16s>(i % 3 == 0 ? -1 - i : i % 3 == 1 ? 32767 : i);
    std::vector<Wyq16s> want(img);
    for (auto& v : want) v = v > 0 ? v : 0;
    ASSERT_EQ(wyqiConvert_16s16u_C1Rs(img.data(), 2 * w, reinterpret_cast<Wyq16u*>(img.data()), 2 * w, {w, 2}), StatusOk);
    EXPECT_EQ(img, want) << w;
    // With step 0 the three rows are one piece of memory, so rows two and three read zeros already
    // written. The result holds because converting 0 gives 0 again.
    std::vector<Wyq32s> i32(w, -7);
    ASSERT_EQ(wyqiConvert_32s32u_C1Rs(i32.data(), 0, reinterpret_cast<Wyq32u*>(i32.data()), 0, {w, 3}), StatusOk);
    EXPECT_EQ(i32, std::vector<Wyq32s>(w, 0));
  }
}

TEST(ImageScaledInteger, ArgumentChecksInOrder) {
  Wyq32u s[4] = {};
  Wyq8u d[4];
  EXPECT_EQ(wyqiConvert_32u8u_C1RSfs(s, 4, nullptr, 4, {0, 1}, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqiConvert_32u8u_C1RSfs(s, 4, d, 4, {1, 0}, 0, 0), ErrSize);
  // Steps are not checked: -4 and 0 give StatusOk. The region has one row, so neither step is
  // needed to reach a pixel.
  EXPECT_EQ(wyqiConvert_32u8u_C1RSfs(s, -4, d, 0, {1, 1}, 0, 0), StatusOk);
  EXPECT_EQ(wyqiConvert_8s8u_C1Rs(nullptr, 4, d, 4, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiConvert_16s8s_C1RSfs(nullptr, 4, nullptr, 4, {0, 0}, 0, 0), ErrNullPointer);
}

TEST(ImageScaledInteger, BuildsAgree) {
  const int w = 70, h = 3;
  const std::vector<Wyq32u> x = randomVector<Wyq32u>(w * h, 4);
  for (int sf : {-7, 0, 3, 17})
    for (int mode : {0, 1, 2})
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiConvert_32u16s_C1RSfs", w * h,
                              [&](decltype(&wyqiConvert_32u16s_C1RSfs) fn, Wyq16s* out) {
                                // Steps are in bytes, 4 per source and 2 per destination element,
                                // so the rows are packed and fill exactly the w * h elements
                                // announced above.
                                return fn(x.data(), 4 * w, out, 2 * w, {w, h}, mode, sf);
                              }));
}

}  // namespace
