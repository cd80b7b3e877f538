// Sine and cosine into two arrays (wyqsSinCos_64f and _32f at every level): both results against the
// oracle, the worked pairs bit for bit, agreement with Sin where the levels say so, infinities reported,
// results independent of position, length and aliasing of either destination with the source, the
// caller's environment, argument checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using D = std::numeric_limits<double>;
constexpr double kInf = D::infinity();
// The arguments are the source, the sine destination, the cosine destination and the element
// count, an order every check below relies on.
template <class T>
using SinCosFn = StatusCode (*)(const T*, T*, T*, int32_t);

// One row per accuracy level. The measure decides how the bound is read: with Ulps a bound of 4
// means four units in the last place, with Relative a bound of 0x1p-26 is a relative error. The
// name is more than a label, since checkPairFrame passes it to the comparison of builds.
template <class T>
struct Level {
  const char* name;
  SinCosFn<T> fn;
  Measure m;
  double bound;
};
const Level<double> kLevels[] = {{"wyqsSinCos_64f_A53", wyqsSinCos_64f_A53, Measure::Ulps, 1},
                                 {"wyqsSinCos_64f_A50", wyqsSinCos_64f_A50, Measure::Ulps, 4},
                                 {"wyqsSinCos_64f_A26", wyqsSinCos_64f_A26, Measure::Relative, 0x1p-26}};
const Level<float> kLevels32[] = {{"wyqsSinCos_32f_A24", wyqsSinCos_32f_A24, Measure::Ulps, 1},
                                  {"wyqsSinCos_32f_A21", wyqsSinCos_32f_A21, Measure::Ulps, 4},
                                  {"wyqsSinCos_32f_A11", wyqsSinCos_32f_A11, Measure::Relative, 0x1p-11}};

// Runs each level over symmetric sweeps and holds the worst sine error and the worst cosine error
// to the level's bound separately. T is deduced from both the table and the list of ranges, so the
// limits must be written in the table's own type, as 4.0f for the float levels.
template <class T, size_t N>
void checkPairAccuracy(const Level<T> (&levels)[N], std::initializer_list<T> ranges) {
  using L = std::numeric_limits<T>;
  for (const Level<T>& l : levels)
    for (T hi : ranges) {
      std::vector<T> x = sweepArguments<T>(-hi, hi, 1 << 15, 9);
      // These points join every sweep whatever hi is, so even the row printed as |x| < 4 includes
      // the largest finite value. Stepping up from that value with itself as the target returns it
      // unchanged, so no infinity slips in and StatusOk stays the right expectation.
      for (T b : {T(8388608.0), T(90112.0), T(131072.0), T(1e-17), T(0), T(1e22), T(10000), L::max()})
        for (T v : {b, std::nextafter(b, T(0)), std::nextafter(b, L::max())}) x.push_back(v), x.push_back(-v);
      std::vector<T> s(x.size()), c(x.size());
      ASSERT_EQ(l.fn(x.data(), s.data(), c.data(), static_cast<int32_t>(x.size())), StatusOk);
      double ws = 0, wc = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        // Widening to __float128 is exact, so the oracle sees precisely the argument the kernel
        // saw, for float as well as double.
        ws = std::max(ws, errorOf(s[i], sinq(static_cast<__float128>(x[i])), l.m));
        wc = std::max(wc, errorOf(c[i], cosq(static_cast<__float128>(x[i])), l.m));
      }
      std::printf("[ accuracy ] %-22s |x| < %g sin %.4g cos %.4g\n", l.name, double(hi), ws, wc);
      EXPECT_LE(ws, l.bound) << l.name << " " << hi;
      EXPECT_LE(wc, l.bound) << l.name << " " << hi;
    }
}

TEST(VmSinCosPair, Accuracy) {
  checkPairAccuracy(kLevels, {4.0, 1024.0, 0x1p20, 0x1p30, D::max()});
  checkPairAccuracy(kLevels32, {4.0f, 10000.0f, 1e6f, std::numeric_limits<float>::max()});
}

