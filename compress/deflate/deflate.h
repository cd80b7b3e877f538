// Shared parts of the deflate encoder: the symbol tables of RFC 1951, the hashes that index positions,
// rebasing, the view of source and history, and the bit accumulator of the emitters.
//
// Positions are absolute stream offsets held in int32 tables. Inside a call they are int64, so that window
// tests and end bounds never overflow; a call covers at most kMaxCallBytes of source, which with rebasing
// keeps every position it stores below 2^31.
#ifndef WYQ_COMPRESS_DEFLATE_DEFLATE_H
#define WYQ_COMPRESS_DEFLATE_DEFLATE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "compress/inflate/tables.h"
#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace deflate {

using inflate::kDistBase;
using inflate::kDistExtra;
using inflate::kLengthBase;
using inflate::kLengthExtra;

constexpr int kMinMatch = 3, kMaxMatch = 258;
constexpr int kLitSyms = 286, kDistSyms = 30;
constexpr int32_t kFarPosition = -32768;  // below every window of the first position
constexpr int64_t kMaxCallBytes = int64_t{1} << 30;

// ---- code tables --------------------------------------------------------------------------------------

// litCodeTable: [0, 256) the length code of length i + 3; [256, 512) the distance code of distance
// i - 255; [512, 768) the distance code of distances above 256 by (d - 1) >> 7.
constexpr uint8_t distCodeOf(int d) {
  int c = 29;
  while (kDistBase[c] > d) --c;
  return static_cast<uint8_t>(c);
}
struct LitCodeTable {
  uint8_t v[768];
  constexpr LitCodeTable() : v() {
    for (int i = 0; i < 256; ++i) {
      int c = 28;
      while (kLengthBase[c] > i + 3) --c;
      v[i] = static_cast<uint8_t>(c);
    }
    // Above 256 every code's range is a whole number of 128-distance buckets.
    for (int j = 0; j < 256; ++j) {
      v[256 + j] = distCodeOf(j + 1);
      v[512 + j] = distCodeOf((j << 7) + 1);
    }
  }
};
inline constexpr LitCodeTable kLitCode{};
inline constexpr const uint8_t (&litCodeTable)[768] = kLitCode.v;

inline uint32_t lengthCode(uint32_t lenMinus3) { return litCodeTable[lenMinus3]; }
// d in 1..32768.
inline uint32_t distCode(uint32_t d) { return d <= 256 ? litCodeTable[256 + d - 1] : litCodeTable[512 + ((d - 1) >> 7)]; }

// litExtTable / distExtTable: for a length - 3 or distance - 1 below 256, the extra-bit value in the low
// byte and the extra-bit count in the high byte.
struct ExtTables {
  uint16_t lit[256], dist[256];
  constexpr ExtTables() : lit(), dist() {
    for (int i = 0; i < 256; ++i) {
      const int c = kLitCode.v[i];
      lit[i] = static_cast<uint16_t>((kLengthExtra[c] << 8) | (i + 3 - kLengthBase[c]));
      const int e = distCodeOf(i + 1);
      dist[i] = static_cast<uint16_t>((kDistExtra[e] << 8) | (i + 1 - kDistBase[e]));
    }
  }
};
inline constexpr ExtTables kExt{};
inline constexpr const uint16_t (&litExtTable)[256] = kExt.lit;
inline constexpr const uint16_t (&distExtTable)[256] = kExt.dist;

// addNumBitLenTable / addNumBitDistTable: extra bits of length codes 0..28 and distance codes 0..29.
inline constexpr const uint8_t (&addNumBitLenTable)[29] = kLengthExtra;
inline constexpr const uint8_t (&addNumBitDistTable)[30] = kDistExtra;

constexpr uint16_t reverseBits(uint32_t code, int len) {
  uint32_t r = 0;
  for (int i = 0; i < len; ++i) r |= ((code >> i) & 1u) << (len - 1 - i);
  return static_cast<uint16_t>(r);
}

// static_ltree (288 codes) and static_dtree (30 used of 32): the fixed codes, bit-reversed.
struct StaticTrees {
  DeflateHuffEntry lit[288], dist[32];
  constexpr StaticTrees() : lit(), dist() {
    for (int s = 0; s < 288; ++s) {
      const int len = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      const uint32_t code = s < 144 ? 0x30 + s : s < 256 ? 0x190 + (s - 144) : s < 280 ? s - 256 : 0xC0 + (s - 280);
      lit[s] = DeflateHuffEntry{reverseBits(code, len), static_cast<uint16_t>(len)};
    }
    for (int s = 0; s < 32; ++s) dist[s] = DeflateHuffEntry{reverseBits(s, 5), 5};
  }
};
inline constexpr StaticTrees kStatic{};
inline constexpr const DeflateHuffEntry (&static_ltree)[288] = kStatic.lit;
inline constexpr const DeflateHuffEntry (&static_dtree)[32] = kStatic.dist;

