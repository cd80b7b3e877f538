// HOG: the configuration rules and sizes, the weight table against its three passes, and descriptors bit
// for bit against a reference written here from the definition in the same single-precision steps
// (centred differences with the per-side border rule, the dominant channel, the 0.28 arctangent
// approximation, the linear bin split, the mirrored table reads, L2-Hys from the block's first value).
// Sources sit against guard pages with exactly the margins the side bits promise, work buffers of exactly
// the queried size at odd addresses; then worked cases, non-finite pixels, the checks and the builds'
// agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// The base window holds (64 - 16) / 8 + 1 = 7 by (128 - 16) / 8 + 1 = 15 blocks. It must itself be
// accepted, because the rule rows edit a copy of it and blame a refusal on the edit.
HOGConfig baseConfig() {
  HOGConfig c;
  c.blocksByColumn = 0;
  c.cellSize = 8;
  c.blockSize = 16;
  c.blockStride = 8;
  c.binCount = 9;
  c.sigma = 4.0f;
  c.clipThreshold = 0.2f;
  c.windowSize = {64, 128};
  return c;
}

// A small geometry for the descriptor sweeps: 2 x 3 blocks per window.
HOGConfig smallConfig(int bins = 9, int byColumn = 0) {
  // Blocks per window are (12 - 8) / 4 + 1 = 2 across and (16 - 8) / 4 + 1 = 3 down, so with 9
  // bins a window yields 6 * 4 * 9 = 216 floats.
  HOGConfig c;
  c.blocksByColumn = byColumn;
  c.cellSize = 4;
  c.blockSize = 8;
  c.blockStride = 4;
  c.binCount = bins;
  c.sigma = 3.0f;
  c.clipThreshold = 0.2f;
  c.windowSize = {12, 16};
  return c;
}

// Owns the bytes of one spec. The vector has one byte more than the queried size so that the spec
// can start at offset 1, which keeps every use of it unaligned. Failures are reported with EXPECT
// because the ASSERT forms return and cannot be used in a constructor.
struct Spec {
  std::vector<uint8_t> mem;
  HOGSpec* get() { return reinterpret_cast<HOGSpec*>(mem.data() + 1); }  // an odd address
  explicit Spec(const HOGConfig& c) {
    int32_t size = 0;
    EXPECT_EQ(wyqiHOGGetSize(&c, &size), StatusOk);
    mem.assign(size + 1, 0);
    EXPECT_EQ(wyqiHOGInit(&c, get()), StatusOk);
  }
  // The weights follow 56 bytes of leading words (14 of 4 bytes) in row order. The copy through
  // memcpy is needed because the odd address rules out reading a float in place.
  float weight(int i) const {
    float w;
    memcpy(&w, mem.data() + 1 + 56 + 4 * i, 4);
    return w;
  }
};

