// Row shapes shared by the conversion, bitwise and shift families: one loop per shape, the element rule a
// functor. The loops are plain so that the compiler vectorises them at the build's full vector width; a
// family that needs a hand-written vector body passes it as a block functor.
//
// A destination equal to the source is fine for every shape (each block is read before it is stored);
// rows that overlap otherwise take serialRow.
#ifndef WYQ_SIGNAL_ELEMENTWISE_H
#define WYQ_SIGNAL_ELEMENTWISE_H

#include <stdint.h>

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

WYQ_NS_END

#endif
