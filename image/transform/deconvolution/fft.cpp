// Deconvolution by FFT: the kernel, placed at the origin of an N x N grid, is transformed once at
// initialisation into a regularised inverse spectrum; every call extends the image by the kernel-weighted
// border, transforms it, multiplies by the inverse spectrum, transforms back (divided by N^2) and writes the
// top-left w x h corner of the result, values at most the threshold in magnitude as 0.
//
// Block layout: the header area (48 bytes in the 32-bit build, 64 in the 64-bit build), the 2-D FFT spec
// at the first 64-byte boundary after it, the FFT buffer, the kernel copy (r16(4 k^2 nc)), then the work,
// spectrum and inverse-kernel areas of nc * r16(8 N^2) bytes each. Sizes are formed in 64 bits; a block
// above 2^31 - 1 bytes is refused.
#include "image/transform/deconvolution/deconvolution.h"
#include "image/transform/fourier/fourier.h"
#include "simd/simd.h"

WYQ_DECLARE_ENTRY(wyqiFFTGetSize_C_32fc)
WYQ_DECLARE_ENTRY(wyqiFFTInit_C_32fc)
WYQ_DECLARE_ENTRY(wyqiFFTFwd_CToC_32fc_C1R)
WYQ_DECLARE_ENTRY(wyqiFFTInv_CToC_32fc_C1R)
WYQ_DECLARE_ENTRY(wyqsSet_32fc)
WYQ_DECLARE_ENTRY(wyqsCopy_32f)

