// Fixed-ratio decimation and deinterlacing: every fraction and direction against the weight table with
// the pixels around the ROI in memory and guard pages right beyond them, whole periods only, constants
// kept, the checks in order; the deinterlacing rule with its edge-row substitution over heights, widths
// (the W mod 8 tail) and thresholds; agreement of every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Weights for one output pixel of a period. first is the offset of w[0] from the period's first
// source pixel, so a negative value reaches back before the period. The weights of each phase add
// up to 256, which the shift by 8 in decimRef divides out again.
struct Taps {
  int first;
  std::vector<int> w;
};
// Every den source pixels give num output pixels, with one entry in phases for each. before and
// after are the margins read outside the whole periods: for 7/10 the last phase has 8 weights from
// offset 5, so it ends at offset 12, 3 past the period's last pixel at 9.
struct Frac {
  DecimFraction code;
  int num, den, before, after;
  std::vector<Taps> phases;
};
const std::vector<Frac>& fractions() {
  static const std::vector<Frac> f = {
      {Decim1_2, 1, 2, 4, 4, {{-4, {2, -6, -15, 33, 114, 114, 33, -15, -6, 2}}}},
      {Decim2_3, 2, 3, 3, 3, {{-3, {2, -18, 27, 163, 102, -16, -5, 1}}, {-2, {1, -5, -16, 102, 163, 27, -18, 2}}}},
      {Decim3_4, 3, 4, 3, 3,
       {{-3, {2, -15, 22, 187, 81, -23, 2}}, {-2, {1, -4, -14, 145, 145, -14, -4, 1}}, {0, {2, -23, 81, 187, 22, -15, 2}}}},
      {Decim3_5, 3, 5, 4, 3,
       {{-4, {1, -2, -18, 49, 151, 92, -10, -9, 2}},
        {-2, {2, -9, -10, 92, 151, 49, -18, -2, 1}},
        {0, {1, -16, 13, 130, 130, 13, -16, 1}}}},
      {Decim7_10, 7, 10, 3, 3,
       {{-3, {3, -17, 25, 171, 94, -20, -1, 1}},
        {-2, {1, -5, -15, 119, 160, 7, -13, 2}},
        {0, {2, -21, 46, 180, 70, -22, 1}},
        {1, {2, -9, -6, 141, 141, -6, -9, 2}},
        {3, {1, -22, 70, 180, 46, -21, 2}},
        {4, {2, -13, 7, 160, 119, -15, -5, 1}},
        {5, {1, -1, -20, 94, 171, 25, -17, 3}}}},
  };
  return f;
}

