// Gradient-voting demosaicing against a reference written from the definition's tables (eight gradients as
// lists of weighted differences, the threshold in double, the truncating division, the scaling in single
// precision and the ties-to-even store): flat images, the 5 × 5 image, regions within the frame and
// inside the interior, the fourth channel (kept where computed, copied in the frame), regions whose block is
// empty, the checks and their order (a region outside the image is now ErrSize), factors (null, 0,
// negative, large), 8u against 16u, the source against guard pages, and the agreement of the builds (every
// build now computes the last two steps alike).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;

namespace {

// Index 0 to 3 runs over the 2 × 2 cell row by row: grid 2 at (0, 1) gives index 2 of "GBRG", a
// red.
char colourOf(int grid, int x, int y) {
  static const char* cells[4] = {"BGGR", "RGGB", "GBRG", "GRBG"};
  return cells[grid][(y & 1) * 2 + (x & 1)];
}

// One weighted difference, w · |P(dy1, dx1) - P(dy2, dx2)|, with offsets from the current pixel
// given row first. The weights of every direction in the three tables sum to 8, so all gradients
// share one scale and can be held against a single threshold; the largest, 8 · 65535, fits easily
// in 32 bits.
struct Term {
  int w, dy1, dx1, dy2, dx2;
};
// Directions N, E, S, W, NE, SE, NW, SW.
const Term kAxial[4][6] = {
    {{2, -2, 0, 0, 0}, {2, -1, 0, 1, 0}, {1, -1, -1, 1, -1}, {1, -1, 1, 1, 1}, {1, -2, -1, 0, -1}, {1, -2, 1, 0, 1}},
    {{2, 0, 2, 0, 0}, {2, 0, 1, 0, -1}, {1, -1, 1, -1, -1}, {1, 1, 1, 1, -1}, {1, -1, 2, -1, 0}, {1, 1, 2, 1, 0}},
    {{2, 2, 0, 0, 0}, {2, 1, 0, -1, 0}, {1, 1, -1, -1, -1}, {1, 1, 1, -1, 1}, {1, 2, -1, 0, -1}, {1, 2, 1, 0, 1}},
    {{2, 0, -2, 0, 0}, {2, 0, -1, 0, 1}, {1, -1, -1, -1, 1}, {1, 1, -1, 1, 1}, {1, -1, -2, -1, 0}, {1, 1, -2, 1, 0}}};
// Some terms here compare samples one step apart diagonally, such as (0, -1) and (-1, 0). Around a
// red or blue site both are green, so the difference is still within one colour.
const Term kDiagRB[4][6] = {
    {{2, -2, 2, 0, 0}, {2, 1, -1, -1, 1}, {1, 0, -1, -1, 0}, {1, 1, 0, 0, 1}, {1, -1, 0, -2, 1}, {1, 0, 1, -1, 2}},
    {{2, 2, 2, 0, 0}, {2, -1, -1, 1, 1}, {1, 0, -1, 1, 0}, {1, -1, 0, 0, 1}, {1, 0, 1, 1, 2}, {1, 1, 0, 2, 1}},
    {{2, -2, -2, 0, 0}, {2, 1, 1, -1, -1}, {1, 1, 0, 0, -1}, {1, 0, 1, -1, 0}, {1, 0, -1, -1, -2}, {1, -1, 0, -2, -1}},
    {{2, 2, -2, 0, 0}, {2, -1, 1, 1, -1}, {1, -1, 0, 0, -1}, {1, 0, 1, 1, 0}, {1, 1, 0, 2, -1}, {1, 0, -1, 1, -2}}};
// Around a green site (0, -1) and (-1, 0) hold red and blue, so the terms of the table above would
// mix colours. These pairs are all two rows and two columns apart, which keeps each within one
// colour, and four terms of weight 2 keep the sum at 8.
const Term kDiagG[4][4] = {{{2, -2, 2, 0, 0}, {2, 1, -1, -1, 1}, {2, 0, -1, -2, 1}, {2, 1, 0, -1, 2}},
                           {{2, 2, 2, 0, 0}, {2, -1, -1, 1, 1}, {2, 0, -1, 2, 1}, {2, -1, 0, 1, 2}},
                           {{2, -2, -2, 0, 0}, {2, 1, 1, -1, -1}, {2, 0, 1, -2, -1}, {2, 1, 0, -1, -2}},
                           {{2, 2, -2, 0, 0}, {2, -1, 1, 1, -1}, {2, 0, 1, 2, -1}, {2, -1, 0, 1, -2}}};

// The product is formed in single precision, since computing it in double could round a near tie
// the other way.
template <class T>
T refStore(int32_t v, float factor) {
  const float mx = sizeof(T) == 1 ? 255.0f : 65535.0f;
  const float f = float(v) * factor;
  // NaN has to be caught first: it would pass through the max and min below unchanged, and
  // converting it to an integer is undefined.
  if (std::isnan(f)) return 0;
  // Limiting comes before the conversion because a large factor can take the product far beyond
  // the range of T, and a negative one below it.
  const float c = std::min(std::max(f, 0.0f), mx);
  return T(std::nearbyint(c));  // default rounding: nearest, ties to even
}

// B, G, R of an interior pixel.
template <class T>
void refPixel(const std::vector<T>& img, int W, int grid, int X, int Y, const float* f, T* out) {
  // Reads up to two samples away on every side without any edge handling, so X must lie in 2 … W -
  // 3 and Y in 2 … H - 3; checkRegion() clamps its coordinates to ensure it.
  auto P = [&](int dy, int dx) { return int32_t(img[size_t(Y + dy) * W + X + dx]); };
  const char col = colourOf(grid, X, Y);
  int32_t g[8];
  auto sum = [&](const Term* t, int n) {
    int32_t s = 0;
    for (int i = 0; i < n; ++i) s += t[i].w * std::abs(P(t[i].dy1, t[i].dx1) - P(t[i].dy2, t[i].dx2));
    return s;
  };
  // The gradients are in the order N, E, S, W, NE, SE, NW, SW, and the rows of t below must follow
  // the same order, because g[k] decides whether row k votes.
  for (int k = 0; k < 4; ++k) g[k] = sum(kAxial[k], 6);
  for (int k = 0; k < 4; ++k) g[4 + k] = col == 'G' ? sum(kDiagG[k], 4) : sum(kDiagRB[k], 6);
  const int32_t gmin = *std::min_element(g, g + 8), gmax = *std::max_element(g, g + 8);
  // The sum is truncated before the strict comparison. With gmin 3 and gmax 15 it is 10.5, which
  // becomes 10, so a gradient of exactly 10 doesn't vote although it is below 10.5. The added
  // amount is at least 1, so the threshold always exceeds gmin and at least one direction votes,
  // even on a flat image.
  const int32_t T_ = int32_t(double(gmin) + std::max(double(gmax) * 0.5, 1.0));
  const int32_t c = P(0, 0);
  // Columns: the site's colour, then the two others, as the definition's tables list them.
  int32_t v[8][3];
  // Every entry is on the scale of two samples: a sum of two, a doubled sample, or four samples
  // halved with truncation. That is why the division later is by 2 · n.
  if (col != 'G') {
    const int32_t t[8][3] = {{c + P(-2, 0), 2 * P(-1, 0), P(-1, -1) + P(-1, 1)},
                             {c + P(0, 2), 2 * P(0, 1), P(-1, 1) + P(1, 1)},
                             {c + P(2, 0), 2 * P(1, 0), P(1, -1) + P(1, 1)},
                             {c + P(0, -2), 2 * P(0, -1), P(-1, -1) + P(1, -1)},
                             {c + P(-2, 2), (P(-2, 1) + P(-1, 0) + P(-1, 2) + P(0, 1)) / 2, 2 * P(-1, 1)},
                             {c + P(2, 2), (P(0, 1) + P(1, 0) + P(1, 2) + P(2, 1)) / 2, 2 * P(1, 1)},
                             {c + P(-2, -2), (P(-2, -1) + P(-1, -2) + P(-1, 0) + P(0, -1)) / 2, 2 * P(-1, -1)},
                             {c + P(2, -2), (P(0, -1) + P(1, -2) + P(1, 0) + P(2, -1)) / 2, 2 * P(1, -1)}};
    std::memcpy(v, t, sizeof v);
  } else {
    // At a green site column 1 collects the colour found to the left and right, column 2 the one
    // above and below.
    const int32_t t[8][3] = {{c + P(-2, 0), P(-2, -1) + P(-2, 1), 2 * P(-1, 0)},
                             {c + P(0, 2), 2 * P(0, 1), P(-1, 2) + P(1, 2)},
                             {c + P(2, 0), P(2, -1) + P(2, 1), 2 * P(1, 0)},
                             {c + P(0, -2), 2 * P(0, -1), P(-1, -2) + P(1, -2)},
                             {2 * P(-1, 1), P(-2, 1) + P(0, 1), P(-1, 0) + P(-1, 2)},
                             {2 * P(1, 1), P(0, 1) + P(2, 1), P(1, 0) + P(1, 2)},
                             {2 * P(-1, -1), P(-2, -1) + P(0, -1), P(-1, 0) + P(-1, -2)},
                             {2 * P(1, -1), P(0, -1) + P(2, -1), P(1, 0) + P(1, -2)}};
    std::memcpy(v, t, sizeof v);
  }
  int32_t s[3] = {}, n = 0;
  for (int k = 0; k < 8; ++k)
    if (g[k] < T_) {
      ++n;
      for (int j = 0; j < 3; ++j) s[j] += v[k][j];
    }
  int32_t val[3];
  // Division truncates toward zero: a difference of -7 with n = 2 gives -7 / 4 = -1, where an
  // arithmetic shift would give -2. For j = 0 the difference is zero, so the site's own colour
  // stays exactly c. The result can be negative or above the maximum; refStore() limits it.
  for (int j = 0; j < 3; ++j) val[j] = c + (s[j] - s[0]) / (2 * n);
  int32_t r, gr, b;
  if (col == 'R') r = val[0], gr = val[1], b = val[2];
  else if (col == 'B') b = val[0], gr = val[1], r = val[2];
  else {
    gr = val[0];
    // The right-hand neighbour tells which colour column 1 holds, and column 2 is then the other
    // one.
    if (colourOf(grid, X + 1, Y) == 'R') r = val[1], b = val[2];
    else b = val[1], r = val[2];
  }
  const float one[3] = {1, 1, 1};
  if (!f) f = one;
  // The output is B, G, R, and the factors are in that order too, so f[0] scales blue.
  out[0] = refStore<T>(b, f[0]), out[1] = refStore<T>(gr, f[1]), out[2] = refStore<T>(r, f[2]);
}

// The factors stand between the source step and the destination; the last two arguments are the
// destination step and the grid. No work buffer is needed.
template <class T>
using VngFn = StatusCode (*)(const T*, Rect2D, Size2D, int32_t, const Wyq32f*, T*, int32_t, int32_t);

// One region against the reference: computed pixels keep channel 3; frame pixels copy the whole clamped
// block pixel (channel 3 of the destination there) or, for an empty block, keep their own channel 3.
template <class T>
void checkRegion(VngFn<T> fn, const std::vector<T>& img, int W, int H, int grid, Rect2D r, const float* f) {
  SentinelImage<T> dst(r.width * 4, r.height, 16);
  // Gives neighbouring pixels different fourth channels, 28 apart along a row, so that a kept
  // value can be told from a copied one.
  for (int j = 0; j < r.height; ++j)
    for (int i = 0; i < r.width * 4; ++i) dst.row(j)[i] = T(i * 7 + j);
  // A dense copy taken before the call, because the function both keeps and moves fourth channels
  // within the destination. It goes row by row since the canvas has its own step.
  std::vector<T> before(size_t(r.width) * 4 * r.height);
  for (int j = 0; j < r.height; ++j) std::memcpy(&before[size_t(j) * r.width * 4], dst.row(j), size_t(r.width) * 4 * sizeof(T));
  ASSERT_EQ(fn(img.data(), r, {W, H}, int32_t(W * sizeof(T)), f, dst.data(), dst.step(), grid), StatusOk);
  EXPECT_TRUE(dst.intact());
  // The block is the part of the region whose pixels have two samples on every side. For W = 9 and
  // a region over the full width it covers columns 2 to 6.
  const int xs = std::max(r.x, 2), xe = std::min(r.x + r.width - 1, W - 3);
  const int ys = std::max(r.y, 2), ye = std::min(r.y + r.height - 1, H - 3);
  const bool empty = xs > xe || ys > ye;
  for (int j = 0; j < r.height; ++j)
    for (int i = 0; i < r.width; ++i) {
      const int X = r.x + i, Y = r.y + j;
      // The colours come from the nearest interior pixel of the image even when that lies outside
      // the region: for a region of columns 0 and 1, every pixel takes the colours of column 2.
      const int cx = std::min(std::max(X, 2), W - 3), cy = std::min(std::max(Y, 2), H - 3);
      T want[3];
      refPixel(img, W, grid, cx, cy, f, want);
      const T* got = dst.row(j) + 4 * i;
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(got[c], want[c]) << "grid " << grid << " region " << r.x << "," << r.y << " " << r.width << "x"
                                   << r.height << " pixel " << X << "," << Y << " channel " << c;
      // With a block present, the clamped position falls inside the region, so the index into
      // `before` is valid. With an empty block it may fall outside, as column 2 does for a region
      // of columns 0 and 1, and only the pixel's own value can be expected.
      const T alpha = empty ? before[(size_t(j) * r.width + i) * 4 + 3]
                            : before[(size_t(cy - r.y) * r.width + (cx - r.x)) * 4 + 3];
      ASSERT_EQ(got[3], alpha) << X << "," << Y;
    }
}

template <class T>
void sweep(VngFn<T> fn, uint64_t seed) {
  const float factors[3] = {0.75f, 1.0f, 1.25f};
  for (auto [W, H] : {std::pair{5, 5}, {6, 5}, {9, 8}, {23, 11}})
    for (int grid = 0; grid < 4; ++grid) {
      std::vector<T> img(size_t(W) * H);
      fillRandom<T>(img.data(), img.size(), seed++);
      for (const float* f : {static_cast<const float*>(nullptr), factors}) {
        checkRegion(fn, img, W, H, grid, {0, 0, W, H}, f);
        for (int ox = 0; ox < 3; ++ox)
          for (int oy = 0; oy < 3; ++oy) {
            checkRegion(fn, img, W, H, grid, {ox, oy, W - ox, H - oy}, f);
            // Small regions at changing origins. The minima keep them inside the image, because a
            // region that sticks out is refused with ErrSize and not clipped: in a 5 × 5 image
            // with oy = 2 only row 4 is left, so the height is 1.
            checkRegion(fn, img, W, H, grid, {ox + 1, oy + 2, std::min(3, W - ox - 1), std::min(2, H - oy - 2)}, f);
          }
        // Regions whose block is empty: within the left frame, the bottom frame, a corner.
        checkRegion(fn, img, W, H, grid, {0, 0, 2, H}, f);
        checkRegion(fn, img, W, H, grid, {0, H - 2, W, 2}, f);
        checkRegion(fn, img, W, H, grid, {W - 1, 0, 1, 1}, f);
        // The block is empty although the pixel touches the interior diagonally; its colours come
        // from (2, 2).
        checkRegion(fn, img, W, H, grid, {1, 1, 1, 1}, f);
      }
    }
}

TEST(CfaToBgraVng, RegionsAgainstReference) {
  sweep<Wyq8u>(wyqiCFAToBGRA_VNG_8u_C1C4R_L, 1);
  sweep<Wyq16u>(wyqiCFAToBGRA_VNG_16u_C1C4R_L, 50);
}

// Blocks of every width from 1 to past three registers of the widest lanes (8u 16 pixels a register, 16u
// 8), whole and three pixels in, on noise and on images of only 0 and the largest value, whose gradients
// and sums reach their bounds; unit factors and others take different stores.
template <class T>
void everyWidth(VngFn<T> fn, uint64_t seed) {
  const float factors[3] = {0.75f, 1.0f, 1.25f};
  // The computed run is W - 4 pixels, so it goes from 1 to 54. The height of 6 gives two computed
  // rows, one of each parity.
  for (int W = 5; W <= 58; ++W)
    for (int grid = 0; grid < 4; ++grid)
      for (bool extreme : {false, true}) {
        const int H = 6;
        std::vector<T> img(size_t(W) * H);
        fillRandom<T>(img.data(), img.size(), seed++);
        // The lowest bit of the random value decides between 0 and the maximum, so both occur in
        // an irregular pattern.
        if (extreme)
          for (T& v : img) v = (v & 1) ? T(~T(0)) : T(0);
        for (const float* f : {static_cast<const float*>(nullptr), factors}) {
          checkRegion(fn, img, W, H, grid, {0, 0, W, H}, f);
          // Starts the run at the odd column 3 and shortens it to W - 5 pixels; at W = 5 nothing
          // is left and the case of an empty block is tested.
          checkRegion(fn, img, W, H, grid, {3, 2, W - 3, 2}, f);
        }
      }
}

TEST(CfaToBgraVng, EveryRowWidth) {
  everyWidth<Wyq8u>(wyqiCFAToBGRA_VNG_8u_C1C4R_L, 300);
  everyWidth<Wyq16u>(wyqiCFAToBGRA_VNG_16u_C1C4R_L, 900);
}

TEST(CfaToBgraVng, WorkedValuesAndFactors) {
  std::vector<Wyq8u> flat(7 * 6, 5);
  Wyq8u out[7 * 6 * 4];
  const float half[3] = {0.5f, 0.5f, 0.5f};
  // On a flat image all differences vanish and each colour equals the sample, so only the store is
  // tested: 5 × 0.5 = 2.5 goes to the even 2, and 7 × 0.5 = 3.5 below goes to 4. Rounding halves
  // up would give 3 and 4.
  ASSERT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(flat.data(), {0, 0, 7, 6}, {7, 6}, 7, half, out, 28, 1), StatusOk);
  for (int i = 0; i < 7 * 6 * 4; ++i)
    if (i % 4 != 3) ASSERT_EQ(out[i], 2) << i;
  std::fill(flat.begin(), flat.end(), Wyq8u(7));
  ASSERT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(flat.data(), {0, 0, 7, 6}, {7, 6}, 7, half, out, 28, 1), StatusOk);
  for (int i = 0; i < 7 * 6 * 4; ++i)
    if (i % 4 != 3) ASSERT_EQ(out[i], 4) << i;
  // 5 × 5: one computed pixel, copied to all 25 with its fourth channel.
  std::vector<Wyq8u> img(25);
  fillRandom<Wyq8u>(img.data(), 25, 9);
  // Numbers the bytes so that the fourth channel of the centre pixel, number 12, is 12 · 4 + 3 =
  // 51. It must be kept there and reach all the others.
  for (int i = 0; i < 100; ++i) out[i] = Wyq8u(i);
  ASSERT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(img.data(), {0, 0, 5, 5}, {5, 5}, 5, nullptr, out, 20, 0), StatusOk);
  for (int p = 0; p < 25; ++p)
    for (int c = 0; c < 4; ++c) ASSERT_EQ(out[p * 4 + c], out[12 * 4 + c]) << p;
  EXPECT_EQ(out[12 * 4 + 3], 51);
  // Factors: 0 and negative give 0, large ones the maximum, 16u 65535 × 2 and × 1e6 stay 65535.
  std::vector<Wyq16u> f16(36, 65535), o16(36 * 4);
  // 65535 × 1e6 is about 6.6e10, beyond a 32-bit integer, so this fails if the store converts
  // before it limits.
  for (float k : {2.0f, 1e6f}) {
    const float fk[3] = {k, k, k};
    ASSERT_EQ(wyqiCFAToBGRA_VNG_16u_C1C4R_L(f16.data(), {0, 0, 6, 6}, {6, 6}, 12, fk, o16.data(), 48, 2), StatusOk);
    for (int i = 0; i < 36 * 4; ++i)
      if (i % 4 != 3) ASSERT_EQ(o16[i], 65535) << k;
  }
  const float mixed[3] = {0.0f, -1.0f, 100.0f};
  std::fill(flat.begin(), flat.end(), Wyq8u(9));
  // The region is a single interior pixel of value 9, with one factor for each output channel: 0,
  // -9 limited to 0, and 900 limited to 255.
  ASSERT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(flat.data(), {2, 2, 1, 1}, {7, 6}, 7, mixed, out, 4, 3), StatusOk);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 255);
}

