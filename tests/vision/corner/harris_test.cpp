// Harris response and line suppression against a per-pixel reference from the definitions: gradients
// from the tap tables (or central differences) over the source extended by the border rule, products
// extended beyond the sides not in memory by the kind (replicate, mirror, 0.0), window means as
// float(sum) * (1 / area) of exact integer sums (small integer sources keep every sum exact, so the split
// into strips and tiles cannot change a bit), the response in its one order. Sources sit against guard
// pages with exactly the margins the side bits promise, work buffers of exactly the queried size; then
// the worked values, the checks, the query and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Reach of the window and the gradient around a pixel. Even windows lean towards larger indices:
// window 4 gives a0 = 1 and a1 = 2, window 3 gives 1 and 1. r is the gradient's own radius, so
// together they need a0 + r source pixels before a side and a1 + r after it.
struct Geo {
  int a0, a1, r;
  Geo(int mask, int wnd) : a0((wnd - 1) / 2), a1(wnd / 2), r(mask == 55 ? 2 : 1) {}
};

// Reflection back and forth inside [lo, hi] (one pixel repeats).
int reflect(int v, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  const int len = hi - lo + 1;
  // A single pixel has period 2 * 1 - 2 = 0, so it must return here, before the modulo.
  if (len == 1) return lo;
  // The two end pixels occur once per period, so five pixels repeat every 8. With lo = 0 and hi =
  // 4, v = -1 gives t = 7 and reads 8 - 7 = 1, and v = 5 gives t = 5 and reads 3.
  const int p = 2 * len - 2;
  int t = (v - lo) % p;
  // C++ takes the sign of the dividend for %, so indices below lo need one period added.
  if (t < 0) t += p;
  return lo + (t < len ? t : p - t);
}

// Axis rule: -1000 for the constant, else the index to read. reach: how far memory goes beyond a side.
int axis(int v, int n, bool loMem, bool hiMem, int kind, int reach) {
  // A side in memory wins over the kind: the index passes through unchanged even when it lies
  // outside 0 ... n - 1, and the caller reads the margin. The kind is consulted just for sides
  // whose bit is clear.
  if ((v < 0 && loMem) || (v >= n && hiMem) || (v >= 0 && v < n)) return v;
  if (kind == BorderRepl) return v < 0 ? 0 : n - 1;
  // The mirror range includes the margin of a side in memory, so a reflection from the opposite
  // side may run on into real margin pixels instead of turning at index 0 or n - 1.
  if (kind == BorderMirr) return reflect(v, loMem ? -reach : 0, hiMem ? n - 1 + reach : n - 1);
  return -1000;
}

// A source whose margins exist only where the border word has the side's bit: 0x10 top, 0x20
// bottom, 0x40 left, 0x80 right. The step is exactly the row width, without padding, so a read
// past a promised margin is not hidden by spare bytes.
template <class T>
struct Src {
  int W, H, mt, mb, ml, mr;
  GuardedImage<T> img;
  Src(int w, int h, int border, int before, int after, Guard g)
      : W(w), H(h), mt(border & 0x10 ? before : 0), mb(border & 0x20 ? after : 0), ml(border & 0x40 ? before : 0),
        mr(border & 0x80 ? after : 0),
        img(w + ml + mr, h + mt + mb, static_cast<int>((w + ml + mr) * sizeof(T)), g) {}
  // Takes image coordinates, so x from -ml to W + mr - 1 and y from -mt to H + mb - 1 are valid.
  // There is no bounds check; pix() maps the index first.
  T& at(int x, int y) { return img.row(y + mt)[x + ml]; }
  int step() const { return img.step(); }
};

// One filter set-up. The low four bits of border are the kind and the next four the sides in
// memory; mask is 33 or 55, as in the library's calls.
struct Params {
  int kernel, mask, wnd, border;
};

// Source pixel under the border rule. The axes are mapped independently, and the constant applies
// as soon as either one falls beyond a side not in memory, even if the other is inside the image.
template <class T>
double pix(Src<T>& s, int x, int y, const Params& p, T cv) {
  const Geo g(p.mask, p.wnd);
  const int kind = p.border & 0xF, reach = g.a0 > g.a1 ? g.a0 + g.r : g.a1 + g.r;
  const int xx = axis(x, s.W, p.border & 0x40, p.border & 0x80, kind, reach);
  const int yy = axis(y, s.H, p.border & 0x10, p.border & 0x20, kind, reach);
  if (xx == -1000 || yy == -1000) return static_cast<double>(cv);
  return static_cast<double>(s.at(xx, yy));
}

