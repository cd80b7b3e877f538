// Byte-string search through every string build: substrings, single bytes and byte sets, forwards and
// backwards, against plain searches and the C library (memmem, memchr, memrchr, strstr), with every string
// against a no-access page on either side; the zero-terminated forms; argument checks in order; agreement
// of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "string/guarded.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqstring.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

int32_t plainFind(const Bytes& s, const Bytes& p) {
  if (p.empty() || p.size() > s.size()) return -1;
  for (size_t i = 0; i + p.size() <= s.size(); ++i)
    if (std::equal(p.begin(), p.end(), s.begin() + i)) return static_cast<int32_t>(i);
  return -1;
}
int32_t plainFindRev(const Bytes& s, const Bytes& p) {
  if (p.empty() || p.size() > s.size()) return -1;
  for (size_t i = s.size() - p.size() + 1; i-- > 0;)
    if (std::equal(p.begin(), p.end(), s.begin() + i)) return static_cast<int32_t>(i);
  return -1;
}
int32_t plainFindAny(const Bytes& s, const Bytes& set, bool reverse) {
  int32_t r = -1;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::find(set.begin(), set.end(), s[i]) != set.end()) {
      r = static_cast<int32_t>(i);
      if (!reverse) break;
    }
  return r;
}

// Random bytes over an alphabet of `letters` values starting at `first`.
Bytes randomText(size_t n, uint64_t seed, int letters, int first = 0) {
  Rng rng(seed);
  Bytes v(n);
  for (auto& b : v) b = static_cast<uint8_t>(first + rng.below(letters));
  return v;
}

struct Alphabet {
  int letters, first;
};
const Alphabet kAlphabets[] = {{2, 'a'}, {256, 0}};

int32_t call(StatusCode (*f)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, int32_t*), const Wyq8u* s, size_t n,
             const Wyq8u* p, size_t m) {
  int32_t r = -7;
  EXPECT_EQ(f(s, static_cast<int32_t>(n), p, static_cast<int32_t>(m), &r), StatusOk);
  return r;
}

TEST(Search, SubstringAgainstPlainSearchAndMemmem) {
  GuardedArena srcArena(400), patArena(400);
  const size_t patternLengths[] = {0, 1, 2, 3, 4, 5, 8, 9, 60};
  for (const Alphabet& a : kAlphabets)
    for (size_t n = 0; n <= 400; ++n) {
      const Bytes s = randomText(n, n * 7 + a.letters, a.letters, a.first);
      for (size_t m : patternLengths) {
        // The pattern taken from the first, an unaligned middle and the last position, and one drawn
        // independently (usually absent on the large alphabet).
        std::vector<Bytes> patterns;
        if (m <= n) {
          for (size_t at : {size_t{0}, (n - m) / 2 | 1, n - m})
            if (at + m <= n) patterns.emplace_back(s.begin() + at, s.begin() + at + m);
        }
        patterns.push_back(randomText(m, n * 13 + m, a.letters, a.first));
        for (const Bytes& p : patterns)
          for (Guard side : kGuardSides) {
            const Wyq8u* src = srcArena.place(s, side);
            const Wyq8u* pat = patArena.place(p, side);
            const int32_t want = plainFind(s, p);
            ASSERT_EQ(call(wyqsFind_8u, src, n, pat, m), want) << "n " << n << " m " << m << " " << sideName(side);
            ASSERT_EQ(call(wyqsFindRev_8u, src, n, pat, m), plainFindRev(s, p))
                << "n " << n << " m " << m << " " << sideName(side);
            if (m > 0) {
              const void* hit = memmem(src, n, pat, m);
              ASSERT_EQ(want, hit ? static_cast<const Wyq8u*>(hit) - src : -1);
            }
          }
      }
    }
}

TEST(Search, SubstringEdgeCases) {
  const struct {
    std::string s, p;
    int32_t first, last;
  } cases[] = {
      {"", "", -1, -1},         {"abc", "", -1, -1},       {"ab", "abc", -1, -1},
      {"aaaa", "aa", 0, 2},     {"abcabc", "abc", 0, 3},   {"abcabd", "abd", 3, 3},
      {std::string("a\0b\0b", 5), std::string("b\0", 2), 2, 2},
  };
  for (const auto& c : cases) {
    int32_t r = 99;
    // std::string storage is never null, also for an empty string.
    const auto* s = reinterpret_cast<const Wyq8u*>(c.s.data());
    const auto* p = reinterpret_cast<const Wyq8u*>(c.p.data());
    const auto n = static_cast<int32_t>(c.s.size()), m = static_cast<int32_t>(c.p.size());
    ASSERT_EQ(wyqsFind_8u(s, n, p, m, &r), StatusOk);
    EXPECT_EQ(r, c.first) << c.s << " / " << c.p;
    ASSERT_EQ(wyqsFindRev_8u(s, n, p, m, &r), StatusOk);
    EXPECT_EQ(r, c.last) << c.s << " / " << c.p;
  }
}

