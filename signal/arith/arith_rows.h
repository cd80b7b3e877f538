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
// and 32s, and Pos of 8u products) have hand-written vector bodies: saturating byte and word instructions,
// and for 32-bit lanes overflow masks and halving decompositions that stay exact without 64-bit lanes.
#ifndef WYQ_SIGNAL_ARITH_ROWS_H
#define WYQ_SIGNAL_ARITH_ROWS_H

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <type_traits>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "simd/mean.h"
#include "simd/simd.h"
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

namespace arith {

// The register of a lane type at the build's integer width.
template <class T>
using Reg = simd::Vec<T, simd::kIntBytes>;

// A register holding c0 in its even lanes and c1 in its odd ones.
template <class T>
inline Reg<T> pairOf(T c0, T c1) {
  using U = std::make_unsigned_t<T>;
  using W = std::conditional_t<sizeof(T) == 1, uint16_t, std::conditional_t<sizeof(T) == 2, uint32_t, uint64_t>>;
  const W lo = static_cast<U>(c0), hi = static_cast<U>(c1);
  return simd::as<Reg<T>>(simd::splat<Reg<W>>(static_cast<W>(lo | static_cast<W>(hi << (8 * sizeof(T))))));
}

// Lane arithmetic per element type: sat(x + y), sat(m - s) and their halves RNE((x + y) / 2),
// RNE((m - s) / 2), all exact.
//
// Unsigned lanes: the rounded-up mean c = ceil((x + y) / 2) is one instruction; the sum is odd where
// (x ^ y) is, and then the even neighbour of the half is c where c is even and c - 1 where it is odd:
// c with bit 0 cleared either way. A negative difference stores 0 in every class, so differences start
// from the saturating d = m - s and halve as the sum d + 0.
// Signed lanes: floor((x + y) / 2) = (x & y) + ((x ^ y) >> 1) and floor((m - s) / 2) =
// ((m ^ s) >> 1) - (~m & s) (from x + y = 2 (x & y) + (x ^ y) and m - s = (m ^ s) - 2 (~m & s)); each
// result is inside the lane, so nothing overflows. The tie step of a sum cannot leave the lane (a floor of
// max comes only from max + max, an even sum); that of a difference saturates, since max - min halves to
// max + 1/2 and rounds to max + 1.
template <class T>
struct Lane;

template <class T>
struct UnsignedLane {
  using V = Reg<T>;
  static V add(V x, V y) { return simd::addSat(x, y); }
  static V sub(V m, V s) { return simd::subSat(m, s); }
  static V halfAdd(V x, V y) { return simd::roundedUpMean(x, y) & ~((x ^ y) & 1); }
  static V halfSub(V m, V s) {
    const V d = simd::subSat(m, s);
    return simd::roundedUpMean(d, V{}) & ~(d & 1);
  }
};
template <>
struct Lane<Wyq8u> : UnsignedLane<Wyq8u> {};
template <>
struct Lane<Wyq16u> : UnsignedLane<Wyq16u> {};

template <>
struct Lane<Wyq16s> {
  using V = Reg<Wyq16s>;
  static V add(V x, V y) { return simd::addSat(x, y); }
  static V sub(V m, V s) { return simd::subSat(m, s); }
  static V halfAdd(V x, V y) {
    const V o = x ^ y, h = (x & y) + (o >> 1);
    return h + (o & h & 1);
  }
  static V halfSub(V m, V s) {
    const V o = m ^ s, h = (o >> 1) - (~m & s);
    return simd::addSat(h, o & h & 1);
  }
};

template <>
struct Lane<Wyq32s> {
  using V = Reg<Wyq32s>;
  using U = Reg<uint32_t>;
  static constexpr int32_t kMax = 0x7FFFFFFF;
  // The wrapped sum and difference (unsigned lanes: no signed overflow).
  static V wrapAdd(V x, V y) { return simd::as<V>(simd::as<U>(x) + simd::as<U>(y)); }
  static V wrapSub(V x, V y) { return simd::as<V>(simd::as<U>(x) - simd::as<U>(y)); }
  // a where the sign bit of s is set, else b. The 32-byte floating blend reads the sign bit itself, which
  // saves the shift that spreads it for the byte blend; 16-byte registers spread it.
  static V bySign(V s, V a, V b) {
    if constexpr (sizeof(V) == 32) {
      using F = simd::Vec<float, sizeof(V)>;
      return simd::as<V>(simd::selectBySign(simd::as<F>(s), simd::as<F>(a), simd::as<F>(b)));
    } else {
      return simd::selectBySign(s, a, b);
    }
  }
  // Overflow happened where both operands differ in sign from the wrapped sum; the bound then has the sign
  // of the operands: (x >> 31) ^ max.
  static V add(V x, V y) {
    const V w = wrapAdd(x, y);
    return bySign((x ^ w) & (y ^ w), (x >> 31) ^ kMax, w);
  }
  // Overflow happened where the operands differ in sign and the wrapped difference differs from m.
  static V sub(V m, V s) {
    const V w = wrapSub(m, s);
    return bySign((m ^ s) & (m ^ w), (m >> 31) ^ kMax, w);
  }
  static V halfAdd(V x, V y) {
    const V o = x ^ y, h = (x & y) + (o >> 1);
    return h + (o & h & 1);
  }
  // h + 1 where the tie goes up, held at max.
  static V halfSub(V m, V s) {
    const V o = m ^ s, h = (o >> 1) - (~m & s);
    return h + (~(h == kMax) & (o & h & 1));
  }
};

// Exact products. 8u: the 16-bit product (at most 65025) is held unsigned; adding 0xFF00 with unsigned
// saturation and taking it away again clamps it to 255 before the unsigned pack. 16s: the 32-bit product
// from its low and high halves. Both widen by interleaving within 128-bit blocks, which the block-wise
// pack undoes. The halving step adds bit 1 of p before the shift, as the class formula does.
//
// 8u with 2 <= sf <= 16: (e + b) >> sf with b = 2^(sf-1) - 1 + bit sf of e can pass 16 bits (65025 +
// 32768 at sf 16), so it is formed as ((e + b) >> 1) >> (sf - 1), the halved sum taken without a carry
// out as (e & b) + ((e ^ b) >> 1).
struct Products8u {
  using V = Reg<Wyq8u>;
  using W = Reg<uint16_t>;
  static W clamp255(W p) { return simd::subSat(simd::addSat(p, simd::splat<W>(0xFF00)), simd::splat<W>(0xFF00)); }
  static W scaled(W e, int sf) {
    const W b = (simd::shiftRightBy(e, static_cast<uint32_t>(sf)) & 1) +
                simd::splat<W>(static_cast<uint16_t>((1u << (sf - 1)) - 1));
    return simd::shiftRightBy((e & b) + ((e ^ b) >> 1), static_cast<uint32_t>(sf - 1));
  }
  template <Cls C>
  static V f(V x, V y, int sf) {
    const V z{};
    W lo = simd::as<W>(simd::interleaveLo(x, z)) * simd::as<W>(simd::interleaveLo(y, z));
    W hi = simd::as<W>(simd::interleaveHi(x, z)) * simd::as<W>(simd::interleaveHi(y, z));
    if constexpr (C == Cls::One) {
      lo = (lo + ((lo >> 1) & 1)) >> 1;
      hi = (hi + ((hi >> 1) & 1)) >> 1;
    } else if constexpr (C == Cls::Pos) {
      lo = scaled(lo, sf);
      hi = scaled(hi, sf);
    }
    using S = Reg<int16_t>;
    return simd::packSatBlocks<uint8_t>(simd::as<S>(clamp255(lo)), simd::as<S>(clamp255(hi)));
  }
};
struct Products16s {
  using V = Reg<Wyq16s>;
  using W = Reg<int32_t>;
  template <bool Half>
  static V f(V x, V y) {
    using U = Reg<uint16_t>;
    const V l = simd::as<V>(simd::as<U>(x) * simd::as<U>(y)), h = simd::mulHigh(x, y);
    W p0 = simd::as<W>(simd::interleaveLo(l, h)), p1 = simd::as<W>(simd::interleaveHi(l, h));
    if (Half) {
      p0 = (p0 + ((p0 >> 1) & 1)) >> 1;
      p1 = (p1 + ((p1 >> 1) & 1)) >> 1;
    }
    return simd::packSatBlocks<int16_t>(p0, p1);
  }
};
// 16u: the 32-bit product as its high and low halves h:l (PMULHUW and the plain low product). Plain
// saturates wherever h is not zero. The halving step adds bit 1 of the product, b = (l >> 1) & 1, to h:l
// (the carry into h happens only for l = 0xFFFF, where b is 1) and shifts right by one; the result
// saturates wherever the shifted high half is not zero.
struct Products16u {
  using V = Reg<Wyq16u>;
  template <bool Half>
  static V f(V x, V y) {
    V l = x * y, h = simd::mulHighUnsigned(x, y);
    if (Half) {
      h -= simd::as<V>(l == 0xFFFF);  // the carry: a true comparison is all ones
      l += (l >> 1) & 1;
      const V r = (l >> 1) | (h << 15);
      h >>= 1;
      l = r;
    }
    return l | ~simd::as<V>(h == 0);
  }
};

template <class T, class = void>
struct HasLane : std::false_type {};
template <class T>
struct HasLane<T, std::void_t<decltype(sizeof(Lane<T>))>> : std::true_type {};

// The vector form of one operation and class, where one is written: x is the first operand as the
// elementwise rule sees it (vector element), y the second, p the class parameter of scaleTo.
template <class Op, Cls C, class T>
struct VecOp : std::false_type {};
template <Cls C, class T>
struct VecOp<OpAdd, C, T> : std::bool_constant<HasLane<T>::value && (C == Cls::Plain || C == Cls::One)> {
  static Reg<T> f(Reg<T> x, Reg<T> y, int) { return C == Cls::Plain ? Lane<T>::add(x, y) : Lane<T>::halfAdd(x, y); }
};
template <Cls C, class T>
struct VecOp<OpSub, C, T> : std::bool_constant<HasLane<T>::value && (C == Cls::Plain || C == Cls::One)> {
  static Reg<T> f(Reg<T> x, Reg<T> y, int) { return C == Cls::Plain ? Lane<T>::sub(y, x) : Lane<T>::halfSub(y, x); }
};
template <Cls C, class T>
struct VecOp<OpSubC, C, T> : std::bool_constant<HasLane<T>::value && (C == Cls::Plain || C == Cls::One)> {
  static Reg<T> f(Reg<T> x, Reg<T> y, int) { return C == Cls::Plain ? Lane<T>::sub(x, y) : Lane<T>::halfSub(x, y); }
};

template <Cls C>
struct VecOp<OpMul, C, Wyq8u> : std::bool_constant<C == Cls::Plain || C == Cls::One || C == Cls::Pos> {
  static Reg<Wyq8u> f(Reg<Wyq8u> x, Reg<Wyq8u> y, int p) { return Products8u::f<C>(x, y, p); }
};
template <Cls C>
struct VecOp<OpMul, C, Wyq16u> : std::bool_constant<C == Cls::Plain || C == Cls::One> {
  static Reg<Wyq16u> f(Reg<Wyq16u> x, Reg<Wyq16u> y, int) { return Products16u::f<C == Cls::One>(x, y); }
};
template <Cls C>
struct VecOp<OpMul, C, Wyq16s> : std::bool_constant<C == Cls::Plain || C == Cls::One> {
  static Reg<Wyq16s> f(Reg<Wyq16s> x, Reg<Wyq16s> y, int) { return Products16s::f<C == Cls::One>(x, y); }
};

}  // namespace arith

