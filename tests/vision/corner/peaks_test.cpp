// 3x3 peaks: against a reference from the definition (square and cross, NaN never an extreme beside a
// number), the documented edge cases and the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

// Checks the library's 3x3 peak finder by running it on small images and comparing its point list
// with one worked out straight from the definition. A templated pair, one side computing the
// expected points and the other calling the library on a copied image, serves both float and
// 32-bit integer pixels. Points are compared in order as well as by value, so both sides must scan
// row by row and stop at the same count. The remaining tests use fixed inputs with hand-counted
// answers, argument errors, and agreement between builds.
static bool operator==(const Point2D& a, const Point2D& b) { return a.x == b.x && a.y == b.y; }

namespace wyq::test {
namespace {

// Lists points in row order and returns as soon as maxCount are found, so a short limit gives a
// prefix of the full list. The caller keeps border at 1 or more, since the neighbour reads have no
// bounds check.
template <class T>
std::vector<Point2D> reference(const std::vector<T>& img, int w, int h, T thr, int norm, int border, int maxCount) {
  std::vector<Point2D> out;
  for (int y = border; y < h - border; ++y)
    for (int x = border; x < w - border; ++x) {
      const T v = img[y * w + x];
      double hi = -INFINITY, lo = INFINITY;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // norm 1 drops the four corners, leaving a cross of five pixels; norm 0 keeps all nine.
          if (norm == 1 && dx && dy) continue;
          const double u = static_cast<double>(img[(y + dy) * w + x + dx]);
          // A NaN centre is skipped here too, but it still fails a > thr below, so it is never
          // listed.
          if (std::isnan(u)) continue;
          hi = std::max(hi, u), lo = std::min(lo, u);
        }
      // Taking the magnitude in double keeps INT32_MIN from overflowing.
      const double a = std::fabs(static_cast<double>(v));
      bool peak;
      // The window includes v itself, so equal neighbours all count as peaks. Floats also pass
      // when they differ from the extreme by no more than the smallest normal float.
      if constexpr (std::is_same_v<T, float>)
        peak = a > thr && (v > 0 ? std::fabs(static_cast<float>(v - static_cast<float>(hi))) <= 1.1754944e-38f
                                 : std::fabs(static_cast<float>(v - static_cast<float>(lo))) <= 1.1754944e-38f);
      else
        peak = a > thr && (v > 0 ? v == hi : v == lo);
      if (peak) out.push_back({x, y});
      if (static_cast<int>(out.size()) == maxCount) return out;
    }
  return out;
}

template <class T>
std::vector<Point2D> run(const std::vector<T>& img, int w, int h, T thr, int norm, int border, int maxCount,
                         StatusCode want = StatusOk) {
  GuardedImage<T> src(w, h, 4 * w, Guard::After);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) src.row(y)[x] = img[y * w + x];
  int size = 0;
  EXPECT_EQ(wyqiFindPeaks3x3GetBufferSize_32f_C1R(w, &size), StatusOk);
  std::vector<uint8_t> buf(size);
  // Room for exactly maxCount points, so the intact() check below catches a write past the limit.
  SentinelBuffer<Point2D> peaks(maxCount);
  // Starts at -1 so that a call which never sets it yields an empty list instead of a bad range.
  int count = -1;
  StatusCode st;
  if constexpr (std::is_same_v<T, float>)
    st = wyqiFindPeaks3x3_32f_C1R(src.data(), 4 * w, {w, h}, thr, peaks.data(), maxCount, &count, norm, border, buf.data());
  else
    st = wyqiFindPeaks3x3_32s_C1R(src.data(), 4 * w, {w, h}, thr, peaks.data(), maxCount, &count, norm, border, buf.data());
  EXPECT_EQ(st, want);
  EXPECT_TRUE(peaks.intact());
  return std::vector<Point2D>(peaks.data(), peaks.data() + (count > 0 ? count : 0));
}

TEST(FindPeaks3x3, AgainstReference) {
  Rng rng(68116);
  for (int w : {3, 4, 5, 9, 17, 33})
    for (int h : {3, 4, 8})
      for (int norm : {0, 1})
        for (int border : {1, 2}) {
          // Equality is let through: width 4 with border 2 is a legal call that tests no pixel.
          if (2 * border > w || 2 * border > h) continue;
          std::vector<float> f(w * h);
          std::vector<int32_t> s(w * h);
          for (int i = 0; i < w * h; ++i) {
            s[i] = static_cast<int32_t>(rng.below(9)) - 4;  // plateaus and ties
            f[i] = i % 13 == 5 ? NAN : static_cast<float>(s[i]) * 0.5f + (rng.below(4) == 0 ? 1e-39f : 0.0f);
          }
          // 1 and 3 cut the list short; 1000 exceeds the largest image, 33 x 8 = 264 pixels, so
          // nothing is cut.
          for (int maxCount : {1, 3, 1000}) {
            // Threshold 0.7 on halves and threshold 1 on integers both admit just the pixels with
            // |s[i]| of 2 or more.
            EXPECT_EQ(run(f, w, h, 0.7f, norm, border, maxCount), reference(f, w, h, 0.7f, norm, border, maxCount))
                << w << "x" << h << " norm " << norm << " border " << border;
            EXPECT_EQ(run(s, w, h, 1, norm, border, maxCount), reference(s, w, h, 1, norm, border, maxCount))
                << w << "x" << h << " norm " << norm << " border " << border;
          }
        }
}

