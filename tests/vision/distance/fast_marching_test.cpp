// Fast marching: the worked values, rows and columns (integer distances), the band form, the checks, and
// the distance within 0.5 pixel plus 3 % of the exact Euclidean distance on a large image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

std::vector<float> runFm(const std::vector<Wyq8u>& src, int w, int h, float radius, size_t off = 0) {
  SentinelImage<Wyq8u> s(w, h, 3);
  SentinelImage<Wyq32f> d(w, h, 8);
  for (int y = 0; y < h; ++y) std::memcpy(s.row(y), &src[y * w], w);
  int32_t n = 0;
  EXPECT_EQ(wyqiFastMarchingGetBufferSize_8u32f_C1R({w, h}, &n), StatusOk);
  SentinelBuffer<Wyq8u> buf(n, off);
  EXPECT_EQ(wyqiFastMarching_8u32f_C1R(s.data(), s.step(), d.data(), d.step(), {w, h}, radius, buf.data()), StatusOk);
  EXPECT_TRUE(s.intact());
  EXPECT_TRUE(d.intact());
  EXPECT_TRUE(buf.intact());
  std::vector<float> out(w * h);
  for (int y = 0; y < h; ++y) std::memcpy(&out[y * w], d.row(y), 4 * w);
  return out;
}

TEST(FastMarching, WorkedValues) {
  // One non-zero pixel among zero pixels; one zero pixel in a non-zero field.
  std::vector<Wyq8u> one(25, 0);
  one[12] = 1;
  EXPECT_EQ(runFm(one, 5, 5, 0)[12], 0.70710677f);
  std::vector<Wyq8u> field(81, 1);
  field[40] = 0;
  const auto f = runFm(field, 9, 9, 0, 7);
  EXPECT_EQ(f[40], 0.0f);
  for (int i : {31, 39, 41, 49}) EXPECT_EQ(f[i], 1.0f);
  for (int i : {30, 32, 48, 50}) EXPECT_EQ(f[i], 1.7071068f);
  // All zero: 0 in both forms.
  for (float r : {0.0f, 2.0f}) EXPECT_EQ(runFm(std::vector<Wyq8u>(12, 0), 4, 3, r), std::vector<float>(12, 0.0f));
  // No zero pixel: 999999 or more.
  for (float v : runFm(std::vector<Wyq8u>(12, 5), 4, 3, 0)) EXPECT_GE(v, 999999.0f);
  // One row and one column: integer distances, 999999 plus the position without a zero pixel.
  EXPECT_EQ(runFm({1, 1, 0, 1, 1, 1}, 6, 1, 0), (std::vector<float>{2, 1, 0, 1, 2, 3}));
  EXPECT_EQ(runFm({1, 1, 1}, 3, 1, 0), (std::vector<float>{999999, 1000000, 1000001}));
  EXPECT_EQ(runFm({1, 0, 1, 1, 1}, 1, 5, 0), (std::vector<float>{1, 0, 1, 2, 3}));
  EXPECT_EQ(runFm({1, 1, 1}, 1, 3, 0), (std::vector<float>{999999, 1000000, 1000001}));
  // The band at radius 1.5: columns 0..k-1 non-zero, the others zero: -1e-10, -1, then 0.
  const int w = 8, h = 4, k = 3;
  std::vector<Wyq8u> band(w * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < k; ++x) band[y * w + x] = 1;
  for (float r : {1.5f, NAN}) {
    const auto b = runFm(band, w, h, r);
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(b[y * w + k], -1e-10f);
      EXPECT_EQ(b[y * w + k + 1], std::isnan(r) ? 0.0f : -1.0f);
      for (int x = k + 2; x < w; ++x) EXPECT_EQ(b[y * w + x], 0.0f);
      for (int x = 0; x < k; ++x) EXPECT_EQ(b[y * w + x], float(k - x)) << x;
    }
  }
}

