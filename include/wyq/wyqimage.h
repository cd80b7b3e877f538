/* Image processing: the functions of the wyqimage libraries. */
#ifndef WYQ_WYQIMAGE_H
#define WYQ_WYQIMAGE_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqiGetLibVersion(void);

/* --- image allocation --- */

/* Image buffers: the row step (written through step) is width x pixel size rounded up to a multiple of 64
 * bytes, and the block holds step x height bytes from the core allocator; rows are as aligned as the
 * block (64 bytes). Null with the step slot untouched for a null step pointer; null with step 0 for a width
 * or height below 1 or a row longer than the size type's maximum; null with the step written when
 * step x height exceeds that maximum (a step of 2^31, from a row within 63 bytes of the 32-bit limit, is
 * written as -2^31) or the allocator fails. _L forms take pointer-width sizes. Release with wyqiFree. */
Wyq8u* wyqiMalloc_8u_C1(int32_t width, int32_t height, int32_t* step);
Wyq8u* wyqiMalloc_8u_C2(int32_t width, int32_t height, int32_t* step);
Wyq8u* wyqiMalloc_8u_C3(int32_t width, int32_t height, int32_t* step);
Wyq8u* wyqiMalloc_8u_C4(int32_t width, int32_t height, int32_t* step);
Wyq8u* wyqiMalloc_8u_AC4(int32_t width, int32_t height, int32_t* step);
Wyq16u* wyqiMalloc_16u_C1(int32_t width, int32_t height, int32_t* step);
Wyq16u* wyqiMalloc_16u_C2(int32_t width, int32_t height, int32_t* step);
Wyq16u* wyqiMalloc_16u_C3(int32_t width, int32_t height, int32_t* step);
Wyq16u* wyqiMalloc_16u_C4(int32_t width, int32_t height, int32_t* step);
Wyq16u* wyqiMalloc_16u_AC4(int32_t width, int32_t height, int32_t* step);
Wyq16s* wyqiMalloc_16s_C1(int32_t width, int32_t height, int32_t* step);
Wyq16s* wyqiMalloc_16s_C2(int32_t width, int32_t height, int32_t* step);
Wyq16s* wyqiMalloc_16s_C3(int32_t width, int32_t height, int32_t* step);
Wyq16s* wyqiMalloc_16s_C4(int32_t width, int32_t height, int32_t* step);
Wyq16s* wyqiMalloc_16s_AC4(int32_t width, int32_t height, int32_t* step);
Wyq32s* wyqiMalloc_32s_C1(int32_t width, int32_t height, int32_t* step);
Wyq32s* wyqiMalloc_32s_C2(int32_t width, int32_t height, int32_t* step);
Wyq32s* wyqiMalloc_32s_C3(int32_t width, int32_t height, int32_t* step);
Wyq32s* wyqiMalloc_32s_C4(int32_t width, int32_t height, int32_t* step);
Wyq32s* wyqiMalloc_32s_AC4(int32_t width, int32_t height, int32_t* step);
Wyq32f* wyqiMalloc_32f_C1(int32_t width, int32_t height, int32_t* step);
Wyq32f* wyqiMalloc_32f_C2(int32_t width, int32_t height, int32_t* step);
Wyq32f* wyqiMalloc_32f_C3(int32_t width, int32_t height, int32_t* step);
Wyq32f* wyqiMalloc_32f_C4(int32_t width, int32_t height, int32_t* step);
Wyq32f* wyqiMalloc_32f_AC4(int32_t width, int32_t height, int32_t* step);
Wyq32sc* wyqiMalloc_32sc_C1(int32_t width, int32_t height, int32_t* step);
Wyq32sc* wyqiMalloc_32sc_C2(int32_t width, int32_t height, int32_t* step);
Wyq32sc* wyqiMalloc_32sc_C3(int32_t width, int32_t height, int32_t* step);
Wyq32sc* wyqiMalloc_32sc_C4(int32_t width, int32_t height, int32_t* step);
Wyq32sc* wyqiMalloc_32sc_AC4(int32_t width, int32_t height, int32_t* step);
Wyq32fc* wyqiMalloc_32fc_C1(int32_t width, int32_t height, int32_t* step);
Wyq32fc* wyqiMalloc_32fc_C2(int32_t width, int32_t height, int32_t* step);
Wyq32fc* wyqiMalloc_32fc_C3(int32_t width, int32_t height, int32_t* step);
Wyq32fc* wyqiMalloc_32fc_C4(int32_t width, int32_t height, int32_t* step);
Wyq32fc* wyqiMalloc_32fc_AC4(int32_t width, int32_t height, int32_t* step);
Wyq8u* wyqiMalloc_8u_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq8u* wyqiMalloc_8u_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq8u* wyqiMalloc_8u_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq8u* wyqiMalloc_8u_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq8u* wyqiMalloc_8u_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16u* wyqiMalloc_16u_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16u* wyqiMalloc_16u_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16u* wyqiMalloc_16u_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16u* wyqiMalloc_16u_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16u* wyqiMalloc_16u_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16s* wyqiMalloc_16s_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16s* wyqiMalloc_16s_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16s* wyqiMalloc_16s_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16s* wyqiMalloc_16s_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq16s* wyqiMalloc_16s_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32s* wyqiMalloc_32s_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32s* wyqiMalloc_32s_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32s* wyqiMalloc_32s_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32s* wyqiMalloc_32s_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32s* wyqiMalloc_32s_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32f* wyqiMalloc_32f_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32f* wyqiMalloc_32f_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32f* wyqiMalloc_32f_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32f* wyqiMalloc_32f_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32f* wyqiMalloc_32f_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32sc* wyqiMalloc_32sc_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32sc* wyqiMalloc_32sc_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32sc* wyqiMalloc_32sc_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32sc* wyqiMalloc_32sc_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32sc* wyqiMalloc_32sc_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32fc* wyqiMalloc_32fc_C1_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32fc* wyqiMalloc_32fc_C2_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32fc* wyqiMalloc_32fc_C3_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32fc* wyqiMalloc_32fc_C4_L(intptr_t width, intptr_t height, intptr_t* step);
Wyq32fc* wyqiMalloc_32fc_AC4_L(intptr_t width, intptr_t height, intptr_t* step);
/* Releases a block of any wyqiMalloc function; null is passed to the core allocator. */
void wyqiFree(void* ptr);

/* --- copy, set, constant borders, bit planes, channel duplication --- */

/* Copies of a region of interest between images of one element type. Pointers address the first pixel of the
 * region (the chosen channel in the C1C3R, C1C4R, C3C1R, C4C1R and channel-of-interest CR forms); steps are
 * byte distances between rows, used unchanged (zero and negative ones too). Values move as bit patterns.
 * AC4 forms never write channel 3 of the destination; masked (M) forms copy the pixels whose mask byte is
 * not zero. -8 for a null pointer, then -6 for a width or height below 1; nothing is written then. */
