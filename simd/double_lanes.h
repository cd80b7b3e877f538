// Registers of double lanes: floats from memory widened to them, and the 16-byte halves of a 32-byte one.
// Beside the layer's header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_DOUBLE_LANES_H
#define WYQ_SIMD_DOUBLE_LANES_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// As many floats from p as D has lanes, in order, each widened exactly (a NaN quieted, its payload kept, as
// by the scalar conversion); only their bytes are read (two floats for 16 bytes, four for 32).
template <class D, IfRegister<D> = 0>
WYQ_SIMD_INLINE D loadWidenFloat(const float* p) {
  static_assert(std::is_same_v<typename Lanes<D>::T, double>, "double lanes");
  if constexpr (sizeof(D) == 32) return fromNat<D>(_mm256_cvtps_pd(_mm_loadu_ps(p)));
  else return fromNat<D>(_mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))));
}

// The low and high 16-byte halves of a 32-byte register of doubles, lanes in order (for sums kept in a
// 16-byte register whose terms come in 32-byte ones, or taken out of one).
WYQ_SIMD_INLINE Vec<double, 16> lowHalf(Vec<double, 32> v) { return __builtin_shufflevector(v, v, 0, 1); }
WYQ_SIMD_INLINE Vec<double, 16> highHalf(Vec<double, 32> v) { return __builtin_shufflevector(v, v, 2, 3); }

}  // namespace simd
WYQ_NS_END

#endif
