// The compiled form of patterns: node kinds and operands of the rewrites (repeat merge, dissolved groups,
// single-member classes, dropped look-around quantifiers, the line-start marker, the trailing literal and
// the search mode), the property nodes, the header words, and the layout of a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "string/regex/regex.h"
#include "string/regex/unicode.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::rx;

namespace {

// h() and nodes() are views into block, so they hold as long as the object lives. String nodes
// store absolute addresses into this same buffer: returning a Compiled by move keeps them right,
// while in a copy they would still point into the first object's block.
struct Compiled {
  StatusCode status;
  int32_t offset = -7;
  std::vector<uint8_t> block;
  const Header* h() const { return reinterpret_cast<const Header*>(block.data()); }
  const RegExpNode* nodes() const { return reinterpret_cast<const RegExpNode*>(block.data() + kNodeArrayOffset); }
};

// The block is filled with 0xA5 before the call, so a zero found later was written by
// compilePattern and is not left over from the allocation. The length is passed explicitly.
Compiled compile(const std::string& p, const char* options = nullptr) {
  Compiled c;
  c.block.assign(stateBytes(p.size()), 0xA5);
  c.status = compilePattern(reinterpret_cast<const uint8_t*>(p.c_str()), static_cast<int32_t>(p.size()), options,
                            c.block.data(), &c.offset);
  return c;
}

// A node as the tests write it: kind, a, b, c, and for a NodeString its bytes.
struct N {
  // An operand left out of a brace list is still compared, as 0: {NodeAlt} demands a, b and c all
  // 0.
  int32_t kind, a = 0, b = 0, c = 0;
  std::string text = "";
};
// For string nodes b is the length in bytes, so str("ab") expects a 0, b 2 and c 0.
N str(const std::string& s, int32_t c = 0) { return N{NodeString, 0, static_cast<int32_t>(s.size()), c, s}; }
constexpr int32_t U = kUnbounded;

std::string describe(const RegExpNode& x) {
  return "{kind 0x" + std::to_string(x.kind - NodeChar) + " a " + std::to_string(x.a) + " b " + std::to_string(x.b) +
         " c " + std::to_string(x.c) + "}";
}

// Here trailing is the index of a node, -1 for no trailing literal, and -2 in the cases with an
// alternation at the outer level. The ASSERT lines leave just this helper, so a failing pattern
// does not stop the caller from trying its next one.
void expectNodes(const std::string& pattern, const std::vector<N>& want, int32_t trailing, int32_t mode,
                 const char* options = nullptr) {
  SCOPED_TRACE("pattern " + pattern);
  const Compiled c = compile(pattern, options);
  ASSERT_EQ(c.status, StatusOk) << "offset " << c.offset;
  // The count has to agree before the loop, which indexes the compiled nodes by the size of the
  // expected list and takes the address behind that many nodes as the start of the pool.
  ASSERT_EQ(c.h()->nodeCount, static_cast<int32_t>(want.size()));
  const uint8_t* pool = reinterpret_cast<const uint8_t*>(c.nodes() + want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    const RegExpNode& x = c.nodes()[k];
    SCOPED_TRACE("node " + std::to_string(k) + " " + describe(x));
    EXPECT_EQ(x.kind, want[k].kind);
    EXPECT_EQ(x.a, want[k].a);
    EXPECT_EQ(x.b, want[k].b);
    EXPECT_EQ(x.c, want[k].c);
    if (x.kind == NodeString) {
      // The pool lies directly behind the last node, in node order.
      EXPECT_EQ(reinterpret_cast<const uint8_t*>(x.d), pool);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(pool), x.b), want[k].text);
      // Strings follow each other without terminators or padding. For "(?:ab)(?:cd)(?:ef)x" the
      // three d values are the pool start plus 0, 2 and 4.
      pool += x.b;
    } else if (x.kind != NodeScript) {
      // Script nodes are left out because their d is the address of a range table, which the
      // Properties test checks.
      EXPECT_EQ(x.d, 0);
    }
  }
  EXPECT_EQ(c.h()->trailingLiteral, trailing);
  EXPECT_EQ(c.h()->searchMode, mode);
}

