// The internal sums and means of the first three channels of four-channel images: exact integer sums, the
// 32f fast grouping (that of C4) and the accurate one (groups of eight pixels, as C3), the alpha values
// never reaching a result, the mean by the reciprocal, and the sums' checks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../norm_ref.h"
#include "../sum_ref.h"
#include "image/stats/norms.h"
#include "support/random.h"

namespace {

namespace st = wyq::WYQ_CODE::image::stats;
using namespace wyq::test;
using namespace wyq::test::norms;
using namespace wyq::test::sums;

TEST(ImageSumAC4, AgainstReferences) {
  for (int w = 1; w <= 41; ++w)
    for (int h : {1, 3}) {
      const int step = 4 * w * 4 + 12;
      std::vector<uint8_t> img(static_cast<size_t>(step) * h);
      Rng r(w * 5 + h);
      for (size_t i = 0; i + 4 <= img.size(); i += 4) {
        const float v = static_cast<float>(std::ldexp(r.unit() - 0.3, static_cast<int>(r.below(30)) - 15));
        std::memcpy(&img[i], &v, 4);
      }
      std::vector<const uint8_t*> rows;
      for (int y = 0; y < h; ++y) rows.push_back(&img[static_cast<size_t>(y) * step]);
      const Size2D roi{w, h};
      for (AlgHint hint : {0, 1, 2, 5}) {
        double got[4] = {-1, -1, -1, -1}, want[4] = {-1, -1, -1, -1};
        ASSERT_EQ(st::sum32fAC4(reinterpret_cast<const Wyq32f*>(img.data()), step, roi, got, hint), StatusOk);
        if (hint == HintAccurate) accurateSum(rows, w, 4, 3, want);
        else fastSum(rows, w, 4, 3, want);
        ASSERT_TRUE(sameBits(got, want, 4)) << w << "x" << h << " hint " << hint << ": " << show(got, 3) << " vs " << show(want, 3);
        double mean[4] = {-1, -1, -1, -1};
        ASSERT_EQ(st::mean32fAC4(reinterpret_cast<const Wyq32f*>(img.data()), step, roi, mean, hint), StatusOk);
        const double rc = 1.0 / (static_cast<double>(w) * h);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(bits(mean[k]), bits(want[k] * rc));
        EXPECT_EQ(mean[3], -1.0);
      }
      // The same bytes as 8u and 16u pixels: exact sums of the first three channels.
      for (int e : {1, 2}) {
        double got[4] = {-1, -1, -1, -1}, mean[4] = {-1, -1, -1, -1};
        if (e == 1) {
          ASSERT_EQ(st::sum8uAC4(img.data(), step, roi, got), StatusOk);
          ASSERT_EQ(st::mean8uAC4(img.data(), step, roi, mean), StatusOk);
        } else {
          ASSERT_EQ(st::sum16uAC4(reinterpret_cast<const Wyq16u*>(img.data()), step, roi, got), StatusOk);
          ASSERT_EQ(st::mean16uAC4(reinterpret_cast<const Wyq16u*>(img.data()), step, roi, mean), StatusOk);
        }
        for (int k = 0; k < 3; ++k) {
          uint64_t s = 0;
          for (const uint8_t* row : rows)
            for (int x = 0; x < w; ++x) s += e == 1 ? row[4 * x + k] : elem<uint16_t>(row, 4 * x + k);
          EXPECT_EQ(got[k], static_cast<double>(s)) << e << " " << w;
          EXPECT_EQ(bits(mean[k]), bits(static_cast<double>(s) * (1.0 / (static_cast<double>(w) * h))));
        }
        EXPECT_EQ(got[3], -1.0);
      }
    }
}

TEST(ImageSumAC4, Checks) {
  const Wyq8u a[8] = {};
  double v[3] = {7, 7, 7};
  EXPECT_EQ(st::sum8uAC4(nullptr, 8, {1, 1}, v), ErrNullPointer);
  EXPECT_EQ(st::sum16uAC4(reinterpret_cast<const Wyq16u*>(a), 8, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(st::sum32fAC4(reinterpret_cast<const Wyq32f*>(a), 8, {0, 1}, v, 2), ErrSize);
  EXPECT_EQ(st::mean32fAC4(nullptr, 8, {0, 1}, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(st::mean8uAC4(a, 8, {1, 0}, v), ErrSize);
  for (double x : v) EXPECT_EQ(x, 7.0);
}

}  // namespace
