// Thin vector wrappers for the vector-math kernels: V128<T> (SSE2, every build) and, in builds with AVX2,
// V256<T>; Wide<T> is the widest of the build. Every operation is one IEEE operation per lane, so a kernel
// gives the same results whichever width runs it. (The register-width layer of vecmath/vlanes.h, with the
// estimate instructions, serves the kernels that compute blocks on lanes.)
#ifndef WYQ_VECMATH_SIMD_H
#define WYQ_VECMATH_SIMD_H

#include <emmintrin.h>
#include <stdint.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "frame/export.h"

WYQ_NS_BEGIN
namespace vm {

template <class T>
struct V128;

template <>
struct V128<float> {
  using V = __m128;
  static constexpr int N = 4;
  static V loadu(const float* p) { return _mm_loadu_ps(p); }
  static void storeu(float* p, V v) { _mm_storeu_ps(p, v); }
  static V set1(float x) { return _mm_set1_ps(x); }
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V sub(V a, V b) { return _mm_sub_ps(a, b); }
  static V mul(V a, V b) { return _mm_mul_ps(a, b); }
  static V and_(V a, V b) { return _mm_and_ps(a, b); }
  static V or_(V a, V b) { return _mm_or_ps(a, b); }
  static V xor_(V a, V b) { return _mm_xor_ps(a, b); }
  // IEEE comparisons (false where a side is NaN).
  static V cmpeq(V a, V b) { return _mm_cmpeq_ps(a, b); }
  static V cmpgt(V a, V b) { return _mm_cmpgt_ps(a, b); }
  static V cmple(V a, V b) { return _mm_cmple_ps(a, b); }
  static V blend(V a, V b, V m) { return _mm_or_ps(_mm_andnot_ps(m, a), _mm_and_ps(m, b)); }
  // The sign bit of each lane (of a comparison result: its outcome), lane j in bit j.
  static uint32_t movemask(V a) { return static_cast<uint32_t>(_mm_movemask_ps(a)); }
};

template <>
struct V128<double> {
  using V = __m128d;
  static constexpr int N = 2;
  static V loadu(const double* p) { return _mm_loadu_pd(p); }
  static void storeu(double* p, V v) { _mm_storeu_pd(p, v); }
  static V set1(double x) { return _mm_set1_pd(x); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V and_(V a, V b) { return _mm_and_pd(a, b); }
  static V or_(V a, V b) { return _mm_or_pd(a, b); }
  static V xor_(V a, V b) { return _mm_xor_pd(a, b); }
  static V cmpeq(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static V cmpgt(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static V cmple(V a, V b) { return _mm_cmple_pd(a, b); }
  static V blend(V a, V b, V m) { return _mm_or_pd(_mm_andnot_pd(m, a), _mm_and_pd(m, b)); }
  static uint32_t movemask(V a) { return static_cast<uint32_t>(_mm_movemask_pd(a)); }
};

#if defined(__AVX2__)
template <class T>
struct V256;

template <>
struct V256<float> {
  using V = __m256;
  static constexpr int N = 8;
  static V loadu(const float* p) { return _mm256_loadu_ps(p); }
  static void storeu(float* p, V v) { _mm256_storeu_ps(p, v); }
  static V set1(float x) { return _mm256_set1_ps(x); }
  static V add(V a, V b) { return _mm256_add_ps(a, b); }
  static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
  static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static V and_(V a, V b) { return _mm256_and_ps(a, b); }
  static V or_(V a, V b) { return _mm256_or_ps(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_ps(a, b); }
  static V cmpeq(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
  static V cmpgt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static V cmple(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static V blend(V a, V b, V m) { return _mm256_blendv_ps(a, b, m); }
  static uint32_t movemask(V a) { return static_cast<uint32_t>(_mm256_movemask_ps(a)); }
};

template <>
struct V256<double> {
  using V = __m256d;
  static constexpr int N = 4;
  static V loadu(const double* p) { return _mm256_loadu_pd(p); }
  static void storeu(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V set1(double x) { return _mm256_set1_pd(x); }
  static V add(V a, V b) { return _mm256_add_pd(a, b); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V and_(V a, V b) { return _mm256_and_pd(a, b); }
  static V or_(V a, V b) { return _mm256_or_pd(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_pd(a, b); }
  static V cmpeq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static V cmpgt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static V cmple(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static V blend(V a, V b, V m) { return _mm256_blendv_pd(a, b, m); }
  static uint32_t movemask(V a) { return static_cast<uint32_t>(_mm256_movemask_pd(a)); }
};

template <class T>
using Wide = V256<T>;
#else
template <class T>
using Wide = V128<T>;
#endif

// Element loads and stores that allow any address (arrays need no alignment beyond what the caller
// gives; a float array may start 2 bytes past a boundary).
template <class T>
inline T ld(const T* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void st(T* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// Bit images of scalars, without aliasing casts.
inline uint32_t bitsOf(float x) {
  uint32_t u;
  __builtin_memcpy(&u, &x, 4);
  return u;
}
inline uint64_t bitsOf(double x) {
  uint64_t u;
  __builtin_memcpy(&u, &x, 8);
  return u;
}
inline float floatOf(uint32_t u) {
  float x;
  __builtin_memcpy(&x, &u, 4);
  return x;
}
inline double doubleOf(uint64_t u) {
  double x;
  __builtin_memcpy(&x, &u, 8);
  return x;
}

}  // namespace vm
WYQ_NS_END

#endif
