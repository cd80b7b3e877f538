// Point kernels of the bilinear warps: a run of float positions (x array, y array) fills consecutive
// destination pixels. The nearest kernels copy bit patterns by element width (8, 16, 32 bits); the plain
// linear kernels take every point of the run, the clipped ones (the remap's shared linear rows) pass over the
// points outside their bounds.
//
// Rounding. What decides which samples are read does not depend on the caller's rounding mode: the nearest
// picks and the positions' conversion from double to float are made as in round-to-nearest, ties to even,
// by exact operations. Weights and results keep the caller's mode.
#ifndef WYQ_IMAGE_WARP_POINT_INTERP_H
#define WYQ_IMAGE_WARP_POINT_INTERP_H

#include <stdint.h>

#include "image/remap/remap.h"
#include "simd/nearest_even.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {

// d rounded to float as in round-to-nearest, ties to even, in any rounding mode. The conversion in the
// current mode is at most one float step from the nearest; d − f is exact in double for both candidates.
inline float floatNearestEven(double d) {
  const float f = static_cast<float>(d);
  const double e = d - static_cast<double>(f);
  if (!(e != 0.0)) return f;  // exact, or NaN
  uint32_t b;
  __builtin_memcpy(&b, &f, 4);
  uint32_t g;
  if ((b & 0x7FFFFFFFu) == 0)
    g = e < 0 ? 0x80000001u : 1u;
  else
    g = ((e > 0) == ((b >> 31) == 0)) ? b + 1 : b - 1;
  float h;
  __builtin_memcpy(&h, &g, 4);
  if ((g & 0x7F800000u) == 0x7F800000u) return f;  // past the largest float: the conversion's own result
  const double e2 = d - static_cast<double>(h);
  const double a1 = e < 0 ? -e : e, a2 = e2 < 0 ? -e2 : e2;
  if (a2 < a1 || (a2 == a1 && (g & 1) == 0)) return h;
  return f;
}

template <class S, int L>
inline void copyPixel(const void* src, int32_t step, int32_t cx, int32_t cy, uint8_t* dst) {
  constexpr int E = remap::elemsOf(L);
  __builtin_memcpy(dst, remap::pixelAt<S, E>(src, step, cx, cy), remap::chansOf(L) * sizeof(S));
}

// Plain nearest: every point, picked at its nearest column and row; the callers keep the positions inside
// the image.
template <class S, int L>
void ownpi_dInterVector_NN(const void* pSrc, int32_t srcStep, void* pDst, const float* xs, const float* ys,
                           int32_t count) {
  uint8_t* dst = static_cast<uint8_t*>(pDst);
  constexpr intptr_t kPixel = remap::elemsOf(L) * sizeof(S);
  for (int32_t i = 0; i < count; ++i, dst += kPixel)
    copyPixel<S, L>(pSrc, srcStep, simd::nearestEvenToInt32(remap::ld<float>(xs + i)),
                    simd::nearestEvenToInt32(remap::ld<float>(ys + i)), dst);
}

// Clipped nearest: a point is inside when xMin <= x <= xMax and yMin <= y <= yMax (a NaN never is); an
// inside point copies the pixel at its nearest column and row, which lie within the bounds.
template <class S, int L>
void ownpi_dInterVectorClip_NN(const void* pSrc, int32_t srcStep, void* pDst, const float* xs, const float* ys,
                               int32_t count, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
  const float x0 = static_cast<float>(xMin), y0 = static_cast<float>(yMin);
  const float x1 = static_cast<float>(xMax), y1 = static_cast<float>(yMax);
  uint8_t* dst = static_cast<uint8_t*>(pDst);
  constexpr intptr_t kPixel = remap::elemsOf(L) * sizeof(S);
  for (int32_t i = 0; i < count; ++i, dst += kPixel) {
    const float x = remap::ld<float>(xs + i), y = remap::ld<float>(ys + i);
    if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
      copyPixel<S, L>(pSrc, srcStep, simd::nearestEvenToInt32(x), simd::nearestEvenToInt32(y), dst);
  }
}

// Plain linear: every point, base c = trunc(x) pulled back by one on xMax (likewise rows), so the four
// samples lie in columns c, c + 1 <= xMax. The arithmetic is that of the clipped rows (8u Q14 weights with
// the +33 bias, 16u and 32f row-first sums), so the plain and clipped families give one result for a point;
// the 8u weights are capped at 16384 for points up to one pixel beyond xMax or yMax.
template <class T, int L>
void ownpi_dInterVector_L(const T* pSrc, int32_t srcStep, T* pDst, const float* xs, const float* ys, int32_t count,
                          int32_t xMax, int32_t yMax) {
  constexpr int E = remap::elemsOf(L), C = remap::chansOf(L);
  uint8_t* dst = reinterpret_cast<uint8_t*>(pDst);
  for (int32_t i = 0; i < count; ++i, dst += E * sizeof(T)) {
    const float x = remap::ld<float>(xs + i), y = remap::ld<float>(ys + i);
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ix >= xMax) ix = xMax - 1;
    if (iy >= yMax) iy = yMax - 1;
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const uint8_t* p00 = remap::pixelAt<T, E>(pSrc, srcStep, ix, iy);
    const uint8_t* p01 = p00 + E * sizeof(T);
    const uint8_t* p10 = remap::pixelAt<T, E>(pSrc, srcStep, ix, iy + 1);
    const uint8_t* p11 = p10 + E * sizeof(T);
    if constexpr (std::is_same<T, uint8_t>::value) {
      float ux = fx * 16384.0f, uy = fy * 16384.0f;
      ux = ux > 16384.0f ? 16384.0f : ux;
      uy = uy > 16384.0f ? 16384.0f : uy;
      const int32_t wx = simd::toInt32(ux), wy = simd::toInt32(uy);
      for (int c = 0; c < C; ++c) {
        const int32_t t = (p00[c] * (16384 - wx) + p01[c] * wx) >> 8;
        const int32_t u = (p10[c] * (16384 - wx) + p11[c] * wx) >> 8;
        dst[c] = static_cast<uint8_t>((t * (16384 - wy) + u * wy + 33) >> 20);
      }
    } else {
      const float gx = 1.0f - fx, gy = 1.0f - fy;
      for (int c = 0; c < C; ++c) {
        const size_t o = c * sizeof(T);
        const float a = static_cast<float>(remap::ld<T>(p00 + o)), b = static_cast<float>(remap::ld<T>(p01 + o));
        const float cc = static_cast<float>(remap::ld<T>(p10 + o)), d = static_cast<float>(remap::ld<T>(p11 + o));
        const float v = (a * gx + b * fx) * gy + (cc * gx + d * fx) * fy;
        if constexpr (std::is_same<T, float>::value)
          remap::st<T>(dst + o, v);
        else
          remap::st<T>(dst + o, static_cast<T>(simd::toInt32(v)));
      }
    }
  }
}

}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
