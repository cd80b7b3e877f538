// String benchmarks: the searches against the C library (memmem, strstr, memchr, memrchr, strcspn) and a
// table loop, comparison against memcmp, case mapping, trimming, replacement and the hashes against plain
// loops, and UTF conversion against iconv and a plain loop, at 64 bytes, 4 KiB and 1 MiB. The plain loops
// are compiled in this binary with the build's instruction-set flags and -O3.
//
// The text is random over 64 letters; searched-for patterns, bytes and set members occur only at the far
// end, so every search scans the whole size.
#include <iconv.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "wyq/wyqstring.h"

namespace wyq::bench {

namespace {

// These sizes count bytes of input, not elements. The largest must not exceed kMax, which bounds
// the shared letters() buffer, and the smallest must leave room for the 8-byte needle and for the
// 32 blanks that the trimming text carries.
const Sizes kStringSizes = {64, 4096, size_t{1} << 20};
constexpr size_t kMax = size_t{1} << 20;

// Library lengths are signed 32-bit. The largest size here, 1048576, is far below that limit, so
// the cast loses nothing.
int32_t len(size_t bytes) { return static_cast<int32_t>(bytes); }

// One SplitMix64 step: the state advances by a fixed odd constant and the result is mixed from it.
// The caller owns the state, so the same seed gives the same sequence, and both sides of a pair
// can build equal inputs separately.
uint64_t nextRandom(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Letters '0' to 'o' (64 values), the largest size plus slack and a terminator.
const std::vector<uint8_t>& letters() {
  // Filled once, on the first call, and only read afterwards. Callers copy the part they want
  // before changing bytes.
  static const std::vector<uint8_t> t = [] {
    std::vector<uint8_t> v(kMax + 64);
    uint64_t s = 1;
    // 64 divides 2^64, so the remainder favours no letter. The range ends at 'o' (111), which
    // leaves '~' (126) and the blanks free to serve as bytes that the text cannot contain by
    // chance.
    for (auto& b : v) b = static_cast<uint8_t>('0' + nextRandom(s) % 64);
    return v;
  }();
  return t;
}

// A text of `bytes` letters whose last `tail` bytes are replaced by `end`, zero-terminated, in its own
// buffer (one per case and size, made outside the timing).
std::vector<uint8_t> textEndingWith(size_t bytes, const std::vector<uint8_t>& end) {
  std::vector<uint8_t> t(letters().begin(), letters().begin() + bytes);
  // The tail overwrites letters instead of extending the text, so the searched length stays
  // `bytes`. `end` must not be longer than that.
  std::copy(end.begin(), end.end(), t.end() - end.size());
  // The zero lies outside the length passed to the counted searches. strstr, strcspn and the Z
  // form rely on it to stop.
  t.push_back(0);
  return t;
}

// The first byte does not occur among the letters, so no partial match can start before the real
// one, although the inner letters do occur in the text. In 64 bytes the match is at index 56.
const std::vector<uint8_t> kNeedle = {'~', 'n', 'e', 'e', 'd', 'l', 'e', '~'};

// A C library search's answer as the library's index: the position of `at` in `t`, or -1 for none.
int32_t indexOf(const void* at, const uint8_t* t) {
  // The null test must come first, since only a pointer into `t` may be subtracted from it.
  return at ? static_cast<int32_t>(static_cast<const uint8_t*>(at) - t) : -1;
}

void searches() {
  // The function is looked up by its name, and decltype uses the declaration for its type alone.
  // If the lookup gives null, the whole case is left out; the blocks below do the same.
  if (auto f = wyqFunction<decltype(&wyqsFind_8u)>("wyqsFind_8u")) {
    registerPair(
        "Find_8u", "memmem",
        [=](size_t n) {
          // The shared pointer is captured by value, so the text lives as long as the returned
          // closure, and copies of that closure use the same text instead of duplicating up to 1
          // MiB.
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, kNeedle));
          return [=, d = buffer(kFirstDestination)] {
            int32_t r;
            f(t->data(), len(n), kNeedle.data(), 8, &r);
            keepResult(d, r);
          };
        },
        [=](size_t n) {
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, kNeedle));
          return [=, d = buffer(kFirstDestination)] { keepResult(d, indexOf(memmem(t->data(), n, kNeedle.data(), 8), t->data())); };
        },
        keptResults(), kStringSizes);
  }
  if (auto f = wyqFunction<decltype(&wyqsFind_Z_8u)>("wyqsFind_Z_8u")) {
    // The zero-terminated copy is needed because neither this form nor strstr takes a pattern
    // length. Being static, it outlives this function and the closures use it without capturing
    // it.
    static const std::vector<uint8_t> needleZ = [] {
      std::vector<uint8_t> z = kNeedle;
      z.push_back(0);
      return z;
    }();
    registerPair(
        "Find_Z_8u", "strstr",
        [=](size_t n) {
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, kNeedle));
          return [=, d = buffer(kFirstDestination)] {
            int32_t r;
            f(t->data(), needleZ.data(), &r);
            keepResult(d, r);
          };
        },
        [=](size_t n) {
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, kNeedle));
          return [=, d = buffer(kFirstDestination)] {
            keepResult(d, indexOf(strstr(reinterpret_cast<const char*>(t->data()),
                                         reinterpret_cast<const char*>(needleZ.data())),
                                  t->data()));
          };
        },
        keptResults(), kStringSizes);
  }
  if (auto f = wyqFunction<decltype(&wyqsFindC_8u)>("wyqsFindC_8u")) {
    registerPair(
        "FindC_8u", "memchr",
        [=](size_t n) {
          // A single marker in the last byte makes the expected index n - 1, or 63 for the
          // smallest size.
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, {'~'}));
          return [=, d = buffer(kFirstDestination)] {
            int32_t r;
            f(t->data(), len(n), '~', &r);
            keepResult(d, r);
          };
        },
        [=](size_t n) {
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, {'~'}));
          return [=, d = buffer(kFirstDestination)] { keepResult(d, indexOf(memchr(t->data(), '~', n), t->data())); };
        },
        keptResults(), kStringSizes);
  }
  if (auto f = wyqFunction<decltype(&wyqsFindRevC_8u)>("wyqsFindRevC_8u")) {
    // The mirror image of textEndingWith: the marker goes into byte 0, so a search from the back
    // passes over everything else and answers 0. No terminator is added, as both sides take a
    // length.
    auto make = [](size_t n) {
      auto t = std::make_shared<std::vector<uint8_t>>(letters().begin(), letters().begin() + n);
      (*t)[0] = '~';
      return t;
    };
    registerPair(
        "FindRevC_8u", "memrchr",
        [=](size_t n) {
          auto t = make(n);
          return [=, d = buffer(kFirstDestination)] {
            int32_t r;
            f(t->data(), len(n), '~', &r);
            keepResult(d, r);
          };
        },
        [=](size_t n) {
          auto t = make(n);
          return [=, d = buffer(kFirstDestination)] { keepResult(d, indexOf(memrchr(t->data(), '~', n), t->data())); };
        },
        keptResults(), kStringSizes);
  }
  // A set of 12 bytes, none of them letters but the last byte of the text.
  static const std::vector<uint8_t> set = {'!', '"', '#', '$', '%', '&', '(', ')', '*', '+', ',', '~'};
  // strcspn reads its set as a C string, so it needs the terminated copy, while the library form
  // gets the plain set with its count of 12. That count is written out by hand and must follow the
  // set if it changes.
  static const std::vector<uint8_t> setZ = [] {
    std::vector<uint8_t> z = set;
    z.push_back(0);
    return z;
  }();
  if (auto f = wyqFunction<decltype(&wyqsFindCAny_8u)>("wyqsFindCAny_8u")) {
    // Used for two pairs, so strcspn and the table loop are measured against the same library
    // closure.
    auto wyq = [=](size_t n) {
      auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, {'~'}));
      return [=, d = buffer(kFirstDestination)] {
        int32_t r;
        f(t->data(), len(n), set.data(), 12, &r);
        keepResult(d, r);
      };
    };
    // strcspn's length of the run without a member is the member's index, the whole length for none.
    auto index = [](size_t i, size_t n) { return i < n ? static_cast<int32_t>(i) : -1; };
    registerPair(
        "FindCAny_8u", "strcspn", wyq,
        [=](size_t n) {
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, {'~'}));
          return [=, d = buffer(kFirstDestination)] {
            keepResult(d, index(strcspn(reinterpret_cast<const char*>(t->data()),
                                        reinterpret_cast<const char*>(setZ.data())),
                                n));
          };
        },
        keptResults(), kStringSizes);
    // The suffix keeps this pair's name distinct from the strcspn pair above.
    registerPair(
        "FindCAny_8u:table", "loop", wyq,
        [=](size_t n) {
          auto t = std::make_shared<std::vector<uint8_t>>(textEndingWith(n, {'~'}));
          return [=, d = buffer(kFirstDestination)] {
            // The table is built inside the timed body, so its cost counts in every run. At 64
            // bytes, clearing 256 entries touches more memory than the text itself; at 1 MiB it
            // hardly matters.
            uint8_t member[256] = {};
            for (uint8_t b : set) member[b] = 1;
            size_t i = 0;
            while (i < n && !member[(*t)[i]]) ++i;
            keepResult(d, index(i, n));
          };
        },
        keptResults(), kStringSizes);
  }
}

