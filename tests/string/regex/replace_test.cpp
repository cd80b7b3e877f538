// Regular-expression replacement through every string build: template parsing with its size query and
// errors, the documented replacement cases with their cells, the cases where the search reports no
// usable records, pcre2_substitute on the templates both syntaxes read alike, and agreement of the
// builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "wyq/wyqstring.h"

#if WYQ_HAVE_PCRE2
// Must come before the include, because the header uses it to pick the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

using namespace wyq::test;

namespace {

constexpr bool k64 = sizeof(void*) == 8;

// The vector is returned by move or built in place, so the block keeps its address. That matters
// because a state can hold pointers into itself; a copy of the vector would still point into the
// old block.
std::vector<uint8_t> compiled(const char* pattern, const char* options) {
  int32_t size = 0;
  EXPECT_EQ(wyqsRegExpGetSize(pattern, &size), StatusOk);
  std::vector<uint8_t> b(static_cast<size_t>(size));
  int32_t offset;
  EXPECT_EQ(wyqsRegExpInit(pattern, options, reinterpret_cast<RegExpState*>(b.data()), &offset), StatusOk) << pattern;
  return b;
}
// The parsed block points into the template text instead of copying it, so tmpl must outlive the
// result; the callers here pass string literals. The size query must succeed even for a malformed
// template, since the error is reported by the parse.
std::vector<uint8_t> parsed(const char* tmpl, StatusCode want = StatusOk) {
  int32_t size = 0;
  EXPECT_EQ(wyqsRegExpReplaceGetSize(tmpl, &size), StatusOk);
  std::vector<uint8_t> b(static_cast<size_t>(size));
  EXPECT_EQ(wyqsRegExpReplaceInit(tmpl, reinterpret_cast<RegExpReplaceState*>(b.data())), want) << (tmpl ? tmpl : "null");
  return b;
}

// The three numbers are the length cells as the call left them, not as they were passed in.
struct Out {
  StatusCode status;
  std::string text;
  int32_t srcCell, dstCell, count;
};
// Runs one replacement with a given room and match capacity, and returns the text cut to the
// length that the call reported.
Out replace(std::vector<uint8_t>& re, std::vector<uint8_t>& rs, const std::string& src, int32_t room,
            int32_t capacity = 50) {
  // Eight extra bytes of '#' follow the room, to show a write beyond it.
  std::string dst(static_cast<size_t>(room) + 8, '#');
  // A capacity of 0 still gets one record, because data() of an empty vector may be null and the
  // call would then fail for the pointer instead of the capacity.
  std::vector<RegExpMatch> m(static_cast<size_t>(capacity > 0 ? capacity : 1));
  // The cells work both ways: they go in as source length, room and capacity, and the first two
  // come back as source bytes used and bytes written.
  int32_t srcLen = static_cast<int32_t>(src.size()), dstLen = room, count = capacity;
  const StatusCode st = wyqsRegExpReplace_8u(reinterpret_cast<const Wyq8u*>(src.data()), &srcLen,
                                             reinterpret_cast<Wyq8u*>(dst.data()), &dstLen, m.data(), &count,
                                             reinterpret_cast<RegExpState*>(re.data()),
                                             reinterpret_cast<RegExpReplaceState*>(rs.data()));
  // Nothing is written past the room.
  for (size_t k = static_cast<size_t>(room); k < dst.size(); ++k) EXPECT_EQ(dst[k], '#') << k;
  return {st, dst.substr(0, static_cast<size_t>(dstLen)), srcLen, dstLen, count};
}

TEST(RegexReplace, TemplateSizeAndParsing) {
  int32_t size = -1;
  EXPECT_EQ(wyqsRegExpReplaceGetSize("x$1y", &size), StatusOk);
  // One item per template byte plus a header: 4 * 16 + 16 = 80 bytes, or 4 * 12 + 12 = 60. This is
  // an upper bound, as "x$1y" fills only three items.
  EXPECT_EQ(size, k64 ? 16 * 4 + 16 : 12 * 4 + 12);
  EXPECT_EQ(wyqsRegExpReplaceGetSize(nullptr, &size), StatusOk);
  // A null template is valid and needs the header alone.
  EXPECT_EQ(size, k64 ? 16 : 12);
  EXPECT_EQ(wyqsRegExpReplaceGetSize("a", nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplaceInit("a", nullptr), ErrNullPointer);
  // A dollar must be followed by a group number above zero or by '&'. "$&$" fails at its second
  // dollar, after a valid first reference.
  for (const char* bad : {"$", "$x", "$0", "a$", "ok$00", "$&$"}) parsed(bad, ErrReplaceTemplate);
  // The items of "x$1y": literal x, group 1, literal y, each pointing into the template.
  const char* t = "x$1y";
  std::vector<uint8_t> b = parsed(t);
  int32_t n;
  std::memcpy(&n, b.data() + 4, 4);
  EXPECT_EQ(n, 3);
  // The header ends with the pointer at byte 8, so it takes 8 + 8 = 16 or 8 + 4 = 12 bytes; an
  // item has the same size.
  const size_t header = k64 ? 16 : 12, item = k64 ? 16 : 12;
  intptr_t first, text;
  std::memcpy(&first, b.data() + 8, sizeof first);
  // The header points at the items directly behind it, inside the same block.
  EXPECT_EQ(first, reinterpret_cast<intptr_t>(b.data() + header));
  int32_t kind, operand;
  // The second item is the group reference: its kind comes first and the group number four bytes
  // later.
  std::memcpy(&kind, b.data() + header + item, 4);
  std::memcpy(&operand, b.data() + header + item + 4, 4);
  EXPECT_EQ(kind, 0x10000002);
  EXPECT_EQ(operand, 1);
  std::memcpy(&text, b.data() + header + 2 * item + 8, sizeof text);
  // The literal's pointer is at byte 8 of the third item and leads to the template's own 'y',
  // index 3 of "x$1y".
  EXPECT_EQ(text, reinterpret_cast<intptr_t>(t + 3));
}

// The expected text and source cell belong together: when the room runs out, the cell tells how
// far the source was used.
struct Row {
  const char* pattern;
  const char* options;
  const char* tmpl;
  std::string src;
  int32_t room;
  StatusCode status;
  std::string out;
  int32_t srcCell;
};

TEST(RegexReplace, DocumentedCases) {
  // "(b+)" with "x$1y" turns "abbbc" into "axbbbyc", 7 bytes. With room 7, "axbbby" takes 6 and
  // the tail is left, so the cell is 4. With room 6 the replacement would fill the room, so only
  // "a" is kept and the cell is 1. Without a match the room may be filled: "abc" into 2 bytes
  // gives "ab". "$12" means group 12, not group 1 and a '2'. Unset or missing groups give nothing.
  const Row rows[] = {
      {"(b+)", "", "x$1y", "abbbc", 20, StatusOk, "axbbbyc", 5},
      {"b", "g", "X", "abcb", 20, StatusOk, "aXcX", 4},
      {"b", "", "X", "abcb", 20, StatusOk, "aXcb", 4},
      {"\\w+", "g", "$&", "ab cd", 20, StatusOk, "ab cd", 5},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "", "[$12]", "abcdefghijklm", 30, StatusOk, "[l]m", 13},
      {"b", "g", nullptr, "abcb", 20, StatusOk, "ac", 4},
      {"b", "", "", "abc", 20, StatusOk, "ac", 3},
      // The exact output length is too little: one byte of room must remain; the tail is not taken.
      {"(b+)", "", "x$1y", "abbbc", 7, StatusOk, "axbbby", 4},
      {"(b+)", "", "x$1y", "abbbc", 6, StatusOk, "a", 1},
      {"(b+)", "", "x$1y", "abbbc", 1, StatusOk, "", 0},
      {"z", "", "X", "abc", 20, StatusOk, "abc", 3},
      {"z", "", "X", "abc", 2, StatusOk, "ab", 2},
      {"(a)|(b)", "", "<$1$2>", "b", 20, StatusOk, "<b>", 1},
      {"(a)|(b)", "g", "<$2$1>", "ab", 20, StatusOk, "<a><b>", 2},
      {"x*", "g", "-", "ab", 20, StatusOk, "-a-b-", 2},
      {"b", "g", "XY", "abbb", 5, StatusOk, "aXY", 2},
      {"b", "", "\\$1\\\\", "abc", 20, StatusOk, "a$1\\c", 3},
      {"(b)", "", "$5", "abc", 20, StatusOk, "ac", 3},
  };
  for (const Row& r : rows) {
    // State and template are built anew for each row, so no row depends on the one before it.
    std::vector<uint8_t> re = compiled(r.pattern, r.options), rs = parsed(r.tmpl);
    const Out o = replace(re, rs, r.src, r.room);
    EXPECT_EQ(o.status, r.status) << r.pattern << " " << r.src;
    EXPECT_EQ(o.text, r.out) << r.pattern << " " << (r.tmpl ? r.tmpl : "null") << " " << r.src << " room " << r.room;
    EXPECT_EQ(o.srcCell, r.srcCell) << r.pattern << " " << r.src << " room " << r.room;
  }
}

TEST(RegexReplace, ChecksAndUnusableRecords) {
  std::vector<uint8_t> re = compiled("b", ""), rs = parsed("X");
  const Wyq8u src[] = {'a', 'b'};
  Wyq8u dst[8];
  RegExpMatch m[4];
  // The cells start out valid, so in each call below the single null argument is the one thing
  // that can be refused.
  int32_t s = 2, d = 8, c = 4;
  auto* st = reinterpret_cast<RegExpState*>(re.data());
  auto* rp = reinterpret_cast<RegExpReplaceState*>(rs.data());
  EXPECT_EQ(wyqsRegExpReplace_8u(nullptr, &s, dst, &d, m, &c, st, rp), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, nullptr, dst, &d, m, &c, st, rp), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, &d, m, &c, nullptr, rp), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, nullptr, &d, m, &c, st, rp), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, &d, m, &c, st, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, nullptr, m, &c, st, rp), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, &d, m, nullptr, st, rp), ErrNullPointer);
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, &d, nullptr, &c, st, rp), ErrNullPointer);
  s = 0;
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, &d, m, &c, st, rp), ErrSize);
  // The source length is restored first, so that the empty room is the only bad value left.
  s = 2, d = 0;
  EXPECT_EQ(wyqsRegExpReplace_8u(src, &s, dst, &d, m, &c, st, rp), ErrSize);
  // A match capacity of 0, a state that was never compiled, an exhausted limit: the source unchanged.
  std::vector<uint8_t> blank(re.size(), 0x5A);
  // The nested repeats need more steps on "aab" than the limit of 2 set below allows.
  std::vector<uint8_t> limited = compiled("(a+)+b", "g");
  ASSERT_EQ(wyqsRegExpSetMatchLimit(2, reinterpret_cast<RegExpState*>(limited.data())), StatusOk);
  const struct {
    std::vector<uint8_t>* state;
    int32_t capacity;
    StatusCode status;
  } cases[] = {{&re, 0, ErrSize}, {&blank, 4, ErrRegexState}, {&limited, 4, ErrMatchLimit}};
  for (const auto& k : cases) {
    // "aab" contains a match for both real patterns, so getting it back unchanged shows that no
    // replacement was made; a usable search for "b" would have given "aaX".
    const Out o = replace(*k.state, rs, "aab", 20, k.capacity);
    EXPECT_EQ(o.status, k.status);
    EXPECT_EQ(o.text, "aab");
    EXPECT_EQ(o.srcCell, 3);
  }
}

