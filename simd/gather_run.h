// Runs of 32-bit words per lane, for kernels that read several neighbouring taps of one sample row a lane
// (remap). It sits beside the layer's header, which every source reads precompiled, so that a change to it
// recompiles only the few sources that use it.
#ifndef WYQ_SIMD_GATHER_RUN_H
#define WYQ_SIMD_GATHER_RUN_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Whether lanes read one by one go straight into a register (the SSE4.1 inserts, with its blends): where a
// gather is one load per lane, without them (SSSE3) the lanes are assembled through shifts or memory.
#if defined(__SSE4_1__)
constexpr bool kHasLaneInserts = true;
#else
constexpr bool kHasLaneInserts = false;
#endif

// Four registers of eight 32-bit lanes (integers or floats) transposed 4 x 4 within each 128-bit half:
// out[k] lane j + 4h is in[j] lane k + 4h.
template <class V>
WYQ_SIMD_INLINE void transposeInHalves(const V (&in)[4], V* out) {
  static_assert(sizeof(V) == 32 && sizeof(in[0][0]) == 4, "eight 32-bit lanes");
  const V t0 = __builtin_shufflevector(in[0], in[1], 0, 8, 1, 9, 4, 12, 5, 13);
  const V t1 = __builtin_shufflevector(in[0], in[1], 2, 10, 3, 11, 6, 14, 7, 15);
  const V t2 = __builtin_shufflevector(in[2], in[3], 0, 8, 1, 9, 4, 12, 5, 13);
  const V t3 = __builtin_shufflevector(in[2], in[3], 2, 10, 3, 11, 6, 14, 7, 15);
  out[0] = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
  out[1] = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
  out[2] = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
  out[3] = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}

// K consecutive 32-bit words per lane (K = 2 or 4): out[m] lane j holds the 4 bytes at base + offset[j] +
// 4m, exactly the 4K bytes from each lane's offset being read (any sign, any alignment). One load per lane
// (16 or 8 bytes) and a transpose in registers replace K gathers, which some processors run at about a
// load per cycle or slower; the neighbouring taps of one sample row are read this way.
template <int K, class I>
WYQ_SIMD_INLINE void gatherRunBytes32(const void* base, I offset, I (&out)[K]) {
  using E = typename Lanes<I>::T;
  static_assert(sizeof(E) == 4 && std::is_integral_v<E> && (K == 2 || K == 4), "32-bit lanes, runs of 2 or 4");
  const auto* b = static_cast<const uint8_t*>(base);
  using H = Vec<E, 16>;
  if constexpr (K == 4 && sizeof(I) == 32) {
    // Lanes j and j + 4 share a register, one per 128-bit half; the 4 x 4 transpose runs in each half.
    I r[4];
    for (int j = 0; j < 4; ++j) r[j] = loadHalves<I>(b + offset[j], b + offset[j + 4]);
    transposeInHalves(r, out);
  } else if constexpr (K == 4) {
    for (int j = 0; j < 4; ++j) out[j] = load<I>(b + offset[j]);
    transposeLanes(out[0], out[1], out[2], out[3]);
  } else {
    // Two lanes' pairs per 16 bytes: x[k] holds lanes 2k and 2k + 1.
    using Q = Vec<uint64_t, 16>;
    constexpr int kPairs = Lanes<I>::kN / 2;
    H x[kPairs];
    for (int k = 0; k < kPairs; ++k)
      x[k] = as<H>(Q{ld<uint64_t>(b + offset[2 * k]), ld<uint64_t>(b + offset[2 * k + 1])});
    if constexpr (sizeof(I) == 32) {
      const I lo = __builtin_shufflevector(x[0], x[2], 0, 1, 2, 3, 4, 5, 6, 7);
      const I hi = __builtin_shufflevector(x[1], x[3], 0, 1, 2, 3, 4, 5, 6, 7);
      out[0] = __builtin_shufflevector(lo, hi, 0, 2, 8, 10, 4, 6, 12, 14);
      out[1] = __builtin_shufflevector(lo, hi, 1, 3, 9, 11, 5, 7, 13, 15);
    } else {
      out[0] = __builtin_shufflevector(x[0], x[1], 0, 2, 4, 6);
      out[1] = __builtin_shufflevector(x[0], x[1], 1, 3, 5, 7);
    }
  }
}

}  // namespace simd
WYQ_NS_END

#endif
