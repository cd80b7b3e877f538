// The ordered-dithering row of the 8u pair in one channel (no noise): the decisions of reduceBayer, lane
// for lane, with the level written as floor((2·k·255 + m) / 2m) from one single-precision division, which
// is the exact floor here (numerator and denominator below 2^17, so the rounded quotient never reaches
// the next integer). Vector = false is the scalar body the tails use; both give the same bytes.
#ifndef WYQ_COLOR_DITHER_ORDERED_ROWS_H
#define WYQ_COLOR_DITHER_ORDERED_ROWS_H

#include "color/dither/reduce.h"

WYQ_NS_BEGIN
namespace color {
namespace dither {

// The level of v with threshold t: k = trunc(v·inv), q = k·step; up one when t < v − q strictly.
template <class P>
inline int32_t orderedLevel(float v, float t, const Steps<P>& st, int32_t maxLevel) {
  int32_t k;
  if (!truncSat(v * st.inv, k) || k < 0) return 0;
  if (k >= maxLevel) return maxLevel;
  const float q = static_cast<float>(k) * st.step;
  return t < v - q ? k + 1 : k;
}

// One row of n values; t holds the four thresholds of the row's matrix row, column x using t[x & 3].
// The row starts at column 0, so every 16-value block begins at a multiple of 4.
template <bool Vector>
void orderedRow8u(const uint8_t* s, uint8_t* d, intptr_t n, const float (&t)[4], const Steps<Pair<Wyq8u, Wyq8u>>& st,
                  int32_t maxLevel, const LevelOut<Wyq8u>& out) {
  intptr_t x = 0;
  if constexpr (Vector) {
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    using VF = simd::Vec<float, simd::kIntBytes>;
    constexpr int N = simd::Lanes<VI>::kN, K = 16 / N;
    VF tv;
    for (int j = 0; j < N; ++j) tv[j] = t[j & 3];
    const VF inv = simd::splat<VF>(st.inv), step = simd::splat<VF>(st.step);
    const VI m = simd::splat<VI>(maxLevel), one = simd::splat<VI>(1);
    const VF den = simd::splat<VF>(static_cast<float>(2 * maxLevel));
    for (; x + 16 <= n; x += 16) {
      simd::Pack<VI, K> raw, o;
      simd::loadWiden<uint8_t>(s + x, raw);
      for (int r = 0; r < K; ++r) {
        const VF v = simd::toFloat(raw.v[r]);
        const VI k = simd::truncToInt32(v * inv);
        const VF q = simd::toFloat(k) * step;
        const VI up = simd::select(tv < v - q, one, simd::zero<VI>());
        const VI level = simd::select(k >= m, m, k + up);
        o.v[r] = simd::truncToInt32(simd::toFloat(level * 510 + m) / den);
      }
      simd::storeNarrowSat<uint8_t, true>(d + x, o);
    }
  }
  for (; x < n; ++x) d[x] = out(orderedLevel(static_cast<float>(s[x]), t[x & 3], st, maxLevel));
}

}  // namespace dither
}  // namespace color
WYQ_NS_END

#endif
