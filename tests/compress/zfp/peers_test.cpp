// The float block coder against libzfp (Debian's libzfp-dev, x86-64 only), both ways: libzfp decodes each
// build's streams to our decoder's values, and our decoder reads libzfp's streams to libzfp's values, bit
// for bit, in fixed precision, fixed rate and fixed accuracy. libzfp forms its scales as floats, so the
// comparison holds where they exist: blocks above 2^-119.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "compress/zfp/zfp_codec.h"
#include "compress/zfp/zfp_peer.h"
#include "support/compare.h"
#include "support/test_code.h"

using namespace wyq::test;
using namespace wyq::test::zfp;

namespace {

#if defined(WYQ_HAVE_ZFP)

// libzfp's stream at the parameters p.
struct Peer : PeerStream {
  Peer(std::vector<uint8_t> bytes, const Params& p)
      : PeerStream(std::move(bytes), p.minBits, p.maxBits, p.maxPrec, p.minExp) {
    EXPECT_TRUE(ok);
  }
};

Stream peerEncode(const std::vector<Block>& blocks, const Params& p) {
  Peer peer(std::vector<uint8_t>(blocks.size() * 600 + 64), p);
  Stream s;
  int64_t at = 0;
  for (const Block& b : blocks) {
    at += static_cast<int64_t>(zfp_encode_block_float_3(peer.zs, b.data()));
    s.blockEnds.push_back(at);
  }
  zfp_stream_flush(peer.zs);
  s.bytes.assign(peer.buf.begin(), peer.buf.begin() + (at + 7) / 8);
  return s;
}

Decoded peerDecode(const std::vector<uint8_t>& bytes, size_t count, const Params& p) {
  Peer peer(bytes, p);
  Decoded d;
  int64_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    Block b(64);
    at += static_cast<int64_t>(zfp_decode_block_float_3(peer.zs, b.data()));
    d.blocks.push_back(b);
    d.blockEnds.push_back(at);
  }
  return d;
}

double maxAbs(const Block& b) {
  double m = 0;
  for (float v : b) m = std::max(m, std::fabs(static_cast<double>(v)));
  return m;
}
bool powerOfTwoMax(const Block& b) {
  int e;
  return std::frexp(maxAbs(b), &e) == 0.5;
}

const std::vector<Params>& modes() {
  static const std::vector<Params> m = {fixedPrecision(64), fixedPrecision(12), fixedRate(8),
                                        Params{0, 4171, 64, -10}, Params{0, 4171, 32, -10740}};
  return m;
}

TEST(ZfpPeer, LibzfpReadsOurStreams) {
  const std::vector<Block> blocks = mixedBlocks(1234);
  for (const Params& p : modes()) {
    const Stream ours = encodeStream(blocks, p);
    ASSERT_EQ(ours.status, StatusOk);
    const Decoded mine = decodeStream(ours.bytes, blocks.size(), p);
    const Decoded theirs = peerDecode(ours.bytes, blocks.size(), p);
    ASSERT_EQ(mine.status, StatusOk);
    EXPECT_EQ(theirs.blockEnds, ours.blockEnds) << p.maxPrec << " " << p.maxBits;
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (maxAbs(blocks[b]) <= 0x1p-119) continue;
      EXPECT_TRUE(equalBits(theirs.blocks[b].data(), mine.blocks[b].data(), 64))
          << "block " << b << ", maxPrec " << p.maxPrec << ", maxBits " << p.maxBits << ", minExp " << p.minExp;
    }
  }
}

TEST(ZfpPeer, OurDecoderReadsLibzfpStreams) {
  const std::vector<Block> blocks = mixedBlocks(4321);
  for (const Params& p : modes()) {
    const Stream theirs = peerEncode(blocks, p);
    const Decoded mine = decodeStream(theirs.bytes, blocks.size(), p);
    const Decoded ref = peerDecode(theirs.bytes, blocks.size(), p);
    ASSERT_EQ(mine.status, StatusOk);
    EXPECT_EQ(mine.blockEnds, theirs.blockEnds);
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (maxAbs(blocks[b]) <= 0x1p-119) continue;
      EXPECT_TRUE(equalBits(mine.blocks[b].data(), ref.blocks[b].data(), 64))
          << "block " << b << ", maxPrec " << p.maxPrec << ", maxBits " << p.maxBits << ", minExp " << p.minExp;
    }
  }
}

// The AVX2 encoder lifts along every axis as libzfp does, so for blocks whose largest magnitude is not a
// power of two (where libzfp's exponent is one higher) and whose scale is a float, the streams are the same.
TEST(ZfpPeer, LiftingBuildWritesLibzfpsStream) {
  if (WYQ_TEST_CODE[1] != '8') GTEST_SKIP() << "the other builds use other forward transforms";
  std::vector<Block> blocks;
  for (const Block& b : mixedBlocks(777))
    if (!powerOfTwoMax(b) && maxAbs(b) > 0x1p-97) blocks.push_back(b);
  for (const Params& p : modes()) {
    const Stream ours = encodeStream(blocks, p);
    const Stream theirs = peerEncode(blocks, p);
    ASSERT_EQ(ours.blockEnds, theirs.blockEnds);
    // The bytes the blocks cover (the two flushes pad differently).
    const size_t used = static_cast<size_t>((ours.blockEnds.back() + 7) / 8);
    EXPECT_EQ(std::vector<uint8_t>(ours.bytes.begin(), ours.bytes.begin() + used),
              std::vector<uint8_t>(theirs.bytes.begin(), theirs.bytes.begin() + used));
  }
}

#else

TEST(ZfpPeer, LibzfpMissing) {
  if (sizeof(void*) == 8) GTEST_SKIP() << "libzfp development files not found";
  GTEST_SKIP() << "libzfp is an x86-64 package";
}

#endif

}  // namespace
