// The 64-point inverse column lanes that give each lane the bits of the one-sequence inverse transform
// (radix4Norm<float, true> and the direction's scaling, as the exported complex inverse runs it at order 6),
// NaN payloads included: x86-64 builds of 16-byte registers. Four sequences side by side, lane l's element t
// value l of the lane-split group at src + t srcStep bytes. The lane kernel (radix4Lanes) computes the same
// values with other operand orders in some sums, and where both operands of an x86 sum hold NaNs the first
// one's payload wins; here every sum takes its operands as radix4InvSplitOut (inverse_split.cpp) takes
// them, in the order of radix4Norm's compiled code:
//   first stage: p = a2 + a0, u = a3 + a1, the other sums as b4 writes them;
//   the pass c = 4: s13 = T3 + T1, out3c.re = d02r + d13i;
//   the last pass (c = 16): s13 = T1 + T3, out3c.re = d13i + d02r;
// every other sum as butterflyR4 and twiddle write it.
#include "signal/transform/fft/split64.h"
#include "signal/transform/fft/fft_complex.h"
#include "signal/transform/dft/ordered_ops.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

#if defined(__x86_64__) && !defined(__AVX__)
namespace {

using V = simd::Vec<float, 16>;
using CV = Cx<V>;
using dft::addFirst;
constexpr int64_t N = 64, Q = N / 4;

WYQ_SIMD_INLINE const float* rowAt(const void* base, intptr_t step, int64_t t) {
  return reinterpret_cast<const float*>(reinterpret_cast<const Wyq8u*>(base) + step * t);
}

// The inverse twiddled butterfly: x1 the quarter at offset 2c (factor conj f1), x2 the one at c (f2), x3 at
// 3c (f3), f the parts f1.re, f1.im, .. f3.im; y[q] the output at offset q c.
template <bool Last>
WYQ_SIMD_INLINE void butterfly(CV x0, CV x1, CV x2, CV x3, const V* f, CV* y) {
  auto tw = [](CV x, V fr, V fi) { return CV{addFirst(x.re * fr, x.im * fi), x.im * fr - x.re * fi}; };
  const CV t1 = tw(x1, f[0], f[1]), t2 = tw(x2, f[2], f[3]), t3 = tw(x3, f[4], f[5]);
  const V s02r = addFirst(x0.re, t2.re), s02i = addFirst(x0.im, t2.im), d02r = x0.re - t2.re, d02i = x0.im - t2.im;
  const V s13r = Last ? addFirst(t1.re, t3.re) : addFirst(t3.re, t1.re);
  const V s13i = Last ? addFirst(t1.im, t3.im) : addFirst(t3.im, t1.im);
  const V d13r = t1.re - t3.re, d13i = t1.im - t3.im;
  y[0] = {addFirst(s02r, s13r), addFirst(s02i, s13i)};
  y[1] = {d02r - d13i, addFirst(d02i, d13r)};
  y[2] = {s02r - s13r, s02i - s13i};
  y[3] = {Last ? addFirst(d13i, d02r) : addFirst(d02r, d13i), d02i - d13r};
}

}  // namespace

void radix4SeqLanes64Inv(const FftHeader<float>* h, const float* src, intptr_t srcStep, Wyq32fc* dst,
                         intptr_t dstStep, float* work) {
  const bool scaled = h->scaleInv;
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
    const CV q = a[0] - a[2], g = a[1] - a[3];
    const CV p{addFirst(a[2].re, a[0].re), addFirst(a[2].im, a[0].im)};
    const CV u{addFirst(a[3].re, a[1].re), addFirst(a[3].im, a[1].im)};
    CV* y = w + 4 * b;
    y[0] = {addFirst(p.re, u.re), addFirst(p.im, u.im)};
    y[1] = {q.re - g.im, addFirst(q.im, g.re)};
    y[2] = p - u;
    y[3] = {addFirst(q.re, g.im), q.im - g.re};
  }
  // The pass c = 4 in place, position k of the four groups on one record.
  const float* t = h->twdTab;
  for (int64_t k = 0; k < 4; ++k) {
    V f[6];
    for (int i = 0; i < 6; ++i) f[i] = simd::splat<V>(t[k + 4 * i]);
    for (int64_t g = 0; g < N; g += 16) {
      CV* p = w + g + k;
      CV o[4];
      butterfly<false>(p[0], p[8], p[4], p[12], f, o);
      for (int i = 0; i < 4; ++i) p[4 * i] = o[i];
    }
  }
  // The last pass (c = 16) into dst, scaled as the transform's scaling pass would.
  t += 24;
  for (int64_t k = 0; k < Q; ++k) {
    const float* rec = t + 6 * (k & ~3) + (k & 3);
    V f[6];
    for (int i = 0; i < 6; ++i) f[i] = simd::splat<V>(rec[4 * i]);
    const CV* p = w + k;
    CV o[4];
    butterfly<true>(p[0], p[32], p[16], p[48], f, o);
    for (int i = 0; i < 4; ++i) {
      CV v = o[i];
      if (scaled) v.re = v.re * sc, v.im = v.im * sc;
      simd::interleaveStore(const_cast<float*>(rowAt(dst, dstStep, k + i * Q)), v.re, v.im);
    }
  }
}
#endif

}  // namespace fft
WYQ_NS_END
