// Template matching's internal frame: the plan both families fill, the window statistics, the guarded
// divisions, the spectrum conjugation and the direct valid correlation coefficient.
#ifndef WYQ_IMAGE_TRANSFORM_MATCHING_MATCH_H
#define WYQ_IMAGE_TRANSFORM_MATCHING_MATCH_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqimage.h"

WYQ_NS_BEGIN
namespace image {
namespace matching {

// The fields of the algorithm word; bits 24-31 are ignored.
constexpr int32_t kAlgMask = 0xFF, kNormMask = 0xFF00, kShapeMask = 0xFF0000;
constexpr int32_t kNormNone = 0, kNormScaled = 0x100, kNormLevel = 0x200;
constexpr int32_t kTypeDirectMax = 0x7F00;  // w * h below this keeps the 8u direct sums inside int32

// Filled by the size routine from algType and the four sizes. The byte sizes are formed in 64 bits and the
// routine fails with ErrSizeOverflow unless their total fits 31 bits, so every int32 here is exact.
struct MatchPlan {
  int32_t algType;
  int32_t srcType, dstType;  // ElemType codes: 13 32f, 5 16u, 1 8u
  int32_t W, H, w, h;
  int32_t fftWidth, fftHeight;
  int32_t outWidth, outHeight;
  int32_t tileWidth, tileHeight;
  int32_t orderX, orderY;
  int32_t specSize, specBufferSize, workSize;
  int32_t denSize, imagesSize;
  int32_t total;  // the buffer bytes: the six regions and 64 bytes of alignment slack
};

StatusCode owniCrossCorrNormGetSize(MatchPlan* pPlan);
StatusCode owniSqrDistanceNormGetSize(MatchPlan* pPlan);

// Window statistics of a tw x th tile over the work image B (imgPitch floats per row) for a w x h
// template, by running sums in double; the Full forms take B as zero at columns >= tw and rows >= th.
// pWork holds tw doubles (energy forms) or workPitch + tw doubles (deviation forms).
void owniAutoSS_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen, int32_t denPitch,
                    int32_t tw, int32_t th, double* pWork);
void owniAutoSSFull_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                        int32_t denPitch, int32_t tw, int32_t th, double* pWork);
StatusCode owniAutoCorr_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                            int32_t denPitch, int32_t tw, int32_t th, double* pWork, const Wyq32f* pEps,
                            const Wyq32f* pFactor);
StatusCode owniAutoCorrFull_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                                int32_t denPitch, int32_t tw, int32_t th, double* pWork, const Wyq32f* pEps,
                                const Wyq32f* pFactor);
StatusCode owniDenominator_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                               int32_t denPitch, int32_t tw, int32_t th, double* pWork, int32_t workPitch,
                               const Wyq32f* pEpsN, const Wyq32f* pTplVar);
StatusCode owniDenominatorFull_C1R(const Wyq32f* pImg, int32_t imgPitch, int32_t w, int32_t h, Wyq32f* pDen,
                                   int32_t denPitch, int32_t tw, int32_t th, double* pWork, int32_t workPitch,
                                   const Wyq32f* pEpsN, const Wyq32f* pTplVar);

// pSrcDst /= pDen over width x height (byte steps). CCDiv: a zero denominator gives +0 and the result 2.
// SDDiv: a zero denominator divides by 2^-23 instead.
StatusCode owniCCDiv_32f_C1IR(const Wyq32f* pDen, int32_t denStep, Wyq32f* pSrcDst, int32_t srcDstStep,
                              int32_t width, int32_t height);
StatusCode owniSDDiv_32f_C1IR(const Wyq32f* pDen, int32_t denStep, Wyq32f* pSrcDst, int32_t srcDstStep,
                              int32_t width, int32_t height);

// The band-limited forward transform (rows outside [y0, min(H, y1)) zero) and the in-place conjugation of
// a packed spectrum of width x height floats.
StatusCode owniFFTFwd_RToPack_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                                      const ImgFourierSpec* pSpec, Wyq8u* pBuffer, int32_t y0, int32_t y1);
void owniRCPack2DConj_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, int32_t width, int32_t height);

// The direct valid correlation coefficient: outWidth = W - w + 1 <= 64, w * h < 32512.
StatusCode owniCrossCorrValid_NormLevel_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, int32_t W, int32_t H,
                                                const Wyq32f* pTpl, int32_t tplStep, int32_t w, int32_t h,
                                                Wyq32f* pDst, int32_t dstStep);
StatusCode owniCrossCorrValid_NormLevel_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t W, int32_t H,
                                                  const Wyq8u* pTpl, int32_t tplStep, int32_t w, int32_t h,
                                                  Wyq32f* pDst, int32_t dstStep);
StatusCode owniCrossCorrValid_NormLevel_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t W, int32_t H,
                                               const Wyq8u* pTpl, int32_t tplStep, int32_t w, int32_t h,
                                               Wyq8u* pDst, int32_t dstStep, Wyq32f scale);

}  // namespace matching
}  // namespace image
WYQ_NS_END

#endif
