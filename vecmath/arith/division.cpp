// Real division dst[i] = src1[i] / src2[i] at three accuracies, single and double precision.
//
// HA: one IEEE division per element. LA and EP: the processor's reciprocal estimate (RCPPS, relative
// error at most 1.5 * 2^-12), refined in the LA kernels, with the exact division for divisors outside the
// range where the estimate is safe. The estimate's last bits are the processor's own, so the LA and EP
// quotients may differ in their last bits between processor models (never between builds on one).
//
// A zero divisor is reported as WarnSingularity: in single precision only when the numerator is not a
// NaN, in double precision always. Every quotient is written; one report per counted element, in index
// order; the status is 18 when any element was counted.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/arith/quiet.h"
#include "vecmath/arith/reciprocal.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

constexpr uint32_t kAbs32 = 0x7FFFFFFF;
constexpr uint32_t kInf32 = 0x7F800000;

// ---- vectors of the build's widest width ---------------------------------------------------------------

// The vector loops run one floating register of the build. Every operation is the IEEE operation per
// lane and the reciprocal estimate gives the same per-lane value at either width (and as RCPSS), so the
// width changes no result.
constexpr int kLanesF = Lanes<VF>::kN, kLanesD = Lanes<VD>::kN;
// In the 32-bit lane view of a double vector, the upper word of double j is lane 2j + 1.
constexpr uint32_t kUpperLanes = allLanes(2 * kLanesD) & 0xAAAAAAAAu;

// ---- single precision ----------------------------------------------------------------------------------

// Whether a zero divisor counts: single precision skips a NaN numerator.
inline bool countsSingle(float n, float d) { return (bitsOf(d) & kAbs32) == 0 && (bitsOf(n) & kAbs32) <= kInf32; }

template <class Env>
WYQ_SIMD_INLINE void divSingleHA(VmFrame<Env>& frame, const float* a, const float* b, float* d, int64_t len) {
  constexpr int W = kLanesF;
  int64_t i = 0;
  for (; len - i >= W; i += W) {
    const VF n = load<VF>(a + i), v = load<VF>(b + i);
    store(d + i, n / v);
    const VI zeroDivisor = reinterpret_cast<VU>(v) << 1 == 0;
    if (signBits(zeroDivisor) == 0) continue;
    // Divisor magnitude zero and numerator magnitude not above +inf (a NaN numerator does not count).
    uint32_t m = signBits(zeroDivisor & ((reinterpret_cast<VU>(n) & kAbs32) <= kInf32));
    for (; m; m &= m - 1) frame.report(WarnSingularity, i + __builtin_ctz(m));  // ksrsDiv_HA_special
  }
  for (; i < len; ++i) {
    const float n = ld<float>(a + i), v = ld<float>(b + i);
    st(d + i, n / v);
    if (countsSingle(n, v)) frame.report(WarnSingularity, i);
  }
}

// Lanes whose divisor the vector blocks send to the per-element routine: all but 2^-126 <= |d| < 2^126,
// tested as ((bits - 0x00800000) AND 0x7FFFFFFF) > 0x7DFFFFFF. |d| = 2^126 is special here as in the
// per-element routine: its estimate is 0 (RCPPS flushes the subnormal reciprocal), which would make every
// quotient by it zero.
inline VI singleSpecialLanes(VF v) {
  return reinterpret_cast<VI>((reinterpret_cast<VU>(v) - 0x00800000u) & kAbs32) > 0x7DFFFFFF;
}

// The quotient from the estimate r of 1/d: LA r * (2 - d * r) * n, EP r * n, each operation rounded to
// single precision in that order (T a float or a vector of them).
template <bool Refine, class T>
inline T estimateQuotient(T r, T n, T v) {
  if (!Refine) return r * n;
  return (r * (2.0f - v * r)) * n;
}

// The per-element routine of the LA (ksrsDiv_21_scalar) and EP (ksrsDiv_11_scalar) kernels. Here the
// ordinary range is tested as (a - 0x00800000) < 0x7E000000 unsigned, a the magnitude bits: 2^126 takes
// the exact division.
template <bool Refine, class Env>
inline float divSingleScalar(VmFrame<Env>& frame, float n, float v, float* d, int64_t index) {
  const uint32_t mag = bitsOf(v) & kAbs32;
  if (mag - 0x00800000u < 0x7E000000u) return estimateQuotient<Refine>(rcpEstimate(v), n, v);
  float q = n / v;
  if (countsSingle(n, v)) {
    frame.special(WarnSingularity, index, q, d);  // store, report, read back
    frame.merge(WarnSingularity);
  }
  return q;
}

