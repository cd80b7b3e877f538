// Inflate decoding tables: the two formats the table builder writes into InflateState::tables and the
// decoders read, the built-in table of the fixed code, and the constant tables both use.
//
// Codes are canonical Huffman codes (RFC 1951, 3.2.2). A table indexed by raw stream bits (the next bit in
// index bit 0) holds a code of length L bit-reversed, at every index whose low L bits equal it.
//
// Two-level format (TwoLevelTables, 6,912 bytes). First levels are indexed by the next 10 bits. An info
// byte's low four bits are the bits the entry consumes (1 to 15); in a first-level entry 11 to 15 instead
// mark a link to a second-level sub-table of 2^(m - 10) entries (m the link's low four bits), indexed by
// the m - 10 bits after the first 10, the first of them the top index bit: position = start + reversed
// bits, start being the value byte times 2 (literal/length) or the value (distance). Literal/length info,
// upper four bits: 0x00 literal (value the byte), 0x60 end of block, 0x70 invalid, bit 7 set a length
// (value = length - 3, bits 4-6 the extra bits still to read). Distance info, upper four bits: the extra
// bits still to read (0 to 13), 14 and 15 invalid; value the (base) distance. Where a code of length L and
// its E extra bits fit in 10 bits, the first level holds one entry per extra-bit value, consuming L + E
// bits with no extra bits left.
//
// Single-level format (used when no literal/length code is longer than 11 bits and no distance code longer
// than 10): 2^maxLitLen uint16 literal/length entries (value << 8 | info; info bit 7 clear a literal,
// 0xF0 | L end of block, 0xE0 | L invalid, else a length with bits 4-6 the extra bits), then 2^maxDistLen
// distance info bytes (extra bits << 4 | L; 14 and 15 invalid) with the base distances as uint16 1,024
// bytes after the first info byte.
//
// Every entry that no code reaches, and the codes of literal/length symbols 286 and 287 (and, in the fixed
// table, of distance codes 30 and 31), are invalid, so that every decoder fails on them.
#ifndef WYQ_COMPRESS_INFLATE_TABLES_H
#define WYQ_COMPRESS_INFLATE_TABLES_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace inflate {

// Views the caller's table bytes; may_alias, since the same bytes are written and read as the state's
// uint8 array elsewhere.
struct __attribute__((may_alias)) TwoLevelTables {
  uint8_t litValue[1024];
  uint8_t litValue2[512];
  uint8_t litInfo[1024];
  uint8_t litInfo2[512];
  uint16_t distValue[1024];
  uint16_t distValue2[256];
  uint8_t distInfo[1024];
  uint8_t distInfo2[256];
};
static_assert(sizeof(TwoLevelTables) == 6912, "the two-level format is 6,912 bytes");
static_assert(offsetof(TwoLevelTables, litInfo) == 1536 && offsetof(TwoLevelTables, distValue) == 3072 &&
                  offsetof(TwoLevelTables, distInfo) == 5632 && offsetof(TwoLevelTables, distInfo2) == 6656,
              "offsets of the two-level format");

constexpr uint8_t kLitKindLiteral = 0x00, kLitKindEnd = 0x60, kLitKindInvalid = 0x70, kLitKindLength = 0x80;
constexpr uint8_t kDistInvalid = 0xF0;
constexpr uint8_t kSingleEnd = 0xF0, kSingleInvalid = 0xE0;
constexpr int kFirstBits = 10;
constexpr int kMaxCodeLen = 15;
constexpr int kMaxSingleLit = 11, kMaxSingleDist = 10;
// Single-level layout: distance info at 2 * 2^maxLitLen bytes, base distances 1,024 bytes after it.
constexpr size_t kSingleDistBaseOffset = 1024;

