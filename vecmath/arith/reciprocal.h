// The double reciprocal of the estimate-based division and reciprocal kernels: a seed from the
// single-precision estimate of the divisor's leading 20 fraction bits, refined by a truncated series.
#ifndef WYQ_VECMATH_ARITH_RECIPROCAL_H
#define WYQ_VECMATH_ARITH_RECIPROCAL_H

#include <stdint.h>

#include "simd/even_odd_halves.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace vm {

// The register type of a double vector or of a pack of them.
template <class V>
struct RegisterOf {
  using type = V;
};
template <class V, int K>
struct RegisterOf<simd::Pack<V, K>> {
  using type = V;
};

// r0 ~ 1/d from a single-precision estimate of 1 plus the leading 20 fraction bits of d, with d's sign
// and exponent carried in by the subtraction on the upper word; then e = 1 - d r0 and R = r0 + s r0 with
// s = e + e^2 (Terms 2, as e e + e) or e + e^2 + e^3 + e^4 (Terms 4, as ((e e + e) e + e) e + e). The
// integer steps work on the 32-bit view in place: the upper-word lanes carry the values, the lower words
// are cleared at the end (their estimates, of numbers in [1, 2), raise nothing). VD is a double vector of
// either width, or a pack of them (each step then runs on all its registers side by side).
//
// In two halves for pipelined loops: reciprocalStart gives r0 and e, reciprocalFinish the rest, so that
// reciprocalSeries(d) is reciprocalFinish(reciprocalStart(d)) operation for operation.
template <class VD>
struct SeriesStart {
  VD r0, e;
};
// The seed's upper word from d's upper word hi (32-bit lanes of any layout).
template <class VU>
WYQ_SIMD_INLINE VU seedWord(VU hi) {
  using VF = simd::Vec<float, sizeof(VU)>;
  const VU y = ((hi << 3) & 0x007FFFFFu) | 0x3F800000u;
  const VU r = simd::as<VU>(simd::rcpEstimate(simd::as<VF>(y)));
  return ((r >> 3) + 0x77F00000u) - (hi & 0xFFF00000u);
}

// r0 of one register: seedWord on the 32-bit view in place, the lower words cleared.
template <class R>
WYQ_SIMD_INLINE R seedOne(R v) {
  using VU = simd::Vec<uint32_t, sizeof(R)>;
  using VQ = simd::Vec<uint64_t, sizeof(R)>;
  return simd::as<R>(simd::as<VQ>(seedWord(simd::as<VU>(v))) & 0xFFFFFFFF00000000u);
}

// r0 of two registers: their upper words gathered into one register (the odd lanes of both), seedWord
// once, and unpacked against zero back into place with the lower words zero: the same words in half the
// integer instructions. Where the integer lanes have the width of the float registers.
template <class R>
WYQ_SIMD_INLINE void seedPair(R v0, R v1, R& r0, R& r1) {
  using VU = simd::Vec<uint32_t, sizeof(R)>;
  VU even, odd;
  simd::evenOddInHalves(simd::as<VU>(v0), simd::as<VU>(v1), even, odd);
  const VU w = seedWord(odd);
  r0 = simd::as<R>(simd::interleaveLo(VU{}, w));
  r1 = simd::as<R>(simd::interleaveHi(VU{}, w));
}

template <class VD>
WYQ_SIMD_INLINE SeriesStart<VD> reciprocalStart(VD v) {
  VD r0;
  if constexpr (simd::kIsPack<VD>) {
    using R = typename RegisterOf<VD>::type;
    constexpr int K = simd::PackTraits<VD>::kRegs;
    int k = 0;
    if constexpr (sizeof(R) <= simd::kIntBytes)
      for (; k + 1 < K; k += 2) seedPair(v.v[k], v.v[k + 1], r0.v[k], r0.v[k + 1]);
    for (; k < K; ++k) r0.v[k] = seedOne(v.v[k]);
  } else {
    r0 = seedOne(v);
  }
  return {r0, 1.0 - v * r0};
}
template <int Terms, class VD>
WYQ_SIMD_INLINE VD reciprocalFinish(const SeriesStart<VD>& h) {
  static_assert(Terms == 2 || Terms == 4, "second or fourth order");
  const VD e = h.e;
  VD s = e * e + e;
  if (Terms == 4) {
    s = s * e + e;
    s = s * e + e;
  }
  return h.r0 + s * h.r0;
}
template <int Terms, class VD>
WYQ_SIMD_INLINE VD reciprocalSeries(VD v) {
  return reciprocalFinish<Terms>(reciprocalStart(v));
}

// The series over the groups of G elements of p from i while ordinary(p + at) holds for each, in steps of
// K registers: the first half (reciprocalStart) of the next step runs before the second half of this one,
// so that the operations of the second half find their inputs ready (a step alone is a dependent chain of
// some forty cycles a register, which fills the scheduler with waiting operations). out(at, r) gets each
// step's reciprocals in order. Returns the first group not done: one that is not ordinary, or fewer than
// G elements left. A group is tested before any of it is computed, and the next step's inputs are read
// before out() runs for this one.
template <int Terms, int K, int G, class Ordinary, class Out>
WYQ_SIMD_INLINE int64_t seriesPipelined(const double* p, int64_t i, int64_t len, Ordinary ordinary, Out out) {
  using R = simd::Vec<double, simd::kFloatBytes>;
  using P = simd::Pack<R, K>;
  constexpr int B = K * simd::Lanes<R>::kN;
  static_assert(G % B == 0, "a group is whole steps");
  auto finish = [&](SeriesStart<P> h, int64_t at) {
    // The empty asm keeps the second half here, after the next step's first half, where GCC would
    // otherwise hoist it.
    for (int k = 0; k < K; ++k) __asm__("" : "+x"(h.r0.v[k]), "+x"(h.e.v[k]));
    out(at, reciprocalFinish<Terms>(h));
  };
  if (len - i < G || !ordinary(p + i)) return i;
  P v;
  simd::loadPack(p + i, v);
  SeriesStart<P> h = reciprocalStart(v);
  int64_t groupEnd = i + G;
  for (;;) {
    const int64_t next = i + B;
    if (next == groupEnd) {
      if (len - next < G || !ordinary(p + next)) break;
      groupEnd = next + G;
    }
    simd::loadPack(p + next, v);
    const SeriesStart<P> hn = reciprocalStart(v);
    finish(h, i);
    h = hn;
    i = next;
  }
  finish(h, i);
  return i + B;
}

// Shorter calls than this do not pipeline: on 16 elements a 16-byte build's steps cost more in their start
// and end than they overlap.
constexpr int64_t kPipelinedFrom = 32;

// Whether [d, d + n) and [p, p + n) are the same array or apart.
inline bool sameOrApart(const double* d, const double* p, int64_t n) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(d), y = reinterpret_cast<uintptr_t>(p);
  return x == y || (x > y ? x - y : y - x) >= static_cast<uint64_t>(n) * sizeof(double);
}

}  // namespace vm
WYQ_NS_END

#endif
