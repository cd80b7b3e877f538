// The one vector layer of every kernel: vectors of the build's register width, packs of them, and the
// operations whose instruction a definition fixes (estimates, saturation, conversion rounding, the
// instructions' NaN rule of minimum and maximum).
//
// Widths. Floating registers are 32 bytes in the AVX and AVX2 builds, 16 in the SSE4.2 and SSSE3 builds;
// integer registers are 32 bytes only in the AVX2 builds (AVX has no 256-bit integer instructions). A kernel
// asks for kFloatBytes / kIntBytes (or takes the types below) instead of testing the instruction-set macros.
// The types are GCC vectors of exactly one register, never wider: GCC lowers comparisons and shuffles of
// vectors wider than the build's registers one element at a time, while at the register's width each is
// one instruction (or, where SSE2 lacks one, a short sequence in registers).
//
// Every operation is a template over the vector type and picks its instruction by the vector's size, so
// the 16-byte forms serve every build and the 32-byte ones the builds that have them; tests run both. An
// arithmetic operation is the IEEE operation per lane and a lane's result depends neither on the width nor
// on the grouping into packs; the estimates (RCPPS, RSQRTPS) give the same value per lane at either width.
//
// Memory: loads and stores take any byte address (they compile to unaligned moves); the partial forms
// touch exactly the first n lanes' bytes, so a tail never reads or writes outside the caller's buffer.
#ifndef WYQ_SIMD_SIMD_H
#define WYQ_SIMD_SIMD_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"

// The operations are small and many: forced inline, so that a long kernel body stays one straight-line
// schedule whatever the inliner's size limits.
#define WYQ_SIMD_INLINE inline __attribute__((always_inline))

WYQ_NS_BEGIN
namespace simd {

// ---- widths and types ----------------------------------------------------------------------------------

#if defined(__AVX__)
constexpr int kFloatBytes = 32;
#else
constexpr int kFloatBytes = 16;
#endif
#if defined(__AVX2__)
constexpr int kIntBytes = 32;
#else
constexpr int kIntBytes = 16;
#endif
// Whether the build has the fused multiply-add instructions (only where a definition asks for fusion).
#if defined(__FMA__)
constexpr bool kHasFma = true;
#else
constexpr bool kHasFma = false;
#endif

// The GCC vector of lanes T filling Bytes bytes.
template <class T, int Bytes>
struct VecOf {
  typedef T type __attribute__((vector_size(Bytes)));
};
template <class T, int Bytes>
using Vec = typename VecOf<T, Bytes>::type;

// Floating registers and their same-width integer views (comparison masks, bit patterns).
typedef Vec<float, kFloatBytes> VF;
typedef Vec<double, kFloatBytes> VD;
typedef Vec<int32_t, kFloatBytes> VI;
typedef Vec<uint32_t, kFloatBytes> VU;
typedef Vec<int64_t, kFloatBytes> VL;
typedef Vec<uint64_t, kFloatBytes> VQ;
// Integer registers.
typedef Vec<int8_t, kIntBytes> VS8;
typedef Vec<uint8_t, kIntBytes> VU8;
typedef Vec<int16_t, kIntBytes> VS16;
typedef Vec<uint16_t, kIntBytes> VU16;
typedef Vec<int32_t, kIntBytes> VS32;
typedef Vec<uint32_t, kIntBytes> VU32;
typedef Vec<int64_t, kIntBytes> VS64;
typedef Vec<uint64_t, kIntBytes> VU64;

// Lane facts of a vector type: its element, its lane count, the unsigned and signed integer views of the
// same lane size (a comparison of V gives Mask).
template <class V>
struct Lanes {
  using T = std::remove_reference_t<decltype(V{}[0])>;
  static constexpr int kBytes = sizeof(V);
  static constexpr int kN = sizeof(V) / sizeof(T);
  template <class E>
  using With = Vec<E, kBytes>;
  using UT = std::conditional_t<sizeof(T) == 1, uint8_t,
                                std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
  using U = With<UT>;
  using Mask = With<std::make_signed_t<UT>>;
};

// The bits of a vector seen as another type of the same size.
template <class To, class V>
WYQ_SIMD_INLINE To as(V x) {
  static_assert(sizeof(To) == sizeof(V), "a bit view keeps the size");
  return reinterpret_cast<To>(x);
}

// The native types of a GCC vector, for the few instructions GCC has no operator for.
template <class V>
WYQ_SIMD_INLINE auto nat(V x) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 16) {
    if constexpr (std::is_same_v<T, float>) return reinterpret_cast<__m128>(x);
    else if constexpr (std::is_same_v<T, double>) return reinterpret_cast<__m128d>(x);
    else return reinterpret_cast<__m128i>(x);
  } else {
    if constexpr (std::is_same_v<T, float>) return reinterpret_cast<__m256>(x);
    else if constexpr (std::is_same_v<T, double>) return reinterpret_cast<__m256d>(x);
    else return reinterpret_cast<__m256i>(x);
  }
}
template <class V, class N>
WYQ_SIMD_INLINE V fromNat(N x) {
  return reinterpret_cast<V>(x);
}