// Unrounded gradient at (x, y), from s32 when it is non-null and otherwise from s8. Signs differ
// between kernels: central differences take right minus left and above minus below, Sobel left
// minus right and below minus above. That does not alter the response, since flipping a gradient's
// sign throughout changes just the sign of S[1], which is squared.
void grad(Src<Wyq8u>& s8, Src<float>* s32, int x, int y, const Params& p, double cv, double* gx, double* gy) {
  auto P = [&](int u, int v) {
    return s32 ? pix(*s32, u, v, p, static_cast<float>(cv)) : pix(s8, u, v, p, static_cast<Wyq8u>(cv));
  };
  if (p.kernel == GradCentralDiff) {
    *gx = P(x + 1, y) - P(x - 1, y);
    *gy = P(x, y - 1) - P(x, y + 1);
    return;
  }
  double sx = 0, sy = 0;
  if (p.mask == 55) {
    // v5 smooths, h5 and d5 differentiate with opposite signs. The positive taps of a 5x5 gradient
    // add up to 3 * 16 = 48, so pixels of 0 ... 7 keep it within 336.
    static const int v5[5] = {1, 4, 6, 4, 1}, h5[5] = {1, 2, 0, -2, -1}, d5[5] = {-1, -2, 0, 2, 1};
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        const double v = P(x + j - 2, y + i - 2);
        sx += v5[i] * h5[j] * v;
        sy += d5[i] * v5[j] * v;
      }
  } else {
    const int a = p.kernel == GradScharr ? 3 : 1, b = p.kernel == GradScharr ? 10 : 2;
    const int w[3] = {a, b, a};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const double v = P(x + j - 1, y + i - 1);
        // Scharr differentiates right minus left and Sobel left minus right, hence the two column
        // factors. The row factor below is the same for both.
        sx += (p.kernel == GradScharr ? j - 1 : 1 - j) * w[i] * v;
        sy += (i - 1) * w[j] * v;
      }
  }
  *gx = sx, *gy = sy;
}

// The three window means of pixel (x, y).
void tensor(Src<Wyq8u>& s8, Src<float>* s32, int x, int y, const Params& p, double cv, float S[3]) {
  // Extension happens twice, at different levels: here the window position is mapped onto the
  // product plane, then grad() at the mapped position applies the border rule to the source
  // pixels. Extending the source alone would give other values near the sides.
  const Geo g(p.mask, p.wnd);
  const int W = s32 ? s32->W : s8.W, H = s32 ? s32->H : s8.H, kind = p.border & 0xF;
  const bool tm = p.border & 0x10, bm = p.border & 0x20, lm = p.border & 0x40, rm = p.border & 0x80;
  double sum[3] = {0, 0, 0};
  for (int dy = -g.a0; dy <= g.a1; ++dy)
    for (int dx = -g.a0; dx <= g.a1; ++dx) {
      int u = x + dx, v = y + dy;
      // Products beyond a side not in memory: replicate, mirror about the product plane's edge, else 0.
      bool zero = false;
      // Maps one coordinate of the product plane. A position in a margin that is in memory stays
      // as it is, so its gradient is computed from real pixels. The mirror range grows by the
      // window's reach alone, not by r, because the product plane ends there.
      auto fix = [&](int c, int n, bool lo, bool hi, int before, int after) {
        if ((c < 0 && !lo) || (c >= n && !hi)) {
          if (kind == BorderRepl) return c < 0 ? 0 : n - 1;
          if (kind == BorderMirr) return reflect(c, lo ? -before : 0, hi ? n - 1 + after : n - 1);
          zero = true;
        }
        return c;
      };
      u = fix(u, W, lm, rm, g.a0, g.a1);
      v = fix(v, H, tm, bm, g.a0, g.a1);
      // A zero product adds nothing, but the divisor stays the full window area, so means near a
      // constant side shrink instead of being averaged over fewer pixels.
      if (zero) continue;
      double a, b;
      grad(s8, s32, u, v, p, cv, &a, &b);
      // The gradients are rounded to float before multiplying, so the products are float products,
      // while the sums are kept in double. With pixels up to 7 the largest case is 336 * 336 * 49
      // = 5,531,904, below 2^24, so even a float holds each sum exactly.
      const float fa = static_cast<float>(a), fb = static_cast<float>(b);
      sum[0] += fa * fa, sum[1] += fa * fb, sum[2] += fb * fb;
    }
  // Multiplying by the rounded reciprocal can differ in the last bit from dividing by the area,
  // and the results are compared for equality, so the form matters.
  const float inv = 1.0f / static_cast<float>(p.wnd * p.wnd);
  for (int i = 0; i < 3; ++i) S[i] = p.wnd == 1 ? static_cast<float>(sum[i]) : static_cast<float>(sum[i]) * inv;
}

