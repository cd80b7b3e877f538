// What the comparisons and the range counts share: element masks of a block of pixels and their
// combination into one mask byte per pixel.
//
// A block is kB pixels (kB the integer register's bytes), so its mask is one byte register and its
// CH x kB elements are CH x sizeof(T) element registers, element register r holding elements
// r x lanes … of the block. Each element register's comparison result (all ones or zero per lane) is
// narrowed by signed-saturating packs to bytes: byte register j holds the masks of elements j x kB …
// (j + 1) x kB - 1. A pixel's byte is then the AND of its channels' bytes (C3: three neighbouring bytes;
// C4 and AC4: one 32-bit lane, AC4 looking at its three low bytes only). Every block starts at a pixel, so
// a constant operand is a fixed pattern of CH element registers, register r meeting pattern register
// r mod CH (three registers of a three-channel pattern hold a whole number of pixels, one register of a
// four-channel one).
//
// The last pixels of a row that fill no whole block are copied into a zeroed block and computed there,
// so every pixel runs the same lanes and nothing outside the rows is read or written.
#ifndef WYQ_IMAGE_COMPARE_COMPARE_H
#define WYQ_IMAGE_COMPARE_COMPARE_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace compare {

constexpr int kB = simd::kIntBytes;
using VB = simd::Vec<int8_t, kB>;
template <class T>
using VT = simd::Vec<T, kB>;
template <class T>
using MT = typename simd::Lanes<VT<T>>::Mask;
template <class T>
constexpr int kL = kB / static_cast<int>(sizeof(T));

// ---- operands ------------------------------------------------------------------------------------------

// A second image: its elements at the block's own positions.
template <class T>
struct RowOperand {
  const T* p;
  RowOperand at(size_t off) const { return {p + off}; }
  // The last `count` elements from `off`, copied into the zeroed block `buf`.
  RowOperand tail(size_t off, size_t count, T* buf) const {
    __builtin_memcpy(buf, p + off, count * sizeof(T));
    return {buf};
  }
  WYQ_SIMD_INLINE VT<T> reg(int r) const { return simd::load<VT<T>>(p + static_cast<size_t>(r) * kL<T>); }
};

// Per-channel constants: pattern register q holds c[(q x lanes + l) mod CH] in lane l.
template <class T, int CH>
struct PatternOperand {
  VT<T> v[CH];
  explicit PatternOperand(const T* c) {
    for (int q = 0; q < CH; ++q)
      for (int l = 0; l < kL<T>; ++l) v[q][l] = c[(q * kL<T> + l) % CH];
  }
  const PatternOperand& at(size_t) const { return *this; }
  const PatternOperand& tail(size_t, size_t, T*) const { return *this; }
  WYQ_SIMD_INLINE VT<T> reg(int r) const { return v[r % CH]; }
};

// Two per-channel patterns (the bounds of a range).
template <class T>
struct Bounds {
  VT<T> lo, hi;
};
template <class T, int CH>
struct BoundsOperand {
  PatternOperand<T, CH> lo, hi;
  BoundsOperand(const T* l, const T* h) : lo(l), hi(h) {}
  const BoundsOperand& at(size_t) const { return *this; }
  const BoundsOperand& tail(size_t, size_t, T*) const { return *this; }
  WYQ_SIMD_INLINE Bounds<T> reg(int r) const { return {lo.reg(r), hi.reg(r)}; }
};

// ---- relations (x the image's element, y the other operand's; Swap exchanges them) --------------------

// 8u and 16u lanes compare unsigned, 16s signed, 32f ordered (a NaN lane is false in all three).
struct RelLT {
  template <class V>
  WYQ_SIMD_INLINE auto operator()(V a, V b) const { return a < b; }
};
struct RelLE {
  template <class V>
  WYQ_SIMD_INLINE auto operator()(V a, V b) const { return a <= b; }
};
struct RelEQ {
  template <class V>
  WYQ_SIMD_INLINE auto operator()(V a, V b) const { return a == b; }
};
// |a - b| <= eps: the single-precision difference with its sign bit cleared, compared ordered, so that a
// NaN difference (a NaN operand, equal infinities) or a NaN eps fails.
struct RelEqEps {
  VT<float> eps;
  explicit RelEqEps(float e) : eps(VT<float>{} + e) {}
  WYQ_SIMD_INLINE MT<float> operator()(VT<float> a, VT<float> b) const { return simd::absBits(a - b) <= eps; }
};

// ---- blocks --------------------------------------------------------------------------------------------

// Element masks of sizeof(T) element registers narrowed to one byte register (in lane order).
template <class T>
WYQ_SIMD_INLINE VB narrow(const MT<T> (&m)[sizeof(T)]) {
  if constexpr (sizeof(T) == 1) {
    return simd::as<VB>(m[0]);
  } else if constexpr (sizeof(T) == 2) {
    return simd::packSat<int8_t>(m[0], m[1]);
  } else {
    return simd::packSat<int8_t>(simd::packSat<int16_t>(m[0], m[1]), simd::packSat<int16_t>(m[2], m[3]));
  }
}

