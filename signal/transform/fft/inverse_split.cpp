// The inverse float radix-4 transform of an even order up to 2048 points whose result is left in the
// lane-split layout (x86-64 builds of 16-byte registers): the row half of an inverse 2-D transform whose
// column lanes read that layout (radix4Lanes<true, true>). It computes the operations of radix4Norm<float,
// true> (radix4.cpp) in their order, and each sum takes its operands in the order of that kernel's compiled
// code, since where both operands of an x86 sum hold NaNs the first one's payload wins:
//   first stage: p = a2 + a0, u = a3 + a1, the other sums as b4 writes them;
//   passes before the last: s13 = T3 + T1;
//   last pass: out3c.re = d13i + d02r;
// every other sum as butterflyR4 and twiddle write it. Being a source of its own keeps the compiled code of
// radix4.cpp's kernels as it is.
#include "signal/transform/fft/fft.h"
#include "signal/transform/dft/ordered_ops.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

#if defined(__x86_64__) && !defined(__AVX__)
namespace {

using X = simd::Vec<float, 16>;
constexpr int64_t L = 4;
using dft::addFirst;

// The parts of the interleaved complex values p[0 .. 3].
WYQ_SIMD_INLINE void partsOf(const float* p, X& re, X& im) {
  const X a = simd::load<X>(p), b = simd::load<X>(p + L);
  re = __builtin_shufflevector(a, b, 0, 2, 4, 6);
  im = __builtin_shufflevector(a, b, 1, 3, 5, 7);
}

// The first stage through the bit-reversal table: lane l of step m takes input j + l (j = bitRev[m] / 2),
// the four-point butterfly m + rev2(l) n / 16, whose outputs the lane transposes give their W groups.
void firstStage(const float* src, float* w, int64_t n, const int32_t* bitRev) {
  const int64_t q = n / 4, step = q / L;
  for (int64_t m = 0; m < step; ++m) {
    const int64_t j = bitRev[m] / 2;
    X ar[4], ai[4];
    for (int i = 0; i < 4; ++i) partsOf(src + 2 * (j + i * q), ar[i], ai[i]);
    const X pr = addFirst(ar[2], ar[0]), pi = addFirst(ai[2], ai[0]), qr = ar[0] - ar[2], qi = ai[0] - ai[2];
    const X ur = addFirst(ar[3], ar[1]), ui = addFirst(ai[3], ai[1]), gr = ar[1] - ar[3], gi = ai[1] - ai[3];
    X yr[4] = {addFirst(pr, ur), qr - gi, pr - ur, addFirst(qr, gi)};
    X yi[4] = {addFirst(pi, ui), addFirst(qi, gr), pi - ui, qi - gr};
    simd::transposeLanes(yr[0], yr[1], yr[2], yr[3]);
    simd::transposeLanes(yi[0], yi[1], yi[2], yi[3]);
    constexpr int kRev2[4] = {0, 2, 1, 3};
    for (int l = 0; l < 4; ++l) {
      float* g = w + 8 * (m + kRev2[l] * step);
      simd::store(g, yr[l]);
      simd::store(g + L, yi[l]);
    }
  }
}

// Pass c -> 4c over W in place, or (Last, c = n/4) from W to dst; the quarter at offset 2c takes f1, the
// one at c f2 (bit-reversed quarters). Both write the lane-split layout.
template <bool Last>
void pass(float* w, int64_t n, int64_t c, const float* tw, float* dst) {
  for (int64_t k = 0; k < c; k += L) {
    X f[6];
    for (int i = 0; i < 6; ++i) f[i] = simd::load<X>(tw + 6 * k + i * L);
    // The last pass has the one group (n = 4c).
    for (int64_t g = 0; g < (Last ? 1 : n); g += 4 * c) {
      const float* p0 = w + 2 * (g + k);
      const float* q[4] = {p0, p0 + 4 * c, p0 + 2 * c, p0 + 6 * c};
      X xr[4], xi[4];
      for (int i = 0; i < 4; ++i) xr[i] = simd::load<X>(q[i]), xi[i] = simd::load<X>(q[i] + L);
      X tr[4], ti[4];
      for (int i = 1; i < 4; ++i) {
        const X fr = f[2 * i - 2], fi = f[2 * i - 1];
        tr[i] = addFirst(xr[i] * fr, xi[i] * fi), ti[i] = xi[i] * fr - xr[i] * fi;
      }
      const X s02r = addFirst(xr[0], tr[2]), s02i = addFirst(xi[0], ti[2]), d02r = xr[0] - tr[2],
              d02i = xi[0] - ti[2];
      const X s13r = Last ? addFirst(tr[1], tr[3]) : addFirst(tr[3], tr[1]);
      const X s13i = Last ? addFirst(ti[1], ti[3]) : addFirst(ti[3], ti[1]);
      const X d13r = tr[1] - tr[3], d13i = ti[1] - ti[3];
      const X y3r = Last ? addFirst(d13i, d02r) : addFirst(d02r, d13i);
      const X yr[4] = {addFirst(s02r, s13r), d02r - d13i, s02r - s13r, y3r};
      const X yi[4] = {addFirst(s02i, s13i), addFirst(d02i, d13r), s02i - s13i, d02i - d13r};
      float* o = (Last ? dst : w) + 2 * (g + k);
      for (int i = 0; i < 4; ++i) {
        simd::store(o + 2 * i * c, yr[i]);
        simd::store(o + 2 * i * c + L, yi[i]);
      }
    }
  }
}

}  // namespace

void radix4InvSplitOut(const float* src, float* dst, int32_t n, const float* twd, const int32_t* bitRev,
                       float* work) {
  float* w = (src != dst && (reinterpret_cast<uintptr_t>(dst) & 15) == 0) ? dst : work;
  const int64_t len = n;
  firstStage(src, w, len, bitRev);
  const float* t = twd;
  int64_t c = 4;
  for (; 16 * c <= len; c *= 4) {
    pass<false>(w, len, c, t, nullptr);
    t += 6 * c;
  }
  pass<true>(w, len, c, t, dst);
}
#endif

}  // namespace fft
WYQ_NS_END
