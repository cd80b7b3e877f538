// Vectors of the build's register width, and packs of them, for kernels that compute a block on lanes:
// 32 bytes with AVX2, else 16 (four doubles or eight floats, two or four). The width is the register's
// and no wider: GCC lowers comparisons and lane shuffles of generic vectors wider than the build's
// registers one element at a time, while at the register's width each is one instruction (or, where
// SSE2 lacks one, a short sequence in registers).
// A Pack groups a few registers and runs each operation register by register: the registers'
// independent instructions sit side by side, so their latencies overlap. Every arithmetic operation is
// the IEEE operation per lane, so a lane's result depends neither on the width nor on the grouping; the
// estimates (RCPPS, RSQRTPS) give the same value per lane at either width.
#ifndef WYQ_VECMATH_VLANES_H
#define WYQ_VECMATH_VLANES_H

#include <immintrin.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

// The pack operations are small and many: forced inline, so that a long kernel body stays one
// straight-line schedule whatever the inliner's size limits.
#define WYQ_VL_INLINE inline __attribute__((always_inline))

WYQ_NS_BEGIN
namespace vm {

#if defined(__AVX2__)
constexpr int kRegBytes = 32;
typedef __m256 NativeF;
typedef __m256d NativeD;
#else
constexpr int kRegBytes = 16;
typedef __m128 NativeF;
typedef __m128d NativeD;
#endif
typedef float VF __attribute__((vector_size(kRegBytes)));
typedef int32_t VI __attribute__((vector_size(kRegBytes)));
typedef uint32_t VU __attribute__((vector_size(kRegBytes)));
typedef double VD __attribute__((vector_size(kRegBytes)));
typedef int64_t VL __attribute__((vector_size(kRegBytes)));
typedef uint64_t VQ __attribute__((vector_size(kRegBytes)));

// Per floating-point register type: the element, the complex element, the unsigned view, the mask type
// its comparisons give, the lanes per register and the sign bit.
template <class T>
struct Reg;
template <>
struct Reg<VF> {
  using R = float;
  using C = Wyq32fc;
  using U = VU;
  using M = VI;
  static constexpr int kN = kRegBytes / 4;
  static constexpr uint32_t kSign = 0x80000000u;
};
template <>
struct Reg<VD> {
  using R = double;
  using C = Wyq64fc;
  using U = VQ;
  using M = VL;
  static constexpr int kN = kRegBytes / 8;
  static constexpr uint64_t kSign = 0x8000000000000000ull;
};

WYQ_VL_INLINE NativeF nat(VF x) { return reinterpret_cast<NativeF>(x); }
WYQ_VL_INLINE NativeD nat(VD x) { return reinterpret_cast<NativeD>(x); }

// ---- packs ---------------------------------------------------------------------------------------------

// K registers of one type; register k holds lanes k * kN to k * kN + kN - 1 of the pack, so the pack's
// memory image is its lanes in order.
template <class T, int K>
struct Pack {
  T v[K];
};
template <class P>
struct PackTraits;
template <class T, int K>
struct PackTraits<Pack<T, K>> {
  using Reg = T;
  using R = typename vm::Reg<T>::R;
  using C = typename vm::Reg<T>::C;
  static constexpr int kLanes = K * vm::Reg<T>::kN;
  static_assert(kLanes <= 32, "lane masks are 32-bit");
  // Bits 0 to kLanes - 1 (a shift by 32 would be undefined).
  static constexpr uint32_t kAllLanes = kLanes == 32 ? ~0u : (1u << kLanes) - 1u;
};

// The bits of a register or pack seen as another type of the same size.
template <class To, class T>
WYQ_VL_INLINE To as(T x) {
  return reinterpret_cast<To>(x);
}
template <class To, class T, int K>
WYQ_VL_INLINE Pack<To, K> as(const Pack<T, K>& a) {
  Pack<To, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = reinterpret_cast<To>(a.v[k]);
  return r;
}
// The unsigned integer view of float or double lanes.
template <class T, int K>
WYQ_VL_INLINE Pack<typename Reg<T>::U, K> bitsV(const Pack<T, K>& a) {
  return as<typename Reg<T>::U>(a);
}

// Lane by lane; a scalar operand applies to every lane (it must convert to the lane type exactly).
#define WYQ_VL_BINARY(op)                                                                    \
  template <class T, int K>                                                                  \
  WYQ_VL_INLINE auto operator op(const Pack<T, K>& a, const Pack<T, K>& b) {                 \
    Pack<decltype(a.v[0] op b.v[0]), K> r;                                                   \
    for (int k = 0; k < K; ++k) r.v[k] = a.v[k] op b.v[k];                                   \
    return r;                                                                                \
  }                                                                                          \
  template <class T, int K, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>      \
  WYQ_VL_INLINE auto operator op(const Pack<T, K>& a, S b) {                                 \
    Pack<decltype(a.v[0] op b), K> r;                                                        \
    for (int k = 0; k < K; ++k) r.v[k] = a.v[k] op b;                                        \
    return r;                                                                                \
  }                                                                                          \
  template <class T, int K, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>      \
  WYQ_VL_INLINE auto operator op(S a, const Pack<T, K>& b) {                                 \
    Pack<decltype(a op b.v[0]), K> r;                                                        \
    for (int k = 0; k < K; ++k) r.v[k] = a op b.v[k];                                        \
    return r;                                                                                \
  }
WYQ_VL_BINARY(+)
WYQ_VL_BINARY(-)
WYQ_VL_BINARY(*)
WYQ_VL_BINARY(/)
WYQ_VL_BINARY(&)
WYQ_VL_BINARY(|)
WYQ_VL_BINARY(^)
WYQ_VL_BINARY(<<)
WYQ_VL_BINARY(>>)
WYQ_VL_BINARY(<)
WYQ_VL_BINARY(<=)
WYQ_VL_BINARY(>)
WYQ_VL_BINARY(>=)
WYQ_VL_BINARY(==)
WYQ_VL_BINARY(!=)
#undef WYQ_VL_BINARY
template <class T, int K>
WYQ_VL_INLINE Pack<T, K> operator-(const Pack<T, K>& a) {
  Pack<T, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = -a.v[k];
  return r;
}
template <class T, int K>
WYQ_VL_INLINE Pack<T, K> operator~(const Pack<T, K>& a) {
  Pack<T, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = ~a.v[k];
  return r;
}

// x in every lane (exactly: x is a value of the lane type).
template <class P>
WYQ_VL_INLINE P splat(double x) {
  using T = typename PackTraits<P>::Reg;
  P r;
  for (T& v : r.v) v = T{} + static_cast<typename PackTraits<P>::R>(x);
  return r;
}

// ---- selects, signs, lane masks ------------------------------------------------------------------------

// m ? a : b per lane, m a comparison result (all ones or zero per lane; AVX2's BLENDV reads only its
// sign bit, the SSE2 form all of it).
WYQ_VL_INLINE VF blend(VI m, VF a, VF b) {
#if defined(__AVX2__)
  return reinterpret_cast<VF>(_mm256_blendv_ps(nat(b), nat(a), reinterpret_cast<__m256>(m)));
#else
  return reinterpret_cast<VF>((reinterpret_cast<VU>(m) & as<VU>(a)) | (~reinterpret_cast<VU>(m) & as<VU>(b)));
#endif
}
WYQ_VL_INLINE VD blend(VL m, VD a, VD b) {
#if defined(__AVX2__)
  return reinterpret_cast<VD>(_mm256_blendv_pd(nat(b), nat(a), reinterpret_cast<__m256d>(m)));
#else
  return reinterpret_cast<VD>((reinterpret_cast<VQ>(m) & as<VQ>(a)) | (~reinterpret_cast<VQ>(m) & as<VQ>(b)));
#endif
}
template <class T, int K, class M>
WYQ_VL_INLINE Pack<T, K> blend(const Pack<M, K>& m, const Pack<T, K>& a, const Pack<T, K>& b) {
  Pack<T, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = blend(m.v[k], a.v[k], b.v[k]);
  return r;
}

// All ones where the sign bit of x is set (the arithmetic shift of each upper 32-bit word, spread over
// the lane for doubles: 64-bit comparisons need SSE4.2).
WYQ_VL_INLINE VI negativeReg(VF x) { return reinterpret_cast<VI>(x) >> 31; }
WYQ_VL_INLINE VL negativeReg(VD x) {
  const VI s = reinterpret_cast<VI>(x) >> 31;
#if defined(__AVX2__)
  return reinterpret_cast<VL>(__builtin_shufflevector(s, s, 1, 1, 3, 3, 5, 5, 7, 7));
#else
  return reinterpret_cast<VL>(__builtin_shufflevector(s, s, 1, 1, 3, 3));
#endif
}
// Where the sign bit of s is set a, else b (AVX2 hands s to BLENDV as it is).
template <class T, int K>
WYQ_VL_INLINE Pack<T, K> blendSign(const Pack<T, K>& s, const Pack<T, K>& a, const Pack<T, K>& b) {
  Pack<T, K> r;
  for (int k = 0; k < K; ++k)
#if defined(__AVX2__)
    r.v[k] = blend(reinterpret_cast<typename Reg<T>::M>(s.v[k]), a.v[k], b.v[k]);
#else
    r.v[k] = blend(negativeReg(s.v[k]), a.v[k], b.v[k]);
#endif
  return r;
}
template <class T, int K>
WYQ_VL_INLINE Pack<T, K> absOf(const Pack<T, K>& a) {
  return as<T>(bitsV(a) & ~Reg<T>::kSign);
}
// a with the sign bit of s OR-ed in.
template <class T, int K>
WYQ_VL_INLINE Pack<T, K> orSign(const Pack<T, K>& a, const Pack<T, K>& s) {
  return as<T>(bitsV(a) | (bitsV(s) & Reg<T>::kSign));
}

// The sign bits of the lanes as bits 0, 1, ... in lane order (of a comparison result: its lane mask).
WYQ_VL_INLINE uint32_t signBits(VI m) {
#if defined(__AVX2__)
  return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(m)));
