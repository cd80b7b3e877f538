// Argument reductions of the double trigonometric kernels.
//
// reducePio2d (scalar): x = N pi/2 + hi + lo for a finite |x| >= 12800, returning N mod 4. Below 2^30 a
// Cody-Waite subtraction of n pi/4 (n the even octant count next to |x| 4/pi) with pi/4 in four parts
// (below 2^23, n < 2^24) or five (n < 2^31), every product with the leading parts exact. From 2^30 on the
// product of |x| with a 225-bit window of 4/pi taken from slices of 25 bits, in double-double: |x| is
// scaled by 2^-200 and split into 26 and 27 bits so that each product with a slice is exact; the slices
// above the window only add whole turns. Remainders keep about 2^-76 relative precision or better, also
// for arguments as close to a multiple of pi/2 as doubles get.
//
// reducePio256d (vector): x = k pi/256 + R + R_lo (mod 2 pi), k in 0..511, for any finite x, from the
// integer product of the 53-bit significand with 192 bits of 1/(2 pi) chosen by the exponent (rows of
// kInvTwoPiRows), of which bits 64 to 191 are formed. With the sign word s = the sign bit of x the
// reduction is that of the signed x, with s = 0 that of |x|.
//
// Both need every operation rounded separately (no contraction), which the build's flags guarantee.
#ifndef WYQ_VECMATH_TRIG_REDUCE_H
#define WYQ_VECMATH_TRIG_REDUCE_H

#include <stdint.h>

#include <type_traits>

#include "simd/mul_high32.h"
#include "simd/simd.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {

// Entries 0 to N - 1 of each lane's row of a table of N-double rows starting at table + at[j] (64-bit
// lanes): f[m] holds entry m. Whole-row loads of a register's width and transposes (see gatherRowBlock) in
// place of N gathers (the gather instruction is slow on some processors, and the 16-byte builds gather
// lane by lane anyway); the last block overlaps the one before it rather than read past the row.
template <int N, class V>
inline void rowEntries(const double* table, simd::Vec<int64_t, sizeof(V)> at, V (&f)[N]) {
  constexpr int kN = simd::Lanes<V>::kN;
  static_assert(N >= kN, "rows of at least a register");
  for (int b = 0; b < N; b += kN) {
    const int from = b + kN <= N ? b : N - kN;
    V part[kN];
    simd::gatherRowBlock(table + from, at, part);
    for (int i = 0; i < kN; ++i) f[from + i] = part[i];
  }
}
// fast() in the lanes outside big and large() in those of big, where a vector of big lanes only never
// computes fast() and one without any never computes large().
template <class V, class M, class Fast, class Large>
inline V fastOrLarge(M big, Fast fast, Large large) {
  const uint32_t m = simd::signBits(big);
  if (m == simd::allLanes(simd::Lanes<V>::kN)) return large();
  const V y = fast();
  return m ? simd::select(big, large(), y) : y;
}

// The four doubles of the rows row[j] of a table of four-double rows.
template <class V>
inline void rowsOf4(const uint64_t (*table)[4], simd::Vec<uint64_t, sizeof(V)> row, V (&f)[4]) {
  using L = simd::Vec<int64_t, sizeof(V)>;
  rowEntries<4>(reinterpret_cast<const double*>(table), reinterpret_cast<L>(row << 2), f);
}

