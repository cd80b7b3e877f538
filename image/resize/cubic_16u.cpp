// Cubic and Lanczos resize tiles of 16u images, one, three and four channels.
#include "image/resize/cubic_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_FOUR_TYPE(16u, uint16_t, Elem::U16, WYQ_RESIZE_FOUR_PLAIN)
