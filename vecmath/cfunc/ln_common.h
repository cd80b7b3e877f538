// Pieces shared by the complex logarithm kernels (vecmath/cfunc/ln_64fc.cpp, ln_32fc.cpp): the lane
// helpers of code written once for an element and for a register of them, the block loop with its
// exceptional-element fallback, the scalar fallbacks, and the exact double arithmetic of the 64fc paths.
//
// Every operation is a double (or float) operation rounded to nearest in the kernel's MXCSR (the frames
// fix it to 0x1F80), unfused, in the order written: the kernels are defined to the bit by that order.
#ifndef WYQ_VECMATH_CFUNC_LN_COMMON_H
#define WYQ_VECMATH_CFUNC_LN_COMMON_H

#include <stdint.h>

#include <type_traits>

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
// The 64fc paths are written once over T, a double (one element: the tail) or a pack of simd::VD registers
// (a block of elements). Both forms run the same operations in the same order; a per-element branch
// becomes a select. A lane mask M is a bool or the comparison result of the pack.

using simd::VD;
using simd::VQ;
template <class T>
using MaskOf = decltype(T{} < T{});

template <int K>
using PD = simd::Pack<VD, K>;
template <int K>
using PQ = simd::Pack<VQ, K>;

template <int K>
inline PQ<K> bitsOf(const PD<K>& v) {
  return simd::as<VQ>(v);
}
template <int K>
inline PD<K> doubleOf(const PQ<K>& u) {
  return simd::as<VD>(u);
}

// v in every lane.
template <class T>
inline T cst(double v) {
  if constexpr (sizeof(T) == sizeof(double)) return v;
  else return simd::splatPack<T>(v);
}

inline double sel(bool m, double a, double b) { return m ? a : b; }
template <class M, int K>
inline PD<K> sel(const simd::Pack<M, K>& m, const PD<K>& a, const PD<K>& b) {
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
template <class M, int K>
inline bool anyOf(const simd::Pack<M, K>& m) {
  return simd::signBits(m) != 0;
}
inline bool allOf(bool m) { return m; }
template <class M, int K>
inline bool allOf(const simd::Pack<M, K>& m) {
  return simd::signBits(m) == simd::allLanes(K * simd::Lanes<M>::kN);
}
// 1 where m holds, else 0 (an integer of the lane size).
inline int64_t oneIf(bool m) { return m; }
template <class M, int K>
inline PQ<K> oneIf(const simd::Pack<M, K>& m) {
  return simd::as<VQ>(m) & 1u;
}
// Where the sign bit of v is set.
inline bool negative(double v) { return (bitsOf(v) >> 63) != 0; }
template <int K>
inline auto negative(const PD<K>& v) {
  return simd::negativeMask(v);
}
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
template <int W, int K>
inline void readRow(const uint64_t* table, const PQ<K>& index, PD<K> (&out)[W]) {
  for (int k = 0; k < K; ++k) {
    VD r[W];
    readRow(table, index.v[k], r);
    for (int m = 0; m < W; ++m) out[m].v[k] = r[m];
  }
}

inline uint32_t upperWord(double v) { return static_cast<uint32_t>(bitsOf(v) >> 32); }
inline double withUpper(uint32_t hw) { return doubleOf(static_cast<uint64_t>(hw) << 32); }
// The upper words as non-negative integers of the lane size (they compare as the words do).
inline int64_t upperWords(double v) { return static_cast<int64_t>(bitsOf(v) >> 32); }
template <int K>
inline auto upperWords(const PD<K>& v) {
  return simd::as<simd::VL>(bitsOf(v) >> 32);
}
template <class T>
inline T andBits(T v, uint64_t m) {
  return doubleOf(bitsOf(v) & m);
}
template <class T>
inline T absOf(T v) {
  return andBits(v, 0x7FFFFFFFFFFFFFFFull);
}
inline float absOf(float v) { return floatOf(bitsOf(v) & 0x7FFFFFFFu); }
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
  return simd::as<VD>(simd::as<VQ>(v) & 0xFFFFFFFF00000000ull);
}
template <int K>
inline PD<K> reciprocalSeed(const PD<K>& D) {
  PD<K> r;
  for (int k = 0; k < K; ++k) r.v[k] = reciprocalSeed(D.v[k]);
  return r;
}

