// Colour-to-gray gradient: every L1 sum against the nearest s / 3, L2 against a model of its steps (exact
// sum of squares, one rounding to single, / 3.0f, correctly rounded root, ties-to-even conversion with
// saturation), the documented values, block edges of the integer L2 forms, and the argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Signature shared by the three entry points, so one runner can serve every sample type. Both
// steps are in bytes, whatever T is.
template <class T>
using GrayFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, NormIndex);

// The overloads map a sample type to its entry point: callers pass T(), and only the argument's
// type matters, not its value.
GrayFn<Wyq8u> fnOf(Wyq8u) { return wyqiGradientColorToGray_8u_C3C1R; }
GrayFn<Wyq16u> fnOf(Wyq16u) { return wyqiGradientColorToGray_16u_C3C1R; }
GrayFn<Wyq32f> fnOf(Wyq32f) { return wyqiGradientColorToGray_32f_C3C1R; }

// Runs one norm over `px` (3 values per pixel) laid out as rows of width w into a sentinel image; the
// source is a guarded image ending at its last pixel.
template <class T>
std::vector<T> run(const std::vector<T>& px, int w, int norm, size_t offset = 0, Guard side = Guard::After) {
  // The height follows from the sample count, so px must hold whole rows of 3 * w samples; the
  // integer division would silently drop a partial last row.
  const int h = static_cast<int>(px.size() / 3 / w);
  // Eight spare samples follow each row's pixels, so the step differs from the row length and the
  // packed input has to be copied row by row.
  const int srcStep = 3 * w * sizeof(T) + 8 * sizeof(T);
  GuardedImage<T> src(3 * w, h, srcStep, side);
  for (int y = 0; y < h; ++y) std::memcpy(src.row(y), px.data() + 3 * size_t(w) * y, 3 * w * sizeof(T));
  SentinelImage<T> dst(w, h, 2 * sizeof(T), offset);
  // A non-fatal check, because gtest's ASSERT macros need a function returning void; after a
  // failure the caller still gets a vector to compare.
  EXPECT_EQ(fnOf(T())(src.data(), srcStep, dst.data(), dst.step(), {w, h}, norm), StatusOk);
  EXPECT_TRUE(dst.intact());
  std::vector<T> out;
  // Drops the row padding, so out[i] belongs to the pixel whose samples start at px[3 * i].
  for (int y = 0; y < h; ++y) out.insert(out.end(), dst.row(y), dst.row(y) + w);
  return out;
}

template <class T>
T l2Model(long long a, long long b, long long c, double maxValue) {
  // Needs 64 bits: three samples of 65535 give 12884508675. For {255, 0, 0} the sum is 65025, a
  // third of it 21675, the root about 147.2 and the result 147.
  const long long q = a * a + b * b + c * c;
  const float m = static_cast<float>(static_cast<long double>(q)) / 3.0f;
  const float r = static_cast<float>(std::sqrt(static_cast<long double>(m)));
  // nearbyint follows the current rounding mode, which by default sends ties to the even
  // neighbour.
  const double v = std::nearbyint(static_cast<double>(r));
  return static_cast<T>(v > maxValue ? maxValue : v);
}

TEST(GradientColorToGray, IntegerL1EverySum) {
  // Every sum s gets a triple spread over the channels; the result is the nearest integer to s / 3.
  auto check = [](auto zero, int maxCh) {
    using T = decltype(zero);
    std::vector<T> px;
    const int sums = 3 * maxCh + 1;
    int w = 256;
    // Rounds the count up to whole rows for run(): 8-bit samples have 766 sums, which become 768
    // pixels in 3 rows. The extra pixels repeat the largest sum and are not compared.
    const int total = (sums + w - 1) / w * w;
    for (int s = 0; s < total; ++s) {
      const int v = s < sums ? s : sums - 1;
      // Fills the first channel, then the second, and leaves the rest to the third. With maxCh
      // 255, sum 300 gives 255, 45, 0 and sum 600 gives 255, 255, 90.
      const int a = v < maxCh ? v : maxCh, r = v - a, b = r < maxCh ? r : maxCh;
      // Permute the channels so each position holds the large value somewhere.
      const int c3[3] = {a, b, r - b};
      for (int i = 0; i < 3; ++i) px.push_back(static_cast<T>(c3[(i + s) % 3]));
    }
    const auto out = run(px, w, NormIdxL1);
    // A third is never halfway between integers, so adding 1 before the truncating division rounds
    // to nearest: sum 4 gives 1 and sum 5 gives 2.
    for (int s = 0; s < sums; ++s) ASSERT_EQ(out[s], (s + 1) / 3) << "sum " << s;
  };
  check(Wyq8u(), 255);
  check(Wyq16u(), 65535);
}

