// RGB to HSV and back, 8u and 16u, C3 and AC4, on the frame. Single precision in the order written;
// "nearest" is the conversion in the vector unit's current rounding mode (ties to even by default).
// - 8u: hue 0 … 255 with a sector of 42.5 codes; 255 can come out for hues just below a full turn and
//   means the same hue as 0. The forward form divides nowhere: it multiplies by the correctly rounded
//   1/V and 1/Δ, so every build and processor gives the same bytes, and it chooses the hue case blue
//   first, then green, then red in every column, so a pixel's codes do not depend on its column.
// - 16u: hue 0 … 65535 (a sector 10922.5), true divisions (correctly rounded in every lane), the same
//   precedence.
#include "color/model/frame.h"
#include "color/model/lanes.h"

WYQ_NS_BEGIN
namespace color {
namespace {

using lanes::maxOf;
using lanes::minOf;
using lanes::sel;

// An 8-bit code rounded in the current mode, as an integer-valued float: in lanes one rounding
// instruction where the build has it (the sign of a zero differs, which the truncation to the byte drops).
template <class F>
inline F roundCode(F v) {
#if defined(__SSE4_1__)
  if constexpr (!std::is_same_v<F, float>) {
    if constexpr (sizeof(F) == 32) return __builtin_ia32_roundps256(v, 4);
    else return __builtin_ia32_roundps(v, 4);
  }
#endif
  return lanes::roundF(v);
}

struct ToHSV8u {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F r = in[0], g = in[1], b = in[2];
    const F v = maxOf(maxOf(r, g), b), m = minOf(minOf(r, g), b), delta = v - m;
    // Codes are integers, so V = 0 only where Δ = 0, and a non-grey V and Δ are at least 1: the limits
    // at 1 replace the grey lanes' denominators and keep every other lane's. A grey lane's saturation is
    // +0 · 255 = 0 in every rounding mode, as written.
    const auto grey = delta == 0.0f;
    const F one = F{} + 1.0f;
    const F s = roundCode(minOf(((1.0f / maxOf(v, one)) * delta) * 255.0f, F{} + 255.0f));
    const F rd = 1.0f / maxOf(delta, one);
    const F rc = (v - r) * rd, gc = (v - g) * rd, bc = (v - b) * rd;
    const F hue = sel(b == v, (gc - rc) + 4.0f, sel(g == v, (rc - bc) + 2.0f, bc - gc));
    // hue lies in -1 … 5 (each c term in 0 … 1 up to an ulp): h in -42.5 … 212.5, and a negative h plus
    // 255 is at most 255 in every rounding mode (255 is exact), so the code needs no limits.
    F h = hue * 42.5f;
    h = sel(h < 0.0f, h + 255.0f, h);
    out[0] = sel(grey, F{}, roundCode(h));
    out[1] = s;
    out[2] = v;
  }
};

struct ToHSV16u {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F r = in[0], g = in[1], b = in[2];
    // Codes below 2^16 as floats: every difference of them is exact.
    const F v = maxOf(maxOf(r, g), b), delta = v - minOf(minOf(r, g), b);
    const auto grey = lanes::either(v == 0.0f, delta == 0.0f);
    const F one = F{} + 1.0f;
    const F s = (delta / sel(grey, one, v)) * 65535.0f + 0.5f;
    const F k = 1.0f / sel(grey, one, delta);
    const F rc = (v - r) * k, gc = (v - g) * k, bc = (v - b) * k;
    F hue = sel(b == v, (4.0f - rc) + gc, sel(g == v, (rc + 2.0f) - bc, bc - gc));
    hue = sel(hue + 0x1p-23f < 0.0f, hue + 6.0f, hue);
    const F h = (hue * 65535.0f) / 6.0f + 0.5f;
    // Both lie in 0 … 65535.5 by construction; the limits only keep the stores in range.
    out[0] = sel(grey, F{}, lanes::truncLimit(h, 0.0f, 65535.0f));
    out[1] = sel(grey, F{}, lanes::truncLimit(s, 0.0f, 65535.0f));
    out[2] = v;
  }
};

// The inverse of both types: kHue = 360/255 or 360/65535, kSat = 1/255 or 1/65535, hue code Top (255 or
// 65535) the same as 0. Every result lies in 0 … V.
template <int32_t Top>
struct ToRGB {
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    constexpr float kHue = Top == 255 ? 1.4117647f : 0.005493248f, kSat = Top == 255 ? 0.003921569f : 1.5259022e-5f;
    const F hc = in[0], sc = in[1], v = in[2];
    const F h = sel(hc == static_cast<float>(Top), F{}, (hc * 0.016666668f) * kHue);
    const F i = minOf(lanes::truncF(h), F{} + 5.0f);
    const F f = h - i;
    // S = 0 needs no case of its own: K = 0, so m = t = q = V and every channel is V.
    const F k = v * (sc * kSat);
    const F m = v - k, fk = f * k, t = m + fk, q = v - fk;
    const F M = lanes::roundF(minOf(maxOf(m, F{}), v)), T = lanes::roundF(minOf(maxOf(t, F{}), v)),
            Q = lanes::roundF(minOf(maxOf(q, F{}), v));
    // By sector 0 … 5: R = V, Q, M, M, T, V; G = T, V, V, Q, M, M; B = M, M, T, V, V, Q.
    out[0] = sel(i == 1.0f, Q, sel(i == 4.0f, T, sel(lanes::either(i == 0.0f, i == 5.0f), v, M)));
    out[1] = sel(i == 0.0f, T, sel(i == 3.0f, Q, sel(i >= 4.0f, M, v)));
    out[2] = sel(i == 2.0f, T, sel(i == 5.0f, Q, sel(i <= 1.0f, M, v)));
  }
};

using ToRGB8u = ToRGB<255>;
using ToRGB16u = ToRGB<65535>;

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

// CALL is lanes::frameEntry<Cv> for the forms written over lanes, or the frame's per-pixel entry.
#define WYQ_HSV(NAME, T, CALL)                                                                                \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {            \
    return CALL(s, ss, d, ds, r, 3);                                                                        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {           \
    return CALL(s, ss, d, ds, r, 4);                                                                        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);
WYQ_HSV(wyqiRGBToHSV_8u, Wyq8u, lanes::frameEntry<ToHSV8u>)
WYQ_HSV(wyqiHSVToRGB_8u, Wyq8u, lanes::frameEntry<ToRGB8u>)
WYQ_HSV(wyqiRGBToHSV_16u, Wyq16u, lanes::frameEntry<ToHSV16u>)
WYQ_HSV(wyqiHSVToRGB_16u, Wyq16u, lanes::frameEntry<ToRGB16u>)
