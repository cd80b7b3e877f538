// The square-kernel bilateral filter of 8u pixels (one channel, or three interleaved with the L1 norm) over
// a run of pixels whose windows lie wholly in memory. Each pixel sums its taps in window order exactly
// as the general path does (sum += w·t, acc += (v·w)·t, w the range weight of the integer key from the
// caller's complete key table, t the spatial weight); the vector body holds one pixel per lane, so every
// lane sees the same operations in the same order. Vector = false is the scalar body the tails use.
#ifndef WYQ_IMAGE_FILTER_BILATERAL_SQUARE_ROWS_H
#define WYQ_IMAGE_FILTER_BILATERAL_SQUARE_ROWS_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {

// 8u store of r = mean + 0.5: rounded, ties to even as computed in float, saturated to 0 … 255, NaN → 0.
inline uint8_t store8u(float r) {
  if (!(r >= 0.0f)) return 0;
  if (r >= 256.0f) return 255;
  int32_t n = static_cast<int32_t>(r);
  if ((n & 1) && static_cast<float>(n) == r) --n;
  return static_cast<uint8_t>(n > 255 ? 255 : n);
}

// rows[j] (j < KH) points at the first window column (the run's first pixel − rx) of window row j, centre at
// the run's first pixel, dst at its first destination pixel; table holds the KW·KH spatial weights.
// keyW holds the weight of every key the run can form (256 for one channel, 766 for three). The three-
// channel vector body reads 4 bytes per pixel, one past the pixel, so it leaves the run's last pixel to the
// scalar body.
template <bool Vector, int CH>
void squareRun8u(const uint8_t* const* rows, const uint8_t* centre, intptr_t n, int32_t KW, int32_t KH,
                 const float* keyW, const float* table, uint8_t* dst) {
  intptr_t p = 0;
  if constexpr (Vector) {
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    using VF = simd::Vec<float, simd::kIntBytes>;
    constexpr int N = simd::Lanes<VI>::kN;
    VI lane3;
    for (int l = 0; l < N; ++l) lane3[l] = 3 * l;
    auto pixel = [&](const uint8_t* at, VI (&v)[CH]) {
      if constexpr (CH == 1) {
        v[0] = simd::loadWiden<VI, uint8_t>(at);
      } else {
        const VI g = simd::gatherBytes32(at, lane3);
        v[0] = g & 0xFF;
        v[1] = (g >> 8) & 0xFF;
        v[2] = (g >> 16) & 0xFF;
      }
    };
    for (; p + N + (CH == 3 ? 1 : 0) <= n; p += N) {
      VI c[CH];
      pixel(centre + p * CH, c);
      VF sum = simd::zero<VF>(), acc[CH];
      for (int i = 0; i < CH; ++i) acc[i] = simd::zero<VF>();
      const float* t = table;
      for (int32_t j = 0; j < KH; ++j) {
        const uint8_t* r = rows[j] + p * CH;
        for (int32_t i = 0; i < KW; ++i, ++t) {
          VI v[CH];
          pixel(r + i * CH, v);
          VI key = simd::zero<VI>();
          for (int ch = 0; ch < CH; ++ch) {
            const VI d = v[ch] - c[ch];
            key = key + (d < 0 ? -d : d);
          }
          const VF w = simd::gather(keyW, key);
          const VF tv = simd::splat<VF>(*t);
          sum = sum + w * tv;
          for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (simd::toFloat(v[ch]) * w) * tv;
        }
      }
      for (int ch = 0; ch < CH; ++ch) {
        const VF r = acc[ch] / sum + 0.5f;
        for (int l = 0; l < N; ++l) dst[(p + l) * CH + ch] = store8u(r[l]);
      }
    }
  }
  for (; p < n; ++p) {
    const uint8_t* c = centre + p * CH;
    float sum = 0, acc[CH] = {};
    const float* t = table;
    for (int32_t j = 0; j < KH; ++j) {
      const uint8_t* r = rows[j] + p * CH;
      for (int32_t i = 0; i < KW; ++i, ++t) {
        const uint8_t* v = r + i * CH;
        int32_t key = 0;
        for (int ch = 0; ch < CH; ++ch) {
          const int32_t d = int32_t(v[ch]) - int32_t(c[ch]);
          key += d < 0 ? -d : d;
        }
        const float w = keyW[key];
        sum = sum + w * *t;
        for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (static_cast<float>(v[ch]) * w) * *t;
      }
    }
    for (int ch = 0; ch < CH; ++ch) dst[p * CH + ch] = store8u(acc[ch] / sum + 0.5f);
  }
}

}  // namespace bilateral
}  // namespace image
WYQ_NS_END

#endif
