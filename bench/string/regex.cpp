// Regular-expression benchmarks: compiling a set of typical patterns, against pcre2_compile (UTF mode,
// as this engine decodes UTF-8 in classes and properties; its allocation and free are part of its
// compile; the case's bytes are those of the patterns); searching 1 MiB of text with typical patterns,
// single and global, against pcre2_match without and with its JIT compiler (the global search by PCRE2's
// usual loop); and a global replacement against pcre2_substitute.
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "wyq/wyqstring.h"

#if WYQ_HAVE_LIBPCRE2_8
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

namespace wyq::bench {

namespace {

const char* const kPatterns[] = {
    "hello",
    "(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})",
    "[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}",
    "^\\s*(#.*)?$",
    "(?i)error|warning|fatal",
    "\\b\\w+ing\\b",
    "(\\w+)\\s*=\\s*\"([^\"]*)\"",
    "\\p{Lu}\\p{Ll}+",
    "(?:https?|ftp)://[^\\s/$.?#].[^\\s]*",
    "(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})",
    ".*\\.txt$",
    "a(?=b)|c(?!d)|(?<=e)f",
};

size_t patternBytes() {
  size_t n = 0;
  for (const char* p : kPatterns) n += std::char_traits<char>::length(p);
  return n;
}

void registerRegexCases() {
  auto getSize = wyqFunction<decltype(&wyqsRegExpGetSize)>("wyqsRegExpGetSize");
  auto init = wyqFunction<decltype(&wyqsRegExpInit)>("wyqsRegExpInit");
  if (!getSize || !init) return;
#if WYQ_HAVE_LIBPCRE2_8
  // Not checked: each side's compiled form is its own; the search cases check what the compiled forms find.
  registerPair(
      "RegExpInit", "pcre2_compile",
      [=](size_t) {
        auto blocks = std::make_shared<std::vector<std::vector<uint8_t>>>();
        for (const char* p : kPatterns) {
          int32_t size = 0;
          getSize(p, &size);
          blocks->emplace_back(static_cast<size_t>(size));
        }
        return [=] {
          int32_t offset;
          for (size_t i = 0; i < std::size(kPatterns); ++i)
            benchmark::DoNotOptimize(
                init(kPatterns[i], nullptr, reinterpret_cast<RegExpState*>((*blocks)[i].data()), &offset));
        };
      },
      [=](size_t) {
        return [=] {
          int code;
          PCRE2_SIZE at;
          for (const char* p : kPatterns) {
            pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &code,
                                           &at, nullptr);
            benchmark::DoNotOptimize(re);
            pcre2_code_free(re);
          }
        };
      },
      Sizes{patternBytes()});
#else
  skip("RegExpInit", "PCRE2 (libpcre2-dev) not found at configure time");
#endif
}

// 1 MiB of lines of words, numbers and mail addresses, with a doubled letter here and there.
const std::string& text() {
  static const std::string t = [] {
    static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and",
                                         "runs", "into", "a", "field", "of", "grass", "while", "birds", "sing"};
    std::string r;
    uint32_t x = 46;
    while (r.size() < (size_t{1} << 20)) {
      x = x * 1103515245u + 12345u;
      const uint32_t k = (x >> 16) % 40;
      if (k < 18) r += kWords[k];
      else if (k < 22) r += std::to_string(x % 100000);
      else if (k == 22) r += "mail@example";
      else r += kWords[k % 18];
      r += (x >> 8) % 11 == 0 ? '\n' : ' ';
    }
    r.resize(size_t{1} << 20);
    return r;
  }();
  return t;
}

struct SearchCase {
  const char* name;
  const char* pattern;
  const char* options;  // option letters without "g"
};
const SearchCase kSearches[] = {
    {"literal", "zebra", ""},            {"literal_i", "ZEBRA", "i"},           {"words", "zebra|camel|horse", ""},
    {"class_run", "[0-9]{6,}", ""},      {"dot_star", ".*xq", ""},              {"line", "^birds sing fox", "m"},
    {"backref", "\\b(\\w)\\1\\w", ""},
};
const SearchCase kGlobalSearches[] = {
    {"literal", "fox", ""},        {"literal_i", "FOX", "i"},       {"words", "fox|dog|bird", ""},
    {"class_run", "[0-9]+", ""},   {"dot_star", "q.*x", ""},        {"line", "^the \\w+", "m"},
    {"backref", "(\\w)\\1", ""},
};