// Destination pixel d of a line whose source pixel i is at(i).
template <class At>
uint8_t decimRef(const Frac& f, int d, At at) {
  const Taps& t = f.phases[d % f.num];
  // The division comes first, so R is the start of the period that holds d. For 2/3 and d = 3 the
  // phase is 1 and R is 3; with first = -2 the eight weights cover source pixels 1 to 8.
  const int R = d / f.num * f.den;
  int sum = 0;
  for (size_t i = 0; i < t.w.size(); ++i) sum += t.w[i] * at(R + t.first + static_cast<int>(i));
  // 128 is half of 256, so the shift rounds to nearest. Negative weights can push v below 0 or
  // above 255, hence the clamp before narrowing.
  const int v = (sum + 128) >> 8;
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

TEST(DecimateFilter, EveryFractionAndDirectionAgainstTheTable) {
  std::mt19937 rng(3);
  for (const Frac& f : fractions()) {
    std::vector<int> lengths;
    for (int L = 1; L <= 3 * f.den + 1; ++L) lengths.push_back(L);
    for (int L : {8 * f.den + 3, 20 * f.den}) lengths.push_back(L);  // rows of many periods in vector lanes
    for (int L : lengths) {
      // An incomplete last period gives no output: for 7/10 a length of 19 yields 7 pixels from
      // 10, and a length of 9 yields none.
      const int out = L / f.den * f.num, read = L / f.den * f.den;
      SCOPED_TRACE(testing::Message() << f.num << "/" << f.den << " length " << L);
      // Rows: 2 rows, the source row against a guard page after the last pixel read (row 1) and one
      // before the first (row 0 lies in its own block).
      for (Guard side : {Guard::After, Guard::Before}) {
        // span counts the margins and whole periods only. A long remainder can reach further: for
        // 7/10 and L = 19 span is 3 + 10 + 3 = 16, but the ROI ends at 3 + 19 = 22, so the row is
        // 22 wide.
        const int span = f.before + read + f.after;
        const int width = span > f.before + L ? span : f.before + L;  // the ROI itself is in memory too
        GuardedImage<uint8_t> src(width, 2, width + 5, side);
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < width; ++x) src.row(y)[x] = static_cast<uint8_t>(rng());
        const uint8_t* roi = src.row(0) + f.before;
        SentinelImage<uint8_t> dst(out > 0 ? out : 1, 2, 7);
        ASSERT_EQ(wyqiDecimateFilterRow_8u_C1R(roi, src.step(), {L, 2}, dst.data(), dst.step(), f.code), StatusOk);
        for (int y = 0; y < 2; ++y)
          for (int d = 0; d < out; ++d)
            ASSERT_EQ(dst.row(y)[d], decimRef(f, d, [&](int i) { return roi[y * src.step() + i]; })) << d;
        // With no whole period the call still returns StatusOk, and the one pixel allocated for
        // this case must stay untouched.
        if (out == 0) EXPECT_EQ(dst.row(0)[0], 0);
        EXPECT_TRUE(dst.intact());
      }
      // Columns: 3 columns, the rows read against the guard page.
      for (Guard side : {Guard::After, Guard::Before}) {
        const int rows = f.before + (read > L ? read : L) + f.after;
        GuardedImage<uint8_t> src(3, rows, 9, side);
        for (int y = 0; y < rows; ++y)
          for (int x = 0; x < 3; ++x) src.row(y)[x] = static_cast<uint8_t>(rng());
        // Starting f.before rows down lets the reference index rows above the ROI with negative i.
        const uint8_t* roi = src.row(f.before);
        SentinelImage<uint8_t> dst(3, out > 0 ? out : 1, 4);
        ASSERT_EQ(wyqiDecimateFilterColumn_8u_C1R(roi, src.step(), {3, L}, dst.data(), dst.step(), f.code), StatusOk);
        for (int d = 0; d < out; ++d)
          for (int x = 0; x < 3; ++x)
            ASSERT_EQ(dst.row(d)[x], decimRef(f, d, [&](int i) { return roi[i * src.step() + x]; })) << d;
        EXPECT_TRUE(dst.intact());
      }
    }
  }
}

TEST(DecimateFilter, ConstantsEdgesAndChecks) {
  for (const Frac& f : fractions()) {
    for (int v : {0, 1, 128, 254, 255}) {
      std::vector<uint8_t> src(40 * 40, static_cast<uint8_t>(v)), dst(40 * 40, 7);
      // The offset leaves 4 pixels before the ROI and 40 - 4 - 30 = 6 after it on both axes,
      // enough for the largest margins in the table, which are 4 and 4.
      ASSERT_EQ(wyqiDecimateFilterRow_8u_C1R(src.data() + 4 * 40 + 4, 40, {30, 30}, dst.data(), 40, f.code), StatusOk);
      for (int d = 0; d < 30 / f.den * f.num; ++d) ASSERT_EQ(dst[d], v);
      ASSERT_EQ(wyqiDecimateFilterColumn_8u_C1R(src.data() + 4 * 40 + 4, 40, {30, 30}, dst.data(), 40, f.code),
                StatusOk);
      // Column 29 lies beyond the at most 21 columns the row call wrote, so a value left by that
      // call cannot satisfy this check.
      for (int d = 0; d < 30 / f.den * f.num; ++d) ASSERT_EQ(dst[d * 40 + 29], v);
    }
    // A sharp edge overshoots and is held at 0 and 255.
    std::vector<uint8_t> edge(48, 0), out(48, 7);
    // The step falls at ROI pixel 20. For 1/2, output 8 sees it only through the weights -6 and 2,
    // giving -4 before the clamp, while output 11 gives 259.
    for (int i = 24; i < 48; ++i) edge[i] = 255;
    ASSERT_EQ(wyqiDecimateFilterRow_8u_C1R(edge.data() + 4, 48, {40, 1}, out.data(), 48, f.code), StatusOk);
    for (int d = 0; d < 40 / f.den * f.num; ++d)
      EXPECT_EQ(out[d], decimRef(f, d, [&](int i) { return edge[4 + i]; }));
  }
  uint8_t s[64] = {}, d[64] = {};
  for (auto fn : {wyqiDecimateFilterRow_8u_C1R, wyqiDecimateFilterColumn_8u_C1R}) {
    // Several arguments are wrong at once to fix the order: null pointers are reported before
    // everything else, and a bad step or size before a bad fraction.
    EXPECT_EQ(fn(nullptr, 0, {0, 0}, d, 8, 9), ErrNullPointer);
    EXPECT_EQ(fn(s, 8, {4, 4}, nullptr, 8, 0), ErrNullPointer);
    EXPECT_EQ(fn(s, 0, {4, 4}, d, 8, 5), ErrStep);
    EXPECT_EQ(fn(s, 8, {4, 4}, d, -1, 0), ErrStep);
    EXPECT_EQ(fn(s, 8, {0, 4}, d, 8, 5), ErrSize);
    EXPECT_EQ(fn(s, 8, {4, -1}, d, 8, 0), ErrSize);
    EXPECT_EQ(fn(s, 8, {4, 4}, d, 8, 5), ErrDecimationFraction);
    EXPECT_EQ(fn(s, 8, {4, 4}, d, 8, -1), ErrDecimationFraction);
  }
}

