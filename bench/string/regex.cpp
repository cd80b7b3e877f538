// Regular-expression benchmarks: compiling a set of typical patterns, against pcre2_compile (UTF mode,
// as this engine decodes UTF-8 in classes and properties; its allocation and free are part of its
// compile). The case's bytes are those of the patterns.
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

const CaseSource kRegexCases(registerRegexCases);

}  // namespace

}  // namespace wyq::bench
