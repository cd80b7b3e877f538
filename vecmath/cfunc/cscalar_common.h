// Helpers shared by the complex scalar routines: flag-raising results and the final underflow signal.
#ifndef WYQ_VECMATH_CFUNC_CSCALAR_COMMON_H
#define WYQ_VECMATH_CFUNC_CSCALAR_COMMON_H

#include <stdint.h>

#include "vecmath/cfunc/cscalar.h"

WYQ_NS_BEGIN
namespace vm {
namespace cs {

constexpr double kDblMax = 0x1.fffffffffffffp+1023;
constexpr double kDblMin = 0x1p-1022;

// A double the compiler cannot fold (so that operations meant to raise a flag are kept).
inline double opaque(double v) {
  __asm__ volatile("" : "+m"(v));
  return v;
}

inline double inf() { return __builtin_inf(); }
inline double signedZero(bool neg) { return neg ? -0.0 : 0.0; }
// The single rounding of an extended part to the double result.
inline double toDouble(long double v) { return static_cast<double>(v); }
inline double copySign(double v, double s) { return __builtin_copysign(v, s); }

// +inf with the overflow flag, +0 with the underflow flag.
inline double hugeSquare() { return opaque(kDblMax) * opaque(kDblMax); }
inline double tinySquare() { return opaque(kDblMin) * opaque(kDblMin); }

// Double operations of the special paths with a fixed result when both operands are NaNs: the first one,
// made quiet. The instructions return the NaN of whichever operand stands first, and the compiler may order
// a commutative operation either way, differently in each build.
inline double quiet(double v) { return fromBits(bitsOf(v) | 0x0008000000000000ull); }
inline double mulN(double a, double b) { return isNaN(a) && isNaN(b) ? quiet(a) : a * b; }
inline double addN(double a, double b) { return isNaN(a) && isNaN(b) ? quiet(a) : a + b; }
inline double subN(double a, double b) { return isNaN(a) && isNaN(b) ? quiet(a) : a - b; }

// The end of an ordinary path: a subnormal part raises the underflow flag (the value is unchanged).
inline Cd finish(Cd r) {
  if (isSubnormal(r.re) || isSubnormal(r.im)) opaque(tinySquare());
  return r;
}

}  // namespace cs
}  // namespace vm
WYQ_NS_END

#endif
