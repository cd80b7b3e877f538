// Sums of logarithms and window sums through every deliverable: the logarithm sums against an extended-
// precision sum of logarithms over several blocks, the special-element table in the first and the second
// block (zero, negative, -0, quiet and signalling NaN, +inf, subnormals), the window sums against a
// running-sum reference, the argument checks and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/stats/stats_reference.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// Copies the value's bytes into a zeroed 64-bit word. On a little-endian machine a float's pattern
// lands in the low 32 bits, so it compares directly with constants such as 0x7F800000u. Comparing
// bits also tells NaN signs apart, which == cannot do.
template <class T>
uint64_t bitsOf(T v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof v);
  return b;
}

// Positive values over a wide range of binades, subnormals included where the type has them.
template <class T>
std::vector<T> positives(size_t n, uint64_t seed) {
  Rng r(seed);
  std::vector<T> v(n);
  // With below(120) giving 0 to 119, the scale runs from 2^-60 to 2^59, so the elements are
  // positive and their logarithms take both signs.
  for (auto& x : v) x = static_cast<T>((1.0 + r.unit()) * std::ldexp(1.0, static_cast<int>(r.below(120)) - 60));
  return v;
}

TEST(SumLn, CloseToTheExtendedSumOfLogarithms) {
  // The lengths fall on both sides of 8 and of 512. The longest ones leave remainders: 1031 = 2 *
  // 512 + 7 and 4131 = 8 * 512 + 35.
  for (int len : {1, 7, 8, 9, 17, 131, 511, 512, 513, 1031, 4096 + 35}) {
    const auto f = positives<float>(len, len);
    const auto d = positives<double>(len, len + 1);
    auto s16 = randomVector<Wyq16s>(len, len + 2);
    // Maps each value into 1..32767, where the logarithm is defined. The remainder folds 32767 to
    // 0 first; without it, 1 + 32767 = 32768 would not fit in 16 bits.
    for (auto& v : s16) v = static_cast<Wyq16s>(1 + (v & 0x7fff) % 32767);
    long double rf = 0, rd = 0, rs = 0, mag = 0;
    for (int i = 0; i < len; ++i) {
      rf += std::log(static_cast<long double>(f[i]));
      rd += std::log(static_cast<long double>(d[i]));
      rs += std::log(static_cast<long double>(s16[i]));
      mag += std::fabs(std::log(static_cast<long double>(f[i]))) + std::fabs(std::log(static_cast<long double>(d[i])));
    }
    // The tolerance scales with the sum of absolute logarithms, because positive and negative
    // terms can cancel and leave a total far smaller than the rounding error they caused. The tiny
    // constant keeps it above zero when every logarithm is 0.
    const double tol = static_cast<double>(mag) * 1e-14 + 1e-300;
    for (int off : {0, 4, 9}) {
      Placed<float> pf(f, off);
      Placed<double> pd(d, off);
      Placed<Wyq16s> ps(s16, off);
      float r32 = 0, r16 = 0;
      double r64 = 0, r3264 = 0;
      ASSERT_EQ(wyqsSumLn_32f(pf.data(), len, &r32), StatusOk);
      ASSERT_EQ(wyqsSumLn_32f64f(pf.data(), len, &r3264), StatusOk);
      ASSERT_EQ(wyqsSumLn_64f(pd.data(), len, &r64), StatusOk);
      ASSERT_EQ(wyqsSumLn_16s32f(ps.data(), len, &r16), StatusOk);
      EXPECT_NEAR(r3264, static_cast<double>(rf), tol) << len;
      EXPECT_NEAR(r64, static_cast<double>(rd), tol) << len;
      // A tiny error in the wide sum can cross a float rounding boundary, so the neighbouring
      // float is accepted too.
      EXPECT_LE(ulpDistance(r32, static_cast<float>(rf)), 1u) << len;
      EXPECT_LE(ulpDistance(r16, static_cast<float>(rs)), 1u) << len;
    }
  }
}

TEST(SumLn, WorkedValues) {
  const float f124[] = {1, 2, 4};
  float f = 0;
  EXPECT_EQ(wyqsSumLn_32f(f124, 3, &f), StatusOk);
  // ln 1 + ln 2 + ln 4 = 3 ln 2, about 2.0794415.
  EXPECT_EQ(f, 2.0794415f);
  const std::vector<Wyq16s> twos(1000, 2);
  EXPECT_EQ(wyqsSumLn_16s32f(twos.data(), 1000, &f), StatusOk);
  EXPECT_EQ(f, static_cast<float>(1000 * std::log(2.0L)));
  const double dnan[] = {1, std::nan("")};
  double d = 0;
  EXPECT_EQ(wyqsSumLn_64f(dnan, 2, &d), StatusOk);
  // A NaN element is no error: the status stays StatusOk and the result is the positive quiet NaN
  // with an empty payload.
  EXPECT_EQ(bitsOf(d), 0x7FF8000000000000ull);
}

