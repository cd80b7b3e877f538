// What the volume border copies, the filter with border and the median share: the padded copies, the spec
// layouts, the worker that cuts a region into bordered slabs, and the half-to-even conversions.
//
// Element (x, y, z) of a volume lies z plane steps, y row steps and x elements past its pointer; every
// address is formed at pointer width (image::advance), so steps of either sign and large volumes stay exact.
#ifndef WYQ_IMAGE_VOLUME_VOLUME_H
#define WYQ_IMAGE_VOLUME_VOLUME_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {

// Element `x` of row `y` of plane `z`.
inline const uint8_t* at(const uint8_t* p, intptr_t planeStep, intptr_t rowStep, intptr_t x, intptr_t y,
                         intptr_t z, intptr_t elemBytes) {
  return advance(rowAt(rowAt(p, planeStep, z), rowStep, y),
                 static_cast<intptr_t>(static_cast<uintptr_t>(x) * static_cast<uintptr_t>(elemBytes)));
}
inline uint8_t* at(uint8_t* p, intptr_t planeStep, intptr_t rowStep, intptr_t x, intptr_t y, intptr_t z,
                   intptr_t elemBytes) {
  return const_cast<uint8_t*>(at(static_cast<const uint8_t*>(p), planeStep, rowStep, x, y, z, elemBytes));
}

// ---- padded copies -------------------------------------------------------------------------------------

// A validated copy: the srcW x srcH x srcD source lands at (left, top, front) of the dstW x dstH x dstD
// destination. Source planes beyond the room behind the front planes are not read (constant rule).
struct CopyGeometry {
  uint64_t srcW, srcH, srcD, dstW, dstH, dstD, top, left, front;
};

// Everything outside the placed source set to the element at `value`; elemBytes 1, 2, 4 or 8.
void copyConst(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst, intptr_t dstPlaneStep,
               intptr_t dstStep, const CopyGeometry& g, const void* value, int elemBytes);
// Everything outside the placed source set to the nearest source element (clamped indices on each axis).
// The destination must hold the source on every axis (dst >= src + border extent).
void copyReplicate(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst,
                   intptr_t dstPlaneStep, intptr_t dstStep, const CopyGeometry& g, int elemBytes);

// ---- specs ---------------------------------------------------------------------------------------------

// The filter spec's header, in its natural layout: 52 bytes with 4-byte pointers, 64 on x86-64. The taps
// follow it directly. It is read and written field by field (the caller's block has any alignment).
struct FilterSpecHeader {
  int32_t specKind;  // 0-2 int16 taps for 8u, 16s, 16u; 3-6 float taps for 8u, 16s, 16u, 32f; 7 double
  int32_t kernelWidth, kernelHeight, kernelDepth;
  const int16_t* taps16s;  // each written only by the initialisation of its tap type
  const float* taps32f;
  const double* taps64f;
  int32_t anchorX, anchorY, anchorZ;
  int32_t divisor;  // int16 taps only
  int32_t unused[2];
};
static_assert(sizeof(void*) != 4 || sizeof(FilterSpecHeader) == 52, "filter spec header is 52 bytes on ia32");
constexpr intptr_t kFilterHeader = static_cast<intptr_t>(sizeof(FilterSpecHeader));

// The median spec: 28 bytes used, 52 reported. Its first four words are those of the filter spec.
struct MedianSpecHeader {
  int32_t specKind;  // 8 8u, 9 16u, 10 16s, 11 32f, 12 64f
  int32_t kernelWidth, kernelHeight, kernelDepth;
  int32_t anchorX, anchorY, anchorZ;
};
constexpr intptr_t kMedianSpecBytes = 52;

template <class S>
inline S loadSpec(const void* p) {
  S s;
  __builtin_memcpy(&s, p, sizeof(S));
  return s;
}
template <class T>
inline T loadAt(const void* p, intptr_t i) {
  T v;
  __builtin_memcpy(&v, static_cast<const uint8_t*>(p) + i * static_cast<intptr_t>(sizeof(T)), sizeof(T));
  return v;
}

// ---- the worker ----------------------------------------------------------------------------------------

// A kernel computes a w x h x d block of outputs; `win` is the source element under the window's first tap
// for output (0, 0, 0), so output (x, y, z) reads win from (x, y, z) to (x + kw - 1, y + kh - 1, z + kd - 1).
// `scratch` is the unrounded work buffer (the median's sort area).
using BlockKernel = void (*)(const uint8_t* win, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst,
                             intptr_t dstPlaneStep, intptr_t dstStep, intptr_t w, intptr_t h, intptr_t d,
                             const void* spec, uint8_t* scratch);

struct WorkerEntry {
  BlockKernel kernel;
  int elemBytes;      // of the data, which picks the 8u, 16s, 32f or 64f copies
  bool sortArea;      // the work buffer starts with the median's sort area
};

// Bytes of the work buffer for a kw x kh x kd kernel over a W x H x D region (the padded copies, then the
// sort area when asked), or -1 when the count exceeds `limit`.
int64_t bufferBytes(int64_t kw, int64_t kh, int64_t kd, int64_t W, int64_t H, int64_t D, int elemBytes,
                    bool sortArea, int64_t limit);

// Runs `entry` over the W x H x D region at pSrc/pDst with the border word (kind 1 or 6 and the six side
// flags, or all six flags), building the borders in the buffer. Arguments are validated.
void runWorker(const uint8_t* src, intptr_t srcPlaneStep, intptr_t srcStep, uint8_t* dst, intptr_t dstPlaneStep,
               intptr_t dstStep, intptr_t W, intptr_t H, intptr_t D, int32_t border, const void* value,
               int32_t kw, int32_t kh, int32_t kd, const void* spec, uint8_t* buffer, const WorkerEntry& entry);

// The border word's checks of the filter and the median: all six sides in memory, or kind 1, or kind 6
// with a value.
inline StatusCode checkBorder(int32_t border, const void* value) {
  if (border == BorderAllInMem3D) return StatusOk;
  switch (border & 0xF) {
    case BorderRepl:
      return StatusOk;
    case BorderConst:
      return value ? StatusOk : ErrNullPointer;
    default:
      return ErrBorder;
  }
}

// ---- conversions ---------------------------------------------------------------------------------------

// q rounded half to even by explicit arithmetic (whatever the rounding mode) and saturated to [lo, hi]:
// q at or beyond a bound gives the bound, |q| <= 0.5 and NaN give 0. Within the bounds q + 0.5 is exact.
inline int64_t roundSaturate(double q, double lo, double hi) {
  if (q >= hi) return static_cast<int64_t>(hi);
  if (q <= lo) return static_cast<int64_t>(lo);
  if (q > 0.5) {
    const int64_t n = static_cast<int64_t>(q + 0.5);
    return (static_cast<double>(n) - q == 0.5 && (n & 1)) ? n - 1 : n;
  }
  if (q < -0.5) {
    const int64_t n = static_cast<int64_t>(q - 0.5);
    return (static_cast<double>(n) - q == -0.5 && (n & 1)) ? n + 1 : n;
  }
  return 0;
}

}  // namespace volume
}  // namespace image
WYQ_NS_END

#endif
