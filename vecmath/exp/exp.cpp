// Exponentials dst[i] = e^src[i] at three accuracies, single and double precision.
//
// Every kernel reduces x by multiples of ln2/N (N = 128, or 64 for 64f HA) with a shifter that leaves
// the integer n = round(x N / ln 2) in the low bits of its sum, takes 2^(j/N), j = n mod N, from a table,
// evaluates e^r on the remainder by a short polynomial and puts k = floor(n / N) into the exponent field:
//   32f HA  the table as a truncated float and its relative correction, second degree
//   32f LA  the rounded table, second degree
//   32f EP  no table: 2^f on f = x log2(e) - n by a cubic, n added to the exponent field
//   64f HA  64 rows of 2^(j/64) in two parts, degree 5;  LA  128 rounded rows, degree 4
//   64f EP  (the A26 slot) 128 rounded rows, one-constant reduction, second degree
// The blocks serve |x| below the threshold where every result is normal; other elements go through the
// per-element routine: subnormal results with one final rounding and WarnUnderflow (17), +0 below the
// subnormal range (17), +inf from the overflow boundary on (WarnOverflow, 12), the largest results
// (k = 128, or 1024) scaled in two steps; NaNs come out quiet (64f HA: the all-ones NaN), e^+inf = +inf,
// e^-inf = +0, without a code.
#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exp/exp_tables.h"
#include "vecmath/exp/rows.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// ---- single precision, HA and LA -----------------------------------------------------------------------

// S = x K + 1.375 2^23 (K = 128 / ln 2 as a float), n = S - 1.375 2^23, r = (x - n L1) - n L2; j the low
// seven bits of S, the scale 2^k.
// HA: e = ((t_j + r) + (r r) 0.5) T_j + T_j;  LA: ((0.5 r + 1) r + 1) (2^k 2^(j/128)).
// Unscaled (the per-element routine's k = 128): the same without 2^k.
// The formula in two halves for the pipelined direct runs: expStart through the table reads, expFinish
// the rest; expSingle is the one after the other.
template <class V>
struct ExpPart {
  using U = typename Lanes<V>::U;
  V r, T, t;
  U kb;
};

template <bool High, class V>
WYQ_SIMD_INLINE ExpPart<V> expStart(V x) {
  using U = typename Lanes<V>::U;
  ExpPart<V> p;
  const V S = x * 0x1.715476p+7f + 0x1.6p+23f;
  const V n = S - 0x1.6p+23f;
  p.r = (x - n * 0x1.63p-8f) - n * -0x1.bd0106p-20f;
  const U sb = reinterpret_cast<U>(S);
  // The scaling by 2^k is exact wherever the scaled value is used (every result normal), so it is an
  // addition of k << 23 to the pattern; bits(S) is 0x4B300000 + n, so (bits(S) >> 7) << 23 is k << 23
  // modulo 2^32. The table rows are S's low seven bits, taken out by the row reads.
  p.kb = (sb >> 7) << 23;
  if (High) {
    exprows::rowPairsAt<127>(kExpFH, sb, p.T, p.t);
  } else {
    p.T = exprows::entriesAt<127>(kExpFL, sb);
  }
  return p;
}

template <bool High, bool Scaled, class V>
WYQ_SIMD_INLINE V expFinish(const ExpPart<V>& p) {
  using U = typename Lanes<V>::U;
  auto scaled = [&](V v) { return Scaled ? reinterpret_cast<V>(reinterpret_cast<U>(v) + p.kb) : v; };
  if (High) {
    const V a = p.t + p.r;
    const V b = (p.r * p.r) * 0.5f;
    const V e = ((b + a) * p.T) + p.T;
    return scaled(e);
  }
  const V poly = (0.5f * p.r + 1.0f) * p.r + 1.0f;
  return poly * scaled(p.T);
}

template <bool High, bool Scaled, class V>
inline V expSingle(V x) {
  return expFinish<High, Scaled>(expStart<High>(x));
}

// e^x for -103.27893829345703 < x <= -87.3365478515625 in double precision, rounded once to float:
// 2^y, y = x log2(e), split as N + f, 2^f by a degree-6 polynomial in two interleaved halves.
float expSingleSubnormal(float x) {
  const double y = static_cast<double>(x) * 0x1.71547652b82fep+0;
  const double N = (y + 0x1.8p52) - 0x1.8p52;
  const double f = y - N, f2 = f * f;
  const double O = f * (0x1.62e430c7e922cp-1 + f2 * (0x1.c6aed4b951d00p-5 + f2 * 0x1.5f456a8a729ecp-10));
  const double E = f2 * (0x1.ebfbdadcb0ca8p-3 + f2 * (0x1.3b2dbbc0f45aep-7 + f2 * 0x1.41d33371366f6p-13));
  const double P = (O + 0x1.00000002614ffp+0) + E;
  return static_cast<float>(P * doubleOf(static_cast<uint64_t>(static_cast<int64_t>(N) + 1023) << 52));
}

