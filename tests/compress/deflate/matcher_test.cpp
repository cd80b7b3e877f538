// The LZ77 matchers and the hash priming on small cases whose records are known: argument checks in
// their order, the bounds of the phases, the lazy choice, the capacity, the counts, rebasing near 2^31,
// tables left from a longer stream, and the dictionary and UpdateHash index ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compress/deflate/deflate_driver.h"
#include "compress/inflate/corpus.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

struct Rec {
  uint32_t len;  // 0: a literal
  uint32_t dist;
  bool operator==(const Rec& o) const { return len == o.len && dist == o.dist; }
};
void PrintTo(const Rec& r, std::ostream* os) { *os << "(" << r.len << "," << r.dist << ")"; }

// One matcher call over a fresh stream, the records read back.
struct MatchRun {
  std::vector<uint8_t> data;
  uint32_t winSize = 32768, hashSize = 32768;
  std::vector<int32_t> head, chain;
  DeflateFreqEntry fl[286] = {}, fd[30] = {};
  std::vector<Wyq8u> lit;
  std::vector<Wyq16u> dist;
  const Wyq8u* src = nullptr;
  Wyq32u n = 0, pos = 0;
  int32_t cap = 0;
  StatusCode st = StatusOk;

  explicit MatchRun(std::vector<uint8_t> d, uint32_t ws = 32768, uint32_t hs = 32768)
      : data(std::move(d)), winSize(ws), hashSize(hs), head(hs, -32768), chain(ws, -32768) {
    data.reserve(data.size() + 1);
  }
  // level >= 0: the level driver; else the row through Fast (lazy false) or Slow.
  MatchRun& go(int level, int32_t capacity, Wyq32u flush, const DeflateLevelRow* row = nullptr, bool lazy = false) {
    lit.assign(capacity > 0 ? capacity : 1, 0xEE);
    dist.assign(capacity > 0 ? capacity : 1, 0xEEEE);
    src = data.data();
    n = static_cast<Wyq32u>(data.size());
    cap = capacity;
    if (row)
      st = (lazy ? wyqsDeflateLZ77Slow_8u : wyqsDeflateLZ77Fast_8u)(&src, &n, &pos, src, winSize, head.data(),
                                                                   chain.data(), hashSize, fl, fd, lit.data(),
                                                                   dist.data(), &cap, row, flush);
    else
      st = wyqsDeflateLZ77_8u(&src, &n, &pos, src, winSize, head.data(), chain.data(), hashSize, fl, fd, lit.data(),
                              dist.data(), &cap, level, flush);
    return *this;
  }
  std::vector<Rec> records() const {
    std::vector<Rec> r;
    for (int32_t i = 0; i < static_cast<int32_t>(lit.size()) - std::max(cap, 0) && dist[i] != 0xEEEE; ++i)
      r.push_back(dist[i] ? Rec{lit[i] + 3u, dist[i]} : Rec{0, 0});
    return r;
  }
  size_t consumed() const { return data.size() - n; }
};

