// Cubic and Lanczos resize tiles of 16s images, one, three and four channels.
#include "image/resize/cubic_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_FOUR_TYPE(16s, int16_t, Elem::S16, WYQ_RESIZE_FOUR_PLAIN)
