#!/usr/bin/env python3
"""Writes vecmath/extended/extended_tables.h: the tables and polynomial coefficients of the x87
extended-precision real routines.

Tables follow from their rules (stated in the header's comment), computed with exact rationals or the
decimal module at 80 digits and rounded once. The coefficients are the Taylor (or Laurent) coefficients
of each band (for the wide bands of the inverse functions, the polynomial interpolating the series at
the band's Chebyshev points), rounded to the 64-bit significand; for every band the script samples the
truncated polynomial with those rounded coefficients against the function at 80 digits and prints the largest
relative error (as a power of two) to stderr. Every band must stay at or below 2^-60; the script fails
otherwise.

usage: gen_extended_tables.py <source root>
"""
import math
import os
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

import hiprec
from gen_explog_tables import round_bits, trunc_bits
from gen_trig_tables import pi_fixed, sin_cos_short

getcontext().prec = 80
AIM = -60.0


# ---- high-precision functions (Fraction in, Decimal inside, Fraction out) --------------------------------

def D(f):
    return Decimal(f.numerator) / Decimal(f.denominator)


def F(d):
    return Fraction(d)


PI = Fraction(pi_fixed(300), 1 << 300)
LN2 = F(Decimal(2).ln())


def exp_(f):
    return F(D(f).exp())


def ln_(f):
    return F(D(f).ln())


def sin_cos(f):
    """sin and cos of a Fraction 0 <= |f| < 1.6."""
    if f < 0:
        s, c = sin_cos_short(-f)
        return -s, c
    return sin_cos_short(f)


def atan_(f):
    """atan for 0 <= f <= 1 by halving the argument three times and the Taylor series."""
    if f > 1:
        return PI / 2 - atan_(1 / f)
    x = D(f)
    for _ in range(3):
        x = x / (1 + (1 + x * x).sqrt())
    s, t, k = x, x, 0
    x2 = x * x
    eps = Decimal(10) ** -85
    while abs(t) > eps * abs(s) if s else False:
        k += 1
        t = -t * x2
        s += t / (2 * k + 1)
    return F(s) * 8


def sqrt_(f):
    return F(D(f).sqrt())


def asin_(f):
    if f < 0:
        return -asin_(-f)
    if f == 1:
        return PI / 2
    return atan_(f / sqrt_(1 - f * f)) if f <= Fraction(1, 2) else PI / 2 - 2 * asin_(sqrt_((1 - f) / 2))


def asinh_(f):
    return F((D(f) + (D(f) * D(f) + 1).sqrt()).ln()) if f >= 0 else -asinh_(-f)


def acosh_(f):
    return F((D(f) + (D(f) * D(f) - 1).sqrt()).ln())


def atanh_(f):
    return F(((1 + D(f)) / (1 - D(f))).ln() / 2)


# ---- rounding -------------------------------------------------------------------------------------------

def dbl(f):
    return round_bits(f, 53)


def ext(f):
    return round_bits(f, 64)


def dhex(f):
    return float(f).hex() if f != 0 else "0x0.0p+0"


def xhex(f):
    """An exact long double literal for a value of at most 64 significant bits."""
    if f == 0:
        return "0.0L"
    sign = "-" if f < 0 else ""
    f = abs(f)
    e = 0
    while f.denominator != 1:
        f *= 2
        e -= 1
    m = f.numerator
    while m % 2 == 0:
        m //= 2
        e += 1
    assert m.bit_length() <= 64
    return "%s0x%xp%dL" % (sign, m, e)


def pair(f):
    hi = dbl(f)
    return hi, dbl(f - hi)


# ---- tables ---------------------------------------------------------------------------------------------

def exp_table():
    return [pair(exp_(Fraction(j - 128, 256) * LN2)) for j in range(258)]


def rcp_table():
    return [Fraction(round(Fraction(2048 * 512, 512 + 2 * j + 1)), 2048) for j in range(256)]


def log_table(rcp):
    return [pair(-ln_(c)) for c in rcp]


def atan_table():
    theta = []
    for j in range(513):
        if j <= 128:
            v = atan_(Fraction(j, 128))
        elif j <= 256:
            v = PI / 2 - atan_(Fraction(256 - j, 128))
        else:
            v = None
        theta.append(v)
    for j in range(257, 513):
        theta[j] = PI - theta[512 - j]
    return [pair(v) for v in theta]