// The CH byte registers of element masks of the block at a.
template <class T, int CH, bool Swap, class Op, class Y>
WYQ_SIMD_INLINE void elemMasks(const T* a, const Y& y, const Op& op, VB (&em)[CH]) {
  constexpr int s = static_cast<int>(sizeof(T));
  for (int j = 0; j < CH; ++j) {
    MT<T> m[s];
    for (int k = 0; k < s; ++k) {
      const int r = j * s + k;
      const VT<T> x = simd::load<VT<T>>(a + static_cast<size_t>(r) * kL<T>);
      if constexpr (Swap) m[k] = op(y.reg(r), x);
      else m[k] = op(x, y.reg(r));
    }
    em[j] = narrow<T>(m);
  }
}

// One byte per pixel: the AND of its compared channels' bytes.
template <int CH, bool Alpha>
WYQ_SIMD_INLINE VB pixelMask(const VB (&em)[CH]) {
  if constexpr (CH == 1) {
    return em[0];
  } else if constexpr (CH == 3) {
    return simd::andTriples(em[0], em[1], em[2]);
  } else {
    using VI = simd::Vec<int32_t, kB>;
    constexpr int32_t keep = Alpha ? 0x00FFFFFF : -1;
    VI p[4];
    for (int j = 0; j < 4; ++j) p[j] = (simd::as<VI>(em[j]) & keep) == keep;
    return simd::packSat<int8_t>(simd::packSat<int16_t>(p[0], p[1]), simd::packSat<int16_t>(p[2], p[3]));
  }
}

// The last m < kB pixels, computed in a zeroed block (out of line: its aligned stack copies would make
// every row's call set up a realigned frame).
template <class T, int CH, bool Alpha, bool Swap, class Op, class Y>
[[gnu::noinline]] void maskTail(const T* a, const Y& y, size_t off, uint8_t* d, size_t m, const Op& op) {
  constexpr size_t E = static_cast<size_t>(CH) * kB;
  alignas(64) T ta[E] = {};
  alignas(64) T tb[E] = {};
  __builtin_memcpy(ta, a + off * CH, m * CH * sizeof(T));
  VB em[CH];
  elemMasks<T, CH, Swap>(ta, y.tail(off * CH, m * CH, tb), op, em);
  alignas(64) uint8_t out[kB];
  simd::store(out, pixelMask<CH, Alpha>(em));
  __builtin_memcpy(d + off, out, m);
}

// The mask bytes of n pixels from a (CH elements each) and the other operand y.
template <class T, int CH, bool Alpha, bool Swap, class Op, class Y>
inline void maskRun(const T* a, const Y& y, uint8_t* d, size_t n, const Op& op) {
  size_t i = 0;
  for (; i + kB <= n; i += kB) {
    VB em[CH];
    elemMasks<T, CH, Swap>(a + i * CH, y.at(i * CH), op, em);
    simd::store(d + i, pixelMask<CH, Alpha>(em));
  }
  if (i < n) maskTail<T, CH, Alpha, Swap>(a, y, i, d, n - i, op);
}

// Rows whose steps all equal their row bytes are one run of width x height pixels (when its byte count
// fits the address width), so that the blocks run across the row ends.
inline bool joined(uint64_t rowBytes, int32_t aStep, int32_t bStep, int32_t w, int32_t dStep, int32_t h) {
  return h > 1 && contiguous(rowBytes, aStep) && contiguous(rowBytes, bStep) &&
         contiguous(static_cast<uint64_t>(w), dStep) && runFits(rowBytes, static_cast<uint64_t>(h));
}

// src1 op src2 over a region (the checks passed: pointers, steps >= 1, sizes >= 1).
template <class T, int CH, bool Alpha, class Op>
inline void twoImages(const T* a, int32_t as, const T* b, int32_t bs, uint8_t* d, int32_t ds, int32_t w, int32_t h,
                      const Op& op) {
  const uint64_t rowBytes = static_cast<uint64_t>(w) * CH * sizeof(T);
  if (joined(rowBytes, as, bs, w, ds, h)) {
    maskRun<T, CH, Alpha, false>(a, RowOperand<T>{b}, d, static_cast<size_t>(w) * static_cast<size_t>(h), op);
    return;
  }
  for (int32_t y = 0; y < h; ++y)
    maskRun<T, CH, Alpha, false>(rowAt(a, as, y), RowOperand<T>{rowAt(b, bs, y)}, rowAt(d, ds, y),
                                 static_cast<size_t>(w), op);
}

// src op c (Swap: c op src) over a region, c four per-channel values (C1 the first, C3 and AC4 three).
template <class T, int CH, bool Alpha, bool Swap, class Op>
inline void withConstant(const T* a, int32_t as, const T (&c)[4], uint8_t* d, int32_t ds, int32_t w, int32_t h,
                         const Op& op) {
  const PatternOperand<T, CH> pat(c);
  const uint64_t rowBytes = static_cast<uint64_t>(w) * CH * sizeof(T);
  if (joined(rowBytes, as, as, w, ds, h)) {
    maskRun<T, CH, Alpha, Swap>(a, pat, d, static_cast<size_t>(w) * static_cast<size_t>(h), op);
    return;
  }
  for (int32_t y = 0; y < h; ++y)
    maskRun<T, CH, Alpha, Swap>(rowAt(a, as, y), pat, rowAt(d, ds, y), static_cast<size_t>(w), op);
}

}  // namespace compare
}  // namespace image
WYQ_NS_END

#endif