TEST(HogSpec, ConfigurationRulesInOrder) {
  struct Row {
    const char* what;
    void (*edit)(HOGConfig&);
    StatusCode want;
  };
  // Most rows break a rule through a small edit of the base. In "option before window" both the
  // bin count and the window are wrong, and ErrMode must win. "Window off the grid" leaves 24 - 16
  // = 8, which is no multiple of the stride 16. The NaN row needs a sigma test that also refuses
  // values for which every comparison is false.
  const Row rows[] = {
      {"base", [](HOGConfig&) {}, StatusOk},
      {"cell 1", [](HOGConfig& c) { c.cellSize = 1; }, ErrMode},
      {"cell 17", [](HOGConfig& c) { c.cellSize = 17; c.blockSize = 34; }, ErrMode},
      {"block 3 cells", [](HOGConfig& c) { c.cellSize = 4; c.blockSize = 12; c.blockStride = 4; c.windowSize = {12, 12}; }, ErrMode},
      {"block not a multiple", [](HOGConfig& c) { c.blockSize = 15; }, ErrMode},
      {"stride off the cells", [](HOGConfig& c) { c.blockStride = 12; }, ErrMode},
      {"stride 0", [](HOGConfig& c) { c.blockStride = 0; }, ErrMode},
      {"stride -8", [](HOGConfig& c) { c.blockStride = -8; }, ErrMode},
      {"bins 1", [](HOGConfig& c) { c.binCount = 1; }, ErrMode},
      {"bins 17", [](HOGConfig& c) { c.binCount = 17; }, ErrMode},
      {"sigma 0", [](HOGConfig& c) { c.sigma = 0; }, ErrMode},
      {"sigma -1", [](HOGConfig& c) { c.sigma = -1; }, ErrMode},
      {"sigma NaN", [](HOGConfig& c) { c.sigma = NAN; }, ErrMode},
      {"threshold 0", [](HOGConfig& c) { c.clipThreshold = 0; }, ErrMode},
      {"window below the block", [](HOGConfig& c) { c.windowSize = {15, 128}; }, ErrSize},
      {"window off the grid", [](HOGConfig& c) { c.blockStride = 16; c.windowSize = {24, 128}; }, ErrSize},
      {"option before window", [](HOGConfig& c) { c.binCount = 1; c.windowSize = {24, 13}; }, ErrMode},
      {"window equal to the block", [](HOGConfig& c) { c.windowSize = {16, 16}; }, StatusOk},
  };
  for (const Row& r : rows) {
    HOGConfig c = baseConfig();
    r.edit(c);
    // A negative start value shows whether a refused query has written its output.
    int32_t size = -5;
    EXPECT_EQ(wyqiHOGGetSize(&c, &size), r.want) << r.what;
    if (r.want != StatusOk) EXPECT_EQ(size, -5) << r.what;
    // The pattern and its copy show that a refused init writes no byte. There is room for a 64 x
    // 64 table of floats, more than any row's block needs.
    std::vector<uint8_t> mem(4 * 64 * 64 + 72, 0xA5), copy = mem;
    EXPECT_EQ(wyqiHOGInit(&c, reinterpret_cast<HOGSpec*>(mem.data())), r.want) << r.what;
    if (r.want != StatusOk) EXPECT_EQ(mem, copy) << r.what;
  }
  int32_t size = -5;
  EXPECT_EQ(wyqiHOGGetSize(nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHOGGetSize(nullptr, &size), ErrNullPointer);
  HOGConfig c = baseConfig();
  EXPECT_EQ(wyqiHOGInit(&c, nullptr), ErrNullPointer);
  // The address of size merely has to be non-null. The null configuration must be refused before
  // anything is written, since a spec does not fit in these 4 bytes.
  EXPECT_EQ(wyqiHOGInit(nullptr, reinterpret_cast<HOGSpec*>(&size)), ErrNullPointer);
}

TEST(HogSpec, SizesAndTheSpecWords) {
  HOGConfig c = baseConfig();
  // Any nonzero value selects column order in the reference; 7 is used so that the check of word 1
  // below shows the value is kept as given and not reduced to 0 or 1.
  c.blocksByColumn = 7;
  int32_t size = 0;
  ASSERT_EQ(wyqiHOGGetSize(&c, &size), StatusOk);
  EXPECT_EQ(size, 1096);
  Spec s(c);
  ASSERT_EQ(wyqiHOGGetDescriptorSize(s.get(), &size), StatusOk);
  // The size is in bytes: 7 * 15 blocks of 36 floats are 3780 values, times 4. The words checked
  // below hold the same 36 and 3780 as counts.
  EXPECT_EQ(size, 15120);
  ASSERT_EQ(wyqiHOGGetBufferSize(s.get(), {64, 128}, &size), StatusOk);
  // The work buffer takes 12 bytes per ROI pixel: 12 * 64 * 128.
  EXPECT_EQ(size, 98304);
  int32_t words[14];
  memcpy(words, s.mem.data() + 1, sizeof words);
  EXPECT_EQ(static_cast<uint32_t>(words[0]), 0x4B61738Fu);
  EXPECT_EQ(words[1], 7);
  EXPECT_EQ(words[10], 2);
  EXPECT_EQ(words[12], 36);
  EXPECT_EQ(words[13], 3780);
  size = -5;
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {63, 128}, &size), ErrSize);
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {64, 127}, &size), ErrSize);
  // 12 * W * H beyond 2^31 - 1 (a 32-bit product would wrap to a small size).
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {20000, 20000}, &size), ErrSizeOverflow);
  // Here the pixel count alone is 2^32, which a 32-bit product would reduce to 0.
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {65536, 65536}, &size), ErrSizeOverflow);
  EXPECT_EQ(size, -5);
  // The largest square ROI that fits: 12 * 13377 * 13377 = 2147329548 is below 2^31 - 1, while
  // 13378 gives 2147650608.
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {13377, 13377}, &size), StatusOk);
  EXPECT_EQ(size, 12 * 13377 * 13377);
  EXPECT_EQ(wyqiHOGGetBufferSize(nullptr, {64, 128}, &size), ErrNullPointer);
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {64, 128}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHOGGetDescriptorSize(s.get(), nullptr), ErrNullPointer);
  // Index 1 is the first byte of the spec, so this flips a bit of word 0, and both queries must
  // then refuse the spec.
  s.mem[1] ^= 1;
  EXPECT_EQ(wyqiHOGGetBufferSize(s.get(), {64, 128}, &size), ErrSpecMismatch);
  EXPECT_EQ(wyqiHOGGetDescriptorSize(s.get(), &size), ErrSpecMismatch);
}

// The weight table from its tent, Gaussian and cut passes.
float refWeight(const HOGConfig& c, int i, int j) {
  // Tent over the sample centres, highest around the middle of the first cell. For cells of 8, k =
  // 0 gives u = 0.0625 - 0.5 = -0.4375 and a weight of 0.5625, and k = 11 gives 0.0625.
  auto t = [&](int k) {
    const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(c.cellSize) - 0.5f;
    return 1.0f - std::fabs(u);
  };
  float w = t(i) * t(j);
  const float g = 1.0f / (c.sigma * c.sigma * 2.0f);
  const float di = static_cast<float>(i - c.blockSize / 2) + 0.5f, dj = static_cast<float>(j - c.blockSize / 2) + 0.5f;
  // The exponent is formed in float and widened for exp, and the result is rounded back before the
  // product. The table is compared for equality, so doing more of this in double could change last
  // bits.
  w = w * static_cast<float>(std::exp(static_cast<double>(-(di * di + dj * dj) * g)));
  // Past the cut the tent turns negative, and the product of two negative factors would be a
  // positive weight. With cells of 8 the cut is 16 - 4 = 12, where t(12) = -0.0625.
  const int cut = c.blockSize - c.cellSize / 2;
  return i >= cut || j >= cut ? 0.0f : w;
}

