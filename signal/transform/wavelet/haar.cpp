// One level of the Haar transform of a whole signal, without state.
//
// Floating point: high = 0.5 (x1 - x0), low = x0 + high (the first sample plus the half-difference, not
// the half-sum), each operation in the element precision; the inverse x0 = low - high, x1 = low + high.
// 16 bits: the sum and difference (and 2x for an odd last sample) are exact integers, then scaled by
// 2^-(sf + 1) forward and 2^-sf inverse with rounding half to even and saturation. Exponents from 18 on
// give 0 for every 17-bit value and exponents from -17 down saturate every non-zero value, so the scaling
// below is exact for any int32 scale factor.
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace haar {
namespace {

// v 2^-e rounded half to even and saturated to 16 bits; |v| < 2^17.
inline Wyq16s scaleRound(int32_t v, int64_t e) {
  int64_t r;
  if (e <= 0) {
    if (e < -17) {
      r = v > 0 ? INT32_MAX : v < 0 ? INT32_MIN : 0;
    } else {
      r = int64_t{v} * (int64_t{1} << -e);
    }
  } else if (e > 18) {
    r = 0;
  } else {
    const int64_t q = int64_t{v} >> e, rem = int64_t{v} - q * (int64_t{1} << e), half = int64_t{1} << (e - 1);
    r = q + ((rem > half || (rem == half && (q & 1))) ? 1 : 0);
  }
  return static_cast<Wyq16s>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

template <class T>
void fwdFloat(const T* x, int32_t len, T* lo, T* hi) {
  const int32_t pairs = len / 2;
  for (int32_t k = 0; k < pairs; ++k) {
    const T a = x[2 * k], b = x[2 * k + 1];
    const T h = T(0.5) * (b - a);
    hi[k] = h;
    lo[k] = a + h;
  }
  if (len & 1) lo[pairs] = x[len - 1];
}

template <class T>
void invFloat(const T* lo, const T* hi, T* x, int32_t len) {
  const int32_t pairs = len / 2;
  for (int32_t k = 0; k < pairs; ++k) {
    const T l = lo[k], h = hi[k];
    x[2 * k] = l - h;
    x[2 * k + 1] = l + h;
  }
  if (len & 1) x[len - 1] = lo[pairs];
}

}  // namespace
}  // namespace haar
WYQ_NS_END

using namespace wyq::WYQ_CODE::haar;

extern "C" StatusCode WYQ_FN(wyqsWTHaarFwd_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16s* dstLow,
                                                     Wyq16s* dstHigh, int scaleFactor) {
  if (!src || !dstLow || !dstHigh) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int64_t e = int64_t{scaleFactor} + 1;
  const int32_t pairs = len / 2;
  for (int32_t k = 0; k < pairs; ++k) {
    const int32_t a = src[2 * k], b = src[2 * k + 1];
    dstLow[k] = scaleRound(a + b, e);
    dstHigh[k] = scaleRound(b - a, e);
  }
  if (len & 1) dstLow[pairs] = scaleRound(2 * int32_t{src[len - 1]}, e);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsWTHaarFwd_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsWTHaarInv_16s_Sfs)(const Wyq16s* srcLow, const Wyq16s* srcHigh, Wyq16s* dst,
                                                     int32_t len, int scaleFactor) {
  if (!srcLow || !srcHigh || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int64_t e = scaleFactor;
  const int32_t pairs = len / 2;
  for (int32_t k = 0; k < pairs; ++k) {
    const int32_t l = srcLow[k], h = srcHigh[k];
    dst[2 * k] = scaleRound(l - h, e);
    dst[2 * k + 1] = scaleRound(l + h, e);
  }
  if (len & 1) dst[len - 1] = scaleRound(srcLow[pairs], e);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsWTHaarInv_16s_Sfs);

#define WYQ_HAAR_FLOAT(t, T)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsWTHaarFwd_##t)(const T* src, int32_t len, T* dstLow, T* dstHigh) {        \
    if (!src || !dstLow || !dstHigh) return ErrNullPointer;                                                  \
    if (len < 1) return ErrSize;                                                                             \
    fwdFloat(src, len, dstLow, dstHigh);                                                                     \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsWTHaarFwd_##t);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsWTHaarInv_##t)(const T* srcLow, const T* srcHigh, T* dst, int32_t len) {  \
    if (!srcLow || !srcHigh || !dst) return ErrNullPointer;                                                  \
    if (len < 1) return ErrSize;                                                                             \
    invFloat(srcLow, srcHigh, dst, len);                                                                     \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsWTHaarInv_##t);

WYQ_HAAR_FLOAT(32f, Wyq32f)
WYQ_HAAR_FLOAT(64f, Wyq64f)
