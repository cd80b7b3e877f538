// The gradient row bodies: the register-at-a-time body plus the scalar tail against the scalar body alone,
// bit for bit, at every tail length, a few long rows (past the bodies' runs of columns, and either side of
// the 3x3 32f rows that take them) and a few start offsets, the rows' outermost readable pixels against a
// guard page, on 8u rows and on 32f rows that mix ordinary values with NaN, infinities, signed zeros and
// magnitudes whose sums overflow. Then the single-precision magnitude and angle packs against the scalar
// magnitude and the arctangent entry, and the whole function's angles in the caller's environment and with
// the magnitude written over gx. Which of two NaN operands a sum passes on is the compiler's operand
// order, so any NaN matches any NaN (as everywhere).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "image/feature/gradient_row.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqimage.h"

WYQ_DECLARE_ENTRY(wyqiGradientVectorSobel_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiGradientVectorGetBufferSize)

namespace {

namespace wf = wyq::WYQ_CODE::image::feature;

template <int OP, bool FIVE, class T>
void compareRows(const char* name) {
  using G = typename wf::Num<T>::G;
  constexpr int r = FIVE ? 2 : 1;
  for (int w : wyq::test::lengths())
    for (int off : {0, 1, 3}) {
      // The rows' first and last readable elements against a guard page, start offset 0, 1 or 3.
      const intptr_t ss = w + 2 * r + off + 5;
      const size_t n = static_cast<size_t>(off) + 2 * r * ss + w + 2 * r;
      wyq::test::GuardedBuffer<T> img(n, off == 1 ? wyq::test::Guard::Before : wyq::test::Guard::After);
      const std::vector<T> pix = wyq::test::randomVector<T>(n, 17 + w * 7 + off, 0.05);
      std::memcpy(img.data(), pix.data(), n * sizeof(T));
      const T* row = img.data() + off + r * ss + r;
      std::vector<G> gx(w + 2), gy(w + 2), hx(w + 2), hy(w + 2);
      const int done = wf::rowVector<OP, FIVE, T>(row, ss, gx.data(), gy.data(), w);
      wf::rowScalar<OP, FIVE, T>(row, ss, gx.data(), gy.data(), done, w);
      wf::rowScalar<OP, FIVE, T>(row, ss, hx.data(), hy.data(), 0, w);
      ASSERT_TRUE(wyq::test::equalValues(gx.data(), hx.data(), w)) << name << " gx, width " << w << " offset " << off;
      ASSERT_TRUE(wyq::test::equalValues(gy.data(), hy.data(), w)) << name << " gy, width " << w << " offset " << off;
    }
}

TEST(GradientRows, VectorBodyEqualsScalarBody) {
  compareRows<wf::Sobel, false, uint8_t>("Sobel 3x3 8u");
  compareRows<wf::Sobel, true, uint8_t>("Sobel 5x5 8u");
  compareRows<wf::Scharr, false, uint8_t>("Scharr 8u");
  compareRows<wf::Prewitt, false, uint8_t>("Prewitt 8u");
  compareRows<wf::Sobel, false, float>("Sobel 3x3 32f");
  compareRows<wf::Sobel, true, float>("Sobel 5x5 32f");
  compareRows<wf::Scharr, false, float>("Scharr 32f");
  compareRows<wf::Prewitt, false, float>("Prewitt 32f");
}

// Every length and element offset, each array flush against a guard page (inputs after, outputs before
// or the other way round), on rows that mix ordinary values with the arctangent's special lanes (zeros,
// NaN, infinities, subnormals, huge and tiny parts): the packs' magnitudes against the scalar forms
// written here, their angles against wyqsAtan2_32f_A21 over the row, nothing past the packs written.
TEST(GradientRows, FinishPacksMatchMagnitudeAndArctangent) {
  constexpr int kPack = 2 * wyq::WYQ_CODE::simd::Lanes<wyq::WYQ_CODE::simd::VF>::kN;
  std::vector<int> widths = wyq::test::tailLengths();
  widths.push_back(1031);
  for (int w : widths)
    for (int off = 0; off < 8; off += (w > 200 ? 7 : 1))
      for (unsigned sel : {4u, 8u, 12u})
        for (bool l1 : {false, true}) {
          if (l1 && !(sel & 4)) continue;
          const wyq::test::Guard in = off % 2 ? wyq::test::Guard::Before : wyq::test::Guard::After;
          const wyq::test::Guard out = off % 2 ? wyq::test::Guard::After : wyq::test::Guard::Before;
          wyq::test::GuardedBuffer<float> gx(w + off, in), gy(w + off, out), mag(w + off, out), ang(w + off, in);
          // Mostly ordinary values; a row in three also carries the special lanes.
          const double edges = w % 3 == 0 ? 0.03 : 0.0;
          std::vector<float> x = wyq::test::randomVector<float>(w, 101 + w * 5 + off, edges);
          std::vector<float> y = wyq::test::randomVector<float>(w, 202 + w * 3 + off, edges);
          // Pairs the arctangent's lanes alone get wrong: both parts zero or both infinite.
          const float inf = std::numeric_limits<float>::infinity();
          const float pairs[][2] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {inf, inf}, {-inf, inf}, {inf, -inf}};
          for (int i = 7, k = 0; edges > 0 && i < w; i += 13, ++k) x[i] = pairs[k % 6][0], y[i] = pairs[k % 6][1];
          float* const px = gx.data() + (in == wyq::test::Guard::Before ? 0 : off);
          float* const py = gy.data() + (out == wyq::test::Guard::Before ? 0 : off);
          float* const pm = mag.data() + (out == wyq::test::Guard::Before ? 0 : off);
          float* const pa = ang.data() + (in == wyq::test::Guard::Before ? 0 : off);
          std::memcpy(px, x.data(), w * sizeof(float));
          std::memcpy(py, y.data(), w * sizeof(float));
          for (int i = 0; i < w; ++i) pm[i] = pa[i] = -7.0f;
          const int done = wf::finishPacks32f(sel, px, py, pm, pa, w, l1);
          ASSERT_EQ(done, w / kPack * kPack);
          std::vector<float> wm(w, -7.0f), wa(w, -7.0f);
          for (int i = 0; i < done && (sel & 4); ++i)
            wm[i] = l1 ? std::fabs(x[i]) + std::fabs(y[i]) : std::sqrt(x[i] * x[i] + y[i] * y[i]);
          if ((sel & 8) && done > 0) WYQ_FN(wyqsAtan2_32f_A21)(y.data(), x.data(), wa.data(), done);
          ASSERT_TRUE(wyq::test::equalValues(pm, wm.data(), w)) << "magnitude, width " << w << " offset " << off
                                                                << (l1 ? " L1" : " L2") << " sel " << sel;
          ASSERT_TRUE(wyq::test::equalValues(pa, wa.data(), w)) << "angle, width " << w << " offset " << off
                                                                << " sel " << sel;
        }
}

