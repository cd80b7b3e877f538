// Complex exponential of a real argument dst[i] = {cos(src[i]), sin(src[i])}, single precision, at three
// accuracies.
//
//   HA (A24)  the high-accuracy sine-cosine pair (reduction by pi/2 and both polynomials in double) for
//             |x| <= 10000. A block of 8 holding a larger (or non-finite) element is computed through the
//             fallback, the double core's pair rounded to float, all 8 of them (on vectors while each is
//             below 2^30); a tail element takes the fallback only when it is large itself.
//   LA (A21)  |x| <= 10000: k, the nearest multiple of pi, and the remainders of |x| after k pi (the sine)
//             and after (k +- 1/2) pi on the side of the first remainder (the cosine, as a sine), pi in four
//             float parts; one odd polynomial of degree 9 for both.
//   EP (A11)  the same on three parts with a degree-5 polynomial (about 11 bits).
// LA and EP compute a vector holding a larger lane again through the reduction into sectors of pi/128 and
// the float sine table (the cosine 64 rows on): those lanes get the bits of the float sine and cosine
// kernels. Only +-0 get the real part 1.0 exactly at LA and EP. No element is reported: infinities give
// the default NaN in both parts, NaNs their quiet form, and the status is always StatusOk.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/float_parts.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;


// The LA (EP false) and EP fast pair of every lane, register by register on a pack; lanes beyond 10000
// carry garbage. In two halves, the two remainders and the sine's polynomial (start), and the cosine's
// polynomial and the signs (finish, which takes x again), so that a run can overlap one group's finish
// with the next group's start; finish(start(x), x) is the one formula.
template <class V, int K>
struct CisHalf {
  Pack<V, K> sn;  // the sine of |x|
  Pack<V, K> rc;  // the cosine's remainder, signed
};
// The odd polynomial of both remainders.
template <bool EP, class P>
WYQ_SIMD_INLINE P cisPolyF(const P& r) {
  const P z = r * r;
  if (EP) return 0x1.fff0f8p-1f * r + r * (z * (0x1.f08a48p-8f * z + -0x1.53ce5ep-3f));
  return r + r * (z * (((0x1.5dbdf0p-19f * z + -0x1.9f6ffep-13f) * z + 0x1.110ed4p-7f) * z + -0x1.55554ep-3f));
}
template <bool EP, class V, int K>
WYQ_SIMD_INLINE CisHalf<V, K> cisStartF(const Pack<V, K>& x) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  using PU = Pack<U, K>;
  constexpr float P1 = 0x1.92p+1f, P2 = 0x1.fb4p-11f, P3LA = 0x1.444p-23f, P4LA = 0x1.68c234p-38f,
                  P3EP = 0x1.4442d2p-23f;
  const P a = absBits(x);
  const P t = a * 0x1.45f306p-2f + 0x1.8p23f;  // 1/pi
  const P k = t - 0x1.8p23f;
  const PU p = as<U>(t) << 31;
  const P d1 = a - k * P1;  // exact: a is within a factor 2 of k P1, or k is 0
  const P u = d1 - k * P2;
  const PU su = as<U>(u) & 0x80000000u;
  const P kc = k + as<V>(su ^ 0x3F000000u);  // k +- 0.5 on the side of u
  P rs = u - k * (EP ? P3EP : P3LA);
  // a - kc P1 as d1 - (kc - k) P1 (P1/2 = 0x1.92p+0 with the sign of u): kc P1 and P1/2 are exact and d1
  // is, so both round the same value.
  P rc = ((d1 - as<V>(su ^ 0x3FC90000u)) - kc * P2) - kc * (EP ? P3EP : P3LA);
  if (!EP) rs = rs - k * P4LA, rc = rc - kc * P4LA;
  // cos(k pi + v) = (-1)^k sin(pi/2 - v) for v >= 0 and (-1)^k sin(pi/2 + v) for v < 0.
  CisHalf<V, K> h;
  h.sn = cisPolyF<EP>(xorU(rs, p));
  h.rc = xorU(rc, p ^ su ^ 0x80000000u);
  return h;
}
template <bool EP, class V, int K>
WYQ_SIMD_INLINE void cisFinishF(const CisHalf<V, K>& h, const Pack<V, K>& x, Pack<V, K>& re, Pack<V, K>& im) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  re = select(absBits(x) == 0.0f, splatPack<P>(1.0f), cisPolyF<EP>(h.rc));
  im = xorU(h.sn, as<U>(x) & 0x80000000u);
}
template <bool EP, class V, int K>
WYQ_SIMD_INLINE void cisFastF(const Pack<V, K>& x, Pack<V, K>& re, Pack<V, K>& im) {
  cisFinishF<EP>(cisStartF<EP>(x), x, re, im);
}

