// What the layer specs and their processing share: header access at any block address, tap placement,
// the mirrored border copy, and the conversions whose results must not depend on the arch.
#ifndef WYQ_VISION_PYRAMID_SPEC_H
#define WYQ_VISION_PYRAMID_SPEC_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pyramid {

// The smallest normal single-precision number: sums and differences at most this large count as zero.
constexpr float kTiny = 1.1754944e-38f;

inline uintptr_t align32(uintptr_t a) { return (a + 31) & ~static_cast<uintptr_t>(31); }

// The tap array: align32(S + 16) + 32 (S + 48 … S + 79) behind the 44- or 48-byte ia32 headers; behind the
// 60- or 64-byte x86-64 headers the first multiple of 32 at or after S + 64 (S + 64 … S + 95), so an
// x86-64 spec may need 16 bytes more than the ia32 one.
constexpr int64_t kTapsReach = sizeof(void*) == 4 ? 79 : 95;
inline uintptr_t tapsAddress(const void* block) {
  const uintptr_t s = reinterpret_cast<uintptr_t>(block);
  return sizeof(void*) == 4 ? align32(s + 16) + 32 : align32(s + 64);
}

// Headers sit at the block's first byte, which need not be aligned: they move by bytes.
template <class H>
inline H loadHeader(const void* block) {
  H h;
  memcpy(&h, block, sizeof h);
  return h;
}
template <class H>
inline void storeHeader(void* block, const H& h) {
  memcpy(block, &h, sizeof h);
}

// float -> int32 truncating toward zero, saturated (NaN gives 0).
inline int32_t truncSat32(float v) {
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483904.0f) return INT32_MIN;
  if (!(v == v)) return 0;
  return static_cast<int32_t>(v);
}
// double -> int32 likewise.
inline int32_t truncSat32(double v) {
  if (v >= 2147483648.0) return INT32_MAX;
  if (v <= -2147483649.0) return INT32_MIN;
  if (!(v == v)) return 0;
  return static_cast<int32_t>(v);
}

// int64 -> float rounded to nearest even, the same on both archs (ia32 would otherwise convert through
// the x87 unit or twice through double).
inline float toFloat(int64_t v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<float>(static_cast<int32_t>(v));
  const bool neg = v < 0;
  uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  int shift = 0;
  while ((u >> shift) >= (uint64_t(1) << 24)) ++shift;
  uint64_t m = u >> shift;
  const uint64_t rem = u & ((uint64_t(1) << shift) - 1), half = uint64_t(1) << (shift - 1);
  if (rem > half || (rem == half && (m & 1))) ++m;  // m may become 2^24: still exact
  float f = static_cast<float>(static_cast<int32_t>(m));
  for (int i = 0; i < shift; ++i) f *= 2.0f;  // exact: at most 2^63
  return neg ? -f : f;
}

inline int32_t floorToInt(float x) {
  const int32_t t = static_cast<int32_t>(x);
  return static_cast<float>(t) > x ? t - 1 : t;
}

// Source index for position i of a dimension of n pixels, periodic: code 3 mirrors without repeating the
// edge pixel (period 2(n - 1)), any other code repeats it (period 2n); n = 1 always gives 0.
// Inlined where called: the kernels' edge outputs call it per neighbour, so a call would cost more than
// the rule.
inline __attribute__((always_inline)) int32_t mirrorIndex(int64_t i, int64_t n, int32_t code) {
  if (n == 1) return 0;
  // Within one reflection of the range (every kernel's edge reads): the period's remainder is not needed.
  if (i >= 0 && i < n) return static_cast<int32_t>(i);
  if (i < 0 && i > -n) return static_cast<int32_t>(code == 3 ? -i : -1 - i);
  if (i >= n && i < 2 * n - 1) return static_cast<int32_t>(code == 3 ? 2 * (n - 1) - i : 2 * n - 1 - i);
  const int64_t p = code == 3 ? 2 * (n - 1) : 2 * n;
  int64_t j = i % p;
  if (j < 0) j += p;
  return static_cast<int32_t>(j < n ? j : (code == 3 ? p - j : p - 1 - j));
}

// Copies a w × h region of C-element pixels into a contiguous image of (left + w + right) × (top + h +
// bottom) pixels, the region at (left, top), the border mirrored by mirrorIndex: rows first (top, middle,
// bottom), then the side columns of every row from pixels of that row, so corners mirror both ways.
template <class T, int C>
void ownCopyWithBorder(const T* src, int32_t srcStep, int32_t w, int32_t h, T* dst, int32_t code, int32_t left,
                       int32_t right, int32_t top, int32_t bottom) {
  const size_t rowPx = static_cast<size_t>(left) + w + right, rowEl = rowPx * C;
  const int32_t rows = top + h + bottom;
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t sy = y >= top && y < top + h ? y - top : mirrorIndex(static_cast<int64_t>(y) - top, h, code);
    const T* s = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(srcStep) * sy);
    T* d = dst + rowEl * y;
    memcpy(d + static_cast<size_t>(left) * C, s, sizeof(T) * C * static_cast<size_t>(w));
    for (int32_t a = 0; a < left; ++a)
      memcpy(d + static_cast<size_t>(left - 1 - a) * C, d + (static_cast<size_t>(left) + mirrorIndex(-1 - a, w, code)) * C,
             sizeof(T) * C);
    for (int32_t a = 0; a < right; ++a)
      memcpy(d + (static_cast<size_t>(left) + w + a) * C,
             d + (static_cast<size_t>(left) + mirrorIndex(static_cast<int64_t>(w) + a, w, code)) * C, sizeof(T) * C);
  }
}

}  // namespace pyramid
WYQ_NS_END

#endif
