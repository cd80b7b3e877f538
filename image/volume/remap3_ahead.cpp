// The volume remap's exported entries. Cubic calls go to the rows that take their interior points a
// register at a time (remap3_cubic.cpp) where those may; trilinear calls over a large source box, turned
// across it, go to the layouts' code in remap3.cpp one destination row at a time, in the same order, each row
// followed by a prefetch of the source rows ahead of the walk; every other call goes to that code whole. (A
// source of its own, so that remap3.cpp's kernels compile as they did.)
#include "image/volume/remap3.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

using interp::BlockSrc;
using interp::Box;
using interp::PlaneSrc;

// The reach of one map row into a box: the least and largest truncated y and the largest truncated z of its
// inside points, y −1 where none is. The inside test is the row kernels' (the same comparisons, lane for lane
// and, past the last register, point by point), and only inside values are converted, so the walk raises no
// flag the kernels do not.
struct Reach {
  int32_t yLow = -1, yHigh = -1, zHigh = -1;
  Reach(const Box& b, const uint8_t* xs, const uint8_t* ys, const uint8_t* zs, int32_t width) {
    using VF = simd::Vec<float, simd::kIntBytes>;
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    constexpr int kN = simd::Lanes<VF>::kN;
    const interp::Bounds<float> bb(b);
    const VF x0 = simd::splat<VF>(bb.x0), x1 = simd::splat<VF>(bb.x1), y0 = simd::splat<VF>(bb.y0),
             y1 = simd::splat<VF>(bb.y1), z0 = simd::splat<VF>(bb.z0), z1 = simd::splat<VF>(bb.z1);
    // Outside lanes (NaN among them) are set to 0 before the conversion, then to a value past every base.
    const VI none = simd::splat<VI>(-1), top = simd::splat<VI>(INT32_MAX);
    VI lowY = top, highY = none, highZ = none;
    int32_t i = 0;
    for (; i + kN <= width; i += kN) {
      const intptr_t o = 4 * static_cast<intptr_t>(i);
      const VF x = simd::load<VF>(xs + o), y = simd::load<VF>(ys + o), z = simd::load<VF>(zs + o);
      const VI in = reinterpret_cast<VI>((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1) & (z >= z0) & (z <= z1));
      const VI iy = simd::truncToInt32(reinterpret_cast<VF>(reinterpret_cast<VI>(y) & in));
      const VI iz = simd::truncToInt32(reinterpret_cast<VF>(reinterpret_cast<VI>(z) & in));
      lowY = simd::minOf(lowY, simd::select(in, iy, top));
      highY = simd::maxOf(highY, simd::select(in, iy, none)), highZ = simd::maxOf(highZ, simd::select(in, iz, none));
    }
    int32_t low = INT32_MAX;
    for (int k = 0; k < kN; ++k) {
      low = lowY[k] < low ? lowY[k] : low;
      yHigh = highY[k] > yHigh ? highY[k] : yHigh, zHigh = highZ[k] > zHigh ? highZ[k] : zHigh;
    }
    for (; i < width; ++i) {
      const intptr_t o = 4 * static_cast<intptr_t>(i);
      const float x = interp::load<float>(xs + o), y = interp::load<float>(ys + o), z = interp::load<float>(zs + o);
      if (!bb.inside(x, y, z)) continue;
      const int32_t iy = static_cast<int32_t>(y), iz = static_cast<int32_t>(z);
      low = iy < low ? iy : low, yHigh = iy > yHigh ? iy : yHigh, zHigh = iz > zHigh ? iz : zHigh;
    }
    if (yHigh >= 0) yLow = low;  // the box starts at 0 or above, so an inside base is 0 or more
  }
};

// A source box larger than the last-level cache's share is read from memory the first time the walk reaches
// a row, and a walk turned across the box reaches its rows scattered, a line at a time, so those misses come
// one after another. After each destination row, the source rows past its reach (planes z and z + 1 of its
// largest z), up to kDepth rows on, are prefetched whole across the box, each once while the walk advances;
// a walk that falls back or changes plane starts again from its frontier. A prefetch changes no result and
// never faults; every address it is given lies in the box.
struct Frontier {
  static constexpr int32_t kDepth = 8;
  // Box bytes from which the walk goes ahead: at 4 MiB of 8u the prefetch cost more than it saved.
  static constexpr int64_t kLeast = int64_t(8) << 20;
  // Source rows the first destination row must cross: a walk along the rows (a resize) is one the
  // processor's own prefetch follows.
  static constexpr int32_t kSpan = 8;
  int32_t plane = -1, last = -1, done = -1;

