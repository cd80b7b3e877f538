// Float sine and cosine dst[i] = sin(src[i]), cos(src[i]) at three accuracies.
//
// Fast path for |x| <= 10000: n, the nearest multiple of pi (the cosine: of |x| + pi/2, less one half),
// from a shifter; the remainder |x| - n pi with pi split so that every product with n is exact below the
// bound (HA: two double parts, LA: four float parts, EP: three); an odd polynomial of the remainder
// (HA degree 9 in double, LA degree 9 in float, EP degree 5), its sign flipped for odd n and, for the sine,
// negative x. LA and EP give the cosine 1.0 exactly where |x| is too small to change pi/2.
// A vector holding a lane above 10000 (or not finite) is computed again through the reduction into
// sectors of pi/128 and a 256-row table of value and derivative, in float; those lanes take that value,
// the same at every level. Infinities give the default NaN and WarnDomain, NaNs come out quiet.
#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/trig/float_parts.h"
#include "vecmath/trig/reduce.h"
#include "vecmath/trig/trig_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

enum class Acc { LA, HA, EP };

constexpr float kOneOverPiF = 0x1.45f306p-2f, kShift23 = 0x1.8p23f, kHalfPiF = 0x1.921fb6p+0f;


// The fast value of the sine (Cos false) or cosine, register by register on a pack, in two halves: the
// reduction (start) and the polynomial (finish), so that a run can overlap one group's polynomial with the
// next group's reduction. finish(start(x), x) is the one formula.
template <class V, int K>
struct FastHalf {
  Pack<V, K> rho;  // the remainder with the sign flip of odd n
};
template <class V, int K>
struct FastHalfHA {
  Pack<Vec<double, sizeof(V)>, 2 * K> r;  // the remainder
  Pack<UOf<V>, K> q;                      // the sign flip of odd n
};
template <Acc A, class V, int K>
using HalfOf = std::conditional_t<A == Acc::HA, FastHalfHA<V, K>, FastHalf<V, K>>;
template <bool Cos, Acc A, class V, int K>
WYQ_SIMD_INLINE HalfOf<A, V, K> startSinCos(const Pack<V, K>& x) {
  using U = UOf<V>;
  using P = Pack<V, K>;
  HalfOf<A, V, K> h;
  const P a = absBits(x);
  const P a2 = a + kHalfPiF;  // the cosine's phase shift, used only to choose n
  const P t = (Cos ? a2 : a) * kOneOverPiF + kShift23;
  const Pack<U, K> q = as<U>(t) << 31;
  const P n = Cos ? (t - kShift23) - 0.5f : t - kShift23;
  if constexpr (A == Acc::HA) {
    using W = Pack<Vec<double, sizeof(V)>, 2 * K>;
    const W an = widen(a), nn = widen(n);
    W r = an - nn * 0x1.921fb5444p+1;
    h.r = r - nn * 0x1.68c234c4c6629p-38;
    h.q = q;
  } else {
    P r = (a - n * 3.140625f) - n * 0x1.fb4p-11f;
    if (A == Acc::LA) r = (r - n * 0x1.444p-23f) - n * 0x1.68c234p-38f;
    else r = r - n * 0x1.4442d2p-23f;
    h.rho = xorU(r, q);
  }
  return h;
}
template <bool Cos, Acc A, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> finishSinCos(const HalfOf<A, V, K>& h, const Pack<V, K>& x) {
  using P = Pack<V, K>;
  using U = UOf<V>;
  P y;
  if constexpr (A == Acc::HA) {
    const auto r = h.r;
    const auto z = r * r;
    const auto Q = ((0x1.5dbdf0e4c7deep-19 * z + -0x1.9f6ffeea73463p-13) * z + 0x1.110ed3804ca96p-7) * z +
                -0x1.55554bc836587p-3;
    y = xorU(narrow(r + (z * Q) * r), h.q);
  } else {
    const P rho = h.rho;
    const P z = rho * rho;  // r r: the flipped sign squares away
    if (A == Acc::LA) {
      const P Q = ((0x1.5dbdf0p-19f * z + -0x1.9f6ffep-13f) * z + 0x1.110eccp-7f) * z + -0x1.55554cp-3f;
      y = Cos ? rho + Q * (z * rho) : rho + (z * Q) * rho;
    } else {
      const float e1 = Cos ? -0x1.53ce7ep-3f : -0x1.53ce5ep-3f;
      y = Cos ? 0x1.fff0f8p-1f * rho + (0x1.f08a48p-8f * z + e1) * (rho * z)
              : 0x1.fff0f8p-1f * rho + rho * (z * (0x1.f08a48p-8f * z + e1));
    }
  }
  if (!Cos) return xorU(y, as<U>(x) & 0x80000000u);
  if (A == Acc::HA) return y;
  // |x| + pi/2 rounds to pi/2 exactly below 2^-24 (the cosine 1.0).
  return select(absBits(x) < 0x1p-24f, splatPack<P>(1.0f), y);
}
template <bool Cos, Acc A, class V, int K>
WYQ_SIMD_INLINE Pack<V, K> fastSinCos(const Pack<V, K>& x) {
  return finishSinCos<Cos, A, V, K>(startSinCos<Cos, A>(x), x);
}

template <bool Cos, Acc A>
struct SinOrCosFloat {
  static constexpr float kFiller = 0.75f;
  template <class P>
  WYQ_SIMD_INLINE static P fast(const P& x) {
    return fastSinCos<Cos, A>(x);
  }
  static constexpr bool kHalves = A != Acc::HA;  // HA's double halves would not stay in registers
  template <class P>
  WYQ_SIMD_INLINE static auto start(const P& x) {
    return startSinCos<Cos, A>(x);
  }
  template <class S, class V, int K>
  WYQ_SIMD_INLINE static Pack<V, K> finish(const S& h, const Pack<V, K>& x) {
    return finishSinCos<Cos, A, V, K>(h, x);
  }
  template <class P>
  WYQ_SIMD_INLINE static P large(const P& x) {
    return sectorSinCosF<Cos>(x);
  }
  template <class V>
  static auto small(V x) {
    return absBits(x) <= splat<V>(10000.0f);  // NaNs fail
  }
  template <class V>
  static auto special(V x) {
    using U = UOf<V>;
    return reinterpret_cast<typename Lanes<V>::Mask>((reinterpret_cast<U>(x) & 0x7F800000u) == 0x7F800000u);
  }
  // Infinities: the default NaN (x 0) and WarnDomain; NaNs: x x, quiet with sign and payload kept.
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

template <bool Cos, Acc A>
StatusCode kernel(const ErrorSink& k, const char* name, const float* s, float* d, int32_t n) {
  return runTwinUnary<SinOrCosFloat<Cos, A>, 4>(k, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sSin_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<false, vm::Acc::HA>(k, "Sin 32f HA", s, d, n);
}
StatusCode own_wyqs_sSin_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<false, vm::Acc::LA>(k, "Sin 32f LA", s, d, n);
}
StatusCode own_wyqs_sSin_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<false, vm::Acc::EP>(k, "Sin 32f EP", s, d, n);
}
StatusCode own_wyqs_sCos_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<true, vm::Acc::HA>(k, "Cos 32f HA", s, d, n);
}
StatusCode own_wyqs_sCos_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<true, vm::Acc::LA>(k, "Cos 32f LA", s, d, n);
}
StatusCode own_wyqs_sCos_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::kernel<true, vm::Acc::EP>(k, "Cos 32f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sSin)
WYQ_VM_EXPORT(sCos)
