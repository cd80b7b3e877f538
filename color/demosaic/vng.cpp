// Colour-filter-array images to B, G, R, A by gradient voting: per pixel eight directional gradients over
// the 5 × 5 neighbourhood, the directions strictly below T = gmin + max(gmax · 0.5, 1) (double, truncated)
// selected, and each missing colour c + (Σk − Σs) / 2n with the division truncating toward zero; each
// colour times its factor in single precision (B, G, R; a null pointer means 1), stored clamped to 0 … MAX
// and rounded to nearest, ties to even, whatever the rounding mode. Every build computes these steps
// alike, so all builds give the same values.
//
// Only pixels two or more inside every edge are computed (the block); a region pixel (X, Y) in the
// two-pixel frame receives the whole destination pixel of (clamp(X, 2, W − 3), clamp(Y, 2, H − 3)),
// fourth channel included, while computed pixels keep their fourth channel. When the block is empty along
// an axis (every column or row of the region within two of an edge) each region pixel is given the value
// computed at its clamped position directly, its fourth channel kept; nothing outside the region is read
// from the destination or written.
//
// Checks, in order: null pointers, W or H below 5 (ErrSize), a grid outside 0 … 3 (ErrBadArgument), a
// region width or height below 1 (StatusOk, nothing written), a region reaching outside the image
// (ErrSize). Steps are not looked at.
#include <stdint.h>

#include "color/demosaic/vng.h"

using namespace wyq::WYQ_CODE::color::demosaic;

namespace {

inline intptr_t clampTo(intptr_t v, intptr_t lo, intptr_t hi) { return v < lo ? lo : v > hi ? hi : v; }

template <class T>
StatusCode vngEntry(const T* src, Rect2D roi, Size2D size, int32_t srcStep, const Wyq32f* factors, T* dst,
                    int32_t dstStep, int32_t grid) {
  if (!src || !dst) return ErrNullPointer;
  if (size.width < 5 || size.height < 5) return ErrSize;
  if (grid < 0 || grid > 3) return ErrBadArgument;
  if (roi.width < 1 || roi.height < 1) return StatusOk;
  if (roi.x < 0 || roi.y < 0 || roi.width > size.width - roi.x || roi.height > size.height - roi.y) return ErrSize;
  Vng<T> k{Cfa<T>(src, srcStep, size, grid), {1.0f, 1.0f, 1.0f}};
  if (factors)
    for (int c = 0; c < 3; ++c) k.scale[c] = factors[c];
  const intptr_t W = size.width, H = size.height;
  const intptr_t x0 = roi.x, y0 = roi.y, x1 = x0 + roi.width - 1, y1 = y0 + roi.height - 1;
  const intptr_t xs = x0 > 2 ? x0 : 2, ys = y0 > 2 ? y0 : 2;
  const intptr_t xe = x1 < W - 3 ? x1 : W - 3, ye = y1 < H - 3 ? y1 : H - 3;
  auto pixelAt = [&](intptr_t X, intptr_t Y) { return advance(dst, (Y - y0) * dstStep) + 4 * (X - x0); };
  if (xs > xe || ys > ye) {
    for (intptr_t Y = y0; Y <= y1; ++Y)
      for (intptr_t X = x0; X <= x1; ++X) k.pixel(clampTo(X, 2, W - 3), clampTo(Y, 2, H - 3), pixelAt(X, Y));
    return StatusOk;
  }
  for (intptr_t Y = ys; Y <= ye; ++Y) k.row(xs, xe - xs + 1, Y, pixelAt(xs, Y));
  // The frame: whole pixels copied from the block, the columns of the block's rows first, then whole rows.
  for (intptr_t Y = ys; Y <= ye; ++Y) {
    for (intptr_t X = x0; X < xs; ++X) __builtin_memmove(pixelAt(X, Y), pixelAt(xs, Y), 4 * sizeof(T));
    for (intptr_t X = xe + 1; X <= x1; ++X) __builtin_memmove(pixelAt(X, Y), pixelAt(xe, Y), 4 * sizeof(T));
  }
  for (intptr_t Y = y0; Y <= y1; ++Y)
    if (Y < ys || Y > ye)
      __builtin_memmove(pixelAt(x0, Y), pixelAt(x0, clampTo(Y, ys, ye)), static_cast<size_t>(roi.width) * 4 * sizeof(T));
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiCFAToBGRA_VNG_8u_C1C4R_L)(const Wyq8u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                            const Wyq32f* scale, Wyq8u* dst, int32_t dstStep,
                                                            int32_t grid) {
  return vngEntry(src, roi, size, srcStep, scale, dst, dstStep, grid);
}
WYQ_CHECK_SIGNATURE(wyqiCFAToBGRA_VNG_8u_C1C4R_L);

extern "C" StatusCode WYQ_FN(wyqiCFAToBGRA_VNG_16u_C1C4R_L)(const Wyq16u* src, Rect2D roi, Size2D size,
                                                             int32_t srcStep, const Wyq32f* scale, Wyq16u* dst,
                                                             int32_t dstStep, int32_t grid) {
  return vngEntry(src, roi, size, srcStep, scale, dst, dstStep, grid);
}
WYQ_CHECK_SIGNATURE(wyqiCFAToBGRA_VNG_16u_C1C4R_L);
