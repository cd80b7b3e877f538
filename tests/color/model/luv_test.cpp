// CIE LUV against references written from the definitions: the forward by the cube-root table and series
// with the refined reciprocal of the correctly rounded 1/d (32f, 16u, 16s; 16-bit index, L, u and v to
// nearest), by the double power and true divisions (8u); the inverse by true divisions, the long white
// point and the 0.5 offset of the integer types. Every column of a row by the one form; a direct cube
// root from Y = 129/128 on. Region sweeps, all 2^24 inputs of the 8u forms, the worked values, the
// thresholds, round trips, the check order and the agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "color/model/color_sweep.h"
#include "color/model/luv_root_table.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcolor.h"

using namespace wyq::test;
using namespace wyq::test::color;

namespace {

const float kFwd[3][3] = {{0.412453f, 0.35758f, 0.180423f}, {0.212671f, 0.71516f, 0.072169f}, {0.019334f, 0.119193f, 0.950227f}};

float dot(int k, float a, float b, float c) {
  const float p = kFwd[k][0] * a, q = kFwd[k][1] * b, r = kFwd[k][2] * c;
  return (p + q) + r;
}
float root(float y, int i, int terms) {
  const float c = kLuvRoot[i][0], r = kLuvRoot[i][1];
  const float t = (y - (c * c) * c) * r;
  float s = (kLuvSeries[0] * t) + 1;
  float pk = t;
  for (int k = 2; k <= terms; ++k) {
    pk = pk * t;
    if (k % 2 == 0) s = s - kLuvSeries[k - 1] * pk;
    else s = s + kLuvSeries[k - 1] * pk;
  }
  return c * s;
}
float recip(float d) {
  const float r0 = 1.0f / d;
  return (r0 + r0) - (d * r0) * r0;
}

void fwd32(const float* px, float* q, int rpos, bool alpha) {
  const float R = px[rpos], G = px[1], B = px[2 - rpos];
  const float X = dot(0, R, G, B), Y = dot(1, R, G, B), Z = dot(2, R, G, B);
  float L;
  if (Y <= 0.008856f) L = 903.3f * Y;
  else if (Y >= 129.0f / 128 || std::isnan(Y)) L = (float(std::cbrt(double(Y))) * 116) - 16;
  else L = (root(Y, int(Y * (alpha ? 128.0f : 127.998047f)), 8) * 116) - 16;
  float d = ((3 * Z) + (15 * Y)) + X;
  if (d == 0) d = 3;
  const float r1 = recip(d), up = (4 * X) * r1, vp = (9 * Y) * r1;
  q[0] = L;
  q[1] = (up - 0.197839f) * (13 * L);
  q[2] = (13 * L) * (vp - 0.468342f);
}
void fwd8(const Wyq8u* px, Wyq8u* q, int rpos) {
  const float R = px[rpos], G = px[1], B = px[2 - rpos];
  const float X = dot(0, R, G, B) / 255, Y = dot(1, R, G, B) / 255, Z = dot(2, R, G, B) / 255;
  const float L = Y <= 0.008856f ? Y * 903.3f : (float(std::cbrt(double(Y))) * 116) - 16;
  float up = 0, vp = 0;
  if (Y != 0) {
    const float d = ((3 * Z) + X) + (15 * Y);
    up = (4 * X) / d, vp = (9 * Y) / d;
  }
  const float u = (up - 0.197839f) * (13 * L), v = (13 * L) * (vp - 0.468342f);
  q[0] = Wyq8u(int((255 * L) / 100));
  q[1] = Wyq8u(int((((u + 134) * 255) / 354) + 0.5f));
  q[2] = Wyq8u(int((((v + 140) * 255) / 262) + 0.5f));
}
int nearest(float v) {
  const double n = std::nearbyint(double(v));
  return n < 0 ? 0 : n > 65535 ? 65535 : int(n);
}
template <class T>
void fwd16(const T* px, T* q) {
  const int off = std::is_signed_v<T> ? 32768 : 0;
  const float R = float(px[0] + off), G = float(px[1] + off), B = float(px[2] + off);
  const float X = dot(0, R, G, B), Y = dot(1, R, G, B), Z = dot(2, R, G, B);
  const float y = Y * 1.52590219e-5f;
  const float L = Y <= 580.377991f ? 903.3f * y : (root(y, int(std::nearbyint(double(Y))) / 512, 6) * 116) - 16;
  float d = ((3 * Z) + (15 * Y)) + X;
  if (d == 0) d = 3;
  const float r1 = recip(d), up = (4 * X) * r1, vp = (9 * Y) * r1;
  const float u = (up - 0.197839f) * (13 * L), v = (13 * L) * (vp - 0.468342f);
  q[0] = T(nearest(655.349976f * L) - off);
  q[1] = T(nearest((u + 134) * 185.127121f) - off);
  q[2] = T(nearest(((v + 140) * 250.133591f) + 0.5f) - off);
}

// Inverse: decoded L, u, v; scale of Ys; long or short white; guard; whether Z takes X/3 before 5·Ys.
struct InvOut {
  bool black;
  float X, Ys, Z;
};
InvOut inv(float L, float u, float v, float scale, float un, float vn, float guard, bool zx3First) {
  if (!(L >= 9e-5f)) return {true, 0, 0, 0};
  float Y;
  if (L >= 7.99962473f) {
    const float f = (L + 16) / 116;
    Y = (f * f) * f;
  } else {
    Y = L / 903.3f;
  }
  const float Ys = Y * scale, t = 13 * L;
  const float up = (u / t) + un, vp = (v / t) + vn;
  const float dv = std::fabs(vp) < guard ? vp + 9e-5f : vp;
  const float q = Ys / dv, X = (up * 2.25f) * q;
  const float q3 = q * 3, y5 = 5 * Ys, x3 = X / 3;
  const float Z = zx3First ? (q3 - x3) - y5 : (q3 - y5) - x3;
  return {false, X, Ys, Z};
}
template <class F>
int truncSat(F v, int hi) { return v >= hi ? hi : v > 0 ? int(v) : 0; }
double blue(const InvOut& o) { return (double(0.055648f * o.X - 0.204043f * o.Ys) + 0.5) + double(o.Z) * 1.057311; }

void inv32(const float* p, float* q, int rpos) {
  const InvOut o = inv(p[0], p[1], p[2], 1, 0.197839f, 0.468342f, 0x1p-23f, false);
  float c[3] = {0, 0, 0};
  if (!o.black) {
    c[0] = (3.240479f * o.X - 1.53715f * o.Ys) - 0.498535f * o.Z;
    c[1] = (1.875991f * o.Ys + (-0.969256f * o.X)) + 0.041556f * o.Z;
    c[2] = (0.055648f * o.X - 0.204043f * o.Ys) + 1.057311f * o.Z;
    for (float& v : c) v = std::isnan(v) ? v : v < 0 ? 0 : v > 1 ? 1 : v;
  }
  q[rpos] = c[0], q[1] = c[1], q[2 - rpos] = c[2];
}
void inv8(const Wyq8u* p, Wyq8u* q, int rpos) {
  const InvOut o = inv((float(p[0]) * 100) / 255, ((float(p[1]) * 354) / 255) - 134, ((float(p[2]) * 262) / 255) - 140,
                       255, 0.197839409f, 0.468342215f, 0x1p-23f, true);
  int c[3] = {0, 0, 0};
  if (!o.black) {
    c[0] = truncSat(((3.240479f * o.X + 0.5f) - 1.53715f * o.Ys) - 0.498535f * o.Z, 255);
    c[1] = truncSat(((-0.969256f * o.X + 0.5f) + 1.875991f * o.Ys) + 0.041556f * o.Z, 255);
    c[2] = truncSat(blue(o), 255);
  }
  q[rpos] = Wyq8u(c[0]), q[1] = Wyq8u(c[1]), q[2 - rpos] = Wyq8u(c[2]);
}
template <class T>
void inv16(const T* p, T* q) {
  const int off = std::is_signed_v<T> ? 32768 : 0;
  const InvOut o = inv((float(p[0] + off) * 100) / 65535, ((float(p[1] + off) * 354) / 65535) - 134,
                       ((float(p[2] + off) * 262) / 65535) - 140, 65535, 0.197839409f, 0.468342215f, 1.1920929e-5f, false);
  int c[3] = {0, 0, 0};
  if (!o.black) {
    c[0] = truncSat(((0.5f - 1.53715f * o.Ys) + 3.240479f * o.X) - 0.498535f * o.Z, 65535);
    c[1] = truncSat(((1.875991f * o.Ys + 0.5f) + (-0.969256f * o.X)) + 0.041556f * o.Z, 65535);
    c[2] = truncSat(blue(o), 65535);
  }
  for (int k = 0; k < 3; ++k) q[k] = T(c[k] - off);
}

// Float sources: [-0.25, 1.25) with Y past 129/128 included; LUV sources: L in [-1, 110), u and v in [-140, 140).
void fillLuv(float* p, size_t n, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) p[i] = i % 3 == 0 ? float(r.unit() * 111 - 1) : float(r.unit() * 280 - 140);
}

