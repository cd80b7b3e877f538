// The exact int16 dot-product kernel the fixed-point resampler calls: every length 0 ... 131 (so every
// tail of its sixteen-, eight- and four-element steps) with extreme pairs placed in the single-element
// tail, against an exact reference.
#include <gtest/gtest.h>

#include <vector>

#include "signal/stats/dot_kernels.h"
#include "support/random.h"
#include "support/sweeps.h"

using namespace wyq::test;
using namespace wyq::WYQ_CODE;

TEST(DotKernels, ExactInt16ProductAtEveryLength) {
  for (int len = 0; len <= kTailMax; ++len) {
    auto a = randomVector<Wyq16s>(len + 1, len, 0.3), b = randomVector<Wyq16s>(len + 1, len + 7, 0.3);
    for (int k = len - 3; k < len; ++k)
      if (k >= 0) a[k] = b[k] = -32768;  // products of 2^30 in the tail
    int64_t want = 0;
    for (int i = 0; i < len; ++i) want += int64_t{a[i]} * b[i];
    Wyq64s got = -1;
    ownDotProd16_16s64s_R2(a.data(), b.data(), &got, len);
    ASSERT_EQ(got, want) << "len " << len;
  }
  const std::vector<Wyq16s> m(2, -32768), one(1, -1);
  Wyq64s got = 0;
  ownDotProd16_16s64s_R2(m.data(), m.data(), &got, 2);
  EXPECT_EQ(got, 2147483648LL);
  ownDotProd16_16s64s_R2(one.data(), one.data(), &got, 1);
  EXPECT_EQ(got, 1);
}