// a - n pi/4 as hi + lo for even n = nd: pi/4 in four parts (n < 2^24) or five (n < 2^31), every
// product with the leading parts exact. T is double or a vector of doubles.
template <class T>
inline void codyWaite4(T a, T nd, T& hi, T& lo) {
  constexpr double A0 = 0x1.921fb54p-1, A1 = 0x1.10b4612p-31, A2 = (-0x1.676733c000000p-61),
                   A3 = 0x1.1701b839a2520p-89;
  const T a1 = a - A0 * nd;
  const T b = a1 - A1 * nd;
  T err = (a1 - b) - A1 * nd;
  const T c = b - A2 * nd;
  err = err + ((b - c) - A2 * nd);
  err = err - nd * A3;
  hi = c, lo = err;
}
template <class T>
inline void codyWaite5(T a, T nd, T& hi, T& lo) {
  constexpr double B0 = 0x1.921fa00000000p-1, B1 = 0x1.5444300000000p-21, B2 = (-0x1.73dca00000000p-44),
                   B3 = (-0x1.3b39a00000000p-64), B4 = 0x1.45c06e0e68948p-87;
  const T a1 = a - B0 * nd;
  const T b = a1 - B1 * nd;
  const T eb = (a1 - b) - B1 * nd;
  const T c = b - B2 * nd;
  const T ec = (b - c) - B2 * nd;
  const T s = eb + ec;
  const T d = c + s;
  T ed = (c - d) + s;
  const T f = d - B3 * nd;
  ed = ed + ((d - f) - B3 * nd);
  ed = ed - nd * B4;
  hi = f, lo = ed;
}

inline int32_t reducePio2d(double x, double out[2]) {
  using simd::bitsOf;
  using simd::doubleOf;
  const uint64_t bx = bitsOf(x);
  const uint32_t neg = static_cast<uint32_t>(bx >> 63);
  const double sigma = neg ? -1.0 : 1.0;
  const int32_t sInt = 1 - 2 * static_cast<int32_t>(neg);
  const double a = __builtin_fabs(x);
  const int e = static_cast<int>((bx >> 52) & 0x7FF);
  if (e < 1053) {
    const double y = a * 0x1.45f306dc9c883p+0;  // 4/pi
    const uint64_t by = bitsOf(y);
    const uint32_t ey = static_cast<uint32_t>((by >> 52) & 0x7FF);
    // The implicit one and the top 31 fraction bits; the shift leaves floor(y) for 1 <= y < 2^31.
    const uint32_t word = 0x80000000u | static_cast<uint32_t>((by >> 21) & 0x7FFFFFFFu);
    const uint32_t j = word >> ((30u - ey) & 31u);
    const uint32_t n = j + (j & 1u);
    const double nd = static_cast<double>(n);
    double hi, lo;
    if (e < 1046) codyWaite4(a, nd, hi, lo);
    else codyWaite5(a, nd, hi, lo);
    const double h = hi * sigma, l = sigma * lo;
    out[0] = h + l;
    out[1] = l + (h - out[0]);
    return (sInt * static_cast<int32_t>((j + 1u) >> 1)) & 3;
  }

  const double* T = reinterpret_cast<const double*>(kPio2Slices);
  const double X = doubleOf((bx & 0x000FFFFFFFFFFFFFu) | (static_cast<uint64_t>(e - 200) << 52));
  const double Xh = doubleOf(bitsOf(X) & ~uint64_t{0x7FFFFFF});
  const double Xl = X - Xh;
  const int32_t d = e - 1052;
  const int32_t B = (d * 83886) >> 21;  // floor((d - 1) / 25)
  const int32_t r = d - 25 * B;
  const int32_t sh = 38 - r;
  const double* t = T + B;
  const double p0 = t[0] * Xl;
  const double p1h = Xh * t[1], p1l = t[1] * Xl;
  const double p2h = Xh * t[2], p2l = t[2] * Xl;
  const double p3h = Xh * t[3], p3l = t[3] * Xl;
  const double p4h = Xh * t[4], p4l = t[4] * Xl;
  const double p5h = Xh * t[5], p5l = t[5] * Xl;
  const double p6h = Xh * t[6], p6l = t[6] * Xl;
  const double p7h = Xh * t[7], p7l = Xl * t[7];
  const double p8h = Xh * t[8];
  const double z1 = p0 + p1h;
  const double f1 = (p0 - z1) + p1h;
  const double M = doubleOf(bitsOf(z1 + f1) & (~uint64_t{0} << sh));  // whole turns
  const double z2 = z1 - M;
  const double z3 = z2 + p1l;
  const double f2 = (z2 - z3) + p1l;
  const double acc1 = f1 + f2;
  const double z4 = z3 + p2h;
  const double f3 = (z3 - z4) + p2h;
  const double acc2 = f3 + acc1;
  // The integer part of W, truncated toward zero, and its low bits. W is the octant count less whole
  // turns, anywhere from 0 up: below 1 both are 0, and the low bits are taken from the significand with
  // its implicit one (the pattern's exponent bits would stand in for it below 4).
  const double W = ((z4 + acc2) + p2l) + p3h;
  const uint64_t bw = bitsOf(W);
  const uint32_t cnt = 1075u - static_cast<uint32_t>((bw >> 52) & 0x7FF);
  uint32_t I = 0;
  double Wt = 0.0;
  if (cnt <= 52) {
    I = static_cast<uint32_t>((((bw & 0x000FFFFFFFFFFFFFu) | 0x0010000000000000u) >> cnt) & 0xFFFFFFFFu);
    Wt = doubleOf((bw >> cnt) << cnt);
  }
  const double z5 = z4 - Wt;
  const double z6 = z5 + acc2;
  const double f4 = (z5 - z6) + acc2;
  const double z7 = z6 + ((I & 1u) ? -1.0 : 0.0);  // measured from the even octant above
  const double z8 = z7 + p2l;
  const double f5 = (z7 - z8) + p2l;
  const double z9 = z8 + p3h;
  const double acc3 = f5 + f4;
  const double f6 = (z8 - z9) + p3h;
  const double z10 = z9 + p3l;
  const double acc4 = f6 + acc3;
  const double f7 = (z9 - z10) + p3l;
  const double acc5 = f7 + acc4;
  const double z11 = z10 + p4h;
  const double f8 = (z10 - z11) + p4h;
  const double z12 = z11 + p4l;
  const double acc6 = acc5 + f8;
  const double f9 = (z11 - z12) + p4l;
  const double acc7 = f9 + acc6;
  const double z13 = z12 + p5h;
  const double f10 = (z12 - z13) + p5h;
  const double acc8 = acc7 + f10;
  const double g1 = p5l + p6h;
  const double z14 = z13 + g1;
  const double f11 = (z13 - z14) + g1;
  const double acc9 = f11 + acc8;
  const double g2 = p6l + p7h;
  const double g3 = p7l + p8h;
  const double z15 = z14 + g2;
  const double f12 = (z14 - z15) + g2;
  const double z16 = z15 + g3;
  const double acc10 = acc9 + f12;
  // The fraction (octants) rounded to about 26 bits, its rest, and the product with pi/4 in two parts.
  constexpr double PH = 0x1.921fb40000000p-1, PL = 0x1.4442d18469899p-25;
  const double R = z16 * 100663296.0;
  const double Hh = (z16 + R) - R;
  const double L = ((z15 - Hh) + g3) + acc10;
  const double Plo = L * PH + (L + Hh) * PL;
  const double Phi = PH * Hh;
  const double Res = Phi + Plo;
  const double lo = (Phi - Res) + Plo;
  out[0] = Res * sigma;
  out[1] = lo * sigma;
  return (sInt * static_cast<int32_t>((I + 1u) >> 1)) & 3;
}

