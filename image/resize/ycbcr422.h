// The spec-free packed 4:2:2 resize: one source region onto a whole destination, the call's geometry and
// the coordinate tables that its linear, cubic and Lanczos paths share.
#ifndef WYQ_IMAGE_RESIZE_YCBCR422_H
#define WYQ_IMAGE_RESIZE_YCBCR422_H

#include <stddef.h>
#include <stdint.h>

#include "image/resize/packed422.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

// A call after the entry's checks: the ROI clipped at the right and bottom only (x and y may be negative;
// the ROI still meets the image).
struct Call422 {
  const uint8_t* src;  // byte 0 of image row 0
  intptr_t srcStep;    // any sign
  int32_t sw, sh;      // image size, sw >= 2, sh >= 1
  int32_t rx, ry, rw, rh;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t dw, dh;  // dw >= 2
};

// Per destination column, pair and row: the floor of the source position as a byte offset within an image
// row (2·⌊xL⌋ luma, 4·⌊xC⌋ pairs) or as a row number (⌊y⌋, addressed at pointer width), and the fraction.
// W = dw rounded down to even, P = W / 2.
struct Coords422 {
  int32_t W, P, H;
  int32_t *lumaOff, *pairOff, *rows;
  float *fx, *fc, *fy;
};

// Builds the six tables from the 16-byte boundary at or after `buffer`, each on a 16-byte boundary, and
// returns the first byte after them.
uint8_t* buildCoords422(const Call422& c, void* buffer, Coords422* t);

// Byte offsets of the last luma byte and of the last complete pair of an image row (an odd width's lone
// last pixel has no Cr).
inline int32_t lastLumaByte(const Call422& c) { return 2 * c.sw - 2; }
inline int32_t lastPairByte(const Call422& c) { return 4 * (c.sw / 2) - 4; }

// The edge rule's byte: trunc(v + 0.5000001) in double, clamped to 0 … 255 (ties up, unlike the inner
// regions' conversion).
inline uint8_t edgeByte(float v) {
  const double d = static_cast<double>(v) + 0.5000001;
  if (!(d >= 0.0)) return 0;
  if (d >= 255.0) return 255;
  return static_cast<uint8_t>(static_cast<int32_t>(d));
}

inline int32_t clampTo422(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// The cubic (code 4 or 6) and Lanczos-3 paths; the buffer is the call's work buffer.
void ownResizeYUY2_CUB(const Call422& c, int32_t interpolation, void* buffer);
void ownResizeYUY2_LAN(const Call422& c, void* buffer);

// Lanczos-3 tap weights for taps -2 … +3 around the floor, six per fraction, normalised by their sum;
// `table` is the window sampled every 1/100 (an index up to 301 is read).
void ownpi_Lanczos3(const float* fractions, int32_t count, float* weights, const float* table);

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