TEST(HogSpec, WeightTable) {
  // 2 and 16 are the ends of the accepted cell range. The odd size 3 makes the halving in the cut
  // truncate: 6 - 3 / 2 = 5.
  for (int cs : {2, 3, 8, 16}) {
    HOGConfig c = baseConfig();
    c.cellSize = cs;
    c.blockSize = 2 * cs;
    c.blockStride = cs;
    c.windowSize = {2 * cs, 2 * cs};
    Spec s(c);
    for (int i = 0; i < 2 * cs; ++i)
      for (int j = 0; j < 2 * cs; ++j) EXPECT_EQ(s.weight(i * 2 * cs + j), refWeight(c, i, j)) << cs << ": " << i << "," << j;
  }
  // The tent alone (a Gaussian too wide to matter): t(0) .. t(11) for cells of 8, cut from 12 on.
  const float t[12] = {0.5625f, 0.6875f, 0.8125f, 0.9375f, 0.9375f, 0.8125f, 0.6875f, 0.5625f,
                       0.4375f, 0.3125f, 0.1875f, 0.0625f};
  HOGConfig c = baseConfig();
  // The largest exponent is 2 * 7.5^2 / (2 * 10^12), about 6e-11, so the Gaussian rounds to
  // exactly 1.0f. The tent values are multiples of 1/16, so their products are exact too.
  c.sigma = 1e6f;
  Spec s(c);
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) EXPECT_EQ(s.weight(i * 16 + j), i < 12 && j < 12 ? t[i] * t[j] : 0.0f) << i << "," << j;
}

TEST(HogSpec, FailedInitKeepsTheSpec) {
  HOGConfig c = smallConfig();
  Spec s(c);
  std::vector<uint8_t> before = s.mem;
  HOGConfig bad = c;
  // The refusal must come before the first write, as the target already holds a working spec that
  // has to stay usable, byte for byte.
  bad.binCount = 40;
  EXPECT_EQ(wyqiHOGInit(&bad, s.get()), ErrMode);
  EXPECT_EQ(s.mem, before);
  int32_t size = 0;
  EXPECT_EQ(wyqiHOGGetDescriptorSize(s.get(), &size), StatusOk);
  EXPECT_EQ(size, 4 * 6 * 36);
}

// ---- reference descriptor ----

template <class T>
struct Img {
  int W, H, ch;
  std::vector<T> px;  // with a margin of 1 on every side
  // Counted in elements, not bytes, so a caller passing it as a step has to multiply by the
  // element size.
  int pitch() const { return (W + 2) * ch; }
  // Valid for x from -1 to W and y from -1 to H. With W = 27 and one channel, at(0, 0, 0) is px[29
  // + 1].
  T& at(int x, int y, int c) { return px[(y + 1) * pitch() + (x + 1) * ch + c]; }
};

template <class T>
float d(T a, T b) {
  // Float pixels are subtracted with one rounding and may give infinity or NaN. Integer pixels are
  // subtracted in 32 bits, where the largest 16-bit difference, 65535, is exact and converts to
  // float exactly.
  if constexpr (std::is_same_v<T, float>) return a - b;
  else return static_cast<float>(static_cast<int32_t>(a) - static_cast<int32_t>(b));
}

// Virtual pixel one step outside at most one edge of the Wp x Hp region.
template <class T>
T vp(Img<T>& im, int x, int y, int c, int Wp, int Hp, int border, const T* cv) {
  // The low four bits choose the rule: 1 repeats the edge pixel, 3 mirrors without repeating it
  // (-1 becomes 1, n becomes n - 2), and other values take the constant. The bits 0x10, 0x20, 0x40
  // and 0x80 mark top, bottom, left and right as present in memory.
  const int kind = border & 0xF;
  auto side = [&](int v, int n, bool mem, bool lo) -> int {
    // A side in memory overrides the rule. The pixel read is then the margin's, or the ROI's own
    // when the processed region ends short of the ROI.
    if (mem) return v;
    if (kind == 3) return lo ? 1 : n - 2;
    if (kind == 1) return lo ? 0 : n - 1;
    // Marks the constant. No real coordinate can equal it, since those passed in lie between -1
    // and n.
    return -1000;
  };
  if (x < 0) x = side(x, Wp, border & 0x40, true);
  else if (x >= Wp) x = side(x, Wp, border & 0x80, false);
  if (y < 0) y = side(y, Hp, border & 0x10, true);
  else if (y >= Hp) y = side(y, Hp, border & 0x20, false);
  if (x == -1000 || y == -1000) return cv[c];
  return im.at(x, y, c);
}

float floorF(float v) { return std::floor(v); }

