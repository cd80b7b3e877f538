// The 3x3 dilation and erosion of 64f images against the definition (row extrema left to right, then the
// rows top to bottom, keeping the accumulator only while strictly better), bit for bit with NaN and signed
// zeros, at heights 1 and above, every vector tail, rows wider than a block of columns, aligned and
// unaligned frames, steps that are not whole elements, frames and destinations flush against a no-access
// page; the checks in order and the agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using Fn = StatusCode (*)(const Wyq64f*, int32_t, Wyq64f*, int32_t, Size2D);

double pick(bool mx, double a, double v) { return mx ? (a > v ? a : v) : (a < v ? a : v); }

// The definition at (x, y): at(i, j) the source sample at column i, row j (-1 .. w, -1 .. h).
template <class At>
double reference(bool mx, At at, int x, int y) {
  double acc = 0;
  for (int j = -1; j <= 1; ++j) {
    double e = at(x - 1, y + j);
    for (int i = 0; i <= 1; ++i) e = pick(mx, e, at(x + i, y + j));
    acc = j == -1 ? e : pick(mx, acc, e);
  }
  return acc;
}

double sampleOf(Rng& rng) {
  const uint32_t r = rng.below(12);
  return r == 0 ? std::numeric_limits<double>::quiet_NaN() : r == 1 ? -0.0 : r == 2 ? 0.0 : double(int(rng.below(9)) - 4);
}

void checkCase(Fn fn, bool mx, int w, int h, int extraStep, int srcOffset, uint64_t seed) {
  SCOPED_TRACE(testing::Message() << (mx ? "dilate " : "erode ") << w << "x" << h << " step +" << extraStep
                                  << " offset " << srcOffset);
  const int sstep = 8 * (w + 2) + extraStep;
  std::vector<uint8_t> mem(size_t(sstep) * (h + 2) + 128);
  uint8_t* base = mem.data() + ((64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64) + srcOffset;
  Rng rng(seed);
  auto px = [&](int x, int y) { return reinterpret_cast<double*>(base + size_t(y + 1) * sstep) + (x + 1); };
  for (int y = -1; y <= h; ++y)
    for (int x = -1; x <= w; ++x) {
      const double v = sampleOf(rng);
      std::memcpy(px(x, y), &v, 8);
    }
  SentinelImage<double> dst(w, h, 8 * (extraStep % 3), 8 * (srcOffset % 2));
  ASSERT_EQ(fn(px(0, 0), sstep, dst.data(), dst.step(), {w, h}), StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double acc = reference(mx, [&](int i, int j) {
        double v;
        std::memcpy(&v, px(i, j), 8);
        return v;
      }, x, y);
      const double got = dst.row(y)[x];
      if (std::memcmp(&got, &acc, 8) != 0) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << got << " against " << acc;
        return;
      }
    }
}

TEST(Dilate3x3_64f, AgainstDefinition) {
  uint64_t seed = 1;
  for (bool mx : {true, false}) {
    const Fn fn = mx ? wyqiDilate3x3_64f_C1R : wyqiErode3x3_64f_C1R;
    for (int w : {1, 2, 3, 4, 5, 8, 17, 33, 600})
      for (int h : {1, 2, 3, 7})
        for (int off : {0, 8, 4}) checkCase(fn, mx, w, h, off == 4 ? 4 : 0, off, seed++);
  }
}

// Every width up to three times the two-register step plus one, heights 1 to 9 (the two rows of row
// extrema trade places each row), and rows wider than the 2048-column blocks the rows are made in.
TEST(Dilate3x3_64f, EveryTailHeightAndBlock) {
  uint64_t seed = 1000;
  for (bool mx : {true, false}) {
    const Fn fn = mx ? wyqiDilate3x3_64f_C1R : wyqiErode3x3_64f_C1R;
    for (int w = 1; w <= 25; ++w)
      for (int h = 1; h <= 9; ++h) checkCase(fn, mx, w, h, (w + h) % 3 == 0 ? 4 : 0, (w * h) % 3 == 0 ? 8 : 0, seed++);
    for (int w : {2047, 2048, 2049, 2055, 4100})
      for (int h : {1, 2, 5}) checkCase(fn, mx, w, h, w % 2 ? 4 : 0, w % 3 ? 8 : 0, seed++);
  }
}

