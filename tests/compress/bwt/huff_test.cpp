// The multi-table Huffman stages: table counts and selector counts by block length, code lengths within 17
// bits (Fibonacci weights), round trips of random blocks through pack, code, unpack and decode (in one call,
// one source byte a call, small rooms), hand-made contexts for the malformed cases (table counts, selector
// codes, lengths out of range, over-subscribed codes), long codes past 255 symbols, the kept selectors of a
// state sized for one symbol against a guard page, the size queries and the argument rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compress/bwt/bz2_stream.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;
using Syms = std::vector<uint16_t>;

struct Encoded {
  Bytes bytes;  // context then symbols, padded with zero bits and 8 spare bytes
  int tables = 0;
  int selectors = 0;
  std::vector<std::vector<int>> lengths;
};

// Parses the context from the bit layout: table count, selector count, unary selector codes, lengths.
void parseContext(const Bytes& b, int alpha, Encoded* e) {
  Bz2BitIn in{b.data(), static_cast<int32_t>(b.size())};
  e->tables = static_cast<int>(in.get(3));
  e->selectors = static_cast<int>(in.get(15));
  for (int i = 0; i < e->selectors; ++i)
    while (in.get(1)) {
    }
  e->lengths.assign(e->tables, std::vector<int>(alpha));
  for (int t = 0; t < e->tables; ++t) {
    int c = static_cast<int>(in.get(5));
    for (int s = 0; s < alpha; ++s) {
      while (in.get(1)) c += in.get(1) ? -1 : 1;
      e->lengths[t][s] = c;
    }
  }
}

Encoded encode(const Syms& sym, int alpha) {
  std::vector<int32_t> freq(258, 0);
  for (uint16_t s : sym) ++freq[s];
  int32_t size = 0;
  EXPECT_EQ(wyqsEncodeHuffGetSize_BZ2_16u8u(static_cast<int32_t>(sym.size()), &size), StatusOk);
  GuardedBuffer<Wyq8u> state(size, Guard::After);
  auto* st = reinterpret_cast<HuffEncStateBZ2*>(state.data());
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(alpha, freq.data(), sym.data(), static_cast<int32_t>(sym.size()), st),
            StatusOk);
  Bz2BitOut out;
  Bytes tmp(sym.size() * 3 + 40000);
  int32_t bb, bc, len = static_cast<int32_t>(tmp.size());
  out.toStage(&bb, &bc);
  EXPECT_EQ(wyqsPackHuffContext_BZ2_16u8u(&bb, &bc, tmp.data(), &len, st), StatusOk);
  out.fromStage(tmp.data(), len, bb, bc);
  const Wyq16u* p = sym.data();
  int32_t left = static_cast<int32_t>(sym.size());
  len = static_cast<int32_t>(tmp.size());
  out.toStage(&bb, &bc);
  EXPECT_EQ(wyqsEncodeHuff_BZ2_16u8u(&bb, &bc, &p, &left, tmp.data(), &len, st), StatusOk);
  EXPECT_EQ(left, 0);
  out.fromStage(tmp.data(), len, bb, bc);
  out.finish();
  Encoded e;
  e.bytes = out.bytes;
  e.bytes.insert(e.bytes.end(), 8, 0);
  parseContext(e.bytes, alpha, &e);
  return e;
}

// Unpacks and decodes; `piece` source bytes a call (0: all), `room` symbols a call.
StatusCode decode(const Bytes& b, int alpha, Syms* out, int32_t piece = 0, int32_t room = 1 << 16,
                  int32_t maxSymbols = 1 << 20) {
  int32_t size = 0;
  EXPECT_EQ(wyqsDecodeHuffGetSize_BZ2_8u16u(maxSymbols, &size), StatusOk);
  GuardedBuffer<Wyq8u> state(size, Guard::After);
  auto* st = reinterpret_cast<HuffDecStateBZ2*>(state.data());
  EXPECT_EQ(wyqsDecodeHuffInit_BZ2_8u16u(alpha, st), StatusOk);
  GuardedBuffer<Wyq8u> src(b.size(), Guard::After);
  std::memcpy(src.data(), b.data(), b.size());
  const Wyq8u* p = src.data();
  const Wyq8u* const end = p + b.size();
  int32_t bb = 0, bc = 0;
  StatusCode s;
  for (;;) {
    int32_t len = static_cast<int32_t>(piece && end - p > piece ? piece : end - p);
    if (len < 1) return -999;
    const Wyq8u* before = p;
    s = wyqsUnpackHuffContext_BZ2_8u16u(&bb, &bc, &p, &len, st);
    if (s != WarnSrcIncomplete) break;
    if (p == before) return -998;
  }
  if (s != StatusOk) return s;
  out->clear();
  for (;;) {
    int32_t len = static_cast<int32_t>(piece && end - p > piece ? piece : end - p);
    if (len < 1) return -997;
    SentinelBuffer<Wyq16u> dst(room);
    int32_t r = room;
    s = wyqsDecodeHuff_BZ2_8u16u(&bb, &bc, &p, &len, dst.data(), &r, st);
    EXPECT_TRUE(dst.intact());
    if (s < 0) return s;
    out->insert(out->end(), dst.data(), dst.data() + r);
    if (s == StatusOk) return s;
  }
}

