// The linear and nearest affine warp members of 16s data, in every layout, and their exported forms.
#include "image/warp/affine_rows.h"

WYQ_WARP_AFFINE_TYPE(16s, Wyq16s)
