// The cache-bypassing and the cached store forms of the absolute-difference and accumulator kernels write
// the same bytes, at every width and destination offset (the bypassing form peels to 16-byte boundaries).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vision/accum/accum.h"

namespace wyq::WYQ_CODE::accum {
namespace {

template <class T>
struct Img {
  test::SentinelImage<T> img;
  Img(int w, int h, int off) : img(w, h, 4 * sizeof(T), off * sizeof(T) % 64) {}
};

TEST(AccumStreaming, BothStoreFormsWriteTheSameBytes) {
  for (int w = 1; w <= 70; w += 3)
    for (int off = 0; off < 8; ++off) {
      const int h = 2;
      Img<float> a(w, h, off), b(w, h, off + 1), m0(w, h, 0), m1(w, h, 0);
      Img<uint8_t> mask(w, h, off);
      for (int y = 0; y < h; ++y) {
        test::fillRandom(a.img.row(y), w, 10 + y, 0.1);
        test::fillRandom(b.img.row(y), w, 20 + y, 0.1);
        test::fillRandom(m0.img.row(y), w, 30 + y, 0.1);
        for (int x = 0; x < w; ++x) mask.img.row(y)[x] = (x * 7 + y) % 3 ? 0 : 200;
      }
      for (AccOp op : {AccOp::Add, AccOp::Square, AccOp::Product, AccOp::Weighted}) {
        Img<float> p(w, h, off), q(w, h, off);
        for (int y = 0; y < h; ++y) {
          std::memcpy(p.img.row(y), m0.img.row(y), w * 4);
          std::memcpy(q.img.row(y), m0.img.row(y), w * 4);
        }
        accumulateRegion(op, 4, a.img.data(), a.img.step(), b.img.data(), b.img.step(), mask.img.data(),
                         mask.img.step(), p.img.data(), p.img.step(), p.img.data(), p.img.step(), {w, h}, 0.7f, false);
        accumulateRegion(op, 4, a.img.data(), a.img.step(), b.img.data(), b.img.step(), mask.img.data(),
                         mask.img.step(), q.img.data(), q.img.step(), q.img.data(), q.img.step(), {w, h}, 0.7f, true);
        for (int y = 0; y < h; ++y) ASSERT_EQ(std::memcmp(p.img.row(y), q.img.row(y), w * 4), 0) << w << " " << off;
        ASSERT_TRUE(q.img.intact());
      }
      for (int e : {2, 4}) {
        Img<float> p(w, h, off), q(w, h, off);
        absDiffRegion(e, a.img.data(), a.img.step(), b.img.data(), b.img.step(), p.img.data(), p.img.step(),
                      {w * 4 / e, h}, 0, false);
        absDiffRegion(e, a.img.data(), a.img.step(), nullptr, 0, q.img.data(), q.img.step(), {w * 4 / e, h}, 0x3F800000u,
                      true);
        absDiffRegion(e, a.img.data(), a.img.step(), b.img.data(), b.img.step(), q.img.data(), q.img.step(),
                      {w * 4 / e, h}, 0, true);
        for (int y = 0; y < h; ++y) ASSERT_EQ(std::memcmp(p.img.row(y), q.img.row(y), w * 4), 0) << w << " " << off;
        ASSERT_TRUE(q.img.intact());
      }
    }
}

// The entries' decision reaches the cache size at F * width * height, formed in 64 bits.
TEST(AccumStreaming, DecisionInSixtyFourBits) {
  EXPECT_FALSE(bypass(image::Stream::Never, 13, {1 << 20, 1 << 20}));
  EXPECT_TRUE(bypass(image::Stream::Always, 1, {1, 1}));
  int32_t cache = 0;
  if (wyqGetMaxCacheSizeB(&cache) == 0 && cache > 0) {
    EXPECT_TRUE(bypass(image::Stream::Decide, 13, {65536, 65536}));  // 13 * 2^32 wraps 32 bits to a small value
    EXPECT_FALSE(bypass(image::Stream::Decide, 6, {1, 1}));
  }
}

#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)
// The product rows that fetch ahead write the row engine's bytes: every width through three steps of
// sixteen and the tails, NaNs with random payloads on both sides of products and sums (which of two is
// kept), apart and in place on the first source, the destination's margins intact.
TEST(AccumStreaming, ProductAheadWritesTheEngineBytes) {
  test::Rng rng(1370);
  auto nans = [&](float* r, int w) {
    for (int x = 0; x < w; ++x)
      if (rng.below(3) == 0) r[x] = __builtin_bit_cast(float, 0x7F800001u | static_cast<uint32_t>(rng.below(1u << 22)) |
                                                              (rng.below(2) ? 0x80000000u : 0u));
  };
  for (int w = 1; w <= 3 * 16 + 19; ++w)
    for (bool inPlace : {false, true}) {
      const int h = 3, off = w % 8;
      Img<float> a(w, h, off), b(w, h, off + 1), p(w, h, off + 2), q(w, h, off + 2);
      for (int y = 0; y < h; ++y) {
        test::fillRandom(a.img.row(y), w, 40 + y, 0.1);
        test::fillRandom(b.img.row(y), w, 50 + y, 0.1);
        test::fillRandom(p.img.row(y), w, 60 + y, 0.1);
        nans(a.img.row(y), w);
        nans(b.img.row(y), w);
        nans(p.img.row(y), w);
        std::memcpy(q.img.row(y), p.img.row(y), w * 4);
      }
      const float* s1p = inPlace ? p.img.data() : a.img.data();
      const float* s1q = inPlace ? q.img.data() : a.img.data();
      const int s1Step = inPlace ? p.img.step() : a.img.step();
      accumulateRegion(AccOp::Product, 4, s1p, s1Step, b.img.data(), b.img.step(), nullptr, 0, p.img.data(),
                       p.img.step(), p.img.data(), p.img.step(), {w, h}, 0.0f, false);
      ASSERT_TRUE(productAhead32f(s1q, s1Step, b.img.data(), b.img.step(), q.img.data(), q.img.step(), {w, h}, true));
      for (int y = 0; y < h; ++y) ASSERT_EQ(std::memcmp(p.img.row(y), q.img.row(y), w * 4), 0) << w << " " << inPlace;
      ASSERT_TRUE(q.img.intact());
    }
}
#endif

}  // namespace
}  // namespace wyq::WYQ_CODE::accum
