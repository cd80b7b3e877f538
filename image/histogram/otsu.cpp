// The Otsu level of an 8u region: the histogram split with the largest between-class variance.
//
// Bins are counted in partial tables summed per value, then scanned in double precision on bin centres
// v + 0.5; a split whose smaller class holds less than 2^-23 of the pixels is skipped, and the first of
// equal maxima wins.
#include <string.h>

#include "image/histogram/count8u.h"
#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace histogram {
namespace {

StatusCode otsu(const uint8_t* src, int32_t step, Size2D roi, uint8_t* out) {
  if (!src || !out) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (roi.width > step) return ErrStep;
  // Four partial tables (countRow8u) of 32-bit counters, added into 64-bit totals before any could wrap (a
  // region may hold more than 2^32 pixels of one value).
  uint32_t t[4][256];
  uint32_t* const parts[4] = {t[0], t[1], t[2], t[3]};
  uint64_t sum[256];
  memset(t, 0, sizeof t);
  memset(sum, 0, sizeof sum);
  const auto flush = [&] {
    for (int v = 0; v < 256; ++v) sum[v] += uint64_t{t[0][v]} + t[1][v] + t[2][v] + t[3][v];
    memset(t, 0, sizeof t);
  };
  uint64_t counted = 0;
  for (int32_t y = 0; y < roi.height; ++y) {
    if (counted + static_cast<uint64_t>(roi.width) > 0xFFFFFFFFu) flush(), counted = 0;
    counted += static_cast<uint64_t>(roi.width);
    countRow8u(rowAt(src, step, y), roi.width, parts);
  }
  flush();
  double h[256], total = 0.0, moment = 0.0;
  for (int v = 0; v < 256; ++v) {
    h[v] = static_cast<double>(sum[v]);
    total += h[v];
    moment += (v + 0.5) * h[v];
  }
  const double eps = 1.1920928955078125e-07, top = 1.0 - eps;
  const double inv = total > eps ? 1.0 / total : 0.0;
  const double meanAll = moment * inv;
  double w0 = 0.0, m0 = 0.0, best = 0.0, level = 0.0;
  for (int t = 0; t < 256; ++t) {
    const double p = inv * h[t];
    w0 = w0 + p;
    const double w1 = 1.0 - w0;
    const double lo = w0 < w1 ? w0 : w1, hi = w0 < w1 ? w1 : w0;
    if (lo < eps || hi > top) continue;
    m0 = m0 + p * (t + 0.5);
    const double d = w1 * m0 - (meanAll - m0) * w0;
    const double s = (d * d) / (w1 * w0);
    if (s > best) {
      best = s;
      level = t + 0.5;
    }
  }
  *out = static_cast<uint8_t>(static_cast<int>(level));
  return StatusOk;
}

}  // namespace
}  // namespace histogram
}  // namespace image
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqiComputeThreshold_Otsu_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize,
                                                               Wyq8u* pThreshold) {
  return wyq::WYQ_CODE::image::histogram::otsu(pSrc, srcStep, roiSize, pThreshold);
}
WYQ_CHECK_SIGNATURE(wyqiComputeThreshold_Otsu_8u_C1R);
