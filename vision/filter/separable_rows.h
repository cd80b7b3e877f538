// The row and column stages of the separable filters with integer sources and destinations, included by
// their sources only (the 32f filters compile separable.h's stages alone: their sums pass on the payload of
// whichever NaN operand each body's instructions keep, so they stay as they are).
//
// Both stages give RowStage's and columnRow's values: the same products, in the same order, from the same
// operands. What differs is how the work is laid out: the kernels of 3, 5, 7 and 9 taps run bodies whose tap
// count is a constant (the loops over the taps unrolled, the taps read once a row), and
// every per-tap product is inlined into its block, so the sums stay in registers between taps.
#ifndef WYQ_VISION_FILTER_SEPARABLE_ROWS_H
#define WYQ_VISION_FILTER_SEPARABLE_ROWS_H

#include "vision/filter/separable.h"

WYQ_NS_BEGIN
namespace separable {

// sumOf's simple and blocked orders with their additions to +0.0 left out, each accumulator starting at its
// first product: 0 + x is x but for the sign of a zero, which the integer destinations drop (a NaN stays a
// NaN, an infinity the same infinity).
template <class F, Order O, int K, class P>
WYQ_SIMD_INLINE F sumOfInt(const P& p) {
  if constexpr (O == Order::Blocked && K >= 8) {
    return blockedFromFirst<F, K, false>(p);
  } else if constexpr (O == Order::Simple || O == Order::FromFirst) {
    F s = p(0);
    for (int k = 1; k < K; ++k) s = s + p(k);
    return s;
  } else {
    return sumOf<F>(O, K, p);
  }
}

// The sums of RowStage::blocksInPlace over the float row at d (integer sources), K taps (0: the stage's
// own body over its w taps). The same blocks, in the same place and order, so every output reads only what no
// earlier store has touched.
template <int K, class S, class Tap, int Ch>
WYQ_SIMD_INLINE void sumsInPlace(const RowStage<S, Tap, Ch>& stage, uint8_t* d, int64_t m) {
  if constexpr (K == 0) {
    if (stage.order == Order::Blocked) stage.template blocksInPlace<1>(d, m);
    else stage.template blocksInPlace<kUnroll>(d, m);
  } else {
    constexpr Order o = orderOf<S, Ch>(K);
    static_assert(o != Order::ExactInt && o != Order::Paired, "float rows of integer sources");
    constexpr int U = o == Order::Blocked ? 1 : kUnroll;
    using VF = typename Regs<S>::VF;
    constexpr int64_t kN = Regs<S>::kN;
    // The taps in the driver's float copy (K <= 64), as blockF converts them.
    float t[K];
    for (int k = 0; k < K; ++k) t[k] = stage.tapsF[k];
    const float rec = stage.rec;
    auto blockAt = [&](auto tag, int64_t e) __attribute__((always_inline)) {
      using P = decltype(tag);
      const uint8_t* base = d + e * 4;
      auto p = [&](int32_t k) __attribute__((always_inline)) {
        P r;
        simd::loadPack(base + static_cast<intptr_t>(k) * Ch * 4, r);
        return r * t[k];
      };
      P s = sumOfInt<P, o, K>(p);
      if constexpr (std::is_same_v<Tap, int16_t>) s = s * rec;
      simd::storePack(d + e * 4, s);
    };
    int64_t e = 0;
    for (; e + U * kN <= m; e += U * kN) blockAt(simd::Pack<VF, U>{}, e);
    for (; e + kN <= m; e += kN) blockAt(simd::Pack<VF, 1>{}, e);
    if constexpr (kN > 4)
      if (e + 4 <= m) blockAt(simd::Pack<simd::Vec<float, 16>, 1>{}, e), e += 4;
    const float* F = reinterpret_cast<const float*>(d);
    for (; e < m; ++e) {
      auto p = [&](int32_t k) __attribute__((always_inline)) {
        return ld<float>(F + e + static_cast<int64_t>(k) * Ch) * t[k];
      };
      const float s = sumOfInt<float, o, K>(p);
      st<float>(reinterpret_cast<float*>(d) + e, std::is_same_v<Tap, int16_t> ? s * rec : s);
    }
  }
}

// The row pass of the integer sources, found for Filter::run by argument-dependent lookup in place of
// pipeline::rowPass (its ring slots hold n = Ch (W + K - 1) floats): the bordered row (a left border pixels,
// the row, K - 1 - a right ones) laid out whole, then every output in one vector pass, edge outputs
// included, where pipeline::rowPass makes three runs each with its own conversion. The windows, products
// and order are those of the three runs, whose bodies read the same elements. A replicated or constant side
// without in-memory bits is its edge pixel or value repeated; any other word takes the border pixels from
// fillBorder's work row, which holds the left ones first and the right ones after the row's first
// min(W, K - 1) pixels and, when W >= K, its last K - 1.
// The bordered row is floats in the slot, summed in place (sumsInPlace), or for the 8u kernels summed in
// integers (Order::ExactInt) bytes in the slot's last n bytes, read by RowStage's integer blocks, which
// write output e's float over slot bytes 4e to 4e + 3: below 3n + e + 1, the first byte a later output
// reads. Those blocks run forward without overlapping (each loads before it stores).
template <int K, class S, int Ch, class Tap>
StatusCode wholeRows(const S* pSrc, intptr_t srcStep, float* const* ppDst, uint8_t* work, int32_t width,
                     int32_t height, int32_t n, int32_t a, uint32_t border, const S* values,
                     const RowStage<S, Tap, Ch>& stage) {
  constexpr bool kExact = K > 0 && orderOf<S, Ch>(K) == Order::ExactInt;
  using VF = typename Regs<S>::VF;
  constexpr int kN = Regs<S>::kN;
  const int64_t head = width < n - 1 ? width : n - 1, tail = width >= n ? n - 1 : 0;
  const int64_t lo = static_cast<int64_t>(a) * Ch, hi = static_cast<int64_t>(n - 1 - a) * Ch;
  const int64_t m = static_cast<int64_t>(width) * Ch, all = lo + m + hi;
  const uint32_t kind = border & 15u;
  const bool lines = (kind == kRepl || kind == kConst) && (border & 0xC0u) == 0;
  for (int32_t y = 0; y < height; ++y) {
    float* F = ppDst[y];
    if (!F) return ErrNullPointer;
    uint8_t* d = reinterpret_cast<uint8_t*>(F);
    uint8_t* E = d + 3 * all;  // the exact kernels' bytes
    // count elements of the bordered row from src, from element j on.
    auto piece = [&](const uint8_t* src, int64_t j, int64_t count) __attribute__((always_inline)) {
      if constexpr (kExact) {
        memcpy(E + j, src, static_cast<size_t>(count));
      } else {
        int64_t i = 0;
        for (; i + kN <= count; i += kN) simd::store(F + j + i, floatsAt<S, VF>(src + i * sizeof(S)));
        for (; i < count; ++i) st<float>(F + j + i, static_cast<float>(ld<S>(src + i * sizeof(S))));
      }
    };
    // The pixel at px repeated over count elements from element j on.
    auto repeat = [&](const uint8_t* px, int64_t j, int64_t count) __attribute__((always_inline)) {
      for (int64_t i = 0; i < count; i += Ch)
        for (int c = 0; c < Ch; ++c) {
          if constexpr (kExact) E[j + i + c] = px[c];
          else F[j + i + c] = static_cast<float>(ld<S>(px + c * sizeof(S)));
        }
    };
    const uint8_t* row = at(bytes(pSrc), static_cast<intptr_t>(y) * srcStep * static_cast<intptr_t>(sizeof(S)));
    if (lines) {
      // fillBorder's pixels for these words: the value, or the edge pixel (a one-pixel row is its own edge).
      repeat(kind == kConst ? bytes(values) : row, 0, lo);
      piece(row, lo, m);
      repeat(kind == kConst ? bytes(values) : row + (m - Ch) * static_cast<int64_t>(sizeof(S)), lo + m, hi);
    } else {
      fillBorder<sizeof(S), Ch>(row, work, width, n, a, border, values);
      piece(work, 0, lo);
      piece(row, lo, m);
      piece(work + (lo + (head + tail) * Ch) * static_cast<int64_t>(sizeof(S)), lo + m, hi);
    }
    if constexpr (kExact) {
      // RowStage::block's integer sums with the tap count a constant and the taps splat once a row.
      using I = simd::Vec<int32_t, sizeof(VF)>;
      using H = simd::Vec<int16_t, sizeof(VF)>;
      H t[K];
      for (int k = 0; k < K; ++k)
        t[k] = simd::as<H>(simd::splat<I>(
            static_cast<int32_t>(static_cast<uint16_t>(ld<Tap>(stage.taps + k * sizeof(Tap))))));
      auto sums = [&](auto regs, int64_t e) __attribute__((always_inline)) {
        constexpr int U = decltype(regs)::value;
        simd::Pack<I, U> acc{};
        for (int k = 0; k < K; ++k)
          for (int u = 0; u < U; ++u)
            acc.v[u] = acc.v[u] + simd::mulAddPairs(simd::as<H>(simd::loadWiden<I, S>(E + e + k * Ch + u * kN)), t[k]);
        simd::Pack<VF, U> f = simd::toFloat(acc);
        if constexpr (std::is_same_v<Tap, int16_t>) f = f * stage.rec;
        simd::storePack(d + e * 4, f);
      };
      int64_t e = 0;
      for (; e + kUnroll * kN <= m; e += kUnroll * kN) sums(std::integral_constant<int, kUnroll>{}, e);
      for (; e + kN <= m; e += kN) sums(std::integral_constant<int, 1>{}, e);
      if constexpr (kN > 4)
        if (e + 4 <= m) stage.template block<simd::Vec<float, 16>, 1>(E, d, e), e += 4;
      for (; e < m; ++e) st<float>(F + e, stage.one(E + e));
    } else {
      sumsInPlace<K>(stage, d, m);
    }
  }
  return StatusOk;
}

template <class S, class D, int Ch, class Op, class Tap>
StatusCode rowPass(const S* pSrc, intptr_t srcStep, D* const* ppDst, uint8_t* work, int32_t width, int32_t height,
                   int32_t n, int32_t a, uint32_t border, const S* values, const Op& op,
                   const RowStage<S, Tap, Ch>& stage) {
  static_assert(std::is_same_v<D, float> && !std::is_same_v<S, float>, "integer rows into float slots");
  // The integer sums read their source bytes in place in the three runs; the copy of the bordered row
  // gains only on short rows (with RowStage's blocks the whole-row form read 0.86-0.96 of the three runs
  // at 1,920 pixels of three channels, 1.24-1.67 of them at 64 pixels).
  if (stage.order == Order::ExactInt && static_cast<int64_t>(width) * Ch > 1024)
    return pipeline::rowPass<S, D, Ch>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, op, stage);
  // The 8u kernels summed in integers have 3 or 5 taps: the general body (0) sums floats.
  switch (n) {
    case 3: return wholeRows<3>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, stage);
    case 5: return wholeRows<5>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, stage);
    case 7: return wholeRows<7>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, stage);
    case 9: return wholeRows<9>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, stage);
    default: return wholeRows<0>(pSrc, srcStep, ppDst, work, width, height, n, a, border, values, stage);
  }
}

