// The single-precision separable filters at the common kernel sizes (3, 5, 7 and 9 row and column taps),
// included by their source and by the stage tests: the driver of separable.h with the tap counts known at
// compile time.
//
// Values. Every output is the sum separable.h defines, in its grouping: the row stage's order of the
// channel count and width (orderOf), the column stage's two runs split at the ring's wrap with paired
// accumulators, the constant border rows fl(b S). Only the operand order inside a product or a sum may
// differ from the general driver's instructions, and where MXCSR flushes nothing the column sums and the
// rows of the blocked and paired orders leave out additions of +0.0 that change no value (columnSumLean,
// rowSumLean). For operands that are not NaN, addition and
// multiplication are commutative exactly (signed zeros, infinities, every rounding mode, flush-to-zero and
// denormals-are-zero included), and an output that is not NaN had no NaN anywhere in its sums (every
// product and sum passes a NaN on): such an output has the general driver's bits. Which payload a NaN
// output carries depends on the operand order of the instructions, so a call that stores a NaN anywhere
// reports it and is recomputed by the general driver (the caller's source is then unchanged: the fixed
// driver runs only where the destination shares no byte with the source rows, the taps or the buffer).
//
// The buffer is laid out as the general driver's. A row's sums go to its ring slot in three runs: the
// inner outputs from the source row, the edge ones from the row's ends with their border pixels
// (pipeline::fillBorder's, or the edge pixel or the value directly for the replicated and constant words
// without in-memory sides); rows narrower than the kernel are laid in the slot bordered and summed in place.
#ifndef WYQ_VISION_FILTER_SEPARABLE_32F_FIXED_H
#define WYQ_VISION_FILTER_SEPARABLE_32F_FIXED_H

#include "vision/filter/separable.h"