// The whole 32f function, whose rows take the packs when the caller's MXCSR is the arctangent's own: in
// that one, under rounding toward zero and under flush to zero with denormals as zero, each row's angle is
// the arctangent entry's of the row's gx and gy and its magnitude the scalar one (in the caller's mode);
// a call in the arctangent's environment leaves the five flags below the precision flag clear, as the
// entry does (a flag set before the call included). Then the magnitude written over gx: the angle takes
// the magnitude as its x, as the row services' order gives it.
TEST(GradientRows, WholeRowsInTheCallersEnvironment) {
  namespace fpenv = wyq::WYQ_CODE::fpenv;
  // Whole packs only (no row service at a row's end); flat spots (zero parts, special lanes) in the
  // first rows only, so that the last row runs no arctangent entry either.
  const int W = 64, H = 5;
  std::vector<float> src(W * H);
  wyq::test::fillUniform(src.data(), src.size(), 31, -100.0f, 100.0f);
  for (int i = 0; i < 2 * W; i += 11) src[i] = 0.0f;
  int32_t size = 0;
  ASSERT_EQ(WYQ_FN(wyqiGradientVectorGetBufferSize)({W, H}, Mask3x3, Elem32f, 1, &size), StatusOk);
  std::vector<Wyq8u> buf(size);
  const uint32_t saved = fpenv::readMxcsr();
  for (const uint32_t env : {0x1F80u, 0x7F80u, 0x9FC0u}) {
    std::vector<float> gx(W * H), gy(W * H), mag(W * H), ang(W * H), wm(W * H), wa(W * H);
    fpenv::loadMxcsr(env | 0x01u);  // the invalid flag up before the call
    const StatusCode st = WYQ_FN(wyqiGradientVectorSobel_32f_C1R)(
        src.data(), W * 4, gx.data(), W * 4, gy.data(), W * 4, mag.data(), W * 4, ang.data(), W * 4, {W, H},
        Mask3x3, NormL2, BorderRepl, 0.0f, buf.data());
    const uint32_t after = fpenv::readMxcsr();
    for (int i = 0; i < W * H; ++i) wm[i] = std::sqrt(gx[i] * gx[i] + gy[i] * gy[i]);
    fpenv::loadMxcsr(saved);
    ASSERT_EQ(st, StatusOk);
    if (env == 0x1F80u) {
      EXPECT_EQ(after & 0x1Fu, 0u);
    }
    for (int y = 0; y < H; ++y) WYQ_FN(wyqsAtan2_32f_A21)(gy.data() + y * W, gx.data() + y * W, wa.data() + y * W, W);
    EXPECT_TRUE(wyq::test::equalValues(mag.data(), wm.data(), W * H)) << "magnitude, MXCSR 0x" << std::hex << env;
    EXPECT_TRUE(wyq::test::equalValues(ang.data(), wa.data(), W * H)) << "angle, MXCSR 0x" << std::hex << env;
    if (env != 0x1F80u) continue;
    std::vector<float> shared(W * H), gy2(W * H), ang2(W * H), wa2(W * H);
    ASSERT_EQ(WYQ_FN(wyqiGradientVectorSobel_32f_C1R)(src.data(), W * 4, shared.data(), W * 4, gy2.data(), W * 4,
                                                      shared.data(), W * 4, ang2.data(), W * 4, {W, H}, Mask3x3,
                                                      NormL2, BorderRepl, 0.0f, buf.data()),
              StatusOk);
    EXPECT_TRUE(wyq::test::equalValues(shared.data(), mag.data(), W * H)) << "magnitude over gx";
    for (int y = 0; y < H; ++y) WYQ_FN(wyqsAtan2_32f_A21)(gy.data() + y * W, mag.data() + y * W, wa2.data() + y * W, W);
    EXPECT_TRUE(wyq::test::equalValues(ang2.data(), wa2.data(), W * H)) << "angle after the magnitude over gx";
  }
}

}  // namespace
