// The arithmetic of the double square roots, shared by the square-root kernels and the three-halves
// powers built on them: the seeded 1/sqrt(x) (vecmath/root/rsqrt.h) refined by the binomial series of
// degree 4 or 2 (sqrtSeries), or of degree 5 with split products (sqrtSplit), then times x. xs is the
// seed's and the series' argument, x the final products' (they differ for subnormals, scaled by 2^54 into
// xs, whose root is then scaled back by 2^27).
#ifndef WYQ_VECMATH_ROOT_SQRT_DOUBLE_H
#define WYQ_VECMATH_ROOT_SQRT_DOUBLE_H

#include "simd/simd.h"
#include "vecmath/harness.h"
#include "vecmath/root/rsqrt.h"

WYQ_NS_BEGIN
namespace vm {

template <class V>
inline V zeroWhereZero(V x, V y) {
  return simd::select(x == 0, simd::zero<V>(), y);
}

// Lanes the double blocks serve: positive normal numbers and zeros (their seed replaced by 0 gives a
// zero of the input's sign).
template <class V>
inline auto doubleBlockLanes(V x) {
  return (x == 0) | ((x >= simd::splat<V>(0x1p-1022)) & (x <= simd::splat<V>(0x1.fffffffffffffp1023)));
}

// t = xs (y0 y0) - 1, y = p y0 + y0, result y x.
template <int Deg, class V>
inline V sqrtSeries(V xs, V x, V y0) {
  const V t = xs * (y0 * y0) - 1.0;
  const V y = binomialSeries<Deg>(t) * y0 + y0;
  return y * x;
}

// x split into xhi (low 32 bits of the pattern cleared) and xlo, t = (xhi (y0 y0) - 1) + xlo (y0 y0),
// c = p y0, result (c x + xlo y0) + xhi y0 with the exact product xhi y0 added last; xlo carries the sign
// of x, which matters only for -0.
template <class V>
inline void sqrtSplitParts(V x, V& hi, V& lo) {
  using Q = simd::Vec<uint64_t, sizeof(V)>;
  hi = reinterpret_cast<V>(reinterpret_cast<Q>(x) & 0xFFFFFFFF00000000u);
  lo = simd::orSign(x - hi, x);
}
template <class V>
inline V sqrtSplit(V xs, V x, V y0) {
  V shi, slo, xhi, xlo;
  sqrtSplitParts(xs, shi, slo);
  sqrtSplitParts(x, xhi, xlo);
  const V yy = y0 * y0;
  const V t = (shi * yy - 1.0) + slo * yy;
  const V c = binomialSeries<5>(t) * y0;
  return (c * x + xlo * y0) + xhi * y0;
}

// The root of a positive normal or zero x by one of the two forms E (sqrtSeries<Deg> or sqrtSplit), and
// of a positive subnormal through 2^54 and 2^27.
template <class E, class V>
inline V sqrtNormal(V x) {
  return E::eval(x, x, zeroWhereZero(x, rsqrtSeed(x)));
}
template <class E, class V>
inline V sqrtSubnormal(V x) {
  const V xs = x * 0x1p54;
  return E::eval(xs, x, rsqrtSeed(xs)) * 0x1p27;
}
template <int Deg>
struct SeriesForm {
  template <class V>
  static V eval(V xs, V x, V y0) {
    return sqrtSeries<Deg>(xs, x, y0);
  }
};
struct SplitForm {
  template <class V>
  static V eval(V xs, V x, V y0) {
    return sqrtSplit(xs, x, y0);
  }
};

// The block-loop kernel of a root formula F (F::kDirect set) whose direct runs take four registers at a
// time while that many elements remain and all of them pass: the formula's constants (more than the
// build has registers) are set up once for several registers, and their chains overlap. A run that meets
// a failing block, or fewer elements, goes on block by block exactly as BlockKernel's direct run does, so
// it stops at the same block; every lane the wide step computes is one that a block path computes too,
// so the flags raised are the same.
template <class F>
struct WideDirectKernel : BlockKernel<F> {
  using B = BlockKernel<F>;
  using T = typename B::T;
  using V = typename B::V;
  static constexpr int kRegs = 4, kLanes = kRegs * B::kN;
  static_assert(B::kDirect && kLanes % B::kBlock == 0, "whole blocks, stored straight");
  static constexpr bool kPipelined = true;
  // BlockKernel::computeDirect over kRegs registers.
  WYQ_SIMD_INLINE static bool wideDirect(const T* a, T* d) {
    V y[kRegs];
    uint32_t m = ~0u;
    for (int k = 0; k < kRegs; ++k) {
      const V x = simd::load<V>(a + k * B::kN);
      y[k] = F::fast(x);
      m &= simd::signBits(F::ordinary(x, y[k]));
    }
    if (m != simd::allLanes(B::kN)) return false;
    for (int k = 0; k < kRegs; ++k) simd::store(d + k * B::kN, y[k]);
    return true;
  }
  static int64_t pipelinedRun(const T* a, T* d, int64_t i, int64_t len) {
    while (len - i >= kLanes && wideDirect(a + i, d + i)) i += kLanes;
    while (len - i >= B::kBlock && B::computeDirect(a + i, nullptr, d + i)) i += B::kBlock;
    return i;
  }
};

}  // namespace vm
WYQ_NS_END

#endif
