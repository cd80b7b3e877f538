// Single-rate FIR filtering: the direct kernels, the overlap-save transform path, the block case of the
// in-place calls and the seven entries.
//
// Direct kernels: output i of a window start src is sum_j t_j src[i + j] over j = 0 .. L-1, t_j = h[L-1-j],
// formed as the first product, then each further product added in order of j. The vector bodies compute
// several outputs per register with exactly these operations, so every build and every tail gives the
// same bits as the scalar loop.
#include <string.h>

#include "signal/filter/direct_sum.h"
#include "signal/filter/fir/fir_sr.h"
#include "signal/transform/fft/real_filter.h"

WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_32f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_64f)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_RToPerm_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTFwd_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_32f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_PermToR_64f_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_32fc_I)
WYQ_DECLARE_ENTRY(wyqsFFTInv_CToC_64fc_I)
WYQ_DECLARE_ENTRY(wyqsMulPerm_32f_I)
WYQ_DECLARE_ENTRY(wyqsMulPerm_64f_I)
WYQ_DECLARE_ENTRY(wyqsMul_32fc_I)
WYQ_DECLARE_ENTRY(wyqsMul_64fc_I)
WYQ_DECLARE_ENTRY(wyqsConvert_16s32f)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)

WYQ_NS_BEGIN
namespace fir {

namespace {

// ---- direct kernels ----------------------------------------------------------------------------------------

using dsum::coverByGroups;
using dsum::directReal;

// Exchanges the real and imaginary lanes of each complex value.
template <class V>
WYQ_SIMD_INLINE V swapPairs(V x) {
  using M = typename simd::Lanes<V>::Mask;
  if constexpr (simd::Lanes<V>::kN == 8) return __builtin_shuffle(x, M{1, 0, 3, 2, 5, 4, 7, 6});
  else if constexpr (simd::Lanes<V>::kN == 4) return __builtin_shuffle(x, M{1, 0, 3, 2});
  else return __builtin_shuffle(x, M{1, 0});
}

// G vectors of outputs of the complex-tap kernel from float f.
template <class T>
struct CplxGroup {
  using V = simd::Vec<T, simd::kFloatBytes>;
  using U = typename simd::Lanes<V>::U;
  static constexpr int kN = simd::Lanes<V>::kN;
  const T* ta; const T* tb; ptrdiff_t ts; const T* src; T* dst; int32_t L; U evenSign;
  WYQ_SIMD_INLINE V bvec(T b) const { return simd::as<V>(simd::as<U>(simd::splat<V>(b)) ^ evenSign); }
  template <int G>
  WYQ_SIMD_INLINE void run(int64_t f) const {
    // Four sums are enough: each tap costs two products, a swap and two additions a register.
    constexpr int kG = G < 4 ? G : 4;
    for (int h = 0; h < G; h += kG) {
      const T* s = src + f + h * kN;
      V a = simd::splat<V>(ta[0]), b = bvec(tb[0]);
      V r[kG];
#pragma GCC unroll 4
      for (int q = 0; q < kG; ++q) {
        const V x = simd::load<V>(s + q * kN);
        r[q] = a * x + b * swapPairs(x);
      }
      for (int32_t j = 1; j < L; ++j) {
        s += 2;
        a = simd::splat<V>(ta[j * ts]);
        b = bvec(tb[j * ts]);
#pragma GCC unroll 4
        for (int q = 0; q < kG; ++q) {
          const V x = simd::load<V>(s + q * kN);
          r[q] = r[q] + (a * x + b * swapPairs(x));
        }
      }
#pragma GCC unroll 4
      for (int q = 0; q < kG; ++q) simd::store(dst + f + (h + q) * kN, r[q]);
    }
  }
};

// Complex taps a_j + i b_j (tap h[L-1-j]) over interleaved complex data, n outputs: per tap the real part
// a u + (-b) v and the imaginary part a v + b u, each two rounded products and their sum.
template <class T>
void directCplx(const T* ta, const T* tb, ptrdiff_t ts, const T* src, T* dst, int64_t n, int32_t L) {
  using V = simd::Vec<T, simd::kFloatBytes>;
  using U = typename simd::Lanes<V>::U;
  constexpr int kN = simd::Lanes<V>::kN;  // floats per register: kN / 2 complex values
  U evenSign{};
  for (int k = 0; k < kN; k += 2) evenSign[k] = simd::kSignBit<V>;
  const int64_t nf = 2 * n;
  for (int64_t f = coverByGroups<kN>(nf, CplxGroup<T>{ta, tb, ts, src, dst, L, evenSign}); f < nf; f += 2) {
    const T* s = src + f;
    T re = ta[0] * s[0] + (-tb[0]) * s[1], im = ta[0] * s[1] + tb[0] * s[0];
    for (int32_t j = 1; j < L; ++j) {
      const T a = ta[j * ts], b = tb[j * ts], u = s[2 * j], v = s[2 * j + 1];
      re = re + (a * u + (-b) * v);
      im = im + (a * v + b * u);
    }
    dst[f] = re;
    dst[f + 1] = im;
  }
}

// The direct kernel of a form over a window start of n samples, reading the spec's taps area.
template <Form F>
void directKernel(const typename Fir<F>::Hdr* h, const typename Fir<F>::Data* src, typename Fir<F>::Data* dst,
                  int64_t n) {
  const int32_t L = h->tapsLen;
  if constexpr (F == F32) {
    const float* t = static_cast<const float*>(h->pTaps);
    const int copies = kWide ? 8 : 4;
    if (h->tapLayout == 0) directReal<float>(t + copies * (L - 1), -copies, src, dst, n, L, 1);
    else directReal<float>(t, 1, src, dst, n, L, 1);
  } else if constexpr (F == F64) {
    const double* t = static_cast<const double*>(h->pTaps);
    const int copies = kWide ? 4 : 2;
    directReal<double>(t + copies * (L - 1), -copies, src, dst, n, L, 1);
  } else if constexpr (F == MIX) {
    directReal<float>(static_cast<const float*>(h->pTaps), 1, reinterpret_cast<const float*>(src),
                      reinterpret_cast<float*>(dst), 2 * n, L, 2);
  } else if constexpr (F == F32C) {
    const float* t = static_cast<const float*>(h->pTaps) + 8 * (L - 1);
    directCplx<float>(t, t + 5, -8, reinterpret_cast<const float*>(src), reinterpret_cast<float*>(dst), n, L);
  } else {
    const int per = kWide ? 8 : 4;
    const double* t = static_cast<const double*>(h->pTaps) + per * (L - 1);
    directCplx<double>(t, t + 1, -per, reinterpret_cast<const double*>(src), reinterpret_cast<double*>(dst), n, L);
  }
}

template <class D>
void copyOrZero(D* dst, const D* src, int64_t n) {
  if (n <= 0) return;
  if (src) memmove(dst, src, static_cast<size_t>(n) * sizeof(D));
  else memset(dst, 0, static_cast<size_t>(n) * sizeof(D));
}

// The delay output of a block of n samples: the last L-1 samples of old delay line followed by the block.
template <class D>
void writeDelay(const D* dlySrc, D* dlyDst, const D* src, int64_t n, int64_t d) {
  const int64_t k = d - n > 0 ? d - n : 0;
  copyOrZero(dlyDst, dlySrc ? dlySrc + (d - k) : nullptr, k);
  memcpy(dlyDst + k, src + (n - (d - k)), static_cast<size_t>(d - k) * sizeof(D));
}

// Direct path over n samples, the staging region at stage (2L samples).
template <Form F>
void directPath(const typename Fir<F>::Hdr* h, const typename Fir<F>::Data* src, typename Fir<F>::Data* dst,
                int64_t n, const typename Fir<F>::Data* dlySrc, typename Fir<F>::Data* dlyDst, Wyq8u* stage) {
  using D = typename Fir<F>::Data;
  const int64_t d = h->tapsLen - 1;
  if (dlyDst) writeDelay(dlySrc, dlyDst, src, n, d);
  if constexpr (F == F64) {
    // Long real double filters: the delay line and the block as one sequence, the outputs across the lanes.
    if (h->tapsLen >= kLanesMinTaps) {
      const int copies = kWide ? 4 : 2;
      const double* t = static_cast<const double*>(h->pTaps);
      if (directLanes64(t + copies * d, -copies, dlySrc, d, src, dst, n, h->tapsLen)) return;
    }
  }
  const int64_t m = n < d ? n : d;
  if (m > 0) {
    D* s = reinterpret_cast<D*>(stage);
    copyOrZero(s, dlySrc, d);
    memcpy(s + d, src, static_cast<size_t>(m) * sizeof(D));
    directKernel<F>(h, s, dst, m);
  }
  if (n - m > 0) directKernel<F>(h, src, dst + m, n - m);
}

// ---- transform path ----------------------------------------------------------------------------------------

template <Form F>
struct FftOps {
  using Et = typename Fir<F>::Et;
  static void fwd(const Et* s, Et* d, const void* spec, Wyq8u* w) {
    if constexpr (F == F32 || F == MIX) WYQ_FN(wyqsFFTFwd_RToPerm_32f)(s, d, static_cast<const FFTSpec_R_32f*>(spec), w);
    else if constexpr (F == F64) WYQ_FN(wyqsFFTFwd_RToPerm_64f)(s, d, static_cast<const FFTSpec_R_64f*>(spec), w);
    else if constexpr (F == F32C) WYQ_FN(wyqsFFTFwd_CToC_32fc)(s, d, static_cast<const FFTSpec_C_32fc*>(spec), w);
    else WYQ_FN(wyqsFFTFwd_CToC_64fc)(s, d, static_cast<const FFTSpec_C_64fc*>(spec), w);
  }
  static void fwdI(Et* x, const void* spec, Wyq8u* w) {
    if constexpr (F == F32 || F == MIX) WYQ_FN(wyqsFFTFwd_RToPerm_32f_I)(x, static_cast<const FFTSpec_R_32f*>(spec), w);
    else if constexpr (F == F64) WYQ_FN(wyqsFFTFwd_RToPerm_64f_I)(x, static_cast<const FFTSpec_R_64f*>(spec), w);
    else if constexpr (F == F32C) WYQ_FN(wyqsFFTFwd_CToC_32fc_I)(x, static_cast<const FFTSpec_C_32fc*>(spec), w);
    else WYQ_FN(wyqsFFTFwd_CToC_64fc_I)(x, static_cast<const FFTSpec_C_64fc*>(spec), w);
  }
  static void invI(Et* x, const void* spec, Wyq8u* w) {
    if constexpr (F == F32 || F == MIX) WYQ_FN(wyqsFFTInv_PermToR_32f_I)(x, static_cast<const FFTSpec_R_32f*>(spec), w);
    else if constexpr (F == F64) WYQ_FN(wyqsFFTInv_PermToR_64f_I)(x, static_cast<const FFTSpec_R_64f*>(spec), w);
    else if constexpr (F == F32C) WYQ_FN(wyqsFFTInv_CToC_32fc_I)(x, static_cast<const FFTSpec_C_32fc*>(spec), w);
    else WYQ_FN(wyqsFFTInv_CToC_64fc_I)(x, static_cast<const FFTSpec_C_64fc*>(spec), w);
  }
  static void mul(const Et* spectrum, Et* x, int32_t n) {
    if constexpr (F == F32 || F == MIX) WYQ_FN(wyqsMulPerm_32f_I)(spectrum, x, n);
    else if constexpr (F == F64) WYQ_FN(wyqsMulPerm_64f_I)(spectrum, x, n);
    else if constexpr (F == F32C) WYQ_FN(wyqsMul_32fc_I)(spectrum, x, n);
    else WYQ_FN(wyqsMul_64fc_I)(spectrum, x, n);
  }
};

#if WYQ_FFT_REAL_FILTER
// fftPath of real doubles on a spec that fft::realFilter64f serves: the same blocks, each block's
// transforms and product in that one call. spareEnd: null, or the end of the caller's buffer when the
// bytes past the window and the transforms' work are free; then, for more than one block, the taps'
// spectrum is laid out there once in the order the blocks' pass reads it.
void fftPathJoined64(const FirSrHeaderReal* h, const double* src, double* dst, int64_t n, const double* dlySrc,
                     double* dlyDst, Wyq8u* work, Wyq8u* spareEnd) {
  const int64_t N = h->fftLen, D = int64_t{h->tapsLen} - 1, M = N - D;
  // The window on the area's first 64-byte boundary, the transforms' work right after it (their 64 bytes
  // of alignment slack take the shift): the transforms' passes take the window as their work array, and
  // in a buffer 16 bytes off a 32-byte boundary they would split cache lines.
  double* win = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(work) + 63) & ~uintptr_t{63});
  Wyq8u* fw = reinterpret_cast<Wyq8u*>(win + N);
  const double* spectrum = static_cast<const double*>(h->pTapsSpectrum);
  const FFTSpec_R_64f* spec = static_cast<const FFTSpec_R_64f*>(h->pFftSpec);
  const bool spectrumNaN = fft::anyNaN64f(spectrum, N);
  const double* split = nullptr;
  if (spareEnd && n > M && !spectrumNaN) {
    const uintptr_t at = (reinterpret_cast<uintptr_t>(spareEnd) - N * sizeof(double)) & ~uintptr_t{63};
    if (at >= reinterpret_cast<uintptr_t>(fw) + fft::realFilterWorkBytes(spec)) {
      double* s = reinterpret_cast<double*>(at);
      fft::splitSpectrum64f(spectrum, static_cast<int32_t>(N), s);
      split = s;
    }
  }
  copyOrZero(win, dlySrc, D);
  if (dlyDst) writeDelay(dlySrc, dlyDst, src, n, D);
  auto run = [&](const double* from, int64_t at, int64_t count) {
    fft::realFilter64f(spec, from, win, spectrum, spectrumNaN, split, fw, dst + at, D, count);
  };
  if (n <= M) {
    memcpy(win + D, src, static_cast<size_t>(n) * sizeof(double));
    memset(win + D + n, 0, static_cast<size_t>(M - n) * sizeof(double));
    run(win, 0, n);
    return;
  }
  memcpy(win + D, src, static_cast<size_t>(M) * sizeof(double));
  run(win, 0, M);
  for (int64_t at = M; at < n; at += M) {
    const int64_t r = n - at;
    if (r >= N) {
      run(src + at - D, at, M);
    } else {
      const int64_t c = D + r < N ? D + r : N;
      memcpy(win, src + at - D, static_cast<size_t>(c) * sizeof(double));
      memset(win + c, 0, static_cast<size_t>(N - c) * sizeof(double));
      run(win, at, r < M ? r : M);
    }
  }
}
#endif

