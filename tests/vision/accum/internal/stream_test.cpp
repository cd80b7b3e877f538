// The cache-bypassing and the cached store forms of the absolute-difference and accumulator kernels write
// the same bytes, at every width and destination offset (the bypassing form peels to register boundaries).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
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
      for (int e : {1, 2, 4}) {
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

#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))
// Random 32f operands of n pixels (the accumulator with `margin` floats on either side), a third of every
// image NaNs with random payloads and signs, and under a mask (masked) its bytes, a third of them 0.
void fillOperands(test::Rng& rng, size_t n, size_t margin, bool masked, std::vector<float>& s1, std::vector<float>& s2,
                  std::vector<float>& acc, std::vector<uint8_t>& mask) {
  s1.resize(n), s2.resize(n), acc.resize(n + 2 * margin);
  for (std::vector<float>* v : {&s1, &s2, &acc}) test::fillRandom(v->data(), v->size(), rng.next(), 0.1);
  for (std::vector<float>* v : {&s1, &s2, &acc})
    for (float& f : *v)
      if (rng.below(3) == 0) f = __builtin_bit_cast(float, 0x7F800001u | static_cast<uint32_t>(rng.below(1u << 22)) |
                                                               (rng.below(2) ? 0x80000000u : 0u));
  mask.assign(masked ? n : 0, 0);
  for (uint8_t& b : mask) b = rng.below(3) == 0 ? 0 : static_cast<uint8_t>(1 + rng.below(255));
}

// The in-place 32f rows (squares, products, weighted updates; under a mask sums, squares and products;
// fetching ahead and not) write the row engine's bytes: widths through three blocks of 32 and one,
// heights 1-9, NaNs with random payloads in every operand and alpha (which of two is kept), masks with a
// third of their bytes 0, with every byte set, or with all but one set, the source apart, the accumulator
// itself or the accumulator shifted by a few pixels; packed images and masks flush against a no-access
// page after and before.
TEST(AccumStreaming, InPlaceRowsWriteTheEngineBytes) {
  test::Rng rng(1371);
  test::GuardedArena s1Room(1 << 16), s2Room(1 << 16), accRoom(1 << 16), maskRoom(1 << 14);
  std::vector<float> s1, s2, acc, want;
  std::vector<uint8_t> mask;
  int ran = 0;
  for (bool masked : {false, true})
    for (AccOp op : {masked ? AccOp::Add : AccOp::Weighted, AccOp::Square, AccOp::Product})
      for (int w = 1; w <= 3 * 32 + 1; ++w)
        for (int h = 1; h <= 9; h += (w % 4 == 0 ? 1 : 4))
          for (Ahead ahead : {Ahead::Never, Ahead::Always})
            for (int place = 0; place < 3; ++place) {  // 0 apart, 1 the accumulator, 2 shifted by `shift`
              const test::Guard side = (w + h) % 2 ? test::Guard::After : test::Guard::Before;
              const int shift = place == 2 ? static_cast<int>(rng.below(7)) - 3 : 0;
              const size_t n = static_cast<size_t>(w) * h, margin = place == 2 ? 4 : 0;  // room for the shift
              fillOperands(rng, n, margin, masked, s1, s2, acc, mask);
              // Also masks whose blocks are all set (stored without the select), or all set but one byte.
              const int kind = (w + h + place) % 3;
              if (kind > 0)
                for (uint8_t& b : mask) b = b ? b : 0x80;
              if (kind == 2 && masked) mask[(static_cast<size_t>(w) * 7 + h) % n] = 0;
              const float alpha = rng.below(8) == 0 ? __builtin_bit_cast(float, 0xFFC01234u) : 0.3f;
              // The engine's bytes on a copy, then the rows on the guarded images.
              want = acc;
              const float* e1 = place == 0 ? s1.data() : want.data() + margin + shift;
              accumulateRegion(op, 4, e1, 4 * w, s2.data(), 4 * w, masked ? mask.data() : nullptr, w,
                               want.data() + margin, 4 * w, want.data() + margin, 4 * w, {w, h}, alpha, false);
              float* a = accRoom.place(acc, side);
              const float* p1 = place == 0 ? s1Room.place(s1, side) : a + margin + shift;
              const float* p2 = s2Room.place(s2, side);
              const uint8_t* m = masked ? maskRoom.place(mask, side) : nullptr;
              if (!inPlace32f(op, p1, 4 * w, p2, 4 * w, m, w, a + margin, 4 * w, {w, h}, alpha, ahead)) {
                // Only the SSE4.2 build's unmasked products not fetched ahead take the engine instead.
                ASSERT_TRUE(!masked && op == AccOp::Product && ahead == Ahead::Never && simd::kFloatBytes == 16);
                continue;
              }
              ++ran;
              // (the sanitizer build orders the engine's operands otherwise: there only the values)
              ASSERT_TRUE(test::equalBitsUnlessSanitized(a, want.data(), acc.size()))
                  << static_cast<int>(op) << " masked " << masked << " w " << w << " h " << h << " place " << place
                  << " shift " << shift;
            }
  EXPECT_GT(ran, 0);
}

// A mask read from the accumulator's own bytes (rows of w bytes from byte 2; random floats, so most blocks'
// mask bytes are all set): the in-place 32f rows read each register's mask bytes as the stores before it
// left them, as the engine does. Skipped in sanitized builds: there a sum of two NaNs can keep the other
// payload, and here a payload's bytes are a later row's mask.
TEST(AccumStreaming, InPlaceRowsReadAMaskInTheAccumulatorAsTheEngine) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "NaN payloads feed the mask";
  test::Rng rng(1373);
  test::GuardedArena s1Room(1 << 16), s2Room(1 << 16), accRoom(1 << 16);
  std::vector<float> s1, s2, acc, want;
  for (AccOp op : {AccOp::Add, AccOp::Square, AccOp::Product})
    for (int w = 1; w <= 3 * 32 + 1; ++w)
      for (int h = 1; h <= 9; h += 4)
        for (Ahead ahead : {Ahead::Never, Ahead::Always}) {
          const test::Guard side = (w + h) % 2 ? test::Guard::After : test::Guard::Before;
          const size_t n = static_cast<size_t>(w) * h;
          s1.resize(n), s2.resize(n), acc.resize(n);
          test::fillRandom(s1.data(), n, rng.next(), 0.1);
          test::fillRandom(s2.data(), n, rng.next(), 0.1);
          test::fillRandom(acc.data(), n, rng.next(), 0.1);
          want = acc;
          accumulateRegion(op, 4, s1.data(), 4 * w, s2.data(), 4 * w, reinterpret_cast<const uint8_t*>(want.data()) + 2,
                           w, want.data(), 4 * w, want.data(), 4 * w, {w, h}, 0.0f, false);
          float* a = accRoom.place(acc, side);
          ASSERT_TRUE(inPlace32f(op, s1Room.place(s1, side), 4 * w, s2Room.place(s2, side), 4 * w,
                                 reinterpret_cast<const uint8_t*>(a) + 2, w, a, 4 * w, {w, h}, 0.0f, ahead));
          ASSERT_TRUE(test::equalBitsUnlessSanitized(a, want.data(), n))
              << static_cast<int>(op) << " w " << w << " h " << h << " ahead " << (ahead == Ahead::Always);
        }
}