// A quantifier binds to one byte, so it splits the literal before it: "abc+" keeps "ab" as a
// string and makes "c" a node of its own. One byte left over becomes a NodeChar, not a string of
// length 1. With a minimum of 1 the repeated byte can still be the trailing literal; with a
// minimum of 0 it cannot, since it may be absent.
TEST(RegexCompile, LiteralsQuantifiersAndTheTrailingLiteral) {
  expectNodes("abc+", {str("ab"), {NodeChar, 'c'}, {NodeGreedy, 1, U}}, 1, SearchLeadingLiteral);
  expectNodes("abc*", {str("ab"), {NodeChar, 'c'}, {NodeGreedy, 0, U}}, -1, SearchLeadingLiteral);
  expectNodes("ab+", {{NodeChar, 'a'}, {NodeChar, 'b'}, {NodeGreedy, 1, U}}, 1, SearchLeadingLiteral);
  expectNodes("a*?", {{NodeChar, 'a'}, {NodeLazy, 0, U}}, -1, SearchGeneral);
  expectNodes("a{,}", {{NodeChar, 'a'}, {NodeGreedy, 0, U}}, -1, SearchGeneral);
  expectNodes("a{2,5}?b", {{NodeChar, 'a'}, {NodeLazy, 2, 5}, {NodeChar, 'b'}}, 2, SearchLeadingLiteral);
  // Braces that do not form a repeat count are plain text and join the literal around them.
  expectNodes("a{x}", {str("a{x}")}, 0, SearchLeadingLiteral);
  // The a of NodeAlt names the group it belongs to, 0 being the outer level. Both branches are
  // plain literals here; the quantifier in the next pattern is enough to fall back to the general
  // search.
  expectNodes("ab|cd", {str("ab"), {NodeAlt, 0, 0}, str("cd")}, -2, SearchLiteralAlternatives);
  expectNodes("ab|c+d", {str("ab"), {NodeAlt}, {NodeChar, 'c'}, {NodeGreedy, 1, U}, {NodeChar, 'd'}}, -2, SearchGeneral);
  // A quantifier after a string that "\\E" or extended-mode whitespace ended repeats its last byte.
  expectNodes("\\Qab\\E*", {{NodeChar, 'a'}, {NodeChar, 'b'}, {NodeGreedy, 0, U}}, -1, SearchLeadingLiteral);
  expectNodes("\\Qabc\\E+", {str("ab"), {NodeChar, 'c'}, {NodeGreedy, 1, U}}, 1, SearchLeadingLiteral);
  expectNodes("x\\Qab\\E{2}", {{NodeChar, 'x'}, {NodeChar, 'a'}, {NodeChar, 'b'}, {NodeGreedy, 2, 2}}, 2,
              SearchLeadingLiteral);
  // The skipped space ends the literal, yet the quantifier still reaches back over it to "c".
  expectNodes("abc *", {str("ab"), {NodeChar, 'c'}, {NodeGreedy, 0, U}}, -1, SearchLeadingLiteral, "x");
  expectNodes("(?:ab) # c\n *", {{NodeGroup, 1, 1}, str("ab"), {NodeClose, 1, OptExtended}, {NodeGreedy, 0, U}}, -1, SearchGeneral,
              "x");
  expectNodes("", {}, -1, SearchGeneral);
  // Escapes that give a byte become the trailing literal at the outer level.
  expectNodes("x\\n", {{NodeChar, 'x'}, {NodeChar, 0x0A}}, 1, SearchLeadingLiteral);
  // Control escapes upper-case the letter and flip bit 0x40: ";" is 0x3B and gives 0x7B, "z"
  // becomes 0x5A and gives 0x1A. A \x without hex digits is byte 0. A leading \0 takes at most two
  // more octal digits, so \0101 is byte 8 followed by the character "1".
  expectNodes("\\cA\\c[\\c;\\cz\\x41\\x\\0101",
              {{NodeChar, 1}, {NodeChar, 0x1B}, {NodeChar, 0x7B}, {NodeChar, 0x1A}, {NodeChar, 0x41}, {NodeChar, 0},
               {NodeChar, 010}, {NodeChar, '1'}},
              7, SearchLeadingLiteral);
  expectNodes("\\x{263A}", {{NodeCodePoint, 0x263A}}, -1, SearchGeneral);
  // The escape ends the run before it and its character starts the next one, which is why the "."
  // sits with "b" and not with "a".
  expectNodes("a\\.b", {{NodeChar, 'a'}, str(".b")}, 1, SearchLeadingLiteral);
}

