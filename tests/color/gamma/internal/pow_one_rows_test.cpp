// The power over a run of values: the vector body gives the scalar function's bits at every run length
// 1 … 2·64 + 3 and several offsets, for exponents whose main path covers every normal base (0.45), only
// part of them (2.2222223, 40, 1e-30) or none (0, infinity, NaN), on bases across the whole exponent
// range mixed with zeros, subnormals, negatives, infinities, NaNs, 1 and the bases next to the table's
// rounding boundaries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "color/gamma/pow_one_rows.h"

namespace {

namespace po = wyq::WYQ_CODE::color::powone;

uint32_t bitsOf(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}
float floatOf(uint32_t u) {
  float x;
  std::memcpy(&x, &u, 4);
  return x;
}

TEST(ColorPowOneRow, VectorEqualsScalarAtEveryTail) {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, -2.5f, inf, -inf, nan, 0x1p-149f, 0x1p-127f, 0x1.fffffep127f,
                            0x1p-126f, 1.0078125f, 0.99609375f, 0.018f, 0x1.fcp0f, 0x1.fep-1f};
  std::mt19937 rng(141);
  std::vector<float> src(kMaxRun + 2 * kPad);
  for (float y : {0.45f, 2.2222223f, 40.0f, 1e-30f, -0.45f, 3.0f, 0.0f, inf, nan}) {
    for (int fill = 0; fill < 3; ++fill) {
      for (float& v : src) {
        if (fill == 0) v = floatOf(0x00800000u + rng() % 0x7F000000u);  // positive normals, every exponent
        else if (fill == 1) v = rng() % 4 == 0 ? specials[rng() % 17] : floatOf(0x3C000000u + rng() % 0x07000000u);
        else v = floatOf(static_cast<uint32_t>(rng()));                   // any pattern
      }
      for (int n = 1; n <= kMaxRun; ++n)
        for (int off : {0, 1, 3}) {
          std::vector<float> a(src), b(src);
          po::powOneRow<true>(a.data() + off, n, y);
          po::powOneRow<false>(b.data() + off, n, y);
          for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(bitsOf(a[i]), bitsOf(b[i])) << "y " << y << " n " << n << " offset " << off << " at " << i
                                                  << " x " << src[i];
        }
    }
  }
}

}  // namespace