Syms randomBlock(size_t n, int alpha, uint64_t seed) {
  Rng rng(seed);
  Syms s(n);
  for (auto& x : s) x = static_cast<uint16_t>(rng.below(3) ? rng.below(alpha < 6 ? alpha - 1 : 5) : rng.below(alpha - 1));
  s.back() = static_cast<uint16_t>(alpha - 1);
  return s;
}

TEST(HuffCoding, TableAndSelectorCounts) {
  struct Row {
    int n, tables;
  };
  for (const Row& r : {Row{199, 2}, Row{200, 3}, Row{599, 3}, Row{600, 4}, Row{1199, 4}, Row{1200, 5}, Row{2399, 5},
                       Row{2400, 6}, Row{1, 2}}) {
    const Syms s = randomBlock(r.n, 20, r.n);
    const Encoded e = encode(s, 20);
    EXPECT_EQ(e.tables, r.tables) << r.n;
    EXPECT_EQ(e.selectors, (r.n + 49) / 50) << r.n;
    Syms back;
    EXPECT_EQ(decode(e.bytes, 20, &back), StatusOk);
    EXPECT_EQ(back, Syms(s.begin(), s.end() - 1));
  }
}

TEST(HuffCoding, LengthsWithinSeventeenBits) {
  // Weights following the Fibonacci numbers (27 symbols: a tree 26 deep), shuffled over the groups.
  std::vector<uint64_t> fib{1, 1};
  while (fib.size() < 27) fib.push_back(fib[fib.size() - 1] + fib[fib.size() - 2]);
  Syms s;
  for (size_t k = 0; k < fib.size(); ++k) s.insert(s.end(), fib[k], static_cast<uint16_t>(k));
  Rng rng(2);
  for (size_t i = s.size() - 1; i > 0; --i) std::swap(s[i], s[rng.below(i + 1)]);
  s.push_back(27);
  const Encoded e = encode(s, 28);
  for (const auto& t : e.lengths) {
    uint64_t kraft = 0;
    for (int l : t) {
      EXPECT_GE(l, 1);
      EXPECT_LE(l, 17);
      kraft += uint64_t{1} << (17 - l);
    }
    EXPECT_EQ(kraft, uint64_t{1} << 17);  // complete
  }
  int deepest = 0;
  for (const auto& t : e.lengths)
    for (int l : t) deepest = std::max(deepest, l);
  EXPECT_EQ(deepest, 17);
  Syms back;
  EXPECT_EQ(decode(e.bytes, 28, &back), StatusOk);
  EXPECT_EQ(back, Syms(s.begin(), s.end() - 1));
}

TEST(HuffCoding, RoundTripsInPieces) {
  for (int alpha : {3, 7, 258}) {
    const Syms s = randomBlock(12345, alpha, alpha);
    const Encoded e = encode(s, alpha);
    const Syms want(s.begin(), s.end() - 1);
    Syms whole, bytewise, small;
    EXPECT_EQ(decode(e.bytes, alpha, &whole), StatusOk);
    EXPECT_EQ(whole, want);
    EXPECT_EQ(decode(e.bytes, alpha, &bytewise, 1, 7), StatusOk);
    EXPECT_EQ(bytewise, want);
    EXPECT_EQ(decode(e.bytes, alpha, &small, 3, 30), StatusOk);
    EXPECT_EQ(small, want);
  }
}