// Overlap-save over n samples; the work area holds the window (N elements) and the FFT work buffer.
template <Form F>
void fftPath(const typename Fir<F>::Hdr* h, const typename Fir<F>::Data* srcD, typename Fir<F>::Data* dstD,
             int64_t n, const typename Fir<F>::Data* dlySrcD, typename Fir<F>::Data* dlyDstD, Wyq8u* work) {
  using Et = typename Fir<F>::Et;
  using Ops = FftOps<F>;
  constexpr int kPer = Fir<F>::kPer;
#if WYQ_FFT_REAL_FILTER
  if constexpr (F == F64) {
    if (fft::realFilterServes(static_cast<const FFTSpec_R_64f*>(h->pFftSpec))) {
      fftPathJoined64(h, srcD, dstD, n, dlySrcD, dlyDstD, work, nullptr);
      return;
    }
  }
#endif
  const Et* src = reinterpret_cast<const Et*>(srcD);
  Et* dst = reinterpret_cast<Et*>(dstD);
  const Et* dlySrc = reinterpret_cast<const Et*>(dlySrcD);
  Et* dlyDst = reinterpret_cast<Et*>(dlyDstD);
  const int64_t N = h->fftLen, D = kPer * int64_t{h->tapsLen - 1}, M = N - D, nn = kPer * n;
  Et* win = reinterpret_cast<Et*>(work);
  Wyq8u* fw = work + N * Fir<F>::kEs;
  const Et* spectrum = static_cast<const Et*>(h->pTapsSpectrum);
  const void* spec = h->pFftSpec;
  copyOrZero(win, dlySrc, D);
  if (dlyDst) writeDelay(dlySrc, dlyDst, src, nn, D);
  auto run = [&](int64_t at, int64_t count) {
    Ops::mul(spectrum, win, static_cast<int32_t>(N));
    Ops::invI(win, spec, fw);
    memcpy(dst + at, win + D, static_cast<size_t>(count) * sizeof(Et));
  };
  if (nn <= M) {
    memcpy(win + D, src, static_cast<size_t>(nn) * sizeof(Et));
    memset(win + D + nn, 0, static_cast<size_t>(M - nn) * sizeof(Et));
    Ops::fwdI(win, spec, fw);
    run(0, nn);
    return;
  }
  memcpy(win + D, src, static_cast<size_t>(M) * sizeof(Et));
  Ops::fwdI(win, spec, fw);
  run(0, M);
  for (int64_t at = M; at < nn; at += M) {
    const int64_t r = nn - at;
    if (r >= N) {
      Ops::fwd(src + at - D, win, spec, fw);
    } else {
      const int64_t c = D + r < N ? D + r : N;
      memcpy(win, src + at - D, static_cast<size_t>(c) * sizeof(Et));
      memset(win + c, 0, static_cast<size_t>(N - c) * sizeof(Et));
      Ops::fwdI(win, spec, fw);
    }
    run(at, r < M ? r : M);
  }
}

}  // namespace