// Neighbouring equal class letters become one node whose bounds are the sums of the single bounds.
// For \d\d? that is 1+0 and 1+1, giving 1 to 2; an unbounded maximum stays unbounded. Different
// letters, as in \w\s, are left alone.
TEST(RegexCompile, RepeatMerge) {
  expectNodes("\\d\\d\\d", {{NodeClassLetter, 'd'}, {NodeGreedy, 3, 3}}, -1, SearchGeneral);
  expectNodes("\\d+\\d", {{NodeClassLetter, 'd'}, {NodeGreedy, 2, U}}, -1, SearchGeneral);
  expectNodes("..", {{NodeClassLetter, '.'}, {NodeGreedy, 2, 2}}, -1, SearchGeneral);
  expectNodes("x..*", {{NodeChar, 'x'}, {NodeClassLetter, '.'}, {NodeGreedy, 1, U}}, -1, SearchLeadingLiteral);
  expectNodes("x.+.", {{NodeChar, 'x'}, {NodeClassLetter, '.'}, {NodeGreedy, 2, U}}, -1, SearchLeadingLiteral);
  expectNodes("\\d\\d?", {{NodeClassLetter, 'd'}, {NodeGreedy, 1, 2}}, -1, SearchGeneral);
  expectNodes("\\w\\s", {{NodeClassLetter, 'w'}, {NodeClassLetter, 's'}}, -1, SearchGeneral);
  // A class member is no item of its own.
  expectNodes("[a\\d]\\d", {{NodeClass, 0, 2}, {NodeChar, 'a'}, {NodeClassLetter, 'd'}, {NodeClassLetter, 'd'}}, -1,
              SearchGeneral);
  // The quantifier belongs to the whole class, although the node right before it is the member \d.
  // Merging the next \d into it would change what is repeated.
  expectNodes("[a\\d]*\\d",
              {{NodeClass, 0, 2}, {NodeChar, 'a'}, {NodeClassLetter, 'd'}, {NodeGreedy, 0, U}, {NodeClassLetter, 'd'}},
              -1, SearchGeneral);
  // A one-member class is its member, and then merges.
  expectNodes("[\\d]\\d", {{NodeClassLetter, 'd'}, {NodeGreedy, 2, 2}}, -1, SearchGeneral);
}

