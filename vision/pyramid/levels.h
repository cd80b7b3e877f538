// The level-size rule of image pyramids, shared by the pyramid record and the layer specs.
//
// A rate r in (1, 10] reduces a dimension s to d = trunc(float(s) / r + 0.5) (at least 1), then moves d one
// step at a time until s lies in d's expansion range [min(d), max(d)]:
//   min(1) = 1, min(d) = max(trunc((d - 1) · r) + 1, d + 1), max(d) = max(trunc(d · r), d + 1),
// all in single precision. The ranges of consecutive d tile the sizes without gap or overlap, so every size
// has exactly one reduced size, and every level except a 1-wide (1-high) one is narrower (lower) than the
// level it came from: a list of levels down to 1×1 never holds more than max(w, h) entries.
#ifndef WYQ_VISION_PYRAMID_LEVELS_H
#define WYQ_VISION_PYRAMID_LEVELS_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pyramid {

// Rates the pyramid operations accept: 1 < rate ≤ 10. A NaN is refused too (it would never settle).
inline bool rateOk(float rate) { return rate > 1.0f && rate <= 10.0f; }

// float -> int64 truncating toward zero for the non-negative products below; values from 2^31 on all give
// 2^31, which the callers saturate to INT32_MAX anyway.
inline int64_t truncWide(float v) { return v >= 2147483648.0f ? int64_t(2147483648) : static_cast<int32_t>(v); }
// The range ends in 64 bits, saturated to int32 (a range beyond 2^31 - 1 only occurs for sizes near the
// int32 limit, which no image reaches).
inline int32_t sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }
inline int32_t upMin(int32_t d, float rate) {
  if (d == 1) return 1;
  const int64_t t = truncWide(static_cast<float>(d - 1) * rate) + 1;
  return sat32(t > int64_t(d) + 1 ? t : int64_t(d) + 1);
}
inline int32_t upMax(int32_t d, float rate) {
  const int64_t t = truncWide(static_cast<float>(d) * rate);
  return sat32(t > int64_t(d) + 1 ? t : int64_t(d) + 1);
}

// The reduced size of a level (both dimensions ≥ 1, rate accepted by rateOk).
inline Size2D reduce(Size2D s, float rate) {
  auto first = [rate](int32_t v) {
    const int32_t d = static_cast<int32_t>(static_cast<float>(v) / rate + 0.5f);
    return d > 0 ? d : 1;
  };
  Size2D d{first(s.width), first(s.height)};
  for (;;) {
    bool heightSettled = false;
    if (s.height < upMin(d.height, rate)) --d.height;
    else if (s.height > upMax(d.height, rate)) ++d.height;
    else heightSettled = true;
    if (s.width < upMin(d.width, rate)) --d.width;
    else if (s.width > upMax(d.width, rate)) ++d.width;
    else if (heightSettled) return d;
  }
}

// Writes the level sizes from s down to 1×1 into list (bytes, any alignment; s first) and returns the
// number of reductions.
inline int32_t writeLevels(Size2D s, float rate, uint8_t* list) {
  int32_t n = 0;
  memcpy(list, &s, sizeof s);
  while (s.width > 1 || s.height > 1) {
    s = reduce(s, rate);
    memcpy(list + 8 * static_cast<size_t>(++n), &s, sizeof s);
  }
  return n;
}

// The number of reductions from s down to 1×1.
inline int32_t levelCount(Size2D s, float rate) {
  int32_t n = 0;
  while (s.width > 1 || s.height > 1) {
    s = reduce(s, rate);
    ++n;
  }
  return n;
}

}  // namespace pyramid
WYQ_NS_END

#endif