template <Form F>
StatusCode srFilter(const typename Fir<F>::Data* src, typename Fir<F>::Data* dst, int32_t n, const void* pSpec,
                    const typename Fir<F>::Data* dlySrc, typename Fir<F>::Data* dlyDst, Wyq8u* buf) {
  if (!pSpec || !src || !dst || !buf) return ErrNullPointer;
  if (n < 1) return ErrSize;
  using D = typename Fir<F>::Data;
  using Hdr = typename Fir<F>::Hdr;
  const Hdr* h = reinterpret_cast<const Hdr*>(alignSpec(const_cast<void*>(pSpec)));
  const int64_t L = h->tapsLen, E = Fir<F>::kE, d = L - 1;
  const bool useFft = h->algType == AlgFFT || (h->algType == AlgAuto && L >= Fir<F>::kTtaps && n >= Fir<F>::kTlen);
  if (d == 0) {
    dlySrc = nullptr;
    dlyDst = nullptr;
  }
  Wyq8u* copies = buf + a64(2 * L * E);
  Wyq8u* blockOut = copies + a64(2 * d * E);
  Wyq8u* fftArea = blockOut + 32768;
  D* dlyIn = reinterpret_cast<D*>(copies);
  D* dlyOut = dlyIn + d;
  if (src == dst || (dlySrc && dst == dlySrc)) {
    copyOrZero(dlyIn, dlySrc, d);
    D* out = reinterpret_cast<D*>(blockOut);
    for (int64_t at = 0; at < n;) {
      const int64_t b = n - at < kBlock<F> ? n - at : kBlock<F>;
      if (useFft) fftPath<F>(h, src + at, out, b, dlyIn, dlyOut, fftArea);
      else directPath<F>(h, src + at, out, b, dlyIn, dlyOut, buf);
      copyOrZero(dlyIn, dlyOut, d);
      memcpy(dst + at, out, static_cast<size_t>(b) * sizeof(D));
      at += b;
    }
    if (dlyDst) copyOrZero(dlyDst, dlyIn, d);
    return StatusOk;
  }
  if (dlySrc == dlyDst && d > 0) {
    copyOrZero(dlyIn, dlySrc, d);
    dlySrc = dlyIn;
  }
#if WYQ_FFT_REAL_FILTER
  // Out of place the window and the transforms' work lie at the start of buf, and what follows them is free.
  if constexpr (F == F64) {
    int64_t specBytes, bufBytes;
    if (useFft && fft::realFilterServes(static_cast<const FFTSpec_R_64f*>(h->pFftSpec)) &&
        srSizes<F>(L, specBytes, bufBytes) == StatusOk) {
      fftPathJoined64(h, src, dst, n, dlySrc, dlyDst, buf, buf + bufBytes);
      return StatusOk;
    }
  }
#endif
  if (useFft) fftPath<F>(h, src, dst, n, dlySrc, dlyDst, buf);
  else directPath<F>(h, src, dst, n, dlySrc, dlyDst, buf);
  return StatusOk;
}