struct SpecialCase {
  const char* what;
  double value;
  StatusCode status;
  uint64_t floatBits, doubleBits;  // 0: a finite value equal to the plain sum of logarithms
};

TEST(SumLn, SpecialElementsInTheFirstAndSecondBlock) {
  // The patterns are spelled out because std::log cannot supply them: it returns minus infinity
  // for both zeros, while these rows expect plus infinity for 0.0 and a NaN with its sign bit set
  // for -0.0.
  const SpecialCase cases[] = {
      {"zero", 0.0, WarnLogZero, 0x7F800000u, 0x7FF0000000000000ull},
      {"negative", -1.5, WarnLogNegative, 0xFFC00000u, 0xFFF8000000000000ull},
      {"minus zero", -0.0, WarnLogNegative, 0xFFC00000u, 0xFFF8000000000000ull},
      {"quiet NaN", std::nan(""), StatusOk, 0x7FC00000u, 0x7FF8000000000000ull},
      {"+inf", INFINITY, StatusOk, 0x7F800000u, 0x7FF0000000000000ull},
      {"subnormal", 1e-40, StatusOk, 0, 0},
      {"double subnormal", 1e-310, StatusOk, 0, 0},
  };
  for (const SpecialCase& c : cases)
    for (size_t at : {size_t{3}, size_t{700}}) {
      std::vector<double> d(1000, 1.5);
      d[at] = c.value;
      // A later special element never decides (+inf and subnormals are not special: a later 3 instead).
      d[at + 50] = std::isinf(c.value) || !c.floatBits ? 3.0 : 0.0;
      std::vector<float> f(d.begin(), d.end());
      // A double subnormal is a zero in float: only the double form takes it.
      const bool inFloat = !(c.value != 0 && static_cast<float>(c.value) == 0);
      double r = 0, r3264 = 0;
      float r32 = 0;
      EXPECT_EQ(wyqsSumLn_64f(d.data(), 1000, &r), c.status) << c.what;
      // Special results are compared as bits, since a NaN never equals itself. Rows with zero bits
      // are compared with a freshly computed sum.
      if (c.doubleBits) {
        EXPECT_EQ(bitsOf(r), c.doubleBits) << c.what << " at " << at;
      } else {
        long double want = 0;
        for (double v : d) want += std::log(static_cast<long double>(v));
        EXPECT_NEAR(r, static_cast<double>(want), 1e-9) << c.what;
      }
      // The float copy of 1e-310 holds a zero, which would bring WarnLogZero instead of the row's
      // StatusOk.
      if (!inFloat) continue;
      EXPECT_EQ(wyqsSumLn_32f(f.data(), 1000, &r32), c.status) << c.what;
      EXPECT_EQ(wyqsSumLn_32f64f(f.data(), 1000, &r3264), c.status) << c.what;
      if (c.doubleBits) {
        EXPECT_EQ(bitsOf(r32), c.floatBits) << c.what << " at " << at;
        EXPECT_EQ(bitsOf(r3264), c.doubleBits) << c.what << " at " << at;
      } else {
        long double wantF = 0;
        for (float v : f) wantF += std::log(static_cast<long double>(v));
        EXPECT_NEAR(r3264, static_cast<double>(wantF), 1e-9) << c.what;
        EXPECT_LE(ulpDistance(r32, static_cast<float>(wantF)), 1u) << c.what;
      }
    }
  // A signalling NaN counts as a NaN; int16 zeros and negatives.
  float snan[2] = {2.0f, 0.0f};
  // The exponent is all ones, the top fraction bit is clear and a lower bit is set, which makes
  // the NaN signalling. Copying the bytes avoids a floating conversion that could quiet it.
  const uint32_t snanBits = 0x7F800001u;
  std::memcpy(&snan[1], &snanBits, 4);
  float f = 0;
  EXPECT_EQ(wyqsSumLn_32f(snan, 2, &f), StatusOk);
  EXPECT_TRUE(std::isnan(f));
  for (size_t at : {size_t{0}, size_t{600}}) {
    std::vector<Wyq16s> s(1000, 3);
    // The negative comes ten places before the zero, so it decides the status and the result.
    s[at] = -2;
    s[at + 10] = 0;
    EXPECT_EQ(wyqsSumLn_16s32f(s.data(), 1000, &f), WarnLogNegative);
    EXPECT_EQ(bitsOf(f), 0xFFC00000u);
    // Both positions now hold zero, so no negative is left to report.
    s[at] = 0;
    EXPECT_EQ(wyqsSumLn_16s32f(s.data(), 1000, &f), WarnLogZero);
    EXPECT_EQ(bitsOf(f), 0x7F800000u);
  }
  // The same special values in either order: the first one met decides.
  const float order1[] = {2, 0, -1}, order2[] = {2, -1, 0};
  EXPECT_EQ(wyqsSumLn_32f(order1, 3, &f), WarnLogZero);
  EXPECT_EQ(wyqsSumLn_32f(order2, 3, &f), WarnLogNegative);
}

