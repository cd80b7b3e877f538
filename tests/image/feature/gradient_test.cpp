// Gradient vectors against a reference from the definitions: the tap tables (integers, exact) or the ruled
// single-precision order (32f) over a bordered copy built here (replicate and constant per side, mirror
// reflected inside the rectangle of region and readable sides), every side-bit combination of the three
// kinds, every operator, type and layout, work buffers of exactly the queried size against a guard page,
// results between sentinels; then the worked values, the channel choice, the checks, the buffer query
// and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Sobel3 and Sobel5 are one library function called with different masks. The enumerators are
// therefore no index into the function tables; fnIndex does that mapping.
enum OpId { Sobel3, Sobel5, Scharr, Prewitt };

// Fn1 and Fn3 differ only in the border value, which is a single element by value for one channel
// and a pointer to three elements for three channels.
template <class S, class G>
using Fn1 = StatusCode (*)(const S*, int32_t, G*, int32_t, G*, int32_t, G*, int32_t, Wyq32f*, int32_t, Size2D, MaskCode,
                           NormFlag, BorderWord, S, Wyq8u*);
template <class S, class G>
using Fn3 = StatusCode (*)(const S*, int32_t, G*, int32_t, G*, int32_t, G*, int32_t, Wyq32f*, int32_t, Size2D, MaskCode,
                           NormFlag, BorderWord, const S*, Wyq8u*);

