// 3x3 peaks of a 32f or 32s map: a positive pixel equal to the maximum of its neighbourhood (the 3x3
// square, or the cross of its four edge neighbours), or a pixel at or below zero equal to the minimum,
// with |v| above the threshold. Float pixels count as equal within 2^-126.
//
// The extremes skip NaN (a NaN is the extreme only of a window of NaNs), so no result depends on the
// order of the comparisons. A NaN pixel itself is never a peak (|NaN| > threshold is false).
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace peaks {
namespace {

// a after b: b unless a is a number that beats it (or b is NaN).
inline float maxOf(float a, float b) { return (a > b || b != b) ? a : b; }
inline float minOf(float a, float b) { return (a < b || b != b) ? a : b; }
inline int32_t maxOf(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t minOf(int32_t a, int32_t b) { return a < b ? a : b; }

inline float absOf(float v) { return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, v) & 0x7FFFFFFFu); }
inline bool isPeak(float v, float hi, float lo, float threshold) {
  const float tiny = 1.1754944e-38f;  // 2^-126
  if (!(absOf(v) > threshold)) return false;
  return v > 0.0f ? absOf(v - hi) <= tiny : absOf(v - lo) <= tiny;
}
inline bool isPeak(int32_t v, int32_t hi, int32_t lo, int32_t threshold) {
  const int64_t a = v < 0 ? -int64_t(v) : v;
  if (!(a > threshold)) return false;
  return v > 0 ? v == hi : v == lo;
}

template <class T>
StatusCode find(const T* src, int32_t srcStep, Size2D roi, T threshold, Point2D* peaks, int32_t maxCount, int32_t* count,
                int32_t norm, int32_t border, const uint8_t* buffer) {
  if (!src || !peaks || !count || !buffer) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1 || maxCount < 1 || border < 1) return ErrSize;
  if (static_cast<float>(border) > 0.5f * static_cast<float>(roi.width) ||
      static_cast<float>(border) > 0.5f * static_cast<float>(roi.height))
    return ErrSize;
  if (srcStep / 4 < roi.width) return ErrStep;
  if (srcStep % 4 != 0) return ErrStepAlign;
  if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
  *count = 0;
  auto row = [&](int64_t y) { return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + y * srcStep); };
  int32_t n = 0;
  for (int64_t y = border; y < roi.height - border; ++y) {
    const T *up = row(y - 1), *r = row(y), *dn = row(y + 1);
    for (int64_t x = border; x < roi.width - border; ++x) {
      const T v = r[x];
      T hi = v, lo = v;
      auto take = [&](T u) { hi = maxOf(u, hi), lo = minOf(u, lo); };
      take(r[x - 1]), take(r[x + 1]), take(up[x]), take(dn[x]);
      if (norm == NormIdxInf) take(up[x - 1]), take(up[x + 1]), take(dn[x - 1]), take(dn[x + 1]);
      if (!isPeak(v, hi, lo, threshold)) continue;
      peaks[n].x = static_cast<int32_t>(x);
      peaks[n].y = static_cast<int32_t>(y);
      *count = ++n;
      if (n == maxCount) return StatusOk;
    }
  }
  return StatusOk;
}

StatusCode bufferSize(int32_t width, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (width < 1) return ErrSize;
  const int64_t v = 32 * ((int64_t(width) + 5) & ~int64_t(3)) + 32;
  if (v > INT32_MAX) return ErrSizeOverflow;
  *size = static_cast<int32_t>(v);
  return StatusOk;
}

}  // namespace
}  // namespace peaks
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiFindPeaks3x3GetBufferSize_32f_C1R)(int32_t width, int32_t* pBufferSize) {
  return peaks::bufferSize(width, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFindPeaks3x3GetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFindPeaks3x3GetBufferSize_32s_C1R)(int32_t width, int32_t* pBufferSize) {
  return peaks::bufferSize(width, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFindPeaks3x3GetBufferSize_32s_C1R);

extern "C" StatusCode WYQ_FN(wyqiFindPeaks3x3_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f threshold,
                                                       Point2D* pPeak, int32_t maxPeakCount, int32_t* pPeakCount,
                                                       NormIndex norm, int32_t border, Wyq8u* pBuffer) {
  return peaks::find<float>(pSrc, srcStep, roiSize, threshold, pPeak, maxPeakCount, pPeakCount, norm, border, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFindPeaks3x3_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFindPeaks3x3_32s_C1R)(const Wyq32s* pSrc, int32_t srcStep, Size2D roiSize, Wyq32s threshold,
                                                       Point2D* pPeak, int32_t maxPeakCount, int32_t* pPeakCount,
                                                       NormIndex norm, int32_t border, Wyq8u* pBuffer) {
  return peaks::find<int32_t>(pSrc, srcStep, roiSize, threshold, pPeak, maxPeakCount, pPeakCount, norm, border, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFindPeaks3x3_32s_C1R);
