// The double-precision box filter read in place against its recurrences modelled from the definition
// (row sums by mask width, column totals walking down, a running sum formed afresh where a non-finite value
// leaves it), bit for bit, NaN bits included (where NaNs meet in a sum the first operand's survives,
// quieted, as with the instructions); non-finite values kept in their windows; the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/x86_nan.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

using x86::add;
using x86::sub;

std::vector<double> rowSumsRef(const double* s, int w, int mw, bool single) {
  std::vector<double> hs(w);
  auto direct = [&](int x) {
    double v = mw == 1 ? add(0.0, s[x]) : s[x];
    for (int i = 1; i < mw; ++i) v = add(v, s[x + i]);
    return v;
  };
  if (single || mw <= 2) {
    hs[0] = direct(0);
    for (int x = 1; x < w; ++x)
      hs[x] = std::isfinite(s[x - 1]) ? add(sub(hs[x - 1], s[x - 1]), s[x - 1 + mw]) : direct(x);
  } else if (mw == 3) {
    for (int x = 0; x < w; ++x) hs[x] = add(add(s[x], s[x + 1]), s[x + 2]);
  } else if (mw == 5) {
    for (int x = 0; x < w; ++x) hs[x] = add(add(add(s[x], s[x + 1]), add(s[x + 2], s[x + 3])), s[x + 4]);
  } else {
    for (int x = 0; x < w; ++x)
      hs[x] = x < 2 || !std::isfinite(s[x - 2]) || !std::isfinite(s[x - 1])
                  ? direct(x)
                  : sub(add(hs[x - 2], add(s[x - 2 + mw], s[x - 1 + mw])), add(s[x - 2], s[x - 1]));
  }
  return hs;
}

// out[y * w + x] from the origin block (w + mw - 1) x (h + mh - 1), rows `stride` elements apart.
std::vector<double> boxRef(const double* o, int stride, int w, int h, int mw, int mh) {
  const double g = 1.0 / (double(mw) * double(mh));
  std::vector<double> out(size_t(w) * h);
  std::vector<std::vector<double>> hs;
  for (int r = 0; r < h + mh - 1; ++r) hs.push_back(rowSumsRef(o + size_t(r) * stride, w, mw, mh == 1));
  for (int x = 0; x < w; ++x) {
    if (mh == 1) {
      for (int y = 0; y < h; ++y) out[size_t(y) * w + x] = g * hs[y][x];
      continue;
    }
    double T = hs[0][x];
    for (int r = 1; r <= mh - 2; ++r) T = add(T, hs[r][x]);
    for (int k = 0; k < h; ++k) {
      const double t = add(T, hs[k + mh - 1][x]);
      out[size_t(k) * w + x] = g * t;
      if (std::isfinite(hs[k][x])) {
        T = sub(t, hs[k][x]);
      } else {
        T = hs[k + 1][x];
        for (int r = k + 2; r <= k + mh - 1; ++r) T = add(T, hs[r][x]);
      }
    }
  }
  return out;
}

using Fn = decltype(&wyqiFilterBox_64f_C1R);

