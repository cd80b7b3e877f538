// LZ4 blocks: the documented encodings as tables, the decoder's results for well-formed and malformed
// blocks (inside guard pages), round trips of every encoder through the decoders, the stream table rules,
// and cross-build agreement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compress/inflate/corpus.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(uint8_t v, size_t n) { return Bytes(n, v); }

size_t plainBound(size_t n) { return n + n / 255 + 16; }

const std::vector<CorpusItem>& lzCorpus() {
  static const std::vector<CorpusItem> c = [] {
    std::vector<CorpusItem> v;
    v.push_back({"one", {0x5A}});
    v.push_back({"text-5000", corpusText(5000, 11)});
    v.push_back({"random-3000", randomVector<uint8_t>(3000, 12)});
    v.push_back({"runs-20000", corpusRuns(20000, 13)});
    v.push_back({"zeros-70000", Bytes(70000, 0)});
    v.push_back({"mix-300000", corpusMix(300000, 14)});
    return v;
  }();
  return c;
}

Bytes encodePlain(const Bytes& in) {
  Bytes out(plainBound(in.size()));
  std::vector<Wyq8u> table(16384);
  int32_t len = -1;
  EXPECT_EQ(wyqsEncodeLZ4_8u(in.data(), static_cast<int32_t>(in.size()), out.data(), &len, table.data()), StatusOk);
  out.resize(static_cast<size_t>(len));
  return out;
}

struct HcTables {
  std::vector<Wyq8u> hash = std::vector<Wyq8u>(131072), chain = std::vector<Wyq8u>(262144);
  Wyq8u* pair[2] = {hash.data(), chain.data()};
  HcTables() { EXPECT_EQ(wyqsEncodeLZ4HCHashTableInit_8u(pair), StatusOk); }
};

Bytes encodeHc(const Bytes& in, int level, const Wyq8u* dict = nullptr, int32_t dictLen = 0, int32_t srcIdx = 0,
               HcTables* shared = nullptr) {
  HcTables own;
  HcTables& t = shared ? *shared : own;
  Bytes out(plainBound(in.size()));
  int32_t n = static_cast<int32_t>(in.size()), len = static_cast<int32_t>(out.size());
  EXPECT_EQ(wyqsEncodeLZ4HC_8u(in.data(), srcIdx, &n, out.data(), &len, t.pair, dict, dictLen, level), StatusOk);
  out.resize(static_cast<size_t>(len));
  return out;
}

// Decodes with the plain decoder into a room of exactly `size` bytes that ends at a guard page.
Bytes decodeExact(const Bytes& block, size_t size) {
  GuardedBuffer<Wyq8u> src(block.size(), Guard::After);
  std::memcpy(src.data(), block.data(), block.size());
  GuardedBuffer<Wyq8u> dst(size ? size : 1, Guard::After);
  int32_t len = static_cast<int32_t>(size ? size : 1);
  const StatusCode st = wyqsDecodeLZ4_8u(src.data(), static_cast<int32_t>(block.size()), dst.data(), &len);
  EXPECT_EQ(st, StatusOk);
  if (st != StatusOk) return {};
  return Bytes(dst.data(), dst.data() + len);
}

TEST(LZ4Encode, DocumentedBlocks) {
  Bytes sixteen(16);
  for (int i = 0; i < 16; ++i) sixteen[i] = static_cast<uint8_t>(0x30 + i);
  Bytes want16 = {0xF0, 0x01};
  want16.insert(want16.end(), sixteen.begin(), sixteen.end());
  Bytes want64 = {0x1F, 0x41, 0x01, 0x00, 0x20, 0xC0};
  want64.insert(want64.end(), 12, 0x41);
  Bytes wantHc = {0x2F, 0x41, 0x41, 0x01, 0x00, 0x4A, 0x50};
  wantHc.insert(wantHc.end(), 5, 0x41);
  const struct {
    const char* name;
    Bytes in, want;
    bool hc;
  } cases[] = {
      {"16 literals", sixteen, want16, false},
      {"64 x 0x41", repeat(0x41, 64), want64, false},
      {"HC level 1, 100 x 0x41", repeat(0x41, 100), wantHc, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hc ? encodeHc(c.in, 1) : encodePlain(c.in), c.want);
  }
}

