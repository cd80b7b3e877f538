// Row passes from 8u to 16s, one and three channels. Every output, at the edges as inside the row: the
// window sum S = sum_j k_j p_j formed exactly (in 64 bits from 258 taps on, where 32 would wrap), then
// q = fl(fl(S) * r) with r = fl(1 / fl(divisor)), converted to an integer in the caller's rounding mode (to
// nearest with ties to even, as the library runs) and saturated. The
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

// The common sizes (the Gaussian's among them) with their taps unrolled, any other through the tap loop.
template <int Ch>
StatusCode sized(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, Wyq8u* pBuffer, int32_t width,
                 int32_t height, const Wyq16s* pKernel, int32_t n, int32_t xAnchor, uint32_t border,
                 const Wyq8u* values, int32_t divisor) {
  auto go = [&](auto K) {
    return run<Ch, decltype(K)::value>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, n, xAnchor, border,
                                       values, divisor);
  };
  switch (n) {
    case 3: return go(std::integral_constant<int, 3>{});
    case 5: return go(std::integral_constant<int, 5>{});
    case 7: return go(std::integral_constant<int, 7>{});
    case 9: return go(std::integral_constant<int, 9>{});
    case 11: return go(std::integral_constant<int, 11>{});
    default: return go(std::integral_constant<int, 0>{});
  }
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
  return sized<1>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, &v, divisor);
}

StatusCode ownFilterRowBorderPipeline_8u16s_C3R(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* const* ppDst, int32_t width,
                                                int32_t height, const Wyq16s* pKernel, int32_t kernelSize,
                                                int32_t xAnchor, uint32_t border, const Wyq8u* pBorderValue,
                                                int32_t divisor, Wyq8u* pBuffer) {
  return sized<3>(pSrc, srcStep, ppDst, pBuffer, width, height, pKernel, kernelSize, xAnchor, border, pBorderValue,
                  divisor);
}

}  // namespace pipeline
WYQ_NS_END
