// The gradient-voting row kernel: every run of pixels through the vector body equals pixel() one at a
// time, at every run length 1 … 2·64 + 3, both column and row parities and every grid, on random samples,
// on samples of only 0 and MAX (the largest gradients and sums), and with factors that reach the clamp
// (above and below), ties, zero and NaN. The fourth channel must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "color/demosaic/vng.h"

namespace {

namespace dm = wyq::WYQ_CODE::color::demosaic;

template <class T>
void checkRows(uint64_t seed) {
  constexpr int kMaxRun = 2 * 64 + 3;
  const int W = kMaxRun + 6, H = 8;
  const uint32_t maxV = sizeof(T) == 1 ? 255u : 65535u;
  std::mt19937_64 rng(seed);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float factorSets[][3] = {{1.0f, 1.0f, 1.0f}, {0.5f, 1.5f, 0.75f}, {1e6f, 0.0f, 1e-3f}, {nan, 2.5f, -1.0f}};
  for (int samples = 0; samples < 3; ++samples) {
    std::vector<T> img(static_cast<size_t>(W) * H);
    for (auto& v : img) {
      const uint64_t r = rng();
      // Random values; only 0 and MAX; values of a small range (many equal gradients and ties).
      v = static_cast<T>(samples == 0 ? r % (maxV + 1) : samples == 1 ? (r & 1) * maxV : r % 9);
    }
    for (int grid = 0; grid < 4; ++grid)
      for (const auto& f : factorSets) {
        dm::Vng<T> k{dm::Cfa<T>(img.data(), W * static_cast<intptr_t>(sizeof(T)), {W, H}, grid), {f[0], f[1], f[2]}};
        for (int Y = 2; Y <= 3; ++Y)
          for (int X = 2; X <= 3; ++X)
            for (int n = 1; n <= kMaxRun && X + n - 1 <= W - 3; ++n) {
              std::vector<T> got(4 * static_cast<size_t>(n) + 8), want;
              for (size_t i = 0; i < got.size(); ++i) got[i] = static_cast<T>(0xA5A5u + i);
              want = got;
              k.row(X, n, Y, got.data());
              for (int i = 0; i < n; ++i) k.pixel(X + i, Y, want.data() + 4 * i);
              ASSERT_EQ(0, std::memcmp(got.data(), want.data(), got.size() * sizeof(T)))
                  << "grid " << grid << " X " << X << " Y " << Y << " n " << n << " samples " << samples
                  << " factors " << f[0] << " " << f[1] << " " << f[2];
            }
      }
  }
}

TEST(ColorVngRow, VectorBodyEqualsPixels) {
  checkRows<uint8_t>(1);
  checkRows<uint16_t>(2);
}

}  // namespace
