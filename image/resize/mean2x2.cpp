// Exact 2 x 2 means of 16-bit images of one, three and four interleaved channels: the sum of a channel's
// four samples in 32-bit integers, divided by 4 to the nearest with ties to even, (s + 1 + ((s >> 2) & 1))
// >> 2 with an arithmetic shift, independent of the floating-point rounding mode. The mean of four samples
// stays in the type's range. And the 8-bit means of the super-sampling path (ties to even) and of the
// 14-bit linear path (ties rounded up).
#include "image/resize/resize.h"
#include "image/resize/super.h"
#include "simd/mul_high_rounded.h"
#include "simd/quarter_even.h"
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
          // Each lane's two samples added by one multiply-add of pairs with ones. Unsigned samples are
          // first moved to signed by flipping the top bit (x - 32768), so the lane holds s - 4 * 32768 = t;
          // t >> 2 has the parity of s >> 2, and the rounding's constant adds the 4 * 32768 back.
          using S = simd::Vec<int16_t, sizeof(I)>;
          const S ones = simd::splat<S>(1);
          constexpr int32_t kOff = std::is_signed_v<T> ? 0 : 4 * 32768;
          if constexpr (!std::is_signed_v<T>) {
            const I flip = simd::splat<I>(static_cast<int32_t>(0x80008000u));
            a ^= flip, b ^= flip;
          }
          const I sum =
              simd::mulAddPairs(reinterpret_cast<S>(a), ones) + simd::mulAddPairs(reinterpret_cast<S>(b), ones);
          r.v[q] = (sum + (kOff + 1) + ((sum >> 2) & 1)) >> 2;
        }
        simd::storeNarrowSat<T, !std::is_signed_v<T>>(d + j, r);
      }
    } else {
      // Three and four channels, j counting pixels: one output pixel per 16-byte register of int32 lanes,
      // the pair's samples of each channel in both rows widened and added; two pixels per narrowing
      // store. A three-channel register's fourth lane is the next pixel's first sample, left out of the
      // 12 bytes stored; its second load ends one element past the pair, so the row's last pixel (whose
      // pair ends the source row) stays with the scalar loop.
      using I = simd::Vec<int32_t, 16>;
      auto mean = [&](int32_t q) {
        const int32_t e = 2 * C * q;
        const I sum = simd::loadWiden<I, T>(s0 + e) + simd::loadWiden<I, T>(s0 + e + C) +
                      simd::loadWiden<I, T>(s1 + e) + simd::loadWiden<I, T>(s1 + e + C);
        return (sum + 1 + ((sum >> 2) & 1)) >> 2;
      };
      static constexpr uint8_t kDrop4th[16] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 0x80, 0x80, 0x80, 0x80};
      const int32_t pixels = out / C, vec = C == 4 ? pixels : pixels - 1;
      using E = std::conditional_t<std::is_signed_v<T>, int16_t, uint16_t>;
      for (; j + 2 <= vec; j += 2) {
        const auto two = simd::packSat<E>(mean(j), mean(j + 1));
        if constexpr (C == 4) {
          simd::store(d + 4 * j, two);
        } else {
          const simd::Vec<uint8_t, 16> b = simd::shuffleBytes(simd::as<simd::Vec<uint8_t, 16>>(two), kDrop4th);
          __builtin_memcpy(d + 3 * j, &b, 12);
        }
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

// The rows of 8u means: the sums of each channel's four samples in 16-bit lanes (at most 1020), four
// samples at a time gathered by byte shuffles and added by the byte multiply-add.
namespace {
// Passes, Fetch (the linear resize's one-channel rows): 32 outputs a pass, each pass with Fetch also asking
// for the line `ahead` bytes past the one it starts in each row (see linearHalf8u).
template <int C, bool TiesUp, bool Fetch = false, bool Passes = Fetch>
WYQ_SIMD_INLINE void quadMeanRowBody8u(const uint8_t* r0, const uint8_t* r1, uint8_t* drow, size_t n,
                                       intptr_t ahead = 0) {
  using V16 = simd::Vec<int16_t, simd::kIntBytes>;
  constexpr size_t L = simd::Lanes<V16>::kN;
  struct Masks {
    uint8_t m[3][2][16];
  };
  // One, two and four channels (m[0][0]): output k of each 16 bytes (k = 0 .. 7, the pair k / C, channel
  // k mod C) takes bytes 2 C (k / C) + k mod C and that + C, brought next to each other. Three channels:
  // for output e of a block of eight (k mod 3 fixes the pattern), its pair of source bytes 2e - e mod 3
  // and that + 3, relative to the block's first a(k) = 16 k - 8 k mod 3, from the register loaded at a(k)
  // (m[k][0], below 16) or at a(k) + 8 (m[k][1]).
  static constexpr Masks kMasks = [] {
    Masks r{};
    if (C != 3) {
      for (int k = 0; k < 8; ++k) {
        const int e = 2 * C * (k / C) + k % C;
        r.m[0][0][2 * k] = static_cast<uint8_t>(e);
        r.m[0][0][2 * k + 1] = static_cast<uint8_t>(e + C);
      }
      return r;
    }
    for (int k = 0; k < 3; ++k) {
      const int a = 16 * k - (8 * k) % 3;
      for (int i = 0; i < 16; ++i) {
        const int e = 8 * k + i / 2, rel = 2 * e - e % 3 + (i & 1) * 3 - a;
        r.m[k][0][i] = rel < 16 ? static_cast<uint8_t>(rel) : 0x80;
        r.m[k][1][i] = rel >= 16 ? static_cast<uint8_t>(rel - 8) : 0x80;
      }
    }
    return r;
  }();
  // s / 4 to the nearest with halves to even, or (TiesUp) as (s + 2) >> 2: half() of a sum, narrow() of two
  // registers of sums to bytes in lane order. (Three channels keep half(): the table's carry measured
  // 0.99-1.00 of it in the 16-byte builds without VEX, and about 1.02 with it.)
  // Ties up in lanes as one rounded high product: (s * 8192 + 2^14) >> 15 = (s + 2) >> 2 for sums to 1020.
  auto half = [](auto s) {
    if constexpr (!TiesUp) return (s + 1 + ((s >> 2) & 1)) >> 2;
    else if constexpr (std::is_integral_v<decltype(s)>) return (s + 2) >> 2;
    else return simd::mulHighRounded(s, simd::splat<decltype(s)>(int16_t{8192}));
  };
  auto narrow = [&](auto a, auto b) {
    if constexpr (TiesUp) return simd::packSat<uint8_t>(half(a), half(b));
    else return simd::quartersHalfEven(a, b);
  };
  size_t j = 0;
  if constexpr (C == 3) {
    // Blocks of eight outputs: block k's pairs lie within 24 source bytes from a(k), gathered into one
    // register by two byte shuffles, summed by the byte multiply-add. Pairs of blocks per store; the
    // last block's loads end at a(k + 1) + 24 <= 16 k + 40, inside the 2 n bytes of the rows.
    using B16 = simd::Vec<uint8_t, 16>;
    using S16 = simd::Vec<int16_t, 16>;
    const simd::Vec<int8_t, 16> ones = simd::splat<simd::Vec<int8_t, 16>>(1);
    auto block = [&](const uint8_t* r, size_t k) {
      const size_t a = 16 * k - (8 * k) % 3;
      const B16 x = simd::load<B16>(r + a), y = simd::load<B16>(r + a + 8);
      const B16 p = simd::shuffleBytes(x, kMasks.m[k % 3][0]) | simd::shuffleBytes(y, kMasks.m[k % 3][1]);
      return simd::mulAddBytes(p, ones);
    };
    size_t k = 0;
    if constexpr (simd::kIntBytes == 32) {
      // Six blocks a step: blocks k + i and k + i + 3, which take the same shuffles, in the two halves of
      // one register (a(k + i + 3) = a(k + i) + 48), packed within the halves. Block k + 5's loads end at
      // a(k + 5) + 24 <= 16 k + 104.
      using B32 = simd::Vec<uint8_t, 32>;
      const simd::Vec<int8_t, 32> ones32 = simd::splat<simd::Vec<int8_t, 32>>(1);
      auto blocks = [&](const uint8_t* r, size_t i) {
        const size_t a = 16 * i - (8 * i) % 3;
        const B32 x = simd::loadHalves<B32>(r + a, r + a + 48), y = simd::loadHalves<B32>(r + a + 8, r + a + 56);
        const B32 p = simd::shuffleBytes(x, kMasks.m[i % 3][0]) | simd::shuffleBytes(y, kMasks.m[i % 3][1]);
        return simd::mulAddBytes(p, ones32);
      };
      for (; 16 * k + 104 <= 2 * n; k += 6) {
        const auto q0 = half(blocks(r0, k) + blocks(r1, k)), q1 = half(blocks(r0, k + 1) + blocks(r1, k + 1));
        const auto q2 = half(blocks(r0, k + 2) + blocks(r1, k + 2));
        simd::storeHalves(drow + 8 * k, drow + 8 * k + 24, simd::packSatBlocks<uint8_t>(q0, q1));
        uint8_t c[32];
        const auto p2 = simd::packSatBlocks<uint8_t>(q2, q2);
        __builtin_memcpy(c, &p2, 32);
        __builtin_memcpy(drow + 8 * k + 16, c, 8);
        __builtin_memcpy(drow + 8 * k + 40, c + 16, 8);
      }
    }
    for (; 16 * k + 40 <= 2 * n; k += 2) {
      const S16 q0 = half(block(r0, k) + block(r1, k)), q1 = half(block(r0, k + 1) + block(r1, k + 1));
      simd::store(drow + 8 * k, simd::packSat<uint8_t>(q0, q1));
    }
    // One more block where its loads, ending at a(k) + 24 <= 16 k + 24, fit.
    if (16 * k + 24 <= 2 * n) {
      const S16 q0 = half(block(r0, k) + block(r1, k));
      simd::storePartial(drow + 8 * k, simd::packSat<uint8_t>(q0, q0), 8);
      ++k;
    }
    j = 8 * k;
  } else {
    // 2 L outputs from 4 L bytes of each row: the byte multiply-add by ones adds the two samples of each
    // output that a row holds (neighbouring bytes once the pairs are brought together), 510 at most.
    using B = simd::Vec<uint8_t, sizeof(V16)>;
    const simd::Vec<int8_t, sizeof(V16)> ones = simd::splat<simd::Vec<int8_t, sizeof(V16)>>(1);
    auto pairs = [&](const uint8_t* p) {
      B x = simd::load<B>(p);
      if constexpr (C != 1) x = simd::shuffleBytes(x, kMasks.m[0][0]);
      return simd::mulAddBytes(x, ones);
    };
    auto step = [&](size_t at) {
      const V16 s0 = pairs(r0 + 2 * at) + pairs(r1 + 2 * at);
      const V16 s1 = pairs(r0 + 2 * at + 2 * L) + pairs(r1 + 2 * at + 2 * L);
      simd::store(drow + at, narrow(s0, s1));
    };
    if constexpr (Passes) {
      // 32 outputs (64 bytes of each row) a pass: two steps in the 16-byte builds, where the one-step loop
      // ran 1.25-1.3 times as long at some placements of its code (0 and 16 bytes into a 64-byte line) and the
      // two-step one alike at all 16 placements tried.
      for (; j + 32 <= n; j += 32) {
        if constexpr (Fetch) {
          __builtin_prefetch(r0 + 2 * j + ahead);
          __builtin_prefetch(r1 + 2 * j + ahead);
        }
        for (size_t k = 0; k < 32; k += 2 * L) step(j + k);
      }
    }
    for (; j + 2 * L <= n; j += 2 * L) step(j);
  }
  for (; j < n; ++j) {
    const size_t x = 2 * (j / C) * C + j % C;
    const int s = r0[x] + r0[x + C] + r1[x] + r1[x + C];
    drow[j] = static_cast<uint8_t>(half(s));
  }
}

}  // namespace

template <int C, bool TiesUp>
void quadMeanRow8u(const uint8_t* r0, const uint8_t* r1, uint8_t* drow, size_t n) {
  quadMeanRowBody8u<C, TiesUp>(r0, r1, drow, n);
}

// The same rows one after another in one call: the masks and constants set once, no call per row (at
// 64 x 64 the per-row call and reloads took about a quarter of the time).
namespace {
template <int C, bool TiesUp, bool Passes = false>
WYQ_SIMD_INLINE void quadMeanRowsBody8u(const uint8_t* r0, const uint8_t* r1, intptr_t srcStep, uint8_t* drow,
                                        intptr_t dstStep, size_t n, uint32_t rows) {
  for (uint32_t i = 0; i < rows; ++i, r0 += srcStep, r1 += srcStep, drow += dstStep)
    quadMeanRowBody8u<C, TiesUp, false, Passes>(r0, r1, drow, n);
}
}  // namespace

template <int C>
void quadMeanRows8u(const uint8_t* r0, const uint8_t* r1, intptr_t srcStep, uint8_t* drow, intptr_t dstStep,
                    size_t n, uint32_t rows) {
  quadMeanRowsBody8u<C, false>(r0, r1, srcStep, drow, dstStep, n, rows);
}

template void quadMeanRows8u<1>(const uint8_t*, const uint8_t*, intptr_t, uint8_t*, intptr_t, size_t, uint32_t);
template void quadMeanRows8u<2>(const uint8_t*, const uint8_t*, intptr_t, uint8_t*, intptr_t, size_t, uint32_t);
template void quadMeanRows8u<3>(const uint8_t*, const uint8_t*, intptr_t, uint8_t*, intptr_t, size_t, uint32_t);
template void quadMeanRows8u<4>(const uint8_t*, const uint8_t*, intptr_t, uint8_t*, intptr_t, size_t, uint32_t);
template void quadMeanRow8u<1, false>(const uint8_t*, const uint8_t*, uint8_t*, size_t);
template void quadMeanRow8u<2, false>(const uint8_t*, const uint8_t*, uint8_t*, size_t);
template void quadMeanRow8u<3, false>(const uint8_t*, const uint8_t*, uint8_t*, size_t);
template void quadMeanRow8u<4, false>(const uint8_t*, const uint8_t*, uint8_t*, size_t);

// The 14-bit linear resize's 2:1 rows (ties up). One-channel sources above 160 KiB ask for each pass's
// lines ahead of its loads: the 32-byte builds 320 bytes on along the rows (into the next pair's rows as a
// row's end nears), the 16-byte builds the same columns of the next pair. Measured per image against no
// requests, 640 x 480 and 1920 x 1080: the 32-byte build 1.08-1.10 and 1.09-1.14 times as fast, where 128,
// 256 and 512 bytes on gave 1.00, 1.07 and 1.00 at 640 x 480; the 16-byte build (bound by its multiplies
// at 640 x 480) 1.02 and 1.15-1.18, where 256 bytes on gave 1.05 at 1920 x 1080. Smaller sources are
// served by the hardware's own fetches, and the requests cost the 32-byte build 20 % at 400 x 300 and 448 x
// 336 (gains from 480 x 360). Four channels run without them: with them the 32-byte build measured 0.93-0.95
// at 320 x 240 and 0.97-1.04 at 1920 x 1080. The last pair asks for its own lines, so every line asked for
// lies between the first and the last byte of the source's rows (a step of at most the pairs' distance
// stays within the next pair's rows).
namespace {
constexpr intptr_t kAhead = simd::kIntBytes == 32 ? 320 : INTPTR_MAX;
constexpr uint64_t kFetchAbove = 160 << 10;

template <int C>
__attribute__((noinline)) void linearHalfFetched8u(const uint8_t* r0, intptr_t srcStep, size_t n, uint8_t* dst,
                                                   intptr_t dstStep, int32_t rows) {
  const intptr_t pair = 2 * srcStep, ahead = pair < kAhead ? pair : kAhead;
  for (int32_t i = 0; i < rows; ++i, r0 += pair, dst += dstStep)
    quadMeanRowBody8u<C, true, true>(r0, r0 + srcStep, dst, n, i + 1 < rows ? ahead : 0);
}
// Rows too short for a pass, and those of the 32-byte builds, whose pass is their one step, skip the pass
// loop: its test cost the 16-byte build 16 % on 32 x 32 sources (rows of 16 outputs).
__attribute__((noinline)) void linearHalfRows8u(const uint8_t* src, intptr_t srcStep, size_t n, uint8_t* dst,
                                                intptr_t dstStep, int32_t rows) {
  const uint32_t h = static_cast<uint32_t>(rows);
  if (simd::kIntBytes == 16 && n >= 32)
    quadMeanRowsBody8u<1, true, true>(src, src + srcStep, 2 * srcStep, dst, dstStep, n, h);
  else
    quadMeanRowsBody8u<1, true>(src, src + srcStep, 2 * srcStep, dst, dstStep, n, h);
}
}  // namespace

template <int C>
void linearHalf8u(const uint8_t* src, intptr_t srcStep, int32_t out, uint8_t* dst, intptr_t dstStep, int32_t rows) {
  if (rows <= 0) return;
  const size_t n = static_cast<size_t>(out) * C;
  if constexpr (C == 1) {
    if (srcStep > 0 && 4 * static_cast<uint64_t>(n) * static_cast<uint64_t>(rows) > kFetchAbove)
      return linearHalfFetched8u<C>(src, srcStep, n, dst, dstStep, rows);
    return linearHalfRows8u(src, srcStep, n, dst, dstStep, rows);
  }
  quadMeanRowsBody8u<C, true>(src, src + srcStep, 2 * srcStep, dst, dstStep, n, static_cast<uint32_t>(rows));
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
