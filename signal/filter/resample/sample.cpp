// Up-sampling by zero insertion and down-sampling by decimation, for every element size; samples are
// moved bit for bit. Up: dst[k factor + phase] = src[k], zeros elsewhere, phase unchanged (each call
// writes whole groups). Down: dst[k] = src[phase + k factor] while inside src; the phase then names the
// next block's first kept sample, phase + n factor - srcLen, in [0, factor).
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace resample {
namespace {

// One element, bit for bit (no floating-point load may quiet a signalling NaN).
template <class T>
inline void mv(T* d, const T* s) { memcpy(d, s, sizeof(T)); }

template <class T>
StatusCode checks(const T* src, int32_t srcLen, const T* dst, const int32_t* dstLen, int32_t factor,
                  const int32_t* phase) {
  if (!src || !dst || !dstLen || !phase) return ErrNullPointer;
  if (srcLen < 1) return ErrSize;
  if (factor < 1) return ErrSampleFactor;
  if (*phase < 0 || *phase >= factor) return ErrSamplePhase;
  return StatusOk;
}

template <class T>
StatusCode up(const T* src, int32_t srcLen, T* dst, int32_t* dstLen, int32_t factor, int32_t* phase) {
  const StatusCode st = checks(src, srcLen, dst, dstLen, factor, phase);
  if (st != StatusOk) return st;
  const int64_t total = int64_t{srcLen} * factor;
  *dstLen = static_cast<int32_t>(total);
  if (factor == 1) {
    memcpy(dst, src, static_cast<size_t>(srcLen) * sizeof(T));
    return StatusOk;
  }
  const int64_t p = *phase;
  if (factor == 2) {
    T* a = dst + p;
    T* z = dst + (1 - p);
    for (int32_t k = 0; k < srcLen; ++k) {
      memset(&z[2 * k], 0, sizeof(T));
      mv(&a[2 * k], &src[k]);
    }
    return StatusOk;
  }
  memset(dst, 0, static_cast<size_t>(total) * sizeof(T));
  for (int32_t k = 0; k < srcLen; ++k) mv(&dst[int64_t{k} * factor + p], &src[k]);
  return StatusOk;
}

template <class T>
StatusCode down(const T* src, int32_t srcLen, T* dst, int32_t* dstLen, int32_t factor, int32_t* phase) {
  const StatusCode st = checks(src, srcLen, dst, dstLen, factor, phase);
  if (st != StatusOk) return st;
  if (factor == 1) {
    memcpy(dst, src, static_cast<size_t>(srcLen) * sizeof(T));
    *dstLen = srcLen;
    *phase = 0;
    return StatusOk;
  }
  const int64_t p = *phase;
  int64_t n = 0;
  for (int64_t i = p; i < srcLen; i += factor) mv(&dst[n++], &src[i]);
  *dstLen = static_cast<int32_t>(n);
  *phase = static_cast<int32_t>(p + n * factor - srcLen);
  return StatusOk;
}

}  // namespace
}  // namespace resample
WYQ_NS_END

using namespace wyq::WYQ_CODE::resample;

#define WYQ_SAMPLE(t, T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsSampleUp_##t)(const T* pSrc, int32_t srcLen, T* pDst, int32_t* pDstLen,   \
                                                 int32_t factor, int32_t* pPhase) {                          \
    return up(pSrc, srcLen, pDst, pDstLen, factor, pPhase);                                                  \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsSampleUp_##t);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsSampleDown_##t)(const T* pSrc, int32_t srcLen, T* pDst, int32_t* pDstLen, \
                                                   int32_t factor, int32_t* pPhase) {                        \
    return down(pSrc, srcLen, pDst, pDstLen, factor, pPhase);                                                \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsSampleDown_##t);

WYQ_SAMPLE(16s, Wyq16s)
WYQ_SAMPLE(16sc, Wyq16sc)
WYQ_SAMPLE(32f, Wyq32f)
WYQ_SAMPLE(32fc, Wyq32fc)
WYQ_SAMPLE(64f, Wyq64f)
WYQ_SAMPLE(64fc, Wyq64fc)
