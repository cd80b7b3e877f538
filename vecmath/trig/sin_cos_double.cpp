// Double sine and cosine dst[i] = sin(src[i]), cos(src[i]) at three accuracies.
//
//   HA (A53)  the nearest multiple j of pi/64 below 90112, the remainder in three parts, a 128-row table of
//             sin(j pi/64) (the cosine reads it 32 rows on), degree-7 and -6 series and a double-double
//             recombination; blocks of four; lanes from 90112 to 2^30 take the scalar cores' method on
//             vectors, an element beyond (or not finite) goes to the fallback over the scalar cores, one
//             element at a time.
//   LA (A50)  the nearest multiple of pi in four parts and one odd polynomial of degree 15, up to 2^24
//             (sine) or |pi/2 - |x|| up to 2^23 (cosine); a vector holding a larger lane is computed again
//             through the reduction into sectors of pi/256 and a 512-row table, and its large lanes take
//             that value.
//   EP (A26)  the nearest multiple of pi in three parts and a degree-9 polynomial, up to 2^24 (sine) or
//             |pi/2 - |x|| up to 2^23 (cosine); larger elements go to the rare-lane routine (the cores'
//             table method, summed in another order).
// The cosine is the sine of pi/2 - |x| (LA, EP) or read from the table a quarter turn on (HA); LA and EP
// give exactly 1.0 where |x| is too small to change pi/2. Infinities give the default NaN and WarnDomain,
// NaNs come out quiet without a code.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/sin_cos_double.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// ---- HA -----------------------------------------------------------------------------------------------------

struct SinCosHA {
  using T = double;
  static constexpr int kBlock = 4;
  // Lanes from 90112 up to 2^30 take the vector core; larger, infinite and NaN elements go one at a time.
  template <class V>
  static auto ordinary(V x, V) {
    return absBits(x) < splat<V>(0x1p30);  // NaNs and infinities fail
  }
  // The finite lanes beyond the table method: from 90112 to below 2^30.
  template <class V>
  static auto large(V x) {
    const V a = absBits(x);
    return ~(a < splat<V>(90112.0)) & (a < splat<V>(0x1p30));
  }
};
template <bool Cos>
struct SinOrCosHA : SinCosHA {
  template <class V>
  static V fast(V x) {
    return fastOrLarge<V>(
        large(x),
        [x] { return Cos ? haTerms<false>(x).template value<false>(32) : haTerms<true>(x).template value<true>(0); },
        [x] { return core::dSinOrCosV<Cos>(x); });
  }
  static int32_t scalar(const double* p, double* r) {
    const double x = ld<double>(p);
    if (!(__builtin_fabs(x) < 90112.0)) return core::fallbackOne<Cos>(x, r);
    *r = viaLane(x, [](auto v) { return fast(v); });
    return 0;
  }
};

