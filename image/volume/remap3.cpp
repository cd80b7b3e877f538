// Volume remap: destination voxel (i, j, k) takes the source value interpolated at the position held by
// element (i, j, k) of the x, y and z maps (absolute source coordinates); positions outside the clipped
// source box leave their voxel. A source one plane deep goes to the two-dimensional remap of plane 0.
#include "image/volume/remap3.h"

// Validates a volume remap call, clips its source box and runs one row kernel per destination row,
// for block and plane-pointer layouts and three element types. Both layouts share one path: null
// check, size and code checks, the single-plane hand-over, clipping, then a runtime kind turned
// into a template argument for the row loop. The hand-over has to come before clipping, since the
// two-dimensional functions take the caller's unclipped region and code. No state outlives a call,
// so a caller may remap a volume one destination row at a time and get the same voxels.
extern "C" decltype(wyqiRemap_8u_C1R) WYQ_FN(wyqiRemap_8u_C1R);
extern "C" decltype(wyqiRemap_16u_C1R) WYQ_FN(wyqiRemap_16u_C1R);
extern "C" decltype(wyqiRemap_32f_C1R) WYQ_FN(wyqiRemap_32f_C1R);

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

using interp::BlockSrc;
using interp::Box;
using interp::PlaneSrc;

// Picks the two-dimensional function by element type at compile time; a T that is neither uint8_t
// nor uint16_t takes the 32f one.
template <class T>
StatusCode remap2d(const T* src, Size2D size, int32_t step, Rect2D roi, const float* xm, int32_t xs, const float* ym,
                   int32_t ys, T* dst, int32_t dstStep, Size2D dsize, int32_t interp) {
  // The choice must be if constexpr: an ordinary if would compile all three calls for each T, and
  // a pointer to one element type does not convert to another.
  if constexpr (std::is_same<T, uint8_t>::value)
    return WYQ_FN(wyqiRemap_8u_C1R)(src, size, step, roi, xm, xs, ym, ys, dst, dstStep, dsize, interp);
  else if constexpr (std::is_same<T, uint16_t>::value)
    return WYQ_FN(wyqiRemap_16u_C1R)(src, size, step, roi, xm, xs, ym, ys, dst, dstStep, dsize, interp);
  else
    return WYQ_FN(wyqiRemap_32f_C1R)(src, size, step, roi, xm, xs, ym, ys, dst, dstStep, dsize, interp);
}

// Kind is a template argument, so the row kernel is compiled separately for each kind and the
// loops carry no switch. Rows run in ascending j within ascending k. The const_cast is there
// because the row helpers return const pointers for maps and destination alike.
template <class T, int Kind, class S, class R>
void remapVolume(const S& s, const Box& b, const R& dst, const R& xm, const R& ym, const R& zm, Size3D dv) {
  for (int32_t k = 0; k < dv.depth; ++k)
    for (int32_t j = 0; j < dv.height; ++j)
      interp::remapRow<T, Kind>(s, b, const_cast<uint8_t*>(dst.row(k, j)), xm.row(k, j), ym.row(k, j), zm.row(k, j),
                                dv.width);
}

template <class T, class S, class R>
void dispatch(int kind, const S& s, const Box& b, const R& d, const R& x, const R& y, const R& z, Size3D dv) {
  switch (kind) {
    case 0: return remapVolume<T, 0>(s, b, d, x, y, z, dv);
    case 1: return remapVolume<T, 1>(s, b, d, x, y, z, dv);
    case 2: return remapVolume<T, 2>(s, b, d, x, y, z, dv);
    case 3: return remapVolume<T, 3>(s, b, d, x, y, z, dv);
    case 4: return remapVolume<T, 4>(s, b, d, x, y, z, dv);
    // Takes kind 5 and any value outside 0 to 4, so a kind added later needs its own case here.
    default: return remapVolume<T, 5>(s, b, d, x, y, z, dv);
  }
}

// The checks and the preparation shared by both layouts; plane0 gives the hand-over's plane-0 pointers.
struct Prepared {
  // Inclusive bounds, set only when clip succeeds.
  Box box;
  // Set by prepare from the interpolation code; clip may lower it, never raise it.
  int kind;
};

