// A chosen channel of three- or four-channel images into one-channel images, and between images of one
// layout (channel of interest: the other destination channels keep their values).
#include "image/copy/entries.h"

WYQ_COPY_MAP_ENTRIES(C3C1R, C3C1)
WYQ_COPY_MAP_ENTRIES(C4C1R, C4C1)
WYQ_COPY_MAP_ENTRIES(C3CR, C3CR)
WYQ_COPY_MAP_ENTRIES(C4CR, C4CR)
