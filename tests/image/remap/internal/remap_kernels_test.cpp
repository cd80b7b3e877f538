// Remap kernels: the weight tables against their formulas, the clamped index builders, the Catmull-Rom
// border weights, the 16u cubic rows under the warps' bounds (one pixel beyond the image), the 64f groups
// against their single points (the Lanczos groups' inline sines and NaN operand order too), and the planar
// nearest members against the interleaved ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/remap/remap.h"
#include "signal/math/scalar_math.h"
#include "signal/math/sin_lanes.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/sweeps.h"

namespace wyq::WYQ_CODE::image::resize {
extern const float tblL3[304];
}

namespace {

namespace rm = wyq::WYQ_CODE::image::remap;
namespace rz = wyq::WYQ_CODE::image::resize;

TEST(RemapKernels, LanczosTableFollowsTheWindow) {
  const long double pi = 3.14159265358979323846264338327950288L;
  for (int i = 0; i < 304; ++i) {
    const long double t = i / 100.0L;
    const long double l = i == 0 ? 1.0L : i >= 300 ? 0.0L : std::sin(pi * t) / (pi * t) * std::sin(pi * t / 3) / (pi * t / 3);
    EXPECT_NEAR(double(rz::tblL3[i]), double(l), 1e-7) << i;
  }
  const struct {
    int i;
    float v;
  } rows[] = {{0, 1.0f},          {25, 0.890067f},    {50, 0.6079271f}, {75, 0.2701898f},
              {125, -0.132871f},  {150, -0.1350949f}, {175, -0.06779135f}, {225, 0.03002109f},
              {250, 0.02431709f}, {275, 0.00735592f}, {299, 0.00001118f}, {100, 0.0f}, {200, 0.0f}, {300, 0.0f}};
  for (const auto& r : rows) EXPECT_NEAR(rz::tblL3[r.i], r.v, 6e-7) << r.i;  // the rows as printed, six or seven digits
}

TEST(RemapKernels, CubicQ14TableFollowsTheLagrangeWeights) {
  for (int k : {0, 1, 256, 512, 768, 1024, 1077, 1280, 1535, 1536}) {
    const long double t = k / 512.0L;
    const long double l0 = (t - 1) * (t - 2) * (t - 3) / -6, l1 = t * (t - 2) * (t - 3) / 2;
    EXPECT_EQ(rm::tblCubicQ14[k][0], int(std::floor(16384 * l0 + 0.5L))) << k;
    EXPECT_EQ(rm::tblCubicQ14[k][1], int(std::floor(16384 * l1 + 0.5L))) << k;
  }
  EXPECT_EQ(rm::tblCubicQ14[0][0], 16384);
  EXPECT_EQ(rm::tblCubicQ14[512][1], 16384);  // t = 1 selects the second tap
  EXPECT_EQ(rm::tblCubicQ14[1536][0], 0);
}

TEST(RemapKernels, ClampedIndices) {
  const struct {
    double x;
    int n;
    int cr[4];
  } cases[] = {{5.3, 10, {4, 5, 6, 7}},   {0.2, 10, {0, 0, 1, 2}},       {9.0, 10, {8, 9, 9, 9}},
               {8.9999999, 10, {8, 9, 9, 9}}, {-0.5, 10, {0, 0, 1, 2}}, {-1.2, 10, {0, 0, 0, 1}},
               {NAN, 10, {0, 0, 1, 2}},   {1e300, 10, {9, 9, 9, 9}},     {3.0, 1, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    int32_t out[4];
    rm::setIndexCR(c.x, c.n, out);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], c.cr[k]) << c.x << " tap " << k;
  }
  int32_t l3[6];
  rm::setIndexL3(4.99999995, 8, l3);
  const int want[6] = {3, 4, 5, 6, 7, 7};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(l3[k], want[k]);
}