// In group nodes a is an id, repeated in the NodeAlt and NodeClose that belong to the group, and b
// counts the nodes between opening and close. Ids come from one counter shared by the group kinds;
// look-arounds and once-only groups carry theirs negated. For captures c is the capture number,
// which can differ from the id.
TEST(RegexCompile, Groups) {
  expectNodes("(?:abc)", {str("abc")}, -1, SearchLeadingLiteral);
  // This group has to stay: without it the quantifier would repeat the last byte of the string
  // instead of the whole text. A body of one single-character node, as in the next pattern, needs
  // no such frame.
  expectNodes("(?:abc)*", {{NodeGroup, 1, 1}, str("abc"), {NodeClose, 1, 0, 0}, {NodeGreedy, 0, U}}, -1, SearchGeneral);
  expectNodes("(?:a)*", {{NodeChar, 'a'}, {NodeGreedy, 0, U}}, -1, SearchGeneral);
  expectNodes("(?:ab)(?:cd)(?:ef)x", {str("ab"), str("cd"), str("ef"), {NodeChar, 'x'}}, 3, SearchLeadingLiteral);
  // A look-ahead that may run zero times constrains nothing and vanishes. With a minimum of 1 it
  // stays and just the quantifier goes, because repeating a test at the same position gives the
  // same answer.
  expectNodes("(?=a)*", {}, -1, SearchGeneral);
  expectNodes("(?=a)+", {{NodeLookAhead, -1, 1}, {NodeChar, 'a'}, {NodeClose, -1, 0, 0}}, -1, SearchGeneral);
  expectNodes("(ab)+", {{NodeCapture, 1, 1, 1}, str("ab"), {NodeClose, 1, 0, 0}, {NodeGreedy, 1, U}}, -1, SearchGeneral);
  expectNodes("(a*)+",
              {{NodeCapture, 1, 2, 1}, {NodeChar, 'a'}, {NodeGreedy, 0, U}, {NodeClose, 1, 0, -1}, {NodeGreedy, 1, U}}, -1,
              SearchGeneral);
  expectNodes("(?:.*)",
              {{NodePosition, 0x80}, {NodeGroup, 1, 2}, {NodeClassLetter, '.'}, {NodeGreedy, 0, U}, {NodeClose, 1, 0, 1}},
              -1, SearchGeneral);
  expectNodes("a|b(c|d)",
              {{NodeChar, 'a'}, {NodeAlt, 0}, {NodeChar, 'b'}, {NodeCapture, 1, 3, 1}, {NodeChar, 'c'}, {NodeAlt, 1},
               {NodeChar, 'd'}, {NodeClose, 1}},
              -2, SearchGeneral);
  expectNodes("(?>a|b)", {{NodeOnceOnly, -1, 3}, {NodeChar, 'a'}, {NodeAlt, -1}, {NodeChar, 'b'}, {NodeClose, -1}}, -1,
              SearchGeneral);
  expectNodes("(?<=ab|cd)x",
              {{NodeLookBehind, -1, 3, 2}, str("ab"), {NodeAlt, -1}, str("cd"), {NodeClose, -1}, {NodeChar, 'x'}}, 5,
              SearchGeneral);
  // The c of a look-behind is the length to step back: a{2} gives 2 and the captured "b" gives 1.
  // The capture has id 2 but number 1, since the look-behind took the first id.
  expectNodes("(?<!a{2}(b))",
              {{NodeNegLookBehind, -1, 5, 3}, {NodeChar, 'a'}, {NodeGreedy, 2, 2}, {NodeCapture, 2, 1, 1},
               {NodeChar, 'b'}, {NodeClose, 2}, {NodeClose, -1}},
              -1, SearchGeneral);
  // The reference stands before its group, so whether \2 is a reference depends on the number of
  // groups in the whole pattern, not on those already opened.
  expectNodes("\\2(a)(b)",
              {{NodeBackRef, 2}, {NodeCapture, 1, 1, 1}, {NodeChar, 'a'}, {NodeClose, 1}, {NodeCapture, 2, 1, 2},
               {NodeChar, 'b'}, {NodeClose, 2}},
              -1, SearchGeneral);
  // With one group there is no group 12, so the digits are read as octal: 1*8+2 is 0x0A.
  expectNodes("(a)\\12", {{NodeCapture, 1, 1, 1}, {NodeChar, 'a'}, {NodeClose, 1}, {NodeChar, 0x0A}}, 3, SearchGeneral);
  // The condition is the first node of the body and counts in b: reference, "a", alternation and
  // "b" make 4. In the next pattern the look-ahead takes three nodes, which makes 6.
  expectNodes("(?(1)a|b)",
              {{NodeConditional, 1, 4}, {NodeBackRef, 1}, {NodeChar, 'a'}, {NodeAlt, 1}, {NodeChar, 'b'}, {NodeClose, 1}},
              -1, SearchGeneral);
  expectNodes("(?(?=a)ab|cd)",
              {{NodeConditional, 1, 6}, {NodeLookAhead, -2, 1}, {NodeChar, 'a'}, {NodeClose, -2}, str("ab"),
               {NodeAlt, 1}, str("cd"), {NodeClose, 1}},
              -1, SearchGeneral);
}

TEST(RegexCompile, Options) {
  expectNodes("(?i)abc", {{NodeOptionSet, OptIgnoreCase}, str("abc", OptIgnoreCase)}, 1, SearchGeneral);
  // Among the literals, the option bits are stored in c of the one that is the trailing literal;
  // "a" was replaced in that role by "b" and shows 0.
  expectNodes("(?x) a b", {{NodeChar, 'a', 0, 0, ""}, {NodeChar, 'b', 0, OptExtended}}, 1, SearchLeadingLiteral);
  // The first flush made "a" the trailing literal with the bits of its time; the second replaced it.
  expectNodes("(?:a(?x))b c", {{NodeChar, 'a'}, str("b c")}, 1, SearchLeadingLiteral);
  // The opening node carries the bits that hold inside the group, and b of the close node the bits
  // to return to outside it, here none.
  expectNodes("a(?i:b)c", {{NodeChar, 'a'}, {NodeOptionGroup, 1, 1, OptIgnoreCase}, {NodeChar, 'b'}, {NodeClose, 1, 0},
                           {NodeChar, 'c'}},
              4, SearchLeadingLiteral);
  expectNodes("a#b\nc", {{NodeChar, 'a'}, {NodeChar, 'c', 0, OptExtended}}, 1, SearchLeadingLiteral, "x");
  expectNodes("a|b", {{NodeChar, 'a'}, {NodeAlt, 0, OptIgnoreCase | OptMultiline}, {NodeChar, 'b'}}, -2,
              SearchLiteralAlternatives, "im");
}

