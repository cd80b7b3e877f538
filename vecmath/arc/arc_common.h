// What the arcsine and arccosine kernels share: the odd polynomials of arcsin v = v + v Q(v^2) on
// v^2 <= 1/4 (their argument is a^2 below |x| = 1/2 and y = (1 - |x|)/2 above), the root of y seeded by the
// single-precision estimate in the double kernels, and the rare-lane routines.
//
// Both functions reduce |x| >= 1/2 to T = 2 sqrt(y) = sqrt(1 - |x|): arcsin |x| = pi/2 - (T + T Q(y)) and
// arccos x = T + T Q(y) (or pi minus it). Q never sees more than 1/4, so one polynomial serves both ranges.
#ifndef WYQ_VECMATH_ARC_ARC_COMMON_H
#define WYQ_VECMATH_ARC_ARC_COMMON_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace arc {

using namespace simd;

constexpr float kHalfPiF = 0x1.921fb6p+0f;              // 1.57079637 (0x3FC90FDB)
constexpr float kPiF = 0x1.921fb6p+1f;                  // 3.14159274 (0x40490FDB)
constexpr double kHalfPiD = 0x1.921fb54442d18p+0;      // 1.5707963267948966
constexpr double kHalfPiLoD = 0x1.1a62633145c07p-54;   // 6.123233995736766e-17, pi/2 - kHalfPiD
constexpr double kPiD = 0x1.921fb54442d18p+1;          // 3.1415926535897931
constexpr double kPiLoD = 0x1.1a62633145c07p-53;       // 1.2246467991473532e-16
constexpr uint32_t kDefaultNaNF = 0xFFC00000u;
constexpr uint64_t kDefaultNaND = 0xFFF8000000000000ull;

// Every formula here takes a register or a pack of registers (simd Pack): a pack runs each step on all of
// its registers side by side, so the long dependent chains of the fixed-order polynomials of several
// registers overlap. The lanes' results do not depend on the grouping.
template <class V>
using Elem = typename Lanes<Reg<V>>::T;
// The same grouping of another register type: the lanes' bit patterns and comparison masks.
template <class V, class R>
struct Regroup {
  using type = R;
};
template <class Q, int K, class R>
struct Regroup<Pack<Q, K>, R> {
  using type = Pack<R, K>;
};
template <class V>
using U = typename Regroup<V, typename Lanes<Reg<V>>::U>::type;
template <class V>
using MaskOf = typename Regroup<V, typename Lanes<Reg<V>>::Mask>::type;

// c in every lane of a register or a pack.
template <class V, class C>
WYQ_SIMD_INLINE V constant(C c) {
  if constexpr (kIsPack<V>) return splatPack<V>(static_cast<typename PackTraits<V>::T>(c));
  else return splat<V>(static_cast<typename Lanes<V>::T>(c));
}

template <class V>
WYQ_SIMD_INLINE U<V> bitsOfLanes(V x) {
  return as<typename Lanes<Reg<V>>::U>(x);
}
template <class V>
WYQ_SIMD_INLINE V lanesOfBits(U<V> u) {
  return as<Reg<V>>(u);
}
template <class V>
WYQ_SIMD_INLINE MaskOf<V> maskBitsOf(V x) {
  return as<typename Lanes<Reg<V>>::Mask>(x);
}
// x with the sign bit of s inverted where s has it (s XOR-ed into the sign).
template <class V>
WYQ_SIMD_INLINE V xorSign(V x, V s) {
  return bitXor(x, bitAnd(s, lanesOfBits<V>(constant<U<V>>(kSignBit<Reg<V>>))));
}
// x with its low bits cleared by the pattern mask m (heads whose products are exact).
template <class V>
WYQ_SIMD_INLINE V keepBits(V x, typename Lanes<Reg<V>>::UT m) {
  return bitAnd(x, lanesOfBits<V>(constant<U<V>>(m)));
}

// ---- double precision ---------------------------------------------------------------------------------------

// D12: the 25th-degree odd polynomial. The two evaluation orders round differently; each kernel keeps its
// own.
constexpr double kD12[12] = {
    0.16666666666664731,   0.075000000004254969,  0.044642856775805428,  0.030381960865917483,
    0.022371723076271322,  0.017360165087820061,  0.013881175183171264,  0.012193412839768863,
    0.0064317717599562023, 0.019772600367158048,  -0.016582846167623556, 0.032143616007816851};
// D6: the 13th-degree one of the enhanced-performance kernels.
constexpr double kD6[6] = {0.16666656768980395, 0.075006122693918847, 0.044501696981026712,
                           0.031911494806822795, 0.014101564261929104, 0.037936060488222831};

