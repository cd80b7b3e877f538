// RGB (and BGR) to HLS and back, packed, against references from the definitions: single precision in the
// order written; the integer forward with the refined reciprocal from the correctly rounded 1/x in every
// column; the 16u inverse storing trunc(V·65535) and copying the L code of achromatic pixels; the 16s
// inverse in the dividing form with its rounding addend, and the 32f inverse in the dividing form, in
// every column. All 2^24 inputs of the 8u forms; random 16-bit and 32f pixels with the edge codes; worked
// values; the 8u round trip within its measured bound; checks (the BGR form's steps); builds agree.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "color/model/all_inputs.h"
#include "color/model/color_sweep.h"
#include "support/crossbuild.h"
#include "support/sweeps.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

float rho(float x) {
  const float r0 = 1.0f / x;
  const float twice = r0 + r0, xr = x * r0, xrr = xr * r0;
  return twice - xrr;
}
int truncLimit(float v, int lo, int hi) {
  const double t = std::trunc(double(v));
  return t < lo ? lo : t > hi ? hi : int(t);
}

// Forward of components 0 … M to codes; returns h, l, s.
void fwdCodes(int M, int ri, int gi, int bi, int* out) {
  const float r = float(ri), g = float(gi), b = float(bi);
  const float mx = std::max(std::max(r, g), b), mn = std::min(std::min(r, g), b);
  const float diff = mx - mn, sum = mn + mx, lf = 0.5f * sum;
  out[1] = int(lf);
  if (diff == 0) {
    out[0] = out[2] = 0;
    return;
  }
  const float den = lf <= float(M) / 2 ? sum : float(2 * M) - sum;
  const float sf = (diff * rho(den)) * float(M);
  float hd;
  if (mx == r)
    hd = ((g - b) * 60.0f) * rho(diff);
  else if (mx == g)
    hd = (((b - r) * 60.0f) * rho(diff)) + 120.0f;
  else
    hd = (((r - g) * 60.0f) * rho(diff)) + 240.0f;
  if (hd < 0) hd += 360.0f;
  const float hf = hd * (M == 255 ? 0.708333313f : 182.041672f);
  out[0] = truncLimit(hf, 0, M);
  out[2] = truncLimit(sf, 0, M);
}

void fwd8(const Wyq8u* p, Wyq8u* q) {
  int c[3];
  fwdCodes(255, p[0], p[1], p[2], c);
  for (int k = 0; k < 3; ++k) q[k] = Wyq8u(c[k]);
}
void fwd8bgr(const Wyq8u* p, Wyq8u* q) {
  int c[3];
  fwdCodes(255, p[2], p[1], p[0], c);
  for (int k = 0; k < 3; ++k) q[k] = Wyq8u(c[k]);
}
template <class T>
void fwd16(const T* p, T* q) {
  const int off = std::is_signed_v<T> ? 32768 : 0;
  int c[3];
  fwdCodes(65535, p[0] + off, p[1] + off, p[2] + off, c);
  for (int k = 0; k < 3; ++k) q[k] = T(c[k] - off);
}
// The vector unit's maximum and minimum: with a NaN operand the second one comes out.
float vmax(float a, float b) { return a > b ? a : b; }
float vmin(float a, float b) { return a < b ? a : b; }

void fwd32(const float* p, float* q) {
  const float r = p[0], g = p[1], b = p[2];
  const float mx = vmax(vmax(r, g), b), mn = vmin(vmin(r, g), b);
  const float diff = mx - mn, sum = mn + mx, l = 0.5f * sum;
  q[1] = l;
  if (diff <= 1.1920929e-7f) {
    q[0] = q[2] = 0;
    return;
  }
  q[2] = l <= 0.5f ? diff / sum : diff / (2.0f - sum);
  float hd;
  if (mx == r)
    hd = ((g - b) * 60.0f) / diff;
  else if (mx == g)
    hd = 120.0f + (((b - r) * 60.0f) / diff);
  else
    hd = (((r - g) * 60.0f) / diff) + 240.0f;
  if (hd < 0) hd += 360.0f;
  q[0] = hd / 360.0f;
}

