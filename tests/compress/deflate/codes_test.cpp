// The Huffman emitter against an independent bit writer, the code-length construction (completeness, the
// limits, optimality where the limit does not bind, failure), and the full header read back by a parser
// written here from RFC 1951.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "compress/deflate/deflate_driver.h"
#include "compress/inflate/stream_builder.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

// The two arrays run in parallel, one entry of each per record. A distance of 0 marks a literal
// whose byte is in lit; with any other distance, lit holds the match length minus 3, so 0 to 255
// stand for lengths 3 to 258.
struct Records {
  std::vector<Wyq8u> lit;
  std::vector<Wyq16u> dist;
};

// About a third of the records are literals of any byte value. Three matches in four keep their
// length to 3 to 42, and distances are spread over near, middle and full range, so that short and
// long codes with few and many extra bits all occur.
Records randomRecords(size_t count, uint64_t seed) {
  Rng rng(seed);
  Records r;
  r.lit.reserve(count + 1);  // an address for zero records too
  r.dist.reserve(count + 1);
  for (size_t i = 0; i < count; ++i) {
    if (rng.below(3) == 0) {
      r.lit.push_back(static_cast<Wyq8u>(rng.next()));
      r.dist.push_back(0);
    } else {
      r.lit.push_back(static_cast<Wyq8u>(rng.below(4) ? rng.below(40) : rng.below(256)));
      const uint64_t k = rng.below(4);
      // The 1 added keeps a match off distance 0, which would turn it into a literal, and lets the
      // largest draw reach 32768, the longest distance deflate allows.
      r.dist.push_back(static_cast<Wyq16u>(1 + (k == 0 ? rng.below(8) : k == 1 ? rng.below(256) : rng.below(32768))));
    }
  }
  return r;
}

// The bits the records make, written by the test's own block writer after `pending` bits.
std::vector<uint8_t> expectedBits(const Records& r, const std::vector<uint16_t>& ll, const std::vector<uint16_t>& dl,
                                  uint32_t pending, uint32_t pendingBits, size_t& bits) {
  // The pending bits go in first, as the emitter must place its codes right after them; every
  // later code is then shifted by the same amount in both outputs.
  BlockWriter w(ll, dl);
  w.bits().bits(pending, static_cast<int>(pendingBits));
  for (size_t i = 0; i < r.lit.size(); ++i) {
    if (r.dist[i] == 0) w.literal(r.lit[i]);
    else w.match(r.lit[i] + 3u, r.dist[i]);
  }
  // The count includes the pending bits, so bits / 8 is the number of whole bytes the emitter must
  // store and bits % 8 what must remain in its cell.
  bits = w.bits().bitCount();
  return w.bytes();
}

struct CodeSets {
  const char* name;
  std::vector<uint16_t> lit, dist;
};
// Built once, on the first call, and shared from then on; the tests hold references into it.
const std::vector<CodeSets>& codeSets() {
  static const std::vector<CodeSets> s = {
      {"fixed", fixedLitLens(), fixedDistLens()},
      {"up to 15 bits", lensWithLongest(286, 8, 15, 200), lensWithLongest(30, 4, 15, 15)},
      {"up to 11 bits", lensWithLongest(286, 8, 11, 260), lensWithLongest(30, 4, 9, 25)},
  };
  return s;
}

