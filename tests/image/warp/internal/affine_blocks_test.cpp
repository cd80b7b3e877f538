// The linear affine inner and clamped (replicate) rules a block of pixels at a time against the same rules
// a pixel at a time, bit for bit: every element type of single-precision blends and one, three and four
// channels, and 64f of three and four (their inner blocks load the taps into registers of two elements); sources the register paths take and the narrowest they refuse; points inside, on the last
// column and row, just past them (far past them for the clamped rule), on integers and halves, negative,
// NaN and beyond the int32 range (the block's clamps must give the pixel's indices); blocks whose points
// share one y (a row without a y term: one index and fraction serve the block); every rounding mode (the
// integer stores round in it); the source against a no-access page at either end.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "image/warp/affine_rows.h"
#include "support/buffers.h"

namespace {

namespace wr = wyq::WYQ_CODE::image::warp::rows;

template <class T, int C, wr::Rule R>
void blocksCase(int w, int h, std::mt19937& rng) {
  using wyq::test::Guard;
  constexpr int P = wr::kInnerBlock;
  constexpr bool kClamped = R == wr::Rule::Clamped;
  const double nan = std::nan(""), big = 2147483648.0;
  auto pool = [&](int last) {
    // Then the infinities, the integer part's exceptions in [-1, 0) (0 from -2^-54 on, -2 at -1 + 2^-53)
    // and their neighbours.
    const double inf = std::numeric_limits<double>::infinity();
    const double odd[] = {0, -0.0, -0.5, -1.25, double(last), last - 0.5, last + 0.25, last + 1.0, 0.5,
                          big, big + 3, -big - 5, 1e12, nan, -3.75, last + 2.5,
                          inf, -inf, -0x1p-55, -0x1p-53, -1.0 + 0x1p-53, -1.0 + 0x1p-52};
    std::uniform_real_distribution<double> in(kClamped ? -2.5 : -0.2, last + (kClamped ? 2.5 : 0.2));
    std::vector<double> v(P);
    for (int k = 0; k < P; ++k) {
      v[k] = in(rng);
      if (k % 5 == 1) v[k] = std::floor(v[k]);
      if (k % 3 == 0) v[k] = odd[rng() % (sizeof odd / sizeof odd[0])];
    }
    return v;
  };
  for (Guard side : {Guard::After, Guard::Before}) {
    wyq::test::GuardedImage<T> src(w * C, h, (w * C + (side == Guard::After ? 1 : 0)) * sizeof(T), side);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * C; ++x) {
        const uint32_t bits = rng();
        if constexpr (std::is_floating_point_v<T>) src.row(y)[x] = T(int(bits % 20001) - 10000) / 64;
        else std::memcpy(src.row(y) + x, &bits, sizeof(T));
      }
    // The row terms only tell a level block (c[3] = 0, every y the same bits) from others.
    const double tilted[6] = {1, 0, 0, 0.5, 0, 0}, level[6] = {1, 0, 0, 0, 0, 0};
    wr::Frame f{reinterpret_cast<const uint8_t*>(src.data()), src.step(), nullptr, 0, 0, 0, tilted, w - 1, h - 1};
    if constexpr (kClamped) {
      if (!wr::clampedGathers<T, C>(f)) return;  // the pixel loop serves these sources
    }
    for (int round = 0; round < 6; ++round) {
      const std::vector<double> xs = pool(w - 1);
      std::vector<double> ys = pool(h - 1);
      if (round >= 3) ys.assign(P, ys[round]), f.c = level;
      for (int mode = 0; mode < 4; ++mode) {
        T got[P * C], want[P * C];
        const unsigned saved = _mm_getcsr();
        _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
        if constexpr (kClamped) {
          wr::clampedBlock<T, C>(f, xs.data(), ys.data(), got);
          for (int k = 0; k < P; ++k) wr::clampedPixel<T, C>(f, xs[k], ys[k], want + k * C);
        } else {
          wr::innerBlock<T, C>(f, xs.data(), ys.data(), got);
          for (int k = 0; k < P; ++k) wr::innerPixel<T, C>(f, xs[k], ys[k], want + k * C);
        }
        _mm_setcsr(saved);
        for (int i = 0; i < P * C; ++i)
          ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(T)), 0)
              << (kClamped ? "clamped " : "inner ") << sizeof(T) << "-byte C" << C << " " << w << "x" << h
              << " mode " << mode << " point " << i / C << " at (" << xs[i / C] << ", " << ys[i / C] << ")";
      }
    }
  }
}

template <class T, int C, wr::Rule R = wr::Rule::Inner>
void shapes(std::mt19937& rng) {
  // 8u one channel: four columns are the narrowest the inner register path takes (three go pixel by
  // pixel); the rest from two. One column and one row: the clamped rule's narrowest sources (four-channel
  // runs need two columns and fall back to the tap words).
  for (const auto& s : {std::pair{1, 1}, std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 5}, std::pair{4, 2}, std::pair{17, 6}, std::pair{9, 1}})
    if (R == wr::Rule::Clamped || (s.first > 1 && s.second > 1)) blocksCase<T, C, R>(s.first, s.second, rng);
}

TEST(WarpAffineRows, InnerBlocksMatchTheInnerPixel) {
  std::mt19937 rng(86);
  shapes<Wyq8u, 1>(rng);
  shapes<Wyq16u, 1>(rng);
  shapes<Wyq16s, 1>(rng);
  shapes<Wyq32f, 1>(rng);
  shapes<Wyq8u, 3>(rng);
  shapes<Wyq8u, 4>(rng);
  shapes<Wyq16u, 3>(rng);
  shapes<Wyq32f, 3>(rng);
  shapes<Wyq32f, 4>(rng);
  shapes<Wyq64f, 3>(rng);
  shapes<Wyq64f, 4>(rng);
}

