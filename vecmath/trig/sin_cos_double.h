// The vector formulas of the double sine and cosine kernels, shared by the one- and two-result kernels.
//
// Constants are the bit patterns they are defined by; every operation is rounded on its own in the
// order written (the last bit of a result depends on it).
#ifndef WYQ_VECMATH_TRIG_SIN_COS_DOUBLE_H
#define WYQ_VECMATH_TRIG_SIN_COS_DOUBLE_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {

constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kInvPi = 0x1.45f306dc9c883p-2;
constexpr double kShift52 = 0x1.8p52;

template <class V>
using QOf = simd::Vec<uint64_t, sizeof(V)>;
template <class V>
inline V xorBits(V a, QOf<V> b) {
  return reinterpret_cast<V>(reinterpret_cast<QOf<V>>(a) ^ b);
}
template <class V>
inline QOf<V> signOf(V x) {
  return reinterpret_cast<QOf<V>>(x) & 0x8000000000000000u;
}
// The same on packs of registers (the pipelined runs), and for either: the lanes' bits, c in every lane.
template <class V, int K>
WYQ_SIMD_INLINE simd::Pack<QOf<V>, K> signOf(const simd::Pack<V, K>& x) {
  simd::Pack<QOf<V>, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = signOf(x.v[k]);
  return r;
}
template <class V, int K>
WYQ_SIMD_INLINE simd::Pack<V, K> xorBits(const simd::Pack<V, K>& a, const simd::Pack<QOf<V>, K>& b) {
  simd::Pack<V, K> r;
  for (int k = 0; k < K; ++k) r.v[k] = xorBits(a.v[k], b.v[k]);
  return r;
}
template <class V>
WYQ_SIMD_INLINE QOf<V> lanesBits(V x) {
  return reinterpret_cast<QOf<V>>(x);
}
template <class V, int K>
WYQ_SIMD_INLINE simd::Pack<QOf<V>, K> lanesBits(const simd::Pack<V, K>& x) {
  return simd::as<QOf<V>>(x);
}
template <class V>
WYQ_SIMD_INLINE V everyLane(double c) {
  if constexpr (simd::kIsPack<V>) return simd::splatPack<V>(c);
  else return simd::splat<V>(c);
}
// ---- HA: multiples of pi/64 and the 128-row table ------------------------------------------------------------

// The reduction of a = |x| (or x itself for the cosine kernel, whose k may be negative and wraps) to
// a_j + t + c, a_j = j pi/64, and the two series without their row factors.
template <class V>
struct HaTerms {
  QOf<V> j, sign;
  V t, c, pS, pC;
  // sin(a_{j+offset} + t + c), its sign bit XORed with that of x when Signed.
  template <bool Signed>
  V value(uint64_t offset) const {
    const QOf<V> row = (j + offset) & 127u;
    V f[4];
    rowsOf4(kSinCos64, row, f);
    const V D = f[0], Shi = f[1], Slo = f[2], W = f[3];
    const V Cj = D + W;
    const V ps = pS * Cj;
    const V pc = pC * Shi;
    const V cterm = (Cj - Shi * t) * c + Slo;
    const V v = Shi + W * t;
    const V Rs = D * t + v;
    const V ev = (Shi - v) + W * t;
    const V ers = (v - Rs) + D * t;
    const V r = ((((ev + cterm) + ers) + ps) + pc) + Rs;
    return Signed ? xorBits(r, sign) : r;
  }
  // value<true>(0) in lane 0 and value<false>(32) in lane 1 of one register, for a splatted x: the sine
  // and cosine of one argument at the instruction count of one of them. The operations are value()'s,
  // lane by lane, each lane on its own row, so each lane has value()'s bits. (value() itself is left as it
  // is: written through a shared form, the kernels that use it compiled to other code.)
  V sinLoCosHi() const {
    const QOf<V> row = (j + QOf<V>{0u, 32u}) & 127u;
    V f[4];
    rowsOf4(kSinCos64, row, f);
    const V D = f[0], Shi = f[1], Slo = f[2], W = f[3];
    const V Cj = D + W;
    const V ps = pS * Cj;
    const V pc = pC * Shi;
    const V cterm = (Cj - Shi * t) * c + Slo;
    const V v = Shi + W * t;
    const V Rs = D * t + v;
    const V ev = (Shi - v) + W * t;
    const V ers = (v - Rs) + D * t;
    const V r = ((((ev + cterm) + ers) + ps) + pc) + Rs;
    return xorBits(r, sign & QOf<V>{~0ull, 0u});
  }
};
template <bool Abs, class V>
inline HaTerms<V> haTerms(V x) {
  using simd::doubleOf;
  constexpr double Q1 = 0x1.921fb54400000p-5, Q2 = 0x1.0b4611a600000p-39,
                   Q3 = 0x1.3198a2e037073p-74;
  constexpr double S1 = (-0x1.5555555555555p-3), S2 = 0x1.1111111111111p-7,
                   S3 = (-0x1.a01a01a01a01ap-13);
  constexpr double C1 = -0.5, C2 = 0x1.5555555555555p-5, C3 = (-0x1.6c16c16c16c17p-10);
  HaTerms<V> h;
  const V a = Abs ? simd::absBits(x) : x;
  h.sign = signOf(x);
  const V s = a * 0x1.45f306dc9c883p+4 + kShift52;  // 64/pi
  h.j = reinterpret_cast<QOf<V>>(s) & 127u;
  const V kd = s - kShift52;
  const V u = a - kd * Q1;
  h.t = u - kd * Q2;
  h.c = ((u - h.t) - kd * Q2) - kd * Q3;
  const V z = h.t * h.t;
  h.pS = (((S3 * z + S2) * z + S1) * z) * h.t;
  h.pC = ((C3 * z + C2) * z + C1) * z;
  return h;
}

