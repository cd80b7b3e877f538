// Round trips: every stream the encoder primitives make, as a caller assembles them, decodes to its input
// with zlib (x86-64) and with our inflate: the level driver at levels across the table with fixed and
// dynamic blocks, the Fast and Slow matchers with rows of their own, the fastest encoder in its three
// modes, streamed input, a preset dictionary, a stored block indexed before matched data, zlib and gzip
// framing; and every build's streams decoded by every build, SSSE3 builds and CRC-32C builds alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compress/deflate/deflate_driver.h"
#include "compress/inflate/corpus.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

// The corpus is built on the first call and then shared by reference, because the 1 MiB mix is
// costly to make again. Tests pick items by position: 2 is text, 4 is runs, 5 is the mix.
// Reordering inflateCorpus would silently change what they cover, and the tests that cut 200000 or
// 300000 bytes from item 5 rely on its length.
const std::vector<CorpusItem>& corpus() {
  static const std::vector<CorpusItem> c = inflateCorpus();
  return c;
}

// Short inputs around the matchers' bounds (261, 258, 3) and the window size.
const std::vector<CorpusItem>& edgeInputs() {
  // Returning the same static object on each call also gives it a stable address, which the level
  // test compares to tell this set from the corpus.
  static const std::vector<CorpusItem> c = [] {
    std::vector<CorpusItem> v;
    for (size_t n : {2, 3, 4, 5, 7, 257, 258, 259, 260, 261, 262, 263, 300, 32767, 32768, 32769, 65600})
      v.push_back({"text-" + std::to_string(n), corpusText(n, 10 + n)});
    // One repeated byte is the extreme case for overlapping matches: distance 1, with far more
    // bytes than one match of 258 can cover.
    std::vector<uint8_t> same(1000, 'a');
    v.push_back({"same-1000", same});
    return v;
  }();
  return c;
}

const int kLevels[] = {0, 1, 4, 6, 9, 10, 15, 19, 20, 25, 29};

TEST(DeflateRoundTrip, LevelsWithFixedAndDynamicBlocks) {
  const DeflateApi api = linkedApi();
  // The loop holds pointers to the two sets rather than copies, so the address comparison below
  // can tell which set an item came from.
  for (const auto* set : {&corpus(), &edgeInputs()})
    for (const CorpusItem& item : *set)
      for (int level : kLevels)
        for (Codes codes : {Codes::Fixed, Codes::Dynamic}) {
          // The edge inputs run at fewer levels to save time: of kLevels, 0, 1, 10, 15, 20, 25 and
          // 29 stay, while 4, 6, 9 and 19 are skipped.
          if (set == &edgeInputs() && level % 5 != 0 && level != 1 && level != 29) continue;
          // Declared inside the innermost loop, so a message from one stream can't be blamed on
          // the next. It is checked before decoding, so that a problem noted while encoding is
          // reported first.
          std::string trouble;
          LevelOptions o;
          o.level = level;
          o.codes = codes;
          o.trouble = &trouble;
          const std::vector<uint8_t> s = levelStream(api, item.data, o);
          const std::string what = item.name + " level " + std::to_string(level) +
                                   (codes == Codes::Fixed ? " fixed" : " dynamic");
          ASSERT_EQ(trouble, "") << what;
          ASSERT_TRUE(decodesTo(s, item.data)) << what;
        }
}

TEST(DeflateRoundTrip, StreamedInPiecesAndSmallBlocks) {
  const DeflateApi api = linkedApi();
  const std::vector<uint8_t>& mix = corpus()[5].data;
  // A prefix of the 1 MiB mix. The bytes field of a case must not exceed these 200000, since the
  // input is cut from this vector.
  const std::vector<uint8_t> data(mix.begin(), mix.begin() + 200000);
  struct Case {
    size_t piece, bytes;
    int32_t records;
  };
  // One and two records a block run the lazy matcher's greedy fallback and its one-record reserve.
  const Case cases[] = {{1000, 200000, 16384}, {65536, 200000, 777}, {4099, 3000, 1}, {300, 3000, 2}};
  for (int level : {0, 1, 6, 9, 20, 29})
    for (const Case& c : cases) {
      std::string trouble;
      LevelOptions o;
      o.level = level;
      o.piece = c.piece;
      o.records = c.records;
      o.codes = c.records < 3 ? Codes::Fixed : Codes::Dynamic;  // no code tables for a record or two
      o.trouble = &trouble;
      // The cases with one or two records a block use just 3000 bytes, because such blocks are
      // many. With pieces of 300 that input arrives in 10 parts, while a piece of 4099 already
      // covers it whole.
      const std::vector<uint8_t> in(data.begin(), data.begin() + c.bytes);
      const std::vector<uint8_t> s = levelStream(api, in, o);
      const std::string what = "level " + std::to_string(level) + " pieces of " + std::to_string(c.piece) + ", " +
                               std::to_string(c.records) + " records a block";
      ASSERT_EQ(trouble, "") << what;
      ASSERT_TRUE(decodesTo(s, in)) << what;
    }
}

