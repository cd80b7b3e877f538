// Inverse cube roots dst[i] = 1/cbrt(src[i]), of the input's sign, at three accuracies.
//
//   32f HA  degree-8 double-precision polynomial of m^(-1/3):              float(P F) S
//   32f LA  degree-4 single-precision polynomial and one Newton step:      y0 = p (2^q F)
//   32f EP  the LA estimate without the Newton step
//   64f     (every slot) roots of 2^r c_j in two parts, degree-7 series (cbrt.h)
// The exponent split is the cube root's applied to 254 - E (cbrt.h). The float kernels serve normal
// numbers in blocks of 8; the other elements, and every element of a block holding one, take the special
// formula: a zero gives the infinity of its sign (a pole, WarnSingularity), an infinity the zero of its
// sign, a NaN its quiet form, a subnormal the result of |x| 2^126 times 2^42.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/cbrt.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace cbrt;

constexpr double kInvCbrtPoly[9] = {
    0.004061383144018062,  // 0x3F70A2AB3C7B388F
    -0.05514490351679086,  // 0xBFAC3BF3EA4A9829
    0.3314423593034921,    // 0x3FD5365A036DECD4
    -1.1590944996155002,   // 0xBFF28BA6AC8D2726
    2.606643698926477,     // 0x4004DA6802F9B5A3
    -3.933466274430391,    // 0xC00F77BD2A84C7A9
    4.0462837807548935,    // 0x40102F6503F2B5C3
    -2.891731442251144,    // 0xC0072244182A44C4
    2.051005875359301,     // 0x40006875C4B4938F
};

// Degree 4 in single precision, the LA estimate and the EP result.
template <class V>
WYQ_SIMD_INLINE V estimateOf(V a) {
  static constexpr float c[5] = {
      0.028761486f,  // 0x3CEB9D35
      -0.22248252f,  // 0xBE63D275
      0.69874763f,   // 0x3F32E120
      -1.1765466f,   // 0xBF969914
      1.6714987f,    // 0x3FD5F3AB
  };
  const auto h = thirdsOf<true>(a);
  return horner(mantissaOf(a), c) * (powerOf<V>(h) * factorOf<V>(h));
}

enum class Level { LA, HA, EP };

template <Level L>
struct InvCbrtSingle {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 8;

  // A normal x.
  template <class V>
  static V fast(V x) {
    const V a = absBits(x);
    if constexpr (L == Level::HA) {
      const auto h = thirdsOf<true>(a);
      return accurateOf(mantissaOf(a), h, kInvCbrtPoly) * orSign(powerOf<V>(h), x);
    } else {
      const V y0 = estimateOf(a);
      if constexpr (L == Level::EP) return orSign(y0, x);
      return orSign(y0 - (((y0 * y0) * a) * y0 - 1.0f) * (y0 * 0x1.555556p-2f), x);
    }
  }

  template <class V>
  static V special(V x) {
    using M = typename Lanes<V>::Mask;
    const V a = absBits(x);
    const M ai = as<M>(a);
    const M sub = (ai > 0) & (ai < 0x00800000), zero = ai == 0, inf = ai == 0x7F800000, nan = ai > 0x7F800000;
    if constexpr (L == Level::HA) {
      // v = |x| 2^126 for a subnormal, 1 for an infinity or NaN, |x| otherwise; the scale x for a NaN,
      // +-0 for an infinity, +-inf for a zero, +-2^42 for a subnormal, +-1 for a normal number.
      const M wide = inf | nan;
      const V v = select(sub, a * 0x1p126f, select(wide, splat<V>(1.0f), a));
      const V w0 = select(nan, a, select(inf, V{}, select(zero, splat<V>(__builtin_inff()),
                                                           select(sub, splat<V>(0x1p42f), splat<V>(1.0f)))));
      const auto h = thirdsOf<true>(v);
      return accurateOf(mantissaOf(v), h, kInvCbrtPoly) * (powerOf<V>(h) * orSign(w0, x));
    } else {
      // The normal lanes keep their value; the others as above, then * 1 (a NaN made quiet) and the sign.
      V r = select(sub, fast(a * 0x1p126f) * 0x1p42f, fast(x));
      r = select(zero, splat<V>(__builtin_inff()), select(inf, V{}, select(nan, a, r)));
      return orSign(r * unfused(splat<V>(1.0f)), x);
    }
  }

  template <class V>
  static auto ordinary(V x, V) {
    return normalLanes(x);
  }
  static int32_t scalar(const float* p, float* r) {
    const float x = ld<float>(p);
    *r = oneElement<InvCbrtSingle>(x);
    return (bitsOf(x) & 0x7FFFFFFFu) == 0 ? WarnSingularity : 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sInvCbrt_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::InvCbrtSingle<vm::Level::LA>>>(k, "InvCbrt 32f LA", s, d, n);
}
StatusCode own_wyqs_sInvCbrt_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::InvCbrtSingle<vm::Level::HA>>>(k, "InvCbrt 32f HA", s, d, n);
}
StatusCode own_wyqs_sInvCbrt_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::InvCbrtSingle<vm::Level::EP>>>(k, "InvCbrt 32f EP", s, d, n);
}
StatusCode own_wyqs_dInvCbrt_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::cbrt::DoubleRoot<true, true>>>(k, "InvCbrt 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sInvCbrt)
WYQ_VM_EXPORT(dInvCbrt)
