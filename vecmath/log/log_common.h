// What the logarithm kernels share: the lane test, the reduction of a float to 2^k m with m in
// [2/3, 4/3), exact small integers as doubles, table rows by lane, and the per-element routine of the
// double HA kernels.
#ifndef WYQ_VECMATH_LOG_LOG_COMMON_H
#define WYQ_VECMATH_LOG_LOG_COMMON_H

#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/harness.h"
#include "vecmath/root/rsqrt.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace vm {

// Positive normal finite lanes (NaNs excluded).
template <class V>
inline auto positiveNormal(V x) {
  using T = typename simd::Lanes<V>::T;
  return (x >= simd::splat<V>(std::numeric_limits<T>::min())) & (x <= simd::splat<V>(std::numeric_limits<T>::max()));
}

// k and r = m - 1 of x = 2^k m, m in [2/3, 4/3): t = bits - bits(2/3), k = t >> 23, m's pattern
// (t AND 0x007FFFFF) + bits(2/3).
template <class V>
inline void reduceSingle(V x, V& k, V& r) {
  using I = typename simd::Lanes<V>::Mask;
  const I t = reinterpret_cast<I>(reinterpret_cast<typename simd::Lanes<V>::U>(x) - 0x3F2AAAABu);
  k = simd::toFloat(t >> 23);
  r = reinterpret_cast<V>((t & 0x007FFFFF) + 0x3F2AAAAB) - 1.0f;
}

// n as a double for 0 <= n < 2^51: the pattern of 1.5 * 2^52 plus n, less 1.5 * 2^52 (+ the offset).
template <class V, class Q>
inline V exactDouble(Q n, double offset) {
  return reinterpret_cast<V>(n + 0x4338000000000000u) - (0x1.8p52 + offset);
}

template <class Q>
inline auto gatherRow(const double* table, Q index) {
  return simd::gather(table, reinterpret_cast<simd::Vec<int64_t, sizeof(Q)>>(index));
}

// Columns of the four-double rows j of a table (j at most the last row), each into the register its
// pointer names (null: not wanted). A 4-lane register loads its four rows whole and transposes them by
// the layer's row-block read (gathers cost several times as much on processors that split them into one
// load per lane); narrower registers gather the wanted columns.
template <class V, class Q>
WYQ_SIMD_INLINE void tableColumns(const double* table, Q j, V* c0, V* c1, V* c2, V* c3) {
  if constexpr (simd::Lanes<V>::kN == 4) {
    V c[4];
    simd::gatherRowBlock(table, reinterpret_cast<simd::Vec<int64_t, sizeof(V)>>(j * 4), c);
    if (c0) *c0 = c[0];
    if (c1) *c1 = c[1];
    if (c2) *c2 = c[2];
    if (c3) *c3 = c[3];
  } else {
    const Q row = j * 4;
    if (c0) *c0 = gatherRow(table, row);
    if (c1) *c1 = gatherRow(table, row + 1);
    if (c2) *c2 = gatherRow(table, row + 2);
    if (c3) *c3 = gatherRow(table, row + 3);
  }
}

// The block formula of the double HA logarithms (natural, decimal), C their constants: j = the top ten
// fraction bits rounded to nine (0 .. 512), m in [1, 2), k the exponent (C::kExponentAddend keeps
// (h - offset) >> 20 positive, 1024 is taken off), m_hi = m AND C::kHighMask, A = m_hi r_j - C::kShift
// (exact) and B = m_lo r_j, H = A + (k L_hi + T_hi), L = k L_lo + T_lo, the polynomial q in u = A + B by
// Horner from C::kCoef[0] (with C::kConstant added last where it has one), p = u q, and
// (((p + L) + B) - less) + H with B moved into H where L is zero.
// The formula from the table's columns r, thi and tlo of each lane's row j.
template <class C, class V>
WYQ_SIMD_INLINE V logDoubleColumns(V x, double less, V r, V thi, V tlo) {
  using Q = simd::Vec<uint64_t, sizeof(V)>;
  // The 64-bit masks and the shifter's pattern pass through unfused(): the formula needs more constants
  // than there are registers, and GCC rebuilds each such constant in the loop from an immediate (three
  // instructions) where a spilled register is one load.
  const Q fraction = simd::unfused(simd::splat<Q>(0x000FFFFFFFFFFFFFu));
  const Q one = simd::unfused(simd::splat<Q>(0x3FF0000000000000u));
  const Q high = simd::unfused(simd::splat<Q>(C::kHighMask));
  const Q shifter = simd::unfused(simd::splat<Q>(0x4338000000000000u));
  const Q b = reinterpret_cast<Q>(x), h = b >> 32;
  const V m = reinterpret_cast<V>((b & fraction) | one);
  const V k = reinterpret_cast<V>(((h + C::kExponentAddend) >> 20) + shifter) - (0x1.8p52 + 1024.0);
  const V mhi = reinterpret_cast<V>(reinterpret_cast<Q>(m) & high), mlo = m - mhi;
  const V A = mhi * r - C::kShift, B = mlo * r, u = A + B;
  const V H = A + (k * C::kL2hi + thi);
  const V L = k * C::kL2lo + tlo;
  V q = simd::splat<V>(C::kCoef[0]);
  for (int i = 1; i < 4; ++i) q = q * u + C::kCoef[i];
  q = C::kHasConstant ? q * u + C::kConstant : q * u;
  const V pu = u * q;
  const auto lz = L == 0;
  const V H2 = simd::select(lz, H + B, H), B2 = simd::select(lz, simd::zero<V>(), B);
  return (((pu + L) + B2) - less) + H2;
}

