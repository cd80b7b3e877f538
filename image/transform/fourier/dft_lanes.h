// The pieces both forms of the lane DFT kernel take (dft_lanes.cpp, dft_lanes_bounded.cpp): the lane
// types, the module kernels as the module loop picks them, and the column block access.
#ifndef WYQ_IMAGE_TRANSFORM_FOURIER_DFT_LANES_H
#define WYQ_IMAGE_TRANSFORM_FOURIER_DFT_LANES_H

#include "image/transform/fourier/fourier.h"
#include "signal/transform/dft/pfa_complex.h"
#include "signal/transform/dft/prime_core.h"
#include "simd/complex_gather.h"

WYQ_NS_BEGIN
namespace image {
namespace fourier {
namespace lanes {

// NL lanes: kLaneCols, or four in a build of eight (row blocks whose work array of eight lanes would not
// fit the buffer).
template <int NL>
using ZL = dft::core::Z<float, NL>;
template <int NL>
using VFL = simd::Vec<float, 4 * NL>;
static_assert(dft::core::Lanes<float, kLaneCols>::vec && dft::core::Lanes<float, 4>::vec, "a register per part");

inline bool laneRadix(int32_t f) { return f >= 2 && f <= 5; }
// Innermost modules: the radices, and the written-out kernels of 6, 7, 8, 11, 13 and 16 points.
inline bool laneModule(int32_t f) {
  return laneRadix(f) || f == 6 || f == 7 || f == 8 || f == 11 || f == 13 || f == 16;
}

// The P-point module kernel of module q of a block of `count` (x to y): the radices' own, or the
// written-out kernel's scheme (prime_core.h) as the module loop picks it: the 8-point one pairs the
// modules of a block and takes its split form for the last of an odd count; the others one form for all.
template <int P, bool Inv, int NL>
WYQ_SIMD_INLINE void moduleKernel(const ZL<NL>* x, ZL<NL>* y, int32_t q, int32_t count) {
  using namespace dft::core;
  if constexpr (P <= 5) dft::pfa::smallDft<float, P, Inv, false>(x, y);
  else if constexpr (P == 6) Scheme6<float, Inv>::template run<NL>(x, y);
  else if constexpr (P == 16) Scheme16Split<Inv>::template run<NL>(x, y);
  else if constexpr (P == 8) {
    if ((count & 1) && q == count - 1) Scheme8Split<Inv>::template run<NL>(x, y);
    else Scheme8<float, Inv, true>::template run<NL>(x, y);
  } else {
    OddScheme<float, P, Inv>::template run<NL>(x, y);
  }
}

// Where the lanes' values lie. ColumnBlock: value y of lane l is complex value l of row y (source rows at
// src + y srcStep bytes, destination rows likewise). Gathered: value i of lane l at src + l laneStep +
// i valueStep bytes (a row per lane: the row step and 8; a column per lane: 8 and the row step), written
// at dst likewise; lanes from `used` on repeat the reads of lane used - 1 and store nothing.
template <int NL>
struct LaneTypes {
  using Zl = ZL<NL>;
  using VF = VFL<NL>;
  static constexpr int kNL = NL;
};
template <int NL>
struct ColumnBlock : LaneTypes<NL> {
  using typename LaneTypes<NL>::Zl;
  using typename LaneTypes<NL>::VF;
  const Wyq8u* src;
  intptr_t srcStep;
  Wyq8u* dst;
  intptr_t dstStep;
  Zl in(int64_t y) const {
    VF re, im;
    simd::deinterleave(reinterpret_cast<const float*>(src + srcStep * y), re, im);
    Zl z;
    z.re.v = re, z.im.v = im;
    return z;
  }
  void out(int64_t y, VF re, VF im) const {
    simd::interleaveStore(reinterpret_cast<float*>(dst + dstStep * y), re, im);
  }
};
}  // namespace lanes
}  // namespace fourier
}  // namespace image
WYQ_NS_END

#endif