StatusCode wyqiCopy_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_AC4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_AC4C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_AC4C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_AC4C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_AC4C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_AC4C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C3AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C3AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C3AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C3AC4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C3AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C1C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C1C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C1C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C1C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C1C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C1C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C1C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C1C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C1C4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C1C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C3C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C3C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C3C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C3C1R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C3C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C4C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C4C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C4C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C4C1R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C4C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C3CR(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C3CR(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C3CR(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C3CR(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C3CR(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C4CR(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C4CR(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C4CR(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C4CR(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C4CR(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C1MR(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16s_C1MR(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16u_C1MR(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32s_C1MR(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32f_C1MR(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_8u_C3MR(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16s_C3MR(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16u_C3MR(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32s_C3MR(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32f_C3MR(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_8u_C4MR(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16s_C4MR(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16u_C4MR(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32s_C4MR(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32f_C4MR(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_8u_AC4MR(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16s_AC4MR(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_16u_AC4MR(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32s_AC4MR(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
StatusCode wyqiCopy_32f_AC4MR(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize,
    const Wyq8u* mask, int32_t maskStep);
/* Platform-width sizes and steps; rows are copied one by one. */
StatusCode wyqiCopy_8u_C1R_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16s_C1R_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16u_C1R_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32s_C1R_L(const Wyq32s* src, intptr_t srcStep, Wyq32s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_8u_C3R_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16s_C3R_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16u_C3R_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32s_C3R_L(const Wyq32s* src, intptr_t srcStep, Wyq32s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_8u_C4R_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16s_C4R_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16u_C4R_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32s_C4R_L(const Wyq32s* src, intptr_t srcStep, Wyq32s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_8u_AC4R_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16s_AC4R_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_16u_AC4R_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32s_AC4R_L(const Wyq32s* src, intptr_t srcStep, Wyq32s* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiCopy_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
/* Interleaved pixels to planes and back; all planes share one step. -8 also for a null plane pointer. */
StatusCode wyqiCopy_8u_C3P3R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_C4P4R(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_P3C3R(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_8u_P4C4R(const Wyq8u* const src[4], int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C3P3R(const Wyq16s* src, int32_t srcStep, Wyq16s* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_C4P4R(const Wyq16s* src, int32_t srcStep, Wyq16s* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_P3C3R(const Wyq16s* const src[3], int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16s_P4C4R(const Wyq16s* const src[4], int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C3P3R(const Wyq16u* src, int32_t srcStep, Wyq16u* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_C4P4R(const Wyq16u* src, int32_t srcStep, Wyq16u* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_P3C3R(const Wyq16u* const src[3], int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_16u_P4C4R(const Wyq16u* const src[4], int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C3P3R(const Wyq32s* src, int32_t srcStep, Wyq32s* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_C4P4R(const Wyq32s* src, int32_t srcStep, Wyq32s* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_P3C3R(const Wyq32s* const src[3], int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32s_P4C4R(const Wyq32s* const src[4], int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C3P3R(const Wyq32f* src, int32_t srcStep, Wyq32f* const dst[3], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_C4P4R(const Wyq32f* src, int32_t srcStep, Wyq32f* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_P3C3R(const Wyq32f* const src[3], int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiCopy_32f_P4C4R(const Wyq32f* const src[4], int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
/* Bit 0 of flags asks for cache-bypassing stores; the other bits are ignored. */
StatusCode wyqiCopyManaged_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize,
    int32_t flags);
/* Fills of a region of interest: the whole pixel (C1R, C3R, C4R), channels 0 to 2 (AC4R), one channel of
 * interest (CR, dst at the channel), or the pixels whose mask byte is not zero (M). Values are written as
 * bit patterns. -8 for a null dst, value array or mask, then -6 for a width or height below 1. */
StatusCode wyqiSet_8u_C1R(Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_8u_C3R(const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_8u_C4R(const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_8u_AC4R(const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_8u_C3CR(Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_8u_C4CR(Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_8u_C1MR(Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_8u_C3MR(const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_8u_C4MR(const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_8u_AC4MR(const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16s_C1R(Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16s_C3R(const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16s_C4R(const Wyq16s value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16s_AC4R(const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16s_C3CR(Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16s_C4CR(Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16s_C1MR(Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16s_C3MR(const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16s_C4MR(const Wyq16s value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16s_AC4MR(const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16u_C1R(Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16u_C3R(const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16u_C4R(const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16u_AC4R(const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16u_C3CR(Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16u_C4CR(Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_16u_C1MR(Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16u_C3MR(const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16u_C4MR(const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_16u_AC4MR(const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32s_C1R(Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32s_C3R(const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32s_C4R(const Wyq32s value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32s_AC4R(const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32s_C3CR(Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32s_C4CR(Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32s_C1MR(Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32s_C3MR(const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32s_C4MR(const Wyq32s value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32s_AC4MR(const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32f_C1R(Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32f_C3R(const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32f_C4R(const Wyq32f value[4], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32f_AC4R(const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32f_C3CR(Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32f_C4CR(Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSet_32f_C1MR(Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32f_C3MR(const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32f_C4MR(const Wyq32f value[4], Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
StatusCode wyqiSet_32f_AC4MR(const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq8u* mask,
    int32_t maskStep);
/* The source region placed at row topBorderHeight and column leftBorderWidth of a dstRoiSize destination,
 * every other destination pixel set to the value (C3: 3 values, C4: 4, AC4: 3; AC4 never writes channel 3).
 * The IR_L forms fill only the border around a region that already lies in the larger image, which starts
 * topBorderHeight rows above and leftBorderWidth pixels left of srcDst. Checks: -8 for a null image pointer
 * (IR_L: or value array), -16 for a step below 1, -6 for a size below 1, a negative border or a region that
 * does not fit, then (R, R_L) -8 for a null value array. */
StatusCode wyqiCopyConstBorder_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, Wyq8u value);
StatusCode wyqiCopyConstBorder_8u_C1R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq8u value);
StatusCode wyqiCopyConstBorder_8u_C1IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq8u value);
StatusCode wyqiCopyConstBorder_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq8u value[3]);
StatusCode wyqiCopyConstBorder_8u_C3R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq8u value[3]);
StatusCode wyqiCopyConstBorder_8u_C3IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq8u value[3]);
StatusCode wyqiCopyConstBorder_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq8u value[4]);
StatusCode wyqiCopyConstBorder_8u_C4R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq8u value[4]);
StatusCode wyqiCopyConstBorder_8u_C4IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq8u value[4]);
StatusCode wyqiCopyConstBorder_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq8u value[3]);
StatusCode wyqiCopyConstBorder_8u_AC4R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq8u value[3]);
StatusCode wyqiCopyConstBorder_8u_AC4IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq8u value[3]);
StatusCode wyqiCopyConstBorder_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, Wyq16s value);
StatusCode wyqiCopyConstBorder_16s_C1R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq16s value);
StatusCode wyqiCopyConstBorder_16s_C1IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq16s value);
StatusCode wyqiCopyConstBorder_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq16s value[3]);
StatusCode wyqiCopyConstBorder_16s_C3R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16s value[3]);
StatusCode wyqiCopyConstBorder_16s_C3IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16s value[3]);
StatusCode wyqiCopyConstBorder_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq16s value[4]);
StatusCode wyqiCopyConstBorder_16s_C4R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16s value[4]);
StatusCode wyqiCopyConstBorder_16s_C4IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16s value[4]);
StatusCode wyqiCopyConstBorder_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq16s value[3]);
StatusCode wyqiCopyConstBorder_16s_AC4R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16s value[3]);
StatusCode wyqiCopyConstBorder_16s_AC4IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16s value[3]);
StatusCode wyqiCopyConstBorder_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, Wyq16u value);
StatusCode wyqiCopyConstBorder_16u_C1R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq16u value);
StatusCode wyqiCopyConstBorder_16u_C1IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq16u value);
StatusCode wyqiCopyConstBorder_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq16u value[3]);
StatusCode wyqiCopyConstBorder_16u_C3R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16u value[3]);
StatusCode wyqiCopyConstBorder_16u_C3IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16u value[3]);
StatusCode wyqiCopyConstBorder_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq16u value[4]);
StatusCode wyqiCopyConstBorder_16u_C4R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16u value[4]);
StatusCode wyqiCopyConstBorder_16u_C4IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16u value[4]);
StatusCode wyqiCopyConstBorder_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq16u value[3]);
StatusCode wyqiCopyConstBorder_16u_AC4R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16u value[3]);
StatusCode wyqiCopyConstBorder_16u_AC4IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq16u value[3]);
StatusCode wyqiCopyConstBorder_32s_C1R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, Wyq32s value);
StatusCode wyqiCopyConstBorder_32s_C1R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq32s value);
StatusCode wyqiCopyConstBorder_32s_C1IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq32s value);
StatusCode wyqiCopyConstBorder_32s_C3R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq32s value[3]);
StatusCode wyqiCopyConstBorder_32s_C3R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32s value[3]);
StatusCode wyqiCopyConstBorder_32s_C3IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32s value[3]);
StatusCode wyqiCopyConstBorder_32s_C4R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq32s value[4]);
StatusCode wyqiCopyConstBorder_32s_C4R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32s value[4]);
StatusCode wyqiCopyConstBorder_32s_C4IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32s value[4]);
StatusCode wyqiCopyConstBorder_32s_AC4R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq32s value[3]);
StatusCode wyqiCopyConstBorder_32s_AC4R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32s value[3]);
StatusCode wyqiCopyConstBorder_32s_AC4IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32s value[3]);
StatusCode wyqiCopyConstBorder_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, Wyq32f value);
StatusCode wyqiCopyConstBorder_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq32f value);
StatusCode wyqiCopyConstBorder_32f_C1IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, Wyq32f value);
StatusCode wyqiCopyConstBorder_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq32f value[3]);
StatusCode wyqiCopyConstBorder_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32f value[3]);
StatusCode wyqiCopyConstBorder_32f_C3IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32f value[3]);
StatusCode wyqiCopyConstBorder_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq32f value[4]);
StatusCode wyqiCopyConstBorder_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32f value[4]);
StatusCode wyqiCopyConstBorder_32f_C4IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32f value[4]);
StatusCode wyqiCopyConstBorder_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth, const Wyq32f value[3]);
StatusCode wyqiCopyConstBorder_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32f value[3]);
StatusCode wyqiCopyConstBorder_32f_AC4IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth, const Wyq32f value[3]);
/* One-bit images (eight pixels a byte, least significant bit first, the first pixel at bit offset mod 8 of
 * each row's first byte) to gray levels and back; bits of the packed image outside the region keep their
 * values. Gray to bit sets a bit where the pixel is greater than the threshold (NaN gives 0). Checks: -8
 * null pointer, -6 size below 1, -16 step below 1, -6 negative bit offset. */
StatusCode wyqiBinToGray_1u8u_C1R(const Wyq8u* src, int32_t srcStep, int32_t srcBitOffset, Wyq8u* dst,
    int32_t dstStep, Size2D roiSize, Wyq8u loVal, Wyq8u hiVal);
StatusCode wyqiBinToGray_1u16s_C1R(const Wyq8u* src, int32_t srcStep, int32_t srcBitOffset, Wyq16s* dst,
    int32_t dstStep, Size2D roiSize, Wyq16s loVal, Wyq16s hiVal);
StatusCode wyqiBinToGray_1u16u_C1R(const Wyq8u* src, int32_t srcStep, int32_t srcBitOffset, Wyq16u* dst,
    int32_t dstStep, Size2D roiSize, Wyq16u loVal, Wyq16u hiVal);
StatusCode wyqiBinToGray_1u32f_C1R(const Wyq8u* src, int32_t srcStep, int32_t srcBitOffset, Wyq32f* dst,
    int32_t dstStep, Size2D roiSize, Wyq32f loVal, Wyq32f hiVal);
StatusCode wyqiGrayToBin_8u1u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, Wyq8u threshold);
StatusCode wyqiGrayToBin_16s1u_C1R(const Wyq16s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, Wyq16s threshold);
StatusCode wyqiGrayToBin_16u1u_C1R(const Wyq16u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, Wyq16u threshold);
StatusCode wyqiGrayToBin_32f1u_C1R(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    int32_t dstBitOffset, Size2D roiSize, Wyq32f threshold);
/* Every channel of each destination pixel set to the source byte. */
StatusCode wyqiDup_8u_C1C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDup_8u_C1C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);

/* --- depth conversions --- */

/* Widening (exact, 32s and 32u to 32f under the caller's rounding field) and saturating narrowing; AC4R
   converts channels 0 to 2 and leaves channel 3 of the destination as it was. */
StatusCode wyqiConvert_8u16s_C1R(const Wyq8u* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16s_C3R(const Wyq8u* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16s_C4R(const Wyq8u* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16s_AC4R(const Wyq8u* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16u_C1R(const Wyq8u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16u_C3R(const Wyq8u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16u_C4R(const Wyq8u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u16u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32s_C1R(const Wyq8u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32s_C3R(const Wyq8u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32s_C4R(const Wyq8u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32s_AC4R(const Wyq8u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32f_C1R(const Wyq8u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32f_C3R(const Wyq8u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32f_C4R(const Wyq8u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8u32f_AC4R(const Wyq8u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s16s_C1R(const Wyq8s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32s_C1R(const Wyq8s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32s_C3R(const Wyq8s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32s_C4R(const Wyq8s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32s_AC4R(const Wyq8s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32f_C1R(const Wyq8s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32f_C3R(const Wyq8s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32f_C4R(const Wyq8s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32f_AC4R(const Wyq8s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s64f_C1R(const Wyq8s* src, int32_t srcStep, Wyq64f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32s_C1R(const Wyq16s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32s_C3R(const Wyq16s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32s_C4R(const Wyq16s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32s_C1R(const Wyq16u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32s_C3R(const Wyq16u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32s_C4R(const Wyq16u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32s_AC4R(const Wyq16u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32u_C1R(const Wyq16u* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32f_C1R(const Wyq16s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32f_C3R(const Wyq16s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32f_C4R(const Wyq16s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32f_AC4R(const Wyq16s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32f_C1R(const Wyq16u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32f_C3R(const Wyq16u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32f_C4R(const Wyq16u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u32f_AC4R(const Wyq16u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s8u_C1R(const Wyq16s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s8u_C3R(const Wyq16s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s8u_C4R(const Wyq16s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s8u_AC4R(const Wyq16s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u8u_C1R(const Wyq16u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u8u_C3R(const Wyq16u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u8u_C4R(const Wyq16u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16u8u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8s_C1R(const Wyq32s* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8s_C3R(const Wyq32s* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8s_C4R(const Wyq32s* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8s_AC4R(const Wyq32s* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8u_C1R(const Wyq32s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8u_C3R(const Wyq32s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8u_C4R(const Wyq32s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s8u_AC4R(const Wyq32s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s32f_C1R(const Wyq32s* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32u32f_C1R(const Wyq32u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep,
    Size2D roiSize);
/* Single precision to 8- and 16-bit integers: roundMode 0 toward zero, 1 to nearest (ties to even), any
   other value half away from zero; saturated, NaN to the range maximum. */
StatusCode wyqiConvert_32f8u_C1R(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8u_C3R(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8u_C4R(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8u_AC4R(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8s_C1R(const Wyq32f* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8s_C3R(const Wyq32f* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8s_C4R(const Wyq32f* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f8s_AC4R(const Wyq32f* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16u_C1R(const Wyq32f* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16u_C3R(const Wyq32f* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16u_C4R(const Wyq32f* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16u_AC4R(const Wyq32f* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16s_C1R(const Wyq32f* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16s_C3R(const Wyq32f* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16s_C4R(const Wyq32f* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
StatusCode wyqiConvert_32f16s_AC4R(const Wyq32f* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode);
/* One channel, x * 2^-scaleFactor rounded by roundMode and saturated to the destination range. */
StatusCode wyqiConvert_8u8s_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_16u8s_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_16u16s_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_16s8s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32s16s_C1RSfs(const Wyq32s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32s16u_C1RSfs(const Wyq32s* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32u16s_C1RSfs(const Wyq32u* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32u16u_C1RSfs(const Wyq32u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32u32s_C1RSfs(const Wyq32u* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32u8s_C1RSfs(const Wyq32u* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32u8u_C1RSfs(const Wyq32u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f8u_C1RSfs(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f8s_C1RSfs(const Wyq32f* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f16u_C1RSfs(const Wyq32f* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f16s_C1RSfs(const Wyq32f* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f32s_C1RSfs(const Wyq32f* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_64f8u_C1RSfs(const Wyq64f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_64f8s_C1RSfs(const Wyq64f* src, int32_t srcStep, Wyq8s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_64f16u_C1RSfs(const Wyq64f* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_64f16s_C1RSfs(const Wyq64f* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f32u_C1RSfs(const Wyq32f* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep,
    Size2D roiSize, RoundMode roundMode, int32_t scaleFactor);
StatusCode wyqiConvert_32f32u_C1IRSfs(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode roundMode,
    int32_t scaleFactor);
/* Signed to unsigned: negative values become 0. */
StatusCode wyqiConvert_8s8u_C1Rs(const Wyq8s* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s16u_C1Rs(const Wyq8s* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_8s32u_C1Rs(const Wyq8s* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s16u_C1Rs(const Wyq16s* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_16s32u_C1Rs(const Wyq16s* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiConvert_32s32u_C1Rs(const Wyq32s* src, int32_t srcStep, Wyq32u* dst, int32_t dstStep,
    Size2D roiSize);
/* ---- transpose, mirror, border extensions by wrap, mirror and replication, channel swap ---- */
/* Mirror axes (the flip argument of wyqiMirror_*). */
typedef enum { FlipTopBottom = 0, FlipLeftRight = 1, FlipBoth = 2, FlipMainDiagonal = 3, FlipAntiDiagonal = 4 } FlipCode;
/* Transpose: destination pixel (column r, row c) takes source pixel (column c, row r); the destination is
 * H pixels by W rows. In place: square regions. Checks: -8 null pointer, -6 size below 1 (or not square in
 * place); steps are not checked (zero and negative accepted). */
StatusCode wyqiTranspose_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32s_C1IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32s_C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32s_C3IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32s_C4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32s_C4IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D srcRoiSize);
StatusCode wyqiTranspose_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize);
/* Mirror about the horizontal axis, the vertical axis, both, or (copying C1 only) a diagonal. AC4 moves
 * channels 0 to 2 only. Checks: -8, -6, -22 mirror axis; diagonals also -16 step, -14 overlapping regions. */
StatusCode wyqiMirror_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_C1IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_C3IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_C4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_C4IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_AC4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32s_AC4IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, FlipCode flip);
StatusCode wyqiMirror_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, FlipCode flip);
/* Border copies: the source region at row topBorderHeight, column leftBorderWidth of the destination image;
 * the border continues it periodically (wrap), reflects it without repeating the edge pixel (mirror) or
 * repeats its edge pixels (replicate; AC4 never writes channel 3). In-place forms take the region inside
 * the image and write only the border. Checks: -8 null pointer, -16 step below 1, -6 sizes. */
StatusCode wyqiCopyWrapBorder_32s_C1R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32s_C1IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32s_C1R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32s_C1IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyWrapBorder_32f_C1IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C1R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C1IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C3R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C3IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C4R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_8u_C4IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C1R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C1IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C3R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C3IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C4R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16u_C4IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C1R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C1IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C3R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C3IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C4R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_16s_C4IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C1R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C1IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C1R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C1IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C3R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C3IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C3R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C3IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C4R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C4IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C4R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32s_C4IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C1IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C3IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyMirrorBorder_32f_C4IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C1R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C1IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C3R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C3IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C4R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_C4IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D srcRoiSize, Wyq8u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_AC4R_L(const Wyq8u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq8u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_8u_AC4IR_L(Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C1R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C1IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C3R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C3IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C4R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_C4IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D srcRoiSize, Wyq16u* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_AC4R_L(const Wyq16u* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16u* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16u_AC4IR_L(Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C1R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C1IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C3R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C3IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C4R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_C4IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D srcRoiSize, Wyq16s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_AC4R_L(const Wyq16s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq16s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_16s_AC4IR_L(Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C1R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C1IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C1R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C1IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C3R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C3IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C3R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C3IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C4R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C4IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C4R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_C4IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_AC4R(const Wyq32s* src, int32_t srcStep, Size2D srcRoiSize, Wyq32s* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_AC4IR(Wyq32s* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_AC4R_L(const Wyq32s* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32s* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32s_AC4IR_L(Wyq32s* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C1IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C3IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_C4IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D srcRoiSize, Wyq32f* dst,
    int32_t dstStep, Size2D dstRoiSize, int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D srcRoiSize, Size2D dstRoiSize,
    int32_t topBorderHeight, int32_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq32f* dst,
    intptr_t dstStep, Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
StatusCode wyqiCopyReplicateBorder_32f_AC4IR_L(Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L srcRoiSize,
    Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth);
/* Channel swap: destination channel i takes source channel dstOrder[i]; C3C4R writes val where an entry is 3
 * and keeps the channel where it is above 3. Checks: -8, -6, -16 zero step, -60 channel order. */
StatusCode wyqiSwapChannels_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_8u_C4C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_8u_C3C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const int32_t dstOrder[4], Wyq8u val);
StatusCode wyqiSwapChannels_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16u_C4C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16u_C3C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const int32_t dstOrder[4], Wyq16u val);
StatusCode wyqiSwapChannels_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16s_C4C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_16s_C3C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const int32_t dstOrder[4], Wyq16s val);
StatusCode wyqiSwapChannels_32s_C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32s_C4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32s_AC4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32s_C4C3R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32s_C3C4R(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep, Size2D roiSize, const int32_t dstOrder[4], Wyq32s val);
StatusCode wyqiSwapChannels_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32f_C4C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_32f_C3C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const int32_t dstOrder[4], Wyq32f val);
StatusCode wyqiSwapChannels_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const int32_t* dstOrder);
StatusCode wyqiSwapChannels_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const int32_t* dstOrder);

/* --- arithmetic: addition, subtraction and multiplication of images and constants --- */
/* Two images: Add stores src1 + src2, Sub src2 - src1, Mul src1 * src2; in place srcDst op src. The 8u and 16s
   forms store the exact result x 2^-scaleFactor rounded to nearest (ties to even) and saturated. AC4 keeps
   the destination's channel 3. Constant forms: AddC src + value, SubC src - value, MulC src * value, one
   value per channel for C3, AC4 (three) and C4 (four). The _L forms take platform-width steps and sizes. */
StatusCode wyqiAdd_8u_C1RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C1IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C3RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C3IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_AC4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_AC4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C1RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C1IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C3RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C3IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_AC4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_AC4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_C3IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_C4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAdd_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSub_8u_C1RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C1IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C3RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C3IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_AC4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_AC4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C1RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C1IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C3RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C3IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_AC4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_AC4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSub_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSub_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSub_32f_C3IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSub_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSub_32f_C4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSub_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSub_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMul_8u_C1RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C1IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C3RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C3IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_AC4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_AC4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C1RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C1IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C3RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C3IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_AC4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_AC4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMul_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMul_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMul_32f_C3IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMul_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMul_32f_C4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMul_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMul_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddC_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C1IRSfs(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C3IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C4IRSfs(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_AC4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_AC4IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C1IRSfs(Wyq16s value, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C3IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C4IRSfs(const Wyq16s value[4], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_AC4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_AC4IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_C1IR(Wyq32f value, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_C3IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[4], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_C4IR(const Wyq32f value[4], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_AC4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAddC_32f_AC4IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSubC_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C1IRSfs(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C3IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C4IRSfs(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_AC4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_AC4IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C1IRSfs(Wyq16s value, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C3IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C4IRSfs(const Wyq16s value[4], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_AC4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_AC4IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_C1IR(Wyq32f value, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_C3IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[4], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_C4IR(const Wyq32f value[4], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_AC4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSubC_32f_AC4IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulC_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C1IRSfs(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C3IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C4IRSfs(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_AC4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_AC4IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C1IRSfs(Wyq16s value, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C3IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C4IRSfs(const Wyq16s value[4], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_AC4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_AC4IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_C1IR(Wyq32f value, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_C3IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[4], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_C4IR(const Wyq32f value[4], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_AC4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulC_32f_AC4IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAdd_8u_C1RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C1IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C3RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C3IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_C4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_AC4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_8u_AC4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C1RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C1IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C3RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C3IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_C4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_AC4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16s_AC4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_32f_C1R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_C1IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_C3R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_C3IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_C4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_C4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_AC4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAdd_32f_AC4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSub_8u_C1RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C1IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C3RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C3IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_C4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_AC4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_8u_AC4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C1RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C1IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C3RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C3IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_C4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_AC4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16s_AC4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_32f_C1R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_C1IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_C3R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_C3IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_C4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_C4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_AC4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSub_32f_AC4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMul_8u_C1RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C1IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C3RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C3IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_C4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_AC4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_8u_AC4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C1RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C1IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C3RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C3IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_C4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_AC4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16s_AC4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_32f_C1R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_C1IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_C3R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_C3IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_C4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_C4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_AC4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMul_32f_AC4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAddC_8u_C1RSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u value, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C1IRSfs_L(Wyq8u value, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C3RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C3IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[4], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_C4IRSfs_L(const Wyq8u value[4], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_AC4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_8u_AC4IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C1RSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s value, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C1IRSfs_L(Wyq16s value, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C3RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C3IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[4], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_C4IRSfs_L(const Wyq16s value[4], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_AC4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16s_AC4IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f value, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_C1IR_L(Wyq32f value, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_C3IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[4], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_C4IR_L(const Wyq32f value[4], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiAddC_32f_AC4IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSubC_8u_C1RSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u value, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C1IRSfs_L(Wyq8u value, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C3RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C3IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[4], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_C4IRSfs_L(const Wyq8u value[4], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_AC4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_8u_AC4IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C1RSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s value, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C1IRSfs_L(Wyq16s value, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C3RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C3IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[4], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_C4IRSfs_L(const Wyq16s value[4], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_AC4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16s_AC4IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f value, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_C1IR_L(Wyq32f value, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_C3IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[4], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_C4IR_L(const Wyq32f value[4], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiSubC_32f_AC4IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMulC_8u_C1RSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u value, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C1IRSfs_L(Wyq8u value, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C3RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C3IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[4], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_C4IRSfs_L(const Wyq8u value[4], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_AC4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_8u_AC4IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C1RSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s value, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C1IRSfs_L(Wyq16s value, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C3RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C3IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[4], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_C4IRSfs_L(const Wyq16s value[4], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_AC4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16s_AC4IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f value, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_C1IR_L(Wyq32f value, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_C3IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[4], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_C4IR_L(const Wyq32f value[4], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiMulC_32f_AC4IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);

/* --- arithmetic: unsigned 16-bit addition, subtraction and multiplication --- */
/* As the 8u and 16s forms: the exact result (sum, difference saturated at 0, 32-bit product) x 2^-scaleFactor
   rounded to nearest (ties to even) and saturated to 0..65535. */
StatusCode wyqiAdd_16u_C1RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C1IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C3RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C3IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_AC4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_AC4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C1IRSfs(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C3IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C4IRSfs(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_AC4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_AC4IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C1RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C1IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C3RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C3IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_AC4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_AC4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C1IRSfs(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C3IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C4IRSfs(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_AC4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_AC4IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C1RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C1IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C3RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C3IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_AC4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_AC4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C1IRSfs(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C3IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C4IRSfs(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_AC4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_AC4IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C1RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C1IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C3RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C3IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_C4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_AC4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAdd_16u_AC4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C1RSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u value, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C1IRSfs_L(Wyq16u value, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C3RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C3IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[4], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_C4IRSfs_L(const Wyq16u value[4], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_AC4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiAddC_16u_AC4IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C1RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C1IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C3RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C3IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_C4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_AC4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSub_16u_AC4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C1RSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u value, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C1IRSfs_L(Wyq16u value, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C3RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C3IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[4], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_C4IRSfs_L(const Wyq16u value[4], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_AC4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiSubC_16u_AC4IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C1RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C1IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C3RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C3IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_C4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_AC4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMul_16u_AC4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C1RSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u value, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C1IRSfs_L(Wyq16u value, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C3RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C3IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[4], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_C4IRSfs_L(const Wyq16u value[4], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_AC4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiMulC_16u_AC4IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);

/* --- arithmetic: division of images and by constants --- */
/* Div stores src2 / src1 (in place srcDst / src), DivC src / value. Integer types: the exact quotient x
   2^-scaleFactor rounded to nearest (ties to even) and saturated; a zero divisor stores the type's maximum for a
   positive dividend (16s: -32768 for a negative one), 0 for 0 / 0, and the call returns WarnDivByZero. 32f: the
   IEEE quotient; a zero divisor stores the IEEE infinity, 0x7FBFFFFF for 0 / 0 and NaN / 0;
   DivC_32f multiplies by the correctly rounded reciprocal of each constant. A zero constant is
   ErrDivByZeroConst. The 8u, 16s and 32f forms reject steps below 1 (ErrStep). */
StatusCode wyqiDiv_8u_C1RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C1IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C3RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C3IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_AC4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_AC4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C1IRSfs(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C3IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C4IRSfs(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_AC4RSfs(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_AC4IRSfs(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C1RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C1IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C3RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C3IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_AC4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_AC4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C1IRSfs(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C3IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C4IRSfs(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_AC4RSfs(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_AC4IRSfs(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C1RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C1IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C3RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C3IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_AC4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_AC4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C1IRSfs(Wyq16s value, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C3IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C4IRSfs(const Wyq16s value[4], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_AC4RSfs(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_AC4IRSfs(const Wyq16s value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_C3IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_C4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDiv_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f value, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_C1IR(Wyq32f value, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_C3IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[4], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_C4IR(const Wyq32f value[4], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_AC4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiDivC_32f_AC4IR(const Wyq32f value[3], Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiDiv_8u_C1RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C1IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C3RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C3IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_C4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_AC4RSfs_L(const Wyq8u* src1, intptr_t src1Step, const Wyq8u* src2, intptr_t src2Step, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_8u_AC4IRSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C1RSfs_L(const Wyq8u* src, intptr_t srcStep, Wyq8u value, Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C1IRSfs_L(Wyq8u value, Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C3RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C3IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[4], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_C4IRSfs_L(const Wyq8u value[4], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_AC4RSfs_L(const Wyq8u* src, intptr_t srcStep, const Wyq8u value[3], Wyq8u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_8u_AC4IRSfs_L(const Wyq8u value[3], Wyq8u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C1RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C1IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C3RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C3IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_C4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_AC4RSfs_L(const Wyq16u* src1, intptr_t src1Step, const Wyq16u* src2, intptr_t src2Step, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16u_AC4IRSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C1RSfs_L(const Wyq16u* src, intptr_t srcStep, Wyq16u value, Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C1IRSfs_L(Wyq16u value, Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C3RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C3IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[4], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_C4IRSfs_L(const Wyq16u value[4], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_AC4RSfs_L(const Wyq16u* src, intptr_t srcStep, const Wyq16u value[3], Wyq16u* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16u_AC4IRSfs_L(const Wyq16u value[3], Wyq16u* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C1RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C1IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C3RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C3IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_C4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_AC4RSfs_L(const Wyq16s* src1, intptr_t src1Step, const Wyq16s* src2, intptr_t src2Step, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_16s_AC4IRSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C1RSfs_L(const Wyq16s* src, intptr_t srcStep, Wyq16s value, Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C1IRSfs_L(Wyq16s value, Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C3RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C3IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[4], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_C4IRSfs_L(const Wyq16s value[4], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_AC4RSfs_L(const Wyq16s* src, intptr_t srcStep, const Wyq16s value[3], Wyq16s* dst, intptr_t dstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDivC_16s_AC4IRSfs_L(const Wyq16s value[3], Wyq16s* srcDst, intptr_t srcDstStep, Size2D_L roiSize, int32_t scaleFactor);
StatusCode wyqiDiv_32f_C1R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_C1IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_C3R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_C3IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_C4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_C4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_AC4R_L(const Wyq32f* src1, intptr_t src1Step, const Wyq32f* src2, intptr_t src2Step, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDiv_32f_AC4IR_L(const Wyq32f* src, intptr_t srcStep, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_C1R_L(const Wyq32f* src, intptr_t srcStep, Wyq32f value, Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_C1IR_L(Wyq32f value, Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_C3R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_C3IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_C4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[4], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_C4IR_L(const Wyq32f value[4], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_AC4R_L(const Wyq32f* src, intptr_t srcStep, const Wyq32f value[3], Wyq32f* dst, intptr_t dstStep, Size2D_L roiSize);
StatusCode wyqiDivC_32f_AC4IR_L(const Wyq32f value[3], Wyq32f* srcDst, intptr_t srcDstStep, Size2D_L roiSize);

/* Division with a rounding mode: RoundZero, RoundNear or RoundHalfAway (any other value is ErrRoundMode);
   steps below 1 are ErrStep. The caller's floating-point control is the same after the call. */
StatusCode wyqiDiv_Round_8u_C1RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_C1IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_C3RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_C3IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_C4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_C4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_AC4RSfs(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_8u_AC4IRSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_C1RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_C1IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_C3RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_C3IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_C4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_C4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_AC4RSfs(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16u_AC4IRSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_C1RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_C1IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_C3RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_C3IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_C4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_C4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_AC4RSfs(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqiDiv_Round_16s_AC4IRSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, RoundMode rndMode, int32_t scaleFactor);

/* --- elementwise math: absolute value, square, square root, exponent, logarithm --- */
/* Steps below 1 are ErrStep (after the pointers and the size). The 8u, 16u and 16s forms store the exact
   result x 2^-scaleFactor rounded to nearest (ties to even; the exponent rounds its one exact half up) and
   saturated; 32f stores the single-precision result. AC4 keeps the destination's channel 3. Abs of 16s
   gives 32767 for -32768; Abs of 32f clears the sign bit only. Sqrt of a negative 16s element stores 0, of
   a 32f element below zero NaN, and the call returns WarnSqrtNegative; Ln of 0 stores 0 (8u, 16u) or
   -32768 (16s, also for negatives) and returns WarnLogZero or WarnLogNegative, the first met. */
StatusCode wyqiAbs_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAbs_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqr_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_C1IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_C3IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_C4RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_C4IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_AC4RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_8u_AC4IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_C1IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_C3IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_C4RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_C4IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_AC4RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16u_AC4IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_C1IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_C3IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_C4RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_C4IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_AC4RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_16s_AC4IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqr_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqr_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqrt_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_8u_C1IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_8u_C3IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_8u_AC4RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_8u_AC4IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16u_C1IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16u_C3IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16u_AC4RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16u_AC4IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16s_C1IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16s_C3IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16s_AC4RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_16s_AC4IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiSqrt_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqrt_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqrt_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqrt_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqrt_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiSqrt_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiSqrt_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiExp_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_8u_C1IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_8u_C3IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16u_C1IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16u_C3IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16s_C1IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_16s_C3IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiExp_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiExp_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiExp_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiExp_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLn_8u_C1RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_8u_C1IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_8u_C3RSfs(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_8u_C3IRSfs(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16u_C1RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16u_C1IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16u_C3RSfs(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16u_C3IRSfs(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16s_C1RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16s_C1IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16s_C3RSfs(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_16s_C3IRSfs(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, int32_t scaleFactor);
StatusCode wyqiLn_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLn_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLn_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLn_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);

/* Multiplication by per-channel double constants (one per channel, C4 four): the double product x * value[k]
   saturated to the destination range and rounded by rndMode (0 toward zero, 1 to nearest with ties to
   even, any other value ties away from zero), whatever the caller's rounding mode; a NaN product stores 0.
   32f stores the product rounded once to single precision. hint is not read. */
StatusCode wyqiMulC64f_8u_C1R(const Wyq8u* src, int32_t srcStep, const Wyq64f* value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq64f* value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq64f* value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16u_C1R(const Wyq16u* src, int32_t srcStep, const Wyq64f* value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq64f* value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq64f* value, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16s_C1R(const Wyq16s* src, int32_t srcStep, const Wyq64f* value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16s_C3R(const Wyq16s* src, int32_t srcStep, const Wyq64f* value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16s_C4R(const Wyq16s* src, int32_t srcStep, const Wyq64f* value, Wyq16s* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_32f_C1R(const Wyq32f* src, int32_t srcStep, const Wyq64f* value, Wyq32f* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq64f* value, Wyq32f* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq64f* value, Wyq32f* dst, int32_t dstStep, Size2D roiSize, AlgHint hint, RoundMode rndMode);
StatusCode wyqiMulC64f_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, const Wyq64f* value, Size2D roiSize, AlgHint hint, RoundMode rndMode);

/* Dot products of two images, one double per channel (C1 one, C3 and AC4 three, C4 four), written only on
   success; a step of 0 is ErrSize, negative steps are accepted. The additions run in a fixed order that does
   not depend on the addresses of the rows. */
StatusCode wyqiDotProd_8u64f_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[1]);
StatusCode wyqiDotProd_8u64f_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_8u64f_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[4]);
StatusCode wyqiDotProd_8u64f_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_16u64f_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[1]);
StatusCode wyqiDotProd_16u64f_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_16u64f_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[4]);
StatusCode wyqiDotProd_16u64f_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_16s64f_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[1]);
StatusCode wyqiDotProd_16s64f_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_16s64f_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[4]);
StatusCode wyqiDotProd_16s64f_AC4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_32u64f_C1R(const Wyq32u* src1, int32_t src1Step, const Wyq32u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[1]);
StatusCode wyqiDotProd_32u64f_C3R(const Wyq32u* src1, int32_t src1Step, const Wyq32u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_32u64f_C4R(const Wyq32u* src1, int32_t src1Step, const Wyq32u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[4]);
StatusCode wyqiDotProd_32u64f_AC4R(const Wyq32u* src1, int32_t src1Step, const Wyq32u* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_32s64f_C1R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[1]);
StatusCode wyqiDotProd_32s64f_C3R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_32s64f_C4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[4]);
StatusCode wyqiDotProd_32s64f_AC4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_32f64f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[1]);
StatusCode wyqiDotProd_32f64f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
StatusCode wyqiDotProd_32f64f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[4]);
StatusCode wyqiDotProd_32f64f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f dp[3]);
/* dst[x] = sum over k of srcList[k][x] * taps[k], every product and sum rounded to the type, rows grouped
   in threes, whatever the addresses; one or two taps run the multiplication by a constant (1.0 copies row 0,
   0.0 stores +0.0). The destination must not overlap a row. */
StatusCode wyqiDotProdCol_32f_L2(const Wyq32f* const* srcList, const Wyq32f* taps, int32_t tapsLen, Wyq32f* dst, int32_t len);
StatusCode wyqiDotProdCol_64f_L2(const Wyq64f* const* srcList, const Wyq64f* taps, int32_t tapsLen, Wyq64f* dst, int32_t len);
/* --- bitwise logic, bit shifts and scaled multiplication --- */
/* And, Or, Xor of two images (in place srcDst = src op srcDst) and of an image and constants (one per
   channel; C1 by value, 8u the low byte, 16u the low 16 bits); Not of 8u images. Elements are bit
   patterns. AC4 keeps the destination's channel 3. Checks: null pointers (ErrNullPointer), then every step
   below 1 (ErrStep), then the size (ErrSize). */
StatusCode wyqiAnd_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_C1IR(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_C3IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_C4IR(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_8u_AC4IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_C1IR(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_C3IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_C4IR(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_16u_AC4IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_C1R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_C1IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_C3R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_C3IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_C4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_C4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_AC4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAnd_32s_AC4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_C1IR(Wyq32s value, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_C3R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_C3IR(const Wyq32s value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_C4R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_C4IR(const Wyq32s value[4], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_AC4R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAndC_32s_AC4IR(const Wyq32s value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_8u_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_C1IR(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_C3IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_C4IR(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_8u_AC4IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_16u_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_C1IR(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_C3IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_C4IR(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_16u_AC4IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_32s_C1R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_32s_C1IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_32s_C3R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_32s_C3IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_32s_C4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_32s_C4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOr_32s_AC4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOr_32s_AC4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_C1IR(Wyq32s value, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_C3R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_C3IR(const Wyq32s value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_C4R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_C4IR(const Wyq32s value[4], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_AC4R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiOrC_32s_AC4IR(const Wyq32s value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_8u_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_C1IR(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_C3IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_C4IR(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_8u_AC4IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_16u_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_C1IR(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_C3IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_C4IR(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_16u_AC4IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_32s_C1R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_32s_C1IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_32s_C3R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_32s_C3IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_32s_C4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_32s_C4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXor_32s_AC4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXor_32s_AC4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32s value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_C1IR(Wyq32s value, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_C3R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_C3IR(const Wyq32s value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_C4R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_C4IR(const Wyq32s value[4], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_AC4R(const Wyq32s* src, int32_t srcStep, const Wyq32s value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiXorC_32s_AC4IR(const Wyq32s value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiNot_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiNot_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiNot_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiNot_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiNot_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiNot_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiNot_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiNot_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
/* Shifts by unsigned counts, one per channel (C1 by value): LShiftC keeps the element width (0 for a
   count of the width or more); RShiftC is logical for 8u and 16u (0 for a count of the width or more) and
   arithmetic for 16s and 32s (a count of the width or more gives the sign). AC4 keeps channel 3. Checks:
   null pointers, then the source step, then the destination step below 1 (ErrStep), then the size. */
StatusCode wyqiLShiftC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq32u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_C1IR(Wyq32u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq32u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_C3IR(const Wyq32u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq32u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_C4IR(const Wyq32u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq32u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_8u_AC4IR(const Wyq32u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq32u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_C1IR(Wyq32u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq32u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_C3IR(const Wyq32u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq32u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_C4IR(const Wyq32u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq32u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_16u_AC4IR(const Wyq32u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32u value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_C1IR(Wyq32u value, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_C3R(const Wyq32s* src, int32_t srcStep, const Wyq32u value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_C3IR(const Wyq32u value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_C4R(const Wyq32s* src, int32_t srcStep, const Wyq32u value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_C4IR(const Wyq32u value[4], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_AC4R(const Wyq32s* src, int32_t srcStep, const Wyq32u value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiLShiftC_32s_AC4IR(const Wyq32u value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq32u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_C1IR(Wyq32u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq32u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_C3IR(const Wyq32u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq32u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_C4IR(const Wyq32u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq32u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_8u_AC4IR(const Wyq32u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq32u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_C1IR(Wyq32u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq32u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_C3IR(const Wyq32u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq32u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_C4IR(const Wyq32u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq32u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16u_AC4IR(const Wyq32u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq32u value, Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_C1IR(Wyq32u value, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_C3R(const Wyq16s* src, int32_t srcStep, const Wyq32u value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_C3IR(const Wyq32u value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_C4R(const Wyq16s* src, int32_t srcStep, const Wyq32u value[4], Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_C4IR(const Wyq32u value[4], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_AC4R(const Wyq16s* src, int32_t srcStep, const Wyq32u value[3], Wyq16s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_16s_AC4IR(const Wyq32u value[3], Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_C1R(const Wyq32s* src, int32_t srcStep, Wyq32u value, Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_C1IR(Wyq32u value, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_C3R(const Wyq32s* src, int32_t srcStep, const Wyq32u value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_C3IR(const Wyq32u value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_C4R(const Wyq32s* src, int32_t srcStep, const Wyq32u value[4], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_C4IR(const Wyq32u value[4], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_AC4R(const Wyq32s* src, int32_t srcStep, const Wyq32u value[3], Wyq32s* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiRShiftC_32s_AC4IR(const Wyq32u value[3], Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize);
/* Products of 8u or 16u elements read as fractions of full scale: floor(a * b / 255) or floor(a * b /
   65535), exact, never above the maximum; MulCScale with one constant per channel. AC4 keeps channel 3.
   Checks: MulScale C3 and C4 test the size first; then null pointers, steps below 1 (ErrStep), the size. */
StatusCode wyqiMulScale_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_C1IR(Wyq8u value, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_C3IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_C4IR(const Wyq8u value[4], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_8u_AC4IR(const Wyq8u value[3], Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulScale_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_C1IR(Wyq16u value, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_C3IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_C4IR(const Wyq16u value[4], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMulCScale_16u_AC4IR(const Wyq16u value[3], Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);

/* --- extrema: minimum, maximum, their first positions, element-wise and block extrema; moments --- */
/* Min, Max, MinMax and the Indx forms write one value per reported channel (C1 one, C3 and AC4 three,
   C4 four) in the element type; AC4 never reads the fourth element into a result. Checks: null pointers
   (ErrNullPointer), then width or height below 1 (ErrSize); the step is not examined (zero and negative
   steps are used as given). 32f: every running extreme starts at the channel's value in the region's first
   pixel and is replaced only by a value that compares strictly better, so a NaN decides only as the first
   pixel; where both zeros are the extreme, a minimum is -0 and a maximum +0. A position is the first
   occurrence in raster order (topmost row, then leftmost column; either zero matches a zero), (0, 0) for a
   NaN in the first pixel. */
StatusCode wyqiMin_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[1]);
StatusCode wyqiMin_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[3]);
StatusCode wyqiMin_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[4]);
StatusCode wyqiMin_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[3]);
StatusCode wyqiMin_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[1]);
StatusCode wyqiMin_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[3]);
StatusCode wyqiMin_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[4]);
StatusCode wyqiMin_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[3]);
StatusCode wyqiMin_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[1]);
StatusCode wyqiMin_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[3]);
StatusCode wyqiMin_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[4]);
StatusCode wyqiMin_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[3]);
StatusCode wyqiMin_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[1]);
StatusCode wyqiMin_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[3]);
StatusCode wyqiMin_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[4]);
StatusCode wyqiMin_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[3]);
StatusCode wyqiMax_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[1]);
StatusCode wyqiMax_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[3]);
StatusCode wyqiMax_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[4]);
StatusCode wyqiMax_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[3]);
StatusCode wyqiMax_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[1]);
StatusCode wyqiMax_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[3]);
StatusCode wyqiMax_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[4]);
StatusCode wyqiMax_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[3]);
StatusCode wyqiMax_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[1]);
StatusCode wyqiMax_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[3]);
StatusCode wyqiMax_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[4]);
StatusCode wyqiMax_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[3]);
StatusCode wyqiMax_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[1]);
StatusCode wyqiMax_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[3]);
StatusCode wyqiMax_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[4]);
StatusCode wyqiMax_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[3]);
StatusCode wyqiMinMax_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[1], Wyq8u max[1]);
StatusCode wyqiMinMax_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[3], Wyq8u max[3]);
StatusCode wyqiMinMax_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[4], Wyq8u max[4]);
StatusCode wyqiMinMax_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[3], Wyq8u max[3]);
StatusCode wyqiMinMax_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[1], Wyq16s max[1]);
StatusCode wyqiMinMax_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[3], Wyq16s max[3]);
StatusCode wyqiMinMax_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[4], Wyq16s max[4]);
StatusCode wyqiMinMax_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[3], Wyq16s max[3]);
StatusCode wyqiMinMax_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[1], Wyq16u max[1]);
StatusCode wyqiMinMax_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[3], Wyq16u max[3]);
StatusCode wyqiMinMax_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[4], Wyq16u max[4]);
StatusCode wyqiMinMax_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[3], Wyq16u max[3]);
StatusCode wyqiMinMax_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[1], Wyq32f max[1]);
StatusCode wyqiMinMax_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[3], Wyq32f max[3]);
StatusCode wyqiMinMax_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[4], Wyq32f max[4]);
StatusCode wyqiMinMax_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[3], Wyq32f max[3]);
StatusCode wyqiMinIndx_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMinIndx_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMinIndx_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMinIndx_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMinIndx_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMinIndx_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMinIndx_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMinIndx_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMinIndx_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMinIndx_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f min[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMaxIndx_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMaxIndx_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMaxIndx_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMaxIndx_16s_AC4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMaxIndx_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMaxIndx_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[1], int32_t indexX[1], int32_t indexY[1]);
StatusCode wyqiMaxIndx_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[3], int32_t indexX[3], int32_t indexY[3]);
StatusCode wyqiMaxIndx_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[4], int32_t indexX[4], int32_t indexY[4]);
StatusCode wyqiMaxIndx_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f max[3], int32_t indexX[3], int32_t indexY[3]);
/* Every-element extrema: in place srcDst = max(src, srcDst) (min), with srcDst as the second operand: a
   32f NaN or an equal pair (+0 against -0 included) keeps the srcDst element; the C1R forms write
   max(src1, src2) with src2 second. AC4 keeps the destination's fourth element. Checks: null pointers,
   then the size, then every step below 1 (ErrStep). */
StatusCode wyqiMinEvery_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16s_C1IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16s_C3IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16s_C4IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16s_AC4IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_32f_C3IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_32f_C4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMinEvery_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMinEvery_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMinEvery_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16s_C1IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16s_C3IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16s_C4IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16s_AC4IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_32f_C3IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_32f_C4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiMaxEvery_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize);
/* Block extrema: one map element per block of blockSize (the last block column and row may be narrower),
   either map may be null but not both; a non-null global pointer receives the extreme of the whole
   region. Checks: src null or both maps null (ErrNullPointer), a size or block size below 1 (ErrSize),
   srcStep below one row, then a given map's step below its row of blocks (ErrStep). */
StatusCode wyqiBlockMinMax_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq8u* dstMin, int32_t dstMinStep, Wyq8u* dstMax, int32_t dstMaxStep, Size2D blockSize, Wyq8u* dstGlobalMin, Wyq8u* dstGlobalMax);
StatusCode wyqiBlockMinMax_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq16s* dstMin, int32_t dstMinStep, Wyq16s* dstMax, int32_t dstMaxStep, Size2D blockSize, Wyq16s* dstGlobalMin, Wyq16s* dstGlobalMax);
StatusCode wyqiBlockMinMax_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq16u* dstMin, int32_t dstMinStep, Wyq16u* dstMax, int32_t dstMaxStep, Size2D blockSize, Wyq16u* dstGlobalMin, Wyq16u* dstGlobalMax);
StatusCode wyqiBlockMinMax_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq32f* dstMin, int32_t dstMinStep, Wyq32f* dstMax, int32_t dstMaxStep, Size2D blockSize, Wyq32f* dstGlobalMin, Wyq32f* dstGlobalMax);
/* Moments of orders 0 to 3 per channel in a caller-owned state of wyqiMomentGetStateSize_64f bytes
   (400, at any address), initialised by wyqiMomentInit_64f; a scan replaces all of it; the getters read
   the last scan. Spatial moments about an origin roiOffset left of and above the region, central moments,
   both normalised by M00^((p + q)/2 + 1), and the seven Hu invariants. Orders with p + q > 3 or below 0
   give ErrSize; a channel outside the last scan's channels ErrChannelCode; |M00| <= 2^-52 or NaN
   ErrMomentZero (central, normalised and Hu getters); a state not made by the initialiser
   ErrSpecMismatch. Scans: ErrStep for srcStep below 1, ErrSize, then ErrStepTooSmall for srcStep below one
   row. */
typedef struct MomentState MomentState;
enum { TagMoment = 33 };
StatusCode wyqiMomentGetStateSize_64f(AlgHint hint, int32_t* size);
StatusCode wyqiMomentInit_64f(MomentState* state, AlgHint hint);
StatusCode wyqiMoments64f_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_16u_AC4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiMoments64f_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, MomentState* state);
StatusCode wyqiGetSpatialMoment_64f(const MomentState* state, int32_t orderX, int32_t orderY, int32_t channel, Point2D roiOffset, Wyq64f* value);
StatusCode wyqiGetCentralMoment_64f(const MomentState* state, int32_t orderX, int32_t orderY, int32_t channel, Wyq64f* value);
StatusCode wyqiGetNormalizedSpatialMoment_64f(const MomentState* state, int32_t orderX, int32_t orderY, int32_t channel, Point2D roiOffset, Wyq64f* value);
StatusCode wyqiGetNormalizedCentralMoment_64f(const MomentState* state, int32_t orderX, int32_t orderY, int32_t channel, Wyq64f* value);
StatusCode wyqiGetHuMoments_64f(const MomentState* state, int32_t channel, Wyq64f hu[7]);

/* --- general filter with border and the double-precision general filter --- */

/* The prepared general filter: dst(x, y, c) = sum over j < kh, i < kw of K[j][i] * src(x - ax + i, y - ay + j, c),
 * anchor (ax, ay) = ((kw - 1) / 2, (kh - 1) / 2), K the caller's kernel in row-major order, over the source
 * extended by the border word: kind BorderRepl, BorderMirr (reflected back and forth at any width) or
 * BorderConst (borderValue: one sample per channel, one double for 64f), with any of the side bits 0x10, 0x20,
 * 0x40, 0x80 (that side of the region is readable in memory), or BorderAllInMem alone.
 * Integer taps (wyqiFilterBorderInit_16s on 8u data, and on one-channel 16s data with kw >= 3, kh >= 2):
 * the exact window sum divided by the divisor and rounded as roundMode says (RoundZero, RoundNear to
 * even, RoundHalfAway), plus the offset (8u), saturated, whatever the caller's rounding field; the
 * RoundAccurateFlag is kept in the spec and changes no result. Float taps (Init_32f, and Init_16s
 * elsewhere, its taps divided by the divisor in single precision): each sum in one order, kernel rows
 * top to bottom, taps left to right, plus the offset (8u, 16u), converted as wyqsConvert_32f<t>_Sfs does in
 * the spec's mode. 32f and 64f: fixed addition orders per layout and kernel width, no fused
 * multiply-add; every build gives the same bits.
 * The spec lives at the caller's address rounded up to 64 and holds absolute pointers into itself: a byte
 * copy still points into the original. A buffer serves the region size it was sized for, no other: a
 * region narrower or lower than the kernel needs more than a larger one.
 * wyqiFilterBorderGetSize: ErrSize, ErrDataType (data 1, 5, 7, 13 with taps 7 or 13; 19 with 19),
 * ErrChannelCode, ErrNullPointer; ErrSizeOverflow (buffer size 0, spec size untouched) past 2^31 - 1.
 * Init: ErrNullPointer, ErrSize, ErrDataType, ErrChannelCode, ErrRoundMode, ErrDivisorZero (16s);
 * WarnRoundFlagIgnored where the flag is not kept. SetMode: ErrNullPointer; ErrMode for an offset on
 * 16s, 32f and 64f specs. Filters: ErrNullPointer (also a null borderValue with BorderConst), ErrSize,
 * ErrStep (srcStep below 1, dstStep below width whole pixels), ErrBorder, ErrSpecMismatch (a spec of another
 * kind or channel count). */
typedef struct FilterBorderSpec FilterBorderSpec;
StatusCode wyqiFilterBorderGetSize(Size2D kernelSize, Size2D roiSize, ElemType dataType, ElemType kernelType,
    int32_t numChannels, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiFilterBorderInit_16s(const Wyq16s* pKernel, Size2D kernelSize, int32_t divisor, ElemType dataType,
    int32_t numChannels, RoundMode roundMode, FilterBorderSpec* pSpec);
StatusCode wyqiFilterBorderInit_32f(const Wyq32f* pKernel, Size2D kernelSize, ElemType dataType,
    int32_t numChannels, RoundMode roundMode, FilterBorderSpec* pSpec);
StatusCode wyqiFilterBorderInit_64f(const Wyq64f* pKernel, Size2D kernelSize, ElemType dataType,
    int32_t numChannels, RoundMode roundMode, FilterBorderSpec* pSpec);
StatusCode wyqiFilterBorderSetMode(AlgHint hint, int32_t offset, FilterBorderSpec* pSpec);
StatusCode wyqiFilterBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const Wyq8u* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const Wyq8u* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    BorderWord border, const Wyq8u* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq16s* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq16s* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq16s* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq16u* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq16u* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq16u* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq32f* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq32f* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq32f* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBorder_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
    Size2D roiSize, BorderWord border, const Wyq64f* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer);
/* The older double-precision filter, a convolution read in place: dst(x, y) = sum over j < kh, i < kw of
 * kernel[j * kw + i] * src(x + anchor.x - i, y + anchor.y - j); every element of that neighbourhood must be
 * readable, any anchor is accepted. ErrNullPointer (src, dst, kernel), ErrSize, ErrStep (srcStep below
 * (width + kw - 1) * 8, dstStep below width * 8), ErrNullPointer (pBuffer, also where its size is 0).
 * GetBufSize: ErrNullPointer, ErrSize, ErrSizeOverflow (size 0). */
StatusCode wyqiFilter_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Size2D dstRoiSize,
    const Wyq64f* pKernel, Size2D kernelSize, Point2D anchor, Wyq8u* pBuffer);
StatusCode wyqiFilterGetBufSize_64f_C1R(Size2D kernelSize, int32_t roiWidth, int32_t* pSize);

/* --- sums, means, norms, quality index, sums of absolute differences --- */
/* Norms of one image, of the difference of two (first minus second) and of that difference relative to the
   second (the reference), one double per channel (C4 measures the fourth channel too). Integer results are
   exact totals rounded once to double; single-precision ones follow fixed groupings of their partial sums,
   the same in every build (hint HintAccurate: double accumulation; any other value: single precision).
   A relative norm with a zero reference (for 32f: below the smallest normal double, or NaN) writes +inf, or
   the NaN 0xFFF8000000000000 where the difference is zero too, and returns WarnDivByZero. A channel holding
   a NaN has the NaN as its Inf norm. Checks: null pointers, then size, then steps below 1 (ErrStep); 16u
   checks steps before the size, and wyqiNorm_L1_16u_* tests the step first and then runs wyqiSum_16u_*. */
StatusCode wyqiNorm_Inf_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_Inf_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_Inf_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_Inf_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_Inf_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_Inf_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_Inf_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_Inf_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_Inf_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_Inf_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_Inf_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_Inf_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L1_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_L1_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_L1_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L1_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_L1_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_L1_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L1_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_L1_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_L1_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L1_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1], AlgHint hint);
StatusCode wyqiNorm_L1_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3], AlgHint hint);
StatusCode wyqiNorm_L1_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4], AlgHint hint);
StatusCode wyqiNorm_L2_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_L2_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_L2_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L2_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_L2_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_L2_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L2_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNorm_L2_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNorm_L2_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNorm_L2_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[1], AlgHint hint);
StatusCode wyqiNorm_L2_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[3], AlgHint hint);
StatusCode wyqiNorm_L2_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f value[4], AlgHint hint);
StatusCode wyqiNormDiff_Inf_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_Inf_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_Inf_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_Inf_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_Inf_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_Inf_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_Inf_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_Inf_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_Inf_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_Inf_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_Inf_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_Inf_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L1_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_L1_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_L1_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L1_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_L1_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_L1_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L1_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_L1_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_L1_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L1_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1], AlgHint hint);
StatusCode wyqiNormDiff_L1_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3], AlgHint hint);
StatusCode wyqiNormDiff_L1_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4], AlgHint hint);
StatusCode wyqiNormDiff_L2_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_L2_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_L2_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L2_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_L2_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_L2_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L2_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormDiff_L2_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormDiff_L2_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormDiff_L2_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1], AlgHint hint);
StatusCode wyqiNormDiff_L2_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3], AlgHint hint);
StatusCode wyqiNormDiff_L2_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4], AlgHint hint);
StatusCode wyqiNormRel_Inf_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_Inf_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_Inf_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_Inf_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_Inf_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_Inf_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_Inf_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_Inf_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_Inf_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_Inf_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_Inf_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_Inf_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L1_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_L1_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_L1_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L1_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_L1_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_L1_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L1_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_L1_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_L1_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L1_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1], AlgHint hint);
StatusCode wyqiNormRel_L1_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3], AlgHint hint);
StatusCode wyqiNormRel_L1_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4], AlgHint hint);
StatusCode wyqiNormRel_L2_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_L2_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_L2_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L2_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_L2_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_L2_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L2_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1]);
StatusCode wyqiNormRel_L2_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3]);
StatusCode wyqiNormRel_L2_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4]);
StatusCode wyqiNormRel_L2_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[1], AlgHint hint);
StatusCode wyqiNormRel_L2_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[3], AlgHint hint);
StatusCode wyqiNormRel_L2_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq64f value[4], AlgHint hint);
/* Sums and means of every channel. The step is used as given (zero and negative included). Integer sums are
   exact totals rounded once; 32f sums per row in single precision and across rows in x87 extended precision
   (hint other than HintAccurate) or everything in double (HintAccurate). A mean is the sum divided by the
   pixel count (C1) or multiplied by its reciprocal (C3, C4). Mean tests its result pointer first. */
StatusCode wyqiSum_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[1]);
StatusCode wyqiSum_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[3]);
StatusCode wyqiSum_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[4]);
StatusCode wyqiSum_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[1]);
StatusCode wyqiSum_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[3]);
StatusCode wyqiSum_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[4]);
StatusCode wyqiSum_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[1]);
StatusCode wyqiSum_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[3]);
StatusCode wyqiSum_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[4]);
StatusCode wyqiSum_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[1], AlgHint hint);
StatusCode wyqiSum_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[3], AlgHint hint);
StatusCode wyqiSum_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f sum[4], AlgHint hint);
StatusCode wyqiMean_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[1]);
StatusCode wyqiMean_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[3]);
StatusCode wyqiMean_8u_C4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[4]);
StatusCode wyqiMean_16s_C1R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[1]);
StatusCode wyqiMean_16s_C3R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[3]);
StatusCode wyqiMean_16s_C4R(const Wyq16s* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[4]);
StatusCode wyqiMean_16u_C1R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[1]);
StatusCode wyqiMean_16u_C3R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[3]);
StatusCode wyqiMean_16u_C4R(const Wyq16u* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[4]);
StatusCode wyqiMean_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[1], AlgHint hint);
StatusCode wyqiMean_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[3], AlgHint hint);
StatusCode wyqiMean_32f_C4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, Wyq64f mean[4], AlgHint hint);
/* Universal quality index of two images over the whole region, one float per channel (C1 one, C3 and AC4
   three; alpha is never read), in single precision. buffer: at least wyqiQualityIndexGetBufferSize bytes,
   any alignment. A channel whose denominator is below 2^-23 (or NaN) gets the NaN 0xFFC00000 and the call
   ErrQualityDenominator; the other channels keep their values. The size query returns ErrSizeOverflow where
   the size does not fit an int32. */
StatusCode wyqiQualityIndex_8u32f_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[1], Wyq8u* buffer);
StatusCode wyqiQualityIndex_8u32f_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[3], Wyq8u* buffer);
StatusCode wyqiQualityIndex_8u32f_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[3], Wyq8u* buffer);
StatusCode wyqiQualityIndex_16u32f_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[1], Wyq8u* buffer);
StatusCode wyqiQualityIndex_16u32f_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[3], Wyq8u* buffer);
StatusCode wyqiQualityIndex_16u32f_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[3], Wyq8u* buffer);
StatusCode wyqiQualityIndex_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[1], Wyq8u* buffer);
StatusCode wyqiQualityIndex_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[3], Wyq8u* buffer);
StatusCode wyqiQualityIndex_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Size2D roiSize, Wyq32f qualityIndex[3], Wyq8u* buffer);
StatusCode wyqiQualityIndexGetBufferSize(ElemType srcType, ChanLayout layout, Size2D roiSize, int32_t* bufferSize);
/* Sum of absolute differences of a template at every position where it lies inside the source (ShapeValid
   only): dst has (sW - tW + 1) x (sH - tH + 1) elements. Integer sums are exact in 64 bits, divided by
   2^scaleFactor to nearest (ties to even; any scaleFactor >= 0) and saturated to 2147483647; 32f sums add
   each template row's columns by column index in four lanes. A destination overlapping the source or the
   template is ErrMode. No work buffer is needed: the size query reports 0. */
StatusCode wyqiSAD_8u32s_C1RSfs(const Wyq8u* src, int32_t srcStep, Size2D srcSize, const Wyq8u* tpl, int32_t tplStep, Size2D tplSize, Wyq32s* dst, int32_t dstStep, AlgType shape, int32_t scaleFactor);
StatusCode wyqiSAD_16u32s_C1RSfs(const Wyq16u* src, int32_t srcStep, Size2D srcSize, const Wyq16u* tpl, int32_t tplStep, Size2D tplSize, Wyq32s* dst, int32_t dstStep, AlgType shape, int32_t scaleFactor);
StatusCode wyqiSAD_16s32s_C1RSfs(const Wyq16s* src, int32_t srcStep, Size2D srcSize, const Wyq16s* tpl, int32_t tplStep, Size2D tplSize, Wyq32s* dst, int32_t dstStep, AlgType shape, int32_t scaleFactor);
StatusCode wyqiSAD_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D srcSize, const Wyq32f* tpl, int32_t tplStep, Size2D tplSize, Wyq32f* dst, int32_t dstStep, AlgType shape);
StatusCode wyqiSADGetBufferSize(Size2D srcSize, Size2D tplSize, ElemType dataType, int32_t numChannels, AlgType shape, int32_t* bufferSize);

/* --- resize: spec and queries, nearest and linear interpolation --- */
/* A resize keeps its tables in a spec block of caller memory (the size query reports its size, with room
   to align it to 64 bytes; it holds its own addresses and must not be moved or copied). Per destination
   tile: pSrc at the source offset the offset query reports for dstOffset, pDst at the tile's first pixel.
   Plain specs carry TagResize, _L specs TagResizeL; a spec of one form is refused by the other
   (ErrSpecMismatch). The _L forms take pointer-width sizes, offsets, steps and size outputs, and refuse a
   side above 0x1FFFFFF (ErrSizeOverflow). */
typedef int32_t ResizeInterp;
enum { ResizeNearest = 1, ResizeLinear = 2, ResizeCubic = 6, ResizeSuper = 8, ResizeLanczos = 16 };
enum { TagResize = 0x4B617389, TagResizeL = 0x4B61738C };
typedef struct ResizeSpec ResizeSpec;
/* Source pixels a tile reads beyond its source region, per side. */
typedef struct BorderSize { int32_t left; int32_t top; int32_t right; int32_t bottom; } BorderSize;
/* Point and rectangle of the _L forms: platform-width members. */
typedef struct Point2D_L { intptr_t x; intptr_t y; } Point2D_L;
typedef struct Rect2D_L { intptr_t x; intptr_t y; intptr_t width; intptr_t height; } Rect2D_L;
/* Spec and initialisation-buffer sizes; work-buffer size of one tile call; border, source offset and source
   region of a tile. The _16u, _16s and _32f queries are the _8u ones. */
StatusCode wyqiResizeGetSize_8u(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeGetBufferSize_8u(const ResizeSpec* pSpec, Size2D dstSize, int32_t numChannels, int32_t* pBufSize);
StatusCode wyqiResizeGetBorderSize_8u(const ResizeSpec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeGetSrcOffset_8u(const ResizeSpec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeGetSrcRoi_8u(const ResizeSpec* pSpec, Rect2D dstRoi, Point2D* pSrcOffset, Size2D* pSrcSize);
StatusCode wyqiResizeGetSize_16u(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeGetBufferSize_16u(const ResizeSpec* pSpec, Size2D dstSize, int32_t numChannels, int32_t* pBufSize);
StatusCode wyqiResizeGetBorderSize_16u(const ResizeSpec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeGetSrcOffset_16u(const ResizeSpec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeGetSrcRoi_16u(const ResizeSpec* pSpec, Rect2D dstRoi, Point2D* pSrcOffset, Size2D* pSrcSize);
StatusCode wyqiResizeGetSize_16s(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeGetBufferSize_16s(const ResizeSpec* pSpec, Size2D dstSize, int32_t numChannels, int32_t* pBufSize);
StatusCode wyqiResizeGetBorderSize_16s(const ResizeSpec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeGetSrcOffset_16s(const ResizeSpec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeGetSrcRoi_16s(const ResizeSpec* pSpec, Rect2D dstRoi, Point2D* pSrcOffset, Size2D* pSrcSize);
StatusCode wyqiResizeGetSize_32f(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeGetBufferSize_32f(const ResizeSpec* pSpec, Size2D dstSize, int32_t numChannels, int32_t* pBufSize);
StatusCode wyqiResizeGetBorderSize_32f(const ResizeSpec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeGetSrcOffset_32f(const ResizeSpec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeGetSrcRoi_32f(const ResizeSpec* pSpec, Rect2D dstRoi, Point2D* pSrcOffset, Size2D* pSrcSize);
/* Double precision: linear interpolation only; the region query takes an offset and a size. */
StatusCode wyqiResizeGetSize_64f(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeGetBufferSize_64f(const ResizeSpec* pSpec, Size2D dstSize, int32_t numChannels, int32_t* pBufSize);
StatusCode wyqiResizeGetBorderSize_64f(const ResizeSpec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeGetSrcOffset_64f(const ResizeSpec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeGetSrcRoi_64f(const ResizeSpec* pSpec, Point2D dstRoiOffset, Size2D dstRoiSize, Point2D* pSrcRoiOffset, Size2D* pSrcRoiSize);
StatusCode wyqiResizeGetSize_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, ResizeInterp interpolation, int32_t antialiasing, intptr_t* pSpecSize, intptr_t* pInitBufSize);
StatusCode wyqiResizeGetBufferSize_L(const ResizeSpec* pSpec, Size2D_L dstSize, int32_t numChannels, intptr_t* pBufSize);
StatusCode wyqiResizeGetBorderSize_L(const ResizeSpec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeGetSrcOffset_L(const ResizeSpec* pSpec, Point2D_L dstOffset, Point2D_L* pSrcOffset);
StatusCode wyqiResizeGetSrcRoi_L(const ResizeSpec* pSpec, Rect2D_L dstRoi, Point2D_L* pSrcOffset, Size2D_L* pSrcSize);
/* Initialisations. Linear 8u builds 14-bit fixed-point weights (the _8u_L form floating-point ones with
   HintAccurate); 16u, 16s and 32f one single-precision spec; 64f and dataType Elem64f double tables. */
StatusCode wyqiResizeNearestInit_8u(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeNearestInit_16u(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeNearestInit_16s(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeNearestInit_32f(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeNearestInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_8u(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_16u(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_16s(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_32f(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_64f(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, ResizeSpec* pSpec);
StatusCode wyqiResizeLinearInit_8u_L(Size2D_L srcSize, Size2D_L dstSize, AlgHint hint, ResizeSpec* pSpec);
/* One destination tile. Linear border words: BorderRepl with any of the side-in-memory bits, or
   BorderAllInMem alone; pBorderValue is not read. WarnCropped: the tile is larger than the destination. */
StatusCode wyqiResizeNearest_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeNearest_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq64f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_64f_C3R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq64f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_64f_C4R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq64f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_64f_C1R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq64f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_64f_C3R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq64f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLinear_64f_C4R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq64f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);

/* --- resize: cubic and Lanczos interpolation --- */
/* Cubic: the (B, C) family of four-tap cubics, (0, 1/2), (1, 0) and (1/2, 3/10) with exact constants;
   weights are not normalised. Lanczos: numLobes 2 or 3 (four or six taps), weights divided by their sum;
   a source under 2 x numLobes pixels is ErrSize, and a failed initialisation leaves a block every later
   call refuses (ErrSpecMismatch). pInitBuf holds at least the initialisation-buffer size the size query
   reports. The 8u _L initialisations build 14-bit fixed-point tables for HintFast (read only by the 8u
   tiles; the 16u, 16s and 32f tiles refuse such a spec with ErrSpecMismatch). The initialisations run
   with flush-to-zero on and restore the caller's MXCSR. Tiles: BorderRepl with any in-memory side bits,
   or BorderAllInMem; pBorderValue is not read. */
StatusCode wyqiResizeCubicInit_8u(Size2D srcSize, Size2D dstSize, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeCubicInit_16u(Size2D srcSize, Size2D dstSize, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeCubicInit_16s(Size2D srcSize, Size2D dstSize, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeCubicInit_32f(Size2D srcSize, Size2D dstSize, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeCubicInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeCubicInit_8u_L(Size2D_L srcSize, Size2D_L dstSize, float valueB, float valueC, AlgHint hint, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeLanczosInit_8u(Size2D srcSize, Size2D dstSize, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeLanczosInit_16u(Size2D srcSize, Size2D dstSize, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeLanczosInit_16s(Size2D srcSize, Size2D dstSize, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeLanczosInit_32f(Size2D srcSize, Size2D dstSize, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeLanczosInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeLanczosInit_8u_L(Size2D_L srcSize, Size2D_L dstSize, int32_t numLobes, AlgHint hint, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeCubic_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeCubic_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeLanczos_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);

/* --- resize: super-sampling (area averaging) --- */

/* Reduction only: a destination side above the source side is ErrSize. Each destination pixel is the
   mean of the source area under it; any tiling of the destination gives the one-tile image. A tile
   whose sides both keep their source sizes is a plain copy. */
StatusCode wyqiResizeSuperInit_8u(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeSuperInit_16u(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeSuperInit_16s(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeSuperInit_32f(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec);
StatusCode wyqiResizeSuperInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, ResizeSpec* pSpec);
StatusCode wyqiResizeSuper_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeSuper_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, const ResizeSpec* pSpec, Wyq8u* pBuffer);

/* --- resize: antialiasing (linear, cubic and Lanczos filters widened by the reduction) --- */

/* The filter's radius along an axis is k source pixels at 1:1 and above (k = 1 linear, 2 cubic, the lobe
   count for Lanczos) and ceil(k * src/dst) when the axis is reduced. Specs are sized by the resize size
   query with the antialiasing flag set and serve every element type; any tiling of the destination gives
   the one-tile image, and BorderRepl gives the image of the source extended by its edge pixels. */
StatusCode wyqiResizeAntialiasingLinearInit(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeAntialiasingCubicInit(Size2D srcSize, Size2D dstSize, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeAntialiasingLanczosInit(Size2D srcSize, Size2D dstSize, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeAntialiasingLinearInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeAntialiasingCubicInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, float valueB, float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeAntialiasingLanczosInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, int32_t numLobes, ResizeSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeAntialiasing_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16u* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq16s* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeAntialiasing_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, BorderWord border, const Wyq32f* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer);

/* --- resize: two-plane 4:2:0 (Lanczos and super-sampling) --- */

/* A luma plane and an interleaved two-byte chroma plane of half its width and height, resized together by
   tiles. Sizes and offsets count luma pixels: offsets are even (ErrChromaAlign), odd lengths are rounded
   down to even with WarnCropped (a tile's last odd column or row is left unwritten). Per tile at (x, y),
   with (sx, sy) from GetSrcOffset: pDstY at row y, column x; pDstUV at row y / 2, byte x; pSrcY at row sy,
   column sx; pSrcUV at row sy / 2, byte sx. The spec holds its own addresses and must not be moved.
   Lanczos (2 or 3 lobes, a source of at least 8 or 12 on each side) scales either way, with border
   BorderRepl or BorderAllInMem, pBorderValue not read; super-sampling only reduces. Each processing
   function refuses the other method's spec (ErrSpecMismatch). Steps are not checked. */
enum { TagResizeYUV420 = 0x4B61738A };
typedef struct ResizeYUV420Spec ResizeYUV420Spec;
StatusCode wyqiResizeYUV420GetSize(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, uint32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeYUV420LanczosInit(Size2D srcSize, Size2D dstSize, int32_t numLobes, ResizeYUV420Spec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiResizeYUV420SuperInit(Size2D srcSize, Size2D dstSize, ResizeYUV420Spec* pSpec);
StatusCode wyqiResizeYUV420GetBufferSize(const ResizeYUV420Spec* pSpec, Size2D dstSize, int32_t* pBufSize);
StatusCode wyqiResizeYUV420GetBorderSize(const ResizeYUV420Spec* pSpec, BorderSize* pBorderSize);
StatusCode wyqiResizeYUV420GetSrcOffset(const ResizeYUV420Spec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeYUV420GetSrcRoi(const ResizeYUV420Spec* pSpec, Point2D dstRoiOffset, Size2D dstRoiSize, Point2D* pSrcRoiOffset, Size2D* pSrcRoiSize);
StatusCode wyqiResizeYUV420Lanczos_8u_P2R(const Wyq8u* pSrcY, int32_t srcYStep, const Wyq8u* pSrcUV, int32_t srcUVStep, Wyq8u* pDstY, int32_t dstYStep, Wyq8u* pDstUV, int32_t dstUVStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeYUV420Spec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeYUV420Super_8u_P2R(const Wyq8u* pSrcY, int32_t srcYStep, const Wyq8u* pSrcUV, int32_t srcUVStep, Wyq8u* pDstY, int32_t dstYStep, Wyq8u* pDstUV, int32_t dstUVStep, Point2D dstOffset, Size2D dstSize, const ResizeYUV420Spec* pSpec, Wyq8u* pBuffer);

/* --- resize: packed 4:2:2 (tiled linear and nearest; spec-free with five interpolations) --- */

/* Rows of pixel pairs Y0, Cb, Y1, Cr: luma is resampled per pixel, chroma per pair on the same ratio, rows
   at full resolution. Tiled: offsets x are even (ErrChromaAlign), an odd tile width loses its last column
   (WarnCropped), heights and y may be odd. Per tile at (x, y), with (sx, sy) from GetSrcOffset: pDst at row
   y, byte 2x; pSrc at row sy, byte 2sx. The spec holds its own addresses and must not be moved. Linear
   takes border BorderRepl (taps outside the image from the nearest row, pixel or complete pair) or
   BorderAllInMem (taps read where they fall), pBorderValue not read; each processing function refuses the
   other method's spec (ErrSpecMismatch). GetBorderSize writes four int32 widths: horizontal, vertical,
   horizontal, vertical. Steps are not checked.
   Spec-free: a source ROI (clipped at the right and bottom; it may start left of or above the image) onto
   the whole destination; interpolation 1 nearest, 2 linear, 4 cubic (Lagrange), 6 cubic (Catmull-Rom),
   16 Lanczos-3; every tap stays inside the image; an odd ROI x, ROI width, source or destination width
   gives WarnOddSize (an odd last destination column is not written); a ROI outside the image gives
   WarnSrcRoiOutside with nothing written. The linear path masks the underflow exception while it runs. */
enum { TagResizeYUV422 = 0x4B61738B };
typedef struct ResizeYUV422Spec ResizeYUV422Spec;
StatusCode wyqiResizeYUV422GetSize(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation, uint32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiResizeYUV422LinearInit(Size2D srcSize, Size2D dstSize, ResizeYUV422Spec* pSpec);
StatusCode wyqiResizeYUV422NearestInit(Size2D srcSize, Size2D dstSize, ResizeYUV422Spec* pSpec);
StatusCode wyqiResizeYUV422GetBufSize(const ResizeYUV422Spec* pSpec, Size2D dstSize, int32_t* pBufSize);
StatusCode wyqiResizeYUV422GetBorderSize(const ResizeYUV422Spec* pSpec, int32_t pBorderSize[4]);
StatusCode wyqiResizeYUV422GetSrcOffset(const ResizeYUV422Spec* pSpec, Point2D dstOffset, Point2D* pSrcOffset);
StatusCode wyqiResizeYUV422GetSrcRoi(const ResizeYUV422Spec* pSpec, Point2D dstRoiOffset, Size2D dstRoiSize, Point2D* pSrcRoiOffset, Size2D* pSrcRoiSize);
StatusCode wyqiResizeYUV422Linear_8u_C2R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, BorderWord border, const Wyq8u* pBorderValue, const ResizeYUV422Spec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeYUV422Nearest_8u_C2R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize, const ResizeYUV422Spec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiResizeYCbCr422_8u_C2R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Size2D dstSize, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiResizeYCbCr422GetBufSize(Rect2D srcRoi, Size2D dstSize, int32_t interpolation, int32_t* pSize);

/* --- resize: the prepared 8-bit resize filter --- */

/* A separable three-lobe windowed sinc from a fixed source size to a fixed destination size, with integer
   taps in units of 1/512 per phase built by Init; edges replicate. The spec is a caller block of the size
   the query reports (no alignment needed); it holds pointers into itself, so it must not be moved or
   copied after Init, and its work area serves one processing call at a time. The processing call takes
   exactly Init's sizes (others are ErrSize); sizes whose block would pass 2^31 - 1 bytes are
   ErrSizeOverflow. */
typedef int32_t ResizeFilterKind;
enum { FilterHannSinc = 0, FilterLanczos3 = 1 };
typedef struct ResizeFilterSpec ResizeFilterSpec;
StatusCode wyqiResizeFilterGetSize_8u_C1R(Size2D srcRoiSize, Size2D dstRoiSize, ResizeFilterKind kind, int32_t* pSize);
StatusCode wyqiResizeFilterInit_8u_C1R(ResizeFilterSpec* pSpec, Size2D srcRoiSize, Size2D dstRoiSize, ResizeFilterKind kind);
StatusCode wyqiResizeFilter_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, ResizeFilterSpec* pSpec);

/* --- resize: fixed-ratio decimation and deinterlacing --- */

/* One axis shortened by a fixed fraction with fixed polyphase low-pass taps (integer weights summing to
   256, (sum + 128) >> 8 saturated). Only whole periods are produced: the decimated length is
   (L div den) * num, and a length below den writes nothing (StatusOk). No border handling: along the
   decimated axis the caller provides 4 pixels before and after the ROI for Decim1_2, 4 before and 3 after
   for Decim3_5, 3 on each side otherwise (columns of a row for Row, rows of a column for Column). */
typedef int32_t DecimFraction;
enum { Decim1_2 = 0, Decim3_5 = 1, Decim2_3 = 2, Decim7_10 = 3, Decim3_4 = 4 };
StatusCode wyqiDecimateFilterRow_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq8u* pDst, int32_t dstStep, DecimFraction fraction);
StatusCode wyqiDecimateFilterColumn_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, Wyq8u* pDst, int32_t dstStep, DecimFraction fraction);
/* Even rows copied, odd rows rebuilt by a vertical filter over both fields and held between their even
   neighbours where the odd field's vertical detail is below the threshold (0 limits none). The height is
   even and at least 8. The source and destination must not overlap. */
StatusCode wyqiDeinterlaceFilterCAVT_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, uint16_t threshold, Size2D roiSize);

/* --- lookup tables, palettes, histograms and the Otsu level --- */

/* Interpolation of a lookup table between the caller's levels. */
typedef int32_t LutInterp;
enum { LutNearest = 1, LutLinear = 2, LutCubic = 6 };
/* A lookup table's channel layout is a ChanLayout (wyqtypes.h): C1, C3, C4, or AC4 (three described
 * channels, alpha never mapped). */

/* A prepared lookup table: per described channel c, nLevels[c] >= 2 levels and as many values. 8u, 16u and
 * 16s specs hold a full map per channel: nearest gives an input at or above level j and below level j + 1
 * value j; linear the line through both points, cubic the cubic through four neighbouring points (linear
 * maps for every channel when one has fewer than four levels), rounded half up and saturated; inputs below
 * the first level and from the last level on map to themselves; falling pairs write nothing. 32f specs keep
 * the levels and values and evaluate per value (a value in no interval, NaN included, is copied).
 * The spec holds absolute pointers into itself: it works only where it was initialised. GetSize reports
 * the header (120 bytes on 32-bit x86, 224 on x86-64) plus 64 bytes of slack plus the data area.
 * GetSize: ErrInterpolation, ErrNullPointer, ErrSize, ErrLutLevels, ErrChannelCode, ErrDataType.
 * Init: ErrInterpolation, ErrSize, ErrNullPointer, ErrChannelCode, ErrNullPointer (a channel's arrays),
 * ErrLutLevels; a failing Init leaves an earlier spec in the same memory usable. Apply: ErrNullPointer,
 * ErrStep (a step not above 0), ErrSize, ErrBadArgument (a spec of another type or layout, or none). */
typedef struct LutSpec LutSpec;
StatusCode wyqiLUT_GetSize(LutInterp interpolation, ElemType dataType, ChanLayout layout, Size2D roiSize,
    const int32_t nLevels[], int32_t* pSpecSize);
StatusCode wyqiLUT_Init_8u(LutInterp interpolation, ChanLayout layout, Size2D roiSize, const Wyq32s* pValues[],
    const Wyq32s* pLevels[], const int32_t nLevels[], LutSpec* pSpec);
StatusCode wyqiLUT_Init_16u(LutInterp interpolation, ChanLayout layout, Size2D roiSize, const Wyq32s* pValues[],
    const Wyq32s* pLevels[], const int32_t nLevels[], LutSpec* pSpec);
StatusCode wyqiLUT_Init_16s(LutInterp interpolation, ChanLayout layout, Size2D roiSize, const Wyq32s* pValues[],
    const Wyq32s* pLevels[], const int32_t nLevels[], LutSpec* pSpec);
StatusCode wyqiLUT_Init_32f(LutInterp interpolation, ChanLayout layout, Size2D roiSize, const Wyq32f* pValues[],
    const Wyq32f* pLevels[], const int32_t nLevels[], LutSpec* pSpec);
#define WYQ_LUT_DECL_(t, L)                                                                                 \
  StatusCode wyqiLUT_##t##_##L##R(const Wyq##t* pSrc, int32_t srcStep, Wyq##t* pDst, int32_t dstStep,        \
      Size2D roiSize, const LutSpec* pSpec);                                                                \
  StatusCode wyqiLUT_##t##_##L##IR(Wyq##t* pSrcDst, int32_t srcDstStep, Size2D roiSize, const LutSpec* pSpec);
#define WYQ_LUT_DECL(t) WYQ_LUT_DECL_(t, C1) WYQ_LUT_DECL_(t, C3) WYQ_LUT_DECL_(t, C4) WYQ_LUT_DECL_(t, AC4)
WYQ_LUT_DECL(8u)
WYQ_LUT_DECL(16u)
WYQ_LUT_DECL(16s)
WYQ_LUT_DECL(32f)
#undef WYQ_LUT_DECL
#undef WYQ_LUT_DECL_

/* Palettes: dst channel c = palette c [src channel c & (2^nBitSize - 1)], nBitSize 1 to 8 (8u sources) or
 * 1 to 16 (16u); 24u entries are 3 packed bytes copied in order; AC4 keeps the destination's alpha and
 * never reads the source's. ErrNullPointer, ErrSize, ErrNullPointer (a channel's palette), ErrOutOfRange
 * (bit size), ErrStep (a step below its row: the source's, then the destination's). */
StatusCode wyqiLUTPalette_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* pTable, int32_t nBitSize);
StatusCode wyqiLUTPalette_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* const pTable[3], int32_t nBitSize);
StatusCode wyqiLUTPalette_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* const pTable[4], int32_t nBitSize);
StatusCode wyqiLUTPalette_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* const pTable[3], int32_t nBitSize);
StatusCode wyqiLUTPalette_8u24u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* pTable, int32_t nBitSize);
StatusCode wyqiLUTPalette_8u32u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32u* pTable, int32_t nBitSize);
StatusCode wyqiLUTPalette_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq16u* pTable, int32_t nBitSize);
StatusCode wyqiLUTPalette_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq16u* const pTable[3], int32_t nBitSize);
StatusCode wyqiLUTPalette_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq16u* const pTable[4], int32_t nBitSize);
StatusCode wyqiLUTPalette_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq16u* const pTable[3], int32_t nBitSize);
StatusCode wyqiLUTPalette_16u8u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* pTable, int32_t nBitSize);
StatusCode wyqiLUTPalette_16u24u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq8u* pTable, int32_t nBitSize);
StatusCode wyqiLUTPalette_16u32u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32u* pDst, int32_t dstStep,
    Size2D roiSize, const Wyq32u* pTable, int32_t nBitSize);

/* Histograms: bin i of a channel counts its values v with level i <= v < level i + 1 (a 32f NaN never);
 * every call overwrites the n - 1 counts of each channel. Integer specs hold levels as int32 (Init rounds
 * each up; UniformInit truncates lower + k * (upper - lower) / (n - 1) toward zero) and every path counts
 * by those stored levels, the ones GetLevels reports. The spec (header 64 bytes on 32-bit x86, 80 on
 * x86-64, then 4 bytes per level) holds absolute pointers into itself. The work buffer holds 256 (8u) or
 * 65536 (16u, 16s) counters per channel; 32f needs none.
 * GetBufferSize: ErrNullPointer, ErrSize, ErrChannels, ErrHistLevels, ErrDataType (nothing written).
 * Init: ErrDataType, ErrNullPointer, ErrChannels, per channel ErrNullPointer, ErrHistLevels, ErrRange
 * (levels not rising). UniformInit: ErrDataType, ErrNullPointer, ErrChannels, per channel ErrHistLevels,
 * ErrRange (lower not below upper); WarnCropped where an integer step is below 1. Histograms:
 * ErrNullPointer, ErrSize, ErrStep (a step below the row), ErrBadArgument (no histogram spec). */
typedef struct HistogramSpec HistogramSpec;
StatusCode wyqiHistogramGetBufferSize(ElemType dataType, Size2D roiSize, const int32_t nLevels[],
    int32_t numChannels, int32_t uniform, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiHistogramInit(ElemType dataType, const Wyq32f* pLevels[], const int32_t nLevels[],
    int32_t numChannels, HistogramSpec* pSpec);
StatusCode wyqiHistogramUniformInit(ElemType dataType, const Wyq32f lowerLevel[], const Wyq32f upperLevel[],
    const int32_t nLevels[], int32_t numChannels, HistogramSpec* pSpec);
StatusCode wyqiHistogramGetLevels(const HistogramSpec* pSpec, Wyq32f* pLevels[]);
#define WYQ_HIST_DECL(t)                                                                                    \
  StatusCode wyqiHistogram_##t##_C1R(const Wyq##t* pSrc, int32_t srcStep, Size2D roiSize, Wyq32s* pHist,     \
      const HistogramSpec* pSpec, Wyq8u* pBuffer);                                                          \
  StatusCode wyqiHistogram_##t##_C3R(const Wyq##t* pSrc, int32_t srcStep, Size2D roiSize, Wyq32s* pHist[3],  \
      const HistogramSpec* pSpec, Wyq8u* pBuffer);                                                          \
  StatusCode wyqiHistogram_##t##_C4R(const Wyq##t* pSrc, int32_t srcStep, Size2D roiSize, Wyq32s* pHist[4],  \
      const HistogramSpec* pSpec, Wyq8u* pBuffer);
WYQ_HIST_DECL(8u)
WYQ_HIST_DECL(16u)
WYQ_HIST_DECL(16s)
WYQ_HIST_DECL(32f)
#undef WYQ_HIST_DECL

/* The Otsu level of an 8u region: the t whose split {<= t, > t} has the largest between-class variance of
 * the histogram (bin centres v + 0.5, double precision, the lowest t among equal maxima; 0 when no split
 * leaves both classes at least 2^-23 of the pixels). ErrNullPointer, ErrSize, ErrStep (step below width). */
StatusCode wyqiComputeThreshold_Otsu_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, Wyq8u* pThreshold);

/* --- adaptive thresholds --- */

/* dst = valueGT where the pixel is above the mean of the m x m square centred on it less delta, else
 * valueLE. Box: N * src > S - ceil(N * delta), S the exact square sum, N = m * m, N * delta a single-
 * precision product. Gauss: src > G - delta, G the sum weighted by the spec's normalised separable Gaussian,
 * in single precision in one fixed order (columns, then along the row; each pass the symmetric pairs from
 * the outside in, then the centre). Squares reach outside the region through the border: BorderRepl or
 * BorderConst (borderValue) with any of the side bits (that side is read from memory for r = m / 2 pixels),
 * or BorderAllInMem. In place equals a separate destination. delta above 255 gives valueGT everywhere, at
 * most -255 or NaN valueLE, mask 1 valueGT where delta > 0. The buffer serves the region size it was sized
 * for. The spec holds an absolute pointer into itself (8 + 24 + 4 * m bytes on 32-bit x86, 8 + 32 + 4 * m on
 * x86-64). Masks above 2901 (whose sums 255 * m * m would not fit 32 bits) are ErrMaskSize.
 * Thresholds (a C1R call with src == dst and equal steps runs the in-place form): ErrNullPointer, ErrSize,
 * ErrMaskSize (box: not square, below 1 or even), ErrBorder, ErrSpecMismatch (Gauss). Size queries and
 * Init: ErrNullPointer, ErrSize, ErrMaskSize, ErrDataType (not 8u), ErrChannels (not 1), ErrSizeOverflow. */
typedef struct AdaptiveGaussSpec AdaptiveGaussSpec;
StatusCode wyqiThresholdAdaptiveBoxGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType,
    int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiThresholdAdaptiveBox_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, Wyq32f delta, Wyq8u valueGT, Wyq8u valueLE, BorderWord border,
    Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiThresholdAdaptiveBox_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Size2D maskSize,
    Wyq32f delta, Wyq8u valueGT, Wyq8u valueLE, BorderWord border, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiThresholdAdaptiveGaussGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType,
    int32_t numChannels, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiThresholdAdaptiveGaussInit(Size2D roiSize, Size2D maskSize, ElemType dataType, int32_t numChannels,
    Wyq32f sigma, AdaptiveGaussSpec* pSpec);
StatusCode wyqiThresholdAdaptiveGauss_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Wyq32f delta, Wyq8u valueGT, Wyq8u valueLE, BorderWord border, Wyq8u borderValue,
    const AdaptiveGaussSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiThresholdAdaptiveGauss_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f delta,
    Wyq8u valueGT, Wyq8u valueLE, BorderWord border, Wyq8u borderValue, const AdaptiveGaussSpec* pSpec,
    Wyq8u* pBuffer);

/* --- comparisons of images and constants, tolerance comparisons, counting values in a range --- */
/* Compare, CompareC: a one-channel 8u mask, 255 where src1 (src) cmpOp src2 (value) holds in every compared
   channel (C1 one, C3 three, AC4 the first three, C4 four), else 0; exactly width bytes of each mask row
   are written. 8u and 16u compare unsigned, 16s signed, 32f ordered (a NaN operand fails every relation;
   +0 equals -0). CompareEqualEps(C): 255 where |a - b| <= eps, the difference formed in single precision;
   a NaN difference (also equal infinities) or a NaN eps fails. Checks: null pointers (the value pointer
   first), then every step below 1 (ErrStep), then the size (ErrSize), then eps below 0 (ErrEpsilon; -0 and
   NaN pass) or cmpOp outside CmpLT ... CmpGT (ErrMode); a failing call writes nothing.
   CountInRange: per channel (C1 one, C3 and AC4 three) the number of values with lower <= v <= upper
   (32f: a NaN value never counts, a NaN lower bound sets no lower limit, a NaN upper bound counts nothing),
   exact for every size. Checks: src, counts, lowerBound, upperBound null, then the step below 1, then the
   size, then a lower bound above its upper bound (ErrRange; ordered for 32f). */
StatusCode wyqiCompare_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_8u_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16s_AC4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16u_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompare_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_8u_C3R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_8u_AC4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_8u_C4R(const Wyq8u* src, int32_t srcStep, const Wyq8u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16s_C3R(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16s_AC4R(const Wyq16s* src, int32_t srcStep, const Wyq16s value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16s_C4R(const Wyq16s* src, int32_t srcStep, const Wyq16s value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16u_C3R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16u_AC4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_16u_C4R(const Wyq16u* src, int32_t srcStep, const Wyq16u value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_32f_AC4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareC_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, CmpOp cmpOp);
StatusCode wyqiCompareEqualEps_32f_C1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEps_32f_C3R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEps_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEps_32f_C4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEpsC_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f value, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEpsC_32f_C3R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEpsC_32f_AC4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[3], Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCompareEqualEpsC_32f_C4R(const Wyq32f* src, int32_t srcStep, const Wyq32f value[4], Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq32f eps);
StatusCode wyqiCountInRange_8u_C1R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, int32_t* counts, Wyq8u lowerBound, Wyq8u upperBound);
StatusCode wyqiCountInRange_8u_C3R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, int32_t* counts, const Wyq8u lowerBound[3], const Wyq8u upperBound[3]);
StatusCode wyqiCountInRange_8u_AC4R(const Wyq8u* src, int32_t srcStep, Size2D roiSize, int32_t* counts, const Wyq8u lowerBound[3], const Wyq8u upperBound[3]);
StatusCode wyqiCountInRange_32f_C1R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, int32_t* counts, Wyq32f lowerBound, Wyq32f upperBound);
StatusCode wyqiCountInRange_32f_C3R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, int32_t* counts, const Wyq32f lowerBound[3], const Wyq32f upperBound[3]);
StatusCode wyqiCountInRange_32f_AC4R(const Wyq32f* src, int32_t srcStep, Size2D roiSize, int32_t* counts, const Wyq32f lowerBound[3], const Wyq32f upperBound[3]);

/* --- fixed thresholds --- */
/* Per channel value s with threshold t (and value v): plain with CmpGT and _GT min(s, t), plain with CmpLT
   and _LT max(s, t); _GTVal (and _Val with CmpGT) v where s > t, _LTVal (and _Val with CmpLT) v where
   s < t, else s; _LTValGTVal vLT where s < tLT, vGT where s > tGT, else s. 32f: a NaN value becomes the
   threshold in the clamps, is copied by _GTVal and becomes the value in _LTVal and vLT in _LTValGTVal.
   AC4 keeps the destination's channel 3; C4 (_GTVal, _LTVal) thresholds all four channels. IR: in place.
   Checks: _Val first tests cmpOp (only CmpLT and CmpGT; else ErrMode); then null pointers, the size
   (ErrSize), the steps below 1 (ErrStep); then the threshold and value arrays null; then plain forms test
   cmpOp (ErrMode) and _LTValGTVal tLT > tGT in a channel (ErrThreshold, compared in the element type).
   _GTVal and _LTVal C3 and AC4 check as _Val does. A failing call writes nothing. */
StatusCode wyqiThreshold_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f threshold, CmpOp cmpOp);
StatusCode wyqiThreshold_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], CmpOp cmpOp);
StatusCode wyqiThreshold_GT_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u threshold);
StatusCode wyqiThreshold_GT_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u threshold);
StatusCode wyqiThreshold_GT_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_GT_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_GT_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_GT_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_GT_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s threshold);
StatusCode wyqiThreshold_GT_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s threshold);
StatusCode wyqiThreshold_GT_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_GT_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_GT_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_GT_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_GT_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u threshold);
StatusCode wyqiThreshold_GT_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u threshold);
StatusCode wyqiThreshold_GT_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_GT_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_GT_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_GT_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_GT_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f threshold);
StatusCode wyqiThreshold_GT_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f threshold);
StatusCode wyqiThreshold_GT_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_GT_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_GT_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_GT_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_LT_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u threshold);
StatusCode wyqiThreshold_LT_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u threshold);
StatusCode wyqiThreshold_LT_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_LT_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_LT_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_LT_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3]);
StatusCode wyqiThreshold_LT_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s threshold);
StatusCode wyqiThreshold_LT_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s threshold);
StatusCode wyqiThreshold_LT_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_LT_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_LT_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_LT_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3]);
StatusCode wyqiThreshold_LT_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u threshold);
StatusCode wyqiThreshold_LT_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u threshold);
StatusCode wyqiThreshold_LT_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_LT_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_LT_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_LT_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3]);
StatusCode wyqiThreshold_LT_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f threshold);
StatusCode wyqiThreshold_LT_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f threshold);
StatusCode wyqiThreshold_LT_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_LT_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_LT_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_LT_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3]);
StatusCode wyqiThreshold_GTVal_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u threshold, Wyq8u value);
StatusCode wyqiThreshold_GTVal_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u threshold, Wyq8u value);
StatusCode wyqiThreshold_GTVal_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_GTVal_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_GTVal_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[4], const Wyq8u value[4]);
StatusCode wyqiThreshold_GTVal_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[4], const Wyq8u value[4]);
StatusCode wyqiThreshold_GTVal_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_GTVal_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_GTVal_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s threshold, Wyq16s value);
StatusCode wyqiThreshold_GTVal_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s threshold, Wyq16s value);
StatusCode wyqiThreshold_GTVal_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_GTVal_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_GTVal_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[4], const Wyq16s value[4]);
StatusCode wyqiThreshold_GTVal_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[4], const Wyq16s value[4]);
StatusCode wyqiThreshold_GTVal_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_GTVal_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_GTVal_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u threshold, Wyq16u value);
StatusCode wyqiThreshold_GTVal_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u threshold, Wyq16u value);
StatusCode wyqiThreshold_GTVal_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_GTVal_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_GTVal_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[4], const Wyq16u value[4]);
StatusCode wyqiThreshold_GTVal_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[4], const Wyq16u value[4]);
StatusCode wyqiThreshold_GTVal_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_GTVal_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_GTVal_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f threshold, Wyq32f value);
StatusCode wyqiThreshold_GTVal_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f threshold, Wyq32f value);
StatusCode wyqiThreshold_GTVal_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_GTVal_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_GTVal_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[4], const Wyq32f value[4]);
StatusCode wyqiThreshold_GTVal_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[4], const Wyq32f value[4]);
StatusCode wyqiThreshold_GTVal_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_GTVal_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_LTVal_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u threshold, Wyq8u value);
StatusCode wyqiThreshold_LTVal_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u threshold, Wyq8u value);
StatusCode wyqiThreshold_LTVal_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_LTVal_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_LTVal_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[4], const Wyq8u value[4]);
StatusCode wyqiThreshold_LTVal_8u_C4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[4], const Wyq8u value[4]);
StatusCode wyqiThreshold_LTVal_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_LTVal_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3]);
StatusCode wyqiThreshold_LTVal_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s threshold, Wyq16s value);
StatusCode wyqiThreshold_LTVal_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s threshold, Wyq16s value);
StatusCode wyqiThreshold_LTVal_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_LTVal_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_LTVal_16s_C4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[4], const Wyq16s value[4]);
StatusCode wyqiThreshold_LTVal_16s_C4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[4], const Wyq16s value[4]);
StatusCode wyqiThreshold_LTVal_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_LTVal_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3]);
StatusCode wyqiThreshold_LTVal_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u threshold, Wyq16u value);
StatusCode wyqiThreshold_LTVal_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u threshold, Wyq16u value);
StatusCode wyqiThreshold_LTVal_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_LTVal_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_LTVal_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[4], const Wyq16u value[4]);
StatusCode wyqiThreshold_LTVal_16u_C4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[4], const Wyq16u value[4]);
StatusCode wyqiThreshold_LTVal_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_LTVal_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3]);
StatusCode wyqiThreshold_LTVal_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f threshold, Wyq32f value);
StatusCode wyqiThreshold_LTVal_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f threshold, Wyq32f value);
StatusCode wyqiThreshold_LTVal_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_LTVal_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_LTVal_32f_C4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[4], const Wyq32f value[4]);
StatusCode wyqiThreshold_LTVal_32f_C4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[4], const Wyq32f value[4]);
StatusCode wyqiThreshold_LTVal_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_LTVal_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3]);
StatusCode wyqiThreshold_Val_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u threshold, Wyq8u value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u threshold, Wyq8u value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u threshold[3], const Wyq8u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s threshold, Wyq16s value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s threshold, Wyq16s value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s threshold[3], const Wyq16s value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u threshold, Wyq16u value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u threshold, Wyq16u value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u threshold[3], const Wyq16u value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f threshold, Wyq32f value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f threshold, Wyq32f value, CmpOp cmpOp);
StatusCode wyqiThreshold_Val_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_Val_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f threshold[3], const Wyq32f value[3], CmpOp cmpOp);
StatusCode wyqiThreshold_LTValGTVal_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u thresholdLT, Wyq8u valueLT, Wyq8u thresholdGT, Wyq8u valueGT);
StatusCode wyqiThreshold_LTValGTVal_8u_C1IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u thresholdLT, Wyq8u valueLT, Wyq8u thresholdGT, Wyq8u valueGT);
StatusCode wyqiThreshold_LTValGTVal_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u thresholdLT[3], const Wyq8u valueLT[3], const Wyq8u thresholdGT[3], const Wyq8u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_8u_C3IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u thresholdLT[3], const Wyq8u valueLT[3], const Wyq8u thresholdGT[3], const Wyq8u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u thresholdLT[3], const Wyq8u valueLT[3], const Wyq8u thresholdGT[3], const Wyq8u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq8u thresholdLT[3], const Wyq8u valueLT[3], const Wyq8u thresholdGT[3], const Wyq8u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16s_C1R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s thresholdLT, Wyq16s valueLT, Wyq16s thresholdGT, Wyq16s valueGT);
StatusCode wyqiThreshold_LTValGTVal_16s_C1IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s thresholdLT, Wyq16s valueLT, Wyq16s thresholdGT, Wyq16s valueGT);
StatusCode wyqiThreshold_LTValGTVal_16s_C3R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s thresholdLT[3], const Wyq16s valueLT[3], const Wyq16s thresholdGT[3], const Wyq16s valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16s_C3IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s thresholdLT[3], const Wyq16s valueLT[3], const Wyq16s thresholdGT[3], const Wyq16s valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16s_AC4R(const Wyq16s* src, int32_t srcStep, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s thresholdLT[3], const Wyq16s valueLT[3], const Wyq16s thresholdGT[3], const Wyq16s valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16s_AC4IR(Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16s thresholdLT[3], const Wyq16s valueLT[3], const Wyq16s thresholdGT[3], const Wyq16s valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u thresholdLT, Wyq16u valueLT, Wyq16u thresholdGT, Wyq16u valueGT);
StatusCode wyqiThreshold_LTValGTVal_16u_C1IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u thresholdLT, Wyq16u valueLT, Wyq16u thresholdGT, Wyq16u valueGT);
StatusCode wyqiThreshold_LTValGTVal_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u thresholdLT[3], const Wyq16u valueLT[3], const Wyq16u thresholdGT[3], const Wyq16u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16u_C3IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u thresholdLT[3], const Wyq16u valueLT[3], const Wyq16u thresholdGT[3], const Wyq16u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u thresholdLT[3], const Wyq16u valueLT[3], const Wyq16u thresholdGT[3], const Wyq16u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq16u thresholdLT[3], const Wyq16u valueLT[3], const Wyq16u thresholdGT[3], const Wyq16u valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_32f_C1R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, Wyq32f thresholdLT, Wyq32f valueLT, Wyq32f thresholdGT, Wyq32f valueGT);
StatusCode wyqiThreshold_LTValGTVal_32f_C1IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f thresholdLT, Wyq32f valueLT, Wyq32f thresholdGT, Wyq32f valueGT);
StatusCode wyqiThreshold_LTValGTVal_32f_C3R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f thresholdLT[3], const Wyq32f valueLT[3], const Wyq32f thresholdGT[3], const Wyq32f valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_32f_C3IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f thresholdLT[3], const Wyq32f valueLT[3], const Wyq32f thresholdGT[3], const Wyq32f valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_32f_AC4R(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roiSize, const Wyq32f thresholdLT[3], const Wyq32f valueLT[3], const Wyq32f thresholdGT[3], const Wyq32f valueGT[3]);
StatusCode wyqiThreshold_LTValGTVal_32f_AC4IR(Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, const Wyq32f thresholdLT[3], const Wyq32f valueLT[3], const Wyq32f thresholdGT[3], const Wyq32f valueGT[3]);

/* --- box filters with border, window sums, row and column sums, the double-precision box filter --- */

/* The box filter: dst(x, y, c) = the mean of the maskWidth x maskHeight source pixels from column x - ax, row
 * y - ay, ax = (maskWidth - 1) / 2, ay = (maskHeight - 1) / 2 (an even mask reaches one pixel further right
 * and down), over the source extended by the border word (kind BorderRepl, BorderMirr, BorderConst with any
 * side bits 0x10, 0x20, 0x40, 0x80, or BorderAllInMem alone; mirror about the edge of the readable block,
 * back and forth at any width). Integer means are rounded to nearest from the exact sum (16s C1, C3 halves
 * away from zero, 16s C4, AC4 and the unsigned types upward) and saturated, whatever the caller's rounding
 * field; 32f means are float(sum) x (1 / area) in the caller's mode. src may equal dst; AC4 keeps the
 * destination's fourth channel. pBuffer: at least wyqiFilterBoxBorderGetBufferSize bytes for the same
 * region, mask, type and channel count (4 for AC4); a buffer serves the region size it was queried for only
 * (a smaller region can need more). */
StatusCode wyqiFilterBoxBorderGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType, int32_t numChannels,
    int32_t* pBufferSize);
StatusCode wyqiFilterBoxBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterBoxBorder_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);

/* Window sums with border: dst(x, y, c) = the sum of the maskWidth x maskHeight source pixels around (x, y),
 * the window and the border word as for the box filter above. 8u sums are exact (saturated to 2147483647),
 * 16-bit sums exact and converted once to single precision, 32f sums formed in double precision and
 * rounded once; AC4 keeps the destination's fourth channel. The buffer as for the box filter. */
StatusCode wyqiSumWindowGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType, int32_t numChannels,
    int32_t* pBufferSize);
StatusCode wyqiSumWindow_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_8u32s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_8u32s_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_8u32s_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16u32f_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16u32f_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16u32f_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16s32f_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16s32f_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_16s32f_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiSumWindow_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);

/* Row and column sums without border: dst(x, y, c) = the sum of src(x - anchor + i, y, c) (rows) or
 * src(x, y - anchor + i, c) (columns) for i < maskSize, every pixel read from memory; exact integer sums
 * converted once to single precision. 0 <= anchor < maskSize (ErrAnchor). */
StatusCode wyqiSumWindowRow_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_8u32f_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_8u32f_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_16s32f_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_16s32f_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_16u32f_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowRow_16u32f_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_8u32f_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_8u32f_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_16s32f_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_16s32f_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_16u32f_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);
StatusCode wyqiSumWindowColumn_16u32f_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, int32_t maskSize, int32_t anchor);

/* The double-precision box filter read in place: dst(x, y) = the mean of the maskSize block whose top-left
 * element is src moved up anchor.y rows and left anchor.x elements, plus (x, y); every element of every
 * block must be readable (no border); steps are used rounded down to whole elements; source and
 * destination apart. Anchors are not checked. ErrNullPointer, ErrSize (region or mask below 1), ErrStep
 * (srcStep below (width + maskWidth - 1) * 8, dstStep below width * 8). */
StatusCode wyqiFilterBox_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Size2D dstRoiSize,
    Size2D maskSize, Point2D anchor);

/* --- fixed-kernel filters with border: Sobel, Scharr, Prewitt and Roberts derivatives, Laplace, high-pass,
 * sharpen --- */
/* Mask codes of the fixed kernels. */
#ifndef WYQ_MASK_CODE_DEFINED
#define WYQ_MASK_CODE_DEFINED
typedef int32_t MaskCode;
enum { Mask3x3 = 33, Mask5x5 = 55 };
#endif
/* The derivative filters correlate a one-channel region with one fixed 3x3 or 5x5 kernel (Scharr, Prewitt
 * and Roberts: 3x3 only). Border: BorderRepl, BorderMirr or BorderConst with any side bits, or 0xF0 (all
 * four side bits set: every surrounding pixel read from memory, whatever the kind); a word of 256 or more,
 * negative included, is ErrBorder. The value is the constant source pixel (BorderConst). 8u16s and 16s are
 * exact (16s saturated once); 32f evaluates the operator's two passes in one fixed grouping. 16s and 32f
 * may filter in place (pSrc == pDst, equal steps). Checks: null pointers, sizes, step alignment (8u16s: the
 * destination step even; 16s: both even; 32f: both multiples of 4), mask, border. pBuffer: at least the
 * operator's query for the same region, mask and types. The queries take (roi, mask, source type,
 * destination type, channels = 1); a size above 2^31 - 1 writes 0 and returns ErrSizeOverflow. */
StatusCode wyqiFilterSobelVertBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSobelHorizBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterScharrVertMaskBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterScharrHorizMaskBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterPrewittVertBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterPrewittHorizBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterRobertsDownBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterRobertsUpBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSobelVertSecondBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSobelHorizSecondBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSobelNegVertBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSobelVertBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelVertBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelVertBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelHorizBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelHorizBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelHorizBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterScharrVertMaskBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterScharrVertMaskBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterScharrVertMaskBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterScharrHorizMaskBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterScharrHorizMaskBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterScharrHorizMaskBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterPrewittVertBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterPrewittVertBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterPrewittVertBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterPrewittHorizBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterPrewittHorizBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterPrewittHorizBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRobertsDownBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRobertsDownBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRobertsDownBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRobertsUpBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRobertsUpBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterRobertsUpBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelVertSecondBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelVertSecondBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelHorizSecondBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelHorizSecondBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelNegVertBorder_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobelNegVertBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
/* Plain Sobel filters: the magnitude (NormL1 or NormL2) of the Sobel gradient vector (Mask3x3 or Mask5x5),
 * computed by wyqiGradientVectorSobel_<types>_C1R, whose status they return. Checks: ErrNullPointer, ErrSize,
 * ErrStepAlign, ErrMaskSize, ErrBadArgument (norm), ErrBorder (BorderRepl or BorderConst with side bits, or
 * BorderAllInMem; no mirror). The query checks mask, norm, types (8u to 16s; 16s, 16u, 32f to 32f) and one
 * channel, then gives wyqiGradientVectorGetBufferSize's result. */
StatusCode wyqiFilterSobelGetBufferSize(Size2D roiSize, MaskCode mask, NormFlag normType, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSobel_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize,
    MaskCode mask, NormFlag normType, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobel_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, NormFlag normType, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobel_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, NormFlag normType, BorderWord borderType, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSobel_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    MaskCode mask, NormFlag normType, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
/* Laplace (3x3: 8 at the centre, -1 around; 5x5), high-pass (3x3 the Laplace 3x3; 5x5: 24 at the centre,
 * -1 around) and sharpen (3x3 only: (17c - sum of the nine) / 8) of 8u, 16s and 32f images, C1, C3, C4 and
 * AC4 (the fourth channel of the destination kept). Border: BorderRepl or BorderConst with any side bits,
 * or 0xF0 (all four bits set: nothing made up, a null value pointer accepted); mirror is ErrBorder.
 * Integers: exact sums saturated (sharpen rounded to nearest even); 32f: one grouping per kernel for every
 * layout and column. Checks: null pointers, sizes, mask, border, a null value pointer of C3, C4, AC4 with
 * BorderConst. No in-place form. The queries take (roi, mask, source type, destination type (the same),
 * channels 1, 3 or 4 (4 for AC4)); a size above 2^31 - 1 writes 0 and returns ErrSizeOverflow. */
StatusCode wyqiFilterLaplaceBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterHipassBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterSharpenBorderGetBufferSize(Size2D roiSize, MaskCode mask, ElemType srcDataType,
    ElemType dstDataType, int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterLaplaceBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterLaplaceBorder_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterHipassBorder_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterSharpenBorder_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask, BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);

/* --- median, minimum and maximum filters with border; 3x3 dilation and erosion of 64f images --- */

/* The median filter: dst(x, y, c) = the middle of the maskWidth x maskHeight samples of channel c centred on
 * (x, y) (both sides odd), over the source extended by the border word (kind BorderRepl or BorderConst with
 * any side bits 0x10, 0x20, 0x40, 0x80, or BorderAllInMem alone; a mask of width 1 reads left and right, of
 * height 1 top and bottom, from memory). 32f samples are ordered by bit pattern: -0 below +0, NaN beyond the
 * infinities by sign. The single-channel forms may run in place (src equal to dst); AC4 keeps the
 * destination's fourth channel. pBuffer: wyqiFilterMedianBorderGetBufferSize bytes for the same region, mask,
 * type and channel count (4 for AC4), at any alignment. */
StatusCode wyqiFilterMedianBorderGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType,
    int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterMedianBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMedianBorder_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);

/* The maximum and minimum filters: dst(x, y, c) = the extremum of the maskWidth x maskHeight samples from
 * column x - (maskWidth - 1) / 2, row y - (maskHeight - 1) / 2 (an even mask reaches one pixel further right
 * and down), over the source extended by the border word (BorderRepl, BorderMirr, BorderConst with any side
 * bits, or BorderAllInMem alone). 32f: each window row is folded left to right, then the rows top to
 * bottom, the accumulator kept only while strictly greater (less) than the next value: a NaN replaces it and
 * of equal values the later wins. No in-place form; AC4 keeps the destination's fourth channel. pBuffer:
 * the query's bytes for the same region, mask, type and channel count (4 for AC4); the minimum's query is
 * the maximum's. */
StatusCode wyqiFilterMaxBorderGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType,
    int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterMinBorderGetBufferSize(Size2D roiSize, Size2D maskSize, ElemType dataType,
    int32_t numChannels, int32_t* pBufferSize);
StatusCode wyqiFilterMaxBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMaxBorder_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiFilterMinBorder_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, Size2D maskSize, BorderWord border, const Wyq32f* pBorderValue, Wyq8u* pBuffer);

/* The 3x3 maximum (dilation) and minimum (erosion) of a 64f image over the caller's one-pixel frame (rows
 * -1 .. H, columns -1 .. W readable); srcStep >= 8W + 16 and dstStep >= 8W bytes, no overlap. Each row's
 * three values are folded left to right, then the rows top to bottom, the accumulator kept only while
 * strictly greater (less) than the next value. */
StatusCode wyqiDilate3x3_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
    Size2D roiSize);
StatusCode wyqiErode3x3_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
    Size2D roiSize);

/* --- median filters without border: anchored 32f and 64f, cross, colour, weighted centre, three planes --- */

/* The anchored medians: dst(x, y, c) = the middle of the maskWidth x maskHeight samples of channel c from
 * column x - anchor.x, row y - anchor.y (both sides odd, 0 <= anchor < mask: ErrAnchor), read from the
 * caller's memory; C4 filters all four channels. 32f: srcStep >= (W + maskWidth - 1) x 12 (C3) or 16 (C4)
 * bytes (ErrStep); pBuffer (the 32f query's bytes) is needed only for masks other than 1x1, 1x3, 1x5,
 * 3x1, 5x1, 3x3 and 5x5. 64f: pBuffer of the 64f query's bytes is always needed; its general masks order
 * by bit pattern (-0 below +0, NaN beyond the infinities). The queries: ErrSizeOverflow with 0 written
 * when the size passes 2^31 - 1. */
StatusCode wyqiFilterMedianGetBufferSize_32f(Size2D dstRoiSize, Size2D maskSize, int32_t numChannels,
    int32_t* pBufferSize);
StatusCode wyqiFilterMedianGetBufferSize_64f(Size2D dstRoiSize, Size2D maskSize, int32_t numChannels,
    int32_t* pBufferSize);
StatusCode wyqiFilterMedian_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq8u* pBuffer);
StatusCode wyqiFilterMedian_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq8u* pBuffer);
StatusCode wyqiFilterMedian_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
    Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq8u* pBuffer);

/* The per-pixel median of three planes read with one step. Sizes are checked before the plane pointers. */
StatusCode wyqiMedian_8u_P3C1R(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize);

/* The cross median: per channel the median of the centre row and column of a Mask3x3 (5 samples) or
 * Mask5x5 (9 samples) mask, read from the caller's memory (a frame of 1 or 2 pixels). AC4 keeps the
 * destination's fourth channel. No in-place form. */
StatusCode wyqiFilterMedianCross_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianCross_16u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);

/* The colour median: the pixel of the Mask3x3 or Mask5x5 window (read from the caller's memory) whose L1
 * colour distances to the window's pixels add up least, the lowest row-major index winning ties. 32f:
 * each sum is formed from the window's pixels only, in extended precision rounded once; NaN sums never
 * win (index 0 when all are NaN). AC4 keeps the destination's fourth channel. */
StatusCode wyqiFilterMedianColor_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianColor_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianColor_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianColor_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianColor_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);
StatusCode wyqiFilterMedianColor_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
    Size2D roiSize, MaskCode mask);

/* The weighted-centre 3x3 median: the median of the eight neighbours and `weight` copies of the centre
 * (weight < 1: ErrCenterWeight; an even weight acts as weight - 1 and returns WarnEvenWeight; 9 and above
 * copy the region without reading the frame). */
StatusCode wyqiFilterMedianWeightedCenter3x3_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
    int32_t dstStep, Size2D roiSize, int32_t weight);

/* --- fixed 8x8 DCT, zigzag order, Bartlett and Hamming windows of an image --- */
StatusCode wyqiDCT8x8Fwd_32f_C1(const Wyq32f* pSrc, Wyq32f* pDst);
StatusCode wyqiDCT8x8Fwd_32f_C1I(Wyq32f* pSrcDst);
StatusCode wyqiDCT8x8Inv_32f_C1(const Wyq32f* pSrc, Wyq32f* pDst);
StatusCode wyqiDCT8x8Inv_32f_C1I(Wyq32f* pSrcDst);
StatusCode wyqiDCT8x8Fwd_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8Fwd_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiDCT8x8Fwd_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst);
StatusCode wyqiDCT8x8Fwd_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst);
StatusCode wyqiDCT8x8FwdLS_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, Wyq16s addVal);
StatusCode wyqiDCT8x8Inv_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8Inv_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiDCT8x8Inv_16s_C1R(const Wyq16s* pSrc, Wyq16s* pDst, int32_t dstStep);
StatusCode wyqiDCT8x8Inv_16s8u_C1R(const Wyq16s* pSrc, Wyq8u* pDst, int32_t dstStep);
StatusCode wyqiDCT8x8InvLSClip_16s8u_C1R(const Wyq16s* pSrc, Wyq8u* pDst, int32_t dstStep, Wyq16s addVal, Wyq8u clipDown, Wyq8u clipUp);
StatusCode wyqiDCT8x8Inv_A10_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8Inv_A10_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiDCT8x8Inv_4x4_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8Inv_4x4_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiDCT8x8Inv_2x2_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8Inv_2x2_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiDCT8x8To4x4Inv_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8To4x4Inv_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiDCT8x8To2x2Inv_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiDCT8x8To2x2Inv_16s_C1I(Wyq16s* pSrcDst);
StatusCode wyqiZigzagFwd8x8_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiZigzagInv8x8_16s_C1(const Wyq16s* pSrc, Wyq16s* pDst);
StatusCode wyqiWinBartlett_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlett_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlett_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlett_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlett_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlett_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettGetBufferSize(ElemType dataType, Size2D roiSize, int32_t* pSize);
StatusCode wyqiWinHamming_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHamming_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHamming_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHamming_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHamming_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHamming_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingGetBufferSize(ElemType dataType, Size2D roiSize, int32_t* pSize);
StatusCode wyqiWinBartlettSep_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettSep_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettSep_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettSep_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettSep_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettSep_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinBartlettSepGetBufferSize(ElemType dataType, Size2D roiSize, int32_t* pSize);
StatusCode wyqiWinHammingSep_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingSep_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingSep_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingSep_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingSep_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingSep_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u* pBuffer);
StatusCode wyqiWinHammingSepGetBufferSize(ElemType dataType, Size2D roiSize, int32_t* pSize);

/* --- alpha compositing, premultiplication and colour-key compositing --- */
/* Compositing of a first image A with a second image B under one of twelve operations (AlphaOp): over, in,
 * out, atop, xor and plus, and the same six on sources whose colour is already premultiplied by their own
 * alpha (6 to 11). Alphas come from the images (AC1: every value is an alpha and the destination receives the
 * alpha result; AC4: channel 4; AP4: plane 4, one step for the four planes) or from two constants (AlphaCompC:
 * C1, C3, C4 composite every channel, AC4 keeps channel 4 of the destination, AP4 never touches plane 4).
 * Full scale is the type's maximum (1.0 for 32f, 2^31 - 1 for 32s); integer results are rounded as each type's
 * rules state, in the caller's rounding mode where they convert from floating point. In-place forms write
 * over the second image. -8 for a null pointer (every plane pointer included), -6 for a width or height below
 * 1, -50 for a code outside 0 to 11; steps are used unchanged. */
typedef int32_t AlphaOp;

enum {
    AlphaOver = 0, AlphaIn = 1, AlphaOut = 2, AlphaAtop = 3, AlphaXor = 4, AlphaPlus = 5,
    AlphaOverPremul = 6, AlphaInPremul = 7, AlphaOutPremul = 8, AlphaAtopPremul = 9, AlphaXorPremul = 10,
    AlphaPlusPremul = 11
};

StatusCode wyqiAlphaComp_8u_AC1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_8u_AC4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_8u_AP4R(const Wyq8u* const src1[4], int32_t src1Step, const Wyq8u* const src2[4], int32_t src2Step, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_8u_AP4IR(const Wyq8u* const src[4], int32_t srcStep, Wyq8u* const srcDst[4], int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_C1R(const Wyq8u* src1, int32_t src1Step, Wyq8u alpha1, const Wyq8u* src2, int32_t src2Step, Wyq8u alpha2, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_C1IR(const Wyq8u* src, int32_t srcStep, Wyq8u alpha1, Wyq8u* srcDst, int32_t srcDstStep, Wyq8u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_C3R(const Wyq8u* src1, int32_t src1Step, Wyq8u alpha1, const Wyq8u* src2, int32_t src2Step, Wyq8u alpha2, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_C3IR(const Wyq8u* src, int32_t srcStep, Wyq8u alpha1, Wyq8u* srcDst, int32_t srcDstStep, Wyq8u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_C4R(const Wyq8u* src1, int32_t src1Step, Wyq8u alpha1, const Wyq8u* src2, int32_t src2Step, Wyq8u alpha2, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_C4IR(const Wyq8u* src, int32_t srcStep, Wyq8u alpha1, Wyq8u* srcDst, int32_t srcDstStep, Wyq8u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_AC4R(const Wyq8u* src1, int32_t src1Step, Wyq8u alpha1, const Wyq8u* src2, int32_t src2Step, Wyq8u alpha2, Wyq8u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_AC4IR(const Wyq8u* src, int32_t srcStep, Wyq8u alpha1, Wyq8u* srcDst, int32_t srcDstStep, Wyq8u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_AP4R(const Wyq8u* const src1[4], int32_t src1Step, Wyq8u alpha1, const Wyq8u* const src2[4], int32_t src2Step, Wyq8u alpha2, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_8u_AP4IR(const Wyq8u* const src[4], int32_t srcStep, Wyq8u alpha1, Wyq8u* const srcDst[4], int32_t srcDstStep, Wyq8u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16u_AC1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16u_AC4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16u_AP4R(const Wyq16u* const src1[4], int32_t src1Step, const Wyq16u* const src2[4], int32_t src2Step, Wyq16u* const dst[4], int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16u_AP4IR(const Wyq16u* const src[4], int32_t srcStep, Wyq16u* const srcDst[4], int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_C1R(const Wyq16u* src1, int32_t src1Step, Wyq16u alpha1, const Wyq16u* src2, int32_t src2Step, Wyq16u alpha2, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_C1IR(const Wyq16u* src, int32_t srcStep, Wyq16u alpha1, Wyq16u* srcDst, int32_t srcDstStep, Wyq16u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_C3R(const Wyq16u* src1, int32_t src1Step, Wyq16u alpha1, const Wyq16u* src2, int32_t src2Step, Wyq16u alpha2, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_C3IR(const Wyq16u* src, int32_t srcStep, Wyq16u alpha1, Wyq16u* srcDst, int32_t srcDstStep, Wyq16u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_C4R(const Wyq16u* src1, int32_t src1Step, Wyq16u alpha1, const Wyq16u* src2, int32_t src2Step, Wyq16u alpha2, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_C4IR(const Wyq16u* src, int32_t srcStep, Wyq16u alpha1, Wyq16u* srcDst, int32_t srcDstStep, Wyq16u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_AC4R(const Wyq16u* src1, int32_t src1Step, Wyq16u alpha1, const Wyq16u* src2, int32_t src2Step, Wyq16u alpha2, Wyq16u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_AC4IR(const Wyq16u* src, int32_t srcStep, Wyq16u alpha1, Wyq16u* srcDst, int32_t srcDstStep, Wyq16u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_AP4R(const Wyq16u* const src1[4], int32_t src1Step, Wyq16u alpha1, const Wyq16u* const src2[4], int32_t src2Step, Wyq16u alpha2, Wyq16u* const dst[4], int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16u_AP4IR(const Wyq16u* const src[4], int32_t srcStep, Wyq16u alpha1, Wyq16u* const srcDst[4], int32_t srcDstStep, Wyq16u alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16s_AC1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16s_AC4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_16s_AC4IR(const Wyq16s* src, int32_t srcStep, Wyq16s* srcDst, int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16s_C1R(const Wyq16s* src1, int32_t src1Step, Wyq16s alpha1, const Wyq16s* src2, int32_t src2Step, Wyq16s alpha2, Wyq16s* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_16s_C1IR(const Wyq16s* src, int32_t srcStep, Wyq16s alpha1, Wyq16s* srcDst, int32_t srcDstStep, Wyq16s alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32f_AC1R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32f_AC4R(const Wyq32f* src1, int32_t src1Step, const Wyq32f* src2, int32_t src2Step, Wyq32f* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32f_AC4IR(const Wyq32f* src, int32_t srcStep, Wyq32f* srcDst, int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_32f_C1R(const Wyq32f* src1, int32_t src1Step, Wyq32f alpha1, const Wyq32f* src2, int32_t src2Step, Wyq32f alpha2, Wyq32f* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_32f_C1IR(const Wyq32f* src, int32_t srcStep, Wyq32f alpha1, Wyq32f* srcDst, int32_t srcDstStep, Wyq32f alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32s_AC1R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32s_AC4R(const Wyq32s* src1, int32_t src1Step, const Wyq32s* src2, int32_t src2Step, Wyq32s* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32s_AC4IR(const Wyq32s* src, int32_t srcStep, Wyq32s* srcDst, int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_32s_C1R(const Wyq32s* src1, int32_t src1Step, Wyq32s alpha1, const Wyq32s* src2, int32_t src2Step, Wyq32s alpha2, Wyq32s* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_32s_C1IR(const Wyq32s* src, int32_t srcStep, Wyq32s alpha1, Wyq32s* srcDst, int32_t srcDstStep, Wyq32s alpha2, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32u_AC1R(const Wyq32u* src1, int32_t src1Step, const Wyq32u* src2, int32_t src2Step, Wyq32u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32u_AC4R(const Wyq32u* src1, int32_t src1Step, const Wyq32u* src2, int32_t src2Step, Wyq32u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaComp_32u_AC4IR(const Wyq32u* src, int32_t srcStep, Wyq32u* srcDst, int32_t srcDstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_32u_C1R(const Wyq32u* src1, int32_t src1Step, Wyq32u alpha1, const Wyq32u* src2, int32_t src2Step, Wyq32u alpha2, Wyq32u* dst, int32_t dstStep, Size2D roiSize, AlphaOp alphaType);
StatusCode wyqiAlphaCompC_32u_C1IR(const Wyq32u* src, int32_t srcStep, Wyq32u alpha1, Wyq32u* srcDst, int32_t srcDstStep, Wyq32u alpha2, Size2D roiSize, AlphaOp alphaType);

/* Premultiplication: every colour value times its alpha (channel 4, plane 4, or the constant) divided by the
 * full scale (255, 65535) and rounded to nearest. AC4R copies the alpha channel, AP4R the alpha plane; the
 * constant AC4 and AP4 forms write the constant as the alpha; C4 multiplies all four channels. -8 for a null
 * pointer (every plane pointer included), -6 for a width or height below 1. */
StatusCode wyqiAlphaPremul_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_8u_AC4IR(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_8u_AP4R(const Wyq8u* const src[4], int32_t srcStep, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_8u_AP4IR(Wyq8u* const srcDst[4], int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_C1R(const Wyq8u* src, int32_t srcStep, Wyq8u alpha, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_C1IR(Wyq8u alpha, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_C3R(const Wyq8u* src, int32_t srcStep, Wyq8u alpha, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_C3IR(Wyq8u alpha, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_C4R(const Wyq8u* src, int32_t srcStep, Wyq8u alpha, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_C4IR(Wyq8u alpha, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_AC4R(const Wyq8u* src, int32_t srcStep, Wyq8u alpha, Wyq8u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_AC4IR(Wyq8u alpha, Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_AP4R(const Wyq8u* const src[4], int32_t srcStep, Wyq8u alpha, Wyq8u* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_8u_AP4IR(Wyq8u alpha, Wyq8u* const srcDst[4], int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_16u_AC4IR(Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_16u_AP4R(const Wyq16u* const src[4], int32_t srcStep, Wyq16u* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremul_16u_AP4IR(Wyq16u* const srcDst[4], int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_C1R(const Wyq16u* src, int32_t srcStep, Wyq16u alpha, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_C1IR(Wyq16u alpha, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_C3R(const Wyq16u* src, int32_t srcStep, Wyq16u alpha, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_C3IR(Wyq16u alpha, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_C4R(const Wyq16u* src, int32_t srcStep, Wyq16u alpha, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_C4IR(Wyq16u alpha, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_AC4R(const Wyq16u* src, int32_t srcStep, Wyq16u alpha, Wyq16u* dst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_AC4IR(Wyq16u alpha, Wyq16u* srcDst, int32_t srcDstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_AP4R(const Wyq16u* const src[4], int32_t srcStep, Wyq16u alpha, Wyq16u* const dst[4], int32_t dstStep, Size2D roiSize);
StatusCode wyqiAlphaPremulC_16u_AP4IR(Wyq16u alpha, Wyq16u* const srcDst[4], int32_t srcDstStep, Size2D roiSize);

/* Colour keys: each destination pixel is the second source's where the first source's pixel equals the key
 * in every channel (C4: the fourth too; 16s compares bit patterns), else the first source's. -8 for a null
 * pointer (the key array included), -6 for a width or height below 1, -16 for a step below 1.
 * AlphaCompColorKey: pixels of the first source equal to the four key bytes take channels 1 to 3 of the
 * second source; the others the plain composite (codes 0 to 5, else -50) of the two constant alphas; channel
 * 4 of the destination is never written; -8 also for a null key; steps are not checked. */
StatusCode wyqiCompColorKey_8u_C1R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, Wyq8u colorKey);
StatusCode wyqiCompColorKey_8u_C3R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u colorKey[3]);
StatusCode wyqiCompColorKey_8u_C4R(const Wyq8u* src1, int32_t src1Step, const Wyq8u* src2, int32_t src2Step, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u colorKey[4]);
StatusCode wyqiCompColorKey_16u_C1R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, Wyq16u colorKey);
StatusCode wyqiCompColorKey_16u_C3R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u colorKey[3]);
StatusCode wyqiCompColorKey_16u_C4R(const Wyq16u* src1, int32_t src1Step, const Wyq16u* src2, int32_t src2Step, Wyq16u* dst, int32_t dstStep, Size2D roiSize, const Wyq16u colorKey[4]);
StatusCode wyqiCompColorKey_16s_C1R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, Wyq16s colorKey);
StatusCode wyqiCompColorKey_16s_C3R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s colorKey[3]);
StatusCode wyqiCompColorKey_16s_C4R(const Wyq16s* src1, int32_t src1Step, const Wyq16s* src2, int32_t src2Step, Wyq16s* dst, int32_t dstStep, Size2D roiSize, const Wyq16s colorKey[4]);
StatusCode wyqiAlphaCompColorKey_8u_AC4R(const Wyq8u* src1, int32_t src1Step, Wyq8u alpha1, const Wyq8u* src2, int32_t src2Step, Wyq8u alpha2, Wyq8u* dst, int32_t dstStep, Size2D roiSize, const Wyq8u colorKey[4], AlphaOp alphaType);


/* --- two-dimensional FFT of power-of-two sides, packed spectra: products, magnitude, phase, conversions --- */
/* W = 2^orderX columns, H = 2^orderY rows. wyqiFFTGetSize_* report the bytes of spec, initialisation
 * scratch and work buffer (each with 64 bytes of alignment slack); wyqiFFTInit_* build the spec at pSpec
 * rounded up to 64, and every transform takes the same unaligned pointer. A spec holds addresses into its
 * own block: it cannot be moved. The flag is the FftFlag of the one-dimensional FFT (1 scales the forward
 * direction by 1/(W*H), 2 the inverse, 4 both by 1/sqrt(W*H), 8 none). A transform always needs its work
 * buffer. Sizes that do not fit 31 bits give ErrSizeOverflow, with nothing written.
 * Real spectra are stored packed (RCPack2D), in an image of the source's size and layout: columns 0 and
 * W-1 hold the one-dimensional Pack format of F(0, .) and F(W/2, .) down the column, the column pairs
 * (2k-1, 2k) Re and Im of F(k, v) in row v. AC4 leaves channel 3 alone everywhere.
 * The magnitude and phase of packed spectra take a work buffer of the queried size; the conversions
 * between packed and full complex spectra take none. */
typedef struct ImgFourierSpec ImgFourierSpec;
enum { TagImgFFT_C = 25, TagImgFFT_R = 26, TagImgDFT_C = 27, TagImgDFT_R = 28 };
StatusCode wyqiFFTGetSize_C_32fc(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint, int32_t* pSpecSize, int32_t* pSpecBufferSize, int32_t* pBufferSize);
StatusCode wyqiFFTInit_C_32fc(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint, ImgFourierSpec* pSpec, Wyq8u* pMemInit);
StatusCode wyqiFFTFwd_CToC_32fc_C1R(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFFTInv_CToC_32fc_C1R(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFFTFwd_CToC_32fc_C1IR(Wyq32fc* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFFTInv_CToC_32fc_C1IR(Wyq32fc* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFFTGetSize_R_32f(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint, int32_t* pSpecSize, int32_t* pSpecBufferSize, int32_t* pBufferSize);
StatusCode wyqiFFTInit_R_32f(int32_t orderX, int32_t orderY, int32_t flag, AlgHint hint, ImgFourierSpec* pSpec, Wyq8u* pMemInit);
#define WYQ_IFFT_R_DECL(N)                                                                                            \
    StatusCode wyqiFFTFwd_RToPack_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,     \
                                             const ImgFourierSpec* pSpec, Wyq8u* pBuffer);                            \
    StatusCode wyqiFFTFwd_RToPack_32f_##N##IR(Wyq32f* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec,     \
                                              Wyq8u* pBuffer);                                                        \
    StatusCode wyqiFFTInv_PackToR_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,     \
                                             const ImgFourierSpec* pSpec, Wyq8u* pBuffer);                            \
    StatusCode wyqiFFTInv_PackToR_32f_##N##IR(Wyq32f* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec,     \
                                              Wyq8u* pBuffer);                                                        \
    StatusCode wyqiMulPack_32f_##N##R(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, int32_t src2Step,  \
                                      Wyq32f* pDst, int32_t dstStep, Size2D roiSize);                                 \
    StatusCode wyqiMulPack_32f_##N##IR(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst, int32_t srcDstStep,     \
                                       Size2D roiSize);                                                               \
    StatusCode wyqiMulPackConj_32f_##N##R(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2,                \
                                          int32_t src2Step, Wyq32f* pDst, int32_t dstStep, Size2D roiSize);           \
    StatusCode wyqiMulPackConj_32f_##N##IR(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst, int32_t srcDstStep, \
                                           Size2D roiSize);
WYQ_IFFT_R_DECL(C1)
WYQ_IFFT_R_DECL(C3)
WYQ_IFFT_R_DECL(C4)
WYQ_IFFT_R_DECL(AC4)
#undef WYQ_IFFT_R_DECL
#define WYQ_ISPECTRUM_DECL(N)                                                                                          \
    StatusCode wyqiMagnitude_32fc32f_##N##R(const Wyq32fc* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,     \
                                            Size2D roiSize);                                                          \
    StatusCode wyqiPhase_32fc32f_##N##R(const Wyq32fc* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,         \
                                        Size2D roiSize);                                                              \
    StatusCode wyqiPolarToCart_32fc_##N##R(const Wyq32f* pSrcMagn, const Wyq32f* pSrcPhase, int32_t srcStep,         \
                                           Size2D roiSize, Wyq32fc* pDst, int32_t dstStep);                           \
    StatusCode wyqiMagnitudePack_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,      \
                                            Size2D roiSize, Wyq8u* pBuffer);                                          \
    StatusCode wyqiPhasePack_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,          \
                                        Size2D roiSize, Wyq8u* pBuffer);                                              \
    StatusCode wyqiCplxExtendToPack_32fc32f_##N##R(const Wyq32fc* pSrc, int32_t srcStep, Size2D roiSize,            \
                                                   Wyq32f* pDst, int32_t dstStep);
WYQ_ISPECTRUM_DECL(C1)
WYQ_ISPECTRUM_DECL(C3)
#undef WYQ_ISPECTRUM_DECL
StatusCode wyqiMagnitudePackGetBufferSize_32f(int32_t numChannels, Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiPhasePackGetBufferSize_32f(int32_t numChannels, Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiPackToCplxExtend_32f32fc_C1R(const Wyq32f* pSrc, Size2D roiSize, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep);

/* --- two-dimensional DFT of any size, complex and real (packed) --- */
/* W x H with W, H >= 1; the spec is an ImgFourierSpec (tags TagImgDFT_C, TagImgDFT_R) used as for the FFT:
 * built at pSpec rounded up to 64, not movable, always with a work buffer. Real spectra are RCPack2D; with
 * odd W every value column after 0 belongs to a complex pair (no real column W-1); with odd H the real
 * columns end with the Re, Im pair of the one-dimensional Pack format. Sizes that do not fit 31 bits give
 * ErrSizeOverflow with nothing written. */
StatusCode wyqiDFTGetSize_C_32fc(int32_t width, int32_t height, int32_t flag, AlgHint hint, int32_t* pSpecSize, int32_t* pSpecBufferSize, int32_t* pBufferSize);
StatusCode wyqiDFTInit_C_32fc(int32_t width, int32_t height, int32_t flag, AlgHint hint, ImgFourierSpec* pSpec, Wyq8u* pMemInit);
StatusCode wyqiDFTFwd_CToC_32fc_C1R(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDFTInv_CToC_32fc_C1R(const Wyq32fc* pSrc, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDFTFwd_CToC_32fc_C1IR(Wyq32fc* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDFTInv_CToC_32fc_C1IR(Wyq32fc* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiDFTGetSize_R_32f(int32_t width, int32_t height, int32_t flag, AlgHint hint, int32_t* pSpecSize, int32_t* pSpecBufferSize, int32_t* pBufferSize);
StatusCode wyqiDFTInit_R_32f(int32_t width, int32_t height, int32_t flag, AlgHint hint, ImgFourierSpec* pSpec, Wyq8u* pMemInit);
#define WYQ_IDFT_R_DECL(N)                                                                                            \
    StatusCode wyqiDFTFwd_RToPack_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,     \
                                             const ImgFourierSpec* pSpec, Wyq8u* pBuffer);                            \
    StatusCode wyqiDFTFwd_RToPack_32f_##N##IR(Wyq32f* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec,     \
                                              Wyq8u* pBuffer);                                                        \
    StatusCode wyqiDFTInv_PackToR_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,     \
                                             const ImgFourierSpec* pSpec, Wyq8u* pBuffer);                            \
    StatusCode wyqiDFTInv_PackToR_32f_##N##IR(Wyq32f* pSrcDst, int32_t srcDstStep, const ImgFourierSpec* pSpec,     \
                                              Wyq8u* pBuffer);
WYQ_IDFT_R_DECL(C1)
WYQ_IDFT_R_DECL(C3)
WYQ_IDFT_R_DECL(C4)
WYQ_IDFT_R_DECL(AC4)
#undef WYQ_IDFT_R_DECL

/* --- deconvolution of a known square kernel: by FFT, and Lucy-Richardson iterations --- */
/* k = kernelSize taps square, L = (k - 1) / 2, o = k - 1 - L. Both methods extend the image by o rows and
 * columns above and left, L below and right, each border cell an edge pixel times a ratio of partial kernel
 * sums (a denominator that is 0 or below the threshold in magnitude counts as 1). The threshold (>= 0;
 * negative or NaN is ErrBadArgument) sets which taps, spectral components and outputs count as zero.
 * FFT: N = 2^FFTorder, images with w + k - 1 <= N and h + k - 1 <= N; the kernel sits at the grid origin and
 * the result is read from (0, 0). Lucy-Richardson: images with w + k - 1 <= maxRoi.width and
 * h + k - 1 <= maxRoi.height; numIter >= 1; every ratio an exact division. States hold pointers into
 * themselves (they cannot be moved) and carry no identifying word: a state serves the channel count it was
 * initialised for and one call at a time. Size queries: ErrSizeOverflow past 2^31 - 1 (nothing written). */
typedef struct DeconvFFTState DeconvFFTState;
typedef struct DeconvLRState DeconvLRState;
StatusCode wyqiDeconvFFTGetSize_32f(int32_t numChannels, int32_t kernelSize, int32_t FFTorder, int32_t* pSize);
StatusCode wyqiDeconvFFTInit_32f_C1R(DeconvFFTState* pState, const Wyq32f* pKernel, int32_t kernelSize,
    int32_t FFTorder, Wyq32f threshold);
StatusCode wyqiDeconvFFTInit_32f_C3R(DeconvFFTState* pState, const Wyq32f* pKernel, int32_t kernelSize,
    int32_t FFTorder, Wyq32f threshold);
StatusCode wyqiDeconvFFT_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    DeconvFFTState* pState);
StatusCode wyqiDeconvFFT_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    DeconvFFTState* pState);
StatusCode wyqiDeconvLRGetSize_32f(int32_t numChannels, int32_t kernelSize, Size2D maxRoi, int32_t* pSize);
StatusCode wyqiDeconvLRInit_32f_C1R(DeconvLRState* pState, const Wyq32f* pKernel, int32_t kernelSize, Size2D maxRoi,
    Wyq32f threshold);
StatusCode wyqiDeconvLRInit_32f_C3R(DeconvLRState* pState, const Wyq32f* pKernel, int32_t kernelSize, Size2D maxRoi,
    Wyq32f threshold);
StatusCode wyqiDeconvLR_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    int32_t numIter, DeconvLRState* pState);
StatusCode wyqiDeconvLR_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
    int32_t numIter, DeconvLRState* pState);

/* --- two-dimensional DCT of any size: spec query, initialisation, forward and inverse transforms --- */
/* Orthonormal DCT-II (forward) and DCT-III (inverse), rows then columns; an 8 x 8 spec runs the fixed 8 x 8
 * transform. pSpec is used rounded up to 64 and cannot be moved; pMemInit is scratch for Init only. The
 * transforms always need their work buffer; AC4 leaves channel 3 of pDst untouched. The inverse C4 and AC4
 * forms check the buffer before the spec's tag. Sizes past 31 bits give ErrSizeOverflow, nothing written. */
enum { TagImgDCTFwd = 31, TagImgDCTInv = 32 };
StatusCode wyqiDCTFwdGetSize_32f(Size2D roiSize, int32_t* pSpecSize, int32_t* pInitSize, int32_t* pBufferSize);
StatusCode wyqiDCTInvGetSize_32f(Size2D roiSize, int32_t* pSpecSize, int32_t* pInitSize, int32_t* pBufferSize);
StatusCode wyqiDCTFwdInit_32f(Wyq8u* pSpec, Size2D roiSize, Wyq8u* pMemInit);
StatusCode wyqiDCTInvInit_32f(Wyq8u* pSpec, Size2D roiSize, Wyq8u* pMemInit);
#define WYQ_IDCT_DECL(D, N) \
    StatusCode wyqiDCT##D##_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, const Wyq8u* pSpec, Wyq8u* pBuffer);
WYQ_IDCT_DECL(Fwd, C1)
WYQ_IDCT_DECL(Fwd, C3)
WYQ_IDCT_DECL(Fwd, C4)
WYQ_IDCT_DECL(Fwd, AC4)
WYQ_IDCT_DECL(Inv, C1)
WYQ_IDCT_DECL(Inv, C3)
WYQ_IDCT_DECL(Inv, C4)
WYQ_IDCT_DECL(Inv, AC4)
#undef WYQ_IDCT_DECL

/* --- one level of 2-D wavelet analysis and synthesis: size queries, specs, C1R and C3R transforms --- */
/* Analysis: a 2W x 2H source gives the approximation, column, row and diagonal details (W x H each); the
 * source is read readBefore = max(L - a - 1) pixels before and readAfter = max(a - 1) after its region.
 * Synthesis: the four W x H bands give 2W x 2H pixels; each band is read (L - a - 1)/2 before and (a + 1)/2
 * after its region for its column and row filter. Lengths >= 2 (ErrSize), 0 <= anchor < length (ErrAnchor),
 * numChannels 1 or 3 (ErrChannels); sizes past 2^31 - 1 give ErrSizeOverflow. The spec cannot be moved once
 * built; spec and buffer need no alignment. */
enum { TagImgWTFwd_C1 = 48, TagImgWTInv_C1 = 49, TagImgWTFwd_C3 = 50, TagImgWTInv_C3 = 51 };
StatusCode wyqiWTFwdGetSize_32f(int32_t numChannels, int32_t lenLow, int32_t anchorLow, int32_t lenHigh,
                                int32_t anchorHigh, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiWTInvGetSize_32f(int32_t numChannels, int32_t lenLow, int32_t anchorLow, int32_t lenHigh,
                                int32_t anchorHigh, int32_t* pSpecSize, int32_t* pBufferSize);
#define WYQ_IWT_DECL(N) \
    StatusCode wyqiWTFwdInit_32f_##N##R(Wyq8u* pSpec, const Wyq32f* pTapsLow, int32_t lenLow, int32_t anchorLow, \
                                        const Wyq32f* pTapsHigh, int32_t lenHigh, int32_t anchorHigh); \
    StatusCode wyqiWTInvInit_32f_##N##R(Wyq8u* pSpec, const Wyq32f* pTapsLow, int32_t lenLow, int32_t anchorLow, \
                                        const Wyq32f* pTapsHigh, int32_t lenHigh, int32_t anchorHigh); \
    StatusCode wyqiWTFwd_32f_##N##R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pApproxDst, int32_t approxStep, \
                                    Wyq32f* pDetailColDst, int32_t detailColStep, Wyq32f* pDetailRowDst, \
                                    int32_t detailRowStep, Wyq32f* pDetailDiagDst, int32_t detailDiagStep, \
                                    Size2D dstRoiSize, const Wyq8u* pSpec, Wyq8u* pBuffer); \
    StatusCode wyqiWTInv_32f_##N##R(const Wyq32f* pApproxSrc, int32_t approxStep, const Wyq32f* pDetailColSrc, \
                                    int32_t detailColStep, const Wyq32f* pDetailRowSrc, int32_t detailRowStep, \
                                    const Wyq32f* pDetailDiagSrc, int32_t detailDiagStep, Size2D srcRoiSize, \
                                    Wyq32f* pDst, int32_t dstStep, const Wyq8u* pSpec, Wyq8u* pBuffer);
WYQ_IWT_DECL(C1)
WYQ_IWT_DECL(C3)
#undef WYQ_IWT_DECL

/* --- bilateral filter with border: spec query and initialisation, 8u and 32f, one or three channels --- */
/* filterKind 100 (Gauss), distMethod 2 (L1); pSpec any alignment; borderType a kind (1, 3, 6) with in-memory
 * bits 0x10 above, 0x20 below, 0x40 left, 0x80 right, or 0xF0; pBorderValue one value per channel or null. */
StatusCode wyqiFilterBilateralBorderGetBufferSize(int32_t filterKind, Size2D roiSize, int32_t radius, ElemType dataType, int32_t numChannels, int32_t distMethod, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiFilterBilateralBorderGetBufferSize_L(int32_t filterKind, Size2D_L roiSize, int32_t radius, ElemType dataType, int32_t numChannels, int32_t distMethod, intptr_t* pSpecSize, intptr_t* pBufferSize);
StatusCode wyqiFilterBilateralBorderInit(int32_t filterKind, Size2D roiSize, int32_t radius, ElemType dataType, int32_t numChannels, int32_t distMethod, Wyq32f valSquareSigma, Wyq32f posSquareSigma, Wyq8u* pSpec);
StatusCode wyqiFilterBilateralBorderInit_L(int32_t filterKind, Size2D_L roiSize, int32_t radius, ElemType dataType, int32_t numChannels, int32_t distMethod, Wyq32f valSquareSigma, Wyq32f posSquareSigma, Wyq8u* pSpec);
StatusCode wyqiFilterBilateralBorder_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateralBorder_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateralBorder_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateralBorder_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateralBorder_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateralBorder_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);

/* --- square-kernel bilateral filter: spec query and initialisation, 8u, 32f and 64f, C1, C3 and P3 --- */
/* filterKind 100 (Gauss); kernelSize odd; distMethod 2 (L1), or 4 (L2) with three channels; pSpec rounded up to
 * 64 and usable only where it was initialised; borderType as for the bilateral filter with border; pBorderValue
 * one value per channel or plane, required for kind 6. */
StatusCode wyqiFilterBilateralGetBufferSize(int32_t filterKind, Size2D roiSize, int32_t kernelSize, ElemType dataType, int32_t numChannels, int32_t distMethod, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqiFilterBilateralGetBufferSize_L(int32_t filterKind, Size2D_L roiSize, int32_t kernelSize, ElemType dataType, int32_t numChannels, int32_t distMethod, intptr_t* pSpecSize, intptr_t* pBufferSize);
StatusCode wyqiFilterBilateralInit(int32_t filterKind, Size2D roiSize, int32_t kernelSize, ElemType dataType, int32_t numChannels, int32_t distMethod, Wyq64f valSquareSigma, Wyq64f posSquareSigma, Wyq8u* pSpec);
StatusCode wyqiFilterBilateralInit_L(int32_t filterKind, Size2D_L roiSize, int32_t kernelSize, ElemType dataType, int32_t numChannels, int32_t distMethod, Wyq64f valSquareSigma, Wyq64f posSquareSigma, Wyq8u* pSpec);
StatusCode wyqiFilterBilateral_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_8u_P3R(const Wyq8u* const pSrc[3], const int32_t srcStep[3], Wyq8u* const pDst[3], const int32_t dstStep[3], Size2D roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_8u_P3R_L(const Wyq8u* const pSrc[3], const intptr_t srcStep[3], Wyq8u* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize, int32_t borderType, const Wyq8u* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_32f_P3R(const Wyq32f* const pSrc[3], const int32_t srcStep[3], Wyq32f* const pDst[3], const int32_t dstStep[3], Size2D roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_32f_P3R_L(const Wyq32f* const pSrc[3], const intptr_t srcStep[3], Wyq32f* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize, int32_t borderType, const Wyq32f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq64f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_64f_C1R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq64f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_64f_C3R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, int32_t borderType, const Wyq64f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_64f_C3R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Size2D_L roiSize, int32_t borderType, const Wyq64f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_64f_P3R(const Wyq64f* const pSrc[3], const int32_t srcStep[3], Wyq64f* const pDst[3], const int32_t dstStep[3], Size2D roiSize, int32_t borderType, const Wyq64f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);
StatusCode wyqiFilterBilateral_64f_P3R_L(const Wyq64f* const pSrc[3], const intptr_t srcStep[3], Wyq64f* const pDst[3], const intptr_t dstStep[3], Size2D_L roiSize, int32_t borderType, const Wyq64f* pBorderValue, const Wyq8u* pSpec, Wyq8u* pBuffer);

/* --- adaptive Wiener filter: local mean and variance over a mask, noise given or estimated --- */
/* pNoise: one value per filtered channel in 0 <= v < 1, 0 to estimate (written back); the neighbourhood of
 * the window (anchor (0, 0): the window ends at the pixel) is read from memory. */
StatusCode wyqiFilterWienerGetBufferSize(Size2D dstRoiSize, Size2D maskSize, int32_t nChannels, int32_t* pBufferSize);
StatusCode wyqiFilterWiener_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_8u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_16s_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);
StatusCode wyqiFilterWiener_32f_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, Point2D anchor, Wyq32f* pNoise, Wyq8u* pBuffer);

/* --- template matching: normalised cross-correlation and normalised squared distance --- */
/* The template (w x h, w <= W, h <= H) against every placement over the source; algType combines the
 * algorithm (AlgAuto, AlgDirect, AlgFFT: only AlgFFT changes anything, it forbids the direct method), the
 * normalisation (NormNone, NormScaled by the norms of window and template, NormLevel the correlation
 * coefficient; the distance takes no NormLevel) and the shape (ShapeFull (W+w-1) x (H+h-1), ShapeValid
 * (W-w+1) x (H-h+1), ShapeSame W x H with template pixel (w/2, h/2) on each source pixel); bits 24-31 are
 * ignored. Source pixels outside the source count as 0. The work buffer is sized by the GetBufferSize query
 * for the same sizes and algType (the same size for every data type); a total above 2^31 - 1 bytes is
 * ErrSizeOverflow, from the query and from the processing functions. 8u results are rounded to nearest,
 * ties to even, and saturated; NormNone results are multiplied by 2^-scaleFactor first, the normalised
 * ones are divided by 2^scaleFactor through the denominator. */
enum { NormNone = 0x000, NormScaled = 0x100, NormLevel = 0x200 };
#define WYQ_MATCH_DECL(F)                                                                                            \
    StatusCode wyqi##F##_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D srcRoiSize, const Wyq32f* pTpl,        \
                                 int32_t tplStep, Size2D tplRoiSize, Wyq32f* pDst, int32_t dstStep, AlgType algType, \
                                 Wyq8u* pBuffer);                                                                    \
    StatusCode wyqi##F##_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D srcRoiSize, const Wyq16u* pTpl,     \
                                    int32_t tplStep, Size2D tplRoiSize, Wyq32f* pDst, int32_t dstStep,              \
                                    AlgType algType, Wyq8u* pBuffer);                                                \
    StatusCode wyqi##F##_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, const Wyq8u* pTpl,        \
                                   int32_t tplStep, Size2D tplRoiSize, Wyq32f* pDst, int32_t dstStep,               \
                                   AlgType algType, Wyq8u* pBuffer);                                                 \
    StatusCode wyqi##F##_8u_C1RSfs(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize, const Wyq8u* pTpl,        \
                                   int32_t tplStep, Size2D tplRoiSize, Wyq8u* pDst, int32_t dstStep,                \
                                   int32_t scaleFactor, AlgType algType, Wyq8u* pBuffer);                            \
    StatusCode wyqi##F##GetBufferSize(Size2D srcRoiSize, Size2D tplRoiSize, AlgType algType, int32_t* pBufferSize);
WYQ_MATCH_DECL(CrossCorrNorm)
WYQ_MATCH_DECL(SqrDistanceNorm)
#undef WYQ_MATCH_DECL

/* --- scaling with constants, full-range scaling, ramp and Jaehne test images, uniform and Gaussian noise --- */
/* A ramp's direction: the value grows with the column x, the row y, or their product x * y. */
typedef int32_t RampAxis;
enum { RampAlongX = 0, RampAlongY = 1, RampAlongXY = 2 };
/* dst = src * mVal + aVal, saturated to integer destinations and rounded in the caller's mode; hint HintAccurate
   computes in double, any other hint in single precision. */
StatusCode wyqiScaleC_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u8s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u16u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u64f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s8u_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s16u_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s16s_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s32s_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s32f_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s64f_C1R(const Wyq8s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_8s_C1IR(Wyq8s* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u8u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u8s_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u16s_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u32s_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u64f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s8u_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s8s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s16u_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s32s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s64f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_16s_C1IR(Wyq16s* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s8u_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s8s_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s16u_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s16s_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s32f_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s64f_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32s_C1IR(Wyq32s* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f8s_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f16u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f16s_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f32s_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f64f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f8u_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f8s_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq8s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f16u_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f16s_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq16s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f32s_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32s* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f32f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f mVal, Wyq64f aVal, Wyq64f* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScaleC_64f_C1IR(Wyq64f* pSrcDst, int32_t srcDstStep, Wyq64f mVal, Wyq64f aVal, Size2D roiSize, AlgHint hint);
/* The whole range of one type mapped onto the other's; 32f maps [vMin, vMax] onto 0 .. 255. */
StatusCode wyqiScale_8u16u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_16u8u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_16s8u_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32s8u_C1R(const Wyq32s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_8u16u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u16s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32f_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_16u8u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_16s8u_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32s8u_C3R(const Wyq32s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32f8u_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_8u16u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u16s_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32s_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32f_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_16u8u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_16s8u_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32s8u_C4R(const Wyq32s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32f8u_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_8u16u_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u16s_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32s_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiScale_8u32f_AC4R(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiScale_16u8u_AC4R(const Wyq16u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_16s8u_AC4R(const Wyq16s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32s8u_AC4R(const Wyq32s* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, AlgHint hint);
StatusCode wyqiScale_32f8u_AC4R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax);
StatusCode wyqiImageRamp_8u_C1R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_8u_C3R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_8u_C4R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_8u_AC4R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16u_C1R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16u_C3R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16u_C4R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16u_AC4R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16s_C1R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16s_C3R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16s_C4R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_16s_AC4R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_32f_C1R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_32f_C3R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_32f_C4R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiImageRamp_32f_AC4R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize, Wyq32f offset, Wyq32f slope, RampAxis axis);
StatusCode wyqiAddRandUniform_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u low, Wyq8u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_8u_C3IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u low, Wyq8u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_8u_C4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u low, Wyq8u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_8u_AC4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u low, Wyq8u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u low, Wyq16u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16u_C3IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u low, Wyq16u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16u_C4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u low, Wyq16u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16u_AC4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u low, Wyq16u high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16s_C1IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s low, Wyq16s high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16s_C3IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s low, Wyq16s high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16s_C4IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s low, Wyq16s high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_16s_AC4IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s low, Wyq16s high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f low, Wyq32f high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_32f_C3IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f low, Wyq32f high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_32f_C4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f low, Wyq32f high, uint32_t* pSeed);
StatusCode wyqiAddRandUniform_32f_AC4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f low, Wyq32f high, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_8u_C1IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u mean, Wyq8u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_8u_C3IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u mean, Wyq8u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_8u_C4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u mean, Wyq8u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_8u_AC4IR(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq8u mean, Wyq8u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16u_C1IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u mean, Wyq16u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16u_C3IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u mean, Wyq16u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16u_C4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u mean, Wyq16u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16u_AC4IR(Wyq16u* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16u mean, Wyq16u stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16s_C1IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s mean, Wyq16s stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16s_C3IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s mean, Wyq16s stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16s_C4IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s mean, Wyq16s stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_16s_AC4IR(Wyq16s* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq16s mean, Wyq16s stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_32f_C1IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f mean, Wyq32f stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_32f_C3IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f mean, Wyq32f stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_32f_C4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f mean, Wyq32f stDev, uint32_t* pSeed);
StatusCode wyqiAddRandGauss_32f_AC4IR(Wyq32f* pSrcDst, int32_t srcDstStep, Size2D roiSize, Wyq32f mean, Wyq32f stDev, uint32_t* pSeed);
StatusCode wyqiImageJaehne_8u_C1R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_8u_C3R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_8u_C4R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_8u_AC4R(Wyq8u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16s_C1R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16s_C3R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16s_C4R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16s_AC4R(Wyq16s* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16u_C1R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16u_C3R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16u_C4R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_16u_AC4R(Wyq16u* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_32f_C1R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_32f_C3R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_32f_C4R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize);
StatusCode wyqiImageJaehne_32f_AC4R(Wyq32f* pDst, int32_t dstStep, Size2D roiSize);

/* --- warp geometry: transform queries, affine and quadrangle warp specs --- */
/* Coefficients are row-major doubles: affine x' = c00 x + c01 y + c02, y' = c10 x + c11 y + c12; bilinear
   x' = c00 xy + c01 x + c02 y + c03; perspective x' = (c00 x + c01 y + c02) / (c20 x + c21 y + c22). A
   rectangle stands for the pixel centres (x, y) to (x + width - 1, y + height - 1); a quadrangle lists the
   images of the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1). A warp spec lives in a caller block of the
   size its query reports, at any address; it holds its own addresses and must not be moved or copied. The
   _L forms take pointer-width rectangles, offsets, sizes and size outputs, and refuse a side above
   0x1FFFFFF (ErrSizeOverflow). */
typedef int32_t WarpInterp;
enum { WarpNearest = 1, WarpLinear = 2, WarpCubic = 6 };
typedef int32_t WarpDirection;
enum { WarpForward = 0, WarpBackward = 1 };
typedef struct WarpSpec WarpSpec;
StatusCode wyqiGetAffineQuad(Rect2D srcRoi, double quad[4][2], const double coeffs[2][3]);
StatusCode wyqiGetAffineBound(Rect2D srcRoi, double bound[2][2], const double coeffs[2][3]);
StatusCode wyqiGetAffineTransform(Rect2D srcRoi, const double quad[4][2], double coeffs[2][3]);
StatusCode wyqiGetAffineSrcRoi(Size2D srcSize, const double coeffs[2][3], WarpDirection direction, Point2D dstRoiOffset, Size2D dstRoiSize, Rect2D* pSrcRoi);
StatusCode wyqiGetAffineQuad_L(Rect2D_L srcRoi, double quad[4][2], const double coeffs[2][3]);
StatusCode wyqiGetAffineBound_L(Rect2D_L srcRoi, double bound[2][2], const double coeffs[2][3]);
StatusCode wyqiGetAffineTransform_L(Rect2D_L srcRoi, const double quad[4][2], double coeffs[2][3]);
StatusCode wyqiGetAffineSrcRoi_L(Size2D_L srcSize, const double coeffs[2][3], WarpDirection direction, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, Rect2D_L* pSrcRoi);
StatusCode wyqiGetBilinearQuad(Rect2D srcRoi, double quad[4][2], const double coeffs[2][4]);
StatusCode wyqiGetBilinearBound(Rect2D srcRoi, double bound[2][2], const double coeffs[2][4]);
StatusCode wyqiGetBilinearTransform(Rect2D srcRoi, const double quad[4][2], double coeffs[2][4]);
StatusCode wyqiGetPerspectiveQuad(Rect2D srcRoi, double quad[4][2], const double coeffs[3][3]);
StatusCode wyqiGetPerspectiveBound(Rect2D srcRoi, double bound[2][2], const double coeffs[3][3]);
StatusCode wyqiGetPerspectiveTransform(Rect2D srcRoi, const double quad[4][2], double coeffs[3][3]);
/* Angles in degrees; the shift keeps (xCenter, yCenter) in place under the rotation coefficients. */
StatusCode wyqiGetRotateTransform(double angle, double xShift, double yShift, double coeffs[2][3]);
StatusCode wyqiGetRotateShift(double xCenter, double yCenter, double angle, double* xShift, double* yShift);
StatusCode wyqiGetRotateTransform_L(double angle, double xShift, double yShift, double coeffs[2][3]);
StatusCode wyqiGetRotateShift_L(double xCenter, double yCenter, double angle, double* xShift, double* yShift);
/* Affine warp spec: size query, initialisations (the border values, one per channel, are read for the
   constant kind), and the work-buffer size of one destination tile. The _L size query's reserved argument
   is not read. */
StatusCode wyqiWarpAffineGetSize(Size2D srcSize, Size2D dstSize, ElemType dataType, const double coeffs[2][3], WarpInterp interpolation, WarpDirection direction, BorderWord borderType, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiWarpAffineNearestInit(Size2D srcSize, Size2D dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpAffineLinearInit(Size2D srcSize, Size2D dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpAffineCubicInit(Size2D srcSize, Size2D dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, int32_t numChannels, double valueB, double valueC, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiWarpGetBufferSize(const WarpSpec* pSpec, Size2D dstSize, int32_t* pBufSize);
StatusCode wyqiWarpAffineGetSize_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, const double coeffs[2][3], WarpInterp interpolation, WarpDirection direction, BorderWord borderType, int32_t reserved, intptr_t* pSpecSize, intptr_t* pInitBufSize);
StatusCode wyqiWarpAffineNearestInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpAffineLinearInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpAffineCubicInit_L(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, int32_t numChannels, double valueB, double valueC, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiWarpGetBufferSize_L(const WarpSpec* pSpec, Size2D_L dstSize, intptr_t* pBufSize);
/* Quadrangle warp spec: srcQuad lands on dstQuad through an affine (transform 0, three vertex pairs) or
   perspective (1) map. */
StatusCode wyqiWarpQuadGetSize(Size2D srcSize, const double srcQuad[4][2], Size2D dstSize, const double dstQuad[4][2], int32_t transform, ElemType dataType, WarpInterp interpolation, BorderWord borderType, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiWarpQuadNearestInit(Size2D srcSize, const double srcQuad[4][2], Size2D dstSize, const double dstQuad[4][2], int32_t transform, ElemType dataType, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpQuadLinearInit(Size2D srcSize, const double srcQuad[4][2], Size2D dstSize, const double dstQuad[4][2], int32_t transform, ElemType dataType, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpQuadCubicInit(Size2D srcSize, const double srcQuad[4][2], Size2D dstSize, const double dstQuad[4][2], int32_t transform, ElemType dataType, int32_t numChannels, double valueB, double valueC, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf);

/* --- bilinear and quadrangle warps: forward, backward and quadrangle warps, work-buffer sizes --- */

/* --- perspective warp: spec size, initialisation, processing --- */
/* coeffs maps source to destination (direction 0) or destination to source (1). srcRoi is a source
   rectangle, or wyqiWarpGetRectInfinite() for the whole source plane extended by the border rule. The spec
   block (any address; holds its own addresses, so it must not be moved) takes the size
   wyqiWarpPerspectiveGetSize reports; pInitBuf of the cubic initialisation takes 64 bytes and is not
   otherwise used. A finite source ROI writes only destination pixels mapping into it (the nearest and
   linear borders become transparent, the cubic replicated one too). Processing takes one destination tile
   per call (pDst its first pixel, dstRoiOffset its place; cropped with WarnCropped), pSrc the ROI's first
   pixel, pBuffer the work buffer wyqiWarpGetBufferSize sizes; it also runs affine specs and quadrangle
   specs. Sample positions do not depend on the rounding mode; integer results are rounded in it. */
Rect2D wyqiWarpGetRectInfinite(void);
StatusCode wyqiWarpPerspectiveGetSize(Size2D srcSize, Rect2D srcRoi, Size2D dstSize, ElemType dataType, const double coeffs[3][3], WarpInterp interpolation, WarpDirection direction, BorderWord borderType, int32_t* pSpecSize, int32_t* pInitBufSize);
StatusCode wyqiWarpPerspectiveNearestInit(Size2D srcSize, Rect2D srcRoi, Size2D dstSize, ElemType dataType, const double coeffs[3][3], WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpPerspectiveLinearInit(Size2D srcSize, Rect2D srcRoi, Size2D dstSize, ElemType dataType, const double coeffs[3][3], WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec);
StatusCode wyqiWarpPerspectiveCubicInit(Size2D srcSize, Rect2D srcRoi, Size2D dstSize, ElemType dataType, const double coeffs[3][3], WarpDirection direction, int32_t numChannels, double valueB, double valueC, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf);
StatusCode wyqiWarpPerspectiveNearest_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveNearest_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveLinear_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpPerspectiveCubic_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);

/* --- bilinear and quadrangle warps: work-buffer sizes, quadrangle warp --- */
/* Bytes of the work buffer of one bilinear (direction 0 forward, 1 backward) or quadrangle warp call with
   the same sizes, coefficients or quadrangles and interpolation (1 nearest, 2 linear, 4 cubic, 6 Catmull-Rom
   for a forward affine map; bit 31 ignored). Written only with StatusOk; WarnSrcRoiOutside and
   WarnQuadOutside leave *pBufSize as it was. Coefficients or corners that are not finite: ErrCoefficients
   (ErrQuad for the quadrangles); a size past 2^31 - 1: ErrSizeOverflow. */
StatusCode wyqiWarpBilinearGetBufferSize(Size2D srcSize, Rect2D srcRoi, Rect2D dstRoi, int32_t direction, const double coeffs[2][4], int32_t interpolation, int32_t* pBufSize);
StatusCode wyqiWarpBilinearQuadGetBufferSize(Size2D srcSize, Rect2D srcRoi, const double srcQuad[4][2], Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, int32_t* pBufSize);
/* Bilinear warps, coeffs c[2][4]: X = c00 x y + c01 x + c02 y + c03, Y alike. Forward: (x, y) a source
   position of the clipped srcRoi, (X, Y) its destination; covered destination pixels of dstRoi (centres
   inside the image of the source region) take the source value at their inverse image, the others keep
   theirs. Backward: (x, y) a destination pixel of dstRoi, (X, Y) the source position read for it; positions
   outside srcRoi (clipped to the image) leave their pixel. With both xy terms zero (-0.0 counts, NaN does
   not) the map is affine and runs its own rows: forward then also takes 6 (Catmull-Rom) and tests the
   steps before anything else. interpolation 1, 2, 4 with bit 31 smoothing the forward warp's edges.
   pBuffer: wyqiWarpBilinearGetBufferSize bytes for the same arguments. Forward needs a clipped source
   region at least 2 x 2 (ErrSrcRect); sources one pixel wide or high run nearest, below 4 x 4 cubic runs
   linear. Degenerate, non-convex or non-finite maps: ErrCoefficients. */
StatusCode wyqiWarpBilinear_8u_C1R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_8u_C3R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_8u_C4R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_16u_C1R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_16u_C3R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_16u_C4R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_32f_C1R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_32f_C3R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinear_32f_C4R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_8u_C1R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_8u_C3R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_8u_C4R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_16u_C1R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_16u_C3R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_16u_C4R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_32f_C1R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_32f_C3R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearBack_32f_C4R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double coeffs[2][4], int32_t interpolation, Wyq8u* pBuffer);
/* Quadrangle warp: srcQuad's corner i lands on dstQuad's corner i through the bilinear map between them.
   Covered destination pixels of dstRoi (centres inside dstQuad) take the interpolated source value;
   positions outside srcRoi (clipped to the image) leave their pixel when a srcQuad vertex lies outside it.
   interpolation 1, 2, 4, with bit 31 smoothing the edges (not when a srcQuad vertex lies outside srcRoi).
   pBuffer: wyqiWarpBilinearQuadGetBufferSize bytes. Sources one pixel wide or high run nearest, below
   4 x 4 cubic runs linear. Non-finite vertices: ErrQuad. */
StatusCode wyqiWarpBilinearQuad_8u_C1R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_8u_C3R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_8u_C4R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq8u* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_16u_C1R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_16u_C3R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_16u_C4R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq16u* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_32f_C1R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_32f_C3R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqiWarpBilinearQuad_32f_C4R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], Wyq32f* pDst, int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer);

/* --- remap through coordinate maps: nearest, linear, cubic, Catmull-Rom and Lanczos-3, smooth edges --- */
/* Destination pixel (j, i) takes the source value at (x, y) = element j of row i of the x and y maps
   (absolute source positions; an integral value is a pixel centre), interpolated by the code. Points
   outside srcRoi (clipped to the image) leave the pixel unchanged; with RemapSmoothEdge or'ed in, points
   at most one pixel outside blend the nearest rectangle pixel into the present destination value. Taps
   may read the image outside srcRoi; AC4 never writes the fourth element. Sources below 6 x 6 run
   Lanczos as cubic, below 4 x 4 cubic as linear, one pixel wide or high nearest. */
typedef int32_t RemapInterp;
enum { RemapNearest = 1, RemapLinear = 2, RemapCubic = 4, RemapCubicCR = 6, RemapLanczos = 16,
       RemapSmoothEdge = -2147483647 - 1 };
StatusCode wyqiRemap_8u_C1R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_8u_C3R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_8u_C4R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_8u_AC4R(const Wyq8u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16u_C1R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16u_C3R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16u_C4R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16u_AC4R(const Wyq16u* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16u* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16s_C1R(const Wyq16s* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16s_C3R(const Wyq16s* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16s_C4R(const Wyq16s* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_16s_AC4R(const Wyq16s* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq16s* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_32f_C1R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_32f_C3R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_32f_C4R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_32f_AC4R(const Wyq32f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq32f* pxMap, int32_t xMapStep, const Wyq32f* pyMap, int32_t yMapStep, Wyq32f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_64f_C1R(const Wyq64f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq64f* pxMap, int32_t xMapStep, const Wyq64f* pyMap, int32_t yMapStep, Wyq64f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_64f_C3R(const Wyq64f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq64f* pxMap, int32_t xMapStep, const Wyq64f* pyMap, int32_t yMapStep, Wyq64f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_64f_C4R(const Wyq64f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq64f* pxMap, int32_t xMapStep, const Wyq64f* pyMap, int32_t yMapStep, Wyq64f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);
StatusCode wyqiRemap_64f_AC4R(const Wyq64f* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq64f* pxMap, int32_t xMapStep, const Wyq64f* pyMap, int32_t yMapStep, Wyq64f* pDst, int32_t dstStep, Size2D dstRoiSize, int32_t interpolation);

/* --- volumes: border copies, filter with border, median, 16-bit convolution --- */
/* Element (x, y, z) lies z plane steps, y row steps and x elements past the pointer; steps are bytes. The
   _L forms take pointer-width steps, sizes and extents. A filter or median spec lives in a caller block of
   the size its query reports and holds its own addresses: it must not be moved or copied. */
typedef struct VolumeFilterSpec VolumeFilterSpec;
typedef struct VolumeMedianSpec VolumeMedianSpec;
StatusCode wyqrCopyConstBorder_8u_C1V_L(const Wyq8u* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq8u* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth, const Wyq8u* pValue);
StatusCode wyqrCopyConstBorder_16s_C1V_L(const Wyq16s* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq16s* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth, const Wyq16s* pValue);
StatusCode wyqrCopyConstBorder_16u_C1V_L(const Wyq16u* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq16u* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth, const Wyq16u* pValue);
StatusCode wyqrCopyConstBorder_32f_C1V_L(const Wyq32f* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq32f* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth, const Wyq32f* pValue);
StatusCode wyqrCopyConstBorder_64f_C1V_L(const Wyq64f* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq64f* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth, const Wyq64f* pValue);
StatusCode wyqrCopyReplicateBorder_8u_C1V_L(const Wyq8u* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq8u* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth);
StatusCode wyqrCopyReplicateBorder_16s_C1V_L(const Wyq16s* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq16s* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth);
StatusCode wyqrCopyReplicateBorder_16u_C1V_L(const Wyq16u* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq16u* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth);
StatusCode wyqrCopyReplicateBorder_32f_C1V_L(const Wyq32f* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq32f* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth);
StatusCode wyqrCopyReplicateBorder_64f_C1V_L(const Wyq64f* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Size3D_L srcVolume, Wyq64f* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, intptr_t topBorderHeight, intptr_t leftBorderWidth, intptr_t frontBorderDepth);
StatusCode wyqrFilterBorderGetSize(Size3D kernelVolume, Size3D dstVolume, ElemType dataType, ElemType kernelType, int32_t nChannels, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqrFilterBorderGetSize_L(Size3D_L kernelVolume, Size3D_L dstVolume, ElemType dataType, ElemType kernelType, int32_t nChannels, intptr_t* pSpecSize, intptr_t* pBufferSize);
StatusCode wyqrFilterBorderInit_16s(const Wyq16s* pKernel, Size3D kernelVolume, int32_t divisor, ElemType dataType, int32_t nChannels, VolumeFilterSpec* pSpec);
StatusCode wyqrFilterBorderInit_32f(const Wyq32f* pKernel, Size3D kernelVolume, ElemType dataType, int32_t nChannels, VolumeFilterSpec* pSpec);
StatusCode wyqrFilterBorderInit_64f(const Wyq64f* pKernel, Size3D kernelVolume, ElemType dataType, int32_t nChannels, VolumeFilterSpec* pSpec);
StatusCode wyqrFilterBorderInit_16s_L(const Wyq16s* pKernel, Size3D_L kernelVolume, int32_t divisor, ElemType dataType, int32_t nChannels, VolumeFilterSpec* pSpec);
StatusCode wyqrFilterBorderInit_32f_L(const Wyq32f* pKernel, Size3D_L kernelVolume, ElemType dataType, int32_t nChannels, VolumeFilterSpec* pSpec);
StatusCode wyqrFilterBorderInit_64f_L(const Wyq64f* pKernel, Size3D_L kernelVolume, ElemType dataType, int32_t nChannels, VolumeFilterSpec* pSpec);
StatusCode wyqrFilterBorder_8u_C1V(const Wyq8u* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq8u* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq8u* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_8u_C1V_L(const Wyq8u* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Wyq8u* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, BorderWord border, const Wyq8u* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_16s_C1V(const Wyq16s* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq16s* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq16s* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_16s_C1V_L(const Wyq16s* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Wyq16s* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, BorderWord border, const Wyq16s* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_16u_C1V(const Wyq16u* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq16u* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq16u* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_16u_C1V_L(const Wyq16u* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Wyq16u* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, BorderWord border, const Wyq16u* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_32f_C1V(const Wyq32f* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq32f* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq32f* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_32f_C1V_L(const Wyq32f* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Wyq32f* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, BorderWord border, const Wyq32f* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_64f_C1V(const Wyq64f* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq64f* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq64f* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterBorder_64f_C1V_L(const Wyq64f* pSrc, intptr_t srcPlaneStep, intptr_t srcStep, Wyq64f* pDst, intptr_t dstPlaneStep, intptr_t dstStep, Size3D_L dstVolume, BorderWord border, const Wyq64f* pBorderValue, const VolumeFilterSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterMedianGetSize(Size3D maskVolume, Size3D dstVolume, ElemType dataType, int32_t nChannels, int32_t* pSpecSize, int32_t* pBufferSize);
StatusCode wyqrFilterMedianInit(Size3D maskVolume, ElemType dataType, int32_t nChannels, VolumeMedianSpec* pSpec);
StatusCode wyqrFilterMedian_8u_C1V(const Wyq8u* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq8u* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq8u* pBorderValue, const VolumeMedianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterMedian_16s_C1V(const Wyq16s* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq16s* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq16s* pBorderValue, const VolumeMedianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterMedian_16u_C1V(const Wyq16u* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq16u* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq16u* pBorderValue, const VolumeMedianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterMedian_32f_C1V(const Wyq32f* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq32f* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq32f* pBorderValue, const VolumeMedianSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqrFilterMedian_64f_C1V(const Wyq64f* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq64f* pDst, int32_t dstPlaneStep, int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq64f* pBorderValue, const VolumeMedianSpec* pSpec, Wyq8u* pBuffer);
/* Convolution of 16s volumes with 32-bit taps: D(x, y, z) = sum of K[l][j][i] S(x + ax - i, y + ay - j, z + az - l),
   divided by the divisor, rounded half to even and saturated. The source must be readable as far as the
   kernel reaches; the planar form's source array is indexed from -(kD - 1 - az). Row steps lose their low bit. */
StatusCode wyqrFilter_16s_C1V(const Wyq16s* pSrc, int32_t srcStep, int32_t srcPlaneStep, Wyq16s* pDst, int32_t dstStep, int32_t dstPlaneStep, Size3D dstVolume, const Wyq32s* pKernel, Size3D kernelVolume, Point3D anchor, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqrFilter_16s_C1PV(const Wyq16s* const* ppSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t dstStep, Size3D dstVolume, const Wyq32s* pKernel, Size3D kernelVolume, Point3D anchor, int32_t divisor, Wyq8u* pBuffer);
StatusCode wyqrFilterGetBufSize(Size3D dstVolume, Size3D kernelVolume, int32_t nChannels, int32_t* pSize);

/* --- volume remap and affine warp --- */
/* Volume interpolation codes: nearest, trilinear, and the table cubics (Lagrange, B-spline, Catmull-Rom,
   B = 1/2, C = 3/10). Positions are absolute voxel coordinates; a point outside the clipped source box
   (inclusive bounds) leaves its voxel. Nearest picks the nearest voxel, halves to even, in any rounding
   mode; other integer results follow the caller's mode (cubic at the box's edges + 0.5000001 truncated).
   Sources below 4 voxels on an axis run cubic as trilinear, below 2 nearest. A source one plane deep is
   handed to the two-dimensional remap or bilinear warp of plane 0 (its codes and statuses apply; only
   destination plane 0 is written). Steps are not tested on the volume path; a source row step that is not a
   whole number of elements (16u, 32f) is cut to one toward zero. */
typedef int32_t VolumeInterp;
enum { VolNearest = 1, VolLinear = 2, VolCubicC0 = 4, VolCubicC1 = 5, VolCubicC2 = 6, VolCubicC3 = 7 };
StatusCode wyqrRemap_8u_C1V(const Wyq8u* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, const Wyq32f* pxMap, const Wyq32f* pyMap, const Wyq32f* pzMap, int32_t mapStep, int32_t mapPlaneStep, Wyq8u* pDst, int32_t dstStep, int32_t dstPlaneStep, Size3D dstVolume, int32_t interpolation);
StatusCode wyqrRemap_8u_C1PV(const Wyq8u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, const Wyq32f* const pxMap[], const Wyq32f* const pyMap[], const Wyq32f* const pzMap[], int32_t mapStep, Wyq8u* const pDst[], int32_t dstStep, Size3D dstVolume, int32_t interpolation);
StatusCode wyqrRemap_16u_C1V(const Wyq16u* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, const Wyq32f* pxMap, const Wyq32f* pyMap, const Wyq32f* pzMap, int32_t mapStep, int32_t mapPlaneStep, Wyq16u* pDst, int32_t dstStep, int32_t dstPlaneStep, Size3D dstVolume, int32_t interpolation);
StatusCode wyqrRemap_16u_C1PV(const Wyq16u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, const Wyq32f* const pxMap[], const Wyq32f* const pyMap[], const Wyq32f* const pzMap[], int32_t mapStep, Wyq16u* const pDst[], int32_t dstStep, Size3D dstVolume, int32_t interpolation);
StatusCode wyqrRemap_32f_C1V(const Wyq32f* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, const Wyq32f* pxMap, const Wyq32f* pyMap, const Wyq32f* pzMap, int32_t mapStep, int32_t mapPlaneStep, Wyq32f* pDst, int32_t dstStep, int32_t dstPlaneStep, Size3D dstVolume, int32_t interpolation);
StatusCode wyqrRemap_32f_C1PV(const Wyq32f* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, const Wyq32f* const pxMap[], const Wyq32f* const pyMap[], const Wyq32f* const pzMap[], int32_t mapStep, Wyq32f* const pDst[], int32_t dstStep, Size3D dstVolume, int32_t interpolation);
/* Affine warp, coeffs: source (x, y, z) to destination x' = c00 x + c01 y + c02 z + c03 (rows y', z'
   alike). Rows 1 and 2 parallel, a coefficient not finite or |det| < 1e-10: ErrCoefficients. pBuffer is read
   only for a one-plane source (transform c00, c01, c03; c10, c11, c13 on plane 0), sized by
   wyqrWarpAffineGetBufSize (0 for deeper sources). */
StatusCode wyqrWarpAffine_8u_C1V(const Wyq8u* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, Wyq8u* pDst, int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrWarpAffine_8u_C1PV(const Wyq8u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, Wyq8u* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrWarpAffine_16u_C1V(const Wyq16u* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, Wyq16u* pDst, int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrWarpAffine_16u_C1PV(const Wyq16u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, Wyq16u* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrWarpAffine_32f_C1V(const Wyq32f* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, Wyq32f* pDst, int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrWarpAffine_32f_C1PV(const Wyq32f* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, Wyq32f* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4], int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrWarpAffineGetBufSize(Size3D srcVolume, Box3D srcVoi, Box3D dstVoi, const double coeffs[3][4], int32_t nChannel, int32_t interpolation, int32_t* pSize);

/* --- volume resize --- */
/* Resize by a factor and a shift per axis: source position p lands at p * factor + shift; destination voxel
   d reads source coordinate (d + 0.5 - shift) / factor. The region written is the part of dstVoi whose
   voxel centres lie in the scaled, clipped srcVoi or on its faces (wyqrGetResizeCuboid tells which); every
   voxel of it is written. Nearest takes the voxel under the coordinate (a centre on a face the lower one,
   indices held inside the source volume); linear and cubic map voxel centres onto voxel centres and clamp
   taps outside the source volume to its edge; 8u and 16u results round half up. Checks: ErrNullPointer,
   ErrSize, ErrResizeFactor (a factor at or below 0, or a factor or shift not finite), ErrInterpolation,
   WarnSrcVoiOutside (+40), WarnNothingDone; steps are not tested, and one that is not a whole number of
   elements (16u, 32f) is cut to one toward zero. pBuffer holds at least the size wyqrResizeGetBufSize
   reports for dstVoi (ErrSizeOverflow above 2^31 - 1). The cubic codes run with flush-to-zero and restore
   the caller's FZ, UM and underflow flag. */
StatusCode wyqrResize_8u_C1V(const Wyq8u* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, Wyq8u* pDst, int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrResize_16u_C1V(const Wyq16u* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, Wyq16u* pDst, int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrResize_32f_C1V(const Wyq32f* pSrc, Size3D srcVolume, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, Wyq32f* pDst, int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrResize_8u_C1PV(const Wyq8u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, Wyq8u* const pDst[], int32_t dstStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrResize_16u_C1PV(const Wyq16u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, Wyq16u* const pDst[], int32_t dstStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrResize_32f_C1PV(const Wyq32f* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi, Wyq32f* const pDst[], int32_t dstStep, Box3D dstVoi, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation, Wyq8u* pBuffer);
StatusCode wyqrGetResizeCuboid(Box3D srcVoi, Box3D* pDstCuboid, double xFactor, double yFactor, double zFactor, double xShift, double yShift, double zShift, int32_t interpolation);
StatusCode wyqrResizeGetBufSize(Box3D srcVoi, Box3D dstVoi, int32_t nChannel, int32_t interpolation, int32_t* pSize);

/* --- affine warp processing, nearest and linear --- */
/* One destination tile per call: pDst is the tile's first pixel, dstRoiOffset its place in the spec's
   destination (the tile is cropped to it, WarnCropped); the source is the whole image the spec describes.
   pBuffer is the work buffer wyqiWarpGetBufferSize sizes (never null). Plain forms take specs of the plain
   initialisations, _L forms those of the _L ones. */
StatusCode wyqiWarpAffineNearest_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_64f_C1R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_64f_C3R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_64f_C3R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_64f_C4R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineNearest_64f_C4R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_64f_C1R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_64f_C3R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_64f_C3R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_64f_C4R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineLinear_64f_C4R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);

/* --- Gradient vectors --- */
/* gx, gy, magnitude (NormL1 or NormL2) and angle atan2(gy, gx) of a region under the Sobel (Mask3x3, Mask5x5),
 * Scharr or Prewitt (Mask3x3) operator; any result may be null. gy is the lower rows minus the upper rows, gx
 * the left minus the right columns (Sobel, Prewitt) or the right minus the left (Scharr). C3C1R forms keep
 * the channel with the largest squared magnitude (ties: the lower channel). Border: BorderRepl, BorderMirr or
 * BorderConst with any side bits, or BorderAllInMem. Checks: ErrBorder, ErrNullPointer (source), ErrStep /
 * ErrStepAlign, ErrNullPointer (buffer), the given results' steps (ErrBadArgument for another norm with a
 * magnitude), ErrSize, ErrNullPointer (C3 border value), ErrMaskSize. The buffer query gives ErrSizeOverflow
 * when the size does not fit 2^31 - 1. */
StatusCode wyqiGradientVectorGetBufferSize(Size2D roiSize, MaskCode mask, ElemType dataType, int32_t numChannels,
    int32_t* pBufferSize);
StatusCode wyqiGradientVectorSobel_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pGx, int32_t gxStep, Wyq16s* pGy, int32_t gyStep,
    Wyq16s* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_8u16s_C3C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pGx, int32_t gxStep, Wyq16s* pGy, int32_t gyStep,
    Wyq16s* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_16u32f_C3C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_16s32f_C3C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorSobel_32f_C3C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pGx, int32_t gxStep, Wyq16s* pGy, int32_t gyStep,
    Wyq16s* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_8u16s_C3C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pGx, int32_t gxStep, Wyq16s* pGy, int32_t gyStep,
    Wyq16s* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_16u32f_C3C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_16s32f_C3C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorScharr_32f_C3C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pGx, int32_t gxStep, Wyq16s* pGy, int32_t gyStep,
    Wyq16s* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_8u16s_C3C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pGx, int32_t gxStep, Wyq16s* pGy, int32_t gyStep,
    Wyq16s* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq8u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_16u32f_C3C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq16u* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_16s32f_C3C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq16s* pBorderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiGradientVectorPrewitt_32f_C3C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pGx, int32_t gxStep, Wyq32f* pGy, int32_t gyStep,
    Wyq32f* pMag, int32_t magStep, Wyq32f* pAngle, int32_t angleStep, Size2D roiSize, MaskCode mask, NormFlag normType,
    BorderWord borderType, const Wyq32f* pBorderValue, Wyq8u* pBuffer);

/* --- HOG descriptors --- */
/* Histograms of oriented gradients over detection windows. Cells cellSize (2..16) pixels square, blocks of
 * 2 x 2 cells (blockSize = 2 * cellSize) every blockStride pixels (a positive multiple of cellSize), binCount
 * (2..16) unsigned orientation bins, a Gaussian window of sigma over each block, L2-Hys block normalisation
 * clipped at clipThreshold, windows of blockSize plus whole strides. blocksByColumn 0 orders a descriptor's
 * block histograms row by row, any other value column by column. Checks: ErrNullPointer, ErrMode (cell,
 * block, stride, bins, sigma, threshold), ErrSize (window). The spec (wyqiHOGGetSize bytes, any address)
 * holds no pointers. The work buffer holds 12 bytes per ROI pixel (ErrSizeOverflow past 2^31 - 1); the
 * descriptor size is in bytes. HOG functions: ErrNullPointer (spec, src, dst, buffer, C3 border value),
 * ErrSpecMismatch, ErrStep / ErrStepAlign, ErrSize (ROI below the window), ErrBadArgument (no location),
 * ErrNullPointer (no list for more than one), ErrBorder (BorderRepl, BorderMirr or BorderConst with any
 * side bits, or BorderAllInMem). Gradients are computed over the part of the ROI that whole blocks on the
 * stride grid cover; windows outside it are skipped, each accepted one writing the next descriptor. A pixel
 * whose orientation or magnitude is not finite votes nothing. */
enum { TagHOG = 0x4B61738F };
typedef struct HOGConfig {
    int32_t blocksByColumn;
    int32_t cellSize;
    int32_t blockSize;
    int32_t blockStride;
    int32_t binCount;
    Wyq32f sigma;
    Wyq32f clipThreshold;
    Size2D windowSize;
} HOGConfig;
typedef struct HOGSpec HOGSpec;
StatusCode wyqiHOGGetSize(const HOGConfig* pConfig, int32_t* pSpecSize);
StatusCode wyqiHOGInit(const HOGConfig* pConfig, HOGSpec* pSpec);
StatusCode wyqiHOGGetBufferSize(const HOGSpec* pSpec, Size2D roiSize, int32_t* pBufferSize);
StatusCode wyqiHOGGetDescriptorSize(const HOGSpec* pSpec, int32_t* pDescriptorSize);
StatusCode wyqiHOG_8u32f_C1R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, Wyq8u borderValue, Wyq8u* pBuffer);
StatusCode wyqiHOG_8u32f_C3R(const Wyq8u* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, const Wyq8u* borderValue,
    Wyq8u* pBuffer);
StatusCode wyqiHOG_16u32f_C1R(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, Wyq16u borderValue, Wyq8u* pBuffer);
StatusCode wyqiHOG_16u32f_C3R(const Wyq16u* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, const Wyq16u* borderValue,
    Wyq8u* pBuffer);
StatusCode wyqiHOG_16s32f_C1R(const Wyq16s* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, Wyq16s borderValue, Wyq8u* pBuffer);
StatusCode wyqiHOG_16s32f_C3R(const Wyq16s* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, const Wyq16s* borderValue,
    Wyq8u* pBuffer);
StatusCode wyqiHOG_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, Wyq32f borderValue, Wyq8u* pBuffer);
StatusCode wyqiHOG_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Size2D roiSize, const Point2D* pLocation,
    int32_t nLocations, Wyq32f* pDst, const HOGSpec* pSpec, BorderWord borderID, const Wyq32f* borderValue,
    Wyq8u* pBuffer);

/* --- Local binary patterns --- */
/* One code per pixel, a bit per neighbour that is at least the centre (32f: the ordered comparison, NaN
 * clears the bit): 3x3 the eight adjacent pixels; 5x5 (8-bit codes) the four diagonal pixels at 1 and the
 * four axis pixels at 2; 5x5 with 16-bit codes the twelve ring points at 2 on or next to the axes and the
 * four diagonal pixels at 1. mode & 3 picks the bit order: 0 neighbour 0 then the walk backwards, 1 the walk,
 * 2 the walk reversed, 3 the last neighbour then the walk. Neighbours beyond a side whose bit (0x10, 0x20,
 * 0x40, 0x80) is set are read from memory, beyond any other side the edge row or column stands in; the
 * border kind is ignored. HorizCorr: per pixel the 5x5 sum of the bit counts of pSrc1 XOR pSrc2 shifted
 * by horShift columns (clamped to +-width), under the same border rule. Checks: ErrNullPointer, ErrSize. */
StatusCode wyqiLBPImageMode3x3_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mode, BorderWord borderType);
StatusCode wyqiLBPImageMode3x3_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, int32_t mode, BorderWord borderType);
StatusCode wyqiLBPImageMode5x5_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Size2D roiSize,
    int32_t mode, BorderWord borderType);
StatusCode wyqiLBPImageMode5x5_32f8u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep,
    Size2D roiSize, int32_t mode, BorderWord borderType);
StatusCode wyqiLBPImageMode5x5_8u16u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, int32_t mode, BorderWord borderType);
StatusCode wyqiLBPImageMode5x5_32f16u_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep,
    Size2D roiSize, int32_t mode, BorderWord borderType);
StatusCode wyqiLBPImageHorizCorr_8u_C1R(const Wyq8u* pSrc1, int32_t src1Step, const Wyq8u* pSrc2, int32_t src2Step,
    Wyq8u* pDst, int32_t dstStep, Size2D roiSize, int32_t horShift, BorderWord borderType);
StatusCode wyqiLBPImageHorizCorr_16u_C1R(const Wyq16u* pSrc1, int32_t src1Step, const Wyq16u* pSrc2,
    int32_t src2Step, Wyq16u* pDst, int32_t dstStep, Size2D roiSize, int32_t horShift, BorderWord borderType);

/* --- affine warp processing, cubic --- */
StatusCode wyqiWarpAffineCubic_8u_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_8u_C1R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_8u_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_8u_C3R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_8u_C4R(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_8u_C4R_L(const Wyq8u* pSrc, intptr_t srcStep, Wyq8u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16u_C1R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16u_C3R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16u_C4R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16u_C4R_L(const Wyq16u* pSrc, intptr_t srcStep, Wyq16u* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16s_C1R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16s_C3R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16s_C4R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_16s_C4R_L(const Wyq16s* pSrc, intptr_t srcStep, Wyq16s* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_32f_C1R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_32f_C3R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_32f_C4R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_32f_C4R_L(const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_64f_C1R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_64f_C1R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_64f_C3R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_64f_C3R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_64f_C4R(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);
StatusCode wyqiWarpAffineCubic_64f_C4R_L(const Wyq64f* pSrc, intptr_t srcStep, Wyq64f* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize, const WarpSpec* pSpec, Wyq8u* pBuffer);

/* --- Image convolution --- */
/* wyqiConv_<type>_C<n>R: the full (ShapeFull: (w1 + w2 - 1) x (h1 + h2 - 1)) or valid (ShapeValid: the
 * positions where the smaller operand lies wholly inside the larger) convolution of two images of the same
 * type and layout, channel by channel, directly or through 2-D real FFTs (algType byte 0: AlgAuto picks by
 * fixed area limits, AlgDirect, AlgFFT; byte 2 the shape). Integer forms divide the exact sum by divisor
 * (times 1/divisor in single precision, to nearest with ties to even whatever the rounding mode, saturated;
 * full-shape 8u images 1 to 3 pixels wide round halves up); 32f sums are single precision in fixed orders.
 * pBuffer holds wyqiConvGetBufferSize bytes at any address. Checks, in order: ErrNullPointer (pSrc1, pSrc2,
 * pDst), ErrSize (the four sizes), ErrStep (the three steps), ErrNullPointer (pBuffer), ErrDivisorZero,
 * ErrAlgorithm (algorithm byte, then shape), then before anything is written ErrSize (a valid shape
 * without a position), ErrSizeOverflow, ErrFftOrder; a path's failure is returned as it comes. */
StatusCode wyqiConv_8u_C1R(const Wyq8u* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq8u* pSrc2, int32_t src2Step, Size2D src2Size, Wyq8u* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_8u_C3R(const Wyq8u* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq8u* pSrc2, int32_t src2Step, Size2D src2Size, Wyq8u* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_8u_C4R(const Wyq8u* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq8u* pSrc2, int32_t src2Step, Size2D src2Size, Wyq8u* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_16s_C1R(const Wyq16s* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq16s* pSrc2, int32_t src2Step, Size2D src2Size, Wyq16s* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_16s_C3R(const Wyq16s* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq16s* pSrc2, int32_t src2Step, Size2D src2Size, Wyq16s* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_16s_C4R(const Wyq16s* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq16s* pSrc2, int32_t src2Step, Size2D src2Size, Wyq16s* pDst, int32_t dstStep, int32_t divisor, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_32f_C1R(const Wyq32f* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq32f* pSrc2, int32_t src2Step, Size2D src2Size, Wyq32f* pDst, int32_t dstStep, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_32f_C3R(const Wyq32f* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq32f* pSrc2, int32_t src2Step, Size2D src2Size, Wyq32f* pDst, int32_t dstStep, AlgType algType, Wyq8u* pBuffer);
StatusCode wyqiConv_32f_C4R(const Wyq32f* pSrc1, int32_t src1Step, Size2D src1Size, const Wyq32f* pSrc2, int32_t src2Step, Size2D src2Size, Wyq32f* pDst, int32_t dstStep, AlgType algType, Wyq8u* pBuffer);

/* --- Image convolution: work-buffer size --- */
/* wyqiConvGetBufferSize: bytes of work buffer an image convolution of these operand sizes, element type
 * (dataType 1, 7 or 13), channel count (1, 3, 4) and algorithm word (byte 0 AlgAuto, AlgDirect, AlgFFT;
 * byte 2 the shape, ShapeFull or ShapeValid) needs. ErrNullPointer, ErrSize, ErrAlgorithm (algorithm byte),
 * ErrChannels write nothing; ErrAlgorithm (shape), ErrDataType, ErrSize (a valid shape without a position),
 * ErrSizeOverflow (a region or the total past 2^31 - 1), ErrFftOrder (a plane past 2^30) and any failing
 * general-filter size query write 0. */
StatusCode wyqiConvGetBufferSize(Size2D src1Size, Size2D src2Size, int32_t dataType, int32_t numChannels, AlgType algType, int32_t* pBufferSize);

#ifdef __cplusplus
}
#endif
#endif