// ---- LA and EP: the nearest multiple of pi -----------------------------------------------------------------

// LA polynomial sets: sine, cosine, sine-cosine kernels.
enum class LaSet { Sin, Cos, SinCos };
template <LaSet S, class V>
inline V laPoly(V z) {
  using simd::doubleOf;
  constexpr uint64_t c[3][7] = {
      {0xBFC55555555554A8u, 0x3F8111111110A573u, 0xBF2A01A019A659DDu, 0x3EC71DE3806ADD1Au, 0xBE5AE6355AAA4A53u,
       0x3DE60E6BEE01D83Eu, 0xBD69F1517E9F65F0u},
      {0xBFC55555555554A7u, 0x3F8111111110A4A8u, 0xBF2A01A019A5B87Bu, 0x3EC71DE38030FEA0u, 0xBE5AE63546002231u,
       0x3DE60E6857A2F220u, 0xBD69F0D60811AAC8u},
      {0xBFC55555555554A7u, 0x3F8111111110A4A6u, 0xBF2A01A019A5B86Du, 0x3EC71DE38030FEA0u, 0xBE5AE63546002231u,
       0x3DE60E6857A2F220u, 0xBD69F0D60811AAC8u}};
  constexpr int s = static_cast<int>(S);
  V p = doubleOf(c[s][6]) * z + doubleOf(c[s][5]);
  p = p * z + doubleOf(c[s][4]);
  p = p * z + doubleOf(c[s][3]);
  p = p * z + doubleOf(c[s][2]);
  p = p * z + doubleOf(c[s][1]);
  return p * z + doubleOf(c[s][0]);
}
// EP: E1 + z (E2 + z (E3 + z E4)).
template <class V>
inline V epPoly(V z) {
  using simd::doubleOf;
  const V p = (0x1.5d4567512bbd5p-19 * z + (-0x1.9f67d9395d587p-13)) * z + 0x1.110ea968a0185p-7;
  return p * z + (-0x1.55554ad3eaf1fp-3);
}

constexpr double kPi1 = 0x1.921fb40000000p+1, kPi2 = 0x1.4442d00000000p-23;
constexpr double kPi3LA = 0x1.8469880000000p-47, kPi4LA = 0x1.8cc51701b839ap-71;
constexpr double kPi3EP = 0x1.8469898cc5170p-47;

// The fast value of the sine (Cos false) or cosine kernel at LA or EP.
template <bool Cos, bool EP, class V>
inline V piTerms(V x) {
  const V a = simd::absBits(x);
  if (!Cos) {
    const V s = a * kInvPi + kShift52;
    const V n = s - kShift52;
    V r = ((a - n * kPi1) - n * kPi2) - n * (EP ? kPi3EP : kPi3LA);
    if (!EP) r = r - n * kPi4LA;
    const V rp = xorBits(r, reinterpret_cast<QOf<V>>(s) << 63);
    const V z = r * r;
    const V y = EP ? rp + rp * (epPoly(z) * z) : rp + (z * laPoly<LaSet::Sin>(z)) * rp;
    return xorBits(y, signOf(x));
  }
  const V d = kHalfPi - a;
  const V s = d * kInvPi + kShift52;
  const V n = s - kShift52;
  const V h = 0.5 - n;
  V r = ((h * kPi1 - a) + h * kPi2) + h * (EP ? kPi3EP : kPi3LA);
  if (!EP) r = r + h * kPi4LA;
  const V rp = xorBits(r, reinterpret_cast<QOf<V>>(s) << 63);
  const V z = r * r;
  const V y = EP ? rp + (z * rp) * epPoly(z) : rp + laPoly<LaSet::Cos>(z) * (z * rp);
  return simd::select(d == kHalfPi, simd::splat<V>(1.0), y);
}

