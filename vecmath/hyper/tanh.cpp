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
#include "vecmath/arc/pack_run.h"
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

// rowOf for one element from its pattern in memory, in general registers, which the formulas leave idle:
// the mask and the clamp on the upper word order as rowOf's clamp on the value does (the bounds' lower
// words are 0), so every element that is not a NaN finds rowOf's row; a NaN finds the last row (its
// result is replaced anyway). Returns the row's first entry in doubles, Width a row, and ORs into
// `special` a word whose bit 31 is set where |x| is infinite or NaN (upper word 0x7FF00000 or more).
template <int Width>
WYQ_SIMD_INLINE uintptr_t rowStartAt(const double* x, const RowRule& r, uint32_t& special) {
  uint32_t hi;
  __builtin_memcpy(&hi, reinterpret_cast<const char*>(x) + 4, sizeof hi);  // the upper word
  uint32_t w = hi & r.mask;
  special |= w + 0x00100000u;
  w = w < r.base ? r.base : w;
  w = w > r.top ? r.top : w;
  return static_cast<uintptr_t>((w - r.base) >> r.shift) * Width;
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

// ---- single precision ------------------------------------------------------------------------------------

// The same rows found from the float patterns of |x|, all lanes of a float register at once: the clamp is
// the double one in float lanes (the bounds are floats; a NaN lands in row 0 again) and the pattern keeps
// the same leading mantissa bits, so every lane gets the row its widened value would get.
template <class V>
WYQ_SIMD_INLINE typename Lanes<V>::U floatRowOf(V a, const RowRule& r) {
  const V lo = splat<V>(static_cast<float>(valueOfUpper(r.base)));
  const V c = minOf(maxOf(a, lo), splat<V>(static_cast<float>(valueOfUpper(r.top))));
  const int shift = r.shift + 3;
  const uint32_t mask = 0x7FFFFFFFu & ~((1u << shift) - 1u);
  using U = typename Lanes<V>::U;
  return ((reinterpret_cast<U>(c) & mask) - reinterpret_cast<U>(lo)) >> shift;
}

// Entries 0 .. N - 1 (N even) of the rows starting at table + index[j] (in doubles) for the lanes of a
// double register: each pair of entries of two lanes' rows in one register (lanes 0 and 2 in one, 1 and 3
// in the other; a 16-byte register holds one lane's pair), then the in-block interleaves.
template <int N, class W, class E>
WYQ_SIMD_INLINE void rowPairsAt(const double* table, const E* index, W (&e)[N]) {
  using Q = Vec<uint64_t, sizeof(W)>;
  constexpr int kHi = Lanes<W>::kN > 2 ? 2 : 0;
  for (int k = 0; k < N; k += 2) {
    const Q ac = loadHalves<Q>(table + index[0] + k, table + index[kHi] + k);
    const Q bd = loadHalves<Q>(table + index[1] + k, table + index[kHi + 1] + k);
    e[k] = reinterpret_cast<W>(interleaveLo(ac, bd));
    e[k + 1] = reinterpret_cast<W>(interleaveHi(ac, bd));
  }
}

// The Degree + 1 coefficients of the rows at index[j] (whole pairs: kPairRead entries). Where the build's
// integer lanes are narrower than its double register (no 32-byte interleave), the rows are read as row
// blocks.
template <int Degree>
constexpr int kPairRead = (Degree + 2) / 2 * 2;
template <int Degree, int Width, class V>
WYQ_SIMD_INLINE void coefficientsAt(const double (*table)[Width], const uint32_t* index, V (&c)[kPairRead<Degree>]) {
  static_assert(kPairRead<Degree> <= Width, "whole pairs within the row");
  if constexpr (sizeof(V) <= kIntBytes) {
    rowPairsAt(&table[0][0], index, c);
  } else {
    Vec<uint64_t, sizeof(V)> row;
    for (int j = 0; j < Lanes<V>::kN; ++j) row[j] = index[j];
    rowEntries(table, row, c);
  }
}

// F::fast on one register and on packs of registers, from F::fastRegs<R>(x, y), the formula over R
// registers side by side.
template <class F, class T>
struct RegsFormula : NoSpecialLanes<T> {
  template <class V, IfRegister<V> = 0>
  static V fast(V x) {
    V y;
    F::template fastRegs<1>(&x, &y);
    return y;
  }
  template <class V, int R>
  WYQ_SIMD_INLINE static Pack<V, R> fast(const Pack<V, R>& x) {
    Pack<V, R> y;
    F::template fastRegs<R>(x.v, y.v);
    return y;
  }
};

// Level 0 lower accuracy, 1 high accuracy, 2 enhanced performance. The rows and the finish run on the
// float lanes; only the polynomials (Horner in a from the highest coefficient) run on the widened halves.
// Narrowing commutes with ORing the sign in (the frame rounds to nearest), so the sign may go in after it;
// a NaN lane gives the quiet form of x, which is what the trip through double made of it.
template <int Level>
struct TanhSingle : RegsFormula<TanhSingle<Level>, float> {
  using T = float;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  // The filler lanes of a partial block: 0 runs through row 0, whose c0 is 0, with every product one of
  // zero, so it raises no flag and a short call raises only what its own elements raise, whatever the
  // build's block width (the same holds for the double rows 0 below).
  static constexpr float kFiller = 0.0f;
  static constexpr int kDegree = Level == 1 ? 6 : Level == 0 ? 3 : 1;
  template <class W>
  WYQ_SIMD_INLINE static void coefficients(const uint32_t* index, W (&c)[kPairRead<kDegree>]) {
    if constexpr (Level == 1) coefficientsAt<6>(kTanhHa32, index, c);
    else if constexpr (Level == 0) coefficientsAt<3>(kTanhLa32, index, c);
    else coefficientsAt<1>(kTanhEp32, index, c);
  }
  // R registers side by side: the rows of all of them first, then the 2R polynomials step by step.
  template <int R, class V>
  WYQ_SIMD_INLINE static void fastRegs(const V* x, V* y) {
    using U = typename Lanes<V>::U;
    using W = Vec<double, sizeof(V)>;
    constexpr int kN = Lanes<V>::kN;
    constexpr int H = 2 * R;
    // The rows (in doubles) go through memory, so each lane's loads take their address from an ordinary
    // register instead of an extract from a vector one; the barrier keeps the compiler from turning the
    // reloads back into extracts.
    alignas(32) uint32_t index[R][kN];
    V a[R];
    for (int r = 0; r < R; ++r) {
      a[r] = absBits(x[r]);
      if constexpr (Level == 1) store(index[r], floatRowOf(a[r], kRowsHa32) << 3);
      else store(index[r], floatRowOf(a[r], kRowsLa32) << (Level == 0 ? 2 : 1));
    }
    memoryBarrier();
    // Beyond 10 (infinity too) the lower levels run their polynomial on 0, so the saturation row gives
    // exactly its c0 = 1; the high level's polynomial runs on |x| itself and infinity is set apart below.
    W w[H], c[H][kPairRead<kDegree>], p[H];
    for (int r = 0; r < R; ++r) {
      const V b = Level == 1 ? a[r] : select(a[r] > splat<V>(10.0f), zero<V>(), a[r]);
      widen(b, w[2 * r], w[2 * r + 1]);
      coefficients(index[r], c[2 * r]);
      coefficients(index[r] + kN / 2, c[2 * r + 1]);
    }
    for (int h = 0; h < H; ++h) p[h] = c[h][kDegree];
#pragma GCC unroll 8
    for (int k = kDegree - 1; k >= 0; --k) {
#pragma GCC unroll 8
      for (int h = 0; h < H; ++h) p[h] = p[h] * w[h] + c[h][k];
    }
    for (int r = 0; r < R; ++r) {
      V q = orSign(narrow(p[2 * r], p[2 * r + 1]), x[r]);
      if constexpr (Level == 1) q = select(a[r] == splat<V>(__builtin_inff()), orSign(splat<V>(1.0f), x[r]), q);
      y[r] = select(a[r] != a[r], reinterpret_cast<V>(reinterpret_cast<U>(x[r]) | 0x00400000u), q);
    }
  }
};

// ---- double precision --------------------------------------------------------------------------------------

struct TanhDoubleLA : RegsFormula<TanhDoubleLA, double> {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.0;
  // R registers side by side. Each register's row is read a row block at a time, highest entries first, as
  // the polynomial comes to them, so the registers' coefficients need not all be live at once.
  template <int R, class V>
  WYQ_SIMD_INLINE static void fastRegs(const V* x, V* y) {
    constexpr int L = Lanes<V>::kN;
    static_assert(16 % L == 0 && L >= 2, "whole row blocks");
    using Q = typename Lanes<V>::U;
    V a[R], c[R][16], t[R], p[R];
    Q row[R];
    auto block = [&](int r, int k) {
      V b[L];
      gatherRowBlock(&kTanhLa64[0][k], row[r], b);
      for (int m = 0; m < L; ++m) c[r][k + m] = b[m];
    };
    for (int r = 0; r < R; ++r) {
      a[r] = absBits(x[r]);
      row[r] = rowOf(a[r], kRowsLa64) << 4;
      block(r, 16 - L);
      if (L == 2) block(r, 12);
    }
    // t = a s - x_i: s = 0 in the saturation row, so t = 0 there for every finite a.
    for (int r = 0; r < R; ++r) t[r] = a[r] * c[r][15] - c[r][14];
    for (int r = 0; r < R; ++r) p[r] = c[r][13];
    // Unrolled in full, so that the entries stay in registers.
#pragma GCC unroll 16
    for (int k = 12; k >= 0; --k) {
#pragma GCC unroll 8
      for (int r = 0; r < R; ++r) {
        if ((k + 1) % L == 0) block(r, k + 1 - L);
        p[r] = p[r] * t[r] + c[r][k];
      }
    }
    for (int r = 0; r < R; ++r) y[r] = finish(x[r], a[r], p[r]);
  }

  // fastRegs on the R registers at src, stored to dst, for whole packs: the same operations, with the rows
  // found in general registers from the patterns in memory (no lane moves from vector registers), the row
  // blocks read only as the polynomial comes to them (the empty asm makes a block's row starts depend on
  // the chain as it stands there, at no cost, so the compiler keeps the coefficients out of registers until
  // then instead of spilling them), and the infinity and NaN selects of finish taken only for a pack that
  // has such a lane (elsewhere they give orSign(y, x)).
  template <int R, class V>
  WYQ_SIMD_INLINE static void fastAt(const double* src, double* dst) {
    constexpr int L = Lanes<V>::kN;
    static_assert(16 % L == 0 && L >= 2, "whole row blocks");
    V x[R], a[R], c[R][16], t[R], p[R];
    uintptr_t row[R][L];
    uint32_t special = 0;
    auto block = [&](int r, int k) {
      V b[L];
      rowBlockAt(&kTanhLa64[0][k], row[r], b);
      for (int m = 0; m < L; ++m) c[r][k + m] = b[m];
    };
    for (int r = 0; r < R; ++r) {
      for (int j = 0; j < L; ++j) row[r][j] = rowStartAt<16>(src + r * L + j, kRowsLa64, special);
      x[r] = load<V>(src + r * L);
      a[r] = absBits(x[r]);
      block(r, 16 - L);
      if (L == 2) block(r, 12);
    }
    for (int r = 0; r < R; ++r) t[r] = a[r] * c[r][15] - c[r][14];
    for (int r = 0; r < R; ++r) p[r] = c[r][13];
#pragma GCC unroll 16
    for (int k = 12; k >= 0; --k) {
#pragma GCC unroll 8
      for (int r = 0; r < R; ++r) {
        if ((k + 1) % L == 0) {
          for (int j = 0; j < L; ++j) __asm__("" : "+r"(row[r][j]) : "x"(p[r]));
          block(r, k + 1 - L);
        }
        p[r] = p[r] * t[r] + c[r][k];
      }
    }
    if (special & 0x80000000u) {
      for (int r = 0; r < R; ++r) store(dst + r * L, finish(x[r], a[r], p[r]));
    } else {
      for (int r = 0; r < R; ++r) store(dst + r * L, orSign(p[r], x[r]));
    }
  }
};


// The sum s + e = a + b exactly, for any order of magnitudes.
template <class V>
WYQ_SIMD_INLINE void twoSum(V a, V b, V& s, V& e) {
  s = b + a;
  const V d = a - s;
  e = (d + b) - ((s + d) - a);
}

struct TanhDoubleHA : RegsFormula<TanhDoubleHA, double> {
  using T = double;
  static constexpr bool kRegisterCopy = true;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.0;
  template <class V>
  static constexpr int kRead = kRowRead<13, 16, Lanes<V>::kN>;
  // R registers side by side, each step on all of them.
  template <int R, class V>
  WYQ_SIMD_INLINE static void fastRegs(const V* x, V* y) {
    V a[R], c[R][kRead<V>], p[R];
    for (int r = 0; r < R; ++r) {
      a[r] = absBits(x[r]);
      const auto row = rowOf(a[r], kRowsHa64) << 4;
      rowEntries(kTanhHa64, row, c[r]);
    }
    fromRows<R>(a, c, p);
    for (int r = 0; r < R; ++r) y[r] = finish(x[r], a[r], p[r]);
  }
  // fastRegs on the R registers at src, stored to dst, for whole packs: the same operations, with the rows
  // found in general registers from the patterns in memory and the infinity and NaN selects of finish
  // taken only for a pack that has such a lane (elsewhere they give orSign(y, x)).
  template <int R, class V>
  WYQ_SIMD_INLINE static void fastAt(const double* src, double* dst) {
    constexpr int L = Lanes<V>::kN;
    V x[R], a[R], c[R][kRead<V>], p[R];
    uint32_t special = 0;
    for (int r = 0; r < R; ++r) {
      uintptr_t row[L];
      for (int j = 0; j < L; ++j) row[j] = rowStartAt<16>(src + r * L + j, kRowsHa64, special);
      x[r] = load<V>(src + r * L);
      a[r] = absBits(x[r]);
      for (int k = 0; k < kRead<V>; k += L) {
        V b[L];
        rowBlockAt(&kTanhHa64[0][k], row, b);
        for (int m = 0; m < L && k + m < kRead<V>; ++m) c[r][k + m] = b[m];
      }
    }
    fromRows<R>(a, c, p);
    if (special & 0x80000000u) {
      for (int r = 0; r < R; ++r) store(dst + r * L, finish(x[r], a[r], p[r]));
    } else {
      for (int r = 0; r < R; ++r) store(dst + r * L, orSign(p[r], x[r]));
    }
  }
  // The polynomial of |x| = a on its rows c, before the sign and the special lanes.
  template <int R, class V>
  WYQ_SIMD_INLINE static void fromRows(const V* a, const V (*c)[kRead<V>], V* p) {
    V t[R], H[R];
    for (int r = 0; r < R; ++r) t[r] = a[r] + c[r][12];
    // Entries: 0 lo and 1 hi of tanh(x_i), 2 to 11 the coefficients of t^1 to t^10.
    for (int r = 0; r < R; ++r) H[r] = c[r][11];
#pragma GCC unroll 8
    for (int k = 10; k >= 3; --k) {
#pragma GCC unroll 8
      for (int r = 0; r < R; ++r) H[r] = H[r] * t[r] + c[r][k];
    }
    // The last two steps in double-double: s1 = g1 + H t with its error, then hi + s1 t with Dekker
    // products of 26-bit heads.
    for (int r = 0; r < R; ++r) {
      V s1, e1;
      twoSum(H[r] * t[r], c[r][2], s1, e1);
      const V s1h = keepBits(s1, 0xFFFFFFFFF8000000ull), s1l = s1 - s1h;
      const V th = keepBits(t[r], 0xFFFFFFFFF8000000ull), tl = t[r] - th;
      const V ep = e1 + s1l;
      const V pHi = s1h * th;
      const V pLo = (ep * tl + tl * s1h) + th * ep;
      V s2, e2;
      twoSum(pHi, c[r][1], s2, e2);
      p[r] = s2 + ((e2 + pLo) + c[r][0]);
    }
  }
};

// The whole packs of the double kernels through F::fastAt: BlockPackKernel<F, Blocks> otherwise.
// (The high-accuracy rows take one block a pack in 16-byte builds: two, measured, spill their eight
// registers' rows.)
template <class F, int Blocks>
struct RowsAtKernel : BlockPackKernel<F, Blocks> {
  using Base = BlockPackKernel<F, Blocks>;
  using V = typename Base::V;
  static constexpr int kRegs = Blocks * Base::kGroupRegs;
  WYQ_SIMD_INLINE static int64_t pipelinedRun(const double* a, double* d, int64_t i, int64_t len) {
    for (; len - i >= Base::kPackLanes; i += Base::kPackLanes) F::template fastAt<kRegs, V>(a + i, d + i);
    while (len - i >= Base::kBlock && Base::computeDirect(a + i, static_cast<const double*>(nullptr), d + i))
      i += Base::kBlock;
    return i;
  }
};

constexpr int kHaBlocks = kFloatBytes == 32 ? 2 : 1;

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sTanh_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhSingle<0>>>(k, "Tanh 32f LA", s, d, n);
}
StatusCode own_wyqs_sTanh_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::PackRunKernel<vm::TanhSingle<1>, 2>>(k, "Tanh 32f HA", s, d, n);
}
StatusCode own_wyqs_sTanh_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::TanhSingle<2>>>(k, "Tanh 32f EP", s, d, n);
}
StatusCode own_wyqs_dTanh_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::RowsAtKernel<vm::TanhDoubleLA, 2>>(k, "Tanh 64f LA", s, d, n);
}
StatusCode own_wyqs_dTanh_R3HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::RowsAtKernel<vm::TanhDoubleHA, vm::kHaBlocks>>(k, "Tanh 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sTanh)
WYQ_VM_EXPORT(dTanh)
