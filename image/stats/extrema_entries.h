// The exported minimum, maximum and both-extrema entries of one element type, and the position entries:
// the checks every entry makes (pointers, then the size; the step is used as given) in front of the
// region scan of extrema.h.
#ifndef WYQ_IMAGE_STATS_EXTREMA_ENTRIES_H
#define WYQ_IMAGE_STATS_EXTREMA_ENTRIES_H

#include "image/stats/extrema.h"

WYQ_NS_BEGIN
namespace image {
namespace extrema {

template <class T, class L, bool kLo, bool kHi>
inline StatusCode extremaEntry(const T* src, int32_t step, Size2D roi, T* lo, T* hi) {
  if (!src || (kLo && !lo) || (kHi && !hi)) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  regionExtrema<T, L::C, kLo, kHi>(src, step, roi.width, roi.height, L::kOut, lo, hi);
  return StatusOk;
}

// The extreme of each reported channel with its first position in raster order. The partial values
// persist across rows; after a row that changed one, the channels' extremes so far are formed and a
// channel whose extreme became strictly better (ordered) records the row. Equal values never move the
// row, so it is the topmost row holding the final extreme; that row alone is searched again for the
// leftmost element equal to it (ordered: either zero matches a zero; a NaN, which only a first pixel can
// contribute, matches nothing and keeps column 0).
template <class T, class L, class D>
inline void positions(const T* src, intptr_t step, int width, int height, T* value, int32_t* xs, int32_t* ys) {
  constexpr int C = L::C, kOut = L::kOut;
  Scan<T, C, std::is_same_v<D, Lo>, std::is_same_v<D, Hi>> scan;
  auto& part = [&]() -> Partial<T, C, D>& {
    if constexpr (std::is_same_v<D, Lo>) return scan.lo;
    else return scan.hi;
  }();
  scan.start(src);
  const size_t n = static_cast<size_t>(width) * C;
  T best[C], cur[C];
  int32_t bestRow[C] = {};
  for (int c = 0; c < C; ++c) best[c] = simd::ld<T>(src + c);
  for (int y = 0; y < height; ++y) {
    scan.row(rowAt(src, step, y), n);
    if (!part.changed() && y != 0) continue;
    part.reduce(cur);
    for (int c = 0; c < kOut; ++c) {
      if (D::better(cur[c], best[c])) bestRow[c] = y;
      best[c] = cur[c];
    }
    if (atBound<T, D>(best, kOut)) break;
  }
  for (int c = 0; c < kOut; ++c) {
    const T* r = rowAt(src, step, bestRow[c]) + c;
    int32_t x = 0;
    for (int i = 0; i < width; ++i) {
      if (simd::ld<T>(r + static_cast<size_t>(i) * C) == best[c]) {
        x = i;
        break;
      }
    }
    value[c] = best[c];
    xs[c] = x;
    ys[c] = bestRow[c];
  }
}

template <class T, class L, class D>
inline StatusCode positionEntry(const T* src, int32_t step, Size2D roi, T* value, int32_t* xs, int32_t* ys) {
  if (!src || !value || !xs || !ys) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  positions<T, L, D>(src, step, roi.width, roi.height, value, xs, ys);
  return StatusOk;
}

}  // namespace extrema
}  // namespace image
WYQ_NS_END

#define WYQ_EXTREMA_ENTRY(t, L)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiMin_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roi,      \
                                                      Wyq##t* lo) {                                       \
    return extremaEntry<Wyq##t, L, true, false>(src, srcStep, roi, lo, nullptr);                          \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqiMin_##t##_##L##R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiMax_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roi,      \
                                                      Wyq##t* hi) {                                       \
    return extremaEntry<Wyq##t, L, false, true>(src, srcStep, roi, nullptr, hi);                          \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqiMax_##t##_##L##R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiMinMax_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roi,   \
                                                         Wyq##t* lo, Wyq##t* hi) {                        \
    return extremaEntry<Wyq##t, L, true, true>(src, srcStep, roi, lo, hi);                                \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqiMinMax_##t##_##L##R);
#define WYQ_EXTREMA_ENTRIES(t) \
  WYQ_EXTREMA_ENTRY(t, C1) WYQ_EXTREMA_ENTRY(t, C3) WYQ_EXTREMA_ENTRY(t, C4) WYQ_EXTREMA_ENTRY(t, AC4)

#define WYQ_POSITION_ENTRY(t, L)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiMinIndx_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roi,  \
                                                          Wyq##t* v, int32_t* x, int32_t* y) {             \
    return positionEntry<Wyq##t, L, Lo>(src, srcStep, roi, v, x, y);                                      \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqiMinIndx_##t##_##L##R);                                                           \
  extern "C" StatusCode WYQ_FN(wyqiMaxIndx_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roi,  \
                                                          Wyq##t* v, int32_t* x, int32_t* y) {             \
    return positionEntry<Wyq##t, L, Hi>(src, srcStep, roi, v, x, y);                                      \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqiMaxIndx_##t##_##L##R);
#define WYQ_POSITION_ENTRIES(t) \
  WYQ_POSITION_ENTRY(t, C1) WYQ_POSITION_ENTRY(t, C3) WYQ_POSITION_ENTRY(t, C4) WYQ_POSITION_ENTRY(t, AC4)

#endif