// The per-element routine of the HA and LA kernels.
template <bool High>
int32_t expSingleScalar(const float* p, float* out) {
  const float x = ld<float>(p);
  const uint32_t b = bitsOf(x), m = b & 0x7FFFFFFFu;
  if (m > 0x7F800000u) {
    *out = x + x;
    return 0;
  }
  if (m == 0x7F800000u) {
    *out = b == m ? kInfF : 0.0f;
    return 0;
  }
  if (m < 0x42AEAC50u) {
    *out = viaLane(x, [](auto v) { return expSingle<High, true>(v); });
    return 0;
  }
  if (b < 0x42B17218u) {  // positive, below 88.72283935546875
    const float e = viaLane(x, [](auto v) { return expSingle<High, false>(v); });
    const float S = x * 0x1.715476p+7f + 0x1.6p+23f;
    const uint32_t kf = ((bitsOf(S) >> 7) + 127u) & 0x1FFu;
    *out = kf > 254 ? (e * 0x1p127f) * 2.0f : e * floatOf(kf << 23);
    return 0;
  }
  if (b < 0x80000000u) {
    *out = 0x1p127f * unfused(0x1p127f);
    return WarnOverflow;
  }
  *out = b < 0xC2CE8ED1u ? expSingleSubnormal(x) : 0x1p-126f * unfused(0x1p-126f);
  return WarnUnderflow;
}

template <bool High>
struct ExpSingle {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr bool kDirect = true;  // whole ordinary blocks straight to the destination
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    return expSingle<High, true>(x);
  }
  template <class V>
  static auto ordinary(V x, V = V{}) {
    return absBits(x) < splat<V>(0x1.5d58a0p+6f);  // 87.3365478515625: every result normal
  }
  static int32_t scalar(const float* p, float* r) { return expSingleScalar<High>(p, r); }
};

// ExpSingle's block loop with pipelined direct runs (the harness's form for masked kernels, here for the
// block loop): a block whose inputs pass is stored register by register, each register's first half
// computed before the second half of the one before it. Every position is read before it is written and
// no block is stored in part, so in place and for failing blocks the results are those of BlockKernel's
// direct runs.
template <bool High>
struct ExpSingleKernel : BlockKernel<ExpSingle<High>> {
  using Base = BlockKernel<ExpSingle<High>>;
  using V = typename Base::V;
  static constexpr int kN = Base::kN, W = Base::kBlock, R = W / kN;
  static constexpr bool kPipelined = true;
  WYQ_SIMD_INLINE static bool groupPasses(const float* a) {
    uint32_t m = ~0u;
    for (int g = 0; g < R; ++g) m &= signBits(ExpSingle<High>::ordinary(load<V>(a + g * kN)));
    return m == allLanes(kN);
  }
  static int64_t pipelinedRun(const float* a, float* d, int64_t i, int64_t len) {
    if (len - i < W || !groupPasses(a + i)) return i;
    auto s = expStart<High>(load<V>(a + i));
    for (;;) {
      for (int g = 1; g < R; ++g) {
        const auto n = expStart<High>(load<V>(a + i + g * kN));
        store(d + i + (g - 1) * kN, expFinish<High, true>(s));
        s = n;
      }
      const int64_t next = i + W;
      if (len - next < W || !groupPasses(a + next)) {
        store(d + i + (R - 1) * kN, expFinish<High, true>(s));
        return next;
      }
      const auto n = expStart<High>(load<V>(a + next));
      store(d + i + (R - 1) * kN, expFinish<High, true>(s));
      s = n;
      i = next;
    }
  }
};

// ---- single precision, EP ------------------------------------------------------------------------------

