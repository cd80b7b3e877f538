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

// The intrinsics: with GCC, the instruction sets the builds use (up to AVX2, FMA, F16C, BMI, LZCNT,
// POPCNT and carry-less multiplication) rather than the whole <immintrin.h>, whose AVX-512 and other
// headers cost every source about 0.6 s to read. Each header defines the same functions as it does under
// <immintrin.h>; the AVX ones refuse to be included alone unless its guard is defined, and the guard is
// taken back so that a later <immintrin.h> still reads the rest.
#if defined(__GNUC__) && !defined(__clang__) && !defined(_IMMINTRIN_H_INCLUDED)
#include <x86gprintrin.h>
#include <nmmintrin.h>
#include <wmmintrin.h>
#define _IMMINTRIN_H_INCLUDED
#include <avxintrin.h>
#include <avx2intrin.h>
#include <fmaintrin.h>
#include <f16cintrin.h>
#undef _IMMINTRIN_H_INCLUDED
#else
#include <immintrin.h>
#endif
#include <stddef.h>
#include <stdint.h>

#include <type_traits>
#include <utility>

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
// Whether the build has the gather instructions (AVX2); elsewhere a gather is one load per lane, and a
// kernel whose scalar loop does the same keeps that loop.
#if defined(__AVX2__)
constexpr bool kHasGather = true;
#else
constexpr bool kHasGather = false;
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

// x in every lane, bit for bit. Floating lanes are broadcast, never formed as 0 + x: that addition
// would turn -0 into +0 and quiet a signalling NaN.
template <class V>
WYQ_SIMD_INLINE V splat(typename Lanes<V>::T x) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_set1_ps(x));
  else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) return fromNat<V>(_mm256_set1_pd(x));
  else if constexpr (sizeof(V) == 16 && std::is_same_v<T, float>) return fromNat<V>(_mm_set1_ps(x));
  else if constexpr (sizeof(V) == 16 && std::is_same_v<T, double>) return fromNat<V>(_mm_set1_pd(x));
  else return V{} + x;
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
// Where a run of streamStore()s may start: the elements of elem bytes before the first Bytes-aligned
// address from p, at most n; all n where p is not element-aligned (no aligned run starts inside an
// element there).
template <size_t Bytes>
WYQ_SIMD_INLINE size_t streamHead(const void* p, size_t elem, size_t n) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  if (at % elem) return n;
  const size_t h = (Bytes - at % Bytes) % Bytes / elem;
  return h < n ? h : n;
}
// Starts the loop that follows on a 64-byte boundary (the padding runs once, before the loop). For a short
// loop whose time moves with where its head falls, from build to build as unrelated code changes: the
// compiler aligns a loop entered by falling through only now and then.
WYQ_SIMD_INLINE void loopOnLine() { asm volatile(".p2align 6"); }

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
  ((more = unfused(more)), ...);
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

// Lifts a register operation of one vector type to packs, register by register: one overload per arity,
// every operand a pack of the same type, so each is more specialised than the register template it lifts.
// The register form of a lifted operation whose signature reads Lanes<V> is declared
// `template <class V, IfRegister<V> = 0>`: without that, deducing V as a pack while GCC orders the
// overloads instantiates Lanes of a pack, a hard error.
template <class V>
constexpr bool kIsPack = false;
template <class V, int K>
constexpr bool kIsPack<Pack<V, K>> = true;
template <class V>
using IfRegister = std::enable_if_t<!kIsPack<V>, int>;
#define WYQ_SIMD_LIFT(fn)                                                                         \
  template <class V, int K>                                                                       \
  WYQ_SIMD_INLINE auto fn(const Pack<V, K>& a) {                                                  \
    Pack<decltype(fn(a.v[0])), K> r;                                                              \
    for (int k = 0; k < K; ++k) r.v[k] = fn(a.v[k]);                                              \
    return r;                                                                                     \
  }                                                                                               \
  template <class V, int K>                                                                       \
  WYQ_SIMD_INLINE auto fn(const Pack<V, K>& a, const Pack<V, K>& b) {                             \
    Pack<decltype(fn(a.v[0], b.v[0])), K> r;                                                      \
    for (int k = 0; k < K; ++k) r.v[k] = fn(a.v[k], b.v[k]);                                      \
    return r;                                                                                     \
  }                                                                                               \
  template <class V, int K>                                                                       \
  WYQ_SIMD_INLINE auto fn(const Pack<V, K>& a, const Pack<V, K>& b, const Pack<V, K>& c) {        \
    Pack<decltype(fn(a.v[0], b.v[0], c.v[0])), K> r;                                              \
    for (int k = 0; k < K; ++k) r.v[k] = fn(a.v[k], b.v[k], c.v[k]);                              \
    return r;                                                                                     \
  }

// ---- selects, signs, lane masks ------------------------------------------------------------------------

// m ? a : b per lane, m a comparison result (all ones or zero per lane). BLENDV reads only the sign bit
// of each lane (PBLENDVB: of each byte), the SSE2 form all of it: the same for comparison results.
template <class M, class V>
WYQ_SIMD_INLINE V select(M m, V a, V b) {
  static_assert(sizeof(M) == sizeof(V), "mask and value of one width");
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) {
    return fromNat<V>(_mm256_blendv_ps(nat(b), nat(a), reinterpret_cast<__m256>(m)));
  } else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) {
    return fromNat<V>(_mm256_blendv_pd(nat(b), nat(a), reinterpret_cast<__m256d>(m)));
#if defined(__AVX2__)
  } else if constexpr (sizeof(V) == 32 && std::is_integral_v<T>) {
    return fromNat<V>(_mm256_blendv_epi8(nat(b), nat(a), reinterpret_cast<__m256i>(m)));
#endif
#if defined(__SSE4_1__)
  } else if constexpr (sizeof(V) == 16 && std::is_integral_v<T>) {
    return fromNat<V>(_mm_blendv_epi8(nat(b), nat(a), reinterpret_cast<__m128i>(m)));
#endif
  } else if constexpr (sizeof(V) == 16) {
    // AND, AND-NOT and OR as instructions: GCC turns the operator form into a chain of three dependent
    // steps (XOR, AND, XOR).
    if constexpr (std::is_same_v<T, float>) {
      const __m128 k = reinterpret_cast<__m128>(m);
      return fromNat<V>(_mm_or_ps(_mm_and_ps(k, nat(a)), _mm_andnot_ps(k, nat(b))));
    } else if constexpr (std::is_same_v<T, double>) {
      const __m128d k = reinterpret_cast<__m128d>(m);
      return fromNat<V>(_mm_or_pd(_mm_and_pd(k, nat(a)), _mm_andnot_pd(k, nat(b))));
    } else {
      const __m128i k = reinterpret_cast<__m128i>(m);
      return fromNat<V>(_mm_or_si128(_mm_and_si128(k, nat(a)), _mm_andnot_si128(k, nat(b))));
    }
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
template <class V, IfRegister<V> = 0>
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
template <class V, IfRegister<V> = 0>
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
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V absBits(V a) {
  using U = typename Lanes<V>::U;
  return reinterpret_cast<V>(reinterpret_cast<U>(a) & ~kSignBit<V>);
}
template <class V, IfRegister<V> = 0>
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
// NaNs included. So maxOf(x, y) and minOf(y, x) are big and small chosen by x > y, NaNs and all (equal
// lanes, +0 and -0 among them, give y and x).
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V maxOf(V a, V b) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_max_ps(nat(a), nat(b)));
  else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) return fromNat<V>(_mm256_max_pd(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_max_ps(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, double>) return fromNat<V>(_mm_max_pd(nat(a), nat(b)));
  else return a > b ? a : b;
}
template <class V, IfRegister<V> = 0>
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
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V rcpEstimate(V x) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_rcp_ps(nat(x)));
  else return fromNat<V>(_mm_rcp_ps(nat(x)));
}
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V rsqrtEstimate(V x) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_rsqrt_ps(nat(x)));
  else return fromNat<V>(_mm_rsqrt_ps(nat(x)));
}
// The single-precision estimate of 1/sqrt(S) for double lanes: S rounded to float, estimated, widened.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V rsqrtEstimateViaFloat(V S) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_cvtps_pd(_mm_rsqrt_ps(_mm256_cvtpd_ps(nat(S)))));
  else return fromNat<V>(_mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(nat(S)))));
}
// Correctly rounded square root per lane.
template <class V, IfRegister<V> = 0>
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
template <class V, IfRegister<V> = 0>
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
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> toInt32(V x) {
  using I = Vec<int32_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<I>(_mm256_cvtps_epi32(nat(x)));
  else return fromNat<I>(_mm_cvtps_epi32(nat(x)));
}
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> truncToInt32(V x) {
  using I = Vec<int32_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) return fromNat<I>(_mm256_cvttps_epi32(nat(x)));
  else return fromNat<I>(_mm_cvttps_epi32(nat(x)));
}
// Int32 lanes to float lanes (rounded in the current mode where a value has more than 24 bits).
template <class I, IfRegister<I> = 0>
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
template <class V, IfRegister<V> = 0>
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
template <class V, IfRegister<V> = 0>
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
      // Negative lanes to 0, biased into the signed range, packed with signed saturation, unbiased: a lane
      // of 65535 or more saturates to 32767 and comes back as 65535, so no upper clamp is needed.
      const __m128i bias = _mm_set1_epi32(32768);
      const __m128i ca = _mm_sub_epi32(_mm_andnot_si128(_mm_srai_epi32(x, 31), x), bias);
      const __m128i cb = _mm_sub_epi32(_mm_andnot_si128(_mm_srai_epi32(y, 31), y), bias);
      return fromNat<R>(_mm_xor_si128(_mm_packs_epi32(ca, cb), _mm_set1_epi16(-32768)));
