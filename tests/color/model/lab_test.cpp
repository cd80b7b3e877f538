// CIE Lab against references written from the definitions: single-precision operations in their order
// with the cube root from the double power narrowed to single (the 64f form and the 16-bit L keep the
// double), true divisions in every column, the 8-bit encodings; the float reference checked against a
// double evaluation. All 2^24 inputs of the 8u forms in both orders and directions (and of the 8u to 16u
// form), region sweeps, worked values, the 8u round trip, planar forms with a step per plane, the check
// order and the agreement of the builds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "color/model/color_sweep.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

const float kFwd[3][3] = {{0.412453f, 0.35758f, 0.180423f}, {0.212671f, 0.71516f, 0.072169f}, {0.019334f, 0.119193f, 0.950227f}};
const float kInv[3][3] = {{3.240479f, -1.53715f, -0.498535f}, {-0.969256f, 1.875991f, 0.041556f}, {0.055648f, -0.204043f, 1.057311f}};

float fsum(int k, float r, float g, float b) {
  const float pb = kFwd[k][2] * b, pg = kFwd[k][1] * g, pr = kFwd[k][0] * r;
  return (pb + pg) + pr;
}
float f(float t) {
  if (t > 0.008856f) return float(std::cbrt(double(t)));
  const float p = 7.787f * t;
  return p + 0.137931034f;
}

// Forward of one pixel; scale8 selects the 8-bit white and no limit, doubleL the double L of 16 bits.
void lab(float r, float g, float b, bool scale8, bool doubleL, float& L, float& A, float& B) {
  const float x = fsum(0, r, g, b), y = fsum(1, r, g, b), z = fsum(2, r, g, b);
  float xn, yn, zn;
  if (scale8) {
    xn = x / 242.366f, yn = y / 255.0f, zn = z / 277.632f;
  } else {
    xn = float(double(x) / 0.950456023), yn = y, zn = float(double(z) / 1.08875394);
    xn = xn > 1 ? 1 : xn, yn = yn > 1 ? 1 : yn, zn = zn > 1 ? 1 : zn;
  }
  const float fx = f(xn), fy = f(yn), fz = f(zn);
  if (yn > 0.008856f)
    L = doubleL ? float(116.0 * std::cbrt(double(yn)) - 16.0) : 116.0f * fy - 16.0f;
  else
    L = 903.3f * yn;
  A = (fx - fy) * 500.0f;
  B = (fy - fz) * 200.0f;
}

// Inverse of one pixel; half is the rounding term of the 8-bit results.
void rgb(float L, float a, float b, float sx, float sy, float sz, float half, float o[3]) {
  const float fy = (L + 16.0f) / 116.0f, fx = a / 500.0f + fy, fz = fy - b / 200.0f;
  const float x = ((sx * fx) * fx) * fx, y = ((sy * fy) * fy) * fy, z = ((sz * fz) * fz) * fz;
  for (int i = 0; i < 3; ++i) {
    const float px = kInv[i][0] * x, py = kInv[i][1] * y, pz = kInv[i][2] * z;
    o[i] = half != 0 ? ((px + half) + py) + pz : (px + py) + pz;
  }
}
Wyq8u byteOf(float v) { return Wyq8u(v >= 255 ? 255 : v > 0 ? int(v) : 0); }

template <int R>
void fwd8(const Wyq8u* p, Wyq8u* q) {
  float L, A, B;
  lab(p[R], p[1], p[2 - R], true, false, L, A, B);
  q[0] = Wyq8u(int((L * 255.0f) / 100.0f + 0.5f));
  q[1] = Wyq8u(int(A + 128.5f));
  q[2] = Wyq8u(int(B + 128.5f));
}
void fwd816(const Wyq8u* p, Wyq16u* q) {
  float L, A, B;
  lab(p[2], p[1], p[0], true, true, L, A, B);
  q[0] = Wyq16u(int((L * 65535.0f) / 100.0f));
  q[1] = Wyq16u(int((A + 128.0f) * 255.0f));
  q[2] = Wyq16u(int((B + 128.0f) * 255.0f));
}
template <int R>
void fwd32(const float* p, float* q) { lab(p[R], p[1], p[2 - R], false, false, q[0], q[1], q[2]); }
template <int R>
void inv8(const Wyq8u* p, Wyq8u* q) {
  float o[3];
  rgb((float(p[0]) * 100.0f) / 255.0f, float(p[1]) - 128, float(p[2]) - 128, 242.366f, 255.0f, 277.632f, 0.5f, o);
  q[R] = byteOf(o[0]), q[1] = byteOf(o[1]), q[2 - R] = byteOf(o[2]);
}
void inv168(const Wyq16u* p, Wyq8u* q) {
  float o[3];
  rgb((float(p[0]) * 100.0f) / 65535.0f, float(p[1]) / 255.0f - 128, float(p[2]) / 255.0f - 128, 242.366f, 255.0f,
      277.632f, 0.5f, o);
  q[2] = byteOf(o[0]), q[1] = byteOf(o[1]), q[0] = byteOf(o[2]);
}
template <int R>
void inv32(const float* p, float* q) {
  float o[3];
  rgb(p[0], p[1], p[2], 0.950456f, 1.0f, 1.08875394f, 0.0f, o);
  q[R] = o[0], q[1] = o[1], q[2 - R] = o[2];
}

