// The Wiener filter: the worked 8u example; 8u against a reference of exact window sums and the division-form
// gain, bit for bit, at widths 1 … 11 and mask widths 2, 3, 5, 6 in every layout; 16s and 32f against a
// double-precision reference within the rounding of their single-precision running sums; anchors (0, 0) and
// (mw − 1, mh − 1) reading only their frame (guard pages on each side); the estimate (every channel replaced,
// zero sources copied, a constant 32f source copied with 0 written back); the checks and their order (noise
// 1.0, −0.0001 and NaN refused with the array untouched; 8u masks above 33025 pixels); AC4 alpha kept;
// every rounding mode giving the same integers; the buffer query; the agreement of the builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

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

// Shape shared by the filter entry points: source and its step, destination and its step, region,
// mask, anchor, noise array, work buffer. Both steps are in bytes, so callers multiply by
// sizeof(T). The noise array is not const because the function writes estimates back into it.
template <class T>
using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, Point2D, Wyq32f*, Wyq8u*);

// chans is the interleaved stride and take the number of leading channels that get filtered. They
// differ for AC4, {4, 3}, where channel 3 must come out of the call as it went in.
struct Layout {
  int chans, take;
};

// The query is made with a region height of 1, whatever height the caller then filters, so the
// tests rely on the size depending only on width, mask and channels. AC4 callers pass 4 channels,
// not 3.
std::vector<Wyq8u> bufferFor(int w, Size2D mask, int chans) {
  int32_t n = 0;
  EXPECT_EQ(wyqiFilterWienerGetBufferSize({w, 1}, mask, chans, &n), StatusOk);
  return std::vector<Wyq8u>(size_t(n));
}

// The reference for given noise: 8u exact sums, T in the Part's order for the layout.
template <class T>
std::vector<double> reference(const std::vector<T>& area, int AW, int w, int h, int mw, int mh, Layout L,
                              const float* nu, bool exact8u) {
  std::vector<double> out(size_t(w) * h * L.chans, 0.0);
  // These stay float on purpose: the 8u branch has to round at the same places as the filter to
  // match it bit for bit.
  const float invArea = 1.0f / float(mw * mh), fw = float(mw), fh = float(mh);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < L.take; ++c) {
        // Integer sums for the 8u branch, double sums for the other one. 8u samples are whole
        // numbers, so nothing is lost before the single conversion to float further down.
        int64_t S = 0, Q = 0;
        double Sd = 0, Qd = 0;
        for (int r = 0; r < mh; ++r)
          for (int k = 0; k < mw; ++k) {
            const double v = double(area[(size_t(y + r) * AW + x + k) * L.chans + c]);
            S += int64_t(v), Q += int64_t(v * v), Sd += v, Qd += v * v;
          }
        const T xs = area[(size_t(y) * AW + x) * L.chans + c];  // the pixel at the window's top-left
        // The noise floor in the same units as Q − S²/A, that is mask area × R² × noise. R² is
        // 255² for 8u; for 16s it is 65535² = 4294836225, which as a float becomes 4294836224.
        float Tc;
        const float R2 = sizeof(T) == 1 ? 65025.0f : 4294836224.0f;
        // Float products depend on their order, so each layout has its own. AC4 filters three
        // channels and therefore takes the C3 order, while C4 multiplies by width before height.
        // Making them uniform could change the last bit and break the exact 8u comparison.
        if (L.chans == 1) Tc = ((fh * R2) * fw) * nu[c];
        else if (L.chans == 3 || L.take == 3) Tc = ((nu[c] * R2) * fw) * fh;
        else Tc = ((fw * R2) * fh) * nu[c];
        if (exact8u) {
          const float s = float(S), q = float(Q);
          // d is the area times the local variance, raised to at least Tc. With positive noise Tc
          // is above zero, so the division for the gain has no zero denominator, and a window at
          // or below the noise floor gets gain 0 and yields its mean.
          const float mu = invArea * s, d = q - (s * s) * invArea, v = d > Tc ? d : Tc;
          const float g = (v - Tc) / v;
          // Worked case, 3 × 3 with a centre of 255 and noise 0.01: S = 255, Q = 65025, mu =
          // 28.33, d = 57800, Tc = 5852.25, g = 0.8987, so the result is 28.33 + 226.67 × 0.8987 =
          // 232.05.
          out[(size_t(y) * w + x) * L.chans + c] = mu + (float(xs) - mu) * g;
        } else {
          // The same formula in double. Only Tc keeps its float rounding, so any difference from
          // the filter comes from the filter's own arithmetic.
          const double A = double(mw) * mh, mu = Sd / A, v = std::max(Qd - Sd * Sd / A, double(Tc));
          out[(size_t(y) * w + x) * L.chans + c] = mu + (double(xs) - mu) * ((v - Tc) / v);
        }
      }
  return out;
}