#endif
    } else if constexpr (std::is_signed_v<To>) {
      return fromNat<R>(_mm_packs_epi16(x, y));
    } else {
      return fromNat<R>(_mm_packus_epi16(x, y));
    }
  }
}

// The low or high half of the 16-byte lanes T of x, zero- or sign-extended to twice the width: each lane
// interleaved with zero or with its sign mask (one unpack; GCC lowers a lane-by-lane form element by
// element).
template <class T>
WYQ_SIMD_INLINE __m128i unpackExtend16(__m128i x, bool high) {
  __m128i ext = _mm_setzero_si128();
  if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1) ext = _mm_cmpgt_epi8(ext, x);
    else if constexpr (sizeof(T) == 2) ext = _mm_srai_epi16(x, 15);
    else ext = _mm_srai_epi32(x, 31);
  }
  if constexpr (sizeof(T) == 1) return high ? _mm_unpackhi_epi8(x, ext) : _mm_unpacklo_epi8(x, ext);
  else if constexpr (sizeof(T) == 2) return high ? _mm_unpackhi_epi16(x, ext) : _mm_unpacklo_epi16(x, ext);
  else return high ? _mm_unpackhi_epi32(x, ext) : _mm_unpacklo_epi32(x, ext);
}

// Widening of integer lanes: the low and high halves of v (in lane order) to lanes of twice the width,
// sign- or zero-extended by the lane type. The 256-bit forms cross the 128-bit halves.
template <class Wide, class V>
WYQ_SIMD_INLINE Wide widenLo(V v) {
  using T = typename Lanes<V>::T;
  using E = typename Lanes<Wide>::T;
  static_assert(sizeof(E) == 2 * sizeof(T) && sizeof(Wide) == sizeof(V), "lanes to twice their width");
  if constexpr (sizeof(V) == 32) {
    const __m128i lo = _mm256_castsi256_si128(nat(v));
    if constexpr (sizeof(T) == 1) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi8_epi16(lo) : _mm256_cvtepu8_epi16(lo));
    else if constexpr (sizeof(T) == 2) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi16_epi32(lo) : _mm256_cvtepu16_epi32(lo));
    else return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi32_epi64(lo) : _mm256_cvtepu32_epi64(lo));
  } else {
    return fromNat<Wide>(unpackExtend16<T>(nat(v), false));
  }
}
template <class Wide, class V>
WYQ_SIMD_INLINE Wide widenHi(V v) {
  using T = typename Lanes<V>::T;
  using E = typename Lanes<Wide>::T;
  static_assert(sizeof(E) == 2 * sizeof(T) && sizeof(Wide) == sizeof(V), "lanes to twice their width");
  if constexpr (sizeof(V) == 32) {
    const __m128i hi = _mm256_extracti128_si256(nat(v), 1);
    if constexpr (sizeof(T) == 1) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi8_epi16(hi) : _mm256_cvtepu8_epi16(hi));
    else if constexpr (sizeof(T) == 2) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi16_epi32(hi) : _mm256_cvtepu16_epi32(hi));
    else return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi32_epi64(hi) : _mm256_cvtepu32_epi64(hi));
  } else {
    return fromNat<Wide>(unpackExtend16<T>(nat(v), true));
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

// The AND of each run of three bytes of a, b, c read as one array x of 3 x lanes bytes: byte i of the
// result is x[3i] & x[3i + 1] & x[3i + 2] (one byte per pixel from the byte masks of three channels). Each
// 48-byte group (a 32-byte register holds two, a's and b's and c's halves in order) is ANDed with its copies
// moved down by one and two bytes, and every third byte gathered by three shuffles.
WYQ_SIMD_INLINE __m128i andTriples16(__m128i a, __m128i b, __m128i c) {
  const __m128i ya = _mm_and_si128(a, _mm_and_si128(_mm_alignr_epi8(b, a, 1), _mm_alignr_epi8(b, a, 2)));
  const __m128i yb = _mm_and_si128(b, _mm_and_si128(_mm_alignr_epi8(c, b, 1), _mm_alignr_epi8(c, b, 2)));
  const __m128i yc = _mm_and_si128(c, _mm_and_si128(_mm_srli_si128(c, 1), _mm_srli_si128(c, 2)));
  // Pixels 0-5 start in a (bytes 0 … 15), 6-10 in b (18 … 30), 11-15 in c (33 … 45).
  const __m128i ma = _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i mb = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
  const __m128i mc = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
  return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(ya, ma), _mm_shuffle_epi8(yb, mb)), _mm_shuffle_epi8(yc, mc));
}
template <class V>
WYQ_SIMD_INLINE V andTriples(V a, V b, V c) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  if constexpr (sizeof(V) == 32) {
    const __m256i x = nat(a), y = nat(b), z = nat(c);
    const __m128i lo = andTriples16(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1), _mm256_castsi256_si128(y));
    const __m128i hi = andTriples16(_mm256_extracti128_si256(y, 1), _mm256_castsi256_si128(z), _mm256_extracti128_si256(z, 1));
    return fromNat<V>(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1));
  } else {
    return fromNat<V>(andTriples16(nat(a), nat(b), nat(c)));
  }
}

// ---- moves, interleaving and conversions of the data-movement and conversion kernels -------------------
// Everything in this block that moves data moves bit patterns only (integer registers, bit-exact shuffles
// and plain loads and stores), so NaN payloads and signs of zero survive and no floating value meets an
// arithmetic unit.

// The width of plain moves: AVX's 256-bit loads, stores and broadcasts carry any bits (only integer
// arithmetic on them needs AVX2), so the byte-copy and fill kernels move kMoveBytes at a time.
constexpr int kMoveBytes = kFloatBytes;
typedef Vec<uint8_t, kMoveBytes> VMove;

// One register to a register-aligned address.
template <class V>
WYQ_SIMD_INLINE void storeAligned(void* p, V v) {
  if constexpr (sizeof(V) == 32) _mm256_store_si256(static_cast<__m256i*>(p), reinterpret_cast<__m256i>(v));
  else _mm_store_si128(static_cast<__m128i*>(p), reinterpret_cast<__m128i>(v));
}

// The 16 bytes of x in each 128-bit half of a V.
template <class V, class X>
WYQ_SIMD_INLINE V broadcast16(X x) {
  static_assert(sizeof(X) == 16, "a 16-byte block");
  const __m128i b = reinterpret_cast<__m128i>(x);
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_insertf128_si256(_mm256_castsi128_si256(b), b, 1));
  else return fromNat<V>(b);
}

// The lanes of a and b interleaved, a's first, within each 128-bit block (the unpack instructions): from
// the low half of every block (interleaveLo) or the high half (interleaveHi). In a 32-byte register the
// result is in block order, not lane order; packSatBlocks puts lanes widened this way back in order.
template <bool High, class V>
WYQ_SIMD_INLINE V interleaveHalf(V a, V b) {
  using T = typename Lanes<V>::T;
  static_assert(std::is_integral_v<T>, "integer lanes");
  const auto x = nat(a), y = nat(b);
  if constexpr (sizeof(V) == 32) {
    if constexpr (sizeof(T) == 1) return fromNat<V>(High ? _mm256_unpackhi_epi8(x, y) : _mm256_unpacklo_epi8(x, y));
    else if constexpr (sizeof(T) == 2) return fromNat<V>(High ? _mm256_unpackhi_epi16(x, y) : _mm256_unpacklo_epi16(x, y));
    else if constexpr (sizeof(T) == 4) return fromNat<V>(High ? _mm256_unpackhi_epi32(x, y) : _mm256_unpacklo_epi32(x, y));
    else return fromNat<V>(High ? _mm256_unpackhi_epi64(x, y) : _mm256_unpacklo_epi64(x, y));
  } else {
    if constexpr (sizeof(T) == 1) return fromNat<V>(High ? _mm_unpackhi_epi8(x, y) : _mm_unpacklo_epi8(x, y));
    else if constexpr (sizeof(T) == 2) return fromNat<V>(High ? _mm_unpackhi_epi16(x, y) : _mm_unpacklo_epi16(x, y));
    else if constexpr (sizeof(T) == 4) return fromNat<V>(High ? _mm_unpackhi_epi32(x, y) : _mm_unpacklo_epi32(x, y));
    else return fromNat<V>(High ? _mm_unpackhi_epi64(x, y) : _mm_unpacklo_epi64(x, y));
  }
}
template <class V>
WYQ_SIMD_INLINE V interleaveLo(V a, V b) {
  return interleaveHalf<false>(a, b);
}
template <class V>
WYQ_SIMD_INLINE V interleaveHi(V a, V b) {
  return interleaveHalf<true>(a, b);
}

