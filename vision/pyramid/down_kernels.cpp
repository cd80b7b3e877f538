// The layer-down filter kernels: general members over type, channel count and size class, the two
// rate-2 members of one-channel 8u, and the small-image convolution.
//
// The window of row slots: slot (m mod k) holds the horizontally filtered line of source row m (after
// the edge rule), and srcRows[slot] the address of that row, which also tells whether the line is current
// (the table is cleared when a call starts, so nothing of an earlier call is reused). A line is filtered
// when its row enters the window and reused while it stays. The k rows of one window map to k distinct
// slots (their indices span at most k consecutive values), so a line is never overwritten while the
// window still needs it. The shortRows1 table serves as the window's array of k line addresses (the
// kernels mirror columns by index and need no edge strips).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/first_nan_add.h"
#include "simd/simd.h"
#include "simd/slide.h"
#include "vision/common/helpers.h"
#include "vision/pyramid/down.h"
#include "vision/pyramid/spec.h"

// Loop heads on 64-byte boundaries in this file: the members' times moved by 2–5 % with the code placed
// before them (the same instructions at another offset within a cache line) when the loops were aligned
// to 32 bytes only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("align-loops=64")
#endif

WYQ_NS_BEGIN
namespace pyramid {
namespace {

// Mirror without repeating the edge, one reflection: exact while the overhang is below n, as for every
// row and column a regular call reads (r < k < w and k < h), with no division.
inline int32_t mirrorNear(int32_t m, int32_t n) {
  if (m < 0) return -m;
  if (m >= n) return 2 * (n - 1) - m;
  return m;
}

// Nearest integer, ties to even, independent of the rounding mode; |v| ≤ 2^31.
inline int32_t roundEven(float v) {
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  if (v >= 8388608.0f || v <= -8388608.0f) return static_cast<int32_t>(v);  // already whole
  const int32_t t = static_cast<int32_t>(v);  // toward zero
  const float fr = v - static_cast<float>(t);  // exact
  if (fr > 0.5f || (fr == 0.5f && (t & 1))) return t + 1;
  if (fr < -0.5f || (fr == -0.5f && (t & 1))) return t - 1;
  return t;
}

template <class S>
inline const S* rowAddr(const S* src, int32_t srcStep, int32_t m) {
  // 8u steps are bytes, 16u and 32f steps elements: both are steps in S units.
  return src + static_cast<ptrdiff_t>(srcStep) * m;
}

template <class I>
inline I saturateTo(int32_t v);
template <>
inline int16_t saturateTo<int16_t>(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }
template <>
inline int32_t saturateTo<int32_t>(int32_t v) { return v; }

// One register from, or to, any address.
template <class V, class T>
inline V vecLoad(const T* p) {
  V v;
  memcpy(&v, p, sizeof v);
  return v;
}
template <class T, class V>
inline void vecStore(T* p, V v) {
  memcpy(p, &v, sizeof v);
}

// The 32f sums and products with their operands in the written order, one float or a register: where both
// are NaN the left one's survives, in every build and on every code path (the compiler may swap the
// operands of a + b or a * b, which changes nothing else). Products are written sample × tap, so a NaN
// sample outlives a NaN tap, and the sample's register (not the tap's, which the loop keeps) is the one
// the two-operand form overwrites. Only a NaN tap can meet a NaN sample in a product, so the vector
// passes take Ordered = false, the compiler's own product (free to fold a load into it), when no tap is NaN.
template <class V>
inline V addF(V a, V b) { return simd::addKeepingFirstNaN(a, b); }
template <bool Ordered = true, class V>
inline V mulF(V a, V b) {
  if constexpr (Ordered) return simd::mulKeepingFirstNaN(a, b);
  else return a * b;
}

inline int32_t sat32of(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v); }

// The even-pixel horizontal pass of three-channel 8u in 16-bit lanes, for taps whose sums stay exact
// there: with a the common trailing zero bits of the taps (at most 8) and u_d = t_d >> a,
// (Σ t_d·x) >> 8 = (Σ u_d·x) >> (8 - a), and 255 · (|u_0| + 2 Σ |u_d|) ≤ 32767 keeps that sum inside
// int16 (the lanes may wrap on the way; the final sum is exact). Each 128-bit half takes two even pixels
// (six lanes, the other two zero) by one 16-byte load per neighbour and a byte shuffle; the kernel
// 1 4 6 4 1 qualifies (u = 12, 8, 2). Each half's store writes eight line elements, two of them the
// next pixel's, which a later store replaces, so a block runs only while an interior pixel follows it.
// Writes the interior pixels from jlo on when the taps qualify, the first ones one by one; returns the
// first pixel it did not write (jlo when the taps do not qualify).
template <int Size>
int32_t rowBytesC3Even16(const uint8_t* p, int32_t w, const int16_t* t8, int32_t jlo, int32_t jhi, int32_t* out) {
  constexpr int32_t r = Size / 2, P = simd::kIntBytes / 8;  // pixels a register
  const int32_t t0 = t8[0], t1 = t8[8], t2 = Size == 5 ? t8[16] : 0;
  int32_t a = 8;
  while (a > 0 && ((t0 | t1 | t2) & ((1 << a) - 1)) != 0) --a;
  const int32_t u0 = t0 >> a, u1 = t1 >> a, u2 = t2 >> a, sh = 8 - a;
  auto mag = [](int32_t v) { return v < 0 ? -v : v; };
  if (255 * (mag(u0) + 2 * (mag(u1) + mag(u2))) > 32767) return jlo;
  // Loads start 3r + 7 bytes before the pixel and end 3r + 8 bytes after the last pixel of a half.
  const int32_t jFirst = (3 * r + 7 + 5) / 6;
  int32_t j = jlo;
  if (jFirst + P >= jhi || 6 * (jFirst + P - 2) + 3 * r + 9 > 3 * w) return jlo;
  for (; j < jFirst; ++j)
    for (int32_t ch = 0; ch < 3; ++ch) {
      const uint8_t* q = p + 6 * j + ch;
      int32_t v = t0 * int32_t(q[0]) + t1 * (int32_t(q[-3]) + int32_t(q[3]));
      if constexpr (Size == 5) v += t2 * (int32_t(q[-6]) + int32_t(q[6]));
      out[3 * j + ch] = v >> 8;
    }
  using B = simd::Vec<uint8_t, simd::kIntBytes>;
  using V = simd::Vec<int16_t, simd::kIntBytes>;
  using VI = simd::Vec<int32_t, simd::kIntBytes>;
  struct Pick {
    uint8_t m[simd::kIntBytes];
    constexpr Pick() : m() {
      for (int k = 0; k < simd::kIntBytes; ++k) {
        const int lane = (k % 16) / 2;
        m[k] = k % 2 == 0 && lane < 6 ? static_cast<uint8_t>(7 + 6 * (lane / 3) + lane % 3) : 0x80;
      }
    }
  };
  static constexpr Pick kPick{};
  const B pick = vecLoad<B>(kPick.m);
  // Unsigned lanes for the sums (they wrap by definition), signed for the arithmetic shift.
  using U = simd::Vec<uint16_t, simd::kIntBytes>;
  const U k0 = simd::splat<U>(static_cast<uint16_t>(u0)), k1 = simd::splat<U>(static_cast<uint16_t>(u1)),
          k2 = simd::splat<U>(static_cast<uint16_t>(u2));
  // Taps within a signed byte: each lane takes its samples two at a time by byte multiply-adds, (x[−2],
  // x[−1]) by (u2, u1), (x0, x1) by (u0, u1) and (x2, 0) by (u2, 0), from two 16-byte loads a half (6
  // bytes before the pixel and at it); no pair sum saturates (its magnitude is within the bound above).
  // The loads end 15 bytes after the pixel, hence the one byte more than below in the loop's bound.
  if (mag(u0) <= 127 && mag(u1) <= 127 && mag(u2) <= 127) {
    struct Pairs {
      uint8_t both[simd::kIntBytes], third[simd::kIntBytes];
      constexpr Pairs() : both(), third() {
        for (int k = 0; k < simd::kIntBytes; ++k) {
          const int lane = (k % 16) / 2, second = k % 2, base = 6 * (lane / 3) + lane % 3;
          both[k] = lane < 6 ? static_cast<uint8_t>(base + 3 * second) : 0x80;
          third[k] = lane < 6 && !second ? static_cast<uint8_t>(base + 6) : 0x80;
        }
      }
    };
    static constexpr Pairs kPairs{};
    using S8 = simd::Vec<int8_t, simd::kIntBytes>;
    const B pairs = vecLoad<B>(kPairs.both), third = vecLoad<B>(kPairs.third);
    auto weights = [](int32_t lo, int32_t hi) {
      return simd::as<S8>(simd::splat<U>(static_cast<uint16_t>((lo & 0xFF) | (hi & 0xFF) << 8)));
    };
    const S8 wA = weights(u2, u1), wB = weights(u0, u1), wC = weights(u2, 0);
    auto madd = [](B x, S8 wt) { return simd::as<U>(simd::mulAddBytes(x, wt)); };
    for (; j + P < jhi && 6 * (j + P - 2) + 16 <= 3 * w; j += P) {
      const uint8_t* q = p + 6 * j;
      const B x = simd::loadHalves<B>(q - 6, q + 6), y = simd::loadHalves<B>(q, q + 12);
      U sum = madd(simd::lookupBytes(x, pairs), wA) + madd(simd::lookupBytes(y, pairs), wB);
      if constexpr (Size == 5) sum += madd(simd::lookupBytes(y, third), wC);
      const V v = simd::as<V>(sum) >> sh;
      vecStore(out + 3 * j, simd::widenLo<VI>(v));
      vecStore(out + 3 * j + (simd::kIntBytes == 32 ? 6 : 4), simd::widenHi<VI>(v));
    }
  }
  for (; j + P < jhi && 6 * (j + P - 2) + 3 * r + 9 <= 3 * w; j += P) {
    const uint8_t* q = p + 6 * j - 7;
    auto at = [&](int32_t d) { return simd::as<U>(simd::lookupBytes(simd::loadHalves<B>(q + 3 * d, q + 12 + 3 * d), pick)); };
    U sum = k0 * at(0) + k1 * (at(-1) + at(1));
    if constexpr (Size == 5) sum += k2 * (at(-2) + at(2));
    const V v = simd::as<V>(sum) >> sh;
    if constexpr (simd::kIntBytes == 32) {
      vecStore(out + 3 * j, simd::widenLo<VI>(v));
      vecStore(out + 3 * j + 6, simd::widenHi<VI>(v));
    } else {
      vecStore(out + 3 * j, simd::widenLo<VI>(v));
      vecStore(out + 3 * j + 4, simd::widenHi<VI>(v));
    }
  }
  return j;
}

// Horizontal pass of one integer row into a 32-bit line. Step 1 filters every pixel; Step 2 only the
// even ones (a rate-2 decimation reads no others), packed: line element j·C + ch holds pixel 2j. The
// pixels within r of an end take their mirrored neighbours by index; the interior reads the row itself.
// `narrow` (decided once per call) says that every sum fits 31 bits, so the interior accumulates in int32
// across the row (a loop the compiler vectorises); otherwise every sum is formed in 64 bits and saturated.
// Every value is the same whatever the step.
template <class S, int C, int Size = 0, int Step = 1>
void rowInt(const S* p, int32_t w, const int16_t* t8, int32_t r, int32_t hs, bool narrow, int32_t* out) {
  if constexpr (Size != 0) r = Size / 2;  // a constant for the edge loops
  const int32_t L = (w + Step - 1) / Step;
  auto one = [&](int32_t j, int32_t ch) __attribute__((always_inline)) {
    const int32_t x = Step * j;
    int64_t s = int64_t(t8[0]) * p[x * C + ch];
    for (int32_t d = 1; d <= r; ++d) {
      const int32_t a = mirrorNear(x - d, w), b = mirrorNear(x + d, w);
      s += int64_t(t8[8 * d]) * (int32_t(p[a * C + ch]) + int32_t(p[b * C + ch]));
    }
    out[j * C + ch] = sat32of(s >> hs);  // arithmetic: toward minus infinity
  };
  // Interior pixels: r <= Step·j < w - r.
  const int32_t jlo = (r + Step - 1) / Step, jhi = (w - r + Step - 1) / Step;
  for (int32_t j = 0; j < jlo; ++j)
    for (int32_t ch = 0; ch < C; ++ch) one(j, ch);
  for (int32_t j = jhi; j < L; ++j)
    for (int32_t ch = 0; ch < C; ++ch) one(j, ch);
  if (!narrow) {
    for (int32_t j = jlo; j < jhi; ++j)
      for (int32_t ch = 0; ch < C; ++ch) one(j, ch);
    return;
  }
  const int32_t t0 = t8[0];
  if constexpr (Step == 1) {
    const int32_t lo = r * C, hi = (w - r) * C;
    if constexpr (Size == 3 || Size == 5) {
      // One pass over the interior (the same exact sums).
      const int32_t t1 = t8[8], t2 = Size == 5 ? t8[16] : 0;
      for (int32_t e = lo; e < hi; ++e) {
        int32_t v = t0 * int32_t(p[e]) + t1 * (int32_t(p[e - C]) + int32_t(p[e + C]));
        if constexpr (Size == 5) v += t2 * (int32_t(p[e - 2 * C]) + int32_t(p[e + 2 * C]));
        out[e] = v >> hs;
      }
      return;
    }
    for (int32_t e = lo; e < hi; ++e) out[e] = t0 * int32_t(p[e]);
    for (int32_t d = 1; d <= r; ++d) {
      const int32_t td = t8[8 * d], o = d * C;
      for (int32_t e = lo; e < hi; ++e) out[e] += td * (int32_t(p[e - o]) + int32_t(p[e + o]));
    }
    for (int32_t e = lo; e < hi; ++e) out[e] >>= hs;
  } else {
    // Even pixels only: output element o = j·C + ch reads source element Step·j·C + ch.
    const int32_t lo = jlo * C, hi = jhi * C;
    auto src = [&](int32_t o) { return Step * (o - o % C) + o % C; };
    // Interior outputs j .. jhi - 1 of a three- or five-tap kernel one element at a time (the exact sums
    // of the vector blocks before it).
    [[maybe_unused]] auto tailFrom = [&](int32_t j, int32_t t1, int32_t t2) {
      for (; j < jhi; ++j) {
        const S* q = p + Step * j * C;
        for (int32_t ch = 0; ch < C; ++ch) {
          int32_t v = t0 * int32_t(q[ch]) + t1 * (int32_t(q[ch - C]) + int32_t(q[ch + C]));
          if constexpr (Size == 5) v += t2 * (int32_t(q[ch - 2 * C]) + int32_t(q[ch + 2 * C]));
          out[j * C + ch] = v >> hs;
        }
      }
    };
    if constexpr ((Size == 3 || Size == 5) && C == 3) {
      // Three channels: one even pixel per four int32 lanes, its taps from four elements at each
      // neighbour; the fourth lane then forms the next (odd) pixel's first channel, and the store's fourth
      // element is the next output's, which its own store replaces (the edge outputs are already written,
      // so only interior ones may be overwritten). So a pixel runs here only while the fourth element of
      // its furthest neighbour lies in the row and a later interior output follows. The same exact
      // integer sums as below.
      using Q = simd::Vec<int32_t, 16>;
      using U16 = simd::Vec<uint16_t, 16>;
      using U32 = simd::Vec<uint32_t, 16>;
      const int32_t t1 = t8[8], t2 = Size == 5 ? t8[16] : 0;
      // Four unsigned samples, zero-extended, put together in registers (as at2 below).
      auto at = [&](const S* q) {
        using U64 = simd::Vec<uint64_t, 16>;
        uint64_t lo = 0;
        memcpy(&lo, q, 4 * sizeof(S));
        const simd::Vec<S, 16> b = simd::as<simd::Vec<S, 16>>(U64{lo, 0});
        if constexpr (sizeof(S) == 1) return simd::as<Q>(simd::widenLo<U32>(simd::widenLo<U16>(b)));
        else return simd::as<Q>(simd::widenLo<U32>(b));
      };
      int32_t j = jlo;
      if constexpr (sizeof(S) == 1) j = rowBytesC3Even16<Size>(p, w, t8, jlo, jhi, out);
      if constexpr (simd::kIntBytes == 32) {
        // Two even pixels per register (the lower and upper four lanes), closed up to six elements before
        // the store; its last two elements are output j + 2's (interior), which a later store replaces.
        using Q8 = simd::Vec<int32_t, 32>;
        using U8 = simd::Vec<uint32_t, 32>;
        static constexpr int32_t kClose[8] = {0, 1, 2, 4, 5, 6, 7, 7};
        const Q8 close = vecLoad<Q8>(kClose);
        // The two four-sample windows joined in registers (stores to a stack vector and its reload would
        // wait on a failed store forwarding every time).
        auto at2 = [&](const S* q) {
          using U64 = simd::Vec<uint64_t, 16>;
          if constexpr (sizeof(S) == 1) {
            uint32_t lo, hi;
            memcpy(&lo, q, 4);
            memcpy(&hi, q + Step * C, 4);
            const U64 u = {lo | static_cast<uint64_t>(hi) << 32, 0};
            return simd::as<Q8>(simd::extendLow<U8>(simd::widenLo<U16>(simd::as<simd::Vec<S, 16>>(u))));
          } else {
            uint64_t lo, hi;
            memcpy(&lo, q, 8);
            memcpy(&hi, q + Step * C, 8);
            const U64 u = {lo, hi};
            return simd::as<Q8>(simd::extendLow<U8>(simd::as<simd::Vec<S, 16>>(u)));
          }
        };
        if constexpr (sizeof(S) == 1) {
          // Bytes: each neighbour's two four-byte windows are the last ten of the 16 bytes ending with
          // them, loaded into both halves and spread to int32 lanes by one byte shuffle (the lower half
          // from bytes 6 … 9, the upper from 12 … 15). The first such load starts 3r + 6 bytes before the
          // pixel, so from the pixel at 2 on.
          using B32 = simd::Vec<uint8_t, 32>;
          using B16 = simd::Vec<uint8_t, 16>;
          struct Spread {
            uint8_t m[32];
            constexpr Spread() : m() {
              for (int k = 0; k < 32; ++k)
                m[k] = k % 4 == 0 ? static_cast<uint8_t>((k < 16 ? 6 : 12) + (k % 16) / 4) : 0x80;
            }
          };
          static constexpr Spread kSpread{};
          const B32 spread = vecLoad<B32>(kSpread.m);
          auto at8 = [&](const S* q) {
            return simd::as<Q8>(simd::lookupBytes(simd::broadcast16<B32>(vecLoad<B16>(q - 6)), spread));
          };
          for (; j < 2 && j < jhi; ++j) {
            const S* q = p + Step * j * C;
            for (int32_t ch = 0; ch < C; ++ch) {
              int32_t v = t0 * int32_t(q[ch]) + t1 * (int32_t(q[ch - C]) + int32_t(q[ch + C]));
              if constexpr (Size == 5) v += t2 * (int32_t(q[ch - 2 * C]) + int32_t(q[ch + 2 * C]));
              out[j * C + ch] = v >> hs;
            }
          }
          for (; j + 2 < jhi && Step * (j + 1) + r + 1 < w; j += 2) {
            const S* q = p + Step * j * C;
            Q8 v = t0 * at8(q) + t1 * (at8(q - C) + at8(q + C));
            if constexpr (Size == 5) v += t2 * (at8(q - 2 * C) + at8(q + 2 * C));
            vecStore(out + j * C, simd::permuteLanes(v >> hs, close));
          }
        }
        for (; j + 2 < jhi && Step * (j + 1) + r + 1 < w; j += 2) {
          const S* q = p + Step * j * C;
          Q8 v = t0 * at2(q) + t1 * (at2(q - C) + at2(q + C));
          if constexpr (Size == 5) v += t2 * (at2(q - 2 * C) + at2(q + 2 * C));
          vecStore(out + j * C, simd::permuteLanes(v >> hs, close));
        }
      }
      for (; j + 1 < jhi && Step * j + r + 1 < w; ++j) {
        const S* q = p + Step * j * C;
        Q v = t0 * at(q) + t1 * (at(q - C) + at(q + C));
        if constexpr (Size == 5) v += t2 * (at(q - 2 * C) + at(q + 2 * C));
        vecStore(out + j * C, v >> hs);
      }
      tailFrom(j, t1, t2);
      return;
    }
    if constexpr (Size == 3 || Size == 5) {
      const int32_t t1 = t8[8], t2 = Size == 5 ? t8[16] : 0;
      int32_t j = jlo;
      if constexpr (sizeof(S) == 2 && C == 1 && Step == 2) {
        // 16-bit samples, one channel: the 32-bit word at element 2j + o holds sample 2j + o in its low
        // half and 2j + o + 1 in its high half, so words from 2j − 2, 2j and 2j + 2 give every neighbour of
        // L consecutive even pixels by masking and shifting. The same exact sums as below; the last word
        // reads one sample past the furthest neighbour, so a block runs only while that sample is in the row.
        // Each word is a pair for one 16-bit multiply-add: (2j − 2, 2j − 1) by (t2, t1), (2j, 2j + 1) by
        // (t0, t1), (2j + 2, ·) by (t2, 0), the samples biased by −32768 into the signed range (a flip of
        // the top bit) and the bias's share 32768 · (t0 + 2 t1 + 2 t2) added back. Exact: no tap is −32768,
        // so no pair sum reaches 2^31, and with every sum narrow (the taps' magnitudes total at most
        // 32768) neither the biased total nor the bias does; the sum is the same integer as the product
        // form's.
        constexpr int L = simd::kIntBytes / 4;
        using VI = simd::Vec<int32_t, simd::kIntBytes>;
        using V16 = simd::Vec<int16_t, simd::kIntBytes>;
        const bool pairs = t0 != -32768 && t1 != -32768 && t2 != -32768;
        auto pairOf = [](int32_t lo, int32_t hi) {
          return simd::as<V16>(simd::splat<VI>(static_cast<int32_t>(static_cast<uint32_t>(lo & 0xFFFF) |
                                                                    static_cast<uint32_t>(hi) << 16)));
        };
        const V16 p21 = pairOf(Size == 5 ? t2 : 0, t1), p01 = pairOf(t0, t1), p20 = pairOf(Size == 5 ? t2 : 0, 0);
        const VI flip = simd::splat<VI>(static_cast<int32_t>(0x80008000u)),
                 bias = simd::splat<VI>(32768 * (t0 + 2 * t1 + (Size == 5 ? 2 * t2 : 0)));
        const VI k0 = simd::splat<VI>(t0), k1 = simd::splat<VI>(t1), k2 = simd::splat<VI>(t2);
        const VI lowMask = simd::splat<VI>(0xFFFF);
        auto lo16 = [&](VI v) { return v & lowMask; };
        auto hi16 = [&](VI v) { return simd::as<VI>(simd::as<simd::Vec<uint32_t, simd::kIntBytes>>(v) >> 16); };
        auto block = [&](int32_t j0, auto byPairs) {
          const S* q = p + 2 * j0;
          const VI a = simd::load<VI>(q - 2), b = simd::load<VI>(q);
          VI v;
          if constexpr (decltype(byPairs)::value) {
            auto m = [&](VI x, V16 t) { return simd::mulAddPairs(simd::as<V16>(x ^ flip), t); };
            v = m(a, p21) + m(b, p01);
            if constexpr (Size == 5) v += m(simd::load<VI>(q + 2), p20);
            v += bias;
          } else {
            v = k0 * lo16(b) + k1 * (hi16(a) + hi16(b));
            if constexpr (Size == 5) v += k2 * (lo16(a) + lo16(simd::load<VI>(q + 2)));
          }
          simd::store(out + j0, v >> hs);
        };
        // Blocks end at output `last` at the latest; the rest of the interior by one block ending there,
        // which recomputes some outputs with the same values.
        const int32_t last = (jhi - 1 < (w - 2) / 2 - 1 ? jhi - 1 : (w - 2) / 2 - 1);
        auto blocks = [&](auto byPairs) {
          for (; j + L - 1 <= last; j += L) block(j, byPairs);
          if (j <= last && last - L + 1 >= jlo) {
            block(last - L + 1, byPairs);
            j = last + 1;
          }
        };
        if (pairs) blocks(std::true_type{});
        else blocks(std::false_type{});
      }
      tailFrom(j, t1, t2);
      return;
    }
    for (int32_t o = lo; o < hi; ++o) out[o] = t0 * int32_t(p[src(o)]);
    for (int32_t d = 1; d <= r; ++d) {
      const int32_t td = t8[8 * d], od = d * C;
      for (int32_t j = jlo; j < jhi; ++j) {
        const S* q = p + Step * j * C;
        for (int32_t ch = 0; ch < C; ++ch) out[j * C + ch] += td * (int32_t(q[ch - od]) + int32_t(q[ch + od]));
      }
    }
    for (int32_t o = lo; o < hi; ++o) out[o] >>= hs;
  }
}

// Whether every horizontal sum of these taps fits 31 bits.
inline bool narrowSums(const int16_t* t8, int32_t r, int64_t maxPixel) {
  int64_t g = t8[0] < 0 ? -int64_t(t8[0]) : t8[0];
  for (int32_t d = 1; d <= r; ++d) g += 2 * (t8[8 * d] < 0 ? -int64_t(t8[8 * d]) : t8[8 * d]);
  return g * maxPixel <= INT32_MAX;
}

// The even-pixel horizontal pass of one-channel 32f over the interior outputs j0 … , one register at a
// time, in the scalar grouping lane by lane; returns the first output it did not write.
// Three and five taps: each register of the row is read once and split into its even and its odd lanes;
// the neighbours at offsets ±1 and ±2 are those lanes slid by one against the previous or the next
// block's (one shuffle each, no load). Other sizes: the neighbours at offset d of L consecutive even
// pixels are the even lanes of the 2L elements from 2j + d on; the last register of a block reads one
// element past its furthest neighbour, so a block runs only while that element lies in the row.
template <int Size, bool Ordered>
int32_t rowFloatEvenVec(const float* s, int32_t w, const float* k4, int32_t r, int32_t j0, int32_t jEnd, float* out) {
  constexpr int W = simd::kIntBytes, L = W / 4;
  using VI = simd::Vec<int32_t, W>;
  using VF = simd::Vec<float, W>;
  auto kk = [&](int32_t d) { return simd::splat<VF>(k4[4 * d]); };
  // In registers for the whole loop (the stores could alias the taps, so they would be reloaded).
  const VF K0 = kk(0), K1 = kk(1), K2 = Size != 3 ? kk(2) : simd::splat<VF>(0.0f), K3 = Size == 0 ? kk(3) : simd::splat<VF>(0.0f);
  int32_t j = j0;
  if constexpr (Size == 3 || Size == 5) {
    // Block j … j + L - 1: E and O its even and odd lanes of s[2j …], Ep and Op the previous block's (only
    // their last lanes, s[2j - 2] and s[2j - 1], are used), En the next block's even lanes (only s[2j + 2L]).
    // j0 ≥ 1 (r ≥ 1), and each element read lies in the row: the split of a block of interior outputs ends
    // at 2(j + L - 1) + 1 ≤ 2(j + L - 1) + r < w, and s[2j + 2L] is the last block's furthest neighbour.
    auto split = [&](int32_t jj, VF& e, VF& o) {
      const VI x = simd::load<VI>(reinterpret_cast<const int32_t*>(s + 2 * jj));
      const VI y = simd::load<VI>(reinterpret_cast<const int32_t*>(s + 2 * jj + L));
      e = simd::as<VF>(simd::evenLanes(x, y));
      o = simd::as<VF>(simd::oddLanes(x, y));
    };
    auto block = [&](int32_t jj, VF Ep, VF Op, VF E, VF O, VF En) {
      const VF p1 = addF(simd::slideDown<L - 1>(Op, O), O);
      VF v = addF(mulF<Ordered>(p1, K1), mulF<Ordered>(E, K0));
      if constexpr (Size == 5) v = addF(v, mulF<Ordered>(addF(simd::slideDown<L - 1>(Ep, E), simd::slideDown<1>(E, En)), K2));
      simd::store(out + jj, v);
    };
    if (j + L > jEnd) return j;
    VF Ep = simd::splat<VF>(s[2 * j - 2]), Op = simd::splat<VF>(s[2 * j - 1]), E, O;
    split(j, E, O);
    // Two blocks a step, so that the registers trade roles without copies.
    for (; j + 3 * L <= jEnd; j += 2 * L) {
      VF E1, O1, E2, O2;
      split(j + L, E1, O1);
      block(j, Ep, Op, E, O, E1);
      split(j + 2 * L, E2, O2);
      block(j + L, E, O, E1, O1, E2);
      Ep = E1, Op = O1, E = E2, O = O2;
    }
    if (j + 2 * L <= jEnd) {
      VF En, On;
      split(j + L, En, On);
      block(j, Ep, Op, E, O, En);
      Ep = E, Op = O, E = En, O = On;
      j += L;
    }
    block(j, Ep, Op, E, O, simd::splat<VF>(Size == 5 ? s[2 * j + 2 * L] : 0.0f));
    return j + L;
  }
  for (; j + L <= jEnd && 2 * (j + L - 1) + r + 1 < w; j += L) {
    const float* q = s + 2 * j;
    auto at = [&](int32_t d) {
      return simd::as<VF>(simd::evenLanes(simd::load<VI>(reinterpret_cast<const int32_t*>(q + d)),
                                          simd::load<VI>(reinterpret_cast<const int32_t*>(q + d + L))));
    };
    auto p = [&](int32_t d) { return addF(at(-d), at(d)); };
    const VF c = at(0);
    VF v;
    if constexpr (Size == 3) {
      v = addF(mulF<Ordered>(p(1), K1), mulF<Ordered>(c, K0));
    } else if constexpr (Size == 5) {
      v = addF(addF(mulF<Ordered>(p(1), K1), mulF<Ordered>(c, K0)), mulF<Ordered>(p(2), K2));
    } else {
      v = addF(addF(addF(mulF<Ordered>(p(1), K1), mulF<Ordered>(c, K0)), mulF<Ordered>(p(3), K3)), mulF<Ordered>(p(2), K2));
      for (int32_t d = r; d >= 4; --d) v = addF(v, mulF<Ordered>(p(d), kk(d)));
    }
    simd::store(out + j, v);
  }
  return j;
}

// Horizontal pass of one single-precision row in the member's grouping; neighbours beyond the row
// mirrored (by index within r of the ends). Step as for the integer rows.
template <int C, int Size, int Step, bool Ordered>
void rowFloat(const float* s, int32_t w, const float* k4, int32_t r, float* out) {
  if constexpr (Size != 0) r = Size / 2;  // a constant for the edge loops
  const int32_t L = (w + Step - 1) / Step;
  // One value (a float or a register of them) from its centre c, its neighbours at(d) at pixel offset d
  // and the taps k(d), in the member's grouping.
  auto combine = [&](auto c, auto at, auto k) {
    auto p = [&](int32_t d) { return addF(at(-d), at(d)); };
    decltype(c) v;
    if (Size == 3) {
      v = C == 1 ? addF(mulF<Ordered>(p(1), k(1)), mulF<Ordered>(c, k(0))) : addF(addF(mulF<Ordered>(at(-1), k(1)), mulF<Ordered>(c, k(0))), mulF<Ordered>(at(1), k(1)));
    } else if (Size == 5) {
      v = C == 1 ? addF(addF(mulF<Ordered>(p(1), k(1)), mulF<Ordered>(c, k(0))), mulF<Ordered>(p(2), k(2)))
                 : addF(addF(mulF<Ordered>(p(2), k(2)), mulF<Ordered>(p(1), k(1))), mulF<Ordered>(c, k(0)));
    } else if (C == 1) {
      v = addF(addF(addF(mulF<Ordered>(p(1), k(1)), mulF<Ordered>(c, k(0))), mulF<Ordered>(p(3), k(3))), mulF<Ordered>(p(2), k(2)));
      for (int32_t d = r; d >= 4; --d) v = addF(v, mulF<Ordered>(p(d), k(d)));
    } else {
      v = addF(addF(mulF<Ordered>(p(1), k(1)), mulF<Ordered>(p(2), k(2))), mulF<Ordered>(c, k(0)));
      for (int32_t d = r; d >= 3; --d) v = addF(v, mulF<Ordered>(p(d), k(d)));
    }
    return v;
  };
  auto k = [&](int32_t d) { return k4[4 * d]; };
  auto value = [&](int32_t e, auto at) { return combine(s[e], [&](int32_t d) { return at(e, d); }, k); };
  auto mirrored = [&](int32_t e, int32_t d) { return s[mirrorNear(e / C + d, w) * C + e % C]; };
  auto direct = [&](int32_t e, int32_t d) { return s[e + d * C]; };
  const int32_t jlo = (r + Step - 1) / Step, jhi = (w - r + Step - 1) / Step;
  for (int32_t j = 0; j < jlo; ++j)
    for (int32_t ch = 0; ch < C; ++ch) out[j * C + ch] = value(Step * j * C + ch, mirrored);
  int32_t jv = jlo;
  if constexpr (Step == 2 && C == 1) jv = rowFloatEvenVec<Size, Ordered>(s, w, k4, r, jlo, jhi, out);
  if constexpr (Step == 1) {
    // Every interior element e = j·C + ch, r·C ≤ e < (w − r)·C, one register of consecutive elements at a
    // time; its neighbours at pixel offset d are the register d·C elements on, all within the row.
    using VF = simd::Vec<float, simd::kFloatBytes>;
    constexpr int32_t N = simd::kFloatBytes / 4;
    // The first four taps in registers for the whole loop (the stores could alias the taps, so they would
    // be reloaded); k4 holds 4·(r + 1) floats.
    const VF V0 = simd::splat<VF>(k4[0]), V1 = simd::splat<VF>(k4[4]), V2 = simd::splat<VF>(r >= 2 ? k4[8] : 0.0f),
             V3 = simd::splat<VF>(r >= 3 ? k4[12] : 0.0f);
    auto kv = [&](int32_t d) { return d == 0 ? V0 : d == 1 ? V1 : d == 2 ? V2 : d == 3 ? V3 : simd::splat<VF>(k4[4 * d]); };
    int32_t e = jlo * C;
    for (; e + N <= jhi * C; e += N)
      vecStore(out + e, combine(vecLoad<VF>(s + e), [&](int32_t d) { return vecLoad<VF>(s + e + d * C); }, kv));
    for (; e < jhi * C; ++e) out[e] = value(e, direct);
    jv = jhi;
  }
  if constexpr (Step == 2 && C == 3 && (Size == 3 || Size == 5)) {
    // Three channels: one even pixel per four lanes in the member's grouping; the fourth lane forms the
    // next (odd) pixel's first channel, as filtering every pixel would, and the store's fourth element is
    // the next output's, which its own store replaces. So a pixel runs here only while the fourth element
    // of its furthest neighbour lies in the row and a later output follows in the line.
    using Q = simd::Vec<float, 16>;
    const Q k0 = simd::splat<Q>(k(0)), k1 = simd::splat<Q>(k(1)), k2 = simd::splat<Q>(Size == 5 ? k(2) : 0.0f);
    auto kq = [&](int32_t d) { return d == 0 ? k0 : d == 1 ? k1 : k2; };
    auto pixel = [&](int32_t j) __attribute__((always_inline)) {
      const float* q = s + Step * j * C;
      vecStore(out + j * C, combine(vecLoad<Q>(q), [&](int32_t d) { return vecLoad<Q>(q + d * C); }, kq));
    };
    if constexpr (simd::kFloatBytes == 16) {
      // The three conditions as one bound (Step·j + r + 1 < w, with w − r − 1 ≥ 1), and two pixels a
      // step, stored in order (the second store replaces the first's fourth element). (The wider builds
      // keep the loop below: there the pairs and the one bound measured level or slower out of cache.)
      int32_t jEnd = (w - r - 1 + Step - 1) / Step;
      jEnd = jEnd < jhi ? jEnd : jhi;
      jEnd = jEnd < L - 1 ? jEnd : L - 1;
      for (; jv + 1 < jEnd; jv += 2) {
        pixel(jv);
        pixel(jv + 1);
      }
      if (jv < jEnd) pixel(jv++);
    }
    for (; jv < jhi && jv + 1 < L && Step * jv + r + 1 < w; ++jv) pixel(jv);
  }
  for (int32_t j = jv; j < jhi; ++j)
    for (int32_t ch = 0; ch < C; ++ch) out[j * C + ch] = value(Step * j * C + ch, direct);
  for (int32_t j = jhi; j < L; ++j)
    for (int32_t ch = 0; ch < C; ++ch) out[j * C + ch] = value(Step * j * C + ch, mirrored);
}

// layerOut over n elements of an 8u or 16u row, two registers of intermediates to one of results: the
// same floor((v + 4) / 8) in the intermediate lanes (the remainder term is 0 or 1, so nothing wraps),
// then the unsigned saturating pack as the clamp.
template <class S, class I>
void finishRow(const I* in, S* o, int32_t n) {
  using V = simd::Vec<I, simd::kIntBytes>;
  constexpr int32_t N = simd::kIntBytes / sizeof(I);
  auto q = [](V x) { return (x >> 3) + (((x & simd::splat<V>(7)) + simd::splat<V>(4)) >> 3); };
  int32_t e = 0;
  for (; e + 2 * N <= n; e += 2 * N) vecStore(o + e, simd::packSat<S>(q(vecLoad<V>(in + e)), q(vecLoad<V>(in + e + N))));
  for (; e < n; ++e) o[e] = layerOut<S, I>(in[e]);
}

// The vertical pass of the integer members over the first elements of a row, two registers at a time;
// returns how many elements it wrote. Only for narrow lines (every horizontal sum fits 31 bits, so after
// the shift |line| < 2^23): the pair sums are then exact in int32 and convert to float as the 64-bit form
// does. The single-precision steps are those of the scalar loop, lane by lane, in the same order; the
// callers run them in round-to-nearest, so the conversion to int32 rounds to nearest even as roundEven
// does. The 16u members' values from 2^31 on saturate to INT32_MAX (the conversion gives INT32_MIN there).
template <class I, int Size>
int32_t colIntVec(const int32_t* const* win, int32_t r, int32_t n, const float* T, float scale, I* out) {
  constexpr int W = simd::kIntBytes, L = W / 4;
  using VI = simd::Vec<int32_t, W>;
  using VF = simd::Vec<float, W>;
  const int32_t* M = win[r];
  const VF vs = simd::splat<VF>(scale);
  auto column = [&](int32_t e) {
    auto U = [&](int32_t d) {
      return simd::toFloat(simd::load<VI>(win[r - d] + e) + simd::load<VI>(win[r + d] + e));
    };
    auto Tk = [&](int32_t d) { return simd::splat<VF>(T[4 * d]); };
    const VF m = simd::toFloat(simd::load<VI>(M + e));
    VF F;
    if constexpr (Size == 3) {
      F = U(1) * Tk(1) + m * Tk(0);
    } else if constexpr (Size == 5) {
      F = m * Tk(0) + (U(1) * Tk(1) + U(2) * Tk(2));
    } else {
      F = m * Tk(0);
      for (int32_t d = 1; d <= r; ++d) F = F + U(d) * Tk(d);
    }
    VF v = F * vs;
    if constexpr (sizeof(I) == 2) {
      v = simd::minOf(v, simd::splat<VF>(32767.0f));
      v = simd::maxOf(v, simd::splat<VF>(-32768.0f));
      return simd::toInt32(v);
    } else {
      return simd::select(v >= simd::splat<VF>(2147483648.0f), simd::splat<VI>(INT32_MAX), simd::toInt32(v));
    }
  };
  int32_t e = 0;
  for (; e + 2 * L <= n; e += 2 * L) {
    const VI a = column(e), b = column(e + L);
    if constexpr (sizeof(I) == 2) {
      simd::store(out + e, simd::packSat<int16_t>(a, b));
    } else {
      simd::store(out + e, a);
      simd::store(out + e + L, b);
    }
  }
  return e;
}

// The scale of the 16u vertical pass carried by its taps, when that gives the same values: scale a power
// of two and every tap's scaled copy Ts[d] = T[d] · scale exact and zero or at least 2^-100 in magnitude,
// so that no product or partial sum of the scaled steps is subnormal (each is zero or a multiple of
// 2^-123) and every one is the unscaled step's value times the scale, rounded alike; and the values
// bounded below 2^31 − 16 in magnitude, so that the rounded conversion needs no saturation and the
// destination's floor((v + 4) / 8) is (v + 4) >> 3. maxLine bounds the lines' magnitudes; a relative
// 2^-16 covers the roundings of the 2r + 3 steps.
inline bool scaledTaps16(const float* T, int32_t r, float scale, int64_t maxLine, float* Ts) {
  uint32_t bits;
  memcpy(&bits, &scale, sizeof bits);
  if ((bits & 0x807FFFFFu) != 0 || (bits >> 23) == 0 || (bits >> 23) == 255) return false;
  double g = 0.0;
  for (int32_t d = 0; d <= r; ++d) {
    const float t = T[4 * d], ts = t * scale;
    const double mag = ts < 0.0f ? -double(ts) : double(ts);
    if (double(ts) != double(t) * double(scale) || (ts != 0.0f && mag < 0x1p-100)) return false;
    Ts[d] = ts;
    g += d == 0 ? mag : 2.0 * mag;
  }
  return g * static_cast<double>(maxLine) * (1.0 + 0x1p-16) < 2147483648.0 - 16.0;
}

// The vertical pass of the 8u and 16u members straight into the destination row (rate 2, narrow lines,
// taps from scaledTaps16): the colIntVec values lane by lane with the scale in the taps (8u clamped to
// int16 as there), each converted as finishRow does while in registers: floor((v + 4) / 8) as
// (v + 4) >> 3 (no sum can wrap in these ranges) and the clamp to the element's range by the saturating
// packs; returns how many elements it wrote.
template <class S, int Size>
int32_t colIntFinish(const int32_t* const* win, int32_t r, int32_t n, const float* Ts, S* out) {
  constexpr int W = simd::kIntBytes, L = W / 4;
  using VI = simd::Vec<int32_t, W>;
  using VF = simd::Vec<float, W>;
  const int32_t* M = win[r];
  const VF K0 = simd::splat<VF>(Ts[0]), K1 = simd::splat<VF>(Ts[1]), K2 = simd::splat<VF>(Size == 3 ? 0.0f : Ts[2]);
  const VF top = simd::splat<VF>(32767.0f), bottom = simd::splat<VF>(-32768.0f);
  const VI four = simd::splat<VI>(4);
  auto column = [&](int32_t e) {
    auto U = [&](int32_t d) {
      return simd::toFloat(simd::load<VI>(win[r - d] + e) + simd::load<VI>(win[r + d] + e));
    };
    const VF m = simd::toFloat(simd::load<VI>(M + e));
    VF F;
    if constexpr (Size == 3) {
      F = U(1) * K1 + m * K0;
    } else if constexpr (Size == 5) {
      F = m * K0 + (U(1) * K1 + U(2) * K2);
    } else {
      F = m * K0;
      for (int32_t d = 1; d <= r; ++d) F = F + U(d) * simd::splat<VF>(Ts[d]);
    }
    if constexpr (sizeof(S) == 1) F = simd::maxOf(simd::minOf(F, top), bottom);
    return (simd::toInt32(F) + four) >> 3;
  };
  int32_t e = 0;
  if constexpr (sizeof(S) == 2 && Size == 5) {
    if (Ts[0] == 0.75f && Ts[1] == 0.5f && Ts[2] == 0.125f) {
      // The taps 6 4 1 / 8 (the 16u binomial kernel at shift 11), whose lines lie in [0, 2^18): each
      // product and partial sum above is then a multiple of 1/8 below 2^20, so F = S / 8 exactly with the
      // integer S = U(2) + 4 U(1) + 6 m < 2^23, v = S / 8 rounded to nearest even, and
      // floor((v + 4) / 8) = floor((S + 36) / 64): with S + 32 = 64 q + b (0 ≤ b < 64) the rounded
      // (S + 32) / 8 reaches 8 q + 8 just when b ≥ 60 (60 / 8 = 7.5 goes to the even 8). Every value is
      // non-negative, so the shifts are floors and the pack clamps only at 65535.
      // The line addresses in registers (the stores may alias the window, which would reload them). Every
      // line of the ring starts on a 16-byte boundary (the ring on a 32-byte one, each line a whole number
      // of four-element groups), and f is a multiple of four, so the loads may fold into the additions.
      auto line = [&](int32_t d) { return static_cast<const int32_t*>(__builtin_assume_aligned(win[r + d], 16)); };
      const int32_t *const w0 = line(-2), *const w1 = line(-1), *const w3 = line(1), *const w4 = line(2);
      const int32_t* const wm = line(0);
      const VI c36 = simd::splat<VI>(36);
      auto binomial = [&](int32_t f) {
        const VI m = simd::load<VI>(wm + f), u1 = simd::load<VI>(w1 + f) + simd::load<VI>(w3 + f);
        const VI u2 = simd::load<VI>(w0 + f) + simd::load<VI>(w4 + f);
        const VI a = u1 + m;
        return (((a + a + m) << 1) + u2 + c36) >> 6;
      };
      for (; e + 2 * L <= n; e += 2 * L) vecStore(out + e, simd::packSat<uint16_t>(binomial(e), binomial(e + L)));
      return e;
    }
  }
  if constexpr (sizeof(S) == 1)
    for (; e + 4 * L <= n; e += 4 * L)
      vecStore(out + e, simd::packSat4<uint8_t>(column(e), column(e + L), column(e + 2 * L), column(e + 3 * L)));
  else
    for (; e + 2 * L <= n; e += 2 * L) vecStore(out + e, simd::packSat<uint16_t>(column(e), column(e + L)));
  return e;
}

// The vertical pass of the 32f members over the first elements of a row, one register at a time, in the
// scalar loop's grouping lane by lane; returns how many elements it wrote.
template <int Size, bool Ordered>
int32_t colFloatVec(const float* const* win, int32_t r, int32_t n, const float* k4, float* out) {
  constexpr int W = simd::kFloatBytes, L = W / 4;
  using VF = simd::Vec<float, W>;
  const float* M = win[r];
  auto kk = [&](int32_t d) { return simd::splat<VF>(k4[4 * d]); };
  // In registers for the whole loop (the stores could alias the taps, so they would be reloaded).
  const VF K0 = kk(0), K1 = kk(1), K2 = Size != 3 ? kk(2) : simd::splat<VF>(0.0f), K3 = Size == 0 ? kk(3) : simd::splat<VF>(0.0f);
  // In the 16-byte builds the addresses of the lines at distances 1 … 3 in registers as well (the stores
  // may alias the window, so the loop reloaded them; the wider builds measured level with it out of cache
  // and keep their loop).
  const float *const a1 = win[r - 1], *const b1 = win[r + 1];
  const float *const a2 = Size != 3 ? win[r - 2] : a1, *const b2 = Size != 3 ? win[r + 2] : b1;
  const float *const a3 = Size == 0 ? win[r - 3] : a1, *const b3 = Size == 0 ? win[r + 3] : b1;
  int32_t e = 0;
  for (; e + L <= n; e += L) {
    auto q = [&](int32_t d) { return addF(simd::load<VF>(win[r - d] + e), simd::load<VF>(win[r + d] + e)); };
    auto held = [&](int32_t d, const float* a, const float* b) {
      if constexpr (W == 16) return addF(simd::load<VF>(a + e), simd::load<VF>(b + e));
      else return q(d);
    };
    auto q1 = [&] { return held(1, a1, b1); };
    auto q2 = [&] { return held(2, a2, b2); };
    auto q3 = [&] { return held(3, a3, b3); };
    const VF m = simd::load<VF>(M + e);
    VF v;
    if constexpr (Size == 3) {
      v = addF(mulF<Ordered>(m, K0), mulF<Ordered>(q1(), K1));
    } else if constexpr (Size == 5) {
      v = addF(addF(mulF<Ordered>(m, K0), mulF<Ordered>(q1(), K1)), mulF<Ordered>(q2(), K2));
    } else {
      v = addF(addF(addF(mulF<Ordered>(q2(), K2), mulF<Ordered>(q3(), K3)), mulF<Ordered>(q1(), K1)), mulF<Ordered>(m, K0));
      for (int32_t d = 4; d <= r; ++d) v = addF(v, mulF<Ordered>(q(d), kk(d)));
    }
    simd::store(out + e, v);
  }
  return e;
}
}  // namespace

