// The frame of the packed colour models: the entry checks (pointers, then sizes, no steps), the step
// conversion of each element type, the row loop, and the row kernel that walks a row pixel by pixel with
// the channel count as the pixel distance, so that one kernel serves the three-channel and the alpha
// layout. A model supplies one pixel functor per element type; the functor reads channels 0 to 2 of its
// source pixel and writes channels 0 to 2 of its destination pixel (or the one gray element), so the
// alpha channel of an AC4 destination keeps its value by construction.
//
// Every pixel is computed by one form whatever its column, the width or the addresses: results depend
// on the pixel's value only.
#ifndef WYQ_COLOR_MODEL_FRAME_H
#define WYQ_COLOR_MODEL_FRAME_H

#include <stddef.h>
#include <stdint.h>
#include <emmintrin.h>

#include "frame/export.h"
#include "image/image.h"
#include "wyq/wyqcolor.h"

WYQ_NS_BEGIN
namespace color {

using image::advance;

// The row distance in bytes that a row loop of element type T advances by: 8u steps unchanged, 16-bit
// steps shifted right by one bit and 32-bit steps by two, arithmetically, then counted in elements again,
// so an odd remainder is lost toward minus infinity (a 16u step of 7 bytes advances 6, a 32f step of -13
// advances -16). `exact` keeps the byte step (the forward 32f LUV forms).
template <class T>
inline intptr_t rowDistance(int32_t step, bool exact = false) {
  if (exact || sizeof(T) == 1) return step;
  constexpr int shift = sizeof(T) == 2 ? 1 : 2;
  return static_cast<intptr_t>(step >> shift) * static_cast<intptr_t>(sizeof(T));
}

// Pointers first, then width, then height; steps are not looked at.
inline StatusCode checkFrame(const void* src, const void* dst, Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  return StatusOk;
}

// One row: pixel i of the source at s + i·sch elements, of the destination at d + i·dch.
template <class S, class D, class Px>
inline void rowKernel(const S* s, D* d, intptr_t width, int sch, int dch, const Px& px) {
  for (intptr_t i = 0; i < width; ++i) px(s + i * sch, d + i * dch);
}

// The row loop: rows in order, each once; the pointers advance by the converted distances, so a zero
// destination distance leaves the last row's result and a negative one walks upward.
template <class S, class D, class Px>
inline void rowLoop(const S* s, intptr_t ss, D* d, intptr_t ds, Size2D roi, int sch, int dch, const Px& px) {
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, ss), d = advance(d, ds))
    rowKernel(s, d, roi.width, sch, dch, px);
}

// The whole entry of a frame model: checks, step conversion by the element type, rows.
template <class S, class D, class Px>
inline StatusCode frameEntry(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, int sch, int dch,
                             const Px& px, bool exactSteps = false) {
  const StatusCode st = checkFrame(src, dst, roi);
  if (st != StatusOk) return st;
  rowLoop(src, rowDistance<S>(srcStep, exactSteps), dst, rowDistance<D>(dstStep, exactSteps), roi, sch, dch, px);
  return StatusOk;
}

// ---- conversions of float results to integer elements -------------------------------------------------

// Nearest in the current rounding mode of the vector unit (ties to even by default), as the conversion
// instruction does; the value must lie in the int32 range.
inline int32_t roundCurrent(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }

// v limited to [lo, hi]; a NaN gives lo.
inline float clampLow(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

}  // namespace color
WYQ_NS_END

// The C3R and AC4R entries of a packed conversion with pixel functor PX, at file scope after
// `using namespace wyq::WYQ_CODE::color;` (the alpha channel of AC4R is left as it is).
#define WYQ_COLOR_C3_AC4(NAME, T, PX)                                                                         \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {            \
    return frameEntry(s, ss, d, ds, r, 3, 3, PX{});                                                         \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {           \
    return frameEntry(s, ss, d, ds, r, 4, 4, PX{});                                                         \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);

#endif