// Interleaving of integer lanes in order: zipLo gives a0 b0 a1 b1 ... from the low halves of a and b,
// zipHi the same from their high halves. The 256-bit unpacks work within 128-bit halves; the halves are
// put back in lane order here.
template <class V>
WYQ_SIMD_INLINE V zipHalf(V a, V b, bool high) {
  static_assert(std::is_integral_v<typename Lanes<V>::T>, "integer lanes");
  if constexpr (sizeof(V) == 32) {
    const __m256i l = nat(interleaveHalf<false>(a, b)), h = nat(interleaveHalf<true>(a, b));
    return fromNat<V>(high ? _mm256_permute2x128_si256(l, h, 0x31) : _mm256_permute2x128_si256(l, h, 0x20));
  } else {
    return high ? interleaveHalf<true>(a, b) : interleaveHalf<false>(a, b);
  }
}
template <class V>
WYQ_SIMD_INLINE V zipLo(V a, V b) { return zipHalf(a, b, false); }
template <class V>
WYQ_SIMD_INLINE V zipHi(V a, V b) { return zipHalf(a, b, true); }

// The inverse of zipping, for 16-, 32- and 64-bit integer lanes: evenLanes gives lanes 0, 2, 4, ... of a
// then those of b, oddLanes lanes 1, 3, 5, ... (16-bit lanes: each 32-bit word's half sign-extended, then
// the signed pack, exact for every pattern).
template <class V>
WYQ_SIMD_INLINE V pickLanes(V a, V b, bool odd) {
  constexpr size_t e = sizeof(typename Lanes<V>::T);
  static_assert(e == 2 || e == 4 || e == 8, "16-, 32- and 64-bit lanes");
  if constexpr (sizeof(V) == 32) {
    const __m256i x = reinterpret_cast<__m256i>(a), y = reinterpret_cast<__m256i>(b);
    __m256i r;
    if constexpr (e == 2) {
      const __m256i hx = odd ? _mm256_srai_epi32(x, 16) : _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
      const __m256i hy = odd ? _mm256_srai_epi32(y, 16) : _mm256_srai_epi32(_mm256_slli_epi32(y, 16), 16);
      r = _mm256_packs_epi32(hx, hy);
    } else if constexpr (e == 4) {
      r = _mm256_castps_si256(odd ? _mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0xDD)
                                  : _mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0x88));
    } else {
      r = odd ? _mm256_unpackhi_epi64(x, y) : _mm256_unpacklo_epi64(x, y);
    }
    return fromNat<V>(_mm256_permute4x64_epi64(r, 0xD8));
  } else {
    const __m128i x = reinterpret_cast<__m128i>(a), y = reinterpret_cast<__m128i>(b);
    if constexpr (e == 2) {
      const __m128i hx = odd ? _mm_srai_epi32(x, 16) : _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
      const __m128i hy = odd ? _mm_srai_epi32(y, 16) : _mm_srai_epi32(_mm_slli_epi32(y, 16), 16);
      return fromNat<V>(_mm_packs_epi32(hx, hy));
    } else if constexpr (e == 4) {
      return fromNat<V>(_mm_castps_si128(odd ? _mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), 0xDD)
                                             : _mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), 0x88)));
    } else {
      return fromNat<V>(odd ? _mm_unpackhi_epi64(x, y) : _mm_unpacklo_epi64(x, y));
    }
  }
}
template <class V>
WYQ_SIMD_INLINE V evenLanes(V a, V b) { return pickLanes(a, b, false); }
template <class V>
WYQ_SIMD_INLINE V oddLanes(V a, V b) { return pickLanes(a, b, true); }

// Int32 lanes to 8-bit lanes with saturation, in order: a's lanes, then b's, c's and d's (To int8_t or
// uint8_t). One lane permutation puts the 256-bit packs back in order.
template <class To, class V>
WYQ_SIMD_INLINE Vec<To, sizeof(V)> packSat4(V a, V b, V c, V d) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int32_t> && sizeof(To) == 1, "int32 lanes to bytes");
  using R = Vec<To, sizeof(V)>;
  if constexpr (sizeof(V) == 32) {
    const __m256i ab = _mm256_packs_epi32(nat(a), nat(b)), cd = _mm256_packs_epi32(nat(c), nat(d));
    const __m256i p = std::is_signed_v<To> ? _mm256_packs_epi16(ab, cd) : _mm256_packus_epi16(ab, cd);
    return fromNat<R>(_mm256_permutevar8x32_epi32(p, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  } else {
    const __m128i ab = _mm_packs_epi32(nat(a), nat(b)), cd = _mm_packs_epi32(nat(c), nat(d));
    return fromNat<R>(std::is_signed_v<To> ? _mm_packs_epi16(ab, cd) : _mm_packus_epi16(ab, cd));
  }
}

// Double lanes to int32, two registers' worth at once: lo's lanes then hi's, rounded in the current MXCSR
// mode or truncated; out of range or NaN gives 0x80000000.
template <class W>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(W)> toInt32(W lo, W hi) {
  using I = Vec<int32_t, sizeof(W)>;
  if constexpr (sizeof(W) == 32) return fromNat<I>(_mm256_set_m128i(_mm256_cvtpd_epi32(nat(hi)), _mm256_cvtpd_epi32(nat(lo))));
  else return fromNat<I>(_mm_unpacklo_epi64(_mm_cvtpd_epi32(nat(lo)), _mm_cvtpd_epi32(nat(hi))));
}
template <class W>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(W)> truncToInt32(W lo, W hi) {
  using I = Vec<int32_t, sizeof(W)>;
  if constexpr (sizeof(W) == 32) return fromNat<I>(_mm256_set_m128i(_mm256_cvttpd_epi32(nat(hi)), _mm256_cvttpd_epi32(nat(lo))));
  else return fromNat<I>(_mm_unpacklo_epi64(_mm_cvttpd_epi32(nat(lo)), _mm_cvttpd_epi32(nat(hi))));
}
// The double lanes of one register truncated to int32, in the first lanes of a 16-byte vector (the others
// zero in the 16-byte form), and those first lanes back to doubles (exact).
template <class W>
WYQ_SIMD_INLINE Vec<int32_t, 16> truncToInt32Low(W x) {
  static_assert(std::is_same_v<typename Lanes<W>::T, double>, "double lanes");
  if constexpr (sizeof(W) == 32) return fromNat<Vec<int32_t, 16>>(_mm256_cvttpd_epi32(nat(x)));
  else return fromNat<Vec<int32_t, 16>>(_mm_cvttpd_epi32(nat(x)));
}
template <class W>
WYQ_SIMD_INLINE W toDoubleLow(Vec<int32_t, 16> x) {
  if constexpr (sizeof(W) == 32) return fromNat<W>(_mm256_cvtepi32_pd(nat(x)));
  else return fromNat<W>(_mm_cvtepi32_pd(nat(x)));
}
// The first Lanes<Wide>::kN lanes of a 16-byte vector, sign- or zero-extended (by the lane type) to
// lanes of twice the width: the low half of v for a 16-byte Wide, all of v for a 32-byte one.
template <class Wide, class V>
WYQ_SIMD_INLINE Wide extendLow(V v) {
  using T = typename Lanes<V>::T;
  static_assert(sizeof(V) == 16 && sizeof(typename Lanes<Wide>::T) == 2 * sizeof(T), "16 bytes to twice the lane width");
  if constexpr (sizeof(Wide) == 16) {
    return widenLo<Wide>(v);
  } else {
    const __m128i x = reinterpret_cast<__m128i>(v);
    if constexpr (sizeof(T) == 1) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi8_epi16(x) : _mm256_cvtepu8_epi16(x));
    else if constexpr (sizeof(T) == 2) return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi16_epi32(x) : _mm256_cvtepu16_epi32(x));
    else return fromNat<Wide>(std::is_signed_v<T> ? _mm256_cvtepi32_epi64(x) : _mm256_cvtepu32_epi64(x));
  }
}

