// The exact distance transform against brute force: the float of the exact integer squared distance to
// the nearest 0 pixel, rooted in single precision (correctly rounded, as the row square root is).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Compares each pixel with every zero pixel, so the time grows with their product; large cases
// below keep the zeros few.
std::vector<float> brute(const std::vector<Wyq8u>& src, int w, int h) {
  std::vector<int> zx, zy;
  for (int i = 0; i < w * h; ++i)
    if (!src[i]) zx.push_back(i % w), zy.push_back(i / w);
  std::vector<float> out(w * h);
  for (int i = 0; i < w * h; ++i) {
    // -1 marks "no zero pixel seen", since 0 is a real squared distance. The squares are summed in
    // 64 bits and stay exact.
    int64_t best = -1;
    for (size_t k = 0; k < zx.size(); ++k) {
      const int64_t dx = i % w - zx[k], dy = i / w - zy[k], d = dx * dx + dy * dy;
      if (best < 0 || d < best) best = d;
    }
    // The volatile store forces the square into single precision before the root, even where the
    // compiler evaluates floats more precisely. Squares above 2^24 may be rounded here, as a float
    // no longer holds every integer. An image without zeros takes the root of the largest float.
    volatile float sq = best < 0 ? std::numeric_limits<float>::max() : static_cast<float>(best);
    out[i] = std::sqrt(static_cast<float>(sq));
  }
  return out;
}

// Asks for the buffer size with the same region as the transform and allocates just that, so a
// size that is too small shows as a damaged sentinel. The offset applies to the work buffer alone.
std::vector<float> run(const std::vector<Wyq8u>& src, int w, int h, size_t off = 0) {
  SentinelImage<Wyq8u> s(w, h, 3);
  SentinelImage<Wyq32f> d(w, h, 8);
  for (int y = 0; y < h; ++y) std::memcpy(s.row(y), &src[y * w], w);
  int32_t n = 0;
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({w, h}, &n), StatusOk);
  SentinelBuffer<Wyq8u> buf(n, off);
  EXPECT_EQ(wyqiTrueDistanceTransform_8u32f_C1R(s.data(), s.step(), d.data(), d.step(), {w, h}, buf.data()), StatusOk);
  EXPECT_TRUE(s.intact());
  EXPECT_TRUE(d.intact());
  EXPECT_TRUE(buf.intact());
  std::vector<float> out(w * h);
  for (int y = 0; y < h; ++y) std::memcpy(&out[y * w], d.row(y), 4 * w);
  return out;
}

TEST(TrueDistanceTransform, RandomImagesMatchBruteForce) {
  Rng rng(3);
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 13}, std::pair{13, 1}, std::pair{2, 2}, std::pair{7, 5},
                      std::pair{33, 17}, std::pair{131, 4}, std::pair{20, 40}})
    for (int density : {0, 2, 20, 100}) {
      std::vector<Wyq8u> src(w * h);
      // Density is in percent: 0 gives no zero pixel, 100 makes all pixels zero until column 1 is
      // overwritten below.
      for (auto& v : src) v = rng.below(100) < static_cast<uint64_t>(density) ? 0 : static_cast<Wyq8u>(1 + rng.below(255));
      // A column without 0 pixels among columns that have them.
      if (w > 2) for (int y = 0; y < h; ++y) src[y * w + 1] = 9;
      const std::vector<float> got = run(src, w, h, rng.below(16)), want = brute(src, w, h);
      // Compares bytes, so even a last-bit difference or a negative zero fails.
      ASSERT_EQ(std::memcmp(got.data(), want.data(), 4 * got.size()), 0) << w << "x" << h << " density " << density;
    }
}

