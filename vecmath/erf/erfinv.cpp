// Inverse error function dst[i] = erfinv(src[i]) at three accuracies, single and double precision.
//
// One method over the whole open interval: q = 1 - |x| picks a row of the ErfcInv tables (F_erfinv(q) =
// erfinv(x)/x = -erfcinv(q)/(q - 1), so the rows serve with their sign turned, which here is the sign of
// the result: every operation of the evaluation changes sign with the coefficients, exactly), and the
// result is x F. The double EP kernel has a table of its own (the unscaled offset, ascending rows and a
// last row for q = 1) and no special lane below |x| = 1. Special lanes: the poles +-1 (+-inf, 18), the
// domain (|x| > 1, infinities: the default NaN, 19), NaN (quiet, no code), and in all but double EP the
// tiny arguments below the first row, whose result is sqrt(pi)/2 x rounded once.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/erf/erfinv_common.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace erfinv {

#include "vecmath/erf/erfinv_tables.h"

namespace {

// ---- double --------------------------------------------------------------------------------------------

// The rare-lane routine of the double kernels.
int32_t derfinvRare(const double* px, double* slot) {
  const double v = *px * 1.0;
  const uint64_t b = simd::bitsOf(v);
  if ((b & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) {
    if (b & 0x000FFFFFFFFFFFFFull) {
      *slot = quieted(v);
      return 0;
    }
    *slot = defaultNaND();
    return StatusCode(WarnDomain);
  }
  const double a = __builtin_fabs(v);
  if (a < 0x1p-35) {
    if (a == 0) {
      *slot = v;
      return 0;
    }
    // (sqrt(pi)/2) v from a short head of w = v 2^256 (its product with the 11-bit head of sqrt(pi)/2
    // is exact) and the tails.
    const double w = v * 0x1p256;
    const double h = simd::unfused(w * 103079215105.0) - simd::unfused(w * 103079215104.0);
    const double l = w - h;
    const double hc = h * 0.88623046875;
    const double t = l * 0.88623046875 + w * -3.5432972419863509e-06;
    const double r = hc + t;
    if (__builtin_fabs(r) >= 0x1p-766) {
      *slot = r * 0x1p-256;
      return 0;
    }
    // A subnormal result: hc lies on the subnormal grid (multiples of 2^-818 here; w < 2^-765, so h keeps
    // no bit below 2^-783), so rounding t alone onto the grid rounds the sum once; the sum and the scaling
    // are then exact.
    constexpr double kShift = 0x1.8p-766;  // its unit in the last place is 2^-818
    const double tg = simd::unfused(t + kShift) - kShift;
    *slot = (hc + tg) * 0x1p-256;
    return 0;
  }
  if (a == 1.0) {
    *slot = __builtin_copysign(infD(), v);
    return StatusCode(WarnSingularity);
  }
  *slot = defaultNaND();
  return StatusCode(WarnDomain);
}

// Regular when 2^-53 (1 + 2^-20) <= |x| < 1 (the upper word of |x| strictly between 0x3CA00000 and
// 0x3FF00000).
template <class V>
inline auto regularDouble(V a) {
  return (a >= 0x1.0000100000000p-53) & (a < 1.0);
}

template <Level L>
struct ErfInvDouble {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  static constexpr const double* table() { return L == Level::HA ? &dErfcInv_HA_Table[0][0] : &dErfcInv_LA_Table[0][0]; }
  template <class V>
  static V fast(V x) {
    using M = typename Lanes<V>::Mask;
    const V a = simd::absBits(x);
    const V q = 1.0 - a;
    M row;
    V w;
    rowOfDouble<Level::LA>(q, row, w);
    row = row & regularDouble(a);
    if constexpr (L == Level::LA) {
      return -(x * horner<12, 11, 0>(table(), row, w));
    } else {
      const V xh = headOf(x), xl = x - xh;
      const V eq = (1.0 - q) - a;  // the rounding error of q, exact
      const V s = valueOf<V>(0x7FE0000000000000ull - (bitsOf(q) & 0x3FF0000000000000ull));  // 2^-(e of q)
      const V ew = s * eq;
      const V w1 = ew + w;
      const V wh = headOf(w), wl = w1 - wh;
      const V c15 = coefOf<17>(table(), row, 15), c16 = coefOf<17>(table(), row, 16);
      const V ah = wh * c16;
      const V S = c15 + ah;
      const V Sh = headOf(S);
      const V Sl = ah + (c15 - Sh);
      const V Tp = horner<17, 14, 0>(table(), row, w1);
      const V Lt = (c16 * wl + Sl) + Tp;
      return -(xh * Sh + (Sh * xl + Lt * x));
    }
  }
  template <class V>
  static auto special(V x, V) {
    return ~regularDouble(simd::absBits(x));
  }
  static int32_t rare(const double* x, double* slot) { return derfinvRare(x, slot); }
};

// EP: only |x| >= 1 is special; q = 1 - min(|x|, 1 - 2^-53) lies in [2^-53, 1], and q = 1 (every |x| up
// to 2^-54, zeros and NaN-free tiny values) reads the constant row 848.
struct ErfInvDoubleEP {
  using T = double;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    using M = typename Lanes<V>::Mask;
    constexpr double kBelowOne = 0x1.fffffffffffffp-1;
    const V a = simd::absBits(x);
    const V m = simd::select(a < kBelowOne, a, simd::splat<V>(kBelowOne));  // a NaN gives kBelowOne
    const V q = 1.0 - m;
    const auto t = bitsOf(q) & 0x3FFF000000000000ull;
    const V v = q - valueOf<V>(t | 0x0000800000000000ull);
    const M row = reinterpret_cast<M>(t >> 48) - 0x3CA0;
    const double* tab = &dErfInv_EP_Table[0][0];
    const V F = coefOf<4>(tab, row, 3) + v * (coefOf<4>(tab, row, 2) + v * (coefOf<4>(tab, row, 1) + v * coefOf<4>(tab, row, 0)));
    return x * F;
  }
  template <class V>
  static auto special(V x, V) {
    return simd::absBits(x) >= 1.0;
  }
  static int32_t rare(const double* x, double* slot) { return derfinvRare(x, slot); }
};

// ---- float -----------------------------------------------------------------------------------------------

// Regular when 2^-24 < |x| < 1, as patterns.
template <class V>
inline auto regularFloat(V a) {
  using M = typename Lanes<V>::Mask;
  const M b = reinterpret_cast<M>(a);
  return (b > 0x33800000) & (b < 0x3F800000);
}

// The special lanes of the single kernels. |x| = 2^-24 is flagged but keeps the regular result.
int32_t serfinvRare(const float* px, float* slot) {
  const float x = *px;
  const uint32_t a = simd::bitsOf(x) & 0x7FFFFFFFu;
  if (a > 0x7F800000u) {
    *slot = quieted(x);
    return 0;
  }
  if (a > 0x3F800000u) {
    *slot = defaultNaNF();
    return StatusCode(WarnDomain);
  }
  if (a == 0x3F800000u) {
    *slot = __builtin_copysignf(infF(), x);
    return StatusCode(WarnSingularity);
  }
  if (a < 0x33800000u) {
    *slot = static_cast<float>(static_cast<double>(x) * 0.88622692545275805);
    return 0;
  }
  return 0;
}

template <Level L>
struct ErfInvFloat {
  using T = float;
  static constexpr int kBlock = L == Level::HA ? 8 : 16;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  static constexpr const float* table() {
    return L == Level::HA ? &sErfcInv_HA_Table[0][0] : L == Level::LA ? &sErfcInv_LA_Table[0][0] : &sErfcInv_EP_Table[0][0];
  }
  template <class V>
  static V fast(V x) {
    using M = typename Lanes<V>::Mask;
    const V a = simd::absBits(x);
    const V q = 1.0f - a;
    M row;
    V w;
    // The ErfcInv numbering (rows for [1, 2) first): a special lane reads the first row of [0.5, 1).
    rowOfFloat<L, L == Level::EP ? 0x7FF : 0x3FF>(q, row, w);
    constexpr int kFirst = L == Level::EP ? 16 : 8;
    row = simd::select(regularFloat(a), row, simd::splat<M>(kFirst));
    if constexpr (L == Level::LA) {
      return -(horner<4, 3, 0>(table(), row, w) * x);
    } else if constexpr (L == Level::EP) {
      return -((coefOf<2>(table(), row, 0) + coefOf<2>(table(), row, 1) * w) * x);
    } else {
      const V xh = headOf(x), xl = x - xh;
      const V eq = (1.0f - q) - a;
      const V s = valueOf<V>(0x7F000000u - (bitsOf(q) & 0x3F800000u));
      const V ew = s * eq;
      const V w1 = ew + w;
      const V wh = headOf(w), wl = w1 - wh;
      const V Tp = horner<8, 5, 0>(table(), row, w1);
      const V c6 = coefOf<8>(table(), row, 6), c7 = coefOf<8>(table(), row, 7);
      const V ah = wh * c7;
      const V bw = c7 * wl + Tp;
      const V S = (bw + ah) + c6;
      const V Sh = headOf(S);
      const V Sl = bw + (ah + (c6 - Sh));
      return -(xh * Sh + (Sh * xl + Sl * x));
    }
  }
  template <class V>
  static auto special(V x, V) {
    return ~regularFloat(simd::absBits(x));
  }
  static int32_t rare(const float* x, float* slot) { return serfinvRare(x, slot); }
};

}  // namespace
}  // namespace erfinv
}  // namespace vm

