// Row passes from 8u to 16s, one and three channels. Every output, at the edges as inside the row: the
// window sum S = sum_j k_j p_j formed exactly (in 64 bits from 258 taps on, where 32 would wrap), then
// q = fl(fl(S) * r) with r = fl(1 / fl(divisor)), rounded to nearest with ties to even and saturated. The
// one-channel 3-tap pass at divisor 1 runs without floating point, S saturated: the same values, since r is
// 1 and fl(S) differs from S only beyond 2^24, far past saturation.
#include "vision/pipeline/pipeline.h"
#include "vision/pipeline/vec.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

// Acc: 32 bits while n <= 257 (|S| <= n * 2^15 * 255 < 2^31), else 64.
template <int Ch, int K, class Acc>
struct Scaled {
  const Wyq16s* k;
  int32_t n;
  float r;
  Wyq16s operator()(const uint8_t* win, Place, int) const {
    const int32_t taps = K ? K : n;
    Acc s = 0;
    for (int32_t j = 0; j < taps; ++j) s += static_cast<Acc>(k[j]) * win[j * Ch];
    return static_cast<Wyq16s>(roundClamp16s(static_cast<float>(s) * r));
  }
};

struct Unscaled3 {
  const Wyq16s* k;
  Wyq16s operator()(const uint8_t* win, Place, int) const {
    const int32_t s = k[0] * win[0] + k[1] * win[1] + k[2] * win[2];  // |s| < 3 * 2^15 * 255
    return static_cast<Wyq16s>(sat(s, -32768, 32767));
  }
};

template <int Ch, int K>
StatusCode run(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Wyq8u* pBuffer, int32_t width,
               int32_t height, const Wyq16s* pKernel, int32_t n, int32_t xAnchor, uint32_t border,
               const Wyq8u* values, int32_t divisor) {
  if (n <= 257)
    return rowPass<Wyq8u, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, n, xAnchor, border, values,
                                      Scaled<Ch, K, int32_t>{pKernel, n, recip(divisor)},
                                      vec::RowInt<Wyq8u, Ch, K, true>{pKernel, n, recip(divisor)});
  return rowPass<Wyq8u, Wyq16s, Ch>(pSrc, srcStep, ppDst, pBuffer, width, height, n, xAnchor, border, values,
                                    Scaled<Ch, K, int64_t>{pKernel, n, recip(divisor)});
}

StatusCode ownFilterRowBorderPipeline_8u16s_C1R_3x3(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst,
                                                    Wyq8u* pBuffer, int32_t width, int32_t height,
                                                    const Wyq16s* pKernel, int32_t xAnchor, uint32_t border,
                                                    int32_t borderValue, int32_t divisor) {
  const Wyq8u v = static_cast<Wyq8u>(borderValue);
  if (divisor == 1)
    return rowPass<Wyq8u, Wyq16s, 1>(pSrc, srcStep, ppDst, pBuffer, width, height, 3, xAnchor, border, &v,
                                     Unscaled3{pKernel}, vec::RowInt<Wyq8u, 1, 3, false>{pKernel, 3, 1.0f});
  return run<1, 3>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 3, xAnchor, border, &v, divisor);
}

}  // namespace

StatusCode ownFilterRowBorderPipeline_8u16s_C1R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, int32_t borderValue,
                                                int32_t divisor, Wyq8u* pBuffer) {
  if (divisor == 0) return ErrBadArgument;
  const Wyq8u v = static_cast<Wyq8u>(borderValue);
  if (kernelSize == 3)
    return ownFilterRowBorderPipeline_8u16s_C1R_3x3(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, xAnchor,
                                                    border, borderValue, divisor);
  if (kernelSize == 5)
    return run<1, 5>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 5, xAnchor, border, &v, divisor);
  // Common sizes (the Gaussian's among them), with their taps unrolled.
  if (kernelSize == 7)
    return run<1, 7>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 7, xAnchor, border, &v, divisor);
  if (kernelSize == 9)
    return run<1, 9>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 9, xAnchor, border, &v, divisor);
  if (kernelSize == 11)
    return run<1, 11>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 11, xAnchor, border, &v, divisor);
  return run<1, 0>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, &v, divisor);
}

StatusCode ownFilterRowBorderPipeline_8u16s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, const Wyq8u* pBorderValue,
                                                int32_t divisor, Wyq8u* pBuffer) {
  if (kernelSize == 3)
    return run<3, 3>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 3, xAnchor, border, pBorderValue,
                     divisor);
  if (kernelSize == 5)
    return run<3, 5>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 5, xAnchor, border, pBorderValue,
                     divisor);
  if (kernelSize == 7)
    return run<3, 7>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 7, xAnchor, border, pBorderValue,
                     divisor);
  if (kernelSize == 9)
    return run<3, 9>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 9, xAnchor, border, pBorderValue,
                     divisor);
  if (kernelSize == 11)
    return run<3, 11>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, 11, xAnchor, border, pBorderValue,
                      divisor);
  return run<3, 0>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border,
                   pBorderValue, divisor);
}

}  // namespace pipeline
WYQ_NS_END
