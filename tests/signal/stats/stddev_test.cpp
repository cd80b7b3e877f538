// Standard deviations through every deliverable: references in the test that follow each documented
// grouping (so the bits are checked, not just the accuracy), at every length and offset, the worked
// values, the zero results of cancellation and infinities, the argument checks and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/stats/stats_reference.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// Sample deviation from the sum s and the sum of squares q: {1, 3} gives s = 4, q = 10 and (20 -
// 16) / 2 = 2, hence sqrt(2). n must be at least 2, or the divisor is 0. Testing the sign bit
// instead of v < 0 also turns a NaN with its sign bit set into 0.
long double devExt(long double s, long double q, long double n) {
  const long double v = (q * n - s * s) / (n * (n - 1));
  return std::signbit(static_cast<double>(v)) ? 0.0L : std::sqrt(v);
}

// Accurate float sums: even positions of each group of four to one partial sum, odd to another.
void accurateSums(const float* x, size_t n, long double& s, long double& q) {
  long double ps[2] = {}, pq[2] = {};
  const size_t whole = n / 4 * 4;
  for (size_t i = 0; i < whole; ++i) {
    ps[i % 2] += x[i];
    pq[i % 2] += static_cast<long double>(x[i]) * x[i];
  }
  s = ps[0] + ps[1];
  q = pq[0] + pq[1];
  // Up to three leftovers are added singly to the joined sums, not to the partial ones: seven
  // elements give ((x0 + x2) + (x1 + x3)) + x4 + x5 + x6.
  for (size_t i = whole; i < n; ++i) {
    s += x[i];
    q += static_cast<long double>(x[i]) * x[i];
  }
}

// Fast float sums: per block of 1024, lane i % 4 of the sums, squares paired by groups of four.
void fastSums(const float* x, size_t n, long double& s, long double& q) {
  s = q = 0;
  // Up to eight elements are summed in long double one after another. From nine on the lanes below
  // are float and round as they go, so moving this limit can change the expected bits.
  if (n <= 8) {
    for (size_t i = 0; i < n; ++i) {
      s += x[i];
      q += static_cast<long double>(x[i]) * x[i];
    }
    return;
  }
  // Lanes restart from zero in each block, and only the block totals reach the long double sums,
  // which limits how far float rounding can build up.
  for (size_t b = 0; b < n; b += 1024) {
    const size_t m = std::min<size_t>(1024, n - b);
    const float* p = x + b;
    float l[4] = {}, sq[4] = {};
    const size_t whole = m / 16 * 16;
    for (size_t i = 0; i < whole; ++i) l[i % 4] += p[i];
    // Two squares four places apart are added to each other before they meet the lane, while the
    // plain sums above take one element at a time. Folding both into one loop would round
    // differently.
    for (size_t i = 0; i < whole; i += 8)
      for (int k = 0; k < 4; ++k) sq[k] += p[i + k] * p[i + k] + p[i + 4 + k] * p[i + 4 + k];
    // The remainder of fewer than 16 goes in fours, then a pair into lanes 0 and 1, then a single
    // into lane 0. A block of 35 splits into 32 + 2 + 1.
    size_t i = whole;
    for (; m - i >= 4; i += 4)
      for (int k = 0; k < 4; ++k) {
        l[k] += p[i + k];
        sq[k] += p[i + k] * p[i + k];
      }
    if (m - i >= 2) {
      for (int k = 0; k < 2; ++k) {
        l[k] += p[i + k];
        sq[k] += p[i + k] * p[i + k];
      }
      i += 2;
    }
    if (i < m) {
      l[0] += p[i];
      sq[0] += p[i] * p[i];
    }
    s += (l[1] + l[3]) + (l[0] + l[2]);
    q += (sq[1] + sq[3]) + (sq[0] + sq[2]);
  }
}

