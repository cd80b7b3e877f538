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
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace image {

// `bytes` bytes from src to dst (no overlap) on the signal byte copy; streamAbove as copyBytes takes it.
// The byte kernels take counts of the address width: longer runs go in pieces of 2^30 bytes (a multiple
// of every pattern size), so a 64-bit count is honoured exactly on either word size.
constexpr uint64_t kPiece = uint64_t{1} << 30;
void copyRunInPieces(const void* src, void* dst, uint64_t bytes, size_t streamAbove);
inline void copyRun(const void* src, void* dst, uint64_t bytes, size_t streamAbove) {
  if (bytes > kPiece) copyRunInPieces(src, dst, bytes, streamAbove);
  else if (bytes) copyBytes(src, dst, static_cast<size_t>(bytes), streamAbove);
}
// A pixel value prepared once for any number of fills: a whole pixel of 1, 2, 3, 4, 6, 8, 12 or 16 bytes,
// or channels 0 to 2 of a four-channel pixel whose channel 3 each fill leaves as it is (alpha kept).
class PixelFill {
 public:
  // blocks: pattern() is wanted (64 bytes of it at least).
  PixelFill(const void* pixel, int pixelBytes, bool blocks = false);
  static PixelFill alphaKept(const void* value3, int elemBytes);
  // `pixels` pixels from dst; with nt, cache-bypassing stores and a store fence (whole pixels only).
  void run(void* dst, uint64_t pixels, bool nt) const;
  // The pixel repeated from its channel 0 (64 bytes or more; alpha kept: 16 pixels, channel 3 zero), for
  // callers that store blocks of it in the pixel's phase.
  const uint8_t* pattern() const { return pattern_; }
  int pixelBytes() const { return pixelBytes_; }
  bool keepsAlpha() const { return kind_ == kAlpha; }

 private:
  PixelFill() = default;
  enum Kind { kPeriodic, kThree, kAlpha } kind_ = kPeriodic;
  int pixelBytes_ = 1, elemBytes_ = 1;
  Wyq64u lo_ = 0, hi_ = 0;
  alignas(16) uint8_t pattern_[256];
};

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
// src; channel 3 of the destination keeps its value.
void copyRowAC4(const void* src, void* dst, uint64_t pixels, int elemBytes);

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
