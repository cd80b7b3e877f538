// Complex exponential of a real argument dst[i] = {cos(src[i]), sin(src[i])}, double precision, at three
// accuracies.
//
//   HA (A53)  |x| up to 65536.00349206588: the nearest multiple j of pi/256 of |x|, the remainder in three
//             parts, and the 512-row sector table (the cosine from the row 128 on) with a double-double
//             reconstruction.
//   LA (A50)  |x| up to 2^23: the sine-cosine kernel's two reductions by pi in four parts with the
//             degree-15 sine polynomial for both parts.
//   EP (A26)  the same in three parts with the degree-9 polynomial.
// Beyond the fast range HA and LA compute the vector again through the reduction into sectors of pi/256
// and the HA reconstruction (LA's large lanes are bit for bit HA's); EP hands each such element to its
// rare-lane routine, the scalar sine-cosine core with a shorter correction of the remainder. Only +-0 get
// the real part 1.0 exactly at LA and EP. No element is reported: infinities give the default NaN in both
// parts, NaNs their quiet form, and the status is always StatusOk.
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

// The HA reconstruction at the row j of kSector256 {d_lo, d_hi, v_hi, v_lo} for the remainder R + R_lo.
template <class V>
inline V cisValue(QOf<V> j, V R, V Rlo, V ps, V pc) {
  const QOf<V> row = j & 511u;
  V f[4];
  rowsOf4(kSector256, row, f);
  const V dlo = f[0], dhi = f[1], vhi = f[2], vlo = f[3];
  const V Cf = dhi + dlo;
  V t = vlo + (Cf - R * vhi) * Rlo;
  t = t + Cf * ps;
  const V H1 = vhi + dhi * R;
  const V e1 = (vhi - H1) + dhi * R;
  const V H2 = H1 + dlo * R;
  const V e2 = (H1 - H2) + dlo * R;
  t = t + e2;
  t = t + vhi * pc;
  t = e1 + t;
  return H2 + t;
}
// Both parts from k, R and R_lo: the sine from row k (the sign of x put back), the cosine from k + 128.
template <class V>
inline void cisParts(V x, QOf<V> k, V R, V Rlo, V& re, V& im) {
  const V RR = R * R;
  const V ps = ((0x1.1110fabb3551cp-7 * RR + -0x1.5555555554448p-3) * RR) * R;
  const V pc = ((-0x1.6c16ab163b2d7p-10 * RR + 0x1.5555555554ccfp-5) * RR - 0.5) * RR;
  im = xorBits(cisValue(k, R, Rlo, ps, pc), signOf(x));
  re = cisValue(k + 128u, R, Rlo, ps, pc);
}
template <class V>
inline void cisLarge(V x, V& re, V& im) {
  const Sectors<V> q = reducePio256d(x, QOf<V>{});
  cisParts(x, q.k, q.R, q.Rlo, re, im);
}

enum class CisLevel { HA, LA, EP };

// LA and EP in two halves (the pipelined runs): the two reductions, then the polynomials and signs.
template <class V>
struct CisHalfway {
  V x, KS, u, rs, rc;
};
template <CisLevel L, class V>
WYQ_SIMD_INLINE CisHalfway<V> cisStart(V x) {
  constexpr bool EP = L == CisLevel::EP;
  CisHalfway<V> h;
  h.x = x;
  const V A = absBits(x);
  h.KS = A * kInvPi + kShift52;
  const V K = h.KS - kShift52;
  const V pi3 = everyLane<V>(EP ? kPi3EP : kPi3LA);
  h.u = (A - K * kPi1) - K * kPi2;
  h.rs = h.u - K * pi3;
  if (!EP) h.rs = h.rs - K * kPi4LA;
  const V Kc = K + xorBits(everyLane<V>(0.5), signOf(h.u));
  h.rc = ((A - Kc * kPi1) - Kc * kPi2) - Kc * pi3;
  if (!EP) h.rc = h.rc - Kc * kPi4LA;
  return h;
}
template <CisLevel L, class V>
WYQ_SIMD_INLINE void cisFinish(const CisHalfway<V>& h, V& re, V& im) {
  constexpr bool EP = L == CisLevel::EP;
  auto S = [](const V& r) {
    const V rr = r * r;
    return r + r * (rr * (EP ? epPoly(rr) : laPoly<LaSet::SinCos>(rr)));
  };
  const auto odd = lanesBits(h.KS) << 63;
  im = xorBits(S(h.rs), odd ^ signOf(h.x));
  // cos(K pi + v) = (-1)^K sin(pi/2 -+ v): negated when the parity and the sign of u agree.
  re = xorBits(S(h.rc), odd ^ signOf(h.u) ^ 0x8000000000000000u);
  re = select(absBits(h.x) == 0.0, everyLane<V>(1.0), re);
}