// Fills the margins as well as the image, so that the pixels a side bit promises carry data of
// their own rather than a copy of the edge. Values stay in 0 ... 7, which the exact sums in
// tensor() rely on.
template <class T>
void fill(Src<T>& s, uint64_t seed) {
  std::vector<int32_t> v(static_cast<size_t>(s.img.step() / sizeof(T)) * (s.H + s.mt + s.mb));
  fillUniform<int32_t>(v.data(), v.size(), seed, 0, 7);
  for (int y = 0; y < s.H + s.mt + s.mb; ++y)
    for (int x = 0; x < s.W + s.ml + s.mr; ++x) s.img.row(y)[x] = static_cast<T>(v[y * (s.W + s.ml + s.mr) + x]);
}

// Runs one Harris call and compares each pixel with the reference for equality, without tolerance.
// The ASSERT macros leave just this function, so a caller that wants to stop after a failure has
// to test for it.
template <class T>
void checkHarris(const Params& p, int W, int H, Guard gd, uint64_t seed) {
  const Geo g(p.mask, p.wnd);
  Src<T> s(W, H, p.border, g.a0 + g.r, g.a1 + g.r, gd);
  fill(s, seed);
  // Stands in for tensor()'s 8u reference parameter in the float case, where s32 is non-null and
  // this image is not read.
  Src<Wyq8u> none(1, 1, 0, 0, 0, Guard::After);
  // Keeps the border constant in 0 ... 7 like the pixels, so it cannot break the exactness of the
  // sums.
  const T cv = static_cast<T>(seed % 8);
  int32_t size = 0;
  ASSERT_EQ(wyqiHarrisCornerGetBufferSize({W, H}, p.mask, p.wnd, sizeof(T) == 1 ? Elem8u : Elem32f, 1, &size), StatusOk);
  GuardedBuffer<Wyq8u> buf(size, Guard::After);
  SentinelImage<float> d(W, H, 12);
  const float k = 0.04f, scale = 0.5f;
  StatusCode st;
  if constexpr (sizeof(T) == 1)
    st = wyqiHarrisCorner_8u32f_C1R(&s.at(0, 0), s.step(), d.data(), d.step(), {W, H}, p.kernel, p.mask, p.wnd, k, scale,
                                    p.border, cv, buf.data());
  else
    st = wyqiHarrisCorner_32f_C1R(&s.at(0, 0), s.step(), d.data(), d.step(), {W, H}, p.kernel, p.mask, p.wnd, k, scale,
                                  p.border, cv, buf.data());
  ASSERT_EQ(st, StatusOk);
  ASSERT_TRUE(d.intact());
  const double w2 = static_cast<double>(p.wnd) * p.wnd;
  // Undoes the two divisions by the area that the product of two means contains. For window 3 it
  // is 0.5 * 9 * 9 = 40.5. The product is formed in double and rounded to float once.
  const float c = static_cast<float>(static_cast<double>(scale) * w2 * w2);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float S[3];
      if constexpr (sizeof(T) == 1)
        tensor(s, nullptr, x, y, p, cv, S);
      else
        tensor(none, &s, x, y, p, cv, S);
      const float t = S[0] + S[2];
      // The grouping is part of the expected result: k * t is formed first, then multiplied by t,
      // and c comes last. Regrouping can change the last bit and fail the equality.
      const float want = ((S[0] * S[2] - S[1] * S[1]) - t * (k * t)) * c;
      ASSERT_EQ(d.row(y)[x], want) << x << "," << y << " " << W << "x" << H << " kernel " << p.kernel << " mask "
                                   << p.mask << " wnd " << p.wnd << " border 0x" << std::hex << p.border;
    }
}

