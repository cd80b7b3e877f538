// Pieces shared by the complex logarithm kernels (vecmath/cfunc/ln_64fc.cpp, ln_32fc.cpp): the element
// loop with its exceptional-element fallback, and the exact double arithmetic of the 64fc paths.
//
// Every operation is a double (or float) operation rounded to nearest in the kernel's MXCSR (the frames
// fix it to 0x1F80), unfused, in the order written: the kernels are defined to the bit by that order.
#ifndef WYQ_VECMATH_CFUNC_LN_COMMON_H
#define WYQ_VECMATH_CFUNC_LN_COMMON_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/cfunc/cscalar.h"
#include "vecmath/harness.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {
namespace cln {

using simd::bitsOf;
using simd::doubleOf;
using simd::floatOf;

inline uint32_t upperWord(double v) { return static_cast<uint32_t>(bitsOf(v) >> 32); }
inline double withUpper(uint32_t hw) { return doubleOf(static_cast<uint64_t>(hw) << 32); }
inline double andBits(double v, uint64_t m) { return doubleOf(bitsOf(v) & m); }
inline double absOf(double v) { return andBits(v, 0x7FFFFFFFFFFFFFFFull); }
inline float absOf(float v) { return floatOf(bitsOf(v) & 0x7FFFFFFFu); }
inline bool signSet(double v) { return (bitsOf(v) >> 63) != 0; }
inline bool signSet(float v) { return (bitsOf(v) >> 31) != 0; }
// v with the sign bit of s OR-ed in.
inline double orSignOf(double v, double s) { return doubleOf(bitsOf(v) | (bitsOf(s) & 0x8000000000000000ull)); }
inline float orSignOf(float v, float s) { return floatOf(bitsOf(v) | (bitsOf(s) & 0x80000000u)); }

// ---- exact double arithmetic (64fc kernels) ---------------------------------------------------------------

struct Pair {
  double h, l;
};
inline Pair twoSum(double p, double q) {
  const double s = p + q, bb = s - p;
  return {s, (p - (s - bb)) + (q - bb)};
}
inline Pair fastTwoSum(double p, double q) {  // |p| >= |q|
  const double s = p + q;
  return {s, q - (s - p)};
}
// v = h + l with the 27 low fraction bits of h cleared: products of two heads are exact.
inline Pair split27(double v) {
  const double h = andBits(v, 0xFFFFFFFFF8000000ull);
  return {h, v - h};
}
// v^2 as h + l (h exact, l = 2 vH vL + vL vL rounded).
inline Pair exactSquare(double v) {
  const Pair s = split27(v);
  return {s.h * s.h, (2.0 * s.h) * s.l + s.l * s.l};
}

// Ordinary 64fc component: 2^-500 <= |c| < 2^500 on the upper word (NaNs and infinities above).
inline bool inRange64(double c) {
  const uint32_t h = upperWord(c) & 0x7FFFFFFFu;
  return h >= 0x20B00000u && h < 0x5F300000u;
}
inline bool exceptional(const Wyq64fc& z) { return !(inRange64(z.re) && inRange64(z.im)); }

// a = max, b = min of the magnitudes; near one when sqrt(15/32) < a <= sqrt(17/16) (each rounded) and
// |(a a - 1) + b b| <= 1/16.
inline bool nearOne64(double a, double b) {
  return a > doubleOf(0x3FE5E8ADD236A58Full) && a <= doubleOf(0x3FF07E0F66AFED07ull) &&
         absOf((a * a - 1.0) + b * b) <= 0.0625;
}

// S - 1 = a^2 + b^2 - 1 as a pair (the near-one paths). Each square is taken as three exact terms
// (vH^2, 2 vH vL, vL^2): near |z| = 1 the leading terms cancel to far below the size of the middle ones,
// so the middle terms are added with their errors carried instead of being rounded together first.
inline Pair sMinusOne(double a, double b) {
  const Pair as = split27(a), bs = split27(b);
  const Pair s1 = twoSum(as.h * as.h - 1.0, bs.h * bs.h);
  const Pair s2 = twoSum(s1.h, (2.0 * as.h) * as.l);
  const Pair s3 = twoSum(s2.h, (2.0 * bs.h) * bs.l);
  const double r = ((s1.l + s2.l) + s3.l) + (as.l * as.l + bs.l * bs.l);
  return twoSum(s3.h, r);
}

// A reciprocal seed of a positive normal double D with at most 21 significant bits: the processor's
// single-precision estimate of 1 + (the top 20 fraction bits of D), cut to its upper word, carrying 2^-e
// for D's exponent e. (32-bit wrapping arithmetic on the upper words.)
inline double reciprocalSeed(double D) {
  const uint32_t h = upperWord(D);
  const float m = floatOf(((h << 3) & 0x007FFFFFu) | 0x3F800000u);
  const uint32_t r = bitsOf(simd::rcpEstimate(m));
  return withUpper((r >> 3) - 0x07F00000u + (0x7FE00000u - (h & 0xFFF00000u)));
}

// Horner c[N-1] t^(N-1) + ... + c[0] from bit patterns, the highest coefficient first.
template <int N>
inline double hornerBits(const uint64_t (&c)[N], double t) {
  double p = doubleOf(c[N - 1]);
  for (int i = N - 2; i >= 0; --i) p = p * t + doubleOf(c[i]);
  return p;
}
template <int N>
inline float hornerBits(const uint32_t (&c)[N], float t) {
  float p = floatOf(c[N - 1]);
  for (int i = N - 2; i >= 0; --i) p = p * t + floatOf(c[i]);
  return p;
}

// ---- the element loop ------------------------------------------------------------------------------------

// Blocks of B elements, then the tail one element at a time. A block (or tail element) is read whole into
// a local copy first, so dst may be src. K:
//   static bool exceptional(const C& z);
//   static C fast(const C& z);                       an ordinary element
//   static void fallback(uint32_t mask, int count, const C* in, C* out);   the exceptional ones
// The fast path never runs on an exceptional element (its table indexes assume the ordinary range), and
// an element's result does not depend on its place: every lane is computed by the same code.
template <class K, int B, class C>
inline void lnLoop(const C* src, C* dst, int64_t len) {
  auto group = [&](int64_t at, int n) {
    C in[B], out[B];
    __builtin_memcpy(in, src + at, n * sizeof(C));
    uint32_t mask = 0;
    for (int j = 0; j < n; ++j) {
      if (K::exceptional(in[j])) {
        mask |= 1u << j;
        out[j] = in[j];
      } else {
        out[j] = K::fast(in[j]);
      }
    }
    if (mask) K::fallback(mask, n, in, out);
    __builtin_memcpy(dst + at, out, n * sizeof(C));
  };
  int64_t i = 0;
  for (; len - i >= B; i += B) group(i, B);
  for (; i < len; ++i) group(i, 1);
}

// The scalar logarithm for the set bits of mask (the 64fc HA and EP kernels' fallback).
inline void zlnScalar(uint32_t mask, int count, const Wyq64fc* in, Wyq64fc* out) {
  for (int i = 0; i < count; ++i) {
    if (!((mask >> i) & 1u)) continue;
    const cs::Cd r = cs::clog({in[i].re, in[i].im});
    out[i] = {r.re, r.im};
  }
}
// The same for 32fc elements: widened, the double result narrowed to nearest (the frame's MXCSR).
inline void clnScalar(uint32_t mask, int count, const Wyq32fc* in, Wyq32fc* out) {
  for (int i = 0; i < count; ++i) {
    if (!((mask >> i) & 1u)) continue;
    const cs::Cd r = cs::clog({static_cast<double>(in[i].re), static_cast<double>(in[i].im)});
    out[i] = {static_cast<float>(r.re), static_cast<float>(r.im)};
  }
}

// The whole kernel: argument tests, the frame of the environment Env, the loop.
template <class K, int B, class Env, class C>
inline StatusCode runLn(const ErrorSink& sink, const char* name, const C* src, C* dst, int32_t len) {
  if (const StatusCode e = checkArgs(len, src, dst)) return e;
  VmFrame<Env> frame(sink, name, src, src, dst, dst);
  lnLoop<K, B>(src, dst, len);
  return frame.status();
}

}  // namespace cln
}  // namespace vm
WYQ_NS_END

#endif
