// Region sweeps for image functions: byte images addressed by logical row (steps packed, padded, zero or
// negative), sources against a guard page or at a chosen offset, destinations with sentinel margins and row
// gaps and a mirror that a test's reference writes, and the list of shapes that find faults in row kernels.
//
//   for (const Shape& s : regionShapes()) {
//     SourceImage src(rowBytes(s.width), s.height, s.src, s.srcPlace, seed);
//     DestImage dst(rowBytes(s.width), s.height, s.dst, s.dstOffset, seed + 1);
//     for (int y = 0; y < s.height; ++y) reference(src.row(y), dst.want(y), s.width);
//     ASSERT_EQ(fn(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height}), StatusOk);
//     ASSERT_TRUE(dst.matches()) << s;
//   }
//
// A reference writes logical rows in order, as the function does, so that with a zero destination step every
// row lands in the one physical row and the last one stays. Rows start with random bytes, so kept channels
// and unselected pixels are seen to keep their values.
#ifndef WYQ_TESTS_SUPPORT_IMAGE_SWEEP_H
#define WYQ_TESTS_SUPPORT_IMAGE_SWEEP_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"

namespace wyq::test::images {

// How the rows of an operand lie: one after the other (the merged path), with a gap of 19 bytes, all in
// one row (step 0), or bottom-up (negative step, logical row 0 highest in memory).
enum class Steps { Packed, Padded, Zero, Negative };

// Where a source lies: against a no-access page after its last byte or before its first, or at a byte
// offset 0 … 63 from a 64-byte boundary (with sentinels that must stay as they are).
struct Place {
  bool guarded;
  Guard guard;
  int offset;
};
inline Place guardedAfter() { return {true, Guard::After, 0}; }
inline Place guardedBefore() { return {true, Guard::Before, 0}; }
inline Place atOffset(int offset) { return {false, Guard::After, offset}; }

constexpr int kGap = 19;

inline int physicalRows(Steps s, int height) { return s == Steps::Zero ? 1 : height; }
inline int physicalStep(Steps s, size_t rowBytes) {
  return static_cast<int>(rowBytes) + (s == Steps::Padded ? kGap : 0);
}

class SourceImage {
 public:
  SourceImage(size_t rowBytes, int height, Steps steps, Place place, uint64_t seed)
      : rowBytes_(rowBytes), rows_(physicalRows(steps, height)), phys_(physicalStep(steps, rowBytes)) {
    if (place.guarded) {
      guarded_ = std::make_unique<GuardedImage<uint8_t>>(static_cast<int>(rowBytes), rows_, phys_, place.guard);
      base_ = guarded_->data();
    } else {
      sentinel_ = std::make_unique<SentinelImage<uint8_t>>(static_cast<int>(rowBytes), rows_,
                                                           static_cast<size_t>(phys_) - rowBytes, place.offset);
      base_ = sentinel_->data();
    }
    for (int r = 0; r < rows_; ++r) fillRandom(base_ + static_cast<size_t>(r) * phys_, rowBytes, seed + r);
    step_ = steps == Steps::Zero ? 0 : steps == Steps::Negative ? -phys_ : phys_;
    origin_ = steps == Steps::Negative ? base_ + static_cast<size_t>(rows_ - 1) * phys_ : base_;
    copy_.resize(rowBytes * rows_);
    for (int r = 0; r < rows_; ++r)
      std::memcpy(copy_.data() + r * rowBytes, base_ + static_cast<size_t>(r) * phys_, rowBytes);
  }
  uint8_t* origin() { return origin_; }
  const uint8_t* origin() const { return origin_; }
  int step() const { return step_; }
  const uint8_t* row(int y) const { return origin_ + static_cast<intptr_t>(y) * step_; }
  uint8_t* row(int y) { return origin_ + static_cast<intptr_t>(y) * step_; }
  // The source rows as they were, and (offset placement) the margins and gaps around them.
  ::testing::AssertionResult unchanged() const {
    for (int r = 0; r < rows_; ++r)
      if (std::memcmp(copy_.data() + r * rowBytes_, base_ + static_cast<size_t>(r) * phys_, rowBytes_) != 0)
        return ::testing::AssertionFailure() << "source row " << r << " was written";
    if (sentinel_) return sentinel_->intact();
    return ::testing::AssertionSuccess();
  }

