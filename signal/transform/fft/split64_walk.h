// The walk of the 64-point column lanes (split64_lanes.cpp, split64_seq_lanes.cpp; x86-64 builds of 16-byte
// registers): four sequences side by side, lane l's element t value l of the lane-split group at
// src + t srcStep bytes, lane l's output t the complex value l at dst + t dstStep bytes; work holds 256
// complex values on a 16-byte boundary. The two kernels differ only in their sums' operand orders, which
// decide which of two NaNs survives: Ops::first(a, y) is the first stage's butterfly of a[0 .. 3] into
// y[0 .. 3], Ops::template pass<kLast>(x0, x1, x2, x3, f, y) a pass's twiddled butterfly (kLast: the pass
// c = 16). With kSplat, the factors come as whole registers from splat, filled by splatFactors.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_SPLIT64_WALK_H
#define WYQ_SIGNAL_TRANSFORM_FFT_SPLIT64_WALK_H

#include "signal/transform/fft/fft_complex.h"
#include "signal/transform/dft/ordered_ops.h"
#include "simd/simd.h"

#if defined(__x86_64__) && !defined(__AVX__)
WYQ_NS_BEGIN
namespace fft {
namespace lanes64 {

using V = simd::Vec<float, 16>;
using CV = Cx<V>;
using dft::addFirst;
constexpr int64_t N = 64, Q = N / 4;

WYQ_SIMD_INLINE const float* rowAt(const void* base, intptr_t step, int64_t t) {
  return reinterpret_cast<const float*>(reinterpret_cast<const Wyq8u*>(base) + step * t);
}

// The walk's 120 factor registers, in the order it takes them: record r (24 values: r = 0 the pass c = 4,
// r = 1 .. 4 the last pass's positions 4 (r - 1) .. 4 r - 1) gives register 24 r + 6 p + i every lane of
// part i of its position p, t[24 r + 4 i + p]. A 16-byte build has no load that fills a register from one
// value, so each splat of a factor costs a shuffle in every block; one call's blocks share this table.
constexpr int kSplatRegs = 120;
WYQ_SIMD_INLINE void splatFactors(const FftHeader<float>* h, V* splat) {
  const float* t = h->twdTab;
  for (int r = 0; r < kSplatRegs / 24; ++r)
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 6; ++i) splat[24 * r + 6 * p + i] = simd::splat<V>(t[24 * r + 4 * i + p]);
}

template <class Ops, bool kSplat = false>
WYQ_SIMD_INLINE void walk(const FftHeader<float>* h, bool scaled, const void* src, intptr_t srcStep, Wyq32fc* dst,
                          intptr_t dstStep, float* work, const V* splat = nullptr) {
  const V sc = simd::splat<V>(h->scale);
  CV* w = static_cast<CV*>(__builtin_assume_aligned(work, 16));
  const int32_t* rev = h->bitRevTab;
  // First stage: butterfly b takes x(r), x(r + N/4), x(r + N/2), x(r + 3N/4), r = rev(b), into W[4b .. 4b + 3].
  for (int64_t b = 0; b < Q; ++b) {
    const int64_t r = static_cast<int64_t>(static_cast<uint32_t>(rev[b]) >> 1);
    CV a[4];
    for (int i = 0; i < 4; ++i) {
      const float* p = rowAt(src, srcStep, r + i * Q);
      a[i] = {simd::load<V>(p), simd::load<V>(p + 4)};
    }
    Ops::first(a, w + 4 * b);
  }
  // The pass c = 4 in place, position k of the four groups on one record.
  const float* t = h->twdTab;
  for (int64_t k = 0; k < 4; ++k) {
    V f[6];
    for (int i = 0; i < 6; ++i) f[i] = kSplat ? splat[6 * k + i] : simd::splat<V>(t[k + 4 * i]);
    for (int64_t g = 0; g < N; g += 16) {
      CV* p = w + g + k;
      CV o[4];
      Ops::template pass<false>(p[0], p[8], p[4], p[12], f, o);
      for (int i = 0; i < 4; ++i) p[4 * i] = o[i];
    }
  }
  // The last pass (c = 16) into dst, scaled as the transform's scaling pass would.
  t += 24;
  for (int64_t k = 0; k < Q; ++k) {
    const float* rec = t + 6 * (k & ~3) + (k & 3);
    V f[6];
    for (int i = 0; i < 6; ++i) f[i] = kSplat ? splat[24 + 6 * k + i] : simd::splat<V>(rec[4 * i]);
    const CV* p = w + k;
    CV o[4];
    Ops::template pass<true>(p[0], p[32], p[16], p[48], f, o);
    for (int i = 0; i < 4; ++i) {
      CV v = o[i];
      if (scaled) v.re = v.re * sc, v.im = v.im * sc;
      simd::interleaveStore(const_cast<float*>(rowAt(dst, dstStep, k + i * Q)), v.re, v.im);
    }
  }
}

}  // namespace lanes64
}  // namespace fft
WYQ_NS_END
#endif

#endif