// The in-place 8u and 16u blocks fetched ahead write the engine's bytes: the masked 16u sums, squares and
// products, the unmasked 8u (SSE4.2 build) or 16u (AVX2 build) products and the unmasked 8u and 16u sums
// and weighted updates (by 0.3 and by a NaN; fetched ahead and not); widths through three blocks and one,
// heights 1-9, sources of every magnitude (0 and the type's largest among them; 16u squares and products
// round), NaN accumulators, masks with a third of their bytes 0, with every byte set or all but one, or
// read from the accumulator's own bytes, every image flush against a no-access page.
template <class S>
void aheadBlocksCase(bool masked, AccOp op, test::Rng& rng, float alpha = 0.0f, Ahead ahead = Ahead::Always) {
  constexpr uint32_t kTop = sizeof(S) == 1 ? 255 : 65535;
  test::GuardedArena s1Room(1 << 14), s2Room(1 << 14), accRoom(1 << 16), maskRoom(1 << 14);
  std::vector<S> s1, s2;
  std::vector<float> acc, want;
  std::vector<uint8_t> mask;
  for (int w = 1; w <= 3 * 32 + 1; ++w)
    for (int h = 1; h <= 9; h += (w % 4 == 0 ? 1 : 4)) {
      const test::Guard side = (w + h) % 2 ? test::Guard::After : test::Guard::Before;
      const size_t n = static_cast<size_t>(w) * h;
      const int32_t ss = static_cast<int32_t>(sizeof(S)) * w;
      s1.resize(n), s2.resize(n), acc.resize(n), mask.resize(n);
      for (size_t i = 0; i < n; ++i) {
        const uint32_t r = rng.below(8);
        s1[i] = static_cast<S>(r == 0 ? 0 : r == 1 ? kTop : rng.below(kTop + 1));
        s2[i] = static_cast<S>(r == 2 ? kTop : rng.below(kTop + 1));
        mask[i] = rng.below(3) == 0 ? 0 : static_cast<uint8_t>(1 + rng.below(255));
      }
      // Also masks whose blocks are all set, or all set but one byte.
      const int kind = (w + h) % 3;
      if (kind > 0)
        for (uint8_t& b : mask) b = b ? b : 0x80;
      if (kind == 2) mask[(static_cast<size_t>(w) * 7 + h) % n] = 0;
      test::fillRandom(acc.data(), n, rng.next(), 0.1);
      for (float& a : acc)
        if (rng.below(5) == 0) a = __builtin_bit_cast(float, 0x7F800001u | static_cast<uint32_t>(rng.below(1u << 22)));
      want = acc;
      accumulateRegion(op, sizeof(S), s1.data(), ss, s2.data(), ss, masked ? mask.data() : nullptr, w, want.data(),
                       4 * w, want.data(), 4 * w, {w, h}, alpha, false);
      float* a = accRoom.place(acc, side);
      const S* p1 = s1Room.place(s1, side);
      const S* p2 = s2Room.place(s2, side);
      if (!masked && (op == AccOp::Add || op == AccOp::Weighted)) {
        ASSERT_TRUE(unmaskedBlocks(op, sizeof(S), p1, ss, a, 4 * w, {w, h}, alpha, ahead));
      } else if (masked) {
        ASSERT_TRUE(maskedAhead16u(op, reinterpret_cast<const uint16_t*>(p1), ss, reinterpret_cast<const uint16_t*>(p2),
                                   ss, maskRoom.place(mask, side), w, a, 4 * w, {w, h}, Ahead::Always));
      } else {
        ASSERT_TRUE(productsAhead(sizeof(S), p1, ss, p2, ss, a, 4 * w, {w, h}, Ahead::Always));
      }
      // (a weighted update meets two NaNs, whose order the sanitizer build's engine changes: there the values)
      if (op == AccOp::Weighted)
        ASSERT_TRUE(test::equalBitsUnlessSanitized(a, want.data(), n))
            << sizeof(S) << "-byte sources, w " << w << " h " << h;
      else
        ASSERT_EQ(std::memcmp(a, want.data(), n * 4), 0) << sizeof(S) << "-byte sources, masked " << masked << ", op "
                                                          << static_cast<int>(op) << " w " << w << " h " << h;
      // The mask read from the accumulator's own bytes (rows of w bytes from byte 2): each register's mask
      // bytes as the stores before it left them, as in the engine's squares and products (its 16u sums in
      // the SSE4.2 build read sixteen mask bytes a step).
      if (!masked || op == AccOp::Add) continue;
      test::fillRandom(acc.data(), n, rng.next(), 0.1);
      want = acc;
      accumulateRegion(op, sizeof(S), s1.data(), ss, s2.data(), ss, reinterpret_cast<const uint8_t*>(want.data()) + 2,
                       w, want.data(), 4 * w, want.data(), 4 * w, {w, h}, 0.0f, false);
      a = accRoom.place(acc, side);
      ASSERT_TRUE(maskedAhead16u(op, reinterpret_cast<const uint16_t*>(p1), ss, reinterpret_cast<const uint16_t*>(p2),
                                 ss, reinterpret_cast<const uint8_t*>(a) + 2, w, a, 4 * w, {w, h}, Ahead::Always));
      ASSERT_EQ(std::memcmp(a, want.data(), n * 4), 0) << "mask in the accumulator, op " << static_cast<int>(op)
                                                        << " w " << w << " h " << h;
    }
}