TEST(DeflateRoundTrip, OwnRowsAndWindowSizes) {
  const DeflateApi api = linkedApi();
  struct Case {
    // The options take the address of this row, so the case array has to outlive the levelStream
    // call; looping by const reference keeps the pointer valid.
    DeflateLevelRow row;
    bool lazy;
    uint32_t winSize, hashSize;
  };
  // Window and hash sizes are powers of two, varied independently of each other, so small windows
  // meet large tables and the reverse.
  const Case cases[] = {
      {{0, 0, 0, 0}, false, 256, 256},      {{0, 0, 0, 0}, false, 32768, 65536}, {{1, 4, 4, 4}, false, 4096, 1024},
      {{7, 5, 300, 300}, false, 512, 65536}, {{1, 4, 4, 4}, true, 256, 256},      {{3, 4, 258, 4}, true, 32768, 256},
      {{64, 4, 16, 258}, true, 1024, 4096}, {{2000, 258, 258, 258}, true, 32768, 32768},
  };
  for (const Case& c : cases)
    for (size_t item : {2, 4, 5}) {
      std::string trouble;
      LevelOptions o;
      o.row = &c.row;
      o.lazy = c.lazy;
      o.winSize = c.winSize;
      o.hashSize = c.hashSize;
      o.trouble = &trouble;
      const std::vector<uint8_t>& d = corpus()[item].data;
      // The text and runs items have 20000 bytes and are used whole; the mix is cut to 300000. The
      // min keeps the end iterator inside the shorter items.
      const std::vector<uint8_t> in(d.begin(), d.begin() + std::min<size_t>(d.size(), 300000));
      const std::vector<uint8_t> s = levelStream(api, in, o);
      const std::string what = corpus()[item].name + (c.lazy ? " slow" : " fast") + " chain " +
                               std::to_string(c.row.chainLimit) + " window " + std::to_string(c.winSize);
      ASSERT_EQ(trouble, "") << what;
      ASSERT_TRUE(decodesTo(s, in)) << what;
    }
}

TEST(DeflateRoundTrip, FastestEncoderModes) {
  const DeflateApi api = linkedApi();
  for (const auto* set : {&corpus(), &edgeInputs()})
    for (const CorpusItem& item : *set)
      for (FastestHeader h : {FastestHeader::Fixed, FastestHeader::Precomputed, FastestHeader::Quick})
        for (size_t piece : {size_t{0}, size_t{5000}}) {
          std::string trouble;
          FastestOptions o;
          o.header = h;
          // Zero leaves the input whole; 5000 splits the longer items, so the encoder has to carry
          // its state from one call to the next.
          o.piece = piece;
          o.trouble = &trouble;
          const std::vector<uint8_t> s = fastestStream(api, item.data, o);
          const std::string what = item.name + " header mode " + std::to_string(static_cast<int>(h)) + " piece " +
                                   std::to_string(piece);
          ASSERT_EQ(trouble, "") << what;
          ASSERT_TRUE(decodesTo(s, item.data)) << what;
        }
}

// The dictionary's bytes as a stored block before the stream: what our inflate, which takes no preset
// dictionary, decodes to dictionary + data.
std::vector<uint8_t> withStoredPrefix(const std::vector<uint8_t>& dict, const std::vector<uint8_t>& s) {
  // The first byte holds the not-last bit, the stored type 00 and padding. Then come the length
  // and its one's complement, low byte first: 200 gives C8 00 37 FF. The length field has 16 bits,
  // so dict may have at most 65535 bytes; the caller passes at most 32768.
  std::vector<uint8_t> v = {0, static_cast<uint8_t>(dict.size()), static_cast<uint8_t>(dict.size() >> 8),
                            static_cast<uint8_t>(~dict.size()), static_cast<uint8_t>(~dict.size() >> 8)};
  v.insert(v.end(), dict.begin(), dict.end());
  // A stored block ends on a byte boundary, so the stream can follow without shifting its bits.
  v.insert(v.end(), s.begin(), s.end());
  return v;
}

