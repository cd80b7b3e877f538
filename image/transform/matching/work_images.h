// Zero-padded work images: a block of a caller's image converted to 32f into a dense work image of
// dstWidth x dstHeight pixels of K floats (row pitch exactly dstWidth * K floats), every other cell +0.0,
// so that circular correlations and convolutions of work images equal the linear ones of the blocks.
//
// owniClipRectZeroTail_*: the block at the top-left corner; 1 <= width <= dstWidth, 1 <= height <=
// dstHeight. owniShiftClipRectZeroTail_*: the block at (shiftX, shiftY), 0 <= shiftX < dstWidth,
// 0 <= shiftY < dstHeight, clipped to the work image (no source sample beyond the clipped block is read).
// The caller guarantees the bounds; nothing is checked or reported. Every channel converts alike (a C4
// row is 4 * width samples).
#ifndef WYQ_IMAGE_TRANSFORM_MATCHING_WORK_IMAGES_H
#define WYQ_IMAGE_TRANSFORM_MATCHING_WORK_IMAGES_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace image {
namespace matching {

#define WYQ_CLIP_ZERO_TAIL(name, T)                                                                  \
  void name(const T* pSrc, int32_t srcStep, int32_t width, int32_t height, Wyq32f* pDst, int32_t dstWidth, \
            int32_t dstHeight);
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_8u32f_C1R, Wyq8u)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_8u32f_C3R, Wyq8u)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_8u32f_C4R, Wyq8u)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16u32f_C1R, Wyq16u)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16s32f_C1R, Wyq16s)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16s32f_C3R, Wyq16s)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16s32f_C4R, Wyq16s)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_32f_C1R, Wyq32f)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_32f_C3R, Wyq32f)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_32f_C4R, Wyq32f)
#undef WYQ_CLIP_ZERO_TAIL

#define WYQ_SHIFT_CLIP_ZERO_TAIL(name, T)                                                            \
  void name(const T* pSrc, int32_t srcStep, int32_t width, int32_t height, Wyq32f* pDst, int32_t dstWidth, \
            int32_t dstHeight, int32_t shiftX, int32_t shiftY);
WYQ_SHIFT_CLIP_ZERO_TAIL(owniShiftClipRectZeroTail_8u32f_C1R, Wyq8u)
WYQ_SHIFT_CLIP_ZERO_TAIL(owniShiftClipRectZeroTail_16u32f_C1R, Wyq16u)
WYQ_SHIFT_CLIP_ZERO_TAIL(owniShiftClipRectZeroTail_32f_C1R, Wyq32f)
#undef WYQ_SHIFT_CLIP_ZERO_TAIL

}  // namespace matching
}  // namespace image
WYQ_NS_END

#endif
