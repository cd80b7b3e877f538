// Double sine and cosine together: dst1[i] = sin(src[i]), dst2[i] = cos(src[i]) at three accuracies.
//
//   HA (A53)  the sine kernel's table method below 90112 with the cosine from the row a quarter turn on,
//             in blocks of four, the scalar sine-cosine core's method on vectors up to 2^30; other
//             elements through the fallback over the scalar core (x87 precision control at 64 bits
//             meanwhile).
//   LA (A50)  |x| up to 2^23: the nearest multiple n of pi for the sine and the nearest odd multiple of
//             pi/2 for the cosine (n + 1/2 or n - 1/2 by the side of the sine's first remainder), each
//             in four parts, with the sine polynomial of degree 15; a vector holding a larger lane is
//             computed again through the sectors of pi/256 (cosine from the sector 128 on).
//   EP (A26)  the same two reductions in three parts with the degree-9 polynomial; larger elements go
//             to the rare-lane routine, which gives the scalar core's pair.
// LA and EP give the cosine 1.0 exactly at +-0 (their polynomial would not); for other tiny x their
// cosine is the polynomial's (0.9999999999999999 at 1e-17 for LA). Infinities give NaN in both results
// and WarnDomain; NaNs come out quiet without a code.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/sin_cos_double.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

struct SinCosBothHA {
  using T = double;
  static constexpr int kBlock = 4;
  template <class V>
  static void fast(V x, V& s, V& c) {
    const V a = absBits(x);
    const auto big = ~(a < splat<V>(90112.0)) & (a < splat<V>(0x1p30));
    const uint32_t m = signBits(big);
    if (m == allLanes(Lanes<V>::kN)) return core::dSinCosV(x, s, c);
    const HaTerms<V> h = haTerms<true>(x);
    s = h.template value<true>(0);
    c = h.template value<false>(32);
    if (m) {
      V cs, cc;
      core::dSinCosV(x, cs, cc);
      s = select(big, cs, s);
      c = select(big, cc, c);
    }
  }
  // Lanes from 90112 up to 2^30 take the vector core; larger, infinite and NaN elements go one at a time.
  template <class V>
  static auto ordinary(V x) {
    return absBits(x) < splat<V>(0x1p30);
  }
  static int32_t scalar(const double* p, double* s, double* c) {
    const double x = ld<double>(p);
    if (!(__builtin_fabs(x) < 90112.0)) return core::fallbackSinCos(x, s, c);
    using V = Vec<double, 16>;
    V vs, vc;
    fast(splat<V>(x), vs, vc);
    *s = vs[0], *c = vc[0];
    return 0;
  }
};

template <bool EP>
struct SinCosBothFastPi {
  using T = double;
  static constexpr int kBlock = 2 * Lanes<VD>::kN;  // two registers
  static constexpr double kFiller = 0.75;
  template <class V>
  static auto large(V x) {
    return ~(absBits(x) <= splat<V>(0x1p23));
  }
  template <class V>
  static void fast(V x, V& s, V& c) {
    using Q = QOf<V>;
    V ys, yc;
    piSinCos<EP>(x, ys, yc);
    if (!EP) {
      const auto big = large(x);
      if (signBits(big)) {
        const Sectors<V> q = reducePio256d(x, Q{});
        const SectorTerms<V> es = sectorTerms(q, q.k), ec = sectorTerms(q, q.k + 128u);
        auto sum = [](const SectorTerms<V>& e) { return e.Rs + (e.ev + (((e.cterm + e.ps) + e.ers) + e.pc)); };
        ys = select(big, xorBits(sum(es), signOf(x)), ys);
        yc = select(big, sum(ec), yc);
      }
    }
    s = ys, c = yc;
  }
  template <class V>
  static auto special(V x) {
    if (EP) return large(x);
    using Q = QOf<V>;
    return reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<Q>(x) & 0x7FF0000000000000u) ==
                                                     0x7FF0000000000000u);
  }
  static int32_t rare(const double* p, double* s, double* c) {
    const double x = ld<double>(p);
    if (core::nonFinite(x)) {
      *s = *c = core::nonFiniteResult(x);
      return core::fallbackCode(x);
    }
    core::dSinCos(x, s, c);
    return 0;
  }
};