template <class T>
struct Pair {
  SinCosFn<T> fn;
  T x, s, c;
};
template <class T>
void checkPairs(const std::vector<Pair<T>>& rows) {
  for (const Pair<T>& p : rows)
    for (int len : {1, 3, 9}) {
      // The tested value sits in the middle of 0.75 fillers, at index 0, 1 and 4 for lengths 1, 3
      // and 9, so it must give the same bits alone and among neighbours.
      std::vector<T> x(len, T(0.75)), s(len), c(len);
      x[len / 2] = p.x;
      EXPECT_EQ(p.fn(x.data(), s.data(), c.data(), len), StatusOk);
      // Comparing bits tells -0.0 from 0.0, which the signed zero rows need and == would not do.
      EXPECT_TRUE(equalBits(&s[len / 2], &p.s, 1)) << p.x << " sin " << s[len / 2] << " len " << len;
      EXPECT_TRUE(equalBits(&c[len / 2], &p.c, 1)) << p.x << " cos " << c[len / 2] << " len " << len;
    }
}

TEST(VmSinCosPair, WorkedValues) {
  // This double lies slightly below pi/2, which is why its cosine is expected to be about 6.1e-17
  // and not zero.
  const double halfPi = 1.5707963267948966;
  // The pair is not always bit-identical to the single functions, so rows cannot be copied from
  // their table: at 1e-17 the A50 pair gives a cosine of 0.9999999999999999, where wyqsCos_64f_A50
  // is expected to give 1.0.
  checkPairs<double>({
      {wyqsSinCos_64f_A53, 3, 0.1411200080598672, -0.9899924966004454},
      {wyqsSinCos_64f_A53, 0.5, 0.479425538604203, 0.8775825618903728},
      {wyqsSinCos_64f_A53, -2.5, -0.5984721441039565, -0.8011436155469337},
      {wyqsSinCos_64f_A53, halfPi, 1.0, 6.123233995736766e-17},
      {wyqsSinCos_64f_A53, 1e22, -0.8522008497671888, 0.523214785395139},
      {wyqsSinCos_64f_A50, 0.5, 0.47942553860420295, 0.8775825618903725},
      {wyqsSinCos_64f_A50, 3, 0.1411200080598672, -0.9899924966004454},
      {wyqsSinCos_64f_A50, halfPi, 0.9999999999999999, 6.123233995736766e-17},
      {wyqsSinCos_64f_A50, 1e-17, 1e-17, 0.9999999999999999},
      {wyqsSinCos_64f_A50, 8388610, -0.9998419264492276, -0.017779823235824894},
      {wyqsSinCos_64f_A50, -0.0, -0.0, 1.0},
      {wyqsSinCos_64f_A26, 0.5, 0.4794255417342622, 0.8775825588021344},
      {wyqsSinCos_64f_A26, 3, 0.14112000826611928, -0.9899924961361636},
      {wyqsSinCos_64f_A26, halfPi, 0.9999999999999982, 6.123233995736757e-17},
      {wyqsSinCos_64f_A26, 1e-17, 1e-17, 0.9999999999999982},
      {wyqsSinCos_64f_A26, 1e22, -0.8522008497671888, 0.523214785395139},
      {wyqsSinCos_64f_A26, -0.0, -0.0, 1.0},
  });
  // The nearest float to pi is slightly above it, so the sine of piF is negative and that of -piF
  // positive.
  const float piF = 3.14159274f;
  checkPairs<float>({{wyqsSinCos_32f_A21, 0.0f, 0.0f, 1.0f},
                     {wyqsSinCos_32f_A24, -0.0f, -0.0f, 1.0f},
                     {wyqsSinCos_32f_A21, piF, -8.74227766e-08f, -1.0f},
                     {wyqsSinCos_32f_A21, -piF, 8.74227766e-08f, -1.0f},
                     {wyqsSinCos_32f_A24, piF, -8.74227766e-08f, -1.0f},
                     {wyqsSinCos_32f_A24, f32(0x000116C2), f32(0x000116C2), 1.0f}});
  // 10000 on the fast path and the float above it through the fallback: both within the level.
  const float edge[2] = {10000.0f, std::nextafter(10000.0f, 2e4f)};
  for (const Level<float>& l : kLevels32) {
    float s2[2], c2[2];
    l.fn(edge, s2, c2, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_LE(errorOf(s2[i], sinq(static_cast<__float128>(edge[i])), l.m), l.bound) << l.name << edge[i];
      EXPECT_LE(errorOf(c2[i], cosq(static_cast<__float128>(edge[i])), l.m), l.bound) << l.name << edge[i];
    }
  }
}

