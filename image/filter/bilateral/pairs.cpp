// The pair-sharing block forms of the 8u bilateral kernels (pairs.h). Tap i of a window (row-major, T taps,
// centre c = (T − 1) / 2) mirrors tap T − 1 − i; taps after the centre are the forward offsets, numbered
// f = i − c − 1. For each block row y and forward offset f = (dx, dy) the weight of the pair
// (x, y) – (x + dx, y + dy) is formed once and kept in a ring of ry + 1 rows; pixel x of row y reads it as
// its forward tap, pixel x + dx of row y + dy as its backward tap c − 1 − f. The block is cut into column
// tiles so that the ring stays a fixed stack area; tiles and rows change no pixel's arithmetic.
#include "image/filter/bilateral/pairs.h"

#include <string.h>

#include <utility>

#include "image/filter/bilateral/square_rows.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {
namespace {

using VI = simd::Vec<int32_t, simd::kIntBytes>;
using VF = simd::Vec<float, simd::kIntBytes>;
constexpr int N = simd::Lanes<VI>::kN;

// Key of a pair: one byte (|d| ≤ 255) for one channel, 32 bits (an L1 sum ≤ 765) for three.
template <int CH>
using Key = std::conditional_t<CH == 1, uint8_t, uint32_t>;

// table[key[l]] in lane l, the keys read from memory 64 bits at a time and taken apart in general
// registers: on the processors measured this outruns lane extracts from a vector register, one load per
// key, and the gather instruction.
template <class K, int... L>
WYQ_SIMD_INLINE VF lanesFrom(const float* table, const K* key, std::integer_sequence<int, L...>) {
  if constexpr (sizeof(K) == 4 && sizeof(void*) == 8 && N == 8) {
    // 32-bit keys by a load each (the 64-bit AVX2 builds): taken apart from 64-bit words they went through
    // the stack. The narrower builds keep the words, which ran as fast there.
    return VF{table[key[L]]...};
  } else {
    // Words of 64 bits, or one of 32 when the keys fill no more (four bytes), each read whole.
    using Word = std::conditional_t<N * sizeof(K) >= 8, uint64_t, uint32_t>;
    constexpr int per = sizeof(Word) / sizeof(K), bits = 8 * sizeof(K);
    constexpr Word mask = sizeof(K) == 1 ? 0xFF : 0xFFFFFFFF;
    static_assert(N % per == 0, "whole words");
    Word word[N / per];
    memcpy(word, key, sizeof word);
    return VF{table[(word[L / per] >> (bits * (L % per))) & mask]...};
  }
}

// Square: one or three channels, every tap of the KW x KH window, w kept (the pixel multiplies by t
// itself). Disc: one or three channels, the taps of the disc, w·P kept (P is checked symmetric, so both
// ends of a pair form the same product).
// The square three-channel taps read their values as floats from planes of the window's rows, each source
// row converted once a tile (a ring of KH rows of three planes of PW floats each, after the weights'
// ring): the 16-byte splitting and the conversion at every tap cost more than the loads. The other forms
// have no planes (an empty base, so that their layout is what it was).
struct NoPlanes {};
struct Planes {
  intptr_t PW;  // floats per plane row
  float* planes;
};

template <int CH, bool Disc = CH == 3>
struct Block : std::conditional_t<!Disc && CH == 3, Planes, NoPlanes> {
  static constexpr bool kPlanes = !Disc && CH == 3;
  const uint8_t* src;
  intptr_t step, n, m;
  int32_t rx, ry, T, c, F, S;
  int32_t dx[kMaxTaps], dy[kMaxTaps];
  float t[kMaxTaps];
  const float* range;  // keyW (256) or RT (768)
  uint8_t* dst;
  intptr_t dstep;
  intptr_t L, TW;  // floats per kept row of one offset, tile width
  float* ring;

