/* Computer vision: the functions of the wyqvision libraries. */
#ifndef WYQ_WYQVISION_H
#define WYQ_WYQVISION_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqcvGetLibVersion(void);

/* --- filter pipelines: the row pass (with its border) and the column pass of a separable filter --- */
/* A row pipeline filters height source rows with kernelSize taps, tap i on the pixel x - xAnchor + i (not
 * reversed), each channel on its own, and writes row i through ppDst[i]; the pixels beyond a row's ends come
 * from the border word (BorderRepl, BorderMirr or BorderConst with any of the in-memory bits, or exactly
 * BorderAllInMem). A column pipeline forms destination row i from source rows ppSrc[i] .. ppSrc[i +
 * kernelSize - 1], tap m on row i + m. Steps are in bytes; pBuffer holds what the size query of the same
 * build reports (any build's size serves every build of the same word size). The integer types scale by
 * the divisor; 32f has none. */
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_8u16s_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_16s_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_16s_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_Low_16s_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_16u_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_16u_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_32f_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipelineGetBufferSize_32f_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16s8u_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16s8u_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16s8s_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16s8s_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16s_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16s_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_Low_16s_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_Low_16s_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16u_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_16u_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_32f_C1R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterColumnPipelineGetBufferSize_32f_C3R(Size2D roiSize, int32_t kernelSize, int32_t* pBufferSize);
StatusCode wyqiFilterRowBorderPipeline_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq8u borderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_8u16s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq8u* pBorderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq16s borderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq16s* pBorderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_Low_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq16s borderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_Low_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq16s* pBorderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq16u borderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq16u* pBorderValue, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRowBorderPipeline_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, int32_t xAnchor, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16s8u_C1R(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16s8u_C3R(const Wyq16s* const* ppSrc, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16s8s_C1R(const Wyq16s* const* ppSrc, Wyq8s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16s8s_C3R(const Wyq16s* const* ppSrc, Wyq8s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16s_C1R(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16s_C3R(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_Low_16s_C1R(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_Low_16s_C3R(const Wyq16s* const* ppSrc, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16u_C1R(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_16u_C3R(const Wyq16u* const* ppSrc, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16u* pKernel, int32_t kernelSize, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_32f_C1R(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, Wyq8u* pBuffer);
StatusCode wyqiFilterColumnPipeline_32f_C3R(const Wyq32f* const* ppSrc, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq32f* pKernel, int32_t kernelSize, Wyq8u* pBuffer);

/* --- integral images, rectangle standard deviations and Haar classifier stages --- */
/* Integral images of one-channel images: I is (W + 1) x (H + 1), rows and column 0 at the start value
 * (+0.0 for the 32f source); tilted images are (W + 2) x (H + 2). Integer sums wrap modulo 2^32; 64f
 * squares are exact below 2^53. Steps are in bytes. */
StatusCode wyqiIntegral_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiIntegral_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f val);
StatusCode wyqiIntegral_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, Wyq32s val);
StatusCode wyqiTiltedIntegral_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f val);
StatusCode wyqiTiltedIntegral_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, Wyq32s val);
StatusCode wyqiSqrIntegral_8u32f64f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Wyq64f* pSqr, int32_t sqrStep, Size2D roiSize, Wyq32f val, Wyq64f valSqr);
StatusCode wyqiSqrIntegral_8u32s64f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Wyq64f* pSqr, int32_t sqrStep, Size2D roiSize, Wyq32s val, Wyq64f valSqr);
StatusCode wyqiSqrIntegral_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Wyq32s* pSqr, int32_t sqrStep, Size2D roiSize, Wyq32s val, Wyq32s valSqr);
StatusCode wyqiTiltedSqrIntegral_8u32f64f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Wyq64f* pSqr, int32_t sqrStep, Size2D roiSize, Wyq32f val, Wyq64f valSqr);
StatusCode wyqiTiltedSqrIntegral_8u32s64f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Wyq64f* pSqr, int32_t sqrStep, Size2D roiSize, Wyq32s val, Wyq64f valSqr);
StatusCode wyqiTiltedSqrIntegral_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Wyq32s* pSqr, int32_t sqrStep, Size2D roiSize, Wyq32s val, Wyq32s valSqr);
/* The standard deviation of the window rect (relative to each result pixel) from a sum and a squared
 * integral image; the _Sfs forms scale by 2^-scaleFactor and saturate at 2147483647. */
