// The element loop of the complex square roots: blocks whose fast-path results go straight to the
// destination, then the block's exceptional elements recomputed one by one from their sources.
//
// K describes one kernel:
//   using T;  static constexpr int kBlock, kSmall;   element type, elements of a long-run block (at most
//                                                     32) and of a short one (one register, dividing kBlock)
//   template <int W>
//   static uint32_t block(const T* a, T* d, T* keep)  reads a[0..W-1], stores the W fast-path results to
//                                                     d and returns the mask of exceptional lanes; when it
//                                                     is not zero the sources were copied to keep before
//                                                     the first store (partsBlock)
//   static T rare(const T& z)                         the value of one exceptional element
// and optionally (K::kPipelined) static int64_t pipelinedRun(const T* src, T* dst, int64_t i, int64_t len),
// which stores whole groups from i with the blocks' values and returns where it stopped, before each long
// block (the blocks it leaves and the short ones are the loop's, so the results are those without it).
// The result of an element does not depend on its block, so the block width is a matter of speed: wide
// blocks let the registers' long dependent chains overlap, short ones keep short calls short. The rare
// elements' sources come from the copy, so the destination may be the source. After the long blocks, short
// ones; a tail of 1 to kSmall - 1 elements runs as a local short block whose other slots repeat the first
// remaining element (they raise no flag the tail's own elements would not), and only its real slots are
// stored.
#ifndef WYQ_VECMATH_CFUNC_SQRT_BLOCKS_H
#define WYQ_VECMATH_CFUNC_SQRT_BLOCKS_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {

template <class K>
inline void sqrtBlocks(const typename K::T* src, typename K::T* dst, int64_t len) {
  using T = typename K::T;
  constexpr int W = K::kBlock, S = K::kSmall;
  static_assert(W >= 1 && W <= 32 && S >= 1 && W % S == 0, "block widths");
  alignas(32) T keep[W];
  auto fix = [&](uint32_t mask, T* d) {
    for (; mask; mask &= mask - 1) {
      const int j = __builtin_ctz(mask);
      d[j] = K::rare(keep[j]);
    }
  };
  int64_t i = 0;
  for (; len - i >= W; i += W) {
    if constexpr (PipelinedOf<K>::kOn) {
      i = K::pipelinedRun(src, dst, i, len);
      if (len - i < W) break;
    }
    fix(K::template block<W>(src + i, dst + i, keep), dst + i);
  }
  for (; len - i >= S; i += S) fix(K::template block<S>(src + i, dst + i, keep), dst + i);
  if (i < len) {
    const int n = static_cast<int>(len - i);
    alignas(32) T in[S], out[S];
    for (int j = 0; j < S; ++j) in[j] = src[i + (j < n ? j : 0)];
    fix(K::template block<S>(in, out, keep) & simd::allLanes(n), out);
    for (int j = 0; j < n; ++j) dst[i + j] = out[j];
  }
}

// The block of a kernel on a pack P of registers of elements: the parts separated, compute(x, y, re, im)
// giving the results and the mask of exceptional lanes (it writes no memory, so the sources are still
// whole when they are copied for the rare lanes), the results interleaved back.
template <class P, class T, class Compute>
WYQ_SIMD_INLINE uint32_t partsBlock(const T* a, T* d, T* keep, Compute&& compute) {
  constexpr int kRegs = simd::PackTraits<P>::kRegs, kN = simd::Lanes<typename simd::PackTraits<P>::Reg>::kN;
  P x, y, re, im;
  simd::deinterleave(&a->re, x, y);
  const uint32_t special = compute(x, y, re, im);
  if (special) __builtin_memcpy(keep, a, kRegs * kN * sizeof(T));
  for (int k = 0; k < kRegs; ++k) simd::interleaveStore(&d[k * kN].re, re.v[k], im.v[k]);
  return special;
}

// m ? 0 : v, or v itself where a plain block (one whose lanes all take the fast path without its edge
// cases) guarantees that m is clear in every lane.
template <bool Plain, class M, class P>
WYQ_SIMD_INLINE P zeroWhere(M m, P v) {
  if constexpr (Plain) return v;
  else return simd::select(m, P{}, v);
}

// A whole kernel: the argument tests, the floating-point frame Env and the loop; nothing is reported.
template <class K, class Env>
inline StatusCode runSqrtKernel(const ErrorSink& sink, const char* name, const typename K::T* s,
                                typename K::T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<Env> frame(sink, name, s, s, d, d);
  sqrtBlocks<K>(s, d, len);
  return frame.status();
}

}  // namespace vm
WYQ_NS_END

#endif  // WYQ_VECMATH_CFUNC_SQRT_BLOCKS_H