  const uint8_t* at(intptr_t x, intptr_t y) const { return src + y * step + x * CH; }
  float* keptIn(intptr_t slot, int32_t f) const { return ring + (slot * F + f) * L; }

  int32_t keyOne(const uint8_t* a, const uint8_t* b) const {
    int32_t k = 0;
    for (int ch = 0; ch < CH; ++ch) {
      const int32_t d = int32_t(a[ch]) - int32_t(b[ch]);
      k += d < 0 ? -d : d;
    }
    return k;
  }
  WYQ_SIMD_INLINE VI keyLanes(const uint8_t* a, const uint8_t* b) const {
    if constexpr (CH == 1) {
      const VI d = simd::loadWiden<VI, uint8_t>(a) - simd::loadWiden<VI, uint8_t>(b);
      return d < 0 ? -d : d;
    } else if constexpr (sizeof(void*) == 8) {
      // |a − b| of every byte (the larger less the smaller, saturated), then the three channels' bytes of
      // each pixel summed in its 32-bit lane: the 16-byte blocks at 12-byte strides of split3.
      using VB = simd::Vec<uint8_t, simd::kIntBytes>;
      static constexpr uint8_t kCh[3][16] = {
          {0, 0x80, 0x80, 0x80, 3, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80},
          {1, 0x80, 0x80, 0x80, 4, 0x80, 0x80, 0x80, 7, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80},
          {2, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 8, 0x80, 0x80, 0x80, 11, 0x80, 0x80, 0x80}};
      const VB u = simd::loadHalves<VB>(a, a + 12), v = simd::loadHalves<VB>(b, b + 12);
      const VI d = simd::as<VI>(simd::subSat(u, v) | simd::subSat(v, u));
      return (simd::shuffleBytes(d, kCh[0]) + simd::shuffleBytes(d, kCh[1])) + simd::shuffleBytes(d, kCh[2]);
    } else {
      VI u[3], v[3];
      split3(a, u);
      split3(b, v);
      VI k = simd::zero<VI>();
      for (int ch = 0; ch < 3; ++ch) {
        const VI d = u[ch] - v[ch];
        k = k + (d < 0 ? -d : d);
      }
      return k;
    }
  }

  // The kept weights of row y for the tile [tx, tx + tw): offset (dx, dy) from x' − max(dx, 0) to
  // x' + tw + max(−dx, 0), the pixels whose pair lands in the tile at either end.
  void formRow(intptr_t y, intptr_t tx, intptr_t tw) const {
    using K = Key<CH>;
    alignas(64) K keys[kMaxTile + 64];
    const intptr_t slot = (y + ry) % S;
    for (int32_t f = 0; f < F; ++f) {
      const int32_t i = c + 1 + f, ox = dx[i], oy = dy[i];
      const float P = t[i];
      float* out = keptIn(slot, f) + rx - tx;
      const intptr_t lo = tx - (ox > 0 ? ox : 0), hi = tx + tw + (ox < 0 ? -ox : 0);
      K* k = keys - lo;
      // The keys first (one channel 16 or 32 at a time as bytes; three channels read 16-byte blocks, 4
      // bytes past a group, so two pixels of reach are kept), then the weights.
      // A run's last group starts where it ends within the run (overlapping the one before: the same
      // values again).
      intptr_t x = lo;
      if constexpr (CH == 1) {
        using VB = simd::Vec<uint8_t, simd::kIntBytes>;
        constexpr int NB = simd::Lanes<VB>::kN;
        auto keys16 = [&](intptr_t q) {
          const VB a = simd::load<VB>(at(q + ox, y + oy)), b = simd::load<VB>(at(q, y));
          simd::store(k + q, simd::subSat(a, b) | simd::subSat(b, a));
        };
        for (; x + NB <= hi; x += NB) keys16(x);
        if (x < hi && hi - lo >= NB) keys16(hi - NB), x = hi;
      } else {
        for (; x + N + 2 <= hi; x += N) simd::store(k + x, keyLanes(at(x + ox, y + oy), at(x, y)));
        const intptr_t last = hi - N - 2;
        if (x + 2 < hi && last >= lo) simd::store(k + last, keyLanes(at(last + ox, y + oy), at(last, y))), x = hi - 2;
      }
      for (; x < hi; ++x) k[x] = static_cast<K>(keyOne(at(x + ox, y + oy), at(x, y)));
      auto weights = [&](intptr_t q) {
        VF w = lanesFrom(range, k + q, std::make_integer_sequence<int, N>());
        if constexpr (Disc) w = w * simd::splat<VF>(P);
        simd::store(out + q, w);
      };
      if constexpr (kPlanes) {
        // Four lanes (the 16-byte builds): lanesFrom, the keys read as two 64-bit words and the weights
        // stored as one vector. Eight lanes: one key at a time, where the compiler's own lane form of the
        // loop ran faster than lanesFrom.
        x = lo;
        if constexpr (N == 4)
          for (; x + N <= hi; x += N)
            simd::store(out + x, lanesFrom(range, k + x, std::make_integer_sequence<int, N>()));
        for (; x < hi; ++x) out[x] = range[k[x]];
        continue;
      }
      for (x = lo; x + N <= hi; x += N) weights(x);
      if (x < hi && hi - lo >= N) weights(hi - N), x = hi;
      for (; x < hi; ++x) {
        const float w = range[k[x]];
        out[x] = Disc ? w * P : w;
      }
    }
  }

