// Zero-crossing counts against the three rules written from their definitions, at every length and
// offset on data with zeros of both signs, NaNs and tiny values; the worked cases, status codes in check
// order and build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// Examines the n - 1 neighbouring pairs, so a single element gives 0. Rule 0 counts negative
// products, rule 1 differing sign bits, and rule 2 halves the summed differences of the three-way
// signs.
template <class T>
float ruleRef(const T* x, int n, int rule) {
  long long sum = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const T a = x[i], b = x[i + 1];
    if (rule == 0) {
      if constexpr (std::is_same_v<T, float>) {
        // Storing through a volatile forces the product to float precision: 1e-30f * -1e-30f
        // underflows to -0, which is not below zero and does not count.
        volatile float p = a * b;
        sum += p < 0;
      } else {
        sum += static_cast<long long>(a) * b < 0;
      }
    } else if (rule == 1) {
      sum += std::signbit(static_cast<double>(a)) != std::signbit(static_cast<double>(b));
    } else {
      // A NaN fails both comparisons and so ranks as positive.
      auto s = [](T v) { return v < 0 ? -1 : v == 0 ? 0 : 1; };
      sum += std::abs(s(a) - s(b));
    }
  }
  // The integer form halves by shifting and drops an odd half: {1, 0} sums to 1 and gives 0, while
  // the float form gives 0.5.
  if (rule == 2) return std::is_same_v<T, float> ? static_cast<float>(sum) * 0.5f : static_cast<float>(sum >> 1);
  return static_cast<float>(sum);
}

template <class T>
void checkRules(StatusCode (*fn)(const T*, int32_t, Wyq32f*, ZeroCrossType), const char* name) {
  SCOPED_TRACE(name);
  for (int len : lengths())
    for (int off : {0, 1, 2, 4, 6, 13, 32}) {
      // Lengths above kTailMax run at offsets 0, 1 and 2 only.
      if (len > kTailMax && off > 2) continue;
      SentinelBuffer<T> src(len, off);
      std::vector<T> v(len);
      fillRandom(v.data(), len, len * 9 + off, 0.3);
      for (int i = 0; i < len; i += 4) v[i] = T(0);
      if constexpr (std::is_same_v<T, float>)
        for (int i = 2; i < len; i += 9) v[i] = (i & 1 ? -1e-30f : 1e-30f), v[i - 1] = -0.0f;
      std::memcpy(src.data(), v.data(), len * sizeof(T));
      for (int rule = 0; rule < 3; ++rule) {
        // No count can be negative, so a call that writes nothing fails the comparison.
        Wyq32f got = -1;
        ASSERT_EQ(fn(src.data(), len, &got, rule), StatusOk);
        ASSERT_EQ(got, ruleRef(v.data(), len, rule)) << "len " << len << " off " << off << " rule " << rule;
      }
    }
}

TEST(ZeroCrossing, RulesEveryLengthAndOffset) {
  checkRules<Wyq16s>(wyqsZeroCrossing_16s32f, "16s");
  checkRules<Wyq32f>(wyqsZeroCrossing_32f, "32f");
}

TEST(ZeroCrossing, WorkedCases) {
  struct C {
    std::vector<float> x;
    float r0, r1, r2;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In the NaN row, rule 0 counts only -1 to 2. Rule 1 finds six sign-bit changes, since the NaNs'
  // own signs take part. Rule 2 sees four jumps between -1 and 1, and 8 * 0.5 = 4.
  for (const C& c : std::vector<C>{{{1, 0, -1}, 0, 1, 1},
                                   {{1, 0}, 0, 0, 0.5f},
                                   {{0.0f, -0.0f}, 0, 1, 0},
                                   {{1e-30f, -1e-30f}, 0, 1, 1},
                                   {{5}, 0, 0, 0},
                                   // A NaN product never counts, wherever the pair falls.
                                   {{-1, nan, -1, 2, -nan, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -nan, -1}, 1, 6, 4}}) {
    float r[3];
    for (int rule = 0; rule < 3; ++rule) ASSERT_EQ(wyqsZeroCrossing_32f(c.x.data(), c.x.size(), &r[rule], rule), StatusOk);
    EXPECT_EQ(r[0], c.r0);
    EXPECT_EQ(r[1], c.r1);
    EXPECT_EQ(r[2], c.r2);
  }
  const Wyq16s s[2] = {1, 0}, e[2] = {-32768, 32767};
  float r;
  ASSERT_EQ(wyqsZeroCrossing_16s32f(s, 2, &r, ZcSignDiffHalf), StatusOk);
  EXPECT_EQ(r, 0.0f);
  ASSERT_EQ(wyqsZeroCrossing_16s32f(e, 2, &r, ZcNegProduct), StatusOk);
  EXPECT_EQ(r, 1.0f);
}

TEST(ZeroCrossing, StatusCodesInCheckOrder) {
  const float x[2] = {1, -1};
  float r = 7;
  EXPECT_EQ(wyqsZeroCrossing_32f(nullptr, 2, &r, 0), ErrNullPointer);
  EXPECT_EQ(wyqsZeroCrossing_32f(x, 2, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsZeroCrossing_32f(x, 0, &r, 3), ErrSize);
  EXPECT_EQ(wyqsZeroCrossing_32f(x, -1, &r, 0), ErrSize);
  EXPECT_EQ(wyqsZeroCrossing_32f(x, 2, &r, 3), ErrRange);
  EXPECT_EQ(wyqsZeroCrossing_16s32f(reinterpret_cast<const Wyq16s*>(x), 2, &r, -1), ErrRange);
  // None of the rejected calls may touch the output, so the initial 7 must survive.
  EXPECT_EQ(r, 7);
}

TEST(ZeroCrossing, BuildsAgree) {
  const int n = 1037;
  const auto f = randomVector<Wyq32f>(n, 6, 0.3);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsZeroCrossing_32f", 3, [&](decltype(&wyqsZeroCrossing_32f) fn, Wyq32f* o) {
    StatusCode s = 0;
    // Combining the statuses with OR keeps a nonzero code from any rule visible in the one value
    // returned.
    for (int rule = 0; rule < 3; ++rule) s |= fn(f.data(), n, &o[rule], rule);
    return s;
  }));
}

}  // namespace
