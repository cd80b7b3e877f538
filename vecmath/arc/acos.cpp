// Arccosines dst[i] = acos(src[i]) in [0, pi] at three accuracies, single and double precision.
//
// The reduction of the arcsines (arc_common.h) with W = -x below |x| = 1/2 and W = +-T above: every
// kernel forms o + (W + W Q(z)) with the offset o = pi/2 (small range), 0 (x >= 1/2) or pi (x <= -1/2).
// The high-accuracy kernels carry o and the root in two parts. acos(+-0) = pi/2; |x| = 1 stays on the
// vector path (the root seed is 0 there, so T = 0) and gives +0 or pi.
//
// Special lanes: |x| > 1 (infinities included) gives the default NaN with WarnDomain. A NaN comes back
// bit for bit from the float enhanced-performance kernel (fixed in line) and quiet from the others (the
// rare-lane routine).
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/arc/arc_common.h"
#include "vecmath/arc/pack_run.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace arc;

constexpr float kPiLoF = -0x1.777a5cp-24f;      // -8.74227766e-08: the float pi lies above pi
constexpr float kHalfPiLoF = -0x1.777a5cp-25f;  // -4.37113883e-08

// ---- single precision ------------------------------------------------------------------------------------

// F5A, evaluated as z (c1 + z ((c2 + c3 z) + z^2 (c4 + c5 z))).
template <class V>
WYQ_SIMD_INLINE V f5a(V z) {
  const V z2 = z * z;
  return z * (0.166667923f + z * ((0.0749436766f + 0.0455576926f * z) + z2 * (0.0238239374f + 0.0426903032f * z)));
}
// qf(e): two terms of the series of (1 + e/2)^(-1/2).
template <class V>
WYQ_SIMD_INLINE V rootSeriesF(V e) {
  return 0.25000003f + -0.0937500298f * e;
}

// EP (shape A, in line): big = 1/2 <= a (a NaN is small); lanes with a >= 1 or NaN are fixed afterwards.
struct AcosSingleEP {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const V a = absBits(x);
    const auto neg = negativeMask(x);  // -0 counts as negative
    const auto big = constant<V>(0.5f) <= a;
    const V t = 1.0f - a;
    const V y = select(big, lanesOfBits<V>(bitsOfLanes(t) - 0x00800000u), zero<V>());
    const V z = select(big, y, a * a);
    // sqrt(2t) after one Newton step from the estimate of 1/sqrt(t).
    const V g = rsqrtEstimate(t);
    const V u = t * g;
    const V s2 = (g * u - 3.0f) * (u * -0.707106769f);
    const V Wbig = select(neg, orSign(s2, constant<V>(-0.0f)), s2);
    const V W = select(big, Wbig, xorSign(x, constant<V>(-0.0f)));
    const V o = select(big, select(neg, constant<V>(kPiF), zero<V>()), constant<V>(kHalfPiF));
    const V Q = (0.0943948552f * z + 0.165042728f) * z;
    return o + (Q * W + W);
  }
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V) {
    return ~(absBits(x) < constant<V>(1.0f));
  }
  // |x| = 1: pi or +0; a NaN itself, bit for bit; the rest the default NaN and a report.
  static int32_t rare(const float* p, float* slot) {
    uint32_t b;
    __builtin_memcpy(&b, p, 4);
    const uint32_t a = b & 0x7FFFFFFFu;
    uint32_t r = b;
    int32_t code = 0;
    if (a == 0x3F800000u) r = (b >> 31) ? bitsOf(kPiF) : 0u;
    else if (a <= 0x7F800000u) r = kDefaultNaNF, code = WarnDomain;
    __builtin_memcpy(slot, &r, 4);
    return code;
  }
};

// The R4 kernels (shape B): lanes with |x| > 1 or NaN go to the rare-lane routine.
template <class TT>
struct AcosLanesR4 {
  using T = TT;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = sizeof(T) == 4 ? 8 : 4;
  static constexpr bool kAlignedHead = true;
  static constexpr T kFiller = T(0.75);
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V) {
    return ~(constant<V>(T(-1)) <= orSign(absBits(x), constant<V>(T(-0.0))));
  }
  static int32_t rare(const T* p, T* slot) { return acosRare(p, slot); }
};

// The shared first steps of the R4 kernels: na = -|x|, y = (1 - |x|)/2, the seed g of 1/sqrt(y) (0 where
// y is 0), z = min(a^2, y), big where y <= a^2 as computed (|x| >= 1/2).
template <class V>
struct AcosSteps {
  using E = Elem<V>;
  V na, y, g, z;
  decltype(V{} < V{}) big;
  WYQ_SIMD_INLINE explicit AcosSteps(V x) {
    na = orSign(x, constant<V>(E(-0.0)));
    y = E(0.5) * na + E(0.5);
    if constexpr (sizeof(E) == 4) {
      g = select(y < constant<V>(0x1p-32f), zero<V>(), rsqrtEstimate(y));
    } else {
      g = rootSeed(y);
    }
    z = minOf(na * na, y);
    big = ~(z < y);
  }
};

