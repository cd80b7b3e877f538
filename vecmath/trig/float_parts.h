// Pieces of the float trigonometric kernels that several of them share.
//
// UOf, xorU: the unsigned lanes of a float vector and an XOR of sign or other bits into its lanes.
// rowsOf4F: four consecutive floats per lane, one 16-byte load per lane and a transpose in place of four
// gathers (the gather instruction is slow on some processors, the 16-byte builds gather lane by lane).
// sectorsF: reducePio128f's reduction, the same operations, with each lane's three words of 1/pi loaded whole.
// sectorValueF: the value at k pi/128 + r_hi + r_lo (k taken mod 256) of a row of kSinSector128 {deriv_lo,
// value_hi, value_lo, deriv_hi}: the leading sum value + deriv r_hi carried in two two-sums, then the
// degree-3 and degree-4 series of sin r - r and cos r - 1 weighted by the row.
// sectorSinCosF: the large-argument sine or cosine of the signed x (the float sine and cosine kernels and
// the complex exponential's large lanes, which take the same bits).
// sinCosFloatFast: the sine-cosine pair of |x| <= 10000 from one reduction by pi/2 (High: the remainder and
// both polynomials in double, rounded once to float), swapped and signed by the quadrant.
// sinCosFloatCore, sinCosFloatLarge: the pair from the double cores, as the element fallback gives it.
#ifndef WYQ_VECMATH_TRIG_FLOAT_PARTS_H
#define WYQ_VECMATH_TRIG_FLOAT_PARTS_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {

// Bit operations on float lanes.
template <class V>
using UOf = simd::Vec<uint32_t, sizeof(V)>;
template <class V>
inline V xorU(V a, UOf<V> b) {
  return reinterpret_cast<V>(reinterpret_cast<UOf<V>>(a) ^ b);
}

