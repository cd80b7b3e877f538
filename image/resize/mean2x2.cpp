// Exact 2 x 2 means of 16-bit images of one, three and four interleaved channels: the sum of a channel's
// four samples in 32-bit integers, divided by 4 to the nearest with ties to even, (s + 1 + ((s >> 2) & 1))
// >> 2 with an arithmetic shift, independent of the floating-point rounding mode. The mean of four samples
// stays in the type's range. And the 8-bit means of the 14-bit linear path, ties rounded up.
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

// Rounded 2 x 2 means of 8-bit images, (s + 2) >> 2 for the sum s of a channel's four samples.
template <int C>
void linearHalf8u(const uint8_t* src, intptr_t srcStep, int32_t out, uint8_t* dst, intptr_t dstStep, int32_t rows) {
  for (int32_t i = 0; i < rows; ++i) {
    const uint8_t* s0 = advance(src, 2 * static_cast<intptr_t>(i) * srcStep);
    const uint8_t* s1 = advance(s0, srcStep);
    uint8_t* d = advance(dst, static_cast<intptr_t>(i) * dstStep);
    int32_t j = 0;
    if constexpr (C == 1) {
      // 16 destination elements per step: each 16-bit lane holds a pair of neighbouring samples.
      using U = simd::VU16;
      constexpr int n = sizeof(U) / 2, K = 16 / n;
      for (; j + 16 <= out; j += 16) {
        simd::Pack<simd::VS16, K> r;
        for (int q = 0; q < K; ++q) {
          U a, b;
          __builtin_memcpy(&a, s0 + 2 * (j + q * n), sizeof(U));
          __builtin_memcpy(&b, s1 + 2 * (j + q * n), sizeof(U));
          const U sum = (a & 0xFF) + (a >> 8) + (b & 0xFF) + (b >> 8);  // at most 1020
          r.v[q] = reinterpret_cast<simd::VS16>((sum + 2) >> 2);
        }
        simd::storeNarrowSat<uint8_t>(d + j, r);
      }
    } else {
      // Two destination pixels per 16-byte load of each row (four source pixels; three channels use 12 of
      // the bytes, so the load stays inside the tile's 6 * out bytes only while 6j + 16 fits): the left and
      // right samples of each channel spread to 16-bit lanes by one shuffle each.
      using B = simd::Vec<uint8_t, 16>;
      using H = simd::Vec<int16_t, 16>;
      struct Masks {
        uint8_t a[16], b[16];
        constexpr Masks() : a(), b() {
          for (int k = 0; k < 8; ++k) {
            const bool used = k < 2 * C;
            const int e = 2 * C * (k / C) + k % C;
            a[2 * k] = used ? static_cast<uint8_t>(e) : 0x80;
            b[2 * k] = used ? static_cast<uint8_t>(e + C) : 0x80;
            a[2 * k + 1] = b[2 * k + 1] = 0x80;
          }
        }
      };
      static constexpr Masks m{};
      for (; 2 * C * j + 16 <= 2 * C * out; j += 2) {
        B x, y;
        __builtin_memcpy(&x, s0 + 2 * C * j, 16);
        __builtin_memcpy(&y, s1 + 2 * C * j, 16);
        const H sum = reinterpret_cast<H>(simd::shuffleBytes(x, m.a)) + reinterpret_cast<H>(simd::shuffleBytes(x, m.b)) +
                      reinterpret_cast<H>(simd::shuffleBytes(y, m.a)) + reinterpret_cast<H>(simd::shuffleBytes(y, m.b));
        const H r = (sum + 2) >> 2;
        const simd::Vec<uint8_t, 16> v = simd::packSat<uint8_t>(r, r);
        __builtin_memcpy(d + C * j, &v, 2 * C);
      }
    }
    for (; j < out; ++j)
      for (int c = 0; c < C; ++c) {
        const int32_t e = 2 * C * j + c;
        const int32_t sum = int32_t{s0[e]} + s0[e + C] + s1[e] + s1[e + C];
        d[C * j + c] = static_cast<uint8_t>((sum + 2) >> 2);
      }
  }
}
template void linearHalf8u<1>(const uint8_t*, intptr_t, int32_t, uint8_t*, intptr_t, int32_t);
template void linearHalf8u<3>(const uint8_t*, intptr_t, int32_t, uint8_t*, intptr_t, int32_t);
template void linearHalf8u<4>(const uint8_t*, intptr_t, int32_t, uint8_t*, intptr_t, int32_t);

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
