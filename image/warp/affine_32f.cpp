// The linear and nearest affine warp members of 32f data, in every layout, and their exported forms.
#include "image/warp/affine_rows.h"

WYQ_WARP_AFFINE_TYPE(32f, Wyq32f)
