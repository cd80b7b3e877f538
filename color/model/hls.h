// The HLS pixel steps shared by the packed conversions (every type, RGB and BGR order) and the planar 8u
// ones, written once and used per layout. All arithmetic is single precision in the order written: a
// different order changes the last bit of some pixels, and truncation then turns that into a different
// code.
//
// The integer forward steps never divide: they multiply by the reciprocal refined once by Newton-Raphson,
// r = (r0 + r0) - ((x·r0)·r0), from the correctly rounded r0 = 1/x. A processor's estimate instruction
// would differ between makers, and a coarser reciprocal in some columns would make a pixel's code depend
// on its column; this one gives the same bytes in every build, column and processor.
#ifndef WYQ_COLOR_MODEL_HLS_H
#define WYQ_COLOR_MODEL_HLS_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace color {
namespace hls {

// 255/360, 65535/360, 360/255, 360/65535, 1/255, 1/65535, 1/60, the 32f achromatic threshold 2^-23, and
// the rounding addend of the 16s inverse (slightly below one half, so that V·65535 just above an integer
// plus one half still rounds down where the sum of the two would round up).
constexpr float K8h = 0.708333313f, K16h = 182.041672f, D8h = 1.41176474f, D16h = 0.00549324788f,
                I8 = 0.00392156886f, I16 = 1.52590219e-5f, I60 = 0.0166666675f, Eps = 1.1920929e-7f,
                RndS = 0.499989986f;

inline float refinedRcp(float x) {
  const float r0 = 1.0f / x;
  return (r0 + r0) - ((x * r0) * r0);
}

// The maximum and minimum as the vector unit takes them: a NaN operand yields the second one.
inline float maxOf(float a, float b) { return a > b ? a : b; }
inline float minOf(float a, float b) { return a < b ? a : b; }

// trunc(v) limited to [lo, hi]; the values reaching it are finite and within ±2^31.
inline int32_t truncClamp(float v, int32_t lo, int32_t hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int32_t>(v);
}

struct Codes {
  int32_t h, l, s;
};

// Forward of integer components 0 … M (16s callers add 32768 first) to codes 0 … M.
template <int32_t M>
inline Codes forward(int32_t ri, int32_t gi, int32_t bi) {
  constexpr float Mf = static_cast<float>(M), half = Mf * 0.5f, twice = Mf * 2.0f;
  const float r = static_cast<float>(ri), g = static_cast<float>(gi), b = static_cast<float>(bi);
  const float mx = maxOf(maxOf(r, g), b), mn = minOf(minOf(r, g), b);
  const float diff = mx - mn, sum = mn + mx, lf = 0.5f * sum;  // exact: integers below 2^17
  const int32_t l = static_cast<int32_t>(lf);
  if (diff == 0.0f) return {0, l, 0};
  const float den = lf <= half ? sum : twice - sum;
  const float sf = (diff * refinedRcp(den)) * Mf;
  const float rd = refinedRcp(diff);
  // R first, then G: a tie with R counts as R, a tie of G and B as G.
  float hd;
  if (mx == r)
    hd = ((g - b) * 60.0f) * rd;
  else if (mx == g)
    hd = (((b - r) * 60.0f) * rd) + 120.0f;
  else
    hd = (((r - g) * 60.0f) * rd) + 240.0f;
  if (hd < 0.0f) hd = hd + 360.0f;
  const float hf = hd * (M == 255 ? K8h : K16h);
  return {truncClamp(hf, 0, M), l, truncClamp(sf, 0, M)};
}

// 32f forward; the channel order is the caller's.
inline void forward32f(float r, float g, float b, float& h, float& l, float& s) {
  const float mx = maxOf(maxOf(r, g), b), mn = minOf(minOf(r, g), b);
  const float diff = mx - mn, sum = mn + mx;
  l = 0.5f * sum;
  if (diff <= Eps) {
    h = 0.0f;
    s = 0.0f;
    return;
  }
  s = l <= 0.5f ? diff / sum : diff / (2.0f - sum);
  float hd;
  if (mx == r)
    hd = ((g - b) * 60.0f) / diff;
  else if (mx == g)
    hd = 120.0f + (((b - r) * 60.0f) / diff);
  else
    hd = (((r - g) * 60.0f) / diff) + 240.0f;
  if (hd < 0.0f) hd = hd + 360.0f;
  h = hd / 360.0f;
}

// The inverse core of a chromatic pixel: h in degrees, l and s in 0 … 1. Form A multiplies by 1/60 and
// forms m2 for l ≤ 0.5 as l·s + l; form B divides by 60 and forms (s + 1)·l. Outputs R, G, B as fractions.
template <bool FormB>
inline float channel(float t, float m1, float m2, float d) {
  if (t < 60.0f) return FormB ? ((d * t) / 60.0f) + m1 : ((t * I60) * d) + m1;
  if (t < 180.0f) return m2;
  if (t < 240.0f) return FormB ? ((d * (240.0f - t)) / 60.0f) + m1 : (((240.0f - t) * I60) * d) + m1;
  return m1;
}
template <bool FormB>
inline void inverse(float h, float l, float s, float& r, float& g, float& b) {
  const float m2 = l <= 0.5f ? (FormB ? (s + 1.0f) * l : (l * s) + l) : (l + s) - (l * s);
  const float m1 = (2.0f * l) - m2, d = m2 - m1;
  float tr = h + 120.0f;
  if (tr > 360.0f) tr = tr - 360.0f;  // exactly 360 stays
  float tb = h - 120.0f;
  if (tb < 0.0f) tb = tb + 360.0f;
  r = channel<FormB>(tr, m1, m2, d);
  g = channel<FormB>(h, m1, m2, d);
  b = channel<FormB>(tb, m1, m2, d);
}

// 8u inverse of codes: S = 0 copies the L code; otherwise trunc(V·255) limited to 0 … 255.
inline void inverse8u(int32_t hc, int32_t lc, int32_t sc, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (sc == 0) {
    r = g = b = static_cast<uint8_t>(lc);
    return;
  }
  float fr, fg, fb;
  inverse<false>(static_cast<float>(hc) * D8h, static_cast<float>(lc) * I8, static_cast<float>(sc) * I8, fr, fg, fb);
  r = static_cast<uint8_t>(truncClamp(fr * 255.0f, 0, 255));
  g = static_cast<uint8_t>(truncClamp(fg * 255.0f, 0, 255));
  b = static_cast<uint8_t>(truncClamp(fb * 255.0f, 0, 255));
}

}  // namespace hls
}  // namespace color
WYQ_NS_END

#endif
