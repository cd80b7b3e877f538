// Block minimum and maximum against a reference from the definition: per block the extreme started at
// the block's top-left pixel and replaced only by strictly better values, the zero rule (-0 for a
// minimum, +0 for a maximum), globals by the same rule over the whole region in raster order. The Part's
// shapes, block sizes 1 × 1 up to larger than the image, every width to 2·64 + 3 with 16 × 16 blocks,
// 16-bit sign boundaries, one map absent, map steps of exactly one row of blocks and one byte less, the
// check order, sources against guard pages, and the agreement of builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Compares object bytes rather than values, because == would reject a NaN against the same NaN and
// accept -0 against +0. The zero rule can only be checked this way.
template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Random pixel of type T. With specials, 4 of the 14 cases give a NaN, a zero of either sign or
// -infinity, and the rest fall through to the ordinary draw. Integer types ignore the flag.
template <class T>
T value(Rng& r, bool specials) {
  if constexpr (std::is_floating_point_v<T>) {
    if (specials) {
      switch (r.below(14)) {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return 0.0f;
        case 2: return -0.0f;
        case 3: return -std::numeric_limits<float>::infinity();
        default: break;
      }
    }
    // Steps of one half, which a float holds exactly: a draw of 0 gives -500, 1000 gives 0, 1001
    // gives 0.5. The cast to int comes before the subtraction so that small draws turn negative.
    return static_cast<float>(static_cast<int>(r.below(2001)) - 1000) * 0.5f;
  } else {
    return static_cast<T>(r.next());
  }
}

// The extreme over the pixels visited in order: started at the first, replaced when strictly better,
// zeros of both signs settled by the rule.
template <class T>
struct Extreme {
  bool lo;
  bool started = false;
  T v{};
  // Which signs of zero have been seen at all, kept apart from v because -0 < +0 is false and a
  // later zero never replaces an earlier one.
  bool neg = false, pos = false;
  void take(T x) {
    // A NaN taken first stays, since every later comparison with it is false; a NaN taken later
    // loses its own comparison and is skipped.
    if (!started) v = x, started = true;
    else if (lo ? x < v : x > v) v = x;
    if constexpr (std::is_floating_point_v<T>) {
      if (x == 0) (std::signbit(x) ? neg : pos) = true;
    }
  }
  // Settles the sign of a zero result from the flags. For a minimum over 0.0, 1, -0.0 the stored v
  // is still +0, but neg is set, so -0 is returned.
  T get() const {
    if constexpr (std::is_floating_point_v<T>) {
      if (v == 0) return lo ? (neg ? T(-0.0) : T(0.0)) : (pos ? T(0.0) : T(-0.0));
    }
    return v;
  }
};

template <class T>
using BlockFn = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, T*, int32_t, Size2D, T*, T*);

