// The even and the odd lanes of two registers of 4-byte lanes, taken within each 128-bit half (one
// in-lane shuffle a part, no lane-crossing move), and back. Beside the layer's header, so that a change to it
// recompiles only the sources that use it.
#ifndef WYQ_SIMD_EVEN_ODD_HALVES_H
#define WYQ_SIMD_EVEN_ODD_HALVES_H

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// e and o: the even and the odd lanes of x then y. On 16-byte registers in order (x0 x2 y0 y2, x1 x3
// y1 y3); on 32-byte ones each half takes its own half of x then of y, so that lanes 2, 3 and 4, 5 come
// swapped against the order of x then y (x0 x2 y0 y2 x4 x6 y4 y6). Moves bits only.
template <class V>
WYQ_SIMD_INLINE void evenOddInHalves(V x, V y, V& e, V& o) {
  static_assert(sizeof(x[0]) == 4, "4-byte lanes");
  if constexpr (sizeof(V) == 32) {
    e = __builtin_shufflevector(x, y, 0, 2, 8, 10, 4, 6, 12, 14);
    o = __builtin_shufflevector(x, y, 1, 3, 9, 11, 5, 7, 13, 15);
  } else {
    e = __builtin_shufflevector(x, y, 0, 2, 4, 6);
    o = __builtin_shufflevector(x, y, 1, 3, 5, 7);
  }
}

// The inverse: x and y from e and o as evenOddInHalves(x, y, e, o) gave them, e's and o's lanes
// alternating within each 128-bit half (one in-lane unpack a register). For a lane-wise kernel that may
// leave its lanes so permuted between its loads and its stores. Moves bits only.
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
