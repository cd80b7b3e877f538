// The 3x3 dilation and erosion of 64f images over the caller's one-pixel frame: each output is the
// extremum of its row extrema E(y - 1), E(y), E(y + 1), folded top to bottom, E(r)[x] that of source
// columns x - 1, x, x + 1 folded left to right, the accumulator a kept against the next value v only
// while a > v (a < v for the minimum). One order in every path, so NaN and signed zeros give one result
// whatever the height or the alignment. Rows lie at the byte steps as passed.
#include "image/filter/rank/rank.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

template <bool IsMax>
inline double pick(double a, double v) {
  if constexpr (IsMax) return a > v ? a : v;
  else return a < v ? a : v;
}
// The same rule lane by lane (MAXPD / MINPD keep the first operand only while it is larger / smaller).
template <bool IsMax>
WYQ_SIMD_INLINE simd::VD pickV(simd::VD a, simd::VD v) {
  if constexpr (IsMax) return simd::maxOf(a, v);
  else return simd::minOf(a, v);
}

template <bool IsMax>
WYQ_SIMD_INLINE simd::VD rowExtremaV(const double* s) {
  using simd::VD;
  return pickV<IsMax>(pickV<IsMax>(simd::load<VD>(s - 1), simd::load<VD>(s)), simd::load<VD>(s + 1));
}
template <bool IsMax>
inline double rowExtremaAt(const double* s) {
  return pick<IsMax>(pick<IsMax>(simd::ld<double>(s - 1), simd::ld<double>(s)), simd::ld<double>(s + 1));
}

// Row extrema of one source row into e[0 .. w - 1]; s is the row's ROI column 0.
template <bool IsMax>
void rowExtrema(const double* s, double* e, intptr_t w) {
  constexpr intptr_t kN = sizeof(simd::VD) / sizeof(double);
  intptr_t x = 0;
  for (; x + kN <= w; x += kN) simd::store(e + x, rowExtremaV<IsMax>(s + x));
  for (; x < w; ++x) e[x] = rowExtremaAt<IsMax>(s + x);
}

// One destination row from the row extrema above it (a = E(y - 1)), at it (b = E(y)) and the source row
// below it (s, whose row extrema are made here): d[x] = extremum of a[x], b[x], E(y + 1)[x] in that order,
// and a[x] becomes E(y + 1)[x] (each a[x] is read before its own store, so no lane is made twice).
template <bool IsMax>
void foldRow(const double* s, double* a, const double* b, double* d, intptr_t n) {
  using simd::VD;
  constexpr intptr_t kN = sizeof(VD) / sizeof(double);
  intptr_t x = 0;
  for (; x + 2 * kN <= n; x += 2 * kN) {
    const VD e0 = rowExtremaV<IsMax>(s + x), e1 = rowExtremaV<IsMax>(s + x + kN);
    const VD o0 = pickV<IsMax>(pickV<IsMax>(simd::load<VD>(a + x), simd::load<VD>(b + x)), e0);
    const VD o1 = pickV<IsMax>(pickV<IsMax>(simd::load<VD>(a + x + kN), simd::load<VD>(b + x + kN)), e1);
    simd::store(a + x, e0);
    simd::store(a + x + kN, e1);
    simd::store(d + x, o0);
    simd::store(d + x + kN, o1);
  }
  for (; x + kN <= n; x += kN) {
    const VD e = rowExtremaV<IsMax>(s + x);
    simd::store(d + x, pickV<IsMax>(pickV<IsMax>(simd::load<VD>(a + x), simd::load<VD>(b + x)), e));
    simd::store(a + x, e);
  }
  for (; x < n; ++x) {
    const double e = rowExtremaAt<IsMax>(s + x);
    simd::st(d + x, pick<IsMax>(pick<IsMax>(a[x], b[x]), e));
    a[x] = e;
  }
}

template <bool IsMax>
StatusCode dilate(const double* pSrc, int32_t srcStep, double* pDst, int32_t dstStep, Size2D roi) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t rowBytes = 8 * static_cast<int64_t>(roi.width);
  if (srcStep < rowBytes + 16 || dstStep < rowBytes) return ErrStepTooSmall;
  // Two rows of row extrema on the stack, E(y - 1) and E(y) for destination row y, each source row read
  // once as E(y + 1) is made beside the fold. Blocks of kCols columns: a 1080p row is one block, and the
  // rows stream through memory whole (blocks of 512 columns, each walked over every row, read each source
  // row in pieces and measured 2.5 times slower at 1920 x 1080 than whole rows).
  constexpr intptr_t kCols = 2048;
  alignas(32) double ring[2][kCols];
  const intptr_t W = roi.width, H = roi.height;
  for (intptr_t x0 = 0; x0 < W; x0 += kCols) {
    const intptr_t n = W - x0 < kCols ? W - x0 : kCols;
    auto src = [&](intptr_t r) { return rowAt(pSrc, srcStep, r) + x0; };
    rowExtrema<IsMax>(src(-1), ring[0], n);
    rowExtrema<IsMax>(src(0), ring[1], n);
    for (intptr_t y = 0; y < H; ++y)
      foldRow<IsMax>(src(y + 1), ring[y & 1], ring[(y + 1) & 1], rowAt(pDst, dstStep, y) + x0, n);
  }
  return StatusOk;
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqiDilate3x3_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
                                                    Size2D roiSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::dilate<true>(pSrc, srcStep, pDst, dstStep, roiSize);
}
WYQ_CHECK_SIGNATURE(wyqiDilate3x3_64f_C1R);
extern "C" StatusCode WYQ_FN(wyqiErode3x3_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst, int32_t dstStep,
                                                   Size2D roiSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::dilate<false>(pSrc, srcStep, pDst, dstStep, roiSize);
}
WYQ_CHECK_SIGNATURE(wyqiErode3x3_64f_C1R);