// The direct runs of HA, pipelined: runs of whole blocks whose lanes are all below 2^30 go straight to dst,
// each block's core reduction (its lanes from 90112 up) computed before the block before it is finished
// (the table rows, the sums and the table method of its lanes below 90112) and stored, so that the
// finishing operations, their inputs ready, run beside the next reduction. Each lane takes fast()'s
// operations; each block is read before anything after it is stored, and a block with a lane from 2^30
// on is left to the block loop, so the results are the loop's.
template <bool Cos>
struct SinOrCosHAPiped : BlockKernel<SinOrCosHA<Cos>> {
  using Base = BlockKernel<SinOrCosHA<Cos>>;
  using V = typename Base::V;
  static constexpr int kN = Base::kN;
  static constexpr int kRegs = Base::kBlock / kN;
  // One register a block (32-byte builds): the state of two blocks of two registers would not fit the
  // sixteen registers of the 16-byte builds, which keep the block loop alone.
  static constexpr bool kDirect = kRegs == 1, kPipelined = kRegs == 1;
  struct Started {
    V x[kRegs];
    core::ArgV<V> g[kRegs];
    HaTerms<V> h[kRegs];
    uint32_t big[kRegs];
  };
  WYQ_SIMD_INLINE static bool passes(const double* a) {
    uint32_t m = ~0u;
    for (int r = 0; r < kRegs; ++r) m &= signBits(SinCosHA::ordinary(load<V>(a + r * kN), V{}));
    return m == allLanes(kN);
  }
  WYQ_SIMD_INLINE static Started start(const double* a) {
    Started s{};
    for (int r = 0; r < kRegs; ++r) {
      s.x[r] = load<V>(a + r * kN);
      s.big[r] = signBits(SinCosHA::large(s.x[r]));
      if (s.big[r]) s.g[r] = core::argOfV(s.x[r]);
      if (s.big[r] != allLanes(kN)) s.h[r] = haTerms<!Cos>(s.x[r]);
    }
    return s;
  }
  WYQ_SIMD_INLINE static void finish(const Started& s, double* d) {
    for (int r = 0; r < kRegs; ++r) {
      const V x = s.x[r];
      const core::ArgV<V>& g = s.g[r];
      auto large = [&] { return core::sumOfV<false>(g, Cos ? g.k + 16u : g.k); };
      const HaTerms<V>& h = s.h[r];
      auto table = [&h] { return Cos ? h.template value<false>(32) : h.template value<true>(0); };
      V y;
      if (s.big[r] == allLanes(kN)) y = large();
      else if (s.big[r]) y = select(SinCosHA::large(x), large(), table());
      else y = table();
      store(d + r * kN, y);
    }
  }
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const double* a, double* d, int64_t i, int64_t len) {
    return pipelineHalves<SinOrCosHAPiped, Base::kBlock>(a, d, i, len);
  }
};

// ---- LA and EP ---------------------------------------------------------------------------------------------

// The rare lanes of LA (only infinities and NaNs reach them): x 0 with WarnDomain, or x x.
inline int32_t nonFiniteLane(double x, double* slot) {
  *slot = core::nonFiniteResult(x);
  return core::fallbackCode(x);
}

template <bool Cos, bool EP>
struct SinOrCosFastPi {
  using T = double;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  // The lanes beyond the fast bound (and the non-finite ones).
  template <class V>
  static auto large(V x) {
    const V a = absBits(x);
    if (Cos) return ~(absBits(kHalfPi - a) <= splat<V>(0x1p23));
    return ~(a <= splat<V>(0x1p24));
  }
  template <class V>
  static V fast(V x) {
    if (EP) return piTerms<Cos, EP>(x);
    return fastOrLarge<V>(large(x), [x] { return piTerms<Cos, EP>(x); }, [x] { return sectorSinCos<Cos>(x); });
  }
  template <class V>
  static auto special(V x, V) {
    if (EP) return large(x);
    using Q = typename Lanes<V>::U;
    return reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<Q>(x) & 0x7FF0000000000000u) ==
                                                     0x7FF0000000000000u);
  }
  static int32_t rare(const double* p, double* slot) {
    const double x = ld<double>(p);
    if (!EP || core::nonFinite(x)) return nonFiniteLane(x, slot);
    *slot = core::epSinCos<Cos>(x);
    return 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_dSin_R3HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::SinOrCosHAPiped<false>, vm::EnvX87Double>(k, "Sin 64f HA", s, d, n);
}
StatusCode own_wyqs_dCos_R3HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::SinOrCosHAPiped<true>, vm::EnvX87Double>(k, "Cos 64f HA", s, d, n);
}
StatusCode own_wyqs_dSin_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinOrCosFastPi<false, false>>>(k, "Sin 64f LA", s, d, n);
}
StatusCode own_wyqs_dCos_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinOrCosFastPi<true, false>>>(k, "Cos 64f LA", s, d, n);
}
StatusCode own_wyqs_dSin_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinOrCosFastPi<false, true>>>(k, "Sin 64f EP", s, d, n);
}
StatusCode own_wyqs_dCos_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinOrCosFastPi<true, true>>>(k, "Cos 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(dSin)
WYQ_VM_EXPORT(dCos)
