// Per-channel counts of the values of 8u and 32f images (C1, C3, AC4) that lie between two bounds.
//
// A block's elements are tested as in the comparisons (byte registers of element masks, element
// j x kB + b in bit b of register j's sign bits) and each channel's bits are counted into 64-bit totals,
// so the counts are exact for every width and height (a 16-bit lane counter held over a whole row would
// wrap in rows of more than 65535 blocks); the totals are written as 32-bit counts at the end.
#include "image/compare/compare.h"

WYQ_NS_BEGIN
namespace image {
namespace compare {
namespace {

// lo <= v <= hi: unsigned for 8u; for 32f not (v < lo), which a NaN v or lo passes, and the ordered
// v <= hi, which a NaN v or hi fails.
struct InRange {
  WYQ_SIMD_INLINE MT<uint8_t> operator()(VT<uint8_t> v, Bounds<uint8_t> b) const { return (v >= b.lo) & (v <= b.hi); }
  WYQ_SIMD_INLINE MT<float> operator()(VT<float> v, Bounds<float> b) const { return ~(v < b.lo) & (v <= b.hi); }
};

// Bits of register j that hold channel c (AC4: channel 3 never counts).
template <int CH>
struct ChannelBits {
  uint32_t bits[3][CH];
  ChannelBits() : bits() {
    for (int j = 0; j < CH; ++j)
      for (int b = 0; b < kB; ++b) {
        const int c = (j * kB + b) % CH;
        if (c < 3) bits[c][j] |= 1u << b;
      }
  }
};

template <class T, int CH>
void countRegion(const T* a, int32_t as, int32_t w, int32_t h, const T (&lo)[4], const T (&hi)[4], int32_t* counts) {
  constexpr int NC = CH == 1 ? 1 : 3;
  constexpr size_t E = static_cast<size_t>(CH) * kB;
  const BoundsOperand<T, CH> bounds(lo, hi);
  const ChannelBits<CH> cb;
  uint64_t total[3] = {0, 0, 0};
  auto count = [&](const VB (&em)[CH], size_t elems) {
    for (int j = 0; j < CH; ++j) {
      uint32_t m = simd::byteSignBits(em[j]);
      const size_t first = static_cast<size_t>(j) * kB;
      if (elems < first + kB) m &= elems <= first ? 0u : simd::allLanes(static_cast<int>(elems - first));
      for (int c = 0; c < NC; ++c) total[c] += static_cast<uint64_t>(__builtin_popcount(m & cb.bits[c][j]));
    }
  };
  for (int32_t y = 0; y < h; ++y) {
    const T* row = rowAt(a, as, y);
    const size_t n = static_cast<size_t>(w);
    size_t i = 0;
    for (; i + kB <= n; i += kB) {
      VB em[CH];
      elemMasks<T, CH, false>(row + i * CH, bounds, InRange{}, em);
      count(em, E);
    }
    if (i < n) {
      alignas(64) T ta[E] = {};
      const size_t elems = (n - i) * CH;
      __builtin_memcpy(ta, row + i * CH, elems * sizeof(T));
      VB em[CH];
      elemMasks<T, CH, false>(ta, bounds, InRange{}, em);
      count(em, elems);
    }
  }
  for (int c = 0; c < NC; ++c) counts[c] = static_cast<int32_t>(static_cast<uint32_t>(total[c]));
}

// Null pointers (src, counts, lower, upper), the step, the size, then a lower bound above its upper bound
// in channel 0, 1, 2 (ordered for 32f: NaN bounds pass).
template <class T, int CH>
StatusCode countInRange(const T* a, int32_t as, Size2D r, int32_t* counts, const T* lo, const T* hi) {
  if (!a || !counts || !lo || !hi) return ErrNullPointer;
  if (as < 1) return ErrStep;
  if (r.width < 1 || r.height < 1) return ErrSize;
  constexpr int NC = CH == 1 ? 1 : 3;
  for (int c = 0; c < NC; ++c)
    if (lo[c] > hi[c]) return ErrRange;
  T l[4], u[4];
  for (int k = 0; k < 4; ++k) l[k] = lo[k < NC ? k : 0], u[k] = hi[k < NC ? k : 0];
  countRegion<T, CH>(a, as, r.width, r.height, l, u, counts);
  return StatusOk;
}

}  // namespace
}  // namespace compare
}  // namespace image
WYQ_NS_END

#define WYQ_ICOUNT(t, L, CH)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiCountInRange_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roiSize, \
                                                              int32_t* counts, const Wyq##t lowerBound[3],      \
                                                              const Wyq##t upperBound[3]) {                     \
    return ::wyq::WYQ_CODE::image::compare::countInRange<Wyq##t, CH>(src, srcStep, roiSize, counts, lowerBound,    \
                                                                     upperBound);                               \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiCountInRange_##t##_##L##R);
#define WYQ_ICOUNT_C1(t)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiCountInRange_##t##_C1R)(const Wyq##t* src, int32_t srcStep, Size2D roiSize,  \
                                                           int32_t* counts, Wyq##t lowerBound, Wyq##t upperBound) { \
    return ::wyq::WYQ_CODE::image::compare::countInRange<Wyq##t, 1>(src, srcStep, roiSize, counts, &lowerBound,    \
                                                                    &upperBound);                               \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiCountInRange_##t##_C1R);

WYQ_ICOUNT_C1(8u)
WYQ_ICOUNT(8u, C3, 3)
WYQ_ICOUNT(8u, AC4, 4)
WYQ_ICOUNT_C1(32f)
WYQ_ICOUNT(32f, C3, 3)
WYQ_ICOUNT(32f, AC4, 4)
