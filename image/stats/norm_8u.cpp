// Norms of unsigned 8-bit images (the rules are in norm_int.h).
#include "image/stats/norm_int.h"

WYQ_NORM_INT_ONES(8u, Inf)
WYQ_NORM_INT_ONES(8u, L1)
WYQ_NORM_INT_ONES(8u, L2)
WYQ_NORM_INT_LAYOUTS(8u, Inf)
WYQ_NORM_INT_LAYOUTS(8u, L1)
WYQ_NORM_INT_LAYOUTS(8u, L2)