// Int64 lanes to doubles, each rounded once in the current MXCSR mode: hi * 2^32 + lo from the 32-bit
// halves, both terms exact doubles, their one addition the rounding. Only 0 sums to zero, and its low term
// (-2^31 + 2^31) is -0 when rounding toward -inf: a zero sum is cleared to +0. The 16-byte form
// of the 64-bit builds converts lane by lane: the scalar instruction rounds the same way and is quicker
// than two lanes.
template <class V>
WYQ_SIMD_INLINE Vec<double, sizeof(V)> toDouble(V x) {
  static_assert(std::is_same_v<typename Lanes<V>::T, int64_t>, "int64 lanes");
  using D = Vec<double, sizeof(V)>;
  if constexpr (sizeof(V) == 32) {
    const __m256i v = _mm256_permutevar8x32_epi32(nat(x), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const __m128i lo = _mm_xor_si128(_mm256_castsi256_si128(v), _mm_set1_epi32(INT32_MIN));
    const __m256d h = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(v, 1)), _mm256_set1_pd(0x1p32));
    const __m256d l = _mm256_add_pd(_mm256_cvtepi32_pd(lo), _mm256_set1_pd(0x1p31));
    const __m256d r = _mm256_add_pd(h, l);
    return fromNat<D>(_mm256_andnot_pd(_mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_EQ_OQ), r));
  } else if constexpr (sizeof(void*) == 8) {
    return D{static_cast<double>(x[0]), static_cast<double>(x[1])};
  } else {
    const __m128i v = nat(x);  // lo0 hi0 lo1 hi1
    const __m128i lo = _mm_xor_si128(_mm_shuffle_epi32(v, 0x08), _mm_set1_epi32(INT32_MIN));
    const __m128i hi = _mm_shuffle_epi32(v, 0x0D);
    const __m128d h = _mm_mul_pd(_mm_cvtepi32_pd(hi), _mm_set1_pd(0x1p32));
    const __m128d l = _mm_add_pd(_mm_cvtepi32_pd(lo), _mm_set1_pd(0x1p31));
    const __m128d r = _mm_add_pd(h, l);
    return fromNat<D>(_mm_andnot_pd(_mm_cmpeq_pd(r, _mm_setzero_pd()), r));
  }
}

// Scalar conversions and operations with the instructions' rules (a C++ cast truncates, and the library's
// sqrt may set errno): rounded in the current MXCSR mode, or truncated; out of range or NaN gives the
// integer indefinite (the lowest value). The 64-bit integer forms exist in the 64-bit builds only.
WYQ_SIMD_INLINE int32_t toInt32(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }
#if defined(__x86_64__)
WYQ_SIMD_INLINE int64_t toInt64(double x) { return _mm_cvtsd_si64(_mm_set_sd(x)); }
WYQ_SIMD_INLINE int64_t truncToInt64(double x) { return _mm_cvttsd_si64(_mm_set_sd(x)); }
#endif
WYQ_SIMD_INLINE double sqrtOf(double x) {
  const __m128d v = _mm_set_sd(x);
  return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
}
WYQ_SIMD_INLINE float sqrtOf(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }
// The estimate of 1/x for one float (RCPSS: the value RCPPS gives in a lane).
WYQ_SIMD_INLINE float rcpEstimate(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

// Packed 24-bit samples (3 bytes each, least significant first). spread24 places sample j of p in the top
// three bytes of 32-bit lane j (the low byte zero); it reads 16 bytes at p + 12h for each 128-bit half h,
// i.e. 4 bytes past the samples it takes, so a caller keeps two samples of reach. pack24 stores the low
// three bytes of every lane, exactly 3 * lanes bytes.
template <class V>
WYQ_SIMD_INLINE V spread24(const void* p) {
  static_assert(sizeof(typename Lanes<V>::T) == 4, "32-bit lanes");
  static constexpr uint8_t m[16] = {0x80, 0, 1, 2, 0x80, 3, 4, 5, 0x80, 6, 7, 8, 0x80, 9, 10, 11};
  const auto* b = static_cast<const uint8_t*>(p);
  if constexpr (sizeof(V) == 32) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 12));
    return shuffleBytes(fromNat<V>(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1)), m);
  } else {
    return shuffleBytes(load<V>(b), m);
  }
}
template <class V>
WYQ_SIMD_INLINE void pack24(void* p, V v) {
  static_assert(sizeof(typename Lanes<V>::T) == 4, "32-bit lanes");
  static constexpr uint8_t m[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80};
  auto* b = static_cast<uint8_t*>(p);
  const V s = shuffleBytes(v, m);
  const auto store12 = [](uint8_t* q, __m128i x) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(q), x);
    const int32_t w = _mm_cvtsi128_si32(_mm_srli_si128(x, 8));
    __builtin_memcpy(q + 8, &w, 4);
  };
  if constexpr (sizeof(V) == 32) {
    // The low half's 16 bytes first; the high half's 12 then overwrite its 4 zero bytes.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm256_castsi256_si128(nat(s)));
    store12(b + 12, _mm256_extracti128_si256(nat(s), 1));
  } else {
    store12(b, nat(s));
  }
}

// ---- 128-bit halves from separate addresses --------------------------------------------------------------

// Byte-permutation kernels (channel layouts, masks, planes) work on 16-byte blocks with in-lane shuffles.
// A 32-byte register then carries two independent blocks, one per 128-bit half: its low half from (or to)
// lo and its high half from (or to) hi, so that one shuffle table serves both and no lane crossing is
// needed. A 16-byte register uses lo only. Any addresses; the streaming form needs each used address
// 16-byte aligned and a streamFence() after the run.
template <class V>
WYQ_SIMD_INLINE V loadHalves(const void* lo, const void* hi) {
  if constexpr (sizeof(V) == 32) {
    const __m128i l = _mm_loadu_si128(static_cast<const __m128i*>(lo));
    const __m128i h = _mm_loadu_si128(static_cast<const __m128i*>(hi));
    return fromNat<V>(_mm256_insertf128_si256(_mm256_castsi128_si256(l), h, 1));
  } else {
    (void)hi;
    return load<V>(lo);
  }
}
template <class V>
WYQ_SIMD_INLINE void storeHalves(void* lo, void* hi, V v) {
  if constexpr (sizeof(V) == 32) {
    const __m256i x = reinterpret_cast<__m256i>(v);
    _mm_storeu_si128(static_cast<__m128i*>(lo), _mm256_castsi256_si128(x));
    _mm_storeu_si128(static_cast<__m128i*>(hi), _mm256_extractf128_si256(x, 1));
  } else {
    (void)hi;
    store(lo, v);
  }
}
template <class V>
WYQ_SIMD_INLINE void streamHalves(void* lo, void* hi, V v) {
  if constexpr (sizeof(V) == 32) {
    const __m256i x = reinterpret_cast<__m256i>(v);
    _mm_stream_si128(static_cast<__m128i*>(lo), _mm256_castsi256_si128(x));
    _mm_stream_si128(static_cast<__m128i*>(hi), _mm256_extractf128_si256(x, 1));
  } else {
    (void)hi;
    _mm_stream_si128(static_cast<__m128i*>(lo), reinterpret_cast<__m128i>(v));
  }
}

// ---- byte tables, byte interleaving, widening loads (string kernels) -----------------------------------

// The 16 bytes at p in each 128-bit half of V: a table for lookupBytes.
template <class V>
WYQ_SIMD_INLINE V loadTable16(const void* p) {
  return broadcast16<V>(load<Vec<uint8_t, 16>>(p));
}
// Byte j of the result is byte (idx_j AND 15) of the table's 128-bit half that holds byte j, or 0 where
// idx_j has its top bit set (PSHUFB with the table in a register; bits 4 to 6 of an index are ignored).
template <class V>
WYQ_SIMD_INLINE V lookupBytes(V table, V idx) {
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_shuffle_epi8(nat(table), nat(idx)));
  else return fromNat<V>(_mm_shuffle_epi8(nat(table), nat(idx)));
}

// Lane idx_j (0 … lanes - 1) of table in lane j, for 32-bit lanes, across the whole register (VPERMD in
// 32 bytes, which needs AVX2; in 16 bytes a byte shuffle of the four lanes).
template <class V, class I>
WYQ_SIMD_INLINE V permuteLanes(V table, I idx) {
  static_assert(sizeof(typename Lanes<V>::T) == 4 && sizeof(I) == sizeof(V) &&
                    std::is_same_v<typename Lanes<I>::T, int32_t>, "32-bit lanes, int32 indices");
  if constexpr (sizeof(V) == 32) {
#if defined(__AVX2__)
    return fromNat<V>(_mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(table), nat(idx)));
#else
    static_assert(sizeof(V) != 32, "32-byte lane permutation needs AVX2");
#endif
  } else {
    I m = idx << 2;  // byte 4k + q of lane k: 4 idx_k + q
    m = m | (m << 8);
    m = (m | (m << 16)) + 0x03020100;
    using B = Vec<uint8_t, 16>;
    return reinterpret_cast<V>(lookupBytes(reinterpret_cast<B>(table), reinterpret_cast<B>(m)));
  }
}

// ---- string comparison instructions (SSE4.2 builds) ------------------------------------------------

// Whether the build has the SSE4.2 string-comparison instructions (PCMPESTRM and its kin).
#if defined(__SSE4_2__)
constexpr bool kHasStringCompare = true;
#else
constexpr bool kHasStringCompare = false;
#endif
// All ones in byte j where byte j of x equals any of the first n bytes of set (1 <= n <= 16; the other
// bytes of set are ignored): PCMPESTRM in its equal-any, unit-mask form. Only builds with
// kHasStringCompare may call it.
template <class V>
WYQ_SIMD_INLINE Vec<int8_t, 16> equalsAnyOf(V set, int n, V x) {
  static_assert(sizeof(V) == 16, "the string instructions take 16-byte registers");
  if constexpr (kHasStringCompare) {
    return fromNat<Vec<int8_t, 16>>(
        _mm_cmpestrm(nat(set), n, nat(x), 16, _SIDD_UBYTE_OPS | _SIDD_CMP_EQUAL_ANY | _SIDD_UNIT_MASK));
  } else {
    static_assert(kHasStringCompare || sizeof(V) == 0, "equalsAnyOf needs the SSE4.2 string instructions");
    return Vec<int8_t, 16>{};
  }
}

