// Complex hyperbolic sine, cosine and tangent of one complex double, and the circular functions by
// rotation onto them: sin z = -i sinh(iz), cos z = cosh(iz), tan z = -i tanh(iz).
#include <stdint.h>

#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/cscalar_common.h"
#include "vecmath/extended/extended.h"

// The three hyperbolic routines sort their argument by class: ordinary values take both parts from
// one sinhcoshl and one sincosl call, an |x| too large for that takes a shortcut with the known
// limit, and zeros, infinities and NaNs go down a ladder of tests. The order of the ladder
// matters, since each return narrows what later lines may assume about x and y. The circular
// routines have no cases of their own and inherit every special result through the swapped
// arguments.
WYQ_NS_BEGIN
namespace vm {
namespace cs {

using namespace xl;

Cd csinh(Cd z) {
  const double x = z.re, y = z.im;
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    // The biased exponent 0x40A is 1034, that is 2^11. Below it e^|x| stays under 2^2955, well
    // inside the extended range, so only the rounding to double can overflow.
    if (expOf(x) < 0x40A) {  // |x| < 2048
      long double sh, ch, s, c;
      sinhcoshl(x, &sh, &ch);
      sincosl(y, &s, &c);
      return finish({toDouble(sh * c), toDouble(ch * s)});
    }
    // h is +inf, so the factors only supply signs: cos y and x for the real part, sin y alone for
    // the imaginary one, as cosh x is positive.
    const double h = hugeSquare();
    const long double im = isSubnormal(y) ? static_cast<long double>(h) * y : sinl(y) * h;
    return finish({toDouble((cosl(y) * h) * x), toDouble(im)});
  }
  if (isZero(y)) return finish({toDouble(sinhl(x)), y});
  if (!isFiniteNonZero(y)) {  // y infinite or NaN
    const double im = toDouble(sinl(y));
    const bool special = isZero(x) || expOf(x) == 0x7FF;
    return {special ? toDouble(sinhl(x)) : x * im, im};
  }
  if (isZero(x)) return finish({toDouble(x * cosl(y)), isSubnormal(y) ? y : toDouble(sinl(y))});
  if (isInf(x)) {
    // Below 1 in magnitude cos y is positive and sin y has the sign of y, so no sine or cosine is
    // needed.
    if (__builtin_fabs(y) < 1.0) return {x, (x * x) * y};
    long double s, c;
    sincosl(y, &s, &c);
    return {toDouble(x * c), toDouble((static_cast<long double>(x) * x) * s)};
  }
  return {x * x, x * x};  // x NaN
}

Cd ccosh(Cd z) {
  const double x = z.re, y = z.im;
  // Sign of sinh x sin y when that product is a zero.
  const bool xorSign = signOf(x) != signOf(y);
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    if (expOf(x) < 0x40A) {
      long double sh, ch, s, c;
      sinhcoshl(x, &sh, &ch);
      sincosl(y, &s, &c);
      return finish({toDouble(ch * c), toDouble(sh * s)});
    }
    const double h = hugeSquare();
    const long double xh = static_cast<long double>(x) * h;
    return finish({toDouble(h * cosl(y)), toDouble(isSubnormal(y) ? xh * y : xh * sinl(y))});
  }
  if (isFiniteNonZero(x)) {
    if (isZero(y)) return finish({toDouble(coshl(x)), signedZero(xorSign)});
    return {toDouble(cosl(y)), toDouble(sinl(y))};  // y infinite or NaN
  }
  if (isZero(x)) {
    if (isZero(y)) return {1.0, signedZero(xorSign)};
    if (isInf(y)) return {toDouble(cosl(y)), signedZero(xorSign)};
    if (isNaN(y)) return {toDouble(cosl(y)), -x};
    return finish({toDouble(cosl(y)), isSubnormal(y) ? x * y : toDouble(x * sinl(y))});
  }
  if (isInf(x)) {
    if (isZero(y)) return {inf(), signedZero(xorSign)};
    if (!isFiniteNonZero(y)) return {inf(), toDouble(sinl(y))};
    if (__builtin_fabs(y) < 1.0) return {inf(), x * y};
    long double s, c;
    sincosl(y, &s, &c);
    return {toDouble((static_cast<long double>(x) * x) * c), toDouble(x * s)};
  }
  // x NaN
  if (isZero(y)) return {x * x, y};
  return {x * x, isFiniteNonZero(y) ? x * x : mulN(x, y)};
}

Cd ctanh(Cd z) {
  const double x = z.re, y = z.im;
  const bool yFinite = expOf(y) != 0x7FF;
  if (isFiniteNonZero(x) && yFinite) {
    if (expOf(x) < 0x408) {  // |x| < 512
      long double sh, ch, s, c;
      sinhcoshl(x, &sh, &ch);
      sincosl(y, &s, &c);
      // Not zero even where cos y is tiny, because x is non-zero and its square cannot underflow
      // in extended.
      const long double den = sh * sh + c * c;
      return finish({toDouble(sh * ch / den), toDouble(s * c / den)});
    }
    // tanh x rounds to +-1 and the imaginary part, 4 sin y cos y e^(-2|x|), to a zero of its sign.
    const double re = opaque(signOf(x) ? -1.0 : 1.0) - kDblMin;
    if (isZero(y)) return {re, y};
    // Comes after the test for zero y, whose imaginary part is exact and must not signal
    // underflow.
    opaque(tinySquare());
    if (isSubnormal(y)) return {re, signedZero(signOf(y))};
    long double s, c;
    sincosl(y, &s, &c);
    // Only the sign of the product is used: y = 2 has a positive sine and a negative cosine,
    // giving -0.
    return {re, signedZero(signOf(toDouble(s) * toDouble(c)))};
  }
  if (isZero(x) || isFiniteNonZero(x)) {  // x zero; or x finite non-zero and y infinite or NaN
    if (isZero(x) && isZero(y)) return {x, y};
    if (isZero(x) && yFinite) return finish({x, toDouble(tanl(y))});
    if (isInf(y)) return {toDouble(tanl(y)), toDouble(tanl(y))};
    return {y * y, y * y};
  }
  if (isInf(x)) {
    const double re = signOf(x) ? -1.0 : 1.0;
    if (isNaN(y)) return {re, 0.0};
    if (!isFiniteNonZero(y) || isSubnormal(y) || __builtin_fabs(y) < 1.0) return {re, signedZero(signOf(y))};
    long double s, c;
    sincosl(y, &s, &c);
    return {re, signedZero(signOf(toDouble(s) * toDouble(c)))};
  }
  // x NaN
  if (isZero(y)) return {x * x, y};
  return {x * x, mulN(x, y)};
}

Cd csin(Cd z) {
  // For z = 1 + 2i this is csinh(-2 + i), about -1.96 + 3.17i, which turns into 3.17 + 1.96i.
  const Cd h = csinh({negClear(z.im), z.re});
  return {h.im, negClear(h.re)};
}

Cd ccos(Cd z) { return ccosh({negClear(z.im), z.re}); }

Cd ctan(Cd z) {
  const Cd h = ctanh({negKeep(z.im), z.re});
  return {h.im, negKeep(h.re)};
}

}  // namespace cs
}  // namespace vm
WYQ_NS_END