// The deinterlacing rule with rows outside the frame taken from the nearest row of the same parity.
std::vector<uint8_t> deinterlaceRef(const std::vector<uint8_t>& src, int W, int H, uint32_t threshold) {
  std::vector<uint8_t> out(src.size());
  auto E = [&](int k, int x) -> int {
    // One step is enough here, since the lowest row asked for is -2, from k = 1. At the bottom,
    // with H = 10 and k = 9, rows 10 and 12 both become 8 and row 11 becomes 9.
    if (k < 0) k += 2;
    while (k > H - 1) k -= 2;
    return src[static_cast<size_t>(k) * W + x];
  };
  for (int k = 0; k < H; ++k)
    for (int x = 0; x < W; ++x) {
      if (k % 2 == 0) {
        out[static_cast<size_t>(k) * W + x] = src[static_cast<size_t>(k) * W + x];
        continue;
      }
      // d weighs the row against its same-parity neighbours with 8, -4 and -4, so it is 0 where
      // they are equal. The other four weights add up to 16, so a vertically constant column comes
      // through unchanged.
      const int a = E(k - 1, x), c = E(k + 1, x), d = 8 * E(k, x) - 4 * E(k - 2, x) - 4 * E(k + 2, x);
      int v = (E(k - 3, x) + 7 * a + 7 * c + E(k + 3, x) + d + 8) >> 4;
      // The comparison is strict, so threshold 0 never limits and 1 limits only where d is 0. |d|
      // is at most 8 * 255 = 2040, so any larger threshold always limits. The mask mirrors the
      // 16-bit parameter: 65537 acts as 1.
      if (static_cast<uint32_t>(d < 0 ? -d : d) < (threshold & 0xFFFF)) {
        const int lo = a < c ? a : c, hi = a < c ? c : a;
        v = v < lo ? lo : v > hi ? hi : v;
      }
      out[static_cast<size_t>(k) * W + x] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  return out;
}

TEST(DeinterlaceFilter, RuleOverHeightsWidthsAndThresholds) {
  std::mt19937 rng(11);
  for (int H : {8, 10, 12, 14})
    for (int W = 1; W <= 17; ++W) {
      std::vector<uint8_t> img(static_cast<size_t>(W) * H);
      // About a quarter of the pixels are forced to 0 or 255, so that the result often leaves the
      // byte range and needs the clamp.
      for (auto& v : img) v = static_cast<uint8_t>(rng() % 4 == 0 ? (rng() & 1) * 255 : rng());
      GuardedImage<uint8_t> src(W, H, W + 3, Guard::After);
      for (int y = 0; y < H; ++y) std::memcpy(src.row(y), &img[static_cast<size_t>(y) * W], W);
      for (uint32_t t : {0u, 1u, 4080u, 4081u, 65535u, 65537u}) {
        SentinelImage<uint8_t> dst(W, H, 5);
        ASSERT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(src.data(), src.step(), dst.data(), dst.step(),
                                                   static_cast<uint16_t>(t), {W, H}),
                  StatusOk);
        const std::vector<uint8_t> want = deinterlaceRef(img, W, H, t);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x)
            ASSERT_EQ(dst.row(y)[x], want[static_cast<size_t>(y) * W + x]) << H << "x" << W << " t " << t << " at " << x
                                                                           << "," << y;
        EXPECT_TRUE(dst.intact());
      }
    }
}

