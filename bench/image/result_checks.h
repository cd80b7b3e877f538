// Checks of image cases the shared helpers do not cover. For cases whose timed call keeps its result to itself
// (a level, a histogram, moments in a state of the side's own): the side made for the start-up check's image
// also puts the result where the check compares it, in a form both sides share. The rows' own sizes never
// take that branch, so what they time is unchanged. And a comparison of angles on the circle.
#ifndef WYQ_BENCH_IMAGE_RESULT_CHECKS_H
#define WYQ_BENCH_IMAGE_RESULT_CHECKS_H

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"

namespace wyq::bench {

// Whether a side is made for the start-up check (shapeOf's check image; no row of a case runs at it).
inline bool forCheck(const ImageShape& s) { return s.width == kCheck.width && s.height == kCheck.height; }

// Angles of float results compared on the circle: a rival angle more than pi from wyq's is taken a turn
// nearer first (a rival of another range, [0, 2 pi) against [-pi, pi]); the shifted angle is rounded to
// float again, within 2^-22 of the exact one below 2 pi.
inline Apart anglesApart(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  constexpr double kTurn = 6.283185307179586;
  std::vector<uint8_t> near(rival, rival + bytes);
  for (size_t i = 0; i + sizeof(float) <= bytes; i += sizeof(float)) {
    float a, b;
    std::memcpy(&a, wyq + i, sizeof a);
    std::memcpy(&b, near.data() + i, sizeof b);
    const double d = static_cast<double>(b) - static_cast<double>(a);
    if (d > kTurn / 2 || d < -kTurn / 2) {
      b = static_cast<float>(static_cast<double>(b) - (d > 0 ? kTurn : -kTurn));
      std::memcpy(near.data() + i, &b, sizeof b);
    }
  }
  return maxDifference<float>(wyq, near.data(), bytes);
}

}  // namespace wyq::bench

#endif