// x in every lane (exactly: x is a value of the lane type).
template <class V>
WYQ_SIMD_INLINE V splat(typename Lanes<V>::T x) {
  return V{} + x;
}
template <class V>
WYQ_SIMD_INLINE V zero() {
  return V{};
}

// ---- memory --------------------------------------------------------------------------------------------

// One register from, or to, any address.
template <class V>
WYQ_SIMD_INLINE V load(const void* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
WYQ_SIMD_INLINE void store(void* p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}
// The first n lanes (0 <= n <= lane count) from p, the others zero; only those n lanes' bytes are read.
template <class V>
WYQ_SIMD_INLINE V loadPartial(const void* p, int n) {
  using T = typename Lanes<V>::T;
  V v{};
  T tmp[Lanes<V>::kN] = {};
  __builtin_memcpy(tmp, p, static_cast<size_t>(n) * sizeof(T));
  __builtin_memcpy(&v, tmp, sizeof v);
  return v;
}
// The first n lanes of v to p; only those n lanes' bytes are written.
template <class V>
WYQ_SIMD_INLINE void storePartial(void* p, V v, int n) {
  using T = typename Lanes<V>::T;
  T tmp[Lanes<V>::kN];
  __builtin_memcpy(tmp, &v, sizeof v);
  __builtin_memcpy(p, tmp, static_cast<size_t>(n) * sizeof(T));
}
// A non-temporal store of one register to a register-aligned address; after a run of them, streamFence()
// orders them before later stores.
template <class V>
WYQ_SIMD_INLINE void streamStore(void* p, V v) {
  if constexpr (sizeof(V) == 32) {
    _mm256_stream_si256(static_cast<__m256i*>(p), reinterpret_cast<__m256i>(v));
  } else {
    _mm_stream_si128(static_cast<__m128i*>(p), reinterpret_cast<__m128i>(v));
  }
}
WYQ_SIMD_INLINE void streamFence() { _mm_sfence(); }

// Scalar loads and stores of one element at any address: a fixed-size copy compiles to one move.
template <class T>
WYQ_SIMD_INLINE T ld(const void* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
WYQ_SIMD_INLINE void st(void* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}
// Bit images of scalars, without aliasing casts.
WYQ_SIMD_INLINE uint32_t bitsOf(float x) { return __builtin_bit_cast(uint32_t, x); }
WYQ_SIMD_INLINE uint64_t bitsOf(double x) { return __builtin_bit_cast(uint64_t, x); }
WYQ_SIMD_INLINE float floatOf(uint32_t u) { return __builtin_bit_cast(float, u); }
WYQ_SIMD_INLINE double doubleOf(uint64_t u) { return __builtin_bit_cast(double, u); }

// ---- ordering barriers ---------------------------------------------------------------------------------

// The value of x, opaque to the optimiser. GCC 12's vectoriser fuses a product followed by the alternating
// subtraction and addition of an interleaved pair into one fused multiply-add-subtract even under
// -ffp-contract=off, which changes the rounding a definition fixes; passing the products (or the terms
// they meet) through here keeps each a separately rounded value. Also keeps an operation meant to raise a
// flag (DBL_MAX * DBL_MAX, 0 * inf) from being folded at compile time.
template <class X>
WYQ_SIMD_INLINE X unfused(X x) {
  __asm__("" : "+x"(x));
  return x;
}
template <class X, class... More>
WYQ_SIMD_INLINE void unfused(X& x, More&... more) {
  __asm__("" : "+x"(x));
  (unfused(more), ...);
}
// Keeps the compiler from moving memory accesses (and so the arithmetic on what they load and store) across
// this point: around a change of the floating-point environment, or between the read and the write of an
// element when source and destination may overlap.
WYQ_SIMD_INLINE void memoryBarrier() { __asm__ volatile("" ::: "memory"); }

// ---- packs ---------------------------------------------------------------------------------------------

// K registers of one type; register k holds lanes k * kN to k * kN + kN - 1 of the pack, so the pack's
// memory image is its lanes in order. Operations run register by register: the registers' independent
// instructions sit side by side, so their latencies overlap.
template <class V, int K>
struct Pack {
  V v[K];
};
template <class P>
struct PackTraits;
template <class V, int K>
struct PackTraits<Pack<V, K>> {
  using Reg = V;
  using T = typename Lanes<V>::T;
  static constexpr int kRegs = K;
  static constexpr int kLanes = K * Lanes<V>::kN;
};

template <class To, class V, int K>
WYQ_SIMD_INLINE Pack<To, K> as(const Pack<V, K>& a) {
  Pack<To, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = reinterpret_cast<To>(a.v[k]);
  return r;
}

// Lane by lane; a scalar operand applies to every lane (it must convert to the lane type exactly).
#define WYQ_SIMD_BINARY(op)                                                                  \
  template <class V, int K>                                                                  \
  WYQ_SIMD_INLINE auto operator op(const Pack<V, K>& a, const Pack<V, K>& b) {               \
    Pack<decltype(a.v[0] op b.v[0]), K> r;                                                   \
    for (int k = 0; k < K; ++k) r.v[k] = a.v[k] op b.v[k];                                   \
    return r;                                                                                \
  }                                                                                          \
  template <class V, int K, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>      \
  WYQ_SIMD_INLINE auto operator op(const Pack<V, K>& a, S b) {                               \
    Pack<decltype(a.v[0] op b), K> r;                                                        \
    for (int k = 0; k < K; ++k) r.v[k] = a.v[k] op b;                                        \
    return r;                                                                                \
  }                                                                                          \
  template <class V, int K, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>      \
  WYQ_SIMD_INLINE auto operator op(S a, const Pack<V, K>& b) {                               \
    Pack<decltype(a op b.v[0]), K> r;                                                        \
    for (int k = 0; k < K; ++k) r.v[k] = a op b.v[k];                                        \
    return r;                                                                                \
  }
WYQ_SIMD_BINARY(+)
WYQ_SIMD_BINARY(-)
WYQ_SIMD_BINARY(*)
WYQ_SIMD_BINARY(/)
WYQ_SIMD_BINARY(&)
WYQ_SIMD_BINARY(|)
WYQ_SIMD_BINARY(^)
WYQ_SIMD_BINARY(<<)
WYQ_SIMD_BINARY(>>)
WYQ_SIMD_BINARY(<)
WYQ_SIMD_BINARY(<=)
WYQ_SIMD_BINARY(>)
WYQ_SIMD_BINARY(>=)
WYQ_SIMD_BINARY(==)
WYQ_SIMD_BINARY(!=)
#undef WYQ_SIMD_BINARY
template <class V, int K>
WYQ_SIMD_INLINE Pack<V, K> operator-(const Pack<V, K>& a) {
  Pack<V, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = -a.v[k];
  return r;
}
template <class V, int K>
WYQ_SIMD_INLINE Pack<V, K> operator~(const Pack<V, K>& a) {
  Pack<V, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = ~a.v[k];
  return r;
}

// x in every lane of a pack.
template <class P>
WYQ_SIMD_INLINE P splatPack(typename PackTraits<P>::T x) {
  P r;
  for (auto& v : r.v) v = splat<typename PackTraits<P>::Reg>(x);
  return r;
}
// A pack's lanes from, and to, any address.
template <class V, int K>
WYQ_SIMD_INLINE void loadPack(const void* p, Pack<V, K>& r) {
  for (int k = 0; k < K; ++k) r.v[k] = load<V>(static_cast<const char*>(p) + k * sizeof(V));
}
template <class V, int K>
WYQ_SIMD_INLINE void storePack(void* p, const Pack<V, K>& r) {
  for (int k = 0; k < K; ++k) store(static_cast<char*>(p) + k * sizeof(V), r.v[k]);
}

// Lifts a register operation of one vector type to packs, register by register.
#define WYQ_SIMD_LIFT(fn)                                                         \
  template <class V, int K, class... Rest>                                        \
  WYQ_SIMD_INLINE auto fn(const Pack<V, K>& a, const Rest&... rest) {             \
    Pack<decltype(fn(a.v[0], rest.v[0]...)), K> r;                                \
    for (int k = 0; k < K; ++k) r.v[k] = fn(a.v[k], rest.v[k]...);                \
    return r;                                                                     \
  }

// ---- selects, signs, lane masks ------------------------------------------------------------------------

// m ? a : b per lane, m a comparison result (all ones or zero per lane). AVX's BLENDV reads only the sign
// bit of each lane, the SSE2 form all of it: the same for comparison results.
template <class M, class V>
WYQ_SIMD_INLINE V select(M m, V a, V b) {
  static_assert(sizeof(M) == sizeof(V), "mask and value of one width");
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) {
    return fromNat<V>(_mm256_blendv_ps(nat(b), nat(a), reinterpret_cast<__m256>(m)));
  } else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) {
    return fromNat<V>(_mm256_blendv_pd(nat(b), nat(a), reinterpret_cast<__m256d>(m)));
  } else {
    using U = typename Lanes<V>::U;
    const U mu = reinterpret_cast<U>(m);
    return reinterpret_cast<V>((mu & reinterpret_cast<U>(a)) | (~mu & reinterpret_cast<U>(b)));
  }
}
template <class M, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> select(const Pack<M, K>& m, const Pack<V, K>& a, const Pack<V, K>& b) {
  Pack<V, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = select(m.v[k], a.v[k], b.v[k]);
  return r;
}