// Catmull-Rom weights through impulses on the border function (fy = 0, 64f): at 0.5 −1/16, 9/16, 9/16,
// −1/16; at 0.25 −9/128, 111/128, 29/128, −3/128.
TEST(RemapKernels, CatmullRomWeights) {
  const int32_t xo[4] = {0, 1, 2, 3}, ys[4] = {3, 1, 1, 1};
  const struct {
    double f, w[4];
  } cases[] = {{0.5, {-8, 72, 72, -8}}, {0.25, {-9, 111, 29, -3}}, {0.0, {0, 128, 0, 0}}};
  for (const auto& c : cases)
    for (int k = 0; k < 4; ++k) {
      double src[16] = {};
      src[4 + k] = 128;  // row 1 is the point's row at fy = 0
      double out = -1;
      rm::ownpi_dInterPoint_CR_PixelB<double>(src, 32, 1, &out, 1, c.f, 0.0, xo, ys);
      EXPECT_EQ(out, c.w[k]) << c.f << " tap " << k;
    }
  // The 8u border rounding is halves up: taps 0, 4, 4, 0 at fraction 0.5 give 4.5 and store 5 (the
  // interior path, ties to even, would store 4).
  uint8_t s8[16] = {};
  s8[4 + 1] = 4, s8[4 + 2] = 4;
  uint8_t o8 = 0;
  rm::ownpi_dInterPoint_CR_PixelB<uint8_t>(s8, 4, 1, &o8, 1, 0.5f, 0.0f, xo, ys);
  EXPECT_EQ(o8, 5);
}

// The warps pass xMin = yMin = −1 and xMax = xLast + 1: x = −1 extrapolates with the weights 4, −6, 4, −1
// from the first four columns, which lie inside the image.
TEST(RemapKernels, Cubic16uRowsUnderWarpBounds) {
  std::vector<uint16_t> src(6 * 6);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) src[r * 6 + c] = uint16_t(1000 + 100 * c);
  const float xs[3] = {-1.0f, 6.0f, -1.5f}, ys[3] = {2.0f, 2.0f, 2.0f};
  uint16_t out[3] = {7, 7, 7};
  rm::ownpi_dInterVectorClipLagrange<uint16_t, rm::kC1, false>(src.data(), 12, out, xs, ys, 3, -1, -1, 6, 6, 5, 5);
  EXPECT_EQ(out[0], 900);   // 4·1000 − 6·1100 + 4·1200 − 1300
  EXPECT_EQ(out[1], 1600);  // the line continued one column past the last
  EXPECT_EQ(out[2], 7);     // below xMin: left alone
}

