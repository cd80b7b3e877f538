// The Harris response of a rectangle with every side in memory, on sources whose window sums are not
// exact (magnitudes 1e-6 … 2e6, some with infinities and NaNs), against the composition the response is
// defined by: central differences, the three products, the bordered box filter of each product plane
// and the response in its one order. The last bits of a mean follow the box filter's running-sum order,
// so each response must have the bits of the box filter's means. Widths 1 … 3 × 8 + 1 (every tail of
// the column sums' registers), heights 1 … 17, sources flush against a guard page on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/export.h"
#include "support/buffers.h"
#include "vision/corner/harris_means.h"
#include "support/random.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqiHarrisCorner_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiHarrisCornerGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiFilterBoxBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBoxBorderGetBufferSize)
WYQ_DECLARE_ENTRY(wyqiCopyReplicateBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyMirrorBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyConstBorder_32f_C1R)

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

// The means of product planes that the border kind extends beyond the sides not in memory, read in place
// (rows mapped, the outer columns' sums repeated), against the copies the kind makes followed by the box
// filter. Every kind, every set of sides, windows 2, 3, 5, widths 1 … 3 × 8 + 1, heights 1 … 9, planes
// with infinities and NaNs flush against a guard page.
struct Rows {
  std::vector<float>* got;
  int rw;
  void row(int y, const float* a, const float* b, const float* c, int w) const {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * rw + x;
      got[0][i] = a[x], got[1][i] = b[x], got[2][i] = c[x];
    }
  }
};

void checkExtended(int rw, int rh, int wnd, int kind, int sides, uint64_t seed) {
  const int a0 = (wnd - 1) / 2, a1 = wnd / 2;
  const bool top = sides & 1, bottom = sides & 2, left = sides & 4, right = sides & 8;
  const int U = rw + (left ? a0 : 0) + (right ? a1 : 0), X = rh + (top ? a0 : 0) + (bottom ? a1 : 0);
  const int cw = rw + wnd - 1, ch = rh + wnd - 1, topPad = top ? 0 : a0, leftPad = left ? 0 : a0;
  const Guard side = seed & 1 ? Guard::Before : Guard::After;
  std::unique_ptr<test::GuardedImage<float>> plane[3];
  float* prod[3];
  for (int i = 0; i < 3; ++i) {
    plane[i] = std::make_unique<test::GuardedImage<float>>(U, X, U * 4, side);
    prod[i] = plane[i]->data();
    test::fillRandom(prod[i], static_cast<size_t>(U) * X, seed * 3 + i, 0.02);
  }
  test::GuardedBuffer<float> zeros(U, side);
  std::memset(zeros.data(), 0, static_cast<size_t>(U) * 4);
  std::vector<double> sums[3];
  std::vector<float> means[3], got[3];
  double* cs[3];
  float* mean[3];
  for (int i = 0; i < 3; ++i) {
    sums[i].assign(cw, 0.0), means[i].assign(rw, 0.0f), got[i].assign(static_cast<size_t>(rw) * rh, 0.0f);
    cs[i] = sums[i].data(), mean[i] = means[i].data();
  }
  const vision::corner::Extended src = {prod, U * 4, zeros.data(), kind, topPad, leftPad, X, U};
  vision::corner::planeMeans(src, leftPad, leftPad + U, rw, rh, wnd, cs, mean, Rows{got, rw});

  std::vector<float> ext(static_cast<size_t>(cw) * ch), want(static_cast<size_t>(rw) * rh);
  int32_t boxSize = 0;
  ASSERT_EQ(WYQ_FN(wyqiFilterBoxBorderGetBufferSize)({rw, rh}, {wnd, wnd}, Elem32f, 1, &boxSize), StatusOk);
  std::vector<Wyq8u> boxBuf(boxSize);
  const float zero = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const Size2D from = {U, X}, to = {cw, ch};
    StatusCode s;
    if (kind == BorderRepl)
      s = WYQ_FN(wyqiCopyReplicateBorder_32f_C1R)(prod[i], U * 4, from, ext.data(), cw * 4, to, topPad, leftPad);
    else if (kind == BorderMirr)
      s = WYQ_FN(wyqiCopyMirrorBorder_32f_C1R)(prod[i], U * 4, from, ext.data(), cw * 4, to, topPad, leftPad);
    else
      s = WYQ_FN(wyqiCopyConstBorder_32f_C1R)(prod[i], U * 4, from, ext.data(), cw * 4, to, topPad, leftPad, 0.0f);
    ASSERT_EQ(s, StatusOk);
    ASSERT_EQ(WYQ_FN(wyqiFilterBoxBorder_32f_C1R)(ext.data() + a0 * cw + a0, cw * 4, want.data(), rw * 4, {rw, rh},
                                                   {wnd, wnd}, BorderAllInMem, &zero, boxBuf.data()),
              StatusOk);
    for (size_t j = 0; j < want.size(); ++j)
      ASSERT_TRUE(same(got[i][j], want[j])) << got[i][j] << " against " << want[j] << " plane " << i << " at " << j % rw
                                            << "," << j / rw << " of " << rw << "x" << rh << " window " << wnd
                                            << " kind " << kind << " sides " << sides;
  }
}

TEST(HarrisMeans, ExtendedPlanesHaveTheCopiedPlanesBits) {
  uint64_t seed = 1;
  for (int kind : {BorderRepl, BorderMirr, BorderConst})
    for (int wnd : {2, 3, 5})
      for (int sides = 0; sides < 15; ++sides)
        for (int rh = 1; rh <= 9; ++rh)
          for (int rw = 1; rw <= 3 * 8 + 1; ++rw) checkExtended(rw, rh, wnd, kind, sides, ++seed);
}

}  // namespace
}  // namespace wyq::WYQ_CODE
