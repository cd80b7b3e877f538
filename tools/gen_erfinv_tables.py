#!/usr/bin/env python3
"""Writes the tables of the inverse error-function kernels (vecmath/erf/*inv*_tables.h).

Rule-built: the logarithm reduction table of the far tails (kErfInvRT) and the double-precision tables
of the single rare-lane routine (kErfcInvRareTab). Fitted: the central interval tables of ErfcInv and
CdfNormInv (the ErfInv kernels read the ErfcInv tables with the sign turned, except the double EP one,
whose table is the ErfcInv EP table rescaled to the unscaled offset and in ascending order), and the two
far-tail tables.

Each fitted row interpolates its function at the Chebyshev points of the row's interval (near-minimax
for these smooth functions), in 150-bit arithmetic; the monomial coefficients are then rounded once.
The values come from mpmath (Debian's python3-mpmath): erfcinv is found by Newton's method on
log(erfc(y)) = log(z), which keeps full relative accuracy down to z = e^-1100.

usage: gen_erfinv_tables.py <source root>     (writes vecmath/erf/*_tables.h below it)
"""
import os
import struct
import sys

import mpmath
from mpmath import mp, mpf

mp.prec = 150


# ---- the function ----------------------------------------------------------------------------------------

def erfcinv(z):
    """erfcinv(z) for 0 < z <= 1 (mpf), to about 2^-140 relative."""
    z = mpf(z)
    if z == 1:
        return mpf(0)
    lz = mpmath.log(z)
    if z > mpf('0.5'):
        y = mpmath.erfinv(1 - z)  # 1 - z loses nothing here
    else:
        a = -lz
        y = mpmath.sqrt(a - mpf('0.5') * mpmath.log(a * mp.pi)) if a > 1 else mpf('0.5')
    for _ in range(100):
        e = mpmath.erfc(y)
        g = mpmath.log(e) - lz
        dg = -2 / mpmath.sqrt(mp.pi) * mpmath.exp(-y * y) / e
        step = g / dg
        y -= step
        if abs(step) <= abs(y) * mpf(2) ** -145:
            break
    return y


def F(z):
    """erfcinv(z) / (z - 1): negative, -sqrt(pi)/2 at z = 1."""
    z = mpf(z)
    if z == 1:
        return -mpmath.sqrt(mp.pi) / 2
    return erfcinv(z) / (z - 1)


# ---- fitting ---------------------------------------------------------------------------------------------

def fit(f, centre, half, degree):
    """Monomial coefficients in w of the interpolant of f(centre + w) at degree + 1 Chebyshev points of
    [-half, half]; f is evaluated once per point."""
    n = degree + 1
    s = [mpmath.cos(mp.pi * (j + mpf('0.5')) / n) for j in range(n)]
    vals = [f(centre + half * sj) for sj in s]
    A = mpmath.matrix(n, n)
    for i in range(n):
        for j in range(n):
            A[i, j] = s[i] ** j
    d = mpmath.lu_solve(A, mpmath.matrix(vals))
    return [d[j] / half ** j for j in range(n)]


