// Error function dst[i] = erf(src[i]) at three accuracies, single and double precision.
//
// a = min(|x|, C) is rounded to the grid point r of its row by one addition of a shifter K (the row is
// bits(a + K) - bits(K)), and erf(r + d) = erf(r) + (2/sqrt(pi)) exp(-r^2) (d - r d^2 + ...) is
// expanded in t = r d and d^2. C is the last grid point: 3.9296875 (32f), 5.9921875 (64f), whose row
// gives exactly 1. The HA kernels read erf(r) as a head H rounded toward zero plus a correction word
// (H + H k 2^-29, H + H w 2^-84) that enters before the final scaling, and carry exp(-r^2) without the
// factor 2/sqrt(pi), which their polynomials' constant term (2/sqrt(pi) - 1) supplies.
//
// No lane is special: the clamp turns infinities into C (result +-1), min(v, |x|) carries a NaN into
// the result (quieted, sign and payload kept), the thresholds on a keep the squared step at 0 for tiny
// and subnormal arguments (never flushed), so nothing is ever reported.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/erf/erf_tables.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// The constants of one precision: grid shifter and its pattern, clamp, HA thresholds (3.5 grid steps,
// the squared-step cut), the bits of H below its correction word and the scale factors.
struct ErfSingle {
  using T = float;
  static constexpr float kClampHA = 3.9296875f, kShiftHA = 32768.0f;  // 1006/256, 2^15 (step 1/256)
  static constexpr uint32_t kShiftHABits = 0x47000000u;
  static constexpr float kClampLE = 3.9296875f, kShiftLE = 65536.0f;  // 503/128, 2^16 (step 1/128)
  static constexpr uint32_t kShiftLEBits = 0x47800000u;
  static constexpr float kNearZeroHA = 0.013671875f;  // 3.5/256
  static constexpr float kTinyHA = 0x1p-48f, kTinyLA = 0x1p-32f;
  static constexpr uint32_t kHeadMask = 0x03FFFFFFu, kOne = 0x3F800000u;
  static constexpr int kWordShift = 26;
  static constexpr float kHeadScale = 0x1p120f, kFinalScale = 0x1p-6f;
  static const float* haTable() { return reinterpret_cast<const float*>(sErf_HA_Table); }
  static const float* leTable() { return &sErf_Table[0][0]; }
  // 2/sqrt(pi) - 1 + the expansion in t and d^2 (t the first-order term of the step's correction).
  template <class V>
  static V polyHA(V t, V d2) {
    return (0x1.06eba8p-3f + -0x1.812764p-2f * d2) + t * (-0x1.20dd78p+0f + 0x1.81274cp-1f * t);
  }
};

struct ErfDouble {
  using T = double;
  static constexpr double kClampHA = 5.9921875, kShiftHA = 0x1p45;  // 767/128, step 1/128
  static constexpr uint64_t kShiftHABits = 0x42C0000000000000u;
  static constexpr double kClampLE = 5.9921875, kShiftLE = 0x1p45;
  static constexpr uint64_t kShiftLEBits = 0x42C0000000000000u;
  static constexpr double kNearZeroHA = 0.02734375;  // 3.5/128
  static constexpr double kTinyHA = 0x1p-256, kTinyLA = 0x1p-256;
  static constexpr uint64_t kHeadMask = 0x007FFFFFFFFFFFFFu, kOne = 0x3FF0000000000000u;
  static constexpr int kWordShift = 32;
  static constexpr double kHeadScale = 0x1p1016, kFinalScale = 0x1p-32;
  static const double* haTable() { return reinterpret_cast<const double*>(dErf_HA_Table); }
  static const double* leTable() { return &dErf_Table[0][0]; }
  template <class V>
  static V polyHA(V t, V u) {
    const V P1 = 0.12837916709551259 +
                 t * (-1.1283791670955126 +
                      t * (0.75225277806334523 +
                           t * (-0.3761263890316231 + t * (0.15045070934227256 + t * (-0.05015023900999141)))));
    const V R = -0.37612638903183754 + t * (0.56418958354706361 + t * (-0.45135235862128686 + t * 0.25075132956135204));
    const V Q = 0.11283791670955126 + t * (-0.18806359805613845 + t * 0.16119738257320032);
    const V W = u * (-0.026866170645131252 + u * 0.0052239776254421879);
    return P1 + u * (R + u * (Q + W));
  }
};

// Row j of a two-column table as the lane indices of its first column (the second is the next one).
template <class V, class U>
inline typename Lanes<V>::Mask rowIndex(U j) {
  return reinterpret_cast<typename Lanes<V>::Mask>(j + j);
}

