// The cube root of the forward Lab and 8u LUV forms, which narrow the double cube root to single: a
// start from the bits (within about 3.2 %), one Halley step in single precision (to within about 1e-5),
// then two in double precision with the root carried as a quotient p / q, so that only the end divides
// (a step maps p / q to p·(p³ + 2x·q³) / (q·(2p³ + x·q³)); p and q stay within 1e-9 … 1e5 over the
// range). The result lies within a few units of the double's last place; narrowed to single it is, for
// every float t in (0.008856, 2], the single that the double power function gives (checked for each
// such t by the kernel test), at a fraction of its cost. Only for that range: the callers' arguments lie
// within it. The lane form repeats every operation per lane (the bit start in 32-bit lanes, the single
// step in float lanes, the double steps in double lanes, the same rounding back to single), so a lane
// gives the bits of the one-value form.
#ifndef WYQ_COLOR_MODEL_CUBE_ROOT_H
#define WYQ_COLOR_MODEL_CUBE_ROOT_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {

// The start of t: its bits over three plus a constant (t > 0, so the bits are below 2^31), then the
// single-precision step.
template <class F, class U>
inline F cubeRootStart(F t, U bits) {
  F g;
  const U b = bits / 3u + 709921077u;
  memcpy(&g, &b, sizeof g);
  const F g3 = (g * g) * g;
  return g * ((g3 + t) + t) / ((g3 + g3) + t);
}
// The two double steps from y, the first with q = 1.
template <class D>
inline D cubeRootSteps(D x, D y) {
  const D y3 = (y * y) * y;
  const D q = (y3 + y3) + x;
  const D p = y * ((y3 + x) + x);
  const D p3 = (p * p) * p;
  const D xq3 = x * ((q * q) * q);
  return (p * ((p3 + xq3) + xq3)) / (q * ((p3 + p3) + xq3));
}

inline float cubeRootNarrow(float t) {
  uint32_t b;
  memcpy(&b, &t, sizeof b);
  return static_cast<float>(cubeRootSteps<double>(t, cubeRootStart(t, b)));
}

inline simd::VF cubeRootNarrow(simd::VF t) {
  using simd::VD;
  VD x[2], y[2];
  simd::widen(t, x[0], x[1]);
  simd::widen(cubeRootStart(t, simd::as<simd::VU>(t)), y[0], y[1]);
  return simd::narrow(cubeRootSteps(x[0], y[0]), cubeRootSteps(x[1], y[1]));
}

}  // namespace color
WYQ_NS_END

#endif
