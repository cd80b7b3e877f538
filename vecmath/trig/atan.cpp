// Arctangents dst[i] = atan(src[i]) at three accuracies, single and double precision.
//
// Every kernel works on a = |x| and puts the sign of x back with an OR at the end, so atan(-x) is
// -atan(x) bit for bit and atan(-0) = -0. Two reductions:
//   reciprocal (32f LA, 32f EP, 64f EP): below 1 the polynomial runs on a itself; from 1 on (64f EP:
//     above 1) on t = -1/a with pi/2 added, 1/a from the processor's estimate (refined by one Newton step
//     at 32f LA, by a second-order step at 64f EP, raw at 32f EP);
//   intervals (32f HA four, 64f HA five): t = (a - c) / (c a + 1) around a centre c whose arctangent is
//     held as a short head and a tail, one true division; above the last bound t = -1/a around pi/2.
// No element is ever reported. Infinities: 32f LA blends pi/2 into their lanes (its Newton step gives
// NaN there), 64f EP hands them to its rare-lane routine; the other kernels reach pi/2 by their
// arithmetic (t = -0). NaNs come out of the arithmetic as NaNs, quiet with their payload; at 64f EP the
// rare-lane routine gives them as its steps do: through float, with the sign inverted.
#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/arc/arc_common.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

constexpr float kHalfPiF = 0x1.921fb6p+0f;          // 1.57079637, pi/2 rounded to float
constexpr double kHalfPiD = 0x1.921fb54442d18p+0;  // 1.5707963267948966

// The formulas take a register or a pack of registers (PackedLanes below), with the arc family's lane
// helpers: c in every lane, the lanes' bit patterns.
using arc::bitsOfLanes;
using arc::constant;

// The state a formula hands from its first half (start: the reduction, up to t) to its second (finish:
// the polynomial and the result): x, t and two per-lane values of the formula's choosing.
template <class V>
struct Halfway {
  V x, t, u, a;
};

// A masked-loop kernel from a formula F (as LaneKernel) whose groups are Regs registers computed side by
// side as one pack, so that the long dependent chain of each register overlaps the others'; runs of
// whole groups without a special lane are stored straight from the registers (kDirect, pipelined below).
// Every operation is per lane, so a lane's result does not depend on the grouping. Regs: two registers,
// four for the short double EP chain; with more, the halfway state of two groups no longer fits the
// sixteen registers and the loop runs several times slower.
// F::kRefetch (optional, default false): F::finish(state, x) takes x again (the pipelined runs read it
// again from the group, not yet stored, rather than holding it through the next group's first half).
template <class F, class = void>
struct RefetchOf {
  static constexpr bool kOn = false;
};
template <class F>
struct RefetchOf<F, std::void_t<decltype(F::kRefetch)>> {
  static constexpr bool kOn = F::kRefetch;
};