// The large lanes' pair: the float sine and cosine kernels' sector values of |x|, the sine signed by x.
template <class V, int K>
WYQ_SIMD_INLINE void cisLargeF(const Pack<V, K>& x, Pack<V, K>& re, Pack<V, K>& im) {
  using U = UOf<V>;
  const SectorsPackF<V, K> q = sectorsF(absBits(x), Pack<U, K>{});
  re = sectorValueF(kSinSector128, q.k + 64u, q.hi, q.lo);
  im = xorU(sectorValueF(kSinSector128, q.k, q.hi, q.lo), as<U>(x) & 0x80000000u);
}

// Groups of R registers side by side (their long chains overlap): a group without large lanes takes the
// fast pair, one of large lanes only the sector pair, one whose every register holds a large lane both
// pairs on the whole pack, any other register by register as one alone (a register of large lanes only
// computes no fast pair, one without any no sector pair); each lane takes its own pair (the extra lanes'
// flags are cleared by the frame, but for precision, which large lanes raise anyway). Direct runs store a
// group straight when no lane is infinite or NaN (those are large).
template <bool EP, int R, bool Piped = false>
struct CisFloat {
  using In = float;
  using Out = Wyq32fc;
  using V = VF;
  using PR = Pack<V, R>;
  using P1 = Pack<V, 1>;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = R * kN;
  static_assert(kBlock <= 32, "lane masks are 32-bit");
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  static constexpr bool kDirect = true;
  WYQ_SIMD_INLINE static uint32_t bigOf(V x) { return signBits(absBits(x) <= splat<V>(10000.0f)) ^ allLanes(kN); }
  WYQ_SIMD_INLINE static uint32_t nonFiniteOf(V x) {
    using U = UOf<V>;
    return signBits(reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<U>(x) & 0x7F800000u) == 0x7F800000u));
  }
  WYQ_SIMD_INLINE static void one(V x, uint32_t bm, V& re, V& im) {
    P1 r{}, i{};
    const P1 p{{x}};
    if (bm != allLanes(kN)) cisFastF<EP>(p, r, i);  // a vector of large lanes only needs no fast value
    if (bm) {
      P1 lr, li;
      cisLargeF(p, lr, li);
      const auto small = absBits(x) <= splat<V>(10000.0f);  // NaNs fail
      r.v[0] = select(small, r.v[0], lr.v[0]);
      i.v[0] = select(small, i.v[0], li.v[0]);
    }
    re = r.v[0], im = i.v[0];
  }
  // The group's pair and its big lanes' masks, any and all of them.
  WYQ_SIMD_INLINE static void group(const PR& x, PR& re, PR& im, uint32_t& any) {
    uint32_t all = allLanes(kN), each = 1, b[R];
    any = 0;
    for (int r = 0; r < R; ++r) b[r] = bigOf(x.v[r]), any |= b[r], all &= b[r], each &= b[r] != 0;
    if (any == 0) return cisFastF<EP>(x, re, im);
    if (all == allLanes(kN)) return cisLargeF(x, re, im);
    if (each) {
      // Every register holding a large lane: both pairs on the whole pack (side by side, as a pack runs
      // them), each lane taking its own.
      PR lr, li;
      cisFastF<EP>(x, re, im);
      cisLargeF(x, lr, li);
      for (int r = 0; r < R; ++r) {
        const auto small = absBits(x.v[r]) <= splat<V>(10000.0f);  // NaNs fail
        re.v[r] = select(small, re.v[r], lr.v[r]);
        im.v[r] = select(small, im.v[r], li.v[r]);
      }
      return;
    }
    for (int r = 0; r < R; ++r) one(x.v[r], b[r], re.v[r], im.v[r]);
  }
  WYQ_SIMD_INLINE static uint32_t nonFinite(const PR& x) {
    uint32_t m = 0;
    for (int r = 0; r < R; ++r) m |= nonFiniteOf(x.v[r]) << (r * kN);
    return m;
  }
  WYQ_SIMD_INLINE static void put(Wyq32fc* out, const PR& re, const PR& im) {
    for (int r = 0; r < R; ++r) interleaveStore(&out[r * kN].re, re.v[r], im.v[r]);
  }
  static uint32_t computeMasked(const float* a, const float*, Wyq32fc* out) {
    PR x, re, im;
    loadPack(a, x);
    uint32_t any;
    group(x, re, im, any);
    put(out, re, im);
    return any ? nonFinite(x) : 0u;
  }
  WYQ_SIMD_INLINE static bool computeDirect(const float* a, const float*, Wyq32fc* d) {
    PR x, re, im;
    loadPack(a, x);
    uint32_t any = 0;
    for (int r = 0; r < R; ++r) any |= bigOf(x.v[r]);
    if (any && nonFinite(x)) return false;
    group(x, re, im, any);
    put(d, re, im);
    return true;
  }
  // Piped (a destination that is the source or apart from it: each group is read before the one before it
  // is stored): groups without large lanes pipelined, the others one at a time, until one holds a
  // non-finite lane (or fewer than a group are left).
  static constexpr bool kPipelined = Piped;
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const float* a, Wyq32fc* d, int64_t i, int64_t len) {
    return pipelineRunsBetween<kBlock>(
        i, len, [a](int64_t at) __attribute__((always_inline)) { return noBigLane<CisFloat, R>(a + at); },
        [a](int64_t at) __attribute__((always_inline)) {
          PR x;
          loadPack(a + at, x);
          return cisStartF<EP>(x);
        },
        [a, d](const CisHalf<V, R>& s, int64_t at) __attribute__((always_inline)) {
          // x read again (its group is not yet stored) rather than held beside the remainders.
          PR x, re, im;
          loadPack(a + at, x);
          cisFinishF<EP>(s, x, re, im);
          put(d + at, re, im);
        },
        [a, d](int64_t at) __attribute__((always_inline)) { return computeDirect(a + at, nullptr, d + at); });
  }
  // Infinities: x 0, the default NaN; NaNs: x x, quiet. In both parts, without a code.
  static int32_t rare(const float* p, const float*, Wyq32fc* slot) {
    const float x = ld<float>(p);
    slot->re = slot->im = (bitsOf(x) & 0x7FFFFFFFu) == 0x7F800000u ? x * unfused(0.0f) : x * x;
    return 0;
  }
};

// LA and EP. A destination over the source (each block is read whole before it is written, so results
// stored over later inputs are read as inputs) keeps blocks of 8 lanes, the grouping it has always had.
template <bool EP>
StatusCode cisLow(const ErrorSink& k, const char* name, const float* s, Wyq32fc* d, int32_t n) {
  const uintptr_t sb = reinterpret_cast<uintptr_t>(s), db = reinterpret_cast<uintptr_t>(d);
  const uintptr_t len = n > 0 ? static_cast<uintptr_t>(n) : 0;
  if (len && db < sb + len * sizeof(float) && sb < db + len * sizeof(Wyq32fc)) {
    constexpr int kN = Lanes<VF>::kN;
    return runMaskedUnary<CisFloat<EP, 8 < kN ? 1 : 8 / kN>>(k, name, s, d, n);
  }
  return runMaskedUnary<CisFloat<EP, 4, true>>(k, name, s, d, n);
}

// HA: blocks of 8 on the vector pair, or all 8 through the fallback's pair (on vectors while every element
// is below 2^30, else element by element); the tail one element at a time.
StatusCode cisHA(const ErrorSink& sink, const char* name, const float* s, Wyq32fc* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvX87Double> frame(sink, name, s, s, d, d);
  using V = VF;
  constexpr int kN = Lanes<V>::kN;
  constexpr int W = 8 < kN ? kN : 8;
  auto fallback = [&](int64_t i) {
    float sn, cs;
    core::fallbackSinCosFloat(ld<float>(s + i), &sn, &cs);  // its WarnDomain is not reported here
    d[i].re = cs, d[i].im = sn;
  };
  // Without any overlap of source and destination, runs of groups of four registers side by side while
  // every lane is below 2^30: a group without lanes above 10000 takes the fast pair on all four, any
  // other block by block as below. A destination over the source keeps the 8-lane blocks alone.
  const uintptr_t sb = reinterpret_cast<uintptr_t>(s), db = reinterpret_cast<uintptr_t>(d);
  const bool apart = db >= sb + static_cast<uintptr_t>(len) * sizeof(float) ||
                     sb >= db + static_cast<uintptr_t>(len) * sizeof(Wyq32fc);
  constexpr int R = 4, G = R * kN;
  static_assert(G % W == 0, "groups of whole blocks");
  auto groups = [&](int64_t at) {
    using P = Pack<V, R>;
    for (; apart && len - at >= G; at += G) {
      P x;
      loadPack(s + at, x);
      uint32_t big[R], any = 0;
      for (int r = 0; r < R; ++r) {
        big[r] = signBits(absBits(x.v[r]) <= splat<V>(10000.0f)) ^ allLanes(kN);
        any |= big[r];
      }
      P sn, cs;
      if (any == 0) {
        sinCosFloatFast<true>(x, sn, cs);
      } else {
        // Lanes from 2^30 on (NaNs too) are among those above 10000.
        uint32_t ok = allLanes(kN);
        for (int r = 0; r < R; ++r) ok &= signBits(absBits(x.v[r]) < splat<V>(0x1p30f));
        if (ok != allLanes(kN)) break;
        for (int b = 0; b < R; b += W / kN) {
          uint32_t blockBig = 0;
          for (int r = b; r < b + W / kN; ++r) blockBig |= big[r];
          for (int r = b; r < b + W / kN; ++r) {
            if (blockBig) sinCosFloatCore(x.v[r], sn.v[r], cs.v[r]);
            else sinCosFloatFast<true>(x.v[r], sn.v[r], cs.v[r]);
          }
        }
      }
      for (int r = 0; r < R; ++r) interleaveStore(&d[at + r * kN].re, cs.v[r], sn.v[r]);
    }
    return at;
  };
  int64_t i = 0;
  for (; (i = groups(i), len - i >= W); i += W) {
    alignas(32) Wyq32fc out[W];
    // A block holding a lane above 10000 takes the fallback's pair in every lane, on vectors while every
    // lane is below 2^30.
    uint32_t big = 0, ok = ~0u;
    for (int g = 0; g < W / kN; ++g) {
      const V x = load<V>(s + i + g * kN);
      big |= signBits(~(absBits(x) <= splat<V>(10000.0f)));
      ok &= signBits(absBits(x) < splat<V>(0x1p30f));
    }
    for (int g = 0; ok == allLanes(kN) && g < W / kN; ++g) {
      const V x = load<V>(s + i + g * kN);
      V sn, cs;
      if (big) sinCosFloatCore(x, sn, cs);
      else sinCosFloatFast<true>(x, sn, cs);
      interleaveStore(&out[g * kN].re, cs, sn);
    }
    if (ok == allLanes(kN)) {
      __builtin_memcpy(d + i, out, sizeof out);
    } else {
      for (int j = 0; j < W; ++j) fallback(i + j);
    }
  }
  for (; i < len; ++i) {
    const float x = ld<float>(s + i);
    if (!(__builtin_fabs(x) <= 10000.0f)) {
      fallback(i);
      continue;
    }
    using V4 = Vec<float, 16>;
    V4 sn, cs;
    sinCosFloatFast<true>(splat<V4>(x), sn, cs);
    d[i].re = cs[0], d[i].im = sn[0];
  }
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_cCIS_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32fc* d, int32_t n) {
  return vm::cisHA(k, "CIS 32fc HA", s, d, n);
}
StatusCode own_wyqs_cCIS_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32fc* d, int32_t n) {
  return vm::cisLow<false>(k, "CIS 32fc LA", s, d, n);
}
StatusCode own_wyqs_cCIS_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32fc* d, int32_t n) {
  return vm::cisLow<true>(k, "CIS 32fc EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(cCIS)
