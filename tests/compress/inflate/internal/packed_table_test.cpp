// The hot loop's packed first levels: the vector packing gives every word as packLit and packDist do, and
// a lookup through the packed words decodes to what the two-level table's own entry decodes to (kind, bits,
// value, extra bits; literal bytes and bit counts), links to the second level followed, for every info
// byte the table can hold, including those no builder writes.
#include <gtest/gtest.h>

#include "compress/inflate/two_level.h"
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
  if (a.kind == Kind::Invalid) return;  // decoding stops there; nothing else of the entry is read
  ASSERT_EQ(countOf(a.total), countOf(b.total)) << std::hex << bb;
  ASSERT_EQ(a.extra, b.extra) << std::hex << bb;
  if (a.kind == Kind::Length) ASSERT_EQ(a.from & 63, b.from & 63) << std::hex << bb;
  if (a.kind != Kind::End) ASSERT_EQ(a.value, b.value) << std::hex << bb;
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

TEST(InflatePackedTable, LookupsDecodeAsTheTable) {
  wyq::test::Rng rng(99);
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    TwoLevelTables t;
    randomTable(t, seed);
    PackedTables p;
    packTables(t, p);
    const TwoLevelFormat two{&t, tablofinv};
    const PackedFormat packed{&p, &t};
    // Every first-level index, each with random bits above it for the second-level index.
    for (uint32_t i = 0; i < 1024 * 8; ++i) {
      const uint64_t bb = (rng.next() << 10) | (i & 1023);
      const RawEntry r = two.litRaw(bb);
      const uint32_t e = packed.litRaw(bb);
      ASSERT_EQ(TwoLevelFormat::literal(r), PackedFormat::literal(e)) << std::hex << bb;
      if (TwoLevelFormat::literal(r)) {
        ASSERT_EQ(countOf(TwoLevelFormat::litBits(r)), countOf(PackedFormat::litBits(e))) << std::hex << bb;
        ASSERT_EQ(TwoLevelFormat::litByte(r), PackedFormat::litByte(e)) << std::hex << bb;
      }
      expectSame(TwoLevelFormat::classify(r), PackedFormat::classify(e), bb);
      expectSame(two.dist(bb), packed.dist(bb), bb);
    }
  }
}

}  // namespace