TEST(Harris, MatchesTheReferenceForEveryKernelWindowAndBorder) {
  const int kernels[][2] = {{GradSobel, 33}, {GradSobel, 55}, {GradScharr, 33}, {GradCentralDiff, 33}};
  uint64_t seed = 1;
  for (auto& km : kernels)
    for (int wnd : {1, 2, 3, 4, 5, 7}) {
      const Geo g(km[1], wnd);
      // Pixels the window and gradient reach beyond one pixel, both sides together: 4 for a 3x3
      // mask with window 3, 10 for a 5x5 mask with window 7.
      const int span = g.a0 + g.a1 + 2 * g.r;
      // One region (span reaches the size), just above it (strips and one small tile), and several tiles.
      const int sizes[][2] = {{span, span + 3}, {span + 1, span + 1}, {span + 6, 3}, {1, 9}, {40, 30}};
      for (auto& sz : sizes) {
        // The reference recomputes a whole gradient for each window position of each pixel, so the
        // largest size runs with one window.
        if (sz[0] == 40 && wnd != 3) continue;
        for (int kind : {BorderRepl, BorderMirr, BorderConst})
          for (int sides : {0x00, 0x10, 0x60, 0xA0, 0xF0}) {
            // Mirroring is left out where a side is shorter than twice the gradient radius. With
            // 0xF0 each side is in memory, the kind is never consulted, and the case can stay.
            if (kind == BorderMirr && (sz[0] < 2 * g.r || sz[1] < 2 * g.r) && sides != 0xF0) continue;
            const Params p = {km[0], km[1], wnd, kind | sides};
            checkHarris<Wyq8u>(p, sz[0], sz[1], seed & 1 ? Guard::Before : Guard::After, seed);
            checkHarris<float>(p, sz[0], sz[1], seed & 2 ? Guard::Before : Guard::After, seed + 1);
            ++seed;
          }
      }
    }
  // Every side-bit combination once, and the tile sizes of a 32f window of 3 (96 x 70) crossed.
  for (int sides = 0; sides < 16; ++sides) {
    // The shift moves the counter 0 ... 15 onto the bits 0x10 ... 0x80; it binds tighter than the
    // |, so no parentheses are needed.
    checkHarris<float>({GradSobel, 33, 3, BorderMirr | sides << 4}, 13, 11, Guard::After, 100 + sides);
    checkHarris<Wyq8u>({GradScharr, 33, 4, BorderRepl | sides << 4}, 12, 14, Guard::Before, 200 + sides);
  }
  checkHarris<float>({GradSobel, 33, 3, BorderRepl}, 205, 150, Guard::After, 300);
  checkHarris<Wyq8u>({GradCentralDiff, 33, 3, BorderConst | 0x10}, 209, 153, Guard::After, 301);
  checkHarris<Wyq8u>({GradSobel, 33, 3, 0xF1}, 100, 90, Guard::Before, 302);
}