def remez(f, centre, half, degree, iterations=6):
    """Monomial coefficients in w of the polynomial of the given degree with the least largest relative
    error to f(centre + w) on [-half, half] (Remez exchange on a proxy: the degree-10 interpolant of f,
    exact far beyond the errors sought; extrema located on a grid of 400 points in double precision)."""
    proxy = fit(f, centre, half, 10)
    def P(c, w):
        r = mpf(0)
        for v in reversed(c):
            r = r * w + v
        return r
    pf = [float(v) for v in proxy]
    def Pf(c, w):
        r = 0.0
        for v in reversed(c):
            r = r * w + v
        return r
    n = degree + 2
    ref = [half * mpmath.cos(mp.pi * (n - 1 - i) / (n - 1)) for i in range(n)]
    grid = [float(half) * (-1 + 2 * i / 399) for i in range(400)]
    c = None
    for _ in range(iterations):
        A = mpmath.matrix(n, n)
        bvec = mpmath.matrix(n, 1)
        for i, w in enumerate(ref):
            fw = P(proxy, w)
            for j in range(degree + 1):
                A[i, j] = w ** j
            A[i, degree + 1] = (-1) ** i * fw
            bvec[i] = fw
        sol = mpmath.lu_solve(A, bvec)
        c = [sol[j] for j in range(degree + 1)]
        # Relative error on the grid (double is ample: it is of order 1e-9 against a unit value).
        cf = [float(v) for v in c]
        err = []
        for w in grid:
            fw = Pf(pf, w)
            err.append((Pf(cf, w) - fw) / fw)
        # Alternating extrema: the largest |err| in each run of one sign.
        runs = []
        start = 0
        for i in range(1, len(grid) + 1):
            if i == len(grid) or (err[i] > 0) != (err[start] > 0):
                k = max(range(start, i), key=lambda t: abs(err[t]))
                runs.append(k)
                start = i
        while len(runs) > n:  # drop the smaller end
            if abs(err[runs[0]]) < abs(err[runs[-1]]):
                runs.pop(0)
            else:
                runs.pop()
        if len(runs) < n:
            break
        ref = [mpf(grid[k]) for k in runs]
    return c


def to_float(v):
    return struct.unpack('<f', struct.pack('<f', float(v)))[0]


def head_bits(v, bits):
    """v rounded to `bits` significant bits (a double)."""
    v = mpf(v)
    if v == 0:
        return 0.0
    m, e = mpmath.frexp(v)  # v = m 2^e, 0.5 <= |m| < 1
    return float(mpmath.nint(m * 2 ** bits) * mpf(2) ** (e - bits))


def double_hex(v):
    return float(v).hex()


def float_hex(v):
    v = to_float(v)
    if v == 0:
        return '0.0f'
    return float(v).hex() + 'f'


# ---- interval rows ----------------------------------------------------------------------------------------
# A row's interval: z in 2^e (1 + k/n + [0, 1/n)), centre 2^e (1 + (k + 1/2)/n), offset w in units of 2^e.

def rows_descending(n, emin):
    """(e, k) of the rows in kernel order: from the top interval of [0.5, 1) down to 2^emin."""
    out = []
    for e in range(-1, emin - 1, -1):
        for k in range(n - 1, -1, -1):
            out.append((e, k))
    return out


def fit_rows(n, emin, degree, scale, fitter=None):
    """Per row, the monomial coefficients in w of scale * F(z) around the row centre (Chebyshev
    interpolation unless another fitter is named)."""
    fitter = fitter or fit
    rows = []
    for (e, k) in rows_descending(n, emin):
        base = mpf(2) ** e
        centre = 1 + (k + mpf('0.5')) / n
        half = mpf(1) / (2 * n)
        rows.append(fitter(lambda w: scale * F(base * w), centre, half, degree))
    return rows


def plain(rows, rnd):
    return [[rnd(c) for c in r] for r in rows]


def double_ha(rows):
    """c0, c1 tails; c2..c14; c15, c16 heads of 26 significant bits."""
    out = []
    for r in rows:
        h0, h1 = head_bits(r[0], 26), head_bits(r[1], 26)
        out.append([float(r[0] - h0), float(r[1] - h1)] + [float(c) for c in r[2:15]] + [h0, h1])
    return out


def single_ha(rows):
    """c0, c1 tails; c2..c5; c6 the float head of w^0, c7 the head of w^1 with 12 significant bits."""
    out = []
    for r in rows:
        h0 = to_float(r[0])
        h1 = to_float(head_bits(r[1], 12))
        out.append([to_float(r[0] - h0), to_float(r[1] - h1)] + [to_float(c) for c in r[2:6]] + [h0, h1])
    return out


# ---- the far tails -----------------------------------------------------------------------------------------

