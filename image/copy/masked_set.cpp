// Masked fills: the pixels whose mask byte is not zero receive the value, channels 0 to 2 only in the AC4
// form; every other destination byte keeps its value, and blocks with no selected pixel are not written.
#include "image/copy/entries.h"

#define WYQ_SET_MASKED_TYPE(T)        \
  WYQ_SET_MASKED_ONE(T)               \
  WYQ_SET_MASKED(T, C3MR, 3, SetC3M)  \
  WYQ_SET_MASKED(T, C4MR, 4, SetC4M)  \
  WYQ_SET_MASKED(T, AC4MR, 3, SetAC4M)
WYQ_SET_MASKED_TYPE(8u)
WYQ_SET_MASKED_TYPE(16s)
WYQ_SET_MASKED_ONE(16u)
WYQ_IMAGE_FORWARD(wyqiSet_16u_C3MR, wyqiSet_16s_C3MR);
WYQ_IMAGE_FORWARD(wyqiSet_16u_C4MR, wyqiSet_16s_C4MR);
WYQ_IMAGE_FORWARD(wyqiSet_16u_AC4MR, wyqiSet_16s_AC4MR);

// 32-bit: the one-channel fills (the value's own type) and the AC4 forms have bodies of their own; in the
// 32-bit AVX2, AVX and SSE4.2 builds 32f runs the 32s three- and four-channel fills.
WYQ_SET_MASKED_ONE(32s)
WYQ_SET_MASKED_ONE(32f)
WYQ_SET_MASKED(32s, AC4MR, 3, SetAC4M)
WYQ_SET_MASKED(32f, AC4MR, 3, SetAC4M)
WYQ_SET_MASKED(32s, C3MR, 3, SetC3M)
WYQ_SET_MASKED(32s, C4MR, 4, SetC4M)
#if WYQ_IMAGE_IN(R875)
WYQ_IMAGE_FORWARD(wyqiSet_32f_C3MR, wyqiSet_32s_C3MR);
WYQ_IMAGE_FORWARD(wyqiSet_32f_C4MR, wyqiSet_32s_C4MR);
#else
WYQ_SET_MASKED(32f, C3MR, 3, SetC3M)
WYQ_SET_MASKED(32f, C4MR, 4, SetC4M)
#endif
