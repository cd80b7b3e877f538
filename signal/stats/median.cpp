// Causal running median over an odd window b (an even mask is reduced by one, with WarnEvenMask): output k
// is the median of the b - 1 samples before source sample k and the sample itself, the samples before the
// first coming from the incoming delay line (oldest first) or, without one, being copies of the first
// sample. The outgoing delay line receives the last b - 1 samples of that extended signal, so that blocks
// filtered with the lines passed on give the result of one call.
//
// The work buffer holds the ring of the b most recent samples in arrival order and the same samples in
// ascending order, in the working type (int32 for the integer types, else the float type). Each new sample
// replaces the oldest one in the sorted array: that one is found by its bit pattern (the array holds copies,
// so it is found also when it is a NaN, and the search is bounded by the window), and the new sample moves
// into place by shifting its neighbours. The history is read completely before anything is written, and
// the outgoing line before any output: one buffer may serve as both delay lines, and the source may be
// the destination.
#include <stddef.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class T>
using Work = std::conditional_t<std::is_floating_point_v<T>, T, int32_t>;

template <class W>
inline bool sameBits(W a, W b) { return __builtin_memcmp(&a, &b, sizeof(W)) == 0; }

template <class T>
inline StatusCode filterMedian(const T* src, T* dst, int32_t len, int32_t maskSize, const T* dlySrc, T* dlyDst,
                               Wyq8u* buffer) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (maskSize < 1) return ErrMaskSize;
  if (!buffer) return ErrNullPointer;
  const StatusCode done = maskSize % 2 ? StatusOk : WarnEvenMask;
  const size_t b = static_cast<size_t>(maskSize % 2 ? maskSize : maskSize - 1), n = static_cast<size_t>(len);
  if (b == 1) {
    if (src != dst) copyAll(src, dst, n * sizeof(T));
    return done;
  }
  using W = Work<T>;
  W* ring = reinterpret_cast<W*>(buffer);
  W* sorted = ring + b;
  const size_t h = b - 1;
  for (size_t i = 0; i < h; ++i) ring[i] = static_cast<W>(dlySrc ? dlySrc[i] : src[0]);
  ring[h] = static_cast<W>(src[0]);
  if (dlyDst) {
    // Extended sample e: history below h, source sample e - h from there.
    for (size_t i = 0; i < h; ++i) {
      const size_t e = n + i;
      dlyDst[i] = e < h ? static_cast<T>(ring[e]) : src[e - h];
    }
  }
  for (size_t i = 0; i < b; ++i) sorted[i] = ring[i];
  // Bubble passes, exchanging only strictly greater neighbours.
  if (dlySrc) {
    for (size_t pass = 0; pass + 1 < b; ++pass)
      for (size_t i = 0; i + 1 < b - pass; ++i)
        if (sorted[i] > sorted[i + 1]) {
          const W t = sorted[i];
          sorted[i] = sorted[i + 1];
          sorted[i + 1] = t;
        }
  }
  const size_t mid = b / 2;
  dst[0] = static_cast<T>(sorted[mid]);
  size_t pos = 0;
  for (size_t k = 1; k < n; ++k) {
    const W x = static_cast<W>(src[k]);
    const W y = ring[pos];
    ring[pos] = x;
    pos = pos + 1 == b ? 0 : pos + 1;
    size_t q = 0;
    while (q + 1 < b && !sameBits(sorted[q], y)) ++q;
    if (x < sorted[q]) {
      while (q > 0 && sorted[q - 1] > x) {
        sorted[q] = sorted[q - 1];
        --q;
      }
    } else {
      while (q + 1 < b && sorted[q + 1] < x) {
        sorted[q] = sorted[q + 1];
        ++q;
      }
    }
    sorted[q] = x;
    dst[k] = static_cast<T>(sorted[mid]);
  }
  return done;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_MEDIAN(stem, T)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsFilterMedian_##stem)(const T* src, T* dst, int32_t len, int32_t maskSize, \
                                                        const T* dlySrc, T* dlyDst, Wyq8u* buffer) {         \
    return filterMedian(src, dst, len, maskSize, dlySrc, dlyDst, buffer);                                    \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsFilterMedian_##stem);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsFilterMedian_##stem##_I)(T* srcDst, int32_t len, int32_t maskSize,        \
                                                            const T* dlySrc, T* dlyDst, Wyq8u* buffer) {     \
    return filterMedian(static_cast<const T*>(srcDst), srcDst, len, maskSize, dlySrc, dlyDst, buffer);       \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsFilterMedian_##stem##_I);

WYQ_MEDIAN(8u, Wyq8u)
WYQ_MEDIAN(16s, Wyq16s)
WYQ_MEDIAN(32s, Wyq32s)
WYQ_MEDIAN(32f, Wyq32f)
WYQ_MEDIAN(64f, Wyq64f)

// b * 16 bytes (two arrays of b elements of up to 8 bytes), formed in 64 bits: a window whose buffer does
// not fit the 32-bit result is rejected as a mask size.
extern "C" StatusCode WYQ_FN(wyqsFilterMedianGetBufferSize)(int32_t maskSize, ElemType type, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (maskSize < 1) return ErrMaskSize;
  if (type != Elem8u && type != Elem16s && type != Elem32s && type != Elem32f && type != Elem64f) return ErrDataType;
  const int64_t b = maskSize % 2 ? maskSize : maskSize - 1;
  if (b * 16 > INT32_MAX) return ErrMaskSize;
  *size = static_cast<int32_t>(b * 16);
  return maskSize % 2 ? StatusOk : WarnEvenMask;
}
WYQ_CHECK_SIGNATURE(wyqsFilterMedianGetBufferSize);
