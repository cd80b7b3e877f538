// Super-sampling resize tiles of 8u images.
#include "image/resize/super_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_SUPER3(8u, uint8_t, Elem::U8)
