// Path choice, FFT plane and tile sizes and work-buffer regions of image convolution, and the size query
// built on them. Every size is formed in 64 bits; nothing here touches pixels.
#include "image/filter/convolution/convolution.h"

WYQ_DECLARE_ENTRY(wyqiFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqiFilterBorderGetSize)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace {

constexpr int64_t kMax32 = 2147483647;
constexpr int32_t kFftScaleInv = 2;  // the inverse transform divides by the number of points

inline int64_t align64(int64_t n) { return (n + 63) & ~int64_t{63}; }

// Order of P(n): the smallest power of two that is at least n and at least 2 (n >= 1, below 2^62).
inline int32_t orderOf(int64_t n) {
  int32_t o = 1;
  while ((int64_t{1} << o) < n) ++o;
  return o;
}

struct Limits {
  int64_t fullArea;    // full shape: direct at or below this destination area
  int64_t validKernel; // valid shape: direct below this kernel area
  int64_t validOutput; // valid shape, large kernel: PathValidLast below this destination area
};

inline Limits limitsOf(ElemType t) {
  if (t == Elem8u) return {4896, 361, 121};
  if (t == Elem16s) return {4424, 400, 144};
  return {2960, 225, 144};
}

}  // namespace

StatusCode convPlan(Size2D src1, Size2D src2, ElemType type, int32_t channels, AlgType alg, ConvContext* c,
                    bool* swapped, int32_t* total) {
  const int32_t algo = alg & 0xFF;
  const bool valid = ((alg >> 16) & 0xFF) == 1;
  const bool swap = valid ? (src1.width < src2.width || src1.height < src2.height) : src1.width < src2.width;
  const Size2D img = swap ? src2 : src1, ker = swap ? src1 : src2;
  const int64_t iw = img.width, ih = img.height, kw = ker.width, kh = ker.height;
  const int64_t dw = valid ? iw - kw + 1 : iw + kw - 1;
  const int64_t dh = valid ? ih - kh + 1 : ih + kh - 1;
  if (dw < 1 || dh < 1) return ErrSize;
  // A full-shape destination of two operands near 2^31 has no int32 width.
  if (dw > kMax32 || dh > kMax32) return ErrSizeOverflow;
  *swapped = swap;
  *c = ConvContext{};
  c->imageWidth = img.width;
  c->imageHeight = img.height;
  c->kernelWidth = ker.width;
  c->kernelHeight = ker.height;
  c->dstWidth = static_cast<int32_t>(dw);
  c->dstHeight = static_cast<int32_t>(dh);

  const int64_t kArea = kw * kh, iArea = iw * ih, dArea = dw * dh;
  const Limits lim = limitsOf(type);
  int32_t path;
  if (!valid) {
    const bool direct = algo == AlgDirect || (algo == AlgAuto && (dArea <= lim.fullArea || kArea <= 120));
    path = direct ? PathFullDirect : PathFullFFT;
  } else if (algo == AlgFFT) {
    path = PathValidFFT;
  } else if (kArea < lim.validKernel || algo == AlgDirect) {
    path = PathValidFirst;
  } else {
    path = dArea < lim.validOutput ? PathValidLast : PathValidFFT;
  }
  c->path = path;
  const int64_t acc = (type == Elem8u && kArea > kAccWideArea8u) ? 8 : 4;
  c->accBytes = static_cast<int32_t>(acc);
  const int64_t ch = channels;

  int64_t fftTotal = 0, aux = 0;
  if (path == PathFullFFT || path == PathValidFFT) {
    int32_t ox, oy;
    int64_t tw, th;
    if (path == PathFullFFT && iArea <= 7 * kArea) {  // one pass over the whole destination
      ox = orderOf(dw);
      oy = orderOf(dh);
      tw = dw;
      th = dh;
    } else {  // overlap-save tiles of more than half the plane each way
      ox = orderOf(2 * kw);
      oy = orderOf(2 * kh);
      if (ox < 8 && (int64_t{1} << ox) < dw) ++ox;
      if (oy < 8 && (int64_t{1} << oy) < dh) ++oy;
      tw = (int64_t{1} << ox) - kw + 1;
      th = (int64_t{1} << oy) - kh + 1;
    }
    int32_t spec = 0, init = 0, work = 0;
    // Refuses orders above 30, so the plane sizes below fit in 31 bits.
    const StatusCode st = WYQ_FN(wyqiFFTGetSize_R_32f)(ox, oy, kFftScaleInv, HintNone, &spec, &init, &work);
    if (st < StatusOk) return st;
    const int64_t s = align64(spec), i = align64(init), w = align64(work);
    if (s > kMax32 || i > kMax32 || w > kMax32) return ErrSizeOverflow;
    c->fftOrderX = ox;
    c->fftOrderY = oy;
    c->fftWidth = int32_t{1} << ox;
    c->fftHeight = int32_t{1} << oy;
    c->tileWidth = static_cast<int32_t>(tw);
    c->tileHeight = static_cast<int32_t>(th);
    c->fftSpecSize = static_cast<int32_t>(s);
    c->fftInitSize = static_cast<int32_t>(i);
    c->fftWorkSize = static_cast<int32_t>(w);
    fftTotal = s + i + w;
    aux = align64(8 * ch * (int64_t{1} << ox) * (int64_t{1} << oy));  // kernel spectrum, then tile plane
  } else if (path == PathFullDirect) {
    aux = type == Elem32f ? 0 : align64(acc * ch * dw);  // 32f sums in the destination itself
  } else if (channels != 1) {
    aux = type == Elem32f ? 0 : align64(acc * ch * dw);  // PathValidLast sized as PathValidFirst
  } else if (type == Elem8u) {
    // Integer filter: 16 bytes of tap table per kernel pixel, then one row of sums; the row-kernel
    // routes (PathValidLast, and the filter's fallback) keep one row accumulator at the start.
    aux = path == PathValidFirst ? 16 * kArea + acc * dw : align64(4 * dw);
  } else if (type == Elem16s && path == PathValidLast) {
    aux = align64(4 * dw);
  } else {  // one channel through the general filter: 16s and 32f PathValidFirst, 32f PathValidLast
    int32_t specSize = 0, bufSize = 0;
    const StatusCode st = WYQ_FN(wyqiFilterBorderGetSize)({ker.width, ker.height}, {c->dstWidth, c->dstHeight},
                                                          type, Elem32f, 1, &specSize, &bufSize);
    if (st < StatusOk) return st;
    const int64_t sb = int64_t{specSize} + bufSize;
    aux = path == PathValidFirst ? sb + align64(4 * kArea) + 4 * kw : align64(4 * dw) * dh + sb + 4 * kw;
  }
  if (aux > kMax32) return ErrSizeOverflow;
  c->auxSize = static_cast<int32_t>(aux);
  const int64_t sum = fftTotal + aux + 64;
  if (sum > kMax32) return ErrSizeOverflow;
  *total = static_cast<int32_t>(sum);
  return StatusOk;
}

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

using namespace ::wyq::WYQ_CODE::image::filter::convolution;

extern "C" StatusCode WYQ_FN(wyqiConvGetBufferSize)(Size2D src1Size, Size2D src2Size, int32_t dataType,
                                                    int32_t numChannels, AlgType algType, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (src1Size.width < 1 || src1Size.height < 1 || src2Size.width < 1 || src2Size.height < 1) return ErrSize;
  if ((algType & 0xFF) > 2) return ErrAlgorithm;
  if (numChannels != 1 && numChannels != 3 && numChannels != 4) return ErrChannels;
  const int32_t shape = (algType >> 16) & 0xFF;
  StatusCode st;
  ConvContext c;
  bool swapped;
  int32_t total = 0;
  if (shape > 1) st = ErrAlgorithm;
  else if (dataType != Elem8u && dataType != Elem16s && dataType != Elem32f) st = ErrDataType;
  else st = convPlan(src1Size, src2Size, static_cast<ElemType>(dataType), numChannels, algType, &c, &swapped, &total);
  *pBufferSize = st == StatusOk ? total : 0;
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiConvGetBufferSize);
