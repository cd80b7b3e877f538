// Fixed-length DFTs of the lengths 3 to 15 that are not powers of two, and the sixteen-slot tables through
// which the DFT entries reach every length up to 16 (the power-of-two slots hold the FFT's short kernels).
//
// Kinds: c interleaved complex (src, dst), cr split complex (srcRe, srcIm, dstRe, dstIm), r real (src, dst)
// with the spectrum in the Perm layout: odd N R0, R1, I1, ..., R_M, I_M; even N R0, R_(N/2), R1, I1, ...
// Forward X[k] = sum x[n] exp(-2 pi i nk/N), inverse with +i; neither normalises. Scaled twins take s.
//
// Every result is fixed to the bit: each product is rounded before it is added (no fused multiply-add),
// every sum has the order written below, and the constants are the stored ones of Trig. Two orders of the
// prime steps exist and the kinds differ in which they take:
//   u0-second:  G0 = ((u0 + a1) + a2) + ...,  P_m = ((k1 a1 + u0) + k2 a2) + ...
//   u0-last:    G0 = ((a1 + a2) + ...) + u0,  P_m = ((k1 a1 + k2 a2) + ...) + u0
// with u0 = x[0], a_j = x[j] + x[N-j], b_j = x[j] - x[N-j], k_j(m) = cos(2 pi jm/N), and the sine sums
// Q_m = t_1(m) b_1 +- t_2(m) b_2 +- ... (t_j(m) = sin(2 pi jm/N), a negative factor subtracting the product
// with the positive constant). Forward G[m] = P_m - i Q_m, G[N-m] = P_m + i Q_m; the inverse exchanges them.
// The complex form of -i Q_m is accumulated as (Im b s, -Re b s) sums, the form a vector kernel gives.
// Kind c takes u0 last everywhere, kinds cr and r u0 second, except that the scaled cr and r kernels of 10
// and 14 take it last in their odd group, those of 15 in their groups 1 and 2 (the real inverse of 15 in
// the real parts of its complex row only); these scaled twins differ from the unscaled ones even at s = 1.
//
// Scaling: kind c multiplies the finished outputs (the float kernels of 6, 10 and 14 the results of their
// odd-length groups before the 2-point combination); kinds cr and r multiply the values entering the first
// stage of rotations (u0, a_j, b_j of each group; in the real inverses the doubled spectrum values).
//
// Every kernel reads all its inputs into locals before it writes, so dst may be src (kind cr: dstRe srcRe
// and dstIm srcIm). Nothing is checked: the DFT entries have validated pointers and length.
#ifndef WYQ_SIGNAL_TRANSFORM_DFT_SHORT_KERNELS_H
#define WYQ_SIGNAL_TRANSFORM_DFT_SHORT_KERNELS_H

#include <type_traits>

#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/fft_complex.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace dft {

using fft::Cx;
using fft::mul;
using fft::ShortC;
using fft::ShortCScale;
using fft::ShortSplit;
using fft::ShortSplitScale;

// ---- the tables -------------------------------------------------------------------------------------------

// Slot n-1 holds the kernel of length n (n = 1 .. 16). Slots 0 and 1 hold the same kernel in the forward
// and the inverse table of a kind, scaling and precision.
template <class T>
struct SmallDftTables {
  ShortC<T> tbl_cDFTfwd_small[16];
  ShortCScale<T> tbl_cDFTfwd_small_scale[16];
  ShortC<T> tbl_cDFTinv_small[16];
  ShortCScale<T> tbl_cDFTinv_small_scale[16];
  ShortSplit<T> tbl_crDFTfwd_small[16];
  ShortSplitScale<T> tbl_crDFTfwd_small_scale[16];
  ShortSplit<T> tbl_crDFTinv_small[16];
  ShortSplitScale<T> tbl_crDFTinv_small_scale[16];
  ShortC<T> tbl_rDFTfwd_small[16];
  ShortCScale<T> tbl_rDFTfwd_small_scale[16];
  ShortC<T> tbl_rDFTinv_small[16];
  ShortCScale<T> tbl_rDFTinv_small_scale[16];
};
extern const SmallDftTables<float> kSmallDft32;
extern const SmallDftTables<double> kSmallDft64;
template <class T>
inline const SmallDftTables<T>& smallDftTables() {
  if constexpr (sizeof(T) == 8) return kSmallDft64;
  else return kSmallDft32;
}

// ---- constants --------------------------------------------------------------------------------------------