// The frame's rows (the region and its one-pixel margins) and the destination's, exactly as wide as they
// are, flush against a no-access page after the last byte or before the first: neither the registers of
// the three columns a row extremum reads nor the last short registers of a row reach past them. Every width
// to three times the two-register step plus one, heights 1 to 9.
TEST(Dilate3x3_64f, FlushAgainstGuardPages) {
  uint64_t seed = 5000;
  for (bool mx : {true, false}) {
    const Fn fn = mx ? wyqiDilate3x3_64f_C1R : wyqiErode3x3_64f_C1R;
    for (const Guard g : {Guard::After, Guard::Before})
      for (int w = 1; w <= 25; ++w)
        for (int h = 1; h <= 9; ++h) {
          SCOPED_TRACE(testing::Message() << (mx ? "dilate " : "erode ") << w << "x" << h
                                          << (g == Guard::After ? " after" : " before"));
          guardNote("%s %dx%d %s", mx ? "dilate" : "erode", w, h, g == Guard::After ? "after" : "before");
          const int sstep = 8 * (w + 2);
          GuardedImage<double> src(w + 2, h + 2, sstep, g), dst(w, h, 8 * w, g);
          Rng rng(seed++);
          for (int y = 0; y < h + 2; ++y)
            for (int x = 0; x < w + 2; ++x) src.row(y)[x] = sampleOf(rng);
          ASSERT_EQ(fn(src.row(1) + 1, sstep, dst.data(), 8 * w, {w, h}), StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const double want = reference(mx, [&](int i, int j) { return src.row(j + 1)[i + 1]; }, x, y);
              const double got = dst.row(y)[x];
              ASSERT_EQ(std::memcmp(&got, &want, 8), 0) << "(" << x << ", " << y << "): " << got << " against " << want;
            }
        }
  }
}

TEST(Dilate3x3_64f, Checks) {
  double s[64] = {}, d[64] = {};
  struct Case {
    const double* src;
    double* dst;
    int ss, ds;
    Size2D roi;
    StatusCode st;
  };
  const Case cases[] = {
      {nullptr, d, 64, 64, {2, 2}, ErrNullPointer}, {s + 10, nullptr, 64, 64, {2, 2}, ErrNullPointer},
      {s + 10, d, 0, 64, {0, 2}, ErrStep},          {s + 10, d, 64, -8, {2, 2}, ErrStep},
      {s + 10, d, 64, 64, {0, 2}, ErrSize},         {s + 10, d, 64, 64, {2, 0}, ErrSize},
      {s + 10, d, 8 * 2 + 8, 64, {2, 2}, ErrStepTooSmall}, {s + 10, d, 64, 8, {2, 2}, ErrStepTooSmall},
      {s + 10, d, 8 * 2 + 16, 16, {2, 2}, StatusOk},
  };
  for (const auto& c : cases) EXPECT_EQ(wyqiDilate3x3_64f_C1R(c.src, c.ss, c.dst, c.ds, c.roi), c.st);
  EXPECT_EQ(wyqiErode3x3_64f_C1R(s + 10, 8 * 2 + 8, d, 64, {2, 2}), ErrStepTooSmall);
}

// Every build gives the same bits: NaN and signed zeros among the samples, a row of whole registers and
// a short tail, rows past a block of columns.
TEST(Dilate3x3_64f, BuildsAgree) {
  for (const int w : {37, 2051}) {
    const int h = 5, sstep = 8 * (w + 2);
    std::vector<double> src(size_t(w + 2) * (h + 2));
    Rng rng(static_cast<uint64_t>(w));
    for (auto& v : src) v = sampleOf(rng);
    const double* roi = src.data() + (w + 2) + 1;
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDilate3x3_64f_C1R", size_t(w) * h,
                            [&](decltype(&wyqiDilate3x3_64f_C1R) f, Wyq64f* out) {
                              return f(roi, sstep, out, 8 * w, {w, h});
                            }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiErode3x3_64f_C1R", size_t(w) * h,
                            [&](decltype(&wyqiErode3x3_64f_C1R) f, Wyq64f* out) {
                              return f(roi, sstep, out, 8 * w, {w, h});
                            }));
  }
}

}  // namespace
