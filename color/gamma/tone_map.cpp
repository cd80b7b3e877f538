// Tone mapping of a 32f image to 8u by one linear scale c = 255 / W, with the white level W the image
// maximum (linear form) or twice its mean (mean form). Per pixel v = x·c in single precision, truncated;
// 0 for v below 0 or NaN, 255 for v at or above 255. A negative W is WarnNothingDone with the destination
// untouched; a W that is not above the smallest normal float (0 and NaN included) clears the destination.
//
// Source row y begins floor(srcStep·y / 4) elements after pSrc (the byte step turned into elements with
// the remainder of a step that is not a multiple of 4 dropped per row offset), destination row y
// dstStep·y bytes after pDst; steps are not validated. The statistic reads the same rows. The mean is the
// double-precision sum of the rows in order divided by width × height, the same in every build.
#include "color/gamma/tone_rows.h"

using namespace wyq::WYQ_CODE::color::gamma;
using namespace wyq::WYQ_CODE::color::gamma::tone;

extern "C" StatusCode WYQ_FN(wyqiToneMapLinear_32f8u_C1R)(const Wyq32f* src, int32_t ss, Wyq8u* dst, int32_t ds,
                                                           Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const float mx = maxOfRows<true>(src, ss, roi);
  if (mx < 0.0f) return WarnNothingDone;
  if (!(mx > 1.1754944e-38f)) {
    clear(dst, ds, roi);
    return StatusOk;
  }
  mapRows<true>(src, ss, dst, ds, roi, 255.0f / mx);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiToneMapLinear_32f8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiToneMapMean_32f8u_C1R)(const Wyq32f* src, int32_t ss, Wyq8u* dst, int32_t ds,
                                                         Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
#if defined(__x86_64__)
  const double sum = sumOfRows(src, ss, roi);
#else
  double sum = 0.0;
  eachSourceValue(src, ss, roi, [&sum](float x) { sum += static_cast<double>(x); });
#endif
  const double mean = sum / (static_cast<double>(roi.width) * static_cast<double>(roi.height));
  const double W = mean + mean;
  if (W < 0.0) return WarnNothingDone;
  if (!(W > 1.1754943508222875e-38)) {
    clear(dst, ds, roi);
    return StatusOk;
  }
  mapRows<true>(src, ss, dst, ds, roi, static_cast<float>(255.0 / W));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiToneMapMean_32f8u_C1R);
