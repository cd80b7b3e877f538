// Cubic and Lanczos resize tiles of 8u images, one, three and four channels.
#include "image/resize/cubic_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_FOUR_TYPE(8u, uint8_t, Elem::U8, WYQ_RESIZE_FOUR_HINT)
