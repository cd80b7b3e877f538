// First positions of the minimum and maximum of 8u and 16s images, every layout.
#include "image/stats/extrema_entries.h"

using namespace wyq::WYQ_CODE::image::extrema;

WYQ_POSITION_ENTRIES(8u)
WYQ_POSITION_ENTRIES(16s)