// One block of B elements at a + i (one or more registers, one test and one branch for all of them): a
// block whose divisors are all ordinary is one vector step; a block holding a special divisor goes element
// by element through the per-element routine, which gives an ordinary divisor the same quotient as the
// vector step. Nothing of a block is stored before its test, so in-place calls see the inputs as they
// stood before the call.
template <bool Refine, int B, class Env>
inline void divSingleBlock(VmFrame<Env>& frame, const float* a, const float* b, float* d, int64_t i) {
  constexpr int W = kLanesF, K = B / W;
  static_assert(K * W == B, "block of whole registers");
  VF n[K], v[K];
  VI special = {};
  for (int k = 0; k < K; ++k) {
    n[k] = load<VF>(a + i + k * W), v[k] = load<VF>(b + i + k * W);
    special |= singleSpecialLanes(v[k]);
  }
  if (__builtin_expect(signBits(special) == 0, 1)) {
    for (int k = 0; k < K; ++k) store(d + i + k * W, estimateQuotient<Refine>(rcpEstimate(v[k]), n[k], v[k]));
    return;
  }
  // Element j is read before its quotient is stored and after those of 0 to j - 1, so in place the
  // routine sees the inputs as they stood before the call.
  for (int j = 0; j < B; ++j)
    st(d + i + j, divSingleScalar<Refine>(frame, ld<float>(a + i + j), ld<float>(b + i + j), d, i + j));
}

// Blocks of sixteen, then one of eight where eight remain, then element by element. Every path gives an
// element the same quotient, so where the blocks fall changes no result.
template <bool Refine, class Env>
WYQ_SIMD_INLINE void divSingleEstimate(VmFrame<Env>& frame, const float* a, const float* b, float* d, int64_t len) {
  int64_t i = 0;
  for (; len - i >= 16; i += 16) divSingleBlock<Refine, 16>(frame, a, b, d, i);
  if (len - i >= 8) {
    divSingleBlock<Refine, 8>(frame, a, b, d, i);
    i += 8;
  }
  for (; i < len; ++i) st(d + i, divSingleScalar<Refine>(frame, ld<float>(a + i), ld<float>(b + i), d, i));
}

// ---- double precision ----------------------------------------------------------------------------------

enum class DMethod { HA, LA, EP };

// The lanes whose divisor is special, in the upper-word lanes of the 32-bit view (the other lanes hold
// no meaning). HA: exponent field zero (±0 or subnormal). LA and EP: outside 2^-1021 <= |d| < 2^1022,
// that is 0x00200000 <= (hi AND 0x7FFFFFFF) < 0x7FD00000, tested as ((hi AND 0x7FFFFFFF) - 0x80200000)
// > 0xFFAFFFFF signed: the subtraction maps the ordinary range onto [INT32_MIN, 0xFFAFFFFF].
template <DMethod M>
inline VI doubleSpecialLanes(VD v) {
  const VU u = reinterpret_cast<VU>(v);
  if (M == DMethod::HA) return (u & 0x7FF00000u) == 0;
  return reinterpret_cast<VI>((u & kAbs32) - 0x80200000u) > static_cast<int32_t>(0xFFAFFFFFu);
}

// LA: R * n with the fourth-order reciprocal, EP with the second-order one (V a register or a pack).
template <DMethod M, class V>
WYQ_SIMD_INLINE V quotient(V n, V v) {
  if (M == DMethod::HA) return n / v;
  return reciprocalSeries<M == DMethod::LA ? 4 : 2>(v) * n;
}

// Registers a block of the pipelined runs: two (a pair for the seed; with more the two halves' values of
// two blocks no longer fit the sixteen registers).
constexpr int kPipelinedRegs = 2;

// One block of K registers from pa, pb (the caller's arrays, or a filled copy of a short tail), its first
// `count` quotients stored at d + at. Nothing of the block is stored before its test, and the rare path
// stores early only a zero divisor's own element, so it reads the block's inputs again as the fast path
// read them, also in place.
template <DMethod M, int K, class Env>
__attribute__((noinline, cold)) void doubleRareBlock(VmFrame<Env>& frame, const double* pa, const double* pb,
                                                     double* d, int64_t at, int count);

template <DMethod M, int K, class Env>
WYQ_SIMD_INLINE void doubleBlock(VmFrame<Env>& frame, const double* pa, const double* pb, double* d, int64_t at, int count) {
  // The K registers as one pack: each step of the formula runs on all of them side by side.
  Pack<VD, K> n, v;
  loadPack(pa, n);
  loadPack(pb, v);
  VI special = {};
  for (int k = 0; k < K; ++k) special |= doubleSpecialLanes<M>(v.v[k]);
  const Pack<VD, K> q = quotient<M>(n, v);
  if (__builtin_expect((signBits(special) & kUpperLanes) == 0, 1) && count == K * kLanesD) {
    storePack(d + at, q);
    return;
  }
  doubleRareBlock<M, K>(frame, pa, pb, d, at, count);
}

// The rare path: each special lane, in ascending order, becomes the IEEE quotient n / d; a zero divisor
// has it stored, reported and read back. Then the block's first `count` quotients are stored.
template <DMethod M, int K, class Env>
void doubleRareBlock(VmFrame<Env>& frame, const double* pa, const double* pb, double* d, int64_t at, int count) {
  constexpr int W = kLanesD;
  alignas(32) double q[K * W];
  for (int k = 0; k < K; ++k) {
    const VD n = load<VD>(pa + k * W), v = load<VD>(pb + k * W);
    store(q + k * W, quotient<M>(n, v));
    const uint32_t special = signBits(doubleSpecialLanes<M>(v));
    for (int j = 0; j < W && k * W + j < count; ++j) {
      if (((special >> (2 * j + 1)) & 1) == 0) continue;
      double& x = q[k * W + j];
      x = n[j] / v[j];
      if ((bitsOf(v[j]) << 1) == 0) frame.special(WarnSingularity, at + k * W + j, x, d);
    }
  }
  __builtin_memcpy(d + at, q, static_cast<size_t>(count) * sizeof(double));
}

