// Floating division: two real or complex vectors, a vector by a real or complex constant, a constant by a
// real vector. Real quotients are the processor's IEEE quotients (signed zeros and infinities, subnormals
// and NaN propagation as IEEE gives them) on every element and path; only elements with a zero divisor
// where IEEE gives a NaN take the one fixed pattern of their function. Complex quotients are formed in a
// wider precision (double for 32fc, x87 extended for 64fc), where the squared magnitude of a finite
// non-zero divisor neither underflows nor overflows, and rounded once to the element type.
#include <immintrin.h>
#include <string.h>

#include "frame/fpenv.h"
#include "signal/arith/arith_rows.h"
#include "signal/arith/div.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class T>
struct FV;

#if defined(__AVX__)
template <>
struct FV<float> {
  using V = __m256;
  using U = uint32_t;
  static constexpr size_t N = 8;
  static V ld(const float* p) { return _mm256_loadu_ps(p); }
  static void st(float* p, V v) { _mm256_storeu_ps(p, v); }
  static V splat(float x) { return _mm256_set1_ps(x); }
  static V bits(U b) { return _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(b))); }
  static V div(V a, V b) { return _mm256_div_ps(a, b); }
  static V isZero(V a) { return _mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_EQ_OQ); }
  static V isNan(V a) { return _mm256_cmp_ps(a, a, _CMP_UNORD_Q); }
  static V vor(V a, V b) { return _mm256_or_ps(a, b); }
  static V vand(V a, V b) { return _mm256_and_ps(a, b); }
  static V select(V m, V a, V b) { return _mm256_blendv_ps(b, a, m); }
  static int any(V m) { return _mm256_movemask_ps(m); }
};
template <>
struct FV<double> {
  using V = __m256d;
  using U = uint64_t;
  static constexpr size_t N = 4;
  static V ld(const double* p) { return _mm256_loadu_pd(p); }
  static void st(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V splat(double x) { return _mm256_set1_pd(x); }
  static V bits(U b) { return _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(b))); }
  static V div(V a, V b) { return _mm256_div_pd(a, b); }
  static V isZero(V a) { return _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ); }
  static V isNan(V a) { return _mm256_cmp_pd(a, a, _CMP_UNORD_Q); }
  static V vor(V a, V b) { return _mm256_or_pd(a, b); }
  static V vand(V a, V b) { return _mm256_and_pd(a, b); }
  static V select(V m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
  static int any(V m) { return _mm256_movemask_pd(m); }
};
#else
template <>
struct FV<float> {
  using V = __m128;
  using U = uint32_t;
  static constexpr size_t N = 4;
  static V ld(const float* p) { return _mm_loadu_ps(p); }
  static void st(float* p, V v) { _mm_storeu_ps(p, v); }
  static V splat(float x) { return _mm_set1_ps(x); }
  static V bits(U b) { return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(b))); }
  static V div(V a, V b) { return _mm_div_ps(a, b); }
  static V isZero(V a) { return _mm_cmpeq_ps(a, _mm_setzero_ps()); }
  static V isNan(V a) { return _mm_cmpunord_ps(a, a); }
  static V vor(V a, V b) { return _mm_or_ps(a, b); }
  static V vand(V a, V b) { return _mm_and_ps(a, b); }
  static V select(V m, V a, V b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
  static int any(V m) { return _mm_movemask_ps(m); }
};
template <>
struct FV<double> {
  using V = __m128d;
  using U = uint64_t;
  static constexpr size_t N = 2;
  static V ld(const double* p) { return _mm_loadu_pd(p); }
  static void st(double* p, V v) { _mm_storeu_pd(p, v); }
  static V splat(double x) { return _mm_set1_pd(x); }
  static V bits(U b) { return _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(b))); }
  static V div(V a, V b) { return _mm_div_pd(a, b); }
  static V isZero(V a) { return _mm_cmpeq_pd(a, _mm_setzero_pd()); }
  static V isNan(V a) { return _mm_cmpunord_pd(a, a); }
  static V vor(V a, V b) { return _mm_or_pd(a, b); }
  static V vand(V a, V b) { return _mm_and_pd(a, b); }
  static V select(V m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static int any(V m) { return _mm_movemask_pd(m); }
};
#endif

