// What the comparison, range-count and threshold tests share: typed source images placed against a guard
// page or at an offset (rows packed or padded), the region shapes with positive steps, and tables of edge
// values from which the sources are drawn, so that equal operands, extremes, signed zeros, infinities and
// NaNs occur in every row.
#ifndef WYQ_TESTS_IMAGE_COMPARE_VALUES_H
#define WYQ_TESTS_IMAGE_COMPARE_VALUES_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "support/buffers.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

namespace wyq::test::cmp {

using images::DestImage;
using images::Place;
using images::Shape;
using images::Steps;

// Every region shape, zero and negative steps made padded ones (these families reject steps below 1).
inline std::vector<Shape> shapes() {
  std::vector<Shape> v = images::regionShapes(false);
  for (Shape& s : v) {
    if (s.src == Steps::Zero || s.src == Steps::Negative) s.src = Steps::Padded;
    if (s.dst == Steps::Zero || s.dst == Steps::Negative) s.dst = Steps::Padded;
  }
  return v;
}

template <class T>
std::vector<T> tableValues() {
  if constexpr (std::is_same_v<T, float>) {
    const float inf = std::numeric_limits<float>::infinity();
    return {-inf, -std::numeric_limits<float>::max(), -1.0f, -0.0f, 0.0f, 1e-45f, 0.5f, 1.0f, 1.5f, 2.0f,
            std::numeric_limits<float>::max(), inf, std::numeric_limits<float>::quiet_NaN(), -std::nanf("")};
  } else if constexpr (std::is_same_v<T, Wyq16s>) {
    return {-32768, -32767, -1, 0, 1, 2, 127, 128, 32766, 32767};
  } else if constexpr (std::is_same_v<T, Wyq16u>) {
    return {0, 1, 2, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
  } else {
    return {0, 1, 2, 126, 127, 128, 129, 254, 255};
  }
}

// An edge value or (one time in four) a random one.
template <class T>
T drawValue(Rng& rng) {
  static const std::vector<T> edges = tableValues<T>();
  if (rng.next() % 4 == 0) {
    T v;
    fillRandom(&v, 1, rng.next());
    return v;
  }
  return edges[rng.next() % edges.size()];
}

// A typed image of `elems` elements per row: against a guard page or at an offset with sentinels.
template <class T>
class Source {
 public:
  Source(size_t elems, int height, Steps steps, Place place) {
    const size_t rb = elems * sizeof(T);
    step_ = images::physicalStep(steps, rb);
    if (place.guarded) {
      g_ = std::make_unique<GuardedImage<uint8_t>>(static_cast<int>(rb), height, step_, place.guard);
      base_ = g_->data();
    } else {
      s_ = std::make_unique<SentinelImage<uint8_t>>(static_cast<int>(rb), height, static_cast<size_t>(step_) - rb,
                                                    place.offset);
      base_ = s_->data();
    }
  }
  T* origin() { return reinterpret_cast<T*>(base_); }
  int step() const { return step_; }
  T* row(int y) { return reinterpret_cast<T*>(base_ + static_cast<size_t>(y) * step_); }
  ::testing::AssertionResult intact() const { return s_ ? s_->intact() : ::testing::AssertionSuccess(); }

 private:
  std::unique_ptr<GuardedImage<uint8_t>> g_;
  std::unique_ptr<SentinelImage<uint8_t>> s_;
  uint8_t* base_ = nullptr;
  int step_ = 0;
};

}  // namespace wyq::test::cmp

#endif