// Near-misses defeat the first-and-last-byte filter: every position matches both ends of the pattern.
TEST(Search, SubstringNearMisses) {
  for (size_t n : {15u, 16u, 31u, 32u, 33u, 143u, 144u, 145u, 300u})
    for (size_t m : {3u, 4u, 9u, 17u, 40u}) {
      if (m > n) continue;
      Bytes s(n, 'a'), p(m, 'a');
      p[m / 2] = 'b';
      int32_t r;
      ASSERT_EQ(wyqsFind_8u(s.data(), static_cast<int32_t>(n), p.data(), static_cast<int32_t>(m), &r), StatusOk);
      EXPECT_EQ(r, -1);
      s[n - m + m / 2] = 'b';  // now only at the last position
      ASSERT_EQ(wyqsFind_8u(s.data(), static_cast<int32_t>(n), p.data(), static_cast<int32_t>(m), &r), StatusOk);
      EXPECT_EQ(r, static_cast<int32_t>(n - m)) << n << " " << m;
      ASSERT_EQ(wyqsFindRev_8u(s.data(), static_cast<int32_t>(n), p.data(), static_cast<int32_t>(m), &r), StatusOk);
      EXPECT_EQ(r, static_cast<int32_t>(n - m)) << n << " " << m;
    }
}

TEST(Search, ByteAgainstMemchrAndMemrchr) {
  GuardedArena arena(400);
  for (size_t n = 0; n <= 400; ++n) {
    const Bytes s = randomText(n, n + 5, 40, 0);  // values 0..39: the zero byte included
    for (Guard side : kGuardSides) {
      const Wyq8u* src = arena.place(s, side);
      for (int v : {0, 1, 17, 39, 40, 255}) {
        int32_t first = -7, last = -7;
        ASSERT_EQ(wyqsFindC_8u(src, static_cast<int32_t>(n), static_cast<Wyq8u>(v), &first), StatusOk);
        ASSERT_EQ(wyqsFindRevC_8u(src, static_cast<int32_t>(n), static_cast<Wyq8u>(v), &last), StatusOk);
        const void* f = memchr(src, v, n);
        const void* l = memrchr(src, v, n);
        ASSERT_EQ(first, f ? static_cast<const Wyq8u*>(f) - src : -1) << "n " << n << " v " << v;
        ASSERT_EQ(last, l ? static_cast<const Wyq8u*>(l) - src : -1) << "n " << n << " v " << v;
      }
    }
  }
}

// A single hit at every position of strings of every length up to four registers and more.
TEST(Search, ByteSingleHitEveryPosition) {
  GuardedArena arena(300);
  for (size_t n = 1; n <= 300; ++n)
    for (size_t at = 0; at < n; ++at) {
      Bytes s(n, 'x');
      s[at] = 'y';
      for (Guard side : kGuardSides) {
        const Wyq8u* src = arena.place(s, side);
        int32_t r;
        ASSERT_EQ(wyqsFindC_8u(src, static_cast<int32_t>(n), 'y', &r), StatusOk);
        ASSERT_EQ(r, static_cast<int32_t>(at)) << n;
        ASSERT_EQ(wyqsFindRevC_8u(src, static_cast<int32_t>(n), 'y', &r), StatusOk);
        ASSERT_EQ(r, static_cast<int32_t>(at)) << n;
        const Wyq8u set[] = {'q', 'y', 'y'};
        ASSERT_EQ(wyqsFindCAny_8u(src, static_cast<int32_t>(n), set, 3, &r), StatusOk);
        ASSERT_EQ(r, static_cast<int32_t>(at)) << n;
        ASSERT_EQ(wyqsFindRevCAny_8u(src, static_cast<int32_t>(n), set, 3, &r), StatusOk);
        ASSERT_EQ(r, static_cast<int32_t>(at)) << n;
      }
    }
}

