#!/usr/bin/env python3
"""Writes the tables of the error-function kernels: vecmath/erf/erf_tables.h, erfc_tables.h and
cdfnorm_tables.h.

The grid tables follow their rules (in each header's comment): values from tools/hiprec.py at 63 digits,
each rounded once. The polynomial tables are Chebyshev interpolants, solved at 63 digits, rounded to doubles
coefficient by coefficient; the script measures each fitted row (the rounded polynomial evaluated
exactly against the function at 2000 points of its interval) and fails when a row misses its bound.

usage: gen_erf_tables.py <source root>
"""
import math
import os
import struct
import sys
from decimal import Decimal
from fractions import Fraction

import hiprec as hp
from hiprec import exact as to_frac, num, round_bits

hp.set_precision(203)


def dbl(x, toward_zero=False):
    return float(round_bits(x, 53, toward_zero))


def flt(x, toward_zero=False):
    return float(round_bits(x, 24, toward_zero))


def bits32(v):
    return struct.unpack("<I", struct.pack("<f", v))[0]


def bits64(v):
    return struct.unpack("<Q", struct.pack("<d", v))[0]


def from64(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def hexd(v):
    return float.hex(v) if v != 0 else ("-0.0" if math.copysign(1, v) < 0 else "0.0")


def hexf(v):
    return hexd(v) + "f"


SQRT_PI = hp.sqrt(hp.pi())


# ---- polynomial fits --------------------------------------------------------------------------------------


def worst_relative(f, coeffs, lo, hi, center, points=2000):
    """The largest relative error of sum coeffs[j] (a - center)^j (coefficients exact) against f on [lo, hi]."""
    worst = Decimal(0)
    lo, hi, center = num(lo), num(hi), num(center)
    for k in range(points + 1):
        a = lo + (hi - lo) * k / points
        y = a - center
        p = Decimal(0)
        for c in reversed(coeffs):
            p = p * y + num(c)
        e = abs(p - f(a)) / abs(f(a))
        worst = max(worst, e)
    return worst


def R(a):
    """exp(a^2) erfc(a), the scaled complementary error function."""
    return hp.erfc(a) * hp.exp(a * a)


# ---- erf grid tables ----------------------------------------------------------------------------------------


def erf_tables():
    out = []
    # sErf_HA_Table: r = j/256, rows 0 to 1007.
    rows = []
    for j in range(1008):
        if j < 4:
            rows.append((0, 64.0))
            continue
        r = Decimal(j) / 256
        e = hp.erf(r)
        H = flt(e, toward_zero=True)
        k = int(math.floor((to_frac(e) - Fraction(H)) / Fraction(H) * 2 ** 29))
        assert 0 <= k <= 63
        hb = bits32(H * 2.0 ** -120)
        assert hb < (1 << 26)
        rows.append(((k << 26) | hb, flt(64 * hp.exp(-r * r))))
    out.append("alignas(16) static const ErfRowS sErf_HA_Table[1008] = {")
    out += ["    {0x%08Xu, %s}," % (w, hexf(b)) for w, b in rows]
    out.append("};\n")

    # sErf_Table: r = j/128, rows 0 to 503.
    out.append("alignas(16) static const float sErf_Table[504][2] = {")
    for j in range(504):
        r = Decimal(j) / 128
        out.append("    {%s, %s}," % (hexf(flt(hp.erf(r))), hexf(flt(2 / SQRT_PI * hp.exp(-r * r)))))
    out.append("};\n")

    # dErf_HA_Table: r = j/128, rows 0 to 767; the top 9 bits of W fitted (see the header).
    rows = []
    for j in range(768):
        if j < 4:
            rows.append((0, 2.0 ** 32))
            continue
        r = Decimal(j) / 128
        e = to_frac(hp.erf(r))
        H = dbl(e, toward_zero=True)
        pat = bits64(H * 2.0 ** -1016)
        assert pat < (1 << 55)
        low23 = (pat >> 32) & 0x7FFFFF
        target = (e - Fraction(H)) / Fraction(H) * 2 ** 84  # the w that would be exact
        t = round((target - low23) / 2 ** 23)
        t = min(max(t, 0), 511)
        w = (t << 23) | low23
        err = abs(Fraction(H) * (1 + Fraction(w, 2 ** 84)) - e) / e
        assert err < Fraction(1, 2 ** 61), (j, float(err))
        rows.append(((t << 55) | pat, dbl(2 ** 32 * hp.exp(-r * r))))
    out.append("alignas(16) static const ErfRowD dErf_HA_Table[768] = {")
    out += ["    {0x%016Xull, %s}," % (w, hexd(b)) for w, b in rows]
    out.append("};\n")

    out.append("alignas(16) static const double dErf_Table[768][2] = {")
    for j in range(768):
        r = Decimal(j) / 128
        out.append("    {%s, %s}," % (hexd(dbl(hp.erf(r))), hexd(dbl(2 / SQRT_PI * hp.exp(-r * r)))))
    out.append("};\n")
    return out


# ---- erfc tables --------------------------------------------------------------------------------------------

DERFC_ENDS = [0, 0.25, 0.3125, 0.375, 0.4375, 0.5, 0.625, 0.75, 0.875, 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4, 5,
              6, 7, 8, 10, 12, 14, 16, 20, 24, 27.2260284423828125]
SERFC_HA_ENDS = [0, 0.25, 0.3125, 0.375, 0.4375, 0.5, 0.625, 0.75, 0.875, 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4, 5,
                 6, 7, 8, 10, 10.0541954040527344]


def serfc_la_ends():
    ends = [0]
    b = Fraction(1, 64)
    while b < 8:
        for k in range(16):
            ends.append(b + b * k / 16)
        b *= 2
    ends += [8, 8.5, 9, 9.5, 10, 10.5]
    return ends


def erfc_tables():
    out = []
    # dErfc_Table: per interval a_i, then e0 .. e15.
    out.append("alignas(16) static const double dErfc_Table[28][17] = {")
    worst_all = 0
    for i in range(28):
        lo, hi = DERFC_ENDS[i], DERFC_ENDS[i + 1]
        c = hp.chebyshev_fit(R, lo, hi, 13, num(lo))
        c0, c1 = to_frac(c[0]), to_frac(c[1])
        e1 = round_bits(c0, 20, toward_zero=True)
        e0 = dbl(c0 - e1)
        e3 = round_bits(c1, 20, toward_zero=True)
        e2 = dbl(c1 - e3)
        rest = [dbl(x) for x in c[2:]]
        exact = [Fraction(e1) + Fraction(e0), Fraction(e3) + Fraction(e2)] + [Fraction(x) for x in rest]
        w = worst_relative(R, exact, lo, hi, num(lo), 400)
        worst_all = max(worst_all, w)
        assert w < 2 ** -56, (i, float(w))
        vals = [float(lo), e0, float(e1), e2, float(e3)] + rest
        out.append("    {" + ", ".join(hexd(v) for v in vals) + "},")
    out.append("};\n")
    print("dErfc_Table worst relative %.3g" % worst_all)

    # sErfc_HA_Table: c0 .. c6 in y = a - a_i, then a_i.
    out.append("alignas(16) static const double sErfc_HA_Table[23][8] = {")
    worst_all = 0
    for i in range(23):
        lo, hi = SERFC_HA_ENDS[i], SERFC_HA_ENDS[i + 1]
        c = [dbl(x) for x in hp.chebyshev_fit(R, lo, hi, 6, num(lo))]
        w = worst_relative(R, c, lo, hi, num(lo), 400)
        worst_all = max(worst_all, w)
        assert w < 3e-9, (i, float(w))
        out.append("    {" + ", ".join(hexd(v) for v in c + [float(lo)]) + "},")
    out.append("};\n")
    print("sErfc_HA_Table worst relative %.3g" % worst_all)

    # sErfc_LA_Table: c0 .. c3 of a cubic in a.
    ends = serfc_la_ends()
    assert len(ends) == 151
    out.append("alignas(16) static const double sErfc_LA_Table[150][4] = {")
    worst_all = 0
    for i in range(150):
        lo, hi = ends[i], ends[i + 1]
        if i == 0:
            c = [1.0, dbl(-2 / SQRT_PI), 1.0, dbl(-4 / (3 * SQRT_PI))]
        else:
            c = [dbl(x) for x in hp.chebyshev_fit(R, num(lo), num(hi), 3, 0)]
        w = worst_relative(R, c, num(lo), num(hi), 0, 200)
        worst_all = max(worst_all, w)
        assert w < 1e-7, (i, float(w))
        out.append("    {" + ", ".join(hexd(v) for v in c) + "},")
    out.append("};\n")
    print("sErfc_LA_Table worst relative %.3g" % worst_all)
    return out


# ---- CdfNorm tables -----------------------------------------------------------------------------------------


def Phi_neg(r):
    """Phi(-r) = erfc(r / sqrt 2) / 2."""
    return hp.erfc(r / hp.sqrt(2)) / 2


def phi(r):
    return hp.exp(-r * r / 2) / hp.sqrt(2 * hp.pi())


def cdfnorm_plain(name, ctype, h, rows, s, rnd, hexv):
    out = ["alignas(16) static const %s %s[%d][2] = {" % (ctype, name, rows)]
    for j in range(rows):
        r = Decimal(j) / h
        if j == rows - 1:
            A, B = 0.0, 0.0
        elif j == 0:
            A, B = 2.0 ** (s - 1), rnd(phi(0) * Decimal(2) ** s)
        else:
            A, B = rnd(Phi_neg(r) * Decimal(2) ** s), rnd(phi(r) * Decimal(2) ** s)
        out.append("    {%s, %s}," % (hexv(A), hexv(B)))
    out.append("};\n")
    return out


def cdfnorm_packed(name, row_type, h, rows, s, single):
    p, q, kmax, wbits = (29, 23, 5, 6) if single else (61, 52, 7, 9)
    rnd = flt if single else dbl
    bits = bits32 if single else bits64
    ebits = 8 if single else 11
    emask = ((1 << ebits) - 1) << q
    out = ["alignas(16) static const %s %s[%d] = {" % (row_type, name, rows)]
    for j in range(rows):
        r = Decimal(j) / h
        if j == rows - 1:
            A, BW = (2.0 ** -126 if single else 2.0 ** -1022), 0
        else:
            exact = Phi_neg(r) * Decimal(2) ** s if j else Decimal(2) ** (s - 1)
            A = rnd(exact, toward_zero=True)
            B = rnd(phi(r) * Decimal(2) ** s)
            k = ((bits(B) & emask) >> q) - ((bits(A) & emask) >> q) + 1
            assert 0 <= k <= kmax, (name, j, k)
            w = 0 if j == 0 else round((to_frac(exact) - Fraction(A)) / (Fraction(B) / 2 ** p))
            assert 0 <= w < (1 << wbits), (name, j, w)
            BW = (w << (q + 3)) | (k << q) | (bits(B) & ((1 << q) - 1))
        if single:
            out.append("    {%s, 0x%08Xu}," % (hexf(A), BW))
        else:
            out.append("    {%s, 0x%016Xull}," % (hexd(A), BW))
    out.append("};\n")
    return out


def cdfnorm_rare():
    """_ksrdCdfNormHATab: 22 rows of 23 doubles (see the header)."""
    out = ["alignas(16) static const double ksrdCdfNormHATab[22][23] = {"]
    worst_all = 0
    for i in range(22):
        lo = hp.power(2, Decimal(i) / 4) - 1
        hi = hp.power(2, Decimal(i + 1) / 4) - 1
        mid = dbl((lo + hi) / 2)
        f = Phi_neg if i <= 5 else (lambda a: Phi_neg(a) * hp.exp(a * a / 2))
        c = hp.chebyshev_fit(f, lo, hi, 15, num(mid))
        vals = [-mid]
        exact = []
        for k in range(6):
            hk = dbl(c[k])
            lk = dbl(to_frac(c[k]) - Fraction(hk))
            vals += [hk, lk]
            exact.append(Fraction(hk) + Fraction(lk))
        for k in range(6, 16):
            vals.append(dbl(c[k]))
            exact.append(Fraction(vals[-1]))
        w = worst_relative(f, exact, lo, hi, num(mid), 300)
        worst_all = max(worst_all, w)
        assert w < 1e-15, (i, float(w))
        out.append("    {" + ", ".join(hexd(v) for v in vals) + "},")
    out.append("};\n")
    print("ksrdCdfNormHATab worst relative %.3g" % worst_all)
    return out


def cdfnorm_tables():
    out = []
    out += cdfnorm_plain("sCdfNorm_EP_Table", "float", 32, 455, 48, flt, hexf)
    out += cdfnorm_plain("sCdfNorm_LA_Table", "float", 64, 908, 48, flt, hexf)
    out += cdfnorm_packed("sCdfNorm_HA_Table", "CdfRowS", 64, 908, 64, True)
    out += cdfnorm_plain("dCdfNorm_EP_Table", "double", 64, 2465, 128, dbl, hexd)
    out += cdfnorm_plain("dCdfNorm_LA_Table", "double", 128, 4928, 128, dbl, hexd)
    out += cdfnorm_packed("dCdfNorm_HA_Table", "CdfRowD", 128, 4928, 128, False)
    out += cdfnorm_rare()
    return out


HEADERS = {
    "erf_tables.h": ("WYQ_VECMATH_ERF_ERF_TABLES_H", """// Tables of the error-function kernels, r the row's grid point.
// sErf_HA_Table: r = j/256; rows 0-3 stand for r = 0 (W = 0, B = 64). From row 4: H = erf(r) rounded
//   toward zero to float; W holds bits(H 2^-120) in its low 26 bits and k = floor((erf(r) - H)/H 2^29)
//   in its top 6, B = 64 exp(-r^2) rounded.
// sErf_Table: r = j/128, {erf(r), (2/sqrt(pi)) exp(-r^2)} rounded to float.
// dErf_HA_Table: r = j/128; rows 0-3 stand for r = 0 (W = 0, B = 2^32). From row 4: H = erf(r) rounded
//   toward zero to double; W holds bits(H 2^-1016) in its low 55 bits, and its top 9 bits are chosen
//   so that with w = W >> 32, H + H w 2^-84 is erf(r) within 2^-61 relative; B = 2^32 exp(-r^2).
// dErf_Table: r = j/128, {erf(r), (2/sqrt(pi)) exp(-r^2)} rounded to double.""", erf_tables,
                     "struct ErfRowS {\n  uint32_t w;\n  float b;\n};\nstruct ErfRowD {\n  uint64_t w;\n  double b;\n};\n"),
    "erfc_tables.h": ("WYQ_VECMATH_ERF_ERFC_TABLES_H", """// Tables of the complementary error-function kernels. R(a) = exp(a^2) erfc(a).
// dErfc_Table: 28 intervals (left end a_i, the next row's the right end; the last ends at 27.2260284):
//   {a_i, e0, e1, ..., e15}, (e1 + e0) + (e3 + e2) y + e4 y^2 + ... + e15 y^13 in y = a - a_i fitting R
//   to better than 2^-56 relative; e1 and e3 are the constant and linear coefficients cut to 20 bits.
// sErfc_HA_Table: 23 intervals, {c0, ..., c6, a_i}, sum c_k (a - a_i)^k fitting R within 3e-9 relative.
// sErfc_LA_Table: 150 intervals ([0, 2^-6), sixteenths of the binades up to 8, half units to 10.5),
//   {c0, c1, c2, c3}, a cubic in a itself fitting R within 1e-7 relative; row 0 the Taylor cubic at 0.""",
                      erfc_tables, ""),
    "cdfnorm_tables.h": ("WYQ_VECMATH_ERF_CDFNORM_TABLES_H", """// Tables of the normal distribution kernels; row j stands for r = j h, Phi(-r) and the density
// phi(r) scaled by 2^s (s = 48 for the float EP and LA tables, 64 for float HA, 128 for double).
// Plain rows {A, B}: Phi(-r) 2^s and phi(r) 2^s rounded; row 0 {2^(s-1), phi(0) 2^s}; the last row zero.
// Packed rows {A, BW} (HA): A = Phi(-r) 2^s rounded toward zero; BW holds the fraction of
//   B = phi(r) 2^s (23 or 52 bits), then k = e(B) - e(A) + 1 in 3 bits, then in the top bits (6 or 9)
//   w = nearest integer to (Phi(-r) 2^s - A) / (B 2^-p), p = 29 or 61. The last row {min normal, 0}.
// ksrdCdfNormHATab: 22 rows for a in [2^(i/4) - 1, 2^((i+1)/4) - 1): {-c, p0 hi, p0 lo, ..., p5 hi,
//   p5 lo, p6, ..., p15}, a degree-15 polynomial in y = a - c (c the interval's middle) fitting Phi(-a)
//   (rows 0-5) or Phi(-a) exp(a^2/2) (rows 6-21) within 1e-15 relative.""", cdfnorm_tables,
                         "struct CdfRowS {\n  float a;\n  uint32_t bw;\n};\nstruct CdfRowD {\n  double a;\n  uint64_t bw;\n};\n"),
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    only = sys.argv[2:] or list(HEADERS)
    for fname in only:
        guard, comment, make, types = HEADERS[fname]
        body = make()
        text = ["// generated by tools/gen_erf_tables.py; do not edit", comment, "#ifndef " + guard,
                "#define " + guard, "", "#include <stdint.h>", ""]
        if types:
            text.append(types)
        text += body
        text.append("#endif")
        path = os.path.join(root, "vecmath", "erf", fname)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