// Every width over the tails of the widest registers (3 x 32 + 1 for 8u sources, 3 x 8 + 1 for 32f ones)
// at heights 1 ... 9: one region, top and bottom strips over one or a few rows, side strips beside inner
// tiles of one column and more; the kernels, windows and border words in turn, sources against a guard
// page after or before them.
TEST(Harris, EveryWidthAndHeightAgainstTheReference) {
  struct Form {
    int kernel, mask, wnd;
  };
  const Form forms[] = {{GradSobel, 33, 3}, {GradScharr, 33, 2}, {GradCentralDiff, 33, 4}, {GradSobel, 55, 3},
                        {GradSobel, 33, 1}, {GradSobel, 55, 5}};
  const int words[] = {BorderRepl, BorderMirr | 0x10, BorderConst | 0x60, BorderRepl | 0xA0, BorderMirr,
                       BorderConst, 0xF0, BorderMirr | 0x50, BorderRepl | 0x30, BorderConst | 0xC0};
  // The first argument carries just the pixel type; its value is unused.
  auto run = [&](auto zero, int maxW, uint64_t seed) {
    using T = decltype(zero);
    for (int f = 0; f < 6; ++f)
      for (int w = 1; w <= maxW; ++w) {
        // Height cycles with period 9 and the border word with period 10. These share no factor,
        // so 90 successive widths pair each height with each word; the 97 widths of the 8u run
        // cover that for each form.
        const int h = 1 + (w + 2 * f) % 9;
        Params p = {forms[f].kernel, forms[f].mask, forms[f].wnd, words[(w + f) % 10]};
        const Geo g(p.mask, p.wnd);
        // Mirrored sides of lines shorter than the gradient's reach twice are left to the test above.
        if ((p.border & 0xF) == BorderMirr && (w < 2 * g.r || h < 2 * g.r)) p.border = BorderRepl | (p.border & 0xF0);
        checkHarris<T>(p, w, h, seed & 1 ? Guard::Before : Guard::After, seed);
        // Leaves the lambda alone. After a failure in the 8u run the 32f run still starts, but
        // stops after its first check.
        if (HasFatalFailure()) return;
        ++seed;
      }
  };
  run(Wyq8u{}, 3 * 32 + 1, 4000);
  run(Wyq32f{}, 3 * 8 + 1, 5000);
}

TEST(Harris, WorkedValues) {
  // A single pixel v in zeros, central differences, window 1, scale 1: -k v^4 at its four neighbours.
  const int W = 9, H = 9;
  std::vector<float> src(W * H, 0.0f), dst(W * H, 7.0f);
  src[4 * W + 4] = 3.0f;
  int32_t size = 0;
  ASSERT_EQ(wyqiHarrisCornerGetBufferSize({W, H}, 33, 1, Elem32f, 1, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  ASSERT_EQ(wyqiHarrisCorner_32f_C1R(src.data(), 4 * W, dst.data(), 4 * W, {W, H}, GradCentralDiff, 33, 1, 0.05f, 1.0f,
                                     BorderRepl, 0.0f, buf.data()),
            StatusOk);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // At (3, 4) gx = 3 - 0 and gy = 0, so the products are 9, 0, 0, the determinant is 0 and the
      // trace 9, giving -0.05 * 81. The centre itself sees equal neighbours on both axes and gives
      // 0.
      const bool n4 = (x == 4 && (y == 3 || y == 5)) || (y == 4 && (x == 3 || x == 5));
      EXPECT_EQ(dst[y * W + x], n4 ? -0.05f * 81.0f * 1.0f : 0.0f) << x << "," << y;
    }
  // A flat image: 0 everywhere under every kind (the constant equal to the image).
  std::vector<Wyq8u> flat(30 * 20, 90);
  std::vector<float> out(30 * 20, 5.0f);
  ASSERT_EQ(wyqiHarrisCornerGetBufferSize({30, 20}, 55, 5, Elem8u, 1, &size), StatusOk);
  buf.assign(size, 0);
  for (int kind : {BorderRepl, BorderMirr, BorderConst}) {
    ASSERT_EQ(wyqiHarrisCorner_8u32f_C1R(flat.data(), 30, out.data(), 120, {30, 20}, GradSobel, 55, 5, 0.04f, 1.0f, kind,
                                         90, buf.data()),
              StatusOk);
    for (float v : out) ASSERT_EQ(v, 0.0f);
  }
}

// Most rows carry several bad arguments at once, and the expected status tells which check comes
// first: null pointers, size, step alignment, kernel and mask, border word, window, then the
// step's sign.
TEST(Harris, ChecksInOrder) {
  std::vector<float> s(64, 1.0f), d(64, 9.0f);
  std::vector<Wyq8u> s8(64, 1), buf(1 << 16);
  struct Row {
    const char* what;
    StatusCode got, want;
  };
  const Row rows[] = {
      {"null src", wyqiHarrisCorner_32f_C1R(nullptr, 3, d.data(), 32, {0, 8}, 0, 0, 0, 0, 1, 0x70, 0, buf.data()), ErrNullPointer},
      {"null buffer", wyqiHarrisCorner_32f_C1R(s.data(), 32, d.data(), 32, {8, 8}, 2, 33, 3, 0, 1, 1, 0, nullptr), ErrNullPointer},
      {"size", wyqiHarrisCorner_32f_C1R(s.data(), 3, d.data(), 32, {0, 8}, 0, 0, 0, 0, 1, 0x70, 0, buf.data()), ErrSize},
      {"32f srcStep", wyqiHarrisCorner_32f_C1R(s.data(), 33, d.data(), 32, {8, 8}, 0, 0, 0, 0, 1, 0x70, 0, buf.data()), ErrStepAlign},
      {"8u dstStep", wyqiHarrisCorner_8u32f_C1R(s8.data(), 8, d.data(), 30, {8, 8}, 0, 0, 0, 0, 1, 0x70, 0, buf.data()), ErrStepAlign},
      {"kernel 0", wyqiHarrisCorner_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, 0, 33, 0, 0, 1, 0x70, 0, buf.data()), ErrGradientKernel},
      {"Scharr 5x5", wyqiHarrisCorner_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, GradScharr, 55, 0, 0, 1, 0x70, 0, buf.data()), ErrMaskSize},
      {"central 5x5", wyqiHarrisCorner_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, GradCentralDiff, 55, 0, 0, 1, 0x70, 0, buf.data()), ErrMaskSize},
      {"Sobel 44", wyqiHarrisCorner_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, GradSobel, 44, 0, 0, 1, 0x70, 0, buf.data()), ErrMaskSize},
      {"border 0x70", wyqiHarrisCorner_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, GradSobel, 33, 0, 0, 1, 0x70, 0, buf.data()), ErrBorder},
      {"border 0x100", wyqiHarrisCorner_8u32f_C1R(s8.data(), 9, d.data(), 32, {8, 8}, GradSobel, 33, 0, 0, 1, 0x101, 0, buf.data()), ErrBorder},
      {"window 0", wyqiHarrisCorner_8u32f_C1R(s8.data(), -9, d.data(), 32, {8, 8}, GradSobel, 33, 0, 0, 1, 0xF1, 0, buf.data()), ErrSize},
      {"step", wyqiHarrisCorner_8u32f_C1R(s8.data(), -9, d.data(), 32, {8, 8}, GradSobel, 33, 3, 0, 1, 0xF1, 0, buf.data()), ErrStep},
      {"in place", wyqiHarrisCorner_32f_C1R(s.data(), 32, s.data(), 32, {8, 8}, GradSobel, 33, 3, 0, 1, BorderMirr, 0, buf.data()), ErrInPlace},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // The calls ran while the table was built, so this shows that none of the rejected ones wrote to
  // the destination.
  for (float v : d) ASSERT_EQ(v, 9.0f);
  // A zero step passes the checks and fails the gradient stage, whose status is returned.
  EXPECT_NE(wyqiHarrisCorner_32f_C1R(s.data(), 0, d.data(), 32, {8, 8}, GradSobel, 33, 3, 0, 1, BorderRepl, 0, buf.data()),
            StatusOk);
}