// nearbyint follows the current rounding mode, so ties go to even only under the default mode, for
// example 2.5 to 2. Saturation comes after rounding.
double roundEvenSat(double v, double lo, double hi) {
  const double r = std::nearbyint(v);
  return r < lo ? lo : r > hi ? hi : r;
}

// Anchor (mw − 1, mh − 1): the window of pixel (x, y) is columns x … x + mw − 1 and rows y … y + mh − 1 of the
// area starting at the region's first pixel.
template <class T>
void checkAgainstReference(Fn<T> fn, Layout L, int w, int h, int mw, int mh, uint64_t seed, double tol) {
  // The area holds exactly the union of all windows with no spare margin: w = 7 with mw = 5 needs
  // 11 columns.
  const int AW = w + mw - 1, AH = h + mh - 1;
  std::vector<T> area(size_t(AW) * AH * L.chans);
  if constexpr (std::is_same_v<T, float>) fillUniform<float>(area.data(), area.size(), seed, -1.0f, 1.0f);
  else fillRandom<T>(area.data(), area.size(), seed);
  // All four values are nonzero because a zero entry would switch the call to estimating the
  // noise, and the reference would then be using the wrong values.
  float nu[4] = {0.01f, 0.03f, 0.002f, 0.05f};
  SentinelImage<T> dst(w * L.chans, h, 8);
  // A known pattern makes untouched samples recognisable. For AC4 the alpha of pixel x sits at
  // index 4x + 3 and must still hold (4x + 3) % 7, so 3 for the first pixel and 0 for the second.
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * L.chans; ++i) dst.row(y)[i] = T(i % 7);
  std::vector<Wyq8u> buf = bufferFor(w, {mw, mh}, L.chans);
  // With this anchor the source pointer is the area's first pixel, and the windows reach right and
  // down from it.
  ASSERT_EQ(fn(area.data(), int32_t(AW * L.chans * sizeof(T)), dst.data(), dst.step(), {w, h}, {mw, mh}, {mw - 1, mh - 1},
               nu, buf.data()),
            StatusOk);
  EXPECT_TRUE(dst.intact());
  if constexpr (std::is_same_v<T, float>) return;  // 32f: the range comes from the area; see FloatForms
  const auto want = reference(area, AW, w, h, mw, mh, L, nu, sizeof(T) == 1);
  const double lo = sizeof(T) == 1 ? 0 : -32768, hi = sizeof(T) == 1 ? 255 : 32767;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < L.chans; ++c) {
        const double got = dst.row(y)[x * L.chans + c];
        if (c >= L.take) {
          ASSERT_EQ(got, double(T((x * L.chans + c) % 7)));  // alpha kept
          continue;
        }
        const double wv = roundEvenSat(want[(size_t(y) * w + x) * L.chans + c], lo, hi);
        // A tolerance of 0 demands the identical integer. A failed ASSERT leaves only this helper,
        // so the calling loops go on to their next case.
        if (tol == 0) ASSERT_EQ(got, wv) << w << "x" << h << " mask " << mw << "x" << mh << " at " << x << "," << y << " c " << c;
        else ASSERT_NEAR(got, wv, tol) << w << "x" << h << " mask " << mw << "x" << mh << " at " << x << "," << y;
      }
}

