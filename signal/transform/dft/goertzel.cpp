// Goertzel: one spectral value at the relative frequency f, theta = 2 pi f.
//
// Double forms: the second-order recurrence s = x_n - s2 + 2 cos(theta) s1, and G = e^(i theta) s1 - s2,
// which is e^(i theta N) sum x_n e^(-i theta n). Single and 16-bit forms: P = sum x_n e^(-i theta n) in
// float by four complex lanes that advance by e^(-4 i theta) per block of four samples, blocks taken from
// the end of the signal so that the leading len mod 4 samples meet the lanes last with weights of at most
// e^(-4 i theta). Real samples enter with imaginary part 0. The constants are formed in double from one
// sine-and-cosine call and rounded to float.
#include <xmmintrin.h>

#include "frame/fpenv.h"
#include "signal/transform/dft/dft_access.h"
#include "signal/transform/dft/goertzel.h"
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
    const vm::HaTerms<V> h = vm::haTerms<true>(x);
    vs = h.template value<true>(0), vc = h.template value<false>(32);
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

extern "C" StatusCode WYQ_FN(wyqsGoertz_32f)(const Wyq32f* src, int32_t len, Wyq32fc* dst, Wyq32f freq) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p = dft::lanes([src](int32_t n) { return dft::CxF{src[n], 0.0f}; }, len, freq, dft::Acc::k50);
  *dst = Wyq32fc{p.re, p.im};
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_32f);

extern "C" StatusCode WYQ_FN(wyqsGoertz_32fc)(const Wyq32fc* src, int32_t len, Wyq32fc* dst, Wyq32f freq) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p =
      dft::lanes([src](int32_t n) { return dft::CxF{src[n].re, src[n].im}; }, len, freq, dft::Acc::k50);
  *dst = Wyq32fc{p.re, p.im};
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_32fc);

extern "C" StatusCode WYQ_FN(wyqsGoertz_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16sc* dst, Wyq32f freq,
                                               int scaleFactor) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p =
      dft::lanes([src](int32_t n) { return dft::CxF{static_cast<float>(src[n]), 0.0f}; }, len, freq, dft::Acc::k26);
  *dst = dft::scaled(p, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsGoertz_16sc_Sfs)(const Wyq16sc* src, int32_t len, Wyq16sc* dst, Wyq32f freq,
                                                int scaleFactor) {
  const StatusCode st = dft::checks(src, dst, len, freq);
  if (st != StatusOk) return st;
  const dft::CxF p = dft::lanes(
      [src](int32_t n) { return dft::CxF{static_cast<float>(src[n].re), static_cast<float>(src[n].im)}; }, len,
      freq, dft::Acc::k26);
  *dst = dft::scaled(p, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsGoertz_16sc_Sfs);

WYQ_NS_END