// A21 and A11 are one kernel.
TEST(VmSinCosPair, FloatLowAndEnhancedAreOneKernel) {
  // The range runs past 10000 on both sides, so the comparison covers the fast path and the
  // fallback.
  auto x = sweepArguments<float>(-3e4f, 3e4f, 4099, 17);
  std::vector<float> s1(x.size()), c1(x.size()), s2(x.size()), c2(x.size());
  const int32_t n = static_cast<int32_t>(x.size());
  wyqsSinCos_32f_A21(x.data(), s1.data(), c1.data(), n);
  wyqsSinCos_32f_A11(x.data(), s2.data(), c2.data(), n);
  EXPECT_TRUE(equalBits(s1.data(), s2.data(), x.size()));
  EXPECT_TRUE(equalBits(c1.data(), c2.data(), x.size()));
}

// Only the sines are compared; the cosines are computed because the call needs a second
// destination. The sweep to 1e5 goes beyond 90112, where the sine kernel changes its method.
TEST(VmSinCosPair, HighAccuracySinesAreTheSineKernels) {
  auto x = sweepArguments<double>(-1e5, 1e5, 4099, 13);
  std::vector<double> s(x.size()), c(x.size()), one(x.size());
  const int32_t n = static_cast<int32_t>(x.size());
  wyqsSinCos_64f_A53(x.data(), s.data(), c.data(), n);
  wyqsSin_64f_A53(x.data(), one.data(), n);
  EXPECT_TRUE(equalBits(s.data(), one.data(), x.size()));
}

template <class T, size_t N>
void checkPairReports(const Level<T> (&levels)[N]) {
  using L = std::numeric_limits<T>;
  for (const Level<T>& l : levels) {
    std::vector<T> x(14), s(14), c(14), as(14), ac(14);
    // Signs alternate, and element 9 becomes 0.37 * 10 * -6e4 = -222000, so one large argument
    // shares the array with small ones.
    for (int i = 0; i < 14; ++i) x[i] = T(0.37 * (i + 1) * (i % 2 ? -1 : 1) * (i == 9 ? 6e4 : 1));
    // The references are taken one element at a time before the special values are planted.
    for (int i = 0; i < 14; ++i) l.fn(&x[i], &as[i], &ac[i], 1);
    x[4] = L::infinity(), x[5] = -L::infinity(), x[6] = L::quiet_NaN();
    EXPECT_EQ(l.fn(x.data(), s.data(), c.data(), 14), WarnDomain) << l.name;
    for (int i = 0; i < 14; ++i) {
      if (i >= 4 && i <= 6) {
        EXPECT_TRUE(std::isnan(s[i]) && std::isnan(c[i])) << l.name << " " << i;
      } else {
        EXPECT_EQ(s[i], as[i]) << l.name << " " << i;
        EXPECT_EQ(c[i], ac[i]) << l.name << " " << i;
      }
    }
    // With the infinities replaced, the NaN left at index 6 must not raise a warning by itself.
    x[4] = T(1), x[5] = T(2);
    EXPECT_EQ(l.fn(x.data(), s.data(), c.data(), 14), StatusOk) << l.name;
  }
}

TEST(VmSinCosPair, SpecialValuesAndReports) {
  checkPairReports(kLevels);
  checkPairReports(kLevels32);
}

