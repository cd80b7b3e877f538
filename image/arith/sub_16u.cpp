// Unsigned 16-bit subtraction of two images (second minus first, in place srcDst - src) and of per-channel
// constants, saturated at 0, every layout, in place or not, with the platform-width twins
// (image/arith/arith_16u.h).
#include "image/arith/arith_16u.h"

WYQ_IENT_TWO_LAYOUTS(wyqiSub, 16u, Sfs, WYQ_I16U_TWO_SUB)
WYQ_IENT_CONST_LAYOUTS(wyqiSubC, 16u, Sfs, WYQ_I16U_CONST_SUB)
