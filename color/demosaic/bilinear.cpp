// Colour-filter-array images to RGB by neighbour averaging.
//
// Every destination pixel depends on its source position and the image alone: in the interior (rows and
// columns 2 … H − 3, W − 3) green at a red or blue site follows the smaller of the gradients of the site's
// own colour two samples away (|far left − far right| against |far above − far below|; a tie takes the
// average of four), and the other colours are rounded averages of the nearest samples of that colour; in
// the two-sample border band every colour is a plain average of the 3 × 3 neighbourhood, samples beyond an
// edge read by reflection about the edge sample (−1 → 1, W → W − 2). avg2 = (a + b + 1) >> 1,
// avg4 = (a + b + c + d + 2) >> 2, exact in 32 bits.
//
// Checks, in order: null pSrc, null pDst, W or H below 2 (ErrSize), a grid outside 0 … 3 (ErrBadArgument),
// then the rectangle: a negative origin, an origin at or past W or H, a width or height below 1 are
// ErrSize (they used to read and write outside the image). A rectangle reaching past the right or bottom
// edge is clipped. The 16u entry addresses rows by the byte steps shifted right by one.
#include <stdint.h>

#include "color/demosaic/cfa.h"

using namespace wyq::WYQ_CODE::color::demosaic;

namespace {

template <class T>
struct Bilinear {
  Cfa<T> img;

  uint32_t at(intptr_t x, intptr_t y) const { return img.at(x, y); }
  static uint32_t avg2(uint32_t a, uint32_t b) { return (a + b + 1) >> 1; }
  static uint32_t avg4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (a + b + c + d + 2) >> 2; }

  // The pixel at (x, y) as red, green, blue. Interior pixels read without reflection; border pixels
  // through the mirrored accessor.
  void pixel(intptr_t x, intptr_t y, T* out) const {
    const bool inner = x >= 2 && y >= 2 && x <= img.w - 3 && y <= img.h - 3;
    const int colour = img.colourAt(x, y);
    auto s = [&](intptr_t dx, intptr_t dy) { return inner ? at(x + dx, y + dy) : img.mirrored(x + dx, y + dy); };
    uint32_t rgb[3];
    if (colour == kGreen) {
      rgb[1] = s(0, 0);
      // The row neighbours' colour is the one of the sample to the left.
      const int rowColour = img.colourAt(x + 1, y);
      rgb[rowColour] = avg2(s(-1, 0), s(1, 0));
      rgb[2 - rowColour] = avg2(s(0, -1), s(0, 1));
    } else {
      rgb[colour] = s(0, 0);
      rgb[2 - colour] = avg4(s(-1, -1), s(1, -1), s(-1, 1), s(1, 1));
      const uint32_t up = s(0, -1), down = s(0, 1), left = s(-1, 0), right = s(1, 0);
      if (!inner) {
        rgb[1] = avg4(up, down, left, right);
      } else {
        const uint32_t gh = absDiff(s(-2, 0), s(2, 0)), gv = absDiff(s(0, -2), s(0, 2));
        rgb[1] = gh < gv ? avg2(left, right) : gv < gh ? avg2(up, down) : avg4(up, down, left, right);
      }
    }
    for (int c = 0; c < 3; ++c) out[c] = static_cast<T>(rgb[c]);
  }
};

template <class T>
StatusCode cfaToRgb(const T* src, Rect2D roi, Size2D size, int32_t srcStep, T* dst, int32_t dstStep, int32_t grid) {
  if (!src || !dst) return ErrNullPointer;
  if (size.width < 2 || size.height < 2) return ErrSize;
  if (grid < 0 || grid > 3) return ErrBadArgument;
  if (roi.x < 0 || roi.y < 0 || roi.x >= size.width || roi.y >= size.height || roi.width < 1 || roi.height < 1)
    return ErrSize;
  const int64_t w = roi.width < size.width - roi.x ? roi.width : size.width - roi.x;
  const int64_t h = roi.height < size.height - roi.y ? roi.height : size.height - roi.y;
  const Bilinear<T> b{Cfa<T>(src, elementStepBytes<T>(srcStep), size, grid)};
  const intptr_t ds = elementStepBytes<T>(dstStep);
  for (int64_t j = 0; j < h; ++j) {
    T* row = advance(dst, static_cast<intptr_t>(j) * ds);
    for (int64_t i = 0; i < w; ++i) b.pixel(roi.x + i, roi.y + j, row + 3 * i);
  }
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiCFAToRGB_8u_C1C3R)(const Wyq8u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                     Wyq8u* dst, int32_t dstStep, int32_t grid) {
  return cfaToRgb(src, roi, size, srcStep, dst, dstStep, grid);
}
WYQ_CHECK_SIGNATURE(wyqiCFAToRGB_8u_C1C3R);

extern "C" StatusCode WYQ_FN(wyqiCFAToRGB_16u_C1C3R)(const Wyq16u* src, Rect2D roi, Size2D size, int32_t srcStep,
                                                      Wyq16u* dst, int32_t dstStep, int32_t grid) {
  return cfaToRgb(src, roi, size, srcStep, dst, dstStep, grid);
}
WYQ_CHECK_SIGNATURE(wyqiCFAToRGB_16u_C1C3R);
