// The 64-point column lanes of the split-layout 2-D transforms (x86-64 builds of 16-byte registers): four
// sequences side by side, lane l's element t value l of the lane-split group at src + t srcStep bytes, as
// radix4Lanes<Inv, true> (lanes.cpp) computes them at order 6, in its order and with each sum's operands in
// the order that kernel's compiled code takes them, since where both operands of an x86 sum hold NaNs the
// first one's payload wins:
//   forward first stage: the sums as b4 writes them; the inverse one as b4InvOrdered;
//   both passes: s13 = T3 + T1, out3c's one sum (forward: d13r + d02i, inverse: d13i + d02r), every other
//   sum as butterflyR4 and twiddle write it.
// That kernel walks any order through loops over run-time lengths and lambdas; here the one order is one
// straight run over a work array on a 16-byte boundary.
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

// x f, the inverse with conj f.
template <bool Inv>
WYQ_SIMD_INLINE CV twiddled(CV x, V fr, V fi) {
  if constexpr (!Inv) return {x.re * fr - x.im * fi, addFirst(x.im * fr, x.re * fi)};
  else return {addFirst(x.re * fr, x.im * fi), x.im * fr - x.re * fi};
}

// The twiddled butterfly: x1 the quarter at offset 2c (factor f1), x2 the one at c (f2), x3 at 3c (f3), f the
// parts f1.re, f1.im, .. f3.im; y[q] the output at offset q c.
template <bool Inv>
WYQ_SIMD_INLINE void butterfly(CV x0, CV x1, CV x2, CV x3, const V* f, CV* y) {
  const CV t1 = twiddled<Inv>(x1, f[0], f[1]), t2 = twiddled<Inv>(x2, f[2], f[3]), t3 = twiddled<Inv>(x3, f[4], f[5]);
  const V s02r = addFirst(x0.re, t2.re), s02i = addFirst(x0.im, t2.im), d02r = x0.re - t2.re, d02i = x0.im - t2.im;
  const V s13r = addFirst(t3.re, t1.re), s13i = addFirst(t3.im, t1.im), d13r = t1.re - t3.re, d13i = t1.im - t3.im;
  y[0] = {addFirst(s02r, s13r), addFirst(s02i, s13i)};
  y[2] = {s02r - s13r, s02i - s13i};
  if constexpr (!Inv) {
    y[1] = {addFirst(d02r, d13i), d02i - d13r};
    y[3] = {d02r - d13i, addFirst(d13r, d02i)};
  } else {
    y[1] = {d02r - d13i, addFirst(d02i, d13r)};
    y[3] = {addFirst(d13i, d02r), d02i - d13r};
  }
}

}  // namespace

template <bool Inv>
void radix4Lanes64Split(const FftHeader<float>* h, const Wyq32fc* src, intptr_t srcStep, Wyq32fc* dst,
                        intptr_t dstStep, float* work) {
  const bool scaled = Inv ? h->scaleInv : h->scaleFwd;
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
    const CV p{addFirst(a[0].re, a[2].re), addFirst(a[0].im, a[2].im)};
    const CV u{addFirst(a[1].re, a[3].re), addFirst(a[1].im, a[3].im)};
    CV* y = w + 4 * b;
    y[0] = {addFirst(p.re, u.re), addFirst(p.im, u.im)};
    y[2] = p - u;
    if constexpr (!Inv) {
      y[1] = {addFirst(q.re, g.im), q.im - g.re};
      y[3] = {q.re - g.im, addFirst(q.im, g.re)};
    } else {
      y[1] = {q.re - g.im, addFirst(q.im, g.re)};
      y[3] = {addFirst(q.re, g.im), q.im - g.re};
    }
  }
  // The pass c = 4 in place, position k of the four groups on one record.
  const float* t = h->twdTab;
  for (int64_t k = 0; k < 4; ++k) {
    V f[6];
    for (int i = 0; i < 6; ++i) f[i] = simd::splat<V>(t[k + 4 * i]);
    for (int64_t g = 0; g < N; g += 16) {
      CV* p = w + g + k;
      CV o[4];
      butterfly<Inv>(p[0], p[8], p[4], p[12], f, o);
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
    butterfly<Inv>(p[0], p[32], p[16], p[48], f, o);
    for (int i = 0; i < 4; ++i) {
      CV v = o[i];
      if (scaled) v.re = v.re * sc, v.im = v.im * sc;
      simd::interleaveStore(const_cast<float*>(rowAt(dst, dstStep, k + i * Q)), v.re, v.im);
    }
  }
}

template void radix4Lanes64Split<false>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                        float*);
template void radix4Lanes64Split<true>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                       float*);
#endif

}  // namespace fft
WYQ_NS_END
