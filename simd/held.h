// Values and addresses held at a point of the instruction stream, in program order with every other such
// point. A register-blocked kernel passes the loaded operands that several products share, and its running
// sums, through held() so that the loop keeps the loads and the register use it was written with (left
// alone, GCC 12 reloads a shared operand for every use, hoists the loads of operands that live in memory to
// the top of the loop and spills the sums). No instruction is emitted; results are unchanged. Beside the
// layer's header, so that a change to it recompiles only the sources that use it.
#ifndef WYQ_SIMD_HELD_H
#define WYQ_SIMD_HELD_H

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// The value of x in a register at this point: the optimiser neither folds x back into its users as a memory
// operand nor moves the work that computes it past another such point.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V held(V x) {
  __asm__ volatile("" : "+x"(x));
  return x;
}
// An address known only from this point on: what is loaded through it is loaded after the point.
template <class T>
WYQ_SIMD_INLINE T* held(T* p) {
  __asm__ volatile("" : "+r"(p));
  return p;
}

}  // namespace simd
WYQ_NS_END

#endif
