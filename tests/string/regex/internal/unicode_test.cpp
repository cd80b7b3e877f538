// The Unicode 5.1 tables against the Unicode character database that Debian's unicode-data package
// installs (a later version): every code point's general category and lower-case mapping, every block's
// range and every script's lines, the later version read back to 5.1 through the version each character
// was assigned in and the few differences listed below. Also the category test and the counts the engine
// documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "string/regex/chartest.h"
#include "string/regex/unicode.h"

using namespace wyq::WYQ_CODE;

namespace {

const char* const kUcd = "/usr/share/unicode";
// One past the last code point U+10FFFF, so it serves both as the array size and as the exclusive
// loop bound.
constexpr uint32_t kCodeSpace = 0x110000;

// Where Unicode 5.1 differs from the current data for characters that 5.1 has: general categories and
// script assignments that later versions changed (taken from the 5.1 data files).
const struct {
  // Both ends are inclusive. The now value is compared with the installed data before then
  // replaces it, so an entry that no longer fits a newer database is reported instead of silently
  // applied.
  uint32_t lo, hi;
  const char *then, *now;
} kCategoryChanges[] = {
    {0x00A7, 0x00A7, "So", "Po"},   {0x00AA, 0x00AA, "Ll", "Lo"}, {0x00B6, 0x00B6, "So", "Po"},
    {0x00BA, 0x00BA, "Ll", "Lo"},   {0x06DE, 0x06DE, "Me", "So"}, {0x0CF1, 0x0CF2, "So", "Lo"},
    {0x0F14, 0x0F14, "So", "Po"},   {0x10D0, 0x10FA, "Lo", "Ll"}, {0x1360, 0x1360, "So", "Po"},
    {0x13A0, 0x13F4, "Lo", "Lu"},   {0x166D, 0x166D, "Po", "So"}, {0x1734, 0x1734, "Mn", "Mc"},
    {0x17B4, 0x17B5, "Cf", "Mn"},   {0x180E, 0x180E, "Zs", "Cf"}, {0x1885, 0x1886, "Lo", "Mn"},
    {0x19B0, 0x19C0, "Mc", "Lo"},   {0x19C8, 0x19C9, "Mc", "Lo"}, {0x19DE, 0x19DF, "Po", "So"},
    {0x1A1B, 0x1A1B, "Mc", "Mn"},   {0x1D62, 0x1D6A, "Ll", "Lm"}, {0x2071, 0x2071, "Ll", "Lm"},
    {0x207F, 0x207F, "Ll", "Lm"},   {0x2118, 0x2118, "So", "Sm"}, {0x2308, 0x2308, "Sm", "Ps"},
    {0x2309, 0x2309, "Sm", "Pe"},   {0x230A, 0x230A, "Sm", "Ps"}, {0x230B, 0x230B, "Sm", "Pe"},
    {0x2C7C, 0x2C7C, "Ll", "Lm"},   {0x302E, 0x302F, "Mn", "Mc"}, {0xFD3E, 0xFD3E, "Ps", "Pe"},
    {0xFD3F, 0xFD3F, "Pe", "Ps"},   {0x10102, 0x10102, "So", "Po"},
};
const struct {
  uint32_t lo, hi;
  const char *then, *now;
} kScriptChanges[] = {
    {0x02EA, 0x02EB, "Common", "Bopomofo"},    {0x0485, 0x0486, "Cyrillic", "Inherited"},
    {0x0589, 0x0589, "Common", "Armenian"},    {0x0600, 0x0603, "Common", "Arabic"},
    {0x0660, 0x0669, "Common", "Arabic"},      {0x0953, 0x0954, "Devanagari", "Inherited"},
    {0x0970, 0x0970, "Common", "Devanagari"},  {0x0CF1, 0x0CF2, "Common", "Kannada"},
    {0x302E, 0x302F, "Inherited", "Hangul"},   {0xA92E, 0xA92E, "Kayah_Li", "Common"},
    {0xFDFD, 0xFDFD, "Common", "Arabic"},
};

// The masks are the ones the engine stores: a group bit above 0x7F and one low bit for the kind.
// An abbreviation that is not in the map makes at() throw.
int32_t maskOf(const std::string& gc) {
  static const std::map<std::string, int32_t> kMasks = {
      {"Ll", 0x81},   {"Lu", 0x82},   {"Lt", 0x84},   {"Lm", 0x88},   {"Lo", 0x90},   {"Mn", 0x101},
      {"Mc", 0x102},  {"Me", 0x104},  {"Zs", 0x201},  {"Zl", 0x202},  {"Zp", 0x204},  {"Sm", 0x401},
      {"Sc", 0x402},  {"Sk", 0x404},  {"So", 0x408},  {"Nd", 0x801},  {"Nl", 0x802},  {"No", 0x804},
      {"Pd", 0x1001}, {"Ps", 0x1002}, {"Pe", 0x1004}, {"Pi", 0x1008}, {"Pf", 0x1010}, {"Pc", 0x1020},
      {"Po", 0x1040}, {"Cc", 0x2001}, {"Cf", 0x2002}, {"Co", 0x2004}, {"Cs", 0x2008}, {"Cn", 0x2010}};
  return kMasks.at(gc);
}

// "lo..hi ; value # ..." lines of a data file.
template <class F>
bool readRanges(const std::string& file, F&& f) {
  // False means that the file could not be opened. A file that opens but holds no usable line
  // still gives true, without a call of f.
  std::ifstream in(std::string(kUcd) + "/" + file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    const size_t semi = line.find(';');
    // Blank lines and lines that were nothing but a comment have no semicolon left at this point.
    if (semi == std::string::npos) continue;
    uint32_t lo = 0, hi = 0;
    const std::string r = line.substr(0, semi);
    // A single code point such as "00AA" fills one field, so the range is that one character;
    // "0041..005A" fills both.
    if (std::sscanf(r.c_str(), "%x..%x", &lo, &hi) == 1) hi = lo;
    std::string v = line.substr(semi + 1);
    v.erase(0, v.find_first_not_of(' '));
    // Just the outer spaces go. Inner ones stay, because block names contain them.
    v.erase(v.find_last_not_of(' ') + 1);
    f(lo, hi, v);
  }
  return true;
}

// The vectors are indexed by code point and stay empty when ok is false, so a test has to check ok
// before it indexes them.
struct Data {
  std::vector<int32_t> category;  // 5.1 category mask per code point
  std::vector<uint32_t> lower;    // 5.1 simple lower-case mapping per code point (itself for none)
  std::vector<std::string> script;
  std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> blocks;  // current block list
  bool ok = false;
};

// The database is parsed once, on the first call, and shared by the tests after that. The
// expectations inside the lambda therefore report under whichever test happens to call it first.
const Data& data() {
  static const Data d = [] {
    Data d;
    std::vector<bool> in51(kCodeSpace, false);
    if (!readRanges("DerivedAge.txt", [&](uint32_t lo, uint32_t hi, const std::string& v) {
          int major = 0, minor = 0;
          // The version is compared as numbers: "10.0" has to count as later than 5.1, while as
          // text it would sort before it.
          std::sscanf(v.c_str(), "%d.%d", &major, &minor);
          if (major < 5 || (major == 5 && minor <= 1))
            for (uint32_t c = lo; c <= hi; ++c) in51[c] = true;
        }))
      return d;
    // The data file lists assigned characters, so whatever it does not mention keeps Cn.
    std::vector<std::string> gc(kCodeSpace, "Cn");
    std::vector<uint32_t> lower(kCodeSpace);
    for (uint32_t c = 0; c < kCodeSpace; ++c) lower[c] = c;
    std::ifstream in(std::string(kUcd) + "/UnicodeData.txt");
    std::string line;
    uint32_t first = 0;
    while (std::getline(in, line)) {
      std::vector<std::string> f;
      std::stringstream ss(line);
      for (std::string x; std::getline(ss, x, ';');) f.push_back(x);
      const uint32_t c = static_cast<uint32_t>(std::stoul(f[0], nullptr, 16));
      // Large uniform areas are given as a First and a Last line. The first one is just
      // remembered; the Last line then fills everything from there to its own code point.
      if (f[1].find(", First>") != std::string::npos) {
        first = c;
        continue;
      }
      const uint32_t lo = f[1].find(", Last>") != std::string::npos ? first : c;
      for (uint32_t x = lo; x <= c; ++x) gc[x] = f[2];
      // Field 13 is the simple lower-case mapping. Splitting with getline drops an empty field at
      // the end of a line, so the size is checked before the index.
      if (f.size() > 13 && !f[13].empty()) {
        const uint32_t m = static_cast<uint32_t>(std::stoul(f[13], nullptr, 16));
        // Both characters must exist in 5.1, since a pair can be completed by a later version.
        if (in51[c] && in51[m]) lower[c] = m;
      }
    }
    for (const auto& ch : kCategoryChanges)
      for (uint32_t c = ch.lo; c <= ch.hi; ++c) {
        EXPECT_EQ(gc[c], ch.now) << std::hex << c;
        gc[c] = ch.then;
      }
    d.category.resize(kCodeSpace);
    // This has to follow the replacements above, which work on the abbreviations. Characters
    // assigned after 5.1 are turned back to unassigned here.
    for (uint32_t c = 0; c < kCodeSpace; ++c) d.category[c] = in51[c] ? maskOf(gc[c]) : 0x2010;
    d.lower = lower;
    // An empty string equals no script name, so characters without a script in 5.1 are skipped by
    // the comparison in ScriptLines.
    d.script.assign(kCodeSpace, "");
    readRanges("Scripts.txt", [&](uint32_t lo, uint32_t hi, const std::string& v) {
      for (uint32_t c = lo; c <= hi; ++c)
        if (in51[c]) d.script[c] = v;
    });
    for (const auto& ch : kScriptChanges)
      for (uint32_t c = ch.lo; c <= ch.hi; ++c) {
        EXPECT_EQ(d.script[c], ch.now) << std::hex << c;
        d.script[c] = ch.then;
      }
    readRanges("Blocks.txt", [&](uint32_t lo, uint32_t hi, const std::string& v) {
      // Builds the engine's spelling: "Basic Latin" becomes "InBasicLatin".
      std::string name = "In";
      for (char ch : v)
        if (ch != ' ' && ch != '-') name += ch;
      d.blocks.push_back({name, {lo, hi}});
    });
    d.ok = true;
    return d;
  }();
  return d;
}

// It is a macro because GTEST_SKIP returns from the function it stands in; inside a helper
// function it would leave the helper and the test would run on.
#define NEED_DATA()                                                                              \
  if (!data().ok) GTEST_SKIP() << "the Unicode character database (unicode-data) is not installed"

TEST(UnicodeTables, CategoryOfEveryCodePoint) {
  NEED_DATA();
  int mismatches = 0;
  // The loop ends after 20 mismatches, so a shifted table does not print a million failures.
  for (uint32_t c = 0; c < kCodeSpace && mismatches < 20; ++c)
    if (uni::categoryOf(c) != data().category[c]) {
      ADD_FAILURE() << std::hex << "U+" << c << " category 0x" << uni::categoryOf(c) << ", data 0x" << data().category[c];
      ++mismatches;
    }
}

TEST(UnicodeTables, LowerCaseOfEveryCodePoint) {
  NEED_DATA();
  int mismatches = 0;
  for (uint32_t c = 0; c < kCodeSpace && mismatches < 20; ++c) {
    // The uniform ranges and everything above the last record map to themselves.
    const bool uniform = uni::findRun(c) == nullptr;
    const uint32_t want = uniform ? c : data().lower[c];
    if (ownsToLowerUnicode(c) != want) {
      ADD_FAILURE() << std::hex << "U+" << c << " lower U+" << ownsToLowerUnicode(c) << ", data U+" << want;
      ++mismatches;
    }
  }
  // Values past the last record and past the code space, up to the largest 32-bit one, must come
  // back unchanged.
  for (uint32_t c : {0xE01F0u, 0x10FFFFu, 0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(ownsToLowerUnicode(c), c);
}

TEST(UnicodeTables, RecordsAndRanges) {
  // The per-character records: 19316 characters up to U+E01EF, none Cs, Co or Cn, none inside a range.
  int64_t records = 0;
  uint32_t next = 0;
  for (const uni::Run& r : uni::kRuns) {
    // Runs are in ascending order and do not overlap, though gaps are allowed. After the loop next
    // is one past the last recorded character.
    EXPECT_GE(r.first, next);
    next = r.first + r.count;
    records += r.count;
    const int32_t m = uni::kCategoryMasks[r.category];
    EXPECT_TRUE(m != 0x2004 && m != 0x2008 && m != 0x2010) << std::hex << r.first;
  }
  EXPECT_EQ(records, 19316);
  EXPECT_EQ(next - 1, 0xE01EFu);
  const uint32_t ranges[10][3] = {{0x3400, 0x4DB5, 0x90},   {0x4E00, 0x9FC3, 0x90},    {0xAC00, 0xD7A3, 0x90},
                                  {0xD800, 0xDB7F, 0x2008}, {0xDB80, 0xDBFF, 0x2008},  {0xDC00, 0xDFFF, 0x2008},
                                  {0xE000, 0xF8FF, 0x2004}, {0x20000, 0x2A6D6, 0x90},  {0xF0000, 0xFFFFD, 0x2004},
                                  {0x100000, 0x10FFFD, 0x2004}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(static_cast<uint32_t>(uni::UniRangeTbl[i].low), ranges[i][0]);
    EXPECT_EQ(static_cast<uint32_t>(uni::UniRangeTbl[i].high), ranges[i][1]);
    EXPECT_EQ(static_cast<uint32_t>(uni::UniRangeTbl[i].category), ranges[i][2]);
    // A run's end is exclusive and a range's is inclusive, hence the two different comparisons: a
    // run ending at 0x33FF has first plus count 0x3400 and does not touch the range that starts
    // there.
    for (const uni::Run& r : uni::kRuns) EXPECT_FALSE(r.first <= ranges[i][1] && r.first + r.count > ranges[i][0]);
  }
}

TEST(UnicodeTables, Blocks) {
  NEED_DATA();
  ASSERT_EQ(uni::kBlockCount, 171);
  std::map<std::string, std::pair<uint32_t, uint32_t>> now(data().blocks.begin(), data().blocks.end());
  uint32_t last = 0;
  for (const uni::BlockRecord& b : uni::UniBlockTbl) {
    SCOPED_TRACE(b.name);
    // Checked before the lookups below, because operator[] on the map would insert a 0 to 0 entry
    // for an unknown name.
    ASSERT_TRUE(now.count(b.name));  // every 5.1 block is still listed, with the range it had
    EXPECT_EQ(static_cast<uint32_t>(b.first), now[b.name].first);
    EXPECT_EQ(static_cast<uint32_t>(b.last), now[b.name].second);
    EXPECT_GE(static_cast<uint32_t>(b.first), last);
    last = static_cast<uint32_t>(b.last);
  }
  EXPECT_STREQ(uni::UniBlockTbl[0].name, "InBasicLatin");
  EXPECT_STREQ(uni::UniBlockTbl[170].name, "InSupplementaryPrivateUseAreaB");
}

TEST(UnicodeTables, ScriptLines) {
  NEED_DATA();
  ASSERT_EQ(uni::kScriptCount, 77);
  for (const uni::ScriptRecord& s : uni::kScripts) {
    // The stored names end with the closing brace of the pattern syntax, "Latin}" for instance, so
    // the last character is cut off before comparing with the data.
    const std::string name(s.name, std::strlen(s.name) - 1);
    SCOPED_TRACE(name);
    // The lines of the 5.1 list: runs of the script's characters of one category (Lu, Ll, Lt as one).
    std::vector<std::pair<uint32_t, uint32_t>> want;
    int32_t runCat = 0;
    for (uint32_t c = 0; c < kCodeSpace; ++c) {
      if (data().script[c] != name) continue;
      int32_t m = data().category[c];
      // Folding the three cased kinds into one mask keeps alternating capitals and small letters
      // in a single line.
      if (m == 0x81 || m == 0x82 || m == 0x84) m = 0x87;
      // A line grows only if the character directly follows the previous one and has the same
      // category. The test for an empty list comes first, so want.back() is not called on an empty
      // vector.
      if (!want.empty() && want.back().second == c - 1 && m == runCat) want.back().second = c;
      else want.push_back({c, c});
      runCat = m;
    }
    // Must hold before the loop, which indexes want by the record's count.
    ASSERT_EQ(s.count, static_cast<int32_t>(want.size()));
    for (int32_t i = 0; i < s.count; ++i) {
      EXPECT_EQ(static_cast<uint32_t>(uni::kScriptRanges[s.first + i].low), want[i].first);
      EXPECT_EQ(static_cast<uint32_t>(uni::kScriptRanges[s.first + i].high), want[i].second);
    }
  }
  EXPECT_EQ(uni::kScripts[0].count, 530);
  EXPECT_EQ(uni::kScripts[1].count, 42);
}

// The group bit must agree and, if the mask has low bits, one of them must too. U+4E00 is 0x90:
// mask 0x80 accepts it, 0x82 does not, although both share the group bit. A neg of -1 swaps the
// results 1 and -1.
TEST(UnicodeTables, PropertyTest) {
  const struct {
    uint32_t v;
    int32_t mask, neg, want;
  } cases[] = {
      {0x4E00, 0x80, 0, 1},   {0x4E00, 0x90, 0, 1},   {0x4E00, 0x82, 0, -1},  {0x4E00, 0x80, -1, -1},
      {0x0378, 0x2010, 0, 1}, {0x0378, 0x2000, 0, 1}, {0x0378, 0x2010, -1, -1}, {0x0378, 0x80, -1, 1},
      {0x10FFFF, 0x2010, 0, 1}, {0x41, 0x87, 0, 1},   {0x1C5, 0x87, 0, 1},    {0x2B0, 0x87, 0, -1},
      {0x41, 0x82, 0, 1},     {0x61, 0x82, 0, -1},    {0x300, 0x100, 0, 1},   {0xE9, 0x800, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ownsIsUnicodeProperty(c.v, c.mask, c.neg), c.want) << std::hex << c.v << " " << c.mask;
}

}  // namespace