// c[j] = cos(2 pi j/N), s[j] = sin(2 pi j/N), j = 1 .. (N-1)/2 (index 0 unused). Doubles of 5, 7, 11 and
// 13: the correctly rounded cosine and sine of the double angle (2 pi j)/N (2 pi the nearest double, the
// product and the quotient rounded), up to five units off the exact values; 3: exact formulas. Floats:
// the correctly rounded values of the exact formulas.
template <class T, int N>
struct Trig;
template <class T>
struct Trig<T, 3> {
  static constexpr T c[2] = {0, T(-0.5)};
  static constexpr T s[2] = {0, sizeof(T) == 8 ? T(0x1.bb67ae8584caap-1) : T(0x1.bb67aep-1f)};
};
template <class T>
struct Trig<T, 5> {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T c[3] = {0, d ? T(0x1.3c6ef372fe950p-2) : T(0x1.3c6ef4p-2f),
                             d ? T(-0x1.9e3779b97f4a7p-1) : T(-0x1.9e377ap-1f)};
  static constexpr T s[3] = {0, d ? T(0x1.e6f0e134454ffp-1) : T(0x1.e6f0e2p-1f),
                             d ? T(0x1.2cf2304755a5fp-1) : T(0x1.2cf230p-1f)};
};
template <class T>
struct Trig<T, 7> {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T c[4] = {0, d ? T(0x1.3f3a0e28bedd2p-1) : T(0x1.3f3a0ep-1f),
                             d ? T(-0x1.c7b90e3024580p-3) : T(-0x1.c7b90ep-3f),
                             d ? T(-0x1.cd4bca9cb5c70p-1) : T(-0x1.cd4bcap-1f)};
  static constexpr T s[4] = {0, d ? T(0x1.904c37505de4bp-1) : T(0x1.904c38p-1f),
                             d ? T(0x1.f329c0558e969p-1) : T(0x1.f329c0p-1f),
                             d ? T(0x1.bc4c04d71abc3p-2) : T(0x1.bc4c04p-2f)};
};
template <class T>
struct Trig<T, 11> {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T c[6] = {0,
                             d ? T(0x1.aeb8c8764f0bap-1) : T(0x1.aeb8c8p-1f),
                             d ? T(0x1.a9628d9c712b6p-2) : T(0x1.a9628ep-2f),
                             d ? T(-0x1.2375f640f44d6p-3) : T(-0x1.2375f6p-3f),
                             d ? T(-0x1.4f49e7f775886p-1) : T(-0x1.4f49e8p-1f),
                             d ? T(-0x1.eb42a9bcd5057p-1) : T(-0x1.eb42aap-1f)};
  static constexpr T s[6] = {0,
                             d ? T(0x1.14cedf8bb580bp-1) : T(0x1.14cee0p-1f),
                             d ? T(0x1.d1bb48eee2c13p-1) : T(0x1.d1bb48p-1f),
                             d ? T(0x1.fac9e043842f0p-1) : T(0x1.fac9e0p-1f),
                             d ? T(0x1.82f19bb3a28a1p-1) : T(0x1.82f19cp-1f),
                             d ? T(0x1.207e7fd768dbfp-2) : T(0x1.207e80p-2f)};
};
template <class T>
struct Trig<T, 13> {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T c[7] = {0,
                             d ? T(0x1.c55a7e00740e9p-1) : T(0x1.c55a7ep-1f),
                             d ? T(0x1.22d961ea7111ap-1) : T(0x1.22d962p-1f),
                             d ? T(0x1.edb7debaa3ed5p-4) : T(0x1.edb7dep-4f),
                             d ? T(-0x1.6b1d8b2365d9ep-2) : T(-0x1.6b1d8cp-2f),
                             d ? T(-0x1.7f3ccd0032e0dp-1) : T(-0x1.7f3ccep-1f),
                             d ? T(-0x1.f11f493053d00p-1) : T(-0x1.f11f4ap-1f)};
  static constexpr T s[7] = {0,
                             d ? T(0x1.dbe064267c47bp-2) : T(0x1.dbe064p-2f),
                             d ? T(0x1.a55e242a4c3d2p-1) : T(0x1.a55e24p-1f),
                             d ? T(0x1.fc44566966769p-1) : T(0x1.fc4456p-1f),
                             d ? T(0x1.deba72ef20147p-1) : T(0x1.deba72p-1f),
                             d ? T(0x1.5384d024c2f84p-1) : T(0x1.5384d0p-1f),
                             d ? T(0x1.ea1e54bc48dbcp-3) : T(0x1.ea1e54p-3f)};
};
// The twiddles of length 9 (cos and sin of 2 pi/9, 4 pi/9, 8 pi/9), correctly rounded.
template <class T>
struct Twiddle9 {
  static constexpr bool d = sizeof(T) == 8;
  static constexpr T c1 = d ? T(0x1.8836fa2cf5039p-1) : T(0x1.8836fap-1f);
  static constexpr T s1 = d ? T(0x1.491b7523c161dp-1) : T(0x1.491b76p-1f);
  static constexpr T c2 = d ? T(0x1.63a1a7e0b738ap-3) : T(0x1.63a1a8p-3f);
  static constexpr T s2 = d ? T(0x1.f838b8c811c17p-1) : T(0x1.f838b8p-1f);
  static constexpr T c4 = d ? T(-0x1.e11f642522d1cp-1) : T(-0x1.e11f64p-1f);
  static constexpr T s4 = d ? T(0x1.5e3a8748a0bf5p-2) : T(0x1.5e3a88p-2f);
};

// ---- the prime steps --------------------------------------------------------------------------------------

// Where u0 enters the cosine sums and G0. Mixed: u0-last in the real parts, u0-second in the imaginary ones.
enum class Ord { Second, Last, Mixed };

// Row m and pair j meet at the angle 2 pi jm/N: the constant index q = jm mod N folded to 1 .. M, and
// whether the sine enters with a minus sign (q > M).
template <int N>
struct Fold {
  static constexpr int M = (N - 1) / 2;
  static constexpr int idx(int j, int m) { return (j * m) % N <= M ? (j * m) % N : N - (j * m) % N; }
  static constexpr bool neg(int j, int m) { return (j * m) % N > M; }
};

// t[1..M] summed with u0 in order O.
template <Ord O, int M, class T>
WYQ_SIMD_INLINE T accum(T u0, const T* t) {
  T r = O == Ord::Last ? t[1] : t[1] + u0;
#pragma GCC unroll 8
  for (int j = 2; j <= M; ++j) r = r + t[j];
  return O == Ord::Last ? r + u0 : r;
}
template <Ord O, int M, class T>
WYQ_SIMD_INLINE Cx<T> accum(Cx<T> u0, const Cx<T>* t) {
  constexpr Ord ore = O == Ord::Mixed ? Ord::Last : O, oim = O == Ord::Mixed ? Ord::Second : O;
  T re[M + 1], im[M + 1];
#pragma GCC unroll 8
  for (int j = 1; j <= M; ++j) re[j] = t[j].re, im[j] = t[j].im;
  return {accum<ore, M>(u0.re, re), accum<oim, M>(u0.im, im)};
}

// -i s b as one product of the exchanged parts with (s, -s).
template <class T>
WYQ_SIMD_INLINE Cx<T> rotq(Cx<T> b, T s) {
  return {mul(b.im, s), mul(b.re, -s)};
}

// One complex value in the low two lanes of a 16-byte register (kind c): (re, im) for double, (re, im, 0, 0)
// for float. Lane for lane the same operations as Cx, so the same bits; -i s b is one product of the
// exchanged parts with (s, -s).
template <class T>
struct Cv {
  using R = simd::Vec<T, 16>;
  R v;
  WYQ_SIMD_INLINE static Cv load(const T* p) {
    if constexpr (sizeof(T) == 8) return {R{p[0], p[1]}};
    else return {R{p[0], p[1], 0, 0}};
  }
  WYQ_SIMD_INLINE void store(T* p) const { p[0] = v[0], p[1] = v[1]; }
  WYQ_SIMD_INLINE static R splat(T c) {
    if constexpr (sizeof(T) == 8) return R{c, c};
    else return R{c, c, c, c};
  }
  WYQ_SIMD_INLINE static R alt(T a, T b) {
    if constexpr (sizeof(T) == 8) return R{a, b};
    else return R{a, b, a, b};
  }
  WYQ_SIMD_INLINE static R swap(R x) {
    if constexpr (sizeof(T) == 8) return __builtin_shufflevector(x, x, 1, 0);
    else return __builtin_shufflevector(x, x, 1, 0, 3, 2);
  }
};
template <class T>
WYQ_SIMD_INLINE Cv<T> operator+(Cv<T> a, Cv<T> b) {
  return {a.v + b.v};
}
template <class T>
WYQ_SIMD_INLINE Cv<T> operator-(Cv<T> a, Cv<T> b) {
  return {a.v - b.v};
}
template <class T>
WYQ_SIMD_INLINE Cv<T> operator*(Cv<T> a, T c) {
  return {simd::unfused(a.v * Cv<T>::splat(c))};
}
template <class T>
WYQ_SIMD_INLINE Cv<T> rotq(Cv<T> b, T s) {
  return {simd::unfused(Cv<T>::swap(b.v) * Cv<T>::alt(s, -s))};
}
// -i h: the exchange of parts with a sign (exact).
template <class T>
WYQ_SIMD_INLINE Cv<T> negI(Cv<T> h) {
  return {Cv<T>::swap(h.v) * Cv<T>::alt(T(1), T(-1))};
}
template <class T>
WYQ_SIMD_INLINE Cx<T> negI(Cx<T> h) {
  return {h.im, -h.re};
}

