// RGB to HSV and back, 8u and 16u, C3 and AC4, on the frame. Single precision in the order written;
// "nearest" is the conversion in the vector unit's current rounding mode (ties to even by default).
// - 8u: hue 0 … 255 with a sector of 42.5 codes; 255 can come out for hues just below a full turn and
//   means the same hue as 0. The forward form divides nowhere: it multiplies by the correctly rounded
//   1/V and 1/Δ, so every build and processor gives the same bytes, and it chooses the hue case blue
//   first, then green, then red in every column, so a pixel's codes do not depend on its column.
// - 16u: hue 0 … 65535 (a sector 10922.5), true divisions, the same precedence.
#include "color/model/frame.h"

WYQ_NS_BEGIN
namespace color {
namespace {

template <class T>
inline T maxOf3(T a, T b, T c) {
  const T m = a > b ? a : b;
  return m > c ? m : c;
}
template <class T>
inline T minOf3(T a, T b, T c) {
  const T m = a < b ? a : b;
  return m < c ? m : c;
}

struct ToHSV8u {
  void operator()(const uint8_t* p, uint8_t* q) const {
    const float r = p[0], g = p[1], b = p[2];
    const float v = maxOf3(r, g, b), m = minOf3(r, g, b), delta = v - m;
    q[2] = static_cast<uint8_t>(v);
    if (v == 0.0f || delta == 0.0f) {
      q[0] = q[1] = 0;
      return;
    }
    const int32_t s = roundCurrent(((1.0f / v) * delta) * 255.0f);
    const float rd = 1.0f / delta;
    const float rc = (v - r) * rd, gc = (v - g) * rd, bc = (v - b) * rd;
    const float hue = b == v ? (gc - rc) + 4.0f : g == v ? (rc - bc) + 2.0f : bc - gc;
    float h = hue * 42.5f;
    if (h < 0.0f) h = h + 255.0f;
    const int32_t hc = roundCurrent(h);
    q[0] = static_cast<uint8_t>(hc > 255 ? 255 : hc < 0 ? 0 : hc);
    q[1] = static_cast<uint8_t>(s > 255 ? 255 : s);
  }
};

struct ToHSV16u {
  void operator()(const uint16_t* p, uint16_t* q) const {
    const int32_t r = p[0], g = p[1], b = p[2];
    const int32_t v = maxOf3(r, g, b);
    q[2] = static_cast<uint16_t>(v);
    const int32_t delta = v - minOf3(r, g, b);
    if (v == 0 || delta == 0) {
      q[0] = q[1] = 0;
      return;
    }
    const float s = (static_cast<float>(delta) / static_cast<float>(v)) * 65535.0f + 0.5f;
    const float k = 1.0f / static_cast<float>(delta);
    const float rc = static_cast<float>(v - r) * k, gc = static_cast<float>(v - g) * k,
                bc = static_cast<float>(v - b) * k;
    float hue = b == v ? (4.0f - rc) + gc : g == v ? (rc + 2.0f) - bc : bc - gc;
    if (hue + 0x1p-23f < 0.0f) hue = hue + 6.0f;
    const float h = (hue * 65535.0f) / 6.0f + 0.5f;
    // Both lie in 0 … 65535.5 by construction; the limits only keep the stores in range.
    q[0] = static_cast<uint16_t>(h >= 65535.0f ? 65535 : h > 0.0f ? static_cast<int32_t>(h) : 0);
    q[1] = static_cast<uint16_t>(s >= 65535.0f ? 65535 : static_cast<int32_t>(s));
  }
};

// The inverse of both types: kHue = 360/255 or 360/65535, kSat = 1/255 or 1/65535, hue code Top (255 or
// 65535) the same as 0. Every result lies in 0 … V.
template <class T, int32_t Top>
struct ToRGB {
  void operator()(const T* p, T* q) const {
    constexpr float kHue = Top == 255 ? 1.4117647f : 0.005493248f, kSat = Top == 255 ? 0.003921569f : 1.5259022e-5f;
    const int32_t hc = p[0], sc = p[1], vc = p[2];
    if (sc == 0) {
      q[0] = q[1] = q[2] = static_cast<T>(vc);
      return;
    }
    float h = (static_cast<float>(hc) * 0.016666668f) * kHue;
    if (hc == Top) h = 0.0f;
    int32_t i = static_cast<int32_t>(h);
    if (i > 5) i = 5;
    const float f = h - static_cast<float>(i);
    const float v = static_cast<float>(vc);
    const float k = v * (static_cast<float>(sc) * kSat);
    const float m = v - k, fk = f * k, t = m + fk, qv = v - fk;
    auto rnd = [vc](float x) {
      const int32_t n = roundCurrent(x);
      return static_cast<T>(n < 0 ? 0 : n > vc ? vc : n);
    };
    const T V = static_cast<T>(vc);
    switch (i) {
      case 0: q[0] = V, q[1] = rnd(t), q[2] = rnd(m); break;
      case 1: q[0] = rnd(qv), q[1] = V, q[2] = rnd(m); break;
      case 2: q[0] = rnd(m), q[1] = V, q[2] = rnd(t); break;
      case 3: q[0] = rnd(m), q[1] = rnd(qv), q[2] = V; break;
      case 4: q[0] = rnd(t), q[1] = rnd(m), q[2] = V; break;
      default: q[0] = V, q[1] = rnd(m), q[2] = rnd(qv); break;
    }
  }
};

using ToRGB8u = ToRGB<uint8_t, 255>;
using ToRGB16u = ToRGB<uint16_t, 65535>;

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_HSV(NAME, T, PX)                                                                                  \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {            \
    return frameEntry(s, ss, d, ds, r, 3, 3, PX{});                                                         \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {           \
    return frameEntry(s, ss, d, ds, r, 4, 4, PX{});                                                         \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);
WYQ_HSV(wyqiRGBToHSV_8u, Wyq8u, ToHSV8u)
WYQ_HSV(wyqiHSVToRGB_8u, Wyq8u, ToRGB8u)
WYQ_HSV(wyqiRGBToHSV_16u, Wyq16u, ToHSV16u)
WYQ_HSV(wyqiHSVToRGB_16u, Wyq16u, ToRGB16u)
