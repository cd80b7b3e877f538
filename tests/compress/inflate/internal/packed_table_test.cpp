// The hot loop's packed tables: the vector packing gives every word as the scalar packing does, and a
// lookup through the packed words decodes to what the table's own entry decodes to (kind, bits, value,
// extra bits; literal bytes and bit counts), in both formats, links to the second level followed, for
// every info byte a table can hold, including those no builder writes.
#include <gtest/gtest.h>

#include "compress/inflate/formats.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::inflate;

// A two-level table of random bytes: every info value and every link start occurs.
void randomTable(TwoLevelTables& t, uint64_t seed) {
  wyq::test::Rng rng(seed);
  uint8_t* b = reinterpret_cast<uint8_t*>(&t);
  for (size_t i = 0; i < sizeof t; ++i) b[i] = static_cast<uint8_t>(rng.next());
}

void expectSame(const Entry& a, const Entry& b, uint64_t bb) {
  ASSERT_EQ(a.kind, b.kind) << std::hex << bb;
  ASSERT_EQ(a.bits, b.bits) << std::hex << bb;
  // Decoding stops at an invalid entry, and an end-of-block entry gives its bits alone.
  if (a.kind == Kind::Invalid || a.kind == Kind::End) return;
  ASSERT_EQ(countOf(a.total), countOf(b.total)) << std::hex << bb;
  ASSERT_EQ(a.extra, b.extra) << std::hex << bb;
  if (a.kind == Kind::Length) {
    ASSERT_EQ(a.from & 63, b.from & 63) << std::hex << bb;
  }
  ASSERT_EQ(a.value, b.value) << std::hex << bb;
}

TEST(InflatePackedTable, VectorPackingMatchesTheWordRules) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    TwoLevelTables t;
    randomTable(t, seed);
    PackedTables p;
    packTables(t, p);
    for (int i = 0; i < 1024; ++i) {
      ASSERT_EQ(p.lit[i], packLit(t.litInfo[i], t.litValue[i], true)) << "lit " << i << " info " << +t.litInfo[i];
      ASSERT_EQ(p.dist[i], packDist(t.distInfo[i], t.distValue[i], true)) << "dist " << i << " info " << +t.distInfo[i];
    }
  }
}

// Lookups of the table's own format and of its packed words at the same bits agree.
template <class F, class P>
void expectSameLookup(const F& table, const P& packed, uint64_t bb) {
  const RawEntry r = table.litRaw(bb);
  const uint32_t e = packed.litRaw(bb);
  ASSERT_EQ(F::literal(r), P::literal(e)) << std::hex << bb;
  if (F::literal(r)) {
    ASSERT_EQ(countOf(F::litBits(r)), countOf(P::litBits(e))) << std::hex << bb;
    ASSERT_EQ(F::litByte(r), P::litByte(e)) << std::hex << bb;
  }
  expectSame(F::classify(r), P::classify(e), bb);
  expectSame(table.dist(bb), packed.dist(bb), bb);
}

TEST(InflatePackedTable, SingleLevelPackingAndLookups) {
  wyq::test::Rng rng(7);
  alignas(16) uint8_t tables[7168];
  for (uint32_t maxLit = 1; maxLit <= 11; ++maxLit)
    for (uint32_t maxDist : {0u, 1u, 3u, 4u, 5u, 9u, 10u}) {
      for (uint8_t& b : tables) b = static_cast<uint8_t>(rng.next());
      // A literal's info is its code length alone (bits 4 to 6 clear), as the format defines it.
      for (uint32_t i = 0; i < (1u << maxLit); ++i)
        if (!(tables[2 * i] & 0x80)) tables[2 * i] &= 15;
      const SingleLevelFormat f{tables, tables + (size_t{2} << maxLit), maxLit, maxDist};
      PackedTables p;
      packTables(f, p);
      for (uint32_t i = 0; i < (1u << maxLit); ++i)
        ASSERT_EQ(p.lit[i], packSingleLit(tables[2 * i] | tables[2 * i + 1] << 8)) << maxLit << " lit " << i;
      for (uint32_t i = 0; i < (1u << maxDist); ++i)
        ASSERT_EQ(p.dist[i], packDist(f.distInfo[i], f.distInfo[1024 + 2 * i] | f.distInfo[1025 + 2 * i] << 8, false))
            << maxDist << " dist " << i;
      const PackedFormat<false> packed{&p, nullptr, (1u << maxLit) - 1, (1u << maxDist) - 1};
      for (uint32_t i = 0; i < 4096; ++i) expectSameLookup(f, packed, rng.next());
    }
}

TEST(InflatePackedTable, LookupsDecodeAsTheTable) {
  wyq::test::Rng rng(99);
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    TwoLevelTables t;
    randomTable(t, seed);
    PackedTables p;
    packTables(t, p);
    const TwoLevelFormat two{&t, tablofinv};
    const PackedFormat<true> packed{&p, &t, 0, 0};
    // Every first-level index, each with random bits above it for the second-level index.
    for (uint32_t i = 0; i < 1024 * 8; ++i) {
      expectSameLookup(two, packed, (rng.next() << 10) | (i & 1023));
    }
  }
}

}  // namespace
