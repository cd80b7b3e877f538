// The vector formulas of the power kernels, shared by the two-array (Pow) and the scalar-exponent (Powx)
// forms. Each serves positive normal x and moderate |y log x|; the lane tests (below each formula) send
// every other lane to the per-element routines of vecmath/pow/pow_rare.h.
//
//   lnPow       double lanes: ln x from the processor's float estimate of 1/m (m the mantissa scaled to
//               [2^-10, 2^-9), the estimate rounded to an integer r in 512 .. 1024), a 513-entry table of
//               ln(512/r) or ln(1024/r) and a cubic or quartic in u = m r - 1; w = y ln x; e^w from a
//               2048-entry table of 2^(j/2048) times (1 - h) and the line 1 + f ln2/2048 (h centres its
//               error); the power of two added to the exponent field. |w| < 708.4 keeps every result a
//               normal double.
//   log2Pow     double lanes: log2 x as a double-double from the 1025-entry reciprocal table, its pair
//               table and a degree-6 polynomial; the product with y from 26-bit halves (the head exact);
//               2^t from the 128-entry table and a degree-5 polynomial, with or without the table's tails.
//   singlePow   float lanes, no table: ln of the mantissa reduced to [2/3, 4/3) by a degree-7 polynomial,
//               e^w by a cubic after a rounding shift; |w| <= 87.3 keeps the results normal.
//   splitPowx   float lanes with one exponent split once: ln x from a 65-row table, compensated sums, the
//               product from 12-bit halves and a degree-5 exponential.
#ifndef WYQ_VECMATH_POW_POW_PATHS_H
#define WYQ_VECMATH_POW_POW_PATHS_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/log/log1p_tables.h"
#include "vecmath/log/log_common.h"
#include "vecmath/pow/pow_rare.h"
#include "vecmath/pow/pow_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace powpath {

using namespace simd;

constexpr double dbits(uint64_t u) { return __builtin_bit_cast(double, u); }
constexpr float fbits(uint32_t u) { return __builtin_bit_cast(float, u); }

// ---- lnPow -------------------------------------------------------------------------------------------------

// Quartic: the degree-4 logarithm (c4 = 0xBFD0000148058EE1), else the cubic; OneAtZero: the table row 0 read
// as 1.0 instead of 1 - h. w receives y ln x for the lane test.
template <bool Quartic, bool OneAtZero, class W>
WYQ_SIMD_INLINE W lnPow(W x, W y, W& w) {
  using Q = Vec<uint64_t, sizeof(W)>;
  constexpr uint64_t kShiftBits = 0x4338000000000000ull;  // 1.5 * 2^52
  constexpr double kShift = 0x1.8p52;
  constexpr double ln2 = dbits(0x3FE62E42FEFA39EFull), c2 = dbits(0xBFDFFFFFFFFFF81Full),
                   c3 = dbits(0x3FD55555555543C5ull), c4 = dbits(0xBFD0000148058EE1ull),
                   toIndex = dbits(0x40A71547652B82FEull), slope = dbits(0x3F362F3904051FA1ull);
  const Q b = as<Q>(x);
  const W m = as<W>((b & 0x000FFFFFFFFFFFFFull) | 0x3F50000000000000ull);
  const W S = rcpEstimateViaFloat(m) + kShift;
  const W r = S - kShift;
  const W u = m * r - 1.0;
  const W k = exactDouble<W>(b >> 52, 0.0) - select(r > 724.0, splat<W>(1023.0), splat<W>(1022.0));
  const W T = gatherRow(kLog1pLa64, as<Q>(S) - (kShiftBits + 512));
  W lnx;
  if constexpr (Quartic) lnx = k * ln2 + (T + (u + (u * u) * (c2 + u * (c3 + u * c4))));
  else lnx = k * ln2 + (T + (u + (c3 * u + c2) * (u * u)));
  w = lnx * y;
  const W z = w * toIndex;
  const W N = (z - 0.5) + kShift;
  const W f = z - (N - kShift);
  const Q nb = as<Q>(N) - kShiftBits;  // n in two's complement
  const Q j = nb & 2047u;
  W X = gatherRow(kPowExp2048, j);
  if constexpr (OneAtZero) X = select(as<typename Lanes<W>::Mask>(j) == 0, splat<W>(1.0), X);
  const W v = X + X * (f * slope);
  return as<W>(as<Q>(v) + ((nb >> 11) << 52));
}

