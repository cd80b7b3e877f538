// Complex inverse hyperbolic and inverse circular functions of one complex double.
//
// asinh, acos and acosh share one core on u, v >= 0: with R = |(u + 1) + iv|, S = |(u - 1) + iv| and
// A = (R + S)/2 (the half sum of the distances to the branch points), the angle is asin(u/A) or
// acos(u/A) while u/A keeps clear of 1, and otherwise an arctangent of quantities rebuilt without the
// cancellation of A - u; the logarithmic part is ln(A + sqrt(A^2 - 1)), through log1p of A - 1 formed
// from the same cancellation-free pieces while A <= 1.5. Everything is extended; the squares of doubles
// cannot leave its range, so no scaling is needed. asin and atan rotate onto asinh and atanh:
// asin z = -i asinh(iz), atan z = -i atanh(iz).
#include <stdint.h>

#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/cscalar_common.h"
#include "vecmath/extended/extended.h"

WYQ_NS_BEGIN
namespace vm {
namespace cs {

using namespace xl;

namespace {

inline double signedAs(double v, double s) { return signOf(s) ? -v : v; }

constexpr double kPi2 = 0x1.921fb54442d18p+0;
constexpr double kPiD = 0x1.921fb54442d18p+1;
constexpr double kPi4 = 0x1.921fb54442d18p-1;
constexpr double kPi34 = 0x1.2d97c7f3321d2p+1;
constexpr long double kPiExt = 0xc90fdaa22168c235p-62L;  // pi to the extended significand

// The crossovers: the arcsine form keeps asin(u/A) up to u = 0.9 A, the arccosine form acos(u/A) below
// u = 0.6417 A (the double 0.6417 widened); the logarithm takes log1p up to A = 1.5.
constexpr long double kAsinCross = 0.9L;
constexpr long double kAcosCross = 0.6417;
constexpr long double kLogCross = 1.5L;

struct Core {
  long double u, v, R, S, A, V;
};

inline Core core(double uIn, double vIn) {
  Core c;
  c.u = uIn;
  c.v = vIn;
  c.V = c.v * c.v;
  const long double up = c.u + 1.0L, um = c.u - 1.0L;
  c.R = sqrtl(up * up + c.V);
  c.S = sqrtl(um * um + c.V);
  c.A = (c.R + c.S) * 0.5L;
  return c;
}

// The two forms of the quantity whose arctangent against u replaces asin/acos(u/A) near u = A:
// sqrt(A^2 - u^2) rebuilt from terms without cancellation.
inline long double rootOfDifference(const Core& c) {
  const long double apu = c.A + c.u;
  if (c.u > 1.0L) return c.v * sqrtl(0.5L * (apu / (c.R + c.u + 1.0L) + apu / (c.S + (c.u - 1.0L))));
  return sqrtl(0.5L * apu * (c.V / (c.R + c.u + 1.0L) + (c.S - (c.u - 1.0L))));
}

inline long double angleAsin(const Core& c) {
  if (c.u <= kAsinCross * c.A) return asinl(c.u / c.A);
  return atan2l(c.u, rootOfDifference(c));
}

inline long double angleAcos(const Core& c) {
  if (c.u < kAcosCross * c.A) return acosl(c.u / c.A);
  return atan2l(rootOfDifference(c), c.u);
}

inline long double logPart(const Core& c) {
  if (c.A > kLogCross || c.A != c.A) return logl(c.A + sqrtl(c.A * c.A - 1.0L));
  const long double w = c.u >= 1.0L ? (c.u - 1.0L) + c.S : c.V / (c.S - (c.u - 1.0L));
  const long double am1 = 0.5L * (c.V / (c.R + c.u + 1.0L) + w);
  return log1pl(am1 + sqrtl(am1 * (c.A + 1.0L)));
}

// acos-form angle of (|x|, |y|) on the half plane of x: pi - theta for negative x.
inline long double angleOfAcos(const Core& c, double x) {
  const long double t = angleAcos(c);
  return signOf(x) ? kPiExt - t : t;
}

}  // namespace

Cd casinh(Cd z) {
  const double x = z.re, y = z.im;
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    const Core c = core(dabs(y), dabs(x));
    return finish({signedAs(toDouble(logPart(c)), x), signedAs(toDouble(angleAsin(c)), y)});
  }
  if (isZero(y)) return finish({toDouble(asinhl(x)), y});
  if (isZero(x) && !isNaN(y)) {
    if (__builtin_fabs(y) < 1.0) return finish({x, toDouble(asinl(y))});
    return {signedAs(toDouble(acoshl(dabs(y))), x), signedAs(kPi2, y)};
  }
  if (isZero(x) || isFiniteNonZero(x)) {  // y infinite or NaN
    if (isNaN(y)) return {y * y, y * y};
    return {signedAs(inf(), x), signedAs(kPi2, y)};
  }
  if (isInf(x)) {
    if (isFiniteNonZero(y)) return {x, signedZero(signOf(y))};
    if (isInf(y)) return {x, signedAs(kPi4, y)};
    return {x, y * y};
  }
  // x NaN
  if (isFiniteNonZero(y)) return {x * x, x * x};
  if (isInf(y)) return {y * y, x * x};
  return {x * x, y * y};
}

Cd cacos(Cd z) {
  const double x = z.re, y = z.im;
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    const Core c = core(dabs(x), dabs(y));
    const long double l = logPart(c);
    return finish({toDouble(angleOfAcos(c, x)), toDouble(signOf(y) ? l : -l)});
  }
  if (isZero(x)) return finish({kPi2, toDouble(-asinhl(y))});
  if (isFiniteNonZero(x)) {
    if (isZero(y)) {
      if (__builtin_fabs(x) < 1.0) return finish({toDouble(acosl(x)), -y});
      return finish({signOf(x) ? kPiD : 0.0, signedAs(toDouble(acoshl(dabs(x))), -y)});
    }
    if (isNaN(y)) return {y * y, y * y};
    return {kPi2, -y};
  }
  if (isInf(x)) {
    if (isNaN(y)) return {y * y, x * x};
    const double im = signedAs(inf(), -y);
    if (isInf(y)) return {signOf(x) ? kPi34 : kPi4, im};
    return {signOf(x) ? kPiD : 0.0, im};
  }
  // x NaN
  if (isInf(y)) return {x + 0.0, -y};
  if (isNaN(y)) return {x * x, y * y};
  return {x * x, x * x};
}

