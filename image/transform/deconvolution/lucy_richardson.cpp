// Lucy-Richardson deconvolution. The observed image is extended by the kernel-weighted border; the
// extension is the first estimate; each iteration blurs the estimate with the kernel (anchored at (L, L)),
// divides the observed image by it, filters the ratio with the transposed kernel (anchored at (o, o)) and
// multiplies the estimate by the result. Both filterings run through the prepared general filter with every
// side read from memory: the planes have S = W + k floats per row and H + k rows, the region of
// (h + k - 1) x (w + k - 1) cells at (o, o), and everything around it stays 0 during a call.
//
// Every ratio is the correctly rounded quotient, so a cell's value does not depend on the processor, on the
// plane stride or on the state's address.
#include "image/transform/deconvolution/deconvolution.h"
#include "simd/simd.h"

WYQ_DECLARE_ENTRY(wyqiFilterBorderGetSize)
WYQ_DECLARE_ENTRY(wyqiFilterBorderInit_32f)
WYQ_DECLARE_ENTRY(wyqiFilterBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqsSet_32f)
WYQ_DECLARE_ENTRY(wyqsFlip_32f)

WYQ_NS_BEGIN
namespace image {
namespace deconv {
namespace {

inline float absOf(float v) { return v < 0 ? -v : v; }

// The smallest factor the update multiplies by: the float nearest to 1.1754943e-15.
constexpr float kGuard = 1.1754943e-15f;

using V = simd::VF;
constexpr int32_t kLanes = static_cast<int32_t>(sizeof(V) / sizeof(float));

}  // namespace

// The vector lanes compute what the scalar tail does: |v| by clearing the sign bit compares with a
// threshold as v < 0 ? -v : v does (a NaN fails both), and each quotient and product is the one IEEE
// operation. A lane that is not kept divides by 1 instead, so no division by zero is executed.
void ownDeconvLRRatio_32f(const float* e, float* r, int32_t n, float t) {
  const V tv = simd::splat<V>(t), one = simd::splat<V>(1.0f), zero = simd::splat<V>(0.0f);
  int32_t x = 0;
  for (; x + kLanes <= n; x += kLanes) {
    const V d = simd::load<V>(r + x);
    const auto keep = simd::absBits(d) > tv;
    simd::store(r + x, simd::select(keep, simd::load<V>(e + x) / simd::select(keep, d, one), zero));
  }
  for (; x < n; ++x) r[x] = absOf(r[x]) > t ? e[x] / r[x] : 0.0f;
}

void ownDeconvLRUpdate_32f(float* est, const float* corr, int32_t n) {
  const V g = simd::splat<V>(kGuard), zero = simd::splat<V>(0.0f);
  int32_t x = 0;
  for (; x + kLanes <= n; x += kLanes) {
    const V a = simd::load<V>(est + x), d = simd::load<V>(corr + x);
    const auto keep = (simd::absBits(a) > g) & (simd::absBits(d) > g);
    simd::store(est + x, simd::select(keep, a * d, zero));
  }
  for (; x < n; ++x) est[x] = (absOf(est[x]) > kGuard && absOf(corr[x]) > kGuard) ? est[x] * corr[x] : 0.0f;
}

namespace {

struct LRSizes {
  int32_t spec, buf;
  uint64_t plane, total;
};

template <int NC>
StatusCode sizesOf(int32_t k, Size2D maxRoi, LRSizes* out) {
  LRSizes z;
  const StatusCode st =
      WYQ_FN(wyqiFilterBorderGetSize)(Size2D{k, k}, maxRoi, Elem32f, Elem32f, 1, &z.spec, &z.buf);
  if (st != StatusOk) return st;
  const uint64_t kk = static_cast<uint64_t>(k) * static_cast<uint64_t>(k);
  z.plane = r16(4 * (static_cast<uint64_t>(maxRoi.width) + k) * (static_cast<uint64_t>(maxRoi.height) + k));
  z.total = static_cast<uint64_t>(z.buf) + NC * (2 * static_cast<uint64_t>(z.spec) + 8 * kk) + 2 * r16(4 * kk * NC) +
            (NC + 3) * z.plane + sizeof(DeconvLRHeader<NC>) + 64;
  if (z.total > static_cast<uint64_t>(kMaxSize)) return ErrSizeOverflow;
  *out = z;
  return StatusOk;
}

inline StatusCode checkGeometry(int32_t k, Size2D maxRoi) {
  if (k < 1 || maxRoi.width < 1 || maxRoi.height < 1 || k > maxRoi.height || k > maxRoi.width) return ErrSize;
  return StatusOk;
}

template <int NC>
StatusCode init(DeconvLRState* state, const Wyq32f* pKernel, int32_t k, Size2D maxRoi, float t) {
  if (!pKernel || !state) return ErrNullPointer;
  StatusCode st = checkGeometry(k, maxRoi);
  if (st != StatusOk) return st;
  if (!(t >= 0.0f)) return ErrBadArgument;  // NaN refused too
  LRSizes z;
  st = sizesOf<NC>(k, maxRoi, &z);
  if (st != StatusOk) return st;
  auto* s = reinterpret_cast<DeconvLRHeader<NC>*>(state);
  const int32_t W = maxRoi.width, H = maxRoi.height;
  const size_t kk = static_cast<size_t>(k) * k;
  s->rowStride = W + k;
  s->maxWidth = W;
  s->maxHeight = H;
  s->kernelSize = k;
  s->kernelWidth = k;
  s->kernelHeight = k;
  s->anchorX = (k - 1) / 2;
  s->anchorY = (k - 1) / 2;
  s->threshold = t;
  uint8_t* p = alignUp64(reinterpret_cast<uint8_t*>(s) + sizeof(DeconvLRHeader<NC>));
  s->pKernelCopy = reinterpret_cast<float*>(p);
  p += r16(4 * kk * NC);
  s->pKernelT = reinterpret_cast<float*>(p);
  p += r16(4 * kk * NC);
  s->pObserved = reinterpret_cast<float*>(p);
  p += NC * z.plane;
  s->pEstimate = reinterpret_cast<float*>(p);
  p += z.plane;
  s->pRatio = reinterpret_cast<float*>(p);
  p += z.plane;
  s->pCorrection = reinterpret_cast<float*>(p);
  p += z.plane;
  if (NC == 1) {
    s->pSpecBlur[0] = reinterpret_cast<FilterBorderSpec*>(p);
    p += z.spec;
    s->pSpecCorr[0] = reinterpret_cast<FilterBorderSpec*>(p);
    p += z.spec;
    s->pFilterBuffer = p;
    p += z.buf;
    s->pKernelRev[0] = reinterpret_cast<float*>(p);
    p += 4 * kk;
    s->pKernelTRev[0] = reinterpret_cast<float*>(p);
  } else {
    s->pFilterBuffer = p;
    p += z.buf;
    for (int c = 0; c < NC; ++c) {
      s->pSpecBlur[c] = reinterpret_cast<FilterBorderSpec*>(p);
      p += z.spec;
      s->pSpecCorr[c] = reinterpret_cast<FilterBorderSpec*>(p);
      p += z.spec;
      s->pKernelRev[c] = reinterpret_cast<float*>(p);
      p += 4 * kk;
      s->pKernelTRev[c] = reinterpret_cast<float*>(p);
      p += 4 * kk;
    }
  }
  for (int c = 0; c < NC; ++c) {
    float* K = s->pKernelCopy + c * kk;
    float* KT = s->pKernelT + c * kk;
    for (size_t i = 0; i < kk; ++i) K[i] = pKernel[i * NC + c];
    for (int32_t i = 0; i < k; ++i)
      for (int32_t j = 0; j < k; ++j) KT[static_cast<size_t>(i) * k + j] = K[static_cast<size_t>(j) * k + i];
    WYQ_FN(wyqsFlip_32f)(K, s->pKernelRev[c], static_cast<int32_t>(kk));
    WYQ_FN(wyqsFlip_32f)(KT, s->pKernelTRev[c], static_cast<int32_t>(kk));
    WYQ_FN(wyqiFilterBorderInit_32f)(s->pKernelRev[c], Size2D{k, k}, Elem32f, 1, RoundNear, s->pSpecBlur[c]);
    WYQ_FN(wyqiFilterBorderInit_32f)(s->pKernelTRev[c], Size2D{k, k}, Elem32f, 1, RoundNear, s->pSpecCorr[c]);
  }
  return StatusOk;
}

}  // namespace

// One channel c of an NC-channel image, no checks of its own.
template <int NC>
void deconvolveChannel(const float* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi,
                       DeconvLRHeader<NC>* s, int32_t numIter, int c) {
  const int32_t w = roi.width, h = roi.height, k = s->kernelSize, L = (k - 1) / 2, o = k - 1 - L;
  const size_t S = static_cast<size_t>(s->rowStride);
  const size_t kk = static_cast<size_t>(k) * k;
  const int32_t planeFloats = s->rowStride * (s->maxHeight + k);
  const int32_t rw = w + k - 1, rh = h + k - 1;
  const float t = s->threshold;
  float* obs = s->pObserved + static_cast<size_t>(c) * s->maxWidth * s->maxHeight;
  float* est = s->pEstimate;
  float* ratio = s->pRatio;
  float* corr = s->pCorrection;
  WYQ_FN(wyqsSet_32f)(0.0f, est, planeFloats);
  WYQ_FN(wyqsSet_32f)(0.0f, ratio, planeFloats);
  WYQ_FN(wyqsSet_32f)(0.0f, corr, planeFloats);
  const float* src = pSrc + c;
  ownDeconvExtendBorder_32f(src, srcStep, NC, w, h, s->pKernelCopy + c * kk, 1, k, t, obs, S, 1);
  for (int32_t y = 0; y < h; ++y) {
    const float* in = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src) +
                                                     static_cast<intptr_t>(srcStep) * y);
    float* out = obs + static_cast<size_t>(o + y) * S + o;
    for (int32_t x = 0; x < w; ++x) out[x] = in[static_cast<size_t>(x) * NC];
  }
  const size_t at = static_cast<size_t>(o) * S + o;  // region origin in the estimate, ratio and correction
  for (int32_t Y = 0; Y < rh; ++Y) {
    const float* e = obs + Y * S;
    float* x = est + at + Y * S;
    for (int32_t X = 0; X < rw; ++X) x[X] = e[X];
  }
  const int32_t step = static_cast<int32_t>(4 * S);
  const float zero = 0.0f;
  for (int32_t it = 0; it < numIter; ++it) {
    WYQ_FN(wyqiFilterBorder_32f_C1R)(est + static_cast<size_t>(L) * S + L, step, ratio + at, step, Size2D{rw, rh},
                                     BorderAllInMem, &zero, s->pSpecBlur[c], s->pFilterBuffer);
    for (int32_t Y = 0; Y < rh; ++Y) {
      const float* e = obs + Y * S;
      float* r = ratio + at + Y * S;
      ownDeconvLRRatio_32f(e, r, rw, t);
    }
    WYQ_FN(wyqiFilterBorder_32f_C1R)(ratio + at, step, corr + at, step, Size2D{rw, rh}, BorderAllInMem, &zero,
                                     s->pSpecCorr[c], s->pFilterBuffer);
    for (int32_t Y = 0; Y < rh; ++Y) {
      const float* d = corr + at + Y * S;
      float* x = est + at + Y * S;
      ownDeconvLRUpdate_32f(x, d, rw);
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    const float* x = est + at + static_cast<size_t>(o + y) * S + o;
    float* out = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(pDst) + static_cast<intptr_t>(dstStep) * y) + c;
    for (int32_t X = 0; X < w; ++X) out[static_cast<size_t>(X) * NC] = absOf(x[X]) > t ? x[X] : 0.0f;
  }
}

