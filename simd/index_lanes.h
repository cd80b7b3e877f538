// Moves of 4-byte lanes between a pair of registers whose lane order a lane-wise kernel may leave
// permuted: the inverse of evenOddInHalves. Beside the layer's header, so that a change to it recompiles
// only the sources that use it.
#ifndef WYQ_SIMD_INDEX_LANES_H
#define WYQ_SIMD_INDEX_LANES_H

#include "simd/even_odd_halves.h"

WYQ_NS_BEGIN
namespace simd {

// x and y from e and o as evenOddInHalves(x, y, e, o) gave them: e's and o's lanes alternating within
// each 128-bit half (one in-lane unpack a register, no lane-crossing move). Moves bits only.
template <class V>
WYQ_SIMD_INLINE void mergeEvenOddInHalves(V e, V o, V& x, V& y) {
  static_assert(sizeof(e[0]) == 4, "4-byte lanes");
  if constexpr (sizeof(V) == 32) {
    x = __builtin_shufflevector(e, o, 0, 8, 1, 9, 4, 12, 5, 13);
    y = __builtin_shufflevector(e, o, 2, 10, 3, 11, 6, 14, 7, 15);
  } else {
    x = __builtin_shufflevector(e, o, 0, 4, 1, 5);
    y = __builtin_shufflevector(e, o, 2, 6, 3, 7);
  }
}

}  // namespace simd
WYQ_NS_END

#endif
