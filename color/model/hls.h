// The HLS pixel steps shared by the packed conversions (every type, RGB and BGR order) and the planar 8u
// ones, written once over the lane type of lanes.h and used per layout. All arithmetic is single precision in the order written: a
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

#include "color/model/lanes.h"
#include "frame/export.h"
#include "simd/first_nan_add.h"

WYQ_NS_BEGIN
namespace color {
namespace hls {

// 255/360, 65535/360, 360/255, 360/65535, 1/255, 1/65535, 1/60, the 32f achromatic threshold 2^-23, and
// the rounding addend of the 16s inverse, slightly below one half.
constexpr float K8h = 0.708333313f, K16h = 182.041672f, D8h = 1.41176474f, D16h = 0.00549324788f,
                I8 = 0.00392156886f, I16 = 1.52590219e-5f, I60 = 0.0166666675f, Eps = 1.1920929e-7f,
                RndS = 0.499989986f;

template <class F>
inline F refinedRcp(F x) {
  const F r0 = 1.0f / x;
  return (r0 + r0) - ((x * r0) * r0);
}

using lanes::maxOf;
using lanes::minOf;
using lanes::sel;
using lanes::truncLimit;
using lanes::VF;

// Forward of integer components 0 … M (16s callers add 32768 first), as exact floats, to codes 0 … M.
template <int32_t M, class F>
inline void forward(F r, F g, F b, F& hc, F& lc, F& sc) {
  constexpr float Mf = static_cast<float>(M), half = Mf * 0.5f, twice = Mf * 2.0f;
  const F mx = maxOf(maxOf(r, g), b), mn = minOf(minOf(r, g), b);
  const F diff = mx - mn, sum = mn + mx, lf = 0.5f * sum;  // exact: integers below 2^17
  const auto grey = diff == 0.0f;
  const F one = F{} + 1.0f;
  const F den = sel(grey, one, sel(lf <= half, sum, twice - sum));
  const F sf = (diff * refinedRcp(den)) * Mf;
  const F rd = refinedRcp(sel(grey, one, diff));
  // R first, then G: a tie with R counts as R, a tie of G and B as G.
  const F hr = ((g - b) * 60.0f) * rd, hg = (((b - r) * 60.0f) * rd) + 120.0f,
          hb = (((r - g) * 60.0f) * rd) + 240.0f;
  F hd = sel(mx == r, hr, sel(mx == g, hg, hb));
  hd = sel(hd < 0.0f, hd + 360.0f, hd);
  const F hf = hd * (M == 255 ? K8h : K16h);
  lc = lanes::truncF(lf);
  hc = sel(grey, F{}, truncLimit(hf, 0.0f, Mf));
  sc = sel(grey, F{}, truncLimit(sf, 0.0f, Mf));
}

// A zero with the sign of v.
inline float zeroSignOf(float v) { return __builtin_copysignf(0.0f, v); }
inline VF zeroSignOf(VF v) { return reinterpret_cast<VF>(reinterpret_cast<simd::VI>(v) & INT32_MIN); }

// The 32f forward's hue sums (below) as two additions with the wrap chosen after them, and its quotient
// denominator as a maximum: faster in every build but the 32-bit SSSE3 one, whose four-channel rows ran
// 0.975–0.990 of the one-addition form (no blend instruction there: every select is three operations).
#if defined(__x86_64__) || defined(__SSE4_1__)
constexpr bool kHueSumsFirst = true;
#else
constexpr bool kHueSumsFirst = false;
#endif

// 32f forward; the channel order is the caller's.
template <class F>
inline void forward32f(F r, F g, F b, F& h, F& l, F& s) {
  const F mx = maxOf(maxOf(r, g), b), mn = minOf(minOf(r, g), b);
  const F diff = mx - mn, sum = mn + mx;
  l = 0.5f * sum;
  const auto grey = diff <= Eps;
  const F one = F{} + 1.0f;
  // diff where it is above Eps, else Eps or 1 (a grey lane's quotients are discarded; the maximum passes
  // a NaN diff as it is).
  const F dv = kHueSumsFirst ? maxOf(F{} + Eps, diff) : sel(grey, one, diff);
  // Each quotient is formed once from the lane's chosen numerator and denominator (a grey lane's
  // saturation denominator set to 1).
  const F sv = dv / sel(grey, one, sel(l <= 0.5f, sum, 2.0f - sum));
  const auto isR = mx == r, isG = mx == g;
  const F q = sel(isR, (g - b) * 60.0f, sel(isG, (b - r) * 60.0f, (r - g) * 60.0f)) / dv;
  // Hd: q + 120 (G), q + 240 (B); for R, q + 360 where q < 0 and otherwise q plus a zero of q's sign,
  // which leaves every q as it is in every rounding mode (±0 included; only a signalling NaN is quieted,
  // as the division after would do). So the first form takes q itself there, and the other adds the
  // selected offset once. The G and B sums are below 0 only when q is −∞ (|q| ≤ 60 with a little
  // rounding otherwise), where adding 360 again gives −∞ too. q is the only operand that can be NaN, so
  // the order of each addition keeps its bits.
  F hd;
  if constexpr (kHueSumsFirst)
    hd = sel(isR, sel(q < 0.0f, q + 360.0f, q), q + sel(isG, F{} + 120.0f, F{} + 240.0f));
  else
    hd = q + sel(isR, sel(q < 0.0f, F{} + 360.0f, zeroSignOf(q)), sel(isG, F{} + 120.0f, F{} + 240.0f));
  h = sel(grey, F{}, hd / 360.0f);
  s = sel(grey, F{}, sv);
}

// a + b of two values that may both be NaN: with Ordered, a's NaN wherever both are (the instruction's
// first operand, as written), in block lanes and lone pixels alike; otherwise the plain addition, whose
// operands the compiler may swap (for integer codes, which are never NaN).
template <bool Ordered, class F>
inline F add2(F a, F b) {
  if constexpr (Ordered) return simd::addKeepingFirstNaN(a, b);
  else return a + b;
}

// The inverse core of a chromatic pixel: h in degrees, l and s in 0 … 1. Form A multiplies by 1/60 and
// forms m2 for l ≤ 0.5 as l·s + l; form B divides by 60 and forms (s + 1)·l. Outputs R, G, B as fractions.
// Ordered keeps the written operand order of the sums in which two NaNs can meet and decide the output
// (32f inputs): l + s (the difference after it keeps its first NaN), and the slope plus m1 (a NaN t selects
// m1, so d·u never meets two NaNs in a lane that is kept; nor (s + 1)·l, which a NaN l never selects).
// Parity picks the value by the conditions' parity (below), which measured faster only for the 32f
// three-channel blocks of the x86-64 AVX2 build.
template <bool FormB, bool Ordered, bool Parity, class F>
inline F channel(F t, F m1, F m2, F d) {
  const auto rising = t < 60.0f;
  // The one sloped value: t on the rising edge, 240 − t on the falling one. For Parity as a minimum: in the
  // lanes that keep the slope t is not NaN, and either t < 60 (so 240 − t > 180 > t) or 180 ≤ t < 240 (so
  // 240 − t ≤ 60 < t), so the minimum is that value in every rounding mode; one instruction, not a blend.
  const F u = Parity ? minOf(t, 240.0f - t) : sel(rising, t, 240.0f - t);
  const F slope = FormB ? add2<Ordered>((d * u) / 60.0f, m1) : ((u * I60) * d) + m1;
  if constexpr (Parity) {
    // The three conditions nest (each implies the next), so the sloped lanes, t < 60 or 180 ≤ t < 240,
    // are those where an odd number of them hold (a NaN t holds none: m1). The flat value is chosen while
    // the slope is still being formed, and the slope then takes one select.
    const auto below180 = t < 180.0f;
    return sel(lanes::differ(lanes::differ(rising, below180), t < 240.0f), slope, sel(below180, m2, m1));
  } else {
    return sel(rising, slope, sel(t < 180.0f, m2, sel(t < 240.0f, slope, m1)));
  }
}
template <bool FormB, bool Ordered = false, bool Parity = false, class F>
inline void inverse(F h, F l, F s, F& r, F& g, F& b) {
  const F m2 = sel(l <= 0.5f, FormB ? (s + 1.0f) * l : (l * s) + l, add2<Ordered>(l, s) - (l * s));
  const F m1 = (2.0f * l) - m2, d = m2 - m1;
  // With Parity the wraps take 360 or +0 by the mask, subtracted or added: the same as the selects for
  // every value and rounding mode. Only a zero could differ (x ∓ +0 is x otherwise, a NaN's payload kept),
  // and the lanes left unwrapped hold +0 only where rounding gives +0 to an exact zero sum (not downward),
  // −0 only where it gives −0 (downward, where −0 + +0 and −0 − +0 are −0 too).
  using Bits = decltype(h < 0.0f);
  F tr = h + 120.0f;
  if constexpr (Parity)
    tr = tr - reinterpret_cast<F>(reinterpret_cast<Bits>(F{} + 360.0f) & (tr > 360.0f));
  else
    tr = sel(tr > 360.0f, tr - 360.0f, tr);  // exactly 360 stays
  F tb = h - 120.0f;
  if constexpr (Parity)
    tb = tb + reinterpret_cast<F>(reinterpret_cast<Bits>(F{} + 360.0f) & (tb < 0.0f));
  else
    tb = sel(tb < 0.0f, tb + 360.0f, tb);
  r = channel<FormB, Ordered, Parity>(tr, m1, m2, d);
  g = channel<FormB, Ordered, Parity>(h, m1, m2, d);
  b = channel<FormB, Ordered, Parity>(tb, m1, m2, d);
}

// 8u inverse of codes (exact floats): S = 0 copies the L code; otherwise trunc(V·255) limited to 0 … 255.
template <class F>
inline void inverse8u(F hc, F lc, F sc, F& r, F& g, F& b) {
  F fr, fg, fb;
  inverse<false>(hc * D8h, lc * I8, sc * I8, fr, fg, fb);
  const auto grey = sc == 0.0f;
  r = sel(grey, lc, truncLimit(fr * 255.0f, 0.0f, 255.0f));
  g = sel(grey, lc, truncLimit(fg * 255.0f, 0.0f, 255.0f));
  b = sel(grey, lc, truncLimit(fb * 255.0f, 0.0f, 255.0f));
}

}  // namespace hls
}  // namespace color
WYQ_NS_END

#endif