// v s, one rounded product per component.
template <class T>
WYQ_SIMD_INLINE T scl(T v, T s) {
  return mul(v, s);
}
template <class T>
WYQ_SIMD_INLINE Cx<T> scl(Cx<T> v, T s) {
  return v * s;
}
template <class T>
WYQ_SIMD_INLINE Cv<T> scl(Cv<T> v, T s) {
  return v * s;
}

// u0, a[1..M], b[1..M] from x[0..N-1], multiplied by sc when Scale.
template <int N, bool Scale, class V, class T>
WYQ_SIMD_INLINE void pairs(const V* x, V& u0, V* a, V* b, T sc) {
  u0 = x[0];
#pragma GCC unroll 8
  for (int j = 1; j <= (N - 1) / 2; ++j) a[j] = x[j] + x[N - j], b[j] = x[j] - x[N - j];
  if constexpr (Scale) {
    u0 = scl(u0, sc);
#pragma GCC unroll 8
    for (int j = 1; j <= (N - 1) / 2; ++j) a[j] = scl(a[j], sc), b[j] = scl(b[j], sc);
  }
}

// The sums of all rows at once, row m in lane m-1 of C registers of W lanes (the lanes past M are padding):
// lane for lane the operations and order of the row sums, so the same bits in every register width.
// cosSums: the cosine sums of u0 and a[1..M] in order O; sinSums: the sine sums of b[1..M], the constants
// signed by the fold and by Sign (-1: the negated sines), a negative factor added as the product with the
// negated constant: to nearest and toward zero the subtraction of the positive product, upward and
// downward not (alike in every build, since every width runs these lanes).
template <class T, int N>
struct Across {
  static constexpr int M = (N - 1) / 2, W = simd::kFloatBytes / static_cast<int>(sizeof(T)),
                       C = (M + W - 1) / W;
  using VL = simd::Vec<T, simd::kFloatBytes>;
  struct Tab {
    T c[M + 1][C * W], s[M + 1][C * W];
  };
  static constexpr Tab make() {
    Tab t{};
    for (int j = 1; j <= M; ++j)
      for (int m = 1; m <= M; ++m) {
        const T c = Trig<T, N>::c[Fold<N>::idx(j, m)], sn = Trig<T, N>::s[Fold<N>::idx(j, m)];
        t.c[j][m - 1] = c;
        t.s[j][m - 1] = Fold<N>::neg(j, m) ? -sn : sn;
      }
    return t;
  }
  alignas(64) static constexpr Tab tab = make();
  WYQ_SIMD_INLINE static VL row(const T* p) {
    VL v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
  template <Ord O>
  WYQ_SIMD_INLINE static void cosSums(T u0, const T* a, T* P) {
#pragma GCC unroll 4
    for (int k = 0; k < C; ++k) {
      VL acc = simd::unfused(a[1] * row(tab.c[1] + k * W));
      if constexpr (O != Ord::Last) acc = acc + u0;
#pragma GCC unroll 8
      for (int j = 2; j <= M; ++j) acc = acc + simd::unfused(a[j] * row(tab.c[j] + k * W));
      if constexpr (O == Ord::Last) acc = acc + u0;
#pragma GCC unroll 16
      for (int l = 0; l < W; ++l)
        if (k * W + l < M) P[k * W + l + 1] = acc[l];
    }
  }
  template <int Sign>
  WYQ_SIMD_INLINE static void sinSums(const T* b, T* Q) {
#pragma GCC unroll 4
    for (int k = 0; k < C; ++k) {
      VL q = simd::unfused(b[1] * row(tab.s[1] + k * W));
      if constexpr (Sign < 0) q = -q;
#pragma GCC unroll 8
      for (int j = 2; j <= M; ++j) {
        VL v = simd::unfused(b[j] * row(tab.s[j] + k * W));
        if constexpr (Sign < 0) v = -v;
        q = q + v;
      }
#pragma GCC unroll 16
      for (int l = 0; l < W; ++l)
        if (k * W + l < M) Q[k * W + l + 1] = q[l];
    }
  }
};

// Kind c rows side by side: R = lanes / 2 complex rows per register of the build's width (rows past M are
// padding), lane for lane the operations of cstep's row sums. The pair values are repeated in every lane
// pair; the sine constants of a row are (s, -s) of the positive constant, the form of rotq, and a row whose
// factor the fold makes negative subtracts that product. Adding the product with the negated constant
// instead rounds the other way in the upward and downward modes; to stay on cstep's bits there, a
// register whose rows all subtract pair j subtracts it, and one that mixes the signs flips the sign bits
// of its subtracting lanes after the rounded product (mask f) and adds (two-row registers: 7 two of four
// terms, 11 five of twelve, 13 nine of fifteen; pairing rows of alike signs instead measured no faster).
template <class T, int N>
struct AcrossC {
  // Two float rows fill 16 bytes: wider float registers measured slower (the rows' extraction costs more).
  static constexpr int B = sizeof(T) == 4 ? 16 : simd::kFloatBytes;
  static constexpr int M = (N - 1) / 2, L = B / static_cast<int>(sizeof(T)), R = L / 2, C = (M + R - 1) / R;
  using VL = simd::Vec<T, B>;
  using U = typename simd::Lanes<VL>::UT;
  using VU = typename simd::Lanes<VL>::U;
  struct Tab {
    T c[M + 1][C * L], s[M + 1][C * L];
    U f[M + 1][C * L];
  };
  static constexpr Tab make() {
    Tab t{};
    for (int j = 1; j <= M; ++j)
      for (int m = 1; m <= M; ++m) {
        const T c = Trig<T, N>::c[Fold<N>::idx(j, m)], sn = Trig<T, N>::s[Fold<N>::idx(j, m)];
        const U f = Fold<N>::neg(j, m) ? simd::kSignBit<VL> : 0;
        t.c[j][2 * (m - 1)] = c, t.c[j][2 * (m - 1) + 1] = c;
        t.s[j][2 * (m - 1)] = sn, t.s[j][2 * (m - 1) + 1] = -sn;
        t.f[j][2 * (m - 1)] = f, t.f[j][2 * (m - 1) + 1] = f;
      }
    return t;
  }
  alignas(64) static constexpr Tab tab = make();
  // How register k takes pair j: 0 every row adds, 1 every row subtracts, 2 mixed (none for j = 1).
  static constexpr int signs(int j, int k) {
    int neg = 0, rows = 0;
    for (int q = 0; q < R && k * R + q < M; ++q) ++rows, neg += Fold<N>::neg(j, k * R + q + 1) ? 1 : 0;
    return neg == 0 ? 0 : neg == rows ? 1 : 2;
  }
  template <class X>
  WYQ_SIMD_INLINE static X row(const void* p) {
    X v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  }
  WYQ_SIMD_INLINE static VL row(const T* p) { return row<VL>(p); }
  // (re, im) in every lane pair; swapped: (im, re).
  template <bool Swap>
  WYQ_SIMD_INLINE static VL spread(Cv<T> x) {
    VL v;
#pragma GCC unroll 16
    for (int l = 0; l < L; ++l) v[l] = x.v[(l & 1) ^ (Swap ? 1 : 0)];
    return v;
  }
  WYQ_SIMD_INLINE static Cv<T> pick(VL w, int r) {
    if constexpr (sizeof(T) == 8) return {typename Cv<T>::R{w[2 * r], w[2 * r + 1]}};
    else return {typename Cv<T>::R{w[2 * r], w[2 * r + 1], 0, 0}};
  }
  template <bool Inv, Ord O>
  WYQ_SIMD_INLINE static void sums(Cv<T> u0, const Cv<T>* a, const Cv<T>* b, Cv<T>* G) {
    const VL u = spread<false>(u0);
    VL as[M + 1], bs[M + 1];
#pragma GCC unroll 8
    for (int j = 1; j <= M; ++j) as[j] = spread<false>(a[j]), bs[j] = spread<true>(b[j]);
#pragma GCC unroll 4
    for (int k = 0; k < C; ++k) {
      VL p = simd::unfused(as[1] * row(tab.c[1] + k * L));
      if constexpr (O != Ord::Last) p = p + u;
#pragma GCC unroll 8
      for (int j = 2; j <= M; ++j) p = p + simd::unfused(as[j] * row(tab.c[j] + k * L));
      if constexpr (O == Ord::Last) p = p + u;
      VL r = simd::unfused(bs[1] * row(tab.s[1] + k * L));
#pragma GCC unroll 8
      for (int j = 2; j <= M; ++j) {
        VL v = simd::unfused(bs[j] * row(tab.s[j] + k * L));
        if (signs(j, k) == 2) v = simd::as<VL>(simd::as<VU>(v) ^ row<VU>(tab.f[j] + k * L));
        r = signs(j, k) == 1 ? r - v : r + v;
      }
      const VL hi = p + r, lo = p - r;
#pragma GCC unroll 8
      for (int q = 0; q < R; ++q) {
        const int m = k * R + q + 1;
        if (m > M) break;
        G[Inv ? N - m : m] = pick(hi, q);
        G[Inv ? m : N - m] = pick(lo, q);
      }
    }
  }
};

// V is Cx<T> (split kind) or Cv<T> (interleaved kind).
template <class V>
struct ElemOf;
template <class T>
struct ElemOf<Cx<T>> {
  using type = T;
};
template <class T>
struct ElemOf<Cv<T>> {
  using type = T;
};

// The complex step of prime length N on u0, a, b into G[0..N-1].
template <int N, bool Inv, Ord O, class V>
WYQ_SIMD_INLINE void cstep(V u0, const V* a, const V* b, V* G) {
  using T = typename ElemOf<V>::type;
  constexpr int M = (N - 1) / 2;
  using F = Fold<N>;
  using K = Trig<T, N>;
  static_assert(O != Ord::Mixed || std::is_same_v<V, Cx<T>>, "the mixed order is a split-kind order");
  G[0] = accum<O, M>(u0, a);
  if constexpr (M >= 3 && std::is_same_v<V, Cv<T>> && AcrossC<T, N>::R >= 2) {
    AcrossC<T, N>::template sums<Inv, O>(u0, a, b, G);
    return;
  }
  if constexpr (M >= 3 && std::is_same_v<V, Cx<T>>) {
    // Split values: the rows side by side per component. r = -i Q has the parts (Im Q, -Re Q).
    constexpr Ord ore = O == Ord::Mixed ? Ord::Last : O, oim = O == Ord::Mixed ? Ord::Second : O;
    T ar[M + 1], ai[M + 1], br[M + 1], bi[M + 1], pr[M + 1], pi[M + 1], rr[M + 1], ri[M + 1];
#pragma GCC unroll 8
    for (int j = 1; j <= M; ++j) ar[j] = a[j].re, ai[j] = a[j].im, br[j] = b[j].re, bi[j] = b[j].im;
    Across<T, N>::template cosSums<ore>(u0.re, ar, pr);
    Across<T, N>::template cosSums<oim>(u0.im, ai, pi);
    Across<T, N>::template sinSums<1>(bi, rr);
    Across<T, N>::template sinSums<-1>(br, ri);
#pragma GCC unroll 8
    for (int m = 1; m <= M; ++m) {
      const V p = {pr[m], pi[m]}, r = {rr[m], ri[m]};
      G[Inv ? N - m : m] = p + r;
      G[Inv ? m : N - m] = p - r;
    }
    return;
  }
#pragma GCC unroll 8
  for (int m = 1; m <= M; ++m) {
    V t[M + 1];
#pragma GCC unroll 8
    for (int j = 1; j <= M; ++j) t[j] = a[j] * K::c[F::idx(j, m)];
    const V p = accum<O, M>(u0, t);
    V r = rotq(b[1], K::s[F::idx(1, m)]);
#pragma GCC unroll 8
    for (int j = 2; j <= M; ++j) {
      const V q = rotq(b[j], K::s[F::idx(j, m)]);
      r = F::neg(j, m) ? r - q : r + q;
    }
    G[Inv ? N - m : m] = p + r;
    G[Inv ? m : N - m] = p - r;
  }
}

// The real step: G0, the cosine sums P[1..M] and the sine sums Q[1..M] (with the negated sines when NegQ).
template <int N, Ord O, bool NegQ, class T>
WYQ_SIMD_INLINE void rstep(T u0, const T* a, const T* b, T& G0, T* P, T* Q) {
  constexpr int M = (N - 1) / 2;
  using F = Fold<N>;
  using K = Trig<T, N>;
  G0 = accum<O, M>(u0, a);
  if constexpr (M >= 3) {
    Across<T, N>::template cosSums<O>(u0, a, P);
    Across<T, N>::template sinSums<NegQ ? -1 : 1>(b, Q);
    return;
  }
#pragma GCC unroll 8
  for (int m = 1; m <= M; ++m) {
    T t[M + 1];
#pragma GCC unroll 8
    for (int j = 1; j <= M; ++j) t[j] = mul(a[j], K::c[F::idx(j, m)]);
    P[m] = accum<O, M>(u0, t);
    T q = mul(b[1], NegQ ? -K::s[F::idx(1, m)] : K::s[F::idx(1, m)]);
#pragma GCC unroll 8
    for (int j = 2; j <= M; ++j) {
      const T v = mul(b[j], NegQ ? -K::s[F::idx(j, m)] : K::s[F::idx(j, m)]);
      q = F::neg(j, m) ? q - v : q + v;
    }
    Q[m] = q;
  }
}

// One group of P values of a longer transform through the prime step.
template <int P, bool Inv, Ord O, bool Scale, class V, class T>
WYQ_SIMD_INLINE void cgroup(const V* g, V* G, T sc) {
  V u0, a[(P + 1) / 2], b[(P + 1) / 2];
  pairs<P, Scale>(g, u0, a, b, sc);
  cstep<P, Inv, O>(u0, a, b, G);
}
template <int P, Ord O, bool Scale, bool NegQ, class T>
WYQ_SIMD_INLINE void rgroup(const T* g, T& G0, T* Pm, T* Qm, T sc) {
  T u0, a[(P + 1) / 2], b[(P + 1) / 2];
  pairs<P, Scale>(g, u0, a, b, sc);
  rstep<P, O, NegQ>(u0, a, b, G0, Pm, Qm);
}

constexpr bool isPrimeLength(int N) { return N == 3 || N == 5 || N == 7 || N == 11 || N == 13; }

// ---- complex transforms -----------------------------------------------------------------------------------

// The whole transform of x into X for kind c (Split false) or cr (Split true). x and X are distinct locals.
template <int N, bool Inv, bool Split, bool Scaled, class V, class T>
WYQ_SIMD_INLINE void complexDft(const V* x, V* X, T s) {
  // Kind cr scales the first stage and adds u0 second; kind c scales the outputs (the float 6, 10 and 14
  // the group results) and adds u0 last.
  constexpr bool in = Split && Scaled;
  constexpr bool mid = !Split && Scaled && sizeof(T) == 4 && (N == 6 || N == 10 || N == 14);
  constexpr bool out = !Split && Scaled && !mid;
  constexpr Ord first = Split ? Ord::Second : Ord::Last;
  if constexpr (isPrimeLength(N)) {
    cgroup<N, Inv, first, in>(x, X, s);
  } else if constexpr (N == 6 || N == 10 || N == 14) {
    // Prime-factor split 2 x P: group E x[2m], group O x[(P + 2m) mod N]; X[k] = E[k mod P] +- O[k mod P],
    // + for even k. The scaled split kernels take u0 last in group O.
    constexpr int P = N / 2;
    constexpr Ord second = Split ? (Scaled ? Ord::Last : Ord::Second) : Ord::Last;
    V ge[P], go[P], E[P], O[P];
#pragma GCC unroll 8
    for (int m = 0; m < P; ++m) ge[m] = x[(2 * m) % N], go[m] = x[(P + 2 * m) % N];
    cgroup<P, Inv, first, in>(ge, E, s);
    cgroup<P, Inv, second, in>(go, O, s);
    if constexpr (mid) {
#pragma GCC unroll 8
      for (int m = 0; m < P; ++m) E[m] = E[m] * s, O[m] = O[m] * s;
    }
#pragma GCC unroll 16
    for (int k = 0; k < N; ++k) X[k] = k % 2 == 0 ? E[k % P] + O[k % P] : E[k % P] - O[k % P];
  } else if constexpr (N == 9) {
    // 3 x 3: columns x[j], x[j+3], x[j+6]; four values twiddled by W, W^2, W^2, W^4; rows across columns.
    using W = Twiddle9<T>;
    V B[3][3];
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const V col[3] = {x[j], x[j + 3], x[j + 6]};
      cgroup<3, Inv, Ord::Last, in>(col, B[j], s);
    }
    auto tw = [](V v, T c, T sn) { return Inv ? v * c - rotq(v, sn) : v * c + rotq(v, sn); };
    B[1][1] = tw(B[1][1], W::c1, W::s1);
    B[1][2] = tw(B[1][2], W::c2, W::s2);
    B[2][1] = tw(B[2][1], W::c2, W::s2);
    B[2][2] = tw(B[2][2], W::c4, W::s4);
#pragma GCC unroll 3
    for (int k1 = 0; k1 < 3; ++k1) {
      const V row[3] = {B[0][k1], B[1][k1], B[2][k1]};
      V H[3];
      cgroup<3, Inv, Ord::Last, false>(row, H, s);
      X[k1] = H[0], X[k1 + 3] = H[1], X[k1 + 6] = H[2];
    }
  } else if constexpr (N == 12) {
    // 4 x 3 prime-factor: rows x[(3r + 4q) mod 12] through the 3-point step, then per output w the 4-point
    // combination of the rows, X[(9u + 4w) mod 12] = W_u.
    V Pr[4][3];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
      const V row[3] = {x[(3 * r) % 12], x[(3 * r + 4) % 12], x[(3 * r + 8) % 12]};
      cgroup<3, Inv, Ord::Last, in>(row, Pr[r], s);
    }
#pragma GCC unroll 3
    for (int w = 0; w < 3; ++w) {
      const V E = Pr[0][w] + Pr[2][w], F = Pr[1][w] + Pr[3][w];
      const V G = Pr[0][w] - Pr[2][w], H = Pr[1][w] - Pr[3][w];
      const V jH = negI(H);
      X[(4 * w) % 12] = E + F;
      X[(6 + 4 * w) % 12] = E - F;
      X[(9 + 4 * w) % 12] = Inv ? G - jH : G + jH;
      X[(3 + 4 * w) % 12] = Inv ? G + jH : G - jH;
    }
  } else if constexpr (N == 15) {
    // 3 x 5 prime-factor: groups x[(5g + 3j) mod 15] through the 5-point step, then per frequency k2 the
    // 3-point step across the groups, X[(10 k1 + 6 k2) mod 15] = H[k1]. Scaled split: groups 1, 2 u0-last.
    constexpr Ord later = Split ? (Scaled ? Ord::Last : Ord::Second) : Ord::Last;
    V F[3][5];
#pragma GCC unroll 3
    for (int g = 0; g < 3; ++g) {
      V grp[5];
#pragma GCC unroll 5
      for (int j = 0; j < 5; ++j) grp[j] = x[(5 * g + 3 * j) % 15];
      if (g == 0) cgroup<5, Inv, first, in>(grp, F[g], s);
      else cgroup<5, Inv, later, in>(grp, F[g], s);
    }
#pragma GCC unroll 5
    for (int k2 = 0; k2 < 5; ++k2) {
      const V tri[3] = {F[0][k2], F[1][k2], F[2][k2]};
      V H[3];
      cgroup<3, Inv, Ord::Last, false>(tri, H, s);
#pragma GCC unroll 3
      for (int k1 = 0; k1 < 3; ++k1) X[(10 * k1 + 6 * k2) % 15] = H[k1];
    }
  }
  if constexpr (out) {
#pragma GCC unroll 16
    for (int k = 0; k < N; ++k) X[k] = X[k] * s;
  }
}

