// Row machinery of integer addition, subtraction and multiplication under the scale-factor convention.
//
// Every stored element is sat(RNE(e * 2^-sf)) for the exact result e of its operation: rounding to nearest
// with ties to even, saturation to the destination type. The scale factor selects one of five classes once
// per call, so no row tests it per element:
//
//   Plain  sf = 0          sat(e)
//   One    sf = 1          sat((e + ((e >> 1) & 1)) >> 1)
//   Pos    2 <= sf <= H    sat((e + 2^(sf-1) - 1 + ((e >> sf) & 1)) >> sf)
//   Neg    -L <= sf <= -1  sat(sat(e) * 2^n), n = -sf (saturating first changes nothing, since n >= 1)
//   Bound  sf < -L         the type's maximum for e > 0, its minimum for e < 0, 0 for e = 0
//
// Above H the entries zero the destination. The exact result is held in a signed wide type W chosen by the
// caller so that e, e + 2^(sf-1) and sat(e) * 2^L never overflow (int32 for 8- and 16-bit sums and 8u and
// 16s products, int64 for 32-bit sums and 16u products).
//
// One row template per shape (two vectors; a vector and a constant) serves every operation, type and
// class; the compiler vectorises the element loops at the build's width. The classes whose speed matters most (Plain and One of 8u, 16u, 16s
// and 32s) have hand-written vector bodies: saturating byte and word instructions, and for 32-bit lanes
// overflow masks and halving decompositions that stay exact without 64-bit lanes.
#ifndef WYQ_SIGNAL_ARITH_ROWS_H
#define WYQ_SIGNAL_ARITH_ROWS_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <type_traits>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

enum class Cls { Plain, One, Pos, Neg, Bound };
template <Cls C>
using ClsTag = std::integral_constant<Cls, C>;

// Exact results of the operations: x is the element of the first vector (or the vector element of a
// constant form), y the element of the second vector (or the constant).
struct OpAdd {  // Add, AddC
  template <class W>
  static W f(W x, W y) { return x + y; }
};
struct OpSub {  // Sub (second minus first), SubCRev (constant minus element)
  template <class W>
  static W f(W x, W y) { return y - x; }
};
struct OpSubC {  // SubC (element minus constant)
  template <class W>
  static W f(W x, W y) { return x - y; }
};
struct OpMul {  // Mul, MulC
  template <class W>
  static W f(W x, W y) { return x * y; }
};

template <class D, class W>
inline D satTo(W e) {
  constexpr W lo = static_cast<W>(std::numeric_limits<D>::min());
  constexpr W hi = static_cast<W>(std::numeric_limits<D>::max());
  return static_cast<D>(e < lo ? lo : (e > hi ? hi : e));
}

// The class rule; p is sf for Pos and n = -sf for Neg. Right shifts of negative values are arithmetic.
template <Cls C, class D, class W>
inline D scaleTo(W e, int p) {
  if constexpr (C == Cls::Plain) {
    return satTo<D>(e);
  } else if constexpr (C == Cls::One) {
    return satTo<D>((e + ((e >> 1) & 1)) >> 1);
  } else if constexpr (C == Cls::Pos) {
    return satTo<D>((e + ((static_cast<W>(1) << (p - 1)) - 1) + ((e >> p) & 1)) >> p);
  } else if constexpr (C == Cls::Neg) {
    return satTo<D>(static_cast<W>(satTo<D>(e)) * (static_cast<W>(1) << p));
  } else {
    return e > 0 ? std::numeric_limits<D>::max() : (e < 0 ? std::numeric_limits<D>::min() : D(0));
  }
}

template <class Op, Cls C, class W, class D, class A, class B>
inline D elemOf(A x, B y, int p) {
  return scaleTo<C, D, W>(Op::template f<W>(static_cast<W>(x), static_cast<W>(y)), p);
}

