// The deconvolution families' shared frame: the state headers of the FFT and the Lucy-Richardson methods
// and the kernel-weighted border extension both methods run.
//
// Notation: k the kernel side, L = (k - 1) / 2 rows and columns added below and right of the image,
// o = k - 1 - L above and left of it. The extended image E has h + k - 1 rows of w + k - 1 cells, the
// image at (o, o).
#ifndef WYQ_IMAGE_TRANSFORM_DECONVOLUTION_DECONVOLUTION_H
#define WYQ_IMAGE_TRANSFORM_DECONVOLUTION_DECONVOLUTION_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "image/image.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqsignal.h"

// Nine words at the start of the block. In the 32-bit build they take 36 bytes of a 48-byte header area; in
// the 64-bit build the six pointers make it 64 bytes. The FFT spec follows at the first 64-byte boundary
// at or after the header area.
struct DeconvFFTState {
  int32_t fftSide;       // N = 2^order
  int32_t kernelSize;    // k
  float threshold;       // >= 0 (NaN is refused at initialisation)
  float* pKernelCopy;    // the caller's taps, k * k floats per channel, interleaved as given
  Wyq8u* pFftBuffer;     // initialisation scratch of the spec, then work buffer of both transforms
  ImgFourierSpec* pFftSpec;
  Wyq32fc* pWork;        // nc planes of N x N, row step 8 * N bytes
  Wyq32fc* pSpectrum;
  Wyq32fc* pInvKernel;
};

// The Lucy-Richardson header for NC channels: 20 words (C1) or 28 words (C3) in the 32-bit build, the
// natural layout in the 64-bit build. The public DeconvLRState is this struct for the channel count the
// state was initialised for.
template <int NC>
struct DeconvLRHeader {
  int32_t rowStride;   // S = W + k floats
  int32_t maxWidth;    // W
  int32_t maxHeight;   // H
  int32_t kernelSize;
  int32_t kernelWidth;
  int32_t kernelHeight;
  int32_t anchorX;     // L
  int32_t anchorY;     // L
  float threshold;
  float* pKernelCopy;  // NC planes of k * k floats
  float* pKernelT;     // NC planes, KT[i][j] = K[j][i]
  float* pObserved;    // C3: the observed area, plane p at p * W * H floats
  float* pEstimate;
  float* pRatio;
  float* pCorrection;
  FilterBorderSpec* pSpecBlur[NC];
  FilterBorderSpec* pSpecCorr[NC];
  float* pKernelRev[NC];
  float* pKernelTRev[NC];
  Wyq8u* pFilterBuffer;
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(DeconvLRHeader<1>) == 80 && sizeof(DeconvLRHeader<3>) == 112, "the 32-bit headers");
static_assert(sizeof(DeconvFFTState) == 36, "nine words");
#endif

WYQ_NS_BEGIN
namespace image {
namespace deconv {

constexpr int64_t kMaxSize = 0x7FFFFFFF;
constexpr uint64_t r16(uint64_t n) { return (n + 15) & ~static_cast<uint64_t>(15); }
template <class P>
inline P* alignUp64(P* p) {
  return reinterpret_cast<P*>((reinterpret_cast<uintptr_t>(p) + 63) & ~static_cast<uintptr_t>(63));
}

// Writes the cells of E outside the image for one channel: cell (r, c) at dst[r * rowStride + c * colStride]
// (floats). src is the channel's first sample, srcStep in bytes, pixelStride the floats between pixels;
// K is the channel's k x k kernel with kernelStride floats between taps. Interior cells are not touched.
void ownDeconvExtendBorder_32f(const float* src, int32_t srcStep, int32_t pixelStride, int32_t w, int32_t h,
                               const float* K, int32_t kernelStride, int32_t k, float threshold, float* dst,
                               size_t rowStride, size_t colStride);

// The sum of K[i][j] over rows [i0, i1) and columns [j0, j1): per row, eight lane sums over the whole groups
// of eight columns combined as ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)), then the remaining
// columns in order; the row sums added in row order. One grouping for every build.
float kernelSum(const float* K, int32_t kernelStride, int32_t k, int32_t i0, int32_t i1, int32_t j0, int32_t j1);

// spectrum[i] *= inv[i] over count values: re = ar*br - ai*bi, im = ar*bi + ai*br (a the inverse, b the
// spectrum), each part one rounded sum of two separately rounded products in this operand order.
void ownDeconvMulSpectrum(const Wyq32fc* inv, Wyq32fc* spectrum, size_t count);

// The Lucy-Richardson row steps over n cells. Ratio: r[x] = |r[x]| > t ? e[x] / r[x] : 0, the correctly
// rounded quotient. Update: est[x] = |est[x]| > g and |corr[x]| > g ? est[x] * corr[x] : 0, g the guard
// 1.1754943e-15.
void ownDeconvLRRatio_32f(const float* e, float* r, int32_t n, float t);
void ownDeconvLRUpdate_32f(float* est, const float* corr, int32_t n);

}  // namespace deconv
}  // namespace image
WYQ_NS_END

#endif
