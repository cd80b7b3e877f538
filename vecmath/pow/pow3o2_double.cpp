// Three-halves powers dst[i] = src[i]^(3/2) of doubles:
//   LA  the split-product square root s (vecmath/root/sqrt_double.h), then s x
//   HA  x = 2^(2 h + p - 1022) m: (2^p c_j)^(3/2) in two parts from the grid c_j = 1 + j/32 + 1/64 of the
//       top five fraction bits, times a degree-7 polynomial in t = (m - c_j)/c_j, scaled by 2^(3 h - 1533)
//   EP  the degree-4 series square root s, then (s s) s
// A negative element or -inf gives the default NaN with WarnDomain; overflow and underflow are silent. +0
// and -0 give +0, except at EP, whose -0 stays -0; NaNs come out quiet (LA, EP) or unchanged (HA).
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/pow_tables.h"
#include "vecmath/root/rsqrt.h"
#include "vecmath/root/sqrt_double.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

constexpr double dbits(uint64_t u) { return __builtin_bit_cast(double, u); }

// The root-based levels: F::Form the square root's arithmetic, F::finish(s, x) the power from the root s;
// F::kSignedZero keeps -0. The per-element routine is the square roots' (vecmath/root/rsqrt.h).
template <class F>
struct Pow3o2ViaRoot {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr bool kDirect = true;  // whole ordinary blocks straight to the destination
  static constexpr int kBlock = F::kBlock;
  template <class V>
  static V fast(V x) {
    return F::finish(sqrtNormal<typename F::Form>(x), x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return doubleBlockLanes(x);
  }
  template <class V>
  static V scaled(V x) {
    return F::finish(sqrtSubnormal<typename F::Form>(x), x);
  }
  static constexpr bool kPlusZero = !F::kSignedZero;
  static int32_t scalar(const double* p, double* r) { return sqrtScalar<Pow3o2ViaRoot>(p, r); }
};

struct Pow3o2LA {
  using Form = SplitForm;
  static constexpr int kBlock = 4;
  static constexpr bool kSignedZero = false;
  template <class V>
  static V finish(V s, V x) {
    return s * x;  // a zero gives s = x and +0
  }
};
struct Pow3o2EP {
  using Form = SeriesForm<4>;
  static constexpr int kBlock = 8;
  static constexpr bool kSignedZero = true;
  template <class V>
  static V finish(V s, V) {
    return (s * s) * s;
  }
};

// ---- HA ------------------------------------------------------------------------------------------------

// The grid evaluation on 2^-680 <= x < 2^682 (so that 3 h - 510 is a normal exponent field), in two
// halves for the pipelined direct runs: start() the reduction t and the scaled row parts A and B,
// finish() the polynomial and the sum; the block formula is finish(start(x)), the same operations in the
// same order.
template <class V>
struct Pow3o2Part {
  V t, A, B;
};
template <class V>
WYQ_SIMD_INLINE Pow3o2Part<V> pow3o2Start(V x) {
  using Q = Vec<uint64_t, sizeof(V)>;
  const Q b = as<Q>(x);
  const Q E = (b >> 52) & 0x7FFu;
  const Q p = 1u - (E & 1u);
  const Q h = (E - p) >> 1;
  const Q j = ((b >> 32) & 0x000F8000u) >> 15;
  const Q k = ((p << 5) + j) * 2u;
  const V negm = as<V>((b | 0xBFF0000000000000ull) & 0xBFFFFFFFFFFFFFFFull);
  const V negc = as<V>((b & 0x000FC00000000000ull) | 0xBFF0400000000000ull);
  Pow3o2Part<V> s;
  s.t = gather(kPow3o2Rd, as<Vec<int64_t, sizeof(V)>>(j)) * (negm - negc);
  const V S = as<V>((h * 3u - 510u) << 52);
  V AB[2];  // the row's two parts: one load per lane instead of two gathers
  gatherRowPair(&kPow3o2D[0][0], as<Vec<int64_t, sizeof(V)>>(k), AB);
  s.A = AB[0] * S;
  s.B = AB[1] * S;
  return s;
}
template <class V>
WYQ_SIMD_INLINE V pow3o2Finish(const Pow3o2Part<V>& s) {
  constexpr double d[7] = {1.5,
                           dbits(0x3FD80000000000C6ull),
                           dbits(0xBFB00000000004D4ull),
                           dbits(0x3F97FFFFFC21E7D7ull),
                           dbits(0xBF87FFFFF677FFEAull),
                           dbits(0x3F7C018C0C6839E2ull),
                           dbits(0xBF720173E4F13A7Full)};
  V P = splat<V>(d[6]);
  for (int i = 5; i >= 0; --i) P = P * s.t + d[i];
  return s.A + (s.B + P * (s.t * s.A));
}

// The per-element routine: its own degree-8 polynomial on the same grid, 2^-716 <= x < 2^-680 scaled by
// 2^60 first and the result by 2^-90.
double pow3o2GridRare(double x) {
  constexpr double r[8] = {1.5,
                           0.375,
                           dbits(0xBFB000000000024Eull),
                           dbits(0x3F980000000016F2ull),
                           dbits(0xBF87FFFFFA12D892ull),
                           dbits(0x3F7BFFFFED69DBFDull),
                           dbits(0xBF720126FDB2336Dull),
                           dbits(0x3F68C275DDE58DDEull)};
  const uint64_t b = bitsOf(x);
  const uint32_t hw = static_cast<uint32_t>(b >> 32);
  const uint32_t E1 = (hw >> 20) - 1, q = E1 & 1, h = E1 >> 1, j = (hw & 0x000F8000u) >> 15;
  const double m = doubleOf((b & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const double c = doubleOf((b & 0x000FC00000000000ull) | 0x3FF0400000000000ull);
  const double t = (m - c) * -kPow3o2Rd[j];
  double P = r[7];
  for (int i = 6; i >= 0; --i) P = P * t + r[i];
  const double* hl = kPow3o2D[32 * q + j];
  const double S = doubleOf(static_cast<uint64_t>(3 * h - 510) << 52);
  return (hl[0] + ((t * P) * hl[0] + hl[1])) * S;
}

int32_t pow3o2DoubleRare(const double* px, double* slot) {
  const double x = ld<double>(px);
  const uint64_t b = bitsOf(x);
  const uint32_t hw = static_cast<uint32_t>(b >> 32);
  switch (classify(x)) {
    case Cls::NaN:
      *slot = x;  // bit for bit
      return 0;
    case Cls::Zero:
      *slot = 0.0;
      return 0;
    case Cls::Negative:
      *slot = defaultNaN<double>();
      return WarnDomain;
    default:
      break;
  }
  if (b > 0x6A9965FEA53D6E3Cull || hw < 0x132FF000u) *slot = x * x;  // +inf (+inf itself included), +0
  else if (hw < 0x15700000u) *slot = pow3o2GridRare(x * 0x1p60) * 0x1p-90;
  else *slot = pow3o2GridRare(x);
  return 0;
}

struct Pow3o2HA {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr bool kDirect = true;  // whole ordinary blocks straight to the destination
  static constexpr int kBlock = 2 * Lanes<Vec<double, kFloatBytes>>::kN;  // two registers
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static Pow3o2Part<V> start(V x) {
    return pow3o2Start(x);
  }
  template <class V>
  static V finish(const Pow3o2Part<V>& s) {
    return pow3o2Finish(s);
  }
  template <class V>
  static V fast(V x) {
    return finish(start(x));
  }
  // Unless 0x15700000 <= high word < 0x6A900000 as signed numbers: 2^-680 <= x < 2^682.
  template <class V>
  static auto special(V x, V = V{}) {
    using M = typename Lanes<V>::Mask;
    const M h = as<M>(x) >> 32;
    return (h < 0x15700000) | (h >= 0x6A900000);
  }
  static int32_t rare(const double* x, double* slot) { return pow3o2DoubleRare(x, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_dPow3o2_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::WideDirectKernel<vm::Pow3o2ViaRoot<vm::Pow3o2LA>>>(k, "Pow3o2 64f LA", s, d, n);
}
StatusCode own_wyqs_dPow3o2_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Pow3o2HA>>(k, "Pow3o2 64f HA", s, d, n);
}
StatusCode own_wyqs_dPow3o2_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::WideDirectKernel<vm::Pow3o2ViaRoot<vm::Pow3o2EP>>>(k, "Pow3o2 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(dPow3o2)