TEST(Search, ByteSetAgainstPlainLoop) {
  GuardedArena srcArena(400), setArena(300);
  const size_t setLengths[] = {0, 1, 2, 3, 8, 9, 10, 16, 17, 64, 256, 300};
  for (size_t n = 0; n <= 400; n += (n < 140 ? 1 : 7))
    for (size_t k : setLengths) {
      const Bytes s = randomText(n, n * 3 + k, 256);
      const Bytes set = randomText(k, k * 11 + n, k > 64 ? 256 : 96, 0);  // repeats in the longer sets
      for (Guard side : kGuardSides) {
        const Wyq8u* src = srcArena.place(s, side);
        const Wyq8u* st = setArena.place(set, side);
        ASSERT_EQ(call(wyqsFindCAny_8u, src, n, st, k), plainFindAny(s, set, false)) << "n " << n << " k " << k;
        ASSERT_EQ(call(wyqsFindRevCAny_8u, src, n, st, k), plainFindAny(s, set, true)) << "n " << n << " k " << k;
      }
    }
}

// Set lengths 9 and 10 on sources of 15, 16, 17 and 31 bytes: a hit only in the bytes after the last
// whole 16-byte block, one in the first block, a set with repeated bytes; the reverse search with a hit
// only in the bytes before the last whole blocks.
TEST(Search, ByteSetAroundBlockBoundaries) {
  GuardedArena srcArena(64), setArena(16);
  for (size_t k : {9u, 10u})
    for (size_t n : {15u, 16u, 17u, 31u}) {
      Bytes set;
      for (size_t i = 0; i < k; ++i) set.push_back(static_cast<uint8_t>(i < 3 ? 'A' : 'A' + i));  // A repeated
      const uint8_t member = set.back(), other = 'z';
      struct Case {
        size_t at;
        const char* what;
      } cases[] = {{n - 1, "last byte"}, {n / 16 * 16, "first byte after the blocks"}, {3, "first block"}, {0, "start"}};
      for (const Case& c : cases) {
        if (c.at >= n) continue;
        Bytes s(n, other);
        s[c.at] = member;
        for (Guard side : kGuardSides) {
          const Wyq8u* src = srcArena.place(s, side);
          const Wyq8u* st = setArena.place(set, side);
          EXPECT_EQ(call(wyqsFindCAny_8u, src, n, st, k), static_cast<int32_t>(c.at)) << c.what << " n " << n << " k " << k;
          EXPECT_EQ(call(wyqsFindRevCAny_8u, src, n, st, k), static_cast<int32_t>(c.at)) << c.what << " n " << n;
        }
      }
      // Reverse: hits in the leading (n mod 16) bytes only, the first search finds the lowest of two.
      if (n % 16) {
        Bytes s(n, other);
        s[0] = 'A';
        s[n % 16 - 1] = member;
        EXPECT_EQ(call(wyqsFindRevCAny_8u, s.data(), n, set.data(), k), static_cast<int32_t>(n % 16 - 1)) << n;
        EXPECT_EQ(call(wyqsFindCAny_8u, s.data(), n, set.data(), k), 0) << n;
      }
    }
}

TEST(Search, ZeroTerminatedForms) {
  GuardedArena srcArena(402), patArena(64);
  for (size_t n = 0; n <= 400; n += (n < 70 ? 1 : 13)) {
    Bytes s = randomText(n, n + 1, 3, 'a');
    s.push_back(0);
    for (size_t m : {0u, 1u, 2u, 4u, 9u}) {
      Bytes p = randomText(m, n + m, 3, 'a');
      p.push_back(0);
      for (Guard side : kGuardSides) {
        const Wyq8u* src = srcArena.place(s, side);
        const Wyq8u* pat = patArena.place(p, side);
        int32_t r = -7;
        ASSERT_EQ(wyqsFind_Z_8u(src, pat, &r), StatusOk);
        const char* hit = std::strstr(reinterpret_cast<const char*>(src), reinterpret_cast<const char*>(pat));
        ASSERT_EQ(r, m == 0 || !hit ? -1 : hit - reinterpret_cast<const char*>(src)) << n << " " << m;
      }
    }
    for (Guard side : kGuardSides) {
      const Wyq8u* src = srcArena.place(s, side);
      int32_t r = -7;
      ASSERT_EQ(wyqsFindC_Z_8u(src, 0, &r), StatusOk);
      EXPECT_EQ(r, static_cast<int32_t>(n));
      ASSERT_EQ(wyqsFindC_Z_8u(src, 'b', &r), StatusOk);
      const void* f = memchr(src, 'b', n);
      EXPECT_EQ(r, f ? static_cast<const Wyq8u*>(f) - src : -1);
    }
  }
  // The counted search sees the zero byte, the terminated one stops at it.
  const Wyq8u text[] = {'a', 'b', 0, 'c', 0};
  int32_t r;
  ASSERT_EQ(wyqsFindC_Z_8u(text, 'c', &r), StatusOk);
  EXPECT_EQ(r, -1);
  ASSERT_EQ(wyqsFindC_8u(text, 4, 0, &r), StatusOk);
  EXPECT_EQ(r, 2);
  const Wyq8u empty[] = {0};
  ASSERT_EQ(wyqsFindC_Z_8u(empty, 'a', &r), StatusOk);
  EXPECT_EQ(r, -1);
}