template <class T>
struct VSrc {
  const T* p;
  typename FV<T>::V lanes(size_t i) const { return FV<T>::ld(p + i); }
  T at(size_t i) const { return p[i]; }
};
template <class T>
struct CSrc {
  T c;
  typename FV<T>::V v;
  explicit CSrc(T x) : c(x), v(FV<T>::splat(x)) {}
  typename FV<T>::V lanes(size_t) const { return v; }
  T at(size_t) const { return c; }
};

// Zero-divisor rules: counted(d) marks the divisors the indicator reports; among them the elements whose
// IEEE quotient is a NaN (a zero or NaN dividend; for 64f also any NaN divisor) take kPattern, the others
// keep the IEEE infinity. Vector and scalar forms agree.
struct RuleNone {  // non-zero constant divisors
  static constexpr uint64_t kPattern = 0;
  template <class T>
  static bool counted(T) { return false; }
};
template <uint64_t P>
struct RuleZero {
  static constexpr uint64_t kPattern = P;
  template <class V, class O>
  static V countedLanes(V d) { return O::isZero(d); }
  template <class T>
  static bool counted(T d) { return d == 0; }
};
struct RuleZeroOrNan {
  static constexpr uint64_t kPattern = 0xFFF8000000000000ull;
  template <class V, class O>
  static V countedLanes(V d) { return O::vor(O::isZero(d), O::isNan(d)); }
  template <class T>
  static bool counted(T d) { return d == 0 || d != d; }
};

template <class T>
inline void storeBits(T* p, uint64_t b) {
  const typename FV<T>::U u = static_cast<typename FV<T>::U>(b);
  memcpy(p, &u, sizeof u);
}

// dst[i] = num[i] / den[i] by the processor's division; returns the indicator. Blocks without a counted
// divisor store the quotients as they are.
template <class Rule, class T, class NS, class DS>
inline int32_t divideRow(const NS& ns, const DS& ds, T* dst, size_t len) {
  using O = FV<T>;
  using V = typename O::V;
  constexpr size_t N = O::N;
  const V pat = O::bits(static_cast<typename O::U>(Rule::kPattern));
  int32_t zero = 0;
  size_t i = 0;
  // k blocks from j: the quotients, then one test of all their divisors.
  auto blocks = [&](size_t j, auto kTag) {
    constexpr size_t K = decltype(kTag)::value;
    V q[K], z[K];
    for (size_t b = 0; b < K; ++b) q[b] = O::div(ns.lanes(j + b * N), ds.lanes(j + b * N));
    if constexpr (!std::is_same_v<Rule, RuleNone>) {
      V any = O::bits(0);
      for (size_t b = 0; b < K; ++b) any = O::vor(any, z[b] = Rule::template countedLanes<V, O>(ds.lanes(j + b * N)));
      if (__builtin_expect(O::any(any) != 0, 0)) {
        zero = 1;
        for (size_t b = 0; b < K; ++b) q[b] = O::select(O::vand(z[b], O::isNan(q[b])), pat, q[b]);
      }
    }
    for (size_t b = 0; b < K; ++b) O::st(dst + j + b * N, q[b]);
  };
  for (; i + 4 * N <= len; i += 4 * N) blocks(i, std::integral_constant<size_t, 4>{});
  for (; i + N <= len; i += N) blocks(i, std::integral_constant<size_t, 1>{});
  for (; i < len; ++i) {
    const T n = ns.at(i), d = ds.at(i);
    const T q = n / d;
    if (Rule::counted(d)) {
      zero = 1;
      if (q != q) {
        storeBits(dst + i, Rule::kPattern);
        continue;
      }
    }
    dst[i] = q;
  }
  return zero;
}

constexpr uint32_t kMxcsrInvalid = 0x0001, kMxcsrZeroDivide = 0x0004;