template <class T>
std::vector<float> refHog(Img<T>& im, Size2D roi, const HOGConfig& cfg, const std::vector<Point2D>& loc, int border,
                          const T* cv) {
  const int bs = cfg.blockSize, st = cfg.blockStride, nb = cfg.binCount;
  // The processed region is the largest one that whole strides reach. An ROI of 27 x 30 with block
  // 8 and stride 4 gives 8 + 19 / 4 * 4 = 24 by 8 + 22 / 4 * 4 = 28. The border rules apply at
  // this region's edges, not at the ROI's.
  const int Wp = bs + (roi.width - bs) / st * st, Hp = bs + (roi.height - bs) / st * st;
  std::vector<int> b0(Wp * Hp), b1(Wp * Hp);
  std::vector<float> w0(Wp * Hp), w1(Wp * Hp);
  const float scale = static_cast<float>(nb / M_PI);
  for (int y = 0; y < Hp; ++y)
    for (int x = 0; x < Wp; ++x) {
      float gx = 0, gy = 0, mbest = 0;
      for (int c = 0; c < im.ch; ++c) {
        const float ex = d(vp(im, x + 1, y, c, Wp, Hp, border, cv), vp(im, x - 1, y, c, Wp, Hp, border, cv));
        const float ey = d(vp(im, x, y + 1, c, Wp, Hp, border, cv), vp(im, x, y - 1, c, Wp, Hp, border, cv));
        const float m = ex * ex + ey * ey;
        // The strict comparison keeps the earlier channel on a tie. A later channel whose
        // magnitude is NaN is not taken, and a NaN in channel 0 stays, since no comparison with it
        // succeeds.
        if (c == 0 || m > mbest) gx = ex, gy = ey, mbest = m;
      }
      // The epsilon avoids 0 / 0 on flat pixels: with both parts zero the first branch gives an
      // angle of 0.
      const float xx = gx * gx, yy = gy * gy, eps = 2.220446049250313e-16f;
      float a;
      // The larger square goes into the denominator, which keeps the quotient small. The added
      // constants place the angle in the full turn from 0 to 2 pi, for example pi for a gradient
      // pointing left.
      if (xx >= yy)
        a = gx * gy / ((xx + eps) + 0.28f * yy) +
            (gx < 0 ? static_cast<float>(M_PI) : gy >= 0 ? 0.0f : static_cast<float>(2 * M_PI));
      else
        a = (gy >= 0 ? static_cast<float>(M_PI / 2) : static_cast<float>(3 * M_PI / 2)) -
            gx * gy / ((0.28f * xx + eps) + yy);
      // A full turn spans 2 * nb units of v, so the modulo on the bins below folds opposite
      // directions into the same bin.
      const float v = a * scale, mag = std::sqrt(yy + xx);
      const int i = y * Wp + x;
      if (!std::isfinite(v) || !std::isfinite(mag)) {
        // The bins still have to be valid indices, because the histogram loop adds the zero
        // weights without testing for this case. Index 1 exists as there are at least 2 bins.
        b0[i] = 0, b1[i] = 1, w0[i] = w1[i] = 0;
        continue;
      }
      // Bin centres lie at half units. With 9 bins, angle 0 gives t = -0.5, floor -1 and fraction
      // 0.5, so bins 8 and 0 share the vote equally. Angle pi / 2 gives v = 4.5 and t = 4, so bin
      // 4 gets the whole vote.
      const float t = v - 0.5f, fl = floorF(t);
      const int ci = static_cast<int>(fl);
      const float frac = t - fl;
      // Adding nb first keeps the remainder from going negative, as the floor can be -1.
      b0[i] = (ci + nb) % nb;
      b1[i] = (b0[i] + 1) % nb;
      w0[i] = (1.0f - frac) * mag;
      w1[i] = mag * frac;
    }
  std::vector<float> table(bs * bs);
  for (int i = 0; i < bs; ++i)
    for (int j = 0; j < bs; ++j) table[i * bs + j] = refWeight(cfg, i, j);
  const int bx = (cfg.windowSize.width - bs) / st + 1, by = (cfg.windowSize.height - bs) / st + 1, len = 4 * nb;
  std::vector<float> out;
  for (const Point2D& p : loc) {
    // A window must fit the processed region, not just the ROI. One that does not is dropped
    // without leaving a gap, so later descriptors move up in the output.
    if (p.x < 0 || p.y < 0 || p.x + cfg.windowSize.width > Wp || p.y + cfg.windowSize.height > Hp) continue;
    std::vector<float> desc(bx * by * len);
    for (int j = 0; j < by; ++j)
      for (int i = 0; i < bx; ++i) {
        // With 2 x 3 blocks, the block at i = 1, j = 0 is number 1 in row order and number 3 in
        // column order.
        float* h = &desc[(cfg.blocksByColumn ? i * by + j : j * bx + i) * len];
        const int ox = p.x + i * st, oy = p.y + j * st, n = bs - 1;
        for (int k = 0; k < bs; ++k)
          for (int l = 0; l < bs; ++l) {
            const int s = (oy + k) * Wp + ox + l;
            // One table serves all four cells. It peaks in the top left cell, so reading it with
            // the row mirrored weights the bottom left cell, with the column mirrored the top
            // right, and with both the bottom right. The cells are therefore stored column by
            // column.
            const float q[4] = {table[k * bs + l], table[(n - k) * bs + l], table[k * bs + n - l],
                                table[(n - k) * bs + n - l]};
            for (int c = 0; c < 4; ++c) {
              // The votes are added pixel by pixel in row order. Float sums depend on their order,
              // so reordering these loops can break the exact comparison.
              h[c * nb + b0[s]] += q[c] * w0[s];
              h[c * nb + b1[s]] += q[c] * w1[s];
            }
          }
        // Normalise, clip, then normalise again. The sums run upwards from h[0], again because the
        // order affects the rounding, and the small constant keeps the factor finite for an empty
        // histogram, which stays all zero.
        float s = 0;
        for (int k = 0; k < len; ++k) s += h[k] * h[k];
        float r = 1.0f / std::sqrt(s + 1.1920929e-7f);
        s = 0;
        for (int k = 0; k < len; ++k) {
          h[k] = std::fmin(h[k] * r, cfg.clipThreshold);
          s += h[k] * h[k];
        }
        r = 1.0f / std::sqrt(s + 1.1920929e-7f);
        for (int k = 0; k < len; ++k) h[k] *= r;
      }
    out.insert(out.end(), desc.begin(), desc.end());
  }
  return out;
}

