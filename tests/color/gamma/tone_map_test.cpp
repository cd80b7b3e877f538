// Tone mapping: the worked images of both forms, the degenerate white levels (negative: a warning with
// the destination untouched; zero or NaN: all zeros), products beyond the int32 range, zero source steps,
// widths across the vector paths against a reference, the checks and the agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;

namespace {

using Fn = decltype(&wyqiToneMapLinear_32f8u_C1R);

// Runs one form on a tightly packed image whose height follows from the value count, so src.size()
// must be a multiple of w. The 0xAB fill shows whether a call that returns a warning left the
// destination alone.
std::vector<Wyq8u> run(Fn f, const std::vector<float>& src, int w, StatusCode want = StatusOk) {
  const int h = int(src.size()) / w;
  std::vector<Wyq8u> out(src.size(), 0xAB);
  EXPECT_EQ(f(src.data(), w * 4, out.data(), w, {w, h}), want);
  return out;
}

// The factor is 255 / maximum and the product is truncated: with maximum 3 it is 85, so 1.5 gives
// 127.5 and is stored as 127. For 0.7 the rounded factor brings the product just under 255, hence
// 254 at the maximum itself. In the last row 255 / 1e-39 exceeds the float range, and zeros are
// expected.
TEST(ToneMap, LinearForm) {
  EXPECT_EQ(run(wyqiToneMapLinear_32f8u_C1R, {3.0f, 1.5f, 0.01f, -1.0f}, 4), (std::vector<Wyq8u>{255, 127, 0, 0}));
  EXPECT_EQ(run(wyqiToneMapLinear_32f8u_C1R, {0.7f, 0.0f}, 2), (std::vector<Wyq8u>{254, 0}));
  EXPECT_EQ(run(wyqiToneMapLinear_32f8u_C1R, {-1.0f, -2.0f}, 2, WarnNothingDone), (std::vector<Wyq8u>{0xAB, 0xAB}));
  EXPECT_EQ(run(wyqiToneMapLinear_32f8u_C1R, {0.0f, 0.0f, 0.0f}, 3), (std::vector<Wyq8u>{0, 0, 0}));
  EXPECT_EQ(run(wyqiToneMapLinear_32f8u_C1R, {1e-39f, -5.0f}, 2), (std::vector<Wyq8u>{0, 0}));
}

// White is twice the mean, so an image of ones has the factor 127.5 and gives 127. In the third
// row the sum is 64 and the factor 255 / 64; 1e9 then maps to about 3.98e9, past int32, and must
// still saturate to 255 while its negative partner gives 0.
TEST(ToneMap, MeanForm) {
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {1.0f, 1.0f, 1.0f}, 3), (std::vector<Wyq8u>{127, 127, 127}));
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {0.0f, 2.0f, 0.0f, 2.0f}, 2), (std::vector<Wyq8u>{0, 255, 0, 255}));
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {1e9f, 64.0f - 1e9f}, 2), (std::vector<Wyq8u>{255, 0}));
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {-1.0f, -3.0f}, 2, WarnNothingDone), (std::vector<Wyq8u>{0xAB, 0xAB}));
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {1.0f, -1.0f}, 2), (std::vector<Wyq8u>{0, 0}));
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {10.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 10)[0], 255);
  EXPECT_EQ(run(wyqiToneMapMean_32f8u_C1R, {3.0f, -1.0f}, 2)[1], 0);
}

// Widths 1 … 2·64 + 3 over three rows in sentinel canvases, against the definition.
TEST(ToneMap, EveryWidthAgainstReference) {
  for (int w = 1; w <= 131; ++w) {
    const int h = 3;
    std::vector<float> src(size_t(w) * h);
    fillUniform<float>(src.data(), src.size(), uint64_t(w), -0.5f, 4.0f);
    float mx = -3.4028235e38f;
    double sum = 0;
    for (float v : src) mx = std::max(mx, v), sum += v;
    // The roundings belong to the reference: the linear factor is a float division, while the
    // mean's factor is worked out in double and narrowed once at the end.
    const float cl = 255.0f / mx, cm = float(255.0 / (2 * (sum / (double(w) * h))));
    for (int form = 0; form < 2; ++form) {
      SentinelImage<Wyq8u> dst(w, h, 16, size_t(w % 7));
      const Fn f = form ? wyqiToneMapMean_32f8u_C1R : wyqiToneMapLinear_32f8u_C1R;
      ASSERT_EQ(f(src.data(), w * 4, dst.data(), dst.step(), {w, h}), StatusOk);
      EXPECT_TRUE(dst.intact());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const float v = src[size_t(y) * w + x] * (form ? cm : cl);
          // The negated test sends NaN to 0 together with the negatives, and the 255 test comes
          // before the conversion, so int(v) sees values in [0, 255) and truncates them.
          const int want = !(v >= 0) ? 0 : v >= 255.0f ? 255 : int(v);
          ASSERT_EQ(dst.row(y)[x], want) << form << " w " << w << " (" << x << ", " << y << ")";
        }
    }
  }
}

TEST(ToneMap, StepsAndChecks) {
  // A zero source step repeats the first row; a step of 6 bytes starts row y at floor(6y / 4) elements.
  const float src[4] = {1.0f, 0.5f, 0.25f, 0.125f};
  Wyq8u out[6];
  // All three rows read {1, 0.5}, so the maximum is 1 and each output row is 255, 127.
  ASSERT_EQ(wyqiToneMapLinear_32f8u_C1R(src, 0, out, 2, {2, 3}), StatusOk);
  EXPECT_EQ(0, std::memcmp(out, (const Wyq8u[]){255, 127, 255, 127, 255, 127}, 6));
  ASSERT_EQ(wyqiToneMapLinear_32f8u_C1R(src, 6, out, 1, {1, 3}), StatusOk);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 127);  // element 1
  EXPECT_EQ(out[2], 31);  // element 3 (12 / 4): 0.125
  for (Fn f : {wyqiToneMapLinear_32f8u_C1R, wyqiToneMapMean_32f8u_C1R}) {
    EXPECT_EQ(f(src, 4, nullptr, 1, {1, 1}), ErrNullPointer);
    // Both the pointer and the width are bad here; the expected code fixes that the pointer check
    // comes before the size check.
    EXPECT_EQ(f(nullptr, 4, out, 1, {0, 1}), ErrNullPointer);
    EXPECT_EQ(f(src, 4, out, 1, {0, 1}), ErrSize);
    EXPECT_EQ(f(src, 4, out, 1, {1, 0}), ErrSize);
  }
}

TEST(ToneMap, BuildsAgree) {
  const int w = 77, h = 4;
  std::vector<float> src(size_t(w) * h);
  fillUniform<float>(src.data(), src.size(), 8, -1.0f, 9.0f);
  // Source and geometry are captured by the lambda, so whichever function it is handed works on
  // the same input and differs in the output buffer alone.
  for (const char* name : {"wyqiToneMapLinear_32f8u_C1R", "wyqiToneMapMean_32f8u_C1R"})
    EXPECT_TRUE(buildsAgree("wyqcolor", name, src.size(), [&](Fn f, Wyq8u* out) {
      return f(src.data(), w * 4, out, w, {w, h});
    }));
}

}  // namespace