// All ones in each lane whose sign bit is set (the arithmetic shift of each 32-bit word, spread over the
// lane for 64-bit lanes: their comparisons need SSE4.2).
template <class V>
WYQ_SIMD_INLINE typename Lanes<V>::Mask negativeMask(V x) {
  using Mask = typename Lanes<V>::Mask;
  if constexpr (sizeof(typename Lanes<V>::T) == 8) {
    using I = Vec<int32_t, sizeof(V)>;
    const I s = reinterpret_cast<I>(x) >> 31;
    if constexpr (sizeof(V) == 32) {
      return reinterpret_cast<Mask>(__builtin_shufflevector(s, s, 1, 1, 3, 3, 5, 5, 7, 7));
    } else {
      return reinterpret_cast<Mask>(__builtin_shufflevector(s, s, 1, 1, 3, 3));
    }
  } else {
    return reinterpret_cast<Mask>(x) >> (8 * sizeof(typename Lanes<V>::T) - 1);
  }
}
WYQ_SIMD_LIFT(negativeMask)
// Where the sign bit of s is set a, else b (the 256-bit floating blend reads the sign bit as it is).
template <class V>
WYQ_SIMD_INLINE V selectBySign(V s, V a, V b) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_floating_point_v<T>) {
    return select(reinterpret_cast<typename Lanes<V>::Mask>(s), a, b);
  } else {
    return select(negativeMask(s), a, b);
  }
}
WYQ_SIMD_LIFT(selectBySign)

