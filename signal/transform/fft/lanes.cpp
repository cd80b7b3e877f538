// The radix-4 transform of several float sequences at once, a lane per sequence: the columns of an
// image, whose values sit side by side in its rows. Each lane computes exactly the operations the radix-4
// kernel (radix4.cpp) defines for one sequence, in the same order and with the spec's own tables, so each
// lane's result is the one-sequence transform bit for bit (finite data; which of two NaN operands a sum
// passes on may differ, as it may between builds):
//   first stage: butterfly b (0 <= b < n/4) takes x(r), x(r + n/4), x(r + n/2), x(r + 3n/4), r = rev(b)
//   from the bit-reversal table, and its four-point transform (b4) fills W[4b .. 4b + 3];
//   passes c -> 4c (c = 4, 16, ...): section 6c of the twiddle table, the record of position k holding
//   f1, f2, f3 in the 16-byte groups of four positions; a float transform of odd order ends with the
//   radix-2 pass on section 2(n/2);
//   order 5: the 32-point kernel's operations (cLanes), scaled last as that kernel scales.
// The work array holds a register of real parts and one of imaginary parts per element, every pass in
// place in it; the first stage reads the input, the last pass writes the output, so the two may be one.
#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/fft_complex.h"
#include "signal/transform/dft/ordered_ops.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

using V = simd::Vec<float, simd::kFloatBytes>;
using CV = Cx<V>;
static_assert(sizeof(V) == 4 * kLanes<float>, "a lane per sequence");
// Positions per record group of the radix-4 tables (16-byte groups of floats).
constexpr int64_t kGroup = 4;
// Elements of a work-array block (a power of four): 16 KiB in 32-byte registers, 8 KiB in 16-byte ones.
constexpr int64_t kBlock = 256;

WYQ_SIMD_INLINE const float* rowOf(const Wyq32fc* base, intptr_t step, int64_t t) {
  return reinterpret_cast<const float*>(reinterpret_cast<const Wyq8u*>(base) + step * t);
}

// x f, the inverse with conj f: the radix-4 kernel's product.
template <bool Inv>
WYQ_SIMD_INLINE CV twiddled(CV x, V fr, V fi) {
  CV t;
  twiddle<Inv>(x.re, x.im, fr, fi, t.re, t.im);
  return t;
}

WYQ_SIMD_INLINE CV loadLanes(const float* p) {
  CV v;
  simd::deinterleave(p, v.re, v.im);
  return v;
}

// Lane l's element t: value l of the complex values at src + t srcStep bytes (interleaved), or, with
// SplitIn (16-byte registers), value l of the lane-split group there (the four real parts, then the four
// imaginary parts).
template <bool SplitIn>
WYQ_SIMD_INLINE CV loadIn(const float* p) {
  if constexpr (SplitIn) return {simd::load<V>(p), simd::load<V>(p + kLanes<float>)};
  else return loadLanes(p);
}

#if defined(__x86_64__) && !defined(__AVX__)
// The inverse first-stage butterfly of the split input: b4<true, false> with each sum in the operand order
// of the interleaved inverse's compiled code (the order b4 writes), which the compiler keeps for that
// instantiation but not for this one; where both operands of an x86 sum hold NaNs the first one's payload
// wins.
WYQ_SIMD_INLINE void b4InvOrdered(CV a0, CV a1, CV a2, CV a3, CV* y) {
  using dft::addFirst;
  const CV p{addFirst(a0.re, a2.re), addFirst(a0.im, a2.im)}, q = a0 - a2;
  const CV u{addFirst(a1.re, a3.re), addFirst(a1.im, a3.im)}, g = a1 - a3;
  y[0] = {addFirst(p.re, u.re), addFirst(p.im, u.im)};
  y[1] = {q.re - g.im, addFirst(q.im, g.re)};
  y[2] = p - u;
  y[3] = {addFirst(q.re, g.im), q.im - g.re};
}
#endif

}  // namespace

