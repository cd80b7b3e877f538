// What the resize tests share: the spec header as each word size lays it out (read from the bytes the
// library wrote), spec and work-buffer allocation through the queries, and the references of the nearest
// and linear resizes written from their definitions.
#ifndef WYQ_TESTS_IMAGE_RESIZE_RESIZE_REF_H
#define WYQ_TESTS_IMAGE_RESIZE_RESIZE_REF_H

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "wyq/wyqimage.h"

namespace wyq::test::resize {

constexpr bool kX64 = sizeof(void*) == 8;
constexpr int kPtr = sizeof(void*);
// Byte offsets of the header words: ia32 33 words of 4 bytes; x86-64 the same order with 8-byte table
// addresses.
constexpr int kAxisBytes = 16 + 5 * kPtr + 8;
constexpr int kAxisY = 40, kAxisX = kAxisY + kAxisBytes, kWeightFormat = kAxisX + kAxisBytes;
constexpr int kHeaderBytes = kX64 ? 176 : 132;
enum AxisField { SrcLen = 0, DstLen = 4, SrcPeriod = 8, DstPeriod = 12, FirstIndex = 16 };
inline int axisPtr(int k) { return 16 + k * kPtr; }  // 0 firstIndex … 4 extraWeights
inline int leadAt() { return 16 + 5 * kPtr; }

// The aligned header of a spec the caller allocated at p.
inline const uint8_t* headerOf(const void* p) {
  const uintptr_t a = (reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t{63};
  return reinterpret_cast<const uint8_t*>(a);
}
inline int32_t word(const void* spec, int byteOffset) {
  int32_t v;
  std::memcpy(&v, headerOf(spec) + byteOffset, 4);
  return v;
}
inline uintptr_t address(const void* spec, int byteOffset) {
  uintptr_t v = 0;
  std::memcpy(&v, headerOf(spec) + byteOffset, kPtr);
  return v;
}
inline const int32_t* table(const void* spec, int axis) {
  return reinterpret_cast<const int32_t*>(address(spec, axis + axisPtr(0)));
}

// ---- references ----------------------------------------------------------------------------------------

// The nearest source pixel of destination position i: the one whose cell holds the cell centre, the lower
// of two where it falls on their border, from exact integers: floor(((2i + 1) src - 1) / (2 dst)).
inline int32_t nearestRef(int64_t i, int64_t src, int64_t dst) {
  return static_cast<int32_t>(((2 * i + 1) * src - 1) / (2 * dst));
}

// The source coordinate of a linear destination position, as the definition forms it.
struct Tap {
  int32_t idx;
  double frac;
};
inline Tap linearTap(int64_t i, int32_t src, int32_t dst) {
  int32_t a = src, b = dst;
  while (b) {
    const int32_t r = a % b;
    a = b;
    b = r;
  }
  const double q = static_cast<double>(src / a) / static_cast<double>(dst / a);
  const double x = (static_cast<double>(i) + 0.5) * q - 0.5;
  const double f = std::floor(x);
  return {static_cast<int32_t>(f), x - f};
}
inline int32_t q14Of(double frac) { return static_cast<int32_t>(frac * 16384.0 + 1e-7); }

template <class T>
inline T saturated(double v) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(v);
  } else {
    if (std::isnan(v)) return std::numeric_limits<T>::min() < 0 ? std::numeric_limits<T>::min() : T(0);
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (r > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
  }
}

// A source image addressed by pixel and channel, rows `step` bytes apart, with readable pixels around it
// wherever a side is declared in memory.
template <class T>
struct SrcView {
  const uint8_t* origin;  // pixel (0, 0)
  intptr_t step;
  int width, height, channels;
  T at(int x, int y, int c) const {
    T v;
    std::memcpy(&v, origin + y * step + (static_cast<intptr_t>(x) * channels + c) * static_cast<intptr_t>(sizeof(T)),
                sizeof(T));
    return v;
  }
};

// Linear resize of destination pixel (j, i), channel c, from the definitions: border word `border`
// (replicate with side bits, or all in memory), fixed point when `q14`.
template <class T>
T linearRef(const SrcView<T>& s, int dstW, int dstH, int j, int i, int c, int border, bool q14) {
  using V = std::conditional_t<std::is_same_v<T, double>, double, float>;
  const bool all = (border & 0xF0) == 0xF0;
  const bool topMem = all || (border & 0x10), bottomMem = all || (border & 0x20);
  const bool leftMem = all || (border & 0x40), rightMem = all || (border & 0x80);
  const Tap ty = linearTap(i, s.height, dstH), tx = linearTap(j, s.width, dstW);
  const V wy = static_cast<V>(ty.frac), wx = static_cast<V>(tx.frac);
  const int32_t my = q14Of(ty.frac), mx = q14Of(tx.frac);
  const bool topStrip = !topMem && ty.idx < 0, bottomStrip = !bottomMem && ty.idx >= s.height - 1;
  const bool leftStrip = !leftMem && tx.idx < 0, rightStrip = !rightMem && tx.idx >= s.width - 1;
  auto alongX = [&](int y) -> T {
    int x0 = tx.idx, x1 = tx.idx + 1;
    if (x0 < 0 && !leftMem) x0 = x1 = 0;
    else if (x0 > s.width - 2 && !rightMem) x0 = x1 = s.width - 1;
    const T a = s.at(x0, y, c), b = s.at(x1, y, c);
    if (q14) return static_cast<T>((int32_t(a) * (16384 - mx) + int32_t(b) * mx + 8192) >> 14);
    return saturated<T>(static_cast<V>(a) + (static_cast<V>(b) - static_cast<V>(a)) * wx);
  };
  auto alongY = [&](int x) -> T {
    const T a = s.at(x, ty.idx, c), b = s.at(x, ty.idx + 1, c);
    if (q14) return static_cast<T>((int32_t(a) * 16384 + (int32_t(b) - int32_t(a)) * my + 8192) >> 14);
    return saturated<T>(static_cast<V>(a) + (static_cast<V>(b) - static_cast<V>(a)) * wy);
  };
  if (topStrip) return alongX(0);
  if (bottomStrip) return alongX(s.height - 1);
  if (leftStrip) return alongY(0);
  if (rightStrip) return alongY(s.width - 1);
  if (q14) {
    auto row = [&](int y) {
      return (int32_t(s.at(tx.idx, y, c)) * (16384 - mx) + int32_t(s.at(tx.idx + 1, y, c)) * mx + 128) >> 8;
    };
    const int32_t v = (row(ty.idx) * (16384 - my) + row(ty.idx + 1) * my + 524288) >> 20;
    return static_cast<T>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  auto row = [&](int y) {
    const V l = static_cast<V>(s.at(tx.idx, y, c)), r = static_cast<V>(s.at(tx.idx + 1, y, c));
    return l + wx * (r - l);
  };
  const V t0 = row(ty.idx), t1 = row(ty.idx + 1);
  return saturated<T>(t0 + wy * (t1 - t0));
}

// The exact 2 x 2 mean of the 16-bit path: ties to even.
template <class T>
T meanRef(const SrcView<T>& s, int j, int i, int c) {
  const int32_t sum = int32_t(s.at(2 * j, 2 * i, c)) + s.at(2 * j + 1, 2 * i, c) + s.at(2 * j, 2 * i + 1, c) +
                      s.at(2 * j + 1, 2 * i + 1, c);
  const int32_t q = sum >> 2, r = sum & 3;  // floor division, remainder 0 … 3
  return static_cast<T>(q + (r > 2 || (r == 2 && (q & 1))));
}

}  // namespace wyq::test::resize

#endif
