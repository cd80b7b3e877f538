// The nearest and cubic affine warp members of 8u data, in every layout, and their exported forms (the
// linear ones are in affine_8u_linear.cpp: their code apart keeps the nearest rows' placement).
#include "image/warp/affine_rows.h"

WYQ_WARP_AFFINE_INTERP(Nearest, 0, 8u, Wyq8u)
WYQ_WARP_AFFINE_INTERP(Cubic, 2, 8u, Wyq8u)