#define WYQ_ERFINV_KERNEL(name, T, K, text)                                              \
  StatusCode name(const vm::ErrorSink& k, const T* s, T* d, int32_t n) {                 \
    return vm::runMaskedUnary<vm::LaneKernel<vm::erfinv::K>>(k, text, s, d, n);          \
  }
WYQ_ERFINV_KERNEL(own_wyqs_sErfInv_R2LAynn, Wyq32f, ErfInvFloat<vm::erfinv::Level::LA>, "ErfInv 32f LA")
WYQ_ERFINV_KERNEL(own_wyqs_sErfInv_R2HAynn, Wyq32f, ErfInvFloat<vm::erfinv::Level::HA>, "ErfInv 32f HA")
WYQ_ERFINV_KERNEL(own_wyqs_sErfInv_R2EPnnn, Wyq32f, ErfInvFloat<vm::erfinv::Level::EP>, "ErfInv 32f EP")
WYQ_ERFINV_KERNEL(own_wyqs_dErfInv_R2LAynn, Wyq64f, ErfInvDouble<vm::erfinv::Level::LA>, "ErfInv 64f LA")
WYQ_ERFINV_KERNEL(own_wyqs_dErfInv_R2HAynn, Wyq64f, ErfInvDouble<vm::erfinv::Level::HA>, "ErfInv 64f HA")
WYQ_ERFINV_KERNEL(own_wyqs_dErfInv_R2EPnnn, Wyq64f, ErfInvDoubleEP, "ErfInv 64f EP")
#undef WYQ_ERFINV_KERNEL

WYQ_NS_END

WYQ_VM_EXPORT(sErfInv)
WYQ_VM_EXPORT(dErfInv)