// The 64f Lanczos rows take the points whose six taps lie inside the image several at a time, one a lane:
// each must equal the single-point function bit for bit (other points: the row of that point alone), for
// runs of 1 … 13 points with a border or outside point at every place (so groups start at every lane and
// end part-filled), integral positions (a zero sine argument) among them, every layout, plain and smooth,
// every rounding mode, the source and the destination against guard pages on either side.
TEST(RemapKernels, Lanczos64fGroupsMatchTheSinglePoint) {
  using Fn = void (*)(WYQ_REMAP_ARGS);
  // The plain one-element row as the remap's table has it (the four-lane builds' own function).
  const Fn plainC1 = rm::kLanczos64Groups ? rm::ownpi_Remap_L3_64f_C1 : rm::ownpi_Remap_L3<double, rm::kC1>;
  const Fn rows[2][4] = {{plainC1, rm::ownpi_Remap_L3<double, rm::kC3>,
                          rm::ownpi_Remap_L3<double, rm::kC4>, rm::ownpi_Remap_L3<double, rm::kAC4>},
                         {rm::ownpi_RemapS_L3<double, rm::kC1>, rm::ownpi_RemapS_L3<double, rm::kC3>,
                          rm::ownpi_RemapS_L3<double, rm::kC4>, rm::ownpi_RemapS_L3<double, rm::kAC4>}};
  const int w = 12, h = 10, elems[4] = {1, 3, 4, 4}, chans[4] = {1, 3, 4, 3};
  wyq::test::Rng rng(64);
  wyq::test::GuardedArena srcArena(w * h * 32), dstArena(13 * 32);
  const int saved = std::fegetround();
  for (int layout = 0; layout < 4; ++layout)
    for (int smooth = 0; smooth < 2; ++smooth)
      for (int n = 1; n <= 13; ++n)
        for (int odd = -1; odd < n; ++odd) {
          const int E = elems[layout], C = chans[layout], step = w * E * 8;
          std::vector<double> img(size_t(w) * h * E), xs(n), ys(n), init(size_t(n) * E);
          for (double& v : img) v = rng.unit() * 2000 - 1000;
          for (double& v : init) v = rng.unit() * 100;
          for (int i = 0; i < n; ++i) {
            xs[i] = 2 + rng.unit() * (w - 5.0001), ys[i] = 2 + rng.unit() * (h - 5.0001);
            if (rng.below(4) == 0) xs[i] = std::floor(xs[i]), ys[i] = std::floor(ys[i]);
          }
          // One point where the group cannot take it: near an edge (clamped taps), in the band, or NaN.
          if (odd >= 0) {
            const double pick[4][2] = {{0.7, 4.2}, {w - 1.5, 3.0}, {-0.5, 5.5}, {NAN, 2.5}};
            const int k = odd % 4;
            xs[odd] = pick[k][0], ys[odd] = pick[k][1];
          }
          for (const wyq::test::RoundingMode& m : wyq::test::kRoundingModes)
            for (wyq::test::Guard gs : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
              const wyq::test::Guard gd = gs == wyq::test::Guard::After ? wyq::test::Guard::Before : wyq::test::Guard::After;
              const double* src = srcArena.place(img, gs);
              double* dst = dstArena.place(init, gd);
              std::vector<double> want(init);
              std::fesetround(m.mode);
              rows[smooth][layout](src, step, dst, n * E * 8, xs.data(), n * 8, ys.data(), n * 8, n, 1, 0, 0, w - 1,
                                   h - 1, w - 1, h - 1);
              for (int i = 0; i < n; ++i) {
                const int32_t xi = int32_t(xs[i] + 1e-7), yi = int32_t(ys[i] + 1e-7);
                if (i != odd)
                  rm::ownpi_dInterPoint_L3_Pixel_64f(src + (size_t(yi - 2) * w + (xi - 2)) * E, step, E, &want[size_t(i) * E],
                                                     C, (xi - 2.0) - xs[i], (yi - 2.0) - ys[i]);
                else
                  rows[smooth][layout](src, step, &want[size_t(i) * E], E * 8, &xs[i], 8, &ys[i], 8, 1, 1, 0, 0, w - 1,
                                       h - 1, w - 1, h - 1);
              }
              std::fesetround(saved);
              ASSERT_EQ(std::memcmp(dst, want.data(), want.size() * 8), 0)
                  << "layout " << layout << " smooth " << smooth << " points " << n << " odd " << odd << " " << m.name;
            }
        }
}

// The 64f Lanczos groups take their sines from the inline lane core: every lane has wyqsSinOne's bits, on
// the window's arguments (pi·t and pi·t/3 for t in (-3, 3], multiples of 2^-51 as the taps' distances are)
// and over the core's whole range (2^-252 ... 90112, either sign, and next to multiples of pi/32, where
// the reduction cancels most).
TEST(RemapKernels, InlineSineLanesMatchTheScalarSine) {
  namespace sl = wyq::WYQ_CODE::sin_lanes;
  using VD = wyq::WYQ_CODE::simd::VD;
  constexpr int kW = sizeof(VD) / 8;
  wyq::test::Rng rng(66);
  std::vector<double> args;
  for (int i = 0; i < 400000; ++i) {
    const double t = std::ldexp(std::floor(rng.unit() * 0x1p51 * 6), -51) - 3;
    args.push_back(3.141592653589793 * t), args.push_back(3.141592653589793 * (t / 3.0));
    const double m = std::ldexp(1.0 + rng.unit(), int(rng.below(268)) - 252);
    args.push_back(rng.below(2) ? -m : m);
    const double near = std::floor(rng.unit() * 28000) * (3.141592653589793 / 32);
    args.push_back(std::nextafter(near, rng.below(2) ? 1e9 : -1e9) * (rng.below(2) ? -1 : 1));
  }
  for (double& a : args)
    if (!(std::fabs(a) >= 0x1p-252 && std::fabs(a) < 90112)) a = 1.0;
  for (size_t i = 0; i + 4 * kW <= args.size(); i += 4 * kW) {
    VD x[4], y[4];
    std::memcpy(x, &args[i], sizeof x);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(sl::sinCoreInRange(x[k]));
    sl::sinLanesK<4>(x, y);
    for (int k = 0; k < 4 * kW; ++k) {
      const double want = wyq::WYQ_CODE::wyqsSinOne(args[i + k]);
      ASSERT_EQ(std::memcmp(reinterpret_cast<const double*>(y) + k, &want, 8), 0) << std::hexfloat << args[i + k];
    }
  }
}