TEST(DeflateHuff, MatchesAnIndependentWriter) {
  for (const CodeSets& cs : codeSets())
    for (size_t count : {0, 1, 2, 7, 100, 2047, 2048, 2049, 5000})
      for (uint32_t pendingBits : {0u, 5u, 8u, 13u, 16u}) {
        // The seed depends on the count and the pending bits, so each combination gets its own
        // records and a failure can be repeated.
        const Records r = randomRecords(count, count * 31 + pendingBits);
        // Keeps just the low pendingBits bits: with 13 the mask is 0x1FFF and the value 0x05C3,
        // with 0 nothing is left.
        const uint32_t pending = 0xA5C3u & ((1u << pendingBits) - 1);
        size_t bits = 0;
        const std::vector<uint8_t> want = expectedBits(r, cs.lit, cs.dist, pending, pendingBits, bits);
        const std::vector<DeflateHuffEntry> lt = entriesOf(cs.lit), dt = entriesOf(cs.dist);
        // A record takes at most 15 + 5 bits for the length and 15 + 13 for the distance, 48 bits
        // or 6 bytes. The 2 covers up to 16 pending bits, the 3 the starting index.
        SentinelBuffer<uint8_t> dst(6 * count + 2 + 3);
        // With 5 pending bits the cell is 0xE003: the value 3 plus set bits higher up that must
        // not reach the stream. At 16 the cell is full and there is nothing above to fill.
        Wyq16u bitBuf = static_cast<Wyq16u>(pending | (pendingBits < 16 ? 0xFF00u << pendingBits : 0));  // bits above are ignored
        Wyq32u bitCount = pendingBits;
        // A start other than 0 shows that the call appends at the given index and advances it,
        // rather than writing from the front of dst.
        int32_t idx = 3;
        ASSERT_EQ(wyqsDeflateHuff_8u(r.lit.data(), r.dist.data(), static_cast<Wyq32u>(count), &bitBuf, &bitCount,
                                     lt.data(), dt.data(), dst.data(), &idx),
                  StatusOk);
        const std::string what = std::string(cs.name) + " " + std::to_string(count) + " records, " +
                                 std::to_string(pendingBits) + " pending";
        EXPECT_TRUE(dst.intact()) << what;
        ASSERT_EQ(static_cast<size_t>(idx - 3), bits / 8) << what;
        ASSERT_EQ(bitCount, bits % 8) << what;
        if (bits >= 8) EXPECT_EQ(std::memcmp(dst.data() + 3, want.data(), bits / 8), 0) << what;
        // The whole 16-bit cell is compared with one byte of the reference, so nothing may be left
        // in the cell's upper half.
        if (bits % 8) EXPECT_EQ(bitBuf, want[bits / 8]) << what;
      }
}

