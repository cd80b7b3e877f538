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

/* --- flat-mask dilation and erosion, grayscale morphology, morphological reconstruction --- */
/* Flat masks: maskWidth x maskHeight bytes, non-zero a member; each side is made odd (a zero column or row
 * at the left or top) and the anchor is the centre. Dilation writes the maximum of the members' pixels,
 * erosion the minimum; 32f keeps the running value r against the next v when r > v (r < v), so a result
 * depends only on its window. Border words: BorderRepl, BorderMirr, BorderExtreme (the type's minimum for
 * a dilation, maximum for an erosion; 32f the finite extreme), BorderConst with any of the in-memory bits,
 * or BorderAllInMem; the Border entries refuse 4096 or more, the _L entries fold bits 8 to 11 onto bits 4
 * to 7. No pass works in place (ErrInPlace). Specs hold pointers into themselves and must stay where they
 * were filled; a buffer serves every region no larger than the one it was sized for. */
typedef struct MorphSpec MorphSpec;
typedef struct MorphSpecL MorphSpecL;
typedef struct MorphBinarySpec MorphBinarySpec;
typedef struct MorphGraySpec MorphGraySpec;
StatusCode wyqiMorphologyBorderGetSize_8u_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_8u_C3R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_8u_C4R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_16u_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_16s_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_32f_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_32f_C3R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_32f_C4R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderGetSize_1u_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphologyBorderInit_8u_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_8u_C3R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_8u_C4R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_16u_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_16s_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_32f_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_32f_C3R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphologyBorderInit_32f_C4R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphSpec* pSpec, Wyq8u* pBuffer);
/* The binary spec keeps the mask's own sides and the anchor ((w - 1) >> 1, (h - 1) >> 1). */
StatusCode wyqiMorphologyBorderInit_1u_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphBinarySpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilateBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphSpec* pSpec, Wyq8u* pBuffer);
/* Bit-packed images: pixel x of a row is bit (o + x) & 7 of byte (o + x) >> 3, o the bit offset (0 to 7);
 * only the region's own destination bits are written. Kinds BorderRepl, BorderExtreme (0 for a dilation,
 * 1 for an erosion) and BorderConst (any non-zero value is 1) with in-memory bits, or BorderAllInMem. */
StatusCode wyqiDilateBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphBinarySpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErodeBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphBinarySpec* pSpec, Wyq8u* pBuffer);
/* The _L generation: one spec for every type and layout, pointer-width sizes and steps; a dimension or
 * step of 2147483647 or more is refused with the entry's code. */
StatusCode wyqiErodeGetSpecSize_L(Size2D_L roiSize, Size2D_L maskSize, intptr_t* pSpecSize);
StatusCode wyqiErodeGetBufferSize_L(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType, int32_t numChannels, intptr_t* pBufferSize);
StatusCode wyqiErodeInit_L(Size2D_L roiSize, const Wyq8u* pMask, Size2D_L maskSize, MorphSpecL* pSpec);
StatusCode wyqiDilateGetSpecSize_L(Size2D_L roiSize, Size2D_L maskSize, intptr_t* pSpecSize);
StatusCode wyqiDilateGetBufferSize_L(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType, int32_t numChannels, intptr_t* pBufferSize);
StatusCode wyqiDilateInit_L(Size2D_L roiSize, const Wyq8u* pMask, Size2D_L maskSize, MorphSpecL* pSpec);
StatusCode wyqiDilate_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDilate_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiErode_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecL* pSpec, Wyq8u* pBuffer);
/* Grayscale morphology: every element of the maskWidth x maskHeight array takes part, element (r, c) on the
 * source pixel (x + c - anchor.x, y + r - anchor.y) clamped to the region (BorderRepl only; any other word
 * is ErrBadArgument), candidate = pixel + element. 8u saturates; 32f starts at -inf (dilation) or +inf
 * (erosion), a NaN candidate never counts, and a tie of +0 and -0 gives +0 (dilation) or -0 (erosion). */
StatusCode wyqiMorphGrayGetSize_8u_C1R(Size2D roiSize, const Wyq32s* pMask, Size2D maskSize, int32_t* pSize);
StatusCode wyqiMorphGrayGetSize_32f_C1R(Size2D roiSize, const Wyq32f* pMask, Size2D maskSize, int32_t* pSize);
StatusCode wyqiMorphGrayInit_8u_C1R(MorphGraySpec* pState, Size2D roiSize, const Wyq32s* pMask, Size2D maskSize, Point2D anchor);
StatusCode wyqiMorphGrayInit_32f_C1R(MorphGraySpec* pState, Size2D roiSize, const Wyq32f* pMask, Size2D maskSize, Point2D anchor);
StatusCode wyqiGrayDilateBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const MorphGraySpec* pState);
StatusCode wyqiGrayErodeBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const MorphGraySpec* pState);
StatusCode wyqiGrayDilateBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const MorphGraySpec* pState);
StatusCode wyqiGrayErodeBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const MorphGraySpec* pState);
/* Reconstruction of the marker (in place) under the mask by dilation, or over it by erosion, with 8-neighbour
 * (NormIdxInf) or 4-neighbour (NormIdxL1) connectivity. Floating-point images with NaN settle too: a NaN
 * marker pixel takes its mask value, a NaN mask pixel gives NaN, and NaN against NaN is no change. */
