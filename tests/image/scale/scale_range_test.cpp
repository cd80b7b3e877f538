// Full-range scaling: the formulas over every 16-bit input for both hints, 32s and 32f at listed values
// and over ranges, every layout over widths 1 ... 131 (AC4 alpha kept), the check order (ErrValueRange
// before the pointers), and the caller's control word after every call.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// The definitions, under round-to-nearest.
uint8_t limit8(long long v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
// The accurate branch multiplies by 1/257 in single precision and rounds; no exact quotient is a
// tie, because 257 is odd. The fast branch stays in integers: 65535 gives (65535 - 255 + 128) >> 8
// = 255, while 128 gives 256 >> 8 = 1 where the accurate branch rounds 0.498 down to 0.
uint8_t ref16u(uint16_t v, bool acc) {
  if (acc) return limit8(std::lrint(static_cast<float>(v) * static_cast<float>(255.0 / 65535.0)));
  return limit8((v - (v >> 8) + 128) >> 8);
}
// The accurate branch moves the value up by 32768 and reuses the unsigned formula. The fast branch
// has no rounding term and needs the right shift of a negative int to be arithmetic: -32768 gives
// -32640 >> 8 = -128, stored as 0, and -1 gives 0 >> 8 = 0, stored as 128.
uint8_t ref16s(int16_t v, bool acc) {
  if (acc) return ref16u(static_cast<uint16_t>(v + 32768), true);
  const int a = v;
  return limit8(((a - (a >> 8)) >> 8) + 128);
}
// The accurate branch works in double, since a float cannot hold every 32-bit integer, and adds
// the shift of 2^31 after scaling. The fast branch is the 16-bit signed formula with a final shift
// of 24 in place of 8, so INT32_MAX gives 2139095040 >> 24 = 127, stored as 255.
uint8_t ref32s(int32_t v, bool acc) {
  if (acc) {
    const double k = 255.0 / 4294967295.0;
    return limit8(std::llrint(static_cast<double>(v) * k + 2147483648.0 * k));
  }
  const int64_t a = v;
  return limit8(((a - (a >> 8)) >> 24) + 128);
}
// The order of the comparisons decides what NaN becomes: v < hi is false for it, so t takes hi and
// the result is 255. Swapping the operands would change that. The product is a statement of its
// own, so that it is rounded to single precision before the offset is added.
uint8_t ref32f(float v, float lo, float hi) {
  float t = v < hi ? v : hi;
  t = t > lo ? t : lo;
  const float scale = 255.0f / (hi - lo), offset = -(scale * lo);
  const float p = t * scale;
  return limit8(std::lrint(p + offset));
}

TEST(ScaleRange, Every16BitInputBothHints) {
  std::vector<uint16_t> u(65536);
  std::vector<int16_t> s(65536);
  for (int i = 0; i < 65536; ++i) u[i] = static_cast<uint16_t>(i), s[i] = static_cast<int16_t>(i - 32768);
  std::vector<uint8_t> d(65536);
  // Hint 7 is none of the named hints; it is expected to behave as the fast form, as HintNone is.
  for (int hint : {int(HintNone), int(HintFast), int(HintAccurate), 7}) {
    const bool acc = hint == HintAccurate;
    ASSERT_EQ(wyqiScale_16u8u_C1R(u.data(), 512, d.data(), 256, {256, 256}, hint), StatusOk);
    int fastDiff = 0;
    for (int i = 0; i < 65536; ++i) {
      ASSERT_EQ(d[i], ref16u(u[i], acc)) << i << " hint " << hint;
      // A second check against the quotient in double precision, so that an error common to the
      // single-precision reference and the library would still show.
      if (acc) ASSERT_EQ(d[i], limit8(std::lrint(i * 255.0 / 65535.0))) << i;
      fastDiff += ref16u(u[i], false) != ref16u(u[i], true);
    }
    // The two forms part only where the low byte exceeds the high byte by exactly 128: the fast
    // form rounds up there, and the accurate one sees 128/257 and rounds down. High bytes 0 ...
    // 127 allow such a low byte, which makes 128 inputs. The count compares the references alone
    // and so is the same for every hint.
    EXPECT_EQ(fastDiff, 128);
    ASSERT_EQ(wyqiScale_16s8u_C1R(s.data(), 512, d.data(), 256, {256, 256}, hint), StatusOk);
    for (int i = 0; i < 65536; ++i) ASSERT_EQ(d[i], ref16s(s[i], acc)) << i - 32768 << " hint " << hint;
  }
}

TEST(ScaleRange, DocumentedValues) {
  uint8_t b[4];
  // Divided by 257 these are 255, 127.502 and 0.498, hence 255, 128 and 0 in the accurate form.
  const uint16_t u[3] = {65535, 32768, 128};
  ASSERT_EQ(wyqiScale_16u8u_C1R(u, 6, b, 3, {3, 1}, HintAccurate), StatusOk);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(b[1], 128);
  EXPECT_EQ(b[2], 0);
  ASSERT_EQ(wyqiScale_16u8u_C1R(u + 2, 2, b, 1, {1, 1}, HintFast), StatusOk);
  EXPECT_EQ(b[0], 1);
  const int32_t v[4] = {INT32_MIN, INT32_MAX, -1, 0};
  for (int hint : {HintFast, HintAccurate}) {
    ASSERT_EQ(wyqiScale_32s8u_C1R(v, 16, b, 4, {4, 1}, hint), StatusOk);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 255);
    // Zero maps to just above 127.5 and -1 to just below it, so the accurate form separates them
    // into 128 and 127. The fast form turns -1 into -1 - (-1) = 0 and gives 128 for both.
    EXPECT_EQ(b[2], hint == HintAccurate ? 127 : 128);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i], ref32s(v[i], hint == HintAccurate));
  }
  const uint8_t x[3] = {0, 128, 255};
  uint16_t w16[3];
  int16_t s16[3];
  int32_t w32[3];
  ASSERT_EQ(wyqiScale_8u16u_C1R(x, 3, w16, 6, {3, 1}), StatusOk);
  EXPECT_EQ(w16[0], 0);
  EXPECT_EQ(w16[1], 32896);
  EXPECT_EQ(w16[2], 65535);
  ASSERT_EQ(wyqiScale_8u16s_C1R(x, 3, s16, 6, {3, 1}), StatusOk);
  EXPECT_EQ(s16[0], -32768);
  EXPECT_EQ(s16[2], 32767);
  ASSERT_EQ(wyqiScale_8u32s_C1R(x, 3, w32, 12, {3, 1}), StatusOk);
  EXPECT_EQ(w32[0], INT32_MIN);
  EXPECT_EQ(w32[2], INT32_MAX);
  // One value below the range, one tie, one above and a NaN: 0.5 * 255 = 127.5 goes to the even
  // 128, and NaN takes the upper bound.
  const float f[4] = {-5.0f, 0.5f, 2.0f, NAN};
  ASSERT_EQ(wyqiScale_32f8u_C1R(f, 16, b, 4, {4, 1}, 0.0f, 1.0f), StatusOk);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 128);
  EXPECT_EQ(b[2], 255);
  EXPECT_EQ(b[3], 255);
  float g[2];
  ASSERT_EQ(wyqiScale_8u32f_C1R(x, 3, g, 8, {1, 1}, -1.0f, 1.0f), StatusOk);
  EXPECT_EQ(g[0], -1.0f);
  ASSERT_EQ(wyqiScale_8u32f_C1R(x + 2, 3, g, 8, {1, 1}, -1.0f, 1.0f), StatusOk);
  // The expected value repeats the operations in single precision instead of stating 1.0f, because
  // the comparison is exact and the scale 2/255 is itself rounded.
  EXPECT_EQ(g[0], 255.0f * (2.0f / 255.0f) - 1.0f);
}

