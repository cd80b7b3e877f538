// Inverse hyperbolic tangents dst[i] = atanh(src[i]) = ln((1 + x)/(1 - x))/2 at three accuracies, single
// and double precision.
//
// Every kernel works on a = |x| and ORs the sign of x back at the end. Float kernels: an odd polynomial
// for small a, otherwise half the logarithm of q = (1 + a)/(1 - a) from q's exponent and significand
// (the high-accuracy kernel adds an addition-formula interval around 0.6875). Double kernels:
// ln(1 + u)/2 with u = 2a/(1 - a), u from a 12-bit reciprocal corrected by a fifth-order series on exact
// residuals, the logarithm from a 10-bit reciprocal R that picks a row of ln(R/512) (shared with the
// one-plus logarithms) and a short polynomial of the remainder.
//
// Special lanes (|x| >= 1 or NaN, through the rare-lane routines): x = +-1 gives +-infinity and
// WarnSingularity, 1 < |x| (infinities included) the default NaN and WarnDomain, a NaN its quiet form with
// no report. Reports go in element order in blocks and tails alike, so the status is the code of the
// highest-indexed reporting element wherever it stands.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/arc/arc_common.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/log/log1p_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using arc::bitsOfLanes;
using arc::keepBits;
using arc::lanesOfBits;

// ---- single precision ------------------------------------------------------------------------------------

struct AtanhSingleLanes {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static auto special(V x, V) {
    using I = typename Lanes<V>::Mask;
    return reinterpret_cast<I>(absBits(x)) >= splat<I>(0x3F800000);
  }
  // +-1: infinity with the sign, a pole; beyond: the default NaN, a domain error; a NaN: x times 1, its
  // quiet form.
  static int32_t rare(const float* p, float* slot) {
    uint32_t b;
    __builtin_memcpy(&b, p, 4);
    const uint32_t a = b & 0x7FFFFFFFu;
    if (a > 0x7F800000u) {
      float x;
      __builtin_memcpy(&x, p, 4);
      const float q = x * unfused(1.0f);  // the barrier keeps x * 1 from being folded to x
      __builtin_memcpy(slot, &q, 4);
      return 0;
    }
    const uint32_t r = a == 0x3F800000u ? (0x7F800000u | (b & 0x80000000u)) : arc::kDefaultNaNF;
    __builtin_memcpy(slot, &r, 4);
    return a == 0x3F800000u ? WarnSingularity : WarnDomain;
  }
};

// x^2 < 1/4 as patterns, the small range of the LA and EP kernels.
template <class V>
WYQ_SIMD_INLINE auto belowQuarter(V x2) {
  using I = typename Lanes<V>::Mask;
  return reinterpret_cast<I>(x2) < splat<I>(0x3E800000);
}
// q = 2^k (1 + f) for q >= 1: k the unbiased exponent as a float, f in [0, 1).
template <class V>
WYQ_SIMD_INLINE void exponentAndFraction(V q, V& k, V& f) {
  using I = typename Lanes<V>::Mask;
  const I b = reinterpret_cast<I>(q);
  k = toFloat((b >> 23) - 127);
  f = reinterpret_cast<V>((b & 0x007FFFFF) | 0x3F800000) - 1.0f;
}

struct AtanhSingleLA : AtanhSingleLanes {
  template <class V>
  static V fast(V x) {
    const V a = absBits(x);
    const V x2 = x * x;
    const V small =
        (((((((0.182304397f * x2 + 0.082126461f) * x2 + 0.146749645f) * x2 + 0.199777931f) * x2 + 0.333337396f) * x2) * a) + a);
    const V q = (a + 1.0f) / (1.0f - a);
    V k, f;
    exponentAndFraction(q, k, f);
    const V P = f * (0.499999911f + f * (-0.249986395f + f * (0.166366085f + f * (-0.122402608f +
                f * (0.0884934142f + f * (-0.0534713194f + f * (0.0217558239f + f * -0.00418130914f)))))));
    const V big = P + k * 0.346573591f;  // ln 2 / 2
    return orSign(select(belowQuarter(x2), small, big), x);
  }
};

struct AtanhSingleEP : AtanhSingleLanes {
  template <class V>
  static V fast(V x) {
    const V a = absBits(x);
    const V x2 = x * x;
    const V small = ((0.263935477f * x2 + 0.327951103f) * x2) * a + a;
    const V q = (1.0f + a) * rcpEstimate(1.0f - a);  // the estimate unrefined
    V k, f;
    exponentAndFraction(q, k, f);
    const V P = f * (0.499970585f + f * (-0.24844794f + f * (0.15290828f + f * (-0.0782667622f + f * 0.0204208214f))));
    const V big = P + k * 0.346573591f;
    return orSign(select(belowQuarter(x2), small, big), x);
  }
};