typedef int32_t NormIndex;
enum { NormIdxInf = 0, NormIdxL1 = 1, NormIdxL2 = 2 };
StatusCode wyqiMorphReconstructGetBufferSize(Size2D roiSize, ElemType dataType, int32_t numChannels, int32_t* pBufSize);
StatusCode wyqiMorphReconstructDilate_8u_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructDilate_16u_C1IR(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructDilate_32f_C1IR(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructDilate_64f_C1IR(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructErode_8u_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructErode_16u_C1IR(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructErode_32f_C1IR(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);
StatusCode wyqiMorphReconstructErode_64f_C1IR(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pSrcDst, int32_t srcDstStep,
    Size2D roiSize, Wyq8u* pBuf, NormIndex norm);

/* --- opening, closing, top-hat, black-hat and gradient with flat masks --- */
/* A composite spec holds two single-pass specs: the caller's mask and its point reflection about the centre
 * (both anchors at the centre; an even side gets its zero column or row left or top in the first, right or
 * bottom in the second, so the second is the exact reflection). Closing: dilation then erosion; opening:
 * erosion then dilation; the second pass uses the reflection (the _L mode 1 uses the first mask again) and
 * reads an intermediate image in the work buffer. The Border second pass applies the border kind on all
 * four sides (BorderExtreme when only in-memory bits are given); the _L forms grow the intermediate image
 * over the in-memory sides (bits 4 to 7) from real pixels, and bits 8 to 11 let only the first pass read
 * beyond their sides. Top-hat = source - opening, black-hat = closing - source, gradient = dilation -
 * erosion: 8u and 16u floor at 0, 1u is a AND NOT b; 16s and 32f keep negative differences in the Border
 * top-hat, black-hat (32f: set to 0) and the _L gradient, and the _L top-hat and black-hat set them to 0
 * unless mode 4 (MorphModeKeepNegative) is set. The differences refuse a destination equal to the source
 * (ErrInPlace); an opening or closing may write over its source. */
typedef struct MorphAdvSpec MorphAdvSpec;
typedef struct MorphSpecPairL MorphSpecPairL;
enum { MorphModeDefault = 0, MorphModeSameMask = 1, MorphModeKeepNegative = 4 };
StatusCode wyqiMorphAdvGetSize_8u_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_8u_C3R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_8u_C4R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_16u_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_16s_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_32f_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_32f_C3R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_32f_C4R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvGetSize_1u_C1R(Size2D roiSize, Size2D maskSize, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiMorphAdvInit_8u_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_8u_C3R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_8u_C4R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_16u_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_16s_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_32f_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_32f_C3R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_32f_C4R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphAdvInit_1u_C1R(Size2D roiSize, const Wyq8u* pMask, Size2D maskSize, MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGetSpecSize_L(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType, int32_t numChannels, intptr_t* pSpecSize);
StatusCode wyqiMorphGetBufferSize_L(Size2D_L roiSize, Size2D_L maskSize, ElemType dataType, int32_t numChannels, intptr_t* pBufferSize);
StatusCode wyqiMorphInit_L(Size2D_L roiSize, const Wyq8u* pMask, Size2D_L maskSize, ElemType dataType, int32_t numChannels, MorphSpecPairL* pSpec);
StatusCode wyqiMorphSetMode_L(int32_t mode, MorphSpecPairL* pSpec);
StatusCode wyqiMorphOpenBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpenBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphOpen_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphCloseBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphClose_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophatBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphTophat_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhatBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphBlackhat_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq8u* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq16s borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, Wyq32f borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord borderType, const Wyq32f* borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradientBorder_1u_C1R(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, BorderWord borderType, Wyq8u borderValue, const MorphAdvSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);
StatusCode wyqiMorphGradient_1u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst, intptr_t dstStep,
    int32_t dstBitOffset, Size2D_L roiSize, BorderWord borderType, const Wyq8u* pBorderValue, const MorphSpecPairL* pSpec, Wyq8u* pBuffer);

/* --- Gaussian smoothing, pipeline form: a spec of fixed-point or float taps run through the row and
 * column pipelines --- */
/* The spec holds no tag: its taps are found by address (from byte 20 rounded up to 16), so a copy serves
 * only at the same alignment. 8u taps are Q12, 16u and 16s Q15 (16s kernels whose centre tap would be
 * 32768 are stored in Q14), 32f plain floats; each stage divides by 2^shift. Border words: BorderRepl,
 * BorderMirr or BorderConst with any side bits, or BorderAllInMem; a constant border row is the value
 * itself. A spec initialised for another type is refused (ErrSpecMismatch). */
typedef struct GaussianSpec GaussianSpec;
StatusCode wyqiFilterGaussianGetBufferSize(Size2D roiSize, int32_t kernelSize, ElemType dataType, int32_t numChannels,
    int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiFilterGaussianInit(Size2D roiSize, int32_t kernelSize, Wyq32f sigma, BorderWord borderType, ElemType dataType,
    int32_t numChannels, GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq8u borderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* pBorderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq16u borderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16u* pBorderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    Wyq16s borderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq16s* pBorderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f borderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussianBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    const Wyq32f* pBorderValue, const GaussianSpec* pSpec, Wyq8u* pBuffer);

/* --- Gaussian smoothing, L form: single-precision row and column passes over a ring of float rows --- */
/* GaussianSpec_L holds no tag: words kernelSize, 64, dataType, (untouched), 0, then kernelSize / 2 + 1 float
 * taps (outermost first, centre last) at the first 64-byte boundary at or after byte 20, so a copy serves only
 * at the same offset from 64. One spec serves every type and channel count. Border words: BorderRepl,
 * BorderMirr or BorderConst with any side bits, or any word with all four side bits (read as
 * BorderAllInMem); a constant row above or below the region is the value itself. Integer results are rounded
 * to nearest under the caller's rounding mode and saturated. */
typedef struct GaussianSpec_L GaussianSpec_L;
StatusCode wyqiFilterGaussianGetSpecSize_L(int32_t kernelSize, ElemType dataType, int32_t numChannels, intptr_t* pSpecSize,
    intptr_t* pInitBufferSize);
StatusCode wyqiFilterGaussianGetBufferSize_L(Size2D_L roiSize, int32_t kernelSize, ElemType dataType, BorderWord borderType,
    int32_t numChannels, intptr_t* pBufferSize);
StatusCode wyqiFilterGaussianInit_L(Size2D_L roiSize, int32_t kernelSize, Wyq32f sigma, BorderWord borderType, ElemType dataType,
    int32_t numChannels, GaussianSpec_L* pSpec, Wyq8u* pInitBuffer);
StatusCode wyqiFilterGaussian_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterGaussian_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const GaussianSpec_L* pSpec, Wyq8u* pBuffer);

/* --- Separable filter with caller kernels: a row and a column kernel over a ring of float work rows --- */
/* The spec holds absolute pointers to its own taps (64 bytes after its start), so it is bound to its address;
 * no tag: a spec of the other tap kind is refused (ErrSpecMismatch). 8u, 8u16s and 16s filters take the
 * int16 taps and divisor of wyqiFilterSeparableInit_16s_L (both stages times fl(1 / divisor)), 16u and 32f
 * the float taps of wyqiFilterSeparableInit_32f_L. Anchors (K - 1) / 2; taps in the caller's order (a
 * correlation). Integer results are clamped and truncated toward zero (NaN to the upper bound). Border
 * words: BorderRepl, BorderMirr or BorderConst with any side bits, or BorderAllInMem; a constant row
 * above or below the region holds fl(value x row-tap sum) / divisor. The filters mask denormal operands in
 * MXCSR for the run and put the caller's word back when its denormal mask or flag changed. */
typedef struct FilterSeparableSpec FilterSeparableSpec;
StatusCode wyqiFilterSeparableGetSpecSize_L(Size2D_L kernelSize, ElemType kernelType, int32_t numChannels, intptr_t* pSpecSize);
StatusCode wyqiFilterSeparableInit_16s_L(const Wyq16s* pRowKernel, const Wyq16s* pColumnKernel, Size2D_L kernelSize,
    int32_t divisor, int32_t optionWord, ElemType dataType, int32_t numChannels, FilterSeparableSpec* pSpec);
StatusCode wyqiFilterSeparableInit_32f_L(const Wyq32f* pRowKernel, const Wyq32f* pColumnKernel, Size2D_L kernelSize,
    ElemType dataType, int32_t numChannels, FilterSeparableSpec* pSpec);
StatusCode wyqiFilterSeparableGetBufferSize_L(Size2D_L roiSize, Size2D_L kernelSize, ElemType dataType, ElemType kernelType,
    int32_t numChannels, intptr_t* pBufferSize);
StatusCode wyqiFilterSeparable_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, Wyq8u borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_8u16s_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, Wyq8u borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_8u16s_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_8u16s_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq8u* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, Wyq16s borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16s* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, Wyq16u borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq16u* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, Wyq32f borderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterSeparable_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize,
    BorderWord borderType, const Wyq32f* pBorderValue, const FilterSeparableSpec* pSpec, Wyq8u* pBuffer);

/* --- Sobel kernels, colour-to-gray gradient --- */
/* wyqiGenSobelKernel_*: the kernelSize taps (odd, 1 or more) of the binomial row of length kernelSize - order
 * differenced order times (0 <= order < kernelSize); sign < 0 negates them (float zeros become -0.0). int16
 * taps wrap modulo 2^16 (from kernelSize 19 on). wyqiGradientColorToGray_*: per pixel the norm of the three
 * channel values (NormIdxInf the largest, NormIdxL1 the sum, NormIdxL2 the root of the sum of squares),
 * divided by 3 (L1) or by the square root of 3 (L2) for the integer types and rounded to nearest; the 32f
 * L1 form is not divided, its Inf and L1 forms take absolute values. */
StatusCode wyqiGenSobelKernel_16s(Wyq16s* pDst, int32_t kernelSize, int32_t order, int32_t sign);
StatusCode wyqiGenSobelKernel_32f(Wyq32f* pDst, int32_t kernelSize, int32_t order, int32_t sign);
StatusCode wyqiGradientColorToGray_8u_C3C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    NormIndex norm);
StatusCode wyqiGradientColorToGray_16u_C3C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    NormIndex norm);
StatusCode wyqiGradientColorToGray_32f_C3C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    NormIndex norm);

/* --- Canny edge detection from derivative images --- */
/* dx (change along the row) and dy (change down the column) give per pixel a magnitude: |dx| + |dy| (int16:
 * saturated at 65535) or, with NormL2, dx^2 + dy^2 (int16: -32768 taken as -32767), compared with the
 * thresholds squared in single precision. A magnitude is dropped when not above the low threshold (the plain
 * float form keeps one equal to it); a pixel survives when it beats its two neighbours across the gradient
 * (four sectors, ties to the left and upper pixel), survivors above the high threshold are edges (255), and
 * survivors 8-connected to an edge through survivors become edges too; all else is 0. int16 thresholds are
 * truncated to integers, saturating at 2^31 - 1. NaN thresholds give an all-zero edge image. The buffer
 * holds a one-byte map per pixel, four magnitude rows and an edge stack of one (row, column) pair per pixel,
 * 16-bit while width and height are below 65533, 32-bit from there. The _L forms take a norm (NormL1 or
 * NormL2; else ErrNorm) and pointer-width sizes and steps; a dimension of 2^31 - 1 or more on 64-bit x86 or
 * a size that does not fit the result type is ErrSizeOverflow. */
StatusCode wyqiCannyGetSize(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiCannyGetSize_L(Size2D_L roiSize, intptr_t* pBufferSize);
StatusCode wyqiCanny_16s8u_C1R(const Wyq16s* pSrcDx, int32_t srcDxStep, const Wyq16s* pSrcDy, int32_t srcDyStep, Wyq8u* pDstEdges,
    int32_t dstEdgeStep, Size2D roiSize, Wyq32f lowThreshold, Wyq32f highThreshold, Wyq8u* pBuffer);
StatusCode wyqiCanny_32f8u_C1R(const Wyq32f* pSrcDx, int32_t srcDxStep, const Wyq32f* pSrcDy, int32_t srcDyStep, Wyq8u* pDstEdges,
    int32_t dstEdgeStep, Size2D roiSize, Wyq32f lowThreshold, Wyq32f highThreshold, Wyq8u* pBuffer);
StatusCode wyqiCanny_16s8u_C1R_L(const Wyq16s* pSrcDx, intptr_t srcDxStep, const Wyq16s* pSrcDy, intptr_t srcDyStep,
    Wyq8u* pDstEdges, intptr_t dstEdgeStep, Size2D_L roiSize, Wyq32f lowThreshold, Wyq32f highThreshold, NormFlag norm,
    Wyq8u* pBuffer);
StatusCode wyqiCanny_32f8u_C1R_L(const Wyq32f* pSrcDx, intptr_t srcDxStep, const Wyq32f* pSrcDy, intptr_t srcDyStep,
    Wyq8u* pDstEdges, intptr_t dstEdgeStep, Size2D_L roiSize, Wyq32f lowThreshold, Wyq32f highThreshold, NormFlag norm,
    Wyq8u* pBuffer);

/* --- fixed Laplacian, low-pass and cross-Sobel filters with border --- */
/* mask Mask3x3 (33) or Mask5x5 (55). Laplacian 3x3: corners 2, centre -8; 5x5: the 5-tap second derivative
 * smoothed by 1 4 6 4 1 across, summed over both axes. Low-pass: the k x k mean (8u: the nearest integer;
 * 3x3 as ((S + 5)·7280) >> 16). Cross Sobel: the mixed second derivative, (-1 0 1) down times (1 0 -1)
 * across (3x3) or (-1 -2 0 2 1) times (1 2 0 -2 -1). Borders: BorderRepl, BorderMirr, BorderConst with any
 * side bits, or BorderAllInMem alone; rows above and below a region follow the same rule, a constant row
 * being borderValue times the row kernel's tap sum. 8u results are exact; 32f results follow fixed
 * summation orders, the same in every build. Source and destination must not overlap, except that the 32f
 * low-pass may run in place (pSrc == pDst, equal steps). */
StatusCode wyqiFilterLaplacianBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplacianBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLowpassBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLowpassBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelCrossBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelCrossBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplacianGetBufferSize_32f_C1R(Size2D roiSize, int32_t mask, int32_t* pBufferSize);
StatusCode wyqiFilterLaplacianGetBufferSize_8u16s_C1R(Size2D roiSize, int32_t mask, int32_t* pBufferSize);
StatusCode wyqiFilterLowpassGetBufferSize_32f_C1R(Size2D roiSize, int32_t mask, int32_t* pBufferSize);
StatusCode wyqiFilterLowpassGetBufferSize_8u_C1R(Size2D roiSize, int32_t mask, int32_t* pBufferSize);
StatusCode wyqiFilterSobelCrossGetBufferSize_32f_C1R(Size2D roiSize, int32_t mask, int32_t* pBufferSize);
StatusCode wyqiFilterSobelCrossGetBufferSize_8u16s_C1R(Size2D roiSize, int32_t mask, int32_t* pBufferSize);

/* --- Canny edge detection with border from 8-bit images --- */
/* The derivatives are the 3x3 Sobel (filterKind GradSobel, Mask3x3), 3x3 Scharr (GradScharr, Mask3x3) or
 * 5x5 Sobel (GradSobel, Mask5x5) sums over the source extended by the border (BorderRepl or BorderConst with
 * any side bits, or BorderAllInMem): dx grows to the right, dy downward. Magnitude |dx| + |dy| (NormL1) or
 * its Euclidean form (NormL2) must exceed lowThreshold; a pixel survives when it beats its neighbours across
 * the gradient (ties to the left and upper pixel), survivors above highThreshold are edges and survivors
 * 8-connected to them too (255, else 0). Images of three rows or fewer take their sectors from atan2. Any
 * signed row steps. The buffer size depends on the size and mask only; the second and fourth arguments of
 * the query are not examined. */
typedef int32_t GradKernel;
enum { GradSobel = 2, GradScharr = 5 };
StatusCode wyqiCannyBorderGetSize(Size2D roiSize, int32_t filterKind, int32_t mask, int32_t dataType, int32_t* pBufferSize);
StatusCode wyqiCannyBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDstEdges, int32_t dstEdgeStep, Size2D roiSize,
    GradKernel filterKind, int32_t mask, BorderWord borderType, Wyq8u borderValue, Wyq32f lowThreshold, Wyq32f highThreshold,
    NormFlag norm, Wyq8u* pBuffer);

/* --- 3x3 peaks: local maxima above zero and minima at or below zero whose magnitude exceeds a threshold --- */
/* norm NormIdxInf compares with the 3x3 square, NormIdxL1 with the cross; a border of `border` pixels is left
 * out. Peaks are listed in row order up to maxPeakCount. 32f pixels within 2^-126 of the extreme count; a
 * NaN is never the extreme of a window that holds a number. */
StatusCode wyqiFindPeaks3x3GetBufferSize_32f_C1R(int32_t width, int32_t* pBufferSize);
StatusCode wyqiFindPeaks3x3GetBufferSize_32s_C1R(int32_t width, int32_t* pBufferSize);
StatusCode wyqiFindPeaks3x3_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f threshold, Point2D* pPeak,
    int32_t maxPeakCount, int32_t* pPeakCount, NormIndex norm, int32_t border, Wyq8u* pBuffer);