// Lanes lnPow does not serve: x not a positive normal double (from its high word), |y| >= 2^1017, and
// |w| at or above the bound (high word of |w|: 0x4086232B, 708.396, for double results; the float kernels
// test above 0x4059FE36, 103.97, where the rounding to float is what overflows or underflows).
template <uint32_t WBound, bool Inclusive, class W>
WYQ_SIMD_INLINE auto lnPowSpecial(W x, W y, W w) {
  using M = typename Lanes<W>::Mask;
  const M hx = as<M>(x) >> 32;  // sign-extended: negative x fails the range test below
  const M hy = as<M>(absBits(y)) >> 32, hw = as<M>(absBits(w)) >> 32;
  const auto wBad = Inclusive ? hw >= static_cast<int64_t>(WBound) : hw > static_cast<int64_t>(WBound);
  return (hx < 0x00100000) | (hx >= 0x7FF00000) | (hy >= 0x7F800000) | wBad;
}

// ---- log2Pow -----------------------------------------------------------------------------------------------

constexpr uint64_t kSplitMask = 0xFFFFFFFFF8000000ull;  // sign, exponent and the top 25 fraction bits

// log2 x = H + Lo for positive normal x.
template <class W>
WYQ_SIMD_INLINE void log2Pair(W x, W& H, W& Lo) {
  using Q = Vec<uint64_t, sizeof(W)>;
  constexpr double R0 = dbits(0x3FF7154740000000ull);
  constexpr double c[6] = {dbits(0x3E79C3A6966457EEull), dbits(0xBFD62E4346694107ull), dbits(0x3FC47FD462B3B816ull),
                           dbits(0xBFB550472A8BB463ull), dbits(0x3FA7A334DDFC9F86ull), dbits(0xBF9B4EA0E9419F52ull)};
  const Q b = as<Q>(x), hx = b >> 32;
  const Q i = ((hx & 0x000FFE00u) + 0x200u) >> 10;
  // (hx - 0x3FE7FE00) >> 20 kept positive by 1024 * 2^20: k is one up exactly when i >= 512.
  const W k = exactDouble<W>((hx + (0x40000000u - 0x3FE7FE00u)) >> 20, 1024.0);
  const W m = as<W>((b & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const W mh = as<W>(as<Q>(m) & kSplitMask), ml = m - mh;
  const W R = gatherRow(kPowRcp, i);
  const Q row = i * 2u;
  const W Ghi = gatherRow(&kPowLog2[0][0], row), Glo = gatherRow(&kPowLog2[0][0], row + 1u);
  const W u = m * R, rA = u - R0;
  const W eU = (mh * R - u) + ml * R;
  const W r = rA + eU;
  const W Hs = k + Ghi;
  const W S1 = Hs + rA, e1 = (Hs - S1) + rA;
  const W S = S1 + eU, e2 = (S1 - S) + eU;
  W P = splat<W>(c[5]);
  for (int n = 4; n >= 0; --n) P = c[n] + r * P;
  P = r * P;
  const W L = (Glo + (e1 + e2)) + P;
  H = S + L;
  Lo = L - (H - S);
}

// y log2 x = zh + zl with zh exact, y = yh + yl split once.
template <class W>
WYQ_SIMD_INLINE void log2Product(W H, W Lo, W y, W yh, W yl, W& zh, W& zl) {
  using Q = Vec<uint64_t, sizeof(W)>;
  const W Hh = as<W>(as<Q>(H) & kSplitMask), Hl = H - Hh;
  zh = Hh * yh;
  zl = ((Hl * yl + yh * Hl) + Hh * yl) + Lo * y;
}

template <class W>
WYQ_SIMD_INLINE void splitMask(W y, W& yh, W& yl) {
  using Q = Vec<uint64_t, sizeof(W)>;
  yh = as<W>(as<Q>(y) & kSplitMask);
  yl = y - yh;
}

// 2^(zh + zl), |zh| < 1022: HA adds the tails of 2^(j/128) and groups the polynomial by powers of f.
template <bool HA, class W>
WYQ_SIMD_INLINE W exp2Pair(W zh, W zl) {
  using Q = Vec<uint64_t, sizeof(W)>;
  constexpr double kShift = 0x1.8p45;  // rounds to multiples of 1/128
  constexpr double d1 = dbits(0x3FE62E42FEFA39EFull), d2 = dbits(0x3FCEBFBDFF82C58Eull),
                   d3 = dbits(0x3FAC6B08D704A0BFull), d4 = dbits(0x3F83B2AB6FBA4E77ull),
                   d5 = dbits(0x3F55D87FE78A6731ull);
  const W t = zh + kShift;
  const Q tb = as<Q>(t);
  const W f = (zh - (t - kShift)) + zl;
  const Q j = tb & 0x7Fu;
  const W scale = as<W>(((((tb << 13) + 0x3FF00000u) & 0xFFF00000u)) << 32);
  const W Eh = gatherRow(kExpDL, j);
  if constexpr (HA) {
    const W El = gatherRow(kPowExpLo, j);
    const W f2 = f * f;
    const W q4 = (f2 * f2) * (d4 + d5 * f), q2 = f2 * (d2 + d3 * f), q1 = d1 * f;
    return scale * (Eh + (((El + Eh * q4) + Eh * q2) + Eh * q1));
  } else {
    const W s = scale * Eh;
    return s + (f * s) * (d1 + f * (d2 + f * (d3 + f * (d4 + f * d5))));
  }
}

// x not a positive normal double, |y| >= 2^1017, or the high word of |zh| at or above ZBound.
template <uint32_t ZBound, class W>
WYQ_SIMD_INLINE auto log2PowSpecial(W x, W y, W zh) {
  using M = typename Lanes<W>::Mask;
  const M hx = as<M>(x) >> 32;
  const M hy = as<M>(absBits(y)) >> 32, hz = as<M>(absBits(zh)) >> 32;
  return (hx < 0x00100000) | (hx >= 0x7FF00000) | (hy >= 0x7F800000) | (hz >= static_cast<int64_t>(ZBound));
}

// ---- float lanes ---------------------------------------------------------------------------------------

// Lanes of positive normal x below the largest float: bits - 0x80800000 (wrapping) below -16777217
// as signed; and y finite.
template <class V>
WYQ_SIMD_INLINE auto singleArgsSpecial(V x, V y) {
  using M = typename Lanes<V>::Mask;
  using U = typename Lanes<V>::U;
  const M t = as<M>(as<U>(x) - 0x80800000u);
  return (t >= -16777217) | (as<M>(absBits(y)) >= 0x7F800000);
}

// e^w for |w| <= 87.30078125: n = w/ln 2 rounded by the shifter, a cubic in w - n ln2, n added to the
// exponent field.
template <class V>
WYQ_SIMD_INLINE V singleExp(V w, float ln2one) {
  using U = typename Lanes<V>::U;
  constexpr float invLn2 = fbits(0x3FB8AA3Bu), shifter = 12582912.0f;
  constexpr float e1 = fbits(0x3F8003DEu), e2 = fbits(0x3F00F2D6u), e3 = fbits(0x3E2963ACu);
  const V t = w * invLn2 + shifter;
  const U E = as<U>(t) << 23;
  const V nf = t - shifter;
  const V v = w - nf * ln2one;
  const V q = ((e3 * v + e2) * v + e1) * v + 1.0f;
  return as<V>(as<U>(q) + E);
}

// The two reductions to 2^k m, m in [2/3, 4/3), f = m - 1 (vecmath/log/log_common.h), and the two
// degree-7 logarithms: Pow's (coefficients c1 .. c7, ((f + p) + k ln2lo) + k ln2hi) and Powx's
// (p2 .. p7, k ln2hi + ((f + (P f) f) + k ln2lo)).
template <bool PowxForm, class V>
WYQ_SIMD_INLINE V singleLn(V x) {
  constexpr float ln2hi = fbits(0x3F317200u), ln2lo = fbits(0x35BFBE8Eu);
  V k, f;
  reduceSingle(x, k, f);
  if constexpr (!PowxForm) {
    constexpr float c[7] = {fbits(0xBF000000u), fbits(0x3EAAAEE7u), fbits(0xBE80061Du), fbits(0x3E4AFB81u),
                            fbits(0xBE289358u), fbits(0x3E2DB86Bu), fbits(0xBE1B6A22u)};
    V p = splat<V>(c[6]);
    for (int i = 5; i >= 0; --i) p = p * f + c[i];
    p = (p * f) * f;
    return ((f + p) + k * ln2lo) + k * ln2hi;
  } else {
    constexpr float c[6] = {fbits(0xBF000000u), fbits(0x3EAAAD03u), fbits(0xBE7F0F0Fu),
                            fbits(0x3E4B62C0u), fbits(0xBE424B46u), fbits(0x3E2B350Cu)};
    V p = splat<V>(c[5]);
    for (int i = 4; i >= 0; --i) p = p * f + c[i];
    return k * ln2hi + ((f + (p * f) * f) + k * ln2lo);
  }
}

template <bool PowxForm, class V>
WYQ_SIMD_INLINE V singlePow(V x, V y, V& w) {
  w = singleLn<PowxForm>(x) * y;
  return singleExp(w, fbits(0x3F317218u));
}

// |w| above 87.30078125 (a NaN included).
template <class V>
WYQ_SIMD_INLINE auto singleWSpecial(V w) {
  using M = typename Lanes<V>::Mask;
  return as<M>(absBits(w)) > 0x42AE9A00;
}

// The split exponent of splitPowx: y = yh + yl by Dekker's factor 4097.
inline void splitF(float y, float& yh, float& yl) {
  const float t = y * 4097.0f;
  yh = t - (t - y);
  yl = y - yh;
}

// x^y for a positive normal x and |y ln x| <= 64.8; zh receives the product's head for the lane test.
template <class V>
WYQ_SIMD_INLINE V splitPowx(V x, float yh, float yl, V& zh) {
  using U = typename Lanes<V>::U;
  using M = typename Lanes<V>::Mask;
  const U b = as<U>(x);
  const M row = as<M>(((b & 0x007F0000u) + 0x00010000u) >> 17) * 3;
  const V e = toFloat(as<M>(b >> 23) - 127);
  const V m = as<V>((b & 0x007FFFFFu) | 0x3F800000u);
  const V mh = as<V>(as<U>(m) & 0x7FFFC000u), ml = m - mh;
  const float* W = &kPowxW[0][0];
  const V Whi = gather(W, row), Wlo = gather(W, row + 1), Wr = gather(W, row + 2);
  const V A = mh * Wr - 1.0f, B = Wr * ml, r = A + B;
  constexpr float h2 = fbits(0xBF000000u), h3 = fbits(0x3EAAAAABu), h4 = fbits(0xBE800000u);
  constexpr float l2hi = fbits(0x3F317000u), l2lo = fbits(0x3805FDF4u);
  V H = (Whi + A) + e * l2hi;
  V Lo = (r * r) * (h2 + r * (h3 + r * h4)) + (Wlo + e * l2lo);
  const auto nearOne = as<M>(b + 0x407E0000u) > 0x7FFC0000;
  H = select(nearOne, H + B, H);
  Lo = select(nearOne, Lo, Lo + B);
  const V S = H + Lo;
  const V St = S * 4097.0f;
  const V Sh = St - (St - S);
  const V Sl = Lo + (H - Sh);
  zh = Sh * yh;
  const V zl = (Sl * yl + Sh * yl) + Sl * yh;
  constexpr float invLn2 = fbits(0x3FB8AA3Bu), shifter = 12582912.0f;
  constexpr float e2hi = fbits(0x3F317200u), e2lo = fbits(0x35BFBE8Eu);
  constexpr float q1 = fbits(0x3F7FFFFEu), q2 = fbits(0x3EFFFF34u), q3 = fbits(0x3E2AACACu), q4 = fbits(0x3D2B8392u),
                  q5 = fbits(0x3C07D9FEu);
  const V t = zh * invLn2 + shifter;
  const U E = as<U>(t) << 23;
  const V nf = t - shifter;
  const V v = ((zh - nf * e2hi) - nf * e2lo) + zl;
  const V q = 1.0f + v * (q1 + v * (q2 + v * (q3 + v * (q4 + v * q5))));
  return as<V>(as<U>(q) + E);
}

// ---- the kernels' formulas --------------------------------------------------------------------------------

// The per-element routine of a kernel: the single-precision one (the float Pow kernels), else the
// double-double evaluation, rounded once for floats.
template <class T, bool SingleRoutine>
inline int32_t powRare(T x, T y, T* r) {
  if constexpr (sizeof(T) == 4 && SingleRoutine) return powrare::powFloat(x, y, r);
  else if constexpr (sizeof(T) == 4) return powrare::powFloatViaDouble(x, y, r);
  else return powrare::powDouble(x, y, r);
}

// A masked-loop kernel (runMasked) from a formula F: using T; static constexpr int kBlock;
//   template <class V> static V eval(V x, V y, uint32_t& special);  one register, the rare lanes' bits
//   static int32_t rare(T x, T y, T* slot);
// Inputs 2: y from the second array; 1: one y for every lane, through the second pointer.
template <class F, int Inputs>
struct PowKernel {
  using T = typename F::T;
  using V = Vec<T, kFloatBytes>;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static constexpr int kInputs = Inputs;
  static constexpr bool kAlignedHead = true;
  static constexpr T kFiller = T(0.75);
  static uint32_t computeMasked(const T* a, const T* b, T* out) {
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      const V x = load<V>(a + g * kN), y = Inputs == 2 ? load<V>(b + g * kN) : splat<V>(*b);
      uint32_t bits;
      store(out + g * kN, F::eval(x, y, bits));
      m |= bits << (g * kN);
    }
    return m;
  }
  static int32_t rare(const T* a, const T* b, T* slot) { return F::rare(ld<T>(a), ld<T>(b), slot); }
};

// Float lanes through lnPow on their widened halves; special above |w| = 103.97, where the rounding to
// float is what overflows or underflows.
template <bool SingleRoutine>
struct LnWidened {
  using T = float;
  static constexpr int kBlock = 8;
  template <class V>
  static V eval(V x, V y, uint32_t& special) {
    using W = Vec<double, sizeof(V)>;
    constexpr int kHalf = Lanes<W>::kN;
    W xl, xh, yl, yh, wl, wh;
    widen(x, xl, xh);
    widen(y, yl, yh);
    const W rl = lnPow<false, false>(xl, yl, wl), rh = lnPow<false, false>(xh, yh, wh);
    special = signBits(singleArgsSpecial(x, y)) | signBits(lnPowSpecial<0x4059FE36u, false>(xl, yl, wl)) |
              signBits(lnPowSpecial<0x4059FE36u, false>(xh, yh, wh)) << kHalf;
    return narrow(rl, rh);
  }
  static int32_t rare(float x, float y, float* r) { return powRare<float, SingleRoutine>(x, y, r); }
};

// Doubles through lnPow (the quartic for Pow, the cubic for Powx), row 0 of the table read as 1.
template <bool Quartic>
struct LnDouble {
  using T = double;
  static constexpr int kBlock = 8;
  template <class V>
  static V eval(V x, V y, uint32_t& special) {
    V w;
    const V r = lnPow<Quartic, true>(x, y, w);
    special = signBits(lnPowSpecial<0x4086232Bu, true>(x, y, w));
    return r;
  }
  static int32_t rare(double x, double y, double* r) { return powRare<double, false>(x, y, r); }
};

// Doubles through log2Pow; ZBound the high word of |zh| from which the lane is special.
template <bool HA, uint32_t ZBound, int Block>
struct Log2Double {
  using T = double;
  static constexpr int kBlock = Block;
  template <class V>
  static V eval(V x, V y, uint32_t& special) {
    V H, Lo, yh, yl, zh, zl;
    log2Pair(x, H, Lo);
    splitMask(y, yh, yl);
    log2Product(H, Lo, y, yh, yl, zh, zl);
    special = signBits(log2PowSpecial<ZBound>(x, y, zh));
    return exp2Pair<HA>(zh, zl);
  }
  static int32_t rare(double x, double y, double* r) { return powRare<double, false>(x, y, r); }
};

// Floats through singlePow: Pow's logarithm with the single-precision routine, or Powx's with the double one.
template <bool PowxForm>
struct SingleEP {
  using T = float;
  static constexpr int kBlock = 16;
  template <class V>
  static V eval(V x, V y, uint32_t& special) {
    V w;
    const V r = singlePow<PowxForm>(x, y, w);
    special = signBits(singleArgsSpecial(x, y) | singleWSpecial(w));
    return r;
  }
  static int32_t rare(float x, float y, float* r) { return powRare<float, !PowxForm>(x, y, r); }
};

// Floats through splitPowx, special above |zh| = 64.81.
struct SplitSingle {
  using T = float;
  static constexpr int kBlock = 8;
  template <class V>
  static V eval(V x, V y, uint32_t& special) {
    using M = typename Lanes<V>::Mask;
    float yh, yl;
    splitF(y[0], yh, yl);
    V zh;
    const V r = splitPowx(x, yh, yl, zh);
    special = signBits(singleArgsSpecial(x, y) | (as<M>(absBits(zh)) > 0x42819F00));
    return r;
  }
  static int32_t rare(float x, float y, float* r) { return powRare<float, false>(x, y, r); }
};

}  // namespace powpath
}  // namespace vm
WYQ_NS_END

#endif
