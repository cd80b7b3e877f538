// A convolution's column-group transforms against the full ones, bit for bit: the kernel's forward
// transform stored by column groups where the layout puts each value, and the forward transform, product
// and inverse of a plane equal to the full transforms and the packed product in the rows asked for. Planes
// 2 wide or high, bands at the top, inside and at the bottom, sides above 450 (where the full transforms
// take the eight-pair column kernels), and bands of signed zeros, where a row transform of zeros holding
// -0.0 decides the signs of the result; the rows outside the band but the zero row hold NaNs, which no
// value may take. The inverse whose row pass stops early equals the full inverse
// in the rows it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/fourier/fourier.h"
#include "support/buffers.h"
#include "support/random.h"
#include "fft_setup.h"

WYQ_DECLARE_ENTRY(wyqiFFTFwd_RToPack_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMulPack_32f_C1R)

namespace {

using namespace wyq::WYQ_CODE::image::fourier;
using namespace wyq::test;

// A W x H plane, zero outside the rows [y0, y1): random values there, or +0.0 and -0.0 at random.
std::vector<float> plane(int W, int H, int y0, int y1, bool zeros, uint64_t seed) {
  std::vector<float> p(static_cast<size_t>(W) * H, 0.0f);
  const size_t from = static_cast<size_t>(W) * y0, n = static_cast<size_t>(W) * ((y1 < H ? y1 : H) - y0);
  fillRandom(p.data() + from, n, seed);
  for (size_t i = from; i < from + n; ++i)
    p[i] = zeros ? (std::signbit(p[i]) ? -0.0f : 0.0f) : std::isfinite(p[i]) ? std::fmod(p[i], 1e3f) : 1.0f;
  return p;
}

// The plane's rows outside [y0, y1) other than the zero row (the first past the band, or row 0 where the
// band starts later) set to a NaN: the column-group transforms must read none of them.
std::vector<float> unreadRowsSpoiled(std::vector<float> p, int W, int H, int y0, int y1) {
  const int zero = y0 > 0 ? 0 : y1;
  const uint32_t nan = 0x7FC0BEEFu;
  for (int y = 0; y < H; ++y)
    if ((y < y0 || y >= y1) && y != zero)
      for (int x = 0; x < W; ++x) std::memcpy(&p[static_cast<size_t>(y) * W + x], &nan, 4);
  return p;
}

TEST(FourierKernels, ConvolutionColumnStageEqualsTheFullTransforms) {
  struct Case {
    int ox, oy, kh;      // kernel rows [0, kh)
    int y0, y1, r0, r1;  // plane rows [y0, y1), result rows [r0, r1)
  };
  const Case cases[] = {{1, 1, 1, 0, 2, 0, 2},     {1, 3, 2, 3, 5, 1, 8},     {3, 1, 1, 0, 1, 1, 2},
                        {3, 1, 2, 0, 1, 0, 2},     {2, 2, 2, 0, 1, 0, 4},     {4, 3, 3, 0, 5, 2, 6},
                        {4, 4, 16, 15, 16, 0, 16}, {6, 6, 11, 0, 54, 0, 54},  {6, 6, 11, 44, 64, 10, 30},
                        {5, 6, 7, 0, 100, 0, 64},  {9, 9, 200, 100, 512, 0, 512}};
  for (const Case& c : cases)
    for (bool zeros : {false, true}) {
      const int W = 1 << c.ox, H = 1 << c.oy;
      const size_t n = static_cast<size_t>(W) * H, hh = static_cast<size_t>(H);
      Fft f(c.ox, c.oy);
      const std::vector<float> kernel = plane(W, H, 0, c.kh, false, c.ox * 7 + c.oy);
      const std::vector<float> image = plane(W, H, c.y0, c.y1, zeros, c.ox * 5 + c.oy + 1);
      std::vector<float> ks(n), is(n), want(n);
      ASSERT_EQ(WYQ_FN(wyqiFFTFwd_RToPack_32f_C1R)(kernel.data(), 4 * W, ks.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiFFTFwd_RToPack_32f_C1R)(image.data(), 4 * W, is.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiMulPack_32f_C1R)(ks.data(), 4 * W, is.data(), 4 * W, want.data(), 4 * W, {W, H}), StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiFFTInv_PackToR_32f_C1R)(want.data(), 4 * W, want.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);

      // Both operands' forward transforms by columns: each value where the layout puts it.
      auto byColumns = [&](const std::vector<float>& src, int y0, int y1, const std::vector<float>& spectrum) {
        std::vector<float> p = unreadRowsSpoiled(src, W, H, y0, y1), cols(n, 7.0f);
        EXPECT_EQ(fftFwdToColumns_32f_C1IR(p.data(), 4 * W, f.s(), f.work.data(), y0, y1, cols.data()), StatusOk);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            // Column 0 and (even W) W - 1 by themselves; x in the frequency of columns 2u - 1, 2u.
            const bool real = x == 0 || (x == W - 1 && W % 2 == 0);
            const int first = real ? x : x - 1 + x % 2;
            const size_t at = static_cast<size_t>(first) * hh + (real ? y : 2 * static_cast<size_t>(y) + (x - first));
            EXPECT_EQ(std::memcmp(&cols[at], &spectrum[static_cast<size_t>(y) * W + x], 4), 0)
                << W << "x" << H << " rows " << y0 << " " << y1 << " " << zeros << " spectrum value " << x << "," << y;
          }
        return cols;
      };
      byColumns(image, c.y0, c.y1, is);
      const std::vector<float> cols = byColumns(kernel, 0, c.kh, ks);
      std::vector<float> ip = unreadRowsSpoiled(image, W, H, c.y0, c.y1);
      ASSERT_EQ(fftConvolveColumns_32f_C1IR(ip.data(), 4 * W, f.s(), f.work.data(), c.y0, c.y1, cols.data(), c.r0,
                                            c.r1),
                StatusOk);
      const size_t from = static_cast<size_t>(W) * c.r0;
      const size_t count = static_cast<size_t>(W) * ((c.r1 < H ? c.r1 : H) - c.r0);
      ASSERT_EQ(std::memcmp(ip.data() + from, want.data() + from, 4 * count), 0)
          << W << "x" << H << " rows " << c.y0 << " " << c.y1 << " " << zeros;
      // Rows neither in the band, nor the zero row, nor asked for are left as they were.
      const std::vector<float> before = unreadRowsSpoiled(image, W, H, c.y0, c.y1);
      for (int y = 0; y < H; ++y) {
        if ((y < c.y0 || y >= c.y1) && y != (c.y0 > 0 ? 0 : c.y1) && (y < c.r0 || y >= c.r1)) {
          ASSERT_EQ(std::memcmp(&ip[static_cast<size_t>(y) * W], &before[static_cast<size_t>(y) * W], 4 * W), 0)
              << W << "x" << H << " row " << y << " written";
        }
      }
    }
  Fft f(3, 0);
  std::vector<float> p(8, 0.0f), cols(8);
  EXPECT_EQ(fftFwdToColumns_32f_C1IR(p.data(), 32, f.s(), f.work.data(), 0, 1, cols.data()), ErrSize);
  EXPECT_EQ(fftConvolveColumns_32f_C1IR(p.data(), 32, f.s(), f.work.data(), 0, 1, cols.data(), 0, 1), ErrSize);
}

