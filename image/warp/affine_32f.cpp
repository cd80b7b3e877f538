// The nearest and cubic affine warp members of 32f data, in every layout, and their exported forms (the
// linear ones are in affine_32f_linear.cpp where the three-channel one blends in lanes: their code apart
// keeps the nearest and cubic rows' placement).
#include "image/warp/affine_rows.h"

#if WYQ_WARP_AFFINE_QUAD_LANES
WYQ_WARP_AFFINE_INTERP(Nearest, 0, 32f, Wyq32f)
WYQ_WARP_AFFINE_INTERP(Cubic, 2, 32f, Wyq32f)
#else
WYQ_WARP_AFFINE_TYPE(32f, Wyq32f)
#endif