TEST(WarpAffineRows, ClampedBlocksMatchTheClampedPixel) {
  std::mt19937 rng(88);
  shapes<Wyq8u, 1, wr::Rule::Clamped>(rng);
  shapes<Wyq8u, 3, wr::Rule::Clamped>(rng);
  shapes<Wyq8u, 4, wr::Rule::Clamped>(rng);
  shapes<Wyq16u, 3, wr::Rule::Clamped>(rng);
  shapes<Wyq32f, 3, wr::Rule::Clamped>(rng);
  shapes<Wyq32f, 4, wr::Rule::Clamped>(rng);
}

// The cubic inside and direct (in-memory) rules a block at a time (the block the runs take) against the
// pixel, bit for bit, for 8u of one channel (in lanes across the pixels) and of three and four channels
// (their tap rows read whole), 16u and 16s of one channel (four pixels a register in SSE4.2) and 16u, 16s
// and 32f of one channel (eight pixels a register in AVX2): sources of four columns and rows up, points anywhere (the limited base keeps the taps inside:
// below the first column, past the last, NaN, beyond the int32 range of either sign) and at the far
// corner, every rounding mode, the source against a no-access page at either end (three-channel tap rows
// read 16 bytes for 12: the blocks near the source's end must not). The direct rule reads the column left
// of and the row above the region: its frame starts one pixel and one row into the image.
// The block and its pixels out of line, so that none of their operations moves across the caller's
// changes of the rounding mode (the compiler does not order arithmetic after a write of the control
// register).
template <class T, int C>
[[gnu::noinline]] void cubicBlockAndPixels(const wr::Frame& f, const wr::CubicFrame& cf, const wr::CubicCoeffs<T>& M,
                                           const double* xs, const double* ys, bool direct, T* got, T* want) {
  if constexpr (wr::kCubicQuadLanes1<T, C>) wr::cubicQuadBlock1<T>(f, cf, M, xs, ys, got);
  else if constexpr (wr::kCubicOctLanes1<T, C>) wr::cubicOctBlock1<T>(f, cf, M, xs, ys, got);
  else wr::cubicBlock<T, C>(f, cf, M, xs, ys, got);
  for (int k = 0; k < wr::kInnerBlock; ++k) {
    if (direct) wr::cubicPixel<T, C, wr::CRule::Direct>(f, cf, M, xs[k], ys[k], nullptr, want + k * C);
    else wr::cubicPixel<T, C, wr::CRule::Inside>(f, cf, M, xs[k], ys[k], nullptr, want + k * C);
  }
}
template <class T, int C>
void cubicBlocksCase(int w, int h, std::mt19937& rng) {
  using wyq::test::Guard;
  constexpr int P = wr::kInnerBlock;
  const auto M = wr::computeCubicCoeffs<T>(0, 0.75);
  for (Guard side : {Guard::After, Guard::Before})
    for (bool direct : {false, true}) {
      if (direct && (w < 5 || h < 5)) continue;
      wyq::test::GuardedImage<T> src(w * C, h, static_cast<int>((w * C + (side == Guard::After ? 0 : 5)) * sizeof(T)), side);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * C; ++x) src.row(y)[x] = static_cast<T>(rng());
      // Direct: region columns and rows -1 .. w - 2 and -1 .. h - 2 of the frame are the image's.
      const uint8_t* origin = reinterpret_cast<const uint8_t*>(direct ? src.row(1) + C : src.data());
      const wr::Frame f{origin, src.step(), nullptr, 0, 0, 0, nullptr, w - 1 - direct, h - 1 - direct};
      const wr::CubicFrame cf = direct ? wr::CubicFrame{w - 2, h - 2, -1, -1} : wr::CubicFrame{w - 1, h - 1, 0, 0};
      std::uniform_real_distribution<double> in(-1.5, w + 0.5), iny(-1.5, h + 0.5);
      for (int round = 0; round < 8; ++round) {
        double xs[P], ys[P];
        for (int k = 0; k < P; ++k) {
          xs[k] = in(rng), ys[k] = iny(rng);
          // The far corner in every other round (where three-channel blocks go by the element copies).
          if (round % 2 && k % 4 == 1) xs[k] = cf.maxX - (rng() % 3) * 0.5, ys[k] = cf.maxY - (rng() % 3) * 0.5;
          if (k == 7) xs[k] = std::nan("");
          if (k == 3) ys[k] = round % 2 ? 3e9 : -3e9;
          if (k == 12) xs[k] = round % 2 ? 2147483648.0 : -2147483649.0;
        }
        for (int mode = 0; mode < 4; ++mode) {
          T got[P * C], want[P * C];
          const unsigned saved = _mm_getcsr();
          _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
          cubicBlockAndPixels<T, C>(f, cf, M, xs, ys, direct, got, want);
          _mm_setcsr(saved);
          // 32f: the same bits, or a NaN where the pixel gives one (the far points' fractions make
          // infinite sums; which NaN a sum keeps is each path's own).
          for (int i = 0; i < P * C; ++i) {
            bool same = got[i] == want[i];
            if constexpr (std::is_same_v<T, Wyq32f>) {
              uint32_t g, e;
              std::memcpy(&g, &got[i], 4), std::memcpy(&e, &want[i], 4);
              same = std::isnan(want[i]) ? std::isnan(got[i]) : g == e;
            }
            ASSERT_TRUE(same) << "C" << C << " " << w << "x" << h << (direct ? " direct" : " inside") << " mode " << mode
                              << " point " << i / C << " at (" << xs[i / C] << ", " << ys[i / C] << "): " << +got[i]
                              << " vs " << +want[i];
          }
        }
      }
    }
}