// A source value: one in `special` parts a NaN (either sign, quiet or signalling, any payload), an infinity
// of either sign or -0.0, the rest moderate values of varied scale.
double value(Rng& rng, uint64_t special) {
  const uint64_t k = special ? rng.below(special) : 3;
  if (k >= 3) return (rng.unit() - 0.5) * std::ldexp(1.0, int(rng.below(40)) - 20);
  const uint64_t kind = rng.below(4), sign = rng.below(2) << 63;
  if (kind == 2) return sign ? -INFINITY : INFINITY;
  if (kind == 3) return -0.0;
  // kind 0 signalling (quiet bit clear, payload nonzero), 1 quiet.
  const uint64_t payload = rng.next() & (kind == 0 ? 0x7FFFFFFFFFFFFull : 0xFFFFFFFFFFFFFull);
  const uint64_t bits = sign | 0x7FF0000000000000ull | payload | (kind == 0 ? 1 : 0x8000000000000ull);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// Special values (one in `special`) only from origin column `from` on.
void checkCase(int w, int h, int mw, int mh, int ax, int ay, uint64_t seed, int shift, uint64_t special = 0,
               int from = 0) {
  SCOPED_TRACE(testing::Message() << w << "x" << h << " mask " << mw << "x" << mh << " anchor " << ax << "," << ay
                                  << " shift " << shift);
  const int W = w + mw - 1, H = h + mh - 1;
  // Tight rows against a guard page, shifted by whole elements off 16-byte alignment.
  GuardedImage<double> src(W + shift, H, (W + shift) * 8, Guard::After);
  Rng rng(seed);
  for (int y = 0; y < H; ++y)
    for (int i = 0; i < W + shift; ++i) src.row(y)[i] = value(rng, i - shift >= from ? special : 0);
  const double* origin = src.row(0) + shift;
  const auto want = boxRef(origin, W + shift, w, h, mw, mh);
  SentinelImage<double> dst(w, h, 8 * (seed % 3), 8 * (seed % 2));
  ASSERT_EQ(wyqiFilterBox_64f_C1R(origin + size_t(ay) * (W + shift) + ax, src.step(), dst.data(), dst.step(), {w, h},
                                  {mw, mh}, {ax, ay}),
            StatusOk);
  EXPECT_TRUE(dst.intact());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(&dst.row(y)[x], &want[size_t(y) * w + x], 8) != 0) {
        ADD_FAILURE() << x << "," << y << ": " << dst.row(y)[x] << " against " << want[size_t(y) * w + x];
        return;
      }
}

// Every kind of row sum and column walk over short rows and rows longer than the filter's column blocks
// (256), where the running row sums continue across the seams; sources with one special value in
// `special` (none for 0).
void maskSweep(uint64_t special) {
  uint64_t seed = 1;
  const int masks[][2] = {{1, 1}, {2, 1}, {1, 3}, {2, 2}, {3, 3}, {4, 2}, {5, 5}, {6, 4}, {7, 3}, {11, 9}, {3, 12}};
  for (auto& m : masks)
    for (int w : {1, 2, 3, 5, 8, 13})
      for (int h : {1, 2, 5, 14}) {
        checkCase(w, h, m[0], m[1], (m[0] - 1) / 2, (m[1] - 1) / 2, seed, int(seed % 2), special);
        ++seed;
        if (testing::Test::HasFailure()) return;
      }
  for (auto& m : masks)
    for (int w : {256, 257, 515}) {
      checkCase(w, 3, m[0], m[1], (m[0] - 1) / 2, (m[1] - 1) / 2, seed, int(seed % 2), special);
      ++seed;
      if (testing::Test::HasFailure()) return;
    }
}

TEST(FilterBox64f, AgainstRecurrences) {
  maskSweep(0);
  // Anchors anywhere, outside the mask included: they only move the window.
  checkCase(6, 5, 3, 4, 0, 3, 90, 1);
  checkCase(6, 5, 3, 4, -2, 5, 91, 0);
}

// NaNs, infinities and -0.0 among the values, one in 40 and one in 8: sums where several NaNs meet (or
// inf - inf) keep the NaN of the written order, in every build.
TEST(FilterBox64f, NaNsOfTheWrittenOrder) {
  for (uint64_t special : {40, 8}) {
    SCOPED_TRACE(special);
    maskSweep(special);
  }
  // Special values only in the columns that enter a row sum and never leave it (origin columns w - 1 on):
  // the blocks' leaving columns are all finite, and NaN pairs meet in the entering sums.
  uint64_t seed = 500;
  const int masks[][2] = {{2, 3}, {3, 2}, {4, 2}, {5, 2}, {6, 4}, {7, 3}, {11, 9}};
  for (auto& m : masks)
    for (int w : {5, 13, 256, 257}) {
      checkCase(w, 4, m[0], m[1], 0, 0, seed, int(seed % 2), 2, w - 1);
      ++seed;
      if (testing::Test::HasFailure()) return;
    }
}

