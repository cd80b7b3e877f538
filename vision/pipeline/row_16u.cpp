// Row passes of 16u rows, one and three channels: single precision throughout. Each window value and tap
// converts exactly, each product v_j k_j is rounded once, the sum S is formed in tap order (one channel
// from 8 taps: eight partial sums over blocks of eight taps, Q_i = P_i + P_{i+4}, S = (Q0 + Q2) + (Q1 + Q3),
// then the leftover taps in order; three channels from 4 taps: four partial sums, S = (P0 + P2) + (P1 + P3),
// then the leftover taps), then fl(S r) with r = fl(1 / fl(divisor)), clamped to 0 .. 65535 and truncated.
// Only the any-size passes (sizes other than 3 and 5) take the blocked orders. Edge and inner outputs alike.
#include "vision/pipeline/pipeline.h"
#include "vision/pipeline/vec.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

template <int Ch, int K>  // K: 3 or 5, or 0 for the any-size pass
struct Unsigned16 {
  const Wyq16u* k;
  int32_t n;
  float r;
  // The any-size pass (every size but 3 and 5) takes the blocked orders.
  static constexpr bool blocked = K != 3 && K != 5;
  float prod(const uint8_t* w, int32_t j) const {
    return static_cast<float>(ld<Wyq16u>(w + static_cast<int64_t>(j) * Ch * 2)) * static_cast<float>(k[j]);
  }
  Wyq16u operator()(const uint8_t* w, Place, int) const {
    constexpr int B = Ch == 1 ? 8 : 4;
    const int32_t n = K ? K : this->n;
    float S;
    int32_t j = 0;
    if (blocked && n >= B) {
      float P[B] = {};
      for (; j + B <= n; j += B)
        for (int i = 0; i < B; ++i) P[i] = P[i] + prod(w, j + i);
      if (B == 8) {
        float Q[4];
        for (int i = 0; i < 4; ++i) Q[i] = P[i] + P[i + 4];
        S = (Q[0] + Q[2]) + (Q[1] + Q[3]);
      } else {
        S = (P[0] + P[2]) + (P[1] + P[3]);
      }
    } else {
      S = prod(w, 0);
      j = 1;
    }
    for (; j < n; ++j) S = S + prod(w, j);
    return static_cast<Wyq16u>(truncClamp16u(S * r));
  }
};

// The inner elements kStep at a time, each lane in Unsigned16's order (element e's tap j is element
// e + j Ch of the row).
template <int Ch, int K>
struct Inner {
  Unsigned16<Ch, K> op;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    using namespace vec;
    constexpr int B = Ch == 1 ? 8 : 4;
    const int32_t n = K ? K : op.n;
    const VF r = simd::splat<VF>(op.r);
    int64_t e = 0;
    if (m < kStep) return e;
    const Wyq16u* taps = op.k;
    const auto k = heldTaps<VF>([taps](int32_t j) { return static_cast<float>(taps[j]); }, n);
    auto prod = [&](const uint8_t* p, int32_t j) {
      return toFloat(widenU(load16(p + static_cast<int64_t>(j) * Ch * 2))) * k[j];
    };
    // Every output has the same form: the last step overlaps the one before it.
    for (int64_t next = 0; next < m; next = e + kStep) {
      e = next + kStep <= m ? next : m - kStep;
      const uint8_t* p = row + e * 2;
      WideF S;
      int32_t j = 0;
      if (op.blocked && n >= B) {
        WideF P[B];
        for (int i = 0; i < B; ++i) P[i] = WideF{simd::zero<VF>(), simd::zero<VF>()};
        for (; j + B <= n; j += B)
          for (int i = 0; i < B; ++i) P[i] = P[i] + prod(p, j + i);
        if constexpr (B == 8) {
          WideF Q[4];
          for (int i = 0; i < 4; ++i) Q[i] = P[i] + P[i + 4];
          S = (Q[0] + Q[2]) + (Q[1] + Q[3]);
        } else {
          S = (P[0] + P[2]) + (P[1] + P[3]);
        }
      } else {
        S = prod(p, 0);
        j = 1;
      }
      for (; j < n; ++j) S = S + prod(p, j);
      storeU16(d + e * 2, truncClamp16u(S * r));
    }
    return m;
  }
};

template <int Ch>
StatusCode run(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, int32_t width, int32_t height,
               const Wyq16u* pKernel, int32_t kernelSize, int32_t xAnchor, uint32_t border, const Wyq16u* values,
               int32_t divisor, Wyq8u* pBuffer) {
  const float r = recip(divisor);
  if (kernelSize == 3)
    return rowPass<Wyq16u, Wyq16u, Ch>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 3, xAnchor, border, values,
                                       Unsigned16<Ch, 3>{pKernel, 3, r}, Inner<Ch, 3>{{pKernel, 3, r}});
  if (kernelSize == 5)
    return rowPass<Wyq16u, Wyq16u, Ch>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 5, xAnchor, border, values,
                                       Unsigned16<Ch, 5>{pKernel, 5, r}, Inner<Ch, 5>{{pKernel, 5, r}});
  if (kernelSize == 7)  // a common size, with its taps unrolled
    return rowPass<Wyq16u, Wyq16u, Ch>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, 7, xAnchor, border, values,
                                       Unsigned16<Ch, 7>{pKernel, 7, r}, Inner<Ch, 7>{{pKernel, 7, r}});
  return rowPass<Wyq16u, Wyq16u, Ch>(pSrc, srcStep >> 1, ppDst, pBuffer, width, height, kernelSize, xAnchor, border,
                                     values, Unsigned16<Ch, 0>{pKernel, kernelSize, r},
                                     Inner<Ch, 0>{{pKernel, kernelSize, r}});
}

}  // namespace

StatusCode ownFilterRowBorderPipeline_16u_C1R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16u* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, int32_t borderValue, int32_t divisor,
                                              Wyq8u* pBuffer) {
  const Wyq16u v = static_cast<Wyq16u>(borderValue);
  return run<1>(pSrc, srcStep, ppDst, width, height, pKernel, kernelSize, xAnchor, border, &v, divisor, pBuffer);
}

StatusCode ownFilterRowBorderPipeline_16u_C3R(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* const* ppDst, int32_t width,
                                              int32_t height, const Wyq16u* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, const Wyq16u* pBorderValue,
                                              int32_t divisor, Wyq8u* pBuffer) {
  return run<3>(pSrc, srcStep, ppDst, width, height, pKernel, kernelSize, xAnchor, border, pBorderValue, divisor,
                pBuffer);
}

}  // namespace pipeline
WYQ_NS_END