  template <class S>
  void after(const S& s, const Box& b, const Reach& r, intptr_t elem) {
    if (r.yHigh < 0) return;
    if (r.zHigh != plane || r.yHigh < last) plane = r.zHigh, done = r.yHigh;
    last = r.yHigh;
    const int32_t end = r.yHigh + kDepth < b.yMax ? r.yHigh + kDepth : b.yMax;
    const int32_t p1 = plane < b.zMax ? plane + 1 : plane;
    const intptr_t bytes = static_cast<intptr_t>(b.xMax - b.xMin + 1) * elem;
    for (int32_t y = done + 1; y <= end; ++y) {
      const uint8_t* r0 = s.at(b.xMin, y, plane);
      const uint8_t* r1 = s.at(b.xMin, y, p1);
      for (intptr_t q = 0; q < bytes; q += 64) __builtin_prefetch(r0 + q), __builtin_prefetch(r1 + q);
    }
    if (end > done) done = end;
  }
};

// Whether a call is one that the layouts' code passes and runs trilinear (code 2 on volumes of at least 2
// voxels on every axis), on a source more than one plane deep whose clipped box holds kLeast bytes or more,
// and whose first destination row (maps xs[0], ys[0], zs[0], read only then) reaches across kSpan rows or
// more; then box is that box.
bool aheadOf(bool pointers, Size3D sv, Box3D voi, Size3D dv, int32_t interpolation, int32_t elem, Box* box,
             const float* const* xs, const float* const* ys, const float* const* zs) {
  int kind;
  if (!pointers || interpolation != 2 || !remapCallOf(sv, voi, dv, interpolation, box, &kind) || kind != 1)
    return false;
  if (int64_t(box->xMax - box->xMin + 1) * (box->yMax - box->yMin + 1) * (box->zMax - box->zMin + 1) * elem <
      Frontier::kLeast)
    return false;
  const Reach r(*box, reinterpret_cast<const uint8_t*>(xs[0]), reinterpret_cast<const uint8_t*>(ys[0]),
                reinterpret_cast<const uint8_t*>(zs[0]), dv.width);
  return r.yHigh >= 0 && r.yHigh - r.yLow >= Frontier::kSpan;
}

template <class T>
StatusCode remapBlockEntry(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D voi,
                           const float* px, const float* py, const float* pz, int32_t mapStep, int32_t mapPlaneStep,
                           T* pDst, int32_t dstStep, int32_t dstPlaneStep, Size3D dv, int32_t interpolation) {
  if (interpolation >= 4 && remapCubicBlock(pSrc, sv, srcStep, srcPlaneStep, voi, px, py, pz, mapStep,
                                             mapPlaneStep, pDst, dstStep, dstPlaneStep, dv, interpolation))
    return StatusOk;
  Box b;
  if (!aheadOf(pSrc && pDst && px && py && pz, sv, voi, dv, interpolation, sizeof(T), &b, &px, &py, &pz))
    return remapBlockOf(pSrc, sv, srcStep, srcPlaneStep, voi, px, py, pz, mapStep, mapPlaneStep, pDst, dstStep,
                        dstPlaneStep, dv, interpolation);
  // Row by row through the layout's own code (a destination one row deep): the same checks, box, kind and
  // row kernel, so every voxel is the one the whole call gives.
  const BlockSrc<T> s{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, interp::rowBytesOf<T>(srcStep)};
  const BlockRows d{reinterpret_cast<const uint8_t*>(pDst), dstPlaneStep, dstStep};
  const BlockRows x{reinterpret_cast<const uint8_t*>(px), mapPlaneStep, mapStep};
  const BlockRows y{reinterpret_cast<const uint8_t*>(py), mapPlaneStep, mapStep};
  const BlockRows z{reinterpret_cast<const uint8_t*>(pz), mapPlaneStep, mapStep};
  Frontier fr;
  for (int32_t k = 0; k < dv.depth; ++k)
    for (int32_t j = 0; j < dv.height; ++j) {
      const uint8_t *xr = x.row(k, j), *yr = y.row(k, j), *zr = z.row(k, j);
      remapBlockOf(pSrc, sv, srcStep, srcPlaneStep, voi, reinterpret_cast<const float*>(xr),
                   reinterpret_cast<const float*>(yr), reinterpret_cast<const float*>(zr), mapStep, mapPlaneStep,
                   reinterpret_cast<T*>(const_cast<uint8_t*>(d.row(k, j))), dstStep, dstPlaneStep, {dv.width, 1, 1},
                   interpolation);
      fr.after(s, b, Reach(b, xr, yr, zr, dv.width), sizeof(T));
    }
  return StatusOk;
}

