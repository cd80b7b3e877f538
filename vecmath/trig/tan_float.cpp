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

template <class V, int K>
WYQ_SIMD_INLINE Pack<V, K> andU(const Pack<V, K>& a, uint32_t b) {
  return as<V>(as<UOf<V>>(a) & b);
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

// LA and EP in two halves: the reduction (start) and the rational (finish, which takes x again), for runs
// that overlap one group's rational with the next group's reduction.
template <class V, int K>
struct TanHalf {
  Pack<V, K> r;         // the remainder
  Pack<UOf<V>, K> t;    // the shifter's bits (k's parity)
};
template <Acc A, class V, int K>
WYQ_SIMD_INLINE TanHalf<V, K> fastTanStart(const Pack<V, K>& x) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  const P a = absBits(x);
  const P t = a * kTwoOverPiF + kShift23;
  const P k = t - kShift23;
  TanHalf<V, K> h;
  h.t = as<U>(t);
  P r = (a - k * 0x1.92p+0f) - k * 0x1.fb4p-12f;
  h.r = A == Acc::LA ? (r - k * 0x1.444p-24f) - k * 0x1.68c234p-39f : r - k * 0x1.4442d2p-24f;
  return h;
}
template <Acc A, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> fastTanFinish(const TanHalf<V, K>& h, const Pack<V, K>& x) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  using PU = Pack<U, K>;
  const PU s = as<U>(x) & 0x80000000u;
  const PU oddSign = h.t << 31;
  P y;
  {
    const P r = h.r;
    const P r2 = r * r;
    const P Pn = r * (-0x1.886768p-4f * r2 + 0x1.fffff8p-1f);
    const P Q = (0x1.3e66d6p-7f * r2 + -0x1.b76f56p-2f) * r2 + 0x1.fffff8p-1f;
    // t << 30 as a float is nonzero exactly when k is odd (bit 1 lands on the sign, which -0 ignores).
    const auto swap = as<V>(h.t << 30) != 0.0f;
    const P num = select(swap, Q, Pn), den = select(swap, Pn, Q);
    if (A == Acc::LA) {
      y = num / den;
    } else {
      P e = rcpEstimate(den);
      e = e * (2.0f - den * e);
      y = num * e;
    }
  }
  return xorU(y, oddSign ^ s);
}

// The fast value of every lane, register by register on a pack; lanes beyond the level's bound carry
// garbage.
template <Acc A, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> fastTan(const Pack<V, K>& x) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  using PU = Pack<U, K>;
  const P a = absBits(x);
  const PU s = as<U>(x) & 0x80000000u;
  const P t = a * kTwoOverPiF + kShift23;
  const P k = t - kShift23;
  const PU oddSign = as<U>(t) << 31;
  P y;
  if constexpr (A == Acc::HA) {
    using W = Vec<double, sizeof(V)>;
    const P oddF = select(oddSign != 0u, splatPack<P>(1.0f), P{});
    for (int j = 0; j < K; ++j) {
      W alo, ahi, klo, khi, olo, ohi;
      widen(a.v[j], alo, ahi);
      widen(k.v[j], klo, khi);
      widen(oddF.v[j], olo, ohi);
      y.v[j] = narrow(tanHaDouble(alo, klo, olo), tanHaDouble(ahi, khi, ohi));
    }
  } else {
    return fastTanFinish<A>(fastTanStart<A>(x), x);
  }
  return xorU(y, oddSign ^ s);
}
// One register (the HA block kernel and its per-element path).
template <Acc A, class V, IfRegister<V> = 0>
WYQ_SIMD_INLINE V fastTan(V x) {
  return fastTan<A>(Pack<V, 1>{{x}}).v[0];
}

// The large-argument value of |x| from the interval records: a = j pi/128 + R modulo pi. Each lane's
// record of ten floats is read as three runs of four (0-3, 4-7, 6-9).
template <Acc A, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> recordTan(const Pack<V, K>& x) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  using PU = Pack<U, K>;
  const P a = absBits(x);
  const SectorsPackF<V, K> q = sectorsF(a, PU{});
  const P R = q.hi + q.lo;
  const PU row = (q.k & 127u) * 10u;
  const float* tab = reinterpret_cast<const float*>(kTanRecord128);
  P f[3][4];
  rowsOf4FAt(tab, row, {0, 4, 6}, f);
  const P Bhi = f[0][0], flag = f[0][2], c0hi = f[0][3], c1hi = f[1][1], c1lo = f[1][2], c2 = f[1][3], c3 = f[2][2],
          c4 = f[2][3];
  const P tail = R * ((c1lo + c2 * R) + (c3 + c4 * R) * (R * R));
  P y;
  if (A == Acc::LA) {
    const P Blo = f[0][1], c0lo = f[1][0];
    const P D = Bhi - R;
    const P err = (Bhi - D) - R;
    const P Dhi = andU(D, 0xFFFFF000u);
    const P E = err + (Blo + (D - Dhi));
    // 1/(D_hi + E): the estimate cut to 12 bits so that D_hi y0 is exact, two correction factors, and E.
    const P y0 = andU(rcpEstimate(Dhi), 0xFFFFF000u);
    const P e = 1.0f - Dhi * y0;
    const P y1 = (y0 + y0 * e) * (1.0f + e * e);
    const P qq = E * y1;
    const P poleHigh = y0 * flag;
    const P poleLow = (y1 * (qq * qq - (qq - e))) * flag;
    const P S = c0hi + c1hi * R;
    const P err1 = (c0hi - S) + c1hi * R;
    const P T = S + poleHigh;
    const P err2 = S + (poleHigh - T);
    const P low = (poleLow + err1) + err2;
    y = T + ((c0lo + low) + tail);
  } else {
    const P D = Bhi - R;
    const P e = rcpEstimate(D);
    const P pole = flag * e + flag * e * (1.0f - D * e);
    y = pole + ((c0hi + c1hi * R) + tail);
  }
  return xorU(y, as<U>(x) & 0x80000000u);
}

// LA and EP: the masked loop with the record path for large lanes and the rare lanes for infinities and NaNs.
template <Acc A>
struct TanFloat {
  static constexpr float kFiller = 0.75f;
  template <class P>
  WYQ_SIMD_INLINE static P fast(const P& x) {
    return fastTan<A>(x);
  }
  template <class P>
  WYQ_SIMD_INLINE static P large(const P& x) {
    return recordTan<A>(x);
  }
  static constexpr bool kHalves = true;
  template <class P>
  WYQ_SIMD_INLINE static auto start(const P& x) {
    return fastTanStart<A>(x);
  }
  template <class S, class V, int K>
  WYQ_SIMD_INLINE static Pack<V, K> finish(const S& h, const Pack<V, K>& x) {
    return fastTanFinish<A>(h, x);
  }
  template <class V>
  static auto small(V x) {
    return absBits(x) <= splat<V>(8256.0f);  // NaNs fail
  }
  template <class V>
  static auto special(V x) {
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
  return runTwinUnary<TanFloat<A>, 4>(k, name, s, d, n);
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