// pcre2_substitute on the templates the two syntaxes read alike ("$n" references and plain text).
TEST(RegexReplace, AgainstPcre2Substitute) {
#if WYQ_HAVE_PCRE2
  const struct {
    const char* pattern;
    const char* options;
    const char* tmpl;
    std::string src;
  } rows[] = {
      {"(\\w+)@(\\w+)", "g", "$2 at $1", "mail bob@home and eve@work now"},
      {"(a+)", "g", "<$1>", "baaacaad"},
      {"x*", "g", "-", "abc"},
      {"(\\d+)-(\\d+)", "", "$2-$1", "call 12-34 or 56-78"},
      {"(a)|(b)", "g", "[$1|$2]", "abcab"},
      {"\\bthe\\b", "gi", "THE", "The cat and the other"},
      {"(?<=a)b", "g", "B", "ab cb ab"},
  };
  for (const auto& r : rows) {
    std::vector<uint8_t> re = compiled(r.pattern, r.options), rs = parsed(r.tmpl);
    // A room of 200 is far more than any row needs, so the rule about the last byte of room does
    // not affect the comparison.
    const Out o = replace(re, rs, r.src, 200);
    // PCRE2 takes the options in two places: 'i' belongs to the compile, while 'g' is a flag of
    // the substitution.
    uint32_t opts = PCRE2_UTF;
    if (std::strchr(r.options, 'i')) opts |= PCRE2_CASELESS;
    int code;
    PCRE2_SIZE at;
    pcre2_code* pc = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(r.pattern), PCRE2_ZERO_TERMINATED, opts, &code, &at, nullptr);
    ASSERT_NE(pc, nullptr);
    std::vector<PCRE2_UCHAR> out(400);
    // Goes in as the capacity of the output and comes back as the length of the result without its
    // terminating zero.
    PCRE2_SIZE outLen = out.size();
    // PCRE2 by default treats a reference to an unset group as an error. The flag makes it empty
    // text as in this library, which "(a)|(b)" with "[$1|$2]" relies on.
    const uint32_t flags = (std::strchr(r.options, 'g') ? PCRE2_SUBSTITUTE_GLOBAL : 0) | PCRE2_SUBSTITUTE_UNSET_EMPTY;
    const int rc = pcre2_substitute(pc, reinterpret_cast<PCRE2_SPTR>(r.src.data()), r.src.size(), 0, flags, nullptr,
                                    nullptr, reinterpret_cast<PCRE2_SPTR>(r.tmpl), PCRE2_ZERO_TERMINATED, out.data(),
                                    &outLen);
    // Freed before the assertion, which would leave the function and leak the code.
    pcre2_code_free(pc);
    // The result is the number of replacements, or negative for an error.
    ASSERT_GE(rc, 0) << r.pattern;
    EXPECT_EQ(o.text, std::string(reinterpret_cast<const char*>(out.data()), outLen)) << r.pattern;
  }
