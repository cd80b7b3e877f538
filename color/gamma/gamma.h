// The shared frame of the gamma forms: the checks in their order and the row walks of the three layouts.
//
// Checks: (32f only) not (vMax − vMin > 0) in single precision, so an empty, reversed or NaN range is
// ErrGammaRange before anything else; null pointers (for the plane forms the arrays, then each plane of
// each array); width or height below 1; a step below 1 (ErrStep). Nothing is written on failure.
//
// Layouts: C3 three interleaved channels, all processed; AC4 four, the fourth neither read nor written; P3
// three planes sharing one step. Rows lie at the byte steps as passed; elements are moved with byte-aligned
// loads and stores, so a step need not be a multiple of the element size.
#ifndef WYQ_COLOR_GAMMA_GAMMA_H
#define WYQ_COLOR_GAMMA_GAMMA_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "simd/simd.h"
#include "wyq/wyqcolor.h"

WYQ_NS_BEGIN
namespace color {
namespace gamma {

using image::advance;
using image::rowAt;

enum class Lay { C3, AC4, P3 };

inline StatusCode checkPointers(const void* s, const void* d) { return s && d ? StatusOk : ErrNullPointer; }
template <class T>
inline StatusCode checkPlanes(const T* const* s, const T* const* d) {
  if (!s || !d) return ErrNullPointer;
  for (int i = 0; i < 3; ++i)
    if (!s[i]) return ErrNullPointer;
  for (int i = 0; i < 3; ++i)
    if (!d[i]) return ErrNullPointer;
  return StatusOk;
}
inline StatusCode checkRest(Size2D roi, int32_t ss, int32_t ds) {
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (ss < 1 || ds < 1) return ErrStep;
  return StatusOk;
}

// The offset in elements of processed value j of a row: consecutive for C3 and P3 rows, three of every
// four for AC4.
template <Lay L>
inline intptr_t valueAt(intptr_t j) {
  if constexpr (L == Lay::AC4) return (j / 3) * 4 + j % 3;
  else return j;
}
template <Lay L>
inline intptr_t valuesPerRow(intptr_t width) {
  return L == Lay::P3 ? width : 3 * width;
}

// Calls row(src, dst, n) for every row (every plane row for P3), n the processed values of the row.
template <Lay L, class T, class Row>
inline void eachRow(const T* const* src, int32_t ss, T* const* dst, int32_t ds, Size2D roi, const Row& row) {
  const int planes = L == Lay::P3 ? 3 : 1;
  const intptr_t n = valuesPerRow<L>(roi.width);
  for (int p = 0; p < planes; ++p) {
    const T* s = src[p];
    T* d = dst[p];
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds)) row(s, d, n);
  }
}

template <class T>
inline T ldAt(const T* p, intptr_t i) {
  return simd::ld<T>(reinterpret_cast<const uint8_t*>(p) + i * static_cast<intptr_t>(sizeof(T)));
}
template <class T>
inline void stAt(T* p, intptr_t i, T v) {
  simd::st(reinterpret_cast<uint8_t*>(p) + i * static_cast<intptr_t>(sizeof(T)), v);
}

}  // namespace gamma
}  // namespace color
WYQ_NS_END

#endif
