// Arcsines dst[i] = asin(src[i]) at three accuracies, single and double precision.
//
// Every kernel splits at |x| = 1/2: below, arcsin a = a + a Q(a^2); above, arcsin a = pi/2 - (T + T Q(y))
// with y = (1 - a)/2 and T = 2 sqrt(y) (arc_common.h). Both ranges run on every lane and a mask picks one,
// the sign of x goes back in at the end, so asin(-x) = -asin(x) bit for bit and asin(-0) = -0. Tiny and
// subnormal x come out as x itself (a Q(a^2) vanishes against a).
//
// Special lanes: the float kernels fix |x| = 1 (pi/2 with the sign), NaNs (returned bit for bit,
// signalling ones included) and 1 < |x| (the default NaN, reported with WarnDomain). The double kernels
// reach +-pi/2 at |x| = 1 by their arithmetic; NaNs (their quiet form) and 1 < |x| go to the rare-lane
// routine.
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

// ---- single precision ------------------------------------------------------------------------------------

// F5, evaluated as ((c5 z^2 + c3) z^2 + c1) z + (c4 z^2 + c2) z^2.
template <class V>
WYQ_SIMD_INLINE V f5(V z) {
  const V z2 = z * z;
  return ((0.0422858484f * z2 + 0.0454827659f) * z2 + 0.166667551f) * z + (0.0241135862f * z2 + 0.0749520734f) * z2;
}

// y = (1 - a)/2 on big lanes (the exponent field of 1 - a lowered by one: exact for 1/2 <= a < 1), 0 on the
// others.
template <class V, class M>
WYQ_SIMD_INLINE V halfComplement(V a, M big) {
  const V y = lanesOfBits<V>(bitsOfLanes(1.0f - a) - 0x00800000u);
  return select(big, y, zero<V>());
}

// One Newton step from the estimate g of 1/sqrt(y) towards sqrt(y).
template <class V>
WYQ_SIMD_INLINE V newtonRoot(V y) {
  const V g = rsqrtEstimate(y);
  const V yg = y * g;
  return (yg * -0.5f) * (yg * g - 3.0f);
}

// The float lanes to fix: |x| >= 1 or NaN. |x| = 1 gives pi/2 with the sign, a NaN itself, the rest the
// default NaN and a report.
struct AsinSingleLanes {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V) {
    return ~(absBits(x) < constant<V>(1.0f));
  }
  static int32_t rare(const float* p, float* slot) {
    uint32_t b;
    __builtin_memcpy(&b, p, 4);
    const uint32_t a = b & 0x7FFFFFFFu;
    if (a == 0x3F800000u) {
      const uint32_t r = bitsOf(kHalfPiF) | (b & 0x80000000u);
      __builtin_memcpy(slot, &r, 4);
      return 0;
    }
    if (a > 0x7F800000u) {
      __builtin_memcpy(slot, &b, 4);
      return 0;
    }
    __builtin_memcpy(slot, &kDefaultNaNF, 4);
    return WarnDomain;
  }
};

struct AsinSingleLA : AsinSingleLanes {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const V a = absBits(x);
    const auto big = ~(a < constant<V>(0.5f));
    const V y = halfComplement(a, big);
    const V z = select(big, y, a * a);
    const V w = select(big, sqrtOf(y), a);
    const V m = select(big, constant<V>(-2.0f), constant<V>(1.0f));
    const V o = select(big, constant<V>(kHalfPiF), zero<V>());
    return orSign((w + w * f5(z)) * m + o, x);
  }
};

struct AsinSingleHA : AsinSingleLanes {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const V a = absBits(x);
    const auto big = ~(a < constant<V>(0.5f));
    const V y = halfComplement(a, big);
    const V z = select(big, y, a * a);
    const V w = select(big, newtonRoot(y), a);
    // w_hi keeps at most 8 significant bits on big lanes, so w_hi^2 - y is exact; s_lo = (y - w_hi^2) /
    // (w + w_hi) is the rest of the root, the quotient from a refined reciprocal estimate.
    const V wHi = select(big, keepBits(w, 0xFFFF0000u), a);
    const V d = w + wHi;
    const V h = rcpEstimate(d);
    const V n = (d * h - 2.0f) * h;
    const V sLo = select(big, (wHi * wHi - y) * n, zero<V>());
    const V H = select(big, constant<V>(0x1.921fb4p-1f), zero<V>());  // pi/4 high part 0.785398126
    const V L = select(big, constant<V>(0x1.4442d0p-25f), zero<V>());  // pi/4 low part 3.77489471e-08
    const V m = select(big, constant<V>(-2.0f), constant<V>(1.0f));
    return orSign(((w * f5(z) + (sLo - L)) - (H * 0.5f - wHi)) * m + H, x);
  }
};