// RFC 1951, 3.2.5: base lengths and extra bits of length symbols 257 to 285, base distances and extra
// bits of distance codes 0 to 29.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bit reversals: tablofinv2 of 10 bits, tablofinv of 5 bits, swap8 of 8 bits.
template <int Bits, class T, int N>
struct Reversal {
  T v[N];
  constexpr Reversal() : v() {
    for (int i = 0; i < N; ++i) {
      int r = 0;
      for (int b = 0; b < Bits; ++b) r |= ((i >> b) & 1) << (Bits - 1 - b);
      v[i] = static_cast<T>(r);
    }
  }
};
inline constexpr Reversal<10, uint16_t, 1024> kReverse10{};
inline constexpr Reversal<5, uint8_t, 32> kReverse5{};
inline constexpr Reversal<8, uint8_t, 256> kReverse8{};
inline constexpr const uint16_t (&tablofinv2)[1024] = kReverse10.v;
inline constexpr const uint8_t (&tablofinv)[32] = kReverse5.v;
inline constexpr const uint8_t (&swap8)[256] = kReverse8.v;

// The low k (1 to 5) of x's bits in reverse order.
constexpr uint32_t reverseLow(uint32_t x, int k) { return tablofinv[x & 31] >> (5 - k); }

// Single-level words of the length symbols (extra bits in bits 4-6 and bit 7 set, length - 3 in the high
// byte) and of the distance codes (extra bits times 16, base distance).
struct DistWord {
  uint8_t extra16;
  uint16_t base;
};
struct SingleWords {
  uint16_t len[29];
  DistWord dist[30];
  constexpr SingleWords() : len(), dist() {
    for (int i = 0; i < 29; ++i) len[i] = static_cast<uint16_t>(((kLengthBase[i] - 3) << 8) | 0x80 | (kLengthExtra[i] << 4));
    for (int i = 0; i < 30; ++i) dist[i] = DistWord{static_cast<uint8_t>(kDistExtra[i] << 4), kDistBase[i]};
  }
};
inline constexpr SingleWords kSingleWords{};
inline constexpr const uint16_t (&LenExtr)[29] = kSingleWords.len;
inline constexpr const DistWord (&DistExtr)[30] = kSingleWords.dist;

// ---- the two-level builder, usable at compile time ----------------------------------------------------

// Counting by length (or by bit count) with one counter per length is a chain of read-modify-writes of
// the same few memory cells: most codes of a set share two or three lengths. The counts and the canonical
// code assignment below therefore run over four quarters of the symbols at once, each with counters of
// its own (four independent chains); the quarters' counts then give each quarter its starting codes, so
// the codes come out exactly as one pass in symbol order hands them out.
constexpr int kQuarters = 4;
constexpr int quarterOf(int n) { return (n + kQuarters - 1) / kQuarters; }

// Counts and canonical first codes of one code-length set, and the count of each length per quarter.
struct CodeCounts {
  uint16_t count[kMaxCodeLen + 1];
  uint16_t first[kMaxCodeLen + 1];
  uint16_t quarter[kQuarters][kMaxCodeLen + 1];
  int longest, shortest;
};
constexpr CodeCounts countCodes(const uint16_t* lens, int n) {
  CodeCounts c{};
  const int q = quarterOf(n);
  for (int k = 0; k < q; ++k)
    for (int j = 0; j < kQuarters; ++j)
      if (j * q + k < n) ++c.quarter[j][lens[j * q + k]];
  for (int l = 1; l <= kMaxCodeLen; ++l)
    for (int j = 0; j < kQuarters; ++j) c.count[l] = static_cast<uint16_t>(c.count[l] + c.quarter[j][l]);
  c.longest = 0;
  c.shortest = 0;
  for (int l = kMaxCodeLen; l >= 1; --l)
    if (c.count[l]) c.shortest = l;
  for (int l = 1; l <= kMaxCodeLen; ++l)
    if (c.count[l]) c.longest = l;
  uint32_t code = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) {
    code = (code + c.count[l - 1]) << 1;
    c.first[l] = static_cast<uint16_t>(code);
  }
  return c;
}

// The canonical code of every symbol (RFC 1951, 3.2.2: codes of one length in symbol order); 0 for a
// symbol without a code. The lengths must be at most 15. Without a branch on absent codes (a set's absent
// symbols come in no pattern a predictor learns): they count on a counter of length 0 of their own.
constexpr void canonicalCodes(const uint16_t* lens, int n, const CodeCounts& c, uint16_t* codes) {
  uint16_t next[kQuarters][kMaxCodeLen + 1] = {};
  for (int l = 1; l <= kMaxCodeLen; ++l) {
    uint32_t at = c.first[l];
    for (int j = 0; j < kQuarters; ++j) {
      next[j][l] = static_cast<uint16_t>(at);
      at += c.quarter[j][l];
    }
  }
  const int q = quarterOf(n);
  for (int k = 0; k < q; ++k)
    for (int j = 0; j < kQuarters; ++j) {
      const int i = j * q + k;
      if (i < n) {
        const int len = lens[i];
        const uint16_t code = next[j][len]++;
        codes[i] = len ? code : 0;
      }
    }
}