// ---- real forward (Perm output) ---------------------------------------------------------------------------

template <int N, bool Scaled, class T>
WYQ_SIMD_INLINE void realFwd(const T* x, T* y, T s) {
  constexpr Ord later = Scaled ? Ord::Last : Ord::Second;
  if constexpr (isPrimeLength(N)) {
    constexpr int M = (N - 1) / 2;
    T G0, P[M + 1], Q[M + 1];
    rgroup<N, Ord::Second, Scaled, true>(x, G0, P, Q, s);
    y[0] = G0;
#pragma GCC unroll 8
    for (int m = 1; m <= M; ++m) y[2 * m - 1] = P[m], y[2 * m] = Q[m];
  } else if constexpr (N == 6 || N == 10 || N == 14) {
    // X[k] = E[k mod P] +- O[k mod P] of the real groups; only R0, R_(N/2) and k = 1 .. P-1 are formed.
    constexpr int P = N / 2, M = (P - 1) / 2;
    T ge[P], go[P], GE, GO, PE[M + 1], QE[M + 1], PO[M + 1], QO[M + 1];
#pragma GCC unroll 8
    for (int m = 0; m < P; ++m) ge[m] = x[(2 * m) % N], go[m] = x[(P + 2 * m) % N];
    rgroup<P, Ord::Second, Scaled, false>(ge, GE, PE, QE, s);
    rgroup<P, later, Scaled, false>(go, GO, PO, QO, s);
    y[0] = GE + GO;
    y[1] = GE - GO;
#pragma GCC unroll 8
    for (int k = 1; k < P; ++k) {
      const bool low = k <= M, even = k % 2 == 0;
      const int m = low ? k : P - k;
      y[2 * k] = even ? PE[m] + PO[m] : PE[m] - PO[m];
      // E_k = P - i Q (low k) or P + i Q; odd k subtracts the O term.
      y[2 * k + 1] = low ? (even ? -(QE[m] + QO[m]) : QO[m] - QE[m]) : (even ? QE[m] + QO[m] : QE[m] - QO[m]);
    }
  } else if constexpr (N == 9) {
    // Columns j: M + i Q is the column's first rotated output; X[2] is taken from X[7], its conjugate.
    using W = Twiddle9<T>;
    constexpr T h = Trig<T, 3>::s[1], half = T(-0.5);
    T A[3], Mv[3], Q[3];
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      T S = x[j + 3] + x[j + 6], D = x[j + 3] - x[j + 6], u = x[j];
      if constexpr (Scaled) u = mul(u, s), S = mul(S, s), D = mul(D, s);
      A[j] = S + u;
      Mv[j] = mul(half, S) + u;
      Q[j] = mul(D, -h);
    }
    const T e1 = mul(W::c1, Mv[1]) + mul(W::s1, Q[1]), f1 = mul(Q[1], W::c1) - mul(Mv[1], W::s1);
    const T e2 = mul(W::c2, Mv[2]) + mul(W::s2, Q[2]), f2 = mul(Q[2], W::c2) - mul(Mv[2], W::s2);
    const T a12 = A[1] + A[2], e12 = e1 + e2, f12 = f1 + f2;
    const T Pv = mul(half, e12) + Mv[0], U = mul(f1 - f2, -h);
    const T V = mul(e1 - e2, -h), L = mul(half, f12) + Q[0];
    y[0] = a12 + A[0];
    y[5] = mul(half, a12) + A[0];
    y[6] = mul(A[1] - A[2], -h);
    y[1] = Mv[0] + e12;
    y[2] = Q[0] + f12;
    y[3] = Pv + U;
    y[7] = Pv - U;
    y[4] = V - L;
    y[8] = L + V;
  } else if constexpr (N == 12) {
    // Rows as in the complex kernel; per row Z = u0, M and V with u1 = M + i V.
    constexpr T h = Trig<T, 3>::s[1], half = T(-0.5);
    T Z[4], Mv[4], V[4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
      T a = x[(3 * r) % 12], S = x[(3 * r + 4) % 12] + x[(3 * r + 8) % 12];
      T D = x[(3 * r + 4) % 12] - x[(3 * r + 8) % 12];
      if constexpr (Scaled) a = mul(a, s), S = mul(S, s), D = mul(D, s);
      Z[r] = S + a;
      Mv[r] = mul(half, S) + a;
      V[r] = mul(D, -h);
    }
    const T E = Z[0] + Z[2], F = Z[1] + Z[3];
    const T Mp = Mv[0] + Mv[2], Mq = Mv[1] + Mv[3], Mg = Mv[0] - Mv[2], Mh = Mv[1] - Mv[3];
    const T Vp = V[0] + V[2], Vq = V[1] + V[3], Vg = V[0] - V[2], Vh = V[1] - V[3];
    const T R3 = Z[0] - Z[2], I3 = Z[1] - Z[3];
    y[0] = E + F, y[1] = E - F;
    y[2] = Mg + Vh, y[3] = Vg - Mh;
    y[4] = Mp - Mq, y[5] = Vq - Vp;
    y[6] = R3, y[7] = I3;
    y[8] = Mp + Mq, y[9] = Vp + Vq;
    y[10] = Mg - Vh, y[11] = -(Mh + Vg);
  } else if constexpr (N == 15) {
    // Groups through the real 5-point step, then the 3-point step across them per frequency.
    constexpr T h = Trig<T, 3>::s[1], half = T(-0.5);
    T D[3], P1[3], P2[3], Q1[3], Q2[3];
#pragma GCC unroll 3
    for (int g = 0; g < 3; ++g) {
      T grp[5], Pm[3], Qm[3];
#pragma GCC unroll 5
      for (int j = 0; j < 5; ++j) grp[j] = x[(5 * g + 3 * j) % 15];
      if (g == 0) rgroup<5, Ord::Second, Scaled, false>(grp, D[g], Pm, Qm, s);
      else rgroup<5, later, Scaled, false>(grp, D[g], Pm, Qm, s);
      P1[g] = Pm[1], P2[g] = Pm[2], Q1[g] = Qm[1], Q2[g] = Qm[2];
    }
    const T d12 = D[1] + D[2];
    y[0] = d12 + D[0];
    y[9] = D[0] + mul(half, d12);
    y[10] = mul(D[1] - D[2], h);
    const T p1 = P1[1] + P1[2], q1 = Q1[1] + Q1[2], p2 = P2[1] + P2[2], q2 = Q2[1] + Q2[2];
    const T M1 = P1[0] + mul(half, p1), N1 = Q1[0] + mul(half, q1);
    const T U1 = mul(Q1[1] - Q1[2], h), W1 = mul(P1[1] - P1[2], h);
    const T M2 = P2[0] + mul(half, p2), N2 = Q2[0] + mul(half, q2);
    const T U2 = mul(Q2[1] - Q2[2], h), W2 = mul(P2[1] - P2[2], h);
    y[1] = M1 - U1, y[2] = -(N1 + W1);          // R1, I1
    y[7] = M1 + U1, y[8] = N1 - W1;             // R4, I4
    y[11] = P1[0] + p1, y[12] = -(q1 + Q1[0]);  // R6, I6
    y[3] = M2 + U2, y[4] = W2 - N2;             // R2, I2
    y[13] = M2 - U2, y[14] = -(N2 + W2);        // R7, I7
    y[5] = P2[0] + p2, y[6] = Q2[0] + q2;       // R3, I3
  }
}