// The one- and three-channel entries differ only in the border constant, passed by value here and
// as a pointer to one value per channel in the next alias.
template <class T>
using Hog1 = StatusCode (*)(const T*, int32_t, Size2D, const Point2D*, int32_t, Wyq32f*, const HOGSpec*, BorderWord, T,
                            Wyq8u*);
template <class T>
using Hog3 = StatusCode (*)(const T*, int32_t, Size2D, const Point2D*, int32_t, Wyq32f*, const HOGSpec*, BorderWord,
                            const T*, Wyq8u*);
template <class T>
struct HogForms {
  Hog1<T> c1;
  Hog3<T> c3;
};

// Runs one call on a source placed against a guard page with margins of 1 on the sides in memory (the
// processed region's sides; the ROI beyond it is readable too), and returns the descriptors.
template <class T>
std::vector<float> runHog(const HogForms<T>& F, Img<T>& im, Size2D roi, const HOGConfig& cfg,
                          const std::vector<Point2D>& loc, int border, const T* cv, Guard g, int accepted,
                          bool nullList = false) {
  const int ml = border & 0x40 ? 1 : 0, mr = border & 0x80 ? 1 : 0, mt = border & 0x10 ? 1 : 0,
            mb = border & 0x20 ? 1 : 0;
  // Columns are counted in elements, so a margin pixel adds one element per channel. The step
  // passed below equals the row's bytes, leaving no padding that could hide a read past a row.
  const int cols = (roi.width + ml + mr) * im.ch, rows = roi.height + mt + mb;
  GuardedImage<T> src(cols, rows, cols * static_cast<int>(sizeof(T)), g);
  // The source image carries a margin on every side, and only the sides marked as in memory are
  // copied. Without a top or left margin the copy starts at px[pitch + ch], the ROI's first pixel.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) src.row(y)[x] = im.px[(y - mt + 1) * im.pitch() + (x - ml * im.ch) + im.ch];
  Spec spec(cfg);
  int32_t bsize = 0, dsize = 0;
  EXPECT_EQ(wyqiHOGGetBufferSize(spec.get(), roi, &bsize), StatusOk);
  EXPECT_EQ(wyqiHOGGetDescriptorSize(spec.get(), &dsize), StatusOk);
  // The extra byte makes the start odd while the end still coincides with the end of the
  // allocation.
  GuardedBuffer<Wyq8u> buf(bsize + 1, Guard::After);
  // Sized for accepted windows only, so output written for a skipped location would damage the
  // sentinels checked after the call.
  const size_t n = static_cast<size_t>(dsize / 4) * accepted;
  SentinelBuffer<float> dst(n, 4);
  const T* roiPtr = src.row(mt) + ml * im.ch;
  // The count still comes from loc, so a caller asking for a null list passes one entry, whose
  // coordinates are ignored.
  const Point2D* lp = nullList ? nullptr : loc.data();
  const StatusCode st = im.ch == 1 ? F.c1(roiPtr, src.step(), roi, lp, static_cast<int>(loc.size()), dst.data(),
                                          spec.get(), border, cv[0], buf.data() + 1)
                                   : F.c3(roiPtr, src.step(), roi, lp, static_cast<int>(loc.size()), dst.data(),
                                          spec.get(), border, cv, buf.data() + 1);
  EXPECT_EQ(st, StatusOk);
  EXPECT_TRUE(dst.intact());
  return std::vector<float>(dst.data(), dst.data() + n);
}

template <class T>
Img<T> randomImg(int W, int H, int ch, uint64_t seed) {
  Img<T> im{W, H, ch, {}};
  im.px.resize(static_cast<size_t>(im.pitch()) * (H + 2));
  if constexpr (std::is_same_v<T, float>)
    fillUniform(im.px.data(), im.px.size(), seed, -100.0f, 100.0f);
  else
    fillRandom(im.px.data(), im.px.size(), seed);
  return im;
}

