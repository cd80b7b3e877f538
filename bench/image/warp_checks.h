// The start-up check of a warp whose sides leave pixels unwritten (the transparent border): which of the
// pixels whose source points lie near the source's edges each side writes depends on its own position
// arithmetic (OpenCV's points in fixed point, 1/32 or 1/1024 pixel, and its taps all inside; wyq's points
// by its own rules), and a pixel one side writes and the other leaves keeps the destination's pattern there.
// The check compares the pixels both write: a destination pixel whose point lies within a band of the
// edges (Margin source pixels inside and outside them), or that has no point while one of its four
// neighbours has one, counts as equal; every other byte of the destination slots is compared as
// maxDifference does. Pixels whose points lie farther outside are written by neither side.
#ifndef WYQ_BENCH_IMAGE_WARP_CHECKS_H
#define WYQ_BENCH_IMAGE_WARP_CHECKS_H

#include <cmath>
#include <cstring>
#include <vector>

#include "bench_support.h"

namespace wyq::bench {

// Map::point(w, h, x, y, X, Y): the source point of destination pixel (x, y) of a w x h warp, false where
// the map gives none. W x H: the check's destination, packed rows of C elements of T at the slot's start.
template <class T, int C, int W, int H, class Map, int Margin>
Apart bothWrittenDifference(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  constexpr size_t px = C * sizeof(T);
  std::vector<uint8_t> r(rival, rival + bytes);
  auto point = [](int x, int y, double& X, double& Y) {
    return x >= 0 && y >= 0 && x < W && y < H && Map::point(W, H, x, y, X, Y) && !std::isnan(X) && !std::isnan(Y);
  };
  auto within = [](double X, double Y, double m) { return X >= -m && X <= W - 1 + m && Y >= -m && Y <= H - 1 + m; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double X, Y;
      bool masked;
      if (point(x, y, X, Y)) {
        masked = within(X, Y, Margin) && !within(X, Y, -Margin);
      } else {
        masked = point(x - 1, y, X, Y) || point(x + 1, y, X, Y) || point(x, y - 1, X, Y) || point(x, y + 1, X, Y);
      }
      const size_t at = (static_cast<size_t>(y) * W + x) * px;
      if (masked && at + px <= bytes) std::memcpy(r.data() + at, wyq + at, px);
    }
  return maxDifference<T>(wyq, r.data(), bytes);
}

// v with the comparison of the pixels both sides write.
template <class T, int C, int W, int H, class Map, int Margin>
Verify bothWritten(Verify v) {
  v.diff = &bothWrittenDifference<T, C, W, H, Map, Margin>;
  v.eachRow = false;
  return v;
}

}  // namespace wyq::bench

#endif
