// The cache-bypassing paths forced on: the streaming transpose (tiles read once, then blocks through a
// scratch, destination rows written with non-temporal stores) on regions that meet its rule, against the
// definition dst(column r, row c) = src(column c, row r) and against the blocked path at an unaligned
// destination, and the rule that selects it; the streaming row reversal at every length and offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "image/geometry/geometry.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image::geometry;
using namespace wyq::test;

// Destination rows of h·P bytes a multiple of 64 apart, the first on a 64-byte boundary, the gap sentinel.
size_t alignedGap(size_t rowBytes) { return (rowBytes + 64 + 63) / 64 * 64 - rowBytes; }

template <int P>
void expectTiles(int w, int h, uint64_t tile, bool negative, uint64_t seed) {
  const size_t rowBytes = static_cast<size_t>(w) * P, outBytes = static_cast<size_t>(h) * P;
  // Source rows 16-byte aligned apart (8 for 12-byte pixels, whose rule asks no more).
  SentinelImage<uint8_t> in(static_cast<int>(rowBytes), h, P == 12 ? 24 : 16, P == 12 ? 8 : 0);
  for (int r = 0; r < h; ++r) fillRandom(in.row(r), rowBytes, seed + r);
  SentinelImage<uint8_t> out(static_cast<int>(outBytes), w, alignedGap(outBytes), 0);
  SentinelImage<uint8_t> blocked(static_cast<int>(outBytes), w, 16, 5);
  const uint8_t* s = negative ? in.row(h - 1) : in.data();
  const intptr_t ss = negative ? -in.step() : in.step();
  uint8_t* d = negative ? out.row(w - 1) : out.data();
  const intptr_t ds = negative ? -out.step() : out.step();
  ASSERT_EQ(out.step() % 64, 0);
  transposeTiles<P>(s, ss, d, ds, w, h, tile);
  transposeRegion<P>(s, ss, blocked.data(), blocked.step(), P, w, h);
  for (int c = 0; c < w; ++c) {
    const uint8_t* got = d + c * ds;
    for (int r = 0; r < h; ++r)
      ASSERT_EQ(std::memcmp(got + r * P, s + r * ss + c * P, P), 0)
          << "P " << P << " " << w << "x" << h << " column " << c << " row " << r;
    ASSERT_EQ(std::memcmp(got, blocked.row(c), outBytes), 0) << "P " << P << " row " << c;
  }
  ASSERT_TRUE(out.intact()) << "P " << P;
  ASSERT_TRUE(blocked.intact());
}

// Every tile kernel on a region with a narrower last tile and a shorter last band (two tiles and one block
// across, one tile and one block down), rows running either way.
TEST(ImageTransposeTiles, EveryKernelAgainstTheDefinition) {
  for (bool negative : {false, true}) {
    expectTiles<1>(1088, 576, kTiles8uC1.tile, negative, 1);
    expectTiles<2>(288, 160, kTiles16uC1.tile, negative, 2);
    expectTiles<4>(260, 144, kTiles32sC1.tile, negative, 3);
    expectTiles<4>(272, 144, kTiles8uC4.tile, negative, 4);
    expectTiles<8>(136, 72, kTiles16uC4.tile, negative, 5);
    expectTiles<12>(132, 80, kTiles32sC3.tile, negative, 6);
    expectTiles<16>(132, 68, kTiles32sC4.tile, negative, 7);
  }
}

// 8u C1, 1088 by 64, 16-aligned source and 64-aligned destination: the tile path equals the blocked path
// that an unaligned destination takes.
TEST(ImageTransposeTiles, ForcedTilePathEqualsBlockedPath) { expectTiles<1>(1088, 64, kTiles8uC1.tile, false, 9); }

TEST(ImageTransposeTiles, RuleSelectsByShapeAndAlignment) {
  alignas(64) static uint8_t buf[256];
  const uint8_t* a = buf;
  struct Case {
    const TileRule* rule;
    uint64_t w, h;
    size_t srcOff;
    intptr_t srcStep;
    size_t dstOff;
    intptr_t dstStep;
    bool meets;
  };
  const Case cases[] = {
      {&kTiles8uC1, 1088, 64, 0, 1088, 0, 64, true},
      {&kTiles8uC1, 1024, 64, 0, 1024, 0, 64, false},   // the width must exceed 1024
      {&kTiles8uC1, 1088, 65, 0, 1088, 0, 128, false},  // height not a multiple of 64
      {&kTiles8uC1, 1088, 96, 0, 1088, 0, 128, false},
      {&kTiles8uC1, 1100, 64, 0, 1104, 0, 64, false},   // width not a multiple of 64
      {&kTiles8uC1, 1088, 64, 8, 1088, 0, 64, false},   // source 8 past a 16-byte boundary
      {&kTiles8uC1, 1088, 64, 0, 1096, 0, 64, false},   // source step
      {&kTiles8uC1, 1088, 64, 0, 1088, 16, 64, false},  // destination 16 past a line
      {&kTiles8uC1, 1088, 64, 0, 1088, 0, 80, false},   // destination step
      {&kTiles8uC1, 1088, 64, 0, -1088, 0, -64, true},  // negative steps that are multiples
      {&kTiles16uC1, 800, 32, 0, 1600, 0, 64, true},
      {&kTiles16uC1, 768, 32, 0, 1536, 0, 64, false},
      {&kTiles32sC1, 516, 16, 0, 2064, 0, 64, true},
      {&kTiles8uC4, 516, 16, 0, 2064, 0, 64, false},    // 8u C4 wants widths of 16
      {&kTiles8uC4, 528, 16, 0, 2112, 0, 64, true},
      {&kTiles16uC4, 392, 8, 0, 3136, 0, 64, true},
      {&kTiles32sC3, 260, 16, 8, 3128, 0, 192, true},   // 8-byte alignment is enough for 12-byte pixels
      {&kTiles32sC3, 260, 16, 4, 3128, 0, 192, false},
      {&kTiles32sC4, 260, 4, 0, 4160, 0, 64, true},
      {&kTiles32sC4, 256, 4, 0, 4096, 0, 64, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(meetsTileRule(*c.rule, a + c.srcOff, c.srcStep, a + c.dstOff, c.dstStep, c.w, c.h), c.meets)
        << c.w << "x" << c.h << " src +" << c.srcOff << " step " << c.srcStep << " dst +" << c.dstOff << " step "
        << c.dstStep;
}

template <int P>
void expectReversal() {
  for (int n = 1; n <= 131; ++n)
    for (int off = 0; off < 64; off += (n < 40 ? 1 : 7)) {
      SentinelBuffer<uint8_t> in(static_cast<size_t>(n) * P, (off * 5) % 64);
      fillRandom(in.data(), in.size(), n * 64 + off);
      SentinelBuffer<uint8_t> out(in.size(), off);
      reverseRow<P, false>(in.data(), out.data(), n, true);
      wyq::WYQ_CODE::simd::streamFence();
      for (int k = 0; k < n; ++k)
        ASSERT_EQ(std::memcmp(out.data() + k * P, in.data() + (n - 1 - k) * P, P), 0)
            << "P " << P << " n " << n << " offset " << off << " pixel " << k;
      ASSERT_TRUE(out.intact()) << "P " << P << " n " << n << " offset " << off;
    }
}

TEST(ImageReverseRow, StreamingGivesTheReversedPixels) {
  expectReversal<1>();
  expectReversal<2>();
  expectReversal<4>();
  expectReversal<8>();
  expectReversal<16>();
}

}  // namespace