TEST(WarpAffineRows, CubicBlocksMatchTheCubicPixel) {
  std::mt19937 rng(89);
  for (const auto& s : {std::pair{4, 4}, std::pair{5, 7}, std::pair{17, 6}, std::pair{9, 12}}) {
    cubicBlocksCase<Wyq8u, 1>(s.first, s.second, rng);
    cubicBlocksCase<Wyq8u, 3>(s.first, s.second, rng);
    cubicBlocksCase<Wyq8u, 4>(s.first, s.second, rng);
    cubicBlocksCase<Wyq16u, 1>(s.first, s.second, rng);
    cubicBlocksCase<Wyq16s, 1>(s.first, s.second, rng);
    cubicBlocksCase<Wyq32f, 1>(s.first, s.second, rng);
  }
}

// The 32f one-channel cubic inside and in-memory runs (the SSE4.2 build's own runs: blocks of four pixels
// a register, then the last pixels; the destination written through the frame's origin) against the pixel
// chain: runs of 1 to three blocks and one, the same
// values, a NaN wherever the pixel gives one (which of two NaNs a sum keeps is each run's own), the same
// point after the run; NaN and infinite samples, points anywhere (below the first column, past the last,
// NaN, beyond int32), the source against a no-access page at either end.
template <wr::CRule R>
[[gnu::noinline]] void cubicRunAndPixels(const wr::Frame& f, const wr::CubicFrame& cf, const wr::CubicCoeffs<Wyq32f>& M,
                                         double x0, double y0, int n, Wyq32f* want, double* ends) {
  double xs = x0, ys = y0;
  wr::cubicRun<Wyq32f, 1, R>(f, cf, M, xs, ys, 0, 0, n - 1, nullptr);
  ends[0] = xs, ends[1] = ys;
  double px = x0, py = y0;
  for (int k = 0; k < n; ++k, px += f.c[0], py += f.c[3]) wr::cubicPixel<Wyq32f, 1, R>(f, cf, M, px, py, nullptr, want + k);
  ends[2] = px, ends[3] = py;
}

TEST(WarpAffineRows, CubicRuns32fMatchTheCubicPixel) {
  using wyq::test::Guard;
  std::mt19937 rng(90);
  constexpr int kMax = 3 * wr::kInnerBlock + 1;
  const auto M = wr::computeCubicCoeffs<Wyq32f>(0, 0.75);
  for (const auto& s : {std::pair{4, 4}, std::pair{9, 6}, std::pair{23, 17}})
    for (Guard side : {Guard::After, Guard::Before})
      for (bool direct : {false, true}) {
        const int w = s.first, h = s.second;
        if (direct && (w < 5 || h < 5)) continue;
        wyq::test::GuardedImage<Wyq32f> src(w, h, static_cast<int>((w + (side == Guard::After ? 0 : 3)) * 4), side);
        std::uniform_real_distribution<float> val(-1e4f, 1e4f);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const unsigned r = rng() % 16;
            src.row(y)[x] = r == 0 ? std::numeric_limits<float>::quiet_NaN() : r == 1 ? INFINITY : val(rng);
            if (r == 0) {
              uint32_t b;
              std::memcpy(&b, &src.row(y)[x], 4);
              b ^= static_cast<uint32_t>(rng()) & 0x803FFFFFu;
              std::memcpy(&src.row(y)[x], &b, 4);
            }
          }
        // Direct: region columns and rows -1 .. w - 2 and -1 .. h - 2 of the frame are the image's.
        const uint8_t* origin = reinterpret_cast<const uint8_t*>(direct ? src.row(1) + 1 : src.data());
        std::vector<Wyq32f> got(kMax), want(kMax);
        for (int n = 1; n <= kMax; ++n) {
          const double c[6] = {std::uniform_real_distribution<double>(-0.9, 0.9)(rng), 0, 0,
                               std::uniform_real_distribution<double>(-0.6, 0.6)(rng), 0, 0};
          const wr::Frame f{origin, src.step(), reinterpret_cast<uint8_t*>(got.data()), 0, 0, 0, c, w - 1 - direct,
                            h - 1 - direct};
          const wr::CubicFrame cf = direct ? wr::CubicFrame{w - 2, h - 2, -1, -1} : wr::CubicFrame{w - 1, h - 1, 0, 0};
          double x0 = std::uniform_real_distribution<double>(-1.5, w + 0.5)(rng);
          double y0 = std::uniform_real_distribution<double>(-1.5, h + 0.5)(rng);
          if (n % 7 == 3) x0 = std::nan("");
          if (n % 11 == 5) y0 = n % 2 ? 3e9 : -3e9;
          double ends[4];
          if (direct) cubicRunAndPixels<wr::CRule::Direct>(f, cf, M, x0, y0, n, want.data(), ends);
          else cubicRunAndPixels<wr::CRule::Inside>(f, cf, M, x0, y0, n, want.data(), ends);
          for (int e = 0; e < 2; ++e) ASSERT_EQ(std::memcmp(&ends[e], &ends[e + 2], sizeof(double)), 0) << "point after the run";
          for (int k = 0; k < n; ++k) {
            if (std::isnan(want[k])) {
              ASSERT_TRUE(std::isnan(got[k])) << w << "x" << h << " n " << n << " pixel " << k;
            } else {
              uint32_t g, e;
              std::memcpy(&g, &got[k], 4), std::memcpy(&e, &want[k], 4);
              ASSERT_EQ(g, e)
                  << w << "x" << h << (direct ? " direct" : " inside") << " n " << n << " pixel " << k << ": " << got[k]
                  << " vs " << want[k];
            }
          }
        }
      }
}

