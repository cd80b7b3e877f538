// liblz4 as the oracle of the block format, both ways: it decodes every encoder's blocks (the plain,
// room-limited, high-compression and stream forms, with and without dictionaries) into a room of exactly
// the original size, and the decoders read its blocks (fast, accelerated, high-compression, dependent
// blocks and a block after a loaded dictionary). liblz4 is an x86-64 package: elsewhere the cases skip.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compress/inflate/corpus.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_LZ4)
#include <lz4.h>
#include <lz4hc.h>
#endif

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;

#if defined(WYQ_HAVE_LZ4)

// Sizes and contents each strain another part of the format: a single byte is too short for a
// match, random bytes stay mostly literals and make the block longer than its input, runs give
// long overlapping matches, and 400,000 bytes go well past the 65,535-byte reach of an LZ4 offset.
std::vector<CorpusItem> peerCorpus() {
  std::vector<CorpusItem> v;
  v.push_back({"one", {0x33}});
  v.push_back({"text", corpusText(30000, 61)});
  v.push_back({"random", randomVector<uint8_t>(9000, 62)});
  v.push_back({"runs", corpusRuns(40000, 63)});
  v.push_back({"mix", corpusMix(400000, 64)});
  return v;
}

// liblz4's safe decoder into a room of exactly the original size.
bool peerDecodes(const Bytes& block, const Bytes& want, const Bytes* dict = nullptr) {
  // The extra byte keeps out.data() pointing at real storage when want is empty. liblz4 is still
  // told only want.size(), so a block that decodes to more is refused, not absorbed.
  Bytes out(want.size() + 1);
  const int r = dict ? LZ4_decompress_safe_usingDict(reinterpret_cast<const char*>(block.data()),
                                                     reinterpret_cast<char*>(out.data()), static_cast<int>(block.size()),
                                                     static_cast<int>(want.size()),
                                                     reinterpret_cast<const char*>(dict->data()),
                                                     static_cast<int>(dict->size()))
                     : LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(out.data()),
                                           static_cast<int>(block.size()), static_cast<int>(want.size()));
  // liblz4 returns a negative number for a malformed block or too little room and otherwise the
  // decoded count, so this one comparison catches errors and short output alike.
  if (r != static_cast<int>(want.size())) return false;
  out.resize(want.size());
  return out == want;
}

Bytes ourPlain(const Bytes& in) {
  // Worst-case room for input that does not compress: a long literal run costs one more length
  // byte per 255 bytes. For the 9,000 random bytes this gives 9000 + 35 + 16 = 9051.
  Bytes out(in.size() + in.size() / 255 + 16);
  std::vector<Wyq8u> table(16384);
  // This form has no room argument: len only brings back the block's size, so out must be large
  // enough beforehand.
  int32_t len = 0;
  EXPECT_EQ(wyqsEncodeLZ4_8u(in.data(), static_cast<int32_t>(in.size()), out.data(), &len, table.data()), StatusOk);
  out.resize(len);
  return out;
}

Bytes ourSafe(const Bytes& in) {
  Bytes out(in.size() + in.size() / 255 + 16);
  std::vector<Wyq8u> table(16384);
  // Both lengths go in and out: n enters as the source size and returns as the bytes taken, len
  // enters as the room and returns as the bytes written. If the encoder took less than the whole
  // input, peerDecodes would fail on the shorter output.
  int32_t n = static_cast<int32_t>(in.size()), len = static_cast<int32_t>(out.size());
  EXPECT_EQ(wyqsEncodeLZ4Safe_8u(in.data(), &n, out.data(), &len, table.data()), StatusOk);
  out.resize(len);
  return out;
}

Bytes ourHc(const Bytes& in, int level) {
  std::vector<Wyq8u> h(131072), c(262144);
  // The pair only points into h and c, so both vectors have to live through the encode call. The
  // tables are initialised before the first block, which starts at index 0 with no dictionary.
  Wyq8u* pair[2] = {h.data(), c.data()};
  wyqsEncodeLZ4HCHashTableInit_8u(pair);
  Bytes out(in.size() + in.size() / 255 + 16);
  int32_t n = static_cast<int32_t>(in.size()), len = static_cast<int32_t>(out.size());
  EXPECT_EQ(wyqsEncodeLZ4HC_8u(in.data(), 0, &n, out.data(), &len, pair, nullptr, 0, level), StatusOk);
  out.resize(len);
  return out;
}