// A hand-made context: table count, selector count and codes, and per table the lengths written as
// start and deltas; then symbols coded canonically with the tables the selectors name.
struct Context {
  int tables;
  std::vector<int> selectorCodes;  // move-to-front codes
  std::vector<std::vector<int>> lengths;
  int g = -1;  // selector count written (default: the codes' count)
};
Bytes contextBytes(const Context& c, const Syms& symbols = {}, int table = 0) {
  Bz2BitOut o;
  o.put(static_cast<uint32_t>(c.tables), 3);
  o.put(static_cast<uint32_t>(c.g >= 0 ? c.g : static_cast<int>(c.selectorCodes.size())), 15);
  for (int m : c.selectorCodes) {
    for (int i = 0; i < m; ++i) o.put(1, 1);
    o.put(0, 1);
  }
  for (const auto& t : c.lengths) {
    int cur = t[0];
    o.put(static_cast<uint32_t>(cur), 5);
    for (int l : t) {
      for (; cur < l; ++cur) o.put(2, 2);
      for (; cur > l; --cur) o.put(3, 2);
      o.put(0, 1);
    }
  }
  if (!symbols.empty()) {
    const std::vector<int>& len = c.lengths[table];
    std::vector<uint32_t> code(len.size());
    uint32_t next = 0;
    for (int l = 1; l <= 20; ++l) {
      for (size_t s = 0; s < len.size(); ++s)
        if (len[s] == l) code[s] = next++;
      next <<= 1;
    }
    for (uint16_t s : symbols) o.put(code[s], len[s]);
  }
  for (int i = 0; i < 8; ++i) o.put(0, 8);
  o.finish();
  return o.bytes;
}

StatusCode unpackOnly(const Bytes& b, int alpha, int32_t maxSymbols = 100) {
  int32_t size = 0;
  wyqsDecodeHuffGetSize_BZ2_8u16u(maxSymbols, &size);
  GuardedBuffer<Wyq8u> state(size, Guard::After);
  auto* st = reinterpret_cast<HuffDecStateBZ2*>(state.data());
  wyqsDecodeHuffInit_BZ2_8u16u(alpha, st);
  const Wyq8u* p = b.data();
  int32_t len = static_cast<int32_t>(b.size()), bb = 0, bc = 0;
  return wyqsUnpackHuffContext_BZ2_8u16u(&bb, &bc, &p, &len, st);
}

TEST(HuffDecoding, MalformedContexts) {
  const std::vector<int> l556{5, 5, 6};
  EXPECT_EQ(unpackOnly(contextBytes({2, {0}, {l556, l556}}), 3), StatusOk);
  EXPECT_EQ(unpackOnly(contextBytes({1, {0}, {l556}}), 3), ErrDeflateBlock);
  EXPECT_EQ(unpackOnly(contextBytes({7, {0}, {l556, l556, l556, l556, l556, l556, l556}}), 3), ErrDeflateBlock);
  EXPECT_EQ(unpackOnly(contextBytes({2, {}, {l556, l556}}), 3), ErrDeflateBlock);  // G = 0
  const std::vector<std::vector<int>> six(6, l556);
  EXPECT_EQ(unpackOnly(contextBytes({6, {5}, six}), 3), StatusOk);
  EXPECT_EQ(unpackOnly(contextBytes({6, {6}, six}), 3), ErrDeflateBlock);  // six one bits
  EXPECT_EQ(unpackOnly(contextBytes({2, {0}, {{1, 1, 1}, l556}}), 3), ErrDeflateBlock);  // over-subscribed
  EXPECT_EQ(unpackOnly(contextBytes({2, {0}, {{2, 1, 0}, l556}}), 3), ErrDeflateBlock);  // down to 0
  EXPECT_EQ(unpackOnly(contextBytes({2, {0}, {{20, 21, 20}, l556}}), 3), ErrDeflateBlock);  // up to 21
  // 258 codes of length 1: rejected before any table is filled (the state ends at a guard page).
  EXPECT_EQ(unpackOnly(contextBytes({2, {0}, {std::vector<int>(258, 1), std::vector<int>(258, 9)}}), 258),
            ErrDeflateBlock);
  // The documented bits of the lengths 5, 5, 6: 00101 0, 0, 10 0.
  const Bytes b = contextBytes({2, {0}, {l556, l556}});
  // Bits after T (3) and G (15) and the selector (1): 19 bits in.
  uint32_t bits = 0;
  for (int i = 19; i < 19 + 10; ++i) bits = (bits << 1) | ((b[i / 8] >> (7 - i % 8)) & 1);
  EXPECT_EQ(bits, 0b0010100100u);
}