FOUR_OVER_PI_WORDS = 528  # 32-bit words of 4/pi: the integer part and 527 fraction words


def four_over_pi_words():
    bits = 32 * (FOUR_OVER_PI_WORDS - 1)
    # 4/pi * 2^bits = 2^(bits + 2) / pi, floored; pi carries 64 guard bits beyond what the words need
    guard = bits + 64
    q = (1 << (bits + 2 + guard)) // pi_fixed(guard)
    assert q >> bits == 1
    words = []
    for i in range(FOUR_OVER_PI_WORDS):
        words.append((q >> (32 * (FOUR_OVER_PI_WORDS - 1 - i))) & 0xFFFFFFFF)
    return words


def tan_tables():
    rows = []
    for j in range(18):
        if j == 0:
            rows.append(((0, 0), (0, 0), (0, 0)))
            continue
        s, c = sin_cos(PI * j / 64)
        t, cot = s / c, c / s
        def fpair(v):
            hi = round_bits(v, 24)
            lo = v - hi
            # tan(pi/4) = 1 and its kin are exact: a rest at the level of pi's own precision is noise
            return hi, (dbl(lo) if abs(lo) > abs(v) * Fraction(1, 2 ** 200) else Fraction(0))
        rows.append((fpair(t), fpair(-cot), fpair(t + cot)))
    return rows


# ---- coefficients ---------------------------------------------------------------------------------------

def fact(n):
    return math.factorial(n)


def bernoulli(n):
    b = [Fraction(1)]
    for m in range(1, n + 1):
        b.append(-sum(Fraction(math.comb(m + 1, k)) * b[k] for k in range(m)) / (m + 1))
    return b


B = bernoulli(60)


def tan_coef(k):
    """Coefficient of x^(2k-1) in tan x."""
    n = 2 * k
    return abs(B[n]) * (2 ** n) * (2 ** n - 1) / fact(n)


def tanh_coef(k):
    n = 2 * k
    return B[n] * (2 ** n) * (2 ** n - 1) / fact(n)


def cot_coef(k):
    """Coefficient of x^(2k-1) in x -> cot x - 1/x (k >= 1)."""
    n = 2 * k
    return (-1) ** k * B[n] * (2 ** n) / fact(n)


COEF = {}
BANDS = []


def coef(name, values):
    COEF[name] = [ext(Fraction(v)) for v in values]
    return COEF[name]


def band(label, lo, hi, poly, func, rel=True):
    BANDS.append((label, lo, hi, poly, func, rel))


def series_value(term, u):
    """sum over k >= 0 of term(k) u^k for 0 <= u well inside the radius, in Decimal (to 10^-75 of the
    leading term)."""
    u = D(Fraction(u)) if not isinstance(u, Decimal) else u
    total, power, k = Decimal(0), Decimal(1), 0
    while True:
        t = D(term(k)) * power
        total += t
        if k > 4 and abs(t) < Decimal(10) ** -75 * abs(total):
            return total
        power *= u
        k += 1


def fitted(name, term, lo, hi, n):
    """n coefficients (in u) of the polynomial interpolating the series sum term(k) u^k at the Chebyshev
    points of [lo, hi]: near-minimax where the series' own truncation would need many more terms."""
    cs = hiprec.chebyshev_fit(lambda u: series_value(term, u), D(Fraction(lo)), D(Fraction(hi)), n - 1)
    return coef(name, [Fraction(c) for c in cs])


def asin_term(k):
    """Coefficient of x^(2k+3) in asin x (k >= 0)."""
    j = k + 1
    return Fraction(fact(2 * j), 4 ** j * fact(j) ** 2 * (2 * j + 1))


def acosh_term(k):
    """Coefficient of f^k in (acosh(1 + f)/sqrt(2f) - 1)/f."""
    j = k + 1
    half = Fraction(1)
    for i in range(j):
        half *= Fraction(2 * i + 1, 2)
    return (-1) ** j * half / (fact(j) * (2 * j + 1) * 2 ** j)


def horner(cs, x):
    s = Fraction(0)
    for c in reversed(cs):
        s = s * x + c
    return s