void comparisons() {
  auto pair = [](size_t n) {
    // Both operands share one buffer: the first is at 0 and the second at n. Callers must
    // therefore pass n, not the vector's size, as the length.
    auto t = std::make_shared<std::vector<uint8_t>>(2 * n);
    std::copy(letters().begin(), letters().begin() + n, t->begin());
    std::copy(letters().begin(), letters().begin() + n, t->begin() + n);
    (*t)[2 * n - 1] ^= 1;  // the only difference, in the last byte
    return t;
  };
  using Cmp = StatusCode (*)(const Wyq8u*, const Wyq8u*, int32_t, int32_t*);
  // Both functions are fetched through the one hand-written type Cmp, so a name added here must
  // have exactly that signature.
  for (const char* name : {"wyqsCompare_8u", "wyqsEqual_8u"}) {
    // The check compares the answers as the forms define them: Compare's sign (memcmp promises no more),
    // Equal's 1 for equal bytes.
    const bool equal = name[4] == 'E';
    // There are three cases. For Equal, memcmp's result becomes 1 when it is zero and 0 otherwise,
    // while the library's result is kept as it is. For Compare, both sides are reduced to -1, 0 or
    // 1, so a memcmp result of 7 and a library result of 1 agree.
    auto answer = [equal](int32_t r, bool wyq) {
      return equal && !wyq ? int32_t{r == 0} : equal ? r : (r > 0) - (r < 0);
    };
    if (auto f = wyqFunction<Cmp>(name)) {
      // Adding 4 skips the "wyqs" prefix, giving names such as "Compare_8u".
      registerPair(
          name + 4, "memcmp",
          [=](size_t n) {
            auto t = pair(n);
            return [=, d = buffer(kFirstDestination)] {
              int32_t r;
              f(t->data(), t->data() + n, len(n), &r);
              keepResult(d, answer(r, true));
            };
          },
          [=](size_t n) {
            auto t = pair(n);
            return [=, d = buffer(kFirstDestination)] { keepResult(d, answer(memcmp(t->data(), t->data() + n, n), false)); };
          },
          keptResults(), kStringSizes);
    }
  }
}