// Size faults are reported ahead of a bad interpolation code, and out is written only on success,
// its kind alone.
StatusCode prepare(Size3D sv, Box3D voi, Size3D dv, int32_t interpolation, Prepared* out) {
  // Tests only signs and emptiness. A box that starts or ends past the source passes here and is
  // left to clip.
  if (sv.width < 1 || sv.height < 1 || sv.depth < 1 || voi.x < 0 || voi.y < 0 || voi.z < 0 || voi.width < 1 ||
      voi.height < 1 || voi.depth < 1 || dv.width < 1 || dv.height < 1 || dv.depth < 1)
    return ErrSize;
  const int32_t c = interpolation;
  // Accepts 1, 2 and 4 to 7; 0, 3 and 8, for example, are refused.
  if (c != 1 && c != 2 && (c < 4 || c > 7)) return ErrInterpolation;
  out->kind = interp::kindOf(c);
  return StatusOk;
}

// Needs a kind already set by prepare. On the warning, p is left as it was.
StatusCode clip(Size3D sv, Box3D voi, Prepared* p) {
  // Has to precede the lambda below: with an origin at or past the source's end, n - o would be
  // zero or negative and the last index would fall before the first.
  if (voi.x >= sv.width || voi.y >= sv.height || voi.z >= sv.depth) return WarnSrcVoiOutside;
  // Compares w with n - o instead of forming o + w, which could overflow for a huge width. With o
  // = 10 and n = 64, w = 100 gives 10 + 54 - 1 = 63, and w = 20 gives 29.
  const auto last = [](int32_t o, int32_t w, int32_t n) { return o + (w < n - o ? w : n - o) - 1; };
  p->box = {voi.x, last(voi.x, voi.width, sv.width), voi.y, last(voi.y, voi.height, sv.height),
            voi.z, last(voi.z, voi.depth, sv.depth)};
  // Small volumes: cubic needs 4 voxels per axis, trilinear 2.
  const int32_t small = sv.width < sv.height ? sv.width : sv.height;
  // Taken from the whole source, not the clipped box, so a thin box inside a large volume keeps
  // its kind.
  const int32_t least = small < sv.depth ? small : sv.depth;
  // A 64 x 64 x 3 source with a cubic kind drops to 1 here; a 64 x 1 x 8 one drops to 1 and then
  // to 0 on the next line.
  if (least < 4 && p->kind >= 2) p->kind = 1;
  if (least < 2) p->kind = 0;
  return StatusOk;
}

template <class T>
StatusCode remapBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D voi, const float* px,
                      const float* py, const float* pz, int32_t mapStep, int32_t mapPlaneStep, T* pDst,
                      int32_t dstStep, int32_t dstPlaneStep, Size3D dv, int32_t interpolation) {
  // Comes first, so a null pointer is reported even when sizes are bad too.
  if (!pSrc || !pDst || !px || !py || !pz) return ErrNullPointer;
  Prepared p;
  StatusCode st = prepare(sv, voi, dv, interpolation, &p);
  if (st != StatusOk) return st;
  // The z map must be non-null but is not read on this path.
  if (sv.depth == 1)
    return remap2d<T>(pSrc, {sv.width, sv.height}, srcStep, {voi.x, voi.y, voi.width, voi.height}, px, mapStep, py,
                      mapStep, pDst, dstStep, {dv.width, dv.height}, interpolation);
  if ((st = clip(sv, voi, &p)) != StatusOk) return st;
  // The row step in whole elements (a step that is no multiple of the element is rounded down).
  const intptr_t rowBytes = interp::rowBytesOf<T>(srcStep);
  // Plane step and row step are both plain integers, so swapping them would still compile; the
  // order is pointer, plane step, row step, as in BlockRows.
  const BlockSrc<T> s{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, rowBytes};
  // Destination and map steps are used in bytes as given; only the source step is rounded.
  const BlockRows d{reinterpret_cast<const uint8_t*>(pDst), dstPlaneStep, dstStep};
  const BlockRows x{reinterpret_cast<const uint8_t*>(px), mapPlaneStep, mapStep};
  const BlockRows y{reinterpret_cast<const uint8_t*>(py), mapPlaneStep, mapStep};
  const BlockRows z{reinterpret_cast<const uint8_t*>(pz), mapPlaneStep, mapStep};
  dispatch<T>(p.kind, s, p.box, d, x, y, z, dv);
  return StatusOk;
}

