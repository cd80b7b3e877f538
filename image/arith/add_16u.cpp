// Unsigned 16-bit addition of two images and of per-channel constants, every layout, in place or not,
// with the platform-width twins (image/arith/arith_16u.h).
#include "image/arith/arith_16u.h"

WYQ_IENT_TWO_LAYOUTS(wyqiAdd, 16u, Sfs, WYQ_I16U_TWO_ADD)
WYQ_IENT_CONST_LAYOUTS(wyqiAddC, 16u, Sfs, WYQ_I16U_CONST_ADD)