// The 32f three-channel cubic inside runs in lanes (cubicRun32f3: a pixel a register in the x86-64 SSE4.2
// build, two in the AVX2 build) against a scalar pixel written from the rule and the operand orders of
// those builds' pixels before (which of two NaNs each product and sum keeps), bit for bit, NaN payloads
// included, and against the cubic pixel chain (bit for bit where that is a number, a NaN where it is
// one: this file's compiler picks its own operand orders). Runs of 1 to three blocks and one (every
// tail of four and eight pixels), points anywhere (below the first column, past the last, NaN, beyond
// int32, so far that the fraction's powers overflow, the far corner), the readable range from column
// and row 0 or from -1 (the transparent rows' sides in memory), both callers' orders (constant rows or
// clamped ones), every rounding mode, weights from finite and from NaN (B, C) pairs, samples with NaNs of
// random payloads and infinities, the source against a no-access page at either end and the destination
// against one after its last element.
namespace run3 {

inline float add(float a, float b) { return wyq::WYQ_CODE::simd::addKeepingFirstNaN(a, b); }
inline float mul(float a, float b) { return wyq::WYQ_CODE::simd::mulKeepingFirstNaN(a, b); }

// The base index of a point under the inside rule: raised to lo (below it, NaN and from 2^31 on: lo),
// lowered to hi, then its integer part.
int32_t base(double v, int32_t lo, int32_t hi) {
  double c = v > lo && v < 2147483648.0 ? v : double(lo);
  if (c > hi) c = hi;
  return int32_t(c);
}

// The four weights of fraction t: the powers flushed (|t| <= 1e-16: t = 0; t^2 only from 1e-8, t^3 only
// from 4.6416e-6), each weight's polynomial in the build's order.
void weights(const wr::CubicCoeffs<float>& M, float t, float w[4]) {
  if (!(std::fabs(t) > 1e-16f)) t = 0;
  const float a = std::fabs(t), t2 = a > 1e-8f ? t * t : 0.0f, t3 = a > 4.6416e-6f ? (t * t) * t : 0.0f;
  for (int j = 0; j < 4; ++j) {
#if WYQ_WARP_AFFINE_QUAD_LANES
    w[j] = add(add(mul(M.m[2][j], t2), add(mul(M.m[1][j], t), M.m[0][j])), mul(M.m[3][j], t3));
#else
    w[j] = add(add(add(mul(t, M.m[1][j]), M.m[0][j]), mul(t2, M.m[2][j])), mul(t3, M.m[3][j]));
#endif
  }
}

template <bool Band>
void pixel(const wr::Frame& f, const wr::CubicFrame& cf, const wr::CubicCoeffs<float>& M, double xs, double ys,
           float* d) {
  const int32_t kx = base(xs, cf.minX + 1, cf.maxX - 2), ky = base(ys, cf.minY + 1, cf.maxY - 2);
  float wx[4], wy[4];
  weights(M, float(xs - kx), wx);
  weights(M, float(ys - ky), wy);
  for (int c = 0; c < 3; ++c) {
    float a[4];
    for (int r = 0; r < 4; ++r) {
      const float* s = reinterpret_cast<const float*>(f.src + (ky - 1 + r) * f.srcStep) + (kx - 1) * 3 + c;
      float p[4];
      for (int j = 0; j < 4; ++j) {
#if WYQ_WARP_AFFINE_QUAD_LANES
        // Tap first, but for the third channel's last row: its second product (the constant rows: its
        // first too) weight first.
        const bool weightFirst = c == 2 && r == 3 && (j == 1 || (Band && j == 0));
        p[j] = weightFirst ? mul(wx[j], s[3 * j]) : mul(s[3 * j], wx[j]);
#else
        p[j] = mul(wx[j], s[3 * j]);
#endif
      }
#if WYQ_WARP_AFFINE_QUAD_LANES
      a[r] = mul(add(add(p[2], add(p[1], p[0])), p[3]), wy[r]);
#else
      a[r] = mul(add(add(add(p[0], p[1]), p[2]), p[3]), wy[r]);
#endif
    }
#if WYQ_WARP_AFFINE_QUAD_LANES
    d[c] = c < 2 ? add(add(add(a[0], a[1]), a[2]), a[3]) : add(add(a[2], add(a[0], a[1])), a[3]);
#else
    d[c] = add(add(add(a[0], a[1]), a[2]), a[3]);
#endif
  }
}

// The run, the reference pixels and the pixel chain out of line (see cubicBlockAndPixels).
template <bool Band>
[[gnu::noinline]] void runAndPixels(const wr::Frame& f, const wr::CubicFrame& cf, const wr::CubicCoeffs<float>& M,
                                    double x0, double y0, int n, float* got, float* want, float* chain, double* ends) {
  double xs = x0, ys = y0;
  wr::cubicRun32f3<Band>(f, cf, M, xs, ys, got, n);
  ends[0] = xs, ends[1] = ys;
  double px = x0, py = y0;
  for (int k = 0; k < n; ++k, px += f.c[0], py += f.c[3]) {
    pixel<Band>(f, cf, M, px, py, want + 3 * k);
    wr::cubicPixel<float, 3, wr::CRule::Inside>(f, cf, M, px, py, nullptr, chain + 3 * k);
  }
  ends[2] = px, ends[3] = py;
}

// A template, so that the builds without the runs compile no call to them.
template <int Unused = 0>
void runsCase() {
  using wyq::test::Guard;
  if constexpr (wr::kCubicRun32f3<float, 3>) {
    std::mt19937 rng(94);
    constexpr int kMax = 3 * wr::kInnerBlock + 1;
    const double nan = std::nan("");
    const double kBC[][2] = {{0, 0.75}, {1.0 / 3, 1.0 / 3}, {nan, 0.5}, {0.5, -nan}};
    std::uniform_real_distribution<float> val(-1e4f, 1e4f);
    for (const auto& sz : {std::pair{4, 4}, std::pair{5, 7}, std::pair{9, 6}, std::pair{23, 17}})
      for (Guard side : {Guard::After, Guard::Before})
        for (bool lowSides : {false, true}) {
          const int w = sz.first, h = sz.second;
          if (lowSides && (w < 5 || h < 5)) continue;
          wyq::test::GuardedImage<float> src(w * 3, h, (w * 3 + (side == Guard::After ? 0 : 5)) * 4, side);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3; ++x) {
              const unsigned r = rng() % 16;
              float v = r == 1 ? (rng() % 2 ? INFINITY : -INFINITY) : val(rng);
              if (r == 0) {
                const uint32_t b = 0x7F800001u | (static_cast<uint32_t>(rng()) & 0x807FFFFEu);
                std::memcpy(&v, &b, 4);
              }
              src.row(y)[x] = v;
            }
          // With the sides in memory the range starts one column and one row into the image.
          const uint8_t* origin = reinterpret_cast<const uint8_t*>(lowSides ? src.row(1) + 3 : src.data());
          const wr::CubicFrame cf =
              lowSides ? wr::CubicFrame{w - 2, h - 2, -1, -1} : wr::CubicFrame{w - 1, h - 1, 0, 0};
          for (const auto& bc : kBC) {
            const auto M = wr::computeCubicCoeffs<float>(bc[0], bc[1]);
            for (int n = 1; n <= kMax; ++n) {
              const double c[6] = {std::uniform_real_distribution<double>(-1.2, 1.2)(rng), 0, 0,
                                   std::uniform_real_distribution<double>(-0.7, 0.7)(rng), 0, 0};
              const wr::Frame f{origin, src.step(), nullptr, 0, 0, 0, c, cf.maxX, cf.maxY};
              double x0 = std::uniform_real_distribution<double>(-1.5, w + 0.5)(rng);
              double y0 = std::uniform_real_distribution<double>(-1.5, h + 0.5)(rng);
              if (n % 7 == 3) x0 = nan;
              if (n % 11 == 5) y0 = n % 2 ? 3e9 : -3e9;
              if (n % 5 == 2) x0 = cf.maxX - 0.25, y0 = cf.maxY - 0.5;
              // Fractions whose powers overflow: infinite and NaN weights beside finite ones.
              if (n % 13 == 6) x0 = n % 2 ? 1e20 : -1e25;
              if (n % 17 == 8) y0 = INFINITY;
              wyq::test::GuardedImage<float> got(n * 3, 1, n * 3 * 4, Guard::After);
              std::vector<float> want(n * 3), chain(n * 3);
              const int mode = n % 4;
              for (bool band : {false, true}) {
                double ends[4];
                const unsigned saved = _mm_getcsr();
                _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
                if (band) runAndPixels<true>(f, cf, M, x0, y0, n, got.data(), want.data(), chain.data(), ends);
                else runAndPixels<false>(f, cf, M, x0, y0, n, got.data(), want.data(), chain.data(), ends);
                _mm_setcsr(saved);
                for (int e = 0; e < 2; ++e)
                  ASSERT_EQ(std::memcmp(&ends[e], &ends[e + 2], 8), 0) << "point after the run";
                for (int i = 0; i < 3 * n; ++i) {
                  uint32_t g, e, q;
                  std::memcpy(&g, &got.data()[i], 4), std::memcpy(&e, &want[i], 4), std::memcpy(&q, &chain[i], 4);
                  ASSERT_TRUE(g == e && (std::isnan(chain[i]) ? std::isnan(got.data()[i]) : g == q))
                      << w << "x" << h << (lowSides ? " sides in memory" : "") << (band ? " constant" : " clamped")
                      << " rows, B=" << bc[0] << " C=" << bc[1] << " run " << n << " mode " << mode << " pixel "
                      << i / 3 << " channel " << i % 3 << std::hex << ": " << g << " vs " << e << " (chain " << q
                      << ")";
                }
              }
            }
          }
        }
  } else {
    GTEST_SKIP() << "the 32f three-channel inside runs go pixel by pixel in this build";
  }
}

}  // namespace run3