// The Lanczos rows of 8u … 32f take a point whose taps leave the image by the window's formula on clamped
// taps: each such point against the definition written out here (the distances from the first tap stepped
// in float, L(t) = sinc(t)·sinc(t/3) with sinc(t) = sin(πt)/(πt) by wyqsSinOne, 1 at 0, and 0 outside
// (−3, 3), normalised by the sum in tap order; taps clamped to the image, rows left to right, then the rows;
// integer results halves up and saturated, 32f below the smallest normal as +0), bit for bit: every layout,
// plain and smooth, runs of 1 … 13 such points (integral positions, where a sine argument is 0, and points
// on the last column and row among them), every rounding mode, the source and the destination against
// guard pages on either side.
template <class T>
void lanczosEdgePoints() {
  using Fn = void (*)(WYQ_REMAP_ARGS);
  const Fn rows[2][4] = {{rm::ownpi_Remap_L3<T, rm::kC1>, rm::ownpi_Remap_L3<T, rm::kC3>, rm::ownpi_Remap_L3<T, rm::kC4>,
                          rm::ownpi_Remap_L3<T, rm::kAC4>},
                         {rm::ownpi_RemapS_L3<T, rm::kC1>, rm::ownpi_RemapS_L3<T, rm::kC3>,
                          rm::ownpi_RemapS_L3<T, rm::kC4>, rm::ownpi_RemapS_L3<T, rm::kAC4>}};
  const auto weights = [](float u, double* w) {
    float t = u;
    double sum = 0;
    for (int k = 0; k < 6; ++k, t = t + 1.0f) {
      double v = 0.0;
      if (t > -3.0f && t < 3.0f) {
        const double a = 3.141592653589793 * double(t), b = 3.141592653589793 * double(t / 3.0f);
        v = (a == 0 ? 1.0 : wyq::WYQ_CODE::wyqsSinOne(a) / a) * (b == 0 ? 1.0 : wyq::WYQ_CODE::wyqsSinOne(b) / b);
      }
      w[k] = v;
      sum = k == 0 ? v : sum + v;
    }
    for (int k = 0; k < 6; ++k) w[k] = w[k] / sum;
  };
  const int w = 9, h = 8, elems[4] = {1, 3, 4, 4}, chans[4] = {1, 3, 4, 3};
  wyq::test::Rng rng(30 + sizeof(T) + std::is_signed<T>::value);
  wyq::test::GuardedArena srcArena(w * h * 16), dstArena(13 * 16);
  const int saved = std::fegetround();
  for (int layout = 0; layout < 4; ++layout)
    for (int smooth = 0; smooth < 2; ++smooth)
      for (int n = 1; n <= 13; ++n) {
        const int E = elems[layout], C = chans[layout], step = w * E * int(sizeof(T));
        std::vector<T> img(size_t(w) * h * E), init(size_t(n) * E);
        for (T& v : img) {
          if constexpr (std::is_same<T, float>::value) v = float(rng.unit() * 2000 - 1000);
          else v = static_cast<T>(rng.next());
        }
        for (T& v : init) v = static_cast<T>(rng.below(100));
        std::vector<float> xs(n), ys(n);
        for (int i = 0; i < n; ++i) {
          // One axis within two pixels of an edge (the taps clamped there), the other anywhere.
          float a = float(rng.unit() * 1.99), b = float(rng.unit() * (h - 1));
          if (rng.below(2)) a = float(w - 1) - a;
          if (rng.below(4) == 0) a = std::floor(a), b = std::floor(b);
          if (rng.below(8) == 0) a = rng.below(2) ? 0.0f : float(w - 1);
          if (rng.below(2)) xs[i] = a, ys[i] = b;
          else xs[i] = std::min(b * (w - 1) / (h - 1), float(w - 1)), ys[i] = a * (h - 1) / (w - 1);
        }
        for (const wyq::test::RoundingMode& m : wyq::test::kRoundingModes)
          for (wyq::test::Guard gs : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
            const wyq::test::Guard gd = gs == wyq::test::Guard::After ? wyq::test::Guard::Before : wyq::test::Guard::After;
            const T* src = srcArena.place(img, gs);
            T* dst = dstArena.place(init, gd);
            std::vector<T> want(init);
            std::fesetround(m.mode);
            rows[smooth][layout](src, step, dst, n * E * int(sizeof(T)), xs.data(), n * 4, ys.data(), n * 4, n, 1, 0, 0,
                                 w - 1, h - 1, w - 1, h - 1);
            for (int i = 0; i < n; ++i) {
              const int xi = int(xs[i] + 1e-7f), yi = int(ys[i] + 1e-7f);
              double wx[6], wy[6];
              weights(-2.0f - (xs[i] - float(xi)), wx), weights(-2.0f - (ys[i] - float(yi)), wy);
              for (int c = 0; c < C; ++c) {
                double v = 0;
                for (int r = 0; r < 6; ++r) {
                  const int row = std::clamp(yi - 2 + r, 0, h - 1);
                  double sum = 0;
                  for (int k = 0; k < 6; ++k) {
                    const int col = std::clamp(xi - 2 + k, 0, w - 1);
                    const double p = wx[k] * double(img[(size_t(row) * w + col) * E + c]);
                    sum = k == 0 ? p : sum + p;
                  }
                  v = r == 0 ? wy[0] * sum : v + wy[r] * sum;
                }
                T& out = want[size_t(i) * E + c];
                if constexpr (std::is_same<T, float>::value) {
                  out = std::fabs(v) < 0x1p-126 ? 0.0f : float(v);
                } else {
                  const double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
                  out = v > hi ? T(hi) : v < lo ? T(lo) : static_cast<T>(std::floor(v + 0.5));
                }
              }
            }
            std::fesetround(saved);
            ASSERT_EQ(std::memcmp(dst, want.data(), want.size() * sizeof(T)), 0)
                << "layout " << layout << " smooth " << smooth << " points " << n << " " << m.name;
          }
      }
}
TEST(RemapKernels, LanczosEdgePointsFollowTheWindowsFormula) {
  lanczosEdgePoints<uint8_t>();
  lanczosEdgePoints<uint16_t>();
  lanczosEdgePoints<int16_t>();
  lanczosEdgePoints<float>();
}

