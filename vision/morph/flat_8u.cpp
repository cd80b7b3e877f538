// Dilation and erosion of 8u images with one, three and four channels, both generations.
#include "vision/morph/entries.h"

// Both entry families take 0 for dilation and 1 for erosion, the numbering filterMaxMin uses for
// maximum and minimum. The C1 border forms pass the address of a single value, the C3 and C4 forms
// a pointer. The two status codes vary between the _L lines, so keep them when adding or
// reordering entries.
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 8u, C1, Wyq8u, 1, Wyq8u, &borderValue, true)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 8u, C1, Wyq8u, 1, Wyq8u, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 8u, C3, Wyq8u, 3, const Wyq8u*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 8u, C3, Wyq8u, 3, const Wyq8u*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 8u, C4, Wyq8u, 4, const Wyq8u*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 8u, C4, Wyq8u, 4, const Wyq8u*, borderValue, false)
WYQ_MORPH_L_ENTRY(Dilate, 0, 8u, C1, Wyq8u, 1, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Erode, 1, 8u, C1, Wyq8u, 1, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Dilate, 0, 8u, C3, Wyq8u, 3, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Erode, 1, 8u, C3, Wyq8u, 3, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Dilate, 0, 8u, C4, Wyq8u, 4, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Erode, 1, 8u, C4, Wyq8u, 4, ErrSizeOverflow, ErrSizeOverflow)
