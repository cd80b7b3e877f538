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
#include "signal/transform/fft/split64_walk.h"

WYQ_NS_BEGIN
namespace fft {

#if defined(__x86_64__) && !defined(__AVX__)
namespace {

using namespace lanes64;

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

// radix4Lanes<Inv, true>'s orders.
template <bool Inv>
struct Orders {
  static WYQ_SIMD_INLINE void first(const CV* a, CV* y) {
    const CV q = a[0] - a[2], g = a[1] - a[3];
    const CV p{addFirst(a[0].re, a[2].re), addFirst(a[0].im, a[2].im)};
    const CV u{addFirst(a[1].re, a[3].re), addFirst(a[1].im, a[3].im)};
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
  template <bool kLast>
  static WYQ_SIMD_INLINE void pass(CV x0, CV x1, CV x2, CV x3, const V* f, CV* y) {
    butterfly<Inv>(x0, x1, x2, x3, f, y);
  }
};

}  // namespace

template <bool Inv>
void radix4Lanes64Split(const FftHeader<float>* h, const Wyq32fc* src, intptr_t srcStep, Wyq32fc* dst,
                        intptr_t dstStep, float* work, const float* splat) {
  walk<Orders<Inv>, true>(h, Inv ? h->scaleInv : h->scaleFwd, src, srcStep, dst, dstStep, work,
                          static_cast<const V*>(__builtin_assume_aligned(splat, 16)));
}

void radix4Lanes64Splat(const FftHeader<float>* h, float* splat) {
  static_assert(kLanes64SplatFloats == 4 * kSplatRegs, "four floats a register");
  splatFactors(h, static_cast<V*>(__builtin_assume_aligned(splat, 16)));
}

template void radix4Lanes64Split<false>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                        float*, const float*);
template void radix4Lanes64Split<true>(const FftHeader<float>*, const Wyq32fc*, intptr_t, Wyq32fc*, intptr_t,
                                       float*, const float*);
#endif

}  // namespace fft
WYQ_NS_END