// The plain linear function of 32f four-channel pixels against the definition written out here: ix = trunc(x),
// one less on the rectangle's last column (likewise rows), fx = x − ix, the value
// (p00·(1 − fx) + p01·fx)·(1 − fy) + (p10·(1 − fx) + p11·fx)·fy per channel; runs of 1 … 13 points with
// points on the last column and row, integral positions and an outside point among them, rectangles from
// the origin and inset, every rounding mode, the source and the destination against guard pages on either
// side.
TEST(RemapKernels, Linear32fC4PointsFollowTheDefinition) {
  // The function the remap's table holds.
  const auto row = rm::kLinear32fC4Pixels ? rm::ownpi_Remap_L_32f_C4 : rm::ownpi_Remap_L<float, rm::kC4>;
  const int w = 9, h = 8;
  wyq::test::Rng rng(71);
  wyq::test::GuardedArena srcArena(w * h * 16), dstArena(13 * 16);
  const int saved = std::fegetround();
  const int rects[][4] = {{0, 0, w - 1, h - 1}, {2, 1, 6, 5}};
  for (const auto& rc : rects)
    for (int n = 1; n <= 13; ++n) {
      std::vector<float> img(size_t(w) * h * 4), init(size_t(n) * 4), xs(n), ys(n);
      for (float& v : img) v = float(rng.unit() * 2000 - 1000);
      for (float& v : init) v = float(rng.unit() * 100);
      for (int i = 0; i < n; ++i) {
        xs[i] = float(rc[0] + rng.unit() * (rc[2] - rc[0])), ys[i] = float(rc[1] + rng.unit() * (rc[3] - rc[1]));
        const int pick = int(rng.below(6));
        if (pick == 0) xs[i] = float(rc[2]);
        if (pick == 1) ys[i] = float(rc[3]);
        if (pick == 2) xs[i] = std::floor(xs[i]), ys[i] = std::floor(ys[i]);
        if (pick == 3 && i == n / 2) xs[i] = float(rc[2]) + 0.5f;
      }
      for (const wyq::test::RoundingMode& m : wyq::test::kRoundingModes)
        for (wyq::test::Guard gs : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
          const wyq::test::Guard gd = gs == wyq::test::Guard::After ? wyq::test::Guard::Before : wyq::test::Guard::After;
          const float* src = srcArena.place(img, gs);
          float* dst = dstArena.place(init, gd);
          std::vector<float> want(init);
          std::fesetround(m.mode);
          row(src, w * 16, dst, n * 16, xs.data(), n * 4, ys.data(), n * 4, n, 1, rc[0], rc[1], rc[2], rc[3], w - 1,
              h - 1);
          for (int i = 0; i < n; ++i) {
            if (!(xs[i] >= rc[0] && xs[i] <= rc[2] && ys[i] >= rc[1] && ys[i] <= rc[3])) continue;
            int ix = int(xs[i]), iy = int(ys[i]);
            if (ix == rc[2]) --ix;
            if (iy == rc[3]) --iy;
            const float fx = xs[i] - float(ix), fy = ys[i] - float(iy);
            const auto at = [&](int c, int r, int ch) { return img[(size_t(std::max(r, 0)) * w + std::max(c, 0)) * 4 + ch]; };
            for (int ch = 0; ch < 4; ++ch) {
              const float top = at(ix, iy, ch) * (1.0f - fx) + at(ix + 1, iy, ch) * fx;
              const float bottom = at(ix, iy + 1, ch) * (1.0f - fx) + at(ix + 1, iy + 1, ch) * fx;
              want[size_t(i) * 4 + ch] = top * (1.0f - fy) + bottom * fy;
            }
          }
          std::fesetround(saved);
          ASSERT_EQ(std::memcmp(dst, want.data(), want.size() * 4), 0) << "points " << n << " rect " << rc[0] << " " << m.name;
        }
    }
}

