// The row-limited one-channel real transforms against the full ones, bit for bit: the forward transform
// whose rows outside a band are +0.0 (one row transform copied to them) and the inverse whose final row
// pass covers a band of rows. Bands at the top, inside and at the bottom, planes of one row or one column,
// sides above 450 (the eight-pair column kernels), and bands of signed zeros, where a row transform of zeros
// holding -0.0 decides the signs of the result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/fourier/fourier.h"
#include "support/random.h"

WYQ_DECLARE_ENTRY(wyqiFFTGetSize_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTInit_R_32f)
WYQ_DECLARE_ENTRY(wyqiFFTFwd_RToPack_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFFTInv_PackToR_32f_C1R)

namespace {

using namespace wyq::WYQ_CODE::image::fourier;
using namespace wyq::test;

struct Fft {
  std::vector<Wyq8u> spec, init, work;
  Fft(int ox, int oy) {
    int32_t s, i, w;
    EXPECT_EQ(WYQ_FN(wyqiFFTGetSize_R_32f)(ox, oy, 2, HintNone, &s, &i, &w), StatusOk);
    spec.resize(s + 64), init.resize(i + 64), work.resize(w + 64);
    EXPECT_EQ(WYQ_FN(wyqiFFTInit_R_32f)(ox, oy, 2, HintNone, reinterpret_cast<ImgFourierSpec*>(spec.data() + 5),
                                        init.data()),
              StatusOk);
  }
  const ImgFourierSpec* s() const { return reinterpret_cast<const ImgFourierSpec*>(spec.data() + 5); }
};

TEST(FourierKernels, RowLimitedTransformsEqualTheFullOnes) {
  struct Case {
    int ox, oy, y0, y1;
  };
  const Case cases[] = {{2, 2, 0, 1}, {3, 2, 1, 3}, {4, 3, 0, 5}, {4, 4, 15, 16}, {6, 6, 0, 11}, {6, 6, 10, 64},
                        {5, 6, 0, 100}, {3, 0, 0, 1}, {0, 3, 2, 5}, {9, 9, 0, 300}, {9, 9, 100, 512}};
  for (const Case& c : cases)
    for (bool zeros : {false, true}) {
      const int W = 1 << c.ox, H = 1 << c.oy, y1 = c.y1 < H ? c.y1 : H;
      const size_t n = static_cast<size_t>(W) * H, band = static_cast<size_t>(W) * c.y0;
      Fft f(c.ox, c.oy);
      std::vector<float> img(n, 0.0f);
      const size_t count = static_cast<size_t>(W) * (y1 - c.y0);
      fillRandom(img.data() + band, count, c.ox * 7 + c.oy);
      for (size_t i = band; i < band + count; ++i)
        img[i] = zeros ? (img[i] < 0 ? -0.0f : 0.0f) : std::isfinite(img[i]) ? std::fmod(img[i], 1e6f) : 1.0f;
      std::vector<float> want(n), got = img;
      ASSERT_EQ(WYQ_FN(wyqiFFTFwd_RToPack_32f_C1R)(img.data(), 4 * W, want.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);
      ASSERT_EQ(fftFwdZeroRows_32f_C1IR(got.data(), 4 * W, f.s(), f.work.data(), c.y0, c.y1), StatusOk);
      ASSERT_EQ(std::memcmp(got.data(), want.data(), 4 * n), 0) << W << "x" << H << " rows " << c.y0 << " " << zeros;

      // The inverse of that spectrum: the band's rows as the full inverse gives them.
      std::vector<float> full(n), part(n, 7.0f);
      ASSERT_EQ(WYQ_FN(wyqiFFTInv_PackToR_32f_C1R)(want.data(), 4 * W, full.data(), 4 * W, f.s(), f.work.data()),
                StatusOk);
      ASSERT_EQ(fftInvBand_32f_C1R(want.data(), 4 * W, part.data(), 4 * W, f.s(), f.work.data(), c.y0, c.y1),
                StatusOk);
      ASSERT_EQ(std::memcmp(part.data() + band, full.data() + band, 4 * count), 0)
          << W << "x" << H << " rows " << c.y0 << " " << zeros;
    }
}

}  // namespace