// The inverse core; divide selects form B.
void core(bool divide, float h, float l, float s, float* v) {
  float m2;
  if (l <= 0.5f)
    m2 = divide ? (s + 1.0f) * l : (l * s) + l;
  else
    m2 = (l + s) - (l * s);
  const float m1 = (2.0f * l) - m2, d = m2 - m1;
  float t[3] = {h + 120.0f, h, h - 120.0f};
  if (t[0] > 360) t[0] -= 360.0f;
  if (t[2] < 0) t[2] += 360.0f;
  for (int k = 0; k < 3; ++k) {
    const float a = t[k];
    if (a < 60)
      v[k] = divide ? ((d * a) / 60.0f) + m1 : ((a * 0.0166666675f) * d) + m1;
    else if (a < 180)
      v[k] = m2;
    else if (a < 240)
      v[k] = divide ? ((d * (240.0f - a)) / 60.0f) + m1 : (((240.0f - a) * 0.0166666675f) * d) + m1;
    else
      v[k] = m1;
  }
}

void inv8(const Wyq8u* p, Wyq8u* q) {
  if (p[2] == 0) {
    q[0] = q[1] = q[2] = p[1];
    return;
  }
  float v[3];
  core(false, float(p[0]) * 1.41176474f, float(p[1]) * 0.00392156886f, float(p[2]) * 0.00392156886f, v);
  for (int k = 0; k < 3; ++k) q[k] = Wyq8u(truncLimit(v[k] * 255.0f, 0, 255));
}
void inv16u(const Wyq16u* p, Wyq16u* q) {
  if (p[2] == 0) {
    q[0] = q[1] = q[2] = p[1];
    return;
  }
  float v[3];
  core(false, float(p[0]) * 0.00549324788f, float(p[1]) * 1.52590219e-5f, float(p[2]) * 1.52590219e-5f, v);
  for (int k = 0; k < 3; ++k) q[k] = Wyq16u(truncLimit(v[k] * 65535.0f, 0, 65535));
}
void inv16s(const Wyq16s* p, Wyq16s* q) {
  const float h = (float(p[0] + 32768) * 360.0f) / 65535.0f, l = float(p[1] + 32768) / 65535.0f,
              s = float(p[2] + 32768) / 65535.0f;
  float v[3] = {l, l, l};
  if (p[2] != -32768) core(true, h, l, s, v);
  for (int k = 0; k < 3; ++k) q[k] = Wyq16s(truncLimit((v[k] * 65535.0f) + 0.499989986f, 0, 65535) - 32768);
}
void inv32(const float* p, float* q) {
  if (p[2] == 0) {
    q[0] = q[1] = q[2] = p[1];
    return;
  }
  core(true, p[0] * 360.0f, p[1], p[2], q);
}

#define WYQ_HLS_SWEEP(NAME, T, REF)                                                                             \
  sweep<T, T>(#NAME "_C3R", 3, 3, fillColor<T>, REF,                                                          \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_C3R(s, ss, d, ds, r); }); \
  sweep<T, T>(#NAME "_AC4R", 4, 4, fillColor<T>, REF,                                                         \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME##_AC4R(s, ss, d, ds, r); })

TEST(ColorHLS, Regions) {
  WYQ_HLS_SWEEP(wyqiRGBToHLS_8u, Wyq8u, fwd8);
  WYQ_HLS_SWEEP(wyqiHLSToRGB_8u, Wyq8u, inv8);
  WYQ_HLS_SWEEP(wyqiRGBToHLS_16u, Wyq16u, fwd16<Wyq16u>);
  WYQ_HLS_SWEEP(wyqiHLSToRGB_16u, Wyq16u, inv16u);
  WYQ_HLS_SWEEP(wyqiRGBToHLS_16s, Wyq16s, fwd16<Wyq16s>);
  WYQ_HLS_SWEEP(wyqiHLSToRGB_16s, Wyq16s, inv16s);
  WYQ_HLS_SWEEP(wyqiRGBToHLS_32f, Wyq32f, fwd32);
  WYQ_HLS_SWEEP(wyqiHLSToRGB_32f, Wyq32f, inv32);
  sweep<Wyq8u, Wyq8u>("wyqiBGRToHLS_8u_AC4R", 4, 4, fillColor<Wyq8u>, fwd8bgr, wyqiBGRToHLS_8u_AC4R, kDefaultCsr, true);
}

// The 16-bit forms convert eight pixels at a time in vector lanes, the rest of a row pixel by pixel: every
// row length in both layouts (the four-channel destination's element 3 kept).
TEST(ColorHLS, EveryRowLength16) {
  for (int ch : {3, 4}) {
#define WYQ_HLS_LENGTHS(NAME, T, REF)                                                                     \
  sweepLengths<T, T>(#NAME, ch, ch, fillColor<T>, REF, [ch](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { \
    return ch == 3 ? NAME##_C3R(s, ss, d, ds, r) : NAME##_AC4R(s, ss, d, ds, r);                          \
  })
    WYQ_HLS_LENGTHS(wyqiRGBToHLS_16u, Wyq16u, fwd16<Wyq16u>);
    WYQ_HLS_LENGTHS(wyqiHLSToRGB_16u, Wyq16u, inv16u);
    WYQ_HLS_LENGTHS(wyqiRGBToHLS_16s, Wyq16s, fwd16<Wyq16s>);
    WYQ_HLS_LENGTHS(wyqiHLSToRGB_16s, Wyq16s, inv16s);
#undef WYQ_HLS_LENGTHS
  }
}

TEST(ColorHLS, AllInputs8u) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  EXPECT_TRUE(allInputsMatch(3, wyqiRGBToHLS_8u_C3R, fwd8));
  EXPECT_TRUE(allInputsMatch(4, wyqiRGBToHLS_8u_AC4R, fwd8));
  EXPECT_TRUE(allInputsMatch(4, wyqiBGRToHLS_8u_AC4R, fwd8bgr));
  EXPECT_TRUE(allInputsMatch(3, wyqiHLSToRGB_8u_C3R, inv8));
  EXPECT_TRUE(allInputsMatch(4, wyqiHLSToRGB_8u_AC4R, inv8));
}

