// Float tangent dst[i] = tan(src[i]) at three accuracies.
//
//   HA (A24)  |x| <= 10000: k = |x| 2/pi rounded in float, the remainder r in double with pi/2 in two parts
//             (the head has 18 trailing zero bits, so k times it is exact for k <= 6366), and the rational
//             tan r = r (1 + C1 r^2) / (1 + C2 r^2 + C3 r^4) in double, its reciprocal for odd k, rounded
//             once to float. Larger elements take the double core rounded to float (on vectors below
//             2^30, else through the fallback one at a time).
//   LA (A21)  |x| <= 8256: the same rational in float on a four-part reduction (every product but the last
//             exact for k <= 5256), one division.
//   EP (A11)  the same on three parts, the quotient through the refined reciprocal estimate.
// LA and EP compute a vector holding a larger lane again through the reduction into sectors of pi/128 and
// the 128 interval records of kTanRecord128 (records next to the pole at pi/2 carry it as a reciprocal term,
// from the estimate refined by one Newton step), in float. Infinities give the default NaN and WarnDomain,
// NaNs come out quiet. The sign of x is put back last, so tan(-x) = -tan(x) bit for bit.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/cores.h"
#include "vecmath/trig/float_parts.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

enum class Acc { LA, HA, EP };

constexpr float kTwoOverPiF = 0x1.45f306p-1f, kShift23 = 0x1.8p23f;

template <class V>
inline V andU(V a, uint32_t b) {
  return reinterpret_cast<V>(reinterpret_cast<UOf<V>>(a) & b);
}

// The HA value on the double halves of a and k (odd: 1.0 where k is odd).
template <class W>
inline W tanHaDouble(W a, W k, W odd) {
  const W r = (a - k * 0x1.921fb54440000p+0) - k * 0x1.68c234c4c6629p-39;
  const W r2 = r * r;
  const W P = r + (-0x1.8867706ed6612p-4 * r) * r2;
  const W Q = (0x1.3e66ea6aa37f2p-7 * r2 + -0x1.b76f5e7f08c11p-2) * r2 + 1.0;
  const auto swap = odd == 1.0;
  return select(swap, Q, P) / select(swap, P, Q);
}

// The fast value of every lane; lanes beyond the level's bound carry garbage.
template <Acc A, class V>
inline V fastTan(V x) {
  using U = UOf<V>;
  const V a = absBits(x);
  const U s = reinterpret_cast<U>(x) & 0x80000000u;
  const V t = a * kTwoOverPiF + kShift23;
  const V k = t - kShift23;
  const U oddSign = reinterpret_cast<U>(t) << 31;
  V y;
  if (A == Acc::HA) {
    using W = Vec<double, sizeof(V)>;
    const V oddF = select(oddSign != 0u, splat<V>(1.0f), V{});
    W alo, ahi, klo, khi, olo, ohi;
    widen(a, alo, ahi);
    widen(k, klo, khi);
    widen(oddF, olo, ohi);
    y = narrow(tanHaDouble(alo, klo, olo), tanHaDouble(ahi, khi, ohi));
  } else {
    V r = (a - k * 0x1.92p+0f) - k * 0x1.fb4p-12f;
    r = A == Acc::LA ? (r - k * 0x1.444p-24f) - k * 0x1.68c234p-39f : r - k * 0x1.4442d2p-24f;
    const V r2 = r * r;
    const V P = r * (-0x1.886768p-4f * r2 + 0x1.fffff8p-1f);
    const V Q = (0x1.3e66d6p-7f * r2 + -0x1.b76f56p-2f) * r2 + 0x1.fffff8p-1f;
    // t << 30 as a float is nonzero exactly when k is odd (bit 1 lands on the sign, which -0 ignores).
    const auto swap = reinterpret_cast<V>(reinterpret_cast<U>(t) << 30) != 0.0f;
    const V num = select(swap, Q, P), den = select(swap, P, Q);
    if (A == Acc::LA) {
      y = num / den;
    } else {
      V e = rcpEstimate(den);
      e = e * (2.0f - den * e);
      y = num * e;
    }
  }
  return xorU(y, oddSign ^ s);
}

