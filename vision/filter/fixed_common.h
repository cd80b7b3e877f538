// What the fixed Laplacian, low-pass and cross-Sobel entries share: the argument checks, the buffer
// layout and the size queries.
//
// Buffer: the row and column work areas of the pipeline size queries' reference layout (the row passes keep their
// 16-byte aligned fill strip at the start of the first), then, from the next 32-byte boundary, the row
// slots: 2k + 15 rows of L elements for the tiled driver, five rows for the one-pass cross Sobel. Each
// query's own term covers these rows and the alignment on both word sizes (the row-pointer list is kept
// on the stack). Sizes are formed in 64 bits; one that does not fit int32 is ErrSizeOverflow.
#ifndef WYQ_VISION_FILTER_FIXED_COMMON_H
#define WYQ_VISION_FILTER_FIXED_COMMON_H

#include <stdint.h>

#include "vision/pipeline/fixed.h"

WYQ_NS_BEGIN
namespace fixed {

enum class RowQ { F32, U8 };
enum class ColQ { F32, S16, U8 };

inline int64_t up(int64_t v, int64_t m) { return (v + m - 1) / m * m; }
template <class T>
inline T* alignPtr(void* p, uintptr_t a) {
  const uintptr_t u = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<T*>((u + a - 1) & ~(a - 1));
}

// The row and column work areas, as the row and column pipeline queries of the same kernel size report
// them in the reference layout: 32f rows 64k + 96, 32f columns 32, 8u rows 36k + 144, 16s and 16s8u
// columns 12·A4 + 64 (A4 the width rounded up to 4). Fixed here so that every build reports one size.
inline StatusCode stageSizes(Size2D roi, int32_t k, RowQ rq, ColQ cq, int64_t* total) {
  const int64_t r = rq == RowQ::F32 ? 64 * k + 96 : 36 * k + 144;
  const int64_t c = cq == ColQ::F32 ? 32 : 12 * up(roi.width, 4) + 64;
  *total = r + c;
  return StatusOk;
}

// Mask3x3 (33) and Mask5x5 (55).
inline int32_t kOfMask(int32_t mask) { return mask == 33 ? 3 : mask == 55 ? 5 : 0; }

// Size query: own term scale·A·(2k + 15) + perK·k + fixedBytes, A the width rounded up to 16.
inline StatusCode sizeQuery(Size2D roi, int32_t mask, int32_t* out, int64_t scale, int64_t perK, int64_t fixedBytes,
                            RowQ rq, ColQ cq) {
  if (!out) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int32_t k = kOfMask(mask);
  if (!k) return ErrMaskSize;
  const int64_t A = up(roi.width, 16);
  int64_t stages = 0;
  const StatusCode s = stageSizes(roi, k, rq, cq, &stages);
  if (s != StatusOk) return s;
  const int64_t size = scale * A * (2 * k + 15) + perK * k + fixedBytes + stages;
  if (size > INT32_MAX) return ErrSizeOverflow;
  *out = static_cast<int32_t>(size);
  return StatusOk;
}

// The filters' checks in order; on success *k is 3 or 5.
inline StatusCode check(const void* src, int32_t srcStep, const void* dst, int32_t dstStep, Size2D roi, int32_t mask,
                        uint32_t border, const void* buffer, int32_t srcElem, int32_t dstElem, bool srcAlign,
                        bool dstAlign, int32_t* k) {
  if (!src || !dst || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < int64_t(srcElem) * roi.width || dstStep < int64_t(dstElem) * roi.width) return ErrStep;
  if (srcAlign && srcStep % srcElem != 0) return ErrStepAlign;
  if (dstAlign && dstStep % dstElem != 0) return ErrStepAlign;
  if (border > 255) return ErrBorder;
  if (border != BorderAllInMem) {
    const uint32_t kind = border & 15u;
    if (kind != pipeline::kRepl && kind != pipeline::kMirr && kind != pipeline::kConst) return ErrBorder;
  }
  *k = kOfMask(mask);
  return *k ? StatusOk : ErrMaskSize;
}

}  // namespace fixed
WYQ_NS_END

#endif
