// The marker watersheds of 8u reliefs with 8u and 16u labels: the priority-queue variant (flags bit 0,
// norms 0 and 1) or the level flooding (bit 1, norms 0 to 3), then lines by the cost rule on request
// (0x40 by 4 neighbours, else 0x80 by 8), with the line value 255 or 65535.
#include "vision/segment/level.h"

// Validates a seeded watershed call, picks the flooding method from the flags and writes the
// labels back over the marker image. Both methods work in one scratch buffer supplied by the
// caller, so the matching size function has to run first for the same ROI and label width. The
// extern "C" entries only fix the label type, or its byte count, for the shared code.
WYQ_NS_BEGIN
namespace segment {
namespace {

template <class L>
StatusCode watershed(const uint8_t* src, int32_t srcStep, L* marker, int32_t markerStep, Size2D roi, NormIndex norm,
                     int32_t flags, uint8_t* buf) {
  if (!src || !marker || !buf) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int32_t w = roi.width, h = roi.height;
  // Steps are in bytes: 100 labels of 16 bits need a marker step of at least 200. As the width is
  // at least 1, this also rejects zero and negative steps.
  if (srcStep < w || static_cast<int64_t>(markerStep) < static_cast<int64_t>(w) * static_cast<int64_t>(sizeof(L)))
    return ErrStep;
  if (sizeof(L) == 2 && (markerStep & 1)) return ErrStepAlign;
  // Bit 0 wins when both method bits are set. This path returns directly because watershedPQ
  // applies the line flags itself while flooding; the cost pass below needs costs it does not
  // produce.
  if (flags & 1) {
    if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
    return watershedPQ<L>(src, srcStep, marker, markerStep, w, h, norm, flags, buf);
  }
  if (!(flags & 2) || norm < 0 || norm > 3) return ErrBadArgument;
  const int32_t* cost = nullptr;
  intptr_t stride = 0;
  // Each case passes a temporary of a different type that dies with its statement, so the cost
  // pointer and stride are copied out here for the line pass.
  auto flood = [&](auto&& f) {
    f.run();
    cost = f.cost();
    stride = f.costStride();
  };
  switch (familyOf(norm, w)) {
    case Family::Four: flood(LevelFlood<L, Family::Four>(src, srcStep, marker, markerStep, w, h, norm, buf)); break;
    case Family::Eight: flood(LevelFlood<L, Family::Eight>(src, srcStep, marker, markerStep, w, h, norm, buf)); break;
    case Family::March: flood(LevelFlood<L, Family::March>(src, srcStep, marker, markerStep, w, h, norm, buf)); break;
  }
  // ~ promotes to int and yields -1; the cast narrows it to all ones in L.
  constexpr L kLine = static_cast<L>(~L{0});
  // 0x40 takes precedence if both line flags are set. The last argument is the connectivity: 1
  // compares horizontal and vertical pairs, 0 adds the diagonals.
  if (flags & kWsLines4)
    boundSegmentsCost<L>(marker, markerStep, cost, static_cast<int32_t>(stride), w, h, kLine, 1);
  else if (flags & kWsLines8)
    boundSegmentsCost<L>(marker, markerStep, cost, static_cast<int32_t>(stride), w, h, kLine, 0);
  return StatusOk;
}

// The larger of the level-flooding areas (rows sized for `rowWidth` pixels) and the priority queue's pool
// and bordered label copy; 64-bit, refused beyond int32.
StatusCode watershedSize(Size2D roi, int32_t* pSize, int64_t labelBytes) {
  if (!pSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t w = roi.width, h = roi.height;
  // Label rows are rounded up to 32 bytes: 17 labels of 2 bytes take 34, so W is 64.
  const int64_t W = ((labelBytes * w + 31) / 32) * 32;
  const int64_t level = (6 * h + 2) * W + h + 66;
  // 12 bytes per pixel for the pool records, then the label copy with its one-pixel frame; the
  // extra 36 also cover the byte watershedPQ may skip to align 16u labels. For 100 x 100 8u labels
  // this gives 130440 against 77222 for level, so queue decides; for 1 x 1 it is 57 against 323.
  const int64_t queue = 12 * w * h + labelBytes * (w + 2) * (h + 2) + 36;
  const int64_t n = level > queue ? level : queue;
  // On this error *pSize is left unwritten.
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(n);
  return StatusOk;
}

}  // namespace
}  // namespace segment
WYQ_NS_END

using namespace wyq::WYQ_CODE::segment;

// Takes neither norm nor flags, so one buffer serves both methods.
extern "C" StatusCode WYQ_FN(wyqiSegmentWatershedGetBufferSize_8u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return watershedSize(roiSize, pBufferSize, 1);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentWatershedGetBufferSize_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiSegmentWatershedGetBufferSize_8u16u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return watershedSize(roiSize, pBufferSize, 2);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentWatershedGetBufferSize_8u16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiSegmentWatershed_8u_C1IR)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pMarker,
                                                            int32_t markerStep, Size2D roiSize, NormIndex norm,
                                                            int32_t flags, Wyq8u* pBuffer) {
  return watershed<Wyq8u>(pSrc, srcStep, pMarker, markerStep, roiSize, norm, flags, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentWatershed_8u_C1IR);
extern "C" StatusCode WYQ_FN(wyqiSegmentWatershed_8u16u_C1IR)(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pMarker,
                                                               int32_t markerStep, Size2D roiSize, NormIndex norm,
                                                               int32_t flags, Wyq8u* pBuffer) {
  return watershed<Wyq16u>(pSrc, srcStep, pMarker, markerStep, roiSize, norm, flags, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiSegmentWatershed_8u16u_C1IR);
