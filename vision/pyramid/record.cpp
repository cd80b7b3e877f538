// The pyramid record and the level-size queries.
//
// Record placement in the caller's block (any address): the record itself at the block's first byte, then,
// with B the block address rounded up to 8, R the record size (24 bytes on ia32, 48 on x86-64), P the
// pointer size and n = topLevel:
//   levelSizes  B + R                 (n + 1 Size2D)
//   levelImages B + R + 16 + 8n       (n + 1 pointers)
//   levelScales A + 8, A = levelImages + P·n rounded up to 8   (n + 1 doubles)
//   levelSteps  levelScales + 8n + 16 (n + 1 int32)
// The last byte lies below block + 71 + 24n (ia32) or block + 99 + 28n (x86-64), inside the reported
// 112 + 44n bytes on both archs. Bytes between the arrays are not touched.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "vision/pyramid/levels.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pyramid {
namespace {

inline uintptr_t align8(uintptr_t a) { return (a + 7) & ~static_cast<uintptr_t>(7); }

}  // namespace
}  // namespace pyramid
WYQ_NS_END

using namespace wyq::WYQ_CODE::pyramid;

extern "C" StatusCode WYQ_FN(wyqiGetPyramidDownROI)(Size2D srcRoi, Size2D* pDstRoi, float rate) {
  if (!pDstRoi) return ErrNullPointer;
  if (srcRoi.height < 1 || srcRoi.width < 1) return ErrSize;
  if (!rateOk(rate)) return ErrBadArgument;
  *pDstRoi = reduce(srcRoi, rate);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetPyramidDownROI);

extern "C" StatusCode WYQ_FN(wyqiGetPyramidUpROI)(Size2D srcRoi, Size2D* pDstRoiMin, Size2D* pDstRoiMax, float rate) {
  if (!pDstRoiMin || !pDstRoiMax) return ErrNullPointer;
  if (srcRoi.height < 1 || srcRoi.width < 1) return ErrSize;
  if (!rateOk(rate)) return ErrBadArgument;
  *pDstRoiMin = Size2D{upMin(srcRoi.width, rate), upMin(srcRoi.height, rate)};
  *pDstRoiMax = Size2D{upMax(srcRoi.width, rate), upMax(srcRoi.height, rate)};
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetPyramidUpROI);

extern "C" StatusCode WYQ_FN(wyqiPyramidGetSize)(int32_t* pPyrSize, int32_t* pBufSize, int32_t level, Size2D roiSize,
                                                 float rate) {
  if (!pPyrSize || !pBufSize) return ErrNullPointer;
  if (roiSize.height < 1 || roiSize.width < 1) return ErrSize;
  if (level < 1) return ErrBadArgument;
  if (!rateOk(rate)) return ErrBadArgument;
  const int64_t buf = 8 * static_cast<int64_t>(roiSize.width > roiSize.height ? roiSize.width : roiSize.height);
  if (buf > INT32_MAX) return ErrSizeOverflow;
  const int32_t count = levelCount(roiSize, rate);
  // count < max(w, h) ≤ 2^28, so the block size stays far below 2^31.
  const int32_t n = level < count ? level : count;
  *pBufSize = static_cast<int32_t>(buf);
  *pPyrSize = 112 + 44 * n;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiPyramidGetSize);

extern "C" StatusCode WYQ_FN(wyqiPyramidInit)(Pyramid** pPyr, int32_t level, Size2D roiSize, float rate, Wyq8u* pPyrMem,
                                              Wyq8u* pBuffer) {
  if (!pPyr || !pPyrMem || !pBuffer) return ErrNullPointer;
  if (roiSize.height < 1 || roiSize.width < 1) return ErrSize;
  if (!rateOk(rate)) return ErrBadArgument;
  if (level < 1) return ErrBadArgument;
  const int32_t count = writeLevels(roiSize, rate, pBuffer);
  const int32_t n = level < count ? level : count;
  const uintptr_t b = align8(reinterpret_cast<uintptr_t>(pPyrMem));
  const uintptr_t sizes = b + sizeof(Pyramid);
  const uintptr_t images = sizes + 16 + 8 * static_cast<uintptr_t>(n);
  const uintptr_t scales = align8(images + sizeof(void*) * static_cast<uintptr_t>(n)) + 8;
  const uintptr_t steps = scales + 8 * static_cast<uintptr_t>(n) + 16;

  Pyramid rec;
  memset(&rec, 0, sizeof rec);
  rec.levelImages = reinterpret_cast<Wyq8u**>(images);
  rec.levelSizes = reinterpret_cast<Size2D*>(sizes);
  rec.levelScales = reinterpret_cast<double*>(scales);
  rec.levelSteps = reinterpret_cast<int32_t*>(steps);
  rec.reserved = nullptr;
  rec.topLevel = n;
  // The block needs no alignment: the record goes in by bytes; the arrays are aligned by construction.
  memcpy(pPyrMem, &rec, sizeof rec);

  const double step = 1.0 / static_cast<double>(rate);
  double s = 1.0;
  for (int32_t i = 0; i <= n; ++i) {
    memcpy(&rec.levelSizes[i], pBuffer + 8 * static_cast<size_t>(i), sizeof(Size2D));
    rec.levelScales[i] = s;
    s = s * step;
    rec.levelImages[i] = nullptr;
    rec.levelSteps[i] = 0;
  }
  *pPyr = reinterpret_cast<Pyramid*>(pPyrMem);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiPyramidInit);
