// One-channel images into a chosen channel of three- or four-channel images; the other channels keep
// their values.
#include "image/copy/entries.h"

WYQ_COPY_MAP_ENTRIES(C1C3R, C1C3)
WYQ_COPY_MAP_ENTRIES(C1C4R, C1C4)
