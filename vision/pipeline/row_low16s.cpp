// Row passes of the Low 16s pipeline, one and three channels: the window sum S reduced modulo 2^16 (the
// order of its terms then does not matter), times the 14-bit reciprocal r14 = trunc(16384 / fl(divisor)),
// shifted right arithmetically by 14 and saturated; divisor 1 stores the wrapped S. One rule for every
// output, at the edges as inside the row, so that divisor -1 with S = -32768 gives 32767 everywhere.
//
// The symmetric 5-tap kernel with divisor 16, anchor 2 and exactly BorderRepl on rows of 11 pixels or
// more is the shift case: S >> 4 over the replicated row, no work row. Since r14 = 1024 it is the same rule.
#include "vision/pipeline/pipeline.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

template <int Ch, int K>  // K: 3 or 5, or 0 for any size
struct Low {
  const Wyq16s* k;
  int32_t n, r14;
  Wyq16s operator()(const uint8_t* w, Place, int) const {
    const int32_t taps = K ? K : n;
    uint32_t s = 0;  // modulo 2^32, of which the low 16 bits count
    for (int32_t j = 0; j < taps; ++j)
      s += static_cast<uint32_t>(static_cast<int32_t>(k[j]) * ld<Wyq16s>(w + static_cast<int64_t>(j) * Ch * 2));
    return static_cast<Wyq16s>(lowScale(s, r14));
  }
};

// The shift case over whole rows: outputs 0 .. width - 1 from the window s[x - 2 .. x + 2], the row's ends
// repeated. Returns 1 at a null destination row (the rows before it written), else 0.
int32_t ownFilterRowBorderLowPipeline_16s_C1R_5x5_Repl_SHIFT_R4(const Wyq16s* pSrc, Wyq16s* const* ppDst,
                                                                int32_t len, int32_t height, intptr_t srcStep,
                                                                const Wyq16s* k) {
  const int64_t w = static_cast<int64_t>(len) + 2;
  for (int32_t y = 0; y < height; ++y) {
    Wyq16s* d = ppDst[y];
    if (!d) return 1;
    const uint8_t* row = at(bytes(pSrc), static_cast<intptr_t>(y) * srcStep * 2);
    auto px = [&](int64_t i) { return static_cast<int32_t>(ld<Wyq16s>(row + (i < 0 ? 0 : i >= w ? w - 1 : i) * 2)); };
    for (int64_t x = 0; x < w; ++x) {
      const int64_t s = int64_t{k[0]} * (px(x - 2) + px(x + 2)) + int64_t{k[1]} * (px(x - 1) + px(x + 1)) +
                        int64_t{k[2]} * px(x);
      st<Wyq16s>(bytes(d) + x * 2, static_cast<Wyq16s>(static_cast<int16_t>(static_cast<uint16_t>(s)) >> 4));
    }
  }
  return 0;
}

template <int Ch>
StatusCode run(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Wyq8u* pBuffer, int32_t width,
               int32_t height, const Wyq16s* pKernel, int32_t n, int32_t xAnchor, uint32_t border,
               const Wyq16s* values, int32_t divisor) {
  const int32_t r14 = recip14(divisor);
  if (n == 3)
    return rowPass<Wyq16s, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, 3, xAnchor, border, values,
                                       Low<Ch, 3>{pKernel, 3, r14});
  if (n == 5)
    return rowPass<Wyq16s, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, 5, xAnchor, border, values,
                                       Low<Ch, 5>{pKernel, 5, r14});
  if (n == 7)  // a common size, with its taps unrolled
    return rowPass<Wyq16s, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, 7, xAnchor, border, values,
                                       Low<Ch, 7>{pKernel, 7, r14});
  return rowPass<Wyq16s, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, n, xAnchor, border, values,
                                     Low<Ch, 0>{pKernel, n, r14});
}

}  // namespace

StatusCode ownFilterRowBorderLowPipeline_16s_C1R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst,
                                                 Wyq8u* pBuffer, int32_t width, int32_t height, const Wyq16s* pKernel,
                                                 int32_t kernelSize, int32_t xAnchor, uint32_t border,
                                                 int32_t borderValue, int32_t divisor) {
  const Wyq16s* k = pKernel;
  if (kernelSize == 5 && border == kRepl && xAnchor == 2 && k[0] == k[4] && k[1] == k[3] && width - 2 > 8 &&
      divisor == 16)
    return ownFilterRowBorderLowPipeline_16s_C1R_5x5_Repl_SHIFT_R4(pSrc, ppDst, width - 2, height, srcStep, k)
               ? ErrNullPointer
               : StatusOk;
  const Wyq16s v = static_cast<Wyq16s>(borderValue);
  return run<1>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, &v, divisor);
}

StatusCode ownFilterRowBorderLowPipeline_16s_C3R(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* const* ppDst,
                                                 Wyq8u* pBuffer, int32_t width, int32_t height, const Wyq16s* pKernel,
                                                 int32_t kernelSize, int32_t xAnchor, uint32_t border,
                                                 const Wyq16s* pBorderValue, int32_t divisor) {
  return run<3>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, pBorderValue,
                divisor);
}

}  // namespace pipeline
WYQ_NS_END