// What a symbol decodes to: kind bits, value, extra bits.
struct SymbolInfo {
  uint8_t kind;
  uint16_t value;
  uint8_t extra;
};
constexpr SymbolInfo litSymbol(int s) {
  if (s < 256) return {kLitKindLiteral, static_cast<uint16_t>(s), 0};
  if (s == 256) return {kLitKindEnd, 0, 0};
  if (s <= 285) return {kLitKindLength, static_cast<uint16_t>(kLengthBase[s - 257] - 3), kLengthExtra[s - 257]};
  return {kLitKindInvalid, 0, 0};
}
constexpr SymbolInfo distSymbol(int c) {
  if (c < 30) return {0, kDistBase[c], kDistExtra[c]};
  return {kDistInvalid, 0, 0};
}

// A table entry to write: index, value, info. The info's low four bits are the bits the entry consumes,
// which is also the doubling stage at which it is placed.
struct Item {
  uint16_t index, value;
  uint8_t info;
};

// Fills a table of 2^bits entries by doubling: it starts as the one entry `seed`; at each stage s = 1 ...
// bits its filled part is copied above itself and the items consuming s bits are written below 2^s. An
// item of s bits at index i so ends up at every index whose low s bits are i, and an index that no item
// reaches keeps the seed (the invalid entry). Items of one stage reach disjoint indices, so their order
// within the stage does not matter. put(index, value, info) writes an entry; grow(n) copies the first n
// entries to n ... 2n - 1.
//
// Scratch space of the builders (the items and their order by bit count): the caller's, so that a build at
// run time does not clear 8 KiB it is about to overwrite (a constant evaluation passes it cleared).
struct BuildScratch {
  Item items[1024];
  uint16_t order[1024];
  uint16_t codes[288];
  uint16_t longs[288];     // the symbols with codes longer than the first level
  Item literals[256 + 1];  // the literal items in order of their lengths, and one item never read
};

// The items in order of their bit counts (a counting sort over quarters, as countCodes does): order[start[s]
// ... start[s + 1] - 1] are the items of s bits.
constexpr void orderByBits(const Item* items, int n, uint16_t* order, uint16_t* start) {
  uint16_t cnt[kQuarters][kMaxCodeLen + 1] = {};
  const int q = quarterOf(n);
  for (int k = 0; k < q; ++k)
    for (int j = 0; j < kQuarters; ++j)
      if (j * q + k < n) ++cnt[j][items[j * q + k].info & 15];
  uint16_t pos[kQuarters][kMaxCodeLen + 1] = {};
  uint32_t at = 0;
  for (int s = 0; s <= kMaxCodeLen; ++s) {
    start[s] = static_cast<uint16_t>(at);
    for (int j = 0; j < kQuarters; ++j) {
      pos[j][s] = static_cast<uint16_t>(at);
      at += cnt[j][s];
    }
  }
  start[kMaxCodeLen + 1] = static_cast<uint16_t>(at);
  for (int k = 0; k < q; ++k)
    for (int j = 0; j < kQuarters; ++j) {
      const int i = j * q + k;
      if (i < n) order[pos[j][items[i].info & 15]++] = static_cast<uint16_t>(i);
    }
}

// The same fill from items already in order of their bit counts, those of s bits at start[s] ...
// start[s + 1] - 1.
template <class Put, class Grow>
inline void fillSorted(const Item* sorted, const uint16_t* start, int bits, const Item& seed, Put put, Grow grow) {
  put(0, seed.value, seed.info);
  for (int s = 1; s <= bits; ++s) {
    grow(1u << (s - 1));
    for (int k = start[s]; k < start[s + 1]; ++k) put(sorted[k].index, sorted[k].value, sorted[k].info);
  }
}