// Complex quotients b / a = (b * conj(a)) / |a|^2 in the wide type W, rounded once to T. A divisor
// (0, 0) is counted and takes the pattern; a divisor with a NaN part takes it uncounted.
template <class T, class W>
inline int32_t complexRow(const T* a, const T* b, T* d, size_t len, uint64_t pattern) {
  int32_t zero = 0;
  for (size_t i = 0; i < len; ++i) {
    const W ar = a[2 * i], ai = a[2 * i + 1], br = b[2 * i], bi = b[2 * i + 1];
    const W den = ar * ar + ai * ai;
    if (den != den || (ar == 0 && ai == 0)) {
      zero |= den == den;
      storeBits(d + 2 * i, pattern);
      storeBits(d + 2 * i + 1, pattern);
      continue;
    }
    const W k = W(1) / den;
    d[2 * i] = static_cast<T>((br * ar + bi * ai) * k);
    d[2 * i + 1] = static_cast<T>((bi * ar - br * ai) * k);
  }
  return zero;
}

}  // namespace

int32_t ownwyqsDiv_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) {
  const uint32_t entry = fpenv::readMxcsr();
  const int32_t z =
      divideRow<RuleZero<0x7FBFFFFF>>(VSrc<Wyq32f>{s2}, VSrc<Wyq32f>{s1}, d, static_cast<size_t>(len));
  const uint32_t now = fpenv::readMxcsr(), keep = kMxcsrInvalid | kMxcsrZeroDivide;
  if ((now ^ entry) & keep) fpenv::loadMxcsr((now & ~keep) | (entry & keep));
  return z;
}
int32_t ownwyqsDiv_64f(const Wyq64f* s1, const Wyq64f* s2, Wyq64f* d, int32_t len) {
  return divideRow<RuleZeroOrNan>(VSrc<Wyq64f>{s2}, VSrc<Wyq64f>{s1}, d, static_cast<size_t>(len));
}
int32_t ownwyqsDivCRev_32f(const Wyq32f* s, Wyq32f val, Wyq32f* d, int32_t len) {
  return divideRow<RuleZero<0x7FC00000>>(CSrc<Wyq32f>(val), VSrc<Wyq32f>{s}, d, static_cast<size_t>(len));
}
int32_t ownwyqsDiv_32fc(const Wyq32fc* s1, const Wyq32fc* s2, Wyq32fc* d, int32_t len) {
  const uint32_t entry = fpenv::readMxcsr();
  const int32_t z = complexRow<Wyq32f, double>(reinterpret_cast<const Wyq32f*>(s1), reinterpret_cast<const Wyq32f*>(s2),
                                               reinterpret_cast<Wyq32f*>(d), static_cast<size_t>(len), 0x7FBFFFFF);
  if (z && !(entry & kMxcsrInvalid)) {
    const uint32_t now = fpenv::readMxcsr();
    if (now & kMxcsrInvalid) fpenv::loadMxcsr(now & ~kMxcsrInvalid);
  }
  return z;
}
int32_t ownwyqsDiv_64fc(const Wyq64fc* s1, const Wyq64fc* s2, Wyq64fc* d, int32_t len) {
  return complexRow<Wyq64f, long double>(reinterpret_cast<const Wyq64f*>(s1), reinterpret_cast<const Wyq64f*>(s2),
                                         reinterpret_cast<Wyq64f*>(d), static_cast<size_t>(len),
                                         0xFFF8000000000000ull);
}

namespace {

template <class T, class K>
inline StatusCode divVectors(const T* a, const T* b, T* d, int32_t len, K kernel) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return kernel(a, b, d, len) ? WarnDivByZero : StatusOk;
}