// One call against the reference: maps with sentinel margins, either absent, globals given or not.
template <class T>
::testing::AssertionResult check(BlockFn<T> fn, const T* src, int step, int w, int h, int bw, int bh, bool wantLo,
                                 bool wantHi, bool globals) {
  // Rounds up, so a partial block at the right or bottom edge has its own map element: w = 17 with
  // bw = 16 gives 2.
  const int nbx = (w + bw - 1) / bw, nby = (h + bh - 1) / bh;
  SentinelImage<T> mlo(nbx, nby, 6, 4), mhi(nbx, nby, 0, 0);
  std::vector<T> rlo(static_cast<size_t>(nbx) * nby), rhi(rlo.size());
  // Fed from every pixel in raster order, not from the block results: a NaN that starts a later
  // block decides that block but must not reach the globals.
  Extreme<T> glo{true}, ghi{false};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      T v;
      // Steps count bytes, so the address is formed on a byte pointer; memcpy reads the value
      // without asking for alignment.
      std::memcpy(&v, reinterpret_cast<const uint8_t*>(src) + static_cast<intptr_t>(y) * step + x * sizeof(T), sizeof v);
      glo.take(v), ghi.take(v);
    }
  for (int j = 0; j < nby; ++j)
    for (int i = 0; i < nbx; ++i) {
      Extreme<T> l{true}, u{false};
      // Clips the last blocks to the region: with h = 17 and bh = 16, block row 1 covers row 16
      // alone.
      for (int y = j * bh; y < std::min(h, (j + 1) * bh); ++y)
        for (int x = i * bw; x < std::min(w, (i + 1) * bw); ++x) {
          T v;
          std::memcpy(&v, reinterpret_cast<const uint8_t*>(src) + static_cast<intptr_t>(y) * step + x * sizeof(T),
                      sizeof v);
          l.take(v), u.take(v);
        }
      rlo[static_cast<size_t>(j) * nbx + i] = l.get(), rhi[static_cast<size_t>(j) * nbx + i] = u.get();
    }
  // Preset to 3 so that the end of the function can tell whether a call without globals touched
  // them.
  T gl = T(3), gh = T(3);
  // An absent map is passed as null with a step of -5 or 0, which would be refused for a present
  // map, so StatusOk also shows that the step is then ignored.
  const StatusCode st = fn(src, step, {w, h}, wantLo ? mlo.data() : nullptr, wantLo ? mlo.step() : -5,
                           wantHi ? mhi.data() : nullptr, wantHi ? mhi.step() : 0, {bw, bh}, globals ? &gl : nullptr,
                           globals ? &gh : nullptr);
  auto where = [&] {
    return ::testing::AssertionFailure() << w << "x" << h << " blocks " << bw << "x" << bh << " maps " << wantLo
                                         << wantHi << " globals " << globals << ": ";
  };
  if (st != StatusOk) return where() << "status " << st;
  for (int j = 0; j < nby; ++j)
    for (int i = 0; i < nbx; ++i) {
      // The unary plus in the messages promotes 8-bit values to int, so they print as numbers and
      // not as characters.
      if (wantLo && !sameBits(mlo.row(j)[i], rlo[static_cast<size_t>(j) * nbx + i]))
        return where() << "min of block (" << i << ", " << j << ") " << +mlo.row(j)[i] << " want "
                       << +rlo[static_cast<size_t>(j) * nbx + i];
      if (wantHi && !sameBits(mhi.row(j)[i], rhi[static_cast<size_t>(j) * nbx + i]))
        return where() << "max of block (" << i << ", " << j << ") " << +mhi.row(j)[i] << " want "
                       << +rhi[static_cast<size_t>(j) * nbx + i];
    }
  if (!mlo.intact() || !mhi.intact()) return where() << "map margins written";
  if (globals && (!sameBits(gl, glo.get()) || !sameBits(gh, ghi.get())))
    return where() << "globals " << +gl << ", " << +gh << " want " << +glo.get() << ", " << +ghi.get();
  if (!globals && (gl != T(3) || gh != T(3))) return where() << "globals written";
  return ::testing::AssertionSuccess();
}

template <class T>
void sweep(BlockFn<T> fn) {
  // Among these, 20 × 7 in 8 × 3 blocks leaves a last column 4 wide and a last row 1 high, 5 × 4
  // in 1 × 1 blocks makes each map a copy of the image, and 9 × 6 in 20 × 30 blocks is one clipped
  // block.
  struct Shape {
    int w, h, bw, bh;
  } shapes[] = {{17, 17, 16, 16}, {20, 7, 8, 3}, {5, 4, 1, 1}, {9, 6, 20, 30}, {33, 19, 16, 8}, {40, 33, 16, 16},
                {70, 5, 7, 2},   {131, 3, 131, 1}, {64, 40, 32, 17}, {3, 50, 2, 9}};
  uint64_t seed = 1;
  for (bool specials : {false, true}) {
    for (const Shape& s : shapes) {
      for (int off : {0, 1, 16}) {
        SentinelImage<T> img(s.w, s.h, 12, off * sizeof(T) % 64);
        Rng r(++seed);
        for (int y = 0; y < s.h; ++y)
          for (int x = 0; x < s.w; ++x) img.row(y)[x] = value<T>(r, specials);
        // Bit 0 asks for the minimum map and bit 1 for the maximum map. The count starts at 1
        // because a call with neither is an error, as CheckOrder expects.
        for (int maps = 1; maps <= 3; ++maps)
          for (bool g : {false, true})
            ASSERT_TRUE(check(fn, img.data(), img.step(), s.w, s.h, s.bw, s.bh, maps & 1, maps & 2, g));
      }
    }
    // 18 rows give a full row of 16-high blocks and one of only 2 rows.
    for (int w = 1; w <= 2 * 64 + 3; ++w) {
      SentinelImage<T> img(w, 18, 4, (w * 5) % 64);
      Rng r(++seed);
      for (int y = 0; y < 18; ++y)
        for (int x = 0; x < w; ++x) img.row(y)[x] = value<T>(r, specials);
      ASSERT_TRUE(check(fn, img.data(), img.step(), w, 18, 16, 16, true, true, true));
      // Block widths run through 5 to 15 as w grows (w = 10 gives 15, w = 11 gives 5), so block
      // edges fall at many different columns.
      ASSERT_TRUE(check(fn, img.data(), img.step(), w, 18, 5 + w % 11, 4, true, false, true));
    }
  }
}

