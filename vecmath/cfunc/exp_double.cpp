// Complex exponent of 64fc elements, dst[i] = e^x (cos y + i sin y) for src[i] = x + iy.
//
//   LA (A50, A26)  e^x from 2^(j/64) {hi, lo} and a degree-5 polynomial, sin y and cos y from the 512-row
//                  table of sectors of pi/256 (the cosine from the row 128 further on) with a short series
//                  in the remainder; |y| above 65536.00349206588 is first reduced modulo 2 pi exactly (the
//                  product of the significand with 192 bits of 1/(2 pi)). Lanes with |x| >= 708.39599609375
//                  or a non-finite part are recomputed in x87 extended precision (cexp::zexpRare), which
//                  alone reports WarnOverflow. Environment: x87 masks, MXCSR masks with rounding to nearest.
//   HA (A53)       |x| < 512 and |y| < 512: e^x and the sine and cosine (sectors of pi/32) carried as
//                  double-doubles whose leading parts have 26 bits, so that each result part is rounded
//                  essentially once (within about half an ulp). Other lanes go through the complex scalar
//                  exponent, reporting WarnOverflow when both parts are finite and non-zero and a result
//                  part is infinite. Environment: x87 64-bit precision, rounding to nearest and masks;
//                  MXCSR masks only (the caller's rounding, FZ and DAZ govern the vector lanes).
//
// Every operation is rounded on its own in the order written; the last bit of a result depends on it. The
// block of four elements and the single element of a tail run the same lane formulas.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/exp_rare.h"
#include "vecmath/dispatch.h"
#include "vecmath/exp/expm1_tables.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/sinh_tables.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/sin_cos_double.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

constexpr double kRS = 0x1.8p52;  // rounding shifter: the nearest integer lands in the low bits

template <class V>
using LOf = Vec<int64_t, sizeof(V)>;

// Both fields of the {a, b} rows of a two-column table at the row indices k: one load of each lane's row
// and a transpose, in place of a gather per field.
template <class V>
inline void pairFields(const double (*table)[2], QOf<V> k, V& a, V& b) {
  V f[2];
  gatherRowPair(&table[0][0], as<LOf<V>>(k * 2u), f);
  a = f[0], b = f[1];
}
template <class V>
inline V maskBits(V v, uint64_t m) {
  return as<V>(as<QOf<V>>(v) & m);
}

// ---- LA ------------------------------------------------------------------------------------------------

// sin(k pi/256 + r + c) from the row k of kSector256 {C_lo, C_hi, S_hi, S_lo}; qs and qc are the series
// sin r - r and cos r - 1. The cosine (k = j + 128) sums its small terms in another order.
template <bool Cosine, class V>
WYQ_SIMD_INLINE V sectorValue(QOf<V> k, V r, V c, V qs, V qc) {
  V f[4];
  rowsOf4(kSector256, k & 511u, f);
  const V Clo = f[0], Chi = f[1], Shi = f[2], Slo = f[3];
  const V Cf = Clo + Chi;
  const V t1 = Shi + Chi * r;  // C_hi is a power of two: the product is exact
  const V e2 = (Shi - t1) + Chi * r;
  const V t = t1 + Clo * r;
  const V e1 = (t1 - t) + Clo * r;
  const V A = Cf * qs + (Slo + c * (Cf - r * Shi));
  const V small = Cosine ? ((A + e1) + Shi * qc) + e2 : ((A + e1) + e2) + Shi * qc;
  return t + small;
}

template <class V>
struct LaLanes {
  V re, im;
  typename Lanes<V>::Mask fix;
};

