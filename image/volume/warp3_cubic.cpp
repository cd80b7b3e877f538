// The cubic affine warps (codes 4 … 7) of both layouts with the interior points a register at a time
// (interp::cubicWarpRow). Taken when every exception is masked and the destination box shares no byte with
// the source volume; a 32f call that meets a NaN result stops and leaves the call to the function of every
// kind (warp3.cpp), whose point loop then writes every voxel this one wrote, so the result is that loop's,
// NaN payloads included. Its own source, so that the function of every kind keeps its compiled code (the
// NaN that survives where two meet is an artefact of the point loop's compiled operand order).
#include "image/volume/warp3.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

using interp::BlockSrc;
using interp::join;
using interp::lanesAllowed;
using interp::PlaneSrc;
using interp::Span;
using interp::spanOf;

// The checks and plan of warp3.cpp passed with a cubic kind (every other outcome is that function's).
bool cubicPlan(const void* pSrc, const void* pDst, Size3D sv, Box3D srcVoi, Box3D dstVoi, const double c[3][4],
               int32_t code, Plan* p) {
  return pSrc && pDst && c && code >= 4 && code <= 7 && !badSizes(sv, srcVoi, dstVoi) && !badCoefficients(c) &&
         sv.depth != 1 && plan(sv, srcVoi, dstVoi, c, code, p) == StatusOk && p->kind >= 2;
}

// False at a NaN result.
template <class T, int Kind, class S, class D>
bool cubicVolume(const S& s, const D& d, const Plan& p) {
  const double(*m)[4] = p.m;
  return forEachRow(p, [&](int32_t z, int32_t y, double x0, double y0, double z0) {
    return interp::cubicWarpRow<T, Kind>(s, p.box, d.row(z, y), p.dx0, p.dx1, x0, y0, z0, m[0][0], m[1][0], m[2][0]);
  });
}

template <class T, class S, class D>
bool cubicDispatch(const S& s, const D& d, const Plan& p) {
  switch (p.kind) {
    case 2: return cubicVolume<T, 2>(s, d, p);
    case 3: return cubicVolume<T, 3>(s, d, p);
    case 4: return cubicVolume<T, 4>(s, d, p);
    default: return cubicVolume<T, 5>(s, d, p);
  }
}

}  // namespace

template <class T>
bool warpCubicBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,
                    int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double c[3][4], int32_t code) {
  Plan p;
  if (!cubicPlan(pSrc, pDst, sv, srcVoi, dstVoi, c, code, &p)) return false;
  const BlockSrc<T> s{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, interp::rowBytesOf<T>(srcStep)};
  const BlockDst d{reinterpret_cast<uint8_t*>(pDst), dstPlaneStep, dstStep};
  const int64_t e = sizeof(T);
  if (!lanesAllowed(spanOf(d.row(p.dz0, p.dy0) + e * p.dx0, dstPlaneStep, dstVoi.depth, dstStep, dstVoi.height,
                           e * dstVoi.width),
                    {spanOf(s.base, s.planeBytes, sv.depth, s.rowBytes, sv.height, e * sv.width)}))
    return false;
  return cubicDispatch<T>(s, d, p);
}

namespace {
template <class T>
bool warpCubicPlanes(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D srcVoi, T* const pDst[],
                     int32_t dstStep, Box3D dstVoi, const double c[3][4], int32_t code) {
  Plan p;
  if (!cubicPlan(pSrc, pDst, sv, srcVoi, dstVoi, c, code, &p)) return false;
  const PlaneSrc<T> s{pSrc, interp::rowBytesOf<T>(srcStep)};
  const PlaneDst d{reinterpret_cast<uint8_t* const*>(pDst), dstStep};
  // The hulls of the source planes and of the destination box's planes.
  const int64_t e = sizeof(T);
  Span hs{INT64_MAX, INT64_MIN}, hd{INT64_MAX, INT64_MIN};
  for (int32_t z = 0; z < sv.depth; ++z) join(hs, spanOf(pSrc[z], s.rowBytes, sv.height, 0, 1, e * sv.width));
  for (int32_t z = p.dz0; z <= p.dz1; ++z)
    join(hd, spanOf(d.row(z, p.dy0) + e * p.dx0, dstStep, dstVoi.height, 0, 1, e * dstVoi.width));
  if (!lanesAllowed(hd, {hs})) return false;
  return cubicDispatch<T>(s, d, p);
}

}  // namespace

template bool warpCubicBlock<uint8_t>(const uint8_t*, Size3D, int32_t, int32_t, Box3D, uint8_t*, int32_t, int32_t,
                                      Box3D, const double[3][4], int32_t);
template bool warpCubicBlock<uint16_t>(const uint16_t*, Size3D, int32_t, int32_t, Box3D, uint16_t*, int32_t,
                                       int32_t, Box3D, const double[3][4], int32_t);
template bool warpCubicBlock<float>(const float*, Size3D, int32_t, int32_t, Box3D, float*, int32_t, int32_t, Box3D,
                                    const double[3][4], int32_t);

}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;
using wyq::WYQ_CODE::image::volume::interp::volumeRowStep;

#define WYQ_VOLUME_WARP_PLANES(W, T)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqrWarpAffine_##W##_C1PV)(const T* const pSrc[], Size3D srcVolume,               \
                                                          int32_t srcStep, Box3D srcVoi, T* const pDst[],        \
                                                          int32_t dstStep, Box3D dstVoi,                         \
                                                          const double coeffs[3][4], int32_t interpolation,      \
                                                          Wyq8u* pBuffer) {                                      \
    srcStep = volumeRowStep<T>(srcVolume, srcStep);                                                              \
    if (interpolation >= 4 &&                                                                                    \
        warpCubicPlanes<T>(pSrc, srcVolume, srcStep, srcVoi, pDst, dstStep, dstVoi, coeffs, interpolation))      \
      return StatusOk;                                                                                           \
    return warpPlanesEvery(pSrc, srcVolume, srcStep, srcVoi, pDst, dstStep, dstVoi, coeffs, interpolation,       \
                           pBuffer);                                                                             \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqrWarpAffine_##W##_C1PV);
WYQ_VOLUME_WARP_PLANES(8u, Wyq8u)
WYQ_VOLUME_WARP_PLANES(16u, Wyq16u)
WYQ_VOLUME_WARP_PLANES(32f, Wyq32f)
#undef WYQ_VOLUME_WARP_PLANES