// A one-buffer case: wyq(src, dst, n) against loop(src, dst, n), the source `make(n)`.
template <class Wyq, class Loop, class Make>
void bufferCase(const char* name, Wyq wyq, Loop loop, Make make) {
  // `make` runs once for each side and size, so the two sides never share a source buffer. It has
  // to be deterministic for their outputs to be comparable.
  registerPair(
      name, "loop",
      [=](size_t n) {
        auto t = make(n);
        return [=, d = buffer(kFirstDestination)] { wyq(t->data(), d, n); };
      },
      [=](size_t n) {
        auto t = make(n);
        return [=, d = buffer(kFirstDestination)] { loop(t->data(), d, n); };
      },
      keptResults(), kStringSizes);
}

auto mixedCase = [](size_t n) {
  auto t = std::make_shared<std::vector<uint8_t>>(letters().begin(), letters().begin() + n);
  // Every third byte becomes a capital, for instance '0' (48) gives 48 % 26 = 22 and so 'W'. The
  // bytes between keep their digits, punctuation, capitals and small letters, so a case mapping
  // meets both bytes to change and bytes to leave.
  for (size_t i = 0; i < n; i += 3) (*t)[i] = static_cast<uint8_t>('A' + (*t)[i] % 26);
  return t;
};

void caseTrimReplace() {
  if (auto f = wyqFunction<decltype(&wyqsUppercaseLatin_8u)>("wyqsUppercaseLatin_8u")) {
    bufferCase(
        "UppercaseLatin_8u", [=](const uint8_t* s, uint8_t* d, size_t n) { f(s, d, len(n)); },
        [](const uint8_t* s, uint8_t* d, size_t n) {
          // The cast to an unsigned byte lets one comparison check both ends of the range: 'a'
          // gives 0 and passes, while '0' gives 48 - 97, which wraps to 207 and fails. Only the 26
          // Latin letters are changed.
          for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(s[i] - 'a') < 26 ? s[i] - 32 : s[i];
          // This makes the compiler treat the written bytes as observed; without it the loop's
          // stores could be dropped as unused.
          benchmark::ClobberMemory();
        },
        mixedCase);
  }
  if (auto f = wyqFunction<decltype(&wyqsLowercaseLatin_8u_I)>("wyqsLowercaseLatin_8u_I")) {
    // In place, over a buffer that stays mixed: the mapping is idempotent, every run does the same work.
    bufferCase(
        "LowercaseLatin_8u_I", [=](const uint8_t*, uint8_t* d, size_t n) { f(d, len(n)); },
        [](const uint8_t*, uint8_t* d, size_t n) {
          // The same wraparound test with the capitals: 'Z' gives 25 and is mapped, '[' gives 26
          // and is kept. The source pointer is ignored, since both sides work in `d`.
          for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(d[i] - 'A') < 26 ? d[i] + 32 : d[i];
          benchmark::ClobberMemory();
        },
        mixedCase);
  }
  if (auto f = wyqFunction<decltype(&wyqsReplaceC_8u)>("wyqsReplaceC_8u")) {
    bufferCase(
        "ReplaceC_8u", [=](const uint8_t* s, uint8_t* d, size_t n) { f(s, d, len(n), 'a', '_'); },
        [](const uint8_t* s, uint8_t* d, size_t n) {
          // 'a' is one of the random letters, so replacements are scattered through the text, and
          // the choice between the two values is made for each byte.
          for (size_t i = 0; i < n; ++i) d[i] = s[i] == 'a' ? '_' : s[i];
          benchmark::ClobberMemory();
        },
        mixedCase);
  }
  // Sixteen blanks at each end of the text.
  auto padded = [](size_t n) {
    auto t = std::make_shared<std::vector<uint8_t>>(letters().begin(), letters().begin() + n);
    // The two runs need at least 32 bytes to stay apart; 64 leaves 32 letters between them. The
    // first byte is a tab and the last a newline, which the single-character trim below has to
    // step over.
    for (size_t i = 0; i < 16; ++i) {
      (*t)[i] = i % 3 ? ' ' : '\t';
      (*t)[n - 1 - i] = i % 2 ? ' ' : '\n';
    }
    return t;
  };
  static const uint8_t blanks[] = {' ', '\t', '\r', '\n'};
  if (auto f = wyqFunction<decltype(&wyqsTrimCAny_8u)>("wyqsTrimCAny_8u")) {
    bufferCase(
        "TrimCAny_8u",
        [=](const uint8_t* s, uint8_t* d, size_t n) {
          int32_t kept;
          f(s, len(n), blanks, 4, d, &kept);
          benchmark::DoNotOptimize(kept);
        },
        [](const uint8_t* s, uint8_t* d, size_t n) {
          auto blank = [](uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; };
          // `f` is the first byte kept and `l` is one past the last. For 64 bytes they end at 16
          // and 48, so 32 bytes are copied. Testing f against l in both scans ends them on an
          // all-blank text, with an empty result.
          size_t f = 0, l = n;
          while (f < l && blank(s[f])) ++f;
          while (l > f && blank(s[l - 1])) --l;
          std::memcpy(d, s + f, l - f);
          benchmark::DoNotOptimize(l);
        },
        padded);
  }
  if (auto f = wyqFunction<decltype(&wyqsTrimC_8u)>("wyqsTrimC_8u")) {
    bufferCase(
        "TrimC_8u",
        [=](const uint8_t* s, uint8_t* d, size_t n) {
          int32_t kept;
          // The outer tab and newline are cut off first, because a trim of spaces alone would stop
          // at them immediately. Of the remaining 62 bytes it removes two spaces in front and one
          // behind, up to the next tab and newline, and keeps 59. This case is therefore mostly a
          // copy.
          f(s + 1, len(n - 2), ' ', d, &kept);
          benchmark::DoNotOptimize(kept);
        },
        [](const uint8_t* s, uint8_t* d, size_t n) {
          // The same inner range as the library call gets, written as indexes into the whole text:
          // 1 up to but not including n - 1.
          size_t f = 1, l = n - 1;
          while (f < l && s[f] == ' ') ++f;
          while (l > f && s[l - 1] == ' ') --l;
          std::memcpy(d, s + f, l - f);
          benchmark::DoNotOptimize(l);
        },
        padded);
  }
}

