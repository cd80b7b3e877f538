// The Harris response of a rectangle with every side in memory, on sources whose window sums are not
// exact (magnitudes 1e-6 … 2e6, some with infinities and NaNs), against the composition the response is
// defined by: central differences, the three products, the bordered box filter of each product plane
// and the response in its one order. The last bits of a mean follow the box filter's running-sum order,
// so each response must have the bits of the box filter's means. Widths 1 … 3 × 8 + 1 (every tail of
// the column sums' registers), heights 1 … 17, sources flush against a guard page on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frame/export.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqiHarrisCorner_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiHarrisCornerGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterBoxBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBoxBorderGetBufferSize)

namespace wyq::WYQ_CODE {
namespace {

using test::Guard;

// Responses equal bit for bit, any NaN standing for every NaN.
bool same(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void check(int W, int H, int wnd, double edgeRate, Guard side, uint64_t seed) {
  const int a0 = (wnd - 1) / 2, a1 = wnd / 2, before = a0 + 1, after = a1 + 1;
  const int sw = W + before + after, sh = H + before + after;
  std::vector<float> pix(static_cast<size_t>(sw) * sh);
  test::fillRandom(pix.data(), pix.size(), seed, edgeRate);
  test::GuardedImage<float> src(sw, sh, sw * 4, side);
  for (int y = 0; y < sh; ++y) std::memcpy(src.row(y), &pix[static_cast<size_t>(y) * sw], sw * 4);
  int32_t size = 0;
  ASSERT_EQ(WYQ_FN(wyqiHarrisCornerGetBufferSize)({W, H}, 33, wnd, Elem32f, 1, &size), StatusOk);
  test::GuardedBuffer<Wyq8u> buf(size, Guard::After);
  std::vector<float> got(static_cast<size_t>(W) * H);
  const float k = 0.04f, scale = 0.75f;
  ASSERT_EQ(WYQ_FN(wyqiHarrisCorner_32f_C1R)(src.row(before) + before, src.step(), got.data(), W * 4, {W, H},
                                              GradCentralDiff, 33, wnd, k, scale, BorderAllInMem, 0.0f, buf.data()),
            StatusOk);

  // The product planes over the windows' reach, then each plane's means from the box filter.
  const int pw = W + wnd - 1, ph = H + wnd - 1;
  auto P = [&](int x, int y) { return src.row(y + before - a0)[x + before - a0]; };  // plane coordinates
  std::vector<float> plane[3];
  for (auto& p : plane) p.resize(static_cast<size_t>(pw) * ph);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      const float gx = P(x + 1, y) - P(x - 1, y), gy = P(x, y - 1) - P(x, y + 1);
      const size_t i = static_cast<size_t>(y) * pw + x;
      plane[0][i] = gx * gx;
      plane[1][i] = gx * gy;
      plane[2][i] = gy * gy;
    }
  int32_t boxSize = 0;
  ASSERT_EQ(WYQ_FN(wyqiFilterBoxBorderGetBufferSize)({W, H}, {wnd, wnd}, Elem32f, 1, &boxSize), StatusOk);
  std::vector<Wyq8u> boxBuf(boxSize);
  std::vector<float> mean[3];
  const float zero = 0.0f;
  for (int i = 0; i < 3; ++i) {
    mean[i].resize(static_cast<size_t>(W) * H);
    ASSERT_EQ(WYQ_FN(wyqiFilterBoxBorder_32f_C1R)(plane[i].data() + a0 * pw + a0, pw * 4, mean[i].data(), W * 4, {W, H},
                                                   {wnd, wnd}, BorderAllInMem, &zero, boxBuf.data()),
              StatusOk);
  }
  const double w2 = static_cast<double>(wnd) * wnd;
  const float c = static_cast<float>(static_cast<double>(scale) * (w2 * w2));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(y) * W + x;
      const float a = mean[0][i], b = mean[1][i], e = mean[2][i], t = a + e;
      const float want = ((a * e - b * b) - t * (k * t)) * c;
      ASSERT_TRUE(same(got[i], want)) << got[i] << " against " << want << " at " << x << "," << y << " of " << W << "x"
                                      << H << " window " << wnd << " edge rate " << edgeRate;
    }
}

TEST(HarrisMeans, EveryWidthHasTheBoxFiltersBits) {
  uint64_t seed = 1;
  for (int wnd : {2, 3, 5})
    for (int H : {1, 2, 5, 9, 17})
      for (int W = 1; W <= 3 * 8 + 1; ++W) {
        const Guard side = seed & 1 ? Guard::Before : Guard::After;
        check(W, H, wnd, 0.0, side, ++seed);
        check(W, H, wnd, 0.01, side, ++seed);
      }
}

}  // namespace
}  // namespace wyq::WYQ_CODE