// Every length 1..67, offsets, out of place and with dst1 or dst2 the source: each pair equals the same
// element computed alone, and the status is the last report's.
template <class T, size_t N>
void checkPairPositions(const Level<T> (&levels)[N]) {
  using L = std::numeric_limits<T>;
  const std::vector<T> special = {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(), T(1e22), T(9e6),
                                  T(90112.0), L::denorm_min(), T(20000)};
  Rng r(5);
  for (const Level<T>& l : levels) {
    SCOPED_TRACE(l.name);
    for (int len = 1; len <= 67; ++len)
      for (int mode = 0; mode < 3; ++mode) {
        const int off = (len * 7 + mode) % 16;
        std::vector<T> x(len);
        for (T& v : x) v = T((r.unit() - 0.5) * 300);
        // Plants (len + mode) % 3 special values, so the three modes of each length cover none,
        // one and two. Positions may repeat, in which case the later value stands.
        for (int k = 0; k < (len + mode) % 3; ++k) x[r.below(len)] = special[r.below(special.size())];
        std::vector<T> ws(len), wc(len);
        StatusCode want = StatusOk;
        // A zero status never overwrites want, so an ordinary element after an infinity does not
        // clear the warning.
        for (int i = 0; i < len; ++i)
          if (const StatusCode st = l.fn(&x[i], &ws[i], &wc[i], 1)) want = st;
        SentinelBuffer<T> src(len, off), d1(len, (off * 3 + 8) % 64), d2(len, 5);
        std::memcpy(src.data(), x.data(), len * sizeof(T));
        // Mode 0 keeps all three arrays apart, mode 1 writes the sines over the source and mode 2
        // the cosines. The expected values come from x, which stays unchanged when src is
        // overwritten.
        T* o1 = mode == 1 ? src.data() : d1.data();
        T* o2 = mode == 2 ? src.data() : d2.data();
        ASSERT_EQ(l.fn(src.data(), o1, o2, len), want) << len << " " << mode;
        ASSERT_TRUE(equalBits(o1, ws.data(), len)) << len << " " << mode;
        ASSERT_TRUE(equalBits(o2, wc.data(), len)) << len << " " << mode;
        ASSERT_TRUE(src.intact() && d1.intact() && d2.intact());
      }
  }
}

TEST(VmSinCosPair, ResultsIndependentOfPositionAndAliasing) {
  checkPairPositions(kLevels);
  checkPairPositions(kLevels32);
}

template <class T, size_t N>
void checkPairFrame(const Level<T> (&levels)[N]) {
  using L = std::numeric_limits<T>;
  std::vector<T> x = sweepArguments<T>(T(-1e6), T(1e6), 503, 4);
  x.insert(x.begin() + 5, {L::infinity(), L::quiet_NaN(), L::max(), -T(0)});
  // Taken after the insert, so that n counts the four special values too; d + n below depends on
  // it.
  const int32_t n = static_cast<int32_t>(x.size());
  for (const Level<T>& l : levels) {
    SCOPED_TRACE(l.name);
    // The helper handles a single destination, so both results share one array of 2n elements,
    // sines first and cosines from d + n.
    expectEnvironmentIndependent<T>(2 * x.size(), [&](T* d) { return l.fn(x.data(), d, d + n, n); });
    T in[2] = {1, 2}, a[2] = {5, 5}, b[2] = {5, 5};
    // The size is checked before the pointers: three null pointers with length 0 must give
    // ErrSize, not ErrNullPointer.
    EXPECT_EQ(l.fn(nullptr, nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(l.fn(in, a, b, -1), ErrSize);
    EXPECT_EQ(l.fn(nullptr, a, b, 1), ErrNullPointer);
    EXPECT_EQ(l.fn(in, nullptr, b, 1), ErrNullPointer);
    EXPECT_EQ(l.fn(in, a, nullptr, 1), ErrNullPointer);
    // Both destinations still hold 5 after the rejected calls, so a call that fails its argument
    // checks must write nothing.
    EXPECT_EQ(a[0], T(5));
    EXPECT_EQ(b[0], T(5));
    // The lambda calls the f it is handed, not l.fn, so that the helper can run the same work on
    // the function it supplies for this name.
    EXPECT_TRUE(buildsAgree("wyqvecmath", l.name, 2 * x.size(),
                            [&](SinCosFn<T> f, T* d) { return f(x.data(), d, d + n, n); }));
  }
}

TEST(VmSinCosPair, EnvironmentArgumentsAndBuilds) {
  checkPairFrame(kLevels);
  checkPairFrame(kLevels32);
}

}  // namespace
