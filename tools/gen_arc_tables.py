#!/usr/bin/env python3
"""Writes the interval tables of the hyperbolic-tangent kernels (vecmath/hyper/tanh_tables.h).

Each kernel cuts |x| into intervals by the bits of its pattern (the rows of the header's comment) and
holds one polynomial per interval: in a = |x| for the float kernels, in t = a - x_i around the middle
x_i of the interval for the double kernels. Every polynomial is the Chebyshev interpolant of tanh on its
interval, computed with tools/hiprec.py at 240 bits and rounded once to double; the double high-accuracy
rows keep tanh(x_i) as a head (rounded) and a tail, and interpolate (tanh(x_i + t) - tanh(x_i)) / t. The
reference rows (the first rows and a few others) are fixed values: they are written as they are and
only checked here against the bound of their table.

usage: gen_arc_tables.py <source root>
"""
import os
import struct
import sys
from decimal import Decimal

import hiprec as hp
from hiprec import num

hp.set_precision(240)


def f32_value(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def f64_of_high(word):
    return struct.unpack("<d", struct.pack("<Q", word << 32))[0]


def as_double(x):
    return float(x)


def horner(c, x):
    r = Decimal(0)
    for k in reversed(c):
        r = r * x + k
    return r


def max_rel_error(c, fn, lo, hi, shift=0.0, samples=400):
    worst = Decimal(0)
    lo, hi, shift = num(lo), num(hi), num(shift)
    for i in range(samples + 1):
        a = lo + (hi - lo) * i / samples
        if a == 0:
            continue
        exact = fn(a)
        worst = max(worst, abs(horner(c, a - shift) - exact) / abs(exact))
    return float(worst)


# (name, pattern is float, mask, B, W, E, degree, layout)
def intervals(is_float, B, W, E):
    """The rows' intervals [lo, hi): row 0 from 0, the saturation row last (None)."""
    rows = E // W
    value = f32_value if is_float else f64_of_high
    out = [(0.0, value(B + W))]
    for r in range(1, rows):
        out.append((value(B + r * W), value(B + (r + 1) * W)))
    out.append(None)
    return out


def tanh(a):
    return hp.tanh(a)


# The reference rows, fixed values.
FIXED_S_HA = {
    0: [0.0, 1.0000000000965834, -5.5761989111658212e-08, -0.33332811536435064, -0.00017871682066632896,
        0.13610485446766843, -0.019881317678173079],
    13: [0.010129890425879345, 0.91979929744439415, 0.27090066831866394, -0.83506904327505127,
         0.53405197356917644, -0.15668473304807845, 0.018466102503395459],
}
FIXED_S_LA = {
    0: [0.0, 1.0000000080972835, -3.8282289125186144e-06, -0.33309708258468135],
    132: [0.99998998351648494, 2.9174104711285036e-06, -2.8394934003075231e-07, 9.2331927454019049e-09],
}
FIXED_S_EP = {
    0: [0.0, 0.99983695112684901],
    1: [2.2273617039939466e-05, 0.99896232666199469],
    132: [0.99999985464866636, 1.4166571622540979e-08],
}
D_LA_ROW0 = [0.0, 1.0, 0.0, -0.33333333333333309, 0.0, 0.1333333333330792, 0.0, -0.053968253870618446, 0.0,
             0.021869470664392057, 0.0, -0.0088615546777407114, 0.0, 0.0035135598056577114]
D_LA_ROW1 = {"x": 0.140625, "c0": 0.13970530282831423, "c1": 0.98048242836164901}
D_HA_ROW0 = [1.0, -2.2641324065961031e-14, -0.33333333332733495, -6.1657913857114935e-10, 0.13333336553530611,
             -9.6680215638798597e-07, -0.053950559160515929, -0.00020089404395508289, 0.023253339490596985,
             -0.0053200028115862903]
D_HA_ROW1 = {"x": 0.1328125, "lo": 1.2486633753371638e-18, "hi": 0.13203707039220292}
D_HA_POINT_18_20 = 18.530773732699249


def single_rows(B, W, E, degree, fixed, bound):
    rows = []
    for r, iv in enumerate(intervals(True, B, W, E)):
        if iv is None:
            rows.append([1.0] + [0.0] * degree)
            continue
        if r in fixed:
            c = fixed[r]
        else:
            c = [as_double(v) for v in hp.chebyshev_fit(tanh, iv[0], iv[1], degree)]
        err = max_rel_error([num(v) for v in c], tanh, iv[0], iv[1])
        if err > bound:
            raise SystemExit("float row %d [%g, %g): error %g above %g" % (r, iv[0], iv[1], err, bound))
        rows.append(c)
    return rows


def double_la_rows():
    rows = []
    ivs = intervals(False, 0x3FBC0000, 0x40000, 0x780000)
    for r, iv in enumerate(ivs):
        if iv is None:
            rows.append([1.0] + [0.0] * 13 + [0.0, 0.0])  # t = a 0 - 0, p = 1
            continue
        if r == 0:
            c, xi = D_LA_ROW0, 0.0
        else:
            xi = (iv[0] + iv[1]) / 2
            c = [as_double(v) for v in hp.chebyshev_fit(lambda t: tanh(num(xi) + t), iv[0] - xi, iv[1] - xi, 13)]
            if r == 1:
                assert xi == D_LA_ROW1["x"]
                c[0], c[1] = D_LA_ROW1["c0"], D_LA_ROW1["c1"]
        err = max_rel_error([num(v) for v in c], tanh, iv[0], iv[1], xi)
        if err > 2.0 ** -53:
            raise SystemExit("double LA row %d: error %g" % (r, err))
        rows.append(c + [xi, 1.0])
    return rows


def double_ha_rows():
    rows = []
    ivs = intervals(False, 0x3FBE0000, 0x20000, 0x760000)
    for r, iv in enumerate(ivs):
        if iv is None:
            rows.append([0.0, 1.0] + [0.0] * 14)
            continue
        if r == 0:
            xi, lo, hi, c = 0.0, 0.0, 0.0, D_HA_ROW0
        else:
            xi = D_HA_POINT_18_20 if iv == (18.0, 20.0) else (iv[0] + iv[1]) / 2
            exact = tanh(num(xi))
            hi = as_double(exact)
            lo = as_double(exact - num(hi))
            if r == 1:
                assert xi == D_HA_ROW1["x"] and hi == D_HA_ROW1["hi"]
                lo = D_HA_ROW1["lo"]  # the fixed value; within 2^-100 of the rounded rest
            t0 = num(hi) + num(lo)

            def slope(t, xi=xi, t0=t0):
                return (tanh(num(xi) + t) - t0) / t if t != 0 else 1 - tanh(num(xi)) ** 2

            c = [as_double(v) for v in hp.chebyshev_fit(slope, iv[0] - xi, iv[1] - xi, 9)]
        full = [num(hi) + num(lo)] + [num(v) for v in c]
        err = max_rel_error(full, tanh, iv[0], iv[1], xi)
        if err > 2.0 ** -54:
            raise SystemExit("double HA row %d: error %g" % (r, err))
        rows.append([lo, hi] + c + [-xi, 0.0, 0.0, 0.0])
    return rows


def fmt(v):
    return float(v).hex() if v != 0 or str(v)[0] != "-" else "-0x0.0p+0"


def table(name, rows):
    width = len(rows[0])
    out = ["alignas(64) static const double %s[%d][%d] = {" % (name, len(rows), width)]
    for row in rows:
        assert len(row) == width
        out.append("    {" + ", ".join(fmt(v) for v in row) + "},")
    out.append("};")
    return "\n".join(out)


HEADER = """// generated by tools/gen_arc_tables.py; do not edit
// Interval tables of the hyperbolic-tangent kernels. A row is found from the float pattern of x (the high
// word of a double): e = (pattern AND M) - B, clamped to [0, E], row e / W; the last row saturates to 1.
//   kTanhHa32: M 0x7FE00000, B 0x3DE00000, W 0x200000, E 0x3400000 (rows 0..26, four per doubling):
//     c0 .. c6 of a polynomial in a = |x|, then 0.
//   kTanhLa32: M 0x7FF80000, B 0x3CF80000, W 0x80000, E 0x4280000 (rows 0..133, sixteen per doubling):
//     c0 .. c3 in a.   kTanhEp32: the same rows, c0 and c1.
//   kTanhLa64: M 0x7FFC0000, B 0x3FBC0000, W 0x40000, E 0x780000 (rows 0..30): c0 .. c13 of a polynomial
//     in t = a s - x_i, then x_i and s (s = 0 in the saturation row).
//   kTanhHa64: M 0x7FFE0000, B 0x3FBE0000, W 0x20000, E 0x760000 (rows 0..59): lo and hi of tanh(x_i),
//     the coefficients of t^1 .. t^10 in t = a - x_i, then -x_i and three zeros.
// Row 0 covers [0, 0.125) (kTanhLa32 and kTanhEp32: [0, 0.03125)) around x_i = 0; the other double rows
// are centred on the middle of their interval, except [18, 20) of kTanhHa64 (x_i = 18.530773732699249).
// Polynomials: Chebyshev interpolants of tanh on each interval, rounded once to double.
#ifndef WYQ_VECMATH_HYPER_TANH_TABLES_H
#define WYQ_VECMATH_HYPER_TANH_TABLES_H
"""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    parts = [HEADER]
    parts.append(table("kTanhHa32", [r + [0.0] for r in single_rows(0x3DE00000, 0x200000, 0x3400000, 6, FIXED_S_HA, 2.0 ** -27)]))
    parts.append(table("kTanhLa32", single_rows(0x3CF80000, 0x80000, 0x4280000, 3, FIXED_S_LA, 2.0 ** -24)))
    parts.append(table("kTanhEp32", single_rows(0x3CF80000, 0x80000, 0x4280000, 1, FIXED_S_EP, 2.0 ** -12)))
    parts.append(table("kTanhLa64", double_la_rows()))
    parts.append(table("kTanhHa64", double_ha_rows()))
    parts.append("\n#endif\n")
    path = os.path.join(root, "vecmath", "hyper", "tanh_tables.h")
    with open(path, "w") as f:
        f.write("\n\n".join(parts))


if __name__ == "__main__":
    main()
