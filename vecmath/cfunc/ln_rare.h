// The exceptional elements of the 64fc LA logarithm kernel: components below 2^-500 or from 2^500 up,
// zeros, subnormals, infinities and NaNs.
#ifndef WYQ_VECMATH_CFUNC_LN_RARE_H
#define WYQ_VECMATH_CFUNC_LN_RARE_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {
namespace cln {

// Writes ln z of *element to *result and returns 0. The real part is 0.5 ln(x^2 + y^2) formed in x87
// extended precision (no overflow or underflow of the square for any pair of doubles) and rounded once,
// within 0.56 ulp; the argument is a table-driven double atan2 within 0.5 ulp. The x87 control word
// gets 64-bit precision and rounding to nearest for the routine's duration and the caller's word comes
// back at the end, so results do not depend on it. Expects the x87 exceptions masked and MXCSR 0x1F80
// (the kernel's frame).
int32_t vzlnCoutRare(const Wyq64fc* element, Wyq64fc* result);

// atan2(y, x) in [-pi, pi] with the usual special values (a NaN argument gives a NaN).
double atan2Scalar(double y, double x);

}  // namespace cln
}  // namespace vm
WYQ_NS_END

#endif
