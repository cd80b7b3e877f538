// Exact 2 x 2 means of 16-bit images of one, three and four interleaved channels: the sum of a channel's
// four samples in 32-bit integers, divided by 4 to the nearest with ties to even, (s + 1 + ((s >> 2) & 1))
// >> 2 with an arithmetic shift, independent of the floating-point rounding mode. The mean of four samples
// stays in the type's range.
#include "image/resize/resize.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

template <class T, int C>
void mean2x2(const T* src, intptr_t srcStep, int32_t width, T* dst, intptr_t dstStep, uint32_t rows) {
  const int32_t out = width / 2;  // destination elements per row
  for (uint32_t i = 0; i < rows; ++i) {
    const T* s0 = advance(src, 2 * static_cast<intptr_t>(i) * srcStep);
    const T* s1 = advance(s0, srcStep);
    T* d = advance(dst, static_cast<intptr_t>(i) * dstStep);
    int32_t j = 0;
    if constexpr (C == 1) {
      // 16 destination elements per step: each int32 lane holds a pair of neighbouring samples.
      using I = simd::VS32;
      constexpr int n = sizeof(I) / 4, K = 16 / n;
      for (; j + 16 <= out; j += 16) {
        simd::Pack<I, K> r;
        for (int q = 0; q < K; ++q) {
          I a, b;
          __builtin_memcpy(&a, s0 + 2 * (j + q * n), sizeof(I));
          __builtin_memcpy(&b, s1 + 2 * (j + q * n), sizeof(I));
          I sum;
          if constexpr (std::is_signed_v<T>) {
            sum = ((a << 16) >> 16) + (a >> 16) + ((b << 16) >> 16) + (b >> 16);
          } else {
            using U = simd::VU32;
            const U ua = reinterpret_cast<U>(a), ub = reinterpret_cast<U>(b);
            sum = reinterpret_cast<I>((ua & 0xFFFFu) + (ua >> 16) + (ub & 0xFFFFu) + (ub >> 16));
          }
          r.v[q] = (sum + 1 + ((sum >> 2) & 1)) >> 2;
        }
        simd::storeNarrowSat<T, !std::is_signed_v<T>>(d + j, r);
      }
    }
    for (; j < out / C; ++j)
      for (int c = 0; c < C; ++c) {
        const int32_t e = 2 * C * j + c;  // the pixel pair's first sample of channel c
        const int32_t sum = int32_t{s0[e]} + s0[e + C] + s1[e] + s1[e + C];
        d[C * j + c] = static_cast<T>((sum + 1 + ((sum >> 2) & 1)) >> 2);
      }
  }
}

}  // namespace

#define WYQ_RESIZE_MEAN(C, T, N)                                                                         \
  void ownSS##C##_21_special_##N(const T* src, intptr_t srcStep, int32_t width, T* dst, intptr_t dstStep, \
                                 uint32_t rows) {                                                         \
    mean2x2<T, C>(src, srcStep, width, dst, dstStep, rows);                                               \
  }
WYQ_RESIZE_MEAN(1, uint16_t, 16u)
WYQ_RESIZE_MEAN(3, uint16_t, 16u)
WYQ_RESIZE_MEAN(4, uint16_t, 16u)
WYQ_RESIZE_MEAN(1, int16_t, 16s)
WYQ_RESIZE_MEAN(3, int16_t, 16s)
WYQ_RESIZE_MEAN(4, int16_t, 16s)

}  // namespace resize
}  // namespace image
WYQ_NS_END