StatusCode wyqiFindPeaks3x3_32s_C1R(const Wyq32s* pSrc, int32_t srcStep, Size2D roiSize, Wyq32s threshold, Point2D* pPeak,
    int32_t maxPeakCount, int32_t* pPeakCount, NormIndex norm, int32_t border, Wyq8u* pBuffer);

/* --- standard Hough lines --- */
/* Every non-zero pixel votes, for the angles 0, dθ, 2dθ, ... up to 3.14159, for the distance x cos θ + y sin θ
 * in cells of delta.rho; cells above the threshold that beat their neighbours along ρ and θ (ties to the
 * lower index and the earlier angle) are the lines, strongest first (equal votes in the order found), at
 * most maxLineCount. Votes are rounded to nearest, ties to even, whatever the caller's rounding mode. The
 * region form votes only inside [ρmin, ρmax] x [θmin, θmax] (region: ρmin, θmin, ρmax, θmax), writing the
 * θ bounds back clamped to [0, 3.14159]. Sizes beyond int32 are ErrSizeOverflow. */
typedef struct PolarPoint {
    Wyq32f rho;
    Wyq32f theta;
} PolarPoint;
StatusCode wyqiHoughLineGetSize_8u_C1R(Size2D roiSize, PolarPoint delta, int32_t maxLineCount, int32_t* pBufSize);
StatusCode wyqiHoughLine_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, PolarPoint delta, int32_t threshold,
    PolarPoint* pLine, int32_t maxLineCount, int32_t* pLineCount, Wyq8u* pBuffer);
StatusCode wyqiHoughLine_Region_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, PolarPoint* pLine,
    PolarPoint dstRoi[2], int32_t maxLineCount, int32_t* pLineCount, PolarPoint delta, int32_t threshold, Wyq8u* pBuffer);

/* --- FAST-N corners --- */
/* A pixel is a corner when an unbroken arc of at least N of the n points of its circle (radius 1, 2, 3, 5, 7
 * or 9: n = 8, 12, 16, 28, 40, 52; n/2 < N <= n) is brighter (corner byte 64) or darker (128) than it by more
 * than the threshold. Options: FastCorner (required), FastScore (score image: the best arc's smallest
 * difference), FastNms (needs FastScore: only corners scoring at least their eight neighbours are kept),
 * FastOrientation (a bin of B = 1 .. 64 in the low six bits). The spec lives in a caller block at the block's
 * first 8-byte boundary past byte 0, which holds the offset; it records the source size, and each call
 * takes a region by offset, clipped to the source (WarnCropped). Pixels within the radius of the source
 * border are never corners. */
enum { FastOrientation = 0x1, FastNms = 0x2, FastCorner = 0x4, FastScore = 0x20 };
enum { TagFastN = 0x4B617390 };
typedef struct CornerFastN {
    int32_t x;
    int32_t y;
    int32_t cornerType;
    int32_t orientation;
    Wyq32f angle;
    Wyq32f score;
} CornerFastN;
StatusCode wyqiFastNGetSize(Size2D srcSize, int32_t circleRadius, int32_t N, int32_t orientationBins, int32_t option,
    ElemType dataType, int32_t nChannel, int32_t* pSpecSize);
StatusCode wyqiFastNInit(Size2D srcSize, int32_t circleRadius, int32_t N, int32_t orientationBins, int32_t option,
    Wyq32f threshold, ElemType dataType, int32_t nChannel, Wyq8u* pSpec);
