// Rows as runs: the mask of the pixels of a row that differ from a value, one bit a pixel, and the runs of
// set bits in it from left to right. Shared by the marker labelling and the speckle marking.
#ifndef WYQ_VISION_LABEL_RUNS_H
#define WYQ_VISION_LABEL_RUNS_H

#include <stdint.h>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace label {

// Bits 0..63: p[i] != v, for 8-, 16- and 32-bit (float) pixels; floats compare as numbers, so a NaN
// differs from every value and a NaN v from every pixel.
template <class T>
uint64_t differs64(const T* p, T v) {
  uint64_t m = 0;
  if constexpr (sizeof(T) == 4) {
    using F = simd::Vec<float, simd::kFloatBytes>;
    constexpr int kN = simd::kFloatBytes / 4;
    const F s = simd::splat<F>(v);
    for (int j = 0; j < 64; j += kN)
      m |= static_cast<uint64_t>(~simd::signBits(simd::load<F>(p + j) == s) & simd::allLanes(kN)) << j;
  } else {
    constexpr int kN = simd::kIntBytes;  // pixels a mask word of byteSignBits
    using W = simd::Vec<T, simd::kIntBytes>;
    const W s = simd::splat<W>(v);
    for (int j = 0; j < 64; j += kN) {
      uint32_t eq;
      if constexpr (sizeof(T) == 1) {
        eq = simd::byteSignBits(simd::load<W>(p + j) == s);
      } else {
        using M = simd::Vec<int16_t, simd::kIntBytes>;
        const M a = simd::as<M>(simd::load<W>(p + j) == s), b = simd::as<M>(simd::load<W>(p + j + kN / 2) == s);
        eq = simd::byteSignBits(simd::packSat<int8_t>(a, b));
      }
      m |= static_cast<uint64_t>(~eq & simd::allLanes(kN)) << j;
    }
  }
  return m;
}

// The mask of a row of w pixels against v: bit i of word k for pixel 64·k + i; the bits from w on are 0.
template <class T>
void rowMask(const T* r, int32_t w, T v, uint64_t* m) {
  int32_t x = 0;
  for (; x + 64 <= w; x += 64) *m++ = differs64(r + x, v);
  if (x < w) {
    uint64_t b = 0;
    for (int32_t i = 0; x + i < w; ++i) b |= static_cast<uint64_t>(!(r[x + i] == v)) << i;
    *m = b;
  }
}

// The runs of a row mask from left to right.
class RunScan {
 public:
  RunScan(const uint64_t* m, int32_t words) : m_(m), words_(words), cur_(m[0]) {}
  // The next run's first and last columns; false after the last run.
  bool next(int32_t& a, int32_t& b) {
    while (cur_ == 0) {
      if (++k_ >= words_) return false;
      cur_ = m_[k_];
    }
    a = k_ * 64 + __builtin_ctzll(cur_);
    // Adding the lowest set bit clears the run and sets the bit after it, unless the run reaches bit 63.
    const uint64_t x = cur_ + (cur_ & (~cur_ + 1));
    if (x != 0) {
      b = k_ * 64 + __builtin_ctzll(x) - 1;
      cur_ &= x;
      return true;
    }
    // The run goes on into the next words (never past the row: the bits from w on are 0).
    for (;;) {
      if (++k_ >= words_) {
        b = words_ * 64 - 1;
        cur_ = 0;
        return true;
      }
      const uint64_t n = m_[k_];
      if (n == ~uint64_t{0}) continue;
      b = k_ * 64 + __builtin_ctzll(~n) - 1;
      cur_ = n & (n + 1);  // without its low run of ones
      return true;
    }
  }

 private:
  const uint64_t* m_;
  int32_t words_, k_ = 0;
  uint64_t cur_;
};

}  // namespace label
WYQ_NS_END

#endif