struct AtanhSingleHA : AtanhSingleLanes {
  template <class V>
  static V fast(V x) {
    using I = typename Lanes<V>::Mask;
    const V a = absBits(x);
    const I ab = reinterpret_cast<I>(a);
    // Above 0.600000024: t = (a - c)/(1 - c a) around c = 0.6875, atanh c = hi + lo; below, c = 0 and t = a.
    const auto around = ab > splat<I>(0x3F19999A);
    const V c = select(around, splat<V>(0.6875f), zero<V>());
    const V hi = select(around, splat<V>(0.843199492f), zero<V>());
    const V lo = select(around, splat<V>(-1.47157397e-08f), zero<V>());
    const V t = (c - a) / (a * c - 1.0f);
    const V t2 = t * t;
    const V Q = t2 * (0.333333969f + t2 * (0.19995752f + t2 * (0.143829495f + t2 * (0.100705765f +
                t2 * (0.149026588f + t2 * (-0.0929618105f + t2 * 0.29331392f))))));
    const V near = (((Q * t) + t) + lo) + hi;
    // From 0.75 on: q = 2a/(1 - a) + 1 = 2^k m with m in [0.70710677, 1.41421354), ln q = k ln 2 + ln m.
    // Unsigned: the special lanes' patterns (infinity, NaN) would overflow a signed addition.
    const V w = reinterpret_cast<V>(reinterpret_cast<typename Lanes<V>::U>(a) + 0x00800000u);
    const V q = w / (1.0f - a) + 1.0f;
    const I qb = reinterpret_cast<I>(q);
    const I F = qb & 0x007FFFFF;
    const I up = ((F + 0x4AFB0D) & 0x00800000) != 0;  // significand at least 1.41421354
    const V k = toFloat((qb >> 23) - 127 - up);        // up is -1 where set
    const V m = reinterpret_cast<V>(F | select(up, splat<I>(0x3F000000), splat<I>(0x3F800000)));
    const V f = m - 1.0f;
    const V P = f * (0.5f + f * (-0.249999925f + f * (0.166666567f + f * (-0.125009716f + f * (0.100015149f +
                f * (-0.083003372f + f * (0.070777975f + f * (-0.0664481521f + f * (0.0654851571f + f * -0.0387153104f)))))))));
    const V far = (P + k * 7.14303383e-07f) + k * 0.346572876f;  // ln 2 / 2 as head and tail
    return orSign(select(ab < splat<I>(0x3F400000), near, far), x);
  }
};

// ---- double precision --------------------------------------------------------------------------------------

// +-1: +-infinity, a pole; beyond 1 (infinities included): 0 times infinity, the default NaN, a domain
// error; a NaN: x x, its quiet form.
inline int32_t atanhRareD(const double* p, double* slot) {
  double x;
  __builtin_memcpy(&x, p, 8);
  double r;
  int32_t code = 0;
  if (x != x) {
    r = unfused(x) * x;
  } else if (x == 1.0 || x == -1.0) {
    r = __builtin_copysign(__builtin_inf(), x);
    code = WarnSingularity;
  } else {
    __builtin_memcpy(&r, &arc::kDefaultNaND, 8);
    code = WarnDomain;
  }
  __builtin_memcpy(slot, &r, 8);
  return code;
}

// Level 0 lower accuracy, 1 high accuracy, 2 enhanced performance.
template <int Level>
struct AtanhDouble {
  using T = double;
  static constexpr int kBlock = Level == 0 ? 4 : 8;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static auto special(V x, V) {
    return ~(absBits(x) < splat<V>(1.0));
  }
  static int32_t rare(const double* p, double* slot) { return atanhRareD(p, slot); }