#else
  return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#endif
}
WYQ_VL_INLINE uint32_t signBits(VL m) {
#if defined(__AVX2__)
  return static_cast<uint32_t>(_mm256_movemask_pd(reinterpret_cast<__m256d>(m)));
#else
  return static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(m)));
#endif
}
template <class M, int K>
WYQ_VL_INLINE uint32_t signBits(const Pack<M, K>& m) {
  constexpr int n = kRegBytes / sizeof(m.v[0][0]);
  uint32_t r = 0;
  for (int k = 0; k < K; ++k) r |= signBits(m.v[k]) << (k * n);
  return r;
}

// ---- minimum, maximum, estimates -----------------------------------------------------------------------

// maxV and minV follow the instructions' rule: the second operand unless the first is larger (smaller),
// NaNs included. So maxV(x, y) and minV(y, x) are big and small chosen by x >= y, NaNs and all.
#if defined(__AVX2__)
WYQ_VL_INLINE VF maxV(VF a, VF b) { return reinterpret_cast<VF>(_mm256_max_ps(nat(a), nat(b))); }
WYQ_VL_INLINE VF minV(VF a, VF b) { return reinterpret_cast<VF>(_mm256_min_ps(nat(a), nat(b))); }
WYQ_VL_INLINE VD maxV(VD a, VD b) { return reinterpret_cast<VD>(_mm256_max_pd(nat(a), nat(b))); }
WYQ_VL_INLINE VD minV(VD a, VD b) { return reinterpret_cast<VD>(_mm256_min_pd(nat(a), nat(b))); }
// The processor's estimates (RCPPS, RSQRTPS: relative error at most 1.5 * 2^-12).
WYQ_VL_INLINE VF rcpV(VF x) { return reinterpret_cast<VF>(_mm256_rcp_ps(nat(x))); }
WYQ_VL_INLINE VF rsqrtV(VF x) { return reinterpret_cast<VF>(_mm256_rsqrt_ps(nat(x))); }
// The single-precision estimate of 1/sqrt(S) for double lanes: S rounded to float, estimated, widened.
WYQ_VL_INLINE VD rsqrtViaFloat(VD S) {
  return reinterpret_cast<VD>(_mm256_cvtps_pd(_mm_rsqrt_ps(_mm256_cvtpd_ps(nat(S)))));
}
#else
WYQ_VL_INLINE VF maxV(VF a, VF b) { return reinterpret_cast<VF>(_mm_max_ps(nat(a), nat(b))); }
WYQ_VL_INLINE VF minV(VF a, VF b) { return reinterpret_cast<VF>(_mm_min_ps(nat(a), nat(b))); }
WYQ_VL_INLINE VD maxV(VD a, VD b) { return reinterpret_cast<VD>(_mm_max_pd(nat(a), nat(b))); }
WYQ_VL_INLINE VD minV(VD a, VD b) { return reinterpret_cast<VD>(_mm_min_pd(nat(a), nat(b))); }
WYQ_VL_INLINE VF rcpV(VF x) { return reinterpret_cast<VF>(_mm_rcp_ps(nat(x))); }
WYQ_VL_INLINE VF rsqrtV(VF x) { return reinterpret_cast<VF>(_mm_rsqrt_ps(nat(x))); }
WYQ_VL_INLINE VD rsqrtViaFloat(VD S) { return reinterpret_cast<VD>(_mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(nat(S))))); }
#endif
#define WYQ_VL_LIFT(fn)                                                       \
  template <class T, int K, class... Rest>                                    \
  WYQ_VL_INLINE Pack<T, K> fn(const Pack<T, K>& a, const Rest&... rest) {     \
    Pack<T, K> r;                                                             \
    for (int k = 0; k < K; ++k) r.v[k] = fn(a.v[k], rest.v[k]...);           \
    return r;                                                                 \
  }