StatusCode wyqiFastNGetBufferSize(const Wyq8u* pSpec, Size2D dstRoiSize, int32_t* pBufSize);
StatusCode wyqiFastN_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDstCorner, int32_t dstCornerStep, Wyq8u* pDstScore,
    int32_t dstScoreStep, int32_t* pNumCorner, Point2D srcRoiOffset, Size2D dstRoiSize, Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFastN2DToVec_8u(const Wyq8u* pSrcCorner, int32_t srcCornerStep, const Wyq8u* pSrcScore, int32_t srcScoreStep,
    CornerFastN* pDst, Size2D srcRoiSize, int32_t maxLen, int32_t* pNumCorners, Wyq8u* pSpec);

/* --- probabilistic Hough line segments --- */
/* The non-zero pixels are visited in a fixed pseudo-random order and vote over the angles 0, dθ, ... up to
 * 3.14159; once a cell reaches the threshold, the line through the pixel is followed both ways over gaps of
 * at most lineGap pixels and its pixels leave the search; a segment spanning lineLength or more in x or y
 * is reported (its pixels' votes are taken back). Segments are the pair of ends, forward end first.
 * WarnDstFull when a segment finds the result array full. The spec holds the steps, the option word and the
 * scaled cosine and sine of each angle (no pointers: one layout on every word size). dρ must leave at
 * least one ρ cell (dρ <= 2 (width + height) + 1). */
typedef struct HoughProbSpec HoughProbSpec;
StatusCode wyqiHoughProbLineGetSize_8u_C1R(Size2D roiSize, PolarPoint delta, int32_t* pSpecSize, int32_t* pBufSize);
StatusCode wyqiHoughProbLineInit_8u32f_C1R(Size2D roiSize, PolarPoint delta, int32_t option, HoughProbSpec* pSpec);
StatusCode wyqiHoughProbLine_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, int32_t threshold,
    int32_t lineLength, int32_t lineGap, Point2D* pLine, int32_t maxLineCount, int32_t* pLineCount, Wyq8u* pBuffer,
    const HoughProbSpec* pSpec);

/* --- image pyramids: the level-size rule, the pyramid record, layer-down and layer-up with their specs --- */
/* A rate r (1 < r <= 10) reduces a dimension s to the unique d whose expansion range [min(d), max(d)] holds
 * s: min(1) = 1, min(d) = max(trunc((d - 1) * r) + 1, d + 1), max(d) = max(trunc(d * r), d + 1), in single
 * precision. wyqiPyramidInit lays the record out at the block's first byte (any alignment) and its four
 * arrays of topLevel + 1 entries behind it; the caller stores each level's image address and step. The
 * block holds 112 + 44 * topLevel bytes on both archs (the record is 24 bytes on ia32 and 48 on x86-64);
 * the work buffer (8 * max(width, height) bytes) receives the level sizes down to 1x1 and is not kept.
 * Scales are a running product of 1.0 / rate in double. */
typedef struct Pyramid {
    Wyq8u**  levelImages;  /* top-left pixel of each level; null until the caller stores it */
    Size2D*  levelSizes;   /* entry 0 is the base size */
    double*  levelScales;  /* 1, 1/rate, 1/rate^2, ... */
    int32_t* levelSteps;   /* row step in bytes of each level; 0 until the caller stores it */
    void*    reserved;     /* null; read by no operation */
    int32_t  topLevel;     /* index of the highest level: min(maxLevel, number of reductions to 1x1) */
} Pyramid;
StatusCode wyqiGetPyramidDownROI(Size2D srcRoi, Size2D* pDstRoi, Wyq32f rate);
StatusCode wyqiGetPyramidUpROI(Size2D srcRoi, Size2D* pDstRoiMin, Size2D* pDstRoiMax, Wyq32f rate);
StatusCode wyqiPyramidGetSize(int32_t* pPyrSize, int32_t* pBufSize, int32_t level, Size2D roiSize, Wyq32f rate);
StatusCode wyqiPyramidInit(Pyramid** pPyr, int32_t level, Size2D roiSize, Wyq32f rate, Wyq8u* pPyrMem, Wyq8u* pBuffer);
/* Layer specs start at the block's first byte (any alignment) and hold absolute addresses into themselves:
 * a spec serves only at the address it was initialised at, and one call at a time (processing writes
 * its work areas). No tag: processing trusts the fields, except that it refuses a spec of another element
 * type (ErrSpecMismatch) and a source larger than the spec's initWidth x initHeight (ErrSize). On ia32 the
 * headers are 48 and 44 bytes, the taps at align32(S + 16) + 32; on x86-64 the addresses are 8 bytes, the
 * words behind them at the same offsets in both records (64 and 60 bytes), the taps at align32(S + 64),
 * and every size query reports what that layout needs. */
typedef struct LayerDownSpec {
    void*   taps;        /* kernelSize normalised taps (int16 for 8u and 16u, float for 32f) */
    void*   work;        /* the work area */
    void*   conv;        /* regular spec: the separable-filter record; small spec: a second work area */
    void*   levels;      /* regular spec: levelCount + 1 Size2D from (initWidth, initHeight); small: null */
    int32_t levelCount;  /* regular spec: the number of reductions to 1x1; small spec: not written */
    int32_t kernelSize;
    int32_t elemType;    /* ElemType of the data: 1 (8u), 5 (16u) or 13 (32f) */
    int32_t initWidth;
    int32_t initHeight;
    int32_t mode;        /* 2 */
    Wyq32f  rate;
    int32_t freeSize;    /* 1: any source whose reduced size is the destination size is accepted */
} LayerDownSpec;
typedef struct LayerUpSpec {
    void*   taps;        /* kernelSize taps: int16 summing to about 8192 (8u, 16u), float summing to about 1 */
    void*   work;        /* the work area */
    void*   reserved0;   /* not written, read by nobody */
    void*   reserved1;
    int32_t reserved2;
    int32_t kernelSize;
    int32_t elemType;
    int32_t initWidth;
    int32_t initHeight;
    int32_t mode;
    Wyq32f  rate;
} LayerUpSpec;
/* Layer up: the source is scattered to positions index * rate with the kernel (linearly interpolated
 * between taps), rows first, then columns, each sample divided by the weight that reached it; the source is
 * mirrored without repeating the edge. 8u rounds half up, 16u truncates, 32f is unconverted; 8u and 16u
 * run their single-precision steps in round-to-nearest whatever the caller's mode (MXCSR restored). The
 * destination size must lie in wyqiGetPyramidUpROI's range. wyqiPyramidLayerUp_32f_C1R takes a closed form
 * for the kernel 1 4 6 4 1 at rate 2 (its last odd column or row repeats the edge for one-row and
 * one-column sources). The size query accounts for the rate (above 2 the row pass grows with it). */
StatusCode wyqiPyramidLayerUpGetSize_8u_C1R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize);
StatusCode wyqiPyramidLayerUpGetSize_8u_C3R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize);
StatusCode wyqiPyramidLayerUpGetSize_16u_C1R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize);
StatusCode wyqiPyramidLayerUpGetSize_16u_C3R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize);
StatusCode wyqiPyramidLayerUpGetSize_32f_C1R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize);
StatusCode wyqiPyramidLayerUpGetSize_32f_C3R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize);
StatusCode wyqiPyramidLayerUpInit_8u_C1R(LayerUpSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem);
StatusCode wyqiPyramidLayerUpInit_8u_C3R(LayerUpSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem);
StatusCode wyqiPyramidLayerUpInit_16u_C1R(LayerUpSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem);
StatusCode wyqiPyramidLayerUpInit_16u_C3R(LayerUpSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem);
StatusCode wyqiPyramidLayerUpInit_32f_C1R(LayerUpSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq32f* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem);
StatusCode wyqiPyramidLayerUpInit_32f_C3R(LayerUpSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq32f* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem);
StatusCode wyqiPyramidLayerUp_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq8u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerUpSpec* pSpec);
StatusCode wyqiPyramidLayerUp_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq8u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerUpSpec* pSpec);
StatusCode wyqiPyramidLayerUp_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq16u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerUpSpec* pSpec);
StatusCode wyqiPyramidLayerUp_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq16u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerUpSpec* pSpec);
StatusCode wyqiPyramidLayerUp_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D srcRoi, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoi, LayerUpSpec* pSpec);
StatusCode wyqiPyramidLayerUp_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Size2D srcRoi, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoi, LayerUpSpec* pSpec);
/* Layer down: the kernel (normalised to int16 taps summing to about 8192 for 8u, 4096 for 16u, floats
 * summing to 1; raw taps for a zero sum; built from the left half with WarnKernelNotSymmetric) filters
 * along rows and columns with mirrored edges, then rate 2 keeps every second pixel of every second row
 * and other rates resample bilinearly. One-channel 8u at rate 2 with k = 5 filters and decimates in one
 * pass (exactly for the kernel 1 4 6 4 1). The destination must be the reduced source size. A spec with
 * k below both init sizes is regular (it needs the work buffer of 8 * max(w, H) bytes at initialisation),
 * otherwise small (no buffer; pBufSize not written). */
