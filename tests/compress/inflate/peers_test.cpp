// Inflate reads the peers' raw deflate streams: zlib at levels 0-9, with Z_FIXED, Z_RLE, Z_HUFFMAN_ONLY and
// a 512-byte window, and libdeflate at levels 0-12, of a small corpus, each decoded in one call and
// streamed (13-byte input pieces into 3000-byte chunks with a 32 KiB ring).
//
// The peers are x86-64 packages. The x86-64 tests write the streams into the build tree (with, per build,
// digests of what it decoded); the ia32 tests read them from the x86-64 tree and hold each ia32 build to the
// digests of its x86-64 twin. Without the x86-64 tree the ia32 case reports itself skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compress/inflate/corpus.h"
#include "support/crossbuild.h"
#include "support/inflate_driver.h"
#include "support/test_code.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_ZLIB)
#include <zlib.h>
#endif
#if defined(WYQ_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#endif

using namespace wyq::test;

namespace {

struct PeerStream {
  std::string label;  // peer and setting
  size_t item;        // corpus index
  std::vector<uint8_t> bytes;
};

const std::vector<CorpusItem>& corpus() {
  static const std::vector<CorpusItem> c = inflateCorpus();
  return c;
}

#if defined(WYQ_HAVE_ZLIB) && defined(WYQ_HAVE_LIBDEFLATE)
std::vector<uint8_t> zlibRaw(const std::vector<uint8_t>& in, int level, int strategy, int windowBits) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -windowBits, 8, strategy), Z_OK);
  std::vector<uint8_t> out(deflateBound(&z, in.size()) + 64);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<uint8_t> libdeflateRaw(const std::vector<uint8_t>& in, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, in.size()) + 64);
  out.resize(libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

std::vector<PeerStream> makePeerStreams() {
  std::vector<PeerStream> s;
  for (size_t i = 0; i < corpus().size(); ++i) {
    const std::vector<uint8_t>& d = corpus()[i].data;
    for (int level = 0; level <= 9; ++level)
      s.push_back({"zlib-" + std::to_string(level), i, zlibRaw(d, level, Z_DEFAULT_STRATEGY, 15)});
    s.push_back({"zlib-fixed", i, zlibRaw(d, 6, Z_FIXED, 15)});
    s.push_back({"zlib-rle", i, zlibRaw(d, 6, Z_RLE, 15)});
    s.push_back({"zlib-huffman", i, zlibRaw(d, 6, Z_HUFFMAN_ONLY, 15)});
    s.push_back({"zlib-window512", i, zlibRaw(d, 9, Z_DEFAULT_STRATEGY, 9)});
    for (int level = 0; level <= 12; ++level)
      s.push_back({"libdeflate-" + std::to_string(level), i, libdeflateRaw(d, level)});
  }
  return s;
}
#endif

const InflateApi kApi{wyqsInflate_8u, wyqsInflateBuildHuffTable};
const InflateOptions kStreamed{13, 3000, 32768, 0, size_t{64} << 20};

// FNV-1a over the decoded bytes, with their count.
std::string digest(const std::vector<uint8_t>& v) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t b : v) h = (h ^ b) * 0x100000001B3ull;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%zu:%016llx", v.size(), static_cast<unsigned long long>(h));
  return buf;
}

// Decodes every stream in one call and streamed; returns one digest line per stream and mode.
std::vector<std::string> decodeAll(const std::vector<PeerStream>& streams) {
  std::vector<std::string> lines;
  for (const PeerStream& s : streams) {
    const std::vector<uint8_t>& want = corpus()[s.item].data;
    for (bool streamed : {false, true}) {
      const InflateRun r = inflateRaw(kApi, s.bytes.data(), s.bytes.size(), streamed ? kStreamed : InflateOptions{});
      const std::string what = s.label + " " + corpus()[s.item].name + (streamed ? " streamed" : " one call");
      EXPECT_TRUE(r.ok()) << what << ": status " << r.status << " " << r.error;
      EXPECT_TRUE(r.out == want) << what << ": " << r.out.size() << " bytes decoded, " << want.size() << " expected";
      lines.push_back(what + " " + digest(r.out));
    }
  }
  return lines;
}

std::string twinCode() { return std::string("j") + (WYQ_TEST_CODE + 1); }

#if defined(__x86_64__)
#if defined(WYQ_HAVE_ZLIB) && defined(WYQ_HAVE_LIBDEFLATE)
TEST(InflatePeers, ReadsZlibAndLibdeflateStreams) {
  std::string error;
  const std::string dir = peerStreamsDir(&error);
  ASSERT_EQ(error, "");
  const std::vector<PeerStream> streams = makePeerStreams();
  const std::vector<std::string> lines = decodeAll(streams);
  if (::testing::Test::HasFailure()) return;
  // For the ia32 twins: the streams (every build writes the same bytes; each file is replaced whole) and
  // this build's digests.
  std::string cmd = "mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ostringstream manifest;
  for (size_t k = 0; k < streams.size(); ++k) {
    const std::string file = dir + "/stream" + std::to_string(k) + ".bin";
    const std::string tmp = file + "." + WYQ_TEST_CODE;
    std::ofstream(tmp, std::ios::binary).write(reinterpret_cast<const char*>(streams[k].bytes.data()),
                                               static_cast<std::streamsize>(streams[k].bytes.size()));
    ASSERT_EQ(std::rename(tmp.c_str(), file.c_str()), 0);
    manifest << streams[k].label << " " << streams[k].item << "\n";
  }
  const auto writeWhole = [](const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp" + WYQ_TEST_CODE;
    std::ofstream(tmp) << text;
    return std::rename(tmp.c_str(), path.c_str()) == 0;
  };
  std::string d;
  for (const std::string& l : lines) d += l + "\n";
  ASSERT_TRUE(writeWhole(dir + "/manifest.txt", manifest.str()));
  ASSERT_TRUE(writeWhole(dir + "/" + WYQ_TEST_CODE + ".digests", d));
}
#else
TEST(InflatePeers, ReadsZlibAndLibdeflateStreams) { GTEST_SKIP() << "zlib or libdeflate not installed"; }
#endif
#else
TEST(InflatePeers, GivesTheBytesOfTheX64Twin) {
  std::string error;
  const std::string dir = peerStreamsDir(&error);
  ASSERT_EQ(error, "");
  std::ifstream manifest(dir + "/manifest.txt"), twin(dir + "/" + twinCode() + ".digests");
  if (!manifest || !twin)
    GTEST_SKIP() << "no streams of the x86-64 build " << twinCode() << " in " << dir
                 << " (run the x86-64 tests first)";
  std::vector<PeerStream> streams;
  std::string label;
  size_t item;
  while (manifest >> label >> item) {
    ASSERT_LT(item, corpus().size());
    std::ifstream f(dir + "/stream" + std::to_string(streams.size()) + ".bin", std::ios::binary);
    ASSERT_TRUE(f);
    streams.push_back({label, item, std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {})});
  }
  ASSERT_FALSE(streams.empty());
  std::vector<std::string> want;
  for (std::string l; std::getline(twin, l);) want.push_back(l);
  EXPECT_EQ(decodeAll(streams), want);
}
#endif

}  // namespace