  // Source row yr (≥ −ry) as planes, pixels tx − rx … tx + tw + rx − 1 of the block.
  float* planeRow(intptr_t yr) const { return this->planes + ((yr + ry) % (2 * ry + 1)) * 3 * this->PW; }
  void convertRow(intptr_t yr, intptr_t tx, intptr_t tw) const {
    float* f = planeRow(yr);
    const uint8_t* p = at(tx - rx, yr);
    const intptr_t count = tw + 2 * rx;
    intptr_t x = 0;
    // 16-byte blocks read 4 bytes past a group: the last two pixels one by one.
    for (; x + N + 2 <= count; x += N) {
      VI u[3];
      split3(p + x * 3, u);
      for (int ch = 0; ch < 3; ++ch) simd::store(f + ch * this->PW + x, simd::toFloat(u[ch]));
    }
    for (; x < count; ++x)
      for (int ch = 0; ch < 3; ++ch) f[ch * this->PW + x] = static_cast<float>(p[x * 3 + ch]);
  }

  // Per row: for tap i the address of its weight (null for the centre) and of its pixel, both less x
  // (with kPlanes of its value in plane 0, less the tile's first pixel).
  struct TapsOf {
    const float* w[kMaxTaps];
    const uint8_t* p[kMaxTaps];
  };
  struct TapsWithPlanes : TapsOf {
    const float* f[kMaxTaps];
  };
  using RowTaps = std::conditional_t<kPlanes, TapsWithPlanes, TapsOf>;
  void rowTaps(intptr_t y, intptr_t tx, RowTaps& r) const {
    intptr_t slot[16];  // of rows y − ry … y
    for (int32_t j = 0; j <= ry; ++j) slot[j] = (y + j) % S;
    for (int32_t i = 0; i < T; ++i) {
      r.p[i] = at(dx[i], y + dy[i]);
      if constexpr (kPlanes) r.f[i] = planeRow(y + dy[i]) + rx + dx[i] - tx;
      if (i < c) r.w[i] = keptIn(slot[ry + dy[i]], c - 1 - i) + rx - tx + dx[i];
      else if (i > c) r.w[i] = keptIn(slot[ry], i - c - 1) + rx - tx;
      else r.w[i] = nullptr;
    }
  }