template <class V>
WYQ_SIMD_INLINE LaLanes<V> laLanes(V x, V y) {
  using Q = QOf<V>;
  const Q shiftBits = as<Q>(splat<V>(kRS));
  // e^x = 2^M 2^(j/64) e^r, N = 64 M + j the nearest integer to x 64/ln 2 (|N| < 2^16 on the lanes kept).
  const V v = x * 0x1.71547652b82fep+6 + kRS;
  const Q N = as<Q>(v) - shiftBits;
  const V n = v - kRS;
  const Q j = N & 63u;
  const V r = (x - n * 0x1.62e42fefa0000p-7) - n * 0x1.cf79abc9e3b3ap-46;
  const V p = r + (r * r) * (0x1.fffffffffdb3bp-2 +
                             r * (0x1.555555555653ep-3 + r * (0x1.555573f218b93p-5 + r * 0x1.111112d9f549bp-7)));
  V Thi, Tlo;
  pairFields(kSinhRareExp, j, Thi, Tlo);
  const V E0 = Thi + (Tlo + Thi * p);
  const V E = as<V>(as<Q>(E0) + ((N - j) << 46));  // + M 2^52 in the exponent field

  // |y| = k pi/256 + r + c: below the big limit by pi/256 in three parts (P1 of 31 bits, so n P1 is exact).
  const V a = absBits(y);
  const V w = a * 0x1.45f306dc9c883p+6 + kRS;  // 256/pi
  Q k = as<Q>(w) - shiftBits;
  const V nk = w - kRS;
  const V r1 = a - nk * 0x1.921fb544p-7;
  V rs = r1 - nk * 0x1.0b4611a6p-41;
  V c = ((r1 - rs) - nk * 0x1.0b4611a6p-41) - nk * 0x1.3198a2e037073p-76;
  const auto big = ~(a <= 0x1.000000e4db24cp+16);  // NaN lanes too
  if (signBits(big)) {
    const Sectors<V> q = reducePio256d(y, Q{});
    k = select(big, q.k, k);
    rs = select(big, q.R, rs);
    c = select(big, q.Rlo, c);
  }
  const V rr = rs * rs;
  const V qs = (rr * rs) * (-0x1.5555555554448p-3 + 0x1.1110fabb3551cp-7 * rr);
  const V qc = rr * (-0.5 + rr * (0x1.5555555554ccfp-5 + rr * -0x1.6c16ab163b2d7p-10));
  const V sinY = xorBits(sectorValue<false>(k, rs, c, qs, qc), signOf(y));
  const V cosY = sectorValue<true>(k + 128u, rs, c, qs, qc);

  LaLanes<V> o;
  o.re = E * cosY;
  o.im = E * sinY;
  // |x| >= 708.39599609375 (upper word above 0x4086232A), x or y infinite or NaN.
  o.fix = (as<LOf<V>>(absBits(x)) > static_cast<int64_t>(0x4086232AFFFFFFFFll)) |
          ((as<Q>(y) & 0x7FF0000000000000u) == 0x7FF0000000000000u);
  return o;
}

// ---- HA ------------------------------------------------------------------------------------------------

constexpr uint64_t kHi26 = 0xFFFFFFFFF8000000u;  // sign, exponent, 25 stored significand bits
constexpr uint64_t kHi21 = 0xFFFFFFFF00000000u;  // sign, exponent, 20 stored significand bits

