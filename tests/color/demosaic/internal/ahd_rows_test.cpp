// The homogeneity-directed kernel with its vector bodies against the same kernel with every column by the
// scalar body: the outputs and all 27 work rows equal, for rectangles of every width 1 … 2·64 + 3 at
// origins of both parities near the left edge, in the middle and against the right edge (where the green
// and candidate stages change body), rows at the top, middle and bottom of images 9 and 5 high, every grid, on random samples,
// on samples of only 0 and MAX (the largest chroma distances) and on a small range (many ties).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "color/demosaic/ahd.h"

namespace {

namespace dm = wyq::WYQ_CODE::color::demosaic;

// H = 5: rows beyond the top and bottom reach past the single reflection and are limited.
template <class T>
void checkRects(uint64_t seed, int H, int sampleSets) {
  constexpr int kMaxW = 2 * 64 + 3;
  const int W = kMaxW + 7;
  const uint32_t maxV = sizeof(T) == 1 ? 255u : 65535u;
  std::mt19937_64 rng(seed);
  for (int samples = 0; samples < sampleSets; ++samples) {
    std::vector<T> img(static_cast<size_t>(W) * H);
    for (auto& v : img) {
      const uint64_t r = rng();
      v = static_cast<T>(samples == 0 ? r % (maxV + 1) : samples == 1 ? (r & 1) * maxV : r % 5);
    }
    for (int w = 1; w <= kMaxW; ++w) {
      const int grid = (w + samples) % 4;  // every grid at every width over the three sample sets
      // Origins: the left edge and one in, both parities in the middle, against the right edge and one
      // short of it; each with rows at the top, middle or bottom.
      const int origins[][2] = {{0, 0}, {1, H - 2}, {4, 3}, {5, 0}, {W - w, H - 2}, {W - w - 1, 3}};
      for (const auto& o : origins) {
        const int x = o[0], y = o[1];
        if (x < 0 || x + w > W) continue;
        const int h = 2;
        const intptr_t bufRow = w + 8;
        std::vector<T> bufA(30 * static_cast<size_t>(bufRow), 0), bufB = bufA;
        std::vector<T> outA(3 * static_cast<size_t>(w) * h + 5, 0x5A), outB = outA;
        const intptr_t step = W * static_cast<intptr_t>(sizeof(T)), dstStep = 3 * w * static_cast<intptr_t>(sizeof(T));
        dm::Ahd<T>(img.data(), step, W, H, grid, true).run(x, y, w, h, outA.data(), dstStep, bufA.data(), bufRow);
        dm::Ahd<T>(img.data(), step, W, H, grid, false).run(x, y, w, h, outB.data(), dstStep, bufB.data(), bufRow);
        ASSERT_EQ(0, std::memcmp(outA.data(), outB.data(), outA.size() * sizeof(T)))
            << "grid " << grid << " x " << x << " y " << y << " w " << w << " samples " << samples;
        ASSERT_EQ(0, std::memcmp(bufA.data(), bufB.data(), bufA.size() * sizeof(T)))
            << "work rows: grid " << grid << " x " << x << " y " << y << " w " << w << " samples " << samples;
      }
    }
  }
}

TEST(ColorAhdRows, VectorBodiesEqualScalar) {
  checkRects<uint8_t>(3, 9, 3);
  checkRects<uint16_t>(4, 9, 3);
  checkRects<uint8_t>(5, 5, 1);
  checkRects<uint16_t>(6, 5, 1);
}

}  // namespace