// The size is in bytes, so 64 bytes make 64 elements of one byte or 32 of two, and the hashes of
// both widths read the same amount of memory.
template <class T>
std::shared_ptr<std::vector<T>> elements(size_t bytes) {
  auto t = std::make_shared<std::vector<T>>(bytes / sizeof(T));
  // Wider elements mix in the next letter so that their high byte is used as well: two '0' letters
  // give 48 + 48 * 200 = 9648. The largest value, 22311, fits in 16 bits. No element is zero,
  // which matters for the hash loop that stops at a zero.
  for (size_t i = 0; i < t->size(); ++i) (*t)[i] = static_cast<T>(letters()[i] + (sizeof(T) > 1 ? letters()[i + 1] * 200 : 0));
  return t;
}

// T and the suffix must agree, because the suffix completes the name looked up and T fixes the
// pointer type it is called through. The lambdas in the table capture nothing, which is what lets
// them convert to plain function pointers.
template <class T>
void hashCases(const char* suffix) {
  using Fn = StatusCode (*)(const T*, int32_t, Wyq32u*);
  const std::string s(suffix);
  struct Form {
    std::string name;
    uint32_t (*loop)(const T*, size_t);
  } forms[] = {
      {"wyqsHash_" + s, [](const T* p, size_t n) {
         uint32_t h = 0;
         // Unsigned arithmetic wraps modulo 2^32, so bits shifted out are simply lost. The
         // elements 1, 2, 3 give 1, then 2 ^ 2 = 0, then 3.
         for (size_t i = 0; i < n; ++i) h = (h << 1) ^ p[i];
         return h;
       }},
      {"wyqsHashMSCS_" + s, [](const T* p, size_t n) {
         uint32_t h = 5381;
         // Shifting by 5 and adding h multiplies by 33. A single 'a' gives 5381 * 33 = 177573, and
         // the xor with 97 makes it 177604. The loop ends at a zero element or at n, whichever
         // comes first.
         for (size_t i = 0; i < n && p[i]; ++i) h = ((h << 5) + h) ^ p[i];
         return h;
       }},
      {"wyqsHashSJ2_" + s, [](const T* p, size_t n) {
         uint32_t h = 0;
         // Here the element is added, not xored: "ab" gives 97 * 31 + 98 = 3105.
         for (size_t i = 0; i < n; ++i) h = h * 31 + p[i];
         return h;
       }},
  };
  for (const Form& form : forms) {
    auto f = wyqFunction<Fn>(form.name.c_str());
    if (!f) continue;
    // Taking the pointer out lets the closure below capture just that, not a copy of the whole
    // Form with its string.
    auto loop = form.loop;
    registerPair(
        form.name.substr(4), "loop",
        [=](size_t n) {
          auto t = elements<T>(n);
          return [=, d = buffer(kFirstDestination)] {
            Wyq32u h;
            // The length counts elements, so it is the vector's size and not n.
            f(t->data(), len(t->size()), &h);
            keepResult(d, h);
          };
        },
        [=](size_t n) {
          auto t = elements<T>(n);
          return [=, d = buffer(kFirstDestination)] { keepResult(d, loop(t->data(), t->size())); };
        },
        keptResults(), kStringSizes);
  }
}

