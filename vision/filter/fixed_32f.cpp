// Fixed Laplacian, low-pass and cross-Sobel filters on single-precision images, and their size queries.
//
// Each filter is one or two runs of the tiled driver (the 5x5 Laplacian: the Sobel-smoothed rows through
// the second-derivative column pass into the destination, then the second-derivative rows through the
// smoothing column pass added to it), except the 3x3 cross Sobel, which always takes the one-pass form.
// A constant border row is borderValue times the row kernel's tap sum, summed in single precision.
#include "vision/filter/fixed_common.h"

// The 3x3 Laplacian's one-pass rows in the builds whose row and column passes it reproduces (their
// compiled operand orders are below); the other builds keep the driver alone.
#if defined(__x86_64__) && (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__)))
#define WYQ_LAPLACE3_ONE_PASS 1
#include "simd/first_nan_add.h"
#endif

WYQ_NS_BEGIN
namespace fixed {
namespace {

using Row = RowFn<float, float>;
using Col = ColFn<float, float>;

struct Run {
  Row row;
  Col col;
  float tapSum;
};

StatusCode run32f(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roi, int32_t k,
                  uint32_t border, float value, uint8_t* buffer, const Run* runs, int nRuns, bool twoPart) {
  int64_t stages = 0;
  const StatusCode s = stageSizes(roi, k, RowQ::F32, ColQ::F32, &stages);
  if (s != StatusOk) return s;
  float* strip = alignPtr<float>(buffer, 16);
  float* slots = alignPtr<float>(buffer + stages, 32);
  const int64_t half = up(roi.width, 4), L = twoPart ? 2 * half : half;
  for (int i = 0; i < nRuns; ++i)
    convolve<float, float, float>(src, srcStep / 4, dst, dstStep / 4, roi.width, roi.height, runs[i].row, runs[i].col, k,
                                  runs[i].tapSum * value, border, value, strip, slots, L, half);
  return StatusOk;
}

#if defined(WYQ_LAPLACE3_ONE_PASS)
// Rows 1 .. h - 2 of the 3x3 Laplacian in one sweep of the source: out = (t + t) - 8 e(x), t = A(y - 1) +
// A(y + 1), A(x) = e(x - 1) + e(x + 1), columns -1 and w as the row pass's fill makes them (a side in
// memory, else the edge column, the one beside it or the value). Where both operands of a sum are NaN the
// first one's payload survives, so every sum takes the driver's operands in the driver's order: t the upper
// row's A first (every body of the column pass); A the left neighbour first, except in the row pass's
// half-register step, which on rows of more than 10 runs once at inner output n q (n lanes, q the whole
// registers of the w - 2 inner outputs) when the rest r = (w - 2) - n q is at least n / 2, and takes the
// right neighbour first for its n / 2 outputs. Steps in elements; w > 10, h >= 3.
void laplace3Inner(const float* src, int64_t ss, float* dst, int64_t ds, int32_t w, int32_t h, uint32_t border,
                   float value) {
  using V = simd::VF;
  using M = simd::Lanes<V>::Mask;
  using MT = std::remove_reference_t<decltype(M{}[0])>;
  constexpr int n = simd::Lanes<V>::kN;
  const uint32_t kind = border & 15u;
  auto outside = [&](const float* row, bool left) {
    if (border & (left ? 0x40u : 0x80u)) return left ? row[-1] : row[w];
    if (kind == pipeline::kRepl) return left ? row[0] : row[w - 1];
    if (kind == pipeline::kMirr) return left ? row[1] : row[w - 2];
    return value;
  };
  const int32_t inner = w - 2, body = inner / n * n, rest = inner - body, last = w - 1 - n;
  // The tail register covers columns last .. w - 2; its lanes in the half-register step take the right
  // neighbour first.
  M swap{};
  for (int j = 0; j < n; ++j) {
    const int32_t i = last + j - 1;  // inner output index
    swap[j] = static_cast<MT>(rest >= n / 2 && i >= body && i < body + n / 2 ? -1 : 0);
  }
  const V eight = simd::splat<V>(8.0f);
  for (int32_t y = 1; y < h - 1; ++y) {
    const float* up = src + (y - 1) * ss;
    const float* mid = up + ss;
    const float* dn = mid + ss;
    float* o = dst + y * ds;
    auto edge = [&](int32_t x, float upL, float upR, float dnL, float dnR) {
      const float t = simd::addKeepingFirstNaN(simd::addKeepingFirstNaN(upL, upR), simd::addKeepingFirstNaN(dnL, dnR));
      o[x] = (t + t) - 8.0f * mid[x];
    };
    edge(0, outside(up, true), up[1], outside(dn, true), dn[1]);
    for (int32_t x = 1; x <= body; x += n) {
      const V au = simd::addKeepingFirstNaN(simd::load<V>(up + x - 1), simd::load<V>(up + x + 1));
      const V ad = simd::addKeepingFirstNaN(simd::load<V>(dn + x - 1), simd::load<V>(dn + x + 1));
      const V t = simd::addKeepingFirstNaN(au, ad);
      simd::store(o + x, (t + t) - eight * simd::load<V>(mid + x));
    }
    if (rest) {
      const V ul = simd::load<V>(up + last - 1), ur = simd::load<V>(up + last + 1);
      const V dl = simd::load<V>(dn + last - 1), dr = simd::load<V>(dn + last + 1);
      const V au = simd::select(swap, simd::addKeepingFirstNaN(ur, ul), simd::addKeepingFirstNaN(ul, ur));
      const V ad = simd::select(swap, simd::addKeepingFirstNaN(dr, dl), simd::addKeepingFirstNaN(dl, dr));
      const V t = simd::addKeepingFirstNaN(au, ad);
      simd::store(o + last, (t + t) - eight * simd::load<V>(mid + last));
    }
    edge(w - 1, up[w - 2], outside(up, false), dn[w - 2], outside(dn, false));
  }
}
#endif

}  // namespace
}  // namespace fixed
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::fixed;

