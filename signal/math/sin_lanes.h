// The sine's lane core inline, for kernels that take many unrelated arguments a register at a time: each
// lane goes through the steps of the scalar sine's core (scalar_trig.cpp: the reduction against pi/32 in
// three parts, the two polynomials, the table row) in their order, so it has the bits of wyqsSinOne. Every
// lane must lie in 2^-252 <= |x| < 90112 (sinCoreInRange). scalar_trig.cpp keeps its own copy of these
// steps (its code, and so every build's, stays as it is); the remap kernel tests hold the two to the same
// bits.
#ifndef WYQ_SIGNAL_SIN_LANES_H
#define WYQ_SIGNAL_SIN_LANES_H

#include <stdint.h>

#include "signal/math/scalar_math_detail.h"
#include "signal/math/scalar_math_tables.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace sin_lanes {

using scalar_detail::bitsOf;
using scalar_detail::fromBits;
using scalar_detail::kSignBit;

// Whether every lane of v lies in the core's range (a NaN does not).
template <class VD>
WYQ_SIMD_INLINE bool sinCoreInRange(VD v) {
  constexpr int kW = simd::Lanes<VD>::kN;
  const VD a = simd::absBits(v);
  const auto in = (a >= 0x1p-252) & (a < fromBits(0x40f6ull << 48));
  return simd::signBits(in) == (1u << kW) - 1;
}

// The reduction x = n*pi/32 + r + c and the two polynomials (pi/32 in three parts; |n| < 2^20 keeps n*P1
// and n*P2 exact).
template <class VD>
struct Reduced {
  simd::Vec<int32_t, 16> n;
  VD r, c, r2, r3, ps, pc;
};
template <class VD>
WYQ_SIMD_INLINE Reduced<VD> reduceLanes(VD x) {
  using VQ = typename simd::Lanes<VD>::U;
  constexpr double k32OverPi = 0x1.45f306dc9c883p+3;
  constexpr double kP1 = 0x1.921fb54400000p-4, kP2 = 0x1.0b4611a600000p-38, kP3 = 0x1.3198a2e037073p-73;
  constexpr double kS1 = -0x1.5555555555555p-3, kS2 = 0x1.1111111111111p-7, kS3 = -0x1.a01a01a01a01ap-13,
                   kS4 = 0x1.71de3a556c734p-19;
  constexpr double kC1 = -0.5, kC2 = 0x1.5555555555555p-5, kC3 = -0x1.6c16c16c16c17p-10,
                   kC4 = 0x1.a01a01a01a01ap-16;
  Reduced<VD> q;
  const VD half = simd::as<VD>((simd::as<VQ>(x) & kSignBit) | bitsOf(0.5));  // halves away from zero
  q.n = simd::truncToInt32Low(x * k32OverPi + half);
  const VD dn = simd::toDoubleLow<VD>(q.n);
  const VD y = x - dn * kP1;
  const VD r = y - dn * kP2;
  q.c = ((y - r) - dn * kP2) - dn * kP3;
  const VD r2 = r * r, r3 = r2 * r, r4 = r2 * r2, r5 = r4 * r;
  q.r = r, q.r2 = r2, q.r3 = r3;
  q.ps = ((kS1 + r2 * kS2) + r4 * kS3) + r5 * y * kS4;
  q.pc = ((kC1 + r2 * kC2) + r4 * kC3) + r5 * y * kC4;
  return q;
}

// The sine from the table rows n & 63: sin(a + r) = Sh + Cs*r + Cs*r^3*Ps + Sh*r^2*Pc for a = n*pi/32, the
// head Sh + Ch*r + Cl*r with its rounding errors.
template <class VD>
WYQ_SIMD_INLINE VD sineFromRows(const Reduced<VD>& q) {
  constexpr int kW = simd::Lanes<VD>::kN;
  static_assert(sizeof(scalar_tables::SinCosRow) == 4 * sizeof(double), "rows of four packed doubles");
  static_assert(kW == 2 || kW == 4, "two or four double lanes");
  // Each lane's row (cl, sh, sl, ch) loaded whole and the rows transposed into one register per field.
  const auto row = [&](int l) {
    return reinterpret_cast<const double*>(&scalar_tables::kSinCos64[q.n[l] & 63]);
  };
  VD vcl, vsh, vsl, vch;
  if constexpr (kW == 4) {
    const VD r0 = simd::load<VD>(row(0)), r1 = simd::load<VD>(row(1)), r2 = simd::load<VD>(row(2)),
             r3 = simd::load<VD>(row(3));
    const VD t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6), t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const VD t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6), t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    vcl = __builtin_shufflevector(t0, t2, 0, 1, 4, 5), vsl = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    vsh = __builtin_shufflevector(t1, t3, 0, 1, 4, 5), vch = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
  } else {
    const VD a0 = simd::load<VD>(row(0)), b0 = simd::load<VD>(row(0) + 2);
    const VD a1 = simd::load<VD>(row(1)), b1 = simd::load<VD>(row(1) + 2);
    vcl = __builtin_shufflevector(a0, a1, 0, 2), vsh = __builtin_shufflevector(a0, a1, 1, 3);
    vsl = __builtin_shufflevector(b0, b1, 0, 2), vch = __builtin_shufflevector(b0, b1, 1, 3);
  }
  const auto twoSumV = [](VD a, VD b, VD& s, VD& e) {
    s = a + b;
    const VD bb = s - a;
    e = (a - (s - bb)) + (b - bb);
  };
  const VD r = q.r;
  const VD cs = vch + vcl;
  VD h1, e1, h2, e2;
  twoSumV(vsh, vch * r, h1, e1);
  twoSumV(h1, vcl * r, h2, e2);
  const VD tail = (((vsl + q.c * (cs - vsh * r)) + cs * q.r3 * q.ps) + vsh * q.r2 * q.pc) + (e1 + e2);
  return h2 + tail;
}

// The sines of K registers, the K reductions first and then the K row steps, so that the K independent
// chains overlap (K = 4 measured 1.46 times the speed of wyqsSinMany's register at a time); no test for a
// row shared by every lane, which unrelated arguments seldom have (the lane values are the same either way).
template <int K, class VD>
WYQ_SIMD_INLINE void sinLanesK(const VD* x, VD* out) {
  Reduced<VD> q[K];
#pragma GCC unroll 8
  for (int k = 0; k < K; ++k) q[k] = reduceLanes(x[k]);
#pragma GCC unroll 8
  for (int k = 0; k < K; ++k) out[k] = sineFromRows(q[k]);
}

}  // namespace sin_lanes
WYQ_NS_END

#endif