// columnSum's sum over H taps split at N1 (sequential for Seq), its additions to +0.0 left out: 0 + x is x
// but for the sign of a zero, which the integer destinations' conversion drops (a NaN stays a NaN, which
// it saturates whatever the payload).
template <class F, bool Seq, int H, int N1, class P>
WYQ_SIMD_INLINE F columnSumInt(const P& p) {
  F E = p(0);
  if constexpr (Seq) {
    for (int k = 1; k < H; ++k) E = E + p(k);
  } else {
    if constexpr (N1 >= 2) {
      F O = p(1);
      for (int j = 1; 2 * j + 1 < N1; ++j) E = E + p(2 * j), O = O + p(2 * j + 1);
      E = E + O;
      if constexpr (N1 & 1) E = E + p(N1 - 1);
    }
    constexpr int n = H - N1;
    if constexpr (n >= 1) E = E + p(N1);
    if constexpr (n >= 2) {
      F O = p(N1 + 1);
      for (int j = 1; 2 * j + 1 < n; ++j) E = E + p(N1 + 2 * j), O = O + p(N1 + 2 * j + 1);
      E = E + O;
      if constexpr (n & 1) E = E + p(N1 + n - 1);
    }
  }
  return E;
}

// columnRow for rows shorter than a block, its kernel height and split left to run time (inlined where they
// are constants, its tap tables read as possibly unset).
template <class D, class Tap>
__attribute__((noinline)) void columnRowShort(const uint8_t* rows, intptr_t rowBytes, int32_t h, int32_t s,
                                              const uint8_t* taps, float rec, D* dst, intptr_t m) {
  columnRow<D, Tap>(rows, rowBytes, h, s, taps, rec, dst, m);
}