 private:
  std::unique_ptr<GuardedImage<uint8_t>> guarded_;
  std::unique_ptr<SentinelImage<uint8_t>> sentinel_;
  size_t rowBytes_;
  int rows_, phys_, step_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* origin_ = nullptr;
  std::vector<uint8_t> copy_;
};

class DestImage {
 public:
  DestImage(size_t rowBytes, int height, Steps steps, int offset, uint64_t seed)
      : img_(static_cast<int>(rowBytes), physicalRows(steps, height), steps == Steps::Padded ? kGap : 0, offset),
        rowBytes_(rowBytes), rows_(physicalRows(steps, height)) {
    for (int r = 0; r < rows_; ++r) fillRandom(img_.row(r), rowBytes, seed + 977 * r);
    step_ = steps == Steps::Zero ? 0 : steps == Steps::Negative ? -img_.step() : img_.step();
    first_ = steps == Steps::Negative ? rows_ - 1 : 0;
    dir_ = steps == Steps::Zero ? 0 : steps == Steps::Negative ? -1 : 1;
    want_.resize(rowBytes * rows_);
    for (int r = 0; r < rows_; ++r) std::memcpy(want_.data() + r * rowBytes, img_.row(r), rowBytes);
  }
  uint8_t* origin() { return img_.row(first_); }
  int step() const { return step_; }
  uint8_t* row(int y) { return img_.row(first_ + dir_ * y); }
  // Logical row y of the expected image.
  uint8_t* want(int y) { return want_.data() + static_cast<size_t>(first_ + dir_ * y) * rowBytes_; }
  // Every row as expected, and the gaps and margins as they were.
  ::testing::AssertionResult matches() const {
    for (int r = 0; r < rows_; ++r) {
      const uint8_t* got = img_.row(r);
      const uint8_t* w = want_.data() + r * rowBytes_;
      for (size_t i = 0; i < rowBytes_; ++i)
        if (got[i] != w[i])
          return ::testing::AssertionFailure() << "physical row " << r << " byte " << i << ": got "
                                               << int(got[i]) << ", expected " << int(w[i]);
    }
    return img_.intact();
  }
  // Back to the expected image, so that one destination serves several calls.
  void reset() {
    for (int r = 0; r < rows_; ++r) std::memcpy(img_.row(r), want_.data() + r * rowBytes_, rowBytes_);
  }

 private:
  SentinelImage<uint8_t> img_;
  size_t rowBytes_;
  int rows_, step_ = 0, first_ = 0, dir_ = 1;
  std::vector<uint8_t> want_;
};

struct Shape {
  int width, height;
  Steps src, dst;
  Place srcPlace;
  int dstOffset;
};
inline std::ostream& operator<<(std::ostream& os, const Shape& s) {
  static const char* kinds[] = {"packed", "padded", "zero", "negative"};
  os << s.width << "x" << s.height << " src " << kinds[static_cast<int>(s.src)] << " "
     << (s.srcPlace.guarded ? (s.srcPlace.guard == Guard::After ? "guard-after" : "guard-before") : "offset ")
     << (s.srcPlace.guarded ? "" : std::to_string(s.srcPlace.offset)) << ", dst " << kinds[static_cast<int>(s.dst)]
     << " offset " << s.dstOffset;
  return os;
}

// Widths 1 … 131 (every tail of two 64-byte vectors and more) with heights cycling 1 … 5 and every step kind;
// a few wide rows; every source and destination offset 0 … 63 at two widths; 1 x 1. A function whose
// destination rows must not overlap (zeroStepDst false) is never given a zero destination step.
inline std::vector<Shape> regionShapes(bool zeroStepDst = true) {
  std::vector<Shape> v;
  const Steps kinds[][2] = {{Steps::Packed, Steps::Packed},   {Steps::Padded, Steps::Padded},
                            {Steps::Packed, Steps::Padded},   {Steps::Zero, Steps::Packed},
                            {Steps::Negative, Steps::Negative}, {Steps::Padded, Steps::Zero}};
  const int nKinds = zeroStepDst ? 6 : 5;
  for (int w = 1; w <= 131; ++w) {
    const auto& k = kinds[w % nKinds];
    const Place p = w % 3 == 0 ? guardedAfter() : w % 3 == 1 ? guardedBefore() : atOffset((w * 13) % 64);
    v.push_back({w, 1 + w % 5, k[0], k[1], p, (w * 7) % 64});
  }
  for (int w : {257, 1031, 4099}) v.push_back({w, 3, Steps::Padded, Steps::Padded, guardedAfter(), 5});
  v.push_back({1031, 4, Steps::Packed, Steps::Packed, guardedAfter(), 0});
  for (int w : {19, 67})
    for (int off = 0; off < 64; ++off) {
      v.push_back({w, 2, Steps::Padded, Steps::Padded, atOffset(off), (off * 5 + 3) % 64});
      v.push_back({w, 2, Steps::Packed, Steps::Padded, atOffset((off * 11 + 1) % 64), off});
    }
  v.push_back({1, 1, Steps::Packed, Steps::Packed, guardedAfter(), 0});
  v.push_back({1, 1, Steps::Packed, Steps::Packed, guardedBefore(), 63});
  return v;
}

}  // namespace wyq::test::images

#endif
