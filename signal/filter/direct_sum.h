// Direct sums of products with several outputs to a register, shared by the single-rate FIR, the biased
// convolution and the cross-correlation (its complex lags in directConj, below): output f of a window is
//   sum_j t_j src[f + d j],  j = 0 .. L-1,  t_j = tb[j ts],
// formed as the first product (or, kFromZero, as 0 + the first product), then each further product added
// in order of j. Every lane repeats exactly these operations on its own output, so every build, every
// group size and every tail give the bits of the scalar loop at the end of directReal.
#ifndef WYQ_SIGNAL_FILTER_DIRECT_SUM_H
#define WYQ_SIGNAL_FILTER_DIRECT_SUM_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace dsum {

// Covers outputs [0, nf) by groups of G vectors (G one of 8, 4, 2, 1): full groups of eight from the
// start, then the smallest group covering what remains, placed to end at nf. A group placed so overlaps
// outputs already stored and writes them again with the same bits, since every output is its own chain in
// tap order whatever group computes it; no group reads past the last sample. Outputs that no vector holds
// (nf below one vector) are left to the caller's scalar loop: the return is the first such output.
template <int kN, class Group>
WYQ_SIMD_INLINE int64_t coverByGroups(int64_t nf, const Group& group) {
  int64_t f = 0;
  for (; f + 8 * kN <= nf; f += 8 * kN) group.template run<8>(f);
  while (f < nf) {
    const int64_t r = nf - f;
    if (nf < kN) return f;
    const int g = r <= kN ? 1 : r <= 2 * kN ? 2 : r <= 4 * kN ? 4 : 8;
    if (g * kN <= nf) {
      const int64_t at = nf - int64_t{g} * kN;
      if (g == 1) group.template run<1>(at);
      else if (g == 2) group.template run<2>(at);
      else if (g == 4) group.template run<4>(at);
      else group.template run<8>(at);
      return nf;
    }
    // nf itself is below the covering group: the largest group that fits, from f.
    if (4 * kN <= nf) { group.template run<4>(f); f += 4 * kN; }
    else if (2 * kN <= nf) { group.template run<2>(f); f += 2 * kN; }
    else { group.template run<1>(f); f += kN; }
  }
  return nf;
}

// G vectors of outputs from output f; up to eight independent sums per tap hide the latency of the
// additions. kFromZero starts each sum at +0, as a loop over a zeroed destination does: 0 + (-0) is +0,
// so the first product alone would keep another sign of zero.
template <class T, bool kFromZero = false>
struct RealGroup {
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  const T* tb; ptrdiff_t ts; const T* src; T* dst; int32_t L; ptrdiff_t d;
  template <int G>
  WYQ_SIMD_INLINE void run(int64_t f) const {
    const T* s = src + f;
    V t = simd::splat<V>(tb[0]);
    V a[G];
#pragma GCC unroll 8
    for (int r = 0; r < G; ++r) {
      a[r] = t * simd::load<V>(s + r * kN);
      if constexpr (kFromZero) a[r] = simd::zero<V>() + a[r];
    }
    for (int32_t j = 1; j < L; ++j) {
      s += d;
      t = simd::splat<V>(tb[j * ts]);
#pragma GCC unroll 8
      for (int r = 0; r < G; ++r) a[r] = a[r] + t * simd::load<V>(s + r * kN);
    }
#pragma GCC unroll 8
    for (int r = 0; r < G; ++r) simd::store(dst + f + r * kN, a[r]);
  }
};

