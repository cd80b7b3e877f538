// What the direct valid-shape paths share: row addressing by byte steps, the finishing conversions of
// the integer forms and the exact conversion of wide 8u sums. Rows are always reached by the byte step
// as passed (any multiple of the element size or not), the same rule as the FFT and general-filter paths,
// so every path of one call reads and writes the same rows.
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_VALID_KERNELS_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_VALID_KERNELS_H

#include <emmintrin.h>

#include "image/filter/box/box.h"
#include "image/filter/convolution/valid.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {

// The integer forms run under round-to-nearest whatever the caller's rounding field (their float partial
// sums and every conversion), and leave the caller's MXCSR as it was.
using box::NearestScope;

template <class T>
inline const T* srcRow(const void* base, int32_t step, int32_t y) {
  return rowAt(static_cast<const T*>(base), step, y);
}
template <class T>
inline T* dstRow(void* base, int32_t step, int32_t y) {
  return rowAt(static_cast<T*>(base), step, y);
}

// Under the current rounding mode (round-to-nearest inside a NearestScope).
inline int32_t cvtCurrent(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }

// A scaled sum to the destination type: beyond the range the nearer limit, however large the value.
inline Wyq8u finish8u(float v) {
  if (v >= 255.0f) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<Wyq8u>(cvtCurrent(v));
}
inline Wyq16s finish16s(float v) {
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<Wyq16s>(cvtCurrent(v));
}

// Exact 8u sums to single precision, rounded once to nearest with ties to even. int32 sums go through the
// processor conversion; 64-bit sums (kernels above 33,025 pixels, never negative) are rounded in integers,
// since the 32-bit build has no 64-bit conversion instruction.
inline float sumToFloat(int32_t t) { return static_cast<float>(t); }
inline float sumToFloat(int64_t t) {
  const uint64_t u = static_cast<uint64_t>(t);
  if (u < (uint64_t{1} << 24)) return static_cast<float>(static_cast<int32_t>(u));
  const int32_t sh = 63 - __builtin_clzll(u) - 23;  // 1 .. 40: keep 24 significant bits
  uint64_t m = u >> sh;
  const uint64_t rem = u & ((uint64_t{1} << sh) - 1), half = uint64_t{1} << (sh - 1);
  if (rem > half || (rem == half && (m & 1))) ++m;  // m <= 2^24: still exact in a float
  const uint32_t bits = static_cast<uint32_t>(127 + sh) << 23;
  float scale;
  __builtin_memcpy(&scale, &bits, sizeof scale);
  return static_cast<float>(static_cast<int32_t>(m)) * scale;  // a power of two: exact
}

// The general filter over the image from its anchor (every neighbour in memory) with the single-precision
// kernel k, kernelWidth x kernelHeight floats at the buffer's start, which it turns by 180 degrees first
// (the filter correlates); the filter's spec and buffer follow the kernel. T is Wyq16s or Wyq32f.
template <class T>
StatusCode filterTurnedKernel(const ConvContext& c, float* k);

// The front-ends by element type; each takes the context convValidDirect was given.
template <int Ch>
StatusCode valid8u(const ConvContext& c);
template <int Ch>
StatusCode valid16s(const ConvContext& c);
StatusCode valid32fC1(const ConvContext& c);
StatusCode valid32fC3(const ConvContext& c);
StatusCode valid32fC4(const ConvContext& c);

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