Cd cacosh(Cd z) {
  const double x = z.re, y = z.im;
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    const Core c = core(dabs(x), dabs(y));
    return finish({toDouble(logPart(c)), signedAs(toDouble(angleOfAcos(c, x)), y)});
  }
  if (isZero(x)) {
    if (isZero(y)) return {0.0, signedAs(toDouble(acosl(x)), y)};
    if (isNaN(y)) return {y * y, y * y};
    return finish({toDouble(asinhl(dabs(y))), toDouble(atan2l(y, x))});
  }
  if (isFiniteNonZero(x)) {
    if (isZero(y)) {
      if (__builtin_fabs(x) < 1.0) return finish({0.0, signedAs(toDouble(acosl(x)), y)});
      return finish({toDouble(acoshl(dabs(x))), signedAs(signOf(x) ? kPiD : 0.0, y)});
    }
    if (isNaN(y)) return {y * y, y * y};
    return {y * y, signedAs(kPi2, y)};
  }
  if (isInf(x)) {
    if (isNaN(y)) return {inf(), y * y};
    if (isInf(y)) return {inf(), signedAs(signOf(x) ? kPi34 : kPi4, y)};
    return {x * x, signedAs(signOf(x) ? kPiD : 0.0, y)};
  }
  // x NaN
  if (isInf(y)) return {y * y, x + 0.0};
  if (isNaN(y)) return {x * x, y * y};
  return {x * x, x * x};
}

namespace {

// Re atanh z = ln(P/Q)/4 with P = |1 + z|^2 and Q = |1 - z|^2; near P = Q (z far from +-1, or small x)
// through atanh of 2x/(1 + |z|^2), which has no cancellation.
inline long double atanhReal(long double x, long double x2, long double y2) {
  const long double p = (1.0L + x) * (1.0L + x) + y2;
  const long double q = (1.0L - x) * (1.0L - x) + y2;
  const long double diff = p - q;
  if (!(__builtin_fabsl(diff) > 0.03 * q)) return 0.5L * atanhl(2.0L * x / (x2 + 1.0L + y2));
  return 0.25L * logl(p / q);
}

}  // namespace

Cd catanh(Cd z) {
  const double x = z.re, y = z.im;
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    const long double xl = x, yl = y;
    const long double x2 = xl * xl, y2 = yl * yl;
    const long double dd = (1.0L - x2) - y2;
    // Im = arg(1 + z) - arg(1 - z), halved: one arctangent unless 1 - |z|^2 cancels
    const long double im = __builtin_fabsl(dd) >= 0.03 ? 0.5L * atan2l(2.0L * yl, dd)
                                                      : 0.5L * (atan2l(yl, 1.0L + xl) - atan2l(-yl, 1.0L - xl));
    return finish({toDouble(atanhReal(xl, x2, y2)), toDouble(im)});
  }
  if (isZero(x)) return finish({x, toDouble(atanl(y))});
  if (isFiniteNonZero(x)) {
    if (isZero(y)) {
      if (__builtin_fabs(x) <= 1.0) return finish({toDouble(atanhl(x)), y});
      const long double xl = x;
      return finish({toDouble(atanhReal(xl, xl * xl, 0.0L)), signedAs(kPi2, y)});
    }
    if (isNaN(y)) return {y * y, y * y};
    return {signedZero(signOf(x)), signedAs(kPi2, y)};
  }
  if (isInf(x)) {
    if (isNaN(y)) return {signedZero(signOf(x)), y * y};
    return {signedZero(signOf(x)), signedAs(kPi2, y)};
  }
  // x NaN
  if (isInf(y)) return {0.0, signedAs(kPi2, y)};
  if (isNaN(y)) return {x * x, y * y};
  return {x * x, x * x};
}

Cd casin(Cd z) {
  const Cd h = casinh({negKeep(z.im), z.re});
  return {h.im, negKeep(h.re)};
}

Cd catan(Cd z) {
  const Cd h = catanh({negKeep(z.im), z.re});
  return {h.im, negKeep(h.re)};
}

}  // namespace cs
}  // namespace vm
WYQ_NS_END