StatusCode wyqiPyramidLayerDownGetSize_8u_C1R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize,
    int32_t* pBufSize);
StatusCode wyqiPyramidLayerDownGetSize_8u_C3R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize,
    int32_t* pBufSize);
StatusCode wyqiPyramidLayerDownGetSize_16u_C1R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize,
    int32_t* pBufSize);
StatusCode wyqiPyramidLayerDownGetSize_16u_C3R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize,
    int32_t* pBufSize);
StatusCode wyqiPyramidLayerDownGetSize_32f_C1R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize,
    int32_t* pBufSize);
StatusCode wyqiPyramidLayerDownGetSize_32f_C3R(Size2D srcRoi, Wyq32f rate, int32_t kerSize, int32_t* pSpecSize,
    int32_t* pBufSize);
StatusCode wyqiPyramidLayerDownInit_8u_C1R(LayerDownSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer);
StatusCode wyqiPyramidLayerDownInit_8u_C3R(LayerDownSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer);
StatusCode wyqiPyramidLayerDownInit_16u_C1R(LayerDownSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer);
StatusCode wyqiPyramidLayerDownInit_16u_C3R(LayerDownSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq16s* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer);
StatusCode wyqiPyramidLayerDownInit_32f_C1R(LayerDownSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq32f* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer);
StatusCode wyqiPyramidLayerDownInit_32f_C3R(LayerDownSpec** ppSpec, Size2D srcRoi, Wyq32f rate, const Wyq32f* pKernel,
    int32_t kerSize, int32_t mode, Wyq8u* pSpecMem, Wyq8u* pBuffer);
StatusCode wyqiPyramidLayerDown_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq8u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerDownSpec* pSpec);
StatusCode wyqiPyramidLayerDown_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq8u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerDownSpec* pSpec);
StatusCode wyqiPyramidLayerDown_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq16u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerDownSpec* pSpec);
StatusCode wyqiPyramidLayerDown_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoi, Wyq16u* pDst, int32_t dstStep,
    Size2D dstRoi, LayerDownSpec* pSpec);
StatusCode wyqiPyramidLayerDown_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D srcRoi, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoi, LayerDownSpec* pSpec);
StatusCode wyqiPyramidLayerDown_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Size2D srcRoi, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoi, LayerDownSpec* pSpec);

/* --- flood fills by equal value, within a range and by gradient; marker labelling; speckle marking ---
 * The fills overwrite, in place, the 4- or 8-connected region around the seed: equal to the seed's value
 * (32f by IEEE equality), within the seed's fixed window [s - minDelta, s + maxDelta], or admitted step by
 * step from the neighbour it is reached from. FilledRegion (48 bytes) reports the area, the new value and
 * the bounding rectangle; it is left untouched on failure and when an equal fill's seed holds the new value.
 * The buffers are sized by wyqiFloodFillGetSize (equal and range fills, labelling) and
 * wyqiFloodFillGetSize_Grad; a size that does not fit int32 is ErrSizeOverflow. */
