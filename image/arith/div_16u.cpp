// Unsigned 16-bit division of images and by per-channel constants with a scale factor, every layout, in
// place or not, with the platform-width twins (image/arith/div.h).
#include "image/arith/div.h"

WYQ_IENT_TWO_LAYOUTS(wyqiDiv, 16u, Sfs, WYQ_IDIV_TWO_16u)
WYQ_IENT_CONST_LAYOUTS(wyqiDivC, 16u, Sfs, WYQ_IDIV_CONST_16u)
