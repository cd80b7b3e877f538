// The double-precision 3 x 3 filter's rows: a destination apart from the neighbourhood and one whose rows
// lie between the neighbourhood's (the band path, which the other takes again for every row with a NaN
// output) give the same bits, NaN payloads included, at every width to three registers and more, heights
// 1-9, rows with and without NaNs, taps with and without them; the source against a guard page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

double nanOf(Rng& rng) {
  return __builtin_bit_cast(double, 0x7FF0000000000001ull | (rng.next() & 0x800FFFFFFFFFFFFEull));
}

TEST(Filter64f, ThreeByThreeRowsKeepTheBandPathsNaNs) {
  if (librarySanitized()) GTEST_SKIP() << "NaN payloads";
  Rng rng(140);
  const int widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 31, 64};
  for (int w : widths)
    for (int h = 1; h <= 9; ++h) {
      double k[9];
      const bool nanTaps = (w + h) % 5 == 0;
      for (double& t : k) t = nanTaps && rng.below(4) == 0 ? nanOf(rng) : rng.unit() * 2 - 1;
      const int sw = w + 2, sh = h + 2;
      // Interleaved: each row of the block holds a neighbourhood row, then (one element apart) a
      // destination row.
      const int stride = sw + 1 + w + 1;
      GuardedImage<double> src(sw, sh, 8 * sw, h % 2 ? Guard::After : Guard::Before);
      std::vector<double> both(static_cast<size_t>(stride) * sh);
      for (int y = 0; y < sh; ++y) {
        const bool nanRow = rng.below(3) == 0;
        for (int x = 0; x < sw; ++x) {
          const double v = nanRow && rng.below(2) ? nanOf(rng) : rng.unit() * 16 - 8;
          src.row(y)[x] = v;
          both[static_cast<size_t>(y) * stride + x] = v;
        }
      }
      int32_t size = 0;
      ASSERT_EQ(wyqiFilterGetBufSize_64f_C1R({3, 3}, w, &size), StatusOk);
      std::vector<uint8_t> buf(static_cast<size_t>(size) + 1);
      SentinelImage<double> apart(w, h, 8 * (w % 3), 8);
      ASSERT_EQ(wyqiFilter_64f_C1R(src.row(1) + 1, 8 * sw, apart.data(), apart.step(), {w, h}, k, {3, 3}, {1, 1}, buf.data()),
                StatusOk);
      EXPECT_TRUE(apart.intact());
      double* d = both.data() + sw + 1;
      ASSERT_EQ(wyqiFilter_64f_C1R(both.data() + stride + 1, 8 * stride, d, 8 * stride, {w, h}, k, {3, 3}, {1, 1},
                                   buf.data()),
                StatusOk);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(__builtin_bit_cast(uint64_t, apart.row(y)[x]), __builtin_bit_cast(uint64_t, d[static_cast<size_t>(y) * stride + x]))
              << w << "x" << h << (nanTaps ? " NaN taps" : "") << " at " << x << "," << y;
    }
}

}  // namespace