// y = x log2(e), S = y + 1.5 2^23, n = S - 1.5 2^23, f = y - n, p = 1 + f (a1 + f (a2 + f a3)); n is
// added to p's exponent field by an integer addition of bits(S) << 23.
struct ExpSingleEP {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    const V y = x * 0x1.715476p+0f;
    const V S = y + 0x1.8p+23f;
    const V n = S - 0x1.8p+23f;
    const V f = y - n;
    const V p = 1.0f + f * (0x1.62e844p-1f + f * (0x1.efacd4p-3f + f * 0x1.c6b056p-5f));
    return reinterpret_cast<V>(reinterpret_cast<U>(p) + (reinterpret_cast<U>(S) << 23));
  }
  template <class V>
  static auto special(V x, V) {
    return ~(absBits(x) <= splat<V>(0x1.5d589ep+6f));  // 87.33654022216797; NaNs too
  }
  // |x| from 87.3365478515625, infinities and NaNs: e^x by a degree-5 polynomial after a two-constant
  // reduction, scaled in two steps where the result is subnormal (one rounding) or 2^128 would be needed.
  static int32_t rare(const float* p, float* out) {
    const float x = ld<float>(p);
    const uint32_t b = bitsOf(x);
    if ((b & 0x7F800000u) == 0x7F800000u) {
      *out = b == 0xFF800000u ? 0.0f : x * unfused(x);
      return 0;
    }
    if (x > 0x1.62e42ep+6f) {
      *out = 0x1.fffffep127f * unfused(0x1.fffffep127f);
      return WarnOverflow;
    }
    if (x < -0x1.9fe368p+6f) {
      *out = 0x1p-149f * unfused(0x1p-149f);
      return WarnUnderflow;
    }
    const float y = x * 0x1.715476p+0f;
    const float S = y + 0x1.8p+23f;
    const float n = S - 0x1.8p+23f;
    const int ni = static_cast<int16_t>(bitsOf(S) & 0xFFFFu);
    const float r = (x - n * 0x1.62e4p-1f) - n * 0x1.7f7d1cp-20f;
    constexpr float c0 = 0x1.000002p+0f;
    float q = 0x1.12a1dep-7f;
    q = q * r + 0x1.57636cp-5f;
    q = q * r + 0x1.55538cp-3f;
    q = q * r + 0x1.fffd0ap-2f;
    q = q * r + c0;
    q = q * r;
    const float e = c0 + q;
    if (x >= -0x1.5d589ep+6f) {
      *out = ni + 127 <= 254 ? e * floatOf(static_cast<uint32_t>(ni + 127) << 23) : (e * 0x1p127f) * 2.0f;
      return 0;
    }
    *out = (e * floatOf((static_cast<uint32_t>(ni + 60 + 127) & 0xFFu) << 23)) * 0x1p-60f;
    return WarnUnderflow;
  }
};

// ---- double precision ------------------------------------------------------------------------------------

// The parts of a double exponential: the unscaled value u (2^(j/N) e^r) and k = floor(n / N).
template <class V>
struct ExpParts {
  V u;
  Vec<uint64_t, sizeof(V)> pw;  // 2^k as a pattern, valid where the result is normal
};

enum class DExp { HA, LA, EP };

template <DExp M, class V>
inline ExpParts<V> expDoubleParts(V x) {
  using Q = Vec<uint64_t, sizeof(V)>;
  using L = Vec<int64_t, sizeof(V)>;
  constexpr double K = M == DExp::HA ? 0x1.71547652b82fep+6 : 0x1.71547652b82fep+7;
  const V S = x * K + 0x1.8p52;
  const V n = S - 0x1.8p52;
  const Q sb = reinterpret_cast<Q>(S);
  ExpParts<V> e;
  if (M == DExp::HA) {
    const V r = (x - n * 0x1.62e42fef00000p-7) - n * 0x1.473de6af278edp-40;
    const L j = reinterpret_cast<L>(sb & 63u) * 2;
    e.pw = ((sb + 0xFFC0u) << 46) & 0x7FF0000000000000u;
    V q = 0x1.1111276409c2cp-7 * r + 0x1.555574bc3a1bep-5;
    q = q * r + 0x1.55555555542a1p-3;
    q = q * r + 0x1.fffffffffd97cp-2;
    q = q * (r * r);
    const V p = r + q;
    // One 16-byte load per lane's row where a register holds four lanes; a 16-byte register's two rows
    // are read faster as two lane-by-lane reads (measured: the row loads and their unpacks took twice
    // as long).
    V hi, lo;
    if constexpr (sizeof(V) == 32) {
      V row[2];
      gatherRowPair(&kExpDH[0][0], j, row);
      hi = row[0], lo = row[1];
    } else {
      hi = gather(&kExpDH[0][0], j), lo = gather(&kExpDH[0][0], j + 1);
    }
    e.u = ((p * (hi + lo)) + lo) + hi;
    return e;
  }
  const L j = reinterpret_cast<L>(sb & 127u);
  e.pw = ((sb + 0x1FF80u) << 45) & 0x7FF0000000000000u;
  const V T = exprows::entriesOf(kExpDL, j);
  V p;
  if (M == DExp::LA) {
    const V r = (x - n * 0x1.62e42fee00000p-8) - n * 0x1.a39ef35793c76p-40;
    V q = 0x1.55555c2a9c0fap-5 * r + 0x1.55555b7bae976p-3;
    q = q * r + 0x1.ffffffffffeb0p-2;
    q = (q * r) * r;
    p = q + r;
  } else {
    const V r = x - n * 0x1.62e42fefa39efp-8;
    p = (0.5 * r) * r + r;
  }
  e.u = T + p * T;
  return e;
}

