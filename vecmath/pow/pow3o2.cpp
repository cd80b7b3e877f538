// Three-halves powers dst[i] = src[i]^(3/2) of floats, from the reciprocal-square-root estimate:
//   LA  one Newton step towards sqrt(x), then s x
//   HA  one coupled step, then x sqrt(x) from products of 12-bit heads, the residual x - s^2 folded in
//   EP  (estimate x) x, the bare estimate
// The blocks serve 2^-83 <= x <= 2^84, where every result is a normal float. The other elements take the
// per-element routine: a NaN is written back unchanged, +inf and both zeros give themselves (+0), a
// negative number the default NaN with WarnDomain; above 0x6A214517 (the largest x with a finite result)
// x * x = +inf and below 2^-101 x * x = +0, silently; the rest through the grid c_j of m's 32nd of [1, 2),
// t = (m - c_j)/c_j, (2^p c_j)^(3/2) in two parts and a degree-4 correction, 2^-101 <= x < 2^-83 scaled by
// 2^60 first and the result by 2^-90.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/cbrt.h"
#include "vecmath/root/rsqrt.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// The grid computation on a positive normal x.
float pow3o2Grid(float x) {
  const uint32_t p = bitsOf(x);
  const uint32_t j = (p & 0x7C0000u) >> 18, E = p >> 23;
  const float A = floatOf((p & 0x007FFFFFu) | 0xBF800000u), B = floatOf((p & 0x7C0000u) | 0xBF820000u);
  const float t = unfused(A - B) * kThirdsRecipF[j];
  // q5 keeps its bits: 0xBFC00465 is -1.5001341, where -3/256 would be the series term; its effect is
  // below 2^-29 relative on |t| <= 1/65.
  static constexpr float q[5] = {__builtin_bit_cast(float, 0xBFC00465u), __builtin_bit_cast(float, 0x3CC00366u),
                                 -0.0625f, 0.375f, 1.5f};
  const float P = cbrt::horner(t, q);
  const uint32_t i = 32 * ((E - 1) & 1) + j;
  const float r = kPow3o2F[i][0] + unfused(unfused(unfused(t * P) * kPow3o2F[i][0]) + kPow3o2F[i][1]);
  return r * floatOf(3 * ((E - 1) >> 1) * 0x00800000u - 0x1F000000u);
}

int32_t pow3o2Rare(const float* px, float* slot) {
  const float x = ld<float>(px);
  const uint32_t p = bitsOf(x), mag = p & 0x7FFFFFFFu;
  if (mag > 0x7F800000u) {
    *slot = x;  // bit for bit, a signalling NaN included
    return 0;
  }
  if (mag == 0) {
    *slot = 0.0f;
    return 0;
  }
  if (p & 0x80000000u) {
    *slot = defaultNaN<float>();
    return WarnDomain;
  }
  if (p > 0x6A214517u || p < 0x0D000000u) *slot = unfused(x) * x;  // +inf, +0 (+inf itself included)
  else if (p < 0x16000000u) *slot = pow3o2Grid(x * 0x1p60f) * 0x1p-90f;
  else *slot = pow3o2Grid(x);
  return 0;
}

enum class Level { LA, HA, EP };

template <Level L>
struct Pow3o2Single {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = L == Level::EP ? 4 : 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V y0 = rsqrtEstimate(x);
    if constexpr (L == Level::EP) {
      return (y0 * x) * x;
    } else if constexpr (L == Level::LA) {
      const V s0 = x * y0;
      return (s0 + (0.5f - (0.5f * y0) * s0) * s0) * x;
    } else {
      const V s0 = x * y0, h0 = y0 * 0.5f;
      const V r = 0.5f - s0 * h0;
      const V s1 = s0 + r * s0, h1 = h0 + r * h0;
      const V s1hi = as<V>(as<U>(s1) & 0xFFFFF000u), s1lo = s1 - s1hi;
      const V xhi = as<V>(as<U>(x) & 0xFFFFF000u), xlo = x - xhi;
      const V e = ((x - s1hi * s1hi) - s1hi * s1lo) - s1 * s1lo;
      return (((e * (h1 * x)) + s1 * xlo) + s1lo * xhi) + s1hi * xhi;
    }
  }
  // Unless 0x16000000 <= bits <= 0x69800000 as signed numbers: 2^-83 <= x <= 2^84.
  template <class V>
  static auto special(V x, V) {
    using M = typename Lanes<V>::Mask;
    const M b = as<M>(x);
    return (b < 0x16000000) | (b > 0x69800000);
  }
  static int32_t rare(const float* x, float* slot) { return pow3o2Rare(x, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sPow3o2_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Pow3o2Single<vm::Level::LA>>>(k, "Pow3o2 32f LA", s, d, n);
}
StatusCode own_wyqs_sPow3o2_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Pow3o2Single<vm::Level::HA>>>(k, "Pow3o2 32f HA", s, d, n);
}
StatusCode own_wyqs_sPow3o2_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Pow3o2Single<vm::Level::EP>>>(k, "Pow3o2 32f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sPow3o2)
