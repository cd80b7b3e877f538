// Hyperbolic sine, single precision: dst[i] = sinh(src[i]), every step in float.
//
//   HA (A24)  one row of a 256-interval table of cubics at t_j = j ln2/16 (|r| <= ln2/32): rows 0-31 give
//        sinh(a) - a, added to a; rows 32-255 give sinh(a) with the leading part 2c; beyond row 255 the
//        last sixteen rows scaled by 2^((m - idx)/16) through the exponent field. Vector path up to
//        88.701171875 (the largest scale is 2^113, no intermediate overflows).
//   LA (A21), EP (A11)  the N = 1 reduction without a table, degree 5/6 (LA) or 3/4 (EP) polynomials, up
//        to 87.3365325927734375. EP at tiny x gives x 0.999935687.
// Beyond the vector bound the rare-lane routine computes e^|x| / 2 in double; from 89.41599273681640625
// on it gives the signed infinity with WarnOverflow (12). Infinities pass, NaNs come out quiet.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/sinh_exp.h"
#include "vecmath/hyper/sinh_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace hyper;

struct SinhFloatHA {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = Vec<uint32_t, sizeof(V)>;
    using I = Vec<int32_t, sizeof(V)>;
    const V a = absBits(x);
    // m = round(16 a log2(e)): the shifter 1.5 2^19 has unit 1/16, m is the sum's pattern xor its own.
    const V s = a * F32(0x3FB8AA3B) + 786432.0f;
    const U m = reinterpret_cast<U>(s) ^ 0x49400000u;
    const V kf = s - 786432.0f;
    const V r = (a - kf * F32(0x3F317000)) - kf * F32(0x3805FDF4);
    // Rows past 255 repeat the last sixteen; every special lane also lands in 240..255.
    const U idx = select(m <= 255u, m, (m & 15u) + 240u);
    const I row = reinterpret_cast<I>(idx * 4u);
    const float* tab = &kSinhFloatHA[0][0];
    const V ca = gather(tab, row), cb = gather(tab, row + 1), cc = gather(tab, row + 2), cd = gather(tab, row + 3);
    const V poly = ca + r * (cb + r * (cc + r * cd));
    const V base = select(idx < 32u, a, cc + cc);
    const V y = reinterpret_cast<V>(reinterpret_cast<U>(base + poly) + ((m - idx) << 19));
    return orSign(y, x);
  }
  template <class V>
  static auto special(V x, V) {
    using I = Vec<int32_t, sizeof(V)>;
    return reinterpret_cast<I>(absBits(x)) > static_cast<int32_t>(0x42B16700);
  }
  static int32_t rare(const float* x, float* slot) { return rareFloat<true>(x, slot); }
};

template <bool EP>
struct SinhFloatN1 {
  using T = float;
  static constexpr int kBlock = 16;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    const FloatParts<V> p = floatParts(absBits(x));
    if (EP) {
      const V inner = p.S * (kEp1 + kEp3 * p.r2) + (p.D * p.r) * (kEp2 + kEp4 * p.r2);
      return orSign(p.D + p.r * inner, x);
    }
    V P, Q;
    floatPQ(p, P, Q);
    return orSign(p.D + (Q * p.D + p.S * P), x);
  }
  template <class V>
  static auto special(V x, V) {
    using I = Vec<int32_t, sizeof(V)>;
    return reinterpret_cast<I>(absBits(x)) > static_cast<int32_t>(0x42AEAC4E);
  }
  static int32_t rare(const float* x, float* slot) { return rareFloat<true>(x, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sSinh_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinhFloatHA>>(k, "Sinh 32f HA", s, d, n);
}
StatusCode own_wyqs_sSinh_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinhFloatN1<false>>>(k, "Sinh 32f LA", s, d, n);
}
StatusCode own_wyqs_sSinh_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::SinhFloatN1<true>>>(k, "Sinh 32f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sSinh)
