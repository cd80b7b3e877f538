// The minimum and maximum filters with border: a separable pass (each source row folded over the mask
// width into a ring of mH row results, each output row folded over its mH ring rows), over the region's
// extended rows when the region is wider and higher than the mask and its rows are short, else run by the
// border driver on the strips and inner region or the grown region.
//
// The fold keeps the accumulator a only while it beats the next sample e: maximum a > e ? a : e, minimum
// a < e ? a : e. For integers that is the plain extremum; for 32f a NaN sample replaces the accumulator, a
// NaN accumulator gives way to the next sample and of equal values (+0 and -0 too) the later wins. Each
// output pixel folds its window's rows left to right, then those row results top to bottom from the
// window's first row, whichever ring slot it sits in: one input, one result, in every piece and build.
#include "image/filter/rank/minmax_fold.h"
#include "image/filter/rank/rank.h"
#include "image/filter/strips.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

struct MinMaxCtx {
  int32_t mW, mH, L, T;
};

// A source row as the pass folds it: piece k gives the row results [at[k], at[k + 1]) (whole pixels, each
// piece at least one register long) from its samples q[k], q[k][0] the first sample of result at[k]'s
// window. One piece is the row read in place or built whole; three let a row whose edge columns are made
// by the border rule be read in place between two short built pieces.
template <class T>
struct RowPieces {
  const T* q[3];
  intptr_t at[4];
  int count;
};

