// The 64-point float radix-4 transform, both directions, whose result is left in the lane-split layout (x86-64
// builds of 16-byte registers): the row half of a 2-D transform of 64-value rows whose column lanes read that
// layout. It computes the operations of radix4NormSplitOut (forward) and radix4InvSplitOut (inverse) in their
// order, each sum with its operands in the order those kernels take them, since where both operands of an
// x86 sum hold NaNs the first one's payload wins:
//   first stage: p = a2 + a0, u = a3 + a1, the other sums as b4 writes them;
//   the pass c = 4: s13 = T3 + T1;
//   the last pass (c = 16): as butterflyR4 and twiddle write it, but for the inverse out3c.re = d13i + d02r.
// The three stages of those kernels are three calls with loops of four steps over run-time lengths, their
// work array at an alignment the compiler cannot see; here they are one straight run over a work array on
// a 16-byte boundary, so that the factors and the work array's quarters are the memory operands of the
// products and the stages overlap.
#include "signal/transform/fft/split64.h"
#include "signal/transform/dft/ordered_ops.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

#if defined(__x86_64__) && !defined(__AVX__)
namespace {

using X = simd::Vec<float, 16>;
constexpr int64_t L = 4, N = 64, Q = N / 4;
using dft::addFirst;

// A register from, and to, a 16-byte boundary.
WYQ_SIMD_INLINE X ldA(const float* p) {
  return simd::load<X>(__builtin_assume_aligned(p, 16));
}
WYQ_SIMD_INLINE void stA(float* p, X v) { simd::store(__builtin_assume_aligned(p, 16), v); }

// x f, the inverse with conj f.
template <bool Inv>
WYQ_SIMD_INLINE void twiddled(X xr, X xi, X fr, X fi, X& tr, X& ti) {
  if constexpr (!Inv) tr = xr * fr - xi * fi, ti = addFirst(xi * fr, xr * fi);
  else tr = addFirst(xr * fr, xi * fi), ti = xi * fr - xr * fi;
}

// The twiddled butterfly of the quarters at p0 (x0), p0 + 2c elements (x1, factor f1), p0 + c (x2, f2) and
// p0 + 3c (x3, f3) of the lane-split array at p0, the factors' parts f, its outputs q at o + 2 q c.
template <bool Inv, bool Last>
WYQ_SIMD_INLINE void butterfly(const float* p0, int64_t c, const X* f, float* o) {
  const float* q[4] = {p0, p0 + 4 * c, p0 + 2 * c, p0 + 6 * c};
  X xr[4], xi[4];
  for (int i = 0; i < 4; ++i) xr[i] = ldA(q[i]), xi[i] = ldA(q[i] + L);
  X tr[4], ti[4];
  for (int i = 1; i < 4; ++i) twiddled<Inv>(xr[i], xi[i], f[2 * i - 2], f[2 * i - 1], tr[i], ti[i]);
  const X s02r = addFirst(xr[0], tr[2]), s02i = addFirst(xi[0], ti[2]), d02r = xr[0] - tr[2], d02i = xi[0] - ti[2];
  const X s13r = Last ? addFirst(tr[1], tr[3]) : addFirst(tr[3], tr[1]);
  const X s13i = Last ? addFirst(ti[1], ti[3]) : addFirst(ti[3], ti[1]);
  const X d13r = tr[1] - tr[3], d13i = ti[1] - ti[3];
  X yr[4], yi[4];
  yr[0] = addFirst(s02r, s13r), yi[0] = addFirst(s02i, s13i);
  yr[2] = s02r - s13r, yi[2] = s02i - s13i;
  if constexpr (!Inv) {
    yr[1] = addFirst(d02r, d13i), yi[1] = d02i - d13r;
    yr[3] = d02r - d13i, yi[3] = addFirst(d02i, d13r);
  } else {
    yr[1] = d02r - d13i, yi[1] = addFirst(d02i, d13r);
    yr[3] = Last ? addFirst(d13i, d02r) : addFirst(d02r, d13i), yi[3] = d02i - d13r;
  }
  for (int i = 0; i < 4; ++i) {
    simd::store(o + 2 * i * c, yr[i]);
    simd::store(o + 2 * i * c + L, yi[i]);
  }
}

}  // namespace

