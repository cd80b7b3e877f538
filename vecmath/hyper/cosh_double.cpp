// Hyperbolic cosine, double precision: dst[i] = cosh(src[i]), never negative, the sign of x unused.
//
//   LA (the A50 and A26 slots)  N = 256 from a 257-entry table of 2^(j/256)/2, polynomials of degree 3
//        and 4; |x| from 707.7001953125 on, infinities and NaNs go to the rare-lane routine, which uses
//        the shared e^a / 2 (infinity from 710.475860073944 on, with WarnOverflow; NaNs come out quiet).
//   HA (A53)  the N = 64 hi/lo reduction of the double high-accuracy sine, one summation order for every
//        element, no x87 arithmetic; above 708.4 the shared top-of-range fix-up; NaN gives the all-ones NaN.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/cosh_tables.h"
#include "vecmath/hyper/sinh_exp.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace hyper;

// a = |x| < 707.7: n = round(256 a / ln 2) from the shifter 1.5 2^44 (unit 1/256); E+ = T[j] 2^k and
// E- = T[256 - j] 2^(-k-1), k = floor(n / 256), both by integer additions to the exponent fields.
struct CoshDoubleLA {
  using T = double;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    using U = Vec<uint64_t, sizeof(V)>;
    using L = Vec<int64_t, sizeof(V)>;
    const V a = absBits(x);
    constexpr double kShift44 = 26388279066624.0;
    const V t = a * D64(0x3FF71547652B82FE) + kShift44;
    const V nf = t - kShift44;
    const L n = reinterpret_cast<L>(reinterpret_cast<U>(t) - bitsOf(kShift44));
    const V r = (a - nf * D64(0x3FE62E42FEFC0000)) - nf * D64(0xBDAC610CA86C3899);
    const V r2 = r * r;
    // The exponent arithmetic in unsigned lanes: a special lane's k may be anything.
    const L j = n & 255;
    const U k52 = reinterpret_cast<U>(n >> 8) << 52;
    const V Ep = reinterpret_cast<V>(reinterpret_cast<U>(gather(kCoshDoubleLA, j)) + k52);
    const U km52 = k52 + (uint64_t{1} << 52);
    const V Em = reinterpret_cast<V>(reinterpret_cast<U>(gather(kCoshDoubleLA, 256 - j)) - km52);
    const V S = Ep + Em, D = Ep - Em;
    const V P = (D64(0x3FC5555570813E14) * r2) * r + r;
    const V Q = r2 * (D64(0x3FA55555CF16D299) * r2 + D64(0x3FDFFFFFFFFFFDBD));
    return S + (D * P + Q * S);
  }
  template <class V>
  static auto special(V x, V) {
    using L = Vec<int64_t, sizeof(V)>;
    return reinterpret_cast<L>(absBits(x)) > static_cast<int64_t>(0x40861D99FFFFFFFF);
  }
  static int32_t rare(const double* px, double* slot) {
    const double x = ld<double>(px);
    if ((bitsOf(x) & 0x7FF0000000000000u) == 0x7FF0000000000000u) {
      *slot = x * x;
      return 0;
    }
    const double a = __builtin_fabs(x);
    if (a >= 710.475860073944) {
      *slot = 1.7976931348623157e308 * unfused(1.7976931348623157e308);
      return WarnOverflow;
    }
    *slot = rareExpHalf(a);
    return 0;
  }
};

struct CoshDoubleHA {
  using T = double;
  static constexpr int kBlock = 8;  // blocks of four, two at a time
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    const HAParts<V> p = haParts(absBits(x));
    V A, B;
    haPoly(p.r, A, B);
    const V Ep = p.Phi + p.Plo, Em = p.Mhi + p.Mlo;
    const V S = Ep + Em, D = Ep - Em;
    return (((((S * B + D * A) + p.r * D) + p.Mlo) + p.Plo) + p.Mhi) + p.Phi;
  }
  template <class V>
  static auto special(V x, V) {
    using L = Vec<int64_t, sizeof(V)>;
    return reinterpret_cast<L>(absBits(x)) >= static_cast<int64_t>(0x4086233600000000);
  }
  static int32_t rare(const double* px, double* slot) { return haTop<false>(px, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_dCosh_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::CoshDoubleLA>>(k, "Cosh 64f LA", s, d, n);
}
StatusCode own_wyqs_dCosh_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::CoshDoubleHA>>(k, "Cosh 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(dCosh)