template <bool Inv, bool SplitIn>
void radix4Lanes(const FftHeader<float>* h, const Wyq32fc* src, intptr_t srcStep, Wyq32fc* dst, intptr_t dstStep,
                 float* work) {
  const int order = h->order;
  // The spec's factor multiplies each output as the transform's separate scaling pass would.
  const bool scaled = Inv ? h->scaleInv : h->scaleFwd;
  const V sc = simd::splat<V>(h->scale);
  if (order == 5) {
    // The 32-point kernel, which scales its outputs last as well.
    CV x[32], y[32];
    for (int t = 0; t < 32; ++t) x[t] = loadIn<SplitIn>(rowOf(src, srcStep, t));
    cLanes<float, 5, Inv>(reinterpret_cast<const float*>(x), reinterpret_cast<float*>(y));
    for (int t = 0; t < 32; ++t) {
      CV v = y[t];
      if (scaled) v.re = v.re * sc, v.im = v.im * sc;
      simd::interleaveStore(const_cast<float*>(rowOf(dst, dstStep, t)), v.re, v.im);
    }
    return;
  }
  const int64_t n = int64_t{1} << order, q = n / 4;
  CV* w = reinterpret_cast<CV*>(work);
  const int32_t* rev = h->bitRevTab;
  // First-stage butterflies [b0, b1): W[4 b0, 4 b1).
  auto first = [w, rev, src, srcStep, q](int64_t b0, int64_t b1) {
    for (int64_t b = b0; b < b1; ++b) {
      const int64_t r = static_cast<int64_t>(static_cast<uint32_t>(rev[b]) >> 1);
      CV x[4];
      for (int i = 0; i < 4; ++i) x[i] = loadIn<SplitIn>(rowOf(src, srcStep, r + i * q));
#if defined(__x86_64__) && !defined(__AVX__)
      if constexpr (SplitIn && Inv) {
        b4InvOrdered(x[0], x[1], x[2], x[3], w + 4 * b);
        continue;
      }
#endif
      b4<Inv, false>(x[0], x[1], x[2], x[3], w + 4 * b, 1);
    }
  };
  auto out = [dst, dstStep, scaled, sc](int64_t e, CV v) {
    if (scaled) v.re = v.re * sc, v.im = v.im * sc;
    simd::interleaveStore(const_cast<float*>(rowOf(dst, dstStep, e)), v.re, v.im);
  };
  const bool radix2 = order & 1;
  // Pass c -> 4c over the groups of W[begin, end), the factors from section t.
  auto pass = [w, out](int64_t c, const float* t, int64_t begin, int64_t end, bool last) {
    for (int64_t g = begin; g < end; g += 4 * c)
      for (int64_t k = 0; k < c; ++k) {
        const float* rec = t + 6 * (k & ~(kGroup - 1)) + (k & (kGroup - 1));
        V f[6];
        for (int i = 0; i < 6; ++i) f[i] = simd::splat<V>(rec[i * kGroup]);
        CV* p = w + g + k;
        CV o[4];
        butterflyR4<Inv>(p[0], p[2 * c], p[c], p[3 * c], f, o);
        if (last) {
          for (int i = 0; i < 4; ++i) out(g + k + i * c, o[i]);
        } else {
          for (int i = 0; i < 4; ++i) p[i * c] = o[i];
        }
      }
  };
  // A butterfly reads only what the stage before wrote into its own group, so the work array goes through
  // the first stage and the passes of groups up to kBlock elements block by block, each block staying in
  // the first-level cache, before the passes over larger groups sweep the whole array: every butterfly
  // computes what it computes in the stage-by-stage order.
  const float* t = h->twdTab;
  int64_t c = 4;
  if (n > kBlock) {
    for (int64_t e0 = 0; e0 < n; e0 += kBlock) {
      first(e0 / 4, (e0 + kBlock) / 4);
      const float* tb = h->twdTab;
      for (int64_t cb = 4; 4 * cb <= kBlock; cb *= 4) {
        pass(cb, tb, e0, e0 + kBlock, false);
        tb += 6 * cb;
      }
    }
    for (; 4 * c <= kBlock; c *= 4) t += 6 * c;
  } else {
    first(0, q);
  }
  for (; 4 * c <= n; c *= 4) {
    pass(c, t, 0, n, !radix2 && 4 * c == n);
    t += 6 * c;
  }
  if (radix2) {
    const int64_t half = n / 2;
    for (int64_t k = 0; k < half; ++k) {
      const float* rec = t + 2 * (k & ~(kGroup - 1)) + (k & (kGroup - 1));
      const CV x0 = w[k], x = twiddled<Inv>(w[k + half], simd::splat<V>(rec[0]), simd::splat<V>(rec[kGroup]));
      out(k, x0 + x);
      out(k + half, x0 - x);
    }
  }
}

template void radix4Lanes<false, false>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                        float*);
template void radix4Lanes<true, false>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                       float*);
#if defined(__x86_64__) && !defined(__AVX__)
template void radix4Lanes<false, true>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                       float*);
template void radix4Lanes<true, true>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                      float*);
#endif

}  // namespace fft
WYQ_NS_END
