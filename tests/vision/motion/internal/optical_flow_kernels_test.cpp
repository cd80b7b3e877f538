// The tracker's patch kernels (worked values, the margins, the tie rule) and its window readers (only the
// inside rectangle written, the plain kernels' row pairs up to 64 x 64 and direct rows beyond, the corners).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "vision/motion/optical_flow.h"
#include "vision/motion/subpix.h"

namespace wyq::WYQ_CODE::flow {
namespace {

TEST(FlowPatchKernels, DerivativesOfRampsAndSmallInputs) {
  // The ramp P[r][j] = j: gx = 0.09375 * 2 + 0.3125 * 2 + 0.09375 * 2 = 1, gy = 0; its transpose the reverse.
  const int n = 7, m = 5;
  std::vector<float> ramp(n * m), rampT(n * m), A((n - 2) * m), B((n - 2) * m);
  std::vector<int16_t> ramp16(n * m);
  for (int r = 0; r < m; ++r)
    for (int j = 0; j < n; ++j) ramp[r * n + j] = float(j), rampT[r * n + j] = float(r), ramp16[r * n + j] = int16_t(128 * j);
  std::vector<float> gx(n * m, -9), gy(n * m, -9);
  ownOptConvolution_32f_C1R_R2(ramp.data(), n * 4, n, m, gx.data(), n * 4, gy.data(), n * 4, A.data(), B.data());
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      const bool in = i < m - 2 && j < n - 2;
      EXPECT_EQ(gx[i * n + j], in ? 1.0f : -9.0f) << i << "," << j;
      EXPECT_EQ(gy[i * n + j], in ? 0.0f : -9.0f) << i << "," << j;
    }
  ownOptConvolution_32f_C1R_R2(rampT.data(), n * 4, n, m, gx.data(), n * 4, gy.data(), n * 4, A.data(), B.data());
  EXPECT_EQ(gx[0], 0.0f);
  EXPECT_EQ(gy[0], 1.0f);
  std::vector<int16_t> hx(n * m, -9), hy(n * m, -9);
  ownOptConvolution_16s_C1R_R2(ramp16.data(), n * 2, n, m, hx.data(), n * 2, hy.data(), n * 2, A.data(), B.data());
  EXPECT_EQ(hx[0], 128);
  EXPECT_EQ(hy[0], 0);
  EXPECT_EQ(hx[(m - 3) * n + n - 3], 128);
  EXPECT_EQ(hx[n - 2], -9);
  // 2 wide or 2 high: nothing written.
  std::vector<float> none(4, -9.0f);
  ownOptConvolution_32f_C1R_R2(ramp.data(), n * 4, 2, m, none.data(), 8, none.data() + 2, 8, A.data(), B.data());
  ownOptConvolution_32f_C1R_R2(ramp.data(), n * 4, n, 2, none.data(), 8, none.data() + 2, 8, A.data(), B.data());
  for (float v : none) EXPECT_EQ(v, -9.0f);
  // The 16-bit kernel rounds ties to even: inputs 0 0 1 / 0 0 1 / 0 0 1 give gx = 0.5 -> 0; 0 0 3 gives 1.5 -> 2.
  for (auto [v, want] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{5, 2}, std::pair{-1, 0}}) {
    const int16_t p[9] = {0, 0, int16_t(v), 0, 0, int16_t(v), 0, 0, int16_t(v)};
    int16_t ox = -9, oy = -9;
    ownOptConvolution_16s_C1R_R2(p, 6, 3, 3, &ox, 2, &oy, 2, A.data(), B.data());
    EXPECT_EQ(ox, want) << v;
    EXPECT_EQ(oy, 0);
  }
}