TEST(TrueDistanceTransform, WorkedCasesAndChecks) {
  const float none = std::sqrt(std::numeric_limits<float>::max());
  EXPECT_EQ(run({0}, 1, 1)[0], 0.0f);
  EXPECT_EQ(run({5}, 1, 1)[0], none);
  // Floats just below 2^64 are about 1.1e12 apart, so the tolerance spans roughly nine of them.
  EXPECT_NEAR(none, 1.8446743e19f, 1e13f);
  EXPECT_EQ(run(std::vector<Wyq8u>(12, 0), 4, 3), std::vector<float>(12, 0.0f));
  EXPECT_EQ(run(std::vector<Wyq8u>(12, 7), 4, 3), std::vector<float>(12, none));
  int32_t n = 0;
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({5, 3}, &n), StatusOk);
  EXPECT_EQ(n, 500);
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({1, 1}, &n), StatusOk);
  EXPECT_EQ(n, 292);
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({0, 1}, &n), ErrSize);
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({1, 0}, &n), ErrSize);
  EXPECT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({INT32_MAX, 1}, &n), ErrSizeOverflow);
  Wyq8u s[16] = {};
  Wyq32f d[16] = {};
  Wyq8u buf[512];
  auto f = wyqiTrueDistanceTransform_8u32f_C1R;
  EXPECT_EQ(f(s, 4, d, 16, {4, 4}, nullptr), ErrNullPointer);
  // Width 0 and both short steps are wrong together, and the size must be reported first.
  EXPECT_EQ(f(s, 3, d, 15, {0, 4}, buf), ErrSize);
  EXPECT_EQ(f(s, 3, d, 15, {4, 4}, buf), ErrStep);
  EXPECT_EQ(f(s, 4, d, 15, {4, 4}, buf), ErrStep);
  // 18 bytes hold four floats but are no multiple of 4. Two rows keep the described area within
  // the 64 bytes of d.
  EXPECT_EQ(f(s, 4, d, 18, {4, 2}, buf), ErrStepAlign);
  // None of the rejected calls may have written to the destination.
  for (float v : d) EXPECT_EQ(v, 0.0f);
}

// Columns a register at a time and the remaining ones singly: every width from 1 to 3 x 8 + 1, packed
// source and destination against a no-access page on either side; and 4096 rows (the last height the
// lanes take) beside 4097 (all columns singly), where the squares pass 2^24.
TEST(TrueDistanceTransform, ColumnsAtEveryWidthAgainstGuardPages) {
  Rng rng(41);
  // A failed ASSERT leaves this lambda only, so the loops go on with the next case.
  auto check = [&](int w, int h, int density, Guard side) {
    std::vector<Wyq8u> img(static_cast<size_t>(w) * h);
    // Density counts per thousand here, not per hundred as in the random test above.
    for (auto& v : img) v = static_cast<int>(rng.below(1000)) < density ? 0 : static_cast<Wyq8u>(1 + rng.below(255));
    GuardedBuffer<Wyq8u> s(img.size(), side);
    GuardedBuffer<Wyq32f> d(img.size(), side);
    std::memcpy(s.data(), img.data(), img.size());
    int32_t n = 0;
    ASSERT_EQ(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R({w, h}, &n), StatusOk);
    // The work buffer is guarded as well and has exactly the reported size, so overrunning it
    // faults.
    GuardedBuffer<Wyq8u> buf(n, side);
    ASSERT_EQ(wyqiTrueDistanceTransform_8u32f_C1R(s.data(), w, d.data(), 4 * w, {w, h}, buf.data()), StatusOk);
    const std::vector<float> want = brute(img, w, h);
    ASSERT_EQ(std::memcmp(d.data(), want.data(), 4 * want.size()), 0) << w << "x" << h << " density " << density;
  };
  for (int w = 1; w <= 25; ++w)
    for (int h : {1, 2, 3, 9})
      for (int density : {0, 100, 600})
        for (Guard side : {Guard::Before, Guard::After}) check(w, h, density, side);
  // About 110 of the 36864 pixels are zero, which keeps the brute force near four million
  // comparisons.
  for (int h : {4096, 4097}) check(9, h, 3, Guard::After);
}

TEST(TrueDistanceTransform, LargeImageWithFewZeros) {
  const std::string code = WYQ_TEST_CODE;
  if (code != "j8" && code != "r8") GTEST_SKIP() << "large images run in the AVX2 builds";
  const int w = 1920, h = 1080;
  Rng rng(11);
  std::vector<Wyq8u> src(w * h, 1);
  // Positions may repeat, so there are at most 36 zeros; brute then makes up to 75 million
  // comparisons.
  for (int i = 0; i < 36; ++i) src[rng.below(w * h)] = 0;
  const std::vector<float> got = run(src, w, h, 5), want = brute(src, w, h);
  EXPECT_EQ(std::memcmp(got.data(), want.data(), 4 * got.size()), 0);
}

TEST(TrueDistanceTransform, BuildsAgree) {
  Rng rng(12);
  const int w = 53, h = 29;
  std::vector<Wyq8u> src(w * h);
  for (auto& v : src) v = rng.below(30) ? 1 : 0;
  // 2996 bytes, fixed by hand for 53 x 29: it must be no less than the size query returns, so
  // changing w or h means changing it too.
  std::vector<Wyq8u> buf(52 * 56 + 84);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiTrueDistanceTransform_8u32f_C1R", src.size(),
                          [&](decltype(&wyqiTrueDistanceTransform_8u32f_C1R) f, Wyq32f* out) {
                            return f(src.data(), w, out, 4 * w, {w, h}, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
