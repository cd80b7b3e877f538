// Volume affine warp: the forward transform (source to destination, three rows of four) is tested and
// inverted once; every voxel of the destination box takes the source value interpolated at its inverse
// image when that lies inside the clipped source box, and keeps its value otherwise. Row and plane start
// points are carried by additions. A source one plane deep goes to the two-dimensional bilinear warp, which
// also sizes its buffer.
#include "image/volume/warp3.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqimage.h"

// Each declaration takes its type from the public prototype through decltype, so the names made by
// WYQ_FN keep the same signatures as the public functions, and a change to a prototype reaches the
// calls below at compile time.
extern "C" decltype(wyqiWarpBilinear_8u_C1R) WYQ_FN(wyqiWarpBilinear_8u_C1R);
extern "C" decltype(wyqiWarpBilinear_16u_C1R) WYQ_FN(wyqiWarpBilinear_16u_C1R);
extern "C" decltype(wyqiWarpBilinear_32f_C1R) WYQ_FN(wyqiWarpBilinear_32f_C1R);
extern "C" decltype(wyqiWarpBilinearGetBufferSize) WYQ_FN(wyqiWarpBilinearGetBufferSize);

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

using interp::rowBytesOf;
using interp::BlockSrc;
using interp::PlaneSrc;

// Accepts 1, 2 and 4 to 7. Zero, 3, negative codes and anything from 8 up are rejected.
bool badCode(int32_t c) { return c != 1 && c != 2 && (c < 4 || c > 7); }

// The bilinear block of a one-plane source: no xy terms, the plane-0 transform with its own translation.
void planeCoeffsOf(const double c[3][4], double p[2][4]) {
  // Each output row is ordered xy, x, y, constant. The z column c[i][2] and the third row are
  // dropped, which is the transform at destination z = 0. For example, a row {2, 0, 5, 3} becomes
  // {0, 2, 0, 3}, that is 2x + 3.
  p[0][0] = 0, p[0][1] = c[0][0], p[0][2] = c[0][1], p[0][3] = c[0][3];
  p[1][0] = 0, p[1][1] = c[1][0], p[1][2] = c[1][1], p[1][3] = c[1][3];
}

template <class T>
StatusCode warp2d(const T* src, Size2D size, int32_t step, Rect2D roi, T* dst, int32_t dstStep, Rect2D droi,
                  const double p[2][4], int32_t interp, uint8_t* buf) {
  // The branches must be constexpr: only the call whose pointer type matches T is instantiated,
  // and the others would not compile. The last branch takes every remaining T, so a new element
  // type needs its own branch here.
  if constexpr (std::is_same<T, uint8_t>::value)
    return WYQ_FN(wyqiWarpBilinear_8u_C1R)(src, size, step, roi, dst, dstStep, droi, p, interp, buf);
  else if constexpr (std::is_same<T, uint16_t>::value)
    return WYQ_FN(wyqiWarpBilinear_16u_C1R)(src, size, step, roi, dst, dstStep, droi, p, interp, buf);
  else
    return WYQ_FN(wyqiWarpBilinear_32f_C1R)(src, size, step, roi, dst, dstStep, droi, p, interp, buf);
}

// Walks the destination box in z, then y, and hands each row to warpRow with the source point of
// its first voxel and the per-x increments from column 0 of the matrix. S and D supply the
// addressing, so one loop serves both contiguous volumes and plane-pointer tables.
template <class T, int Kind, class S, class D>
void warpVolume(const S& s, const D& d, const Plan& p) {
  const double(*m)[4] = p.m;
  // The source point for row dy0 of plane dz0, still without its x term. The grouping of the
  // additions is part of the result: regrouping them can change the last bits of the coordinates,
  // and with them a voxel lying on the edge of the box.
  double bx = (m[0][1] * p.dy0 + m[0][3]) + m[0][2] * p.dz0;
  double by = (m[1][1] * p.dy0 + m[1][3]) + m[1][2] * p.dz0;
  double bz = (m[2][1] * p.dy0 + m[2][3]) + m[2][2] * p.dz0;
  // The x term is kept apart and added once per row, so it never enters the sums carried from row
  // to row.
  const double ox = m[0][0] * p.dx0, oy = m[1][0] * p.dx0, oz = m[2][0] * p.dx0;
  // Both ends of each range are included, and a range whose end is below its start runs no pass.
  // Points are carried by repeated addition: with m[0][1] = 0.1 the third row starts from (bx +
  // 0.1) + 0.1, not bx + 0.2, so starting the loop from another row or plane may give slightly
  // different coordinates.
  for (int32_t z = p.dz0; z <= p.dz1; ++z, bx += m[0][2], by += m[1][2], bz += m[2][2]) {
    // Rows restart from the plane's own start point, so rounding gathered along y does not pass
    // into the next plane.
    double rx = bx, ry = by, rz = bz;
    for (int32_t y = p.dy0; y <= p.dy1; ++y, rx += m[0][1], ry += m[1][1], rz += m[2][1])
      interp::warpRow<T, Kind>(s, p.box, d.row(z, y), p.dx0, p.dx1, rx + ox, ry + oy, rz + oz, m[0][0], m[1][0],
                               m[2][0]);
  }
}