// ---- complex elements, table lookups, the scalar estimate ----------------------------------------------
// For kernels on interleaved complex data (re0, im0, re1, im1, ...) and table-seeded iterations.

// The real and imaginary parts of one register's complex elements from p (any address), each in element
// order. The 32-byte forms load their 128-bit halves crosswise ([c0|c2], [c1|c3] for doubles;
// [c0 c1|c4 c5], [c2 c3|c6 c7] for floats), so that one in-lane unpack or shuffle per part separates
// them and no lane-crossing permute is needed.
template <class T, class V>
WYQ_SIMD_INLINE void deinterleave(const T* p, V& re, V& im) {
  static_assert(std::is_same_v<T, typename Lanes<V>::T> && std::is_floating_point_v<T>, "float or double parts");
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) {
    const __m256d a = _mm256_loadu2_m128d(p + 4, p), b = _mm256_loadu2_m128d(p + 6, p + 2);
    re = fromNat<V>(_mm256_unpacklo_pd(a, b));
    im = fromNat<V>(_mm256_unpackhi_pd(a, b));
  } else if constexpr (sizeof(V) == 32) {
    const __m256 a = _mm256_loadu2_m128(p + 8, p), b = _mm256_loadu2_m128(p + 12, p + 4);
    re = fromNat<V>(_mm256_shuffle_ps(a, b, 0x88));
    im = fromNat<V>(_mm256_shuffle_ps(a, b, 0xDD));
  } else if constexpr (std::is_same_v<T, double>) {
    const __m128d a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
    re = fromNat<V>(_mm_unpacklo_pd(a, b));
    im = fromNat<V>(_mm_unpackhi_pd(a, b));
  } else {
    const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
    re = fromNat<V>(_mm_shuffle_ps(a, b, 0x88));
    im = fromNat<V>(_mm_shuffle_ps(a, b, 0xDD));
  }
}
// A pack's parts: register k from the elements k * kN onwards.
template <class T, class V, int K>
WYQ_SIMD_INLINE void deinterleave(const T* p, Pack<V, K>& re, Pack<V, K>& im) {
  for (int k = 0; k < K; ++k) deinterleave(p + 2 * k * Lanes<V>::kN, re.v[k], im.v[k]);
}

// Groups of G consecutive float lanes (G = 1, 2 or 4) taken alternately from 2 * kN floats at p (any
// address): even gets groups 0, 2, 4, ... and odd groups 1, 3, 5, ..., each in order (the pairs of
// neighbouring pixels of one-, two- and four-channel rows). Moves bits only.
template <int G, class V>
WYQ_SIMD_INLINE void deinterleaveGroups(const float* p, V& even, V& odd) {
  static_assert(std::is_same_v<typename Lanes<V>::T, float> && (G == 1 || G == 2 || G == 4), "groups of 1, 2, 4 floats");
  if constexpr (G == 1) {
    deinterleave(p, even, odd);
  } else if constexpr (G == 2) {
    using D = Vec<double, sizeof(V)>;
    D e, o;
    deinterleave(reinterpret_cast<const double*>(p), e, o);
    even = as<V>(e), odd = as<V>(o);
  } else if constexpr (sizeof(V) == 16) {
    even = load<V>(p), odd = load<V>(p + 4);
  } else {
    const V x = load<V>(p), y = load<V>(p + 8);
    even = __builtin_shufflevector(x, y, 0, 1, 2, 3, 8, 9, 10, 11);
    odd = __builtin_shufflevector(x, y, 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

// table[index[j]] in lane j, for double lanes and 64-bit indices below 2^31. AVX2 has the gather
// instruction; the other forms load lane by lane (the 32-byte one of AVX as two 16-byte halves).
template <class I>
WYQ_SIMD_INLINE Vec<double, sizeof(I)> gather(const double* table, I index) {
  using E = typename Lanes<I>::T;
  static_assert(sizeof(E) == 8 && std::is_integral_v<E>, "64-bit indices");
  using W = Vec<double, sizeof(I)>;
  if constexpr (sizeof(I) == 32) {
#if defined(__AVX2__)
    return fromNat<W>(_mm256_i64gather_pd(table, nat(index), 8));
#else
    const Vec<double, 16> lo = gather(table, __builtin_shufflevector(index, index, 0, 1));
    const Vec<double, 16> hi = gather(table, __builtin_shufflevector(index, index, 2, 3));
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3);
#endif
  } else {
    const __m128i i = nat(index);
    const int i0 = _mm_cvtsi128_si32(i), i1 = _mm_cvtsi128_si32(_mm_unpackhi_epi64(i, i));
    return fromNat<W>(_mm_loadh_pd(_mm_load_sd(table + i0), table + i1));
  }
}
template <class I, int K>
WYQ_SIMD_INLINE Pack<Vec<double, sizeof(I)>, K> gather(const double* table, const Pack<I, K>& index) {
  Pack<Vec<double, sizeof(I)>, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = gather(table, index.v[k]);
  return r;
}

// ---- bit operations of floating lanes ------------------------------------------------------------------
// For kernels that mix bit masks into floating arithmetic (sign transfer, the shifter roundings).

// AND, OR and XOR of floating lanes as the floating instructions (ANDPS, ORPS, XORPS and the PD forms).
// Written as integer operators on bit views, they become integer instructions between floating ones (a
// bypass delay each on many processors), and GCC regroups chains of them; these stay as written.
// Integer lanes take the operators.
#define WYQ_SIMD_FLOAT_BITS(fn, op, ps, pd)                               \
  template <class V>                                                      \
  WYQ_SIMD_INLINE V fn(V a, V b) {                                        \
    using T = typename Lanes<V>::T;                                       \
    if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>)            \
      return fromNat<V>(_mm256_##ps(nat(a), nat(b)));                     \
    else if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>)      \
      return fromNat<V>(_mm256_##pd(nat(a), nat(b)));                     \
    else if constexpr (std::is_same_v<T, float>)                          \
      return fromNat<V>(_mm_##ps(nat(a), nat(b)));                        \
    else if constexpr (std::is_same_v<T, double>)                         \
      return fromNat<V>(_mm_##pd(nat(a), nat(b)));                        \
    else                                                                  \
      return a op b;                                                      \
  }                                                                       \
  WYQ_SIMD_LIFT(fn)
WYQ_SIMD_FLOAT_BITS(bitAnd, &, and_ps, and_pd)
WYQ_SIMD_FLOAT_BITS(bitOr, |, or_ps, or_pd)
WYQ_SIMD_FLOAT_BITS(bitXor, ^, xor_ps, xor_pd)
#undef WYQ_SIMD_FLOAT_BITS

// ---- lanes of the arithmetic kernels -------------------------------------------------------------------
// Interleaving and packing within 128-bit blocks (elementwise integer work at twice the lane size), loads
// that widen and stores that narrow with saturation (integer rows computed in 32-bit lanes), the shuffles
// and the alternating subtraction and addition of complex products, and the scalar forms the kernels'
// single-element tails need.


// packSat within each 128-bit block: a block's a-lanes then its b-lanes, the blocks not put back in lane
// order. So packSatBlocks(f(interleaveLo(x, y)), f(interleaveHi(x, y))) holds the results of x's lanes in
// x's order, one instruction shorter than packSat in 32-byte registers.
template <class To, class V>
WYQ_SIMD_INLINE Vec<To, sizeof(V)> packSatBlocks(V a, V b) {
  using T = typename Lanes<V>::T;
  using R = Vec<To, sizeof(V)>;
  static_assert(sizeof(To) * 2 == sizeof(T) && std::is_signed_v<T>, "signed lanes to half their width");
  if constexpr (sizeof(V) == 16) {
    return packSat<To>(a, b);
  } else {
    const __m256i x = nat(a), y = nat(b);
    if constexpr (sizeof(T) == 4 && std::is_signed_v<To>) return fromNat<R>(_mm256_packs_epi32(x, y));
    else if constexpr (sizeof(T) == 4) return fromNat<R>(_mm256_packus_epi32(x, y));
    else if constexpr (std::is_signed_v<To>) return fromNat<R>(_mm256_packs_epi16(x, y));
    else return fromNat<R>(_mm256_packus_epi16(x, y));
  }
}

// The low (High = false) or high half of the T lanes of x, sign- or zero-extended (by T) to twice their
// size: interleaved with their sign mask, or with zero.
template <bool High, class T>
WYQ_SIMD_INLINE __m128i extendHalf(__m128i x) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "8-, 16- and 32-bit lanes");
  __m128i e = _mm_setzero_si128();
  if constexpr (std::is_signed_v<T> && sizeof(T) == 1) e = _mm_cmpgt_epi8(e, x);
  else if constexpr (std::is_signed_v<T> && sizeof(T) == 2) e = _mm_srai_epi16(x, 15);
  else if constexpr (std::is_signed_v<T>) e = _mm_srai_epi32(x, 31);
  if constexpr (sizeof(T) == 1) return High ? _mm_unpackhi_epi8(x, e) : _mm_unpacklo_epi8(x, e);
  else if constexpr (sizeof(T) == 2) return High ? _mm_unpackhi_epi16(x, e) : _mm_unpacklo_epi16(x, e);
  else return High ? _mm_unpackhi_epi32(x, e) : _mm_unpacklo_epi32(x, e);
}
// The same integer type of twice the size.
template <class T>
using Twice = std::conditional_t<
    sizeof(T) == 1, std::conditional_t<std::is_signed_v<T>, int16_t, uint16_t>,
    std::conditional_t<sizeof(T) == 2, std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>,
                       std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>>;

// Lanes-of-V elements of the integer type Narrow (2, 4 or 8 times narrower than V's lanes) from p, each
// sign- or zero-extended (by Narrow) to V's lanes, in order; exactly lanes * sizeof(Narrow) bytes are read.
// The SSSE3 builds interleave with the sign or zero instead of the extending moves.
template <class V, class Narrow>
WYQ_SIMD_INLINE V loadWiden(const void* p) {
  using T = Narrow;
  using E = typename Lanes<V>::T;
  constexpr size_t r = sizeof(E) / sizeof(T), bytes = sizeof(V) / r;
  static_assert(std::is_integral_v<T> && std::is_integral_v<E> && (r == 2 || r == 4 || r == 8),
                "integers to lanes of two, four or eight times their size");
  __m128i x;
  if constexpr (bytes == 16) x = _mm_loadu_si128(static_cast<const __m128i*>(p));
  else if constexpr (bytes == 8) x = _mm_loadl_epi64(static_cast<const __m128i*>(p));
  else if constexpr (bytes == 4) x = _mm_cvtsi32_si128(ld<int32_t>(p));
  else x = _mm_cvtsi32_si128(ld<uint16_t>(p));
  constexpr bool s = std::is_signed_v<T>;
  if constexpr (sizeof(V) == 32) {
    if constexpr (sizeof(T) == 1 && r == 2) return fromNat<V>(s ? _mm256_cvtepi8_epi16(x) : _mm256_cvtepu8_epi16(x));
    else if constexpr (sizeof(T) == 1 && r == 4) return fromNat<V>(s ? _mm256_cvtepi8_epi32(x) : _mm256_cvtepu8_epi32(x));
    else if constexpr (sizeof(T) == 1) return fromNat<V>(s ? _mm256_cvtepi8_epi64(x) : _mm256_cvtepu8_epi64(x));
    else if constexpr (sizeof(T) == 2 && r == 2) return fromNat<V>(s ? _mm256_cvtepi16_epi32(x) : _mm256_cvtepu16_epi32(x));
    else if constexpr (sizeof(T) == 2) return fromNat<V>(s ? _mm256_cvtepi16_epi64(x) : _mm256_cvtepu16_epi64(x));
    else return fromNat<V>(s ? _mm256_cvtepi32_epi64(x) : _mm256_cvtepu32_epi64(x));
  } else {
#if defined(__SSE4_1__)
    if constexpr (sizeof(T) == 1 && r == 2) return fromNat<V>(s ? _mm_cvtepi8_epi16(x) : _mm_cvtepu8_epi16(x));
    else if constexpr (sizeof(T) == 1 && r == 4) return fromNat<V>(s ? _mm_cvtepi8_epi32(x) : _mm_cvtepu8_epi32(x));
    else if constexpr (sizeof(T) == 1) return fromNat<V>(s ? _mm_cvtepi8_epi64(x) : _mm_cvtepu8_epi64(x));
    else if constexpr (sizeof(T) == 2 && r == 2) return fromNat<V>(s ? _mm_cvtepi16_epi32(x) : _mm_cvtepu16_epi32(x));
    else if constexpr (sizeof(T) == 2) return fromNat<V>(s ? _mm_cvtepi16_epi64(x) : _mm_cvtepu16_epi64(x));
    else return fromNat<V>(s ? _mm_cvtepi32_epi64(x) : _mm_cvtepu32_epi64(x));
#else
    x = extendHalf<false, T>(x);
    if constexpr (r >= 4) x = extendHalf<false, Twice<T>>(x);
    if constexpr (r == 8) x = extendHalf<false, Twice<Twice<T>>>(x);
    return fromNat<V>(x);
#endif
  }
}
// K * lanes-of-V elements of Narrow from p into the registers of r, widened as above. Where the build widens
// by interleaving, each 16 bytes of elements are loaded once and split into two or four registers.
template <class Narrow, class V, int K>
WYQ_SIMD_INLINE void loadWiden(const void* p, Pack<V, K>& r) {
  constexpr int n = Lanes<V>::kN;
  const Narrow* q = static_cast<const Narrow*>(p);
#if !defined(__SSE4_1__)
  using T = Narrow;
  constexpr int ratio = sizeof(typename Lanes<V>::T) / sizeof(T);
  if constexpr (sizeof(V) == 16 && ratio <= 4 && K % ratio == 0) {
    for (int g = 0; g < K / ratio; ++g) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + g * ratio * n));
      const __m128i lo = extendHalf<false, T>(x), hi = extendHalf<true, T>(x);
      if constexpr (ratio == 2) {
        r.v[2 * g] = fromNat<V>(lo), r.v[2 * g + 1] = fromNat<V>(hi);
      } else {
        r.v[4 * g] = fromNat<V>(extendHalf<false, Twice<T>>(lo));
        r.v[4 * g + 1] = fromNat<V>(extendHalf<true, Twice<T>>(lo));
        r.v[4 * g + 2] = fromNat<V>(extendHalf<false, Twice<T>>(hi));
        r.v[4 * g + 3] = fromNat<V>(extendHalf<true, Twice<T>>(hi));
      }
    }
    return;
  }