TEST(FlowPatchKernels, Resampling) {
  test::Rng rng(5);
  for (int w : {1, 3, 4, 5, 8, 9, 17, 23}) {
  const int rows = 7, ss = 26;
  std::vector<int16_t> src(ss * (rows + 1));
  for (auto& v : src) v = static_cast<int16_t>(static_cast<int>(rng.below(32641)) - 16320);
  for (int r : {rows, rows - 1}) {  // odd and even row counts
    std::vector<int16_t> dst(w * rows, 7);
    const float copy[4] = {1, 0, 0, 0};
    ownModifiedConvolution_16s_C1R_R2(src.data(), ss * 2, dst.data(), w * 2, w, r, copy);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(dst[y * w + x], y < r ? src[y * ss + x] : 7);
    const float wt[4] = {0.3f, 0.2f, 0.4f, 0.1f};
    ownModifiedConvolution_16s_C1R_R2(src.data(), ss * 2, dst.data(), w * 2, w, r, wt);
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < w; ++x) {
        const int16_t* a = &src[y * ss + x];
        const float v = ((0.3f * a[0] + 0.2f * a[1]) + 0.4f * a[ss]) + 0.1f * a[ss + 1];
        EXPECT_EQ(dst[y * w + x], static_cast<int16_t>(std::nearbyint(v))) << w;
      }
  }
  }
  // Ties at every lane position go to even, whatever the caller's rounding mode (the halves are exact).
  std::vector<int16_t> ties(2 * 24), tied(23);
  for (int x = 0; x < 24; ++x) ties[x] = static_cast<int16_t>(2 * x - 23), ties[24 + x] = ties[x];
  const float half[4] = {0.5f, 0, 0, 0};
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    ownModifiedConvolution_16s_C1R_R2(ties.data(), 48, tied.data(), 46, 23, 1, half);
    std::fesetround(FE_TONEAREST);
    for (int x = 0; x < 23; ++x) EXPECT_EQ(tied[x], static_cast<int16_t>(std::nearbyint(0.5f * ties[x]))) << x << " mode " << mode;
  }
  const int16_t four[4] = {1, 2, 3, 4};
  int16_t out = 0;
  const float q[4] = {0.25f, 0.25f, 0.25f, 0.25f};
  ownModifiedConvolution_16s_C1R_R2(four, 4, &out, 2, 1, 1, q);
  EXPECT_EQ(out, 2);  // 2.5 to even
}

// The resampling's column strips (one or two registers of up to eight floats) at every width from 1 to
// 3 x 16 + 1 and 1, 2 or 7 rows, the source exactly (width + 1) x (rows + 1) elements with a no-access page
// on either side, against the scalar expression.
TEST(FlowPatchKernels, ResamplingStripsAgainstGuardPages) {
  test::Rng rng(812);
  for (int w = 1; w <= 3 * 16 + 1; ++w)
    for (int r : {1, 2, 7})
      for (test::Guard side : {test::Guard::Before, test::Guard::After}) {
        const int ss = w + 1;
        test::GuardedBuffer<int16_t> src(static_cast<size_t>(ss) * (r + 1), side);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<int16_t>(static_cast<int>(rng.below(32641)) - 16320);
        const float fx = static_cast<float>(rng.below(1000)) / 1000.0f, fy = static_cast<float>(rng.below(1000)) / 1000.0f;
        const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        test::GuardedBuffer<int16_t> dst(static_cast<size_t>(w) * r, side);
        ownModifiedConvolution_16s_C1R_R2(src.data(), ss * 2, dst.data(), w * 2, w, r, wt);
        for (int y = 0; y < r; ++y)
          for (int x = 0; x < w; ++x) {
            const int16_t* a = &src[static_cast<size_t>(y) * ss + x];
            const float v = ((wt[0] * a[0] + wt[1] * a[1]) + wt[2] * a[ss]) + wt[3] * a[ss + 1];
            ASSERT_EQ(dst[static_cast<size_t>(y) * w + x], static_cast<int16_t>(std::nearbyint(v)))
                << "w " << w << " rows " << r << " at " << x << "," << y;
          }
      }
}

// The Gauss-Newton sums from their definition: 64-bit row totals added in double, rows in order.
void sumsRef(const int16_t* a, const int16_t* b, const int16_t* g, const int16_t* h, int ws, int x0, int y0, int x1,
             int y1, bool matrix, double out[5]) {
  for (int y = y0; y <= y1; ++y) {
    int64_t t[5] = {};
    for (int x = x0; x <= x1; ++x) {
      const int64_t i = int64_t(y) * ws + x, d = int64_t(a[i]) - b[i];
      t[0] += g[i] * d, t[1] += h[i] * d;
      t[2] += int64_t(g[i]) * g[i], t[3] += int64_t(g[i]) * h[i], t[4] += int64_t(h[i]) * h[i];
    }
    for (int k = 0; k < (matrix ? 5 : 2); ++k) out[k] += static_cast<double>(t[k]);
  }
}