template <bool Inv>
void radix4Split64(const float* src, float* dst, int32_t, const float* twd, const int32_t* bitRev, float* work) {
  float* w = static_cast<float*>(__builtin_assume_aligned(work, 16));
  // First stage: lane l of step m takes input j + l (j = bitRev[m] / 2), the four-point butterfly
  // m + rev2(l) N / 16, whose outputs the lane transposes give their groups. The butterflies run on the
  // interleaved values, two lanes a register (lanes 2h, 2h + 1 in step m's half h), so that the shuffles
  // that part the values are those of the transposes: out of the pair t+ = q + (g.im, g.re),
  // t- = q - (g.im, g.re), outputs 1 and 3 take each part from the one that holds their sum for it.
#pragma GCC unroll 4
  for (int64_t m = 0; m < Q / L; ++m) {
    const int64_t j = bitRev[m] / 2;
    for (int64_t h = 0; h < 2; ++h) {
      X a[4];
      for (int i = 0; i < 4; ++i) a[i] = simd::load<X>(src + 2 * (j + 2 * h + i * Q));
      const X p = addFirst(a[2], a[0]), q = a[0] - a[2], u = addFirst(a[3], a[1]), g = a[1] - a[3];
      const X y0 = addFirst(p, u), y2 = p - u;
      const X gs = __builtin_shufflevector(g, g, 1, 0, 3, 2);
      const X tp = addFirst(q, gs), tm = q - gs;
      // Forward: out 1 = (q.re + g.im, q.im - g.re), out 3 = (q.re - g.im, q.im + g.re); the inverse the other
      // way round.
      const X y1re = Inv ? tm : tp, y1im = Inv ? tp : tm, y3re = Inv ? tp : tm, y3im = Inv ? tm : tp;
      const X ar = __builtin_shufflevector(y0, y1re, 0, 2, 4, 6), br = __builtin_shufflevector(y2, y3re, 0, 2, 4, 6);
      const X ai = __builtin_shufflevector(y0, y1im, 1, 3, 5, 7), bi = __builtin_shufflevector(y2, y3im, 1, 3, 5, 7);
      const X yr[2] = {__builtin_shufflevector(ar, br, 0, 2, 4, 6), __builtin_shufflevector(ar, br, 1, 3, 5, 7)};
      const X yi[2] = {__builtin_shufflevector(ai, bi, 0, 2, 4, 6), __builtin_shufflevector(ai, bi, 1, 3, 5, 7)};
      constexpr int kRev2[4] = {0, 2, 1, 3};
      for (int e = 0; e < 2; ++e) {
        float* o = w + 8 * (m + kRev2[2 * h + e] * (Q / L));
        stA(o, yr[e]);
        stA(o + L, yi[e]);
      }
    }
  }
  // The pass c = 4 in place: its four groups share the record.
  {
    X f[6];
    for (int i = 0; i < 6; ++i) f[i] = ldA(twd + i * L);
    for (int64_t g = 0; g < N; g += 16) butterfly<Inv, false>(w + 2 * g, 4, f, w + 2 * g);
  }
  // The last pass (c = 16) into dst: the one group, four positions a register.
  const float* t = twd + 24;
  for (int64_t k = 0; k < Q; k += L) {
    X f[6];
    for (int i = 0; i < 6; ++i) f[i] = ldA(t + 6 * k + i * L);
    butterfly<Inv, true>(w + 2 * k, Q, f, dst + 2 * k);
  }
}

template void radix4Split64<false>(const float*, float*, int32_t, const float*, const int32_t*, float*);
template void radix4Split64<true>(const float*, float*, int32_t, const float*, const int32_t*, float*);
#endif

}  // namespace fft
WYQ_NS_END
