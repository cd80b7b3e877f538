// Division of 8u and 16s images with a scale factor and of 32f images, by a second image or by per-channel
// constants, every layout, in place or not, with the platform-width twins (image/arith/div.h).
#include "image/arith/div.h"

WYQ_IENT_TWO_LAYOUTS(wyqiDiv, 8u, Sfs, WYQ_IDIV_TWO_8u)
WYQ_IENT_TWO_LAYOUTS(wyqiDiv, 16s, Sfs, WYQ_IDIV_TWO_16s)
WYQ_IENT_TWO_LAYOUTS(wyqiDiv, 32f, , WYQ_IDIV_TWO_32f)
WYQ_IENT_CONST_LAYOUTS(wyqiDivC, 8u, Sfs, WYQ_IDIV_CONST_8u)
WYQ_IENT_CONST_LAYOUTS(wyqiDivC, 16s, Sfs, WYQ_IDIV_CONST_16s)
WYQ_IENT_CONST_LAYOUTS(wyqiDivC, 32f, , WYQ_IDIV_CONST_32f)