// ---- real inverse (Perm input) ----------------------------------------------------------------------------

template <int N, bool Scaled, class T>
WYQ_SIMD_INLINE void realInv(const T* p, T* y, T s) {
  constexpr Ord later = Scaled ? Ord::Last : Ord::Second;
  if constexpr (N == 3) {
    // c_1 = -1/2: P = R0 - R1 in place of the product with the doubled R1.
    T r0 = p[0], r1 = p[1], b = p[2] + p[2];
    if constexpr (Scaled) r0 = mul(r0, s), r1 = mul(r1, s), b = mul(b, s);
    const T P = r0 - r1, Q = mul(Trig<T, 3>::s[1], b);
    y[0] = r0 + (r1 + r1);
    y[1] = P - Q;
    y[2] = P + Q;
  } else if constexpr (isPrimeLength(N)) {
    constexpr int M = (N - 1) / 2;
    T r0 = p[0], A[M + 1], B[M + 1];
#pragma GCC unroll 8
    for (int k = 1; k <= M; ++k) {
      A[k] = p[2 * k - 1] + p[2 * k - 1], B[k] = p[2 * k] + p[2 * k];
      if constexpr (Scaled) A[k] = mul(A[k], s), B[k] = mul(B[k], s);
    }
    if constexpr (Scaled) r0 = mul(r0, s);
    T G0, P[M + 1], Q[M + 1];
    rstep<N, Ord::Second, false>(r0, A, B, G0, P, Q);
    y[0] = G0;
#pragma GCC unroll 8
    for (int n = 1; n <= M; ++n) y[n] = P[n] - Q[n], y[N - n] = P[n] + Q[n];
  } else if constexpr (N == 6 || N == 10 || N == 14) {
    // Spectrum groups E (X[2m]) and O (X[(P + 2m) mod N]); the O pairs are conjugates of X[P - 2j], whence
    // their sine sums enter with the opposite sign.
    constexpr int P = N / 2, M = (P - 1) / 2;
    T r0 = p[0], rp = p[1], A[P], B[P];
#pragma GCC unroll 8
    for (int k = 1; k < P; ++k) {
      A[k] = p[2 * k] + p[2 * k], B[k] = p[2 * k + 1] + p[2 * k + 1];
      if constexpr (Scaled) A[k] = mul(A[k], s), B[k] = mul(B[k], s);
    }
    if constexpr (Scaled) r0 = mul(r0, s), rp = mul(rp, s);
    T ae[M + 1], be[M + 1], ao[M + 1], bo[M + 1];
#pragma GCC unroll 8
    for (int j = 1; j <= M; ++j)
      ae[j] = A[2 * j], be[j] = B[2 * j], ao[j] = A[P - 2 * j], bo[j] = B[P - 2 * j];
    T E[P], O[P], PE[M + 1], QE[M + 1], PO[M + 1], QO[M + 1];
    rstep<P, Ord::Second, false>(r0, ae, be, E[0], PE, QE);
    rstep<P, later, false>(rp, ao, bo, O[0], PO, QO);
#pragma GCC unroll 8
    for (int m = 1; m <= M; ++m) {
      E[m] = PE[m] - QE[m], E[P - m] = PE[m] + QE[m];
      O[m] = PO[m] + QO[m], O[P - m] = PO[m] - QO[m];
    }
#pragma GCC unroll 16
    for (int n = 0; n < N; ++n) y[n] = n % 2 == 0 ? E[n % P] + O[n % P] : E[n % P] - O[n % P];
  } else if constexpr (N == 9) {
    // Spectrum columns (X[k1], X[k1+3], X[k1+6]): column 0 is Hermitian by itself, column 2 the mirror of
    // column 1, folded in by doubling.
    using W = Twiddle9<T>;
    constexpr T h = Trig<T, 3>::s[1], half = T(-0.5);
    T r0 = p[0], r1 = p[1], i1 = p[2], E = p[5] + p[5], e3 = p[6] + p[6];
    T Sr = p[7] + p[3], Si = p[8] - p[4], dI = p[8] + p[4], dR = p[7] - p[3];
    if constexpr (Scaled) {
      r0 = mul(r0, s), r1 = mul(r1, s), i1 = mul(i1, s), E = mul(E, s), e3 = mul(e3, s);
      Sr = mul(Sr, s), Si = mul(Si, s), dI = mul(dI, s), dR = mul(dR, s);
    }
    T G[3];
    const T M0 = mul(half, E) + r0, Q0 = mul(e3, -h);
    G[0] = E + r0, G[1] = M0 + Q0, G[2] = M0 - Q0;
    Cx<T> H[3];
    H[0] = {Sr + r1, Si + i1};
    const T Mr = mul(half, Sr) + r1, Mi = mul(half, Si) + i1, Dr = mul(dI, -h), Di = mul(dR, -h);
    const Cx<T> B1 = {Mr + Dr, Mi - Di}, B2 = {Mr - Dr, Mi + Di};
    H[1] = {mul(W::c1, B1.re) - mul(W::s1, B1.im), mul(W::c1, B1.im) + mul(W::s1, B1.re)};
    H[2] = {mul(W::c2, B2.re) - mul(W::s2, B2.im), mul(W::c2, B2.im) + mul(W::s2, B2.re)};
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const T t = H[j].re + H[j].re, Pv = mul(half, t) + G[j], U = mul(H[j].im + H[j].im, -h);
      y[j] = t + G[j];
      y[j + 3] = Pv + U;
      y[j + 6] = Pv - U;
    }
  } else if constexpr (N == 12) {
    // Spectrum groups u = 0, 1, 2 of the output map; group 3 is the conjugate of group 1.
    constexpr T h = Trig<T, 3>::s[1], half = T(-0.5);
    T r0 = p[0], r6 = p[1], r3 = p[6], i3 = p[7];
    T S0 = p[8] + p[8], v0 = p[9] + p[9], S2 = p[4] + p[4], v2 = p[5] + p[5];
    T S1r = p[2] + p[10], S1i = p[11] + p[3], D1r = p[2] - p[10], D1i = p[11] - p[3];
    if constexpr (Scaled) {
      r0 = mul(r0, s), r6 = mul(r6, s), r3 = mul(r3, s), i3 = mul(i3, s);
      S0 = mul(S0, s), v0 = mul(v0, s), S2 = mul(S2, s), v2 = mul(v2, s);
      S1r = mul(S1r, s), S1i = mul(S1i, s), D1r = mul(D1r, s), D1i = mul(D1i, s);
    }
    const T M0 = mul(half, S0) + r0, V0 = mul(v0, -h);
    const T g0[3] = {S0 + r0, M0 + V0, M0 - V0};
    const T M2 = mul(half, S2) + r6, V2 = mul(v2, -h);
    const T g2[3] = {S2 + r6, M2 - V2, M2 + V2};
    const T M1r = mul(half, S1r) + r3, M1i = mul(half, S1i) - i3, Dr = mul(D1r, -h), Di = mul(D1i, -h);
    const Cx<T> g1[3] = {{S1r + r3, S1i - i3}, {M1r - Di, M1i - Dr}, {M1r + Di, M1i + Dr}};
#pragma GCC unroll 3
    for (int w = 0; w < 3; ++w) {
      const T A = g0[w] + g2[w], G = g0[w] - g2[w], F = g1[w].re + g1[w].re, K = g1[w].im + g1[w].im;
      y[(4 * w) % 12] = A + F;
      y[(6 + 4 * w) % 12] = A - F;
      y[(3 + 4 * w) % 12] = G - K;
      y[(9 + 4 * w) % 12] = G + K;
    }
  } else if constexpr (N == 15) {
    // Rows of the spectrum X[(10 r + 12 j) mod 15]: row 0 conjugate-symmetric (a real 5-point step), row 1
    // complex, row 2 its conjugate; samples of frequency m to y[(5 r' + 9 m) mod 15].
    constexpr T h = Trig<T, 3>::s[1], half = T(-0.5);
    auto R = [p](int k) { return k == 0 ? p[0] : p[2 * k - 1]; };
    auto I = [p](int k) { return p[2 * k]; };
    T u0 = R(0), a0[3] = {0, R(3) + R(3), R(6) + R(6)}, b0[3] = {0, I(3) + I(3), I(6) + I(6)};
    Cx<T> v0 = {R(5), -I(5)}, x7 = {R(7), I(7)}, c2 = {R(2), -I(2)}, x4 = {R(4), I(4)}, x1 = {R(1), I(1)};
    Cx<T> a1[3] = {{}, x7 + c2, x4 + x1}, b1[3] = {{}, x7 - c2, x4 - x1};
    if constexpr (Scaled) {
      u0 = mul(u0, s), v0 = v0 * s;
#pragma GCC unroll 2
      for (int j = 1; j <= 2; ++j)
        a0[j] = mul(a0[j], s), b0[j] = mul(b0[j], s), a1[j] = a1[j] * s, b1[j] = b1[j] * s;
    }
    T V0[5], P0[3], Q0[3];
    rstep<5, Ord::Second, false>(u0, a0, b0, V0[0], P0, Q0);
#pragma GCC unroll 2
    for (int m = 1; m <= 2; ++m) V0[m] = P0[m] + Q0[m], V0[5 - m] = P0[m] - Q0[m];
    Cx<T> V1[5];
    cstep<5, true, Scaled ? Ord::Mixed : Ord::Second>(v0, a1, b1, V1);
#pragma GCC unroll 5
    for (int m = 0; m < 5; ++m) {
      const T a = V1[m].re + V1[m].re, Mv = mul(half, a) + V0[m], E = mul(V1[m].im + V1[m].im, -h);
      y[(9 * m) % 15] = V0[m] + a;
      y[(5 + 9 * m) % 15] = Mv + E;
      y[(10 + 9 * m) % 15] = Mv - E;
    }
  }
}

