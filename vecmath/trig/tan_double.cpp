// Double tangent dst[i] = tan(src[i]) at three accuracies.
//
//   HA (A53)  |x| <= 65536.00349206588: |x| = j pi/256 + R + R_lo with pi/256 in three parts, and the row
//             j mod 256 of kTanSector256: tan(x_j + r) = W/(D - r) + B + S r + c2 r^2 + ... + c7 r^7, the
//             pole term (rows 64 to 191) through the float reciprocal estimate refined to about 2^-100,
//             the head in double-double. No division; the sign of x is put back last.
//   LA (A50)  |x| <= 128000: x reduced by pi/2 in three parts, a degree-7/6 rational for tan r, its
//             reciprocal for odd quadrants.
//   EP (A26)  the same with a degree-5/4 rational.
// A vector holding a lane beyond the fast range is computed again through the reduction into sectors of
// pi/256 (HA: of |x| and the full evaluation; LA, EP: of the signed x and a shorter one), and those lanes
// take that value. Infinities give the default NaN and WarnDomain, NaNs come out quiet.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/sin_cos_double.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

enum class Acc { LA, HA, EP };

constexpr uint64_t kCut27 = 0xFFFFFFFFF8000000u;

template <class V>
inline V cutBits(V v, uint64_t mask) {
  return reinterpret_cast<V>(reinterpret_cast<QOf<V>>(v) & mask);
}

// The fields of the rows j (0..255) of kTanSector256:
// 0 D_h, 1 D_l, 2 W, 3 B_h, 4 B_l, 5 S_p, 6 S_r, 7..12 c2..c7.
template <class V>
struct TanRow {
  V f[13];
  V operator()(int i) const { return f[i]; }
};
template <class V>
inline TanRow<V> tanRow(QOf<V> j) {
  using L = Vec<int64_t, sizeof(V)>;
  TanRow<V> r;
  rowEntries<13>(reinterpret_cast<const double*>(kTanSector256), reinterpret_cast<L>((j & 0xFFu) * 13u), r.f);
  return r;
}

// The full evaluation of tan(x_j + R + R_lo), the sign S put back.
template <class V>
inline V sectorTan(QOf<V> j, V R, V Rlo, QOf<V> S) {
  const TanRow<V> row = tanRow<V>(j);
  const V Dh = row(0), Dl = row(1), W = row(2), Bh = row(3), Bl = row(4), Sp = row(5), Sr = row(6);
  const V c2 = row(7), c3 = row(8), c4 = row(9), c5 = row(10), c6 = row(11), c7 = row(12);
  // d_hi + D_lo = pi/2 - x_j - r in double-double.
  const V d = Dh - R;
  const V dhi = cutBits(d, kCut27);
  const V Dlo = (((Dh - d) - R) - Rlo) + (Dl + (d - dhi));
  // 1/(d_hi + D_lo) = y0 + c: the estimate cut to 26 bits (d_hi y0 exact), then two correction factors.
  const V y0 = cutBits(rcpEstimateViaFloat(dhi), kCut27);
  const V e = 1.0 - dhi * y0;
  const V y1 = (y0 * e + y0) * (e * e + 1.0);
  const V u = Dlo * y1;
  const V c = y1 * (u * u - (u - e));
  const V s1 = Bh + Sp * R;
  const V err1 = Sp * R + (Bh - s1);
  const V wy = W * y0;
  const V s2 = s1 + wy;
  const V err2 = s1 + (wy - s2);
  V L = (W * c + err1) + err2;
  const V RR = R * R;
  const V Q = ((Sr + c2 * R) + (c3 + c4 * R) * RR) + ((c5 + c6 * R) + c7 * RR) * (RR * RR);
  L = L + Rlo * (Sp + Sr);
  return xorBits(s2 + ((Bl + L) + R * Q), S);
}