// One channel of a three-channel deconvolution.
void ownDeconvolutionLR_32f_C3R(const float* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi,
                                DeconvLRState* pState, int32_t numIter, int32_t channel) {
  deconvolveChannel<3>(pSrc, srcStep, pDst, dstStep, roi, reinterpret_cast<DeconvLRHeader<3>*>(pState), numIter,
                       channel);
}

namespace {

template <int NC>
StatusCode run(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roi, int32_t numIter,
               DeconvLRState* state) {
  if (!pSrc || !pDst || !state) return ErrNullPointer;
  const int32_t w = roi.width, h = roi.height;
  if (w < 1 || h < 1) return ErrSize;
  auto* s = reinterpret_cast<DeconvLRHeader<NC>*>(state);
  const int32_t k = s->kernelSize;
  if (static_cast<int64_t>(w) + k - 1 > s->maxWidth || static_cast<int64_t>(h) + k - 1 > s->maxHeight) return ErrSize;
  const int64_t minStep = static_cast<int64_t>(4) * NC * w;
  if (srcStep < minStep || dstStep < minStep) return ErrStep;
  if ((srcStep & 3) || (dstStep & 3)) return ErrStepAlign;
  if (numIter < 1) return ErrBadArgument;
  if (NC == 1) {
    deconvolveChannel<1>(pSrc, srcStep, pDst, dstStep, roi, reinterpret_cast<DeconvLRHeader<1>*>(state), numIter, 0);
  } else {
    for (int32_t c = 0; c < 3; ++c) ownDeconvolutionLR_32f_C3R(pSrc, srcStep, pDst, dstStep, roi, state, numIter, c);
  }
  return StatusOk;
}

template <int NC>
StatusCode getSize(int32_t k, Size2D maxRoi, int32_t* pSize) {
  LRSizes z;
  const StatusCode st = sizesOf<NC>(k, maxRoi, &z);
  if (st != StatusOk) return st;
  *pSize = static_cast<int32_t>(z.total);
  return StatusOk;
}

}  // namespace
}  // namespace deconv
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::deconv;

