// The marker watershed of a 32f relief with 16u labels, by relaxation (vision/segment/flood_32f.h): the
// argument checks, the choice of the family and its weights by norm and width, the flood, and lines by the
// two-key rule on request.
#include "vision/segment/flood_32f.h"

using namespace wyq::WYQ_CODE::segment;
using namespace wyq::WYQ_CODE::segment::flood32f;

// The size grows with the width rounded up to a multiple of 4: 5 x 2 pixels give K = 8 and 9 * 8 *
// 2 + 2 + 66 = 212 bytes.
extern "C" StatusCode WYQ_FN(wyqiSegmentWatershedGetBufferSize_32f16u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const int64_t K = (static_cast<int64_t>(roiSize.width) + 3) / 4 * 4, h = roiSize.height;
  const int64_t n = 9 * K * h + h + 66;
  // The total must fit the 32-bit result; on this and every earlier error *pBufferSize is left
  // unwritten.
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiSegmentWatershedGetBufferSize_32f16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiSegmentWatershed_32f16u_C1IR)(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pMarker,
                                                                int32_t markerStep, Size2D roiSize, NormIndex norm,
                                                                int32_t flags, Wyq8u* pBuffer) {
  if (!pSrc || !pMarker || !pBuffer) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const int32_t w = roiSize.width, h = roiSize.height;
  // With the width at least 1, this also rejects zero and negative steps.
  if (static_cast<int64_t>(srcStep) < 4 * static_cast<int64_t>(w) ||
      static_cast<int64_t>(markerStep) < 2 * static_cast<int64_t>(w))
    return ErrStep;
  if ((markerStep & 1) || (srcStep & 3)) return ErrStepAlign;
  // Bit 0 is tested before bit 1, so flags of 3 return ErrMode, not ErrBadArgument.
  if (flags & 1) return ErrMode;
  if (!(flags & 2)) return ErrBadArgument;
  if (norm < 0 || norm > 3) return ErrBadArgument;
  Fam fam;
  int32_t wo = 0, wd = 0;
  // A one-pixel-wide image takes the Four family whatever its valid norm, with both weights 0.
  if (w == 1 || norm == NormIdxL1) fam = Fam::Four;
  else if (norm == NormIdxFM) fam = Fam::March, wo = 255;
  else fam = Fam::Eight, wo = norm == NormIdxL2 ? 10 : 0, wd = norm == NormIdxL2 ? 14 : 0;
  FloatFlood flood(pSrc, srcStep, pMarker, markerStep, w, h, fam, wo, wd, pBuffer);
  flood.run();
  // The conditional binds looser than &, so kWsLines8 wins and passes 0 when both line flags are
  // set.
  if (flags & (kWsLines4 | kWsLines8)) flood.lines(flags & kWsLines8 ? 0 : 1);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiSegmentWatershed_32f16u_C1IR);