TEST(DeflateMatcher, ArgumentChecksInOrder) {
  std::vector<uint8_t> d(100, 1);
  const Wyq8u* src = d.data();
  const Wyq8u* nullSrc = nullptr;
  Wyq32u n = 100, pos = 0;
  std::vector<int32_t> head(256, -32768), chain(256, -32768);
  DeflateFreqEntry fl[286] = {}, fd[30] = {};
  Wyq8u lit[8];
  Wyq16u dist[8];
  int32_t cap = 8;
  const DeflateLevelRow ok{4, 8, 8, 8}, zero{0, 0, 0, 0}, nice3{1, 4, 3, 4}, neg{-1, 4, 4, 4}, good3{4, 3, 8, 8},
      lazy3{4, 8, 8, 3};
  const auto fast = [&](const Wyq8u** s, Wyq32u ws, Wyq32u hs, const DeflateLevelRow* r, int32_t* c) {
    return wyqsDeflateLZ77Fast_8u(s, &n, &pos, d.data(), ws, head.data(), chain.data(), hs, fl, fd, lit, dist, c, r, 2);
  };
  const auto slow = [&](const Wyq8u** s, Wyq32u ws, Wyq32u hs, const DeflateLevelRow* r, int32_t* c) {
    return wyqsDeflateLZ77Slow_8u(s, &n, &pos, d.data(), ws, head.data(), chain.data(), hs, fl, fd, lit, dist, c, r, 2);
  };
  struct Case {
    const Wyq8u** s;
    Wyq32u ws, hs;
    const DeflateLevelRow* row;
    int32_t* c;
    StatusCode fastWant, slowWant;
  };
  const Case cases[] = {
      {nullptr, 256, 256, &ok, &cap, ErrNullPointer, ErrNullPointer},
      {&src, 256, 256, &ok, nullptr, ErrNullPointer, ErrNullPointer},
      {&nullSrc, 100, 256, &ok, &cap, ErrNullPointer, ErrNullPointer},  // before the size check
      {&src, 100, 256, nullptr, &cap, ErrNullPointer, ErrNullPointer},
      {&src, 128, 256, &neg, &cap, ErrSize, ErrSize},
      {&src, 65536, 256, &ok, &cap, ErrSize, ErrSize},
      {&src, 256, 128, &ok, &cap, ErrSize, ErrSize},
      {&src, 256, 131072, &ok, &cap, ErrSize, ErrSize},
      {&src, 256, 256, &neg, &cap, ErrBadArgument, ErrBadArgument},
      {&src, 256, 256, &zero, &cap, StatusOk, ErrBadArgument},
      {&src, 256, 256, &nice3, &cap, ErrBadArgument, ErrBadArgument},
      {&src, 256, 256, &good3, &cap, ErrBadArgument, ErrBadArgument},
      {&src, 256, 256, &lazy3, &cap, ErrBadArgument, ErrBadArgument},
  };
  for (const Case& c : cases) {
    for (bool lazy : {false, true}) {
      n = 100, pos = 0, cap = 8, src = d.data();
      const StatusCode want = lazy ? c.slowWant : c.fastWant;
      EXPECT_EQ(lazy ? slow(c.s, c.ws, c.hs, c.row, c.c) : fast(c.s, c.ws, c.hs, c.row, c.c), want) << (lazy ? "slow" : "fast") << " ws " << c.ws;
      if (want != StatusOk) EXPECT_TRUE(n == 100 && pos == 0 && cap == 8 && src == d.data()) << "cells changed";
    }
  }
  // The level driver checks the level only; 5..9, 15..19 and 25..29 run the lazy matcher, whose checks
  // its rows pass.
  for (int level : {-1, 30}) {
    n = 100, cap = 8;
    EXPECT_EQ(wyqsDeflateLZ77_8u(&src, &n, &pos, d.data(), 256, head.data(), chain.data(), 256, fl, fd, lit, dist, &cap,
                                 level, 2),
              ErrSize);
    EXPECT_TRUE(n == 100 && cap == 8);
  }
  n = 100;
  EXPECT_EQ(wyqsDeflateLZ77_8u(&src, &n, &pos, d.data(), 100, head.data(), chain.data(), 256, fl, fd, lit, dist, &cap,
                               6, 2),
            ErrSize);
}

