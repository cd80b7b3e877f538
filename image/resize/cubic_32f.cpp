// Cubic and Lanczos resize tiles of 32f images, one, three and four channels.
#include "image/resize/cubic_entries.h"

using namespace wyq::WYQ_CODE::image::resize;

WYQ_RESIZE_FOUR_TYPE(32f, float, Elem::F32, WYQ_RESIZE_FOUR_PLAIN)
