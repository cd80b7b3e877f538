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
#include "simd/simd.h"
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

// Bit reversals: tablofinv2 of 10 bits, tablofinv of 5 bits.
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
inline constexpr const uint16_t (&tablofinv2)[1024] = kReverse10.v;
inline constexpr const uint8_t (&tablofinv)[32] = kReverse5.v;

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

// The counts and the sort by length below run over chains of the symbols, each with counters of its own:
// four quarters of the symbols below 256 (all of them in a distance set) and a fifth of those from 256 on
// (the literal/length symbols that are not literals), so that a chain's counts fit a byte (at most 64)
// and a length's literals come before its other symbols. The chains' counts then give each chain its
// starting places, so the symbols come out exactly as one pass in symbol order sorts them.
constexpr int kQuarters = 4, kChains = kQuarters + 1;
constexpr int kLiterals = 256;
constexpr int quarterOf(int n) { return (n + kQuarters - 1) / kQuarters; }

// Counts and canonical first codes of one code-length set, and the count of each length (0 included) per
// chain.
struct CodeCounts {
  uint16_t count[kMaxCodeLen + 1];  // count[0] stays 0
  uint16_t first[kMaxCodeLen + 1];
  uint16_t chain[kChains][kMaxCodeLen + 1];
  int longest, shortest;
};

// Runs op(chain, symbol) over the n symbols, the quarters interleaved, then the fifth chain; within a
// chain in symbol order.
template <class Op>
constexpr void overChains(int n, Op op) {
  const int low = n < kLiterals ? n : kLiterals, q = quarterOf(low);
  if (low == kQuarters * q) {  // whole quarters (every literal/length set): no test per symbol
    for (int k = 0; k < q; ++k)
      for (int j = 0; j < kQuarters; ++j) op(j, j * q + k);
  } else {
    for (int k = 0; k < q; ++k)
      for (int j = 0; j < kQuarters; ++j)
        if (j * q + k < low) op(j, j * q + k);
  }
  for (int i = low; i < n; ++i) op(kQuarters, i);
}

// Counters in memory would chain their read-modify-writes through it (a load waits for the store before
// it, and most codes of a set share two or three lengths): at run time each chain keeps its 16 counters
// as byte lanes of a register instead, one lane per length.
using CounterLanes = simd::Vec<uint8_t, 16>;
inline constexpr CounterLanes kCounterLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