// The separable pass over w x h output pixels; work is the 32-byte aligned ring of mH rows of
// R32(w x CH x sizeof(T)) bytes. rowOf(j) gives source row j - T (j = 0 .. h + mH - 2) from its window's
// first column, w + mW - 1 pixels, as RowPieces; a row it gives stays valid until the next call. Output
// row y folds the ring rows of source rows y .. y + mH - 1 from the slot of row y on, so its result does
// not depend on where the pass started. Small (one-channel rows under a 3 x 3 or 5 x 5 mask) takes the
// unrolled kernels of minmax_small.cpp, which fold the same samples in the same order; it is a template
// parameter so that the other masks' passes stay as they are.
template <class T, int CH, bool Alpha, bool IsMax, bool Small, class Rows>
void foldPass(Rows&& rowOf, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const MinMaxCtx& c, uint8_t* work) {
  const intptr_t n = static_cast<intptr_t>(w) * CH;
  const intptr_t stride = static_cast<intptr_t>(r32(static_cast<uint64_t>(n) * sizeof(T)) / sizeof(T));
  T* ring = reinterpret_cast<T*>(work);
  // 32f windows fold in the definition's order unless their ring rows hold no NaN: then they take the
  // integer forms (two output rows a column pass), which regroup the fold (minmax_fold.h). lastMixed is
  // the last ring row with a NaN: the window of output rows y, y + 1 may regroup when it lies above y.
  // Row folds regroup a 32f row's samples where they find no NaN among them (RowOrder::Look).
  constexpr RowOrder order = std::is_integral_v<T> ? RowOrder::Regroup : RowOrder::Look;
  intptr_t lastMixed = -1;
  auto rowStep = [&](intptr_t j) {
    const RowPieces<T> r = rowOf(j);
    T* out = ring + (j % c.mH) * stride;
    bool clean = true;
    for (int k = 0; k < r.count; ++k) {
      const intptr_t len = r.at[k + 1] - r.at[k];
      if constexpr (Small) {
        if (len >= simd::Lanes<FoldVec<T>>::kN) {
          clean &= rowFoldSmall<T, IsMax>(r.q[k], out + r.at[k], len, c.mW);
          continue;
        }
      }
      clean &= rowFold<T, CH, IsMax>(r.q[k], out + r.at[k], len, c.mW, order);
    }
    if (!clean) lastMixed = j;
  };
  for (intptr_t j = 0; j + 1 < c.mH; ++j) rowStep(j);
  intptr_t y = 0;
  // Rows in pairs: rows y + 1 .. y + mH - 1 serve both outputs. The row after the window goes to a stack
  // block, column block by column block, and then into the slot of row y, which the pair was the last to
  // need. Blocks hold at least one register (the last two share out what is left).
  constexpr intptr_t N = simd::Lanes<FoldVec<T>>::kN, C = 512;
  // Masks of 8 rows and more: blocks of mH output rows, each from the suffix folds of its own mH ring rows
  // and the prefix folds of the mH - 1 rows below (written into the ring's slots as the block's own rows
  // are done with), about three extrema an element where the pairs take (mH + 1) / 2. Every grouping of
  // integer extrema gives the same values, and every grouping in order of 32f samples without a NaN: a
  // 32f block starts only where the ring rows hold none, and at the first row below with a NaN (row
  // y + mH - 1 + t) its outputs y + t and on go to the pairs, whose window of row y + t the ring then
  // holds. AC4 rows keep the pairs (their fourth channel is never written).
  if constexpr ((std::is_integral_v<T> || std::is_same_v<T, float>) && !Alpha) {
    constexpr bool kNaNs = !std::is_integral_v<T>;
    if (c.mH >= 8 && n >= N)
      while (y + c.mH <= h && !(kNaNs && lastMixed >= y)) {
        const int32_t first = static_cast<int32_t>(y % c.mH);
        rowStep(y + c.mH - 1);
        if (kNaNs && lastMixed >= y) break;  // the pairs fold this row again into the same slot
        tallSuffixes<T, IsMax>(ring, stride, first, c.mH, rowAt(dst, ds, y), ds, n);
        int32_t t = 1;
        for (; t < c.mH; ++t) {
          rowStep(y + c.mH - 1 + t);
          if (kNaNs && lastMixed >= y) break;
        }
        tallPrefixes<T, IsMax>(ring, stride, first, c.mH, t, rowAt(dst, ds, y), ds, n);
        y += t;
      }
  }
  if (c.mH >= 2 && n >= N) {
    T next[C];
    while (y + 1 < h) {
      rowStep(y + c.mH - 1);
      const RowPieces<T> s = rowOf(y + c.mH);
      if (lastMixed >= y) {
        // Only 32f windows come here: row y in the definition's order; its successor reads row y + mH
        // again.
        colFold<T, Alpha, IsMax>(ring, stride, static_cast<int32_t>(y % c.mH), c.mH,
                                 reinterpret_cast<T*>(rowAt(dst, ds, y)), n);
        ++y;
        continue;
      }
      const int32_t first = static_cast<int32_t>(y % c.mH);
      T* d0 = reinterpret_cast<T*>(rowAt(dst, ds, y));
      T* d1 = reinterpret_cast<T*>(rowAt(dst, ds, y + 1));
      // Only d0 regroups a window (rows y .. y + mH - 1, free of NaNs); d1 folds its rows in order whatever
      // row y + mH holds. Narrow masks fold that row in registers, wide ones through the block (rowFold,
      // by doubling where it fits); either looks at its results as they are stored.
      bool clean = true;
      for (int k = 0; k < s.count; ++k) {
        const intptr_t a = s.at[k], b = s.at[k + 1];
        if constexpr (Small) {
          clean &= colFoldPairRowSmall<T, IsMax>(ring + a, stride, first, s.q[k], c.mW, d0 + a, d1 + a, b - a);
          continue;
        }
        if (c.mW < 8) {
          clean &= colFoldPairRow<T, CH, Alpha, IsMax>(ring + a, stride, first, c.mH, s.q[k], c.mW, d0 + a, d1 + a,
                                                       b - a);
          continue;
        }
        for (intptr_t i0 = a; i0 < b;) {
          const intptr_t rem = b - i0, len = rem <= C ? rem : rem - C < N ? rem - N : C;
          clean &= rowFold<T, CH, IsMax>(s.q[k] + (i0 - a), next, len, c.mW, order);
          colFoldPair<T, Alpha, IsMax>(ring + i0, stride, first, c.mH, next, d0 + i0, d1 + i0, len);
          memcpy(ring + first * stride + i0, next, sizeof(T) * static_cast<size_t>(len));
          i0 += len;
        }
      }
      if (!clean) lastMixed = y + c.mH;
      y += 2;
    }
  }
  for (; y < h; ++y) {
    rowStep(y + c.mH - 1);
    colFold<T, Alpha, IsMax>(ring, stride, static_cast<int32_t>(y % c.mH), c.mH,
                             reinterpret_cast<T*>(rowAt(dst, ds, y)), n);
  }
}