struct AsinSingleEP : AsinSingleLanes {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const V a = absBits(x);
    // Compared as signed patterns: a = 1/2 exactly takes the small range here, every NaN the big one.
    const auto big = maskBitsOf(a) > constant<MaskOf<V>>(0x3F000000);
    const V y = halfComplement(a, big);
    const V z = select(big, y, a * a);
    const V w = select(big, newtonRoot(y), a);
    const V Q = (0.0943948552f * z + 0.165042728f) * z;
    const V m = select(big, constant<V>(-2.0f), constant<V>(1.0f));
    const V o = select(big, constant<V>(kHalfPiF), zero<V>());
    return orSign((w + w * Q) * m + o, x);
  }
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V) {
    return maskBitsOf(absBits(x)) >= constant<MaskOf<V>>(0x3F800000);
  }
};

// ---- double precision --------------------------------------------------------------------------------------

struct AsinDoubleLanes {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  // 1 < |x| and NaNs (unordered). A NaN lane leaves the arithmetic with the sign and payload of whichever
  // NaN operand the compiled operand order lets through; the rare-lane routine gives it x + x, x's quiet
  // form, the same wherever the element stands.
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V) {
    return ~(absBits(x) <= constant<V>(1.0));
  }
  static int32_t rare(const double* p, double* slot) { return asinRareD(p, slot); }
};

// The shared steps: a, y = 1/2 - a/2 (exact for 1/2 <= a <= 1), t = 2y, the seed, z, big.
template <class V>
struct AsinDoubleSteps {
  V a, t, r0, z;
  decltype(V{} < V{}) big;
  WYQ_SIMD_INLINE explicit AsinDoubleSteps(V x) {
    a = absBits(x);
    const V y = 0.5 - 0.5 * a;
    t = y + y;
    r0 = rootSeed(y);
    z = minOf(a * a, y);
    big = ~(a < constant<V>(0.5));
  }
};

template <int Level>  // 0 lower accuracy, 2 enhanced performance
struct AsinDoubleShort : AsinDoubleLanes {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const AsinDoubleSteps<V> s(x);
    const V T = Level == 0 ? rootLow(s.t, s.r0) : rootShort(s.t, s.r0);
    const V Q = Level == 0 ? d12Low(s.z) : d6(s.z);
    const V W = select(s.big, -T, s.a);
    const V r = select(s.big, constant<V>(kHalfPiD), zero<V>()) + (W + W * Q);
    return xorSign(r, x);
  }
};

struct AsinDoubleHA : AsinDoubleLanes {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    const AsinDoubleSteps<V> s(x);
    V sHi, c;
    rootHigh(s.t, s.r0, sHi, c);
    const V Q = d12High(s.z);
    // pi/2 - S_hi as h plus its rounding error: pi/2 - S_hi = h - err exactly.
    const V h = kHalfPiD - sHi;
    const V err = sHi - (kHalfPiD - h);
    const V rBig = h + (((c + kHalfPiLoD) - err) + (c - sHi) * Q);
    const V rSmall = s.a + (0.0 + s.a * Q);
    return xorSign(select(s.big, rBig, rSmall), x);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAsin_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AsinSingleLA, 2>>(k, "Asin 32f LA", s, d, n);
}
StatusCode own_wyqs_sAsin_R3HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AsinSingleHA, 2>>(k, "Asin 32f HA", s, d, n);
}
StatusCode own_wyqs_sAsin_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AsinSingleEP, 2>>(k, "Asin 32f EP", s, d, n);
}
StatusCode own_wyqs_dAsin_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AsinDoubleShort<0>, 4>>(k, "Asin 64f LA", s, d, n);
}
StatusCode own_wyqs_dAsin_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AsinDoubleHA, 2>>(k, "Asin 64f HA", s, d, n);
}
StatusCode own_wyqs_dAsin_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::AsinDoubleShort<2>, 4>>(k, "Asin 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAsin)
WYQ_VM_EXPORT(dAsin)