// Where two NaN taps meet, the plain one-element 64f Lanczos row of the 64-bit builds with four double
// lanes (its groups' lanes and its border points) passes on the NaN of a defined operand order, the order
// of the point loop it replaces: each of a row's five additions puts the tap's product first (NaNs at a
// row's first tap and at its k-th give the k-th's), each of the five additions of the rows the sum above
// first (NaNs at the first tap of row 0 and of row r give row 0's). Runs of 1 ... 6 equal points (every
// lane and the tail), a point whose taps lie inside and one next to the edge (clamped taps). The other
// builds keep the compiler's order (there a full group and a last, part-filled one may differ).
TEST(RemapKernels, Lanczos64fNaNTapsPassTheDefinedNaN) {
  if (!rm::kLanczos64Groups) GTEST_SKIP() << "the compiler's operand order";
  const int w = 11, h = 10;
  const uint64_t first = 0x7FF8000000000001ull, later = 0xFFF8000000000002ull;
  for (int edge = 0; edge < 2; ++edge)
    for (int e = 0; e < 35; ++e) {
      // The point (4.3, 4.6) reads columns and rows 2 ... 7; (0.3, 4.6) the same rows and the columns 0, 0,
      // 0, 1, 2, 3 (tap k at column max(k - 2, 0)): there taps 1 and 2 are tap 0's element, and those two
      // additions of each row are left out.
      std::vector<double> img(size_t(w) * h);
      for (int i = 0; i < w * h; ++i) img[i] = 1 + i * 0.25;
      const bool inRow = e < 30;
      const int r = inRow ? e / 5 : e - 29, k = inRow ? e % 5 + 1 : 0;
      const int c0 = edge ? 0 : 2, ck = edge ? std::max(k - 2, 0) : 2 + k;
      if (edge && inRow && ck == c0) continue;
      img[size_t(2 + (inRow ? r : 0)) * w + c0] = __builtin_bit_cast(double, first);
      img[size_t(2 + r) * w + ck] = __builtin_bit_cast(double, later);
      for (int n = 1; n <= 6; ++n) {
        std::vector<double> xs(n, edge ? 0.3 : 4.3), ys(n, 4.6), dst(n, 0.0);
        rm::ownpi_Remap_L3_64f_C1(img.data(), w * 8, dst.data(), n * 8, xs.data(), n * 8, ys.data(), n * 8, n, 1, 0,
                                  0, w - 1, h - 1, w - 1, h - 1);
        const uint64_t want = inRow ? later : first;
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(__builtin_bit_cast(uint64_t, dst[i]), want)
              << "edge " << edge << " addition " << e << " point " << i << " of " << n;
      }
    }
}