  // G groups of N pixels from x of row y.
  template <int G>
  WYQ_SIMD_INLINE void filterLanes(const RowTaps& r, intptr_t x, uint8_t* o, float w0) const {
    VF sum[G], acc[G][CH];
    for (int g = 0; g < G; ++g) {
      sum[g] = simd::zero<VF>();
      for (int ch = 0; ch < CH; ++ch) acc[g][ch] = simd::zero<VF>();
    }
    auto tap = [&](int32_t i, const VF* wc) __attribute__((always_inline)) {
      const uint8_t* p = r.p[i] + x * CH;
      const VF tv = simd::splat<VF>(t[i]);
      for (int g = 0; g < G; ++g) {
        const VF w = wc ? *wc : simd::load<VF>(r.w[i] + x + g * N);
        if constexpr (CH == 1 && Disc) {
          const VF v = simd::toFloat(simd::loadWiden<VI, uint8_t>(p + g * N));
          sum[g] = sum[g] + w;
          acc[g][0] = acc[g][0] + v * w;
        } else if constexpr (CH == 1) {
          const VF v = simd::toFloat(simd::loadWiden<VI, uint8_t>(p + g * N));
          sum[g] = sum[g] + w * tv;
          acc[g][0] = acc[g][0] + (v * w) * tv;
        } else if constexpr (Disc) {
          VI u[3];
          split3(p + g * N * 3, u);
          sum[g] = sum[g] + w;
          for (int ch = 0; ch < 3; ++ch) acc[g][ch] = acc[g][ch] + simd::toFloat(u[ch]) * w;
        } else {
          sum[g] = sum[g] + w * tv;
          for (int ch = 0; ch < 3; ++ch) {
            const VF v = simd::load<VF>(r.f[i] + ch * this->PW + x + g * N);
            acc[g][ch] = acc[g][ch] + (v * w) * tv;
          }
        }
      }
    };
    for (int32_t i = 0; i < c; ++i) tap(i, nullptr);
    const VF w0v = simd::splat<VF>(w0);
    tap(c, &w0v);
    for (int32_t i = c + 1; i < T; ++i) tap(i, nullptr);
    o += x * CH;
    for (int g = 0; g < G; ++g) {
      if constexpr (CH == 1 && Disc) {
        // The disc's one-channel mean is a quotient (three channels multiply by the reciprocal).
        const VF v = acc[g][0] / sum[g] + 0.5f;
        simd::Pack<VI, 1> b;
        b.v[0] = simd::select(v >= 255.0f, simd::splat<VI>(255), simd::truncToInt32(v));
        b.v[0] = simd::select(v >= 0.0f, b.v[0], simd::zero<VI>());
        simd::storeNarrowSat<uint8_t, true>(o + g * N, b);
      } else if constexpr (CH == 1) {
        simd::Pack<VI, 1> b;
        b.v[0] = store8uLanes<VI>(acc[g][0] / sum[g] + 0.5f);
        simd::storeNarrowSat<uint8_t, true>(o + g * N, b);
      } else if constexpr (!Disc) {
        VI b[3];
        for (int ch = 0; ch < 3; ++ch) b[ch] = store8uLanes<VI>(acc[g][ch] / sum[g] + 0.5f);
        simd::pack24(o + g * N * 3, b[0] | (b[1] << 8) | (b[2] << 16));
      } else {
        const VF q = 1.0f / sum[g];
        VI b[3];
        for (int ch = 0; ch < 3; ++ch) {
          const VF v = acc[g][ch] * q + 0.5f;
          b[ch] = simd::select(v >= 255.0f, simd::splat<VI>(255), simd::truncToInt32(v));
          b[ch] = simd::select(v >= 0.0f, b[ch], simd::zero<VI>());
        }
        simd::pack24(o + g * N * 3, b[0] | (b[1] << 8) | (b[2] << 16));
      }
    }
  }

