// Normalised autocorrelation: r[k] = sum_i x[i + k] conj(x[i]) for the first min(srcLen, dstLen) lags,
// zeros for the lags from srcLen on; byte 1 of the algorithm word scales by 1/srcLen (biased) or divides
// lag k by srcLen - k (unbiased). The direct path serves lag counts below a threshold per type (another
// set in the AVX2 build), the FFT the rest: N = 2^ceil(log2 2 srcLen) points, so that the circular
// correlation of the zero-padded sequence is the linear one for every lag below srcLen.
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/filter/conv/autocorr_lags.h"
#include "signal/filter/direct_sum.h"
#include "signal/stats/dot_kernels.h"
#include "signal/transform/fft/inverse_kept.h"
#include "signal/transform/fft/shared_spec.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_R_64f)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTGetSize_C_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPack_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPack_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PackToR_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PackToR_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsMulPackConj_32f_I)
WYQ_DECLARE_ENTRY(wyqsMulPackConj_64f_I)
WYQ_DECLARE_ENTRY(wyqsConj_32fc)
WYQ_DECLARE_ENTRY(wyqsConj_64fc)
WYQ_DECLARE_ENTRY(wyqsMul_32fc)
WYQ_DECLARE_ENTRY(wyqsMul_64fc)

WYQ_NS_BEGIN
namespace conv {
namespace {

constexpr bool kWide = simd::kIntBytes == 32;
constexpr int64_t r64(int64_t v) { return (v + 63) & ~int64_t{63}; }
inline Wyq8u* align64(Wyq8u* p) {
  return reinterpret_cast<Wyq8u*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t{63});
}
inline int ceilLog2(int64_t v) {
  int o = 0;
  while ((int64_t{1} << o) < v) ++o;
  return o;
}

// a[k] = conj(a[k]) a[k] over n complex values: the conjugation and multiplication entries run on one
// stretch of 1024 values at a time, the conjugates in a stack block, so the product reads them from L1
// instead of a second array of n. The same compiled steps as on whole arrays, so the same bits, NaN
// payloads and signs included.
template <class C>
void conjTimesSelf(C* a, int32_t n, StatusCode (*conjRow)(const C*, C*, int32_t),
                   StatusCode (*mulRow)(const C*, const C*, C*, int32_t)) {
  constexpr int32_t kStretch = 1024;
  alignas(64) C c[kStretch];
  for (int32_t k = 0; k < n; k += kStretch) {
    const int32_t m = n - k < kStretch ? n - k : kStretch;
    conjRow(a + k, c, m);
    mulRow(c, a + k, a + k, m);
  }
}

template <class T>
struct Kind;
template <>
struct Kind<Wyq32f> {
  using R = float;
  static constexpr bool kCx = false;
  static constexpr int64_t kThreshold = kWide ? 1200 : 856, kArrays = 1;
  static constexpr int kLongSrc = 7, kLongLags = 6;
  static StatusCode size(int o, int32_t* s, int32_t* i, int32_t* w) { return WYQ_FN(wyqsFFTGetSize_R_32f)(o, FftScaleInv, HintNone, s, i, w); }
  static StatusCode init(void** p, int o, Wyq8u* m, Wyq8u* b) { return fft::sharedFFTInit_R_32f(reinterpret_cast<FFTSpec_R_32f**>(p), o, FftScaleInv, HintNone, m, b); }
  static StatusCode spectrum(Wyq32f* a, Wyq32f*, int32_t n, const void* s, Wyq8u* w) {
    const StatusCode st = WYQ_FN(wyqsFFTFwd_RToPack_32f_I)(a, static_cast<const FFTSpec_R_32f*>(s), w);
    if (st != StatusOk) return st;
    WYQ_FN(wyqsMulPackConj_32f_I)(a, a, n);
    return WYQ_FN(wyqsFFTInv_PackToR_32f_I)(a, static_cast<const FFTSpec_R_32f*>(s), w);
  }
};
template <>
struct Kind<Wyq64f> {
  using R = double;
  static constexpr bool kCx = false;
  static constexpr int64_t kThreshold = kWide ? 1200 : 856, kArrays = 1;
  static constexpr int kLongSrc = 7, kLongLags = 4;
  static StatusCode size(int o, int32_t* s, int32_t* i, int32_t* w) { return WYQ_FN(wyqsFFTGetSize_R_64f)(o, FftScaleInv, HintNone, s, i, w); }
  static StatusCode init(void** p, int o, Wyq8u* m, Wyq8u* b) { return fft::sharedFFTInit_R_64f(reinterpret_cast<FFTSpec_R_64f**>(p), o, FftScaleInv, HintNone, m, b); }
  static StatusCode spectrum(Wyq64f* a, Wyq64f*, int32_t n, const void* s, Wyq8u* w) {
    const StatusCode st = WYQ_FN(wyqsFFTFwd_RToPack_64f_I)(a, static_cast<const FFTSpec_R_64f*>(s), w);
    if (st != StatusOk) return st;
    WYQ_FN(wyqsMulPackConj_64f_I)(a, a, n);
    return WYQ_FN(wyqsFFTInv_PackToR_64f_I)(a, static_cast<const FFTSpec_R_64f*>(s), w);
  }
};
template <>
struct Kind<Wyq32fc> {
  using R = float;
  static constexpr bool kCx = true;
  static constexpr int64_t kThreshold = kWide ? 128 : 152, kArrays = 2;
  static constexpr int kLongSrc = 3, kLongLags = 3;
  static StatusCode size(int o, int32_t* s, int32_t* i, int32_t* w) { return WYQ_FN(wyqsFFTGetSize_C_32fc)(o, FftScaleInv, HintNone, s, i, w); }
  static StatusCode init(void** p, int o, Wyq8u* m, Wyq8u* b) { return fft::sharedFFTInit_C_32fc(reinterpret_cast<FFTSpec_C_32fc**>(p), o, FftScaleInv, HintNone, m, b); }
  static StatusCode spectrum(Wyq32fc* a, Wyq32fc*, int32_t n, const void* s, Wyq8u* w) {
    const StatusCode st = WYQ_FN(wyqsFFTFwd_CToC_32fc_I)(a, static_cast<const FFTSpec_C_32fc*>(s), w);
    if (st != StatusOk) return st;
    conjTimesSelf(a, n, WYQ_FN(wyqsConj_32fc), WYQ_FN(wyqsMul_32fc));
    return WYQ_FN(wyqsFFTInv_CToC_32fc_I)(a, static_cast<const FFTSpec_C_32fc*>(s), w);
  }
#if WYQ_FFT_INVERSE_KEPT
  // spectrum's steps, the inverse's scaling applied only to the count lags kept, as they go to out.
  static bool keptServes(const void* s) { return fft::inverseKeptServes(static_cast<const FFTSpec_C_32fc*>(s)); }
  static StatusCode spectrumKept(Wyq32fc* a, int32_t n, const void* s, Wyq8u* w, Wyq32fc* out, int64_t count) {
    const StatusCode st = WYQ_FN(wyqsFFTFwd_CToC_32fc_I)(a, static_cast<const FFTSpec_C_32fc*>(s), w);
    if (st != StatusOk) return st;
    conjTimesSelf(a, n, WYQ_FN(wyqsConj_32fc), WYQ_FN(wyqsMul_32fc));
    fft::inverseKept(static_cast<const FFTSpec_C_32fc*>(s), a, w, out, count);
    return StatusOk;
  }
#endif
};
template <>
struct Kind<Wyq64fc> {
  using R = double;
  static constexpr bool kCx = true;
  static constexpr int64_t kThreshold = kWide ? 128 : 368, kArrays = 2;
  static constexpr int kLongSrc = 3, kLongLags = 3;
  static StatusCode size(int o, int32_t* s, int32_t* i, int32_t* w) { return WYQ_FN(wyqsFFTGetSize_C_64fc)(o, FftScaleInv, HintNone, s, i, w); }
  static StatusCode init(void** p, int o, Wyq8u* m, Wyq8u* b) { return fft::sharedFFTInit_C_64fc(reinterpret_cast<FFTSpec_C_64fc**>(p), o, FftScaleInv, HintNone, m, b); }
  static StatusCode spectrum(Wyq64fc* a, Wyq64fc*, int32_t n, const void* s, Wyq8u* w) {
    const StatusCode st = WYQ_FN(wyqsFFTFwd_CToC_64fc_I)(a, static_cast<const FFTSpec_C_64fc*>(s), w);
    if (st != StatusOk) return st;
    conjTimesSelf(a, n, WYQ_FN(wyqsConj_64fc), WYQ_FN(wyqsMul_64fc));
    return WYQ_FN(wyqsFFTInv_CToC_64fc_I)(a, static_cast<const FFTSpec_C_64fc*>(s), w);
  }
#if WYQ_FFT_INVERSE_KEPT
  // spectrum's steps, the inverse's scaling applied only to the count lags kept, as they go to out.
  static bool keptServes(const void* s) { return fft::inverseKeptServes(static_cast<const FFTSpec_C_64fc*>(s)); }
  static StatusCode spectrumKept(Wyq64fc* a, int32_t n, const void* s, Wyq8u* w, Wyq64fc* out, int64_t count) {
    const StatusCode st = WYQ_FN(wyqsFFTFwd_CToC_64fc_I)(a, static_cast<const FFTSpec_C_64fc*>(s), w);
    if (st != StatusOk) return st;
    conjTimesSelf(a, n, WYQ_FN(wyqsConj_64fc), WYQ_FN(wyqsMul_64fc));
    fft::inverseKept(static_cast<const FFTSpec_C_64fc*>(s), a, w, out, count);
    return StatusOk;
  }
#endif
};

// Lag k summed over i in increasing order in A (the element precision, or x87 extended for small shapes).
template <class A, class T>
void lag(const T* x, int64_t n, int64_t k, T* out) {
  if constexpr (Kind<T>::kCx) {
    A re = 0, im = 0;
    for (int64_t i = 0; i + k < n; ++i) {
      A rr = A(x[i + k].re) * A(x[i].re), ii = A(x[i + k].im) * A(x[i].im);
      A ir = A(x[i + k].im) * A(x[i].re), ri = A(x[i + k].re) * A(x[i].im);
      // Each product rounded on its own: the FMA builds' vectoriser would pair the two steps into a fused
      // multiply-add-subtract. (The x87 extended sums cannot fuse.)
      if constexpr (sizeof(A) <= sizeof(double)) simd::unfused(rr, ii, ir, ri);
      re += rr + ii;
      im += ir - ri;
    }
    out->re = static_cast<typename Kind<T>::R>(re);
    out->im = static_cast<typename Kind<T>::R>(im);
  } else {
    A s = 0;
    for (int64_t i = 0; i + k < n; ++i) s += A(x[i + k]) * A(x[i]);
    *out = static_cast<T>(s);
  }
}

template <class T>
void ownAutoCorr(const T* x, int64_t n, T* dst, int64_t lags) {
  using R = typename Kind<T>::R;
  const bool extended = n < Kind<T>::kLongSrc || lags < Kind<T>::kLongLags;
  // Complex lags in element precision are the correlation of x with itself from lag 0: the same four
  // products a step (each with its operands the other way round, the same values) and the same sums in
  // order of i, several lags to a register.
  if constexpr (Kind<T>::kCx) {
    const R* p = reinterpret_cast<const R*>(x);
    if (!extended && dsum::corrEdgeLags<R, true>(p, n, p, n, 0, lags, 0, lags, reinterpret_cast<R*>(dst))) return;
  }
  if constexpr (std::is_same_v<T, Wyq64f>) {
    if (!extended && autoCorrLags64f(x, n, dst, lags)) return;
  }
  for (int64_t k = 0; k < lags; ++k) {
    if (extended)
      lag<long double>(x, n, k, dst + k);
    else if constexpr (std::is_same_v<T, Wyq32f>)
      dst[k] = dotProd32f(x + k, x, static_cast<int32_t>(n - k));
    else if constexpr (std::is_same_v<T, Wyq64f>)
      dst[k] = dotProd64fBy8(x + k, x, n - k);
    else
      lag<R>(x, n, k, dst + k);
  }
}

template <class T>
void scale(T* d, int64_t n, typename Kind<T>::R c) {
  if constexpr (Kind<T>::kCx) {
    for (int64_t k = 0; k < n; ++k) {
      d[k].re *= c;
      d[k].im *= c;
    }
  } else {
    for (int64_t k = 0; k < n; ++k) d[k] *= c;
  }
}

template <class T>
StatusCode autoCorr(const T* src, int32_t srcLen, T* dst, int32_t dstLen, int32_t alg, Wyq8u* buffer) {
  using R = typename Kind<T>::R;
  if (!src || !dst || !buffer) return ErrNullPointer;
  if (srcLen < 1 || dstLen < 1) return ErrSize;
  const int a = alg & 0xFF;
  if (a > 2) return ErrAlgorithm;
  const int64_t lags = srcLen < dstLen ? srcLen : dstLen;
  const bool fft = a == AlgFFT || (a == AlgAuto && lags >= Kind<T>::kThreshold);
  if (!fft) {
    ownAutoCorr(src, srcLen, dst, lags);
  } else {
    const int order = ceilLog2(2 * int64_t{srcLen});
    int32_t S = 0, I = 0, W = 0;
    StatusCode st = Kind<T>::size(order, &S, &I, &W);
    if (st != StatusOk) return st;
    const int64_t N = int64_t{1} << order;
    Wyq8u* specMem = align64(buffer);
    Wyq8u* initBuf = specMem + r64(S);
    Wyq8u* work = initBuf + r64(I);
    T* A = reinterpret_cast<T*>(work + r64(W));
    T* B = A + N;
    void* spec = nullptr;
    if ((st = Kind<T>::init(&spec, order, specMem, initBuf)) != StatusOk) return st;
    memcpy(A, src, static_cast<size_t>(srcLen) * sizeof(T));
    memset(A + srcLen, 0, static_cast<size_t>(N - srcLen) * sizeof(T));
    bool done = false;
#if WYQ_FFT_INVERSE_KEPT
    if constexpr (Kind<T>::kCx) {
      if (Kind<T>::keptServes(spec)) {
        if ((st = Kind<T>::spectrumKept(A, static_cast<int32_t>(N), spec, work, dst, lags)) != StatusOk) return st;
        done = true;
      }
    }
#endif
    if (!done) {
      if ((st = Kind<T>::spectrum(A, B, static_cast<int32_t>(N), spec, work)) != StatusOk) return st;
      memcpy(dst, A, static_cast<size_t>(lags) * sizeof(T));
    }
  }
  if (dstLen > srcLen) memset(dst + lags, 0, static_cast<size_t>(dstLen - lags) * sizeof(T));
  switch ((alg >> 8) & 0xFF) {
    case 0:
      return StatusOk;
    case 1:
      scale(dst, lags, static_cast<R>(R(1) / static_cast<R>(srcLen)));
      return StatusOk;
    case 2:
      for (int64_t k = 0; k < lags; ++k) {
        const R d = static_cast<R>(srcLen - k);
        if constexpr (Kind<T>::kCx) {
          dst[k].re /= d;
          dst[k].im /= d;
        } else {
          dst[k] /= d;
        }
      }
      return StatusOk;
    default:
      return ErrAlgorithm;
  }
}

template <class T>
StatusCode sizeOf(int32_t srcLen, int32_t dstLen, int32_t alg, int32_t* size) {
  const int64_t lags = srcLen < dstLen ? srcLen : dstLen;
  const int a = alg & 0xFF;
  if (a == AlgDirect || (a == AlgAuto && lags < Kind<T>::kThreshold)) {
    *size = 64;
    return StatusOk;
  }
  const int order = ceilLog2(2 * int64_t{srcLen});
  int32_t S = 0, I = 0, W = 0;
  const StatusCode st = Kind<T>::size(order, &S, &I, &W);
  if (st != StatusOk) {
    *size = 0;
    return st;
  }
  const int64_t total = r64(I) + r64(S) + r64(W) + r64((int64_t{1} << order) * int64_t{sizeof(T)} * Kind<T>::kArrays) + 64;
  if (total > INT32_MAX) {
    *size = 0;
    return ErrSize;
  }
  *size = static_cast<int32_t>(total);
  return StatusOk;
}

StatusCode bufferSize(int32_t srcLen, int32_t dstLen, ElemType type, int32_t alg, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (srcLen < 1 || dstLen < 1) return ErrSize;
  const int norm = (alg >> 8) & 0xFF;
  if (norm > 2 || (alg & 0xFF) > 2) return ErrAlgorithm;
  switch (type) {
    case Elem32f: return sizeOf<Wyq32f>(srcLen, dstLen, alg, size);
    case Elem64f: return sizeOf<Wyq64f>(srcLen, dstLen, alg, size);
    case Elem32fc: return sizeOf<Wyq32fc>(srcLen, dstLen, alg, size);
    case Elem64fc: return sizeOf<Wyq64fc>(srcLen, dstLen, alg, size);
    default:
      *size = 0;
      return ErrDataType;
  }
}

}  // namespace
}  // namespace conv
WYQ_NS_END

using namespace wyq::WYQ_CODE::conv;

#define WYQ_AUTOCORR(t, T)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsAutoCorrNorm_##t)(const T* pSrc, int32_t srcLen, T* pDst, int32_t dstLen,  \
                                                     AlgType algType, Wyq8u* pBuffer) {                       \
    return autoCorr(pSrc, srcLen, pDst, dstLen, algType, pBuffer);                                            \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqsAutoCorrNorm_##t);
WYQ_AUTOCORR(32f, Wyq32f)
WYQ_AUTOCORR(32fc, Wyq32fc)
WYQ_AUTOCORR(64f, Wyq64f)
WYQ_AUTOCORR(64fc, Wyq64fc)
#undef WYQ_AUTOCORR

extern "C" StatusCode WYQ_FN(wyqsAutoCorrNormGetBufferSize)(int32_t srcLen, int32_t dstLen, ElemType dataType,
                                                            AlgType algType, int32_t* pBufferSize) {
  return bufferSize(srcLen, dstLen, dataType, algType, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqsAutoCorrNormGetBufferSize);
