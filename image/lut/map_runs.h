// Runs of 8- and 16-bit samples through lookup maps a register at a time: for the lookup-table entries, the
// gamma tables, and any rule of one byte first made into a map.
#ifndef WYQ_IMAGE_LUT_MAP_RUNS_H
#define WYQ_IMAGE_LUT_MAP_RUNS_H

#include <stddef.h>
#include <stdint.h>

#include <utility>

#include "image/image.h"
#include "simd/gather_run.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace lut {

// A row's run of samples through the channels' maps, a register at a time: run() maps the run's whole
// registers and returns how many samples it mapped (mapRun takes the rest one at a time). Each register is
// read before it is written, so a run may be mapped in place.
//
// Lanes: any maps, 16-byte registers. The entries of a register's samples inserted one by one (16-bit
// words: SSE2; bytes: SSE4.1) and the register stored whole, lane k of register r taking channel (rL + k)
// mod N's map (L samples a register). At 640 x 480 and 1080p: 16-bit rows 1.25-1.57 times a plain
// loop's speed (the one-sample loop: 0.79-1.01), 8-bit 1.4-1.5 times OpenCV's lookup (the loop: 0.96-0.99).
template <class T, int N>
struct LaneMaps {
  static constexpr int L = 16 / int(sizeof(T));
  static constexpr int P = N == 3 ? 3 : 1;  // registers to a repeat of the channels' pattern
  const T* m[N];                            // each channel's map at the entry of 0
  template <int K>
  static __m128i put(__m128i r, int v) {
    if constexpr (K == 0) return _mm_cvtsi32_si128(v);
#if defined(__SSE4_1__)
    else if constexpr (sizeof(T) == 1) return _mm_insert_epi8(r, v, K);
#endif
    else return _mm_insert_epi16(r, v, K);
  }
  template <int R, size_t... K>
  void reg(const T* q, T* d, std::index_sequence<K...>) const {
    __m128i r = _mm_setzero_si128();
    ((r = put<int(K)>(r, m[(R * L + int(K)) % N][q[K]])), ...);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), r);
  }
  template <size_t... R>
  void step(const T* s, T* d, std::index_sequence<R...>) const {
    (reg<int(R)>(s + R * L, d + R * L, std::make_index_sequence<L>{}), ...);
  }
  size_t run(const T* s, T* d, size_t n) const {
    size_t i = 0;
    for (; i + P * L <= n; i += P * L) step(s + i, d + i, std::make_index_sequence<P>{});
    return i;
  }
  const T* mapOf(size_t i) const { return m[i % N]; }
};
// Tables: one 8-bit map that every channel shares, 32-byte registers. The map as sixteen 16-entry byte
// tables, eight for the bytes below 128 and eight for the bytes from 128 on (the top bit flipped).
// Lookup h of a half takes the byte plus (112 - 16h), saturated: its top bit is clear, and the lookup
// yields its table's entry at the low nibble, exactly for the bytes of rows 0 to h of 16 (any other byte
// gives 0). Table h holds map row h XOR row (h + 1), table 7 row 7 itself, so the XOR of the lookups of a
// byte of row r is r's entry: the rows above cancel in pairs. Three operations a table (addition, lookup,
// XOR), 2.3 times the one-sample loop's speed at 640 x 480 and 1080p, 1.5 times the inserts'. With
// 16-byte registers the same form ran 0.94 times as fast as the one-sample loop.
#if defined(__AVX2__)
struct ByteTables {
  using V = simd::VU8;
  static constexpr size_t kN = sizeof(V);
  const uint8_t* m;
  V table[16];
  explicit ByteTables(const uint8_t* map) : m(map) {
    alignas(16) uint8_t t[16];
    for (int k = 0; k < 16; ++k) {
      const int row = 16 * (k & 7) + 128 * (k >> 3);
      for (int l = 0; l < 16; ++l) t[l] = (k & 7) == 7 ? map[row + l] : uint8_t(map[row + l] ^ map[row + 16 + l]);
      table[k] = simd::loadTable16<V>(t);
    }
  }
  size_t run(const uint8_t* s, uint8_t* d, size_t n) const {
    size_t i = 0;
    for (; i + kN <= n; i += kN) {
      const V x = simd::load<V>(s + i), y = x ^ simd::splat<V>(0x80);
      V r = V{};
      for (int h = 0; h < 8; ++h) {
        const V c = simd::splat<V>(uint8_t(112 - 16 * h));
        r ^= simd::lookupBytes(table[h], simd::addSat(x, c)) ^ simd::lookupBytes(table[8 + h], simd::addSat(y, c));
      }
      simd::store(d + i, r);
    }
    return i;
  }
  const uint8_t* mapOf(size_t) const { return m; }
};
#endif
// The whole run: registers, then one sample at a time.
template <class M, class T>
void mapRun(const M& map, const T* s, T* d, size_t n) {
  for (size_t i = map.run(s, d, n); i < n; ++i) d[i] = map.mapOf(i)[s[i]];
}

// Rows of pixels of N samples through each channel's map, a register at a time where a row's source and
// destination are one or apart (pixels(s, d) takes a row that partly overlaps itself): channel c's map
// starts c · 256 (8-bit) or c · 65536 entries after m's, each indexed by the sample's value (m at the
// entry of 0). One 8-bit map that every channel shares takes the tables with 32-byte registers, any
// other the lanes. False, with nothing written, where the build has no such form (8-bit without SSE4.1).
template <class T, int N, class Pixels>
inline bool mapRowsInRegisters(const T* src, intptr_t ss, T* dst, intptr_t ds, size_t w, intptr_t h, const T* m,
                               Pixels pixels) {
  constexpr size_t kEntries = sizeof(T) == 1 ? 256 : 65536;
  const size_t run = size_t(N) * w;
  const auto rows = [&](const auto& map) {
    for (intptr_t y = 0; y < h; ++y) {
      const T* s = rowAt(src, ss, y);
      T* d = rowAt(dst, ds, y);
      if (s == d || s + run <= d || d + run <= s) mapRun(map, s, d, run);
      else pixels(s, d);
    }
  };
#if defined(__AVX2__)
  if constexpr (sizeof(T) == 1) {
    bool shared = true;
    for (int c = 1; c < N && shared; ++c) shared = __builtin_memcmp(m, m + kEntries * c, kEntries) == 0;
    if (shared) {
      rows(ByteTables(m));
      return true;
    }
  }
#endif
  if constexpr (sizeof(T) == 2 || simd::kHasLaneInserts) {
    LaneMaps<T, N> lanes;
    for (int c = 0; c < N; ++c) lanes.m[c] = m + kEntries * c;
    rows(lanes);
    return true;
  }
  return false;
}

}  // namespace lut
}  // namespace image
WYQ_NS_END

#endif