// d[i] = rule(a[i], b[i]) for i < n. d may equal a or b.
template <class Op, Cls C, class W, class A, class B, class D>
inline void rowVV(const A* a, const B* b, D* d, size_t n, int p) {
  size_t i = 0;
  if constexpr (std::is_same_v<A, D> && std::is_same_v<B, D> && arith::VecOp<Op, C, D>::value) {
    using V = arith::Reg<D>;
    using F = arith::VecOp<Op, C, D>;
    constexpr size_t K = simd::Lanes<V>::kN;
    // Four registers a step: one register a step is bound by the loop's own instructions in cache. A sum
    // or difference register is stored right after its own loads (d equal to a source stays exact), which
    // makes 640 x 480 8u differences (SSE4.2, in the second-level cache) 1.03 to 1.04 times the speed of
    // four loads ahead of the stores; products keep the loads ahead, as the constant rows do (1080p 16s
    // products 0.98 to 0.99 times the speed stored one by one).
    for (; i + 4 * K <= n; i += 4 * K) {
      if constexpr (std::is_same_v<Op, OpMul>) {
        V r[4];
        for (size_t k = 0; k < 4; ++k) r[k] = F::f(simd::load<V>(a + i + k * K), simd::load<V>(b + i + k * K), p);
        for (size_t k = 0; k < 4; ++k) simd::store(d + i + k * K, r[k]);
      } else {
        for (size_t k = 0; k < 4; ++k)
          simd::store(d + i + k * K, F::f(simd::load<V>(a + i + k * K), simd::load<V>(b + i + k * K), p));
      }
    }
    for (; i + K <= n; i += K) simd::store(d + i, F::f(simd::load<V>(a + i), simd::load<V>(b + i), p));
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
  if constexpr (std::is_same_v<T, D> && arith::VecOp<Op, C, D>::value) {
    using V = arith::Reg<D>;
    using F = arith::VecOp<Op, C, D>;
    constexpr size_t K = simd::Lanes<V>::kN;
    const V c = arith::pairOf(c0, c1);
    // Four loads ahead of the stores: stored one by one, 1080p 16s products by a constant ran 0.92 times
    // the speed (AVX2) and differences from a constant no faster.
    for (; i + 4 * K <= n; i += 4 * K) {
      V r[4];
      for (size_t k = 0; k < 4; ++k) r[k] = F::f(simd::load<V>(a + i + k * K), c, p);
      for (size_t k = 0; k < 4; ++k) simd::store(d + i + k * K, r[k]);
    }
    for (; i + K <= n; i += K) simd::store(d + i, F::f(simd::load<V>(a + i), c, p));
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