// The terminated search at every start alignment, for patterns either side of the register widths: the
// pattern planted in the text, or cut by the terminator with its remainder (and the whole pattern) in the
// bytes after it, which must not be found; on a two-letter alphabet, so partial matches abound.
TEST(Search, ZeroTerminatedAtEveryAlignment) {
  GuardedArena srcArena(402);
  Bytes buf(64 + 64 + 300 + 1 + 2 * 70 + 64), patBuf(64 + 64 + 71);
  uint8_t* const base = buf.data() + (64 - reinterpret_cast<uintptr_t>(buf.data()) % 64);
  uint8_t* const patBase = patBuf.data() + (64 - reinterpret_cast<uintptr_t>(patBuf.data()) % 64);
  for (size_t m : {1u, 2u, 3u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 40u, 70u}) {
    Bytes p = randomText(m, m, 2, 'a');
    p.push_back(0);
    for (size_t n = 0; n <= 300; n += (n < 140 ? 1 : 7))
      for (int form = 0; form < 2; ++form) {
        Bytes s = randomText(n, n * 31 + m, 2, 'a');
        size_t cut = 0;  // pattern bytes that end the text (form 1)
        if (form == 0 && n >= m) {
          std::copy(p.begin(), p.begin() + m, s.begin() + (n * 13) % (n - m + 1));
        } else if (form == 1) {
          cut = std::min(n, m - 1);
          std::copy(p.begin(), p.begin() + cut, s.end() - cut);
        }
        Bytes after(p.begin() + cut, p.end() - 1);
        after.insert(after.end(), p.begin(), p.end());
        for (size_t off = 0; off < 64; ++off) {
          uint8_t* src = base + off;
          uint8_t* pat = patBase + (off * 7) % 64;  // the pattern at every alignment too
          std::copy(p.begin(), p.end(), pat);
          std::copy(s.begin(), s.end(), src);
          src[n] = 0;
          std::copy(after.begin(), after.end(), src + n + 1);
          const char* hit = std::strstr(reinterpret_cast<const char*>(src), reinterpret_cast<const char*>(pat));
          int32_t r = -7;
          ASSERT_EQ(wyqsFind_Z_8u(src, pat, &r), StatusOk);
          ASSERT_EQ(r, hit ? hit - reinterpret_cast<const char*>(src) : -1)
              << "m " << m << " n " << n << " off " << off;
        }
        s.push_back(0);
        for (Guard side : kGuardSides) {
          const Wyq8u* src = srcArena.place(s, side);
          int32_t r = -7;
          ASSERT_EQ(wyqsFind_Z_8u(src, p.data(), &r), StatusOk);
          const char* hit = std::strstr(reinterpret_cast<const char*>(src), reinterpret_cast<const char*>(p.data()));
          ASSERT_EQ(r, hit ? hit - reinterpret_cast<const char*>(src) : -1) << "m " << m << " n " << n;
        }
      }
  }
}

