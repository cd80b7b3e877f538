// The element routines of the complex exponent kernels: what a lane gets when the vector formulas of
// exp_double.cpp and exp_float.cpp cannot serve it (an argument near or beyond the range of e^x, a part
// that is infinite or NaN, a large imaginary part of a float element).
//
//   zexpRare      one 64fc element in x87 extended precision (64-bit significand) through xl::expl and
//                 xl::sincosl, each part rounded once to double. It sets the x87 precision to 64 bits and
//                 the rounding to nearest for its duration and puts the caller's word back, so its results
//                 do not depend on the x87 control word it is called under (the exception masks must be
//                 set). Returns WarnOverflow when both input parts are finite and non-zero and a result
//                 part is infinite, else 0.
//   cexpfScalar   one 32fc element: e^x, cos y and sin y in double (expScalar, sincosScalar), the products
//                 in double, each part rounded once to single. Reports nothing; the kernels decide.
//   expScalar     e^x of a double (SSE arithmetic): overflow above 709.78271289338397, subnormal results
//                 below -708.39641853226408, +0 below -745.13321910194111.
//   sincosScalar  sin x and cos x of a double to about half an ulp over the whole range.
//
// An "ordinary" value below is finite and non-zero (subnormals included).
#ifndef WYQ_VECMATH_CFUNC_EXP_RARE_H
#define WYQ_VECMATH_CFUNC_EXP_RARE_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {
namespace cexp {

// in is a copy of the element {re, im}; both parts of *out are always written.
int32_t zexpRare(const double in[2], double out[2]);

Wyq32fc cexpfScalar(float re, float im);
double expScalar(double x);
void sincosScalar(double x, double* sinOut, double* cosOut);

}  // namespace cexp
}  // namespace vm
WYQ_NS_END

#endif