TEST(FindPeaks3x3, DocumentedCases) {
  // A constant positive image above the threshold lists every tested pixel; at the threshold, none.
  std::vector<float> c(7 * 6, 2.5f);
  // Border 1 leaves (7 - 2) * (6 - 2) = 20 pixels.
  EXPECT_EQ(run(c, 7, 6, 1.0f, 0, 1, 100).size(), 20u);
  EXPECT_EQ(run(c, 7, 6, 2.5f, 0, 1, 100).size(), 0u);
  // A negative minimum is a peak, a positive minimum is not.
  std::vector<int32_t> m(25, 10);
  m[12] = 3;
  EXPECT_EQ(run(m, 5, 5, 1, 0, 1, 100).size(), 8u);  // the ring of 10s around it are maxima
  m.assign(25, -1);
  m[12] = -9;
  // With threshold 2 the -1 pixels fail on magnitude, leaving only the -9 at index 12 = 2 * 5 + 2.
  const auto neg = run(m, 5, 5, 2, 0, 1, 100);
  ASSERT_EQ(neg.size(), 1u);
  EXPECT_EQ(neg[0].x, 2);
  EXPECT_EQ(neg[0].y, 2);
  // Width 4 with border 2 tests nothing; a NaN beside a peak does not hide it.
  EXPECT_EQ(run(c, 4, 6, 0.0f, 0, 2, 10).size(), 0u);
  std::vector<float> n(25, 0.0f);
  // Index 11 is the left neighbour and 7 the one above, so the NaNs lie in both the square and the
  // cross.
  n[12] = 5, n[11] = NAN, n[7] = NAN;
  EXPECT_EQ(run(n, 5, 5, 1.0f, 0, 1, 10), (std::vector<Point2D>{{2, 2}}));
}

TEST(FindPeaks3x3, Checks) {
  std::vector<float> f(64);
  std::vector<uint8_t> buf(1024);
  Point2D p[4];
  int count = 7;
  struct Case {
    // nul picks the pointer passed as null: 1 source, 2 peaks, 3 count, 4 buffer, 0 none. Each
    // failing row breaks one rule: border 3 needs 6 pixels of 4, step 12 is shorter than a 16-byte
    // row, and step 18 is no multiple of 4.
    int nul, w, h, step, maxCount, norm, border;
    StatusCode want;
  } const cases[] = {
      {1, 4, 4, 16, 4, 0, 1, ErrNullPointer}, {2, 4, 4, 16, 4, 0, 1, ErrNullPointer}, {3, 4, 4, 16, 4, 0, 1, ErrNullPointer},
      {4, 4, 4, 16, 4, 0, 1, ErrNullPointer}, {0, 0, 4, 16, 4, 0, 1, ErrSize},        {0, 4, 4, 16, 0, 0, 1, ErrSize},
      {0, 4, 4, 16, 4, 0, 0, ErrSize},        {0, 4, 4, 16, 4, 0, 3, ErrSize},        {0, 4, 6, 12, 4, 0, 2, ErrStep},
      {0, 4, 4, 18, 4, 0, 1, ErrStepAlign},   {0, 4, 4, 16, 4, 2, 1, ErrBadArgument}, {0, 4, 4, 16, 4, 1, 2, StatusOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wyqiFindPeaks3x3_32f_C1R(c.nul == 1 ? nullptr : f.data(), c.step, {c.w, c.h}, 0, c.nul == 2 ? nullptr : p,
                                       c.maxCount, c.nul == 3 ? nullptr : &count, c.norm, c.border,
                                       c.nul == 4 ? nullptr : buf.data()), c.want);
  }
  int size = 0;
  EXPECT_EQ(wyqiFindPeaks3x3GetBufferSize_32s_C1R(3, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiFindPeaks3x3GetBufferSize_32s_C1R(0, &size), ErrSize);
  EXPECT_EQ(wyqiFindPeaks3x3GetBufferSize_32s_C1R(100, &size), StatusOk);
  // Pins the exact size, 3360 bytes for width 100, so a change of buffer layout must change this
  // line too.
  EXPECT_EQ(size, 32 * 104 + 32);
  EXPECT_EQ(wyqiFindPeaks3x3GetBufferSize_32f_C1R(INT32_MAX - 10, &size), ErrSizeOverflow);
}

TEST(FindPeaks3x3, BuildsAgree) {
  Rng rng(2);
  const int w = 40, h = 30;
  std::vector<float> f(w * h);
  for (auto& v : f) v = rng.below(11) == 0 ? NAN : static_cast<float>(rng.below(7)) - 3.0f;
  std::vector<uint8_t> buf(8192);
  // The 1200 integers hold 600 points of two coordinates each, matching the limit passed below.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiFindPeaks3x3_32f_C1R", 1200,
                          [&](decltype(&wyqiFindPeaks3x3_32f_C1R) fn, int32_t* out) {
                            int count = 0;
                            const StatusCode st = fn(f.data(), 4 * w, {w, h}, 0.5f, reinterpret_cast<Point2D*>(out), 600,
                                                     &count, 0, 1, buf.data());
                            // A failure becomes -1, which no real count can equal.
                            return st == StatusOk ? count : -1;
                          }));
}

}  // namespace
}  // namespace wyq::test