// 32s over random values and the boundaries of the fast form's steps; 32f over [0, 1] and with a large
// |vMin|, where the single-precision products leave 0 .. 255 before the limit.
TEST(ScaleRange, Wide32BitSources) {
  std::vector<int32_t> v(4096);
  fillRandom(v.data(), v.size(), 3, 0.1);
  for (int i = 0; i < 256; ++i) v[i] = (i - 128) * 16777216 + (i % 3) - 1;
  std::vector<uint8_t> d(v.size());
  for (int hint : {HintFast, HintAccurate}) {
    ASSERT_EQ(wyqiScale_32s8u_C1R(v.data(), 4096, d.data(), 1024, {1024, 4}, hint), StatusOk);
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(d[i], ref32s(v[i], hint == HintAccurate)) << v[i];
  }
  std::vector<float> f(4099);
  d.resize(f.size());
  // Fractions from -0.01 to about 1.01, so that after mapping to a range some values fall just
  // outside each end. The length, 4096 + 3, leaves a tail after blocks of 4, 8 or 16.
  for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(i) / 4000.0f - 0.01f;
  f[7] = NAN, f[8] = -INFINITY, f[9] = INFINITY;
  // For the second range the scale is 85 and the offset 85000000, where neighbouring floats are 8
  // apart. The upper bound gives -84999745, rounded to -84999744, and the sum is 256: only the
  // final limit brings it to 255.
  const float ranges[][2] = {{0.0f, 1.0f}, {-1e6f, -1e6f + 3.0f}, {1e7f, 1e7f + 255.0f}, {-0.5f, 0.25f}};
  for (const auto& r : ranges) {
    std::vector<float> in(f);
    for (float& x : in) x = r[0] + (x * (r[1] - r[0]));
    in[7] = NAN;
    ASSERT_EQ(wyqiScale_32f8u_C1R(in.data(), 4099 * 4, d.data(), 4099, {4099, 1}, r[0], r[1]), StatusOk);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(d[i], ref32f(in[i], r[0], r[1])) << in[i] << " in " << r[0];
  }
}