constexpr CodeCounts countCodes(const uint16_t* lens, int n) {
  CodeCounts c{};
  if (__builtin_is_constant_evaluated()) {
    overChains(n, [&](int j, int i) { ++c.chain[j][lens[i]]; });
    for (int l = 1; l <= kMaxCodeLen; ++l)
      for (int j = 0; j < kChains; ++j) c.count[l] = static_cast<uint16_t>(c.count[l] + c.chain[j][l]);
  } else {
    CounterLanes count[kChains] = {};
    overChains(n, [&](int j, int i) {
      count[j] -= simd::as<CounterLanes>(kCounterLane == simd::splat<CounterLanes>(static_cast<uint8_t>(lens[i])));
    });
    // The counters widened to 16 bits and summed in registers.
    using Wide = simd::Vec<uint16_t, 16>;
    const CounterLanes none = {};
    Wide lo = {}, hi = {};
    for (int j = 0; j < kChains; ++j) {
      const Wide a = simd::as<Wide>(simd::interleaveLo(count[j], none));
      const Wide b = simd::as<Wide>(simd::interleaveHi(count[j], none));
      simd::store(c.chain[j], a);
      simd::store(c.chain[j] + 8, b);
      lo += a;
      hi += b;
    }
    simd::store(c.count, lo);
    simd::store(c.count + 8, hi);
    c.count[0] = 0;
  }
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

// The symbols sorted by code length, in symbol order within a length: canonical order (RFC 1951, 3.2.2),
// so the code of sorted[k], of length l, is first[l] + k - start[l]. Symbols without a code come first;
// sorted[start[l] ... start[l + 1] - 1] have length l (start[16] = n). Lengths must be at most 15. No
// branch on absent codes (a set's absent symbols come in no pattern a predictor learns).
constexpr void sortByLength(const uint16_t* lens, int n, const CodeCounts& c, uint16_t* start, uint16_t* sorted) {
  uint32_t at = 0;
  for (int j = 0; j < kChains; ++j) at += c.chain[j][0];  // the symbols without a code
  start[0] = 0;
  for (int l = 1; l <= kMaxCodeLen; ++l) {
    start[l] = static_cast<uint16_t>(at);
    at += c.count[l];
  }
  start[kMaxCodeLen + 1] = static_cast<uint16_t>(at);
  // Each chain's places follow those of the chains before it: whole rows at a time.
  uint16_t next[kChains][kMaxCodeLen + 1] = {};
  for (int l = 0; l <= kMaxCodeLen; ++l) next[0][l] = start[l];
  for (int j = 1; j < kChains; ++j)
    for (int l = 0; l <= kMaxCodeLen; ++l) next[j][l] = static_cast<uint16_t>(next[j - 1][l] + c.chain[j - 1][l]);
  if (__builtin_is_constant_evaluated()) {
    overChains(n, [&](int j, int i) { sorted[next[j][lens[i]]++] = static_cast<uint16_t>(i); });
    return;
  }
  // At run time each chain counts its symbols of each length so far in a register, as countCodes does.
  CounterLanes rank[kChains] = {};
  overChains(n, [&](int j, int i) {
    const uint32_t len = lens[i];
    const CounterLanes l = simd::splat<CounterLanes>(static_cast<uint8_t>(len));
    const uint32_t r = static_cast<uint8_t>(simd::lookupBytes(rank[j], l)[0]);
    rank[j] -= simd::as<CounterLanes>(kCounterLane == l);
    sorted[next[j][len] + r] = static_cast<uint16_t>(i);
  });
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

// The builders fill a table of 2^bits entries by doubling: it starts as the one invalid entry; at each
// stage s = 1 ... bits its filled part is copied above itself and the entries consuming s bits are written
// below 2^s. An entry of s bits at index i so ends up at every index whose low s bits are i, and an index
// that no code reaches keeps the invalid entry. Entries of one stage reach disjoint indices, so their order
// within the stage does not matter.

// A code of at most 10 bits that is not a literal: its first entry (index, value, info) and its length.
struct ShortCode {
  uint16_t index, value;
  uint8_t info, len;
};
constexpr int kMaxShort = 32;  // the symbols that are not literals: 288 - 256 or up to 32 distance codes

// Scratch space of the builders: the caller's, so that a build at run time does not clear the 7 KiB it is
// about to overwrite (a constant evaluation passes it cleared).
struct BuildScratch {
  Item items[1024];
  uint16_t sorted[288];  // the symbols in canonical order (sortByLength)
  ShortCode shorts[kMaxShort];
};

// Copies the first nb bytes of a, a power of two, to a + nb: one move below 16 bytes, moves of the
// register width from there on (16 bytes where that is wider than nb), all inline (a library call or a
// string instruction costs more than most of these copies).
inline void doubleBytes(uint8_t* a, uint32_t nb) {
  using W = simd::Vec<uint8_t, simd::kIntBytes>;
  if (nb >= sizeof(W)) {
    for (uint32_t i = 0; i < nb; i += sizeof(W)) simd::store(a + nb + i, simd::load<W>(a + i));
  } else if (nb >= 16) {
    __builtin_memcpy(a + 16, a, 16);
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

// Writes one code set, counted in c, into a two-level table pair: prepared on construction, then the
// first level's stages 1 ... 10 in order, then the second level. T is uint8_t (literal/length values) or
// uint16_t (distances); kLit selects the literal/length info encoding and the start / 2 of its links. The
// second levels must be zero where this set does not write them.
template <bool kLit, class T, int N2>
struct TwoLevelPlacer {
  T (&value)[1024];
  T (&value2)[N2];
  uint8_t (&info)[1024];
  uint8_t (&info2)[N2];
  const uint16_t* lens;
  const CodeCounts& c;
  BuildScratch& scratch;
  uint16_t start[kMaxCodeLen + 2];
  uint16_t litEnd[kFirstBits + 1];
  uint16_t itemStart[kMaxCodeLen + 2];

  constexpr TwoLevelPlacer(T (&v)[1024], T (&v2)[N2], uint8_t (&in)[1024], uint8_t (&in2)[N2], const uint16_t* l,
                           int n, const CodeCounts& counts, BuildScratch& s)
      : value(v), value2(v2), info(in), info2(in2), lens(l), c(counts), scratch(s), start(), litEnd(), itemStart() {
    // Codes of at most 10 bits (and their folded extra-bit values) become first-level entries: those of
    // the literals straight from the sorted symbols (no extra bits, the byte as value, the bit count as
    // info), those of the other symbols through `items`, in order of their bit counts. Of a length's
    // symbols the literals come first (they are the quarters', below 256), the others (the fifth chain's)
    // after them.
    uint16_t* const sorted = scratch.sorted;
    sortByLength(lens, n, c, start, sorted);
    // The other codes of at most 10 bits: first their stages (their bit counts with the folded extra
    // bits) and the entries each stage receives, then the entries in order of their stages, those of st
    // bits at itemStart[st] ... itemStart[st + 1] - 1. Such a code's entries are value + x at index +
    // (x << len).
    ShortCode* const shorts = scratch.shorts;
    int nShort = 0;
    for (int len = 1; len <= kFirstBits; ++len) {
      uint32_t lits = 0;
      if (kLit)
        for (int j = 0; j < kQuarters; ++j) lits += c.chain[j][len];
      litEnd[len] = static_cast<uint16_t>(start[len] + lits);
      for (int k = litEnd[len]; k < start[len + 1] && nShort < kMaxShort; ++k) {
        const int s = sorted[k];
        const uint32_t code = c.first[len] + static_cast<uint32_t>(k - start[len]);
        const SymbolInfo sym = kLit ? litSymbol(s) : distSymbol(s);
        const bool valued = kLit ? (sym.kind & kLitKindLength) != 0 : sym.kind != kDistInvalid;
        const uint8_t kind = kLit ? sym.kind : (sym.kind == kDistInvalid ? kDistInvalid : 0);
        const int fold = valued && len + sym.extra <= kFirstBits ? sym.extra : 0;
        const uint8_t entryInfo = static_cast<uint8_t>(kind | ((sym.extra - fold) << 4) | (len + fold));
        shorts[nShort++] = ShortCode{static_cast<uint16_t>(tablofinv2[(code << (kFirstBits - len)) & 1023]),
                                     sym.value, entryInfo, static_cast<uint8_t>(len)};
        itemStart[len + fold + 1] = static_cast<uint16_t>(itemStart[len + fold + 1] + (1u << fold));
      }
    }
    for (int st = 1; st <= kFirstBits + 1; ++st)
      itemStart[st] = static_cast<uint16_t>(itemStart[st] + itemStart[st - 1]);
    Item* const items = scratch.items;
    uint16_t at[kFirstBits + 1] = {};
    for (int st = 1; st <= kFirstBits; ++st) at[st] = itemStart[st];
    for (int i = 0; i < nShort; ++i) {
      const ShortCode& sc = shorts[i];
      const int st = sc.info & 15, len = sc.len;
      const uint32_t p = at[st];
      at[st] = static_cast<uint16_t>(p + (1u << (st - len)));
      for (uint32_t x = 0; x < (1u << (st - len)) && p + x < 1024; ++x)
        items[p + x] = Item{static_cast<uint16_t>(sc.index | (x << len)), static_cast<uint16_t>(sc.value + x), sc.info};
    }
    value[0] = 0;
    info[0] = kLit ? kLitKindInvalid : kDistInvalid;
  }

  // Doubling stage st of the first level (see above).
  constexpr void stage(int st) {
    doubleArray(value, 1u << (st - 1));
    doubleArray(info, 1u << (st - 1));
    // The k-th sorted symbol of st bits has code k + c.first[st] - start[st] (modulo 2^32).
    const uint32_t toCode = c.first[st] - static_cast<uint32_t>(start[st]);
    for (int k = start[st]; k < litEnd[st]; ++k) {
      const uint32_t at = tablofinv2[((k + toCode) << (kFirstBits - st)) & 1023];
      value[at] = static_cast<T>(scratch.sorted[k]);
      info[at] = static_cast<uint8_t>(st);
    }
    for (int k = itemStart[st]; k < itemStart[st + 1] && k < 1024; ++k) {
      const Item& it = scratch.items[k];
      value[it.index] = static_cast<T>(it.value);
      info[it.index] = it.info;
    }
  }

  // Longer codes: a link in the first level and entries in a sub-table. The group of codes sharing a
  // code's first 10 bits ends at the first longer length whose first code leaves the prefix; m is the
  // longest length with codes in the group.
  constexpr void secondLevel() {
    // Region starts of the second level, one region per longest length m = 11 ... 15.
    uint32_t region[kMaxCodeLen + 2] = {};
    for (int m = kFirstBits + 1; m <= kMaxCodeLen; ++m) {
      uint32_t next = region[m] + c.count[m] + (1u << (m - (kLit ? 9 : 10)));
      if (kLit) next = (next + 1) & ~1u;
      region[m + 1] = next;
    }
    for (int k = start[kFirstBits + 1]; k < start[kMaxCodeLen + 1]; ++k) {
      const int s = scratch.sorted[k];
      const int len = lens[s];
      const uint32_t code = c.first[len] + static_cast<uint32_t>(k - start[len]);
      const SymbolInfo sym = kLit ? litSymbol(s) : distSymbol(s);
      const uint8_t kind = kLit ? sym.kind : (sym.kind == kDistInvalid ? kDistInvalid : 0);
      const uint32_t prefix = code >> (len - kFirstBits);
      int m = len;
      for (int l = len + 1; l <= kMaxCodeLen; ++l) {
        if (static_cast<uint32_t>(c.first[l] >> (l - kFirstBits)) != prefix) break;
        if (c.count[l]) m = l;
      }
      const uint32_t slot = prefix - (c.first[m] >> (m - kFirstBits));
      const uint32_t sub = region[m] + (slot << (m - kFirstBits));
      const uint32_t link = tablofinv2[prefix];
      value[link] = static_cast<T>(kLit ? sub / 2 : sub);
      info[link] = static_cast<uint8_t>(m);
      const uint8_t entryInfo = static_cast<uint8_t>(kind | (sym.extra << 4) | len);
      const uint32_t j0 = (code & ((1u << (len - kFirstBits)) - 1)) << (m - len);
      for (uint32_t j = j0; j < j0 + (1u << (m - len)); ++j) {
        if (sub + j >= static_cast<uint32_t>(N2)) break;  // cannot happen for a valid set
        value2[sub + j] = static_cast<T>(sym.value);
        info2[sub + j] = entryInfo;
      }
    }
  }
};

// Writes both code sets into a two-level table (its second levels zero). The two first levels' stages
// alternate: a stage's copy reads what the stage before it wrote, and with the other table's stage in
// between those stores have reached the cache (a load of a store still in flight that it covers only in
// part waits for it).
constexpr void placeTwoLevel(TwoLevelTables& t, const uint16_t* lens, int litCount, int distCount,
                             const CodeCounts& lit, const CodeCounts& dist, BuildScratch& litScratch,
                             BuildScratch& distScratch) {
  TwoLevelPlacer<true, uint8_t, 512> l(t.litValue, t.litValue2, t.litInfo, t.litInfo2, lens, litCount, lit,
                                       litScratch);
  TwoLevelPlacer<false, uint16_t, 256> d(t.distValue, t.distValue2, t.distInfo, t.distInfo2, lens + litCount,
                                         distCount, dist, distScratch);
  for (int st = 1; st <= kFirstBits; ++st) {
    l.stage(st);
    d.stage(st);
  }
  l.secondLevel();
  d.secondLevel();
}

constexpr TwoLevelTables makeFixedTable() {
  TwoLevelTables t{};
  uint16_t lens[288 + 32] = {};
  for (int s = 0; s < 288; ++s) lens[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  for (int d = 0; d < 32; ++d) lens[288 + d] = 5;
  BuildScratch litScratch{}, distScratch{};
  placeTwoLevel(t, lens, 288, 32, countCodes(lens, 288), countCodes(lens + 288, 32), litScratch, distScratch);
  return t;
}

// The built-in table of fixed-code blocks (RFC 1951, 3.2.6), in the two-level format.
inline constexpr TwoLevelTables spec_table_fixed_Huffman = makeFixedTable();

}  // namespace inflate
WYQ_NS_END

#endif
