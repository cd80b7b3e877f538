// The double 4-point modules into blocks of two columns (the 16-byte x86-64 builds' blocked layout), in a
// source of their own so that the engine's other functions keep their placement.
#include <string.h>

#include "signal/transform/dft/ordered_ops.h"
#include "signal/transform/dft/pfa_complex.h"

WYQ_NS_BEGIN
namespace dft {
namespace pfa {

#if defined(__x86_64__)
namespace {

using V2 = double __attribute__((vector_size(16)));

__attribute__((always_inline)) inline V2 ld(const double* p) {
  V2 v;
  memcpy(&v, p, sizeof v);
  return v;
}
__attribute__((always_inline)) inline void st(double* p, V2 v) { memcpy(p, &v, sizeof v); }

// One module from inputs p, p + js, p + 2 js, p + 3 js (values) to its two blocks at o: (y0.re, y1.re,
// y0.im, y1.im) then (y2.re, y3.re, y2.im, y3.im). Each value stays a (re, im) pair as loaded; with
// ds = (d.im, d.re), b + e and b - e (e = -i d forward) are the halves of b + ds and b - ds, each part one
// rounding of the same two operands as the lane form's. The sums keep the operand order of the lane form
// that ran two modules a register: x0 + x2, x1 + x3, a + g, b + ds.
template <bool Inv>
__attribute__((always_inline)) inline void module(const double* p, int64_t js, double* o) {
  const V2 x0 = ld(p), x1 = ld(p + js), x2 = ld(p + 2 * js), x3 = ld(p + 3 * js);
  const V2 a = addFirst(x0, x2), b = x0 - x2, g = addFirst(x1, x3), d = x1 - x3;
  const V2 ds = __builtin_shufflevector(d, d, 1, 0);
  const V2 pl = addFirst(b, ds), mi = b - ds;
  const V2 y0 = addFirst(a, g), y2 = a - g;
  // Forward y1 = (pl.re, mi.im) and y3 = (mi.re, pl.im); inverse the other way round.
  const V2 u = Inv ? mi : pl, v = Inv ? pl : mi;
  st(o, __builtin_shufflevector(y0, u, 0, 2));
  st(o + 2, __builtin_shufflevector(y0, v, 1, 3));
  st(o + 4, __builtin_shufflevector(y2, v, 0, 2));
  st(o + 6, __builtin_shufflevector(y2, u, 1, 3));
}

// The module left alone at the end of an odd count, in the operand order of the scalar form that ran it:
// g.re = x3.re + x1.re (g.im = x1.im + x3.im), and inverse y3.re = d.im + b.re; the other sums as in
// module.
template <bool Inv>
__attribute__((always_inline)) inline void lone(const double* p, int64_t js, double* o) {
  const V2 x0 = ld(p), x1 = ld(p + js), x2 = ld(p + 2 * js), x3 = ld(p + 3 * js);
  const V2 a = addFirst(x0, x2), b = x0 - x2, d = x1 - x3;
  const V2 g = addFirst(__builtin_shufflevector(x3, x1, 0, 3), __builtin_shufflevector(x1, x3, 0, 3));
  const V2 ds = __builtin_shufflevector(d, d, 1, 0);
  const V2 pl = Inv ? addFirst(__builtin_shufflevector(ds, b, 0, 3), __builtin_shufflevector(b, ds, 0, 3))
                    : addFirst(b, ds);
  const V2 mi = b - ds;
  const V2 y0 = addFirst(a, g), y2 = a - g;
  const V2 u = Inv ? mi : pl, v = Inv ? pl : mi;
  st(o, __builtin_shufflevector(y0, u, 0, 2));
  st(o + 2, __builtin_shufflevector(y0, v, 1, 3));
  st(o + 4, __builtin_shufflevector(y2, v, 0, 2));
  st(o + 6, __builtin_shufflevector(y2, u, 1, 3));
}

template <bool Inv>
void modules(const double* src, int32_t stride, double* dst, int32_t cnt, int32_t nBlocks, const int32_t* offs) {
  const int64_t total = int64_t{cnt} * nBlocks, js = 2 * int64_t{cnt} * stride, qs = 2 * int64_t{stride};
  if (total <= 0) return;
  // Every module but an odd count's last runs the paired lanes' order.
  const int64_t paired = total - (total & 1);
  int64_t g = 0;
  for (int32_t b = 0; b < nBlocks; ++b) {
    const double* p = src + 2 * int64_t{offs ? offs[b] : 0};
    for (int32_t q = 0; q < cnt; ++q, ++g, p += qs) {
      if (g == paired) return lone<Inv>(p, js, dst + 8 * g);
      module<Inv>(p, js, dst + 8 * g);
    }
  }
}

}  // namespace

// On 64 bytes in the SSSE3 build (WYQ_DFT_KERNEL_ALIGN): its start stays put whatever the objects before emit.
WYQ_DFT_KERNEL_ALIGN void narrowModules4(bool inv, const double* src, int32_t stride, double* dst, int32_t cnt,
                                         int32_t nBlocks, const int32_t* offs) {
  if (inv) modules<true>(src, stride, dst, cnt, nBlocks, offs);
  else modules<false>(src, stride, dst, cnt, nBlocks, offs);
}
#endif

}  // namespace pfa
}  // namespace dft
WYQ_NS_END