// ---- the kernels of one length and precision ------------------------------------------------------------

template <class T, int N>
struct ShortDft {
  template <bool Inv, bool Scaled>
  WYQ_SIMD_INLINE static void c(const T* src, T* dst, T s) {
    Cv<T> x[N], X[N];
#pragma GCC unroll 16
    for (int n = 0; n < N; ++n) x[n] = Cv<T>::load(src + 2 * n);
    complexDft<N, Inv, false, Scaled>(x, X, s);
#pragma GCC unroll 16
    for (int k = 0; k < N; ++k) X[k].store(dst + 2 * k);
  }
  template <bool Inv, bool Scaled>
  WYQ_SIMD_INLINE static void cr(const T* sr, const T* si, T* dr, T* di, T s) {
    Cx<T> x[N], X[N];
#pragma GCC unroll 16
    for (int n = 0; n < N; ++n) x[n] = {sr[n], si[n]};
    complexDft<N, Inv, true, Scaled>(x, X, s);
#pragma GCC unroll 16
    for (int k = 0; k < N; ++k) dr[k] = X[k].re, di[k] = X[k].im;
  }
  template <bool Inv, bool Scaled>
  WYQ_SIMD_INLINE static void r(const T* src, T* dst, T s) {
    T x[N], y[N];
#pragma GCC unroll 16
    for (int n = 0; n < N; ++n) x[n] = src[n];
    if constexpr (Inv) realInv<N, Scaled>(x, y, s);
    else realFwd<N, Scaled>(x, y, s);
#pragma GCC unroll 16
    for (int n = 0; n < N; ++n) dst[n] = y[n];
  }

