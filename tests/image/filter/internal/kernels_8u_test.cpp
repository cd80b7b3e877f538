// The two 8-bit kernels that image convolution runs: the row kernel against the plain sum of its taps, and
// the conversion's worked values (ties to even by shift, the current rounding mode by scale).
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <vector>

#include "image/filter/general/general.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::image::filter::general;

// Each kernel is called directly on small inputs: the row kernel with random taps against a scalar
// sum, the conversion on fixed accumulators against values worked by hand.
TEST(FilterKernels8u, RowKernelSums) {
  wyq::test::Rng rng(3);
  for (int kw : {1, 2, 3, 5, 8, 9})
    for (int width = 1; width <= 2 * 64 + 3; width += 7) {
      std::vector<int16_t> taps(kw), entries(((kw + 1) / 2) * 8);
      for (int k = 0; k < kw; ++k) taps[k] = static_cast<int16_t>(static_cast<int>(rng.below(65535)) - 32767);
      // Taps go in as pairs, each pair repeated four times to fill eight entries; an odd count
      // pads the last pair with zero, so kw = 3 gives (t0, t1) x 4, then (t2, 0) x 4.
      for (int p = 0; p < (kw + 1) / 2; ++p)
        for (int l = 0; l < 4; ++l) {
          entries[p * 8 + 2 * l] = taps[2 * p];
          entries[p * 8 + 2 * l + 1] = 2 * p + 1 < kw ? taps[2 * p + 1] : 0;
        }
      std::vector<uint8_t> src(width + kw - 1);
      for (auto& v : src) v = static_cast<uint8_t>(rng.next());
      // Starting from 5 rather than 0 shows that the kernel adds to the accumulators instead of
      // overwriting them.
      std::vector<int32_t> acc(width, 5);
      ownAFilterRow_8u_C1R(src.data(), acc.data(), width, entries.data(), kw, 1);
      for (int v = 0; v < width; ++v) {
        int32_t s = 0;
        for (int k = 0; k < kw; ++k) s += taps[k] * src[v + k];
        ASSERT_EQ(acc[v], 5 + s) << kw << " " << width << " " << v;
      }
    }
}

TEST(FilterKernels8u, Conversion) {
  const int32_t acc[] = {6, 10, 14, -6, 256, -1, 9, 8};
  uint8_t out[8];
  ownAConvert32s_8u(acc, 4, out, 0.25f, 2);
  // 6/4 = 1.5 and 10/4 = 2.5 both go to the even 2; -6/4 rounds to -2 and saturates to 0.
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 4);
  EXPECT_EQ(out[3], 0);
  ownAConvert32s_8u(acc + 4, 2, out, 1.0f, 0);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  const unsigned saved = _mm_getcsr();
  // Both rounding bits set means toward zero, so 8/3 gives 2 where rounding to nearest would give
  // 3.
  _mm_setcsr((saved & ~0x6000u) | 0x6000u);
  ownAConvert32s_8u(acc + 6, 2, out, 1.0f / 3.0f, 0);
  _mm_setcsr(saved);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 2);
}