// Horner c[N-1] t^(N-1) + ... + c[0] from bit patterns, the highest coefficient first.
template <int N, class T>
inline T hornerBits(const uint64_t (&c)[N], T t) {
  T p = cst<T>(doubleOf(c[N - 1]));
  for (int i = N - 2; i >= 0; --i) p = p * t + doubleOf(c[i]);
  return p;
}
template <int N, class F>
inline F hornerBits(const uint32_t (&c)[N], F t) {
  F p;
  if constexpr (sizeof(F) == sizeof(float)) p = floatOf(c[N - 1]);
  else p = simd::splat<F>(floatOf(c[N - 1]));
  for (int i = N - 2; i >= 0; --i) p = p * t + floatOf(c[i]);
  return p;
}

// ---- the element loops ------------------------------------------------------------------------------------

// Whether K splits its block formula into K::start(x, y) and K::finish(state, re, im) on P (K::fast being
// the two in turn).
template <class K, class P, class = void>
constexpr bool kHalvesOf = false;
template <class K, class P>
constexpr bool kHalvesOf<K, P, std::void_t<decltype(K::start(P{}, P{}))>> = true;

// Blocks of elements through K::fast on P (a register or a pack of them), then the tail one element at a
// time through K::fast on the part type (the same source, so a lane and a tail element cannot differ). K:
//   template <class T> static auto exceptional(T x, T y);               lane mask, or bool for an element
//   template <class T> static void fast(T x, T y, T& re, T& im);        ordinary lanes or an element
//   static void fallback(uint32_t mask, int count, const C* in, C* out);   the exceptional ones
// A block's exceptional lanes are computed on 1 + 1i (their table rows in range, no flag beyond the
// ordinary lanes' inexact) and then replaced by the fallback. A block is read whole before anything is
// written, so dst may be src.
template <class K, class P, class C>
inline void lnLoop(const C* src, C* dst, int64_t len) {
  using R = decltype(C{}.re);
  constexpr int W = sizeof(P) / sizeof(R);
  const auto store = [](C* d, const P& re, const P& im) {
    if constexpr (simd::kIsPack<P>) {
      constexpr int N = simd::Lanes<typename simd::PackTraits<P>::Reg>::kN;
      for (int k = 0; k < simd::PackTraits<P>::kRegs; ++k)
        simd::interleaveStore(reinterpret_cast<R*>(d + k * N), re.v[k], im.v[k]);
    } else {
      simd::interleaveStore(reinterpret_cast<R*>(d), re, im);
    }
  };
  int64_t i = 0;
  for (; len - i >= W; i += W) {
    P x, y, re, im;
    simd::deinterleave(reinterpret_cast<const R*>(src + i), x, y);
    const auto exc = K::exceptional(x, y);
    const uint32_t mask = simd::signBits(exc);
    if (mask == 0) {
      if constexpr (kHalvesOf<K, P>) {
        // A run of ordinary blocks, each block's first half before the second half of the one before it
        // (the long chains of two blocks overlap); every block is read before the one before it is stored
        // and the blocks are stored in order, so in place nothing is read after it is written.
        auto st = K::start(x, y);
        for (;;) {
          const int64_t next = i + W;
          if (len - next < W) break;
          P nx, ny;
          simd::deinterleave(reinterpret_cast<const R*>(src + next), nx, ny);
          if (simd::signBits(K::exceptional(nx, ny)) != 0) break;
          const auto nst = K::start(nx, ny);
          K::finish(st, re, im);
          store(dst + i, re, im);
          st = nst;
          i = next;
        }
        K::finish(st, re, im);
      } else {
        K::fast(x, y, re, im);
      }
      store(dst + i, re, im);
      continue;
    }
    C in[W], out[W];
    __builtin_memcpy(in, src + i, sizeof in);
    if (mask != simd::allLanes(W)) {
      P one;
      if constexpr (simd::kIsPack<P>) one = simd::splatPack<P>(R(1));
      else one = simd::splat<P>(R(1));
      K::fast(simd::select(exc, one, x), simd::select(exc, one, y), re, im);
      store(out, re, im);
    }
    K::fallback(mask, W, in, out);
    __builtin_memcpy(dst + i, out, sizeof out);
  }
  for (; i < len; ++i) {
    const C z = src[i];
    C r;
    if (K::exceptional(z.re, z.im)) K::fallback(1u, 1, &z, &r);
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

// The whole kernel: argument tests, the frame of the environment Env, the loop over blocks P.
template <class K, class P, class Env, class C>
inline StatusCode runLn(const ErrorSink& sink, const char* name, const C* src, C* dst, int32_t len) {
  if (const StatusCode e = checkArgs(len, src, dst)) return e;
  VmFrame<Env> frame(sink, name, src, src, dst, dst);
  lnLoop<K, P>(src, dst, len);
  return frame.status();
}

}  // namespace cln
}  // namespace vm
WYQ_NS_END

#endif
