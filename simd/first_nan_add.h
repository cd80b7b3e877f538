// a + b (and a * b) for float or double lanes with the operands in this order, so that where both are NaN
// the result is a's NaN (quieted), as the instructions give their first source. The vector extension's
// a + b lets the compiler swap the operands of a commutative addition, which changes only which of two
// NaNs survives; every other result is the same either way. So the rule "x is NaN ? x : x + y" costs one
// instruction instead of a compare and a select (or a NaN test and a second, rule-written pass). Beside
// the layer's header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_FIRST_NAN_ADD_H
#define WYQ_SIMD_FIRST_NAN_ADD_H

#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// OP is the instruction's stem: add or mul (the packed and the scalar form, the VEX form with AVX); the
// lanes are float (ps, ss) or double (pd, sd).
#if defined(__AVX__)
#define WYQ_FIRST_NAN_OP(NAME, OP)                                                                            \
  template <class V, IfRegister<V> = 0>                                                                       \
  WYQ_SIMD_INLINE V NAME(V a, V b) {                                                                          \
    using T = typename Lanes<V>::T;                                                                           \
    static_assert((std::is_same_v<T, float> || std::is_same_v<T, double>) && (sizeof(V) == 16 || sizeof(V) == 32), \
                  "float or double lanes of one register");                                                  \
    V r;                                                                                                      \
    if constexpr (std::is_same_v<T, float>)                                                                   \
      __asm__("v" OP "ps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));                                            \
    else                                                                                                      \
      __asm__("v" OP "pd %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));                                            \
    return r;                                                                                                 \
  }                                                                                                           \
  WYQ_SIMD_INLINE float NAME(float a, float b) {                                                              \
    float r;                                                                                                  \
    __asm__("v" OP "ss %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));                                              \
    return r;                                                                                                 \
  }                                                                                                           \
  WYQ_SIMD_INLINE double NAME(double a, double b) {                                                           \
    double r;                                                                                                 \
    __asm__("v" OP "sd %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));                                              \
    return r;                                                                                                 \
  }
#else
// The legacy packed form's memory operand must be aligned: b stays in a register (the scalar form's
// needs no alignment).
#define WYQ_FIRST_NAN_OP(NAME, OP)                                                                            \
  template <class V, IfRegister<V> = 0>                                                                       \
  WYQ_SIMD_INLINE V NAME(V a, V b) {                                                                          \
    using T = typename Lanes<V>::T;                                                                           \
    static_assert((std::is_same_v<T, float> || std::is_same_v<T, double>) && sizeof(V) == 16,               \
                  "float or double lanes of one 16-byte register");                                          \
    if constexpr (std::is_same_v<T, float>)                                                                   \
      __asm__(OP "ps %1, %0" : "+x"(a) : "x"(b));                                                             \
    else                                                                                                      \
      __asm__(OP "pd %1, %0" : "+x"(a) : "x"(b));                                                             \
    return a;                                                                                                 \
  }                                                                                                           \
  WYQ_SIMD_INLINE float NAME(float a, float b) {                                                              \
    __asm__(OP "ss %1, %0" : "+x"(a) : "xm"(b));                                                              \
    return a;                                                                                                 \
  }                                                                                                           \
  WYQ_SIMD_INLINE double NAME(double a, double b) {                                                           \
    __asm__(OP "sd %1, %0" : "+x"(a) : "xm"(b));                                                              \
    return a;                                                                                                 \
  }
#endif
// a + b and a * b, for float and double lanes and for one float or double.
WYQ_FIRST_NAN_OP(addKeepingFirstNaN, "add")
WYQ_FIRST_NAN_OP(mulKeepingFirstNaN, "mul")
#undef WYQ_FIRST_NAN_OP

}  // namespace simd
WYQ_NS_END

#endif
