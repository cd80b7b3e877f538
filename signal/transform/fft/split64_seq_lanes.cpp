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
#include "signal/transform/fft/split64_walk.h"

WYQ_NS_BEGIN
namespace fft {

#if defined(__x86_64__) && !defined(__AVX__)
namespace {

using namespace lanes64;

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

// radix4Norm<float, true>'s orders.
struct Orders {
  static WYQ_SIMD_INLINE void first(const CV* a, CV* y) {
    const CV q = a[0] - a[2], g = a[1] - a[3];
    const CV p{addFirst(a[2].re, a[0].re), addFirst(a[2].im, a[0].im)};
    const CV u{addFirst(a[3].re, a[1].re), addFirst(a[3].im, a[1].im)};
    y[0] = {addFirst(p.re, u.re), addFirst(p.im, u.im)};
    y[1] = {q.re - g.im, addFirst(q.im, g.re)};
    y[2] = p - u;
    y[3] = {addFirst(q.re, g.im), q.im - g.re};
  }
  template <bool kLast>
  static WYQ_SIMD_INLINE void pass(CV x0, CV x1, CV x2, CV x3, const V* f, CV* y) {
    butterfly<kLast>(x0, x1, x2, x3, f, y);
  }
};

}  // namespace

void radix4SeqLanes64Inv(const FftHeader<float>* h, const float* src, intptr_t srcStep, Wyq32fc* dst,
                         intptr_t dstStep, float* work) {
  walk<Orders>(h, h->scaleInv, src, srcStep, dst, dstStep, work);
}
#endif

}  // namespace fft
WYQ_NS_END
