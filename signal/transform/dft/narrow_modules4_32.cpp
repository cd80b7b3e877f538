// The float 4-point modules into blocks of four columns (the 16-byte x86-64 builds' blocked layout), in a
// source of their own so that the engine's other functions keep their placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if defined(__x86_64__)
namespace {

using V4 = float __attribute__((vector_size(16)));
using P2 = float __attribute__((vector_size(8)));

// Two complex values, p in the low half.
__attribute__((always_inline)) inline V4 pair(const float* p, const float* q) {
  P2 a, b;
  memcpy(&a, p, sizeof a);
  memcpy(&b, q, sizeof b);
  return __builtin_shufflevector(a, b, 0, 1, 2, 3);
}

// Where the lane form ran the module, which decides the operand order of its sums: a pass of four modules
// (every sum in written order: x0 + x2, x1 + x3, a + g, b + (d.im, d.re)), the last pass of two or three
// (g = x3 + x1 and d.re + b.im), or a lone last module (g.im = x3.im + x1.im and, inverse,
// d.im + b.re).
enum Form { kFull, kPartial, kLone };

// One module from inputs p + j js (values) to its block at o: the four real parts, then the four imaginary
// ones. Held as P = (x0, x1) and Q = (x2, x3): A = P + Q = (a, g), D = P - Q = (b, d); then
// Pl = (a, b) + (g, d.im, d.re) and Mi = (a, b) - (g, d.im, d.re) hold every result part, each one
// rounding of the same two operands as the lane form's (b + e, b - e for e = -i d forward are the parts
// b.re + d.im, b.im - d.re and b.re - d.im, b.im + d.re).
template <bool Inv, Form F>
__attribute__((always_inline)) inline void module(const float* p, int64_t js, float* o) {
  const V4 P = pair(p, p + js), Q = pair(p + 2 * js, p + 3 * js);
  V4 A;
  if constexpr (F == kFull) {
    A = addFirst(P, Q);
  } else if constexpr (F == kPartial) {
    A = addFirst(__builtin_shufflevector(P, Q, 0, 1, 6, 7), __builtin_shufflevector(Q, P, 0, 1, 6, 7));
  } else {
    A = addFirst(__builtin_shufflevector(P, Q, 0, 1, 2, 7), __builtin_shufflevector(Q, P, 0, 1, 2, 7));
  }
  const V4 D = P - Q;
  const V4 U = __builtin_shufflevector(A, D, 0, 1, 4, 5), V = __builtin_shufflevector(A, D, 2, 3, 7, 6);
  V4 Pl;
  if constexpr (F == kPartial)
    Pl = addFirst(__builtin_shufflevector(A, D, 0, 1, 4, 6), __builtin_shufflevector(A, D, 2, 3, 7, 5));
  else if constexpr (F == kLone && Inv)
    Pl = addFirst(__builtin_shufflevector(A, D, 0, 1, 7, 5), __builtin_shufflevector(A, D, 2, 3, 4, 6));
  else
    Pl = addFirst(U, V);
  const V4 Mi = U - V;
  // Pl = (y0, b.re + d.im, b.im + d.re), Mi = (y2, b.re - d.im, b.im - d.re): forward y1 = (Pl2, Mi3) and
  // y3 = (Mi2, Pl3), inverse y1 = (Mi2, Pl3) and y3 = (Pl2, Mi3).
  V4 re, im;
  if constexpr (!Inv) {
    re = __builtin_shufflevector(Pl, Mi, 0, 2, 4, 6);
    im = __builtin_shufflevector(Pl, Mi, 1, 7, 5, 3);
  } else {
    re = __builtin_shufflevector(Pl, Mi, 0, 6, 4, 2);
    im = __builtin_shufflevector(Pl, Mi, 1, 3, 5, 7);
  }
  memcpy(o, &re, sizeof re);
  memcpy(o + 4, &im, sizeof im);
}

template <bool Inv>
void modules(const float* src, int32_t stride, float* dst, int32_t cnt, int32_t nBlocks, const int32_t* offs) {
  const int64_t total = int64_t{cnt} * nBlocks, js = 2 * int64_t{cnt} * stride, qs = 2 * int64_t{stride};
  // The modules of the lane form's whole passes, then its last pass (a lone module where one is left).
  const int64_t full = total & ~int64_t{3};
  const bool lone = total - full == 1;
  int64_t g = 0;
  for (int32_t b = 0; b < nBlocks; ++b) {
    const float* p = src + 2 * int64_t{offs ? offs[b] : 0};
    for (int32_t q = 0; q < cnt; ++q, ++g, p += qs) {
      float* o = dst + 8 * g;
      if (g < full) module<Inv, kFull>(p, js, o);
      else if (lone) module<Inv, kLone>(p, js, o);
      else module<Inv, kPartial>(p, js, o);
    }
  }
}

}  // namespace

// On 64 bytes in the SSSE3 build (WYQ_DFT_KERNEL_ALIGN): its start stays put whatever the objects before emit.
WYQ_DFT_KERNEL_ALIGN void narrowModules4(bool inv, const float* src, int32_t stride, float* dst, int32_t cnt,
                                         int32_t nBlocks, const int32_t* offs) {
  if (inv) modules<true>(src, stride, dst, cnt, nBlocks, offs);
  else modules<false>(src, stride, dst, cnt, nBlocks, offs);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