// Every pair and layout over widths 1 ... 131 with padded and packed rows; AC4 keeps the fourth channel.
template <class S, class D>
void sweepLayouts(const char* name, int ch, bool alpha, std::function<StatusCode(const S*, int, D*, int, Size2D)> fn,
                  std::function<D(S)> ref) {
  for (int w = 1; w <= 131; ++w) {
    const int h = 1 + w % 5, n = w * ch;
    // Steps are in bytes. Odd widths pad the source by three elements and even widths pad the
    // destination by two, so one side is packed while the other is not.
    const int srcStep = static_cast<int>(n * sizeof(S) + (w % 2 ? 3 * sizeof(S) : 0));
    // The guard side changes with w % 3 and the padding with w % 2, so each side is met with
    // packed and with padded rows.
    GuardedImage<S> src(n, h, srcStep, w % 3 ? Guard::After : Guard::Before);
    for (int y = 0; y < h; ++y) fillRandom(src.row(y), n, 77 * w + y, 0.1);
    SentinelImage<D> dst(n, h, w % 2 ? 0 : 2 * sizeof(D), (w * 4) % 64);
    // The destination starts with random values and a copy is kept, since the AC4 forms must leave
    // each fourth element as it was.
    std::vector<std::vector<D>> before(h);
    for (int y = 0; y < h; ++y) {
      fillRandom(dst.row(y), n, 9 * w + y);
      before[y].assign(dst.row(y), dst.row(y) + n);
    }
    // A failed ASSERT leaves only this helper, which must therefore return void; the caller goes
    // on with its next pair.
    ASSERT_EQ(fn(src.data(), src.step(), dst.data(), dst.step(), {w, h}), StatusOk) << name;
    for (int y = 0; y < h; ++y) {
      std::vector<D> want(n);
      for (int i = 0; i < n; ++i) want[i] = alpha && i % 4 == 3 ? before[y][i] : ref(src.row(y)[i]);
      ASSERT_TRUE(equalValues(dst.row(y), want.data(), n)) << name << " width " << w << " row " << y;
    }
    ASSERT_TRUE(dst.intact()) << name;
  }
}