TEST(SumWindow, RunningSumAtEveryWidth) {
  for (int width : {1, 2, 7, 8, 9, 16, 23, 64}) {
    for (int len : {1, 2, 17, 131}) {
      // The last window starts at len - 1 and covers width elements, so exactly len + width - 1
      // inputs are needed.
      const size_t n = static_cast<size_t>(len + width - 1);
      const auto b = randomVector<Wyq8u>(n, 3u * len + width);
      const auto h = randomVector<Wyq16s>(n, 5u * len + width);
      // Sums the first window in two rows of four lanes, adds what is left over, then slides. At
      // these widths no partial sum exceeds 64 * 32768 = 2^21 in magnitude, which float holds
      // exactly, so grouping cannot change the values here.
      auto ref = [&](const auto& src) {
        std::vector<float> out(len);
        float acc[2][4] = {}, s = 0;
        // Width 23 gives 16 elements to the lanes and 7 to the scalar loop. Below width 8 the
        // lanes stay unused and s starts from 0.
        const int whole = width / 8 * 8;
        for (int i = 0; i < whole; ++i) acc[(i / 4) % 2][i % 4] += static_cast<float>(src[i]);
        if (whole) s = ((acc[0][0] + acc[1][0]) + (acc[0][2] + acc[1][2])) + ((acc[0][1] + acc[1][1]) + (acc[0][3] + acc[1][3]));
        for (int i = whole; i < width; ++i) s += static_cast<float>(src[i]);
        out[0] = s;
        // Each step adds the entering element and drops the leaving one. The difference is taken
        // in int, where even 32767 - (-32768) = 65535 fits.
        for (int i = 1; i < len; ++i) out[i] = s += static_cast<float>(int(src[i + width - 1]) - int(src[i - 1]));
        return out;
      };
      SentinelBuffer<Wyq32f> d(len, 4);
      ASSERT_EQ(wyqsSumWindow_8u32f(b.data(), d.data(), len, width), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), ref(b).data(), len)) << "8u width " << width << " len " << len;
      ASSERT_EQ(wyqsSumWindow_16s32f(h.data(), d.data(), len, width), StatusOk);
      ASSERT_TRUE(equalValues(d.data(), ref(h).data(), len)) << "16s width " << width << " len " << len;
      ASSERT_TRUE(d.intact());
    }
  }
  // The first window is 1 + 2 + 3 = 6, then 6 + 4 - 1 = 9 and 9 + 5 - 2 = 12.
  const Wyq16s v[] = {1, 2, 3, 4, 5};
  float out[3];
  ASSERT_EQ(wyqsSumWindow_16s32f(v, out, 3, 3), StatusOk);
  EXPECT_EQ(out[0], 6.0f);
  EXPECT_EQ(out[1], 9.0f);
  EXPECT_EQ(out[2], 12.0f);
}

TEST(SumLn, ArgumentChecksInOrder) {
  const float f[1] = {1};
  const Wyq8u b[1] = {1};
  float r, out[1];
  // Several calls break two rules at once to fix the priority: a null pointer is reported before a
  // bad length, and a bad length before a bad window width.
  EXPECT_EQ(wyqsSumLn_32f(nullptr, 0, &r), ErrNullPointer);
  EXPECT_EQ(wyqsSumLn_32f(f, 0, &r), ErrSize);
  EXPECT_EQ(wyqsSumLn_16s32f(nullptr, 1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsSumWindow_8u32f(b, nullptr, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSumWindow_8u32f(b, out, 0, 0), ErrSize);
  EXPECT_EQ(wyqsSumWindow_8u32f(b, out, 1, 0), ErrMaskSize);
}

TEST(SumLn, BuildsAgree) {
  for (int len : {9, 513, 4096 + 35}) {
    const auto f = positives<float>(len, len);
    // Taking the parameter type from decltype keeps the callback in step with the public
    // signature.
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSumLn_32f", 1, [&](decltype(&wyqsSumLn_32f) fn, Wyq32f* out) {
      return fn(f.data(), len, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSumLn_32f64f", 1, [&](decltype(&wyqsSumLn_32f64f) fn, Wyq64f* out) {
      return fn(f.data(), len, out);
    }));
  }
}

}  // namespace