  template <class V>
  static V fast(V x) {
    using L = typename Lanes<V>::U;  // unsigned: no 64-bit arithmetic shift before AVX-512
    const V a = absBits(x);
    // u = 2a/(1 - a). d = 1 - a carries its rounding error e0; heads of d and w = 2a keep 40 fraction bits
    // and r keeps 11, so dh r and wh r are exact.
    const V d = 1.0 - a;
    const V e0 = (1.0 - d) - a;
    const V w = a + a;
    const V dh = keepBits(d, 0xFFFFFFFFFFFFF000ull), dl = d - dh;
    const V wh = keepBits(w, 0xFFFFFFFFFFFFF000ull), wl = w - wh;
    const V r = keepBits(rcpEstimateViaFloat(dh), 0xFFFFFE0000000000ull);
    const V e = (1.0 - dh * r) - (dl + e0) * r;
    const V S = e + (e + e * e) * (e + e * e * e);  // 1/(1 - e) - 1 to the fifth order
    const V whr = wh * r, wlr = wl * r;
    const V W = whr * S + (wlr + wlr * S);
    const V u = whr + W;
    const V ul = W + (whr - u);  // the high-accuracy kernel's tail of u
    // 1 + u = h + l with h short enough that h c is exact (not in the enhanced-performance kernel).
    const V p = maxOf(splat<V>(1.0), u), q = minOf(splat<V>(1.0), u);
    const V sum = p + q;
    V h = sum;
    if constexpr (Level != 2) h = select(u < splat<V>(0x1p-31), sum, keepBits(sum, 0xFFFFFFFFFFFFFC00ull));
    const V l = q + (p - h);
    // h = 2^(E - 1023) m' 2^10 with m' in [2^-10, 2^-9); R = 1/m' rounded to an integer in [512, 1024];
    // c = R 2^(1013 - E) is close to 1/h.
    const L hb = reinterpret_cast<L>(h);
    const L Eb = hb & 0x7FF0000000000000ull;
    const V mp = reinterpret_cast<V>((hb & 0x000FFFFFFFFFFFFFull) | 0x3F50000000000000ull);
    const V shifter = splat<V>(6755399441055744.0);  // 1.5 2^52: R in the low bits
    const V Rs = rcpEstimateViaFloat(mp) + shifter;
    const V R = Rs - shifter;
    const V c = R * reinterpret_cast<V>(0x7F40000000000000ull - Eb);
    const V hc1 = h * c - 1.0;
    const V v = hc1 + l * c;
    const auto row = reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<L>(Rs) & 0x7FFu) - 512u);
    // E as a double: the biased exponent placed in the low bits of 2^52.
    const V E = reinterpret_cast<V>((Eb >> 52) | 0x4330000000000000ull) - 4503599627370496.0;
    V Lg;
    if constexpr (Level == 1) {
      const V vl = (l * c - (v - hc1)) + ul * c;
      const V Th = gather(&kLog1pHa64[0][0], row + row), Tt = gather(&kLog1pHa64[0][1], row + row);
      const V P = (0.33333333333308374 * v - 0.49999999999988803) + v * v * (0.20000036659494241 * v - 0.2500003054940248);
      const V A = Th + E * 0x1.62e42fefa0000p-1;  // ln 2 head: E times it is exact
      const V B = Tt + E * 1.6465949582866463e-12;
      const V H = A + v;
      Lg = H + ((vl + v * v * P) + (B + (v - (H - A))));
    } else {
      const V Tr = gather(kLog1pLa64, row);
      // The row of R > 724 holds -ln(R/1024), one ln 2 more than -ln(R/512).
      const V k = E - select(R > splat<V>(724.0), splat<V>(1023.0), splat<V>(1022.0));
      if constexpr (Level == 0) {
        const V P = (0.33333333333308374 * v - 0.49999999999988803) + v * v * (0.20000036659494241 * v - 0.2500003054940248);
        Lg = k * 0.69314718055994529 + (Tr + (v + v * v * P));
      } else {
        const V P = 0.33333333333308374 * v - 0.49999999999988803;
        Lg = (k * 0.69314718055994529 + (Tr + v)) + v * v * P;
      }
    }
    const V y = orSign(splat<V>(0.5), x) * Lg;
    // Below 2^-970 (u and the exponent steps lose x there): x x + x, which is x itself.
    return select(a < splat<V>(0x1p-970), orSign(x * x + x, x), y);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAtanh_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AtanhSingleLA>>(k, "Atanh 32f LA", s, d, n);
}
StatusCode own_wyqs_sAtanh_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AtanhSingleHA>>(k, "Atanh 32f HA", s, d, n);
}
StatusCode own_wyqs_sAtanh_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AtanhSingleEP>>(k, "Atanh 32f EP", s, d, n);
}
StatusCode own_wyqs_dAtanh_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AtanhDouble<0>>>(k, "Atanh 64f LA", s, d, n);
}
StatusCode own_wyqs_dAtanh_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AtanhDouble<1>>>(k, "Atanh 64f HA", s, d, n);
}
StatusCode own_wyqs_dAtanh_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AtanhDouble<2>>>(k, "Atanh 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAtanh)
WYQ_VM_EXPORT(dAtanh)