// The marker is put before a greedy, unbounded "." that starts the pattern; a lazy one or a single
// "." gets none. As it is a node itself, it moves later indexes up by one, so the trailing "abc"
// is node 3 here and node 2 in the lazy case.
TEST(RegexCompile, LineStartMarker) {
  expectNodes(".*abc", {{NodePosition, 0x80}, {NodeClassLetter, '.'}, {NodeGreedy, 0, U}, str("abc")}, 3, SearchGeneral);
  expectNodes(".+", {{NodePosition, 0x80}, {NodeClassLetter, '.'}, {NodeGreedy, 1, U}}, -1, SearchGeneral);
  expectNodes(".*?abc", {{NodeClassLetter, '.'}, {NodeLazy, 0, U}, str("abc")}, 2, SearchGeneral);
  expectNodes(".x", {{NodeClassLetter, '.'}, {NodeChar, 'x'}}, 1, SearchGeneral);
}

// For a class a is -1 when negated and b counts its members. A "]" in first place is a member,
// also after "^", and a hyphen at either edge stands for itself.
TEST(RegexCompile, Classes) {
  expectNodes("[a]", {{NodeChar, 'a'}}, -1, SearchLeadingLiteral);
  expectNodes("[^a]", {{NodeClass, -1, 1}, {NodeChar, 'a'}}, -1, SearchGeneral);
  expectNodes("[]a]", {{NodeClass, 0, 2}, {NodeChar, ']'}, {NodeChar, 'a'}}, -1, SearchGeneral);
  expectNodes("[^]a]", {{NodeClass, -1, 2}, {NodeChar, ']'}, {NodeChar, 'a'}}, -1, SearchGeneral);
  expectNodes("[a-]", {{NodeClass, 0, 2}, {NodeChar, 'a'}, {NodeChar, '-'}}, -1, SearchGeneral);
  expectNodes("[-a]", {{NodeClass, 0, 2}, {NodeChar, '-'}, {NodeChar, 'a'}}, -1, SearchGeneral);
  expectNodes("[a-z0]", {{NodeClass, 0, 2}, {NodeRange, 'a', 'z'}, {NodeChar, '0'}}, -1, SearchGeneral);
  expectNodes("[!--]", {{NodeClass, 0, 1}, {NodeRange, '!', '-'}}, -1, SearchGeneral);
  // A class letter cannot be the end of a range, so the hyphen before it turns into an ordinary
  // member.
  expectNodes("[a-\\d]", {{NodeClass, 0, 3}, {NodeChar, 'a'}, {NodeChar, '-'}, {NodeClassLetter, 'd'}}, -1,
              SearchGeneral);
  expectNodes("[[:alpha:]]", {{NodeClass, 0, 2}, {NodeRange, 'a', 'z'}, {NodeRange, 'A', 'Z'}}, -1, SearchGeneral);
  // A negated set of several members: the ranges it leaves out, then every wider character.
  expectNodes("[[:^space:]]",
              {{NodeClass, 0, 4}, {NodeRange, 0, 8}, {NodeRange, 14, 0x1F}, {NodeRange, 0x21, 0xFF},
               {NodeRange, 0x100, 0x7FFFFFFF}},
              -1, SearchGeneral);
  // A negated set that is one range needs no complement: the range is kept and c is set to -1.
  expectNodes("[[:^digit:]]", {{NodeClass, 0, 1}, {NodeRange, '0', '9', -1}}, -1, SearchGeneral);
  expectNodes("[[.blank.]]", {{NodeClass, 0, 2}, {NodeChar, ' '}, {NodeChar, '\t'}}, -1, SearchGeneral);
  expectNodes("[[:^word:]]", {{NodeClassLetter, 'W'}}, -1, SearchGeneral);
  expectNodes("[[:punct:]]",
              {{NodeClass, 0, 4}, {NodeRange, 0x20, 0x2F}, {NodeRange, 0x3A, 0x40}, {NodeRange, 0x5B, 0x60},
               {NodeRange, 0x7B, 0xFF}},
              -1, SearchGeneral);
  expectNodes("[[:]", {{NodeClass, 0, 2}, {NodeChar, '['}, {NodeChar, ':'}}, -1, SearchGeneral);
  // Inside a class \b is the backspace byte 8. The digit 8 is not octal, so \8 gives a byte 0 and
  // then the character "8".
  expectNodes("[\\b\\]\\8]", {{NodeClass, 0, 4}, {NodeChar, 8}, {NodeChar, ']'}, {NodeChar, 0}, {NodeChar, '8'}}, -1,
              SearchGeneral);
  expectNodes("[\\Qa-\\E]", {{NodeClass, 0, 2}, {NodeChar, 'a'}, {NodeChar, '-'}}, -1, SearchGeneral);
  expectNodes("[z-\\Qa\\E]", {{NodeClass, 0, 1}, {NodeRange, 'z', 'a'}}, -1, SearchGeneral);
  expectNodes("[\\p{Lu}\\d]", {{NodeClass, 0, 2}, {NodeCategory, 0x82}, {NodeClassLetter, 'd'}}, -1, SearchGeneral);
  // Members of 0x80 and up are code points, however they are written, and a one-member class of one
  // stays a class: the subject's character is decoded, not its first byte compared.
  for (const char* p : {"[\xC3\xA9]", "[\\xE9]", "[\\x{E9}]", "[\\351]"})
    expectNodes(p, {{NodeClass, 0, 1}, {NodeCodePoint, 0xE9}}, -1, SearchGeneral);
  expectNodes("[\xE9]", {{NodeClass, 0, 1}, {NodeCodePoint, 0xE9}}, -1, SearchGeneral);  // an invalid byte is itself
  expectNodes("[a-\xC3\xA9\xE2\x82\xAC]", {{NodeClass, 0, 2}, {NodeRange, 'a', 0xE9}, {NodeCodePoint, 0x20AC}}, -1,
              SearchGeneral);
}