// The vector reduction into sectors of pi/256; the result of one lane.
template <class V>
struct Sectors {
  simd::Vec<uint64_t, sizeof(V)> k;  // 0..511
  V R, Rlo;
};

template <class V>
inline Sectors<V> reducePio256d(V x, simd::Vec<uint64_t, sizeof(V)> s) {
  using Q = simd::Vec<uint64_t, sizeof(V)>;
  constexpr uint64_t kLimb = 0xFFFFFFFFu;
  const Q b = reinterpret_cast<Q>(simd::absBits(x));
  const Q e = (b >> 52) & 0x7FFu;
  const Q m = (b & 0x000FFFFFFFFFFFFFu) + 0x0010000000000000u;
  const Q mh = m >> 32, ml = m & kLimb;
  // Row e: three words, most significant first, as six 32-bit limbs w0..w5.
  using L = simd::Vec<int64_t, sizeof(V)>;
  const L idx = reinterpret_cast<L>(e * 3u);
  const double* rows = reinterpret_cast<const double*>(kInvTwoPiRows);
  // The words by two row-pair loads per lane (words 0 and 1, words 1 and 2) in place of three gathers,
  // which cost several times as much on some processors; neither reads past the lane's row.
  V p01[2], p12[2];
  simd::gatherRowPair(rows, idx, p01);
  simd::gatherRowPair(rows + 1, idx, p12);
  const Q W0 = reinterpret_cast<Q>(p01[0]), W1 = reinterpret_cast<Q>(p01[1]), W2 = reinterpret_cast<Q>(p12[1]);
  const Q w0 = W0 >> 32, w1 = W0 & kLimb, w2 = W1 >> 32, w3 = W1 & kLimb, w4 = W2 >> 32, w5 = W2 & kLimb;
  auto mul = [](Q a, Q b) { return simd::mulLimbs(a, b); };
  const Q S0 = (mul(mh, w5) >> 32) + (mul(ml, w4) >> 32) + mul(mh, w4) + (mul(ml, w3) & kLimb);
  const Q S1 = (S0 >> 32) + (mul(ml, w2) & kLimb) + mul(mh, w3) + (mul(ml, w3) >> 32);
  const Q S2 = (S1 >> 32) + (mul(ml, w1) & kLimb) + mul(mh, w2) + (mul(ml, w2) >> 32);
  const Q S3 = (S2 >> 32) + (mul(ml, w0) & kLimb) + mul(mh, w1) + (mul(ml, w1) >> 32);
  const Q TOP = (S3 << 32) + (S2 & kLimb);
  const Q MID = (S1 << 32) + (S0 & kLimb);
  // Sector: the top 52 fraction bits as 1 + f (signed by s), rounded to a multiple of 2^-9.
  const V fhi = reinterpret_cast<V>((TOP >> 12) | (0x3FF0000000000000u ^ s));
  const V K = fhi + 13194139533312.0;
  Sectors<V> out;
  out.k = reinterpret_cast<Q>(K) & 0x1FFu;
  const V Rf = fhi - (K - 13194139533312.0);
  const V eMid = reinterpret_cast<V>(0x3CB0000000000000u ^ s);
  const V eLo = reinterpret_cast<V>(0x3970000000000000u ^ s);
  const V fmid = reinterpret_cast<V>((((TOP & 0xFFFu) << 40) | (MID >> 24)) | reinterpret_cast<Q>(eMid)) - eMid;
  const V flo = reinterpret_cast<V>(((MID & 0xFFFFFFu) << 28) | reinterpret_cast<Q>(eLo)) - eLo;
  const V thi = Rf + fmid;
  V tlo = fmid + (Rf - thi);
  tlo = flo + tlo;
  // Times 2 pi: t_hi split into 26 and 27 bits against 2 pi in a 26-bit head and its rest.
  constexpr double kTwoPi = 0x1.921fb54442d18p+2, kTwoPiHi = 0x1.921fb54p+2, kTwoPiLo = 0x1.10b4611a62633p-28;
  const V h = reinterpret_cast<V>(reinterpret_cast<Q>(thi) & 0xFFFFFFFFF8000000u);
  const V l = thi - h;
  const V p = h * kTwoPiHi;
  const V u = (l * kTwoPiHi + h * kTwoPiLo) + (tlo * kTwoPi + l * kTwoPiLo);
  out.R = u + p;
  out.Rlo = u + (p - out.R);
  return out;
}