WYQ_NS_BEGIN
namespace separable {
namespace fixed {

using VF = Regs<float>::VF;
using VM = simd::Vec<int32_t, sizeof(VF)>;
constexpr int kN = Regs<float>::kN;

// Lanes that hold a NaN in a or b (one unordered comparison checks two registers).
template <class F>
WYQ_SIMD_INLINE simd::Vec<int32_t, sizeof(F)> unordered(F a, F b) {
  if constexpr (sizeof(F) == 32)
    return reinterpret_cast<simd::Vec<int32_t, 32>>(_mm256_cmp_ps(a, b, _CMP_UNORD_Q));
  else
    return reinterpret_cast<simd::Vec<int32_t, 16>>(_mm_cmpunord_ps(a, b));
}
template <class F, int U>
WYQ_SIMD_INLINE simd::Vec<int32_t, sizeof(F)> unordered(const simd::Pack<F, U>& s) {
  simd::Vec<int32_t, sizeof(F)> m = unordered(s.v[0], s.v[U > 1 ? 1 : 0]);
  for (int u = 2; u < U; u += 2) m = m | unordered(s.v[u], s.v[u + 1 < U ? u + 1 : u]);
  return m;
}
// The taps as whole registers made once per call (16-byte builds: there a tap is splat by a shuffle, and
// nine of them with four accumulators do not fit the sixteen registers), else broadcast from the float
// at each use (a load fused into the broadcast; a register operand of the product from memory would be a
// second load per product, which the 32-byte builds' nine-tap sums measured slower with).
constexpr bool kTapRegs = kN == 4;
// Registers per block: four (the defined blocked order, eight accumulators a register: two). Measured at
// 64 x 64 to 1920 x 1080: the paired order of three channels gained with four in the SSE4.2 build, the
// defined blocked one lost with four in the AVX2 build; the lean blocked order (rowSumLean: four partial
// sums a register) gained with four in both builds.
template <Order O, bool Lean>
constexpr int unrollOf() {
  return O == Order::Blocked && !Lean ? 2 : 4;
}

// sumOf's blocked and paired orders with one accumulator started at +0.0 + p(0) and the others at their
// first products: the same value wherever flush-to-zero and denormals-are-zero are both off. Leaving out
// +0.0 + x changes nothing but the sign of a zero (x = -0.0, rounding not toward -inf), so every partial
// sum is the defined one or a zero of the other sign, and so is the whole sum. Rounding toward -inf,
// +0.0 + x is x. The other roundings: with nothing flushed an addition gives -0.0 only from two -0.0, so
// a sum with a term that is never -0.0 (+0.0 + p(0), and every defined accumulator) is never -0.0, and
// a zero sum is +0.0 in both orders. (Flush-to-zero makes -0.0 of a tiny negative sum, denormals-are-zero
// reads a denormal as a zero of its sign: there the defined order runs.)
template <class F, Order O, int K, class P>
WYQ_SIMD_INLINE F rowSumLean(const P& p) {
  if constexpr (O == Order::Blocked && K >= 8) {
    return blockedFromFirst<F, K, true>(p);
  } else if constexpr (O == Order::Paired && K >= 2) {
    F E = F{} + p(0), Od = p(1);
    for (int k = 1; k < K / 2; ++k) E = E + p(2 * k), Od = Od + p(2 * k + 1);
    F s = E + Od;
    if constexpr (K & 1) s = s + p(K - 1);
    return s;
  } else {
    return sumOf<F>(O, K, p);
  }
}
// Whether rowSumLean leaves out additions of +0.0 for a kernel of K taps of Ch channels.
template <int Ch, int K>
constexpr bool kRowLeaner =
    (orderOf<float, Ch>(K) == Order::Blocked && K >= 8) || (orderOf<float, Ch>(K) == Order::Paired && K >= 2);

// The row sums of K taps: out[e] = the sum over in[e + k Ch] t[k], e < m (in holds m + (K - 1) Ch floats),
// in sumOf's order or (Lean) rowSumLean's. out may be in itself (in place): a block reads only elements
// at or after its first output, which no store has touched yet, and the last block, which may overlap
// the one before it, is formed before any store.
template <int Ch, int K, bool Lean>
WYQ_SIMD_INLINE void rowSumsInline(const float* in, float* out, int64_t m, const float* t, const VF* tv) {
  constexpr Order O = orderOf<float, Ch>(K);
  auto block = [&](auto tag, int64_t e) __attribute__((always_inline)) {
    using P = decltype(tag);
    auto p = [&](int32_t k) __attribute__((always_inline)) {
      P x;
      simd::loadPack(in + e + k * Ch, x);
      if constexpr (kTapRegs && sizeof(x.v[0]) == sizeof(VF)) {
        for (int u = 0; u < simd::PackTraits<P>::kRegs; ++u) x.v[u] = x.v[u] * tv[k];
        return x;
      } else {
        return x * t[k];
      }
    };
    if constexpr (Lean) return rowSumLean<P, O, K>(p);
    else return sumOf<P>(O, K, p);
  };
  auto runOf = [&](auto tag) __attribute__((always_inline)) {
    using P = decltype(tag);
    constexpr int64_t B = sizeof(P) / 4;
    const P last = block(tag, m - B);
    for (int64_t e = 0; e + B <= m; e += B) simd::storePack(out + e, block(tag, e));
    simd::storePack(out + m - B, last);
  };
  constexpr int U = unrollOf<O, Lean>();
  if (m >= U * kN) return runOf(simd::Pack<VF, U>{});
  if (m >= kN) return runOf(simd::Pack<VF, 1>{});
  if constexpr (kN > 4)
    if (m >= 4) return runOf(simd::Pack<simd::Vec<float, 16>, 1>{});
  for (int64_t e = 0; e < m; ++e) {
    auto p = [&](int32_t k) { return in[e + k * Ch] * t[k]; };
    if constexpr (Lean) out[e] = rowSumLean<float, O, K>(p);
    else out[e] = sumOf<float>(O, K, p);
  }
}
template <int Ch, int K, bool Lean>
__attribute__((noinline)) void rowSums(const float* in, float* out, int64_t m, const float* t, const VF* tv) {
  rowSumsInline<Ch, K, Lean>(in, out, m, t, tv);
}

// What the row stage of a call shares between its rows.
struct RowJob {
  const float* values;  // the border pixel of the constant word
  const float* taps;
  const VF* tapsV;      // the taps in every lane
  uint8_t* scratch;     // fillBorder's work row
  int64_t m;            // outputs of a row: W Ch
  int32_t W, ax;
  uint32_t border, kind;
  bool lines;           // replicated or constant, no side in memory: border pixels written directly
};

// The row sums of source row `row` into slot d, K taps. Rows of at least K pixels in three runs: the inner
// outputs straight from the source row, the edge ones from the row's ends with their border pixels (as
// fillBorder's work row holds them: the left pixels, the first K - 1, the last K - 1, the right pixels;
// for the direct words a copy of the ends on the stack). Narrower rows are laid in the slot bordered
// (Ch (W + K - 1) floats) and summed in place.
template <int Ch, int K, bool Lean>
void rowOf(const RowJob& j, const float* row, float* d) {
  constexpr int64_t lo = static_cast<int64_t>((K - 1) >> 1) * Ch, span = static_cast<int64_t>(K - 1) * Ch;
  constexpr int64_t hi = span - lo;
  const int64_t m = j.m;
  const float* lv = j.kind == kConst ? j.values : row;
  const float* rv = j.kind == kConst ? j.values : row + m - Ch;
  if (j.W >= K) {
    float edge[lo + 2 * span + hi];
    const float* left = reinterpret_cast<const float*>(j.scratch);
    if (j.lines) {
      for (int64_t x = 0; x < lo; x += Ch)
        for (int c = 0; c < Ch; ++c) edge[x + c] = lv[c];
      memcpy(edge + lo, row, span * 4);
      memcpy(edge + lo + span, row + m - span, span * 4);
      for (int64_t x = 0; x < hi; x += Ch)
        for (int c = 0; c < Ch; ++c) edge[lo + 2 * span + x + c] = rv[c];
      left = edge;
    } else {
      fillBorder<4, Ch>(row, j.scratch, j.W, K, j.ax, j.border, j.values);
    }
    // The inner run first: the edge pieces' stores retire meanwhile (loaded right after them, the wider
    // loads that span several stores waited for them: 36 % of this function's time at 64 pixels).
    rowSums<Ch, K, Lean>(row, d + lo, m - lo - hi, j.taps, j.tapsV);
    rowSumsInline<Ch, K, Lean>(left, d, lo, j.taps, j.tapsV);
    rowSumsInline<Ch, K, Lean>(left + lo + span, d + m - hi, hi, j.taps, j.tapsV);
    return;
  }
  if (j.lines) {
    for (int64_t x = 0; x < lo; x += Ch)
      for (int c = 0; c < Ch; ++c) d[x + c] = lv[c];
    for (int64_t x = 0; x < hi; x += Ch)
      for (int c = 0; c < Ch; ++c) d[lo + m + x + c] = rv[c];
  } else {
    // W < K: the work row holds the left pixels, the W pixels, the right ones.
    fillBorder<4, Ch>(row, j.scratch, j.W, K, j.ax, j.border, j.values);
    memcpy(d, j.scratch, lo * 4);
    memcpy(d + lo + m, j.scratch + (lo + m) * 4, hi * 4);
  }
  memcpy(d + lo, row, static_cast<size_t>(m) * 4);
  rowSums<Ch, K, Lean>(d, d, m, j.taps, j.tapsV);
}

// columnSum's paired runs (Seq false) with each odd accumulator started at its first product instead of
// +0.0 plus it, and no +0.0 added for a run of one tap: one addition of +0.0 a sum (the even
// accumulator's first) in place of one a run and one an odd accumulator. The same value wherever flush-
// to-zero and denormals-are-zero are both off. Rounding toward -inf: x + +0.0 is x for every x but a
// signalling NaN, and no product is one. The other roundings: with nothing flushed an addition gives
// -0.0 only from two -0.0, so the even accumulator, started at +0.0 + p(0), is never -0.0; an odd
// accumulator started at its first product differs from the defined one at most in the sign of a zero
// (-0.0 where +0.0), and adding it, or the skipped +0.0, to an even accumulator that is not -0.0 gives
// the same value. (Flush-to-zero makes -0.0 of a tiny negative sum, denormals-are-zero reads a denormal
// accumulator as a zero of its sign: there the defined order runs.) A dropped +0.0 raises no flag an
// operand of a later addition does not (it is exact; a denormal operand stays an operand).
template <class F, class P>
WYQ_SIMD_INLINE F columnSumLean(int32_t h, int32_t n1, const P& p) {
  F E{};
  for (int run = 0; run < 2; ++run) {
    const int32_t from = run == 0 ? 0 : n1, n = run == 0 ? n1 : h - n1;
    if (n == 0) break;
    if (n >= 2) {
      E = E + p(from);
      F O = p(from + 1);
      for (int32_t j = 1; 2 * j + 1 < n; ++j) {
        E = E + p(from + 2 * j);
        O = O + p(from + 2 * j + 1);
      }
      E = E + O;
    }
    if (n & 1) E = E + p(from + n - 1);
  }
  return E;
}
// MXCSR's flush-to-zero and denormals-are-zero bits: columnSumLean is exact where both are clear.
constexpr uint32_t kFlushBits = 0x8040u;

// How the lean column sums report NaN outputs in the 64-bit builds of 16-byte registers (sixteen of them):
// by the invalid flag instead of lanes. A maximum of each pair of stored output registers, its value
// dropped, raises the invalid flag for a NaN lane, the denormal flag for a denormal one (as the unordered
// comparison of the pair, which returns the lanes instead, does) and no other flag; the flag raised for a
// NaN output goes with the run, which the general entry then repeats from the caller's word. The
// comparison and the OR of its lanes took 0.13 of the SSE4.2 build's five-tap column stage; the maximum is
// one instruction a pair. The lean order runs there only where the invalid exception is masked (the
// maximum of a NaN would trap) and its flag clear at the start (a set flag tells nothing); elsewhere the
// defined order, which gives the same bits and flags where nothing is flushed.
constexpr bool kFlagTrack = kN == 4 && sizeof(void*) == 8;
constexpr uint32_t kInvalidFlag = 0x1u, kInvalidMask = 0x80u;
template <int U>
WYQ_SIMD_INLINE void raiseForNaN(const simd::Pack<VF, U>& s) {
  for (int u = 0; u < U; u += 2) {
    const VF t = _mm_max_ps(s.v[u], s.v[u + 1 < U ? u + 1 : u]);
    __asm__ volatile("" ::"x"(t));
  }
}

// One destination row of the column stage, H taps, the ring's first N1 taps in slots s = H - N1 ... H - 1
// and the rest in slots 0 ... s - 1 (slot i at rows + i rowBytes), in columnSum's order or (Lean)
// columnSumLean's. Returns the lanes of NaN outputs (Lean in the kFlagTrack builds: those of rows narrower
// than a register; wider rows raise the invalid flag for them).
template <int H, int N1, bool Lean>
VM columnSums(const uint8_t* rows, intptr_t rowBytes, const float* t, const VF* tv, float* dst, int64_t m) {
  constexpr int s = H - N1;
  const float* R[H];
  for (int k = 0; k < H; ++k) R[k] = reinterpret_cast<const float*>(rows + (k < N1 ? s + k : k - N1) * rowBytes);
  VM nan{};
  auto block = [&](auto tag, int64_t i) __attribute__((always_inline)) {
    using P = decltype(tag);
    auto p = [&](int32_t k) __attribute__((always_inline)) {
      P x;
      simd::loadPack(R[k] + i, x);
      if constexpr (kTapRegs) {
        for (int u = 0; u < simd::PackTraits<P>::kRegs; ++u) x.v[u] = tv[k] * x.v[u];
        return x;
      } else {
        return t[k] * x;
      }
    };
    const P sum = Lean ? columnSumLean<P>(H, N1, p) : columnSum<P, false>(H, N1, p);
    simd::storePack(dst + i, sum);
    return sum;
  };
  // Four registers a block for up to five taps, and for seven and nine in the 16-byte builds, where with
  // two the defined sums' chains of up to seven additions kept the SSE4.2 build waiting (four: 1.09-1.25
  // times as fast at 640 x 480, one to four channels). Two for seven and nine in the 32-byte builds
  // (paired accumulators: two chains a register already; four ran 0.91-0.98 times as fast there, three
  // and four channels).
  constexpr int U = H <= 5 || kN == 4 ? 4 : 2;
  constexpr int64_t B = U * kN;
  using P = simd::Pack<VF, U>;
  using P1 = simd::Pack<VF, 1>;
  if constexpr (Lean && kFlagTrack) {
    // Eight registers a block for five taps (0.91-0.98 of the time of four at 64 x 64 to 1920 x 1080, one
    // and three channels; three-tap columns took 0.99-1.09 of it with eight), four below eight registers of
    // outputs.
    auto sweep = [&](auto tag) __attribute__((always_inline)) {
      constexpr int64_t n = sizeof(tag) / sizeof(float);
      int64_t i = 0;
      for (; i + n <= m; i += n) raiseForNaN(block(tag, i));
      if (i < m) raiseForNaN(block(tag, m - n));
    };
    using P2 = simd::Pack<VF, H == 5 ? 2 * U : U>;
    if (m >= kN) {
      if (m >= static_cast<int64_t>(sizeof(P2) / sizeof(float)))
        sweep(P2{});
      else if (m >= B)
        sweep(P{});
      else
        sweep(P1{});
      return nan;
    }
  }
  if (m >= B) {
    int64_t i = 0;
    for (; i + B <= m; i += B) nan = nan | unordered(block(P{}, i));
    if (i < m) nan = nan | unordered(block(P{}, m - B));
    return nan;
  }
  if (m >= kN) {
    int64_t i = 0;
    for (; i + kN <= m; i += kN) nan = nan | unordered(block(P1{}, i));
    if (i < m) nan = nan | unordered(block(P1{}, m - kN));
    return nan;
  }
  int32_t bad = 0;
  for (int64_t i = 0; i < m; ++i) {
    auto p = [&](int32_t k) { return t[k] * R[k][i]; };
    const float v = Lean ? columnSumLean<float>(H, N1, p) : columnSum<float, false>(H, N1, p);
    dst[i] = v;
    bad |= v != v;
  }
  nan[0] |= -bad;
  return nan;
}

using RowFn = void (*)(const RowJob&, const float*, float*);
using ColumnFn = VM (*)(const uint8_t*, intptr_t, const float*, const VF*, float*, int64_t);

// The row function of w taps; lean: in rowSumLean's order (MXCSR without flush-to-zero and
// denormals-are-zero), a function of its own only where that order leaves something out.
template <int Ch, int K>
RowFn rowFnOf(bool lean) {
  if constexpr (kRowLeaner<Ch, K>)
    if (lean) return rowOf<Ch, K, true>;
  return rowOf<Ch, K, false>;
}
template <int Ch>
RowFn rowFnOf(int32_t w, bool lean) {
  switch (w) {
    case 3: return rowFnOf<Ch, 3>(lean);
    case 5: return rowFnOf<Ch, 5>(lean);
    case 7: return rowFnOf<Ch, 7>(lean);
    case 9: return rowFnOf<Ch, 9>(lean);
    default: return nullptr;
  }
}
template <int H, bool Lean, int... I>
ColumnFn columnFnOf(int32_t n1, std::integer_sequence<int, I...>) {
  ColumnFn f = nullptr;
  ((n1 == I + 1 ? (f = columnSums<H, I + 1, Lean>, 0) : 0), ...);
  return f;
}
template <bool Lean>
ColumnFn columnFnOf(int32_t h, int32_t n1) {
  switch (h) {
    case 3: return columnFnOf<3, Lean>(n1, std::make_integer_sequence<int, 3>{});
    case 5: return columnFnOf<5, Lean>(n1, std::make_integer_sequence<int, 5>{});
    case 7: return columnFnOf<7, Lean>(n1, std::make_integer_sequence<int, 7>{});
    case 9: return columnFnOf<9, Lean>(n1, std::make_integer_sequence<int, 9>{});
    default: return nullptr;
  }
}
// The column function of h taps whose ring wraps after its first n1 taps (1 <= n1 <= h); lean: in
// columnSumLean's order (MXCSR without flush-to-zero and denormals-are-zero).
inline ColumnFn columnFnOf(int32_t h, int32_t n1, bool lean = false) {
  return lean ? columnFnOf<true>(h, n1) : columnFnOf<false>(h, n1);
}

// Whether [a, a + an) and [b, b + bn) share a byte.
inline bool meet(uintptr_t a, uintptr_t an, uintptr_t b, uintptr_t bn) { return a < b + bn && b < a + an; }

enum class Ran { Done, Declined, FoundNaN };

// The driver of Filter<float, float, float, Ch>::run at row and column widths of 3, 5, 7 or 9, after the
// entry's checks. Declined: other widths, or a destination that shares bytes with what the general
// driver reads (source rows with their in-memory borders, taps) or its buffer, or a buffer that shares
// bytes with the source or the taps. FoundNaN: some stored output is a NaN.
template <int Ch>
Ran run(const float* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, int32_t W, int32_t H, uint32_t border,
        const float* values, const SpecHead& head, uint8_t* pBuffer) {
  const int32_t w = head.kernelWidth, h = head.kernelHeight;
  const uint32_t word = fpenv::readMxcsr();
  const RowFn rowFn = rowFnOf<Ch>(w, (word & kFlushBits) == 0);
  if (!rowFn || !columnFnOf(h, 1)) return Ran::Declined;
  const int32_t a = (h - 1) >> 1, ax = (w - 1) >> 1;
  const intptr_t L = static_cast<intptr_t>(Ch) * (static_cast<intptr_t>(W) + w - 1);
  const uintptr_t px = Ch * sizeof(float);
  {
    // Bytes the general driver may touch: the source rows and pixels of the region and those the border
    // word declares in memory (rows -a ... -1 above, h - 1 - a below, ax pixels left, w - 1 - ax right);
    // the destination rows; the buffer's pointer words, slots and fill scratch; the taps.
    const bool all = border == BorderAllInMem;
    const uintptr_t up = all || (border & BorderTopInMem) ? a : 0, down = all || (border & BorderBottomInMem) ? h - 1 - a : 0;
    const uintptr_t left = all || (border & 0x40u) ? ax : 0, right = all || (border & 0x80u) ? w - 1 - ax : 0;
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(pSrc) - up * srcStep - left * px;
    const uintptr_t sn = (up + H - 1 + down) * srcStep + (left + W + right) * px;
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(pDst);
    const uintptr_t dn = static_cast<uintptr_t>(H - 1) * dstStep + static_cast<uintptr_t>(W) * px;
    const uintptr_t b0 = reinterpret_cast<uintptr_t>(pBuffer);
    const uintptr_t bn = h * sizeof(void*) + 4 + static_cast<uintptr_t>(h) * L * 4 + 3 * (w - 1) * px;
    const uintptr_t r0 = reinterpret_cast<uintptr_t>(head.rowTaps32f), rn = w * sizeof(float);
    const uintptr_t c0 = reinterpret_cast<uintptr_t>(head.columnTaps32f), cn = h * sizeof(float);
    if (meet(d0, dn, s0, sn) || meet(d0, dn, b0, bn) || meet(d0, dn, r0, rn) || meet(d0, dn, c0, cn) ||
        meet(b0, bn, s0, sn) || meet(b0, bn, r0, rn) || meet(b0, bn, c0, cn))
      return Ran::Declined;
  }
  const uint8_t* rowTaps = reinterpret_cast<const uint8_t*>(head.rowTaps32f);
  const uint8_t* colTaps = reinterpret_cast<const uint8_t*>(head.columnTaps32f);
  float rt[9], ct[9];
  VF rtv[9], ctv[9];
  for (int32_t k = 0; k < w; ++k) rt[k] = ld<float>(rowTaps + static_cast<intptr_t>(k) * 4), rtv[k] = simd::splat<VF>(rt[k]);
  for (int32_t k = 0; k < h; ++k) ct[k] = ld<float>(colTaps + static_cast<intptr_t>(k) * 4), ctv[k] = simd::splat<VF>(ct[k]);
  ColumnFn colFn[9];
  const bool lean = (word & kFlushBits) == 0 && (!kFlagTrack || (word & (kInvalidFlag | kInvalidMask)) == kInvalidMask);
  for (int32_t n1 = 1; n1 <= h; ++n1) colFn[n1 - 1] = columnFnOf(h, n1, lean);

  uint8_t* rows = reinterpret_cast<uint8_t*>(
      (reinterpret_cast<uintptr_t>(pBuffer) + static_cast<uintptr_t>(h) * sizeof(void*) + 3) & ~uintptr_t(3));
  uint8_t* scratch = rows + static_cast<intptr_t>(h) * L * 4;
  auto slot = [&](int32_t i) { return reinterpret_cast<float*>(rows + static_cast<intptr_t>(i) * L * 4); };

  const bool all = border == BorderAllInMem;
  const bool top = all || (border & BorderTopInMem), bottom = all || (border & BorderBottomInMem);
  const uint32_t kind = border & 15u;
  float constant[Ch] = {};
  if (!all && kind == kConst) {
    const float sum = tapSum<float>(rowTaps, w, Ch);
    for (int c = 0; c < Ch; ++c) constant[c] = values[c] * sum;
  }
  // Border pixels written directly for the replicated and constant words without in-memory sides
  // (fillBorderLines' pixels); the rest from fillBorder's work row.
  const int64_t m = static_cast<int64_t>(W) * Ch;
  const RowJob job{values, rt, rtv, scratch, m, W, ax, border, kind,
                   (kind == kRepl || kind == kConst) && (border & 0xC0u) == 0};
  auto fill = [&](int64_t q, int32_t i) {
    float* d = slot(i);
    if (!imageRow(q, H, top, bottom, kind)) {
      for (int64_t x = 0; x < m; x += Ch)
        for (int c = 0; c < Ch; ++c) d[x + c] = constant[c];
      return;
    }
    const float* row = reinterpret_cast<const float*>(at(bytes(pSrc), static_cast<intptr_t>(q * srcStep)));
    rowFn(job, row, d);
  };
  VM nan{};
  for (int32_t k = 0; k < h; ++k) fill(static_cast<int64_t>(k) - a, k);
  // s = y mod h: the ring's phase (the slot of window row 0), counted rather than divided.
  for (int32_t y = 0, s = 0; y < H; ++y) {
    if (y > 0) fill(static_cast<int64_t>(y) - a + h - 1, s == 0 ? h - 1 : s - 1);
    float* dst = reinterpret_cast<float*>(bytes(pDst) + static_cast<intptr_t>(y) * dstStep);
    nan = nan | colFn[h - 1 - s](rows, L * 4, ct, ctv, dst, m);
    s = s + 1 == h ? 0 : s + 1;
  }
  if (simd::signBits(nan)) return Ran::FoundNaN;
  if constexpr (kFlagTrack) {
    // The invalid flag raised in the run: by the maximum of a NaN output, by an operation that made a NaN
    // (every one reaches an output), or by the product of a constant border pixel no row takes (top and
    // bottom in memory). The stored rows tell which, by integer tests (no flag).
    if (lean && (fpenv::readMxcsr() & kInvalidFlag)) {
      for (int32_t y = 0; y < H; ++y) {
        const uint8_t* d = bytes(pDst) + static_cast<intptr_t>(y) * dstStep;
        for (int64_t i = 0; i < m; ++i)
          if ((ld<uint32_t>(d + i * 4) & 0x7FFFFFFFu) > 0x7F800000u) return Ran::FoundNaN;
      }
    }
  }
  return Ran::Done;
}

}  // namespace fixed
}  // namespace separable
WYQ_NS_END

#endif
