// Unsigned 16-bit multiplication of two images and by per-channel constants (the 32-bit product scaled, up
// to sf 32), every layout, in place or not, with the platform-width twins (image/arith/arith_16u.h).
#include "image/arith/arith_16u.h"

WYQ_IENT_TWO_LAYOUTS(wyqiMul, 16u, Sfs, WYQ_I16U_TWO_MUL)
WYQ_IENT_CONST_LAYOUTS(wyqiMulC, 16u, Sfs, WYQ_I16U_CONST_MUL)
