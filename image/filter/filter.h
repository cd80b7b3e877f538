// What the filters with border share: the row-driver signature and the border driver that cuts a region
// into border strips and an inner region, builds each strip as a small bordered copy in the caller's
// buffer, and runs one row driver per piece.
//
// A row driver computes a piece of w x h destination pixels from a source in which every pixel of every
// window is readable: src is the source pixel under the piece's first destination pixel (the driver steps
// back by its anchor itself), steps are in bytes and used as given, w and h are at least 1. It writes
// nothing outside the piece's destination rows and reads nothing outside the windows.
#ifndef WYQ_IMAGE_FILTER_FILTER_H
#define WYQ_IMAGE_FILTER_FILTER_H

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {

using RowDriver = void (*)(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w,
                           int32_t h, const void* ctx, uint8_t* work);

// The border copy that builds a strip: `kind` 1 replicate, 3 mirror, 6 constant (value: one pixel's bytes).
// The sample size and channel count pick the copy (16-bit copies serve 16u, the 16-bit four-channel copy
// every 8-byte pixel).
struct CopyKind {
  int sampleBytes, channels;
};

// The window of a kernel kw x kh: the anchor sits at ((kw - 1) / 2, (kh - 1) / 2); right and bottom are the
// extents past it.
struct Window {
  int32_t kw, kh, ax, ay, right, bottom;
  Window(int32_t w, int32_t h) : kw(w), kh(h), ax((w - 1) / 2), ay((h - 1) / 2), right(w - 1 - (w - 1) / 2),
                                  bottom(h - 1 - (h - 1) / 2) {}
};

// Pixels of the strip area that a region needs (the larger strip, or the whole bordered region when the
// kernel is at least as wide or as high as the region), in 64 bits. An extent of 2 counts 2 on the right
// and bottom (the mirror copy needs a source pixel more than its border). A buffer sized for a region
// serves that region size only: a smaller region can need more (a region narrower or lower than the
// kernel takes the whole bordered copy).
inline uint64_t borderArea(int32_t kw, int32_t kh, int32_t roiW, int32_t roiH) {
  const Window g(kw, kh);
  const uint64_t W = static_cast<uint64_t>(kw - 1) + static_cast<uint64_t>(roiW);
  const uint64_t H = static_cast<uint64_t>(kh - 1) + static_cast<uint64_t>(roiH);
  if (kw < roiW && kh < roiH) {
    const uint64_t right = kw == 2 ? 2 : static_cast<uint64_t>(g.right);
    const uint64_t bottom = kh == 2 ? 2 : static_cast<uint64_t>(g.bottom);
    const uint64_t a1 = bottom > 0 ? (static_cast<uint64_t>(kh - 1) + bottom) * W : 0;
    const uint64_t a2 = right > 0 ? (static_cast<uint64_t>(kw - 1) + right) * H : 0;
    return a1 > a2 ? a1 : a2;
  }
  return W * H;
}

// The strip area starts at the buffer rounded up to 32; the row drivers' work area at the first 64-byte
// boundary at least 32 bytes past the strip area.
inline uint8_t* stripArea(void* buffer) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 31) & ~uintptr_t{31});
}
inline uint8_t* workArea(void* buffer, uint64_t stripBytes) {
  const uintptr_t b = reinterpret_cast<uintptr_t>(buffer);
  return reinterpret_cast<uint8_t*>((b + static_cast<uintptr_t>((stripBytes + 31) & ~uint64_t{31}) + 95) &
                                    ~uintptr_t{63});
}

// The extent past the anchor that a region's bottom (right) strip covers: a mirror of a kernel 2 high
// (wide) reads a source row (column) more than its border, so its strip takes 2.
inline int32_t stripExtent(int kind, int32_t k, int32_t extent) { return kind == BorderMirr && k == 2 ? 2 : extent; }

// How a region is cut. tight: strips as soon as the region is kw - 1 wide and kh - 1 high (kernels with
// the anchor in the middle, whose strips then still hold every column a mirror reaches), so that the whole
// bordered copy serves only regions narrower or lower than that; else strips only for regions wider and
// higher than the kernel. edges: when set, the four strip pieces are written there (packed rows of pixels of
// the copy's size, in the order top, bottom, left, right; (kw - 1) x (roiW + roiH) pixels at most) and reach
// dst only after the inner region, so that a call whose dst is its src reads no pixel it has written.
// dstPixelBytes: the bytes of a destination pixel where they differ from the source's (0: the same).
struct Cut {
  bool tight = false;
  uint8_t* edges = nullptr;
  int dstPixelBytes = 0;
  // The widths of the left and right strips where they are made (0: the kernel's extents ax and right); a
  // wider strip copies that many more source columns and the inner region is that much narrower. The
  // caller sees that the region is wider than both and that the strip area holds them.
  int32_t left = 0, right = 0;
};

// Filters the roiW x roiH region at src into dst: border is a validated border word (kind 1, 3 or 6 with
// any side bits, or 0xF0), value the constant pixel (kind 6), buffer the caller's buffer sized for this
// region. Pieces run in the order top, bottom, left, right, inner. Any source step: a strip of a source
// whose step is below 1 is placed row by row and then bordered in the buffer.
void filterWithBorder(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t roiW,
                      int32_t roiH, const Window& g, int32_t border, const void* value, CopyKind copy,
                      void* buffer, RowDriver driver, const void* ctx, uint8_t* work, const Cut& cut = Cut{});

// The same with the strip area given: strips and the grown region go to `strips` as it is (any alignment),
// which lets a family whose buffer size leaves no room for rounding carve its buffer itself.
void filterWithStrips(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t roiW,
                      int32_t roiH, const Window& g, int32_t border, const void* value, CopyKind copy,
                      uint8_t* strips, RowDriver driver, const void* ctx, uint8_t* work, const Cut& cut = Cut{});

}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
