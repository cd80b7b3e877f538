// Bit reduction of 16-bit sources to 8-bit destinations.
#include "color/dither/reduce_drivers.h"

using namespace wyq::WYQ_CODE::color::dither;

WYQ_REDUCE_BITS_PAIR(16u8u, Wyq16u, Wyq8u)
WYQ_REDUCE_BITS_PAIR(16s8u, Wyq16s, Wyq8u)
