// Real elementary functions on x87 extended values (64-bit significand), the arithmetic under the complex
// scalar routines. Each aims at a relative error of at most 2^-60, well below one unit of a double result,
// so that a complex part rounded once to double is accurate; none is a correctly rounded extended function.
//
// Precondition of every routine: the x87 unit in 64-bit precision, rounding to nearest, all exceptions
// masked (the calling kernel's frame sets it). The routines neither read nor change the control word and
// report nothing; invalid arguments give the default NaN, poles +-inf with the divide-by-zero flag,
// overflow and total underflow the infinities and zeros that the squares of 2^+-10000 produce.
//
// Arguments are classified by their fields before any arithmetic: the biased exponent e (0 zero or
// subnormal, 0x7FFF infinity or NaN) and the 32-bit key (sign << 31 | e << 16 | top 16 significand bits),
// on which one unsigned comparison tests a threshold such as 26.17.
#ifndef WYQ_VECMATH_EXTENDED_EXTENDED_H
#define WYQ_VECMATH_EXTENDED_EXTENDED_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace vm {
namespace xl {

// ---- fields of an extended value --------------------------------------------------------------------------

struct Fields {
  uint64_t m;   // significand, explicit leading bit at 63
  uint16_t se;  // sign << 15 | biased exponent
  unsigned e() const { return se & 0x7FFFu; }
  bool neg() const { return (se >> 15) != 0; }
  uint32_t key() const { return (static_cast<uint32_t>(se) << 16) | static_cast<uint32_t>(m >> 48); }
  bool nan() const { return e() == 0x7FFF && m != 0x8000000000000000ull; }
};

inline Fields fieldsOf(long double x) {
  Fields f;
  __builtin_memcpy(&f.m, &x, 8);
  __builtin_memcpy(&f.se, reinterpret_cast<const char*>(&x) + 8, 2);
  return f;
}

inline long double fromFields(uint16_t se, uint64_t m) {
  long double x = 0.0L;  // the padding bytes of the ia32 and x86-64 layouts stay zero
  __builtin_memcpy(&x, &m, 8);
  __builtin_memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
  return x;
}

// 2^k for k in [-16382, 16383], built in the exponent field.
inline long double pow2(int k) { return fromFields(static_cast<uint16_t>(16383 + k), 0x8000000000000000ull); }

// v * 2^k for any k of the reach of the exponential (|k| up to about 2^15): two exact-range factors, so the
// product rounds once however far outside the normal range the result lies.
inline long double scale2(long double v, int k) {
  const int half = k / 2;
  return (v * pow2(half)) * pow2(k - half);
}

// Keeps the compiler from folding an operation whose point is the flag it raises (1/0, inf*0, 2^10000
// squared); the operand is a register value it cannot see through.
inline long double opaque(long double v) {
  __asm__("" : "+t"(v));
  return v;
}

inline long double withSign(long double v, bool neg) { return neg ? -v : v; }

// 2^-10000 and 2^10000: their squares underflow or overflow the extended range (tiny results, flags).
inline long double smallValue(bool neg) { return withSign(pow2(-10000), neg); }
inline long double largeValue(bool neg) { return withSign(pow2(10000), neg); }

// The default NaN through an invalid operation (inf * 0), +-inf through a division by zero.
inline long double defaultNaN() { return opaque(__builtin_infl()) * opaque(0.0L); }
inline long double pole(bool neg) { return withSign(1.0L, neg) / opaque(0.0L); }

// Horner evaluation of c[0] + c[1] x + ... + c[N-1] x^(N-1).
template <int N>
inline long double horner(const long double (&c)[N], long double x) {
  long double s = c[N - 1];
  for (int i = N - 2; i >= 0; --i) s = s * x + c[i];
  return s;
}

// The nearest integer of v (|v| < 2^62) without a conversion instruction: after adding 1.5 * 2^63 the
// integer stands in the low significand bits. *asFloat receives it as an extended value.
inline int64_t nearestInt(long double v, long double* asFloat) {
  const long double shift = 13835058055282163712.0L;  // 1.5 * 2^63
  const long double t = v + shift;
  *asFloat = t - shift;
  return static_cast<int64_t>(fieldsOf(t).m - 0xC000000000000000ull);
}

// Splits a positive finite x into m in [1, 2) and k (subnormals scaled first).
inline long double normalise(long double x, int* k) {
  Fields f = fieldsOf(x);
  int adj = 0;
  if (f.e() == 0) {
    x *= pow2(75);
    f = fieldsOf(x);
    adj = 75;
  }
  *k = static_cast<int>(f.e()) - 16383 - adj;
  return fromFields(0x3FFF, f.m);
}

// ---- the routines ----------------------------------------------------------------------------------------

long double expl(long double x);
long double logl(long double x);
long double log1pl(long double x);
long double sqrtl(long double x);
long double fabsl(long double x);
long double sabs(float x);   // |x| of a float, sign bit cleared, NaN payload kept
long double dabs(double x);  // |x| of a double, the same
long double sinl(long double x);
long double cosl(long double x);
long double tanl(long double x);
void sincosl(long double x, long double* sinOut, long double* cosOut);

// x >= 0 reduced modulo pi/4: writes r = x - k pi/4 as out[0] (at most 52 significant bits) + out[1],
// |r| <= pi/4 (a little more below 2^30), and returns N + parity with N = floor(x 4/pi) modulo 2^32,
// where k is the even (parity 0) or odd (parity 1) integer of {N, N + 1}. The quadrant of a parity-0
// call is ((N + 1) >> 1) & 3.
int32_t reducePi04l(long double x, int32_t parity, double out[2]);

long double atan2l(long double y, long double x);
long double atanl(long double x);
long double asinl(long double x);
long double acosl(long double x);
long double asinhl(long double x);
long double acoshl(long double x);
long double atanhl(long double x);

// The logarithm's table step: ln((m + v) 2^k) for m in [1, 2) and a correction |v| <= 2^-63 m (the
// inverse hyperbolic functions enter it with their arguments formed as a pair).
long double logTable(int k, long double m, long double v);

long double sinhl(long double x);
long double coshl(long double x);
long double tanhl(long double x);
void sinhcoshl(long double x, long double* sinhOut, long double* coshOut);

}  // namespace xl
}  // namespace vm
WYQ_NS_END

#endif
