// Counting the bytes of an 8u row into four partial tables (columns x mod 4), so that runs of equal
// pixels do not wait on one counter, eight pixels a read. Shared by the histogram and the Otsu level.
#ifndef WYQ_IMAGE_HISTOGRAM_COUNT8U_H
#define WYQ_IMAGE_HISTOGRAM_COUNT8U_H

#include <stdint.h>
#include <string.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace histogram {

// ++t[x mod 4][s[x]] for x < w (counters wrap modulo 2^32).
inline void countRow8u(const uint8_t* s, int32_t w, uint32_t* const (&t)[4]) {
  int32_t x = 0;
  for (; x + 7 < w; x += 8) {
    uint64_t v;
    memcpy(&v, s + x, 8);
    ++t[0][v & 255], ++t[1][(v >> 8) & 255], ++t[2][(v >> 16) & 255], ++t[3][(v >> 24) & 255];
    ++t[0][(v >> 32) & 255], ++t[1][(v >> 40) & 255], ++t[2][(v >> 48) & 255], ++t[3][v >> 56];
  }
  for (; x < w; ++x) ++t[0][s[x]];
}

}  // namespace histogram
}  // namespace image
WYQ_NS_END

#endif