TEST(WarpAffineRows, CubicRuns32f3MatchThePixel) { run3::runsCase(); }

// A run of n inner-rule or clamped-rule pixels (its whole blocks, then its tail as a padded block, in
// groups of four (G: the narrow tiles' run loop of 8u one channel) or pixel by pixel) against the pixel
// chain: the same bytes and the same point left after the run, n from 1 to three blocks and one (tails of
// every length), the run's last element against a no-access page, every rounding mode. The rows' steps: a rotation's (the sums round:
// the double chain); scales and shears whose sums are exact floats (8u blocks take their points as floats:
// level rows, both axes moving, a decreasing x, a fine grid, points past the last column and row and below
// 0, which the inner rule pulls back and raises); and a grid of 2^-19 whose floats end at 32,
// inside the source, so that runs from 20 on cross that limit at some lengths and must keep the double
// chain. The last two start far outside the source (the clamped rule's edge runs).
template <class T, int C, wr::Rule R = wr::Rule::Inner, bool G = false>
void runsCase(std::mt19937& rng) {
  using wyq::test::Guard;
  constexpr int P = wr::kInnerBlock, w = 47, h = 9;
  wyq::test::GuardedImage<T> src(w * C, h, w * C * sizeof(T), Guard::After);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * C; ++x) src.row(y)[x] = static_cast<T>(rng() % 256);
  struct Steps {
    double c0, c3, x0, y0;  // the start: x0 + k / 997 (y0 + k / 331) when 0, else x0 (y0) plus a few grid steps
    double grid;
  };
  const double fine = std::ldexp(1.0, -19);
  const Steps kSteps[] = {{0.8660254037844386, 0.5, 0, 0, 0},
                          {0.75, 0, 0.5, 3.5, 0.25},
                          {-0.375, 0.125, 40, 0.25, 0.125},
                          {1.0 / 1024, 0.0625, 0.5, 0.5, 1.0 / 1024},
                          {0.75 + fine, 0.0625 - fine, 20, 1, fine},
                          {1.25, 0.5, 30, 2, 0.25},     // past the last column and row: the pull-back
                          {-0.5, -0.25, 10, 3, 0.5},   // below 0: the raise
                          {0.8660254037844386, -0.5, -20, 12, 0.5},
                          {-0.8660254037844386, 0.5, 60, -7, 0.25}};
  for (const Steps& st : kSteps) {
    const double c[6] = {st.c0, 0, 0, st.c3, 0, 0};
    for (int n = 1; n <= 3 * P + 1; ++n) {
      wyq::test::GuardedImage<T> got(n * C, 1, n * C * sizeof(T), Guard::After);
      std::vector<T> want(n * C);
      const wr::Frame f{reinterpret_cast<const uint8_t*>(src.data()), src.step(), reinterpret_cast<uint8_t*>(got.data()),
                        got.step(), 0, n - 1, c, w - 1, h - 1};
      for (int mode = 0; mode < 4; ++mode) {
        const double x0 = st.grid == 0 ? (rng() % 1000) / 997.0 : st.x0 + st.grid * (rng() % 8);
        const double y0 = st.grid == 0 ? (rng() % 1000) / 331.0 : st.y0 + st.grid * (rng() % 8);
        double xs = x0, ys = y0, px = x0, py = y0;
        const unsigned saved = _mm_getcsr();
        _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
        wr::linRun<T, C, R, G>(f, xs, ys, 0, 0, n - 1, static_cast<const T*>(nullptr));
        for (int k = 0; k < n; ++k, px += c[0], py += c[3]) {
          if constexpr (R == wr::Rule::Inner) wr::innerPixel<T, C>(f, px, py, want.data() + k * C);
          else wr::clampedPixel<T, C>(f, px, py, want.data() + k * C);
        }
        _mm_setcsr(saved);
        ASSERT_EQ(std::memcmp(got.row(0), want.data(), want.size() * sizeof(T)), 0)
            << (R == wr::Rule::Inner ? "inner " : "clamped ") << sizeof(T) << "-byte C" << C << " steps " << st.c0 << ", " << st.c3 << " from (" << x0 << ", " << y0
            << ") run " << n << " mode " << mode;
        ASSERT_TRUE(std::memcmp(&xs, &px, sizeof xs) == 0 && std::memcmp(&ys, &py, sizeof ys) == 0)
            << "steps " << st.c0 << " run " << n << " mode " << mode;
      }
    }
  }
}