// Ties the functions of one source and result type to the element type that the buffer query
// needs, so the templates below can run every type through the same code.
template <class S, class G>
struct Forms {
  Fn1<S, G> c1[3];  // Sobel, Scharr, Prewitt
  Fn3<S, G> c3[3];
  ElemType type;
};
// The order Sobel, Scharr, Prewitt must match fnIndex. All three functions in a row have the same
// type, so the compiler would not notice a swap.
#define WYQ_FORMS(TW, E)                                                                                      \
  {{wyqiGradientVectorSobel_##TW##_C1R, wyqiGradientVectorScharr_##TW##_C1R, wyqiGradientVectorPrewitt_##TW##_C1R}, \
   {wyqiGradientVectorSobel_##TW##_C3C1R, wyqiGradientVectorScharr_##TW##_C3C1R,                                  \
    wyqiGradientVectorPrewitt_##TW##_C3C1R},                                                                      \
   E}
const Forms<Wyq8u, Wyq16s> k8u = WYQ_FORMS(8u16s, Elem8u);
const Forms<Wyq16u, Wyq32f> k16u = WYQ_FORMS(16u32f, Elem16u);
const Forms<Wyq16s, Wyq32f> k16s = WYQ_FORMS(16s32f, Elem16s);
const Forms<Wyq32f, Wyq32f> k32f = WYQ_FORMS(32f, Elem32f);

int radius(OpId op) { return op == Sobel5 ? 2 : 1; }
int fnIndex(OpId op) { return op == Scharr ? 1 : op == Prewitt ? 2 : 0; }

// A source frame with M readable pixels around the W x H region, in elements of one channel.
template <class S>
struct Frame {
  // Equal to the largest radius, that of the 5 x 5 mask, so each side may be declared in memory
  // for every operator.
  static constexpr int M = 2;
  int W, H, ch;
  std::vector<S> px;
  // Counted in elements, not bytes; callers multiply by sizeof(S) to get a step.
  int pitch() const { return (W + 2 * M) * ch; }
  // Coordinates are relative to the region, so x may run from -M to W + M - 1 and y likewise. With
  // W = 3 and one channel the pitch is 7, and at(0, 0, 0) is element 2 * 7 + 2 = 16, where roi()
  // points.
  S& at(int x, int y, int c) { return px[(y + M) * pitch() + (x + M) * ch + c]; }
  const S* roi() const { return px.data() + M * pitch() + M * ch; }
};

// Axis map of the bordered copy: kConst for the constant, else the coordinate read.
constexpr int kConst = -1000;
// loB and hiB say that the low or high side is bordered rather than in memory. Mirroring does not
// repeat the edge pixel: with n = 5 and both sides bordered, x = -1 gives p = 8, t = 7 and so
// coordinate 1.
int mapAxis(int x, int n, int r, bool loB, bool hiB, int kind) {
  if (kind == BorderMirr) {
    // A side in memory widens the mirror rectangle by r, so a reflection at one side can land on
    // readable pixels beyond the other. With n = 1, r = 2 and only the low side bordered, the
    // rectangle is 0..2 and x = -2 reads pixel 2.
    const int lo = loB ? 0 : -r, hi = hiB ? n - 1 : n - 1 + r, len = hi - lo + 1;
    if (x >= lo && x <= hi) return x;
    // A single pixel has nothing to reflect onto, and the period p would be 0, a division by zero
    // in the remainder below.
    if (len == 1) return lo;
    const int p = 2 * len - 2;
    int t = (x - lo) % p;
    // The C++ remainder takes the sign of the dividend, so a coordinate below lo must be brought
    // back into 0..p-1.
    if (t < 0) t += p;
    return lo + (t < len ? t : p - t);
  }
  // Replicate and constant act only beyond a bordered side. Past a side in memory the coordinate
  // is returned unchanged, and the frame must hold that pixel.
  if ((x < 0 && loB) || (x >= n && hiB)) return kind == BorderRepl ? (x < 0 ? 0 : n - 1) : kConst;
  return x;
}

// Reads one element of the virtual bordered image. The low four bits of border are the kind; bits
// 0x10, 0x20, 0x40 and 0x80 mark top, bottom, left and right as in memory, hence the negations. A
// double holds each of the element types used here exactly.
template <class S>
double ext(Frame<S>& f, int x, int y, int c, int r, int border, const S* val) {
  const int kind = border & 0xF;
  const int mx = mapAxis(x, f.W, r, !(border & 0x40), !(border & 0x80), kind);
  const int my = mapAxis(y, f.H, r, !(border & 0x10), !(border & 0x20), kind);
  // One axis outside is enough for the constant, so corner pixels and pixels straight beyond an
  // edge are treated alike.
  if (mx == kConst || my == kConst) return static_cast<double>(val[c]);
  return static_cast<double>(f.at(mx, my, c));
}

// Exact integer correlation with the tap tables.
void taps(OpId op, int i, int j, long long* tx, long long* ty) {
  // Each 5 x 5 table is the product of a column and a row vector. h5 is positive on the left, so
  // gx is left minus right, while d5 makes gy lower minus upper.
  static const int v5[5] = {1, 4, 6, 4, 1}, h5[5] = {1, 2, 0, -2, -1}, d5[5] = {-1, -2, 0, 2, 1};
  if (op == Sobel5) {
    *tx = v5[i] * h5[j];
    *ty = d5[i] * v5[j];
    return;
  }
  static const int w[3][3] = {{1, 2, 1}, {3, 10, 3}, {1, 1, 1}};
  const int* a = w[op == Sobel3 ? 0 : op == Scharr ? 1 : 2];
  // Scharr's gx is right minus left, the reverse of Sobel and Prewitt. On the window 1..9 each row
  // has left minus right = -2, so Sobel gives -2 * (1 + 2 + 1) = -8 and Scharr 2 * (3 + 10 + 3) =
  // 32.
  const int dj = j - 1, di = i - 1;
  *tx = (op == Scharr ? dj : -dj) * a[i];
  *ty = di * a[j];
}

struct Pair {
  double gx, gy;
};

// The ruled single-precision order (see the library's definition of the 32f sums).
Pair ruled(OpId op, const float* win, int k) {
  auto P = [&](int i, int j) { return win[i * k + j]; };
  // Columns are combined first, then the five column results across. Single-precision addition is
  // not associative, so regrouping any of these sums can change the last bit and break the exact
  // comparison in checkOne.
  if (op == Sobel5) {
    float V[5], E[5];
    for (int j = 0; j < 5; ++j) {
      V[j] = (((P(0, j) + 4.0f * P(1, j)) + 6.0f * P(2, j)) + 4.0f * P(3, j)) + P(4, j);
      E[j] = (P(4, j) - P(0, j)) + 2.0f * (P(3, j) - P(1, j));
    }
    return {((V[0] + 2.0f * V[1]) - 2.0f * V[3]) - V[4], (((E[0] + 4.0f * E[1]) + 6.0f * E[2]) + 4.0f * E[3]) + E[4]};
  }
  const float a = op == Scharr ? 3.0f : 1.0f, b = op == Scharr ? 10.0f : op == Sobel3 ? 2.0f : 1.0f, c = a;
  float Sv[3], D[3];
  for (int j = 0; j < 3; ++j) {
    Sv[j] = (a * P(0, j) + b * P(1, j)) + c * P(2, j);
    D[j] = P(2, j) - P(0, j);
  }
  // The operand order follows taps: Scharr subtracts the left column from the right one, the other
  // two do the reverse.
  return {op == Scharr ? Sv[2] - Sv[0] : Sv[0] - Sv[2], (a * D[0] + b * D[1]) + c * D[2]};
}

// Computes the vector of each channel and returns that of the channel with the largest squared
// length. The squares are compared without a root, and their precision depends on the source type,
// because rounding decides which channels count as equal.
template <class S>
Pair refPixel(Frame<S>& f, OpId op, int x, int y, int border, const S* val) {
  const int r = radius(op), k = 2 * r + 1;
  Pair best{0, 0};
  double bm = 0;
  for (int c = 0; c < f.ch; ++c) {
    Pair p{0, 0};
    double m;
    if constexpr (std::is_same_v<S, float>) {
      // Sized for the 5 x 5 window; a 3 x 3 window uses the first 9 elements, packed with row
      // length k as ruled expects.
      float win[25];
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) win[i * k + j] = static_cast<float>(ext(f, x + j - r, y + i - r, c, r, border, val));
      p = ruled(op, win, k);
      const float fx = static_cast<float>(p.gx), fy = static_cast<float>(p.gy);
      // Squared in single precision on purpose of the rule under test: a comparison in double
      // could separate two channels that tie in float.
      m = fx * fx + fy * fy;
    } else {
      long long sx = 0, sy = 0;
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
          long long tx, ty;
          taps(op, i, j, &tx, &ty);
          const long long v = static_cast<long long>(ext(f, x + j - r, y + i - r, c, r, border, val));
          sx += tx * v;
          sy += ty * v;
        }
      p = {static_cast<double>(sx), static_cast<double>(sy)};
      if constexpr (sizeof(S) == 1) {
        // 8-bit sums are compared exactly. The largest component is 48 * 255 = 12240, whose square
        // is far inside the range of long long.
        m = static_cast<double>(sx * sx + sy * sy);
      } else {
        // For 16-bit sources the sums are exact but their squares are rounded to float, so two
        // nearly equal channels can tie and the lower one then wins.
        const float fx = static_cast<float>(sx), fy = static_cast<float>(sy);
        m = fx * fx + fy * fy;
      }
    }
    // The strict comparison keeps the lower channel on a tie. It is also false when either side is
    // NaN, so a NaN in a later channel is never chosen and a NaN in channel 0 is never replaced.
    if (c == 0 || m > bm) best = p, bm = m;
  }
  return best;
}