// The row of x's high word h: the top ten fraction bits rounded to nine.
constexpr uint32_t logDoubleRow(uint32_t h) { return ((h & 0x000FFC00u) + 0x400u) >> 11; }

template <class C, class V>
inline V logDoubleTable(V x, double less) {
  using Q = simd::Vec<uint64_t, sizeof(V)>;
  const Q h = reinterpret_cast<Q>(x) >> 32;
  const Q j = ((h & 0x000FFC00u) + 0x400u) >> 11;
  V r, thi, tlo;
  tableColumns<V>(C::kTable, j, &r, nullptr, &thi, &tlo);
  return logDoubleColumns<C>(x, less, r, thi, tlo);
}

// The table columns of the four lanes at p: each lane's row number is formed in the general registers from
// its high word read from memory, so the vector side spends nothing on the indices (their extraction from
// a register costs more than the reads), and the four rows are loaded whole and transposed.
template <class V>
struct LogRows {
  V x, r, thi, tlo;
};
template <class C, class V>
WYQ_SIMD_INLINE LogRows<V> logDoubleRowsAt(const double* p) {
  static_assert(simd::Lanes<V>::kN == 4, "four-lane registers");
  V row[4];
  for (int k = 0; k < 4; ++k) {
    const uint32_t h = simd::ld<uint32_t>(reinterpret_cast<const char*>(p + k) + 4);
    row[k] = simd::load<V>(C::kTable + 4 * logDoubleRow(h));
  }
  simd::transposeLanes(row[0], row[1], row[2], row[3]);
  return LogRows<V>{simd::load<V>(p), row[0], row[2], row[3]};
}

// The per-element routine of the double HA logarithms (F::eval(x, less)): positive normal numbers by
// the block formula, positive subnormals scaled by 2^52 with F::kSubnormalLess subtracted, +-0 -inf (18),
// negative numbers and -inf the default NaN (19), +inf and NaNs written as they are.
template <class F>
int32_t logDoubleScalar(const double* p, double* r) {
  const double x = simd::ld<double>(p);
  switch (classify(x)) {
    case Cls::PosNormal:
      *r = viaLane(x, [](auto v) { return F::eval(v, 0.0); });
      return 0;
    case Cls::PosSubnormal:
      *r = viaLane(x * 0x1p52, [](auto v) { return F::eval(v, F::kSubnormalLess); });
      return 0;
    case Cls::PosInf:
    case Cls::NaN:
      *r = x;  // a NaN as it is, payload and signalling bit kept
      return 0;
    case Cls::Zero:
      *r = -std::numeric_limits<double>::infinity();
      return WarnSingularity;
    case Cls::Negative:
      break;
  }
  *r = defaultNaN<double>();
  return WarnDomain;
}

// A double HA logarithm as a block-loop kernel (BlockKernel) from its constants.
template <class C>
struct LogDoubleHA {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kDirect = true;
  static constexpr double kSubnormalLess = C::kSubnormalLess;
  template <class V>
  static V eval(V x, double less) {
    return logDoubleTable<C>(x, less);
  }
  template <class V>
  static V fast(V x) {
    return logDoubleTable<C>(x, 0.0);
  }
  template <class V>
  static auto ordinary(V x, V) {
    return positiveNormal(x);
  }
  static int32_t scalar(const double* p, double* r) { return logDoubleScalar<LogDoubleHA>(p, r); }
};

// The block-loop kernel of a double HA logarithm: in builds with four-lane double registers its direct
// runs read the row numbers from memory (logDoubleRowsAt) and are pipelined, each register's rows read
// before the formula of the one before it; elsewhere BlockKernel's. Every position is read before it is
// written and a register is stored only when its inputs pass, so the results are those of BlockKernel's
// direct runs.
template <class C>
struct LogDoubleHAKernel : BlockKernel<LogDoubleHA<C>> {
  using Base = BlockKernel<LogDoubleHA<C>>;
  using V = typename Base::V;
  static constexpr bool kPipelined = Base::kN == 4 && Base::kBlock == 4;
  WYQ_SIMD_INLINE static bool passes(const double* a) {
    return simd::signBits(positiveNormal(simd::load<V>(a))) == simd::allLanes(4);
  }
  static int64_t pipelinedRun(const double* a, double* d, int64_t i, int64_t len) {
    if constexpr (kPipelined) {
      return pipelineGroups<4>(
          i, len, [a](int64_t at) __attribute__((always_inline)) { return passes(a + at); },
          [a](int64_t at) __attribute__((always_inline)) { return logDoubleRowsAt<C, V>(a + at); },
          [d](const LogRows<V>& s, int64_t at) __attribute__((always_inline)) {
            simd::store(d + at, logDoubleColumns<C>(s.x, 0.0, s.r, s.thi, s.tlo));
          });
    } else {
      while (len - i >= 4 && Base::computeDirect(a + i, nullptr, d + i)) i += 4;
      return i;
    }
  }
};

}  // namespace vm
WYQ_NS_END

#endif