// The 32f forms take two blocks of pixels at a time, then one block, then single pixels: every row length to
// three pairs of blocks and one past, both layouts, the source against a page after it and before it.
TEST(ColorHLS, EveryRowLength32f) {
  uint64_t seed = 3;
  for (int ch : {3, 4})
    for (int w = 1; w <= 49; ++w)
      for (int guard : {0, 1, 2}) {
        const Region g{w, 2, (w * 4) % 16, (w * 7) % 16, 0, 1, 1, 1, guard};
        for (int dir = 0; dir < 2; ++dir) {
          ::testing::AssertionResult r = runRegion<Wyq32f, Wyq32f>(
              g, ch, ch, fillColor<Wyq32f>, dir ? inv32 : fwd32,
              [ch, dir](const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D sz) {
                if (dir) return ch == 3 ? wyqiHLSToRGB_32f_C3R(s, ss, d, ds, sz) : wyqiHLSToRGB_32f_AC4R(s, ss, d, ds, sz);
                return ch == 3 ? wyqiRGBToHLS_32f_C3R(s, ss, d, ds, sz) : wyqiRGBToHLS_32f_AC4R(s, ss, d, ds, sz);
              },
              seed += 17);
          ASSERT_TRUE(r) << (dir ? "inverse " : "forward ") << ch << " channels " << g;
        }
      }
}