TEST(Harris, BufferQuery) {
  int32_t a = -1, b = -1;
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({5, 5}, 33, 3, Elem32f, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({0, 5}, 99, 3, Elem32f, 1, &a), ErrSize);
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({5, 5}, 99, 3, Elem32f, 1, &a), ErrMaskSize);
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({5, 5}, 33, 3, Elem16s, 1, &a), ErrDataType);
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({5, 5}, 33, 0, Elem32f, 3, &a), ErrChannels);
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({5, 5}, 33, 0, Elem32f, 1, &a), ErrSize);
  // A failed query leaves the output as it was.
  EXPECT_EQ(a, -1);
  // One float row of 2^28 pixels is 2^30 bytes, so two rows already exceed an int32_t.
  EXPECT_EQ(wyqiHarrisCornerGetBufferSize({1 << 28, 4}, 55, 7, Elem32f, 1, &a), ErrSizeOverflow);
  EXPECT_EQ(a, -1);
  for (Size2D r : {Size2D{5, 5}, Size2D{4, 100}, Size2D{1, 50}, Size2D{1920, 1080}})
    for (ElemType t : {Elem8u, Elem32f}) {
      ASSERT_EQ(wyqiHarrisCornerGetBufferSize(r, 33, 3, t, 1, &a), StatusOk);
      ASSERT_EQ(wyqiLineSuppressionGetBufferSize(r, 33, 3, t, 1, &b), StatusOk);
      // The suppression call further down runs in a buffer sized by the Harris query, so the two
      // queries have to agree.
      EXPECT_EQ(a, b);
      EXPECT_GT(a, 0);
    }
  // Buffers of exactly the reported size against a guard page: tiled, one region, one pixel wide, large.
  for (Size2D r : {Size2D{5, 5}, Size2D{4, 100}, Size2D{1, 40}, Size2D{1920, 1080}}) {
    std::vector<Wyq8u> src(r.width * r.height, 3);
    for (size_t i = 0; i < src.size(); i += 5) src[i] = 200;
    std::vector<float> dst(r.width * r.height);
    std::vector<Wyq8u> feat(r.width * r.height, 1), out(r.width * r.height);
    for (int wnd : {3, 4}) {
      ASSERT_EQ(wyqiHarrisCornerGetBufferSize(r, 55, wnd, Elem8u, 1, &a), StatusOk);
      GuardedBuffer<Wyq8u> buf(a, Guard::After);
      EXPECT_EQ(wyqiHarrisCorner_8u32f_C1R(src.data(), r.width, dst.data(), 4 * r.width, r, GradSobel, 55, wnd, 0.04f,
                                           1.0f, BorderMirr, 0, buf.data()),
                StatusOk);
      EXPECT_EQ(wyqiLineSuppression_8u_C1R(src.data(), r.width, feat.data(), r.width, out.data(), r.width, r, GradSobel,
                                           55, wnd, 5.0f, BorderRepl, 0, buf.data()),
                StatusOk);
      ASSERT_EQ(wyqiHarrisCornerGetBufferSize(r, 33, wnd, Elem32f, 1, &a), StatusOk);
      GuardedBuffer<Wyq8u> fbuf(a, Guard::After);
      std::vector<float> fsrc(src.begin(), src.end());
      EXPECT_EQ(wyqiHarrisCorner_32f_C1R(fsrc.data(), 4 * r.width, dst.data(), 4 * r.width, r, GradCentralDiff, 33, wnd,
                                         0.04f, 1.0f, BorderConst, 1.0f, fbuf.data()),
                StatusOk);
    }
  }
}