#endif
  for (int k = 0; k < K; ++k) r.v[k] = loadWiden<V, Narrow>(q + k * n);
}

// The lanes of x in order, each saturated to To of half or a quarter of their size (int32 to int16, uint16,
// int8 or uint8; int16 to int8 or uint8), stored at p: K * kN elements, which fill whole 16-byte stores, or
// a single register's 4 or 8 bytes (one partial store; exactly those bytes are written).
// NonNegative promises lanes of at least 0: the SSSE3 builds then pack int32 to uint16 without first
// clearing negative lanes (they lack the unsigned 32-bit pack).
template <class To, bool NonNegative = false, class V, int K>
WYQ_SIMD_INLINE void storeNarrowSat(To* p, const Pack<V, K>& x) {
  using T = typename Lanes<V>::T;
  constexpr int n = Lanes<V>::kN;
  static_assert(std::is_integral_v<To> && std::is_signed_v<T> &&
                    ((K * n * sizeof(To)) % 16 == 0 || (K == 1 && n * sizeof(To) < 16)),
                "signed lanes to narrower integers, whole 16-byte stores or one register");
  if constexpr (K * n * sizeof(To) < 16) {
    // Both 16-byte halves of the register (or the register twice) packed into one 16-byte register whose
    // first n lanes are the result.
    using H = Vec<T, 16>;
    H lo, hi;
    if constexpr (sizeof(V) == 32) {
      lo = fromNat<H>(_mm256_castsi256_si128(nat(x.v[0])));
      hi = fromNat<H>(_mm256_extractf128_si256(nat(x.v[0]), 1));
    } else {
      lo = hi = x.v[0];
    }
    if constexpr (sizeof(T) == 2 * sizeof(To)) {
      storePartial(p, packSat<To>(lo, hi), n);
    } else {
      const auto m = packSat<int16_t>(lo, hi);
      storePartial(p, packSat<To>(m, m), n);
    }
  } else if constexpr (sizeof(T) == 2 * sizeof(To)) {
#if !defined(__SSE4_1__)
    if constexpr (NonNegative && std::is_same_v<To, uint16_t>) {
      // Biased into the signed range, packed with signed saturation, unbiased (65535 and above give 65535).
      static_assert(K % 2 == 0, "pairs of 16-byte registers");
      for (int k = 0; k < K / 2; ++k) {
        const __m128i a = nat(x.v[2 * k] - 32768), b = nat(x.v[2 * k + 1] - 32768);
        store(p + 2 * k * n, _mm_xor_si128(_mm_packs_epi32(a, b), _mm_set1_epi16(-32768)));
      }
      return;
    }
#endif
    if constexpr (K % 2 == 0) {
      for (int k = 0; k < K / 2; ++k) store(p + 2 * k * n, packSat<To>(x.v[2 * k], x.v[2 * k + 1]));
    } else {
      // One 32-byte register: its two halves packed into one 16-byte store.
      using H = Vec<T, 16>;
      const __m256i w = nat(x.v[0]);
      store(p, packSat<To>(fromNat<H>(_mm256_castsi256_si128(w)), fromNat<H>(_mm256_extracti128_si256(w, 1))));
    }
  } else {
    static_assert(sizeof(T) == 4 * sizeof(To) && K % 2 == 0, "a quarter of the size from pairs of registers");
    // Saturating to int16 first and then to To saturates to To.
    Pack<Vec<int16_t, sizeof(V)>, K / 2> m;
    for (int k = 0; k < K / 2; ++k) m.v[k] = packSat<int16_t>(x.v[2 * k], x.v[2 * k + 1]);
    storeNarrowSat<To>(p, m);
  }
}