// The order C1, C3, C4, AC4 must match the function arrays in the tests, which are indexed with
// the same l.
const Layout kLayouts[] = {{1, 1}, {3, 3}, {4, 4}, {4, 3}};

TEST(FilterWiener, EightBitAgainstExactReference) {
  const Fn<Wyq8u> fns[] = {wyqiFilterWiener_8u_C1R, wyqiFilterWiener_8u_C3R, wyqiFilterWiener_8u_C4R, wyqiFilterWiener_8u_AC4R};
  uint64_t seed = 1;
  // The seed advances with every case, so each has its own data. Width 2 is paired with height 3,
  // which gives one non-square mask; a swap of width and height would go unnoticed on the square
  // ones.
  for (int l = 0; l < 4; ++l)
    for (int w : {1, 2, 3, 7, 8, 9, 11})
      for (int mw : {2, 3, 5, 6}) checkAgainstReference<Wyq8u>(fns[l], kLayouts[l], w, 4, mw, mw == 2 ? 3 : mw, seed++, 0);
}

// Two levels of slack are allowed because float sums cannot be exact here: a single square such as
// 32767² = 1073676289 already needs more than the 24 significant bits of a float.
TEST(FilterWiener, SixteenBitWithinRounding) {
  const Fn<Wyq16s> fns[] = {wyqiFilterWiener_16s_C1R, wyqiFilterWiener_16s_C3R, wyqiFilterWiener_16s_C4R, wyqiFilterWiener_16s_AC4R};
  uint64_t seed = 50;
  for (int l = 0; l < 4; ++l)
    for (int w : {1, 3, 8, 11})
      for (int mw : {2, 3, 5, 6}) checkAgainstReference<Wyq16s>(fns[l], kLayouts[l], w, 5, mw, 3, seed++, 2);
}