// Whether a chain's sums s, s + c, … are exact floats: a table at the limits of the test (a grid's float
// limit 2^(24 + m), the lowest grid, non-finite and subnormal values, a step finer than the start), then
// random dyadic chains, where every true answer must be borne out by the chain itself: its double sums
// the same toward -inf and +inf (so none rounded) and each one a float.
TEST(WarpAffineRows, FloatSumsOnlyWhereEverySumIsAnExactFloat) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double s, c;
    int64_t n;
    bool exact;
  };
  const Case kCases[] = {
      {0.5, 0.75, 1000, true},
      {4194303.75, 0.25, 0, true},        // quarters end at 2^22
      {4194303.75, 0.25, 1, false},
      {-4194303.75, -0.25, 1, false},
      {4194303.5, -0.25, 3000, true},
      {16777215, 0, 1, true},             // integers end at 2^24
      {16777216, 0, 0, false},
      {-8388608, 16777215, 1, true},      // a step of 2^24 - 1 between two floats
      {-8388608, 16777215, 2, false},
      {3, std::ldexp(1.0, -21), 10485759, true},  // the step's grid bounds the start too: 8
      {3, std::ldexp(1.0, -21), 10485760, false},
      {0, 0, 5, true},
      {-0.0, 0.0, 5, true},
      {std::ldexp(1.0, -100), 0, 7, true},
      {std::ldexp(1.0, -101), 0, 7, false},
      {1, std::ldexp(1.0, -101), 1, false},
      {4.9e-324, 0, 1, false},
      {nan, 0.75, 1, false},
      {0.5, nan, 1, false},
      {inf, 0, 1, false},
      {0.5, -inf, 1, false},
      {0.8660254037844386, 0.8660254037844386, 1, false},
      {1e300, 0, 1, false},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(wr::floatSums(k.s, k.c, k.n), k.exact) << k.s << " + n " << k.c << ", n " << k.n;
  std::mt19937 rng(90);
  const unsigned saved = _mm_getcsr();
  int exact = 0;
  for (int r = 0; r < 20000; ++r) {
    const int q = int(rng() % 40) - 10;  // the grid 2^-q; one start in four near the grid's float limit
    const int64_t i = r % 4 ? int64_t(rng() % (1u << 24)) - (1 << 23) : (1 << 24) - int64_t(rng() % (1u << 20));
    const double s = std::ldexp(double(rng() % 2 ? i : -i), -q);
    const double c = std::ldexp(double(int(rng() % 8192) - 4096), -q - int(rng() % 3));
    const int64_t n = rng() % 300;
    if (!wr::floatSums(s, c, n)) continue;
    ++exact;
    volatile double down = s, up = s;  // each addition in its own mode
    for (int64_t j = 0;; ++j) {
      ASSERT_TRUE(down == up && static_cast<double>(static_cast<float>(down)) == down) << s << " + " << j << " " << c;
      if (j == n) break;
      _mm_setcsr((saved & ~0x6000u) | 0x2000u);
      down = down + c;
      _mm_setcsr((saved & ~0x6000u) | 0x4000u);
      up = up + c;
      _mm_setcsr(saved);
    }
  }
  EXPECT_GT(exact, 2000);  // the property was put to the test
}

TEST(WarpAffineRows, InnerRunsMatchThePixelChain) {
  std::mt19937 rng(87);
  runsCase<Wyq8u, 3>(rng);
  runsCase<Wyq8u, 4>(rng);
  runsCase<Wyq8u, 1>(rng);
  runsCase<Wyq8u, 1, wr::Rule::Inner, true>(rng);
  runsCase<Wyq16u, 3>(rng);
  runsCase<Wyq16u, 1>(rng);
  runsCase<Wyq16s, 1>(rng);
  runsCase<Wyq32f, 1>(rng);
  runsCase<Wyq32f, 3>(rng);
}