// The sign-bit mask of a floating lane type.
template <class V>
constexpr typename Lanes<V>::UT kSignBit = static_cast<typename Lanes<V>::UT>(1) << (8 * sizeof(typename Lanes<V>::T) - 1);
// |a| by clearing the sign bit; a with the sign bit of s OR-ed in.
template <class V>
WYQ_SIMD_INLINE V absBits(V a) {
  using U = typename Lanes<V>::U;
  return reinterpret_cast<V>(reinterpret_cast<U>(a) & ~kSignBit<V>);
}
template <class V>
WYQ_SIMD_INLINE V orSign(V a, V s) {
  using U = typename Lanes<V>::U;
  return reinterpret_cast<V>(reinterpret_cast<U>(a) | (reinterpret_cast<U>(s) & kSignBit<V>));
}
WYQ_SIMD_LIFT(absBits)
WYQ_SIMD_LIFT(orSign)

// The sign bit of every byte, byte j in bit j.
template <class V>
WYQ_SIMD_INLINE uint32_t byteSignBits(V m) {
  if constexpr (sizeof(V) == 32) return static_cast<uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(m)));
  else return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(m)));
}
// The sign bits of the lanes of a 32- or 64-bit lane vector as bits 0, 1, ... in lane order (of a
// comparison result: its lane mask).
template <class V>
WYQ_SIMD_INLINE uint32_t signBits(V m) {
  constexpr size_t e = sizeof(typename Lanes<V>::T);
  if constexpr (e == 4 && sizeof(V) == 32) return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(m)));
  else if constexpr (e == 4) return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
  else if constexpr (e == 8 && sizeof(V) == 32) return static_cast<uint32_t>(_mm256_movemask_pd(reinterpret_cast<__m256d>(m)));
  else if constexpr (e == 8) return static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(m)));
  else return byteSignBits(m);
}
template <class V, int K>
WYQ_SIMD_INLINE uint32_t signBits(const Pack<V, K>& m) {
  static_assert(K * Lanes<V>::kN <= 32, "lane masks are 32-bit");
  uint32_t r = 0;
  for (int k = 0; k < K; ++k) r |= signBits(m.v[k]) << (k * Lanes<V>::kN);
  return r;
}
// Bits 0 to n - 1 (a shift by 32 would be undefined).
constexpr uint32_t allLanes(int n) { return n >= 32 ? ~0u : (1u << n) - 1u; }

// ---- floating minimum, maximum, estimates, conversions -------------------------------------------------