// columnRow's values for integer destinations, H rows (3, 5, 7, 9) of which the first N1 = H - s start at
// slot s: the slots and the taps (splat) found once a row, the block body inlined with its products; the
// scalar body of columnRow below one block. Bounded (16-bit taps, every |value| below 2^30): truncated
// without the clamps, the narrowing saturating to the same integers.
template <class D, class Tap, int H, int N1, bool Bounded>
void columnRowK(const uint8_t* rows, intptr_t rowBytes, const uint8_t* taps, float rec, D* dst, intptr_t m) {
  constexpr bool kSeq = std::is_same_v<D, Wyq16u>;
  constexpr int s = H - N1;
  using VF = typename Regs<D>::VF;
  using P = simd::Pack<VF, kUnroll>;
  constexpr intptr_t B = kUnroll * Regs<D>::kN;
  if (m < B) return columnRowShort<D, Tap>(rows, rowBytes, H, s, taps, rec, dst, m);
  const uint8_t* rp[H];
  VF t[H];
  for (int32_t k = 0; k < H; ++k) {
    rp[k] = rows + static_cast<intptr_t>(k < N1 ? s + k : k - N1) * rowBytes;
    t[k] = simd::splat<VF>(static_cast<float>(ld<Tap>(taps + static_cast<intptr_t>(k) * sizeof(Tap))));
  }
  auto block = [&](intptr_t i) __attribute__((always_inline)) {
    auto p = [&](int32_t k) __attribute__((always_inline)) {
      P x;
      simd::loadPack(rp[k] + i * 4, x);
      for (int u = 0; u < kUnroll; ++u) x.v[u] = t[k] * x.v[u];
      return x;
    };
    const P sum = columnSumInt<P, kSeq, H, N1>(p);
    if constexpr (Bounded) simd::storeNarrowSat<D, !std::is_same_v<D, Wyq16s>>(dst + i, simd::truncToInt32(sum * rec));
    else storeColumnValues<D, Tap>(dst + i, sum, rec);
  };
  intptr_t i = 0;
  for (; i + B <= m; i += B) block(i);
  if (i < m) block(m - B);
}

