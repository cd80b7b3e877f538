// RGB to PhotoYCC and back against references from the definitions: exact integers with floor divisions
// for 8u, the single-precision operations in their order for 16u, 16s and 32f. Every pixel takes the
// per-pixel form whatever its column (RGB (0, 0, 74) gives Y = 5 in a row of any width); all 2^24 inputs
// for 8u in both layouts and directions; region sweeps; worked values; checks; the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "color/model/all_inputs.h"
#include "color/model/color_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

// Rounds the quotient toward negative infinity, where plain / rounds toward zero; b must be
// positive. floorDiv(-135, 1024) is -((135 + 1023) / 1024) = -1, while -135 / 1024 would be 0. The
// chroma terms below go negative, so the difference shows in their results.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Limits before converting, because converting a double outside the range of T is undefined. A NaN
// would pass both comparisons, so v has to be a number; the 16-bit callers start from integers and
// meet this.
template <class T>
T clampTo(double v, double lo, double hi) {
  return T(v < lo ? lo : v > hi ? hi : v);
}

// The two floors in each line cannot be merged. For (0, 0, 74), w = 138158, floor(w / 1024) = 134
// and 134 * 2921 / 65536 gives Y = 5; a single division by 2^26 would give 6. The third channel
// needs floors on negatives: -138158 / 1024 becomes -135, then -5, so 132. No limit is needed: the
// channels stay within 0..181, 57..254 and 41..232.
void fwd8(const Wyq8u* p, Wyq8u* q) {
  const int64_t r = p[0], g = p[1], b = p[2];
  const int64_t w = 4898 * r + 9617 * g + 1867 * b;
  q[0] = Wyq8u(floorDiv(floorDiv(w, 1024) * 2921, 65536));
  q[1] = Wyq8u(floorDiv(floorDiv(16384 * b - w, 1024) * 1789, 65536) + 156);
  q[2] = Wyq8u(floorDiv(floorDiv(16384 * r - w, 1024) * 2178, 65536) + 137);
}
// The subtracted constants are the chroma offsets already multiplied in: 1022020 = 7460 * 137 and
// 1417104 = 9084 * 156. R and B are at scale 4096.
void inv8(const Wyq8u* p, Wyq8u* q) {
  const int64_t y = 5564 * int64_t(p[0]), c1 = p[1], c2 = p[2];
  auto lim = [](int64_t v) { return Wyq8u(v > 255 ? 255 : v < 0 ? 0 : v); };
  q[0] = lim(floorDiv(y + 7460 * c2 - 1022020, 4096));
  q[2] = lim(floorDiv(y + 9084 * c1 - 1417104, 4096));
  // G works at scale 65536: 16 * y lifts the luma term, and each chroma term is floored to scale
  // 16 before its weight. For (0, 0, 0) the floors are -5536 and -3993, so 794 * 5536 + 2084 *
  // 3993 = 12716996 and G = 194.
  q[1] = lim(floorDiv(16 * y - 794 * floorDiv(9084 * c1 - 1417104, 256) - 2084 * floorDiv(7460 * c2 - 1022020, 256), 65536));
}

// One operation per statement fixes where each single-precision rounding falls, with the offset
// added right after the first product. The chroma results stay inside 0..65535 for every input, so
// truncation needs no limit.
void fwd16u(const Wyq16u* p, Wyq16u* q) {
  const float r = p[0], g = p[1], b = p[2];
  float t;
  t = 0.213267f * r; t = t + 0.49999f; t = t + 0.418688f * g; t = t + 0.0813124f * b;
  q[0] = Wyq16u(std::trunc(t));
  t = -0.130621f * r; t = t + 40092.5f; t = t - 0.256437f * g; t = t + 0.387058f * b;
  q[1] = Wyq16u(std::trunc(t));
  t = 0.372876f * r; t = t + 35209.5f; t = t - 0.312237f * g; t = t - 0.0606389f * b;
  q[2] = Wyq16u(std::trunc(t));
}
void fwd16s(const Wyq16s* p, Wyq16s* q) {
  const float r = float(p[0] + 32768), g = float(p[1] + 32768), b = float(p[2] + 32768);
  const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
  q[0] = Wyq16s(int(std::trunc(yp * 0.7132668f + 0.49999f)) - 32768);
  q[1] = Wyq16s(int(std::trunc((b - yp) * 0.4368627f + 40092.5f)) - 32768);
  q[2] = Wyq16s(int(std::trunc((r - yp) * 0.5319216f + 35209.5f)) - 32768);
}
// The rounding term sits in l, so all three channels share it. The G weights are products of the
// others: 0.4302726 is 0.194 * 2.2179 and 0.92714345 is 0.509 * 1.8215.
void inv16u(const Wyq16u* p, Wyq16u* q) {
  const float l = float(p[0]) * 1.3584f + 0.49999f;
  const float d1 = float(int(p[1]) - 40092), d2 = float(int(p[2]) - 35209);
  q[0] = clampTo<Wyq16u>(std::trunc(1.8215f * d2 + l), 0, 65535);
  q[1] = clampTo<Wyq16u>(std::trunc((l - 0.4302726f * d1) - 0.92714345f * d2), 0, 65535);
  q[2] = clampTo<Wyq16u>(std::trunc(l + 2.2179f * d1), 0, 65535);
}
// Unlike inv16u, nothing is added before truncation, and G weights the already scaled b and e. For
// (0, 0, 0), l + e is about 40065.77, so R = 40065 - 32768 = 7297.
void inv16s(const Wyq16s* p, Wyq16s* q) {
  const float l = float(p[0] + 32768) * 1.3584f;
  const float b = float(p[1] + 32768 - 40092) * 2.2179f, e = float(p[2] + 32768 - 35209) * 1.8215f;
  auto code = [](float v) { return clampTo<Wyq16s>(std::trunc(double(v)) - 32768, -32768, 32767); };
  q[0] = code(l + e);
  q[1] = code((l - 0.194f * b) - 0.509f * e);
  q[2] = code(l + b);
}
// p and q must not overlap: p[0] is read again after q[0] is written.
void fwd32(const float* p, float* q) {
  const float yp = (0.299f * p[0] + 0.587f * p[1]) + 0.114f * p[2];
  q[0] = yp * 0.7132668f;
  q[1] = (p[2] - yp) * 0.4368627f + 0.6117647f;
  q[2] = (p[0] - yp) * 0.53192f + 0.5372549f;
}
// The offsets are 156 / 255 and 137 / 255. All sums are formed before q is written. A NaN luma
// reaches every channel, a NaN in p[1] only G and B.
void inv32(const float* p, float* q) {
  const float l = p[0] * 1.3584f, b = (p[1] - 0.6117647f) * 2.2179f, e = (p[2] - 0.5372549f) * 1.8215f;
  const float v[3] = {l + e, (l - 0.194f * b) - 0.509f * e, l + b};
  for (int k = 0; k < 3; ++k) q[k] = std::isnan(v[k]) ? v[k] : v[k] < 0 ? 0.0f : v[k] > 1 ? 1.0f : v[k];
}