TEST(ScaleRange, EveryLayout) {
  struct L {
    int ch;
    bool alpha;
  };
  // The index li selects the layout here and the function in each table below, so all the tables
  // must keep the order C1, C3, C4, AC4.
  const L layouts[] = {{1, false}, {3, false}, {4, false}, {4, true}};
  for (int li = 0; li < 4; ++li) {
    const int ch = layouts[li].ch;
    const bool a = layouts[li].alpha;
    using F8u16u = decltype(&wyqiScale_8u16u_C1R);
    using F8u16s = decltype(&wyqiScale_8u16s_C1R);
    using F8u32s = decltype(&wyqiScale_8u32s_C1R);
    using F8u32f = decltype(&wyqiScale_8u32f_C1R);
    using F16u = decltype(&wyqiScale_16u8u_C1R);
    using F16s = decltype(&wyqiScale_16s8u_C1R);
    using F32s = decltype(&wyqiScale_32s8u_C1R);
    using F32f = decltype(&wyqiScale_32f8u_C1R);
    const F8u16u f8u16u[] = {wyqiScale_8u16u_C1R, wyqiScale_8u16u_C3R, wyqiScale_8u16u_C4R, wyqiScale_8u16u_AC4R};
    const F8u16s f8u16s[] = {wyqiScale_8u16s_C1R, wyqiScale_8u16s_C3R, wyqiScale_8u16s_C4R, wyqiScale_8u16s_AC4R};
    const F8u32s f8u32s[] = {wyqiScale_8u32s_C1R, wyqiScale_8u32s_C3R, wyqiScale_8u32s_C4R, wyqiScale_8u32s_AC4R};
    const F8u32f f8u32f[] = {wyqiScale_8u32f_C1R, wyqiScale_8u32f_C3R, wyqiScale_8u32f_C4R, wyqiScale_8u32f_AC4R};
    const F16u f16u[] = {wyqiScale_16u8u_C1R, wyqiScale_16u8u_C3R, wyqiScale_16u8u_C4R, wyqiScale_16u8u_AC4R};
    const F16s f16s[] = {wyqiScale_16s8u_C1R, wyqiScale_16s8u_C3R, wyqiScale_16s8u_C4R, wyqiScale_16s8u_AC4R};
    const F32s f32s[] = {wyqiScale_32s8u_C1R, wyqiScale_32s8u_C3R, wyqiScale_32s8u_C4R, wyqiScale_32s8u_AC4R};
    const F32f f32f[] = {wyqiScale_32f8u_C1R, wyqiScale_32f8u_C3R, wyqiScale_32f8u_C4R, wyqiScale_32f8u_AC4R};
    sweepLayouts<Wyq8u, Wyq16u>("8u16u", ch, a, f8u16u[li], [](Wyq8u v) { return static_cast<Wyq16u>(v * 257); });
    sweepLayouts<Wyq8u, Wyq16s>("8u16s", ch, a, f8u16s[li], [](Wyq8u v) { return static_cast<Wyq16s>(v * 257 - 32768); });
    // The factor is 0x01010101, which repeats the byte four times. It is a long long because 255 *
    // 16843009 = 4294967295 does not fit an int; subtracting 2^31 then gives INT32_MAX.
    sweepLayouts<Wyq8u, Wyq32s>("8u32s", ch, a, f8u32s[li],
                                [](Wyq8u v) { return static_cast<Wyq32s>(v * 16843009LL - 2147483648LL); });
    const float k = (3.0f - -2.0f) / 255.0f;
    sweepLayouts<Wyq8u, Wyq32f>(
        "8u32f", ch, a,
        [&](const Wyq8u* s, int ss, Wyq32f* d, int ds, Size2D r) { return f8u32f[li](s, ss, d, ds, r, -2.0f, 3.0f); },
        [&](Wyq8u v) {
          const float p = static_cast<float>(v) * k;
          return p + -2.0f;
        });
    for (int hint : {HintFast, HintAccurate}) {
      const bool acc = hint == HintAccurate;
      sweepLayouts<Wyq16u, Wyq8u>(
          "16u8u", ch, a, [&](const Wyq16u* s, int ss, Wyq8u* d, int ds, Size2D r) { return f16u[li](s, ss, d, ds, r, hint); },
          [&](Wyq16u v) { return ref16u(v, acc); });
      sweepLayouts<Wyq16s, Wyq8u>(
          "16s8u", ch, a, [&](const Wyq16s* s, int ss, Wyq8u* d, int ds, Size2D r) { return f16s[li](s, ss, d, ds, r, hint); },
          [&](Wyq16s v) { return ref16s(v, acc); });
      sweepLayouts<Wyq32s, Wyq8u>(
          "32s8u", ch, a, [&](const Wyq32s* s, int ss, Wyq8u* d, int ds, Size2D r) { return f32s[li](s, ss, d, ds, r, hint); },
          [&](Wyq32s v) { return ref32s(v, acc); });
    }
    sweepLayouts<Wyq32f, Wyq8u>(
        "32f8u", ch, a,
        [&](const Wyq32f* s, int ss, Wyq8u* d, int ds, Size2D r) { return f32f[li](s, ss, d, ds, r, -100.0f, 50.0f); },
        [&](Wyq32f v) { return ref32f(v, -100.0f, 50.0f); });
  }
}