// 8u and 16u agree below 255 with factors 1 (where the 8-bit result is not clamped), and a null factor
// pointer equals factors 1.
TEST(CfaToBgraVng, EightAndSixteenBitsAgree) {
  const int W = 17, H = 9;
  std::vector<Wyq8u> a(size_t(W) * H);
  // Even with samples up to 200, adding the colour differences can carry a result past 255. There
  // 8u saturates and 16u doesn't, so the comparison below skips 16u results of 255 and more.
  fillUniform<Wyq8u>(a.data(), a.size(), 4, 0, 200);
  std::vector<Wyq16u> b(a.begin(), a.end());
  std::vector<Wyq8u> oa(size_t(W) * H * 4), on(oa.size());
  std::vector<Wyq16u> ob(oa.size());
  const float ones[3] = {1, 1, 1};
  for (int grid = 0; grid < 4; ++grid) {
    ASSERT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(a.data(), {0, 0, W, H}, {W, H}, W, ones, oa.data(), W * 4, grid), StatusOk);
    ASSERT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(a.data(), {0, 0, W, H}, {W, H}, W, nullptr, on.data(), W * 4, grid), StatusOk);
    ASSERT_EQ(wyqiCFAToBGRA_VNG_16u_C1C4R_L(b.data(), {0, 0, W, H}, {W, H}, W * 2, nullptr, ob.data(), W * 8, grid),
              StatusOk);
    // Can cover the fourth channel as well, since both vectors start as zeros.
    EXPECT_EQ(oa, on);
    for (size_t i = 0; i < oa.size(); ++i)
      if (i % 4 != 3 && ob[i] < 255) ASSERT_EQ(oa[i], ob[i]) << i;
  }
}