// nf outputs, L >= 1 taps; output f reads src[f + d j] (d = 2 for real taps over interleaved complex data,
// each part filtered alike; d = -1 for a convolution, taps against the samples before the output's own).
template <class T, bool kFromZero = false>
void directReal(const T* tb, ptrdiff_t ts, const T* src, T* dst, int64_t nf, int32_t L, ptrdiff_t d) {
  using V = simd::Vec<T, simd::kFloatBytes>;
  constexpr int kN = simd::Lanes<V>::kN;
  for (int64_t f = coverByGroups<kN>(nf, RealGroup<T, kFromZero>{tb, ts, src, dst, L, d}); f < nf; ++f) {
    const T* s = src + f;
    T a = tb[0] * s[0];
    if constexpr (kFromZero) a = T(0) + a;
    for (int32_t j = 1; j < L; ++j) a = a + tb[j * ts] * s[d * j];
    dst[f] = a;
  }
}

// One step of a conjugate product sum on parts: (re, im) += conj(x) y, the four products rounded on their
// own (otherwise the FMA builds' vectoriser pairs the two steps into a fused multiply-add-subtract).
template <class T>
WYQ_SIMD_INLINE void conjStep(T& re, T& im, T xr, T xi, T yr, T yi) {
  T rr = xr * yr, ii = xi * yi, ri = xr * yi, ir = xi * yr;
  simd::unfused(rr, ii, ri, ir);
  re += rr + ii;
  im += ri - ir;
}

// Correlation of interleaved complex data with the conjugate of a: output f of nf is
//   sum_n conj(a[n]) b[f + n],  n = 0 .. L-1,
// each from (+0, +0), every step adding (ar br + ai bi) to the real part and (ar bi - ai br) to the
// imaginary part, the four products rounded on their own. A lane holds one part of one output (the parts
// split by deinterleave and put back by interleaveStore, bits moved only), so every lane repeats the
// scalar step (conjStep) on its own output. Up to four registers of outputs a group keep the eight
// accumulators, both splats and the products of one register within sixteen registers.
template <class T>
struct ConjGroup {
  using V = simd::Vec<T, simd::kFloatBytes>;
  static constexpr int kN = simd::Lanes<V>::kN;
  const T* a; const T* b; T* dst; int32_t L;
  template <int G>
  WYQ_SIMD_INLINE void run(int64_t f) const {
    if constexpr (G > 4) {
      run<4>(f);
      run<G - 4>(f + 4 * kN);
    } else {
      V re[G], im[G];
#pragma GCC unroll 4
      for (int r = 0; r < G; ++r) re[r] = im[r] = simd::zero<V>();
      const T* s = b + 2 * f;
      for (int32_t n = 0; n < L; ++n, s += 2) {
        const V xr = simd::splat<V>(a[2 * n]), xi = simd::splat<V>(a[2 * n + 1]);
#pragma GCC unroll 4
        for (int r = 0; r < G; ++r) {
          V yr, yi;
          simd::deinterleave(s + 2 * r * kN, yr, yi);
          V rr = xr * yr, ii = xi * yi, ri = xr * yi, ir = xi * yr;
          simd::unfused(rr, ii, ri, ir);
          re[r] = re[r] + (rr + ii);
          im[r] = im[r] + (ri - ir);
        }
      }
#pragma GCC unroll 4
      for (int r = 0; r < G; ++r) simd::interleaveStore(dst + 2 * (f + r * kN), re[r], im[r]);
    }
  }
};

// a, b and dst hold complex elements as parts (re, im, re, im, ...); L >= 1, b holds nf + L - 1 elements.
template <class T>
void directConj(const T* a, const T* b, T* dst, int64_t nf, int32_t L) {
  using V = simd::Vec<T, simd::kFloatBytes>;
  constexpr int kN = simd::Lanes<V>::kN;
  for (int64_t f = coverByGroups<kN>(nf, ConjGroup<T>{a, b, dst, L}); f < nf; ++f) {
    T re = 0, im = 0;
    const T* s = b + 2 * f;
    for (int32_t n = 0; n < L; ++n) conjStep(re, im, a[2 * n], a[2 * n + 1], s[2 * n], s[2 * n + 1]);
    dst[2 * f] = re;
    dst[2 * f + 1] = im;
  }
}

}  // namespace dsum
WYQ_NS_END

#endif