// Double sums: lane i % 2; sums of groups of eight alternate pairs between A and B, squares of elements
// 0-3 pairwise to QA and 4-7 to QB.
void doubleSums(const double* x, size_t n, double& s, double& q) {
  double a[2] = {}, b[2] = {}, qa[2] = {}, qb[2] = {};
  const size_t whole = n / 8 * 8;
  for (size_t g = 0; g < whole; g += 8)
    for (int k = 0; k < 2; ++k) {
      a[k] = (a[k] + x[g + k]) ;
      b[k] += x[g + 2 + k];
      a[k] += x[g + 4 + k];
      b[k] += x[g + 6 + k];
      qa[k] += x[g + k] * x[g + k] + x[g + 2 + k] * x[g + 2 + k];
      qb[k] += x[g + 4 + k] * x[g + 4 + k] + x[g + 6 + k] * x[g + 6 + k];
    }
  size_t i = whole;
  // Four leftovers are split between the A and B sums; a following pair and a last single go to A.
  // Seven elements end as a[0] = x0 + x4 + x6, a[1] = x1 + x5, b[0] = x2 and b[1] = x3.
  if (n - i >= 4) {
    for (int k = 0; k < 2; ++k) {
      a[k] += x[i + k];
      qa[k] += x[i + k] * x[i + k];
      b[k] += x[i + 2 + k];
      qb[k] += x[i + 2 + k] * x[i + 2 + k];
    }
    i += 4;
  }
  if (n - i >= 2) {
    for (int k = 0; k < 2; ++k) {
      a[k] += x[i + k];
      qa[k] += x[i + k] * x[i + k];
    }
    i += 2;
  }
  if (i < n) {
    a[0] += x[i];
    qa[0] += x[i] * x[i];
  }
  s = (a[0] + b[0]) + (a[1] + b[1]);
  q = (qa[0] + qb[0]) + (qa[1] + qb[1]);
}

TEST(StdDev, FollowsTheGroupingsAtEveryLengthAndOffset) {
  forLengthsAndOffsets([](int len, int off) {
    // One element has no sample deviation, and the references would divide by zero.
    if (len < 2) return;
    const size_t n = static_cast<size_t>(len);
    const auto x = spreadValues<float>(n, 3u * len);
    const auto d = spreadValues<double>(n, 5u * len);
    const auto w = randomVector<Wyq16s>(n, 7u * len, 0.2);
    Placed<float> px(x, off);
    Placed<double> pd(d, off);
    Placed<Wyq16s> pw(w, off);

    long double s, q;
    accurateSums(x.data(), n, s, q);
    const float accDev = static_cast<float>(devExt(s, q, len)), accMean = static_cast<float>(s / len);
    fastSums(x.data(), n, s, q);
    const float fastDev = static_cast<float>(devExt(s, q, len));
    // In wyqsStdDev_32f hint 1 alone selects the fast sums; 0 and 2 must give the accurate result.
    // The mean variant is held to the accurate sums for all three hints.
    for (AlgHint hint : {0, 1, 2}) {
      float dev = 0, mean = 0;
      ASSERT_EQ(wyqsStdDev_32f(px.data(), len, &dev, hint), StatusOk);
      ASSERT_EQ(dev, hint == 1 ? fastDev : accDev) << "len " << len << " off " << off << " hint " << hint;
      ASSERT_EQ(wyqsMeanStdDev_32f(px.data(), len, &mean, &dev, hint), StatusOk);
      ASSERT_EQ(dev, accDev);
      ASSERT_EQ(mean, accMean);
    }

    double ds, dq;
    doubleSums(d.data(), n, ds, dq);
    // std::fmax yields 0 for a negative difference and for a NaN alike. This reference stays in
    // double throughout, because the bits of the result are compared.
    const double num = std::fmax(0.0, dq * len - ds * ds);
    const double wantDev = std::sqrt(num / (static_cast<double>(len) * (len - 1)));
    double dev = 0, mean = 0;
    ASSERT_EQ(wyqsStdDev_64f(pd.data(), len, &dev), StatusOk);
    ASSERT_EQ(dev, wantDev) << "64f len " << len << " off " << off;
    ASSERT_EQ(wyqsMeanStdDev_64f(pd.data(), len, &mean, &dev), StatusOk);
    ASSERT_EQ(dev, wantDev);
    ASSERT_EQ(mean, ds / len) << "len " << len << " off " << off << " " << std::hexfloat << mean << " " << ds / len;

    // These sums are exact: a 16-bit square is at most 2^30, so int64_t has room for billions of
    // them.
    int64_t is = 0, iq = 0;
    for (Wyq16s v : w) {
      is += v;
      iq += int64_t{v} * v;
    }
    for (int sf : {0, 2, -3}) {
      // The result is divided by 2^sf, so 2 gives a quarter and -3 eight times the value. The
      // upper limit is applied before the cast below, since converting a too large value to
      // int32_t is undefined.
      const long double dv = std::ldexp(devExt(is, iq, len), -sf);
      const int32_t want = dv >= 2147483647.0L ? 2147483647 : static_cast<int32_t>(std::nearbyint(dv));
      const int32_t wantMean = static_cast<int32_t>(std::nearbyint(std::ldexp(static_cast<long double>(is) / len, -sf)));
      Wyq32s id = 0, im = 0;
      Wyq16s hd = 0, hm = 0;
      ASSERT_EQ(wyqsStdDev_16s32s_Sfs(pw.data(), len, &id, sf), StatusOk);
      ASSERT_EQ(id, want) << "16s len " << len << " sf " << sf;
      ASSERT_EQ(wyqsMeanStdDev_16s32s_Sfs(pw.data(), len, &im, &id, sf), StatusOk);
      ASSERT_EQ(id, want);
      ASSERT_EQ(im, wantMean);
      ASSERT_EQ(wyqsMeanStdDev_16s_Sfs(pw.data(), len, &hm, &hd, sf), StatusOk);
      // The 16-bit results are the rounded 32-bit ones clamped afterwards, not a separate
      // rounding.
      ASSERT_EQ(hd, std::min(want, 32767));
      ASSERT_EQ(hm, std::max(-32768, std::min(wantMean, 32767)));
    }
  }, 7);
}