// maxOf and minOf follow the instructions' rule: the second operand unless the first is larger (smaller),
// NaNs included. So maxOf(x, y) and minOf(y, x) are big and small chosen by x >= y, NaNs and all.
template <class V>
WYQ_SIMD_INLINE V maxOf(V a, V b) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_max_ps(nat(a), nat(b)));
  else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) return fromNat<V>(_mm256_max_pd(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_max_ps(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, double>) return fromNat<V>(_mm_max_pd(nat(a), nat(b)));
  else return a > b ? a : b;
}
template <class V>
WYQ_SIMD_INLINE V minOf(V a, V b) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_min_ps(nat(a), nat(b)));
  else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) return fromNat<V>(_mm256_min_pd(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_min_ps(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, double>) return fromNat<V>(_mm_min_pd(nat(a), nat(b)));
  else return a < b ? a : b;
}
WYQ_SIMD_LIFT(maxOf)
WYQ_SIMD_LIFT(minOf)

// The processor's estimates of 1/x and 1/sqrt(x) for float lanes (RCPPS, RSQRTPS: relative error at most
// 1.5 * 2^-12; the value per lane is the processor maker's and the same at either width).
template <class V>
WYQ_SIMD_INLINE V rcpEstimate(V x) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_rcp_ps(nat(x)));
  else return fromNat<V>(_mm_rcp_ps(nat(x)));
}
template <class V>
WYQ_SIMD_INLINE V rsqrtEstimate(V x) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_rsqrt_ps(nat(x)));
  else return fromNat<V>(_mm_rsqrt_ps(nat(x)));
}
// The single-precision estimate of 1/sqrt(S) for double lanes: S rounded to float, estimated, widened.
template <class V>
WYQ_SIMD_INLINE V rsqrtEstimateViaFloat(V S) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_cvtps_pd(_mm_rsqrt_ps(_mm256_cvtpd_ps(nat(S)))));
  else return fromNat<V>(_mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(nat(S)))));
}
// Correctly rounded square root per lane.
template <class V>
WYQ_SIMD_INLINE V sqrtOf(V x) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_sqrt_ps(nat(x)));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_sqrt_pd(nat(x)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_sqrt_ps(nat(x)));
  else return fromNat<V>(_mm_sqrt_pd(nat(x)));
}
WYQ_SIMD_LIFT(rcpEstimate)
WYQ_SIMD_LIFT(rsqrtEstimate)
WYQ_SIMD_LIFT(rsqrtEstimateViaFloat)
WYQ_SIMD_LIFT(sqrtOf)

// a * b + c with one rounding (only where a definition asks for fusion; the builds without FMA never
// call it).
template <class V>
WYQ_SIMD_INLINE V fusedMulAdd(V a, V b, V c) {
#if defined(__FMA__)
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_fmadd_ps(nat(a), nat(b), nat(c)));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_fmadd_pd(nat(a), nat(b), nat(c)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_fmadd_ps(nat(a), nat(b), nat(c)));
  else return fromNat<V>(_mm_fmadd_pd(nat(a), nat(b), nat(c)));
#else
  static_assert(sizeof(V) == 0, "fused multiply-add needs an FMA build");
  return a;
#endif
}
WYQ_SIMD_LIFT(fusedMulAdd)

// Exact widening of float lanes (the low and high halves of x, lanes in order), and rounding back in the
// current rounding mode.
template <class V>
WYQ_SIMD_INLINE void widen(V x, Vec<double, sizeof(V)>& lo, Vec<double, sizeof(V)>& hi) {
  using W = Vec<double, sizeof(V)>;
  if constexpr (sizeof(V) == 32) {
    lo = fromNat<W>(_mm256_cvtps_pd(_mm256_castps256_ps128(nat(x))));
    hi = fromNat<W>(_mm256_cvtps_pd(_mm256_extractf128_ps(nat(x), 1)));
  } else {
    lo = fromNat<W>(_mm_cvtps_pd(nat(x)));
    hi = fromNat<W>(_mm_cvtps_pd(_mm_movehl_ps(nat(x), nat(x))));
  }
}
template <class W>
WYQ_SIMD_INLINE Vec<float, sizeof(W)> narrow(W lo, W hi) {
  using V = Vec<float, sizeof(W)>;
  if constexpr (sizeof(W) == 32) {
    const __m128 l = _mm256_cvtpd_ps(nat(lo)), h = _mm256_cvtpd_ps(nat(hi));
    return fromNat<V>(_mm256_insertf128_ps(_mm256_castps128_ps256(l), h, 1));
  } else {
    return fromNat<V>(_mm_movelh_ps(_mm_cvtpd_ps(nat(lo)), _mm_cvtpd_ps(nat(hi))));
  }
}
template <class V, int K>
WYQ_SIMD_INLINE Pack<Vec<double, sizeof(V)>, 2 * K> widen(const Pack<V, K>& x) {
  Pack<Vec<double, sizeof(V)>, 2 * K> r;
  for (int k = 0; k < K; ++k) widen(x.v[k], r.v[2 * k], r.v[2 * k + 1]);
  return r;
}
template <class W, int K2>
WYQ_SIMD_INLINE Pack<Vec<float, sizeof(W)>, K2 / 2> narrow(const Pack<W, K2>& x) {
  Pack<Vec<float, sizeof(W)>, K2 / 2> r;
  for (int k = 0; k < K2 / 2; ++k) r.v[k] = narrow(x.v[2 * k], x.v[2 * k + 1]);
  return r;
}

