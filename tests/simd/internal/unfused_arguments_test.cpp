// unfused() keeps every value it is given a separately rounded one. This file is compiled as if
// contraction were allowed, so that without the barrier an FMA build would fuse a product into the sum
// after it.
#include <gtest/gtest.h>

#pragma GCC optimize("fp-contract=fast")

#include "simd/simd.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

// p * q + r * s with both products pinned. r * s = 1 + 2^-11 + 2^-24 rounds to 1 + 2^-11; fused into the
// sum it would keep its last term.
__attribute__((noinline)) float sumOfProducts(float p, float q, float r, float s) {
  float x = p * q, y = r * s;
  unfused(x, y);
  return x + y;
}
__attribute__((noinline)) double sumOfProducts(double p, double q, double r, double s) {
  double x = p * q, y = r * s;
  unfused(x, y);
  return x + y;
}
__attribute__((noinline)) float oneProduct(float r, float s) { return unfused(r * s) - 1.0f; }

TEST(SimdUnfused, PinsEveryArgument) {
  volatile float a = 1.0f + 0x1p-12f, m = -1.0f, one = 1.0f;
  EXPECT_EQ(sumOfProducts(m, one, a, a), 0x1p-11f);
  EXPECT_EQ(sumOfProducts(a, a, m, one), 0x1p-11f);
  volatile double d = 1.0 + 0x1p-27, md = -1.0, oned = 1.0;
  EXPECT_EQ(sumOfProducts(md, oned, d, d), 0x1p-26);
  EXPECT_EQ(sumOfProducts(d, d, md, oned), 0x1p-26);
  EXPECT_EQ(oneProduct(a, a), 0x1p-11f);
}

}  // namespace