// Every row length in every rounding mode against the single-pixel call: block lanes and lone pixels of
// every type and both directions must round alike (a compiler's folding of a negated constant into a
// subtraction would part them in the directed modes only).
// The 32f pixels with NaNs of both signs among them, often two or three in one pixel: where two meet in
// one operation, which one survives must not depend on the pixel's place in a row.
void fillNaNs(float* p, size_t n, uint64_t seed) {
  fillColor(p, n, seed);
  Rng r(seed ^ 0x5a5a);
  for (size_t i = 0; i < n; ++i)
    if (r.unit() < 0.3) p[i] = r.unit() < 0.5 ? NAN : -NAN;
}
TEST(ColorHLS, RowsAsPixelsEveryMode) {
#define WYQ_HLS_MODES(NAME, T, FILL)                                                                          \
  sweepLengthsEveryMode<T, T>(#NAME, 3, 3, FILL,                                                             \
                              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_HLS_MODES(wyqiRGBToHLS_32f_C3R, Wyq32f, fillColor<Wyq32f>);
  WYQ_HLS_MODES(wyqiHLSToRGB_32f_C3R, Wyq32f, fillColor<Wyq32f>);
  WYQ_HLS_MODES(wyqiRGBToHLS_32f_C3R, Wyq32f, fillNaNs);
  WYQ_HLS_MODES(wyqiHLSToRGB_32f_C3R, Wyq32f, fillNaNs);
  WYQ_HLS_MODES(wyqiRGBToHLS_8u_C3R, Wyq8u, fillColor<Wyq8u>);
  WYQ_HLS_MODES(wyqiHLSToRGB_8u_C3R, Wyq8u, fillColor<Wyq8u>);
  WYQ_HLS_MODES(wyqiRGBToHLS_16s_C3R, Wyq16s, fillColor<Wyq16s>);
  WYQ_HLS_MODES(wyqiHLSToRGB_16u_C3R, Wyq16u, fillColor<Wyq16u>);
#undef WYQ_HLS_MODES
}

// 32f rows against the formulas in every rounding mode, at every row length 1 … 67 (every lane of two
// blocks of the widest build and every tail) against guard pages on both sides: pixels picked from a table
// of the cases where the arithmetic meets its edges, each channel of the rest from a list of edge values.
// Forward: a red maximum with G = B (the hue ±0, signs of the zeros mixed), with the hue below 0, ties of
// the maximum, green and blue maxima whose scaled difference overflows to ±∞ (the hue then ±∞), infinities
// and NaNs. Inverse: hues one or two steps either side of each sector edge (60, 120, 180, 240, 300, 360
// degrees), S = ±0, L about 1/2, NaNs, infinities, values out of [0, 1].
void fillEdges32f(float* p, size_t n, uint64_t seed) {
  static const float kPixels[][3] = {
      {0.7f, 0.2f, 0.2f},    {0.7f, -0.0f, 0.0f}, {0.7f, 0.0f, -0.0f}, {0.7f, -0.0f, -0.0f}, {0.9f, 0.1f, 0.5f},
      {0.6f, 0.6f, 0.1f},    {0.6f, 0.1f, 0.6f},  {0.1f, 0.6f, 0.6f},  {2e37f, 3e37f, -3e37f}, {-3e37f, 3e37f, 2e37f},
      {-3e37f, 2e37f, 3e37f}, {3e37f, -3e37f, 3.3e37f}, {INFINITY, 0.5f, 0.2f}, {0.2f, -INFINITY, 0.5f},
      {1.0f / 6, 0.5f, 1.0f}, {0.5f, 0.5f, -0.0f}, {0.25f, 0.5f, 0.0f}, {NAN, 0.5f, 1.0f}, {0.5f, NAN, 0.5f}};
  static const float kEdge[] = {0.0f, -0.0f, 0.5f, 1.0f, 1.0f / 6, 1.0f / 3, 0.5f, 2.0f / 3, 5.0f / 6, 1.5f,
                                -0.25f, 3e37f, -3e37f, INFINITY, -INFINITY, NAN, -NAN, 1e-40f};
  Rng r(seed);
  for (size_t i = 0; i + 3 <= n; i += 3) {
    const uint64_t pick = r.below(4);
    for (int c = 0; c < 3; ++c) {
      float v = pick == 0 ? kPixels[r.below(std::size(kPixels))][c] : kEdge[r.below(std::size(kEdge))];
      if (pick == 1) {
        // A hue a step or two from a sector edge, or a value in and around [0, 1].
        const float edge = float(r.below(7)) / 6.0f;
        int steps = int(r.below(5)) - 2;
        v = c == 0 ? edge : float(r.unit() * 1.5 - 0.25);
        for (; steps > 0; --steps) v = std::nextafter(v, 2.0f);
        for (; steps < 0; ++steps) v = std::nextafter(v, -1.0f);
      }
      p[i + size_t(c)] = v;
    }
  }
}

TEST(ColorHLS, EdgeRows32fEveryMode) {
  using Fn = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D);
  const struct {
    const char* name;
    Fn fn;
    int ch;
    void (*ref)(const float*, float*);
  } kCases[] = {{"wyqiRGBToHLS_32f_C3R", wyqiRGBToHLS_32f_C3R, 3, fwd32}, {"wyqiRGBToHLS_32f_AC4R", wyqiRGBToHLS_32f_AC4R, 4, fwd32},
                {"wyqiHLSToRGB_32f_C3R", wyqiHLSToRGB_32f_C3R, 3, inv32}, {"wyqiHLSToRGB_32f_AC4R", wyqiHLSToRGB_32f_AC4R, 4, inv32}};
  uint64_t seed = 91;
  for (const auto& k : kCases)
    for (const RoundingMode& m : kRoundingModes)
      for (int w = 1; w <= 67; ++w)
        for (Guard side : {Guard::After, Guard::Before}) {
          const size_t n = size_t(w) * size_t(k.ch);
          GuardedBuffer<float> src(n, side), dst(n, side == Guard::After ? Guard::Before : Guard::After);
          std::vector<float> tight(size_t(w) * 3);
          fillEdges32f(tight.data(), tight.size(), seed++);
          for (int i = 0; i < w; ++i)
            for (int c = 0; c < k.ch; ++c) src[size_t(i) * k.ch + c] = c < 3 ? tight[size_t(i) * 3 + c] : 7.0f;
          for (size_t i = 0; i < n; ++i) dst[i] = -5.0f;
          std::fesetround(m.mode);
          const StatusCode st = k.fn(src.data(), int32_t(n * 4), dst.data(), int32_t(n * 4), {w, 1});
          std::vector<float> want(size_t(w) * 3);
          for (int i = 0; i < w; ++i) k.ref(&src[size_t(i) * k.ch], &want[size_t(i) * 3]);
          std::fesetround(FE_TONEAREST);
          ASSERT_EQ(st, StatusOk);
          for (int i = 0; i < w; ++i) {
            ASSERT_EQ(0, std::memcmp(&want[size_t(i) * 3], &dst[size_t(i) * k.ch], 12))
                << k.name << " " << m.name << " width " << w << " pixel " << i << " of (" << src[size_t(i) * k.ch] << ", "
                << src[size_t(i) * k.ch + 1] << ", " << src[size_t(i) * k.ch + 2] << ")";
            if (k.ch == 4) ASSERT_EQ(dst[size_t(i) * 4 + 3], -5.0f) << k.name << " element 3 of pixel " << i;
          }
        }
}