// The block formula: LA V + p V with V = 2^k 2^(j/128), EP S p + S likewise, HA u 2^k; equal to the
// unscaled value times 2^k wherever the result is normal.
template <DExp M, class V>
inline V expDouble(V x) {
  const ExpParts<V> e = expDoubleParts<M>(x);
  return e.u * reinterpret_cast<V>(e.pw);
}

// The per-element routine: the special values, the subnormal results as (u 2^(k+1022)) 2^-1022 with one
// rounding, k = 1024 as (u 2^1023) 2, else u 2^k.
template <DExp M>
int32_t expDoubleScalar(const double* p, double* out) {
  const double x = ld<double>(p);
  const uint64_t b = bitsOf(x), m = b & 0x7FFFFFFFFFFFFFFFu;
  if (m > 0x7FF0000000000000u) {
    *out = M == DExp::HA ? doubleOf(~uint64_t{0}) : x + x;
    return 0;
  }
  if (m == 0x7FF0000000000000u) {
    *out = b == m ? kInfD : 0.0;
    return 0;
  }
  if (b >= 0xC0874910D52D3052u) {  // x <= -745.1332191019412
    *out = 0.0;
    return WarnUnderflow;
  }
  if (b < 0x8000000000000000u && b >= 0x40862E42FEFA39F0u) {  // x >= 709.7827128933841
    *out = kInfD;
    return WarnOverflow;
  }
  const double u = viaLane(x, [](auto v) { return expDoubleParts<M>(v).u; });
  const double S = x * (M == DExp::HA ? 0x1.71547652b82fep+6 : 0x1.71547652b82fep+7) + 0x1.8p52;
  const int64_t n = static_cast<int64_t>(bitsOf(S) - bitsOf(0x1.8p52));
  const int64_t k = n >> (M == DExp::HA ? 6 : 7);
  if (b >= 0xC086232BDD7ABCD3u) {  // x <= -708.3964185322642: subnormal results
    *out = (u * doubleOf(static_cast<uint64_t>(k + 1022 + 1023) << 52)) * 0x1p-1022;
    return WarnUnderflow;
  }
  *out = k == 1024 ? (u * 0x1p1023) * 2.0 : u * doubleOf(static_cast<uint64_t>(k + 1023) << 52);
  return 0;
}

template <DExp M>
struct ExpDouble {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 4;
  template <class V>
  static V fast(V x) {
    return expDouble<M>(x);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return absBits(x) < splat<V>(doubleOf(0x4086232B00000000u));  // the high word below 0x4086232B
  }
  static int32_t scalar(const double* p, double* r) { return expDoubleScalar<M>(p, r); }
};

template <class F>
StatusCode blocks(const ErrorSink& sink, const char* name, const typename F::T* s, typename F::T* d, int32_t n) {
  return runScreenedUnary<BlockKernel<F>>(sink, name, s, d, n);
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sExp_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::ExpSingleKernel<true>>(k, "Exp 32f HA", s, d, n);
}
StatusCode own_wyqs_sExp_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::ExpSingleKernel<false>>(k, "Exp 32f LA", s, d, n);
}
StatusCode own_wyqs_sExp_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::ExpSingleEP>>(k, "Exp 32f EP", s, d, n);
}
StatusCode own_wyqs_dExp_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::blocks<vm::ExpDouble<vm::DExp::HA>>(k, "Exp 64f HA", s, d, n);
}
StatusCode own_wyqs_dExp_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::blocks<vm::ExpDouble<vm::DExp::LA>>(k, "Exp 64f LA", s, d, n);
}
StatusCode own_wyqs_dExp_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::blocks<vm::ExpDouble<vm::DExp::EP>>(k, "Exp 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sExp)
WYQ_VM_EXPORT(dExp)