// The 8u L1 rows at every width through three steps of sixteen pixels and their tails, the source flush
// against a no-access page after its last pixel and before its first, the destination at every offset.
TEST(GradientColorToGray, EightBitL1EveryWidthGuarded) {
  Rng rng(137);
  for (int w = 1; w <= 3 * 16 + 19; ++w)
    for (Guard side : {Guard::After, Guard::Before}) {
      const int h = 1 + w % 3;
      std::vector<Wyq8u> px(3 * size_t(w) * h);
      // The first draw sends some samples to exactly 0 or 255, so the extremes turn up more often
      // than uniform bytes would give.
      for (auto& v : px) v = static_cast<Wyq8u>(rng.below(8) == 0 ? 255 * rng.below(2) : rng.below(256));
      const auto out = run(px, w, NormIdxL1, w % 16, side);
      for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], (px[3 * i] + px[3 * i + 1] + px[3 * i + 2] + 1) / 3) << "w " << w << " pixel " << i;
    }
}

TEST(GradientColorToGray, IntegerL2AndInfAgainstModel) {
  Rng rng(112);
  // Widths on both sides of 256 and just past 512, plus very short rows, put pixels before, on and
  // after the block edges.
  for (int w : {1, 2, 17, 255, 256, 257, 513}) {
    const int h = 3;
    std::vector<Wyq8u> p8(3 * size_t(w) * h);
    std::vector<Wyq16u> p16(p8.size());
    for (size_t i = 0; i < p8.size(); ++i) {
      p8[i] = static_cast<Wyq8u>(rng.next());
      // Half the 16-bit samples near the top, where squares exceed 32 bits and saturation matters.
      p16[i] = static_cast<Wyq16u>(i % 2 ? 65535 - rng.below(64) : rng.next());
    }
    const auto l2a = run(p8, w, NormIdxL2, w % 7), infa = run(p8, w, NormIdxInf, 3);
    const auto l2b = run(p16, w, NormIdxL2, 2), infb = run(p16, w, NormIdxInf);
    // The four outputs have the same w * h pixels, so one index serves them all.
    for (size_t x = 0; x < l2a.size(); ++x) {
      const Wyq8u* a = &p8[3 * x];
      const Wyq16u* b = &p16[3 * x];
      ASSERT_EQ(l2a[x], l2Model<Wyq8u>(a[0], a[1], a[2], 255)) << w << " " << x;
      ASSERT_EQ(l2b[x], l2Model<Wyq16u>(b[0], b[1], b[2], 65535)) << w << " " << x;
      ASSERT_EQ(infa[x], std::max({a[0], a[1], a[2]})) << w << " " << x;
      ASSERT_EQ(infb[x], std::max({b[0], b[1], b[2]})) << w << " " << x;
    }
  }
}