// Images past the size from which the stores bypass the cache give the values of small ones, at any row
// alignment, and leave the bytes between rows alone.
TEST(ScaleRange, LargeImages) {
  // The two zero arguments only carry the element types S and D into the generic lambda; their
  // values are not used.
  auto check = [](auto fn, auto ref, auto srcZero, auto dstZero, int w, int h, int ch, int dstShift) {
    using S = decltype(srcZero);
    using D = decltype(dstZero);
    const int n = w * ch, srcStep = n * static_cast<int>(sizeof(S)) + 2 * static_cast<int>(sizeof(S));
    // Six spare elements per row also vary the alignment: with 1200 elements of 16 bits the step
    // is 2412 bytes, so each row starts 44 bytes further on modulo 64.
    const int dstStep = n * static_cast<int>(sizeof(D)) + 6 * static_cast<int>(sizeof(D));
    std::vector<S> src(static_cast<size_t>(srcStep / sizeof(S)) * h);
    fillRandom(src.data(), src.size(), 17);
    // Eight extra elements leave room for the shift of the start, at most 3 here. The fill value
    // marks the gaps, which are checked after each row but the last.
    std::vector<D> mem(static_cast<size_t>(dstStep / sizeof(D)) * h + 8, D(0x5A));
    D* dst = mem.data() + dstShift;
    ASSERT_EQ(fn(src.data(), srcStep, dst, dstStep, Size2D{w, h}), StatusOk);
    for (int y = 0; y < h; ++y) {
      const S* sr = src.data() + static_cast<size_t>(y) * (srcStep / sizeof(S));
      const D* dr = dst + static_cast<size_t>(y) * (dstStep / sizeof(D));
      for (int i = 0; i < n; ++i) ASSERT_EQ(dr[i], ref(sr[i])) << "row " << y << " element " << i;
      for (int i = n; i < n + 6 && y + 1 < h; ++i) ASSERT_EQ(dr[i], D(0x5A)) << "gap of row " << y;
    }
  };
  for (int shift : {0, 1, 3}) {
    check(wyqiScale_8u16u_C1R, [](Wyq8u v) { return static_cast<Wyq16u>(v * 257); }, Wyq8u{}, Wyq16u{}, 1200, 1200, 1,
          shift);
    check([](const Wyq8u* s, int ss, Wyq32f* d, int ds, Size2D r) { return wyqiScale_8u32f_C3R(s, ss, d, ds, r, 0.0f, 1.0f); },
          [](Wyq8u v) { return static_cast<float>(v) * (1.0f / 255.0f) + 0.0f; }, Wyq8u{}, Wyq32f{}, 600, 500, 3, shift);
    check([](const Wyq16u* s, int ss, Wyq8u* d, int ds, Size2D r) { return wyqiScale_16u8u_C4R(s, ss, d, ds, r, HintFast); },
          [](Wyq16u v) { return ref16u(v, false); }, Wyq16u{}, Wyq8u{}, 480, 480, 4, shift);
    check([](const Wyq16s* s, int ss, Wyq8u* d, int ds, Size2D r) { return wyqiScale_16s8u_C1R(s, ss, d, ds, r, HintNone); },
          [](Wyq16s v) { return ref16s(v, false); }, Wyq16s{}, Wyq8u{}, 1200, 1200, 1, shift);
  }
}