TEST(CfaToBgraVng, ChecksAndGuardPages) {
  Wyq8u img[64] = {}, out[64 * 4];
  // The order of the checks is null pointer, size, grid, then region: an empty region with grid 9
  // gives ErrBadArgument. A width of 0 succeeds without writing, whereas a region that sticks out
  // on any side is an error.
  struct Case {
    const Wyq8u* s;
    Wyq8u* d;
    Rect2D r;
    Size2D size;
    int grid;
    StatusCode want;
  } cases[] = {
      {nullptr, out, {0, 0, 1, 1}, {1, 1}, 9, ErrNullPointer}, {img, nullptr, {0, 0, 1, 1}, {8, 8}, 0, ErrNullPointer},
      {img, out, {0, 0, 1, 1}, {4, 8}, 9, ErrSize},          {img, out, {0, 0, 1, 1}, {8, 4}, 0, ErrSize},
      {img, out, {0, 0, 0, 0}, {8, 8}, 9, ErrBadArgument},   {img, out, {0, 0, 0, 1}, {8, 8}, 0, StatusOk},
      {img, out, {-1, 0, 2, 2}, {8, 8}, 0, ErrSize},         {img, out, {0, 7, 1, 2}, {8, 8}, 0, ErrSize},
      {img, out, {5, 0, 4, 1}, {8, 8}, 0, ErrSize},          {img, out, {0, 0, 8, 8}, {8, 8}, 0, StatusOk},
  };
  for (const Case& c : cases) {
    std::memset(out, 0xA7, sizeof out);
    EXPECT_EQ(wyqiCFAToBGRA_VNG_8u_C1C4R_L(c.s, c.r, c.size, 8, nullptr, c.d, 32, c.grid), c.want) << c.r.x;
    if (c.want != StatusOk || c.r.width < 1) EXPECT_EQ(out[0], 0xA7);
  }
  for (Guard side : {Guard::After, Guard::Before}) {
    const int W = 7, H = 6;
    GuardedImage<Wyq16u> g(W, H, W * 2, side);
    std::vector<Wyq16u> src(size_t(W) * H);
    fillRandom<Wyq16u>(src.data(), src.size(), 12);
    for (int y = 0; y < H; ++y) std::memcpy(g.row(y), &src[size_t(y) * W], size_t(W) * 2);
    // Both outputs start as zeros, so the fourth channels can be compared too. The expected values
    // come from the same function reading an ordinary vector, which leaves the position of the
    // source in memory as the only difference.
    std::vector<Wyq16u> o(size_t(W) * H * 4, 0), want(o.size(), 0);
    ASSERT_EQ(wyqiCFAToBGRA_VNG_16u_C1C4R_L(g.data(), {0, 0, W, H}, {W, H}, W * 2, nullptr, o.data(), W * 8, 1), StatusOk);
    ASSERT_EQ(wyqiCFAToBGRA_VNG_16u_C1C4R_L(src.data(), {0, 0, W, H}, {W, H}, W * 2, nullptr, want.data(), W * 8, 1),
              StatusOk);
    EXPECT_EQ(o, want);
  }
}

