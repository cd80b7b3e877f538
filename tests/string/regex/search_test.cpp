// Regular-expression searches through every string build: a table of patterns and subjects against
// PCRE2 (UTF mode without UCP, single and global searches), the documented search, repetition, group and
// assertion cases with their expected records, the literal shortcuts against the general path, the
// argument checks, the budgets (limits, hostile patterns that must end quickly, the deepest searches in a
// thread of the stated stack), subjects against a no-access page, and agreement of the builds.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "string/guarded.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqstring.h"

#if WYQ_HAVE_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

using namespace wyq::test;

namespace {

// A compiled pattern in a block of exactly the reported size.
struct Pattern {
  std::vector<uint8_t> block;
  StatusCode status = StatusOk;
  RegExpState* state() { return reinterpret_cast<RegExpState*>(block.data()); }
};
Pattern compile(const std::string& p, const char* options = nullptr) {
  Pattern r;
  int32_t size = 0;
  EXPECT_EQ(wyqsRegExpGetSize(p.c_str(), &size), StatusOk);
  r.block.resize(static_cast<size_t>(size));
  int32_t offset = 0;
  r.status = wyqsRegExpInit(p.c_str(), options, r.state(), &offset);
  EXPECT_EQ(r.status, StatusOk) << p << " at " << offset;
  return r;
}

// A record as an offset into the subject (-1 for an unset group) and a length.
struct Rec {
  int32_t at, len;
  bool operator==(const Rec& o) const { return at == o.at && len == o.len; }
};
void PrintTo(const Rec& r, std::ostream* os) { *os << "{" << r.at << "," << r.len << "}"; }

struct Found {
  StatusCode status;
  std::vector<Rec> recs;
};
std::vector<Rec> recsOf(const RegExpMatch* m, int32_t n, const Wyq8u* s) {
  std::vector<Rec> r;
  for (int32_t k = 0; k < n; ++k) r.push_back({m[k].ptr ? static_cast<int32_t>(m[k].ptr - s) : -1, m[k].len});
  return r;
}
Found runSearch(Pattern& p, const Wyq8u* s, int32_t len, int32_t capacity = 200) {
  std::vector<RegExpMatch> m(static_cast<size_t>(capacity) + 1);
  int32_t count = capacity;
  const StatusCode st = wyqsRegExpFind_8u(s, len, p.state(), m.data(), &count);
  return {st, recsOf(m.data(), st == ErrMatchLimit ? 0 : count, s)};
}
Found runSearch(Pattern& p, const std::string& s, int32_t capacity = 200) {
  return runSearch(p, reinterpret_cast<const Wyq8u*>(s.data()), static_cast<int32_t>(s.size()), capacity);
}
Found runSearch(const std::string& pat, const char* opts, const std::string& s, int32_t capacity = 200) {
  Pattern p = compile(pat, opts);
  return runSearch(p, s, capacity);
}

std::string repeat(const std::string& s, size_t n) {
  std::string r;
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

// Pattern, options (any of "gimsx"), subject.
struct Case {
  const char* pattern;
  const char* options;
  std::string subject;
};

// The shared dialect: patterns this engine and PCRE2 (UTF, no UCP) read the same way, over valid UTF-8.
const Case kOracleCases[] = {
    {"abc", "", "xxabcxxabc"},
    {"abc", "g", "xxabcxxabc"},
    {"a.c", "", "abcxyz"},
    {"a.c", "g", "a\nc abc a\xC3\xA9" "c"},
    {"a.c", "s", "a\nc"},
    {"hello", "i", "say HeLLo"},
    {"cat|dog", "", "hotdog cat"},
    {"CAT|dog", "i", "a cat"},
    {"cat|dog", "g", "cat dog cat"},
    {"[a-c]+", "g", "xxabcabzcba"},
    {"[^a-c]+", "g", "xxabcabzcba"},
    {"[[:digit:]]+x", "", "ab12x"},
    {"[[:alpha:][:space:]]+", "g", "ab cd1ef"},
    {"[[:^digit:]]+", "", "12ab34"},
    // Negated sets of several members are negated as a whole (not each member on its own).
    {"[[:^alpha:]]+", "g", "ab12 ,CD\t_e"},
    {"[[:^alnum:]]+", "gi", "aB1 -_x9,"},
    {"[[:^space:]]+", "g", "a b\tc\n\r d"},
    {"[[:^xdigit:]]+", "gi", "0aFgz-9G"},
    {"[[:^blank:]]{2}", "g", "a \tbc\nd"},
    {"[[:^alpha:][:^digit:]]{3}", "g", "a1 b"},
    {"\\d+\\s*\\w+", "g", "12 ab 3cd __"},
    {"\\D\\S\\W", "", "a1b c!d"},
    {"x*", "g", "ab"},
    {"a*", "g", "baaac"},
    {"a+?", "g", "aaa"},
    {"a{2,3}", "g", "aaaaaaa"},
    {"a{2,}?b", "", "aaaab"},
    {"a{3}", "", "aa"},
    {"a*a", "", "aaa"},
    {"a*?a", "", "aaa"},
    {"a*?b*c", "", "c"},
    {"a??b", "g", "ab b"},
    {"(a)(b)?", "", "ab"},
    {"(a)(b)?", "", "a"},
    {"(a)(b)", "g", "abab"},
    {"(ab)+", "", "ababx"},
    {"(a|ab)(c|bcd)(d*)", "", "abcd"},
    {"(a*)*", "", "b"},
    {"(a*)+", "", "aab"},
    {"(a|b)*c", "", "abbac"},
    {"((a)|(b))+", "", "ab"},
    {"(?:ab|cd)+e", "g", "abcde cdabe"},
    {"(?i:a)A", "", "aA AA"},
    {"(a(?i)b)c", "", "aBc"},
    {"(a(?i)b)c", "", "aBC"},
    {"a(?i)b|x", "", "aB"},
    {"a(?i)b|x", "", "X"},
    {"(?i)abc|DEF", "g", "ABC def"},
    {"(?s).+", "", "a\nb"},
    {"(?m)^b", "", "a\nb"},
    {"(?x) a b # comment\n c", "", "abc"},
    {"a b c", "x", "xabcx"},
    {"(a)?(?(1)x|y)", "g", "ax y"},
    {"(?(?=a)ab|cd)", "", "ab"},
    {"(?(?=a)ab|cd)", "", "cd"},
    {"(?(?!a)cd|ab)", "g", "abcd"},
    {"(?:(?=(a))x|ay)", "", "ay"},
    {"(?>(a))b|(a)c", "", "ac"},
    {"(?=ab)a", "", "xab"},
    {"(?!ab)a", "", "abac"},
    {"a(?=bc)b", "", "abc"},
    {"a(?!bz)b", "", "abz"},
    {"(?<=ab)c", "", "abc"},
    {"(?<=ab)c", "", "bc"},
    {"(?<!a)b", "g", "ab cb b"},
    {"(?<=a|b)c", "g", "ac bc cc"},
    {"(?<=\xC3\xA9)x", "g", "\xC3\xA9x ax"},
    {"(?<!\xC3\xA9)x", "g", "\xC3\xA9x ax"},
    {"(?<=a\xC3\xA9)x", "", "b\xC3\xA9x a\xC3\xA9x"},
    {"(?<=(?:\xC3\xA9){2})x", "", "\xC3\xA9x \xC3\xA9\xC3\xA9x"},
    {"(?>a*)a", "", "aaa"},
    {"(?>a|ab)c", "", "abc"},
    {"(?>a*)*?b", "", "c"},
    {"(?>a*)*?b", "", "b"},
    {"(?>ab|a)+c", "", "ababc"},
    {"(a)\\1{2}", "", "aaa"},
    {"(a)\\1*?b", "", "aab"},
    {"(\\w+) \\1", "", "the the cat"},
    {"(a*)b\\1", "g", "aabaa ab b"},
    {"(?i)(ab)\\1", "", "abAB"},
    {"(a)|\\1b", "", "b"},
    {"(a)?\\1", "", "b"},
    {"(a)?\\1*c", "", "c"},
    {"\\bab\\b", "", "ab"},
    {"\\bab\\b", "g", "ab cab ab_ ab"},
    {"\\Bb\\B", "", "ab abc"},
    {"^abc$", "", "abc\n"},
    {"abc$", "m", "abc\nx"},
    {"^", "mg", "a\nb\n"},
    {"$", "mg", "a\nb\n"},
    {"$", "g", "a\nb\n"},
    {"a\\Z", "", "a\n"},
    {"a\\z", "", "a\n"},
    {"a\\Z\\n", "", "a\nzzz"},
    {"\\Aab", "g", "abab"},
    {"^b", "", "ab"},
    {"^b", "m", "a\nb"},
    {"\\Qa.b\\E+", "", "a.bbb axb"},
    {"\\x41\\x{42}", "", "zAB"},
    {"\\x{e9}+", "", "x\xC3\xA9\xC3\xA9y"},
    {"[\\x{100}-\\x{17F}]+", "", "a\xC4\x80\xC5\xBF" "b"},
    {"[^\\x{100}-\\x{17F}]", "g", "\xC3\xBC\xC4\x80"},
    {"[\\x{100}-\\x{17F}]*?x", "", "\xC4\x80x"},
    {"\\p{L}+", "g", "ab1\xC3\xA9\xCE\xB1 2"},
    {"\\p{L}*?1", "", "ab1"},
    {"\\P{L}+", "", "ab12!c"},
    {"\\p{Lu}\\p{Ll}+", "g", "Hello World"},
    {"\\p{Greek}+", "", "a\xCE\xB1\xCE\xB2z"},
    {"\\p{N}", "g", "a1\xD9\xA3"},
    {"[\\p{Lu}\\d]+", "", "xAB12y"},
    {".*\\xA9", "", "\xC3\xA9"},
    {".*x", "", "abxcdx\nyx"},
    {".+?x", "g", "abxcdx"},
    {"\\X", "", "a\xCC\x81\xCC\x82z"},
    {"\\X\\X", "", "e\xCC\x81z"},
    {"\\X+x", "", "e\xCC\x81\xC3\xA9x"},
    {"\\X*?\\X$", "", "ab\xCC\x81"},
    {"\\p{L}{2}?\\P{L}", "g", "\xC3\xA9\xCE\xB1!ab1"},
    {"[\\x{E9}\\x{3B1}]+?!", "", "\xC3\xA9\xCE\xB1!"},
    {"[a-z]+@[a-z]+\\.com", "g", "mail bob@example.com or eve@test.com"},
    {"(\\d+)-(\\d+)", "g", "10-20 30-40"},
    {"(?:(a)|b)+", "", "ab"},
    {"(a|)+b", "", "aab"},
    {"(a+|b+)*c", "", "aabbc"},
    {"((a)|b)*?c", "", "abc"},
};

#if WYQ_HAVE_PCRE2
// Without PCRE2's start-of-match optimisations: with some look-aheads they skip start positions where a
// match exists ("(?=a)(b|)+a" on "aa" finds nothing at 1).
uint32_t pcreOptions(const char* o) {
  uint32_t r = PCRE2_UTF | PCRE2_NO_START_OPTIMIZE;
  for (; *o; ++o) {
    if (*o == 'i') r |= PCRE2_CASELESS;
    if (*o == 'm') r |= PCRE2_MULTILINE;
    if (*o == 's') r |= PCRE2_DOTALL;
    if (*o == 'x') r |= PCRE2_EXTENDED;
  }
  return r;
}

// PCRE2's records for the same search: single, or global by its usual loop (after an empty match a
// non-empty anchored retry at the same position, else one character on).
std::vector<Rec> pcreRecords(const Case& c, bool* ok) {
  int code;
  PCRE2_SIZE at;
  const bool global = std::strchr(c.options, 'g');
  std::string opts;
  for (const char* o = c.options; *o; ++o)
    if (*o != 'g') opts += *o;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(c.pattern), PCRE2_ZERO_TERMINATED, pcreOptions(opts.c_str()),
                                 &code, &at, nullptr);
  *ok = re != nullptr;
  std::vector<Rec> out;
  if (!re) return out;
  uint32_t captures = 0;
  pcre2_pattern_info(re, PCRE2_INFO_CAPTURECOUNT, &captures);
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
  const auto* s = reinterpret_cast<PCRE2_SPTR>(c.subject.data());
  const size_t n = c.subject.size();
  size_t start = 0;
  uint32_t flags = 0;
  const uint32_t first = global && captures > 0 ? 1 : 0;
  for (;;) {
    const int rc = pcre2_match(re, s, n, start, flags, md, nullptr);
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    if (rc < 0) {
      if (flags == 0 || start >= n) break;
      ++start;  // no non-empty match after the empty one: one character on
      while (start < n && (s[start] & 0xC0) == 0x80) ++start;
      flags = 0;
      continue;
    }
    for (uint32_t g = first; g <= captures; ++g) {
      if (static_cast<int>(g) >= rc || ov[2 * g] == PCRE2_UNSET) out.push_back({-1, -1});
      else out.push_back({static_cast<int32_t>(ov[2 * g]), static_cast<int32_t>(ov[2 * g + 1] - ov[2 * g])});
    }
    if (!global) break;
    start = ov[1];
    flags = ov[0] == ov[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    if (ov[0] == ov[1] && start >= n) break;
  }
  pcre2_match_data_free(md);
  pcre2_code_free(re);
  return out;
}
#endif

TEST(RegexSearch, AgainstPcre2) {
#if WYQ_HAVE_PCRE2
  GuardedArena arena(256);
  for (const Case& c : kOracleCases) {
    bool ok = false;
    const std::vector<Rec> want = pcreRecords(c, &ok);
    ASSERT_TRUE(ok) << c.pattern;
    Pattern p = compile(c.pattern, c.options);
    for (Guard side : kGuardSides) {
      const Wyq8u* s = arena.place(reinterpret_cast<const Wyq8u*>(c.subject.data()), c.subject.size(), side);
      const Found got = runSearch(p, s, static_cast<int32_t>(c.subject.size()));
      EXPECT_EQ(got.status, StatusOk) << c.pattern << " on " << c.subject;
      EXPECT_EQ(got.recs, want) << "/" << c.pattern << "/" << c.options << " on \"" << c.subject << "\" " << sideName(side);
    }
  }
#else
  GTEST_SKIP() << "PCRE2 (libpcre2-dev) not found at configure time";
#endif
}

// The same table and a few class cases on subjects of over 8 KiB, where the search tables its bracket
// classes for ASCII bytes and finds start positions with the vector byte-set scan: a long lead, then the
// case's subject. The class cases change the options the classes are tested under (option groups,
// inline settings) and mix ASCII and wider members.
TEST(RegexSearch, LongSubjectsAgainstPcre2) {
#if WYQ_HAVE_PCRE2
  const Case classCases[] = {
      {"(?i:[a-c]+)[a-c]", "g", "xABCaBc aaA"},     {"[a-c](?i)[a-c]+", "g", "aBC Abc ab"},
      {"[^\\w\\s]+", "g", "ab, c!? d"},               {"[.\\d]+x", "", "1.2x 3x"},
      {"[[:^digit:]_]+", "g", "ab1 2_b"},            {"[a\\x{E9}-\\x{FF}]+", "g", "xa\xC3\xA9\xC3\xBF" "b"},
      {"[\\p{Lu}z]+", "g", "aZz\xC3\x89" "b"},            {"[A-Z]{3,}", "i", "ab abcd"},
      {"(?s)[\\n.]+", "g", "a\n.b"},                   {"[0-9]{6,}", "", "12345 1234567"},
  };
  // The letter and the digit keep negated classes from running over the whole lead (a match that long
  // would exceed the depth budget).
  const std::string lead = repeat("#b%1~\n", 1400);
  std::vector<Case> cases;
  for (const Case& c : kOracleCases) cases.push_back({c.pattern, c.options, lead + c.subject});
  for (const Case& c : classCases) cases.push_back({c.pattern, c.options, lead + c.subject});
  for (const Case& c : cases) {
    bool ok = false;
    const std::vector<Rec> want = pcreRecords(c, &ok);
    ASSERT_TRUE(ok) << c.pattern;
    const Found got = runSearch(c.pattern, c.options, c.subject, 4 * static_cast<int32_t>(c.subject.size()) + 4);
    EXPECT_EQ(got.status, StatusOk) << c.pattern;
    EXPECT_EQ(got.recs, want) << "/" << c.pattern << "/" << c.options << " after the long lead";
  }
#else
  GTEST_SKIP() << "PCRE2 (libpcre2-dev) not found at configure time";
#endif
}

// Random patterns from a small alphabet of constructs on short subjects, against PCRE2.
TEST(RegexSearch, RandomPatternsAgainstPcre2) {
#if WYQ_HAVE_PCRE2
  static const char* const kPieces[] = {
      "a",      "b",        "ab",      ".",        "a*",       "b+",         "a?",         "[ab]",      "[^a]",
      "(a|b)",  "(?:ab|a)", "(a*)",    "\\b",      "^",        "$",          "b*?",        "(?=a)",     "(?!b)",
      "(?>a+)", "a{1,2}",   "\\w",     "(a)\\1",   "(a|b)+",   "(?:ab)*?",   "(b|)+a",     "|",         "(?<=a)",
      "(?<!b)", "(?i)A",    "(?(1)a|b)", "(a|ab)*?", "[^\\n]*",  "\\B",        "(?>a|ab)*",  "(?=(a))",   "\\Z",
      "\\z",    "b{2}",     "(ab|a)\\1?", "(?:a|(b))*", "\\d?",  "[[:upper:]]", "[a-]+?",    "(?s:.)",    "(?m:$)",
      "(?-i:a)", "\\W",     "(?:|a)+", "(a)?(?(1)b)", "(?!)"};
  static const char* const kOptions[] = {"", "g", "m", "gm", "i", "gi", "s", "gs"};
  Rng rng(46);
  for (int t = 0; t < 4000; ++t) {
    std::string pat;
    const int pieces = 1 + static_cast<int>(rng.next() % 6);
    for (int k = 0; k < pieces; ++k) pat += kPieces[rng.next() % std::size(kPieces)];
    std::string subject;
    const int len = static_cast<int>(rng.next() % 8);
    for (int k = 0; k < len; ++k) subject += "abA \n_"[rng.next() % 6];
    const char* opts = kOptions[t % 8];
    const Case c{pat.c_str(), opts, subject};
    bool ok = false;
    const std::vector<Rec> want = pcreRecords(c, &ok);
    if (!ok) continue;
    Pattern p = compile(pat, opts);
    if (p.status != StatusOk) continue;
    EXPECT_EQ(runSearch(p, subject).recs, want) << "/" << pat << "/" << opts << " on \"" << subject << "\"";
  }
#else
  GTEST_SKIP() << "PCRE2 (libpcre2-dev) not found at configure time";
#endif
}

struct Expect {
  const char* pattern;
  const char* options;
  std::string subject;
  int32_t capacity;
  StatusCode status;
  std::vector<Rec> recs;
};

TEST(RegexSearch, DocumentedCases) {
  const Expect cases[] = {
      {"^$", "", "", 5, StatusOk, {{0, 0}}},
      {"abc", "", "xxabcxxabc", 5, StatusOk, {{2, 3}}},
      {"abc", "g", "xxabcxxabc", 5, StatusOk, {{2, 3}, {7, 3}}},
      {"cat|dog", "", "hotdog cat", 5, StatusOk, {{3, 3}}},
      {"CAT|dog", "i", "a cat", 5, StatusOk, {{2, 3}}},
      {"(a)(b)?", "", "ab", 1, WarnOverflow, {{0, 2}}},
      {"(a)(b)?", "", "ab", 5, StatusOk, {{0, 2}, {0, 1}, {1, 1}}},
      {"(a)(b)?", "", "a", 5, StatusOk, {{0, 1}, {0, 1}, {-1, -1}}},
      {"(a)(b)", "g", "abab", 10, StatusOk, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"(a)(b)", "g", "abab", 1, WarnOverflow, {{0, 1}}},
      {"x*", "g", "ab", 10, StatusOk, {{0, 0}, {1, 0}, {2, 0}}},
      {"x*", "g", "ab", 2, StatusOk, {{0, 0}, {1, 0}}},
      {"^b", "", "ab", 5, StatusOk, {}},
      {"^b", "m", "a\nb", 5, StatusOk, {{2, 1}}},
      {"^?b", "m", "ab", 5, StatusOk, {{1, 1}}},
      {"a.c", "", "abcxyz", 5, StatusOk, {{0, 3}}},
      {"a.c", "", "xyz", 5, StatusOk, {}},
      {"a{2,3}", "", "a", 5, StatusOk, {}},
      {"K", "i", "k", 5, StatusOk, {{0, 1}}},
      {"\\x{212A}+", "i", "kK", 5, StatusOk, {{0, 2}}},
      {"\\x{E01F0}", "i", "\xF3\xA0\x87\xB0", 5, StatusOk, {{0, 4}}},
      {"\\x{FC}*?x", "", "y", 5, StatusOk, {}},
      {"\\x{FC}*?x", "", "x", 5, StatusOk, {{0, 1}}},
      {"\\p{Any}+", "", "a\xFF" "b", 5, StatusOk, {{0, 3}}},
      {"\\X", "", "\xCC\x81" "a", 5, StatusOk, {{2, 1}}},
      {"(?:\\X)+", "", "\xCC\x81", 5, StatusOk, {}},
      // An empty match, then a non-empty one at the same position.
      {"x*|ab", "g", "ab", 10, StatusOk, {{0, 0}, {0, 2}, {2, 0}}},
      // The subject end as the search sees it stays the real one on that retry.
      {"x*|a$", "g", "ab", 10, StatusOk, {{0, 0}, {1, 0}, {2, 0}}},
      // After an empty match in format 1 the next start is the next character, never inside one.
      {"x*", "g", "\xC3\xA9\xC3\xA9", 10, StatusOk, {{0, 0}, {2, 0}, {4, 0}}},
      {"\\b?a", "", "ba", 5, StatusOk, {{1, 1}}},
      {"\\b+a", "", "a", 5, StatusOk, {}},
      // A repeated reference to a group that did not take part.
      {"(?:(a)|b)\\1{0,2}c", "", "bc", 5, StatusOk, {{0, 2}, {-1, -1}}},
      {"(?:(a)|b)\\1+c", "", "bc", 5, StatusOk, {}},
      {"(?:(a)|b)\\1*?c", "", "bc", 5, StatusOk, {{0, 2}, {-1, -1}}},
  };
  for (const Expect& e : cases) {
    const Found got = runSearch(e.pattern, e.options, e.subject, e.capacity);
    EXPECT_EQ(got.status, e.status) << e.pattern << " on " << e.subject;
    EXPECT_EQ(got.recs, e.recs) << "/" << e.pattern << "/" << e.options << " on \"" << e.subject << "\"";
  }
}

TEST(RegexSearch, FormatSetsStartPositions) {
  // After an empty match the next start is the next character in format 1, the next byte in format 0.
  Pattern p = compile("x*", "g");
  const std::string s = "\xC3\xA9" "a";
  EXPECT_EQ(runSearch(p, s).recs, (std::vector<Rec>{{0, 0}, {2, 0}, {3, 0}}));
  ASSERT_EQ(wyqsRegExpSetFormat(0, p.state()), StatusOk);
  EXPECT_EQ(runSearch(p, s).recs, (std::vector<Rec>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(RegexSearch, ArgumentChecks) {
  Pattern p = compile("a");
  RegExpMatch m[2];
  int32_t count = 2;
  const Wyq8u s[] = {'a'};
  EXPECT_EQ(wyqsRegExpFind_8u(nullptr, 1, p.state(), m, &count), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpFind_8u(s, 1, nullptr, m, &count), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpFind_8u(s, 1, p.state(), nullptr, &count), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpFind_8u(s, 1, p.state(), m, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpFind_8u(s, -1, p.state(), m, &count), ErrNegativeLength);
  count = 0;
  EXPECT_EQ(wyqsRegExpFind_8u(s, 1, p.state(), m, &count), ErrSize);
  count = 2;
  std::vector<uint8_t> blank(p.block.size(), 0);
  EXPECT_EQ(wyqsRegExpFind_8u(s, 1, reinterpret_cast<RegExpState*>(blank.data()), m, &count), ErrRegexState);
  EXPECT_EQ(count, 2);
}

TEST(RegexSearch, MatchLimits) {
  // Limits 0 to 3 leave no depth budget: every search that reaches the interpreter fails with
  // ErrMatchLimit; literal alternatives answer without it.
  for (int32_t limit = 0; limit <= 3; ++limit) {
    Pattern a = compile("a+b");
    ASSERT_EQ(wyqsRegExpSetMatchLimit(limit, a.state()), StatusOk);
    EXPECT_EQ(runSearch(a, "xaab").status, ErrMatchLimit) << limit;
    Pattern alt = compile("cat|dog");
    ASSERT_EQ(wyqsRegExpSetMatchLimit(limit, alt.state()), StatusOk);
    const Found f = runSearch(alt, "hotdog");
    EXPECT_EQ(f.status, StatusOk);
    EXPECT_EQ(f.recs, (std::vector<Rec>{{3, 3}}));
  }
  // The depth budget bounds a greedy bracket class, not a class letter or a lazy class.
  const std::string letters(3000, 'q');
  EXPECT_EQ(runSearch("[a-z]*", "", letters).status, ErrMatchLimit);
  EXPECT_EQ(runSearch("\\w*", "", letters).recs, (std::vector<Rec>{{0, 3000}}));
  EXPECT_EQ(runSearch("[a-z]*?!", "", letters + "!").recs, (std::vector<Rec>{{0, 3001}}));
  EXPECT_EQ(runSearch("(a)+", "", std::string(3000, 'a')).status, ErrMatchLimit);
  Pattern big = compile("[a-z]*");
  ASSERT_EQ(wyqsRegExpSetMatchLimit(20000, big.state()), StatusOk);
  EXPECT_EQ(runSearch(big, letters).recs, (std::vector<Rec>{{0, 3000}}));
}

// A search that finishes within seconds: catastrophic patterns end with ErrMatchLimit or no match.
TEST(RegexSearch, CatastrophicPatternsEnd) {
  for (int n = 26; n <= 36; n += 5) {
    const std::string as(static_cast<size_t>(n), 'a'), xs(static_cast<size_t>(n), 'x');
    const Case cases[] = {{"(a+)+b", "", as + "!"}, {"(x+x+)+y", "", xs + "!"}, {"(?:a|aa)+c", "", as + "!"},
                          {"(a|aa)+$", "", as + "!"}, {"(.*)*b", "", as}};
    for (const Case& c : cases) {
      const Found f = runSearch(c.pattern, c.options, c.subject);
      EXPECT_TRUE(f.status == ErrMatchLimit || (f.status == StatusOk && f.recs.empty())) << c.pattern << " " << n;
    }
  }
  // An ordinary pattern over 1 MiB of text at the default limit does not reach it.
  std::string text;
  while (text.size() < (1u << 20)) text += "the quick brown fox jumps over the lazy dog 0123 ";
  const char* const ordinary[] = {"(\\w+)@(\\w+)", "[a-z]+ing\\b", "(?:fox|dog) (\\w+)", "\\d{5}", "z.*q", "(o)\\1x"};
  for (const char* pat : ordinary) EXPECT_EQ(runSearch(pat, "g", text, 1000).status, StatusOk) << pat;
  // 999 nested groups need more depth than the default limit gives, not more than a larger one.
  Pattern nested = compile(repeat("(", 999) + "a" + repeat(")", 999));
  EXPECT_EQ(runSearch(nested, "a", 1).status, ErrMatchLimit);
  ASSERT_EQ(wyqsRegExpSetMatchLimit(40000, nested.state()), StatusOk);
  EXPECT_EQ(runSearch(nested, "a", 1).recs, (std::vector<Rec>{{0, 1}}));
}

// The deepest searches, at the default limit and at the largest, in a thread with the stack the README
// states: the stack is filled beforehand, and what the search overwrote of it must stay below the
// stated size (512 KiB at the default limit, 2 MiB at any). Sanitizer builds take more per frame: there
// only the outcome is checked (the library is instrumented there even where the test itself is not).
TEST(RegexSearch, DeepestSearchesFitTheStatedStack) {
  const bool sanitized = wyq::test::librarySanitized();
  constexpr size_t kStated = 2u << 20, kStatedDefault = 512u << 10;
  const size_t kRoom = sanitized ? 64u << 20 : 2 * kStated;
  struct Job {
    std::string pattern;
    std::string subject;
    int32_t limit = 0;
    StatusCode status = StatusOk;
    size_t found = 0;
  };
  const std::string as(1000000, 'a');
  Job jobs[] = {{"[a-z]*!", std::string(3000000, 'q') + "!"}, {"(a)*b", as + "b"}, {"(?:a|b)*c", as + "c"},
                {"(?>a)*b", as + "b"}, {"[a-z]*?!", as + "!"}, {"(?=a)*b", as + "b"}, {"((a)|b)+?c", as + "c"},
                {"(a\\1?)*c", as + "c"}, {"(?:(?=a)a)+c", as + "c"}, {"(?:(?<=a)a|a)+c", as + "c"},
                {"(?:a(?i:b))*c", repeat("ab", 500000) + "c"}, {"(?:(a)|b)+\\1?c", as + "c"},
                {"(?:(?(1)a|(a)))+c", as + "c"}, {"(?>a|b)+?c", as + "c"},
                {repeat("(", 999) + "a" + repeat(")", 999), "a"}};
  std::vector<uint8_t> stack(kRoom + 4096);
  for (const int32_t limit : {10000, INT32_MAX})
    for (Job& j : jobs) {
      j.limit = limit;
      uint8_t* base = stack.data() + (4096 - reinterpret_cast<uintptr_t>(stack.data()) % 4096) % 4096;
      std::memset(base, 0xA5, kRoom);
      pthread_attr_t attr;
      pthread_attr_init(&attr);
      ASSERT_EQ(pthread_attr_setstack(&attr, base, kRoom), 0);
      pthread_t t;
      auto body = [](void* arg) -> void* {
        Job* job = static_cast<Job*>(arg);
        Pattern p = compile(job->pattern);
        wyqsRegExpSetMatchLimit(job->limit, p.state());
        const Found f = runSearch(p, job->subject, 5);
        job->status = f.status;
        job->found = f.recs.size();
        return nullptr;
      };
      ASSERT_EQ(pthread_create(&t, &attr, body, &j), 0);
      pthread_join(t, nullptr);
      pthread_attr_destroy(&attr);
      size_t untouched = 0;
      while (untouched < kRoom && base[untouched] == 0xA5) ++untouched;
      if (!sanitized) EXPECT_LT(kRoom - untouched, limit == 10000 ? kStatedDefault : kStated) << j.pattern;
      EXPECT_TRUE(j.status == ErrMatchLimit || (j.status >= 0 && j.found > 0)) << j.pattern;
    }
}

// Subjects whose last byte touches a no-access page, ending in a cut UTF-8 sequence.
TEST(RegexSearch, CutCharactersAtTheEnd) {
  GuardedArena arena(64);
  const char* const pats[] = {".", ".+", "\\p{L}", "\\p{L}+", "\\X", "\\X+", "[\\x{100}-\\x{17F}]", "[^a]+",
                              "\\x{E9}", "\\x{E9}+", "(?<=\\x{E9})", "\\w+\\b", "(.)\\1"};
  const std::string tails[] = {"a\xC3", "a\xE2\x82", "\xF0\x9F\x98", "\xC4", "x\xCC\x81\xCC"};
  for (const char* pat : pats) {
    Pattern p = compile(pat, "g");
    for (const std::string& t : tails)
      for (Guard side : kGuardSides) {
        const Wyq8u* s = arena.place(reinterpret_cast<const Wyq8u*>(t.data()), t.size(), side);
        const Found f = runSearch(p, s, static_cast<int32_t>(t.size()));
        EXPECT_EQ(f.status, StatusOk) << pat;
        for (const Rec& r : f.recs) EXPECT_LE(r.at + r.len, static_cast<int32_t>(t.size())) << pat;
      }
  }
}

// Each literal shortcut gives what the general path gives on the same data: the same pattern behind an
// empty look-ahead takes the general path.
TEST(RegexSearch, ShortcutsAgreeWithTheGeneralPath) {
  const Case cases[] = {
      {"abc", "", "xxabcxxabc"}, {"abc", "i", "xxABcxx"}, {"ab+c", "", "abbbc abc"}, {"cat|dog|bird", "", "a bird dog"},
      {"cat|dog", "i", "DOG cat"}, {"aa|a", "", "xaa"}, {"a.c", "", "abc abd"}, {"x\\w+z", "", "xyz xyyz q"},
      {"é+x", "", "\xC3\xA9\xC3\xA9x"}, {"end", "", "no"},
      // Start positions by the first bytes a match can have, and line starts found by the newline.
      {"[0-9]+x", "", "a1 22 333x"}, {"\\b(\\w)\\1", "", "ab cdd ee"}, {"(?:ab|cd)e", "", "abcde"},
      {"(?i)k\\w", "", "a Kb"}, {"[a-c]+\\d", "", "\xC3\xA9" "ab1"}, {"^b\\w", "m", "ab\nbc\n"},
      {"\\s\\S", "", "ab c"}, {"(?>x|y)z", "", "xyz"}, {"abcd", "i", "aBcAbCaBcDabc"}, {"x.*abc", "i", "XaBcxAbCd"},
  };
  for (const Case& c : cases) {
    const Found fast = runSearch(c.pattern, c.options, c.subject);
    const Found general = runSearch(std::string("(?=)") + c.pattern, c.options, c.subject);
    ASSERT_FALSE(general.recs.empty() && !fast.recs.empty()) << c.pattern;
    EXPECT_EQ(fast.status, StatusOk);
    if (!fast.recs.empty()) {
      EXPECT_EQ(fast.recs[0], general.recs[0]) << c.pattern;
    } else {
      EXPECT_TRUE(general.recs.empty()) << c.pattern;
    }
  }
}

TEST(RegexSearch, BuildsAgree) {
  const Case cases[] = {{"(\\w+)\\s(\\w+)", "g", "one two three four"}, {"(?i)(ab|a)+?c", "", "ABAbc"},
                        {"\\p{L}+|\\d", "g", "ab1\xC3\xA9"}, {"[a-z]*", "", std::string(3000, 'q')}};
  for (const Case& c : cases) {
    Pattern p = compile(c.pattern, c.options);
    const auto* s = reinterpret_cast<const Wyq8u*>(c.subject.data());
    const int32_t len = static_cast<int32_t>(c.subject.size());
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsRegExpFind_8u", 33, [&](decltype(&wyqsRegExpFind_8u) f, int32_t* out) {
      RegExpMatch m[16];
      int32_t count = 16;
      const StatusCode st = f(s, len, p.state(), m, &count);
      out[0] = count;
      for (int32_t k = 0; k < 16 && k < count && st >= 0; ++k) {
        out[1 + 2 * k] = m[k].ptr ? static_cast<int32_t>(m[k].ptr - s) : -1;
        out[2 + 2 * k] = m[k].len;
      }
      return st;
    })) << c.pattern;
  }
}

}  // namespace
