// The row passes of tone mapping: the source rows at their element offsets, the maximum and the mapping to
// 8u. Vector = false gives the scalar bodies the tails use; both give the same results.
#ifndef WYQ_COLOR_GAMMA_TONE_ROWS_H
#define WYQ_COLOR_GAMMA_TONE_ROWS_H

#include <string.h>

#include "color/gamma/gamma.h"

WYQ_NS_BEGIN
namespace color {
namespace gamma {
namespace tone {


inline const float* sourceRow(const float* p, int32_t step, int32_t y) {
  const int64_t e = (static_cast<int64_t>(step) * y) >> 2;  // floor
  return p + static_cast<intptr_t>(e);
}

template <class F>
void eachSourceValue(const float* src, int32_t ss, Size2D roi, F&& f) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    for (intptr_t x = 0; x < roi.width; ++x) f(ldAt(s, x));
  }
}

using VF = simd::Vec<float, simd::kIntBytes>;
using VI = simd::Vec<int32_t, simd::kIntBytes>;
constexpr int kN = simd::Lanes<VF>::kN;

// The maximum as the scalar fold mx = x > mx ? x : mx, lane by lane and then over the lanes: NaNs never
// enter, and among equal values only the sign of a zero maximum can differ from the scalar fold, which
// the callers cannot see (they compare it with 0 and with the smallest normal float, or divide by it
// only when it is above that).
template <bool Vector>
float maxOfRows(const float* src, int32_t ss, Size2D roi) {
  float mx = -3.4028235e38f;
  VF mv = simd::splat<VF>(mx);
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    intptr_t x = 0;
    if constexpr (Vector)
      for (; x + kN <= roi.width; x += kN) mv = simd::maxOf(simd::load<VF>(s + x), mv);
    for (; x < roi.width; ++x) {
      const float v = ldAt(s, x);
      mx = v > mx ? v : mx;
    }
  }
  for (int j = 0; j < kN; ++j) mx = mv[j] > mx ? mv[j] : mx;
  return mx;
}

inline void clear(uint8_t* dst, int32_t ds, Size2D roi) {
  for (int32_t y = 0; y < roi.height; ++y) memset(rowAt(dst, ds, y), 0, static_cast<size_t>(roi.width));
}

template <bool Vector>
void mapRows(const float* src, int32_t ss, uint8_t* dst, int32_t ds, Size2D roi, float c) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    uint8_t* d = rowAt(dst, ds, y);
    intptr_t x = 0;
    if constexpr (Vector) {
          constexpr int K = 16 / kN;
      const VF cv = simd::splat<VF>(c), lo = simd::zero<VF>(), hi = simd::splat<VF>(255.0f);
      const VI zero = simd::zero<VI>(), top = simd::splat<VI>(255);
      for (; x + 16 <= roi.width; x += 16) {
        simd::Pack<VI, K> o;
        for (int r = 0; r < K; ++r) {
          const VF v = simd::load<VF>(s + x + r * kN) * cv;
          const VI k = simd::select(v >= lo, simd::truncToInt32(v), zero);
          o.v[r] = simd::select(v >= hi, top, k);
        }
        simd::storeNarrowSat<uint8_t, true>(d + x, o);
      }
    }
    for (; x < roi.width; ++x) {
      const float v = ldAt(s, x) * c;
      // The linear form's products stay at or below 255 for every value up to the maximum, so the upper
      // limit only acts in the mean form.
      d[x] = !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
    }
  }
}

}  // namespace tone
}  // namespace gamma
}  // namespace color
WYQ_NS_END

#endif