// Random 16-bit pixels with edge codes and equal channels mixed in; random 32f in and around [0, 1].
TEST(ColorHLS, Random16And32f) {
  Rng rng(11);
  const int w = 4096;
  std::vector<Wyq16u> u(size_t(w) * 3), du(u.size());
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < w; ++i) {
      for (int c = 0; c < 3; ++c) {
        const uint64_t pick = rng.below(8);
        const Wyq16u edge[4] = {0, 1, 32768, 65535};
        u[size_t(i) * 3 + c] = pick < 4 ? edge[pick] : Wyq16u(rng.next());
      }
      if (rng.below(4) == 0) u[size_t(i) * 3 + rng.below(3)] = u[size_t(i) * 3 + rng.below(3)];
    }
    const Wyq16s* s = reinterpret_cast<const Wyq16s*>(u.data());
    Wyq16s* ds = reinterpret_cast<Wyq16s*>(du.data());
    for (int f = 0; f < 4; ++f) {
      StatusCode st;
      if (f == 0) st = wyqiRGBToHLS_16u_C3R(u.data(), w * 6, du.data(), w * 6, {w, 1});
      else if (f == 1) st = wyqiHLSToRGB_16u_C3R(u.data(), w * 6, du.data(), w * 6, {w, 1});
      else if (f == 2) st = wyqiRGBToHLS_16s_C3R(s, w * 6, ds, w * 6, {w, 1});
      else st = wyqiHLSToRGB_16s_C3R(s, w * 6, ds, w * 6, {w, 1});
      ASSERT_EQ(st, StatusOk);
      for (int i = 0; i < w; ++i) {
        Wyq16u want[3];
        if (f == 0) fwd16<Wyq16u>(&u[size_t(i) * 3], want);
        else if (f == 1) inv16u(&u[size_t(i) * 3], want);
        else if (f == 2) fwd16<Wyq16s>(s + size_t(i) * 3, reinterpret_cast<Wyq16s*>(want));
        else inv16s(s + size_t(i) * 3, reinterpret_cast<Wyq16s*>(want));
        for (int c = 0; c < 3; ++c) ASSERT_EQ(du[size_t(i) * 3 + c], want[c]) << "form " << f << " pixel " << i;
      }
    }
  }
  std::vector<float> fl(size_t(w) * 3), df(fl.size());
  fillColor(fl.data(), fl.size(), 4);
  fl[0] = NAN, fl[4] = NAN, fl[8] = NAN;  // a NaN in each channel position
  for (int dir = 0; dir < 2; ++dir) {
    ASSERT_EQ((dir ? wyqiHLSToRGB_32f_C3R : wyqiRGBToHLS_32f_C3R)(fl.data(), w * 12, df.data(), w * 12, {w, 1}), StatusOk);
    for (int i = 0; i < w; ++i) {
      float want[3];
      (dir ? inv32 : fwd32)(&fl[size_t(i) * 3], want);
      ASSERT_EQ(0, std::memcmp(want, &df[size_t(i) * 3], sizeof want)) << dir << " pixel " << i;
    }
  }
}