// columnRowK for the row's split n1 = H - s (1 .. H).
template <class D, class Tap, int H, bool Bounded, int N1 = H>
void columnRowSplit(int32_t n1, const uint8_t* rows, intptr_t rowBytes, const uint8_t* taps, float rec, D* dst,
                    intptr_t m) {
  if constexpr (N1 >= 1) {
    if (n1 == N1) return columnRowK<D, Tap, H, N1, Bounded>(rows, rowBytes, taps, rec, dst, m);
    return columnRowSplit<D, Tap, H, Bounded, N1 - 1>(n1, rows, rowBytes, taps, rec, dst, m);
  }
}

template <class D, class Tap>
void columnRowInt(const uint8_t* rows, intptr_t rowBytes, int32_t h, int32_t s, const uint8_t* taps, float rec,
                  D* dst, intptr_t m, bool bounded) {
  auto go = [&](auto H, auto B) {
    columnRowSplit<D, Tap, decltype(H)::value, decltype(B)::value>(decltype(H)::value - s, rows, rowBytes, taps, rec,
                                                                    dst, m);
  };
  auto sized = [&](auto B) {
    switch (h) {
      case 3: return go(std::integral_constant<int, 3>{}, B);
      case 5: return go(std::integral_constant<int, 5>{}, B);
      case 7: return go(std::integral_constant<int, 7>{}, B);
      case 9: return go(std::integral_constant<int, 9>{}, B);
      default: return columnRow<D, Tap>(rows, rowBytes, h, s, taps, rec, dst, m);
    }
  };
  if constexpr (std::is_same_v<Tap, int16_t>)
    if (bounded) return sized(std::true_type{});
  sized(std::false_type{});
}

