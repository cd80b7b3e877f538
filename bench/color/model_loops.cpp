// Colour models, gray and the colour twist against plain loops of the functions' own arithmetic (the
// cases whose other rival, cvtColor or cv::transform, computes another result): each loop is the scalar
// form of the library's definition, single-precision operations in the order written and integer formulas
// exactly, compiled with the build's flags, and checked to the bit before it is timed. The vector unit's
// maximum and minimum are written as they behave: the second operand unless the first is larger (smaller).
#include <cmath>
#include <cstdint>
#include <string>

#include "bench_support.h"
#include "checked_image.h"
#include "color/model/luv_root_table.h"
#include "color/model_bench.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

namespace wyq::bench {
namespace {

inline float maxOf(float a, float b) { return a > b ? a : b; }
inline float minOf(float a, float b) { return a < b ? a : b; }
// Nearest, ties to even (the default mode, in which the bench runs).
inline float nearest(float v) { return std::nearbyint(v); }
inline uint8_t clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
// v limited to [lo, hi] by the maximum, then the minimum, and truncated.
inline float truncLimit(float v, float lo, float hi) {
  return static_cast<float>(static_cast<int32_t>(minOf(maxOf(v, lo), hi)));
}

// ---- luma-chroma 4:4:4 ------------------------------------------------------------------------------

// Studio-range YCbCr (BT.601) and full-range YUV to RGB: Q16 weights with the rounding half in every
// channel, the chroma less 128.
template <int32_t YMul, int32_t YOff, int32_t RV, int32_t GU, int32_t GV, int32_t BU>
[[gnu::noinline]] void plainDecode444(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int32_t l = YMul * (p[3 * x] - YOff), u = p[3 * x + 1] - 128, v = p[3 * x + 2] - 128;
      q[3 * x] = clamp255((l + RV * v + 32768) >> 16);
      q[3 * x + 1] = clamp255((l - GU * u - GV * v + 32768) >> 16);
      q[3 * x + 2] = clamp255((l + BU * u + 32768) >> 16);
    }
  }
}

// RGB to YUV: Y = (c + 2^15) >> 16 of c = 19595 R + 38470 G + 7471 B; U and V from the rounded colour
// differences by 0.492 and 0.877 in Q16, plus 128, held to 0 ... 255.
[[gnu::noinline]] void plainYuv8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int32_t r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const int32_t c = 19595 * r + 38470 * g + 7471 * b;
      const int32_t du = (65536 * b - c + 32768) >> 16, dv = (65536 * r - c + 32768) >> 16;
      q[3 * x] = static_cast<uint8_t>((c + 32768) >> 16);
      q[3 * x + 1] = clamp255(((du * 32244) >> 16) + 128);
      q[3 * x + 2] = clamp255(((dv * 57475) >> 16) + 128);
    }
  }
}

// ---- HSV and HLS of 8u ------------------------------------------------------------------------------

// Forward: products by the correctly rounded 1/max(V, 1) and 1/max(delta, 1), blue before green before red
// at equal maxima, codes rounded to nearest.
[[gnu::noinline]] void plainHsv8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const float v = maxOf(maxOf(r, g), b), m = minOf(minOf(r, g), b), delta = v - m;
      const float sat = nearest(minOf(((1.0f / maxOf(v, 1.0f)) * delta) * 255.0f, 255.0f));
      const float rd = 1.0f / maxOf(delta, 1.0f);
      const float rc = (v - r) * rd, gc = (v - g) * rd, bc = (v - b) * rd;
      const float hue = b == v ? (gc - rc) + 4.0f : g == v ? (rc - bc) + 2.0f : bc - gc;
      float hh = hue * 42.5f;
      if (hh < 0.0f) hh = hh + 255.0f;
      q[3 * x] = static_cast<uint8_t>(delta == 0.0f ? 0.0f : nearest(hh));
      q[3 * x + 1] = static_cast<uint8_t>(sat);
      q[3 * x + 2] = static_cast<uint8_t>(v);
    }
  }
}

// Back: the sector and its fraction from hue·(1/60)·(360/255), each value limited to 0 ... V and rounded.
[[gnu::noinline]] void plainHsvBack8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float hc = p[3 * x], sc = p[3 * x + 1], v = p[3 * x + 2];
      const float hs = hc == 255.0f ? 0.0f : (hc * 0.016666668f) * 1.4117647f;
      const float i = minOf(static_cast<float>(static_cast<int32_t>(hs)), 5.0f);
      const float f = hs - i, k = v * (sc * 0.003921569f);
      const float m = v - k, fk = f * k, t = m + fk, qv = v - fk;
      const float M = nearest(minOf(maxOf(m, 0.0f), v)), T = nearest(minOf(maxOf(t, 0.0f), v)),
                  Q = nearest(minOf(maxOf(qv, 0.0f), v));
      uint8_t* o = q + 3 * x;
      o[0] = static_cast<uint8_t>(i == 1.0f ? Q : i == 4.0f ? T : (i == 0.0f || i == 5.0f) ? v : M);
      o[1] = static_cast<uint8_t>(i == 0.0f ? T : i == 3.0f ? Q : i >= 4.0f ? M : v);
      o[2] = static_cast<uint8_t>(i == 2.0f ? T : i == 5.0f ? Q : i <= 1.0f ? M : v);
    }
  }
}

// The 8u HLS codes of one pixel (the packed and the planar forms alike): the refined reciprocals, R
// before G at equal maxima, each code truncated and limited to 0 ... 255.
inline void hlsOf(float r, float g, float b, uint8_t& hc, uint8_t& lc, uint8_t& sc) {
  const float mx = maxOf(maxOf(r, g), b), mn = minOf(minOf(r, g), b);
  const float diff = mx - mn, sum = mn + mx, lf = 0.5f * sum;
  lc = static_cast<uint8_t>(static_cast<int32_t>(lf));
  if (diff == 0.0f) {
    hc = sc = 0;
    return;
  }
  const float sf = (diff * refinedReciprocal(lf <= 127.5f ? sum : 510.0f - sum)) * 255.0f;
  const float rd = refinedReciprocal(diff);
  float hd = mx == r   ? ((g - b) * 60.0f) * rd
             : mx == g ? (((b - r) * 60.0f) * rd) + 120.0f
                       : (((r - g) * 60.0f) * rd) + 240.0f;
  if (hd < 0.0f) hd = hd + 360.0f;
  hc = static_cast<uint8_t>(truncLimit(hd * 0.708333313f, 0.0f, 255.0f));
  sc = static_cast<uint8_t>(truncLimit(sf, 0.0f, 255.0f));
}

// The RGB codes of one 8u HLS pixel: S = 0 gives the L code; otherwise m2 = l·s + l (l <= 1/2) or
// (l + s) − l·s, the sloped values by the products with 1/60, trunc(V·255) limited to 0 ... 255.
inline void rgbOfHls(float hc, float lc, float sc, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (sc == 0.0f) {
    r = g = b = static_cast<uint8_t>(lc);
    return;
  }
  const float hh = hc * 1.41176474f, l = lc * 0.00392156886f, sat = sc * 0.00392156886f;
  const float m2 = l <= 0.5f ? (l * sat) + l : (l + sat) - (l * sat);
  const float m1 = (2.0f * l) - m2, dd = m2 - m1;
  const auto value = [&](float t) {
    const float u = t < 60.0f ? t : 240.0f - t;
    const float slope = ((u * 0.0166666675f) * dd) + m1;
    const float v = t < 60.0f ? slope : t < 180.0f ? m2 : t < 240.0f ? slope : m1;
    return static_cast<uint8_t>(truncLimit(v * 255.0f, 0.0f, 255.0f));
  };
  float tr = hh + 120.0f, tb = hh - 120.0f;
  if (tr > 360.0f) tr = tr - 360.0f;
  if (tb < 0.0f) tb = tb + 360.0f;
  r = value(tr), g = value(hh), b = value(tb);
}

[[gnu::noinline]] void plainHls8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) hlsOf(p[3 * x], p[3 * x + 1], p[3 * x + 2], q[3 * x], q[3 * x + 1], q[3 * x + 2]);
  }
}

[[gnu::noinline]] void plainHlsBack8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) rgbOfHls(p[3 * x], p[3 * x + 1], p[3 * x + 2], q[3 * x], q[3 * x + 1], q[3 * x + 2]);
  }
}

// The planar forms: BGR pixels to H, L and S planes, and back (one step for the three planes).
[[gnu::noinline]] void plainBgrToHlsPlanes(const uint8_t* s, int ss, uint8_t* const (&d)[3], int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* __restrict q0 = d[0] + static_cast<size_t>(y) * ds;
    uint8_t* __restrict q1 = d[1] + static_cast<size_t>(y) * ds;
    uint8_t* __restrict q2 = d[2] + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) hlsOf(p[3 * x + 2], p[3 * x + 1], p[3 * x], q0[x], q1[x], q2[x]);
  }
}

[[gnu::noinline]] void plainHlsPlanesToBgr(const uint8_t* const (&s)[3], int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict p0 = s[0] + static_cast<size_t>(y) * ss;
    const uint8_t* __restrict p1 = s[1] + static_cast<size_t>(y) * ss;
    const uint8_t* __restrict p2 = s[2] + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) rgbOfHls(p0[x], p1[x], p2[x], q[3 * x + 2], q[3 * x + 1], q[3 * x]);
  }
}

// ---- XYZ ----------------------------------------------------------------------------------------------

// The library's single-precision XYZ to linear RGB matrix.
constexpr float kXyzToRgb[3][3] = {{3.240479f, -1.53715f, -0.498535f}, {-0.969256f, 1.875991f, 0.041556f},
                                   {0.055648f, -0.204043f, 1.057311f}};
inline float dot3(const float (&m)[3], float a, float b, float c) { return (m[0] * a + m[1] * b) + m[2] * c; }

// 8u: forward on the 2^15 weights (Z held to 255), inverse on the 2^16 weights, each floored by its shift
// and the inverse held to 0 ... 255.
[[gnu::noinline]] void plainXyz8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int32_t r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const int32_t z = (634 * r + 3906 * g + 31137 * b) >> 15;
      q[3 * x] = static_cast<uint8_t>((13515 * r + 11717 * g + 5912 * b) >> 15);
      q[3 * x + 1] = static_cast<uint8_t>((6969 * r + 23434 * g + 2365 * b) >> 15);
      q[3 * x + 2] = static_cast<uint8_t>(z < 255 ? z : 255);
    }
  }
}

[[gnu::noinline]] void plainXyzBack8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int32_t cx = p[3 * x], cy = p[3 * x + 1], cz = p[3 * x + 2];
      q[3 * x] = clamp255((212368 * cx - 100738 * cy - 32671 * cz) >> 16);
      q[3 * x + 1] = clamp255((-63521 * cx + 122944 * cy + 2723 * cz) >> 16);
      q[3 * x + 2] = clamp255((3646 * cx - 13372 * cy + 69291 * cz) >> 16);
    }
  }
}

// 16u: the single-precision sums truncated and held to 0 ... 65535.
template <bool Forward>
[[gnu::noinline]] void plainXyz16u(const uint16_t* s, int ss, uint16_t* d, int ds, int w, int h) {
  const auto& m = Forward ? kRgbToXyz : kXyzToRgb;
  auto code = [](float v) { return static_cast<uint16_t>(v <= 0.0f ? 0 : v >= 65535.0f ? 65535 : static_cast<int32_t>(v)); };
  for (int y = 0; y < h; ++y) {
    const uint16_t* p = s + static_cast<size_t>(y) * ss;
    uint16_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float a = p[3 * x], b = p[3 * x + 1], c = p[3 * x + 2];
      for (int k = 0; k < 3; ++k) q[3 * x + k] = code(dot3(m[k], a, b, c));
    }
  }
}

// 32f: forward with Z held to [0, 1] (max with 0, then min with 1); inverse with each value held to
// [0, 1] (min(1, max(0, v)), so that -0 comes through).
[[gnu::noinline]] void plainXyz32f(const float* s, int ss, float* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const float* p = s + static_cast<size_t>(y) * ss;
    float* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      q[3 * x] = dot3(kRgbToXyz[0], r, g, b);
      q[3 * x + 1] = dot3(kRgbToXyz[1], r, g, b);
      q[3 * x + 2] = minOf(maxOf(dot3(kRgbToXyz[2], r, g, b), 0.0f), 1.0f);
    }
  }
}

[[gnu::noinline]] void plainXyzBack32f(const float* s, int ss, float* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const float* p = s + static_cast<size_t>(y) * ss;
    float* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float cx = p[3 * x], cy = p[3 * x + 1], cz = p[3 * x + 2];
      for (int k = 0; k < 3; ++k) q[3 * x + k] = minOf(1.0f, maxOf(0.0f, dot3(kXyzToRgb[k], cx, cy, cz)));
    }
  }
}

// ---- Lab and LUV back to RGB ---------------------------------------------------------------------------

// Lab to linear RGB: f(y) = (L + 16)/116, fx = a/500 + fy, fz = fy − b/200, each cubed times its white
// (8u: the 8-bit white, its L code times 100/255 and a, b less 128, 0.5 added to the first product, the
// byte truncated and held to 0 ... 255; 32f: the float white, no limits).
template <class T>
[[gnu::noinline]] void plainLabBack(const T* s, int ss, T* d, int ds, int w, int h) {
  constexpr bool k8u = sizeof(T) == 1;
  constexpr float sx = k8u ? 242.366f : 0.950456f, sy = k8u ? 255.0f : 1.0f, sz = k8u ? 277.632f : 1.08875394f;
  for (int y = 0; y < h; ++y) {
    const T* p = s + static_cast<size_t>(y) * ss;
    T* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float L = k8u ? (static_cast<float>(p[3 * x]) * 100.0f) / 255.0f : p[3 * x];
      const float a = k8u ? static_cast<float>(p[3 * x + 1]) - 128.0f : p[3 * x + 1];
      const float b = k8u ? static_cast<float>(p[3 * x + 2]) - 128.0f : p[3 * x + 2];
      const float fy = (L + 16.0f) / 116.0f, fx = a / 500.0f + fy, fz = fy - b / 200.0f;
      const float cx = ((sx * fx) * fx) * fx, cy = ((sy * fy) * fy) * fy, cz = ((sz * fz) * fz) * fz;
      for (int k = 0; k < 3; ++k) {
        const auto& m = kXyzToRgb[k];
        if constexpr (k8u)
          q[3 * x + k] = static_cast<T>(truncLimit(((m[0] * cx + 0.5f) + m[1] * cy) + m[2] * cz, 0.0f, 255.0f));
        else
          q[3 * x + k] = (m[0] * cx + m[1] * cy) + m[2] * cz;
      }
    }
  }
}

// LUV to linear RGB: black below L = 9e-5 (or NaN); Y the cube of (L + 16)/116 from L = 7.99962473 on,
// L/903.3 below; u' and v' over 13 L plus the white; v' within 2^-23 of 0 moved by 9e-5; X = 2.25 u'·Y/v',
// Z = 3Y/v' less X/3 and 5Y (8u: X/3 first; 32f: 5Y first). 8u: codes decoded by 100, 354 and 262 over
// 255, Y on the 0 ... 255 scale, the long white, 0.5 added, R and G truncated and held to 0 ... 255, B
// summed in double; 32f: the short white, each value held to [0, 1] with NaN kept.
template <class T>
[[gnu::noinline]] void plainLuvBack(const T* s, int ss, T* d, int ds, int w, int h) {
  constexpr bool k8u = sizeof(T) == 1;
  constexpr float un = k8u ? 0.197839409f : 0.197839f, vn = k8u ? 0.468342215f : 0.468342f;
  const auto limit01 = [](float v) { return minOf(1.0f, maxOf(0.0f, v)); };
  const auto byte = [](float v) { return static_cast<uint8_t>(truncLimit(v, 0.0f, 255.0f)); };
  for (int y = 0; y < h; ++y) {
    const T* p = s + static_cast<size_t>(y) * ss;
    T* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float L = k8u ? (static_cast<float>(p[3 * x]) * 100.0f) / 255.0f : p[3 * x];
      const float u = k8u ? ((static_cast<float>(p[3 * x + 1]) * 354.0f) / 255.0f) - 134.0f : p[3 * x + 1];
      const float v = k8u ? ((static_cast<float>(p[3 * x + 2]) * 262.0f) / 255.0f) - 140.0f : p[3 * x + 2];
      T* o = q + 3 * x;
      if (!(L >= 9e-5f)) {
        o[0] = o[1] = o[2] = T{};
        continue;
      }
      const float f = (L + 16.0f) / 116.0f;
      const float Y = L >= 7.99962473f ? (f * f) * f : L / 903.3f;
      const float Ys = k8u ? Y * 255.0f : Y;
      const float t = 13.0f * L;
      const float up = (u / t) + un, vp = (v / t) + vn;
      const float dv = (vp < 0.0f ? -vp : vp) < 1.1920929e-7f ? vp + 9e-5f : vp;
      const float qv = Ys / dv, X = (up * 2.25f) * qv;
      const float q3 = qv * 3.0f, x3 = X / 3.0f, y5 = 5.0f * Ys;
      const float Z = k8u ? (q3 - x3) - y5 : (q3 - y5) - x3;
      if constexpr (k8u) {
        o[0] = byte(((3.240479f * X + 0.5f) - 1.53715f * Ys) - 0.498535f * Z);
        o[1] = byte(((-0.969256f * X + 0.5f) + 1.875991f * Ys) + 0.041556f * Z);
        const double bv = (static_cast<double>(0.055648f * X - 0.204043f * Ys) + 0.5) + static_cast<double>(Z) * 1.057311;
        o[2] = static_cast<uint8_t>(bv >= 255.0 ? 255 : bv > 0.0 ? static_cast<int32_t>(bv) : 0);
      } else {
        o[0] = limit01((3.240479f * X - 1.53715f * Ys) - 0.498535f * Z);
        o[1] = limit01((1.875991f * Ys + -0.969256f * X) + 0.041556f * Z);
        o[2] = limit01((0.055648f * X - 0.204043f * Ys) + 1.057311f * Z);
      }
    }
  }
}

// ---- LUV of 32f ---------------------------------------------------------------------------------------

using test::color::kLuvRoot;
using test::color::kLuvSeries;

// Linear RGB to LUV: X, Y, Z from the R term; L = 903.3 Y at or below 0.008856, else 116·root − 16 with the
// root of the table and series to t^8 below Y = 129/128 (entry trunc(Y·127.998047)), the double cube root
// narrowed to single from there (and for NaN); u' and v' by the refined reciprocal of (3Z + 15Y) + X (3
// where that is 0), u and v by 13 L.
[[gnu::noinline]] void plainLuv32f(const float* s, int ss, float* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const float* p = s + static_cast<size_t>(y) * ss;
    float* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const float X = dot3(kRgbToXyz[0], r, g, b), Y = dot3(kRgbToXyz[1], r, g, b), Z = dot3(kRgbToXyz[2], r, g, b);
      float L;
      if (Y <= 0.008856f) {
        L = 903.3f * Y;
      } else if (!(Y < 129.0f / 128.0f)) {
        L = (static_cast<float>(std::cbrt(static_cast<double>(Y))) * 116.0f) - 16.0f;
      } else {
        const int32_t i = static_cast<int32_t>(Y * 127.998047f);
        const float c = kLuvRoot[i][0], rr = kLuvRoot[i][1];
        const float t = (Y - (c * c) * c) * rr;
        float sum = kLuvSeries[0] * t + 1.0f, pk = t;
        for (int k = 1; k < 8; ++k) {
          pk = pk * t;
          const float term = kLuvSeries[k] * pk;
          sum = (k & 1) ? sum - term : sum + term;
        }
        L = ((c * sum) * 116.0f) - 16.0f;
      }
      float den = ((3.0f * Z) + (15.0f * Y)) + X;
      if (den == 0.0f) den = 3.0f;
      const float r1 = refinedReciprocal(den), up = (4.0f * X) * r1, vp = (9.0f * Y) * r1, l13 = 13.0f * L;
      q[3 * x] = L;
      q[3 * x + 1] = (up - 0.197839f) * l13;
      q[3 * x + 2] = l13 * (vp - 0.468342f);
    }
  }
}

// The 32f forward on linear RGB within [0, 1) (mostly on the table), as model.cpp's cvtColor row of it:
// the source is slot dst(2), filled in the set-up for both sides.
void luvUnitLoop() {
  const auto fn = wyqFunction<Packed<Wyq32f>>("wyqiRGBToLUV_32f_C3R");
  if (!fn) return;
  vsRival(
      "RGBToLUV_32f_C3R_unit", "loop", 12, unitLuvSide(fn),
      [=](const ImageShape& s) {
        const float* a = unitSource(s);
        float* b = reinterpret_cast<float*>(dst());
        return [=] { plainLuv32f(a, s.step(12) / 4, b, s.step(12) / 4, s.width, s.height); };
      },
      exactOn<Wyq32f>());
}

// ---- gray and the colour twist -------------------------------------------------------------------------

