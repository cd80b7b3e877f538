// The encoders' whole output on the test corpus, byte for byte, against digests recorded from the encoder
// as it stood before its speed work: every level of the table, the levels streamed in pieces with small
// blocks, and the fastest encoder in its three header modes with plenty of room and with small rooms. A
// change that keeps the streams decodable but moves a single bit (another match, another split, another
// order of stores) fails here. The SSSE3 builds hash by table, the others by CRC-32C, so each family has
// its own column. WYQ_PRINT_DIGESTS=1 prints the running build's column (to record it anew only when the
// output is meant to change).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "compress/deflate/deflate_driver.h"
#include "compress/inflate/corpus.h"
#include "support/test_code.h"

using namespace wyq::test;

namespace {

struct Recorded {
  const char* what;
  uint64_t crcHash, tableHash;
};

// FNV-1a over each item's stream, its length first, so that streams that only move bytes between items
// differ.
struct Digest {
  uint64_t h = 0xCBF29CE484222325ull;
  void byte(uint8_t b) { h = (h ^ b) * 0x100000001B3ull; }
  void stream(const std::vector<uint8_t>& s) {
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(static_cast<uint64_t>(s.size()) >> (8 * i)));
    for (uint8_t b : s) byte(b);
  }
};

struct Config {
  std::string what;
  std::vector<uint8_t> (*make)(const DeflateApi&, const std::vector<uint8_t>&, int, size_t, std::string*);
  int mode;
  size_t size;  // piece (levels) or room (fastest); 0: whole
};

std::vector<uint8_t> levelMaker(const DeflateApi& api, const std::vector<uint8_t>& d, int level, size_t piece,
                                std::string* trouble) {
  LevelOptions o;
  o.level = level;
  o.piece = piece;
  if (piece) o.records = 1000;
  o.trouble = trouble;
  return levelStream(api, d, o);
}

std::vector<uint8_t> fastestMaker(const DeflateApi& api, const std::vector<uint8_t>& d, int header, size_t room,
                                  std::string* trouble) {
  FastestOptions o;
  o.header = static_cast<FastestHeader>(header);
  o.room = room;
  o.trouble = trouble;
  return fastestStream(api, d, o);
}

std::vector<Config> configs() {
  std::vector<Config> c;
  for (int level = 0; level < 30; ++level) c.push_back({"level " + std::to_string(level), levelMaker, level, 0});
  for (int level : {1, 6, 9})
    c.push_back({"level " + std::to_string(level) + " pieces", levelMaker, level, 30000});
  const char* names[] = {"fixed", "precomputed", "quick"};
  for (FastestHeader h : {FastestHeader::Fixed, FastestHeader::Precomputed, FastestHeader::Quick})
    for (size_t room : {size_t{0}, size_t{4096}, size_t{37}})
      c.push_back({std::string("fastest ") + names[static_cast<int>(h)] + " room " + std::to_string(room),
                   fastestMaker, static_cast<int>(h), room});
  return c;
}

// Recorded with the encoder before its speed work (x86-64 AVX2 and SSSE3 builds).
const Recorded kRecorded[] = {
#include "recorded_streams.inc"
};

TEST(DeflateRecordedStreams, EveryLevelAndModeOnTheCorpus) {
  const DeflateApi api = linkedApi();
  const std::vector<CorpusItem> corpus = inflateCorpus();
  const bool tableHash = std::string(WYQ_TEST_CODE).find('6') != std::string::npos;
  const bool print = std::getenv("WYQ_PRINT_DIGESTS") != nullptr;
  const std::vector<Config> cs = configs();
  ASSERT_EQ(cs.size(), std::size(kRecorded));
  for (size_t i = 0; i < cs.size(); ++i) {
    Digest d;
    std::string trouble;
    for (const CorpusItem& item : corpus) d.stream(cs[i].make(api, item.data, cs[i].mode, cs[i].size, &trouble));
    ASSERT_EQ(trouble, "") << cs[i].what;
    if (print) std::printf("    {\"%s\", 0x%016llXull},\n", cs[i].what.c_str(), static_cast<unsigned long long>(d.h));
    EXPECT_EQ(cs[i].what, kRecorded[i].what);
    EXPECT_EQ(d.h, tableHash ? kRecorded[i].tableHash : kRecorded[i].crcHash) << cs[i].what;
  }
}

}  // namespace
