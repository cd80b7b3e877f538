// Hyperbolic tangents dst[i] = tanh(src[i]) at three accuracies, single and double precision.
//
// No exponential and no division: |x| falls into an interval given by the leading bits of its pattern,
// each interval has its own polynomial (tanh_tables.h, tools/gen_arc_tables.py), and from 10 (float) or
// 20 (double) on the last row gives 1. The float kernels evaluate in double and round once at the end. The
// sign of x is ORed back, so tanh(-x) = -tanh(x) bit for bit. Infinities give +-1 and NaNs themselves (the
// float kernels quiet them on the way through double) by a select; nothing is ever reported.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/arc/arc_common.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/tanh_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using arc::keepBits;

// Where a row starts and which pattern bits pick it, in the upper word of a double: the rows of the
// float tables are the same intervals as the float patterns give them, so a float widened to double
// finds its row the same way.
struct RowRule {
  uint32_t mask;    // exponent and the leading mantissa bits kept
  uint32_t base;    // upper word of the lowest value of row 0's last interval step
  int shift;        // log2 of the pattern step per row
  uint32_t top;     // upper word of the saturation point
};
constexpr RowRule kRowsHa32{0x7FFC0000u, 0x3FBC0000u, 18, 0x40240000u};  // 0.109375, quarter doublings, 10
constexpr RowRule kRowsLa32{0x7FFF0000u, 0x3F9F0000u, 16, 0x40240000u};  // 0.0302734375, sixteenths, 10
constexpr RowRule kRowsLa64{0x7FFC0000u, 0x3FBC0000u, 18, 0x40340000u};  // 0.109375, quarters, 20
constexpr RowRule kRowsHa64{0x7FFE0000u, 0x3FBE0000u, 17, 0x40340000u};  // 0.1171875, eighths, 20

constexpr double valueOfUpper(uint32_t w) { return __builtin_bit_cast(double, static_cast<uint64_t>(w) << 32); }

// The row of a = |x| (double lanes): a is first clamped into [row 0's last step, the saturation point],
// so the pattern difference lies in [0, last row] with no integer comparison (a NaN lands in row 0; its
// result is replaced anyway).
template <class V>
WYQ_SIMD_INLINE typename Lanes<V>::U rowOf(V a, const RowRule& r) {
  using U = typename Lanes<V>::U;
  const V c = minOf(maxOf(a, splat<V>(valueOfUpper(r.base))), splat<V>(valueOfUpper(r.top)));
  const U w = (reinterpret_cast<U>(c) >> 32) & static_cast<uint64_t>(r.mask);
  return (w - static_cast<uint64_t>(r.base)) >> r.shift;
}

// Entries 0 .. N - 1 of each lane's row of a table with Width doubles per row (index in doubles): whole
// row blocks transposed where N is a number of registers' lanes within the row (or two), else one gather
// each.
template <int N, int Width, class U>
WYQ_SIMD_INLINE void rowEntries(const double (*table)[Width], U index, Vec<double, sizeof(U)> (&e)[N]) {
  constexpr int L = Lanes<U>::kN;
  if constexpr (N % L == 0 && N <= Width) {
    for (int k = 0; k < N; k += L) {
      Vec<double, sizeof(U)> b[L];
      gatherRowBlock(&table[0][k], index, b);
      for (int m = 0; m < L; ++m) e[k + m] = b[m];
    }
  } else if constexpr (N == 2) {
    gatherRowPair(&table[0][0], index, e);
  } else {
    for (int k = 0; k < N; ++k) e[k] = gather(&table[0][k], index);
  }
}
// The entry count N rounded up to whole row blocks where the row has room for them.
template <int N, int Width, int L>
constexpr int kRowRead = (N + L - 1) / L * L <= Width ? (N + L - 1) / L * L : N;

// +-1 for infinite lanes, x itself for NaN lanes, y with the sign of x elsewhere.
template <class V>
WYQ_SIMD_INLINE V finish(V x, V a, V y) {
  const V s = orSign(y, x);
  const V r = select(a == splat<V>(__builtin_inf()), orSign(splat<V>(1.0), x), s);
  return select(a != a, x, r);
}

// Horner in a from the highest of Degree + 1 coefficients of the float tables.
template <int Degree, int Width, class V, class U>
WYQ_SIMD_INLINE V hornerRow(const double (*table)[Width], U index, V a) {
  V c[kRowRead<Degree + 1, Width, Lanes<U>::kN>];
  rowEntries(table, index, c);
  V p = c[Degree];
  for (int k = Degree - 1; k >= 0; --k) p = p * a + c[k];
  return p;
}

// ---- single precision ------------------------------------------------------------------------------------

// Level 0 lower accuracy, 1 high accuracy, 2 enhanced performance.
template <int Level>
struct TanhSingle : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class W>
  static W half(W x) {
    using U = typename Lanes<W>::U;
    const W a = absBits(x);
    W p;
    if constexpr (Level == 1) {
      const U row = rowOf(a, kRowsHa32) << 3;
      p = hornerRow<6>(kTanhHa32, row, a);
    } else {
      // Beyond 10 (infinity too) the polynomial runs on 0 and the saturation row gives its c0 = 1.
      const W b = select(a > splat<W>(10.0), zero<W>(), a);
      const U row = rowOf(a, kRowsLa32);
      p = Level == 0 ? hornerRow<3>(kTanhLa32, row << 2, b) : hornerRow<1>(kTanhEp32, row << 1, b);
    }
    return finish(x, a, p);
  }
  template <class V>
  static V fast(V x) {
    Vec<double, sizeof(V)> lo, hi;
    widen(x, lo, hi);
    return narrow(half(lo), half(hi));
  }
};

// ---- double precision --------------------------------------------------------------------------------------

struct TanhDoubleLA : NoSpecialLanes<double> {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    const V a = absBits(x);
    const auto row = rowOf(a, kRowsLa64) << 4;
    V c[16];
    rowEntries(kTanhLa64, row, c);
    // t = a s - x_i: s = 0 in the saturation row, so t = 0 there for every finite a.
    const V t = a * c[15] - c[14];
    V p = c[13];
    for (int k = 12; k >= 0; --k) p = p * t + c[k];
    return finish(x, a, p);
  }
};

// The sum s + e = a + b exactly, for any order of magnitudes.
template <class V>
WYQ_SIMD_INLINE void twoSum(V a, V b, V& s, V& e) {
  s = b + a;
  const V d = a - s;
  e = (d + b) - ((s + d) - a);
}

struct TanhDoubleHA : NoSpecialLanes<double> {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    const V a = absBits(x);
    const auto row = rowOf(a, kRowsHa64) << 4;
    V c[kRowRead<13, 16, Lanes<V>::kN>];
    rowEntries(kTanhHa64, row, c);
    const V t = a + c[12];
    // Entries: 0 lo and 1 hi of tanh(x_i), 2 to 11 the coefficients of t^1 to t^10.
    V H = c[11];
    for (int k = 10; k >= 3; --k) H = H * t + c[k];
    // The last two steps in double-double: s1 = g1 + H t with its error, then hi + s1 t with Dekker
    // products of 26-bit heads.
    V s1, e1;
    twoSum(H * t, c[2], s1, e1);
    const V s1h = keepBits(s1, 0xFFFFFFFFF8000000ull), s1l = s1 - s1h;
    const V th = keepBits(t, 0xFFFFFFFFF8000000ull), tl = t - th;
    const V ep = e1 + s1l;
    const V pHi = s1h * th;
    const V pLo = (ep * tl + tl * s1h) + th * ep;
    V s2, e2;
    twoSum(pHi, c[1], s2, e2);
    const V p = s2 + ((e2 + pLo) + c[0]);
    return finish(x, a, p);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sTanh_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhSingle<0>>>(k, "Tanh 32f LA", s, d, n);
}
StatusCode own_wyqs_sTanh_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhSingle<1>>>(k, "Tanh 32f HA", s, d, n);
}
StatusCode own_wyqs_sTanh_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhSingle<2>>>(k, "Tanh 32f EP", s, d, n);
}
StatusCode own_wyqs_dTanh_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhDoubleLA>>(k, "Tanh 64f LA", s, d, n);
}
StatusCode own_wyqs_dTanh_R3HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhDoubleHA>>(k, "Tanh 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sTanh)
WYQ_VM_EXPORT(dTanh)