// ErrValueRange first (null pointers included), then ErrNullPointer, ErrSize, ErrStep; nothing written.
// The caller's control word survives every call, rounding mode toward zero included.
TEST(ScaleRange, ChecksAndControlWord) {
  const unsigned saved = _mm_getcsr();
  // Bits 13 and 14 of the SSE control word hold the rounding mode; both set means toward zero.
  // Expected results below are literals, because the lrint of the references would follow this
  // mode.
  _mm_setcsr((saved & ~0x6000u) | 0x6000u);
  const unsigned word = _mm_getcsr();
  uint8_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  float f[8] = {0.5f, 0.25f, 1.5f, 2.5f, 3.5f, 0, 0, 0};
  // An empty range, with equal bounds, is refused just as a reversed one is, and both come before
  // the null pointers.
  EXPECT_EQ(wyqiScale_32f8u_C1R(nullptr, 4, nullptr, 1, {1, 1}, 1.0f, 1.0f), ErrValueRange);
  EXPECT_EQ(wyqiScale_8u32f_C1R(nullptr, 4, nullptr, 1, {1, 1}, 2.0f, 1.0f), ErrValueRange);
  EXPECT_EQ(wyqiScale_32f8u_AC4R(f, 32, nullptr, 8, {1, 1}, 0.0f, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiScale_32f8u_C1R(f, 32, b, 8, {0, 1}, 0.0f, 1.0f), ErrSize);
  EXPECT_EQ(wyqiScale_32f8u_C1R(f, 0, b, 8, {1, 1}, 0.0f, 1.0f), ErrStep);
  // The pointer, the size and the source step are all bad here; the pointer wins.
  EXPECT_EQ(wyqiScale_16u8u_C3R(nullptr, 0, b, 8, {0, 0}, HintAccurate), ErrNullPointer);
  EXPECT_EQ(wyqiScale_16u8u_C4R(reinterpret_cast<uint16_t*>(f), 8, b, 8, {1, -1}, HintAccurate), ErrSize);
  EXPECT_EQ(wyqiScale_32s8u_C1R(reinterpret_cast<int32_t*>(f), 8, b, -8, {1, 1}, HintAccurate), ErrStep);
  EXPECT_EQ(wyqiScale_8u16u_C1R(b, 8, nullptr, 8, {1, 1}), ErrNullPointer);
  const uint8_t want[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(equalValues(b, want, 8));
  // The whole word is compared, so the refused calls may not even raise a sticky exception flag.
  EXPECT_EQ(_mm_getcsr(), word);
  // The rounded forms round to nearest even whatever the caller's mode, and give the mode back.
  ASSERT_EQ(wyqiScale_32f8u_C1R(f, 32, b, 8, {5, 1}, 0.0f, 255.0f), StatusOk);
  // The range 0 ... 255 makes the scale 1, so 0.5, 0.25, 1.5, 2.5 and 3.5 are rounded as they
  // stand. Truncation would give 0, 0, 1, 2, 3.
  const uint8_t rounded[5] = {0, 0, 2, 2, 4};
  EXPECT_TRUE(equalValues(b, rounded, 5));
  // Only the rounding bits are compared after a computing call, as arithmetic may set the inexact
  // flag.
  EXPECT_EQ(_mm_getcsr() & 0x6000u, 0x6000u);
  const uint16_t u[2] = {128, 385};
  ASSERT_EQ(wyqiScale_16u8u_C1R(u, 4, b, 2, {2, 1}, HintAccurate), StatusOk);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(_mm_getcsr() & 0x6000u, 0x6000u);
  // Later tests in this process compute their references with lrint and need the former mode back.
  _mm_setcsr(saved);
}

TEST(ScaleRange, BuildsAgree) {
  std::vector<float> src(3 * 300);
  // Values run from -20 to about 312, past both ends of the range -10 ... 200 used below.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i) * 0.37f - 20.0f;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiScale_32f8u_C3R", src.size(),
                          [&](decltype(&wyqiScale_32f8u_C3R) f, Wyq8u* out) {
                            return f(src.data(), 300 * 4, out, 300, {100, 3}, -10.0f, 200.0f);
                          }));
  std::vector<uint16_t> u(4 * 200);
  fillRandom(u.data(), u.size(), 4);
  for (int hint : {HintFast, HintAccurate})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiScale_16u8u_AC4R", u.size(),
                            [&](decltype(&wyqiScale_16u8u_AC4R) f, Wyq8u* out) {
                              // Steps are in bytes: 100 pixels of 4 channels take 800 bytes in the
                              // 16-bit source and 400 in the result.
                              return f(u.data(), 800, out, 400, {100, 2}, hint);
                            }));
}

}  // namespace