TEST(LZ4Encode, ShortSourcesAreLiteralsOnly) {
  for (size_t n : {1u, 14u, 15u, 21u}) {
    const Bytes in = repeat(7, n);
    const Bytes lit = encodePlain(in);
    EXPECT_EQ(lit.size(), 1 + (n >= 15) + n) << n;
    if (n <= 14) EXPECT_EQ(encodeHc(in, 9), lit) << n;
  }
}

TEST(LZ4Encode, NoMatchBeyond65535) {
  Bytes half = randomVector<uint8_t>(70000, 21);
  Bytes in = half;
  in.insert(in.end(), half.begin(), half.end());
  const Bytes out = encodePlain(in);
  EXPECT_GE(out.size(), in.size());
  EXPECT_EQ(decodeExact(out, in.size()), in);
}

TEST(LZ4Encode, RoomLimited) {
  std::vector<Wyq8u> table(16384);
  const Bytes in = corpusText(3000, 5);
  Bytes out(4000);
  // Room 1: an empty block, nothing consumed.
  int32_t n = static_cast<int32_t>(in.size()), room = 1;
  EXPECT_EQ(wyqsEncodeLZ4Safe_8u(in.data(), &n, out.data(), &room, table.data()), WarnDstFull);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(room, 1);
  EXPECT_EQ(out[0], 0x00);
  // Ample room: the plain form's bytes.
  n = static_cast<int32_t>(in.size());
  room = static_cast<int32_t>(out.size());
  EXPECT_EQ(wyqsEncodeLZ4Safe_8u(in.data(), &n, out.data(), &room, table.data()), StatusOk);
  EXPECT_EQ(n, static_cast<int32_t>(in.size()));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + room), encodePlain(in));
}

// Every room from 1 to the full block, the room ending at a guard page: a complete block of the consumed
// prefix, and never a byte past the room.
TEST(LZ4Encode, EveryRoomGivesACompletePrefixBlock) {
  const Bytes in = corpusMix(700, 8);
  const size_t full = encodePlain(in).size();
  std::vector<Wyq8u> table(16384);
  for (size_t r = 1; r <= full; ++r) {
    GuardedBuffer<Wyq8u> dst(r, Guard::After);
    int32_t n = static_cast<int32_t>(in.size()), room = static_cast<int32_t>(r);
    const StatusCode st = wyqsEncodeLZ4Safe_8u(in.data(), &n, dst.data(), &room, table.data());
    ASSERT_EQ(st, n == static_cast<int32_t>(in.size()) ? StatusOk : WarnDstFull) << r;
    ASSERT_LE(room, static_cast<int32_t>(r));
    const Bytes block(dst.data(), dst.data() + room);
    ASSERT_EQ(decodeExact(block, static_cast<size_t>(n)), Bytes(in.begin(), in.begin() + n)) << r;
    // The stream form on the same block behaves alike.
    std::vector<Wyq8u> t2(16384);
    int32_t n2 = static_cast<int32_t>(in.size()), room2 = static_cast<int32_t>(r);
    wyqsEncodeLZ4DictSafe_8u(in.data(), 0, &n2, dst.data(), &room2, t2.data(), nullptr, 0);
    const Bytes block2(dst.data(), dst.data() + room2);
    ASSERT_EQ(decodeExact(block2, static_cast<size_t>(n2)), Bytes(in.begin(), in.begin() + n2)) << r;
  }
}

TEST(LZ4Encode, HCLevelsAndRoom) {
  const Bytes in = corpusMix(40000, 9);
  EXPECT_EQ(encodeHc(in, 0), encodeHc(in, 9));
  EXPECT_EQ(encodeHc(in, -3), encodeHc(in, 1));
  EXPECT_EQ(encodeHc(in, 12), encodeHc(in, 9));
  const Bytes block = encodeHc(in, 9);
  EXPECT_LT(block.size(), encodePlain(in).size());
  // The last five bytes are literals.
  EXPECT_EQ(Bytes(block.end() - 5, block.end()), Bytes(in.end() - 5, in.end()));
  // One byte less room: WarnDstFull, the cells unchanged.
  HcTables t;
  Bytes out(block.size() - 1);
  int32_t n = static_cast<int32_t>(in.size()), room = static_cast<int32_t>(out.size());
  EXPECT_EQ(wyqsEncodeLZ4HC_8u(in.data(), 0, &n, out.data(), &room, t.pair, nullptr, 0, 9), WarnDstFull);
  EXPECT_EQ(n, static_cast<int32_t>(in.size()));
  EXPECT_EQ(room, static_cast<int32_t>(block.size() - 1));
}