// Expands to two statements without a final semicolon, so it needs braces under an if or a loop.
#define WYQ_YCC_SWEEP(NAME, T, REF)                                                                             \
  sweep<T, T>(#NAME "_C3R", 3, 3, fillColor<T>, REF,                                                          \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_C3R(s, ss, d, ds, r); }); \
  sweep<T, T>(#NAME "_AC4R", 4, 4, fillColor<T>, REF,                                                         \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_AC4R(s, ss, d, ds, r); })

TEST(ColorYCC, Regions) {
  WYQ_YCC_SWEEP(wyqiRGBToYCC_8u, Wyq8u, fwd8);
  WYQ_YCC_SWEEP(wyqiYCCToRGB_8u, Wyq8u, inv8);
  WYQ_YCC_SWEEP(wyqiRGBToYCC_16u, Wyq16u, fwd16u);
  WYQ_YCC_SWEEP(wyqiYCCToRGB_16u, Wyq16u, inv16u);
  WYQ_YCC_SWEEP(wyqiRGBToYCC_16s, Wyq16s, fwd16s);
  WYQ_YCC_SWEEP(wyqiYCCToRGB_16s, Wyq16s, inv16s);
  WYQ_YCC_SWEEP(wyqiRGBToYCC_32f, Wyq32f, fwd32);
  WYQ_YCC_SWEEP(wyqiYCCToRGB_32f, Wyq32f, inv32);
}

TEST(ColorYCC, AllInputs8u) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  EXPECT_TRUE(allInputsMatch(3, wyqiRGBToYCC_8u_C3R, fwd8));
  EXPECT_TRUE(allInputsMatch(4, wyqiRGBToYCC_8u_AC4R, fwd8));
  EXPECT_TRUE(allInputsMatch(3, wyqiYCCToRGB_8u_C3R, inv8));
  EXPECT_TRUE(allInputsMatch(4, wyqiYCCToRGB_8u_AC4R, inv8));
}

// One pixel repeated over a row of `w`, every copy must give `want`.
template <class T, class F>
void expectRow(F f, std::vector<T> px, std::vector<T> want, int w, const char* what) {
  std::vector<T> src, dst(size_t(w) * 3);
  for (int i = 0; i < w; ++i) src.insert(src.end(), px.begin(), px.end());
  // Steps are in bytes. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(f(src.data(), w * 3 * int(sizeof(T)), dst.data(), w * 3 * int(sizeof(T)), {w, 1}), StatusOk);
  for (int i = 0; i < w; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dst[size_t(i) * 3 + k], want[k]) << what << " width " << w << " pixel " << i;
}

TEST(ColorYCC, WorkedValues) {
  for (int w : {1, 3, 4, 7, 8, 9, 17}) {
    // A grouped form would give Y = 6 at the first eight positions of a wider row.
    expectRow<Wyq8u>(wyqiRGBToYCC_8u_C3R, {0, 0, 74}, {5, 184, 132}, w, "8u (0,0,74)");
    expectRow<Wyq8u>(wyqiRGBToYCC_8u_C3R, {0, 0, 0}, {0, 156, 137}, w, "8u black");
    expectRow<Wyq8u>(wyqiRGBToYCC_8u_C3R, {255, 255, 255}, {181, 156, 137}, w, "8u white");
    expectRow<Wyq8u>(wyqiYCCToRGB_8u_C3R, {181, 156, 137}, {245, 245, 245}, w, "8u inverse white");
    expectRow<Wyq8u>(wyqiYCCToRGB_8u_C3R, {0, 0, 0}, {0, 194, 0}, w, "8u inverse zero");
    expectRow<Wyq8u>(wyqiYCCToRGB_8u_C3R, {1, 0, 139}, {5, 66, 0}, w, "8u inverse (1,0,139)");
    expectRow<Wyq16u>(wyqiRGBToYCC_16u_C3R, {0, 0, 0}, {0, 40092, 35209}, w, "16u black");
    expectRow<Wyq16u>(wyqiRGBToYCC_16u_C3R, {65535, 65535, 65535}, {46744, 40092, 35209}, w, "16u white");
    Wyq16u y16[3];
    const Wyq16u in16[3] = {58377, 34908, 29984};
    fwd16u(in16, y16);
    // Pins the reference itself, not just its agreement with the library. The sum is about
    // 29504.02 here, but about 29503.99 with the weights of fwd16s, which truncates to 29503.
    EXPECT_EQ(y16[0], 29504);
    expectRow<Wyq16u>(wyqiRGBToYCC_16u_C3R, {58377, 34908, 29984}, {y16[0], y16[1], y16[2]}, w, "16u single form");
    expectRow<Wyq16u>(wyqiYCCToRGB_16u_C3R, {46745, 40092, 35209}, {63498, 63498, 63498}, w, "16u inverse");
    Wyq16u r16[3];
    const Wyq16u c16[3] = {35135, 9295, 9847};
    inv16u(c16, r16);
    // The sum is about 1531.001, while floats near l = 47727.88 lie 1/256 apart, so a rounding in
    // another place can drop R to 1530.
    EXPECT_EQ(r16[0], 1531);
    expectRow<Wyq16u>(wyqiYCCToRGB_16u_C3R, {35135, 9295, 9847}, {r16[0], r16[1], r16[2]}, w, "16u inverse single");
    expectRow<Wyq16s>(wyqiRGBToYCC_16s_C3R, {0, 0, 0}, {-9396, 7324, 2441}, w, "16s zero");
    expectRow<Wyq16s>(wyqiRGBToYCC_16s_C3R, {-32768, -32768, -32768}, {-32768, 7324, 2441}, w, "16s black");
    Wyq16s s16[3];
    const Wyq16s i16[3] = {31765, -19081, 18358};
    fwd16s(i16, s16);
    // Another value at the edge: luma is 33158, scaled and offset about 23651.0005, and 23651 -
    // 32768 = -9117.
    EXPECT_EQ(s16[0], -9117);
    expectRow<Wyq16s>(wyqiRGBToYCC_16s_C3R, {31765, -19081, 18358}, {s16[0], s16[1], s16[2]}, w, "16s single");
    expectRow<Wyq16s>(wyqiYCCToRGB_16s_C3R, {-32768, 7324, 2441}, {-32768, -32768, -32768}, w, "16s inverse black");
    expectRow<Wyq16s>(wyqiYCCToRGB_16s_C3R, {0, 0, 0}, {7297, 17158, -4500}, w, "16s inverse zero");
  }
  // 32f: the chroma offsets give black; limits at 0 and 1; NaN stays; the forward does not clamp.
  const float in[9] = {0, 0.6117647f, 0.5372549f, 1, 1, 1, NAN, 0.5f, 0.5f};
  float out[9];
  ASSERT_EQ(wyqiYCCToRGB_32f_C3R(in, 36, out, 36, {3, 1}), StatusOk);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], 0.0f) << k;
  EXPECT_EQ(out[3], 1.0f);  // R and B above 1
  EXPECT_EQ(out[5], 1.0f);
  // G of (1, 1, 1) is about 1.3584 - 0.167 - 0.429 = 0.762, so it passes unlimited between two
  // limited channels.
  EXPECT_TRUE(out[4] > 0.0f && out[4] < 1.0f);
  for (int k = 6; k < 9; ++k) EXPECT_TRUE(std::isnan(out[k])) << k;
  const float two[3] = {2, 2, 2};
  ASSERT_EQ(wyqiRGBToYCC_32f_C3R(two, 12, out, 12, {1, 1}), StatusOk);
  EXPECT_GT(out[0], 1.0f);
}

