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

#ifdef __cplusplus
}
#endif
#endif
