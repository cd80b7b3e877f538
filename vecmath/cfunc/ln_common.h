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

// ---- one element or a register of them ---------------------------------------------------------------------
// The 64fc paths are written once over T, a double (one element: the tail, and the reference the tests hold
// the vector body to) or simd::VD (a register of elements). Both forms run the same operations in the same
// order; a per-element branch becomes a select. A lane mask M is a bool or the comparison result of VD.

using simd::VD;
using simd::VQ;
template <class T>
using MaskOf = decltype(T{} < T{});

inline VQ bitsOf(VD v) { return simd::as<VQ>(v); }
inline VD doubleOf(VQ u) { return simd::as<VD>(u); }

// v in every lane.
template <class T>
inline T cst(double v) {
  if constexpr (sizeof(T) == sizeof(double)) return v;
  else return simd::splat<T>(v);
}

inline double sel(bool m, double a, double b) { return m ? a : b; }
template <class M>
inline VD sel(M m, VD a, VD b) {
  return simd::select(m, a, b);
}
inline bool both(bool a, bool b) { return a && b; }
template <class M>
inline M both(M a, M b) {
  return a & b;
}
inline bool notM(bool a) { return !a; }
template <class M>
inline M notM(M a) {
  return ~a;
}
inline bool anyOf(bool m) { return m; }
template <class M>
inline bool anyOf(M m) {
  return simd::signBits(m) != 0;
}
inline bool allOf(bool m) { return m; }
template <class M>
inline bool allOf(M m) {
  return simd::signBits(m) == simd::allLanes(simd::Lanes<VD>::kN);
}
// 1 where m holds, else 0 (an integer of the lane size).
inline int64_t oneIf(bool m) { return m; }
template <class M>
inline VQ oneIf(M m) {
  return simd::as<VQ>(m) & 1u;
}
// Where the sign bit of v is set.
inline bool negative(double v) { return (bitsOf(v) >> 63) != 0; }
inline auto negative(VD v) { return simd::negativeMask(v); }
// The value of a biased exponent field e (0 .. 2047) less the bias, exactly.
template <class U>
inline auto unbiased(U e) {
  return doubleOf(e | 0x4330000000000000ull) - (4503599627370496.0 + 1023.0);
}

// Entries 0 .. W-1 of the row of W entries starting at table + index (one element), or of each lane's row.
template <int W, class I>
inline void readRow(const uint64_t* table, I index, double (&out)[W]) {
  for (int m = 0; m < W; ++m) out[m] = doubleOf(table[index + m]);
}
template <int W, class V, class I>
inline void readRow(const uint64_t* table, I index, V (&out)[W]) {
  static_assert(W == 2 || W == 4, "rows of two or four entries");
  constexpr int kN = simd::Lanes<V>::kN;
  const double* t = reinterpret_cast<const double*>(table);
  if constexpr (W == 2) {
    simd::gatherRowPair(t, index, out);
  } else if constexpr (kN == 4) {
    simd::gatherRowBlock(t, index, out);
  } else {
    V lo[kN], hi[kN];
    simd::gatherRowBlock(t, index, lo);
    simd::gatherRowBlock(t + 2, index, hi);
    out[0] = lo[0], out[1] = lo[1], out[2] = hi[0], out[3] = hi[1];
  }
}

inline uint32_t upperWord(double v) { return static_cast<uint32_t>(bitsOf(v) >> 32); }
inline double withUpper(uint32_t hw) { return doubleOf(static_cast<uint64_t>(hw) << 32); }
// The upper words as non-negative integers of the lane size (they compare as the words do).
inline int64_t upperWords(double v) { return static_cast<int64_t>(bitsOf(v) >> 32); }
inline auto upperWords(VD v) { return simd::as<simd::VL>(bitsOf(v) >> 32); }
template <class T>
inline T andBits(T v, uint64_t m) {
  return doubleOf(bitsOf(v) & m);
}
template <class T>
inline T absOf(T v) {
  return andBits(v, 0x7FFFFFFFFFFFFFFFull);
}
inline float absOf(float v) { return floatOf(bitsOf(v) & 0x7FFFFFFFu); }
inline bool signSet(double v) { return (bitsOf(v) >> 63) != 0; }
inline bool signSet(float v) { return (bitsOf(v) >> 31) != 0; }
// v with the sign bit of s OR-ed in.
template <class T>
inline T orSignOf(T v, T s) {
  return doubleOf(bitsOf(v) | (bitsOf(s) & 0x8000000000000000ull));
}
inline float orSignOf(float v, float s) { return floatOf(bitsOf(v) | (bitsOf(s) & 0x80000000u)); }

// ---- exact double arithmetic (64fc kernels) ---------------------------------------------------------------

template <class T>
struct PairOf {
  T h, l;
};
using Pair = PairOf<double>;
template <class T>
inline PairOf<T> twoSum(T p, T q) {
  const T s = p + q, bb = s - p;
  return {s, (p - (s - bb)) + (q - bb)};
}
template <class T>
inline PairOf<T> fastTwoSum(T p, T q) {  // |p| >= |q|
  const T s = p + q;
  return {s, q - (s - p)};
}
// v = h + l with the 27 low fraction bits of h cleared: products of two heads are exact.
template <class T>
inline PairOf<T> split27(T v) {
  const T h = andBits(v, 0xFFFFFFFFF8000000ull);
  return {h, v - h};
}
// v^2 as h + l (h exact, l = 2 vH vL + vL vL rounded).
template <class T>
inline PairOf<T> exactSquare(T v) {
  const PairOf<T> s = split27(v);
  return {s.h * s.h, (2.0 * s.h) * s.l + s.l * s.l};
}