StatusCode wyqiRectStdDev_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, const Wyq64f* pSqr, int32_t sqrStep,
    Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Rect2D rect);
StatusCode wyqiRectStdDev_32s32f_C1R(const Wyq32s* pSrc, int32_t srcStep, const Wyq64f* pSqr, int32_t sqrStep,
    Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Rect2D rect);
StatusCode wyqiRectStdDev_32s_C1RSfs(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pSqr, int32_t sqrStep,
    Wyq32s* pDst, int32_t dstStep, Size2D roiSize, Rect2D rect, int32_t scaleFactor);
StatusCode wyqiTiltedRectStdDev_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, const Wyq64f* pSqr, int32_t sqrStep,
    Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Rect2D rect);
StatusCode wyqiTiltedRectStdDev_32s32f_C1R(const Wyq32s* pSrc, int32_t srcStep, const Wyq64f* pSqr, int32_t sqrStep,
    Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Rect2D rect);
StatusCode wyqiTiltedRectStdDev_32s_C1RSfs(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pSqr, int32_t sqrStep,
    Wyq32s* pDst, int32_t dstStep, Size2D roiSize, Rect2D rect, int32_t scaleFactor);
/* A Haar classifier stage in caller memory, sized by wyqiHaarClassifierGetSize (ElemType 11 for the 32s
 * block, 13 for 32f). It holds pointers into itself: it must stay where it was initialised. */
typedef struct HaarClassifierBlock HaarClassifierBlock;
StatusCode wyqiHaarClassifierGetSize(ElemType dataType, Size2D roiSize, const int32_t* pNum, int32_t length, int32_t* pSize);
StatusCode wyqiHaarClassifierInit_32f(HaarClassifierBlock* pState, const Rect2D* pFeature, const Wyq32f* pWeight,
    const Wyq32f* pThreshold, const Wyq32f* pVal1, const Wyq32f* pVal2, const int32_t* pNum, int32_t length);
StatusCode wyqiHaarClassifierInit_32s(HaarClassifierBlock* pState, const Rect2D* pFeature, const Wyq32s* pWeight,
    const Wyq32s* pThreshold, const Wyq32s* pVal1, const Wyq32s* pVal2, const int32_t* pNum, int32_t length);
StatusCode wyqiTiltedHaarClassifierInit_32f(HaarClassifierBlock* pState, const Rect2D* pFeature, const Wyq32f* pWeight,
    const Wyq32f* pThreshold, const Wyq32f* pVal1, const Wyq32f* pVal2, const int32_t* pNum, int32_t length);
StatusCode wyqiTiltedHaarClassifierInit_32s(HaarClassifierBlock* pState, const Rect2D* pFeature, const Wyq32s* pWeight,
    const Wyq32s* pThreshold, const Wyq32s* pVal1, const Wyq32s* pVal2, const int32_t* pNum, int32_t length);
StatusCode wyqiTiltHaarFeatures_32f(const Wyq8u* pMask, int32_t flag, HaarClassifierBlock* pState);
StatusCode wyqiTiltHaarFeatures_32s(const Wyq8u* pMask, int32_t flag, HaarClassifierBlock* pState);
StatusCode wyqiGetHaarClassifierSize_32f(const HaarClassifierBlock* pState, Size2D* pSize);
StatusCode wyqiGetHaarClassifierSize_32s(const HaarClassifierBlock* pState, Size2D* pSize);
/* One stage over the candidates of the mask (non-zero bytes): rejected windows are cleared, accepted ones
 * keep their byte; *pPositive receives the number accepted (the 32f form also reads it: 0 evaluates
 * nothing). The mixed forms read tilted features from the tilted integral image. */
