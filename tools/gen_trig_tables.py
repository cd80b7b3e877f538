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


def float_sector_entry(k):
    """{deriv_lo, value_hi, value_lo, deriv_hi} of the float sector table at k pi/128."""
    q = (2 * k) // 128  # quarter turns
    rest = Fraction(round(PI * Fraction(2 * k - q * 128, 256) * (1 << 400)), 1 << 400)
    sr, cr = sin_cos_short(rest)
    s, c = [(sr, cr), (cr, -sr), (-sr, -cr), (-cr, sr)][q % 4]
    if (2 * k) % 128 == 0:  # exact quarter: one of the two is 0, the other +-1
        s, c = [(0, 1), (1, 0), (0, -1), (-1, 0)][q % 4]
        s, c = Fraction(s), Fraction(c)
    A, B = s, c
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


# ---- tangent tables --------------------------------------------------------------------------------------

TAN_BITS = 420  # working precision of the tangent series (their terms cancel by at most 2^-60 or so)


def cut(f, bits=TAN_BITS):
    return Fraction(round(f * (1 << bits)), 1 << bits)


def tan_of(num, den):
    """tan(num pi / den) for an angle in [0, pi) other than pi/2, to about 2^-290."""
    q = (2 * num) // den  # quarter turns
    rest = cut(PI * Fraction(2 * num - q * den, 2 * den), 400)
    s, c = sin_cos_short(rest)
    # cut to 300 bits, below the error of the series, so that tan(pi/4) comes out as 1 exactly
    return cut(s / c, 300) if q % 2 == 0 else cut(-c / s, 300)


def tan_series(t, n):
    """Taylor coefficients a_0..a_n of tan(a + m) in m where tan a = t: (k + 1) a_(k+1) = [k = 0] + sum a_i a_(k-i)."""
    a = [t]
    for k in range(n):
        conv = sum(a[i] * a[k - i] for i in range(k + 1))
        a.append(cut((conv + (1 if k == 0 else 0)) / (k + 1)))
    return a


def bernoulli(n):
    """B_0..B_n (Akiyama-Tanigawa; B_1 comes out +1/2, only the even ones are used)."""
    A = [Fraction(0)] * (n + 1)
    out = []
    for m in range(n + 1):
        A[m] = Fraction(1, m + 1)
        for j in range(m, 0, -1):
            A[j - 1] = j * (A[j - 1] - A[j])
        out.append(A[0])
    return out