template <class T, class S, class D>
void dispatch(const S& s, const D& d, const Plan& p) {
  // Turns the run-time kind into a template argument once per call, which keeps the choice out of
  // the voxel loops. Any value outside 0 to 4 runs as kind 5.
  switch (p.kind) {
    case 0: return warpVolume<T, 0>(s, d, p);
    case 1: return warpVolume<T, 1>(s, d, p);
    case 2: return warpVolume<T, 2>(s, d, p);
    case 3: return warpVolume<T, 3>(s, d, p);
    case 4: return warpVolume<T, 4>(s, d, p);
    default: return warpVolume<T, 5>(s, d, p);
  }
}

// The order of the checks decides which status is returned when several arguments are bad:
// pointers, sizes, coefficients, then the code. The null test has to come first because the later
// steps read c.
template <class T>
StatusCode warpBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,
                     int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double c[3][4], int32_t code,
                     uint8_t* pBuffer) {
  if (!pSrc || !pDst || !c) return ErrNullPointer;
  if (badSizes(sv, srcVoi, dstVoi)) return ErrSize;
  if (badCoefficients(c)) return ErrCoefficients;
  if (badCode(code)) return ErrInterpolation;
  // Only this branch uses pBuffer; deeper volumes are warped without a work buffer.
  if (sv.depth == 1) {
    double pc[2][4];
    planeCoeffsOf(c, pc);
    return warp2d<T>(pSrc, {sv.width, sv.height}, srcStep, {srcVoi.x, srcVoi.y, srcVoi.width, srcVoi.height}, pDst,
                     dstStep, {dstVoi.x, dstVoi.y, dstVoi.width, dstVoi.height}, pc, code, pBuffer);
  }
  Plan p;
  // The plan is made before the destination is touched, so any status other than StatusOk returns
  // with no voxel written.
  const StatusCode st = plan(sv, srcVoi, dstVoi, c, code, &p);
  if (st != StatusOk) return st;
  const BlockSrc<T> s{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, rowBytesOf<T>(srcStep)};
  dispatch<T>(s, BlockDst{reinterpret_cast<uint8_t*>(pDst), dstPlaneStep, dstStep}, p);
  return StatusOk;
}

// The same sequence as warpBlock for volumes given as tables of plane pointers. The null test
// covers the tables themselves; the plane pointers in them are used as given, so those the warp
// reaches must be valid.
template <class T>
StatusCode warpPlanes(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D srcVoi, T* const pDst[],
                      int32_t dstStep, Box3D dstVoi, const double c[3][4], int32_t code, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !c) return ErrNullPointer;
  if (badSizes(sv, srcVoi, dstVoi)) return ErrSize;
  if (badCoefficients(c)) return ErrCoefficients;
  if (badCode(code)) return ErrInterpolation;
  if (sv.depth == 1) {
    double pc[2][4];
    planeCoeffsOf(c, pc);
    // A one-plane volume uses just the first entry of each table.
    return warp2d<T>(pSrc[0], {sv.width, sv.height}, srcStep, {srcVoi.x, srcVoi.y, srcVoi.width, srcVoi.height},
                     pDst[0], dstStep, {dstVoi.x, dstVoi.y, dstVoi.width, dstVoi.height}, pc, code, pBuffer);
  }
  Plan p;
  const StatusCode st = plan(sv, srcVoi, dstVoi, c, code, &p);
  if (st != StatusOk) return st;
  const PlaneSrc<T> s{pSrc, rowBytesOf<T>(srcStep)};
  dispatch<T>(s, PlaneDst{reinterpret_cast<uint8_t* const*>(pDst), dstStep}, p);
  return StatusOk;
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;
using wyq::WYQ_CODE::image::volume::interp::volumeRowStep;