// Ours on a peer block: the plain decoder into exactly the original size, against guard pages.
void weDecode(const Bytes& block, const Bytes& want) {
  // Both buffers end right at a guard page, so reading one byte past the block or writing one past
  // the original size faults at once instead of passing unnoticed.
  GuardedBuffer<Wyq8u> src(block.size(), Guard::After);
  std::memcpy(src.data(), block.data(), block.size());
  GuardedBuffer<Wyq8u> dst(want.size() ? want.size() : 1, Guard::After);
  // room is the capacity going in and the decoded count coming out. An empty original still gets
  // one byte of room, and the count must then come back as 0.
  int32_t room = static_cast<int32_t>(want.size() ? want.size() : 1);
  ASSERT_EQ(wyqsDecodeLZ4_8u(src.data(), static_cast<int32_t>(block.size()), dst.data(), &room), StatusOk);
  ASSERT_EQ(room, static_cast<int32_t>(want.size()));
  EXPECT_EQ(Bytes(dst.data(), dst.data() + room), want);
}

#endif

TEST(LZ4Peer, PeerReadsOurBlocks) {
#if !defined(WYQ_HAVE_LZ4)
  GTEST_SKIP() << "liblz4 not available";
#else
  for (const auto& item : peerCorpus()) {
    SCOPED_TRACE(item.name);
    EXPECT_TRUE(peerDecodes(ourPlain(item.data), item.data));
    EXPECT_TRUE(peerDecodes(ourSafe(item.data), item.data));
    // Zero and negative levels belong to the contract here: ourHc expects StatusOk for them, and
    // the blocks must decode like those of the ordinary levels.
    for (int level : {1, 9, 0, -3, 12}) EXPECT_TRUE(peerDecodes(ourHc(item.data, level), item.data)) << level;
  }
#endif
}

