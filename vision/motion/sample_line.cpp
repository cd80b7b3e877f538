// Line sampling: the pixels of the Bresenham line from pt1 to pt2, both ends included, copied in order
// into a contiguous array. The major axis is x when |dx| > |dy|, y otherwise (diagonals are y-major);
// a minor step happens only when the error term goes strictly negative, so a line and its reverse can
// visit different pixels at ties. The error stays in [-2m, M] with M, m < 2^31, so it is held in 64 bits.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace sampleline {
namespace {

template <class T, int C>
StatusCode sample(const T* src, int32_t srcStep, Size2D roi, T* dst, Point2D p1, Point2D p2) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < static_cast<int64_t>(roi.width) * C * static_cast<int64_t>(sizeof(T)))
    return ErrStep;
  if (srcStep % static_cast<int32_t>(sizeof(T)) != 0) return ErrStepAlign;
  if (p1.x < 0 || p1.y < 0 || p2.x < 0 || p2.y < 0 || p1.x >= roi.width || p2.x >= roi.width ||
      p1.y >= roi.height || p2.y >= roi.height)
    return ErrOutOfRange;
  const int64_t dx = int64_t(p2.x) - p1.x, dy = int64_t(p2.y) - p1.y;
  const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  // Byte moves along x and y toward pt2.
  const intptr_t sx = (dx < 0 ? -1 : 1) * static_cast<intptr_t>(C * sizeof(T));
  const intptr_t sy = (dy < 0 ? -1 : 1) * static_cast<intptr_t>(srcStep);
  const bool xMajor = ax > ay;
  const int64_t big = xMajor ? ax : ay, small = xMajor ? ay : ax;
  const intptr_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(src) + static_cast<intptr_t>(p1.y) * srcStep +
                     static_cast<intptr_t>(p1.x) * static_cast<intptr_t>(C * sizeof(T));
  int64_t e = big;
  for (int64_t i = 0;; ++i) {
    const T* px = reinterpret_cast<const T*>(p);
    for (int c = 0; c < C; ++c) dst[c] = px[c];
    dst += C;
    if (i == big) break;
    e -= 2 * small;
    p += majorStep;
    if (e < 0) p += minorStep, e += 2 * big;
  }
  return StatusOk;
}

}  // namespace
}  // namespace sampleline
WYQ_NS_END

#define WYQ_SAMPLE_LINE(name, T, C)                                                                          \
  extern "C" StatusCode WYQ_FN(name)(const T* pSrc, int32_t srcStep, Size2D roiSize, T* pDst, Point2D pt1, \
                                     Point2D pt2) {                                                          \
    return wyq::WYQ_CODE::sampleline::sample<T, C>(pSrc, srcStep, roiSize, pDst, pt1, pt2);                        \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);

WYQ_SAMPLE_LINE(wyqiSampleLine_8u_C1R, Wyq8u, 1)
WYQ_SAMPLE_LINE(wyqiSampleLine_8u_C3R, Wyq8u, 3)
WYQ_SAMPLE_LINE(wyqiSampleLine_16u_C1R, Wyq16u, 1)
WYQ_SAMPLE_LINE(wyqiSampleLine_16u_C3R, Wyq16u, 3)
WYQ_SAMPLE_LINE(wyqiSampleLine_32f_C1R, Wyq32f, 1)
WYQ_SAMPLE_LINE(wyqiSampleLine_32f_C3R, Wyq32f, 3)