// The capturing groups of a pattern: its opening parentheses not escaped and not followed by "?" (enough
// for the patterns here, which have no classes holding parentheses).
int32_t capturingGroups(const char* p) {
  int32_t n = 0;
  for (size_t i = 0; p[i]; ++i)
    if (p[i] == '\\' && p[i + 1]) ++i;
    else if (p[i] == '(' && p[i + 1] != '?') ++n;
  return n;
}

// Matches found, from a search's records: without "g" the first match's records (the whole match, then each
// group), with "g" each match's group records (the whole match only where the pattern has no group).
int32_t matchesOf(int32_t records, int32_t groups, bool global) {
  return global ? records / (groups ? groups : 1) : records > 0;
}

#if WYQ_HAVE_LIBPCRE2_8
uint32_t pcreOptions(const char* o) {
  uint32_t r = PCRE2_UTF;
  for (; *o; ++o) r |= *o == 'i' ? PCRE2_CASELESS : *o == 'm' ? PCRE2_MULTILINE : 0;
  return r;
}
struct Pcre {
  pcre2_code* code;
  pcre2_match_data* data;
};
Pcre pcreCompile(const char* pattern, const char* options, bool jit) {
  int err;
  PCRE2_SIZE at;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, pcreOptions(options),
                                 &err, &at, nullptr);
  if (re && jit) pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);
  return {re, re ? pcre2_match_data_create_from_pattern(re, nullptr) : nullptr};
}
// Matches of a search by PCRE2's usual loop (one when single).
size_t pcreSearch(const Pcre& p, const std::string& s, bool global) {
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(s.data());
  size_t start = 0, found = 0;
  uint32_t flags = 0;
  for (;;) {
    const int rc = pcre2_match(p.code, subject, s.size(), start, flags, p.data, nullptr);
    if (rc < 0) {
      if ((flags & PCRE2_ANCHORED) == 0 || start >= s.size()) break;
      ++start;
      flags = PCRE2_NO_UTF_CHECK;
      continue;
    }
    ++found;
    if (!global) break;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(p.data);
    start = ov[1];
    // The subject was checked by the first call.
    flags = PCRE2_NO_UTF_CHECK | (ov[0] == ov[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0);
  }
  return found;
}
#endif

void registerSearchCases() {
  auto getSize = wyqFunction<decltype(&wyqsRegExpGetSize)>("wyqsRegExpGetSize");
  auto init = wyqFunction<decltype(&wyqsRegExpInit)>("wyqsRegExpInit");
  auto find = wyqFunction<decltype(&wyqsRegExpFind_8u)>("wyqsRegExpFind_8u");
  auto rgs = wyqFunction<decltype(&wyqsRegExpReplaceGetSize)>("wyqsRegExpReplaceGetSize");
  auto rinit = wyqFunction<decltype(&wyqsRegExpReplaceInit)>("wyqsRegExpReplaceInit");
  auto replace = wyqFunction<decltype(&wyqsRegExpReplace_8u)>("wyqsRegExpReplace_8u");
  if (!getSize || !init || !find) return;
  const auto compiled = [=](const char* pattern, const std::string& options) {
    int32_t size = 0;
    getSize(pattern, &size);
    auto block = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
    int32_t offset;
    init(pattern, options.c_str(), reinterpret_cast<RegExpState*>(block->data()), &offset);
    return block;
  };
  constexpr int32_t kRecords = 1 << 18;
#if WYQ_HAVE_LIBPCRE2_8
  for (const bool global : {false, true}) {
    for (const SearchCase& c : global ? kGlobalSearches : kSearches) {
      const std::string name = std::string("RegExpFind_") + (global ? "g_" : "") + c.name;
      const std::string options = std::string(c.options) + (global ? "g" : "");
      for (const bool jit : {false, true})
        registerPair(
            name, jit ? "pcre2_match_jit" : "pcre2_match",
            [=](size_t) {
              auto block = compiled(c.pattern, options);
              auto matches = std::make_shared<std::vector<RegExpMatch>>(kRecords);
              const int32_t groups = capturingGroups(c.pattern);
              return [=, d = buffer(kFirstDestination)] {
                int32_t count = kRecords;
                const std::string& t = text();
                find(reinterpret_cast<const Wyq8u*>(t.data()), static_cast<int32_t>(t.size()),
                     reinterpret_cast<RegExpState*>(block->data()), matches->data(), &count);
                keepResult(d, matchesOf(count, groups, global));
              };
            },
            [=](size_t) {
              auto p = std::make_shared<Pcre>(pcreCompile(c.pattern, c.options, jit));
              return [=, d = buffer(kFirstDestination)] {
                keepResult(d, static_cast<int32_t>(pcreSearch(*p, text(), global)));
              };
            },
            keptResults(), Sizes{size_t{1} << 20});
    }
  }
  // The check compares the output's length, the number of replacements (the search's records over the
  // records a match writes, the whole match and its two groups) and the output's first 32 KiB (kept only in
  // the check's run: forCheck).
  auto keepOutput = [](uint8_t* d, size_t bytes, int64_t replaced, const void* out, bool check) {
    keepResult(d, int64_t(bytes));
    keepResult(d + 8, replaced);
    if (check) keepBytes(d + 16, out, bytes);
  };
  if (rgs && rinit && replace)
    registerPair(
        "RegExpReplace_g", "pcre2_substitute",
        [=](size_t bytes) {
          const bool check = forCheck(bytes);
          auto block = compiled("(\\w+)@(\\w+)", "g");
          int32_t size = 0;
          rgs("$2 at $1", &size);
          auto rs = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
          rinit("$2 at $1", reinterpret_cast<RegExpReplaceState*>(rs->data()));
          auto matches = std::make_shared<std::vector<RegExpMatch>>(kRecords);
          auto out = std::make_shared<std::vector<Wyq8u>>(size_t{3} << 20);
          return [=, d = buffer(kFirstDestination)] {
            const std::string& t = text();
            int32_t srcLen = static_cast<int32_t>(t.size()), dstLen = static_cast<int32_t>(out->size()), count = kRecords;
            replace(reinterpret_cast<const Wyq8u*>(t.data()), &srcLen, out->data(), &dstLen, matches->data(), &count,
                    reinterpret_cast<RegExpState*>(block->data()), reinterpret_cast<RegExpReplaceState*>(rs->data()));
            keepOutput(d, static_cast<size_t>(dstLen), count / 3, out->data(), check);
          };
        },
        [=](size_t bytes) {
          const bool check = forCheck(bytes);
          auto p = std::make_shared<Pcre>(pcreCompile("(\\w+)@(\\w+)", "", false));
          auto out = std::make_shared<std::vector<PCRE2_UCHAR>>(size_t{3} << 20);
          return [=, d = buffer(kFirstDestination)] {
            const std::string& t = text();
            PCRE2_SIZE n = out->size();
            const int replaced = pcre2_substitute(p->code, reinterpret_cast<PCRE2_SPTR>(t.data()), t.size(), 0,
                                                  PCRE2_SUBSTITUTE_GLOBAL, p->data, nullptr,
                                                  reinterpret_cast<PCRE2_SPTR>("$2 at $1"), PCRE2_ZERO_TERMINATED,
                                                  out->data(), &n);
            keepOutput(d, n, replaced, out->data(), check);
          };
        },
        keptResults(), Sizes{size_t{1} << 20});
#else
  skip("RegExpFind", "PCRE2 (libpcre2-dev) not found at configure time");
#endif
}

const CaseSource kRegexCases(registerRegexCases);
const CaseSource kSearchCases(registerSearchCases);

}  // namespace

}  // namespace wyq::bench
