// Inverse hyperbolic cosine: dst[i] = acosh(src[i]) = ln(x + sqrt(x^2 - 1)) for x >= 1; acosh(1) = +0,
// acosh(+inf) = +inf. Every x below 1 (-0, +0 and -inf included) gives a NaN and WarnDomain (19), one
// report per element in element order; NaN inputs give a NaN without a report.
//   32f LA and HA (A21, A24)  the float high-accuracy method: from 4 on the float logarithm, 1 to 4 the
//        double cubic table; domain result 0x7FFFFFFF; NaNs and +inf pass unchanged.
//   32f EP (A11)  square root from the reciprocal-square-root estimate and one Newton step; below 1.5 a
//        series in sqrt(x - 1), above it a quartic logarithm; from the pattern 0x5F7FFFFF on ln(2x);
//        domain result 0xFFC00000; NaNs with the sign bit set come out quiet, others pass unchanged.
//   64f LA (A50), EP (A26)  ln(1 + w), w = (x - 1) + sqrt((x + 1)(x - 1)), through a reciprocal estimate
//        rounded to an integer R in 512..1024 that indexes a 513-entry table; EP takes its square root
//        from a 12-bit estimate with a second-order correction. From 2^30 on ln(2x). Domain result
//        0xFFF8000000000000; NaNs come out quiet.
//   64f HA (A53)  the extended-precision method; 1 <= x < 1 + 2^-11 a series in sqrt(2(x - 1)); domain
//        result 0x7FFFFFFFFFFFFFFF, also for a NaN with the sign bit set (without a report).
// Every element's result depends on its value only: x = 4 (32f LA/HA) is the float logarithm wherever it
// stands.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/acosh_tables.h"
#include "vecmath/hyper/asinh_methods.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace hyper;

// ---- 32f LA and HA --------------------------------------------------------------------------------------

struct AcoshFloatHA {
  using T = float;
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    return floatLogHA<-1>(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    using I = Vec<int32_t, sizeof(V)>;
    const I b = reinterpret_cast<I>(x);
    return (b >= static_cast<int32_t>(0x40800000)) & (b < static_cast<int32_t>(0x7F800000));
  }
  static int32_t scalar(const float* px, float* out) {
    const float x = ld<float>(px);
    const uint32_t b = bitsOf(x);
    if (static_cast<int32_t>(b) < 0x3F800000) {
      if (b > 0xFF800000u) {
        *out = x;
        return 0;
      }
      *out = floatOf(0x7FFFFFFFu);
      return WarnDomain;
    }
    if (b >= 0x7F800000u) {
      *out = x;
    } else if (b >= 0x40800000u) {
      *out = viaLane(x, [](auto v) { return fast(v); });
    } else {
      *out = cubicLogHA<-1>(x);
    }
    return 0;
  }
};

// ---- 32f EP ---------------------------------------------------------------------------------------------

// sqrt(w) from the estimate g and one Newton step: s0 = w g, -0.5 s0 (g s0 - 3).
template <class V>
inline V sqrtNewton(V w) {
  const V g = rsqrtEstimate(w);
  const V s0 = w * g;
  return (-0.5f * s0) * (g * s0 - 3.0f);
}

template <class V>
inline V acoshLog4(V e, V f) {
  V p = splat<V>(F32(0xBD96D14A));
  p = f * p + F32(0x3E819B22);
  p = f * p + F32(0xBEF8E7C0);
  p = f * p + F32(0x3F7FE57C);
  return e * kLn2F + f * p;
}

