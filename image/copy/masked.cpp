// Masked copies and fills: the pixels whose mask byte is not zero (1 and 255 alike) receive the source
// pixel or the value, channels 0 to 2 only in the AC4 forms; every other destination byte keeps its value.
// Blocks whose 16 (AVX2: 32) mask bytes are all zero are not written at all.
#include "image/copy/entries.h"

using namespace wyq::WYQ_CODE::image;

#define WYQ_COPY_MASKED(T, L, MAP)                                                                           \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_##L)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,         \
                                                   int32_t dstStep, Size2D roiSize, const Wyq8u* mask,      \
                                                   int32_t maskStep) {                                      \
    return mapCopyMasked<maps::MAP<sizeof(Wyq##T)>>(src, srcStep, dst, dstStep, roiSize, mask, maskStep);   \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_##L);

#define WYQ_SET_MASKED_ONE(T)                                                                                \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C1MR)(Wyq##T value, Wyq##T* dst, int32_t dstStep, Size2D roiSize, \
                                                   const Wyq8u* mask, int32_t maskStep) {                   \
    return mapFill<maps::SetC1M<sizeof(Wyq##T)>>(&value, 1, dst, dstStep, roiSize, mask, maskStep);         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C1MR);

#define WYQ_SET_MASKED(T, L, N, MAP)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_##L)(const Wyq##T value[N], Wyq##T* dst, int32_t dstStep,      \
                                                  Size2D roiSize, const Wyq8u* mask, int32_t maskStep) {    \
    return mapFill<maps::MAP<sizeof(Wyq##T)>>(value, N, dst, dstStep, roiSize, mask, maskStep);            \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_##L);

// Every form of 8u and 16s; 16u runs 16s.
#define WYQ_MASKED_TYPE(T)            \
  WYQ_COPY_MASKED(T, C1MR, C1M)       \
  WYQ_COPY_MASKED(T, C3MR, C3M)       \
  WYQ_COPY_MASKED(T, C4MR, C4M)       \
  WYQ_COPY_MASKED(T, AC4MR, AC4M)     \
  WYQ_SET_MASKED_ONE(T)               \
  WYQ_SET_MASKED(T, C3MR, 3, SetC3M)  \
  WYQ_SET_MASKED(T, C4MR, 4, SetC4M)  \
  WYQ_SET_MASKED(T, AC4MR, 3, SetAC4M)
WYQ_MASKED_TYPE(8u)
WYQ_MASKED_TYPE(16s)
WYQ_SET_MASKED_ONE(16u)
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C1MR, wyqiCopy_16s_C1MR);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C3MR, wyqiCopy_16s_C3MR);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C4MR, wyqiCopy_16s_C4MR);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_AC4MR, wyqiCopy_16s_AC4MR);
WYQ_IMAGE_FORWARD(wyqiSet_16u_C3MR, wyqiSet_16s_C3MR);
WYQ_IMAGE_FORWARD(wyqiSet_16u_C4MR, wyqiSet_16s_C4MR);
WYQ_IMAGE_FORWARD(wyqiSet_16u_AC4MR, wyqiSet_16s_AC4MR);

// 32-bit: the AC4 forms and the one-channel fills of each type have bodies of their own. In the 32-bit
// AVX2, AVX and SSE4.2 builds a one-channel 32-bit masked copy is the 8u four-channel one (four bytes a
// pixel, one mask byte) and 32f runs the 32s three- and four-channel forms; elsewhere each has its own body.
WYQ_COPY_MASKED(32s, AC4MR, AC4M)
WYQ_COPY_MASKED(32f, AC4MR, AC4M)
WYQ_SET_MASKED_ONE(32s)
WYQ_SET_MASKED_ONE(32f)
WYQ_SET_MASKED(32s, AC4MR, 3, SetAC4M)
WYQ_SET_MASKED(32f, AC4MR, 3, SetAC4M)
WYQ_COPY_MASKED(32s, C3MR, C3M)
WYQ_COPY_MASKED(32s, C4MR, C4M)
WYQ_SET_MASKED(32s, C3MR, 3, SetC3M)
WYQ_SET_MASKED(32s, C4MR, 4, SetC4M)
#if WYQ_IMAGE_IN(R875)
WYQ_IMAGE_FORWARD(wyqiCopy_32s_C1MR, wyqiCopy_8u_C4MR);
WYQ_IMAGE_FORWARD(wyqiCopy_32f_C1MR, wyqiCopy_8u_C4MR);
WYQ_IMAGE_FORWARD(wyqiCopy_32f_C3MR, wyqiCopy_32s_C3MR);
WYQ_IMAGE_FORWARD(wyqiCopy_32f_C4MR, wyqiCopy_32s_C4MR);
WYQ_IMAGE_FORWARD(wyqiSet_32f_C3MR, wyqiSet_32s_C3MR);
WYQ_IMAGE_FORWARD(wyqiSet_32f_C4MR, wyqiSet_32s_C4MR);
#else
WYQ_COPY_MASKED(32s, C1MR, C1M)
WYQ_COPY_MASKED(32f, C1MR, C1M)
WYQ_COPY_MASKED(32f, C3MR, C3M)
WYQ_COPY_MASKED(32f, C4MR, C4M)
WYQ_SET_MASKED(32f, C3MR, 3, SetC3M)
WYQ_SET_MASKED(32f, C4MR, 4, SetC4M)
#endif
