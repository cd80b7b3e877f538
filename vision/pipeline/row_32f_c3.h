// The three-channel 32f row pass of sizes other than 3 and 5 (row_32f.cpp), shared with the Gaussian's
// pass whose edge outputs are vector steps too (row_32f_edges.cpp): its scalar outputs and inner body.
#ifndef WYQ_VISION_PIPELINE_ROW_32F_C3_H
#define WYQ_VISION_PIPELINE_ROW_32F_C3_H

#include "simd/simd.h"
#include "vision/pipeline/pipeline.h"
#include "vision/pipeline/vec.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {

template <int Ch>
inline float px(const uint8_t* w, int64_t j) {
  return ld<float>(w + j * Ch * 4);
}

struct ThreeChannelAny {
  const float* k;
  int32_t n, head;  // head = (-anchor) mod 4
  float operator()(const uint8_t* w, Place pl, int) const {
    bool block = false;
    if (pl.inner) {
      const int64_t h = head < pl.count ? head : pl.count, rest = pl.count - h;
      const int64_t blocks = rest > 4 ? (rest - 1) / 4 : 0;
      block = pl.i >= h && pl.i < h + 4 * blocks;
    }
    if (block) {
      float s = k[0] * px<3>(w, 0);
      for (int32_t j = 1; j < n; ++j) s = s + k[j] * px<3>(w, j);
      return s;
    }
    float even = 0.0f, odd = 0.0f;
    for (int32_t m = 0; m < n / 2; ++m) {
      even = even + k[2 * m] * px<3>(w, 2 * m);
      odd = odd + k[2 * m + 1] * px<3>(w, 2 * m + 1);
    }
    float s = even + odd;
    if (n & 1) s = s + k[n - 1] * px<3>(w, n - 1);
    return s;
  }
};

// ---- vector bodies of the inner outputs ------------------------------------------------------------------
// Element e of the inner outputs (pixel e / Ch, channel e % Ch) has tap j at element e + j Ch of the row,
// so a step of kL elements reads no further than the row's end. Each lane does its scalar form's
// operations in their order; the place splits are kept by running each part up to its own end.
using simd::VF;
constexpr int kL = simd::Lanes<VF>::kN;

WYQ_SIMD_INLINE VF vx(const uint8_t* p, int64_t j, int ch) { return simd::load<VF>(p + j * ch * 4); }

// Elements [e, hi): vector steps of f, then op one by one; returns hi.
template <int Ch, class Op, class F>
inline int64_t part(int64_t e, int64_t hi, const uint8_t* row, uint8_t* d, int64_t count, const Op& op, F f) {
  for (; e + kL <= hi; e += kL) simd::store(d + e * 4, f(row + e * 4));
  for (; e < hi; ++e) {
    const int64_t i = e / Ch;
    st<float>(d + e * 4, op(row + e * 4, Place{true, i, count}, static_cast<int>(e - i * Ch)));
  }
  return hi;
}
// The taps held in registers for a call of a vector body.
inline auto heldOf(const float* k, int32_t n) {
  return vec::heldTaps<VF>([k](int32_t j) { return k[j]; }, n);
}
// The tap-order sum k0 x0 + k1 x1 + ... of n taps Ch elements apart.
template <int Ch, int K, class Taps>
WYQ_SIMD_INLINE VF tapOrder(const uint8_t* p, const Taps& k, int32_t n) {
  const int32_t taps = K ? K : n;
  VF s = k[0] * vx(p, 0, Ch);
  for (int32_t j = 1; j < taps; ++j) s = s + k[j] * vx(p, j, Ch);
  return s;
}

template <int K>  // 0: any size
struct ThreeChannelAnyInner {
  ThreeChannelAny op;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    const int64_t count = m / 3, h = op.head < count ? op.head : count, rest = count - h;
    const int64_t blocks = rest > 4 ? (rest - 1) / 4 : 0;
    const int32_t n = K ? K : op.n;
    if (m < kL) return 0;
    const auto k = heldOf(op.k, n);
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
    int64_t e = part<3>(0, 3 * h, row, d, count, op, evenOdd);
    e = part<3>(e, 3 * (h + 4 * blocks), row, d, count, op, [&](const uint8_t* p) { return tapOrder<3, K>(p, k, n); });
    for (; e + kL <= m; e += kL) simd::store(d + e * 4, evenOdd(row + e * 4));
    return e;
  }
};

}  // namespace
}  // namespace pipeline
WYQ_NS_END

#endif
