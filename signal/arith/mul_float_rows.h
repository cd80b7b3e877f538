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

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN

namespace cmul {

enum class Mode { Plain, Fused, Conj };

// Whether this build fuses the products of the plain complex multiplication.
#if defined(__AVX2__) && defined(__FMA__)
constexpr bool kFusedBuild = true;
#else
constexpr bool kFusedBuild = false;
#endif

template <class T>
struct Vec;

#if defined(__AVX__)
template <>
struct Vec<float> {
  using V = __m256;
  static constexpr size_t kComplex = 4;
  static V ld(const float* p) { return _mm256_loadu_ps(p); }
  static void st(float* p, V v) { _mm256_storeu_ps(p, v); }
  static V splat(float x) { return _mm256_set1_ps(x); }
  static V dupRe(V b) { return _mm256_moveldup_ps(b); }
  static V dupIm(V b) { return _mm256_movehdup_ps(b); }
  static V swap(V a) { return _mm256_permute_ps(a, 0xB1); }
  static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static V add(V a, V b) { return _mm256_add_ps(a, b); }
  static V addsub(V a, V b) { return _mm256_addsub_ps(a, b); }
  static V neg(V a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
#if defined(__FMA__)
  static V fmaddsub(V a, V b, V c) { return _mm256_fmaddsub_ps(a, b, c); }
#endif
};
template <>
struct Vec<double> {
  using V = __m256d;
  static constexpr size_t kComplex = 2;
  static V ld(const double* p) { return _mm256_loadu_pd(p); }
  static void st(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V splat(double x) { return _mm256_set1_pd(x); }
  static V dupRe(V b) { return _mm256_movedup_pd(b); }
  static V dupIm(V b) { return _mm256_permute_pd(b, 0xF); }
  static V swap(V a) { return _mm256_permute_pd(a, 0x5); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V addsub(V a, V b) { return _mm256_addsub_pd(a, b); }
  static V neg(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
#if defined(__FMA__)
  static V fmaddsub(V a, V b, V c) { return _mm256_fmaddsub_pd(a, b, c); }
#endif
};
#else
template <>
struct Vec<float> {
  using V = __m128;
  static constexpr size_t kComplex = 2;
  static V ld(const float* p) { return _mm_loadu_ps(p); }
  static void st(float* p, V v) { _mm_storeu_ps(p, v); }
  static V splat(float x) { return _mm_set1_ps(x); }
  static V dupRe(V b) { return _mm_moveldup_ps(b); }
  static V dupIm(V b) { return _mm_movehdup_ps(b); }
  static V swap(V a) { return _mm_shuffle_ps(a, a, 0xB1); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V addsub(V a, V b) { return _mm_addsub_ps(a, b); }
  static V neg(V a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
};
template <>
struct Vec<double> {
  using V = __m128d;
  static constexpr size_t kComplex = 1;
  static V ld(const double* p) { return _mm_loadu_pd(p); }
  static void st(double* p, V v) { _mm_storeu_pd(p, v); }
  static V splat(double x) { return _mm_set1_pd(x); }
  static V dupRe(V b) { return _mm_movedup_pd(b); }
  static V dupIm(V b) { return _mm_unpackhi_pd(b, b); }
  static V swap(V a) { return _mm_shuffle_pd(a, a, 1); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V addsub(V a, V b) { return _mm_addsub_pd(a, b); }
  static V neg(V a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
};
#endif

// x * y + z with one rounding; only fused builds call it.
inline float fusedMulAdd(float x, float y, float z) {
#if defined(__FMA__)
  return _mm_cvtss_f32(_mm_fmadd_ss(_mm_set_ss(x), _mm_set_ss(y), _mm_set_ss(z)));
#else
  (void)x, (void)y, (void)z;
  __builtin_trap();
#endif
}
inline double fusedMulAdd(double x, double y, double z) {
#if defined(__FMA__)
  return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(x), _mm_set_sd(y), _mm_set_sd(z)));
#else
  (void)x, (void)y, (void)z;
  __builtin_trap();
#endif
}

// One complex product a * b (a * conj(b) for Conj) from its parts: the rounding steps of the vector form.
template <Mode M, class T>
inline void one(T ar, T ai, T br, T bi, T* d) {
  const T t2r = ai * bi, t2i = ar * bi;
  if constexpr (M == Mode::Fused) {
    d[0] = fusedMulAdd(ar, br, -t2r);
    d[1] = fusedMulAdd(ai, br, t2i);
  } else {
    T t1r = ar * br, t1i = ai * br, u = t2r, v = t2i;
    // Keeps the vectoriser from pairing these steps into one fused multiply-add-subtract, which it does
    // despite contraction being off.
    __asm__("" : "+x"(t1r), "+x"(t1i), "+x"(u), "+x"(v));
    if constexpr (M == Mode::Conj) {
      d[0] = t1r - -u;
      d[1] = t1i + -v;
    } else {
      d[0] = t1r - u;
      d[1] = t1i + v;
    }
  }
}

template <Mode M, class T>
inline typename Vec<T>::V block(typename Vec<T>::V a, typename Vec<T>::V bre, typename Vec<T>::V bim) {
  using O = Vec<T>;
  const typename O::V t2 = O::mul(O::swap(a), bim);
  if constexpr (M == Mode::Fused) {
#if defined(__FMA__) && defined(__AVX__)
    return O::fmaddsub(a, bre, t2);
#else
    __builtin_trap();
#endif
  } else if constexpr (M == Mode::Conj) {
    return O::addsub(O::mul(a, bre), O::neg(t2));
  } else {
    return O::addsub(O::mul(a, bre), t2);
  }
}

// d[k] = a[k] * b[k] over n complex values given as interleaved parts (b[0], b[1] for every k when
// ConstB). d may equal a or b: every block is loaded before it is stored.
template <Mode M, bool ConstB, class T>
inline void row(const T* a, const T* b, T* d, size_t n) {
  using O = Vec<T>;
  constexpr size_t K = O::kComplex;
  size_t k = 0;
  typename O::V cre = O::splat(b[0]), cim = O::splat(b[1]);
  for (; k + 2 * K <= n; k += 2 * K) {
    const typename O::V a0 = O::ld(a + 2 * k), a1 = O::ld(a + 2 * k + 2 * K);
    typename O::V re0 = cre, im0 = cim, re1 = cre, im1 = cim;
    if constexpr (!ConstB) {
      const typename O::V b0 = O::ld(b + 2 * k), b1 = O::ld(b + 2 * k + 2 * K);
      re0 = O::dupRe(b0), im0 = O::dupIm(b0), re1 = O::dupRe(b1), im1 = O::dupIm(b1);
    }
    const typename O::V r0 = block<M, T>(a0, re0, im0), r1 = block<M, T>(a1, re1, im1);
    O::st(d + 2 * k, r0);
    O::st(d + 2 * k + 2 * K, r1);
  }
  for (; k + K <= n; k += K) {
    const typename O::V a0 = O::ld(a + 2 * k);
    typename O::V re0 = cre, im0 = cim;
    if constexpr (!ConstB) {
      const typename O::V b0 = O::ld(b + 2 * k);
      re0 = O::dupRe(b0), im0 = O::dupIm(b0);
    }
    O::st(d + 2 * k, block<M, T>(a0, re0, im0));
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
  using O = Vec<T>;
  constexpr size_t R = 2 * O::kComplex;  // reals per vector
  const typename O::V c = O::splat(b[0]);
  size_t i = 0;
  // Single elements until the stores reach a vector boundary (when d lies on an element boundary), so no
  // store splits a cache line.
  const uintptr_t at = reinterpret_cast<uintptr_t>(d);
  if (at % sizeof(T) == 0)
    for (; i < n && ((at + i * sizeof(T)) & (sizeof(typename O::V) - 1)) != 0; ++i) d[i] = a[i] * b[ConstB ? 0 : i];
  for (; i + 4 * R <= n; i += 4 * R) {
    const typename O::V r0 = O::mul(O::ld(a + i), ConstB ? c : O::ld(b + i));
    const typename O::V r1 = O::mul(O::ld(a + i + R), ConstB ? c : O::ld(b + i + R));
    const typename O::V r2 = O::mul(O::ld(a + i + 2 * R), ConstB ? c : O::ld(b + i + 2 * R));
    const typename O::V r3 = O::mul(O::ld(a + i + 3 * R), ConstB ? c : O::ld(b + i + 3 * R));
    O::st(d + i, r0);
    O::st(d + i + R, r1);
    O::st(d + i + 2 * R, r2);
    O::st(d + i + 3 * R, r3);
  }
  for (; i + R <= n; i += R) O::st(d + i, O::mul(O::ld(a + i), ConstB ? c : O::ld(b + i)));
  for (; i < n; ++i) d[i] = a[i] * b[ConstB ? 0 : i];
}

// s[k] = (s[k] + a[k] * b[k]) in the order (s.re + ar*br) - ai*bi, (s.im + ai*br) + ar*bi. The
// accumulator may overlap a source in any way: each vector block and element is read whole before its
// result is stored, and blocks go strictly in order.
template <class T>
inline void accumulateRow(const T* a, const T* b, T* s, size_t n) {
  using O = Vec<T>;
  constexpr size_t K = O::kComplex;
  size_t k = 0;
  const bool apart = (a + 2 * n <= s || s + 2 * n <= a) && (b + 2 * n <= s || s + 2 * n <= b);
  if (apart) {
    for (; k + K <= n; k += K) {
      const typename O::V av = O::ld(a + 2 * k), bv = O::ld(b + 2 * k), sv = O::ld(s + 2 * k);
      const typename O::V t1 = O::mul(av, O::dupRe(bv)), t2 = O::mul(O::swap(av), O::dupIm(bv));
      O::st(s + 2 * k, O::addsub(O::add(sv, t1), t2));
    }
  }
  for (; k < n; ++k) {
    const T ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
    const T sr = s[2 * k], si = s[2 * k + 1];
    const T t1r = ar * br, t1i = ai * br, t2r = ai * bi, t2i = ar * bi;
    __asm__ volatile("" ::: "memory");
    s[2 * k] = (sr + t1r) - t2r;
    s[2 * k + 1] = (si + t1i) + t2i;
    __asm__ volatile("" ::: "memory");
  }
}

}  // namespace cmul

WYQ_NS_END

#endif