TEST(DeinterlaceFilter, ConstantColumnsBrightRowAndChecks) {
  // 13 is one group of 8 plus a tail of 5, and the largest value, 12 * 19 = 228, still fits a
  // byte.
  const int W = 13, H = 10;
  std::vector<uint8_t> img(W * H), out(W * H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) img[y * W + x] = static_cast<uint8_t>(x * 19);
  ASSERT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(img.data(), W, out.data(), W, 7, {W, H}), StatusOk);
  EXPECT_EQ(out, img);
  // One bright odd row in a dark frame: kept in part through the detail term, or held to 0.
  std::fill(img.begin(), img.end(), 0);
  // Row 5 is odd, so it is filtered; an even row would just be copied.
  std::fill(img.begin() + 5 * W, img.begin() + 6 * W, 255);
  ASSERT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(img.data(), W, out.data(), W, 0, {W, H}), StatusOk);
  EXPECT_EQ(out[5 * W], 128);  // (8 * 255 + 8) >> 4
  // Now d = 2040 is below the threshold, so the result is held between the rows above and below,
  // both 0. The last column is checked to cover the tail.
  ASSERT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(img.data(), W, out.data(), W, 65535, {W, H}), StatusOk);
  EXPECT_EQ(out[5 * W + W - 1], 0);
  uint8_t b[256] = {};
  EXPECT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(nullptr, 8, b, 8, 0, {0, 6}), ErrNullPointer);
  EXPECT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(b, 8, nullptr, 8, 0, {8, 8}), ErrNullPointer);
  // The height must be even and at least 8: 6 is too small and 9 is odd. The other two sizes have
  // a zero width and a negative height.
  for (Size2D s : {Size2D{8, 6}, Size2D{8, 9}, Size2D{0, 8}, Size2D{8, -8}})
    EXPECT_EQ(wyqiDeinterlaceFilterCAVT_8u_C1R(b, 8, b + 128, 8, 0, s), ErrSize) << s.width << "x" << s.height;
}

TEST(DecimateAndDeinterlace, BuildsAgree) {
  std::vector<uint8_t> in(60 * 40);
  std::mt19937 rng(2);
  for (auto& v : in) v = static_cast<uint8_t>(rng());
  // 50 source pixels are five periods of 10, giving 5 * 7 = 35 output pixels in each of 30 rows.
  // The reads end at column 4 + 50 + 3 = 57 of 60.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDecimateFilterRow_8u_C1R", 35 * 30,
                          [&](decltype(&wyqiDecimateFilterRow_8u_C1R) f, Wyq8u* out) {
                            return f(in.data() + 4 * 60 + 4, 60, {50, 30}, out, 35, Decim7_10);
                          }));
  // The 31st row starts an incomplete period, so 30 rows are used and 20 are written.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDecimateFilterColumn_8u_C1R", 50 * 20,
                          [&](decltype(&wyqiDecimateFilterColumn_8u_C1R) f, Wyq8u* out) {
                            return f(in.data() + 4 * 60 + 4, 60, {50, 31}, out, 50, Decim2_3);
                          }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiDeinterlaceFilterCAVT_8u_C1R", 60 * 40,
                          [&](decltype(&wyqiDeinterlaceFilterCAVT_8u_C1R) f, Wyq8u* out) {
                            return f(in.data(), 60, out, 60, 40, {60, 40});
                          }));
}

}  // namespace