// Ordinary 64fc component: 2^-500 <= |c| < 2^500 (NaNs and infinities above). The bounds have a zero
// lower word, so comparing magnitudes is comparing upper words.
template <class T>
inline MaskOf<T> inRange64(T c) {
  const T a = absOf(c);
  return both(a >= doubleOf(0x20B0000000000000ull), a < doubleOf(0x5F30000000000000ull));
}
template <class T>
inline MaskOf<T> exceptional(T x, T y) {
  return notM(both(inRange64(x), inRange64(y)));
}

// a = max, b = min of the magnitudes; near one when sqrt(15/32) < a <= sqrt(17/16) (each rounded) and
// |(a a - 1) + b b| <= 1/16.
template <class T>
inline MaskOf<T> nearOne64(T a, T b) {
  return both(both(a > doubleOf(0x3FE5E8ADD236A58Full), a <= doubleOf(0x3FF07E0F66AFED07ull)),
              absOf((a * a - 1.0) + b * b) <= 0.0625);
}

// S - 1 = a^2 + b^2 - 1 as a pair (the near-one paths). Each square is taken as three exact terms
// (vH^2, 2 vH vL, vL^2): near |z| = 1 the leading terms cancel to far below the size of the middle ones,
// so the middle terms are added with their errors carried instead of being rounded together first.
template <class T>
inline PairOf<T> sMinusOne(T a, T b) {
  const PairOf<T> as = split27(a), bs = split27(b);
  const PairOf<T> s1 = twoSum(as.h * as.h - 1.0, bs.h * bs.h);
  const PairOf<T> s2 = twoSum(s1.h, (2.0 * as.h) * as.l);
  const PairOf<T> s3 = twoSum(s2.h, (2.0 * bs.h) * bs.l);
  const T r = ((s1.l + s2.l) + s3.l) + (as.l * as.l + bs.l * bs.l);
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
// The same per lane: the register seen as 32-bit words, whose odd words are the upper words (the even
// ones give ordinary floats in [1, 2) to the estimate and are cleared at the end).
inline VD reciprocalSeed(VD D) {
  const simd::VU h = simd::as<simd::VU>(D);
  const simd::VU m = ((h << 3) & 0x007FFFFFu) | 0x3F800000u;
  const simd::VU r = simd::as<simd::VU>(simd::rcpEstimate(simd::as<simd::VF>(m)));
  const simd::VU v = (r >> 3) - 0x07F00000u + (0x7FE00000u - (h & 0xFFF00000u));
  return doubleOf(simd::as<VQ>(v) & 0xFFFFFFFF00000000ull);
}

// Horner c[N-1] t^(N-1) + ... + c[0] from bit patterns, the highest coefficient first.
template <int N, class T>
inline T hornerBits(const uint64_t (&c)[N], T t) {
  T p = cst<T>(doubleOf(c[N - 1]));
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

// 64fc: registers of elements through K::fast<VD>, then the tail one element at a time through
// K::fast<double> (the same source, so a lane and a tail element cannot differ). K:
//   template <class T> static void fast(T x, T y, T& re, T& im);          ordinary lanes or an element
//   static void fallback(uint32_t mask, int count, const Wyq64fc* in, Wyq64fc* out);   the exceptional ones
// A register's exceptional lanes are computed on 1 + 1i (their table rows in range, no flag beyond the
// ordinary lanes' inexact) and then replaced by the fallback. A register is read whole before anything
// is written, so dst may be src.
template <class K>
inline void lnLoop64(const Wyq64fc* src, Wyq64fc* dst, int64_t len) {
  constexpr int W = simd::Lanes<VD>::kN;
  int64_t i = 0;
  for (; len - i >= W; i += W) {
    VD x, y, re, im;
    simd::deinterleave(reinterpret_cast<const double*>(src + i), x, y);
    const auto exc = exceptional(x, y);
    const uint32_t mask = simd::signBits(exc);
    if (mask == 0) {
      K::fast(x, y, re, im);
      simd::interleaveStore(reinterpret_cast<double*>(dst + i), re, im);
      continue;
    }
    Wyq64fc in[W], out[W];
    __builtin_memcpy(in, src + i, sizeof in);
    if (mask != simd::allLanes(W)) {
      const VD one = cst<VD>(1.0);
      K::fast(sel(exc, one, x), sel(exc, one, y), re, im);
      simd::interleaveStore(reinterpret_cast<double*>(out), re, im);
    }
    K::fallback(mask, W, in, out);
    __builtin_memcpy(dst + i, out, sizeof out);
  }
  for (; i < len; ++i) {
    const Wyq64fc z = src[i];
    Wyq64fc r;
    if (exceptional(z.re, z.im)) K::fallback(1u, 1, &z, &r);
    else K::fast(z.re, z.im, r.re, r.im);
    dst[i] = r;
  }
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

template <class K, class Env>
inline StatusCode runLn64(const ErrorSink& sink, const char* name, const Wyq64fc* src, Wyq64fc* dst, int32_t len) {
  if (const StatusCode e = checkArgs(len, src, dst)) return e;
  VmFrame<Env> frame(sink, name, src, src, dst, dst);
  lnLoop64<K>(src, dst, len);
  return frame.status();
}

}  // namespace cln
}  // namespace vm
WYQ_NS_END

#endif