def tail_rows(scale):
    """Rows k = 4..31: R(D) = scale * (-t erfcinv(exp(-1/t^2))), t = k/128 + D, D in [0, 1/128)."""
    out = []
    for k in range(4, 32):
        def R(t):
            return -scale * t * erfcinv(mpmath.exp(-1 / (t * t)))
        c = fit(R, mpf(k) / 128 + mpf(1) / 256, mpf(1) / 256, 12)
        # fit() is centred; shift to D = t - k/128 (Taylor shift by -1/256).
        c = shift(c, -mpf(1) / 256)
        h0, h1 = head_bits(c[0], 17), head_bits(c[1], 17)
        row = [float(c[0] - h0), float(c[1] - h1)] + [float(v) for v in c[2:13]] + [h0, h1, 0.0]
        out.append(row)
    return out


def shift(c, a):
    """Coefficients of p(D + a) in D from those of p(w), w = D + a... i.e. p(w) with w = D + a."""
    n = len(c)
    out = [mpf(0)] * n
    for i, ci in enumerate(c):
        # ci (D + a)^i
        for j in range(i + 1):
            out[j] += ci * mpmath.binomial(i, j) * a ** (i - j)
    return out


# ---- rule-built tables ---------------------------------------------------------------------------------------

def bits_of(d):
    return struct.unpack('<Q', struct.pack('<d', d))[0]


def from_bits(b):
    return struct.unpack('<d', struct.pack('<Q', b))[0]


def rt_table():
    """kErfInvRT: 256 x {packed word, bits of tau}: packed = hi(r_j) << 32 | hi(T_j)."""
    out = []
    for j in range(256):
        r = 1 / (1 + (mpf(j) + mpf('0.5')) / 256)
        r = mpmath.nint(r * 2048) / 2048
        L = -mpmath.log(r)
        m, e = mpmath.frexp(L)
        T = mpmath.floor(m * 2 ** 21) * mpf(2) ** (e - 21)  # toward zero (L > 0)
        tau = float(L - T)
        Tb, rb = bits_of(float(T)), bits_of(float(r))
        assert Tb & 0xFFFFFFFF == 0 and rb & 0xFFFFFFFF == 0
        out.append(((rb & 0xFFFFFFFF00000000) | (Tb >> 32), bits_of(tau)))
    return out


def ulp_up(d):
    return from_bits(bits_of(d) + 1)


def rare_tab():
    """The double tables of the single rare-lane routine: RCP[32], LOGM[16], SQM[32]."""
    rcp = []
    for k in range(32):
        v = 1 / (1 + (mpf(k) + mpf('0.5')) / 16) if k < 16 else 1 / (2 * (1 + (mpf(k) - 16 + mpf('0.5')) / 16))
        rcp.append(float(v))
    for k in (1, 17, 22, 23, 24, 26, 29, 30):
        rcp[k] = ulp_up(rcp[k])
    logm = [float(-mpmath.log(mpf(rcp[j]))) for j in range(16)]
    sqm = [float(mpmath.sqrt(1 / mpf(rcp[k]))) for k in range(32)]
    return rcp, logm, sqm


# ---- output -----------------------------------------------------------------------------------------------------

def c_rows(rows, fmt, per_line=4):
    lines = []
    for r in rows:
        cells = [fmt(v) for v in r]
        chunks = [', '.join(cells[i:i + per_line]) for i in range(0, len(cells), per_line)]
        lines.append('    {' + (',\n     '.join(chunks)) + '},')
    return '\n'.join(lines)


def table(name, ctype, rows, fmt):
    return 'alignas(16) inline constexpr %s %s[%d][%d] = {\n%s\n};\n' % (ctype, name, len(rows), len(rows[0]),
                                                                    c_rows(rows, fmt), )


def write(path, guard, comment, body):
    text = '// generated by tools/gen_erfinv_tables.py; do not edit\n' + comment + \
        '// Included inside the build namespace, after <stdint.h>: one copy of each table per build.\n' + \
        '#ifndef %s\n#define %s\n\n' % (guard, guard) + body + '\n#endif\n'
    with open(path, 'w') as f:
        f.write(text)