// Complex values as lane pairs (2j: real part, 2j + 1: imaginary part): each pair's real part in both of
// its lanes, its imaginary part in both, or the two swapped.
template <class V>
WYQ_SIMD_INLINE V dupEven(V v) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_moveldup_ps(nat(v)));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_movedup_pd(nat(v)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_moveldup_ps(nat(v)));
  else return fromNat<V>(_mm_movedup_pd(nat(v)));
}
template <class V>
WYQ_SIMD_INLINE V dupOdd(V v) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_movehdup_ps(nat(v)));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_permute_pd(nat(v), 0xF));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_movehdup_ps(nat(v)));
  else return fromNat<V>(_mm_unpackhi_pd(nat(v), nat(v)));
}
template <class V>
WYQ_SIMD_INLINE V swapPairs(V v) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_permute_ps(nat(v), 0xB1));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_permute_pd(nat(v), 0x5));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_shuffle_ps(nat(v), nat(v), 0xB1));
  else return fromNat<V>(_mm_shuffle_pd(nat(v), nat(v), 1));
}

// a - b in the even lanes and a + b in the odd ones (ADDSUBPS, ADDSUBPD: each one IEEE operation; a
// product passed in stays a separately rounded value).
template <class V>
WYQ_SIMD_INLINE V addSub(V a, V b) {
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_addsub_ps(nat(a), nat(b)));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_addsub_pd(nat(a), nat(b)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_addsub_ps(nat(a), nat(b)));
  else return fromNat<V>(_mm_addsub_pd(nat(a), nat(b)));
}
// a * b - c in the even lanes and a * b + c in the odd ones, each with one rounding (FMA builds only).
template <class V>
WYQ_SIMD_INLINE V fusedMulAddSub(V a, V b, V c) {
#if defined(__FMA__)
  using T = typename Lanes<V>::T;
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_fmaddsub_ps(nat(a), nat(b), nat(c)));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_fmaddsub_pd(nat(a), nat(b), nat(c)));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_fmaddsub_ps(nat(a), nat(b), nat(c)));
  else return fromNat<V>(_mm_fmaddsub_pd(nat(a), nat(b), nat(c)));
#else
  static_assert(sizeof(V) == 0, "fused multiply-add needs an FMA build");
  return a;
#endif
}

// Scalar a * b + c with one rounding, for the single elements after a fused vector body (FMA builds only).
#if defined(__FMA__)
WYQ_SIMD_INLINE float fusedMulAdd(float a, float b, float c) {
  return _mm_cvtss_f32(_mm_fmadd_ss(_mm_set_ss(a), _mm_set_ss(b), _mm_set_ss(c)));
}
WYQ_SIMD_INLINE double fusedMulAdd(double a, double b, double c) {
  return _mm_cvtsd_f64(_mm_fmadd_sd(_mm_set_sd(a), _mm_set_sd(b), _mm_set_sd(c)));
}
#endif
// A double to int32 with the instruction's rule (CVTSD2SI; a C++ cast truncates): rounded in the current
// MXCSR mode; out of range or NaN gives the integer indefinite, 0x80000000.
WYQ_SIMD_INLINE int32_t toInt32(double x) { return _mm_cvtsd_si32(_mm_set_sd(x)); }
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

// ---- the rounding instruction ---------------------------------------------------------------------------
// For the rounding kernels: ROUNDPS/ROUNDPD (SSE4.1 and up) round every lane to an integer in one
// instruction, NaNs quieted, infinities, zeros and integers kept with their signs, the precision flag
// raised exactly where a lane changes. The builds without SSE4.1 use the shifter forms instead.
#if defined(__SSE4_1__)
constexpr bool kHasRoundInstruction = true;
#else
constexpr bool kHasRoundInstruction = false;
#endif
enum class RoundDir { Down = 0x01, Up = 0x02, TowardZero = 0x03, Current = 0x04 };
template <RoundDir D, class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V roundInstruction(V x) {
  static_assert(kHasRoundInstruction || sizeof(V) == 0, "the rounding instruction needs SSE4.1");
#if defined(__SSE4_1__)
  using T = typename Lanes<V>::T;
  constexpr int mode = static_cast<int>(D);
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, float>) return fromNat<V>(_mm256_round_ps(nat(x), mode));
  else if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_round_pd(nat(x), mode));
  else if constexpr (std::is_same_v<T, float>) return fromNat<V>(_mm_round_ps(nat(x), mode));
  else return fromNat<V>(_mm_round_pd(nat(x), mode));
#else
  return x;
#endif
}

// ---- gathers of 32-bit lanes at byte offsets -------------------------------------------------------------
// Lane j of the result holds the 4 bytes at base + offset[j] (any sign, any alignment), for kernels that
// pick neighbouring samples by an index table (resize row passes). Exactly those 4 bytes per lane are
// read. AVX2 has the gather instruction (scale 1); the other builds load lane by lane.
template <class I>
WYQ_SIMD_INLINE I gatherBytes32(const void* base, I offset) {
  using E = typename Lanes<I>::T;
  static_assert(sizeof(E) == 4 && std::is_integral_v<E>, "32-bit lanes and offsets");
  const auto* b = static_cast<const uint8_t*>(base);
#if defined(__AVX2__)
  if constexpr (sizeof(I) == 32)
    return fromNat<I>(_mm256_i32gather_epi32(reinterpret_cast<const int*>(b), nat(offset), 1));
  else
    return fromNat<I>(_mm_i32gather_epi32(reinterpret_cast<const int*>(b), nat(offset), 1));
#else
  I r;
  for (int j = 0; j < Lanes<I>::kN; ++j) {
    E v;
    __builtin_memcpy(&v, b + offset[j], 4);
    r[j] = v;
  }
  return r;
#endif
}

// ---- table lookups of float lanes ------------------------------------------------------------------------
// For the table-driven exponentials: table[index[j]] in lane j for float lanes and 32-bit indices (non-
// negative, below 2^31). AVX2 has the gather instruction; the other builds load lane by lane.
template <class I>
WYQ_SIMD_INLINE Vec<float, sizeof(I)> gather(const float* table, I index) {
  using E = typename Lanes<I>::T;
  static_assert(sizeof(E) == 4 && std::is_integral_v<E>, "32-bit indices");
  using W = Vec<float, sizeof(I)>;
#if defined(__AVX2__)
  if constexpr (sizeof(I) == 32) return fromNat<W>(_mm256_i32gather_ps(table, nat(index), 4));
  else return fromNat<W>(_mm_i32gather_ps(table, nat(index), 4));
#else
  W r;
  for (int j = 0; j < Lanes<I>::kN; ++j) r[j] = table[index[j]];
  return r;
#endif
}

// The single-precision estimate of 1/x for double lanes: x rounded to float, estimated (RCPPS), widened (the
// logarithm kernels choose a table row by it; the double phase seeds its reciprocal with it).
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V rcpEstimateViaFloat(V x) {
  static_assert(std::is_same_v<typename Lanes<V>::T, double>, "double lanes");
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_cvtps_pd(_mm_rcp_ps(_mm256_cvtpd_ps(nat(x)))));
  else return fromNat<V>(_mm_cvtps_pd(_mm_rcp_ps(_mm_cvtpd_ps(nat(x)))));
}
WYQ_SIMD_LIFT(rcpEstimateViaFloat)

// ---- complex elements from separate parts, lane transposes (FFT passes) --------------------------------
// The inverse of deinterleave: the complex elements whose real parts are re and imaginary parts im, in
// element order, stored interleaved (re0, im0, re1, im1, ...) at p (any address). Moves bits only.
template <class T, class V>
WYQ_SIMD_INLINE void interleaveStore(T* p, V re, V im) {
  static_assert(std::is_same_v<T, typename Lanes<V>::T> && std::is_floating_point_v<T>, "float or double parts");
  if constexpr (sizeof(V) == 32 && std::is_same_v<T, double>) {
    const __m256d a = _mm256_unpacklo_pd(nat(re), nat(im)), b = _mm256_unpackhi_pd(nat(re), nat(im));
    _mm256_storeu_pd(p, _mm256_permute2f128_pd(a, b, 0x20));
    _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(a, b, 0x31));
  } else if constexpr (sizeof(V) == 32) {
    const __m256 a = _mm256_unpacklo_ps(nat(re), nat(im)), b = _mm256_unpackhi_ps(nat(re), nat(im));
    _mm256_storeu_ps(p, _mm256_permute2f128_ps(a, b, 0x20));
    _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(a, b, 0x31));
  } else if constexpr (std::is_same_v<T, double>) {
    _mm_storeu_pd(p, _mm_unpacklo_pd(nat(re), nat(im)));
    _mm_storeu_pd(p + 2, _mm_unpackhi_pd(nat(re), nat(im)));
  } else {
    _mm_storeu_ps(p, _mm_unpacklo_ps(nat(re), nat(im)));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(nat(re), nat(im)));
  }
}

