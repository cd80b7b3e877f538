// Super-sampling resize tiles of 32f images. The one- and four-channel entries are in super_32f_half.cpp,
// which takes their 2:1 rows in the default environment and calls the tile paths below for the rest.
#include "image/resize/super_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

// The tile paths of the one- and four-channel entries, with the entries' signatures; internal names.
#define WYQ_RESIZE_SUPER_TILES(C)                                                                             \
  extern "C" StatusCode WYQ_FN(superTiles_32f_C##C##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,      \
                                                       int32_t dstStep, Point2D dstOffset, Size2D dstSize,     \
                                                       const ResizeSpec* pSpec, Wyq8u* pBuffer) {              \
    return super::entry<float, C, Elem::F32>(reinterpret_cast<const float*>(pSrc), srcStep,                    \
                                             reinterpret_cast<float*>(pDst), dstStep, dstOffset.x, dstOffset.y, \
                                             dstSize.width, dstSize.height, pSpec, pBuffer, TagResize);         \
  }                                                                                                           \
  extern "C" StatusCode WYQ_FN(superTiles_32f_C##C##R_L)(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst,   \
                                                         intptr_t dstStep, Point2D_L dstOffset,                \
                                                         Size2D_L dstSize, const ResizeSpec* pSpec,            \
                                                         Wyq8u* pBuffer) {                                     \
    return super::entry<float, C, Elem::F32>(reinterpret_cast<const float*>(pSrc), srcStep,                    \
                                             reinterpret_cast<float*>(pDst), dstStep, dstOffset.x, dstOffset.y, \
                                             dstSize.width, dstSize.height, pSpec, pBuffer, TagResizeL);        \
  }
WYQ_RESIZE_SUPER_TILES(1)
WYQ_RESIZE_SUPER(32f, float, 3, Elem::F32)
WYQ_RESIZE_SUPER_TILES(4)
#undef WYQ_RESIZE_SUPER_TILES
