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

// The low len (1 to 11) bits of code in reverse order.
inline uint32_t reverse11(uint32_t code, int len) {
  const uint32_t x = code << (kMaxSingleLit - len);  // the code in the top len of 11 bits
  return tablofinv2[(x >> 1) & 1023] | (x & 1) << 10;
}

// A code set of a single-level table in canonical order, filled by doubling (see tables.h), one stage at a
// time: put(index, symbol, length) writes an entry, grow(n) copies the first n entries to n ... 2n - 1.
struct SingleFill {
  const CodeCounts& c;
  uint16_t start[kMaxCodeLen + 2];
  uint16_t sorted[288];
  SingleFill(const uint16_t* lens, int n, const CodeCounts& counts) : c(counts) {
    sortByLength(lens, n, c, start, sorted);
  }
  template <class Put, class Grow>
  void stage(int l, Put put, Grow grow) const {
    if (l > c.longest) return;
    grow(1u << (l - 1));
    // The k-th sorted symbol of l bits has code k + c.first[l] - start[l] (modulo 2^32).
    const uint32_t toCode = c.first[l] - static_cast<uint32_t>(start[l]);
    for (int k = start[l]; k < start[l + 1]; ++k) put(reverse11(k + toCode, l), sorted[k], l);
  }
};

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
  // Unreached entries: 0xE0 (a length kind with 6 extra bits) is invalid. An entry is its word with the
  // length added to the info byte (which never carries into the value byte).
  simd::st<uint16_t>(litTable, kSingleInvalid);
  distInfo[0] = kDistInvalid;
  simd::st<uint16_t>(distBase, 0);
  const SingleFill litFill(lens, litCount, lit), distFill(lens + litCount, distCount, dist);
  // The two tables' stages alternate, as the two-level builder's do (placeTwoLevel).
  for (int l = 1; l <= kMaxSingleLit; ++l) {
    litFill.stage(
        l,
        [=](uint32_t i, int s, int len) {
          simd::st<uint16_t>(litTable + 2 * i, static_cast<uint16_t>(kSingleLitWords.w[s] + len));
        },
        [=](uint32_t m) { doubleBytes(litTable, 2 * m); });
    distFill.stage(
        l,
        [=](uint32_t i, int d, int len) {
          distInfo[i] = static_cast<uint8_t>(DistExtr[d].extra16 + len);
          simd::st<uint16_t>(distBase + 2 * i, DistExtr[d].base);
        },
        [=](uint32_t m) {
          doubleBytes(distInfo, m);
          doubleBytes(distBase, 2 * m);
        });
  }
}

void buildTwoLevel(TwoLevelTables& t, const uint16_t* lens, int litCount, int distCount, const CodeCounts& lit,
                   const CodeCounts& dist) {
  ownsZero_8u(reinterpret_cast<Wyq8u*>(&t), static_cast<int32_t>(sizeof t));
  BuildScratch litScratch, distScratch;
  placeTwoLevel(t, lens, litCount, distCount, lit, dist, litScratch, distScratch);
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