TEST(HuffDecoding, IncompleteCodesAndLongSymbolLists) {
  // Lengths 5 5 6 reach only 5 of 64 six-bit patterns: a pattern past them is an error, not a read.
  const std::vector<int> l556{5, 5, 6};
  Syms out;
  EXPECT_EQ(decode(contextBytes({2, {0}, {l556, l556}}, {0, 1, 0, 2}), 3, &out), StatusOk);
  EXPECT_EQ(out, (Syms{0, 1, 0}));
  Bytes bad = contextBytes({2, {0}, {l556, l556}}, {0});
  bad.insert(bad.end() - 8, 0xFF);  // all ones where the next code starts
  {
    Bz2BitOut o;  // the same with an unreachable pattern right after symbol 0
    o.put(2, 3);
    o.put(1, 15);
    o.put(0, 1);
    for (int t = 0; t < 2; ++t) {
      o.put(5, 5);
      o.put(0, 1);
      o.put(0, 1);
      o.put(2, 2);
      o.put(0, 1);
    }
    o.put(0, 5);                 // symbol 0
    o.put(0xFFFFFFFFu, 32);      // no code
    o.put(0xFFFFFFFFu, 32);
    o.finish();
    EXPECT_EQ(decode(o.bytes, 3, &out), ErrDeflateBlock);
  }
  // 256 symbols of 9 bits and 2 of 10: the long list passes 255 entries before its last length.
  std::vector<int> many(258, 9);
  many[256] = many[257] = 10;
  const Syms s{0, 255, 256, 3, 256, 257 - 0};
  Syms want{0, 255, 256, 3, 256};
  EXPECT_EQ(decode(contextBytes({2, {0}, {many, many}}, s), 258, &out), StatusOk);
  EXPECT_EQ(out, want);
}

TEST(HuffDecoding, RoomAndKeptSelectors) {
  // 120 symbols, room 30: the first call stops after 30, the next ones continue the same group.
  const Syms s = randomBlock(121, 10, 4);
  const Encoded e = encode(s, 10);
  Syms out;
  EXPECT_EQ(decode(e.bytes, 10, &out, 0, 30), StatusOk);
  EXPECT_EQ(out, Syms(s.begin(), s.end() - 1));

  // 32,767 selectors into a state sized for one symbol: read them all, keep what the state holds. A block
  // within the kept selectors decodes; one that needs the 18,003rd selector fails.
  const std::vector<int> two{1, 2, 2};
  Context c{2, std::vector<int>(32767, 0), {two, two}};
  Syms ok(100, 0);
  ok.push_back(2);
  EXPECT_EQ(decode(contextBytes(c, ok), 3, &out, 0, 1 << 16, 1), StatusOk);
  EXPECT_EQ(out.size(), 100u);
  Syms tooLong(18002 * 50 + 10, 1);
  tooLong.push_back(2);
  EXPECT_EQ(decode(contextBytes(c, tooLong), 3, &out, 0, 1 << 16, 1), ErrDeflateBlock);
  // Past the selector count of the stream.
  Context one{2, {0}, {two, two}};
  Syms past(60, 0);
  past.push_back(2);
  EXPECT_EQ(decode(contextBytes(one, past), 3, &out), ErrDeflateBlock);
}