extern "C" StatusCode WYQ_FN(wyqiFilterLaplacianBorder_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                int32_t dstStep, Size2D roiSize, int32_t mask,
                                                                BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 4, 4, true, true, &k);
  if (s != StatusOk) return s;
  if (k == 3) {
    const Run r[] = {{rowPass<Lap3, float, float>, colLap3, 2.0f}};
#if defined(WYQ_LAPLACE3_ONE_PASS)
    // A region wider than 10 and at least 3 high whose destination shares no byte with source rows -1 .. h:
    // the driver makes the first and the last row (one-row regions with the other side in memory: the same
    // passes on the same width), the rows between take the one sweep.
    const int64_t ss = srcStep, ds = dstStep, w = roiSize.width, h = roiSize.height;
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(pSrc) - static_cast<uintptr_t>(ss + 4);
    const uintptr_t s1 = reinterpret_cast<uintptr_t>(pSrc) + static_cast<uintptr_t>(h * ss + 4 * w + 4);
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(pDst), d1 = d0 + static_cast<uintptr_t>((h - 1) * ds + 4 * w);
    if (w > 10 && h >= 3 && !(d0 < s1 && s0 < d1)) {
      const Size2D one{roiSize.width, 1};
      run32f(pSrc, srcStep, pDst, dstStep, one, k, border | BorderBottomInMem, borderValue, pBuffer, r, 1, true);
      run32f(pSrc + (h - 1) * (ss / 4), srcStep, pDst + (h - 1) * (ds / 4), dstStep, one, k, border | BorderTopInMem,
             borderValue, pBuffer, r, 1, true);
      laplace3Inner(pSrc, ss / 4, pDst, ds / 4, roiSize.width, roiSize.height, border, borderValue);
      return StatusOk;
    }
#endif
    return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, true);
  }
  const Run r[] = {{rowPass<Sobel5, float, float>, colDx2_5, 16.0f}, {rowPass<Dx2_5, float, float>, colLap5, 0.0f}};
  return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 2, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplacianBorder_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLowpassBorder_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                              int32_t dstStep, Size2D roiSize, int32_t mask,
                                                              BorderWord borderType, Wyq32f borderValue, Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 4, 4, true, true, &k);
  if (s != StatusOk) return s;
  const Run r3[] = {{rowPass<Avr3, float, float>, colAvr3, 3.0f}};
  const Run r5[] = {{rowPass<Avr5, float, float>, colAvr5, 5.0f}};
  return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, k == 3 ? r3 : r5, 1, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLowpassBorder_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterSobelCrossBorder_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                 int32_t dstStep, Size2D roiSize, int32_t mask,
                                                                 BorderWord borderType, Wyq32f borderValue,
                                                                 Wyq8u* pBuffer) {
  int32_t k = 0;
  const uint32_t border = static_cast<uint32_t>(borderType);
  const StatusCode s = check(pSrc, srcStep, pDst, dstStep, roiSize, mask, border, pBuffer, 4, 4, true, true, &k);
  if (s != StatusOk) return s;
  if (k == 5) {
    const Run r[] = {{rowPass<DxNeg5, float, float>, colDx5, 0.0f}};
    return run32f(pSrc, srcStep, pDst, dstStep, roiSize, k, border, borderValue, pBuffer, r, 1, false);
  }
  int64_t stages = 0;
  const StatusCode q = stageSizes(roiSize, 3, RowQ::F32, ColQ::F32, &stages);
  if (q != StatusOk) return q;
  sobelCross3<float, float, float>(pSrc, srcStep / 4, pDst, dstStep / 4, roiSize.width, roiSize.height,
                                   rowPass<DxNeg3, float, float>, 0.0f * borderValue, border, borderValue,
                                   alignPtr<float>(pBuffer, 16), alignPtr<float>(pBuffer + stages, 32),
                                   up(roiSize.width, 16));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelCrossBorder_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLaplacianGetBufferSize_32f_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 8, 24, 336, RowQ::F32, ColQ::F32);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLaplacianGetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterLowpassGetBufferSize_32f_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 4, 12, 184, RowQ::F32, ColQ::F32);
}
WYQ_CHECK_SIGNATURE(wyqiFilterLowpassGetBufferSize_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterSobelCrossGetBufferSize_32f_C1R)(Size2D roiSize, int32_t mask, int32_t* pBufferSize) {
  return sizeQuery(roiSize, mask, pBufferSize, 4, 12, 248, RowQ::F32, ColQ::F32);
}
WYQ_CHECK_SIGNATURE(wyqiFilterSobelCrossGetBufferSize_32f_C1R);
