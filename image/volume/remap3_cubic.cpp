// The cubic volume remaps (codes 4 … 7) of both layouts with the interior points a register at a time
// (interp::cubicRemapRow). Taken when every exception is masked and the destination shares no byte with the
// source or the maps; a 32f row that meets a NaN result is done again by the layouts' code (remap3.cpp),
// whose point loop then writes every voxel this row wrote, so each row is that loop's, NaN payloads
// included. Its own source, so that the layouts' code keeps its compiled point loop (the NaN that survives
// where two meet is an artefact of its compiled operand order).
#include "image/volume/remap3.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {

using interp::BlockSrc;
using interp::Box;
using interp::join;
using interp::lanesAllowed;
using interp::PlaneSrc;
using interp::Span;
using interp::spanOf;

bool remapCallOf(Size3D sv, Box3D voi, Size3D dv, int32_t interpolation, Box* box, int* kind) {
  if (sv.width < 1 || sv.height < 1 || sv.depth < 2 || voi.x < 0 || voi.y < 0 || voi.z < 0 || voi.width < 1 ||
      voi.height < 1 || voi.depth < 1 || dv.width < 1 || dv.height < 1 || dv.depth < 1)
    return false;
  const int32_t c = interpolation;
  if ((c != 1 && c != 2 && (c < 4 || c > 7)) || voi.x >= sv.width || voi.y >= sv.height || voi.z >= sv.depth)
    return false;
  const auto last = [](int32_t o, int32_t w, int32_t n) { return o + (w < n - o ? w : n - o) - 1; };
  *box = {voi.x, last(voi.x, voi.width, sv.width), voi.y, last(voi.y, voi.height, sv.height),
          voi.z, last(voi.z, voi.depth, sv.depth)};
  // Cubic needs 4 voxels per axis, trilinear 2.
  const int32_t small = sv.width < sv.height ? sv.width : sv.height;
  const int32_t least = small < sv.depth ? small : sv.depth;
  *kind = least < 2 ? 0 : least < 4 && c >= 4 ? 1 : interp::kindOf(c);
  return true;
}

namespace {

// The rows of a destination in the layouts' order, planes outer; redo(k, j) has a row that met a NaN result
// run again by the layouts' code.
template <class T, class S, class R, class Redo>
void cubicRows(int kind, const S& s, const Box& b, const R& d, const R& x, const R& y, const R& z, Size3D dv,
               Redo&& redo) {
  const auto rows = [&](auto tag) {
    constexpr int K = decltype(tag)::value;
    for (int32_t k = 0; k < dv.depth; ++k)
      for (int32_t j = 0; j < dv.height; ++j)
        if (!interp::cubicRemapRow<T, K>(s, b, const_cast<uint8_t*>(d.row(k, j)), x.row(k, j), y.row(k, j),
                                         z.row(k, j), dv.width))
          redo(k, j);
  };
  switch (kind) {
    case 2: return rows(std::integral_constant<int, 2>());
    case 3: return rows(std::integral_constant<int, 3>());
    case 4: return rows(std::integral_constant<int, 4>());
    default: return rows(std::integral_constant<int, 5>());
  }
}

}  // namespace

template <class T>
bool remapCubicBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D voi, const float* px,
                     const float* py, const float* pz, int32_t mapStep, int32_t mapPlaneStep, T* pDst,
                     int32_t dstStep, int32_t dstPlaneStep, Size3D dv, int32_t interpolation) {
  Box b;
  int kind;
  if (!pSrc || !pDst || !px || !py || !pz || !remapCallOf(sv, voi, dv, interpolation, &b, &kind) || kind < 2)
    return false;
  const BlockSrc<T> s{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, interp::rowBytesOf<T>(srcStep)};
  const int64_t e = sizeof(T);
  const auto map = [&](const float* m) { return spanOf(m, mapPlaneStep, dv.depth, mapStep, dv.height, 4 * dv.width); };
  if (!lanesAllowed(spanOf(pDst, dstPlaneStep, dv.depth, dstStep, dv.height, e * dv.width),
                    {spanOf(pSrc, srcPlaneStep, sv.depth, s.rowBytes, sv.height, e * sv.width), map(px), map(py),
                     map(pz)}))
    return false;
  const BlockRows d{reinterpret_cast<const uint8_t*>(pDst), dstPlaneStep, dstStep};
  const BlockRows x{reinterpret_cast<const uint8_t*>(px), mapPlaneStep, mapStep};
  const BlockRows y{reinterpret_cast<const uint8_t*>(py), mapPlaneStep, mapStep};
  const BlockRows z{reinterpret_cast<const uint8_t*>(pz), mapPlaneStep, mapStep};
  cubicRows<T>(kind, s, b, d, x, y, z, dv, [&](int32_t k, int32_t j) {
    remapBlockOf(pSrc, sv, srcStep, srcPlaneStep, voi, reinterpret_cast<const float*>(x.row(k, j)),
                 reinterpret_cast<const float*>(y.row(k, j)), reinterpret_cast<const float*>(z.row(k, j)), mapStep,
                 mapPlaneStep, reinterpret_cast<T*>(const_cast<uint8_t*>(d.row(k, j))), dstStep, dstPlaneStep,
                 {dv.width, 1, 1}, interpolation);
  });
  return true;
}