TEST(FilterWiener, WorkedExampleAndEstimates) {
  Wyq8u src[9] = {0, 0, 0, 0, 255, 0, 0, 0, 0}, d = 0;
  float nu = 0.01f;
  std::vector<Wyq8u> buf = bufferFor(1, {3, 3}, 1);
  // src + 4 is the centre of the 3 × 3 block and anchor (1, 1) centres the window on it, so all
  // nine samples are read for one output pixel.
  ASSERT_EQ(wyqiFilterWiener_8u_C1R(src + 4, 3, &d, 1, {1, 1}, {3, 3}, {1, 1}, &nu, buf.data()), StatusOk);
  EXPECT_EQ(d, 232);
  EXPECT_EQ(nu, 0.01f);
  // C3 with {0, 0.01, 0.02}: every channel estimated and written back.
  const int w = 6, h = 5;
  std::vector<Wyq8u> img(size_t(w + 2) * (h + 2) * 3), out(size_t(w) * h * 3);
  fillRandom<Wyq8u>(img.data(), img.size(), 3);
  // A single zero entry is enough to replace all three, including the nonzero 0.01 and 0.02, as
  // the checks after the call show.
  float n3[3] = {0.0f, 0.01f, 0.02f};
  std::vector<Wyq8u> b3 = bufferFor(w, {3, 3}, 3);
  ASSERT_EQ(wyqiFilterWiener_8u_C3R(img.data() + ((w + 2) + 1) * 3, (w + 2) * 3, out.data(), w * 3, {w, h}, {3, 3}, {1, 1},
                                    n3, b3.data()),
            StatusOk);
  EXPECT_NE(n3[0], 0.0f);
  EXPECT_NE(n3[1], 0.01f);
  EXPECT_NE(n3[2], 0.02f);
  for (float v : n3) EXPECT_TRUE(v > 0 && v < 1) << v;
  // All-zero 8u: estimate 0, written back, the destination a copy.
  std::vector<Wyq8u> zero(size_t(w + 2) * (h + 2), 0), zo(size_t(w) * h, 9);
  float nz = 0.0f;
  std::vector<Wyq8u> b1 = bufferFor(w, {3, 3}, 1);
  ASSERT_EQ(wyqiFilterWiener_8u_C1R(zero.data() + w + 3, w + 2, zo.data(), w, {w, h}, {3, 3}, {1, 1}, &nz, b1.data()), StatusOk);
  EXPECT_EQ(nz, 0.0f);
  for (Wyq8u v : zo) EXPECT_EQ(v, 0);
  // A constant 32f source: R² = 0, a copy, and 0 written back by the estimate.
  std::vector<float> cst(size_t(w + 2) * (h + 2) * 4, 0.7f), co(size_t(w) * h * 4, 5.0f);
  // Three entries suffice for AC4, one per filtered channel. The destination's 5.0 survives only
  // in alpha.
  float n4[3] = {0.0f, 0.0f, 0.0f};
  std::vector<Wyq8u> b4 = bufferFor(w, {3, 3}, 4);
  ASSERT_EQ(wyqiFilterWiener_32f_AC4R(cst.data() + ((w + 2) + 1) * 4, (w + 2) * 16, co.data(), w * 16, {w, h}, {3, 3}, {1, 1},
                                      n4, b4.data()),
            StatusOk);
  for (int i = 0; i < w * h * 4; ++i) EXPECT_EQ(co[i], i % 4 == 3 ? 5.0f : 0.7f) << i;
  for (float v : n4) EXPECT_EQ(v, 0.0f);
  // Nonzero noise on the same constant data reaches the copy without an estimate. With a range of
  // zero the noise floor is zero too, and the gain formula would be 0 / 0.
  float given = 0.2f;
  std::vector<float> c1(size_t(w) * h);
  std::vector<Wyq8u> bf = bufferFor(w, {3, 3}, 1);
  ASSERT_EQ(wyqiFilterWiener_32f_C1R(cst.data() + (w + 3), (w + 2) * 4, c1.data(), w * 4, {w, h}, {3, 3}, {1, 1}, &given, bf.data()), StatusOk);
  for (float v : c1) EXPECT_EQ(v, 0.7f);
  // Noise far above every variance: the local mean (here of a 2 × 2 window).
  Wyq16s s16[9] = {100, 200, 300, 400, 500, 600, 700, 800, 900}, o16[4];
  float big = 0.999f;
  std::vector<Wyq8u> bb = bufferFor(2, {2, 2}, 1);
  // Anchor (0, 0) puts the source pixel at the bottom right of its window, so the first output
  // averages 100, 200, 400 and 500 to 300. The area times variance there is 100000, against a
  // floor of about 1.7e10.
  ASSERT_EQ(wyqiFilterWiener_16s_C1R(s16 + 4, 6, o16, 4, {2, 2}, {2, 2}, {0, 0}, &big, bb.data()), StatusOk);
  EXPECT_EQ(o16[0], 300);
  EXPECT_EQ(o16[1], 400);
  EXPECT_EQ(o16[2], 600);
  EXPECT_EQ(o16[3], 700);
}

