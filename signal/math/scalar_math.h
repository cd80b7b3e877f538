// Scalar math helpers: one elementary function of one value, for the image, vision, signal and colour code
// of every library (transform and window set-up, geometry, filter weights, noise generation).
//
// They are internal C++ functions of the build's namespace, not exports. Each entry gives special
// arguments (zeros, infinities, NaNs, subnormals) the results listed beside it, raises the floating-point
// flags of the operations it names, and changes no control state except the x87 precision, for the
// duration of one call of the extended-precision paths (exponent near the ends of the double range,
// huge-argument sine, cosine and tangent), which always restore it.
//
// Accuracy: floor, ceiling, absolute value and square root are exact; the others are within about one
// unit in the last place (the hardware reciprocal estimates they start from make the last bit depend on
// the processor maker in rare cases).
#ifndef WYQ_SIGNAL_SCALAR_MATH_H
#define WYQ_SIGNAL_SCALAR_MATH_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN

// The sign bit cleared, NaNs included.
double wyqsFabsOne(double x);
// Largest integer not above x; -0 stays -0, NaNs become quiet.
double wyqsFloorOne(double x);
float wyqsFloorOneF(float x);
// Smallest integer not below x; (-1, 0) gives -0.
double wyqsCeilOne(double x);
// Correctly rounded; -0 gives -0, other negatives and -inf the default NaN (invalid).
double wyqsSqrtOne(double x);
float wyqsSqrtOneF(float x);
// e^x; -inf gives +0, overflow +inf (overflow flag), underflow a correctly placed subnormal or +0.
double wyqsExpOne(double x);
// e^x computed in double and rounded to float.
float wyqsExpOneF(float x);
// ln x; +-0 gives -inf (division by zero), negatives and -inf the default NaN (invalid).
double wyqsLogOne(double x);

// Sine, cosine and tangent of any finite double (the reduction is exact for every double); an infinity
// gives the default NaN (invalid), a NaN stays a NaN.
double wyqsSinOne(double x);
double wyqsCosOne(double x);
// Both of one argument, each with the bits the single function gives.
void wyqsSinCosOne(double x, double* sine, double* cosine);
double wyqsTanOne(double x);
// y[i] = wyqsSinOne(x[i]) or wyqsCosOne(x[i]), bit for bit, for i < n (several arguments a register, for
// table set-up); y may be x.
void wyqsSinMany(const double* x, double* y, int64_t n);
void wyqsCosMany(const double* x, double* y, int64_t n);
// Both at once: sine[i] and cosine[i] as wyqsSinCosOne(x[i]) gives them; neither output may be x.
void wyqsSinCosMany(const double* x, double* sine, double* cosine, int64_t n);
// The angle of the point (x, y) in [-pi, pi]; the ordinate comes first.
double wyqsAtan2One(double y, double x);

// x^y with the special-value rules of the C power function.
double wyqsPowOne(double x, double y);

// Huge-argument paths of the trigonometric helpers, in x87 extended precision (64-bit mantissa; the
// precision field is set for the call and restored). Any finite x.
//   ownsSinCosHuge: mode 1 writes cos x to out[0], mode 2 sin x to out[1], mode 3 both.
//   ownsTanCotHuge: mode 2 writes tan x to out[0], mode 1 cot x to out[1], mode 3 both.
// Slots a mode does not name are left untouched.
void ownsSinCosHuge(double x, double out[2], int mode);
void ownsTanCotHuge(double x, double out[2], int mode);
// Reduction modulo pi/4 of x >= 0 (any finite value held in a double): returns n = floor(x*4/pi) + a
// (exact in its low three bits, which are all the callers use, for x of 2^30 and more) and writes out[0] +
// out[1] = x - k*pi/4, |x - k*pi/4| <= pi/4, with k = n - a or n - a + 1 chosen so that k + a is even.
int ownsReducePi(long double x, int a, double out[2]);

WYQ_NS_END

#endif