TEST(HuffCoding, SizesAndArguments) {
  int32_t size = 0;
  EXPECT_EQ(wyqsEncodeHuffGetSize_BZ2_16u8u(0, &size), ErrSize);
  EXPECT_EQ(wyqsEncodeHuffGetSize_BZ2_16u8u(1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeHuffGetSize_BZ2_8u16u(0, &size), ErrSize);
  int32_t e1 = 0, e2 = 0, d1 = 0, d2 = 0;
  wyqsEncodeHuffGetSize_BZ2_16u8u(1, &e1);
  wyqsEncodeHuffGetSize_BZ2_16u8u(900050, &e2);
  EXPECT_EQ(e2 - e1, 2 * 18000);
  wyqsDecodeHuffGetSize_BZ2_8u16u(1, &d1);
  wyqsDecodeHuffGetSize_BZ2_8u16u(900050, &d2);
  EXPECT_EQ(d1, d2);  // every state keeps the selectors of any block of up to 900,100 symbols
#if defined(__i386__)
  EXPECT_EQ(e1, 7766);
  EXPECT_EQ(e2, 43766);
  EXPECT_EQ(d2, 27404);
#endif
  EXPECT_EQ(wyqsEncodeHuffGetSize_BZ2_16u8u(INT32_MAX, &size), StatusOk);

  std::vector<Wyq8u> es(e2), ds(d2);
  auto* est = reinterpret_cast<HuffEncStateBZ2*>(es.data());
  auto* dst = reinterpret_cast<HuffDecStateBZ2*>(ds.data());
  const int32_t freq[258] = {1, 1, 1};
  const Wyq16u sym[3] = {0, 1, 2};
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(3, nullptr, sym, 3, est), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(0, freq, sym, 3, est), ErrSize);
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(259, freq, sym, 3, est), ErrSize);
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(2, freq, sym, 3, est), ErrSize);  // symbol 2 not below 2
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(3, freq, sym, 0, est), ErrSize);
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(3, freq, sym, 3, est), StatusOk);
  int32_t bb = 0, bc = 0, len = 0;
  Wyq8u out[64];
  EXPECT_EQ(wyqsPackHuffContext_BZ2_16u8u(&bb, &bc, out, &len, est), ErrSize);
  len = 64;
  EXPECT_EQ(wyqsPackHuffContext_BZ2_16u8u(&bb, nullptr, out, &len, est), ErrNullPointer);
  const Wyq16u* p = sym;
  int32_t left = 3;
  const Wyq16u bigSym[1] = {3};
  const Wyq16u* bp = bigSym;
  left = 1;
  EXPECT_EQ(wyqsEncodeHuff_BZ2_16u8u(&bb, &bc, &bp, &left, out, &len, est), ErrSize);
  left = 3;
  EXPECT_EQ(wyqsEncodeHuff_BZ2_16u8u(&bb, &bc, &p, &left, nullptr, &len, est), ErrNullPointer);
  // Room for one byte: the bits that do not fit are reported.
  const Wyq16u five[1] = {5};
  EXPECT_EQ(wyqsEncodeHuffInit_BZ2_16u8u(200, freq, five, 1, est), StatusOk);
  len = 1;
  bb = bc = 0;
  EXPECT_EQ(wyqsPackHuffContext_BZ2_16u8u(&bb, &bc, out, &len, est), WarnDstFull);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(bc, 32);

  EXPECT_EQ(wyqsDecodeHuffInit_BZ2_8u16u(259, dst), ErrSize);
  EXPECT_EQ(wyqsDecodeHuffInit_BZ2_8u16u(0, dst), ErrSize);
  EXPECT_EQ(wyqsDecodeHuffInit_BZ2_8u16u(3, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeHuffInit_BZ2_8u16u(3, dst), StatusOk);
  const Wyq8u* q = out;
  len = 0;
  EXPECT_EQ(wyqsUnpackHuffContext_BZ2_8u16u(&bb, &bc, &q, &len, dst), ErrSize);
  const Wyq8u* nq = nullptr;
  len = 4;
  EXPECT_EQ(wyqsUnpackHuffContext_BZ2_8u16u(&bb, &bc, &nq, &len, dst), ErrNullPointer);
  std::memset(ds.data(), 0x7F, 4);  // a stage word outside 0..2
  EXPECT_EQ(wyqsUnpackHuffContext_BZ2_8u16u(&bb, &bc, &q, &len, dst), ErrDerivedSize);
  Wyq16u syms[4];
  int32_t room = 0;
  EXPECT_EQ(wyqsDecodeHuff_BZ2_8u16u(&bb, &bc, &q, &len, syms, &room, dst), ErrSize);
}

TEST(HuffCrossBuild, PackedBlocksAgree) {
  const Syms s = randomBlock(5000, 40, 8);
  std::vector<int32_t> freq(258, 0);
  for (uint16_t x : s) ++freq[x];
  std::vector<Wyq8u> state(200000);
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeHuffInit_BZ2_16u8u", 1,
                          [&](decltype(&wyqsEncodeHuffInit_BZ2_16u8u) fn, int32_t* out) {
                            return *out = fn(40, freq.data(), s.data(), 5000,
                                             reinterpret_cast<HuffEncStateBZ2*>(state.data()));
                          }));
}

}  // namespace
