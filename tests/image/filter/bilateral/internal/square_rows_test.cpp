// The 8u square-kernel bilateral run: the vector body equals the scalar body at every run length
// 1 … 2·64 + 3 and several offsets, for one channel and three, kernels 1 × 1 to 7 × 5, on random bytes, on
// flat areas (every key 0) and on 0/255 edges (the largest keys), with weights that include zeros (keys
// beyond the cut-off). Nothing outside the run's destination bytes is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "image/filter/bilateral/square_rows.h"

namespace {

namespace bl = wyq::WYQ_CODE::image::bilateral;

template <int CH>
void check() {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const int W = kMaxRun + 2 * kPad, H = 7;
  std::mt19937 rng(28);
  std::vector<float> keyW(766), table(49);
  for (int k = 0; k < 766; ++k) {
    const float q = static_cast<float>(k) * static_cast<float>(k) / 800.0f;
    keyW[k] = q > 35.0f ? 0.0f : std::exp(-q);
  }
  for (size_t i = 0; i < table.size(); ++i) table[i] = std::exp(-static_cast<float>(i % 7) * 0.3f);
  std::vector<uint8_t> img(static_cast<size_t>(W) * H * CH);
  for (int fill = 0; fill < 3; ++fill) {
    for (size_t i = 0; i < img.size(); ++i)
      img[i] = fill == 0 ? rng() & 0xFF : fill == 1 ? 77 : (rng() & 1) * 255;
    for (auto [KW, KH] : {std::pair{1, 1}, {3, 3}, {5, 5}, {7, 5}, {3, 7}}) {
      const uint8_t* rows[7];
      for (int j = 0; j < KH; ++j) rows[j] = img.data() + static_cast<size_t>(j) * W * CH;
      for (int n = 1; n <= kMaxRun; ++n)
        for (int off : {0, 1, 3}) {
          const uint8_t* r[7];
          for (int j = 0; j < KH; ++j) r[j] = rows[j] + off * CH;
          const uint8_t* centre = rows[KH / 2] + (off + KW / 2) * CH;
          std::vector<uint8_t> a((kMaxRun + 2 * kPad) * CH, 0xA5), b(a);
          bl::squareRun8u<true, CH>(r, centre, n, KW, KH, keyW.data(), table.data(), a.data() + kPad * CH);
          bl::squareRun8u<false, CH>(r, centre, n, KW, KH, keyW.data(), table.data(), b.data() + kPad * CH);
          ASSERT_EQ(a, b) << CH << " channels, kernel " << KW << " x " << KH << ", run " << n << " offset " << off;
        }
    }
  }
}

TEST(ImageBilateralSquareRun8u, VectorEqualsScalarAtEveryTail) {
  check<1>();
  check<3>();
}

}  // namespace