template <class S, class I, int C, int Size>
void ownPyramid_R2cn(const S* src, int32_t srcStep, I* dst, LayerDownConv* conv, int32_t dstStep, int32_t w, int32_t h,
                     int32_t k, int32_t shift, int32_t edgeFlags, int32_t workIndex, int32_t rowStep, S* fin,
                     int32_t finStep) {
  LayerDownConv* rec = conv->slot[workIndex];
  // Lines and destination rows hold every rowStep-th pixel, packed.
  const int32_t r = Size != 0 ? Size / 2 : k / 2, n = (rowStep == 2 ? (w + 1) / 2 : w) * C;
  using Line = typename std::conditional<sizeof(S) == 4, float, int32_t>::type;
  for (int32_t i = 0; i < k; ++i) rec->srcRows[i] = nullptr;
  const float scale = vcommon::owncvGetScale_32s32f(shift);
  [[maybe_unused]] const int32_t hs = sizeof(S) == 1 ? 8 : 10;
  [[maybe_unused]] bool nanTap = false;
  if constexpr (sizeof(S) == 4)
    for (int32_t d = 0; d <= r; ++d) nanTap |= static_cast<const float*>(rec->tapsX8)[4 * d] != static_cast<const float*>(rec->tapsX8)[4 * d];
  bool narrow = false;
  if constexpr (sizeof(S) != 4) narrow = narrowSums(static_cast<const int16_t*>(rec->tapsX8), r, sizeof(S) == 1 ? 255 : 65535);
  // 8u and 16u rows at rate 2 convert into the destination in the vertical pass where scaledTaps16 allows.
  [[maybe_unused]] float scaled[64];
  [[maybe_unused]] bool fused = false;
  if constexpr (sizeof(S) != 4) {
    if (narrow && fin && r < 64) {
      const int16_t* t8 = static_cast<const int16_t*>(rec->tapsX8);
      int64_t g = 0;
      for (int32_t d = 0; d <= r; ++d) g += (d == 0 ? 1 : 2) * (t8[8 * d] < 0 ? -int64_t(t8[8 * d]) : t8[8 * d]);
      fused = scaledTaps16(rec->tapsX4f, r, scale, ((g * 65535) >> hs) + 1, scaled);
    }
  }

  auto line = [&](int32_t m, int32_t slotOfM) -> const Line* {
    // m: the window row (may lie outside 0 … h - 1); the row actually read after the edge rule. slotOfM is
    // m mod k, the slot unless the edge rule moved the row.
    int32_t q = m;
    if ((m < 0 && (edgeFlags & 1)) || (m >= h && (edgeFlags & 2))) q = mirrorNear(m, h);
    const int32_t slotIndex = q == m ? slotOfM : ((q % k) + k) % k;
    Line* l = static_cast<Line*>(rec->filteredRows[slotIndex]);
    const S* row = rowAddr(src, srcStep, q);
    if (rec->srcRows[slotIndex] != row) {
      rec->srcRows[slotIndex] = row;
      if constexpr (sizeof(S) == 4) {
        const float* k4 = static_cast<const float*>(rec->tapsX8);
        if (nanTap) {
          if (rowStep == 2) rowFloat<C, Size, 2, true>(row, w, k4, r, l);
          else rowFloat<C, Size, 1, true>(row, w, k4, r, l);
        } else {
          if (rowStep == 2) rowFloat<C, Size, 2, false>(row, w, k4, r, l);
          else rowFloat<C, Size, 1, false>(row, w, k4, r, l);
        }
      } else {
        const int16_t* t8 = static_cast<const int16_t*>(rec->tapsX8);
        if (rowStep == 2) rowInt<S, C, Size, 2>(row, w, t8, r, hs, narrow, l);
        else rowInt<S, C, Size, 1>(row, w, t8, r, hs, narrow, l);
      }
    }
    return l;
  };

  Line** win = reinterpret_cast<Line**>(rec->shortRows1);
  // first: (y - r) mod k, advanced by rowStep (< k) a row.
  for (int32_t y = 0, first = k - r; y < h; y += rowStep, first = first + rowStep >= k ? first + rowStep - k : first + rowStep) {
    // The window's rows y - r … y + r are k consecutive values: their slots follow (y - r) mod k cyclically.
    for (int32_t d = -r, slot = first; d <= r; ++d, slot = slot + 1 == k ? 0 : slot + 1)
      win[d + r] = const_cast<Line*>(line(y + d, slot));
    S* const finRow = fin ? fin + static_cast<ptrdiff_t>(finStep) * (y / 2) : nullptr;
    I* out = fin ? dst : dst + static_cast<ptrdiff_t>(dstStep) * y;
    if constexpr (std::is_same_v<S, I>) {
      if (fin) out = finRow;
    }
    const Line* M = win[r];
    if constexpr (sizeof(S) == 4) {
      const float* k4 = static_cast<const float*>(rec->tapsX8);
      auto kk = [&](int32_t d) { return k4[4 * d]; };
      const int32_t e0 = nanTap ? colFloatVec<Size, true>(win, r, n, k4, out) : colFloatVec<Size, false>(win, r, n, k4, out);
      for (int32_t e = e0; e < n; ++e) {
        auto q = [&](int32_t d) { return addF(win[r - d][e], win[r + d][e]); };
        float v;
        if (Size == 3) v = addF(mulF(M[e], kk(0)), mulF(q(1), kk(1)));
        else if (Size == 5) v = addF(addF(mulF(M[e], kk(0)), mulF(q(1), kk(1))), mulF(q(2), kk(2)));
        else {
          v = addF(addF(addF(mulF(q(2), kk(2)), mulF(q(3), kk(3))), mulF(q(1), kk(1))), mulF(M[e], kk(0)));
          for (int32_t d = 4; d <= r; ++d) v = addF(v, mulF(q(d), kk(d)));
        }
        out[e] = v;
      }
    } else {
      const float* T = rec->tapsX4f;
      auto Tk = [&](int32_t d) { return T[4 * d]; };
      int32_t eF = 0;  // elements already converted into the destination row
      if (fused) eF = colIntFinish<S, Size>(win, r, n, scaled, finRow);
      const int32_t e0 = eF > 0 ? eF : narrow ? colIntVec<I, Size>(win, r, n, T, scale, out) : 0;
      for (int32_t e = e0; e < n; ++e) {
        auto U = [&](int32_t d) { return toFloat(int64_t(win[r - d][e]) + win[r + d][e]); };
        const float m = toFloat(M[e]);
        float F;
        if (Size == 3) F = U(1) * Tk(1) + m * Tk(0);
        else if (Size == 5) F = m * Tk(0) + (U(1) * Tk(1) + U(2) * Tk(2));
        else {
          F = m * Tk(0);
          for (int32_t d = 1; d <= r; ++d) F = F + U(d) * Tk(d);
        }
        float v = F * scale;
        if (sizeof(S) == 1) {
          v = v < 32767.0f ? v : 32767.0f;
          v = v > -32768.0f ? v : -32768.0f;
        }
        out[e] = saturateTo<I>(roundEven(v));
      }
      if (fin) finishRow<S, I>(out + eF, finRow + eF, n - eF);
    }
  }
}

