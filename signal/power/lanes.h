// Row drivers of the power family: element rules written on the vector layer's registers run over a row
// register by register, the last partial register through loads and stores of exactly its lanes, so every
// element meets the same instructions wherever it lies. Interleaved and 16-bit sources are first split or
// widened into blocks of parts on the stack (the block size keeps them in the first-level cache).
#ifndef WYQ_SIGNAL_POWER_LANES_H
#define WYQ_SIGNAL_POWER_LANES_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace power {

// A float constant from its bit pattern (the polynomial coefficients are given as patterns).
constexpr float bitsF(uint32_t u) { return __builtin_bit_cast(float, u); }

// The floating magnitude rule: each square and the sum rounded in the element precision, then the
// correctly rounded root (the magnitude and Cartesian-to-polar rows share it).
template <class V>
inline V magnitudeOf(V re, V im) {
  return simd::sqrtOf(re * re + im * im);
}

// The register of the build's floating width holding T lanes.
template <class T>
using FReg = simd::Vec<T, simd::kFloatBytes>;

// d[i] = f(a[i]) for i < n; f maps a register to a register of the same lane count (and type of D). d may
// equal a: each register is loaded before its result is stored.
template <class T, class D, class F>
inline void laneMap(const T* a, D* d, size_t n, F f) {
  using V = FReg<T>;
  constexpr size_t N = simd::Lanes<V>::kN;
  size_t i = 0;
  for (; i + N <= n; i += N) simd::store(d + i, f(simd::load<V>(a + i)));
  if (i < n) {
    const int r = static_cast<int>(n - i);
    simd::storePartial(d + i, f(simd::loadPartial<V>(a + i, r)), r);
  }
}

// d[i] = f(a[i], b[i]) for i < n, as laneMap.
template <class T, class D, class F>
inline void laneZip(const T* a, const T* b, D* d, size_t n, F f) {
  using V = FReg<T>;
  constexpr size_t N = simd::Lanes<V>::kN;
  size_t i = 0;
  for (; i + N <= n; i += N) simd::store(d + i, f(simd::load<V>(a + i), simd::load<V>(b + i)));
  if (i < n) {
    const int r = static_cast<int>(n - i);
    simd::storePartial(d + i, f(simd::loadPartial<V>(a + i, r), simd::loadPartial<V>(b + i, r)), r);
  }
}

// Elements per staging block: two parts of 256 doubles are 4 KiB.
constexpr size_t kBlock = 256;

// Runs the row in blocks: fill(re, im, i, count) writes the parts of elements i .. i + count - 1 to the
// staging arrays, run(re, im, i, count) consumes them. The arrays hold kBlock parts plus one register of
// zeros past every block, so run may work in whole registers.
template <class T, class Fill, class Run>
inline void stagedBlocks(size_t n, Fill fill, Run run) {
  constexpr size_t kPad = simd::kFloatBytes / sizeof(T);
  alignas(64) T re[kBlock + kPad], im[kBlock + kPad];
  for (size_t i = 0; i < n; i += kBlock) {
    const size_t count = n - i < kBlock ? n - i : kBlock;
    fill(re, im, i, count);
    for (size_t j = count; j < count + kPad; ++j) re[j] = im[j] = T(0);
    run(re, im, i, count);
  }
}

// The parts of interleaved complex elements src[i .. i + count - 1].
template <class T, class C>
inline void splitParts(const C* src, T* re, T* im, size_t count) {
  for (size_t j = 0; j < count; ++j) {
    re[j] = static_cast<T>(src[j].re);
    im[j] = static_cast<T>(src[j].im);
  }
}

// Element accessors: the parts of element i, from two arrays or from interleaved elements.
template <class T>
struct TwoArrays {
  const T* re;
  const T* im;
  T reOf(size_t i) const { return re[i]; }
  T imOf(size_t i) const { return im[i]; }
};
template <class C>
struct Interleaved {
  const C* src;
  auto reOf(size_t i) const { return src[i].re; }
  auto imOf(size_t i) const { return src[i].im; }
};

}  // namespace power
WYQ_NS_END

#endif