StatusCode wyqiApplyHaarClassifier_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, const Wyq32f* pNorm, int32_t normStep,
    Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t* pPositive, Wyq32f threshold, HaarClassifierBlock* pState);
StatusCode wyqiApplyHaarClassifier_32s32f_C1R(const Wyq32s* pSrc, int32_t srcStep, const Wyq32f* pNorm, int32_t normStep,
    Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t* pPositive, Wyq32f threshold, HaarClassifierBlock* pState);
StatusCode wyqiApplyHaarClassifier_32s_C1RSfs(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pNorm, int32_t normStep,
    Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t* pPositive, Wyq32s threshold, HaarClassifierBlock* pState,
    int32_t scaleFactor);
StatusCode wyqiApplyMixedHaarClassifier_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, const Wyq32f* pTilt, int32_t tiltStep,
    const Wyq32f* pNorm, int32_t normStep, Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t* pPositive,
    Wyq32f threshold, HaarClassifierBlock* pState);
StatusCode wyqiApplyMixedHaarClassifier_32s32f_C1R(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pTilt, int32_t tiltStep,
    const Wyq32f* pNorm, int32_t normStep, Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t* pPositive,
    Wyq32f threshold, HaarClassifierBlock* pState);
StatusCode wyqiApplyMixedHaarClassifier_32s_C1RSfs(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pTilt, int32_t tiltStep,
    const Wyq32s* pNorm, int32_t normStep, Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t* pPositive,
    Wyq32s threshold, HaarClassifierBlock* pState, int32_t scaleFactor);

/* --- masked and channel-of-interest statistics: means, deviations, extrema with positions, norms ---
 * A mask byte that is not 0 selects its pixel; coi (1 to 3) names the channel of a C3 image that is read.
 * Results are doubles (extrema: floats); an empty selection gives 0 (relative norms: a NaN with
 * WarnDivByZero; extrema: WarnNothingDone). */
StatusCode wyqiMean_8u_C1MR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
    Wyq64f* pMean);
StatusCode wyqiMean_8u_C3CMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
    int32_t coi, Wyq64f* pMean);
StatusCode wyqiMean_16u_C1MR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
    Wyq64f* pMean);
StatusCode wyqiMean_16u_C3CMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
    int32_t coi, Wyq64f* pMean);
StatusCode wyqiMean_32f_C1MR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
    Wyq64f* pMean);
StatusCode wyqiMean_32f_C3CMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
    int32_t coi, Wyq64f* pMean);
StatusCode wyqiMean_StdDev_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_8u_C1MR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_8u_C3CR(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, int32_t coi, Wyq64f* pMean,
    Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_8u_C3CMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_16u_C1MR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_16u_C3CR(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, int32_t coi, Wyq64f* pMean,
    Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_16u_C3CMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_32f_C1MR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_32f_C3CR(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, int32_t coi, Wyq64f* pMean,
    Wyq64f* pStdDev);
StatusCode wyqiMean_StdDev_32f_C3CMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pMean, Wyq64f* pStdDev);
StatusCode wyqiMinMaxIndx_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_8u_C1MR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_8u_C3CR(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, int32_t coi, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_8u_C3CMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_16u_C1MR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_16u_C3CR(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, int32_t coi, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_16u_C3CMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_32f_C1MR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_32f_C3CR(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, int32_t coi, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiMinMaxIndx_32f_C3CMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq32f* pMinVal, Wyq32f* pMaxVal, Point2D* pMinIndex, Point2D* pMaxIndex);
StatusCode wyqiNorm_Inf_8u_C1MR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_Inf_8u_C3CMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_Inf_8u_C1MR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_Inf_8u_C3CMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_Inf_8u_C1MR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_Inf_8u_C3CMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_Inf_16u_C1MR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_Inf_16u_C3CMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_Inf_16u_C1MR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_Inf_16u_C3CMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_Inf_16u_C1MR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_Inf_16u_C3CMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_Inf_32f_C1MR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_Inf_32f_C3CMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_Inf_32f_C1MR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_Inf_32f_C3CMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_Inf_32f_C1MR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_Inf_32f_C3CMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_L1_8u_C1MR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_L1_8u_C3CMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L1_8u_C1MR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L1_8u_C3CMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_L1_8u_C1MR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_L1_8u_C3CMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_L1_16u_C1MR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_L1_16u_C3CMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L1_16u_C1MR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L1_16u_C3CMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_L1_16u_C1MR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_L1_16u_C3CMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_L1_32f_C1MR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_L1_32f_C3CMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L1_32f_C1MR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L1_32f_C3CMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_L1_32f_C1MR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_L1_32f_C3CMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_L2_8u_C1MR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_L2_8u_C3CMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L2_8u_C1MR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L2_8u_C3CMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_L2_8u_C1MR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_L2_8u_C3CMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_L2_16u_C1MR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_L2_16u_C3CMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L2_16u_C1MR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L2_16u_C3CMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_L2_16u_C1MR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_L2_16u_C3CMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNorm_L2_32f_C1MR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNorm_L2_32f_C3CMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask, int32_t maskStep,
    Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L2_32f_C1MR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormDiff_L2_32f_C3CMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);
StatusCode wyqiNormRel_L2_32f_C1MR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq64f* pNorm);
StatusCode wyqiNormRel_L2_32f_C3CMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, int32_t coi, Wyq64f* pNorm);

