// The two-channel Lanczos kernels of the interleaved chroma plane: border strips and inner block over a
// whole plane against a reference of the definitions (edge pixels for the taps beyond the plane, the
// two-channel orders of addition), odd widths, U and V kept apart, and a 4-row plane whose rows are all
// strip rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "image/resize/cubic.h"
#include "image/resize/resize.h"

namespace {

namespace rz = wyq::WYQ_CODE::image::resize;

struct Plane {
  ResizeAxis ax{}, ay{};
  std::vector<int32_t> fx, fy;
  std::vector<float> fracX, fracY, wx, wy;
  Plane(int L, int sw, int sh, int dw, int dh) : fx(dw), fy(dh), fracX(dw), fracY(dh), wx(2 * L * dw + 8), wy(2 * L * dh + 8) {
    rz::setAxis(ax, sw, dw);
    rz::setAxis(ay, sh, dh);
    ax.firstIndex = fx.data();
    ay.firstIndex = fy.data();
    rz::ownBuildFilter_32f(&ax, fracX.data(), L);
    rz::ownBuildFilter_32f(&ay, fracY.data(), L);
    auto build = L == 2 ? rz::ownLanczosKernel2 : rz::ownLanczosKernel3;
    build(fracX.data(), static_cast<uint32_t>(dw), wx.data());
    build(fracY.data(), static_cast<uint32_t>(dh), wy.data());
  }
};

uint8_t convert(float v) {
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(std::nearbyint(v));
}

// The whole plane, every tap clamped to the plane.
std::vector<uint8_t> reference(const Plane& p, int L, const std::vector<uint8_t>& src, int stride, int m, int dw,
                               int dh) {
  const int K = 2 * L, sw = p.ax.srcLen, sh = p.ay.srcLen;
  std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 2);
  auto px = [&](int r, int c, int ch) { return static_cast<float>(src[(r + m) * stride + (c + m) * 2 + ch]); };
  for (int i = 0; i < dh; ++i)
    for (int j = 0; j < dw; ++j)
      for (int ch = 0; ch < 2; ++ch) {
        float h[6];
        for (int a = 0; a < K; ++a) {
          const int r = std::min(std::max(p.fy[i] + a - (L - 1), 0), sh - 1);
          float t[6] = {};  // K = 4 leaves t[4], t[5] unread (GCC 12 at -O3 does not see it)
          for (int b = 0; b < K; ++b) {
            const int c = std::min(std::max(p.fx[j] + b - (L - 1), 0), sw - 1);
            t[b] = p.wx[K * j + b] * px(r, c, ch);
          }
          h[a] = K == 4 ? (t[0] + t[2]) + (t[1] + t[3]) : (t[4] + (t[0] + t[2])) + (t[5] + (t[1] + t[3]));
        }
        float t[6] = {};  // K = 4 leaves t[4], t[5] unread (GCC 12 at -O3 does not see it)
        for (int a = 0; a < K; ++a) t[a] = p.wy[K * i + a] * h[a];
        const float v = K == 4 ? (t[0] + t[1]) + (t[2] + t[3]) : (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
        out[(i * dw + j) * 2 + ch] = convert(v);
      }
  return out;
}

// Strips then the inner block over the whole plane, as the drivers cut it.
std::vector<uint8_t> run(const Plane& p, int L, const std::vector<uint8_t>& src, int stride, int m, int dw, int dh) {
  const int K = 2 * L;
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 2, 0xA5);
  std::vector<int32_t> xi(dw), yi(dh);
  for (int j = 0; j < dw; ++j) xi[j] = 2 * p.fx[j];
  for (int i = 0; i < dh; ++i) yi[i] = p.fy[i];
  const uint8_t* s = src.data() + m * stride + 2 * m;
  const int top = std::min(p.ay.leadCount, dh), bottom = std::min(p.ay.tailCount, dh);
  const int left = std::min(p.ax.leadCount, dw), right = std::min(p.ax.tailCount, dw);
  auto strips = L == 2 ? rz::ownCalcBorderR2Lanczos2_8u : rz::ownCalcBorderR2Lanczos3_8u;
  strips(s, dst.data(), stride, 2 * dw, 0, 0, p.ax.srcLen, p.ay.srcLen, 0, 0, dw, dh, yi.data(), xi.data(), p.wy.data(),
         p.wx.data(), top, bottom, left, right);
  const int ih = dh - top - bottom, iw = dw - left - right;
  if (ih > 0 && iw > 0) {
    std::vector<std::vector<float>> bufs(K, std::vector<float>(2 * iw + 8));
    uint8_t* d = dst.data() + top * 2 * dw + 2 * left;
    if (L == 2)
      rz::ownResize2Lanczos2_8u(s, d, stride, 2 * dw, iw, ih, yi.data() + top, xi.data() + left, p.wy.data() + 4 * top,
                                p.wx.data() + 4 * left, bufs[0].data(), bufs[1].data(), bufs[2].data(), bufs[3].data());
    else
      rz::ownResize2Lanczos3_8u(s, d, stride, 2 * dw, iw, ih, yi.data() + top, xi.data() + left, p.wy.data() + 6 * top,
                                p.wx.data() + 6 * left, bufs[0].data(), bufs[1].data(), bufs[2].data(), bufs[3].data(),
                                bufs[4].data(), bufs[5].data());
  }
  return dst;
}

TEST(ResizeTwoChannelLanczos, MatchReference) {
  std::mt19937 rng(420);
  struct Case {
    int L, sw, sh, dw, dh;
  };
  // Odd widths, enlarged and reduced, and a 4-row plane (two lobes) whose rows are all strip rows.
  const Case cases[] = {{2, 4, 4, 9, 8},   {2, 7, 4, 3, 11}, {2, 9, 5, 13, 3}, {3, 6, 6, 11, 13},
                        {3, 13, 7, 5, 9},  {3, 7, 9, 17, 4}, {2, 5, 4, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "L " << c.L << " " << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh);
    const Plane p(c.L, c.sw, c.sh, c.dw, c.dh);
    const int m = c.L, stride = 2 * (c.sw + 2 * m);
    std::vector<uint8_t> src(static_cast<size_t>(stride) * (c.sh + 2 * m));
    for (auto& v : src) v = static_cast<uint8_t>(rng());
    const auto got = run(p, c.L, src, stride, m, c.dw, c.dh);
    EXPECT_EQ(got, reference(p, c.L, src, stride, m, c.dw, c.dh));
    // U never reaches V: with every V byte 0 (and U random) every V result is 0.
    for (size_t i = 1; i < src.size(); i += 2) src[i] = 0;
    const auto u = run(p, c.L, src, stride, m, c.dw, c.dh);
    for (size_t i = 1; i < u.size(); i += 2) ASSERT_EQ(u[i], 0) << i;
  }
}

}  // namespace
