// Row and column window sums without border: dst(x, y, c) = the sum of maskSize source pixels along the
// row (columns x - anchor ... x - anchor + maskSize - 1) or the column, read from memory. The sums are exact
// integers (32 bits where maskSize x the largest magnitude fits, 64 beyond), converted once to single
// precision in the caller's rounding mode.
#include "image/filter/box/box.h"
#include "simd/running_sum.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace windowsum {
namespace {

template <class T, int CH, class A>
void rowSums(const T* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, int32_t w, int32_t h, int32_t m,
             int32_t anchor) {
  for (int32_t y = 0; y < h; ++y) {
    const T* s = rowAt(pSrc, srcStep, y) - static_cast<intptr_t>(anchor) * CH;
    float* d = rowAt(pDst, dstStep, y);
    A S[CH];
    for (int k = 0; k < CH; ++k) {
      A v = 0;
      for (int32_t i = 0; i < m; ++i) v += static_cast<A>(s[i * CH + k]);
      S[k] = v;
    }
    for (int32_t x = 0;; ++x) {
      for (int k = 0; k < CH; ++k) d[x * CH + k] = static_cast<float>(S[k]);
      if (x + 1 == w) break;
      for (int k = 0; k < CH; ++k)
        S[k] += static_cast<A>(static_cast<A>(s[(x + m) * CH + k]) - static_cast<A>(s[x * CH + k]));
    }
  }
}

// Rows with 32-bit sums in vector lanes, a chunk of up to kChunk pixels at a time: q holds CH zeros, then
// the running sums Q of the chunk's samples by channel (sample u plus u - CH, u - 2 CH ... of the chunk,
// modulo 2^32), so the window of sample v is q[CH + v + (m - 1) CH] - q[v]: exact, the window sums fit 32
// bits and the wrap cancels. Windows of at most kMaxWindow samples (the running sums are formed again
// over each chunk's last window).
constexpr int32_t kChunk = 512;
constexpr int32_t kMaxWindow = 2048;
template <class T, int CH>
void rowSumsVector(const T* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, int32_t w, int32_t h, int32_t m,
                   int32_t anchor) {
  using VI = simd::Vec<int32_t, simd::kIntBytes>;
  constexpr int N = simd::Lanes<VI>::kN;
  alignas(64) int32_t q[CH + CH * kChunk + kMaxWindow];
  for (int k = 0; k < CH; ++k) q[k] = 0;
  const int32_t lag = (m - 1) * CH;
  for (int32_t y = 0; y < h; ++y) {
    const T* const row = rowAt(pSrc, srcStep, y) - static_cast<intptr_t>(anchor) * CH;
    float* const out = rowAt(pDst, dstStep, y);
    for (int32_t x0 = 0; x0 < w; x0 += kChunk) {
      const int32_t n = (w - x0 < kChunk ? w - x0 : kChunk) * CH, len = n + lag;
      const T* const s = row + static_cast<intptr_t>(x0) * CH;
      int32_t u = 0;
      if (len >= N) {
        VI carry{};
        for (; u + N <= len; u += N) {
          const VI r = simd::runningSumStride<CH>(simd::loadWiden<VI, T>(s + u)) + carry;
          simd::store(q + CH + u, r);
          carry = simd::carryStride<CH>(r);
        }
      }
      for (; u < len; ++u) q[CH + u] = int32_t(uint32_t(q[u]) + uint32_t(int32_t(s[u])));
      float* const d = out + static_cast<intptr_t>(x0) * CH;
      int32_t v = 0;
      for (; v + N <= n; v += N)
        simd::store(d + v, simd::toFloat(simd::load<VI>(q + CH + v + lag) - simd::load<VI>(q + v)));
      for (; v < n; ++v) d[v] = static_cast<float>(int32_t(uint32_t(q[CH + v + lag]) - uint32_t(q[v])));
    }
  }
}

// Columns in blocks of up to 256 elements, each block's sums held on the stack down the rows.
template <class T, int CH, class A>
void columnSums(const T* pSrc, intptr_t srcStep, float* pDst, intptr_t dstStep, int32_t w, int32_t h, int32_t m,
                int32_t anchor) {
  constexpr intptr_t kBlock = 256;
  const intptr_t n = static_cast<intptr_t>(w) * CH;
  const T* top = rowAt(pSrc, srcStep, -static_cast<intptr_t>(anchor));
  for (intptr_t x0 = 0; x0 < n; x0 += kBlock) {
    const intptr_t b = n - x0 < kBlock ? n - x0 : kBlock;
    A S[kBlock];
    for (intptr_t i = 0; i < b; ++i) S[i] = 0;
    for (int32_t r = 0; r < m; ++r) {
      const T* s = rowAt(top, srcStep, r) + x0;
      for (intptr_t i = 0; i < b; ++i) S[i] += static_cast<A>(s[i]);
    }
    for (int32_t y = 0;; ++y) {
      float* d = rowAt(pDst, dstStep, y) + x0;
      for (intptr_t i = 0; i < b; ++i) d[i] = static_cast<float>(S[i]);
      if (y + 1 == h) break;
      const T* en = rowAt(top, srcStep, static_cast<intptr_t>(y) + m) + x0;
      const T* lv = rowAt(top, srcStep, y) + x0;
      for (intptr_t i = 0; i < b; ++i) S[i] += static_cast<A>(en[i]) - static_cast<A>(lv[i]);
    }
  }
}

// SizeFirst: the size check before the pointers (16s and 16u C3 columns); SizeCheck: whether an empty
// region is ErrSize (16u rows) rather than nothing written.
template <class T, int CH, bool Column, bool SizeFirst, bool SizeCheck>
StatusCode entry(const T* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi, int32_t maskSize,
                 int32_t anchor) {
  if (SizeFirst && (roi.width < 1 || roi.height < 1)) return ErrSize;
  if (!pSrc || !pDst) return ErrNullPointer;
  if (SizeCheck && (roi.width < 1 || roi.height < 1)) return ErrSize;
  if (maskSize < 1) return ErrMaskSize;
  if (anchor < 0 || anchor >= maskSize) return ErrAnchor;
  if (roi.width < 1 || roi.height < 1) return StatusOk;
  const bool narrow = static_cast<int64_t>(maskSize) <= INT32_MAX / box::maxMagnitude<T>();
  if constexpr (Column) {
    if (narrow) columnSums<T, CH, int32_t>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height, maskSize, anchor);
    else columnSums<T, CH, int64_t>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height, maskSize, anchor);
  } else {
    if (narrow && (static_cast<int64_t>(maskSize) - 1) * CH <= kMaxWindow)
      rowSumsVector<T, CH>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height, maskSize, anchor);
    else if (narrow) rowSums<T, CH, int32_t>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height, maskSize, anchor);
    else rowSums<T, CH, int64_t>(pSrc, srcStep, pDst, dstStep, roi.width, roi.height, maskSize, anchor);
  }
  return StatusOk;
}

}  // namespace
}  // namespace windowsum
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_ROWCOL_ENTRY(KIND, T, L, CH, COLUMN, SIZEFIRST, SIZECHECK)                                              \
  extern "C" StatusCode WYQ_FN(wyqiSumWindow##KIND##_##T##32f_##L##R)(const Wyq##T* pSrc, int32_t srcStep,          \
                                                                      Wyq32f* pDst, int32_t dstStep, Size2D roiSize, \
                                                                      int32_t maskSize, int32_t anchor) {           \
    return ::wyq::WYQ_CODE::image::filter::windowsum::entry<Wyq##T, CH, COLUMN, SIZEFIRST, SIZECHECK>(              \
        pSrc, srcStep, pDst, dstStep, roiSize, maskSize, anchor);                                                  \
  }                                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqiSumWindow##KIND##_##T##32f_##L##R);

WYQ_ROWCOL_ENTRY(Row, 8u, C1, 1, false, false, false)
WYQ_ROWCOL_ENTRY(Row, 8u, C3, 3, false, false, false)
WYQ_ROWCOL_ENTRY(Row, 8u, C4, 4, false, false, false)
WYQ_ROWCOL_ENTRY(Row, 16s, C1, 1, false, false, false)
WYQ_ROWCOL_ENTRY(Row, 16s, C3, 3, false, false, false)
WYQ_ROWCOL_ENTRY(Row, 16s, C4, 4, false, false, false)
WYQ_ROWCOL_ENTRY(Row, 16u, C1, 1, false, false, true)
WYQ_ROWCOL_ENTRY(Row, 16u, C3, 3, false, false, true)
WYQ_ROWCOL_ENTRY(Row, 16u, C4, 4, false, false, true)
WYQ_ROWCOL_ENTRY(Column, 8u, C1, 1, true, false, false)
WYQ_ROWCOL_ENTRY(Column, 8u, C3, 3, true, false, false)
WYQ_ROWCOL_ENTRY(Column, 8u, C4, 4, true, false, false)
WYQ_ROWCOL_ENTRY(Column, 16s, C1, 1, true, false, false)
WYQ_ROWCOL_ENTRY(Column, 16s, C3, 3, true, true, false)
WYQ_ROWCOL_ENTRY(Column, 16s, C4, 4, true, false, false)
WYQ_ROWCOL_ENTRY(Column, 16u, C1, 1, true, false, false)
WYQ_ROWCOL_ENTRY(Column, 16u, C3, 3, true, true, false)
WYQ_ROWCOL_ENTRY(Column, 16u, C4, 4, true, false, false)
