// First positions of the minimum and maximum of 16u and 32f images, every layout.
#include "image/stats/extrema_entries.h"

using namespace wyq::WYQ_CODE::image::extrema;

WYQ_POSITION_ENTRIES(16u)
WYQ_POSITION_ENTRIES(32f)
