// Complementary error function dst[i] = erfc(src[i]): three single-precision kernels and one double
// kernel serving every 64f slot.
//
// For a = |x| >= 0, erfc(a) = exp(-a^2) R(a) with R(a) = exp(a^2) erfc(a) smooth and slowly falling;
// exp(-a^2) = 2^k 2^(j/128) exp(r) by a shifter reduction, R by a polynomial per interval (EP: one
// polynomial in a - 5 over the whole range). A negative x uses erfc(x) = 2 - erfc(|x|): the power of two
// carries the sign of x and 2 is added. 32f HA and LA compute in double and round once.
//
// Lanes beyond the arithmetic's range get fixed results, and results below the normal range report
// WarnUnderflow (17), through the rare-lane routine:
//   64f        NaN: x x;  x <= -27.22601318359375: 2;  x >= 27.226028442382812: +0;
//              17 for 26.543258454250978 < x < +inf
//   32f HA LA  NaN: x 2;  x < -3.8325066566467285 (from 0xC07547CB): 2;  x >= 10.054195404052734: +0;
//              17 for 9.194549560546875 <= x <= FLT_MAX
//   32f EP     NaN: x itself;  |x| > 10.0541954 gives 2 or +0 by the arithmetic;  17 as HA and LA
// The lanes the routine serves are flagged from the argument alone (every reporting or fixed lane in
// whatever block it stands), so a result depends on its argument only. -3.8325066566467285 itself
// gives 1.99999988, what 2 - erfc(3.8325066566467285) = 2 - 5.96047392e-8 rounds to; from the next
// float down the arithmetic reaches 2.0 by itself.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/erf/erfc_tables.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/exp/expm1_tables.h"  // kExpm1DM: 2^(j/128) as a 26-bit head and a double tail
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// v with the low 27 bits of its pattern cleared (26 significant bits: products of two are exact).
template <class V>
inline V head27(V v) {
  return bitAnd(v, reinterpret_cast<V>(typename Lanes<V>::U{} + 0xFFFFFFFFF8000000u));
}

// The pattern of 2^(k + bias) from the shifter sum S = N + 1.5 2^52, k = floor(N / 128), valid while
// k + bias + 1023 lies in 1 .. 2046.
template <class V>
inline V powerOfTwo(V S, int bias) {
  using U = typename Lanes<V>::U;
  const U sb = reinterpret_cast<U>(S);
  return reinterpret_cast<V>(((sb + static_cast<uint64_t>((1023 + bias) * 128)) << 45) & 0x7FF0000000000000u);
}

// Row i of an interval table from the interval's lower bound `base` (its upper word, cut to the bits
// `mask`) in steps of 2^shift of the upper word.
template <class V>
inline typename Lanes<V>::Mask intervalRow(V a, uint64_t mask, uint64_t base, int shift) {
  using U = typename Lanes<V>::U;
  const U hw = (reinterpret_cast<U>(a) >> 32) & mask;
  return reinterpret_cast<typename Lanes<V>::Mask>((hw - base) >> shift);
}

// ---- double ------------------------------------------------------------------------------------------------

