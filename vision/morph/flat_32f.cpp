// Dilation and erosion of 32f images with one, three and four channels, both generations.
#include "vision/morph/entries.h"

WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 32f, C1, Wyq32f, 1, Wyq32f, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 32f, C1, Wyq32f, 1, Wyq32f, &borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 32f, C3, Wyq32f, 3, const Wyq32f*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 32f, C3, Wyq32f, 3, const Wyq32f*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Dilate, 0, 32f, C4, Wyq32f, 4, const Wyq32f*, borderValue, false)
WYQ_MORPH_BORDER_ENTRY(Erode, 1, 32f, C4, Wyq32f, 4, const Wyq32f*, borderValue, false)
WYQ_MORPH_L_ENTRY(Dilate, 0, 32f, C1, Wyq32f, 1, ErrSize, ErrStep)
WYQ_MORPH_L_ENTRY(Erode, 1, 32f, C1, Wyq32f, 1, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Dilate, 0, 32f, C3, Wyq32f, 3, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Erode, 1, 32f, C3, Wyq32f, 3, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Dilate, 0, 32f, C4, Wyq32f, 4, ErrSizeOverflow, ErrSizeOverflow)
WYQ_MORPH_L_ENTRY(Erode, 1, 32f, C4, Wyq32f, 4, ErrSizeOverflow, ErrSizeOverflow)
