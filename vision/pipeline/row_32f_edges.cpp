// The three-channel 32f row pass of sizes other than 3 and 5 with its edge outputs in vector steps too, in
// the 64-bit builds (where rowPass fills the work row in straight lines and takes the left run after the
// inner one; the 32-bit builds keep ownFilterRowBorderPipeline_32f_C3R). Every edge output has the
// even/odd form, so a run of at least kL elements takes evenOdd steps straight from the work row, the
// last one overlapping the one before it; each lane reads only its own window, which the scalar output
// reads too, and does the scalar output's operations in their order.
//
// That gives the scalar values wherever no NaN enters a window. Where two NaNs meet, an addition keeps the
// one its operand order names, and the compiler orders a commutative addition as it likes in each form and
// place: so the rows whose sources (the row, the border pixels in memory beside it, the constant) or taps
// hold a NaN go through ownFilterRowBorderPipeline_32f_C3R itself. Without a NaN source every NaN is the
// one default NaN (inf - inf, 0 inf), whichever operand an addition keeps.
#include "vision/pipeline/row_32f_c3.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

template <int K>
struct ThreeChannelAnyEdges : ThreeChannelAnyInner<K> {
  int64_t edge(const uint8_t* win, uint8_t* d, int64_t m) const {
    if (m < kL) return 0;
    const int32_t n = K ? K : this->op.n;
    const auto k = heldOf(this->op.k, n);
    auto evenOdd = [&](const uint8_t* p) {
      VF even = simd::zero<VF>(), odd = simd::zero<VF>();
      for (int32_t q = 0; q < n / 2; ++q) {
        even = even + k[2 * q] * vx(p, 2 * q, 3);
        odd = odd + k[2 * q + 1] * vx(p, 2 * q + 1, 3);
      }
      VF s = even + odd;
      if (n & 1) s = s + k[n - 1] * vx(p, n - 1, 3);
      return s;
    };
    int64_t e = 0;
    for (; e + kL <= m; e += kL) simd::store(d + e * 4, evenOdd(win + e * 4));
    if (e < m) simd::store(d + (m - kL) * 4, evenOdd(win + (m - kL) * 4));
    return m;
  }
};

// Whether any of the n floats at p is a NaN.
bool anyNaN(const uint8_t* p, int64_t n) {
  int64_t i = 0;
  if constexpr (sizeof(VF) == 32) {
    __m256 acc = _mm256_setzero_ps();
    for (; i + kL <= n; i += kL) {
      const __m256 v = _mm256_loadu_ps(reinterpret_cast<const float*>(p + i * 4));
      acc = _mm256_or_ps(acc, _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
    }
    if (_mm256_movemask_ps(acc) != 0) return true;
  } else {
    __m128 acc = _mm_setzero_ps();
    for (; i + kL <= n; i += kL) {
      const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(p + i * 4));
      acc = _mm_or_ps(acc, _mm_cmpunord_ps(v, v));
    }
    if (_mm_movemask_ps(acc) != 0) return true;
  }
  for (; i < n; ++i) {
    const float v = ld<float>(p + i * 4);
    if (v != v) return true;
  }
  return false;
}

template <int K>
StatusCode edges(const Wyq32f* pSrc, int32_t step, Wyq32f* const* ppDst, uint8_t* work, int32_t width, int32_t height,
                 int32_t n, int32_t xAnchor, uint32_t border, const Wyq32f* pBorderValue, const ThreeChannelAny& any) {
  return rowPass<Wyq32f, Wyq32f, 3>(pSrc, step, ppDst, work, width, height, n, xAnchor, border, pBorderValue, any,
                                    ThreeChannelAnyEdges<K>{{any}});
}

}  // namespace

StatusCode ownFilterRowBorderPipeline_32f_C3R_Edges(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst,
                                                    int32_t width, int32_t height, const Wyq32f* pKernel,
                                                    int32_t kernelSize, int32_t xAnchor, uint32_t border,
                                                    const Wyq32f* pBorderValue, Wyq8u* pBuffer) {
  auto whole = [&](const Wyq32f* s, Wyq32f* const* d, int32_t rows) {
    return ownFilterRowBorderPipeline_32f_C3R(s, srcStep, d, width, rows, pKernel, kernelSize, xAnchor, border,
                                              pBorderValue, pBuffer);
  };
  // Rows up to 6 k (k / 2) pixels: the edge outputs' share of the row (k / 2 of them at each end, each of k
  // taps) against the NaN test's pass over the row. Longer rows ran slower here (at 7 taps from about 170
  // pixels in the SSE4.2 build, at 11 from about 380).
  const int64_t longest = int64_t{6} * kernelSize * (kernelSize / 2);
  if (!kLateEdges || kernelSize == 3 || kernelSize == 5 || width > longest || anyNaN(bytes(pKernel), kernelSize))
    return whole(pSrc, ppDst, height);
  const uint32_t kind = border & 15u;
  if (kind == kConst && anyNaN(bytes(pBorderValue), 3)) return whole(pSrc, ppDst, height);
  // The elements that the fill may take from memory: the row, and the sides whose bits declare them.
  const int64_t left = (border & 0x40u) ? xAnchor : 0, right = (border & 0x80u) ? kernelSize - 1 - xAnchor : 0;
  const int32_t step = srcStep >> 2;
  uint8_t* work = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(pBuffer) + 31) & ~static_cast<uintptr_t>(31));
  const ThreeChannelAny any{pKernel, kernelSize, (4 - xAnchor % 4) % 4};
  auto row = [&](int32_t y) {
    return reinterpret_cast<const Wyq32f*>(at(bytes(pSrc), static_cast<intptr_t>(y) * step * 4));
  };
  auto clean = [&](int32_t y) { return !anyNaN(at(bytes(row(y)), static_cast<intptr_t>(-left * 12)), (width + left + right) * 3); };
  // Runs of rows alike, in row order (a null row pointer stops the pass there, as in the plain pass).
  bool c = height > 0 && clean(0);
  for (int32_t y = 0; y < height;) {
    int32_t e = y + 1;
    bool next = false;
    while (e < height && (next = clean(e)) == c) ++e;
    StatusCode st;
    if (!c) st = whole(row(y), ppDst + y, e - y);
    else if (kernelSize == 7) st = edges<7>(row(y), step, ppDst + y, work, width, e - y, 7, xAnchor, border, pBorderValue, any);
    else if (kernelSize == 11) st = edges<11>(row(y), step, ppDst + y, work, width, e - y, 11, xAnchor, border, pBorderValue, any);
    else st = edges<0>(row(y), step, ppDst + y, work, width, e - y, kernelSize, xAnchor, border, pBorderValue, any);
    if (st != StatusOk) return st;
    y = e;
    c = next;
  }
  return StatusOk;
}

}  // namespace pipeline
WYQ_NS_END