// The vector reduction of floats into sectors of pi/128: x = k pi/128 + r_hi + r_lo (mod 2 pi), k in
// 0..255, for any finite x, from the exact product of the 24-bit significand with 96 bits of 1/pi chosen
// by the exponent (rows of kInvPiRowsF), in 16-bit digits so that every partial product fits 32 bits.
// The remainder is good to about 2^-42 absolutely; with s the sign bit of x the reduction is that of the
// signed x, with s = 0 that of |x|.
template <class V>
struct SectorsF {
  simd::Vec<uint32_t, sizeof(V)> k;  // 0..255
  V hi, lo;
};

// The sector k and the remainder hi + lo of x (a register of V or a pack of them, TU its unsigned lanes)
// from H:L, the top 64 bits of the product of its significand with its row of 1/pi, and s, its sign bit
// or 0 (the tail of reducePio128f below and of the float kernels' whole-row reduction).
template <class V, class T, class TU>
WYQ_SIMD_INLINE void sectorOfProductF(T x, TU s, TU H, TU L, TU& k, T& hi, T& lo) {
  using simd::as;
  using U = simd::Vec<uint32_t, sizeof(V)>;
  const T F1 = as<V>((H >> 9) | (0x3F800000u ^ s));
  const T Kf = F1 + 49152.0f;
  k = as<U>(Kf) & 0xFFu;
  const T R1 = F1 - (Kf - 49152.0f);
  const T eMid = as<V>(0x34000000u ^ s), eLo = as<V>(0x28800000u ^ s);
  const T F2 = as<V>((((H & 0x1FFu) << 14) | (L >> 18)) | as<U>(eMid)) - eMid;
  const T F3 = as<V>(((L & 0x3FFFFu) << 5) | as<U>(eLo)) - eLo;
  const T thi = R1 + F2;
  T tlo = F2 + (R1 - thi);
  tlo = F3 + tlo;
  const T h = as<V>(as<U>(thi) & 0xFFFFF000u);
  const T l = thi - h;
  const T p = h * 6.283203125f;
  const T u = (l * 6.283203125f + h * -0x1.2aeef4p-16f) + (tlo * 0x1.921fb6p+2f + l * -0x1.2aeef4p-16f);
  const T rh = u + p;
  const T rl = u + (p - rh);
  const auto tiny = simd::absBits(x) <= 0x1p-20f;
  hi = simd::select(tiny, x, rh);
  lo = simd::select(tiny, T{}, rl);
}