// Runs one library call on a random source and compares each result pixel with refPixel. Its
// ASSERT macros return only from this function, so the caller has to look for a fatal failure
// itself.
template <class S, class G>
void checkOne(const Forms<S, G>& F, OpId op, int ch, int W, int H, int border, NormFlag norm, uint64_t seed) {
  const int r = radius(op);
  const MaskCode mask = op == Sobel5 ? Mask5x5 : Mask3x3;
  Frame<S> f{W, H, ch, {}};
  f.px.resize(static_cast<size_t>(f.pitch()) * (H + 2 * Frame<S>::M));
  if constexpr (std::is_same_v<S, float>)
    fillUniform(f.px.data(), f.px.size(), seed, -100.0f, 100.0f);
  else
    fillRandom(f.px.data(), f.px.size(), seed);
  S val[3];
  fillRandom(val, 3, seed + 1);
  // For 32f the border values end up between -100 and 100, like the source, so that no NaN, which
  // never equals itself, reaches the exact comparisons.
  if constexpr (std::is_same_v<S, float>) fillUniform(val, 3, seed + 1, -100.0f, 100.0f);
  int32_t size = 0;
  ASSERT_EQ(wyqiGradientVectorGetBufferSize({W, H}, mask, F.type, ch, &size), StatusOk);
  // The buffer has exactly the queried length and the guard follows it, so a query that returns
  // too little shows up as an access fault and not as silent damage.
  GuardedBuffer<Wyq8u> buf(size, Guard::After);
  SentinelImage<G> gx(W, H), gy(W, H), mag(W, H);
  SentinelImage<float> ang(W, H);
  // Steps passed to the library are in bytes, while pitch() counts elements.
  const int ss = f.pitch() * static_cast<int>(sizeof(S));
  StatusCode st;
  if (ch == 1)
    st = F.c1[fnIndex(op)](f.roi(), ss, gx.data(), gx.step(), gy.data(), gy.step(), mag.data(), mag.step(),
                           ang.data(), ang.step(), {W, H}, mask, norm, border, val[0], buf.data());
  else
    st = F.c3[fnIndex(op)](f.roi(), ss, gx.data(), gx.step(), gy.data(), gy.step(), mag.data(), mag.step(),
                           ang.data(), ang.step(), {W, H}, mask, norm, border, val, buf.data());
  ASSERT_EQ(st, StatusOk);
  // Checked before any value: the call must not have written outside the W x H elements of its
  // four results.
  ASSERT_TRUE(gx.intact() && gy.intact() && mag.intact() && ang.intact());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Pair p = refPixel(f, op, x, y, border, val);
      // The conversion to G loses nothing. 8-bit sums stay within 12240, which fits 16 bits;
      // 16-bit sums stay within 48 * 65535 = 3145680, which a float holds exactly; and the 32f
      // pairs were floats before.
      const G wx = static_cast<G>(p.gx), wy = static_cast<G>(p.gy);
      ASSERT_EQ(gx.row(y)[x], wx) << "gx " << x << "," << y << " border " << border << " " << W << "x" << H;
      ASSERT_EQ(gy.row(y)[x], wy) << "gy " << x << "," << y << " border " << border << " " << W << "x" << H;
      const double fx = static_cast<double>(wx), fy = static_cast<double>(wy);
      if (norm == NormL1) {
        // With 8-bit sources the sum is at most 2 * 12240 = 24480, so it also fits the 16-bit
        // result.
        ASSERT_EQ(mag.row(y)[x], static_cast<G>(std::fabs(fx) + std::fabs(fy)));
      } else if constexpr (sizeof(G) == 2) {
        // The integer magnitude is rounded to nearest, not truncated: (-6, 18) has length 18.97
        // and gives 19.
        ASSERT_EQ(mag.row(y)[x], static_cast<G>(std::lround(std::sqrt(fx * fx + fy * fy))));
      } else {
        const double m = std::sqrt(fx * fx + fy * fy);
        // The bound is relative because 32f and 16-bit magnitudes differ greatly in size; the
        // small constant keeps it above zero for a zero vector.
        ASSERT_NEAR(mag.row(y)[x], m, m * 1e-6 + 1e-30);
      }
      // The angle is in radians and is compared within an absolute bound, computed from the vector
      // as delivered in type G.
      ASSERT_NEAR(ang.row(y)[x], std::atan2(fy, fx), 4e-6);
    }
}

// These are the kinds alone, with all four sides bordered. The sweeps add the side bits above
// them.
const int kBorders[] = {0x01, 0x03, 0x06};
// In the 1 x 1 region every window crosses all four edges at once, and 2 x 5 is narrower than the
// 5 x 5 mask.
const Size2D kRois[] = {{1, 1}, {2, 5}, {3, 3}, {4, 4}, {7, 9}, {8, 8}, {33, 17}};

// Covers 2 channel counts, 4 operators, 7 regions, 3 kinds and 16 side sets, which makes 2688
// calls, each with its own seed.
template <class S, class G>
void sweep(const Forms<S, G>& F) {
  uint64_t seed = 1;
  for (int ch : {1, 3})
    for (OpId op : {Sobel3, Sobel5, Scharr, Prewitt})
      for (const Size2D& roi : kRois)
        for (int kind : kBorders)
          for (int sides = 0; sides < 16; ++sides) {
            // The lowest side bit, top in memory, also selects the norm, so both norms are run
            // without doubling the sweep.
            checkOne(F, op, ch, roi.width, roi.height, kind | (sides << 4), (sides & 1) ? NormL1 : NormL2, ++seed);
            if (::testing::Test::HasFatalFailure()) return;
          }
  // With all four sides in memory no pixel is made up, so the kind may be left at zero. Checks
  // shows that kind zero is refused as soon as a side is bordered.
  checkOne(F, Sobel5, 3, 9, 10, 0xF0, NormL2, 7);
  checkOne(F, Scharr, 1, 9, 10, 0xF0, NormL1, 8);
}

