// Sums of four bytes divided by 4 to the nearest, halves to even, narrowed to bytes: for the exact 2 x 2
// means. Beside the layer's header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_QUARTER_EVEN_H
#define WYQ_SIMD_QUARTER_EVEN_H

#include <stdint.h>

#include "simd/byte_pick.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// Byte j: a's lane j then b's, each s in 0 .. 1020, as s / 4 rounded half to even, in lane order. That is
// s >> 2 plus a carry that depends on s mod 8 alone (s = 8k + r: the value is 2k plus the rounding of r / 4,
// so the parity of k does not decide a tie): carry 1 for r = 3, 6 and 7 (the tie 2k + 1.5 to 2k + 2) and
// none for the others (the tie 2k + 0.5 to 2k). Both halves narrow by the in-block pack (s >> 2 and s mod 16 are at
// most 255), the carry comes from a byte table indexed by s mod 16, and the sum, at most 255, is put in
// lane order once: 7 instructions for two registers besides the pack, where the formula (s + 1 + ((s >> 2)
// & 1)) >> 2 takes 10.
template <class V>
WYQ_SIMD_INLINE Vec<uint8_t, sizeof(V)> quartersHalfEven(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int16_t>, "int16 lanes");
  using B = Vec<uint8_t, sizeof(V)>;
  alignas(32) static constexpr uint8_t kCarry[32] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1,
                                                     0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1};
  const V low = splat<V>(15);
  const B q = packSatBlocks<uint8_t>(a >> 2, b >> 2);
  const B r = packSatBlocks<uint8_t>(a & low, b & low);
  const B s = q + pickBytes(load<B>(kCarry), r);
  if constexpr (sizeof(V) == 32) return fromNat<B>(_mm256_permute4x64_epi64(nat(s), 0xD8));
  else return s;
}

}  // namespace simd
WYQ_NS_END

#endif
