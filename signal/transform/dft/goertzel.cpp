// Goertzel: one spectral value at the relative frequency f, theta = 2 pi f.
//
// Double forms: the second-order recurrence s = x_n - s2 + 2 cos(theta) s1, and G = e^(i theta) s1 - s2,
// which is e^(i theta N) sum x_n e^(-i theta n). Single and 16-bit forms: P = sum x_n e^(-i theta n) in
// float by four complex lanes that advance by e^(-4 i theta) per block of four samples, blocks taken from
// the end of the signal so that the leading len mod 4 samples meet the lanes last with weights of at most
// e^(-4 i theta). Real samples enter with imaginary part 0. The constants are formed in double from one
// sine-and-cosine call and rounded to float.
#include <string.h>
#include <xmmintrin.h>

#include "frame/fpenv.h"
#include "signal/transform/dft/dft_access.h"
#include "signal/transform/dft/goertzel.h"
#include "signal/transform/dft/ordered_ops.h"
#include "vecmath/trig/sin_cos_double.h"

WYQ_NS_BEGIN
namespace dft {

// The pair wyqsSinCos_64f_A53, _A50 or _A26 gives for theta in [0, 2 pi): below 90112 the A53 table
// method, below 2^23 the A50 and A26 reductions by multiples of pi (every theta here takes them), evaluated
// here in the rounding and exception state those functions run in. The array calls' floating-point
// environment switches (x87 control and status, MXCSR) take about as long as 16 samples of the recurrence,
// a quarter of a 64-sample call.
[[gnu::always_inline]] inline void pairOf(double theta, Acc a, double* s, double* c) {
  using V = simd::Vec<double, 16>;
  const uint32_t mx = fpenv::readMxcsr();
  const bool change = (mx & 0xFFC0u) != 0x1F80u;  // round to nearest, all masked, no FTZ or DAZ
  if (change) fpenv::loadMxcsr((mx & 0x3Fu) | 0x1F80u);
  // The volatile statements keep the arithmetic between the two MXCSR loads.
  __asm__ volatile("" : "+x"(theta));
  const V x = simd::splat<V>(theta);
  V vs, vc;
  if (a == Acc::k53) {
    // Both in one register: fewer instructions ahead of the recurrence, so that consecutive calls
    // overlap further (the next call's pair enters the out-of-order window while this chain still runs).
    const V sc = vm::haTerms<true>(x).sinLoCosHi();
    vs = sc, vc = simd::splat<V>(sc[1]);
  } else if (a == Acc::k50) {
    vm::piSinCos<false>(x, vs, vc);
  } else {
    vm::piSinCos<true>(x, vs, vc);
  }
  __asm__ volatile("" : "+x"(vs), "+x"(vc));
  *s = vs[0], *c = vc[0];
  if (change) fpenv::loadMxcsr(mx);
}

void sinCos(double theta, Acc a, double* s, double* c) { pairOf(theta, a, s, c); }

namespace {

constexpr double kTwoPi = 6.283185307179586;

// x: (re, im) of sample i.
template <class X>
Wyq64fc recurrence(X x, int32_t len, double freq) {
  double s, c;
  pairOf(kTwoPi * freq, Acc::k53, &s, &c);
  const double c2 = 2 * c;
  double r1 = 0, r2 = 0, i1 = 0, i2 = 0;
  for (int32_t n = 0; n < len; ++n) {
    const Wyq64fc v = x(n);
    const double tr = (v.re - r2) + mulu(c2, r1), ti = (v.im - i2) + mulu(c2, i1);
    r2 = r1, r1 = tr, i2 = i1, i1 = ti;
  }
  return Wyq64fc{mulu(c, r1) - r2 - mulu(s, i1), mulu(c, i1) - i2 + mulu(s, r1)};
}

// Real samples: the imaginary chain of the recurrence stays 0, so G = (c s1 - s2, s s1).
Wyq64fc recurrenceReal(const double* x, int32_t len, double freq) {
  double s, c;
  pairOf(kTwoPi * freq, Acc::k53, &s, &c);
  const double c2 = 2 * c;
  double r1 = 0, r2 = 0;
  for (int32_t n = 0; n < len; ++n) {
    const double t = (x[n] - r2) + mulu(c2, r1);
    r2 = r1, r1 = t;
  }
  return Wyq64fc{mulu(c, r1) - r2, mulu(s, r1)};
}

struct CxF {
  float re, im;
};

using F4 = float __attribute__((vector_size(16)));

// Samples at .. at + 3 into lanes 0 .. 3.
struct LoadReal {
  const Wyq32f* p;
  void operator()(int32_t at, F4* re, F4* im) const {
    memcpy(re, p + at, sizeof(F4));
    *im = F4{0.0f, 0.0f, 0.0f, 0.0f};
  }
};
struct LoadCplx {
  const Wyq32fc* p;
  void operator()(int32_t at, F4* re, F4* im) const {
    F4 a, b;
    memcpy(&a, p + at, sizeof(F4));
    memcpy(&b, p + at + 2, sizeof(F4));
    *re = __builtin_shufflevector(a, b, 0, 2, 4, 6);
    *im = __builtin_shufflevector(a, b, 1, 3, 5, 7);
  }
};
using S4 = int16_t __attribute__((vector_size(8)));
using S8 = int16_t __attribute__((vector_size(16)));
struct LoadReal16 {
  const Wyq16s* p;
  void operator()(int32_t at, F4* re, F4* im) const {
    S4 a;
    memcpy(&a, p + at, sizeof(S4));
    *re = __builtin_convertvector(a, F4);
    *im = F4{0.0f, 0.0f, 0.0f, 0.0f};
  }
};
struct LoadCplx16 {
  const Wyq16sc* p;
  void operator()(int32_t at, F4* re, F4* im) const {
    S8 a;
    memcpy(&a, p + at, sizeof(S8));
    *re = __builtin_convertvector(__builtin_shufflevector(a, a, 0, 2, 4, 6), F4);
    *im = __builtin_convertvector(__builtin_shufflevector(a, a, 1, 3, 5, 7), F4);
  }
};

#if defined(__x86_64__)
// The four lanes as two registers (real parts, imaginary parts; lane j in element j). The sums are
// written out so that each keeps its first operand: where both terms are NaN an x86 sum returns the first
// one's payload, and the lanes must return the NaN the scalar form returned, the product's (the lane's
// own value) before the sample's (addFirst, subFirst: ordered_ops.h).

// The steps after the blocks keep the operand order of each sum that the scalar form of these kernels
// compiled to (it decides which NaN survives where two meet): the leading samples' Horner step adds the
// product first, or in the SSSE3 build's complex kernels the sample first (SampleFirst); the weighted
// lanes sum their two products in the orders (cos, sin), (sin, cos), (sin, cos), (cos, sin) for lanes 0
// .. 3; the total takes lane 0 before the leading sample and then adds each further lane to itself.
#ifdef __AVX__
constexpr bool kSampleFirst = false;
#else
constexpr bool kSampleFirst = true;
#endif
template <bool SampleFirst, class X, class Blocks>
CxF lanes(X x, Blocks load, int32_t len, double freq, Acc acc) {
  double sd, cd;
  pairOf(kTwoPi * static_cast<double>(freq), acc, &sd, &cd);
  const double c2d = 2 * cd * cd - 1, s2d = 2 * cd * sd;
  const float cs[5] = {1.0f, static_cast<float>(cd), static_cast<float>(c2d),
                       static_cast<float>((4 * cd * cd - 3) * cd), static_cast<float>(2 * c2d * c2d - 1)};
  const float sn[5] = {0.0f, static_cast<float>(sd), static_cast<float>(s2d),
                       static_cast<float>((3 - 4 * sd * sd) * sd), static_cast<float>(2 * c2d * s2d)};
  const int32_t r = len % 4, K = len / 4;
  const float c4 = cs[4], s4 = sn[4];
  // One Horner step A <- x + A e^(-4 i theta) on four lanes at once, re' = (A.re c4 + x.re) + A.im s4,
  // im' = (A.im c4 + x.im) - A.re s4: the chain of a block is the product, the sample's sum and
  // the cross term's sum (three latencies), the same for one lane as for four.
  const F4 c4v = {c4, c4, c4, c4}, s4v = {s4, s4, s4, s4};
  F4 re = {0.0f, 0.0f, 0.0f, 0.0f}, im = re;
  // Two blocks a pass in the AVX2 build (the count and the branch of the loop once per two steps of the
  // chain). It also keeps the float engine's kernels behind this file at the addresses they had: the
  // smaller loop moved them 768 bytes down, and the 100-point real inverse ran 0.94 of its speed so. The
  // SSSE3 build's unrolled forms moved them elsewhere again (that row 0.95 there); its plain loop, 0.98.
#ifdef __AVX2__
#pragma GCC unroll 2
#endif
  for (int32_t b = K - 1; b >= 0; --b) {
    // Block K-1-b from the end: samples r + 4b .. r + 4b + 3.
    F4 xr, xi;
    load(r + 4 * b, &xr, &xi);
    const F4 nr = addFirst(addFirst(re * c4v, xr), im * s4v);
    const F4 ni = subFirst(addFirst(im * c4v, xi), re * s4v);
    re = nr, im = ni;
  }
  CxF A[4];
  for (int j = 0; j < 4; ++j) A[j] = CxF{re[j], im[j]};
  // Weights of the lanes (powers of e^(-i theta)); lanes 2 and 3 absorb the two leading samples nearest
  // to the blocks when r >= 2.
  int w[4] = {r, r + 1, r + 2, r + 3};
  CxF p{0, 0};
  if (r >= 2) {
    for (int j = 2; j < 4; ++j) {
      const CxF v = x(r - 4 + j);
      const CxF a = A[j];
      const float pr = mulu(a.re, c4), pi = mulu(a.im, c4);
      const float sr = SampleFirst ? addFirst(v.re, pr) : addFirst(pr, v.re);
      const float si = SampleFirst ? addFirst(v.im, pi) : addFirst(pi, v.im);
      A[j] = CxF{addFirst(sr, mulu(a.im, s4)), si - mulu(a.re, s4)};
      w[j] -= 4;
    }
  }
  if (r == 1 || r == 3) {
    const CxF v = x(0);
    p.re += v.re, p.im += v.im;
  }
  for (int j = 0; j < 4; ++j) {
    const float cm = cs[w[j]], sm = sn[w[j]];
    const float rc = mulu(A[j].re, cm), is = mulu(A[j].im, sm);
    const CxF t{j == 0 || j == 3 ? addFirst(rc, is) : addFirst(is, rc), mulu(A[j].im, cm) - mulu(A[j].re, sm)};
    if (j == 0) p = CxF{addFirst(t.re, p.re), addFirst(t.im, p.im)};
    else p = CxF{addFirst(p.re, t.re), addFirst(p.im, t.im)};
  }
  return p;
}

#else
// v e^(-i m theta) with (cm, sm) = (cos m theta, sin m theta).
inline CxF rot(CxF v, float cm, float sm) {
  return CxF{mulu(v.re, cm) + mulu(v.im, sm), mulu(v.im, cm) - mulu(v.re, sm)};
}
inline CxF horner(CxF v, CxF a, float c4, float s4) {
  return CxF{(v.re + mulu(a.re, c4)) + mulu(a.im, s4), (v.im + mulu(a.im, c4)) - mulu(a.re, s4)};
}

template <class X>
CxF lanes(X x, int32_t len, double freq, Acc acc) {
  double sd, cd;
  pairOf(kTwoPi * static_cast<double>(freq), acc, &sd, &cd);
  const double c2d = 2 * cd * cd - 1, s2d = 2 * cd * sd;
  const float cs[5] = {1.0f, static_cast<float>(cd), static_cast<float>(c2d),
                       static_cast<float>((4 * cd * cd - 3) * cd), static_cast<float>(2 * c2d * c2d - 1)};
  const float sn[5] = {0.0f, static_cast<float>(sd), static_cast<float>(s2d),
                       static_cast<float>((3 - 4 * sd * sd) * sd), static_cast<float>(2 * c2d * s2d)};
  const int32_t r = len % 4, K = len / 4;
  CxF A[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  const float c4 = cs[4], s4 = sn[4];
  for (int32_t b = K - 1; b >= 0; --b) {
    // Block K-1-b from the end: samples r + 4b .. r + 4b + 3.
    const int32_t at = r + 4 * b;
    for (int j = 0; j < 4; ++j) {
      const CxF v = x(at + j);
      const CxF a = A[j];
      A[j] = horner(v, a, c4, s4);
    }
  }
  // Weights of the lanes (powers of e^(-i theta)); lanes 2 and 3 absorb the two leading samples nearest
  // to the blocks when r >= 2.
  int w[4] = {r, r + 1, r + 2, r + 3};
  CxF p{0, 0};
  if (r >= 2) {
    for (int j = 2; j < 4; ++j) {
      const CxF v = x(r - 4 + j);
      const CxF a = A[j];
      A[j] = horner(v, a, c4, s4);
      w[j] -= 4;
    }
  }
  if (r == 1 || r == 3) {
    const CxF v = x(0);
    p.re += v.re, p.im += v.im;
  }
  for (int j = 0; j < 4; ++j) {
    const CxF t = rot(A[j], cs[w[j]], sn[w[j]]);
    p.re += t.re, p.im += t.im;
  }
  return p;
}

// The 32-bit builds keep the scalar lanes: their compiled sums kept other operand orders (other NaNs
// where two meet), and the results stay theirs.
constexpr bool kSampleFirst = false;
template <bool SampleFirst, class X, class Blocks>
inline CxF lanes(X x, Blocks, int32_t len, double freq, Acc acc) {
  return lanes(x, len, freq, acc);
}

#endif

inline Wyq16s toInt(float v) {
  // Rounded to nearest even whatever the caller's rounding mode; MXCSR is restored.
  if (v > 32767.0f) v = 32767.0f;
  if (v < -32768.0f) v = -32768.0f;
  if (v != v) v = 0.0f;
  const unsigned csr = _mm_getcsr();
  const bool change = (csr & 0x6000u) != 0;
  if (change) _mm_setcsr(csr & ~0x6000u);
  const int i = _mm_cvtss_si32(_mm_set_ss(v));
  if (change) _mm_setcsr(csr);
  return static_cast<Wyq16s>(i);
}

inline Wyq16sc scaled(CxF p, int sf) {
  if (sf > 126) sf = 126;
  if (sf < -127) sf = -127;
  // 2^-sf, exact: the biased exponent 127 - sf lies in 1 .. 254.
  const float m = __builtin_bit_cast(float, static_cast<uint32_t>(127 - sf) << 23);
  return Wyq16sc{toInt(p.re * m), toInt(p.im * m)};
}

inline StatusCode checks(const void* src, const void* dst, int32_t len, double freq) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (!(freq >= 0.0 && freq < 1.0)) return ErrRelFreq;
  return StatusOk;
}

}  // namespace

}  // namespace dft