TEST(ImageBlockExtrema, Sweep8u) { sweep<Wyq8u>(wyqiBlockMinMax_8u_C1R); }
TEST(ImageBlockExtrema, Sweep16s) { sweep<Wyq16s>(wyqiBlockMinMax_16s_C1R); }
TEST(ImageBlockExtrema, Sweep16u) { sweep<Wyq16u>(wyqiBlockMinMax_16u_C1R); }
TEST(ImageBlockExtrema, Sweep32f) { sweep<Wyq32f>(wyqiBlockMinMax_32f_C1R); }

// A NaN at a block's top-left pixel (not the region's first) makes that block's value NaN and leaves the
// globals the extremes of every pixel; one at the region's first pixel makes both globals NaN.
TEST(ImageBlockExtrema, NaNStarts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In 2 × 2 blocks the left one holds 1, 2, 3, 4 and the right one NaN, -7, 9, 5.
  float px[2][4] = {{1, 2, nan, -7}, {3, 4, 9, 5}};
  float mlo[2], mhi[2], gl, gh;
  ASSERT_EQ(wyqiBlockMinMax_32f_C1R(&px[0][0], 16, {4, 2}, mlo, 8, mhi, 8, {2, 2}, &gl, &gh), StatusOk);
  EXPECT_EQ(mlo[0], 1.0f);
  EXPECT_TRUE(std::isnan(mlo[1]));
  EXPECT_TRUE(std::isnan(mhi[1]));
  // Both globals come from the right block, whose own map entries are NaN, so they cannot be
  // derived from the maps.
  EXPECT_EQ(gl, -7.0f);
  EXPECT_EQ(gh, 9.0f);
  px[0][0] = nan;
  ASSERT_EQ(wyqiBlockMinMax_32f_C1R(&px[0][0], 16, {4, 2}, mlo, 8, nullptr, 0, {2, 2}, &gl, &gh), StatusOk);
  EXPECT_TRUE(std::isnan(gl));
  EXPECT_TRUE(std::isnan(gh));
}

// With one map absent the global of that direction is still the region's extreme.
TEST(ImageBlockExtrema, GlobalsWithOneMap) {
  // Blocks are whole columns here. 0x7FFF and 0x8000 are neighbours as unsigned values, but a
  // signed comparison would order them the other way round.
  Wyq16u px[2][3] = {{0x7FFF, 0x8000, 5}, {65535, 0, 9}};
  Wyq16u m[3], gl = 1, gh = 1;
  ASSERT_EQ(wyqiBlockMinMax_16u_C1R(&px[0][0], 6, {3, 2}, nullptr, 0, m, 6, {1, 2}, &gl, &gh), StatusOk);
  EXPECT_EQ(gl, 0);
  EXPECT_EQ(gh, 65535);
  EXPECT_EQ(m[0], 65535);
  EXPECT_EQ(m[1], 0x8000);
  // The region shrinks to the first two pixels, one block, while the source step stays at 6 bytes.
  ASSERT_EQ(wyqiBlockMinMax_16u_C1R(&px[0][0], 6, {2, 1}, m, 4, nullptr, -3, {2, 1}, &gl, &gh), StatusOk);
  EXPECT_EQ(m[0], 0x7FFF);
  EXPECT_EQ(gh, 0x8000);
  // The same two bit patterns as signed values, where 0x8000 is now the minimum.
  Wyq16s q[2] = {0x7FFF, static_cast<Wyq16s>(0x8000)}, lo, hi, sl = 0, sh = 0;
  ASSERT_EQ(wyqiBlockMinMax_16s_C1R(q, 4, {2, 1}, &lo, 2, &hi, 2, {2, 1}, &sl, &sh), StatusOk);
  EXPECT_EQ(lo, -32768);
  EXPECT_EQ(hi, 32767);
}

