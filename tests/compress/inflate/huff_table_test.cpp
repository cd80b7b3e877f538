// wyqsInflateBuildHuffTable: the format chosen by the longest lengths, the documented two-level layout of
// a second-level distance region, random codes of every longest length decoding every symbol, the checks
// in order (tableKind kept on failure), and agreement of every compression build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "compress/inflate/stream_builder.h"
#include "support/crossbuild.h"
#include "support/inflate_driver.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

std::vector<uint16_t> join(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

StatusCode build(const std::vector<uint16_t>& lit, const std::vector<uint16_t>& dist, InflateState& st) {
  const std::vector<uint16_t> lens = join(lit, dist);
  return wyqsInflateBuildHuffTable(lens.data(), static_cast<Wyq32u>(lit.size()), static_cast<Wyq32u>(dist.size()), &st);
}

TEST(InflateTables, FormatFollowsTheLongestLengths) {
  struct Case {
    int litLongest, distLongest;
    InflateTableKind want;
  };
  const Case cases[] = {{11, 10, TablesSingleLevel}, {9, 5, TablesSingleLevel}, {12, 10, TablesTwoLevel},
                        {11, 11, TablesTwoLevel},    {15, 5, TablesTwoLevel},   {9, 14, TablesTwoLevel}};
  for (const Case& c : cases) {
    InflateState st;
    std::memset(&st, 0, sizeof st);
    st.tableKind = 77;
    ASSERT_EQ(build(lensWithLongest(286, 8, c.litLongest, 200), lensWithLongest(30, 4, c.distLongest, 15), st), StatusOk);
    EXPECT_EQ(st.tableKind, c.want) << c.litLongest << "/" << c.distLongest;
    if (c.want == TablesSingleLevel) {
      EXPECT_EQ(st.maxLitLen, c.litLongest);
      EXPECT_EQ(st.maxDistLen, c.distLongest);
    }
  }
}

// Distance lengths 1 ... 9 and four codes of length 11 (complete): the four long codes share two 10-bit
// prefixes, so region 11 holds two sub-tables of two entries, at 0 and 2, linked from the first-level
// entries of the reversed prefixes 1111111110 and 1111111111.
TEST(InflateTables, FourElevenBitDistanceCodes) {
  std::vector<uint16_t> dist = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 11, 11, 11};
  InflateState st;
  std::memset(&st, 0, sizeof st);
  ASSERT_EQ(build(lensWithLongest(286, 8, 9, 200), dist, st), StatusOk);
  ASSERT_EQ(st.tableKind, TablesTwoLevel);
  const uint8_t* t = st.tables;
  auto value = [&](size_t off, size_t i) { return static_cast<int>(t[off + 2 * i] | t[off + 2 * i + 1] << 8); };
  const size_t distValue = 3072, distValue2 = 5120, distInfo = 5632, distInfo2 = 6656;
  EXPECT_EQ(t[distInfo + 511], 11);
  EXPECT_EQ(value(distValue, 511), 0);
  EXPECT_EQ(t[distInfo + 1023], 11);
  EXPECT_EQ(value(distValue, 1023), 2);
  // Codes 9 to 12: 3, 4, 4 and 5 extra bits, bases 25, 33, 49 and 65.
  const int info[4] = {0x3B, 0x4B, 0x4B, 0x5B}, base[4] = {25, 33, 49, 65};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(t[distInfo2 + k], info[k]) << k;
    EXPECT_EQ(value(distValue2, k), base[k]) << k;
  }
}

// A random complete code over n (more than `longest`) symbols whose longest code is `longest`: leaves split
// from one root (the first pushed down to `longest`, then random ones), given to random symbols; `must`
// (unless negative) always gets one.
std::vector<uint16_t> randomCode(Rng& rng, int n, int longest, int must) {
  const int most = longest < 9 ? 1 << longest : n;
  const int used = longest + 1 + static_cast<int>(rng.below(static_cast<uint64_t>(std::min(n, most) - longest)));
  std::vector<int> depth{0};
  while (static_cast<int>(depth.size()) < used) {
    int at = 0;
    if (depth[0] == longest) {
      do at = static_cast<int>(rng.below(depth.size()));
      while (depth[at] == longest);
    }
    depth.push_back(++depth[at]);
  }
  std::vector<int> symbols(n);
  for (int s = 0; s < n; ++s) symbols[s] = s;
  for (int s = n - 1; s > 0; --s) std::swap(symbols[s], symbols[rng.below(static_cast<uint64_t>(s) + 1)]);
  if (must >= 0) std::swap(*std::find(symbols.begin(), symbols.end(), must), symbols[rng.below(used)]);
  std::vector<uint16_t> lens(n, 0);
  for (int i = 0; i < used; ++i) lens[symbols[i]] = static_cast<uint16_t>(depth[i]);
  return lens;
}