TEST(LZ4Peer, PeerReadsOurDictionaryBlocks) {
#if !defined(WYQ_HAVE_LZ4)
  GTEST_SKIP() << "liblz4 not available";
#else
  const Bytes all = corpusMix(300000, 71);
  // Consecutive 64 KiB blocks of one buffer, the offset as source index; the peer decodes each with the
  // preceding 64 KiB of its own output as dictionary.
  {
    // One table serves all the blocks. Its entries from earlier blocks are what later ones match
    // against, so the index passed must keep rising with the offset; restarting it at 0 would give
    // wrong distances.
    std::vector<Wyq8u> table(16384);
    Bytes back(all.size());
    for (size_t at = 0; at < all.size(); at += 65536) {
      const size_t len = std::min<size_t>(65536, all.size() - at);
      Bytes out(len + len / 255 + 16);
      int32_t w = 0;
      ASSERT_EQ(wyqsEncodeLZ4Dict_8u(all.data() + at, static_cast<int32_t>(at), static_cast<int32_t>(len), out.data(),
                                     &w, table.data(), nullptr, 0),
                StatusOk);
      // The first block has no history, so d is 0; from the second on it is 65536. The dictionary
      // is the peer's own output just before the write position, so each block builds on the ones
      // already decoded.
      const size_t d = std::min<size_t>(at, 65536);
      const int r = LZ4_decompress_safe_usingDict(reinterpret_cast<const char*>(out.data()),
                                                  reinterpret_cast<char*>(back.data() + at), w, static_cast<int>(len),
                                                  reinterpret_cast<const char*>(back.data() + at - d), static_cast<int>(d));
      ASSERT_EQ(r, static_cast<int>(len)) << at;
    }
    EXPECT_EQ(back, all);
  }
  // A separate dictionary: the table learns it from a block at index 0, the next block (index = its size)
  // refers to a copy of it elsewhere, by the plain and the room-limited forms and the high-compression one.
  {
    const Bytes dict(all.begin(), all.begin() + 40000);
    const Bytes block(all.begin() + 40000, all.begin() + 100000);
    // The dictionary takes indices 0 to 39999 and the block goes on from 40000, so distances run
    // across the join. With offsets up to 65535, the dictionary's first byte is in reach up to
    // block position 25535.
    const int32_t dl = static_cast<int32_t>(dict.size()), bl = static_cast<int32_t>(block.size());
    Bytes scratch(dict.size() * 2);
    for (int form = 0; form < 3; ++form) {
      SCOPED_TRACE(form);
      // Fresh tables for each form, so that nothing one form has learnt helps the next.
      std::vector<Wyq8u> table(16384);
      std::vector<Wyq8u> h(131072), c(262144);
      Wyq8u* pair[2] = {h.data(), c.data()};
      wyqsEncodeLZ4HCHashTableInit_8u(pair);
      int32_t w = 0, n = dl;
      Bytes out(block.size() * 2);
      // Only the forms using the plain table need this learning pass, and its output in scratch is
      // dropped. The high-compression form gets the dictionary solely through the arguments of its
      // own call.
      if (form < 2) {
        ASSERT_EQ(wyqsEncodeLZ4Dict_8u(dict.data(), 0, dl, scratch.data(), &w, table.data(), nullptr, 0), StatusOk);
      }
      // The learning pass left the scratch block's size in w, so both lengths are set again: forms
      // 1 and 2 take n as source size and w as room.
      n = bl;
      w = static_cast<int32_t>(out.size());
      if (form == 0) {
        ASSERT_EQ(wyqsEncodeLZ4Dict_8u(block.data(), dl, bl, out.data(), &w, table.data(), dict.data(), dl), StatusOk);
      } else if (form == 1) {
        ASSERT_EQ(wyqsEncodeLZ4DictSafe_8u(block.data(), dl, &n, out.data(), &w, table.data(), dict.data(), dl),
                  StatusOk);
      } else {
        ASSERT_EQ(wyqsEncodeLZ4HC_8u(block.data(), dl, &n, out.data(), &w, pair, dict.data(), dl, 9), StatusOk);
      }
      out.resize(w);
      EXPECT_TRUE(peerDecodes(out, block, &dict));
      // Ours decodes it too, the dictionary separate.
      Bytes buf(dict.size() + block.size());
      // Output starts at index dl of buf, and the bytes before it stay zero. A decoder that looked
      // for the dictionary there, not in the separate dict, would produce wrong bytes.
      int32_t sl = w, room = bl;
      ASSERT_EQ(wyqsDecodeLZ4Dict_8u(out.data(), &sl, buf.data(), dl, &room, dict.data(), dl), StatusOk);
      EXPECT_EQ(Bytes(buf.begin() + dl, buf.end()), block);
    }
  }
#endif
}

TEST(LZ4Peer, RoomLimitedPrefixesAreReadByThePeer) {
#if !defined(WYQ_HAVE_LZ4)
  GTEST_SKIP() << "liblz4 not available";
#else
  const Bytes in = corpusMix(1500, 72);
  const size_t full = ourPlain(in).size();
  std::vector<Wyq8u> table(16384);
  // Tries every room from one byte to the full block. The status is left unchecked because the
  // input may not fit; what must hold is that the bytes written form a complete block for exactly
  // the first n source bytes.
  for (size_t r = 1; r <= full; ++r) {
    GuardedBuffer<Wyq8u> dst(r, Guard::After);
    int32_t n = static_cast<int32_t>(in.size()), room = static_cast<int32_t>(r);
    wyqsEncodeLZ4Safe_8u(in.data(), &n, dst.data(), &room, table.data());
    ASSERT_TRUE(peerDecodes(Bytes(dst.data(), dst.data() + room), Bytes(in.begin(), in.begin() + n))) << r;
  }
#endif
}

