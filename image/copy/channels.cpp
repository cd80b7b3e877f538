// Copies between three- and four-channel layouts: alpha dropped (AC4C3R) or kept (C3AC4R).
#include "image/copy/entries.h"

WYQ_COPY_MAP_ENTRIES(AC4C3R, AC4C3)
WYQ_COPY_MAP_ENTRIES(C3AC4R, C3AC4)
