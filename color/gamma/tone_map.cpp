// Tone mapping of a 32f image to 8u by one linear scale c = 255 / W, with the white level W the image
// maximum (linear form) or twice its mean (mean form). Per pixel v = x·c in single precision, truncated;
// 0 for v below 0 or NaN, 255 for v at or above 255. A negative W is WarnNothingDone with the destination
// untouched; a W that is not above the smallest normal float (0 and NaN included) clears the destination.
//
// Source row y begins floor(srcStep·y / 4) elements after pSrc (the byte step turned into elements with
// the remainder of a step that is not a multiple of 4 dropped per row offset), destination row y
// dstStep·y bytes after pDst; steps are not validated. The statistic reads the same rows. The mean is the
// double-precision sum of the rows in order divided by width × height, the same in every build.
#include <string.h>

#include "color/gamma/gamma.h"

using namespace wyq::WYQ_CODE::color::gamma;

namespace {

inline const float* sourceRow(const float* p, int32_t step, int32_t y) {
  const int64_t e = (static_cast<int64_t>(step) * y) >> 2;  // floor
  return p + static_cast<intptr_t>(e);
}

template <class F>
void eachSourceValue(const float* src, int32_t ss, Size2D roi, F&& f) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    for (intptr_t x = 0; x < roi.width; ++x) f(ldAt(s, x));
  }
}

void clear(uint8_t* dst, int32_t ds, Size2D roi) {
  for (int32_t y = 0; y < roi.height; ++y) memset(rowAt(dst, ds, y), 0, static_cast<size_t>(roi.width));
}

void mapRows(const float* src, int32_t ss, uint8_t* dst, int32_t ds, Size2D roi, float c) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    uint8_t* d = rowAt(dst, ds, y);
    for (intptr_t x = 0; x < roi.width; ++x) {
      const float v = ldAt(s, x) * c;
      // The linear form's products stay at or below 255 for every value up to the maximum, so the upper
      // limit only acts in the mean form.
      d[x] = !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
    }
  }
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiToneMapLinear_32f8u_C1R)(const Wyq32f* src, int32_t ss, Wyq8u* dst, int32_t ds,
                                                           Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  float mx = -3.4028235e38f;
  eachSourceValue(src, ss, roi, [&mx](float x) { mx = x > mx ? x : mx; });
  if (mx < 0.0f) return WarnNothingDone;
  if (!(mx > 1.1754944e-38f)) {
    clear(dst, ds, roi);
    return StatusOk;
  }
  mapRows(src, ss, dst, ds, roi, 255.0f / mx);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiToneMapLinear_32f8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiToneMapMean_32f8u_C1R)(const Wyq32f* src, int32_t ss, Wyq8u* dst, int32_t ds,
                                                         Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  double sum = 0.0;
  eachSourceValue(src, ss, roi, [&sum](float x) { sum += static_cast<double>(x); });
  const double mean = sum / (static_cast<double>(roi.width) * static_cast<double>(roi.height));
  const double W = mean + mean;
  if (W < 0.0) return WarnNothingDone;
  if (!(W > 1.1754943508222875e-38)) {
    clear(dst, ds, roi);
    return StatusOk;
  }
  mapRows(src, ss, dst, ds, roi, static_cast<float>(255.0 / W));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiToneMapMean_32f8u_C1R);