TEST(DeflateHuff, DocumentedRecordsAndSplitCalls) {
  const std::vector<DeflateHuffEntry> lt = entriesOf(fixedLitLens()), dt = entriesOf(fixedDistLens());
  struct Case {
    Wyq8u v;
    Wyq16u d;
    uint32_t bits;  // stream bits of the record under the fixed code
  };
  // Length 258: symbol 285 (8 bits), no extra; distance 257: code 16 with 7 zero extra bits; 32768: code
  // 29 with 8191 in 13 bits.
  const Case cases[] = {{255, 1, 8 + 5}, {0, 257, 7 + 5 + 7}, {0, 32768, 7 + 5 + 13}, {'A', 0, 8}};
  for (const Case& c : cases) {
    // One record per call, so that each bit count can be checked by hand: value 0 with a distance
    // is a length of 3, which has a 7-bit code.
    Records r{{c.v}, {c.d}};
    size_t bits = 0;
    const std::vector<uint8_t> want = expectedBits(r, fixedLitLens(), fixedDistLens(), 0, 0, bits);
    // Checks the reference writer against the hand count first, so that a later mismatch points to
    // the emitter.
    EXPECT_EQ(bits, c.bits);
    uint8_t dst[16] = {};
    Wyq16u bb = 0;
    Wyq32u bc = 0;
    int32_t idx = 0;
    ASSERT_EQ(wyqsDeflateHuff_8u(&c.v, &c.d, 1, &bb, &bc, lt.data(), dt.data(), dst, &idx), StatusOk);
    // Whole bytes and cell together must give the count: 19 bits come back as idx 2 and 3 bits
    // held.
    EXPECT_EQ(idx * 8 + bc, c.bits);
    EXPECT_EQ(std::memcmp(dst, want.data(), idx), 0) << c.d;
  }
  // Zero records flush whole bytes held in the cell.
  for (uint32_t held = 0; held <= 16; ++held) {
    // The filler byte shows where writing stopped: after held / 8 bytes the next one must still be
    // 0xEE.
    uint8_t dst[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // The cell is emptied from its low end, so 0xD5 comes out first and 0xB6 second.
    Wyq16u bb = 0xB6D5;
    Wyq32u bc = held;
    int32_t idx = 0;
    Wyq8u v = 0;
    Wyq16u d = 0;
    ASSERT_EQ(wyqsDeflateHuff_8u(&v, &d, 0, &bb, &bc, lt.data(), dt.data(), dst, &idx), StatusOk);
    EXPECT_EQ(idx, static_cast<int32_t>(held / 8));
    EXPECT_EQ(bc, held % 8);
    if (held >= 8) EXPECT_EQ(dst[0], 0xD5);
    if (held == 16) EXPECT_EQ(dst[1], 0xB6);
    EXPECT_EQ(dst[held / 8], 0xEE);
  }
  // 2048 records in one call (the combined path) and as 2047 + 1 (the plain path) give the same bytes.
  const Records r = randomRecords(2048, 77);
  std::vector<uint8_t> one(6 * 2048 + 2), two(6 * 2048 + 2);
  Wyq16u b1 = 0, b2 = 0;
  Wyq32u c1 = 0, c2 = 0;
  int32_t i1 = 0, i2 = 0;
  wyqsDeflateHuff_8u(r.lit.data(), r.dist.data(), 2048, &b1, &c1, lt.data(), dt.data(), one.data(), &i1);
  wyqsDeflateHuff_8u(r.lit.data(), r.dist.data(), 2047, &b2, &c2, lt.data(), dt.data(), two.data(), &i2);
  // The second call takes over cell, bit count and index as the first left them; these three are
  // all the state that joins the calls.
  wyqsDeflateHuff_8u(r.lit.data() + 2047, r.dist.data() + 2047, 1, &b2, &c2, lt.data(), dt.data(), two.data(), &i2);
  EXPECT_EQ(i1, i2);
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(b1, b2);
  EXPECT_EQ(one, two);
}

TEST(DeflateHuff, Checks) {
  const std::vector<DeflateHuffEntry> lt = entriesOf(fixedLitLens()), dt = entriesOf(fixedDistLens());
  Wyq8u v[3] = {0, 5, 7};
  // 40000 lies beyond 32768. It sits in the second record, behind a valid literal, so an emitter
  // that checked while writing would already have changed something.
  Wyq16u d[3] = {0, 40000, 1};
  uint8_t dst[32] = {};
  Wyq16u bb = 3;
  Wyq32u bc = 2;
  int32_t idx = 0;
  // A distance without a code: refused before anything is written.
  EXPECT_EQ(wyqsDeflateHuff_8u(v, d, 3, &bb, &bc, lt.data(), dt.data(), dst, &idx), ErrBadArgument);
  // All the in-out values and the first output byte must be as they were before the call.
  EXPECT_TRUE(idx == 0 && bc == 2 && bb == 3 && dst[0] == 0);
  // The cell has 16 bits, so 17 pending cannot be real. From here on only the valid first record
  // is passed, leaving one wrong argument per call.
  bc = 17;
  EXPECT_EQ(wyqsDeflateHuff_8u(v, d, 1, &bb, &bc, lt.data(), dt.data(), dst, &idx), ErrSize);
  bc = 2;
  EXPECT_EQ(wyqsDeflateHuff_8u(v, d, 1, &bb, &bc, nullptr, dt.data(), dst, &idx), ErrNullPointer);
  EXPECT_EQ(wyqsDeflateHuff_8u(v, d, 1, &bb, &bc, lt.data(), dt.data(), dst, nullptr), ErrNullPointer);
}

// ---- code lengths ---------------------------------------------------------------------------------------

std::vector<int> lengthsOf(const std::vector<DeflateHuffEntry>& t) {
  std::vector<int> l;
  for (const DeflateHuffEntry& e : t) l.push_back(e.len);
  return l;
}
// Sums 2^-length over the symbols that have a code; 1 means that no bit pattern is left unused.
// Lengths 1, 2, 2 give 0.5 + 0.25 + 0.25 = 1.
double kraft(const std::vector<int>& l) {
  double k = 0;
  for (int x : l) k += x ? std::ldexp(1.0, -x) : 0;
  return k;
}
// The optimal total cost of a prefix code (no limit), by merging in a priority queue.
uint64_t huffmanCost(const std::vector<int64_t>& w) {
  std::priority_queue<int64_t, std::vector<int64_t>, std::greater<>> q(w.begin(), w.end());
  uint64_t cost = 0;
  while (q.size() > 1) {
    const int64_t a = q.top();
    q.pop();
    const int64_t b = q.top();
    q.pop();
    // Each merge puts one more bit on every symbol below it, so the sum of the merged weights is
    // the total coded size. Weights 1, 1, 2 merge to 2 and then 4: cost 6, the same as 1*2 + 1*2 +
    // 2*1.
    cost += static_cast<uint64_t>(a + b);
    q.push(a + b);
  }
  return cost;
}

// Runs the generator on construction and keeps its status beside the tables, since a failing call
// fills them too. The counts passed in must have 286 and 30 entries.
struct Tables {
  std::vector<DeflateHuffEntry> lit = std::vector<DeflateHuffEntry>(286), dist = std::vector<DeflateHuffEntry>(30);
  StatusCode st;
  Tables(const std::vector<int32_t>& ls, const std::vector<int32_t>& ds) {
    st = wyqsDeflateLZ77FastestGenHuffTable_8u(ls.data(), ds.data(), lit.data(), dist.data());
  }
};

// Codes canonical (RFC 1951) and bit-reversed, every length 1 to the limit, the code complete.
void expectCanonical(const std::vector<DeflateHuffEntry>& t, int limit, const std::string& what) {
  std::vector<uint16_t> lens;
  for (const DeflateHuffEntry& e : t) lens.push_back(e.len);
  EXPECT_EQ(entriesOf(lens).size(), t.size());
  // The codes are rebuilt from the table's own lengths, so this comparison tests the assignment of
  // codes alone; the limit and Kraft checks judge the lengths.
  const std::vector<DeflateHuffEntry> want = entriesOf(lens);
  for (size_t s = 0; s < t.size(); ++s) {
    // A fatal check here leaves just this helper; the calling test goes on.
    ASSERT_GE(t[s].len, 1) << what << " symbol " << s;
    ASSERT_LE(t[s].len, limit) << what << " symbol " << s;
    ASSERT_EQ(t[s].code, want[s].code) << what << " symbol " << s;
  }
  EXPECT_DOUBLE_EQ(kraft(lengthsOf(t)), 1.0) << what;
}

TEST(DeflateCodeLengths, CompleteLimitedAndOptimal) {
  // All counts zero: every symbol a code; 286 equal weights give 226 codes of 8 bits and 60 of 9.
  {
    Tables t(std::vector<int32_t>(286, 0), std::vector<int32_t>(30, 0));
    ASSERT_EQ(t.st, StatusOk);
    expectCanonical(t.lit, 15, "zero counts");
    expectCanonical(t.dist, 9, "zero counts");
    const std::vector<int> l = lengthsOf(t.lit);
    // The split fills the code space exactly: 226/256 + 60/512 = 452/512 + 60/512 = 1.
    EXPECT_EQ(std::count(l.begin(), l.end(), 8), 226);
    EXPECT_EQ(std::count(l.begin(), l.end(), 9), 60);
  }
  // Random counts: within the limits the cost is the unlimited optimum.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Rng rng(seed);
    std::vector<int32_t> ls(286), ds(30);
    // Drawing the bound at random as well favours small counts, which makes the code lengths
    // uneven; at least a quarter or so of the counts are 0.
    for (int32_t& c : ls) c = rng.below(4) ? static_cast<int32_t>(rng.below(1 + rng.below(5000))) : 0;
    for (int32_t& c : ds) c = static_cast<int32_t>(rng.below(300));
    Tables t(ls, ds);
    ASSERT_EQ(t.st, StatusOk);
    expectCanonical(t.lit, 15, "random");
    expectCanonical(t.dist, 9, "random");
    std::vector<int64_t> w(ls.begin(), ls.end());
    // Symbols that never occur get a code too, so they weigh 1 in both costs being compared.
    for (int64_t& x : w) x = x ? x : 1;
    uint64_t cost = 0;
    for (int i = 0; i < 286; ++i) cost += static_cast<uint64_t>(w[i]) * t.lit[i].len;
    // When the longest code has 15 bits the limit may have forced a costlier code, so the optimum
    // is demanded only below that.
    if (std::max_element(t.lit.begin(), t.lit.end(), [](auto& a, auto& b) { return a.len < b.len; })->len < 15)
      EXPECT_EQ(cost, huffmanCost(w)) << seed;
  }
  // Distance counts doubling from code to code need more than 9 bits: flattened to 9.
  {
    std::vector<int32_t> ds(30, 0);
    for (int i = 0; i < 12; ++i) ds[i] = 1 << i;
    Tables t(std::vector<int32_t>(286, 1), ds);
    EXPECT_EQ(t.st, StatusOk);
    expectCanonical(t.dist, 9, "doubling");
    EXPECT_EQ(std::max_element(t.dist.begin(), t.dist.end(), [](auto& a, auto& b) { return a.len < b.len; })->len, 9);
  }
  // Counts growing like the Fibonacci numbers up to 2^30 cannot be brought within 15 bits by adding at
  // most 4,095: ErrFailed, with tables written all the same.
  {
    std::vector<int32_t> ls(286, 0);
    int64_t a = 1, b = 1;
    // Gives 1, 1, 2, 3, 5 and so on: b takes the sum, then b - a recovers the old b for the next
    // round. The 44th value, 701408733, still fits 32 bits.
    for (int i = 0; i < 44; ++i) ls[i] = static_cast<int32_t>(a), b = a + b, a = b - a;
    // The distance counts are all equal, so the failure can come only from the literal side.
    Tables t(ls, std::vector<int32_t>(30, 3));
    EXPECT_EQ(t.st, ErrFailed);
    // Symbol 0 has one of the smallest counts and so a very long code; the table keeps the length
    // that broke the limit.
    EXPECT_GT(lengthsOf(t.lit)[0], 15);
    EXPECT_EQ(t.lit[285].len != 0, true);
  }
  DeflateHuffEntry e[286];
  int32_t c[286] = {};
  EXPECT_EQ(wyqsDeflateLZ77FastestGenHuffTable_8u(nullptr, c, e, e), ErrNullPointer);
  EXPECT_EQ(wyqsDeflateLZ77FastestGenHuffTable_8u(c, c, e, nullptr), ErrNullPointer);
}