TEST(ColorYCC, Checks) {
  Wyq8u img[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The size is zero as well, so this also fixes the order: null pointers are reported before
  // sizes.
  EXPECT_EQ(wyqiRGBToYCC_8u_C3R(nullptr, 3, img, 3, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiYCCToRGB_16u_AC4R(reinterpret_cast<Wyq16u*>(img), 8, nullptr, 8, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToYCC_32f_AC4R(reinterpret_cast<float*>(img), 16, reinterpret_cast<float*>(img), 16, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiYCCToRGB_16s_C3R(reinterpret_cast<Wyq16s*>(img), 6, reinterpret_cast<Wyq16s*>(img), 6, {1, 0}), ErrSize);
  // Source and destination were the same buffer in the size checks, so a rejected call must not
  // have written.
  EXPECT_EQ(img[0], 1);
  // A 16u source step of 7 bytes advances 6.
  Wyq16u src[6] = {100, 200, 300, 400, 500, 600}, dst[6] = {}, want[6];
  ASSERT_EQ(wyqiRGBToYCC_16u_C3R(src, 7, dst, 7, {1, 2}), StatusOk);
  fwd16u(src, want);
  fwd16u(src + 3, want + 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}

// A width of 31 is no multiple of a power of two, so block loops leave a remainder. The 32f forms
// get their own input, since random bytes read as floats would include NaN and huge values.
TEST(ColorYCC, BuildsAgree) {
  const int w = 31, h = 3;
  std::vector<uint8_t> bytes(size_t(w) * h * 16);
  fillRandom(bytes.data(), bytes.size(), 8);
  std::vector<float> fl(size_t(w) * h * 4);
  fillColor(fl.data(), fl.size(), 2);
// The element count includes the channels. decltype(&NAME) gives f the exact signature of the
// function under test.
#define WYQ_AGREE(NAME, T, CH, SRC)                                                                          \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * CH, [&](decltype(&NAME) f, T* out) {             \
    return f(reinterpret_cast<const T*>(SRC.data()), w * CH * int(sizeof(T)), out, w * CH * int(sizeof(T)), {w, h}); \
  }))
#define WYQ_AGREE_DIR(N, T, SRC) WYQ_AGREE(N##_C3R, T, 3, SRC); WYQ_AGREE(N##_AC4R, T, 4, SRC)
  WYQ_AGREE_DIR(wyqiRGBToYCC_8u, Wyq8u, bytes);
  WYQ_AGREE_DIR(wyqiYCCToRGB_8u, Wyq8u, bytes);
  WYQ_AGREE_DIR(wyqiRGBToYCC_16u, Wyq16u, bytes);
  WYQ_AGREE_DIR(wyqiYCCToRGB_16u, Wyq16u, bytes);
  WYQ_AGREE_DIR(wyqiRGBToYCC_16s, Wyq16s, bytes);
  WYQ_AGREE_DIR(wyqiYCCToRGB_16s, Wyq16s, bytes);
  WYQ_AGREE_DIR(wyqiRGBToYCC_32f, Wyq32f, fl);
  WYQ_AGREE_DIR(wyqiYCCToRGB_32f, Wyq32f, fl);
#undef WYQ_AGREE_DIR
#undef WYQ_AGREE
}

}  // namespace