TEST(FastMarching, ChecksAndSize) {
  Wyq8u s[16] = {};
  Wyq32f d[16] = {};
  Wyq8u buf[4096];
  auto f = wyqiFastMarching_8u32f_C1R;
  EXPECT_EQ(f(s, 4, d, 16, {4, 4}, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(f(s, 4, d, 16, {0, 4}, 0, buf), ErrSize);
  EXPECT_EQ(f(s, 3, d, 16, {4, 4}, 0, buf), ErrStep);
  EXPECT_EQ(f(s, 4, d, 15, {4, 4}, 0, buf), ErrStep);
  EXPECT_EQ(f(s, 4, d, 18, {4, 2}, 0, buf), ErrStepAlign);
  EXPECT_EQ(f(s, 4, d, 16, {4, 4}, -1, buf), ErrBadArgument);
  for (float v : d) EXPECT_EQ(v, 0.0f);
  int32_t n = 0;
  EXPECT_EQ(wyqiFastMarchingGetBufferSize_8u32f_C1R({33, 5}, &n), StatusOk);
  EXPECT_EQ(n, 39 * 69 + 40);
  EXPECT_EQ(wyqiFastMarchingGetBufferSize_8u32f_C1R({1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFastMarchingGetBufferSize_8u32f_C1R({1, 0}, &n), ErrSize);
  EXPECT_EQ(wyqiFastMarchingGetBufferSize_8u32f_C1R({60000, 60000}, &n), ErrSizeOverflow);
}

// The fixed point of the upwind scheme, by plain repetition: every non-zero pixel takes E of its smaller
// vertical and its smaller horizontal neighbour (one-sided where a side is missing), until nothing moves.
std::vector<float> fixedPoint(const std::vector<Wyq8u>& src, int w, int h) {
  std::vector<float> u(w * h);
  for (int i = 0; i < w * h; ++i) u[i] = src[i] ? 3e38f : 0.0f;
  auto E = [](float a, float b) {
    const float d = a - b;
    if (std::fabs(d) >= 1.0f) return std::min(a, b) + 1.0f;
    volatile float t = 2.0f - d * d;
    return ((a + b) + std::sqrt(static_cast<float>(t))) * 0.5f;
  };
  for (bool moved = true; moved;) {
    moved = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!src[y * w + x]) continue;
        const float inf = 3e38f;
        const float v = std::min(y > 0 ? u[(y - 1) * w + x] : inf, y + 1 < h ? u[(y + 1) * w + x] : inf);
        const float hh = std::min(x > 0 ? u[y * w + x - 1] : inf, x + 1 < w ? u[y * w + x + 1] : inf);
        const float c = v >= inf ? hh + 1.0f : hh >= inf ? v + 1.0f : E(v, hh);
        if (c < u[y * w + x]) u[y * w + x] = c, moved = true;
      }
  }
  return u;
}

// Equal to the scheme's fixed point, and within 0.5 pixel plus 3 % of the exact distance. 0.3 pixel plus
// 1.5 % cannot hold: the defined first-order upwinding errs most along the diagonals off the zero set's
// corners, by 0.51 pixel at (3, 3) from a lone zero pixel (4.75515 against 4.24264, 0.3 + 5 %), its
// error growing with the log of the distance (1.92 pixel at 424). Random shapes, the large image in the
// AVX2 builds.
void nearExact(int w, int h, int blobs, uint64_t seed) {
  Rng rng(seed);
  std::vector<Wyq8u> src(w * h, 1);
  std::vector<int> zx, zy;
  for (int b = 0; b < blobs; ++b) {
    const int cx = static_cast<int>(rng.below(w)), cy = static_cast<int>(rng.below(h)), r = 1 + static_cast<int>(rng.below(4));
    for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
      for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) src[y * w + x] = 0;
  }
  for (int i = 0; i < w * h; ++i)
    if (!src[i]) zx.push_back(i % w), zy.push_back(i / w);
  const auto got = runFm(src, w, h, 0, 9);
  if (w * h < 100000) EXPECT_EQ(got, fixedPoint(src, w, h)) << w << "x" << h;
  for (int i = 0; i < w * h; i += (w * h > 100000 ? 97 : 1)) {
    double best = 1e30;
    for (size_t k = 0; k < zx.size(); ++k) best = std::min(best, std::hypot(i % w - zx[k], i / w - zy[k]));
    ASSERT_NEAR(got[i], best, 0.5 + 0.03 * best) << w << "x" << h << " at " << i;
  }
}

TEST(FastMarching, CloseToTheExactDistance) {
  nearExact(37, 23, 3, 1);
  nearExact(70, 9, 2, 2);
  const std::string code = WYQ_TEST_CODE;
  if (code == "j8" || code == "r8") nearExact(1920, 1080, 6, 3);
}

TEST(FastMarching, BuildsAgree) {
  Rng rng(4);
  const int w = 45, h = 27;
  std::vector<Wyq8u> src(w * h);
  for (auto& v : src) v = rng.below(12) ? 1 : 0;
  std::vector<Wyq8u> buf((h + 34) * (64 + 5) + 40);
  for (float r : {0.0f, 2.5f})
    EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFastMarching_8u32f_C1R", src.size(),
                            [&](decltype(&wyqiFastMarching_8u32f_C1R) f, Wyq32f* out) {
                              return f(src.data(), w, out, 4 * w, {w, h}, r, buf.data());
                            }));
}

}  // namespace
}  // namespace wyq::test