template <class F, int Regs>
struct PackedLanes {
  using T = typename F::T;
  using V = Vec<T, kFloatBytes>;
  using P = Pack<V, Regs>;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = Regs * kN;
  static_assert(kBlock <= 32, "lane masks are 32-bit");
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = F::kAlignedHead;
  static constexpr T kFiller = F::kFiller;
  static constexpr bool kDirect = true;
  WYQ_SIMD_INLINE static uint32_t specialBits(const P& x, const P& y) {
    if constexpr (std::is_base_of_v<NoSpecialLanes<T>, F>) return 0;
    else return signBits(F::special(x, y));
  }
  static uint32_t computeMasked(const T* a, const T*, T* out) {
    P x;
    loadPack(a, x);
    const P y = F::fast(x);
    storePack(out, y);
    return specialBits(x, y);
  }
  static int32_t rare(const T* a, const T*, T* slot) { return F::rare(a, slot); }
  // The direct runs pipelined (F::fast being F::finish(F::start(x)), F::special reading x alone): the
  // next group's first half is computed before this group's second half, so that the second half's
  // operations, whose inputs are ready, run beside the next reduction instead of waiting behind it.
  // Each group is read before anything after it is stored, and a group whose inputs hold a special
  // lane is left to the buffered path, so the results are computeDirect's.
  static constexpr bool kPipelined = true;
  WYQ_SIMD_INLINE static bool passes(const T* a) {
    if constexpr (std::is_base_of_v<NoSpecialLanes<T>, F>) {
      return true;
    } else {
      P x;
      loadPack(a, x);
      return signBits(F::special(x, x)) == 0;
    }
  }
  template <class S>
  WYQ_SIMD_INLINE static P finishAt(const S& s, const T* a) {
    if constexpr (RefetchOf<F>::kOn) {
      P x;
      loadPack(a, x);
      return F::finish(s, x);
    } else {
      return F::finish(s);
    }
  }
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const T* a, T* d, int64_t i, int64_t len) {
    if (len - i < kBlock || !passes(a + i)) return i;
    P x;
    loadPack(a + i, x);
    auto s = F::start(x);
    for (;;) {
      const int64_t next = i + kBlock;
      if (len - next < kBlock || !passes(a + next)) {
        storePack(d + i, finishAt(s, a + i));
        return next;
      }
      loadPack(a + next, x);
      const auto n = F::start(x);
      storePack(d + i, finishAt(s, a + i));
      s = n;
      i = next;
    }
  }
};

// ---- single precision ------------------------------------------------------------------------------------

// The reciprocal reduction of the LA and EP kernels: t = a, base 0 where a < 1 or a is NaN, else t = q
// (about -1/a) and base pi/2.
template <class V>
WYQ_SIMD_INLINE void reciprocalReduction(V a, V q, V& t, V& base) {
  const auto big = a >= constant<V>(1.0f);
  t = select(big, q, a);
  base = select(big, constant<V>(kHalfPiF), zero<V>());
}

// The state LA hands from its first half to its second (which takes x again): t and the base.
template <class V>
struct HalfwayLA {
  V t, u;
};

struct AtanSingleLA : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  static constexpr bool kRefetch = true;
  template <class V>
  WYQ_SIMD_INLINE static HalfwayLA<V> start(V x) {
    HalfwayLA<V> h{};
    const V a = absBits(x);
    const V r0 = rcpEstimate(a);
    const V q = r0 * (r0 * a - 2.0f);  // -1/a after one Newton step
    reciprocalReduction(a, q, h.t, h.u);
    return h;
  }
  template <class V>
  WYQ_SIMD_INLINE static V finish(const HalfwayLA<V>& h, V x) {
    const V t = h.t, t2 = t * t, t4 = t2 * t2;
    const V P1 = (((0.00284988969f * t4 + 0.0426915213f) * t4 + 0.106409341f) * t4 + 0.199926198f) * t4 + 1.0f;
    const V P2 = (((-0.0160686299f * t4 - 0.0750429481f) * t4 - 0.142036438f) * t4 - 0.333330721f) * t2;
    const V P = P1 + P2;
    // Infinite lanes: the Newton step made NaN of them; their result is pi/2 (in line, no report).
    const auto inf = bitsOfLanes(absBits(x)) == 0x7F800000u;
    return orSign(select(inf, constant<V>(kHalfPiF), P * t + h.u), x);
  }
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    return finish(start(x), x);
  }
};

