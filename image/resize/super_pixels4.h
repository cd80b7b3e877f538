// The whole periods of an 8u four-channel accumulator row by the column tables, for the ratios without a
// fixed-ratio kernel or a direct tile (periods such as 320:213): the table-driven pixels' operations, with
// the tap count fixed at compile time, each tap's weight splatted and its byte offset formed once a tile
// rather than once a pixel, and four pixels' scaled sums converted and packed by one 16-byte store.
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
  using V8 = simd::Vec<float, 32>;
  using I8 = simd::Vec<int32_t, 32>;
  static constexpr uint32_t kMaxPeriod = 256, kMaxTaps = 4;
  // With 32-byte integer registers (whose packs narrow 32-byte registers) two neighbouring pixels share a
  // register, one per 128-bit half: each half takes its pixel's loads, products and sums in the order of
  // the 16-byte form, so only the register count per pixel changes.
  static constexpr bool kPairs = simd::kIntBytes == 32;
  // Tap k of pixel j of the period: weight w[j t + k] in every lane. Used where t is 2 .. 4 and the period
  // at most kMaxPeriod pixels, else the rows take tablePixels.
  struct Singles {
    V4 w[kMaxPeriod * kMaxTaps];
    int32_t off[kMaxPeriod * kMaxTaps];  // tap k of pixel j: its byte offset from the period's first column
  };
  // Pixels 2q and 2q + 1 of a span of whole periods with an even pixel count (one period, or two where n
  // is odd, so at most kMaxPeriod pairs): tap k's byte offsets from the span's first column,
  // off[0][q t + k] and off[1][q t + k] (below 2 h 16 bytes), and their weights, w[q t + k] (the first
  // pixel's in the low half).
  struct Pairs {
    V8 w[kMaxPeriod * kMaxTaps];
    int32_t off[2][kMaxPeriod * kMaxTaps];
    uint32_t count;  // pairs of a span
    intptr_t step;   // accumulator floats of a span
  };
  // A pixel's products added by rule R. Left to right the sum starts from the first product rather than
  // from 0: the accumulator holds sums of 8u samples by non-negative row weights and the column weights
  // are +0 or more, so every product is +0 or more (never -0 or NaN), to which adding +0 changes nothing.
  template <class V, uint32_t TT, class P>
  static WYQ_SIMD_INLINE V sum(P p) {
    if constexpr (R == Sum::LeftToRight) {
      V s = p(0);
      for (uint32_t k = 1; k < TT; ++k) s = s + p(k);
      return s;
    } else {
      return tapSum<R, V>(TT, p);
    }
  }

  std::conditional_t<kPairs, Pairs, Singles> tab;
  bool ok;

  explicit PixelRow8uC4(const Geometry& g) : ok(g.t >= 2 && g.t <= kMaxTaps && g.n <= kMaxPeriod) {
    if constexpr (kPairs) {
      const uint32_t periods = g.n % 2 == 0 ? 1 : 2;
      tab.count = g.n * periods / 2;
      tab.step = static_cast<intptr_t>(g.h) * periods * 4;
      for (uint32_t q = 0; ok && q < tab.count; ++q) {
        alignas(32) float w[8];
        for (uint32_t k = 0; k < g.t; ++k) {
          for (uint32_t half = 0; half < 2; ++half) {
            const uint32_t p = 2 * q + half, j = p % g.n;
            tab.off[half][q * g.t + k] = (g.colOff[j * g.t + k] + static_cast<int32_t>((p / g.n) * g.h)) * 16;
            for (int c = 0; c < 4; ++c) w[4 * half + c] = g.colW[j * g.t + k];
          }
          tab.w[q * g.t + k] = simd::load<V8>(w);
        }
      }
    } else {
      for (uint32_t k = 0; ok && k < g.n * g.t; ++k) tab.w[k] = simd::splat<V4>(g.colW[k]), tab.off[k] = g.colOff[k] * 16;
    }
  }

  template <uint32_t TT>
  uint8_t* run(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    const V4 sc = simd::splat<V4>(g.scale);
    const char* period = reinterpret_cast<const char*>(a + base * 4);
    uint32_t j = 0;
    // Pixel j of the period, then the next pixel (the next period's first after the last).
    const auto pixel = [&] {
      const int32_t* off = tab.off + j * TT;
      const V4* wt = tab.w + j * TT;
      const V4 s = sum<V4, TT>([&](uint32_t k) { return simd::load<V4>(period + off[k]) * wt[k]; });
      if (++j == g.n) j = 0, period += static_cast<intptr_t>(g.h) * 16;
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

  template <uint32_t TT>
  uint8_t* runPairs(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    const V8 sc = simd::splat<V8>(g.scale);
    const float* span = a + base * 4;
    uint32_t q = 0;
    const auto at = [&](int32_t bytes) { return reinterpret_cast<const char*>(span) + bytes; };
    // Pair q of the span, then the next pair (the next span's first after the last).
    const auto pair = [&] {
      const int32_t *lo = tab.off[0] + q * TT, *hi = tab.off[1] + q * TT;
      const V8* wt = tab.w + q * TT;
      const V8 s = sum<V8, TT>([&](uint32_t k) { return simd::loadHalves<V8>(at(lo[k]), at(hi[k])) * wt[k]; });
      if (++q == tab.count) q = 0, span += tab.step;
      return simd::toInt32(s * sc);
    };
    const size_t total = static_cast<size_t>(count) * g.n;
    size_t i = 0;
    for (; i + 4 <= total; i += 4, d += 16) {
      simd::Pack<I8, 2> x;
      x.v[0] = pair();
      x.v[1] = pair();
      simd::storeNarrowSat<uint8_t>(d, x);
    }
    if (i + 2 <= total) {
      simd::Pack<I8, 1> x;
      x.v[0] = pair();
      simd::storeNarrowSat<uint8_t>(d, x);
      i += 2, d += 8;
    }
    if (i < total) {
      // The last pixel, an odd count's: the low half of pair q.
      const int32_t* lo = tab.off[0] + q * TT;
      const float* wt = g.colW + (2 * q % g.n) * TT;
      const V4 s = sum<V4, TT>([&](uint32_t k) {
        return simd::load<V4>(reinterpret_cast<const float*>(at(lo[k]))) * simd::splat<V4>(wt[k]);
      });
      simd::Pack<I4, 1> x;
      x.v[0] = simd::toInt32(s * simd::splat<V4>(g.scale));
      simd::storeNarrowSat<uint8_t>(d, x);
      d += 4;
    }
    return d;
  }

  uint8_t* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    if (ok) {
      if constexpr (kPairs) {
        switch (g.t) {
          case 2: return runPairs<2>(g, a, base, count, d);
          case 3: return runPairs<3>(g, a, base, count, d);
          default: return runPairs<4>(g, a, base, count, d);
        }
      } else {
        switch (g.t) {
          case 2: return run<2>(g, a, base, count, d);
          case 3: return run<3>(g, a, base, count, d);
          default: return run<4>(g, a, base, count, d);
        }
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
