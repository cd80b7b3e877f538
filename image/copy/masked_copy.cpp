// Masked copies: the pixels whose mask byte is not zero (1 and 255 alike) receive the source pixel,
// channels 0 to 2 only in the AC4 form; every other destination byte keeps its value. Blocks whose 16
// (AVX2: 32) mask bytes are all zero are not written at all.
#include "image/copy/entries.h"

WYQ_COPY_MASKED(8u, C1MR, C1M)
WYQ_COPY_MASKED(8u, C3MR, C3M)
WYQ_COPY_MASKED(8u, C4MR, C4M)
WYQ_COPY_MASKED(8u, AC4MR, AC4M)
WYQ_COPY_MASKED(16s, C1MR, C1M)
WYQ_COPY_MASKED(16s, C3MR, C3M)
WYQ_COPY_MASKED(16s, C4MR, C4M)
WYQ_COPY_MASKED(16s, AC4MR, AC4M)
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C1MR, wyqiCopy_16s_C1MR);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C3MR, wyqiCopy_16s_C3MR);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C4MR, wyqiCopy_16s_C4MR);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_AC4MR, wyqiCopy_16s_AC4MR);

// 32-bit: in the 32-bit AVX2, AVX and SSE4.2 builds a one-channel 32-bit masked copy is the 8u
// four-channel one (four bytes a pixel, one mask byte) and 32f runs the 32s three- and four-channel
// forms; elsewhere each has its own body.
WYQ_COPY_MASKED(32s, AC4MR, AC4M)
WYQ_COPY_MASKED(32f, AC4MR, AC4M)
WYQ_COPY_MASKED(32s, C3MR, C3M)
WYQ_COPY_MASKED(32s, C4MR, C4M)
#if WYQ_IMAGE_IN(R875)
WYQ_IMAGE_FORWARD(wyqiCopy_32s_C1MR, wyqiCopy_8u_C4MR);
WYQ_IMAGE_FORWARD(wyqiCopy_32f_C1MR, wyqiCopy_8u_C4MR);
WYQ_IMAGE_FORWARD(wyqiCopy_32f_C3MR, wyqiCopy_32s_C3MR);
WYQ_IMAGE_FORWARD(wyqiCopy_32f_C4MR, wyqiCopy_32s_C4MR);
#else
WYQ_COPY_MASKED(32s, C1MR, C1M)
WYQ_COPY_MASKED(32f, C1MR, C1M)
WYQ_COPY_MASKED(32f, C3MR, C3M)
WYQ_COPY_MASKED(32f, C4MR, C4M)
#endif