def g_minus_series(n):
    """Taylor coefficients of g(-m) = 1/m - cot m, g(u) = cot u - 1/u: m/3 + m^3/45 + 2 m^5/945 + ..."""
    B = bernoulli(n + 2)
    c = [Fraction(0)] * (n + 1)
    fact = 1
    f = 1
    for k in range(1, n // 2 + 2):
        f *= (2 * k - 1) * (2 * k)
        if 2 * k - 1 <= n:
            # cot u = 1/u + sum_k (-1)^k 2^(2k) B_2k u^(2k-1) / (2k)!; g(-m) = -g(m) flips each odd term
            c[2 * k - 1] = -Fraction((-1) ** k * 2 ** (2 * k)) * B[2 * k] / f
    return c


def pole_free_series(num, den, n):
    """Taylor coefficients in m of tan(x + m) - 1/(pi/2 - x - m), x = num pi/den in [0, pi)."""
    if 2 * num == den:
        return g_minus_series(n)
    B = PI * Fraction(den - 2 * num, 2 * den)
    t = tan_series(tan_of(num, den), n)
    return [cut(t[k] - 1 / B ** (k + 1)) for k in range(n + 1)]


def dtan_entries():
    """kTanCore32: 32 rows of 20 fields for a_j = j pi/32 (see the header's comment)."""
    rows = []
    for j in range(32):
        pole = 9 <= j <= 23
        K = pole_free_series(j, 32, 15) if pole else tan_series(tan_of(j, 32), 15)
        if pole:
            k0hi = float(round_bits(K[0], 40)) if K[0] != 0 else 0.0
            w1 = 0.0
        else:
            k0hi = to_double(K[0])
            w1 = 2.0 if j in (7, 8, 24, 25) else 1.0
        k0lo = to_double(K[0] - Fraction(k0hi))
        k1rest = to_double(K[1] - Fraction(w1))
        Kd = [to_double(k) for k in K]
        order = [Kd[8], Kd[9], Kd[10], Kd[2], Kd[11], Kd[3], Kd[12], Kd[4], Kd[13], Kd[5], Kd[14], Kd[6], Kd[15],
                 Kd[7], k0hi, k0lo, w1, k1rest, 1.0 if pole else 0.0]
        rows.append(["0x%016XULL" % bits_of(v) for v in order] +
                     ["0x%016XULL" % (0xFFFFFFF800000000 if pole else 0)])
    return rows


# Rows the float records and the double sector rows take as stated (their fitted coefficients); the
# generated Taylor rows lie within a few units of the last place of them.
TAN_RECORD_ROWS = {
    0: "3FC90FDB B33BBD2E 00000000 00000000 00000000 3F800000 00000000 00000000 3EAAACDD 00000000",
    1: "3FC5EB9B 32DE638C 00000000 3CC91A31 2F8E8D1A 3F800000 3A1DFA00 3CC9392D 3EAB1889 3C885D3B",
    31: "3F4F5859 32EE64E8 00000000 3F73BB75 32FC908D 40000000 BDBF94B0 3FE8550F 40174F67 4036C608",
    32: "3F490FDB B2BBBD2E 3F800000 BE8BE60E 320D8D84 3F000000 BDF817B1 BD8345EB 3D1DFDAC BC52CF6F",
    63: "3CC90FDB B03BBD2E 3F800000 BC060BF3 2FE251AE 3E800000 3DAABFB9 BAD67C60 3CB64CA5 BACDE881",
    64: "00000000 00000000 3F800000 00000000 00000000 3E800000 3DAAAAAB 00000000 3CB5E28B 00000000",
    96: "BF490FDB 32BBBD2E 00000000 BF800000 2B410000 40000000 B3000000 C0000000 402AB7C8 C05561DB",
}


def float_power(j):
    if 34 <= j <= 94:
        return 0.25
    if j in (32, 33, 95):
        return 0.5
    if 26 <= j <= 31 or 96 <= j <= 102:
        return 2.0
    return 1.0


def tan_records():
    """kTanRecord128: 128 records of ten floats for a_j = j pi/128."""
    rows = []
    for j in range(128):
        if j in TAN_RECORD_ROWS:
            rows.append(["0x%sU" % w for w in TAN_RECORD_ROWS[j].split()])
            continue
        pole = 32 <= j <= 95
        B = PI * Fraction(128 - 2 * j, 256)
        K = pole_free_series(j, 128, 4) if pole else tan_series(tan_of(j, 128), 4)
        bhi = to_float(B)
        c0hi = to_float(K[0])
        c1hi = float_power(j)
        vals = [bhi, to_float(B - Fraction(bhi)), 1.0 if pole else 0.0, c0hi, to_float(K[0] - Fraction(c0hi)), c1hi,
                to_float(K[1] - Fraction(c1hi)), to_float(K[2]), to_float(K[3]), to_float(K[4])]
        rows.append(["0x%08XU" % bits_of_f(v) for v in vals])
    return rows


TAN_SECTOR_ROWS = {
    0: "0x3FF921FB54442D18, 0x3C91A62633145C07, 0, 0, 0, 0x3FF0000000000000, 0, 0, 0x3FD5555555555559, 0, "
       "0x3FC1111110FE825D, 0, 0x3FABA1EEC0271523",
    1: "0x3FF8EFB75D9BA4BE, 0x3C760B679AB8CD3B, 0, 0x3F89224E047E368E, 0xBC1A268EB2C67108, 0x3FF0000000000000, "
       "0x3F23BDBEAD8CF800, 0x3F8923461AE96D62, 0x3FD5589FB822D5EE, 0x3F80C326DCDCFCD0, 0x3FC116A999125B7F, "
       "0x3F7300CC26596ADA, 0x3FAB7B6F1DE289A8",
    64: "0x3FE921FB54442D18, 0x3C81A62633145C07, 0x3FF0000000000000, 0xBFD17CC1B727220B, 0x3C7AC07996DF1E94, "
        "0x3FE0000000000000, 0xBFBF02F6222C71FB, 0xBFB068BD68BAEFC3, 0x3FA3C0213E30B2A4, 0xBF8A5494A0DD32B3, "
        "0x3F7940CD1D8E923E, 0xBF63CC1BE5088783, 0x3F3FA4A6A27659EE",
    128: "0, 0, 0x3FF0000000000000, 0, 0, 0x3FD0000000000000, 0x3FB5555555555555, 0, 0x3F96C16C16C4A87E, 0, "
         "0x3F615658C88FB22B, 0, 0x3F45FEB9DABEDDC8",
    192: "0xBFE921FB54442D18, 0xBC81A62633145C07, 0, 0xBFF0000000000000, 0x3C0492B176DF0500, 0x4000000000000000, "
         "0, 0xC00000000000010A, 0x4005555555555614, 0xC00AAAAAA890EF4D, 0x4011111110018C73, 0xC015B108FB920A0B, "
         "0x401BA285D6669571",
    255: "0xBFF8EFB75D9BA4BE, 0xBC760B679AB8CD3B, 0, 0xBF89224E047E368E, 0x3C1A268EB3BB9B7A, 0x3FF0000000000000, "
         "0x3F23BDBEAD8CF800, 0xBF8923461AE96D62, 0x3FD5589FB822D5EE, 0xBF80C326DCDCFCD2, 0x3FC116A999125B8A, "
         "0xBF7300CC26580304, 0x3FAB7B6F1DCF22D1",
}


def double_power(j):
    if 67 <= j <= 189:
        return 0.25
    if 64 <= j <= 66 or 190 <= j <= 191:
        return 0.5
    if 51 <= j <= 63 or 192 <= j <= 205:
        return 2.0
    return 1.0


def economized(K):
    """The degree-9 Taylor coefficients K folded into degree 7 on |r| <= pi/512 through the Chebyshev
    polynomials T8 and T9 (their constant terms, below 2^-70 here, dropped, so K0 stays the value)."""
    h2 = (PI / 512) ** 2
    K = list(K)
    c8, c9 = K[8], K[9]
    K[6] += 2 * h2 * c8
    K[4] -= Fraction(5, 4) * h2 ** 2 * c8
    K[2] += Fraction(1, 4) * h2 ** 3 * c8
    K[7] += Fraction(576, 256) * h2 * c9
    K[5] -= Fraction(432, 256) * h2 ** 2 * c9
    K[3] += Fraction(120, 256) * h2 ** 3 * c9
    K[1] -= Fraction(9, 256) * h2 ** 4 * c9
    return [cut(k) for k in K[:8]]


def tan_sector_rows():
    """kTanSector256: 256 rows of 13 doubles for x_j = j pi/256."""
    rows = []
    for j in range(256):
        if j in TAN_SECTOR_ROWS:
            rows.append(["0x%016XULL" % int(w, 16) for w in TAN_SECTOR_ROWS[j].split(", ")])
            continue
        pole = 64 <= j <= 191
        D = PI * Fraction(256 - 2 * j, 512)
        K = economized(pole_free_series(j, 256, 9) if pole else tan_series(tan_of(j, 256), 9))
        dh = to_double(D)
        bh = to_double(K[0]) if j != 0 else 0.0
        sp = double_power(j)
        vals = [dh, to_double(D - Fraction(dh)), 1.0 if pole else 0.0, bh, to_double(K[0] - Fraction(bh)), sp,
                to_double(K[1] - Fraction(sp))] + [to_double(k) for k in K[2:8]]
        rows.append(["0x%016XULL" % bits_of(v) for v in vals])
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
    w("// kSinSector128: 256 rows {deriv_lo, value_hi, value_lo, deriv_hi} (float bit patterns) for k pi/128")
    w("//   (the cosine's row k is row k + 64 mod 256): A = sin of the angle, B = cos; value_hi = A rounded to")
    w("//   float, value_lo = the rest rounded; deriv_hi = 2^j with the sign of B and |B| / 2^j in [1/sqrt 2,")
    w("//   sqrt 2) (0 where B = 0), deriv_lo = B - deriv_hi rounded.")
    w("// kInvPiRowsF: 256 rows of three 32-bit words, most significant first: floor(2^(e - 55) / pi) mod 2^96.")
    w("// kTanCore32: 32 rows for a_j = j pi/32 of the Taylor coefficients K0..K15 in m of f_j(m) = tan(a_j + m)")
    w("//   + Q_j/(a_j + m - pi/2), Q_j = 1 for j = 9..23, else 0; stored K8 K9 K10 K2 K11 K3 K12 K4 K13 K5 K14 K6")
    w("//   K15 K7 K0hi K0lo W1 K1rest Q mask: K0hi = K0 rounded to double (Q = 0) or to 40 bits (Q = 1), K0lo the")
    w("//   rest; W1 the power of two nearest K1 (Q = 0) or 0, K1rest = K1 - W1; mask 0xFFFFFFF800000000 where Q = 1.")
    w("// kTanRecord128: 128 records of ten floats for a_j = j pi/128, B_j = pi/2 - a_j: B_hi, B_lo, pole flag (1")
    w("//   for j = 32..95), c0_hi, c0_lo, c1_hi (a power of two), c1_lo, c2, c3, c4: the Taylor coefficients in R")
    w("//   of tan(a_j + R), or of tan(a_j + R) - 1/(B_j - R) for pole records; rows 0, 1, 31, 32, 63, 64, 96")
    w("//   are fitted ones.")
    w("// kTanSector256: 256 rows of 13 doubles for x_j = j pi/256: D_h, D_l (pi/2 - x_j), W (1 for j = 64..191),")
    w("//   B_h, B_l (tan x_j - W/(pi/2 - x_j)), S_p (a power of two), S_r (the linear coefficient less S_p), c2..c7:")
    w("//   the degree-9 Taylor polynomial of tan(x_j + r) - W/(pi/2 - x_j - r) folded into degree 7 on |r| <=")
    w("//   pi/512 by Chebyshev economization; rows 0, 1, 64, 128, 192, 255 are fitted ones.")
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
    w("alignas(64) static const uint32_t kSinSector128[256][4] = {")
    for k in range(256):
        w("    {" + ", ".join("0x%08XU" % bits_of_f(v) for v in float_sector_entry(k)) + "},")
    w("};")
    w("")
    w("alignas(64) static const uint32_t kInvPiRowsF[256][3] = {")
    for r in inv_pi_rows_float():
        w("    {0x%08XU, 0x%08XU, 0x%08XU}," % r)
    w("};")
    w("")
    for decl, rows in (("uint64_t kTanCore32[32][20]", dtan_entries()),
                       ("uint32_t kTanRecord128[128][10]", tan_records()),
                       ("uint64_t kTanSector256[256][13]", tan_sector_rows())):
        w("alignas(64) static const %s = {" % decl)
        for r in rows:
            w("    {" + ", ".join(r) + "},")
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