template <class T>
void expectEach(StatusCode (*f)(const T*, int32_t, T*, int32_t, Size2D), std::vector<std::vector<T>> io, const char* what) {
  // io holds input, output, input, output …; each case at every position of rows of widths 1 … 9.
  for (int w = 1; w <= 9; ++w)
    for (size_t c = 0; c + 1 < io.size(); c += 2) {
      std::vector<T> s, d(size_t(w) * 3);
      for (int i = 0; i < w; ++i) s.insert(s.end(), io[c].begin(), io[c].end());
      ASSERT_EQ(f(s.data(), w * 3 * int(sizeof(T)), d.data(), w * 3 * int(sizeof(T)), {w, 1}), StatusOk);
      for (int i = 0; i < w; ++i)
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(d[size_t(i) * 3 + k], io[c + 1][k]) << what << " case " << c / 2 << " width " << w << " pixel " << i;
    }
}

TEST(ColorHLS, WorkedValues) {
  expectEach<Wyq8u>(wyqiRGBToHLS_8u_C3R,
                    {{255, 0, 0}, {0, 127, 255}, {255, 255, 0}, {42, 127, 255}, {0, 255, 0}, {85, 127, 255},
                     {0, 255, 255}, {127, 127, 255}, {0, 0, 255}, {170, 127, 255}, {255, 0, 255}, {212, 127, 255},
                     {200, 100, 100}, {0, 150, 121}, {100, 200, 60}, {72, 130, 142}, {255, 255, 255}, {0, 255, 0},
                     {0, 0, 0}, {0, 0, 0}, {77, 77, 77}, {0, 77, 0}, {255, 0, 1}, {254, 127, 255}},
                    "8u forward");
  expectEach<Wyq16u>(wyqiRGBToHLS_16u_C3R,
                     {{65535, 0, 0}, {0, 32767, 65535}, {65535, 65535, 0}, {10922, 32767, 65535},
                      {0, 65535, 0}, {21845, 32767, 65535}, {0, 65535, 65535}, {32767, 32767, 65535},
                      {0, 0, 65535}, {43690, 32767, 65535}, {65535, 0, 65535}, {54612, 32767, 65535},
                      {1234, 1234, 1234}, {0, 1234, 0}},
                     "16u forward");
  expectEach<Wyq16s>(wyqiRGBToHLS_16s_C3R,
                     {{32767, -32768, -32768}, {-32768, -1, 32767}, {32767, 32767, -32768}, {-21846, -1, 32767},
                      {-32768, 32767, -32768}, {-10923, -1, 32767}, {-32768, 32767, 32767}, {-1, -1, 32767},
                      {-32768, -32768, 32767}, {10922, -1, 32767}, {32767, -32768, 32767}, {21844, -1, 32767},
                      {-5, -5, -5}, {-32768, -5, -32768}},
                     "16s forward");
  expectEach<Wyq8u>(wyqiHLSToRGB_8u_C3R,
                    {{0, 128, 255}, {254, 1, 1}, {85, 128, 255}, {1, 254, 1}, {170, 128, 255}, {1, 1, 254},
                     {0, 64, 255}, {128, 0, 0}, {0, 191, 255}, {255, 127, 127}, {255, 128, 255}, {254, 1, 1},
                     {93, 200, 0}, {200, 200, 200}, {0, 255, 96}, {254, 255, 255}, {10, 10, 10}, {10, 9, 9}},
                    "8u inverse");
  // 16u: an achromatic pixel returns its L code, odd ones and 514 included; full red reaches 65535, and
  // hue code 65535 is the same turn as 0.
  Wyq16u red[3];
  const Wyq16u redIn[3] = {0, 32768, 65535};
  inv16u(redIn, red);
  EXPECT_EQ(red[0], 65535);
  expectEach<Wyq16u>(wyqiHLSToRGB_16u_C3R,
                     {{0, 32768, 65535}, {red[0], red[1], red[2]}, {65535, 32768, 65535}, {red[0], red[1], red[2]},
                      {123, 65535, 0}, {65535, 65535, 65535},
                      {0, 1001, 0}, {1001, 1001, 1001}, {0, 514, 0}, {514, 514, 514}},
                     "16u inverse");
  // 16s: for B of (−8192, −16384, 0) V·65535 is 12288.5 exactly; its sum with RndS rounds to 12289 in
  // single precision, stored as −20479 (rounding V·65535 to even would give −20480).
  expectEach<Wyq16s>(wyqiHLSToRGB_16s_C3R,
                     {{-32768, 0, 32767}, {32767, -32767, -32767}, {-8192, -16384, 0}, {-24576, -8192, -20479},
                      {500, -1234, -32768}, {-1234, -1234, -1234}, {32767, 7, -32768}, {7, 7, 7}},
                     "16s inverse");
  expectEach<float>(wyqiRGBToHLS_32f_C3R,
                    {{1, 0, 0}, {0, 0.5f, 1}, {1, 0.5f, 0.5f}, {0, 0.75f, 1}, {0, 1, 0}, {0.333333343f, 0.5f, 1},
                     {0, 0, 1}, {0.666666687f, 0.5f, 1}, {1, 0, 1}, {0.833333313f, 0.5f, 1},
                     {0.5f, 0.5f + 0x1p-24f, 0.5f}, {0, 0.5f, 0}},
                    "32f forward");
  expectEach<float>(wyqiHLSToRGB_32f_C3R,
                    {{0, 0.5f, 1}, {1, 0, 0}, {1, 0.5f, 1}, {1, 0, 0}, {0.5f, 0.25f, 0.5f}, {0.125f, 0.375f, 0.375f},
                     {0.3f, 0.7f, 0}, {0.7f, 0.7f, 0.7f}, {0.05f, 0.1f, 0.1f}, {0.110000007f, 0.0960000008f, 0.0899999961f}},
                    "32f inverse");
}