// Line suppression: the reference decision on the reference tensor.
void checkSuppress(const Params& p, int W, int H, float threshold, uint64_t seed) {
  const Geo g(p.mask, p.wnd);
  Src<Wyq8u> s(W, H, p.border, g.a0 + g.r, g.a1 + g.r, Guard::After);
  fill(s, seed);
  std::vector<Wyq8u> feat(W * H);
  fillRandom(feat.data(), feat.size(), seed + 1);
  int32_t size = 0;
  ASSERT_EQ(wyqiLineSuppressionGetBufferSize({W, H}, p.mask, p.wnd, Elem8u, 1, &size), StatusOk);
  GuardedBuffer<Wyq8u> buf(size, Guard::After);
  SentinelImage<Wyq8u> d(W, H, 5);
  ASSERT_EQ(wyqiLineSuppression_8u_C1R(&s.at(0, 0), s.step(), feat.data(), W, d.data(), d.step(), {W, H}, p.kernel,
                                       p.mask, p.wnd, threshold, p.border, 4, buf.data()),
            StatusOk);
  ASSERT_TRUE(d.intact());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float S[3];
      tensor(s, nullptr, x, y, p, 4, S);
      // Both sides are quadratic in the means, so the window area cancels and no rescaling is
      // needed. The comparison is strict: where the tensor is zero, 0 > 0 fails and the feature is
      // kept.
      const float t = (S[0] + S[2]) * (S[0] + S[2]), det = (S[0] * S[2] - S[1] * S[1]) * threshold;
      ASSERT_EQ(d.row(y)[x], t > det ? 0 : feat[y * W + x]) << x << "," << y << " threshold " << threshold;
    }
}