TEST(FilterWiener, FloatForms) {
  // 32f against the double reference with the measured range, every layout, anchors at both ends.
  const Fn<float> fns[] = {wyqiFilterWiener_32f_C1R, wyqiFilterWiener_32f_C3R, wyqiFilterWiener_32f_C4R, wyqiFilterWiener_32f_AC4R};
  for (int l = 0; l < 4; ++l)
    for (int mw : {2, 3, 5}) {
      const Layout L = kLayouts[l];
      const int w = 9, h = 4, mh = 3, AW = w + mw - 1, AH = h + mh - 1;
      std::vector<float> area(size_t(AW) * AH * L.chans);
      fillUniform<float>(area.data(), area.size(), uint64_t(l * 10 + mw), 0.0f, 2.0f);
      float lo = 1e30f, hi = -1e30f;
      // The range is taken over the whole area, not just the w × h region, and jointly over the
      // filtered channels. Alpha is left out, since for AC4 it must not widen the range.
      for (int i = 0; i < AW * AH; ++i)
        for (int c = 0; c < L.take; ++c) lo = std::min(lo, area[i * L.chans + c]), hi = std::max(hi, area[i * L.chans + c]);
      const float R2 = (hi - lo) * (hi - lo);
      float nu[4] = {0.01f, 0.02f, 0.03f, 0.04f};
      std::vector<float> out(size_t(w) * h * L.chans);
      std::vector<Wyq8u> buf = bufferFor(w, {mw, mh}, L.chans);
      for (Point2D anchor : {Point2D{mw - 1, mh - 1}, Point2D{0, 0}}) {
        // The source pointer moves with the anchor so that both runs see the same windows. For a 3
        // × 3 mask, anchor (0, 0) starts at row 2, column 2, and anchor (2, 2) at the first pixel.
        const float* src = &area[(size_t(mh - 1 - anchor.y) * AW + (mw - 1 - anchor.x)) * L.chans];
        ASSERT_EQ(fns[l](src, AW * L.chans * 4, out.data(), w * L.chans * 4, {w, h}, {mw, mh}, anchor, nu, buf.data()), StatusOk);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < L.take; ++c) {
              double S = 0, Q = 0;
              for (int r = 0; r < mh; ++r)
                for (int k = 0; k < mw; ++k) {
                  const double v = area[(size_t(y + r) * AW + x + k) * L.chans + c];
                  S += v, Q += v * v;
                }
              const double A = mw * mh, mu = S / A, T = double(nu[c]) * R2 * A, v = std::max(Q - S * S / A, T);
              // The window sums are the same for both anchors, but the pixel being pulled towards
              // the mean is not, so it is read through src rather than from the window's corner.
              const double xs = src[(size_t(y) * AW + x) * L.chans + c];
              ASSERT_NEAR(out[(size_t(y) * w + x) * L.chans + c], mu + (xs - mu) * ((v - T) / v), 2e-4) << l << " " << mw;
            }
      }
    }
}

