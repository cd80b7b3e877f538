// Complex elementary functions of one complex double (two for the power), each part computed in x87
// extended precision with the routines of vecmath/extended and rounded to double once at the end.
//
// Every special argument (zeros of either sign, infinities, NaNs in either part) has a fixed result,
// down to the sign of each zero and NaN; a NaN result comes from an operation on the NaN operand, so a
// signalling NaN comes out quiet. Overflow is produced by DBL_MAX * DBL_MAX (the overflow flag is raised);
// a result with a subnormal part raises the underflow flag through DBL_MIN * DBL_MIN.
//
// Precondition: the x87 unit in 64-bit precision, rounding to nearest, exceptions masked (the calling
// kernel's frame sets it). The routines report nothing; callers detect overflow from a finite argument
// and an infinite result themselves.
#ifndef WYQ_VECMATH_CFUNC_CSCALAR_H
#define WYQ_VECMATH_CFUNC_CSCALAR_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {
namespace cs {

struct Cd {
  double re, im;
};

Cd cexp(Cd z);
Cd clog(Cd z);    // imaginary part in [-pi, pi]
Cd clog10(Cd z);
Cd csqrt(Cd z);   // real part >= 0
Cd cpow(Cd z, Cd w);  // cexp(w * clog(z)), the product in double
Cd csinh(Cd z);
Cd ccosh(Cd z);
Cd ctanh(Cd z);
Cd csin(Cd z);  // the hyperbolic routines on the rotated argument
Cd ccos(Cd z);
Cd ctan(Cd z);
Cd casinh(Cd z);
Cd cacosh(Cd z);
Cd catanh(Cd z);
Cd casin(Cd z);  // casinh and catanh on the rotated argument
Cd cacos(Cd z);
Cd catan(Cd z);

// ---- classification and sign rules on the stored bits of a double --------------------------------------

inline uint64_t bitsOf(double v) {
  uint64_t b;
  __builtin_memcpy(&b, &v, 8);
  return b;
}
inline uint32_t bitsOf(float v) {
  uint32_t b;
  __builtin_memcpy(&b, &v, 4);
  return b;
}
inline double fromBits(uint64_t b) {
  double v;
  __builtin_memcpy(&v, &b, 8);
  return v;
}
inline unsigned expOf(double v) { return static_cast<unsigned>(bitsOf(v) >> 52) & 0x7FFu; }
inline bool signOf(double v) { return (bitsOf(v) >> 63) != 0; }
inline bool isNaN(double v) { return (bitsOf(v) & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }
inline bool isInf(double v) { return (bitsOf(v) & 0x7FFFFFFFFFFFFFFFull) == 0x7FF0000000000000ull; }
inline bool isZero(double v) { return (bitsOf(v) & 0x7FFFFFFFFFFFFFFFull) == 0; }
inline bool isSubnormal(double v) { return expOf(v) == 0 && !isZero(v); }
inline bool isFiniteNonZero(double v) { return expOf(v) != 0x7FF && !isZero(v); }

// Sign flips of the rotations: negClear flips every value except a NaN whose sign is clear (so a NaN
// always leaves with its sign clear); negKeep flips every value except a NaN (which keeps its sign).
inline double negClear(double v) {
  const uint64_t b = bitsOf(v);
  if (isNaN(v)) return fromBits(b & 0x7FFFFFFFFFFFFFFFull);
  return fromBits(b ^ 0x8000000000000000ull);
}
inline double negKeep(double v) { return isNaN(v) ? v : fromBits(bitsOf(v) ^ 0x8000000000000000ull); }

// A complex double result rounded to 32fc in the current SSE rounding mode. A subnormal part also raises
// the SSE underflow and precision flags (2^-126 squared in single precision, discarded), once per element;
// the stored value is the subnormal itself.
inline Wyq32fc toSingle(Cd r) {
  const Wyq32fc o{static_cast<float>(r.re), static_cast<float>(r.im)};
  uint32_t re, im;
  __builtin_memcpy(&re, &o.re, 4);
  __builtin_memcpy(&im, &o.im, 4);
  const auto subnormal = [](uint32_t b) { return (b & 0x7F800000u) == 0 && (b & 0x007FFFFFu) != 0; };
  if (subnormal(re) || subnormal(im)) {
    float t = 0x1p-126f;
    __asm__ volatile("" : "+m"(t));
    t *= t;
    __asm__ volatile("" : : "m"(t));
  }
  return o;
}

}  // namespace cs
}  // namespace vm
WYQ_NS_END

#endif
