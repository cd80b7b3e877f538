// The cube root of the forward Lab, 8u LUV and 32f LUV forms, which narrow the double cube root to
// single: a start from the bits (within about 3.2 %), then three Halley steps with the root carried as a
// quotient p / q, so that only the end divides (a step maps p / q to p·(p³ + 2x·q³) / (q·(2p³ + x·q³))):
// two in single precision, the first from q = 1 (to within about 1e-5, then to the single precision of p
// and q), and one in double precision (p and q stay within 1e-34 … 1e36 over the range). The result lies
// within a few units of the double's last place; narrowed to single it is, for every float t in
// (0.008856, 64], the single that the double power function gives (checked for each such t by the kernel
// test), at a fraction of its cost. Only for that range: the callers' arguments lie within it. The lane
// form repeats every operation per lane (the bit start in 32-bit lanes, the single steps in float lanes,
// the double step in double lanes, the same rounding back to single), so a lane gives the bits of the
// one-value form.
#ifndef WYQ_COLOR_MODEL_CUBE_ROOT_H
#define WYQ_COLOR_MODEL_CUBE_ROOT_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {

// The start of t: its bits over three plus a constant (t > 0, so the bits are below 2^31), then the
// single-precision steps: the first from q = 1, the second on the quotient.
template <class F, class U>
inline void cubeRootStart(F t, U bits, F& p, F& q) {
  F g;
  const U b = bits / 3u + 709921077u;
  memcpy(&g, &b, sizeof g);
  const F g3 = (g * g) * g;
  p = g * ((g3 + t) + t);
  q = (g3 + g3) + t;
  const F p3 = (p * p) * p, tq3 = t * ((q * q) * q);
  const F np = p * ((p3 + tq3) + tq3);
  q = q * ((p3 + p3) + tq3);
  p = np;
}
// The double step from p / q, and the one division.
template <class D>
inline D cubeRootSteps(D x, D p, D q) {
  const D p3 = (p * p) * p, xq3 = x * ((q * q) * q);
  return (p * ((p3 + xq3) + xq3)) / (q * ((p3 + p3) + xq3));
}

// The root in double before the narrowing. It is not the double power's double (about half the floats
// differ in the last bits), but over the same range both the single nearest it and the single nearest
// 116·root − 16 are the double power's (the kernel test checks each float).
inline double cubeRootWide(float t) {
  uint32_t b;
  memcpy(&b, &t, sizeof b);
  float p, q;
  cubeRootStart(t, b, p, q);
  return cubeRootSteps<double>(t, p, q);
}
inline float cubeRootNarrow(float t) { return static_cast<float>(cubeRootWide(t)); }

// The lane forms: the single-precision start, then the low and high halves of t's lanes in double lanes
// (and narrowed). The two parts can run as separate passes over many registers, so that the chains of
// one register's start overlap other registers' double steps.
inline void cubeRootStart(simd::VF t, simd::VF& p, simd::VF& q) { cubeRootStart(t, simd::as<simd::VU>(t), p, q); }
inline void cubeRootWide(simd::VF t, simd::VF p, simd::VF q, simd::VD (&r)[2]) {
  using simd::VD;
  VD x[2], pd[2], qd[2];
  simd::widen(t, x[0], x[1]);
  simd::widen(p, pd[0], pd[1]);
  simd::widen(q, qd[0], qd[1]);
  for (int h = 0; h < 2; ++h) r[h] = cubeRootSteps(x[h], pd[h], qd[h]);
}
inline simd::VF cubeRootNarrow(simd::VF t, simd::VF p, simd::VF q) {
  simd::VD r[2];
  cubeRootWide(t, p, q, r);
  return simd::narrow(r[0], r[1]);
}
inline void cubeRootWide(simd::VF t, simd::VD (&r)[2]) {
  simd::VF p, q;
  cubeRootStart(t, p, q);
  cubeRootWide(t, p, q, r);
}
inline simd::VF cubeRootNarrow(simd::VF t) {
  simd::VF p, q;
  cubeRootStart(t, p, q);
  return cubeRootNarrow(t, p, q);
}