// A category mask is a group bit plus bits for the kinds within it: L is 0x80, Lu is 0x82, and L&
// joins Ll, Lu and Lt to 0x87. Negation comes from a capital P or from "^" and is stored as -1.
TEST(RegexCompile, Properties) {
  const struct {
    const char* p;
    int32_t mask, neg;
  } categories[] = {{"\\pL", 0x80, 0},      {"\\p{L}", 0x80, 0},    {"\\p{Lu}", 0x82, 0}, {"\\p{L&}", 0x87, 0},
                    {"\\P{Lu}", 0x82, -1}, {"\\p{^Lu}", 0x82, -1}, {"\\PN", 0x800, -1}, {"\\p{Cn}", 0x2010, 0}};
  for (const auto& c : categories) expectNodes(c.p, {{NodeCategory, c.mask, c.neg}}, -1, SearchGeneral);
  expectNodes("\\p{InBasicLatin}", {{NodeCodeRange, 0, 0x7F}}, -1, SearchGeneral);
  // The start of a block name is enough: this finds the same range as the full name above.
  expectNodes("\\p{InBasic}", {{NodeCodeRange, 0, 0x7F}}, -1, SearchGeneral);
  expectNodes("\\p{InGreek}", {{NodeCodeRange, 0x370, 0x3FF}}, -1, SearchGeneral);
  expectNodes("\\P{InPhagspa}", {{NodeCodeRange, 0xA840, 0xA87F, -1}}, -1, SearchGeneral);
  expectNodes("\\p{Any}", {{NodeCodeRange, 0, 0x10FFFF}}, -1, SearchGeneral);
  // Names are written with the closing brace because the script records store them that way. A
  // count of -1 means that the record's own count is expected.
  const struct {
    const char* p;
    const char* name;
    int32_t neg, count;
    uint32_t firstLow;
  } scripts[] = {{"\\p{Latin}", "Latin}", 0, 42, 0x41},      {"\\p{Common}", "Common}", 0, 530, 0},
                 {"\\P{Greek}", "Greek}", -1, -1, 0x370},     {"\\p{Inherited}", "Inherited}", 0, -1, 0x300},
                 {"\\p{Coptic}", "Coptic}", 0, -1, 0x3E2},    {"\\p{Cham}", "Cham}", 0, -1, 0xAA00}};
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.p);
    const Compiled c = compile(std::string(s.p));
    ASSERT_EQ(c.status, StatusOk);
    ASSERT_EQ(c.h()->nodeCount, 1);
    const RegExpNode& x = c.nodes()[0];
    const uni::ScriptRecord* rec = nullptr;
    for (const auto& r : uni::kScripts)
      if (std::strcmp(r.name, s.name) == 0) rec = &r;
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(x.kind, NodeScript);
    EXPECT_EQ(x.a, 1);
    EXPECT_EQ(x.b, s.neg);
    EXPECT_EQ(x.c, s.count >= 0 ? s.count : rec->count);
    // The node points into the shared static table and nothing is copied into the block.
    EXPECT_EQ(reinterpret_cast<const uni::ScriptRange*>(x.d), &uni::kScriptRanges[rec->first]);
    EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<const uni::ScriptRange*>(x.d)->low), s.firstLow);
  }
}