// 8u forward then inverse over all colours: each channel within 8, the largest difference measured over
// all 2^24 colours (both directions truncate, and the hue keeps 255 codes per turn).
TEST(ColorHLS, RoundTrip8u) {
  if (!fullSweepBuild()) GTEST_SKIP() << "all inputs run in the widest build";
  const int n = 4096;
  const std::vector<Wyq8u> src = allInputs(3);
  std::vector<Wyq8u> hls(src.size()), back(src.size());
  ASSERT_EQ(wyqiRGBToHLS_8u_C3R(src.data(), n * 3, hls.data(), n * 3, {n, n}), StatusOk);
  ASSERT_EQ(wyqiHLSToRGB_8u_C3R(hls.data(), n * 3, back.data(), n * 3, {n, n}), StatusOk);
  int worst = 0;
  for (size_t i = 0; i < src.size(); ++i) worst = std::max(worst, std::abs(int(src[i]) - int(back[i])));
  EXPECT_LE(worst, 8);
}

TEST(ColorHLS, Checks) {
  Wyq8u img[16] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(wyqiRGBToHLS_8u_C3R(nullptr, 3, img, 3, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiHLSToRGB_32f_AC4R(reinterpret_cast<float*>(img), 16, nullptr, 16, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToHLS_16s_AC4R(reinterpret_cast<Wyq16s*>(img), 8, reinterpret_cast<Wyq16s*>(img), 8, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiHLSToRGB_16u_C3R(reinterpret_cast<Wyq16u*>(img), 6, reinterpret_cast<Wyq16u*>(img), 6, {1, 0}), ErrSize);
  // The BGR form: pointers, sizes, then steps below 1.
  EXPECT_EQ(wyqiBGRToHLS_8u_AC4R(img, 0, nullptr, 0, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiBGRToHLS_8u_AC4R(img, 0, img, 0, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiBGRToHLS_8u_AC4R(img, 0, img, 4, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiBGRToHLS_8u_AC4R(img, 4, img, -4, {1, 1}), ErrStep);
  EXPECT_EQ(img[0], 1);
  // The frame forms accept a zero step, and a 16u or 32f step of 13 bytes advances 12.
  Wyq8u one[3] = {10, 20, 30}, out[6] = {};
  ASSERT_EQ(wyqiRGBToHLS_8u_C3R(one, 0, out, 3, {1, 2}), StatusOk);
  EXPECT_EQ(0, std::memcmp(out, out + 3, 3));
  Wyq16u s16[9] = {100, 200, 300, 7, 7, 7, 400, 500, 600}, d16[9] = {}, w16[6];
  ASSERT_EQ(wyqiRGBToHLS_16u_C3R(s16, 13, d16, 13, {1, 2}), StatusOk);
  fwd16<Wyq16u>(s16, w16);
  fwd16<Wyq16u>(s16 + 6, w16 + 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d16[i], w16[i]) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d16[6 + i], w16[3 + i]) << i;
  float s32[6] = {0.1f, 0.2f, 0.3f, 0.9f, 0.5f, 0.4f}, d32[6] = {}, w32[6];
  ASSERT_EQ(wyqiRGBToHLS_32f_C3R(s32, 13, d32, 13, {1, 2}), StatusOk);  // 13 bytes advance 12: 3 elements
  fwd32(s32, w32);
  fwd32(s32 + 3, w32 + 3);
  EXPECT_EQ(0, std::memcmp(d32, w32, sizeof w32));
}

// Source and destination may be one buffer: the in-place result equals the out-of-place one.
TEST(ColorHLS, InPlace) {
  const int w = 37, h = 2;
  std::vector<uint8_t> bytes(size_t(w) * h * 16);
  fillRandom(bytes.data(), bytes.size(), 13);
  std::vector<float> fl(size_t(w) * h * 4);
  fillColor(fl.data(), fl.size(), 5);
#define WYQ_IN_PLACE(NAME, T, CH, SRC)                                                                          \
  {                                                                                                             \
    std::vector<T> a(size_t(w) * h * CH), b;                                                                     \
    std::memcpy(a.data(), SRC.data(), a.size() * sizeof(T));                                                     \
    b = a;                                                                                                      \
    std::vector<T> out(a.size());                                                                               \
    std::memcpy(out.data(), a.data(), a.size() * sizeof(T));                                                     \
    const int st = w * CH * int(sizeof(T));                                                                      \
    ASSERT_EQ(NAME(b.data(), st, out.data(), st, {w, h}), StatusOk);                                             \
    ASSERT_EQ(NAME(a.data(), st, a.data(), st, {w, h}), StatusOk);                                               \
    EXPECT_EQ(0, std::memcmp(a.data(), out.data(), a.size() * sizeof(T))) << #NAME;                              \
  }
  WYQ_IN_PLACE(wyqiRGBToHLS_8u_C3R, Wyq8u, 3, bytes)
  WYQ_IN_PLACE(wyqiRGBToHLS_8u_AC4R, Wyq8u, 4, bytes)
  WYQ_IN_PLACE(wyqiBGRToHLS_8u_AC4R, Wyq8u, 4, bytes)
  WYQ_IN_PLACE(wyqiHLSToRGB_8u_C3R, Wyq8u, 3, bytes)
  WYQ_IN_PLACE(wyqiHLSToRGB_8u_AC4R, Wyq8u, 4, bytes)
  WYQ_IN_PLACE(wyqiRGBToHLS_16s_C3R, Wyq16s, 3, bytes)
  WYQ_IN_PLACE(wyqiHLSToRGB_16u_AC4R, Wyq16u, 4, bytes)
  WYQ_IN_PLACE(wyqiRGBToHLS_32f_C3R, Wyq32f, 3, fl)
  WYQ_IN_PLACE(wyqiHLSToRGB_32f_AC4R, Wyq32f, 4, fl)
#undef WYQ_IN_PLACE
}

TEST(ColorHLS, BuildsAgree) {
  const int w = 31, h = 3;
  std::vector<uint8_t> bytes(size_t(w) * h * 16);
  fillRandom(bytes.data(), bytes.size(), 8);
  std::vector<float> fl(size_t(w) * h * 4);
  fillColor(fl.data(), fl.size(), 2);
#define WYQ_AGREE(NAME, T, CH, SRC)                                                                          \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * CH, [&](decltype(&NAME) f, T* out) {             \
    return f(reinterpret_cast<const T*>(SRC.data()), w * CH * int(sizeof(T)), out, w * CH * int(sizeof(T)), {w, h}); \
  }))
#define WYQ_AGREE_DIR(N, T, SRC) WYQ_AGREE(N##_C3R, T, 3, SRC); WYQ_AGREE(N##_AC4R, T, 4, SRC)
  WYQ_AGREE_DIR(wyqiRGBToHLS_8u, Wyq8u, bytes);
  WYQ_AGREE_DIR(wyqiHLSToRGB_8u, Wyq8u, bytes);
  WYQ_AGREE_DIR(wyqiRGBToHLS_16u, Wyq16u, bytes);
  WYQ_AGREE_DIR(wyqiHLSToRGB_16u, Wyq16u, bytes);
  WYQ_AGREE_DIR(wyqiRGBToHLS_16s, Wyq16s, bytes);
  WYQ_AGREE_DIR(wyqiHLSToRGB_16s, Wyq16s, bytes);
  WYQ_AGREE_DIR(wyqiRGBToHLS_32f, Wyq32f, fl);
  WYQ_AGREE_DIR(wyqiHLSToRGB_32f, Wyq32f, fl);
  WYQ_AGREE(wyqiBGRToHLS_8u_AC4R, Wyq8u, 4, bytes);
#undef WYQ_AGREE_DIR
#undef WYQ_AGREE
}

}  // namespace