// LA and EP with pipelined direct runs: runs of whole blocks (two registers, as one pack) whose lanes are
// all within 2^23 go straight to both destinations, each block's reductions computed before the block
// before it is finished and stored, so that the finishing operations, their inputs ready, run beside
// the next reductions. Each block is read before anything after it is stored; a block holding a lane
// beyond the range takes the masked loop's buffered path, which computes it with the same operations,
// so results, reports and flags are the masked loop's.
template <bool EP>
struct SinCosBothPiped : LaneKernelTwo<SinCosBothFastPi<EP>> {
  using Base = LaneKernelTwo<SinCosBothFastPi<EP>>;
  using V = typename Base::V;
  using P = Pack<V, Base::kBlock / Base::kN>;
  static_assert(Base::kBlock % Base::kN == 0, "whole registers");
  WYQ_SIMD_INLINE static bool passes(const double* a) {
    P x;
    loadPack(a, x);
    return signBits(~(absBits(x) <= 0x1p23)) == 0;
  }
  WYQ_SIMD_INLINE static void finishStore(const PiSinCosHalfway<P>& h, double* d1, double* d2) {
    P s, c;
    piSinCosFinish<EP>(h, s, c);
    storePack(d1, s);
    storePack(d2, c);
  }
  __attribute__((noinline)) static int64_t pipelinedRun(const double* a, double* d1, double* d2, int64_t i,
                                                        int64_t len) {
    constexpr int W = Base::kBlock;
    if (len - i < W || !passes(a + i)) return i;
    P x;
    loadPack(a + i, x);
    auto s = piSinCosStart<EP>(x);
    for (;;) {
      const int64_t next = i + W;
      if (len - next < W || !passes(a + next)) {
        finishStore(s, d1 + i, d2 + i);
        return next;
      }
      loadPack(a + next, x);
      const auto n = piSinCosStart<EP>(x);
      finishStore(s, d1 + i, d2 + i);
      s = n;
      i = next;
    }
  }
};

// HA with pipelined direct runs: runs of whole blocks whose lanes are all below 2^30 go straight to both
// destinations, each block's reductions (the core's for its lanes from 90112 up, the table method's for
// the others) computed before the block before it is finished (rows and sums) and stored. Each lane takes
// fast()'s operations; each block is read before anything after it is stored, and a block with a lane
// from 2^30 on is left to the block loop, so the results are the loop's.
struct SinCosBothHAPiped : BlockKernelTwo<SinCosBothHA> {
  using Base = BlockKernelTwo<SinCosBothHA>;
  using V = typename Base::V;
  static constexpr int kN = Base::kN;
  static constexpr int kRegs = Base::kBlock / kN;
  // One register a block (32-byte builds): the state of two blocks of two registers would not fit the
  // sixteen registers of the 16-byte builds, which keep the block loop alone.
  static constexpr bool kPipelined = kRegs == 1;
  struct Started {
    V x[kRegs];
    core::ArgV<V> g[kRegs];
    HaTerms<V> h[kRegs];
    uint32_t big[kRegs];
  };
  WYQ_SIMD_INLINE static bool passes(const double* a) {
    uint32_t m = ~0u;
    for (int r = 0; r < kRegs; ++r) m &= signBits(SinCosBothHA::ordinary(load<V>(a + r * kN)));
    return m == allLanes(kN);
  }
  WYQ_SIMD_INLINE static auto bigLanes(V x) {
    const V a = absBits(x);
    return ~(a < splat<V>(90112.0)) & (a < splat<V>(0x1p30));
  }
  WYQ_SIMD_INLINE static Started start(const double* a) {
    Started s{};
    for (int r = 0; r < kRegs; ++r) {
      s.x[r] = load<V>(a + r * kN);
      s.big[r] = signBits(bigLanes(s.x[r]));
      if (s.big[r]) s.g[r] = core::argOfV(s.x[r]);
      if (s.big[r] != allLanes(kN)) s.h[r] = haTerms<true>(s.x[r]);
    }
    return s;
  }
  WYQ_SIMD_INLINE static void finish(const Started& s, double* d1, double* d2) {
    for (int r = 0; r < kRegs; ++r) {
      const core::ArgV<V>& g = s.g[r];
      const HaTerms<V>& h = s.h[r];
      V sv, cv;
      if (s.big[r] == allLanes(kN)) {
        sv = core::sumOfV<true>(g, g.k);
        cv = core::sumOfV<true>(g, g.k + 16u);
      } else {
        sv = h.template value<true>(0);
        cv = h.template value<false>(32);
        if (s.big[r]) {
          const auto big = bigLanes(s.x[r]);
          const V cs = core::sumOfV<true>(g, g.k), cc = core::sumOfV<true>(g, g.k + 16u);
          sv = select(big, cs, sv);
          cv = select(big, cc, cv);
        }
      }
      store(d1 + r * kN, sv);
      store(d2 + r * kN, cv);
    }
  }
  __attribute__((noinline)) static int64_t pipelinedRun(const double* a, double* d1, double* d2, int64_t i,
                                                        int64_t len) {
    constexpr int W = Base::kBlock;
    return pipelineGroups<W>(
        i, len, [a](int64_t at) __attribute__((always_inline)) { return passes(a + at); }, [a](int64_t at) __attribute__((always_inline)) { return start(a + at); },
        [d1, d2](const Started& s, int64_t at) __attribute__((always_inline)) { finish(s, d1 + at, d2 + at); });
  }
};

