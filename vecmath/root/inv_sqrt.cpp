// Inverse square roots dst[i] = 1/sqrt(src[i]) at three accuracies, single and double precision, from
// the processor's reciprocal-square-root estimate (RSQRTPS, relative error at most 1.5 * 2^-12).
//
//   32f LA, EP  one Newton step ((x y0) y0 - 3) (y0 * -0.5)
//   32f HA      the estimate cut to 9 significant bits (its square exact) and a degree-3 correction in the
//               residual e = y0 y0 x - 1
//   64f         the seeded 1/sqrt(x) of the square root, refined by the binomial series of degree 4 (LA,
//               also the EP slot) or 5 with a split residual (HA)
// Special values: +-0 gives the infinity of its sign with WarnSingularity, a negative element or -inf the
// default NaN with the sign set and WarnDomain, +inf gives +0 and a NaN its quiet form.
//
// 32f LA runs its blocks of 8 with the x87 unit set to 53-bit precision and rounds special elements
// through a scaled copy of the Newton step (x by 2^126, the result by 2^63). 32f EP and HA are masked
// loops over blocks of 16 whose rare lanes (everything but positive normal numbers) take a routine in
// double precision: a 65-entry seed table, a split residual and a degree-7 series.
#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/root/inv_sqrt_tables.h"
#include "vecmath/root/rsqrt.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// The Newton step of 32f LA and EP.
template <class V>
inline V newton(V x) {
  const V y0 = rsqrtEstimate(x);
  return (x * y0 * y0 - 3.0f) * (y0 * -0.5f);
}

template <class V>
inline auto positiveNormal(V x) {
  using T = typename Lanes<V>::T;
  constexpr T lo = sizeof(T) == 4 ? T(0x1p-126f) : T(0x1p-1022), hi = std::numeric_limits<T>::max();
  return (x >= splat<V>(lo)) & (x <= splat<V>(hi));
}

// ---- 32f LA ----------------------------------------------------------------------------------------------

// Blocks serve positive normal numbers up to the 4095th largest finite one; every other element is
// computed as the special groups do: numbers that are not positive normal (nor +inf or a positive NaN)
// are scaled by 2^126 first and the result by 2^63; then +inf gives +0, a zero the infinity of x's sign
// (18), a negative number the default NaN (19), a NaN its quiet form.
struct InvSqrtSingleLA {
  using T = float;
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    return newton(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return (x >= splat<V>(0x1p-126f)) & (x <= splat<V>(floatOf(0x7F7FFFFFu - 4094)));
  }
  static int32_t scalar(const float* p, float* r) {
    const float x = ld<float>(p);
    const bool plain = static_cast<int32_t>(bitsOf(x)) > 0x007FFFFF;
    const float xs = x * unfused(plain ? 1.0f : 0x1p126f);  // opaque: x * 1 quiets a NaN
    if (xs != xs) {
      *r = xs;  // the NaN made quiet by the scaling
      return 0;
    }
    if (xs == std::numeric_limits<float>::infinity()) {
      *r = 0.0f;
      return 0;
    }
    if (xs == 0) {
      *r = orSign(std::numeric_limits<float>::infinity(), x);
      return WarnSingularity;
    }
    if (xs < 0) {
      *r = defaultNaN<float>();
      return WarnDomain;
    }
    *r = viaLane(xs, [](auto v) { return newton(v); }) * (plain ? 1.0f : 0x1p63f);
    return 0;
  }
  static float orSign(float a, float s) { return floatOf(bitsOf(a) | (bitsOf(s) & 0x80000000u)); }
};

// ---- 32f EP and HA ---------------------------------------------------------------------------------------