TEST(AccumStreaming, AheadBlocksWriteTheEngineBytes) {
  test::Rng rng(1372);
  for (AccOp op : {AccOp::Add, AccOp::Square, AccOp::Product}) aheadBlocksCase<uint16_t>(true, op, rng);
  // (unmasked products: 8u sources in the 16-byte builds, 16u ones in the others)
  if (simd::kFloatBytes == 16) aheadBlocksCase<uint8_t>(false, AccOp::Product, rng);
  else aheadBlocksCase<uint16_t>(false, AccOp::Product, rng);
  for (Ahead ahead : {Ahead::Never, Ahead::Always}) {
    aheadBlocksCase<uint8_t>(false, AccOp::Add, rng, 0.0f, ahead);
    aheadBlocksCase<uint16_t>(false, AccOp::Add, rng, 0.0f, ahead);
    for (float alpha : {0.3f, __builtin_bit_cast(float, 0xFFC01234u)}) {
      aheadBlocksCase<uint8_t>(false, AccOp::Weighted, rng, alpha, ahead);
      aheadBlocksCase<uint16_t>(false, AccOp::Weighted, rng, alpha, ahead);
    }
  }
  // A source that shares bytes with the accumulator keeps the engine's order: the blocks decline it.
  std::vector<float> acc(64 * 4, 1.0f);
  EXPECT_FALSE(productsAhead(2, acc.data(), 128, acc.data() + 32, 128, acc.data(), 256, {64, 4}, Ahead::Always));
  EXPECT_FALSE(unmaskedBlocks(AccOp::Weighted, 2, acc.data() + 32, 128, acc.data(), 256, {64, 4}, 0.3f, Ahead::Always));
}

#if defined(__AVX2__)
// The AVX2 build's 32f products fetched ahead write the engine's bytes: widths through three blocks of 32
// and one, heights 1-9, masked or not, NaNs with random payloads in every operand (which of two is kept),
// masks with a third of their bytes 0; the sources apart, the first the accumulator itself or shifted by a
// few pixels, or the mask in the accumulator's bytes; every image flush against a no-access page after or
// before. Not fetched ahead, the call declines.
TEST(AccumStreaming, ProductsAhead32fWriteTheEngineBytes) {
  test::Rng rng(1374);
  test::GuardedArena s1Room(1 << 16), s2Room(1 << 16), accRoom(1 << 16), maskRoom(1 << 14);
  std::vector<float> s1, s2, acc, want;
  std::vector<uint8_t> mask;
  for (bool masked : {false, true})
    for (int w = 1; w <= 3 * 32 + 1; ++w)
      for (int h = 1; h <= 9; h += (w % 4 == 0 ? 1 : 4))
        for (int place = 0; place < 4; ++place) {  // 0 apart, 1 the accumulator, 2 shifted, 3 mask in it
          // (in sanitized builds a sum of two NaNs can keep the other payload, whose bytes are here a later
          // row's mask)
          if (place == 3 && (!masked || wyq::test::librarySanitized())) continue;
          const test::Guard side = (w + h + place) % 2 ? test::Guard::After : test::Guard::Before;
          const int shift = place == 2 ? static_cast<int>(rng.below(7)) - 3 : 0;
          const size_t n = static_cast<size_t>(w) * h, margin = place == 2 ? 4 : 0;
          fillOperands(rng, n, margin, masked, s1, s2, acc, mask);
          want = acc;
          const float* e1 = place == 1 || place == 2 ? want.data() + margin + shift : s1.data();
          const uint8_t* em = place == 3 ? reinterpret_cast<const uint8_t*>(want.data()) + 2 : mask.data();
          accumulateRegion(AccOp::Product, 4, e1, 4 * w, s2.data(), 4 * w, masked ? em : nullptr, w,
                           want.data() + margin, 4 * w, want.data() + margin, 4 * w, {w, h}, 0.0f, false);
          float* a = accRoom.place(acc, side);
          const float* p1 = place == 1 || place == 2 ? a + margin + shift : s1Room.place(s1, side);
          const float* p2 = s2Room.place(s2, side);
          const uint8_t* m =
              !masked ? nullptr : place == 3 ? reinterpret_cast<const uint8_t*>(a) + 2 : maskRoom.place(mask, side);
          ASSERT_FALSE(productsAhead32f(p1, 4 * w, p2, 4 * w, m, w, a + margin, 4 * w, {w, h}, Ahead::Never));
          ASSERT_TRUE(productsAhead32f(p1, 4 * w, p2, 4 * w, m, w, a + margin, 4 * w, {w, h}, Ahead::Always));
          // (the sanitizer build orders the engine's operands otherwise: there only the values)
          ASSERT_TRUE(test::equalBitsUnlessSanitized(a, want.data(), acc.size()))
              << "masked " << masked << " w " << w << " h " << h << " place " << place << " shift " << shift;
        }
}
#endif
#endif

}  // namespace
}  // namespace wyq::WYQ_CODE::accum