TEST(RegexCompile, HeaderAndBlock) {
  const Compiled c = compile("a(b)(c)|d", "gimsx");
  ASSERT_EQ(c.status, StatusOk);
  EXPECT_EQ(c.h()->tag, TagRegExp);
  EXPECT_EQ(c.h()->options, 0x1F);
  // The whole match counts as a group, so two captures give 3.
  EXPECT_EQ(c.h()->groupCount, 3);
  EXPECT_EQ(c.h()->matchLimit, kDefaultMatchLimit);
  EXPECT_EQ(c.h()->format, 1);
  // Everything past the nodes and the pool is cleared (the block was filled with another byte).
  size_t pool = 0;
  for (int32_t k = 0; k < c.h()->nodeCount; ++k)
    if (c.nodes()[k].kind == NodeString) pool += c.nodes()[k].b;
  const size_t used = kNodeArrayOffset + c.h()->nodeCount * kNodeBytes + pool;
  // The gap between header and node array is checked as well as the tail, and the 0xA5 fill from
  // compile() is what lets both loops notice a byte left unwritten.
  for (size_t k = kHeaderBytes; k < kNodeArrayOffset; ++k) ASSERT_EQ(c.block[k], 0) << k;
  for (size_t k = used; k < c.block.size(); ++k) ASSERT_EQ(c.block[k], 0) << k;

  // A failure in the compilation pass leaves the tag with no nodes and a match limit of 0; one in the
  // validation pass leaves no tag.
  const Compiled late = compile("ab**");
  EXPECT_EQ(late.status, ErrRegexQuantifier);
  EXPECT_EQ(late.h()->tag, TagRegExp);
  EXPECT_EQ(late.h()->nodeCount, 0);
  EXPECT_EQ(late.h()->matchLimit, 0);
  const Compiled early = compile("(ab");
  EXPECT_EQ(early.status, ErrRegexNesting);
  EXPECT_EQ(early.h()->tag, 0);
}

// Lengths count characters, not bytes: \x{100} adds 1 although it takes two bytes in UTF-8. A
// repeat multiplies, so (?:ab){3} is 6, and a nested look-ahead adds 0 because it consumes
// nothing.
TEST(RegexCompile, LookBehindLength) {
  const struct {
    const char* p;
    int32_t len;
  } cases[] = {{"(?<=abc)", 3},         {"(?<=a\\d[xy]\\x{100})", 4}, {"(?<=(?:ab){3})", 6},  {"(?<=(a|b)c)", 2},
               {"(?<=a(?=bcd)e)", 2},   {"(?<=\\C)", 0},             {"(?<=x{2}|yz)", 2},    {"(?<=)", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    const Compiled r = compile(c.p);
    ASSERT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.nodes()[0].kind, NodeLookBehind);
    EXPECT_EQ(r.nodes()[0].c, c.len);
  }
}

}  // namespace
