// The reconstruction entries and the work-buffer query. The buffer holds four rows of the element type,
// each 32-byte aligned, then a spare byte, the row flags (one byte per row) and a spare byte; the caller's
// buffer may lie at any address.
#include "vision/reconstruct/reconstruct.h"

// Computes the work-buffer size for a reconstruction and runs it in place on the marker image.
// Each typed entry passes its arguments to one shared template, which checks them, carves the
// caller's buffer into rows and flags, and hands the resulting Image to a Driver. The buffer must
// hold the bytes that the size query gives for the same roi and element type.
WYQ_NS_BEGIN
namespace reconstruct {
namespace {

template <class T, bool kDil>
StatusCode reconstruct(const T* pMask, int32_t maskStep, T* pMarker, int32_t markerStep, Size2D roi, uint8_t* pBuf,
                       NormIndex norm) {
  if (!pMask || !pMarker || !pBuf) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // In 64 bits, since width times 8 can pass the int32 range. The product is at least 1, so the
  // step test below also refuses zero and negative steps.
  const int64_t rowBytes = static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(T));
  if (maskStep < rowBytes || markerStep < rowBytes) return ErrStep;
  // Rows are reached by byte offsets and then read as T, so a step that is no multiple of the
  // element size would misalign later rows.
  if (sizeof(T) > 1 && (markerStep % static_cast<int32_t>(sizeof(T)) || maskStep % static_cast<int32_t>(sizeof(T))))
    return ErrStepAlign;
  if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
  uint8_t* p0 = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(pBuf) + 31) & ~uintptr_t{31});
  // Row pitch in the buffer: 100 bytes of pixels take 128, which puts the flags at p0 + 513.
  const intptr_t R = static_cast<intptr_t>((rowBytes + 31) & ~int64_t{31});
  Image im{reinterpret_cast<const uint8_t*>(pMask), maskStep, reinterpret_cast<uint8_t*>(pMarker), markerStep,
           roi.width, roi.height, norm == NormIdxInf, {p0, p0 + R, p0 + 2 * R, p0 + 3 * R}, p0 + 4 * R + 1};
  Driver<T, kDil>(im).run();
  return StatusOk;
}

}  // namespace
}  // namespace reconstruct
WYQ_NS_END

using namespace wyq::WYQ_CODE::reconstruct;

extern "C" StatusCode WYQ_FN(wyqiMorphReconstructGetBufferSize)(Size2D roiSize, ElemType dataType, int32_t numChannels,
                                                                int32_t* pBufSize) {
  if (!pBufSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  const int64_t W = roiSize.width, H = roiSize.height;
  int64_t n;
  // Each sum covers the worst placement. For one-byte elements with W = 100 and H = 50 it gives
  // 611, while 31 bytes of alignment, four rows of 128, 50 flags and two spare bytes need 595.
  switch (dataType) {
    case 1: n = 4 * W + H + 161; break;
    case 5: n = 8 * W + 2 * H + 322; break;
    case 13: n = 16 * W + H + 164; break;
    case 19: n = 32 * W + H + 168; break;
    default: return ErrDataType;
  }
  if (numChannels != 1) return ErrChannels;
  // Reached for example by type 19 at W = 2^26, where 32 · W alone is 2^31; *pBufSize is then left
  // unwritten.
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMorphReconstructGetBufferSize);

// pSrc is the mask and is only read; pSrcDst is the marker and receives the result.
#define WYQ_RECON_ENTRY(Op, TN, T, kDil)                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiMorphReconstruct##Op##_##TN##_C1IR)(const T* pSrc, int32_t srcStep, T* pSrcDst, \
                                                                        int32_t srcDstStep, Size2D roiSize,     \
                                                                        Wyq8u* pBuf, NormIndex norm) {          \
    return reconstruct<T, kDil>(pSrc, srcStep, pSrcDst, srcDstStep, roiSize, pBuf, norm);                       \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiMorphReconstruct##Op##_##TN##_C1IR);

WYQ_RECON_ENTRY(Dilate, 8u, Wyq8u, true)
WYQ_RECON_ENTRY(Erode, 8u, Wyq8u, false)
WYQ_RECON_ENTRY(Dilate, 16u, Wyq16u, true)
WYQ_RECON_ENTRY(Erode, 16u, Wyq16u, false)
WYQ_RECON_ENTRY(Dilate, 32f, Wyq32f, true)
WYQ_RECON_ENTRY(Erode, 32f, Wyq32f, false)
WYQ_RECON_ENTRY(Dilate, 64f, Wyq64f, true)
WYQ_RECON_ENTRY(Erode, 64f, Wyq64f, false)