// The LA and EP large value: the signed x reduced, the row evaluated on r = R + R_lo in one double.
template <class V>
inline V sectorTanShortOf(const Sectors<V>& q) {
  const V r = q.R + q.Rlo;
  const TanRow<V> row = tanRow<V>(q.k);
  const V Dh = row(0), W = row(2), Bh = row(3), Sp = row(5), Sr = row(6);
  const V c2 = row(7), c3 = row(8), c4 = row(9), c5 = row(10), c6 = row(11), c7 = row(12);
  const V d = Dh - r;
  const V y = rcpEstimateViaFloat(d);
  const V dhi = cutBits(d, kCut27);
  const V e = (1.0 - dhi * y) - (d - dhi) * y;
  const V inv = y + (e + e * e) * (e * e * y + y);
  const V rr = r * r;
  const V Q = ((Sr + c2 * r) + rr * (c3 + c4 * r)) + (rr * rr) * ((c5 + c6 * r) + c7 * rr);
  return ((Bh + Sp * r) + W * inv) + r * Q;
}
template <class V>
inline V sectorTanShort(V x) {
  return sectorTanShortOf(reducePio256d(x, signOf(x)));
}

// HA's fast reduction of |x| to j pi/256 + R + R_lo; j in the low bits of the returned shifter sum.
template <class V>
inline V haTanReduction(V a, V& R, V& Rlo) {
  const V KS = a * 0x1.45f306dc9c883p+6 + kShift52;  // 256/pi
  const V K = KS - kShift52;
  const V t1 = a - K * 0x1.921fb54400000p-7;
  const V t2 = t1 - K * 0x1.0b4611a600000p-41;
  const V e = ((t1 - t2) - K * 0x1.0b4611a600000p-41) - K * 0x1.3198a2e037073p-76;
  R = t2 + e;
  Rlo = e + (t2 - R);
  return KS;
}

template <Acc A, class V>
inline V fastTan(V x) {
  const V a = absBits(x);
  if (A == Acc::HA) {
    V R, Rlo;
    const V KS = haTanReduction(a, R, Rlo);
    return sectorTan(reinterpret_cast<QOf<V>>(KS), R, Rlo, signOf(x));
  }
  constexpr bool EP = A == Acc::EP;
  const V KS = a * 0x1.45f306dc9c883p-1 + kShift52;  // 2/pi
  const V K = KS - kShift52;
  const QOf<V> odd = reinterpret_cast<QOf<V>>(KS) << 63;
  const V r = EP ? ((a - K * 0x1.921fb40000000p+0) - K * 0x1.4442d00000000p-24) - K * 0x1.8469898cc5170p-48
                 : ((a - K * 0x1.921fb54440000p+0) - K * 0x1.68c234c4c0000p-39) - K * 0x1.98a2e03707345p-77;
  const V rr = r * r;
  V N, D;
  if (EP) {
    N = r * ((0x1.45c936ed9193ap-10 * rr + -0x1.079ff5bf6a4dfp-3) * rr + 0x1.27e949512aa02p+0);
    D = (0x1.2e825cc67d220p-6 * rr + -0x1.072e2e400ec37p-1) * rr + 0x1.27e949510e8dep+0;
  } else {
    N = r + (((-0x1.f637dce2a3800p-18 * rr + 0x1.6fc6fdce5d301p-9) * rr + -0x1.06b97be36d389p-3) * rr) * r;
    D = ((-0x1.b525b03bc92a6p-13 * rr + 0x1.7e7b68ac28a56p-6) * rr + -0x1.d8b213470beeep-2) * rr + 1.0;
  }
  const auto swap = reinterpret_cast<typename Lanes<V>::Mask>(odd) != 0;
  const V t = select(swap, D, N) / select(swap, N, D);
  return xorBits(t, signOf(x) ^ odd);
}

template <Acc A>
struct TanDouble {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    const auto big = ~(absBits(x) <= splat<V>(A == Acc::HA ? 0x1.000000e4db24cp+16 : 128000.0));
    return fastOrLarge<V>(big, [x] { return fastTan<A>(x); }, [x] {
      if (A != Acc::HA) return sectorTanShort(x);
      const Sectors<V> q = reducePio256d(absBits(x), QOf<V>{});
      return sectorTan(q.k, q.R, q.Rlo, signOf(x));
    });
  }
  template <class V>
  static auto special(V x, V) {
    return reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<QOf<V>>(x) & 0x7FF0000000000000u) ==
                                                     0x7FF0000000000000u);
  }
  // Infinities: x 0, the default NaN, and WarnDomain; NaNs: x x, quiet with sign and payload kept.
  static int32_t rare(const double* p, double* slot) {
    const double x = ld<double>(p);
    if ((bitsOf(x) & 0x7FFFFFFFFFFFFFFFu) == 0x7FF0000000000000u) {
      *slot = x * unfused(0.0);
      return WarnDomain;
    }
    *slot = x * x;
    return 0;
  }
};

