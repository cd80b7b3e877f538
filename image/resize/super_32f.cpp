// Super-sampling resize tiles of 32f images.
#include "image/resize/super_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_SUPER3(32f, float, Elem::F32)