// Differs from remapBlock only in how rows are found: a plane is looked up in its pointer array,
// so no plane step is needed and planes may lie anywhere in memory.
template <class T>
StatusCode remapPlanes(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D voi, const float* const px[],
                       const float* const py[], const float* const pz[], int32_t mapStep, T* const pDst[],
                       int32_t dstStep, Size3D dv, int32_t interpolation) {
  // Tests the arrays themselves, not their entries; the caller must supply a valid pointer for
  // each plane the call uses.
  if (!pSrc || !pDst || !px || !py || !pz) return ErrNullPointer;
  Prepared p;
  StatusCode st = prepare(sv, voi, dv, interpolation, &p);
  if (st != StatusOk) return st;
  if (sv.depth == 1)
    return remap2d<T>(pSrc[0], {sv.width, sv.height}, srcStep, {voi.x, voi.y, voi.width, voi.height}, px[0],
                      mapStep, py[0], mapStep, pDst[0], dstStep, {dv.width, dv.height}, interpolation);
  if ((st = clip(sv, voi, &p)) != StatusOk) return st;
  const intptr_t rowBytes = interp::rowBytesOf<T>(srcStep);
  const PlaneSrc<T> s{pSrc, rowBytes};
  // The destination and map arrays are indexed by destination plane, so each needs dv.depth
  // entries.
  const PlaneRows d{reinterpret_cast<const void* const*>(pDst), dstStep};
  const PlaneRows x{reinterpret_cast<const void* const*>(px), mapStep};
  const PlaneRows y{reinterpret_cast<const void* const*>(py), mapStep};
  const PlaneRows z{reinterpret_cast<const void* const*>(pz), mapStep};
  dispatch<T>(p.kind, s, p.box, d, x, y, z, dv);
  return StatusOk;
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;

// The layouts' calls as the exported entries made them; the entries (remap3_ahead.cpp) choose between these
// and the trilinear walk with the prefetch ahead.
#define WYQ_VOLUME_REMAP(W, T)                                                                                     \
  StatusCode wyq::WYQ_CODE::image::volume::remapBlockOf(                                                           \
      const T* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, const Wyq32f* pxMap,   \
      const Wyq32f* pyMap, const Wyq32f* pzMap, int32_t mapStep, int32_t mapPlaneStep, T* pDst, int32_t dstStep,   \
      int32_t dstPlaneStep, Size3D dstVolume, int32_t interpolation) {                                             \
    return remapBlock<T>(pSrc, srcVolume, srcStep, srcPlaneStep, srcVoi, pxMap, pyMap, pzMap, mapStep,             \
                         mapPlaneStep, pDst, dstStep, dstPlaneStep, dstVolume, interpolation);                     \
  }                                                                                                                \
  StatusCode wyq::WYQ_CODE::image::volume::remapPlanesOf(                                                          \
      const T* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, const Wyq32f* const pxMap[],         \
      const Wyq32f* const pyMap[], const Wyq32f* const pzMap[], int32_t mapStep, T* const pDst[], int32_t dstStep, \
      Size3D dstVolume, int32_t interpolation) {                                                                   \
    return remapPlanes<T>(pSrc, srcVolume, srcStep, srcVoi, pxMap, pyMap, pzMap, mapStep, pDst, dstStep,           \
                          dstVolume, interpolation);                                                               \
  }
// Each use defines both layouts for one element type as ordinary overloads, which other sources
// can link against although the templates above are local to this one. The types must match the
// list in remap3.h.
WYQ_VOLUME_REMAP(8u, Wyq8u)
WYQ_VOLUME_REMAP(16u, Wyq16u)
WYQ_VOLUME_REMAP(32f, Wyq32f)
#undef WYQ_VOLUME_REMAP
