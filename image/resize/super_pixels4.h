// The whole periods of an 8u four-channel accumulator row by the column tables, for the ratios without a
// fixed-ratio kernel or a direct tile (periods such as 320:213): the table-driven pixels' operations, with
// the tap count fixed at compile time, each tap's weight splatted once a tile rather than once a pixel,
// and four pixels' scaled sums converted and packed by one 16-byte store.
#ifndef WYQ_IMAGE_RESIZE_SUPER_PIXELS4_H
#define WYQ_IMAGE_RESIZE_SUPER_PIXELS4_H

#include "image/resize/super.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {

template <Sum R>
struct PixelRow8uC4 {
  using V4 = simd::Vec<float, 16>;
  using I4 = simd::Vec<int32_t, 16>;
  static constexpr uint32_t kMaxPeriod = 256, kMaxTaps = 4;
  // Tap k of pixel j of the period: weight w[j t + k] in every lane. Used where t is 2 .. 4 and the period
  // at most kMaxPeriod pixels, else the rows take tablePixels.
  V4 w[kMaxPeriod * kMaxTaps];
  bool ok;

  explicit PixelRow8uC4(const Geometry& g) : ok(g.t >= 2 && g.t <= kMaxTaps && g.n <= kMaxPeriod) {
    for (uint32_t k = 0; ok && k < g.n * g.t; ++k) w[k] = simd::splat<V4>(g.colW[k]);
  }

  template <uint32_t TT>
  uint8_t* run(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    const V4 sc = simd::splat<V4>(g.scale);
    uint32_t j = 0;
    // Pixel j of the period at base, then the next pixel (the next period's first after the last).
    const auto pixel = [&] {
      const int32_t* off = g.colOff + j * TT;
      const V4* wt = w + j * TT;
      const V4 s = tapSum<R, V4>(TT, [&](uint32_t k) { return simd::load<V4>(a + (base + off[k]) * 4) * wt[k]; });
      if (++j == g.n) j = 0, base += g.h;
      return simd::toInt32(s * sc);
    };
    const size_t total = static_cast<size_t>(count) * g.n;
    size_t i = 0;
    for (; i + 4 <= total; i += 4, d += 16) {
      simd::Pack<I4, 4> x;
      for (int kk = 0; kk < 4; ++kk) x.v[kk] = pixel();
      simd::storeNarrowSat<uint8_t>(d, x);
    }
    for (; i < total; ++i, d += 4) {
      simd::Pack<I4, 1> x;
      x.v[0] = pixel();
      simd::storeNarrowSat<uint8_t>(d, x);
    }
    return d;
  }

  uint8_t* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    if (ok) {
      switch (g.t) {
        case 2: return run<2>(g, a, base, count, d);
        case 3: return run<3>(g, a, base, count, d);
        default: return run<4>(g, a, base, count, d);
      }
    }
    for (uint32_t k = 0; k < count; ++k, base += g.h) d = tablePixels<uint8_t, 4, R>(g, a, 0, g.n, base, d);
    return d;
  }
};

}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
