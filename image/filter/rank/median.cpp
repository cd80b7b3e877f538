// The median filters with border: each output sample is the middle one of the mW x mH samples of its
// channel under the centred odd mask, over the source extended by the border (replicate or constant) on
// the sides that are not readable.
//
// Samples are selected on keys with one total order: integers as they are; 32f as bit patterns mapped so
// that -NaN < -Inf < ... < -0 < +0 < ... < +Inf < +NaN, which gives one result in every build and at
// every address. The masks up to 5x5 with three or five samples a side, and the 8u 7x7, run selection
// networks on whole registers of keys (rows shorter than a register on their transposed columns, or one
// key at a time up to 5x5); other 8u windows beyond 5x5 (and 7x7 regions too small for a register either
// way) slide a 256-counter histogram a channel along the row, the median followed from window to window;
// others gather the window (on the stack up to 5x5, in the buffer's kernel area beyond) and select.
#include "image/filter/rank/median_net.h"
#include "image/filter/rank/rank.h"
#include "image/filter/rank/select.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

inline bool general(int32_t mW, int32_t mH) {
  return !((mW == 1 && (mH == 3 || mH == 5)) || (mH == 1 && (mW == 3 || mW == 5)) ||
           (mW == mH && (mW == 3 || mW == 5)));
}

struct MedianCtx {
  int32_t mW, mH;
  uint8_t* scratch;  // room for mW x mH keys when the window is larger than 5x5
};

template <class T, int CH, bool Alpha>
void medianRows(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const void* ctxp,
                uint8_t*) {
  using KT = typename Key<T>::K;
  const MedianCtx& c = *static_cast<const MedianCtx*>(ctxp);
  const int32_t hW = c.mW / 2, hH = c.mH / 2, n = c.mW * c.mH;
  constexpr int NC = Alpha ? 3 : CH;
  const uint8_t* s0 = advance(rowAt(src, ss, -static_cast<intptr_t>(hH)),
                              -static_cast<intptr_t>(hW) * CH * static_cast<intptr_t>(sizeof(T)));
  if (medianByNetwork<T, CH, Alpha>(s0, ss, dst, ds, w, h, c.mW, c.mH)) return;
  auto sample = [&](intptr_t x, intptr_t y, int ch) {
    return reinterpret_cast<const T*>(rowAt(s0, ss, y))[x * CH + ch];
  };
  if (medianByColumns<T, CH, Alpha>(s0, ss, dst, ds, w, h, c.mW, c.mH)) return;
  if (!general(c.mW, c.mH)) {
    // Short rows and columns: the same networks on one key at a time, far cheaper than gathering the
    // window and selecting.
    // The key from the sample's bytes in memory (through a float register the compiler spills it).
    auto k = [&](intptr_t x, intptr_t y, int ch) -> KT {
      const T* p = reinterpret_cast<const T*>(rowAt(s0, ss, y)) + x * CH + ch;
      if constexpr (std::is_same_v<T, Wyq32f>) {
        int32_t b;
        memcpy(&b, p, 4);
        return b ^ ((b >> 31) & 0x7FFFFFFF);
      } else {
        return *p;
      }
    };
    for (intptr_t y = 0; y < h; ++y) {
      T* d = reinterpret_cast<T*>(rowAt(dst, ds, y));
      for (intptr_t x = 0; x < w; ++x)
        for (int ch = 0; ch < NC; ++ch) {
          KT m;
          if (c.mW == 1 && c.mH == 3) m = med3(k(x, y, ch), k(x, y + 1, ch), k(x, y + 2, ch));
          else if (c.mW == 3 && c.mH == 1) m = med3(k(x, y, ch), k(x + 1, y, ch), k(x + 2, y, ch));
          else if (c.mW == 1)
            m = med5(k(x, y, ch), k(x, y + 1, ch), k(x, y + 2, ch), k(x, y + 3, ch), k(x, y + 4, ch));
          else if (c.mH == 1)
            m = med5(k(x, y, ch), k(x + 1, y, ch), k(x + 2, y, ch), k(x + 3, y, ch), k(x + 4, y, ch));
          else if (c.mW == 3)
            m = median3x3(sort3(k(x, y, ch), k(x, y + 1, ch), k(x, y + 2, ch)),
                          sort3(k(x + 1, y, ch), k(x + 1, y + 1, ch), k(x + 1, y + 2, ch)),
                          sort3(k(x + 2, y, ch), k(x + 2, y + 1, ch), k(x + 2, y + 2, ch)));
          else {
            KT col[5][5];
            for (int i = 0; i < 5; ++i) {
              for (int j = 0; j < 5; ++j) col[i][j] = k(x + i, y + j, ch);
              sort5(col[i]);
            }
            m = median5x5(col);
          }
          d[x * CH + ch] = Key<T>::back(m);
        }
    }
    return;
  }
  if constexpr (sizeof(T) == 1) {
    if (n > 25) {
      // Sliding histogram, one per channel, the channels side by side (their updates are independent
      // chains): the window of x + 1 is that of x less column x, plus column x + mW. The median m of a
      // window is the least v whose count of samples at or below it passes n / 2; below[ch] counts the
      // samples under m, kept as samples leave and enter, so m moves from the last window's median by as
      // many levels as the windows' medians differ (neighbouring windows share all columns but two)
      // instead of being searched for from 0.
      uint32_t hist[NC][256], below[NC], m[NC];
      const uint32_t half = static_cast<uint32_t>(n / 2);
      auto settle = [&](int ch) {
        uint32_t* hc = hist[ch];
        uint32_t v = m[ch], lt = below[ch];
        while (lt > half) lt -= hc[--v];
        while (lt + hc[v] <= half) lt += hc[v++];
        m[ch] = v;
        below[ch] = lt;
      };
      // A row's first window starts from the last row's first median (the windows share all rows but
      // two), its count below formed afresh.
      uint32_t first[NC];
      for (int ch = 0; ch < NC; ++ch) first[ch] = 128;
      for (intptr_t y = 0; y < h; ++y) {
        T* d = reinterpret_cast<T*>(rowAt(dst, ds, y));
        memset(hist, 0, sizeof hist);
        for (int ch = 0; ch < NC; ++ch) {
          for (intptr_t j = 0; j < c.mH; ++j)
            for (intptr_t i = 0; i < c.mW; ++i) ++hist[ch][sample(i, y + j, ch)];
          uint32_t lt = 0;
          for (uint32_t v = 0; v < first[ch]; ++v) lt += hist[ch][v];
          m[ch] = first[ch];
          below[ch] = lt;
          settle(ch);
          first[ch] = m[ch];
          d[ch] = static_cast<T>(m[ch]);
        }
        for (intptr_t x = 1; x < w; ++x)
          for (int ch = 0; ch < NC; ++ch) {
            uint32_t* hc = hist[ch];
            const uint32_t mc = m[ch];
            uint32_t lt = below[ch];
            const T* p = reinterpret_cast<const T*>(rowAt(s0, ss, y)) + (x - 1) * CH + ch;
            const intptr_t far = static_cast<intptr_t>(c.mW) * CH;
            for (intptr_t j = 0; j < c.mH; ++j, p = reinterpret_cast<const T*>(advance(p, ss))) {
              const T out = p[0], in = p[far];
              --hc[out];
              ++hc[in];
              lt += static_cast<uint32_t>(in < mc) - static_cast<uint32_t>(out < mc);
            }
            below[ch] = lt;
            settle(ch);
            d[x * CH + ch] = static_cast<T>(m[ch]);
          }
      }
      return;
    }
  }
  KT local[25];
  KT* a = n <= 25 ? local : reinterpret_cast<KT*>(c.scratch);
  for (intptr_t y = 0; y < h; ++y) {
    T* d = reinterpret_cast<T*>(rowAt(dst, ds, y));
    for (intptr_t x = 0; x < w; ++x)
      for (int ch = 0; ch < NC; ++ch) {
        int32_t m = 0;
        for (intptr_t j = 0; j < c.mH; ++j)
          for (intptr_t i = 0; i < c.mW; ++i) a[m++] = Key<T>::of(sample(x + i, y + j, ch));
        d[x * CH + ch] = Key<T>::back(selectKth(a, n, n / 2));
      }
  }
}