// f[n][m] holds, in lane j, the float at base + at[j] + off[n] + m (m < 4), the lane offsets taken out of
// the register once; every lane's floats must be readable.
template <int N, class V>
WYQ_SIMD_INLINE void rowsOf4FAt(const float* base, simd::Vec<uint32_t, sizeof(V)> at, const int (&off)[N],
                                V (&f)[N][4]) {
  constexpr int kN = simd::Lanes<V>::kN;
  static_assert(kN == 4 || kN == 8, "16- or 32-byte float registers");
  alignas(32) uint32_t o[kN];
  simd::store(o, at);
  for (int n = 0; n < N; ++n) {
    // R[i]: the rows of lanes i and (with 8 lanes) i + 4, one per 128-bit half; the in-half transpose
    // then puts entry m of lanes 0-3 in the low half and of lanes 4-7 in the high half, which is lane order.
    const float* b = base + off[n];
    V R[4];
    for (int i = 0; i < 4; ++i) R[i] = simd::loadHalves<V>(b + o[i], b + o[kN == 8 ? i + 4 : i]);
    if constexpr (kN == 8) {
      const V t0 = __builtin_shufflevector(R[0], R[1], 0, 8, 1, 9, 4, 12, 5, 13);
      const V t1 = __builtin_shufflevector(R[0], R[1], 2, 10, 3, 11, 6, 14, 7, 15);
      const V t2 = __builtin_shufflevector(R[2], R[3], 0, 8, 1, 9, 4, 12, 5, 13);
      const V t3 = __builtin_shufflevector(R[2], R[3], 2, 10, 3, 11, 6, 14, 7, 15);
      f[n][0] = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
      f[n][1] = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
      f[n][2] = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
      f[n][3] = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    } else {
      const V t0 = __builtin_shufflevector(R[0], R[1], 0, 4, 1, 5);
      const V t1 = __builtin_shufflevector(R[0], R[1], 2, 6, 3, 7);
      const V t2 = __builtin_shufflevector(R[2], R[3], 0, 4, 1, 5);
      const V t3 = __builtin_shufflevector(R[2], R[3], 2, 6, 3, 7);
      f[n][0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
      f[n][1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
      f[n][2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
      f[n][3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
  }
}
// The same on the registers of a pack.
template <int N, class V, int K>
WYQ_SIMD_INLINE void rowsOf4FAt(const float* base, const simd::Pack<simd::Vec<uint32_t, sizeof(V)>, K>& at,
                                const int (&off)[N], simd::Pack<V, K> (&f)[N][4]) {
  for (int k = 0; k < K; ++k) {
    V r[N][4];
    rowsOf4FAt(base, at.v[k], off, r);
    for (int n = 0; n < N; ++n)
      for (int m = 0; m < 4; ++m) f[n][m].v[k] = r[n][m];
  }
}
// One run of four: f[m] holds, in lane j, the float at base + at[j] + m.
template <class U, class P>
WYQ_SIMD_INLINE void rowsOf4F(const float* base, const U& at, P (&f)[4]) {
  P g[1][4];
  rowsOf4FAt(base, at, {0}, g);
  for (int m = 0; m < 4; ++m) f[m] = g[0][m];
}

// xorU on packs.
template <class V, int K>
WYQ_SIMD_INLINE simd::Pack<V, K> xorU(const simd::Pack<V, K>& a, const simd::Pack<UOf<V>, K>& b) {
  return simd::as<V>(simd::as<UOf<V>>(a) ^ b);
}

// The sectors of a pack: k, hi and lo of its registers.
template <class V, int K>
struct SectorsPackF {
  simd::Pack<UOf<V>, K> k;  // 0..255
  simd::Pack<V, K> hi, lo;
};

// reducePio128f(x, s) bit for bit, register by register. Each lane's row of three words is read as the
// four words from the one before it; rows 0 to 57 are all zero, so exponent 0 reading row 1 instead keeps
// every read in the table.
template <class V, int K>
WYQ_SIMD_INLINE SectorsPackF<V, K> sectorsF(const simd::Pack<V, K>& x, const simd::Pack<UOf<V>, K>& s) {
  using simd::as;
  using U = UOf<V>;
  using P = simd::Pack<V, K>;
  using PU = simd::Pack<U, K>;
  const PU b = as<U>(x);
  const PU e = (b >> 23) & 0xFFu;
  const PU m = (b & 0x7FFFFFu) + 0x800000u;
  const PU e1 = e - as<U>(e == 0u);  // 1 for exponent 0 (a true comparison is all ones)
  P w[4];
  rowsOf4F(reinterpret_cast<const float*>(kInvPiRowsF), e1 * 3u - 1u, w);
  // The product register by register (its many digits would not stay in registers for a whole pack).
  PU H, L;
  for (int j = 0; j < K; ++j) {
    const U w0 = reinterpret_cast<U>(w[1].v[j]), w1 = reinterpret_cast<U>(w[2].v[j]),
            w2 = reinterpret_cast<U>(w[3].v[j]);
    const U d5 = w0 >> 16, d4 = w0 & 0xFFFFu, d3 = w1 >> 16, d2 = w1 & 0xFFFFu, d1 = w2 >> 16, d0 = w2 & 0xFFFFu;
    const U m1 = m.v[j] >> 16, m0 = m.v[j] & 0xFFFFu;
    // Integer sums below 2^26, exact in any order: each column's terms are added before the carry arrives.
    const U S0 = (((m1 * d0) >> 16) + ((m0 * d1) >> 16)) + (m1 * d1 + ((m0 * d2) & 0xFFFFu));
    const U S1 = (S0 >> 16) + (((m0 * d3) & 0xFFFFu) + m1 * d2 + ((m0 * d2) >> 16));
    const U S2 = (S1 >> 16) + (((m0 * d4) & 0xFFFFu) + m1 * d3 + ((m0 * d3) >> 16));
    const U S3 = (S2 >> 16) + (((m0 * d5) & 0xFFFFu) + m1 * d4 + ((m0 * d4) >> 16));
    H.v[j] = (S3 << 16) + (S2 & 0xFFFFu);
    L.v[j] = (S1 << 16) + (S0 & 0xFFFFu);
  }
  SectorsPackF<V, K> out;
  sectorOfProductF<V>(x, s, H, L, out.k, out.hi, out.lo);
  return out;
}
// One register.
template <class V, simd::IfRegister<V> = 0>
WYQ_SIMD_INLINE SectorsF<V> sectorsF(V x, UOf<V> s) {
  const SectorsPackF<V, 1> q = sectorsF(simd::Pack<V, 1>{{x}}, simd::Pack<UOf<V>, 1>{{s}});
  SectorsF<V> out;
  out.k = q.k.v[0], out.hi = q.hi.v[0], out.lo = q.lo.v[0];
  return out;
}

template <class V, int K>
WYQ_SIMD_INLINE simd::Pack<V, K> sectorValueF(const uint32_t (*table)[4], const simd::Pack<UOf<V>, K>& k,
                                     const simd::Pack<V, K>& rhP, const simd::Pack<V, K>& rlP) {
  // Register by register: a whole pack's rows and partial sums would not stay in registers.
  simd::Pack<V, K> y;
  for (int j = 0; j < K; ++j) {
    V row[4];
    rowsOf4F(reinterpret_cast<const float*>(table), (k.v[j] & 255u) * 4u, row);
    const V rh = rhP.v[j], rl = rlP.v[j];
    const V dlo = row[0], vhi = row[1], vlo = row[2], dhi = row[3];
    const V u1 = rh * dhi;
    const V s1 = vhi + u1;
    const V err1 = u1 + (vhi - s1);
    const V u2 = rh * dlo;
    const V s2 = s1 + u2;
    const V err2 = u2 + (s1 - s2);
    const V z = rh * rh;
    const V sp = ((0x1.1110b8p-7f * z + -0x1.555556p-3f) * z) * rh;
    const V cp = z * (0x1.5554f8p-5f * z + -0.5f);
    const V b = dlo + dhi;
    const V c = b - rh * vhi;
    y.v[j] = s2 + (((vlo + rl * c) + vhi * cp) + ((err1 + err2) + sp * c));
  }
  return y;
}
// One register.
template <class V, simd::IfRegister<V> = 0>
WYQ_SIMD_INLINE V sectorValueF(const uint32_t (*table)[4], UOf<V> k, V rh, V rl) {
  using P = simd::Pack<V, 1>;
  return sectorValueF(table, simd::Pack<UOf<V>, 1>{{k}}, P{{rh}}, P{{rl}}).v[0];
}

// The sine or cosine of the signed x from its sectors, register by register.
template <bool Cos, class V, int K>
WYQ_SIMD_INLINE simd::Pack<V, K> sectorSinCosF(const simd::Pack<V, K>& x) {
  const SectorsPackF<V, K> q = sectorsF(x, simd::as<UOf<V>>(x) & 0x80000000u);
  // The cosine at k pi/128 is the sine a quarter turn (64 rows) on.
  return sectorValueF(kSinSector128, Cos ? q.k + 64u : q.k, q.hi, q.lo);
}

// The masked-loop kernel (runMasked) of a float formula whose registers take one of two paths by their
// lanes, run two registers side by side: each step of the formula is issued for both before the next, so
// the long dependent chains of the two overlap (one register's chain is longer than the processor's
// window can cover alone). F:
//   static constexpr float kFiller;
//   template <class P> static P fast(const P& x), large(const P& x);   on packs of one or two registers
//   template <class V> static Mask small(V x);     lanes that take fast (every other lane, NaNs too, large)
//   template <class V> static Mask special(V x);   lanes for the rare-lane routine, from the input alone,
//                                                  all of them big lanes
//   static int32_t rare(const float* x, float* slot);
// A group without big lanes computes fast alone, one of big lanes only large alone, one whose every
// register holds a big lane both on the whole pack, any other register by register (a register of big
// lanes only computing large alone, one without any fast alone, a mixed one both); each lane takes its
// own formula's value, so the bits do not depend on the grouping. Extra lanes of a formula raise flags
// the frame clears on exit (all but precision, which the large lanes raise anyway). Direct runs test a
// group's inputs first; a group holding a special lane goes through the buffer.
// F::kHalves (optional): F also has start(x) and finish(state, x), finish(start(x), x) being fast(x) on packs
// of R registers; TwinLaneKernel<F, R, true> then runs groups without big lanes pipelined (pipelineGroups;
// finish reads x again rather than holding it), which reads a group before the one before it is stored:
// only for a destination that is the source or apart from it.
template <class F, class = void>
struct HalvesOf {
  static constexpr bool kOn = false;
};
template <class F>
struct HalvesOf<F, std::void_t<decltype(F::kHalves)>> {
  static constexpr bool kOn = F::kHalves;
};

// Whether no lane of kernel K's group of R registers at a takes the large path (K::bigOf of each
// register): the test of K's pipelined runs, made on the inputs before the group is computed.
template <class K, int R>
WYQ_SIMD_INLINE bool noBigLane(const float* a) {
  typename K::PR x;
  simd::loadPack(a, x);
  uint32_t any = 0;
  for (int r = 0; r < R; ++r) any |= K::bigOf(x.v[r]);
  return any == 0;
}

template <class F, int R = 2, bool Piped = false>
struct TwinLaneKernel {
  using T = float;
  using V = simd::VF;
  using P1 = simd::Pack<V, 1>;
  using PR = simd::Pack<V, R>;
  static constexpr int kN = simd::Lanes<V>::kN;
  static constexpr int kBlock = R * kN;
  static_assert(kBlock <= 32, "lane masks are 32-bit");
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = F::kFiller;
  static constexpr bool kDirect = true;
  // The big lanes' bits: those outside F::small (the mask compared as it is, its complement in bits).
  WYQ_SIMD_INLINE static uint32_t bigOf(V x) { return simd::signBits(F::small(x)) ^ simd::allLanes(kN); }
  WYQ_SIMD_INLINE static V one(V x, uint32_t big) {
    const P1 p{{x}};
    if (big == simd::allLanes(kN)) return F::large(p).v[0];
    const V y = F::fast(p).v[0];
    return big ? simd::select(F::small(x), y, F::large(p).v[0]) : y;
  }
  // The group's values and whether any lane is big (without big lanes no lane is special).
  WYQ_SIMD_INLINE static PR group(const PR& x, bool& anyBig) {
    uint32_t any = 0, all = simd::allLanes(kN), each = 1, b[R];
    for (int r = 0; r < R; ++r) b[r] = bigOf(x.v[r]), any |= b[r], all &= b[r], each &= b[r] != 0;
    anyBig = any != 0;
    if (any == 0) return F::fast(x);
    if (all == simd::allLanes(kN)) return F::large(x);
    // Every register holding a big lane: both formulas on the whole pack (side by side, as a pack runs
    // them), each lane taking its own.
    PR y;
    if (each) {
      const PR f = F::fast(x), l = F::large(x);
      for (int r = 0; r < R; ++r) y.v[r] = simd::select(F::small(x.v[r]), f.v[r], l.v[r]);
      return y;
    }
    for (int r = 0; r < R; ++r) y.v[r] = one(x.v[r], b[r]);
    return y;
  }
  WYQ_SIMD_INLINE static uint32_t specialOf(const PR& x) {
    uint32_t m = 0;
    for (int r = 0; r < R; ++r) m |= simd::signBits(F::special(x.v[r])) << (r * kN);
    return m;
  }
  static uint32_t computeMasked(const float* a, const float*, float* out) {
    PR x;
    simd::loadPack(a, x);
    bool anyBig;
    simd::storePack(out, group(x, anyBig));
    return anyBig ? specialOf(x) : 0u;
  }
  static int32_t rare(const float* a, const float*, float* slot) { return F::rare(a, slot); }
  WYQ_SIMD_INLINE static bool computeDirect(const float* a, const float*, float* d) {
    PR x;
    simd::loadPack(a, x);
    uint32_t any = 0;
    for (int r = 0; r < R; ++r) any |= bigOf(x.v[r]);
    if (any && specialOf(x)) return false;
    bool anyBig;
    simd::storePack(d, group(x, anyBig));
    return true;
  }
  static constexpr bool kPipelined = Piped && HalvesOf<F>::kOn;
  // Groups without big lanes pipelined, a group with any through computeDirect, until one holds a special
  // lane (or fewer than a group are left).
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const float* a, float* d, int64_t i, int64_t len) {
    return pipelineRunsBetween<kBlock>(
        i, len, [a](int64_t at) __attribute__((always_inline)) { return noBigLane<TwinLaneKernel, R>(a + at); },
        [a](int64_t at) __attribute__((always_inline)) {
          PR x;
          simd::loadPack(a + at, x);
          return F::start(x);
        },
        [a, d](const auto& s, int64_t at) __attribute__((always_inline)) {
          PR x;
          simd::loadPack(a + at, x);
          simd::storePack(d + at, F::finish(s, x));
        },
        [a, d](int64_t at) __attribute__((always_inline)) { return computeDirect(a + at, nullptr, d + at); });
  }
};

// A whole one-source entry over TwinLaneKernel<F, R>. A destination that overlaps the source without
// being it keeps groups of 8 lanes, the grouping it has always had: each group is read whole before it is
// written, so what a group stores over later inputs depends on the group's width.
template <class F, int R, class Env = EnvStandard>
inline StatusCode runTwinUnary(const ErrorSink& sink, const char* name, const float* s, float* d, int32_t len) {
  constexpr int kN = simd::Lanes<simd::VF>::kN;
  const uintptr_t sb = reinterpret_cast<uintptr_t>(s), db = reinterpret_cast<uintptr_t>(d);
  const uintptr_t bytes = len > 0 ? static_cast<uintptr_t>(len) * sizeof(float) : 0;
  if (db != sb && db < sb + bytes && sb < db + bytes)
    return runMaskedUnary<TwinLaneKernel<F, 8 < kN ? 1 : 8 / kN>, Env>(sink, name, s, d, len);
  return runMaskedUnary<TwinLaneKernel<F, R, true>, Env>(sink, name, s, d, len);
}

template <bool High, class V, int K>
WYQ_SIMD_INLINE void sinCosFloatFast(const simd::Pack<V, K>& x, simd::Pack<V, K>& sine, simd::Pack<V, K>& cosine) {
  using namespace simd;
  using U = Vec<uint32_t, sizeof(V)>;
  using P = Pack<V, K>;
  using PU = Pack<U, K>;
  const P t = x * 0x1.45f306p-1f + 0x1.8p23f;
  const P k = t - 0x1.8p23f;
  // The quadrant q = t's low bits: bit 1 (of q less its bit 0) gives the sine's sign, bit 1 of q + bit 0
  // the cosine's, which is the sine's flipped for odd q.
  const PU odd = as<U>(t) << 31;
  const PU sinSign = (as<U>(t) << 30) & 0x80000000u, cosSign = sinSign ^ odd;
  P s, c;
  if (High) {
    using W = Pack<Vec<double, sizeof(V)>, 2 * K>;
    const W xx = widen(x), kk = widen(k);
    const W r = (kk * -0x1.921fb54440000p+0 + xx) - kk * 0x1.68c234c4c6629p-39;
    const W r2 = r * r;
    s = narrow(r * (((-0x1.9943e0fbea90ap-13 * r2 + 0x1.11073afce563fp-7) * r2 + -0x1.55554527af340p-3) * r2 + 1.0));
    c = narrow((((0x1.99eb9c49f772ep-16 * r2 + -0x1.6c0c33a81bd97p-10) * r2 + 0x1.55554a115b568p-5) * r2 - 0.5) * r2 +
               1.0);
  } else {
    const P r = (((x - k * 0x1.92p+0f) - k * 0x1.fb4p-12f) - k * 0x1.444p-24f) - k * 0x1.68c234p-39f;
    const P r2 = r * r;
    s = r * (((-0x1.9943e0p-13f * r2 + 0x1.11073ap-7f) * r2 + -0x1.555546p-3f) * r2 + 1.0f);
    c = (((0x1.99eb9cp-16f * r2 + -0x1.6c0c34p-10f) * r2 + 0x1.55554ap-5f) * r2 - 0.5f) * r2 + 1.0f;
  }
  const auto swap = as<typename Lanes<V>::Mask>(odd == 0x80000000u);
  sine = as<V>(as<U>(select(swap, c, s)) ^ sinSign);
  cosine = as<V>(as<U>(select(swap, s, c)) ^ cosSign);
}
// One register.
template <bool High, class V, simd::IfRegister<V> = 0>
WYQ_SIMD_INLINE void sinCosFloatFast(V x, V& sine, V& cosine) {
  simd::Pack<V, 1> s, c;
  sinCosFloatFast<High>(simd::Pack<V, 1>{{x}}, s, c);
  sine = s.v[0], cosine = c.v[0];
}

// The double cores' sine-cosine pair rounded to float for lanes with |x| below 2^30 (zeros included; the
// others carry garbage): bit for bit the element fallback's pair.
template <class V>
inline void sinCosFloatCore(V x, V& sine, V& cosine) {
  using W = simd::Vec<double, sizeof(V)>;
  W xl, xh, sl, cl, sh, ch;
  simd::widen(x, xl, xh);
  core::dSinCosV(xl, sl, cl);
  core::dSinCosV(xh, sh, ch);
  const auto zero = x == V{};
  sine = simd::select(zero, x, simd::narrow(sl, sh));
  cosine = simd::select(zero, simd::splat<V>(1.0f), simd::narrow(cl, ch));
}
// The same pair in place of the lanes big of sine and cosine.
template <class V, class M>
inline void sinCosFloatLarge(V x, M big, V& sine, V& cosine) {
  V s, c;
  sinCosFloatCore(x, s, c);
  sine = simd::select(big, s, sine);
  cosine = simd::select(big, c, cosine);
}

}  // namespace vm
WYQ_NS_END

#endif
