// What the demosaic families share: the 2 × 2 pattern codes, a colour-filter-array image read by position
// (directly, or by reflection about the edge sample beyond an edge), and the row distances of each type.
//
// BayerGrid: the pattern at the image's top-left pixel, letters in reading order: 0 BGGR, 1 RGGB, 2 GBRG,
// 3 GRBG; it repeats with period 2 both ways.
#ifndef WYQ_COLOR_DEMOSAIC_CFA_H
#define WYQ_COLOR_DEMOSAIC_CFA_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "simd/simd.h"
#include "wyq/wyqcolor.h"

WYQ_NS_BEGIN
namespace color {
namespace demosaic {

using image::advance;

enum : int { kRed = 0, kGreen = 1, kBlue = 2 };

// Colour of the cell (row parity, column parity) of each grid.
inline int gridColour(int32_t grid, intptr_t x, intptr_t y) {
  static constexpr uint8_t kCells[4][4] = {
      {kBlue, kGreen, kGreen, kRed}, {kRed, kGreen, kGreen, kBlue}, {kGreen, kBlue, kRed, kGreen}, {kGreen, kRed, kBlue, kGreen}};
  return kCells[grid][((y & 1) << 1) | (x & 1)];
}

// The byte distance of a row step: 8u as given, 16u the byte step shifted right by one, in elements.
template <class T>
inline intptr_t elementStepBytes(int32_t step) {
  if constexpr (sizeof(T) == 1) return step;
  else return static_cast<intptr_t>(step >> 1) * 2;
}

inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

template <class T>
struct Cfa {
  const T* p;
  intptr_t step;  // bytes
  intptr_t w, h;
  int32_t grid;
  Cfa(const T* src, intptr_t stepBytes, Size2D size, int32_t g)
      : p(src), step(stepBytes), w(size.width), h(size.height), grid(g) {}
  uint32_t at(intptr_t x, intptr_t y) const {
    return simd::ld<T>(reinterpret_cast<const uint8_t*>(image::rowAt(p, step, y)) + x * static_cast<intptr_t>(sizeof(T)));
  }
  static intptr_t reflect(intptr_t i, intptr_t n) { return i < 0 ? -i : i >= n ? 2 * (n - 1) - i : i; }
  uint32_t mirrored(intptr_t x, intptr_t y) const { return at(reflect(x, w), reflect(y, h)); }
  int colourAt(intptr_t x, intptr_t y) const { return gridColour(grid, x, y); }
};

}  // namespace demosaic
}  // namespace color
WYQ_NS_END

#endif
