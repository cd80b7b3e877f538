#!/usr/bin/env python3
"""Writes the lookup tables of the double trigonometric kernels (vecmath/trig/trig_tables.h).

Every table is built from its rule alone (the rules are in the header's comment). pi comes from
Machin's formula in integer arithmetic to 2400 bits; sines and cosines from their Taylor series in
exact rationals rounded to 2400 bits; each value is rounded once.

usage: gen_trig_tables.py <source root>
"""
import os
import struct
import sys
from fractions import Fraction

PREC = 2400  # bits of pi and of the sines and cosines


def arctan_inv(n, bits):
    """floor(atan(1/n) * 2^bits) up to a few units, integer series."""
    one = 1 << (bits + 32)
    total, term, k, sign = 0, one // n, 1, 1
    n2 = n * n
    while term:
        total += sign * (term // k)
        term //= n2
        k += 2
        sign = -sign
    return total >> 32


def pi_fixed(bits):
    """pi * 2^bits, truncated (error a few units in the last place)."""
    return 4 * (4 * arctan_inv(5, bits) - arctan_inv(239, bits))


PI = Fraction(pi_fixed(PREC), 1 << PREC)


def sin_cos(x):
    """sin and cos of a Fraction |x| <= 7, by their series, to about 2^-PREC."""
    eps = Fraction(1, 1 << (PREC + 8))
    s, c = Fraction(0), Fraction(0)
    term, k = Fraction(1), 0  # x^k / k!
    while True:
        if k % 4 == 0:
            c += term
        elif k % 4 == 1:
            s += term
        elif k % 4 == 2:
            c -= term
        else:
            s -= term
        k += 1
        term = term * x / k
        # keep the numbers short: round the running term to PREC + 40 bits
        term = Fraction(round(term * (1 << (PREC + 40))), 1 << (PREC + 40))
        if abs(term) < eps:
            return s, c


def sin_cos_short(x):
    """sin and cos of a Fraction 0 <= x < 1.6 to about 2^-300 (enough for float tables)."""
    eps = Fraction(1, 1 << 310)
    s, c = Fraction(0), Fraction(0)
    term, k = Fraction(1), 0
    while abs(term) >= eps:
        if k % 4 == 0:
            c += term
        elif k % 4 == 1:
            s += term
        elif k % 4 == 2:
            c -= term
        else:
            s -= term
        k += 1
        term = Fraction(round(term * x / k * (1 << 340)), 1 << 340)
    return s, c


def round_bits(f, bits):
    """f rounded to nearest even with `bits` significant bits (0 stays 0)."""
    if f == 0:
        return Fraction(0)
    sign = -1 if f < 0 else 1
    f = abs(f)
    e = f.numerator.bit_length() - f.denominator.bit_length()
    while Fraction(2) ** e > f:
        e -= 1
    while Fraction(2) ** (e + 1) <= f:
        e += 1
    scale = Fraction(2) ** (bits - 1 - e)
    m = f * scale
    q, r = divmod(m.numerator, m.denominator)
    if 2 * r > m.denominator or (2 * r == m.denominator and q % 2 == 1):
        q += 1
    return sign * Fraction(q) / scale


def to_double(f):
    """A Fraction rounded to the nearest double (normal range only here)."""
    return float(round_bits(f, 53)) if f != 0 else 0.0


def bits_of(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


def nearest_power_of_two(c):
    """The power of two nearest to |c| (linear distance), with the sign of c."""
    a = abs(c)
    e = 0
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    lo, hi = Fraction(2) ** e, Fraction(2) ** (e + 1)
    p = lo if a - lo < hi - a else hi
    return float(p) if c > 0 else -float(p)


def trunc_bits(f, bits):
    """f cut toward zero to `bits` significant bits."""
    if f == 0:
        return Fraction(0)
    sign = -1 if f < 0 else 1
    f = abs(f)
    e = 0
    while Fraction(2) ** e > f:
        e -= 1
    while Fraction(2) ** (e + 1) <= f:
        e += 1
    scale = Fraction(2) ** (bits - 1 - e)
    return sign * Fraction((f * scale).numerator // (f * scale).denominator) / scale


def sector_entry(j, n, cut_low=False):
    """(D, Shi, Slo, W) for the angle j pi / n (n = 32, 64, 256); Slo rounded, or cut toward zero."""
    k = (2 * j) // n  # whole quarter turns in the angle; the series runs on the rest, in [0, pi/2)
    rest = PI * Fraction(2 * j - k * n, 2 * n)
    sr, cr = sin_cos(rest)
    s, c = [(sr, cr), (cr, -sr), (-sr, -cr), (-cr, sr)][k % 4]
    if 2 * j % n == 0 and (2 * j // n) % 2 == 1:  # cos = 0 exactly: a quarter or three quarters
        W = -0.0
        D = 0.0 if (2 * j // n) % 4 == 1 else -0.0
        c = Fraction(0)
    else:
        W = nearest_power_of_two(c)
        D = to_double(c - Fraction(W))
    if 2 * j % n == 0 and (2 * j // n) % 2 == 0:  # sin = 0 exactly
        s = Fraction(0)
    shi = to_double(s)
    slo = float((trunc_bits if cut_low else round_bits)(s - Fraction(shi), 24)) if s != 0 else 0.0
    if 2 * j % n == 0 and (2 * j // n) % 2 == 1:
        shi, slo = (1.0 if (2 * j // n) % 4 == 1 else -1.0), 0.0
    return D, shi, slo, W


def four_over_pi_slices():
    """T[0..51]: T[i] = k_i 2^(201 - 25 i), k_i the i-th 25-bit group of 4/pi from its leading 1."""
    # 4/pi = 1.27...: group 1 holds the bits of weight 2^0 .. 2^-24, so k_i = floor(4/pi 2^(25 i - 1)) mod 2^25.
    # Bits needed: 25 * 49 = 1225 below the point.
    num = 1 << (2 + 1300 + PREC)
    q = num // pi_fixed(PREC)  # 4/pi * 2^1300, truncated (the error of pi_fixed is far below 2^-1300)
    T = [0.0]
    for i in range(1, 50):
        k = (q >> (1300 - (25 * i - 1))) % (1 << 25)
        T.append(float(k) * 2.0 ** (201 - 25 * i))
    T += [0.0, 0.0]
    return T


def inv_two_pi_rows():
    """W(e) = floor(2^(e - 883) / (2 pi)) mod 2^192 for e = 0 .. 2047, as three 64-bit words."""
    p = pi_fixed(PREC)  # pi * 2^PREC
    rows = []
    for e in range(2048):
        sh = e - 884  # 2^(e-883) / (2 pi) = 2^(e-884) / pi
        if sh + PREC < 0:
            rows.append((0, 0, 0))
            continue
        w = (1 << (sh + PREC)) // p
        w %= 1 << 192
        rows.append(((w >> 128) & (2**64 - 1), (w >> 64) & (2**64 - 1), w & (2**64 - 1)))
    return rows


def to_float(f):
    """A Fraction rounded to the nearest float (normal range only here), as a Python float."""
    return float(round_bits(f, 24)) if f != 0 else 0.0


def bits_of_f(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def float_sector_entry(k, cosine):
    """{deriv_lo, value_hi, value_lo, deriv_hi} of the float sector tables at k pi/128."""
    q = (2 * k) // 128  # quarter turns
    rest = Fraction(round(PI * Fraction(2 * k - q * 128, 256) * (1 << 400)), 1 << 400)
    sr, cr = sin_cos_short(rest)
    s, c = [(sr, cr), (cr, -sr), (-sr, -cr), (-cr, sr)][q % 4]
    if (2 * k) % 128 == 0:  # exact quarter: one of the two is 0, the other +-1
        s, c = [(0, 1), (1, 0), (0, -1), (-1, 0)][q % 4]
        s, c = Fraction(s), Fraction(c)
    A, B = (c, -s) if cosine else (s, c)
    vhi = to_float(A)
    vlo = to_float(A - Fraction(vhi))
    if B == 0:
        dhi = 0.0
    else:
        a = abs(B)
        j = 0
        while Fraction(2) ** j > a:
            j -= 1
        while Fraction(2) ** (j + 1) <= a:
            j += 1
        # |B| / 2^j in [1, 2): take 2^(j+1) when the quotient is at least sqrt 2 (at k = 32, 96, ...
        # it is sqrt 2 itself, which the series meets only to its precision)
        if (a / Fraction(2) ** j) ** 2 >= 2 - Fraction(1, 1 << 200):
            j += 1
        dhi = float(Fraction(2) ** j) * (1 if B > 0 else -1)
    dlo = to_float(B - Fraction(dhi))
    return dlo, vhi, vlo, dhi


def inv_pi_rows_float():
    """floor(2^(e - 55) / pi) mod 2^96 for e = 0 .. 255, as three 32-bit words."""
    p = pi_fixed(PREC)
    rows = []
    for e in range(256):
        sh = e - 55
        w = ((1 << (sh + PREC)) // p) % (1 << 96)
        rows.append(((w >> 64) & 0xFFFFFFFF, (w >> 32) & 0xFFFFFFFF, w & 0xFFFFFFFF))
    return rows


def hexd(d):
    return "0x%016XULL" % bits_of(d)


def main(root):
    out = []
    w = out.append
    w("// generated by tools/gen_trig_tables.py; do not edit")
    w("// Tables of the double trigonometric kernels and their reductions.")
    w("// kPio2Slices: T[0..51], T[0] = T[50] = T[51] = 0, T[i] = k_i 2^(201 - 25 i) for i = 1..49 with k_i the")
    w("//   i-th group of 25 bits of 4/pi counted from its leading 1 (every k_i >= 2^20).")
    w("// kSinCos32: 64 rows {D, Shi, Slo, W} for a_j = j pi/32: W the power of two nearest |cos a_j| with its")
    w("//   sign (-0 where the cosine is 0), D = cos a_j - W rounded to double (+0 at pi/2, -0 at 3 pi/2), Shi =")
    w("//   sin a_j rounded to double, Slo = sin a_j - Shi rounded to 24 significant bits.")
    w("// kSinCos64: the same rule for a_j = j pi/64, 128 rows.")
    w("// kSector256: the same rule for b_j = j pi/256, 512 rows, stored {D, W, Shi, Slo}, Slo cut toward zero")
    w("//   to 24 significant bits.")
    w("// kInvTwoPiRows: 2048 rows of three 64-bit words, most significant first: floor(2^(e - 883) / (2 pi))")
    w("//   mod 2^192 for the biased exponent e.")
    w("// kSinSector128, kCosSector128: 256 rows {deriv_lo, value_hi, value_lo, deriv_hi} (float bit patterns) for")
    w("//   k pi/128: A = sin (cos) of the angle, B = cos (-sin); value_hi = A rounded to float, value_lo = the rest")
    w("//   rounded; deriv_hi = 2^j with the sign of B and |B| / 2^j in [1/sqrt 2, sqrt 2) (0 where B = 0),")
    w("//   deriv_lo = B - deriv_hi rounded.")
    w("// kInvPiRowsF: 256 rows of three 32-bit words, most significant first: floor(2^(e - 55) / pi) mod 2^96.")
    w("#ifndef WYQ_VECMATH_TRIG_TRIG_TABLES_H")
    w("#define WYQ_VECMATH_TRIG_TRIG_TABLES_H")
    w("")
    w("#include <stdint.h>")
    w("")
    T = four_over_pi_slices()
    w("alignas(64) static const uint64_t kPio2Slices[52] = {")
    for i in range(0, 52, 4):
        w("    " + ", ".join(hexd(t) for t in T[i:i + 4]) + ",")
    w("};")
    w("")
    for name, n, order in (("kSinCos32", 32, "dssw"), ("kSinCos64", 64, "dssw"), ("kSector256", 256, "dwss")):
        w("alignas(64) static const uint64_t %s[%d][4] = {" % (name, 2 * n))
        for j in range(2 * n):
            D, shi, slo, W = sector_entry(j, n, cut_low=(n == 256))
            vals = (D, shi, slo, W) if order == "dssw" else (D, W, shi, slo)
            w("    {" + ", ".join(hexd(v) for v in vals) + "},")
        w("};")
        w("")
    for name, cosine in (("kSinSector128", False), ("kCosSector128", True)):
        w("alignas(64) static const uint32_t %s[256][4] = {" % name)
        for k in range(256):
            w("    {" + ", ".join("0x%08XU" % bits_of_f(v) for v in float_sector_entry(k, cosine)) + "},")
        w("};")
        w("")
    w("alignas(64) static const uint32_t kInvPiRowsF[256][3] = {")
    for r in inv_pi_rows_float():
        w("    {0x%08XU, 0x%08XU, 0x%08XU}," % r)
    w("};")
    w("")
    w("alignas(64) static const uint64_t kInvTwoPiRows[2048][3] = {")
    for r in inv_two_pi_rows():
        w("    {0x%016XULL, 0x%016XULL, 0x%016XULL}," % r)
    w("};")
    w("")
    w("#endif")
    path = os.path.join(root, "vecmath", "trig", "trig_tables.h")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