TEST(LZ4Peer, WeReadPeerBlocks) {
#if !defined(WYQ_HAVE_LZ4)
  GTEST_SKIP() << "liblz4 not available";
#else
  for (const auto& item : peerCorpus()) {
    SCOPED_TRACE(item.name);
    const Bytes& in = item.data;
    const int n = static_cast<int>(in.size());
    // With this bound liblz4 cannot run out of room, so w can serve directly as the block's
    // length.
    Bytes out(LZ4_compressBound(n));
    const char* s = reinterpret_cast<const char*>(in.data());
    char* d = reinterpret_cast<char*>(out.data());
    const int cap = static_cast<int>(out.size());
    int w = LZ4_compress_default(s, d, n, cap);
    weDecode(Bytes(out.begin(), out.begin() + w), in);
    // A higher acceleration makes liblz4 skip more positions in its search, giving fewer matches
    // and longer literal runs than the default call.
    w = LZ4_compress_fast(s, d, n, cap, 17);
    weDecode(Bytes(out.begin(), out.begin() + w), in);
    for (int level : {9, 12}) {
      w = LZ4_compress_HC(s, d, n, cap, level);
      weDecode(Bytes(out.begin(), out.begin() + w), in);
    }
  }
  // Dependent blocks: each 64 KiB block refers to the one before, which ours gets as a separate dictionary.
  const Bytes all = corpusMix(300000, 73);
  // The stream refers to earlier input where it lies instead of copying it, so all must stay in
  // place and unchanged between the calls.
  LZ4_stream_t* stream = LZ4_createStream();
  Bytes prev;
  for (size_t at = 0; at < all.size(); at += 65536) {
    const int len = static_cast<int>(std::min<size_t>(65536, all.size() - at));
    Bytes out(LZ4_compressBound(len));
    const int w = LZ4_compress_fast_continue(stream, reinterpret_cast<const char*>(all.data() + at),
                                             reinterpret_cast<char*>(out.data()), len, static_cast<int>(out.size()), 1);
    ASSERT_GT(w, 0);
    // As above, the part of buf before the output is left zero, so matches into the previous block
    // can only be resolved through prev.
    Bytes buf(prev.size() + len);
    int32_t sl = w, room = len;
    const StatusCode st = prev.empty()
                              ? wyqsDecodeLZ4Dict_8u(out.data(), &sl, buf.data(), 0, &room, nullptr, 0)
                              : wyqsDecodeLZ4Dict_8u(out.data(), &sl, buf.data(), static_cast<int32_t>(prev.size()),
                                                     &room, prev.data(), static_cast<int32_t>(prev.size()));
    ASSERT_EQ(st, StatusOk) << at;
    ASSERT_EQ(room, len);
    ASSERT_TRUE(std::equal(buf.begin() + prev.size(), buf.end(), all.begin() + at)) << at;
    // Taken from the source, which the comparison just above has shown equal to the decoded bytes.
    // It must come after decoding, which still needs the old prev.
    prev.assign(all.begin() + at, all.begin() + at + len);
  }
  // A block after a loaded dictionary.
  const Bytes dict(all.begin(), all.begin() + 30000);
  const Bytes block(all.begin() + 30000, all.begin() + 90000);
  // Loading a dictionary makes the stream forget the blocks before it, so this block can refer
  // only to dict and itself. The stream keeps a reference to dict, which must outlive the compress
  // call.
  LZ4_loadDict(stream, reinterpret_cast<const char*>(dict.data()), static_cast<int>(dict.size()));
  Bytes out(LZ4_compressBound(static_cast<int>(block.size())));
  const int w = LZ4_compress_fast_continue(stream, reinterpret_cast<const char*>(block.data()),
                                           reinterpret_cast<char*>(out.data()), static_cast<int>(block.size()),
                                           static_cast<int>(out.size()), 1);
  // The finished block is in out, so the stream is no longer needed for decoding.
  LZ4_freeStream(stream);
  Bytes buf(dict.size() + block.size());
  int32_t sl = w, room = static_cast<int32_t>(block.size());
  ASSERT_EQ(wyqsDecodeLZ4Dict_8u(out.data(), &sl, buf.data(), static_cast<int32_t>(dict.size()), &room, dict.data(),
                                 static_cast<int32_t>(dict.size())),
            StatusOk);
  EXPECT_EQ(Bytes(buf.begin() + dict.size(), buf.end()), block);
#endif
}

}  // namespace