TEST(StdDev, WorkedValues) {
  const float f13[] = {1, 3};
  const double d13[] = {1, 3};
  const Wyq16s s13[] = {1, 3}, s12[] = {1, 2}, ext[] = {-32768, 32767};
  float f = 0;
  double d = 0;
  for (AlgHint hint : {1, 2}) {
    EXPECT_EQ(wyqsStdDev_32f(f13, 2, &f, hint), StatusOk);
    EXPECT_EQ(f, 1.4142135f);
  }
  EXPECT_EQ(wyqsStdDev_64f(d13, 2, &d), StatusOk);
  EXPECT_EQ(d, 1.4142135623730951);
  Wyq32s i = 0, m = 0;
  // sqrt(2) scales to 1.41, 2.83 and 0.71 for these factors, which round to 1, 3 and 1.
  for (auto [sf, want] : {std::pair{0, 1}, std::pair{-1, 3}, std::pair{1, 1}}) {
    EXPECT_EQ(wyqsStdDev_16s32s_Sfs(s13, 2, &i, sf), StatusOk);
    EXPECT_EQ(i, want) << sf;
  }
  EXPECT_EQ(wyqsMeanStdDev_16s32s_Sfs(s12, 2, &m, &i, 0), StatusOk);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(i, 1);
  Wyq16s h = 0;
  // The two 16-bit extremes deviate by 65535 / sqrt(2), about 46340, which is above 32767;
  // multiplied by 2^20 it also exceeds the 32-bit range.
  EXPECT_EQ(wyqsStdDev_16s_Sfs(ext, 2, &h, 0), StatusOk);
  EXPECT_EQ(h, 32767);
  EXPECT_EQ(wyqsStdDev_16s32s_Sfs(ext, 2, &i, -20), StatusOk);
  EXPECT_EQ(i, 2147483647);

  // Constant data, cancellation (a huge common offset) and infinities give 0, never a NaN.
  const std::vector<float> five(4, 5.0f), offset = {1e7f, 1e7f + 1, 1e7f, 1e7f + 1};
  const std::vector<double> dfive(4, 5.0), dinf = {1.0, INFINITY, 2.0}, dcancel(37, 0.1);
  const std::vector<Wyq16s> sfive(4, 5);
  for (AlgHint hint : {1, 2}) {
    EXPECT_EQ(wyqsStdDev_32f(five.data(), 4, &f, hint), StatusOk);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(wyqsStdDev_32f(offset.data(), 4, &f, hint), StatusOk);
    EXPECT_FALSE(std::isnan(f));
  }
  EXPECT_EQ(wyqsStdDev_64f(dfive.data(), 4, &d), StatusOk);
  EXPECT_EQ(d, 0.0);
  // Both sums are infinite here, so the numerator is infinity minus infinity, a NaN that has to
  // come out as 0.
  EXPECT_EQ(wyqsStdDev_64f(dinf.data(), 3, &d), StatusOk);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(wyqsStdDev_64f(dcancel.data(), 37, &d), StatusOk);
  EXPECT_FALSE(std::isnan(d));
  EXPECT_EQ(wyqsStdDev_16s32s_Sfs(sfive.data(), 4, &i, 0), StatusOk);
  EXPECT_EQ(i, 0);
  const float finf[] = {1.0f, INFINITY, 2.0f};
  EXPECT_EQ(wyqsStdDev_32f(finf, 3, &f, 2), StatusOk);
  EXPECT_EQ(f, 0.0f);
}

