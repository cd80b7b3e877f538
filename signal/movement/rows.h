// The row driver of the element-wise data-movement kernels (complex parts, conjugation, byte swap, NaN
// replacement) and the length check of their entries.
//
// The kernels move bit patterns through integer registers or bit-exact shuffles of the vector layer; no
// floating value meets an arithmetic unit (or the x87 stack in ia32 builds), so NaN payloads and signs of
// zero survive. No pointer is assumed aligned beyond a byte.
#ifndef WYQ_SIGNAL_MOVEMENT_ROWS_H
#define WYQ_SIGNAL_MOVEMENT_ROWS_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

namespace rows {

using simd::ld;
using simd::st;

// The integer register of the row kernels and its width in bytes.
constexpr size_t W = simd::kIntBytes;
template <class T>
using Reg = simd::Vec<T, simd::kIntBytes>;

constexpr size_t kNoStream = ~static_cast<size_t>(0);

// Whether len elements of elemBytes bytes have a byte count of the address width. Only in 32-bit builds,
// and only for lengths no buffer can hold, is it false; the entries then return ErrSize rather than let a
// wrapped count reach the kernels, which index bytes in size_t.
inline bool addressable(int32_t len, size_t elemBytes) {
  return static_cast<uint64_t>(len) * elemBytes <= static_cast<uint64_t>(SIZE_MAX);
}

// A register to any address, or non-temporally to a register-aligned one.
template <bool Stream, class V>
inline void put(void* p, V v) {
  if (Stream) {
    simd::streamStore(p, v);
  } else {
    simd::store(p, v);
  }
}

// Runs a kernel over elements 0 … len-1 of a row whose destination is `dst` with `elemBytes` bytes per
// destination element: k.one(i) does element i, k.block<Stream>(i) elements i … i+K::B-1. Single
// elements go first until the destination reaches a W-byte boundary (when it lies on an element boundary;
// otherwise blocks store unaligned throughout), then blocks, then the last elements singly. When more
// than streamAbove elements remain after the alignment the blocks are stored non-temporally (the
// destination is aligned then) and a store fence follows them.
template <class K>
inline void runRow(K& k, const void* dst, size_t elemBytes, size_t len, size_t streamAbove = kNoStream) {
  size_t i = 0;
  const uintptr_t a = reinterpret_cast<uintptr_t>(dst);
  const bool onElement = a % elemBytes == 0;
  if (onElement)
    while (i < len && ((a + i * elemBytes) & (W - 1)) != 0) k.one(i++);
  if (onElement && len - i > streamAbove && len - i >= K::B) {
    for (; i + K::B <= len; i += K::B) k.template block<true>(i);
    simd::streamFence();
  } else {
    for (; i + K::B <= len; i += K::B) k.template block<false>(i);
  }
  for (; i < len; ++i) k.one(i);
}

}  // namespace rows

WYQ_NS_END

#endif