typedef struct FilledRegion {
    Wyq64f area;
    Wyq64f value[3];
    int32_t x, y, width, height;
} FilledRegion;
StatusCode wyqiFloodFillGetSize(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiFloodFillGetSize_Grad(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiFloodFill_4Con_8u_C1IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq8u newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_4Con_8u_C3IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const Wyq8u* pNewVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_4Con_16u_C1IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq16u newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_4Con_16u_C3IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const Wyq16u* pNewVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_4Con_32f_C1IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32f newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_4Con_32f_C3IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const Wyq32f* pNewVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_4Con_32s_C1IR(Wyq32s* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32s newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_8u_C1IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq8u newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_8u_C3IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const Wyq8u* pNewVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_16u_C1IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq16u newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_16u_C3IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const Wyq16u* pNewVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_32f_C1IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32f newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_32f_C3IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, const Wyq32f* pNewVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_8Con_32s_C1IR(Wyq32s* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32s newVal,
    FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range4Con_8u_C1IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq8u newVal,
    Wyq8u minDelta, Wyq8u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range4Con_8u_C3IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq8u* pNewVal, const Wyq8u* pMinDelta, const Wyq8u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range4Con_16u_C1IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq16u newVal,
    Wyq16u minDelta, Wyq16u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range4Con_16u_C3IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq16u* pNewVal, const Wyq16u* pMinDelta, const Wyq16u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range4Con_32f_C1IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32f newVal,
    Wyq32f minDelta, Wyq32f maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range4Con_32f_C3IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq32f* pNewVal, const Wyq32f* pMinDelta, const Wyq32f* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range8Con_8u_C1IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq8u newVal,
    Wyq8u minDelta, Wyq8u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range8Con_8u_C3IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq8u* pNewVal, const Wyq8u* pMinDelta, const Wyq8u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range8Con_16u_C1IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq16u newVal,
    Wyq16u minDelta, Wyq16u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range8Con_16u_C3IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq16u* pNewVal, const Wyq16u* pMinDelta, const Wyq16u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range8Con_32f_C1IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32f newVal,
    Wyq32f minDelta, Wyq32f maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Range8Con_32f_C3IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq32f* pNewVal, const Wyq32f* pMinDelta, const Wyq32f* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad4Con_8u_C1IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq8u newVal,
    Wyq8u minDelta, Wyq8u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad4Con_8u_C3IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq8u* pNewVal, const Wyq8u* pMinDelta, const Wyq8u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad4Con_16u_C1IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq16u newVal,
    Wyq16u minDelta, Wyq16u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad4Con_16u_C3IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq16u* pNewVal, const Wyq16u* pMinDelta, const Wyq16u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad4Con_32f_C1IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32f newVal,
    Wyq32f minDelta, Wyq32f maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad4Con_32f_C3IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq32f* pNewVal, const Wyq32f* pMinDelta, const Wyq32f* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad8Con_8u_C1IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq8u newVal,
    Wyq8u minDelta, Wyq8u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad8Con_8u_C3IR(Wyq8u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq8u* pNewVal, const Wyq8u* pMinDelta, const Wyq8u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad8Con_16u_C1IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq16u newVal,
    Wyq16u minDelta, Wyq16u maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad8Con_16u_C3IR(Wyq16u* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq16u* pNewVal, const Wyq16u* pMinDelta, const Wyq16u* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad8Con_32f_C1IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed, Wyq32f newVal,
    Wyq32f minDelta, Wyq32f maxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
StatusCode wyqiFloodFill_Grad8Con_32f_C3IR(Wyq32f* pImage, int32_t imageStep, Size2D roiSize, Point2D seed,
    const Wyq32f* pNewVal, const Wyq32f* pMinDelta, const Wyq32f* pMaxDelta, FilledRegion* pRegion, Wyq8u* pBuffer);
/* Labels the 8- (norm NormIdxInf) or 4-connected (NormIdxL1) components of the non-zero pixels with
 * minLabel, minLabel + 1, ... in raster order of their first pixel, wrapping to minLabel after maxLabel;
 * *pNumber counts the components. */
StatusCode wyqiLabelMarkersGetBufferSize_8u_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiLabelMarkersGetBufferSize_16u_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiLabelMarkersGetBufferSize_8u32s_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiLabelMarkers_8u_C1IR(Wyq8u* pMarker, int32_t markerStep, Size2D roiSize, int32_t minLabel, int32_t maxLabel,
    NormIndex norm, int32_t* pNumber, Wyq8u* pBuffer);
StatusCode wyqiLabelMarkers_16u_C1IR(Wyq16u* pMarker, int32_t markerStep, Size2D roiSize, int32_t minLabel, int32_t maxLabel,
    NormIndex norm, int32_t* pNumber, Wyq8u* pBuffer);
StatusCode wyqiLabelMarkers_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize,
    int32_t minLabel, int32_t maxLabel, NormIndex norm, int32_t* pNumber, Wyq8u* pBuffer);
/* Overwrites with speckleValue every region of at most maxSpeckleSize pixels, a region being a component of
 * the pixels other than speckleValue under 4-adjacency with |difference| <= maxDifference (norm NormIdxL1). */
StatusCode wyqiMarkSpecklesGetBufferSize(Size2D roiSize, ElemType dataType, int32_t channels, int32_t* pBufferSize);
StatusCode wyqiMarkSpeckles_8u_C1IR(Wyq8u* pSrcDst, int32_t step, Size2D roiSize, Wyq8u speckleValue,
    int32_t maxSpeckleSize, Wyq8u maxDifference, NormIndex norm, Wyq8u* pBuffer);
StatusCode wyqiMarkSpeckles_16u_C1IR(Wyq16u* pSrcDst, int32_t step, Size2D roiSize, Wyq16u speckleValue,
    int32_t maxSpeckleSize, Wyq16u maxDifference, NormIndex norm, Wyq8u* pBuffer);
StatusCode wyqiMarkSpeckles_16s_C1IR(Wyq16s* pSrcDst, int32_t step, Size2D roiSize, Wyq16s speckleValue,
    int32_t maxSpeckleSize, Wyq16s maxDifference, NormIndex norm, Wyq8u* pBuffer);
StatusCode wyqiMarkSpeckles_32f_C1IR(Wyq32f* pSrcDst, int32_t step, Size2D roiSize, Wyq32f speckleValue,
    int32_t maxSpeckleSize, Wyq32f maxDifference, NormIndex norm, Wyq8u* pBuffer);

/* --- Harris corners and line suppression --- */
/* The structure tensor of gx, gy from the Sobel (GradSobel, Mask3x3 or Mask5x5), Scharr (GradScharr) or
 * central-difference (GradCentralDiff: gx = right - left, gy = above - below) gradient, its products
 * averaged over avgWndSize x avgWndSize pixels (a window of n reaches (n - 1) / 2 before and n / 2 after).
 * Harris: ((Sxx*Syy - Sxy^2) - (Sxx + Syy)*(k*(Sxx + Syy))) * scale * avgWndSize^4. Line suppression: dst is
 * 0 where (Sxx + Syy)^2 > (Sxx*Syy - Sxy^2) * threshold, else the feature pixel. Border: BorderRepl,
 * BorderMirr (not for line suppression) or BorderConst with any side bits, or BorderAllInMem; the product
 * planes are extended by the kind (0.0 for the constant). Checks: ErrNullPointer, ErrSize, ErrStepAlign
 * (32f steps, the 8u form's dstStep), ErrMaskSize, ErrGradientKernel, ErrBorder, ErrSize (window), ErrStep,
 * ErrInPlace (32f src = dst; line suppression dst = feature or dst = src); then the first failure of a
 * stage. Buffer query: ErrNullPointer, ErrSize, ErrMaskSize, ErrDataType (Elem8u or Elem32f), ErrChannels,
 * ErrSize (window), ErrSizeOverflow past 2^31 - 1. */
enum { GradCentralDiff = 8 };
StatusCode wyqiHarrisCornerGetBufferSize(Size2D roiSize, int32_t mask, int32_t avgWndSize, ElemType dataType,
    int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiLineSuppressionGetBufferSize(Size2D roiSize, int32_t mask, int32_t avgWndSize, ElemType dataType,
    int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiHarrisCorner_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    GradKernel kernel, int32_t mask, int32_t avgWndSize, Wyq32f k, Wyq32f scale, BorderWord borderType,
    Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiHarrisCorner_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    GradKernel kernel, int32_t mask, int32_t avgWndSize, Wyq32f k, Wyq32f scale, BorderWord borderType,
    Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiLineSuppression_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, const Wyq8u* pFeature, int32_t featureStep,
    Wyq8u* pDst, int32_t dstStep, Size2D roiSize, GradKernel kernel, int32_t mask, int32_t avgWndSize,
    Wyq32f threshold, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);

/* --- structure-tensor eigenvalues --- */
/* Derivatives by the fixed filters with border (DiffSobel: vertical and horizontal Sobel, DiffScharr:
 * the Scharr masks, aperture 3 only, DiffSobelNeg: the negated vertical Sobel for dx), aperture 3 or 5;
 * products averaged by the low-pass filter of window 3 or 5; s = 1 / (255 * 2^(2*aperture - 2)), times
 * 0.6125 for Scharr. EigenValsVecs: per pixel lambda1 >= lambda2 and their unit vectors (x1, y1, x2, y2),
 * all six 0 where max(a, d) * 0.001 exceeds min(a, d) or a*d - b*b; for an off-diagonal term below that
 * bound the vectors are the axes ((0, 1), (1, 0) when d >= a, else (1, 0), (0, -1)). MinEigenVal: the
 * smaller eigenvalue, no threshold. Plain forms replicate the edges; Border forms take a word (kinds 1, 3,
 * 5, 6 with any side bits, any kind with all four) and a value. Checks: ErrNullPointer, ErrSize, ErrStep,
 * ErrStepAlign, ErrSize (aperture) or ErrBadArgument (kernel), ErrSize (window), ErrBorder; then the
 * filters' status. The two size queries of a source type are equal. */
typedef int32_t DiffKernel;
enum { DiffSobel = 0, DiffScharr = 1, DiffSobelNeg = 2 };
StatusCode wyqiEigenValsVecsGetBufferSize_32f_C1R(Size2D roiSize, int32_t apertureSize, int32_t avgWindow,
    int32_t* pBufferSize);
StatusCode wyqiEigenValsVecsGetBufferSize_8u32f_C1R(Size2D roiSize, int32_t apertureSize, int32_t avgWindow,
    int32_t* pBufferSize);
StatusCode wyqiMinEigenValGetBufferSize_32f_C1R(Size2D roiSize, int32_t apertureSize, int32_t avgWindow,
    int32_t* pBufferSize);
StatusCode wyqiMinEigenValGetBufferSize_8u32f_C1R(Size2D roiSize, int32_t apertureSize, int32_t avgWindow,
    int32_t* pBufferSize);
StatusCode wyqiEigenValsVecs_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pEigenVV, int32_t eigStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, Wyq8u* pBuffer);
StatusCode wyqiEigenValsVecs_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pEigenVV, int32_t eigStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, Wyq8u* pBuffer);
StatusCode wyqiEigenValsVecsBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pEigenVV, int32_t eigStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, BorderWord border, Wyq32f borderValue,
    Wyq8u* pBuffer);
StatusCode wyqiEigenValsVecsBorder_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pEigenVV, int32_t eigStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, BorderWord border, Wyq8u borderValue,
    Wyq8u* pBuffer);
StatusCode wyqiMinEigenVal_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pMinEigenVal, int32_t minValStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, Wyq8u* pBuffer);
StatusCode wyqiMinEigenVal_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pMinEigenVal, int32_t minValStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, Wyq8u* pBuffer);
StatusCode wyqiMinEigenValBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pMinEigenVal, int32_t minValStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, BorderWord border, Wyq32f borderValue,
    Wyq8u* pBuffer);
StatusCode wyqiMinEigenValBorder_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pMinEigenVal, int32_t minValStep,
    Size2D roiSize, DiffKernel kernel, int32_t apertureSize, int32_t avgWindow, BorderWord border, Wyq8u borderValue,
    Wyq8u* pBuffer);

/* --- segment boundaries, gradient segmentation and marker watersheds ---
 * wyqiBoundSegments: of two adjacent pixels with different values (neither the line value), the later one
 * in raster order takes val; norm NormIdxL1 judges 4 neighbours, NormIdxInf 8 (4 on an image one pixel
 * wide). wyqiSegmentGradient grows the labels 1..254 of the marker image into its 0 pixels, most similar
 * pixel first (absolute difference; the largest channel difference for three channels); flags 0x40 / 0x80
 * write 254 on grown pixels touching another label by 4 / 8 neighbours. Only the interior is segmented:
 * after a growing pass the outer rows and columns of the marker image hold 255. */
StatusCode wyqiBoundSegments_8u_C1IR(Wyq8u* pMarker, int32_t markerStep, Size2D roiSize, Wyq8u val, NormIndex norm);
StatusCode wyqiBoundSegments_16u_C1IR(Wyq16u* pMarker, int32_t markerStep, Size2D roiSize, Wyq16u val, NormIndex norm);
StatusCode wyqiSegmentGradientGetBufferSize_8u_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiSegmentGradientGetBufferSize_8u_C3R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiSegmentGradient_8u_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pMarker, int32_t markerStep, Size2D roiSize,
    NormIndex norm, int32_t flags, Wyq8u* pBuffer);
StatusCode wyqiSegmentGradient_8u_C3IR(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pMarker, int32_t markerStep, Size2D roiSize,
    NormIndex norm, int32_t flags, Wyq8u* pBuffer);
/* Marker watersheds of an 8u relief: the non-zero marker pixels are seeds whose labels flood the 0 pixels.
 * flags: 1 the priority queue (norm NormIdxInf or NormIdxL1), else 2 the level flooding (norms 0 to 3, 3 the
 * fast-marching distance); 0x40 / 0x80 watershed lines (255 or 65535) by 4 / 8 neighbours, 0x40 first. */