// The same narrowed root in the round-to-nearest mode only, without a division: there it is the
// correctly rounded cube root of t for every float t in (0.008856, 64] (the kernel test checks each), and
// so is this form. The start w approximates t^(-1/3): the bit estimate (within 3.5 %; the integer bits
// over three taken through a float product, which costs a few units of the estimate's last place) and
// two Newton steps w·(4/3 − t·w³/3) in single precision, each of which squares the error and doubles it
// below the root; 4/3 raised by about half that error (to 1.33451128 and 1.33333468) centres it, so w
// lies within about 1.6e-6 of the root. Then in double lanes, with r0 = t·w² and d = 1 − r0·w (|d| below
// 4.7e-6), ∛t = r0·(1 − d)^(-2/3) = r0 + r0·d·(2/3 + 5d/9) to within d³/2 (below 2^-54); w² is exact,
// and the roundings of r0 and of r0·w enter d against each other, so the double lies within about 2^-52
// (relative) of the root.
// In the other modes the result would differ where the root is a single itself (t a cube of a float of 8
// bits), where the narrowed root above rounds one way or the other: those modes keep cubeRootNarrow.
constexpr uint32_t kInverseCubeRootBits = 0x54a232a9u;
constexpr float kNewtonRaised[2] = {1.33451128f, 1.33333468f};
inline simd::VF cubeRootNearestStart(simd::VF t) {
  using simd::VF;
  const VF third = simd::toFloat(simd::as<simd::VI>(t)) * (1.0f / 3.0f);
  VF w = simd::as<VF>(simd::truncToInt32((VF{} + static_cast<float>(kInverseCubeRootBits)) - third));
  const VF t3 = t * (1.0f / 3.0f);
  for (int k = 0; k < 2; ++k) w = w * (kNewtonRaised[k] - t3 * ((w * w) * w));
  return w;
}
// The same with its constants given in every lane (c.third = 1/3, c.bits = kInverseCubeRootBits as a
// float, c.newton = kNewtonRaised), for a caller that holds them in memory: the same operations.
template <class C>
inline simd::VF cubeRootNearestStart(simd::VF t, const C& c) {
  using simd::VF;
  const VF third = simd::toFloat(simd::as<simd::VI>(t)) * c.third;
  VF w = simd::as<VF>(simd::truncToInt32(c.bits - third));
  const VF t3 = t * c.third;
  for (int k = 0; k < 2; ++k) w = w * (c.newton[k] - t3 * ((w * w) * w));
  return w;
}
inline simd::VF cubeRootNearestFinish(simd::VF t, simd::VF w) {
  using simd::VD;
  VD x[2], wd[2], r[2];
  simd::widen(t, x[0], x[1]);
  simd::widen(w, wd[0], wd[1]);
  for (int h = 0; h < 2; ++h) {
    const VD r0 = x[h] * (wd[h] * wd[h]);
    const VD d = 1.0 - r0 * wd[h];
    r[h] = r0 + r0 * (d * (5.0 / 9.0 * d + 2.0 / 3.0));
  }
  return simd::narrow(r[0], r[1]);
}
inline simd::VF cubeRootNearest(simd::VF t) { return cubeRootNearestFinish(t, cubeRootNearestStart(t)); }

// The two forms as the staged rows' root, in two parts (a start of two registers, then the finish): the
// narrowed root for every mode, the division-free one where the row runs to nearest.
struct NarrowRoot {
  static void start(simd::VF t, simd::VF& p, simd::VF& q) { cubeRootStart(t, p, q); }
  static simd::VF finish(simd::VF t, simd::VF p, simd::VF q) { return cubeRootNarrow(t, p, q); }
};
struct NearestRoot {
  static void start(simd::VF t, simd::VF& w, simd::VF& arg) { w = cubeRootNearestStart(t), arg = t; }
  static simd::VF finish(simd::VF, simd::VF w, simd::VF arg) { return cubeRootNearestFinish(arg, w); }
};

// An approximation of the narrowed root without a division, for the 8u forms, whose codes need the
// exact root only where it decides them: the start of cubeRootNearestStart (w within about 1.6e-6 of
// t^(-1/3) to nearest), one more Newton step w·(4/3 − t·w³/3) in single precision, and t·w². Over every
// float t in (0.008856, 1.001] it lies within 10.2 units of 2^-24 (relative) of cubeRootNarrow(t) in each
// rounding mode; the callers' margins take 11 (the kernel test sweeps every such t in each mode).
// In two parts, so that a row can run them as separate passes (each a short chain): the start, then the
// last step and the root.
inline simd::VF cubeRootQuickStart(simd::VF t) { return cubeRootNearestStart(t); }
inline simd::VF cubeRootQuickFinish(simd::VF t, simd::VF w) {
  const simd::VF t3 = t * (1.0f / 3.0f);
  w = w * (4.0f / 3.0f - t3 * ((w * w) * w));
  return t * (w * w);
}
inline simd::VF cubeRootQuick(simd::VF t) { return cubeRootQuickFinish(t, cubeRootQuickStart(t)); }

// Whether two sets of 8u codes agree in every lane. Without 32-byte integer instructions (AVX without
// AVX2) the codes, integers far below 2^24, compare as floats.
inline bool sameCodes(const simd::VI (&a)[3], const simd::VI (&b)[3]) {
  constexpr uint32_t all = simd::allLanes(simd::Lanes<simd::VI>::kN);
  if constexpr (sizeof(simd::VI) > simd::kIntBytes) {
    uint32_t m = all;
    for (int k = 0; k < 3; ++k) m &= simd::signBits(simd::toFloat(a[k]) == simd::toFloat(b[k]));
    return m == all;
  } else {
    return simd::signBits((a[0] == b[0]) & (a[1] == b[1]) & (a[2] == b[2])) == all;
  }
}

}  // namespace color
WYQ_NS_END

#endif
