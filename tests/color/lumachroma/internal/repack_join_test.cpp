// Planes joined into packed 4:2:2 rows: joinGroups in both chroma-load forms (whole registers, and the
// half registers that images beyond the level-2 cache take) at every group count 0 … 3 × register + 1,
// sources and destination flush against no-access pages at either end, in each group order; and joinRows
// on either side of the image size that picks the form, heights 1-9, rows one run or apart (and each
// chroma row serving two rows), the bytes between rows kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "color/lumachroma/repack.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace lc = wyq::WYQ_CODE::color::lumachroma;
using wyq::test::Guard;

constexpr lc::C2Order kOrders[] = {lc::kYCbCr422, lc::kCbYCr422, lc::kYCrCb422};

// The packed group k of order o from luma pair k and chroma sample k, a byte at a time.
void joinScalar(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, lc::C2Order o, uint8_t* p, size_t groups) {
  for (size_t k = 0; k < groups; ++k) {
    p[4 * k + o.y0] = y[2 * k];
    p[4 * k + o.y1] = y[2 * k + 1];
    p[4 * k + o.c1] = c0[k];
    p[4 * k + o.c2] = c1[k];
  }
}

std::vector<uint8_t> randomBytes(wyq::test::Rng& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = uint8_t(rng.next());
  return v;
}

TEST(LumaChromaJoinGroups, EveryCountBothLoadFormsAgainstGuardPages) {
  constexpr size_t kN = sizeof(wyq::WYQ_CODE::simd::VU8);
  wyq::test::Rng rng(11);
  wyq::test::GuardedArena ya(8 * kN), ua(4 * kN), va(4 * kN), pa(16 * kN);
  for (const lc::C2Order& o : kOrders)
    for (int half = 0; half < 2; ++half)
      for (Guard side : {Guard::After, Guard::Before})
        for (size_t groups = 0; groups <= 3 * kN + 1; ++groups) {
          const std::vector<uint8_t> y = randomBytes(rng, 2 * groups), c0 = randomBytes(rng, groups), c1 = randomBytes(rng, groups);
          std::vector<uint8_t> want(4 * groups);
          joinScalar(y.data(), c0.data(), c1.data(), o, want.data(), groups);
          uint8_t* p = pa.room<uint8_t>(4 * groups, side);
          wyq::test::guardNote("groups %zu half %d order %d", groups, half, o.y0 + 2 * o.c1);
          lc::joinGroups(ya.place(y.data(), y.size(), side), ua.place(c0.data(), groups, side), va.place(c1.data(), groups, side), o, p,
                         groups, half != 0);
          ASSERT_TRUE(std::equal(want.begin(), want.end(), p)) << groups << " half " << half << " order " << o.y0 << o.c1;
        }
}

// Widths from the first even one whose image passes the form's threshold at each height 1-9 (and the
// last below it), every tail of a row up to 3 × register + 1 pixels past it; the planes one run, or rows
// apart with 0..3 bytes between them that keep their value; with repeated chroma rows (h/2 of them), as
// the 4:2:0 sources join.
TEST(LumaChromaJoinRows, BothSidesOfTheCacheThresholdEveryHeight) {
  constexpr size_t kN = sizeof(wyq::WYQ_CODE::simd::VU8);
  wyq::test::Rng rng(13);
  // Every case's planes and packed rows start at a random offset into one pool of random bytes each.
  constexpr size_t kPool = 5 * size_t(lc::kJoinBeyondCache);
  const std::vector<uint8_t> pool = randomBytes(rng, 2 * kPool);
  for (int repeat = 0; repeat < 2; ++repeat)
    for (intptr_t h = 1; h <= 9; ++h) {
      const size_t edge = size_t(lc::kJoinBeyondCache / h) & ~size_t(1);
      for (size_t w = edge - 2; w <= edge + 3 * kN + 1; w += (w < edge + 2 * kN ? 2 : 6)) {
        const size_t g = w / 2;
        for (size_t gap : {0, 3}) {
          const intptr_t ys = intptr_t(w + gap), cs = intptr_t(g + gap), ps = intptr_t(4 * g + gap);
          const size_t packedBytes = size_t(ps) * size_t(h - 1) + 4 * g;
          const uint8_t* y = pool.data() + rng.below(kPool);
          const uint8_t* c0 = pool.data() + rng.below(kPool);
          const uint8_t* c1 = pool.data() + rng.below(kPool);
          const uint8_t* before = pool.data() + rng.below(kPool);
          std::vector<uint8_t> want(before, before + packedBytes);
          for (intptr_t r = 0; r < h; ++r) {
            const size_t cr = size_t(repeat ? r / 2 : r);
            joinScalar(y + size_t(r) * size_t(ys), c0 + cr * size_t(cs), c1 + cr * size_t(cs), lc::kCbYCr422,
                       want.data() + size_t(r) * size_t(ps), g);
          }
          wyq::test::GuardedImage<uint8_t> pi(int(4 * g), int(h), int(ps), Guard::After);
          std::memcpy(pi.data(), before, packedBytes);
          const lc::PlanesSide<const uint8_t> s{{y, c0, c1}, {ys, cs, cs}};
          wyq::test::guardNote("w %zu h %ld gap %zu repeat %d", w, long(h), gap, repeat);
          lc::joinRows(s, lc::PackedSide<uint8_t>{pi.data(), ps, lc::kCbYCr422}, w, h, repeat != 0, false);
          ASSERT_EQ(std::memcmp(pi.data(), want.data(), packedBytes), 0)
              << "w " << w << " h " << h << " gap " << gap << " repeat " << repeat;
        }
      }
    }
}

}  // namespace
