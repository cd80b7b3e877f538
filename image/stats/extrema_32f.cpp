// Minimum, maximum and both extremes of 32f images, every layout.
#include "image/stats/extrema_entries.h"

using namespace wyq::WYQ_CODE::image::extrema;

WYQ_EXTREMA_ENTRIES(32f)
