// The volume remap's two layouts (remap3.cpp) and where the rows of each lie, for the exported entries
// (remap3_ahead.cpp), which send large trilinear calls to a walk that prefetches the source ahead of it and
// cubic calls to rows that take their interior points a register at a time (remap3_cubic.cpp).
#ifndef WYQ_IMAGE_VOLUME_REMAP3_H
#define WYQ_IMAGE_VOLUME_REMAP3_H

#include "image/volume/interp3.h"
#include "wyq/wyqimage.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {

// Where the rows of a layout lie: the plane-pointer form indexes its arrays, the block form adds plane steps.
struct PlaneRows {
  const void* const* arr;
  intptr_t rowStep;
  const uint8_t* row(int32_t z, int32_t y) const {
    return static_cast<const uint8_t*>(arr[z]) + y * rowStep;
  }
};
struct BlockRows {
  const uint8_t* base;
  intptr_t planeStep, rowStep;
  const uint8_t* row(int32_t z, int32_t y) const { return base + z * planeStep + y * rowStep; }
};

// The remap of one block (signed plane steps) or of plane pointers: every check, every interpolation code.
#define WYQ_VOLUME_REMAP_LAYOUTS(T)                                                                               \
  StatusCode remapBlockOf(const T* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, \
                          const Wyq32f* pxMap, const Wyq32f* pyMap, const Wyq32f* pzMap, int32_t mapStep,       \
                          int32_t mapPlaneStep, T* pDst, int32_t dstStep, int32_t dstPlaneStep, Size3D dstVolume, \
                          int32_t interpolation);                                                               \
  StatusCode remapPlanesOf(const T* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi,              \
                           const Wyq32f* const pxMap[], const Wyq32f* const pyMap[], const Wyq32f* const pzMap[], \
                           int32_t mapStep, T* const pDst[], int32_t dstStep, Size3D dstVolume,                 \
                           int32_t interpolation);
WYQ_VOLUME_REMAP_LAYOUTS(Wyq8u)
WYQ_VOLUME_REMAP_LAYOUTS(Wyq16u)
WYQ_VOLUME_REMAP_LAYOUTS(Wyq32f)
#undef WYQ_VOLUME_REMAP_LAYOUTS

// Whether a call with its pointers given is one that the layouts' code passes on a source more than one
// plane deep; then box is the clipped source box and kind the kind it runs (0 … 5, after the reduction for
// small volumes).
bool remapCallOf(Size3D sv, Box3D voi, Size3D dv, int32_t interpolation, interp::Box* box, int* kind);

// The cubic calls (codes 4 … 7, a cubic kind run) with their interior points a register at a time, row by
// row in the layouts' order; false, with nothing written, for every other call and where the rows may not
// take their points out of order (interp::lanesAllowed), which the layouts' code is then to run.
template <class T>
bool remapCubicBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D voi, const float* px,
                     const float* py, const float* pz, int32_t mapStep, int32_t mapPlaneStep, T* pDst,
                     int32_t dstStep, int32_t dstPlaneStep, Size3D dv, int32_t interpolation);
template <class T>
bool remapCubicPlanes(const T* const pSrc[], Size3D sv, int32_t srcStep, Box3D voi, const float* const px[],
                      const float* const py[], const float* const pz[], int32_t mapStep, T* const pDst[],
                      int32_t dstStep, Size3D dv, int32_t interpolation);

}  // namespace volume
}  // namespace image
WYQ_NS_END

#endif
