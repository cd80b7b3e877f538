// Bit reduction of the 8u, 16u and 16s pairs.
#include "color/dither/reduce_drivers.h"

using namespace wyq::WYQ_CODE::color::dither;

WYQ_REDUCE_BITS_PAIR(8u, Wyq8u, Wyq8u)
WYQ_REDUCE_BITS_PAIR(16u, Wyq16u, Wyq16u)
WYQ_REDUCE_BITS_PAIR(16s, Wyq16s, Wyq16s)