TEST(WarpAffineRows, ClampedRunsMatchThePixelChain) {
  std::mt19937 rng(89);
  runsCase<Wyq8u, 1, wr::Rule::Clamped>(rng);
  runsCase<Wyq8u, 1, wr::Rule::Clamped, true>(rng);
  runsCase<Wyq8u, 3, wr::Rule::Clamped>(rng);
  runsCase<Wyq8u, 4, wr::Rule::Clamped>(rng);
  runsCase<Wyq16u, 1, wr::Rule::Clamped>(rng);
  runsCase<Wyq32f, 3, wr::Rule::Clamped>(rng);
}

// A run of n cubic pixels (the blocks of 8u one channel in lanes and the pixels after them) against the
// cubic pixel chain, for the inside, direct (in-memory) and clamped (replicate, transparent) rules: the
// same bytes and the same point left after the run, n from 1 to three blocks and one. Sources of 2 .. 9
// columns (the clamped blocks need four: narrower ones keep the pixels) against a no-access page at
// either end; steps of a rotation, of a level row, far outside the source on every side (the clamped
// rule's +-2^30 and edge taps), across the source from below column 0 to past the last, and from a NaN.
// The run and its pixel chain out of line (see cubicBlockAndPixels); rule 0 inside, 1 direct, 2 clamped.
template <int C, wr::CRule R>
[[gnu::noinline]] void cubicRunAndPixels(const wr::Frame& f, const wr::CubicFrame& cf, const wr::CubicCoeffs<Wyq8u>& M,
                                         int n, double& xs, double& ys, double& px, double& py, Wyq8u* want) {
  for (int k = 0; k < n; ++k, px += f.c[0], py += f.c[3])
    wr::cubicPixel<Wyq8u, C, R>(f, cf, M, px, py, nullptr, want + k * C);
  wr::cubicRun<Wyq8u, C, R>(f, cf, M, xs, ys, 0, 0, n - 1, nullptr);
}
template <int C>
void cubicRunsCase(std::mt19937& rng) {
  using wyq::test::Guard;
  constexpr int P = wr::kInnerBlock;
  const auto M = wr::computeCubicCoeffs<Wyq8u>(0.25, 0.6);
  struct Steps {
    double c0, c3, x0, y0;
  };
  const Steps kSteps[] = {{0.8660254037844386, 0.5, 0.3, 0.7},  {0.75, 0, 1.5, 2.25},   {-0.7, 0.3, 5.1, -3.3},
                          {1e9, -3e8, -2e10, 5e9},              {-0.61, -0.37, 9.9, 8.8}, {0.25, 0.125, -4.1, -2.6},
                          {0.0, 0.0, std::nan(""), 1.5},         {0.31, -0.02, -0x1p-56, -1.0 + 0x1p-53}};
  for (const auto& sz : {std::pair{2, 3}, std::pair{3, 2}, std::pair{4, 4}, std::pair{9, 6}})
    for (Guard side : {Guard::After, Guard::Before})
      for (int rule = 0; rule < 3; ++rule) {
        const int w = sz.first, h = sz.second;
        // Inside and direct need four readable columns and rows.
        if (rule < 2 && (w < 4 + (rule == 1) || h < 4 + (rule == 1))) continue;
        wyq::test::GuardedImage<Wyq8u> src(w * C, h, w * C + (side == Guard::After ? 0 : 3), side);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w * C; ++x) src.row(y)[x] = static_cast<Wyq8u>(rng());
        const bool direct = rule == 1;
        const uint8_t* origin = direct ? src.row(1) + C : src.data();
        const wr::CubicFrame cf = direct ? wr::CubicFrame{w - 2, h - 2, -1, -1} : wr::CubicFrame{w - 1, h - 1, 0, 0};
        for (const Steps& st : kSteps)
          for (int n = 1; n <= 3 * P + 1; ++n) {
            const double c[6] = {st.c0, 0, 0, st.c3, 0, 0};
            wyq::test::GuardedImage<Wyq8u> got(n * C, 1, n * C, Guard::After);
            std::vector<Wyq8u> want(n * C);
            const wr::Frame f{origin, src.step(), got.data(), got.step(), 0, n - 1, c, cf.maxX, cf.maxY};
            const int mode = n % 4;
            const unsigned saved = _mm_getcsr();
            _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
            double xs = st.x0 + (st.c0 == 0.31 ? 0 : (rng() % 8) * 0.125), ys = st.y0, px = xs, py = ys;
            if (rule == 0) cubicRunAndPixels<C, wr::CRule::Inside>(f, cf, M, n, xs, ys, px, py, want.data());
            if (rule == 1) cubicRunAndPixels<C, wr::CRule::Direct>(f, cf, M, n, xs, ys, px, py, want.data());
            if (rule == 2) cubicRunAndPixels<C, wr::CRule::Clamped>(f, cf, M, n, xs, ys, px, py, want.data());
            _mm_setcsr(saved);
            ASSERT_EQ(std::memcmp(got.row(0), want.data(), want.size()), 0)
                << "C" << C << " " << w << "x" << h << " rule " << rule << " steps " << st.c0 << ", " << st.c3
                << " from (" << st.x0 << ", " << st.y0 << ") run " << n << " mode " << mode;
            ASSERT_TRUE(std::memcmp(&xs, &px, sizeof xs) == 0 && std::memcmp(&ys, &py, sizeof ys) == 0)
                << "rule " << rule << " run " << n;
          }
      }
}

TEST(WarpAffineRows, CubicRunsMatchThePixelChain) {
  std::mt19937 rng(91);
  cubicRunsCase<1>(rng);
  cubicRunsCase<3>(rng);
  cubicRunsCase<4>(rng);
}