template <class T>
void sweepHog(const HogForms<T>& F, uint64_t seed) {
  // ROI 27 x 30: processed region 24 x 28; (-1, 0) and (13, 0) are skipped in the middle of the list.
  // Windows on the stride grid share blocks with earlier ones up, down, left and right of them (and
  // (4, 4) again all of them); (3, 1) is off the grid.
  const Size2D roi = {27, 30};
  // In a 24 x 28 region a 12 x 16 window fits for x and y from 0 to 12. That accepts six of the
  // eight entries, the count handed to runHog below, and (12, 12) touches the far corner.
  const std::vector<Point2D> loc = {{0, 0}, {-1, 0}, {4, 4}, {13, 0}, {12, 12}, {3, 1}, {8, 4}, {4, 4}};
  const int borders[] = {BorderRepl, BorderMirr, BorderConst, 0xF0, BorderRepl | 0x50, BorderMirr | 0xA0,
                         BorderConst | 0x30, BorderConst | 0xC0, BorderMirr | 0x10, BorderRepl | 0x80};
  for (int ch : {1, 3})
    for (int bi = 0; bi < 10; ++bi) {
      const int border = borders[bi];
      Img<T> im = randomImg<T>(roi.width, roi.height, ch, seed + bi * 2 + ch);
      T cv[3];
      fillRandom(cv, 3, seed + 99 + bi);
      // Replaces the random bits for floats, which could be NaN or infinite, with ordinary values.
      if constexpr (std::is_same_v<T, float>) fillUniform(cv, 3, seed + 99 + bi, -100.0f, 100.0f);
      const HOGConfig cfg = smallConfig(bi % 2 ? 9 : 7, bi % 3 == 0);
      const std::vector<float> want = refHog(im, roi, cfg, loc, border, cv);
      const std::vector<float> got = runHog(F, im, roi, cfg, loc, border, cv, bi & 1 ? Guard::Before : Guard::After, 6);
      ASSERT_EQ(want.size(), got.size());
      for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "value " << i << " ch " << ch << " border 0x" << std::hex << border;
    }
}

TEST(Hog, DescriptorsMatchTheReference) {
  sweepHog<Wyq8u>({wyqiHOG_8u32f_C1R, wyqiHOG_8u32f_C3R}, 1);
  sweepHog<Wyq16u>({wyqiHOG_16u32f_C1R, wyqiHOG_16u32f_C3R}, 2);
  sweepHog<Wyq16s>({wyqiHOG_16s32f_C1R, wyqiHOG_16s32f_C3R}, 3);
  sweepHog<Wyq32f>({wyqiHOG_32f_C1R, wyqiHOG_32f_C3R}, 4);
}

TEST(Hog, WorkedCases) {
  const HogForms<Wyq8u> F = {wyqiHOG_8u32f_C1R, wyqiHOG_8u32f_C3R};
  const Wyq8u cv[3] = {0, 0, 0};
  // ROI 70 wide: the processed region is 64 wide, so only x = 0 fits among 0 .. 6.
  {
    HOGConfig cfg = baseConfig();
    Img<Wyq8u> im = randomImg<Wyq8u>(70, 128, 1, 5);
    std::vector<Point2D> loc;
    for (int x = 0; x <= 6; ++x) loc.push_back({x, 0});
    const std::vector<float> got = runHog(F, im, {70, 128}, cfg, loc, BorderRepl, cv, Guard::After, 1);
    EXPECT_EQ(got, refHog(im, {70, 128}, cfg, loc, BorderRepl, cv));
  }
  // A constant image: all zero. Null locations with a count of 1: the window at (0, 0).
  {
    // The pixel count includes the margin: (27 + 2) * (30 + 2).
    Img<Wyq8u> im{27, 30, 1, std::vector<Wyq8u>(29 * 32, 140)};
    const std::vector<float> got = runHog(F, im, {27, 30}, smallConfig(), {{5, 5}}, BorderRepl, cv, Guard::After, 1, true);
    for (float v : got) EXPECT_EQ(v, 0.0f);
  }
  // One block per window: a horizontal ramp votes to bins 8 and 0 alike, a vertical one to bin 4 only.
  HOGConfig one = smallConfig();
  // With the window equal to the block, the output is 36 values, indexed as cell * 9 + bin.
  one.windowSize = {8, 8};
  for (int vertical = 0; vertical < 2; ++vertical) {
    Img<Wyq8u> im{8, 8, 1, std::vector<Wyq8u>(100)};
    // The ramp runs from 40 - 3 = 37 to 40 + 24 = 64, so it does not wrap in 8 bits. Replication
    // halves the difference at the edges from 6 to 3 but keeps its direction, so the bins are the
    // same there.
    for (int y = -1; y <= 8; ++y)
      for (int x = -1; x <= 8; ++x) im.at(x, y, 0) = static_cast<Wyq8u>(40 + 3 * (vertical ? y : x));
    const std::vector<float> got = runHog(F, im, {8, 8}, one, {{0, 0}}, BorderRepl, cv, Guard::After, 1);
    for (int c = 0; c < 4; ++c)
      for (int b = 0; b < 9; ++b) {
        const float v = got[c * 9 + b];
        if (vertical)
          EXPECT_EQ(v > 0, b == 4) << c << " " << b;
        else
          EXPECT_EQ(v > 0, b == 0 || b == 8) << c << " " << b;
      }
    // Exact equality holds because both bins receive the same half votes in the same order.
    if (!vertical)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(got[c * 9], got[c * 9 + 8]);
  }
  // blocksByColumn: the same block histograms in column order.
  {
    Img<Wyq8u> im = randomImg<Wyq8u>(20, 20, 1, 9);
    const std::vector<float> rowsFirst = runHog(F, im, {20, 20}, smallConfig(9, 0), {{0, 0}}, BorderMirr, cv, Guard::After, 1);
    const std::vector<float> colsFirst = runHog(F, im, {20, 20}, smallConfig(9, 1), {{0, 0}}, BorderMirr, cv, Guard::After, 1);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 36; ++k) EXPECT_EQ(rowsFirst[(j * 2 + i) * 36 + k], colsFirst[(i * 3 + j) * 36 + k]);
  }
  // Three equal channels give the one-channel descriptors.
  {
    Img<Wyq8u> a = randomImg<Wyq8u>(20, 20, 1, 11), b{20, 20, 3, {}};
    b.px.resize(static_cast<size_t>(b.pitch()) * 22);
    // The margins are copied too, since the second pitch is three times the first. The bottom side
    // bit used below makes the call read them.
    for (size_t i = 0; i < a.px.size(); ++i) b.px[3 * i] = b.px[3 * i + 1] = b.px[3 * i + 2] = a.px[i];
    const Wyq8u k3[3] = {17, 17, 17};
    EXPECT_EQ(runHog(F, a, {20, 20}, smallConfig(), {{4, 0}}, BorderConst | 0x20, k3, Guard::After, 1),
              runHog(F, b, {20, 20}, smallConfig(), {{4, 0}}, BorderConst | 0x20, k3, Guard::After, 1));
  }
}