template <class T>
StatusCode remapPlanesEntry(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D voi, const float* const px[],
                            const float* const py[], const float* const pz[], int32_t mapStep, T* const pDst[],
                            int32_t dstStep, Size3D dv, int32_t interpolation) {
  if (interpolation >= 4 &&
      remapCubicPlanes(pSrc, sv, srcStep, voi, px, py, pz, mapStep, pDst, dstStep, dv, interpolation))
    return StatusOk;
  Box b;
  if (!aheadOf(pSrc && pDst && px && py && pz, sv, voi, dv, interpolation, sizeof(T), &b, px, py, pz))
    return remapPlanesOf(pSrc, sv, srcStep, voi, px, py, pz, mapStep, pDst, dstStep, dv, interpolation);
  const PlaneSrc<T> s{pSrc, interp::rowBytesOf<T>(srcStep)};
  const PlaneRows d{reinterpret_cast<const void* const*>(pDst), dstStep};
  const PlaneRows x{reinterpret_cast<const void* const*>(px), mapStep};
  const PlaneRows y{reinterpret_cast<const void* const*>(py), mapStep};
  const PlaneRows z{reinterpret_cast<const void* const*>(pz), mapStep};
  Frontier fr;
  for (int32_t k = 0; k < dv.depth; ++k)
    for (int32_t j = 0; j < dv.height; ++j) {
      const float* xr[1] = {reinterpret_cast<const float*>(x.row(k, j))};
      const float* yr[1] = {reinterpret_cast<const float*>(y.row(k, j))};
      const float* zr[1] = {reinterpret_cast<const float*>(z.row(k, j))};
      T* dr[1] = {reinterpret_cast<T*>(const_cast<uint8_t*>(d.row(k, j)))};
      remapPlanesOf(pSrc, sv, srcStep, voi, xr, yr, zr, mapStep, dr, dstStep, {dv.width, 1, 1}, interpolation);
      fr.after(s, b,
               Reach(b, reinterpret_cast<const uint8_t*>(xr[0]), reinterpret_cast<const uint8_t*>(yr[0]),
                     reinterpret_cast<const uint8_t*>(zr[0]), dv.width),
               sizeof(T));
    }
  return StatusOk;
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;
using wyq::WYQ_CODE::image::volume::interp::volumeRowStep;

#define WYQ_VOLUME_REMAP(W, T)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqrRemap_##W##_C1V)(                                                               \
      const T* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, const Wyq32f* pxMap,   \
      const Wyq32f* pyMap, const Wyq32f* pzMap, int32_t mapStep, int32_t mapPlaneStep, T* pDst, int32_t dstStep,   \
      int32_t dstPlaneStep, Size3D dstVolume, int32_t interpolation) {                                             \
    return remapBlockEntry<T>(pSrc, srcVolume, volumeRowStep<T>(srcVolume, srcStep), srcPlaneStep, srcVoi,         \
                              pxMap, pyMap, pzMap, mapStep, mapPlaneStep, pDst, dstStep, dstPlaneStep,             \
                              dstVolume, interpolation);                                                           \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqrRemap_##W##_C1V);                                                                        \
  extern "C" StatusCode WYQ_FN(wyqrRemap_##W##_C1PV)(                                                              \
      const T* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, const Wyq32f* const pxMap[],         \
      const Wyq32f* const pyMap[], const Wyq32f* const pzMap[], int32_t mapStep, T* const pDst[], int32_t dstStep, \
      Size3D dstVolume, int32_t interpolation) {                                                                   \
    return remapPlanesEntry<T>(pSrc, srcVolume, volumeRowStep<T>(srcVolume, srcStep), srcVoi, pxMap, pyMap,        \
                               pzMap, mapStep, pDst, dstStep, dstVolume, interpolation);                           \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqrRemap_##W##_C1PV);
WYQ_VOLUME_REMAP(8u, Wyq8u)
WYQ_VOLUME_REMAP(16u, Wyq16u)
WYQ_VOLUME_REMAP(32f, Wyq32f)
#undef WYQ_VOLUME_REMAP