// The rare-lane routine of EP and HA. A positive x = m 2^e (m in [1, 2)) is v 2^(e-q) with q the parity
// of e and v = m or 2m in [1, 4); T = the seed of v from j = round(32 (m - 1)) and q; with v T^2 = 1 - r,
// 1/sqrt(v) = T (1 + r/2 + 3r^2/8 + ...), the first-order term kept in two parts from the split residual.
int32_t invSqrtRare(const float* p, float* out) {
  const float x = ld<float>(p);
  const uint32_t b = bitsOf(x), m = b & 0x7FFFFFFFu;
  if (m > 0x7F800000u) {
    *out = unfused(x) / x;
    return 0;
  }
  if (b == 0x7F800000u) {
    *out = 0.0f;
    return 0;
  }
  if (b == 0xFF800000u) {
    *out = defaultNaN<float>();
    return WarnDomain;
  }
  const double d = x;
  if (m == 0) {
    *out = static_cast<float>(1.0 / unfused(d));
    return WarnSingularity;
  }
  if (b & 0x80000000u) {
    *out = defaultNaN<float>();
    return WarnDomain;
  }
  const uint64_t db = bitsOf(d);
  const int e = static_cast<int>((db >> 52) & 0x7FF) - 1023;
  const double mant = doubleOf((db & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const int q = e & 1;
  const double v = q ? 2 * mant : mant;
  const double shifter = doubleOf(0x42E0000000000020u);  // 2^47 + 1: neighbours 1/32 apart
  const int j = static_cast<int>(bitsOf(mant + shifter) - bitsOf(shifter)) - 32;
  const double T = kInvSqrtSeed[j + 32 * q];
  const double v27 = v * 0x1p27;
  const double vhi = v27 - (v27 - v), vlo = v - vhi;
  const double tt = T * T;
  const double r0 = 1.0 - vhi * tt;
  const double r = r0 - vlo * tt;
  const double r27 = r0 * 0x1p27;
  const double r0hi = r27 - (r27 - r0), r0lo = r0 - r0hi;
  static constexpr double c[8] = {0,
                                  0.37500000000000006,  // 0x3FD8000000000001
                                  0.31250000000027772,  // 0x3FD400000000138B
                                  0.27343749999332301,  // 0x3FD17FFFFFFE2A26
                                  0.24609374072343038,  // 0x3FCF7FFFEC1426E4
                                  0.22558602712930481,  // 0x3FCCE000C07A3B3E
                                  0.20955021595391707,  // 0x3FCAD28A9E3226DF
                                  0.19612130511003417};  // 0x3FC91A80BFBF8B2A
  double P = c[7];
  for (int k = 6; k >= 1; --k) P = P * r + c[k];
  P = (P * r) * r;
  const double a = (T * 0.5) * r0hi;
  const double s = T + a;
  const double err = a + (T - s);
  const double Q = P - 0.5 * (vlo * tt - r0lo);
  const double scale = doubleOf(static_cast<uint64_t>(1023 - (e - q) / 2) << 52);
  *out = static_cast<float>(((T * Q + err) + s) * scale);
  return 0;
}

template <bool High>
struct InvSqrtSingleMasked {
  using T = float;
  static constexpr int kBlock = 16;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    if (!High) return newton(x);
    using U = typename Lanes<V>::U;
    const V y0 = reinterpret_cast<V>(reinterpret_cast<U>(rsqrtEstimate(x)) & 0xFFFF8000u);
    const V e = y0 * y0 * x - 1.0f;
    const V d = e * ((-0.3125f * e + 0.375f) * e - 0.5f);
    return y0 + y0 * d;
  }
  template <class V>
  static auto special(V x, V) {
    return ~positiveNormal(x);
  }
  static int32_t rare(const float* x, float* slot) { return invSqrtRare(x, slot); }
};

// ---- 64f LA and HA ---------------------------------------------------------------------------------------

template <bool High>
struct InvSqrtDouble {
  using T = double;
  static constexpr int kBlock = 4;
  template <class V>
  static V fast(V x) {
    const V y0 = rsqrtSeed(x);
    const V yy = y0 * y0;
    V t;
    if (High) {
      using Q = Vec<uint64_t, sizeof(V)>;
      const V xhi = reinterpret_cast<V>(reinterpret_cast<Q>(x) & 0xFFFFFFFF00000000u), xlo = x - xhi;
      t = (xhi * yy - 1.0) + xlo * yy;
    } else {
      t = x * yy - 1.0;
    }
    return binomialSeries<High ? 5 : 4>(t) * y0 + y0;
  }
  template <class V>
  static auto ordinary(V x, V) {
    return positiveNormal(x);
  }
  static int32_t scalar(const double* p, double* r) {
    const double x = ld<double>(p);
    switch (classify(x)) {
      case Cls::PosNormal:
        *r = viaLane(x, [](auto v) { return fast(v); });
        return 0;
      case Cls::PosSubnormal:
        *r = viaLane(x * 0x1p54, [](auto v) { return fast(v); }) * 0x1p27;
        return 0;
      case Cls::NaN:
        *r = quieted(x);
        return 0;
      case Cls::PosInf:
        *r = 0.0;
        return 0;
      case Cls::Zero:
        *r = doubleOf(0x7FF0000000000000u | (bitsOf(x) & 0x8000000000000000u));
        return WarnSingularity;
      case Cls::Negative:
        break;
    }
    *r = defaultNaN<double>();
    return WarnDomain;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sInvSqrt_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::InvSqrtSingleLA>, vm::EnvX87Double>(k, "InvSqrt 32f LA", s, d, n);
}
StatusCode own_wyqs_sInvSqrt_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::InvSqrtSingleMasked<true>>>(k, "InvSqrt 32f HA", s, d, n);
}
StatusCode own_wyqs_sInvSqrt_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::InvSqrtSingleMasked<false>>>(k, "InvSqrt 32f EP", s, d, n);
}
StatusCode own_wyqs_dInvSqrt_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::InvSqrtDouble<false>>>(k, "InvSqrt 64f LA", s, d, n);
}
StatusCode own_wyqs_dInvSqrt_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::InvSqrtDouble<true>>>(k, "InvSqrt 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sInvSqrt)
WYQ_VM_EXPORT(dInvSqrt)