WYQ_VL_LIFT(maxV)
WYQ_VL_LIFT(minV)
WYQ_VL_LIFT(rcpV)
WYQ_VL_LIFT(rsqrtV)
WYQ_VL_LIFT(rsqrtViaFloat)
#undef WYQ_VL_LIFT

// ---- widening and narrowing ----------------------------------------------------------------------------

// Exact widening of float lanes (register k to registers 2k and 2k + 1, lanes in order), and rounding
// back in the current rounding mode.
WYQ_VL_INLINE void widen(VF x, VD& lo, VD& hi) {
#if defined(__AVX2__)
  lo = reinterpret_cast<VD>(_mm256_cvtps_pd(_mm256_castps256_ps128(nat(x))));
  hi = reinterpret_cast<VD>(_mm256_cvtps_pd(_mm256_extractf128_ps(nat(x), 1)));
#else
  lo = reinterpret_cast<VD>(_mm_cvtps_pd(nat(x)));
  hi = reinterpret_cast<VD>(_mm_cvtps_pd(_mm_movehl_ps(nat(x), nat(x))));
#endif
}
WYQ_VL_INLINE VF narrow(VD lo, VD hi) {
#if defined(__AVX2__)
  const __m128 l = _mm256_cvtpd_ps(nat(lo)), h = _mm256_cvtpd_ps(nat(hi));
  return reinterpret_cast<VF>(_mm256_insertf128_ps(_mm256_castps128_ps256(l), h, 1));
#else
  return reinterpret_cast<VF>(_mm_movelh_ps(_mm_cvtpd_ps(nat(lo)), _mm_cvtpd_ps(nat(hi))));
#endif
}
template <int K>
WYQ_VL_INLINE Pack<VD, 2 * K> widen(const Pack<VF, K>& x) {
  Pack<VD, 2 * K> r;
  for (int k = 0; k < K; ++k) widen(x.v[k], r.v[2 * k], r.v[2 * k + 1]);
  return r;
}
template <int K2>
WYQ_VL_INLINE Pack<VF, K2 / 2> narrow(const Pack<VD, K2>& x) {
  Pack<VF, K2 / 2> r;
  for (int k = 0; k < K2 / 2; ++k) r.v[k] = narrow(x.v[2 * k], x.v[2 * k + 1]);
  return r;
}