// The one-channel 64f cubic and Catmull-Rom rows take groups of inside points a register of doubles at a
// time: every point must equal the same row called for that point alone, for runs of 1 … 13 points with
// an edge, band, outside or NaN point at every place, alone or followed by another (groups start at every
// lane and fail part-filled or with no point inside),
// integral and half positions among them, plain and smooth, every rounding mode (the lanes' weights must
// round each product as the point's do), the source and the destination against guard pages on either side
// and at odd byte addresses.
TEST(RemapKernels, Cubic64fGroupsMatchTheSinglePoint) {
  using Fn = void (*)(WYQ_REMAP_ARGS);
  const Fn rows[] = {rm::ownpi_Remap_C<double, rm::kC1>, rm::ownpi_RemapS_C<double, rm::kC1>,
                     rm::ownpi_Remap_CR<double, rm::kC1>, rm::ownpi_RemapS_CR<double, rm::kC1>};
  const int w = 9, h = 8, pad = 3;
  const int step = w * 8 + pad;
  wyq::test::Rng rng(65);
  wyq::test::GuardedArena srcArena(step * h + 8), dstArena(13 * 8 + 8);
  const double pick[][2] = {{0.3, 4.2}, {w - 1.5, 3.0}, {-0.5, 5.5}, {NAN, 2.5}, {3.5, NAN}, {1e300, 2.0}, {2.5, h - 1.0}};
  const int saved = std::fegetround();
  for (int kind = 0; kind < 4; ++kind)
    for (int n = 1; n <= 13; ++n)
      for (int odd = -1; odd < n; ++odd)
        for (int pair = 0; pair < (odd >= 0 && odd + 1 < n ? 2 : 1); ++pair) {
          std::vector<uint8_t> img(1 + size_t(h - 1) * step + w * 8);
          for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
              const double v = rng.unit() * 2000 - 1000;
              std::memcpy(&img[1 + size_t(r) * step + c * 8], &v, 8);
            }
          std::vector<double> xs(n), ys(n);
          std::vector<uint8_t> init(size_t(n) * 8 + 1);
          for (uint8_t& v : init) v = uint8_t(rng.below(256));
          for (int i = 0; i < n; ++i) {
            xs[i] = 1 + rng.unit() * (w - 3.0001), ys[i] = 1 + rng.unit() * (h - 3.0001);
            if (rng.below(4) == 0) xs[i] = std::floor(xs[i]), ys[i] = std::floor(ys[i]) + 0.5;
          }
          if (odd >= 0) xs[odd] = pick[odd % 7][0], ys[odd] = pick[odd % 7][1];
          if (pair) xs[odd + 1] = pick[(odd + 3) % 7][0], ys[odd + 1] = pick[(odd + 3) % 7][1];
          for (const wyq::test::RoundingMode& m : wyq::test::kRoundingModes)
            for (wyq::test::Guard gs : {wyq::test::Guard::After, wyq::test::Guard::Before}) {
              const wyq::test::Guard gd = gs == wyq::test::Guard::After ? wyq::test::Guard::Before : wyq::test::Guard::After;
              const uint8_t* src = srcArena.place(img, gs) + 1;
              uint8_t* dst = dstArena.place(init, gd) + 1;
              std::vector<uint8_t> want(init.begin() + 1, init.end());
              std::fesetround(m.mode);
              rows[kind](src, step, dst, n * 8, xs.data(), n * 8, ys.data(), n * 8, n, 1, 0, 0, w - 1, h - 1, w - 1, h - 1);
              for (int i = 0; i < n; ++i)
                rows[kind](src, step, &want[size_t(i) * 8], 8, &xs[i], 8, &ys[i], 8, 1, 1, 0, 0, w - 1, h - 1, w - 1, h - 1);
              std::fesetround(saved);
              ASSERT_EQ(std::memcmp(dst, want.data(), size_t(n) * 8), 0)
                  << "kind " << kind << " points " << n << " odd " << odd << " pair " << pair << " " << m.name;
            }
        }
}