enum { NormIdxFM = 3 };
enum { WsFlagPriorityQueue = 1, WsFlagLevelFlood = 2, WsFlagLines4 = 0x40, WsFlagLines8 = 0x80 };
StatusCode wyqiSegmentWatershedGetBufferSize_8u_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiSegmentWatershedGetBufferSize_8u16u_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiSegmentWatershed_8u_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pMarker, int32_t markerStep,
    Size2D roiSize, NormIndex norm, int32_t flags, Wyq8u* pBuffer);
StatusCode wyqiSegmentWatershed_8u16u_C1IR(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pMarker, int32_t markerStep,
    Size2D roiSize, NormIndex norm, int32_t flags, Wyq8u* pBuffer);
/* The same for a 32f relief with 16u labels, by relaxation of levels and distances: flags must hold 2 (1 is
 * ErrMode); 0x80 lines by 8 neighbours, else 0x40 by 4. NaN, infinite and FLT_MAX relief values are read as
 * the largest float below FLT_MAX. */
StatusCode wyqiSegmentWatershedGetBufferSize_32f16u_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiSegmentWatershed_32f16u_C1IR(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pMarker, int32_t markerStep,
    Size2D roiSize, NormIndex norm, int32_t flags, Wyq8u* pBuffer);

/* --- chamfer distance transforms ---
 * The least sum of step costs from a 0 pixel over chains of mask steps inside the region (metrics: orthogonal,
 * diagonal and, for 5x5, knight cost, each >= 1), capped at 65535 (16u) or 255 (8u). Mask codes are
 * 10 * size + norm (0 infinity, 1 L1, 2 L2). */
StatusCode wyqiGetDistanceTransformMask(int32_t maskType, Wyq32f* pMetrics);
StatusCode wyqiGetDistanceTransformMask_32f(int32_t kernelSize, int32_t norm, Wyq32f* pMetrics);
StatusCode wyqiGetDistanceTransformMask_32s(int32_t kernelSize, int32_t norm, Wyq32s* pMetrics);
StatusCode wyqiDistanceTransform_3x3_8u16u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32s* pMetrics);
StatusCode wyqiDistanceTransform_5x5_8u16u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32s* pMetrics);
StatusCode wyqiDistanceTransform_3x3_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32s* pMetrics);
StatusCode wyqiDistanceTransform_5x5_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32s* pMetrics);
StatusCode wyqiDistanceTransform_3x3_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize,
    const Wyq32s* pMetrics);
StatusCode wyqiDistanceTransform_5x5_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize,
    const Wyq32s* pMetrics);

/* --- chamfer distance transforms to single precision ---
 * The 3x3 chamfer distance in floats: metrics a (orthogonal) and b (diagonal), each above 0 (a NaN is
 * ErrCoefficients); FLT_MAX where no 0 pixel reaches. Forward rows settle four pixels per group, so with
 * non-integer costs a value may differ in its last bit from pixel-by-pixel sums; the grouping is fixed.
 * dstStep a multiple of 4 (ErrStepAlign), srcStep >= W and dstStep >= 4W (ErrStep). */
StatusCode wyqiDistanceTransform_3x3_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32f* pMetrics);
/* The 5x5 form adds the knight cost c (pMetrics a, b, c); when c is not below a + min(b, 2a) it returns the
 * 3x3 form's result with a and b. */
StatusCode wyqiDistanceTransform_5x5_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32f* pMetrics);

/* --- exact Euclidean distance transform and fast marching ---
 * The distance of every pixel to the nearest 0 pixel of the source; sqrt(3.4028235e38) (about
 * 1.8446743e19) everywhere when there is none. */
StatusCode wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiTrueDistanceTransform_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Wyq8u* pBuffer);
/* Fast marching: an upwind eikonal approximation of the distance of every non-zero pixel to the 0 pixels; with
 * radius > 0 (or NaN) the 0 pixels near the object take negative distances down to -(radius + 1e-5). A mask
 * without 0 pixels gives values of 999999 and above. */
StatusCode wyqiFastMarchingGetBufferSize_8u32f_C1R(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiFastMarching_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f radius, Wyq8u* pBuffer);

/* --- inpainting: masked pixels filled in increasing order of a caller's distance map from the known pixels
 * within a radius ---
 * GetSize reports the state and work-buffer bytes for a mask, radius (>= 1; NaN is ErrBadArgument), method
 * and channel count (1 or 3); an empty mask needs the bare state header and no buffer. Init builds the state
 * in pStateMemory from the mask and the distance map; only masked pixels whose distance is above 0 are listed
 * and filled (the others keep the source value). A box around the mask of 2^28 pixels or more, or a size
 * beyond int32, is ErrSizeOverflow. Apply copies the source and fills the listed pixels; it rewrites parts of
 * the state, so calls sharing a state must not overlap. A state built for the other channel layout is
 * ErrChannelCode. */
typedef int32_t InpaintMethod;
enum { InpaintDistanceWeighted = 0, InpaintIsophoteWeighted = 1 };
typedef struct InpaintState InpaintState;
StatusCode wyqiInpaintGetSize(const Wyq8u* pMask, int32_t maskStep, Size2D roiSize, Wyq32f radius, InpaintMethod method,
    int32_t channels, int32_t* pStateSize, int32_t* pBufferSize);
StatusCode wyqiInpaintInit_8u_C1R(InpaintState** ppState, const Wyq32f* pDistance, int32_t distanceStep, const Wyq8u* pMask,
    int32_t maskStep, Size2D roiSize, Wyq32f radius, InpaintMethod method, Wyq8u* pStateMemory, Wyq8u* pBuffer);
StatusCode wyqiInpaintInit_8u_C3R(InpaintState** ppState, const Wyq32f* pDistance, int32_t distanceStep, const Wyq8u* pMask,
    int32_t maskStep, Size2D roiSize, Wyq32f radius, InpaintMethod method, Wyq8u* pStateMemory, Wyq8u* pBuffer);
StatusCode wyqiInpaint_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    InpaintState* pState, Wyq8u* pBuffer);
StatusCode wyqiInpaint_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    InpaintState* pState, Wyq8u* pBuffer);

/* --- sub-pixel copies: the bilinear blend of the source shifted by the fractions of dx and dy --- */
/* The source block read is (width + 1) x (height + 1) pixels from pSrc; the integer parts of the shift
 * are the caller's. 8u and 8u16u use Q14 weights summing to 16384; the 8u16u result is the exact weighted
 * sum times 2^(-14 - scaleFactor), rounded half up and saturated to 0..65535, for every scaleFactor. The
 * 16u form rounds to nearest even whatever the caller's rounding mode; the 32f results follow it. */
StatusCode wyqiCopySubpix_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f dx, Wyq32f dy);
StatusCode wyqiCopySubpix_8u16u_C1R_Sfs(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f dx, Wyq32f dy, int32_t scaleFactor);
StatusCode wyqiCopySubpix_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f dx, Wyq32f dy);
StatusCode wyqiCopySubpix_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f dx, Wyq32f dy);
StatusCode wyqiCopySubpix_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f dx, Wyq32f dy);
StatusCode wyqiCopySubpix_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f dx, Wyq32f dy);

/* --- sub-pixel copies with intersection: a window centred on a fractional point of a bounded source --- */
/* Window pixels whose 2x2 support lies inside the source are blended bilinearly; the others take the blend
 * of the source extended by its edge pixels. pMinCorner and pMaxCorner receive the inside rectangle (empty
 * when max < min). Nothing outside the source is read. A point whose placement is not a number or leaves
 * the int32 range is ErrBadArgument (nothing written). 8u16u: the exact Q14 sum times 2^(-14 - scaleFactor),
 * rounded half up, saturated; 16u values are rounded to nearest even in every region, whatever the
 * caller's rounding mode. */
typedef struct Point2D32f {
    Wyq32f x;
    Wyq32f y;
} Point2D32f;
StatusCode wyqiCopySubpixIntersect_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq8u* pDst, int32_t dstStep,
    Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner, Point2D* pMaxCorner);
StatusCode wyqiCopySubpixIntersect_8u16u_C1R_Sfs(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq16u* pDst,
    int32_t dstStep, Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner, Point2D* pMaxCorner, int32_t scaleFactor);
StatusCode wyqiCopySubpixIntersect_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner, Point2D* pMaxCorner);
StatusCode wyqiCopySubpixIntersect_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq16u* pDst, int32_t dstStep,
    Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner, Point2D* pMaxCorner);
StatusCode wyqiCopySubpixIntersect_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq32f* pDst,
    int32_t dstStep, Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner, Point2D* pMaxCorner);
StatusCode wyqiCopySubpixIntersect_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner, Point2D* pMaxCorner);