  void filterOne(const RowTaps& r, intptr_t x, uint8_t* o, float w0) const {
    float sum = 0.0f, acc[CH] = {};
    for (int32_t i = 0; i < T; ++i) {
      const float w = i == c ? w0 : r.w[i][x];
      const uint8_t* p = r.p[i] + x * CH;
      if constexpr (!Disc) {
        sum = sum + w * t[i];
        for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + (static_cast<float>(p[ch]) * w) * t[i];
      } else {
        sum = sum + w;
        for (int ch = 0; ch < CH; ++ch) acc[ch] = acc[ch] + static_cast<float>(p[ch]) * w;
      }
    }
    o += x * CH;
    auto discStore = [](float v) -> uint8_t {
      return !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
    };
    if constexpr (!Disc) {
      for (int ch = 0; ch < CH; ++ch) o[ch] = store8u(acc[ch] / sum + 0.5f);
    } else if constexpr (CH == 1) {
      o[0] = discStore(acc[0] / sum + 0.5f);
    } else {
      const float q = 1.0f / sum;
      for (int ch = 0; ch < 3; ++ch) o[ch] = discStore(acc[ch] * q + 0.5f);
    }
  }

  void run() const {
    // The centre's weight: w(0) (times its spatial weight for the disc), as the per-pixel kernels form it.
    const float w0 = Disc ? range[0] * t[c] : range[0];
    RowTaps taps;
    for (intptr_t tx = 0; tx < n; tx += TW) {
      const intptr_t tw = n - tx < TW ? n - tx : TW;
      // Three channels read from memory keep two pixels of reach at the block's right end (16-byte reads).
      const intptr_t vend = CH == 3 && !kPlanes ? (tx + tw < n - 2 ? tx + tw : n - 2) : tx + tw;
      for (intptr_t y = -ry; y < 0; ++y) formRow(y, tx, tw);
      if constexpr (kPlanes)
        for (intptr_t y = -ry; y < ry; ++y) convertRow(y, tx, tw);
      for (intptr_t y = 0; y < m; ++y) {
        formRow(y, tx, tw);
        if constexpr (kPlanes) convertRow(y + ry, tx, tw);
        rowTaps(y, tx, taps);
        uint8_t* o = dst + y * dstep;
        intptr_t x = tx;
        // One channel four groups at a time (fewer tap loads and loop steps per pixel), then two and one;
        // the 32-bit builds' eight vector registers keep to two.
        if constexpr (CH == 1 && sizeof(void*) == 8)
          for (; x + 4 * N <= vend; x += 4 * N) filterLanes<4>(taps, x, o, w0);
        for (; x + 2 * N <= vend; x += 2 * N) filterLanes<2>(taps, x, o, w0);
        for (; x + N <= vend; x += N) filterLanes<1>(taps, x, o, w0);
        // The tile's last group again from vend − N: its pixels' results once more, the same bytes.
        if (x < vend && vend - tx >= N) filterLanes<1>(taps, vend - N, o, w0), x = vend;
        for (; x < tx + tw; ++x) filterOne(taps, x, o, w0);
      }
    }
  }
};

// Fills the tap list in row-major order (the disc: dx² + dy² ≤ r² only) and the ring geometry; false when
// the window or the ring does not fit.
template <int CH, bool Disc>
bool setUp(Block<CH, Disc>& b, int32_t rx, int32_t ry, const float* spatial) {
  if (rx < 1 || ry < 0 || rx > 7 || ry > 7) return false;
  int32_t T = 0;
  for (int32_t y = -ry; y <= ry; ++y)
    for (int32_t x = -rx; x <= rx; ++x) {
      if (Disc && x * x + y * y > rx * rx) continue;
      b.dx[T] = x, b.dy[T] = y, b.t[T] = spatial[T];
      ++T;
    }
  b.rx = rx, b.ry = ry, b.T = T, b.c = (T - 1) / 2, b.F = (T - 1) / 2, b.S = ry + 1;
  // With planes the area is shared: S·F kept rows and 3·KH plane rows, all of L floats.
  b.L = kRingFloats / (b.S * b.F + (Block<CH, Disc>::kPlanes ? 3 * (2 * ry + 1) : 0));
  if constexpr (Block<CH, Disc>::kPlanes) b.PW = b.L;
  b.TW = (b.L - 2 * rx) / N * N;
  if (b.TW > kMaxTile) b.TW = kMaxTile;
  return b.TW >= 2 * N;
}

}  // namespace