// The direct runs pipelined: runs of whole blocks without a special lane go straight to dst, each block's
// reductions (the fast one and, for lanes beyond the fast range, the one into sectors) computed before
// the block before it is finished (the row evaluations) and stored, so that the finishing operations,
// their inputs ready, run beside the next reduction. HA's two paths share the sector evaluation, which
// each lane takes from the reduction of its own path. Each lane takes fast()'s operations; each block is
// read before anything after it is stored, and a block with a special lane is left to the masked loop's
// buffered path, so results, reports and flags are the loop's.
template <Acc A>
struct TanPiped : LaneKernel<TanDouble<A>> {
  using Base = LaneKernel<TanDouble<A>>;
  using V = typename Base::V;
  using Q = QOf<V>;
  static constexpr int kN = Base::kN;
  static constexpr int kRegs = Base::kBlock / kN;
  static constexpr bool kDirect = true, kPipelined = true;
  static constexpr double kBound = A == Acc::HA ? 0x1.000000e4db24cp+16 : 128000.0;
  struct Started {
    V x[kRegs], y[kRegs];
    Sectors<V> q[kRegs];
    uint32_t big[kRegs];
  };
  WYQ_SIMD_INLINE static bool passes(const double* a) {
    uint32_t m = 0;
    for (int r = 0; r < kRegs; ++r) {
      const V x = load<V>(a + r * kN);
      m |= signBits(TanDouble<A>::special(x, x));
    }
    return m == 0;
  }
  WYQ_SIMD_INLINE static Started start(const double* a) {
    Started s{};
    for (int r = 0; r < kRegs; ++r) {
      const V x = load<V>(a + r * kN);
      s.x[r] = x;
      const auto bigLanes = ~(absBits(x) <= splat<V>(kBound));
      const uint32_t big = signBits(bigLanes);
      s.big[r] = big;
      if (A == Acc::HA) {
        // The sector evaluation's inputs, each lane's from its path.
        Sectors<V>& q = s.q[r];
        if (big) q = reducePio256d(absBits(x), Q{});
        if (big != allLanes(kN)) {
          V R, Rlo;
          const Q j = reinterpret_cast<Q>(haTanReduction(absBits(x), R, Rlo));
          if (big) {
            q.k = select(bigLanes, q.k, j), q.R = select(bigLanes, q.R, R), q.Rlo = select(bigLanes, q.Rlo, Rlo);
          } else {
            q.k = j, q.R = R, q.Rlo = Rlo;
          }
        }
      } else {
        if (big) s.q[r] = reducePio256d(x, signOf(x));
        if (big != allLanes(kN)) s.y[r] = fastTan<A>(x);
      }
    }
    return s;
  }
  WYQ_SIMD_INLINE static void finish(const Started& s, double* d) {
    for (int r = 0; r < kRegs; ++r) {
      const V x = s.x[r];
      V y;
      if (A == Acc::HA) {
        y = sectorTan(s.q[r].k, s.q[r].R, s.q[r].Rlo, signOf(x));
      } else if (s.big[r] == 0) {
        y = s.y[r];
      } else {
        const V large = sectorTanShortOf(s.q[r]);
        y = s.big[r] == allLanes(kN) ? large : select(~(absBits(x) <= splat<V>(kBound)), large, s.y[r]);
      }
      store(d + r * kN, y);
    }
  }
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const double* a, double* d, int64_t i, int64_t len) {
    return pipelineHalves<TanPiped, Base::kBlock>(a, d, i, len);
  }
};

template <Acc A>
StatusCode kernel(const ErrorSink& k, const char* name, const double* s, double* d, int32_t n) {
  return runMaskedUnary<TanPiped<A>>(k, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_dTan_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::kernel<vm::Acc::HA>(k, "Tan 64f HA", s, d, n);
}
StatusCode own_wyqs_dTan_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::kernel<vm::Acc::LA>(k, "Tan 64f LA", s, d, n);
}
StatusCode own_wyqs_dTan_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::kernel<vm::Acc::EP>(k, "Tan 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(dTan)