TEST(LZ4Encode, RoundTripEveryForm) {
  for (const auto& item : lzCorpus()) {
    SCOPED_TRACE(item.name);
    const Bytes& in = item.data;
    const size_t n = in.size();
    // Plain, against a guard page at the bound.
    {
      GuardedBuffer<Wyq8u> dst(plainBound(n), Guard::After);
      std::vector<Wyq8u> table(16384);
      int32_t len = 0;
      ASSERT_EQ(wyqsEncodeLZ4_8u(in.data(), static_cast<int32_t>(n), dst.data(), &len, table.data()), StatusOk);
      EXPECT_LE(static_cast<size_t>(len), plainBound(n));
      EXPECT_EQ(decodeExact(Bytes(dst.data(), dst.data() + len), n), in);
    }
    for (int level : {1, 4, 9}) EXPECT_EQ(decodeExact(encodeHc(in, level), n), in) << level;
    // The stream form at index 0 without dictionary and with one given separately.
    {
      std::vector<Wyq8u> table(16384);
      Bytes out(plainBound(n));
      int32_t len = 0;
      ASSERT_EQ(wyqsEncodeLZ4Dict_8u(in.data(), 0, static_cast<int32_t>(n), out.data(), &len, table.data(), nullptr, 0),
                StatusOk);
      out.resize(static_cast<size_t>(len));
      EXPECT_EQ(decodeExact(out, n), in);
    }
  }
}

// Consecutive 64 KiB blocks of one buffer with their offsets as source index; each decoded with the
// dictionary form against the earlier output in the same buffer.
TEST(LZ4Stream, ConsecutiveBlocksReachBack) {
  const Bytes in = corpusMix(300000, 31);
  std::vector<Wyq8u> table(16384);
  Bytes back(in.size());
  size_t total = 0;
  for (size_t at = 0; at < in.size(); at += 65536) {
    const size_t len = std::min<size_t>(65536, in.size() - at);
    Bytes out(plainBound(len));
    int32_t w = 0;
    ASSERT_EQ(wyqsEncodeLZ4Dict_8u(in.data() + at, static_cast<int32_t>(at), static_cast<int32_t>(len), out.data(), &w,
                                   table.data(), nullptr, 0),
              StatusOk);
    total += static_cast<size_t>(w);
    // Decoding: the earlier output sits right before the index; a one-byte dictionary that is never
    // reached keeps the dictionary form (index 1 onward are destination bytes).
    int32_t sl = w, room = static_cast<int32_t>(len);
    const Wyq8u one = back[0];
    if (at == 0) {
      ASSERT_EQ(wyqsDecodeLZ4Dict_8u(out.data(), &sl, back.data(), 0, &room, nullptr, 0), StatusOk);
    } else {
      ASSERT_EQ(wyqsDecodeLZ4Dict_8u(out.data(), &sl, back.data(), static_cast<int32_t>(at), &room, &one, 1), StatusOk);
    }
    ASSERT_EQ(room, static_cast<int32_t>(len));
  }
  EXPECT_EQ(back, in);
  // Blocks that reach back compress better than independent ones.
  size_t independent = 0;
  for (size_t at = 0; at < in.size(); at += 65536)
    independent += encodePlain(Bytes(in.begin() + at, in.begin() + std::min<size_t>(in.size(), at + 65536))).size();
  EXPECT_LT(total, independent);
}

TEST(LZ4Stream, TablePreparation) {
  const Bytes in = corpusText(2000, 3);
  Bytes out(4000);
  std::vector<int32_t> table(4096);
  auto* t8 = reinterpret_cast<Wyq8u*>(table.data());
  for (int i = 0; i < 4096; ++i) table[i] = i * 100;
  int32_t w = 0;
  // A null table is reported before anything else.
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(in.data(), 5, 10, out.data(), &w, nullptr, nullptr, 0), ErrNullPointer);
  // Index n > 0 lowers every entry above n - 1 to n - 1 before encoding; a null source then fails.
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(nullptr, 5000, 10, out.data(), &w, t8, nullptr, 0), ErrNullPointer);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(table[i], std::min(i * 100, 4999)) << i;
  // Index 0 clears it.
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(nullptr, 0, 10, out.data(), &w, t8, nullptr, 0), ErrNullPointer);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(table[i], 0) << i;
  // A negative index: cleared, then ErrBadArgument with or without a dictionary.
  const Wyq8u dict[16] = {};
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(in.data(), -1, 100, out.data(), &w, t8, nullptr, 0), ErrBadArgument);
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(in.data(), -1, 100, out.data(), &w, t8, dict, 16), ErrBadArgument);
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(in.data(), 0, 100, out.data(), &w, t8, dict, -2), ErrSize);
  EXPECT_EQ(wyqsEncodeLZ4Dict_8u(in.data(), 0, 0, out.data(), &w, t8, nullptr, 0), ErrSize);
  int32_t n = 100, room = 0;
  EXPECT_EQ(wyqsEncodeLZ4DictSafe_8u(in.data(), 0, &n, out.data(), &room, t8, dict, 16), ErrSize);
}