def make_coefficients():
    # e^r - 1 = r + r^2 (1/2 + r/6 + ...), the table method's remainder |r| <= ln 2 / 512 (and a little).
    P = coef("kExpP", [Fraction(1, fact(k + 2)) for k in range(5)])
    band("expl table remainder", Fraction(-1, 350), Fraction(1, 350),
         lambda r: 1 + r + r * r * horner(P, r), exp_)
    Q = coef("kExpQ", [Fraction(1, fact(k + 2)) for k in range(8)])
    band("expl 2^-11..2^-5", Fraction(1, 2 ** 11), Fraction(1, 32), lambda x: 1 + x + x * x * horner(Q, x), exp_)
    Q1 = coef("kExpQ1", [Fraction(1, fact(k + 2)) for k in range(5)])
    band("expl 2^-18..2^-11", Fraction(1, 2 ** 18), Fraction(1, 2 ** 11),
         lambda x: 1 + x + x * x * horner(Q1, x), exp_)
    Q2 = coef("kExpQ2", [Fraction(1, 2), Fraction(1, 6)])
    band("expl 2^-26..2^-18", Fraction(1, 2 ** 26), Fraction(1, 2 ** 18),
         lambda x: 1 + x + x * x * horner(Q2, x), exp_)
    band("expl 2^-67..2^-26", Fraction(1, 2 ** 67), Fraction(1, 2 ** 26), lambda x: 1 + x + x * x / 2, exp_)

    # ln(1 + R) = R + R^2 (-1/2 + R/3 - ...): the reduced argument |R| < 2^-8.8.
    LP = coef("kLogP", [Fraction((-1) ** (k + 1), k + 2) for k in range(6)])
    band("logl table remainder (absolute)", Fraction(-1, 450), Fraction(1, 450),
         lambda r: r + r * r * horner(LP, r), lambda r: ln_(1 + r), rel=False)
    LQ1 = coef("kLogQ1", [Fraction((-1) ** (k + 1), k + 2) for k in range(4)])
    band("logl 1 - 2^-16..1 + 2^-15", Fraction(-1, 2 ** 16), Fraction(1, 2 ** 15),
         lambda f: f + f * f * horner(LQ1, f), lambda f: ln_(1 + f))
    LQ2 = coef("kLogQ2", [Fraction((-1) ** k, k + 3) for k in range(16)])
    band("logl 0.96875..1.0625", Fraction(-1, 32), Fraction(1, 16),
         lambda f: f - f * f / 2 + f ** 3 * horner(LQ2, f), lambda f: ln_(1 + f))

    L1Q = coef("kLog1pQ", [Fraction((-1) ** k, k + 3) for k in range(15)])
    band("log1pl 2^-14..2^-4", Fraction(-1, 16), Fraction(1, 16),
         lambda f: f - f * f / 2 + f ** 3 * horner(L1Q, f), lambda f: ln_(1 + f))
    L1Q1 = coef("kLog1pQ1", [Fraction((-1) ** (k + 1), k + 2) for k in range(4)])
    band("log1pl 2^-25..2^-14", Fraction(-1, 2 ** 14), Fraction(1, 2 ** 14),
         lambda f: f + f * f * horner(L1Q1, f), lambda f: ln_(1 + f))
    L1Q2 = coef("kLog1pQ2", [Fraction(-1, 2), Fraction(1, 3)])
    band("log1pl 2^-38..2^-25", Fraction(-1, 2 ** 25), Fraction(1, 2 ** 25),
         lambda f: f + f * f * horner(L1Q2, f), lambda f: ln_(1 + f))
    band("log1pl 2^-75..2^-38", Fraction(-1, 2 ** 38), Fraction(1, 2 ** 38),
         lambda f: f - f * f / 2, lambda f: ln_(1 + f))

    sinf = lambda x: sin_cos(x)[0]
    cosf = lambda x: sin_cos(x)[1]
    S = coef("kSinS", [Fraction((-1) ** (k + 1), fact(2 * k + 3)) for k in range(9)])
    band("sinl reduced |r| <= pi/4", Fraction(1, 2 ** 20), PI / 4 * Fraction(101, 100),
         lambda r: r + r ** 3 * horner(S, r * r), sinf)
    C = coef("kCosC", [Fraction((-1) ** k, fact(2 * k + 4)) for k in range(8)])
    band("cosl reduced |r| <= pi/4", Fraction(0), PI / 4 * Fraction(101, 100),
         lambda r: 1 - r * r / 2 + r ** 4 * horner(C, r * r), cosf)
    S1 = coef("kSinS1", [Fraction((-1) ** (k + 1), fact(2 * k + 3)) for k in range(4)])
    band("sinl 2^-11..2^-5", Fraction(1, 2 ** 11), Fraction(1, 32), lambda x: x + x ** 3 * horner(S1, x * x), sinf)
    S2 = coef("kSinS2", S1[:2])
    band("sinl 2^-19..2^-11", Fraction(1, 2 ** 19), Fraction(1, 2 ** 11),
         lambda x: x + x ** 3 * horner(S2, x * x), sinf)
    band("sinl 2^-75..2^-19", Fraction(1, 2 ** 75), Fraction(1, 2 ** 19), lambda x: x + x ** 3 * S1[0], sinf)
    C1 = coef("kCosC1", [Fraction((-1) ** (k + 1), fact(2 * k + 2)) for k in range(4)])
    band("cosl 2^-11..2^-5", Fraction(1, 2 ** 11), Fraction(1, 32), lambda x: 1 + x * x * horner(C1, x * x), cosf)
    band("cosl 2^-19..2^-11", Fraction(1, 2 ** 19), Fraction(1, 2 ** 11),
         lambda x: 1 + x * x * horner(C1[:2], x * x), cosf)
    band("cosl 2^-75..2^-19", Fraction(1, 2 ** 75), Fraction(1, 2 ** 19), lambda x: 1 + x * x * C1[0], cosf)

    tanf = lambda x: (lambda sc: sc[0] / sc[1])(sin_cos(x))
    PT = coef("kTanPT", [tan_coef(k) for k in range(2, 8)])
    band("tanl |t| <= pi/128", Fraction(1, 2 ** 20), PI / 128 * Fraction(101, 100),
         lambda t: t + t ** 3 * horner(PT, t * t), tanf)
    PG = coef("kTanPG", [-cot_coef(k) for k in range(1, 7)])
    band("tanl -cot, |r| <= pi/128", Fraction(1, 2 ** 20), PI / 128 * Fraction(101, 100),
         lambda r: -1 / r + r * horner(PG, r * r), lambda r: -1 / tanf(r))
    coef("kTanP1", [tan_coef(k) for k in range(2, 6)])
    band("tanl 2^-12..2^-10", Fraction(1, 2 ** 12), Fraction(1, 2 ** 10),
         lambda x: x + x ** 3 * horner(COEF["kTanP1"], x * x), tanf)
    band("tanl 2^-19..2^-12", Fraction(1, 2 ** 19), Fraction(1, 2 ** 12),
         lambda x: x + x ** 3 * horner(COEF["kTanP1"][:2], x * x), tanf)
    band("tanl 2^-75..2^-19", Fraction(1, 2 ** 75), Fraction(1, 2 ** 19),
         lambda x: x + x ** 3 * COEF["kTanP1"][0], tanf)

    atanf = lambda x: atan_(x)
    AP = coef("kAtanP", [Fraction((-1) ** (k + 1), 2 * k + 3) for k in range(4)])
    band("atan2l reduced |t| <= 2^-8", Fraction(1, 2 ** 20), Fraction(1, 250),
         lambda t: t + t ** 3 * horner(AP, t * t), atanf)

    sinhf = lambda x: (exp_(x) - exp_(-x)) / 2
    coshf = lambda x: (exp_(x) + exp_(-x)) / 2
    tanhf = lambda x: (exp_(2 * x) - 1) / (exp_(2 * x) + 1)
    SH = coef("kSinhQ", [Fraction(1, fact(2 * k + 3)) for k in range(8)])
    band("sinhl 2^-5..0.5", Fraction(1, 32), Fraction(1, 2), lambda x: x + x ** 3 * horner(SH, x * x), sinhf)
    SH1 = coef("kSinhQ1", [Fraction(1, fact(2 * k + 3)) for k in range(4)])
    band("sinhl 2^-10..2^-5", Fraction(1, 2 ** 10), Fraction(1, 32), lambda x: x + x ** 3 * horner(SH1, x * x), sinhf)
    band("sinhl 2^-17..2^-10", Fraction(1, 2 ** 17), Fraction(1, 2 ** 10),
         lambda x: x + x ** 3 * horner(SH1[:2], x * x), sinhf)
    band("sinhl 2^-75..2^-17", Fraction(1, 2 ** 75), Fraction(1, 2 ** 17), lambda x: x + x ** 3 * SH1[0], sinhf)
    CH = coef("kCoshQ", [Fraction(1, fact(2 * k + 4)) for k in range(8)])
    band("coshl 2^-5..0.5", Fraction(1, 32), Fraction(1, 2),
         lambda x: 1 + x * x / 2 + x ** 4 * horner(CH, x * x), coshf)
    CH1 = coef("kCoshQ1", [Fraction(1, fact(2 * k + 2)) for k in range(4)])
    band("coshl 2^-11..2^-5", Fraction(1, 2 ** 11), Fraction(1, 32), lambda x: 1 + x * x * horner(CH1, x * x), coshf)
    band("coshl 2^-18..2^-11", Fraction(1, 2 ** 18), Fraction(1, 2 ** 11),
         lambda x: 1 + x * x * horner(CH1[:2], x * x), coshf)
    band("coshl 2^-75..2^-18", Fraction(1, 2 ** 75), Fraction(1, 2 ** 18), lambda x: 1 + x * x * CH1[0], coshf)
    TH = coef("kTanhQ", [tanh_coef(k) for k in range(2, 24)])
    band("tanhl 2^-7..0.5", Fraction(1, 2 ** 7), Fraction(1, 2), lambda x: x + x ** 3 * horner(TH, x * x), tanhf)
    TH1 = coef("kTanhQ1", [tanh_coef(k) for k in range(2, 6)])
    band("tanhl 2^-12..2^-7", Fraction(1, 2 ** 12), Fraction(1, 2 ** 7),
         lambda x: x + x ** 3 * horner(TH1, x * x), tanhf)
    band("tanhl 2^-18..2^-12", Fraction(1, 2 ** 18), Fraction(1, 2 ** 12),
         lambda x: x + x ** 3 * horner(TH1[:2], x * x), tanhf)
    band("tanhl 2^-75..2^-18", Fraction(1, 2 ** 75), Fraction(1, 2 ** 18), lambda x: x + x ** 3 * TH1[0], tanhf)

    # Inverse functions. asin x = x + x^3 P(x^2): interpolated sets below and above |x| = 0.25, Taylor
    # sets below 2^-7; asinh the same series with alternating signs.
    def odd_band(label, lo, hi, cs, func):
        band(label, lo, hi, lambda x: x + x ** 3 * horner(cs, x * x), func)

    AS1 = fitted("kAsinP1", asin_term, 0, Fraction(1, 16), 12)
    odd_band("asinl 2^-7..0.25", Fraction(1, 128), Fraction(1, 4), AS1, asin_)
    AS = fitted("kAsinP", asin_term, Fraction(1, 16), Fraction(1, 4), 20)
    odd_band("asinl 0.25..0.5", Fraction(1, 4), Fraction(1, 2), AS, asin_)
    AS2 = coef("kAsinP2", [asin_term(k) for k in range(4)])
    odd_band("asinl 2^-12..2^-7", Fraction(1, 2 ** 12), Fraction(1, 128), AS2, asin_)
    odd_band("asinl 2^-18..2^-12", Fraction(1, 2 ** 18), Fraction(1, 2 ** 12), AS2[:2], asin_)
    odd_band("asinl 2^-75..2^-18", Fraction(1, 2 ** 75), Fraction(1, 2 ** 18), AS2[:1], asin_)
    asinh_term = lambda k: (-1) ** (k + 1) * asin_term(k)
    ASH = fitted("kAsinhQ", asinh_term, Fraction(1, 2 ** 14), Fraction(1, 4), 20)
    odd_band("asinhl 2^-7..0.5", Fraction(1, 128), Fraction(1, 2), ASH, asinh_)
    ASH1 = coef("kAsinhQ1", [asinh_term(k) for k in range(4)])
    odd_band("asinhl 2^-12..2^-7", Fraction(1, 2 ** 12), Fraction(1, 128), ASH1, asinh_)
    odd_band("asinhl 2^-18..2^-12", Fraction(1, 2 ** 18), Fraction(1, 2 ** 12), ASH1[:2], asinh_)
    odd_band("asinhl 2^-75..2^-18", Fraction(1, 2 ** 75), Fraction(1, 2 ** 18), ASH1[:1], asinh_)
    # atanh x = x + x^3 Q(x^2), Q_k = 1/(2k + 3): Taylor (the terms fall by 16 per step below 0.25).
    ATH = coef("kAtanhQ", [Fraction(1, 2 * k + 3) for k in range(15)])
    odd_band("atanhl 2^-7..0.25", Fraction(1, 128), Fraction(1, 4), ATH, atanh_)
    odd_band("atanhl 2^-12..2^-7", Fraction(1, 2 ** 12), Fraction(1, 128), ATH[:4], atanh_)
    odd_band("atanhl 2^-18..2^-12", Fraction(1, 2 ** 18), Fraction(1, 2 ** 12), ATH[:2], atanh_)
    odd_band("atanhl 2^-75..2^-18", Fraction(1, 2 ** 75), Fraction(1, 2 ** 18), ATH[:1], atanh_)
    # acosh(1 + f) = sqrt(2f) (1 + f Q(f)): Taylor below 2^-9, interpolated up to 0.25.
    ACS = coef("kAcoshS", [acosh_term(k) for k in range(6)])
    band("acoshl 1..1 + 2^-9", Fraction(1, 2 ** 75), Fraction(1, 2 ** 9),
         lambda f: sqrt_(2 * f) * (1 + f * horner(ACS, f)), lambda f: acosh_(1 + f))
    ACQ = fitted("kAcoshQ", acosh_term, Fraction(1, 2 ** 9), Fraction(1, 4), 14)
    band("acoshl 1 + 2^-9..1.25", Fraction(1, 2 ** 9), Fraction(1, 4),
         lambda f: sqrt_(2 * f) * (1 + f * horner(ACQ, f)), lambda f: acosh_(1 + f))
    # atan beyond 2048: pi/2 - 1/x + 1/(3x^3) - 1/(5x^5).
    band("atanl 2048..2^65", Fraction(2048), Fraction(2 ** 65),
         lambda x: PI / 2 - 1 / x + 1 / (3 * x ** 3) - 1 / (5 * x ** 5), atan_)
    odd_band("atanl 2^-12..2^-7", Fraction(1, 2 ** 12), Fraction(1, 128), AP, atan_)
    odd_band("atanl 2^-18..2^-12", Fraction(1, 2 ** 18), Fraction(1, 2 ** 12), AP[:2], atan_)
    odd_band("atanl 2^-75..2^-18", Fraction(1, 2 ** 75), Fraction(1, 2 ** 18), AP[:1], atan_)

    # (1 + d)^(-1/2) to d^7: the square root's correction, |d| < 2^-8 (index within 2^-9, y0 to
    # 11 bits).
    coef("kRsqrtSeries", [Fraction(math.comb(2 * k, k), (-4) ** k) for k in range(8)])
    band("sqrtl correction |d| <= 2^-8", Fraction(-1, 256), Fraction(1, 256),
         lambda d: horner(COEF["kRsqrtSeries"], d), lambda d: F(1 / D(1 + d).sqrt()))


def make_constants():
    c = {}
    c["kPiL"], c["kPi2L"], c["kPi4L"], c["kPi34L"] = (ext(PI), ext(PI / 2), ext(PI / 4), ext(3 * PI / 4))
    c["kLn2L"] = ext(LN2)
    # ln 2 to 48 bits, so k ln2hi is exact for every exponent k of the extended range.
    hi = trunc_bits(LN2, 48)
    c["kLn2Hi"], c["kLn2Lo"] = hi, ext(LN2 - hi)
    # The exponential's reduction: n = nearest(x 256/ln 2); ln 2/256 in a 32-bit part (n L1 exact for
    # |n| < 2^23) and the rest.
    c["kExpInvL"] = ext(256 / LN2)
    l1 = trunc_bits(LN2 / 256, 32)
    c["kExpL1"], c["kExpL2"] = l1, ext(LN2 / 256 - l1)
    # pi/4 in five 33-bit parts: k times each part is exact for k < 2^31.
    rest = PI / 4
    for i in range(5):
        part = trunc_bits(rest, 33) if i < 4 else ext(rest)
        c["kPio4Part%d" % i] = part
        rest -= part
    c["kPio4Hi"] = ext(PI / 4)
    c["kPio4Lo"] = ext(PI / 4 - c["kPio4Hi"])
    c["kFourOverPi"] = ext(4 / PI)
    # tanl's second step: t = r - j pi/64 with j <= 17, pi/64 in a 53-bit part and the rest.
    hi = dbl(PI / 64)
    c["kPi64Hi"], c["kPi64Lo"] = hi, ext(PI / 64 - hi)
    c["kInvPi64"] = ext(64 / PI)
    return c