template <class V>
inline SectorsF<V> reducePio128f(V x, simd::Vec<uint32_t, sizeof(V)> s) {
  using U = simd::Vec<uint32_t, sizeof(V)>;
  using I = simd::Vec<int32_t, sizeof(V)>;
  using simd::gather;
  const U b = reinterpret_cast<U>(x);
  const U e = (b >> 23) & 0xFFu;
  const U m = (b & 0x7FFFFFu) + 0x800000u;
  const float* rows = reinterpret_cast<const float*>(kInvPiRowsF);
  const I idx = reinterpret_cast<I>(e * 3u);
  const U w0 = reinterpret_cast<U>(gather(rows, idx)), w1 = reinterpret_cast<U>(gather(rows, idx + 1)),
          w2 = reinterpret_cast<U>(gather(rows, idx + 2));
  const U d5 = w0 >> 16, d4 = w0 & 0xFFFFu, d3 = w1 >> 16, d2 = w1 & 0xFFFFu, d1 = w2 >> 16, d0 = w2 & 0xFFFFu;
  const U m1 = m >> 16, m0 = m & 0xFFFFu;
  const U S0 = ((m1 * d0) >> 16) + ((m0 * d1) >> 16) + m1 * d1 + ((m0 * d2) & 0xFFFFu);
  const U S1 = (S0 >> 16) + ((m0 * d3) & 0xFFFFu) + m1 * d2 + ((m0 * d2) >> 16);
  const U S2 = (S1 >> 16) + ((m0 * d4) & 0xFFFFu) + m1 * d3 + ((m0 * d3) >> 16);
  const U S3 = (S2 >> 16) + ((m0 * d5) & 0xFFFFu) + m1 * d4 + ((m0 * d4) >> 16);
  const U H = (S3 << 16) + (S2 & 0xFFFFu);
  const U L = (S1 << 16) + (S0 & 0xFFFFu);
  SectorsF<V> out;
  sectorOfProductF<V>(x, s, H, L, out.k, out.hi, out.lo);
  return out;
}

}  // namespace vm
WYQ_NS_END

#endif
