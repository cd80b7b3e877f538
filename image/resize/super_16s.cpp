// Super-sampling resize tiles of 16s images.
#include "image/resize/super_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_SUPER3(16s, int16_t, Elem::S16)