extern "C" StatusCode WYQ_FN(wyqsGoertz_64f)(const Wyq64f* src, int32_t len, Wyq64fc* dst, Wyq64f freq) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  *dst = dft::recurrenceReal(src, len, freq);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_64f);

extern "C" StatusCode WYQ_FN(wyqsGoertz_64fc)(const Wyq64fc* src, int32_t len, Wyq64fc* dst, Wyq64f freq) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  *dst = dft::recurrence([src](int32_t n) { return src[n]; }, len, freq);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_64fc);

#if defined(__x86_64__) && !defined(__AVX__)
// SSSE3 build: the double kernels' one-register sine and cosine made them 576 bytes shorter, which moved
// the float engine's kernels linked behind this file 576 bytes down; the 100-point Hilbert transform ran
// 0.94 of its speed so. This filler (int3; it opens the 64fc kernel's section) keeps them where
// they were.
#define WYQ_GOERTZ_STR2(x) #x
#define WYQ_GOERTZ_STR(x) WYQ_GOERTZ_STR2(x)
__asm__(".pushsection .text." WYQ_GOERTZ_STR(WYQ_FN(wyqsGoertz_64fc)) ",\"ax\",@progbits\n\t.skip 576, 0xcc\n\t.popsection");
#undef WYQ_GOERTZ_STR
#undef WYQ_GOERTZ_STR2
#endif

