// Up-sampling by zero insertion and down-sampling by decimation, for every element size; samples are
// moved bit for bit. Up: dst[k factor + phase] = src[k], zeros elsewhere, phase unchanged (each call
// writes whole groups). Down: dst[k] = src[phase + k factor] while inside src; the phase then names the
// next block's first kept sample, phase + n factor - srcLen, in [0, factor).
#include <stdint.h>
#include <string.h>

#include <utility>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace resample {
namespace {

// Samples move as unsigned words of their size (two 64-bit words for 16-byte elements), which may alias
// the caller's typed samples: no floating-point load may quiet a signalling NaN, and plain word copies in
// countable loops vectorise. The word type is only ever named inside the loops (a template argument would
// drop its attribute).
template <size_t E>
struct WordOf;
template <>
struct WordOf<2> { typedef uint16_t __attribute__((may_alias)) type; };
template <>
struct WordOf<4> { typedef uint32_t __attribute__((may_alias)) type; };
template <>
struct WordOf<8> { typedef uint64_t __attribute__((may_alias)) type; };
template <>
struct WordOf<16> { typedef uint64_t __attribute__((may_alias)) type; };
template <class T>
constexpr int kWords = sizeof(T) == 16 ? 2 : 1;
template <class T>
const typename WordOf<sizeof(T)>::type* words(const T* p) {
  return reinterpret_cast<const typename WordOf<sizeof(T)>::type*>(p);
}
template <class T>
typename WordOf<sizeof(T)>::type* words(T* p) {
  return reinterpret_cast<typename WordOf<sizeof(T)>::type*>(p);
}

// Up by F (a constant for the common small factors, 0 for a run-time f) from n samples. A constant factor
// writes each group of outputs once, the sample at phase p and zeros around it; a run-time one clears the
// whole output, then places the samples (an inner loop over a run-time group measured 0.3 of that).
template <int F, class T>
void upBy(const T* src, T* dst, int64_t n, int f, int p) {
  constexpr int C = kWords<T>;
  const auto* s = words(src);
  auto* d = words(dst);
  if constexpr (F == 0) {
    memset(dst, 0, static_cast<size_t>(n * f) * sizeof(T));
    for (int64_t k = 0; k < n; ++k)
      for (int c = 0; c < C; ++c) d[(k * f + p) * C + c] = s[k * C + c];
  } else {
    for (int64_t k = 0; k < n; ++k)
      for (int64_t j = 0; j < F; ++j)
        for (int c = 0; c < C; ++c) d[(k * F + j) * C + c] = j == p ? s[k * C + c] : 0;
  }
}
template <int F, class T, int... P>
void upByPhase(const T* src, T* dst, int64_t n, int p, std::integer_sequence<int, P...>) {
  // One loop per phase, so that the inner group is a fixed pattern of copies and zeros.
  ((p == P ? upBy<F>(src, dst, n, F, P) : void()), ...);
}
// Down by F (0: run-time f), n outputs: dst[k] = src[k f].
template <int F, class T>
void downBy(const T* src, T* dst, int64_t n, int f) {
  constexpr int C = kWords<T>;
  const auto* s = words(src);
  auto* d = words(dst);
  const int64_t g = F ? F : f;
  for (int64_t k = 0; k < n; ++k)
    for (int c = 0; c < C; ++c) d[k * C + c] = s[k * g * C + c];
}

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
  // The output's length must be a length the caller can be told: beyond int32 nothing is written.
  if (total > INT32_MAX) return ErrSize;
  *dstLen = static_cast<int32_t>(total);
  if (factor == 1) {
    memcpy(dst, src, static_cast<size_t>(srcLen) * sizeof(T));
    return StatusOk;
  }
  const int p = *phase;
  if (factor == 2) upByPhase<2>(src, dst, srcLen, p, std::make_integer_sequence<int, 2>{});
  else if (factor == 3) upByPhase<3>(src, dst, srcLen, p, std::make_integer_sequence<int, 3>{});
  else if (factor == 4) upByPhase<4>(src, dst, srcLen, p, std::make_integer_sequence<int, 4>{});
  else upBy<0>(src, dst, srcLen, factor, p);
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
  // The kept samples p, p + factor, ... below srcLen.
  const int64_t n = p < srcLen ? (srcLen - 1 - p) / factor + 1 : 0;
  const T* first = src + (n ? p : 0);
  if (factor == 2) downBy<2>(first, dst, n, factor);
  else if (factor == 3) downBy<3>(first, dst, n, factor);
  else if (factor == 4) downBy<4>(first, dst, n, factor);
  else downBy<0>(first, dst, n, factor);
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