def report_bands():
    worst = -1000.0
    for label, lo, hi, poly, func, rel in BANDS:
        err = Fraction(0)
        n = 48
        for i in range(n + 1):
            x = lo + (hi - lo) * Fraction(i, n)
            if x == 0:
                continue
            ref = func(x)
            e = abs(poly(x) - ref)
            if rel:
                e /= abs(ref)
            err = max(err, e)
        lg = math.log2(err) if err else -200.0
        worst = max(worst, lg)
        print("%-36s 2^%.1f" % (label, lg), file=sys.stderr)
    return worst


# ---- output ---------------------------------------------------------------------------------------------

def rows(items, per_line, fmt):
    out = []
    for i in range(0, len(items), per_line):
        out.append("    " + " ".join(fmt(v) + "," for v in items[i:i + per_line]))
    return "\n".join(out)


def main(root):
    make_coefficients()
    worst = report_bands()
    print("worst band: 2^%.1f" % worst, file=sys.stderr)
    if worst > AIM:
        sys.exit("a band misses the aim of 2^%d" % AIM)

    rcp = rcp_table()
    parts = []
    parts.append("// 2^((j - 128)/256), j = 0..257, as {leading double, rest}.\n"
                 "static const double kExplTable256[258][2] = {\n" +
                 rows(exp_table(), 2, lambda p: "{%s, %s}" % (dhex(p[0]), dhex(p[1]))) + "\n};\n")
    parts.append("// 1/(1 + (2j + 1)/512) to 11 fraction bits.\n"
                 "static const float kRcpTable256[256] = {\n" +
                 rows(rcp, 6, lambda c: dhex(c) + "f") + "\n};\n")
    parts.append("// -ln(kRcpTable256[j]) as {leading double, rest}.\n"
                 "static const double kLoglTable256[256][2] = {\n" +
                 rows(log_table(rcp), 2, lambda p: "{%s, %s}" % (dhex(p[0]), dhex(p[1]))) + "\n};\n")
    parts.append("// theta_j over a half turn: atan(j/128) (j <= 128), pi/2 - atan((256 - j)/128) (j <= 256),\n"
                 "// pi - theta_(512 - j) (j > 256), as {leading double, rest}.\n"
                 "static const double kAtanlTable128[513][2] = {\n" +
                 rows(atan_table(), 2, lambda p: "{%s, %s}" % (dhex(p[0]), dhex(p[1]))) + "\n};\n")
    parts.append("// 4/pi in 32-bit words, most significant first: word 0 is the integer part (1), word i holds\n"
                 "// fraction bits 32(i - 1) + 1 .. 32 i.\n"
                 "static const uint32_t kFourOverPiWords[%d] = {\n" % FOUR_OVER_PI_WORDS +
                 rows(four_over_pi_words(), 8, lambda w: "0x%08x" % w) + "\n};\n")
    tt = tan_tables()
    for idx, (name, what) in enumerate((("kTanTT", "tan(j pi/64)"), ("kTanGG", "-cot(j pi/64)"),
                                         ("kTanTG", "tan(j pi/64) + cot(j pi/64)"))):
        parts.append("// %s, j = 0..17 (0 at j = 0), as {leading part to float precision, rest}.\n" % what +
                     "static const double %s[18][2] = {\n" % name +
                     rows([r[idx] for r in tt], 2, lambda p: "{%s, %s}" % (dhex(p[0]), dhex(p[1]))) + "\n};\n")
    for name, v in make_constants().items():
        parts.append("static const long double %s = %s;" % (name, xhex(v)))
    for name, cs in COEF.items():
        parts.append("static const long double %s[%d] = {\n" % (name, len(cs)) + rows(cs, 2, xhex) + "\n};\n")
    text = ("// generated by tools/gen_extended_tables.py; do not edit\n"
            "// Tables and polynomial coefficients of the x87 extended real routines (vecmath/extended).\n"
            "// The coefficients are each band's Taylor coefficients, or for the wide bands of the inverse\n"
            "// functions the interpolant of the series at Chebyshev points, rounded to 64 bits; the generator\n"
            "// checks every band's error against the 2^-60 aim.\n"
            "#ifndef WYQ_VECMATH_EXTENDED_EXTENDED_TABLES_H\n#define WYQ_VECMATH_EXTENDED_EXTENDED_TABLES_H\n\n"
            "#include <stdint.h>\n\n" + "\n".join(parts) + "\n#endif\n")
    path = os.path.join(root, "vecmath", "extended", "extended_tables.h")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