// ---- the full header ----------------------------------------------------------------------------------

// Reads a dynamic block header (RFC 1951, 3.2.7) from bit 0: the block bits, the counts, the code-length
// code and the lengths; also the run-length symbols in order.
struct ParsedHeader {
  // Stays false on every early return, so the other fields count only when it is true.
  bool ok = false;
  uint32_t first13 = 0, hlit = 0, hdist = 0, hclen = 0, bits = 0;
  std::vector<int> lengths, symbols;
};
ParsedHeader parseHeader(const uint8_t* p, size_t bytes) {
  ParsedHeader h;
  size_t at = 0;
  // Bits are taken from the low end of each byte. Past the end it yields zeros but still advances,
  // which lets the caller detect the overrun from the position.
  const auto bit = [&]() -> uint32_t { return at < bytes * 8 ? (p[at / 8] >> (at++ % 8)) & 1u : (at++, 0u); };
  const auto get = [&](int k) {
    uint32_t v = 0;
    for (int i = 0; i < k; ++i) v |= bit() << i;
    return v;
  };
  h.first13 = get(13);
  // Steps back to just after the 3 block bits: the first 13 bits were read as one number for
  // comparison, and the two 5-bit counts in them are now read singly.
  at = 3;
  h.hlit = get(5) + 257;
  h.hdist = get(5) + 1;
  h.hclen = get(4) + 4;
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::vector<uint16_t> cl(19, 0);
  // The lengths arrive in the order of the table above, and those not sent stay 0, meaning an
  // unused symbol.
  for (uint32_t i = 0; i < h.hclen; ++i) cl[order[i]] = static_cast<uint16_t>(get(3));
  const std::vector<uint32_t> codes = canonicalCodes(cl);
  while (h.lengths.size() < h.hlit + h.hdist) {
    uint32_t code = 0;
    int s = -1;
    for (int len = 1; len <= 7 && s < 0; ++len) {
      // Huffman codes are packed from their top bit, so each new bit is shifted in from below,
      // unlike the numbers read by get. Seven rounds suffice because a 3-bit length is at most 7.
      code = (code << 1) | bit();
      for (int k = 0; k < 19; ++k)
        if (cl[k] == len && codes[k] == code) s = k;
    }
    // Either no code matched within 7 bits or the reading ran past the buffer.
    if (s < 0 || at > bytes * 8) return h;
    h.symbols.push_back(s);
    if (s < 16) {
      h.lengths.push_back(s);
    } else if (s == 16) {
      // A repeat of the previous length has nothing to repeat at the very start.
      if (h.lengths.empty()) return h;
      const int prev = h.lengths.back();
      for (uint32_t k = 3 + get(2); k; --k) h.lengths.push_back(prev);
    } else {
      // Symbol 17 gives 3 to 10 zeros, symbol 18 gives 11 to 138.
      for (uint32_t k = s == 17 ? 3 + get(3) : 11 + get(7); k; --k) h.lengths.push_back(0);
    }
  }
  h.bits = static_cast<uint32_t>(at);
  // Literal and distance lengths form one sequence that runs may cross, but a last run going
  // beyond the total makes the header invalid.
  h.ok = h.lengths.size() == h.hlit + h.hdist;
  return h;
}

