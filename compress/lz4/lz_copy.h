// Byte moves shared by the LZ block codecs (LZ4, LZO1X): unaligned word loads and stores, exact copies
// of short runs without a library call, and the forward match copy whose short distances repeat the
// pattern (each byte is read after it was written).
#ifndef WYQ_COMPRESS_LZ4_LZ_COPY_H
#define WYQ_COMPRESS_LZ4_LZ_COPY_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace lz {

inline uint16_t load16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}
inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}
inline uint64_t load64(const uint8_t* p) {
  uint64_t v;
  memcpy(&v, p, 8);
  return v;
}
inline void store64(uint8_t* p, uint64_t v) { memcpy(p, &v, 8); }
inline void copy8(uint8_t* d, const uint8_t* s) { memcpy(d, s, 8); }
inline void copy16(uint8_t* d, const uint8_t* s) { memcpy(d, s, 16); }

// Exactly n bytes between ranges that do not overlap; short runs with two overlapping words.
inline void copyExact(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 16) {
    memcpy(d, s, n);
  } else if (n >= 8) {
    const uint64_t a = load64(s), b = load64(s + n - 8);
    store64(d + n - 8, b);
    store64(d, a);
  } else if (n >= 4) {
    uint32_t a, b;
    memcpy(&a, s, 4);
    memcpy(&b, s + n - 4, 4);
    memcpy(d + n - 4, &b, 4);
    memcpy(d, &a, 4);
  } else {
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
  }
}

// Copies n bytes from s to d = s + dist (dist >= 1) front to back, as if byte by byte: a distance below
// n repeats the last dist bytes. Writes exactly n bytes.
inline void copyMatch(uint8_t* d, const uint8_t* s, size_t n, size_t dist) {
  if (dist >= n) return copyExact(d, s, n);
  if (dist == 1) {
    memset(d, s[0], n);
    return;
  }
  // The output repeats with period dist, so it also repeats with any multiple of it: once the first
  // multiple of 8 or more (at most 14) is written byte by byte, 8-byte words from that far back never
  // overlap what they write.
  if (dist >= 8) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) copy8(d + i, s + i);
    for (; i < n; ++i) d[i] = s[i];
    return;
  }
  const size_t far = dist * ((8 + dist - 1) / dist);
  const size_t head = far < n ? far : n;
  size_t i = 0;
  for (; i < head; ++i) d[i] = s[i];
  for (; i + 8 <= n; i += 8) copy8(d + i, d + (i - far));
  for (; i < n; ++i) d[i] = d[i - far];
}

// Shuffle indices that spread the first dist bytes of a register over all 16 (byte i takes byte
// i mod dist), and the store step for each distance: the largest multiple of dist not above 16, so a
// register stored that far on continues the period exactly where the previous one left it.
struct PatternTables {
  uint8_t idx[16][16];
  uint8_t step[16];
};
constexpr PatternTables makePatternTables() {
  PatternTables t{};
  for (int d = 1; d < 16; ++d) {
    for (int i = 0; i < 16; ++i) t.idx[d][i] = static_cast<uint8_t>(i % d);
    t.step[d] = static_cast<uint8_t>(16 - 16 % d);
  }
  return t;
}
inline constexpr PatternTables kPattern = makePatternTables();

// The match copy of copyMatch for a distance of 1 to 15, in 16-byte stores of the widened pattern: the
// same n bytes, but it reads the 16 bytes from d - dist (only the first dist are used) and may write up
// to 15 bytes past n, so the caller keeps n + 15 bytes of room from d. Store-to-load forwarding never
// stalls it: every store comes from one register built once.
inline void copyMatchShort(uint8_t* d, size_t n, size_t dist) {
  using V16 = simd::Vec<uint8_t, 16>;
  const V16 pattern = simd::lookupBytes(simd::load<V16>(d - dist), simd::load<V16>(kPattern.idx[dist]));
  const size_t step = kPattern.step[dist];
  for (size_t i = 0; i < n; i += step) simd::store(d + i, pattern);
}

// Extension bytes of a length value v (>= 0) in the 255-run form: floor(v / 255) bytes of 255, then
// v mod 255. Returns the advanced cursor.
inline uint8_t* writeRun255(uint8_t* op, size_t v) {
  // Most extensions are one byte: no call for them.
  if (v >= 255) {
    const size_t full = v / 255;
    memset(op, 255, full);
    op += full;
    v -= full * 255;
  }
  *op++ = static_cast<uint8_t>(v);
  return op;
}

}  // namespace lz
WYQ_NS_END

#endif
