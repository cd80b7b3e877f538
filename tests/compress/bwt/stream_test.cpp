// Whole streams: our stages chained as a compressor (blocks of 200,000 bytes of run-length output, so that
// 1 MiB makes several) read by libbz2, and libbz2's streams at block sizes 1 and 9 read by our decoding
// stages (unpack, decode, block decoder, run-length decoder, CRC check), on the inflate corpus; without
// libbz2 (the 32-bit tests) our own decoder reads our streams. A stream whose CRC or magic is damaged is
// refused.
#include <gtest/gtest.h>

#include <vector>

#include "compress/bwt/bz2_stream.h"
#include "compress/inflate/corpus.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_BZIP2)
#include <bzlib.h>
#endif

using namespace wyq::test;

namespace {

const Bz2Api api = linkedBz2Api();

std::vector<CorpusItem> corpus() {
  std::vector<CorpusItem> c = inflateCorpus();
  std::vector<uint8_t> rep(300000);
  for (size_t i = 0; i < rep.size(); ++i) rep[i] = "abcdefg"[i % 7];  // the doubling sort takes over
  c.push_back({"period-7", rep});
  c.push_back({"zeros", std::vector<uint8_t>(250000, 0)});
  return c;
}

TEST(Bz2Stream, OurStreamsDecode) {
  for (const CorpusItem& item : corpus()) {
    SCOPED_TRACE(item.name);
    const std::vector<uint8_t> z = bz2CompressStages(api, item.data);
    ASSERT_FALSE(z.empty());
    std::vector<uint8_t> back;
    ASSERT_TRUE(bz2DecompressStages(api, z.data(), z.size(), &back));
    EXPECT_EQ(back, item.data);
#if defined(WYQ_HAVE_BZIP2)
    std::vector<char> out(item.data.size() + 1);
    unsigned int outLen = static_cast<unsigned int>(out.size());  // one spare byte: never null
    ASSERT_EQ(BZ2_bzBuffToBuffDecompress(out.data(), &outLen, reinterpret_cast<char*>(const_cast<uint8_t*>(z.data())),
                                         static_cast<unsigned int>(z.size()), 0, 0),
              BZ_OK);
    ASSERT_EQ(outLen, item.data.size());
    EXPECT_TRUE(std::equal(item.data.begin(), item.data.end(), reinterpret_cast<uint8_t*>(out.data())));
#endif
  }
}

TEST(Bz2Stream, DamagedStreamsAreRefused) {
  const std::vector<uint8_t> data = corpusText(5000, 9);
  std::vector<uint8_t> z = bz2CompressStages(api, data);
  std::vector<uint8_t> back;
  ASSERT_TRUE(bz2DecompressStages(api, z.data(), z.size(), &back));
  for (size_t at : {size_t{4}, size_t{11}, z.size() / 2, z.size() - 3}) {
    std::vector<uint8_t> bad = z;
    bad[at] ^= 0x10;
    EXPECT_FALSE(bz2DecompressStages(api, bad.data(), bad.size(), &back)) << at;
  }
}

#if defined(WYQ_HAVE_BZIP2)
TEST(Bz2Stream, PeerStreamsDecode) {
  for (const CorpusItem& item : corpus()) {
    for (int level : {1, 9}) {
      SCOPED_TRACE(item.name + " level " + std::to_string(level));
      std::vector<char> z(item.data.size() + item.data.size() / 50 + 1000);
      unsigned int zLen = static_cast<unsigned int>(z.size());
      char none = 0;  // libbz2 takes no null source, even for 0 bytes
      char* src = item.data.empty() ? &none : reinterpret_cast<char*>(const_cast<uint8_t*>(item.data.data()));
      ASSERT_EQ(BZ2_bzBuffToBuffCompress(z.data(), &zLen, src,
                                         static_cast<unsigned int>(item.data.size()), level, 0, 0),
                BZ_OK);
      std::vector<uint8_t> back;
      ASSERT_TRUE(bz2DecompressStages(api, reinterpret_cast<uint8_t*>(z.data()), zLen, &back));
      EXPECT_EQ(back, item.data);
      if (item.data.size() < 100000) {  // and with little room a call
        ASSERT_TRUE(bz2DecompressStages(api, reinterpret_cast<uint8_t*>(z.data()), zLen, &back, 7));
        EXPECT_EQ(back, item.data);
      }
    }
  }
}
#endif

}  // namespace
