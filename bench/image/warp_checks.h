// The start-up check of a warp whose sides leave pixels unwritten (the transparent border), or whose nearest
// picks may round a point at a half pixel either way (TieDen below). Transparent: which of the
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
// TieDen: where above 0, a pixel whose point lies within 1 / TieDen of a half pixel on either axis (a
// nearest pick either side may round the other way: OpenCV rounds its points to 1/1024 pixel term by term,
// its remap rounds halves to even, wyq carries its points by sums and rounds halves up) is left out of the
// largest differences but still counted among the elements that differ. TruncEdge: the same for points
// within -1.5 ... -0.5 on either axis, which a nearest pick truncated toward zero, trunc(x + 1/2), takes
// from the edge pixel where the library's rule (the pixel for points within -1/2 ... W - 1/2) gives the
// border value.
template <class T, int C, int W, int H, class Map, int Margin, int TieDen = 0, bool TruncEdge = false>
Apart bothWrittenDifference(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  constexpr size_t px = C * sizeof(T);
  std::vector<uint8_t> r(rival, rival + bytes);
  auto point = [](int x, int y, double& X, double& Y) {
    return x >= 0 && y >= 0 && x < W && y < H && Map::point(W, H, x, y, X, Y) && !std::isnan(X) && !std::isnan(Y);
  };
  auto within = [](double X, double Y, double m) { return X >= -m && X <= W - 1 + m && Y >= -m && Y <= H - 1 + m; };
  auto nearHalf = [](double v) {
    const bool tie = TieDen > 0 && std::fabs(v + 0.5 - std::round(v + 0.5)) <= 1.0 / TieDen;
    return tie || (TruncEdge && v >= -1.5 && v < -0.5);
  };
  size_t tieCount = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double X, Y;
      bool masked, tie = false;
      if (point(x, y, X, Y)) {
        masked = Margin > 0 && within(X, Y, Margin) && !within(X, Y, -Margin);
        tie = !masked && (nearHalf(X) || nearHalf(Y));
      } else {
        masked = point(x - 1, y, X, Y) || point(x + 1, y, X, Y) || point(x, y - 1, X, Y) || point(x, y + 1, X, Y);
      }
      const size_t at = (static_cast<size_t>(y) * W + x) * px;
      if (!(masked || tie) || at + px > bytes) continue;
      if (tie)
        for (size_t e = 0; e < px; e += sizeof(T))
          tieCount += std::memcmp(r.data() + at + e, wyq + at + e, sizeof(T)) != 0;
      std::memcpy(r.data() + at, wyq + at, px);
    }
  Apart a = maxDifference<T>(wyq, r.data(), bytes);
  a.count += tieCount;
  return a;
}

// v with the comparison of the pixels both sides write (Margin 0: every pixel), near-ties apart (TieDen).
template <class T, int C, int W, int H, class Map, int Margin, int TieDen = 0, bool TruncEdge = false>
Verify bothWritten(Verify v) {
  v.diff = &bothWrittenDifference<T, C, W, H, Map, Margin, TieDen, TruncEdge>;
  v.eachRow = false;
  return v;
}

}  // namespace wyq::bench

#endif
