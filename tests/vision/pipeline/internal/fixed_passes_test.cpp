// The fixed column passes' division rules over every column sum, and the 5x5 Laplacian pass accumulating.
#include <gtest/gtest.h>

#include <vector>

#include "vision/pipeline/fixed.h"

namespace wyq::WYQ_CODE::fixed {
namespace {

// Every sum S of k row values (row sums of 0..255 pixels) gives the nearest integer to S / (k·k), and
// S = 255·k·k gives 255: rows of S spread over the k rows, one column per S.
TEST(FixedPasses, AverageDivisionsEverySum) {
  for (int k : {3, 5}) {
    const int maxS = 255 * k * k, w = maxS + 1;
    std::vector<std::vector<int16_t>> rows(k, std::vector<int16_t>(w));
    for (int S = 0; S <= maxS; ++S)
      for (int r = 0; r < k; ++r) rows[r][S] = static_cast<int16_t>(S / k + (r < S % k ? 1 : 0));
    int16_t* list[5] = {};  // k entries used (GCC 12 at -O3 does not see it)
    for (int r = 0; r < k; ++r) list[r] = rows[r].data();
    std::vector<uint8_t> out(w);
    if (k == 3)
      colAvr3(list, out.data(), w, w, 1, 0);
    else
      colAvr5(list, out.data(), w, w, 1, 0);
    for (int S = 0; S <= maxS; ++S) ASSERT_EQ(out[S], (2 * S + k * k) / (2 * k * k)) << "k " << k << " S " << S;
  }
}

TEST(FixedPasses, LaplacianPassAdds) {
  std::vector<float> r[5];
  float* list[5];
  for (int i = 0; i < 5; ++i) r[i].assign(7, static_cast<float>(i + 1)), list[i] = r[i].data();
  std::vector<float> d(7, 0.0f);
  colLap5(list, d.data(), 7, 7, 1, 0);
  colLap5(list, d.data(), 7, 7, 1, 0);
  for (float v : d) EXPECT_EQ(v, 2 * (1 + 4 * 2 + 6 * 3 + 4 * 4 + 5));
}

}  // namespace
}  // namespace wyq::WYQ_CODE::fixed
