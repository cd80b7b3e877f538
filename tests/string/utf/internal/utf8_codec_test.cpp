// The one-character UTF-8 codecs: the decoder's result codes, its byte limit (a sequence cut anywhere is
// invalid and nothing past the limit is read), the encoder at every length boundary, and the tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "string/guarded.h"
#include "string/utf/utf8.h"
#include "support/buffers.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;

namespace {

TEST(Utf8Codec, DecoderResults) {
  const struct {
    std::vector<uint8_t> in;
    int32_t result;
    uint32_t value;
  } cases[] = {
      {{0x41}, 1, 0x41},
      {{0x00}, 1, 0},
      {{0x80}, 0, 0},  // a continuation byte as lead
      {{0xBF}, 0, 0},
      {{0xFE}, 0, 0},
      {{0xFF}, 0, 0},
      {{0xC3, 0xA9}, 2, 0xE9},
      {{0xC3, 0x41}, -1, 0},  // continuation byte 0 is not 10xxxxxx
      {{0xE0, 0x80, 0x41}, -2, 0},
      {{0xC0, 0x80}, -2, 0},  // overlong: one continuation byte
      {{0xC1, 0xBF}, -2, 0},
      {{0xE0, 0x9F, 0xBF}, -3, 0},
      {{0xF0, 0x8F, 0xBF, 0xBF}, -4, 0},
      {{0xF0, 0x9F, 0x98, 0x80}, 4, 0x1F600},
      {{0xED, 0xA0, 0x80}, 3, 0xD800},  // surrogate values are accepted
      {{0xF4, 0x90, 0x80, 0x80}, 4, 0x110000},
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, 5, 0x200000},
      {{0xF8, 0x87, 0xBF, 0xBF, 0xBF}, -5, 0},
      {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 6, 0x4000000},
      {{0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, 6, 0x7FFFFFFF},
      {{0xFC, 0x83, 0xBF, 0xBF, 0xBF, 0xBF}, -6, 0},
  };
  GuardedArena arena(16);
  for (const auto& c : cases)
    for (Guard side : kGuardSides) {
      const Wyq8u* p = arena.place(c.in, side);
      Wyq32u v = 0xABCD;
      EXPECT_EQ(ownsUTF8ToUnicode(p, c.in.size(), &v), c.result) << int(c.in[0]);
      EXPECT_EQ(v, c.result > 0 ? c.value : 0xABCDu) << int(c.in[0]);
    }
}

// Every valid sequence cut after 1 to length - 1 bytes, with the cut against a guard page: the first
// missing byte counts as a byte that is no continuation byte.
TEST(Utf8Codec, DecoderStopsAtItsLimit) {
  GuardedArena arena(8);
  for (uint32_t value : {0xE9u, 0x20ACu, 0x1F600u, 0x200000u, 0x7FFFFFFFu}) {
    uint8_t full[6];
    const int32_t n = ownCnvrtToUTF8(value, full);
    for (int32_t left = 1; left < n; ++left) {
      const Wyq8u* p = arena.place(full, static_cast<size_t>(left), Guard::After);
      Wyq32u v = 7;
      EXPECT_EQ(ownsUTF8ToUnicode(p, static_cast<size_t>(left), &v), -left) << std::hex << value << " " << left;
      EXPECT_EQ(v, 7u);
    }
    // A bad byte before the cut is reported first.
    if (n >= 3) {
      uint8_t bad[6];
      std::copy(full, full + n, bad);
      bad[1] = 0x41;
      Wyq32u v;
      EXPECT_EQ(ownsUTF8ToUnicode(bad, 2, &v), -1);
    }
  }
}

TEST(Utf8Codec, EncoderAtEveryLengthBoundary) {
  const struct {
    uint32_t value;
    int32_t length;
  } cases[] = {{0, 1},          {0x7F, 1},       {0x80, 2},       {0x7FF, 2},      {0x800, 3},
               {0xD800, 3},     {0xFFFF, 3},     {0x10000, 4},    {0x10FFFF, 4},   {0x1FFFFF, 4},
               {0x200000, 5},   {0x3FFFFFF, 5},  {0x4000000, 6},  {0x7FFFFFFF, 6}};
  for (const auto& c : cases) {
    SentinelBuffer<Wyq8u> out(c.length);
    ASSERT_EQ(utf8Length(c.value), c.length);
    ASSERT_EQ(ownCnvrtToUTF8(c.value, out.data()), c.length) << std::hex << c.value;
    ASSERT_TRUE(out.intact()) << std::hex << c.value;  // exactly its length is written
    Wyq32u back;
    ASSERT_EQ(ownsUTF8ToUnicode(out.data(), static_cast<size_t>(c.length), &back), c.length);
    ASSERT_EQ(back, c.value);
    if (c.length > 1) {
      EXPECT_EQ(out[0] & ~UTF8_table3[c.length - 1], UTF8_table2[c.length - 1]);
    }
  }
  // Bit 31 lies outside the six-byte form and is dropped.
  Wyq8u out[6];
  ASSERT_EQ(ownCnvrtToUTF8(0xFFFFFFFFu, out), 6);
  Wyq32u back;
  ASSERT_EQ(ownsUTF8ToUnicode(out, 6, &back), 6);
  EXPECT_EQ(back, 0x7FFFFFFFu);
}

TEST(Utf8Codec, Tables) {
  const int32_t largest[6] = {0x7F, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};
  const int32_t marks[6] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  const int32_t masks[6] = {0xFF, 0x1F, 0x0F, 0x07, 0x03, 0x01};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(UTF8_table1[k], largest[k]);
    EXPECT_EQ(UTF8_table2[k], marks[k]);
    EXPECT_EQ(UTF8_table3[k], masks[k]);
  }
}

}  // namespace