#else
  GTEST_SKIP() << "PCRE2 (libpcre2-dev) not found at configure time";
#endif
}

TEST(RegexReplace, BuildsAgree) {
  // Compiled and parsed once and then handed to each build, so a build must also accept a state it
  // did not make. "pig" becomes "igpay": group 2, group 1, then "ay".
  std::vector<uint8_t> re = compiled("(\\w)(\\w*)", "g"), rs = parsed("$2$1ay");
  const std::string src = "pig latin is fun";
  EXPECT_TRUE(buildsAgree("wyqstring", "wyqsRegExpReplace_8u", 64, [&](decltype(&wyqsRegExpReplace_8u) f, Wyq8u* out) {
    RegExpMatch m[40];
    // The room is 62 of the 64 bytes, which keeps the last two free for the cells.
    int32_t s = static_cast<int32_t>(src.size()), d = 62, c = 40;
    const StatusCode st = f(reinterpret_cast<const Wyq8u*>(src.data()), &s, out, &d, m, &c,
                            reinterpret_cast<RegExpState*>(re.data()), reinterpret_cast<RegExpReplaceState*>(rs.data()));
    // The cells are stored in the output so that they are compared along with the text. Both fit a
    // byte: the source has 16 bytes and the room is 62.
    out[62] = static_cast<Wyq8u>(s);
    out[63] = static_cast<Wyq8u>(d);
    return st;
  }));
}

}  // namespace