// The transpose of the 2 x 2 array of 2-lane rows (a, b) and of the 4 x 4 array of 4-lane rows
// (a, b, c, d): afterwards row i holds what column i held. Any lane type of those counts; bits move only.
template <class V>
WYQ_SIMD_INLINE void transposeLanes(V& a, V& b) {
  static_assert(Lanes<V>::kN == 2, "2-lane rows");
  const V x = __builtin_shufflevector(a, b, 0, 2), y = __builtin_shufflevector(a, b, 1, 3);
  a = x, b = y;
}
template <class V>
WYQ_SIMD_INLINE void transposeLanes(V& a, V& b, V& c, V& d) {
  static_assert(Lanes<V>::kN == 4, "4-lane rows");
  const V t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const V t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5), b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5), d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// ---- extended-precision scalar square root ---------------------------------------------------------------
// For kernels that take a step in x87 extended precision where a double square would leave the double range
// (complex thresholds): FSQRT, correctly rounded at the x87 unit's precision, with no library call (the
// library's sqrtl may set errno). A negative argument gives the default NaN.
WYQ_SIMD_INLINE long double sqrtOf(long double x) {
  long double r;
  __asm__("fsqrt" : "=t"(r) : "0"(x));
  return r;
}

// ---- shifts by a count in a register, unsigned high products (image shift and scaled-product kernels) ----
// Every 16-, 32- or unsigned 64-bit lane of x shifted by n, for every 32-bit n: the count goes to the packed
// shift instructions zero-extended in a register (PSLLW/PSRLW/PSRAW and the D and Q forms), which shift out
// every bit for a count at or above the lane width. shiftLeftBy and the right shift of unsigned lanes then
// give 0; the right shift of signed lanes is arithmetic and gives copies of the sign bit, as a shift by the
// lane width minus one does (there is no arithmetic shift of 64-bit lanes below AVX-512, hence unsigned
// only). No count is tested: C++'s shift operators are undefined at and past the width, so bit rows
// joined from two words (x >> s | next << (64 - s)) take s = 0 without a branch.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V shiftLeftBy(V x, uint32_t n) {
  using T = typename Lanes<V>::T;
  static_assert(std::is_integral_v<T> && (sizeof(T) == 2 || sizeof(T) == 4 || std::is_same_v<T, uint64_t>),
                "16- and 32-bit lanes, unsigned 64-bit lanes");
  const __m128i c = _mm_cvtsi32_si128(static_cast<int>(n));
  if constexpr (sizeof(V) == 32) {
    if constexpr (sizeof(T) == 2) return fromNat<V>(_mm256_sll_epi16(nat(x), c));
    else if constexpr (sizeof(T) == 4) return fromNat<V>(_mm256_sll_epi32(nat(x), c));
    else return fromNat<V>(_mm256_sll_epi64(nat(x), c));
  } else {
    if constexpr (sizeof(T) == 2) return fromNat<V>(_mm_sll_epi16(nat(x), c));
    else if constexpr (sizeof(T) == 4) return fromNat<V>(_mm_sll_epi32(nat(x), c));
    else return fromNat<V>(_mm_sll_epi64(nat(x), c));
  }
}
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V shiftRightBy(V x, uint32_t n) {
  using T = typename Lanes<V>::T;
  static_assert(std::is_integral_v<T> && (sizeof(T) == 2 || sizeof(T) == 4 || std::is_same_v<T, uint64_t>),
                "16- and 32-bit lanes, unsigned 64-bit lanes");
  const __m128i c = _mm_cvtsi32_si128(static_cast<int>(n));
  constexpr bool arith = std::is_signed_v<T>;
  if constexpr (sizeof(V) == 32) {
    if constexpr (sizeof(T) == 2) return fromNat<V>(arith ? _mm256_sra_epi16(nat(x), c) : _mm256_srl_epi16(nat(x), c));
    else if constexpr (sizeof(T) == 4) return fromNat<V>(arith ? _mm256_sra_epi32(nat(x), c) : _mm256_srl_epi32(nat(x), c));
    else return fromNat<V>(_mm256_srl_epi64(nat(x), c));
  } else {
    if constexpr (sizeof(T) == 2) return fromNat<V>(arith ? _mm_sra_epi16(nat(x), c) : _mm_srl_epi16(nat(x), c));
    else if constexpr (sizeof(T) == 4) return fromNat<V>(arith ? _mm_sra_epi32(nat(x), c) : _mm_srl_epi32(nat(x), c));
    else return fromNat<V>(_mm_srl_epi64(nat(x), c));
  }
}
// The high 16 bits of the 32-bit products of unsigned 16-bit lanes (PMULHUW); the low 16 bits are the
// lanes' own product a * b.
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V mulHighUnsigned(V a, V b) {
  static_assert(std::is_same_v<typename Lanes<V>::T, uint16_t>, "PMULHUW");
  if constexpr (sizeof(V) == 32) return fromNat<V>(_mm256_mulhi_epu16(nat(a), nat(b)));
  else return fromNat<V>(_mm_mulhi_epu16(nat(a), nat(b)));
}

// ---- byte slides across registers ----------------------------------------------------------------------
// For list updates that move a run of bytes up by one place in memory (move-to-front coding): the bytes of
// v moved one lane up, lane 0 taking the last byte of prev (PALIGNR; in 256-bit registers across the
// halves, the upper half's lane 0 taking the lower half's last byte).
template <class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V slideUpByte(V v, V prev) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  if constexpr (sizeof(V) == 32)
    return fromNat<V>(_mm256_alignr_epi8(nat(v), _mm256_permute2x128_si256(nat(prev), nat(v), 0x21), 15));
  else return fromNat<V>(_mm_alignr_epi8(nat(v), nat(prev), 15));
}

// ---- whole table rows per lane ----------------------------------------------------------------------------
// For kernels that read many entries of one table row per lane (a polynomial per interval): out[m] holds,
// in lane j, entry m of the kN doubles starting at table + index[j] (kN the lanes of a double register).
// One load per lane and a transpose of the kN x kN block replace kN gathers, each of which is a load per
// lane wherever the gather instruction is missing and slow as an instruction on some processors. Every
// lane's kN doubles must be readable.
template <class W, class S>
WYQ_SIMD_INLINE void rowBlockAt(const double* table, const S& start, W (&out)[Lanes<W>::kN]);
template <class I>
WYQ_SIMD_INLINE void gatherRowBlock(const double* table, I index, Vec<double, sizeof(I)> (&out)[Lanes<I>::kN]) {
  using E = typename Lanes<I>::T;
  static_assert(sizeof(E) == 8 && std::is_integral_v<E>, "64-bit indices");
  rowBlockAt(table, index, out);
}
// The same with the lanes' row starts (in doubles) anywhere a subscript reaches them: start[j] for lane j
// (a register's lanes, or starts found in general registers, which saves moving them out of a register).
template <class W, class S>
WYQ_SIMD_INLINE void rowBlockAt(const double* table, const S& start, W (&out)[Lanes<W>::kN]) {
  if constexpr (Lanes<W>::kN == 4) {
    const W r0 = load<W>(table + start[0]), r1 = load<W>(table + start[1]);
    const W r2 = load<W>(table + start[2]), r3 = load<W>(table + start[3]);
    const W t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6), t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const W t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6), t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    out[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    out[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    out[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    out[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
  } else {
    static_assert(Lanes<W>::kN == 2, "2 or 4 double lanes");
    const W r0 = load<W>(table + start[0]), r1 = load<W>(table + start[1]);
    out[0] = __builtin_shufflevector(r0, r1, 0, 2);
    out[1] = __builtin_shufflevector(r0, r1, 1, 3);
  }
}
// The same for rows of two entries: out[m] holds entry m of the two doubles at table + index[j].
template <class I>
WYQ_SIMD_INLINE void gatherRowPair(const double* table, I index, Vec<double, sizeof(I)> (&out)[2]) {
  using E = typename Lanes<I>::T;
  static_assert(sizeof(E) == 8 && std::is_integral_v<E>, "64-bit indices");
  using H = Vec<double, 16>;
  if constexpr (sizeof(I) == 32) {
    // Rows of lanes 0 and 2 in one register, 1 and 3 in the other: the in-block unpacks finish it.
    const H a = load<H>(table + index[0]), b = load<H>(table + index[1]);
    const H c = load<H>(table + index[2]), d = load<H>(table + index[3]);
    const Vec<double, 32> ac = __builtin_shufflevector(a, c, 0, 1, 2, 3), bd = __builtin_shufflevector(b, d, 0, 1, 2, 3);
    out[0] = __builtin_shufflevector(ac, bd, 0, 4, 2, 6);
    out[1] = __builtin_shufflevector(ac, bd, 1, 5, 3, 7);
  } else {
    gatherRowBlock(table, index, out);
  }
}

#undef WYQ_SIMD_LIFT

}  // namespace simd
WYQ_NS_END

#endif