// Blocks under random codes of every longest length (both formats, every sub-table size, codes of every
// length in random symbols) decode to what they were made of: every coded literal, length symbol and
// distance code once with random extra bits, then random ones.
TEST(InflateTables, RandomCodesOfEveryLongestLength) {
  const InflateApi api{wyqsInflate_8u, wyqsInflateBuildHuffTable};
  Rng rng(56);
  for (int litLongest = 1; litLongest <= 15; ++litLongest)
    for (int round = 0; round < 4; ++round) {
      const int distLongest = round ? 1 + static_cast<int>(rng.below(15)) : litLongest;
      const std::vector<uint16_t> lit = randomCode(rng, 257 + static_cast<int>(rng.below(32)), litLongest, 256);
      const std::vector<uint16_t> dist =
          randomCode(rng, distLongest + 1 + static_cast<int>(rng.below(30 - distLongest)), distLongest, -1);
      std::vector<int> literals, lengths, distances;
      for (int s = 0; s < 286 && s < static_cast<int>(lit.size()); ++s)
        if (lit[s] && s != 256) (s < 256 ? literals : lengths).push_back(s);
      for (int d = 0; d < static_cast<int>(dist.size()); ++d)
        if (dist[d]) distances.push_back(d);
      auto match = [&](int s, int d) {
        const uint32_t extra = kLengthExtraBits[s - 257], dExtra = kDistanceExtraBits[d];
        const uint32_t len = kLengthBases[s - 257] + static_cast<uint32_t>(rng.below((1u << extra) - (s == 284)));
        return Sym{len, kDistanceBases[d] + static_cast<uint32_t>(rng.below(1u << dExtra)), 0};
      };
      auto pick = [&](const std::vector<int>& v) { return v[rng.below(v.size())]; };
      std::vector<Sym> syms;
      for (int s : literals) syms.push_back({0, 0, static_cast<uint8_t>(s)});
      for (int s : lengths) syms.push_back(match(s, pick(distances)));
      for (int d : distances)
        if (!lengths.empty()) syms.push_back(match(pick(lengths), d));
      for (int i = 0; i < 500 && !(literals.empty() && lengths.empty()); ++i) {
        const bool literal = lengths.empty() || (!literals.empty() && rng.below(2));
        syms.push_back(literal ? Sym{0, 0, static_cast<uint8_t>(pick(literals))}
                               : match(pick(lengths), pick(distances)));
      }
      StreamBuilder b;
      b.stored(randomVector<uint8_t>(32768, 1000 + litLongest), false);  // history for every distance
      b.block(syms, true, lit, dist);
      const InflateRun r = inflateRaw(api, b.bytes().data(), b.bytes().size());
      ASSERT_TRUE(r.ok()) << litLongest << " " << distLongest << " " << r.error;
      ASSERT_EQ(r.out, b.decoded()) << litLongest << " " << distLongest;
    }
}

TEST(InflateTables, ChecksInOrder) {
  const std::vector<uint16_t> lit = lensWithLongest(286, 8, 9, 200), dist = lensWithLongest(30, 4, 5, 15);
  std::vector<uint16_t> noEnd = lit;
  noEnd[256] = 0;
  noEnd[0] = 0;  // keep the rest complete? no: any set without the end code fails
  std::vector<uint16_t> overLit = lit;
  overLit[5] = 1;
  std::vector<uint16_t> incompleteLit(286, 0);
  incompleteLit[0] = 2;
  incompleteLit[256] = 2;
  std::vector<uint16_t> overDist = dist;
  overDist[0] = 1;
  struct Case {
    const char* name;
    std::vector<uint16_t> lit, dist;
    StatusCode want;
  };
  std::vector<Case> cases = {
      {"valid", lit, dist, StatusOk},
      {"over-subscribed literal/length set", overLit, dist, ErrDeflateBlock},
      {"incomplete literal/length set", incompleteLit, dist, ErrDeflateBlock},
      {"no literal/length code", std::vector<uint16_t>(286, 0), dist, ErrDeflateBlock},
      {"no end-of-block code", noEnd, dist, ErrDeflateBlock},
      {"litCount 256", std::vector<uint16_t>(lit.begin(), lit.begin() + 256), dist, ErrDeflateBlock},
      {"over-subscribed distance set", lit, overDist, ErrDeflateBlock},
      {"one distance code of length 2", lit, {2}, ErrDeflateBlock},
      {"one distance code of length 1", lit, {0, 1}, StatusOk},
      {"all distance lengths zero", lit, std::vector<uint16_t>(30, 0), StatusOk},
      {"no distance lengths", lit, {}, StatusOk},
      {"litCount 289", join(lit, {0, 0, 0}), dist, ErrSize},
      {"distCount 31", lit, join(dist, {0}), ErrSize},
  };
  // Lengths above 15 fail before they are counted, anywhere in either set.
  for (uint16_t big : {uint16_t{16}, uint16_t{255}, uint16_t{65535}}) {
    std::vector<uint16_t> l = lit, d = dist;
    l[100] = big;
    cases.push_back({"literal length above 15", l, dist, ErrDeflateBlock});
    d[3] = big;
    cases.push_back({"distance length above 15", lit, d, ErrDeflateBlock});
  }
  for (const Case& c : cases) {
    InflateState st;
    std::memset(&st, 0, sizeof st);
    st.tableKind = 77;
    EXPECT_EQ(build(c.lit, c.dist, st), c.want) << c.name;
    if (c.want != StatusOk) EXPECT_EQ(st.tableKind, 77) << c.name;
  }
  InflateState st;
  EXPECT_EQ(wyqsInflateBuildHuffTable(nullptr, 286, 30, &st), ErrNullPointer);
  EXPECT_EQ(wyqsInflateBuildHuffTable(lit.data(), 286, 30, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsInflateBuildHuffTable(nullptr, 289, 30, &st), ErrNullPointer);
}

TEST(InflateTables, BuildsAgree) {
  for (int litLongest : {9, 11, 15}) {
    const std::vector<uint16_t> lens =
        join(lensWithLongest(288, 8, litLongest, 200), lensWithLongest(30, 4, litLongest == 11 ? 10 : 13, 15));
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsInflateBuildHuffTable", sizeof(InflateState),
                            [&](decltype(&wyqsInflateBuildHuffTable) f, Wyq8u* out) {
                              return f(lens.data(), 288, 30, reinterpret_cast<InflateState*>(out));
                            }));
  }
}

}  // namespace