  static void cFwd(const T* src, T* dst);
  static void cFwdScale(const T* src, T* dst, T s);
  static void cInv(const T* src, T* dst);
  static void cInvScale(const T* src, T* dst, T s);
  static void crFwd(const T* sr, const T* si, T* dr, T* di);
  static void crFwdScale(const T* sr, const T* si, T* dr, T* di, T s);
  static void crInv(const T* sr, const T* si, T* dr, T* di);
  static void crInvScale(const T* sr, const T* si, T* dr, T* di, T s);
  static void rFwd(const T* src, T* dst);
  static void rFwdScale(const T* src, T* dst, T s);
  static void rInv(const T* src, T* dst);
  static void rInvScale(const T* src, T* dst, T s);
};

template <class T, int N>
void ShortDft<T, N>::cFwd(const T* src, T* dst) {
  c<false, false>(src, dst, 1);
}
template <class T, int N>
void ShortDft<T, N>::cFwdScale(const T* src, T* dst, T s) {
  c<false, true>(src, dst, s);
}
template <class T, int N>
void ShortDft<T, N>::cInv(const T* src, T* dst) {
  c<true, false>(src, dst, 1);
}
template <class T, int N>
void ShortDft<T, N>::cInvScale(const T* src, T* dst, T s) {
  c<true, true>(src, dst, s);
}
template <class T, int N>
void ShortDft<T, N>::crFwd(const T* sr, const T* si, T* dr, T* di) {
  cr<false, false>(sr, si, dr, di, 1);
}
template <class T, int N>
void ShortDft<T, N>::crFwdScale(const T* sr, const T* si, T* dr, T* di, T s) {
  cr<false, true>(sr, si, dr, di, s);
}
template <class T, int N>
void ShortDft<T, N>::crInv(const T* sr, const T* si, T* dr, T* di) {
  cr<true, false>(sr, si, dr, di, 1);
}
template <class T, int N>
void ShortDft<T, N>::crInvScale(const T* sr, const T* si, T* dr, T* di, T s) {
  cr<true, true>(sr, si, dr, di, s);
}
template <class T, int N>
void ShortDft<T, N>::rFwd(const T* src, T* dst) {
  r<false, false>(src, dst, 1);
}
template <class T, int N>
void ShortDft<T, N>::rFwdScale(const T* src, T* dst, T s) {
  r<false, true>(src, dst, s);
}
template <class T, int N>
void ShortDft<T, N>::rInv(const T* src, T* dst) {
  r<true, false>(src, dst, 1);
}
template <class T, int N>
void ShortDft<T, N>::rInvScale(const T* src, T* dst, T s) {
  r<true, true>(src, dst, s);
}

// Each length's kernels are compiled in one of the short_*.cpp sources.
#define WYQ_DFT_SHORT_LENGTHS(X) X(3) X(5) X(6) X(7) X(9) X(10) X(11) X(12) X(13) X(14) X(15)
#define WYQ_DFT_SHORT_EXTERN(N)              \
  extern template struct ShortDft<float, N>; \
  extern template struct ShortDft<double, N>;
WYQ_DFT_SHORT_LENGTHS(WYQ_DFT_SHORT_EXTERN)
#undef WYQ_DFT_SHORT_EXTERN

}  // namespace dft
WYQ_NS_END

#endif