// The kernel area of one channel's general window: 4 x mW x mH bytes for 8u and 32f, 8 x mW x mH for
// the 16-bit types.
template <class T>
uint64_t kernelBytes(int32_t mW, int32_t mH) {
  return general(mW, mH) ? r32((sizeof(T) == 2 ? 8 : 4) * static_cast<uint64_t>(mW) * static_cast<uint64_t>(mH))
                         : 0;
}

template <class T, int CH>
StatusCode check(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, Size2D mask,
                 uint32_t border, const void* pValue, const uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (CH == 1 && sizeof(T) > 1 && (srcStep % static_cast<int32_t>(sizeof(T)) != 0 ||
                                   dstStep % static_cast<int32_t>(sizeof(T)) != 0))
    return ErrStepAlign;
  if (mask.width < 1 || mask.height < 1 || !(mask.width & 1) || !(mask.height & 1)) return ErrMaskSize;
  if (!borderOk(border, false)) return ErrBorder;
  if (CH > 1 && (border & 0xF) == BorderConst && !pValue) return ErrNullPointer;
  return StatusOk;
}

// The side bits with those a one-dimensional mask completes; the word the border driver gets.
inline int32_t sideWord(uint32_t border, Size2D mask) {
  uint32_t f = border & 0xF0;
  if (mask.width == 1) f |= 0xC0;
  if (mask.height == 1) f |= 0x30;
  return static_cast<int32_t>(f == 0xF0 ? 0xF0 : f | (border & 0xF));
}

template <class T>
StatusCode medianC1(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, Size2D mask,
                    uint32_t border, T value, uint8_t* pBuffer) {
  const StatusCode st = check<T, 1>(pSrc, srcStep, pDst, dstStep, roi, mask, border, &value, pBuffer);
  if (st != StatusOk) return st;
  if (mask.width == 1 && mask.height == 1) {
    copyRegion<T, 1, false>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height);
    return StatusOk;
  }
  const int32_t word = sideWord(border, mask);
  const Window g(mask.width, mask.height);
  const uint64_t K = kernelBytes<T>(mask.width, mask.height);
  const MedianCtx ctx{mask.width, mask.height, pBuffer};
  const CopyKind copy{static_cast<int>(sizeof(T)), 1};
  const bool strips = mask.width < roi.width && mask.height < roi.height;
  const uint8_t* src = reinterpret_cast<const uint8_t*>(pSrc);
  uint8_t* dst = reinterpret_cast<uint8_t*>(pDst);
  // A grown copy is read alone, so in place needs nothing more; otherwise an in-place call filters bands
  // of at most mH rows through two blocks, a band reaching the destination once the band below it is
  // filtered. A band reads mH / 2 rows of each neighbour, so every band holds more than that: a short
  // last band shares its rows with the one before (two bands of (mH + r) / 2 rows, rounded up and down).
  if (src != dst || (!strips && word != 0xF0)) {
    filterWithStrips(src, srcStep, dst, dstStep, roi.width, roi.height, g, word, &value, copy, pBuffer + K,
                     &medianRows<T, 1, false>, &ctx, nullptr);
    return StatusOk;
  }
  const intptr_t B = static_cast<intptr_t>(r32(static_cast<uint64_t>(roi.width) * sizeof(T)));
  uint8_t* block[2] = {pBuffer + K, pBuffer + K + B * mask.height};
  uint8_t* stripArea = pBuffer + K + 2 * B * mask.height;
  const size_t rowBytes = sizeof(T) * static_cast<size_t>(roi.width);
  auto flush = [&](int32_t k, int32_t y0, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r) memcpy(rowAt(dst, dstStep, y0 + r), block[k & 1] + B * r, rowBytes);
  };
  const int32_t mH = mask.height, full = roi.height / mH, rest = roi.height % mH;
  const int32_t bands = full + (rest ? 1 : 0);
  int32_t y0 = 0, prevY = 0, prevH = 0;
  for (int32_t k = 0; k < bands; ++k) {
    int32_t hb = mH;
    if (rest && bands > 1 && k >= bands - 2) hb = k == bands - 2 ? (mH + rest + 1) / 2 : (mH + rest) / 2;
    if (bands == 1) hb = roi.height;
    int32_t f = word == 0xF0 ? 0xF0 : word & 0xF0;
    if (k > 0) f |= 0x10;
    if (k + 1 < bands) f |= 0x20;
    const int32_t bw = f == 0xF0 ? 0xF0 : f | (word & 0xF);
    filterWithStrips(rowAt(src, srcStep, y0), srcStep, block[k & 1], B, roi.width, hb, g, bw, &value, copy,
                     stripArea, &medianRows<T, 1, false>, &ctx, nullptr);
    if (k > 0) flush(k - 1, prevY, prevH);
    prevY = y0;
    prevH = hb;
    y0 += hb;
  }
  flush(bands - 1, prevY, prevH);
  return StatusOk;
}