extern "C" StatusCode WYQ_FN(wyqiDeconvLRGetSize_32f)(int32_t numChannels, int32_t kernelSize, Size2D maxRoi,
                                                      int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  const StatusCode st = checkGeometry(kernelSize, maxRoi);
  if (st != StatusOk) return st;
  if (numChannels == 1) return getSize<1>(kernelSize, maxRoi, pSize);
  if (numChannels == 3) return getSize<3>(kernelSize, maxRoi, pSize);
  return ErrChannels;
}
WYQ_CHECK_SIGNATURE(wyqiDeconvLRGetSize_32f);

#define WYQ_DECONV_LR(NC)                                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiDeconvLRInit_32f_C##NC##R)(DeconvLRState * pState, const Wyq32f* pKernel,       \
                                                              int32_t kernelSize, Size2D maxRoi, Wyq32f threshold) { \
    return init<NC>(pState, pKernel, kernelSize, maxRoi, threshold);                                               \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiDeconvLRInit_32f_C##NC##R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiDeconvLR_32f_C##NC##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,       \
                                                          int32_t dstStep, Size2D roiSize, int32_t numIter,        \
                                                          DeconvLRState* pState) {                                 \
    return run<NC>(pSrc, srcStep, pDst, dstStep, roiSize, numIter, pState);                                        \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiDeconvLR_32f_C##NC##R);

WYQ_DECONV_LR(1)
WYQ_DECONV_LR(3)
