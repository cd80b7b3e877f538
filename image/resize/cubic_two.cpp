// Two-channel Lanczos kernels for the interleaved chroma plane of the 4:2:0 resize: both channels share
// taps and weights and never mix; the four-tap members use the cubic column pass, the six-tap ones the
// Lanczos-3 column pass.
#include "image/resize/cubic.h"

// Thin named wrappers that bind the shared resize templates to two channels and float arithmetic,
// with four taps for Lanczos-2 and six for Lanczos-3. For each tap count there is a whole-tile
// kernel, a single row pass and a border strip routine; none keeps state, and all tables and
// buffers belong to the caller.
WYQ_NS_BEGIN
namespace image {
namespace resize {

void ownResize2Lanczos2_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t width,
                           int32_t height, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                           const float* xWeights, float* rowBuf0, float* rowBuf1, float* rowBuf2, float* rowBuf3) {
  // One row buffer per tap, in argument order. The array is local and its pointers are const, so
  // the caller's own pointers are not reordered. The buffers must be distinct, since each holds a
  // different filtered source row.
  float* const bufs[4] = {rowBuf0, rowBuf1, rowBuf2, rowBuf3};
  resizeInner<4, 2, FloatArith>(src, dst, srcStep, dstStep, width, height, yIndex, xIndex, yWeights, xWeights, bufs);
}
void ownResize2Lanczos3_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t width,
                           int32_t height, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                           const float* xWeights, float* rowBuf0, float* rowBuf1, float* rowBuf2, float* rowBuf3,
                           float* rowBuf4, float* rowBuf5) {
  float* const bufs[6] = {rowBuf0, rowBuf1, rowBuf2, rowBuf3, rowBuf4, rowBuf5};
  // The Y tables precede the X tables. Both pairs have the same types, so swapping them would
  // compile without a warning.
  resizeInner<6, 2, FloatArith>(src, dst, srcStep, dstStep, width, height, yIndex, xIndex, yWeights, xWeights, bufs);
}
// width counts pixels while outRow receives interleaved floats, so 5 pixels fill 10 floats.
void ownRow2Lanczos2_8u(const uint8_t* srcRow, uint32_t width, const int32_t* xIndex, const float* xWeights,
                        float* outRow) {
  rowPass<4, 2, FloatArith>(srcRow, width, xIndex, xWeights, outRow);
}
void ownRow2Lanczos3_8u(const uint8_t* srcRow, uint32_t width, const int32_t* xIndex, const float* xWeights,
                        float* outRow) {
  // Six weights are consumed per output pixel, so xWeights must come from a three-lobe table; a
  // two-lobe table has records of four and would be read out of step.
  rowPass<6, 2, FloatArith>(srcRow, width, xIndex, xWeights, outRow);
}
// The offsets go x before y, but the index and weight tables go y before x; keep both orders when
// editing, as the compiler cannot tell equal types apart.
void ownCalcBorderR2Lanczos2_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep,
                                int32_t xSrcOffset, int32_t ySrcOffset, int32_t srcWidth, int32_t srcHeight,
                                int32_t dstX, int32_t dstY, int32_t width, int32_t height, const int32_t* yIndex,
                                const int32_t* xIndex, const float* yWeights, const float* xWeights, int32_t top,
                                int32_t bottom, int32_t left, int32_t right) {
  borderStrips<4, 2, FloatArith>(src, dst, srcStep, dstStep, xSrcOffset, ySrcOffset, srcWidth, srcHeight, dstX, dstY,
                                 width, height, yIndex, xIndex, yWeights, xWeights, top, bottom, left, right);
}
void ownCalcBorderR2Lanczos3_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep,
                                int32_t xSrcOffset, int32_t ySrcOffset, int32_t srcWidth, int32_t srcHeight,
                                int32_t dstX, int32_t dstY, int32_t width, int32_t height, const int32_t* yIndex,
                                const int32_t* xIndex, const float* yWeights, const float* xWeights, int32_t top,
                                int32_t bottom, int32_t left, int32_t right) {
  // Differs from the four-tap version only in the tap count, which must match the lobe count the
  // index and weight tables were built with.
  borderStrips<6, 2, FloatArith>(src, dst, srcStep, dstStep, xSrcOffset, ySrcOffset, srcWidth, srcHeight, dstX, dstY,
                                 width, height, yIndex, xIndex, yWeights, xWeights, top, bottom, left, right);
}

}  // namespace resize
}  // namespace image
WYQ_NS_END
