// The float block coder through each build: the record's set-up entries, the documented blocks and
// streams, the limits (budget, precision, accuracy, padding, buffer end), addressing, the blocks at the
// ends of the float range, and every build decoding every build's stream.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "compress/zfp/zfp_codec.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/test_code.h"

using namespace wyq::test;
using namespace wyq::test::zfp;

namespace {

// The forward transform this build writes with (its decoder is the same in every build).
enum class Forward { Exact, Mixed, Lifted };
Forward thisForward() {
  switch (WYQ_TEST_CODE[1]) {
    case '8': return Forward::Lifted;
    case '6': return Forward::Exact;
    default: return Forward::Mixed;
  }
}

TEST(ZfpState, SetUpChecksAndDefaults) {
  int32_t size = 0;
  EXPECT_EQ(wyqsEncodeZfpGetStateSize_32f(nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeZfpGetStateSize_32f(&size), StatusOk);
  if (sizeof(void*) == 4) EXPECT_EQ(size, 560);
  EXPECT_GE(size, static_cast<int32_t>(sizeof(ZfpState)));

  uint8_t buf[16];
  Record r;
  std::memset(r.mem.data(), 0x5A, r.mem.size() * 8);
  const std::vector<uint64_t> before = r.mem;
  EXPECT_EQ(wyqsEncodeZfpInit_32f(buf, 16, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfpInit_32f(nullptr, 0, r.get()), ErrNullPointer);  // the pointer before the length
  EXPECT_EQ(wyqsEncodeZfpInit_32f(buf, 0, r.get()), ErrSize);
  EXPECT_EQ(wyqsDecodeZfpInit_32f(buf, -1, r.get()), ErrSize);
  // Every other entry wants the tag; nothing is written on an error.
  float block[64] = {};
  int32_t n = -1;
  EXPECT_EQ(wyqsEncodeZfpSet_32f(0, 0, 0, 0, r.get()), ErrSpecMismatch);
  EXPECT_EQ(wyqsDecodeZfpSetAccuracy_32f(1.0, r.get()), ErrSpecMismatch);
  EXPECT_EQ(wyqsEncodeZfpFlush_32f(r.get()), ErrSpecMismatch);
  EXPECT_EQ(wyqsEncodeZfpGetCompressedSize_32f(r.get(), &n), ErrSpecMismatch);
  EXPECT_EQ(wyqsEncodeZfp444_32f(block, 16, 64, r.get()), ErrSpecMismatch);
  EXPECT_EQ(wyqsDecodeZfp444_32f(r.get(), block, 16, 64), ErrSpecMismatch);
  EXPECT_EQ(r.mem, before);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(wyqsEncodeZfpSet_32f(0, 0, 0, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfpSetAccuracy_32f(1.0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfpFlush_32f(nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfpGetCompressedSize_32f(nullptr, &n), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfp444_32f(nullptr, 16, 64, r.get()), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfp444_32f(block, 16, 64, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeZfp444_32f(r.get(), nullptr, 16, 64), ErrNullPointer);
  EXPECT_EQ(wyqsDecodeZfp444_32f(nullptr, block, 16, 64), ErrNullPointer);

  ASSERT_EQ(wyqsDecodeZfpInit_32f(buf, 16, r.get()), StatusOk);
  EXPECT_EQ(r->tag, 0x4B617398u);
  EXPECT_EQ(r->minBits, 0);
  EXPECT_EQ(r->maxBits, 4171);
  EXPECT_EQ(r->maxPrec, 64);
  EXPECT_EQ(r->minExp, -10740);
  EXPECT_EQ(r->bitCount, 0);
  EXPECT_EQ(r->bitBuffer, 0u);
  EXPECT_EQ(r->begin, buf);
  EXPECT_EQ(r->current, buf);
  EXPECT_EQ(r->end, buf + 16);
  EXPECT_EQ(wyqsEncodeZfpGetCompressedSize_32f(r.get(), nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsEncodeZfpGetCompressedSize_32f(r.get(), &n), StatusOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(wyqsDecodeZfpSet_32f(INT_MIN, -5, -1, INT_MAX, r.get()), StatusOk);  // stored as given
  EXPECT_EQ(r->minBits, INT_MIN);
  EXPECT_EQ(r->maxBits, -5);
  EXPECT_EQ(r->maxPrec, -1);
  EXPECT_EQ(r->minExp, INT_MAX);
}

TEST(ZfpState, SetAccuracyTakesTheToleranceExponent) {
  struct Case {
    double tolerance;
    int32_t minExp;
  };
  const Case cases[] = {{1.0, 0},
                        {0.001, -10},
                        {0.75, -1},
                        {1024.0, 10},
                        {0.0, -10740},
                        {-1.0, -10740},
                        {NAN, -10740},
                        {4.9e-324, -1023},
                        {2.2e-308, -1023},  // just below the smallest normal double
                        {INFINITY, 1024}};
  uint8_t buf[8];
  for (const Case& c : cases) {
    Record r;
    ASSERT_EQ(wyqsEncodeZfpInit_32f(buf, 8, r.get()), StatusOk);
    ASSERT_EQ(wyqsEncodeZfpSet_32f(5, 600, 7, 3, r.get()), StatusOk);
    EXPECT_EQ(wyqsDecodeZfpSetAccuracy_32f(c.tolerance, r.get()), StatusOk);
    EXPECT_EQ(r->minExp, c.minExp) << c.tolerance;
    EXPECT_EQ(r->minBits, 5);
    EXPECT_EQ(r->maxBits, 600);
    EXPECT_EQ(r->maxPrec, 7);
  }
}

// The Decode set-up names are the Encode functions: a record set up through them encodes.
TEST(ZfpState, DecodeNamesSetUpAnEncoder) {
  const Block b = randomBlock(5, 10.0f);
  const Stream want = encodeStream({b}, fixedPrecision(20));
  std::vector<uint8_t> buf(1000);
  Record r;
  ASSERT_EQ(wyqsDecodeZfpInit_32f(buf.data(), 1000, r.get()), StatusOk);
  ASSERT_EQ(wyqsDecodeZfpSet_32f(0, 4171, 20, -10740, r.get()), StatusOk);
  ASSERT_EQ(wyqsEncodeZfp444_32f(b.data(), 16, 64, r.get()), StatusOk);
  ASSERT_EQ(wyqsEncodeZfpFlush_32f(r.get()), StatusOk);
  buf.resize(static_cast<size_t>(r->current - r->begin));
  EXPECT_EQ(buf, want.bytes);
}

// n all-zero blocks of 1 bit each leave n bits pending.
void pendingBits(Record& r, uint8_t* buf, int32_t len, int n) {
  ASSERT_EQ(wyqsEncodeZfpInit_32f(buf, len, r.get()), StatusOk);
  const Block zero = constantBlock(0);
  for (int i = 0; i < n; ++i) ASSERT_EQ(wyqsEncodeZfp444_32f(zero.data(), 16, 64, r.get()), StatusOk);
  ASSERT_EQ(r->bitCount, n);
}

TEST(ZfpState, FlushStoresWhatFits) {
  struct Case {
    int32_t room;
    int pending;
    StatusCode status;
    int stored;        // bytes
    int32_t leftBits;  // pending afterwards
  };
  const Case cases[] = {{16, 12, StatusOk, 8, 0},  {8, 12, StatusOk, 8, 0}, {3, 12, StatusOk, 2, 0},
                        {1, 12, ErrNoSpace, 1, 4}, {2, 16, StatusOk, 2, 0}, {5, 0, StatusOk, 0, 0}};
  for (const Case& c : cases) {
    SentinelBuffer<uint8_t> buf(static_cast<size_t>(c.room));
    Record r;
    pendingBits(r, buf.data(), c.room, c.pending);
    EXPECT_EQ(wyqsEncodeZfpFlush_32f(r.get()), c.status) << c.room << " " << c.pending;
    EXPECT_EQ(r->current - r->begin, c.stored) << c.room << " " << c.pending;
    EXPECT_EQ(r->bitCount, c.leftBits);
    if (c.leftBits) EXPECT_EQ(r->bitBuffer, 0u);  // the 4 pending bits are the zero blocks' 0s
    EXPECT_TRUE(buf.intact());
  }
}

TEST(ZfpState, CompressedSizeCountsStoredBytes) {
  // Four random blocks at a fixed 483 bits: 1932 bits, 30 whole words stored before the Flush.
  std::vector<uint8_t> buf(1000);
  Record r;
  ASSERT_EQ(wyqsEncodeZfpInit_32f(buf.data(), 1000, r.get()), StatusOk);
  ASSERT_EQ(wyqsEncodeZfpSet_32f(483, 483, 64, -10740, r.get()), StatusOk);
  for (int i = 0; i < 4; ++i) {
    const Block b = randomBlock(40 + i, 1.0f);
    ASSERT_EQ(wyqsEncodeZfp444_32f(b.data(), 16, 64, r.get()), StatusOk);
  }
  ASSERT_EQ(r.bitsWritten(), 1932);
  int32_t n = 0;
  EXPECT_EQ(wyqsEncodeZfpGetCompressedSize_32f(r.get(), &n), StatusOk);
  EXPECT_EQ(n, 240);
  ASSERT_EQ(wyqsEncodeZfpFlush_32f(r.get()), StatusOk);
  EXPECT_EQ(wyqsEncodeZfpGetCompressedSize_32f(r.get(), &n), StatusOk);
  EXPECT_EQ(n, 248);
}

TEST(ZfpEncode, BlockOfOnes) {
  const Stream s = encodeStream({constantBlock(1.0f)}, Params());
  ASSERT_EQ(s.status, StatusOk);
  const int64_t bits[] = {73, 1069, 1262};
  EXPECT_EQ(s.blockEnds[0], bits[static_cast<int>(thisForward())]);
  if (thisForward() == Forward::Exact) {
    // 1, exponent 127, plane 31: 0; plane 30: 1 1 0; planes 29 to 0: 0 0.
    EXPECT_EQ(streamBits(s.bytes, 0, 9), 2u * 127 + 1);
    EXPECT_EQ(streamBits(s.bytes, 9, 4), 0b0110u);
    EXPECT_EQ(streamBits(s.bytes, 13, 60), 0u);
    EXPECT_EQ(s.bytes.size(), 16u);
  }
  const Decoded d = decodeStream(s.bytes, 1, Params());
  ASSERT_EQ(d.status, StatusOk);
  EXPECT_EQ(d.blocks[0], constantBlock(1.0f));
  EXPECT_EQ(d.blockEnds[0], s.blockEnds[0]);
}

TEST(ZfpEncode, ExponentField) {
  struct Case {
    float value;
    uint64_t field;
  };
  const Case cases[] = {{1.5f, 128}, {0.5f, 126}, {1e-40f, 1}, {-1.4e-45f, 1}, {3.0e38f, 255},
                        {-FLT_MAX, 255}, {0.75f, 127}, {1.0f, 127}, {FLT_MIN, 1}};
  for (const Case& c : cases) {
    Block b(64, 0.0f);
    b[21] = c.value;
    const Stream s = encodeStream({b}, Params());
    ASSERT_EQ(s.status, StatusOk);
    EXPECT_EQ(streamBits(s.bytes, 0, 9), 2 * c.field + 1) << c.value;
  }
}

// The limits of a block, in every build: each stream is held to the length the rule gives, and reads back
// with its bits consumed exactly.
TEST(ZfpEncode, BudgetPrecisionAccuracyAndPadding) {
  const Block ones = constantBlock(1.0f), zero = constantBlock(0.0f);
  const Block rnd = randomBlock(9, 1.0f);  // emax 0
  auto bitsOf = [](const Block& b, const Params& p) {
    const Stream s = encodeStream({b}, p);
    EXPECT_EQ(s.status, StatusOk);
    const Decoded d = decodeStream(s.bytes, 1, p);
    EXPECT_EQ(d.status, StatusOk);
    EXPECT_EQ(d.blockEnds, s.blockEnds);
    return s.blockEnds.empty() ? -1 : s.blockEnds[0];
  };
  EXPECT_EQ(bitsOf(zero, Params()), 1);
  EXPECT_EQ(bitsOf(zero, {100, 4171, 64, -10740}), 100);
  EXPECT_EQ(bitsOf(zero, {1, 4171, 64, -10740}), 1);
  EXPECT_EQ(bitsOf(rnd, {2000, 1000, 64, -10740}), 2000);
  EXPECT_EQ(bitsOf(rnd, {0, 9, 64, -10740}), 9);
  EXPECT_EQ(bitsOf(rnd, {0, -40, 64, -10740}), 9);
  EXPECT_EQ(bitsOf(rnd, {50, 3, 64, -10740}), 50);
  EXPECT_EQ(bitsOf(rnd, {0, 700, 64, -10740}), 700);  // the budget runs out
  EXPECT_EQ(bitsOf(rnd, {0, 4171, 0, -10740}), 1);    // no planes: an all-zero block
  EXPECT_EQ(bitsOf(rnd, {0, 4171, -3, -10740}), 1);
  EXPECT_EQ(bitsOf(rnd, {0, 4171, 0, -10740}), bitsOf(rnd, {0, 4171, 5, 9}));  // minExp emax + 8: p = 0
  EXPECT_EQ(bitsOf(rnd, {0, 4171, 1, -10740}), bitsOf(rnd, {0, 4171, 64, 7}));  // emax + 7: p = 1
  EXPECT_EQ(bitsOf(rnd, {0, 4171, 20, -10740}), bitsOf(rnd, {0, 4171, 64, -12}));
  EXPECT_EQ(bitsOf(rnd, Params()), bitsOf(rnd, fixedPrecision(32)));  // 64 planes act as 32
  EXPECT_LT(bitsOf(rnd, fixedPrecision(31)), bitsOf(rnd, fixedPrecision(32)));
  if (thisForward() == Forward::Exact) {
    EXPECT_EQ(bitsOf(ones, fixedPrecision(1)), 10);  // plane 31 alone: one 0
    EXPECT_EQ(bitsOf(ones, fixedPrecision(2)), 13);
    EXPECT_EQ(bitsOf(ones, {0, 4171, 64, 7}), 10);
  }
  // A header-only block decodes to zeros.
  const Stream s = encodeStream({rnd}, {0, 9, 64, -10740});
  EXPECT_EQ(decodeStream(s.bytes, 1, {0, 9, 64, -10740}).blocks.at(0), zero);
}

TEST(ZfpEncode, FixedRateBlocksTakeTheirBits) {
  const std::vector<Block> blocks = mixedBlocks(77);
  for (int rate : {1, 2, 8, 16, 30}) {
    const Stream s = encodeStream(blocks, fixedRate(rate));
    ASSERT_EQ(s.status, StatusOk);
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(s.blockEnds[i], static_cast<int64_t>(i + 1) * 64 * rate);
    EXPECT_EQ(s.bytes.size(), blocks.size() * 8 * rate);
  }
}

TEST(ZfpEncode, BufferEndGivesNoSpaceWithinTheBuffer) {
  const Block b = randomBlock(3, 1.0f);
  ASSERT_GT(encodeStream({b}, Params()).blockEnds.at(0), 8 * 200 + 64);
  for (int32_t room : {1, 7, 8, 9, 100, 193, 200}) {
    SentinelBuffer<uint8_t> buf(static_cast<size_t>(room));
    Record r;
    ASSERT_EQ(wyqsEncodeZfpInit_32f(buf.data(), room, r.get()), StatusOk);
    EXPECT_EQ(wyqsEncodeZfp444_32f(b.data(), 16, 64, r.get()), ErrNoSpace) << room;
    EXPECT_TRUE(buf.intact()) << room;
    EXPECT_LE(r->current, r->end);
    // The stream cannot go on; another call refuses too and stays inside.
    EXPECT_NE(wyqsEncodeZfp444_32f(b.data(), 16, 64, r.get()), StatusOk);
    wyqsEncodeZfpFlush_32f(r.get());
    EXPECT_TRUE(buf.intact()) << room;
  }
  // Padding too large for the buffer.
  SentinelBuffer<uint8_t> buf(64);
  Record r;
  ASSERT_EQ(wyqsEncodeZfpInit_32f(buf.data(), 64, r.get()), StatusOk);
  ASSERT_EQ(wyqsEncodeZfpSet_32f(INT_MAX, 4171, 64, -10740, r.get()), StatusOk);
  EXPECT_EQ(wyqsEncodeZfp444_32f(b.data(), 16, 64, r.get()), ErrNoSpace);
  EXPECT_TRUE(buf.intact());
}

TEST(ZfpDecode, StreamCutInsideABlock) {
  const std::vector<Block> blocks = {randomBlock(1, 5.0f), randomBlock(2, 5.0f)};
  for (const Params& p : {Params(), fixedRate(8), Params{1500, 4171, 64, -10740}}) {
    const Stream s = encodeStream(blocks, p);
    ASSERT_EQ(s.status, StatusOk);
    for (int64_t cut : {s.blockEnds[0] / 8 + 1, (s.blockEnds[0] + s.blockEnds[1]) / 16,
                        (s.blockEnds[1] - 1) / 8}) {  // the byte of the last bit left out
      std::vector<uint8_t> part(s.bytes.begin(), s.bytes.begin() + cut);
      Record r;
      ASSERT_EQ(wyqsDecodeZfpInit_32f(part.data(), static_cast<int32_t>(part.size()), r.get()), StatusOk);
      ASSERT_EQ(wyqsDecodeZfpSet_32f(p.minBits, p.maxBits, p.maxPrec, p.minExp, r.get()), StatusOk);
      SentinelBuffer<float> dst(64);
      ASSERT_EQ(wyqsDecodeZfp444_32f(r.get(), dst.data(), 16, 64), StatusOk);
      std::vector<float> mark(64, 42.0f);
      std::memcpy(dst.data(), mark.data(), 256);
      EXPECT_EQ(wyqsDecodeZfp444_32f(r.get(), dst.data(), 16, 64), ErrNoSpace) << cut;
      EXPECT_EQ(std::memcmp(dst.data(), mark.data(), 256), 0) << cut;
      EXPECT_TRUE(dst.intact());
    }
  }
  // An empty remainder: the all-zero padding of Flush reads as zero blocks, then the stream is exhausted.
  const Stream s = encodeStream({constantBlock(0.0f)}, Params());
  const Decoded d = decodeStream(s.bytes, 70, Params());
  EXPECT_EQ(d.blocks.size(), 64u);
  EXPECT_EQ(d.status, ErrNoSpace);
}

// A stream whose tail went out byte by byte (Flush with fewer than eight bytes of room) reads like the
// same bits stored as a whole word, wherever the blocks fall in the tail.
TEST(ZfpDecode, TailBytesReadLikeAWord) {
  const std::vector<Params> params = {Params(), fixedPrecision(3), Params{90, 4171, 2, -10740},
                                      Params{30, 4171, 64, -10740}};
  const std::vector<Block> blocks = {randomBlock(11, 1.0f), constantBlock(0.0f), smoothBlock(12, 3.0f),
                                     constantBlock(0.0f), randomBlock(13, 1e-3f)};
  for (const Params& p : params) {
    const Stream whole = encodeStream(blocks, p);
    ASSERT_EQ(whole.status, StatusOk);
    const size_t used = static_cast<size_t>((whole.blockEnds.back() + 7) / 8);
    // Exactly the room the bits need: the tail goes out byte by byte.
    const Stream tight = encodeStream(blocks, p, Api(), used);
    ASSERT_EQ(tight.status, StatusOk);
    ASSERT_EQ(tight.bytes.size(), used);
    ASSERT_TRUE(std::equal(tight.bytes.begin(), tight.bytes.end(), whole.bytes.begin()));
    const Decoded a = decodeStream(whole.bytes, blocks.size(), p);
    const Decoded b = decodeStream(tight.bytes, blocks.size(), p);
    ASSERT_EQ(a.status, StatusOk);
    ASSERT_EQ(b.status, StatusOk);
    EXPECT_EQ(a.blockEnds, whole.blockEnds);
    EXPECT_EQ(b.blockEnds, whole.blockEnds);
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(equalBits(a.blocks[i].data(), b.blocks[i].data(), 64));
  }
}

TEST(ZfpDecode, SmallIntegersComeBackExactly) {
  Block b(64);
  for (int i = 0; i < 64; ++i) b[i] = static_cast<float>((i * 5 + i / 7) % 7 - 3);
  const Stream s = encodeStream({b, constantBlock(-3.0f), constantBlock(2.0f)}, Params());
  const Decoded d = decodeStream(s.bytes, 3, Params());
  ASSERT_EQ(d.status, StatusOk);
  EXPECT_EQ(d.blocks[0], b);
  EXPECT_EQ(d.blocks[1], constantBlock(-3.0f));
  EXPECT_EQ(d.blocks[2], constantBlock(2.0f));
}

// Value (x, y, z) sits at base + z * planeStep + y * rowStep + 4x for negative and zero steps too.
TEST(ZfpCoder, StepsAddressTheVolume) {
  const Block b = randomBlock(21, 2.0f);
  const Stream ref = encodeStream({b}, fixedPrecision(24));
  const Decoded refOut = decodeStream(ref.bytes, 1, fixedPrecision(24));
  struct Case {
    int32_t rowStep, planeStep;
  };
  for (const Case c : {Case{16, 64}, Case{-16, 64}, Case{24, -200}, Case{-100, -20}, Case{0, 64}, Case{16, 0},
                       Case{0, 0}, Case{64, 16}}) {
    // A volume large enough for every step, the base in its middle.
    std::vector<float> volume(1024, 0.0f);
    char* base = reinterpret_cast<char*>(volume.data() + 512);
    auto at = [&](int x, int y, int z) {
      return reinterpret_cast<float*>(base + static_cast<ptrdiff_t>(z) * c.planeStep +
                                      static_cast<ptrdiff_t>(y) * c.rowStep + 4 * x);
    };
    // With overlapping positions the last write of a position wins; the block the encoder sees is what
    // the positions hold.
    Block seen(64);
    for (int i = 0; i < 64; ++i) *at(i % 4, (i / 4) % 4, i / 16) = b[i];
    for (int i = 0; i < 64; ++i) seen[i] = *at(i % 4, (i / 4) % 4, i / 16);
    std::vector<uint8_t> buf(600);
    Record r;
    ASSERT_EQ(wyqsEncodeZfpInit_32f(buf.data(), 600, r.get()), StatusOk);
    ASSERT_EQ(wyqsEncodeZfpSet_32f(0, 4171, 24, -10740, r.get()), StatusOk);
    ASSERT_EQ(wyqsEncodeZfp444_32f(at(0, 0, 0), c.rowStep, c.planeStep, r.get()), StatusOk);
    ASSERT_EQ(wyqsEncodeZfpFlush_32f(r.get()), StatusOk);
    buf.resize(static_cast<size_t>(r->current - r->begin));
    EXPECT_EQ(buf, encodeStream({seen}, fixedPrecision(24)).bytes) << c.rowStep << " " << c.planeStep;
    if (seen != b) continue;
    EXPECT_EQ(buf, ref.bytes);
    std::vector<float> out(1024, 9.0f);
    base = reinterpret_cast<char*>(out.data() + 512);
    ASSERT_EQ(wyqsDecodeZfpInit_32f(buf.data(), static_cast<int32_t>(buf.size()), r.get()), StatusOk);
    ASSERT_EQ(wyqsDecodeZfpSet_32f(0, 4171, 24, -10740, r.get()), StatusOk);
    ASSERT_EQ(wyqsDecodeZfp444_32f(r.get(), at(0, 0, 0), c.rowStep, c.planeStep), StatusOk);
    size_t written = 0;
    for (int i = 0; i < 64; ++i) EXPECT_EQ(*at(i % 4, (i / 4) % 4, i / 16), refOut.blocks[0][i]);
    for (float v : out) written += v != 9.0f;
    EXPECT_LE(written, 64u);
  }
}

double maxAbs(const Block& b) {
  double m = 0;
  for (float v : b) m = std::max(m, std::fabs(static_cast<double>(v)));
  return m;
}

// Blocks at most 2^-97 in magnitude, down to the subnormals, come back to the block's precision.
TEST(ZfpCoder, TinyAndSubnormalBlocks) {
  for (double scale : {0x1p-96, 0x1p-97, 0x1p-98, 1e-31, 1e-35, 0x1p-120, 0x1p-126, 1e-39, 0x1p-140, 0x1p-149}) {
    Block b = randomBlock(static_cast<uint64_t>(-std::log2(scale)), 1.0f);
    for (float& v : b) v = static_cast<float>(v * scale);
    b[3] = static_cast<float>(scale);
    const Stream s = encodeStream({b}, Params());
    const Decoded d = decodeStream(s.bytes, 1, Params());
    ASSERT_EQ(d.status, StatusOk);
    const double m = maxAbs(b);
    for (int i = 0; i < 64; ++i) {
      // The block's precision, or the float grid's at the subnormals (half a step of 2^-149).
      const double tol = std::max(m * 0x1p-18, 0x1p-150);
      EXPECT_LE(std::fabs(static_cast<double>(d.blocks[0][i]) - b[i]), tol) << scale << " " << i;
    }
  }
}

// Infinities and NaNs have a defined coding: a NaN comes back as a value near 0, an infinity as a value of
// its sign in the largest binade (or the infinity), and other blocks of the stream are unaffected.
TEST(ZfpCoder, NonFiniteBlocks) {
  Block withNan = smoothBlock(31, 4.0f), withInf = smoothBlock(32, 4.0f), allNan(64, NAN);
  withNan[5] = NAN;
  withNan[40] = -NAN;
  withInf[7] = INFINITY;
  withInf[8] = -INFINITY;
  withInf[9] = NAN;
  const Block after = smoothBlock(33, 4.0f);
  for (const Params& p : {Params(), fixedRate(8), fixedPrecision(12)}) {
    const Stream s = encodeStream({withNan, withInf, allNan, after}, p);
    ASSERT_EQ(s.status, StatusOk);
    const Decoded d = decodeStream(s.bytes, 4, p);
    ASSERT_EQ(d.status, StatusOk);
    EXPECT_EQ(d.blockEnds, s.blockEnds);
    const double m = maxAbs(after);
    for (int i = 0; i < 64; ++i) {
      const double tol = p.maxPrec == 12 ? m * 0x1p-8 : m * 0x1p-5;
      // Where planes are cut off, the step a zero makes in the smooth block costs more precision.
      const double nanTol = p.maxPrec == 64 && p.maxBits == 4171 ? tol : m * 0x1p-3;
      if (i == 5 || i == 40) EXPECT_LE(std::fabs(d.blocks[0][i]), nanTol);
      else EXPECT_NEAR(d.blocks[0][i], withNan[i], nanTol) << i;
      EXPECT_EQ(d.blocks[2][i], 0.0f);
      EXPECT_NEAR(d.blocks[3][i], after[i], tol);
    }
    if (p.maxPrec == 64 && p.maxBits == 4171) {
      EXPECT_GE(d.blocks[1][7], 0x1p127f);
      EXPECT_LE(d.blocks[1][8], -0x1p127f);
    }
  }
}

// Any parameters: the decoder, given the encoder's, consumes exactly the encoder's bits, and every block
// stays inside its buffers.
TEST(ZfpCoder, AnyParametersRoundTripTheBits) {
  std::mt19937 g(2024);
  const int32_t edges[] = {INT_MIN, -10740, -200, -1, 0, 1, 2, 8, 9, 10, 31, 32, 33, 64, 200, 2217, 4171, INT_MAX};
  auto pick = [&](int lo, int hi) {
    return g() % 3 == 0 ? edges[g() % (sizeof edges / sizeof edges[0])] : lo + static_cast<int>(g() % (hi - lo + 1));
  };
  const std::vector<Block> blocks = mixedBlocks(5);
  for (int round = 0; round < 60; ++round) {
    const Params p{pick(0, 3000), pick(0, 3000), pick(-2, 40), pick(-160, 40)};
    const Stream s = encodeStream(blocks, p, Api(), 8192);
    if (s.status != StatusOk) {
      EXPECT_EQ(s.status, ErrNoSpace);
      continue;
    }
    const Decoded d = decodeStream(s.bytes, blocks.size(), p);
    ASSERT_EQ(d.status, StatusOk) << p.minBits << " " << p.maxBits << " " << p.maxPrec << " " << p.minExp;
    EXPECT_EQ(d.blockEnds, s.blockEnds) << p.minBits << " " << p.maxBits << " " << p.maxPrec << " " << p.minExp;
  }
}

// Fixed accuracy: every value within the tolerance wherever the 32 planes reach it (blocks whose integers
// keep the tolerance's bit, emax - minExp <= 24 or so).
TEST(ZfpCoder, FixedAccuracyHoldsTheTolerance) {
  for (double tol : {1e-3, 0.5, 1e-6}) {
    std::vector<Block> blocks;
    for (int i = 0; i < 8; ++i) {
      blocks.push_back(smoothBlock(60 + i, 10.0f));
      blocks.push_back(randomBlock(70 + i, 1.0f));
    }
    std::vector<uint8_t> buf(blocks.size() * 600);
    Record r;
    ASSERT_EQ(wyqsEncodeZfpInit_32f(buf.data(), static_cast<int32_t>(buf.size()), r.get()), StatusOk);
    ASSERT_EQ(wyqsEncodeZfpSetAccuracy_32f(tol, r.get()), StatusOk);
    const Params p{0, 4171, 64, r->minExp};
    const Stream s = encodeStream(blocks, p);
    const Decoded d = decodeStream(s.bytes, blocks.size(), p);
    ASSERT_EQ(d.status, StatusOk);
    for (size_t b = 0; b < blocks.size(); ++b)
      for (int i = 0; i < 64; ++i) EXPECT_NEAR(d.blocks[b][i], blocks[b][i], tol) << tol << " " << b << " " << i;
  }
}

// Every build's decoder reads every build's stream of this word size to the same values, and each
// build's own stream to what its encoder consumed.
TEST(ZfpCoder, EveryBuildReadsEveryBuildsStream) {
  std::string error;
  const std::vector<Build> builds = runnableBuilds("wyqcompress", &error);
  ASSERT_TRUE(error.empty()) << error;
  std::vector<Api> apis;
  for (const Build& b : builds) {
    Api a;
    a.size = reinterpret_cast<decltype(a.size)>(exportOf(b, "wyqsEncodeZfpGetStateSize_32f", &error));
    a.init = reinterpret_cast<decltype(a.init)>(exportOf(b, "wyqsEncodeZfpInit_32f", &error));
    a.set = reinterpret_cast<decltype(a.set)>(exportOf(b, "wyqsEncodeZfpSet_32f", &error));
    a.encode = reinterpret_cast<decltype(a.encode)>(exportOf(b, "wyqsEncodeZfp444_32f", &error));
    a.flush = reinterpret_cast<decltype(a.flush)>(exportOf(b, "wyqsEncodeZfpFlush_32f", &error));
    a.decode = reinterpret_cast<decltype(a.decode)>(exportOf(b, "wyqsDecodeZfp444_32f", &error));
    ASSERT_TRUE(error.empty()) << error;
    apis.push_back(a);
  }
  const std::vector<Block> blocks = mixedBlocks(99);
  for (const Params& p : {Params(), fixedPrecision(12), fixedRate(8), Params{0, 4171, 64, -10}}) {
    for (size_t e = 0; e < apis.size(); ++e) {
      const Stream s = encodeStream(blocks, p, apis[e]);
      ASSERT_EQ(s.status, StatusOk);
      const Decoded first = decodeStream(s.bytes, blocks.size(), p, apis[0]);
      ASSERT_EQ(first.status, StatusOk);
      EXPECT_EQ(first.blockEnds, s.blockEnds) << builds[e].name;
      for (size_t d = 1; d < apis.size(); ++d) {
        const Decoded other = decodeStream(s.bytes, blocks.size(), p, apis[d]);
        ASSERT_EQ(other.status, StatusOk);
        for (size_t b = 0; b < blocks.size(); ++b)
          EXPECT_TRUE(equalBits(other.blocks[b].data(), first.blocks[b].data(), 64))
              << builds[e].name << "'s stream, " << builds[d].name << " against " << builds[0].name;
      }
    }
  }
}

}  // namespace

namespace {

uint64_t fnv1a(const void* p, size_t n, uint64_t h = 0xCBF29CE484222325ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 0x100000001B3ull;
  return h;
}

// The 32-bit and the x86-64 build of an instruction set write the same streams and decode the same values:
// both are held to the digests of the x86-64 builds (per forward transform; the decoded values are the same
// for every build of a transform, and the lifting streams are libzfp's, which the peer tests check).
TEST(ZfpCoder, WordSizesAgree) {
  struct Digest {
    uint64_t stream, values;
  };
  const Digest want[3][2] = {  // exact, mixed, lifted; default parameters, then 8 bits a value
      {{0xA09629BAA860B500ull, 0x7D78982D2897D7AAull}, {0x10B51C6A85BA3D56ull, 0x6A4EE45585564B4Full}},
      {{0x70353718058D9B3Eull, 0x46CB5FC06BE9A9A8ull}, {0x99627F33B4C33457ull, 0x23E4DD0589D1621Cull}},
      {{0xEF8DEECDD13C64BDull, 0x2B8B7B22E3633EF7ull}, {0xC6332751EFBFE4A4ull, 0xB0261AE44914ECCFull}}};
  const std::vector<Block> blocks = mixedBlocks(99);
  const Params modes[2] = {Params(), fixedRate(8)};
  for (int m = 0; m < 2; ++m) {
    const Stream s = encodeStream(blocks, modes[m]);
    const Decoded d = decodeStream(s.bytes, blocks.size(), modes[m]);
    ASSERT_EQ(d.status, StatusOk);
    uint64_t values = fnv1a(nullptr, 0);
    for (const Block& b : d.blocks) values = fnv1a(b.data(), 256, values);
    const Digest got{fnv1a(s.bytes.data(), s.bytes.size()), values};
    EXPECT_EQ(got.stream, want[static_cast<int>(thisForward())][m].stream) << m;
    EXPECT_EQ(got.values, want[static_cast<int>(thisForward())][m].values) << m;
  }
}

}  // namespace