// The row driver of a piece whose windows are all readable.
template <class T, int CH, bool Alpha, bool IsMax, bool Small>
void pass(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void* ctxp,
          uint8_t* work) {
  const MinMaxCtx& c = *static_cast<const MinMaxCtx*>(ctxp);
  const uint8_t* s0 = advance(rowAt(src, ss, -static_cast<intptr_t>(c.T)),
                              -static_cast<intptr_t>(c.L) * CH * static_cast<intptr_t>(sizeof(T)));
  const intptr_t n = static_cast<intptr_t>(w) * CH;
  foldPass<T, CH, Alpha, IsMax, Small>(
      [&](intptr_t j) { return RowPieces<T>{{reinterpret_cast<const T*>(rowAt(s0, ss, j))}, {0, n}, 1}; }, dst, ds,
      w, h, c, work);
}

// The whole region in one pass over its extended rows (strips.h), for regions wider and higher than the
// mask: each row the pass folds is the source row the border rule picks, with its columns outside the
// known block made by the rule, the same pixels the strips hold. A row that needs no made column is read
// in place. The others are read in place between two pieces built in `line`, the results of the first pA
// and the last pC pixels (at least a register each, and every result whose window holds a made column),
// or where the row is too short for that built whole (w + mW - 1 pixels). Side strips of a few columns
// then cost no ring passes of their own, which at small regions is most of the work.
template <class T, int CH, bool Alpha, bool IsMax, bool Small>
void extendedPass(const T* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, uint32_t border,
                  const T* value, const MinMaxCtx& c, T* line, uint8_t* work) {
  const strips::Geometry g = strips::geometry(w, h, c.mW, c.mH, border);
  // Made columns: nl on the left (line columns 0 .. nl - 1), nr on the right; the known ones between.
  // The mask is narrower than the region, so a mirror reflects once: line column i < nl takes known column
  // 2 left - (i - ax), column i >= extW - nr takes 2 (right - 1) - (i - ax).
  const intptr_t nl = g.left + g.ax, nr = g.extW - (g.right + g.ax);
  // Extended pixels [from, to) of the row made from source row s into out (out[0] the first channel of
  // pixel from).
  auto made = [&](const T* s, intptr_t from, intptr_t to, intptr_t edge, T* o) {
    for (intptr_t i = from; i < to; ++i, o += CH) {
      const T* p = g.kind == BorderConst  ? value
                   : g.kind == BorderRepl ? s + edge * CH
                                          : s + (2 * edge - (i - g.ax)) * CH;
      for (int k = 0; k < CH; ++k) o[k] = p[k];
    }
  };
  auto build = [&](const T* s, intptr_t from, intptr_t to, T* out) {
    const intptr_t a = from > nl ? from : nl, b = to < g.extW - nr ? to : g.extW - nr;
    if (from < a) made(s, from, a, g.left, out);
    if (a < b) memcpy(out + (a - from) * CH, s + (g.left + a - nl) * CH, sizeof(T) * static_cast<size_t>((b - a) * CH));
    if (b < to) made(s, b > from ? b : from, to, g.right - 1, out + ((b > from ? b : from) - from) * CH);
  };
  const intptr_t n = static_cast<intptr_t>(w) * CH, N = simd::Lanes<FoldVec<T>>::kN;
  const intptr_t reg = (N + CH - 1) / CH, pA = nl > reg ? nl : reg, pC = nr > reg ? nr : reg;
  // Rows under kSplitRowBytes are copied whole: there the built pieces and three fold calls a row cost
  // more than the copy saves.
  constexpr intptr_t kSplitRowBytes = 1024;
  const bool split = pA + pC + (c.mW - 1) + reg <= w && n * static_cast<intptr_t>(sizeof(T)) >= kSplitRowBytes;
  auto rowOf = [&](intptr_t j) -> RowPieces<T> {
    const intptr_t r = strips::mapLine(j - g.ay, g.top, g.bottom, g.kind);
    if (r == strips::kConstLine) {
      for (intptr_t i = 0; i < g.extW * CH; ++i) line[i] = value[i % CH];
      return {{line}, {0, n}, 1};
    }
    const T* s = rowAt(src, ss, r);
    if (nl == 0 && nr == 0) return {{s - g.ax * CH}, {0, n}, 1};
    if (!split) {
      memcpy(line + nl * CH, s + g.left * CH, sizeof(T) * static_cast<size_t>((g.right - g.left) * CH));
      build(s, 0, nl, line);
      build(s, g.extW - nr, g.extW, line + (g.extW - nr) * CH);
      return {{line}, {0, n}, 1};
    }
    T* right = line + (pA + c.mW - 1) * CH;
    build(s, 0, pA + c.mW - 1, line);
    build(s, w - pC, g.extW, right);
    return {{line, s + (g.left + pA - nl) * CH, right}, {0, pA * CH, n - pC * CH, n}, 3};
  };
  foldPass<T, CH, Alpha, IsMax, Small>(rowOf, dst, ds, w, h, c, work);
}