// Float lanes to int32 lanes of the same width: rounded in the current MXCSR mode, or truncated. A value
// outside the int32 range (or NaN) gives 0x80000000, the instructions' "integer indefinite".
template <class V>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> toInt32(V x) {
  using I = Vec<int32_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<I>(_mm256_cvtps_epi32(nat(x)));
  else return fromNat<I>(_mm_cvtps_epi32(nat(x)));
}
template <class V>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> truncToInt32(V x) {
  using I = Vec<int32_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<I>(_mm256_cvttps_epi32(nat(x)));
  else return fromNat<I>(_mm_cvttps_epi32(nat(x)));
}
// Int32 lanes to float lanes (rounded in the current mode where a value has more than 24 bits).
template <class I>
WYQ_SIMD_INLINE Vec<float, sizeof(I)> toFloat(I x) {
  using V = Vec<float, sizeof(I)>;
  if constexpr (sizeof(I) == 32) return fromNat<V>(_mm256_cvtepi32_ps(reinterpret_cast<__m256i>(x)));
  else return fromNat<V>(_mm_cvtepi32_ps(reinterpret_cast<__m128i>(x)));
}
WYQ_SIMD_LIFT(toInt32)
WYQ_SIMD_LIFT(truncToInt32)
WYQ_SIMD_LIFT(toFloat)

// ---- integer lanes -------------------------------------------------------------------------------------

// Saturating addition and subtraction of 8- and 16-bit lanes (signed or unsigned by the lane type).
template <class V>
WYQ_SIMD_INLINE V addSat(V a, V b) {
  using T = typename Lanes<V>::T;
  static_assert(sizeof(T) <= 2, "saturating add of 8- and 16-bit lanes");
  const auto x = nat(a), y = nat(b);
  if constexpr (sizeof(V) == 32) {
    if constexpr (std::is_same_v<T, int8_t>) return fromNat<V>(_mm256_adds_epi8(x, y));
    else if constexpr (std::is_same_v<T, uint8_t>) return fromNat<V>(_mm256_adds_epu8(x, y));
    else if constexpr (std::is_same_v<T, int16_t>) return fromNat<V>(_mm256_adds_epi16(x, y));
    else return fromNat<V>(_mm256_adds_epu16(x, y));
  } else {
    if constexpr (std::is_same_v<T, int8_t>) return fromNat<V>(_mm_adds_epi8(x, y));
    else if constexpr (std::is_same_v<T, uint8_t>) return fromNat<V>(_mm_adds_epu8(x, y));
    else if constexpr (std::is_same_v<T, int16_t>) return fromNat<V>(_mm_adds_epi16(x, y));
    else return fromNat<V>(_mm_adds_epu16(x, y));
  }
}
template <class V>
WYQ_SIMD_INLINE V subSat(V a, V b) {
  using T = typename Lanes<V>::T;
  static_assert(sizeof(T) <= 2, "saturating subtract of 8- and 16-bit lanes");
  const auto x = nat(a), y = nat(b);
  if constexpr (sizeof(V) == 32) {
    if constexpr (std::is_same_v<T, int8_t>) return fromNat<V>(_mm256_subs_epi8(x, y));
    else if constexpr (std::is_same_v<T, uint8_t>) return fromNat<V>(_mm256_subs_epu8(x, y));
    else if constexpr (std::is_same_v<T, int16_t>) return fromNat<V>(_mm256_subs_epi16(x, y));
    else return fromNat<V>(_mm256_subs_epu16(x, y));
  } else {
    if constexpr (std::is_same_v<T, int8_t>) return fromNat<V>(_mm_subs_epi8(x, y));
    else if constexpr (std::is_same_v<T, uint8_t>) return fromNat<V>(_mm_subs_epu8(x, y));
    else if constexpr (std::is_same_v<T, int16_t>) return fromNat<V>(_mm_subs_epi16(x, y));
    else return fromNat<V>(_mm_subs_epu16(x, y));
  }
}
WYQ_SIMD_LIFT(addSat)
WYQ_SIMD_LIFT(subSat)

// The high 16 bits of the 32-bit products of signed 16-bit lanes.
template <class V>
WYQ_SIMD_INLINE V mulHigh(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int16_t>, "PMULHW");
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_mulhi_epi16(nat(a), nat(b)));
  else return fromNat<V>(_mm_mulhi_epi16(nat(a), nat(b)));
}