// The row step is adjusted first so that all three routes receive the same value. The linear and
// cubic routes are tried ahead of the checks in warpBlock, so true from either must mean that the
// whole call is done; on false, warpBlock checks the arguments, does the work and supplies the
// status.
#define WYQ_VOLUME_WARP(W, T)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqrWarpAffine_##W##_C1V)(                                                        \
      const T* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,             \
      int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation,     \
      Wyq8u* pBuffer) {                                                                                          \
    srcStep = volumeRowStep<T>(srcVolume, srcStep);                                                              \
    if (interpolation == 2 && warpLinearBlock<T>(pSrc, srcVolume, srcStep, srcPlaneStep, srcVoi, pDst, dstStep,  \
                                                 dstPlaneStep, dstVoi, coeffs))                                  \
      return StatusOk;                                                                                           \
    if (interpolation >= 4 && warpCubicBlock<T>(pSrc, srcVolume, srcStep, srcPlaneStep, srcVoi, pDst, dstStep,    \
                                                dstPlaneStep, dstVoi, coeffs, interpolation))                    \
      return StatusOk;                                                                                           \
    return warpBlock<T>(pSrc, srcVolume, srcStep, srcPlaneStep, srcVoi, pDst, dstStep, dstPlaneStep, dstVoi,     \
                        coeffs, interpolation, pBuffer);                                                         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqrWarpAffine_##W##_C1V);
WYQ_VOLUME_WARP(8u, Wyq8u)
WYQ_VOLUME_WARP(16u, Wyq16u)
WYQ_VOLUME_WARP(32f, Wyq32f)
#undef WYQ_VOLUME_WARP

// The plane-pointer warp of every kind, the body its exported entry had before the cubic lanes (which that
// entry, in warp3_cubic.cpp, tries first): a function of its own, so that its point loop keeps its code.
WYQ_NS_BEGIN
namespace image {
namespace volume {
// Defines overloads told apart by element type. They stand outside the unnamed namespace so that
// another source file can link to them, while warpPlanes itself stays local. Here srcStep is
// passed on as received, without the volumeRowStep call of the block entry.
#define WYQ_VOLUME_WARP_PLANES(T)                                                                              \
  StatusCode warpPlanesEvery(const T* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi,           \
                             T* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4],        \
                             int32_t interpolation, Wyq8u* pBuffer) {                                          \
    return warpPlanes<T>(pSrc, srcVolume, srcStep, srcVoi, pDst, dstStep, dstVoi, coeffs, interpolation,       \
                         pBuffer);                                                                             \
  }
WYQ_VOLUME_WARP_PLANES(Wyq8u)
WYQ_VOLUME_WARP_PLANES(Wyq16u)
WYQ_VOLUME_WARP_PLANES(Wyq32f)
#undef WYQ_VOLUME_WARP_PLANES
}  // namespace volume
}  // namespace image
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqrWarpAffineGetBufSize)(Size3D srcVolume, Box3D srcVoi, Box3D dstVoi,
                                                       const double coeffs[3][4], int32_t nChannel,
                                                       int32_t interpolation, int32_t* pSize) {
  if (!pSize || !coeffs) return ErrNullPointer;
  if (badSizes(srcVolume, srcVoi, dstVoi)) return ErrSize;
  if (nChannel != 1) return ErrChannels;
  if (badCode(interpolation)) return ErrInterpolation;
  // Zero is the full requirement here, since warpBlock and warpPlanes hand their buffer on only
  // when the depth is 1.
  if (srcVolume.depth != 1) {
    *pSize = 0;
    return StatusOk;
  }
  double pc[2][4];
  // Uses the same coefficient conversion as the warp, so the size is computed for the transform
  // that will later run. The status of the two-dimensional query is returned unchanged.
  planeCoeffsOf(coeffs, pc);
  return WYQ_FN(wyqiWarpBilinearGetBufferSize)({srcVolume.width, srcVolume.height},
                                               {srcVoi.x, srcVoi.y, srcVoi.width, srcVoi.height},
                                               {dstVoi.x, dstVoi.y, dstVoi.width, dstVoi.height}, 0, pc,
                                               interpolation, pSize);
}
WYQ_CHECK_SIGNATURE(wyqrWarpAffineGetBufSize);