// ---- hashes -------------------------------------------------------------------------------------------

// randVec: four tables of 256 15-bit values for the four-byte hash of the SSSE3 builds. Entry 0 of each is
// a fixed value; the others come from a 32-bit linear congruential generator (its bits 16-30).
struct RandVec {
  uint16_t t[4][256];
  constexpr RandVec() : t() {
    constexpr uint16_t first[4] = {18845, 23403, 23616, 41};
    uint32_t s = 0x2545F491u;
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 256; ++i) {
        s = s * 1103515245u + 12345u;
        t[k][i] = i == 0 ? first[k] : static_cast<uint16_t>((s >> 16) & 0x7FFF);
      }
  }
};
inline constexpr RandVec kRandVec{};
inline constexpr const uint16_t (&randVec)[4][256] = kRandVec.t;

// The four-byte hash (unmasked): CRC-32C of the bytes as one little-endian word where the build has the
// instruction, else the xor of the randVec entries.
WYQ_SIMD_INLINE uint32_t hash4(const uint8_t* p) {
#if defined(__SSE4_2__)  // the builds whose layer has the CRC-32C instruction (simd::kHasCrc32c)
  return simd::crc32cStep(0u, simd::ld<uint32_t>(p));
#else
  return randVec[0][p[0]] ^ randVec[1][p[1]] ^ randVec[2][p[2]] ^ randVec[3][p[3]];
#endif
}

// ---- positions ----------------------------------------------------------------------------------------

// The bytes of positions S .. E - 1 (src) and of the history before S (window). A candidate c < p is read
// through the pointer for c, and a match from the history runs on into window[0 ...], which the caller
// keeps equal to the source.
struct View {
  const uint8_t* src;
  const uint8_t* window;
  int64_t S, E;
  const uint8_t* at(int64_t p) const { return p >= S ? src + (p - S) : window + (p - S); }
  const uint8_t* cur(int64_t p) const { return src + (p - S); }
};