template <Form F, class S>
StatusCode srFilter16(const S* src, S* dst, int32_t n, const void* pSpec, const S* dlySrc, S* dlyDst, Wyq8u* buf) {
  if (!pSpec || !src || !dst || !buf) return ErrNullPointer;
  if (n < 1) return ErrSize;
  using D = typename Fir<F>::Data;
  using Hdr = typename Fir<F>::Hdr;
  constexpr int kVals = sizeof(S) / sizeof(Wyq16s);  // 16-bit values per sample
  constexpr int64_t kB = 16384 / sizeof(D);
  const Hdr* h = reinterpret_cast<const Hdr*>(alignSpec(const_cast<void*>(pSpec)));
  const int64_t L = h->tapsLen, E = sizeof(D), d = L - 1;
  D* a = reinterpret_cast<D*>(buf + a64(2 * L * E));
  D* b = a + d;
  D* in = reinterpret_cast<D*>(buf + a64(2 * L * E) + a64(2 * d * E));
  D* out = in + kB;
  if (d > 0) {
    if (dlySrc) WYQ_FN(wyqsConvert_16s32f)(reinterpret_cast<const Wyq16s*>(dlySrc), reinterpret_cast<float*>(a),
                                           static_cast<int>(kVals * d));
    else memset(a, 0, static_cast<size_t>(d) * sizeof(D));
  }
  for (int64_t at = 0; at < n;) {
    const int64_t cnt = n - at < kB ? n - at : kB;
    WYQ_FN(wyqsConvert_16s32f)(reinterpret_cast<const Wyq16s*>(src + at), reinterpret_cast<float*>(in),
                               static_cast<int>(kVals * cnt));
    directPath<F>(h, in, out, cnt, d > 0 ? a : nullptr, d > 0 ? b : nullptr, buf);
    WYQ_FN(wyqsConvert_32f16s_Sfs)(reinterpret_cast<const float*>(out), reinterpret_cast<Wyq16s*>(dst + at),
                                   static_cast<int>(kVals * cnt), RoundNear, 0);
    D* t = a;
    a = b;
    b = t;
    at += cnt;
  }
  if (dlyDst && d > 0)
    WYQ_FN(wyqsConvert_32f16s_Sfs)(reinterpret_cast<const float*>(a), reinterpret_cast<Wyq16s*>(dlyDst),
                                   static_cast<int>(kVals * d), RoundNear, 0);
  return StatusOk;
}

}  // namespace fir
WYQ_NS_END