template <class T, int CH, bool Alpha, bool IsMax>
StatusCode filterMinMax(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, Size2D mask,
                        uint32_t border, const T* pValue, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask.width < 1 || mask.height < 1) return ErrMaskSize;
  if (!borderOk(border, true)) return ErrBorder;
  const bool constant = (border & 0xF) == BorderConst;
  if (CH > 1 && constant && !pValue) return ErrNullPointer;
  if (mask.width == 1 && mask.height == 1) {
    copyRegion<T, CH, Alpha>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height);
    return StatusOk;
  }
  // The constant pixel; AC4 passes three values and a fourth of 0 (it reaches the buffer, never the
  // destination).
  T value[4] = {};
  if (constant) for (int k = 0; k < (Alpha ? 3 : CH); ++k) value[k] = pValue[k];
  const Window g(mask.width, mask.height);
  const MinMaxCtx ctx{mask.width, mask.height, g.ax, g.ay};
  const uint64_t P = sizeof(T) * CH;
  uint8_t* ring = stripArea(pBuffer);
  uint8_t* strips = ring + static_cast<uint64_t>(mask.height) * r32(static_cast<uint64_t>(roi.width) * P) +
                    r32(static_cast<uint64_t>(mask.width) * P) + (sizeof(T) == 4 ? 64 : 0);
  // A region wider and higher than the mask runs as one pass over extended rows when the strip area holds
  // one such row (it holds the bottom strip's mH - 1 + B rows, or the right strip's columns, whichever is
  // larger; a mask one row high can leave less) and a row is short enough that copying it costs less than
  // the side strips' passes save (at 7680-byte rows of 32f the copies took a quarter of a 3x3 call).
  constexpr uint64_t kExtendedRowBytes = 4096;
  const bool extended =
      mask.width < roi.width && mask.height < roi.height && border != 0xF0 &&
      static_cast<uint64_t>(roi.width) * P <= kExtendedRowBytes &&
      borderArea(mask.width, mask.height, roi.width, roi.height) >= static_cast<uint64_t>(roi.width) + mask.width - 1;
  auto run = [&](auto small) {
    constexpr bool S = decltype(small)::value;
    if (extended) {
      extendedPass<T, CH, Alpha, IsMax, S>(pSrc, srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep, roi.width,
                                           roi.height, border, value, ctx, reinterpret_cast<T*>(strips), ring);
      return;
    }
    filterWithStrips(reinterpret_cast<const uint8_t*>(pSrc), srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep,
                     roi.width, roi.height, g, static_cast<int32_t>(border), value,
                     CopyKind{static_cast<int>(sizeof(T)), CH}, strips, &pass<T, CH, Alpha, IsMax, S>, &ctx, ring);
  };
  if constexpr (CH == 1) {
    if (mask.width == mask.height && (mask.width == 3 || mask.width == 5)) {
      run(std::true_type{});
      return StatusOk;
    }
  }
  run(std::false_type{});
  return StatusOk;
}

