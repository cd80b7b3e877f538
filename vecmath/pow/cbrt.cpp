// Cube roots dst[i] = cbrt(src[i]), real and of the input's sign, at three accuracies.
//
//   32f LA  degree-7 single-precision polynomial in m - 1:     (P F) S
//   32f HA  degree-7 double-precision polynomial in m:         float(P F) S
//   32f EP  cubic in m, single precision:                      (p F) S
//   64f LA  (also the EP slot) rounded roots of 2^r c_j, degree-5 series
//   64f HA  roots of 2^r c_j in two parts, degree-7 series
// The float kernels serve normal numbers in blocks of 8; every other element, and every element of a block
// holding one, takes the accurate formula on its magnitude scaled into the normal range: zeros give
// themselves, infinities themselves, NaNs their quiet form, subnormals the root of |x| 2^126 times 2^-42.
// The double kernels work on pairs; a pair with a zero, subnormal, infinity or NaN goes element by
// element (cbrt.h). No element reports: the status is StatusOk once the arguments pass.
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

enum class Level { LA, HA, EP };

template <Level L>
struct CbrtSingle {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 8;

  // A normal x.
  template <class V>
  static V fast(V x) {
    const V a = absBits(x), m = mantissaOf(a);
    const auto h = thirdsOf<false>(a);
    const V S = orSign(powerOf<V>(h), x);
    if constexpr (L == Level::HA) {
      return accurateOf(m, h, kCbrtPoly) * S;
    } else if constexpr (L == Level::LA) {
      static constexpr float c[8] = {
          0.0016059473855420947f,  // 0x3AD27EA7
          -0.008396361023187637f,  // 0xBC0990E4
          0.0212235189974308f,     // 0x3CADDCF2
          -0.03783326596021652f,   // 0xBD1AF70E
          0.06103008985519409f,    // 0x3D79FAB0
          -0.11103977262973785f,   // 0xBDE368D2
          0.333330899477005f,      // 0x3EAAAA59
          1.0f,
      };
      return (horner(m - 1.0f, c) * factorOf<V>(h)) * S;
    } else {
      static constexpr float c[4] = {
          0.023202084f,   // 0x3CBE124C
          -0.16351283f,   // 0xBE276FE8
          0.588069f,      // 0x3F168BB1
          0.55229235f,    // 0x3F0D6308
      };
      return (horner(m, c) * factorOf<V>(h)) * S;
    }
  }

  // Every lane: v = |x| 2^126 for a subnormal, 1 for an infinity or NaN, |x| otherwise; the scale w the
  // sign of x joined with 1, 2^-42, the infinity or NaN itself, or nothing for a zero.
  template <class V>
  static V special(V x) {
    using M = typename Lanes<V>::Mask;
    const V a = absBits(x);
    const M ai = as<M>(a);
    const M sub = (ai > 0) & (ai < 0x00800000), wide = ai > 0x7F7FFFFF, zero = ai == 0;
    const V v = select(sub, a * 0x1p126f, select(wide, splat<V>(1.0f), a));
    const V w0 = select(sub, splat<V>(0x1p-42f), select(wide, a, select(zero, V{}, splat<V>(1.0f))));
    const auto h = thirdsOf<false>(v);
    return accurateOf(mantissaOf(v), h, kCbrtPoly) * (powerOf<V>(h) * orSign(w0, x));
  }

  template <class V>
  static auto ordinary(V x, V) {
    return normalLanes(x);
  }
  static int32_t scalar(const float* p, float* r) {
    *r = oneElement<CbrtSingle>(ld<float>(p));
    return 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sCbrt_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::CbrtSingle<vm::Level::LA>>>(k, "Cbrt 32f LA", s, d, n);
}
StatusCode own_wyqs_sCbrt_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::CbrtSingle<vm::Level::HA>>>(k, "Cbrt 32f HA", s, d, n);
}
StatusCode own_wyqs_sCbrt_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::CbrtSingle<vm::Level::EP>>>(k, "Cbrt 32f EP", s, d, n);
}
StatusCode own_wyqs_dCbrt_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::cbrt::DoubleRoot<false, false>>>(
      k, "Cbrt 64f LA", s, d, n);
}
StatusCode own_wyqs_dCbrt_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::cbrt::DoubleRoot<false, true>>>(
      k, "Cbrt 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sCbrt)
WYQ_VM_EXPORT(dCbrt)
