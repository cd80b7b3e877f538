// Speckle marking: regions are the components of the pixels other than the speckle value under the
// relation joining 4-adjacent pixels that differ by at most maxDifference; every region of at most
// maxSpeckleSize pixels is overwritten with the speckle value.
//
// Buffer (13·n + 64 bytes, n = w·h) from its first 64-byte boundary: a stack of n (column, row) int32 pairs,
// the label map of n int32 (0: no label yet), and one byte per region (1: a speckle). Each pixel is labelled
// and pushed once, so the stack never holds more than n entries.
#include <type_traits>

#include "vision/fill/fill.h"

WYQ_NS_BEGIN
namespace label {
namespace {

template <class T>
bool near(T a, T b, T maxDiff) {
  if constexpr (std::is_floating_point_v<T>) {
    return __builtin_fabsf(a - b) <= maxDiff;  // false for a NaN
  } else {
    const int32_t d = static_cast<int32_t>(a) - static_cast<int32_t>(b);
    return (d < 0 ? -d : d) <= static_cast<int32_t>(maxDiff);
  }
}

template <class T>
StatusCode markSpeckles(T* img, int32_t step, Size2D roi, T sv, int32_t maxSize, T maxDiff, NormIndex norm,
                        uint8_t* buf) {
  if (!img || !buf) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (norm != NormIdxL1) return ErrNorm;
  const int32_t w = roi.width, h = roi.height;
  const intptr_t n = static_cast<intptr_t>(w) * h;
  int32_t* stack = reinterpret_cast<int32_t*>(fill::alignUp(buf, 64));
  int32_t* labels = stack + 2 * n;
  uint8_t* speckle = reinterpret_cast<uint8_t*>(labels + n);
  for (intptr_t done = 0, bytes = 4 * n; done < bytes;) {
    const intptr_t part = bytes - done < (intptr_t{1} << 30) ? bytes - done : intptr_t{1} << 30;
    WYQ_FN(wyqsZero_8u)(reinterpret_cast<uint8_t*>(labels) + done, static_cast<int32_t>(part));
    done += part;
  }
  auto at = [&](int32_t x, int32_t y) -> T& {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(img) + static_cast<intptr_t>(y) * step)[x];
  };
  int32_t next = 1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      T& p = at(x, y);
      if (p == sv) continue;
      int32_t& lab = labels[static_cast<intptr_t>(y) * w + x];
      if (lab) {
        if (speckle[lab - 1]) p = sv;
        continue;
      }
      lab = next;
      intptr_t top = 0;
      int32_t size = 1;
      stack[0] = x, stack[1] = y, top = 1;
      while (top > 0) {
        --top;
        const int32_t cx = stack[2 * top], cy = stack[2 * top + 1];
        const T v = at(cx, cy);
        const int32_t nb[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
        for (const auto& q : nb) {
          if (q[0] < 0 || q[0] >= w || q[1] < 0 || q[1] >= h) continue;
          int32_t& ql = labels[static_cast<intptr_t>(q[1]) * w + q[0]];
          const T u = at(q[0], q[1]);
          if (ql || u == sv || !near<T>(u, v, maxDiff)) continue;
          ql = next;
          stack[2 * top] = q[0], stack[2 * top + 1] = q[1], ++top;
          ++size;
        }
      }
      speckle[next - 1] = size <= maxSize ? 1 : 0;
      if (speckle[next - 1]) p = sv;
      ++next;
    }
  return StatusOk;
}

}  // namespace
}  // namespace label
WYQ_NS_END

using namespace wyq::WYQ_CODE::label;

extern "C" StatusCode WYQ_FN(wyqiMarkSpecklesGetBufferSize)(Size2D roiSize, ElemType dataType, int32_t channels,
                                                             int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (dataType != 1 && dataType != 5 && dataType != 7 && dataType != 13) return ErrDataType;
  if (channels != 1) return ErrChannels;
  const int64_t n = 13 * static_cast<int64_t>(roiSize.width) * roiSize.height + 64;
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMarkSpecklesGetBufferSize);

#define WYQ_SPECKLES(TN, T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMarkSpeckles_##TN##_C1IR)(T * pSrcDst, int32_t step, Size2D roiSize,          \
                                                              T speckleValue, int32_t maxSpeckleSize,            \
                                                              T maxDifference, NormIndex norm, Wyq8u* pBuffer) { \
    return markSpeckles<T>(pSrcDst, step, roiSize, speckleValue, maxSpeckleSize, maxDifference, norm, pBuffer);  \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiMarkSpeckles_##TN##_C1IR);

WYQ_SPECKLES(8u, Wyq8u)
WYQ_SPECKLES(16u, Wyq16u)
WYQ_SPECKLES(16s, Wyq16s)
WYQ_SPECKLES(32f, Wyq32f)