template <class T>
bool remapCubicPlanes(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D voi, const float* const px[],
                      const float* const py[], const float* const pz[], int32_t mapStep, T* const pDst[],
                      int32_t dstStep, Size3D dv, int32_t interpolation) {
  Box b;
  int kind;
  if (!pSrc || !pDst || !px || !py || !pz || !remapCallOf(sv, voi, dv, interpolation, &b, &kind) || kind < 2)
    return false;
  const PlaneSrc<T> s{pSrc, interp::rowBytesOf<T>(srcStep)};
  const int64_t e = sizeof(T);
  // The hulls of the planes of the source, of each map and of the destination.
  const Span none{INT64_MAX, INT64_MIN};
  Span src = none, mx = none, my = none, mz = none, dst = none;
  for (int32_t k = 0; k < sv.depth; ++k) join(src, spanOf(pSrc[k], s.rowBytes, sv.height, 0, 1, e * sv.width));
  for (int32_t k = 0; k < dv.depth; ++k) {
    join(mx, spanOf(px[k], mapStep, dv.height, 0, 1, 4 * dv.width));
    join(my, spanOf(py[k], mapStep, dv.height, 0, 1, 4 * dv.width));
    join(mz, spanOf(pz[k], mapStep, dv.height, 0, 1, 4 * dv.width));
    join(dst, spanOf(pDst[k], dstStep, dv.height, 0, 1, e * dv.width));
  }
  if (!lanesAllowed(dst, {src, mx, my, mz})) return false;
  const PlaneRows d{reinterpret_cast<const void* const*>(pDst), dstStep};
  const PlaneRows x{reinterpret_cast<const void* const*>(px), mapStep};
  const PlaneRows y{reinterpret_cast<const void* const*>(py), mapStep};
  const PlaneRows z{reinterpret_cast<const void* const*>(pz), mapStep};
  cubicRows<T>(kind, s, b, d, x, y, z, dv, [&](int32_t k, int32_t j) {
    const float* xr[1] = {reinterpret_cast<const float*>(x.row(k, j))};
    const float* yr[1] = {reinterpret_cast<const float*>(y.row(k, j))};
    const float* zr[1] = {reinterpret_cast<const float*>(z.row(k, j))};
    T* dr[1] = {reinterpret_cast<T*>(const_cast<uint8_t*>(d.row(k, j)))};
    remapPlanesOf(pSrc, sv, srcStep, voi, xr, yr, zr, mapStep, dr, dstStep, {dv.width, 1, 1}, interpolation);
  });
  return true;
}

template bool remapCubicBlock<uint8_t>(const uint8_t*, Size3D, int32_t, int32_t, Box3D, const float*, const float*,
                                       const float*, int32_t, int32_t, uint8_t*, int32_t, int32_t, Size3D, int32_t);
template bool remapCubicBlock<uint16_t>(const uint16_t*, Size3D, int32_t, int32_t, Box3D, const float*,
                                        const float*, const float*, int32_t, int32_t, uint16_t*, int32_t, int32_t,
                                        Size3D, int32_t);
template bool remapCubicBlock<float>(const float*, Size3D, int32_t, int32_t, Box3D, const float*, const float*,
                                     const float*, int32_t, int32_t, float*, int32_t, int32_t, Size3D, int32_t);
template bool remapCubicPlanes<uint8_t>(const uint8_t* const[], Size3D, int32_t, Box3D, const float* const[],
                                        const float* const[], const float* const[], int32_t, uint8_t* const[],
                                        int32_t, Size3D, int32_t);
template bool remapCubicPlanes<uint16_t>(const uint16_t* const[], Size3D, int32_t, Box3D, const float* const[],
                                         const float* const[], const float* const[], int32_t, uint16_t* const[],
                                         int32_t, Size3D, int32_t);
template bool remapCubicPlanes<float>(const float* const[], Size3D, int32_t, Box3D, const float* const[],
                                      const float* const[], const float* const[], int32_t, float* const[], int32_t,
                                      Size3D, int32_t);

}  // namespace volume
}  // namespace image
WYQ_NS_END
