// Table reads of the exponential kernels, one load per lane.
//
// The kernels look up one or two entries per lane in small tables (64 or 128 rows). The gather
// instruction does this in one instruction, but on some processors it costs more than the loads it
// replaces, and the 16-byte builds gather lane by lane anyway: here each lane's entry, or each lane's row
// of two entries, is one scalar load, and the loads are joined into registers by inserts, blends and
// in-half shuffles. Only bits move: the values are those the gathers read.
#ifndef WYQ_VECMATH_EXP_ROWS_H
#define WYQ_VECMATH_EXP_ROWS_H

#include <stdint.h>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace vm {
namespace exprows {

// The row numbers held in the low bits (Mask) of the lanes of a register of 32-bit lanes, less First (the
// masked bits at least First), taken out two at a time as the halves of a 64-bit lane: one extraction
// serves two lanes, and the indices never pass through memory (a store and eight reloads cost more than
// the extractions). The mask, First and the row size are applied in the general registers and the load's
// address (the vector side, which the kernels keep busy, spends nothing on the index).
template <uint32_t Mask, class I, uint32_t First = 0>
struct LaneRows {
  using Q = simd::Vec<uint64_t, sizeof(I)>;
  Q q;
  WYQ_SIMD_INLINE explicit LaneRows(I j) : q(reinterpret_cast<Q>(j)) {}
  WYQ_SIMD_INLINE uint64_t operator[](int k) const {
    const uint64_t w = q[k / 2];
#if defined(__BMI__) && defined(__x86_64__)
    // The upper lane's bits by one bit-field extraction instead of a shift and a mask: the kernels' loops
    // are bound by the number of operations as well, and this saves one per lane pair (measured: the float
    // HA exponential 3 % faster).
    if constexpr ((Mask & (Mask + 1)) == 0) {
      if (k % 2) return _bextr_u64(w, 32, __builtin_popcount(Mask)) - First;
    }
#endif
    return ((k % 2 ? w >> 32 : w) & Mask) - First;
  }
};

// table[j[k]] in lane k of a float register (32-bit indices); entriesAt takes the rows as the low bits
// (Mask) of j's lanes.
template <uint32_t Mask, class I>
WYQ_SIMD_INLINE simd::Vec<float, sizeof(I)> entriesAt(const float* table, I j) {
  using V = simd::Vec<float, sizeof(I)>;
  const LaneRows<Mask, I> at(j);
  const float* base = table;
#if defined(__AVX__)
  if constexpr (sizeof(I) == 32) {
    // Each entry broadcast straight from memory (a load only) and the eight merged by immediate blends,
    // which need no shuffle unit: a tree of depth three instead of a chain of lane inserts. Written with the
    // instructions themselves because the compiler turns the equivalent generic shuffles back into the
    // insert chain.
    auto b = [&](int k) { return _mm256_broadcast_ss(base + at[k]); };
    const __m256 a01 = _mm256_blend_ps(b(0), b(1), 0x02), a23 = _mm256_blend_ps(b(2), b(3), 0x08);
    const __m256 a45 = _mm256_blend_ps(b(4), b(5), 0x20), a67 = _mm256_blend_ps(b(6), b(7), 0x80);
    return reinterpret_cast<V>(_mm256_blend_ps(_mm256_blend_ps(a01, a23, 0x0C), _mm256_blend_ps(a45, a67, 0xC0), 0xF0));
  }
#endif
  V r;
  for (int k = 0; k < simd::Lanes<V>::kN; ++k) r[k] = simd::ld<float>(base + at[k]);
  return r;
}
template <class I>
WYQ_SIMD_INLINE simd::Vec<float, sizeof(I)> entriesOf(const float* table, I j) {
  return entriesAt<0xFFFFFFFFu>(table, j);
}

// table[j[k]] in lane k of a double register (64-bit indices).
template <class L>
WYQ_SIMD_INLINE simd::Vec<double, sizeof(L)> entriesOf(const double* table, L j) {
  using V = simd::Vec<double, sizeof(L)>;
  if constexpr (sizeof(L) == 32) {
    return V{table[j[0]], table[j[1]], table[j[2]], table[j[3]]};
  } else {
    return V{table[j[0]], table[j[1]]};
  }
}

// Both floats of row j[k] of a table of two-float rows: lane k of a holds the row's first float, of b its
// second. Each row is one 8-byte load (as a double's bits: nothing but moves touches them), two rows fill a
// 16-byte half, and one in-half shuffle per result picks the first or the second floats.
// rowPairsAt takes the rows as the low bits (Mask) of the lanes of j less First, rowPairsOf j itself.
template <uint32_t Mask, uint32_t First = 0, class V, class I>
WYQ_SIMD_INLINE void rowPairsAt(const float (*table)[2], I j, V& a, V& b) {
  static_assert(sizeof(V) == sizeof(I), "one index lane per float lane");
  using D = simd::Vec<double, sizeof(V)>;
  const LaneRows<Mask, I, First> at(j);
  const double* base = reinterpret_cast<const double*>(table);
  auto row = [&](int k) { return simd::ld<double>(base + at[k]); };
  if constexpr (sizeof(V) == 32) {
    // Lanes 0, 1, 4, 5 in one register and 2, 3, 6, 7 in the other, so that the shuffles stay within halves.
#if defined(__AVX__)
    // Each row broadcast straight from memory (a load only) and the four of a register merged by immediate
    // blends, which need no shuffle unit (as entriesOf).
    auto b4 = [&](int k) { return _mm256_broadcast_sd(base + at[k]); };
    auto join = [&](int k0, int k1, int k2, int k3) {
      return reinterpret_cast<V>(_mm256_blend_pd(_mm256_blend_pd(b4(k0), b4(k1), 0x2),
                                                 _mm256_blend_pd(b4(k2), b4(k3), 0x8), 0xC));
    };
    const V lo = join(0, 1, 4, 5), hi = join(2, 3, 6, 7);
#else
    const V lo = reinterpret_cast<V>(D{row(0), row(1), row(4), row(5)});
    const V hi = reinterpret_cast<V>(D{row(2), row(3), row(6), row(7)});
#endif
    a = __builtin_shufflevector(lo, hi, 0, 2, 8, 10, 4, 6, 12, 14);
    b = __builtin_shufflevector(lo, hi, 1, 3, 9, 11, 5, 7, 13, 15);
  } else {
    const V lo = reinterpret_cast<V>(D{row(0), row(1)});
    const V hi = reinterpret_cast<V>(D{row(2), row(3)});
    a = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
    b = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
  }
}

template <class V, class I>
WYQ_SIMD_INLINE void rowPairsOf(const float (*table)[2], I j, V& a, V& b) {
  rowPairsAt<0xFFFFFFFFu>(table, j, a, b);
}

}  // namespace exprows
}  // namespace vm
WYQ_NS_END

#endif