using namespace wyq::WYQ_CODE::fir;

#define WYQ_FIR_SR(name, form, T)                                                                         \
  extern "C" StatusCode WYQ_FN(name)(const T* pSrc, T* pDst, int32_t numIters, const Wyq8u* pSpec,        \
                                     const T* pDlySrc, T* pDlyDst, Wyq8u* pBuf) {                         \
    return srFilter<form>(pSrc, pDst, numIters, pSpec, pDlySrc, pDlyDst, pBuf);                           \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(name);
WYQ_FIR_SR(wyqsFIRSR_32f, F32, Wyq32f)
WYQ_FIR_SR(wyqsFIRSR_32fc, F32C, Wyq32fc)
WYQ_FIR_SR(wyqsFIRSR_64f, F64, Wyq64f)
WYQ_FIR_SR(wyqsFIRSR_64fc, F64C, Wyq64fc)
WYQ_FIR_SR(wyqsFIRSR32f_32fc, MIX, Wyq32fc)
#undef WYQ_FIR_SR

extern "C" StatusCode WYQ_FN(wyqsFIRSR_16s)(const Wyq16s* pSrc, Wyq16s* pDst, int32_t numIters, const Wyq8u* pSpec,
                                           const Wyq16s* pDlySrc, Wyq16s* pDlyDst, Wyq8u* pBuf) {
  return srFilter16<F32>(pSrc, pDst, numIters, pSpec, pDlySrc, pDlyDst, pBuf);
}
WYQ_CHECK_SIGNATURE(wyqsFIRSR_16s);
extern "C" StatusCode WYQ_FN(wyqsFIRSR_16sc)(const Wyq16sc* pSrc, Wyq16sc* pDst, int32_t numIters,
                                            const Wyq8u* pSpec, const Wyq16sc* pDlySrc, Wyq16sc* pDlyDst,
                                            Wyq8u* pBuf) {
  return srFilter16<F32C>(pSrc, pDst, numIters, pSpec, pDlySrc, pDlyDst, pBuf);
}
WYQ_CHECK_SIGNATURE(wyqsFIRSR_16sc);
