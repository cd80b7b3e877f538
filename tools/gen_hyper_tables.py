#!/usr/bin/env python3
"""Writes the lookup tables of the hyperbolic sine, cosine and their inverses (vecmath/hyper).

Rule-built tables come from their rule alone: values computed with tools/hiprec.py at 300 bits and
rounded once (rounding and truncation on exact rationals). Two tables are fitted:
  - the 256 cubics of the single-precision high-accuracy sine: near-minimax cubics (interpolation at the
    Chebyshev nodes of |r| <= ln2/32), the quadratic and cubic coefficients rounded to float first and the
    constant and linear terms refitted to what remains; rows 0, 1, 32, 240 and 255 are the published rows;
  - rows 1 to 254 of the cubic logarithm table: interpolation of ln m at the Chebyshev nodes of each
    interval [1 + j/256, 1 + (j+1)/256] (rows 0 and 255 are the Taylor cubics at 1 and at 2).

usage: gen_hyper_tables.py <source root>     (writes vecmath/hyper/*_tables.h below it)
"""
import os
import sys
from decimal import Decimal
from fractions import Fraction

import hiprec as hp
from hiprec import exact as fr, num, round_bits

hp.set_precision(300)


def trunc_bits(f, bits):
    """f cut toward zero to `bits` significant bits."""
    return round_bits(f, bits, toward_zero=True)