TEST(DeflateRoundTrip, PresetDictionary) {
  const DeflateApi api = linkedApi();
  const std::vector<uint8_t> text = corpusText(60000, 77);
  for (size_t dictLen : {3, 200, 40000})
    for (int level : {0, 1, 6, 10, 29}) {
      const std::vector<uint8_t> dict(text.begin(), text.begin() + dictLen);
      // The data starts at 40000, where the longest dictionary ends, so the two never overlap and
      // the 20000 bytes are the same for each dictionary length.
      const std::vector<uint8_t> data(text.begin() + 40000, text.end());
      LevelOptions o;
      o.level = level;
      o.dictionary = dict;
      std::string trouble;
      o.trouble = &trouble;
      const std::vector<uint8_t> s = levelStream(api, data, o);
      const std::string what = "dictionary " + std::to_string(dictLen) + " level " + std::to_string(level);
      ASSERT_EQ(trouble, "") << what;
      // Only the last window of the dictionary is history.
      const std::vector<uint8_t> kept(dict.end() - std::min<size_t>(dict.size(), 32768), dict.end());
      // Distances in the stream count back through the dictionary, so it has to sit directly
      // before the data. For the 40000-byte dictionary the first 7232 bytes are dropped and 32768
      // remain.
      std::vector<uint8_t> whole = kept;
      whole.insert(whole.end(), data.begin(), data.end());
      ASSERT_TRUE(inflatesTo(withStoredPrefix(kept, s), whole)) << what;
#if defined(WYQ_HAVE_ZLIB)
      // zlib framing with FDICT and the dictionary's Adler-32.
      Wyq32u dictId = 1, adler = 1;
      // Two separate checksums, both starting from 1 as Adler-32 requires: the identifier covers
      // the kept dictionary alone, the trailer covers the data alone.
      wyqsAdler32_8u(kept.data(), static_cast<int32_t>(kept.size()), &dictId);
      wyqsAdler32_8u(data.data(), static_cast<int32_t>(data.size()), &adler);
      // In 0xBB the bit 0x20 announces a dictionary identifier, and the low bits make the header a
      // multiple of 31: 0x78BB is 30907, or 31 * 997. Changing either byte means working out the
      // check bits again. The identifier follows, high byte first.
      std::vector<uint8_t> z = {0x78, 0xBB, static_cast<uint8_t>(dictId >> 24), static_cast<uint8_t>(dictId >> 16),
                                static_cast<uint8_t>(dictId >> 8), static_cast<uint8_t>(dictId)};
      z.insert(z.end(), s.begin(), s.end());
      for (int k = 3; k >= 0; --k) z.push_back(static_cast<uint8_t>(adler >> (8 * k)));
      ASSERT_TRUE(zlibInflatesTo(z, data, 15, kept)) << what;
      // Of the lengths here just 40000 passes the condition, at levels 1, 6 and 29; the stream
      // must then stay below 6666 bytes for 20000 of data.
      if (dictLen >= 258 && level != 0 && level != 10) ASSERT_LT(s.size(), data.size() / 3) << what;
#endif
    }
}