// Leading equal bytes of a and b, up to limit.
WYQ_SIMD_INLINE uint32_t matchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t n = 0;
  while (n + 8 <= limit) {
    const uint64_t x = simd::ld<uint64_t>(a + n) ^ simd::ld<uint64_t>(b + n);
    if (x) return n + (static_cast<uint32_t>(__builtin_ctzll(x)) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// A candidate position is usable from p when it lies inside the window and before p; entries at or past
// p come from tables of another stream and would name bytes that are not there.
WYQ_SIMD_INLINE bool inWindow(int64_t c, int64_t p, uint32_t winSize) { return c < p && c > p - winSize; }

// Moves every entry down by d, saturating at kFarPosition.
inline void rebaseTable(int32_t* t, size_t n, int64_t d) {
  for (size_t i = 0; i < n; ++i) {
    const int64_t e = t[i] < kFarPosition ? kFarPosition : t[i];
    t[i] = static_cast<int32_t>(e - d < kFarPosition ? kFarPosition : e - d);
  }
}

// Rebasing near the 31-bit limit: when S + winSize + 2N reaches 0x7FFFFFFF and S > winSize, positions
// move down by S - winSize (head table always, chain table when given) and S becomes winSize. Returns the
// new S. N is the length as passed (before the per-call limit).
inline int64_t rebase(uint32_t posCell, uint64_t n, uint32_t winSize, int32_t* head, uint32_t hashSize,
                      int32_t* chain) {
  const int64_t S = static_cast<int32_t>(posCell);
  if (uint64_t{posCell} + winSize + 2 * n >= 0x7FFFFFFFull && S > static_cast<int64_t>(winSize)) {
    const int64_t d = S - winSize;
    rebaseTable(head, hashSize, d);
    if (chain) rebaseTable(chain, winSize, d);
    return winSize;
  }
  return S;
}

inline bool sizesValid(uint32_t winSize, uint32_t hashSize) {
  return winSize >= 256 && winSize <= 32768 && hashSize >= 256 && hashSize <= 65536;
}

// The end of a call: the cursor and the length cell past the consumed bytes, the position cell at p.
inline void advance(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* posCell, uint32_t n, int64_t S, int64_t p) {
  const int64_t consumed = p - S;
  *src += consumed;
  *srcLen = static_cast<uint32_t>(n - consumed);
  *posCell = static_cast<uint32_t>(p);
}

// The source bytes one call covers.
inline int64_t callLength(uint32_t n) { return n < kMaxCallBytes ? n : kMaxCallBytes; }

// ---- bits ---------------------------------------------------------------------------------------------

// A 64-bit accumulator of pending bits, least significant first, storing to dst[idx ...].
struct Bits {
  uint64_t acc;
  uint32_t n;
  uint8_t* dst;
  int64_t idx;

  WYQ_SIMD_INLINE void put(uint64_t v, uint32_t k) {
    acc |= v << n;
    n += k;
  }
  WYQ_SIMD_INLINE void store32() {
    const uint32_t w = static_cast<uint32_t>(acc);
    memcpy(dst + idx, &w, 4);
    idx += 4;
    acc >>= 32;
    n -= 32;
  }
  WYQ_SIMD_INLINE void store16() {
    const uint16_t w = static_cast<uint16_t>(acc);
    memcpy(dst + idx, &w, 2);
    idx += 2;
    acc >>= 16;
    n -= 16;
  }
  WYQ_SIMD_INLINE void store8() {
    dst[idx++] = static_cast<uint8_t>(acc);
    acc >>= 8;
    n -= 8;
  }
  // Whole bytes while below the capacity.
  WYQ_SIMD_INLINE void bytesUpTo(int64_t capacity) {
    while (n >= 8 && idx < capacity) store8();
  }
};

// A code table entry as the emitters use it: the code masked to its length, the length at most 15, so
// that no table can make a record longer than 48 bits.
struct Code {
  uint32_t bits, len;
};
inline Code codeOf(const DeflateHuffEntry& e) {
  const uint32_t len = e.len > 15 ? 15 : e.len;
  return Code{e.code & ((1u << len) - 1), len};
}

// A record's codes as the emitters send them: a literal/length and a distance table, with the extra bits
// of a length (lenMinus3) or distance d joined above the code.
struct CodeSet {
  Code lit[kLitSyms];
  Code dist[kDistSyms];

  void load(const DeflateHuffEntry* litTable, const DeflateHuffEntry* distTable) {
    for (int i = 0; i < kLitSyms; ++i) lit[i] = codeOf(litTable[i]);
    for (int i = 0; i < kDistSyms; ++i) dist[i] = codeOf(distTable[i]);
  }
  WYQ_SIMD_INLINE Code lengthBits(uint32_t lenMinus3) const {
    const Code c = lit[257 + lengthCode(lenMinus3)];
    const uint32_t ext = litExtTable[lenMinus3];
    return Code{c.bits | ((ext & 0xFF) << c.len), c.len + (ext >> 8)};
  }
  WYQ_SIMD_INLINE Code distanceBits(uint32_t d) const {
    const uint32_t e = distCode(d);
    const Code c = dist[e];
    return Code{c.bits | ((d - kDistBase[e]) << c.len), c.len + kDistExtra[e]};
  }
};

// ---- symbol counts ------------------------------------------------------------------------------------

inline void countLiteral(DeflateFreqEntry* lit, uint8_t b) { ++lit[b].freq; }
inline void countMatch(DeflateFreqEntry* lit, DeflateFreqEntry* dist, uint32_t len, uint32_t d) {
  ++lit[257 + lengthCode(len - 3)].freq;
  ++dist[distCode(d)].freq;
}

// ---- headers ------------------------------------------------------------------------------------------

// A bit string filled least significant bit first; room for the longest dynamic header (4,498 bits).
struct BitString {
  uint8_t bytes[576];
  uint32_t bits;
  void put(uint32_t v, uint32_t k) {
    for (uint32_t i = 0; i < k; ++i, ++bits) {
      if (bits % 8 == 0) bytes[bits / 8] = 0;
      bytes[bits / 8] |= static_cast<uint8_t>(((v >> i) & 1u) << (bits % 8));
    }
  }
};
constexpr uint32_t kMaxHeaderBytes = 563;

// The quick header of a block the fastest encoder starts: HLIT, HDIST and HCLEN, the code-length code and
// the coded lengths up to the last used literal/length and distance code (the three block bits excluded).
void quickHeader(const DeflateHuffEntry* lit, const DeflateHuffEntry* dist, BitString& out);

}  // namespace deflate
WYQ_NS_END

#endif
