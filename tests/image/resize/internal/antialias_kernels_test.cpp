// The antialiasing column formula's conversions (current rounding mode, then saturation; 32f unconverted)
// at radius 1 to 5, and the inner kernel's ring over index runs that step by one, jump past the ring and
// repeat, against the same formulas on rows filtered one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/antialias.h"

namespace {

namespace aa = wyq::WYQ_CODE::image::resize::aa;

template <class T>
struct Conv {
  float acc;
  T want;
};

// One row weight 1 and the others 0: the accumulator is the value itself whatever the grouping.
template <class T>
void convertsAt(const std::vector<Conv<T>>& cases) {
  for (int r : {1, 2, 3, 4, 5}) {
    for (const Conv<T>& c : cases) {
      float h[10] = {}, w[10] = {};
      h[0] = c.acc;
      h[1] = r == 1 ? c.acc : 0.0f;  // the two-row formula reads its first row with weight 1 − w1
      w[0] = 1.0f;
      const T got = aa::vsum<T>(r, h, w);
      EXPECT_EQ(+got, +c.want) << "radius " << r << " acc " << c.acc;
    }
  }
}

TEST(ResizeAntialiasingKernels, ColumnConversions) {
  convertsAt<uint8_t>({{255.5f, 255}, {254.5f, 254}, {-0.5f, 0}, {2.5f, 2}, {3.5f, 4}, {-3.2f, 0}, {99.6f, 100}});
  convertsAt<int16_t>({{32767.5f, 32767}, {-40000.0f, -32768}, {-2.5f, -2}, {-2.7f, -3}, {40000.5f, 32767}});
  convertsAt<uint16_t>({{-1.0f, 0}, {65535.5f, 65535}, {70000.0f, 65535}, {0.5f, 0}, {1.5f, 2}});
  convertsAt<float>({{-1e30f, -1e30f}, {2.5f, 2.5f}});
}

// Inner kernel against rows filtered one at a time with the same formulas, over index runs that the ring
// must follow: steps of one, jumps of more than the ring and repeated indices.
TEST(ResizeAntialiasingKernels, RingFollowsTheIndex) {
  std::mt19937 rng(1);
  const int W = 9, srcH = 80, srcW = 60;
  std::vector<uint8_t> src(static_cast<size_t>(srcW) * srcH);
  for (auto& v : src) v = static_cast<uint8_t>(rng());
  for (int ry : {1, 2, 3, 4, 5, 9}) {
    const int n = 2 * ry, rx = 4;
    const std::vector<int32_t> runs[] = {{20, 20, 21, 23, 23, 40, 41, 41, 60}, {30}, {10, 11, 12, 13, 14, 15}};
    for (const auto& yIndex : runs) {
      const int H = static_cast<int>(yIndex.size());
      std::vector<int32_t> xIndex(W);
      for (int j = 0; j < W; ++j) xIndex[j] = 10 + 4 * j;
      std::vector<float> xw(static_cast<size_t>(W) * 2 * rx), yw(static_cast<size_t>(H) * n);
      std::uniform_real_distribution<float> d(-0.2f, 0.5f);
      for (auto& v : xw) v = d(rng);
      for (auto& v : yw) v = d(rng);
      const intptr_t stride = 16;
      std::vector<float, std::allocator<float>> store(static_cast<size_t>(stride) * (n + 1) + 8);
      float* base = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(store.data()) + 31) & ~uintptr_t{31});
      std::vector<int32_t> order(n + 1);
      std::vector<uint8_t> got(static_cast<size_t>(W) * H);
      aa::resizeInner<uint8_t, 1>(src.data(), got.data(), srcW, W, W, H, rx, ry, yIndex.data(), xIndex.data(),
                                  yw.data(), xw.data(), aa::Ring{base, stride, order.data()});
      for (int k = 0; k < H; ++k)
        for (int j = 0; j < W; ++j) {
          std::vector<float> h(n);
          for (int t = 0; t < n; ++t) {
            const uint8_t* line = src.data() + static_cast<ptrdiff_t>(yIndex[k] - ry + 1 + t) * srcW;
            const uint8_t* first = line + xIndex[j] - (rx - 1);
            h[t] = aa::hsum<1>(rx, [first](int32_t q) { return first + q; }, 0, xw.data() + 2 * rx * j);
          }
          EXPECT_EQ(+got[static_cast<size_t>(k) * W + j], +aa::vsum<uint8_t>(ry, h.data(), yw.data() + n * k))
              << "ry " << ry << " row " << k << " column " << j;
        }
    }
  }
}

}  // namespace
