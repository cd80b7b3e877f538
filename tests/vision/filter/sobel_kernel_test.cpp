// Sobel kernels: the documented table, the wrap of the 16-bit form, negation and the argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/crossbuild.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Binomial row of length n - order convolved order times with (-1, 1), in 64-bit integers.
std::vector<long long> model(int n, int order) {
  std::vector<long long> c(1, 1);
  // Each pass in either loop adds one coefficient, so the n - 1 passes in total give n of them.
  // For n = 5, order = 2 the row grows 1, then 1 1, then 1 2 1, and the two difference passes make
  // it -1 -1 1 1 and then 1 0 -2 0 1, as in the table below.
  for (int i = 0; i < n - 1 - order; ++i) {
    std::vector<long long> e(c.size() + 1, 0);
    for (size_t j = 0; j < c.size(); ++j) e[j] += c[j], e[j + 1] += c[j];
    c = e;
  }
  for (int i = 0; i < order; ++i) {
    std::vector<long long> e(c.size() + 1, 0);
    // Subtracting at j and adding at j + 1 makes the first coefficient negative for odd orders and
    // positive for even ones.
    for (size_t j = 0; j < c.size(); ++j) e[j] -= c[j], e[j + 1] += c[j];
    c = e;
  }
  return c;
}

TEST(GenSobelKernel, DocumentedTable) {
  struct Case {
    int n, order;
    std::vector<int> want;
  } const cases[] = {
      {1, 0, {1}},
      {3, 0, {1, 2, 1}},
      {3, 1, {-1, 0, 1}},
      {3, 2, {1, -2, 1}},
      {5, 0, {1, 4, 6, 4, 1}},
      {5, 1, {-1, -2, 0, 2, 1}},
      {5, 2, {1, 0, -2, 0, 1}},
      {5, 3, {-1, 2, 0, -2, 1}},
      {5, 4, {1, -4, 6, -4, 1}},
      {7, 0, {1, 6, 15, 20, 15, 6, 1}},
      {7, 1, {-1, -4, -5, 0, 5, 4, 1}},
      {7, 2, {1, 2, -1, -4, -1, 2, 1}},
      {7, 3, {-1, 0, 3, 0, -3, 0, 1}},
      {7, 4, {1, -2, -1, 4, -1, -2, 1}},
  };
  for (const Case& c : cases) {
    for (int sign : {0, 1, -1}) {
      // One element more than the kernel needs, so a write past the end changes the fill value
      // checked after the loop.
      std::vector<Wyq16s> k(c.n + 1, 0x5A5A);
      std::vector<Wyq32f> f(c.n + 1, 7.0f);
      ASSERT_EQ(wyqiGenSobelKernel_16s(k.data(), c.n, c.order, sign), StatusOk);
      ASSERT_EQ(wyqiGenSobelKernel_32f(f.data(), c.n, c.order, sign), StatusOk);
      const int m = sign < 0 ? -1 : 1;
      for (int i = 0; i < c.n; ++i) {
        EXPECT_EQ(k[i], m * c.want[i]) << c.n << " " << c.order << " " << sign << " " << i;
        EXPECT_EQ(f[i], static_cast<float>(m * c.want[i])) << c.n << " " << c.order << " " << i;
        // -0.0f compares equal to 0.0f, so the comparison above cannot tell them apart. A negated
        // kernel must hold negative zeros and the others positive zeros.
        if (c.want[i] == 0) EXPECT_EQ(std::signbit(f[i]), sign < 0) << c.n << " " << c.order << " " << i;
      }
      EXPECT_EQ(k[c.n], 0x5A5A);
      EXPECT_EQ(f[c.n], 7.0f);
    }
  }
}

TEST(GenSobelKernel, EveryOrderAgainstBinomials) {
  for (int n = 1; n <= 23; n += 2)
    for (int order = 0; order < n; ++order) {
      const auto want = model(n, order);
      std::vector<Wyq16s> k(n);
      std::vector<Wyq32f> f(n);
      ASSERT_EQ(wyqiGenSobelKernel_16s(k.data(), n, order, 0), StatusOk);
      // A sign of -5 must negate just as -1 does, without scaling by 5.
      ASSERT_EQ(wyqiGenSobelKernel_32f(f.data(), n, order, -5), StatusOk);
      for (int i = 0; i < n; ++i) {
        // int16 wraps modulo 2^16; float is exact at these sizes (below 2^24).
        EXPECT_EQ(k[i], static_cast<Wyq16s>(static_cast<uint16_t>(want[i] & 0xFFFF))) << n << " " << order << " " << i;
        EXPECT_EQ(f[i], -static_cast<float>(want[i])) << n << " " << order << " " << i;
      }
    }
  // With order 0, 19 is the smallest odd size whose centre leaves the int16 range: size 17 peaks
  // at 12870, size 19 at 48620.
  std::vector<Wyq16s> k(19);
  std::vector<Wyq32f> f(19);
  ASSERT_EQ(wyqiGenSobelKernel_16s(k.data(), 19, 0, 0), StatusOk);
  ASSERT_EQ(wyqiGenSobelKernel_32f(f.data(), 19, 0, 0), StatusOk);
  // 48620 - 65536 = -16916.
  EXPECT_EQ(k[9], -16916);
  EXPECT_EQ(f[9], 48620.0f);
}

// A null pointer is reported ahead of a bad size, as the null case with n = 4 shows. Sizes must be
// odd and positive, and the order must lie in 0 to n - 1, so order 4 passes for n = 5 and order 5
// does not.
TEST(GenSobelKernel, Checks) {
  Wyq16s k[8];
  Wyq32f f[8];
  struct Case {
    bool null;
    int n, order;
    StatusCode want;
  } const cases[] = {
      {true, 3, 0, ErrNullPointer}, {true, 4, 0, ErrNullPointer}, {false, 4, 0, ErrSize},
      {false, 0, 0, ErrSize},       {false, -3, 0, ErrSize},      {false, 3, 3, ErrSize},
      {false, 3, -1, ErrSize},      {false, 5, 5, ErrSize},       {false, 5, 4, StatusOk},
  };
  for (const Case& c : cases) {
    // Refilled for each case because a successful call overwrites it; a rejected call must leave
    // the first element at 0x3333.
    std::memset(k, 0x33, sizeof k);
    EXPECT_EQ(wyqiGenSobelKernel_16s(c.null ? nullptr : k, c.n, c.order, 0), c.want) << c.n << " " << c.order;
    EXPECT_EQ(wyqiGenSobelKernel_32f(c.null ? nullptr : f, c.n, c.order, 0), c.want) << c.n << " " << c.order;
    if (c.want != StatusOk) EXPECT_EQ(k[0], 0x3333);
  }
}

TEST(GenSobelKernel, BuildsAgree) {
  // The kernel size passed to g equals the element count given to buildsAgree. An odd order with a
  // negative sign covers the negated float path.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiGenSobelKernel_32f", 21,
                          [](decltype(&wyqiGenSobelKernel_32f) g, Wyq32f* out) { return g(out, 21, 7, -1); }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiGenSobelKernel_16s", 21,
                          [](decltype(&wyqiGenSobelKernel_16s) g, Wyq16s* out) { return g(out, 21, 3, 1); }));
}

}  // namespace
}  // namespace wyq::test
