// Reciprocals dst[i] = 1/src[i] at three accuracies, single and double precision.
//
// HA: one IEEE division per element. LA and EP: the processor's reciprocal estimate (RCPPS, relative
// error at most 1.5 * 2^-12), refined by one Newton step (32f LA), by the fourth- or second-order series
// of the double division kernels (64f LA and EP), or used as it is (32f EP); inputs outside the range
// where the estimate is safe take the IEEE division. The estimate's last bits are the processor's own.
//
// Only a zero is reported: its result is the infinity of its sign, code WarnSingularity. Reciprocals of
// subnormals (infinite or huge) and of huge numbers (subnormal or zero) come without a code.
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

// The range where the single-precision estimate serves: 2^-126 <= |x| <= 0x7E7FE800 (2^126 (1 - 3 2^-13)).
// Above it the estimate of 1/x can fall below the normal range, where RCPPS returns zero.
constexpr uint32_t kSingleTop = 0x7E7FE800;
// The lane tests by one integer compare each. With a the pattern of |x|, the lanes inside are those where
// a - 0x00800000, taken as unsigned, is at most the range's width; adding 0x7F800000 instead flips the top
// bit, which turns that into a signed compare (t <= C). The lanes outside (zeros, subnormals, huge
// numbers, infinities, NaNs) take the complement ~t = 0x807FFFFF - a (~t < ~C), with ~C passed through
// unfused(): GCC forms a compare against a known constant as a minimum and an equality, two instructions
// where PCMPGTD is one.
constexpr int32_t kSingleWidthFlipped = static_cast<int32_t>((kSingleTop - 0x00800000u) ^ 0x80000000u);
template <class V>
inline auto singleOrdinary(V x) {
  using U = typename Lanes<V>::U;
  using I = typename Lanes<V>::Mask;
  return reinterpret_cast<I>((reinterpret_cast<U>(x) & 0x7FFFFFFFu) + 0x7F800000u) < kSingleWidthFlipped + 1;
}
template <class V>
inline auto singleOutside(V x) {
  using U = typename Lanes<V>::U;
  using I = typename Lanes<V>::Mask;
  return reinterpret_cast<I>(0x807FFFFFu - (reinterpret_cast<U>(x) & 0x7FFFFFFFu)) < unfused(splat<I>(~kSingleWidthFlipped));
}
// The double range of the seeded series: 2^-1021 <= |x| < 2^1022 (the seed's exponent arithmetic stays
// in range and the result is normal). Both ends are powers of two, so the upper words decide: the lanes
// outside come from the complement test above on those words (inside: the exponent field of |x| from 2
// to 0x7FC, 0x801FFFFF = ~0x7FE00000). Only the sign bit of each 64-bit lane is meaningful (the upper
// word's result; the lower word's is noise), which is all the harness reads of a special-lane mask.
constexpr int32_t kDoubleWidthFlipped = static_cast<int32_t>((0x7FD00000u - 0x00200000u - 1u) ^ 0x80000000u);
template <class V>
inline auto doubleOutside(V x) {
  using VU = Vec<uint32_t, sizeof(V)>;
  using VI = Vec<int32_t, sizeof(V)>;
  const VI s = reinterpret_cast<VI>(0x801FFFFFu - (reinterpret_cast<VU>(x) & 0x7FFFFFFFu));
  return reinterpret_cast<typename Lanes<V>::Mask>(s < unfused(splat<VI>(~kDoubleWidthFlipped)));
}

// The division of a special lane; a zero is the pole.
template <class T>
inline int32_t divideRare(const T* x, T* slot) {
  const T v = ld<T>(x);
  *slot = T(1) / v;
  return v == T(0) ? WarnSingularity : 0;
}

// Masked-loop members (no aligned head: blocks from element 0, a masked tail).
template <class T_, int Block>
struct InvBase {
  using T = T_;
  static constexpr int kBlock = Block;
  static constexpr bool kRegisterCopy = true;
  static constexpr bool kDirect = true;
  static constexpr bool kAlignedHead = false;
  static constexpr T kFiller = T(0.75);
  static int32_t rare(const T* x, T* slot) { return divideRare(x, slot); }
};

// 32f HA, 64f HA: the division in every lane; zero lanes report.
template <class T>
struct InvDivide : InvBase<T, sizeof(T) == 4 ? 4 : 2> {
  template <class V>
  static V fast(V x) {
    return T(1) / x;
  }
  template <class V>
  static auto special(V x, V) {
    return x == T(0);
  }
};

// 32f LA: one Newton step (y0 + y0) - (y0 x) y0 on the estimate, in that order.
struct InvSingleNewton : InvBase<float, 8> {
  template <class V>
  static V fast(V x) {
    const V y0 = rcpEstimate(x);
    return (y0 + y0) - ((y0 * x) * y0);
  }
  template <class V>
  static auto special(V x, V) {
    return singleOutside(x);
  }
};

