"""High-precision real arithmetic for the table generators, on the Python standard library only.

Numbers are decimal.Decimal values computed in the current decimal context. set_precision(bits) makes
that context carry at least `bits` significant bits, with an exponent range wide enough for values such
as e^-100000. "Unit" below means a unit in the last place of the working precision; every function
states its error in those units. Exactly representable inputs (ints, floats, short decimals) convert
exactly through num().

Binary roundings (frexp, round_bits) are exact: they work on the exact rational value (a Fraction).
"""
import decimal
import math
from decimal import Decimal
from fractions import Fraction

_LOG10_2 = math.log10(2)


def set_precision(bits):
    """Makes the current decimal context carry at least `bits` significant bits (round half even)."""
    decimal.setcontext(decimal.Context(
        prec=math.ceil(bits * _LOG10_2) + 1, rounding=decimal.ROUND_HALF_EVEN, Emin=-10 ** 9, Emax=10 ** 9,
        traps=[decimal.InvalidOperation, decimal.DivisionByZero, decimal.Overflow]))


def digits():
    """The working precision in decimal digits."""
    return decimal.getcontext().prec


def num(x):
    """x as a Decimal: exact for int, float, str and Decimal; a Fraction is rounded once (half a unit)."""
    if isinstance(x, Fraction):
        return Decimal(x.numerator) / Decimal(x.denominator)
    return Decimal(x)


def _guarded(extra):
    """A local context `extra` digits wider than the working one."""
    ctx = decimal.getcontext().copy()
    ctx.prec += extra
    return decimal.localcontext(ctx)


# ---- elementary functions -----------------------------------------------------------------------------

def sqrt(x):
    """Square root, correctly rounded (half a unit)."""
    return num(x).sqrt()


def exp(x):
    """e^x, correctly rounded (half a unit)."""
    return num(x).exp()


def log(x):
    """Natural logarithm of x > 0, correctly rounded (half a unit)."""
    return num(x).ln()


def power(x, y):
    """x^y for x > 0: Decimal's power, built on its correctly rounded exp and ln; within a unit, and
    exact where y is an integer and the result fits the precision."""
    return num(x) ** num(y)


def sinh(x):
    """sinh x, a unit or two relative: (e^x - e^-x)/2 with guard digits for the cancellation near 0."""
    x = num(x)
    if x == 0:
        return Decimal(0)
    with _guarded(4 + max(0, -x.adjusted())):
        e = x.exp()
        v = (e - 1 / e) / 2
    return +v


def cosh(x):
    """cosh x, a unit or two relative."""
    x = num(x)
    with _guarded(4):
        e = x.exp()
        v = (e + 1 / e) / 2
    return +v


def tanh(x):
    """tanh x, a unit or two relative: (e^2x - 1)/(e^2x + 1) with guard digits for the cancellation
    near 0."""
    x = num(x)
    if x == 0:
        return Decimal(0)
    with _guarded(4 + max(0, -x.adjusted())):
        e = (2 * x).exp()
        v = (e - 1) / (e + 1)
    return +v


_pi_cache = {}