def main():
    root = sys.argv[1]
    out = os.path.join(root, 'vecmath', 'erf')
    os.makedirs(out, exist_ok=True)
    sqrt2 = mpmath.sqrt(2)

    # Central fits: ErfcInv (scale 1) and CdfNormInv (scale -sqrt 2) share their points.
    specs = {  # name: (n per binade, lowest binade, degree)
        'dHA': (4, -53, 14), 'dLA': (4, -53, 11), 'dEP': (16, -53, 3),
        'sHA': (8, -24, 5), 'sLA': (8, -24, 3), 'sEP': (16, -24, 1),
    }
    fits = {}
    for key, (n, emin, deg) in specs.items():
        # The EP rows and the single LA ones are limited by the fit, the others by the arithmetic: the
        # former take the minimax relative fit.
        base = fit_rows(n, emin, deg, mpf(1), remez if key in ('dEP', 'sEP', 'sLA') else fit)
        fits[key] = base
        print(key, len(base), file=sys.stderr)

    def scaled(rows, s):
        return [[s * c for c in r] for r in rows]

    body_c, body_n = '', ''
    for fam, s, body_name in (('ErfcInv', mpf(1), 'c'), ('CdfNormInv', -sqrt2, 'n')):
        f = {k: scaled(v, s) for k, v in fits.items()}
        txt = table('d%s_HA_Table' % fam, 'double', double_ha(f['dHA']), double_hex)
        txt += table('d%s_LA_Table' % fam, 'double', plain(f['dLA'], float), double_hex)
        txt += table('d%s_EP_Table' % fam, 'double', plain(f['dEP'], float), double_hex)
        sHA, sLA, sEP = single_ha(f['sHA']), plain(f['sLA'], to_float), plain(f['sEP'], to_float)
        if fam == 'ErfcInv':  # the rows of [1, 2), zero; only the last of them is read (x = 1)
            sHA = [[0.0] * 8] * 8 + sHA
            sLA = [[0.0] * 4] * 8 + sLA
            sEP = [[0.0] * 2] * 16 + sEP
        txt += table('s%s_HA_Table' % fam, 'float', sHA, float_hex)
        txt += table('s%s_LA_Table' % fam, 'float', sLA, float_hex)
        txt += table('s%s_EP_Table' % fam, 'float', sEP, float_hex)
        if body_name == 'c':
            body_c = txt
        else:
            body_n = txt

    # ErfInv double EP: the ErfcInv EP rows negated, in the unscaled offset v = 2^e w, ascending, stored
    # c3, c2, c1, c0; row 848 the constant sqrt(pi)/2 for q = 1.
    dep = plain(fits['dEP'], float)
    rows_e = rows_descending(16, -53)
    asc = []
    for r, (e, k) in zip(reversed(dep), reversed(rows_e)):
        asc.append([-r[3] * 2.0 ** (-3 * e), -r[2] * 2.0 ** (-2 * e), -r[1] * 2.0 ** (-e), -r[0]])
    asc.append([0.0, 0.0, 0.0, float(mpmath.sqrt(mp.pi) / 2)])
    body_i = table('dErfInv_EP_Table', 'double', asc, double_hex)

    # Rare-lane tables of the single ErfcInv kernels.
    rcp, logm, sqm = rare_tab()
    body_c += 'alignas(16) inline constexpr double kErfcInvRareRcp[32] = {\n%s\n};\n' % c_rows([rcp], double_hex)[5:-2]
    body_c += 'alignas(16) inline constexpr double kErfcInvRareLogm[16] = {\n%s\n};\n' % c_rows([logm], double_hex)[5:-2]
    body_c += 'alignas(16) inline constexpr double kErfcInvRareSqm[32] = {\n%s\n};\n' % c_rows([sqm], double_hex)[5:-2]

    # Far tails.
    print('tails', file=sys.stderr)
    te = tail_rows(mpf(1))
    tn = tail_rows(-sqrt2)
    rt = rt_table()
    body_t = 'alignas(16) inline constexpr uint64_t kErfInvRT[256][2] = {\n%s\n};\n' % \
        c_rows(rt, lambda v: '0x%016xull' % v, 2)
    body_t += table('dErfcInv_Tail_Table', 'double', te, double_hex)
    body_t += table('dCdfNormInv_Tail_Table', 'double', tn, double_hex)

    write(os.path.join(out, 'erfcinv_tables.h'), 'WYQ_VECMATH_ERF_ERFCINV_TABLES_H',
          '// The interval tables of the inverse complementary error function: row r fits\n'
          '// F(z) = erfcinv(z) / (z - 1) on its interval of z (quarter binades for double HA and LA, sixteenths\n'
          '// for double EP, eighths for single HA and LA, sixteenths for single EP), as a polynomial in the\n'
          '// offset w of z from the interval centre in units of the binade. Double rows run from [0.875, 1)\n'
          '// (sixteenths: [0.96875, 1)) down to the interval starting at 2^-53; single rows likewise to 2^-24,\n'
          '// after 8 (EP: 16) zero rows standing for [1, 2), of which only the last is read (x = 1).\n'
          '// HA rows: double {tail0, tail1, c2..c14, head0, head1}, heads of 26 significant bits; single\n'
          '// {tail0, tail1, c2..c5, head0, head1}, head1 of 12 significant bits.\n'
          '// kErfcInvRare*: RCP[k] = 1/(1 + (k + 0.5)/16) (k < 16), 1/(2 (1 + (k - 15.5)/16)) (k >= 16), rounded,\n'
          '// entries 1, 17, 22, 23, 24, 26, 29, 30 one unit above; LOGM[j] = -log RCP[j]; SQM[k] = sqrt(1/RCP[k]).\n',
          body_c)
    write(os.path.join(out, 'cdfnorminv_tables.h'), 'WYQ_VECMATH_ERF_CDFNORMINV_TABLES_H',
          '// The interval tables of the inverse normal distribution function: the layout, intervals and\n'
          '// degrees of the ErfcInv tables (erfcinv_tables.h), fitting G(z) = -sqrt(2) erfcinv(z) / (z - 1);\n'
          '// the single tables have no rows for [1, 2).\n',
          body_n)
    write(os.path.join(out, 'erfinv_tables.h'), 'WYQ_VECMATH_ERF_ERFINV_TABLES_H',
          '// The double EP table of the inverse error function: row 16 (e + 53) + k fits erfinv(x)/x on\n'
          '// q = 1 - |x| in 2^e (1 + [k, k + 1)/16), e = -53..-1, in the unscaled offset v of q from the centre,\n'
          '// stored {c3, c2, c1, c0}; row 848 is the constant sqrt(pi)/2 for q = 1. It is the ErfcInv EP table\n'
          '// negated, rescaled by powers of two and reversed. The other ErfInv kernels read the ErfcInv tables.\n',
          body_i)
    write(os.path.join(out, 'erfinv_tail_tables.h'), 'WYQ_VECMATH_ERF_ERFINV_TAIL_TABLES_H',
          '// The far tails of ErfcInv and CdfNormInv.\n'
          '// kErfInvRT[j]: {hi(r_j) << 32 | hi(T_j), bits of tau_j}: r_j = 1/(1 + (j + 0.5)/256) to the nearest\n'
          '//   multiple of 2^-11, T_j = -log(r_j) cut toward zero to 21 significant bits, tau_j the rest.\n'
          '// d*_Tail_Table[k - 4], k = 4..31: the polynomial in D = t - k/128 of erfcinv(x)/(-sqrt(-log x))\n'
          '//   (CdfNormInv: -sqrt(2) times it) on t = 1/sqrt(-log x) in [k/128, (k + 1)/128), stored\n'
          '//   {tail0, tail1, c2..c12, head0, head1, 0}, heads of 17 significant bits.\n',
          body_t)


if __name__ == '__main__':
    main()
