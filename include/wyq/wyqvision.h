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

#ifdef __cplusplus
}
#endif
#endif
