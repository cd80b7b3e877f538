// Undistortion maps: for every destination pixel the position in the distorted camera image, radial
// factor 1 + k1 r^2 + k2 r^4 plus the two tangential terms, in single precision under the caller's
// rounding mode. Both tangential coefficients zero (-0.0 included, NaN not) select the radial-only
// grouping; the two groupings can differ in the last bits, so the choice is part of the result.
//
// Column and row positions are exact integers converted to single precision (exact below 2^24, the
// nearest value beyond). The optional buffer only caches column terms; it never changes a value, so the
// maps are computed the same way with or without it and the buffer is not touched.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace undistort {
namespace {

struct Full {
  float ifx, ify, fxp2, fyp1, p1x2, p2x2, ncx, ncy, k1, k2;
};
struct Radial {
  float a, b, ncx, ncy, k1, k2, k2x2;
};

void fullRows(float* xm, int32_t xs, float* ym, int32_t ys, Size2D roi, const Full& c) {
  for (int32_t y = 0; y < roi.height; ++y) {
    float* __restrict xr = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(xm) + static_cast<intptr_t>(y) * xs);
    float* __restrict yr = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ym) + static_cast<intptr_t>(y) * ys);
    const float fy = static_cast<float>(y), dy = fy + c.ncy, yn = dy * c.ify, yn2 = yn * yn, ty = c.p1x2 * yn;
    for (int32_t x = 0; x < roi.width; ++x) {
      const float fx = static_cast<float>(x), dx = fx + c.ncx, xn = dx * c.ifx;
      const float r2 = xn * xn + yn2;
      const float F = (((c.k2 * r2 + c.k1) * r2) + c.p2x2 * xn) + ty;
      xr[x] = F * dx + (c.fxp2 * r2 + fx);
      yr[x] = F * dy + (c.fyp1 * r2 + fy);
    }
  }
}

void radialRows(float* xm, int32_t xs, float* ym, int32_t ys, Size2D roi, const Radial& c) {
  for (int32_t y = 0; y < roi.height; ++y) {
    float* __restrict xr = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(xm) + static_cast<intptr_t>(y) * xs);
    float* __restrict yr = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ym) + static_cast<intptr_t>(y) * ys);
    const float fy = static_cast<float>(y), dy = fy + c.ncy, yy = (dy * dy) * c.b;
    const float Y = (c.k2 * yy + c.k1) * yy, M = yy * c.k2x2;
    for (int32_t x = 0; x < roi.width; ++x) {
      const float fx = static_cast<float>(x), dx = fx + c.ncx, xx = (dx * dx) * c.a;
      const float X = (c.k2 * xx + c.k1) * xx;
      const float D = (xx * M) + (X + Y);
      xr[x] = dx * D + fx;
      yr[x] = dy * D + fy;
    }
  }
}

}  // namespace
}  // namespace undistort
WYQ_NS_END

using namespace wyq::WYQ_CODE::undistort;

extern "C" StatusCode WYQ_FN(wyqiCreateMapCameraUndistort_32f_C1R)(Wyq32f* pxMap, int32_t xStep, Wyq32f* pyMap,
                                                                   int32_t yStep, Size2D roiSize, Wyq32f fx, Wyq32f fy,
                                                                   Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2,
                                                                   Wyq32f p1, Wyq32f p2, Wyq8u* pBuffer) {
  (void)pBuffer;
  if (!pxMap || !pyMap) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const int64_t row = int64_t(4) * roiSize.width;
  if (xStep < row || yStep < row) return ErrStep;
  if (xStep % 4 != 0 || yStep % 4 != 0) return ErrStepAlign;
  if (fx == 0.0f || fy == 0.0f) return ErrBadArgument;
  if (p1 == 0.0f && p2 == 0.0f) {
    const Radial c{1.0f / (fx * fx), 1.0f / (fy * fy), -cx, -cy, k1, k2, k2 + k2};
    radialRows(pxMap, xStep, pyMap, yStep, roiSize, c);
  } else {
    const Full c{1.0f / fx, 1.0f / fy, fx * p2, fy * p1, p1 + p1, p2 + p2, -cx, -cy, k1, k2};
    fullRows(pxMap, xStep, pyMap, yStep, roiSize, c);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiCreateMapCameraUndistort_32f_C1R);
