// wyqsInflateBuildHuffTable: checks the literal/length and distance code lengths of a dynamic block and
// writes the tables of the format their longest lengths allow (see tables.h).
#include "compress/inflate/tables.h"
#include "signal/movement/movement.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace inflate {

namespace {

// The completeness test: capacity doubles and the sum of codes doubles and grows by each length's count;
// a sum above the capacity is over-subscription, and the set must end complete (or be one code of
// length 1). An empty set is reported apart.
enum class SetCheck { Empty, Valid, Invalid };
SetCheck checkSet(const CodeCounts& c) {
  if (!c.longest) return SetCheck::Empty;
  uint32_t capacity = 1u << (c.shortest - 1), sum = 0;
  for (int l = c.shortest; l <= c.longest; ++l) {
    capacity *= 2;
    sum = 2 * sum + c.count[l];
    if (sum > capacity) return SetCheck::Invalid;
  }
  return sum == capacity || (sum == 1 && capacity == 2) ? SetCheck::Valid : SetCheck::Invalid;
}

// Bit reversal of the low len (1 to 15) bits through two 8-bit lookups.
inline uint32_t reverse16(uint32_t code, int len) {
  return ((static_cast<uint32_t>(swap8[code & 0xFF]) << 8) | swap8[code >> 8]) >> (16 - len);
}

// Single-level items of a code set, every code at its reversed index with info and value by `entry`, in
// order of their lengths: a code's rank among the codes of its length is code - first code, so each item
// goes straight to its place (start receives where each length's items begin). Without branches: symbols
// without a code (code 0) go to the last scratch item, past the at most 318 that are read.
constexpr uint16_t kNoCodeItem = 1023;
template <class Entry>
void singleItems(Item* sorted, uint16_t* start, uint16_t* codes, const uint16_t* lens, int n, const CodeCounts& c,
                 Entry entry) {
  canonicalCodes(lens, n, c, codes);
  uint32_t at = 0;
  int16_t base[kMaxCodeLen + 1] = {};
  for (int l = 0; l <= kMaxCodeLen; ++l) {
    start[l] = static_cast<uint16_t>(at);
    base[l] = static_cast<int16_t>(l ? at - c.first[l] : kNoCodeItem);
    at += l ? c.count[l] : 0;
  }
  start[kMaxCodeLen + 1] = static_cast<uint16_t>(at);
  for (int s = 0; s < n; ++s) {
    const int len = lens[s];
    uint16_t value;
    uint8_t info;
    entry(s, len, value, info);
    sorted[static_cast<uint16_t>(base[len] + codes[s])] =
        Item{static_cast<uint16_t>(reverse16(codes[s], len)), value, info};
  }
}

// Single-level literal/length entries without the code length: literal byte << 8, end of block, the
// LenExtr words, invalid for 286 and 287.
struct SingleLitWords {
  uint16_t w[288];
  constexpr SingleLitWords() : w() {
    for (int s = 0; s < 288; ++s)
      w[s] = static_cast<uint16_t>(s < 256    ? s << 8
                                   : s == 256 ? kSingleEnd
                                   : s <= 285 ? LenExtr[s - 257]
                                              : kSingleInvalid);
  }
};
inline constexpr SingleLitWords kSingleLitWords{};

void buildSingle(uint8_t* tables, const uint16_t* lens, int litCount, int distCount, const CodeCounts& lit,
                 const CodeCounts& dist) {
  uint8_t* litTable = tables;
  uint8_t* distInfo = tables + (size_t{2} << lit.longest);
  uint8_t* distBase = distInfo + kSingleDistBaseOffset;
  BuildScratch scratch;
  Item* const items = scratch.items;
  uint16_t start[kMaxCodeLen + 2];
  singleItems(items, start, scratch.codes, lens, litCount, lit, [](int s, int len, uint16_t& value, uint8_t& info) {
    const uint32_t e = kSingleLitWords.w[s] + static_cast<uint32_t>(len);
    value = static_cast<uint16_t>(e >> 8);
    info = static_cast<uint8_t>(e);
  });
  // Unreached entries: 0xE0 (a length kind with 6 extra bits) is invalid.
  fillSorted(
      items, start, lit.longest, Item{0, 0, kSingleInvalid},
      [=](uint32_t i, uint16_t v, uint8_t inf) { simd::st<uint16_t>(litTable + 2 * i, static_cast<uint16_t>(v << 8 | inf)); },
      [=](uint32_t m) { doubleBytes(litTable, 2 * m); });
  singleItems(items, start, scratch.codes, lens + litCount, distCount, dist, [](int d, int len, uint16_t& value, uint8_t& info) {
    value = DistExtr[d].base;
    info = static_cast<uint8_t>(DistExtr[d].extra16 + len);
  });
  fillSorted(
      items, start, dist.longest, Item{0, 0, kDistInvalid},
      [=](uint32_t i, uint16_t v, uint8_t inf) {
        distInfo[i] = inf;
        simd::st<uint16_t>(distBase + 2 * i, v);
      },
      [=](uint32_t m) {
        doubleBytes(distInfo, m);
        doubleBytes(distBase, 2 * m);
      });
}

void buildTwoLevel(TwoLevelTables& t, const uint16_t* lens, int litCount, int distCount, const CodeCounts& lit,
                   const CodeCounts& dist) {
  ownsZero_8u(reinterpret_cast<Wyq8u*>(&t), static_cast<int32_t>(sizeof t));
  BuildScratch scratch;
  placeTwoLevel<true>(t.litValue, t.litValue2, t.litInfo, t.litInfo2, lens, litCount, lit, scratch);
  placeTwoLevel<false>(t.distValue, t.distValue2, t.distInfo, t.distInfo2, lens + litCount, distCount, dist, scratch);
}

}  // namespace

StatusCode buildHuffTable(const Wyq16u* codeLens, Wyq32u litCount, Wyq32u distCount, InflateState* state) {
  if (!codeLens || !state) return ErrNullPointer;
  if (litCount > 288 || distCount > 30) return ErrSize;
  const int nl = static_cast<int>(litCount), nd = static_cast<int>(distCount);
  // Every length must be at most 15 before it is counted.
  uint32_t over = 0;  // without an early exit the test is one vector pass
  for (int i = 0; i < nl + nd; ++i) over |= codeLens[i] > kMaxCodeLen;
  if (over) return ErrDeflateBlock;
  const CodeCounts lit = countCodes(codeLens, nl), dist = countCodes(codeLens + nl, nd);
  if (checkSet(lit) != SetCheck::Valid) return ErrDeflateBlock;
  if (checkSet(dist) == SetCheck::Invalid) return ErrDeflateBlock;
  if (nl < 257 || codeLens[256] == 0) return ErrDeflateBlock;
  if (lit.longest <= kMaxSingleLit && dist.longest <= kMaxSingleDist) {
    state->maxLitLen = lit.longest;
    state->maxDistLen = dist.longest;
    buildSingle(state->tables, codeLens, nl, nd, lit, dist);
    state->tableKind = TablesSingleLevel;
  } else {
    buildTwoLevel(*reinterpret_cast<TwoLevelTables*>(state->tables), codeLens, nl, nd, lit, dist);
    state->tableKind = TablesTwoLevel;
  }
  return StatusOk;
}

}  // namespace inflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsInflateBuildHuffTable)(const Wyq16u* codeLens, Wyq32u litCount, Wyq32u distCount,
                                                        InflateState* state) {
  return inflate::buildHuffTable(codeLens, litCount, distCount, state);
}
WYQ_CHECK_SIGNATURE(wyqsInflateBuildHuffTable);
