// The linear affine warp members of 32f data, in every layout, and their exported forms, where the
// three-channel one blends in lanes (kQuadLanes; elsewhere they are in affine_32f.cpp).
#include "image/warp/affine_rows.h"

#if WYQ_WARP_AFFINE_QUAD_LANES
WYQ_WARP_AFFINE_INTERP(Linear, 1, 32f, Wyq32f)
#endif