// Real constants: +-0 is refused; 1 copies bit for bit (in place: writes nothing); any other value,
// subnormals, infinities and NaNs included, divides.
template <class T>
inline StatusCode divRealConst(const T* s, T v, T* d, int32_t len) {
  if (!s || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (v == T(0)) return ErrDivByZeroConst;
  const size_t n = static_cast<size_t>(len);
  if (v == T(1)) return copyOf(s, d, n);
  divideRow<RuleNone>(VSrc<T>{s}, CSrc<T>(v), d, n);
  return StatusOk;
}

// Complex constants: only (+-0, +-0) is refused. The reciprocal conj(v) / |v|^2 is formed once in W, where
// |v|^2 of a finite non-zero constant is a normal number, and each element is multiplied by it in W.
template <class T, class W>
inline StatusCode divComplexConst(const T* s, const T* v, T* d, int32_t len) {
  if (!s || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (v[0] == 0 && v[1] == 0) return ErrDivByZeroConst;
  const W a = v[0], b = v[1], m = a * a + b * b;
  const W cr = a / m, ci = -b / m;
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
    const W x = s[2 * i], y = s[2 * i + 1];
    d[2 * i] = static_cast<T>(x * cr - y * ci);
    d[2 * i + 1] = static_cast<T>(x * ci + y * cr);
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_DIV_FLOAT(name, T, kernel)                                                                 \
  extern "C" StatusCode WYQ_FN(name)(const T* src1, const T* src2, T* dst, int32_t len) {             \
    return divVectors(src1, src2, dst, len, kernel);                                                   \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name);                                                                           \
  extern "C" StatusCode WYQ_FN(name##_I)(const T* src, T* srcDst, int32_t len) {                      \
    if (!src || !srcDst) return ErrNullPointer;                                                        \
    if (len < 1) return ErrSize;                                                                       \
    return divVectors(src, static_cast<const T*>(srcDst), srcDst, len, kernel);                        \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name##_I);

WYQ_DIV_FLOAT(wyqsDiv_32f, Wyq32f, ownwyqsDiv_32f)
WYQ_DIV_FLOAT(wyqsDiv_64f, Wyq64f, ownwyqsDiv_64f)
WYQ_DIV_FLOAT(wyqsDiv_32fc, Wyq32fc, ownwyqsDiv_32fc)
WYQ_DIV_FLOAT(wyqsDiv_64fc, Wyq64fc, ownwyqsDiv_64fc)

#define WYQ_DIVC_FLOAT(name, T, body)                                                                  \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T val, T* dst, int32_t len) { return body(src, dst); } \
  WYQ_CHECK_SIGNATURE(name);                                                                           \
  extern "C" StatusCode WYQ_FN(name##_I)(T val, T* srcDst, int32_t len) {                             \
    if (!srcDst) return ErrNullPointer;                                                                \
    if (len < 1) return ErrSize;                                                                       \
    return body(static_cast<const T*>(srcDst), srcDst);                                                \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name##_I);

#define WYQ_REAL_BODY(s, d) divRealConst(s, val, d, len)
#define WYQ_CPLX32_BODY(s, d)                                                                     \
  divComplexConst<Wyq32f, double>(reinterpret_cast<const Wyq32f*>(s), &val.re,                  \
                                  reinterpret_cast<Wyq32f*>(d), len)
#define WYQ_CPLX64_BODY(s, d)                                                                     \
  divComplexConst<Wyq64f, long double>(reinterpret_cast<const Wyq64f*>(s), &val.re,             \
                                       reinterpret_cast<Wyq64f*>(d), len)

WYQ_DIVC_FLOAT(wyqsDivC_32f, Wyq32f, WYQ_REAL_BODY)
WYQ_DIVC_FLOAT(wyqsDivC_64f, Wyq64f, WYQ_REAL_BODY)
WYQ_DIVC_FLOAT(wyqsDivC_32fc, Wyq32fc, WYQ_CPLX32_BODY)
WYQ_DIVC_FLOAT(wyqsDivC_64fc, Wyq64fc, WYQ_CPLX64_BODY)

extern "C" StatusCode WYQ_FN(wyqsDivCRev_32f)(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return ownwyqsDivCRev_32f(src, val, dst, len) ? WarnDivByZero : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDivCRev_32f);
extern "C" StatusCode WYQ_FN(wyqsDivCRev_32f_I)(Wyq32f val, Wyq32f* srcDst, int32_t len) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return WYQ_FN(wyqsDivCRev_32f)(srcDst, val, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsDivCRev_32f_I);