// A dictionary that is exactly the history in memory before the source is prefix mode.
TEST(LZ4Stream, AdjacentDictionaryIsHistory) {
  const Bytes all = corpusText(12000, 4);
  const int32_t idx = 5000;
  const Wyq8u* src = all.data() + idx;
  const int32_t len = static_cast<int32_t>(all.size()) - idx;
  std::vector<Wyq8u> t1(16384), t2(16384);
  Bytes a(plainBound(len)), b(plainBound(len));
  int32_t wa = 0, wb = 0;
  ASSERT_EQ(wyqsEncodeLZ4Dict_8u(src, idx, len, a.data(), &wa, t1.data(), nullptr, 0), StatusOk);
  ASSERT_EQ(wyqsEncodeLZ4Dict_8u(src, idx, len, b.data(), &wb, t2.data(), all.data(), idx), StatusOk);
  a.resize(wa);
  b.resize(wb);
  EXPECT_EQ(a, b);
}

TEST(LZ4Decode, DocumentedBlocks) {
  Bytes lit535 = {0xF0, 0xFF, 0xFF, 0x0A};
  const Bytes body = randomVector<uint8_t>(535, 40);
  lit535.insert(lit535.end(), body.begin(), body.end());
  const struct {
    const char* name;
    Bytes block;
    int32_t room;
    StatusCode status;
    int32_t cell;
  } cases[] = {
      {"empty block", {0x00}, 1, StatusOk, 0},
      {"literals then offset 1", {0x1F, 'a', 0x01, 0x00, 0x05, 0x00}, 25, StatusOk, 25},
      {"offset 2", {0x24, 'a', 'b', 0x02, 0x00}, 10, StatusOk, 10},
      {"room one short", {0x1F, 'a', 0x01, 0x00, 0x05, 0x00}, 24, WarnDstFull, -1},
      {"literals past the source end", {0x50, 'a', 'b'}, 10, WarnSrcIncomplete, -1},
      {"extension 255 255 10", lit535, 535, StatusOk, 535},
      {"cut in the literal extension", {0xF0, 0xFF}, 100, WarnSrcIncomplete, -1},
      {"cut in the offset", {0x10, 'a', 0x01}, 100, WarnSrcIncomplete, -1},
      {"cut in the match extension", {0x1F, 'a', 0x01, 0x00, 0xFF}, 1000, WarnSrcIncomplete, -1},
      {"offset 0", {0x10, 'a', 0x00, 0x00, 0x00}, 100, ErrSize, 777},
      {"offset before the start", {0x10, 'a', 0x02, 0x00, 0x00}, 100, ErrSize, 777},
      {"block ending after a match", {0x10, 'a', 0x01, 0x00}, 5, StatusOk, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedBuffer<Wyq8u> src(c.block.size(), Guard::After);
    std::memcpy(src.data(), c.block.data(), c.block.size());
    GuardedBuffer<Wyq8u> dst(static_cast<size_t>(c.room), Guard::After);
    int32_t cell = c.status == ErrSize ? 777 : c.room;
    if (c.status == ErrSize) {
      int32_t room = c.room;
      EXPECT_EQ(wyqsDecodeLZ4_8u(src.data(), static_cast<int32_t>(c.block.size()), dst.data(), &room), ErrSize);
      EXPECT_EQ(room, c.room);
      continue;
    }
    EXPECT_EQ(wyqsDecodeLZ4_8u(src.data(), static_cast<int32_t>(c.block.size()), dst.data(), &cell), c.status);
    EXPECT_EQ(cell, c.cell);
  }
  // The decoded bytes of two of them.
  Bytes out(25);
  int32_t room = 25;
  const Bytes rep = {0x1F, 'a', 0x01, 0x00, 0x05, 0x00};
  ASSERT_EQ(wyqsDecodeLZ4_8u(rep.data(), 6, out.data(), &room), StatusOk);
  EXPECT_EQ(out, Bytes(25, 'a'));
  room = 535;
  out.resize(535);
  ASSERT_EQ(wyqsDecodeLZ4_8u(lit535.data(), static_cast<int32_t>(lit535.size()), out.data(), &room), StatusOk);
  EXPECT_EQ(out, body);
}

// A block of one sequence (the literals, then a match of ml bytes at offset off) and a final literal run.
Bytes sequenceBlock(const Bytes& lits, size_t off, size_t ml, const Bytes& tail) {
  Bytes b;
  auto ext = [&b](size_t v) {
    for (; v >= 255; v -= 255) b.push_back(255);
    b.push_back(static_cast<uint8_t>(v));
  };
  const size_t m = ml - 4;
  b.push_back(static_cast<uint8_t>((std::min<size_t>(lits.size(), 15) << 4) | std::min<size_t>(m, 15)));
  if (lits.size() >= 15) ext(lits.size() - 15);
  b.insert(b.end(), lits.begin(), lits.end());
  b.push_back(static_cast<uint8_t>(off));
  b.push_back(static_cast<uint8_t>(off >> 8));
  if (m >= 15) ext(m - 15);
  b.push_back(static_cast<uint8_t>(std::min<size_t>(tail.size(), 15) << 4));
  if (tail.size() >= 15) ext(tail.size() - 15);
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// Matches that overlap what they write (offsets below 16 repeat a pattern), of every length to past four
// 16-byte units, at the output start and after a long run, with the room ending at the match's end, a
// few bytes later or far later: each against byte-by-byte copying, into a room that ends at a guard page.
TEST(LZ4Decode, OverlappingMatches) {
  const Bytes random = randomVector<uint8_t>(200, 41);
  for (size_t off = 1; off <= 17; ++off) {
    for (const size_t before : {off, off + 100}) {
      for (const size_t tailLen : {0, 5, 40, 80}) {
        for (size_t ml = 4; ml <= 70; ++ml) {
          SCOPED_TRACE(testing::Message() << "offset " << off << ", " << before << " literals before, length "
                                          << ml << ", " << tailLen << " after");
          const Bytes lits(random.begin(), random.begin() + static_cast<long>(before));
          const Bytes tail(random.begin() + 100, random.begin() + 100 + static_cast<long>(tailLen));
          Bytes want = lits;
          for (size_t i = 0; i < ml; ++i) want.push_back(want[want.size() - off]);
          want.insert(want.end(), tail.begin(), tail.end());
          ASSERT_EQ(decodeExact(sequenceBlock(lits, off, ml, tail), want.size()), want);
        }
      }
    }
  }
}

TEST(LZ4Decode, ArgumentChecks) {
  const Wyq8u block[1] = {0};
  Wyq8u out[4];
  int32_t room = 4, sl = 1;
  EXPECT_EQ(wyqsDecodeLZ4_8u(nullptr, 1, out, &room), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeLZ4_8u(block, 1, out, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeLZ4_8u(block, 0, out, &room), ErrSize);
  room = 0;
  EXPECT_EQ(wyqsDecodeLZ4_8u(block, 1, out, &room), ErrSize);
  room = 4;
  const Wyq8u dict[4] = {1, 2, 3, 4};
  EXPECT_EQ(wyqsDecodeLZ4Dict_8u(block, nullptr, out, 0, &room, dict, 4), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeLZ4Dict_8u(block, &sl, out, 0, &room, dict, -1), ErrSize);
}

// The extension sums are checked before they wrap: a literal count past 2^31 - 1 is ErrSize.
TEST(LZ4Decode, OverflowingExtension) {
  Bytes block(1 + 8421506, 0xFF);
  block[0] = 0xF0;
  block.push_back(0x10);
  Wyq8u out[16];
  int32_t room = 16;
  EXPECT_EQ(wyqsDecodeLZ4_8u(block.data(), static_cast<int32_t>(block.size()), out, &room), ErrSize);
  EXPECT_EQ(room, 16);
}

TEST(LZ4Decode, KernelStopsWhenLiteralsFillTheRoom) {
  // Four literals fill a room of 4; a match follows.
  const Bytes block = {0x40, 'w', 'x', 'y', 'z', 0x04, 0x00, 0x00};
  Bytes out(4);
  int32_t sl = static_cast<int32_t>(block.size()), room = 4;
  EXPECT_EQ(wyqsDecodeLZ4Dict_8u(block.data(), &sl, out.data(), 0, &room, nullptr, 0), StatusOk);
  EXPECT_EQ(room, 4);
  EXPECT_EQ(sl, 5);
  // With a dictionary the match that follows does not fit.
  const Wyq8u dict[8] = {};
  Bytes buf(12);
  sl = static_cast<int32_t>(block.size());
  room = 4;
  EXPECT_EQ(wyqsDecodeLZ4Dict_8u(block.data(), &sl, buf.data(), 8, &room, dict, 8), WarnDstFull);
  EXPECT_EQ(room, -1);
  EXPECT_EQ(sl, static_cast<int32_t>(block.size()));
}

TEST(LZ4Decode, DictionaryPlacement) {
  const Bytes dict = {'d', 'i', 'c', 't', 'i', 'o', 'n', 'a', 'r', 'y'};
  // Three literals, then a match of 10 starting 3 bytes before the dictionary end (offset 6 from index 13).
  const Bytes block = {0x36, 'X', 'Y', 'Z', 0x06, 0x00, 0x00};
  Bytes buf(dict.size() + 13, 0xEE);
  int32_t sl = static_cast<int32_t>(block.size()), room = 13;
  ASSERT_EQ(wyqsDecodeLZ4Dict_8u(block.data(), &sl, buf.data(), 10, &room, dict.data(), 10), StatusOk);
  EXPECT_EQ(room, 13);
  EXPECT_EQ(sl, static_cast<int32_t>(block.size()));  // left alone
  // 'a' 'r' 'y' from the dictionary, then 7 from the destination from index 10: X Y Z a r y X.
  const Bytes want = {'X', 'Y', 'Z', 'a', 'r', 'y', 'X', 'Y', 'Z', 'a', 'r', 'y', 'X'};
  EXPECT_EQ(Bytes(buf.begin() + 10, buf.end()), want);
  // An offset reaching before index 0 is ErrSize.
  const Bytes bad = {0x10, 'a', 0x0C, 0x00, 0x00};
  sl = static_cast<int32_t>(bad.size());
  room = 13;
  EXPECT_EQ(wyqsDecodeLZ4Dict_8u(bad.data(), &sl, buf.data(), 10, &room, dict.data(), 10), ErrSize);
}

TEST(LZ4CrossBuild, EncodersAgree) {
  const Bytes in = corpusMix(50000, 50);
  const size_t bound = plainBound(in.size());
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeLZ4_8u", bound, [&](decltype(&wyqsEncodeLZ4_8u) fn, Wyq8u* out) {
    std::vector<Wyq8u> table(16384);
    int32_t len = 0;
    const StatusCode st = fn(in.data(), static_cast<int32_t>(in.size()), out, &len, table.data());
    return st * 1000000 + len;
  }));
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeLZ4DictSafe_8u", bound / 2,
                          [&](decltype(&wyqsEncodeLZ4DictSafe_8u) fn, Wyq8u* out) {
                            std::vector<Wyq8u> table(16384);
                            int32_t n = static_cast<int32_t>(in.size()), len = static_cast<int32_t>(bound / 2);
                            const StatusCode st = fn(in.data() + 1000, 1000, &n, out, &len, table.data(), in.data(), 900);
                            return st * 1000000 + len;
                          }));
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsEncodeLZ4HC_8u", bound, [&](decltype(&wyqsEncodeLZ4HC_8u) fn, Wyq8u* out) {
    HcTables t;
    int32_t n = static_cast<int32_t>(in.size()), len = static_cast<int32_t>(bound);
    const StatusCode st = fn(in.data(), 0, &n, out, &len, t.pair, nullptr, 0, 9);
    return st * 1000000 + len;
  }));
  const Bytes block = encodePlain(in);
  EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsDecodeLZ4_8u", in.size(), [&](decltype(&wyqsDecodeLZ4_8u) fn, Wyq8u* out) {
    int32_t room = static_cast<int32_t>(in.size());
    const StatusCode st = fn(block.data(), static_cast<int32_t>(block.size()), out, &room);
    return st * 1000000 + room;
  }));
}

}  // namespace
