// Packed rows parted: pickRun (the even or odd byte of each pair) and quadPartRun (two bytes of each
// four-byte group, every ordered pair of positions: the forms compiled per position and the rest) at every
// count 0 … 3 × register + 1, the source and both destinations flush against no-access pages at either end,
// against the bytes taken one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "color/lumachroma/repack.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

namespace lc = wyq::WYQ_CODE::color::lumachroma;
using wyq::test::Guard;

constexpr size_t kN = sizeof(wyq::WYQ_CODE::simd::VU8);

std::vector<uint8_t> randomBytes(wyq::test::Rng& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = uint8_t(rng.next());
  return v;
}

TEST(LumaChromaPartRuns, PickEveryCountAgainstGuardPages) {
  wyq::test::Rng rng(21);
  wyq::test::GuardedArena src(8 * kN), dst(4 * kN);
  for (int odd = 0; odd < 2; ++odd)
    for (Guard side : {Guard::After, Guard::Before})
      for (size_t n = 0; n <= 3 * kN + 1; ++n) {
        const std::vector<uint8_t> q = randomBytes(rng, 2 * n);
        std::vector<uint8_t> want(n);
        for (size_t k = 0; k < n; ++k) want[k] = q[2 * k + odd];
        uint8_t* d = dst.room<uint8_t>(n, side);
        wyq::test::guardNote("pick n %zu odd %d", n, odd);
        lc::pickRun(src.place(q, side), odd, d, n);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), d)) << "n " << n << " odd " << odd;
      }
}

TEST(LumaChromaPartRuns, QuadPartEveryPairOfPositionsAndCountAgainstGuardPages) {
  wyq::test::Rng rng(23);
  wyq::test::GuardedArena src(16 * kN), da(4 * kN), db(4 * kN);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (i == j) continue;
      for (Guard side : {Guard::After, Guard::Before})
        for (size_t n = 0; n <= 3 * kN + 1; ++n) {
          const std::vector<uint8_t> q = randomBytes(rng, 4 * n);
          std::vector<uint8_t> wantA(n), wantB(n);
          for (size_t k = 0; k < n; ++k) wantA[k] = q[4 * k + i], wantB[k] = q[4 * k + j];
          uint8_t* a = da.room<uint8_t>(n, side);
          uint8_t* b = db.room<uint8_t>(n, side);
          wyq::test::guardNote("quad part n %zu bytes %d %d", n, i, j);
          lc::quadPartRun(src.place(q, side), i, j, a, b, n);
          ASSERT_TRUE(std::equal(wantA.begin(), wantA.end(), a)) << "n " << n << " bytes " << i << ", " << j;
          ASSERT_TRUE(std::equal(wantB.begin(), wantB.end(), b)) << "n " << n << " bytes " << i << ", " << j;
        }
    }
}

}  // namespace
