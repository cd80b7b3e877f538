// The rank-order filters with border: the border-word rule they share, the plain copy of a 1x1 mask, the
// size helpers and the per-channel sample keys the medians select on.
//
// Every filter runs through the border driver of filter.h, which hands each piece (strip, grown region or
// inner region) to a row driver; the drivers here need every window readable and address rows by the byte
// step as passed.
#ifndef WYQ_IMAGE_FILTER_RANK_RANK_H
#define WYQ_IMAGE_FILTER_RANK_RANK_H

#include <string.h>

#include "image/filter/filter.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

inline uint64_t r32(uint64_t x) { return (x + 31) & ~uint64_t{31}; }

// A border word: exactly 0xF0, or one of the given kinds in the low four bits with any side bits. The
// word is compared as unsigned, so a negative word is refused.
inline bool borderOk(uint32_t b, bool mirror) {
  if (b > 255) return false;
  if (b == 0xF0) return true;
  const uint32_t k = b & 0xF;
  return k == BorderRepl || k == BorderConst || (mirror && k == BorderMirr);
}

// A query's figure: above 2^31 - 1 it is refused with 0 written.
inline StatusCode reportSize(uint64_t size, int32_t* p) {
  if (size > 0x7FFFFFFFull) {
    *p = 0;
    return ErrSizeOverflow;
  }
  *p = static_cast<int32_t>(size);
  return StatusOk;
}

// The 1x1 mask: a copy of the region; AC4 (channel 3 kept) writes the three colour samples only.
template <class T, int CH, bool Alpha>
void copyRegion(const T* src, intptr_t ss, T* dst, intptr_t ds, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y) {
    const T* s = rowAt(src, ss, y);
    T* d = rowAt(dst, ds, y);
    if (s == d) continue;
    if (!Alpha) {
      memmove(d, s, sizeof(T) * CH * static_cast<size_t>(w));
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) d[4 * x + c] = s[4 * x + c];
    }
  }
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