// ---- UTF ----

// A plain converter by the library's rules (invalid bytes as their own values), as a caller would write it.
size_t loop8to16(const uint8_t* s, size_t n, uint16_t* d, size_t room) {
  // `i` counts bytes read and `o` units written; the result is `o`. Conversion ends when either
  // the input or the room runs out.
  size_t i = 0, o = 0;
  while (i < n && o < room) {
    const uint32_t b = s[i];
    uint32_t v = b;
    size_t k = 1;
    // The bound on i + 1 is tested before the byte is read, so a sequence cut off at the end of
    // the input is never read past. It falls through with k = 1 instead.
    if (b >= 0xC0 && b < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      v = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
      // A value that would have fitted a shorter form is rejected: C1 81 decodes to 0x41, below
      // 0x80, so k goes back to 1. The three- and four-byte branches do the same with 0x800 and
      // 0x10000.
      k = v >= 0x80 ? 2 : 1;
    } else if (b >= 0xE0 && b < 0xF0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      v = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      k = v >= 0x800 ? 3 : 1;
    } else if (b >= 0xF0 && b < 0xF8 && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
               (s[i + 3] & 0xC0) == 0x80) {
      v = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      k = v >= 0x10000 ? 4 : 1;
    }
    // This covers ASCII and every rejected sequence alike: the decoded value is discarded, the
    // byte stands for itself, and only that byte is consumed. The bytes after it are then examined
    // afresh.
    if (k == 1) v = b;
    if (v > 0xFFFF) {
      // A surrogate pair is written whole or not at all, so with one unit of room left the loop
      // stops before this character.
      if (room - o < 2) break;
      v -= 0x10000;
      // U+1F600 leaves 0xF600 after the subtraction; its upper ten bits give D83D and its lower
      // ten DE00.
      d[o++] = static_cast<uint16_t>(0xD800 + (v >> 10));
      d[o++] = static_cast<uint16_t>(0xDC00 + (v & 0x3FF));
    } else {
      d[o++] = static_cast<uint16_t>(v);
    }
    i += k;
  }
  return o;
}

