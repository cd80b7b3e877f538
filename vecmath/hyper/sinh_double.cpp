// Hyperbolic sine, double precision: dst[i] = sinh(src[i]).
//
// Both kernels form e^(+-|x|)/2 from a table of 2^(j/N) and a power of two put into the exponent field,
// and combine them with short polynomials in the reduced argument r (sinh = D + (D Q + S P) in some order,
// S and D the sum and difference of the two halves at the reduction point).
//   LA (the A50 and A26 slots)  N = 128 for 0.125 <= |x| < 708.39892578125; below 0.125 a degree-7 odd
//        series around the nearest multiple of 1/32 from a cosh/sinh table; from 708.4 e^(-a) is dropped
//        and the result built as 8 (e^a / 16); NaNs and infinities pass unchanged.
//   HA (A53)  N = 64 with hi and lo table parts, the large terms added last; |x| below 0.035 (high word
//        below 0x3FA1EB85) by the odd degree-7 Taylor polynomial in x87 extended precision, rounded once;
//        0.035 to 0.2475 with Phi - Mhi formed first; above 708.4 the top-of-range fix-up; NaN gives the
//        all-ones NaN.
// From 710.475860073944 on both give the signed infinity with WarnOverflow (12); nothing else reports.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/sinh_exp.h"
#include "vecmath/hyper/sinh_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace hyper;

// ---- lower accuracy ----------------------------------------------------------------------------------------

// The N = 128 formula of 0.125 <= a < 708.39892578125 (a = |x|, sign OR-ed in by the caller); with
// Split the e^(-a) half is dropped and the result is 8 (T_j 2^(m-4)) (1 + P + Q).
template <bool Split, class V>
inline V sinhLA(V a) {
  using U = Vec<uint64_t, sizeof(V)>;
  using L = Vec<int64_t, sizeof(V)>;
  const V t = a * 184.66496523378731 + kShift52;
  const V nf = t - kShift52;
  const L n = reinterpret_cast<L>(reinterpret_cast<U>(t) - bitsOf(kShift52));
  const V r = (a - nf * D64(0x3F762E42FEE00000)) - nf * D64(0x3D7A39EF35793C76);
  const L j = n & 127;
  const V r2 = r * r;
  const V P = ((r2 * (1.0 / 120) + 1.0 / 6) * r2) * r + r;
  const V Q = (r2 * (1.0 / 24) + 0.5) * r2;
  if (Split) {
    const V Ep = gather(kExpDL, j) * pow2Lanes<V>((n >> 7) - 4);
    return ((Q * Ep + P * Ep) + Ep) * 8.0;
  }
  // E- from row (-n) mod 128 and floor(-n/128): the table's row 128 - j, or its 1 at j = 0.
  const V Ep = gather(kExpDL, j) * pow2Lanes<V>((n >> 7) - 1);
  const V Em = gather(kExpDL, (-n) & 127) * pow2Lanes<V>(((-n) >> 7) - 1);
  const V S = Em + Ep, D = Ep - Em;
  return (P * S + Q * D) + D;
}

// |x| < 0.125: sinh(x0 + r) = cosh(x0) Ps + sinh(x0) Pc, x0 = floor(32 |x|) / 32.
inline double sinhNearZeroLA(double a) {
  const int i = static_cast<int>(a * 32.0);
  const double r = a - i * 0.03125;
  const double r2 = r * r;
  const double Ps = ((((r2 * (1.0 / 5040) + 1.0 / 120) * r2 + 1.0 / 6) * r2) * r) + r;
  const double Pc = ((r2 * (1.0 / 720) + 1.0 / 24) * r2 + 0.5) * r2 + 1.0;
  return Pc * kSinhNearZero[i][1] + Ps * kSinhNearZero[i][0];
}

struct SinhDoubleLA {
  using T = double;
  static constexpr int kBlock = 8;  // pairs, taken four at a time (the lane masks keep the pairing unseen)
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    return orSign(sinhLA<false>(absBits(x)), x);
  }
  template <class V>
  static auto special(V x, V) {
    using L = Vec<int64_t, sizeof(V)>;
    const L b = reinterpret_cast<L>(absBits(x));
    return (b < static_cast<int64_t>(0x3FC0000000000000)) | (b >= static_cast<int64_t>(0x4086233100000000));
  }
  // The pairs the formula does not serve, element by element.
  static int32_t rare(const double* px, double* slot) {
    const double x = ld<double>(px);
    const uint64_t b = bitsOf(x) & 0x7FFFFFFFFFFFFFFFu;
    const double a = doubleOf(b);
    if (b < 0x3FC0000000000000u) {
      *slot = __builtin_copysign(sinhNearZeroLA(a), x);
      return 0;
    }
    if (b >= 0x7FF0000000000000u) {
      *slot = x;
      return 0;
    }
    if (b >= 0x408633CE8FB9F87Eu) {
      *slot = __builtin_copysign(__builtin_inf(), x);
      return WarnOverflow;
    }
    *slot = __builtin_copysign(viaLane(a, [](auto v) { return sinhLA<true>(v); }), x);
    return 0;
  }
};

// ---- high accuracy -----------------------------------------------------------------------------------------

// The normal and small classes of the block formula; the near-zero class and the top of the range are
// special lanes.
template <class V>
inline V sinhHA(V x) {
  using L = Vec<int64_t, sizeof(V)>;
  const V a = absBits(x);
  const HAParts<V> p = haParts(a);
  V A, B;
  haPoly(p.r, A, B);
  const V Ep = p.Phi + p.Plo, Em = p.Mhi + p.Mlo;
  const V S = Ep + Em, D = Ep - Em;
  const V core = (((D * B + S * A) + p.r * S) - p.Mlo) + p.Plo;
  const V normal = (core - p.Mhi) + p.Phi;
  const V small = core + (p.Phi - p.Mhi);
  const auto isSmall = reinterpret_cast<L>(a) < static_cast<int64_t>(0x3FCFACFC00000000);
  return orSign(select(isSmall, small, normal), x);
}

// x + x^3 (1/6 + x^2 (1/120 + x^2 / 5040)) with 64-bit significands (the kernel's x87 control word),
// rounded once to double. Odd, so right for either sign.
inline double sinhNearZeroX87(double x) {
  const long double X = x;
  const long double x2 = X * X;
  const long double t = ((1.0L / 5040) * x2 + 1.0L / 120) * x2 + 1.0L / 6;
  const long double y = X + (t * x2) * X;
  return static_cast<double>(y);
}

struct SinhDoubleHA {
  using T = double;
  static constexpr int kBlock = 8;  // blocks of four, two at a time
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    return sinhHA(x);
  }
  template <class V>
  static auto special(V x, V) {
    using L = Vec<int64_t, sizeof(V)>;
    const L b = reinterpret_cast<L>(absBits(x));
    return (b < static_cast<int64_t>(0x3FA1EB8500000000)) | (b >= static_cast<int64_t>(0x4086233600000000));
  }
  static int32_t rare(const double* px, double* slot) {
    const double x = ld<double>(px);
    if ((bitsOf(x) & 0x7FFFFFFFFFFFFFFFu) < 0x3FA1EB8500000000u) {
      *slot = sinhNearZeroX87(x);
      return 0;
    }
    return haTop<true>(px, slot);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_dSinh_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinhDoubleLA>>(k, "Sinh 64f LA", s, d, n);
}
StatusCode own_wyqs_dSinh_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinhDoubleHA>, vm::EnvX87Extended>(k, "Sinh 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(dSinh)