// HA: y = H + s (B d + (L + P B d)), L = (1 + k 2^-q) H - H from the correction word, s the final scale;
// the sign goes back by an exclusive or (a NaN argument keeps its own sign).
template <class P>
struct ErfHA : NoSpecialLanes<typename P::T> {
  using T = typename P::T;
  static constexpr int kBlock = 32 / sizeof(T);
  static constexpr bool kAlignedHead = true;
  static constexpr T kFiller = T(0.75);
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V ax = absBits(x);
    const V a = minOf(ax, splat<V>(P::kClampHA));
    const V S = a + P::kShiftHA;
    const U j = reinterpret_cast<U>(S) - static_cast<typename Lanes<V>::UT>(P::kShiftHABits);
    // Below 3.5 steps the expansion is around 0 (rows 1 to 3 hold the values of row 0).
    const V r = select(a >= splat<V>(P::kNearZeroHA), S - P::kShiftHA, zero<V>());
    const V d = a - r;
    const V d2 = select(a > splat<V>(P::kTinyHA), d * d, zero<V>());
    const V t = r * d;
    const V poly = P::polyHA(t, d2);
    const auto idx = rowIndex<V>(j);
    // The correction word is read as a floating lane and only its bits are used.
    const U W = reinterpret_cast<U>(gather(P::haTable(), idx));
    const V B = gather(P::haTable(), idx + 1);
    const V H = minOf(reinterpret_cast<V>(W & P::kHeadMask), ax) * P::kHeadScale;
    const V oneK = reinterpret_cast<V>((W >> P::kWordShift) | P::kOne);  // 1 + k 2^-q, exact
    const V L = oneK * H - H;
    const V Bd = B * d;
    const V y = H + P::kFinalScale * (Bd + (L + poly * Bd));
    return bitXor(y, bitAnd(x, reinterpret_cast<V>(U{} + kSignBit<V>)));
  }
};

// LA and EP: y = A + B v with v the step's expansion (EP: the step itself); the sign goes back by an OR.
template <class P, bool Lower>
struct ErfSingleLE : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V ax = absBits(x);
    const V a = minOf(ax, splat<V>(P::kClampLE));
    const V S = a + P::kShiftLE;
    const U j = reinterpret_cast<U>(S) - P::kShiftLEBits;
    const V r = S - P::kShiftLE;
    const V d = a - r;
    const auto idx = rowIndex<V>(j);
    const V A = gather(P::leTable(), idx), B = gather(P::leTable(), idx + 1);
    const V dm = minOf(d, ax);
    V y;
    if (Lower) {
      const V d2 = select(a > splat<V>(P::kTinyLA), d * d, zero<V>());
      const V q = -0x1.5555bcp-2f * d2 - r * d;
      const V v = dm + q * dm;
      y = A + B * v;
    } else {
      y = A + B * dm;
    }
    return orSign(y, x);
  }
};

template <class P, bool Lower>
struct ErfDoubleLE : NoSpecialLanes<double> {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V ax = absBits(x);
    const V sign = bitAnd(x, reinterpret_cast<V>(U{} + kSignBit<V>));
    const V a = minOf(ax, splat<V>(P::kClampLE));
    const V S = a + P::kShiftLE;
    const U j = reinterpret_cast<U>(S) - P::kShiftLEBits;
    const V r = S - P::kShiftLE;
    const V d = a - r;
    const V u = select(a > splat<V>(P::kTinyLA), d * d, zero<V>());
    const V t = r * d;
    const V ds = bitXor(minOf(d, ax), sign);
    V poly;
    if (Lower) {
      const V P1 = 0.66666666666637431 +
                   t * (-0.3333333333331433 + t * (0.13333346957258876 + t * (-0.044444492128545655)));
      const V T2 = t * (0.4999999999993861 + t * (-0.40000061307679369 + t * 0.2222225798503483));
      const V Q = ((0.10000027247855717 + t * (-0.16666698455829951)) * u + (-0.33333333333333331)) + T2;
      poly = ((t * t) * P1 - t) + u * Q;
    } else {
      poly = t * (-1.0000014305126206 + 0.66666781107678186 * t) + u * (-0.33333504994947405 + 0.5000019073510884 * t);
    }
    const auto idx = rowIndex<V>(j);
    const V A = gather(P::leTable(), idx), B = gather(P::leTable(), idx + 1);
    const V Bd = B * ds;
    const V y = bitXor(A, sign) + (Bd + poly * Bd);
    return orSign(y, x);
  }
};

template <class F>
StatusCode lanes(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  return runMaskedUnary<LaneKernel<F>>(sink, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sErf_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::ErfSingleLE<vm::ErfSingle, true>>(k, "Erf 32f LA", s, d, n);
}
StatusCode own_wyqs_sErf_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::ErfHA<vm::ErfSingle>>(k, "Erf 32f HA", s, d, n);
}
StatusCode own_wyqs_sErf_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::lanes<vm::ErfSingleLE<vm::ErfSingle, false>>(k, "Erf 32f EP", s, d, n);
}
StatusCode own_wyqs_dErf_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::ErfDoubleLE<vm::ErfDouble, true>>(k, "Erf 64f LA", s, d, n);
}
StatusCode own_wyqs_dErf_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::ErfHA<vm::ErfDouble>>(k, "Erf 64f HA", s, d, n);
}
StatusCode own_wyqs_dErf_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::lanes<vm::ErfDoubleLE<vm::ErfDouble, false>>(k, "Erf 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sErf)
WYQ_VM_EXPORT(dErf)
