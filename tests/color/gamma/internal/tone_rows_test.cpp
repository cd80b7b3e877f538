// The tone-mapping row passes: the vector maximum equals the scalar fold and the vector mapping equals the
// scalar one at every width 1 … 2·64 + 3 and several source offsets, on random values with NaN, ±infinity,
// negatives, ±0, values whose product lands on 0 or 255 exactly and values far above 255 (integer
// conversion out of range). The maximum may differ from the fold only in the sign of a zero; nothing past
// a destination row is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "color/gamma/tone_rows.h"

namespace {

namespace tn = wyq::WYQ_CODE::color::gamma::tone;

TEST(ColorToneRows, VectorEqualsScalarAtEveryWidth) {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 16, H = 3;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float specials[] = {nan, inf, -inf, -1.0f, -0.0f, 0.0f, 1.0f, 255.0f, 1e30f, 3e9f, 0.9999999f};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-0.25f, 1.25f);
  std::vector<float> src(static_cast<size_t>(kMaxRun + 2 * kPad) * H);
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < src.size(); ++i) {
      if (pass == 2) src[i] = i % 3 ? -0.0f : 0.0f;  // zeros of both signs only
      else src[i] = rng() % 9 == 0 ? specials[rng() % 11] : u(rng);
    }
    for (int n = 1; n <= kMaxRun; ++n)
      for (int off : {0, 1, 5}) {
        const int32_t ss = static_cast<int32_t>((n + kPad) * sizeof(float));
        const Size2D roi{n, H};
        const float* s = src.data() + off;
        const float mv = tn::maxOfRows<true>(s, ss, roi), ms = tn::maxOfRows<false>(s, ss, roi);
        ASSERT_TRUE(mv == ms || (std::isnan(mv) && std::isnan(ms))) << n << " " << off << " " << mv << " " << ms;
        for (float c : {255.0f, 1.0f, 255.0f / 1.25f, 1e-3f}) {
          const int32_t ds = n + kPad;
          std::vector<uint8_t> a(static_cast<size_t>(ds) * H + kPad, 0xA5), b(a);
          tn::mapRows<true>(s, ss, a.data(), ds, roi, c);
          tn::mapRows<false>(s, ss, b.data(), ds, roi, c);
          ASSERT_EQ(a, b) << "width " << n << " offset " << off << " c " << c;
        }
      }
  }
}

}  // namespace