template <class V>
inline V erfcDouble(V x) {
  using L = typename Lanes<V>::Mask;
  const V a = absBits(x);
  const V ah = head27(a), al = a - ah;
  const V t = ah * (-ah);
  V e = (-ah) * al;
  e = e + e;
  e = e - al * al;
  const V H = head27(t);
  const V Lt = (t - H) + e;
  const V S = H * 184.6649652337873 + 6755399441055744.0;  // 128/ln 2, 1.5 2^52
  const V N = S - 6755399441055744.0;
  V r = H - N * 0.0054152123630046844;  // ln2/128 in two parts, the first of 21 bits
  r = r - N * -1.4880111718420063e-11;
  r = r + Lt;
  V p = (1.0 / 120) * r + 1.0 / 24;
  p = p * r + 1.0 / 6;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r;
  const L j = reinterpret_cast<L>(reinterpret_cast<typename Lanes<V>::U>(S) & 0x7Fu) * 2;
  const V Thi = gather(&kExpm1DM[0][0], j), Tlo = gather(&kExpm1DM[0][0], j + 1);
  const V E = p * (Thi + Tlo) + Tlo;
  // 2^k down to 2^-1070: built as 2^(k + 154), scaled by 2^-154 exactly.
  const V sigma = orSign(powerOfTwo(S, 154), x) * 0x1p-154;
  // Interval 0 below 0.25 (the index is negative there); arguments from 28 on, whose results are fixed,
  // read the last row so that every index stays inside the table.
  L i = intervalRow(a, 0x7FFC0000u, 0x3FCC0000u, 18);
  i = select(a >= splat<V>(0.21875), i, L{});
  i = select(a < splat<V>(28.0), i, L{} + 27);
  const L row = i * 17;
  const double* tb = &dErfc_Table[0][0];
  const V y = a - gather(tb, row);
  V q = gather(tb, row + 16);
  for (int k = 15; k >= 5; --k) q = q * y + gather(tb, row + k);
  q = q * y;
  const V e0 = gather(tb, row + 1), e1 = gather(tb, row + 2), e2 = gather(tb, row + 3), e3 = gather(tb, row + 4);
  const V s1 = e3 + q;
  V f1 = (q - (s1 - e3)) + ((q - s1) + e3);
  f1 = f1 + e2;
  const V Sh = head27(s1);
  const V Sl = f1 + (s1 - Sh);
  const V yh = head27(y), yl = y - yh;
  V lo = Sl * yl + yl * Sh;
  lo = lo + yh * Sl;
  const V m = Sh * yh;
  const V s2 = e1 + m;
  V f2 = (m - (s2 - e1)) + ((m - s2) + e1);
  f2 = f2 + lo;
  f2 = f2 + e0;
  const V Ph = head27(s2);
  const V Pl = f2 + (s2 - Ph);
  V Ls = Pl * E + Ph * E;
  Ls = Ls + Pl * Thi;
  const V Hp = Ph * Thi;
  // Where the result may be subnormal (x >= 26.543243408203125): one rounding at the end.
  const V small = (Ls + Hp) * sigma;
  const V A = bitAnd(splat<V>(2.0), reinterpret_cast<V>(reinterpret_cast<typename Lanes<V>::Mask>(x) < typename Lanes<V>::Mask{}));
  const V h = Hp * sigma;
  const V u = A + h;
  V yb = (A - u) + h;
  yb = yb + Ls * sigma;
  yb = yb + u;
  return select(x >= splat<V>(26.543243408203125), small, yb);
}

struct ErfcDouble {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    return erfcDouble(x);
  }
  template <class V>
  static auto special(V x, V) {
    return ~(absBits(x) < splat<V>(26.543243408203125));  // the upper word from 0x403A8B12; NaNs too
  }
  static int32_t rare(const double* p, double* slot) {
    const double x = ld<double>(p);
    const uint64_t b = bitsOf(x);
    const uint32_t hw = static_cast<uint32_t>(b >> 32), m = hw & 0x7FFFFFFFu;
    if ((b & 0x7FFFFFFFFFFFFFFFu) > 0x7FF0000000000000u) {
      *slot = x * x;
      return 0;
    }
    if (hw & 0x80000000u) {
      if (m >= 0x403B39DCu) *slot = 2.0;
      return 0;
    }
    if (m >= 0x403B39DDu) {
      *slot = 0.0;
      return m < 0x7FF00000u ? WarnUnderflow : 0;
    }
    return b > 0x403A8B12FC6E4891u ? WarnUnderflow : 0;
  }
};

// ---- single, HA and LA (in double) --------------------------------------------------------------------

template <bool High, class W>
inline W erfcSingleHalf(W xd) {
  using L = typename Lanes<W>::Mask;
  const W a = absBits(xd);
  const W t = -(a * a);
  const W S = t * 184.6649652337873 + 6755399441055744.0;
  const W N = S - 6755399441055744.0;
  const W r = t - N * 0.0054152123481245725;
  W p = (1.0 / 24) * r + 1.0 / 6;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r;
  p = p + 1.0;
  const L j = reinterpret_cast<L>(reinterpret_cast<typename Lanes<W>::U>(S) & 0x7Fu);
  const W sigma = orSign(powerOfTwo(S, 0), xd);
  const W E = (p * sigma) * gather(kExpDL, j);
  W P;
  if (High) {
    // Interval 0 below 0.21875 and from 12 on (the fixed-result lanes).
    L i = intervalRow(a, 0x7FFC0000u, 0x3FCC0000u, 18);
    i = select((a >= splat<W>(0.21875)) & (a < splat<W>(12.0)), i, L{});
    const L row = i * 8;
    const double* tb = &sErfc_HA_Table[0][0];
    const W y = a - gather(tb, row + 7);
    P = gather(tb, row + 6);
    for (int k = 5; k >= 0; --k) P = P * y + gather(tb, row + k);
  } else {
    // Interval 0 below 0.01513671875 and from 10.5 on.
    L i = intervalRow(a, 0x7FFF0000u, 0x3F8F0000u, 16);
    i = select((a >= splat<W>(0.01513671875)) & (a < splat<W>(10.5)), i, L{});
    const L row = i * 4;
    const double* tb = &sErfc_LA_Table[0][0];
    P = ((gather(tb, row + 3) * a + gather(tb, row + 2)) * a + gather(tb, row + 1)) * a + gather(tb, row);
  }
  const W A = bitAnd(splat<W>(2.0), reinterpret_cast<W>(reinterpret_cast<L>(xd) < L{}));
  return A + P * E;
}