// runMaskedTwo (vecmath/harness.h) with K's pipelined direct runs first: the blocks they leave, and the
// tail, go through runMaskedTwo's buffered block, element indices counted from the start of the arrays.
template <class K, class Env = EnvStandard>
StatusCode runPipedTwo(const ErrorSink& sink, const char* name, const double* a, double* dst1, double* dst2,
                       int32_t n32) {
  if (const StatusCode e = checkArgs(n32, a, dst1, dst2)) return e;
  VmFrame<Env> frame(sink, name, a, a, dst1, dst2);
  constexpr int W = K::kBlock;
  const int64_t len = n32;
  alignas(32) double in[W], out1[W], out2[W];
  auto group = [&](int64_t at, int n) {
    const double* pa = a + at;
    if (n < W) {
      for (int j = 0; j < W; ++j) in[j] = j < n ? a[at + j] : K::kFiller;
      pa = in;
    }
    uint32_t mask = K::computeMasked(pa, out1, out2) & allLanes(n);
    while (mask) {
      const int j = __builtin_ctz(mask);
      mask &= mask - 1;
      frame.special(K::rare(pa + j, out1 + j, out2 + j), at + j, out1[j], out2[j], dst1, dst2);
    }
    __builtin_memcpy(dst1 + at, out1, n * sizeof(double));
    __builtin_memcpy(dst2 + at, out2, n * sizeof(double));
  };
  int64_t i = 0;
  for (;;) {
    i = K::pipelinedRun(a, dst1, dst2, i, len);
    if (len - i < W) break;
    group(i, W);
    i += W;
  }
  if (i < len) group(i, static_cast<int>(len - i));
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_dSinCos_R3HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d1, Wyq64f* d2, int32_t n) {
  return vm::runScreenedTwoUnary<vm::SinCosBothHAPiped, vm::EnvX87Extended>(k, "SinCos 64f HA", s,
                                                                                          d1, d2, n);
}
StatusCode own_wyqs_dSinCos_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d1, Wyq64f* d2, int32_t n) {
  return vm::runPipedTwo<vm::SinCosBothPiped<false>>(k, "SinCos 64f LA", s, d1, d2, n);
}
StatusCode own_wyqs_dSinCos_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d1, Wyq64f* d2, int32_t n) {
  return vm::runPipedTwo<vm::SinCosBothPiped<true>>(k, "SinCos 64f EP", s, d1, d2, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(dSinCos)