template <class V>
WYQ_SIMD_INLINE void haLanesInline(V x, V y, V& re, V& im) {
  using Q = QOf<V>;
  // e^x = 2^M (E_hi + E_lo), E_hi of 26 bits.
  const V w = x * 0x1.71547652b82fep+6 + kRS;
  const Q N32 = as<Q>(w) & 0xFFFFFFFFu;
  const V n = w - kRS;
  const Q j = N32 & 63u;
  const V r = (x - n * 0x1.62e42fefa0000p-7) - n * 0x1.cf79abc9e3b3ap-46;
  const V p = r + (((((0x1.6c16a1c2a3ffdp-10 * r + 0x1.111123aaf20d3p-7) * r + 0x1.5555555558fccp-5) * r +
                     0x1.55555555548f8p-3) * r + 0.5) * r) * r;
  V Thi, Trel;
  pairFields(kExpm1Rare, j, Thi, Trel);
  const V u = (Trel + p) * Thi;
  const V s = Thi + u;
  const V Ehi = maskBits(s, kHi26);
  const V Elo = (u - (s - Thi)) + (s - Ehi);
  // 2^M from the low 32 bits of w shifted logically: the mask makes the field agree with floor(N/64) + 1023.
  const V twoM = as<V>((((N32 >> 6) + 1023u) & 0x7FFu) << 52);

  // y = N2 pi/32 + rh + rl, pi/32 in three parts.
  const V w2 = y * 0x1.45f306dc9c883p+3 + kRS;
  const Q N2 = as<Q>(w2);
  const V t = w2 - kRS;
  const V r1 = y - 0x1.921fb544p-4 * t;
  const V rh = r1 - 0x1.0b4611a6p-38 * t;
  const V rl = ((r1 - rh) - 0x1.0b4611a6p-38 * t) - t * 0x1.3198a2e037073p-73;
  const V u2 = rh * rh;
  const V qc = u2 * (((0x1.a01a01a01a01ap-16 * u2 + -0x1.6c16c16c16c17p-10) * u2 + 0x1.5555555555555p-5) * u2 - 0.5);
  const V qs =
      ((((0x1.71de3a556c734p-19 * u2 + -0x1.a01a01a01a01ap-13) * u2 + 0x1.1111111111111p-7) * u2 +
        -0x1.5555555555555p-3) * u2) * rh;

  // Cosine from the row k = N2 + 16 of kSinCos32 {C_lo, S_hi, S_lo, C_hi}.
  const Q kc = (N2 + 16u) & 63u;
  V f[4];
  rowsOf4(kSinCos32, kc, f);
  V Clo = f[0], Shi = f[1], Slo = f[2], Chi = f[3];
  V Cf = Clo + Chi;
  V a = Chi * rh;
  V t1 = Shi + a;
  V b = Clo * rh;
  const V tc = t1 + b;
  V e1 = b + (t1 - tc);
  V e2 = a + (Shi - t1);
  const V smallC = qc * Shi + (qs * Cf + (e1 + ((Slo + rl * (Cf - rh * Shi)) + e2)));
  const V Ch = tc + smallC;
  const V Chh = maskBits(Ch, kHi26);
  const V Chl = (smallC - (Ch - tc)) + (Ch - Chh);

  // Sine from the row N2, its small terms accumulated with the opposite sign and scaled by 2^100 so that
  // the double-double stays normal for tiny y.
  const Q ks = N2 & 63u;
  rowsOf4(kSinCos32, ks, f);
  Clo = f[0], Shi = f[1], Slo = f[2], Chi = f[3];
  Cf = Clo + Chi;
  V m = (rh * Shi - Cf) * rl - Slo;
  a = Chi * rh;
  t1 = Shi + a;
  e2 = a + (Shi - t1);
  m = m - e2;
  b = Clo * rh;
  const V ts = t1 + b;
  e1 = b + (t1 - ts);
  m = m - e1;
  m = m - Cf * qs;
  m = m - Shi * qc;
  const V sm = m * -0x1p100;
  const V tt = ts * 0x1p100;
  const V Sh = sm + tt;
  const V Shh = maskBits(Sh, kHi26);
  const V Shl = (sm - (Sh - tt)) - (Shh - Sh);

  re = (Ehi * Chh + (Ehi * Chl + (Chh * Elo + Chl * Elo))) * twoM;
  const V P = Ehi * Shh;  // exact: 26 by 26 bits
  const V L = Ehi * Shl + (Shh * Elo + Elo * Shl);
  const V P21 = maskBits(P, kHi21);
  const V g = twoM * 0x1p-100;
  im = P21 * g + g * (L - (P21 - P));
  // y = +-0: the sums above can lose the sign of the zero; e^x y is y itself.
  im = select(y == 0.0, y, im);
}

