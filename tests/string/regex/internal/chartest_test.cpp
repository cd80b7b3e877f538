// The character tests: class-letter predicates on every byte against their definitions, the folding
// comparisons, the code-point and property node tests, and the routines that step over subject text,
// which must treat a sequence cut by the end of the subject as one invalid byte and read nothing past it
// (the subject lies against a no-access page).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "string/guarded.h"
#include "string/regex/chartest.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;

namespace {

TEST(RegexCharTests, ClassLetters) {
  const struct {
    char letter;
    int dotAll;
    bool (*def)(unsigned);
  } letters[] = {
      {'.', 1, [](unsigned) { return true; }},
      {'.', 0, [](unsigned c) { return c != 0x0A; }},
      {'s', 0, [](unsigned c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }},
      {'S', 0, [](unsigned c) { return !(c == 9 || c == 10 || c == 12 || c == 13 || c == 32); }},
      {'d', 0, [](unsigned c) { return c >= '0' && c <= '9'; }},
      {'D', 0, [](unsigned c) { return !(c >= '0' && c <= '9'); }},
      {'w', 1, [](unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }},
      {'W', 1, [](unsigned c) { return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'); }},
  };
  for (const auto& l : letters) {
    const BytePredicate p = ownsNodeLetterRangeChange(l.letter, l.dotAll);
    const CharPredicate u = ownsNodeLetterRangeChangeUnicode(l.letter, l.dotAll);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(u, nullptr);
    for (unsigned c = 0; c < 256; ++c) {
      const Wyq8u b[2] = {static_cast<Wyq8u>(c), 0xA9};
      EXPECT_EQ(p(c) >= 0, l.def(c)) << l.letter << " " << c;
      EXPECT_EQ(u(b) >= 0, l.def(c)) << l.letter << " " << c;
    }
  }
  EXPECT_LT(ownsIsItSpace(0x0B), 0);
  EXPECT_LT(ownsIsItWord(0xC3), 0);
  EXPECT_GE(ownsIsItWordNot(0xC3), 0);
  EXPECT_EQ(ownsNodeLetterRangeChange('x', 0), nullptr);
  EXPECT_EQ(ownsNodeLetterRangeChangeUnicode('p', 1), nullptr);
}

TEST(RegexCharTests, FoldingComparisons) {
  for (unsigned c = 0; c < 256; ++c)
    for (unsigned p = 0; p < 256; ++p) {
      const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      const bool same = c == p || (letter && (c ^ p) == 0x20);
      ASSERT_EQ(ownsChCmp(c, p, 1) == 0, same) << c << " " << p;
      ASSERT_EQ(ownsChCmp(c, p, 0) == 0, c == p);
      ASSERT_LE(ownsChCmp(c, p, 1), 0);
    }
  EXPECT_LT(ownsChCmp(0x5B, 0x7B, 1), 0);  // 0x5B is no letter
  EXPECT_EQ(ownsChCmp(0x4B, 0x6B, 1), 0);
  EXPECT_GE(ownsIsItInRange('M', 'a', 'z', 1), 0);
  EXPECT_LT(ownsIsItInRange('M', 'a', 'z', 0), 0);
  EXPECT_LT(ownsIsItInRange('[', '{', '}', 1), 0);
  EXPECT_GE(ownsIsItInRange(0xE9, 0x80, 0xFF, 0), 0);
}

TEST(RegexCharTests, SymbolNodes) {
  using rx::RegExpNode;
  static const uni::ScriptRange table[2] = {{0x41, 0x5A}, {0x100, 0x17F}};
  const RegExpNode kelvin{rx::NodeCodePoint, 0x212A, 0, 0, 0};
  EXPECT_EQ(ownsCheckUnicodeSymbol('k', &kelvin, 1), 0);
  EXPECT_LT(ownsCheckUnicodeSymbol('k', &kelvin, 0), 0);
  EXPECT_EQ(ownsCheckUnicodeSymbol(0x212A, &kelvin, 0), 0);
  const RegExpNode big{rx::NodeCodePoint, 0xE0200, 0, 0, 0};  // above the records: only equal to itself
  EXPECT_EQ(ownsCheckUnicodeSymbol(0xE0200, &big, 1), 0);
  EXPECT_LT(ownsCheckUnicodeSymbol(0xE0201, &big, 1), 0);
  const RegExpNode range{rx::NodeCodeRange, 0x100, 0x17F, 0, 0}, notRange{rx::NodeCodeRange, 0x100, 0x17F, -1, 0};
  EXPECT_GE(ownsCheckUnicodeSymbol(0x17F, &range, 0), 0);
  EXPECT_LT(ownsCheckUnicodeSymbol(0x180, &range, 0), 0);
  EXPECT_GE(ownsCheckUnicodeSymbol(0xFC, &notRange, 0), 0);
  const RegExpNode script{rx::NodeScript, 1, 0, 2, reinterpret_cast<intptr_t>(table)};
  const RegExpNode notScript{rx::NodeScript, 1, -1, 2, reinterpret_cast<intptr_t>(table)};
  const RegExpNode empty{rx::NodeScript, 1, 0, 0, reinterpret_cast<intptr_t>(table)};
  EXPECT_GE(ownsCheckUnicodeSymbol(0x120, &script, 0), 0);
  EXPECT_LT(ownsCheckUnicodeSymbol(0x61, &script, 0), 0);
  EXPECT_GE(ownsCheckUnicodeSymbol(0x61, &notScript, 0), 0);
  EXPECT_LT(ownsCheckUnicodeSymbol(0x41, &empty, 0), 0);
  const RegExpNode cat{rx::NodeCategory, 0x82, 0, 0, 0};
  EXPECT_GE(ownsCheckUnicodeSymbol(0x41, &cat, 0), 0);
  EXPECT_LT(ownsCheckUnicodeSymbol(0x61, &cat, 0), 0);
  const RegExpNode other{rx::NodeChar, 'a', 0, 0, 0};
  EXPECT_LT(ownsCheckUnicodeSymbol('a', &other, 0), 0);
}

TEST(RegexCharTests, SteppingStaysInsideTheSubject) {
  GuardedArena arena(64);
  const struct {
    std::vector<uint8_t> s;
    std::vector<int32_t> sizes;  // ownsGetCharSize from each character start
  } cases[] = {
      {{'a', 0xC3, 0xA9, 'b'}, {1, 2, 1}},
      {{0xC3}, {1}},                    // a lead byte cut by the end
      {{'x', 0xE2, 0x82}, {1, 1, 1}},   // a three-byte sequence missing its last byte
      {{0xF0, 0x9F, 0x98, 0x80}, {4}},
      {{0xF0, 0x9F, 0x98}, {1, 1, 1}},
      {{0xFF, 0x80, 0xE9}, {1, 1, 1}},
      {{0xE2, 0x82, 0xAC, 0xC3}, {3, 1}},
  };
  for (const auto& c : cases)
    for (Guard side : kGuardSides) {
      const Wyq8u* p = arena.place(c.s, side);
      const Wyq8u* end = p + c.s.size();
      size_t at = 0;
      std::vector<int32_t> sizes;
      while (at < c.s.size()) {
        sizes.push_back(ownsGetCharSize(p + at, c.s.size() - at));
        at += sizes.back();
      }
      EXPECT_EQ(sizes, c.sizes) << sideName(side);
      // Rewinding k characters from the end gives the bytes of the last k; more than there are gives k.
      for (int32_t k = 0; k <= static_cast<int32_t>(c.sizes.size()) + 2; ++k) {
        int32_t want = 0;
        if (k > static_cast<int32_t>(c.sizes.size())) want = k;
        else
          for (int32_t i = 0; i < k; ++i) want += c.sizes[c.sizes.size() - 1 - i];
        EXPECT_EQ(ownsRewindUnicodeStr(p, end, k), want) << k;
      }
    }
  // Rewinds longer than the routine's ring of character starts.
  std::vector<uint8_t> text;
  for (int i = 0; i < 100; ++i) text.insert(text.end(), {0xC3, 0xA9, 'a'});
  EXPECT_EQ(ownsRewindUnicodeStr(text.data(), text.data() + text.size(), 150), 225);
  EXPECT_EQ(ownsRewindUnicodeStr(text.data(), text.data() + text.size(), 201), 201);
}

TEST(RegexCharTests, GraphemeClusters) {
  GuardedArena arena(64);
  const struct {
    std::vector<uint8_t> s;
    int32_t result, len;
  } cases[] = {
      {{'e', 0xCC, 0x81, 0xCC, 0x82, 'x'}, 0, 5},  // a letter and two combining marks
      {{'e', 0xCC, 0x81}, 0, 3},
      {{0xCC, 0x81, 'e'}, -1, 0},                  // a lone mark starts no cluster
      {{'e', 0xCC}, 0, 1},                         // a cut mark is an invalid byte, no mark
      {{0xE9, 0xCC, 0x81}, 0, 3},                  // an invalid byte is a character of its own
      {{'a'}, 0, 1},
  };
  for (const auto& c : cases)
    for (Guard side : kGuardSides) {
      const Wyq8u* p = arena.place(c.s, side);
      int32_t len = -5;
      EXPECT_EQ(ownsIsCombinedSymbol(p, c.s.size(), &len), c.result);
      if (c.result == 0) {
        EXPECT_EQ(len, c.len);
      }
    }
}

}  // namespace