// RGB (or RGBA, alpha unread) to gray with the fixed weights: 8u the 15-bit words 9798, 19235 and 3736 with
// the rounding half, 16u (R·0.299 + G·0.587) + B·0.114 rounded to nearest and held to 0 ... 65535, 32f
// that sum as it is.
template <class T, int Ch>
[[gnu::noinline]] void plainGray(const T* s, int ss, T* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const T* p = s + static_cast<size_t>(y) * ss;
    T* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const T* e = p + Ch * x;
      if constexpr (sizeof(T) == 1) {
        const uint32_t v = (e[0] * 9798u + e[1] * 19235u + e[2] * 3736u + 16384u) >> 15;
        q[x] = static_cast<T>(v > 255 ? 255 : v);
      } else {
        const float r = e[0], g = e[1], b = e[2];
        const float v = (r * 0.299f + g * 0.587f) + b * 0.114f;
        if constexpr (sizeof(T) == 2)
          q[x] = static_cast<T>(static_cast<int32_t>(nearest(v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f)));
        else
          q[x] = v;
      }
    }
  }
}

template <class T, int Ch>
void grayVsLoop(const char* name) {
  using ToGray = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
  const auto fn = wyqFunction<ToGray>(name);
  if (!fn) return;
  constexpr int px = Ch * static_cast<int>(sizeof(T)), one = static_cast<int>(sizeof(T));
  vsRival(
      std::string(name + 4), "loop", px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* b = reinterpret_cast<T*>(dst());
        return [=] { fn(a, s.step(px), b, s.step(one), {s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* b = reinterpret_cast<T*>(dst());
        return [=] { plainGray<T, Ch>(a, s.step(px) / one, b, s.step(one) / one, s.width, s.height); };
      },
      exactOn<T>());
}

// The twist of gray_twist.cpp's rows: a mild mixing of the channels with offsets.
constexpr Wyq32f kTwist[3][4] = {{0.8f, 0.1f, 0.05f, 10.0f}, {0.1f, 0.7f, 0.1f, 20.0f}, {0.05f, 0.2f, 0.6f, 30.0f}};

// (t3 + t0·x0) + (t1·x1 + t2·x2) per channel; 8u limited by the minimum with 255, then the maximum with 0,
// and rounded to nearest. Steps in bytes.
template <class T>
[[gnu::noinline]] void plainTwist(const T* s, int ss, T* d, int ds, int w, int h, const float (&t)[3][4]) {
  for (int y = 0; y < h; ++y) {
    const T* p = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(s) + static_cast<size_t>(y) * ss);
    T* q = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(d) + static_cast<size_t>(y) * ds);
    for (int x = 0; x < w; ++x) {
      const float x0 = p[3 * x], x1 = p[3 * x + 1], x2 = p[3 * x + 2];
      for (int i = 0; i < 3; ++i) {
        const float v = (t[i][3] + t[i][0] * x0) + (t[i][1] * x1 + t[i][2] * x2);
        if constexpr (sizeof(T) == 1)
          q[3 * x + i] = static_cast<T>(nearest(maxOf(minOf(v, 255.0f), 0.0f)));
        else
          q[3 * x + i] = v;
      }
    }
  }
}

template <class T>
void twistVsLoop(const char* name) {
  using Twist = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, const Wyq32f[3][4]);
  const auto fn = wyqFunction<Twist>(name);
  if (!fn) return;
  constexpr int px = 3 * static_cast<int>(sizeof(T));
  vsRival(
      std::string(name + 4), "loop", px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* b = reinterpret_cast<T*>(dst());
        return [=] { fn(a, s.step(px), b, s.step(px), {s.width, s.height}, kTwist); };
      },
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* b = reinterpret_cast<T*>(dst());
        return [=] { plainTwist<T>(a, s.step(px), b, s.step(px), s.width, s.height, kTwist); };
      },
      exactOn<T>());
}

// ---- planar HLS -----------------------------------------------------------------------------------------

