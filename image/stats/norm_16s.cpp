// Norms of signed 16-bit images (the rules are in norm_int.h); -32768 has the magnitude 32768.
#include "image/stats/norm_int.h"

WYQ_NORM_INT_ONES(16s, Inf)
WYQ_NORM_INT_ONES(16s, L1)
WYQ_NORM_INT_ONES(16s, L2)
WYQ_NORM_INT_LAYOUTS(16s, Inf)
WYQ_NORM_INT_LAYOUTS(16s, L1)
WYQ_NORM_INT_LAYOUTS(16s, L2)
