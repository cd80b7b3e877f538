// Bit reduction of 32f sources (nominal range 0 … 1).
#include "color/dither/reduce_drivers.h"

using namespace wyq::WYQ_CODE::color::dither;

WYQ_REDUCE_BITS_PAIR(32f8u, Wyq32f, Wyq8u)
WYQ_REDUCE_BITS_PAIR(32f16u, Wyq32f, Wyq16u)
WYQ_REDUCE_BITS_PAIR(32f16s, Wyq32f, Wyq16s)
