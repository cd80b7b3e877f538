// The gradient row bodies: the register-at-a-time body plus the scalar tail against the scalar body alone,
// bit for bit, at every tail length, a few long rows (past the 5x5 body's runs of columns) and a few
// start offsets, the rows' outermost readable pixels against a guard page, on 8u rows and on 32f rows
// that mix ordinary values with NaN, infinities, signed zeros and magnitudes whose sums overflow. Which of two NaN operands
// a sum passes on is the compiler's operand order, so any NaN matches any NaN (as everywhere).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/feature/gradient_row.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/sweeps.h"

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

}  // namespace
