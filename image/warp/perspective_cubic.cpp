// The cubic perspective warp members of every element type and layout.
#include "image/warp/perspective_rows.h"

WYQ_PERSP_ALL(Cubic, wyq::WYQ_CODE::image::warp::persp::kCubic)