template <class T, int CH, bool Alpha>
StatusCode medianCn(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, Size2D mask,
                    uint32_t border, const T* pValue, uint8_t* pBuffer) {
  const StatusCode st = check<T, CH>(pSrc, srcStep, pDst, dstStep, roi, mask, border, pValue, pBuffer);
  if (st != StatusOk) return st;
  if (mask.width == 1 && mask.height == 1) {
    copyRegion<T, CH, Alpha>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height);
    return StatusOk;
  }
  T value[4] = {};
  if ((border & 0xF) == BorderConst)
    for (int k = 0; k < (Alpha ? 3 : CH); ++k) value[k] = pValue[k];
  const uint64_t W = static_cast<uint64_t>(roi.width), H = static_cast<uint64_t>(roi.height);
  const uint64_t mW = static_cast<uint64_t>(mask.width), mH = static_cast<uint64_t>(mask.height);
  const uint64_t Wg = W + mW - 1, Hg = H + mH - 1;
  uint64_t X = Wg * Hg;
  if (mW < W && mH < H) {
    const uint64_t a = Wg * (mH - 1 + mH / 2), b = (mW - 1 + mW / 2) * Hg;
    X = a > b ? a : b;
  }
  // The strips from the buffer start; the 16-bit windows beyond 5x5 gather after them (8u slides a
  // histogram on the stack).
  const MedianCtx ctx{mask.width, mask.height, pBuffer + r32(X * sizeof(T) * CH)};
  filterWithStrips(reinterpret_cast<const uint8_t*>(pSrc), srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep,
                   roi.width, roi.height, Window(mask.width, mask.height), sideWord(border, mask), value,
                   CopyKind{static_cast<int>(sizeof(T)), CH}, pBuffer, &medianRows<T, CH, Alpha>, &ctx, nullptr);
  return StatusOk;
}

