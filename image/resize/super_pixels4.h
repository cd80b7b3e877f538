// The whole periods of an 8u four-channel accumulator row by the column tables, for the ratios without a
// fixed-ratio kernel or a direct tile (periods such as 320:213): the table-driven pixels' operations, with
// the tap count fixed at compile time, each tap's weight splatted and its byte offset formed once a tile
// rather than once a pixel, and four pixels' scaled sums converted and packed by one 16-byte store.
//
// With 32-byte integer registers a register holds two pixels, one per 128-bit half: where a row has two
// or more whole periods, pixel j of two neighbouring periods (their taps the same distance apart, h
// pixels, and their weights the same), so that a tap needs one offset and one weight register for both
// and the in-block packs leave each period's four pixels in one half; otherwise two neighbouring pixels.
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
  // Where the pairs are pixel j of two periods (`strided`), w[j t + k] holds tap k's weight in both halves
  // and off[0][j t + k] its byte offset from the period's first column; the second period's tap is h 16
  // bytes further.
  struct Pairs {
    V8 w[kMaxPeriod * kMaxTaps];
    int32_t off[2][kMaxPeriod * kMaxTaps];
    uint32_t count;  // pairs of a span
    intptr_t step;   // accumulator floats of a span
    bool strided;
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
      const ColumnSplit cs(g);
      tab.strided = (cs.B - cs.v) / g.h >= 2;
      if (tab.strided) {
        for (uint32_t k = 0; ok && k < g.n * g.t; ++k) tab.w[k] = simd::splat<V8>(g.colW[k]), tab.off[0][k] = g.colOff[k] * 16;
        return;
      }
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
  [[gnu::noinline]] uint8_t* run(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    const V4 sc = simd::splat<V4>(g.scale);
    const char* period = reinterpret_cast<const char*>(a + base * 4);
    // The taps of the period's pixel j: off[k] and wt[k] with off = tab.off + j TT and so on.
    const int32_t* off = tab.off;
    const V4 *wt = tab.w, *const wEnd = tab.w + g.n * TT;
    // Pixel j, then the next pixel (the next period's first after the last).
    const auto pixel = [&] {
      const V4 s = sum<V4, TT>([&](uint32_t k) { return simd::load<V4>(period + off[k]) * wt[k]; });
      off += TT, wt += TT;
      if (wt == wEnd) off = tab.off, wt = tab.w, period += static_cast<intptr_t>(g.h) * 16;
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
  [[gnu::noinline]] uint8_t* runPairs(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    const V8 sc = simd::splat<V8>(g.scale);
    const float* span = a + base * 4;
    const auto at = [&](int32_t bytes) { return reinterpret_cast<const char*>(span) + bytes; };
    // The taps of the span's pair q: lo[k], hi[k], wt[k] with lo = off[0] + q TT and so on.
    const int32_t *lo = tab.off[0], *hi = tab.off[1];
    const V8 *wt = tab.w, *const wEnd = tab.w + tab.count * TT;
    // Pair q, then the next pair (the next span's first after the last).
    const auto pair = [&] {
      const V8 s = sum<V8, TT>([&](uint32_t k) { return simd::loadHalves<V8>(at(lo[k]), at(hi[k])) * wt[k]; });
      lo += TT, hi += TT, wt += TT;
      if (wt == wEnd) lo = tab.off[0], hi = tab.off[1], wt = tab.w, span += tab.step;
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
      const float* w4 = reinterpret_cast<const float*>(wt);
      const V4 s = sum<V4, TT>([&](uint32_t k) {
        return simd::load<V4>(reinterpret_cast<const float*>(at(lo[k]))) * simd::load<V4>(w4 + 8 * k);
      });
      simd::Pack<I4, 1> x;
      x.v[0] = simd::toInt32(s * simd::splat<V4>(g.scale));
      simd::storeNarrowSat<uint8_t>(d, x);
      d += 4;
    }
    return d;
  }

  // Whole periods in pairs of periods, pixel j of both in one register; an odd count's last period one
  // pixel a 16-byte register with the low halves of the weights.
  template <uint32_t TT>
  [[gnu::noinline]] uint8_t* runStrided(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    const V8 sc = simd::splat<V8>(g.scale);
    const char* pa = reinterpret_cast<const char*>(a + base * 4);
    const intptr_t hb = static_cast<intptr_t>(g.h) * 16;  // bytes of one period's accumulator elements
    const uint32_t n = g.n;
    uint32_t p = 0;
    for (; p + 2 <= count; p += 2, pa += 2 * hb, d += 8 * n) {
      uint8_t* dh = d + 4 * n;
      const char* ph = pa + hb;
      const int32_t* off = tab.off[0];
      const V8* wt = tab.w;
      // Pixel j of both periods, then the next pixel's taps.
      const auto pair = [&] {
        const V8 s = sum<V8, TT>([&](uint32_t k) { return simd::loadHalves<V8>(pa + off[k], ph + off[k]) * wt[k]; });
        off += TT, wt += TT;
        return simd::toInt32(s * sc);
      };
      uint32_t j = 0;
      for (; j + 4 <= n; j += 4) {
        const I8 x0 = pair(), x1 = pair(), x2 = pair(), x3 = pair();
        const auto lo = simd::packSatBlocks<int16_t>(x0, x1), hi = simd::packSatBlocks<int16_t>(x2, x3);
        simd::storeHalves(d + 4 * j, dh + 4 * j, simd::packSatBlocks<uint8_t>(lo, hi));
      }
      for (; j < n; ++j) {
        const I8 x = pair();
        const auto h16 = simd::packSatBlocks<int16_t>(x, x);
        const __m256i b = simd::nat(simd::packSatBlocks<uint8_t>(h16, h16));
        _mm_storeu_si32(d + 4 * j, _mm256_castsi256_si128(b));
        _mm_storeu_si32(dh + 4 * j, _mm256_extracti128_si256(b, 1));
      }
    }
    if (p < count) {
      const V4 sc4 = simd::splat<V4>(g.scale);
      const auto pixel = [&](uint32_t j) {
        const int32_t* off = tab.off[0] + j * TT;
        const float* wt = reinterpret_cast<const float*>(tab.w + j * TT);
        const V4 s = sum<V4, TT>([&](uint32_t k) { return simd::load<V4>(pa + off[k]) * simd::load<V4>(wt + 8 * k); });
        return simd::toInt32(s * sc4);
      };
      uint32_t j = 0;
      for (; j + 4 <= n; j += 4, d += 16) {
        simd::Pack<I4, 4> x;
        for (uint32_t kk = 0; kk < 4; ++kk) x.v[kk] = pixel(j + kk);
        simd::storeNarrowSat<uint8_t>(d, x);
      }
      for (; j < n; ++j, d += 4) {
        simd::Pack<I4, 1> x;
        x.v[0] = pixel(j);
        simd::storeNarrowSat<uint8_t>(d, x);
      }
    }
    return d;
  }

  uint8_t* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, uint8_t* d) const {
    if (ok) {
      if constexpr (kPairs) {
        if (tab.strided) {
          switch (g.t) {
            case 2: return runStrided<2>(g, a, base, count, d);
            case 3: return runStrided<3>(g, a, base, count, d);
            default: return runStrided<4>(g, a, base, count, d);
          }
        }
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
