// The ordered-dithering row of the 8u pair: the vector body equals the scalar body at every row length
// 1 … 2·64 + 3 and several source and destination offsets, for every matrix row, for level counts whose
// top level or rounding of k·255 / m is awkward (42, 83: the top level below 255 before it was written
// from k exactly; 2 and 256 the extremes), on random bytes and on runs of every byte value. Nothing
// outside the row is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "color/dither/ordered_rows.h"

namespace {

namespace dt = wyq::WYQ_CODE::color::dither;
using P = dt::Pair<Wyq8u, Wyq8u>;

TEST(ColorOrderedRow8u, VectorEqualsScalarAtEveryTail) {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 16;
  static constexpr uint8_t kIndex[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::mt19937 rng(72);
  std::vector<uint8_t> src(kMaxRun + 2 * kPad);
  for (int32_t levels : {2, 3, 8, 16, 42, 83, 255, 256}) {
    const int32_t m = levels - 1;
    const dt::Steps<P> st(m);
    const dt::LevelOut<Wyq8u> out(m);
    for (int fill = 0; fill < 2; ++fill) {
      for (size_t i = 0; i < src.size(); ++i) src[i] = fill ? static_cast<uint8_t>(i * 7 + levels) : rng() & 0xFF;
      for (int row = 0; row < 4; ++row) {
        float t[4];
        for (int c = 0; c < 4; ++c) t[c] = static_cast<float>(kIndex[row][c]) / 15.0f * st.step;
        for (int n = 1; n <= kMaxRun; ++n)
          for (int off : {0, 1, 3}) {
            std::vector<uint8_t> a(n + 2 * kPad, 0xA5), b(n + 2 * kPad, 0xA5);
            dt::orderedRow8u<true>(src.data() + kPad + off, a.data() + kPad + off, n, t, st, m, out);
            dt::orderedRow8u<false>(src.data() + kPad + off, b.data() + kPad + off, n, t, st, m, out);
            ASSERT_EQ(a, b) << "levels " << levels << " row " << row << " n " << n << " offset " << off;
          }
      }
    }
  }
}

}  // namespace