// In 32-byte builds the HA formula is inlined into its loops. In 16-byte builds a group is two registers,
// and inlined twice the formula runs out of registers: there it stays a call.
template <class V>
__attribute__((noinline)) void haLanesCall(V x, V y, V& re, V& im) {
  haLanesInline(x, y, re, im);
}
template <class V>
WYQ_SIMD_INLINE void haLanes(V x, V y, V& re, V& im) {
  if constexpr (kFloatBytes == 32) haLanesInline(x, y, re, im);
  else haLanesCall(x, y, re, im);
}

// ---- the kernels -----------------------------------------------------------------------------------------

template <bool High>
struct ZExp {
  using T = Wyq64fc;
  using V = VD;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = 4 < kN ? kN : 4;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr T kFiller = {0.5, 0.5};
  static uint32_t computeMasked(const T* a, const T*, T* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      V x, y, re, im;
      deinterleave(&a[g * kN].re, x, y);
      if (High) {
        const auto fast = (absBits(x) < 512.0) & (absBits(y) < 512.0);  // a NaN fails
        haLanes(select(absBits(x) < 512.0, x, V{}), select(absBits(y) < 512.0, y, V{}), re, im);
        m |= signBits(~fast) << (g * kN);
      } else {
        const LaLanes<V> o = laLanes(x, y);
        re = o.re, im = o.im;
        m |= signBits(o.fix) << (g * kN);
      }
      interleaveStore(&out[g * kN].re, re, im);
    }
    return m;
  }

  // Whole groups with no lane for rare() are computed in registers and stored straight to the destination
  // with the lane formulas of computeMasked (HA's range selects keep every lane as it is there); the
  // buffered path's block copy reads back in 16-byte pieces what was just stored in 32, which cannot be
  // forwarded. HA tests its inputs before computing; LA's test is the formula's own mask.
  static constexpr bool kDirect = true;
  WYQ_SIMD_INLINE static bool computeDirect(const T* a, const T*, T* d) {
    V x[kBlock / kN], y[kBlock / kN], re[kBlock / kN], im[kBlock / kN];
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) deinterleave(&a[g * kN].re, x[g], y[g]);
    if (High) {
      for (int g = 0; g < kBlock / kN; ++g) m |= signBits(~((absBits(x[g]) < 512.0) & (absBits(y[g]) < 512.0)));
      if (m) return false;
      for (int g = 0; g < kBlock / kN; ++g) haLanes(x[g], y[g], re[g], im[g]);
    } else {
      for (int g = 0; g < kBlock / kN; ++g) {
        const LaLanes<V> o = laLanes(x[g], y[g]);
        re[g] = o.re, im[g] = o.im;
        m |= signBits(o.fix);
      }
      if (m) return false;
    }
    for (int g = 0; g < kBlock / kN; ++g) interleaveStore(&d[g * kN].re, re[g], im[g]);
    return true;
  }
  static int32_t rare(const T* a, const T*, T* slot) {
    if (High) {
      const cs::Cd r = cs::cexp({a->re, a->im});
      *slot = T{r.re, r.im};
      const bool armed = cs::isFiniteNonZero(a->re) && cs::isFiniteNonZero(a->im);
      return armed && (cs::isInf(r.re) || cs::isInf(r.im)) ? static_cast<int32_t>(WarnOverflow) : 0;
    }
    const double in[2] = {a->re, a->im};
    double o[2] = {slot->re, slot->im};
    const int32_t code = cexp::zexpRare(in, o);
    *slot = T{o[0], o[1]};
    return code;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_zExp_R4LAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::ZExp<false>, vm::EnvStandard>(k, "Exp 64fc LA", s, d, n);
}
StatusCode own_wyqs_zExp_R2HAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::ZExp<true>, vm::EnvX87ExtendedMasksOnly>(k, "Exp 64fc HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(zExp)