void planarHlsLoops() {
  using ToPlanes = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], int32_t, Size2D);
  using FromPlanes = StatusCode (*)(const Wyq8u* const[3], int32_t, Wyq8u*, int32_t, Size2D);
  if (const auto fwd = wyqFunction<ToPlanes>("wyqiBGRToHLS_8u_C3P3R"))
    vsRival(
        "BGRToHLS_8u_C3P3R", "loop", 3,
        [=](const ImageShape& s) {
          Wyq8u* const d[3] = {plane(dst(), 0, s), plane(dst(), 1, s), plane(dst(), 2, s)};
          return [=] { fwd(src(), s.step(3), d, s.step(1), {s.width, s.height}); };
        },
        [=](const ImageShape& s) {
          uint8_t* const d[3] = {plane(dst(), 0, s), plane(dst(), 1, s), plane(dst(), 2, s)};
          return [=] { plainBgrToHlsPlanes(src(), s.step(3), d, s.step(1), s.width, s.height); };
        },
        exactOn<Wyq8u>());
  if (const auto inv = wyqFunction<FromPlanes>("wyqiHLSToBGR_8u_P3C3R"))
    vsRival(
        "HLSToBGR_8u_P3C3R", "loop", 3,
        [=](const ImageShape& s) {
          const Wyq8u* const a[3] = {plane(src(), 0, s), plane(src(), 1, s), plane(src(), 2, s)};
          return [=] { inv(a, s.step(1), dst(), s.step(3), {s.width, s.height}); };
        },
        [=](const ImageShape& s) {
          const uint8_t* const a[3] = {plane(src(), 0, s), plane(src(), 1, s), plane(src(), 2, s)};
          return [=] { plainHlsPlanesToBgr(a, s.step(1), dst(), s.step(3), s.width, s.height); };
        },
        exactOn<Wyq8u>());
}

void registerModelLoopCases() {
  vsLoop<Wyq8u>("wyqiYCbCrToRGB_8u_C3R", plainDecode444<76284, 16, 104595, 25690, 53281, 132186>);
  vsLoop<Wyq8u>("wyqiRGBToYUV_8u_C3R", plainYuv8u);
  vsLoop<Wyq8u>("wyqiYUVToRGB_8u_C3R", plainDecode444<65536, 0, 74711, 25821, 38076, 133169>);
  vsLoop<Wyq8u>("wyqiRGBToHSV_8u_C3R", plainHsv8u);
  vsLoop<Wyq8u>("wyqiHSVToRGB_8u_C3R", plainHsvBack8u);
  vsLoop<Wyq8u>("wyqiRGBToHLS_8u_C3R", plainHls8u);
  vsLoop<Wyq8u>("wyqiHLSToRGB_8u_C3R", plainHlsBack8u);
  planarHlsLoops();
  vsLoop<Wyq8u>("wyqiLabToRGB_8u_C3R", plainLabBack<Wyq8u>);
  vsLoop<Wyq32f>("wyqiLabToRGB_32f_C3R", plainLabBack<Wyq32f>);
  vsLoop<Wyq8u>("wyqiLUVToRGB_8u_C3R", plainLuvBack<Wyq8u>);
  vsLoop<Wyq32f>("wyqiLUVToRGB_32f_C3R", plainLuvBack<Wyq32f>);
  vsLoop<Wyq32f>("wyqiRGBToLUV_32f_C3R", plainLuv32f);
  luvUnitLoop();
  vsLoop<Wyq8u>("wyqiRGBToXYZ_8u_C3R", plainXyz8u);
  vsLoop<Wyq16u>("wyqiRGBToXYZ_16u_C3R", plainXyz16u<true>);
  vsLoop<Wyq32f>("wyqiRGBToXYZ_32f_C3R", plainXyz32f);
  vsLoop<Wyq8u>("wyqiXYZToRGB_8u_C3R", plainXyzBack8u);
  vsLoop<Wyq16u>("wyqiXYZToRGB_16u_C3R", plainXyz16u<false>);
  vsLoop<Wyq32f>("wyqiXYZToRGB_32f_C3R", plainXyzBack32f);
  grayVsLoop<Wyq8u, 3>("wyqiRGBToGray_8u_C3C1R");
  grayVsLoop<Wyq8u, 4>("wyqiRGBToGray_8u_AC4C1R");
  grayVsLoop<Wyq16u, 3>("wyqiRGBToGray_16u_C3C1R");
  grayVsLoop<Wyq16u, 4>("wyqiRGBToGray_16u_AC4C1R");
  grayVsLoop<Wyq32f, 3>("wyqiRGBToGray_32f_C3C1R");
  grayVsLoop<Wyq32f, 4>("wyqiRGBToGray_32f_AC4C1R");
  twistVsLoop<Wyq8u>("wyqiColorTwist32f_8u_C3R");
  twistVsLoop<Wyq32f>("wyqiColorTwist_32f_C3R");
}

const CaseSource kModelLoopCases(registerModelLoopCases);

}  // namespace
}  // namespace wyq::bench
