// Internal kernels of image data exchange, for every image family: 2-D byte copies (plain and managed),
// pixel fills of any pixel size, alpha-keeping row copies and fills, the constant-border builder, channel
// duplication and the store fence. They check nothing: callers have rejected null pointers and sizes below
// 1. Byte counts are 64-bit and split into pieces the byte kernels take; steps are used unchanged.
// The channel-layout, masked and plane kernels are the maps of image/copy/permute.h.
#ifndef WYQ_IMAGE_COPY_COPY_H
#define WYQ_IMAGE_COPY_COPY_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {

// `bytes` bytes from src to dst (no overlap) on the signal byte copy; streamAbove as copyBytes takes it.
void copyRun(const void* src, void* dst, uint64_t bytes, size_t streamAbove);
// `pixels` pixels of `pixelBytes` (1, 2, 3, 4, 6, 8, 12 or 16) bytes each set to the bytes at pixel.
void fillRun(const void* pixel, int pixelBytes, void* dst, uint64_t pixels, bool nt);

// Rows of rowBytes bytes; one run when both steps equal the row length. Cache bypass by kCopyRule.
void copy2D(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, uint64_t rowBytes, uint64_t height,
            Stream mode);
// The managed copy: cache-bypassing stores exactly when `stream`.
void copyManaged2D(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, uint64_t rowBytes,
                   uint64_t height, bool stream);
// Rows of `width` pixels set to the pixel value; one run when dstStep equals the row length. Cache bypass
// by kFillRule on the region's bytes.
void fill2D(const void* pixel, int pixelBytes, void* dst, intptr_t dstStep, uint64_t width, uint64_t height,
            Stream mode);

// Four-channel rows of `pixels` pixels of elemBytes (1, 2 or 4) bytes per channel: channels 0 to 2 from
// src (copy) or from value[0..2] (fill); channel 3 of the destination keeps its value.
void copyRowAC4(const void* src, void* dst, uint64_t pixels, int elemBytes);
void fillRowAC4(const void* value3, void* dst, uint64_t pixels, int elemBytes);

// The constant-border image: the source region (srcW by srcH pixels) at row top and column left of a dstW
// by dstH destination, every other pixel the value (channels bytes of elemBytes each; with alphaKept,
// channel 3 of every destination pixel is never written). With src null the region is neither read nor
// written (the in-place fill). Sizes arrive validated: left + srcW <= dstW, top + srcH <= dstH.
struct BorderGeometry {
  uint64_t srcW, srcH, dstW, dstH, top, left;
};
void constBorder(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, const BorderGeometry& g,
                 const void* value, int channels, int elemBytes, bool alphaKept);

// Every channel of each destination pixel (3 or 4 bytes) set to the source byte.
void dup2D(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, uint64_t width, uint64_t height,
           int channels);

// Orders every earlier non-temporal store of this thread before later stores; kernels that stream end
// with it. No MMX state is used anywhere, so none needs emptying.
void storeFence();

}  // namespace image
WYQ_NS_END

#endif