TEST(Hog, ExtremeAndNonFinitePixels) {
  // 16s steps from -32768 to 32767 (dx = 65535 exactly).
  {
    Img<Wyq16s> im{20, 20, 1, std::vector<Wyq16s>(22 * 22)};
    // Columns change in pairs, so x - 1 and x + 1 fall in different pairs at every inner column
    // and each step spans the full range. The square of 65535 exceeds a signed 32-bit integer,
    // which only float arithmetic can carry here.
    for (int y = -1; y <= 20; ++y)
      for (int x = -1; x <= 20; ++x) im.at(x, y, 0) = (x / 2 + y / 3) % 2 ? 32767 : -32768;
    const Wyq16s cv[3] = {0, 0, 0};
    const HogForms<Wyq16s> F = {wyqiHOG_16s32f_C1R, wyqiHOG_16s32f_C3R};
    EXPECT_EQ(runHog(F, im, {20, 20}, smallConfig(), {{0, 0}}, BorderRepl, cv, Guard::After, 1),
              refHog(im, {20, 20}, smallConfig(), {{0, 0}}, BorderRepl, cv));
  }
  // NaN, infinities and 1e30 (squares that overflow) vote nothing: finite descriptors.
  const HogForms<Wyq32f> F = {wyqiHOG_32f_C1R, wyqiHOG_32f_C3R};
  for (int ch : {1, 3}) {
    Img<Wyq32f> im = randomImg<Wyq32f>(20, 20, ch, 13 + ch);
    const float odd[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3e38f};
    // Stepping by 7 moves the index modulo 6 on by one each time, so all six values appear, and
    // they reach every channel because 7 and 3 share no factor.
    for (size_t i = 0; i < im.px.size(); i += 7) im.px[i] = odd[i % 6];
    const float cv[3] = {1, 2, 3};
    const std::vector<float> got = runHog(F, im, {20, 20}, smallConfig(), {{0, 0}, {8, 4}}, BorderConst, cv, Guard::After, 2);
    for (float v : got) ASSERT_TRUE(std::isfinite(v));
    const std::vector<float> want = refHog(im, {20, 20}, smallConfig(), {{0, 0}, {8, 4}}, BorderConst, cv);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
  }
}