// ---- memory --------------------------------------------------------------------------------------------

// One register from, or to, any address (the arrays need no alignment).
template <class V, class T>
WYQ_VL_INLINE V loadV(const T* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class T, class V>
WYQ_VL_INLINE void storeV(T* p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// The real and imaginary parts of one register's complex elements, in element order, from any address.
// With AVX2 the 128-bit halves are loaded crosswise ([c0|c2], [c1|c3] for doubles), so that one in-lane
// unpack or shuffle per part separates them and no lane-crossing permute is needed.
WYQ_VL_INLINE void deinterleave(const Wyq64fc* c, VD& re, VD& im) {
  const double* p = &c->re;
#if defined(__AVX2__)
  const __m256d a = _mm256_loadu2_m128d(p + 4, p), b = _mm256_loadu2_m128d(p + 6, p + 2);  // [c0|c2], [c1|c3]
  re = reinterpret_cast<VD>(_mm256_unpacklo_pd(a, b));
  im = reinterpret_cast<VD>(_mm256_unpackhi_pd(a, b));
#else
  const __m128d a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
  re = reinterpret_cast<VD>(_mm_unpacklo_pd(a, b));
  im = reinterpret_cast<VD>(_mm_unpackhi_pd(a, b));
#endif
}
WYQ_VL_INLINE void deinterleave(const Wyq32fc* c, VF& re, VF& im) {
  const float* p = &c->re;
#if defined(__AVX2__)
  const __m256 a = _mm256_loadu2_m128(p + 8, p), b = _mm256_loadu2_m128(p + 12, p + 4);  // [c0 c1|c4 c5], [c2 c3|c6 c7]
  re = reinterpret_cast<VF>(_mm256_shuffle_ps(a, b, 0x88));
  im = reinterpret_cast<VF>(_mm256_shuffle_ps(a, b, 0xDD));
#else
  const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
  re = reinterpret_cast<VF>(_mm_shuffle_ps(a, b, 0x88));
  im = reinterpret_cast<VF>(_mm_shuffle_ps(a, b, 0xDD));
#endif
}
template <class T, int K>
WYQ_VL_INLINE void deinterleave(const typename Reg<T>::C* c, Pack<T, K>& re, Pack<T, K>& im) {
  for (int k = 0; k < K; ++k) deinterleave(c + k * Reg<T>::kN, re.v[k], im.v[k]);
}
// A pack's lanes to and from an array of any alignment.
WYQ_VL_INLINE void storeReg(float* out, VF v) {
#if defined(__AVX2__)
  _mm256_storeu_ps(out, nat(v));
#else
  _mm_storeu_ps(out, nat(v));
#endif
}
WYQ_VL_INLINE void storeReg(double* out, VD v) {
#if defined(__AVX2__)
  _mm256_storeu_pd(out, nat(v));
#else
  _mm_storeu_pd(out, nat(v));
#endif
}
template <class T, int K>
WYQ_VL_INLINE void storeTo(typename Reg<T>::R* out, const Pack<T, K>& r) {
  for (int k = 0; k < K; ++k) storeReg(out + k * Reg<T>::kN, r.v[k]);
}
template <class T, int K>
WYQ_VL_INLINE void loadFrom(const typename Reg<T>::R* in, Pack<T, K>& r) {
  for (int k = 0; k < K; ++k) __builtin_memcpy(&r.v[k], in + k * Reg<T>::kN, sizeof r.v[k]);
}

}  // namespace vm
WYQ_NS_END

#endif