template <bool High>
struct ErfcSingle {
  using T = float;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    Vec<double, sizeof(V)> lo, hi;
    widen(x, lo, hi);
    return narrow(erfcSingleHalf<High>(lo), erfcSingleHalf<High>(hi));
  }
  // Positive arguments from 9.194549560546875 on (infinity and positive NaNs included), |x| above
  // 10.0541954 (negative NaNs included).
  template <class V>
  static auto special(V x, V) {
    using I = typename Lanes<V>::Mask;
    const I b = reinterpret_cast<I>(x);
    return (b >= 0x41131CE0) | ((b & 0x7FFFFFFF) > 0x4120DDFC);
  }
  static int32_t rare(const float* p, float* slot) {
    const float x = ld<float>(p);
    const uint32_t b = bitsOf(x);
    if ((b & 0x7FFFFFFFu) > 0x7F800000u) {
      *slot = x * 2.0f;
      return 0;
    }
    if (b >= 0xC07547CBu) {  // x < -3.8325066566467285, -inf included
      *slot = 2.0f;
      return 0;
    }
    if (b >= 0x80000000u) return 0;
    if (b >= 0x4120DDFCu) {
      *slot = 0.0f;
      return b < 0x7F800000u ? WarnUnderflow : 0;
    }
    return b >= 0x41131CE0u ? WarnUnderflow : 0;
  }
};

// ---- single, EP ------------------------------------------------------------------------------------------

struct ErfcSingleEP {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V a = absBits(x);
    const V x2 = x * x;
    const V w = a - 5.0f;
    const V w2 = w * w;
    const V A = bitAnd(splat<V>(2.0f), reinterpret_cast<V>(reinterpret_cast<typename Lanes<V>::Mask>(x) < typename Lanes<V>::Mask{}));
    const V t = x2 * 0x1.715476p+0f + 12582912.0f;  // log2 e, 1.5 2^23
    const V n = t - 12582912.0f;
    // 2^(20 - n) from the sign-and-exponent field (0x93 - bits(t)) mod 512, then 2^-20: exact while
    // n <= 146, which holds wherever v is used.
    const U field = ((0x93u - reinterpret_cast<U>(t)) & 0x1FFu) << 23;
    const V sigma = orSign(reinterpret_cast<V>(field) * 0x1p-20f, x);
    const V r = n * 0x1.62e430p-1f - x2;
    V p = 0x1.555556p-5f * r + 0x1.555556p-3f;
    p = p * r + 0.5f;
    p = p * r + 1.0f;
    p = p * r + 1.0f;
    const V E = p * sigma;
    V q1 = splat<V>(-0x1.dc54cap-33f);
    for (float c : {0x1.02583ap-27f, -0x1.37b8c2p-23f, -0x1.aad546p-23f, -0x1.86217ap-16f, -0x1.93cfdap-11f,
                    -0x1.5d2878p-6f})
      q1 = q1 * w2 + c;
    V q0 = splat<V>(0x1.d9b8dep-30f);
    for (float c : {-0x1.3e58ccp-24f, 0x1.bdfe64p-20f, -0x1.433cf6p-17f, 0x1.9cda00p-13f, 0x1.0303a0p-8f,
                    0x1.c58834p-4f})
      q0 = q0 * w2 + c;
    const V P = q1 * w + q0;
    const V v = bitAnd(P * E, reinterpret_cast<V>(a <= splat<V>(0x1.41bbf8p+3f)));  // 10.0541954
    return A + v;
  }
  // NaNs (written back unchanged) and the reporting arguments, 9.194549560546875 <= x <= FLT_MAX.
  template <class V>
  static auto special(V x, V) {
    using I = typename Lanes<V>::Mask;
    const I b = reinterpret_cast<I>(x);
    return ((b >= 0x41131CE0) & (b < 0x7F800000)) | ((b & 0x7FFFFFFF) > 0x7F800000);
  }
  static int32_t rare(const float* p, float* slot) {
    const float x = ld<float>(p);
    if ((bitsOf(x) & 0x7FFFFFFFu) > 0x7F800000u) {
      __builtin_memcpy(slot, p, sizeof x);
      return 0;
    }
    return WarnUnderflow;
  }
};

template <class F>
StatusCode lanes(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  return runMaskedUnary<LaneKernel<F>>(sink, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sErfc_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::ErfcSingle<false>>(k, "Erfc 32f LA", s, d, n);
}
StatusCode own_wyqs_sErfc_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::ErfcSingle<true>>(k, "Erfc 32f HA", s, d, n);
}
StatusCode own_wyqs_sErfc_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::ErfcSingleEP>(k, "Erfc 32f EP", s, d, n);
}
StatusCode own_wyqs_dErfc_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::ErfcDouble>(k, "Erfc 64f", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sErfc)
WYQ_VM_EXPORT(dErfc)