// Several calls carry a second, later error as well, so the status shows which check comes first:
// pointers, then sizes, then steps.
TEST(ImageBlockExtrema, CheckOrder) {
  Wyq8u px[64] = {}, m[16], g;
  const Size2D roi{20, 2}, blk{8, 1};  // nbx = 3
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(nullptr, 0, {0, 0}, m, 0, m, 0, {0, 0}, &g, &g), ErrNullPointer);
  // Giving both globals does not make up for two absent maps.
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 20, roi, nullptr, 3, nullptr, 3, blk, &g, &g), ErrNullPointer);
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 0, {20, 0}, m, 3, m, 3, blk, &g, &g), ErrSize);
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 0, roi, m, 3, m, 3, {8, 0}, &g, &g), ErrSize);
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 19, roi, m, 3, m, 3, blk, &g, &g), ErrStep);
  // A negative source step is refused even though its magnitude would hold a row.
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, -20, roi, m, 3, m, 3, blk, &g, &g), ErrStep);
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 20, roi, m, 2, m, 3, blk, &g, &g), ErrStep);
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 20, roi, m, 3, m, 2, blk, &g, &g), ErrStep);
  EXPECT_EQ(wyqiBlockMinMax_8u_C1R(px, 20, roi, nullptr, -1, m, 3, blk, nullptr, nullptr), StatusOk);
  // In bytes, a source row is 20 · 4 = 80 and a map row 3 · 4 = 12, so 79 and 11 are each one
  // short.
  Wyq32f f[40] = {}, fm[6];
  EXPECT_EQ(wyqiBlockMinMax_32f_C1R(f, 80, {20, 2}, fm, 11, fm, 12, {8, 1}, nullptr, nullptr), ErrStep);
  EXPECT_EQ(wyqiBlockMinMax_32f_C1R(f, 80, {20, 2}, fm, 12, fm, 11, {8, 1}, nullptr, nullptr), ErrStep);
  EXPECT_EQ(wyqiBlockMinMax_32f_C1R(f, 79, {20, 2}, fm, 12, fm, 12, {8, 1}, nullptr, nullptr), ErrStep);
  EXPECT_EQ(wyqiBlockMinMax_32f_C1R(f, 80, {20, 2}, fm, 12, fm, 12, {8, 1}, nullptr, nullptr), StatusOk);
}

TEST(ImageBlockExtrema, GuardPages) {
  for (Guard side : {Guard::After, Guard::Before}) {
    for (int w : {1, 15, 16, 17, 47}) {
      // A step of exactly w · 4 bytes leaves no padding between rows that could hide a read past a
      // row's end at the guarded edge.
      GuardedImage<Wyq32f> img(w, 21, w * 4, side);
      Rng r(w);
      for (int y = 0; y < 21; ++y)
        for (int x = 0; x < w; ++x) img.row(y)[x] = value<float>(r, true);
      ASSERT_TRUE(check<Wyq32f>(wyqiBlockMinMax_32f_C1R, img.data(), img.step(), w, 21, 16, 16, true, true, true));
      ASSERT_TRUE(check<Wyq32f>(wyqiBlockMinMax_32f_C1R, img.data(), img.step(), w, 21, 3, 5, true, true, true));
    }
  }
}

TEST(ImageBlockExtrema, BuildsAgree) {
  const int w = 45, h = 37;
  std::vector<float> px(static_cast<size_t>(w) * h);
  Rng r(4);
  for (float& v : px) v = value<float>(r, true);
  // 45 × 37 in 16 × 16 blocks gives 3 × 3 maps. The 20 outputs are the minimum map at 0 to 8, the
  // maximum map at 9 to 17, then the two globals; a map step of 12 bytes is 3 floats.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiBlockMinMax_32f_C1R", 2 * 9 + 2,
                          [&](decltype(&wyqiBlockMinMax_32f_C1R) fn, Wyq32f* out) {
                            return fn(px.data(), w * 4, {w, h}, out, 12, out + 9, 12, {16, 16}, out + 18, out + 19);
                          }));
}

}  // namespace