TEST(DeflateHeader, ReadsBackAsTheTables) {
  struct Case {
    const char* name;
    std::vector<uint16_t> lit, dist;
  };
  std::vector<uint16_t> zeros286(286, 0), zeros30(30, 0);
  const Case cases[] = {
      {"all 8 and 5", std::vector<uint16_t>(286, 8), std::vector<uint16_t>(30, 5)},
      {"fixed", [] { auto l = fixedLitLens(); l.resize(286); return l; }(), std::vector<uint16_t>(30, 5)},
      {"long codes", lensWithLongest(286, 8, 15, 200), lensWithLongest(30, 4, 15, 15)},
      {"zero runs", [] { std::vector<uint16_t> l(286, 0); for (int i = 0; i < 286; i += 37) l[i] = 9; l[256] = 3; return l; }(),
       [] { std::vector<uint16_t> l(30, 0); l[29] = 1; l[0] = 1; return l; }()},
      // Only run-length symbols 16, 17, 18 and 0 in use: still four code-length entries.
      {"only zeros", zeros286, zeros30},
  };
  for (const Case& c : cases) {
    const std::vector<DeflateHuffEntry> lt = entriesOf(c.lit), dt = entriesOf(c.dist);
    SentinelBuffer<uint8_t> header(563);
    // Starting at -1 exposes a call that sets neither: (-1 + 7) / 8 is 0, which differs from -1.
    int32_t bytes = -1, bits = -1;
    ASSERT_EQ(wyqsDeflateLZ77FastestGenHeader_8u(lt.data(), dt.data(), header.data(), &bytes, &bits), StatusOk);
    EXPECT_TRUE(header.intact()) << c.name;
    EXPECT_EQ(bytes, (bits + 7) / 8) << c.name;
    const ParsedHeader h = parseHeader(header.data(), static_cast<size_t>(bytes));
    ASSERT_TRUE(h.ok) << c.name;
    // Read from the low end, 0x1DED is final bit 1, block type 2, then 29 and 29: 29 + 257 = 286
    // literal codes and 29 + 1 = 30 distance codes.
    EXPECT_EQ(h.first13, 0x1DEDu) << c.name;
    EXPECT_EQ(h.bits, static_cast<uint32_t>(bits)) << c.name;
    std::vector<int> want(c.lit.begin(), c.lit.end());
    want.insert(want.end(), c.dist.begin(), c.dist.end());
    EXPECT_EQ(h.lengths, want) << c.name;
    if (std::string(c.name) == "all 8 and 5") {
      // 8, then 47 runs of six and one of three; 5, then four runs of six and one of five.
      std::vector<int> sym = {8};
      sym.insert(sym.end(), 48, 16);
      sym.push_back(5);
      sym.insert(sym.end(), 5, 16);
      EXPECT_EQ(h.symbols, sym);
    }
    // The header field stores this count minus 4, so 4 is the smallest it can express.
    if (std::string(c.name) == "only zeros") EXPECT_EQ(h.hclen, 4u);
  }
  uint8_t buf[563];
  int32_t a, b;
  const std::vector<DeflateHuffEntry> lt = entriesOf(std::vector<uint16_t>(286, 8));
  EXPECT_EQ(wyqsDeflateLZ77FastestGenHeader_8u(lt.data(), nullptr, buf, &a, &b), ErrNullPointer);
  // The literal table also serves as the distance table here, being longer than the 30 entries
  // needed, so that the bit count is the one null argument.
  EXPECT_EQ(wyqsDeflateLZ77FastestGenHeader_8u(lt.data(), lt.data(), buf, &a, nullptr), ErrNullPointer);
}

}  // namespace