def trunc_multiple(f, unit):
    """f cut toward zero to a multiple of unit."""
    f = fr(f)
    m = abs(f) / unit
    return (1 if f >= 0 else -1) * (m.numerator // m.denominator) * unit


def dbl(f):
    return round_bits(f, 53)


def flt(f):
    return round_bits(f, 24)


def hexf(f):
    """A Fraction that is a double, as a C hex literal."""
    return float(f).hex()


def lit_d(f):
    f = fr(f)
    assert dbl(f) == f
    if f == 0:
        return "0.0"
    return hexf(f)


def lit_f(f):
    f = fr(f)
    assert flt(f) == f, f
    if f == 0:
        return "0.0f"
    return hexf(f) + "f"


def neg_zero_d():
    return "-0.0"


# ---- the single-precision high-accuracy sine -------------------------------------------------------------

LN2 = hp.log(2)
H = LN2 / 32  # half a step of the table: |r| <= ln2/32


def least_squares(nodes, values, k):
    """The degree k-1 polynomial nearest (least squares) to the values at the nodes."""
    A = [[x ** i for i in range(k)] for x in nodes]
    normal = [[sum(row[i] * row[j] for row in A) for j in range(k)] for i in range(k)]
    rhs = [sum(row[i] * v for row, v in zip(A, values)) for i in range(k)]
    return hp.solve(normal, rhs)


# The rows the definition states (a, b, c, d), taken as the floats nearest to the printed decimals.
SINH_PUBLISHED = {
    0: ("0", "2.84947237e-14", "-2.19558781e-11", "0.166668624"),
    1: ("1.35520731e-05", "0.000938540441", "0.021668274", "0.166798979"),
    32: ("-7.33158668e-05", "2.125", "0.937536657", "0.354172081"),
    240: ("-0.640659034", "16384", "8192.32031", "2730.74731"),
    255: ("-1.22644508", "31378.7441", "15689.9854", "5230.30322"),
}


def sinh_row(j):
    t = j * LN2 / 16
    if j < 32:
        target = lambda r: hp.sinh(t + r) - (t + r)
    else:
        target = lambda r: hp.sinh(t + r)
    c = hp.chebyshev_fit(target, -H, H, 3)
    c2, c3 = flt(c[2]), flt(c[3])
    dense = hp.chebyshev_points(-H, H, 24)
    rest = [target(r) - num(c2) * r ** 2 - num(c3) * r ** 3 for r in dense]
    p0, p1 = least_squares(dense, rest, 2)
    b = flt(p1)
    rest0 = [v - num(b) * r for v, r in zip(rest, dense)]
    p0 = sum(rest0) / len(rest0)
    a = flt(p0) if j < 32 else flt(fr(p0) - 2 * c2)
    return a, b, c2, c3


def sinh_table():
    rows = []
    for j in range(256):
        if j in SINH_PUBLISHED:
            rows.append(tuple(flt(Fraction(s)) for s in SINH_PUBLISHED[j]))
        else:
            rows.append(sinh_row(j))
    return rows


def rare_exp_table():
    rows = []
    for j in range(65):
        v = hp.power(2, Decimal(j) / 64)
        hi = dbl(v)
        rows.append((hi, dbl(fr(v) - hi) if j not in (0, 64) else Fraction(0)))
    return rows


def near_zero_table():
    return [(dbl(hp.cosh(Decimal(i) / 32)), dbl(hp.sinh(Decimal(i) / 32))) for i in range(32)]


# ---- the cosine --------------------------------------------------------------------------------------------

def cosh_float_table():
    rows = []
    for j in range(64):
        vm = hp.power(2, -Decimal(j) / 64)
        vp = hp.power(2, Decimal(j) / 64)
        him, hip = trunc_bits(vm, 18), trunc_bits(vp, 18)
        lom = flt(fr(vm) - him) if j else Fraction(0)
        lop = flt(fr(vp) - hip) if j else Fraction(0)
        rows.append((lom, lop, him, hip))
    return rows


def cosh_double_table():
    return [dbl(hp.power(2, Decimal(j) / 256) / 2) for j in range(256)] + [Fraction(1)]


# ---- the inverses ------------------------------------------------------------------------------------------

def ln_cubic_table():
    rows = []
    for j in range(256):
        if j == 0:
            c = [Fraction(-11, 6), Fraction(3), Fraction(-3, 2), Fraction(1, 3)]
            rows.append(tuple(dbl(v) for v in c))
            continue
        if j == 255:
            c = [fr(LN2) - Fraction(11, 6), Fraction(3, 2), Fraction(-3, 8), Fraction(1, 24)]
            rows.append(tuple(dbl(v) for v in c))
            continue
        lo, hi = 1 + Decimal(j) / 256, 1 + Decimal(j + 1) / 256
        c = hp.chebyshev_fit(hp.log, lo, hi, 3)
        rows.append(tuple(dbl(v) for v in c))
    return rows


def ln256_table():
    rows = []
    for j in range(256):
        v = hp.log(1 + Decimal(j) / 256)
        if j == 0:
            rows.append((Fraction(0), Fraction(0), Fraction(1)))
            continue
        hi = trunc_bits(v, 53)
        rows.append((hi, dbl(fr(v) - hi), dbl(Fraction(256, 256 + j))))
    return rows


def asinh_la_table():
    rows = []
    unit = Fraction(1, 2 ** 43)
    for j in range(65):
        R = round_bits(Fraction(64, 64 + j), 12)
        if j == 0:
            rows.append((R, R, Fraction(0), Fraction(0)))
            continue
        v = -hp.log(num(R))
        thi = trunc_multiple(v, unit)
        rows.append((R, R, thi, dbl(fr(v) - thi)))
    return rows


def acosh_la_table():
    out = []
    for R in range(512, 1025):
        if R in (512, 1024):
            out.append(None)  # -0.0 and +0.0, written below
            continue
        top = 1024 if R > 724 else 512
        out.append(dbl(hp.log(Decimal(top) / R)))
    return out


# ---- output ------------------------------------------------------------------------------------------------

def write(path, guard, comment, body):
    with open(path, "w") as f:
        f.write("// generated by tools/gen_hyper_tables.py; do not edit\n")
        for line in comment:
            f.write("// " + line + "\n" if line else "//\n")
        f.write("#ifndef %s\n#define %s\n\n#include <stdint.h>\n\n" % (guard, guard))
        f.write(body)
        f.write("\n#endif\n")


def rows_text(name, ctype, rows, lit, width):
    s = "static const %s %s[%d][%d] = {\n" % (ctype, name, len(rows), width)
    for r in rows:
        s += "    {" + ", ".join(lit(v) for v in r) + "},\n"
    return s + "};\n"


def flat_text(name, ctype, vals, lit):
    s = "static const %s %s[%d] = {\n" % (ctype, name, len(vals))
    for v in vals:
        s += "    " + (lit(v) if not isinstance(v, str) else v) + ",\n"
    return s + "};\n"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    out = os.path.join(root, "vecmath", "hyper")
    os.makedirs(out, exist_ok=True)

    body = rows_text("kSinhFloatHA", "float", sinh_table(), lit_f, 4)
    body += "\n" + rows_text("kSinhRareExp", "double", rare_exp_table(), lit_d, 2)
    body += "\n" + rows_text("kSinhNearZero", "double", near_zero_table(), lit_d, 2)
    write(os.path.join(out, "sinh_tables.h"), "WYQ_VECMATH_HYPER_SINH_TABLES_H", [
        "Tables of the hyperbolic sine kernels.",
        "kSinhFloatHA: 256 rows {a, b, c, d} for t_j = j ln2/16: rows 0-31 a + b r + c r^2 + d r^3 ~",
        "  sinh(t_j + r) - (t_j + r), rows 32-255 2c + a + b r + c r^2 + d r^3 ~ sinh(t_j + r), |r| <= ln2/32",
        "  (fitted; rows 0, 1, 32, 240 and 255 as published).",
        "kSinhRareExp: 65 rows {hi, lo}: hi the double nearest 2^(j/64), lo = 2^(j/64) - hi rounded.",
        "kSinhNearZero: 32 rows {cosh(i/32), sinh(i/32)}, each rounded to double.",
    ], body)

    cd = cosh_double_table()
    body = rows_text("kCoshFloatHA", "float", cosh_float_table(), lit_f, 4)
    body += "\n" + flat_text("kCoshDoubleLA", "double", cd, lit_d)
    write(os.path.join(out, "cosh_tables.h"), "WYQ_VECMATH_HYPER_COSH_TABLES_H", [
        "Tables of the hyperbolic cosine kernels.",
        "kCoshFloatHA: 64 rows {lo(2^(-j/64)), lo(2^(j/64)), hi(2^(-j/64)), hi(2^(j/64))}: hi cut toward zero",
        "  to 18 significant bits, lo the float nearest the remainder.",
        "kCoshDoubleLA: 257 doubles, the double nearest 2^(j/256)/2 for j = 0..255, and 1.",
    ], body)

    body = rows_text("kLnCubicHA", "double", ln_cubic_table(), lit_d, 4)
    body += "\n" + rows_text("kLn256HA", "double", ln256_table(), lit_d, 3)
    body += "\n" + rows_text("kAsinhLA", "double", asinh_la_table(), lit_d, 4)
    write(os.path.join(out, "asinh_tables.h"), "WYQ_VECMATH_HYPER_ASINH_TABLES_H", [
        "Tables of the inverse hyperbolic sine kernels (the cosine ones share the first two).",
        "kLnCubicHA: 256 rows {c0, c1, c2, c3}, c0 + c1 m + c2 m^2 + c3 m^3 ~ ln m on [1 + j/256, 1 + (j+1)/256)",
        "  (rows 0 and 255 the Taylor cubics at 1 and 2, the others interpolated at Chebyshev nodes).",
        "kLn256HA: 256 rows {Hi, Lo, Inv}: Hi = ln(1 + j/256) cut toward zero to a double, Lo the rounded",
        "  remainder, Inv = 1/(1 + j/256) rounded.",
        "kAsinhLA: 65 rows {R, R, Thi, Tlo}: R = 1/(1 + j/64) rounded to 12 bits, Thi = -ln R cut toward zero",
        "  to a multiple of 2^-43, Tlo the rounded remainder.",
    ], body)

    ac = acosh_la_table()
    vals = ["-0.0"] + [lit_d(v) for v in ac[1:-1]] + ["0.0"]
    body = "static const double kAcoshLA[513] = {\n" + "".join("    %s,\n" % v for v in vals) + "};\n"
    write(os.path.join(out, "acosh_tables.h"), "WYQ_VECMATH_HYPER_ACOSH_TABLES_H", [
        "Table of the double lower-accuracy and enhanced-performance inverse hyperbolic cosine kernels.",
        "kAcoshLA[R - 512], R = 512..1024: ln(1024/R) for R > 724, ln(512/R) for R <= 724, rounded to double;",
        "  R = 512 is -0.0 and R = 1024 is +0.0.",
    ], body)


if __name__ == "__main__":
    main()