struct AtanSingleHA : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  WYQ_SIMD_INLINE static Halfway<V> start(V x) {
    const V a = absBits(x);
    // A bound is passed when a is strictly greater: each bound belongs to the interval below. A NaN
    // passes none; every interval turns it into the same quiet NaN.
    const auto p1 = a > constant<V>(0.4375f);
    const auto p2 = a > constant<V>(0x1.70a3d8p-1f);  // 0.720000029
    const auto p3 = a > constant<V>(0x1.251eb8p+1f);  // 2.28999996, infinity included
    // Centre c (the last interval: numerator -1, denominator a), head and tail of atan(c).
    const V c = select(p1, select(p2, constant<V>(1.0f), constant<V>(0.53125f)), zero<V>());
    const V num = select(p3, constant<V>(-1.0f), a - c);
    const V den = select(p3, a, c * a + 1.0f);
    Halfway<V> h{};
    h.x = x;
    h.u = select(p3, constant<V>(1.5625f), select(p2, constant<V>(0.75f), select(p1, constant<V>(0.484375f), zero<V>())));
    h.a = select(p3, constant<V>(0.00829632673f),
                 select(p2, constant<V>(0.0353981629f), select(p1, constant<V>(0.00395895122f), zero<V>())));
    h.t = num / den;
    return h;
  }
  template <class V>
  WYQ_SIMD_INLINE static V finish(const Halfway<V>& h) {
    const V t = h.t, t2 = t * t, hi = h.u, lo = h.a;
    const V P = ((((-0.0581799187f * t2 + 0.104903415f) * t2 - 0.142295152f) * t2 + 0.199977338f) * t2 - 0.333333045f) * t2;
    return orSign(((P * t + lo) + t) + hi, h.x);
  }
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    return finish(start(x));
  }
};

struct AtanSingleEP : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  WYQ_SIMD_INLINE static Halfway<V> start(V x) {
    Halfway<V> h{};
    h.x = x;
    const V a = absBits(x);
    const V q = -rcpEstimate(a);  // unrefined; the estimate of +inf is 0, so infinity gives t = -0
    reciprocalReduction(a, q, h.t, h.u);
    return h;
  }
  template <class V>
  WYQ_SIMD_INLINE static V finish(const Halfway<V>& h) {
    const V t = h.t, t2 = t * t, t4 = t2 * t2;
    const V A = (0.0232986584f * t4 + 0.184680238f) * t4 + 0.999967813f;
    const V B = (-0.0909320414f * t4 - 0.331611365f) * t2;
    const V P = A + B;
    return orSign(P * t + h.u, h.x);
  }
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    return finish(start(x));
  }
};

// ---- double precision --------------------------------------------------------------------------------------

// HA (the A50 and A53 slots): five intervals chosen by the upper 32 bits of a against 0.4375, 0.6875,
// 1.1875 and 2.4375, so a value counts as above a bound only from the next upper-word value on.
// t = ((a AND mask) - A) / (A a + (1 AND mask)) with (A, mask) = (0, ones), (0.5, ones), (1, ones),
// (1.5, ones), (1, zero) from the lowest interval up; the last gives -1/a.
struct AtanDoubleHA : NoSpecialLanes<double> {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  WYQ_SIMD_INLINE static Halfway<V> start(V x) {
    const V a = absBits(x);
    // The upper word above B is a at or above (B + 1) 2^32 as a value; a NaN passes no bound and comes
    // out as the same quiet NaN as from any interval.
    const auto p1 = a >= constant<V>(0x1.c000100000000p-2);
    const auto p2 = a >= constant<V>(0x1.6000100000000p-1);
    const auto p3 = a >= constant<V>(0x1.3000100000000p+0);
    const auto p4 = a >= constant<V>(0x1.3800100000000p+1);  // infinity included
    auto pick = [&](double v0, double v1, double v2, double v3, double v4) {
      return select(p4, constant<V>(v4),
                    select(p3, constant<V>(v3), select(p2, constant<V>(v2), select(p1, constant<V>(v1), constant<V>(v0)))));
    };
    const V A = pick(0.0, 0.5, 1.0, 1.5, 1.0);
    const V one = pick(1.0, 1.0, 1.0, 1.0, 0.0);
    const V num = select(p4, zero<V>(), a) - A;
    Halfway<V> h{};
    h.x = x;
    h.u = pick(0.0, 0.46364760900080609, 0.78539816339744828, 0.98279372324732905, kHalfPiD);
    h.a = pick(0.0, 2.2698777452961687e-17, 3.061616997868383e-17, 1.3903311031230998e-17, 6.123233995736766e-17);
    h.t = num / (A * a + one);
    return h;
  }
  template <class V>
  WYQ_SIMD_INLINE static V finish(const Halfway<V>& h) {
    const V t = h.t, hi = h.u, lo = h.a;
    const V t2 = t * t, t4 = t2 * t2;
    const V Qo = (((((-0.016235650234303227 * t4 - 0.049746277587675004) * t4 - 0.066609874419184312) * t4 -
                    0.090908866041291114) * t4 - 0.1428571427204347) * t4 - 0.3333333333333291) * t2;
    const V Qe = ((((0.03648039840195557 * t4 + 0.058330121300346816) * t4 + 0.076918677801244784) * t4 +
                   0.11111110384890255) * t4 + 0.19999999999871371) * t4;
    const V Q = Qo + Qe;
    return orSign(((Q * t + lo) + t) + hi, h.x);
  }
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    return finish(start(x));
  }
};

