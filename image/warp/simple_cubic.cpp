// The cubic shift/scale path's block split and its inner block: the tile cut into the block the
// sub-spec's tables cover and up to four strips around it, and the block computed by the separable cubic
// resize kernels from the tables (single-precision weights and row buffers, the kernels' order of
// additions, so one result in every build).
#include "image/resize/cubic.h"
#include "image/warp/warp_proc.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {

int32_t computeTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, const WarpSimpleSpec* sub,
                     int32_t inner[4], int32_t origins[4][2], int32_t sizes[4][2]) {
  // Tiles lie inside the destination (at most kMaxSide per side), so x + w - 1 fits int32.
  const int32_t xl = x + w - 1, yl = y + h - 1;
  const int32_t ix0 = x > sub->dstX0 ? x : sub->dstX0, iy0 = y > sub->dstY0 ? y : sub->dstY0;
  const int32_t ix1 = xl < sub->dstX1 ? xl : sub->dstX1, iy1 = yl < sub->dstY1 ? yl : sub->dstY1;
  inner[0] = ix0, inner[1] = iy0, inner[2] = ix1, inner[3] = iy1;
  if (ix0 > ix1 || iy0 > iy1) return 0;
  int32_t n = 0;
  auto strip = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    origins[n][0] = x0, origins[n][1] = y0;
    sizes[n][0] = x1 - x0 + 1, sizes[n][1] = y1 - y0 + 1;
    ++n;
  };
  if (iy0 > y) strip(x, y, xl, iy0 - 1);
  if (ix0 > x) strip(x, iy0, ix0, iy1);
  if (ix1 < xl) strip(ix1, iy0, xl, iy1);
  if (iy1 < yl) strip(x, iy1 + 1, xl, yl);
  return 1 + n;
}

namespace {
uint8_t* alignTo(uint8_t* p, uintptr_t a) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
}
}  // namespace

template <class T, int C>
void ownpi_WarpSimpleCubic(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t ix0, int32_t iy0,
                           int32_t ix1, int32_t iy1, const WarpSimpleSpec* sub, uint8_t* buffer) {
  const WarpSimpleAxis& ra = sub->rowAxis;
  const WarpSimpleAxis& ca = sub->colAxis;
  const int32_t nx = ix1 - ix0 + 1, ny = iy1 - iy0 + 1, offx = ix0 - ca.dstFirst, offy = iy0 - ra.dstFirst;
  // Layout: from the next 64-byte boundary the column offsets, the row indices, then four row buffers of
  // C * nx floats, each on a 32-byte boundary.
  int32_t* X = reinterpret_cast<int32_t*>(alignTo(buffer, 64));
  int32_t* Y = X + nx;
  for (int32_t j = 0; j < nx; ++j) X[j] = ca.indexTable[offx + j] * C;
  for (int32_t i = 0; i < ny; ++i) Y[i] = ra.indexTable[offy + i];
  float* bufs[4];
  uint8_t* at = reinterpret_cast<uint8_t*>(Y + ny);
  for (float*& b : bufs) {
    at = alignTo(at, 32);
    b = reinterpret_cast<float*>(at);
    at += sizeof(float) * C * static_cast<size_t>(nx);
  }
  constexpr intptr_t e = sizeof(T);
  resize::resizeInner<4, C, resize::FloatArith>(src, dst, srcStep / e, dstStep / e, nx, ny, Y, X,
                                                ra.weightTable + 4 * static_cast<intptr_t>(offy),
                                                ca.weightTable + 4 * static_cast<intptr_t>(offx), bufs);
}

#define WYQ_SIMPLE_CUBIC(T)                                                                                      \
  template void ownpi_WarpSimpleCubic<T, 1>(const T*, intptr_t, T*, intptr_t, int32_t, int32_t, int32_t, int32_t, \
                                            const WarpSimpleSpec*, uint8_t*);                                    \
  template void ownpi_WarpSimpleCubic<T, 3>(const T*, intptr_t, T*, intptr_t, int32_t, int32_t, int32_t, int32_t, \
                                            const WarpSimpleSpec*, uint8_t*);                                    \
  template void ownpi_WarpSimpleCubic<T, 4>(const T*, intptr_t, T*, intptr_t, int32_t, int32_t, int32_t, int32_t, \
                                            const WarpSimpleSpec*, uint8_t*);
WYQ_SIMPLE_CUBIC(Wyq8u)
WYQ_SIMPLE_CUBIC(Wyq16u)
WYQ_SIMPLE_CUBIC(Wyq16s)
WYQ_SIMPLE_CUBIC(Wyq32f)
#undef WYQ_SIMPLE_CUBIC

}  // namespace warp
}  // namespace image
WYQ_NS_END
