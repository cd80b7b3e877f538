// Exponentials minus one, dst[i] = e^src[i] - 1, single and double precision, accurate also next to 0.
//
// x is reduced by multiples of ln2/N (N = 64 for 32f, 128 for 64f): n = round(x N / ln 2), r the
// remainder in two parts, 2^(j/N) (j = n mod N) from a table as a short head A_j plus a rounded rest, and
// k = n div N put into the exponent field by the bit pattern of n plus a constant.
//   32f HA  (all three slots) and 64f HA: r split into a head rh (exact products with the table's head)
//           and a tail; Th - 1 formed exactly as a sum and its error; the main terms' errors collected
//           into a correction added last; degree 3 (32f) or 5 (64f)
//   64f LA  w = (Th - 1) + Tl, result w + p (w + 1), degree 5
//   64f EP  2^(j/128) rounded from the exponentials' table, (S - 1) + S p, degree 3
// Every fast result carries the sign bit of x (-0 gives -0). Lanes beyond the fast range (|x| above
// 86.64 for 32f, 707.7 for 64f) and NaNs take the rare-lane routine: -1 for every negative x, e^x in
// double precision up to the overflow boundary (where the subtraction of 1 is below the result's
// precision), +inf and WarnOverflow beyond it; +inf and NaNs give x x.
#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/exp/expm1_tables.h"
#include "vecmath/exp/rows.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// e^x in double precision for 0 < x <= 709.78 by 64 steps: k = round(x 64 / ln 2), r = (x - k L_hi) -
// k L_lo, e^r - 1 = r + r^2 P(r) (FloatOrder: (P r) r + r), ((p + L_j) H_j + H_j) 2^(k div 64), the power
// in two steps where 2^(k div 64) is beyond the range.
template <bool FloatOrder>
double expm1Large(double x) {
  const double S = x * 0x1.71547652b82fep+6 + 0x1.8p52;
  const double k = S - 0x1.8p52;
  const int64_t ki = static_cast<int64_t>(bitsOf(S) - bitsOf(0x1.8p52));
  const double r = (x - k * 0x1.62e42fefa0000p-7) - k * 0x1.cf79abc9e3b3ap-46;
  const double P = 0.5 + r * (0x1.55555555548f8p-3 + r * (0x1.5555555558fccp-5 + r * (0x1.111123aaf20d3p-7 +
                                                                                        r * 0x1.6c16a1c2a3ffdp-10)));
  const double p = FloatOrder ? (P * r) * r + r : r + (r * r) * P;
  const int j = static_cast<int>(ki & 63);
  const double v = (p + kExpm1Rare[j][1]) * kExpm1Rare[j][0] + kExpm1Rare[j][0];
  const int64_t e = (ki >> 6) + 1023;
  if (e > 0x7FE) return (v * doubleOf(static_cast<uint64_t>(e - 1) << 52)) * 2.0;
  return v * doubleOf(static_cast<uint64_t>(e) << 52);
}

int32_t expm1SingleRare(const float* p, float* out) {
  const float x = ld<float>(p);
  if (x < 0) {
    *out = -1.0f;
    return 0;
  }
  if ((bitsOf(x) & 0x7F800000u) == 0x7F800000u) {
    *out = x * unfused(x);
    return 0;
  }
  if (static_cast<double>(x) > 0x1.62e42ep+6) {  // 88.72283172607422
    *out = static_cast<float>(0x1.fffffffffffffp1023 * unfused(0x1.fffffffffffffp1023));
    return WarnOverflow;
  }
  *out = static_cast<float>(expm1Large<true>(x));
  return 0;
}

int32_t expm1DoubleRare(const double* p, double* out) {
  const double x = ld<double>(p);
  if (x < 0) {
    *out = -1.0;
    return 0;
  }
  if ((bitsOf(x) & 0x7FF0000000000000u) == 0x7FF0000000000000u) {
    *out = x * unfused(x);
    return 0;
  }
  if (x > 0x1.62e42fefa39efp+9) {  // 709.782712893384
    *out = 0x1.fffffffffffffp1023 * unfused(0x1.fffffffffffffp1023);
    return WarnOverflow;
  }
  *out = expm1Large<false>(x);
  return 0;
}

// Th - 1 as the rounded sum s and its exact error.
template <class V>
inline void minusOne(V Th, V& s, V& err) {
  const V one = splat<V>(typename Lanes<V>::T(1)), m1 = -one;
  const auto le = absBits(Th) <= one;
  const V big = select(le, m1, Th), small = select(le, Th, m1);
  s = Th + m1;
  err = small + (big - s);
}

// The split reduction and the exact subtraction of one, common to 32f and 64f HA (Cut: the bits of rh
// cleared; q: the polynomial of the remainder).
template <class V, class Q>
inline V expm1Split(V x, V n, V L2, V P, V Th, V Tl, Q cut, V (*poly)(V)) {
  using U = typename Lanes<V>::U;
  const V r = P - n * L2;
  const V rh = select(P == x, x, reinterpret_cast<V>(reinterpret_cast<U>(P) & cut));
  V rl = (P - rh) - n * L2;
  rl = rl + poly(r);
  V s, err;
  minusOne(Th, s, err);
  const V A = Th * rh, Bt = Th * rl;
  const V Cr = (err + Tl) + Tl * (rh + rl);
  const V hi = s + A;
  const V lo = ((A + (s - hi)) + Bt) + Cr;
  return orSign(hi + lo, x);
}