StatusCode medianSize(Size2D roi, Size2D mask, int32_t type, int32_t ch, int32_t* pSize) {
  if (!pSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask.width < 1 || mask.height < 1 || !(mask.width & 1) || !(mask.height & 1)) return ErrMaskSize;
  if (ch != 1 && ch != 3 && ch != 4) return ErrChannels;
  const bool t16 = type == Elem16u || type == Elem16s;
  if (!(type == Elem8u || t16 || (ch == 1 && type == Elem32f))) return ErrDataType;
  const uint64_t esz = type == Elem8u ? 1 : type == Elem32f ? 4 : 2;
  const uint64_t W = static_cast<uint64_t>(roi.width), H = static_cast<uint64_t>(roi.height);
  const uint64_t mW = static_cast<uint64_t>(mask.width), mH = static_cast<uint64_t>(mask.height);
  const uint64_t hW = mW / 2, hH = mH / 2, Wg = W + mW - 1, Hg = H + mH - 1;
  const bool gen = general(mask.width, mask.height);
  if (ch == 1) {
    const uint64_t K = gen ? r32((t16 ? 8 : 4) * mW * mH) : 0;
    uint64_t size;
    if (W > mW && H > mH) {
      const uint64_t a = Wg * (mH + hH), b = (mW + hW) * Hg;
      size = K + 2 * r32(W * esz) * mH + 2 * r32(W * hH * esz) + 2 * r32(H * hW * esz) + r32((a > b ? a : b) * esz);
    } else {
      // An in-place call with every side readable filters through the two blocks of mH rows.
      const uint64_t grown = r32(Wg * Hg * esz), blocks = 2 * r32(W * esz) * mH;
      size = K + (grown > blocks ? grown : blocks);
    }
    return reportSize(size, pSize);
  }
  const uint64_t c = static_cast<uint64_t>(ch);
  uint64_t X = Wg * Hg;
  if (mW < W && mH < H) {
    const uint64_t a = Wg * (mH + hH - 1), b = (mW + hW - 1) * Hg;
    X = a > b ? a : b;
  }
  return reportSize(r32(esz * c * X) + (t16 && gen ? 8 * mW * mH : 0), pSize);
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_MEDIAN_C1(T)                                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiFilterMedianBorder_##T##_C1R)(                                                \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, Size2D maskSize,       \
      BorderWord border, Wyq##T borderValue, Wyq8u* pBuffer) {                                                   \
    return ::wyq::WYQ_CODE::image::filter::rank::medianC1<Wyq##T>(pSrc, srcStep, pDst, dstStep, roiSize,         \
                                                                  maskSize, static_cast<uint32_t>(border),       \
                                                                  borderValue, pBuffer);                         \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiFilterMedianBorder_##T##_C1R);
#define WYQ_MEDIAN_CN(T, L, CH, ALPHA)                                                                           \
  extern "C" StatusCode WYQ_FN(wyqiFilterMedianBorder_##T##_##L##R)(                                             \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, Size2D maskSize,       \
      BorderWord border, const Wyq##T* pBorderValue, Wyq8u* pBuffer) {                                           \
    return ::wyq::WYQ_CODE::image::filter::rank::medianCn<Wyq##T, CH, ALPHA>(                                    \
        pSrc, srcStep, pDst, dstStep, roiSize, maskSize, static_cast<uint32_t>(border), pBorderValue, pBuffer);  \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiFilterMedianBorder_##T##_##L##R);
#define WYQ_MEDIAN_LAYOUTS(T) WYQ_MEDIAN_CN(T, C3, 3, false) WYQ_MEDIAN_CN(T, C4, 4, false) WYQ_MEDIAN_CN(T, AC4, 4, true)

WYQ_MEDIAN_C1(8u)
WYQ_MEDIAN_C1(16s)
WYQ_MEDIAN_C1(16u)
WYQ_MEDIAN_C1(32f)
WYQ_MEDIAN_LAYOUTS(8u)
WYQ_MEDIAN_LAYOUTS(16s)
WYQ_MEDIAN_LAYOUTS(16u)

extern "C" StatusCode WYQ_FN(wyqiFilterMedianBorderGetBufferSize)(Size2D roiSize, Size2D maskSize,
                                                                  ElemType dataType, int32_t numChannels,
                                                                  int32_t* pBufferSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::medianSize(roiSize, maskSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMedianBorderGetBufferSize);
