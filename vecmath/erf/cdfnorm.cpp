// Normal distribution function dst[i] = Phi(src[i]) = (1 + erf(x / sqrt 2)) / 2 at three accuracies,
// single and double precision.
//
// With a = min(|x|, amax), Phi(-a) is read at the grid point r nearest to a (the row is
// bits(a + K) - bits(K)) with the density phi(r), both scaled by 2^s so that every value down to the
// smallest result is a normal number, and the step d = a - r is covered by
//   Phi(-(r + d)) = Phi(-r) - phi(r) d (1 + T),  T(u, d^2) ~ -u/2 + u^2/6 - d^2/6 + ...,  u = r d.
// x < 0 gives v 2^-s (subnormal results rounded once there), x >= 0 gives (v - 2^s) (-2^-s) = 1 - Phi(-a).
// The HA tables carry Phi(-r) beyond working precision in the spare exponent bits of the density word.
//
// Lanes at or below T (where Phi stops rounding up to the smallest subnormal) and NaNs go to the
// rare-lane routine: NaN gives x x, -inf +0, x < T +0 with WarnUnderflow (17), x = T the smallest
// subnormal (from Phi evaluated in double-double); subnormal results are not reported.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/erf/cdfnorm_rare.h"
#include "vecmath/erf/cdfnorm_tables.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// ---- the rare-lane routine's general path: Phi(x) in double-double ----------------------------------------

struct DD {
  double hi, lo;
};

// a + b exactly (any order of magnitudes).
inline DD twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a b exactly, by Dekker's splitting (no fused multiply-add: the builds differ in having it).
inline DD twoProd(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a, cb = 134217729.0 * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline DD mulDD(DD x, DD y) {
  DD p = twoProd(x.hi, y.hi);
  p.lo += x.hi * y.lo + x.lo * y.hi;
  return twoSum(p.hi, p.lo);
}

inline DD addDD(DD x, DD y) {
  DD s = twoSum(x.hi, y.hi);
  s.lo += x.lo + y.lo;
  return twoSum(s.hi, s.lo);
}

// Phi(x) for 2^-70 <= |x| <= 38.5 in double-double; for x < 0 multiplied by 2^scale (the caller
// rounds it once after removing the scale), for x > 0 (scale 0) formed as 1 - Phi(-x).
inline DD cdfNormGeneral(double x, int scale) {
  const double a = __builtin_fabs(x);
  // The row: the unbiased exponent of (1 + a)^4, 0 to 21.
  const double b = (1.0 + a) * (1.0 + a);
  int i = static_cast<int>((bitsOf(b * b) >> 52) & 0x7FF) - 1023;
  i = i < 0 ? 0 : i > 21 ? 21 : i;
  const double* e = ksrdCdfNormHATab[i];
  const DD y = twoSum(a, e[0]);
  double p = e[22];
  for (int k = 21; k >= 13; --k) p = p * y.hi + e[k];
  DD P{p, 0.0};
  for (int k = 5; k >= 0; --k) P = addDD(mulDD(P, y), DD{e[1 + 2 * k], e[2 + 2 * k]});
  int shift = 0;
  if (i >= 6) {
    // exp(-a^2 / 2) = 2^(N/64) exp(r): a^2 exactly, N = round(-a^2/2 64/ln 2), r in two steps.
    const DD sq = twoProd(a, a);
    const double qh = -0.5 * sq.hi, ql = -0.5 * sq.lo;
    const double S = qh * 92.33248261689366 + 6755399441055744.0;
    const double N = S - 6755399441055744.0;
    const int n = static_cast<int>(static_cast<int64_t>(bitsOf(S) - bitsOf(6755399441055744.0)));
    const int j = n & 63;
    // ln 2 / 64 as 32 bits and the rest: N times the head is exact.
    const DD rq = twoSum(qh - N * 0x1.62e42ff000000p-7, ql - N * -0x1.718432a1b0e26p-41);
    const double r = rq.hi + rq.lo;
    const double er =
        r + r * r * (0.5 + r * (0.1666666666665788 + r * (0.04166666666677052 + r * (0.008333341995140497 + r * 0.0013888870459233254))));
    const DD t = twoSum(kExpDH[j][0], kExpDH[j][1]);
    const DD ex = addDD(t, mulDD(t, DD{er, 0.0}));
    P = mulDD(P, ex);
    shift = (n - j) / 64;
  }
  const double f = doubleOf(static_cast<uint64_t>(shift + scale + 1023) << 52);
  P = DD{P.hi * f, P.lo * f};
  return x > 0 ? addDD(DD{1.0, 0.0}, DD{-P.hi, -P.lo}) : P;
}

// Phi of one special lane, as the classification of the rare-lane routines: NaN, infinities, tiny
// arguments, beyond U (1), below T (+0 and 17), else the general path.
inline int32_t cdfNormRare(double x, double t, double u, double* out) {
  const uint64_t b = bitsOf(x);
  if ((b & 0x7FFFFFFFFFFFFFFFu) > 0x7FF0000000000000u) {
    *out = x * x;
    return 0;
  }
  if ((b & 0x7FFFFFFFFFFFFFFFu) == 0x7FF0000000000000u) {
    *out = x > 0 ? 1.0 : 0.0;
    return 0;
  }
  if (((b >> 52) & 0x7FF) < 0x3B9) {
    *out = 0.5 + x;
    return 0;
  }
  if (x > u) {
    *out = 1.0 - 0x1.0000000000001p-1022;
    return 0;
  }
  if (x < t) {
    *out = 0x1p-1022 * unfused(0x1p-1022);
    return WarnUnderflow;
  }
  if (x > 0) {
    const DD r = cdfNormGeneral(x, 0);
    *out = r.hi + r.lo;
  } else {
    // Raised by 2^200 and scaled back with one rounding where the result is below the normal range: the
    // head is scaled (rounded to the subnormal grid), and what that rounding dropped, with the tail, is
    // added back in one more rounding, so that the pair is not rounded to a double first.
    const DD r = cdfNormGeneral(x, 200);
    const double y = r.hi * 0x1p-200;
    const double dropped = r.hi - y * 0x1p200;  // exact: below the grid step, in units of the head's ulp
    *out = y + (dropped + r.lo) * 0x1p-200;
  }
  return 0;
}

constexpr double kLowF = -14.170185089111328, kHighF = 5.41998291015625;
constexpr double kLowD = -38.485408335567335, kHighD = 8.292361075813595;

// ---- the kernels ---------------------------------------------------------------------------------------

// The grid of a kernel: shifter K and its pattern, clamp amax, the floor m of the step's argument, the
// scale 2^s and its inverse, T.
template <class T_, uint64_t KBits, uint64_t AmaxBits, int MExp, int S>
struct Grid {
  using T = T_;
  static T fromBits(uint64_t b) {
    if constexpr (sizeof(T) == 4) return floatOf(static_cast<uint32_t>(b));
    else return doubleOf(b);
  }
  static T K() { return fromBits(KBits); }
  static T amax() { return fromBits(AmaxBits); }
  // 2^e, a normal number of T.
  static T pow2(int e) {
    if constexpr (sizeof(T) == 4) return floatOf(static_cast<uint32_t>(127 + e) << 23);
    else return doubleOf(static_cast<uint64_t>(1023 + e) << 52);
  }
  static T m() { return pow2(MExp); }
  static T up() { return pow2(S); }
  static T down() { return pow2(-S); }
};

using GridSEP = Grid<float, 0x48800000u, 0x41630000u, -48, 48>;
using GridSLA = Grid<float, 0x48000000u, 0x4162C000u, -48, 48>;
using GridSHA = Grid<float, 0x48000000u, 0x4162C000u, -32, 64>;
using GridDEP = Grid<double, 0x42D0000000000000u, 0x4043400000000000u, -128, 128>;  // 2^46, 38.5
using GridDLA = Grid<double, 0x42C0000000000000u, 0x40433F0000000000u, -128, 128>;  // 2^45, 38.4921875

// Level corrections: v ~ Phi(-a) 2^s from the row j and the step.
enum class Cdf { SEP, SLA, SHA, DEP, DLA, DHA };

// The first column of a plain {A, B} table.
template <Cdf C>
inline auto plainTable() {
  if constexpr (C == Cdf::SEP) return &sCdfNorm_EP_Table[0][0];
  else if constexpr (C == Cdf::SLA) return &sCdfNorm_LA_Table[0][0];
  else if constexpr (C == Cdf::DEP) return &dCdfNorm_EP_Table[0][0];
  else return &dCdfNorm_LA_Table[0][0];
}

template <Cdf C, class V, class I>
inline V correction(I j, V d, V u) {
  using U = typename Lanes<V>::U;
  if constexpr (C == Cdf::SEP || C == Cdf::SLA || C == Cdf::DEP || C == Cdf::DLA) {
    const auto* tb = plainTable<C>();
    const V A = gather(tb, j + j), B = gather(tb, j + j + 1);
    if constexpr (C == Cdf::SEP) {
      V q = -0x1.56c28ep-5f * u;
      q = q + 0x1.569e06p-3f;
      q = q * u;
      q = q + -0x1.ffff16p-2f;
      q = u * q;
      const V t = B + q * B;
      return A - d * t;
    } else if constexpr (C == Cdf::SLA) {
      V q = 0x1.114f94p-7f * u + -0x1.559e44p-5f;
      q = q * u + 0x1.55554cp-3f;
      q = q * u + -0x1.fffff8p-2f;
      q = q * u;
      const V g = 0x1.00b66cp-3f * u + -0x1.569db6p-3f;
      const V T = g * (d * d) + q;
      const V t = B + T * B;
      return A - d * t;
    } else if constexpr (C == Cdf::DEP) {
      V Qa = -2.4914234950031343e-05 * u + 0.00019928882331276897;
      Qa = Qa * u + -0.0013888741291414501;
      Qa = Qa * u + 0.0083332538617517729;
      Qa = Qa * u + -0.041666667310122252;
      Qa = Qa * u + 0.166666668468198;
      V Qb = 0.014031116148495016 * u + -0.050541907071994921;
      Qb = Qb * u + 0.12499139258046472;
      Qb = Qb * u + -0.16665437033398192;
      V T = (d * d) * Qb;
      T = T + u * -0.49999999999533284;
      T = T + (u * u) * Qa;
      const V Bd = B * d;
      return A - (Bd + T * Bd);
    } else {
      V P1 = -7.7275531694489646e-05 * u + 0.00052162071005053398;
      for (double f : {-0.0029761867098294561, 0.013888871042027833, -0.050000000041038495, 0.12500000010111867})
        P1 = P1 * u + f;
      P1 = P1 * u;
      V P5 = -2.7583350893914007e-07 * u + 2.7582877546535433e-06;
      for (double g : {-2.4801575769844717e-05, 0.00019841261152255243, -0.0013888888891016096, 0.008333333334427321,
                       -0.041666666666665256, 0.16666666666666294})
        P5 = P5 * u + g;
      V P2 = -0.0026112560247965886 * u + 0.0089548297114973568;
      P2 = P2 * u + -0.020833226189996747;
      P2 = P2 * u + 0.024999851187922896;
      const V d2 = d * d;
      V X = P2 * d2;
      X = X + -0.16666666666659227;
      X = X + P1;
      V T = d2 * X;
      T = T - u * 0.5;
      T = T + (u * u) * P5;
      const V Bd = B * d;
      return A - (Bd + T * Bd);
    }
  } else if constexpr (C == Cdf::SHA) {
    const float* tb = reinterpret_cast<const float*>(sCdfNorm_HA_Table);
    const V A = gather(tb, j + j);
    const U BW = reinterpret_cast<U>(gather(tb, j + j + 1));  // the packed word, its bits only
    V P2 = -0x1.6c5faep-10f * u + 0x1.114528p-7f;
    P2 = P2 * u + -0x1.55554ep-5f;
    P2 = P2 * u + 0x1.555550p-3f;
    V P3 = -0x1.9a5d02p-5f * u + 0x1.0088cap-3f;
    P3 = P3 * u + -0x1.555516p-3f;
    V D = ((P3 * d) * d) * d;
    const V B = reinterpret_cast<V>((BW & 0x03FFFFFFu) + (reinterpret_cast<U>(A) & 0x7F800000u) - 0x00800000u);
    const V W = reinterpret_cast<V>((BW >> 26) | 0x3C800000u) - 0.015625f;  // w 2^-29, exact
    D = D - W;
    V Q = P2 * (u * u) - u * 0.5f;
    Q = Q * d;
    const V E = (D + Q) * B;
    const V Bh = bitAnd(B, reinterpret_cast<V>(U{} + 0xFFFF8000u));
    const V Bl = B - Bh;
    const V hd = Bh * d;
    const V s1 = A - hd;
    V e = hd - (A - s1);
    e = e + (d * Bl + E);
    return s1 - e;
  } else {
    const double* tb = reinterpret_cast<const double*>(dCdfNorm_HA_Table);
    const V A = gather(tb, j + j);
    const U BW = reinterpret_cast<U>(gather(tb, j + j + 1));
    V P5 = 2.5073952525948113e-08 * u + -2.758098356148715e-07;
    for (double g : {2.7557308290872694e-06, -2.4801577915714438e-05, 0.00019841269843700845, -0.0013888888890408243,
                     0.0083333333333331077, -0.041666666666665804, 0.16666666666666666})
      P5 = P5 * u + g;
    V P1 = 9.9336526732409343e-06 * u + -7.726274292936357e-05;
    for (double f : {0.00052083283173702522, -0.0029761875792573707, 0.013888888896244605, -0.050000000026261746,
                     0.12499999999996969})
      P1 = P1 * u + f;
    P1 = P1 * u;
    V P2 = 0.00057995664314885824 * u + -0.0026100735566542996;
    P2 = P2 * u + 0.0089285450553315548;
    P2 = P2 * u + -0.020833266384582005;
    P2 = P2 * u + 0.025000000091961638;
    const V P4 = 0.0026199333631322795 * u + -0.0030024730878838897;
    const V d2 = d * d;
    V X = P2 + P4 * d2;
    X = X * d2;
    X = X + -0.16666666666662946;
    X = X + P1;
    V D = (d2 * d) * X;
    const V B = reinterpret_cast<V>((BW & 0x007FFFFFFFFFFFFFu) + (reinterpret_cast<U>(A) & 0x7FF0000000000000u) -
                                    0x0010000000000000u);
    const V W = reinterpret_cast<V>((BW >> 55) | 0x3F60000000000000u) - 0.001953125;  // w 2^-61, exact
    D = D - W;
    V Q = (u * u) * P5 - u * 0.5;
    Q = Q * d;
    const V E = D + Q;
    const V Bh = bitAnd(B, reinterpret_cast<V>(U{} + 0xFFFFF80000000000u));
    const V hd = Bh * d;
    const V s1 = A - hd;
    const V Bl = B - Bh;
    V e = hd - (A - s1);
    e = e + (d * Bl + B * E);
    return s1 - e;
  }
}

template <Cdf C, class G>
struct CdfNorm {
  using T = typename G::T;
  static constexpr int kBlock = 32 / sizeof(T);
  static constexpr bool kAlignedHead = true;
  static constexpr T kFiller = T(0.75);
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    using I = typename Lanes<V>::Mask;
    const V a = minOf(absBits(x), splat<V>(G::amax()));
    const V S = a + G::K();
    const I j = reinterpret_cast<I>(reinterpret_cast<U>(S) - reinterpret_cast<U>(splat<V>(G::K())));
    const V r = S - G::K();
    const V d = maxOf(a, splat<V>(G::m())) - r;
    const V u = r * d;
    const V v = correction<C>(j, d, u);
    // (v + c1) c2: c1 = -2^s, c2 = -2^-s for x >= 0 (1 - Phi(-a)); c1 = 0, c2 = 2^-s for x < 0.
    const auto neg = reinterpret_cast<I>(x) < I{};
    const V c1 = select(neg, zero<V>(), splat<V>(-G::up()));
    const V c2 = select(neg, splat<V>(G::down()), splat<V>(-G::down()));
    return (v + c1) * c2;
  }
  template <class V>
  static auto special(V x, V) {
    constexpr T t = sizeof(T) == 4 ? static_cast<T>(kLowF) : static_cast<T>(kLowD);
    return ~(splat<V>(t) < x);  // x <= T and NaNs
  }
  static int32_t rare(const T* p, T* slot) {
    if constexpr (sizeof(T) == 4) return scdfnorm_cout_rare(p, slot);
    else return dcdfnorm_cout_rare(p, slot);
  }
};

template <class F>
StatusCode lanes(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  return runMaskedUnary<LaneKernel<F>>(sink, name, s, d, n);
}

}  // namespace

int32_t scdfnorm_cout_rare(const float* p, float* slot) {
  double r;
  const int32_t code = cdfNormRare(static_cast<double>(simd::ld<float>(p)), kLowF, kHighF, &r);
  *slot = static_cast<float>(r);
  return code;
}
int32_t dcdfnorm_cout_rare(const double* p, double* slot) { return cdfNormRare(simd::ld<double>(p), kLowD, kHighD, slot); }

}  // namespace vm

StatusCode own_wyqs_sCdfNorm_R3LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::CdfNorm<vm::Cdf::SLA, vm::GridSLA>>(k, "", s, d, n);
}
StatusCode own_wyqs_sCdfNorm_R3HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::CdfNorm<vm::Cdf::SHA, vm::GridSHA>>(k, "", s, d, n);
}
StatusCode own_wyqs_sCdfNorm_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::CdfNorm<vm::Cdf::SEP, vm::GridSEP>>(k, "", s, d, n);
}
StatusCode own_wyqs_dCdfNorm_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::CdfNorm<vm::Cdf::DLA, vm::GridDLA>>(k, "", s, d, n);
}
StatusCode own_wyqs_dCdfNorm_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::CdfNorm<vm::Cdf::DHA, vm::GridDLA>>(k, "", s, d, n);
}
StatusCode own_wyqs_dCdfNorm_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::CdfNorm<vm::Cdf::DEP, vm::GridDEP>>(k, "", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sCdfNorm)
WYQ_VM_EXPORT(dCdfNorm)