namespace simd {

#if defined(__AVX2__)
using V = __m256i;
constexpr size_t kBytes = 32;
inline V ld(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
inline void st(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
inline V vand(V a, V b) { return _mm256_and_si256(a, b); }
inline V vandn(V a, V b) { return _mm256_andnot_si256(a, b); }  // ~a & b
inline V vor(V a, V b) { return _mm256_or_si256(a, b); }
inline V vxor(V a, V b) { return _mm256_xor_si256(a, b); }
inline V add8(V a, V b) { return _mm256_add_epi8(a, b); }
inline V add16(V a, V b) { return _mm256_add_epi16(a, b); }
inline V add32(V a, V b) { return _mm256_add_epi32(a, b); }
inline V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
inline V sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
inline V addsU8(V a, V b) { return _mm256_adds_epu8(a, b); }
inline V subsU8(V a, V b) { return _mm256_subs_epu8(a, b); }
inline V addsU16(V a, V b) { return _mm256_adds_epu16(a, b); }
inline V subsU16(V a, V b) { return _mm256_subs_epu16(a, b); }
inline V addsS16(V a, V b) { return _mm256_adds_epi16(a, b); }
inline V subsS16(V a, V b) { return _mm256_subs_epi16(a, b); }
inline V srli16(V a, int k) { return _mm256_srli_epi16(a, k); }
inline V srai16(V a, int k) { return _mm256_srai_epi16(a, k); }
inline V srai32(V a, int k) { return _mm256_srai_epi32(a, k); }
inline V cmpeq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
inline V zero() { return _mm256_setzero_si256(); }
inline V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
inline V mulhi16(V a, V b) { return _mm256_mulhi_epi16(a, b); }
inline V unpacklo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
inline V unpackhi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
inline V unpacklo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
inline V unpackhi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
inline V packs32(V a, V b) { return _mm256_packs_epi32(a, b); }
inline V packus16(V a, V b) { return _mm256_packus_epi16(a, b); }
inline V bc8(uint8_t v) { return _mm256_set1_epi8(static_cast<char>(v)); }
inline V bc16(uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
inline V bc32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
inline V bc64(uint32_t lo, uint32_t hi) {
  return _mm256_setr_epi32(static_cast<int>(lo), static_cast<int>(hi), static_cast<int>(lo), static_cast<int>(hi),
                           static_cast<int>(lo), static_cast<int>(hi), static_cast<int>(lo), static_cast<int>(hi));
}
#else
using V = __m128i;
constexpr size_t kBytes = 16;
inline V ld(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
inline void st(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
inline V vand(V a, V b) { return _mm_and_si128(a, b); }
inline V vandn(V a, V b) { return _mm_andnot_si128(a, b); }
inline V vor(V a, V b) { return _mm_or_si128(a, b); }
inline V vxor(V a, V b) { return _mm_xor_si128(a, b); }
inline V add8(V a, V b) { return _mm_add_epi8(a, b); }
inline V add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V add32(V a, V b) { return _mm_add_epi32(a, b); }
inline V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
inline V sub32(V a, V b) { return _mm_sub_epi32(a, b); }
inline V addsU8(V a, V b) { return _mm_adds_epu8(a, b); }
inline V subsU8(V a, V b) { return _mm_subs_epu8(a, b); }
inline V addsU16(V a, V b) { return _mm_adds_epu16(a, b); }
inline V subsU16(V a, V b) { return _mm_subs_epu16(a, b); }
inline V addsS16(V a, V b) { return _mm_adds_epi16(a, b); }
inline V subsS16(V a, V b) { return _mm_subs_epi16(a, b); }
inline V srli16(V a, int k) { return _mm_srli_epi16(a, k); }
inline V srai16(V a, int k) { return _mm_srai_epi16(a, k); }
inline V srai32(V a, int k) { return _mm_srai_epi32(a, k); }
inline V cmpeq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
inline V zero() { return _mm_setzero_si128(); }
inline V mullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V mulhi16(V a, V b) { return _mm_mulhi_epi16(a, b); }
inline V unpacklo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
inline V unpackhi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
inline V unpacklo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
inline V unpackhi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
inline V packs32(V a, V b) { return _mm_packs_epi32(a, b); }
inline V packus16(V a, V b) { return _mm_packus_epi16(a, b); }
inline V bc8(uint8_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
inline V bc16(uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline V bc32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline V bc64(uint32_t lo, uint32_t hi) {
  return _mm_setr_epi32(static_cast<int>(lo), static_cast<int>(hi), static_cast<int>(lo), static_cast<int>(hi));
}
#endif

// Lane arithmetic per element type: sat(x + y), sat(m - s) and their halves RNE((x + y) / 2),
// RNE((m - s) / 2), all exact.
//
// Unsigned lanes: floor((x + y) / 2) = (x & y) + ((x ^ y) >> 1); the sum is odd where (x ^ y) is, and then
// the even neighbour is h + (h & 1). h + 1 cannot wrap: h is the lane maximum only for the even sum 2 max.
// A negative difference stores 0 in every class, so differences start from the saturating m - s.
// Signed lanes: floor((x + y) / 2) = (x >> 1) + (y >> 1) + (x & y & 1) and floor((m - s) / 2) =
// (m >> 1) - (s >> 1) - (~m & s & 1), both inside the lane; the tie step saturates, since the difference
// max - min halves to max + 1/2 and rounds to max + 1.
template <class T>
struct Lane;

template <>
struct Lane<Wyq8u> {
  static V pair(Wyq8u c0, Wyq8u c1) { return bc16(static_cast<uint16_t>(c0 | (c1 << 8))); }
  static V one() { return bc8(1); }
  static V shr1(V v) { return vand(srli16(v, 1), bc8(0x7F)); }
  static V add(V x, V y) { return addsU8(x, y); }
  static V sub(V m, V s) { return subsU8(m, s); }
  static V halfAdd(V x, V y) {
    const V o = vxor(x, y), h = add8(vand(x, y), shr1(o));
    return add8(h, vand(vand(o, h), one()));
  }
  static V halfSub(V m, V s) {
    const V d = subsU8(m, s), h = shr1(d);
    return add8(h, vand(vand(d, h), one()));
  }
};

template <>
struct Lane<Wyq16u> {
  static V pair(Wyq16u c0, Wyq16u c1) { return bc32(static_cast<uint32_t>(c0) | (static_cast<uint32_t>(c1) << 16)); }
  static V one() { return bc16(1); }
  static V add(V x, V y) { return addsU16(x, y); }
  static V sub(V m, V s) { return subsU16(m, s); }
  static V halfAdd(V x, V y) {
    const V o = vxor(x, y), h = add16(vand(x, y), srli16(o, 1));
    return add16(h, vand(vand(o, h), one()));
  }
  static V halfSub(V m, V s) {
    const V d = subsU16(m, s), h = srli16(d, 1);
    return add16(h, vand(vand(d, h), one()));
  }
};

template <>
struct Lane<Wyq16s> {
  static V pair(Wyq16s c0, Wyq16s c1) {
    return bc32(static_cast<uint32_t>(static_cast<uint16_t>(c0)) | (static_cast<uint32_t>(static_cast<uint16_t>(c1)) << 16));
  }
  static V one() { return bc16(1); }
  static V add(V x, V y) { return addsS16(x, y); }
  static V sub(V m, V s) { return subsS16(m, s); }
  static V halfAdd(V x, V y) {
    const V h = add16(add16(srai16(x, 1), srai16(y, 1)), vand(vand(x, y), one()));
    return addsS16(h, vand(vand(vxor(x, y), h), one()));
  }
  static V halfSub(V m, V s) {
    const V h = sub16(sub16(srai16(m, 1), srai16(s, 1)), vand(vandn(m, s), one()));
    return addsS16(h, vand(vand(vxor(m, s), h), one()));
  }
};

template <>
struct Lane<Wyq32s> {
  static V pair(Wyq32s c0, Wyq32s c1) { return bc64(static_cast<uint32_t>(c0), static_cast<uint32_t>(c1)); }
  static V one() { return bc32(1); }
  static V maxv() { return bc32(0x7FFFFFFFu); }
  static V select(V mask, V a, V b) { return vor(vand(mask, a), vandn(mask, b)); }  // mask ? a : b
  // Overflow happened where both operands differ in sign from the wrapped sum; the bound then has the sign
  // of the operands: (x >> 31) ^ max.
  static V add(V x, V y) {
    const V w = add32(x, y);
    const V ov = srai32(vand(vxor(x, w), vxor(y, w)), 31);
    return select(ov, vxor(srai32(x, 31), maxv()), w);
  }
  // Overflow happened where the operands differ in sign and the wrapped difference differs from m.
  static V sub(V m, V s) {
    const V w = sub32(m, s);
    const V ov = srai32(vand(vxor(m, s), vxor(m, w)), 31);
    return select(ov, vxor(srai32(m, 31), maxv()), w);
  }
  static V tieUp(V h, V o) {  // h + 1 where the tie goes up, held at max (only a difference reaches it)
    const V t = vand(vand(o, h), one());
    return add32(h, vandn(cmpeq32(h, maxv()), t));
  }
  static V halfAdd(V x, V y) {
    const V h = add32(add32(srai32(x, 1), srai32(y, 1)), vand(vand(x, y), one()));
    return tieUp(h, vxor(x, y));
  }
  static V halfSub(V m, V s) {
    const V h = sub32(sub32(srai32(m, 1), srai32(s, 1)), vand(vandn(m, s), one()));
    return tieUp(h, vxor(m, s));
  }
};

// Exact products. 8u: the 16-bit product (at most 65025) is held unsigned; adding 0xFF00 with unsigned
// saturation and taking it away again clamps it to 255 before the unsigned pack. 16s: the 32-bit product
// from its low and high halves (interleaving keeps the element order within each 128-bit lane, which the
// signed pack restores), then the class rule in 32-bit lanes and a signed pack. The halving step adds bit 1
// of p before the shift, as the class formula does.
struct Products8u {
  static V clamp255(V p) { return subsU16(addsU16(p, bc16(0xFF00)), bc16(0xFF00)); }
  template <bool Half>
  static V f(V x, V y) {
    const V z = zero();
    V lo = mullo16(unpacklo8(x, z), unpacklo8(y, z)), hi = mullo16(unpackhi8(x, z), unpackhi8(y, z));
    if (Half) {
      lo = srli16(add16(lo, vand(srli16(lo, 1), bc16(1))), 1);
      hi = srli16(add16(hi, vand(srli16(hi, 1), bc16(1))), 1);
    }
    return packus16(clamp255(lo), clamp255(hi));
  }
};
struct Products16s {
  template <bool Half>
  static V f(V x, V y) {
    const V l = mullo16(x, y), h = mulhi16(x, y);
    V p0 = unpacklo16(l, h), p1 = unpackhi16(l, h);
    if (Half) {
      p0 = srai32(add32(p0, vand(srai32(p0, 1), bc32(1))), 1);
      p1 = srai32(add32(p1, vand(srai32(p1, 1), bc32(1))), 1);
    }
    return packs32(p0, p1);
  }
};

template <class T, class = void>
struct HasLane : std::false_type {};
template <class T>
struct HasLane<T, std::void_t<decltype(sizeof(Lane<T>))>> : std::true_type {};

// The vector form of one operation and class, where one is written: x is the first operand as the
// elementwise rule sees it (vector element), y the second.
template <class Op, Cls C, class T>
struct VecOp : std::false_type {};
template <Cls C, class T>
struct VecOp<OpAdd, C, T> : std::bool_constant<HasLane<T>::value && (C == Cls::Plain || C == Cls::One)> {
  static V f(V x, V y) { return C == Cls::Plain ? Lane<T>::add(x, y) : Lane<T>::halfAdd(x, y); }
};
template <Cls C, class T>
struct VecOp<OpSub, C, T> : std::bool_constant<HasLane<T>::value && (C == Cls::Plain || C == Cls::One)> {
  static V f(V x, V y) { return C == Cls::Plain ? Lane<T>::sub(y, x) : Lane<T>::halfSub(y, x); }
};
template <Cls C, class T>
struct VecOp<OpSubC, C, T> : std::bool_constant<HasLane<T>::value && (C == Cls::Plain || C == Cls::One)> {
  static V f(V x, V y) { return C == Cls::Plain ? Lane<T>::sub(x, y) : Lane<T>::halfSub(x, y); }
};

template <Cls C>
struct VecOp<OpMul, C, Wyq8u> : std::bool_constant<C == Cls::Plain || C == Cls::One> {
  static V f(V x, V y) { return Products8u::f<C == Cls::One>(x, y); }
};
template <Cls C>
struct VecOp<OpMul, C, Wyq16s> : std::bool_constant<C == Cls::Plain || C == Cls::One> {
  static V f(V x, V y) { return Products16s::f<C == Cls::One>(x, y); }
};

}  // namespace simd

// d[i] = rule(a[i], b[i]) for i < n. d may equal a or b.
template <class Op, Cls C, class W, class A, class B, class D>
inline void rowVV(const A* a, const B* b, D* d, size_t n, int p) {
  size_t i = 0;
  if constexpr (std::is_same_v<A, D> && std::is_same_v<B, D> && simd::VecOp<Op, C, D>::value) {
    constexpr size_t K = simd::kBytes / sizeof(D);
    for (; i + 2 * K <= n; i += 2 * K) {
      const simd::V r0 = simd::VecOp<Op, C, D>::f(simd::ld(a + i), simd::ld(b + i));
      const simd::V r1 = simd::VecOp<Op, C, D>::f(simd::ld(a + i + K), simd::ld(b + i + K));
      simd::st(d + i, r0);
      simd::st(d + i + K, r1);
    }
    if (i + K <= n) {
      simd::st(d + i, simd::VecOp<Op, C, D>::f(simd::ld(a + i), simd::ld(b + i)));
      i += K;
    }
  }
  // Each element is read before its own position is written, so a destination equal to a source is exact
  // in vector code too; other overlaps are not supported, hence no dependence between iterations.
#pragma GCC ivdep
  for (; i < n; ++i) d[i] = elemOf<Op, C, W, D>(a[i], b[i], p);
}

// d[i] = rule(a[i], c) for i < n parts, with c = c0 at even and c1 at odd parts (a real constant passes
// c0 = c1; a complex one its two parts, n then counting parts). d may equal a.
template <class Op, Cls C, class W, class T, class D>
inline void rowVC(const T* a, T c0, T c1, D* d, size_t n, int p) {
  size_t i = 0;
  if constexpr (std::is_same_v<T, D> && simd::VecOp<Op, C, D>::value) {
    constexpr size_t K = simd::kBytes / sizeof(D);
    const simd::V c = simd::Lane<D>::pair(c0, c1);
    for (; i + 2 * K <= n; i += 2 * K) {
      const simd::V r0 = simd::VecOp<Op, C, D>::f(simd::ld(a + i), c);
      const simd::V r1 = simd::VecOp<Op, C, D>::f(simd::ld(a + i + K), c);
      simd::st(d + i, r0);
      simd::st(d + i + K, r1);
    }
    if (i + K <= n) {
      simd::st(d + i, simd::VecOp<Op, C, D>::f(simd::ld(a + i), c));
      i += K;
    }
  }
  if (c0 == c1) {
#pragma GCC ivdep
    for (; i < n; ++i) d[i] = elemOf<Op, C, W, D>(a[i], c0, p);
    return;
  }
  // Complex constants: i is even here (vector steps cover whole pairs) and n counts whole pairs.
#pragma GCC ivdep
  for (; i + 1 < n; i += 2) {
    const D r0 = elemOf<Op, C, W, D>(a[i], c0, p), r1 = elemOf<Op, C, W, D>(a[i + 1], c1, p);
    d[i] = r0;
    d[i + 1] = r1;
  }
  if (i < n) d[i] = elemOf<Op, C, W, D>(a[i], c0, p);
}

// The wide type of the exact result of one operation on T.
template <class Op, class T>
using WideOf = std::conditional_t<(sizeof(T) >= 4 || (std::is_same_v<Op, OpMul> && std::is_same_v<T, Wyq16u>)),
                                  int64_t, int32_t>;

// Definitions of the named kernels of signal/arith/arith.h (one line of a kernel list each).
#define WYQ_ARITH_DEF_VV(name, C, Op, T)                                         \
  void name(const T* s1, const T* s2, T* d, int32_t len) {                      \
    rowVV<Op, Cls::C, WideOf<Op, T>>(s1, s2, d, static_cast<size_t>(len), 0);   \
  }
#define WYQ_ARITH_DEF_VVP(name, C, Op, T)                                        \
  void name(const T* s1, const T* s2, T* d, int32_t len, int32_t p) {           \
    rowVV<Op, Cls::C, WideOf<Op, T>>(s1, s2, d, static_cast<size_t>(len), p);   \
  }
#define WYQ_ARITH_DEF_VVI(name, C, Op, T)                                        \
  void name(const T* s, T* sd, int32_t len) {                                   \
    rowVV<Op, Cls::C, WideOf<Op, T>>(s, sd, sd, static_cast<size_t>(len), 0);   \
  }
#define WYQ_ARITH_DEF_VVIP(name, C, Op, T)                                       \
  void name(const T* s, T* sd, int32_t len, int32_t p) {                        \
    rowVV<Op, Cls::C, WideOf<Op, T>>(s, sd, sd, static_cast<size_t>(len), p);   \
  }
#define WYQ_ARITH_DEF_VC(name, C, Op, T)                                         \
  void name(const T* s, int32_t val, T* d, int32_t len) {                       \
    const T c = static_cast<T>(val);                                            \
    rowVC<Op, Cls::C, WideOf<Op, T>>(s, c, c, d, static_cast<size_t>(len), 0);  \
  }
#define WYQ_ARITH_DEF_VCP(name, C, Op, T)                                        \
  void name(const T* s, int32_t val, T* d, int32_t len, int32_t p) {            \
    const T c = static_cast<T>(val);                                            \
    rowVC<Op, Cls::C, WideOf<Op, T>>(s, c, c, d, static_cast<size_t>(len), p);  \
  }
#define WYQ_ARITH_DEF_VCI(name, C, Op, T)                                        \
  void name(int32_t val, T* sd, int32_t len) {                                  \
    const T c = static_cast<T>(val);                                            \
    rowVC<Op, Cls::C, WideOf<Op, T>>(sd, c, c, sd, static_cast<size_t>(len), 0); \
  }
#define WYQ_ARITH_DEF_VCIP(name, C, Op, T)                                       \
  void name(int32_t val, T* sd, int32_t len, int32_t p) {                       \
    const T c = static_cast<T>(val);                                            \
    rowVC<Op, Cls::C, WideOf<Op, T>>(sd, c, c, sd, static_cast<size_t>(len), p); \
  }
#define WYQ_ARITH_DEF_VCB(name, C, Op, T)                                        \
  void name(const T* s, T* d, int32_t len) {                                    \
    rowVC<Op, Cls::C, WideOf<Op, T>>(s, T(0), T(0), d, static_cast<size_t>(len), 0); \
  }
#define WYQ_ARITH_DEF_VCBI(name, C, Op, T)                                       \
  void name(T* sd, int32_t len) {                                               \
    rowVC<Op, Cls::C, WideOf<Op, T>>(sd, T(0), T(0), sd, static_cast<size_t>(len), 0); \
  }
#define WYQ_ARITH_DEF(shape, name, cls, op, T) WYQ_ARITH_DEF_##shape(name, cls, op, T)

// ---- entry helpers ----

// H: the largest scale factor with a possibly non-zero result; L: the largest left shift of the Neg class.
struct Limits {
  int32_t H, L;
};

// Runs run(ClsTag<C>{}, p) for the class of sf, or returns zero() above H.
template <class Run, class Zero>
inline StatusCode byScale(int32_t sf, Limits lim, Run&& run, Zero&& zero) {
  if (sf == 0) {
    run(ClsTag<Cls::Plain>{}, 0);
  } else if (sf > 0) {
    if (sf > lim.H) return zero();
    if (sf == 1)
      run(ClsTag<Cls::One>{}, 1);
    else
      run(ClsTag<Cls::Pos>{}, static_cast<int>(sf));
  } else if (sf < -lim.L) {
    run(ClsTag<Cls::Bound>{}, 0);
  } else {
    run(ClsTag<Cls::Neg>{}, static_cast<int>(-sf));
  }
  return StatusOk;
}

// Shortcut fills and copies through the byte kernels, over element counts of any int32 length (the byte
// count is formed at the address width; the caller's buffer of that size exists, so it fits).
template <class T>
inline StatusCode zeroFill(T* dst, uint64_t count) {
  zeroAll(dst, static_cast<size_t>(count * sizeof(T)));
  return StatusOk;
}
template <class T>
inline StatusCode fillWith(T value, T* dst, uint64_t count) {
  static_assert(sizeof(T) <= 8, "fill patterns of up to 8 bytes");
  Wyq64u lo = 0;
  __builtin_memcpy(&lo, &value, sizeof(T));
  fillAll(lo, 0, static_cast<int>(sizeof(T)), dst, static_cast<size_t>(count * sizeof(T)));
  return StatusOk;
}
template <class T>
inline StatusCode copyOf(const T* src, T* dst, uint64_t count) {
  if (src != dst) copyAll(src, dst, static_cast<size_t>(count * sizeof(T)));
  return StatusOk;
}

// Class limits per operation and part type (H, L). H follows from the largest |e|: an 8u sum of 510
// still rounds to 1 at 2^9, an 8u difference of 255 at 2^8, a 16s sum of -65536 to -1 at 2^16, a 32s sum of
// -2^32 to -1 at 2^32, a 16u sum of 131070 at 2^17, a 16u difference of 65535 at 2^16. L is the last shift
// the Neg class performs; below it every non-zero e saturates, which the Bound class does directly. For
// 32-bit parts the shift by 31 is left to the Bound rule, which gives the same values.
template <class Op, class T>
constexpr Limits limitsOf() {
  constexpr bool sum = std::is_same_v<Op, OpAdd>;
  if constexpr (std::is_same_v<Op, OpMul>) {
    if constexpr (std::is_same_v<T, Wyq8u>) return {16, 7};   // 255 * 255 = 65025 rounds to 1 at 2^16
    if constexpr (std::is_same_v<T, Wyq16s>) return {30, 15};  // (-32768)^2 = 2^30
    if constexpr (std::is_same_v<T, Wyq16u>) return {32, 15};  // 65535^2 rounds to 1 at 2^32
  } else {
    if constexpr (std::is_same_v<T, Wyq8u>) return {sum ? 9 : 8, 7};
    if constexpr (std::is_same_v<T, Wyq16s>) return {16, 15};
    if constexpr (std::is_same_v<T, Wyq16u>) return {sum ? 17 : 16, 15};
    if constexpr (std::is_same_v<T, Wyq32s>) return {32, 30};
  }
}

// The whole scaled operation over n parts once the arguments are checked: zero fill above H, one row of
// the class otherwise.
template <class Op, class T>
inline StatusCode scaledVV(const T* a, const T* b, T* d, size_t n, int32_t sf) {
  return byScale(
      sf, limitsOf<Op, T>(),
      [&](auto c, int p) { rowVV<Op, decltype(c)::value, WideOf<Op, T>>(a, b, d, n, p); },
      [&] { return zeroFill(d, n); });
}
template <class Op, class T>
inline StatusCode scaledVC(const T* a, T c0, T c1, T* d, size_t n, int32_t sf) {
  return byScale(
      sf, limitsOf<Op, T>(),
      [&](auto c, int p) { rowVC<Op, decltype(c)::value, WideOf<Op, T>>(a, c0, c1, d, n, p); },
      [&] { return zeroFill(d, n); });
}

// The constant forms of 8u, 16u, 16s and 32s with their shortcuts, after the pointer and length checks:
// - AddC and SubC with sf = 0 and a zero constant copy (or, in place, write nothing);
// - unsigned SubCRev with a zero constant zero-fills whatever sf (every e <= 0);
// - unsigned AddC below -L with a non-zero constant fills the maximum (every e > 0).
// Each gives the values of the class rule; they only skip the arithmetic.
template <class Op, class T>
inline StatusCode constantForm(const T* a, T v, T* d, size_t n, int32_t sf) {
  constexpr bool isUnsigned = std::is_unsigned_v<T>;
  if constexpr (isUnsigned && std::is_same_v<Op, OpSub>) {
    if (v == 0) return zeroFill(d, n);
  }
  if constexpr (!std::is_same_v<Op, OpSub>) {
    if (sf == 0 && v == 0) return copyOf(a, d, n);
  }
  if constexpr (isUnsigned && std::is_same_v<Op, OpAdd>) {
    if (sf < -limitsOf<Op, T>().L && v != 0) return fillWith(std::numeric_limits<T>::max(), d, n);
  }
  return scaledVC<Op, T>(a, v, v, d, n, sf);
}

WYQ_NS_END

// Exported entries of the scaled forms (used outside the build namespace). Pointers are checked first,
// then the length. The complex forms of Add and Sub check the length first, then run the real row over
// twice the length; that part count is formed at the address width, so every valid len is accepted.
#define WYQ_ENTRY_VV(name, Op, T)                                                                 \
  extern "C" StatusCode WYQ_FN(name)(const T* src1, const T* src2, T* dst, int32_t len, int32_t sf) { \
    if (!src1 || !src2 || !dst) return ErrNullPointer;                                            \
    if (len < 1) return ErrSize;                                                                   \
    return wyq::WYQ_CODE::scaledVV<wyq::WYQ_CODE::Op, T>(src1, src2, dst, static_cast<size_t>(len), sf); \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_ENTRY_VVI(name, Op, T)                                                                \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T* srcDst, int32_t len, int32_t sf) {          \
    if (!src || !srcDst) return ErrNullPointer;                                                    \
    if (len < 1) return ErrSize;                                                                   \
    return wyq::WYQ_CODE::scaledVV<wyq::WYQ_CODE::Op, T>(src, srcDst, srcDst, static_cast<size_t>(len), sf); \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_ENTRY_VC(name, Op, T)                                                                 \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T val, T* dst, int32_t len, int32_t sf) {      \
    if (!src || !dst) return ErrNullPointer;                                                       \
    if (len < 1) return ErrSize;                                                                   \
    return wyq::WYQ_CODE::constantForm<wyq::WYQ_CODE::Op, T>(src, val, dst, static_cast<size_t>(len), sf); \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_ENTRY_VCI(name, Op, T)                                                                \
  extern "C" StatusCode WYQ_FN(name)(T val, T* srcDst, int32_t len, int32_t sf) {                 \
    if (!srcDst) return ErrNullPointer;                                                            \
    if (len < 1) return ErrSize;                                                                   \
    return wyq::WYQ_CODE::constantForm<wyq::WYQ_CODE::Op, T>(srcDst, val, srcDst, static_cast<size_t>(len), sf); \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_ENTRY_CPLX_VV(name, Op, C, P)                                                         \
  extern "C" StatusCode WYQ_FN(name)(const C* src1, const C* src2, C* dst, int32_t len, int32_t sf) { \
    if (len < 1) return ErrSize;                                                                   \
    if (!src1 || !src2 || !dst) return ErrNullPointer;                                            \
    return wyq::WYQ_CODE::scaledVV<wyq::WYQ_CODE::Op, P>(reinterpret_cast<const P*>(src1),        \
        reinterpret_cast<const P*>(src2), reinterpret_cast<P*>(dst), 2 * static_cast<size_t>(len), sf); \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_ENTRY_CPLX_VVI(name, Op, C, P)                                                        \
  extern "C" StatusCode WYQ_FN(name)(const C* src, C* srcDst, int32_t len, int32_t sf) {          \
    if (len < 1) return ErrSize;                                                                   \
    if (!src || !srcDst) return ErrNullPointer;                                                    \
    P* sd = reinterpret_cast<P*>(srcDst);                                                          \
    return wyq::WYQ_CODE::scaledVV<wyq::WYQ_CODE::Op, P>(reinterpret_cast<const P*>(src), sd, sd,  \
                                                         2 * static_cast<size_t>(len), sf);        \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
// Complex constants have no shortcut: a zero constant runs the class row like any other.
#define WYQ_ENTRY_CPLX_VC(name, Op, C, P)                                                         \
  extern "C" StatusCode WYQ_FN(name)(const C* src, C val, C* dst, int32_t len, int32_t sf) {      \
    if (!src || !dst) return ErrNullPointer;                                                       \
    if (len < 1) return ErrSize;                                                                   \
    return wyq::WYQ_CODE::scaledVC<wyq::WYQ_CODE::Op, P>(reinterpret_cast<const P*>(src), val.re, val.im, \
        reinterpret_cast<P*>(dst), 2 * static_cast<size_t>(len), sf);                              \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_ENTRY_CPLX_VCI(name, Op, C, P)                                                        \
  extern "C" StatusCode WYQ_FN(name)(C val, C* srcDst, int32_t len, int32_t sf) {                 \
    if (!srcDst) return ErrNullPointer;                                                            \
    if (len < 1) return ErrSize;                                                                   \
    P* sd = reinterpret_cast<P*>(srcDst);                                                          \
    return wyq::WYQ_CODE::scaledVC<wyq::WYQ_CODE::Op, P>(sd, val.re, val.im, sd,                   \
                                                         2 * static_cast<size_t>(len), sf);        \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(name);

#endif
