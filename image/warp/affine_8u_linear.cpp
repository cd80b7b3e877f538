// The linear affine warp members of 8u data, in every layout, and their exported forms.
#include "image/warp/affine_rows.h"

WYQ_WARP_AFFINE_INTERP(Linear, 1, 8u, Wyq8u)