// The inverse's row pass stopped after `rows` rows: those rows are the full inverse's, bit for bit, at every
// order 0 … 7 of either side (the single-row and single-column forms, the lane columns from 32 rows in the
// 32-byte builds, the gathered pairs), row counts 1 … H and beyond, in place and from a packed source
// against a guard page.
TEST(FourierKernels, InverseRowsEqualTheFullInverse) {
  GuardedArena arena;
  for (int ox = 0; ox <= 7; ++ox)
    for (int oy = 0; oy <= 7; ++oy) {
      const int W = 1 << ox, H = 1 << oy;
      const size_t n = static_cast<size_t>(W) * H;
      Fft f(ox, oy);
      const std::vector<float> image = plane(W, H, 0, H, false, ox * 11 + oy);
      std::vector<float> packed(n), want(n);
      ASSERT_EQ(WYQ_FN(wyqiFFTFwd_RToPack_32f_C1R)(image.data(), 4 * W, packed.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);
      ASSERT_EQ(WYQ_FN(wyqiFFTInv_PackToR_32f_C1R)(packed.data(), 4 * W, want.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);
      for (int rows : {1, 2, H / 2 + 1, H - 1, H, H + 5}) {
        if (rows < 1) continue;
        const int kept = rows < H ? rows : H;
        const bool inPlace = (rows + ox) % 2 == 0;
        const float* src = arena.place(packed, Guard::After);
        std::vector<float> got = packed;
        ASSERT_EQ(fftInvRows_32f_C1R(inPlace ? got.data() : src, 4 * W, got.data(), 4 * W, f.s(), f.work.data(), rows),
                  StatusOk);
        ASSERT_EQ(std::memcmp(got.data(), want.data(), 4 * static_cast<size_t>(W) * kept), 0)
            << W << " x " << H << " rows " << rows << (inPlace ? " in place" : "");
      }
    }
}

}  // namespace
