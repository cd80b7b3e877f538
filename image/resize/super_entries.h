// The super-sampling tile driver and the plain and _L tile entries of one member.
#ifndef WYQ_IMAGE_RESIZE_SUPER_ENTRIES_H
#define WYQ_IMAGE_RESIZE_SUPER_ENTRIES_H

#include "image/resize/super_fixed.h"

extern "C" decltype(wyqiCopy_8u_C1R_L) WYQ_FN(wyqiCopy_8u_C1R_L);

WYQ_NS_BEGIN
namespace image {
namespace resize {

namespace super {
// First source position of destination position d and the count of source positions [d, end) reads.
inline int32_t firstOf(const ResizeAxis& a, int32_t taps, int32_t d) {
  return (d / a.dstPeriod) * a.srcPeriod + a.firstIndex[(d % a.dstPeriod) * taps];
}
inline int32_t spanOf(const ResizeAxis& a, int32_t taps, int32_t end, int32_t first) {
  const int32_t r = end % a.dstPeriod;
  const int32_t last = r != 0 ? a.firstIndex[r * taps - 1] : a.srcPeriod - 1;
  return ((end - 1) / a.dstPeriod) * a.srcPeriod + last + 1 - first;
}
}  // namespace super

template <class T, int C>
StatusCode owniResizeSuper(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, const Tile& tile,
                           const void* pSpec, void* pBuffer) {
  using namespace super;
  const ResizeSpec* s = specAt(pSpec);
  const ResizeAxis &ax = s->axisX, &ay = s->axisY;
  if constexpr (std::is_same_v<T, uint8_t>) {
    // The scale quadMeans8u requires, (1 / 2) (1 / 2), holds for 2:1 on both axes. Taken before the
    // source window is worked out (its divisions were a tenth of a 64 x 64 call): neither axis is 1:1, so
    // the tile is not the copy below.
    if (quadMeansTile8u<C>(ax, ay, src, srcStep, dst, dstStep, static_cast<uint32_t>(tile.width),
                           static_cast<uint32_t>(tile.height)))
      return StatusOk;
  }
  const int32_t tx = superTaps(ax), ty = superTaps(ay);
  const int32_t x0 = super::firstOf(ax, tx, tile.x), y0 = super::firstOf(ay, ty, tile.y);
  const int32_t spanX = spanOf(ax, tx, tile.x + tile.width, x0), spanY = spanOf(ay, ty, tile.y + tile.height, y0);
  constexpr intptr_t pixelBytes = C * static_cast<intptr_t>(sizeof(T));
  if (spanX == tile.width && spanY == tile.height)
    return WYQ_FN(wyqiCopy_8u_C1R_L)(reinterpret_cast<const Wyq8u*>(src), srcStep, reinterpret_cast<Wyq8u*>(dst),
                                     dstStep, Size2D_L{tile.width * pixelBytes, tile.height});

  // Work buffer: the row pointers at the first 32-byte boundary, then the rows at a stride of the source
  // span rounded up to 32 pixels. One and three channels put the first column that starts a horizontal
  // period on a 32-byte boundary; four channels start every row on one.
  const int32_t bandRows = ay.dstPeriod < tile.height ? ay.dstPeriod : tile.height;
  uint8_t* b = alignedAt(static_cast<uint8_t*>(pBuffer), 32);
  float** accRows = reinterpret_cast<float**>(b);
  const intptr_t rowLen = C * r32(spanX);
  uint8_t* after = b + sizeof(float*) * static_cast<size_t>(bandRows);
  float* acc;
  if (C == 4) {
    acc = reinterpret_cast<float*>(alignedAt(after, 32));
  } else {
    const uintptr_t pad = 4 * static_cast<uintptr_t>(C) *
                          ((ax.srcPeriod - x0 % ax.srcPeriod) % ax.srcPeriod);
    acc = reinterpret_cast<float*>(alignedAt(after + pad, 32) - pad);
  }
  for (int32_t k = 0; k < bandRows; ++k) accRows[k] = acc + k * rowLen;

  Geometry g;
  g.src = reinterpret_cast<const uint8_t*>(src);
  g.srcStep = srcStep;
  g.srcY0 = static_cast<uint32_t>(y0);
  g.A = static_cast<uint32_t>(x0);
  g.S = static_cast<uint32_t>(spanX);
  g.dst = reinterpret_cast<uint8_t*>(dst);
  g.dstStep = dstStep;
  g.X0 = static_cast<uint32_t>(tile.x);
  g.Y0 = static_cast<uint32_t>(tile.y);
  g.W = static_cast<uint32_t>(tile.width);
  g.H = static_cast<uint32_t>(tile.height);
  setAxes(g, ax, ay);
  g.acc = acc;
  g.accRows = accRows;
  g.accLen = rowLen * bandRows;
  g.rowLen = rowLen;
  const float v = static_cast<float>(ay.dstPeriod) / static_cast<float>(ay.srcPeriod);
  g.scale = (static_cast<float>(ax.dstPeriod) / static_cast<float>(ax.srcPeriod)) * v;
  constexpr Sum rule = C == 1 ? Sum::OneChannel : Sum::LeftToRight;
  if (spanX == tile.width) {
    g.scale = v;  // width kept: the columns pass through as one tap of weight 1
    reduce<T, C, rule>(g);
  } else if (spanY == tile.height) {
    reduce<T, C, C == 1 ? Sum::EvenOdd : Sum::LeftToRight>(g);
  } else {
    // The 3:1 kernels of one and four channels take V / 3, the three-channel one (1/3) * V; they can
    // differ in the last bit.
    if (C != 3 && ax.srcPeriod == 3 && ax.dstPeriod == 1) g.scale = v / 3.0f;
    if constexpr (sizeof(T) == 2) {
      // 2:1 both ways: the exact integer mean of each 2x2 block, ties to even in every rounding mode.
      if (g.n == 1 && g.h == 2 && g.nv == 1 && g.hv == 2) {
        const uint32_t rows = g.H;
        const int32_t width = spanX * C;
        if constexpr (static_cast<T>(-1) < 0) {
          if (C == 1) ownSS1_21_special_16s(src, srcStep, width, dst, dstStep, rows);
          if (C == 3) ownSS3_21_special_16s(src, srcStep, width, dst, dstStep, rows);
          if (C == 4) ownSS4_21_special_16s(src, srcStep, width, dst, dstStep, rows);
        } else {
          if (C == 1) ownSS1_21_special_16u(src, srcStep, width, dst, dstStep, rows);
          if (C == 3) ownSS3_21_special_16u(src, srcStep, width, dst, dstStep, rows);
          if (C == 4) ownSS4_21_special_16u(src, srcStep, width, dst, dstStep, rows);
        }
        return StatusOk;
      }
    }
    dispatch<T, C, rule>(g);
  }
  return StatusOk;
}

namespace super {
template <class T, int C, Elem E>
StatusCode entry(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, intptr_t x, intptr_t y, intptr_t w,
                 intptr_t h, const void* pSpec, void* pBuffer, int32_t tag) {
  Tile t;
  if (StatusCode st = checkTile(false, 0, pSrc && pDst && pSpec && pBuffer, w, h, pSpec, tag, E, srcStep, dstStep, x,
                                y, ResizeSuper, &t))
    return st;
  return tileResult(t, owniResizeSuper<T, C>(pSrc, srcStep, pDst, dstStep, t, pSpec, pBuffer));
}
}  // namespace super

}  // namespace resize
}  // namespace image
WYQ_NS_END

