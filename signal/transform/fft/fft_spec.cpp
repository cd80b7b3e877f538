// FFT size queries, initialisation and the internal work-buffer query.
//
// Sizes (R(x): x rounded up to 64; e, b: bytes of a complex and a real element; H: header bytes; the 64 +
// R(H) term is the alignment slack of specMem plus the header, 192 in the 32-bit build):
//   complex orders 0..5 and real orders up to the short real range: spec H + 64, init 0, work 0;
//   complex radix-4 orders: spec R(e (N + 1)) + R(N + 4) + 64 + R(H), work e N + 64;
//   real orders above the short range, M = N/2: spec K + 2 T + 64 + R(H) with K = 0 for a short half-length
//   kernel and R(e (M + 1)) + R(M + 4) otherwise, T = R(4 N) (double) or R(2 N) (float); work 0 or e M + 64;
//   init 0 up to order 10, else R(b (N/4 + 1)) + 64 (the computed base table of the full order).
//   complex large orders (double 17..27, float 18..28), with (S, W) the large transform's table and work
//   bytes: spec S + 64 + R(H), work W + 64; the real kinds one order more with K = S of the half order and,
//   from real double order 18 and float 19 on, the two-level recombination tables
//   T = 16 (N/2048) + 8192 (double) or 8 (N/4096) + 8192 (float).
#include <string.h>

#include "signal/math/scalar_math.h"
#include "signal/transform/fft/fft.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

constexpr int64_t roundUp64(int64_t x) { return (x + 63) & ~int64_t{63}; }

template <class T>
constexpr int kMaxComplexOrder = sizeof(T) == 8 ? 27 : 28;

inline bool flagOk(int32_t flag) { return flag == 1 || flag == 2 || flag == 4 || flag == 8; }

template <class T>
void sizesOf(bool real, int order, int64_t* spec, int64_t* init, int64_t* work) {
  constexpr int64_t H = sizeof(FftHeader<T>), e = 2 * sizeof(T), b = sizeof(T);
  const int64_t n = int64_t{1} << order;
  const int64_t slack = 64 + roundUp64(H);
  *init = order <= 10 ? 0 : roundUp64(b * (n / 4 + 1)) + 64;
  if (!real) {
    if (order <= kShortMaxOrder) {
      *spec = H + 64, *init = 0, *work = 0;
    } else if (order > kRadix4MaxOrder<T>) {
      int64_t s, w;
      largeSizes<T>(order, &s, &w);
      *spec = s + slack;
      *work = w + 64;
    } else {
      *spec = roundUp64(e * (n + 1)) + roundUp64(n + 4) + slack;
      *work = e * n + 64;
    }
    return;
  }
  if (order <= kRealShortMaxOrder<T>) {
    *spec = H + 64, *init = 0, *work = 0;
    return;
  }
  const int64_t m = n / 2;
  const bool halfShort = order - 1 <= kShortMaxOrder;
  if (order - 1 > kRadix4MaxOrder<T>) {
    int64_t s, w;
    largeSizes<T>(order - 1, &s, &w);
    const int64_t t = sizeof(T) == 8 ? 16 * (n / 2048) + 8192 : 8 * (n / 4096) + 8192;
    *spec = s + 2 * t + slack;
    *work = w + 64;
    return;
  }
  const int64_t k = halfShort ? 0 : roundUp64(e * (m + 1)) + roundUp64(m + 4);
  const int64_t t = roundUp64((sizeof(T) == 8 ? 4 : 2) * n);
  *spec = k + 2 * t + slack;
  *work = halfShort ? 0 : e * m + 64;
}

}  // namespace

template <class T>
StatusCode fftGetSize(bool real, int32_t order, int32_t flag, int32_t* specSize, int32_t* initSize,
                      int32_t* workSize) {
  if (static_cast<uint32_t>(order) > 30) return ErrFftOrder;
  if (!specSize || !initSize || !workSize) return ErrNullPointer;
  if (!flagOk(flag)) return ErrFftFlag;
  if (order > kMaxComplexOrder<T> + (real ? 1 : 0)) return ErrFftOrder;
  int64_t s, i, w;
  sizesOf<T>(real, order, &s, &i, &w);
  *specSize = static_cast<int32_t>(s);
  *initSize = static_cast<int32_t>(i);
  *workSize = static_cast<int32_t>(w);
  return StatusOk;
}

