// The exact forward group map of the float block encoder against the matrix itself: each output the
// rational row product rounded to nearest with ties to even (long double holds the 35-bit numerators and
// their quarters, eighths and sixteenths exactly; nearbyint rounds ties to even), on random groups within
// +-2^30, their extremes, and groups whose numerators fall on every remainder of the divisions.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>

#include "compress/zfp/transform.h"

namespace {

using wyq::WYQ_CODE::zfp::exactGroup;

void expectMatrix(int32_t a, int32_t b, int32_t c, int32_t d) {
  static const int kRows[4][4] = {{4, 4, 4, 4}, {5, 1, -1, -5}, {-4, 4, 4, -4}, {-2, 6, -6, 2}};
  int32_t g[4] = {a, b, c, d};
  exactGroup(g, 1);
  const long double in[4] = {static_cast<long double>(a), static_cast<long double>(b), static_cast<long double>(c),
                             static_cast<long double>(d)};
  for (int r = 0; r < 4; ++r) {
    long double num = 0;
    for (int k = 0; k < 4; ++k) num += kRows[r][k] * in[k];
    const long double want = std::nearbyint(num / 16);
    ASSERT_EQ(static_cast<long double>(g[r]), want) << "row " << r << " of " << a << " " << b << " " << c << " " << d;
    ASSERT_LE(std::fabs(want), 1073741824.0L);
  }
}

TEST(ZfpTransform, ExactGroupIsTheRoundedMatrix) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  const int32_t kMax = 1 << 30;
  const int32_t edges[] = {-kMax, -kMax + 1, -3, -2, -1, 0, 1, 2, 3, 5, 7, 8, kMax - 1, kMax};
  for (int32_t a : edges)
    for (int32_t b : edges)
      for (int32_t c : edges)
        for (int32_t d : edges) expectMatrix(a, b, c, d);
  std::mt19937 g(7);
  std::uniform_int_distribution<int32_t> any(-kMax, kMax), small(-40, 40);
  for (int i = 0; i < 50000; ++i) expectMatrix(any(g), any(g), any(g), any(g));
  for (int i = 0; i < 50000; ++i) expectMatrix(small(g), small(g), small(g), small(g));
}

}  // namespace