/* --- absolute differences, accumulators and motion history ---
 * Accumulators are 32f images updated in place (masked forms only where the mask byte is not 0); the
 * weighted update is a + (s - a) * alpha with each operation rounded to single precision. */
StatusCode wyqiAbsDiff_8u_C1R(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step, Wyq8u* pDst,
    int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbsDiff_16u_C1R(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step, Wyq16u* pDst,
    int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbsDiff_32f_C1R(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step, Wyq32f* pDst,
    int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbsDiff_8u_C3R(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step, Wyq8u* pDst,
    int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbsDiffC_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    int32_t value);
StatusCode wyqiAbsDiffC_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    int32_t value);
StatusCode wyqiAbsDiffC_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f value);
StatusCode wyqiAdd_8u32f_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_8u32f_C1IMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_16u32f_C1IR(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_16u32f_C1IMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_C1IMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddSquare_8u32f_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddSquare_8u32f_C1IMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddSquare_16u32f_C1IR(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddSquare_16u32f_C1IMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddSquare_32f_C1IR(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddSquare_32f_C1IMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddProduct_8u32f_C1IR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddProduct_8u32f_C1IMR(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddProduct_16u32f_C1IR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddProduct_16u32f_C1IMR(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2, int32_t src2Step, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddProduct_32f_C1IR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddProduct_32f_C1IMR(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddWeighted_8u32f_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiAddWeighted_8u32f_C1IMR(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiAddWeighted_16u32f_C1IR(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiAddWeighted_16u32f_C1IMR(const Wyq16u* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiAddWeighted_32f_C1IR(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst,
    int32_t srcDstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiAddWeighted_32f_C1IMR(const Wyq32f* pSrc, int32_t srcStep, const Wyq8u* pMask,
    int32_t maskStep, Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiAddWeighted_32f_C1R(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,
    Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f alpha);
StatusCode wyqiUpdateMotionHistory_8u32f_C1IR(const Wyq8u* pSilhouette, int32_t silhouetteStep, Wyq32f* pMHI,
    int32_t mhiStep, Size2D roiSize, Wyq32f timestamp, Wyq32f duration);
StatusCode wyqiUpdateMotionHistory_16u32f_C1IR(const Wyq16u* pSilhouette, int32_t silhouetteStep, Wyq32f* pMHI,
    int32_t mhiStep, Size2D roiSize, Wyq32f timestamp, Wyq32f duration);
StatusCode wyqiUpdateMotionHistory_32f_C1IR(const Wyq32f* pSilhouette, int32_t silhouetteStep, Wyq32f* pMHI,
    int32_t mhiStep, Size2D roiSize, Wyq32f timestamp, Wyq32f duration);

#ifdef __cplusplus
}
#endif
#endif