// Copies the first nb bytes of a, a power of two, to a + nb: one move below 16 bytes, 16-byte moves from
// there on, all inline (a library call or a string instruction costs more than most of these copies).
inline void doubleBytes(uint8_t* a, uint32_t nb) {
  if (nb >= 16) {
    for (uint32_t i = 0; i < nb; i += 16) __builtin_memcpy(a + nb + i, a + i, 16);
  } else if (nb == 8) {
    __builtin_memcpy(a + 8, a, 8);
  } else if (nb == 4) {
    __builtin_memcpy(a + 4, a, 4);
  } else if (nb == 2) {
    __builtin_memcpy(a + 2, a, 2);
  } else {
    a[1] = a[0];
  }
}

// Copies the first n elements of a (n a power of two) to a + n ... a + 2n - 1.
template <class T>
constexpr void doubleArray(T* a, uint32_t n) {
  if (__builtin_is_constant_evaluated()) {
    for (uint32_t i = 0; i < n; ++i) a[n + i] = a[i];
  } else {
    doubleBytes(reinterpret_cast<uint8_t*>(a), n * static_cast<uint32_t>(sizeof(T)));
  }
}

// Writes one code set, counted in c, into a two-level table pair. T is uint8_t (literal/length values) or
// uint16_t (distances); kLit selects the literal/length info encoding and the start / 2 of its links. The
// second levels must be zero where this set does not write them.
template <bool kLit, class T, int N2>
constexpr void placeTwoLevel(T (&value)[1024], T (&value2)[N2], uint8_t (&info)[1024], uint8_t (&info2)[N2],
                             const uint16_t* lens, int n, const CodeCounts& c, BuildScratch& scratch) {
  // Region starts of the second level, one region per longest length m = 11 ... 15.
  uint32_t region[kMaxCodeLen + 2] = {};
  for (int m = kFirstBits + 1; m <= kMaxCodeLen; ++m) {
    uint32_t next = region[m] + c.count[m] + (1u << (m - (kLit ? 9 : 10)));
    if (kLit) next = (next + 1) & ~1u;
    region[m + 1] = next;
  }
  // Codes of at most 10 bits (and their folded extra-bit values) become first-level items: those of the
  // other symbols in `items`, ordered by their bit counts, and the literals' straight in order of their
  // lengths.
  Item* const items = scratch.items;
  uint16_t* const codes = scratch.codes;
  canonicalCodes(lens, n, c, codes);
  uint16_t* const longs = scratch.longs;
  int ni = 0, nLong = 0;
  const int literals = kLit ? (n < 256 ? n : 256) : 0;
  uint16_t otherLen[kFirstBits + 1] = {};  // codes of each length that are not literals
  for (int s = literals; s < n; ++s) {
    const int len = lens[s];
    if (!len) continue;
    const uint32_t code = codes[s];
    if (len > kFirstBits) {
      longs[nLong++] = static_cast<uint16_t>(s);
      continue;
    }
    ++otherLen[len];
    const SymbolInfo sym = kLit ? litSymbol(s) : distSymbol(s);
    const bool valued = kLit ? (sym.kind & kLitKindLength) != 0 : sym.kind != kDistInvalid;
    const uint8_t kind = kLit ? sym.kind : (sym.kind == kDistInvalid ? kDistInvalid : 0);
    const uint32_t rc = tablofinv2[code << (kFirstBits - len)];
    const int fold = valued && len + sym.extra <= kFirstBits ? sym.extra : 0;
    const uint8_t entryInfo = static_cast<uint8_t>(kind | ((sym.extra - fold) << 4) | (len + fold));
    for (uint32_t x = 0; x < (1u << fold) && ni < 1024; ++x)
      items[ni++] = Item{static_cast<uint16_t>(rc | (x << len)), static_cast<uint16_t>(sym.value + x), entryInfo};
  }
  uint16_t start[kMaxCodeLen + 2] = {};
  orderByBits(items, ni, scratch.order, start);
  // Literals: no extra bits, the byte as value, the bit count as info. The codes of one length go to the
  // literals before any other symbol, so a literal's rank among the literals of its length is its code
  // less the first code. Without branches (absent and long codes come unordered among the literals): an
  // absent or long code writes the item after the last.
  Item* const lit = scratch.literals;
  uint16_t litStart[kFirstBits + 2] = {};
  int32_t litBase[kFirstBits + 1] = {};
  for (int l = 1; l <= kFirstBits; ++l) {
    litStart[l + 1] = static_cast<uint16_t>(litStart[l] + c.count[l] - otherLen[l]);
    litBase[l] = litStart[l] - c.first[l];
  }
  for (int s = 0; s < literals; ++s) {
    constexpr uint32_t kFirst = kFirstBits;
    const uint32_t len = lens[s], code = codes[s];
    const bool first = len - 1 < kFirst;
    const uint32_t at = first ? static_cast<uint32_t>(litBase[len] + static_cast<int32_t>(code)) : 256;
    lit[at] = Item{tablofinv2[(code << (kFirst - (first ? len : kFirst))) & 1023], static_cast<uint16_t>(s),
                   static_cast<uint8_t>(len)};
    longs[nLong] = static_cast<uint16_t>(s);
    nLong += len > kFirst;
  }
  const Item seed{0, 0, kLit ? kLitKindInvalid : kDistInvalid};
  value[0] = static_cast<T>(seed.value);
  info[0] = seed.info;
  for (int st = 1; st <= kFirstBits; ++st) {
    doubleArray(value, 1u << (st - 1));
    doubleArray(info, 1u << (st - 1));
    for (int k = litStart[st]; k < litStart[st + 1]; ++k) {
      value[lit[k].index] = static_cast<T>(lit[k].value);
      info[lit[k].index] = lit[k].info;
    }
    for (int k = start[st]; k < start[st + 1]; ++k) {
      const Item& it = items[scratch.order[k]];
      value[it.index] = static_cast<T>(it.value);
      info[it.index] = it.info;
    }
  }
  if (!nLong) return;
  // Longer codes: a link in the first level and entries in a sub-table. The group of codes sharing a code's
  // first 10 bits ends at the first longer length whose first code leaves the prefix; m is the longest
  // length with codes in the group.
  for (int k = 0; k < nLong; ++k) {
    const int s = longs[k];
    const int len = lens[s];
    const uint32_t code = codes[s];
    const SymbolInfo sym = kLit ? litSymbol(s) : distSymbol(s);
    const uint8_t kind = kLit ? sym.kind : (sym.kind == kDistInvalid ? kDistInvalid : 0);
    const uint32_t prefix = code >> (len - kFirstBits);
    int m = len;
    for (int l = len + 1; l <= kMaxCodeLen; ++l) {
      if (static_cast<uint32_t>(c.first[l] >> (l - kFirstBits)) != prefix) break;
      if (c.count[l]) m = l;
    }
    const uint32_t slot = prefix - (c.first[m] >> (m - kFirstBits));
    const uint32_t start = region[m] + (slot << (m - kFirstBits));
    const uint32_t link = tablofinv2[prefix];
    value[link] = static_cast<T>(kLit ? start / 2 : start);
    info[link] = static_cast<uint8_t>(m);
    const uint8_t entryInfo = static_cast<uint8_t>(kind | (sym.extra << 4) | len);
    const uint32_t j0 = (code & ((1u << (len - kFirstBits)) - 1)) << (m - len);
    for (uint32_t j = j0; j < j0 + (1u << (m - len)); ++j) {
      if (start + j >= static_cast<uint32_t>(N2)) break;  // cannot happen for a valid set
      value2[start + j] = static_cast<T>(sym.value);
      info2[start + j] = entryInfo;
    }
  }
}

constexpr TwoLevelTables makeFixedTable() {
  TwoLevelTables t{};
  uint16_t lens[288 + 32] = {};
  for (int s = 0; s < 288; ++s) lens[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  for (int d = 0; d < 32; ++d) lens[288 + d] = 5;
  BuildScratch scratch{};
  placeTwoLevel<true>(t.litValue, t.litValue2, t.litInfo, t.litInfo2, lens, 288, countCodes(lens, 288), scratch);
  placeTwoLevel<false>(t.distValue, t.distValue2, t.distInfo, t.distInfo2, lens + 288, 32, countCodes(lens + 288, 32),
                       scratch);
  return t;
}

// The built-in table of fixed-code blocks (RFC 1951, 3.2.6), in the two-level format.
inline constexpr TwoLevelTables spec_table_fixed_Huffman = makeFixedTable();

}  // namespace inflate
WYQ_NS_END

#endif