template <class T>
StatusCode fftInit(bool real, int32_t tag, void** ppSpec, int32_t order, int32_t flag, int32_t hint,
                   Wyq8u* specMem, Wyq8u* initBuf) {
  if (!ppSpec) return ErrNullPointer;
  if (static_cast<uint32_t>(order) > 30 || order > kMaxComplexOrder<T> + (real ? 1 : 0)) return ErrFftOrder;
  if (!specMem) return ErrNullPointer;
  FftHeader<T>* h = reinterpret_cast<FftHeader<T>*>(alignUp64(specMem));
  memset(static_cast<void*>(h), 0, sizeof(FftHeader<T>));
  h->hint = hint;
  h->order = order;
  h->reserved0 = 0;
  const int64_t n = int64_t{1} << order;
  // 1/sqrt(N) is formed in double in both precisions; the float 1/N is a float division.
  const double rootInv = 1.0 / wyqsSqrtOne(static_cast<double>(n));
  const T oneOverN = sizeof(T) == 8 ? static_cast<T>(1.0 / static_cast<double>(n))
                                    : static_cast<T>(1.0f / static_cast<float>(n));
  switch (flag) {
    case FftNoScale: break;
    case FftScaleFwd: h->scaleFwd = 1, h->scale = oneOverN; break;
    case FftScaleInv: h->scaleInv = 1, h->scale = oneOverN; break;
    case FftScaleSqrt: h->scaleFwd = h->scaleInv = 1, h->scale = static_cast<T>(rootInv); break;
    default: h->tag = 0; return ErrFftFlag;
  }
  h->tag = tag;
  const bool shortPlan = real ? order <= kRealShortMaxOrder<T> : order <= kShortMaxOrder;
  if (shortPlan) {
    h->workSize = 0;
    *ppSpec = h;
    return StatusOk;
  }
  const T* base;
  int baseOrder;
  if (order <= 10) {
    base = sizeof(T) == 8 ? reinterpret_cast<const T*>(kFixTwiddle64f) : reinterpret_cast<const T*>(kFixTwiddle32f);
    baseOrder = 10;
  } else {
    if (!initBuf) return ErrNullPointer;
    T* b = reinterpret_cast<T*>(alignUp64(initBuf));
    initTabTwdBase(order, b);
    base = b;
    baseOrder = order;
  }
  const int corder = real ? order - 1 : order;
  Wyq8u* next = reinterpret_cast<Wyq8u*>(h) + sizeof(FftHeader<T>);
  if (corder <= kShortMaxOrder) {
    h->workSize = 0;
    next = alignUp64(next);
  } else if (corder > kRadix4MaxOrder<T>) {
    next = initTabTwdLarge(h, corder, base, baseOrder, next);
  } else {
    int32_t* br = reinterpret_cast<int32_t*>(next);
    T* twd = reinterpret_cast<T*>(initTabBitRevNorm(corder, br));
    h->bitRevTab = br;
    h->twdTab = twd;
    // The complex transform of order corder reads the stages of its own length from the full-order
    // base table.
    next = reinterpret_cast<Wyq8u*>(initTabTwdL1(corder, base, baseOrder, twd));
    h->workSize = static_cast<int32_t>(2 * sizeof(T) << corder);
  }
  if (real) {
    T* rr = reinterpret_cast<T*>(next);
    T* cr = nullptr;
    initTabTwdRecs(order, base, baseOrder, rr, &cr);
    h->realRecTab = rr;
    h->ccsRecTab = cr;
  }
  *ppSpec = h;
  return StatusOk;
}

template <class T>
StatusCode fftGetBufSize(const void* spec, int32_t tag, int32_t* size) {
  if (!spec || !size) return ErrNullPointer;
  const FftHeader<T>* h = static_cast<const FftHeader<T>*>(spec);
  if (h->tag != tag) return ErrSpecMismatch;
  *size = h->workSize > 0 ? h->workSize + 64 : 0;
  return StatusOk;
}

}  // namespace fft

#define WYQ_FFT_SIZE(K, T, REAL)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqsFFTGetSize_##K)(int32_t order, FftFlag flag, AlgHint, int32_t* specSize,   \
                                                   int32_t* initSize, int32_t* workSize) {                    \
    return fft::fftGetSize<T>(REAL, order, flag, specSize, initSize, workSize);                               \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFFTGetSize_##K);
WYQ_FFT_SIZE(C_32fc, float, false)
WYQ_FFT_SIZE(R_32f, float, true)
WYQ_FFT_SIZE(C_64fc, double, false)
WYQ_FFT_SIZE(R_64f, double, true)
#undef WYQ_FFT_SIZE
// The two-array kinds have the interleaved kinds' sizes: their queries are the same entries.
#define WYQ_FFT_STR2(x) #x
#define WYQ_FFT_STR(x) WYQ_FFT_STR2(x)
#define WYQ_FFT_ALIAS(name, target)                                                                       \
  extern "C" decltype(name) WYQ_FN(name) __attribute__((alias(WYQ_FFT_STR(WYQ_FN(target)))));          \
  WYQ_CHECK_SIGNATURE(name);
WYQ_FFT_ALIAS(wyqsFFTGetSize_C_32f, wyqsFFTGetSize_C_32fc)
WYQ_FFT_ALIAS(wyqsFFTGetSize_C_64f, wyqsFFTGetSize_C_64fc)
#undef WYQ_FFT_ALIAS

#define WYQ_FFT_SPEC(K, T, REAL, TAG, ITAG)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsFFTInit_##K)(FFTSpec_##K** ppSpec, int32_t order, FftFlag flag, AlgHint hint, \
                                                Wyq8u* specMem, Wyq8u* initBuf) {                              \
    void* p = nullptr;                                                                                         \
    const StatusCode st = fft::fftInit<T>(REAL, ITAG, ppSpec ? &p : nullptr, order, flag, hint, specMem, initBuf); \
    if (st != StatusOk) return st;                                                                             \
    static_cast<fft::FftHeader<T>*>(p)->tag = TAG;                                                             \
    *ppSpec = static_cast<FFTSpec_##K*>(p);                                                                    \
    return StatusOk;                                                                                           \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsFFTInit_##K);                                                                        \
  StatusCode ownsFFTGetBufSize_##K(const FFTSpec_##K* spec, int32_t* size) {                                  \
    return fft::fftGetBufSize<T>(spec, TAG, size);                                                             \
  }

WYQ_FFT_SPEC(C_32fc, float, false, fft::kTagC_32fc, fft::kTagC_32fc)
WYQ_FFT_SPEC(C_32f, float, false, fft::kTagC_32f, fft::kTagC_32fc)
WYQ_FFT_SPEC(R_32f, float, true, fft::kTagR_32f, fft::kTagR_32f)
WYQ_FFT_SPEC(C_64fc, double, false, fft::kTagC_64fc, fft::kTagC_64fc)
WYQ_FFT_SPEC(C_64f, double, false, fft::kTagC_64f, fft::kTagC_64fc)
WYQ_FFT_SPEC(R_64f, double, true, fft::kTagR_64f, fft::kTagR_64f)
#undef WYQ_FFT_SPEC

WYQ_NS_END