// HA's fast reduction of A = |x| to j pi/256 + R + Rlo, j in the low bits of the shifter sum.
template <class V>
WYQ_SIMD_INLINE void cisHaReduction(V A, QOf<V>& j, V& R, V& Rlo) {
  const V KS = A * 0x1.45f306dc9c883p+6 + kShift52;
  const V K = KS - kShift52;
  j = reinterpret_cast<QOf<V>>(KS);
  const V t1 = A - K * 0x1.921fb544p-7;
  R = t1 - K * 0x1.0b4611a6p-41;
  Rlo = ((t1 - R) - K * 0x1.0b4611a6p-41) - K * 0x1.3198a2e037073p-76;
}

template <CisLevel L, class V>
inline void cisFast(V x, V& re, V& im) {
  if (L == CisLevel::HA) {
    const V A = absBits(x);
    QOf<V> j;
    V R, Rlo;
    cisHaReduction(A, j, R, Rlo);
    cisParts(x, j, R, Rlo, re, im);
    return;
  }
  cisFinish<L>(cisStart<L>(x), re, im);
}

template <CisLevel L>
struct CisDouble {
  using In = double;
  using Out = Wyq64fc;
  using V = VD;
  static constexpr int kN = Lanes<V>::kN;
  // HA: blocks of four (one register at least); LA and EP: two registers.
  static constexpr int kBlock = L == CisLevel::HA ? (4 < kN ? kN : 4) : 2 * kN;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  // One register's parts; the special lanes' bits (HA, LA: not finite; EP: beyond the fast range).
  WYQ_SIMD_INLINE static uint32_t parts(V x, V& re, V& im) {
    re = V{}, im = V{};
    const auto big = ~(absBits(x) <= splat<V>(L == CisLevel::HA ? 0x1.000000e4db24cp+16 : 0x1p23));
    const uint32_t bm = signBits(big);
    // A vector of large lanes only needs no fast value.
    if (L == CisLevel::EP || bm != allLanes(kN)) cisFast<L>(x, re, im);
    if (L != CisLevel::EP) {
      if (bm == allLanes(kN)) {
        cisLarge(x, re, im);
      } else if (bm) {
        V lre, lim;
        cisLarge(x, lre, lim);
        re = select(big, lre, re);
        im = select(big, lim, im);
      }
      return signBits((reinterpret_cast<QOf<V>>(x) & 0x7FF0000000000000u) == 0x7FF0000000000000u);
    }
    return bm;
  }
  static uint32_t computeMasked(const double* a, const double*, Wyq64fc* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      V re, im;
      m |= parts(load<V>(a + g * kN), re, im) << (g * kN);
      interleaveStore(&out[g * kN].re, re, im);
    }
    return m;
  }
  // Whole blocks without a special lane go from the registers to dst (the buffered path stores through
  // a local block, whose copy waits on stores just made); a block with one is left to that path.
  static constexpr bool kDirect = true;
  WYQ_SIMD_INLINE static bool computeDirect(const double* a, const double*, Wyq64fc* d) {
    V re[kBlock / kN], im[kBlock / kN];
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) m |= parts(load<V>(a + g * kN), re[g], im[g]);
    if (m) return false;
    for (int g = 0; g < kBlock / kN; ++g) interleaveStore(&d[g * kN].re, re[g], im[g]);
    return true;
  }
  // HA and LA: the non-finite lanes; EP: every lane beyond the fast range, through the scalar core.
  // LA and EP: runs of whole groups of two registers whose lanes are all within the fast range are
  // pipelined, each group's reductions computed before the group before it is finished and stored (so
  // that the finishing operations, their inputs ready, run beside the next reductions); each group is
  // read before anything after it is stored, and a group holding a lane beyond the range is left to
  // the paths above, so the results are theirs.
  // HA: runs of whole blocks without a non-finite lane, pipelined alike: a block's reductions (the fast
  // one and, for lanes beyond the fast range, the one into sectors) first, then the row evaluations,
  // which the two paths share, each lane taking its own path's reduction.
  static constexpr bool kPipelined = true;
  using P = Pack<V, kBlock / kN>;
  WYQ_SIMD_INLINE static bool passes(const double* a) {
    P x;
    loadPack(a, x);
    if (L == CisLevel::HA) return signBits((lanesBits(x) & 0x7FF0000000000000u) == 0x7FF0000000000000u) == 0;
    return signBits(~(absBits(x) <= 0x1p23)) == 0;
  }
  struct HaStarted {
    V x[kBlock / kN];
    Sectors<V> q[kBlock / kN];
  };
  WYQ_SIMD_INLINE static HaStarted haStart(const double* a) {
    HaStarted s{};
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN);
      s.x[g] = x;
      const auto bigLanes = ~(absBits(x) <= splat<V>(0x1.000000e4db24cp+16));
      const uint32_t big = signBits(bigLanes);
      Sectors<V>& q = s.q[g];
      if (big) q = reducePio256d(x, QOf<V>{});
      if (big != allLanes(kN)) {
        const V A = absBits(x);
        QOf<V> j;
        V R, Rlo;
        cisHaReduction(A, j, R, Rlo);
        if (big) {
          q.k = select(bigLanes, q.k, j), q.R = select(bigLanes, q.R, R), q.Rlo = select(bigLanes, q.Rlo, Rlo);
        } else {
          q.k = j, q.R = R, q.Rlo = Rlo;
        }
      }
    }
    return s;
  }
  WYQ_SIMD_INLINE static void haFinishStore(const HaStarted& s, Wyq64fc* d) {
    for (int g = 0; g < kBlock / kN; ++g) {
      V re, im;
      cisParts(s.x[g], s.q[g].k, s.q[g].R, s.q[g].Rlo, re, im);
      interleaveStore(&d[g * kN].re, re, im);
    }
  }
  WYQ_SIMD_INLINE static void finishStore(const CisHalfway<P>& h, Wyq64fc* d) {
    P re, im;
    cisFinish<L>(h, re, im);
    for (int g = 0; g < kBlock / kN; ++g) interleaveStore(&d[g * kN].re, re.v[g], im.v[g]);
  }
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const double* a, Wyq64fc* d, int64_t i, int64_t len) {
    auto passing = [a](int64_t at) __attribute__((always_inline)) { return passes(a + at); };
    if constexpr (L == CisLevel::HA) {
      return pipelineGroups<kBlock>(
          i, len, passing, [a](int64_t at) __attribute__((always_inline)) { return haStart(a + at); },
          [d](const HaStarted& s, int64_t at) __attribute__((always_inline)) { haFinishStore(s, d + at); });
    } else {
      return pipelineGroups<kBlock>(
          i, len, passing,
          [a](int64_t at) __attribute__((always_inline)) {
            P x;
            loadPack(a + at, x);
            return cisStart<L>(x);
          },
          [d](const auto& s, int64_t at) __attribute__((always_inline)) { finishStore(s, d + at); });
    }
  }
  static int32_t rare(const double* p, const double*, Wyq64fc* slot) {
    const double x = ld<double>(p);
    if (core::nonFinite(x)) {
      slot->re = slot->im = core::nonFiniteResult(x);
      return 0;
    }
    if (L == CisLevel::EP) core::cisSinCos(x, &slot->im, &slot->re);
    return 0;
  }
};

template <CisLevel L>
StatusCode kernel(const ErrorSink& k, const char* name, const double* s, Wyq64fc* d, int32_t n) {
  return runMaskedUnary<CisDouble<L>>(k, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_zCIS_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64fc* d, int32_t n) {
  return vm::kernel<vm::CisLevel::HA>(k, "CIS 64fc HA", s, d, n);
}
StatusCode own_wyqs_zCIS_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64fc* d, int32_t n) {
  return vm::kernel<vm::CisLevel::LA>(k, "CIS 64fc LA", s, d, n);
}
StatusCode own_wyqs_zCIS_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64fc* d, int32_t n) {
  return vm::kernel<vm::CisLevel::EP>(k, "CIS 64fc EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(zCIS)
