// The regular-expression compiler through every string build: the size query and the configuring exports
// with their checks, compile results as a table (status and error offset), PCRE2 as the oracle of what
// the shared dialect accepts and refuses, patterns whose terminating zero is the last byte before a
// no-access page, random patterns compiled into blocks of exactly the reported size against a no-access
// page, and agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "string/guarded.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqstring.h"

#if WYQ_HAVE_PCRE2
// pcre2.h needs the code unit width before it is included, since names such as pcre2_compile are
// macros that expand to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

using namespace wyq::test;

namespace {

// Pointer width decides the expected sizes and field positions, so the constants below come in a
// 64-bit and a 32-bit form.
constexpr bool k64 = sizeof(void*) == 8;
// Serves both as the growth of the block per pattern byte and as the stride of one node in
// BuildsAgree.
constexpr int32_t kPerByte = k64 ? 24 : 20;
// The size for an empty pattern. It equals kNodeArray plus one node: 48032 + 24 = 48056, or 40032
// + 20 = 40052.
constexpr int32_t kFixed = k64 ? 48056 : 40052;
constexpr size_t kNodeArray = k64 ? 48032 : 40032;

// Uses EXPECT because the ASSERT macros need a function that returns void. The pattern goes
// through c_str(), so it would end at an embedded zero byte.
int32_t sizeOf(const std::string& p) {
  int32_t size = -1;
  EXPECT_EQ(wyqsRegExpGetSize(p.c_str(), &size), StatusOk);
  return size;
}

struct Result {
  StatusCode status;
  int32_t offset;
};
// Compiles into a zero-filled block of exactly the reported size, which is dropped on return; only
// the status and the offset cell come back.
Result compile(const std::string& p, const char* options = nullptr) {
  std::vector<uint8_t> block(sizeOf(p));
  // No real offset is negative, so a -7 that survives shows that the compiler left the cell alone.
  int32_t offset = -7;
  const StatusCode s = wyqsRegExpInit(p.c_str(), options, reinterpret_cast<RegExpState*>(block.data()), &offset);
  return {s, offset};
}
// Reads the k-th 32-bit word of the block. In this file word 1 holds the option bits, word 2 the
// node count, word 5 the match limit and word 6 the format.
int32_t headerWord(const std::vector<uint8_t>& block, int k) {
  int32_t w;
  std::memcpy(&w, block.data() + 4 * k, 4);
  return w;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(RegexState, SizeQuery) {
  // Three pattern bytes on top of the fixed part: 48056 + 3 * 24 = 48128, or 40052 + 3 * 20 =
  // 40112.
  EXPECT_EQ(sizeOf("abc"), k64 ? 48128 : 40112);
  EXPECT_EQ(sizeOf(""), k64 ? 48056 : 40052);
  EXPECT_EQ(sizeOf(std::string(1000, 'x')), kFixed + 1000 * kPerByte);
  int32_t size = 5;
  EXPECT_EQ(wyqsRegExpGetSize(nullptr, &size), ErrNullPointer);
  // A refused query must leave the caller's cell as it was, so the 5 set above has to survive here
  // and after the overflow below.
  EXPECT_EQ(size, 5);
  EXPECT_EQ(wyqsRegExpGetSize("a", nullptr), ErrNullPointer);
  // The largest pattern whose block fits 2^31 - 1 bytes, and one byte more.
  const size_t largest = (static_cast<size_t>(INT32_MAX) - kFixed) / kPerByte;
  // With 64-bit pointers largest is 89476482, which gives 2147483624 bytes. One more pattern byte
  // adds 24 and lands on 2^31, just past INT32_MAX.
  std::string big(largest + 1, 'a');
  EXPECT_EQ(wyqsRegExpGetSize(big.c_str(), &size), ErrSizeOverflow);
  EXPECT_EQ(size, 5);
  int32_t offset = -7;
  // The four bytes of size stand in for the state, so the overflow has to be found before anything
  // is written to the block.
  EXPECT_EQ(wyqsRegExpInit(big.c_str(), nullptr, reinterpret_cast<RegExpState*>(&size), &offset), ErrSizeOverflow);
  EXPECT_EQ(offset, -7);
  // Back to the largest length that still fits, so the two queries differ by a single pattern
  // byte.
  big.pop_back();
  EXPECT_EQ(wyqsRegExpGetSize(big.c_str(), &size), StatusOk);
  // The sum is done in 64 bits so that the expected value cannot wrap itself and hide a wrong
  // result.
  EXPECT_EQ(static_cast<int64_t>(size), static_cast<int64_t>(kFixed) + static_cast<int64_t>(largest) * kPerByte);
}

TEST(RegexState, Configuration) {
  // Sized for "ab"; the later compiles of "a" reuse it because a shorter pattern needs a smaller
  // block.
  std::vector<uint8_t> block(sizeOf("ab"));
  RegExpState* st = reinterpret_cast<RegExpState*>(block.data());
  int32_t offset = -7;
  ASSERT_EQ(wyqsRegExpInit("ab", nullptr, st, &offset), StatusOk);
  EXPECT_EQ(offset, -7);  // success leaves the cell alone
  EXPECT_EQ(headerWord(block, 0), 0x78456772);
  // A fresh compile sets a match limit of 10000 and format 1; the setters below change these two
  // words.
  EXPECT_EQ(headerWord(block, 5), 10000);
  EXPECT_EQ(headerWord(block, 6), 1);
  // This snapshot is used twice: the refused setter calls must not change a byte, and a second
  // compile must reproduce it exactly.
  const std::vector<uint8_t> before = block;
  EXPECT_EQ(wyqsRegExpSetMatchLimit(-1, st), ErrNegativeLength);
  EXPECT_EQ(wyqsRegExpSetMatchLimit(5, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpSetFormat(2, st), ErrRange);
  EXPECT_EQ(wyqsRegExpSetFormat(-1, st), ErrRange);
  EXPECT_EQ(wyqsRegExpSetFormat(0, nullptr), ErrNullPointer);
  EXPECT_EQ(block, before);
  // Zero is a valid limit and is stored as given; the check above refuses a negative one.
  EXPECT_EQ(wyqsRegExpSetMatchLimit(0, st), StatusOk);
  EXPECT_EQ(headerWord(block, 5), 0);
  EXPECT_EQ(wyqsRegExpSetMatchLimit(123456, st), StatusOk);
  EXPECT_EQ(headerWord(block, 5), 123456);
  EXPECT_EQ(wyqsRegExpSetFormat(0, st), StatusOk);
  EXPECT_EQ(headerWord(block, 6), 0);
  EXPECT_EQ(wyqsRegExpSetFormat(1, st), StatusOk);
  EXPECT_EQ(headerWord(block, 6), 1);
  // Compiling again starts from zero.
  ASSERT_EQ(wyqsRegExpInit("ab", nullptr, st, &offset), StatusOk);
  // The limit of 123456 set above must be gone. Whole blocks can be compared here because both
  // compiles used the same address, so pointers into the block match too.
  EXPECT_EQ(block, before);

  EXPECT_EQ(wyqsRegExpInit(nullptr, nullptr, st, &offset), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpInit("a", nullptr, nullptr, &offset), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpInit("a", nullptr, st, nullptr), ErrNullPointer);
  // An empty option string is as good as a null one.
  EXPECT_EQ(wyqsRegExpInit("a", "", st, &offset), StatusOk);
  EXPECT_EQ(wyqsRegExpInit("a", "gimsx", st, &offset), StatusOk);
  // Five different letters give five low bits, 1 + 2 + 4 + 8 + 16 = 0x1F. The test does not tell
  // which letter sets which bit.
  EXPECT_EQ(headerWord(block, 1), 0x1F);
}

// The pattern is a std::string rather than a char pointer because some rows are built with
// repeat().
struct Row {
  std::string pattern;
  const char* options;
  StatusCode status;
  int32_t offset;  // for errors
};

// Compile results; the offset is where the construct being compiled was found.
const std::vector<Row>& compileTable() {
  // Offsets count pattern bytes from 0, after the C++ escapes are resolved: "x\\c" is three bytes
  // and its offset 1 is the backslash. "a{3,2}" reports 2, the first digit of the bounds, and
  // "(abc" reports 4, its length, as the end was reached. The limit of 999 groups shows in the
  // repeated rows: 2997 = 999 * 3 is where the thousandth "(a)" starts, and 6993 = 999 * 7 does
  // the same for "(?:ab)*".
  static const std::vector<Row> rows = {
      // options
      {"abc", "ix q", ErrRegexOption, 0},
      {"abc", "I", ErrRegexOption, 0},
      {"abc", "ggimsx", StatusOk, 0},
      // quantifiers
      {"a{3,2}", nullptr, ErrRegexQuantifier, 2},
      {"a{65536}", nullptr, ErrRegexQuantifier, 2},
      {"a{65535}", nullptr, StatusOk, 0},
      {"a{1,65536}", nullptr, ErrRegexQuantifier, 4},
      {"a{,65536}", nullptr, ErrRegexQuantifier, 3},
      {"a{65536,}", nullptr, ErrRegexQuantifier, 2},
      {"a{99999999999}", nullptr, ErrRegexQuantifier, 2},
      {"a**", nullptr, ErrRegexQuantifier, 2},
      {"a*+", nullptr, ErrRegexQuantifier, 2},
      {"a??+", nullptr, ErrRegexQuantifier, 3},
      {"a{2}{3}", nullptr, ErrRegexQuantifier, 4},
      {"+a", nullptr, ErrRegexQuantifier, 0},
      {"a|*", nullptr, ErrRegexQuantifier, 2},
      {"(*a)", nullptr, ErrRegexQuantifier, 1},
      {"(?i)*", nullptr, ErrRegexQuantifier, 4},
      {"a{,}", nullptr, StatusOk, 0},
      {"a{x}", nullptr, StatusOk, 0},
      {"a*?", nullptr, StatusOk, 0},
      {"^*a", nullptr, StatusOk, 0},
      {"\\d\\d+", nullptr, StatusOk, 0},
      // groups
      {"(abc", nullptr, ErrRegexNesting, 4},
      {")", nullptr, ErrRegexNesting, 0},
      {"a())", nullptr, ErrRegexNesting, 3},
      {"(?", nullptr, ErrRegexNesting, 2},
      {"(?i", nullptr, ErrRegexNesting, 3},
      {"(?#abc", nullptr, ErrRegexNesting, 6},
      {"(?#abc)d", nullptr, StatusOk, 0},
      {"(?<n>a)", nullptr, ErrRegexNesting, 3},
      {"(?P<n>a)", nullptr, ErrRegexNesting, 2},
      {"(?ia:b)", nullptr, ErrRegexNesting, 3},
      {"(?<=ab|c)", nullptr, ErrRegexNesting, 8},
      {"(?<=ab|cd)", nullptr, StatusOk, 0},
      {"(?<=a+)", nullptr, ErrRegexNesting, 6},
      {"(?<=a{2})", nullptr, StatusOk, 0},
      {"(?<!a{1,2})", nullptr, ErrRegexNesting, 10},
      {"(a)(?<=\\1)", nullptr, ErrRegexNesting, 9},
      {"(?<=\\1)", nullptr, ErrReplaceTemplate, 5},
      {"(a)\\2", nullptr, ErrReplaceTemplate, 4},
      {"\\2(a)(b)", nullptr, StatusOk, 0},
      {"(a)\\12", nullptr, StatusOk, 0},
      {"(?(0)a)", nullptr, ErrReplaceTemplate, 4},
      {"(?(a)b)", nullptr, ErrReplaceTemplate, 4},
      {"[[=]](?(", nullptr, ErrReplaceTemplate, 8},  // "(?(" at the end: the offset stays inside
      {"(?(12a)b)", nullptr, ErrRegexNesting, 5},
      {"(?(1)a|b|c)", nullptr, ErrRegexNesting, 10},
      {"(?(1)*a)", nullptr, ErrRegexNesting, 7},
      {"(?(?:a)b)", nullptr, ErrRegexNesting, 8},
      {"(?(1)a|b)", nullptr, StatusOk, 0},
      {"(?(?<=a)b|c)", nullptr, StatusOk, 0},
      {repeat("(", 1000) + "a" + repeat(")", 1000), nullptr, ErrRegexNesting, 999},
      {repeat("(", 999) + "a" + repeat(")", 999), nullptr, StatusOk, 0},
      {repeat("(a)", 999), nullptr, StatusOk, 0},
      {repeat("(a)", 1000), nullptr, ErrRegexNesting, 2997},
      {repeat("(a)", 1001), nullptr, ErrRegexNesting, 3000},
      {repeat("(?:ab)", 1500), nullptr, StatusOk, 0},
      {repeat("(?:ab)*", 999), nullptr, StatusOk, 0},
      {repeat("(?:ab)*", 1000), nullptr, ErrRegexNesting, 6993},
      // classes
      {"[z-a]", nullptr, ErrRegexSyntax, 3},
      {"[a-\\x01]", nullptr, ErrRegexSyntax, 3},
      {"[[:foo:]]", nullptr, ErrRegexSyntax, 1},
      {"[:alpha:]", nullptr, ErrRegexSyntax, 1},
      {"[[:alpha:]]", nullptr, StatusOk, 0},
      {"[[:alpha:]", nullptr, ErrRegexSyntax, 10},
      {"[[:al pha:]]", nullptr, ErrRegexSyntax, 1},
      {"[\\^]", nullptr, ErrRegexNesting, 3},
      {"[\\E]", nullptr, ErrRegexNesting, 3},
      {"[abc", nullptr, ErrRegexSyntax, 4},
      {"[]", nullptr, ErrRegexSyntax, 2},
      {"[a\\Qb", nullptr, ErrRegexSyntax, 5},
      {"[\\Q]\\E]", nullptr, StatusOk, 0},
      // escapes and properties
      {"\\x{12", nullptr, ErrRegexEscape, 3},
      {"\\x{123456789}", nullptr, ErrRegexEscape, 3},
      {"[\\x{12]", nullptr, ErrRegexEscape, 4},
      {"\\p{Xx}", nullptr, ErrRegexEscape, 3},
      {"\\pA", nullptr, ErrRegexEscape, 2},
      {"\\p", nullptr, ErrRegexEscape, 2},
      {"\\P{^Lu}", nullptr, ErrRegexEscape, 3},
      {"\\p{^Lu}", nullptr, StatusOk, 0},
      {"\\p{Lu", nullptr, ErrRegexEscape, 5},
      {"\\p{Lat}", nullptr, ErrRegexEscape, 3},
      {"\\p{latin}", nullptr, ErrRegexEscape, 3},
      {"\\p{Latin}", nullptr, StatusOk, 0},
      {"\\p{Coptic}", nullptr, StatusOk, 0},
      {"\\p{InGreek}", nullptr, StatusOk, 0},
      {"\\p{InNoSuchBlock}", nullptr, ErrRegexEscape, 3},
      {"[\\p{Xx}]", nullptr, ErrRegexEscape, 4},
      // a pattern ending inside an escape
      {"\\", nullptr, ErrRegexEscape, 0},
      {"ab\\", nullptr, ErrRegexEscape, 2},
      {"[ab\\", nullptr, ErrRegexEscape, 3},
      {"x\\c", nullptr, ErrRegexEscape, 1},
      {"[x\\c", nullptr, ErrRegexEscape, 2},
      {"\\Qab\\", nullptr, StatusOk, 0},  // quoted: the backslash is a literal byte
      // extended mode
      {"(?x)a # (\n b", nullptr, StatusOk, 0},
      {"a # (", "x", StatusOk, 0},
      {"a # (", nullptr, ErrRegexNesting, 5},
  };
  return rows;
}

TEST(RegexCompile, StatusAndOffsetTable) {
  for (const Row& r : compileTable()) {
    const Result got = compile(r.pattern, r.options);
    // Patterns are cut to 40 characters in the messages because the repeated rows run to thousands
    // of bytes.
    EXPECT_EQ(got.status, r.status) << r.pattern.substr(0, 40) << " options " << (r.options ? r.options : "-");
    // An error row must report its offset. A successful row must keep the -7 that compile() put in
    // the cell, so the offset column is not read for it.
    if (r.status != StatusOk) EXPECT_EQ(got.offset, r.offset) << r.pattern.substr(0, 40);
    else EXPECT_EQ(got.offset, -7) << r.pattern.substr(0, 40);
  }
}

// Patterns of the dialect this engine shares with PCRE2: each compiles in both, or fails in both.
const char* const kShared[] = {
    "abc", "a|b|c", "a*b+c?", "a{2,5}?", "a{,}", "a{x}", "(a)(b)\\2\\1", "\\2(a)(b)", "(a)\\12", "(?:ab)*c",
    "(?i)abc", "(?i:a)A", "a(?i)b|x", "(?x) a b # c", "(?s).", "(?m)^a$", "(?-i)a", "(?im-sx:a)", "(?>a*)a",
    "(?=ab)a", "(?!ab)a", "(?<=ab)c", "(?<!ab)c", "(?<=a{2})b", "(?<=ab|cd)x", "(?(1)x|y)(a)", "(?(?=a)ab|cd)",
    "\\Qa.b\\E+", "[[:alpha:][:digit:]_]", "[^[:space:]]", "[]a]", "[^]a]", "[a-]", "[a\\]b]", "[\\d\\s\\w]",
    "[\\x{100}-\\x{17F}]", "\\x{263A}+", "\\x41\\101\\cA", "\\p{Lu}\\P{L}\\pN", "\\p{L&}", "\\p{Latin}\\p{Han}",
    "\\p{Greek}+", "\\p{^Lu}", "\\X\\C", "^\\A\\b\\B\\G\\Z\\z$", "\\d\\D\\s\\S\\w\\W", "a\\.b\\*c", ".*abc",
    ".*?abc", "\\bab\\b", "(a|ab)(c|bcd)(d*)", "(a*)*", "((((((((((a))))))))))\\10",
    "a{65535}", "(?#comment)a", "[\\Q]\\E]", "x\\E", "\\e\\f\\n\\r\\t\\a", "[\\b]",
};
// Only the refusal is compared, not the reason or the position. "(?<n" is left unclosed because
// PCRE2 accepts a complete named group, while the table above refuses "(?<n>a)".
const char* const kRefusedByBoth[] = {
    "a{3,2}", "a{65536}", "a**", "+a", "(?<=a+)", "(a)\\2", "[z-a]", "[[:foo:]]", "[:alpha:]", "\\p{Xx}",
    "\\p{Lu", "\\p{Lat}", "(abc", "(?#abc", "\\x{12", "abc)", "[abc", "\\", "x\\c", "(?<n", "(?(0)a)",
};

#if WYQ_HAVE_PCRE2
// UTF mode is needed for patterns such as "\\x{263A}", whose code point does not fit one 8-bit
// unit. The error code and position are required by the call but not used.
bool pcre2Accepts(const char* p) {
  int code;
  PCRE2_SIZE at;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &code, &at, nullptr);
  if (!re) return false;
  // The compiled code belongs to the caller, so it is released before the answer is returned.
  pcre2_code_free(re);
  return true;
}
#endif

// Without PCRE2 there is nothing to compare with, so the test reports itself as skipped instead of
// passing silently.
TEST(RegexCompile, AgreesWithPcre2OnTheSharedDialect) {
#if WYQ_HAVE_PCRE2
  for (const char* p : kShared) {
    EXPECT_TRUE(pcre2Accepts(p)) << p;
    EXPECT_EQ(compile(p).status, StatusOk) << p;
  }
  for (const char* p : kRefusedByBoth) {
    EXPECT_FALSE(pcre2Accepts(p)) << p;
    // Error statuses are negative, so this accepts any refusal without tying the entry to one
    // status.
    EXPECT_LT(compile(p).status, 0) << p;
  }
  // Nesting: both refuse a thousand levels.
  const std::string deep = repeat("(", 1000) + repeat(")", 1000);
  // This shows that both refuse this depth, not that their limits are equal: PCRE2 by default
  // stops at 250 nested parentheses, while 999 levels still compile here.
  EXPECT_FALSE(pcre2Accepts(deep.c_str()));
  EXPECT_EQ(compile(deep).status, ErrRegexNesting);
#else
  GTEST_SKIP() << "PCRE2 is not installed";
#endif
}

// Compiles p (zero-terminated, its zero the last byte before a no-access page) into a block of exactly the
// reported size, itself against a no-access page on either side.
Result guardedCompile(const std::string& p, const char* options, GuardedArena& arena, Guard blockSide) {
  // The length includes the terminating zero, so a read of even one byte beyond it faults.
  const char* pat = arena.place(p.c_str(), p.size() + 1, Guard::After);
  int32_t size = 0;
  EXPECT_EQ(wyqsRegExpGetSize(pat, &size), StatusOk);
  // One call guards one side of the block, so a caller that wants both overruns and underruns
  // caught has to run twice, once per side.
  GuardedBuffer<uint8_t> block(size, blockSide);
  int32_t offset = -7;
  const StatusCode s = wyqsRegExpInit(pat, options, reinterpret_cast<RegExpState*>(block.data()), &offset);
  return {s, offset};
}

// The real check is the memory protection: a compiler that looks past the zero crashes the test,
// whatever status it would have returned.
TEST(RegexCompile, PatternsEndingInAnEscapeReadNothingPastTheirZero) {
  GuardedArena arena(64);
  // Cut inside an escape, a group, a class or a property: refused. "\\Q", "a{" and "a{1," are literals.
  for (const char* p : {"\\", "[ab\\", "x\\c", "ab\\", "[\\c", "(?#", "\\x{", "\\p", "\\p{", "\\p{In", "[\\Q",
                        "[[:", "[[:alpha", "(?(", "(?(1", "(?<", "[a-", "\\c"})
    for (Guard side : kGuardSides) {
      // The block is guarded on each side in turn, while the pattern has its guard after it both
      // times.
      const Result r = guardedCompile(p, nullptr, arena, side);
      EXPECT_LT(r.status, 0) << p;
    }
  for (const char* p : {"\\Q", "a{", "a{1,", "\\Qab\\"})
    for (Guard side : kGuardSides) EXPECT_EQ(guardedCompile(p, nullptr, arena, side).status, StatusOk) << p;
  // The loop above looks at the sign of the status only, so these two cases also pin the exact
  // status and the offset of the unfinished escape.
  const Result a = guardedCompile("[ab\\", nullptr, arena, Guard::After);
  EXPECT_EQ(a.status, ErrRegexEscape);
  EXPECT_EQ(a.offset, 3);
  const Result b = guardedCompile("x\\c", nullptr, arena, Guard::After);
  EXPECT_EQ(b.status, ErrRegexEscape);
  EXPECT_EQ(b.offset, 1);
}

TEST(RegexCompile, RandomPatternsStayInsideTheirBlocks) {
  // Pieces that exercise every construct, glued at random, so that most patterns reach deep into the
  // compiler before they fail or succeed.
  static const char* const kPieces[] = {
      "a", "b", "ab", "\xC3\xA9", "\xE9", ".", "*", "+", "?", "{2}", "{1,3}", "{,2}", "{", "}", "(", ")", "(?:",
      "(?=", "(?!", "(?<=", "(?<!", "(?>", "(?i)", "(?x)", "(?-x)", "(?i:", "(?(1)", "(?(?=", "(?#c)", "|", "[",
      "]", "[^", "-", "[:alpha:]", "[:^digit:]", "[:", ":]", "\\", "\\d", "\\w", "\\s", "\\b", "\\1", "\\2",
      "\\12", "\\x{263A}", "\\x4", "\\c", "\\Q", "\\E", "\\p{Lu}", "\\p{Latin}", "\\pL", "\\P{InGreek}", "\\X",
      "\\C", "^", "$", " ", "#", "\n", "\\0", "\\8",
  };
  // Room enough for any pattern built below: at most 23 pieces of at most 11 bytes, 253 bytes and
  // a zero.
  GuardedArena arena(512);
  Rng rng(45);
  for (int t = 0; t < 400; ++t) {
    std::string p;
    // Zero pieces is possible, so the empty pattern is tried as well.
    const int pieces = static_cast<int>(rng.below(24));
    // The divisor comes from the array itself, so pieces can be added without touching this line.
    // The mix holds a valid two-byte UTF-8 character and also a lone \xE9, so malformed text is
    // compiled too.
    for (int k = 0; k < pieces; ++k) p += kPieces[rng.below(sizeof(kPieces) / sizeof(kPieces[0]))];
    // The low two bits of t pick the options and the next bit picks the guarded side, so each
    // option setting meets both sides. For t = 5 that is "i" with the guard before the block.
    const char* options = (t & 3) == 0 ? "x" : (t & 3) == 1 ? "i" : nullptr;
    const Result r = guardedCompile(p, options, arena, t & 4 ? Guard::Before : Guard::After);
    // Which patterns compile is not predicted here. A success leaves the -7 in place, so the range
    // applies to failures alone.
    if (r.status != StatusOk) {
      EXPECT_GE(r.offset, 0) << p;
      // The offset may equal the length, because an unclosed construct is reported at the end of
      // the pattern.
      EXPECT_LE(r.offset, static_cast<int32_t>(p.size())) << p;
    }
  }
}

TEST(RegexCompile, BuildsAgree) {
  const char* const patterns[] = {"abc+", "(a|b(c|d))*?\\1", "[[:alpha:]\\d\\x{263A}-\\x{2650}]+", ".*\\p{Latin}x",
                                  "(?<=ab|cd)(?i)e(?x) f # g", "\\Qa.b\\E(?(1)c|d)(e)", "(?=a)+(?!b)*z"};
  for (const char* p : patterns) {
    int32_t size = 0;
    // The size is asked once and then used for the output buffer of each build.
    ASSERT_EQ(wyqsRegExpGetSize(p, &size), StatusOk);
    // The callback compiles with the build it is handed and then rewrites the block, so that what
    // is left to compare does not depend on where things were loaded.
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsRegExpInit", size, [&](decltype(&wyqsRegExpInit) init, Wyq8u* out) {
      int32_t offset = 0;
      const StatusCode s = init(p, nullptr, reinterpret_cast<RegExpState*>(out), &offset);
      // Pointers differ with the block and the library: pool pointers become offsets, table pointers 0.
      int32_t n;
      // The node count is header word 2, at byte 8, and bounds the walk below.
      std::memcpy(&n, out + 8, 4);
      for (int32_t k = 0; k < n; ++k) {
        // With 64-bit pointers node 2 starts at 48032 + 2 * 24 = 48080.
        uint8_t* node = out + kNodeArray + static_cast<size_t>(k) * kPerByte;
        int32_t kind;
        std::memcpy(&kind, node, 4);
        intptr_t d;
        // The field at byte 16 is pointer-sized and ends the node in both layouts: 16 + 8 = 24 and
        // 16 + 4 = 20. Reading it as intptr_t through memcpy makes no demand on alignment.
        std::memcpy(&d, node + 16, sizeof d);
        // This kind points into the block itself, so taking away the block's address leaves a
        // distance that is the same wherever the block lies.
        if (kind == 0x10000001) d -= reinterpret_cast<intptr_t>(out);
        // This kind points into the library's own data, for which no common base is known here, so
        // the value is dropped. A wrong table would not be noticed by this comparison.
        if (kind == 0x10000019) d = 0;
        // Nodes of other kinds get their field back unchanged.
        std::memcpy(node + 16, &d, sizeof d);
      }
      return s;
    })) << p;
  }
}

}  // namespace