// 64f LA (fourth order, blocks of 8) and EP (second order, blocks of 16).
template <int Terms>
struct InvDoubleSeries : InvBase<double, Terms == 4 ? 8 : 16> {
  template <class V>
  static V fast(V x) {
    return reciprocalSeries<Terms>(x);
  }
  template <class V>
  static auto special(V x, V) {
    return doubleOutside(x);
  }
};

// 32f EP: the bare estimate, blocks of 8 redone element by element when one lane is outside the range.
// The per-element routine takes the estimate over the same range as the block test, so +-2^126 divides
// on both paths (the estimate of 2^-126 would be zero).
struct InvSingleEstimate {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kRegisterCopy = true;
  static constexpr bool kDirect = true;
  template <class V>
  static V fast(V x) {
    return rcpEstimate(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return singleOrdinary(x);
  }
  static int32_t scalar(const float* p, float* r) {
    const float x = ld<float>(p);
    if ((bitsOf(x) & 0x7FFFFFFFu) - 0x00800000u <= kSingleTop - 0x00800000u) {
      *r = viaLane(x, [](auto v) { return rcpEstimate(v); });
      return 0;
    }
    return divideRare(p, r);
  }
};

// The double series' kernel: LaneKernel whose direct runs go through seriesPipelined (a group tested,
// then computed in steps of two registers) where the destination is the source or apart from it (the
// next step is read before this one is stored) and the call is not short, elsewhere LaneKernel's direct
// runs. Both stop at the first group that fails, which the buffered path computes from its first lane
// with the same operations, so results, reports and flags are LaneKernel's.
template <int Terms>
struct SeriesKernel : LaneKernel<InvDoubleSeries<Terms>> {
  using Base = LaneKernel<InvDoubleSeries<Terms>>;
  using V = typename Base::V;
  static constexpr bool kPipelined = true;
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const double* a, double* d, int64_t i, int64_t len) {
    constexpr int G = Base::kBlock;
    if (len < kPipelinedFrom || !sameOrApart(d, a, len)) {
      while (len - i >= G && Base::computeDirect(a + i, nullptr, d + i)) i += G;
      return i;
    }
    auto ordinary = [](const double* q) {
      uint32_t m = 0;
      for (int k = 0; k < G / Base::kN; ++k) m |= signBits(doubleOutside(load<V>(q + k * Base::kN)));
      return m == 0;
    };
    auto out = [&](int64_t at, const Pack<V, 2>& r) { storePack(d + at, r); };
    return seriesPipelined<Terms, 2, G>(a, i, len, ordinary, out);
  }
};

// LaneKernel whose direct runs take two groups an iteration: the groups and their order are those of the
// harness's direct runs (each group loaded, computed, tested and stored before the next is loaded), with
// half the loop's own instructions.
template <class F>
struct TwoGroupRuns : LaneKernel<F> {
  using Base = LaneKernel<F>;
  using T = typename F::T;
  static constexpr bool kPipelined = true;
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const T* a, T* d, int64_t i, int64_t len) {
    constexpr int G = Base::kBlock;
    for (; len - i >= 2 * G; i += 2 * G) {
      if (!Base::computeDirect(a + i, nullptr, d + i)) return i;
      if (!Base::computeDirect(a + i + G, nullptr, d + i + G)) return i + G;
    }
    if (len - i >= G && Base::computeDirect(a + i, nullptr, d + i)) i += G;
    return i;
  }
};

// The harness's whole entries, in the frame of vecmath/arith/quiet.h.
template <class F, class K = LaneKernel<F>>
StatusCode masked(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  using T = typename F::T;
  if (const StatusCode e = checkArgs(n, s, d)) return e;
  return inFrame(sink, name, s, static_cast<const T*>(nullptr), d, n,
                 [&](auto& frame) { runMasked<K>(frame, s, static_cast<const T*>(nullptr), d, n); });
}
template <class F>
StatusCode screened(const ErrorSink& sink, const char* name, const float* s, float* d, int32_t n) {
  if (const StatusCode e = checkArgs(n, s, d)) return e;
  return inFrame(sink, name, s, static_cast<const float*>(nullptr), d, n,
                 [&](auto& frame) { runScreened<BlockKernel<F>>(frame, s, d, n); });
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sInv_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::masked<vm::InvSingleNewton, vm::TwoGroupRuns<vm::InvSingleNewton>>(k, "Inv 32f LA", s, d, n);
}
StatusCode own_wyqs_sInv_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::masked<vm::InvDivide<float>>(k, "Inv 32f HA", s, d, n);
}
StatusCode own_wyqs_sInv_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::screened<vm::InvSingleEstimate>(k, "Inv 32f EP", s, d, n);
}
StatusCode own_wyqs_dInv_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::masked<vm::InvDoubleSeries<4>, vm::SeriesKernel<4>>(k, "Inv 64f LA", s, d, n);
}
StatusCode own_wyqs_dInv_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::masked<vm::InvDivide<double>>(k, "Inv 64f HA", s, d, n);
}
StatusCode own_wyqs_dInv_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::masked<vm::InvDoubleSeries<2>, vm::SeriesKernel<2>>(k, "Inv 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sInv)
WYQ_VM_EXPORT(dInv)
