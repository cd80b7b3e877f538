// The kernel-weighted border extension bit for bit against the cell-by-cell reference: kernel sides 1 to 7
// (and 17, whose rows hold whole groups of eight), images 1 x 1 up to 25 x 9 including the one-row and
// one-column cases where the row or column sets of even kernels are empty, thresholds 0, 0.01 and one above
// some partial sums; the image and the taps flush against a no-access page. Interior cells and cells outside
// E are never written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../border_ref.h"
#include "image/transform/deconvolution/deconvolution.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image::deconv;
using namespace wyq::test;

TEST(DeconvBorder, MatchesTheRegionTable) {
  // Widths 1 ... 25 (three groups of eight and one) and heights 1 ... 9: strips shorter and longer than the
  // kernel, so that runs of cells sharing their index sets start, end and are absent.
  GuardedArena arena;
  for (int k : {1, 2, 3, 4, 5, 6, 7, 17})
    for (int sw = 1; sw <= 25; ++sw)
      for (int sh = 1; sh <= 9; ++sh)
        for (float t : {0.0f, 0.01f, 0.3f}) {
          std::vector<float> K(static_cast<size_t>(k) * k), img(static_cast<size_t>(sw) * sh);
          // Asymmetric taps of both signs, so partial sums cancel partly and mirrored sets differ.
          fillUniform(K.data(), K.size(), 100 + k, -0.2f, 0.6f);
          fillUniform(img.data(), img.size(), 7 * k + sw + 31 * sh, -1.0f, 2.0f);
          const std::vector<float> want = deconv_ref::extended(img, sw, sh, K, k, t);
          const int EW = sw + k - 1, EH = sh + k - 1, pad = 3;
          // Every other float of a wider row, as the FFT method's real parts are laid out.
          const size_t rowStride = 2 * static_cast<size_t>(EW + pad);
          std::vector<float> out(rowStride * (EH + 1), -7.0f);
          const Guard side = (sw + sh) % 2 ? Guard::After : Guard::Before;
          const float* src = arena.place(img, side);
          const float* taps = arena.place(K, side == Guard::After ? Guard::Before : Guard::After);
          guardNote("border k %d %d x %d t %g", k, sw, sh, t);
          ownDeconvExtendBorder_32f(src, 4 * sw, 1, sw, sh, taps, 1, k, t, out.data(), rowStride, 2);
          const int L = (k - 1) / 2, o = k - 1 - L;
          for (int r = 0; r < EH + 1; ++r)
            for (size_t c = 0; c < rowStride; ++c) {
              const float got = out[r * rowStride + c];
              const bool cellOfE = r < EH && c % 2 == 0 && c / 2 < static_cast<size_t>(EW);
              const int cc = static_cast<int>(c / 2);
              const bool interior = cellOfE && r >= o && r < o + sh && cc >= o && cc < o + sw;
              if (!cellOfE || interior) {
                ASSERT_EQ(got, -7.0f) << "k " << k << " r " << r << " c " << c;
                continue;
              }
              const float w = want[static_cast<size_t>(r) * EW + cc];
              ASSERT_EQ(std::memcmp(&got, &w, 4), 0) << "k " << k << " " << sw << "x" << sh << " t " << t
                                                     << " cell (" << r << ", " << cc << "): " << got << " vs " << w;
              ASSERT_TRUE(std::isfinite(got));
            }
        }
}

// Interleaved channels: the source and kernel strides select one channel.
TEST(DeconvBorder, ReadsOneChannelOfInterleavedData) {
  const int k = 4, w = 3, h = 2;
  std::vector<float> K3(3 * k * k), src3(3 * w * h);
  fillUniform(K3.data(), K3.size(), 5, 0.0f, 1.0f);
  fillUniform(src3.data(), src3.size(), 6, -1.0f, 1.0f);
  for (int c = 0; c < 3; ++c) {
    std::vector<float> K(k * k), src(w * h);
    for (int i = 0; i < k * k; ++i) K[i] = K3[3 * i + c];
    for (int i = 0; i < w * h; ++i) src[i] = src3[3 * i + c];
    const std::vector<float> want = deconv_ref::extended(src, w, h, K, k, 0.0f);
    const int EW = w + k - 1, EH = h + k - 1;
    std::vector<float> out(EW * EH, 0.0f);
    ownDeconvExtendBorder_32f(src3.data() + c, 12 * w, 3, w, h, K3.data() + c, 3, k, 0.0f, out.data(), EW, 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out[(y + 2) * EW + x + 2] = src[y * w + x];  // o = 2
    EXPECT_EQ(std::memcmp(out.data(), want.data(), 4 * out.size()), 0) << c;
  }
}

}  // namespace