TEST(GradientVector, AgainstReference8u16s) { sweep(k8u); }
TEST(GradientVector, AgainstReference16u32f) { sweep(k16u); }
TEST(GradientVector, AgainstReference16s32f) { sweep(k16s); }
TEST(GradientVector, AgainstReference32f) { sweep(k32f); }

// The source exposed exactly as far as the side bits promise: the region plus r pixels on each side in
// memory, rows packed back to back (no step beyond a row) against a guard page after the last byte, then
// before the first. A read past a bordered side, or past a side in memory by more than r, runs into the
// page at the bottom-right or top-left; the results equal those of a source in a wider frame.
template <class S, class G>
void guardedOne(const Forms<S, G>& F, OpId op, int ch, int W, int H, int border, uint64_t seed) {
  const int r = radius(op);
  const MaskCode mask = op == Sobel5 ? Mask5x5 : Mask3x3;
  // The exposed rectangle in region coordinates, ends excluded. With W = 3, r = 2 and only the
  // left side in memory, x runs from -2 to 2, five pixels a row.
  const int x0 = (border & 0x40) ? -r : 0, x1 = (border & 0x80) ? W + r : W;
  const int y0 = (border & 0x10) ? -r : 0, y1 = (border & 0x20) ? H + r : H;
  Frame<S> f{W, H, ch, {}};
  f.px.resize(static_cast<size_t>(f.pitch()) * (H + 2 * Frame<S>::M));
  if constexpr (std::is_same_v<S, float>) fillUniform(f.px.data(), f.px.size(), seed, -100.0f, 100.0f);
  else fillRandom(f.px.data(), f.px.size(), seed);
  const S val[3] = {S(7), S(9), S(11)};
  int32_t size = 0;
  ASSERT_EQ(wyqiGradientVectorGetBufferSize({W, H}, mask, F.type, ch, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  // Clears and packs the four results before each run, so that stale values from the previous
  // guard position cannot pass for fresh ones.
  auto call = [&](const S* src, int ss, std::vector<G>& gx, std::vector<G>& gy, std::vector<G>& mag,
                  std::vector<float>& ang) {
    gx.assign(size_t(W) * H, G(0)), gy = gx, mag = gx, ang.assign(size_t(W) * H, 0.0f);
    const int gs = W * int(sizeof(G)), as = W * 4;
    return ch == 1 ? F.c1[fnIndex(op)](src, ss, gx.data(), gs, gy.data(), gs, mag.data(), gs, ang.data(), as, {W, H},
                                       mask, NormL2, border, val[0], buf.data())
                   : F.c3[fnIndex(op)](src, ss, gx.data(), gs, gy.data(), gs, mag.data(), gs, ang.data(), as, {W, H},
                                       mask, NormL2, border, val, buf.data());
  };
  std::vector<G> wx, wy, wm, gx, gy, gm;
  std::vector<float> wa, ga;
  // The wide frame gives the expected results. This test compares the library with itself; the
  // values are held against the reference in checkOne.
  ASSERT_EQ(call(f.roi(), f.pitch() * int(sizeof(S)), wx, wy, wm, wa), StatusOk);
  const int rowElems = (x1 - x0) * ch, rowBytes = rowElems * int(sizeof(S));
  for (Guard side : {Guard::After, Guard::Before}) {
    // The row length equals the step, so no padding hides an overrun between the last element and
    // the guard.
    GuardedImage<S> g(rowElems, y1 - y0, rowBytes, side);
    for (int y = y0; y < y1; ++y) std::memcpy(g.row(y - y0), &f.at(x0, y, 0), size_t(rowBytes));
    // Steps from the first exposed pixel to the region's origin. On a bordered side the offset is
    // zero, and the region then starts at the edge of the exposed memory.
    const S* roi = g.row(-y0) + (-x0) * ch;
    ASSERT_EQ(call(roi, rowBytes, gx, gy, gm, ga), StatusOk);
    // Vectors and magnitudes are compared by value, the angles by their bytes, which also tells
    // the two zeros apart.
    ASSERT_TRUE(gx == wx && gy == wy && gm == wm && std::memcmp(ga.data(), wa.data(), ga.size() * 4) == 0)
        << "border " << border << " " << W << "x" << H << (side == Guard::After ? " guard after" : " guard before");
  }
}

template <class S, class G>
void guardedSweep(const Forms<S, G>& F) {
  uint64_t seed = 100;
  for (int ch : {1, 3})
    for (OpId op : {Sobel3, Sobel5, Scharr, Prewitt})
      for (const Size2D& roi : {Size2D{1, 1}, Size2D{3, 2}, Size2D{9, 8}, Size2D{33, 17}})
        for (int kind : kBorders)
          for (int sides = 0; sides < 16; ++sides) {
            guardedOne(F, op, ch, roi.width, roi.height, kind | (sides << 4), ++seed);
            // An ASSERT inside guardedOne leaves only that function; without this test the sweep
            // would run on and repeat the failure many times.
            if (::testing::Test::HasFatalFailure()) return;
          }
}

TEST(GradientVector, GuardedSources) {
  guardedSweep(k8u);
  guardedSweep(k16u);
  guardedSweep(k16s);
  guardedSweep(k32f);
}

// One pixel of a 3 x 3 (or 5 x 5) image in memory all round: the worked values.
struct Worked {
  // The 3 x 3 or 5 x 5 window is listed row by row. l1 and l2 are the expected magnitudes in the
  // two norms, l2 rounded.
  OpId op;
  std::vector<int> win;
  int gx, gy, l1, l2;
};

TEST(GradientVector, WorkedValues) {
  const std::vector<int> ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> edge5(25, 0);
  // Two left columns of 255 plus the lower three pixels of the middle column. gx = 16 * (1 + 2) *
  // 255 = 12240, as the middle column has weight 0. In gy the full columns cancel, leaving 6 * (0
  // + 2 + 1) * 255 = 4590.
  for (int i = 0; i < 5; ++i) edge5[i * 5] = edge5[i * 5 + 1] = 255;
  edge5[2 * 5 + 2] = edge5[3 * 5 + 2] = edge5[4 * 5 + 2] = 255;
  const Worked cases[] = {
      {Sobel3, ramp, -8, 24, 32, 25},
      {Scharr, ramp, 32, 96, 128, 101},
      {Prewitt, ramp, -6, 18, 24, 19},
      {Sobel5, edge5, 12240, 4590, 16830, 13072},
  };
  for (const Worked& w : cases) {
    const int k = w.op == Sobel5 ? 5 : 3, r = k / 2;
    std::vector<Wyq8u> src(w.win.begin(), w.win.end());
    int32_t size = 0;
    ASSERT_EQ(wyqiGradientVectorGetBufferSize({1, 1}, k == 5 ? 55 : 33, Elem8u, 1, &size), StatusOk);
    std::vector<Wyq8u> buf(size);
    Wyq16s gx, gy, m1, m2;
    const auto fn = k8u.c1[fnIndex(w.op)];
    // The centre of the window is the whole 1 x 1 region; the other pixels are reached as sides in
    // memory.
    const Wyq8u* c = src.data() + r * k + r;
    ASSERT_EQ(fn(c, k, &gx, 2, &gy, 2, &m1, 2, nullptr, 4, {1, 1}, k == 5 ? 55 : 33, NormL1, 0xF0, 0, buf.data()),
              StatusOk);
    // Asks for the magnitude only, so the vector must be formed even though neither component is
    // stored.
    ASSERT_EQ(fn(c, k, nullptr, 2, nullptr, 2, &m2, 2, nullptr, 4, {1, 1}, k == 5 ? 55 : 33, NormL2, 0xF0, 0,
                 buf.data()),
              StatusOk);
    EXPECT_EQ(gx, w.gx);
    EXPECT_EQ(gy, w.gy);
    EXPECT_EQ(m1, w.l1);
    EXPECT_EQ(m2, w.l2);
  }
  // 16u: 65535 on the right half; Sobel gx at the edge columns is -262140, exact in single precision.
  std::vector<Wyq16u> img(6 * 3, 0);
  // The step lies between columns 2 and 3, so windows centred on either see 0 on the left and
  // 65535 on the right: (0 - 65535) * 4 = -262140.
  for (int y = 0; y < 3; ++y)
    for (int x = 3; x < 6; ++x) img[y * 6 + x] = 65535;
  int32_t size = 0;
  ASSERT_EQ(wyqiGradientVectorGetBufferSize({6, 3}, 33, Elem16u, 1, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  float gx[18], ang[18];
  ASSERT_EQ(wyqiGradientVectorSobel_16u32f_C1R(img.data(), 12, gx, 24, nullptr, 0, nullptr, 0, ang, 24, {6, 3}, 33, 0,
                                               0x01, 0, buf.data()),
            StatusOk);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(gx[y * 6 + 2], -262140.0f);
    EXPECT_EQ(gx[y * 6 + 3], -262140.0f);
    EXPECT_EQ(gx[y * 6 + 0], 0.0f);
    // All rows are alike, so gy is zero and gx negative. The angle is then +pi for a positive
    // zero, while a negative zero would give -pi and fail.
    EXPECT_NEAR(ang[y * 6 + 2], 3.14159265f, 1e-6);
  }
}

// Three channels: ties keep the lower channel; a larger channel 2 wins by the smallest margin; NaN rules.
TEST(GradientVector, ChannelChoice) {
  int32_t size = 0;
  ASSERT_EQ(wyqiGradientVectorGetBufferSize({1, 1}, 33, Elem32f, 3, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  // Channel 0 the 1..9 neighbourhood, channel 1 its transpose, channel 2 constant.
  for (OpId op : {Sobel3, Scharr, Prewitt}) {
    // Rows follow fnIndex, that is Sobel, Scharr, Prewitt, and not the enumerators.
    const int want[3][2] = {{-8, 24}, {32, 96}, {-6, 18}};
    Wyq8u s8[27];
    float sf[27];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Transposing swaps the roles of gx and gy. For Sobel channel 0 gives (-8, 24) and channel
        // 1 gives (-24, 8), both of squared length 640, so the result shows which channel wins the
        // tie.
        s8[(i * 3 + j) * 3 + 0] = static_cast<Wyq8u>(i * 3 + j + 1);
        s8[(i * 3 + j) * 3 + 1] = static_cast<Wyq8u>(j * 3 + i + 1);
        s8[(i * 3 + j) * 3 + 2] = 7;
      }
    for (int i = 0; i < 27; ++i) sf[i] = s8[i];
    Wyq16s gx, gy;
    const Wyq8u bv8[3] = {0, 0, 0};
    // Offset 12 is the centre pixel: four pixels of three channels. The same offset serves the
    // float copy, whose row is 9 * 4 = 36 bytes.
    ASSERT_EQ(k8u.c3[fnIndex(op)](s8 + 12, 9, &gx, 2, &gy, 2, nullptr, 2, nullptr, 4, {1, 1}, 33, NormL2, 0xF0, bv8,
                                  buf.data()),
              StatusOk);
    EXPECT_EQ(gx, want[fnIndex(op)][0]);
    EXPECT_EQ(gy, want[fnIndex(op)][1]);
    float fx, fy;
    const float bvf[3] = {0, 0, 0};
    ASSERT_EQ(k32f.c3[fnIndex(op)](sf + 12, 36, &fx, 4, &fy, 4, nullptr, 4, nullptr, 4, {1, 1}, 33, NormL2, 0xF0,
                                   bvf, buf.data()),
              StatusOk);
    EXPECT_EQ(fx, want[fnIndex(op)][0]);
    EXPECT_EQ(fy, want[fnIndex(op)][1]);
  }
  // 32f Prewitt, one pixel: channel c's window is a horizontal ramp of slope g_c (gx = -6 g_c, gy = 0).
  auto pick = [&](float g0, float g1, float g2, float centre0) {
    float s[27];
    const float g[3] = {g0, g1, g2};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c) s[(i * 3 + j) * 3 + c] = g[c] * static_cast<float>(j);
    // Overwrites the centre of channel 0 only. The 3 x 3 taps give the centre weight zero in both
    // directions, so a NaN there must not reach the result.
    s[12] = centre0;
    float fx = 0, fy = 0;
    const float bv[3] = {0, 0, 0};
    EXPECT_EQ(wyqiGradientVectorPrewitt_32f_C3C1R(s + 12, 36, &fx, 4, &fy, 4, nullptr, 4, nullptr, 4, {1, 1}, 33, NormL2,
                                                 0xF0, bv, buf.data()),
              StatusOk);
    return fx;
  };
  const float one = 1.0f, next = std::nextafter(1.0f, 2.0f);
  EXPECT_EQ(pick(one, one, one, one), -6.0f);                // all equal: channel 0
  EXPECT_EQ(pick(one, -one, one, one), -6.0f);               // negated pair ties: still channel 0
  EXPECT_EQ(pick(one, one, next, one), -6.0f * next);        // channel 2 larger by one ulp of the slope
  EXPECT_EQ(pick(2.0f, NAN, NAN, 2.0f), -12.0f);              // NaN in channels 1, 2 never chosen
  EXPECT_TRUE(std::isnan(pick(NAN, 5.0f, 5.0f, 0.0f)));       // NaN in channel 0 kept
  EXPECT_EQ(pick(one, 0.5f, 0.5f, NAN), -6.0f);               // a NaN centre does not reach its pixel
  // 8u: channel 1 = 255 - channel 0 gives channel 0's (not the negated) gradient everywhere.
  Wyq8u img[5 * 4 * 3];
  Wyq8u one8[5 * 4];
  fillRandom(one8, 20, 99);
  // The taps sum to zero, so 255 - v has exactly the negated gradient and ties with channel 0 at
  // every pixel. The constant third channel has gradient zero and cannot win.
  for (int i = 0; i < 20; ++i) img[i * 3] = one8[i], img[i * 3 + 1] = static_cast<Wyq8u>(255 - one8[i]), img[i * 3 + 2] = 3;
  ASSERT_EQ(wyqiGradientVectorGetBufferSize({5, 4}, 33, Elem8u, 3, &size), StatusOk);
  std::vector<Wyq8u> b3(size), b1(size);
  Wyq16s g3[20], g1[20];
  const Wyq8u bv[3] = {9, 9, 9};
  ASSERT_EQ(wyqiGradientVectorSobel_8u16s_C3C1R(img, 15, g3, 10, nullptr, 0, nullptr, 0, nullptr, 0, {5, 4}, 33, 0, 0x01,
                                                bv, b3.data()),
            StatusOk);
  ASSERT_EQ(wyqiGradientVectorSobel_8u16s_C1R(one8, 5, g1, 10, nullptr, 0, nullptr, 0, nullptr, 0, {5, 4}, 33, 0, 0x01,
                                              9, b1.data()),
            StatusOk);
  EXPECT_EQ(memcmp(g3, g1, sizeof g1), 0);
}

// The checks in their order, each case one field away from a valid call.
TEST(GradientVector, Checks) {
  Wyq8u src[64] = {};
  Wyq16s out[64];
  float ang[64];
  Wyq8u buf[512];
  const Wyq8u bv[3] = {};
  // One row holds the arguments that vary and the expected status; the remaining arguments are
  // fixed in the loop below.
  struct Case {
    int border;
    bool nullSrc;
    int srcStep;
    bool nullBuf;
    int gxStep, magStep, angleStep;
    NormFlag norm;
    Size2D roi;
    bool nullValue;
    MaskCode mask;
    bool scharr;
    StatusCode want;
  };
  // Rows with two faults fix the order. A bad border word wins over a null source, a null source
  // or a bad step over an empty region, an empty region over a bad mask, and a null border value
  // over a bad mask.
  const Case cases[] = {
      {0x10, false, 8, false, 16, 16, 32, NormL1, {4, 4}, false, 33, false, ErrBorder},
      {0x102, true, 8, false, 16, 16, 32, NormL1, {4, 4}, false, 33, false, ErrBorder},
      {-15, false, 8, false, 16, 16, 32, NormL1, {4, 4}, false, 33, false, ErrBorder},
      {0x05, false, 8, false, 16, 16, 32, NormL1, {4, 4}, false, 33, false, ErrBorder},
      {0x01, true, 8, false, 16, 16, 32, NormL1, {0, 4}, false, 33, false, ErrNullPointer},
      {0x01, false, 0, false, 16, 16, 32, NormL1, {4, 4}, false, 33, false, ErrStep},
      {0x01, false, 8, true, 16, 16, 32, NormL1, {4, 4}, false, 33, false, ErrNullPointer},
      {0x01, false, 8, false, 15, 16, 32, NormL1, {4, 4}, false, 33, false, ErrStepAlign},
      {0x01, false, 8, false, -2, 16, 32, NormL1, {4, 4}, false, 33, false, ErrStep},
      {0x01, false, 8, false, 16, 3, 32, NormL1, {4, 4}, false, 33, false, ErrStepAlign},
      {0x01, false, 8, false, 16, 16, 32, NormInf, {4, 4}, false, 33, false, ErrBadArgument},
      {0x01, false, 8, false, 16, 16, 30, NormL1, {4, 4}, false, 33, false, ErrStepAlign},
      {0x01, false, 8, false, 16, 16, 0, NormL1, {0, 4}, false, 33, false, ErrStep},
      {0x01, false, 8, false, 16, 16, 32, NormL1, {4, 0}, false, 44, false, ErrSize},
      {0x01, false, 8, false, 16, 16, 32, NormL1, {4, 4}, true, 44, false, ErrNullPointer},
      {0x01, false, 8, false, 16, 16, 32, NormL1, {4, 4}, false, 44, false, ErrMaskSize},
      {0x01, false, 8, false, 16, 16, 32, NormL1, {4, 4}, false, 55, true, ErrMaskSize},
      {0xF1, false, 7, false, 16, 16, 32, NormL2, {4, 4}, false, 55, false, StatusOk},
  };
  for (const Case& c : cases) {
    // Scharr is selected for the row that combines it with mask 55, a size accepted for Sobel but
    // refused for Scharr.
    const auto fn = c.scharr ? wyqiGradientVectorScharr_8u16s_C3C1R : wyqiGradientVectorSobel_8u16s_C3C1R;
    // gy is null with step -1 in every row, including the one that succeeds, so the step of a
    // result that is not wanted must go unchecked.
    EXPECT_EQ(fn(c.nullSrc ? nullptr : src + 20, c.srcStep, out, c.gxStep, nullptr, -1, out, c.magStep, ang, c.angleStep,
                 c.roi, c.mask, c.norm, c.border, c.nullValue ? nullptr : bv, c.nullBuf ? nullptr : buf),
              c.want)
        << "border " << c.border << " mask " << c.mask;
  }
  // A null magnitude leaves the norm unread; a 16-bit source step must be even.
  Wyq16u s16[64] = {};
  float f[64];
  EXPECT_EQ(wyqiGradientVectorPrewitt_16u32f_C1R(s16 + 8, 8, f, 16, nullptr, 0, nullptr, 0, nullptr, 0, {2, 2}, 33, 1,
                                                 0x01, 0, buf),
            StatusOk);
  // The step 7 is positive but no multiple of the two-byte element, so it is an alignment error
  // and not a plain step error.
  EXPECT_EQ(wyqiGradientVectorPrewitt_16u32f_C1R(s16 + 8, 7, f, 16, nullptr, 0, nullptr, 0, nullptr, 0, {2, 2}, 33, 2,
                                                 0x01, 0, buf),
            ErrStepAlign);
  // All four results null: success.
  EXPECT_EQ(wyqiGradientVectorSobel_8u16s_C1R(src, 8, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, {4, 4}, 33, 0, 1,
                                              0, buf),
            StatusOk);
}

TEST(GradientVector, BufferSize) {
  int32_t n = -1;
  // For 8-bit sources the expected 4486 bytes are far below the 640 * 480 = 307200 of the region,
  // so the work buffer cannot hold a full copy of it.
  EXPECT_EQ(wyqiGradientVectorGetBufferSize({640, 480}, 33, Elem8u, 1, &n), StatusOk);
  EXPECT_EQ(n, 4486);
  EXPECT_EQ(wyqiGradientVectorGetBufferSize({640, 480}, 33, Elem32f, 1, &n), StatusOk);
  EXPECT_EQ(n, 12824);
  EXPECT_EQ(wyqiGradientVectorGetBufferSize({3, 100}, 33, Elem8u, 1, &n), StatusOk);
  EXPECT_EQ(n, 5 * 102 + 12);
  struct Case {
    bool null;
    Size2D roi;
    MaskCode mask;
    ElemType type;
    int ch;
    StatusCode want;
  };
  // The rows step through the checks in order: null result, size, mask, element type, channels,
  // then overflow. Each early row also carries later faults, which must not be the ones reported.
  const Case cases[] = {
      {true, {0, 0}, 0, 0, 0, ErrNullPointer},       {false, {0, 5}, 0, 0, 0, ErrSize},
      {false, {5, 5}, 44, 0, 0, ErrMaskSize},        {false, {5, 5}, 55, 2, 0, ErrDataType},
      {false, {5, 5}, 55, Elem16s, 2, ErrChannels},  {false, {5, 5}, 55, Elem16s, 3, StatusOk},
      {false, {40000000, 40000000}, 55, Elem32f, 3, ErrSizeOverflow},
      {false, {400000000, 5}, 33, Elem32f, 3, ErrSizeOverflow},
  };
  // The result pointer is null only in the first row, where the region is empty as well.
  for (const Case& c : cases) EXPECT_EQ(wyqiGradientVectorGetBufferSize(c.roi, c.mask, c.type, c.ch, c.null ? nullptr : &n), c.want);
}

// The magnitude alone equals the magnitude of a full call; gx and gy images stay untouched.
TEST(GradientVector, MagnitudeAlone) {
  const int W = 19, H = 11;
  // The source has no pixels around the region. That is enough because the border word 0x03 sets
  // no side bits, so all four sides are made up.
  std::vector<float> src(W * H);
  fillUniform(src.data(), src.size(), 5, -3.0f, 3.0f);
  int32_t size = 0;
  ASSERT_EQ(wyqiGradientVectorGetBufferSize({W, H}, 55, Elem32f, 1, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  std::vector<float> gx(W * H), gy(W * H), m1(W * H), m2(W * H);
  ASSERT_EQ(wyqiGradientVectorSobel_32f_C1R(src.data(), W * 4, gx.data(), W * 4, gy.data(), W * 4, m1.data(), W * 4,
                                            nullptr, 0, {W, H}, 55, NormL2, 0x03, 0, buf.data()),
            StatusOk);
  // The vector images are null here, so the library has to take another route to the same
  // magnitudes; the comparison below demands equal bits, not near values.
  ASSERT_EQ(wyqiGradientVectorSobel_32f_C1R(src.data(), W * 4, nullptr, 0, nullptr, 0, m2.data(), W * 4, nullptr, 0,
                                            {W, H}, 55, NormL2, 0x03, 0, buf.data()),
            StatusOk);
  EXPECT_EQ(memcmp(m1.data(), m2.data(), m1.size() * 4), 0);
}

// The angle alone equals the angle of a full call, whose magnitude and angle follow the pieces over whole
// rows, on a region wide enough for whole arctangent blocks between its stripes; 32f and 16s vectors.
TEST(GradientVector, AngleAlone) {
  // The region lies 2 pixels inside its frame, so the sides in memory of 0x56 are readable.
  const int W = 70, H = 9, P = W + 4, at = 2 * P + 2;
  // Compares bytes, so angles that differ only in the sign of zero count as different.
  auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
    return memcmp(a.data(), b.data(), a.size() * 4) == 0;
  };
  // Border 0x56 has the top and left sides in memory and the other two bordered, so both
  // treatments meet in one call.
  for (const int mask : {33, 55})
    for (const int border : {0x01, 0x03, 0x56}) {
      SCOPED_TRACE(testing::Message() << "mask " << mask << " border 0x" << std::hex << border);
      int32_t size = 0;
      ASSERT_EQ(wyqiGradientVectorGetBufferSize({W, H}, mask, Elem32f, 1, &size), StatusOk);
      std::vector<Wyq8u> buf(size);
      std::vector<float> src(P * (H + 4)), gx(W * H), gy(W * H), m(W * H), a1(W * H), a2(W * H);
      fillUniform(src.data(), src.size(), 6, -3.0f, 3.0f);
      for (size_t i = 0; i < src.size(); i += 7) src[i] = 0;  // flat spots: zero components in some blocks
      ASSERT_EQ(wyqiGradientVectorSobel_32f_C1R(src.data() + at, P * 4, gx.data(), W * 4, gy.data(), W * 4, m.data(),
                                                W * 4, a1.data(), W * 4, {W, H}, mask, NormL2, border, 0, buf.data()),
                StatusOk);
      ASSERT_EQ(wyqiGradientVectorSobel_32f_C1R(src.data() + at, P * 4, nullptr, 0, nullptr, 0, nullptr, 0, a2.data(),
                                                W * 4, {W, H}, mask, NormL2, border, 0, buf.data()),
                StatusOk);
      EXPECT_TRUE(same(a1, a2));
      // The needed size depends on the element type, so the buffer is queried and allocated again
      // before the 8-bit calls.
      ASSERT_EQ(wyqiGradientVectorGetBufferSize({W, H}, mask, Elem8u, 1, &size), StatusOk);
      buf.assign(size, 0);
      std::vector<Wyq8u> s8(P * (H + 4));
      fillRandom(s8.data(), s8.size(), 7);
      std::vector<Wyq16s> hx(W * H), hy(W * H), hm(W * H);
      ASSERT_EQ(wyqiGradientVectorSobel_8u16s_C1R(s8.data() + at, P, hx.data(), W * 2, hy.data(), W * 2, hm.data(),
                                                  W * 2, a1.data(), W * 4, {W, H}, mask, NormL1, border, 0, buf.data()),
                StatusOk);
      // Repeats the comparison for 16-bit vectors. a1 and a2 are overwritten by this pair of
      // calls, so nothing from the 32f pair takes part.
      ASSERT_EQ(wyqiGradientVectorSobel_8u16s_C1R(s8.data() + at, P, nullptr, 0, nullptr, 0, nullptr, 0, a2.data(),
                                                  W * 4, {W, H}, mask, NormL1, border, 0, buf.data()),
                StatusOk);
      EXPECT_TRUE(same(a1, a2));
    }
}

TEST(GradientVector, BuildsAgree) {
  const int W = 37, H = 13;
  std::vector<float> src(W * H * 3);
  fillRandom(src.data(), src.size(), 11, 0.05);
  int32_t size = 0;
  wyqiGradientVectorGetBufferSize({W, H}, 55, Elem32f, 3, &size);
  std::vector<Wyq8u> buf(size);
  const float bv[3] = {1, 2, 3};
  // buildsAgree hands over one output array, so the four results lie in it one after another, 37 *
  // 13 = 481 elements each. The count of 4 planes must match the offsets d to d + 3 * n.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGradientVectorSobel_32f_C3C1R", size_t(W) * H * 4,
                          [&](Fn3<Wyq32f, Wyq32f> fn, float* d) {
                            const int n = W * H;
                            return fn(src.data(), W * 12, d, W * 4, d + n, W * 4, d + 2 * n, W * 4, d + 3 * n, W * 4,
                                      {W, H}, 55, NormL2, 0x06, bv, buf.data());
                          }));
  std::vector<Wyq8u> s8(W * H);
  fillRandom(s8.data(), s8.size(), 12);
  // Only three planes here: the angle is float and cannot share the 16-bit output array, so it is
  // passed as null.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGradientVectorScharr_8u16s_C1R", size_t(W) * H * 3,
                          [&](Fn1<Wyq8u, Wyq16s> fn, Wyq16s* d) {
                            const int n = W * H;
                            return fn(s8.data(), W, d, W * 2, d + n, W * 2, d + 2 * n, W * 2, nullptr, 0, {W, H}, 33,
                                      NormL2, 0x03, 0, buf.data());
                          }));
}

}  // namespace