WYQ_NS_BEGIN
namespace image {
namespace deconv {

// In the vector pairs and the scalar tail alike, so a value depends neither on its position nor on the
// build. Written here rather than taken from the signal product, whose AVX2 build fuses them.
void ownDeconvMulSpectrum(const Wyq32fc* inv, Wyq32fc* spectrum, size_t count) {
  using V = simd::VF;
  constexpr size_t kPairs = sizeof(V) / 8;
  const float* a = reinterpret_cast<const float*>(inv);
  float* b = reinterpret_cast<float*>(spectrum);
  size_t i = 0;
  for (; i + kPairs <= count; i += kPairs) {
    const V va = simd::load<V>(a + 2 * i), vb = simd::load<V>(b + 2 * i);
    V p = simd::dupEven(va) * vb, q = simd::dupOdd(va) * simd::swapPairs(vb);
    simd::unfused(p, q);  // ADDSUB of separately rounded products, never a fused multiply-add-subtract
    simd::store(b + 2 * i, simd::addSub(p, q));
  }
  for (; i < count; ++i) {
    const float ar = inv[i].re, ai = inv[i].im, br = spectrum[i].re, bi = spectrum[i].im;
    float rr = ar * br, ii = ai * bi, ri = ar * bi, ir = ai * br;
    simd::unfused(rr, ii, ri, ir);
    spectrum[i].re = rr - ii;
    spectrum[i].im = ri + ir;
  }
}

namespace {

constexpr uint64_t kHeaderArea = sizeof(void*) == 4 ? 48 : 64;
static_assert(sizeof(DeconvFFTState) <= kHeaderArea, "the header fits its area");

inline float absOf(float v) { return v < 0 ? -v : v; }

// 2^order truncated to an integer: 0 for negative orders, 2147483647 from order 31 on.
inline int32_t sideOf(int32_t order) {
  if (order < 0) return 0;
  if (order > 30) return 0x7FFFFFFF;
  return static_cast<int32_t>(1) << order;
}

struct Layout {
  int32_t spec, specBuf, buf;
  uint64_t total;
};

// The checks shared by the size query and initialisation after the kernel-size check, and the block size.
StatusCode layoutOf(int32_t nc, int32_t k, int32_t order, Layout* out) {
  const int32_t N = sideOf(order);
  if (N < k) return ErrSize;
  Layout l;
  const StatusCode st = WYQ_FN(wyqiFFTGetSize_C_32fc)(order, order, FftScaleInv, HintAccurate, &l.spec, &l.specBuf, &l.buf);
  if (st != StatusOk) return st;
  const uint64_t n = static_cast<uint64_t>(N), kk = static_cast<uint64_t>(k) * static_cast<uint64_t>(k);
  const uint64_t fftBuf = static_cast<uint64_t>(l.specBuf > l.buf ? l.specBuf : l.buf);
  l.total = static_cast<uint64_t>(l.spec) + fftBuf + r16(4 * kk * nc) + 3 * nc * r16(8 * n * n) + kHeaderArea + 64;
  if (l.total > static_cast<uint64_t>(kMaxSize)) return ErrSizeOverflow;
  *out = l;
  return StatusOk;
}

inline Wyq32fc* plane(Wyq32fc* area, int32_t N, int p) { return area + static_cast<size_t>(p) * N * N; }

// Inverse-kernel plane from the spectrum of one kernel channel (the spectrum keeps its zeroed components).
void invertSpectrum(Wyq32fc* spec, Wyq32fc* inv, size_t count, float t) {
  for (size_t i = 0; i < count; ++i) {
    float re = spec[i].re, im = spec[i].im;
    if (absOf(re) < t) re = 0.0f;
    if (absOf(im) < t) im = 0.0f;
    spec[i].re = re;
    spec[i].im = im;
    if (absOf(re) > t || absOf(im) > t) {
      const float m = re * re + im * im;
      inv[i].re = re / m;
      inv[i].im = -im / m;
    } else {
      inv[i].re = 1.0f;
      inv[i].im = 0.0f;
    }
  }
}

template <int NC>
StatusCode init(DeconvFFTState* s, const Wyq32f* pKernel, int32_t k, int32_t order, float t) {
  if (!pKernel || !s) return ErrNullPointer;
  if (k < 1) return ErrSize;
  if (!(t >= 0.0f)) return ErrBadArgument;  // NaN refused too: it would zero every tap and output
  Layout l;
  const StatusCode st = layoutOf(NC, k, order, &l);
  if (st != StatusOk) return st;
  const int32_t N = sideOf(order);
  const size_t nn = static_cast<size_t>(N) * static_cast<size_t>(N);
  uint8_t* base = reinterpret_cast<uint8_t*>(s);
  uint8_t* p = alignUp64(base + kHeaderArea);
  ImgFourierSpec* spec = reinterpret_cast<ImgFourierSpec*>(p);
  p += l.spec;
  Wyq8u* fftBuf = p;
  p += l.specBuf > l.buf ? l.specBuf : l.buf;
  float* kcopy = reinterpret_cast<float*>(p);
  p += r16(4ull * k * k * NC);
  const size_t area = static_cast<size_t>(NC) * r16(8ull * nn);
  Wyq32fc* work = reinterpret_cast<Wyq32fc*>(p);
  Wyq32fc* spectrum = reinterpret_cast<Wyq32fc*>(p + area);
  Wyq32fc* inv = reinterpret_cast<Wyq32fc*>(p + 2 * area);
  WYQ_FN(wyqiFFTInit_C_32fc)(order, order, FftScaleInv, HintAccurate, spec, fftBuf);
  s->fftSide = N;
  s->kernelSize = k;
  s->threshold = t;
  s->pKernelCopy = kcopy;
  s->pFftBuffer = fftBuf;
  s->pFftSpec = spec;
  s->pWork = work;
  s->pSpectrum = spectrum;
  s->pInvKernel = inv;
  WYQ_FN(wyqsCopy_32f)(pKernel, kcopy, k * k * NC);
  const Wyq32fc zero = {0.0f, 0.0f};
  const int32_t step = 8 * N;
  // Element counts up to 2^28 (order 14 is refused by the size limit): they fit the int32 lengths.
  const int32_t count = static_cast<int32_t>(nn);
  WYQ_FN(wyqsSet_32fc)(zero, inv, count * NC);
  for (int c = 0; c < NC; ++c) {
    WYQ_FN(wyqsSet_32fc)(zero, work, count * NC);
    WYQ_FN(wyqsSet_32fc)(zero, spectrum, count * NC);
    for (int32_t i = 0; i < k; ++i)
      for (int32_t j = 0; j < k; ++j) {
        const float v = pKernel[(static_cast<size_t>(i) * k + j) * NC + c];
        if (absOf(v) > t) work[static_cast<size_t>(i) * N + j].re = v;
      }
    WYQ_FN(wyqiFFTFwd_CToC_32fc_C1R)(work, step, spectrum, step, spec, fftBuf);
    invertSpectrum(spectrum, plane(inv, N, c), nn, t);
  }
  return StatusOk;
}

template <int NC>
StatusCode run(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roi, DeconvFFTState* s) {
  if (!pSrc || !pDst || !s) return ErrNullPointer;
  const int32_t w = roi.width, h = roi.height;
  if (w < 1 || h < 1) return ErrSize;
  const int32_t N = s->fftSide, k = s->kernelSize;
  if (static_cast<int64_t>(w) + k - 1 > N || static_cast<int64_t>(h) + k - 1 > N) return ErrSize;
  const int64_t minStep = static_cast<int64_t>(4) * NC * w;
  if (srcStep < minStep || dstStep < minStep) return ErrStep;
  if ((srcStep & 3) || (dstStep & 3)) return ErrStepAlign;
  const int32_t o = k - 1 - (k - 1) / 2;
  const float t = s->threshold;
  const size_t nn = static_cast<size_t>(N) * static_cast<size_t>(N), n = static_cast<size_t>(N);
  const int32_t step = 8 * N, rows = h + k - 1;
  const Wyq32fc zero = {0.0f, 0.0f};
  const ImgFourierSpec* spec = s->pFftSpec;
  Wyq8u* buf = s->pFftBuffer;
  for (int c = 0; c < NC; ++c) {
    Wyq32fc* work = plane(s->pWork, N, c);
    Wyq32fc* spectrum = plane(s->pSpectrum, N, c);
    // The rows of E, each a whole grid row (the cells right of E and every imaginary part 0), then at most
    // one zero row: the grid below E is zero, and every zero row has the one transform of that row.
    WYQ_FN(wyqsSet_32fc)(zero, work, static_cast<int32_t>((rows < N ? rows + 1 : rows) * n));
    float* re = reinterpret_cast<float*>(work);
    ownDeconvExtendBorder_32f(pSrc + c, srcStep, NC, w, h, s->pKernelCopy + c, NC, k, t, re, 2 * n, 2);
    for (int32_t y = 0; y < h; ++y) {
      const float* in = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(pSrc) +
                                                       static_cast<intptr_t>(srcStep) * y) + c;
      Wyq32fc* out = work + static_cast<size_t>(o + y) * n + o;
      for (int32_t x = 0; x < w; ++x) out[x].re = in[static_cast<size_t>(x) * NC];
    }
    // The forward transform (rows, then columns in place), as wyqiFFTFwd_CToC_32fc_C1R from work to the
    // spectrum, without transforming the zero rows one by one.
    for (int32_t y = 0; y < rows; ++y) fourier::fftRow_32fc<true>(work + y * n, spectrum + y * n, spec, buf);
    if (rows < N) {
      const Wyq32fc* z = spectrum + rows * n;
      fourier::fftRow_32fc<true>(work + rows * n, spectrum + rows * n, spec, buf);
      for (int32_t y = rows + 1; y < N; ++y) __builtin_memcpy(spectrum + y * n, z, 8 * n);
    }
    if (N > 1) fourier::fftColumns_32fc<true>(spectrum, step, N, spec, buf);
    ownDeconvMulSpectrum(plane(s->pInvKernel, N, c), spectrum, nn);
    // The inverse as wyqiFFTInv_CToC_32fc_C1R from the spectrum to work, its column pass only over the
    // blocks that hold the w columns read.
    for (int32_t y = 0; y < N; ++y) fourier::fftRow_32fc<false>(spectrum + y * n, work + y * n, spec, buf);
    if (N > 1) fourier::fftColumns_32fc<false>(work, step, w, spec, buf);
    for (int32_t y = 0; y < h; ++y) {
      float* out = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(pDst) + static_cast<intptr_t>(dstStep) * y) + c;
      const Wyq32fc* in = work + static_cast<size_t>(y) * N;
      for (int32_t x = 0; x < w; ++x) {
        const float v = in[x].re;
        out[static_cast<size_t>(x) * NC] = absOf(v) > t ? v : 0.0f;
      }
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace deconv
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::deconv;

extern "C" StatusCode WYQ_FN(wyqiDeconvFFTGetSize_32f)(int32_t numChannels, int32_t kernelSize, int32_t FFTorder,
                                                       int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (kernelSize < 1) return ErrSize;
  if (numChannels != 1 && numChannels != 3) return ErrChannels;
  Layout l;
  const StatusCode st = layoutOf(numChannels, kernelSize, FFTorder, &l);
  if (st != StatusOk) return st;
  *pSize = static_cast<int32_t>(l.total);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDeconvFFTGetSize_32f);

#define WYQ_DECONV_FFT(NC)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiDeconvFFTInit_32f_C##NC##R)(DeconvFFTState * pState, const Wyq32f* pKernel, \
                                                               int32_t kernelSize, int32_t FFTorder,           \
                                                               Wyq32f threshold) {                             \
    return init<NC>(pState, pKernel, kernelSize, FFTorder, threshold);                                         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiDeconvFFTInit_32f_C##NC##R);                                                         \
  extern "C" StatusCode WYQ_FN(wyqiDeconvFFT_32f_C##NC##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,  \
                                                           int32_t dstStep, Size2D roiSize,                    \
                                                           DeconvFFTState* pState) {                           \
    return run<NC>(pSrc, srcStep, pDst, dstStep, roiSize, pState);                                             \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiDeconvFFT_32f_C##NC##R);

WYQ_DECONV_FFT(1)
WYQ_DECONV_FFT(3)