// The sine and cosine pair of the LA (EP false) and EP kernels for |x| up to 2^23: the nearest multiple n
// of pi for the sine and the nearest odd multiple of pi/2 for the cosine (n + 1/2 or n - 1/2 by the side of
// the sine's first remainder), in four parts (LA) or three (EP). The cosine is 1.0 exactly at +-0.
//
// In two halves for the pipelined runs (on registers or packs): the two reductions, then the polynomials
// and signs; piSinCos is the one after the other.
template <class V>
struct PiSinCosHalfway {
  V x, sh, r2, rs, rc;
};
template <bool EP, class V>
WYQ_SIMD_INLINE PiSinCosHalfway<V> piSinCosStart(V x) {
  using simd::select;
  PiSinCosHalfway<V> h;
  h.x = x;
  const V a = simd::absBits(x);
  h.sh = a * kInvPi + kShift52;
  const V n = h.sh - kShift52;
  const V pi3 = everyLane<V>(EP ? kPi3EP : kPi3LA);
  h.r2 = EP ? (a - kPi1 * n) - n * kPi2 : (a - kPi1 * n) - kPi2 * n;
  h.rs = EP ? h.r2 - n * pi3 : (h.r2 - pi3 * n) - kPi4LA * n;
  const V m = simd::selectBySign(h.r2, n - 0.5, n + 0.5);
  h.rc = ((a - kPi1 * m) - kPi2 * m) - (EP ? m * pi3 : pi3 * m);
  if (!EP) h.rc = h.rc - kPi4LA * m;
  return h;
}
template <bool EP, class V>
WYQ_SIMD_INLINE void piSinCosFinish(const PiSinCosHalfway<V>& h, V& s, V& c) {
  const V rs = h.rs, rc = h.rc;
  const V zs = rs * rs, zc = rc * rc;
  V ys, yc;
  if (EP) {
    ys = rs + rs * (epPoly(zs) * zs);
    yc = rc + rc * (epPoly(zc) * zc);
  } else {
    ys = rs + (zs * laPoly<LaSet::SinCos>(zs)) * rs;
    yc = rc + (zc * laPoly<LaSet::SinCos>(zc)) * rc;
  }
  const auto parity = lanesBits(h.sh) << 63;
  s = xorBits(ys, parity ^ signOf(h.x));
  yc = xorBits(yc, parity ^ signOf(h.r2) ^ 0x8000000000000000u);
  c = simd::select(simd::absBits(h.x) == 0.0, everyLane<V>(1.0), yc);
}
template <bool EP, class V>
inline void piSinCos(V x, V& s, V& c) {
  piSinCosFinish<EP>(piSinCosStart<EP>(x), s, c);
}

// ---- LA large arguments: sectors of pi/256 -----------------------------------------------------------------

// The sector terms of sin(b_k + r), entry k = {D, W, Shi, Slo} of kSector256.
template <class V>
struct SectorTerms {
  V Rs, ev, ers, ps, pc, cterm;
};
template <class V>
inline SectorTerms<V> sectorTerms(const Sectors<V>& q, QOf<V> k) {
  using simd::doubleOf;
  const QOf<V> row = k & 511u;
  V f[4];
  rowsOf4(kSector256, row, f);
  const V D = f[0], W = f[1], Shi = f[2], Slo = f[3];
  const V rh = q.R, rl = q.Rlo;
  const V Cb = D + W;
  SectorTerms<V> e;
  const V v = Shi + rh * W;
  e.Rs = v + rh * D;
  e.ev = rh * W + (Shi - v);
  e.ers = rh * D + (v - e.Rs);
  const V z = rh * rh;
  e.ps = (((0x1.1110fabb3551cp-7 * z + (-0x1.5555555554448p-3)) * z) * rh) * Cb;
  e.pc = (((-0x1.6c16ab163b2d7p-10) * z + 0x1.5555555554ccfp-5) * z - 0.5) * z;
  e.cterm = Slo + rl * (Cb - rh * Shi);
  e.pc = e.pc * Shi;
  return e;
}

// The large-argument sine (|x| reduced, the sign of x put back) or cosine (x reduced with its sign).
template <bool Cos, class V>
inline V sectorSinCos(V x) {
  const QOf<V> sx = signOf(x);
  const Sectors<V> q = reducePio256d(x, Cos ? sx : QOf<V>{});
  const SectorTerms<V> e = sectorTerms(q, Cos ? q.k + 128u : q.k);
  const V r = e.Rs + ((((e.ev + e.ers) + e.ps) + e.pc) + e.cterm);
  return Cos ? r : xorBits(r, sx);
}

}  // namespace vm
WYQ_NS_END

#endif