template <class S, class I, int C>
void ownPyramidConvolution(const S* src, int32_t srcStep, I* dst, LayerDownConv* conv, int32_t dstStep, int32_t w,
                           int32_t h, int32_t k, int32_t shift, int32_t edgeFlags, int32_t workIndex, int32_t rowStep,
                           S* fin, int32_t finStep) {
  if (k == 3)
    ownPyramid_R2cn<S, I, C, 3>(src, srcStep, dst, conv, dstStep, w, h, k, shift, edgeFlags, workIndex, rowStep, fin,
                                finStep);
  else if (k == 5)
    ownPyramid_R2cn<S, I, C, 5>(src, srcStep, dst, conv, dstStep, w, h, k, shift, edgeFlags, workIndex, rowStep, fin,
                                finStep);
  else
    ownPyramid_R2cn<S, I, C, 0>(src, srcStep, dst, conv, dstStep, w, h, k, shift, edgeFlags, workIndex, rowStep, fin,
                                finStep);
}

namespace {

// Rate-2 row and column schedule shared by both k = 5 members: output row i from the horizontal rows of
// source rows 2i - 2 … 2i + 2 (edge rule as above), each horizontal row held at the even columns in
// slot (row mod 5). rowFn(sourceRow, out) fills L values; colFn(b0..b4, j) gives the output byte.
template <class RowFn, class ColFn>
void rate2(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, LayerDownConv* rec, int32_t dstStep, int32_t w, int32_t h,
           int32_t edgeFlags, RowFn rowFn, ColFn colFn) {
  const int32_t L = (w + 1) / 2, Ho = (h + 1) / 2;
  for (int32_t i = 0; i < 5; ++i) rec->srcRows[i] = nullptr;
  auto line = [&](int32_t m) -> const int32_t* {
    int32_t q = m;
    if ((m < 0 && (edgeFlags & 1)) || (m >= h && (edgeFlags & 2))) q = mirrorNear(m, h);
    const int32_t s = ((q % 5) + 5) % 5;
    int32_t* l = static_cast<int32_t*>(rec->filteredRows[s]);
    const Wyq8u* row = src + static_cast<ptrdiff_t>(srcStep) * q;
    if (rec->srcRows[s] != row) {
      rec->srcRows[s] = row;
      rowFn(row, l);
    }
    return l;
  };
  for (int32_t i = 0; i < Ho; ++i) {
    const int32_t* b[5];
    for (int32_t d = 0; d < 5; ++d) b[d] = line(2 * i - 2 + d);
    Wyq8u* o = dst + static_cast<ptrdiff_t>(dstStep) * i;
    for (int32_t j = 0; j < L; ++j) o[j] = colFn(b, j);
  }
  (void)w;
}

}  // namespace