TEST(FlowPatchKernels, SumsAgainstTheDefinition) {
  using test::Guard;
  test::Rng rng(17);
  test::GuardedArena arena[4];
  // Widths past three registers of 16-bit lanes and a tail, rows ending flush against a no-access page on
  // either side; values over the whole range the tracker keeps, and its extremes (the largest products).
  for (int fill = 0; fill < 3; ++fill)
    for (int n = 1; n <= 3 * 16 + 1; ++n)
      for (int pad : {0, 1, 3}) {
        const int ws = n + pad, rows = 1 + (n + pad) % 4, count = (rows - 1) * ws + n;
        std::vector<int16_t> v[4];
        for (int k = 0; k < 4; ++k) {
          v[k].resize(count);
          for (auto& e : v[k]) {
            if (fill == 0) e = static_cast<int16_t>(k < 2 ? rng.below(32641) : int(rng.below(32641)) - 16320);
            else e = static_cast<int16_t>(k == 0 ? 32640 : k == 1 ? 0 : fill == 1 ? -16320 : 16320);
          }
        }
        for (Guard side : {Guard::After, Guard::Before})
          for (bool matrix : {true, false}) {
            const int16_t* p[4];
            for (int k = 0; k < 4; ++k) p[k] = arena[k].place(v[k], side);
            double got[5] = {1, 2, 3, 4, 5}, want[5] = {1, 2, 3, 4, 5};
            ownFlowSums_16s(p[0], p[1], p[2], p[3], ws, 0, 0, n - 1, rows - 1, matrix, got);
            sumsRef(v[0].data(), v[1].data(), v[2].data(), v[3].data(), ws, 0, 0, n - 1, rows - 1, matrix, want);
            for (int k = 0; k < 5; ++k) ASSERT_EQ(got[k], want[k]) << "n " << n << " pad " << pad << " sum " << k;
            int64_t squares = 0;
            for (int i = 0; i < count; ++i) {
              const int64_t d = int64_t(v[0][i]) - v[1][i];
              if (i % ws < n) squares += d * d;
            }
            ASSERT_EQ(ownFlowResidual_16s(p[0], p[1], ws, 0, 0, n - 1, rows - 1), squares) << "n " << n << " pad " << pad;
          }
      }
  // An inner rectangle: only its columns and rows count.
  const int ws = 23;
  std::vector<int16_t> v[4];
  for (int k = 0; k < 4; ++k) {
    v[k].resize(ws * ws);
    for (auto& e : v[k]) e = static_cast<int16_t>(k < 2 ? rng.below(32641) : int(rng.below(32641)) - 16320);
  }
  double got[5] = {}, want[5] = {};
  ownFlowSums_16s(v[0].data(), v[1].data(), v[2].data(), v[3].data(), ws, 3, 2, 19, 20, true, got);
  sumsRef(v[0].data(), v[1].data(), v[2].data(), v[3].data(), ws, 3, 2, 19, 20, true, want);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], want[k]) << k;
}

// The plain kernel's values from the definition: direct rows or row pairs with r = (1 - fy) / fy.
std::vector<float> plainRef(const float* s, int ss, int w, int h, float fx, float fy, bool pairs) {
  const float w00 = (1 - fx) * (1 - fy), w01 = (1 - fy) * fx, w10 = (1 - fx) * fy, w11 = fx * fy, r = (1 - fy) / fy;
  std::vector<float> o(w * h);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const float *a = s + i * ss + j, *b = a + ss;
      o[i * w + j] = pairs && (i & 1) ? (a[0] * w10 + a[1] * w11) * r + (b[0] * w10 + b[1] * w11)
                                      : (a[0] * w00 + a[1] * w01) + (b[0] * w10 + b[1] * w11);
    }
  return o;
}