TEST(DeflateMatcher, KnownRecords) {
  // Ten equal bytes, level 1: the comparison stops 3 bytes before the end.
  {
    MatchRun r(std::vector<uint8_t>(10, 'x'));
    r.go(1, 20, 2);
    ASSERT_EQ(r.st, StatusOk);
    EXPECT_EQ(r.records(), (std::vector<Rec>{{0, 0}, {6, 1}, {0, 0}, {0, 0}, {0, 0}}));
    for (int p : {7, 8, 9}) EXPECT_EQ(r.chain[p], -32768) << p;
    EXPECT_EQ(r.consumed(), 10u);
    EXPECT_EQ(r.pos, 10u);
  }
  // Eight equal bytes, level 0 (the rolling hash; hashSize up to 32768).
  for (uint32_t hs : {256u, 32768u}) {
    MatchRun r(std::vector<uint8_t>(8, 'y'), 32768, hs);
    r.go(0, 20, 2);
    EXPECT_EQ(r.records(), (std::vector<Rec>{{0, 0}, {5, 1}, {0, 0}, {0, 0}})) << hs;
  }
  // A window of 256: the longest distance is 255.
  {
    std::vector<uint8_t> d = randomVector<uint8_t>(600, 3);
    std::copy(d.begin(), d.begin() + 40, d.begin() + 255);
    std::copy(d.begin() + 300, d.begin() + 340, d.begin() + 555);
    for (int level : {0, 1, 6}) {
      MatchRun r(d, 256, 256);
      r.go(level, 1000, 2);
      for (const Rec& x : r.records()) EXPECT_LE(x.dist, 255u) << level;
    }
  }
}

TEST(DeflateMatcher, PhaseBoundsWithMoreInputToCome) {
  const std::vector<uint8_t> d = randomVector<uint8_t>(600, 9);
  struct Case {
    size_t n;
    int level;
    size_t consumed;
  };
  // Flush 0 keeps 261 bytes back; exactly 261 lets the chained matchers take one position.
  const Case cases[] = {{260, 1, 0}, {261, 1, 1}, {262, 1, 1}, {263, 1, 2}, {261, 6, 1}, {260, 6, 0},
                        {262, 6, 1}, {260, 0, 0}, {261, 0, 1}, {262, 0, 2}, {600, 6, 339}, {600, 1, 339}};
  for (const Case& c : cases) {
    MatchRun r(std::vector<uint8_t>(d.begin(), d.begin() + c.n));
    r.go(c.level, 1000, 0);
    EXPECT_EQ(r.consumed(), c.consumed) << c.n << " bytes, level " << c.level;
    EXPECT_EQ(r.records().size(), c.consumed);
  }
  // No room: nothing consumed.
  for (int level : {0, 1, 6}) {
    MatchRun r(d);
    r.go(level, 0, 2);
    EXPECT_EQ(r.st, StatusOk);
    EXPECT_EQ(r.consumed(), 0u);
    EXPECT_EQ(r.cap, 0);
  }
  // One record of room: the lazy matcher's greedy fallback writes one.
  std::vector<uint8_t> rep(600, 'q');
  for (int level : {1, 6}) {
    MatchRun r(rep);
    r.go(level, 1, 2);
    EXPECT_EQ(r.records().size(), 1u) << level;
    EXPECT_EQ(r.cap, 0);
  }
}

// Filler that never matches letters: bytes 0x80..0xFF.
std::vector<uint8_t> filler(size_t n, uint64_t seed) {
  std::vector<uint8_t> v = randomVector<uint8_t>(n, seed);
  for (uint8_t& b : v) b |= 0x80;
  return v;
}

