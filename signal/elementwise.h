// Row shapes shared by the conversion, bitwise and shift families: one loop per shape, the element rule a
// functor. The loops are plain so that the compiler vectorises them at the build's full vector width; a
// family that needs a hand-written vector body passes it as a block functor.
//
// A destination equal to the source is fine for every shape (each block is read before it is stored);
// rows that overlap otherwise take serialRow.
#ifndef WYQ_SIGNAL_ELEMENTWISE_H
#define WYQ_SIGNAL_ELEMENTWISE_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

// Bit images of scalars.
using simd::bitsOf;
using simd::doubleOf;
using simd::floatOf;

// dst[i] = f(src[i]) for i in [0, len).
template <class S, class D, class F>
inline void mapRow(const S* src, D* dst, int32_t len, F f) {
  for (int32_t i = 0; i < len; ++i) dst[i] = f(src[i]);
}

// mapRow for buffers that may overlap in any way (types that differ included): strictly one element after
// another, each read just before its result is stored.
template <class S, class D, class F>
inline void serialRow(const S* src, D* dst, int32_t len, F f) {
  for (int32_t i = 0; i < len; ++i) {
    const S v = src[i];
    simd::memoryBarrier();
    dst[i] = f(v);
    simd::memoryBarrier();
  }
}

// True when the byte ranges of the two rows share a byte.
template <class S, class D>
inline bool rowsOverlap(const S* src, const D* dst, int32_t len) {
  const uintptr_t s = reinterpret_cast<uintptr_t>(src), d = reinterpret_cast<uintptr_t>(dst);
  const uint64_t n = static_cast<uint64_t>(len);
  return s < d ? d - s < n * sizeof(S) : s - d < n * sizeof(D);
}

// dst[i] = f(a[i], b[i]) for i in [0, len).
template <class A, class B, class D, class F>
inline void zipRow(const A* a, const B* b, D* dst, int32_t len, F f) {
  for (int32_t i = 0; i < len; ++i) dst[i] = f(a[i], b[i]);
}

// A row with a hand-written vector body: block(src + i, dst + i) converts N elements while at least
// N remain (and the block's reach, extra elements of the source it may read past its N, stays inside);
// the rest one at a time.
template <int N, int Reach, class S, class D, class Block, class F>
inline void blockRow(const S* src, D* dst, int32_t len, Block block, F f) {
  int32_t i = 0;
  for (; i + N + Reach <= len; i += N) block(src + i, dst + i);
  for (; i < len; ++i) dst[i] = f(src[i]);
}

// ---- elementwise functors with a scalar and a vector half ----------------------------------------------
// A rule written once as a template over X (a scalar T or a register of T lanes) serves both halves: pick
// is the ternary for scalars and the lane select for registers, absOf / withSignOf clear and transfer the
// sign bit of floating values (NaNs and zeros included).

// The build's register of T lanes: integer lanes at the integer width, floating lanes at the floating one.
template <class T>
using RegOf = simd::Vec<T, std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes>;

template <class M, class X>
inline X pick(M m, X a, X b) {
  if constexpr (std::is_arithmetic_v<X>) return m ? a : b;
  else return simd::select(m, a, b);
}
template <class X>
inline X absOf(X x) {
  if constexpr (std::is_same_v<X, float>) return floatOf(bitsOf(x) & 0x7FFFFFFFu);
  else if constexpr (std::is_same_v<X, double>) return doubleOf(bitsOf(x) & 0x7FFFFFFFFFFFFFFFull);
  else return simd::absBits(x);
}
// a with the sign bit of s OR-ed in.
template <class X>
inline X withSignOf(X a, X s) {
  if constexpr (std::is_same_v<X, float>) return floatOf(bitsOf(a) | (bitsOf(s) & 0x80000000u));
  else if constexpr (std::is_same_v<X, double>) return doubleOf(bitsOf(a) | (bitsOf(s) & 0x8000000000000000ull));
  else return simd::orSign(a, s);
}
// |x| of signed integers with saturation: -32768 gives 32767, -2^31 gives 2^31 - 1 (a 16-bit lane is the
// larger of x and the saturated 0 - x; 32-bit lanes take the wrapped magnitude, and the one that stays
// negative is inverted).
template <class X>
inline X absSat(X x) {
  if constexpr (std::is_same_v<X, int16_t>) {
    const int32_t y = x < -32767 ? -32767 : x;
    return static_cast<X>(y < 0 ? -y : y);
  } else if constexpr (std::is_same_v<X, int32_t>) {
    const uint32_t m = static_cast<uint32_t>(x >> 31), r = (static_cast<uint32_t>(x) ^ m) - m;
    return static_cast<X>(r ^ (0u - (r >> 31)));
  } else if constexpr (std::is_same_v<typename simd::Lanes<X>::T, int16_t>) {
    return simd::maxOf(x, simd::subSat(X{}, x));
  } else {
    using U = typename simd::Lanes<X>::U;
    const U m = simd::as<U>(x >> 31), r = (simd::as<U>(x) ^ m) - m;
    return simd::as<X>(r ^ simd::as<U>(simd::as<X>(r) >> 31));
  }
}
// x, or a register of x in every lane.
template <class X, class T>
inline X lift(T x) {
  if constexpr (std::is_arithmetic_v<X>) return static_cast<X>(x);
  else return simd::splat<X>(x);
}

// dst[i] = op(src[i]) for i in [0, len): op.template at<X>(x) is the rule for a scalar or a register. Regs
// whole registers a step (each step read before it is stored, so dst may equal src), then single
// registers, the last elements through the scalar half.
template <int Regs = 2, class T, class Op>
inline void unaryRow(const T* src, T* dst, size_t len, const Op& op) {
  using V = RegOf<T>;
  constexpr size_t n = simd::Lanes<V>::kN;
  size_t i = 0;
  for (; i + Regs * n <= len; i += Regs * n) {
    V x[Regs];
    for (int k = 0; k < Regs; ++k) x[k] = simd::load<V>(src + i + k * n);
    for (int k = 0; k < Regs; ++k) simd::store(dst + i + k * n, op.template at<V>(x[k]));
  }
  for (; i + n <= len; i += n) simd::store(dst + i, op.template at<V>(simd::load<V>(src + i)));
  for (; i < len; ++i) dst[i] = op.template at<T>(src[i]);
}

WYQ_NS_END

#endif
