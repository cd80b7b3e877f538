// The streaming behaviour of wyqsInflate_8u held to fixed traces: every stream of the corpus (made with our
// own encoders at levels 1 and 6, so the bytes do not depend on a peer's version) and hand-made streams of
// edge matches, decoded whole and in input pieces of 1, 2, 13 and 4,096 bytes with output rooms of 1, 258
// and 3,000 bytes, must return in every call the same status, mode, bytes taken and written, bits held and
// saved step as the decoder these traces were recorded from. A faster hot loop may change how it gets
// there, never what a caller sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "compress/deflate/deflate_driver.h"
#include "compress/inflate/corpus.h"
#include "compress/inflate/stream_builder.h"
#include "support/inflate_driver.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqcompress.h"

using namespace wyq::test;

namespace {

const InflateApi kApi{wyqsInflate_8u, wyqsInflateBuildHuffTable};

struct Stream {
  std::string name;
  std::vector<uint8_t> bytes, decoded;
};

// Matches at the edges of the copy paths: distances 1 to 8 at lengths 3 to 258 (tails shorter than the
// pattern included), distance 32,768 reaching the oldest byte a 32 KiB ring holds, a match reaching the
// stream's first byte; then blocks of one or two symbols, so block ends fall inside a hot loop's lookahead
// under each table format, and a stored block right after them.
Stream edgeStream() {
  Rng rng(5);
  StreamBuilder b;
  std::vector<Sym> s;
  for (int i = 0; i < 300; ++i) s.push_back({0, 0, static_cast<uint8_t>(rng.next())});
  s.push_back({258, 300, 0});
  s.push_back({3, 558, 0});
  for (int i = 0; i < 33000; ++i) s.push_back({0, 0, static_cast<uint8_t>('a' + rng.below(26))});
  s.push_back({258, 32768, 0});
  s.push_back({3, 32768, 0});
  for (uint32_t d = 1; d <= 8; ++d)
    for (uint32_t len : {3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 100u, 257u, 258u}) {
      s.push_back({0, 0, static_cast<uint8_t>(rng.next())});
      s.push_back({len, d, 0});
    }
  b.block(s, false, lensWithLongest(286, 8, 15, 200), lensWithLongest(30, 4, 15, 15));
  const std::vector<std::pair<std::vector<uint16_t>, std::vector<uint16_t>>> formats = {
      {{}, {}},
      {lensWithLongest(286, 8, 11, 200), lensWithLongest(30, 4, 10, 15)},
      {lensWithLongest(286, 8, 15, 200), lensWithLongest(30, 4, 14, 15)}};
  for (int round = 0; round < 3; ++round)
    for (const auto& f : formats) {
      b.block({}, false, f.first, f.second);
      b.block({{0, 0, 'x'}}, false, f.first, f.second);
      b.block({{0, 0, 'y'}, {5, 1, 0}}, false, f.first, f.second);
    }
  b.stored({1, 2, 3}, false);
  b.block({{0, 0, 'z'}, {258, 32768, 0}}, true);
  return {"edges", b.bytes(), b.decoded()};
}

const std::vector<Stream>& streams() {
  static const std::vector<Stream> v = [] {
    std::vector<Stream> r;
    const DeflateApi api = linkedApi();
    // The SSSE3 builds hash with tables where the others use the CRC-32C instruction, so their encoders
    // make other streams, with traces of their own.
    const std::string code = WYQ_TEST_CODE;
    const std::string hash = code.size() > 1 && code[1] == '6' ? " (table hash)" : "";
    for (const CorpusItem& item : inflateCorpus())
      for (int level : {1, 6}) {
        LevelOptions o;
        o.level = level;
        r.push_back({item.name + "-" + std::to_string(level) + hash, levelStream(api, item.data, o), item.data});
      }
    r.push_back(edgeStream());
    return r;
  }();
  return v;
}

struct Feed {
  const char* name;
  InflateOptions opt;
};
std::vector<Feed> feeds() {
  std::vector<Feed> f;
  const size_t kMax = size_t{4} << 20;
  const struct {
    const char* name;
    size_t piece;
  } pieces[] = {{"whole", 0}, {"piece 1", 1}, {"piece 2", 2}, {"piece 13", 13}, {"piece 4096", 4096}};
  // Rooms: the whole buffer, one byte a call into one buffer, and 258- and 3,000-byte chunks whose older
  // output moves into a 32 KiB ring.
  for (const auto& p : pieces) {
    f.push_back({p.name, {p.piece, 0, 0, 0, kMax}});
    f.push_back({p.name, {p.piece, 0, 0, 1, kMax}});
    f.push_back({p.name, {p.piece, 258, 32768, 0, kMax}});
    f.push_back({p.name, {p.piece, 3000, 32768, 0, kMax}});
  }
  return f;
}
std::string feedName(const Feed& f) {
  const size_t room = f.opt.chunk ? f.opt.chunk : f.opt.roomPerCall;
  return std::string(f.name) + (room ? ", room " + std::to_string(room) : ", one buffer");
}

// The traces recorded (stream, feed) -> FNV-1a of the calls' results, per wyqs call as the driver folds them.
const std::map<std::string, uint64_t>& recorded() {
  static const std::map<std::string, uint64_t> m = {
#include "compress/inflate/streaming_traces.inc"
  };
  return m;
}

TEST(InflateStreaming, CallsReturnTheRecordedTraces) {
  const std::vector<Feed> fs = feeds();
  std::string fresh;
  for (const Stream& s : streams()) {
    // Every (piece, room) pair on the small streams; the 1 MiB streams take one byte of room a call only
    // with whole input, and pieces of 1 and 2 bytes only into 3,000-byte chunks (the small streams hold
    // the other pairs, at a tenth of the time).
    const bool big = s.decoded.size() > 100000;
    for (const Feed& f : fs) {
      if (big && f.opt.roomPerCall == 1 && f.opt.inputPiece != 0) continue;
      if (big && (f.opt.inputPiece == 1 || f.opt.inputPiece == 2) && f.opt.chunk != 3000) continue;
      const InflateRun r = inflateRaw(kApi, s.bytes.data(), s.bytes.size(), f.opt);
      const std::string key = s.name + " / " + feedName(f);
      ASSERT_TRUE(r.ok()) << key << ": status " << r.status << " " << r.error;
      ASSERT_TRUE(r.out == s.decoded) << key;
      char line[160];
      std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxull},\n", key.c_str(),
                    static_cast<unsigned long long>(r.trace));
      fresh += line;
      const auto it = recorded().find(key);
      if (it == recorded().end()) ADD_FAILURE() << "no trace recorded for " << key;
      else EXPECT_EQ(r.trace, it->second) << key;
    }
  }
  if (::testing::Test::HasFailure()) std::printf("traces of this decoder:\n%s", fresh.c_str());
}

}  // namespace
