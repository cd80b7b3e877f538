// Dot-product kernels that the resamplers and filters call per output sample. Groupings follow the
// element index only, so a stretch gives the same result wherever it lies in memory.
#ifndef WYQ_SIGNAL_STATS_DOT_KERNELS_H
#define WYQ_SIGNAL_STATS_DOT_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

// The exact dot product of two int16 stretches of len >= 0 elements (0 gives 0); no checks.
void ownDotProd16_16s64s_R2(const Wyq16s* src1, const Wyq16s* src2, Wyq64s* dst, int32_t len);
// Single-precision dot product of len >= 1 floats, the grouping of wyqsDotProd_32f: group g of four
// consecutive products x * y to four-lane accumulator g mod 4 in steps of 32; then, by the bits of the
// remaining count, sixteen (accumulators 1 to 4), eight (1, 2), four (1), a pair (lanes 0, 1 of 1) and a
// single product (lane 0 of 1). Result ((1 + 2) + (3 + 4)) lane-wise, folded as (lane1 + lane3) +
// (lane0 + lane2). The accumulators are four-lane registers in every build, each lane its own chain of
// single roundings, so the grouping alone fixes the bits. Inline: the filters call it once per output.
// dotProd32fLanes gives the four lanes before the fold; dotProd32fPair folds two such dot products at once.
// Both are forced inline: a caller holding several copies of its loop (one per fixed row length) would
// pass the inliner's budget and call them out of line, with the lanes through memory.
template <int kBytes>
[[gnu::always_inline]] inline simd::Vec<float, 16> dotProd32fLanes(const Wyq32f* a, const Wyq32f* b, int32_t len) {
  using V = simd::Vec<float, 16>;
  const size_t n = static_cast<size_t>(len);
  size_t i = 0;
  V acc[4] = {};
  if constexpr (kBytes == 32) {
    // Accumulators 1, 2 and 3, 4 side by side in two eight-lane registers: groups g and g + 1 of four are
    // one eight-product load, lane for lane the same sums.
    using W = simd::Vec<float, kBytes>;
    auto pair = [&](size_t j) { return simd::load<W>(a + j) * simd::load<W>(b + j); };
    W lo{}, hi{};
    for (; n - i >= 32; i += 32) {
      lo += pair(i);
      hi += pair(i + 8);
      lo += pair(i + 16);
      hi += pair(i + 24);
    }
    if ((n - i) & 16) {
      lo += pair(i);
      hi += pair(i + 8);
      i += 16;
    }
    if ((n - i) & 8) {
      lo += pair(i);
      i += 8;
    }
    acc[0] = __builtin_shufflevector(lo, lo, 0, 1, 2, 3), acc[1] = __builtin_shufflevector(lo, lo, 4, 5, 6, 7);
    acc[2] = __builtin_shufflevector(hi, hi, 0, 1, 2, 3), acc[3] = __builtin_shufflevector(hi, hi, 4, 5, 6, 7);
  } else {
    auto group = [&](size_t j) { return simd::load<V>(a + j) * simd::load<V>(b + j); };
    for (; n - i >= 32; i += 32) {
#pragma GCC unroll 8
      for (int g = 0; g < 8; ++g) acc[g & 3] += group(i + 4 * g);
    }
    if ((n - i) & 16) {
      for (int g = 0; g < 4; ++g) acc[g] += group(i + 4 * g);
      i += 16;
    }
    if ((n - i) & 8) {
      acc[0] += simd::load<V>(a + i) * simd::load<V>(b + i);
      acc[1] += simd::load<V>(a + i + 4) * simd::load<V>(b + i + 4);
      i += 8;
    }
  }
  if ((n - i) & 4) {
    acc[0] += simd::load<V>(a + i) * simd::load<V>(b + i);
    i += 4;
  }
  // The last pair and single product in lanes 0 and 1 of accumulator 1, +0 in the others: an accumulator
  // lane is never -0 or a signalling NaN (it starts at +0 and only sums products), so adding +0 leaves it
  // exactly as it is.
  if ((n - i) & 2) {
    acc[0] += V{a[i] * b[i], a[i + 1] * b[i + 1], 0.0f, 0.0f};
    i += 2;
  }
  if (i < n) acc[0] += V{a[i] * b[i], 0.0f, 0.0f, 0.0f};
  return (acc[0] + acc[1]) + (acc[2] + acc[3]);
}
inline float dotProd32f(const Wyq32f* a, const Wyq32f* b, int32_t len) {
  float l[4];
  simd::store(l, dotProd32fLanes<simd::kFloatBytes>(a, b, len));
  return (l[1] + l[3]) + (l[0] + l[2]);
}
// Two dot products, each with the bits of dotProd32f: their lanes folded side by side, every addition
// with the same operands in the same order as the lone fold.
[[gnu::always_inline]] inline void dotProd32fPair(const Wyq32f* a0, const Wyq32f* b0, int32_t len0, const Wyq32f* a1,
                                                  const Wyq32f* b1, int32_t len1, float& r0, float& r1) {
  using V = simd::Vec<float, 16>;
  const V u = dotProd32fLanes<simd::kFloatBytes>(a0, b0, len0), v = dotProd32fLanes<simd::kFloatBytes>(a1, b1, len1);
  const V odd = __builtin_shufflevector(u, v, 1, 3, 5, 7), even = __builtin_shufflevector(u, v, 0, 2, 4, 6);
  // Lane 0: (l1 + l3) + (l0 + l2) of the first, lane 2 of the second.
  const V s = (odd + __builtin_shufflevector(odd, odd, 1, 0, 3, 2)) + (even + __builtin_shufflevector(even, even, 1, 0, 3, 2));
  r0 = s[0];
  r1 = s[2];
}

// Double-accumulated dot product of len >= 1 floats (products exact in double).
double dotProd32f64f(const Wyq32f* a, const Wyq32f* b, int32_t len);
// Double dot product of n >= 0 elements in eight partial sums (product i to sum i mod 8), added as
// ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7)): the same bits at every vector width.
double dotProd64fBy8(const Wyq64f* a, const Wyq64f* b, int64_t n);

WYQ_NS_END

#endif
