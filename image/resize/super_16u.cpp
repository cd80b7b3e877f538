// Super-sampling resize tiles of 16u images.
#include "image/resize/super_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_SUPER3(16u, uint16_t, Elem::U16)