// Where two NaN taps meet, the lanes of a 64f group and a point taken alone pass on the same NaN: each
// of the 4x4 sum's fifteen additions gets a NaN on either side (row r's first tap and its k-th; the first
// row's first tap and row r's), for runs of 1 … 5 equal points (every lane and the tail), plain and
// smooth. In the two-lane builds the order is defined: a set bit (3r + k − 1 for a row's additions,
// 11 + r for the rows') passes on the later tap's NaN — for Lagrange every row product before its row's
// sum, for Catmull-Rom the same but for tap 3 of row 1 and tap 1 of row 2 (from 0: the order those builds'
// compiled points have); the rows' sums after the sum above in both.
TEST(RemapKernels, Cubic64fNaNTapsPassTheSameNaNInGroupsAndPoints) {
  using Fn = void (*)(WYQ_REMAP_ARGS);
  const struct {
    Fn row;
    uint32_t laterFirst;
  } kinds[] = {{rm::ownpi_Remap_C<double, rm::kC1>, 0xFFF},
               {rm::ownpi_RemapS_C<double, rm::kC1>, 0xFFF},
               {rm::ownpi_Remap_CR<double, rm::kC1>, 0xEDF},
               {rm::ownpi_RemapS_CR<double, rm::kC1>, 0xEDF}};
  const int w = 9, h = 8;
  const uint64_t first = 0x7FF8000000000001ull, later = 0xFFF8000000000002ull;
  for (int kind = 0; kind < 4; ++kind)
    for (int e = 0; e < 15; ++e) {
      // The point (3.3, 3.6) reads columns and rows 2 … 5 in both kinds.
      std::vector<double> img(size_t(w) * h);
      for (int i = 0; i < w * h; ++i) img[i] = 1 + i * 0.25;
      const int r = e < 12 ? e / 3 : e - 11, k = e < 12 ? e % 3 + 1 : 0;
      img[size_t(2 + (e < 12 ? r : 0)) * w + 2] = __builtin_bit_cast(double, first);
      img[size_t(2 + r) * w + 2 + k] = __builtin_bit_cast(double, later);
      uint64_t alone = 0;
      for (int n = 1; n <= 5; ++n) {
        std::vector<double> xs(n, 3.3), ys(n, 3.6), dst(n, 0.0);
        kinds[kind].row(img.data(), w * 8, dst.data(), n * 8, xs.data(), n * 8, ys.data(), n * 8, n, 1, 0, 0, w - 1,
                        h - 1, w - 1, h - 1);
        if (n == 1) alone = __builtin_bit_cast(uint64_t, dst[0]);
        const uint32_t order = kinds[kind].laterFirst;
        const uint64_t want = !rm::kGroup64TwoLanes ? alone : order >> e & 1 ? later : first;
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(__builtin_bit_cast(uint64_t, dst[i]), want)
              << "kind " << kind << " addition " << e << " point " << i << " of " << n;
      }
    }
}

TEST(RemapKernels, PlanarNearestMatchesTheInterleavedRows) {
  const int w = 9, h = 7, n = 40;
  wyq::test::Rng rng(2);
  std::vector<uint16_t> planes[4], c1(w * h);
  std::vector<float> xs(n), ys(n);
  for (int i = 0; i < n; ++i) xs[i] = float(rng.unit() * 11 - 1), ys[i] = float(rng.unit() * 9 - 1);
  xs[0] = NAN;
  for (auto& p : planes) {
    p.resize(w * h);
    wyq::test::fillRandom(p.data(), p.size(), rng.next());
  }
  std::vector<uint16_t> got[4], want(n);
  const uint16_t* src[4] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()};
  uint16_t* dst[4];
  for (int p = 0; p < 4; ++p) got[p].assign(n, 0x5A5A), dst[p] = got[p].data();
  rm::ownpi_Remap_NN_P<uint16_t, 4>(src, w * 2, dst, n * 2, xs.data(), n * 4, ys.data(), n * 4, n, 1, 1, 1, 7, 5, 8, 6);
  for (int p = 0; p < 4; ++p) {
    want.assign(n, 0x5A5A);
    rm::ownpi_Remap_NN<uint16_t, rm::kC1>(src[p], w * 2, want.data(), n * 2, xs.data(), n * 4, ys.data(), n * 4, n, 1,
                                          1, 1, 7, 5, 8, 6);
    EXPECT_EQ(got[p], want) << p;
  }
  EXPECT_EQ(got[2][0], 0x5A5A);  // NaN: left alone
}

}  // namespace