/* --- pyramidal Lucas-Kanade tracking: the state with its size query and initialisations, the trackers --- */
/* The state is a header at the block's first byte (any alignment; 32 bytes on ia32, 40 on x86-64 with
 * workArea at 32) and a work area from the first multiple of 16 at or after the header's end. The size
 * query computes in 64 bits and returns ErrSizeOverflow (nothing written) above 2^31 - 1. A state serves one
 * window size and the element type it was initialised for (another type: ErrSpecMismatch); levels smaller
 * than its region in both dimensions take whole-level derivatives, the others derivatives per window.
 * Trackers: status[i] = maxLevel + 1 on entry, L while level L runs, 0 when tracked through level 0, L + 1
 * when lost at L (error 0); maxLevel must lie within 0 ... 126 and within both pyramids' topLevel. A point
 * whose first-image window cannot be read (a missing level image, a bad step, a placement that is not a
 * number) is lost like one whose second-image window cannot. The 8u tracker sums its products exactly. */
typedef struct OpticalFlowPyrLKState {
    int32_t roiWidth;      /* region given at initialisation: the largest level size handled whole */
    int32_t roiHeight;
    int32_t workSetCount;  /* 1 */
    int32_t elemType;      /* Elem8u, Elem16u or Elem32f, by the initialisation function */
    int32_t reserved;      /* not written, not read */
    AlgHint hint;          /* stored, read by no operation */
    int32_t winSize;       /* side of the square tracking window */
    Wyq8u*  workArea;      /* scratch, rebuilt by every call */
} OpticalFlowPyrLKState;
StatusCode wyqiOpticalFlowPyrLKGetSize(int32_t winSize, Size2D roiSize, ElemType dataType, AlgHint hint, int32_t* pStateSize);
StatusCode wyqiOpticalFlowPyrLKInit_8u_C1R(OpticalFlowPyrLKState** ppState, Size2D roiSize, int32_t winSize, AlgHint hint,
    Wyq8u* pStateBuf);
StatusCode wyqiOpticalFlowPyrLKInit_16u_C1R(OpticalFlowPyrLKState** ppState, Size2D roiSize, int32_t winSize, AlgHint hint,
    Wyq8u* pStateBuf);
StatusCode wyqiOpticalFlowPyrLKInit_32f_C1R(OpticalFlowPyrLKState** ppState, Size2D roiSize, int32_t winSize, AlgHint hint,
    Wyq8u* pStateBuf);
StatusCode wyqiOpticalFlowPyrLK_8u_C1R(const Pyramid* pPyr1, const Pyramid* pPyr2, const Point2D32f* pPrev,
    Point2D32f* pNext, Wyq8s* pStatus, Wyq32f* pError, int32_t numFeat, int32_t winSize, int32_t maxLevel,
    int32_t maxIter, Wyq32f threshold, OpticalFlowPyrLKState* pState);
StatusCode wyqiOpticalFlowPyrLK_16u_C1R(const Pyramid* pPyr1, const Pyramid* pPyr2, const Point2D32f* pPrev,
    Point2D32f* pNext, Wyq8s* pStatus, Wyq32f* pError, int32_t numFeat, int32_t winSize, int32_t maxLevel,
    int32_t maxIter, Wyq32f threshold, OpticalFlowPyrLKState* pState);
StatusCode wyqiOpticalFlowPyrLK_32f_C1R(const Pyramid* pPyr1, const Pyramid* pPyr2, const Point2D32f* pPrev,
    Point2D32f* pNext, Wyq8s* pStatus, Wyq32f* pError, int32_t numFeat, int32_t winSize, int32_t maxLevel,
    int32_t maxIter, Wyq32f threshold, OpticalFlowPyrLKState* pState);

/* --- radial undistortion: bilinear samples of the distorted image at 1 + k1 r^2 + k2 r^4 --- */
/* A destination pixel is written only when its source position lies in [0, w - 1) x [0, h - 1), so the last
 * row and column are never written. Per-pixel work rounds toward zero whatever the caller's mode (restored on
 * return); 8u/16u round half up. pBuffer (may be null, any alignment, wyqiUndistortGetSize bytes) caches the
 * column terms; its grouping can change a result by one unit. fx or fy equal to zero is ErrBadArgument. */
StatusCode wyqiUndistortGetSize(Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiUndistortRadial_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer);
StatusCode wyqiUndistortRadial_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer);
StatusCode wyqiUndistortRadial_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer);
StatusCode wyqiUndistortRadial_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer);
StatusCode wyqiUndistortRadial_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer);
StatusCode wyqiUndistortRadial_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer);

/* --- undistortion maps: the distorted-image position of every destination pixel --- */
/* Radial factor 1 + k1 r^2 + k2 r^4 and the tangential terms p1, p2; with p1 and p2 both zero the radial-only
 * grouping runs (its last bits can differ from the full model's). Every value is written, positions outside
 * the image included; single precision under the caller's rounding mode. pBuffer may be null and changes no
 * value. fx or fy equal to zero (-0.0 too) is ErrBadArgument. */
StatusCode wyqiCreateMapCameraUndistort_32f_C1R(Wyq32f* pxMap, int32_t xStep, Wyq32f* pyMap, int32_t yStep, Size2D roiSize,
    Wyq32f fx, Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq32f p1, Wyq32f p2, Wyq8u* pBuffer);

/* --- line sampling: the pixels of the Bresenham line from pt1 to pt2, both ends included --- */
/* The caller provides room for max(|dx|, |dy|) + 1 pixels. A minor step happens only when the error term
 * goes strictly negative, so a line and its reverse can visit different pixels at exact ties. */
StatusCode wyqiSampleLine_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, Wyq8u* pDst, Point2D pt1, Point2D pt2);
StatusCode wyqiSampleLine_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, Wyq8u* pDst, Point2D pt1, Point2D pt2);
StatusCode wyqiSampleLine_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, Wyq16u* pDst, Point2D pt1, Point2D pt2);
StatusCode wyqiSampleLine_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, Wyq16u* pDst, Point2D pt1, Point2D pt2);
StatusCode wyqiSampleLine_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f* pDst, Point2D pt1, Point2D pt2);
StatusCode wyqiSampleLine_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, Wyq32f* pDst, Point2D pt1, Point2D pt2);

/* --- Gaussian-mixture background model: per pixel up to maxNGauss colour Gaussians, a foreground mask per
 * frame (0 background, 255 foreground, shadowValue for shadows) and the background image ---
 * The state lies in the caller's block from its first 32-byte boundary: this 96-byte header, then the row
 * buffer, the means, the (weight, variance) pairs and the per-pixel counts. The update runs in single
 * precision under round-to-nearest whatever the caller's mode (restored on return); renormalising eight or
 * more weights uses the processor's reciprocal estimate, whose last bits may differ by processor maker.
 * A call region wider or taller than the initialisation's is ErrSize; historyLength 0 (Init, and a model
 * passed with a frame) and componentCount 0 or above maxNGauss (a model with a frame) are ErrBadArgument.
 * A state size beyond int32 is ErrSizeOverflow. */
typedef struct FGMMModel {
    int32_t historyLength;
    int32_t componentCount;
    Wyq32f initialVariance;
    Wyq32f minVariance;
    Wyq32f maxVariance;
    Wyq32f backgroundThreshold;
    Wyq32f backgroundWeight;
    Wyq32f matchThreshold;
    Wyq32f complexityPrior;
    Wyq8u shadowValue;
    Wyq8u shadowDetect;
    Wyq32f shadowRatio;
} FGMMModel;
typedef struct FGMMState {
    uint32_t frameCount;
    Wyq32f* rowBuffer;
    Wyq32f* means;
    Wyq32f* weightsVariances;
    Wyq8u* usedCounts;
    int32_t historyLength;
    Wyq32f initialVariance;
    Wyq32f minVariance;
    Wyq32f maxVariance;
    Wyq32f backgroundThreshold;
    Wyq32f backgroundWeight;
    Wyq32f matchThreshold;
    Wyq32f complexityPrior;
    int32_t componentCount;
    Wyq8u shadowValue;
    Wyq8u shadowDetect;
    Wyq32f shadowRatio;
    int32_t maxNGauss;
    int32_t roiWidth;  /* the initialisation's region */
    int32_t roiHeight;
} FGMMState;
StatusCode wyqiFGMMGetBufferSize_8u_C3R(Size2D roiSize, int32_t maxNGauss, int32_t* pStateSize);
StatusCode wyqiFGMMInit_8u_C3R(Size2D roiSize, int32_t maxNGauss, const FGMMModel* pModel, FGMMState* pState);
StatusCode wyqiFGMMForeground_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    FGMMState* pState, const FGMMModel* pModel, Wyq64f learningRate);
StatusCode wyqiFGMMBackground_8u_C3R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize, FGMMState* pState);

#ifdef __cplusplus
}
#endif
#endif