TEST(GradientColorToGray, DocumentedValues) {
  struct C8 {
    Wyq8u c[3];
    int norm, want;
  } const c8[] = {{{255, 255, 255}, NormIdxL1, 255}, {{1, 0, 0}, NormIdxL1, 0}, {{2, 0, 0}, NormIdxL1, 1},
                  {{255, 0, 0}, NormIdxL2, 147},     {{255, 255, 255}, NormIdxL2, 255}, {{2, 1, 0}, NormIdxL2, 1},
                  {{3, 9, 4}, NormIdxInf, 9}};
  // Each triple runs as a 1 x 1 image. {2, 0, 0} shows L1 rounding 2 / 3 up to 1, and {2, 1, 0}
  // shows L2 taking the root of 5 / 3, about 1.29, down to 1.
  for (const auto& c : c8) EXPECT_EQ(run(std::vector<Wyq8u>(c.c, c.c + 3), 1, c.norm)[0], c.want);
  struct C16 {
    Wyq16u c[3];
    int norm, want;
  } const c16[] = {{{65535, 65535, 65535}, NormIdxL1, 65535},  // the nearest s / 3
                   {{65535, 0, 0}, NormIdxL2, 37837},
                   {{65535, 65535, 65535}, NormIdxL2, 65535}};
  for (const auto& c : c16) EXPECT_EQ(run(std::vector<Wyq16u>(c.c, c.c + 3), 1, c.norm)[0], c.want);
  // Unlike the integer forms, float L1 is the plain sum of magnitudes: -1, 2, -3 gives 6, while L2
  // still divides 14 by 3 before the root. A NaN passes through L1, but Inf skips one in the
  // second or third channel.
  struct C32 {
    Wyq32f c[3];
    int norm;
    float want;
  } const c32[] = {{{-1, 2, -3}, NormIdxInf, 3.0f},       {{-1, 2, -3}, NormIdxL1, 6.0f},
                   {{-1, 2, -3}, NormIdxL2, 2.1602468f},  {{3, 4, 0}, NormIdxL2, 2.8867512f},
                   {{-0.0f, -5, 5}, NormIdxInf, 5.0f},    {{NAN, 1, 2}, NormIdxL1, NAN},
                   {{1, NAN, 0.5f}, NormIdxInf, 1.0f},    {{1, 2, NAN}, NormIdxInf, 2.0f}};
  for (const auto& c : c32) {
    const float got = run(std::vector<Wyq32f>(c.c, c.c + 3), 1, c.norm)[0];
    // NaN compares unequal even to itself, so an expected NaN needs its own test.
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(got, c.want) << c.c[0] << " " << c.c[1] << " " << c.c[2] << " norm " << c.norm;
  }
}

TEST(GradientColorToGray, FloatAgainstModel) {
  Rng rng(5);
  for (int w : {1, 3, 8, 9, 31, 64, 67, 131}) {
    std::vector<Wyq32f> px(3 * size_t(w) * 2);
    for (auto& v : px) v = static_cast<float>(rng.unit() * 200.0 - 100.0);
    const auto inf = run(px, w, NormIdxInf, 4), l1 = run(px, w, NormIdxL1), l2 = run(px, w, NormIdxL2, 12);
    for (size_t x = 0; x < inf.size(); ++x) {
      const float a = std::fabs(px[3 * x]), b = std::fabs(px[3 * x + 1]), c = std::fabs(px[3 * x + 2]);
      const float* p = &px[3 * x];
      // The grouping is part of the expectation: float addition is not associative, and the
      // comparisons below are exact, so another order could differ in the last bit.
      const float m = ((p[0] * p[0] + p[1] * p[1]) + p[2] * p[2]) / 3.0f;
      EXPECT_EQ(inf[x], std::max(std::max(a, b), c));
      EXPECT_EQ(l1[x], (a + b) + c);
      EXPECT_EQ(l2[x], static_cast<float>(std::sqrt(static_cast<long double>(m)))) << w << " " << x;
    }
  }
}