template <class V>
V polySingle(V r) {
  return (0x1.55557ep-3f * r + 0x1.00001ep-1f) * (r * r);
}
template <class V>
V polyDouble(V r) {
  const V rr = r * r;
  return ((0x1.1111168877f38p-7 * r + 0x1.55555c2a9c0f3p-5) * rr + (0x1.555555555541dp-3 * r + 0x1.ffffffffffe5cp-2)) *
         rr;
}

struct Expm1Single {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    using I = typename Lanes<V>::Mask;
    const V n = (x * 0x1.715476p+6f + 0x1.8p+23f) - 0x1.8p+23f;
    const V P = x - n * 0x1.63p-7f;
    const U nb = reinterpret_cast<U>(n + 0x1.e1fcp+20f);
    const I j = reinterpret_cast<I>((nb & 0x1F8u) >> 3);
    const V scale = reinterpret_cast<V>(((nb & 0x1FE00u) >> 9) << 23);
    V A, b;
    exprows::rowPairsOf(kExpm1SM, j, A, b);
    const V Th = scale * A, Tl = b * scale;
    return expm1Split(x, n, splat<V>(-0x1.bd0106p-19f), P, Th, Tl, 0xFFFFF000u, &polySingle<V>);
  }
  template <class V>
  static auto special(V x, V) {
    return ~(absBits(x) <= splat<V>(0x1.5a92d6p+6f));
  }
  static int32_t rare(const float* x, float* slot) { return expm1SingleRare(x, slot); }
};

// n, P = x - n L1, and Th = 2^k A_j, Tl = 2^k b_j of the double kernels.
template <class V>
inline void expm1DoubleParts(V x, V& n, V& P, V& Th, V& Tl) {
  using Q = Vec<uint64_t, sizeof(V)>;
  using L = Vec<int64_t, sizeof(V)>;
  n = (x * 0x1.71547652b82fep+7 + 0x1.8p52) - 0x1.8p52;
  P = x - n * 0x1.62e42fef80000p-8;
  const Q nb = reinterpret_cast<Q>(n + 0x1.80000001ff800p+48);
  const L j = reinterpret_cast<L>((nb & 0x7F0u) >> 4) * 2;
  const V scale = reinterpret_cast<V>((nb & 0x3FF800u) << 41);
  V row[2];
  gatherRowPair(&kExpm1DM[0][0], j, row);
  Th = scale * row[0];
  Tl = row[1] * scale;
}

struct Expm1DoubleBase {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static auto special(V x, V) {
    return ~(absBits(x) <= splat<V>(0x1.61da04cbafe43p+9));  // 707.70327135170407
  }
  static int32_t rare(const double* x, double* slot) { return expm1DoubleRare(x, slot); }
};

struct Expm1DoubleHA : Expm1DoubleBase {
  static constexpr int kBlock = 4;
  template <class V>
  static V fast(V x) {
    V n, P, Th, Tl;
    expm1DoubleParts(x, n, P, Th, Tl);
    return expm1Split(x, n, splat<V>(0x1.1cf79abc9e3b4p-43), P, Th, Tl, 0xFFFFFFFFF8000000u, &polyDouble<V>);
  }
};

struct Expm1DoubleLA : Expm1DoubleBase {
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    V n, P, Th, Tl;
    expm1DoubleParts(x, n, P, Th, Tl);
    const V r = P - n * 0x1.1cf79abc9e3b4p-43;
    const V p = r + polyDouble(r);
    const V w = (Th + -1.0) + Tl;
    const V T1 = w - -1.0;
    return orSign(w + p * T1, x);
  }
};

// 64f EP: k and r = x - k ln2/128 of the exponentials, S = 2^(k div 128) 2^(j/128) from the pattern of
// k + 0x43080000000FFC00 (unit 2^-3), p = r + r^2 (e3 r + e2), (S - 1) + S p with the sign of x.
struct Expm1DoubleEP : Expm1DoubleBase {
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    using Q = Vec<uint64_t, sizeof(V)>;
    using L = Vec<int64_t, sizeof(V)>;
    const V k = (x * 0x1.71547652b82fep+7 + 0x1.8p52) - 0x1.8p52;
    const V r = x - k * 0x1.62e42fefa39efp-8;
    const Q ub = reinterpret_cast<Q>(k + 0x1.80000000ffc00p+49);
    const V S = reinterpret_cast<V>((ub & 0x1FFC00u) << 42) * exprows::entriesOf(kExpDL, reinterpret_cast<L>((ub & 0x3F8u) >> 3));
    const V p = r + (r * r) * (0x1.555555555541dp-3 * r + 0x1.ffffffffffe5cp-2);
    return orSign((S - 1.0) + S * p, x);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sExpm1_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Expm1Single>>(k, "Expm1 32f HA", s, d, n);
}
StatusCode own_wyqs_dExpm1_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Expm1DoubleHA>>(k, "Expm1 64f HA", s, d, n);
}
StatusCode own_wyqs_dExpm1_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Expm1DoubleLA>>(k, "Expm1 64f LA", s, d, n);
}
StatusCode own_wyqs_dExpm1_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Expm1DoubleEP>>(k, "Expm1 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sExpm1)
WYQ_VM_EXPORT(dExpm1)