#define WYQ_RESIZE_SUPER(T, U, C, E)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqiResizeSuper_##T##_C##C##R)(const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, \
                                                            int32_t dstStep, Point2D dstOffset, Size2D dstSize,   \
                                                            const ResizeSpec* pSpec, Wyq8u* pBuffer) {            \
    return super::entry<U, C, E>(reinterpret_cast<const U*>(pSrc), srcStep, reinterpret_cast<U*>(pDst), dstStep,  \
                                 dstOffset.x, dstOffset.y, dstSize.width, dstSize.height, pSpec, pBuffer,         \
                                 TagResize);                                                                      \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiResizeSuper_##T##_C##C##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiResizeSuper_##T##_C##C##R_L)(                                                  \
      const Wyq##T* pSrc, intptr_t srcStep, Wyq##T* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, \
      const ResizeSpec* pSpec, Wyq8u* pBuffer) {                                                                  \
    return super::entry<U, C, E>(reinterpret_cast<const U*>(pSrc), srcStep, reinterpret_cast<U*>(pDst), dstStep,  \
                                 dstOffset.x, dstOffset.y, dstSize.width, dstSize.height, pSpec, pBuffer,         \
                                 TagResizeL);                                                                     \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiResizeSuper_##T##_C##C##R_L);
#define WYQ_RESIZE_SUPER3(T, U, E) \
  WYQ_RESIZE_SUPER(T, U, 1, E)     \
  WYQ_RESIZE_SUPER(T, U, 3, E)     \
  WYQ_RESIZE_SUPER(T, U, 4, E)

#endif