bool squareBlock8uC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH,
                     const float* keyW, const float* table, uint8_t* dst, intptr_t dstep) {
  if (KW < 3 || KH < 1 || !(KW & 1) || !(KH & 1)) return false;
  alignas(64) float ring[kRingFloats];
  Block<1> b;
  if (!setUp(b, (KW - 1) / 2, (KH - 1) / 2, table)) return false;
  b.src = src, b.step = step, b.n = n, b.m = m, b.range = keyW, b.dst = dst, b.dstep = dstep, b.ring = ring;
  b.run();
  return true;
}

namespace {
// The 64-bit builds only: the 32-bit builds keep the per-pixel runs.
template <bool Wide>
bool squareC3(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH, const float* keyW,
              const float* table, uint8_t* dst, intptr_t dstep) {
  if constexpr (!Wide) {
    return false;
  } else {
    if (KW < 3 || KH < 1 || !(KW & 1) || !(KH & 1) || n < 3) return false;
    alignas(64) float ring[kRingFloats];
    Block<3, false> b;
    if (!setUp(b, (KW - 1) / 2, (KH - 1) / 2, table)) return false;
    b.src = src, b.step = step, b.n = n, b.m = m, b.range = keyW, b.dst = dst, b.dstep = dstep, b.ring = ring;
    b.planes = ring + b.S * b.F * b.L;
    b.run();
    return true;
  }
}
}  // namespace

bool squareBlock8uC3(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH,
                     const float* keyW, const float* table, uint8_t* dst, intptr_t dstep) {
  return squareC3<sizeof(void*) == 8>(src, step, n, m, KW, KH, keyW, table, dst, dstep);
}

namespace {
// The 64-bit builds only, as the three-channel square block.
template <bool Wide>
bool discC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t r, const float* tables, uint8_t* dst,
            intptr_t dstep) {
  if constexpr (!Wide) {
    return false;
  } else {
    if (r < 3 || r > 7) return false;
    alignas(64) float ring[kRingFloats];
    Block<1, true> b;
    if (!setUp(b, r, r, tables + 256)) return false;
    for (int32_t i = 0; i < b.c; ++i)
      if (memcmp(&b.t[i], &b.t[b.T - 1 - i], 4) != 0) return false;
    b.src = src, b.step = step, b.n = n, b.m = m, b.range = tables, b.dst = dst, b.dstep = dstep, b.ring = ring;
    b.run();
    return true;
  }
}
}  // namespace

bool discBlock8uC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t r, const float* tables,
                   uint8_t* dst, intptr_t dstep) {
  return discC1<sizeof(void*) == 8>(src, step, n, m, r, tables, dst, dstep);
}

bool discBlock8uC3(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t r, const float* tables,
                   uint8_t* dst, intptr_t dstep) {
  if (r < 3 || r > 7 || n < 3) return false;
  alignas(64) float ring[kRingFloats];
  Block<3> b;
  if (!setUp(b, r, r, tables + 768)) return false;
  // Both ends of a pair take the product w·P of their own tap: the same value only when P is symmetric.
  for (int32_t i = 0; i < b.c; ++i)
    if (memcmp(&b.t[i], &b.t[b.T - 1 - i], 4) != 0) return false;
  b.src = src, b.step = step, b.n = n, b.m = m, b.range = tables, b.dst = dst, b.dstep = dstep, b.ring = ring;
  b.run();
  return true;
}

}  // namespace bilateral
}  // namespace image
WYQ_NS_END