// Narrowing with saturation, lanes in order: a's lanes then b's, each to half its width (int32 to int16 or
// uint16, int16 to int8 or uint8; the target lane type picks the instruction). The 256-bit instructions
// pack within 128-bit halves; the result is put back in lane order here. Unsigned 32-to-16 packing needs
// SSE4.1; the SSSE3 builds compose it from the signed one.
template <class To, class V>
WYQ_SIMD_INLINE Vec<To, sizeof(V)> packSat(V a, V b) {
  using T = typename Lanes<V>::T;
  using R = Vec<To, sizeof(V)>;
  static_assert(sizeof(To) * 2 == sizeof(T) && std::is_signed_v<T>, "signed lanes to half their width");
  const auto x = nat(a), y = nat(b);
  if constexpr (sizeof(V) == 32) {
    __m256i p;
    if constexpr (sizeof(T) == 4 && std::is_signed_v<To>) p = _mm256_packs_epi32(x, y);
    else if constexpr (sizeof(T) == 4) p = _mm256_packus_epi32(x, y);
    else if constexpr (std::is_signed_v<To>) p = _mm256_packs_epi16(x, y);
    else p = _mm256_packus_epi16(x, y);
    return fromNat<R>(_mm256_permute4x64_epi64(p, 0xD8));
  } else {
    if constexpr (sizeof(T) == 4 && std::is_signed_v<To>) {
      return fromNat<R>(_mm_packs_epi32(x, y));
    } else if constexpr (sizeof(T) == 4) {
#if defined(__SSE4_1__)
      return fromNat<R>(_mm_packus_epi32(x, y));
#else
      // Clamp to [0, 65535], bias into the signed range, pack, unbias.
      const V lo = a < 0 ? V{} : a, hi = b < 0 ? V{} : b;
      const V top = splat<V>(65535);
      const V ca = (lo > top ? top : lo) - 32768, cb = (hi > top ? top : hi) - 32768;
      return fromNat<R>(_mm_xor_si128(_mm_packs_epi32(nat(ca), nat(cb)), _mm_set1_epi16(-32768)));
#endif
    } else if constexpr (std::is_signed_v<To>) {
      return fromNat<R>(_mm_packs_epi16(x, y));
    } else {
      return fromNat<R>(_mm_packus_epi16(x, y));
    }
  }
}

// Widening of integer lanes: the low and high halves of v (in lane order) to lanes of twice the width,
// sign- or zero-extended by the lane type. The 256-bit forms cross the 128-bit halves.
template <class Wide, class V>
WYQ_SIMD_INLINE Wide widenLo(V v) {
  using T = typename Lanes<V>::T;
  using E = typename Lanes<Wide>::T;
  static_assert(sizeof(E) == 2 * sizeof(T) && sizeof(Wide) == sizeof(V), "lanes to twice their width");
  constexpr int n = Lanes<V>::kN;
  if constexpr (sizeof(V) == 32) {
    const __m128i lo = _mm256_castsi256_si128(nat(v));
    if constexpr (sizeof(T) == 1) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi8_epi16(lo) : _mm256_cvtepu8_epi16(lo));
    else if constexpr (sizeof(T) == 2) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi16_epi32(lo) : _mm256_cvtepu16_epi32(lo));
    else return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi32_epi64(lo) : _mm256_cvtepu32_epi64(lo));
  } else {
    Wide r;
    for (int i = 0; i < n / 2; ++i) r[i] = static_cast<E>(v[i]);
    return r;
  }
}
template <class Wide, class V>
WYQ_SIMD_INLINE Wide widenHi(V v) {
  using T = typename Lanes<V>::T;
  using E = typename Lanes<Wide>::T;
  static_assert(sizeof(E) == 2 * sizeof(T) && sizeof(Wide) == sizeof(V), "lanes to twice their width");
  constexpr int n = Lanes<V>::kN;
  if constexpr (sizeof(V) == 32) {
    const __m128i hi = _mm256_extracti128_si256(nat(v), 1);
    if constexpr (sizeof(T) == 1) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi8_epi16(hi) : _mm256_cvtepu8_epi16(hi));
    else if constexpr (sizeof(T) == 2) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi16_epi32(hi) : _mm256_cvtepu16_epi32(hi));
    else return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi32_epi64(hi) : _mm256_cvtepu32_epi64(hi));
  } else {
    Wide r;
    for (int i = 0; i < n / 2; ++i) r[i] = static_cast<E>(v[n / 2 + i]);
    return r;
  }
}

// ---- byte shuffles -------------------------------------------------------------------------------------

// The same 16-byte shuffle (PSHUFB: index bytes 0-15, a set top bit gives zero) in each 128-bit half.
template <class V>
WYQ_SIMD_INLINE V shuffleBytes(V v, const uint8_t (&m)[16]) {
  const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_shuffle_epi8(nat(v), _mm256_broadcastsi128_si256(t)));
  else return fromNat<V>(_mm_shuffle_epi8(nat(v), t));
}

// Byte-shuffle table that reverses the order of E-byte elements within 16 bytes (E = 1, 2, 4, 8, 16).
template <size_t E>
struct ReverseTable {
  uint8_t m[16];
  constexpr ReverseTable() : m() {
    for (size_t k = 0; k < 16; ++k) m[k] = static_cast<uint8_t>((15 - k) / E * E + k % E);
  }
};
template <size_t E>
constexpr ReverseTable<E> kReverseTable{};