TEST(DeflateRoundTrip, StoredBlockIndexedBeforeMatchedData) {
  const DeflateApi api = linkedApi();
  // A stored block of text, then a fixed block whose data repeats it: long matches reach into the stored
  // part only when UpdateHash indexed it.
  const std::vector<uint8_t> part = corpusText(3000, 5);
  for (int mode : {0, 1}) {
    // Indexed by the bool: element 0 counts the records without indexing, element 1 those with it.
    int32_t records[2] = {};
    for (bool indexed : {false, true}) {
      const int level = mode ? 1 : 0;
      std::vector<uint8_t> buf = part;
      buf.insert(buf.end(), part.begin(), part.end());
      // Both tables start afresh in each run, or the unindexed run could find entries of an
      // earlier one. Read as a position, -32768 lies 35768 bytes before the first matched
      // position, 3000, and so outside the 32768-byte window.
      std::vector<int32_t> head(4096, -32768), chain(32768, -32768);
      if (indexed)
        ASSERT_EQ(api.updateHash(buf.data(), 0, 3000, head.data(), 4096, chain.data(), 32768, mode), StatusOk);
      BitSink sink(10000);
      sink.put(0, 8);  // a stored block, not the last, to the byte boundary
      // The length and its complement, 3000 and 62535, in 16 bits each as a stored block requires.
      for (uint32_t v : {3000u, 3000u ^ 0xFFFFu}) sink.put(v, 16);
      for (uint8_t b : part) sink.put(b, 8);
      // The matcher starts at the second copy, with its position also at 3000. That agrees with
      // the indexing above, which numbered the first copy from 0, so equal text lies exactly 3000
      // back.
      const Wyq8u* src = buf.data() + 3000;
      Wyq32u n = 3000, pos = 3000;
      std::vector<Wyq8u> lit(4000);
      std::vector<Wyq16u> dist(4000);
      DeflateFreqEntry fl[286] = {}, fd[30] = {};
      // The call lowers cap by the records it writes, so 4000 - cap is their number. A record
      // covers at least one byte, so 3000 bytes can't fill the room, and n must come back as zero.
      int32_t cap = 4000;
      ASSERT_EQ(api.lz77(&src, &n, &pos, src, 32768, head.data(), chain.data(), 4096, fl, fd, lit.data(),
                         dist.data(), &cap, level, 2),
                StatusOk);
      ASSERT_EQ(n, 0u);
      records[indexed] = 4000 - cap;
      codeBlock(api, sink, lit, dist, 4000 - cap, fl, fd, Codes::Fixed, true, nullptr);
      // The expected output is both copies, 6000 bytes: the stored block gives the first and the
      // coded block the second.
      ASSERT_TRUE(decodesTo(sink.finish(), buf)) << "mode " << mode << (indexed ? " indexed" : "");
    }
    // Decoding succeeds with or without indexing, so the record count is what shows that the index
    // was used. Indexing must take less than half the records: against 400 without it, 199 would
    // pass and 200 would not.
    EXPECT_LT(records[1] * 2, records[0]) << "mode " << mode;
  }
}

#if defined(WYQ_HAVE_ZLIB)
TEST(DeflateRoundTrip, ZlibAndGzipFraming) {
  const DeflateApi api = linkedApi();
  const std::vector<uint8_t>& data = corpus()[2].data;
  LevelOptions o;
  const std::vector<uint8_t> raw = levelStream(api, data, o);
  // The starting values differ: Adler-32 begins at 1, CRC-32 at 0.
  Wyq32u adler = 1, crc = 0;
  wyqsAdler32_8u(data.data(), static_cast<int32_t>(data.size()), &adler);
  wyqsCRC32_8u(data.data(), static_cast<int32_t>(data.size()), &crc);
  // The header 0x789C is 30876, or 31 * 996, with the dictionary bit clear, so the raw stream
  // follows at once.
  std::vector<uint8_t> z = {0x78, 0x9C};
  z.insert(z.end(), raw.begin(), raw.end());
  for (int k = 3; k >= 0; --k) z.push_back(static_cast<uint8_t>(adler >> (8 * k)));
  EXPECT_TRUE(zlibInflatesTo(z, data, 15));
  // The fixed ten-byte gzip header: magic, method 8 for deflate, no flags, a zero time so that the
  // bytes don't vary, no extra flags, and system 3. Without flags no optional fields come before
  // the stream.
  std::vector<uint8_t> g = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  g.insert(g.end(), raw.begin(), raw.end());
  // The gzip trailer is low byte first, unlike the zlib one: the CRC, then the input length, where
  // 20000 is 20 4E 00 00.
  for (int k = 0; k < 4; ++k) g.push_back(static_cast<uint8_t>(crc >> (8 * k)));
  for (int k = 0; k < 4; ++k) g.push_back(static_cast<uint8_t>(data.size() >> (8 * k)));
  // In zlib's window argument, 31 is 15 plus 16, which selects gzip framing; the plain 15 above
  // selects zlib framing.
  EXPECT_TRUE(zlibInflatesTo(g, data, 31));
}
#endif

// One instruction set gives the same bytes on both archs: the x86-64 tests write each build's streams
// into the build tree, the ia32 tests compare theirs with their x86-64 twin's.
std::vector<uint8_t> archStreams() {
  const DeflateApi api = linkedApi();
  const std::vector<uint8_t>& mix = corpus()[5].data;
  const std::vector<uint8_t> in(mix.begin(), mix.begin() + 200000);
  // The streams are joined without lengths between them. Both archs run this same function, so a
  // change of levels, pieces or order makes the files already written stale until the x86-64 tests
  // run again.
  std::vector<uint8_t> all;
  for (int level : {0, 1, 6, 19}) {
    LevelOptions o;
    o.level = level;
    o.piece = 30000;
    const std::vector<uint8_t> s = levelStream(api, in, o);
    all.insert(all.end(), s.begin(), s.end());
  }
  FastestOptions o;
  o.header = FastestHeader::Quick;
  const std::vector<uint8_t> s = fastestStream(api, in, o);
  all.insert(all.end(), s.begin(), s.end());
  return all;
}

