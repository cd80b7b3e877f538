// Complex exponent, natural and decimal logarithm, square root and power of one complex double.
#include <stdint.h>

#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/cscalar_common.h"
#include "vecmath/extended/extended.h"

WYQ_NS_BEGIN
namespace vm {
namespace cs {

using namespace xl;

namespace {

// 1/ln 10 and pi/(2 ln 10) rounded to 64 bits.
constexpr long double kInvLn10 = 0xde5bd8a937287195p-65L;
constexpr long double kClog10Reca = 0xaea3e26597dd0587p-64L;

// ln|z| for finite x, y (zeros included): 0.5 ln(x^2 + y^2) in extended, or 0.5 log1p(x^2 + y^2 - 1) with
// the difference formed exactly where the sum lies within 0.03 of 1 (there the cancellation would cost
// the last bits).
long double logModulus(double x, double y) {
  const long double ax = dabs(x), ay = dabs(y);
  const long double big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
  const long double s = small * small + big * big;
  if (__builtin_fabsl(s - 1.0L) > 0.03L) return 0.5L * logl(s);
  // Split with 2^33 + 1: each half has at most 31 (hi) or 22 (lo) significant bits, so every square and
  // cross product below is exact; the seven terms are summed with their rounding errors carried.
  const long double split = 8589934593.0L;
  const long double bt = big * split, bh = bt - (bt - big), bl = big - bh;
  const long double st = small * split, sh = st - (st - small), sl = small - sh;
  const long double terms[6] = {bh * bh - 1.0L, sh * sh, 2.0L * bh * bl, 2.0L * sh * sl, bl * bl, sl * sl};
  long double sum = 0.0L, err = 0.0L;
  for (long double t : terms) {
    const long double n = sum + t;
    const long double bb = n - sum;
    err += (sum - (n - bb)) + (t - bb);
    sum = n;
  }
  return 0.5L * log1pl(sum + err);
}

}  // namespace

// ---- exponent ----------------------------------------------------------------------------------------------

Cd cexp(Cd z) {
  const double x = z.re, y = z.im;
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    if (expOf(x) < 0x40A) {  // |x| < 2048
      const long double e = expl(x);
      long double s, c;
      sincosl(y, &s, &c);
      return finish({static_cast<double>(e * c), static_cast<double>(e * s)});
    }
    // e^x beyond the double range either way: +inf with overflow or +0 with underflow.
    const double v = signOf(x) ? tinySquare() : hugeSquare();
    const long double im = isSubnormal(y) ? static_cast<long double>(v) * y : v * sinl(y);
    return finish({static_cast<double>(cosl(y) * v), static_cast<double>(im)});
  }
  if (isZero(y)) return finish({static_cast<double>(expl(x)), y});
  if (isFiniteNonZero(y)) {  // x zero, infinite or NaN: each factor rounded to double, the product in double
    const double e = static_cast<double>(expl(x));
    const double re = e * static_cast<double>(cosl(y));
    const double im = (isSubnormal(y) && !isZero(x)) ? e * y : e * static_cast<double>(sinl(y));
    return finish({re, im});
  }
  // y infinite or NaN
  if (isNaN(x)) return {x * x, x * x};
  if (!isInf(x)) {
    const double nz = opaque(-0.0);
    return {nz * y, y * nz};
  }
  if (!signOf(x)) return {x, static_cast<double>(sinl(y))};
  return {0.0, isInf(y) ? copySign(0.0, y) : 0.0};
}

// ---- logarithms ------------------------------------------------------------------------------------------

Cd clog(Cd z) {
  const double x = z.re, y = z.im;
  const bool xNaN = isNaN(x), yNaN = isNaN(y);
  if (expOf(x) != 0x7FF && expOf(y) != 0x7FF)
    return finish({static_cast<double>(logModulus(x, y)), static_cast<double>(atan2l(y, x))});
  if (xNaN) return {isInf(y) ? inf() : mulN(y, x), x * x};
  if (yNaN) return {isInf(x) ? inf() : y * y, y * y};
  return {inf(), static_cast<double>(atan2l(y, x))};
}

Cd clog10(Cd z) {
  const double x = z.re, y = z.im;
  if (expOf(x) != 0x7FF && expOf(y) != 0x7FF) {
    if (isZero(x) && isZero(y)) {
      const double re = static_cast<double>(pole(true));
      return {re, signOf(x) ? static_cast<double>(withSign(2.0L * kClog10Reca, signOf(y))) : y};
    }
    return finish({static_cast<double>(logModulus(x, y) * kInvLn10),
                   static_cast<double>(atan2l(y, x) * kInvLn10)});
  }
  if (isNaN(x)) return isInf(y) ? Cd{y * y, x * x} : Cd{mulN(x, y), mulN(x, y)};
  if (isNaN(y)) return isInf(x) ? Cd{x * x, y * y} : Cd{y * y, y * y};
  if (isInf(y)) {
    const double re = y * y + (signOf(x) ? -x : x);
    const long double f = isInf(x) ? (signOf(x) ? 1.5L : 0.5L) : 1.0L;
    return {re, static_cast<double>(withSign(kClog10Reca * f, signOf(y)))};
  }
  // x infinite, y finite
  const double re = x * x + y;
  return {re, signOf(x) ? static_cast<double>(withSign(2.0L * kClog10Reca, signOf(y))) : copySign(0.0, y)};
}

// ---- square root -----------------------------------------------------------------------------------------

Cd csqrt(Cd z) {
  const double x = z.re, y = z.im;
  if (isNaN(x) || isNaN(y)) {
    if (isInf(y)) return {inf(), y};
    if (isInf(x)) return signOf(x) ? Cd{y * y, inf()} : Cd{inf(), y * y};
    return {mulN(x, y), mulN(x, y)};
  }
  if (isInf(y)) return {inf(), y};
  if (isInf(x)) return signOf(x) ? Cd{0.0, copySign(inf(), y)} : Cd{inf(), copySign(0.0, y)};
  if (isZero(x)) {
    if (isZero(y)) return {0.0, y};
    const long double t = sqrtl(dabs(y) * 0.5L);
    return finish({static_cast<double>(t), static_cast<double>(withSign(t, signOf(y)))});
  }
  const long double lx = x, ly = y;
  Cd out;
  if (!signOf(x)) {
    if (isZero(y)) return {static_cast<double>(sqrtl(lx)), y};
    const long double r = sqrtl(ly * ly + lx * lx);
    const long double t = sqrtl((r + lx) * 0.5L);
    out = {static_cast<double>(t), static_cast<double>((0.5L * ly) / t)};
  } else {
    if (isZero(y)) return {0.0, static_cast<double>(withSign(sqrtl(-lx), signOf(y)))};
    const long double r = sqrtl(ly * ly + lx * lx);
    const long double t = sqrtl((r - lx) * 0.5L);
    out = {static_cast<double>(fabsl((0.5L * ly) / t)), static_cast<double>(t)};
  }
  if (signOf(out.im) != signOf(y)) out.im = -out.im;
  return finish(out);
}

// ---- power ---------------------------------------------------------------------------------------------

Cd cpow(Cd z, Cd w) {
  const Cd l = clog(z);
  // Each product and sum in double, unfused: the exponent is w * ln z as doubles.
  const double pr = subN(opaque(mulN(w.re, l.re)), opaque(mulN(w.im, l.im)));
  const double pi = addN(opaque(mulN(w.re, l.im)), opaque(mulN(w.im, l.re)));
  return cexp({pr, pi});
}

}  // namespace cs
}  // namespace vm
WYQ_NS_END
