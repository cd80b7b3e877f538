// Multiplication of two images and of an image and per-channel constants, 8u and 16s with a scale factor and 32f,
// in every layout, in place or not, with the platform-width twins (the frame in image/arith/arith.h).
#include "image/arith/arith.h"

WYQ_IARITH_TYPE(Mul, 8u, Sfs)
WYQ_IARITH_TYPE(Mul, 16s, Sfs)
WYQ_IARITH_TYPE(Mul, 32f, )