size_t loop16to8(const uint16_t* s, size_t n, uint8_t* d, size_t room) {
  size_t i = 0, o = 0;
  while (i < n && o < room) {
    uint32_t v = s[i];
    size_t used = 1;
    // Only a high surrogate directly followed by a low one is combined. A lone surrogate keeps its
    // own value and is written below as three bytes, so D800 becomes ED A0 80.
    if (v >= 0xD800 && v < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      v = (((v & 0x3FF) << 10) | (s[i + 1] & 0x3FF)) + 0x10000;
      used = 2;
    }
    const size_t k = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
    // The room is checked for the whole character before any byte is written, so the output never
    // ends in a partial sequence. The loop condition keeps o below room, so the subtraction cannot
    // wrap.
    if (room - o < k) break;
    if (k == 1) {
      d[o] = static_cast<uint8_t>(v);
    } else if (k == 2) {
      d[o] = static_cast<uint8_t>(0xC0 | (v >> 6));
      d[o + 1] = static_cast<uint8_t>(0x80 | (v & 0x3F));
    } else if (k == 3) {
      // Four bits go into the lead byte and six into each that follows: 20AC becomes E2 82 AC.
      d[o] = static_cast<uint8_t>(0xE0 | (v >> 12));
      d[o + 1] = static_cast<uint8_t>(0x80 | ((v >> 6) & 0x3F));
      d[o + 2] = static_cast<uint8_t>(0x80 | (v & 0x3F));
    } else {
      d[o] = static_cast<uint8_t>(0xF0 | (v >> 18));
      d[o + 1] = static_cast<uint8_t>(0x80 | ((v >> 12) & 0x3F));
      d[o + 2] = static_cast<uint8_t>(0x80 | ((v >> 6) & 0x3F));
      d[o + 3] = static_cast<uint8_t>(0x80 | (v & 0x3F));
    }
    o += k;
    i += used;
  }
  return o;
}