struct AcosSingleLA : AcosLanesR4<float> {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const AcosSteps<V> s(x);
    const V t = s.y + s.y;
    const V S = s.g * t;
    const V e = t * (s.g * s.g) - 2.0f;
    const V T = select(s.big, S - (e * S) * rootSeriesF(e), zero<V>());
    const V o = select(s.big, select(x < s.z, constant<V>(kPiF), zero<V>()), constant<V>(kHalfPiF));
    const V W = xorSign(select(s.big, T, s.na), x);
    return o + (W + W * f5a(s.z));
  }
};

// The two-part offset and the final sum of the high-accuracy kernels: o_hi + ((W_hi + (((o_lo XOR s) - c)
// + Q W)) XOR s), W = W_hi - c the root (big lanes) or -a.
template <class V, class M>
WYQ_SIMD_INLINE V acosHighSum(V x, V z, V Q, V wHi, V c, M big, Elem<V> piHi,
                              Elem<V> piLo, Elem<V> halfHi, Elem<V> halfLo) {
  const auto nb = big & ~(z < x);  // big lanes with negative x
  const V oHi = select(big, select(nb, constant<V>(piHi), zero<V>()), constant<V>(halfHi));
  const V oLo = select(big, select(nb, constant<V>(piLo), zero<V>()), constant<V>(halfLo));
  const V W = wHi - c;
  return oHi + xorSign(wHi + ((xorSign(oLo, x) - c) + Q * W), x);
}

struct AcosSingleHA : AcosLanesR4<float> {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const AcosSteps<V> s(x);
    const V g = s.g;
    // t = 2y in two parts of 11 and 13 bits; S_H = H g is then split again so that the residual
    // e = g S - 2 comes out of exact products.
    const V t = s.y + s.y;
    const V H = keepBits(t, 0xFFFFE000u);
    const V L = t - H;
    const V sH = H * g, sL = L * g;
    const V sHh = keepBits(sH, 0xFFFFE000u);
    const V sHl = sH - sHh;
    const V e = g * sHl + (g * sL + (sHh * g - 2.0f));
    const V S = sH + sL;
    const V c = select(s.big, rootSeriesF(e) * (e * S) - sL, zero<V>());
    const V wHi = select(s.big, sH, s.na);
    return acosHighSum(x, s.z, f5a(s.z), wHi, c, s.big, kPiF, kPiLoF, kHalfPiF, kHalfPiLoF);
  }
};

// ---- double precision --------------------------------------------------------------------------------------

template <int Level>  // 0 lower accuracy, 2 enhanced performance
struct AcosDoubleShort : AcosLanesR4<double> {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const AcosSteps<V> s(x);
    const V t = s.y + s.y;
    const V T = Level == 0 ? rootLow(t, s.g) : rootShort(t, s.g);
    const V Q = Level == 0 ? d12Low(s.z) : d6(s.z);
    const V o = select(s.big, select(x < s.z, constant<V>(kPiD), zero<V>()), constant<V>(kHalfPiD));
    const V W = xorSign(select(s.big, T, s.na), x);
    return o + (W + W * Q);
  }
};

struct AcosDoubleHA : AcosLanesR4<double> {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const AcosSteps<V> s(x);
    const V t = select(s.big, s.y + s.y, zero<V>());
    V sHi, c;
    rootHigh(t, s.g, sHi, c);
    const V wHi = select(s.big, sHi, s.na);
    return acosHighSum(x, s.z, d12High(s.z), wHi, c, s.big, kPiD, kPiLoD, kHalfPiD, kHalfPiLoD);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAcos_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AcosSingleLA, 2>>(k, "Acos 32f LA", s, d, n);
}
StatusCode own_wyqs_sAcos_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AcosSingleHA, 2>>(k, "Acos 32f HA", s, d, n);
}
StatusCode own_wyqs_sAcos_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AcosSingleEP, 2>>(k, "Acos 32f EP", s, d, n);
}
StatusCode own_wyqs_dAcos_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LanePackKernel<vm::AcosDoubleShort<0>, 4>>(k, "Acos 64f LA", s, d, n);
}
StatusCode own_wyqs_dAcos_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AcosDoubleHA, 2>>(k, "Acos 64f HA", s, d, n);
}
StatusCode own_wyqs_dAcos_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LanePackKernel<vm::AcosDoubleShort<2>, 4>>(k, "Acos 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAcos)
WYQ_VM_EXPORT(dAcos)