struct AcoshFloatEP {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = Vec<uint32_t, sizeof(V)>;
    using I = Vec<int32_t, sizeof(V)>;
    const I P = reinterpret_cast<I>(x);
    const V w1 = x - 1.0f;
    const V series = sqrtNewton(w1) * (F32(0x3FB50431) + w1 * (F32(0xBDEF95EC) + w1 * F32(0x3CB0D29D)));
    const V y = sqrtNewton(x * x - 1.0f) + x;
    const U Y = reinterpret_cast<U>(y), X = reinterpret_cast<U>(x);
    const V ey = toFloat(reinterpret_cast<I>(Y >> 23) - 127);
    const V fy = reinterpret_cast<V>((Y & 0x7FFFFFu) | 0x3F800000u) - 1.0f;
    V r = select(P < static_cast<int32_t>(0x3FC00000), series, acoshLog4(ey, fy));
    // The lanes outside 1 < x <= 2^64: ln(2x) from x's own parts above it; +0 at 1; +inf and positive NaNs
    // unchanged; below 1 the default NaN; a NaN with the sign bit set quiet.
    const V ex = toFloat(reinterpret_cast<I>(X >> 23) - 126);
    const V fx = reinterpret_cast<V>((X & 0x7FFFFFu) | 0x3F800000u) - 1.0f;
    r = select(P > static_cast<int32_t>(0x5F7FFFFF), acoshLog4(ex, fx), r);
    r = select(P == static_cast<int32_t>(0x3F800000), splat<V>(0.0f), r);
    r = select(P > static_cast<int32_t>(0x7F7FFFFF), x, r);
    r = select(domain(x), reinterpret_cast<V>(splat<U>(0xFFC00000u)), r);
    return select(X > 0xFF800000u, x + x, r);
  }
  // -0, negative numbers and -inf (patterns 0x80000000 to 0xFF800000), and 0 <= x < 1.
  template <class V>
  static auto domain(V x) {
    using U = Vec<uint32_t, sizeof(V)>;
    const U X = reinterpret_cast<U>(x);
    return ((X >= 0x80000000u) & (X <= 0xFF800000u)) | (X < 0x3F800000u);
  }
  template <class V>
  static auto special(V x, V) {
    return domain(x);
  }
  static int32_t rare(const float*, float*) { return WarnDomain; }
};

// ---- 64f LA and EP --------------------------------------------------------------------------------------

template <bool EP>
struct AcoshDoubleLA {
  using T = double;
  static constexpr int kBlock = EP ? 8 : 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 2.5;
  template <class V>
  static V fast(V x) {
    using Q = Vec<uint64_t, sizeof(V)>;
    using L = Vec<int64_t, sizeof(V)>;
    const V t = x - 1.0;
    const V q = (x + 1.0) * t;
    V s;
    if (EP) {
      const V qhi = reinterpret_cast<V>(reinterpret_cast<Q>(q) & (~Q{} << 24));
      const V qlo = q - qhi;
      const V g = reinterpret_cast<V>(reinterpret_cast<Q>(rsqrtEstimateViaFloat(qhi)) & (~Q{} << 41));
      const V shi = qhi * g, slo = qlo * g;
      const V eps = (1.0 - g * shi) - g * slo;
      const V s0 = shi + slo;
      s = s0 + (eps * (0.5 + 0.375 * eps)) * s0;
    } else {
      s = sqrtOf(q);
    }
    const V w = t + s;
    const V big = maxOf(splat<V>(1.0), w), small = minOf(splat<V>(1.0), w);
    const V y1 = big + small;
    const V yhi = EP ? y1 : reinterpret_cast<V>(reinterpret_cast<Q>(y1) & (~Q{} << 10));
    V ylo = small + (big - yhi);
    const auto huge = x >= 0x1p30;
    const V v = select(huge, x * 0x1p-30, yhi);
    ylo = select(huge, splat<V>(0.0), ylo);
    const Q vb = reinterpret_cast<Q>(v);
    const L E = reinterpret_cast<L>(vb >> 52) + (huge & 31);
    // R = round(1/(m_v 2^-10)) from the float estimate; S = R 2^(1013 - Eb) so that v S = m_v R / 1024.
    const V mv10 = reinterpret_cast<V>((vb & 0x000FFFFFFFFFFFFFu) | 0x3F50000000000000u);
    const V Rs = rcpEstimateViaFloat(mv10) + kShift52;
    const V R = Rs - kShift52;
    const L Ri = reinterpret_cast<L>(reinterpret_cast<Q>(Rs) - bitsOf(kShift52));
    const V S = R * reinterpret_cast<V>(0x7F40000000000000u - (vb & 0x7FF0000000000000u));
    const V rhi = v * S - 1.0;
    const V rlo = ylo * S;
    const V r = rhi + rlo;
    const L k = E - select(Ri > 724, splat<L>(1023), splat<L>(1022));
    const V kf = toDoubleLanes<V>(k);
    const V T = gather(kAcoshLA, Ri - 512);
    const V r2 = r * r;
    if (EP) return (kf * kLn2D + (T + r)) + r2 * (D64(0xBFDFFFFFFFFFF81F) + D64(0x3FD55555555543C5) * r);
    const V err = rlo - (r - rhi);
    const V Qp = (D64(0xBFDFFFFFFFFFF81F) + D64(0x3FD55555555543C5) * r) +
                 r2 * (D64(0xBFD0000148058EE1) + D64(0x3FC9999CACDB4D0A) * r);
    return kf * kLn2D + (T + (r + (err + r2 * Qp)));
  }
  template <class V>
  static auto special(V x, V) {
    return ~((x > 1.0) & (x <= 1.7976931348623157e308));
  }
  static int32_t rare(const double* px, double* slot) {
    const double x = ld<double>(px);
    if (x != x) {
      *slot = x * x;
      return 0;
    }
    if (x > 1.0) {
      *slot = x;  // +inf
      return 0;
    }
    if (x == 1.0) {
      *slot = 0.0;
      return 0;
    }
    *slot = doubleOf(0xFFF8000000000000u);
    return WarnDomain;
  }
};