// The large-argument value of |x| from the interval records: a = j pi/128 + R modulo pi.
template <Acc A, class V>
inline V recordTan(V x) {
  using U = UOf<V>;
  using I = Vec<int32_t, sizeof(V)>;
  const V a = absBits(x);
  const SectorsF<V> q = reducePio128f(a, U{});
  const V R = q.hi + q.lo;
  const I row = reinterpret_cast<I>((q.k & 127u) * 10u);
  const float* tab = reinterpret_cast<const float*>(kTanRecord128);
  auto f = [&](int i) { return gather(tab, row + i); };
  const V Bhi = f(0), flag = f(2), c0hi = f(3), c1hi = f(5), c1lo = f(6), c2 = f(7), c3 = f(8), c4 = f(9);
  const V tail = R * ((c1lo + c2 * R) + (c3 + c4 * R) * (R * R));
  V y;
  if (A == Acc::LA) {
    const V Blo = f(1), c0lo = f(4);
    const V D = Bhi - R;
    const V err = (Bhi - D) - R;
    const V Dhi = andU(D, 0xFFFFF000u);
    const V E = err + (Blo + (D - Dhi));
    // 1/(D_hi + E): the estimate cut to 12 bits so that D_hi y0 is exact, two correction factors, and E.
    const V y0 = andU(rcpEstimate(Dhi), 0xFFFFF000u);
    const V e = 1.0f - Dhi * y0;
    const V y1 = (y0 + y0 * e) * (1.0f + e * e);
    const V qq = E * y1;
    const V poleHigh = y0 * flag;
    const V poleLow = (y1 * (qq * qq - (qq - e))) * flag;
    const V S = c0hi + c1hi * R;
    const V err1 = (c0hi - S) + c1hi * R;
    const V T = S + poleHigh;
    const V err2 = S + (poleHigh - T);
    const V low = (poleLow + err1) + err2;
    y = T + ((c0lo + low) + tail);
  } else {
    const V D = Bhi - R;
    const V e = rcpEstimate(D);
    const V pole = flag * e + flag * e * (1.0f - D * e);
    y = pole + ((c0hi + c1hi * R) + tail);
  }
  return xorU(y, reinterpret_cast<U>(x) & 0x80000000u);
}

// LA and EP: the masked loop with the record path for large lanes and the rare lanes for infinities and NaNs.
template <Acc A>
struct TanFloat {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    return fastOrLarge<V>(~(absBits(x) <= splat<V>(8256.0f)), [x] { return fastTan<A>(x); },
                          [x] { return recordTan<A>(x); });
  }
  template <class V>
  static auto special(V x, V) {
    using U = UOf<V>;
    return reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<U>(x) & 0x7F800000u) == 0x7F800000u);
  }
  // Infinities: x 0, the default NaN, and WarnDomain; NaNs: x x, quiet with sign and payload kept.
  static int32_t rare(const float* p, float* slot) {
    const float x = ld<float>(p);
    if ((bitsOf(x) & 0x7FFFFFFFu) == 0x7F800000u) {
      *slot = x * unfused(0.0f);
      return WarnDomain;
    }
    *slot = x * x;
    return 0;
  }
};

// HA: the block loop; a block holding a lane from 2^30 on (or not finite) goes element by element, the
// ordinary elements through the block formula, the others to the fallback.
struct TanFloatHA {
  using T = float;
  static constexpr int kBlock = 4;
  // Lanes above 10000 and below 2^30 take the double core on vectors, rounded to float as the fallback
  // rounds it.
  template <class V>
  static V fast(V x) {
    const V a = absBits(x);
    return fastOrLarge<V>(~(a <= splat<V>(10000.0f)) & (a < splat<V>(0x1p30f)), [x] { return fastTan<Acc::HA>(x); },
                          [x] {
                            using W = Vec<double, sizeof(V)>;
                            W lo, hi;
                            widen(x, lo, hi);
                            return narrow(core::dTanV(lo), core::dTanV(hi));
                          });
  }
  template <class V>
  static auto ordinary(V x, V) {
    return absBits(x) < splat<V>(0x1p30f);  // NaNs fail
  }
  static int32_t scalar(const float* p, float* r) {
    const float x = ld<float>(p);
    if (!(__builtin_fabs(x) <= 10000.0f)) return core::fallbackTanFloat(x, r);
    *r = viaLane(x, [](auto v) { return fastTan<Acc::HA>(v); });
    return 0;
  }
};

template <Acc A>
StatusCode kernel(const ErrorSink& k, const char* name, const float* s, float* d, int32_t n) {
  return runMaskedUnary<LaneKernel<TanFloat<A>>>(k, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sTan_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::TanFloatHA>, vm::EnvX87Double>(k, "Tan 32f HA", s, d, n);
}
StatusCode own_wyqs_sTan_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<vm::Acc::LA>(k, "Tan 32f LA", s, d, n);
}
StatusCode own_wyqs_sTan_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<vm::Acc::EP>(k, "Tan 32f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sTan)