def pi():
    """pi to half a unit: Machin's formula in integers with 10 guard digits, whose truncation errors
    stay far below them, rounded once to the working precision (cached per precision)."""
    p = digits()
    if p not in _pi_cache:
        g = p + 10
        one = 10 ** g

        def atan_inv(n):  # atan(1/n) * 10^g, each term truncated
            total, term, k, sign, n2 = 0, one // n, 1, 1, n * n
            while term:
                total += sign * (term // k)
                term //= n2
                k += 2
                sign = -sign
            return total

        v = 4 * (4 * atan_inv(5) - atan_inv(239))
        _pi_cache[p] = Decimal(v).scaleb(-g)
    return +_pi_cache[p]


def _sin_cos_reduced(r):
    """sin r and cos r for |r| <= pi/4 by their Taylor series: a few units absolute in the context."""
    eps = Decimal(1).scaleb(-(digits() + 2))
    r2 = r * r
    s, c = r, Decimal(1)
    ts, tc = r, Decimal(1)
    k = 1
    while True:
        tc = -tc * r2 / ((2 * k - 1) * (2 * k))
        ts = -ts * r2 / ((2 * k) * (2 * k + 1))
        c += tc
        s += ts
        if abs(tc) < eps and abs(ts) <= eps * abs(r):
            return s, c
        k += 1


def sin_cos(x):
    """(sin x, cos x). Error a few units relative to max(1, |x|) absolute; relative near 0 as well
    (the argument is reduced by pi/2 with guard digits covering the size of |x|)."""
    x = num(x)
    with _guarded(8 + max(0, x.adjusted() + 1)):
        half_pi = pi() / 2
        k = int((x / half_pi).to_integral_value(rounding=decimal.ROUND_HALF_EVEN))
        r = x - k * half_pi
        s, c = _sin_cos_reduced(r)
        s, c = [(s, c), (c, -s), (-s, -c), (-c, s)][k % 4]
    return +s, +c


def cos(x):
    """cos x; the error of sin_cos."""
    return sin_cos(x)[1]


# ---- the error function -----------------------------------------------------------------------------------

def _erf_series(x):
    """erf(x) for x >= 0: 2x e^(-x^2)/sqrt(pi) * sum (2x^2)^n / (1*3*...*(2n+1)), all terms positive;
    a few units relative."""
    with _guarded(4):
        eps = Decimal(1).scaleb(-(digits() + 1))
        x2 = 2 * x * x
        total = term = Decimal(1)
        n = 0
        while True:
            n += 1
            term = term * x2 / (2 * n + 1)
            total += term
            if term < eps * total:
                break
        v = 2 * x * (-x * x).exp() / pi().sqrt() * total
    return +v


def _erfc_fraction(x):
    """erfc(x) for x >= 2 by the even continued fraction
    erfc x = 2x e^(-x^2)/sqrt(pi) / (2x^2 + 1 - 1*2/(2x^2 + 5 - 3*4/(2x^2 + 9 - ...))) (modified Lentz);
    a few units relative."""
    with _guarded(4):
        eps = Decimal(1).scaleb(-(digits() + 1))
        tiny = Decimal(1).scaleb(-(10 * digits()))
        b0 = 2 * x * x + 1
        f, c, d = b0, b0, Decimal(0)
        k = 1
        while True:
            a = -Decimal((2 * k - 1) * (2 * k))
            b = b0 + 4 * k
            d = b + a * d
            d = tiny if d == 0 else 1 / d
            c = b + a / c
            if c == 0:
                c = tiny
            delta = c * d
            f *= delta
            if abs(delta - 1) < eps:
                break
            k += 1
        v = 2 * x * (-x * x).exp() / (pi().sqrt() * f)
    return +v


def erf(x):
    """erf(x), a few units relative for every x."""
    x = num(x)
    if x < 0:
        return -erf(-x)
    if x == 0:
        return Decimal(0)
    if x >= 2:  # erfc(x) < 0.005: 1 - erfc loses nothing
        return 1 - _erfc_fraction(x)
    return _erf_series(x)


def erfc(x):
    """erfc(x), a few units relative for every x (including the far tail, e.g. erfc(30) ~ 1e-393)."""
    x = num(x)
    if x <= 0:
        return 1 + erf(-x)
    if x >= 2:
        return _erfc_fraction(x)
    # 1 - erf(x) cancels about x^2 / ln 10 + 1 digits (erfc(2) ~ 0.005): carry that many more.
    with _guarded(int(x * x / Decimal('2.3')) + 4):
        v = 1 - _erf_series(x)
    return +v


def _newton(y, step_of):
    """Newton's iteration y -= step_of(y) until a step is below 10^-(digits/2 + 3) relative: the step
    after it would be beyond the working precision, quadratic convergence having doubled the digits."""
    stop = Decimal(1).scaleb(-(digits() // 2 + 3))
    for _ in range(200):
        step = step_of(y)
        y -= step
        if abs(step) <= stop * abs(y):
            return y
    raise ArithmeticError('Newton iteration did not converge')


def erfinv(x):
    """The inverse of erf on -1 < x < 1, a few units relative: Newton's method on erf(y) = x from a
    double-precision start."""
    x = num(x)
    if not -1 < x < 1:
        raise ValueError('erfinv is defined on (-1, 1)')
    if x == 0:
        return Decimal(0)
    if x < 0:
        return -erfinv(-x)
    if x > Decimal('0.5'):
        return erfcinv(1 - x)
    y0 = Decimal(_erfinv_double(float(x)))
    k = 2 / pi().sqrt()
    return _newton(y0, lambda y: (erf(y) - x) / (k * (-y * y).exp()))


def erfcinv(z):
    """The inverse of erfc on 0 < z < 2, a few units relative down to the smallest z the exponent range
    holds: erfinv(1 - z) above 1/2, else Newton's method on log erfc(y) = log z, which keeps full
    relative accuracy in the far tail."""
    z = num(z)
    if not 0 < z < 2:
        raise ValueError('erfcinv is defined on (0, 2)')
    if z >= Decimal('0.5'):
        return erfinv(1 - z)
    lz = z.ln()
    a = -float(lz)
    if z > Decimal('1e-300'):
        y0 = _erfcinv_double(float(z))
    else:  # the asymptotic start: erfc y ~ e^(-y^2) / (y sqrt(pi))
        y0 = math.sqrt(a - 0.5 * math.log(a * math.pi))
    k = 2 / pi().sqrt()

    def step(y):
        e = erfc(y)
        return (e.ln() - lz) / (-k * (-y * y).exp() / e)

    return _newton(Decimal(y0), step)


def _erfinv_double(x):
    """erfinv for 0 < x <= 0.5 in double, to a few units of double (a start for Newton)."""
    y = x * math.sqrt(math.pi) / 2
    for _ in range(6):
        y -= (math.erf(y) - x) / (2 / math.sqrt(math.pi) * math.exp(-y * y))
    return y


def _erfcinv_double(z):
    """erfcinv for 1e-300 < z < 0.5 in double, to a few units of double (a start for Newton)."""
    a = -math.log(z)
    y = math.sqrt(a - 0.5 * math.log(a * math.pi)) if a > 1 else 0.5
    for _ in range(8):
        e = math.erfc(y)
        if e == 0:  # an overshoot past the double range: Newton in full precision goes on from here
            break
        y -= (math.log(e) + a) / (-2 / math.sqrt(math.pi) * math.exp(-y * y) / e)
    return y


# ---- binary roundings and linear algebra --------------------------------------------------------------

def exact(x):
    """x (Decimal, int, float or Fraction) as the Fraction of its exact value."""
    return x if isinstance(x, Fraction) else Fraction(x)


def frexp(x):
    """(m, e) with x = m 2^e exactly, 1/2 <= |m| < 1 (m a Fraction; (0, 0) for zero)."""
    q = exact(x)
    if q == 0:
        return Fraction(0), 0
    e = q.numerator.bit_length() - q.denominator.bit_length()
    m = q / Fraction(2) ** e
    while abs(m) >= 1:
        m /= 2
        e += 1
    while abs(m) < Fraction(1, 2):
        m *= 2
        e -= 1
    return m, e


def round_bits(x, bits, toward_zero=False):
    """x rounded to `bits` significant bits, exactly (a Fraction): to nearest with ties to even, or
    toward zero."""
    m, e = frexp(x)
    t = m * 2 ** bits
    n = math.trunc(t) if toward_zero else round(t)
    return n * Fraction(2) ** (e - bits)


def chebyshev_points(lo, hi, n):
    """The n Chebyshev points of [lo, hi], (lo + hi)/2 + (hi - lo)/2 cos(pi (k + 1/2)/n), k = 0..n-1
    (descending); the error of cos."""
    lo, hi = num(lo), num(hi)
    return [(lo + hi) / 2 + (hi - lo) / 2 * cos(pi() * (k + Decimal('0.5')) / n) for k in range(n)]


def chebyshev_fit(f, lo, hi, degree, centre=0):
    """Monomial coefficients c_0..c_degree in x - centre of the polynomial interpolating f at the
    degree + 1 Chebyshev points of [lo, hi] (near-minimax for smooth f); f is evaluated once per
    point. Errors: the conditioning of the monomial basis on the interval times a unit."""
    centre = num(centre)
    xs = chebyshev_points(lo, hi, degree + 1)
    return solve([_powers(x - centre, degree) for x in xs], [f(x) for x in xs])


def _powers(y, degree):
    """[1, y, ..., y^degree] (by products: Decimal refuses 0 ** 0)."""
    out = [Decimal(1)]
    for _ in range(degree):
        out.append(out[-1] * y)
    return out


def solve(a, b):
    """The solution of a x = b (a a list of rows, b a list) by Gaussian elimination with partial
    pivoting; errors of order cond(a) units. Works on any field type (Decimal, Fraction)."""
    n = len(a)
    m = [list(row) + [bv] for row, bv in zip(a, b)]
    for col in range(n):
        piv = max(range(col, n), key=lambda r: abs(m[r][col]))
        m[col], m[piv] = m[piv], m[col]
        p = m[col][col]
        for r in range(col + 1, n):
            f = m[r][col] / p
            if f:
                row, prow = m[r], m[col]
                for c in range(col, n + 1):
                    row[c] -= f * prow[c]
    x = [None] * n
    for r in range(n - 1, -1, -1):
        s = m[r][n]
        for c in range(r + 1, n):
            s -= m[r][c] * x[c]
        x[r] = s / m[r][r]
    return x
