// What the masked-statistics tests share: sources and masks in sentinel images at a chosen element
// offset, random data with edge values, and the shapes the sweeps walk.
#ifndef WYQ_TESTS_VISION_STATS_MSTAT_H
#define WYQ_TESTS_VISION_STATS_MSTAT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test::mstat {

// w x h pixels of C channels of T, `offset` elements past a 64-byte boundary, `pad` elements between rows.
template <class T>
struct Plane {
  int w, h, C;
  SentinelImage<T> img;
  Plane(int w_, int h_, int C_, int offset = 0, int pad = 3)
      : w(w_), h(h_), C(C_), img(w_ * C_, h_, pad * sizeof(T), (offset * sizeof(T)) % 64) {}
  T* data() { return img.data(); }
  int step() const { return img.step(); }
  T& at(int x, int y, int c = 0) { return img.row(y)[x * C + c]; }
  T at(int x, int y, int c = 0) const { return img.row(y)[x * C + c]; }
  void fill(uint64_t seed, double edge = 0.0) {
    for (int y = 0; y < h; ++y) fillRandom(img.row(y), static_cast<size_t>(w) * C, seed + 31 * y, edge);
  }
  void fillConst(T v) {
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * C; ++i) img.row(y)[i] = v;
  }
};

// A mask of about `density` selected pixels, selecting with the bytes 1, 128 and 255 alike.
inline Plane<uint8_t> makeMask(int w, int h, uint64_t seed, double density = 0.6, int offset = 0) {
  Plane<uint8_t> m(w, h, 1, offset, 5);
  Rng rng(seed);
  static const uint8_t kOn[] = {1, 128, 255, 7};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.at(x, y) = rng.unit() < density ? kOn[rng.below(4)] : 0;
  return m;
}

// Random floats of a moderate range (so sums keep their low bits and the grouping shows), or of the
// library's random spread.
inline void fillModerate(Plane<float>& p, uint64_t seed) {
  Rng rng(seed);
  for (int y = 0; y < p.h; ++y)
    for (int i = 0; i < p.w * p.C; ++i)
      p.img.row(y)[i] = static_cast<float>((rng.unit() - 0.3) * 1000.0) + static_cast<float>(rng.unit());
}

inline uint64_t bitsOf(double d) { return __builtin_bit_cast(uint64_t, d); }
inline uint32_t bitsOf(float f) { return __builtin_bit_cast(uint32_t, f); }

// Widths that cover every tail of the widest vector and of the blocks of 32 and 8; a few heights.
inline std::vector<int> sweepWidths() {
  std::vector<int> w;
  for (int i = 1; i <= 2 * 64 + 3; ++i) w.push_back(i);
  return w;
}

}  // namespace wyq::test::mstat

#endif