// The LA and EP quotients over whole blocks of K registers from i, pipelined (seriesPipelined) while every
// divisor of a block is ordinary. Returns the first block not done: one with a special divisor (the
// caller's block path takes it, reading its inputs after this block's store as before), or fewer than K
// registers left. The next block's divisors are loaded before this block's quotients are stored, so the
// caller runs it only where the destination is a source itself or overlaps neither.
template <DMethod M, int K>
__attribute__((noinline)) int64_t doublePipelined(const double* a, const double* b, double* d, int64_t i,
                                                  int64_t len) {
  using P = Pack<VD, K>;
  auto ordinary = [](const double* q) {
    VI special = {};
    for (int k = 0; k < K; ++k) special |= doubleSpecialLanes<M>(load<VD>(q + k * kLanesD));
    return (signBits(special) & kUpperLanes) == 0;
  };
  auto out = [&](int64_t at, const P& r) {
    P n;
    loadPack(a + at, n);
    storePack(d + at, r * n);
  };
  return seriesPipelined<M == DMethod::LA ? 4 : 2, K, K * kLanesD>(b, i, len, ordinary, out);
}

// Blocks of B elements (HA 4, LA 16, EP 8), then single registers, then the last partial register through
// a copy whose lanes past the end hold 0.75 over 0.75 (ordinary, never stored): nothing is read or
// written outside the arrays. LA and EP first run pipelined (doublePipelined) where the arrays allow;
// every path gives a lane the same operations, so where the blocks fall changes no result.
template <DMethod M, int B, class Env>
WYQ_SIMD_INLINE void divDouble(VmFrame<Env>& frame, const double* a, const double* b, double* d, int64_t len) {
  constexpr int W = kLanesD, K = B / W;
  static_assert(K * W == B, "block of whole registers");
  int64_t i = 0;
  if constexpr (M != DMethod::HA) {
    constexpr int KP = kPipelinedRegs;
    if (len >= kPipelinedFrom && sameOrApart(d, a, len) && sameOrApart(d, b, len)) {
      for (;;) {
        i = doublePipelined<M, KP>(a, b, d, i, len);
        if (len - i < KP * W) break;
        doubleBlock<M, KP>(frame, a + i, b + i, d, i, KP * W);
        i += KP * W;
      }
    }
  }
  for (; len - i >= B; i += B) doubleBlock<M, K>(frame, a + i, b + i, d, i, B);
  for (; len - i >= W; i += W) doubleBlock<M, 1>(frame, a + i, b + i, d, i, W);
  if (i < len) {
    const int count = static_cast<int>(len - i);
    alignas(32) double nn[W], vv[W];
    for (int j = 0; j < W; ++j) {
      nn[j] = j < count ? ld<double>(a + i + j) : 0.75;
      vv[j] = j < count ? ld<double>(b + i + j) : 0.75;
    }
    doubleBlock<M, 1>(frame, nn, vv, d, i, count);
  }
}

// The argument tests and the frame (vecmath/arith/quiet.h) around a division loop.
template <class T, class Loop>
StatusCode divide(const ErrorSink& sink, const char* name, const T* a, const T* b, T* d, int32_t len, Loop loop) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  return inFrame(sink, name, a, b, d, len, [&](auto& frame) { loop(frame, a, b, d, len); });
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sDiv_R2HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::divide(k, "Div 32f HA", a, b, d, n, [](auto&... x) { vm::divSingleHA(x...); });
}
StatusCode own_wyqs_sDiv_R2LAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::divide(k, "Div 32f LA", a, b, d, n, [](auto&... x) { vm::divSingleEstimate<true>(x...); });
}
StatusCode own_wyqs_sDiv_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::divide(k, "Div 32f EP", a, b, d, n, [](auto&... x) { vm::divSingleEstimate<false>(x...); });
}
StatusCode own_wyqs_dDiv_R2HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::divide(k, "Div 64f HA", a, b, d, n, [](auto&... x) { vm::divDouble<vm::DMethod::HA, 4>(x...); });
}
StatusCode own_wyqs_dDiv_R2LAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::divide(k, "Div 64f LA", a, b, d, n, [](auto&... x) { vm::divDouble<vm::DMethod::LA, 16>(x...); });
}
StatusCode own_wyqs_dDiv_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::divide(k, "Div 64f EP", a, b, d, n, [](auto&... x) { vm::divDouble<vm::DMethod::EP, 8>(x...); });
}

WYQ_NS_END

WYQ_VM_EXPORT(sDiv)
WYQ_VM_EXPORT(dDiv)
