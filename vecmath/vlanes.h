// Eight-lane values for the block arithmetic of the masked loop: the compiler's generic vectors, which it
// lowers to the widest registers of the build (two AVX or four SSE2 registers per value), so one source
// serves every build. Each operation is the IEEE operation per lane; selects take a lane mask (all ones
// or zero per lane), as the vector comparisons give it.
#ifndef WYQ_VECMATH_VLANES_H
#define WYQ_VECMATH_VLANES_H

#include <emmintrin.h>
#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace vm {

typedef float F8 __attribute__((vector_size(32)));
typedef uint32_t U8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));
typedef double D8 __attribute__((vector_size(64)));
typedef uint64_t Q8 __attribute__((vector_size(64)));
typedef int64_t L8 __attribute__((vector_size(64)));

inline U8 bits8(F8 x) { return reinterpret_cast<U8>(x); }
inline F8 floats8(U8 u) { return reinterpret_cast<F8>(u); }
inline Q8 bits8(D8 x) { return reinterpret_cast<Q8>(x); }
inline D8 doubles8(Q8 u) { return reinterpret_cast<D8>(u); }

// m ? a : b per lane, m a comparison result.
inline F8 sel(I8 m, F8 a, F8 b) { return floats8((reinterpret_cast<U8>(m) & bits8(a)) | (~reinterpret_cast<U8>(m) & bits8(b))); }
inline D8 sel(L8 m, D8 a, D8 b) { return doubles8((reinterpret_cast<Q8>(m) & bits8(a)) | (~reinterpret_cast<Q8>(m) & bits8(b))); }

// The lanes of a mask as bits 0 to 7 (the sign bits, four or two lanes per MOVMSK).
typedef int32_t I4 __attribute__((vector_size(16)));
typedef int64_t L2 __attribute__((vector_size(16)));
inline uint32_t laneBits(I8 m) {
  const I4 lo = __builtin_shufflevector(m, m, 0, 1, 2, 3), hi = __builtin_shufflevector(m, m, 4, 5, 6, 7);
  return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(lo)) |
                               (_mm_movemask_ps(reinterpret_cast<__m128>(hi)) << 4));
}
inline uint32_t laneBits(L8 m) {
  uint32_t r = 0;
  r |= static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(L2(__builtin_shufflevector(m, m, 0, 1)))));
  r |= static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(L2(__builtin_shufflevector(m, m, 2, 3))))) << 2;
  r |= static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(L2(__builtin_shufflevector(m, m, 4, 5))))) << 4;
  r |= static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(L2(__builtin_shufflevector(m, m, 6, 7))))) << 6;
  return r;
}

// Upper 32-bit words of eight doubles, and a 32-bit lane mask widened to 64-bit lanes.
inline I8 upper8(D8 x) { return __builtin_convertvector(reinterpret_cast<L8>(bits8(x) >> 32), I8); }
inline L8 widenMask(I8 m) { return __builtin_convertvector(m, L8); }

// The processor's estimates, four lanes at a time (RSQRTPS, RCPPS), kept in registers.
typedef float F4 __attribute__((vector_size(16)));
template <__m128 (*Estimate)(__m128)>
inline F8 estimate8(F8 x) {
  const F4 lo = __builtin_shufflevector(x, x, 0, 1, 2, 3), hi = __builtin_shufflevector(x, x, 4, 5, 6, 7);
  const F4 a = reinterpret_cast<F4>(Estimate(reinterpret_cast<__m128>(lo)));
  const F4 b = reinterpret_cast<F4>(Estimate(reinterpret_cast<__m128>(hi)));
  return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
inline __m128 rsqrt4(__m128 x) { return _mm_rsqrt_ps(x); }
inline __m128 rcp4(__m128 x) { return _mm_rcp_ps(x); }
inline F8 rsqrt8(F8 x) { return estimate8<rsqrt4>(x); }
inline F8 rcp8(F8 x) { return estimate8<rcp4>(x); }

// Narrowing and widening of eight lanes (exact widening; narrowing rounds to nearest).
inline F8 narrow8(D8 x) { return __builtin_convertvector(x, F8); }
inline D8 widen8(F8 x) { return __builtin_convertvector(x, D8); }

// The real and imaginary parts of eight interleaved complex elements: two whole-vector loads and two
// shuffles (lane-by-lane inserts would stall on store forwarding).
template <class C>
inline void deinterleave8(const C* c, F8& re, F8& im) {
  F8 lo, hi;
  __builtin_memcpy(&lo, c, 32);
  __builtin_memcpy(&hi, c + 4, 32);
  re = __builtin_shufflevector(lo, hi, 0, 2, 4, 6, 8, 10, 12, 14);
  im = __builtin_shufflevector(lo, hi, 1, 3, 5, 7, 9, 11, 13, 15);
}
template <class C>
inline void deinterleave8(const C* c, D8& re, D8& im) {
  D8 lo, hi;
  __builtin_memcpy(&lo, c, 64);
  __builtin_memcpy(&hi, c + 4, 64);
  re = __builtin_shufflevector(lo, hi, 0, 2, 4, 6, 8, 10, 12, 14);
  im = __builtin_shufflevector(lo, hi, 1, 3, 5, 7, 9, 11, 13, 15);
}
// Eight lanes to an array of any alignment.
template <class R, class V>
inline void store8(R* out, V v) {
  __builtin_memcpy(out, &v, sizeof v);
}

}  // namespace vm
WYQ_NS_END

#endif