// UTF-8 text of about `bytes` bytes: "ascii" mostly letters with a two- or three-byte character every
// 40 bytes or so; "cyrillic" two-byte letters between spaces.
std::vector<uint8_t> utf8Text(size_t bytes, bool cyrillic) {
  std::vector<uint8_t> t;
  // The fixed seed makes repeated calls return identical text, which the two sides of a pair
  // depend on.
  uint64_t s = 7;
  // The longest character added is three bytes, so stopping four short of the size can never
  // overshoot it. The last one to three bytes are filled with dots, which gives exactly `bytes`
  // without splitting a character.
  while (t.size() + 4 <= bytes) {
    const uint64_t r = nextRandom(s);
    if (cyrillic) {
      if (r % 8 == 0) {
        t.push_back(' ');
      } else {
        // The values run from U+0430 to U+044F, so all take two bytes: 0x431 becomes D0 B1 and
        // 0x44F becomes D1 8F. Multiples of 8 have already gone to the spaces, so offsets 0, 8, 16
        // and 24 do not occur.
        const uint32_t v = 0x430 + static_cast<uint32_t>(r % 32);
        t.push_back(static_cast<uint8_t>(0xC0 | (v >> 6)));
        t.push_back(static_cast<uint8_t>(0x80 | (v & 0x3F)));
      }
    } else if (r % 40 == 0) {
      t.insert(t.end(), {0xE2, 0x82, 0xAC});  // a euro sign
    } else if (r % 40 == 1) {
      t.insert(t.end(), {0xC3, 0xA9});
    } else {
      t.push_back(static_cast<uint8_t>('a' + r % 26));
    }
  }
  while (t.size() < bytes) t.push_back('.');
  return t;
}

std::vector<uint16_t> utf16Of(const std::vector<uint8_t>& t) {
  // One unit per input byte is always enough, since even a four-byte character yields only two
  // units. The vector is then cut to the number written.
  std::vector<uint16_t> u(t.size());
  u.resize(loop8to16(t.data(), t.size(), u.data(), u.size()));
  return u;
}

// One iconv conversion of the whole input per run (the descriptor opened outside the timing).
template <class T>
auto iconvSide(const char* to, const char* from, std::shared_ptr<std::vector<T>> in, size_t inBytes,
               size_t outBytes) {
  // `to` comes before `from`, as in iconv_open itself. inBytes and outBytes are bytes whatever T
  // is, so callers with 16-bit data must double their counts.
  iconv_t cd = iconv_open(to, from);
  return [=, d = buffer(kFirstDestination)] {
    // iconv moves these pointers and lowers these counts as it works. They are set anew in each
    // run; kept between runs, they would leave the second one with nothing to convert.
    char* ip = reinterpret_cast<char*>(in->data());
    char* op = reinterpret_cast<char*>(d);
    size_t il = inBytes, ol = outBytes;
    // A call without buffers returns the descriptor to its initial state, so no run depends on the
    // one before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &ip, &il, &op, &ol);
    benchmark::DoNotOptimize(ol);
  };
}