void ownPyramidR2_8u16s_C1R_5x5_R2cn(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, LayerDownConv* conv, int32_t dstStep,
                                     int32_t w, int32_t h, int32_t /*k*/, int32_t shift, int32_t edgeFlags,
                                     int32_t workIndex) {
  LayerDownConv* rec = conv->slot[workIndex];
  const int16_t* t8 = static_cast<const int16_t*>(rec->tapsX8);
  const int64_t c = t8[0], t1 = t8[8], t2 = t8[16];
  const int32_t L = (w + 1) / 2;
  auto px = [&](const Wyq8u* x, int32_t i) { return int64_t(x[mirrorNear(i, w)]); };
  // Horizontal rows: floor(S / 256) saturated to int16, S exact.
  // Centres 2j with 2 ≤ 2j ≤ w - 3 read the row directly, the others mirror by index.
  const int32_t jLo = 1, jHi = (w - 3) / 2;
  auto rowFn = [&](const Wyq8u* x, int32_t* out) {
    auto one = [&](int32_t j) {
      const int32_t m = 2 * j;
      const int64_t S = c * px(x, m) + t1 * (px(x, m - 1) + px(x, m + 1)) + t2 * (px(x, m - 2) + px(x, m + 2));
      out[j] = saturateTo<int16_t>(sat32of(S >> 8));
    };
    one(0);
    for (int32_t j = jHi + 1; j < L; ++j) one(j);
    for (int32_t j = jLo; j <= jHi; ++j) {
      const Wyq8u* q = x + 2 * j;
      const int64_t S = c * q[0] + t1 * (int32_t(q[-1]) + q[1]) + t2 * (int32_t(q[-2]) + q[2]);
      out[j] = saturateTo<int16_t>(sat32of(S >> 8));
    }
  };
  // Vertical: exact sum, half a unit added (2^(shift - 1)), arithmetic shift, clamped to 0 … 255.
  const int64_t R = int64_t(1) << (shift - 1);
  auto colFn = [&](const int32_t* const* b, int32_t j) -> Wyq8u {
    const int64_t S = t2 * (int64_t(b[0][j]) + b[4][j]) + t1 * (int64_t(b[1][j]) + b[3][j]) + c * b[2][j];
    const int64_t v = (S + R) >> shift;
    return static_cast<Wyq8u>(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  rate2(src, srcStep, dst, rec, dstStep, w, h, edgeFlags, rowFn, colFn);
}

// Aligned to 64 bytes, so that where its loops fall within a cache line does not move with the code
// placed before it in this file (measured: 2 % in the SSSE3 build from such a move alone).
__attribute__((aligned(64))) void ownPyramidR2Kr146_8u16s_C1R_5x5_R2(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, LayerDownConv* conv,
                                        int32_t dstStep, int32_t w, int32_t h, int32_t /*k*/, int32_t /*shift*/,
                                        int32_t edgeFlags, int32_t workIndex) {
  LayerDownConv* rec = conv->slot[workIndex];
  const int32_t L = (w + 1) / 2;
  auto px = [&](const Wyq8u* x, int32_t i) { return int32_t(x[mirrorNear(i, w)]); };
  const int32_t jHi = (w - 3) / 2;
  auto rowFn = [&](const Wyq8u* x, int32_t* out) {
    auto one = [&](int32_t j) {
      const int32_t m = 2 * j;
      out[j] = px(x, m - 2) + 4 * px(x, m - 1) + 6 * px(x, m) + 4 * px(x, m + 1) + px(x, m + 2);
    };
    one(0);
    for (int32_t j = jHi + 1; j < L; ++j) one(j);
    int32_t j = 1;
    {
      // The 16-bit word at byte 2j + o holds pixel 2j + o in its low byte and 2j + o + 1 in its high byte,
      // so words from 2j − 2, 2j and 2j + 2 give every neighbour of consecutive even pixels by masking and
      // shifting; every sum is at most 16 · 255, exact in 16-bit lanes. The last word reads one pixel past
      // the furthest neighbour, so a block runs only while that pixel is in the row.
      using V16 = simd::Vec<uint16_t, simd::kIntBytes>;
      using V32 = simd::Vec<int32_t, simd::kIntBytes>;
      constexpr int32_t n = simd::kIntBytes / 2;
      const V16 low = simd::splat<V16>(0xFF);
      auto block = [&](int32_t j0) {
        const Wyq8u* q = x + 2 * j0;
        const V16 a = vecLoad<V16>(q - 2), b = vecLoad<V16>(q), c = vecLoad<V16>(q + 2);
        const V16 v = (a & low) + ((a >> 8) << 2) + (b & low) * 6 + ((b >> 8) << 2) + (c & low);
        vecStore(out + j0, simd::widenLo<V32>(v));
        vecStore(out + j0 + n / 2, simd::widenHi<V32>(v));
      };
      // The last output a block may end at; the rest of the interior by one block ending there, which
      // recomputes some outputs with the same values.
      const int32_t last = jHi < (w - 4) / 2 ? jHi : (w - 4) / 2;
      for (; j + n - 1 <= last; j += n) block(j);
      if (j <= last && last - n + 1 >= 1) {
        block(last - n + 1);
        j = last + 1;
      }
    }
    for (; j <= jHi; ++j) {
      const Wyq8u* q = x + 2 * j;
      out[j] = q[-2] + 4 * q[-1] + 6 * q[0] + 4 * q[1] + q[2];
    }
  };
  // At most 65280 + 128: exact, and never above 255 after the shift.
  auto colFn = [&](const int32_t* const* b, int32_t j) -> Wyq8u {
    return static_cast<Wyq8u>((b[0][j] + 4 * b[1][j] + 6 * b[2][j] + 4 * b[3][j] + b[4][j] + 128) >> 8);
  };
  rate2(src, srcStep, dst, rec, dstStep, w, h, edgeFlags, rowFn, colFn);
}

template <class S, class I, int C>
void ownPyramidConvolution_sm(const S* src, int32_t srcStepBytes, int32_t w, int32_t h, const void* taps, int32_t k,
                              I* work, int32_t stride, int32_t shift, int32_t radius) {
  const int32_t bw = w + 2 * radius, bh = h + 2 * radius;
  // The bordered copy lies behind the H result rows, in the intermediate element type.
  I* bord = work + static_cast<size_t>(stride) * h;
  for (int32_t y = 0; y < bh; ++y) {
    const S* s = reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(src) +
                                            static_cast<ptrdiff_t>(srcStepBytes) * mirrorIndex(y - radius, h, 3));
    I* d = bord + static_cast<size_t>(y) * bw * C;
    for (int32_t x = 0; x < bw; ++x)
      for (int32_t c = 0; c < C; ++c) d[x * C + c] = static_cast<I>(s[mirrorIndex(x - radius, w, 3) * C + c]);
  }
  for (int32_t y = 0; y < h; ++y) {
    I* out = work + static_cast<size_t>(stride) * y;
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < C; ++c) {
        if constexpr (sizeof(S) == 4) {
          const float* t = static_cast<const float*>(taps);
          float acc = 0.0f;
          for (int32_t i = 0; i < k; ++i) {
            const I* row = bord + static_cast<size_t>(y + i) * bw * C;
            float rv = 0.0f;
            for (int32_t j = 0; j < k; ++j) {
              const float tx = mulF(static_cast<float>(row[(x + j) * C + c]), t[j]);
              rv = j == 0 ? tx : addF(rv, tx);
            }
            acc = i == 0 ? mulF(rv, t[i]) : addF(acc, mulF(rv, t[i]));
          }
          out[x * C + c] = acc * 1.0f;
        } else {
          const int16_t* t = static_cast<const int16_t*>(taps);
          const int32_t ps = sizeof(S) == 1 ? 8 : 10;
          int64_t acc = 0;
          for (int32_t i = 0; i < k; ++i) {
            const I* row = bord + static_cast<size_t>(y + i) * bw * C;
            int64_t rv = 0;
            for (int32_t j = 0; j < k; ++j) rv += (int32_t(t[j]) * int32_t(row[(x + j) * C + c])) >> ps;
            acc += int64_t(t[i]) * sat32of(rv);
          }
          const int32_t v = sat32of((acc + (int64_t(1) << (shift - 1))) >> shift);
          out[x * C + c] = saturateTo<I>(v);
        }
      }
  }
}