TEST(FilterWiener, ChecksAndQuery) {
  Wyq8u s[64] = {}, d[64];
  std::vector<Wyq8u> buf = bufferFor(4, {3, 3}, 1);
  float ok = 0.1f;
  // Most rows break several rules at once and expect the code of the earliest check, which fixes
  // the order: null pointers, region size, mask, anchor, step. Mask 182 × 182 has 33124 pixels; at
  // 255² each their squares sum to 2153888100, past the signed 32-bit range, while 33025 pixels
  // give 2147450625 and still fit.
  struct Case {
    const Wyq8u* s;
    Wyq8u* d;
    float* n;
    Wyq8u* b;
    Size2D roi, mask;
    Point2D anchor;
    int ss;
    StatusCode want;
  } cases[] = {
      {nullptr, d, &ok, buf.data(), {0, 0}, {1, 1}, {-1, -1}, 0, ErrNullPointer},
      {s, d, nullptr, buf.data(), {1, 1}, {3, 3}, {1, 1}, 8, ErrNullPointer},
      {s, d, &ok, nullptr, {1, 1}, {3, 3}, {1, 1}, 8, ErrNullPointer},
      {s, d, &ok, buf.data(), {0, 1}, {1, 1}, {-1, -1}, 0, ErrSize},
      {s, d, &ok, buf.data(), {1, 1}, {1, 5}, {-1, -1}, 0, ErrMaskSize},
      {s, d, &ok, buf.data(), {1, 1}, {182, 182}, {-1, -1}, 0, ErrMaskSize},
      {s, d, &ok, buf.data(), {1, 1}, {3, 3}, {3, 0}, 0, ErrAnchor},
      {s, d, &ok, buf.data(), {1, 1}, {3, 3}, {1, -1}, 0, ErrAnchor},
      {s, d, &ok, buf.data(), {1, 1}, {3, 3}, {1, 1}, 0, ErrStep},
  };
  // A null source is passed on as it is, because adding the offset of 9 would turn it into a
  // non-null pointer.
  for (const Case& c : cases)
    EXPECT_EQ(wyqiFilterWiener_8u_C1R(c.s ? c.s + 9 : nullptr, c.ss, c.d, 8, c.roi, c.mask, c.anchor, c.n, c.b), c.want)
        << c.mask.width;
  Wyq16s s16[4] = {};
  float nn = 0.1f;
  EXPECT_EQ(wyqiFilterWiener_16s_C1R(s16, 2, s16, 2, {1, 1}, {182, 182}, {-1, 0}, &nn, buf.data()), ErrAnchor);  // mask accepted
  // The bad value sits between a valid one and a zero that would ask for an estimate. The zero
  // must still be there afterwards, so all entries have to be checked before any is written.
  for (float bad : {1.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN()}) {
    float n3[3] = {0.5f, bad, 0.0f};
    EXPECT_EQ(wyqiFilterWiener_8u_C3R(s + 27, 24, d, 24, {1, 1}, {3, 3}, {1, 1}, n3, buf.data()), ErrNoiseValue);
    EXPECT_EQ(n3[0], 0.5f);
    EXPECT_EQ(n3[2], 0.0f);
  }
  // The upper bound is exclusive: 1.0 is refused and 0.999 accepted.
  float fine = 0.999f;
  EXPECT_EQ(wyqiFilterWiener_8u_C1R(s + 9, 8, d, 8, {1, 1}, {3, 3}, {1, 1}, &fine, buf.data()), StatusOk);
  // The channel count is checked before the mask, as {1, 5} with 2 channels shows. Refused
  // arguments leave the caller's -1 in place, while an overflowing size stores 0.
  struct Q {
    Size2D roi, mask;
    int ch;
    StatusCode want;
    int32_t size;
  } qs[] = {{{100, 1}, {5, 5}, 1, StatusOk, 1743}, {{100, 1}, {5, 5}, 3, StatusOk, 4879},
            {{100, 1}, {5, 5}, 4, StatusOk, 6479}, {{100, 1}, {5, 5}, 2, ErrChannels, -1},
            {{100, 1}, {1, 5}, 3, ErrMaskSize, -1}, {{100, 1}, {1, 5}, 2, ErrChannels, -1},
            {{0, 1}, {5, 5}, 1, ErrSize, -1}, {{0x7FFFFFFF, 1}, {5, 5}, 4, ErrSizeOverflow, 0}};
  for (const Q& q : qs) {
    int32_t n = -1;
    EXPECT_EQ(wyqiFilterWienerGetBufferSize(q.roi, q.mask, q.ch, &n), q.want) << q.ch;
    EXPECT_EQ(n, q.size) << q.ch;
  }
  EXPECT_EQ(wyqiFilterWienerGetBufferSize({1, 1}, {2, 2}, 1, nullptr), ErrNullPointer);
}

// The window reads only its frame: an area ending (or starting) at a guard page, anchors at both corners.
TEST(FilterWiener, AnchorsReadOnlyTheirFrame) {
  const int w = 7, h = 4, mw = 4, mh = 3, AW = w + mw - 1, AH = h + mh - 1;
  for (Guard side : {Guard::After, Guard::Before})
    for (Point2D a : {Point2D{0, 0}, Point2D{mw - 1, mh - 1}, Point2D{1, 2}}) {
      // Rows are packed with a step of exactly AW × 6 bytes, so the frame's edge meets the guard
      // page without padding that could hide a stray read.
      GuardedImage<Wyq16s> g(AW * 3, AH, AW * 6, side);
      for (int y = 0; y < AH; ++y)
        for (int x = 0; x < AW * 3; ++x) g.row(y)[x] = Wyq16s((x * 31 + y * 17) % 2000 - 1000);
      std::vector<Wyq16s> out(size_t(w) * h * 3);
      float nu[3] = {0.0001f, 0.0002f, 0.0003f};
      std::vector<Wyq8u> buf = bufferFor(w, {mw, mh}, 3);
      // The offset turns each anchor into the same frame: anchor (1, 2) starts at row 0, column 2,
      // and its windows still cover the area exactly. The status is all that is checked, since a
      // read beyond the frame would fault.
      EXPECT_EQ(wyqiFilterWiener_16s_C3R(g.row(mh - 1 - a.y) + (mw - 1 - a.x) * 3, AW * 6, out.data(), w * 6, {w, h}, {mw, mh}, a,
                                         nu, buf.data()),
                StatusOk);
    }
}