void utfCases() {
  auto to16 = wyqFunction<decltype(&wyqsConvertUTF_8u16u)>("wyqsConvertUTF_8u16u");
  auto to8 = wyqFunction<decltype(&wyqsConvertUTF_16u8u)>("wyqsConvertUTF_16u8u");
  for (bool cyr : {false, true}) {
    const std::string kind = cyr ? ":cyrillic" : ":ascii";
    if (to16) {
      auto wyq = [=](size_t n) {
        auto t = std::make_shared<std::vector<uint8_t>>(utf8Text(n, cyr));
        return [=, d = reinterpret_cast<Wyq16u*>(buffer(kFirstDestination))] {
          // The call gets the addresses of both counts, so they are set again for every run. `a`
          // is the input in bytes and `b` the room in units; n units suffice for n bytes of UTF-8.
          Wyq32u a = static_cast<Wyq32u>(n), b = static_cast<Wyq32u>(n);
          to16(t->data(), &a, d, &b, 0);
          benchmark::DoNotOptimize(b);
        };
      };
      registerPair(
          "ConvertUTF_8u16u" + kind, "iconv", wyq,
          [=](size_t n) {
            auto t = std::make_shared<std::vector<uint8_t>>(utf8Text(n, cyr));
            // The room is given in bytes here, and 2 * n of them equal the n units that the other
            // side has.
            return iconvSide("UTF-16LE", "UTF-8", t, n, 2 * n);
          },
          keptResults(), kStringSizes);
      registerPair(
          "ConvertUTF_8u16u" + kind + ":loop", "loop", wyq,
          [=](size_t n) {
            auto t = std::make_shared<std::vector<uint8_t>>(utf8Text(n, cyr));
            return [=, d = reinterpret_cast<uint16_t*>(buffer(kFirstDestination))] {
              benchmark::DoNotOptimize(loop8to16(t->data(), n, d, n));
            };
          },
          keptResults(), kStringSizes);
    }
    if (to8) {
      // Sized by the UTF-16 input in bytes.
      auto make = [=](size_t n) { return std::make_shared<std::vector<uint16_t>>(utf16Of(utf8Text(n, cyr))); };
      auto wyq = [=](size_t n) {
        auto u = make(n);
        return [=, d = buffer(kFirstDestination)] {
          // Three bytes per unit is the worst case: a unit on its own takes at most three, and a
          // surrogate pair takes four for two units. The iconv and loop sides get the same room.
          Wyq32u a = static_cast<Wyq32u>(u->size()), b = static_cast<Wyq32u>(3 * u->size());
          to8(u->data(), &a, d, &b, 0);
          benchmark::DoNotOptimize(b);
        };
      };
      registerPair(
          "ConvertUTF_16u8u" + kind, "iconv", wyq,
          [=](size_t n) {
            auto u = make(n);
            // The UTF-16 length is doubled because iconv counts bytes, while the library call and
            // the plain loop count units.
            return iconvSide("UTF-8", "UTF-16LE", u, 2 * u->size(), 3 * u->size());
          },
          keptResults(), kStringSizes);
      registerPair(
          "ConvertUTF_16u8u" + kind + ":loop", "loop", wyq,
          [=](size_t n) {
            auto u = make(n);
            return [=, d = buffer(kFirstDestination)] {
              benchmark::DoNotOptimize(loop16to8(u->data(), u->size(), d, 3 * u->size()));
            };
          },
          keptResults(), kStringSizes);
    }
  }
}

}  // namespace

// Each group looks up its own functions and registers only those found, so the groups do not
// depend on each other's order. The order here is just the order of registration.
void registerStringCases() {
  searches();
  comparisons();
  caseTrimReplace();
  hashCases<Wyq8u>("8u32u");
  hashCases<Wyq16u>("16u32u");
  utfCases();
}

// Objects in one source file are initialized in the order of their definitions. Standing below
// kStringSizes, kNeedle and mixedCase, this one is constructed when they are ready, so
// registerStringCases can use them even if it is called at once.
const CaseSource kStringCases(registerStringCases);

}  // namespace wyq::bench