TEST(FilterBox64f, WorkedValues) {
  const double s[] = {-0.0, 2.5, -7.25};
  double d[3];
  ASSERT_EQ(wyqiFilterBox_64f_C1R(s, 24, d, 24, {3, 1}, {1, 1}, {0, 0}), StatusOk);
  EXPECT_FALSE(std::signbit(d[0]));
  EXPECT_EQ(d[1], 2.5);
  EXPECT_EQ(d[2], -7.25);
  // One output row under a taller mask: the mean of all of it.
  const double c[] = {1, 2, 3, 4};
  double m = 0;
  ASSERT_EQ(wyqiFilterBox_64f_C1R(c, 8, &m, 8, {1, 1}, {1, 4}, {0, 0}), StatusOk);
  EXPECT_EQ(m, 2.5);
}

TEST(FilterBox64f, NonFiniteValuesStayInTheirWindows) {
  // {w, h, column and row of the infinity, of the NaN}: a tall image, and a wide one whose non-finite
  // values sit past the first column block in rows that leave while the rows below them are not kept.
  const int shapes[][6] = {{30, 25, 7, 5, 20, 15}, {300, 4, 270, 1, 259, 2}};
  for (auto& sh : shapes) {
    for (int mw : {2, 3, 5, 8})
      for (int mh : {1, 2, 6}) {
        const int w = sh[0], h = sh[1];
        const int W = w + mw - 1, H = h + mh - 1;
        std::vector<double> src(size_t(W) * H);
        Rng rng(mw * 10 + mh);
        for (auto& v : src) v = rng.unit();
        src[size_t(sh[3]) * W + sh[2]] = INFINITY;
        src[size_t(sh[5]) * W + sh[4]] = NAN;
        std::vector<double> dst(size_t(w) * h);
        ASSERT_EQ(wyqiFilterBox_64f_C1R(src.data(), W * 8, dst.data(), w * 8, {w, h}, {mw, mh}, {0, 0}), StatusOk);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            long double S = 0;
            for (int j = 0; j < mh; ++j)
              for (int i = 0; i < mw; ++i) S += src[size_t(y + j) * W + x + i];
            const double ref = static_cast<double>(S / (mw * mh));
            if (std::isfinite(ref)) ASSERT_NEAR(dst[size_t(y) * w + x], ref, 1e-12) << mw << "x" << mh << " " << x << "," << y;
            else ASSERT_FALSE(std::isfinite(dst[size_t(y) * w + x]));
          }
      }
  }
}

TEST(FilterBox64f, Checks) {
  double s[64] = {}, d[64] = {};
  EXPECT_EQ(wyqiFilterBox_64f_C1R(nullptr, 64, d, 64, {2, 2}, {0, 1}, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBox_64f_C1R(s, 64, nullptr, 64, {2, 2}, {1, 1}, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiFilterBox_64f_C1R(s, 0, d, 64, {2, 0}, {1, 1}, {0, 0}), ErrSize);
  EXPECT_EQ(wyqiFilterBox_64f_C1R(s, 0, d, 64, {2, 2}, {1, 0}, {0, 0}), ErrSize);
  EXPECT_EQ(wyqiFilterBox_64f_C1R(s, 31, d, 64, {2, 2}, {3, 1}, {0, 0}), ErrStep);
  EXPECT_EQ(wyqiFilterBox_64f_C1R(s, 32, d, 15, {2, 2}, {3, 1}, {0, 0}), ErrStep);
  EXPECT_EQ(wyqiFilterBox_64f_C1R(s, 39, d, 16, {2, 2}, {3, 2}, {0, 0}), StatusOk);
}

TEST(FilterBox64f, BuildsAgree) {
  const int w = 29, h = 17, W = w + 6, H = h + 4;
  Rng rng(2);
  std::vector<double> src(size_t(W) * H);
  for (auto& v : src) v = rng.unit() * 3 - 1;
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterBox_64f_C1R", size_t(w) * h, [&](Fn fn, double* d) {
    return fn(src.data() + 2 * W + 3, W * 8, d, w * 8, {w, h}, {7, 5}, {3, 2});
  }));
}

}  // namespace
