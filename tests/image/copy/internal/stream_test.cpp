// The stream decision never changes the bytes: the 2-D copies, the fills and the streaming pixel maps
// forced to cached and to cache-bypassing stores write the same images, at every width, alignment and step.
// And the decision itself follows each family's rule.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/copy/copy.h"
#include "image/copy/maps.h"
#include "support/image_sweep.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image;
using namespace wyq::test;
using namespace wyq::test::images;

// Runs op(dst, mode) on two copies of a destination, once per forced mode, and compares them.
template <class Op>
void bothModes(const Shape& s, size_t rowBytes, uint64_t seed, Op op) {
  DestImage a(rowBytes, s.height, s.dst, s.dstOffset, seed), b(rowBytes, s.height, s.dst, s.dstOffset, seed);
  op(a, Stream::Never);
  op(b, Stream::Always);
  for (int y = 0; y < s.height; ++y) {
    std::memcpy(b.want(y), a.row(y), rowBytes);
    std::memcpy(a.want(y), a.row(y), rowBytes);
  }
  ASSERT_TRUE(a.matches()) << s;  // the margins and gaps
  ASSERT_TRUE(b.matches()) << s;
}

TEST(ImageStreams, CopiesAndFillsWriteTheSameBytesEitherWay) {
  uint64_t seed = 1;
  for (const Shape& s : regionShapes(false)) {
    for (int pixel : {1, 3, 4, 6, 12, 16}) {
      const size_t rowBytes = static_cast<size_t>(s.width) * pixel * 3;  // rows past the 64-byte minimum
      SourceImage src(rowBytes, s.height, s.src, s.srcPlace, seed++);
      bothModes(s, rowBytes, seed++, [&](DestImage& d, Stream m) {
        copy2D(src.origin(), src.step(), d.origin(), d.step(), rowBytes, s.height, m);
      });
      uint8_t value[16];
      fillRandom(value, sizeof value, seed);
      bothModes(s, rowBytes, seed++, [&](DestImage& d, Stream m) {
        fill2D(value, pixel, d.origin(), d.step(), static_cast<uint64_t>(s.width) * 3, s.height, m);
      });
    }
  }
}

template <class M>
void mapBothWays(uint64_t seed) {
  for (const Shape& s : regionShapes(false)) {
    std::vector<SourceImage> planes;
    const uint8_t* in[M::kStreams];
    for (int k = 0; k < M::kStreams; ++k) {
      planes.emplace_back(static_cast<size_t>(s.width) * M::kInBytes, s.height, s.src, s.srcPlace, seed++);
      in[k] = planes.back().origin();
    }
    bothModes(s, static_cast<size_t>(s.width) * M::kOutBytes, seed++, [&](DestImage& d, Stream m) {
      permuteRegion<M, true>(in, planes[0].step(), d.origin(), d.step(), nullptr, 0, s.width, s.height,
                             m == Stream::Always);
    });
  }
}

// Splits: every plane written by one pass over the pixels, planes at their own offsets.
template <int E, int N>
void splitBothWays(uint64_t seed) {
  for (const Shape& s : regionShapes(false)) {
    SourceImage src(static_cast<size_t>(s.width) * N * E, s.height, s.src, s.srcPlace, seed++);
    for (int k = 0; k < N; ++k) {
      // Plane k against a forced split of the same source: the plane under test at its own offset, the
      // others in scratch rows.
      Shape p = s;
      p.dstOffset = (s.dstOffset + 16 * k * (s.width % 2)) % 64;
      bothModes(p, static_cast<size_t>(s.width) * E, seed++, [&](DestImage& d, Stream m) {
        std::vector<std::vector<uint8_t>> scratch(N, std::vector<uint8_t>(static_cast<size_t>(s.width) * E + 64));
        for (int y = 0; y < s.height; ++y) {
          uint8_t* out[N];
          for (int j = 0; j < N; ++j) out[j] = j == k ? d.row(y) : scratch[j].data() + (j * 5 + y) % 64;
          splitRow<E, N>(src.row(y), out, s.width, m == Stream::Always);
        }
        wyq::WYQ_CODE::simd::streamFence();
      });
    }
  }
}

TEST(ImageStreams, PlaneMapsWriteTheSameBytesEitherWay) {
  mapBothWays<maps::P3C3<1>>(1);
  mapBothWays<maps::P4C4<2>>(2);
  mapBothWays<maps::P3C3<4>>(3);
  splitBothWays<2, 3>(4);
  splitBothWays<4, 4>(5);
  splitBothWays<4, 3>(6);
}

// The rule: past the fixed threshold and the row minimum, against the cache size the core reports.
TEST(ImageStreams, DecisionFollowsTheRule) {
  EXPECT_FALSE(streams(Stream::Never, kCopyRule, UINT64_MAX, UINT64_MAX));
  EXPECT_TRUE(streams(Stream::Always, kCopyRule, 1, 1));
  EXPECT_FALSE(streams(Stream::Decide, kCopyRule, 0x20000, 1 << 20)) << "128 KiB is not above the threshold";
  EXPECT_FALSE(streams(Stream::Decide, kCopyRule, uint64_t{1} << 40, 63)) << "rows under 64 bytes";
  EXPECT_FALSE(streams(Stream::Decide, kFillRule, 0x80000, 0)) << "512 KiB is not above the threshold";
  int32_t cache = 0;
  if (wyqGetMaxCacheSizeB(&cache) != 0 || cache <= 0) GTEST_SKIP() << "no cache size reported";
  const uint64_t c = static_cast<uint64_t>(cache);
  const uint64_t half = c / 2 > 0x20000 ? c / 2 : 0x20000;
  EXPECT_FALSE(streams(Stream::Decide, kCopyRule, half, 64));
  EXPECT_TRUE(streams(Stream::Decide, kCopyRule, half + 1, 64));
  const uint64_t whole = c > 0x80000 ? c : 0x80001;
  EXPECT_FALSE(streams(Stream::Decide, kFillRule, whole - 1 > 0x80000 ? whole - 1 : 0x80000, 0));
  EXPECT_TRUE(streams(Stream::Decide, kFillRule, whole, 0));
  EXPECT_FALSE(streams(Stream::Decide, kJoinRule, uint64_t{1} << 40, 511)) << "rows under 512 pixels";
  EXPECT_TRUE(streams(Stream::Decide, kJoinRule, c / 2 + 1, 512));
  EXPECT_FALSE(streams(Stream::Decide, kSplit16Rule, 0x800000, 0));
}

}  // namespace