TEST(FlowWindowReaders, InsideOnlyWithTheKernelsBySize) {
  test::Rng rng(11);
  const int srcW = 80, srcH = 80;
  std::vector<float> src(srcW * srcH);
  for (auto& v : src) v = static_cast<float>(rng.unit() * 200.0 - 100.0);
  struct Case { int dw, dh; bool pairs; } cases[] = {{64, 64, true}, {65, 64, false}, {64, 65, false}, {5, 3, true}};
  for (const auto& c : cases) {
    const int dw = c.dw + 4, dh = c.dh + 4;  // two columns and rows over each edge
    const Point2D32f pt{(dw - 1) * 0.5f - 2 + 0.3f, (dh - 1) * 0.5f - 2 + 0.7f};
    std::vector<float> dst(dw * dh, -7.0f);
    Point2D mn{}, mx{};
    const Size2D srcRoi{c.dw + 1, c.dh + 1};  // the inside is exactly c.dw x c.dh
    ASSERT_EQ(subpix::ownGetRectSubpix_32f_C1R(src.data(), srcW * 4, srcRoi, dst.data(), dw * 4, {dw, dh}, pt, &mn, &mx),
              StatusOk);
    EXPECT_EQ(mn.x, 2);
    EXPECT_EQ(mn.y, 2);
    ASSERT_EQ(mx.x - mn.x + 1, c.dw);
    ASSERT_EQ(mx.y - mn.y + 1, c.dh);
    const float fx = (pt.x - (dw - 1) * 0.5f) - std::floor(pt.x - (dw - 1) * 0.5f);
    const float fy = (pt.y - (dh - 1) * 0.5f) - std::floor(pt.y - (dh - 1) * 0.5f);
    const auto want = plainRef(src.data(), srcW, c.dw, c.dh, fx, fy, c.pairs);
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const bool in = x >= mn.x && x <= mx.x && y >= mn.y && y <= mx.y;
        const float v = dst[y * dw + x];
        if (!in) {
          ASSERT_EQ(v, -7.0f) << x << "," << y;
        } else {
          ASSERT_EQ(v, want[(y - mn.y) * c.dw + (x - mn.x)]) << c.dw << "x" << c.dh << " at " << x << "," << y;
        }
      }
  }
  // Wholly outside: the corners only; the checks and a point without placement.
  std::vector<float> d(9, -7.0f);
  Point2D mn{}, mx{};
  ASSERT_EQ(subpix::ownGetRectSubpix_32f_C1R(src.data(), srcW * 4, {10, 10}, d.data(), 12, {3, 3}, {50, 1}, &mn, &mx), StatusOk);
  EXPECT_EQ(mx.x, -1);
  for (float v : d) EXPECT_EQ(v, -7.0f);
  EXPECT_EQ(subpix::ownGetRectSubpix_32f_C1R(src.data(), 39, {10, 10}, d.data(), 12, {3, 3}, {5, 5}, &mn, &mx), ErrStep);
  EXPECT_EQ(subpix::ownGetRectSubpix_32f_C1R(src.data(), 42, {10, 10}, d.data(), 12, {3, 3}, {5, 5}, &mn, &mx), ErrStepAlign);
  EXPECT_EQ(subpix::ownGetRectSubpix_32f_C1R(src.data(), 40, {10, 10}, d.data(), 12, {3, 3}, {std::nanf(""), 5}, &mn, &mx),
            ErrBadArgument);
  EXPECT_EQ(subpix::ownGetRectSubpix_16u32f_C1R(nullptr, 40, {10, 10}, d.data(), 12, {3, 3}, {5, 5}, &mn, &mx), ErrNullPointer);

  // 8u16u at scale factor -7: a uniform 200 gives 25600 inside and leaves the rest.
  std::vector<uint8_t> u(10 * 10, 200);
  std::vector<uint16_t> o(7 * 7, 3);
  ASSERT_EQ(subpix::ownGetRectSubpix_8u16u_C1R_Sfs(u.data(), 10, {10, 10}, o.data(), 14, {7, 7}, {1.25f, 8.5f}, &mn, &mx, -7),
            StatusOk);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool in = x >= mn.x && x <= mx.x && y >= mn.y && y <= mx.y;
      EXPECT_EQ(o[y * 7 + x], in ? 25600 : 3) << x << "," << y;
    }
  EXPECT_EQ(mn.x, 2);
  EXPECT_EQ(mx.y, 3);
}

}  // namespace
}  // namespace wyq::WYQ_CODE::flow