// The inside rule's runs of 64f one channel (whole blocks in double lanes where the build has them, then
// pixels) against the cubic pixel chain: runs of 1 to three blocks and one, sources of 4 to 17 columns
// and one of 400 x 330 against a no-access page at either end, the readable range from column and row 0 or from -1 (the
// transparent rows' sides in memory), the steps of cubicRunsCase, every rounding mode, weights from
// finite and from NaN (B, C) pairs. Finite data and weights: the same bits. NaN weights, or data with NaNs
// of random payloads and infinities: the same bits where the pixel's value is a number, a NaN where it is
// a NaN (which of two NaNs a sum keeps is the compiler's operand order, which this file's pixel chain need
// not share with the library's; the one-process comparison with the library before holds the payloads).
[[gnu::noinline]] void cubicRun64AndPixels(const wr::Frame& f, const wr::CubicFrame& cf, const wr::CubicCoeffs<Wyq64f>& M,
                                           int n, double& xs, double& ys, double& px, double& py, Wyq64f* want) {
  for (int k = 0; k < n; ++k, px += f.c[0], py += f.c[3])
    wr::cubicPixel<Wyq64f, 1, wr::CRule::Inside>(f, cf, M, px, py, nullptr, want + k);
  wr::cubicRun<Wyq64f, 1, wr::CRule::Inside>(f, cf, M, xs, ys, 0, 0, n - 1, nullptr);
}

TEST(WarpAffineRows, CubicRuns64fMatchThePixelChain) {
  using wyq::test::Guard;
  constexpr int P = wr::kInnerBlock;
  std::mt19937_64 rng(93);
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const double kBC[][2] = {{0, 0.75}, {1.0 / 3, 1.0 / 3}, {nan, 0.5}, {0.25, -nan}};
  struct Steps {
    double c0, c3, x0, y0;
  };
  const Steps kSteps[] = {{0.8660254037844386, 0.5, 0.3, 0.7}, {0.75, 0, 1.5, 2.25},     {-0.7, 0.3, 5.1, -3.3},
                          {1e9, -3e8, -2e10, 5e9},             {-0.61, -0.37, 9.9, 8.8}, {0.25, 0.125, -4.1, -2.6},
                          {0.0, 0.0, nan, 1.5},                {0.31, -0.02, -0x1p-56, -1.0 + 0x1p-53}};
  std::uniform_real_distribution<double> val(-1e4, 1e4);
  // The last size's source passes 2^20 bytes (the runs then prefetch their tap lines ahead).
  for (const auto& sz : {std::pair{4, 4}, std::pair{5, 7}, std::pair{9, 6}, std::pair{17, 5}, std::pair{400, 330}})
    for (Guard side : {Guard::After, Guard::Before})
      for (int lowSides = 0; lowSides < 2; ++lowSides)
        for (int nanData = 0; nanData < 2; ++nanData) {
          const int w = sz.first, h = sz.second;
          // With the sides in memory the region starts one column and one row into the image.
          if (lowSides && (w < 5 || h < 5)) continue;
          wyq::test::GuardedImage<Wyq64f> src(w, h, w * 8 + (side == Guard::After ? 0 : 24), side);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              double v = val(rng);
              if (nanData && rng() % 4 == 0) {
                uint64_t b = 0x7FF0000000000001ull | (rng() & 0x8007FFFFFFFFFFFFull);
                std::memcpy(&v, &b, 8);
              } else if (nanData && rng() % 9 == 0) {
                v = rng() % 2 ? inf : -inf;
              }
              src.row(y)[x] = v;
            }
          const uint8_t* origin = reinterpret_cast<const uint8_t*>(lowSides ? src.row(1) + 1 : src.row(0));
          const wr::CubicFrame cf = lowSides ? wr::CubicFrame{w - 2, h - 2, -1, -1} : wr::CubicFrame{w - 1, h - 1, 0, 0};
          for (const auto& bc : kBC) {
            const auto M = wr::computeCubicCoeffs<Wyq64f>(bc[0], bc[1]);
            const bool nans = nanData || std::isnan(bc[0]) || std::isnan(bc[1]);
            for (const Steps& st : kSteps)
              for (int n = 1; n <= 3 * P + 1; ++n) {
                const double c[6] = {st.c0, 0, 0, st.c3, 0, 0};
                wyq::test::GuardedImage<Wyq64f> got(n, 1, n * 8, Guard::After);
                std::vector<Wyq64f> want(n);
                const wr::Frame f{origin, src.step(), reinterpret_cast<uint8_t*>(got.row(0)), got.step(), 0, n - 1, c,
                                  cf.maxX, cf.maxY};
                const int mode = n % 4;
                const unsigned saved = _mm_getcsr();
                _mm_setcsr((saved & ~0x6000u) | (unsigned(mode) << 13));
                double xs = st.x0 + (st.c0 == 0.31 ? 0 : (rng() % 8) * 0.125), ys = st.y0, px = xs, py = ys;
                cubicRun64AndPixels(f, cf, M, n, xs, ys, px, py, want.data());
                _mm_setcsr(saved);
                for (int k = 0; k < n; ++k) {
                  const double g = got.row(0)[k], e = want[k];
                  const bool same = std::memcmp(&g, &e, 8) == 0 || (nans && std::isnan(g) && std::isnan(e));
                  ASSERT_TRUE(same) << w << "x" << h << (lowSides ? " sides in memory" : "") << " B=" << bc[0]
                                    << " C=" << bc[1] << " steps " << st.c0 << ", " << st.c3 << " from (" << st.x0
                                    << ", " << st.y0 << ") run " << n << " mode " << mode << " pixel " << k << ": "
                                    << g << " vs " << e;
                }
                ASSERT_TRUE(std::memcmp(&xs, &px, sizeof xs) == 0 && std::memcmp(&ys, &py, sizeof ys) == 0) << "run " << n;
              }
          }
        }
}

}  // namespace