// The query: R32(S x P) + R32(mW x P) + mH x R32(W x P) + 32 (+64 for 32f) in 64 bits. S is the largest
// strip: the bottom strip (mH - 1 + B rows) or a right strip (mW - 1 + R columns) over the grown size; a
// mirrored extent of 2 copies one row (column) more, so that the strip holds the edge row before its
// mirror.
StatusCode minMaxSize(Size2D roi, Size2D mask, int32_t type, int32_t ch, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask.width < 1 || mask.height < 1) return ErrMaskSize;
  if (ch != 1 && ch != 3 && ch != 4) return ErrChannels;
  if (type != Elem8u && type != Elem16u && type != Elem16s && type != Elem32f) return ErrDataType;
  const uint64_t esz = type == Elem8u ? 1 : type == Elem32f ? 4 : 2, P = esz * static_cast<uint64_t>(ch);
  const uint64_t W = static_cast<uint64_t>(roi.width), H = static_cast<uint64_t>(roi.height);
  const uint64_t mW = static_cast<uint64_t>(mask.width), mH = static_cast<uint64_t>(mask.height);
  const uint64_t Wg = W + mW - 1, Hg = H + mH - 1;
  uint64_t S;
  if (mW < W && mH < H) {
    const uint64_t B = mH == 2 ? 2 : mH - 1 - (mH - 1) / 2, R = mW == 2 ? 2 : mW - 1 - (mW - 1) / 2;
    const uint64_t a = B > 0 ? Wg * (mH - 1 + B) : 0, b = R > 0 ? (mW - 1 + R) * Hg : 0;
    S = a > b ? a : b;
  } else {
    S = Wg * Hg;
  }
  return reportSize(r32(S * P) + r32(mW * P) + mH * r32(W * P) + 32 + (type == Elem32f ? 64 : 0), pSize);
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_MINMAX_ENTRY(OP, ISMAX, T, L, CH, ALPHA)                                                            \
  extern "C" StatusCode WYQ_FN(wyqiFilter##OP##Border_##T##_##L##R)(                                            \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, Size2D maskSize,      \
      BorderWord border, WYQ_MINMAX_VALUE_##L(T), Wyq8u* pBuffer) {                                             \
    return ::wyq::WYQ_CODE::image::filter::rank::filterMinMax<Wyq##T, CH, ALPHA, ISMAX>(                        \
        pSrc, srcStep, pDst, dstStep, roiSize, maskSize, static_cast<uint32_t>(border),                         \
        WYQ_MINMAX_PTR_##L, pBuffer);                                                                           \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiFilter##OP##Border_##T##_##L##R);
#define WYQ_MINMAX_VALUE_C1(T) Wyq##T borderValue
#define WYQ_MINMAX_VALUE_C3(T) const Wyq##T* pBorderValue
#define WYQ_MINMAX_VALUE_C4(T) const Wyq##T* pBorderValue
#define WYQ_MINMAX_VALUE_AC4(T) const Wyq##T* pBorderValue
#define WYQ_MINMAX_PTR_C1 &borderValue
#define WYQ_MINMAX_PTR_C3 pBorderValue
#define WYQ_MINMAX_PTR_C4 pBorderValue
#define WYQ_MINMAX_PTR_AC4 pBorderValue
#define WYQ_MINMAX_LAYOUTS(OP, ISMAX, T) \
  WYQ_MINMAX_ENTRY(OP, ISMAX, T, C1, 1, false) WYQ_MINMAX_ENTRY(OP, ISMAX, T, C3, 3, false) \
  WYQ_MINMAX_ENTRY(OP, ISMAX, T, C4, 4, false) WYQ_MINMAX_ENTRY(OP, ISMAX, T, AC4, 4, true)
#define WYQ_MINMAX_TYPES(OP, ISMAX) \
  WYQ_MINMAX_LAYOUTS(OP, ISMAX, 8u) WYQ_MINMAX_LAYOUTS(OP, ISMAX, 16s) \
  WYQ_MINMAX_LAYOUTS(OP, ISMAX, 16u) WYQ_MINMAX_LAYOUTS(OP, ISMAX, 32f)
WYQ_MINMAX_TYPES(Max, true)
WYQ_MINMAX_TYPES(Min, false)

extern "C" StatusCode WYQ_FN(wyqiFilterMaxBorderGetBufferSize)(Size2D roiSize, Size2D maskSize, ElemType dataType,
                                                               int32_t numChannels, int32_t* pBufferSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::minMaxSize(roiSize, maskSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMaxBorderGetBufferSize);
// The minimum's query is the maximum's.
extern "C" StatusCode WYQ_FN(wyqiFilterMinBorderGetBufferSize)(Size2D roiSize, Size2D maskSize, ElemType dataType,
                                                               int32_t numChannels, int32_t* pBufferSize) {
  return WYQ_FN(wyqiFilterMaxBorderGetBufferSize)(roiSize, maskSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMinBorderGetBufferSize);