// EP: the reciprocal from the float estimate with a second-order step; |x| <= 1 (not NaN) runs on x
// itself. A finite x beyond the float range has the estimate 0, so t = -0 and the result is +-pi/2.
// Infinite lanes (the step gives NaN there) and NaN lanes go to the rare-lane routine. A NaN x gives
// what the steps give in their written operand order, where of two NaN operands the first one's comes
// out: r0 * (e + e e) is the estimate's NaN, x narrowed to float (quiet, the payload bits below the
// float's lost) and widened, and t = -r inverts its sign. In the vector arithmetic the compiler may swap
// those operands, and x's full payload came out in some builds; the rare lane gives every build the one
// result.
struct AtanDoubleEP {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  WYQ_SIMD_INLINE static Halfway<V> start(V x) {
    const auto m = absBits(x) <= constant<V>(1.0);
    Halfway<V> h{};
    h.u = as<Reg<V>>(bitsOfLanes(select(m, zero<V>(), constant<V>(kHalfPiD))) ^ (bitsOfLanes(x) & kSignBit<Reg<V>>));
    const V r0 = rcpEstimateViaFloat(x);
    const V e = 1.0 - x * r0;
    const V r = r0 + r0 * (e + e * e);
    h.t = select(m, x, -r);
    return h;
  }
  template <class V>
  WYQ_SIMD_INLINE static V finish(const Halfway<V>& h) {
    const V t = h.t, b = h.u;
    const V t2 = t * t, t4 = t2 * t2;
    const V A = ((((-0.001744677935340833 * t4 - 0.030735388968257352) * t4 - 0.083737221671148637) * t4 -
                  0.14261727144416822) * t4 - 0.33333283021381682);
    const V B = (((0.010687668252723471 * t4 + 0.05748661919552888) * t4 + 0.10940879001422719) * t4 +
                 0.19998247736726771);
    const V P = (t4 * B + 0.99999999759644054) + t2 * A;
    return b + t * P;
  }
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x) {
    return finish(start(x));
  }
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V) {
    return ~(absBits(x) < constant<V>(__builtin_inf()));  // infinities and NaN
  }
  // An infinity: pi/2 with its sign; a NaN: x through float, sign inverted. No code.
  static int32_t rare(const double* p, double* slot) {
    const double x = ld<double>(p);
    *slot = x != x ? -static_cast<double>(static_cast<float>(x)) : __builtin_copysign(kHalfPiD, x);
    return 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAtan_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackedLanes<vm::AtanSingleLA, 2>>(k, "Atan 32f LA", s, d, n);
}
StatusCode own_wyqs_sAtan_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackedLanes<vm::AtanSingleHA, 2>>(k, "Atan 32f HA", s, d, n);
}
StatusCode own_wyqs_sAtan_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackedLanes<vm::AtanSingleEP, 2>>(k, "Atan 32f EP", s, d, n);
}
StatusCode own_wyqs_dAtan_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackedLanes<vm::AtanDoubleHA, 2>>(k, "Atan 64f HA", s, d, n);
}
StatusCode own_wyqs_dAtan_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackedLanes<vm::AtanDoubleEP, 4>>(k, "Atan 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAtan)
WYQ_VM_EXPORT(dAtan)
