// The built-in fixed-code table: the documented entries and the invalid codes.
#include <gtest/gtest.h>

#include "compress/inflate/tables.h"

namespace {

using namespace wyq::WYQ_CODE::inflate;

TEST(InflateFixedTable, DocumentedEntries) {
  const TwoLevelTables& t = spec_table_fixed_Huffman;
  // Symbol 265: code 0001001 (7 bits, reversed 1001000 = 72) and one extra bit folded in: values 8, 9.
  EXPECT_EQ(t.litInfo[72], 0x88);
  EXPECT_EQ(t.litValue[72], 8);
  EXPECT_EQ(t.litInfo[72 + 128], 0x88);
  EXPECT_EQ(t.litValue[72 + 128], 9);
  // Symbol 280: code 11000000 (reversed 3), 8 bits with 4 extra bits not folded.
  EXPECT_EQ(t.litInfo[3], 0xC8);
  EXPECT_EQ(t.litValue[3], 112);
  // End of block: seven zero bits.
  for (int i = 0; i < 1024; i += 128) EXPECT_EQ(t.litInfo[i], 0x67);
  // Distance code 4: 00100 with one extra bit: values 5 and 6, 6 bits.
  EXPECT_EQ(t.distInfo[4], 6);
  EXPECT_EQ(t.distValue[4], 5);
  EXPECT_EQ(t.distInfo[4 + 32], 6);
  EXPECT_EQ(t.distValue[4 + 32], 6);
  // Symbols 286 and 287 (11000110, 11000111) and distance codes 30 and 31 (11110, 11111) are invalid.
  EXPECT_EQ(t.litInfo[tablofinv2[0xC6 << 2]], 0x78);
  EXPECT_EQ(t.litInfo[tablofinv2[0xC7 << 2]], 0x78);
  EXPECT_EQ(t.distInfo[tablofinv2[30 << 5]] >> 4, 15);
  EXPECT_EQ(t.distInfo[tablofinv2[31 << 5]] >> 4, 15);
  // No code is longer than 10 bits: the second levels are zero.
  for (int i = 0; i < 512; ++i) ASSERT_EQ(t.litInfo2[i] | t.litValue2[i], 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t.distInfo2[i] | t.distValue2[i], 0);
}

}  // namespace