TEST(DeflateMatcher, LazyChoiceBetweenAdjacentMatches) {
  // At p "abcdef" finds 4 bytes ("abcdX"), at p + 1 five ("bcdefY"): the lazy matcher writes a literal
  // and the longer match; with five at both it keeps the match of p. 300 bytes run the lazy loop, 200
  // its greedy fallback, which takes the first match.
  // "abcd.." lies at 20, "bcdefY" at 100, the probe at p = 146.
  struct Case {
    const char* first;
    size_t total;
    std::vector<Rec> want;  // the records from p on
  };
  const Case cases[] = {
      {"abcdX", 300, {{0, 0}, {5, 147 - 100}}},
      {"abcdeX", 300, {{5, 146 - 20}}},
      {"abcdX", 200, {{4, 146 - 20}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> d = filler(20, 1);
    const std::string first = c.first, second = "bcdefY", probe = "abcdefZ";
    d.insert(d.end(), first.begin(), first.end());
    const std::vector<uint8_t> f2 = filler(100 - d.size(), 2);
    d.insert(d.end(), f2.begin(), f2.end());
    d.insert(d.end(), second.begin(), second.end());
    const std::vector<uint8_t> f3 = filler(40, 3);
    d.insert(d.end(), f3.begin(), f3.end());
    const size_t p = d.size();
    ASSERT_EQ(p, 146u);
    d.insert(d.end(), probe.begin(), probe.end());
    const std::vector<uint8_t> f4 = filler(c.total - d.size(), 4);
    d.insert(d.end(), f4.begin(), f4.end());
    MatchRun r(d);
    r.go(6, 1000, 2);
    ASSERT_EQ(r.consumed(), d.size());
    // Find the record at p.
    size_t at = 0, k = 0;
    const std::vector<Rec> recs = r.records();
    while (k < recs.size() && at < p) at += recs[k].len ? recs[k].len : 1, ++k;
    ASSERT_EQ(at, p) << c.first << " " << c.total;
    ASSERT_LE(k + c.want.size(), recs.size());
    EXPECT_EQ(std::vector<Rec>(recs.begin() + k, recs.begin() + k + c.want.size()), c.want)
        << c.first << " " << c.total;
  }
}

// Counts of the records written, recounted from the records (RFC 1951 codes, computed here).
int lengthSymbol(uint32_t len) {
  static const uint16_t base[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
  int c = 28;
  while (base[c] > len) --c;
  return 257 + c;
}
int distanceSymbol(uint32_t d) {
  static const uint16_t base[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  int c = 29;
  while (base[c] > d) --c;
  return c;
}

TEST(DeflateMatcher, CountsEqualRecordsWritten) {
  const std::vector<uint8_t> d = corpusMix(100000, 21);
  for (int level : {0, 1, 4, 6, 9, 14, 19, 20, 29}) {
    MatchRun r(d);
    r.fl[256].freq = 7;  // not touched; neither are the second halves
    r.fl[3].reserved = 0xBEEF;
    r.go(level, 200000, 2);
    ASSERT_EQ(r.consumed(), d.size());
    uint32_t lit[286] = {}, dist[30] = {};
    size_t covered = 0;
    for (const Rec& x : r.records()) {
      if (x.len) {
        ASSERT_GE(x.len, level % 10 == 0 ? 3u : 4u);
        ++lit[lengthSymbol(x.len)];
        ++dist[distanceSymbol(x.dist)];
      } else {
        ++lit[d[covered]];
      }
      covered += x.len ? x.len : 1;
    }
    EXPECT_EQ(covered, d.size());
    lit[256] = 7;
    for (int i = 0; i < 286; ++i) EXPECT_EQ(r.fl[i].freq, lit[i] & 0xFFFF) << "level " << level << " symbol " << i;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(r.fd[i].freq, dist[i] & 0xFFFF) << "level " << level << " distance " << i;
    EXPECT_EQ(r.fl[3].reserved, 0xBEEF);
  }
}

TEST(DeflateMatcher, RebasingNearTheLimit) {
  const std::vector<uint8_t> d = corpusText(5000, 4);
  for (int level : {0, 1, 6}) {
    MatchRun r(d);
    r.pos = 0x7FFFFFFFu - 6000;
    // Entries of an earlier part of the stream, 40,000 and 50,000 positions back (outside the window: the
    // test has no history bytes). The call's positions 32768 .. 37767 use chain entries 0 .. 4999 only.
    std::fill(r.head.begin(), r.head.end(), static_cast<int32_t>(r.pos - 50000));
    r.chain[10000] = static_cast<int32_t>(r.pos - 40000);
    r.go(level, 10000, 2);
    ASSERT_EQ(r.st, StatusOk);
    EXPECT_EQ(r.pos, 32768u + 5000u) << level;
    for (int32_t h : r.head) ASSERT_TRUE(h == 32768 - 50000 || h >= 32768) << h;
    EXPECT_EQ(r.chain[10000], level == 0 ? static_cast<int32_t>(0x7FFFFFFFu - 6000 - 40000) : 32768 - 40000);
  }
  // A whole stream from near 2^31, in pieces: positions rebase on the way and the stream decodes.
  for (int level : {0, 1, 6, 29}) {
    const std::vector<uint8_t> data = corpusMix(300000, 8);
    std::string trouble;
    LevelOptions o;
    o.level = level;
    o.piece = 20000;
    o.startPos = 0x7FFFFFFF - 100000;
    o.trouble = &trouble;
    const std::vector<uint8_t> s = levelStream(linkedApi(), data, o);
    ASSERT_EQ(trouble, "");
    EXPECT_TRUE(decodesTo(s, data)) << level;
  }
}

TEST(DeflateMatcher, TablesLeftFromALongerStream) {
  // The tables hold positions of a 100,000-byte stream; a new 3,000-byte stream from position 0 at the
  // end of the readable memory must ignore every entry at or past its current position.
  const std::vector<uint8_t> longer = corpusMix(100000, 5);
  const std::vector<uint8_t> text = corpusText(3000, 6);
  for (int level : {0, 1, 6, 19}) {
    MatchRun first(longer);
    first.go(level, 200000, 2);
    ASSERT_EQ(first.consumed(), longer.size());
    GuardedBuffer<uint8_t> g(text.size(), Guard::After);
    std::copy(text.begin(), text.end(), g.data());
    std::vector<Wyq8u> lit(4000);
    std::vector<Wyq16u> dist(4000);
    DeflateFreqEntry fl[286] = {}, fd[30] = {};
    const Wyq8u* src = g.data();
    Wyq32u n = static_cast<Wyq32u>(text.size()), pos = 0;
    int32_t cap = 4000;
    ASSERT_EQ(wyqsDeflateLZ77_8u(&src, &n, &pos, g.data(), 32768, first.head.data(), first.chain.data(), 32768, fl, fd,
                                 lit.data(), dist.data(), &cap, level, 2),
              StatusOk);
    ASSERT_EQ(n, 0u);
    BitSink sink(8000);
    codeBlock(linkedApi(), sink, lit, dist, 4000 - cap, fl, fd, Codes::Fixed, true, nullptr);
    EXPECT_TRUE(decodesTo(sink.finish(), text)) << level;
    // The fastest encoder with the same tables.
    std::vector<int32_t> head = first.head;
    BitSink out(8000);
    out.put(1, 1);
    out.put(1, 2);
    src = g.data();
    n = static_cast<Wyq32u>(text.size());
    pos = 0;
    int32_t bits = static_cast<int32_t>(out.bitCount), idx = 0;
    ASSERT_EQ(wyqsDeflateLZ77Fastest_8u(&src, &n, &pos, g.data(), 32768, head.data(), 32768, &out.bitBuf, &bits,
                                        out.out.data(), 8000, &idx, nullptr, nullptr, 2),
              StatusOk);
    out.idx = idx;
    out.bitCount = static_cast<Wyq32u>(bits);
    out.putCode(fixedEntries(true)[256]);
    EXPECT_TRUE(decodesTo(out.finish(), text)) << level;
  }
}

TEST(DeflatePriming, DictionaryRanges) {
  const std::vector<uint8_t> dict = corpusText(40000, 2);
  for (int mode : {0, 1}) {
    std::vector<int32_t> head(32768, -32768), chain(32768, -32768);
    SentinelBuffer<uint8_t> window(32768);
    ASSERT_EQ(wyqsDeflateDictionarySet_8u(dict.data(), 40000, head.data(), 32768, chain.data(), window.data(), 32768,
                                          mode),
              StatusOk);
    EXPECT_TRUE(window.intact());
    EXPECT_EQ(std::memcmp(window.data(), dict.data() + 40000 - 32768, 32768), 0);
    EXPECT_EQ(*std::max_element(head.begin(), head.end()), 32510) << mode;
    if (mode) {
      // Every position 0 .. 32510 is in one chain: walking from the heads reaches each exactly once.
      std::vector<int> seen(32768, 0);
      for (int32_t h : head)
        for (int32_t c = h; c >= 0; c = chain[c]) ++seen[c];
      for (int i = 0; i < 32768; ++i) ASSERT_EQ(seen[i], i <= 32510 ? 1 : 0) << i;
    }
  }
  // 200 bytes: copied, nothing indexed; 3 bytes in mode 1: nothing at all.
  for (auto [len, mode, copied] : {std::tuple{200u, 1, true}, std::tuple{3u, 1, false}, std::tuple{3u, 0, true},
                                   std::tuple{2u, 0, false}}) {
    std::vector<int32_t> head(256, -32768), chain(256, -32768);
    SentinelBuffer<uint8_t> window(256);
    std::fill(window.data(), window.data() + 256, 0x55);
    ASSERT_EQ(wyqsDeflateDictionarySet_8u(dict.data(), len, head.data(), 256, chain.data(), window.data(), 256, mode),
              StatusOk);
    EXPECT_TRUE(window.intact());
    EXPECT_EQ(std::memcmp(window.data(), dict.data(), len) == 0, copied) << len;
    EXPECT_EQ(window[len], 0x55);
    EXPECT_EQ(*std::max_element(head.begin(), head.end()), -32768) << len;
    EXPECT_EQ(*std::max_element(chain.begin(), chain.end()), -32768) << len;
  }
  // Checks.
  std::vector<int32_t> head(256), chain(256);
  uint8_t w[256];
  EXPECT_EQ(wyqsDeflateDictionarySet_8u(nullptr, 10, head.data(), 256, chain.data(), w, 256, 1), ErrNullPointer);
  EXPECT_EQ(wyqsDeflateDictionarySet_8u(dict.data(), 10, head.data(), 256, chain.data(), nullptr, 256, 1), ErrNullPointer);
  EXPECT_EQ(wyqsDeflateDictionarySet_8u(dict.data(), 10, head.data(), 255, chain.data(), w, 256, 1), ErrSize);
  EXPECT_EQ(wyqsDeflateDictionarySet_8u(dict.data(), 10, head.data(), 256, chain.data(), w, 65536, 1), ErrSize);
}

TEST(DeflatePriming, UpdateHashRanges) {
  const std::vector<uint8_t> d = corpusText(100, 3);
  struct Case {
    uint32_t len;
    int mode;
    int entered;
  };
  const Case cases[] = {{4, 1, 1}, {3, 1, 0}, {3, 0, 1}, {2, 0, 0}, {100, 1, 97}, {100, 0, 98}};
  for (const Case& c : cases) {
    std::vector<int32_t> head(65536, -32768), chain(256, -32768);
    ASSERT_EQ(wyqsDeflateUpdateHash_8u(d.data(), 1000, c.len, head.data(), 65536, chain.data(), 256, c.mode), StatusOk);
    // Mode 1: every entered position is on a chain; mode 0 (no chains): the first and the last are heads.
    std::vector<int> seen(200, 0);
    for (int32_t h : head)
      if (h != -32768) {
        for (int32_t q = h; q >= 1000; q = c.mode ? chain[q & 255] : -1) ++seen[q - 1000];
      }
    int entered = 0, lo = 200, hi = -1;
    for (int i = 0; i < 200; ++i)
      if (seen[i]) ++entered, lo = std::min(lo, i), hi = i;
    if (c.mode) EXPECT_EQ(entered, c.entered) << c.len;
    EXPECT_EQ(hi + 1, c.entered) << c.len << " mode " << c.mode;
    if (c.entered) EXPECT_EQ(lo, 0);
  }
  std::vector<int32_t> head(256), chain(256);
  EXPECT_EQ(wyqsDeflateUpdateHash_8u(d.data(), 0, 10, head.data(), 256, nullptr, 256, 1), ErrNullPointer);
  EXPECT_EQ(wyqsDeflateUpdateHash_8u(d.data(), 0, 10, head.data(), 256, chain.data(), 128, 1), ErrSize);
}

}  // namespace