#define WYQ_LUV_SWEEP(NAME, T, CH, FILL, REF)                                                              \
  sweep<T, T>(#NAME, CH, CH, FILL, REF,                                                                    \
              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })

// The 8u forms convert blocks of pixels in vector lanes and the rest of a row pixel by pixel: every row
// length, with black and dark pixels among random ones (forward: the linear branch, Y = 0; inverse:
// L codes 0 … 3, black and the linear branch).
void fillDark(Wyq8u* p, size_t n, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) p[i] = r.unit() < 0.5 ? Wyq8u(r.next() % 4) : Wyq8u(r.next());
}
TEST(ColorLUV, EveryRowLength8u) {
#define WYQ_LUV_LENGTHS(NAME, CH, REF, RPOS)                                                                  \
  sweepLengths<Wyq8u, Wyq8u>(                                                                               \
      #NAME, CH, CH, fillDark, [](const Wyq8u* p, Wyq8u* q) { REF(p, q, RPOS); },                           \
      [](const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_LUV_LENGTHS(wyqiRGBToLUV_8u_C3R, 3, fwd8, 0);
  WYQ_LUV_LENGTHS(wyqiRGBToLUV_8u_AC4R, 4, fwd8, 0);
  WYQ_LUV_LENGTHS(wyqiBGRToLUV_8u_C3R, 3, fwd8, 2);
  WYQ_LUV_LENGTHS(wyqiLUVToRGB_8u_C3R, 3, inv8, 0);
  WYQ_LUV_LENGTHS(wyqiLUVToRGB_8u_AC4R, 4, inv8, 0);
  WYQ_LUV_LENGTHS(wyqiLUVToBGR_8u_C3R, 3, inv8, 2);
#undef WYQ_LUV_LENGTHS
}

// The three-channel 8u forward forms in batches of blocks (sweepLongRows).
TEST(ColorLUV, ForwardLongRows8u) {
#define WYQ_LUV_LONG(NAME, RPOS)                                                                              \
  sweepLongRows<Wyq8u>(#NAME, fillDark, [](const Wyq8u* p, Wyq8u* q) { fwd8(p, q, RPOS); },                 \
                       [](const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_LUV_LONG(wyqiRGBToLUV_8u_C3R, 0);
  WYQ_LUV_LONG(wyqiBGRToLUV_8u_C3R, 2);
#undef WYQ_LUV_LONG
}

// The 32f inverse likewise: lightness at its thresholds (9e-5, 7.99962473), NaN and zero, and v that puts
// v' at or next to 0 (the guard), among random pixels.
void fillLuvEdgy(float* p, size_t n, uint64_t seed) {
  static const float edgeL[] = {std::nanf(""), 0.0f, -1.0f, std::nextafter(9e-5f, 0.0f), 9e-5f, 7.99962473f,
                                std::nextafter(7.99962473f, 0.0f), 50.0f};
  fillLuv(p, n, seed);
  Rng r(seed ^ 0x77);
  for (size_t i = 0; i + 2 < n; i += 3) {
    if (r.unit() < 0.3) p[i] = edgeL[r.next() % 8];
    if (r.unit() < 0.3) p[i + 2] = -0.468342f * (13.0f * p[i]) + (r.unit() < 0.5 ? 0.0f : 1e-6f);
  }
}
// The 32f forward likewise: grays at Y's thresholds (0.008856, 129/128 and their neighbours), NaN, zero,
// negative values and values far past 1 (both sides of Y = 64, where the vector lanes' root hands over to
// the double power, and infinity) among random pixels.
void fillRgbEdgy(float* p, size_t n, uint64_t seed) {
  static const float edge[] = {std::nanf(""), 0.0f, -0.3f, 0.008856f, std::nextafter(0.008856f, 1.0f),
                               129.0f / 128.0f, std::nextafter(129.0f / 128.0f, 0.0f), 1.0f, 40.0f,
                               63.99f, 64.01f, 3.0e5f, INFINITY};
  constexpr unsigned kEdges = sizeof edge / sizeof edge[0];
  fillColor(p, n, seed);
  Rng r(seed ^ 0x99);
  for (size_t i = 0; i + 2 < n; i += 3)
    if (r.unit() < 0.4) p[i] = p[i + 1] = p[i + 2] = edge[r.next() % kEdges];
}
// Bright sources, 1.01 … 63.9 (Y within 129/128 … 64, where a whole register of lanes takes the quotient
// root alone), with now and then a grey on the table's end, on the linear branch, at or past 64 or NaN, so
// that registers of every lane past the table meet registers of mixed lanes.
void fillBright(float* p, size_t n, uint64_t seed) {
  static const float edge[] = {0.5f, 0.001f, 129.0f / 128.0f, std::nextafter(129.0f / 128.0f, 0.0f), 64.0f,
                               std::nextafter(64.0f, 65.0f), 100.0f, std::nanf("")};
  constexpr unsigned kEdges = sizeof edge / sizeof edge[0];
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) p[i] = float(1.01 + 62.9 * r.unit());
  for (size_t i = 0; i + 2 < n; i += 3)
    if (r.unit() < 0.03) p[i] = p[i + 1] = p[i + 2] = edge[r.next() % kEdges];
}
TEST(ColorLUV, ForwardEveryRowLength32f) {
#define WYQ_LUV_LENGTHS(NAME, CH, RPOS, ALPHA)                                                                \
  for (auto fill : {fillRgbEdgy, fillBright})                                                               \
    sweepLengths<Wyq32f, Wyq32f>(                                                                           \
        #NAME, CH, CH, fill, [](const float* p, float* q) { fwd32(p, q, RPOS, ALPHA); },                    \
        [](const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_LUV_LENGTHS(wyqiRGBToLUV_32f_C3R, 3, 0, false);
  WYQ_LUV_LENGTHS(wyqiRGBToLUV_32f_AC4R, 4, 0, true);
  WYQ_LUV_LENGTHS(wyqiBGRToLUV_32f_C3R, 3, 2, false);
#undef WYQ_LUV_LENGTHS
}

TEST(ColorLUV, InverseEveryRowLength32f) {
#define WYQ_LUV_LENGTHS(NAME, CH, RPOS)                                                                       \
  sweepLengths<Wyq32f, Wyq32f>(                                                                             \
      #NAME, CH, CH, fillLuvEdgy, [](const float* p, float* q) { inv32(p, q, RPOS); },                      \
      [](const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_LUV_LENGTHS(wyqiLUVToRGB_32f_C3R, 3, 0);
  WYQ_LUV_LENGTHS(wyqiLUVToRGB_32f_AC4R, 4, 0);
  WYQ_LUV_LENGTHS(wyqiLUVToBGR_32f_C3R, 3, 2);
#undef WYQ_LUV_LENGTHS
}

// Every row length in every rounding mode against the single-pixel call: the inverse subtracts products
// and quotients by constants, whose negation a compiler may fold into the constant in one form only; the
// forward rows' cube roots past the table, whose forms agree to nearest only, meet Y that are cubes of
// singles.
template <int Ch>
void fillCubes(float* p, size_t n, uint64_t seed) { fillCubeLightness<Ch>(p, n, seed, 129.0f / 128.0f, 64.0f); }
TEST(ColorLUV, RowsAsPixelsEveryMode) {
#define WYQ_LUV_MODES(NAME, T, CH, FILL)                                                                      \
  sweepLengthsEveryMode<T, T>(#NAME, CH, CH, FILL,                                                          \
                              [](const T* s, int32_t ss, T* d, int32_t ds, Size2D r) { return NAME(s, ss, d, ds, r); })
  WYQ_LUV_MODES(wyqiLUVToRGB_32f_C3R, Wyq32f, 3, fillLuvEdgy);
  WYQ_LUV_MODES(wyqiLUVToRGB_32f_AC4R, Wyq32f, 4, fillLuvEdgy);
  WYQ_LUV_MODES(wyqiLUVToBGR_32f_C3R, Wyq32f, 3, fillLuvEdgy);
  WYQ_LUV_MODES(wyqiRGBToLUV_32f_C3R, Wyq32f, 3, fillRgbEdgy);
  WYQ_LUV_MODES(wyqiRGBToLUV_32f_AC4R, Wyq32f, 4, fillRgbEdgy);
  WYQ_LUV_MODES(wyqiRGBToLUV_32f_C3R, Wyq32f, 3, fillCubes<3>);
  WYQ_LUV_MODES(wyqiRGBToLUV_32f_AC4R, Wyq32f, 4, fillCubes<4>);
  WYQ_LUV_MODES(wyqiBGRToLUV_32f_C3R, Wyq32f, 3, fillCubes<3>);
  WYQ_LUV_MODES(wyqiRGBToLUV_32f_C3R, Wyq32f, 3, fillBright);
  WYQ_LUV_MODES(wyqiRGBToLUV_32f_AC4R, Wyq32f, 4, fillBright);
  WYQ_LUV_MODES(wyqiLUVToRGB_8u_C3R, Wyq8u, 3, fillColor<Wyq8u>);
  WYQ_LUV_MODES(wyqiLUVToRGB_8u_AC4R, Wyq8u, 4, fillColor<Wyq8u>);
#undef WYQ_LUV_MODES
}

// The 32f forms in batches of blocks (sweepLongRows; the inverse through the same sweep),
// with one or two channels of a pixel NaN of either sign or with a payload, or infinite, among the edge
// values. Which outputs are NaN is part of the result, but not their sign or payload, which follow the
// operand order the compiler chose: both sides' NaNs are compared as one quiet NaN.
// Channels 0 … 2 of Ch-channel pixels.
template <int Ch>
void oneNaN(float* p, int32_t step, Size2D r) {
  for (int32_t y = 0; y < r.height; ++y) {
    float* row = reinterpret_cast<float*>(reinterpret_cast<char*>(p) + intptr_t(y) * step);
    for (int32_t i = 0; i < r.width; ++i)
      for (int k = 0; k < 3; ++k)
        if (std::isnan(row[Ch * i + k])) row[Ch * i + k] = NAN;
  }
}
template <void (*Fill)(float*, size_t, uint64_t)>
void fillNaNs(float* p, size_t n, uint64_t seed) {
  static const float odd[] = {-NAN, std::nanf("0x2a"), -std::nanf("0x155"), INFINITY, -INFINITY};
  Fill(p, n, seed);
  Rng r(seed ^ 0x3c);
  for (size_t i = 0; i + 2 < n; i += 3)
    if (r.unit() < 0.2) {
      p[i + r.next() % 3] = odd[r.next() % 5];
      if (r.unit() < 0.5) p[i + r.next() % 3] = odd[r.next() % 5];
    }
}
TEST(ColorLUV, LongRows32f) {
#define WYQ_LUV_LONG(NAME, CH, FILL, REF)                                                                     \
  {                                                                                                         \
    auto ref = [](const float* p, float* q) {                                                               \
      REF;                                                                                                  \
      oneNaN<CH>(q, 0, {1, 1});                                                                             \
    };                                                                                                      \
    auto call = [](const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {                          \
      const StatusCode st = NAME(s, ss, d, ds, r);                                                          \
      oneNaN<CH>(d, ds, r);                                                                                 \
      return st;                                                                                            \
    };                                                                                                      \
    sweepLongRows<Wyq32f, CH>(#NAME, fillNaNs<FILL>, ref, call);                                            \
  }
  WYQ_LUV_LONG(wyqiRGBToLUV_32f_C3R, 3, fillRgbEdgy, fwd32(p, q, 0, false));
  WYQ_LUV_LONG(wyqiBGRToLUV_32f_C3R, 3, fillRgbEdgy, fwd32(p, q, 2, false));
  WYQ_LUV_LONG(wyqiRGBToLUV_32f_AC4R, 4, fillRgbEdgy, fwd32(p, q, 0, true));
  WYQ_LUV_LONG(wyqiLUVToRGB_32f_C3R, 3, fillLuvEdgy, inv32(p, q, 0));
  WYQ_LUV_LONG(wyqiLUVToBGR_32f_C3R, 3, fillLuvEdgy, inv32(p, q, 2));
  WYQ_LUV_LONG(wyqiLUVToRGB_32f_AC4R, 4, fillLuvEdgy, inv32(p, q, 0));
#undef WYQ_LUV_LONG
}

TEST(ColorLUV, Regions) {
  WYQ_LUV_SWEEP(wyqiRGBToLUV_8u_C3R, Wyq8u, 3, fillColor<Wyq8u>, [](const Wyq8u* p, Wyq8u* q) { fwd8(p, q, 0); });
  WYQ_LUV_SWEEP(wyqiRGBToLUV_8u_AC4R, Wyq8u, 4, fillColor<Wyq8u>, [](const Wyq8u* p, Wyq8u* q) { fwd8(p, q, 0); });
  WYQ_LUV_SWEEP(wyqiBGRToLUV_8u_C3R, Wyq8u, 3, fillColor<Wyq8u>, [](const Wyq8u* p, Wyq8u* q) { fwd8(p, q, 2); });
  WYQ_LUV_SWEEP(wyqiRGBToLUV_16u_C3R, Wyq16u, 3, fillColor<Wyq16u>, fwd16<Wyq16u>);
  WYQ_LUV_SWEEP(wyqiRGBToLUV_16u_AC4R, Wyq16u, 4, fillColor<Wyq16u>, fwd16<Wyq16u>);
  WYQ_LUV_SWEEP(wyqiRGBToLUV_16s_C3R, Wyq16s, 3, fillColor<Wyq16s>, fwd16<Wyq16s>);
  WYQ_LUV_SWEEP(wyqiRGBToLUV_16s_AC4R, Wyq16s, 4, fillColor<Wyq16s>, fwd16<Wyq16s>);
  WYQ_LUV_SWEEP(wyqiRGBToLUV_32f_C3R, Wyq32f, 3, fillColor<Wyq32f>, [](const float* p, float* q) { fwd32(p, q, 0, false); });
  WYQ_LUV_SWEEP(wyqiRGBToLUV_32f_AC4R, Wyq32f, 4, fillColor<Wyq32f>, [](const float* p, float* q) { fwd32(p, q, 0, true); });
  WYQ_LUV_SWEEP(wyqiBGRToLUV_32f_C3R, Wyq32f, 3, fillColor<Wyq32f>, [](const float* p, float* q) { fwd32(p, q, 2, false); });
  WYQ_LUV_SWEEP(wyqiRGBToLUV_32f_C3R, Wyq32f, 3, fillBright, [](const float* p, float* q) { fwd32(p, q, 0, false); });
  WYQ_LUV_SWEEP(wyqiRGBToLUV_32f_AC4R, Wyq32f, 4, fillBright, [](const float* p, float* q) { fwd32(p, q, 0, true); });
  WYQ_LUV_SWEEP(wyqiLUVToRGB_8u_C3R, Wyq8u, 3, fillColor<Wyq8u>, [](const Wyq8u* p, Wyq8u* q) { inv8(p, q, 0); });
  WYQ_LUV_SWEEP(wyqiLUVToRGB_8u_AC4R, Wyq8u, 4, fillColor<Wyq8u>, [](const Wyq8u* p, Wyq8u* q) { inv8(p, q, 0); });
  WYQ_LUV_SWEEP(wyqiLUVToBGR_8u_C3R, Wyq8u, 3, fillColor<Wyq8u>, [](const Wyq8u* p, Wyq8u* q) { inv8(p, q, 2); });
  WYQ_LUV_SWEEP(wyqiLUVToRGB_16u_C3R, Wyq16u, 3, fillColor<Wyq16u>, inv16<Wyq16u>);
  WYQ_LUV_SWEEP(wyqiLUVToRGB_16u_AC4R, Wyq16u, 4, fillColor<Wyq16u>, inv16<Wyq16u>);
  WYQ_LUV_SWEEP(wyqiLUVToRGB_16s_C3R, Wyq16s, 3, fillColor<Wyq16s>, inv16<Wyq16s>);
  WYQ_LUV_SWEEP(wyqiLUVToRGB_16s_AC4R, Wyq16s, 4, fillColor<Wyq16s>, inv16<Wyq16s>);
  WYQ_LUV_SWEEP(wyqiLUVToRGB_32f_C3R, Wyq32f, 3, fillLuv, [](const float* p, float* q) { inv32(p, q, 0); });
  WYQ_LUV_SWEEP(wyqiLUVToRGB_32f_AC4R, Wyq32f, 4, fillLuv, [](const float* p, float* q) { inv32(p, q, 0); });
  WYQ_LUV_SWEEP(wyqiLUVToBGR_32f_C3R, Wyq32f, 3, fillLuv, [](const float* p, float* q) { inv32(p, q, 2); });
}

// The float forward reference against a double evaluation of the definition (exact cube root and
// division): L within 2e-4, u and v within 2e-3 for sources in [0, 1] away from black.
TEST(ColorLUV, FloatReferenceWithinDoubleBound) {
  Rng r(6);
  for (int i = 0; i < 100000; ++i) {
    const float p[3] = {float(r.unit() * 0.99 + 0.01), float(r.unit() * 0.99 + 0.01), float(r.unit() * 0.99 + 0.01)};
    float q[3];
    fwd32(p, q, 0, false);
    double t[3];
    for (int k = 0; k < 3; ++k) t[k] = double(kFwd[k][0]) * p[0] + double(kFwd[k][1]) * p[1] + double(kFwd[k][2]) * p[2];
    const double L = t[1] <= 0.008856 ? 903.3 * t[1] : 116 * std::cbrt(t[1]) - 16;
    const double d = t[0] + 15 * t[1] + 3 * t[2];
    ASSERT_NEAR(q[0], L, 2e-4);
    ASSERT_NEAR(q[1], 13 * L * (4 * t[0] / d - double(0.197839f)), 2e-3);
    ASSERT_NEAR(q[2], 13 * L * (9 * t[1] / d - double(0.468342f)), 2e-3);
  }
}

// All 2^24 inputs of the 8u forms in one 4096 × 4096 image per layout; the alpha bytes stay. Then the
// round trip: forward then inverse within 14 of every colour except the darkest, whose L code 0 or 1
// returns as black (the largest difference measured over the colours with an L code of 2 or more).
TEST(ColorLUV, AllInputs8u) {
  const int n = 4096;
  for (int ch : {3, 4}) {
    std::vector<Wyq8u> src(size_t(n) * n * ch), fwd(src.size(), 0x5A), fwdB, back(src.size(), 0x5A), backB;
    for (uint32_t c = 0; c < (1u << 24); ++c) {
      src[size_t(c) * ch] = Wyq8u(c >> 16), src[size_t(c) * ch + 1] = Wyq8u(c >> 8), src[size_t(c) * ch + 2] = Wyq8u(c);
      if (ch == 4) src[size_t(c) * 4 + 3] = Wyq8u(c);
    }
    ASSERT_EQ((ch == 3 ? wyqiRGBToLUV_8u_C3R : wyqiRGBToLUV_8u_AC4R)(src.data(), n * ch, fwd.data(), n * ch, {n, n}), StatusOk);
    ASSERT_EQ((ch == 3 ? wyqiLUVToRGB_8u_C3R : wyqiLUVToRGB_8u_AC4R)(src.data(), n * ch, back.data(), n * ch, {n, n}), StatusOk);
    if (ch == 3) {
      fwdB.resize(src.size()), backB.resize(src.size());
      ASSERT_EQ(wyqiBGRToLUV_8u_C3R(src.data(), n * 3, fwdB.data(), n * 3, {n, n}), StatusOk);
      ASSERT_EQ(wyqiLUVToBGR_8u_C3R(src.data(), n * 3, backB.data(), n * 3, {n, n}), StatusOk);
    }
    for (uint32_t c = 0; c < (1u << 24); ++c) {
      const Wyq8u* p = &src[size_t(c) * ch];
      const size_t sw = size_t(((c & 255) << 16) | (c & 0xFF00) | (c >> 16)) * ch;
      Wyq8u want[3];
      fwd8(p, want, 0);
      ASSERT_EQ(0, std::memcmp(want, &fwd[size_t(c) * ch], 3)) << "forward input " << std::hex << c << " channels " << ch;
      if (ch == 3) ASSERT_EQ(0, std::memcmp(want, &fwdB[sw], 3)) << "BGR forward input " << std::hex << c;
      inv8(p, want, 0);
      ASSERT_EQ(0, std::memcmp(want, &back[size_t(c) * ch], 3)) << "inverse input " << std::hex << c << " channels " << ch;
      if (ch == 3)
        ASSERT_TRUE(want[0] == backB[size_t(c) * 3 + 2] && want[1] == backB[size_t(c) * 3 + 1] && want[2] == backB[size_t(c) * 3])
            << "BGR inverse input " << std::hex << c;
      if (ch == 4) ASSERT_TRUE(fwd[size_t(c) * 4 + 3] == 0x5A && back[size_t(c) * 4 + 3] == 0x5A);
    }
    if (ch == 3) {
      ASSERT_EQ(wyqiLUVToRGB_8u_C3R(fwd.data(), n * 3, back.data(), n * 3, {n, n}), StatusOk);
      int worst = 0;
      for (uint32_t c = 0; c < (1u << 24); ++c) {
        if (fwd[size_t(c) * 3] < 2) continue;
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(src[size_t(c) * 3 + k]) - int(back[size_t(c) * 3 + k])));
      }
      EXPECT_LE(worst, 14);
    }
  }
}

TEST(ColorLUV, WorkedValues8u) {
  const struct {
    Wyq8u rgb[3], luv[3], back[3];
  } cases[] = {{{0, 0, 0}, {0, 97, 136}, {0, 0, 0}},       {{255, 255, 255}, {255, 97, 136}, {255, 254, 255}},
               {{255, 0, 0}, {135, 223, 173}, {253, 0, 0}}, {{0, 255, 0}, {223, 37, 241}, {1, 253, 0}},
               {{0, 0, 255}, {82, 90, 9}, {0, 0, 255}},     {{2, 2, 2}, {18, 97, 136}, {2, 2, 2}},
               {{3, 3, 3}, {26, 97, 136}, {3, 3, 3}}};
  for (const auto& k : cases) {
    Wyq8u o[3];
    ASSERT_EQ(wyqiRGBToLUV_8u_C3R(k.rgb, 3, o, 3, {1, 1}), StatusOk);
    EXPECT_EQ(0, std::memcmp(o, k.luv, 3)) << int(k.rgb[0]) << "," << int(k.rgb[1]) << "," << int(k.rgb[2]) << ": " << int(o[0]) << " " << int(o[1]) << " " << int(o[2]);
    ASSERT_EQ(wyqiLUVToRGB_8u_C3R(k.luv, 3, o, 3, {1, 1}), StatusOk);
    if (k.rgb[0] != 2 && k.rgb[0] != 3) EXPECT_EQ(0, std::memcmp(o, k.back, 3)) << int(o[0]) << " " << int(o[1]) << " " << int(o[2]);
  }
  // An L code of 0 is black for every chroma; an L code of 1 with neutral chroma too.
  const Wyq8u dark[9] = {0, 0, 255, 0, 255, 0, 1, 97, 136};
  Wyq8u o[9];
  ASSERT_EQ(wyqiLUVToRGB_8u_C3R(dark, 9, o, 9, {3, 1}), StatusOk);
  for (Wyq8u v : o) EXPECT_EQ(v, 0);
}

// 16-bit values of the per-pixel form, in every column (the values a four-pixel group would give, e.g.
// white L = 65534 and grey 581 L = 5249, are replaced by the per-pixel ones).
TEST(ColorLUV, WorkedValues16) {
  std::vector<Wyq16u> px, want;
  auto add = [&](std::initializer_list<int> in, std::initializer_list<int> out) {
    px.insert(px.end(), in.begin(), in.end());
    want.insert(want.end(), out.begin(), out.end());
  };
  add({0, 0, 0}, {0, 24807, 35019});
  add({65535, 65535, 65535}, {65535, 24807, 35019});
  add({65535, 0, 0}, {34891, 57207, 44462});
  add({580, 580, 580}, {5239, 24807, 35019});
  add({581, 581, 581}, {5250, 24807, 35019});
  for (int w : {5, 9}) {
    std::vector<Wyq16u> row, out;
    for (int i = 0; i < w; ++i) row.insert(row.end(), px.begin() + 3 * (i % 5), px.begin() + 3 * (i % 5) + 3);
    out.resize(row.size());
    ASSERT_EQ(wyqiRGBToLUV_16u_C3R(row.data(), w * 6, out.data(), w * 6, {w, 1}), StatusOk);
    for (int i = 0; i < w; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(out[3 * i + k], want[3 * (i % 5) + k]) << "pixel " << i << " channel " << k;
    std::vector<Wyq16u> row4(size_t(w) * 4, 777), out4(size_t(w) * 4, 4321);
    for (int i = 0; i < w; ++i) std::memcpy(&row4[4 * i], &row[3 * i], 6);
    ASSERT_EQ(wyqiRGBToLUV_16u_AC4R(row4.data(), w * 8, out4.data(), w * 8, {w, 1}), StatusOk);
    for (int i = 0; i < w; ++i) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(out4[4 * i + k], want[3 * (i % 5) + k]) << "AC4 pixel " << i << " channel " << k;
      EXPECT_EQ(out4[4 * i + 3], 4321);
    }
  }
  const Wyq16s s[6] = {-32768, -32768, -32768, 32767, 32767, 32767};
  Wyq16s o[6];
  ASSERT_EQ(wyqiRGBToLUV_16s_C3R(s, 12, o, 12, {2, 1}), StatusOk);
  const Wyq16s ws[6] = {-32768, -7961, 2251, 32767, -7961, 2251};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(o[i], ws[i]) << i;
  // Inverse: black and white codes.
  const Wyq16u l16[6] = {0, 24807, 35019, 65535, 24807, 35019};
  Wyq16u r16[6];
  ASSERT_EQ(wyqiLUVToRGB_16u_C3R(l16, 12, r16, 12, {2, 1}), StatusOk);
  const Wyq16u wr[6] = {0, 0, 0, 65535, 65535, 65534};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r16[i], wr[i]) << i;
  const Wyq16s lb[3] = {-32768, -7961, 2251};
  ASSERT_EQ(wyqiLUVToRGB_16s_C3R(lb, 6, o, 6, {1, 1}), StatusOk);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o[i], -32768);
}

TEST(ColorLUV, WorkedValues32f) {
  // Black, white, red, a grey past the threshold, Y at the threshold, Y past 129/128, a negative Y, NaN.
  const float thr = 0.008856f / (0.212671f + 0.71516f + 0.072169f);
  const float px[] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0.0089f, 0.0089f, 0.0089f, thr, thr, thr, 1.5f, 1.5f, 1.5f, -0.5f, -0.5f, -0.5f, NAN, 0, 0};
  const int w = int(sizeof px / sizeof px[0] / 3);
  for (bool alpha : {false, true}) {
    std::vector<float> s(size_t(w) * 4), o(size_t(w) * 4, 9.0f);
    const int ch = alpha ? 4 : 3;
    for (int i = 0; i < w; ++i) std::memcpy(&s[size_t(i) * ch], &px[3 * i], 12);
    ASSERT_EQ((alpha ? wyqiRGBToLUV_32f_AC4R : wyqiRGBToLUV_32f_C3R)(s.data(), w * ch * 4, o.data(), w * ch * 4, {w, 1}), StatusOk);
    for (int i = 0; i < w; ++i) {
      float want[3];
      fwd32(&px[3 * i], want, 0, alpha);
      EXPECT_EQ(0, std::memcmp(want, &o[size_t(i) * ch], 12)) << "pixel " << i << " alpha " << alpha;
      if (alpha) EXPECT_EQ(o[size_t(i) * 4 + 3], 9.0f);
    }
    EXPECT_EQ(o[0], 0.0f);
    EXPECT_TRUE(std::signbit(o[1]) && o[1] == 0.0f);
    EXPECT_NEAR(o[ch], 100.0f, 1e-4);
    EXPECT_LT(std::fabs(o[ch + 1]), 1e-3);
    EXPECT_NEAR(o[2 * ch], 53.2406f, 1e-3);
    EXPECT_NEAR(o[2 * ch + 1], 175.015f, 1e-2);
    EXPECT_NEAR(o[2 * ch + 2], 37.7523f, 1e-2);
    EXPECT_NEAR(o[3 * ch], 8.0397f, 1e-3);
    EXPECT_NEAR(o[5 * ch], 116 * std::cbrt(1.5) - 16, 1e-3);
    EXPECT_LT(o[6 * ch], 0.0f);
    EXPECT_TRUE(std::isnan(o[7 * ch]));
  }
  // Inverse.
  const float luv[] = {0, 0, 0, 0.00005f, 50, 50, 100, 0, 0, 50, 0, 0, 100, -134, -140, NAN, 0, 0, 50, NAN, 0};
  const int wi = int(sizeof luv / sizeof luv[0] / 3);
  std::vector<float> o(size_t(wi) * 3);
  ASSERT_EQ(wyqiLUVToRGB_32f_C3R(luv, wi * 12, o.data(), wi * 12, {wi, 1}), StatusOk);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(o[i], 0.0f);
  EXPECT_NEAR(o[6], 0.9999943f, 2e-7);
  EXPECT_EQ(o[7], 1.0f);
  EXPECT_EQ(o[8], 1.0f);
  EXPECT_NEAR(o[9], 0.184185f, 2e-6);
  EXPECT_NEAR(o[10], 0.184187f, 2e-6);
  EXPECT_EQ(o[12], 0.0f);
  EXPECT_EQ(o[13], 1.0f);
  EXPECT_EQ(o[14], 1.0f);
  for (int i = 15; i < 18; ++i) EXPECT_EQ(o[i], 0.0f);
  EXPECT_TRUE(std::isnan(o[18]) && std::isnan(o[19]) && std::isnan(o[20]));
}

// Round trip of 32f: in-gamut colours away from black come back within 2e-4.
TEST(ColorLUV, RoundTrip32f) {
  const int w = 20000;
  std::vector<float> rgb(size_t(w) * 3), luv(rgb.size()), back(rgb.size());
  Rng r(12);
  for (float& v : rgb) v = float(0.05 + 0.9 * r.unit());
  ASSERT_EQ(wyqiRGBToLUV_32f_C3R(rgb.data(), w * 12, luv.data(), w * 12, {w, 1}), StatusOk);
  ASSERT_EQ(wyqiLUVToRGB_32f_C3R(luv.data(), w * 12, back.data(), w * 12, {w, 1}), StatusOk);
  for (size_t i = 0; i < rgb.size(); ++i) ASSERT_NEAR(back[i], rgb[i], 2e-4) << i;
}

// Pointers before sizes; the forward 32f forms take their byte steps exactly, the inverse 32f forms and
// the 16-bit forms lose the remainder.
TEST(ColorLUV, ChecksAndSteps) {
  float f[16];
  for (int i = 0; i < 16; ++i) f[i] = 0.05f * float(i + 1);
  float o[12] = {};
  EXPECT_EQ(wyqiRGBToLUV_32f_C3R(nullptr, 12, o, 12, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiLUVToBGR_32f_C3R(f, 12, nullptr, 12, {1, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiLUVToRGB_16s_AC4R(reinterpret_cast<Wyq16s*>(f), 8, reinterpret_cast<Wyq16s*>(o), 8, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiRGBToLUV_8u_C3R(reinterpret_cast<Wyq8u*>(f), 3, reinterpret_cast<Wyq8u*>(o), 3, {1, 0}), ErrSize);
  for (float v : o) EXPECT_EQ(v, 0.0f);
  // Forward: a source step of 13 bytes puts the second row 13 bytes on; a destination step of 12.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(f);
  float row1[3];
  std::memcpy(row1, bytes + 13, 12);
  ASSERT_EQ(wyqiRGBToLUV_32f_C3R(f, 13, o, 12, {1, 2}), StatusOk);
  float want[3];
  fwd32(row1, want, 0, false);
  EXPECT_EQ(0, std::memcmp(o + 3, want, 12));
  // Inverse: a source step of 13 bytes advances 12.
  const float luv[6] = {50, 10, 10, 60, -10, 20};
  ASSERT_EQ(wyqiLUVToRGB_32f_C3R(luv, 13, o, 15, {1, 2}), StatusOk);
  inv32(luv + 3, want, 0);
  EXPECT_EQ(0, std::memcmp(o + 3, want, 12));
}

TEST(ColorLUV, BuildsAgree) {
  const int w = 35, h = 3;
  std::vector<uint8_t> bytes(size_t(w) * h * 16);
  fillRandom(bytes.data(), bytes.size(), 8);
  std::vector<float> fl(size_t(w) * h * 4), lv(fl.size());
  fillColor(fl.data(), fl.size(), 2);
  fillLuv(lv.data(), lv.size(), 3);
#define WYQ_AGREE(NAME, T, CH, SRC)                                                                          \
  EXPECT_TRUE(buildsAgree("wyqcolor", #NAME, size_t(w) * h * CH, [&](decltype(&NAME) f, T* out) {             \
    return f(reinterpret_cast<const T*>(SRC.data()), w * CH * int(sizeof(T)), out, w * CH * int(sizeof(T)), {w, h}); \
  }))
  WYQ_AGREE(wyqiRGBToLUV_8u_C3R, Wyq8u, 3, bytes);
  WYQ_AGREE(wyqiRGBToLUV_8u_AC4R, Wyq8u, 4, bytes);
  WYQ_AGREE(wyqiBGRToLUV_8u_C3R, Wyq8u, 3, bytes);
  WYQ_AGREE(wyqiRGBToLUV_16u_C3R, Wyq16u, 3, bytes);
  WYQ_AGREE(wyqiRGBToLUV_16u_AC4R, Wyq16u, 4, bytes);
  WYQ_AGREE(wyqiRGBToLUV_16s_C3R, Wyq16s, 3, bytes);
  WYQ_AGREE(wyqiRGBToLUV_16s_AC4R, Wyq16s, 4, bytes);
  WYQ_AGREE(wyqiRGBToLUV_32f_C3R, Wyq32f, 3, fl);
  WYQ_AGREE(wyqiRGBToLUV_32f_AC4R, Wyq32f, 4, fl);
  WYQ_AGREE(wyqiBGRToLUV_32f_C3R, Wyq32f, 3, fl);
  WYQ_AGREE(wyqiLUVToRGB_8u_C3R, Wyq8u, 3, bytes);
  WYQ_AGREE(wyqiLUVToRGB_8u_AC4R, Wyq8u, 4, bytes);
  WYQ_AGREE(wyqiLUVToBGR_8u_C3R, Wyq8u, 3, bytes);
  WYQ_AGREE(wyqiLUVToRGB_16u_C3R, Wyq16u, 3, bytes);
  WYQ_AGREE(wyqiLUVToRGB_16u_AC4R, Wyq16u, 4, bytes);
  WYQ_AGREE(wyqiLUVToRGB_16s_C3R, Wyq16s, 3, bytes);
  WYQ_AGREE(wyqiLUVToRGB_16s_AC4R, Wyq16s, 4, bytes);
  WYQ_AGREE(wyqiLUVToRGB_32f_C3R, Wyq32f, 3, lv);
  WYQ_AGREE(wyqiLUVToRGB_32f_AC4R, Wyq32f, 4, lv);
  WYQ_AGREE(wyqiLUVToBGR_32f_C3R, Wyq32f, 3, lv);
#undef WYQ_AGREE
}

}  // namespace
