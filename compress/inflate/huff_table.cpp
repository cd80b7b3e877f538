// wyqsInflateBuildHuffTable: checks the literal/length and distance code lengths of a dynamic block and
// writes the tables of the format their longest lengths allow (see tables.h).
#include "compress/inflate/tables.h"
#include "signal/movement/movement.h"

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

void buildSingle(uint8_t* tables, const uint16_t* lens, int litCount, int distCount, const CodeCounts& lit,
                 const CodeCounts& dist) {
  const uint32_t litSize = 1u << lit.longest, distSize = 1u << dist.longest;
  uint8_t* litTable = tables;
  uint8_t* distInfo = tables + 2 * litSize;
  uint8_t* distBase = distInfo + kSingleDistBaseOffset;
  // Unreached entries are invalid: 0xE0 (a length kind with 6 extra bits) and distance extra field 15.
  for (uint32_t i = 0; i < litSize; ++i) litTable[2 * i] = kSingleInvalid, litTable[2 * i + 1] = 0;
  ownsSet_8u(kDistInvalid, distInfo, static_cast<int32_t>(distSize));
  ownsZero_8u(distBase, static_cast<int32_t>(2 * distSize));
  uint32_t next[kMaxCodeLen + 1] = {};
  for (int l = 1; l <= kMaxCodeLen; ++l) next[l] = lit.first[l];
  for (int s = 0; s < litCount; ++s) {
    const int len = lens[s];
    if (!len) continue;
    uint32_t entry;
    if (s < 256) entry = (static_cast<uint32_t>(s) << 8) | len;
    else if (s == 256) entry = kSingleEnd | len;
    else if (s <= 285) entry = LenExtr[s - 257] + len;
    else entry = kSingleInvalid | len;
    for (uint32_t i = reverse16(next[len]++, len); i < litSize; i += 1u << len) {
      litTable[2 * i] = static_cast<uint8_t>(entry);
      litTable[2 * i + 1] = static_cast<uint8_t>(entry >> 8);
    }
  }
  for (int l = 1; l <= kMaxCodeLen; ++l) next[l] = dist.first[l];
  for (int d = 0; d < distCount; ++d) {
    const int len = lens[litCount + d];
    if (!len) continue;
    const uint8_t info = static_cast<uint8_t>(DistExtr[d].extra16 + len);
    for (uint32_t i = reverse16(next[len]++, len); i < distSize; i += 1u << len) {
      distInfo[i] = info;
      distBase[2 * i] = static_cast<uint8_t>(DistExtr[d].base);
      distBase[2 * i + 1] = static_cast<uint8_t>(DistExtr[d].base >> 8);
    }
  }
}

void buildTwoLevel(TwoLevelTables& t, const uint16_t* lens, int litCount, int distCount) {
  ownsZero_8u(reinterpret_cast<Wyq8u*>(&t), static_cast<int32_t>(sizeof t));
  ownsSet_8u(kLitKindInvalid, t.litInfo, 1024);
  ownsSet_8u(kDistInvalid, t.distInfo, 1024);
  placeTwoLevel<true>(t.litValue, t.litValue2, t.litInfo, t.litInfo2, lens, litCount);
  placeTwoLevel<false>(t.distValue, t.distValue2, t.distInfo, t.distInfo2, lens + litCount, distCount);
}

}  // namespace

StatusCode buildHuffTable(const Wyq16u* codeLens, Wyq32u litCount, Wyq32u distCount, InflateState* state) {
  if (!codeLens || !state) return ErrNullPointer;
  if (litCount > 288 || distCount > 30) return ErrSize;
  const int nl = static_cast<int>(litCount), nd = static_cast<int>(distCount);
  // Every length must be at most 15 before it is counted.
  for (int i = 0; i < nl + nd; ++i)
    if (codeLens[i] > kMaxCodeLen) return ErrDeflateBlock;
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
    buildTwoLevel(*reinterpret_cast<TwoLevelTables*>(state->tables), codeLens, nl, nd);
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