TEST(LineSuppression, MatchesTheReference) {
  uint64_t seed = 7;
  // For a tensor with eigenvalues p and q the squared trace is at least 4 * p * q. Thresholds
  // below 4, including 0 and -1, therefore clear each pixel with a non-zero tensor, while 4.1 and
  // 30 spare those whose eigenvalues are close enough.
  for (float th : {0.0f, -1.0f, 3.9f, 4.1f, 30.0f})
    for (int border : {int(BorderRepl), BorderConst | 0x50, 0xF0, BorderRepl | 0xA0})
      for (int wnd : {1, 3, 4}) {
        checkSuppress({GradSobel, 33, wnd, border}, 37, 29, th, seed++);
        checkSuppress({GradCentralDiff, 33, wnd, border}, 6, 9, th, seed++);
        checkSuppress({GradSobel, 55, wnd, border}, 25, 3, th, seed++);
      }
}

TEST(LineSuppression, WorkedCasesAndChecks) {
  const int W = 20, H = 16;
  std::vector<Wyq8u> flat(W * H, 50), edge(W * H), feat(W * H, 9), out(W * H, 0xEE);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) edge[y * W + x] = x < 10 ? 20 : 120;
  int32_t size = 0;
  ASSERT_EQ(wyqiLineSuppressionGetBufferSize({W, H}, 33, 3, Elem8u, 1, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  ASSERT_EQ(wyqiLineSuppression_8u_C1R(flat.data(), W, feat.data(), W, out.data(), W, {W, H}, GradSobel, 33, 3, 1e6f,
                                       BorderRepl, 0, buf.data()),
            StatusOk);
  for (auto v : out) EXPECT_EQ(v, 9);
  ASSERT_EQ(wyqiLineSuppression_8u_C1R(edge.data(), W, feat.data(), W, out.data(), W, {W, H}, GradSobel, 33, 3, 1e6f,
                                       BorderRepl, 0, buf.data()),
            StatusOk);
  // The step between columns 9 and 10 gives a 3x3 Sobel gradient of magnitude 400 in those two
  // columns, and window 3 spreads it to 8 ... 11. Rows are identical, so gy and the determinant
  // are 0 and no threshold, however large, keeps these pixels.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(out[y * W + x], x >= 8 && x <= 11 ? 0 : 9) << x << "," << y;
  auto call = [&](const Wyq8u* s, const Wyq8u* f, Wyq8u* d, BorderWord b, int kernel = GradSobel) {
    return wyqiLineSuppression_8u_C1R(s, W, f, W, d, W, {W, H}, kernel, 33, 3, 5.0f, b, 0, buf.data());
  };
  EXPECT_EQ(call(edge.data(), feat.data(), out.data(), 0x13), ErrBorder);
  EXPECT_EQ(call(edge.data(), feat.data(), out.data(), BorderMirr), ErrBorder);
  // Both the kernel and the border word are bad here; the kernel is reported first.
  EXPECT_EQ(call(edge.data(), feat.data(), out.data(), 0x13, 0), ErrGradientKernel);
  std::vector<Wyq8u> above(W * (H + 2), 20);  // the two readable rows above that the top bit promises
  EXPECT_EQ(call(above.data() + 2 * W, feat.data(), out.data(), 0x16), StatusOk);
  
  EXPECT_EQ(call(edge.data(), out.data(), out.data(), BorderRepl), ErrInPlace);
  EXPECT_EQ(call(out.data(), feat.data(), out.data(), BorderRepl), ErrInPlace);
  // Source and feature map are both inputs, so they may be the same image; only the destination
  // must differ from each.
  EXPECT_EQ(call(edge.data(), edge.data(), out.data(), BorderRepl), StatusOk);
  EXPECT_EQ(call(nullptr, feat.data(), out.data(), BorderRepl), ErrNullPointer);
}

TEST(HarrisCross, BuildsAgree) {
  const int W = 150, H = 97;
  std::vector<float> src(W * H);
  // Fractional pixels make the window sums inexact, so agreement here also depends on the order of
  // the additions, which the small integer sources above cannot show.
  fillUniform(src.data(), src.size(), 5, 0.0f, 255.0f);
  int32_t size = 0;
  ASSERT_EQ(wyqiHarrisCornerGetBufferSize({W, H}, 55, 5, Elem32f, 1, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiHarrisCorner_32f_C1R", W * H,
                          [&](decltype(&wyqiHarrisCorner_32f_C1R) fn, Wyq32f* out) {
                            return fn(src.data(), 4 * W, out, 4 * W, {W, H}, GradSobel, 55, 5, 0.04f, 0.001f, BorderMirr,
                                      0.0f, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