#define WYQ_PYR_KERNELS(S, I, C)                                                                                  \
  template void ownPyramidConvolution<S, I, C>(const S*, int32_t, I*, LayerDownConv*, int32_t, int32_t, int32_t,     \
                                               int32_t, int32_t, int32_t, int32_t, int32_t, S*, int32_t);         \
  template void ownPyramid_R2cn<S, I, C, 3>(const S*, int32_t, I*, LayerDownConv*, int32_t, int32_t, int32_t,         \
                                            int32_t, int32_t, int32_t, int32_t, int32_t, S*, int32_t);            \
  template void ownPyramid_R2cn<S, I, C, 5>(const S*, int32_t, I*, LayerDownConv*, int32_t, int32_t, int32_t,         \
                                            int32_t, int32_t, int32_t, int32_t, int32_t, S*, int32_t);            \
  template void ownPyramid_R2cn<S, I, C, 0>(const S*, int32_t, I*, LayerDownConv*, int32_t, int32_t, int32_t,         \
                                            int32_t, int32_t, int32_t, int32_t, int32_t, S*, int32_t);            \
  template void ownPyramidConvolution_sm<S, I, C>(const S*, int32_t, int32_t, int32_t, const void*, int32_t, I*,    \
                                                  int32_t, int32_t, int32_t);
WYQ_PYR_KERNELS(Wyq8u, int16_t, 1)
WYQ_PYR_KERNELS(Wyq8u, int16_t, 3)
WYQ_PYR_KERNELS(Wyq16u, int32_t, 1)
WYQ_PYR_KERNELS(Wyq16u, int32_t, 3)
WYQ_PYR_KERNELS(Wyq32f, float, 1)
WYQ_PYR_KERNELS(Wyq32f, float, 3)

}  // namespace pyramid
WYQ_NS_END