TEST(DeflateRoundTrip, SameBytesOnBothArchs) {
  std::string error;
  const std::string dir = peerStreamsDir(&error);
  ASSERT_EQ(error, "");
#if defined(__x86_64__)
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  const std::vector<uint8_t> all = archStreams();
  // Written under a temporary name and then renamed, so that an ia32 test running at the same time
  // finds a complete file or none, not a half-written one.
  const std::string file = dir + "/deflate-" + WYQ_TEST_CODE + ".bin", tmp = file + ".tmp";
  std::ofstream(tmp, std::ios::binary).write(reinterpret_cast<const char*>(all.data()),
                                             static_cast<std::streamsize>(all.size()));
  ASSERT_EQ(std::rename(tmp.c_str(), file.c_str()), 0);
#else
  // The twin's code is this build's code with its first character replaced by j, so the two names
  // must differ in that character alone.
  const std::string twin = std::string("j") + (WYQ_TEST_CODE + 1);
  std::ifstream f(dir + "/deflate-" + twin + ".bin", std::ios::binary);
  if (!f) GTEST_SKIP() << "no streams of the x86-64 build " << twin << " (run the x86-64 tests first)";
  const std::vector<uint8_t> want{std::istreambuf_iterator<char>(f), {}};
  // Compared with == inside EXPECT_TRUE, so a mismatch prints the message and not the long byte
  // vectors.
  EXPECT_TRUE(archStreams() == want) << "the bytes differ from those of " << twin;
#endif
}

// Every build's streams: builds of one hash (SSSE3: the table hash; SSE4.2 and wider: CRC-32C) give the
// same bytes, and every build's inflate reads every build's stream.
TEST(DeflateRoundTrip, EveryBuildReadsEveryBuild) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqcompress", &error);
  ASSERT_EQ(error, "");
  const std::vector<uint8_t>& data = corpus()[5].data;
  const std::vector<uint8_t> in(data.begin(), data.begin() + 300000);
  struct Made {
    std::string build;
    bool crcHash;
    std::vector<std::vector<uint8_t>> streams;
  };
  // All builds encode before any decodes, because the last loop needs the streams of each build
  // for each reader.
  std::vector<Made> made;
  for (const Build& b : builds) {
    DeflateApi api{};
    ASSERT_TRUE(apiOf(b, api, &error)) << error;
    // The hash family is taken from the build's name, so a new table-hash build must have ssse3 in
    // its name to be compared with the right group.
    Made m{b.name, b.name.find("ssse3") == std::string::npos, {}};
    for (int level : {0, 1, 6, 19}) {
      LevelOptions o;
      o.level = level;
      m.streams.push_back(levelStream(api, in, o));
    }
    for (FastestHeader h : {FastestHeader::Fixed, FastestHeader::Quick}) {
      FastestOptions o;
      o.header = h;
      m.streams.push_back(fastestStream(api, in, o));
    }
    made.push_back(m);
  }
  for (const Made& m : made)
    for (const Made& other : made) {
      // Different hashes may find different matches, so bytes are compared within one family;
      // across families the decoding below is the check. The streams compare by position, which
      // works because each build pushes them in the same order.
      if (m.crcHash == other.crcHash) EXPECT_EQ(m.streams, other.streams) << m.build << " and " << other.build;
    }
  for (const Build& b : builds) {
    void* inf = exportOf(b, "wyqsInflate_8u", &error);
    void* bld = exportOf(b, "wyqsInflateBuildHuffTable", &error);
    ASSERT_TRUE(inf && bld) << error;
    // The exports arrive as untyped pointers; decltype takes the signatures from the library's
    // header, so the casts follow any change to the declarations.
    const InflateApi api{reinterpret_cast<decltype(&wyqsInflate_8u)>(inf),
                         reinterpret_cast<decltype(&wyqsInflateBuildHuffTable)>(bld)};
    for (const Made& m : made)
      for (const std::vector<uint8_t>& s : m.streams) {
        // Each reader decodes six streams from each maker, four levels and two header modes, so
        // four builds would give 4 * 4 * 6 = 96 decodes. EXPECT keeps going after a mismatch,
        // which shows all failing pairs in one run.
        const InflateRun r = inflateRaw(api, s.data(), s.size());
        EXPECT_TRUE(r.ok() && r.out == in) << b.name << " reading " << m.build << ": " << r.error;
      }
  }
}

}  // namespace