TEST(Hog, ChecksInOrder) {
  HOGConfig cfg = smallConfig();
  Spec spec(cfg);
  std::vector<uint8_t> bad(spec.mem);
  bad[1] ^= 0x80;
  const HOGSpec* wrong = reinterpret_cast<const HOGSpec*>(bad.data() + 1);
  std::vector<Wyq8u> s8(3 * 20 * 20, 1), buf(12 * 20 * 20);
  // The calls below run while the table of rows is being built, so the check for -7 after the loop
  // covers all the refused calls at once.
  std::vector<float> s32(3 * 20 * 20, 1.0f), dst(1000, -7.0f);
  std::vector<Wyq16s> s16(3 * 20 * 20, 1);
  const Point2D two[2] = {{0, 0}, {4, 4}};
  const Wyq8u cv3[3] = {0, 0, 0};
  const HOGSpec* sp = spec.get();
  struct Row {
    const char* what;
    StatusCode got, want;
  };
  // Rows with several faults fix the order: a null source wins over a zero step, a bad tag over
  // the step, the step over a small ROI, and the ROI over a count of 0. A step of -4 is aligned
  // but not positive, hence ErrStep. The word -15 has the low byte 0xF1, a valid rule with all
  // sides, so the bits above must be what refuses it.
  const Row rows[] = {
      {"null spec", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, dst.data(), nullptr, 1, 0, buf.data()), ErrNullPointer},
      {"null src", wyqiHOG_8u32f_C1R(nullptr, 0, {20, 20}, two, 0, dst.data(), sp, 1, 0, buf.data()), ErrNullPointer},
      {"null dst", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, nullptr, sp, 1, 0, buf.data()), ErrNullPointer},
      {"null buffer", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, dst.data(), sp, 1, 0, nullptr), ErrNullPointer},
      {"null C3 value", wyqiHOG_8u32f_C3R(s8.data(), 60, {20, 20}, two, 2, dst.data(), sp, 1, nullptr, buf.data()), ErrNullPointer},
      {"tag", wyqiHOG_8u32f_C1R(s8.data(), 0, {20, 20}, two, 2, dst.data(), wrong, 1, 0, buf.data()), ErrSpecMismatch},
      {"step 0", wyqiHOG_8u32f_C1R(s8.data(), 0, {2, 2}, two, 0, dst.data(), sp, 1, 0, buf.data()), ErrStep},
      {"16s step 3", wyqiHOG_16s32f_C1R(s16.data(), 3, {2, 2}, two, 2, dst.data(), sp, 1, 0, buf.data()), ErrStepAlign},
      {"32f C3 step 6", wyqiHOG_32f_C3R(s32.data(), 6, {20, 20}, two, 2, dst.data(), sp, 1, s32.data(), buf.data()), ErrStepAlign},
      {"32f step -4", wyqiHOG_32f_C1R(s32.data(), -4, {20, 20}, two, 2, dst.data(), sp, 1, 0, buf.data()), ErrStep},
      {"ROI narrower", wyqiHOG_8u32f_C1R(s8.data(), 20, {11, 20}, two, 0, dst.data(), sp, 2, 0, buf.data()), ErrSize},
      {"ROI lower", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 15}, two, 0, dst.data(), sp, 2, 0, buf.data()), ErrSize},
      {"count 0", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 0, dst.data(), sp, 2, 0, buf.data()), ErrBadArgument},
      {"no list for 2", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, nullptr, 2, dst.data(), sp, 2, 0, buf.data()), ErrNullPointer},
      {"side bit alone", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, dst.data(), sp, 0x10, 0, buf.data()), ErrBorder},
      {"wrap", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, dst.data(), sp, BorderWrap, 0, buf.data()), ErrBorder},
      {"0x100", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, dst.data(), sp, 0x100, 0, buf.data()), ErrBorder},
      {"negative word", wyqiHOG_8u32f_C1R(s8.data(), 20, {20, 20}, two, 2, dst.data(), sp, -15, 0, buf.data()), ErrBorder},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  for (float v : dst) ASSERT_EQ(v, -7.0f);
  // Accepted: an odd 8u step, BorderRepl with top and bottom in memory, a null list with one window.
  std::vector<Wyq8u> big(21 * 22, 3);
  // The pointer skips one row of 21 bytes, which is the top margin, and the 22 rows leave another
  // below the 20 of the ROI. The word 0x31 is rule 1 with the top and bottom bits.
  EXPECT_EQ(wyqiHOG_8u32f_C1R(big.data() + 21, 21, {19, 20}, nullptr, 1, dst.data(), sp, 0x31, 0, buf.data()), StatusOk);
  EXPECT_EQ(wyqiHOG_8u32f_C3R(s8.data(), 60, {20, 20}, two, 2, dst.data(), sp, BorderMirr, cv3, buf.data()), StatusOk);
}

TEST(HogCross, BuildsAgree) {
  HOGConfig cfg = smallConfig();
  Spec spec(cfg);
  Img<float> im = randomImg<float>(31, 33, 3, 21);
  std::vector<uint8_t> buf(12 * 31 * 33);
  // The processed region is 28 x 32, so the window at (16, 16) ends exactly at its corner and all
  // three are accepted, giving the 3 * 6 * 36 values compared.
  const Point2D loc[3] = {{0, 0}, {8, 12}, {16, 16}};
  const float cv[3] = {1, -2, 3};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiHOG_32f_C3R", 3 * 6 * 36,
                          [&](decltype(&wyqiHOG_32f_C3R) fn, Wyq32f* out) {
                            // The pitch counts floats, so the factor 4 turns it into the byte
                            // step; the 8-bit call below passes it unchanged.
                            return fn(&im.at(0, 0, 0), im.pitch() * 4, {31, 33}, loc, 3, out, spec.get(), BorderConst,
                                      cv, buf.data());
                          }));
  Img<Wyq8u> g = randomImg<Wyq8u>(31, 33, 1, 22);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiHOG_8u32f_C1R", 3 * 6 * 36,
                          [&](decltype(&wyqiHOG_8u32f_C1R) fn, Wyq32f* out) {
                            return fn(&g.at(0, 0, 0), g.pitch(), {31, 33}, loc, 3, out, spec.get(), BorderMirr | 0x40,
                                      0, buf.data());
                          }));
}

}  // namespace
