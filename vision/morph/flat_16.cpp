// Dilation and erosion of one-channel 16u (compared unsigned) and 16s images, both generations.
#include "vision/morph/entries.h"

// Each line exports one function that forwards to entry<T>, op 0 dilating and 1 eroding; once the
// earlier checks pass, an _L height of 2147483647 yields ErrSize from dilation but ErrSizeOverflow
// from erosion.
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 16u, C1, Wyq16u, 1, Wyq16u, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 16u, C1, Wyq16u, 1, Wyq16u, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 16s, C1, Wyq16s, 1, Wyq16s, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 16s, C1, Wyq16s, 1, Wyq16s, &borderValue, false)
WYQ_MORPH_L_ENTRY(Dilate, 0, 16u, C1, Wyq16u, 1, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Erode, 1, 16u, C1, Wyq16u, 1, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Dilate, 0, 16s, C1, Wyq16s, 1, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Erode, 1, 16s, C1, Wyq16s, 1, ErrSizeOverflow, ErrSizeOverflow)