// Lab values: L in [-5, 105), a and b in [-120, 120).
void fillLab(float* p, size_t n, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) p[i] = i % 3 == 0 ? float(r.unit() * 110 - 5) : float(r.unit() * 240 - 120);
}

#define WYQ_LAB_SWEEP(NAME, S, D, FILL, REF)                                                                \
  sweep<S, D>(#NAME, 3, 3, FILL, REF,                                                                       \
              [](const S* s, int32_t ss, D* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })

TEST(ColorLab, Regions) {
  WYQ_LAB_SWEEP(wyqiRGBToLab_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, fwd8<0>);
  WYQ_LAB_SWEEP(wyqiBGRToLab_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, fwd8<2>);
  WYQ_LAB_SWEEP(wyqiBGRToLab_8u16u_C3R, Wyq8u, Wyq16u, fillColor<Wyq8u>, fwd816);
  WYQ_LAB_SWEEP(wyqiRGBToLab_32f_C3R, Wyq32f, Wyq32f, fillColor<Wyq32f>, fwd32<0>);
  WYQ_LAB_SWEEP(wyqiBGRToLab_32f_C3R, Wyq32f, Wyq32f, fillColor<Wyq32f>, fwd32<2>);
  WYQ_LAB_SWEEP(wyqiLabToRGB_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, inv8<0>);
  WYQ_LAB_SWEEP(wyqiLabToBGR_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, inv8<2>);
  WYQ_LAB_SWEEP(wyqiLabToBGR_16u8u_C3R, Wyq16u, Wyq8u, fillColor<Wyq16u>, inv168);
  WYQ_LAB_SWEEP(wyqiLabToRGB_32f_C3R, Wyq32f, Wyq32f, fillLab, inv32<0>);
  WYQ_LAB_SWEEP(wyqiLabToBGR_32f_C3R, Wyq32f, Wyq32f, fillLab, inv32<2>);
}

// The forward forms convert blocks of pixels in vector lanes and the rest of a row pixel by pixel: every
// row length 1 … 131 at three offsets (every position of a pixel in a block and in a pair of blocks), the
// float rows with edge values among random ones (NaN, zeros, the neighbours of the threshold, values
// past 1 and below 0) so that each case meets the lanes.
void fillEdgy(float* p, size_t n, uint64_t seed) {
  static const float edge[] = {std::nanf(""), 0.0f, -0.0f, 1e-30f, std::nextafter(0.008856f, 0.0f), 0.008856f,
                               std::nextafter(0.008856f, 1.0f), 0.0089f, 1.0f, std::nextafter(1.0f, 2.0f),
                               2.0f, 7.5f, -0.5f};
  fillColor(p, n, seed);
  Rng r(seed ^ 0x5a5a);
  for (size_t i = 0; i < n; ++i)
    if (r.unit() < 0.3) p[i] = edge[size_t(r.unit() * (sizeof edge / sizeof edge[0]))];
}
#define WYQ_LAB_LENGTHS(NAME, S, D, FILL, REF)                                                              \
  sweepLengths<S, D>(#NAME, 3, 3, FILL, REF,                                                               \
                     [](const S* s, int32_t ss, D* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })

// 8-bit pixels with about a third of them within 0 … 3 (Y at and below the threshold, the linear segment).
void fillDark(Wyq8u* p, size_t n, uint64_t seed) {
  fillColor(p, n, seed);
  Rng r(seed ^ 0x3c3c);
  for (size_t i = 0; i + 2 < n; i += 3)
    if (r.unit() < 0.3)
      for (int k = 0; k < 3; ++k) p[i + k] = Wyq8u(r.next() % 4);
}
TEST(ColorLab, ForwardEveryRowLength) {
  WYQ_LAB_LENGTHS(wyqiRGBToLab_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, fwd8<0>);
  WYQ_LAB_LENGTHS(wyqiBGRToLab_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, fwd8<2>);
  WYQ_LAB_LENGTHS(wyqiBGRToLab_8u16u_C3R, Wyq8u, Wyq16u, fillDark, fwd816);
  WYQ_LAB_LENGTHS(wyqiRGBToLab_32f_C3R, Wyq32f, Wyq32f, fillEdgy, fwd32<0>);
  WYQ_LAB_LENGTHS(wyqiBGRToLab_32f_C3R, Wyq32f, Wyq32f, fillEdgy, fwd32<2>);
}

// The forward 8u and 32f forms in batches of blocks (sweepLongRows), the 8u rows with dark pixels and the
// float rows with edge values among random ones so that every case meets every lane.
#define WYQ_LAB_LONG(NAME, T, FILL, REF)                                                                      \
  sweepLongRows<T>(#NAME, FILL, REF,                                                                        \
                   [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
TEST(ColorLab, ForwardLongRows) {
  WYQ_LAB_LONG(wyqiRGBToLab_8u_C3R, Wyq8u, fillDark, fwd8<0>);
  WYQ_LAB_LONG(wyqiBGRToLab_8u_C3R, Wyq8u, fillDark, fwd8<2>);
  WYQ_LAB_LONG(wyqiRGBToLab_32f_C3R, Wyq32f, fillEdgy, fwd32<0>);
  WYQ_LAB_LONG(wyqiBGRToLab_32f_C3R, Wyq32f, fillEdgy, fwd32<2>);
}

// The inverse forms likewise; float Lab with NaN, lightness far past 100 and below 0 and chroma past ±500
// among random values (the byte limits of the 8-bit forms meet every lane). No infinities: their
// differences make the processor's default NaN, and where it meets the source's NaN the sign of the
// result follows the operand order the compiler chose.
void fillLabEdgy(float* p, size_t n, uint64_t seed) {
  static const float edge[] = {std::nanf(""), 0.0f, -0.0f, 400.0f, -30.0f, 900.0f, -700.0f};
  fillLab(p, n, seed);
  Rng r(seed ^ 0xa5a5);
  for (size_t i = 0; i < n; ++i)
    if (r.unit() < 0.2) p[i] = edge[size_t(r.unit() * (sizeof edge / sizeof edge[0]))];
}
TEST(ColorLab, InverseEveryRowLength) {
  WYQ_LAB_LENGTHS(wyqiLabToRGB_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, inv8<0>);
  WYQ_LAB_LENGTHS(wyqiLabToBGR_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>, inv8<2>);
  WYQ_LAB_LENGTHS(wyqiLabToBGR_16u8u_C3R, Wyq16u, Wyq8u, fillColor<Wyq16u>, inv168);
  WYQ_LAB_LENGTHS(wyqiLabToRGB_32f_C3R, Wyq32f, Wyq32f, fillLabEdgy, inv32<0>);
  WYQ_LAB_LENGTHS(wyqiLabToBGR_32f_C3R, Wyq32f, Wyq32f, fillLabEdgy, inv32<2>);
}

// Every row length in every rounding mode against the single-pixel call (fz subtracts a quotient by a
// constant, whose negation a compiler may fold into the constant in one form only; the forward rows'
// cube roots, whose forms agree to nearest only, meet Y' that are cubes of singles).
void fillCubes(float* p, size_t n, uint64_t seed) { fillCubeLightness<3>(p, n, seed, 0.008856f, 1.0f); }
// Pixels with two channels NaN of other signs or payloads, so that two NaNs meet in the XYZ sums: which one
// survives is part of the bits a row must share with its pixels.
void fillNaNPairs(float* p, size_t n, uint64_t seed) {
  static const float nan[] = {std::nanf(""), -std::nanf(""), std::nanf("0x2a"), -std::nanf("0x155")};
  fillColor(p, n, seed);
  Rng r(seed ^ 0x6e61);
  for (size_t i = 0; i + 2 < n; i += 3)
    if (r.unit() < 0.3) {
      const size_t k = r.next() % 3, m = r.next() % 4;
      p[i + k] = nan[m], p[i + (k + 1 + r.next() % 2) % 3] = nan[(m + 1 + r.next() % 3) % 4];
    }
}
TEST(ColorLab, RowsAsPixelsEveryMode) {
#define WYQ_LAB_MODES(NAME, S, D, FILL)                                                                       \
  sweepLengthsEveryMode<S, D>(#NAME, 3, 3, FILL,                                                            \
                              [](const S* s, int32_t ss, D* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_LAB_MODES(wyqiLabToRGB_32f_C3R, Wyq32f, Wyq32f, fillLabEdgy);
  WYQ_LAB_MODES(wyqiLabToBGR_32f_C3R, Wyq32f, Wyq32f, fillLabEdgy);
  WYQ_LAB_MODES(wyqiRGBToLab_32f_C3R, Wyq32f, Wyq32f, fillColor<Wyq32f>);
  WYQ_LAB_MODES(wyqiRGBToLab_32f_C3R, Wyq32f, Wyq32f, fillCubes);
  WYQ_LAB_MODES(wyqiBGRToLab_32f_C3R, Wyq32f, Wyq32f, fillCubes);
  WYQ_LAB_MODES(wyqiRGBToLab_32f_C3R, Wyq32f, Wyq32f, fillNaNPairs);
  WYQ_LAB_MODES(wyqiBGRToLab_32f_C3R, Wyq32f, Wyq32f, fillNaNPairs);
  WYQ_LAB_MODES(wyqiLabToRGB_8u_C3R, Wyq8u, Wyq8u, fillColor<Wyq8u>);
  WYQ_LAB_MODES(wyqiLabToBGR_16u8u_C3R, Wyq16u, Wyq8u, fillColor<Wyq16u>);
#undef WYQ_LAB_MODES
}

// The single-precision forward against a double evaluation of the definition: L, a and b within 2e-4.
TEST(ColorLab, FloatReferenceWithinDoubleBound) {
  Rng r(4);
  for (int i = 0; i < 100000; ++i) {
    const float p[3] = {float(r.unit()), float(r.unit()), float(r.unit())};
    float L, A, B;
    lab(p[0], p[1], p[2], false, false, L, A, B);
    double t[3];
    for (int k = 0; k < 3; ++k) t[k] = double(kFwd[k][0]) * p[0] + double(kFwd[k][1]) * p[1] + double(kFwd[k][2]) * p[2];
    t[0] /= 0.950456023, t[2] /= 1.08875394;
    double fv[3];
    for (int k = 0; k < 3; ++k) {
      t[k] = std::min(t[k], 1.0);
      fv[k] = t[k] > 0.008856 ? std::cbrt(t[k]) : 7.787 * t[k] + 16.0 / 116;
    }
    const double eL = t[1] > 0.008856 ? 116 * fv[1] - 16 : 903.3 * t[1];
    ASSERT_NEAR(L, eL, 2e-4);
    ASSERT_NEAR(A, 500 * (fv[0] - fv[1]), 2e-4);
    ASSERT_NEAR(B, 200 * (fv[1] - fv[2]), 2e-4);
  }
}

// All 2^24 inputs of every 8-bit-source form in one 4096 × 4096 image, with one reference evaluation
// per colour: the BGR forms are compared at the index whose bytes hold the colour in B, G, R order. Then
// the round trip of the forward results: every colour within 4 of itself (the largest difference over
// all 2^24 colours); Lab black returns as (1, 1, 1), since the inverse has no linear segment.
TEST(ColorLab, AllInputs8u) {
  const int n = 4096;
  std::vector<Wyq8u> src(size_t(n) * n * 3), labR(src.size()), labB(src.size()), invR(src.size()), invB(src.size());
  std::vector<Wyq16u> lab16(src.size());
  for (uint32_t c = 0; c < (1u << 24); ++c)
    src[size_t(c) * 3] = Wyq8u(c >> 16), src[size_t(c) * 3 + 1] = Wyq8u(c >> 8), src[size_t(c) * 3 + 2] = Wyq8u(c);
  ASSERT_EQ(wyqiRGBToLab_8u_C3R(src.data(), n * 3, labR.data(), n * 3, {n, n}), StatusOk);
  ASSERT_EQ(wyqiBGRToLab_8u_C3R(src.data(), n * 3, labB.data(), n * 3, {n, n}), StatusOk);
  ASSERT_EQ(wyqiBGRToLab_8u16u_C3R(src.data(), n * 3, lab16.data(), n * 6, {n, n}), StatusOk);
  ASSERT_EQ(wyqiLabToRGB_8u_C3R(src.data(), n * 3, invR.data(), n * 3, {n, n}), StatusOk);
  ASSERT_EQ(wyqiLabToBGR_8u_C3R(src.data(), n * 3, invB.data(), n * 3, {n, n}), StatusOk);
  for (uint32_t c = 0; c < (1u << 24); ++c) {
    const Wyq8u* p = &src[size_t(c) * 3];
    const size_t sw = size_t(((c & 255) << 16) | (c & 0xFF00) | (c >> 16)) * 3;
    Wyq8u want[3];
    Wyq16u want16[3];
    fwd8<0>(p, want);
    ASSERT_EQ(0, std::memcmp(want, &labR[size_t(c) * 3], 3)) << "RGBToLab input " << std::hex << c;
    ASSERT_EQ(0, std::memcmp(want, &labB[sw], 3)) << "BGRToLab input " << std::hex << c;
    const Wyq8u bgr[3] = {p[2], p[1], p[0]};
    fwd816(bgr, want16);
    ASSERT_EQ(0, std::memcmp(want16, &lab16[sw], 6)) << "BGRToLab_8u16u input " << std::hex << c;
    inv8<0>(p, want);
    ASSERT_EQ(0, std::memcmp(want, &invR[size_t(c) * 3], 3)) << "LabToRGB input " << std::hex << c;
    ASSERT_TRUE(want[0] == invB[size_t(c) * 3 + 2] && want[1] == invB[size_t(c) * 3 + 1] && want[2] == invB[size_t(c) * 3])
        << "LabToBGR input " << std::hex << c;
  }
  ASSERT_EQ(wyqiLabToRGB_8u_C3R(labR.data(), n * 3, invR.data(), n * 3, {n, n}), StatusOk);
  int worst = 0;
  for (size_t i = 0; i < src.size(); ++i) worst = std::max(worst, std::abs(int(src[i]) - int(invR[i])));
  EXPECT_LE(worst, 4);
  EXPECT_TRUE(invR[0] == 1 && invR[1] == 1 && invR[2] == 1);
}

// All 2^24 colours of the forward 8u forms in each rounding mode: the rows of 4096 pixels (their blocks
// take the codes of the approximate root wherever the codes' margins settle them) against the same
// colours as rows of one pixel each (the exact root). Pixels next to a code's edge are among them, so a
// margin too narrow shows here.
TEST(ColorLab, ForwardAllInputs8uEveryMode) {
  const int n = 4096;
  std::vector<Wyq8u> src(size_t(n) * n * 3), rows(src.size()), pixels(src.size());
  for (uint32_t c = 0; c < (1u << 24); ++c)
    src[size_t(c) * 3] = Wyq8u(c >> 16), src[size_t(c) * 3 + 1] = Wyq8u(c >> 8), src[size_t(c) * 3 + 2] = Wyq8u(c);
  using Fn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
  const struct {
    const char* name;
    Fn fn;
  } forms[] = {{"RGBToLab_8u_C3R", wyqiRGBToLab_8u_C3R}, {"BGRToLab_8u_C3R", wyqiBGRToLab_8u_C3R}};
  for (const auto& form : forms)
    for (const RoundingMode& m : kRoundingModes) {
      std::fesetround(m.mode);
      const StatusCode a = form.fn(src.data(), n * 3, rows.data(), n * 3, {n, n});
      const StatusCode b = form.fn(src.data(), 3, pixels.data(), 3, {1, n * n});
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(a, StatusOk);
      ASSERT_EQ(b, StatusOk);
      size_t i = 0;
      while (i < src.size() && rows[i] == pixels[i]) ++i;
      ASSERT_EQ(i, src.size()) << form.name << " " << m.name << ": input " << std::hex << (i / 3) << " channel "
                               << (i % 3) << ": " << std::dec << int(rows[i]) << " in a row, " << int(pixels[i])
                               << " alone";
    }
}

TEST(ColorLab, WorkedValues) {
  const struct {
    Wyq8u rgb[3], lab[3];
  } fwd[] = {{{0, 0, 0}, {0, 128, 128}}, {{255, 255, 255}, {255, 128, 128}}, {{255, 0, 0}, {136, 208, 195}},
             {{0, 255, 0}, {224, 42, 211}}, {{0, 0, 255}, {82, 207, 20}}};
  for (const auto& k : fwd) {
    Wyq8u o[3], bgr[3] = {k.rgb[2], k.rgb[1], k.rgb[0]};
    ASSERT_EQ(wyqiRGBToLab_8u_C3R(k.rgb, 3, o, 3, {1, 1}), StatusOk);
    EXPECT_EQ(0, std::memcmp(o, k.lab, 3)) << int(o[0]) << " " << int(o[1]) << " " << int(o[2]);
    ASSERT_EQ(wyqiBGRToLab_8u_C3R(bgr, 3, o, 3, {1, 1}), StatusOk);
    EXPECT_EQ(0, std::memcmp(o, k.lab, 3));
  }
  const struct {
    Wyq8u lab[3], rgb[3];
  } inv[] = {{{0, 128, 128}, {1, 1, 1}}, {{255, 128, 128}, {255, 255, 255}}, {{136, 208, 195}, {255, 0, 0}},
             {{255, 255, 0}, {255, 66, 255}}};
  for (const auto& k : inv) {
    Wyq8u o[3];
    ASSERT_EQ(wyqiLabToRGB_8u_C3R(k.lab, 3, o, 3, {1, 1}), StatusOk);
    EXPECT_EQ(0, std::memcmp(o, k.rgb, 3)) << int(o[0]) << " " << int(o[1]) << " " << int(o[2]);
  }
  // 8u to 16u: black (0, 32640, 32640), white (65535, 32640, 32639).
  const Wyq8u bw[6] = {0, 0, 0, 255, 255, 255};
  Wyq16u l16[6];
  ASSERT_EQ(wyqiBGRToLab_8u16u_C3R(bw, 6, l16, 12, {2, 1}), StatusOk);
  const Wyq16u want16[6] = {0, 32640, 32640, 65535, 32640, 32639};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l16[i], want16[i]) << i;
  // 16u to 8u with the rounding term of the 8u inverse: Lab white comes back as white (254, 255, 254
  // without it), and so Lab black as (1, 1, 1) like the 8u inverse's black (0, 0, 0 without it).
  const Wyq16u in16[6] = {0, 32640, 32640, 65535, 32640, 32640};
  Wyq8u o8[6];
  ASSERT_EQ(wyqiLabToBGR_16u8u_C3R(in16, 12, o8, 6, {2, 1}), StatusOk);
  const Wyq8u want8[6] = {1, 1, 1, 255, 255, 255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(o8[i], want8[i]) << i;
  // 32f: (2, 2, 2) is limited to white; (-1, -1, -1) is not limited; the threshold takes the linear segment.
  const float px[9] = {2, 2, 2, -1, -1, -1, 0.008856f / 0.212671f, 0, 0};
  float o[9];
  ASSERT_EQ(wyqiRGBToLab_32f_C3R(px, 36, o, 36, {3, 1}), StatusOk);
  EXPECT_EQ(o[0], 100.0f);
  EXPECT_EQ(o[1], 0.0f);
  EXPECT_EQ(o[2], 0.0f);
  EXPECT_NEAR(o[3], -903.3f, 1e-3);
  EXPECT_EQ(o[4], 0.0f);
  EXPECT_EQ(o[5], 0.0f);
  float want[3];
  fwd32<0>(px + 6, want);
  EXPECT_EQ(0, std::memcmp(o + 6, want, 12));
  // 32f inverse: (0, 0, 0) gives about 0.002624; out of gamut (50, 100, -100) about (0.4543, -0.0181, 1.3926).
  const float lb[6] = {0, 0, 0, 50, 100, -100};
  ASSERT_EQ(wyqiLabToRGB_32f_C3R(lb, 24, o, 24, {2, 1}), StatusOk);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(o[i], 0.002624f, 2e-5);
  EXPECT_NEAR(o[3], 0.4543f, 1e-3);
  EXPECT_NEAR(o[4], -0.0181f, 1e-3);
  EXPECT_NEAR(o[5], 1.3926f, 1e-3);
  const float nan3[3] = {NAN, 0, 0};
  ASSERT_EQ(wyqiRGBToLab_32f_C3R(nan3, 12, o, 12, {1, 1}), StatusOk);
  EXPECT_TRUE(std::isnan(o[0]) && std::isnan(o[1]));
}

// Planar forms, one step per plane, against the packed references (32f) and double evaluations (64f).
template <class T>
void planarCase(bool forward) {
  // Every width 1 … 33 (each tail after none, one and two blocks of lanes) and a long row.
  std::vector<int> widths;
  for (int w = 1; w <= 33; ++w) widths.push_back(w);
  widths.push_back(1921);
  for (int w : widths) {
    const int h = 3;
    const intptr_t ss[3] = {intptr_t((w + 1) * sizeof(T)), intptr_t((w + 4) * sizeof(T)), intptr_t(w * sizeof(T))};
    const intptr_t ds[3] = {intptr_t((w + 2) * sizeof(T)), intptr_t(w * sizeof(T)), intptr_t((w + 7) * sizeof(T))};
    std::vector<std::vector<T>> sp(3), dp(3);
    for (int k = 0; k < 3; ++k) {
      sp[k].resize(size_t(ss[k] / sizeof(T)) * h);
      dp[k].assign(size_t(ds[k] / sizeof(T)) * h, T(-7));
      if (forward) {
        fillColor(sp[k].data(), sp[k].size(), 10 * w + k);
      } else {
        Rng r(w * 3 + k);
        for (T& v : sp[k]) v = T(k == 0 ? r.unit() * 100 : r.unit() * 200 - 100);
      }
    }
    const T* s3[3] = {sp[0].data(), sp[1].data(), sp[2].data()};
    T* d3[3] = {dp[0].data(), dp[1].data(), dp[2].data()};
    StatusCode st;
    if constexpr (sizeof(T) == 4) {
      const int32_t s32[3] = {int32_t(ss[0]), int32_t(ss[1]), int32_t(ss[2])}, d32[3] = {int32_t(ds[0]), int32_t(ds[1]), int32_t(ds[2])};
      st = forward ? wyqiRGBToLab_32f_P3R(s3, s32, d3, d32, {w, h}) : wyqiLabToRGB_32f_P3R(s3, s32, d3, d32, {w, h});
    } else {
      st = forward ? wyqiRGBToLab_64f_P3R_L(s3, ss, d3, ds, {w, h}) : wyqiLabToRGB_64f_P3R_L(s3, ss, d3, ds, {w, h});
    }
    ASSERT_EQ(st, StatusOk);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w; ++i) {
        T in[3], got[3];
        for (int k = 0; k < 3; ++k) in[k] = sp[k][size_t(y) * (ss[k] / sizeof(T)) + i], got[k] = dp[k][size_t(y) * (ds[k] / sizeof(T)) + i];
        if constexpr (sizeof(T) == 4) {
          T want[3];
          (forward ? fwd32<0> : inv32<0>)(in, want);
          ASSERT_EQ(0, std::memcmp(want, got, sizeof want)) << "width " << w << " pixel " << i;
        } else {
          double want[3];
          if (forward) {
            double t[3];
            const double c[3][3] = {{0.412453, 0.35758, 0.180423}, {0.212671, 0.71516, 0.072169}, {0.019334, 0.119193, 0.950227}};
            for (int k = 0; k < 3; ++k) t[k] = (c[k][2] * in[2] + c[k][1] * in[1]) + c[k][0] * in[0];
            t[0] /= 0.950456023, t[2] /= 1.08875394;
            double fv[3];
            for (int k = 0; k < 3; ++k) t[k] = std::min(t[k], 1.0), fv[k] = t[k] > 0.008856 ? std::cbrt(t[k]) : 7.787 * t[k] + 16.0 / 116;
            want[0] = t[1] > 0.008856 ? 116 * fv[1] - 16 : 903.3 * t[1];
            want[1] = (fv[0] - fv[1]) * 500, want[2] = (fv[1] - fv[2]) * 200;
          } else {
            const double fy = (in[0] + 16) / 116, fx = in[1] / 500 + fy, fz = fy - in[2] / 200;
            const double x = ((double(0.950456f) * fx) * fx) * fx, yy = (fy * fy) * fy, z = ((double(1.08875394f) * fz) * fz) * fz;
            for (int k = 0; k < 3; ++k) want[k] = (double(kInv[k][0]) * x + double(kInv[k][1]) * yy) + double(kInv[k][2]) * z;
          }
          // The cube root of the test's library may differ from the library's in the last bit.
          for (int k = 0; k < 3; ++k) ASSERT_NEAR(got[k], want[k], 1e-12 * (1 + std::fabs(want[k]))) << "width " << w << " pixel " << i;
        }
      }
  }
}

TEST(ColorLab, Planar) {
  planarCase<float>(true);
  planarCase<float>(false);
  planarCase<double>(true);
  planarCase<double>(false);
}

TEST(ColorLab, Checks) {
  float a[4] = {}, b[4] = {}, c[4] = {};
  const float* sp[3] = {a, b, c};
  float* dp[3] = {a, b, c};
  float* dnull[3] = {a, b, nullptr};
  const int32_t st[3] = {16, 16, 16};
  const intptr_t stl[3] = {16, 16, 16};
  EXPECT_EQ(wyqiRGBToLab_32f_P3R(sp, nullptr, dp, st, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToLab_32f_P3R(sp, st, dp, nullptr, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiRGBToLab_32f_P3R_L(sp, stl, dnull, stl, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiLabToRGB_32f_P3R_L(sp, nullptr, dp, stl, {0, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiLabToRGB_32f_P3R(nullptr, st, dp, st, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiLabToRGB_32f_P3R(sp, st, dp, st, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiRGBToLab_32f_P3R_L(sp, stl, dp, stl, {1, 0}), ErrSize);
  Wyq8u px[3] = {1, 2, 3};
  EXPECT_EQ(wyqiRGBToLab_8u_C3R(nullptr, 3, px, 3, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiLabToBGR_16u8u_C3R(reinterpret_cast<Wyq16u*>(a), 6, nullptr, 3, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiLabToRGB_8u_C3R(px, 3, px, 3, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiLabToRGB_8u_C3R(px, 3, px, 3, {1, 0}), ErrSize);
  EXPECT_TRUE(px[0] == 1 && px[1] == 2 && px[2] == 3);
}

TEST(ColorLab, BuildsAgree) {
  const int w = 33, h = 3;
  std::vector<uint8_t> bytes(size_t(w) * h * 12);
  fillRandom(bytes.data(), bytes.size(), 8);
  std::vector<float> fl(size_t(w) * h * 3), lb(fl.size());
  fillColor(fl.data(), fl.size(), 2);
  fillLab(lb.data(), lb.size(), 3);
  std::vector<double> dl(size_t(w) * h * 3);
  fillColor(dl.data(), dl.size(), 4);
#define WYQ_AGREE(NAME, S, D, SRC)                                                                            \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * 3, [&](decltype(&NAME) f, D* out) {               \
    return f(reinterpret_cast<const S*>(SRC.data()), w * 3 * int(sizeof(S)), out, w * 3 * int(sizeof(D)), {w, h}); \
  }))
  WYQ_AGREE(wyqiRGBToLab_8u_C3R, Wyq8u, Wyq8u, bytes);
  WYQ_AGREE(wyqiBGRToLab_8u_C3R, Wyq8u, Wyq8u, bytes);
  WYQ_AGREE(wyqiBGRToLab_8u16u_C3R, Wyq8u, Wyq16u, bytes);
  WYQ_AGREE(wyqiRGBToLab_32f_C3R, Wyq32f, Wyq32f, fl);
  WYQ_AGREE(wyqiBGRToLab_32f_C3R, Wyq32f, Wyq32f, fl);
  WYQ_AGREE(wyqiLabToRGB_8u_C3R, Wyq8u, Wyq8u, bytes);
  WYQ_AGREE(wyqiLabToBGR_8u_C3R, Wyq8u, Wyq8u, bytes);
  WYQ_AGREE(wyqiLabToBGR_16u8u_C3R, Wyq16u, Wyq8u, bytes);
  WYQ_AGREE(wyqiLabToRGB_32f_C3R, Wyq32f, Wyq32f, lb);
  WYQ_AGREE(wyqiLabToBGR_32f_C3R, Wyq32f, Wyq32f, lb);
#undef WYQ_AGREE
#define WYQ_AGREE_P(NAME, T, SRC, ST, SZ)                                                                     \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * 3, [&](decltype(&NAME) f, T* out) {               \
    const T* s = reinterpret_cast<const T*>(SRC.data());                                                      \
    const T* sp[3] = {s, s + w * h, s + 2 * w * h};                                                           \
    T* dp[3] = {out, out + w * h, out + 2 * w * h};                                                           \
    const ST steps[3] = {ST(w * sizeof(T)), ST(w * sizeof(T)), ST(w * sizeof(T))};                            \
    return f(sp, steps, dp, steps, SZ{w, h});                                                                 \
  }))
  WYQ_AGREE_P(wyqiRGBToLab_32f_P3R, Wyq32f, fl, int32_t, Size2D);
  WYQ_AGREE_P(wyqiLabToRGB_32f_P3R, Wyq32f, lb, int32_t, Size2D);
  WYQ_AGREE_P(wyqiRGBToLab_64f_P3R, Wyq64f, dl, int32_t, Size2D);
  WYQ_AGREE_P(wyqiLabToRGB_64f_P3R, Wyq64f, dl, int32_t, Size2D);
  WYQ_AGREE_P(wyqiRGBToLab_32f_P3R_L, Wyq32f, fl, intptr_t, Size2D_L);
  WYQ_AGREE_P(wyqiLabToRGB_32f_P3R_L, Wyq32f, lb, intptr_t, Size2D_L);
  WYQ_AGREE_P(wyqiRGBToLab_64f_P3R_L, Wyq64f, dl, intptr_t, Size2D_L);
  WYQ_AGREE_P(wyqiLabToRGB_64f_P3R_L, Wyq64f, dl, intptr_t, Size2D_L);
#undef WYQ_AGREE_P
}

}  // namespace
