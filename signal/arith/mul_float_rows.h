// Row templates of floating complex multiplication: products of two interleaved complex rows, or of a row
// and one constant, plain, fused (AVX2 builds) or with the second operand conjugated, and accumulated.
//
// One vector step forms, for a = {ar, ai} and b = {br, bi},
//   t1 = a * {br, br} = {ar*br, ai*br}     t2 = {ai, ar} * {bi, bi} = {ai*bi, ar*bi}
// and then addsub(t1, t2) = {ar*br - ai*bi, ai*br + ar*bi}. The single elements of the tails compute the
// same roundings with the same operand order, so an element's result does not depend on its position,
// the length or the alignment. Fused: fmaddsub(a, {br, br}, t2), so ar*br and ai*br enter unrounded.
// Conjugate: addsub(t1, -t2) = {ar*br + ai*bi, ai*br - ar*bi}.
//
// Vectors: 256 bits where AVX is there (4 single or 2 double complex values), else 128 bits (SSE3, which
// every build has). No pointer is assumed aligned.
#ifndef WYQ_SIGNAL_MUL_FLOAT_ROWS_H
#define WYQ_SIGNAL_MUL_FLOAT_ROWS_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

namespace cmul {

enum class Mode { Plain, Fused, Conj };

// Whether this build fuses the products of the plain complex multiplication.
constexpr bool kFusedBuild = simd::kHasFma;

// Registers of a part type at the build's floating width, and the complex values one holds.
template <class T>
using Reg = simd::Vec<T, simd::kFloatBytes>;
template <class T>
constexpr size_t kComplex = simd::Lanes<Reg<T>>::kN / 2;

// One complex product a * b (a * conj(b) for Conj) from its parts: the rounding steps of the vector form.
template <Mode M, class T>
inline void one(T ar, T ai, T br, T bi, T* d) {
  const T t2r = ai * bi, t2i = ar * bi;
  if constexpr (M == Mode::Fused) {
    d[0] = simd::fusedMulAdd(ar, br, -t2r);
    d[1] = simd::fusedMulAdd(ai, br, t2i);
  } else {
    T t1r = ar * br, t1i = ai * br, u = t2r, v = t2i;
    // Keeps the vectoriser from pairing these steps into one fused multiply-add-subtract.
    simd::unfused(t1r, t1i, u, v);
    if constexpr (M == Mode::Conj) {
      d[0] = t1r - -u;
      d[1] = t1i + -v;
    } else {
      d[0] = t1r - u;
      d[1] = t1i + v;
    }
  }
}

template <Mode M, class V>
inline V block(V a, V bre, V bim) {
  const V t2 = simd::swapPairs(a) * bim;
  if constexpr (M == Mode::Fused) {
    return simd::fusedMulAddSub(a, bre, t2);
  } else if constexpr (M == Mode::Conj) {
    return simd::addSub(a * bre, -t2);
  } else {
    return simd::addSub(a * bre, t2);
  }
}

// d[k] = a[k] * b[k] over n complex values given as interleaved parts (b[0], b[1] for every k when
// ConstB). d may equal a or b: every block is loaded before it is stored.
template <Mode M, bool ConstB, class T>
inline void row(const T* a, const T* b, T* d, size_t n) {
  using V = Reg<T>;
  constexpr size_t K = kComplex<T>;
  size_t k = 0;
  const V cre = simd::splat<V>(b[0]), cim = simd::splat<V>(b[1]);
  for (; k + 2 * K <= n; k += 2 * K) {
    const V a0 = simd::load<V>(a + 2 * k), a1 = simd::load<V>(a + 2 * k + 2 * K);
    V re0 = cre, im0 = cim, re1 = cre, im1 = cim;
    if constexpr (!ConstB) {
      const V b0 = simd::load<V>(b + 2 * k), b1 = simd::load<V>(b + 2 * k + 2 * K);
      re0 = simd::dupEven(b0), im0 = simd::dupOdd(b0), re1 = simd::dupEven(b1), im1 = simd::dupOdd(b1);
    }
    const V r0 = block<M>(a0, re0, im0), r1 = block<M>(a1, re1, im1);
    simd::store(d + 2 * k, r0);
    simd::store(d + 2 * k + 2 * K, r1);
  }
  for (; k + K <= n; k += K) {
    const V a0 = simd::load<V>(a + 2 * k);
    V re0 = cre, im0 = cim;
    if constexpr (!ConstB) {
      const V b0 = simd::load<V>(b + 2 * k);
      re0 = simd::dupEven(b0), im0 = simd::dupOdd(b0);
    }
    simd::store(d + 2 * k, block<M>(a0, re0, im0));
  }
  for (; k < n; ++k) {
    const T* bk = ConstB ? b : b + 2 * k;
    one<M>(a[2 * k], a[2 * k + 1], bk[0], bk[1], d + 2 * k);
  }
}

// d[i] = a[i] * b[i] (b[0] for every i when ConstB) over n reals: one rounded product each, in explicit
// vectors, since the build's optimisation level does not vectorise a plain loop with a remainder. d may
// equal a or b.
template <bool ConstB, class T>
inline void realRow(const T* a, const T* b, T* d, size_t n) {
  using V = Reg<T>;
  constexpr size_t R = simd::Lanes<V>::kN;  // reals per vector
  const V c = simd::splat<V>(b[0]);
  size_t i = 0;
  // Single elements until the stores reach a vector boundary (when d lies on an element boundary), so no
  // store splits a cache line.
  const uintptr_t at = reinterpret_cast<uintptr_t>(d);
  if (at % sizeof(T) == 0)
    for (; i < n && ((at + i * sizeof(T)) & (sizeof(V) - 1)) != 0; ++i) d[i] = a[i] * b[ConstB ? 0 : i];
  // Loading the second operand first leaves the first in the multiply's memory operand, so where both are
  // NaN every vector product carries the second one's payload.
  auto product = [&](size_t j) {
    const V y = ConstB ? c : simd::load<V>(b + j);
    return simd::load<V>(a + j) * y;
  };
  for (; i + 4 * R <= n; i += 4 * R) {
    const V r0 = product(i), r1 = product(i + R), r2 = product(i + 2 * R), r3 = product(i + 3 * R);
    simd::store(d + i, r0);
    simd::store(d + i + R, r1);
    simd::store(d + i + 2 * R, r2);
    simd::store(d + i + 3 * R, r3);
  }
  for (; i + R <= n; i += R) simd::store(d + i, product(i));
  for (; i < n; ++i) d[i] = a[i] * b[ConstB ? 0 : i];
}

// s[k] = (s[k] + a[k] * b[k]) in the order (s.re + ar*br) - ai*bi, (s.im + ai*br) + ar*bi. The
// accumulator may overlap a source in any way: each vector block and element is read whole before its
// result is stored, and blocks go strictly in order.
template <class T>
inline void accumulateRow(const T* a, const T* b, T* s, size_t n) {
  using V = Reg<T>;
  constexpr size_t K = kComplex<T>;
  size_t k = 0;
  const bool apart = (a + 2 * n <= s || s + 2 * n <= a) && (b + 2 * n <= s || s + 2 * n <= b);
  if (apart) {
    for (; k + K <= n; k += K) {
      const V av = simd::load<V>(a + 2 * k), bv = simd::load<V>(b + 2 * k), sv = simd::load<V>(s + 2 * k);
      const V bre = simd::dupEven(bv), bim = simd::dupOdd(bv);
      const V t1 = av * bre, t2 = simd::swapPairs(av) * bim;
      simd::store(s + 2 * k, simd::addSub(sv + t1, t2));
    }
  }
  for (; k < n; ++k) {
    const T ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
    const T sr = s[2 * k], si = s[2 * k + 1];
    const T t1r = ar * br, t1i = ai * br, t2r = ai * bi, t2i = ar * bi;
    simd::memoryBarrier();
    s[2 * k] = (sr + t1r) - t2r;
    s[2 * k + 1] = (si + t1i) + t2i;
    simd::memoryBarrier();
  }
}

}  // namespace cmul

WYQ_NS_END

#endif