// ---- 64f HA ---------------------------------------------------------------------------------------------

struct AcoshDoubleHA {
  using T = double;
  static constexpr int kBlock = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 2.5;
  // 1 + 2^-11 <= x < +inf: the extended-precision logarithm of sqrt(x^2 - 1) + x; 1 <= x below it the
  // series sqrt(2t) (1 + t (q1 + t (q2 + t q3))), t = x - 1; other lanes are special. x is read where it
  // stands, so that it goes to the x87 unit by a load of its own.
  static double element(const double* px) {
    const long double X = extendedOf(px);
    if (*px >= 1.00048828125) return extendedLog(sqrtOf(X * X - 1.0L) + X, [px] { return logByParts(px); });
    const long double t = X - 1.0L;
    long double p = D64(0xBF76D772CCA47234);
    p = t * p + D64(0x3F9333330A736759);
    p = t * p + D64(0xBFB555555554CFD2);
    p = t * p + 1.0L;
    return static_cast<double>(sqrtOf(2.0L * t) * p);
  }
  // Two lanes; both at 1 + 2^-11 or above side by side.
  static void element2(const double* px, double* out) {
    if (px[0] >= 1.00048828125 && px[1] >= 1.00048828125) {
      const long double X0 = extendedOf(px), X1 = extendedOf(px + 1);
      const long double y0 = sqrtOf(X0 * X0 - 1.0L) + X0, y1 = sqrtOf(X1 * X1 - 1.0L) + X1;
      double o[2];
      extendedLog2(y0, y1, [px] { return logByParts(px); }, [px] { return logByParts(px + 1); }, o);
      out[0] = o[0];
      out[1] = o[1];
    } else {
      out[0] = element(px);
      out[1] = element(px + 1);
    }
  }
  // The same logarithm with its parts read from the bits of y (rare: extendedLog says when).
  __attribute__((noinline)) static double logByParts(const double* px) {
    const long double X = *px;
    return extendedLogByParts(sqrtOf(X * X - 1.0L) + X);
  }
  template <class V>
  static auto special(V x, V) {
    return ~((x >= 1.0) & (x < __builtin_inf()));
  }
  static int32_t rare(const double* px, double* slot) {
    const double x = ld<double>(px);
    const uint64_t b = bitsOf(x);
    if (static_cast<int64_t>(b) >= 0x7FF0000000000000) {
      *slot = x + x;  // +inf, or a positive NaN made quiet
      return 0;
    }
    *slot = doubleOf(0x7FFFFFFFFFFFFFFFu);
    return b > 0xFFF0000000000000u ? 0 : WarnDomain;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAcosh_R3HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::AcoshFloatHA>>(k, "Acosh 32f HA", s, d, n);
}
StatusCode own_wyqs_sAcosh_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AcoshFloatEP>>(k, "Acosh 32f EP", s, d, n);
}
StatusCode own_wyqs_dAcosh_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AcoshDoubleLA<false>>>(k, "Acosh 64f LA", s, d, n);
}
StatusCode own_wyqs_dAcosh_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AcoshDoubleLA<true>>>(k, "Acosh 64f EP", s, d, n);
}
StatusCode own_wyqs_dAcosh_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::X87LaneKernel<vm::AcoshDoubleHA>, vm::EnvX87Extended>(k, "Acosh 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAcosh)
WYQ_VM_EXPORT(dAcosh)