TEST(CfaToBgraVng, BuildsAgree) {
  const int W = 29, H = 11;
  std::vector<Wyq8u> img(size_t(W) * H);
  fillRandom<Wyq8u>(img.data(), img.size(), 21);
  std::vector<Wyq16u> i16(img.size());
  fillRandom<Wyq16u>(i16.data(), i16.size(), 22);
  // 0.5 produces exact ties, 1.7 has no exact single-precision value and 1000000 drives nonzero
  // results to the maximum, so the scaling, rounding and limiting of the builds are all compared.
  const float f[3] = {0.5f, 1.7f, 1000000.0f};
  for (int grid = 0; grid < 4; ++grid) {
    EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiCFAToBGRA_VNG_8u_C1C4R_L", size_t(W) * H * 4,
                            [&](VngFn<Wyq8u> fn, Wyq8u* out) {
                              return fn(img.data(), {0, 0, W, H}, {W, H}, W, f, out, W * 4, grid);
                            }));
    EXPECT_TRUE(buildsAgree("wyqcolor", "wyqiCFAToBGRA_VNG_16u_C1C4R_L", size_t(W) * H * 4,
                            [&](VngFn<Wyq16u> fn, Wyq16u* out) {
                              // The region starts at the odd column 1 and is one pixel narrower,
                              // so that it ends exactly at the right edge; the destination step
                              // remains that of the full width.
                              return fn(i16.data(), {1, 0, W - 1, H}, {W, H}, W * 2, f, out, W * 8, grid);
                            }));
  }
}

}  // namespace