// The 8u filters in integers. With a divisor 2^s, row taps r with
// 255 sum |r_j| <= 32767 and column taps c with 255 sum |r_j| sum |c_k| < 2^24, every value of the
// single-precision route is exact: the row sums S (integers below 2^15 in magnitude) times 2^-s, the
// products with the column taps and every partial sum of the column (integer multiples of 2^-s below
// 2^24 of them), the constant rows (b S_r) / 2^s, and the last scaling. Its result is then
// trunc(T 2^-2s) saturated, T = sum_k c_k S_k, in any order. Here the row pipeline's exact integer sums
// at divisor 1 fill a ring of 16-bit rows, and the exact column pass forms T and truncates it, several
// output rows per call: every source row a chunk of rows needs is read before the chunk is stored.
// Sources and destinations that share bytes keep the one-row-at-a-time route (it reads each row in the
// order that route defines).
template <class D, int Ch>
bool exactRun(const Wyq8u* pSrc, intptr_t srcStep, D* pDst, intptr_t dstStep, int32_t W, int32_t H, uint32_t border,
              const Wyq8u* values, const SpecHead& head, uint8_t* pBuffer) {
  const int32_t w = head.kernelWidth, h = head.kernelHeight, divisor = head.divisor;
  if (divisor <= 0 || (divisor & (divisor - 1)) != 0 || w > 257 || h > 257) return false;
  Wyq16s r[257], c[257];
  int64_t rowSum = 0;
  for (int32_t j = 0; j < w; ++j) rowSum += r[j] = ld<Wyq16s>(bytes(head.rowTaps16s) + j * 2);
  for (int32_t k = 0; k < h; ++k) c[k] = ld<Wyq16s>(bytes(head.columnTaps16s) + k * 2);
  const int64_t rowBound = 255 * absSum(r, w);
  if (rowBound > 32767) return false;
  const int32_t bound = static_cast<int32_t>(rowBound);
  // T 2^-2s with |T| < 2^24: from 2s = 24 on every value truncates to 0, as at 24.
  const int32_t s2 = 2 * __builtin_ctz(static_cast<uint32_t>(divisor)), shift = s2 < 24 ? s2 : 24;
  if (!exactTruncFits(c, h, shift, bound)) return false;
  const int64_t m = static_cast<int64_t>(W) * Ch;
  const intptr_t dstElems = dstStep / static_cast<intptr_t>(sizeof(D));
  if (m > INT32_MAX || dstElems > INT32_MAX) return false;
  const int32_t ax = (w - 1) >> 1, ay = (h - 1) >> 1;
  {
    // The source bytes the filter may read (the in-memory border rows and pixels included) against the
    // destination's.
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(pSrc) - static_cast<uintptr_t>(ay) * srcStep - ax * Ch;
    const uintptr_t s1 = reinterpret_cast<uintptr_t>(pSrc) + static_cast<uintptr_t>(H - 1 + h - 1 - ay) * srcStep +
                         static_cast<uintptr_t>(W + w) * Ch;
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(pDst);
    const uintptr_t d1 = d0 + static_cast<uintptr_t>(H - 1) * dstStep + static_cast<uintptr_t>(m) * sizeof(D);
    if (d0 < s1 && s0 < d1) return false;
  }
  // The buffer from the first work row on, as the smallest size query of the word size counts it
  // (Filter::run's layout, 64 bytes at the end): the ring's rows of 2m bytes, then the row pipeline's work
  // row in the three-channel pipeline's largest size query (60 w + 144 bytes), which also holds the
  // 12 (w - 1) + 16 bytes that four channels read at most. Chunks of up to 8 output rows, fewer where the
  // ring would not fit.
  const int64_t L = static_cast<int64_t>(Ch) * (static_cast<int64_t>(W) + w - 1);
  const uintptr_t slots = reinterpret_cast<uintptr_t>(pBuffer) + static_cast<uintptr_t>(h) * sizeof(void*);
  uint8_t* ring = reinterpret_cast<uint8_t*>(Filter<Wyq8u, D, int16_t, Ch>::up4(slots));
  const int64_t avail = static_cast<int64_t>(h) * L * 4 + 8 * Ch * static_cast<int64_t>(w) + 64 - 3;
  const int64_t slot = 2 * m, work = 60 * static_cast<int64_t>(w) + 144;
  int32_t chunk = 8;
  while (chunk > 1 && (h + chunk - 1) * slot + work > avail) --chunk;
  if ((h + chunk - 1) * slot + work > avail) return false;
  const int32_t M = h + chunk - 1;
  uint8_t* scratch = ring + M * slot;
  auto slotOf = [&](int64_t q) { return reinterpret_cast<Wyq16s*>(ring + floorMod(q + ay, M) * slot); };

  const bool all = border == BorderAllInMem;
  const bool top = all || (border & BorderTopInMem), bottom = all || (border & BorderBottomInMem);
  const uint32_t kind = border & 15u;
  // Image row q (outside 0 .. H - 1 by the vertical rule) into its slot.
  auto fill = [&](int64_t q) {
    Wyq16s* d = slotOf(q);
    if (!imageRow(q, H, top, bottom, kind)) {
      for (int64_t x = 0; x < m; ++x) d[x] = static_cast<Wyq16s>(values[x % Ch] * rowSum);
      return;
    }
    const Wyq8u* row = at(bytes(pSrc), static_cast<intptr_t>(q * srcStep));
    Wyq16s* const one[1] = {d};
    if constexpr (Ch == 1)
      ownFilterRowBorderPipeline_8u16s_C1R(row, 0, one, W, 1, r, w, ax, border, values[0], 1, scratch);
    else if constexpr (Ch == 3)
      ownFilterRowBorderPipeline_8u16s_C3R(row, 0, one, W, 1, r, w, ax, border, values, 1, scratch);
    else
      ownFilterRowBorderPipeline_8u16s_C4R(row, 0, one, W, 1, r, w, ax, border, values, 1, scratch);
  };
  const Wyq16s* pp[257 + 8];
  int64_t next = -ay;  // the first image row not in the ring
  for (int32_t y = 0; y < H; y += chunk) {
    const int32_t n = H - y < chunk ? H - y : chunk;
    const int64_t first = static_cast<int64_t>(y) - ay, last = first + n + h - 2;
    for (; next <= last; ++next) fill(next);
    for (int32_t j = 0; j < n + h - 1; ++j) pp[j] = slotOf(first + j);
    D* dst = reinterpret_cast<D*>(bytes(pDst) + static_cast<intptr_t>(y) * dstStep);
    ownFilterColumnExactTrunc(pp, dst, static_cast<int32_t>(dstElems), static_cast<int32_t>(m), n, c, h, shift, bound);
  }
  return true;
}

}  // namespace separable
WYQ_NS_END

#endif
