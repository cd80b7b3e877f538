// Sums and differences whose operands keep the order they are written in (x86-64 builds). Where both
// operands of an x86 addition are NaN the result carries the first one's payload, and a compiler may swap
// the operands of a commutative sum; each of these is one instruction the compiler cannot reorder, so a
// kernel can return the NaN its scalar form returned. V: a float, or a vector of floats or doubles of 16
// bytes (32 in the AVX builds).
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_ORDERED_OPS_H
#define WYQ_SIGNAL_TRANSFORM_DFT_ORDERED_OPS_H

#include <type_traits>

#include "frame/export.h"

#if defined(__x86_64__)
#ifdef __AVX__
#define WYQ_ORDERED_OP(op)                                            \
  V r;                                                                \
  __asm__("v" op " %2, %1, %0" : "=x"(r) : "x"(a), "x"(b));            \
  return r;
#else
#define WYQ_ORDERED_OP(op)                                            \
  __asm__(op " %1, %0" : "+x"(a) : "x"(b));                          \
  return a;
#endif

WYQ_NS_BEGIN
namespace dft {
namespace ordered {
template <class V>
constexpr bool kScalar = std::is_same_v<V, float>;
template <class V>
constexpr bool kDouble = !kScalar<V> && sizeof(V{}[0]) == 8;
}  // namespace ordered

// a + b, a first.
template <class V>
__attribute__((always_inline)) inline V addFirst(V a, V b) {
  if constexpr (ordered::kScalar<V>) {
    WYQ_ORDERED_OP("addss")
  } else if constexpr (ordered::kDouble<V>) {
    WYQ_ORDERED_OP("addpd")
  } else {
    WYQ_ORDERED_OP("addps")
  }
}
// a - b (vectors of floats or doubles).
template <class V>
__attribute__((always_inline)) inline V subFirst(V a, V b) {
  static_assert(!ordered::kScalar<V>, "vectors");
  if constexpr (ordered::kDouble<V>) {
    WYQ_ORDERED_OP("subpd")
  } else {
    WYQ_ORDERED_OP("subps")
  }
}
#ifdef __AVX__
// Four doubles from p, unaligned: the 32-byte loads of the wide-layout kernels that pin their sums here.
using D4 = double __attribute__((vector_size(32)));
__attribute__((always_inline)) inline D4 loadD4(const double* p) {
  D4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
#endif
}  // namespace dft
WYQ_NS_END
#undef WYQ_ORDERED_OP
#endif

#endif