// Integer results do not follow the caller's rounding mode.
TEST(FilterWiener, RoundingModeIndependent) {
  const int w = 9, h = 3;
  std::vector<Wyq8u> area(size_t(w + 2) * (h + 2) * 4);
  fillRandom<Wyq8u>(area.data(), area.size(), 12);
  std::vector<Wyq8u> want(size_t(w) * h * 4), got(want.size());
  float nu[3] = {0.003f, 0.002f, 0.001f};
  std::vector<Wyq8u> buf = bufferFor(w, {3, 3}, 4);
  ASSERT_EQ(wyqiFilterWiener_8u_AC4R(area.data() + (w + 3) * 4, (w + 2) * 4, want.data(), w * 4, {w, h}, {3, 3}, {1, 1}, nu,
                                     buf.data()),
            StatusOk);
  const unsigned csr = _mm_getcsr();
  // These are the rounding bits of MXCSR: down, up and toward zero. The expected image was made
  // under the mode in force on entry.
  for (unsigned mode : {0x2000u, 0x4000u, 0x6000u}) {
    _mm_setcsr((csr & ~0x6000u) | mode);
    // Clearing keeps an earlier pass from supplying the right answer, and returns alpha, which the
    // call does not write, to the zero it has in the expected image.
    got.assign(got.size(), 0);
    const StatusCode st = wyqiFilterWiener_8u_AC4R(area.data() + (w + 3) * 4, (w + 2) * 4, got.data(), w * 4, {w, h}, {3, 3},
                                                   {1, 1}, nu, buf.data());
    // The caller's mode is restored before any assertion, so a failure cannot leave later tests
    // rounding differently.
    _mm_setcsr(csr);
    ASSERT_EQ(st, StatusOk);
    EXPECT_EQ(got, want) << std::hex << mode;
  }
}

TEST(FilterWiener, BuildsAgree) {
  const int w = 13, h = 5;
  std::vector<float> fa(size_t(w + 4) * (h + 4) * 3);
  fillUniform<float>(fa.data(), fa.size(), 5, -3.0f, 3.0f);
  std::vector<Wyq16s> sa(fa.size());
  fillRandom<Wyq16s>(sa.data(), sa.size(), 6);
  std::vector<Wyq8u> buf = bufferFor(w, {5, 5}, 3);
  // Noise 0.0 in the first channel sends the call through the estimate, and 0.01 uses the values
  // as given, so both paths are compared.
  for (float n0 : {0.0f, 0.01f}) {
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterWiener_32f_C3R", size_t(w) * h * 3, [&](Fn<float> f, float* out) {
      // The array is rebuilt inside the callback because the estimate overwrites it. If it were
      // shared, a second call would start from the first one's results and skip the estimate.
      float nu[3] = {n0, 0.02f, 0.03f};
      return f(fa.data() + ((w + 4) * 2 + 2) * 3, (w + 4) * 12, out, w * 12, {w, h}, {5, 5}, {2, 2}, nu, buf.data());
    }));
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiFilterWiener_16s_C3R", size_t(w) * h * 3, [&](Fn<Wyq16s> f, Wyq16s* out) {
      float nu[3] = {n0, 0.02f, 0.03f};
      return f(sa.data() + ((w + 4) * 2 + 2) * 3, (w + 4) * 6, out, w * 6, {w, h}, {5, 5}, {2, 2}, nu, buf.data());
    }));
  }
}

}  // namespace
