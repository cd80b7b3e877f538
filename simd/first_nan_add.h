// a + b for float lanes with the operands in this order, so that where both are NaN the result is a's
// NaN (quieted), as the addition instructions give their first source. The vector extension's a + b lets
// the compiler swap the operands of a commutative addition, which changes only which of two NaNs survives;
// every other result is the same either way. So the rule "x is NaN ? x : x + y" costs one instruction
// instead of a compare and a select (or a NaN test and a second, rule-written pass). Beside the layer's
// header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_FIRST_NAN_ADD_H
#define WYQ_SIMD_FIRST_NAN_ADD_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V addKeepingFirstNaN(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float> && (sizeof(V) == 16 || sizeof(V) == 32),
                "float lanes of one register");
#if defined(__AVX__)
  V r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
#else
  static_assert(sizeof(V) == 16, "16-byte registers without AVX");
  // The legacy form's memory operand must be aligned: b stays in a register.
  __asm__("addps %1, %0" : "+x"(a) : "x"(b));
  return a;
#endif
}
// The same for one float (the scalar addition, whose memory operand needs no alignment).
WYQ_SIMD_INLINE float addKeepingFirstNaN(float a, float b) {
#if defined(__AVX__)
  float r;
  __asm__("vaddss %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
#else
  __asm__("addss %1, %0" : "+x"(a) : "xm"(b));
  return a;
#endif
}

// The same for a multiplication: a * b with a's NaN kept where both are NaN (a NaN tap times NaN data).
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V mulKeepingFirstNaN(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float> && (sizeof(V) == 16 || sizeof(V) == 32),
                "float lanes of one register");
#if defined(__AVX__)
  V r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
#else
  static_assert(sizeof(V) == 16, "16-byte registers without AVX");
  __asm__("mulps %1, %0" : "+x"(a) : "x"(b));
  return a;
#endif
}
WYQ_SIMD_INLINE float mulKeepingFirstNaN(float a, float b) {
#if defined(__AVX__)
  float r;
  __asm__("vmulss %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
#else
  __asm__("mulss %1, %0" : "+x"(a) : "xm"(b));
  return a;
#endif
}

}  // namespace simd
WYQ_NS_END

#endif
