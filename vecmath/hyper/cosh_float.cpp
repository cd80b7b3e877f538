// Hyperbolic cosine, single precision: dst[i] = cosh(src[i]), never negative.
//
//   HA (A24)  N = 64 from a table of 2^(+-j/64) as an 18-bit hi part and a float lo part, every step in
//        float; from |x| = 16 on the e^(-a) half is left out. Above 88.0242691 the rare-lane routine
//        drops e^(-a) and applies 2^(m-1) in two factors (it can be 2^128).
//   LA (A21), EP (A11)  the N = 1 reduction of the float sine kernels, from 87.3365325927734375 on the
//        rare-lane routine (e^|x| / 2 in double).
// From 89.41599273681640625 on +infinity with WarnOverflow (12); infinities give +infinity, NaNs a quiet
// NaN.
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

template <bool EP>
struct CoshFloatN1 {
  using T = float;
  static constexpr int kBlock = 16;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    const FloatParts<V> p = floatParts(absBits(x));
    if (EP) {
      const V inner = p.D * (kEp1 + kEp3 * p.r2) + (p.S * p.r) * (kEp2 + kEp4 * p.r2);
      return p.S + p.r * inner;
    }
    V P, Q;
    floatPQ(p, P, Q);
    return p.S + (Q * p.S + p.D * P);
  }
  template <class V>
  static auto special(V x, V) {
    using I = Vec<int32_t, sizeof(V)>;
    return reinterpret_cast<I>(absBits(x)) >= static_cast<int32_t>(0x42AEAC4E);
  }
  static int32_t rare(const float* x, float* slot) { return rareFloat<false>(x, slot); }
};

// The parts of the HA reduction: n = round(64 a / ln 2), r, and row j = n mod 64 unscaled.
template <class V>
struct CoshHAParts {
  using U = Vec<uint32_t, sizeof(V)>;
  V r, loM, loP, hiM, hiP;
  U n;
};
template <class V>
inline CoshHAParts<V> coshHAParts(V a) {
  using U = Vec<uint32_t, sizeof(V)>;
  using I = Vec<int32_t, sizeof(V)>;
  CoshHAParts<V> p;
  const V t = a * F32(0x42B8AA3B) + 12582912.0f;
  p.n = reinterpret_cast<U>(t) - 0x4B400000u;
  const V nf = 12582912.0f - t;  // -n
  p.r = (a + nf * F32(0x3C316000)) + nf * F32(0x3690BFBF);
  const I row = reinterpret_cast<I>((p.n & 63u) * 4u);
  const float* tab = &kCoshFloatHA[0][0];
  p.loM = gather(tab, row), p.loP = gather(tab, row + 1), p.hiM = gather(tab, row + 2), p.hiP = gather(tab, row + 3);
  return p;
}

struct CoshFloatHA {
  using T = float;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.0f;
  template <class V>
  static V fast(V x) {
    using U = Vec<uint32_t, sizeof(V)>;
    using I = Vec<int32_t, sizeof(V)>;
    const V a = absBits(x);
    const CoshHAParts<V> p = coshHAParts(a);
    const U m = reinterpret_cast<U>(reinterpret_cast<I>(p.n) >> 6);
    const V sp = reinterpret_cast<V>((m + 126u) << 23);
    const V sm = reinterpret_cast<V>(((126u - m) << 23) & (reinterpret_cast<I>(a) < static_cast<int32_t>(0x41800000)));
    const V Phi = p.hiP * sp, Plo = p.loP * sp, Mhi = p.hiM * sm, Mlo = p.loM * sm;
    const V Ep = Phi + Plo, Em = Mhi + Mlo;
    const V rr = p.r * p.r;
    const V P = (F32(0x3E2AAABB) * p.r) * rr + p.r;
    const V Q = rr * F32(0x3F00000A);
    return ((((Mlo + Plo) - (P - Q) * Em) + (P + Q) * Ep) + Mhi) + Phi;
  }
  template <class V>
  static auto special(V x, V) {
    using I = Vec<int32_t, sizeof(V)>;
    return reinterpret_cast<I>(absBits(x)) > static_cast<int32_t>(0x42B00C6D);
  }
  // Above 88.0242691: up to 89.415985107421875 e^a/2 = ((e_r (hi + lo) + lo) + hi) 2^(m-5) 16 from the
  // unscaled row; beyond, the overflow; infinities +infinity, NaNs quiet.
  static int32_t rare(const float* px, float* slot) {
    const float x = ld<float>(px);
    const uint32_t b = bitsOf(x) & 0x7FFFFFFFu;
    if (b > 0x7F800000u) {
      *slot = x + x;
      return 0;
    }
    if (b == 0x7F800000u) {
      *slot = __builtin_inff();
      return 0;
    }
    if (b > 0x42B2D4FCu) {
      *slot = __builtin_inff();
      return WarnOverflow;
    }
    *slot = viaLane(floatOf(b), [](auto a) {
      using V = decltype(a);
      using U = Vec<uint32_t, sizeof(V)>;
      using I = Vec<int32_t, sizeof(V)>;
      const CoshHAParts<V> p = coshHAParts(a);
      const U m = reinterpret_cast<U>(reinterpret_cast<I>(p.n) >> 6);
      const V e = ((F32(0x3E2AAABB) * p.r + F32(0x3F00000A)) * p.r) * p.r + p.r;
      const V s = reinterpret_cast<V>((m - 5u + 127u) << 23);
      return (((e * (p.hiP + p.loP) + p.loP) + p.hiP) * s) * 16.0f;
    });
    return 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sCosh_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::CoshFloatHA>>(k, "Cosh 32f HA", s, d, n);
}
StatusCode own_wyqs_sCosh_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::CoshFloatN1<false>>>(k, "Cosh 32f LA", s, d, n);
}
StatusCode own_wyqs_sCosh_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::CoshFloatN1<true>>>(k, "Cosh 32f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sCosh)