// Long texts in which the pattern's first byte is rare: single first bytes scattered at gaps of up to a
// few register blocks (each one leads into blocks tested by first and last byte, after which the cheaper
// first-byte test takes over again), the pattern planted after them or only past the terminator, the
// terminator itself at every offset of a block of four registers.
TEST(Search, ZeroTerminatedRareFirstByte) {
  GuardedArena srcArena(6000);
  uint64_t rng = 7;
  const auto next = [&](uint64_t n) {
    rng = rng * 6364136223846793005ull + 1442695040888963407ull;
    return (rng >> 33) % n;
  };
  for (size_t m : {1u, 2u, 3u, 9u, 16u, 33u}) {
    Bytes p = randomText(m, m + 5, 3, 'a');
    p[0] = 'z';
    p.push_back(0);
    for (int trial = 0; trial < 300; ++trial) {
      const size_t n = 2000 + next(3000);
      Bytes s = randomText(n, trial * 131 + m, 3, 'a');
      for (size_t at = next(600); at < n; at += 1 + next(trial % 3 == 0 ? 40 : 1500)) s[at] = 'z';
      const int plant = trial % 4;  // 0: none, 1: in the text, 2: cut by the terminator, 3: after it
      if (plant == 1 && n >= m) std::copy(p.begin(), p.end() - 1, s.begin() + n - m - next(n - m + 1) / 8);
      if (plant == 2) std::copy(p.begin(), p.begin() + (m + 1) / 2, s.end() - (m + 1) / 2);
      s.push_back(0);
      if (plant >= 2) s.insert(s.end(), p.begin(), p.end());
      const Wyq8u* src = srcArena.place(s, trial % 2 ? Guard::Before : Guard::After);
      int32_t r = -7;
      ASSERT_EQ(wyqsFind_Z_8u(src, p.data(), &r), StatusOk);
      const char* hit = std::strstr(reinterpret_cast<const char*>(src), reinterpret_cast<const char*>(p.data()));
      ASSERT_EQ(r, hit ? hit - reinterpret_cast<const char*>(src) : -1) << "m " << m << " trial " << trial;
    }
  }
}

TEST(Search, ArgumentChecksInOrder) {
  const Wyq8u s[4] = {1, 2, 3, 4};
  int32_t r = 55;
  // A null pointer wins over a negative length; nothing is written on failure.
  EXPECT_EQ(wyqsFind_8u(nullptr, -1, s, 1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFind_8u(s, 4, nullptr, -1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFind_8u(s, -1, s, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFind_8u(s, -1, s, 1, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFind_8u(s, 4, s, -1, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFindRev_8u(nullptr, -1, s, 1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFindRev_8u(s, 4, s, -2, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFindC_8u(nullptr, -1, 1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFindC_8u(s, -1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFindC_8u(s, -1, 1, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFindRevC_8u(s, -1, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFindRevC_8u(s, -1, 1, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFindCAny_8u(s, -1, nullptr, 0, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFindCAny_8u(s, 4, s, -1, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFindRevCAny_8u(s, -1, nullptr, 0, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFindRevCAny_8u(s, -1, s, 1, &r), ErrNegativeLength);
  EXPECT_EQ(wyqsFind_Z_8u(nullptr, s, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFind_Z_8u(s, s, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFindC_Z_8u(nullptr, 1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsFindC_Z_8u(s, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(r, 55);
  // Empty inputs still write the cell.
  EXPECT_EQ(wyqsFindCAny_8u(s, 0, s, 4, &r), StatusOk);
  EXPECT_EQ(r, -1);
  r = 55;
  EXPECT_EQ(wyqsFindCAny_8u(s, 4, s, 0, &r), StatusOk);
  EXPECT_EQ(r, -1);
}

TEST(Search, BuildsAgree) {
  const Bytes s = randomText(1001, 3, 4, 'a');  // one more byte: the set searches start at s + 1
  const Bytes p(s.begin() + 700, s.begin() + 706);
  const Bytes set = bytesOf("cd");
  for (int32_t n : {0, 15, 143, 144, 1000}) {
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsFind_8u", 1, [&](decltype(&wyqsFind_8u) f, int32_t* out) {
      return f(s.data(), n, p.data(), 6, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsFindRev_8u", 1, [&](decltype(&wyqsFindRev_8u) f, int32_t* out) {
      return f(s.data(), n, p.data(), 6, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsFindRevC_8u", 1, [&](decltype(&wyqsFindRevC_8u) f, int32_t* out) {
      return f(s.data(), n, 'b', out);
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsFindCAny_8u", 1, [&](decltype(&wyqsFindCAny_8u) f, int32_t* out) {
      return f(s.data() + 1, n, set.data(), 2, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsFindRevCAny_8u", 1, [&](decltype(&wyqsFindRevCAny_8u) f, int32_t* out) {
      return f(s.data() + 1, n, set.data(), 2, out);
    }));
  }
}

}  // namespace
