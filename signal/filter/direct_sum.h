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
#include <string.h>

#include <type_traits>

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

// The first and last elements of a sequence of len elements (P parts each: 1 for real, 2 for complex
// data) between zeros, so that a register across an end of the sequence loads from here without reading
// outside it: the register whose lane 0 is element i (-W < i < len, not wholly inside) is at(i).
// Sequences shorter than two registers are kept whole, with zeros to a register past their end.
template <class T, int W, int P = 1>
struct EdgeLanes {
  T head[4 * W * P], tail[2 * W * P];
  int64_t len;
  EdgeLanes(const T* s, int64_t n) : len(n) {
    for (int l = 0; l < W * P; ++l) head[l] = tail[W * P + l] = T(0);
    if (len < 2 * W) {
      for (int64_t l = 0; l < 3 * W * P; ++l) head[W * P + l] = l < len * P ? s[l] : T(0);
    } else {
      memcpy(head + W * P, s, W * P * sizeof(T));
      memcpy(tail, s + (len - W) * P, W * P * sizeof(T));
    }
  }
  const T* at(int64_t i) const { return len < 2 * W || i < 0 ? head + (W + i) * P : tail + (i - (len - W)) * P; }
};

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

// Correlation lags across the ends of b: lag k of a (len1 elements) against b (len2) is
//   sum_n a[n]~ b[n + k],  n over 0 <= n < len1 with 0 <= n + k < len2,
// (~ the conjugate for complex data, kCx: P = 2 parts an element), each from +0 in order of n, as the
// plain loop forms it. G registers of W lags from lag k0 walk the n that any of their lanes takes (side by
// side where all are inside b, each on its own before and after); a register whose lanes reach outside b
// loads through the edge lanes and masks the products of those lanes to +0, which leaves a sum from +0
// as it is (it is -0 only after an exact cancellation rounded down, and -0 + +0 is -0 there); a register
// wholly outside adds nothing. dst is lag k0's output.
template <class T, bool kCx, int G>
WYQ_SIMD_INLINE void corrEdgeBlock(const T* a, int64_t len1, const T* b, int64_t len2,
                                   const EdgeLanes<T, simd::Lanes<simd::Vec<T, simd::kFloatBytes>>::kN, kCx ? 2 : 1>& edge,
                                   int64_t k0, T* dst) {
  using V = simd::Vec<T, simd::kFloatBytes>;
  using M = typename simd::Lanes<V>::Mask;
  using I = std::remove_reference_t<decltype(M{}[0])>;
  constexpr int W = simd::Lanes<V>::kN, P = kCx ? 2 : 1;
  M lane;
  for (int l = 0; l < W; ++l) lane[l] = static_cast<I>(l);
  V re[G], im[G];
  for (int r = 0; r < G; ++r) re[r] = im[r] = simd::zero<V>();
  const int64_t kLast = k0 + int64_t{G} * W - 1;
  const int64_t nLo = kLast < 0 ? -kLast : 0, nHi = len2 - k0 < len1 ? len2 - k0 : len1;
  // Register r's products at n: masked where its lanes reach outside b.
  const auto step = [&](int r, int64_t n, bool mayCross) {
    const V xr = simd::splat<V>(a[P * n]);
    const V xi = kCx ? simd::splat<V>(a[P * n + P - 1]) : xr;
    const int64_t i0 = n + k0 + int64_t{r} * W;
    if (mayCross && (i0 >= len2 || i0 + W <= 0)) return;
    const bool inside = !mayCross || (i0 >= 0 && i0 + W <= len2);
    const T* p = inside ? b + P * i0 : edge.at(i0);
    V pr, pi;
    if constexpr (kCx) {
      V yr, yi;
      simd::deinterleave(p, yr, yi);
      V rr = xr * yr, ii = xi * yi, ri = xr * yi, ir = xi * yr;
      simd::unfused(rr, ii, ri, ir);
      pr = rr + ii, pi = ri - ir;
    } else {
      pr = xr * simd::load<V>(p);
    }
    if (!inside) {
      const I lo = static_cast<I>(i0 < 0 ? -i0 : 0), hi = static_cast<I>(i0 + W > len2 ? len2 - i0 : W);
      const M in = (lane >= lo) & (lane < hi);
      pr = simd::as<V>(simd::as<M>(pr) & in);
      if constexpr (kCx) pi = simd::as<V>(simd::as<M>(pi) & in);
    }
    re[r] = re[r] + pr;
    if constexpr (kCx) im[r] = im[r] + pi;
  };
  // Every register wholly inside b for n in [cAll, dAll]: there all G run side by side; before and after,
  // each register its own n in order.
  const int64_t cAll = nLo > -k0 ? nLo : -k0, dAll = nHi - 1 < len2 - kLast - 1 ? nHi - 1 : len2 - kLast - 1;
  // (The register loops unrolled, so that every accumulator stays in a register.)
  if (cAll > dAll) {
#pragma GCC unroll 4
    for (int r = 0; r < G; ++r)
      for (int64_t n = nLo; n < nHi; ++n) step(r, n, true);
  } else {
#pragma GCC unroll 4
    for (int r = 0; r < G; ++r)
      for (int64_t n = nLo; n < cAll; ++n) step(r, n, true);
    for (int64_t n = cAll; n <= dAll; ++n) {
#pragma GCC unroll 4
      for (int r = 0; r < G; ++r) step(r, n, false);
    }
#pragma GCC unroll 4
    for (int r = 0; r < G; ++r)
      for (int64_t n = dAll + 1; n < nHi; ++n) step(r, n, true);
  }
  for (int r = 0; r < G; ++r) {
    if constexpr (kCx) simd::interleaveStore(dst + P * r * W, re[r], im[r]);
    else simd::store(dst + r * W, re[r]);
  }
}

// Lags [i, e) of the m lags from lowLag (dst holds all m) by edge blocks of four registers (complex: two),
// then of one placed to end within the m lags, overlapping lags other blocks write with the same bits.
// Returns false (nothing written) when m is below one register: the caller's loop takes them.
template <class T, bool kCx>
bool corrEdgeLags(const T* a, int64_t len1, const T* b, int64_t len2, int64_t lowLag, int64_t m, int64_t i, int64_t e,
                  T* dst) {
  constexpr int W = simd::Lanes<simd::Vec<T, simd::kFloatBytes>>::kN, P = kCx ? 2 : 1;
  if (m < W) return false;
  if (e > m) e = m;
  if (i >= e) return true;
  // Complex blocks of two registers: four accumulators, two splats and a register's parts and products
  // fill the sixteen registers.
  constexpr int G = kCx ? 2 : 4;
  const EdgeLanes<T, W, P> edge(b, len2);
  while (i < e) {
    if (e - i > 2 * W && i + G * W <= m) {
      corrEdgeBlock<T, kCx, G>(a, len1, b, len2, edge, lowLag + i, dst + P * i);
      i += G * W;
    } else {
      const int64_t at = i + W <= m ? i : m - W;
      corrEdgeBlock<T, kCx, 1>(a, len1, b, len2, edge, lowLag + at, dst + P * at);
      i = at + W;
    }
  }
  return true;
}

}  // namespace dsum
WYQ_NS_END

#endif