// The bytes of v with the order of their E-byte elements reversed over the whole register.
template <size_t E, class V>
WYQ_SIMD_INLINE V reverse(V v) {
  if constexpr (sizeof(V) == 32) {
    const __m256i x = nat(v);
    if constexpr (E == 16) return fromNat<V>(_mm256_permute4x64_epi64(x, 0x4E));
    else if constexpr (E == 8) return fromNat<V>(_mm256_permute4x64_epi64(x, 0x1B));
    else return fromNat<V>(_mm256_permute4x64_epi64(nat(shuffleBytes(v, kReverseTable<E>.m)), 0x4E));
  } else {
    const __m128i x = nat(v);
    if constexpr (E == 16) return v;
    else if constexpr (E == 8) return fromNat<V>(_mm_shuffle_epi32(x, 0x4E));
    else if constexpr (E == 4) return fromNat<V>(_mm_shuffle_epi32(x, 0x1B));
    else return shuffleBytes(v, kReverseTable<E>.m);
  }
}

// ---- checksum operations: byte sums, weighted byte sums, carry-less products, the CRC-32C instruction -----
// For the Adler-32 and CRC kernels of the compression library.

// The sums of absolute differences of a's and b's bytes over each group of eight (PSADBW): one sum (0 to
// 2040) per 64-bit lane; with b zero, the byte sums of each 8-byte group.
template <class V>
WYQ_SIMD_INLINE Vec<uint64_t, sizeof(V)> sumAbsDiff8(V a, V b) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  using R = Vec<uint64_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<R>(_mm256_sad_epu8(nat(a), nat(b)));
  else return fromNat<R>(_mm_sad_epu8(nat(a), nat(b)));
}
// Unsigned bytes of a times signed bytes of b, adjacent products added into signed 16-bit lanes with
// saturation (PMADDUBSW; the Adler-32 weights keep every pair inside the range).
template <class V>
WYQ_SIMD_INLINE Vec<int16_t, sizeof(V)> mulAddBytes(Vec<uint8_t, sizeof(V)> a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int8_t>, "signed byte weights");
  using R = Vec<int16_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<R>(_mm256_maddubs_epi16(nat(a), nat(b)));
  else return fromNat<R>(_mm_maddubs_epi16(nat(a), nat(b)));
}
// Signed 16-bit lanes multiplied, adjacent 32-bit products added (PMADDWD).
template <class V>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> mulAddPairs(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int16_t>, "signed 16-bit lanes");
  using R = Vec<int32_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<R>(_mm256_madd_epi16(nat(a), nat(b)));
  else return fromNat<R>(_mm_madd_epi16(nat(a), nat(b)));
}

// Carry-less multiplication (PCLMULQDQ) of one 64-bit lane of a by one of b, the 127-bit product in a
// 128-bit register: Sel bit 0 picks a's lane, bit 4 b's (0x00 low by low, 0x11 high by high). No build's
// flags include the instruction, so a caller is compiled for it with WYQ_SIMD_CLMUL and runs only where
// haveClmul() says the processor has it. The 16-byte form only: no build has the 256-bit instruction.
#define WYQ_SIMD_CLMUL __attribute__((target("pclmul")))
// Read from the processor model that the compiler's run-time records once when the image is loaded:
// asking the processor itself (CPUID) on every call costs microseconds under virtualisation.
WYQ_SIMD_INLINE bool haveClmul() { return __builtin_cpu_supports("pclmul"); }
template <int Sel, class V>
WYQ_SIMD_INLINE WYQ_SIMD_CLMUL V clmul(V a, V b) {
  static_assert(sizeof(V) == 16, "128-bit carry-less multiply");
  return fromNat<V>(_mm_clmulepi64_si128(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b), Sel));
}

#if defined(__SSE4_2__)
// One step of the CRC-32C instruction on a raw (uncomplemented, reflected) register: 1, 4 or 8 bytes, the
// first in the low byte. The 32-bit builds fold 8 bytes as two 4-byte steps.
constexpr bool kHasCrc32c = true;
WYQ_SIMD_INLINE uint32_t crc32cStep(uint32_t crc, uint8_t v) { return _mm_crc32_u8(crc, v); }
WYQ_SIMD_INLINE uint32_t crc32cStep(uint32_t crc, uint32_t v) { return _mm_crc32_u32(crc, v); }
WYQ_SIMD_INLINE uint32_t crc32cStep(uint32_t crc, uint64_t v) {
#if defined(__x86_64__)
  return static_cast<uint32_t>(_mm_crc32_u64(crc, v));
#else
  return _mm_crc32_u32(_mm_crc32_u32(crc, static_cast<uint32_t>(v)), static_cast<uint32_t>(v >> 32));
#endif
}
#else
constexpr bool kHasCrc32c = false;
#endif

#undef WYQ_SIMD_LIFT

}  // namespace simd
WYQ_NS_END

#endif
