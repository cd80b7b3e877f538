// Convolution of two images: the record an entry hands to its path, and the planning that fixes the
// path, the FFT plane and tile sizes and the work-buffer regions from the sizes, type, layout and
// algorithm word alone. The size query and the entries plan through the same function, so the size
// reported for an argument set is the sum of the regions the path of that set uses, plus 64 bytes.
//
// Work buffer (from pBuffer as the caller passed it, never aligned here):
//   [0, fftSpecSize)                      2-D real FFT spec (its 64-byte alignment slack included)
//   [fftSpecSize, +fftInitSize)           FFT initialisation buffer
//   [.., +fftWorkSize)                    FFT work buffer
//   [.., +auxSize)                        the path's own area
//   64 bytes past the last region         room for the row kernels' reads past their last group
// The three FFT regions are 0 on the direct paths.
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_CONVOLUTION_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_CONVOLUTION_H

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {

enum ConvPath : int32_t {
  PathFullDirect = 1,
  PathFullFFT = 2,
  PathValidFirst = 3,  // valid shape, direct, kernel rows inside each destination row
  PathValidLast = 4,   // valid shape, direct, large kernel with a small output
  PathValidFFT = 5,
};

// Every size field is in [0, 2^31 - 1] once planning succeeded: regions and their total are formed in
// 64 bits and a plan whose buffer would pass 2^31 - 1 bytes is refused, so the paths may add any
// offsets of this record in 32 bits. FFT fields are set on the FFT paths only.
struct ConvContext {
  int32_t imageWidth, imageHeight;    // the image operand
  int32_t kernelWidth, kernelHeight;  // the kernel operand (may be taller than the image in full shape)
  int32_t fftWidth, fftHeight;        // 2^fftOrderX, 2^fftOrderY
  int32_t tileWidth, tileHeight;      // destination pixels produced by one FFT pass
  int32_t dstWidth, dstHeight;
  const void* pImage;
  const void* pKernel;
  void* pDst;
  Wyq8u* pBuffer;
  int32_t imageStep, kernelStep, dstStep;  // bytes, as passed
  int32_t fftOrderX, fftOrderY;
  int32_t fftSpecSize, fftInitSize, fftWorkSize;  // each rounded up to 64; 0 on direct paths
  int32_t auxSize;
  int32_t path;
  float divisorInverse;  // integer forms: 1.0f / float(divisor)
  // Bytes per element of the integer row accumulators: 4, or 8 for 8u where the kernel has more than
  // 33,025 pixels (255 * 255 * 33,025 is the last kernel area whose exact sum stays below 2^31).
  int32_t accBytes;
};

constexpr int64_t kAccWideArea8u = 33025;  // 8u kernel areas above this take 8-byte accumulators

// Plans a call from the operand sizes (both at least 1 x 1, as checked by the caller), the element type
// (Elem8u, Elem16s or Elem32f), the channel count (1, 3 or 4) and an algorithm word whose algorithm byte
// is 0..2 and whose shape is full or valid. Fills the size, path, FFT and region fields of *c and sets
// *swapped when the second source is the image operand. Returns ErrSize for a valid shape without a
// position, ErrSizeOverflow where a destination dimension, a region or the buffer total passes 2^31 - 1,
// and the status of a failing FFT or general-filter size query; *total is the buffer size to report.
StatusCode convPlan(Size2D src1, Size2D src2, ElemType type, int32_t channels, AlgType alg, ConvContext* c,
                    bool* swapped, int32_t* total);

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