TEST(StdDev, ArgumentChecksInOrder) {
  const float f[2] = {1, 2};
  const double d[2] = {1, 2};
  const Wyq16s s[2] = {1, 2};
  float rf, mf;
  double rd, md;
  Wyq32s ri, mi;
  Wyq16s rh, mh;
  EXPECT_EQ(wyqsStdDev_32f(f, 1, &rf, 2), ErrSize);
  // Length and pointer are both bad, and the pointer error wins. The smallest accepted length is
  // 2.
  EXPECT_EQ(wyqsStdDev_32f(f, 1, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqsStdDev_64f(nullptr, 2, &rd), ErrNullPointer);
  EXPECT_EQ(wyqsStdDev_16s32s_Sfs(s, 0, &ri, 0), ErrSize);
  EXPECT_EQ(wyqsStdDev_16s_Sfs(s, 1, &rh, 0), ErrSize);
  EXPECT_EQ(wyqsMeanStdDev_32f(f, 1, nullptr, &rf, 1), ErrNullPointer);
  EXPECT_EQ(wyqsMeanStdDev_32f(f, 1, &mf, &rf, 1), ErrSize);
  EXPECT_EQ(wyqsMeanStdDev_64f(d, 2, &md, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsMeanStdDev_16s32s_Sfs(s, 1, &mi, &ri, 0), ErrSize);
  EXPECT_EQ(wyqsMeanStdDev_16s_Sfs(nullptr, 2, &mh, &rh, 0), ErrNullPointer);
}

TEST(StdDev, BuildsAgree) {
  // 2 is the shortest valid length, 9 the first to reach the blocks of fastSums, 131 leaves 3
  // elements after 128, and the last is four full blocks plus 35.
  for (int len : {2, 9, 131, 4096 + 35}) {
    const auto x = spreadValues<float>(len, len);
    const auto d = spreadValues<double>(len, len + 3);
    // Offset 4 places the doubles half an element off their natural alignment.
    for (int off : {0, 4, 8}) {
      Placed<float> px(x, off);
      Placed<double> pd(d, off);
      for (AlgHint hint : {1, 2})
        EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsStdDev_32f", 1, [&](decltype(&wyqsStdDev_32f) fn, Wyq32f* out) {
          return fn(px.data(), len, out, hint);
        }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsStdDev_64f", 1, [&](decltype(&wyqsStdDev_64f) fn, Wyq64f* out) {
        return fn(pd.data(), len, out);
      }));
    }
  }
}

}  // namespace