template <class V>
WYQ_SIMD_INLINE V d12Tail(V z, V z2) {
  const double* c = kD12;
  const V z4 = z2 * z2;
  return ((c[4] + c[5] * z) + z2 * (c[6] + c[7] * z)) + z4 * ((c[8] + c[9] * z) + z2 * (c[10] + c[11] * z));
}
// High-accuracy order: Q = z (c1 + z (c2 + z ((c3 + c4 z) + z^2 B))).
template <class V>
WYQ_SIMD_INLINE V d12High(V z) {
  const double* c = kD12;
  const V z2 = z * z;
  return z * (c[0] + z * (c[1] + z * ((c[2] + c[3] * z) + z2 * d12Tail(z, z2))));
}
// Lower-accuracy order: Q = z ((c1 + c2 z) + z^2 ((c3 + c4 z) + z^2 B)).
template <class V>
WYQ_SIMD_INLINE V d12Low(V z) {
  const double* c = kD12;
  const V z2 = z * z;
  return z * ((c[0] + c[1] * z) + z2 * ((c[2] + c[3] * z) + z2 * d12Tail(z, z2)));
}
template <class V>
WYQ_SIMD_INLINE V d6(V z) {
  const double* c = kD6;
  const V z2 = z * z;
  return z * ((c[0] + c[1] * z) + z2 * ((c[2] + c[3] * z) + z2 * (c[4] + c[5] * z)));
}

// q(e), the series of (1 + e/2)^(-1/2) = 1 - e q(e): four terms, or the first two.
template <class V>
WYQ_SIMD_INLINE V rootSeries4(V e) {
  return 0.24999999999999725 + e * (-0.09374999999999499 + e * (0.039062512973409326 + e * -0.017089852669219818));
}
template <class V>
WYQ_SIMD_INLINE V rootSeries2(V e) {
  return 0.24999999999999725 + -0.09374999999999499 * e;
}

// 1/sqrt(y) from the single-precision estimate, 0 where y < 2^-255: only y = 0 (|x| = 1) and y < 0
// (|x| > 1) reach that, and |x| = 1 then gives T = 0 instead of 0 times infinity.
template <class V>
WYQ_SIMD_INLINE V rootSeed(V y) {
  return select(y < constant<V>(0x1p-255), zero<V>(), rsqrtEstimateViaFloat(y));
}
// T = sqrt(2y) from t = 2y and the seed r0, corrected by the four-term series (lower accuracy) or with the
// residual e = r0 S - 2 and two terms (enhanced performance).
template <class V>
WYQ_SIMD_INLINE V rootLow(V t, V r0) {
  const V S = t * r0;
  const V e = t * (r0 * r0) - 2.0;
  return S - (e * S) * rootSeries4(e);
}
template <class V>
WYQ_SIMD_INLINE V rootShort(V t, V r0) {
  const V S = t * r0;
  const V e = r0 * S - 2.0;
  return S - (e * S) * rootSeries2(e);
}
// The two-part root of the high-accuracy kernels: T = S_hi - c. t_hi keeps 27 significant bits and r0 has
// 24, so S_hi = t_hi r0 is exact.
template <class V>
WYQ_SIMD_INLINE void rootHigh(V t, V r0, V& sHi, V& c) {
  const V tHi = keepBits(t, 0xFFFFFFFFFC000000ull);
  const V tLo = t - tHi;
  sHi = tHi * r0;
  const V sLo = tLo * r0;
  const V e = r0 * sLo + (r0 * sHi - 2.0);
  c = ((sHi + sLo) * e) * rootSeries4(e) - sLo;
}

// ---- rare lanes ---------------------------------------------------------------------------------------------
// The lane's bits are copied, never passed by value: on ia32 a float or double returned in the x87
// stack would turn a signalling NaN quiet.

// Double arcsine lanes with 1 < |x| (infinities included): the default NaN, a domain report; a NaN comes
// back quiet (x + x keeps its sign and payload) without one.
inline int32_t asinRareD(const double* p, double* slot) {
  double x;
  __builtin_memcpy(&x, p, sizeof x);
  if (x != x) {
    const double q = unfused(x) + x;
    __builtin_memcpy(slot, &q, sizeof q);
    return 0;
  }
  __builtin_memcpy(slot, &kDefaultNaND, 8);
  return WarnDomain;
}
// Arccosine lanes with |x| > 1 or NaN: a NaN comes back quiet (x / x keeps its sign and payload), the
// others give the default NaN and a domain report.
template <class T>
inline int32_t acosRare(const T* p, T* slot) {
  T x;
  __builtin_memcpy(&x, p, sizeof x);
  if (x != x) {
    const T q = unfused(x) / x;
    __builtin_memcpy(slot, &q, sizeof q);
    return 0;
  }
  if constexpr (sizeof(T) == 4) __builtin_memcpy(slot, &kDefaultNaNF, 4);
  else __builtin_memcpy(slot, &kDefaultNaND, 8);
  return WarnDomain;
}

}  // namespace arc
}  // namespace vm
WYQ_NS_END

#endif
