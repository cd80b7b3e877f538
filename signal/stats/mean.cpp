// Means: the sums of the shared kernels divided by the length, except the 32-bit integer mean, which
// divides its exact 64-bit sum with integer rounding.
#include "signal/stats/checks.h"
#include "signal/stats/sum_kernels.h"

WYQ_NS_BEGIN

namespace {

// a / b rounded half to even, a >= 0, b >= 1.
inline uint64_t divideEven(uint64_t a, uint64_t b) {
  const uint64_t q = a / b, r = a % b;
  return (2 * r > b || (2 * r == b && (q & 1))) ? q + 1 : q;
}

inline int32_t saturate32(int64_t v) {
  return v > 2147483647 ? 2147483647 : v < -2147483647 - 1 ? -2147483647 - 1 : static_cast<int32_t>(v);
}

// The exact sum S times 2^-sf divided by the length, by the three rules of the scale factor: sf >= 0
// rounds the mean to an integer and then scales it (two roundings); sf < 0 with S in the int32 range
// rounds S * 2^-sf / len once; otherwise the rounded mean is doubled.
int32_t mean32s(int64_t s, uint64_t len, int32_t sf) {
  const bool negative = s < 0;
  const uint64_t mag = negative ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s);
  auto sign = [negative](uint64_t m) { return negative ? -static_cast<int64_t>(m) : static_cast<int64_t>(m); };
  if (sf >= 0) {
    uint64_t m = divideEven(mag, len);  // below 2^31: the mean of int32 values
    if (sf > 31) m = 0;
    else if (sf > 0) m = (m + (uint64_t{1} << (sf - 1)) - 1 + ((m >> sf) & 1)) >> sf;
    return saturate32(sign(m));
  }
  const int n = -sf;
  if (n >= 32) {
    const uint64_t m = divideEven(mag, len);
    return m == 0 ? 0 : negative ? -2147483647 - 1 : 2147483647;
  }
  if (s >= -2147483647 - 1 && s <= 2147483647) return saturate32(sign(divideEven(mag << n, len)));
  return saturate32(sign(divideEven(mag, len)) * (int64_t{1} << n));
}

inline int32_t round16(double v) {
  return roundSaturate32(v < -32768.0 ? -32768.0 : v > 32767.0 ? 32767.0 : v);
}


}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsSum_64fc)(const Wyq64fc* src, int32_t len, Wyq64fc* sum);

extern "C" StatusCode WYQ_FN(wyqsMean_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16s* mean, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  const double m = scaleByPow2(ownwyqsSum_16s64f(src, len), scaleFactor) / static_cast<double>(len);
  *mean = static_cast<Wyq16s>(round16(m));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMean_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsMean_16sc_Sfs)(const Wyq16sc* src, int32_t len, Wyq16sc* mean, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  double sum[2];
  ownwyqsSum_16sc64fc(src, len, sum);
  mean->re = static_cast<Wyq16s>(round16(scaleByPow2(sum[0], scaleFactor) / static_cast<double>(len)));
  mean->im = static_cast<Wyq16s>(round16(scaleByPow2(sum[1], scaleFactor) / static_cast<double>(len)));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMean_16sc_Sfs);

extern "C" StatusCode WYQ_FN(wyqsMean_32s_Sfs)(const Wyq32s* src, int32_t len, Wyq32s* mean, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  *mean = mean32s(ownsSum_32s64s(src, len), static_cast<uint64_t>(len), scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMean_32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsMean_32f)(const Wyq32f* src, int32_t len, Wyq32f* mean, AlgHint hint) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  *mean = static_cast<Wyq32f>(ownwyqsSum_32f(src, len, hint) / static_cast<double>(len));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMean_32f);

extern "C" StatusCode WYQ_FN(wyqsMean_32fc)(const Wyq32fc* src, int32_t len, Wyq32fc* mean, AlgHint hint) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  double sum[2];
  ownwyqsSum_32fc(src, len, sum, hint);
  mean->re = static_cast<Wyq32f>(sum[0] / static_cast<double>(len));
  mean->im = static_cast<Wyq32f>(sum[1] / static_cast<double>(len));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMean_32fc);

extern "C" StatusCode WYQ_FN(wyqsMean_64f)(const Wyq64f* src, int32_t len, Wyq64f* mean) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  *mean = ownwyqsSum_64f(src, len) / static_cast<double>(len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMean_64f);

// The reciprocal is formed first and both components are multiplied by it, so a result can differ from a
// division in the last bit (callers rely on these bits).
extern "C" StatusCode WYQ_FN(wyqsMean_64fc)(const Wyq64fc* src, int32_t len, Wyq64fc* mean) {
  if (StatusCode st = checkedOne(src, len, mean)) return st;
  const double r = 1.0 / static_cast<double>(len);
  const StatusCode st = WYQ_FN(wyqsSum_64fc)(src, len, mean);
  mean->re *= r;
  mean->im *= r;
  return st;
}
WYQ_CHECK_SIGNATURE(wyqsMean_64fc);