TEST(GradientColorToGray, ChecksInOrder) {
  // The StatusOk cases really process pixels, so the buffers must cover them. The largest 8-bit
  // case reads up to byte 50 + 12 = 62 of 64.
  std::vector<Wyq8u> s8(64), d8(64);
  std::vector<Wyq16u> s16(64), d16(64);
  std::vector<Wyq32f> s32(64), d32(64);
  // The expected codes fix the order of checks: null pointer, size, least step, step alignment,
  // then norm. The same byte steps go to all three types, so one row can stop at different checks:
  // with steps 24 and 8, width 4 and norm 3, the 8u and 16u calls reach the norm, but 32f needs 48
  // source bytes and fails on the step.
  struct Case {
    int src, dst, w, h, norm;
    bool nullSrc, nullDst;
    StatusCode want8, want16, want32;
  } const cases[] = {
      {48, 16, 4, 2, 0, true, false, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {48, 16, 4, 2, 0, false, true, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {48, 16, 0, 2, 0, true, false, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {48, 16, 0, 2, 0, false, false, ErrSize, ErrSize, ErrSize},
      {48, 16, 4, 0, 0, false, false, ErrSize, ErrSize, ErrSize},
      // 3·W·size and W·size are the least steps.
      {12, 4, 4, 2, 0, false, false, StatusOk, ErrStep, ErrStep},
      {11, 4, 4, 2, 0, false, false, ErrStep, ErrStep, ErrStep},
      {12, 3, 4, 2, 0, false, false, ErrStep, ErrStep, ErrStep},
      {24, 8, 4, 2, 3, false, false, ErrBadArgument, ErrBadArgument, ErrStep},
      {25, 8, 4, 2, 0, false, false, StatusOk, ErrStepAlign, ErrStep},
      {48, 18, 4, 2, 0, false, false, StatusOk, StatusOk, ErrStepAlign},
      {50, 16, 4, 2, 0, false, false, StatusOk, StatusOk, ErrStepAlign},
      {49, 16, 4, 2, 3, false, false, ErrBadArgument, ErrStepAlign, ErrStepAlign},
      {48, 16, 4, 2, -1, false, false, ErrBadArgument, ErrBadArgument, ErrBadArgument},
      {48, 16, 4, 2, 2, false, false, StatusOk, StatusOk, StatusOk},
  };
  for (const Case& c : cases) {
    const Size2D roi{c.w, c.h};
    EXPECT_EQ(wyqiGradientColorToGray_8u_C3C1R(c.nullSrc ? nullptr : s8.data(), c.src, c.nullDst ? nullptr : d8.data(),
                                               c.dst, roi, c.norm), c.want8) << c.src << " " << c.dst;
    EXPECT_EQ(wyqiGradientColorToGray_16u_C3C1R(c.nullSrc ? nullptr : s16.data(), c.src, c.nullDst ? nullptr : d16.data(),
                                                c.dst, roi, c.norm), c.want16) << c.src << " " << c.dst;
    EXPECT_EQ(wyqiGradientColorToGray_32f_C3C1R(c.nullSrc ? nullptr : s32.data(), c.src, c.nullDst ? nullptr : d32.data(),
                                                c.dst, roi, c.norm), c.want32) << c.src << " " << c.dst;
  }
}

TEST(GradientColorToGray, BuildsAgree) {
  const int w = 300, h = 3;
  Rng rng(77);
  // The inputs are filled once, before the comparisons, and the callbacks only read them, so every
  // call works on the same samples.
  std::vector<Wyq16u> s16(3 * w * h);
  std::vector<Wyq32f> s32(3 * w * h);
  for (auto& v : s16) v = static_cast<Wyq16u>(rng.next());
  for (auto& v : s32) v = static_cast<float>(rng.unit() * 2e3 - 1e3);
  for (int norm : {0, 1, 2}) {
    // Rows are packed here: three 2-byte samples make a source step of 6 * w bytes, and the output
    // step is 2 * w. The 32f call doubles both.
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiGradientColorToGray_16u_C3C1R", w * h,
                            [&](GrayFn<Wyq16u> f, Wyq16u* out) { return f(s16.data(), 6 * w, out, 2 * w, {w, h}, norm); }));
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiGradientColorToGray_32f_C3C1R", w * h,
                            [&](GrayFn<Wyq32f> f, Wyq32f* out) { return f(s32.data(), 12 * w, out, 4 * w, {w, h}, norm); }));
  }
}

}  // namespace
}  // namespace wyq::test