extern "C" StatusCode WYQ_FN(wyqsGoertz_32f)(const Wyq32f* src, int32_t len, Wyq32fc* dst, Wyq32f freq) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p =
      dft::lanes<false>([src](int32_t n) { return dft::CxF{src[n], 0.0f}; }, dft::LoadReal{src}, len, freq,
                        dft::Acc::k50);
  *dst = Wyq32fc{p.re, p.im};
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_32f);

extern "C" StatusCode WYQ_FN(wyqsGoertz_32fc)(const Wyq32fc* src, int32_t len, Wyq32fc* dst, Wyq32f freq) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p =
      dft::lanes<dft::kSampleFirst>([src](int32_t n) { return dft::CxF{src[n].re, src[n].im}; },
                                    dft::LoadCplx{src}, len, freq, dft::Acc::k50);
  *dst = Wyq32fc{p.re, p.im};
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_32fc);

extern "C" StatusCode WYQ_FN(wyqsGoertz_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16sc* dst, Wyq32f freq,
                                               int scaleFactor) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p =
      dft::lanes<false>([src](int32_t n) { return dft::CxF{static_cast<float>(src[n]), 0.0f}; },
                        dft::LoadReal16{src}, len, freq, dft::Acc::k26);
  *dst = dft::scaled(p, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsGoertz_16sc_Sfs)(const Wyq16sc* src, int32_t len, Wyq16sc* dst, Wyq32f freq,
                                                int scaleFactor) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p = dft::lanes<false>(
      [src](int32_t n) { return dft::CxF{static_cast<float>(src[n].re), static_cast<float>(src[n].im)}; },
      dft::LoadCplx16{src}, len, freq, dft::Acc::k26);
  *dst = dft::scaled(p, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_16sc_Sfs);

WYQ_NS_END
